# Caixa CNAB 240 remittance and Santander CNAB 240 return by the engine.
if(TARGET quarv_boleto_banks)
  add_executable(bench_boleto_caixa_santander boleto_caixa_santander_bench.cpp)
  target_link_libraries(bench_boleto_caixa_santander PRIVATE quarv_boleto_banks benchmark::benchmark)
endif()
