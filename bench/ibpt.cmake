# The IBPT table: reading a 15,000-line file and 100,000 look-ups, against a
# plain parse of the same text into a hash map doing the same look-ups.
if(TARGET quarv_registers)
  add_executable(bench_ibpt ${CMAKE_CURRENT_LIST_DIR}/ibpt_bench.cpp)
  target_link_libraries(bench_ibpt PRIVATE quarv_registers benchmark::benchmark)
endif()
