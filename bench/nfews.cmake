# NF-e requests: status queries through the component against the fake
# authority beside a plain libcurl loop posting the same envelope.
if(TARGET quarv_nfe_testing)
  find_package(CURL REQUIRED)
  add_executable(bench_nfews nfews_bench.cpp)
  target_link_libraries(bench_nfews PRIVATE quarv_nfe_testing quarv_net_testing quarv_xml_testing
                        benchmark::benchmark CURL::libcurl)
  target_compile_definitions(bench_nfews PRIVATE QUARV_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
endif()
