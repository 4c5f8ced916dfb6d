# Restaurant tables: the tables window refreshing 100 occupied tiles (the
# tables' keys and their orders' totals read, every tile redrawn) against one
# plain select reading the same keys and sums (embedded engine, temporary
# database made from the schema).
add_executable(bench_mesas ${CMAKE_CURRENT_LIST_DIR}/mesas_bench.cpp)
target_link_libraries(bench_mesas PRIVATE quarv_sales benchmark::benchmark)
