# CNAB 240 remittance and return of the Banco do Brasil layout.
if(TARGET quarv_boleto_banks)
  add_executable(bench_boleto boleto_bench.cpp)
  target_link_libraries(bench_boleto PRIVATE quarv_boleto_banks benchmark::benchmark)
endif()
