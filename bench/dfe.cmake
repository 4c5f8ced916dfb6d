# Access keys: build and validate.
if(TARGET quarv_dfe)
  add_executable(bench_dfe dfe_bench.cpp)
  target_link_libraries(bench_dfe PRIVATE quarv_dfe benchmark::benchmark)
endif()
