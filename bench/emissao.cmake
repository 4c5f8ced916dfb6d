# Issuing: a stored 50-item note opened in the issuing module, built into an
# NF-e, signed and validated, against writing, signing and validating the
# same document model alone (embedded engine, temporary database).
if(TARGET quarv_nfe_testing)
  add_executable(bench_emissao ${CMAKE_CURRENT_LIST_DIR}/emissao_bench.cpp)
  target_link_libraries(bench_emissao PRIVATE quarv_invoices_issuing quarv_invoices quarv_nfe_testing fbclient benchmark::benchmark)
  target_compile_definitions(bench_emissao PRIVATE QUARV_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
endif()
