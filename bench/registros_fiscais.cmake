# Fiscal records of an entry: the rebuild of a 1,000-item entry's records and
# the entry saved, against a plain loop computing the same rows and sums and
# writing them with prepared statements.
if(TARGET quarv_purchases)
  add_executable(bench_registros_fiscais ${CMAKE_CURRENT_LIST_DIR}/registros_fiscais_bench.cpp)
  target_link_libraries(bench_registros_fiscais PRIVATE quarv_purchases quarv_schema benchmark::benchmark)
endif()
