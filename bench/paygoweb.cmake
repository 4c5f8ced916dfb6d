# The information read after a PayGo Web transaction through the binding,
# beside a plain loop of the same library calls on the stand-in library.
if(TARGET quarv_tef AND TARGET quarv_pgweb_completa)
  add_executable(bench_paygoweb ${CMAKE_CURRENT_LIST_DIR}/paygoweb_bench.cpp)
  target_link_libraries(bench_paygoweb PRIVATE quarv_tef quarv_tef_testing benchmark::benchmark)
  add_dependencies(bench_paygoweb quarv_pgweb_completa)
  target_compile_definitions(bench_paygoweb PRIVATE
    QUARV_PGWEB_COMPLETA="$<TARGET_FILE_DIR:quarv_pgweb_completa>")
endif()
