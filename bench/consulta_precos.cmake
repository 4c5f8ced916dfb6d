# The price lookup: a search through the window over 200,000 products and
# 50,000 additional units against its union query opened plainly (embedded
# engine, temporary database made from the schema).
add_executable(bench_consulta_precos ${CMAKE_CURRENT_LIST_DIR}/consulta_precos_bench.cpp)
target_link_libraries(bench_consulta_precos PRIVATE quarv_products benchmark::benchmark)
