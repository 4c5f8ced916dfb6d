# Writes OUT: a C++ source defining `std::string_view NAMESPACE::FUNCTION()`
# that returns the bytes of the text file FILE, so a library carries its data
# without the source tree. HEADER is included first (it declares FUNCTION).
#   cmake -DOUT=x.cpp -DFILE=data.ini -DFUNCTION=Texto -DNAMESPACE=quarv
#         -DHEADER=folder/Header.h -P EmbedText.cmake
file(READ ${FILE} text)
string(FIND "${text}" ")QTXT\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "File holds the embedding delimiter: ${FILE}")
endif()
get_filename_component(name ${FILE} NAME)
file(WRITE ${OUT}.tmp
"// Generated from ${name} by EmbedText.cmake; do not edit.
#include \"${HEADER}\"

namespace ${NAMESPACE} {

std::string_view ${FUNCTION}() {
    static constexpr char texto[] = R\"QTXT(${text})QTXT\";
    return {texto, sizeof texto - 1};
}

}  // namespace ${NAMESPACE}
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
