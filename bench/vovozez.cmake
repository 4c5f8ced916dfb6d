# Ore intake: 1,000 lots billed into purchases, items, instalments, payables
# and audit rows, against the same rows and commits written with prepared
# statements.
if(TARGET quarv_ore)
  add_executable(bench_vovozez ${CMAKE_CURRENT_LIST_DIR}/vovozez_bench.cpp)
  target_link_libraries(bench_vovozez PRIVATE quarv_ore quarv_schema benchmark::benchmark)
endif()
