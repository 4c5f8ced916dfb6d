# The point of sale's sale module: one item entered through the module (text
# to posted row) against the same look-ups as plain prepared statements in
# one transaction (embedded engine, the sale tests' registers).
add_executable(bench_pdv ${CMAKE_CURRENT_LIST_DIR}/pdv_bench.cpp)
target_link_libraries(bench_pdv PRIVATE quarv_pos quarv_pastas_vigiadas benchmark::benchmark GTest::gtest)
