# CT-e and MDF-e writers and readers: a manifest of 10,000 NF-e keys in 50
# unloading cities and a CT-e of 2,000 keys, read beside libxml2 parsing the
# same text and written beside the same elements written straight with the
# XML layer's writer.
if(TARGET quarv_mdfe)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(BENCH_LIBXML2_CTE REQUIRED IMPORTED_TARGET libxml-2.0)
  add_executable(bench_ctemdfe ctemdfe_bench.cpp)
  target_link_libraries(bench_ctemdfe PRIVATE quarv_mdfe quarv_cte benchmark::benchmark PkgConfig::BENCH_LIBXML2_CTE)
endif()
