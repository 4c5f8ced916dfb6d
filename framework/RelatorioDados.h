#pragma once
// The report store: the templates of the program in the table RELATORIO, each
// in the version in use and the version delivered with the program, and the
// module that runs them by name with the caller's parameters, functions and
// data sets, shows them in the preview, prints them or sends them by e-mail.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/Expression.h"
#include "platform/report/Pages.h"
#include "platform/report/Render.h"
#include "platform/rtl/Variant.h"

namespace db {
class TDataSet;
class TIBDatabase;
}  // namespace db
namespace report {
class TReport;
}  // namespace report

namespace quarv {

// A report parameter: a value handed to the template, never code.
struct TParametro {
    std::string Nome;
    rtl::Variant Valor;
};
using TParametroArray = std::vector<TParametro>;

// A function the caller answers for the templates of one run.
struct TFuncao {
    std::string Nome;   // compared without regard to case
    report::TUserFunction Funcao;
};
using TFuncaoArray = std::vector<TFuncao>;

// A data set the caller hands to the template under a name.
struct TDataSetRelatorio {
    std::string Nome;
    db::TDataSet* DataSet = nullptr;
};
using TDBDataSetArray = std::vector<TDataSetRelatorio>;

void AdicionarParametro(TParametroArray& parametros, std::string nome, rtl::Variant valor);
// A list of codes as one bound value: one code a line (templates match their
// rows through SP_LISTA_TEXTOS; an empty list means no restriction). Empty
// texts and codes of 0 or less are left out.
std::string ListaParametro(const std::vector<std::string>& Valores);
std::string ListaParametro(const std::vector<int>& Codigos);
void AdicionarFuncao(TFuncaoArray& funcoes, std::string nome, report::TUserFunction funcao);
void AdicionarDataSet(TDBDataSetArray& dataSets, std::string nome, db::TDataSet* dataSet);

// The SMTP account the reports are mailed through.
struct TSMTP {
    std::string From, FromName, Port = "25";
    int TimeOut = 5000;
    bool SSL = false, ReadingConfirmation = false;
    std::string Password;
    bool TLS = false;
    std::string Host, Username;
    bool UseThread = false;
    void SetFrom(std::string v) { From = std::move(v); }
    void SetFromName(std::string v) { FromName = std::move(v); }
    void SetPort(std::string v) { Port = std::move(v); }
    void SetTimeOut(int v) { TimeOut = v; }
    void SetSSL(bool v) { SSL = v; }
    void SetReadingConfirmation(bool v) { ReadingConfirmation = v; }
    void SetPassword(std::string v) { Password = std::move(v); }
    void SetTLS(bool v) { TLS = v; }
    void SetHost(std::string v) { Host = std::move(v); }
    void SetUsername(std::string v) { Username = std::move(v); }
    void SetUseThread(bool v) { UseThread = v; }
};

class TContaEmail;
// The SMTP settings of an e-mail account.
TSMTP SMTPDaConta(const TContaEmail& conta);
// Sends the pages as one PDF attachment (named `arquivo`) with the subject
// and body through the account; the password given (the account's may be
// empty). A refused or failed send is shown as a warning; true when sent.
bool EnviarRelatorioSMTP(const TSMTP& smtp, const std::string& senha, const std::string& principal,
                         const std::vector<std::string>& copias, const std::string& assunto,
                         const std::string& corpo, const report::TPreparedReport& relatorio,
                         const std::string& arquivo);

// One row of RELATORIO.
struct TLinhaRelatorio {
    int ID = 0;
    std::string NOME, TITULO, RELATORIO;
    int PERSONALIZADO = 0;
    std::string RELATORIO_ORIGINAL;
};

enum class TZoomRelatorio { Normal, LarguraPagina, PaginaInteira };

// Standard address syntax (local part, "@", dotted domain of letters, digits
// and hyphens).
bool EmailValido(std::string_view email);
// The recipients typed as "a@x; b@y; c@z": the first is the main recipient,
// the others copies; the part after the last ";" only when it has an "@".
void SepararDestinatarios(std::string_view texto, std::string& principal, std::vector<std::string>& copias);
// Asks for the recipients (proposing `proposto`), separates and validates
// them ("E-mail '%s' inválido") and asks for confirmation; false when the
// user gives up. padraoNao: the confirmation's default answer is No.
bool PerguntarDestinatarios(const std::string& proposto, std::string& principal, std::vector<std::string>& copias,
                            bool padraoNao = false);

class TDMRelatorio {
public:
    TDMRelatorio();
    ~TDMRelatorio();
    TDMRelatorio(const TDMRelatorio&) = delete;
    TDMRelatorio& operator=(const TDMRelatorio&) = delete;

    void SetBancoDados(db::TIBDatabase* bd);
    db::TIBDatabase* BancoDados() const { return bd_; }
    // The user of the change-log rows: the user logged in when the module is
    // made, then the one each login sets (none before a login: no log).
    void SetUsuario(int usuario) { usuario_ = usuario; }
    int GetUsuario() const { return usuario_; }
    TDMRelatorio& SetCodEmpresa(int v) { codEmpresa_ = v; return *this; }
    TDMRelatorio& SetNomeEmpresa(std::string v) { nomeEmpresa_ = std::move(v); return *this; }
    TDMRelatorio& SetOnUserFunction(report::TUserFunction f) { onUserFunction_ = std::move(f); return *this; }
    TDMRelatorio& SetQtdMinimaJustificativa(int v) { qtdMinimaJustificativa_ = v; return *this; }
    TSMTP& SMTP() { return smtp_; }
    // The message text of the e-mails.
    void SetMensagemEmail(std::string texto) { mensagemEmail_ = std::move(texto); }
    // Where prints go (null: the system's spooler).
    void SetSpooler(report::TSpooler* s) { spooler_ = s; }
    // "RELATORIO" when a user is set, otherwise empty.
    std::string GetTabelaLog() const { return usuario_ > 0 ? "RELATORIO" : ""; }
    static std::string GetSQLPrincipal();

    // Positions on the report; "Relatório '%s' não encontrado." when missing.
    const TLinhaRelatorio& LocalizarRelatorio(const std::string& nome);
    const TLinhaRelatorio& Atual() const { return atual_; }
    bool Existe(const std::string& nome);
    // Loads the engine with the template in use (file name := title unless kept).
    void CarregarRelatorio(const std::string& nome, bool manterNomeArquivo = false);
    void DefinirVariavel(const std::string& nome, const rtl::Variant& valor);

    void Executar(const std::string& nome, const TParametroArray& parametros, bool visualizar = true,
                  int copias = 1, bool permitirEdicao = false,
                  TZoomRelatorio zoom = TZoomRelatorio::Normal, const std::string& emailPadrao = {});
    void ExecutarComFuncoes(const std::string& nome, const TParametroArray& parametros,
                            const TFuncaoArray& funcoes, bool visualizar = true, int copias = 1,
                            bool permitirEdicao = false, const std::string& emailPadrao = {});
    void ExecutarComDataSets(const std::string& nome, const TParametroArray& parametros,
                             const TDBDataSetArray& dataSets, bool visualizar = true, int copias = 1,
                             bool permitirEdicao = false, const std::string& emailPadrao = {},
                             const TFuncaoArray& funcoes = {}, TZoomRelatorio zoom = TZoomRelatorio::LarguraPagina);
    // Prepares without showing; limpar off appends to what was prepared.
    bool Preparar(const std::string& nome, const TParametroArray& parametros, bool limpar = true);
    bool Preparado() const { return preparado_; }
    // The pages of the last run (shown, printed or sent).
    const report::TPreparedReport& Resultado() const { return *resultado_; }
    // The last run as a PDF document.
    std::string GerarPdf() const;

    // Modo 0: the delivered version; 1: a customised one. "Arquivo %s inexistente".
    bool ImportarRelatorio(const std::string& nome, const std::string& titulo, int modo,
                           const std::string& arquivo);
    // Whether the store holds the file's text as the delivered version of
    // the report, under that title.
    bool TemOriginal(const std::string& nome, const std::string& titulo, const std::string& arquivo);
    // The template text opened in the configured editor and imported back.
    void EditarRelatorio(const std::string& nome);
    // Back to the delivered version, after confirmation.
    void ReverterRelatorio(const std::string& nome);
    // Asks the justification of a change ("Operação cancelada pelo usuário").
    void GetJustificativaExclusao();
    const std::string& Justificativa() const { return justificativa_; }

    // Asks the recipients (proposing the last run's) and mails the pages as a
    // PDF; true when sent.
    bool EnviarPorEmail(const report::TPreparedReport& relatorio, const std::string& assunto);
    // The same proposing these recipients (pages made elsewhere, such as the
    // text pages, which are no run of this module).
    bool EnviarPorEmail(const report::TPreparedReport& relatorio, const std::string& assunto,
                        const std::string& destinatarios);

private:
    void prepararParametros(const std::string& nome, const TParametroArray& parametros);
    void mostrar(TZoomRelatorio zoom);
    void gravar(const TLinhaRelatorio& linha, bool novo);
    bool ler(const std::string& nome, TLinhaRelatorio& linha);

    db::TIBDatabase* bd_ = nullptr;
    int usuario_ = 0;
    std::string nomeEmpresa_;
    bool preparado_ = false;
    report::TUserFunction onUserFunction_;
    std::vector<TFuncao> funcoesExecucao_;
    int codEmpresa_ = 1;
    int qtdMinimaJustificativa_ = 0;
    TSMTP smtp_;
    std::string emailPadrao_;
    std::string mensagemEmail_;
    std::string justificativa_;
    std::string nomeArquivo_;
    std::string tituloModelo_;
    report::TSpooler* spooler_ = nullptr;
    std::unique_ptr<report::TReport> motor_;
    std::shared_ptr<report::TPreparedReport> resultado_;
    TLinhaRelatorio atual_;
};

// The process-wide store (created on first use) and the program's name and
// version the templates see as AppName and AppVersion.
TDMRelatorio& DMRelatorio();
void LiberarDMRelatorio();
// A login's new user for the process-wide store, when it exists.
void InformarUsuarioRelatorios(int usuario);
void SetVersaoAplicacao(std::string nome, std::string versao);
const std::string& NomeAplicacaoRelatorios();
const std::string& VersaoAplicacaoRelatorios();
// The document properties of an exported report (author, subject, creator).
report::TPdfInfo InfoPdfRelatorio(const std::string& titulo);

// Binds the store to the main data module: after each connection the company
// and the e-mail account of "relatorios.conta_email", and the import of the
// templates waiting in the report folder.
void InstalarRelatorios();
void ConfigurarRelatoriosAposConexao(db::TIBDatabase& bd);

}  // namespace quarv
