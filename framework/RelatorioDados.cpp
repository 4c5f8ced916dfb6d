/*
 * Keeps the report templates in the table RELATORIO and runs them. A template is read by name,
 * loaded into the engine with its parameters, prepared into pages and then shown, printed, turned
 * into a PDF or e-mailed. TDMRelatorio holds what these steps share: the current row, the engine,
 * the prepared pages and the flag that tells Executar the pages are ready. SetBancoDados must come
 * first, because reading a template throws without an open connection. The recipient question and
 * the SMTP sending are free functions, so that senders outside the store can use them too.
 */
#include "framework/RelatorioDados.h"

#include <cctype>
#include <random>

#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/JanelasRelatorio.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/net/Smtp.h"
#include "platform/report/Report.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using namespace rtl;

void AdicionarParametro(TParametroArray& parametros, std::string nome, rtl::Variant valor) {
    parametros.push_back({std::move(nome), std::move(valor)});
}

// Joins the values with line feeds and leaves out empty ones: "A", "", "B" gives "A\nB". Without a
// usable value the result is an empty string.
std::string ListaParametro(const std::vector<std::string>& Valores) {
    std::string lista;
    for (const std::string& v : Valores) {
        if (v.empty()) continue;
        if (!lista.empty()) lista += '\n';
        lista += v;
    }
    return lista;
}

// Codes of zero or less count as no choice and are dropped, so 3, 0, 7 gives "3\n7".
std::string ListaParametro(const std::vector<int>& Codigos) {
    std::vector<std::string> v;
    for (int c : Codigos)
        if (c > 0) v.push_back(std::to_string(c));
    return ListaParametro(v);
}

void AdicionarFuncao(TFuncaoArray& funcoes, std::string nome, report::TUserFunction funcao) {
    funcoes.push_back({std::move(nome), std::move(funcao)});
}

// Only the pointer is stored; the data set must stay alive until the run has used it.
void AdicionarDataSet(TDBDataSetArray& dataSets, std::string nome, db::TDataSet* dataSet) {
    dataSets.push_back({std::move(nome), dataSet});
}

// ---- E-mail addresses -----------------------------------------------------------

bool EmailValido(std::string_view email) {
    // Requires exactly one @ with text before it. The local part is therefore not empty, which
    // front() and back() below rely on.
    const auto arroba = email.find('@');
    if (arroba == std::string_view::npos || arroba == 0 || email.find('@', arroba + 1) != std::string_view::npos)
        return false;
    const std::string_view local = email.substr(0, arroba), dominio = email.substr(arroba + 1);
    if (local.size() > 64 || dominio.empty() || dominio.size() > 253) return false;
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) return false;
    // The character is taken as unsigned because isalnum is undefined for negative values, which
    // bytes of accented letters can be.
    for (unsigned char c : local)
        if (!std::isalnum(c) && std::string_view("!#$%&'*+/=?^_`{|}~.-").find(static_cast<char>(c)) ==
                                    std::string_view::npos)
            return false;
    // Dotted labels of letters, digits and inner hyphens; at least two labels.
    size_t inicio = 0;
    int rotulos = 0;
    // Each round checks one label. "demo.com.br" gives demo, com and br, so rotulos ends at 3;
    // "demo" alone ends at 1 and is refused. A leading, doubled or final dot gives an empty label,
    // refused as well.
    while (true) {
        const size_t ponto = dominio.find('.', inicio);
        // Without another dot, npos as the length takes the rest of the domain as the last label.
        const std::string_view rotulo = dominio.substr(inicio, ponto == std::string_view::npos ? ponto : ponto - inicio);
        if (rotulo.empty() || rotulo.size() > 63 || rotulo.front() == '-' || rotulo.back() == '-') return false;
        for (unsigned char c : rotulo)
            if (!std::isalnum(c) && c != '-') return false;
        ++rotulos;
        if (ponto == std::string_view::npos) break;
        inicio = ponto + 1;
    }
    return rotulos >= 2;
}

// Both outputs are overwritten, whatever they held before.
void SepararDestinatarios(std::string_view texto, std::string& principal, std::vector<std::string>& copias) {
    net::TDestinatarios d = net::SepararDestinatarios(texto);
    principal = std::move(d.Principal);
    copias = std::move(d.Copias);
}

// ---- The store ------------------------------------------------------------------

namespace {
// Name and version live in function statics, so they exist whenever they are first asked for.
// Until SetVersaoAplicacao is called the version is empty.
std::string& NomeProgramaRel() {
    static std::string s = "QUARVERP";
    return s;
}
std::string& VersaoProgramaRel() {
    static std::string s;
    return s;
}

// Each parameter bound by name; the template sees values, never code.
std::string TextoCampo(db::TIBSQL& q, const char* campo) {
    // A null column reads as an empty string, so the callers need not tell the two apart.
    db::TField* f = q.FieldByName(campo);
    return f->IsNull() ? std::string() : f->AsString();
}
}  // namespace

void SetVersaoAplicacao(std::string nome, std::string versao) {
    NomeProgramaRel() = std::move(nome);
    VersaoProgramaRel() = std::move(versao);
}

const std::string& NomeAplicacaoRelatorios() { return NomeProgramaRel(); }
const std::string& VersaoAplicacaoRelatorios() { return VersaoProgramaRel(); }

// The user is taken at the moment of creation; a later change has to come through SetUsuario. The
// result is created here, so resultado_ can be used before anything is prepared.
TDMRelatorio::TDMRelatorio()
    : usuario_(Usuario.Codigo),
      motor_(std::make_unique<report::TReport>()),
      resultado_(std::make_shared<report::TPreparedReport>()) {}

TDMRelatorio::~TDMRelatorio() = default;

// The current row came from the previous database and is dropped with it.
void TDMRelatorio::SetBancoDados(db::TIBDatabase* bd) {
    bd_ = bd;
    atual_ = {};
}

std::string TDMRelatorio::GetSQLPrincipal() {
    return "select ID, NOME, TITULO, RELATORIO, PERSONALIZADO, RELATORIO_ORIGINAL from RELATORIO order by NOME";
}

// Reads the row of that name in a transaction of its own and tells whether it exists. When it does
// not, linha is left as the caller passed it. Throws without an open connection.
bool TDMRelatorio::ler(const std::string& nome, TLinhaRelatorio& linha) {
    if (!bd_ || !bd_->Connected()) throw Exception("Banco de dados não conectado");
    db::TIBSQL q;
    db::TTransactionGuard guarda(*CriarTransacaoBD(q, bd_));
    q.SQL().SetText(
        "select ID, NOME, TITULO, RELATORIO, PERSONALIZADO, RELATORIO_ORIGINAL from RELATORIO where NOME = :NOME");
    q.ParamByName("NOME")->SetAsString(nome);
    q.ExecQuery();
    const bool achou = !q.Eof();
    if (achou) {
        linha.ID = q.FieldByName("ID")->AsInteger();
        linha.NOME = TextoCampo(q, "NOME");
        linha.TITULO = TextoCampo(q, "TITULO");
        linha.RELATORIO = TextoCampo(q, "RELATORIO");
        linha.PERSONALIZADO = q.FieldByName("PERSONALIZADO")->IsNull() ? 0 : q.FieldByName("PERSONALIZADO")->AsInteger();
        linha.RELATORIO_ORIGINAL = TextoCampo(q, "RELATORIO_ORIGINAL");
    }
    q.Close();
    guarda.Commit();
    return achou;
}

bool TDMRelatorio::Existe(const std::string& nome) {
    TLinhaRelatorio l;
    return ler(nome, l);
}

// The returned reference is to atual_ and changes with the next template located, imported or
// reverted. A name that is not found throws and leaves atual_ as it was.
const TLinhaRelatorio& TDMRelatorio::LocalizarRelatorio(const std::string& nome) {
    TLinhaRelatorio l;
    if (!ler(nome, l)) throw Exception(Format("Relatório '%s' não encontrado.", {nome}));
    atual_ = std::move(l);
    return atual_;
}

void TDMRelatorio::CarregarRelatorio(const std::string& nome, bool manterNomeArquivo) {
    LocalizarRelatorio(nome);
    // Every load starts with a new engine, so variables, parameters, functions and data sets set
    // before it are gone and have to be set again afterwards.
    motor_ = std::make_unique<report::TReport>();
    motor_->SetDatabase(bd_);
    // A template built on a parent takes the parent's stored version.
    motor_->LoadFromString(atual_.RELATORIO, [this](const std::string& pai) {
        TLinhaRelatorio l;
        if (!ler(pai, l)) throw Exception(Format("Relatório '%s' não encontrado.", {pai}));
        return l.RELATORIO;
    });
    if (!manterNomeArquivo) nomeArquivo_ = atual_.TITULO;
    // The title the template prints: its own, else the stored one.
    tituloModelo_ = motor_->Title().empty() ? atual_.TITULO : motor_->Title();
    // This must follow the line above: once the stored title is set, the template's own title can
    // no longer be read from the engine.
    if (!atual_.TITULO.empty()) motor_->SetTitle(atual_.TITULO);
}

// The value lasts until the next CarregarRelatorio, which replaces the engine.
void TDMRelatorio::DefinirVariavel(const std::string& nome, const rtl::Variant& valor) {
    motor_->SetVariable(nome, valor);
}

// Loads the template before anything is set, since the load creates the engine that the variables,
// parameters and functions go to.
void TDMRelatorio::prepararParametros(const std::string& nome, const TParametroArray& parametros) {
    nomeArquivo_.clear();
    CarregarRelatorio(nome, false);
    motor_->SetVariable("CodEmpresa", rtl::Variant(codEmpresa_));
    motor_->SetVariable("NomeEmpresa", rtl::Variant(nomeEmpresa_));
    motor_->SetVariable("AppName", rtl::Variant(NomeAplicacaoRelatorios()));
    motor_->SetVariable("AppVersion", rtl::Variant(VersaoAplicacaoRelatorios()));
    // The title and the day of the run, for the base's page header and footer.
    motor_->SetVariable("TituloRelatorio", rtl::Variant(tituloModelo_));
    motor_->SetVariable("Date", rtl::Variant::FromDate(DiaLojaPadrao()));
    for (const auto& p : parametros) motor_->SetParameter(p.Nome, p.Valor);
    // The user functions: the amount in words first, then the store's
    // callback, then the functions of this run.
    motor_->AddUserFunction([this](const std::string& nomeFuncao, const std::vector<rtl::Variant>& args)
                                -> std::optional<rtl::Variant> {
        // A later source that answers replaces the earlier one, so a function of this run named
        // EXTENSO wins over the built-in one. When none answers, the empty result goes back to the
        // engine.
        std::optional<rtl::Variant> resultado;
        // Without an argument there is no amount to spell out, and the name is left to the other
        // sources.
        if (SameText(nomeFuncao, "EXTENSO") && !args.empty())
            resultado = rtl::Variant(ValorPorExtenso(args[0].AsCurrency().ToDouble()));
        if (onUserFunction_)
            if (auto r = onUserFunction_(nomeFuncao, args)) resultado = std::move(r);
        for (const auto& f : funcoesExecucao_)
            if (SameText(f.Nome, nomeFuncao) && f.Funcao)
                if (auto r = f.Funcao(nomeFuncao, args)) resultado = std::move(r);
        return resultado;
    });
}

// With limpar false the work starts from a copy of the pages already held, so preparing A with
// true and then B with false joins both in one result. The flag set at the end makes the next
// Executar use these pages.
bool TDMRelatorio::Preparar(const std::string& nome, const TParametroArray& parametros, bool limpar) {
    prepararParametros(nome, parametros);
    // A failed preparation leaves nothing half-prepared.
    report::TPreparedReport novo = limpar ? report::TPreparedReport{} : *resultado_;
    // The engine fills a local copy; if it throws, resultado_ still holds the former pages.
    motor_->PrepareInto(novo, limpar);
    *resultado_ = std::move(novo);
    if (resultado_->Title.empty()) resultado_->Title = atual_.TITULO;
    preparado_ = true;
    return preparado_;
}

void TDMRelatorio::mostrar(TZoomRelatorio zoom) {
    TPedidoVisualizacao pedido;
    pedido.Relatorio = resultado_;
    pedido.Titulo = resultado_->Title;
    pedido.Spooler = spooler_;
    // The title is copied so that the subject stays the one of these pages. The callback uses this
    // object, which must therefore still exist when the preview's e-mail button is pressed.
    pedido.EnviarEmail = [this, titulo = resultado_->Title](const report::TPreparedReport& r) {
        EnviarPorEmail(r, titulo);
    };
    // For other zoom values the request keeps its own default.
    if (zoom == TZoomRelatorio::LarguraPagina) pedido.Zoom = TPedidoVisualizacao::zmLarguraPagina;
    else if (zoom == TZoomRelatorio::PaginaInteira) pedido.Zoom = TPedidoVisualizacao::zmPaginaInteira;
    JanelasRelatorio().Visualizar(pedido);
}

// When Preparar has already run, its pages are shown or printed, and nome and parametros are not
// used. Otherwise the template is prepared here.
void TDMRelatorio::Executar(const std::string& nome, const TParametroArray& parametros, bool visualizar,
                            int copias, bool permitirEdicao, TZoomRelatorio zoom,
                            const std::string& emailPadrao) {
    // Editing in the preview is not offered by our preview: the flag is kept
    // for the callers.
    (void)permitirEdicao;
    // Kept for the preview's e-mail button, which reaches EnviarPorEmail without a list of
    // recipients.
    emailPadrao_ = emailPadrao;
    // Runs on every way out, exceptions included. Pages left marked as prepared would be shown
    // again by the next call instead of its own report, and this run's functions would answer in
    // it.
    struct Fim {
        TDMRelatorio* m;
        ~Fim() {
            m->preparado_ = false;
            m->funcoesExecucao_.clear();
        }
    } fim{this};
    if (!preparado_) Preparar(nome, parametros, true);
    if (visualizar) {
        mostrar(zoom);
    } else {
        report::TPrintJob job;
        // Zero or negative copies print one.
        job.Copies = copias < 1 ? 1 : copias;
        job.Title = resultado_->Title;
        if (spooler_) report::PrintReport(*resultado_, job, *spooler_);
        else report::PrintReport(*resultado_, job);
    }
}

void TDMRelatorio::ExecutarComFuncoes(const std::string& nome, const TParametroArray& parametros,
                                      const TFuncaoArray& funcoes, bool visualizar, int copias,
                                      bool permitirEdicao, const std::string& emailPadrao) {
    // Set before Executar, since the functions are called while the pages are being prepared;
    // Executar clears them at its end.
    funcoesExecucao_ = funcoes;
    Executar(nome, parametros, visualizar, copias, permitirEdicao, TZoomRelatorio::LarguraPagina, emailPadrao);
}

void TDMRelatorio::ExecutarComDataSets(const std::string& nome, const TParametroArray& parametros,
                                       const TDBDataSetArray& dataSets, bool visualizar, int copias,
                                       bool permitirEdicao, const std::string& emailPadrao,
                                       const TFuncaoArray& funcoes, TZoomRelatorio zoom) {
    // The data sets stay the caller's; they are bound for this run only.
    if (!funcoes.empty()) funcoesExecucao_ = funcoes;
    // Pages prepared earlier take precedence, and the data sets passed in are then not used.
    if (preparado_) {
        Executar(nome, parametros, visualizar, copias, permitirEdicao, zoom, emailPadrao);
        return;
    }
    // The data sets are bound after this call because it replaces the engine; bound earlier, they
    // would be lost with the old one.
    prepararParametros(nome, parametros);
    motor_->ClearDataSets();
    for (const auto& d : dataSets) motor_->SetDataSet(d.Nome, d.DataSet);
    report::TPreparedReport novo;
    motor_->PrepareInto(novo, true);
    if (novo.Title.empty()) novo.Title = atual_.TITULO;
    *resultado_ = std::move(novo);
    // The engine lets go of the caller's data sets, which may be closed or freed once this method
    // returns.
    motor_->ClearDataSets();
    // Without the flag, Executar would prepare the template a second time, now without the data
    // sets.
    preparado_ = true;
    Executar(nome, parametros, visualizar, copias, permitirEdicao, zoom, emailPadrao);
}

report::TPdfInfo InfoPdfRelatorio(const std::string& titulo) {
    report::TPdfInfo info;
    info.Title = titulo;
    info.Author = NomeAplicacaoRelatorios();
    info.Subject = Format("Exportado do %s", {NomeAplicacaoRelatorios()});
    info.Creator = NomeAplicacaoRelatorios() + ": " + VersaoAplicacaoRelatorios();
    return info;
}

// Renders the pages of the last preparation; it does not prepare anything itself.
std::string TDMRelatorio::GerarPdf() const { return report::RenderPdf(*resultado_, InfoPdfRelatorio(resultado_->Title)); }

// ---- Import, edit, revert -------------------------------------------------------

void TDMRelatorio::gravar(const TLinhaRelatorio& linha, bool novo) {
    db::TIBSQL q;
    db::TIBTransaction* tr = CriarTransacaoBD(q, bd_);
    db::TTransactionGuard guarda(*tr);
    int id = linha.ID;
    if (novo) {
        // The ID is drawn before the insert because the log entry below needs it as well.
        id = GenID("GEN_RELATORIO_ID", 1, bd_);
        q.SQL().SetText(
            "insert into RELATORIO (ID, NOME, TITULO, RELATORIO, PERSONALIZADO, RELATORIO_ORIGINAL) "
            "values (:ID, :NOME, :TITULO, :RELATORIO, :PERSONALIZADO, :RELATORIO_ORIGINAL)");
    } else {
        q.SQL().SetText(
            "update RELATORIO set NOME = :NOME, TITULO = :TITULO, RELATORIO = :RELATORIO, "
            "PERSONALIZADO = :PERSONALIZADO, RELATORIO_ORIGINAL = :RELATORIO_ORIGINAL where ID = :ID");
    }
    // Both statements use the same parameter names, so one set of assignments serves the insert
    // and the update.
    q.ParamByName("ID")->SetAsInteger(id);
    q.ParamByName("NOME")->SetAsString(linha.NOME);
    q.ParamByName("TITULO")->SetAsString(linha.TITULO);
    q.ParamByName("RELATORIO")->SetAsString(linha.RELATORIO);
    q.ParamByName("PERSONALIZADO")->SetAsInteger(linha.PERSONALIZADO);
    q.ParamByName("RELATORIO_ORIGINAL")->SetAsString(linha.RELATORIO_ORIGINAL);
    q.ExecQuery();
    // The log entry is written in the transaction of the row, so both are committed together. "I"
    // marks a new row and "A" a changed one; the justification is the one EditarRelatorio asked
    // for, if any.
    if (!GetTabelaLog().empty())
        GravarLogTabela(*tr, GetTabelaLog(), IntToStr(id), novo ? "I" : "A", usuario_, 0, justificativa_);
    guarda.Commit();
}

// Mode 0 stores a delivered template: the original is replaced, but the text in use only if the
// user has not customised it. Mode 1 stores the user's version and leaves the original for
// ReverterRelatorio. After a mode 1 import, a mode 0 import of a newer file changes only
// RELATORIO_ORIGINAL and the title, and reports keep printing the user's text.
bool TDMRelatorio::ImportarRelatorio(const std::string& nome, const std::string& titulo, int modo,
                                     const std::string& arquivo) {
    if (!FileExists(arquivo)) throw Exception(Format("Arquivo %s inexistente", {arquivo}));
    const std::string texto = ReadFileBytes(arquivo);
    // A template the engine cannot read never replaces a working one.
    {
        // Delivered templates come in before their parent (the base is
        // imported last), so only the template's own text is checked here.
        report::TReport teste;
        teste.LoadFromString(texto, [](const std::string&) { return std::string("<report/>"); });
    }
    TLinhaRelatorio linha;
    // An existing row is read whole, so the ID and the texts this mode does not touch are written
    // back unchanged.
    const bool novo = !ler(nome, linha);
    linha.NOME = nome;
    linha.TITULO = Copy(titulo, 1, 40);
    if (modo == 0) {
        linha.RELATORIO_ORIGINAL = texto;
        if (linha.PERSONALIZADO == 0) linha.RELATORIO = texto;
    } else if (modo == 1) {
        linha.PERSONALIZADO = 1;
        linha.RELATORIO = texto;
    }
    gravar(linha, novo);
    // Read again so that atual_ shows what was stored.
    ler(nome, atual_);
    return true;
}

// The title is cut to 40 characters as in ImportarRelatorio; compared uncut, a longer title would
// differ every time and the file would be imported again. The text in use is not compared, so a
// customised report still counts as up to date.
bool TDMRelatorio::TemOriginal(const std::string& nome, const std::string& titulo, const std::string& arquivo) {
    TLinhaRelatorio linha;
    return ler(nome, linha) && linha.TITULO == Copy(titulo, 1, 40) &&
           linha.RELATORIO_ORIGINAL == ReadFileBytes(arquivo);
}

// Asks for the reason of a change until it is long enough; cancelling throws and so stops the
// caller. Nothing is asked when no log table is set. Blanks at the ends do not count: with a
// minimum of 10, "  teste  " has 5 characters and is asked again.
void TDMRelatorio::GetJustificativaExclusao() {
    justificativa_.clear();
    if (GetTabelaLog().empty()) return;
    while (true) {
        std::string texto;
        if (!ui::InputQuery("Justificativa", "Informe o motivo da alteração", texto))
            throw Exception("Operação cancelada pelo usuário");
        texto = Trim(texto);
        if (qtdMinimaJustificativa_ == 0 || Length(texto) >= qtdMinimaJustificativa_) {
            justificativa_ = texto;
            return;
        }
        ui::MessageDlg(Format("Justificativa deve ter no mínimo %d caracteres", {qtdMinimaJustificativa_}),
                       ui::mtError, ui::mbOK);
    }
}

void TDMRelatorio::EditarRelatorio(const std::string& nome) {
    // Cleans up on every way out, also when a question is cancelled by an exception. A
    // justification left behind would end up in the log entry of a later, unrelated write. The
    // folder is still empty text until it is created, and then nothing is deleted.
    struct Limpar {
        TDMRelatorio* m;
        std::string pasta;
        ~Limpar() {
            m->justificativa_.clear();
            if (!pasta.empty()) DeleteTree(pasta);
        }
    } limpar{this, {}};
    const TLinhaRelatorio& linha = LocalizarRelatorio(nome);
    if (!SameText(linha.NOME, nome)) return;
    // Asked before the editor opens, so a cancel does not cost the user finished work.
    GetJustificativaExclusao();
    // The text goes to a private folder (owner only), removed afterwards.
    limpar.pasta = CreateTempDir({}, "quarv-rel");
    const std::string arquivo = IncludeTrailingPathDelimiter(limpar.pasta) + NomeArquivoValido(linha.NOME) + ".xml";
    WriteFileBytes(arquivo, linha.RELATORIO);
    TDateTime antes{};
    FileAge(arquivo, antes);
    const std::string editor = ProgramaConfigurado(ProgramaEditorTexto);
    if (editor.empty()) {
        ExecutarProgramaConfigurado(ProgramaEditorTexto);   // tells the user
        return;
    }
    // Waits for the editor to end, since the file is read back right afterwards.
    ExecutarEAguardar(editor + " \"" + arquivo + "\"");
    TDateTime depois{};
    // The file was removed or renamed in the editor: there is nothing to import.
    if (!FileAge(arquivo, depois)) return;
    const std::string novo = ReadFileBytes(arquivo);
    // Only an untouched file ends here. Saving it without a change gives it a new time, and the
    // question below still appears.
    if (novo == linha.RELATORIO && depois == antes) return;
    if (!Confirmar("Deseja carregar o relatório modificado para o sistema?")) return;
    // linha refers to atual_, which ImportarRelatorio rewrites; the copy keeps the title
    // independent of that.
    const std::string titulo = linha.TITULO;
    ImportarRelatorio(nome, titulo, 1, arquivo);
}

void TDMRelatorio::ReverterRelatorio(const std::string& nome) {
    // A copy, unlike in EditarRelatorio, because the row is changed below and atual_ should follow
    // only after it has been stored.
    TLinhaRelatorio linha = LocalizarRelatorio(nome);
    // A report that is not customised has nothing to revert, so the user is not asked.
    if (linha.PERSONALIZADO == 0) return;
    if (!Confirmar("Deseja reverter este relatório para arquivo original?\nEsta operação não poderá ser desfeita"))
        return;
    linha.PERSONALIZADO = 0;
    linha.RELATORIO = linha.RELATORIO_ORIGINAL;
    gravar(linha, false);
    ler(nome, atual_);
}

// ---- E-mail ---------------------------------------------------------------------

bool PerguntarDestinatarios(const std::string& proposto, std::string& principal, std::vector<std::string>& copias,
                            bool padraoNao) {
    // Returns false when the user cancels or does not confirm; an address that fails the check
    // throws instead. The outputs may already be filled when false is returned, so callers must go
    // by the result.
    std::string destinatarios = proposto;
    if (!ui::InputQuery("Enviar relatório por e-mail", "Informe o e-mail dos destinatários separados por ;",
                        destinatarios))
        return false;
    SepararDestinatarios(destinatarios, principal, copias);
    // This also catches an input without a usable address, where principal is empty.
    if (!EmailValido(principal)) throw Exception(Format("E-mail '%s' inválido", {principal}));
    for (const auto& c : copias)
        if (!EmailValido(c)) throw Exception(Format("E-mail '%s' inválido", {c}));
    std::string confirmacao = "Destinatários do e-mail:\n\n" + principal;
    for (const auto& c : copias) confirmacao += "\n" + c;
    confirmacao += "\n\nConfirma o envio?";
    return Confirmar(confirmacao, padraoNao);
}

TSMTP SMTPDaConta(const TContaEmail& conta) {
    TSMTP s;
    s.SetFrom(conta.Email);
    s.SetFromName(conta.Nome);
    s.SetPort(IntToStr(conta.PortaSMTP));
    s.SetTimeOut(conta.Timeout);
    s.SetSSL(conta.UsarSSL);
    s.SetTLS(conta.UsarTLS);
    s.SetPassword(conta.SenhaSMTP);
    s.SetHost(conta.ServidorSMTP);
    s.SetUsername(conta.NomeUsuarioSMTP);
    s.SetUseThread(conta.UsarThread);
    return s;
}

// Builds the message with the pages as a PDF attachment and sends it. The password is the argument
// senha, not the one in smtp, because the callers may have just asked the user for it.
bool EnviarRelatorioSMTP(const TSMTP& smtp, const std::string& senha, const std::string& principal,
                         const std::vector<std::string>& copias, const std::string& assunto,
                         const std::string& corpo, const report::TPreparedReport& relatorio,
                         const std::string& arquivo) {
    net::TConfiguracaoSmtp cfg;
    cfg.Host = smtp.Host;
    // A port that is not a number becomes 25, the standard SMTP port.
    cfg.Porta = StrToIntDef(smtp.Port, 25);
    cfg.Usuario = smtp.Username;
    cfg.Senha = senha;
    cfg.Seguranca = net::SegurancaSmtp(smtp.SSL, smtp.TLS);
    // Without a configured time limit the client gets 60000 ms, one minute.
    cfg.TimeoutMs = smtp.TimeOut > 0 ? smtp.TimeOut : 60000;
    net::TMensagemEmail m;
    m.De = smtp.From;
    m.NomeDe = smtp.FromName;
    m.Para = {principal};
    m.Copia = copias;
    m.Assunto = assunto;
    m.Corpo = corpo;
    m.ConfirmacaoLeitura = smtp.ReadingConfirmation;
    // The PDF is made outside the try block: an error while rendering reaches the caller, whereas
    // a failed sending is shown as a warning and returns false.
    m.Anexos.push_back({arquivo, report::RenderPdf(relatorio, InfoPdfRelatorio(assunto)), "application/pdf"});
    try {
        net::TSmtpClient(cfg).Enviar(m);
    } catch (const Exception& e) {
        ui::MessageDlg(e.Message(), ui::mtWarning, ui::mbOK);
        return false;
    }
    return true;
}

// Proposes the recipients given to the last Executar.
bool TDMRelatorio::EnviarPorEmail(const report::TPreparedReport& relatorio, const std::string& assunto) {
    return EnviarPorEmail(relatorio, assunto, emailPadrao_);
}

bool TDMRelatorio::EnviarPorEmail(const report::TPreparedReport& relatorio, const std::string& assunto,
                                  const std::string& destinatarios) {
    std::string principal;
    std::vector<std::string> copias;
    if (!PerguntarDestinatarios(destinatarios, principal, copias)) return false;
    std::string senha = smtp_.Password;
    // The password is asked for only when there is a user name to go with it; a server without a
    // login is used with an empty password. Cancelling the question ends the sending.
    if (senha.empty() && !smtp_.Username.empty() && !ui::PasswordQuery("Enviar e-mail", "Senha do SMTP", senha))
        return false;
    return EnviarRelatorioSMTP(smtp_, senha, principal, copias, assunto, mensagemEmail_, relatorio,
                               NomeArquivoValido(assunto.empty() ? "relatorio" : assunto) + ".pdf");
}

// ---- The process-wide instance ------------------------------------------------

namespace {
std::unique_ptr<TDMRelatorio>& Instancia() {
    static std::unique_ptr<TDMRelatorio> i;
    return i;
}
}  // namespace

// The first call creates the instance. It has no database yet, so SetBancoDados must follow before
// a template is read.
TDMRelatorio& DMRelatorio() {
    if (!Instancia()) Instancia() = std::make_unique<TDMRelatorio>();
    return *Instancia();
}

// References obtained from DMRelatorio are invalid after this. The next call to it creates a new
// instance without the former settings.
void LiberarDMRelatorio() { Instancia().reset(); }

// Does not create the instance just to tell it the user: one created later takes the current user
// in its constructor.
void InformarUsuarioRelatorios(int usuario) {
    if (Instancia()) Instancia()->SetUsuario(usuario);
}

}  // namespace quarv
