# Fetching and inserting through the Firebird layer against plain loops over the
# client library's API (embedded engine, temporary database).
add_executable(bench_db ${CMAKE_CURRENT_LIST_DIR}/db_bench.cpp)
target_link_libraries(bench_db PRIVATE quarv_db fbclient benchmark::benchmark)
