# A 50-item DANFE from its stored XML to PDF bytes, beside rendering the same
# prepared pages alone.
add_executable(bench_danfe ${CMAKE_CURRENT_LIST_DIR}/danfe_bench.cpp)
target_link_libraries(bench_danfe PRIVATE quarv_printouts quarv_nfe_testing benchmark::benchmark)
target_compile_definitions(bench_danfe PRIVATE QUARV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
