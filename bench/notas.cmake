# The note generation: an NF-e from a 100-item sale through the generation
# module (sources, per-item taxes, every row, link, sequence and audit in one
# transaction) against plain prepared statements reading and writing the same
# rows (embedded engine, temporary database made from the schema).
add_executable(bench_notas ${CMAKE_CURRENT_LIST_DIR}/notas_bench.cpp)
target_link_libraries(bench_notas PRIVATE quarv_invoices benchmark::benchmark)
