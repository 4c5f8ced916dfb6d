# The income statement of a year over the operational records of a busy
# shop, through the statement builder against its plain query.
if(TARGET quarv_finance)
  add_executable(bench_dre ${CMAKE_CURRENT_LIST_DIR}/dre_bench.cpp)
  target_link_libraries(bench_dre PRIVATE quarv_finance quarv_schema benchmark::benchmark)
endif()
