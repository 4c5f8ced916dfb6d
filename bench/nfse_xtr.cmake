# XTRTecnologia: 500 note answers (JSON "DadosNfse" with provider, taker,
# values and items) read into notes by the provider's reader, beside parsing
# the same texts with the json layer alone.
# Instruction counts: run under callgrind once per side, e.g.
#   valgrind --tool=callgrind --toggle-collect='*LerNotasXTR*' bench_nfse_xtr
#   valgrind --tool=callgrind --toggle-collect='*LerNotasJson*' bench_nfse_xtr
if(TARGET quarv_nfse_providers)
  add_executable(bench_nfse_xtr nfse_xtr_bench.cpp)
  target_link_libraries(bench_nfse_xtr PRIVATE quarv_nfse_providers quarv_json benchmark::benchmark)
endif()
