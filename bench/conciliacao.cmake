# The bank reconciliation: an OFX statement of 20,000 lines read and its
# cheques matched against 20,000 movements, against a plain line scan with a
# hash match of the same statement (no database).
if(TARGET quarv_banking)
  add_executable(bench_conciliacao ${CMAKE_CURRENT_LIST_DIR}/conciliacao_bench.cpp)
  target_link_libraries(bench_conciliacao PRIVATE quarv_banking benchmark::benchmark)
endif()
