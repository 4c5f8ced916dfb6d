# Several stations at once on one database of the private test server
# (scripts/test-services.sh first), each a process selling through the sales
# module with a purchase and a settlement now and then: one station alone,
# six selling to one client, then six and ten each to its own client; one
# line per case with the sales a second, the 50th and 99th percentile of a
# save, the saves the user would have seen fail and the saves written again
# after meeting another station's rows, by place. QUARV_BENCH_SEGUNDOS sets
# each case's length (60 s).
#
# The contended row is each product's balance (ESTOQUE_PRODUTO), which every
# sale of the product writes. A save waiting for it met it, once the other
# station committed, as an update conflict (this engine's read-committed
# statements do) and undid and wrote the whole sale again; the balance is
# now moved again at once on what the other left (SP_MOVER_ESTOQUE), and a
# sale's save moves its balances last, in the products' order. 20 s a case,
# 20 products, on a shared 15-core machine at a load of 12 to 30 (every
# figure but the conflicts moves with the load; runs of the two builds
# alternated, their medians):
#   before: 10 stations 109.5 sales/s, p50 25.8 ms, p99 81.0 ms, 762
#           conflicts over 2,190 sales (7 runs: 460 to 1,047, 28 to 38 per
#           hundred sales; p99 55.7 to 148.2 ms), all in SP_MOVER_ESTOQUE;
#           6 stations 94.1/s, p99 51.5 ms, 365 conflicts; 1 station 71.0/s,
#           p99 12.0 ms
#   after:  10 stations 111.9 sales/s, p50 25.2 ms, p99 54.9 ms, no conflict
#           (4 runs: p99 40.7 to 61.5 ms); 6 stations 96.7/s, p99 42.1 ms, no
#           conflict; 1 station 67.8/s, p99 11.6 ms
add_executable(bench_estacoes ${CMAKE_CURRENT_LIST_DIR}/estacoes_bench.cpp)
target_link_libraries(bench_estacoes PRIVATE quarv_sales GTest::gtest)
target_compile_definitions(bench_estacoes PRIVATE QUARV_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
