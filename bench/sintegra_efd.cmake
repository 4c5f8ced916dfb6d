# Sintegra and EFD-Contribuições block C over 20,000 issued notes of five
# items, against the same reads as prepared statements writing the same lines.
if(TARGET quarv_pis_cofins)
  add_executable(bench_sintegra_efd ${CMAKE_CURRENT_LIST_DIR}/sintegra_efd_bench.cpp)
  target_link_libraries(bench_sintegra_efd PRIVATE quarv_pis_cofins quarv_declarations quarv_efd_contribuicoes
    quarv_registers quarv_framework quarv_common quarv_schema benchmark::benchmark)
endif()
