# The pharmacy price guide: 100,000 lines imported from its zip through the
# import module (a look-up and, when different, an update per line, in one
# transaction) against a plain parse of the same text with one prepared
# update per line in one transaction (embedded engine, temporary database).
add_executable(bench_guia ${CMAKE_CURRENT_LIST_DIR}/guia_bench.cpp)
target_link_libraries(bench_guia PRIVATE quarv_products benchmark::benchmark)
