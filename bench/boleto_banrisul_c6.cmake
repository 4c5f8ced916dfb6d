# Banrisul CNAB 240 (the trailer's numbering pass) and CNAB 400, and C6's
# 710-character details, each beside a plain snprintf loop.
if(TARGET quarv_boleto_banks)
  add_executable(bench_boleto_banrisul_c6 boleto_banrisul_c6_bench.cpp)
  target_link_libraries(bench_boleto_banrisul_c6 PRIVATE quarv_boleto_banks benchmark::benchmark)
endif()
