# Text and number formatting of the runtime layer against the plain C routines.
add_executable(bench_rtl ${CMAKE_CURRENT_LIST_DIR}/rtl_bench.cpp)
target_link_libraries(bench_rtl PRIVATE quarv_rtl benchmark::benchmark)
