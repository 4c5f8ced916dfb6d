# Settlement of receivables: posting 1,000 titles, and adding 10,000 by
# filter with their charges, through the working list against plain
# prepared statements doing the same work.
if(TARGET quarv_finance)
  add_executable(bench_quitacao ${CMAKE_CURRENT_LIST_DIR}/quitacao_bench.cpp)
  target_link_libraries(bench_quitacao PRIVATE quarv_finance quarv_schema benchmark::benchmark)
endif()
