# Reading settings through the key store (1,000 different keys and one 10 KB
# value in parts) against a plain prepared query of the same rows.
if(TARGET quarv_common)
  add_executable(bench_params ${CMAKE_CURRENT_LIST_DIR}/params_bench.cpp)
  target_link_libraries(bench_params PRIVATE quarv_common benchmark::benchmark)
endif()
