# Writes OUT: a C++ source that carries text files in the library, so a
# program needs no source tree for its data. HEADER is included first (it
# declares FUNCTION in NAMESPACE).
#   One file (FILE=data.ini):
#     std::string_view FUNCTION()  -- the file's bytes
#   Several files (FILES="a.sql|b.sql", in that order):
#     const std::vector<std::pair<std::string_view, std::string_view>>& FUNCTION()
#     -- (name without extension, bytes) of each file
#   cmake -DOUT=x.cpp -DFILE=data.ini -DFUNCTION=Texto -DNAMESPACE=quarv
#         -DHEADER=folder/Header.h -P EmbedText.cmake
if(DEFINED FILE)
  set(files ${FILE})
else()
  string(REPLACE "|" ";" files "${FILES}")
endif()
set(body "")
set(names "")
foreach(f IN LISTS files)
  file(READ ${f} text)
  string(FIND "${text}" ")QTXT\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "File holds the embedding delimiter: ${f}")
  endif()
  get_filename_component(name ${f} NAME)
  get_filename_component(stem ${f} NAME_WE)
  list(APPEND names ${name})
  if(DEFINED FILE)
    string(APPEND body "    static constexpr char texto[] = R\"QTXT(${text})QTXT\";\n")
  else()
    string(APPEND body "        {\"${stem}\", R\"QTXT(${text})QTXT\"},\n")
  endif()
endforeach()
list(JOIN names ", " names)
if(DEFINED FILE)
  set(definition "std::string_view ${FUNCTION}() {
${body}    return {texto, sizeof texto - 1};
}")
else()
  set(definition "const std::vector<std::pair<std::string_view, std::string_view>>& ${FUNCTION}() {
    static const std::vector<std::pair<std::string_view, std::string_view>> textos = {
${body}    };
    return textos;
}")
endif()
file(WRITE ${OUT}.tmp
"// Generated from ${names} by EmbedText.cmake; do not edit.
#include \"${HEADER}\"

namespace ${NAMESPACE} {

${definition}

}  // namespace ${NAMESPACE}
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
