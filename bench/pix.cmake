# A dynamic BR Code built and read back, beside plain concatenation.
if(TARGET quarv_pix)
  add_executable(bench_pix pix_bench.cpp)
  target_link_libraries(bench_pix PRIVATE quarv_pix benchmark::benchmark)
endif()
