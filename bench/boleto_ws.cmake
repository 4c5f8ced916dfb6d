# 200 boletos registered in one send at the fake bank's Banco do Brasil API,
# beside a plain libcurl loop posting the same bodies on one connection; and
# 200 at the fake Caixa SOAP bus beside a plain loop posting the same envelopes.
if(TARGET quarv_boleto_ws AND TARGET quarv_boleto_ws_testing AND TARGET quarv_boleto_banks)
  find_package(CURL REQUIRED)
  add_executable(bench_boleto_ws boleto_ws_bench.cpp)
  target_link_libraries(bench_boleto_ws PRIVATE quarv_boleto_ws quarv_boleto_ws_testing quarv_boleto_banks
                        CURL::libcurl benchmark::benchmark)
endif()
