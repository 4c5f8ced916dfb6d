/*
 * Edits the connection settings of the program's two databases, one window for each. The shared
 * form takes a reference to a settings object, so each window first inherits a small holder that
 * creates it. The business window adds a box that chooses whose settings apply; it hides the
 * connection fields and is stored before the inherited confirmation runs.
 */
#include "ore/CaminhoBD.h"

#include "ore/Parametro.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::vovozez {

TConfiguracaoBDVovozezDono::TConfiguracaoBDVovozezDono()
    : Config(std::make_unique<TConfiguracaoBDVovozez>(GetIniFile())) {}

// Base classes are built in declaration order, so Config exists when the form receives *Config,
// and it is destroyed only after the form. The holder must therefore stay first in the base list.
TFormCaminhoBD::TFormCaminhoBD(ui::TComponent* AOwner) : TFormMCaminhoBD(AOwner, *Config) {
    SetName("FormCaminhoBD");
    SetCaption("Caminho do Banco de Dados (Vovozez)");
}

TConfiguracaoBDQuarvDono::TConfiguracaoBDQuarvDono(const std::string& nomeBase)
    : Config(std::make_unique<TConfiguracaoBDQuarv>(GetIniFile(), nomeBase)) {}

TFormCaminhoBDQuarv::TFormCaminhoBDQuarv(ui::TComponent* AOwner, const std::string& nomeBase)
    : TConfiguracaoBDQuarvDono(nomeBase), TFormMCaminhoBD(AOwner, *Config) {
    SetName("FormCaminhoBDQuarv");
    SetCaption("Caminho do Banco de Dados - QUARV");
    SetClientHeight(ClientHeight() + 24);
    for (ui::TControl* c : {static_cast<ui::TControl*>(btOK), static_cast<ui::TControl*>(btCancelar)})
        c->SetTop(c->Top() + 24);
    chkUsarConfiguracoesQUARV =
        ui::Place<ui::TCheckBox>(this, "chkUsarConfiguracoesQUARV", 12, 250, 314, 20, "Usar configurações do QUARV");
    chkUsarConfiguracoesQUARV->SetChecked(Config->UsarConfiguracoesQuarv());
    chkUsarConfiguracoesQUARV->OnClick = [this](ui::TObject*) { AtualizarCampos(); };
    // The flag is written first: while it is set the settings belong to
    // the business program and nothing else is written.
    auto confirmar = btOK->OnClick;
    // The inherited handler was copied beforehand; reading btOK->OnClick inside the lambda would
    // find the lambda itself.
    btOK->OnClick = [this, confirmar](ui::TObject* s) {
        Parametros().SetUsarConfiguracoesQuarv(chkUsarConfiguracoesQUARV->Checked());
        if (confirmar) confirmar(s);
    };
    auto criar = OnCreate;
    OnCreate = [this, criar](ui::TObject* s) {
        if (criar) criar(s);
        AtualizarCampos();
        SetActiveControl(chkUsarConfiguracoesQUARV);
    };
}

void TFormCaminhoBDQuarv::AtualizarCampos() {
    const bool proprios = !chkUsarConfiguracoesQUARV->Checked();
    for (ui::TControl* c : {static_cast<ui::TControl*>(cbTipoServidor), static_cast<ui::TControl*>(cbProtocolo),
                            static_cast<ui::TControl*>(edServidor), static_cast<ui::TControl*>(edPorta),
                            static_cast<ui::TControl*>(edCaminho), static_cast<ui::TControl*>(btProcurar),
                            static_cast<ui::TControl*>(edUsuario), static_cast<ui::TControl*>(edSenha),
                            static_cast<ui::TControl*>(lbProtocolo), static_cast<ui::TControl*>(lbServidor),
                            static_cast<ui::TControl*>(lbPorta), static_cast<ui::TControl*>(lbCaminho),
                            static_cast<ui::TControl*>(lbUsuario), static_cast<ui::TControl*>(lbSenha)})
        c->SetVisible(proprios);
    // This label is looked up by name, and nothing happens if it does not exist.
    if (ui::TControl* rotulo = dynamic_cast<ui::TControl*>(FindComponent("lbTipoServidor"))) rotulo->SetVisible(proprios);
    // Must follow the loop, which has just shown all its controls whatever the server type or
    // protocol; the base class then applies its own visibility rule.
    if (proprios) AtualizarVisibilidade();
}

}  // namespace quarv::vovozez
