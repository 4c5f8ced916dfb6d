#include "common/IniComum.h"

#include <unistd.h>

#include "common/Funcoes.h"
#include "platform/rtl/Files.h"

namespace quarv {

TIniComum::TIniComum() : rtl::TOverlayIniFile(ArquivoIniComum(), ArquivoIniComumUsuario()) {}
TIniComum::TIniComum(std::string_view programa)
    : rtl::TOverlayIniFile(ArquivoIniComumDe(programa), ArquivoIniComumUsuarioDe(programa)) {}

std::unique_ptr<rtl::TCustomIniFile> IniDaEstacao() {
    const std::string arquivo = ArquivoIniComum();
    if (PodeGravarArquivo(arquivo)) return std::make_unique<rtl::TIniFile>(arquivo);
    return std::make_unique<TIniComum>();
}

bool PodeGravarArquivo(const std::string& arquivo) {
    using namespace rtl;
    if (::access(ToNativePath(arquivo).c_str(), F_OK) == 0)
        return FileExists(arquivo) && ::access(ToNativePath(arquivo).c_str(), W_OK) == 0;
    std::string pasta = ExtractFileDir(arquivo);
    while (!pasta.empty() && ::access(ToNativePath(pasta).c_str(), F_OK) != 0) {
        const std::string acima = ExtractFileDir(pasta);
        if (acima == pasta) break;
        pasta = acima;
    }
    return DirectoryExists(pasta) && ::access(ToNativePath(pasta).c_str(), W_OK | X_OK) == 0;
}

}  // namespace quarv
