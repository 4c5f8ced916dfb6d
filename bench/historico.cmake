# A busy shop's history of two years and of five (the same shop, the same
# last month): the month's EFD-Contribuições blocks 0 and C, its Sintegra
# file, its cash movement report, the receivables and stock reports, the
# main windows' first page and a cash day's closing, each held to 3 s at two
# years and to 1.3 times that at five.
if(TARGET quarv_pis_cofins AND TARGET quarv_finance AND TARGET quarv_sales AND TARGET quarv_invoices_issuing)
  add_executable(bench_historico ${CMAKE_CURRENT_LIST_DIR}/historico_bench.cpp)
  target_link_libraries(bench_historico PRIVATE quarv_pis_cofins quarv_declarations quarv_finance quarv_common
    quarv_sales quarv_invoices_issuing quarv_schema benchmark::benchmark)
  target_compile_definitions(bench_historico PRIVATE QUARV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
