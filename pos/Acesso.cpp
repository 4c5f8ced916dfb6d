/*
 * Identifies a person against the FUNCIONARIOS table, either the operator logging in or the
 * supervisor approving one operation, and hands back a code and a name through the caller's
 * pointers. Typed credentials pass through the version check, Localizar, the password check and
 * the access log. A remote request instead waits behind a panel while a timer polls for its
 * answer. Both routes fill the same outputs and close with mrOk; the constructor clears those
 * outputs first. SolicitarSupervisor wraps the window in one blocking call that creates, shows and
 * frees it.
 */
#include "pos/Acesso.h"

#include "common/AcessoDados.h"
#include "common/Usuario.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Controles.h"
#include "pos/Dados.h"

namespace quarv::pdv {

namespace {
void RotuloAcesso(ui::TForm* f, const char* nome, int x, int y, const char* texto, ui::TWinControl* foco) {
    // The 13-pixel label sits 3 pixels below the top of its 21-pixel edit, so a field at y = 10
    // gets its label at 13.
    auto* l = CriarControle<ui::TLabel>(f, f, nome, x, y + 3, 70, 13, texto);
    l->FocusControl = foco;
}
// The counter's operators are its sellers; a supervisor is any user of the
// system too (a new database's only master, who sells nothing, among
// them): the rights the operation asks are checked after.
const char* const SQLFuncionario =
    "select F.MATRICULA, P.NOME_RAZAOSOCIAL, F.CODIGO, F.SENHA\n"
    "from FUNCIONARIOS F\n"
    "inner join PESSOAS P on (P.CODIGO = F.CODIGO)\n"
    "where P.SITUACAO = 0\n"
    "and (F.VENDEDOR = 'S' or (:SUPERVISOR = 1 and F.USUARIO = 'S'))\n"
    "and F.MATRICULA = :MATRICULA";
}  // namespace

// The hook lives in a function-local static, so it is built on first use and can be assigned
// before any window exists. It is returned by reference for that assignment.
std::function<void(ui::TCustomForm&)>& TFAcesso::AbrirConfiguracaoGeral() {
    static std::function<void(ui::TCustomForm&)> f;
    return f;
}

TFAcesso::TFAcesso(ui::TComponent* owner, int* codigo, std::string* nome, TModoUsuario modo)
    : ui::TForm(owner), modo_(modo), codigo_(codigo), nome_(nome) {
    SetName("FAcesso");
    SetCaption(modo == muAutorizacao ? "Supervisor" : "Acesso ao Sistema");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(336);
    SetClientHeight(150);
    KeyPreview = true;
    EnterAsTab = true;
    // Cleared before anything is shown, so a window that is simply cancelled reports nobody.
    // Either pointer may be null.
    if (codigo_) *codigo_ = 0;
    if (nome_) nome_->clear();
    acesso_ = new TDMAcesso(this, DMDados ? &DMDados->ConexaoQUARV : nullptr);

    edMatricula = CriarControle<ui::TEdit>(this, this, "edMatricula", 80, 10, 120, 21);
    edMatricula->SetMaxLength(15);
    edSenha = CriarControle<ui::TEdit>(this, this, "edSenha", 80, 38, 120, 21);
    edSenha->SetPasswordChar(U'*');
    edNomeUsuario = CriarControle<ui::TEdit>(this, this, "edNomeUsuario", 80, 66, 246, 21);
    edNomeUsuario->SetReadOnly(true);
    // Name and code are results of the lookup, so they are read-only and the Tab order skips them.
    edNomeUsuario->TabStop = false;
    edCodigo = CriarControle<ui::TEdit>(this, this, "edCodigo", 80, 94, 60, 21);
    edCodigo->SetReadOnly(true);
    edCodigo->TabStop = false;
    RotuloAcesso(this, "lbMatricula", 8, 10, "Matrícula:", edMatricula);
    RotuloAcesso(this, "lbSenha", 8, 38, "Senha:", edSenha);
    RotuloAcesso(this, "lbNome", 8, 66, "Nome:", edNomeUsuario);
    RotuloAcesso(this, "lbCodigo", 8, 94, "Código:", edCodigo);

    BTOK = CriarControle<ui::TButton>(this, this, "BTOK", 8, 120, 75, 25, "OK");
    BTOK->SetDefault(true);
    BTCancelar = CriarControle<ui::TButton>(this, this, "BTCancelar", 89, 120, 75, 25, "Cancelar");
    BTCancelar->Cancel = true;
    BTConfigurar = CriarControle<ui::TButton>(this, this, "BTConfigurar", 170, 120, 75, 25, "Configurar");
    btnSolicitar = CriarControle<ui::TButton>(this, this, "btnSolicitar", 251, 120, 75, 25, "Solicitar");
    BTConfigurar->SetVisible(modo == muAcesso);
    btnSolicitar->SetVisible(modo == muAutorizacao);

    pnAguarde = CriarControle<ui::TPanel>(this, this, "pnAguarde", 0, 0, 336, 150, "Aguardando autorização");
    // Filling the client area, the panel covers the fields and buttons while a request waits. Its
    // own Cancelar button is created inside it and so appears and disappears with it.
    pnAguarde->SetAlign(ui::alClient);
    pnAguarde->SetVisible(false);
    btnCancelarRequisicao = CriarControle<ui::TButton>(pnAguarde, this, "btnCancelarRequisicao", 130, 110, 75, 25, "Cancelar");
    tmAguarde = new ui::TTimer(this);
    tmAguarde->SetName("tmAguarde");
    tmAguarde->SetInterval(100);
    tmAguarde->SetEnabled(false);
    tmAguarde->SetOnTimer([this](ui::TObject*) { VerificarResposta(); });

    BTOK->OnClick = [this](ui::TObject*) { BTOKClick(); };
    BTCancelar->OnClick = [this](ui::TObject*) { SetModalResult(ui::mrCancel); };
    BTConfigurar->OnClick = [this](ui::TObject*) { BTConfigurarClick(); };
    btnSolicitar->OnClick = [this](ui::TObject*) { btnSolicitarClick(); };
    btnCancelarRequisicao->OnClick = [this](ui::TObject*) { btnCancelarRequisicaoClick(); };
    // Editing the matrícula drops the code and name found for the previous one, so the window does
    // not show one person beside another's matrícula.
    edMatricula->OnChange = [this](ui::TObject*) {
        edCodigo->Clear();
        edNomeUsuario->Clear();
    };
    edMatricula->OnExit = [this](ui::TObject*) { edMatriculaExit(); };
    OnShow = [this](ui::TObject*) { SetActiveControl(edMatricula); };
    // Closing by whatever route stops the timer, so no tick polls for a window that is no longer
    // shown.
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SetAguardandoAutorizacao(false); };
}

void TFAcesso::Erro(const std::string& texto) { ui::MessageDlg(texto, ui::mtError, ui::mbOK); }

void TFAcesso::SetImagemTela(std::string jpeg) { acesso_->SetCapturaTela(std::move(jpeg)); }

// Flag, timer and panel change together here; setting one of them elsewhere would let polling and
// display disagree.
void TFAcesso::SetAguardandoAutorizacao(bool aguardando) {
    aguardando_ = aguardando;
    tmAguarde->SetEnabled(aguardando);
    pnAguarde->SetVisible(aguardando);
    if (aguardando) pnAguarde->BringToFront();
}

// Looks the typed matrícula up and shows what it found. On false, f stays emptied. avisar controls
// only the not-found message: a failed connection is reported either way, and an empty matrícula
// returns silently.
bool TFAcesso::Localizar(TFuncionario& f, bool avisar) {
    f = {};
    const std::string matricula = rtl::Trim(edMatricula->Text());
    if (matricula.empty()) return false;
    if (!DMDados) return false;
    // Off-line: each attempt tries the shared database again.
    if (!DMDados->Reconectar()) {
        Erro("Erro ao conectar-se à base de dados remota.\r\rMensagem: " + DMDados->UltimoErro());
        return false;
    }
    db::TIBSQL q(&DMDados->ConexaoQUARV);
    db::TIBTransaction* tr = CriarTransacaoBD(q, &DMDados->ConexaoQUARV);
    q.SQL().SetText(SQLFuncionario);
    db::TTransactionGuard leitura(*tr);
    q.ParamByName("MATRICULA")->SetAsString(matricula);
    // 1 widens the search to users of the system who are not sellers; at login the 0 leaves
    // sellers only.
    q.ParamByName("SUPERVISOR")->SetAsInteger(modo_ == muAutorizacao ? 1 : 0);
    q.ExecQuery();
    const bool achou = !q.Eof();
    if (achou) {
        f.Matricula = q.Fields(0)->AsString();
        f.Nome = q.Fields(1)->AsString();
        f.Codigo = q.Fields(2)->AsInteger();
        f.Senha = q.Fields(3)->AsString();
    }
    q.Close();
    // Nothing was written, so the read is rolled back, and before the message box below, which
    // would otherwise hold the transaction open until answered.
    leitura.Rollback();
    // The code is padded to five digits: 601 shows as 00601. When nobody was found, both fields
    // are blanked, f.Nome being still empty.
    edCodigo->SetText(achou ? rtl::Format("%.5d", {static_cast<int64_t>(f.Codigo)}) : "");
    edNomeUsuario->SetText(f.Nome);
    if (!achou && avisar) Erro("Usuário não encontrado!");
    return achou;
}

void TFAcesso::edMatriculaExit() {
    TFuncionario f;
    Localizar(f, true);
}

// The order matters: version, lookup, password, outputs, log, and mrOk last. Each refusal returns
// early with the window open and the outputs untouched.
void TFAcesso::BTOKClick() {
    if (!DMDados) return;
    try {
        // A failure here returns before Localizar, so this click does not try to reconnect;
        // leaving the matrícula field does.
        DMDados->ValidarVersao();
    } catch (const rtl::Exception& e) {
        Erro(e.Message());
        return;
    }
    TFuncionario f;
    if (!Localizar(f, false)) {
        // (Off-line nothing can be recorded: the attempt never reached the database.)
        if (DMDados->ConexaoQUARV.Connected())
            acesso_->RegistrarTentativaRecusada(rtl::Trim(edMatricula->Text()), modo_ == muAcesso);
        Erro("Usuário não encontrado!");
        SetActiveControl(edMatricula);
        return;
    }
    // The one password routine: an older digest is upgraded once it matched.
    if (!acesso_->ConferirSenha(f.Matricula, edSenha->Text(), f.Senha)) {
        acesso_->RegistrarTentativaRecusada(f.Matricula, modo_ == muAcesso);
        Erro("Senha inválida!");
        SetActiveControl(edSenha);
        return;
    }
    if (codigo_) *codigo_ = f.Codigo;
    if (nome_) *nome_ = f.Nome;
    // A failed access-log row is logged only: the login goes on.
    if (acesso_->RegistrarAcesso(f.Codigo, modo_ == muAcesso) == 0)
        DMDados->GravarLog(rtl::Format("[%s] %s: %s", {"E", "Registrar acesso", "LOG_ACESSO"}));
    edSenha->Clear();
    SetModalResult(ui::mrOk);
}

// Sends the window's hint as the reason, with the justification typed. Dismissing the input box
// sends nothing, and a failed request is logged and rethrown before the waiting state starts.
void TFAcesso::btnSolicitarClick() {
    if (modo_ != muAutorizacao) return;
    std::string justificativa;
    if (!ui::InputQuery("Central de autorização", "Justificativa", justificativa)) return;
    try {
        // The id is kept because both the polling and the cancelling address the request by it.
        autorizacaoId_ = acesso_->SolicitarAutorizacao(Hint(), justificativa);
    } catch (const rtl::Exception& e) {
        if (DMDados) DMDados->GravarLog(rtl::Format("[%s] %s: %s", {"E", "Central de autorização", e.Message()}));
        throw;
    }
    SetAguardandoAutorizacao(true);
}

// Runs on each timer tick. It returns while the request is pending, and otherwise ends the wait
// before acting on the answer.
void TFAcesso::VerificarResposta() {
    if (!aguardando_) return;
    TRespostaAutorizacao r;
    try {
        r = acesso_->LerResposta(autorizacaoId_);
    } catch (...) {
        // Stopped before rethrowing, or the same error would come back every 100 ms.
        SetAguardandoAutorizacao(false);
        throw;
    }
    // Existe is tested as well, so a request whose row is gone ends the wait instead of being
    // polled for ever.
    if (r.Existe && r.Situacao == SituacaoPendente) return;
    SetAguardandoAutorizacao(false);
    if (Visible() && edMatricula->Enabled()) SetActiveControl(edMatricula);
    if (r.Situacao == SituacaoAutorizada) {
        // The authoriser fills the same outputs as a typed supervisor, so the caller cannot tell
        // the two routes apart.
        if (codigo_) *codigo_ = r.Autorizador;
        if (nome_) *nome_ = r.NomeAutorizador;
        SetModalResult(ui::mrOk);
    } else if (r.Situacao == SituacaoNegada) {
        // A denial sets no modal result: the window stays open for a typed supervisor or a new
        // request.
        Erro(rtl::Format("A requisição foi NEGADA pelo usuário %s com a justificativa: \r\r%s",
                         {r.NomeAutorizador, r.Justificativa}));
    }
}

void TFAcesso::btnCancelarRequisicaoClick() {
    if (autorizacaoId_ > 0 && aguardando_) {
        try {
            // If this throws, the waiting state is kept and polling goes on, since the request may
            // still be answered.
            acesso_->CancelarRequisicao(autorizacaoId_, SituacaoCancelada);
        } catch (const rtl::Exception& e) {
            if (DMDados)
                DMDados->GravarLog(rtl::Format("[%s] %s: %s", {"E", "Central de autorização", e.Message()}));
            throw;
        }
    }
    SetAguardandoAutorizacao(false);
    if (Visible()) SetActiveControl(edMatricula);
}

void TFAcesso::BTConfigurarClick() {
    if (modo_ != muAcesso) return;
    // With no hook installed the button does nothing.
    if (AbrirConfiguracaoGeral()) AbrirConfiguracaoGeral()(*this);
}

int SolicitarSupervisor(const std::string& motivo, ui::TCustomForm* tela) {
    int codigo = 0;
    std::string nome;
    auto* f = new TFAcesso(nullptr, &codigo, &nome, muAutorizacao);
    f->SetHint(motivo);
    // Captured before ShowModal, so the picture is of the asking window without this one over it.
    if (tela) f->SetImagemTela(CapturarTela(*tela));
    try {
        // Any result but mrOk forces 0, whatever the window had already written to codigo.
        if (f->ShowModal() != ui::mrOk) codigo = 0;
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    return codigo;
}

int VerificarPermissaoSupervisor(bool TUsuario::*direito, const std::string& motivo, ui::TCustomForm* tela) {
    // The callback receives only the reason, so tela is captured by the lambda to reach the
    // supervisor window.
    return VerificarPermissao(direito, motivo, [tela](const std::string& m) { return SolicitarSupervisor(m, tela); });
}

}  // namespace quarv::pdv
