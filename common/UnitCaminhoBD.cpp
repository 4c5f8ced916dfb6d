#include "common/UnitCaminhoBD.h"

#include <memory>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/IniComum.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv {

TConfiguracaoCaminhoBDIni& TFormCaminhoBD::Configuracao() { return ConfiguracaoCaminhoBD(); }

TFormCaminhoBD::TFormCaminhoBD(ui::TComponent* AOwner) : TFormMCaminhoBD(AOwner, Configuracao()) {
    SetName("FormCaminhoBD");
}

}  // namespace quarv
