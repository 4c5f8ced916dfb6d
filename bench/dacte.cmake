# The DACTE of a road CT-e of 500 NF-e keys: from its stored XML (reading,
# the thirty data sets, the layout of the template, the PDF) beside rendering
# the same prepared pages alone.
if(TARGET quarv_cte_testing)
  add_executable(bench_dacte ${CMAKE_CURRENT_LIST_DIR}/dacte_bench.cpp)
  target_link_libraries(bench_dacte PRIVATE quarv_printouts quarv_cte_testing benchmark::benchmark)
  target_compile_definitions(bench_dacte PRIVATE QUARV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
