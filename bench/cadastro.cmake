# A register of 100,000 rows opened and scrolled, and 1,000 edits saved one
# by one, through the register data module against plain queries doing the
# same work (embedded engine, temporary database made from the schema).
if(TARGET quarv_framework)
  add_executable(bench_cadastro ${CMAKE_CURRENT_LIST_DIR}/cadastro_bench.cpp)
  target_link_libraries(bench_cadastro PRIVATE quarv_framework quarv_schema benchmark::benchmark)
endif()
