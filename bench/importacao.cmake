# XML import of the note register: a 500-item nfeProc recorded as a note by
# the issuing module, against reading it into the document model and
# inserting the same rows with prepared statements (embedded engine,
# temporary database).
if(TARGET quarv_invoices_issuing)
  add_executable(bench_importacao ${CMAKE_CURRENT_LIST_DIR}/importacao_bench.cpp)
  target_link_libraries(bench_importacao PRIVATE quarv_invoices_issuing quarv_invoices quarv_nfe_testing quarv_schema benchmark::benchmark)
  target_compile_definitions(bench_importacao PRIVATE QUARV_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
endif()
