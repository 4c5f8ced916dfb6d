# ABC Brasil CNAB 240 remittance and Banco do Nordeste CNAB 400 return (with error flags) by the engine.
if(TARGET quarv_boleto_banks)
  add_executable(bench_boleto_cooperativas boleto_cooperativas_bench.cpp)
  target_link_libraries(bench_boleto_cooperativas PRIVATE quarv_boleto_banks benchmark::benchmark)
endif()
