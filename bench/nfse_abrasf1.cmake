# ABRASF 1.00 (Betha): a batch of 50 RPS written and signed (51 signatures)
# beside the same 51 signatures made by the signing layer on ready texts; a
# batch-query answer of 500 NFS-e read into the notes beside parsing it with
# the xml layer alone.
if(TARGET quarv_nfse_providers)
  add_executable(bench_nfse_abrasf1 nfse_abrasf1_bench.cpp)
  target_link_libraries(bench_nfse_abrasf1 PRIVATE quarv_nfse_providers quarv_xml_testing benchmark::benchmark)
endif()
