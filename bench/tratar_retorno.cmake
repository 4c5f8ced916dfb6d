# Bank returns: a 10,000-title Banco do Brasil CNAB 240 return listed and
# processed by the return handling, against plain prepared statements doing
# the same look-ups and inserts.
if(TARGET quarv_business_boleto)
  add_executable(bench_tratar_retorno ${CMAKE_CURRENT_LIST_DIR}/tratar_retorno_bench.cpp)
  target_link_libraries(bench_tratar_retorno PRIVATE quarv_business_boleto quarv_schema benchmark::benchmark)
endif()
