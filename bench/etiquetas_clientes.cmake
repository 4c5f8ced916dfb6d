# Client labels for 3,000 listed clients onto the text page (the bound
# client query with its three IN lists, then the labels laid out), against
# the same query opened and read alone.
if(TARGET quarv_reports)
  add_executable(bench_etiquetas_clientes ${CMAKE_CURRENT_LIST_DIR}/etiquetas_clientes_bench.cpp)
  target_link_libraries(bench_etiquetas_clientes PRIVATE quarv_reports quarv_schema benchmark::benchmark)
endif()
