# Paper notes on pre-printed forms: 1,000 notes placed by built-in layout 2
# on text pages and turned into the printer's bytes, against a plain
# snprintf loop writing the same values at the same positions; and the gap
# list of a month in a series of 100,000 notes against the plain queries
# (embedded engine, temporary database).
add_executable(bench_notas_papel ${CMAKE_CURRENT_LIST_DIR}/notas_papel_bench.cpp)
target_link_libraries(bench_notas_papel PRIVATE quarv_invoices_windows benchmark::benchmark)
