# The stock the database keeps: stock at a date per product against a plain
# sum over the same rows, and movements inserted with and without the stock
# upkeep (embedded engine, temporary database made from the schema).
add_executable(bench_estoque ${CMAKE_CURRENT_LIST_DIR}/estoque_bench.cpp)
target_link_libraries(bench_estoque PRIVATE quarv_schema benchmark::benchmark)
