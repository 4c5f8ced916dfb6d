# The cash-flow projection of a year over 200,000 account movements and
# 20,000 open titles, through its data module against its plain queries.
if(TARGET quarv_finance)
  add_executable(bench_fluxo_caixa ${CMAKE_CURRENT_LIST_DIR}/fluxo_caixa_bench.cpp)
  target_link_libraries(bench_fluxo_caixa PRIVATE quarv_finance quarv_schema benchmark::benchmark)
endif()
