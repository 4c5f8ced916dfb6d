# Infisc 1.01: one NFS-e of 100 items written by the provider's writer (every
# item's services, taxes and retentions, the running totals of the ISS group,
# the instalments), beside the same element tree built and written out by the
# xml layer alone from the texts the writer produced.
# Instruction counts: run under callgrind once per side, e.g.
#   valgrind --tool=callgrind --toggle-collect='*ProduzirXml*' bench_nfse_infisc
#   valgrind --tool=callgrind --toggle-collect='*EscreverArvore*' bench_nfse_infisc
# and compare the two "Collected" totals.
if(TARGET quarv_nfse_providers)
  add_executable(bench_nfse_infisc nfse_infisc_bench.cpp)
  target_link_libraries(bench_nfse_infisc PRIVATE quarv_nfse_providers benchmark::benchmark)
endif()
