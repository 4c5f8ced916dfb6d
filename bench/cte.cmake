# CT-e component: signing and validating 200 road CT-e of 50 NF-e keys each
# through the document list, beside the plain libxml2 and OpenSSL path.
if(TARGET quarv_cte_testing)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(BENCH_LIBXML2_CTEASS REQUIRED IMPORTED_TARGET libxml-2.0)
  find_package(OpenSSL REQUIRED)
  add_executable(bench_cte cte_bench.cpp)
  target_link_libraries(bench_cte PRIVATE quarv_cte_testing quarv_net_testing quarv_xml_testing benchmark::benchmark
                        PkgConfig::BENCH_LIBXML2_CTEASS OpenSSL::Crypto)
  target_compile_definitions(bench_cte PRIVATE QUARV_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
endif()
