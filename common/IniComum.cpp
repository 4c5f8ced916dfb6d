#include "common/IniComum.h"

#include "common/Funcoes.h"

namespace quarv {

TIniComum::TIniComum() : rtl::TOverlayIniFile(ArquivoIniComum(), ArquivoIniComumUsuario()) {}
TIniComum::TIniComum(std::string_view programa)
    : rtl::TOverlayIniFile(ArquivoIniComumDe(programa), ArquivoIniComumUsuarioDe(programa)) {}

}  // namespace quarv
