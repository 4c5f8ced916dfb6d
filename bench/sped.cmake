# SPED Fiscal: 100,000 documents (a C100, two C170 and a C190 each) written
# through the generated registers into a declaration and saved, against a
# plain loop writing the same bytes with snprintf and fwrite; also the peak
# memory of the declaration run against the file's size.
if(TARGET quarv_declarations)
  add_executable(bench_sped ${CMAKE_CURRENT_LIST_DIR}/sped_bench.cpp)
  target_link_libraries(bench_sped PRIVATE quarv_declarations benchmark::benchmark)
endif()
