# The MDF-e register: a stored road manifest of 5,000 NF-e keys in 20
# unloading cities opened in the register module, built, signed and
# validated, beside writing, signing and validating the same document model
# alone (embedded engine, temporary database made from the schema).
if(TARGET quarv_business_transport)
  add_executable(bench_manifesto ${CMAKE_CURRENT_LIST_DIR}/manifesto_bench.cpp)
  target_link_libraries(bench_manifesto PRIVATE quarv_business_transport quarv_mdfe quarv_dfe quarv_xml_testing benchmark::benchmark)
  target_compile_definitions(bench_manifesto PRIVATE QUARV_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
endif()
