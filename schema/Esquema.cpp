#include "schema/Esquema.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <thread>

#include "platform/db/Conexao.h"
#include "platform/db/IBError.h"
#include "platform/db/IBScript.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"
#include "schema/Municipios.h"

namespace quarv {

using namespace db;

namespace {

void paramsPadrao(TIBTransaction& tr) {
    for (const char* p : {"read_committed", "rec_version", "nowait"}) tr.Params().Add(p);
}

bool tabelaExiste(TIBDatabase& bd, const char* tabela) { return !bd.GetFieldNames(tabela).empty(); }

void gravarVersao(TIBDatabase& bd, TIBTransaction& tr) {
    TIBSQL conta(&bd, &tr);
    conta.SQL().SetText("select count(*) from GERAL");
    conta.ExecQuery();
    bool vazio = conta.Fields(0)->AsInteger() == 0;
    conta.Close();
    TIBSQL q(&bd, &tr);
    q.SQL().SetText(vazio ? "insert into GERAL (VERSAO_BANCO) values (:VERSAO)"
                          : "update GERAL set VERSAO_BANCO = :VERSAO");
    q.ParamByName("VERSAO")->SetAsString(VersaoPrograma());
    q.ExecQuery();
}

int novoId(TIBDatabase& bd, TIBTransaction& tr, const char* gerador) {
    TIBSQL q(&bd, &tr);
    q.SQL().SetText(std::string("select gen_id(") + gerador + ", 1) from RDB$DATABASE");
    q.ExecQuery();
    return q.Fields(0)->AsInteger();
}

void inserirEmpresa(TIBDatabase& bd, TIBTransaction& tr) {
    TIBSQL q(&bd, &tr);
    q.SQL().SetText("insert into PAISES (CODIGO, NOME) values (1058, 'BRASIL')");
    q.ExecQuery();
    // The company's city: Brasília of the municipalities loaded with the schema.
    q.SQL().SetText("select first 1 CODIGO from CIDADES where IBGE = 5300108 order by CODIGO");
    q.ExecQuery();
    int cidade = q.Eof() ? 0 : q.Fields(0)->AsInteger();
    q.Close();
    if (cidade == 0) {
        cidade = novoId(bd, tr, "GEN_CIDADES_CODIGO");
        q.SQL().SetText("insert into CIDADES (CODIGO, CIDADE, UF, IBGE, PAIS) values (:CODIGO, :CIDADE, 'DF', 5300108, 1058)");
        q.ParamByName("CODIGO")->SetAsInteger(cidade);
        q.ParamByName("CIDADE")->SetAsString("Brasília");
        q.ExecQuery();
    }
    int endereco = novoId(bd, tr, "GEN_ENDERECOS_ID");
    q.SQL().SetText(
        "insert into ENDERECOS (ID, TIPO, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) "
        "values (:ID, 0, :LOGRADOURO, '1', 'CENTRO', '70.000-000', :CIDADE)");
    q.ParamByName("ID")->SetAsInteger(endereco);
    q.ParamByName("LOGRADOURO")->SetAsString("RUA DE DEMONSTRAÇÃO");
    q.ParamByName("CIDADE")->SetAsInteger(cidade);
    q.ExecQuery();
    // A CNPJ with right check digits that is plainly a test number: the
    // demonstration company passes the start-up check of the company data.
    q.SQL().SetText(
        "insert into PARAMETROS (EMPRESA, NOMEEMPRESA, RAZAOSOCIAL, CNPJ, ENDERECO) "
        "values (1, :NOME, :RAZAO, :CNPJ, :ENDERECO)");
    q.ParamByName("CNPJ")->SetAsString(CNPJEmpresaDemonstracao);
    q.ParamByName("NOME")->SetAsString("EMPRESA DEMONSTRAÇÃO");
    q.ParamByName("RAZAO")->SetAsString("EMPRESA DEMONSTRAÇÃO LTDA");
    q.ParamByName("ENDERECO")->SetAsInteger(endereco);
    q.ExecQuery();
    // Every client belongs to a class: the first one, without fine, interest
    // or grace days, so that the first client can be registered.
    q.SQL().SetText(
        "insert into CLASSESCLI (CODIGO, DESCRICAO, TIPO_MULTA, MULTA_ATRASO, TIPO_JUROS, TAXAJUROS, CARENCIA) "
        "values (:CODIGO, :DESCRICAO, 0, 0, 0, 0, 0)");
    q.ParamByName("CODIGO")->SetAsInteger(novoId(bd, tr, "GEN_CLASSESCLI_CLASSE"));
    q.ParamByName("DESCRICAO")->SetAsString("PADRÃO");
    q.ExecQuery();
}

void inserirCadastrosBalcao(TIBDatabase& bd, TIBTransaction& tr) {
    TIBSQL q(&bd, &tr);
    const int prazo = novoId(bd, tr, "GEN_PRAZOS_CODIGO");
    q.SQL().SetText("insert into PRAZOS (CODIGO, DESCRICAO, SITUACAO, TIPOVENDA, QTPARC) values (:CODIGO, :DESCRICAO, "
                    "'A', 'V', 0)");
    q.ParamByName("CODIGO")->SetAsInteger(prazo);
    q.ParamByName("DESCRICAO")->SetAsString("À VISTA");
    q.ExecQuery();
    // The consumer at the shop's address (the counter reads a client with
    // its address and city).
    const int endereco = novoId(bd, tr, "GEN_ENDERECOS_ID");
    q.SQL().SetText("insert into ENDERECOS (ID, TIPO, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) select :ID, 0, "
                    "E.LOGRADOURO, E.NUMERO, E.BAIRRO, E.CEP, E.CIDADE from PARAMETROS P join ENDERECOS E on "
                    "E.ID = P.ENDERECO where P.EMPRESA = 1");
    q.ParamByName("ID")->SetAsInteger(endereco);
    q.ExecQuery();
    const int cliente = novoId(bd, tr, "GEN_PESSOAS_CODIGO");
    q.SQL().SetText(
        "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, TIPO_IE, SITUACAO, ENDERECO, "
        "DATA_CADASTRO) values (:CODIGO, 'F', 'CONSUMIDOR FINAL', 'CONSUMIDOR FINAL', '9', 0, :ENDERECO, current_date)");
    q.ParamByName("CODIGO")->SetAsInteger(cliente);
    q.ParamByName("ENDERECO")->SetAsInteger(endereco);
    q.ExecQuery();
    q.SQL().SetText("insert into CLIENTES (CODIGO, CLASSE) values (:CODIGO, (select min(CODIGO) from CLASSESCLI))");
    q.ParamByName("CODIGO")->SetAsInteger(cliente);
    q.ExecQuery();
    q.SQL().SetText("update PARAMETROS set PDV_CLIENTE_PADRAO = :CLIENTE, PDV_PRAZO_PADRAO = :PRAZO where EMPRESA = 1");
    q.ParamByName("CLIENTE")->SetAsInteger(cliente);
    q.ParamByName("PRAZO")->SetAsInteger(prazo);
    q.ExecQuery();
}

void inserirUsuario(TIBDatabase& bd, TIBTransaction& tr, const TOpcoesBaseDados& o) {
    std::string matricula = rtl::Trim(o.MatriculaInicial);
    if (matricula.empty() || o.SenhaInicial.empty()) return;
    if (rtl::Length(matricula) > 15) throw EEsquema("A matrícula deve ter no máximo 15 caracteres");
    int codigo = novoId(bd, tr, "GEN_PESSOAS_CODIGO");
    TIBSQL q(&bd, &tr);
    q.SQL().SetText(
        "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, SITUACAO, DATA_CADASTRO) "
        "values (:CODIGO, 'F', 'ADMINISTRADOR', 'ADMINISTRADOR', 0, current_date)");
    q.ParamByName("CODIGO")->SetAsInteger(codigo);
    q.ExecQuery();
    // The password digest is taken over the text as the programs type it
    // (Windows-1252 bytes).
    std::string senha = rtl::FromUtf8(o.SenhaInicial, rtl::TEncoding::Windows1252, rtl::Unmappable::Raise);
    q.SQL().SetText(
        "insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER, VENDEDOR) "
        "values (:CODIGO, :MATRICULA, :SENHA, 'S', 1, 'N')");
    q.ParamByName("CODIGO")->SetAsInteger(codigo);
    q.ParamByName("MATRICULA")->SetAsString(matricula);
    q.ParamByName("SENHA")->SetAsString(rtl::MD5Hex(senha));
    q.ExecQuery();
}

}  // namespace

std::string VersaoPrograma() { return QUARV_VERSAO; }

int CompararVersoes(const std::string& a, const std::string& b) {
    std::vector<std::string> pa = rtl::SplitString(a, "."), pb = rtl::SplitString(b, ".");
    size_t n = std::max(pa.size(), pb.size());
    for (size_t i = 0; i < n; ++i) {
        std::string x = i < pa.size() ? rtl::Trim(pa[i]) : "0", y = i < pb.size() ? rtl::Trim(pb[i]) : "0";
        int64_t nx = 0, ny = 0;
        bool numX = rtl::TryStrToInt64(x, nx), numY = rtl::TryStrToInt64(y, ny);
        int c = numX && numY ? (nx < ny ? -1 : nx > ny ? 1 : 0) : rtl::CompareStr(x, y);
        if (c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

void AplicarOpcoes(TIBDatabase& bd, const TOpcoesBaseDados& o) {
    db::TConexao c;
    c.Usuario = o.Usuario;
    c.Senha = o.Senha;
    c.CharacterSet = o.CharacterSet;
    c.AplicarParametros(bd);
}

std::string LerVersaoBanco(TIBDatabase& bd) {
    if (!tabelaExiste(bd, "GERAL")) return std::string();
    TIBTransaction tr(&bd);
    paramsPadrao(tr);
    db::TTransactionGuard guarda(tr);
    TIBSQL q(&bd, &tr);
    q.SQL().SetText("select VERSAO_BANCO from GERAL");
    q.ExecQuery();
    std::string v = q.Eof() ? std::string() : rtl::Trim(q.Fields(0)->AsString());
    q.Close();
    guarda.Commit();
    return v;
}

int PassoAtual(TIBDatabase& bd) {
    if (!tabelaExiste(bd, "GERAL_ESQUEMA")) return 0;
    TIBTransaction tr(&bd);
    paramsPadrao(tr);
    db::TTransactionGuard guarda(tr);
    TIBSQL q(&bd, &tr);
    q.SQL().SetText("select coalesce(max(PASSO), 0) from GERAL_ESQUEMA");
    q.ExecQuery();
    int passo = q.Fields(0)->AsInteger();
    q.Close();
    guarda.Commit();
    return passo;
}

namespace {

// ---- What the database records of its level ------------------------------------
//
// GERAL_ESQUEMA: each step run (the older programs read it too).
// GERAL_DEFINICOES: each definition run, with the hash of its text and the
//   version that ran it.
// GERAL_ESQUEMA_ANDAMENTO: each step or definition begun and not finished,
//   with the hash of its text and how many of its statements are committed.
// GERAL_ESQUEMA_TRAVA: one row, held by the station that updates.

constexpr const char* DDLRegistroPassos =
    "create table GERAL_ESQUEMA (PASSO integer not null, NOME varchar(63), "
    "DATAHORA timestamp default localtimestamp, constraint PK_GERAL_ESQUEMA primary key (PASSO))";
constexpr const char* DDLRegistroDefinicoes =
    "create table GERAL_DEFINICOES (NOME varchar(63) not null, HASH char(64), "
    "DATAHORA timestamp default localtimestamp, VERSAO varchar(30), constraint PK_GERAL_DEFINICOES primary key (NOME))";
constexpr const char* DDLAndamento =
    "create table GERAL_ESQUEMA_ANDAMENTO (UNIDADE varchar(80) not null, HASH char(64), FEITAS integer not null, "
    "DATAHORA timestamp default localtimestamp, constraint PK_GERAL_ESQUEMA_ANDAMENTO primary key (UNIDADE))";
constexpr const char* DDLTrava =
    "create table GERAL_ESQUEMA_TRAVA (ID integer not null, DATAHORA timestamp, "
    "constraint PK_GERAL_ESQUEMA_TRAVA primary key (ID))";

std::function<void(const TPontoAtualizacao&)>& observador() {
    static std::function<void(const TPontoAtualizacao&)> o;
    return o;
}

void ponto(const std::string& unidade, int instrucao, int total, bool executada) {
    if (observador()) observador()({unidade, instrucao, total, executada});
}

bool colunaExiste(TIBDatabase& bd, const char* tabela, const char* coluna) {
    for (const std::string& c : bd.GetFieldNames(tabela))
        if (rtl::SameText(rtl::Trim(c), coluna)) return true;
    return false;
}

// A read of its own (read committed: what other stations committed).
void ler(TIBDatabase& bd, const std::string& sql, const std::function<void(TIBSQL&)>& linha) {
    TIBTransaction tr(&bd);
    paramsPadrao(tr);
    db::TTransactionGuard guarda(tr);
    TIBSQL q(&bd, &tr);
    q.SQL().SetText(sql);
    for (q.ExecQuery(); !q.Eof(); q.Next()) linha(q);
    q.Close();
    guarda.Commit();
}

// One step or definition as the update runs it.
struct TUnidade {
    std::string Chave;     // its row in GERAL_ESQUEMA_ANDAMENTO: "P1380", "D:estoque"
    std::string Descricao; // "passo 1380_saldo_pessoas_titulos"
    std::string_view Texto;
    std::string Hash;
};

std::string chavePasso(int numero) { return "P" + std::to_string(numero); }
std::string chaveDefinicao(std::string_view nome) { return "D:" + std::string(nome); }

// What the database holds of its level.
struct TRegistros {
    std::string Versao;
    std::set<int> Passos;
    struct TDefinicao {
        std::string Hash, Versao;
    };
    std::map<std::string, TDefinicao> Definicoes;
    struct TAndamento {
        std::string Hash;
        int Feitas = 0;
    };
    std::map<std::string, TAndamento> Andamento;
};

TRegistros lerRegistros(TIBDatabase& bd, bool comDefinicoes) {
    TRegistros r;
    r.Versao = LerVersaoBanco(bd);
    if (tabelaExiste(bd, "GERAL_ESQUEMA"))
        ler(bd, "select PASSO from GERAL_ESQUEMA", [&](TIBSQL& q) { r.Passos.insert(q.Fields(0)->AsInteger()); });
    if (comDefinicoes && tabelaExiste(bd, "GERAL_DEFINICOES")) {
        const bool versao = colunaExiste(bd, "GERAL_DEFINICOES", "VERSAO");
        ler(bd, versao ? "select NOME, HASH, VERSAO from GERAL_DEFINICOES" : "select NOME, HASH from GERAL_DEFINICOES",
            [&](TIBSQL& q) {
                r.Definicoes[rtl::Trim(q.Fields(0)->AsString())] = {
                    rtl::Trim(q.Fields(1)->AsString()), versao ? rtl::Trim(q.Fields(2)->AsString()) : std::string()};
            });
    }
    if (tabelaExiste(bd, "GERAL_ESQUEMA_ANDAMENTO"))
        ler(bd, "select UNIDADE, HASH, FEITAS from GERAL_ESQUEMA_ANDAMENTO", [&](TIBSQL& q) {
            r.Andamento[rtl::Trim(q.Fields(0)->AsString())] = {rtl::Trim(q.Fields(1)->AsString()),
                                                               q.Fields(2)->AsInteger()};
        });
    return r;
}

// The definitions written from the catalogue (a trigger for each table of a
// kind), which run again after every update that ran a step: a table a later
// step makes is one of theirs too.
bool depoisDeCadaPasso(std::string_view nome) { return nome == "validade_datas_dinheiro"; }

TNivelEsquema nivelDe(const TRegistros& r, const std::vector<TPassoEsquema>& passos,
                      const std::vector<std::pair<std::string_view, std::string_view>>& definicoes) {
    TNivelEsquema n;
    n.VersaoBanco = r.Versao;
    n.VersaoPrograma = VersaoPrograma();
    std::set<int> conhecidos;
    for (const TPassoEsquema& p : passos) {
        conhecidos.insert(p.Numero);
        n.UltimoPassoPrograma = std::max(n.UltimoPassoPrograma, p.Numero);
        if (!r.Passos.count(p.Numero) || r.Andamento.count(chavePasso(p.Numero))) n.PassosFaltando.push_back(p.Numero);
    }
    for (int p : r.Passos) {
        n.UltimoPassoBanco = std::max(n.UltimoPassoBanco, p);
        if (!conhecidos.count(p)) n.PassosDesconhecidos.push_back(p);
    }
    for (const auto& [chave, andamento] : r.Andamento) {
        // A step begun by a newer release is that release's to finish; one of
        // this program's, this program's (and a definition of its own).
        if (chave.size() > 1 && chave[0] == 'P') {
            const int numero = std::atoi(chave.c_str() + 1);
            if (conhecidos.count(numero)) n.Interrompida = true;
            else if (!r.Passos.count(numero)) n.PassosDesconhecidos.push_back(numero);
        }
        for (const auto& d : definicoes)
            if (chave == chaveDefinicao(d.first)) n.Interrompida = true;
    }
    std::sort(n.PassosDesconhecidos.begin(), n.PassosDesconhecidos.end());
    n.PassosDesconhecidos.erase(std::unique(n.PassosDesconhecidos.begin(), n.PassosDesconhecidos.end()),
                                n.PassosDesconhecidos.end());
    for (const auto& [nome, texto] : definicoes) {
        const auto feita = r.Definicoes.find(std::string(nome));
        if (feita != r.Definicoes.end() && !feita->second.Versao.empty() &&
            CompararVersoes(feita->second.Versao, n.VersaoPrograma) > 0) {
            n.DefinicoesMaisNovas.push_back(std::string(nome));
            continue;
        }
        if (feita == r.Definicoes.end() || feita->second.Hash != rtl::SHA256Hex(texto) ||
            r.Andamento.count(chaveDefinicao(nome)) || (!n.PassosFaltando.empty() && depoisDeCadaPasso(nome)))
            n.DefinicoesPendentes.push_back(std::string(nome));
    }
    // A definition of the program's no longer (a newer release's own, or one
    // taken away) counts when a newer version wrote it.
    for (const auto& [nome, feita] : r.Definicoes)
        if (!feita.Versao.empty() && CompararVersoes(feita.Versao, n.VersaoPrograma) > 0 &&
            std::find(n.DefinicoesMaisNovas.begin(), n.DefinicoesMaisNovas.end(), nome) == n.DefinicoesMaisNovas.end())
            n.DefinicoesMaisNovas.push_back(nome);
    return n;
}

std::string listaPassos(const std::vector<int>& passos) {
    std::string r;
    const size_t mostrados = std::min<size_t>(passos.size(), 12);
    for (size_t i = 0; i < mostrados; ++i) r += (i ? ", " : "") + std::to_string(passos[i]);
    if (mostrados < passos.size()) r += " e mais " + std::to_string(passos.size() - mostrados);
    return r;
}

std::string versaoOuNenhuma(const std::string& v) { return v.empty() ? "(nenhuma)" : v; }

// ---- The update ------------------------------------------------------------------

// A statement of the update's own record, run unless feito() says it was
// (a table or a column made when missing). Two stations running it at once:
// the one that loses finds it done by the other.
void garantir(TIBDatabase& bd, const std::function<bool()>& feito, const char* ddl) {
    for (int tentativa = 0; !feito(); ++tentativa) {
        try {
            TIBTransaction tr(&bd);
            paramsPadrao(tr);
            db::TTransactionGuard guarda(tr);
            TIBSQL q(&bd, &tr);
            q.SQL().SetText(ddl);
            q.ExecQuery();
            guarda.Commit();
            return;
        } catch (const EIBError&) {
            if (feito()) return;
            if (tentativa >= 50) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

void garantirRegistros(TIBDatabase& bd, bool comDefinicoes) {
    for (const auto& [tabela, ddl] : {std::pair{"GERAL_ESQUEMA", DDLRegistroPassos},
                                      {"GERAL_ESQUEMA_ANDAMENTO", DDLAndamento}, {"GERAL_ESQUEMA_TRAVA", DDLTrava}})
        garantir(bd, [&, t = tabela] { return tabelaExiste(bd, t); }, ddl);
    if (!comDefinicoes) return;
    garantir(bd, [&] { return tabelaExiste(bd, "GERAL_DEFINICOES"); }, DDLRegistroDefinicoes);
    // A record an earlier version made: the version of each definition with it.
    garantir(bd, [&] { return colunaExiste(bd, "GERAL_DEFINICOES", "VERSAO"); },
             "alter table GERAL_DEFINICOES add VERSAO varchar(30)");
}

// The station that updates holds the one row of GERAL_ESQUEMA_TRAVA in a
// transaction of its own until it ends (rolled back: a process killed holds
// it no more); another station's update waits for it, told.
class TTravaAtualizacao {
public:
    TTravaAtualizacao(TIBDatabase& bd, const TProgressoEsquema& progresso) : tr_(&bd) {
        // Its one row, made by the first update (two at once: the one that
        // loses finds it made).
        for (int tentativa = 0;; ++tentativa) {
            bool existe = false;
            ler(bd, "select count(*) from GERAL_ESQUEMA_TRAVA where ID = 1",
                [&](TIBSQL& c) { existe = c.Fields(0)->AsInteger() > 0; });
            if (existe) break;
            try {
                TIBTransaction tr(&bd);
                paramsPadrao(tr);
                db::TTransactionGuard guarda(tr);
                TIBSQL q(&bd, &tr);
                q.SQL().SetText("insert into GERAL_ESQUEMA_TRAVA (ID) values (1)");
                q.ExecQuery();
                guarda.Commit();
                break;
            } catch (const EIBError& e) {
                if (tentativa >= 50 || !(e.IsUpdateConflict() || e.HasCode(isc::unique_key_violation) ||
                                         e.HasCode(isc::no_dup)))
                    throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        bool avisado = false;
        for (;;) {
            tr_.Params().Clear();
            for (const char* p : {"read_committed", "rec_version"}) tr_.Params().Add(p);
            if (avisado) {
                tr_.Params().Add("wait");
                tr_.Params().Add("lock_timeout=5");
            } else {
                tr_.Params().Add("nowait");
            }
            try {
                // transaction by hand: held until the update ends, then rolled back.
                tr_.StartTransaction();
                TIBSQL q(&bd, &tr_);
                q.SQL().SetText("update GERAL_ESQUEMA_TRAVA set DATAHORA = localtimestamp where ID = 1");
                q.ExecQuery();
                return;
            } catch (const EIBError& e) {
                db::RollbackQuietly(tr_);
                if (!e.IsUpdateConflict()) throw;
                if (!avisado && progresso)
                    progresso("Outra estação está atualizando o banco de dados; aguardando que ela termine...");
                avisado = true;
            }
        }
    }
    ~TTravaAtualizacao() { db::RollbackQuietly(tr_); }
    TTravaAtualizacao(const TTravaAtualizacao&) = delete;
    TTravaAtualizacao& operator=(const TTravaAtualizacao&) = delete;

private:
    TIBTransaction tr_;
};

// A database error the user can act on, in the update's words.
std::string erroDoPasso(const std::string& onde, const rtl::Exception& e) {
    const auto* ib = dynamic_cast<const EIBError*>(&e);
    if (ib && (ib->IsUpdateConflict() || ib->HasCode(335544453 /* obj_in_use */)))
        return "Não foi possível atualizar o banco de dados " + onde +
               ": o que ele altera está em uso por outra conexão (um programa aberto em outra estação). Feche os "
               "programas das outras estações e inicie de novo: a atualização continua de onde parou.\n" +
               e.Message();
    return "Erro ao atualizar o banco de dados " + onde + ":\n" + e.Message();
}

// Runs a step or definition from the statement its record reached: each DDL
// statement is committed (the engine uses a table only once the transaction
// that made it has committed) together with the count of statements done,
// the other statements with the next commit; the unit's own record goes
// with its last statement, and its count is then removed. Cut short at any
// moment, the unit is left at its last commit, unrecorded, and the next
// update goes on from there.
void executarUnidade(TIBDatabase& bd, const TUnidade& u, int feitas, const std::function<void(TIBTransaction&)>& registrar) {
    const std::vector<std::string> instrucoes = TIBScript::SplitStatements(u.Texto);
    const int total = static_cast<int>(instrucoes.size());
    // A statement waits for what other connections hold: a procedure another
    // station's engine keeps compiled (every connection that commits runs
    // the commit trigger of the stock) is given up by it when asked, a row
    // it is writing when it commits.
    TIBTransaction tr(&bd);
    for (const char* p : {"read_committed", "rec_version", "wait", "lock_timeout=30"}) tr.Params().Add(p);
    try {
        TTransactionGuard guarda(tr);
        tr.EnsureStarted();
        TIBSQL marca(&bd, &tr);
        marca.SQL().SetText(
            "update or insert into GERAL_ESQUEMA_ANDAMENTO (UNIDADE, HASH, FEITAS, DATAHORA) values (:UNIDADE, :HASH, "
            ":FEITAS, localtimestamp) matching (UNIDADE)");
        const auto marcar = [&](int n) {
            marca.ParamByName("UNIDADE")->SetAsString(u.Chave);
            marca.ParamByName("HASH")->SetAsString(u.Hash);
            marca.ParamByName("FEITAS")->SetAsInteger(n);
            marca.ExecQuery();
            marca.Close();
        };
        for (int i = feitas; i < total; ++i) {
            ponto(u.Descricao, i, total, false);
            const std::string& instrucao = instrucoes[static_cast<size_t>(i)];
            const std::string m = TIBScript::UpperWords(instrucao);
            if (m == "COMMIT" || m == "COMMIT WORK") {
                marcar(i + 1);
                tr.CommitRetaining();
                continue;
            }
            if (m == "ROLLBACK" || m == "ROLLBACK WORK")
                throw EEsquema("Instrução não aceita num passo do esquema: " + instrucao);
            if (m.compare(0, 12, "SET AUTODDL ") == 0 || m.compare(0, 16, "SET SQL DIALECT ") == 0 ||
                m.compare(0, 10, "SET NAMES ") == 0)
                continue;
            TIBSQL q(&bd, &tr);
            q.SetParamCheck(false);
            q.SQL().SetText(instrucao);
            q.ExecQuery();
            const bool ddl = q.SQLType() == TIBSQLTypes::DDL;
            q.Close();
            q.Unprepare();
            ponto(u.Descricao, i, total, true);
            if (ddl) {
                marcar(i + 1);
                tr.CommitRetaining();
            }
        }
        ponto(u.Descricao, total, total, false);
        registrar(tr);
        TIBSQL fim(&bd, &tr);
        fim.SQL().SetText("delete from GERAL_ESQUEMA_ANDAMENTO where UNIDADE = :UNIDADE");
        fim.ParamByName("UNIDADE")->SetAsString(u.Chave);
        fim.ExecQuery();
        guarda.Commit();
    } catch (const EEsquema&) {
        throw;
    } catch (const rtl::Exception& e) {
        throw EEsquema(erroDoPasso("no " + u.Descricao, e));
    }
}

// May the connection's account change the database's structure (its owner,
// SYSDBA, or the administrators' role)?
bool podeAlterarEstrutura(TIBDatabase& bd) {
    bool pode = false;
    ler(bd,
        "select iif(current_user = 'SYSDBA' or current_role = 'RDB$ADMIN' or current_user = "
        "(select trim(MON$OWNER) from MON$DATABASE), 1, 0) from RDB$DATABASE",
        [&](TIBSQL& q) { pode = q.Fields(0)->AsInteger() == 1; });
    return pode;
}

std::string comandoAtualizar(TIBDatabase& bd, const TNivelEsquema& n) {
    return std::string(n.Vovozez ? "quarv-schema vovozez " : "quarv-schema atualizar ") + bd.DatabaseName;
}

[[noreturn]] void recusar(TIBDatabase& bd, const TNivelEsquema& n) {
    throw EEsquemaIncompativel(n, OrientacaoVersaoIncompativel(bd, n));
}

// Stamps the version, at the update's start (so that an older program meets
// a newer database even while the update is under way) and at its end.
void carimbarVersao(TIBDatabase& bd) {
    if (!tabelaExiste(bd, "GERAL")) return;
    TIBTransaction tr(&bd);
    paramsPadrao(tr);
    db::TTransactionGuard guarda(tr);
    gravarVersao(bd, tr);
    guarda.Commit();
}

// Brings the database to the level of the steps and definitions given.
int atualizarCom(TIBDatabase& bd, const std::vector<TPassoEsquema>& passos,
                 const std::vector<std::pair<std::string_view, std::string_view>>& definicoes,
                 const TProgressoEsquema& progresso, int ultimoPasso = std::numeric_limits<int>::max()) {
    bd.CheckActive();
    const bool comDefinicoes = !definicoes.empty();
    const bool vovozez = &passos == &PassosEsquemaVovozez();
    TNivelEsquema nivel = nivelDe(lerRegistros(bd, comDefinicoes), passos, definicoes);
    nivel.Vovozez = vovozez;
    if (nivel.Adiante()) recusar(bd, nivel);
    if (!nivel.Atras()) return 0;
    if (!podeAlterarEstrutura(bd)) recusar(bd, nivel);
    garantirRegistros(bd, comDefinicoes);
    TTravaAtualizacao trava(bd, progresso);
    // What another station's update may have done meanwhile.
    TRegistros registros = lerRegistros(bd, comDefinicoes);
    nivel = nivelDe(registros, passos, definicoes);
    nivel.Vovozez = vovozez;
    if (nivel.Adiante()) recusar(bd, nivel);
    if (!nivel.Atras()) return 0;
    if (nivel.VersaoBanco != nivel.VersaoPrograma) carimbarVersao(bd);
    const auto contar = [&](size_t i, size_t n) { return " (" + std::to_string(i) + " de " + std::to_string(n) + ")"; };
    const auto retomar = [&](const TUnidade& u) {
        const auto a = registros.Andamento.find(u.Chave);
        if (a == registros.Andamento.end()) return 0;
        if (a->second.Hash != u.Hash) return -1;
        return a->second.Feitas;
    };
    int executados = 0;
    std::vector<const TPassoEsquema*> faltando;
    for (const TPassoEsquema& p : passos)
        if (p.Numero <= ultimoPasso &&
            std::find(nivel.PassosFaltando.begin(), nivel.PassosFaltando.end(), p.Numero) != nivel.PassosFaltando.end())
            faltando.push_back(&p);
    for (size_t i = 0; i < faltando.size(); ++i) {
        const TPassoEsquema& passo = *faltando[i];
        const TUnidade u{chavePasso(passo.Numero), "passo " + passo.Nome, passo.Script, rtl::SHA256Hex(passo.Script)};
        const int feitas = retomar(u);
        // A step's statements done by another text of it cannot be
        // taken for this one's.
        if (feitas < 0)
            throw EEsquema("Erro ao atualizar o banco de dados no " + u.Descricao +
                           ": a atualização interrompida o começou com outro texto do passo. Termine-a com a versão "
                           "do sistema que a começou.");
        if (progresso)
            progresso("Atualizando o banco de dados: " + u.Descricao + contar(i + 1, faltando.size()) +
                      (feitas > 0 ? ", retomado da instrução " + std::to_string(feitas + 1) : std::string()) + "...");
        executarUnidade(bd, u, feitas, [&](TIBTransaction& tr) {
            // Steps whose data come from files of the program rather than DDL.
            if (passo.Nome == "051_municipios") CarregarMunicipios(bd, tr);
            TIBSQL reg(&bd, &tr);
            reg.SQL().SetText("insert into GERAL_ESQUEMA (PASSO, NOME) values (:PASSO, :NOME)");
            reg.ParamByName("PASSO")->SetAsInteger(passo.Numero);
            reg.ParamByName("NOME")->SetAsString(passo.Nome);
            reg.ExecQuery();
        });
        ++executados;
    }
    // Then the definitions whose text is not the one they last ran in, each
    // recorded with the version that ran it.
    if (comDefinicoes) {
        std::vector<std::pair<std::string_view, std::string_view>> pendentes;
        for (const auto& d : definicoes)
            if (std::find(nivel.DefinicoesPendentes.begin(), nivel.DefinicoesPendentes.end(), d.first) !=
                nivel.DefinicoesPendentes.end())
                pendentes.push_back(d);
        for (size_t i = 0; i < pendentes.size(); ++i) {
            const auto& [nome, texto] = pendentes[i];
            const TUnidade u{chaveDefinicao(nome), "definições " + std::string(nome), texto, rtl::SHA256Hex(texto)};
            // A definition is written whole as it is now: one begun in
            // another text runs again from its start.
            const int feitas = std::max(0, retomar(u));
            if (progresso)
                progresso("Atualizando o banco de dados: " + u.Descricao + contar(i + 1, pendentes.size()) + "...");
            executarUnidade(bd, u, feitas, [&](TIBTransaction& tr) {
                TIBSQL reg(&bd, &tr);
                reg.SQL().SetText(
                    "update or insert into GERAL_DEFINICOES (NOME, HASH, DATAHORA, VERSAO) "
                    "values (:NOME, :HASH, localtimestamp, :VERSAO) matching (NOME)");
                reg.ParamByName("NOME")->SetAsString(std::string(nome));
                reg.ParamByName("HASH")->SetAsString(u.Hash);
                reg.ParamByName("VERSAO")->SetAsString(VersaoPrograma());
                reg.ExecQuery();
            });
        }
    }
    TIBTransaction tr(&bd);
    paramsPadrao(tr);
    db::TTransactionGuard guarda(tr);
    gravarVersao(bd, tr);
    guarda.Commit();
    return executados;
}

std::vector<TPassoEsquema> passosDe(const std::vector<std::pair<std::string_view, std::string_view>>& textos) {
    std::vector<TPassoEsquema> r;
    for (const auto& [nome, texto] : textos) r.push_back({std::stoi(std::string(nome)), std::string(nome), texto});
    // In number order, however many digits a number has (step 1000 after 999).
    std::stable_sort(r.begin(), r.end(),
                     [](const TPassoEsquema& a, const TPassoEsquema& b) { return a.Numero < b.Numero; });
    return r;
}
}  // namespace

bool TNivelEsquema::Adiante() const {
    return !PassosDesconhecidos.empty() || !DefinicoesMaisNovas.empty() ||
           (!VersaoBanco.empty() && CompararVersoes(VersaoBanco, VersaoPrograma) > 0);
}

bool TNivelEsquema::Atras() const {
    return !Adiante() && (!PassosFaltando.empty() || !DefinicoesPendentes.empty() || Interrompida ||
                          VersaoBanco != VersaoPrograma);
}

std::string TNivelEsquema::DescricaoPrograma() const {
    return VersaoPrograma + " (passo " + std::to_string(UltimoPassoPrograma) + ")";
}

std::string TNivelEsquema::DescricaoBanco() const {
    std::string r = versaoOuNenhuma(VersaoBanco) + " (passo " + std::to_string(UltimoPassoBanco);
    if (!PassosDesconhecidos.empty())
        r += "; passos que esta versão do sistema não conhece: " + listaPassos(PassosDesconhecidos);
    else if (!PassosFaltando.empty())
        r += "; faltam os passos " + listaPassos(PassosFaltando);
    return r + ")";
}

std::string MensagemVersaoIncompativel(const TNivelEsquema& n) {
    return "A versão do banco de dados é incompatível com esta versão do sistema.\r\rVersão do Sistema: " +
           n.DescricaoPrograma() + "\rVersão do Banco de Dados: " + n.DescricaoBanco();
}

EEsquemaIncompativel::EEsquemaIncompativel(const TNivelEsquema& nivel, std::string orientacao)
    : EEsquema(MensagemVersaoIncompativel(nivel) + "\r\r" + orientacao), nivel_(nivel),
      orientacao_(std::move(orientacao)) {}

std::string OrientacaoVersaoIncompativel(TIBDatabase& bd, const TNivelEsquema& n) {
    if (n.Adiante())
        return "O banco de dados está numa versão mais nova do sistema (" + versaoOuNenhuma(n.VersaoBanco) +
               "). Instale nesta estação a versão que o atualizou, ou uma mais nova. Nada foi alterado no banco de "
               "dados.";
    if (!n.Atras()) return {};
    if (podeAlterarEstrutura(bd))
        return "O banco de dados é atualizado para esta versão quando o programa inicia, ou com:\r" +
               comandoAtualizar(bd, n);
    std::string usuario;
    ler(bd, "select current_user from RDB$DATABASE", [&](TIBSQL& q) { usuario = rtl::Trim(q.Fields(0)->AsString()); });
    return "O banco de dados precisa ser atualizado para esta versão, e o usuário \"" + usuario +
           "\" não pode alterar a estrutura dele. Com o usuário dono do banco de dados (ou SYSDBA), execute:\r" +
           comandoAtualizar(bd, n) + "\rNada foi alterado no banco de dados.";
}

TNivelEsquema NivelBaseDados(TIBDatabase& bd) {
    return nivelDe(lerRegistros(bd, true), PassosEsquema(), TextosDefinicoes());
}

TNivelEsquema NivelBaseVovozez(TIBDatabase& bd) {
    TNivelEsquema n = nivelDe(lerRegistros(bd, false), PassosEsquemaVovozez(), {});
    n.Vovozez = true;
    return n;
}

void ObservarAtualizacao(std::function<void(const TPontoAtualizacao&)> o) { observador() = std::move(o); }

const std::vector<TPassoEsquema>& PassosEsquema() {
    // Each file's name starts with its step number (checked when building).
    static const std::vector<TPassoEsquema> passos = passosDe(TextosEsquema());
    return passos;
}

int AtualizarBaseDados(TIBDatabase& bd, const TProgressoEsquema& progresso) {
    return atualizarCom(bd, PassosEsquema(), TextosDefinicoes(), progresso);
}

const std::vector<TPassoEsquema>& PassosEsquemaVovozez() {
    static const std::vector<TPassoEsquema> passos = passosDe(TextosEsquemaVovozez());
    return passos;
}

int AtualizarBaseVovozez(TIBDatabase& bd, const TProgressoEsquema& progresso) {
    return atualizarCom(bd, PassosEsquemaVovozez(), {}, progresso);
}

namespace {
// A database on this machine (a path without a host) is made under a name of
// its own beside the final one and takes its name only when it is whole, so a
// program killed while making it leaves no half-made database that the next
// start would take for a ready one; that leftover is removed and made again.
std::string caminhoEmConstrucao(const std::string& caminho) { return caminho + ".criando"; }

void preencherBaseNova(TIBDatabase& bd, const std::function<void(TIBDatabase&)>& preencher) {
    try {
        preencher(bd);
    } catch (...) {
        // A half-made database is not left behind.
        try {
            bd.DropDatabase();
        } catch (...) {
        }
        throw;
    }
    bd.Close();
}

void criarBase(const std::string& caminho, const TOpcoesBaseDados& opcoes,
               const std::function<void(TIBDatabase&)>& preencher) {
    const bool local = db::TConexao::Ler(caminho).Local();
    if (local && rtl::FileExists(caminho))
        throw EEsquema("O banco de dados " + caminho + " já existe. Nada foi alterado.");
    const std::string destino = local ? caminhoEmConstrucao(caminho) : caminho;
    if (local && rtl::FileExists(destino)) rtl::DeleteFile(destino);
    TIBDatabase bd;
    bd.DatabaseName = destino;
    AplicarOpcoes(bd, opcoes);
    bd.Params().Add("page_size=" + rtl::IntToStr(opcoes.TamanhoPagina));
    bd.Params().Add("default_character_set=" + opcoes.CharacterSet);
    // The steps run without a flush at each commit (hundreds of them); the
    // forced writes asked for are switched on once the database is whole.
    bd.Params().Add("force_write=0");
    bd.CreateDatabase();
    preencherBaseNova(bd, preencher);
    if (opcoes.GravacaoForcada) {
        TIBDatabase f;
        f.DatabaseName = destino;
        AplicarOpcoes(f, opcoes);
        f.Params().Add("force_write=1");
        f.Open();
        f.Close();
    }
    if (local && !rtl::RenameFile(destino, caminho)) {
        const int erro = errno;
        rtl::DeleteFile(destino);
        throw EEsquema("Não foi possível dar ao banco de dados o nome " + caminho + ": " +
                       rtl::SysErrorMessage(erro));
    }
}
}  // namespace

void CriarBaseDados(const std::string& caminho, const TOpcoesBaseDados& opcoes) {
    criarBase(caminho, opcoes, [&](TIBDatabase& bd) {
        // A database of an earlier step gets no definitions: those of its time
        // are not kept, and today's may read columns of later steps.
        if (opcoes.UltimoPasso > 0) atualizarCom(bd, PassosEsquema(), {}, {}, opcoes.UltimoPasso);
        else AtualizarBaseDados(bd);
        TIBTransaction tr(&bd);
        paramsPadrao(tr);
        db::TTransactionGuard guarda(tr);
        if (opcoes.EmpresaDemonstracao) inserirEmpresa(bd, tr);
        inserirUsuario(bd, tr, opcoes);
        // After the first user, who keeps the first person's code.
        if (opcoes.EmpresaDemonstracao && opcoes.CadastrosBalcao) inserirCadastrosBalcao(bd, tr);
        guarda.Commit();
    });
}

void CriarBaseVovozez(const std::string& caminho, const TOpcoesBaseDados& opcoes) {
    criarBase(caminho, opcoes, [](TIBDatabase& bd) { AtualizarBaseVovozez(bd); });
}

const char* NomeArquivoBaseLocal(TBaseLocal base) {
    return base == TBaseLocal::Pagamentos ? "DADOS.FDB" : "PDVQUARV.FDB";
}

void CriarBaseLocal(TBaseLocal base, const std::string& caminho, const TOpcoesBaseDados& opcoes) {
    const std::string_view nome = base == TBaseLocal::Pagamentos ? "DADOS" : "PDVQUARV";
    std::string_view texto;
    for (const auto& [n, t] : TextosEsquemaLocal())
        if (n == nome) texto = t;
    TIBDatabase bd;
    bd.DatabaseName = caminho;
    AplicarOpcoes(bd, opcoes);
    bd.Params().Add("page_size=" + rtl::IntToStr(opcoes.TamanhoPagina));
    bd.Params().Add("default_character_set=" + opcoes.CharacterSet);
    if (!opcoes.GravacaoForcada) bd.Params().Add("force_write=0");
    bd.CreateDatabase();
    try {
        TIBTransaction tr(&bd);
        paramsPadrao(tr);
        TTransactionGuard guarda(tr);
        TIBScript script(&bd, &tr);
        script.Script().SetText(texto);
        script.ExecuteScript();
        guarda.Commit();
    } catch (...) {
        try {
            bd.DropDatabase();
        } catch (...) {
        }
        throw;
    }
    bd.Close();
}

namespace {
// Tables added to a local file after its first version: each one missing is
// made by its statement in the file's text ("create table <name> (" up to
// ");"), the names coming from the caller's list, never from data.
void criarTabelasLocaisNovas(TIBDatabase& bd, std::string_view arquivo, std::initializer_list<const char*> tabelas) {
    std::string_view texto;
    for (const auto& [n, t] : TextosEsquemaLocal())
        if (n == arquivo) texto = t;
    for (const char* tabela : tabelas) {
        TIBTransaction tr(&bd);
        paramsPadrao(tr);
        TTransactionGuard guarda(tr);
        TIBSQL q(&bd, &tr);
        q.SQL().SetText("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :T");
        q.ParamByName("T")->SetAsString(tabela);
        q.ExecQuery();
        const bool existe = q.Fields(0)->AsInteger() > 0;
        q.Close();
        if (existe) continue;
        const size_t ini = texto.find(std::string("create table ") + tabela + " (");
        const size_t fim = ini == std::string_view::npos ? ini : texto.find(");", ini);
        if (fim == std::string_view::npos)
            throw EEsquema(std::string("Tabela ") + tabela + " ausente do esquema local " + std::string(arquivo));
        q.SQL().SetText(std::string(texto.substr(ini, fim + 1 - ini)));
        q.ExecQuery();
        guarda.Commit();
    }
}
}  // namespace

void AtualizarBaseLocal(TBaseLocal base, TIBDatabase& bd) {
    struct TColunaNova {
        const char* tabela;
        const char* coluna;
        const char* tipo;
    };
    // Columns added after the first version of each file.
    static const TColunaNova pagamentos[] = {{"PAGAMENTOS", "BANDEIRA", "varchar(2)"},
                                             {"PAGAMENTOS", "AUTORIZACAO", "varchar(40)"}};
    if (base == TBaseLocal::Recuperacao) {
        criarTabelasLocaisNovas(bd, "PDVQUARV", {"PIX_COBRANCA"});
        return;
    }
    for (const TColunaNova& c : pagamentos) {
        TIBTransaction tr(&bd);
        paramsPadrao(tr);
        TTransactionGuard guarda(tr);
        TIBSQL q(&bd, &tr);
        q.SQL().SetText("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :T and "
                        "RDB$FIELD_NAME = :C");
        q.ParamByName("T")->SetAsString(c.tabela);
        q.ParamByName("C")->SetAsString(c.coluna);
        q.ExecQuery();
        const bool existe = q.Fields(0)->AsInteger() > 0;
        q.Close();
        if (existe) continue;
        // The names come from the list above, never from data.
        q.SQL().SetText(std::string("alter table ") + c.tabela + " add " + c.coluna + " " + c.tipo);
        q.ExecQuery();
        guarda.Commit();
    }
}

std::vector<std::string> CriarBasesLocais(const std::string& pasta, const TOpcoesBaseDados& opcoes) {
    std::string p = pasta;
    if (!p.empty() && p.back() != '/') p += '/';
    std::vector<std::string> feitos;
    for (TBaseLocal b : {TBaseLocal::Pagamentos, TBaseLocal::Recuperacao}) {
        const std::string arquivo = p + NomeArquivoBaseLocal(b);
        if (rtl::FileExists(arquivo)) continue;
        CriarBaseLocal(b, arquivo, opcoes);
        feitos.push_back(arquivo);
    }
    return feitos;
}

}  // namespace quarv
