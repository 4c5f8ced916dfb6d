# EFD-Contribuições: 20,000 C100 with ten C170 each written through the file
# component (filled and written in parts of 1,000 documents), against a plain
# loop writing the same C100 and C170 lines with snprintf and fwrite; also the
# peak memory of the component's run against the file's size.
if(TARGET quarv_efd_contribuicoes)
  add_executable(bench_efd_contribuicoes ${CMAKE_CURRENT_LIST_DIR}/efd_contribuicoes_bench.cpp)
  target_link_libraries(bench_efd_contribuicoes PRIVATE quarv_efd_contribuicoes quarv_rtl benchmark::benchmark)
endif()
