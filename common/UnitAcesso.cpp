#include "common/UnitAcesso.h"

#include <chrono>

#include "common/Funcoes.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {
void Rotulo(ui::TForm* f, const char* nome, int y, const char* texto, ui::TWinControl* foco) {
    auto* l = ui::Place<ui::TLabel>(f, nome, 8, y + 3, 80, 13, texto);
    l->FocusControl = foco;
}
}  // namespace

TFormAcesso::TFormAcesso(ui::TComponent* owner, db::TIBDatabase* bd) : ui::TForm(owner) {
    SetName("FormAcesso");
    SetCaption(std::string("Acesso ao ") + NomeInternoPrograma);
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(418);
    SetClientHeight(146);
    KeyPreview = true;
    EnterAsTab = true;
    dm_ = new TDMAcesso(this, bd);

    edMatricula = ui::Place<ui::TEdit>(this, "edMatricula", 90, 8, 120, 21);
    edMatricula->SetMaxLength(15);
    btnPesqUsuario = ui::Place<ui::TButton>(this, "btnPesqUsuario", 212, 8, 23, 21, "...");
    btnPesqUsuario->SetHint("Pesquisar Usuários");
    edCodigo = ui::Place<ui::TEdit>(this, "edCodigo", 240, 8, 50, 21);
    edCodigo->SetReadOnly(true);
    edCodigo->TabStop = false;
    edNome = ui::Place<ui::TEdit>(this, "edNome", 90, 34, 320, 21);
    edNome->SetReadOnly(true);
    edNome->TabStop = false;
    edSenha = ui::Place<ui::TEdit>(this, "edSenha", 90, 60, 120, 21);
    edSenha->SetPasswordChar(U'*');
    edNovaSenha = ui::Place<ui::TEdit>(this, "edNovaSenha", 90, 86, 120, 21);
    edNovaSenha->SetPasswordChar(U'*');
    edNovaSenha->SetVisible(false);
    edConfirmacao = ui::Place<ui::TEdit>(this, "edConfirmacao", 90, 112, 120, 21);
    edConfirmacao->SetPasswordChar(U'*');
    edConfirmacao->SetVisible(false);
    Rotulo(this, "lbMatricula", 8, "&Matrícula:", edMatricula);
    Rotulo(this, "lbSenha", 60, "&Senha:", edSenha);
    Rotulo(this, "lbNovaSenha", 86, "&Nova Senha:", edNovaSenha);
    Rotulo(this, "lbConfirmacao", 112, "&Confirmação:", edConfirmacao);
    Find<ui::TControl>("lbNovaSenha")->SetVisible(false);
    Find<ui::TControl>("lbConfirmacao")->SetVisible(false);

    BtOK = ui::Place<ui::TButton>(this, "BtOK", 250, 60, 75, 25, "OK");
    BtOK->SetDefault(true);
    BtMudarSenha = ui::Place<ui::TButton>(this, "BtMudarSenha", 250, 90, 75, 25, "Mudar senha");
    BtCancelar = ui::Place<ui::TButton>(this, "BtCancelar", 333, 60, 75, 25, "Cancelar");
    BtCancelar->Cancel = true;
    btnSolicitar = ui::Place<ui::TButton>(this, "btnSolicitar", 333, 90, 75, 25, "Solicitar");
    btnSolicitar->SetVisible(false);
    btnInfo = ui::Place<ui::TButton>(this, "btnInfo", 295, 8, 23, 21, "?");
    btnInfo->SetHint("Informação");
    btnAtrasar = ui::Place<ui::TButton>(this, "btnAtrasar", 322, 8, 23, 21, ">");
    btnAtrasar->SetHint("Atrasar autorização");
    btnAtrasar->SetVisible(false);

    pnAguarde = ui::Place<ui::TPanel>(this, "pnAguarde", 0, 0, 418, 146, "Aguardando autorização");
    pnAguarde->SetAlign(ui::alClient);
    pnAguarde->SetVisible(false);
    btnCancelarAguarde = ui::Place<ui::TButton>(pnAguarde, this, "btnCancelarAguarde", 171, 100, 75, 25, "Cancelar");
    tmAguarde = new ui::TTimer(this);
    tmAguarde->SetName("tmAguarde");
    tmAguarde->SetInterval(100);
    tmAguarde->SetEnabled(false);
    tmAguarde->SetOnTimer([this](ui::TObject*) { VerificarResposta(); });

    BtOK->OnClick = [this](ui::TObject*) { BtOKClick(); };
    BtMudarSenha->OnClick = [this](ui::TObject*) { BtMudarSenhaClick(); };
    BtCancelar->OnClick = [this](ui::TObject*) { BtCancelarClick(); };
    btnSolicitar->OnClick = [this](ui::TObject*) { btnSolicitarClick(); };
    btnAtrasar->OnClick = [this](ui::TObject*) { btnAtrasarClick(); };
    btnInfo->OnClick = [this](ui::TObject*) { btnInfoClick(); };
    btnCancelarAguarde->OnClick = [this](ui::TObject*) { CancelarRequisicaoPendente(3); };
    edMatricula->OnChange = [this](ui::TObject*) { edMatriculaChange(); };
    edMatricula->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F5) {
            k = 0;
            btnPesqUsuarioClick();
        }
    };
    btnPesqUsuario->OnClick = [this](ui::TObject*) { btnPesqUsuarioClick(); };
    OnCreate = [this](ui::TObject*) { RestaurarPosicaoForm(*this); };
    OnShow = [this](ui::TObject*) { FormShow(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        PararEspera();
        SalvarPosicaoForm(*this);
    };
}

bool TFormAcesso::ModoAutorizacao() const { return Caption() == CaptionAutorizacao; }

void TFormAcesso::SetUsuario(TUsuario* usuario) {
    usuario_ = usuario;
    dm_->SetUsuario(usuario);
}

void TFormAcesso::SetCapturaTela(std::string jpeg) { dm_->SetCapturaTela(std::move(jpeg)); }

void TFormAcesso::SetPermitirAtrasar(bool permitir) {
    permitirAtrasar_ = permitir;
    btnAtrasar->SetVisible(permitir);
}

void TFormAcesso::SetModoAutorizador(bool fixo) { fixo_ = fixo; }

void TFormAcesso::Erro(const std::string& texto) { ui::MessageDlg(texto, ui::mtError, ui::mbOK); }

void TFormAcesso::FormShow() {
    if (!usuario_) throw rtl::Exception("Usuário não informado");
    btnInfo->SetVisible(!Info.empty());
    edMatricula->SetText(dm_->MatriculaUsuario());
    edMatriculaChange();
    edMatricula->SetReadOnly(fixo_);
    edMatricula->SetEnabled(!fixo_);
    btnPesqUsuario->SetEnabled(!fixo_);
    dm_->ZerarCodigoUsuario();
    SetActiveControl(fixo_ ? edSenha : edMatricula);
    btnSolicitar->SetVisible(!fixo_ && ModoAutorizacao());
    SetHeight(AlturaMinima);
}

void TFormAcesso::edMatriculaChange() {
    digitado_ = dm_->LocalizarUsuario(edMatricula->Text());
    edNome->SetText(digitado_.Nome);
    edCodigo->SetText(digitado_.Codigo > 0 ? rtl::Format("%.5d", {static_cast<int64_t>(digitado_.Codigo)}) : "");
}

void TFormAcesso::btnPesqUsuarioClick() {
    if (fixo_) return;
    const std::string matricula = dm_->PesquisarUsuario(*this);
    if (!matricula.empty()) edMatricula->SetText(matricula);
}

void TFormAcesso::BtOKClick() {
    if (digitado_.Codigo <= 0) {
        dm_->RegistrarTentativaRecusada(edMatricula->Text(), !ModoAutorizacao());
        Erro("Matrícula inválida!");
        SetActiveControl(edMatricula);
        return;
    }
    const std::string matricula = digitado_.Matricula;
    if (!dm_->SenhaValida(matricula, edSenha->Text())) {
        dm_->RegistrarTentativaRecusada(matricula, !ModoAutorizacao());
        Erro("Senha inválida!");
        SetActiveControl(edSenha);
        return;
    }
    if (mudandoSenha_) {
        if (edConfirmacao->Text() != edNovaSenha->Text()) {
            Erro("Confirmação de senha não confere");
            SetActiveControl(edNovaSenha);
            return;
        }
        try {
            dm_->AlterarSenha(matricula, edNovaSenha->Text());
        } catch (const rtl::Exception& e) {
            Erro("Erro na atualização da senha!\r\nMensagem: " + e.Message());
        }
    }
    dm_->CarregarUsuario(digitado_.Codigo);
    const bool login = !ModoAutorizacao();
    dm_->RegistrarAcesso(digitado_.Codigo, login);
    if (login) dm_->AutenticarAPI(matricula, edSenha->Text());
    edSenha->Clear();
    edNovaSenha->Clear();
    edConfirmacao->Clear();
    SetHeight(AlturaMinima);
    SetModalResult(ui::mrOk);
}

void TFormAcesso::BtMudarSenhaClick() {
    if (digitado_.Codigo <= 0) {
        Erro("Informe o funcionário");
        return;
    }
    if (!dm_->SenhaValida(digitado_.Matricula, edSenha->Text())) {
        dm_->RegistrarTentativaRecusada(digitado_.Matricula, !ModoAutorizacao());
        Erro("Senha inválida!");
        SetActiveControl(edSenha);
        return;
    }
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edMatricula, edSenha, btnPesqUsuario, BtMudarSenha})
        c->SetEnabled(false);
    for (const char* n : {"lbNovaSenha", "lbConfirmacao"}) Find<ui::TControl>(n)->SetVisible(true);
    edNovaSenha->SetVisible(true);
    edConfirmacao->SetVisible(true);
    SetHeight(AlturaMaxima);
    SetActiveControl(edNovaSenha);
    mudandoSenha_ = true;
}

void TFormAcesso::BtCancelarClick() {
    if (usuario_) LimparPermissoes(*usuario_);
    SetModalResult(ui::mrCancel);
}

void TFormAcesso::btnInfoClick() { ui::MessageDlg(Info, ui::mtInformation, ui::mbOK); }

void TFormAcesso::btnAtrasarClick() {
    if (ui::MessageDlg("Não serão solicitadas autorizações para eventuais bloqueios até a gravação do registro. "
                       "A gravação ficará condicionada à autorização por um usuário MASTER sem possibilidade de "
                       "retornar valores anteriores.\r\n\r\nConfirma?",
                       ui::mtConfirmation, ui::mbYesNo, ui::mbNo) != ui::mrYes)
        return;
    Atrasar = true;
    if (usuario_) usuario_->Codigo = 0;
    SetModalResult(ui::mrCancel);
}

void TFormAcesso::btnSolicitarClick() {
    if (!ModoAutorizacao() || fixo_) return;
    std::string justificativa;
    if (!ui::InputQuery("Central de Autorização", "Justificativa", justificativa)) return;
    autorizacaoId_ = dm_->SolicitarAutorizacao(Info, justificativa);
    AguardarAutorizacao();
}

void TFormAcesso::AguardarAutorizacao() {
    // The answer is read every 100 ms by the timer, on the main thread,
    // while the dialog's loop keeps processing messages.
    aguardando_ = true;
    pnAguarde->SetVisible(true);
    pnAguarde->BringToFront();
    tmAguarde->SetEnabled(true);
}

void TFormAcesso::PararEspera() {
    aguardando_ = false;
    tmAguarde->SetEnabled(false);
    pnAguarde->SetVisible(false);
}

void TFormAcesso::VerificarResposta() {
    if (!aguardando_) {
        PararEspera();
        return;
    }
    TRespostaAutorizacao r;
    try {
        // The supervisors that cannot see this connection take the request
        // as waited for while it is renewed.
        const long long agora = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
        if (agora - renovadaEm_ >= SegundosRenovacaoEspera * 1000LL) {
            dm_->RenovarEspera(autorizacaoId_);
            renovadaEm_ = agora;
        }
        r = dm_->LerResposta(autorizacaoId_);
    } catch (...) {
        PararEspera();
        throw;
    }
    if (r.Existe && r.Situacao == SituacaoPendente) return;
    PararEspera();
    if (r.Situacao == SituacaoAutorizada) {
        dm_->CarregarUsuario(r.Autorizador);
        SetModalResult(ui::mrOk);
    } else if (r.Situacao == SituacaoNegada) {
        Erro(rtl::Format("A requisição foi NEGADA pelo usuário %s com a justificativa: \r\r%s",
                         {r.NomeAutorizador, r.Justificativa}));
    }
}

void TFormAcesso::CancelarRequisicaoPendente(int tipo) {
    if (autorizacaoId_ > 0 && aguardando_) {
        // A request answered meanwhile keeps its answer (the cancel only
        // changes a pending one).
        dm_->CancelarRequisicao(autorizacaoId_, tipo);
    }
    PararEspera();
    if (Visible()) SetActiveControl(edMatricula->Enabled() ? edMatricula : edSenha);
}

int ConfirmarAutorizador(TDMAcesso& dm) {
    TUsuario copia = dm.GetUsuario() ? *dm.GetUsuario() : Usuario;
    auto* f = new TFormAcesso(nullptr, dm.Banco());
    int codigo = 0;
    try {
        f->SetCaption(CaptionAutorizacao);
        f->SetModoAutorizador(true);
        f->SetUsuario(&copia);
        f->ShowModal();
        codigo = copia.Codigo;
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    return codigo;
}

bool DialogoAutorizacao(const TPedidoDialogoAutorizacao& Pedido, TUsuario& Autorizador, bool* Atrasou) {
    auto* f = ui::New<TFormAcesso>(Pedido.Dono, Pedido.Banco);
    bool ok = false;
    try {
        f->SetCaption(CaptionAutorizacao);
        f->Info = Pedido.Info;
        f->SetUsuario(&Autorizador);
        if (!Pedido.Captura.empty()) f->SetCapturaTela(Pedido.Captura);
        if (Pedido.PermitirAtrasar) f->SetPermitirAtrasar(true);
        ok = f->ShowModal() == ui::mrOk;
        if (Atrasou) *Atrasou = f->Atrasar;
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    return ok;
}

}  // namespace quarv
