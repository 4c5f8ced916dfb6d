# The counter's movement report of one operator's day among a month of
# sales, against its one statement prepared once and summed in a loop.
if(TARGET quarv_finance)
  add_executable(bench_caixa_operador ${CMAKE_CURRENT_LIST_DIR}/caixa_operador_bench.cpp)
  target_link_libraries(bench_caixa_operador PRIVATE quarv_finance quarv_schema benchmark::benchmark)
endif()
