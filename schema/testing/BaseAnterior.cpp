/*
 * Builds databases at the schema of an earlier release, from the archives and scripts kept in the
 * test data folder, fills one with a shop's data and checks its figures. The archive is read once
 * and shared by every builder. A base is created first, then its steps run, then its definitions
 * if it has them, then the version stamp, and the shop's data goes in last because it needs all
 * those tables. The checks compare stored values with sums taken from the movements and return the
 * differences as texts, so an empty list means that everything agreed.
 */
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
#include "platform/db/TestDatabase.h"
#include "schema/EsquemaTeste.h"
#include "schema/Municipios.h"

namespace quarv::teste {

using namespace db;

namespace {

// The folder comes from a macro fixed at build time, so the source tree must still be in place
// when the program runs. Callers append file names directly, which is why the path ends in a
// slash.
std::string PastaDados() { return std::string(QUARV_SOURCE_DIR) + "/schema/testdata/"; }

// Opened as binary so that the bytes arrive unchanged, line ends included. A file that can't be
// opened raises EEsquema with its path.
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
        // The slash is part of the prefix, so the folder "sql" does not also take in entries of a
        // folder such as "sql2".
        if (e.IsDirectory || e.Name.rfind(pasta + "/", 0) != 0 || !rtl::EndsText(".sql", e.Name)) continue;
        std::string nome = e.Name.substr(pasta.size() + 1);
        // Drops the four characters of ".sql": "sql/051_municipios.sql" ends up as
        // "051_municipios", the name the step is recorded under.
        nome.resize(nome.size() - 4);
        r.emplace_back(nome, rtl::ZipReadEntry(zip, e.Name));
    }
    // std::stoi reads only the leading digits, so "977_x" comes before "1000_x", which plain text
    // order would reverse. A numbered entry must therefore start with its number, or std::stoi
    // throws. Entries of equal number keep their order in the archive.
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

// The page size and character set have to be among the parameters before CreateDatabase, since
// they are settled when the database is made. The caller's own object is returned, and the steps
// then run on it without a separate Open.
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
    // This table has to exist before the loop, because every step ends by inserting its record
    // here.
    Script(bd, "create table GERAL_ESQUEMA (PASSO integer not null, NOME varchar(63), DATAHORA timestamp default "
               "localtimestamp, constraint PK_GERAL_ESQUEMA primary key (PASSO))");
    for (const auto& [nome, texto] : passos) {
        TIBTransaction tr(&bd);
        TTransactionGuard guarda(tr);
        TIBScript script(&bd, &tr);
        script.Script().SetText(texto);
        script.ExecuteScript();
        // The one step that needs more than its script: the municipalities are loaded by code,
        // after the script and before the record, so a load that throws leaves the step
        // unrecorded. The match is on the whole entry name.
        if (nome == "051_municipios") CarregarMunicipios(bd, tr);
        TIBSQL reg(&bd, &tr);
        reg.SQL().SetText("insert into GERAL_ESQUEMA (PASSO, NOME) values (:PASSO, :NOME)");
        // "051_municipios" is recorded as 51. The number is the primary key, so two entries with
        // the same number would fail here.
        reg.ParamByName("PASSO")->SetAsInteger(std::stoi(nome));
        reg.ParamByName("NOME")->SetAsString(nome);
        reg.ExecQuery();
        guarda.Commit();
    }
    // With a null list the table of definitions is not created either; the vovozez base is made
    // that way.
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
            // The hash is taken over the text exactly as read from the archive, so a change of a
            // single byte, even in a line end, gives another value.
            reg.ParamByName("HASH")->SetAsString(rtl::SHA256Hex(texto));
            reg.ExecQuery();
            guarda.Commit();
        }
    }
    TIBTransaction tr(&bd);
    TTransactionGuard guarda(tr);
    TIBSQL q(&bd, &tr);
    // GERAL must have been created by the steps. They may have left it empty or not, so the count
    // decides between inserting the first row and updating what is there.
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
    // The pairs are applied in turn, each to all its occurrences, and a marker with no pair stays
    // in the text. Values go in as plain text without quoting, so each must suit the place where
    // its marker stands.
    for (const auto& [nome, valor] : valores) texto = rtl::StringReplace(texto, "@" + nome + "@", valor, rtl::rfReplaceAll);
    return texto;
}

}  // namespace

const TLancamentoAnterior& LancamentoAnterior() {
    // The lambda runs on the first call only, and later calls return the same object. If it
    // throws, nothing is kept and the next call reads the archive again.
    static const TLancamentoAnterior l = [] {
        TLancamentoAnterior r;
        // The newest release kept.
        for (const auto& e : std::filesystem::directory_iterator(PastaDados())) {
            const std::string nome = e.path().filename().string();
            if (nome.rfind("versao-", 0) != 0 || !rtl::EndsText(".zip", nome)) continue;
            // Removes the 7 characters of "versao-" and the 4 of ".zip": "versao-1.2.3.zip" has
            // 16, which leaves 5, "1.2.3".
            const std::string versao = nome.substr(7, nome.size() - 11);
            // A directory is listed in no particular order, so each version is compared with the
            // highest found so far.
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

// The password is hashed from its Windows-1252 bytes, not its UTF-8 ones: "ç" counts as the single
// byte E7 instead of C3 A7, and a character outside that code page raises an error. The creation
// script is chosen by version, so each archive used here needs its matching "criacao-" file.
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

// Nome is what a caller's pair is matched by, and Chave is the CONFIGURACAO row in which the value
// is looked up.
const std::vector<TSegredoLoja>& SegredosDaLoja() {
    static const std::vector<TSegredoLoja> s = {{"CSC", "nfce.token", "0123456789ABCDEF0123456789ABCDEF"},
                                                {"SMTP", "email.smtp.password", "senha do e-mail, ç"},
                                                {"PIX", "contas.integracao_pix.99999.client_secret", "segredo-do-psp"}};
    return s;
}

std::vector<std::string> ConferirLojaAnterior(TIBDatabase& bd,
                                              const std::vector<std::pair<std::string, std::string>>& segredos) {
    std::vector<std::string> falhas;
    // A mismatch is noted and the checks go on, so one run reports every difference.
    const auto igual = [&](const std::string& o_que, const std::string& obtido, const std::string& esperado) {
        if (obtido != esperado) falhas.push_back(o_que + ": " + obtido + " (esperado " + esperado + ")");
    };
    const auto valor = [&](const std::string& sql) { return test::FirstValue(bd, sql); };
    for (int pessoa : {10, 11, 20}) {
        const std::string s = SaldoExtratoTitulos(bd, pessoa);
        // The last word is the sum of the open titles, and the whole text must be that figure
        // three times. "5.00 4.00 4.00" fails against "4.00 4.00 4.00".
        const std::string titulos = s.substr(s.rfind(' ') + 1);
        igual("saldo, extrato e títulos da pessoa " + std::to_string(pessoa), s,
              titulos + " " + titulos + " " + titulos);
    }
    // Each product's stock: bought (in its units' base measure) less sold,
    // the sale returned given back.
    for (const char* produto : {"P001", "P002"}) {
        const std::string p = produto;
        // Two boxes with a factor of 12 count as 24. A returned sale is itself a COMPRAS row, of
        // type DV, which the filter lets through and so adds back. A product with no movements is
        // expected at zero.
        igual("estoque de " + p, valor("select cast(ESTOQUEC as numeric(18,3)) from PRODUTOS where CODIGO = '" + p + "'"),
              valor("select cast(coalesce((select sum(I.QUANT * I.FATOR_UNIDADE) from ITCOMPRA I join COMPRAS C on "
                    "C.NUMPEDIDO = I.NUMPEDIDO where I.PRODUTO = '" + p +
                    "' and C.TIPO not in ('PC', 'RA')), 0) - coalesce((select sum(I.QUANT * I.FATOR_UNIDADE) from "
                    "ITVENDA I join VENDAS V on V.NUMERO = I.NUMERO where I.PRODUTO = '" + p +
                    "' and V.TIPO in ('V', 'S', 'C', 'M')), 0) as numeric(18,3)) from RDB$DATABASE"));
    }
    // A receivable is open (0) while what was received (less its charges,
    // plus its discounts, renegotiated included) is short of its amount, else
    // settled (1); a payable likewise.
    igual("situação dos títulos a receber",
          valor("select list(NUMDOC || ':' || SITUACAO, ' ') from (select * from RECEBER order by NUMDOC)"),
          valor("select list(R.NUMDOC || ':' || iif(R.VALOR - coalesce((select sum(VALORREC - MULTAREC - JUROREC + "
                "DESCONTO) from RECEBIMENTOS E where E.NUMDOC = R.NUMDOC), 0) - coalesce((select sum(VALOR_QUITADO) "
                "from RENEGOCIACAO_RECEBER_TITULO T where T.NUMDOC_RECEBER = R.NUMDOC), 0) > 0.005, 0, 1), ' ') from "
                "(select * from RECEBER order by NUMDOC) R"));
    // A payable of 400 paid with 396.67 and a discount of 3.33 leaves 0 and is expected as 'S';
    // half a cent of remainder is tolerated. Both sides read PAGAR by ID because the lists are
    // compared as whole texts.
    igual("contas a pagar quitadas", valor("select list(ID || ':' || QUITADO, ' ') from (select * from PAGAR order by ID)"),
          valor("select list(P.ID || ':' || iif(P.VALOR - coalesce((select sum(VALORPAGO - JUROPAGO + DESCONTO) from "
                "PAGAMENTOS G where G.ID = P.ID), 0) > 0.005, 'N', 'S'), ' ') from (select * from PAGAR order by ID) P"));
    // The stored value is compared with the one the caller passed, not with the one in
    // SegredosDaLoja. Pairs whose name is not in that list are skipped.
    for (const auto& [nome, guardado] : segredos)
        for (const TSegredoLoja& s : SegredosDaLoja())
            if (nome == s.Nome)
                igual(std::string("segredo ") + s.Chave,
                      valor(std::string("select VALOR from CONFIGURACAO where NOME = '") + s.Chave + "'"), guardado);
    return falhas;
}

void CriarLojaAnterior(const std::string& caminho, const std::vector<std::pair<std::string, std::string>>& segredos) {
    TOpcoesBaseDados o;
    o.Usuario = "SYSDBA";
    o.GravacaoForcada = false;
    // This call closes its own connection when done, so the database is opened again below with
    // the same options before it is filled.
    CriarBaseAnterior(caminho, o, "segredo");
    TIBDatabase bd;
    bd.DatabaseName = caminho;
    AplicarOpcoes(bd, o);
    bd.Open();
    PreencherLojaAnterior(bd, segredos);
    bd.Close();
}

std::vector<std::string> ConferirLojaAtualizada(const std::string& caminho) {
    TIBDatabase bd;
    bd.DatabaseName = caminho;
    TOpcoesBaseDados o;
    o.Usuario = "SYSDBA";
    AplicarOpcoes(bd, o);
    bd.Open();
    std::vector<std::string> falhas;
    const TNivelEsquema nivel = NivelBaseDados(bd);
    // A wrong level is reported without stopping, and the shop's figures are still checked after
    // it. Nothing here updates the database; that must have been done before the call.
    if (nivel.Atras() || nivel.Adiante())
        falhas.push_back("o banco de dados não está no nível desta versão: " + nivel.DescricaoBanco());
    for (const std::string& f : ConferirLojaAnterior(bd)) falhas.push_back(f);
    bd.Close();
    return falhas;
}

void PreencherLojaAnterior(TIBDatabase& bd, const std::vector<std::pair<std::string, std::string>>& segredos) {
    // The script is the one named after the same release as the archive, so its statements meet
    // the tables and columns of that schema.
    Script(bd, ComValores(LerArquivo(PastaDados() + "loja-" + LancamentoAnterior().Versao + ".sql"), segredos));
}

}  // namespace quarv::teste
