# Boletos from receivables: 5,000 receivables of 500 clients generated as
# boletos grouped by payer and put in a remittance batch written as a
# CNAB 240 file, against plain prepared inserts and an snprintf loop.
if(TARGET quarv_business_boleto)
  add_executable(bench_boleto_cadastro ${CMAKE_CURRENT_LIST_DIR}/boleto_cadastro_bench.cpp)
  target_link_libraries(bench_boleto_cadastro PRIVATE quarv_business_boleto quarv_finance quarv_schema
    benchmark::benchmark)
endif()
