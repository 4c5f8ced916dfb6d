# The person's account statement: opening the statement of a person with
# 10,000 movements (running balance included) against the plain select of the
# statement procedure (embedded engine, temporary database made from the schema).
if(TARGET quarv_registers)
  add_executable(bench_extrato ${CMAKE_CURRENT_LIST_DIR}/extrato_bench.cpp)
  target_link_libraries(bench_extrato PRIVATE quarv_registers quarv_schema benchmark::benchmark)
endif()
