/*
 * Keeps user access and authorisation requests on the database: finding active users, checking
 * passwords, loading permissions, logging accesses, and carrying a request from its issue to its
 * answer or cancellation. Most statements go through Executar, each on a transaction of its own,
 * while the list of requests stays open in QyAutorizacao on TRAutorizacao. RegistrarAcesso sets
 * NumeroAcesso at login, and the requests carry that number, so a cancellation has to come from
 * the same session. Outside services are registered as globals under a mutex, copied under the
 * lock and called after it is released. Changes to a request raise EventoNovaAutorizacao only
 * after their commit.
 */
#include "common/AcessoDados.h"

#include <algorithm>
#include <mutex>

#include "common/BinarioDados.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/MostrarImagem.h"
#include "common/Parametro.h"
#include "common/Senhas.h"
#include "common/Sons.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using namespace db;

namespace {

// Guards the three registrations below. Readers copy the value under the lock and call it outside,
// so a slow service does not hold up the others, and one that registers something itself does not
// lock the mutex twice.
std::mutex servicosMutex;
IAutenticacaoAPI* apiRegistrada = nullptr;
TCapturaTela capturaRegistrada;
TPesquisaUsuarios pesquisaRegistrada;

// Used mostly inside catch blocks: a failure to write the log is swallowed, so that it does not
// replace the error being handled.
void LogErro(std::string_view rotina, const std::string& erro) {
    try {
        GravarLog(rtl::Format("[E] %s: %s", {std::string(rotina), erro}));
    } catch (...) {
    }
}

// One statement on a transaction of its own: preparar sets the parameters,
// ler reads the rows of a select. Committed; rolled back and raised again on
// an error.
template <class P, class L>
void Executar(TIBDatabase* bd, const std::string& sql, P preparar, L ler) {
    // Declared before the guard and so destroyed after it: the guard refers to the transaction
    // that was created for this statement.
    TIBSQL q;
    TTransactionGuard guarda(*CriarTransacaoBD(q, bd));
    q.SQL().SetText(sql);
    preparar(q);
    q.ExecQuery();
    // ler runs with the statement still open and before the commit, so it has to copy out what the
    // caller needs. An exception raised in it skips the Commit, as one from preparar or ExecQuery
    // does.
    ler(q);
    q.Close();
    guarda.Commit();
}

// These two fill the places of preparar and ler in Executar when a statement has no parameters or
// its result is not needed.
void SemParametros(TIBSQL&) {}
void SemLeitura(TIBSQL&) {}

// The coalesce turns a null MATRICULA into an empty one, so that the length test drops both kinds
// of row. The three parameter names are the ones ParametrosAtivo sets.
const char* const SQLSenha =
    "select FU.SENHA\n"
    "from FUNCIONARIOS FU\n"
    "inner join PESSOAS PE on (PE.CODIGO = FU.CODIGO)\n"
    "where PE.SITUACAO = :SITUACAO\n"
    "and FU.USUARIO = :USUARIO\n"
    "and char_length(coalesce(FU.MATRICULA, '')) > 0\n"
    "and FU.MATRICULA = :MATRICULA";

// Sets what counts as an active user for SQLSenha and for UsuarioMaster. GetSQLPrincipal writes
// the same SITUACAO and USUARIO values as literals, so a change of the rule has to be made in both
// places.
void ParametrosAtivo(TIBSQL& q, const std::string& matricula) {
    q.ParamByName("SITUACAO")->SetAsInteger(0);
    q.ParamByName("USUARIO")->SetAsString("S");
    q.ParamByName("MATRICULA")->SetAsString(matricula);
}

// The permission columns of GRUPOS and how each fills the record.
enum class TTipoPermissao { Bool, Byte, Nivel, Limite };
// Coluna serves twice: SQLPermissoes writes it into the statement and gives the result the same
// alias, and CarregarUsuario finds the field by it. Atribuir converts the number read and stores
// it in the record.
struct TPermissao {
    const char* Coluna;
    TTipoPermissao Tipo;
    void (*Atribuir)(TUsuario&, double);
};
// Makes one row of the table. The lambda captures nothing, which is what lets it become a plain
// function pointer; conv is an expression on the lambda's parameter v, so that name must not
// change.
#define QV_PERM(col, tipo, campo, conv) \
    {col, TTipoPermissao::tipo, [](TUsuario& u, double v) { u.campo = conv; }}
// Only exactly 1 grants the permission: 0, 2 or a null read as 0 give false.
#define QV_BOOL(col, campo) QV_PERM(col, Bool, campo, v == 1)
// Goes through a 64-bit integer and keeps the low eight bits: 2.0 gives 2.
#define QV_BYTE(col, campo) QV_PERM(col, Byte, campo, static_cast<uint8_t>(static_cast<int64_t>(v) & 0xFF))
// The cast drops any fraction: 2.9 gives 2.
#define QV_NIVEL(col, campo) QV_PERM(col, Nivel, campo, static_cast<int32_t>(v))
#define QV_LIMITE(col, campo) QV_PERM(col, Limite, campo, v)
// Both the statement and the loading loop are driven by this table, so a new permission needs just
// a row here and its field in TUsuario. The column name enters the SQL as it stands and must exist
// in GRUPOS, or the whole statement fails and no permission is loaded.
const TPermissao Permissoes[] = {
    QV_NIVEL("ALTERACLI", AlterarPessoa),
    QV_BOOL("EXCLUICLI", ExcluirPessoa),
    QV_BOOL("ALTERAPADCLI", AlterarPadroesCli),
    QV_BOOL("ALTERAOPCOESCLI", AlterarOpcoesCli),
    QV_BOOL("VERHISTOCLI", VerHistoCli),
    QV_BYTE("VISUALIZAR_HISTORICO_FINANCEIRO", VisualizarHistoricoFinanceiro),
    QV_NIVEL("ALTERAPRO", AlterarProduto),
    QV_BOOL("EXCLUIPRO", ExcluirProduto),
    QV_BOOL("VERPCUSTO", VerPCusto),
    QV_BOOL("VERCOLECAO", VerColecao),
    QV_BOOL("ALTERAPROMOCAO", AlterarPromocao),
    QV_BOOL("ALTERAENT", AlterarEntrada),
    QV_BOOL("EXCLUIENT", ExcluirEntrada),
    QV_BOOL("ALTERAPED", AlterarVenda),
    QV_NIVEL("ALTERAOS", AlterarOS),
    QV_BYTE("ALTERAR_ORCAMENTO_PREVENDA", AlterarOrcamentoPrevenda),
    QV_BOOL("EXCLUIPED", ExcluirVenda),
    QV_BOOL("DIMINUIPRECO", DiminuirPreco),
    QV_BOOL("LIBERAVENDA", LiberarVenda),
    QV_BOOL("LIBERAR_OS", LiberarOS),
    QV_BOOL("LIBERASEST", LiberarSEst),
    QV_BOOL("ALTERAREC", AlterarRec),
    QV_BOOL("EXCLUIREC", ExcluirRec),
    QV_BOOL("ALTERACOM", AlteraCom),
    QV_BOOL("QTDATAANT", QtDataAnt),
    QV_BOOL("MANTEMCAIXA", ManterCaixa),
    QV_BOOL("ALTERAJUROSDESCREC", AlterarJurosDescRec),
    QV_BOOL("EXCLUILOTEPED", ExcluirLotePed),
    QV_LIMITE("LIMITE", LimiteDimPreco),
    QV_LIMITE("LIMDESCVENDA", LimiteDescVenda),
    QV_BOOL("USAR_OUTROS_PRECOS", UsarOutrosPrecos),
    QV_BYTE("CONSULTAR_FUNCIONARIOS", ConsultarOutrosVendedores),
    QV_BYTE("CONSULTAR_CLIENTES", ConsultarOutrosClientes),
    QV_BYTE("CONSULTAR_RESPONSAVEIS", ConsultarOutrosResponsaveis),
    QV_BYTE("LIBERAR_PAGAMENTO", LiberarPagamento),
    QV_BYTE("ESTORNAR_COBRANCA_PIX", EstornarCobrancaPIX),
};
#undef QV_LIMITE
#undef QV_NIVEL
#undef QV_BYTE
#undef QV_BOOL
#undef QV_PERM

// Builds two lists in one pass over Permissoes. For ALTERACLI, the first row, it adds ",
// ALTERACLI" to the inner columns, which follow CODIGO, and "select MAX(ALTERACLI) as ALTERACLI"
// to the outer ones; later rows start with a comma in both. MAX joins the groups of a user by the
// most generous value: groups with LIMITE 5 and 10 give 10.
std::string SQLPermissoes() {
    std::string colunas, maximos;
    for (const TPermissao& p : Permissoes) {
        colunas += std::string(", ") + p.Coluna + "\n";
        maximos += std::string(maximos.empty() ? "select " : ", ") + "MAX(" + p.Coluna + ") as " + p.Coluna + "\n";
    }
    // LIST joins the texts of the groups with commas, and a group with a null text counts as
    // 'VOSCPM': one group with 'V' and one with null give both texts in one string, in no fixed
    // order. With no group by, the select returns one row even for a user in no group, its values
    // then null.
    return "with TB_GRUPOS as (select CODIGO\n" + colunas + ", TIPO_SAIDA_HABILITADO\nfrom GRUPOS)\n" + maximos +
           ", LIST(coalesce(TIPO_SAIDA_HABILITADO, 'VOSCPM')) as TIPO_SAIDA_HABILITADO\n"
           "from TB_GRUPOS GR\n"
           "inner join FUNCIONARIO_GRUPO FG on (GR.CODIGO = FG.GRUPO)\n"
           "where FG.FUNCIONARIO = :FUNCIONARIO";
}

// The name is the only link between a request and its stored capture: request 42 has
// IMGAUTORIZACAO_42. Storing, reading and deleting all go through here, so a new pattern would
// lose the captures already stored.
std::string NomeCaptura(int id) { return "IMGAUTORIZACAO_" + std::to_string(id); }

// The stored files of the connection (the captures of the requests).
void ExcluirArquivoBinario(TIBDatabase* bd, const std::string& descricao) {
    // A refusal to delete is logged and not raised: by this point the answer or the cancellation
    // is already committed and has to stand.
    TDMBinario binario;
    binario.SetDatabase(bd);
    if (!binario.DeletarArquivo(descricao)) LogErro("ExcluirArquivoBinario", "arquivo " + descricao + " não excluído");
}

}  // namespace

// ---- Services ---------------------------------------------------------------------

void RegistrarAutenticacaoAPI(IAutenticacaoAPI* api) {
    // Only the pointer is kept, so the object must live as long as it is registered. Registering
    // null takes the service away, and AutenticarAPI then returns false.
    std::lock_guard<std::mutex> l(servicosMutex);
    apiRegistrada = api;
}

// An empty function takes the search away, and PesquisarUsuario goes back to the first user of the
// list.
void RegistrarPesquisaUsuarios(TPesquisaUsuarios pesquisa) {
    std::lock_guard<std::mutex> l(servicosMutex);
    pesquisaRegistrada = std::move(pesquisa);
}

void RegistrarCapturaTela(TCapturaTela captura) {
    std::lock_guard<std::mutex> l(servicosMutex);
    capturaRegistrada = std::move(captura);
}

// Adapts a routine that saves the form to a file into one that returns the bytes, by way of a
// temporary file. The inner lambda holds its own copy of salvar, since it outlives this call.
void RegistrarCapturaTelaPorArquivo(std::function<bool(ui::TCustomForm&, const std::string&)> salvar) {
    // Without this test an empty salvar would be wrapped in a lambda that is not empty, and
    // CapturarTela would call it instead of seeing that no capture is registered.
    if (!salvar) {
        RegistrarCapturaTela(nullptr);
        return;
    }
    RegistrarCapturaTela([salvar](ui::TCustomForm& form) {
        const std::string arquivo = rtl::CreateTempFile({}, "ImgAut_");
        std::string bytes;
        try {
            // When salvar returns false the bytes stay empty, which callers take as no capture.
            if (salvar(form, arquivo)) bytes = rtl::ReadFileBytes(arquivo);
        } catch (...) {
            // The temporary file is removed on the failing path too, before the error goes on to
            // CapturarTela, which logs it.
            rtl::DeleteFile(arquivo);
            throw;
        }
        rtl::DeleteFile(arquivo);
        return bytes;
    });
}

// A capture is optional: with none registered, or one that fails with a standard exception, the
// result is an empty string, and SolicitarAutorizacao stores no image when its capture is empty.
std::string CapturarTela(ui::TCustomForm& form) {
    TCapturaTela c;
    {
        std::lock_guard<std::mutex> l(servicosMutex);
        c = capturaRegistrada;
    }
    if (!c) return std::string();
    try {
        return c(form);
    } catch (const std::exception& e) {
        LogErro("CapturarTela", e.what());
        return std::string();
    }
}

// Puts the message on one line for the log and returns the text it was given, unchanged. Line
// feeds are replaced first: "a\r\nb" becomes "a\r b" and then "a /  b".
std::string LogCentralAutorizacao(const std::string& erro) {
    std::string t = rtl::StringReplace(erro, "\n", " ", rtl::rfReplaceAll);
    t = rtl::StringReplace(t, "\r", " / ", rtl::rfReplaceAll);
    try {
        GravarLog("Central de Autorização: " + t);
    } catch (...) {
    }
    return erro;
}

// ---- The module -------------------------------------------------------------------

TDMAcesso::TDMAcesso(ui::TComponent* owner, TIBDatabase* bd)
    : ui::TComponent(owner), TRAutorizacao(bd), QyAutorizacao(bd, &TRAutorizacao), bd_(bd) {
    SetName("DMAcesso");
    // With these options a read takes the last committed version of a row instead of stopping at a
    // change still in progress, and a lock conflict is reported at once rather than waited for.
    for (const char* p : {"read_committed", "rec_version", "nowait"}) TRAutorizacao.Params().Add(p);
    // Zero in EMISSOR, DESTINATARIO or AUTORIZADOR switches that filter off. With DESTINATARIO 7
    // the list holds the requests addressed to 7 and those addressed to nobody. USUARIO has no
    // such escape: it takes out the requests issued by that user, who is not to answer them. The
    // column names and aliases are the ones RotulosAutorizacao looks up.
    QyAutorizacao.SQL().SetText(
        "select au.ID\n, au.SITUACAO\n, au.EMISSOR\n, em.NOME_RAZAOSOCIAL NOME_EMISSOR\n, au.SESSAO_ID\n, au.INFO\n"
        ", au.JUSTIFICATIVA_EMISSAO\n, au.DATAHORA_EMISSAO\n, au.PERMISSAO\n, au.DESTINATARIO\n"
        ", de.NOME_RAZAOSOCIAL NOME_DESTINATARIO\n, au.DATAHORA_FECHAMENTO\n, au.AUTORIZADOR\n"
        ", aut.NOME_RAZAOSOCIAL NOME_AUTORIZADOR\n, au.JUSTIFICATIVA_AUTORIZACAO\nfrom AUTORIZACAO au\n"
        "left join PESSOAS em on (em.CODIGO = au.EMISSOR)\nleft join PESSOAS de on (de.CODIGO = au.DESTINATARIO)\n"
        "left join PESSOAS aut on (aut.CODIGO = au.AUTORIZADOR)\nwhere au.SITUACAO = :SITUACAO\n"
        // A request pending is offered only while its requester's session
        // lives: a program killed, a station gone, leaves nobody to answer.
        "and (au.SITUACAO <> 0 or " + std::string(SessaoDaRequisicaoViva) + ")\n"
        "and (au.EMISSOR <> :USUARIO)\nand (au.EMISSOR = :EMISSOR or :EMISSOR = 0)\n"
        "and (au.DESTINATARIO = :DESTINATARIO or au.DESTINATARIO is null or :DESTINATARIO = 0)\n"
        "and (au.AUTORIZADOR = :AUTORIZADOR or :AUTORIZADOR = 0)\n"
        // In the order they were made.
        "order by au.ID");
}

// The query is closed and its transaction ended before the database is changed, since both still
// belong to the old connection. A null bd makes Banco() fall back to the main database, and
// RecarregarAutorizacoes then points the query there.
void TDMAcesso::SetBanco(TIBDatabase* bd) {
    QyAutorizacao.Close();
    if (TRAutorizacao.InTransaction()) TRAutorizacao.Commit();
    bd_ = bd;
    TRAutorizacao.SetDefaultDatabase(bd);
    QyAutorizacao.SetDatabase(bd);
}

// The fallback is looked up at each call and not stored, so an object without a database of its
// own follows whatever GetBancoDados returns at the time.
TIBDatabase* TDMAcesso::Banco() const {
    if (bd_) return bd_;
    return GetBancoDados();
}

// Ends inside the where clause, so that callers can append "and ..." or "order by ...". An order
// by or group by added here would break those that add a condition.
std::string TDMAcesso::GetSQLPrincipal() {
    return "select FU.CODIGO\n"
           ", FU.MATRICULA\n"
           ", PE.NOME_RAZAOSOCIAL\n"
           ", PE.APELIDO_FANTASIA\n"
           "from FUNCIONARIOS FU\n"
           "inner join PESSOAS PE on (PE.CODIGO = FU.CODIGO)\n"
           "where PE.SITUACAO = 0\n"
           "and FU.USUARIO = 'S'\n"
           "and char_length(coalesce(FU.MATRICULA, '')) > 0";
}

namespace {
// Reads the row the statement stands on, so the caller tests Eof first. The names are the columns
// of GetSQLPrincipal.
TDMAcesso::TUsuarioAtivo LerAtivo(TIBSQL& q) {
    TDMAcesso::TUsuarioAtivo u;
    u.Codigo = q.FieldByName("CODIGO")->AsInteger();
    u.Matricula = q.FieldByName("MATRICULA")->AsString();
    u.Nome = q.FieldByName("NOME_RAZAOSOCIAL")->AsString();
    u.Apelido = q.FieldByName("APELIDO_FANTASIA")->AsString();
    return u;
}
}  // namespace

// An empty matricula, or one with no active user, returns the record as it was constructed,
// without an error; the empty one does not even reach the database.
TDMAcesso::TUsuarioAtivo TDMAcesso::LocalizarUsuario(const std::string& matricula) {
    TUsuarioAtivo u;
    if (matricula.empty()) return u;
    Executar(Banco(), GetSQLPrincipal() + "\nand FU.MATRICULA = :MATRICULA",
             [&](TIBSQL& q) { q.ParamByName("MATRICULA")->SetAsString(matricula); },
             [&](TIBSQL& q) {
                 if (!q.Eof()) u = LerAtivo(q);
             });
    return u;
}

std::vector<TDMAcesso::TUsuarioAtivo> TDMAcesso::ListarUsuarios() {
    std::vector<TUsuarioAtivo> lista;
    Executar(Banco(), GetSQLPrincipal() + "\norder by FU.MATRICULA", SemParametros, [&](TIBSQL& q) {
        for (; !q.Eof(); q.Next()) lista.push_back(LerAtivo(q));
    });
    return lista;
}

// With no search registered the choice falls on the first active user in order of MATRICULA, or on
// an empty string when there is none.
std::string TDMAcesso::PesquisarUsuario(ui::TCustomForm& dono) {
    TPesquisaUsuarios pesquisa;
    {
        std::lock_guard<std::mutex> l(servicosMutex);
        pesquisa = pesquisaRegistrada;
    }
    if (pesquisa) return pesquisa(dono, Banco());
    const auto lista = ListarUsuarios();
    return lista.empty() ? std::string() : lista.front().Matricula;
}

// The flag existe keeps a user not found apart from one whose stored password reads as empty. The
// check comes after Executar has committed, so the work of verifying does not hold the transaction
// open, and ConferirSenha may update the same row on another one.
bool TDMAcesso::SenhaValida(const std::string& matricula, const std::string& senha) {
    std::string armazenada;
    bool existe = false;
    Executar(Banco(), SQLSenha, [&](TIBSQL& q) { ParametrosAtivo(q, matricula); },
             [&](TIBSQL& q) {
                 if (q.Eof()) return;
                 existe = true;
                 armazenada = q.Fields(0)->AsString();
             });
    return existe && ConferirSenha(matricula, senha, armazenada);
}

// The answer comes from VerificarSenha alone. After a correct password, a stored value that needs
// renewing is hashed again here, where the plain password is at hand; if that update fails with an
// rtl::Exception, the user is still accepted and the old value remains for the next attempt.
bool TDMAcesso::ConferirSenha(const std::string& matricula, const std::string& senha,
                              const std::string& armazenada) {
    if (!VerificarSenha(senha, armazenada)) return false;
    if (SenhaPrecisaAtualizar(armazenada, IteracoesSenhaBase())) {
        // Only the value that was checked is replaced: a change made
        // meanwhile by another station stays.
        try {
            Executar(Banco(),
                     "update FUNCIONARIOS set SENHA = :NOVA where MATRICULA = :MATRICULA and SENHA = :ANTIGA",
                     [&](TIBSQL& q) {
                         q.ParamByName("NOVA")->SetAsString(GerarHashSenha(senha, IteracoesSenhaBase()));
                         q.ParamByName("MATRICULA")->SetAsString(matricula);
                         q.ParamByName("ANTIGA")->SetAsString(armazenada);
                     },
                     SemLeitura);
        } catch (const rtl::Exception& e) {
            // The same user logging in on another station at the same moment
            // replaced it: nothing went wrong.
            const auto* erro = dynamic_cast<const db::EIBError*>(&e);
            if (!erro || !erro->IsUpdateConflict()) LogErro("SenhaValida", e.Message());
        }
    }
    return true;
}

bool TDMAcesso::AlterarSenha(const std::string& matricula, const std::string& novaSenha) {
    int linhas = 0;
    // The hash is computed before the transaction begins, so that its cost does not keep the row
    // locked.
    std::string hash = GerarHashSenha(novaSenha, IteracoesSenhaBase());
    Executar(Banco(), "update FUNCIONARIOS set SENHA = :SENHA where MATRICULA = :MATRICULA",
             [&](TIBSQL& q) {
                 q.ParamByName("SENHA")->SetAsString(hash);
                 q.ParamByName("MATRICULA")->SetAsString(matricula);
             },
             [&](TIBSQL& q) { linhas = q.RowsAffected(); });
    // False means that no row has this matricula; database errors are raised instead.
    return linhas > 0;
}

// The first call reads the number from CONFIGURACAO and later ones return the stored iteracoes_,
// so a change in the table is not seen by an object that already has it. A missing row, a text
// that is not a number, zero, a negative or a failed read all lead to IteracoesSenha(), and that
// result is kept as well.
int TDMAcesso::IteracoesSenhaBase() {
    if (iteracoes_ > 0) return iteracoes_;
    int64_t n = 0;
    try {
        Executar(Banco(), "select VALOR from CONFIGURACAO where NOME = :NOME",
                 [&](TIBSQL& q) { q.ParamByName("NOME")->SetAsString(ChaveIteracoesSenha); },
                 [&](TIBSQL& q) {
                     if (!q.Eof() && !rtl::TryStrToInt64(rtl::Trim(q.Fields(0)->AsString()), n)) n = 0;
                 });
    } catch (const rtl::Exception& e) {
        LogErro("IteracoesSenhaBase", e.Message());
    }
    // The limits are applied on 64 bits, before the cast: a number too large for an int becomes
    // IteracoesSenhaMaximo and does not wrap into something else.
    iteracoes_ = n > 0 ? static_cast<int>(std::clamp<int64_t>(n, IteracoesSenhaMinimo, IteracoesSenhaMaximo))
                       : IteracoesSenha();
    return iteracoes_;
}

// Zero is returned both for a user who is not active and for one whose MASTER is 0.
uint8_t TDMAcesso::UsuarioMaster(const std::string& matricula) {
    uint8_t master = 0;
    Executar(Banco(),
             "select MASTER from FUNCIONARIOS fu\n"
             "inner join PESSOAS p on (p.CODIGO = fu.CODIGO)\n"
             "where fu.MATRICULA = :MATRICULA\n"
             "and p.SITUACAO = :SITUACAO\n"
             "and fu.USUARIO = :USUARIO\n"
             "and char_length(coalesce(fu.MATRICULA, '')) > 0",
             [&](TIBSQL& q) { ParametrosAtivo(q, matricula); },
             [&](TIBSQL& q) {
                 if (!q.Eof()) master = static_cast<uint8_t>(q.Fields(0)->AsInteger() & 0xFF);
             });
    return master;
}

// Fills the record that usuario_ points to. The user is looked up first, so an unknown or inactive
// codigo raises with the record still as it was. From there on the fields are overwritten one step
// at a time, and a failure in the last statement leaves the new user with cleared permissions, not
// with those of the previous one.
void TDMAcesso::CarregarUsuario(int codigo) {
    if (!usuario_) throw rtl::Exception("Usuário não informado");
    TUsuarioAtivo ativo;
    Executar(Banco(), GetSQLPrincipal() + "\nand FU.CODIGO = :CODIGO",
             [&](TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigo); },
             [&](TIBSQL& q) {
                 if (!q.Eof()) ativo = LerAtivo(q);
             });
    // Codigo stays 0 when the select returned no row, so 0 cannot be the code of a real user.
    if (ativo.Codigo == 0) throw rtl::Exception("Código não encontrado");
    TUsuario& u = *usuario_;
    u.Codigo = ativo.Codigo;
    u.Nome = ativo.Nome;
    u.Matricula = ativo.Matricula;
    u.Master = UsuarioMaster(ativo.Matricula);
    LimparPermissoes(u);
    // Permissoes does not change while the program runs, so the text is built on the first call
    // and reused.
    static const std::string sql = SQLPermissoes();
    Executar(Banco(), sql, [&](TIBSQL& q) { q.ParamByName("FUNCIONARIO")->SetAsInteger(codigo); },
             [&](TIBSQL& q) {
                 if (q.Eof()) return;
                 for (const TPermissao& p : Permissoes) {
                     TField* f = q.FieldByName(p.Coluna);
                     // A null arises when the user is in no group or the column is null in all of
                     // them. It is read as 0: the yes/no permissions become false, and levels and
                     // limits 0.
                     p.Atribuir(u, f->IsNull() ? 0.0 : f->AsFloat());
                 }
                 u.TiposSaidaPermitidos = q.FieldByName("TIPO_SAIDA_HABILITADO")->AsString();
             });
}

// Empty without a record and for a Codigo of zero or less, which covers both ZerarCodigoUsuario
// and the -1 set by PreencherUsuarioCadastro.
std::string TDMAcesso::MatriculaUsuario() const {
    return usuario_ && usuario_->Codigo > 0 ? usuario_->Matricula : std::string();
}

// Only the code is reset. Name, matricula and permissions remain in the record, but
// MatriculaUsuario then returns an empty string.
void TDMAcesso::ZerarCodigoUsuario() {
    if (usuario_) usuario_->Codigo = 0;
}

void TDMAcesso::LimparPermissoesUsuario() {
    if (usuario_) LimparPermissoes(*usuario_);
}

// Logs a login, or the access of someone who authorises when login is false. Only a login changes
// NumeroAcesso: an authoriser on the same station must not take over the session of the user
// working there. A failure is logged and returned as 0, so logging does not prevent the access.
int TDMAcesso::RegistrarAcesso(int codigo, bool login) {
    try {
        int id = GenID("GEN_LOGACESSO_ID", 1, Banco());
        if (login) NumeroAcesso = id;
        std::string nome = NomeComputador();
        std::string ip = EnderecoIP(nome);
        // A stable number of the machine: the CRC-32 of its name.
        int64_t maquina = rtl::Crc32(nome);
        Executar(Banco(),
                 "insert into LOG_ACESSO (\nID_ACESSO\n, IP_TERMINAL\n, NOME_TERMINAL\n, STATUS\n, USUARIO\n"
                 ", ID_MAQUINA\n) values (\n:ID_ACESSO\n, :IP_TERMINAL\n, :NOME_TERMINAL\n, :STATUS\n"
                 ", :USUARIO\n, :ID_MAQUINA\n)",
                 [&](TIBSQL& q) {
                     q.ParamByName("ID_ACESSO")->SetAsInteger(id);
                     q.ParamByName("IP_TERMINAL")->SetAsString(ip);
                     q.ParamByName("NOME_TERMINAL")->SetAsString(nome);
                     q.ParamByName("STATUS")->SetAsInteger(login ? StatusAcessoAberto : StatusAcessoAutorizador);
                     q.ParamByName("USUARIO")->SetAsInteger(codigo);
                     // Sent as a large integer because a CRC-32 goes up to 4294967295, beyond a
                     // signed 32-bit integer.
                     q.ParamByName("ID_MAQUINA")->SetAsLargeInt(maquina);
                 },
                 SemLeitura);
        return id;
    } catch (const std::exception& e) {
        LogErro("RegistrarAcesso", e.what());
        return 0;
    }
}

// The row has neither access number nor user code: the attempt opened no session and the matricula
// may belong to nobody, so the text typed is stored instead. Errors are only logged, as in
// RegistrarAcesso.
void TDMAcesso::RegistrarTentativaRecusada(const std::string& matricula, bool login) {
    try {
        const std::string nome = NomeComputador();
        const std::string ip = EnderecoIP(nome);
        Executar(Banco(),
                 "insert into LOG_ACESSO (IP_TERMINAL, NOME_TERMINAL, STATUS, MATRICULA_INFORMADA)\n"
                 "values (:IP_TERMINAL, :NOME_TERMINAL, :STATUS, :MATRICULA_INFORMADA)",
                 [&](TIBSQL& q) {
                     q.ParamByName("IP_TERMINAL")->SetAsString(ip);
                     q.ParamByName("NOME_TERMINAL")->SetAsString(nome);
                     q.ParamByName("STATUS")->SetAsInteger(login ? StatusLoginRecusado : StatusAutorizacaoRecusada);
                     // Copy counts from 1 and takes at most 15 characters: of a 20-character entry
                     // the first 15 are stored, and a shorter one whole.
                     q.ParamByName("MATRICULA_INFORMADA")->SetAsString(rtl::Copy(matricula, 1, 15));
                 },
                 SemLeitura);
    } catch (const std::exception& e) {
        LogErro("RegistrarTentativaRecusada", e.what());
    }
}

namespace {
// The main data module marks the session at each connect and disconnect.
const bool servicoStatusRegistrado = [] {
    auto& s = ServicosDados();
    // Runs at static initialisation, and only fills an empty place: a handler set earlier stays.
    // The lambda hands over to the free function below.
    if (!s.AtualizarStatusSessao) s.AtualizarStatusSessao = [](int status) { AtualizarStatusSessao(status); };
    return true;
}();
}  // namespace

// Does nothing while the main data module is missing or disconnected. Errors are logged and not
// raised, since this is called in the course of connecting and disconnecting.
void AtualizarStatusSessao(int status) {
    if (!DMDados || !DMDados->Conectado()) return;
    try {
        Executar(nullptr, "update LOG_ACESSO set STATUS = :STATUS_ID where ID_ACESSO = :ID_SESSAO",
                 [&](TIBSQL& q) {
                     q.ParamByName("STATUS_ID")->SetAsInteger(status);
                     // Points at the row RegistrarAcesso inserted for the login, so the status of
                     // the whole session is kept in that one row.
                     q.ParamByName("ID_SESSAO")->SetAsInteger(NumeroAcesso);
                 },
                 SemLeitura);
    } catch (const std::exception& e) {
        LogErro("AtualizarStatusSessao", e.what());
    }
}

// Written without Executar because the capture has to be stored on the same transaction as the
// insert. The recipient is not set, so the request has a null DESTINATARIO and appears in the list
// of any user but its issuer. Returns the number to be used with LerResposta, RenovarEspera and
// CancelarRequisicao.
int TDMAcesso::SolicitarAutorizacao(const std::string& info, const std::string& justificativa) {
    try {
        // Taken before the insert because the capture is named after it. Generators stand outside
        // transactions, so a request that fails leaves a gap in the numbers.
        int id = GenID("GEN_AUTORIZACAO_ID", 1, Banco());
        // The capture is stored with the request, in its transaction: a
        // request that fails leaves no capture behind.
        TIBSQL q;
        TTransactionGuard guarda(*CriarTransacaoBD(q, Banco()));
        if (!captura_.empty()) {
            TDMBinario binario;
            binario.SetDatabase(Banco());
            binario.GuardarConteudo(captura_, NomeCaptura(id), *q.Transaction());
        }
        q.SQL().SetText(
            "insert into AUTORIZACAO (\nID\n, SITUACAO\n, EMISSOR\n, SESSAO_ID\n, INFO\n"
            ", JUSTIFICATIVA_EMISSAO\n, DATAHORA_EMISSAO\n, PERMISSAO\n, CONEXAO\n, USUARIO_BANCO\n, ESPERA_EM\n"
            ") values (\n:ID\n, :SITUACAO\n"
            ", :EMISSOR\n, :SESSAO_ID\n, :INFO\n, :JUSTIFICATIVA_EMISSAO\n, LOCALTIMESTAMP\n, :PERMISSAO\n"
            ", CURRENT_CONNECTION\n, CURRENT_USER\n, LOCALTIMESTAMP\n)");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ParamByName("SITUACAO")->SetAsInteger(SituacaoPendente);
        q.ParamByName("EMISSOR")->SetAsInteger(Usuario.Codigo);
        q.ParamByName("SESSAO_ID")->SetAsInteger(NumeroAcesso);
        q.ParamByName("INFO")->SetAsString(info);
        q.ParamByName("JUSTIFICATIVA_EMISSAO")->SetAsString(justificativa);
        q.ParamByName("PERMISSAO")->Clear();
        q.ExecQuery();
        q.Close();
        guarda.Commit();
        // Sent after the commit: a station that reloads its list on this event would otherwise not
        // yet find the new row.
        GerarEvento(EventoNovaAutorizacao, Banco());
        return id;
    } catch (const rtl::Exception& e) {
        LogCentralAutorizacao(e.Message());
        throw;
    }
}

// Types 3 and 4 are the ones accepted, and both record SituacaoCancelada. The update also asks for
// the user and session that issued the request, so another station cannot withdraw it. False means
// that nothing changed, for instance because the answer came first.
bool TDMAcesso::CancelarRequisicao(int id, int tipo) {
    if (tipo != 3 && tipo != 4) throw rtl::Exception("Tipo de cancelamento inválido");
    int linhas = 0;
    try {
        // Only a request still pending is cancelled: an answer already given
        // is kept.
        Executar(Banco(),
                 "update AUTORIZACAO set SITUACAO = :SITUACAO\n"
                 "where ID = :AUTORIZACAO_ID and EMISSOR = :EMISSOR and SESSAO_ID = :SESSAO_ID\n"
                 "and SITUACAO = :PENDENTE",
                 [&](TIBSQL& q) {
                     q.ParamByName("SITUACAO")->SetAsInteger(SituacaoCancelada);
                     q.ParamByName("AUTORIZACAO_ID")->SetAsInteger(id);
                     q.ParamByName("EMISSOR")->SetAsInteger(Usuario.Codigo);
                     q.ParamByName("SESSAO_ID")->SetAsInteger(NumeroAcesso);
                     q.ParamByName("PENDENTE")->SetAsInteger(SituacaoPendente);
                 },
                 [&](TIBSQL& q) { linhas = q.RowsAffected(); });
    } catch (const rtl::Exception& e) {
        LogCentralAutorizacao(e.Message());
        throw;
    }
    // The capture is deleted and the event raised only if this call made the change: when somebody
    // has already answered, nothing else is touched.
    if (linhas > 0) {
        ExcluirArquivoBinario(Banco(), NomeCaptura(id));
        GerarEvento(EventoNovaAutorizacao, Banco());
    }
    return linhas > 0;
}

// The where clause of the update decides whether the answer counts, not an earlier read, so a
// request closed between its display on the screen and this call keeps its first result. If no row
// changes, the request is read again just to say why.
void TDMAcesso::ResponderRequisicao(int id, int situacao, int autorizador, const std::string& justificativa) {
    if (situacao != SituacaoAutorizada && situacao != SituacaoNegada)
        throw rtl::Exception("Situação de autorização inválida");
    int linhas = 0;
    try {
        Executar(Banco(),
                 // Only while the program that asked still waits for it.
                 "update AUTORIZACAO au set SITUACAO = :SITUACAO, AUTORIZADOR = :AUTORIZADOR,\n"
                 "JUSTIFICATIVA_AUTORIZACAO = :JUSTIFICATIVA, DATAHORA_FECHAMENTO = LOCALTIMESTAMP\n"
                 "where ID = :ID and SITUACAO = :PENDENTE and " +
                     std::string(SessaoDaRequisicaoViva),
                 [&](TIBSQL& q) {
                     q.ParamByName("SITUACAO")->SetAsInteger(situacao);
                     q.ParamByName("AUTORIZADOR")->SetAsInteger(autorizador);
                     q.ParamByName("JUSTIFICATIVA")->SetAsString(justificativa);
                     q.ParamByName("ID")->SetAsInteger(id);
                     q.ParamByName("PENDENTE")->SetAsInteger(SituacaoPendente);
                 },
                 [&](TIBSQL& q) { linhas = q.RowsAffected(); });
    } catch (const rtl::Exception& e) {
        LogCentralAutorizacao(e.Message());
        throw;
    }
    if (linhas == 0) {
        TRespostaAutorizacao r = LerResposta(id);
        if (!r.Existe) throw rtl::Exception("Requisição de autorização não encontrada");
        // The update asked for the number, the pending state and a living session. The row exists
        // and is still pending, so it was the session that failed the test.
        if (r.Situacao == SituacaoPendente)
            throw rtl::Exception(rtl::Format("A requisição %d não é mais esperada: o programa que a fez foi fechado. A "
                                             "resposta não foi gravada.",
                                             {static_cast<int64_t>(id)}));
        const char* estado = r.Situacao == SituacaoAutorizada ? "autorizada"
                             : r.Situacao == SituacaoNegada   ? "negada"
                                                              : "cancelada";
        throw rtl::Exception(rtl::Format("A requisição %d não está mais pendente (já foi %s). A resposta não foi gravada.",
                                         {static_cast<int64_t>(id), std::string(estado)}));
    }
    GerarEvento(EventoNovaAutorizacao, Banco());
}

// Renews the time SolicitarAutorizacao stored in ESPERA_EM. On a request already answered or
// cancelled it changes no row and raises nothing; database errors reach the caller.
void TDMAcesso::RenovarEspera(int id) {
    Executar(Banco(), "update AUTORIZACAO set ESPERA_EM = LOCALTIMESTAMP where ID = :ID and SITUACAO = :PENDENTE",
             [&](TIBSQL& q) {
                 q.ParamByName("ID")->SetAsInteger(id);
                 q.ParamByName("PENDENTE")->SetAsInteger(SituacaoPendente);
             },
             SemLeitura);
}

// The left join keeps the requests that have no authoriser yet; an inner one would make a pending
// request look as if it did not exist. The fields are read by position, so their order in the
// select must be kept.
TRespostaAutorizacao TDMAcesso::LerResposta(int id) {
    TRespostaAutorizacao r;
    Executar(Banco(),
             "select au.SITUACAO\n, au.AUTORIZADOR\n, aut.NOME_RAZAOSOCIAL NOME_AUTORIZADOR\n"
             ", au.JUSTIFICATIVA_AUTORIZACAO\nfrom AUTORIZACAO au \n"
             "left join PESSOAS aut on (aut.CODIGO = au.AUTORIZADOR) \nwhere au.ID = :AUTORIZACAO_ID",
             [&](TIBSQL& q) { q.ParamByName("AUTORIZACAO_ID")->SetAsInteger(id); },
             [&](TIBSQL& q) {
                 if (q.Eof()) return;
                 r.Existe = true;
                 r.Situacao = q.Fields(0)->AsInteger();
                 // A null AUTORIZADOR, as in a request still pending, is returned as 0.
                 r.Autorizador = q.Fields(1)->IsNull() ? 0 : q.Fields(1)->AsInteger();
                 r.NomeAutorizador = q.Fields(2)->AsString();
                 r.Justificativa = q.Fields(3)->AsString();
             });
    return r;
}

// A request without a capture raises one and the same message, whether the file is missing or
// empty.
std::string TDMAcesso::CapturaRequisicao(int id) {
    TDMBinario binario;
    binario.SetDatabase(Banco());
    std::string bytes;
    try {
        bytes = binario.GetArquivo(NomeCaptura(id))->Bytes();
    } catch (const EIBError&) {
        // EIBError derives from rtl::Exception and has to be caught first: in the other order a
        // database failure would be reported as a capture that is not there.
        throw;
    } catch (const rtl::Exception&) {
        // No stored capture of the request.
    }
    if (bytes.empty()) throw rtl::Exception("Captura de tela não disponível");
    return bytes;
}

// No service, a refusal and a failure of the service all return false; only the failure leaves a
// line in the log.
bool TDMAcesso::AutenticarAPI(const std::string& matricula, const std::string& senha) {
    IAutenticacaoAPI* api;
    {
        std::lock_guard<std::mutex> l(servicosMutex);
        api = apiRegistrada;
    }
    if (!api) return false;
    try {
        return api->Autenticar(matricula, senha);
    } catch (const std::exception& e) {
        LogErro("AutenticarAPI", e.what());
        return false;
    }
}

std::vector<std::string> TDMAcesso::TabelasComHistorico() {
    std::vector<std::string> lista;
    Executar(Banco(),
             "select distinct RDB$RELATION_NAME from RDB$RELATIONS where exists (select TABELA from "
             "LOG_TABELAS where TABELA = RDB$RELATIONS.RDB$RELATION_NAME) order by 1",
             SemParametros, [&](TIBSQL& q) {
                 // The system tables keep names padded with blanks, which Trim removes so that
                 // they compare equal to plain table names.
                 for (; !q.Eof(); q.Next()) lista.push_back(rtl::Trim(q.Fields(0)->AsString()));
             });
    return lista;
}

// True only while FUNCIONARIOS is empty and the configuration flag is not '1'. The flag keeps the
// first registration closed even if the employees are deleted later.
bool TDMAcesso::CadastroInicialPermitido() {
    bool permitido = false;
    Executar(Banco(),
             "select iif(exists(select 1 from FUNCIONARIOS) or exists(select 1 from CONFIGURACAO "
             "where NOME = :NOME and VALOR = '1'), 0, 1) from RDB$DATABASE",
             [&](TIBSQL& q) { q.ParamByName("NOME")->SetAsString(ChaveUsuariosCadastrados); },
             [&](TIBSQL& q) { permitido = q.Fields(0)->AsInteger() == 1; });
    return permitido;
}

void TDMAcesso::PreencherUsuarioCadastro(TUsuario& usuario) {
    // Comes first, because clearing afterwards would wipe the values set below.
    LimparUsuario(usuario);
    // Negative so that it matches no real user and is not mistaken for the 0 of a missing one.
    usuario.Codigo = -1;
    usuario.Nome = "(cadastrar)";
    usuario.Master = 1;
}

// ---- The authorisation centre -------------------------------------------------------

namespace {

// Campo must match a column or alias of QyAutorizacao. A name the query lacks is passed over by
// RecarregarAutorizacoes, and that column keeps its own title.
const struct {
    const char* Campo;
    const char* Rotulo;
} RotulosAutorizacao[] = {
    {"SITUACAO", "Situação"},
    {"EMISSOR", "Cód. Emissor"},
    {"NOME_EMISSOR", "Nome do Emissor"},
    {"SESSAO_ID", "Sessão"},
    {"INFO", "Informação"},
    {"JUSTIFICATIVA_EMISSAO", "Justificativa do Emissor"},
    {"DATAHORA_EMISSAO", "Data/Hora Emissão"},
    {"PERMISSAO", "Permissão"},
    {"DESTINATARIO", "Cód. Destinatário"},
    {"NOME_DESTINATARIO", "Nome do Destinatário"},
    {"DATAHORA_FECHAMENTO", "Data/Hora Fechamento"},
    {"AUTORIZADOR", "Cód. Autorizador"},
    {"NOME_AUTORIZADOR", "Nome do Autorizador"},
    {"JUSTIFICATIVA_AUTORIZACAO", "Justificativa de Autorização ou Negação"},
};

std::mutex indicadorMutex;
TIndicadorAutorizacoes indicadorRegistrado;

// False means that nothing was recorded: no request was selected or the authoriser was not
// confirmed. The number is held from the start, so moving in the list during the confirmation does
// not change which request is answered.
bool Responder(TDMAcesso& dm, int situacao, const std::string& justificativa) {
    const int id = AutorizacaoSelecionada(dm);
    if (id == 0) return false;
    const int autorizador = ConfirmarAutorizador(dm);
    if (autorizador <= 0) return false;
    // A request answered elsewhere or cancelled meanwhile keeps its state, and
    // the routine says the answer was not recorded.
    dm.ResponderRequisicao(id, situacao, autorizador, justificativa);
    // Reached only when the answer was recorded, since ResponderRequisicao raises otherwise; a
    // refused answer therefore leaves the capture where it is.
    ExcluirArquivoBinario(dm.Banco(), NomeCaptura(id));
    return true;
}

}  // namespace

// Zero stands for no selection, with the list closed or empty, and the callers stop on it.
int AutorizacaoSelecionada(TDMAcesso& dm) {
    TIBQuery& q = dm.QyAutorizacao;
    if (!q.Active() || q.IsEmpty()) return 0;
    return q.FieldByName("ID")->AsInteger();
}

// Closes and reopens the list for the current user and goes back to the request that was selected,
// so a periodic refresh does not move the cursor under the user.
void RecarregarAutorizacoes(TDMAcesso& dm) {
    TIBQuery& q = dm.QyAutorizacao;
    // Has to be read before Close: on a closed query the result would be 0 and the position lost.
    const int atual = AutorizacaoSelecionada(dm);
    const int usuario = dm.GetUsuario() ? dm.GetUsuario()->Codigo : Usuario.Codigo;
    q.Close();
    if (q.Database() != dm.Banco()) {
        dm.TRAutorizacao.SetDefaultDatabase(dm.Banco());
        q.SetDatabase(dm.Banco());
    }
    // Each reload reads what the other stations committed since.
    NovaLeitura(dm.TRAutorizacao);
    q.ParamByName("SITUACAO")->SetAsInteger(SituacaoPendente);
    q.ParamByName("EMISSOR")->SetAsInteger(0);
    // The same code goes to USUARIO and DESTINATARIO: user 7 sees requests addressed to 7 or to
    // nobody, but none issued by 7. The zeros in EMISSOR and AUTORIZADOR leave those filters off.
    q.ParamByName("USUARIO")->SetAsInteger(usuario);
    q.ParamByName("DESTINATARIO")->SetAsInteger(usuario);
    q.ParamByName("AUTORIZADOR")->SetAsInteger(0);
    q.Open();
    for (const auto& r : RotulosAutorizacao)
        if (TField* f = q.FindField(r.Campo)) f->SetDisplayLabel(r.Rotulo);
    // Brings in the remaining rows before the search by ID, so the position does not depend on how
    // much was read so far.
    q.FetchAll();
    // If the request has left the list, answered or cancelled meanwhile, the cursor goes to the
    // first row.
    if (atual == 0 || !q.Locate("ID", rtl::Variant(atual))) q.First();
}

bool AutorizarRequisicao(TDMAcesso& dm, const std::string& justificativa) {
    return Responder(dm, SituacaoAutorizada, justificativa);
}

bool NegarRequisicao(TDMAcesso& dm, const std::string& justificativa) {
    return Responder(dm, SituacaoNegada, justificativa);
}

// Does nothing without a selection. A request with no stored capture raises from CapturaRequisicao
// before any window opens.
void MostrarCapturaAutorizacao(TDMAcesso& dm) {
    const int id = AutorizacaoSelecionada(dm);
    if (id == 0) return;
    ui::TPicture imagem;
    imagem.LoadFromBytes(dm.CapturaRequisicao(id));
    MostrarImagem(imagem);
}

// A null bd means the main database. With no connection the result is 0, the same as with nothing
// pending. The count takes in all issuers and recipients, while the list leaves out the user's own
// requests. The alias au is the one used in the other statements that append
// SessaoDaRequisicaoViva.
int ContarAutorizacoesPendentes(TIBDatabase* bd) {
    if (!bd) bd = GetBancoDados();
    if (!bd || !bd->Connected()) return 0;
    int pendentes = 0;
    Executar(bd, "select COUNT(*) from AUTORIZACAO au where au.SITUACAO = :SITUACAO and " +
                     std::string(SessaoDaRequisicaoViva),
             [](TIBSQL& q) { q.ParamByName("SITUACAO")->SetAsInteger(SituacaoPendente); },
             [&](TIBSQL& q) { pendentes = q.Fields(0)->AsInteger(); });
    return pendentes;
}

// Replaces the whole indicator; an empty one switches off both the signal and the sound in
// VerificarAutorizacoesPendentes.
void RegistrarIndicadorAutorizacoes(TIndicadorAutorizacoes indicador) {
    std::lock_guard<std::mutex> l(indicadorMutex);
    indicadorRegistrado = std::move(indicador);
}

void VerificarAutorizacoesPendentes() {
    TIBDatabase* bd = GetBancoDados();
    if (!bd || !bd->Connected()) return;
    const bool pendentes = ContarAutorizacoesPendentes(bd) > 0;
    // Copied under the lock and called outside it, so its functions may register another indicator
    // without blocking.
    TIndicadorAutorizacoes indicador;
    {
        std::lock_guard<std::mutex> l(indicadorMutex);
        indicador = indicadorRegistrado;
    }
    // Called with false as well, which is what turns the signal off once the last request is gone.
    if (indicador.Sinalizar) indicador.Sinalizar(pendentes);
    // The sound needs a pending request, an item that says it is visible and the parameter
    // switched on. Without ItemVisivel there is no sound, and the parameters are read only when
    // the first conditions hold. It plays again at each call while something is pending.
    if (pendentes && indicador.ItemVisivel && indicador.ItemVisivel() &&
        Parametros().GetHabilitarSomCentralAutorizacao())
        TocarSomAssincrono(SomAutorizacaoRecebida);
}

}  // namespace quarv
