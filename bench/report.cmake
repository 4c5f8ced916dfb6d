# A 1,000-row banded list laid out and rendered to PDF in memory.
add_executable(bench_report ${CMAKE_CURRENT_LIST_DIR}/report_bench.cpp)
target_link_libraries(bench_report PRIVATE quarv_report benchmark::benchmark)
