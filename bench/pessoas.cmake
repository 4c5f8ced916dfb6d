# The clients look-up searching 100,000 clients and 10,000 city codes by name
# and state, against plain prepared queries doing the same work (embedded
# engine, temporary database made from the schema with every municipality).
if(TARGET quarv_registers)
  add_executable(bench_pessoas ${CMAKE_CURRENT_LIST_DIR}/pessoas_bench.cpp)
  target_link_libraries(bench_pessoas PRIVATE quarv_registers quarv_schema benchmark::benchmark)
endif()
