# Sicoob CNAB 240 remittance and Sicredi CNAB 400 return (with PIX records) by the engine.
if(TARGET quarv_boleto_banks)
  add_executable(bench_boleto_sicoob_sicredi boleto_sicoob_sicredi_bench.cpp)
  target_link_libraries(bench_boleto_sicoob_sicredi PRIVATE quarv_boleto_banks benchmark::benchmark)
endif()
