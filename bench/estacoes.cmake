# Six stations at once on one database of the private test server
# (scripts/test-services.sh first), each a process selling through the sales
# module with a purchase and a settlement now and then: one client for all,
# then a client each, beside one station alone; one line per case with the
# sales a second, the 50th and 99th percentile of a save and the saves the
# user would have seen fail. QUARV_BENCH_SEGUNDOS sets each case's length
# (60 s).
add_executable(bench_estacoes ${CMAKE_CURRENT_LIST_DIR}/estacoes_bench.cpp)
target_link_libraries(bench_estacoes PRIVATE quarv_sales GTest::gtest)
target_compile_definitions(bench_estacoes PRIVATE QUARV_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
