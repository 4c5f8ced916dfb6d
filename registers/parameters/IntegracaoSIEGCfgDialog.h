#pragma once
// "Integração SIEG": the company's XML-vault account (API key, linked
// e-mail, folder of the integration's log). The dialog only edits the three
// values; the parameters window keeps them and writes them when it saves.
// The integration counts as enabled when key and e-mail are both set.
#include <string>

#include "framework/UnitMDialogo.h"

namespace ui {
class TCheckBox;
class TEdit;
class TLabel;
}  // namespace ui

namespace quarv {

class TdlgIntegracaoSIEGCfg : public TdlgModelo {
public:
    explicit TdlgIntegracaoSIEGCfg(ui::TComponent* AOwner = nullptr);

    ui::TCheckBox* chkHabilitado = nullptr;
    ui::TLabel* lblChaveAPI = nullptr;
    ui::TEdit* edtChaveAPI = nullptr;
    ui::TLabel* lblEmailVinculado = nullptr;
    ui::TEdit* edtEmailVinculado = nullptr;
    ui::TLabel* lblPathLog = nullptr;
    ui::TEdit* edtPathLog = nullptr;

    bool GetHabilitado() const;
    // Enables the three edits and their labels exactly when ticked.
    void SetHabilitado(bool Valor);
    std::string GetChaveAPI() const;
    void SetChaveAPI(const std::string& Valor);
    std::string GetEmailVinculado() const;
    void SetEmailVinculado(const std::string& Valor);
    std::string GetPathLog() const;
    void SetPathLog(const std::string& Valor);
};

// The vault settings the parameters window holds.
struct TContaSIEG {
    std::string ChaveAPI, Email, PathLog;
};
// Shows the dialog over the values; OK with the box ticked takes the three
// edited values, OK with the box clear empties key and e-mail and keeps the
// log folder, Cancel changes nothing. True on OK.
bool EditarContaSIEG(TContaSIEG& Conta, ui::TComponent* Dono = nullptr);

}  // namespace quarv
