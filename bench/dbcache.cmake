# A register of 100,000 rows opened and scrolled, and 1,000 edits saved, through
# the editable data set with cached updates against plain queries doing the
# same work (embedded engine, temporary database).
add_executable(bench_dbcache ${CMAKE_CURRENT_LIST_DIR}/dbcache_bench.cpp)
target_link_libraries(bench_dbcache PRIVATE quarv_db benchmark::benchmark)
