# Receivables: 100,000 titles opened and scrolled with the charge chain per
# row, and 10,000 receipts posted one by one, through the receivables
# register against plain prepared queries doing the same work.
if(TARGET quarv_finance)
  add_executable(bench_financeiro ${CMAKE_CURRENT_LIST_DIR}/financeiro_bench.cpp)
  target_link_libraries(bench_financeiro PRIVATE quarv_finance quarv_schema benchmark::benchmark)
endif()
