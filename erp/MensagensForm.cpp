#include "erp/MensagensForm.h"

#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/Sons.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "framework/filtroCampo.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"
#include "registers/UsuariosPesquisa.h"

namespace quarv {

namespace {
void MostrarSons(ui::TSpeedButton& b, bool ligado) {
    b.Tag = ligado ? 1 : 0;
    ui::LoadStockGlyph(b.Glyph(), ligado ? "sound-on" : "sound-off");
}
}  // namespace

// ---- Sending ------------------------------------------------------------------------

TFormMensagens::TFormMensagens(ui::TComponent* AOwner, int usuario) : ui::TForm(AOwner), FPreSelecionado(usuario) {
    SetName("FormMensagens");
    SetCaption("Gerenciador de Mensagens");
    SetClientWidth(460);
    SetClientHeight(302);
    KeyPreview = true;
    EnterAsTab = true;

    rgDestinatario = ui::Place<ui::TRadioGroup>(this, "rgDestinatario", 8, 8, 444, 52, "Destinatário");
    rgDestinatario->Items().Add("Usuário");
    rgDestinatario->Items().Add("Grupo de Usuários");
    rgDestinatario->SetColumns(2);

    FUsuarios = ui::New<TDMUsuariosLogin>(this);
    frameUsuario = ColocarFrame<TFrameFiltroCampoEstrangeiro>(this, this, "frameUsuario", 8, 68);
    frameUsuario->Inicializar("Usuário", FUsuarios, "CODIGO", "NOME_RAZAOSOCIAL", "00000");

    frameGrupo = ColocarFrame<TframeFiltroCampo>(this, this, "frameGrupo", 8, 96);
    frameGrupo->Inicializar("Grupo", "GRUPOS", "DESCRICAO", 0);

    mmMensagem = ui::Place<ui::TMemo>(this, "mmMensagem", 8, 126, 444, 136);
    btnEnviar = ui::Place<ui::TButton>(this, "btnEnviar", 296, 270, 75, 25, "Enviar");
    btnFechar = ui::Place<ui::TButton>(this, "btnFechar", 377, 270, 75, 25, "&Fechar");
    btnFechar->Cancel = true;
    btnFechar->ModalResult = ui::mrCancel;
    btnEnviar->OnClick = [this](ui::TObject*) { btnEnviarClick(); };
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    rgDestinatario->OnClick = [this](ui::TObject*) { destinatarioAlterado(); };
    OnCreate = [this](ui::TObject*) { RestaurarPosicaoForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
    Reiniciar();
}

void TFormMensagens::destinatarioAlterado() {
    const bool grupo = rgDestinatario->ItemIndex() == 1;
    frameUsuario->SetEnabled(!grupo);
    frameGrupo->SetEnabled(grupo);
}

void TFormMensagens::Reiniciar() {
    rgDestinatario->SetItemIndex(0);
    destinatarioAlterado();
    frameUsuario->Limpar();
    frameGrupo->Limpar();
    mmMensagem->Clear();
    if (FPreSelecionado > 0) {
        frameUsuario->SetCodigo(FPreSelecionado);
        FPreSelecionado = 0;
        SetActiveControl(mmMensagem);
    } else {
        SetActiveControl(frameUsuario->edCodigo);
    }
}

void TFormMensagens::btnEnviarClick() {
    const std::string texto = mmMensagem->Text();
    TDMMensagens& dm = DMMensagens();
    if (rgDestinatario->ItemIndex() == 1) {
        if (rtl::Trim(frameGrupo->Text()).empty()) throw rtl::Exception("Informe o grupo de usuários");
        // A failed member is reported and the others still receive it.
        for (int membro : dm.MembrosGrupo(frameGrupo->Text())) dm.EnviarMensagem(membro, texto);
    } else {
        if (frameUsuario->GetCodigo() <= 0) throw rtl::Exception("Informe o usuário");
        dm.EnviarMensagem(frameUsuario->GetCodigo(), texto);
    }
    GerarEvento(EventoNovaMensagem, dm.Banco());
    Reiniciar();
}

// ---- Receiving ----------------------------------------------------------------------

TFormRecMensagem::TFormRecMensagem(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormRecMensagem");
    SetCaption("Mensagem Recebida");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(236);
    KeyPreview = true;
    lblEnviadaPor = ui::Place<ui::TLabel>(this, "lblEnviadaPor", 8, 10, 70, 13, "Enviada por:");
    lblEmissor = ui::Place<ui::TLabel>(this, "lblEmissor", 82, 10, 330, 13, "");
    lblEm = ui::Place<ui::TLabel>(this, "lblEm", 8, 30, 70, 13, "em:");
    lblDataHora = ui::Place<ui::TLabel>(this, "lblDataHora", 82, 30, 200, 13, "");
    btnSons = ui::Place<ui::TSpeedButton>(this, "btnSons", 389, 6, 23, 22);
    btnSons->Flat = true;
    btnSons->SetHint("Ativar sons de notificação");
    btnSons->ShowHint = true;
    mmMensagem = ui::Place<ui::TMemo>(this, "mmMensagem", 8, 52, 404, 144);
    mmMensagem->SetReadOnly(true);
    btnResponder = ui::Place<ui::TButton>(this, "btnResponder", 256, 204, 75, 25, "&Responder");
    btnFechar = ui::Place<ui::TButton>(this, "btnFechar", 337, 204, 75, 25, "&Fechar");
    btnFechar->Cancel = true;
    btnFechar->ModalResult = ui::mrOk;
    btnResponder->OnClick = [this](ui::TObject*) { btnResponderClick(); };
    btnSons->OnClick = [this](ui::TObject*) {
        Parametros().SetHabilitarSomMensagens(!Parametros().GetHabilitarSomMensagens());
        mostrarSons();
    };
    mostrarSons();
}

void TFormRecMensagem::mostrarSons() { MostrarSons(*btnSons, Parametros().GetHabilitarSomMensagens()); }

void TFormRecMensagem::Mostrar(const TMensagemRecebida& m) {
    FMensagem = m;
    lblEmissor->SetCaption(m.NomeEmissor);
    lblDataHora->SetCaption(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", m.DataHoraEmissao));
    mmMensagem->SetText(m.Mensagem);
}

void TFormRecMensagem::btnResponderClick() {
    ResponderMensagem(FMensagem);
    SetModalResult(ui::mrOk);
}

bool ReceberMensagem() {
    TMensagemRecebida m;
    if (!DMMensagens().LerProximaMensagem(m)) return false;
    if (Parametros().GetHabilitarSomMensagens()) TocarSomAssincrono(SomMensagemRecebida);
    auto* f = new TFormRecMensagem(nullptr);
    f->Mostrar(m);
    MostrarModalELiberar(f);
    return true;
}

void ResponderMensagem(const TMensagemRecebida& m) {
    ExigirTelaDoMenu("EnviarMensagem1");
    MostrarModalELiberar(new TFormMensagens(nullptr, m.Emissor));
}

void RegistrarMensagens() {
    RegistrarTela<TFormMensagens>("EnviarMensagem1");
    ServicosDados().ReceberMensagem = [] { return ReceberMensagem(); };
}

}  // namespace quarv
