# Deliveries: the deliverable items of a client's 2,000 order items with
# delivery added to a new delivery through the module, against a plain select
# computing the same deliverable quantities (embedded engine, temporary
# database made from the schema).
add_executable(bench_entregas ${CMAKE_CURRENT_LIST_DIR}/entregas_bench.cpp)
target_link_libraries(bench_entregas PRIVATE quarv_sales benchmark::benchmark)
