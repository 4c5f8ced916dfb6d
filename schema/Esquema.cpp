#include "schema/Esquema.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "platform/db/Conexao.h"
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

// The steps' own record, kept beside GERAL.
void garantirRegistroPassos(TIBDatabase& bd) {
    if (tabelaExiste(bd, "GERAL_ESQUEMA")) return;
    TIBTransaction tr(&bd);
    db::TTransactionGuard guarda(tr);
    TIBSQL q(&bd, &tr);
    q.SQL().SetText(
        "create table GERAL_ESQUEMA (PASSO integer not null, NOME varchar(63), "
        "DATAHORA timestamp default localtimestamp, constraint PK_GERAL_ESQUEMA primary key (PASSO))");
    q.ExecQuery();
    guarda.Commit();
}

// The record of the definitions run (with the hash of the text each ran in),
// beside the steps'.
void garantirRegistroDefinicoes(TIBDatabase& bd) {
    if (tabelaExiste(bd, "GERAL_DEFINICOES")) return;
    TIBTransaction tr(&bd);
    db::TTransactionGuard guarda(tr);
    TIBSQL q(&bd, &tr);
    q.SQL().SetText(
        "create table GERAL_DEFINICOES (NOME varchar(63) not null, HASH char(64), "
        "DATAHORA timestamp default localtimestamp, constraint PK_GERAL_DEFINICOES primary key (NOME))");
    q.ExecQuery();
    guarda.Commit();
}

// Runs a script and what records it in one transaction: both or neither.
void executarRegistrando(TIBDatabase& bd, std::string_view texto,
                         const std::function<void(TIBTransaction&)>& registrar, const std::string& onde) {
    TIBTransaction tr(&bd);
    paramsPadrao(tr);
    try {
        TTransactionGuard guarda(tr);
        TIBScript script(&bd, &tr);
        script.Script().SetText(texto);
        script.ExecuteScript();
        registrar(tr);
        guarda.Commit();
    } catch (const rtl::Exception& e) {
        throw EEsquema("Erro ao atualizar o banco de dados " + onde + ":\n" + e.Message());
    }
}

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
std::set<int> passosExecutados(TIBDatabase& bd) {
    std::set<int> r;
    TIBTransaction tr(&bd);
    paramsPadrao(tr);
    db::TTransactionGuard guarda(tr);
    TIBSQL q(&bd, &tr);
    q.SQL().SetText("select PASSO from GERAL_ESQUEMA");
    for (q.ExecQuery(); !q.Eof(); q.Next()) r.insert(q.Fields(0)->AsInteger());
    q.Close();
    guarda.Commit();
    return r;
}

// Each definition run, with the hash of its text then.
std::map<std::string, std::string> definicoesExecutadas(TIBDatabase& bd) {
    std::map<std::string, std::string> r;
    TIBTransaction tr(&bd);
    paramsPadrao(tr);
    db::TTransactionGuard guarda(tr);
    TIBSQL q(&bd, &tr);
    q.SQL().SetText("select NOME, HASH from GERAL_DEFINICOES");
    for (q.ExecQuery(); !q.Eof(); q.Next()) r[rtl::Trim(q.Fields(0)->AsString())] = rtl::Trim(q.Fields(1)->AsString());
    q.Close();
    guarda.Commit();
    return r;
}
}  // namespace

namespace {
// Runs the steps a database lacks, then the definitions whose text changed,
// and stamps the version.
int atualizarCom(TIBDatabase& bd, const std::vector<TPassoEsquema>& passos,
                 const std::vector<std::pair<std::string_view, std::string_view>>& definicoes,
                 int ultimoPasso = std::numeric_limits<int>::max()) {
    bd.CheckActive();
    std::string versaoBanco = LerVersaoBanco(bd);
    if (!versaoBanco.empty() && CompararVersoes(versaoBanco, VersaoPrograma()) > 0)
        throw EEsquema("A versão do banco de dados (" + versaoBanco +
                       ") é mais nova que a deste programa (" + VersaoPrograma() + "). Nada foi alterado.");
    garantirRegistroPassos(bd);
    // Every step not yet recorded runs, in number order: subsystems keep
    // number ranges of their own, so a database made before a lower-numbered
    // step existed still gets it.
    const std::set<int> feitos = passosExecutados(bd);
    int executados = 0;
    for (const TPassoEsquema& passo : passos) {
        if (feitos.count(passo.Numero)) continue;
        if (passo.Numero > ultimoPasso) break;
        executarRegistrando(
            bd, passo.Script,
            [&](TIBTransaction& tr) {
                // Steps whose data come from files of the program rather than DDL.
                if (passo.Nome == "051_municipios") CarregarMunicipios(bd, tr);
                TIBSQL reg(&bd, &tr);
                reg.SQL().SetText("insert into GERAL_ESQUEMA (PASSO, NOME) values (:PASSO, :NOME)");
                reg.ParamByName("PASSO")->SetAsInteger(passo.Numero);
                reg.ParamByName("NOME")->SetAsString(passo.Nome);
                reg.ExecQuery();
            },
            "no passo " + passo.Nome);
        ++executados;
    }
    // Then the definitions whose text is not the one they last ran in.
    if (!definicoes.empty()) {
        garantirRegistroDefinicoes(bd);
        const std::map<std::string, std::string> definidas = definicoesExecutadas(bd);
        for (const auto& [nome, texto] : definicoes) {
            const std::string hash = rtl::SHA256Hex(texto);
            const auto feita = definidas.find(std::string(nome));
            if (feita != definidas.end() && feita->second == hash) continue;
            executarRegistrando(
                bd, texto,
                [&](TIBTransaction& tr) {
                    TIBSQL reg(&bd, &tr);
                    reg.SQL().SetText(
                        "update or insert into GERAL_DEFINICOES (NOME, HASH, DATAHORA) "
                        "values (:NOME, :HASH, localtimestamp) matching (NOME)");
                    reg.ParamByName("NOME")->SetAsString(std::string(nome));
                    reg.ParamByName("HASH")->SetAsString(hash);
                    reg.ExecQuery();
                },
                "nas definições " + std::string(nome));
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

const std::vector<TPassoEsquema>& PassosEsquema() {
    // Each file's name starts with its step number (checked when building).
    static const std::vector<TPassoEsquema> passos = passosDe(TextosEsquema());
    return passos;
}

int AtualizarBaseDados(TIBDatabase& bd) { return atualizarCom(bd, PassosEsquema(), TextosDefinicoes()); }

const std::vector<TPassoEsquema>& PassosEsquemaVovozez() {
    static const std::vector<TPassoEsquema> passos = passosDe(TextosEsquemaVovozez());
    return passos;
}

int AtualizarBaseVovozez(TIBDatabase& bd) { return atualizarCom(bd, PassosEsquemaVovozez(), {}); }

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
        if (opcoes.UltimoPasso > 0) atualizarCom(bd, PassosEsquema(), {}, opcoes.UltimoPasso);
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
