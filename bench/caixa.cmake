# The cash desk: the summary (opening balance, credits, debits) and status of
# one responsible's day over 1,000,000 cash movements of 20 responsibles,
# through the cash modules against one plain aggregate statement.
if(TARGET quarv_finance)
  add_executable(bench_caixa ${CMAKE_CURRENT_LIST_DIR}/caixa_bench.cpp)
  target_link_libraries(bench_caixa PRIVATE quarv_finance quarv_schema benchmark::benchmark)
endif()
