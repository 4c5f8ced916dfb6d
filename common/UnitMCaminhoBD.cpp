/*
 * Runs the dialog that edits a TConfiguracaoCaminhoBD the caller owns. FormCreate copies the
 * settings into the controls, AtualizarVisibilidade shows the fields that suit the chosen server
 * kind and protocol, and Confirmar writes everything back. The settings are not touched before
 * Confirmar, so Cancel leaves them as they were. Combo box positions double as the ts and pb
 * constants, both when loading and when saving.
 */
#include "common/UnitMCaminhoBD.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {
ui::TLabel* Rotulo(ui::TForm* form, const char* nome, const char* texto, int y) {
    return ui::Place<ui::TLabel>(form, nome, 12, y, 300, 16, texto);
}
}  // namespace

// Only a reference to the settings is kept, so they must outlive the form.
TFormMCaminhoBD::TFormMCaminhoBD(ui::TComponent* AOwner, TConfiguracaoCaminhoBD& configuracao)
    : ui::TForm(AOwner), config_(configuracao) {
    SetName("FormMCaminhoBD");
    SetCaption("Banco de dados");
    SetPosition(ui::poScreenCenter);
    SetBorderStyle(ui::bsDialog);
    EnterAsTab = true;
    KeyPreview = true;
    SetClientWidth(340);
    SetClientHeight(330);

    Rotulo(this, "lbTipoServidor", "Servidor", 8);
    cbTipoServidor = ui::Place<ui::TComboBox>(this, "cbTipoServidor", 12, 26, 150, 22);
    cbTipoServidor->SetStyle(ui::csDropDownList);
    // The order of these items matters, not their text: ItemIndex is compared with tsLocal,
    // tsRemoto and tsMultiplo and stored as the setting.
    for (const char* s : {"Local", "Remoto", "Múltiplo"}) cbTipoServidor->Items().Add(s);
    lbProtocolo = Rotulo(this, "lbProtocolo", "Protocolo", 8);
    // Rotulo places labels at x = 12; this one moves right to stand above its combo box.
    lbProtocolo->SetLeft(176);
    cbProtocolo = ui::Place<ui::TComboBox>(this, "cbProtocolo", 176, 26, 150, 22);
    cbProtocolo->SetStyle(ui::csDropDownList);
    // As with the server kind, the position is the stored value and must agree with pbLocal and
    // pbTCPIP.
    for (const char* s : {"Local", "TCP/IP", "NetBEUI", "SPX"}) cbProtocolo->Items().Add(s);

    lbServidor = Rotulo(this, "lbServidor", "Nome do servidor", 56);
    edServidor = ui::Place<ui::TEdit>(this, "edServidor", 12, 74, 230, 22);
    lbPorta = Rotulo(this, "lbPorta", "Porta", 56);
    lbPorta->SetLeft(250);
    edPorta = ui::Place<ui::TEdit>(this, "edPorta", 250, 74, 76, 22);
    lbCaminho = Rotulo(this, "lbCaminho", "Arquivo ou alias do banco de dados no servidor", 104);
    edCaminho = ui::Place<ui::TEdit>(this, "edCaminho", 12, 122, 284, 22);
    btProcurar = ui::Place<ui::TButton>(this, "btProcurar", 300, 122, 26, 22, "...");
    lbUsuario = Rotulo(this, "lbUsuario", "Nome de usuário", 152);
    edUsuario = ui::Place<ui::TEdit>(this, "edUsuario", 12, 170, 314, 22);
    lbSenha = Rotulo(this, "lbSenha", "Senha", 200);
    edSenha = ui::Place<ui::TEdit>(this, "edSenha", 12, 218, 314, 22);
    edSenha->SetPasswordChar(U'*');

    btOK = ui::Place<ui::TButton>(this, "btOK", 170, 290, 75, 25, "OK");
    btOK->SetDefault(true);
    btCancelar = ui::Place<ui::TButton>(this, "btCancelar", 251, 290, 75, 25, "Cancelar");
    btCancelar->Cancel = true;
    btCancelar->ModalResult = ui::mrCancel;

    cbTipoServidor->OnChange = [this](ui::TObject*) { AtualizarVisibilidade(); };
    cbProtocolo->OnChange = [this](ui::TObject*) {
        // The local protocol forces the local server kind. The reverse does not hold: choosing the
        // kind "Local" leaves the protocol as it is.
        if (cbProtocolo->ItemIndex() == pbLocal) cbTipoServidor->SetItemIndex(tsLocal);
        AtualizarVisibilidade();
    };
    btProcurar->OnClick = [this](ui::TObject*) { Procurar(); };
    btOK->OnClick = [this](ui::TObject*) { Confirmar(); };
    OnCreate = [this](ui::TObject*) { FormCreate(); };
}

void TFormMCaminhoBD::FormCreate() {
    const int tipo = config_.GetTipoServidor();
    cbTipoServidor->SetItemIndex(tipo);
    cbProtocolo->SetItemIndex(config_.GetProtocolo());
    // A local database has no server name, so a stored one is not shown, and Confirmar then writes
    // the empty text.
    edServidor->SetText(tipo == tsLocal ? std::string() : config_.GetNomeServidor());
    edCaminho->SetText(config_.GetCaminhoBD());
    edPorta->SetText(config_.GetPorta());
    edUsuario->SetText(config_.GetUsername());
    edSenha->SetText(config_.GetPassword());
    // Must come after both combo boxes are set, because it reads their positions.
    AtualizarVisibilidade();
}

// Works from the two combo positions alone. "Remoto" with TCP/IP shows server, port and path;
// "Local" with TCP/IP shows port and path; "Múltiplo" hides all of these and the protocol too.
// Hidden fields keep their text.
void TFormMCaminhoBD::AtualizarVisibilidade() {
    const int tipo = cbTipoServidor->ItemIndex();
    const int protocolo = cbProtocolo->ItemIndex();
    const bool umaBase = tipo != tsMultiplo;
    lbProtocolo->SetVisible(umaBase);
    cbProtocolo->SetVisible(umaBase);
    lbCaminho->SetVisible(umaBase);
    edCaminho->SetVisible(umaBase);
    lbPorta->SetVisible(umaBase && protocolo == pbTCPIP);
    edPorta->SetVisible(umaBase && protocolo == pbTCPIP);
    lbServidor->SetVisible(tipo == tsRemoto);
    edServidor->SetVisible(tipo == tsRemoto);
    // The button is disabled rather than hidden. Browsing is offered only for a local database,
    // since a remote path belongs to the server.
    btProcurar->SetEnabled(tipo == tsLocal);
}

void TFormMCaminhoBD::Procurar() {
    ui::TOpenDialog dialogo(this);
    dialogo.Title = "Localizar Banco de Dados";
    dialogo.DefaultExt = "fdb";
    dialogo.InitialDir = "Dados";
    dialogo.Filter = "Interbase / Firebird (*.gdb;*.fdb)|*.gdb; *.fdb|Todos os Arquivos (*.*)|*.*";
    if (dialogo.Execute()) edCaminho->SetText(dialogo.FileName);
}

// Writes the hidden fields as well as the visible ones. The modal result is set last, so an
// exception from a setter leaves it unset.
void TFormMCaminhoBD::Confirmar() {
    config_.SetTipoServidor(cbTipoServidor->ItemIndex());
    config_.SetProtocolo(cbProtocolo->ItemIndex());
    config_.SetNomeServidor(edServidor->Text());
    config_.SetPorta(edPorta->Text());
    config_.SetCaminhoBD(edCaminho->Text());
    config_.SetUsername(edUsuario->Text());
    config_.SetPassword(edSenha->Text());
    SetModalResult(ui::mrOk);
}

}  // namespace quarv
