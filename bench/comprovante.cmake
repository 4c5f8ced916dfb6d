# The order receipt of a 300-item sale: the text page (its text and its
# printer bytes) and the receipt-printer lines, against the same lines
# written with snprintf into one buffer.
add_executable(bench_comprovante ${CMAKE_CURRENT_LIST_DIR}/comprovante_bench.cpp)
target_link_libraries(bench_comprovante PRIVATE quarv_sales benchmark::benchmark)
