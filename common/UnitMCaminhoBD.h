#pragma once
// The base of the dialog that edits where a station finds its database (the
// settings themselves: ConfiguracaoCaminhoBD.h).
#include <string>

#include "common/ConfiguracaoCaminhoBD.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
}  // namespace ui

namespace quarv {

// "Banco de dados": edits the settings; OK writes them in order (kind,
// protocol, server, port, path, user, password).
class TFormMCaminhoBD : public ui::TForm {
public:
    TFormMCaminhoBD(ui::TComponent* AOwner, TConfiguracaoCaminhoBD& configuracao);

    ui::TComboBox* cbTipoServidor;
    ui::TComboBox* cbProtocolo;
    ui::TLabel* lbProtocolo;
    ui::TLabel* lbServidor;
    ui::TEdit* edServidor;
    ui::TLabel* lbCaminho;
    ui::TEdit* edCaminho;
    ui::TButton* btProcurar;
    ui::TLabel* lbPorta;
    ui::TEdit* edPorta;
    ui::TLabel* lbUsuario;
    ui::TEdit* edUsuario;
    ui::TLabel* lbSenha;
    ui::TEdit* edSenha;
    ui::TButton* btOK;
    ui::TButton* btCancelar;

    TConfiguracaoCaminhoBD& Configuracao() const { return config_; }
    // Shows or hides the fields for the chosen kind and protocol.
    void AtualizarVisibilidade();

private:
    void FormCreate();
    void Procurar();
    void Confirmar();
    TConfiguracaoCaminhoBD& config_;
};

}  // namespace quarv
