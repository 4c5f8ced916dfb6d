# SPED Fiscal block C over 20,000 issued NF-e of five items and over 20,000
# coupons of five items, against the same reads as prepared statements writing
# the same lines.
if(TARGET quarv_declarations)
  add_executable(bench_sped_notas ${CMAKE_CURRENT_LIST_DIR}/sped_notas_bench.cpp)
  target_link_libraries(bench_sped_notas PRIVATE quarv_declarations quarv_schema benchmark::benchmark)
endif()
