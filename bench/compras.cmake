# Purchase entries: a freight spread over 1,000 items and the entry saved,
# against a plain loop computing the shares and writing the rows with one
# prepared statement; the import of a 500-item NF-e.
if(TARGET quarv_purchases)
  add_executable(bench_compras ${CMAKE_CURRENT_LIST_DIR}/compras_bench.cpp)
  target_link_libraries(bench_compras PRIVATE quarv_purchases quarv_nfe_testing quarv_schema benchmark::benchmark)
  target_compile_definitions(bench_compras PRIVATE QUARV_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
endif()
