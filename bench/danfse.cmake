# A DANFSe PDF of 50 notes beside a DANFE PDF of 50 one-item notes, the
# printout engine and template route being the same.
add_executable(bench_danfse ${CMAKE_CURRENT_LIST_DIR}/danfse_bench.cpp)
target_link_libraries(bench_danfse PRIVATE quarv_nfse_printouts quarv_printouts quarv_nfe_testing benchmark::benchmark)
target_compile_definitions(bench_danfse PRIVATE QUARV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
