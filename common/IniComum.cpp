#include "common/IniComum.h"

#include "common/Funcoes.h"

namespace quarv {

TIniComum::TIniComum() : rtl::TOverlayIniFile(ArquivoIniComum(), ArquivoIniComumUsuario()) {}

}  // namespace quarv
