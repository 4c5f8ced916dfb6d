# Start-up of QUARVERP to its main window, through the Qt backend on the
# offscreen platform (folders in a temporary place).
if(TARGET quarv_common AND TARGET quarv_ui_qt)
  add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
  target_link_libraries(bench_startup PRIVATE quarv_common quarv_ui_qt benchmark::benchmark)
endif()
