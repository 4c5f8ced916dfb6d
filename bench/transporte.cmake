# The CT-e register: a stored road CT-e of 500 NF-e keys opened in the
# register module, built, signed and validated, beside writing, signing and
# validating the same document model alone (embedded engine, temporary
# database made from the schema).
if(TARGET quarv_business_transport)
  add_executable(bench_transporte ${CMAKE_CURRENT_LIST_DIR}/transporte_bench.cpp)
  target_link_libraries(bench_transporte PRIVATE quarv_business_transport quarv_cte_testing quarv_xml_testing benchmark::benchmark)
  target_compile_definitions(bench_transporte PRIVATE QUARV_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
endif()
