#pragma once
// The main data module: the one connection of the program to its database,
// the database events the stations send each other, and the shared routines
// for transactions, generator values, the server time, change-log rows and
// small schema repairs.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/ConfiguracaoCaminhoBD.h"
#include "platform/db/Conexao.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBEvents.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Component.h"

namespace db {
class TDataSet;
class TField;
}  // namespace db

namespace quarv {

// ---- Services of later subsystems ---------------------------------------------
// Called by this module; registered by their owners at start-up. One left
// unregistered does nothing.

// An open sales data module, as the "sessao" reaction sees it.
class IModuloVendasBloqueio {
public:
    virtual ~IModuloVendasBloqueio() = default;
    // The main data set is in edit.
    virtual bool EmEdicao() const = 0;
    // The number of the order it edits.
    virtual int NumeroPedido() const = 0;
    // Writes "vendas.edicao_pedido.%d" again with the current access number.
    virtual void ReafirmarBloqueioPedido(int numeroPedido) = 0;
};
// The sales modules register while they are open.
void RegistrarModuloVendas(IModuloVendasBloqueio* modulo);
void RemoverModuloVendas(IModuloVendasBloqueio* modulo);

struct TServicosDados {
    // "fechar": the shutdown countdown window, shown modally.
    std::function<void()> MostrarFechamento;
    // "novamsg": shows one received message; false when none is left.
    std::function<bool()> ReceberMensagem;
    // "novaaut": recounts the pending requests (main window's indicator),
    // then every open authorisation centre reloads its list.
    std::function<void()> VerificarAutorizacoesPendentes;
    std::function<void()> RecarregarAutorizacoes;
    // "modagenda" and the main window: whether receivables are scheduled for
    // collection today (boleto subsystem).
    std::function<void()> VerificarAgendaCobranca;
    // The login session marked active (1) or closed (0).
    std::function<void(int status)> AtualizarStatusSessao;
    // After each connection: the report store, mail sender and paper flag.
    std::function<void(db::TIBDatabase& bd)> ConfigurarAposConexao;
    // Once created and connected: the modules bound to the connection
    // (tax table, stored files) and the report templates waiting in the folder.
    std::function<void(db::TIBDatabase& bd)> VincularModulos;
    std::function<void()> ImportarRelatoriosPasta;
    // The automatic backup (momento 0 before connecting, 1 after
    // disconnecting) and the copy of the kept backups.
    std::function<void(int momento, bool verificar)> BackupAutomatico;
    std::function<void(const std::string& destino)> CopiarBackups;
    // Loads a skin file and activates it; nothing without a skin engine.
    std::function<void(const std::string& arquivo)> CarregarSkin;
    std::function<void()> DesativarSkin;
};
TServicosDados& ServicosDados();

// ---- The data module ------------------------------------------------------------

struct TInfoBaseDados {
    std::string VersaoServidor;
    std::string ODS;          // "11.2", "12"
    int TamanhoPagina = 0;    // bytes
    int64_t TamanhoMB = 0;    // allocated pages x page size, whole megabytes
};

// The names of the stations' events.
inline constexpr const char* EventoFechar = "fechar";
inline constexpr const char* EventoNovaMensagem = "novamsg";
inline constexpr const char* EventoSessao = "sessao";
inline constexpr const char* EventoNovaAutorizacao = "novaaut";
inline constexpr const char* EventoModAgenda = "modagenda";

class TDMDados : public ui::TComponent {
public:
    // Creates the module, chooses the database and connects (a failure is
    // shown and leaves the module without a connection). argumentos: the
    // program's command line after its name (the switch "ci" adds
    // lc_ctype=WIN1252); empty takes the process's own.
    explicit TDMDados(ui::TComponent* AOwner = nullptr, std::vector<std::string> argumentos = {});
    ~TDMDados() override;

    db::TIBDatabase BDDados;
    db::TIBEvents EventosBD;

    bool Conectado() const;
    void Desconectar();
    std::string GetCaminhoBaseDados() const;
    std::string NomeBaseDados() const;
    // The description of the entry chosen in the database list at start
    // (empty when the path came from the settings).
    std::string GetNomeBaseSelecionada() const;
    std::string GetVersaoBanco();
    // The database's schema level against the program's, at once after
    // connecting: a database behind the program is brought up to it (its
    // steps told in the splash and the log) when the connection's account
    // may change it, else refused; one ahead of the program (a newer
    // release's) is left as it is, unwritten, for the main window to refuse
    // (BancoAdiante). A refusal or a failed update is shown and closes the
    // connection. True when the program may work on the database.
    bool ConferirNivelEsquema();
    bool BancoAdiante() const { return bancoAdiante_; }
    void GetInfoBaseDados(TInfoBaseDados& info);
    void RegistrarEventos();
    // The reaction to one event.
    void EventosBDEventAlert(const std::string& evento);
    void BackupAutomatico(int momento, bool verificar);
    void AplicarSkin();

private:
    void DataModuleCreate(const std::vector<std::string>& argumentos);
    void BDDadosAfterConnect();
    mutable std::mutex mutex_;
    std::string nomeLembrado_;
    std::string nomeBaseSelecionada_;
    bool bancoAdiante_ = false;
};

// The one instance (null before creation and after freeing).
extern TDMDados* DMDados;
void CriarDMDados();
void LiberarDMDados();
db::TIBDatabase* GetBancoDados();
// A program that connects without this module (the point of sale) names its
// main connection here; the function may open it again on demand. Empty
// removes it.
void RegistrarBancoPrincipal(std::function<db::TIBDatabase*()> banco);
// What RegistrarBancoPrincipal named (empty when nothing), to name it again.
std::function<db::TIBDatabase*()> BancoPrincipalRegistrado();
// Copies the kept backups to another drive (the backup subsystem's).
void CopiarBackups(const std::string& destino);

// Whether the command line carries the switch "ci" ("/ci" or "-ci", any case).
bool TemChaveCI(const std::vector<std::string>& argumentos);
// The parameters of the program's connections: the user and password, and
// the character set ISO8859_1 (WIN1252 with the "ci" switch).
db::TConexao ParametrosConexao(const std::string& usuario, const std::string& senha, bool win1252);
// The database name reduced to its file name without folders or extension:
// "servidor/3051:C:\Dados\EMPRESA.FDB" gives "EMPRESA".
std::string NomeBaseDadosDe(std::string_view caminho);
std::string NomeBaseDados();
// The connection's database name (path or connection string).
std::string GetCaminhoBaseDados();
// The name of the base chosen in the database list.
std::string GetNomeBaseSelecionada();

// On the first start of a station (no database-location settings yet): an
// embedded database in the user's data folder, created from the schema with
// the demonstration company when missing, becomes the station's setting.
// Returns the path set, empty when the station was already configured.
// (gravacaoForcada off only for throwaway databases.)
std::string PrepararPrimeiroUso(bool gravacaoForcada = true);
// The same for the location settings given, the database going to the data
// folder of the program named ("QUARVERP": <data>/QUARVERP/DADOS/QUARV.FDB).
std::string PrepararPrimeiroUso(TConfiguracaoCaminhoBDIni& config, std::string_view programa,
                                bool gravacaoForcada = true);

// The business-management program, by the name its settings and folders
// carry.
inline constexpr const char* ProgramaQUARVERP = "QUARVERP";
// Where the database QUARVERP uses on this account is, for the programs that
// work on it beside QUARVERP (the point of sale, the ore intake): QUARVERP's
// location settings (the user's values over its machine-wide file); when they
// name none yet, QUARVERP's first-use database (made here when missing, as
// QUARVERP would make it, and set in QUARVERP's settings), so that any of the
// programs may be the first started on an account.
TConfiguracaoCaminhoBDIni ConfiguracaoBDQUARVERP();

// ---- Shared routines ----------------------------------------------------------

// A transaction with exactly read_committed, rec_version, nowait, on bd (the
// main connection when null).
std::unique_ptr<db::TIBTransaction> NovaTransacao(db::TIBDatabase* bd = nullptr);
// The same, owned by (and freed with) the statement it serves, which is bound
// to the connection and to it.
db::TIBTransaction* CriarTransacao(db::TIBCustomDataSet& dono);
db::TIBTransaction* CriarTransacao(db::TIBSQL& dono);
db::TIBTransaction* CriarTransacaoBD(db::TIBCustomDataSet& dono, db::TIBDatabase* bd);
db::TIBTransaction* CriarTransacaoBD(db::TIBSQL& dono, db::TIBDatabase* bd);

// A save meets the rows other stations are saving at the same moment (the
// stock of what both sell): its transaction waits this many seconds for such
// a row instead of failing at once. A station's save holds its rows for a few
// milliseconds; a wait that runs out is told as a conflict.
constexpr int EsperaBloqueioSegundos = 1;
// The parameters of a save's transaction: read_committed, rec_version, wait,
// lock_timeout of EsperaBloqueioSegundos.
const std::vector<std::string>& ParametrosTransacaoGravacao();
// A transaction with those, on bd (the main connection when null).
std::unique_ptr<db::TIBTransaction> NovaTransacaoGravacao(db::TIBDatabase* bd = nullptr);

// Raises unless the name is a plain identifier (letters, digits, "_", "$";
// at most 63 characters): names put into SQL text are checked with it.
void ValidarIdentificador(std::string_view nome);
// "select gen_id(<gerador>, <incremento>) from RDB$DATABASE".
int32_t GenID(std::string_view gerador, int incremento = 1, db::TIBDatabase* bd = nullptr);
// "select LOCALTIMESTAMP from RDB$DATABASE".
rtl::TDateTime DataHoraServidor(db::TIBDatabase* bd = nullptr);

// The shop's clock on the database: money is booked on the shop's day (the
// company's state's clock, as its notes keep it) wherever the server runs.
// Each program connection tells every transaction it starts how far the
// shop's clock is from the server's (the transaction's RELOGIO_LOJA, in
// seconds: the shop's offset from UTC less the server's, the server's found
// from the station's clock in UTC to the half hour, so that a station some
// minutes off moves no day and a server's summer time is followed), and its
// session the same when it connects; the database's AGORA_LOJA() and
// DIA_LOJA() are the server's clock moved by it (the server's own for a
// connection told nothing). The programs register the shop's clock at start
// (RelogioLoja: now on the company's state's clock); without one,
// AcertarRelogioLoja does nothing.
void RegistrarRelogioLoja(std::function<rtl::TDateTime(db::TIBDatabase&)> RelogioLoja);
// The station's clock in UTC the transactions are told (the system's; a
// test moves it; null: the system's again).
void RegistrarRelogioEstacao(std::function<rtl::TDateTime()> AgoraUTC);
// Tells the connection's session and, from then on, each transaction it
// starts; a failure is logged (the server's day is then kept).
void AcertarRelogioLoja(db::TIBDatabase& bd);
// The same for a connection to a database of no company (a program's own),
// told the clock of the shop whose company database Empresa is.
void AcertarRelogioLoja(db::TIBDatabase& bd, db::TIBDatabase& Empresa);
// A shop's clock given (now on it): the session keeps that distance from the
// server's clock, its transactions told nothing.
void AcertarRelogioLoja(db::TIBDatabase& bd, rtl::TDateTime AgoraLoja);
// The shop's date and time as the connection's session counts them (the
// server's where the session was told nothing), and the shop's day.
rtl::TDateTime AgoraLoja(db::TIBDatabase* bd = nullptr);
rtl::TDateTime DiaLoja(db::TIBDatabase* bd = nullptr);
// An instant in UTC (a certificate's end) on the shop's clock, as the user
// reads it: the company's state's; the station's zone's where no shop's
// clock is registered or the database cannot be asked.
rtl::TDateTime NoRelogioLoja(rtl::TDateTime utc, db::TIBDatabase* bd = nullptr);
// The shop's day for a new document's default date: the station's date when
// the database cannot be asked (no connection yet).
rtl::TDateTime DiaLojaPadrao(db::TIBDatabase* bd = nullptr);
// The shop's date and time so (a record's moment, a printout's time).
rtl::TDateTime AgoraLojaPadrao(db::TIBDatabase* bd = nullptr);
// The station's clock against its server's: a station whose clock is more
// than LimiteAvisoRelogio seconds off is told so at login and after each
// save of money; one more than LimiteRecusaRelogio off books no money (the
// rows of money refuse it, naming both clocks) until its clock is set. What
// the connection's session was told (RELOGIO_ERRO: the seconds the station
// is ahead, the zones' difference taken out; Contado false for a connection
// told nothing), with both clocks now.
inline constexpr int LimiteAvisoRelogio = 5 * 60;
inline constexpr int LimiteRecusaRelogio = 30 * 60;
// Loja is the shop's clock as the connection counts it (0: told nothing),
// and FusoEstacao the station's own offset from UTC in minutes.
struct TRelogioEstacao {
    bool Contado = false;
    int Segundos = 0;
    rtl::TDateTime Estacao = 0, Servidor = 0, Loja = 0;
    int FusoEstacao = 0;
};
TRelogioEstacao RelogioDaEstacao(db::TIBDatabase* bd = nullptr);
// What the user is told, naming both clocks; "" within the warning's limit.
// Within it, a station whose clock is a whole number of hours from the
// shop's (its own zone not the shop's state's: a zone set wrong, a summer
// time still kept, or a station in another state) is told so, naming both
// clocks and its zone: what it books is dated by the shop's clock, which is
// wrong when the station's clock was set to the shop's hour in a wrong zone.
std::string AvisoRelogioEstacao(const TRelogioEstacao& Relogio);
// Tells it (a warning, and the log), as the programs do at login.
void AvisarRelogioEstacao(db::TIBDatabase* bd = nullptr);
// GERAL.VERSAO_BANCO trimmed, "" when the row is missing.
std::string VersaoBanco(db::TIBDatabase* bd = nullptr);
// One change-log row through SP_GERALOG on the transaction (not committed
// here); a supervisor of 0 or less is stored as null, and so is a mark of 0.
void GravarLogTabela(db::TIBTransaction& transacao, std::string_view tabela, std::string_view chave,
                     std::string_view tipo, int usuario, int supervisor, std::string_view justificativa,
                     int64_t marca = 0);
// A random mark, never 0, for the audit row of a save whose commit may go
// unanswered: the row's ID and key come from generators, which a server
// killed and started again may hand out again to another station's save, so
// the save is looked for on the server by its mark (LOG_TABELAS.MARCA).
int64_t MarcaDeGravacao();
// Posts the event to every listening station of the connection (the main one
// when null); a failure is logged only.
void GerarEvento(std::string_view evento, db::TIBDatabase* bd = nullptr);

// Whether the table has the column (false when not connected).
bool CampoExiste(std::string_view tabela, std::string_view campo);
// Adds the column, or changes its type when its domain differs. A failure is
// logged and raised again only with relancarErro.
void CriarCampo(std::string_view tabela, std::string_view campo, std::string_view tipo, bool relancarErro);
// Creates or alters the view when its source differs from the body.
void CriarView(std::string_view nome, const std::vector<std::string>& campos, const std::string& corpo,
               bool relancarErro);
// The CNPJ of company 1 of another database.
std::string LerCNPJBaseDados(const std::string& caminho, const std::string& usuario, const std::string& senha,
                             std::string* uf = nullptr);

// Sets the field's value with its change handler detached.
void AtribuirSemOnChange(db::TField& campo, const rtl::Variant& valor);
// The edit mask of a phone field.
void MascaraTelefone(const db::TDataSet& dataSet, std::string_view telefone, std::string& mascara);

}  // namespace quarv
