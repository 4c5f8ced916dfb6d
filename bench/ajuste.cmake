# Stock adjustments: 5,000 barcode readings into one adjustment and its save
# through the module, against plain prepared inserts of the same item rows
# with one stock query each (embedded engine, temporary database made from
# the schema).
add_executable(bench_ajuste ${CMAKE_CURRENT_LIST_DIR}/ajuste_bench.cpp)
target_link_libraries(bench_ajuste PRIVATE quarv_products benchmark::benchmark)
