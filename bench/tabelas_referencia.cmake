# Reference tables: a 10,000-row NCM table loaded through the table
# maintenance (lines to one prepared update-or-insert run per line, with its
# version, in one transaction) against the same statements, as literal SQL,
# run by isql-fb on the same embedded database.
add_executable(bench_tabelas_referencia ${CMAKE_CURRENT_LIST_DIR}/tabelas_referencia_bench.cpp)
target_link_libraries(bench_tabelas_referencia PRIVATE quarv_tax quarv_os benchmark::benchmark)
