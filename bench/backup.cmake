# A backup of a database of about 200 MB through ARQUIVEX and the backup routine, against
# gbak with the services manager alone. The database is kept in /tmp.
if(TARGET quarv_backup)
  add_executable(bench_backup ${CMAKE_CURRENT_LIST_DIR}/backup_bench.cpp)
  target_link_libraries(bench_backup PRIVATE quarv_backup quarv_common quarv_db quarv_os quarv_ui benchmark::benchmark)
endif()
