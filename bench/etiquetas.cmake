# Graphic labels: 10,000 product labels (description, price and an EAN-13)
# drawn through the printer canvas and the bar patterns, then rendered to
# PDF, against the same primitives put straight into report pages.
add_executable(bench_etiquetas ${CMAKE_CURRENT_LIST_DIR}/etiquetas_bench.cpp)
target_link_libraries(bench_etiquetas PRIVATE quarv_products benchmark::benchmark)
