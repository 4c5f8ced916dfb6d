# NFS-e city selection and answer cleaning: selecting a city of the full-size
# city table and creating its provider, beside parsing the same text into a
# map; SysISS's cleaning of a 2 MB answer, beside copying it.
if(TARGET quarv_nfse_providers)
  add_executable(bench_nfse nfse_bench.cpp)
  target_link_libraries(bench_nfse PRIVATE quarv_nfse_providers benchmark::benchmark)
endif()
