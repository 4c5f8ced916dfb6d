# The product movement report: 20,000 products moved over a year, laid out
# into pages by its layout (the movement procedure, the opening stock of each
# row, the totals) against the same procedure and stock queries run in a
# plain loop (embedded engine, temporary database made from the schema).
if(TARGET quarv_reports)
  add_executable(bench_movprodutos ${CMAKE_CURRENT_LIST_DIR}/movprodutos_bench.cpp)
  target_link_libraries(bench_movprodutos PRIVATE quarv_reports quarv_schema benchmark::benchmark)
endif()
