# The receivables report "Receber1" over 20,000 open titles laid out into
# pages, against its query with the receivable routines in a plain loop.
if(TARGET quarv_reports)
  add_executable(bench_receber_relatorio ${CMAKE_CURRENT_LIST_DIR}/receber_relatorio_bench.cpp)
  target_link_libraries(bench_receber_relatorio PRIVATE quarv_reports quarv_schema benchmark::benchmark)
  target_compile_definitions(bench_receber_relatorio PRIVATE QUARV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
