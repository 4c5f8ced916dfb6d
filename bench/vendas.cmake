# The sale module: a 200-item term sale saved through the module (items,
# instalments, receivables, audit rows, price update) against plain prepared
# inserts of the same rows in one transaction, and item entry through the
# item rules (embedded engine, temporary database made from the schema).
add_executable(bench_vendas ${CMAKE_CURRENT_LIST_DIR}/vendas_bench.cpp)
target_link_libraries(bench_vendas PRIVATE quarv_sales benchmark::benchmark)
