# Barueri remittance: the text file of 1,000 RPS assembled by the provider
# (record 2 and the retained taxes of every note, header and trailer),
# beside the same records written by snprintf into one buffer.
# Instruction counts: run under callgrind once per side, e.g.
#   valgrind --tool=callgrind --toggle-collect='*RemessaProvedor*' bench_nfse_barueri
#   valgrind --tool=callgrind --toggle-collect='*RemessaSnprintf*' bench_nfse_barueri
# and compare the two "Collected" totals.
if(TARGET quarv_nfse_providers)
  add_executable(bench_nfse_barueri nfse_barueri_bench.cpp)
  target_link_libraries(bench_nfse_barueri PRIVATE quarv_nfse_providers benchmark::benchmark)
endif()
