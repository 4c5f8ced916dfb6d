#pragma once
// Logins, the access log and supervisor authorisation: password checks,
// loading the user record with the rights of the user's groups, the
// LOG_ACESSO rows and the requests of AUTORIZACAO.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Usuario.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBQuery.h"
#include "platform/ui/Component.h"

namespace ui {
class TCustomForm;
}

namespace quarv {

// The caption of the authorisation mode of the login dialog.
inline constexpr const char* CaptionAutorizacao = "Autorização";

// One operation authorised by a supervisor: the login dialog titled
// "Autorização" (its own source holds it) with the operation's text, the
// screen capture sent with a request to another station and whether the
// operator may leave it for later. True when confirmed (the supervisor typed
// into `Autorizador`); `Atrasou`, when given, tells whether it was left for
// later.
struct TPedidoDialogoAutorizacao {
    std::string Info;
    std::string Captura;
    bool PermitirAtrasar = false;
    db::TIBDatabase* Banco = nullptr;
    ui::TComponent* Dono = nullptr;
};
bool DialogoAutorizacao(const TPedidoDialogoAutorizacao& Pedido, TUsuario& Autorizador, bool* Atrasou = nullptr);

// ---- Services registered by other layers ---------------------------------------

// The maker's API client: a login posted to its "/login". Registered by its
// owner; while none is registered the API is not available.
class IAutenticacaoAPI {
public:
    virtual ~IAutenticacaoAPI() = default;
    virtual bool Autenticar(const std::string& matricula, const std::string& senha) = 0;
};
void RegistrarAutenticacaoAPI(IAutenticacaoAPI* api);

// The register search window over the users who may log in (the main select
// of TDMAcesso, on bd), owned by dono: the login of the first row chosen,
// empty when cancelled or nothing was chosen. Registered by the register
// framework; without one the login's search offers the first user.
using TPesquisaUsuarios = std::function<std::string(ui::TCustomForm& dono, db::TIBDatabase* bd)>;
void RegistrarPesquisaUsuarios(TPesquisaUsuarios pesquisa);

// The JPEG of a window as the screen shows it; registered by the window
// backend. Without a screen (or a backend) there is no capture.
using TCapturaTela = std::function<std::string(ui::TCustomForm& form)>;
void RegistrarCapturaTela(TCapturaTela captura);
// A capture made by a routine that saves a window's picture to a file (the
// window backend's screenshot), through a temporary file.
void RegistrarCapturaTelaPorArquivo(std::function<bool(ui::TCustomForm&, const std::string&)> salvar);
// The JPEG of the form, empty when no capture can be made.
std::string CapturarTela(ui::TCustomForm& form);

// ---- Statuses ---------------------------------------------------------------------

inline constexpr int StatusAcessoAberto = 1;
inline constexpr int StatusAcessoFechado = 0;
inline constexpr int StatusAcessoInativo = 5;     // idle logoff
inline constexpr int StatusAcessoAutorizador = -1;
// Refused attempts: a login, an authorisation (the login typed is kept in
// MATRICULA_INFORMADA, no user and no machine number).
inline constexpr int StatusLoginRecusado = -2;
inline constexpr int StatusAutorizacaoRecusada = -3;

inline constexpr int SituacaoPendente = 0;
// The seconds a waiting requester's program renews its request in, and
// those after which a request not renewed is taken as no longer waited for.
inline constexpr int SegundosRenovacaoEspera = 2;
inline constexpr int SegundosEsperaRequisicao = 10;
// The condition (over AUTORIZACAO au) that the request's session lives: the
// connection that made it is still attached to the server; where this
// connection cannot see it (another database user, neither SYSDBA, the
// database's owner nor RDB$ADMIN: the server shows such a user only its own
// connections), the requester renewed it within SegundosEsperaRequisicao.
inline constexpr const char* SessaoDaRequisicaoViva =
    "(exists (select 1 from MON$ATTACHMENTS ma where ma.MON$ATTACHMENT_ID = au.CONEXAO)\n"
    " or (au.USUARIO_BANCO <> CURRENT_USER and CURRENT_USER <> 'SYSDBA'\n"
    "     and coalesce(CURRENT_ROLE, '') <> 'RDB$ADMIN'\n"
    "     and CURRENT_USER <> (select trim(MON$OWNER) from MON$DATABASE)\n"
    "     and au.ESPERA_EM >= dateadd(-10 second to LOCALTIMESTAMP)))";
static_assert(SegundosEsperaRequisicao == 10, "the seconds of SessaoDaRequisicaoViva");
inline constexpr int SituacaoAutorizada = 1;
inline constexpr int SituacaoNegada = 2;
inline constexpr int SituacaoCancelada = 3;

// The answer to a request, as the requester polls it.
struct TRespostaAutorizacao {
    bool Existe = false;
    int Situacao = SituacaoPendente;
    int Autorizador = 0;
    std::string NomeAutorizador;
    std::string Justificativa;
};

// The key that records that the database has had employees.
inline constexpr const char* ChaveUsuariosCadastrados = "acesso.usuarios_cadastrados";
// The work factor of new password hashes of the database (default: the
// program's, IteracoesSenha).
inline constexpr const char* ChaveIteracoesSenha = "acesso.iteracoes_senha";

class TDMAcesso : public ui::TComponent {
public:
    // bd null: the main connection.
    explicit TDMAcesso(ui::TComponent* owner = nullptr, db::TIBDatabase* bd = nullptr);

    db::TIBDatabase* Banco() const;
    // The module and its request list move to the connection.
    void SetBanco(db::TIBDatabase* bd);

    // The request list of the authorisation centre, on a transaction of its
    // own (read committed, record version, no wait).
    db::TIBTransaction TRAutorizacao;
    db::TIBQuery QyAutorizacao;
    // The module is an authorisation centre's list (off when created).
    void SetModoCentral(bool central) { central_ = central; }
    bool ModoCentral() const { return central_; }

    // The active users' select (one line each).
    static std::string GetSQLPrincipal();
    // Code and name of the active user with this login (Codigo 0 when none).
    struct TUsuarioAtivo {
        int Codigo = 0;
        std::string Matricula, Nome, Apelido;
    };
    TUsuarioAtivo LocalizarUsuario(const std::string& matricula);
    // Every active user, by login.
    std::vector<TUsuarioAtivo> ListarUsuarios();
    // The login chosen in the register search window over the users (the
    // registered TPesquisaUsuarios), empty when none was chosen.
    std::string PesquisarUsuario(ui::TCustomForm& dono);

    // Whether the typed password is the active user's. A stored value of the
    // older form is rewritten in the new one once it matched.
    bool SenhaValida(const std::string& matricula, const std::string& senha);
    // The same check against a stored value the caller read (its own
    // look-up of the employee), with the same rewrite of an older form.
    bool ConferirSenha(const std::string& matricula, const std::string& senha, const std::string& armazenada);
    // Stores the new password (salted hash); false when no employee has the
    // login. A database error is rolled back and raised.
    bool AlterarSenha(const std::string& matricula, const std::string& novaSenha);
    uint8_t UsuarioMaster(const std::string& matricula);

    // The record the module fills.
    void SetUsuario(TUsuario* usuario) { usuario_ = usuario; }
    TUsuario* GetUsuario() const { return usuario_; }
    // Fills the record: code, name, login, master flag and the strongest
    // right of the user's groups. "Código não encontrado" when the code is
    // no active user's.
    void CarregarUsuario(int codigo);
    std::string MatriculaUsuario() const;
    void ZerarCodigoUsuario();
    void LimparPermissoesUsuario();

    // One LOG_ACESSO row (status 1 for a login, which also sets
    // NumeroAcesso; -1 for an authoriser). Errors are logged, not raised;
    // returns the row's id (0 when it failed).
    int RegistrarAcesso(int codigo, bool login);
    // A refused attempt (an unknown login or a wrong password) of a login
    // or an authorisation: the station and the login typed (its first 15
    // characters), never the password. Errors are logged, not raised.
    void RegistrarTentativaRecusada(const std::string& matricula, bool login);

    // The JPEG attached to the next request (empty: none).
    void SetCapturaTela(std::string jpeg) { captura_ = std::move(jpeg); }
    // A pending request of the current user; posts "novaaut". Returns its id.
    int SolicitarAutorizacao(const std::string& info, const std::string& justificativa);
    // kind 3 (the requester cancelled) or 4 (the requester logged off): a
    // request still pending becomes cancelled; one already answered keeps its
    // answer. Returns whether the row was cancelled.
    bool CancelarRequisicao(int id, int tipo);
    // The authorising side: answers a pending request (1 authorised, 2
    // denied). A request that is no longer pending raises an error saying
    // so, and the row keeps what it had.
    void ResponderRequisicao(int id, int situacao, int autorizador, const std::string& justificativa);
    TRespostaAutorizacao LerResposta(int id);
    // The requester's program still waits for its pending request (every
    // SegundosRenovacaoEspera while it waits).
    void RenovarEspera(int id);
    // The stored capture of a request; "Captura de tela não disponível" when
    // it has none.
    std::string CapturaRequisicao(int id);

    // The maker's API login; false when the API is not available.
    bool AutenticarAPI(const std::string& matricula, const std::string& senha);

    // The tables that have change-log rows, trimmed, in order.
    std::vector<std::string> TabelasComHistorico();

    // The login without employees of a new database: true only while
    // FUNCIONARIOS has no row and the database never had one.
    bool CadastroInicialPermitido();
    // The special record of that login: Codigo -1, "(cadastrar)", Master.
    static void PreencherUsuarioCadastro(TUsuario& usuario);

    // The work factor of new password hashes (read once per module).
    int IteracoesSenhaBase();

private:
    db::TIBDatabase* bd_ = nullptr;
    int iteracoes_ = 0;
    TUsuario* usuario_ = nullptr;
    std::string captura_;
    bool central_ = false;
};

// ---- The authorisation centre's routines --------------------------------------------

// Reopens the module's list with the pending requests not made by the
// module's user and addressed to that user or to nobody; stays on the row it
// was on while that row is still listed, else goes to the first.
void RecarregarAutorizacoes(TDMAcesso& dm);
// The id of the request selected in the list (0 when the list is closed or
// empty).
int AutorizacaoSelecionada(TDMAcesso& dm);
// The answering user confirms with their own password: the login dialog
// titled "Autorização" with the login fixed to theirs (the dialog's own
// source holds it). The confirmed code, 0 when cancelled.
int ConfirmarAutorizador(TDMAcesso& dm);
// The answer of the module's user to the selected request, confirmed with
// that user's own password (the login dialog in authoriser mode): false when
// nothing is selected or the confirmation was cancelled. A request no longer
// pending keeps what it had and the user is told the answer was not recorded.
// The stored capture goes with the answer; "novaaut" is posted.
bool AutorizarRequisicao(TDMAcesso& dm, const std::string& justificativa);
bool NegarRequisicao(TDMAcesso& dm, const std::string& justificativa);
// The stored capture of the selected request, in the image viewer, from the
// stored bytes; "Captura de tela não disponível" when it has none.
void MostrarCapturaAutorizacao(TDMAcesso& dm);
// The number of pending requests (this station's own included); 0 while
// not connected.
int ContarAutorizacoesPendentes(db::TIBDatabase* bd = nullptr);
// The main window's indicator: tells it whether there are pending requests
// and sounds "autrcvd" when there are, its item is visible and the sound
// setting is on.
void VerificarAutorizacoesPendentes();
// Where the main window takes the news (registered by it): whether requests
// are pending, and whether its centre item is visible to the user.
struct TIndicadorAutorizacoes {
    std::function<void(bool pendentes)> Sinalizar;
    std::function<bool()> ItemVisivel;
};
void RegistrarIndicadorAutorizacoes(TIndicadorAutorizacoes indicador);

// The current access's status in LOG_ACESSO (only while connected); errors
// are logged, not raised.
void AtualizarStatusSessao(int status);

// Logs a database error of the requests and gives its text.
std::string LogCentralAutorizacao(const std::string& erro);

}  // namespace quarv
