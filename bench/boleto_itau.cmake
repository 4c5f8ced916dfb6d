# Itaú CNAB 400 remittance and return by the engine and by the legacy unit.
if(TARGET quarv_boleto_banks AND TARGET quarv_boleto_legacy)
  add_executable(bench_boleto_itau boleto_itau_bench.cpp)
  target_link_libraries(bench_boleto_itau PRIVATE quarv_boleto_banks quarv_boleto_legacy benchmark::benchmark)
endif()
