#include "schema/testing/BaseAnterior.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/db/Conexao.h"
#include "platform/db/IBScript.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "schema/Municipios.h"

namespace quarv::teste {

using namespace db;

namespace {

std::string PastaDados() { return std::string(QUARV_SOURCE_DIR) + "/schema/testdata/"; }

std::string LerArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    if (!f) throw EEsquema("Dados de teste ausentes: " + caminho);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The entries of a folder of the archive, by name, in the order of their
// numbers when they have them (as that release sorted its steps).
std::vector<std::pair<std::string, std::string>> Pasta(const std::string& zip, const std::string& pasta, bool numerados) {
    std::vector<std::pair<std::string, std::string>> r;
    for (const rtl::TZipEntry& e : rtl::ZipList(zip)) {
        if (e.IsDirectory || e.Name.rfind(pasta + "/", 0) != 0 || !rtl::EndsText(".sql", e.Name)) continue;
        std::string nome = e.Name.substr(pasta.size() + 1);
        nome.resize(nome.size() - 4);
        r.emplace_back(nome, rtl::ZipReadEntry(zip, e.Name));
    }
    std::stable_sort(r.begin(), r.end(), [&](const auto& a, const auto& b) {
        return numerados ? std::stoi(a.first) < std::stoi(b.first) : a.first < b.first;
    });
    return r;
}

// A script on a transaction of its own, each DDL statement committed as that
// release's runner did.
void Script(TIBDatabase& bd, const std::string& texto) {
    TIBTransaction tr(&bd);
    TTransactionGuard guarda(tr);
    TIBScript script(&bd, &tr);
    script.Script().SetText(texto);
    script.ExecuteScript();
    guarda.Commit();
}

TIBDatabase& Criar(TIBDatabase& bd, const std::string& caminho, const TOpcoesBaseDados& o) {
    bd.DatabaseName = caminho;
    AplicarOpcoes(bd, o);
    bd.Params().Add("page_size=" + rtl::IntToStr(o.TamanhoPagina));
    bd.Params().Add("default_character_set=" + o.CharacterSet);
    if (!o.GravacaoForcada) bd.Params().Add("force_write=0");
    bd.CreateDatabase();
    return bd;
}

// That release's update of a new database: its record of the steps, each
// step in number order on a transaction of its own with its record, then
// (for the shared database) each definition with the hash of its text, and
// the version stamp.
void Passos(TIBDatabase& bd, const std::vector<std::pair<std::string, std::string>>& passos,
            const std::vector<std::pair<std::string, std::string>>* definicoes, const std::string& versao) {
    Script(bd, "create table GERAL_ESQUEMA (PASSO integer not null, NOME varchar(63), DATAHORA timestamp default "
               "localtimestamp, constraint PK_GERAL_ESQUEMA primary key (PASSO))");
    for (const auto& [nome, texto] : passos) {
        TIBTransaction tr(&bd);
        TTransactionGuard guarda(tr);
        TIBScript script(&bd, &tr);
        script.Script().SetText(texto);
        script.ExecuteScript();
        if (nome == "051_municipios") CarregarMunicipios(bd, tr);
        TIBSQL reg(&bd, &tr);
        reg.SQL().SetText("insert into GERAL_ESQUEMA (PASSO, NOME) values (:PASSO, :NOME)");
        reg.ParamByName("PASSO")->SetAsInteger(std::stoi(nome));
        reg.ParamByName("NOME")->SetAsString(nome);
        reg.ExecQuery();
        guarda.Commit();
    }
    if (definicoes) {
        Script(bd, "create table GERAL_DEFINICOES (NOME varchar(63) not null, HASH char(64), DATAHORA timestamp "
                   "default localtimestamp, constraint PK_GERAL_DEFINICOES primary key (NOME))");
        for (const auto& [nome, texto] : *definicoes) {
            TIBTransaction tr(&bd);
            TTransactionGuard guarda(tr);
            TIBScript script(&bd, &tr);
            script.Script().SetText(texto);
            script.ExecuteScript();
            TIBSQL reg(&bd, &tr);
            reg.SQL().SetText("update or insert into GERAL_DEFINICOES (NOME, HASH, DATAHORA) values (:NOME, :HASH, "
                              "localtimestamp) matching (NOME)");
            reg.ParamByName("NOME")->SetAsString(nome);
            reg.ParamByName("HASH")->SetAsString(rtl::SHA256Hex(texto));
            reg.ExecQuery();
            guarda.Commit();
        }
    }
    TIBTransaction tr(&bd);
    TTransactionGuard guarda(tr);
    TIBSQL q(&bd, &tr);
    q.SQL().SetText("select count(*) from GERAL");
    q.ExecQuery();
    const bool vazio = q.Fields(0)->AsInteger() == 0;
    q.Close();
    q.SQL().SetText(vazio ? "insert into GERAL (VERSAO_BANCO) values (:VERSAO)" : "update GERAL set VERSAO_BANCO = :VERSAO");
    q.ParamByName("VERSAO")->SetAsString(versao);
    q.ExecQuery();
    guarda.Commit();
}

// A text of the data with each "@NOME@" given its value.
std::string ComValores(std::string texto, const std::vector<std::pair<std::string, std::string>>& valores) {
    for (const auto& [nome, valor] : valores) texto = rtl::StringReplace(texto, "@" + nome + "@", valor, rtl::rfReplaceAll);
    return texto;
}

}  // namespace

const TLancamentoAnterior& LancamentoAnterior() {
    static const TLancamentoAnterior l = [] {
        TLancamentoAnterior r;
        // The newest release kept.
        for (const auto& e : std::filesystem::directory_iterator(PastaDados())) {
            const std::string nome = e.path().filename().string();
            if (nome.rfind("versao-", 0) != 0 || !rtl::EndsText(".zip", nome)) continue;
            const std::string versao = nome.substr(7, nome.size() - 11);
            if (r.Versao.empty() || CompararVersoes(versao, r.Versao) > 0) r.Versao = versao;
        }
        const std::string zip = PastaDados() + "versao-" + r.Versao + ".zip";
        r.Passos = Pasta(zip, "sql", true);
        r.Definicoes = Pasta(zip, "definicoes", false);
        r.PassosVovozez = Pasta(zip, "vovozez", true);
        if (r.Passos.empty() || r.Definicoes.empty() || r.PassosVovozez.empty())
            throw EEsquema("O esquema da versão " + r.Versao + " está incompleto em " + zip);
        return r;
    }();
    return l;
}

void CriarBaseAnterior(const std::string& caminho, const TOpcoesBaseDados& opcoes, const std::string& senha) {
    const TLancamentoAnterior& l = LancamentoAnterior();
    TIBDatabase bd;
    Criar(bd, caminho, opcoes);
    Passos(bd, l.Passos, &l.Definicoes, l.Versao);
    // What that release's tool wrote after its steps.
    const std::string md5 =
        rtl::MD5Hex(rtl::FromUtf8(senha, rtl::TEncoding::Windows1252, rtl::Unmappable::Raise));
    Script(bd, ComValores(LerArquivo(PastaDados() + "criacao-" + l.Versao + ".sql"), {{"SENHA_MD5", md5}}));
    bd.Close();
}

void CriarBaseVovozezAnterior(const std::string& caminho, const TOpcoesBaseDados& opcoes) {
    const TLancamentoAnterior& l = LancamentoAnterior();
    TIBDatabase bd;
    Criar(bd, caminho, opcoes);
    Passos(bd, l.PassosVovozez, nullptr, l.Versao);
    bd.Close();
}

void PreencherLojaAnterior(TIBDatabase& bd, const std::vector<std::pair<std::string, std::string>>& segredos) {
    Script(bd, ComValores(LerArquivo(PastaDados() + "loja-" + LancamentoAnterior().Versao + ".sql"), segredos));
}

}  // namespace quarv::teste
