# Received fiscal documents: 1,000 distribution packages (20 answers of 50)
# read and stored through the purchase module's package processing, against
# a plain loop that unzips, parses, holds the fields to the layout, verifies a
# full document's signature and writes each row with one prepared statement.
if(TARGET quarv_purchases)
  add_executable(bench_dfe_destinados ${CMAKE_CURRENT_LIST_DIR}/dfe_destinados_bench.cpp)
  target_link_libraries(bench_dfe_destinados PRIVATE quarv_purchases quarv_schema quarv_nfe_testing quarv_xml_testing
                        benchmark::benchmark)
endif()
