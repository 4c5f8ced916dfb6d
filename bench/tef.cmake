# The TEF exchange files: a manager's reply read into the reply model and a
# request written field by field, beside a plain map split from or joined
# into the same text.
if(TARGET quarv_tef)
  add_executable(bench_tef ${CMAKE_CURRENT_LIST_DIR}/tef_bench.cpp)
  target_link_libraries(bench_tef PRIVATE quarv_tef benchmark::benchmark)
endif()
