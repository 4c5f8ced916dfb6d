/*
 * Reads and writes whole files in binary mode, so bytes and line ends pass unchanged; a file that
 * cannot be opened raises rtl::EInOutError with errno.
 */
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/xml/XmlInternal.h"

namespace xml::detail {

// TODO: use rtl file functions once available.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw rtl::EInOutError("Não foi possível abrir o arquivo: " + path, errno);
    std::ostringstream ss;
    // An empty file sets failbit on ss here, yet str() still gives an empty string, so it is not
    // an error.
    ss << in.rdbuf();
    return ss.str();
}

void WriteWholeFile(const std::string& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw rtl::EInOutError("Não foi possível criar o arquivo: " + path, errno);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw rtl::EInOutError("Falha ao gravar o arquivo: " + path, errno);
}

}  // namespace xml::detail
