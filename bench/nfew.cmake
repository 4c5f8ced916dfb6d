# NF-e writer and reader: write, sign and validate a note of 50 items beside
# the plain library path; read it back beside the library's parser.
if(TARGET quarv_nfe_testing)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(BENCH_LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
  find_package(OpenSSL REQUIRED)
  add_executable(bench_nfew nfew_bench.cpp)
  target_link_libraries(bench_nfew PRIVATE quarv_nfe_testing quarv_xml_testing benchmark::benchmark
                        PkgConfig::BENCH_LIBXML2 OpenSSL::Crypto)
  target_compile_definitions(bench_nfew PRIVATE QUARV_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
endif()
