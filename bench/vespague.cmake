# A 200-parameter V&SPague reply read through the command, beside a plain
# split of the same text.
if(TARGET quarv_tef)
  add_executable(bench_vespague ${CMAKE_CURRENT_LIST_DIR}/vespague_bench.cpp)
  target_link_libraries(bench_vespague PRIVATE quarv_tef benchmark::benchmark)
endif()
