#pragma once
// The dialog over the database-path settings of this station
// (ConfiguracaoCaminhoBD.h).
#include <string>

#include "common/UnitMCaminhoBD.h"

namespace quarv {

class TFormCaminhoBD : public TFormMCaminhoBD {
public:
    explicit TFormCaminhoBD(ui::TComponent* AOwner);

    // The settings of this station, read without opening the dialog.
    static TConfiguracaoCaminhoBDIni& Configuracao();
    static std::string GetStringConnection() { return Configuracao().GetStringConnection(); }
    static std::string GetUsername() { return Configuracao().GetUsername(); }
    static std::string GetPassword() { return Configuracao().GetPassword(); }
};

}  // namespace quarv
