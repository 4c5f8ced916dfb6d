/*
 * Shows the program's version with figures from the connected database, and starts the update
 * check from them. A TDadosSobre carries everything: DadosSobreDoModulo fills it, the menu action
 * adds the callbacks, and the form keeps its own copy for the captions and the check. The
 * installer hand-over is registered separately and fetched when the menu item runs. The check can
 * also run without showing the window, through MostrarSobreEAtualizar.
 */
#include "common/UnitSobre.h"

#include "common/FBUtils.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "platform/db/Conexao.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/os/Version.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {

ui::TLabel* Rotulo(ui::TForm* f, const char* nome, int y) {
    auto* l = ui::Place<ui::TLabel>(f, f, nome, 16, y, 380, 15);
    return l;
}

}  // namespace

// The data is moved into FDados, so the body must read FDados and not the parameter.
TFormSobre::TFormSobre(ui::TComponent* AOwner, TDadosSobre dados) : ui::TForm(AOwner), FDados(std::move(dados)) {
    SetName("FormSobre");
    SetCaption("Sobre...");
    SetClientWidth(420);
    SetClientHeight(260);
    SetPosition(ui::poScreenCenter);
    SetBorderStyle(ui::bsDialog);
    lblProduto = Rotulo(this, "lblProduto", 12);
    lblVersao = Rotulo(this, "lblVersao", 32);
    lblCompilacao = Rotulo(this, "lblCompilacao", 50);
    lblCNPJ = Rotulo(this, "lblCNPJ", 80);
    lblNome = Rotulo(this, "lblNome", 98);
    lblTerminais = Rotulo(this, "lblTerminais", 116);
    lblUsuarios = Rotulo(this, "lblUsuarios", 134);
    lblBanco = Rotulo(this, "lblBanco", 152);
    lblTamanho = Rotulo(this, "lblTamanho", 170);
    btnAtualizacao = ui::Place<ui::TButton>(this, this, "btnAtualizacao", 16, 220, 150, 25, "Procurar &atualização");
    // VersaoProduto is read at the click, not here, so a value assigned after construction is the
    // one used.
    btnAtualizacao->OnClick = [this](ui::TObject*) { ProcurarAtualizacao(VersaoProduto, true); };
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 320, 220, 85, 25, "&OK");
    btnOK->SetDefault(true);
    // OK is both the default and the cancel button, so Enter and Esc close the window alike.
    btnOK->Cancel = true;
    btnOK->ModalResult = ui::mrOk;
    VersaoProduto = os::VersionValue("ProductVersion");
    // A version given by the opener wins over the running program's own FileVersion.
    VersaoArquivo = FDados.VersaoPrograma.empty() ? os::VersionValue("FileVersion") : FDados.VersaoPrograma;
    OnCreate = [this](ui::TObject*) { FormCreate(); };
}

void TFormSobre::FormCreate() {
    lblProduto->SetCaption(os::VersionValue("ProductName"));
    lblVersao->SetCaption("Versão " + VersaoProduto);
    lblCompilacao->SetCaption("Compilação " + VersaoArquivo);
    lblCNPJ->SetCaption("CPF/CNPJ: " + FormatarCPFCNPJ(FDados.CNPJCPF));
    lblNome->SetCaption("Nome: " + FDados.NomeEmpresa);
    lblTerminais->SetCaption("Terminais ativos: " + std::to_string(FDados.TerminaisAtivos));
    lblUsuarios->SetCaption("Usuários ativos: " + std::to_string(FDados.UsuariosAtivos));
    lblBanco->SetCaption("Banco de dados: " + FDados.BancoDados);
    lblTamanho->SetCaption("Tamanho: " + std::to_string(FDados.TamanhoMB) + " MB");
    // The counters are links when the opener says what they open.
    if (FDados.MostrarTerminaisAtivos)
        for (ui::TLabel* l : {lblTerminais, lblUsuarios}) {
            // Font() is copied, changed and set back as a whole; |= adds the underline and keeps
            // the other styles.
            ui::TFont f = l->Font();
            f.Color = ui::clBlue;
            f.Style |= ui::fsUnderline;
            l->SetFont(f);
            l->SetCursor(ui::crHandPoint);
            l->OnClick = [this](ui::TObject*) { FDados.MostrarTerminaisAtivos(); };
        }
}

// Sends VersaoArquivo, the build number the window shows, even when the opener left VersaoPrograma
// empty. The quarv:: prefix is needed because this method hides the free function of the same
// name.
bool TFormSobre::ProcurarAtualizacao(const std::string& versaoDesejada, bool interativo) {
    TDadosSobre d = FDados;
    d.VersaoPrograma = VersaoArquivo;
    return quarv::ProcurarAtualizacao(d, versaoDesejada, interativo);
}

TDadosSobre DadosSobreDoModulo() {
    TDadosSobre d;
    d.NomeUsuario = TruncarNaPalavra(Usuario.Nome, 100);
    db::TIBDatabase* bd = GetBancoDados();
    // Without a connection only the user's name is filled in.
    if (!bd || !bd->Connected()) return d;
    auto tr = NovaTransacao(bd);
    tr->Params().Add("read");
    db::TTransactionGuard leitura(*tr);
    db::TIBSQL q(bd, tr.get());
    q.SQL().SetText("select CNPJ, NOMEEMPRESA from PARAMETROS where EMPRESA = 1");
    q.ExecQuery();
    // Without a row for company 1 the CNPJ and the company name stay empty.
    if (!q.Eof()) {
        d.CNPJCPF = q.Fields(0)->AsString();
        d.NomeEmpresa = q.Fields(1)->AsString();
    }
    q.Close();
    // Counts each station and each user once, however often they logged in. An aggregate without
    // "group by" returns exactly one row, so Eof needs no test.
    q.SQL().SetText(
        "select count(distinct ID_MAQUINA), count(distinct USUARIO) from LOG_ACESSO "
        "where DATAHORA_ACESSO >= current_date - 30");
    q.ExecQuery();
    d.TerminaisAtivos = q.Fields(0)->AsInteger();
    d.UsuariosAtivos = q.Fields(1)->AsInteger();
    q.Close();
    leitura.Commit();
    const db::TDatabaseInfo
 info = bd->GetInfo();
    // Only the path part of the connection string is used, and of that only the file name, so
    // neither server nor folder is shown.
    d.BancoDados = rtl::ExtractFileName(rtl::ToNativePath(db::TConexao::Ler(bd->DatabaseName).Caminho));
    // Pages times bytes per page, in megabytes: 30720 pages of 4096 bytes are 125829120 bytes,
    // shown as 120 MB.
    d.TamanhoMB = info.Allocation * info.PageSize / 1048576;
    return d;
}

namespace {
// A static inside the function exists from its first use, whichever of registration or menu action
// comes first.
std::function<void(const std::string&, const std::string&)>& entregaAtualizacao() {
    static std::function<void(const std::string&, const std::string&)> f;
    return f;
}
}  // namespace

void RegistrarEntregaAtualizacao(std::function<void(const std::string& arquivo, const std::string& versao)> entrega) {
    entregaAtualizacao() = std::move(entrega);
}

void RegistrarJanelaSobre() {
    RegistrarAcaoMenu("Sobre1", [] {
        // The figures and the hand-over are fetched each time the item runs, so a hand-over
        // registered after this call still takes effect.
        TDadosSobre dados = DadosSobreDoModulo();
        dados.MostrarTerminaisAtivos = MostrarTerminaisAtivos;
        dados.ArmazenarAtualizacao = entregaAtualizacao();
        MostrarModalELiberar(new TFormSobre(nullptr, std::move(dados)));
    });
}

void MostrarTerminaisAtivos() {
    // The permission is checked here rather than in the link, so every caller meets it, and before
    // the screen is looked up.
    if (!Usuario.Master) throw rtl::Exception("Usuário sem permissão para esta operação");
    const TTela* tela = TelaDoItem("TFormTerminaisAtivos");
    // A screen that is not registered, or is registered without a factory, gives a message instead
    // of an exception.
    if (!tela || !tela->Criar) {
        ui::MessageDlg(MsgTelaIndisponivel, ui::mtInformation, ui::mbOK);
        return;
    }
    MostrarModalELiberar(tela->Criar(nullptr));
}

bool MostrarSobreEAtualizar(TDadosSobre dados, const std::string& versaoDesejada, bool interativo) {
    auto* f = ui::New<TFormSobre>(nullptr, std::move(dados));
    bool r = false;
    try {
        r = f->ProcurarAtualizacao(versaoDesejada, interativo);
    } catch (...) {
        // The form has no owner, so it is freed here before the exception goes on to the caller.
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    return r;
}

}  // namespace quarv
