# Writes OUT: a C++ source holding each SQL file of FILES ("|"-separated) as a
# schema step numbered by the digits that start its name.
string(REPLACE "|" ";" files "${FILES}")
set(body "")
foreach(f IN LISTS files)
  get_filename_component(name ${f} NAME_WE)
  string(REGEX MATCH "^[0-9]+" number "${name}")
  if(number STREQUAL "")
    message(FATAL_ERROR "Schema file without a step number: ${f}")
  endif()
  math(EXPR number "${number}")
  file(READ ${f} text)
  string(FIND "${text}" ")QSQL\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "Schema file holds the embedding delimiter: ${f}")
  endif()
  string(APPEND body "        {${number}, \"${name}\", R\"QSQL(${text})QSQL\"},\n")
endforeach()
file(WRITE ${OUT}.tmp
"// Generated from schema/sql by EmbedSql.cmake; do not edit.
#include \"schema/Esquema.h\"

namespace quarv {

const std::vector<TPassoEsquema>& PassosEsquema() {
    static const std::vector<TPassoEsquema> passos = {
${body}    };
    return passos;
}

}  // namespace quarv
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
