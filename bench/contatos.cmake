# The people register with every role: scrolling 1,000 people and saving 200
# new ones, against plain prepared statements doing the same reads and
# writes (embedded engine, temporary database made from the schema).
if(TARGET quarv_registers)
  add_executable(bench_contatos ${CMAKE_CURRENT_LIST_DIR}/contatos_bench.cpp)
  target_link_libraries(bench_contatos PRIVATE quarv_registers quarv_schema benchmark::benchmark)
endif()
