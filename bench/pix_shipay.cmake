# A Shipay charge's three conversions, beside the same JSON written and read
# with the JSON layer alone.
if(TARGET quarv_pix)
  add_executable(bench_pix_shipay pix_shipay_bench.cpp)
  target_link_libraries(bench_pix_shipay PRIVATE quarv_pix quarv_json benchmark::benchmark)
endif()
