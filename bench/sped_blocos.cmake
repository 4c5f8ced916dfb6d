# SPED Fiscal blocks 0 and C over 20,000 booked purchases of five items,
# against the same reads as prepared statements writing the same lines.
if(TARGET quarv_declarations)
  add_executable(bench_sped_blocos ${CMAKE_CURRENT_LIST_DIR}/sped_blocos_bench.cpp)
  target_link_libraries(bench_sped_blocos PRIVATE quarv_declarations quarv_schema benchmark::benchmark)
endif()
