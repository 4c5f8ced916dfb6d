# Exports for the accountant: the Domínio file of 50,000 payments and the XML
# export of 5,000 notes (no PDF), each against the same queries and file
# writes done plainly.
if(TARGET quarv_declarations)
  add_executable(bench_exportacao ${CMAKE_CURRENT_LIST_DIR}/exportacao_bench.cpp)
  target_link_libraries(bench_exportacao PRIVATE quarv_declarations quarv_schema benchmark::benchmark)
endif()
