# NF-e writer: write, sign and validate a note of 50 items.
if(TARGET quarv_nfe_testing)
  add_executable(bench_nfew nfew_bench.cpp)
  target_link_libraries(bench_nfew PRIVATE quarv_nfe_testing quarv_xml_testing benchmark::benchmark)
  target_compile_definitions(bench_nfew PRIVATE QUARV_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
endif()
