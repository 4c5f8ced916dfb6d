# Receivables renegotiation: a renegotiation of 200 titles saved again as 120
# instalments with receipts to move, through the register against plain
# prepared statements writing the same rows.
if(TARGET quarv_finance)
  add_executable(bench_renegociacao ${CMAKE_CURRENT_LIST_DIR}/renegociacao_bench.cpp)
  target_link_libraries(bench_renegociacao PRIVATE quarv_finance quarv_schema benchmark::benchmark)
endif()
