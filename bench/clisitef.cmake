# The CliSiTef dialogue: a 300-step scripted dialogue through the provider
# (with host events that do nothing) beside the same steps called directly
# on the stand-in library.
if(TARGET quarv_tef AND TARGET quarv_clisitef_completa)
  add_executable(bench_clisitef ${CMAKE_CURRENT_LIST_DIR}/clisitef_bench.cpp)
  target_link_libraries(bench_clisitef PRIVATE quarv_tef benchmark::benchmark)
  add_dependencies(bench_clisitef quarv_clisitef_completa)
  target_compile_definitions(bench_clisitef PRIVATE
    QUARV_CLISITEF_COMPLETA="$<TARGET_FILE_DIR:quarv_clisitef_completa>")
endif()
