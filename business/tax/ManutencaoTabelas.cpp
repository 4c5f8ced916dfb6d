/*
 * Keeps the tax reference tables up to date from downloaded text files and shows the window that
 * runs the updates. A table object tells its stored and its offered version. Its Atualizar fetches
 * the file, has the lines turned into a TCargaTabela (preparation SQL, one command, one row of
 * parameters per record) and passes that to TScriptAtualizacao, which writes the rows and the new
 * version in one transaction. The IBPT table leaves this path: it keeps the text and lets TDMIbpt
 * load it. The window goes through the tables in their listed order and updates those whose two
 * versions differ.
 */
#include "business/tax/ManutencaoTabelas.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/ServicosFabricante.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/pcnConversao.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/net/Http.h"
#include "platform/net/TabelasSped.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/ui/Dialogs.h"
#include "registers/IBPTDados.h"

namespace quarv {

using namespace rtl;

namespace {

constexpr const char* SecaoTabelas = "TabelasSPED";
// 512 shifted by 20 bits is 536,870,912 bytes, the limit given to ZipReadEntry when a table is
// unpacked into memory.
constexpr uint64_t TamanhoMaximoTabela = uint64_t(512) << 20;

// Every "|" separates; quotes mean nothing.
std::vector<std::string> Campos(const std::string& linha) {
    // Empty fields are kept, because the readers find a column by its position: "a||b" gives "a",
    // "" and "b". A line with n separators gives n + 1 fields.
    std::vector<std::string> r;
    size_t inicio = 0;
    for (;;) {
        const size_t p = linha.find('|', inicio);
        r.push_back(linha.substr(inicio, p == std::string::npos ? std::string::npos : p - inicio));
        if (p == std::string::npos) break;
        inicio = p + 1;
    }
    return r;
}

// The lines of a table file, the header skipped. Text that is not UTF-8 is
// read as Windows-1252.
std::vector<std::string> LinhasArquivo(const std::string& bytes) {
    // The encoding is decided once for the whole file, not line by line.
    const std::string texto = IsValidUtf8(bytes) ? bytes : ToUtf8(bytes, TEncoding::Windows1252);
    std::vector<std::string> r;
    size_t inicio = 0;
    bool primeira = true;
    while (inicio < texto.size()) {
        size_t fim = texto.find('\n', inicio);
        // A last line without a line break still counts. Its end is the end of the text, and
        // inicio then moves past that and ends the loop.
        if (fim == std::string::npos) fim = texto.size();
        std::string linha = texto.substr(inicio, fim - inicio);
        // Files with Windows line ends leave a "\r" here, which would otherwise become part of the
        // last field and spoil a date.
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (!primeira && !linha.empty()) r.push_back(std::move(linha));
        primeira = false;
        inicio = fim + 1;
    }
    return r;
}

// One line of a table split into fields, with its number for error messages. A field past the end
// reads as empty, so a line cut short behaves as if its last columns were blank. The static empty
// string gives the returned reference something lasting to point to.
struct TLeitorLinha {
    std::vector<std::string> f;
    int numero;
    const std::string& operator[](size_t i) const {
        static const std::string vazio;
        return i < f.size() ? f[i] : vazio;
    }
};

// Marked noreturn, so callers can go on as if the value were good without a return of their own.
[[noreturn]] void Invalido(const TLeitorLinha& l, const std::string& oque, const std::string& valor) {
    throw Exception(Format("%s inválido '%s' na linha %d da tabela", {oque, valor, l.numero}));
}

// Executar matches values to the command by position, so the parameter needs no name. A limit of 0
// takes the whole text; a positive one cuts it to that length.
db::TParam Texto(std::string_view s, int limite = 0) {
    db::TParam p("");
    p.SetAsString(limite > 0 ? Copy(s, 1, limite) : std::string(s));
    return p;
}

db::TParam Nulo() { return db::TParam(""); }

db::TParam Inteiro(int v) {
    db::TParam p("");
    p.SetAsInteger(v);
    return p;
}

// A date written ddmmyyyy; empty is null; anything else is refused.
db::TParam Data8(const TLeitorLinha& l, size_t campo) {
    // "05032024" is read as year 2024, month 03, day 05. Length and digits are checked before
    // std::stoi, which would throw an error of its own on letters, and TryEncodeDate then refuses
    // impossible dates such as 31022024.
    const std::string s = Trim(l[campo]);
    db::TParam p("");
    if (s.empty()) return p;
    bool digitos = s.size() == 8;
    for (char c : s) digitos = digitos && c >= '0' && c <= '9';
    TDateTime d = 0;
    // not typed: the table's file, ddmmaaaa by its layout
    if (!digitos || !TryEncodeDate(std::stoi(s.substr(4, 4)), std::stoi(s.substr(2, 2)), std::stoi(s.substr(0, 2)), d))
        Invalido(l, "Data", s);
    p.SetAsDate(d);
    return p;
}

// A number with "." or "," as separator, at most four decimals.
db::TParam Numero(const TLeitorLinha& l, size_t campo, bool obrigatorio) {
    // Reads "1,65" and "1.65" alike. "1.234,56" turns into "1.234.56" and counts as invalid, since
    // strtod stops at the second point. Invalid or empty text is an error in a required column and
    // 0 in an optional one.
    const std::string s = Trim(l[campo]);
    double v = 0;
    std::string t = s;
    for (char& c : t)
        if (c == ',') c = '.';
    char* fim = nullptr;
    if (!t.empty()) v = std::strtod(t.c_str(), &fim);
    // strtod accepts a number followed by other text, so the end pointer has to reach the end of
    // the string: "1.65%" fails. The isfinite test refuses "inf" and "nan", which strtod also
    // reads.
    if (t.empty() || fim == nullptr || *fim != '\0' || !std::isfinite(v)) {
        if (obrigatorio) Invalido(l, "Número", s);
        v = 0;
    }
    db::TParam p("");
    // Rounds to four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346.
    p.SetAsFloat(std::round(v * 10000.0) / 10000.0);
    return p;
}

// dd/mm/yyyy; false when empty or not a date.
bool DataBarras(const std::string& texto, TDateTime& d) {
    // Unlike Data8, this doesn't raise an error on bad text; the CEST load takes a false result as
    // "no limit on this side".
    const std::string s = Trim(texto);
    if (s.size() != 10 || s[2] != '/' || s[5] != '/') return false;
    // Positions 2 and 5 hold the slashes; the other eight must be digits before std::stoi sees
    // them.
    for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
        if (s[i] < '0' || s[i] > '9') return false;
    // not typed: the table's file, dd/mm/aaaa by its layout
    return TryEncodeDate(std::stoi(s.substr(6, 4)), std::stoi(s.substr(3, 2)), std::stoi(s.substr(0, 2)), d);
}

// With no MATCHING clause Firebird finds the row by the primary key, so loading the same file
// twice updates rows instead of failing on duplicates.
constexpr const char* sqlAjusteICMS =
    "update or insert into TIPO_AJUSTE_ICMS (CODIGO, DESCRICAO, UF, DATA_INICIAL, DATA_FINAL) "
    "values (:CODIGO, :DESCRICAO, :UF, :DATA_INICIAL, :DATA_FINAL)";

// The state isn't a column of the file: it is the first two characters of the code, so a code that
// starts with "GO" belongs to GO.
std::vector<db::TParam> LinhaAjusteICMS(const TLeitorLinha& l) {
    return {Texto(l[0]), Texto(l[1], 340), Texto(Copy(l[0], 1, 2)), Data8(l, 2), Data8(l, 3)};
}

constexpr const char* sqlNaturezaReceita =
    "update or insert into TIPO_NATUREZA_RECEITA_PIS_COF (CST, CODIGO, DESCRICAO, DATA_INICIAL, DATA_FINAL, "
    "LISTA_NCM, LISTA_NCM_EX, LISTA_EX_IPI, PIS, COFINS) values (:CST, :CODIGO, :DESCRICAO, :DATA_INICIAL, "
    ":DATA_FINAL, :LISTA_NCM, :LISTA_NCM_EX, :LISTA_EX_IPI, :PIS, :COFINS)";

bool ContemCodigo(std::initializer_list<int> lista, int codigo) {
    for (int c : lista)
        if (c == codigo) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// What each file gives

std::unique_ptr<TCargaTabela> CargaTabelaSped(int codigo, const std::vector<std::string>& linhas, TDateTime hoje) {
    // A code that isn't handled gives back an empty load, which Atualizar takes as nothing to do.
    // The command is chosen first and the lines are read afterwards, so a line refused here stops
    // the update before the database is touched.
    auto carga = std::make_unique<TCargaTabela>();
    auto& c = *carga;
    const bool ajusteICMS =
        ContemCodigo({37, 50, 51, 53, 121, 122, 123, 124, 127, 131, 179, 220, 222, 714, 725, 727, 1015}, codigo);
    switch (codigo) {
        case 1: c.Comando = "update or insert into TIPO_COMBUSTIVEL_ANP (CODIGO, DESCRICAO) values (:CODIGO, :DESCRICAO)"; break;
        case 3: c.Comando = "update or insert into GENEROS (CODIGO, DESCRICAO) values (:CODIGO, :DESCRICAO)"; break;
        // If the highest code is 5600 and the generator stands at 5570, it moves by 30. If it is
        // already ahead, the difference is negative and maxvalue makes it 0, so it doesn't go
        // back. An empty table counts as 0.
        case 4:
            // New cities take codes from the generator, first moved past the
            // highest code in use.
            c.Preparacao = {"select gen_id(GEN_CIDADES_CODIGO, maxvalue(coalesce((select max(CODIGO) from CIDADES), 0) "
                            "- gen_id(GEN_CIDADES_CODIGO, 0), 0)) from RDB$DATABASE"};
            // A city already there under the same name and state keeps its code, which other
            // records may refer to; one not found takes the next code. Name and state are
            // therefore passed twice, once for the inner search and once for the row.
            c.Comando = "update or insert into CIDADES (CODIGO, CIDADE, UF, IBGE, PAIS) values (coalesce((select "
                        "first 1 C.CODIGO from CIDADES C where C.CIDADE = :CIDADE_ATUAL and C.UF = :UF_ATUAL), "
                        "gen_id(GEN_CIDADES_CODIGO, 1)), :CIDADE, :UF, :IBGE, 1058) matching (CIDADE, UF)";
            break;
        case 5:
            c.Comando = "update or insert into TIPO_OBRIGACAO_ICMS (CODIGO, DESCRICAO, DATA_INICIAL, DATA_FINAL) "
                        "values (:CODIGO, :DESCRICAO, :DATA_INICIAL, :DATA_FINAL)";
            break;
        case 6: c.Comando = "update or insert into PAISES (CODIGO, NOME) values (:CODIGO, :NOME)"; break;
        case 7:
            c.Comando = "update or insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values (:CODIGO, :DESCRICAO)";
            break;
        case 19:
            c.Comando = "update or insert into TIPO_AJUSTE_IPI (CODIGO, DESCRICAO, DATA_INICIAL, DATA_FINAL) "
                        "values (:CODIGO, :DESCRICAO, :DATA_INICIAL, :DATA_FINAL)";
            break;
        case 21:
            c.Comando = "update or insert into TIPO_ENQUADRAMENTO_IPI (CODIGO, DESCRICAO) values (:CODIGO, :DESCRICAO)";
            break;
        case 32:
            c.Comando = "update or insert into CLASSE_CONSUMO (TIPO, CODIGO, DESCRICAO, DATA_INICIO, DATA_FIM) "
                        "values (:TIPO, :CODIGO, :DESCRICAO, :DATA_INICIO, :DATA_FIM)";
            break;
        case 141: c.Comando = "update or insert into TIPO_SERVICO_ISSQN (CODIGO, DESCRICAO) values (:CODIGO, :DESCRICAO)"; break;
        case 162:
        case 164: c.Comando = sqlNaturezaReceita; break;
        case 996:
            // Emptying the table removes codes that the file has dropped or that are no longer
            // valid. Executar does this in the same transaction as the inserts, so a failed load
            // leaves the old codes in place.
            c.Preparacao = {"delete from CEST"};
            c.Comando = "update or insert into CEST (CODIGO, DESCRICAO) values (:CODIGO, :DESCRICAO)";
            break;
        default:
            if (!ajusteICMS) return carga;
            c.Comando = sqlAjusteICMS;
    }
    // The increment comes before use, so the first data line is number 2, the header being 1.
    // Blank lines were dropped earlier and aren't counted.
    int numero = 1;
    for (const auto& texto : linhas) {
        const TLeitorLinha l{Campos(texto), ++numero};
        // The values of each row must stand in the order of the placeholders in Comando. Executar
        // checks how many there are, not which is which, so a swapped pair would go into the wrong
        // columns unnoticed.
        switch (codigo) {
            case 1: c.Linhas.push_back({Texto(l[0]), Texto(l[1], 120)}); break;
            case 3:
            case 21:
                c.Linhas.push_back({Texto(l[0]), Texto(l[1])});
                break;
            case 4: {
                if (l[1] == "9999999") break;
                int uf = 0;
                // The first two digits of the IBGE code are the state: 3550308 starts with 35,
                // which is SP. An unknown state stops the whole load.
                if (!TryStrToInt(Copy(l[0], 1, 2), uf) || CodigoUFParaUF(uf).empty()) Invalido(l, "Código IBGE", l[0]);
                const std::string sigla = CodigoUFParaUF(uf);
                c.Linhas.push_back({Texto(l[1]), Texto(sigla), Texto(l[1]), Texto(sigla), Texto(l[0])});
                break;
            }
            case 5:
            case 19:
                c.Linhas.push_back({Texto(l[0]), Texto(l[1]), Data8(l, 2), Data8(l, 3)});
                break;
            case 6:
            case 7:
                c.Linhas.push_back({Texto(l[0]), Texto(l[1], 40)});
                break;
            case 32: c.Linhas.push_back({Inteiro(0), Texto(l[0]), Texto(l[1]), Data8(l, 2), Data8(l, 3)}); break;
            case 141: c.Linhas.push_back({Texto(l[0]), Texto(l[0] + " - " + l[1])}); break;
            case 162:
            case 164: {
                // In this table a code of more than three characters isn't loaded. The break
                // leaves the switch, not the loop, so reading goes on with the next line.
                if (codigo == 164 && Length(l[0]) > 3) break;
                const bool dif = codigo == 162;
                // The two files keep their rates in different columns: 7 and 8, required, for
                // table 162; 8 and 9, optional, for table 164, where a blank becomes 0.
                const db::TParam pis = Numero(l, dif ? 7 : 8, dif), cofins = Numero(l, dif ? 8 : 9, dif);
                // One line of the file makes two rows. A code in table 162 is stored under CST 02
                // and CST 04, one in table 164 under CST 03 and CST 04.
                for (const char* cst : {dif ? "02" : "03", "04"})
                    c.Linhas.push_back({Texto(cst), Texto(l[0]), Texto(l[1], 256), Data8(l, 2), Data8(l, 3), Texto(l[4]),
                                        Texto(l[5]), Texto(l[6]), pis, cofins});
                break;
            }
            case 996: {
                TDateTime inicio = 0, fim = 0;
                // A blank or unreadable date means no limit on that side, so a code with neither
                // date is loaded.
                const bool temInicio = DataBarras(l[2], inicio), temFim = DataBarras(l[3], fim);
                // The time of day is dropped so that a code is still valid throughout its last
                // day: 45356.625 becomes 45356, which isn't later than an end date of 45356.
                const double dia = std::floor(hoje);
                if ((!temInicio || inicio <= dia) && (!temFim || dia <= fim))
                    c.Linhas.push_back({Texto(l[0]), Texto(l[1])});
                break;
            }
            // Just the ICMS adjustment codes reach this point; other codes without a case of their
            // own returned before the loop.
            default: c.Linhas.push_back(LinhaAjusteICMS(l));
        }
    }
    return carga;
}

// Does for the maker's files what CargaTabelaSped does for the SPED ones. An unknown identifier
// gives an empty load.
std::unique_ptr<TCargaTabela> CargaTabelaQuarv(const std::string& identificador, const std::vector<std::string>& linhas) {
    auto carga = std::make_unique<TCargaTabela>();
    auto& c = *carga;
    if (identificador == "ncm")
        c.Comando = "update or insert into NCM (CODIGO, TIPO, DESCRICAO, VIGENCIA_INICIAL, VIGENCIA_FINAL, CODIGO_PAI) "
                    "values (:CODIGO, :TIPO, :DESCRICAO, :VIGENCIA_INICIAL, :VIGENCIA_FINAL, :CODIGO_PAI)";
    else if (identificador == "ncm_cest")
        // A second load of the relation finds its rows: update or insert.
        c.Comando = "update or insert into NCM_CEST (NCM, CEST) values (:NCM, :CEST)";
    else if (identificador == "cenq_ipi")
        c.Comando = "update or insert into TIPO_ENQUADRAMENTO_IPI (CODIGO, DESCRICAO) values (:CODIGO, :DESCRICAO)";
    else if (identificador == "tp_aj_icms_go_bi")
        c.Comando = sqlAjusteICMS;
    else
        return carga;
    int numero = 1;
    for (const auto& texto : linhas) {
        const TLeitorLinha l{Campos(texto), ++numero};
        // A blank type or parent code is stored as null, not as empty text, so "no parent" can't
        // be mistaken for a parent whose code is empty.
        if (identificador == "ncm")
            c.Linhas.push_back({Texto(l[0]), Trim(l[1]).empty() ? Nulo() : Texto(Trim(l[1])), Texto(l[2]), Data8(l, 3),
                                Data8(l, 4), Trim(l[5]).empty() ? Nulo() : Texto(l[5])});
        else if (identificador == "tp_aj_icms_go_bi")
            c.Linhas.push_back(LinhaAjusteICMS(l));
        else
            c.Linhas.push_back({Texto(l[0]), Texto(l[1])});
    }
    return carga;
}

// ---------------------------------------------------------------------------
// Settings of the sources

void ConfigurarTabelasSped(net::TSpedTabelas& cliente) {
    const TIniComum ini;
    cliente.Host = Trim(ini.ReadString(SecaoTabelas, "Endereco", ""));
    // The client may be configured again, so the old list goes first; otherwise hosts would pile
    // up. Blank pieces are dropped: "a, ,b" gives two hosts.
    cliente.HostsDownload.clear();
    for (const auto& h : SplitString(ini.ReadString(SecaoTabelas, "HostsDownload", ""), ","))
        if (!Trim(h).empty()) cliente.HostsDownload.push_back(Trim(h));
    ConfiarAutoridadesTabelasSped(cliente);
}

void ConfiarAutoridadesTabelasSped(net::TSpedTabelas& cliente) {
    // Trust comes from the administrator's file alone, as it is now: an
    // authority taken off it is no longer trusted by a client kept since.
    const std::string autoridades = ValorDaMaquina(SecaoTabelas, "Autoridades");
    cliente.Cliente().SetTrustedAuthorities(!autoridades.empty() && FileExists(autoridades) ? ReadFileBytes(autoridades)
                                                                                           : std::string());
}

// Builds the host list from the settings at each call and checks the address against it and the
// maker's service address.
bool EnderecoTabelaPermitido(const std::string& url) {
    std::vector<std::string> hosts;
    for (const auto& h : SplitString(TIniComum().ReadString(SecaoTabelas, "HostsTabelas", ""), ","))
        if (!Trim(h).empty()) hosts.push_back(Trim(h));
    return net::UrlEmHostPermitido(url, EnderecoServicosWeb(), hosts);
}

// ---------------------------------------------------------------------------
// Running a load

void TScriptAtualizacao::Executar(const TCargaTabela& carga, const std::string& chaveVersao, const std::string& versao) {
    db::TIBDatabase* bd = Database ? Database : GetBancoDados();
    // The preparation, the rows and the version share this transaction, and Commit is the last
    // step. An error at row 500 therefore also undoes the first 499 and the preparation.
    auto tr = NovaTransacao(bd);
    db::TTransactionGuard guarda(*tr);
    for (const auto& sql : carga.Preparacao) {
        db::TIBSQL q(bd, tr.get());
        q.SQL().SetText(sql);
        q.ExecQuery();
        q.Close();
    }
    db::TIBSQL q(bd, tr.get());
    q.SQL().SetText(carga.Comando);
    // Prepared once and then run with new values for each row, which spares the server from
    // parsing the command again for thousands of lines.
    q.Prepare();
    auto& params = q.Params();
    for (const auto& linha : carga.Linhas) {
        // Values are assigned by position, so a row of another length is refused before it runs.
        if (static_cast<int>(linha.size()) != params.Count())
            throw Exception("Número de valores diferente dos parâmetros do comando");
        for (int i = 0; i < params.Count(); ++i) params[i]->AssignParam(linha[i]);
        q.ExecQuery();
    }
    q.Close();
    // Written before the commit, so the recorded version and the rows change together or not at
    // all.
    GravarConfiguracaoNaTransacao(*tr, chaveVersao, TipoConfigTexto, versao);
    guarda.Commit();
}

// ---------------------------------------------------------------------------
// The tables

TTabelaSistema::~TTabelaSistema() {
    // The folder is made on first use; an empty name means there is nothing to remove.
    if (!pasta_.empty()) DeleteTree(pasta_);
}

// The same choice of database as in Executar, so versions are read from where the rows are
// written.
db::TIBDatabase* TTabelaSistema::Banco() const {
    return UpdateScript && UpdateScript->Database ? UpdateScript->Database : GetBancoDados();
}

const std::string& TTabelaSistema::PastaTemporaria() {
    // Created once and kept until the table object is destroyed, so later calls return the same
    // folder.
    if (pasta_.empty()) pasta_ = CreateTempDir({}, "quarv-tabela-");
    return pasta_;
}

std::string TTabelaSistema::GetVersaoAtual() {
    std::string v;
    LerConfiguracao(ChaveVersao(), "", true, v, Banco());
    return v;
}

void TTabelaSistema::SetVersaoAtual(const std::string& versao) {
    GravarConfiguracao(ChaveVersao(), TipoConfigTexto, Variant(versao), Banco());
}

// The steps common to the tables; a derived class mainly supplies GetScript. With no load or an
// empty one it returns quietly and the stored version stays, so the table still counts as out of
// date.
void TTabelaSistema::Atualizar() {
    const std::unique_ptr<TCargaTabela> carga = GetScript();
    if (!carga || carga->Vazia()) return;
    if (!UpdateScript) throw Exception("Componente UpdateScript não associado");
    UpdateScript->Executar(*carga, ChaveVersao(), GetVersaoDisponivel());
}

namespace {
// The listed entry of the table: the last of its id.
const net::TTabelaExternaSped* EntradaSped(const net::TSpedTabelas* cliente, int codigo) {
    if (!cliente) return nullptr;
    // The result points into the client's own list and is valid until that list changes. Ids that
    // aren't numbers are skipped.
    const net::TTabelaExternaSped* r = nullptr;
    for (const auto& t : cliente->Tabelas) {
        int id = 0;
        if (TryStrToInt(Trim(t.Id), id) && id == codigo) r = &t;
    }
    return r;
}
}  // namespace

// A table that isn't on the list has an empty offered version.
std::string TTabelaSped::GetVersaoDisponivel() {
    const auto* e = EntradaSped(TabelasSped, Codigo);
    return e ? e->Versao : std::string();
}

// Returns null when there is nothing to load and raises an error when the download fails. The
// entry is looked up again here, by the same rule as in GetVersaoDisponivel, so the version
// recorded is that of the file.
std::unique_ptr<TCargaTabela> TTabelaSped::GetScript() {
    // The entry offered is the one downloaded.
    const auto* e = EntradaSped(TabelasSped, Codigo);
    if (!e) return nullptr;
    ConfiarAutoridadesTabelasSped(*TabelasSped);
    TabelasSped->PastaDestino = PastaTemporaria();
    const std::string nome = "ArqSPED" + std::to_string(std::rand() % 999) + ".txt";
    // Must name the file that Baixar writes: the folder given to the client just above plus the
    // same random name.
    const std::string arquivo = IncludeTrailingPathDelimiter(PastaTemporaria()) + nome;
    if (!TabelasSped->Baixar(e->Id, e->Versao, nome))
        throw Exception(Format("Erro ao baixar a tabela SPED %d (%s): %s", {Codigo, Descricao, TabelasSped->UltimoErro}));
    if (!FileExists(arquivo)) return nullptr;
    // The database server's date decides which codes are valid, so a station with a wrong clock
    // doesn't change the result.
    const TDateTime hoje = DataHoraServidor(Banco());
    const std::string bytes = ReadFileBytes(arquivo);
    // The file is deleted before its lines are read, so an error in a line doesn't leave it
    // behind.
    DeleteFile(arquivo);
    return CargaTabelaSped(Codigo, LinhasArquivo(bytes), hoje);
}

TTabelaQuarv::TTabelaQuarv() = default;
TTabelaQuarv::~TTabelaQuarv() = default;

// Fetches the maker's list on first need and keeps it. links_ is set once the text has been read
// in, so after a failed request the next call tries again.
TMemIniFile& TTabelaQuarv::Links() {
    if (!links_) {
        const net::THttpResponse r = ClienteServicosWeb().Get(UrlServicoWeb("/ws/links.txt"));
        if (!r.Ok())
            throw Exception(Format("O serviço do fabricante respondeu %d à lista de tabelas", {r.StatusCode}));
        auto ini = std::make_unique<TMemIniFile>();
        ini->SetText(IsValidUtf8(r.Body) ? r.Body : ToUtf8(r.Body, TEncoding::Windows1252));
        links_ = std::move(ini);
    }
    return *links_;
}

namespace {
std::string ChaveVersaoLink(const std::string& identificador) {
    if (identificador == "tp_aj_icms_go_bi") return "TP_AJ_ICMS_GO_BI_VERSAO";
    return UpperCase(identificador) + "_VERSAO";
}
// "ncm_cest" gives NCM_CEST_ARQUIVO; the Goiás table is the exception, its key having no suffix.
std::string ChaveArquivoLink(const std::string& identificador) {
    if (identificador == "tp_aj_icms_go_bi") return "TP_AJ_ICMS_GO_BI";
    return UpperCase(identificador) + "_ARQUIVO";
}
}  // namespace

std::string TTabelaQuarv::GetVersaoDisponivel() {
    // Kept once found. An empty answer isn't remembered, so the list is asked again next time.
    if (versaoDisponivel_.empty()) versaoDisponivel_ = Trim(Links().ReadString("TABELAS", ChaveVersaoLink(Identificador), ""));
    return versaoDisponivel_;
}

// Returns nothing when there is no table to load, or a single element with the whole text of the
// file; LinhasArquivo splits it into lines later.
std::vector<std::string> TTabelaQuarv::BaixarLinhas(const std::string& chaveEndereco) {
    const std::string endereco = Trim(Links().ReadString("TABELAS", chaveEndereco, ""));
    if (endereco.empty()) return {};
    // The address comes from the downloaded list, so its host is checked before the request is
    // made. The message carries the form that UrlParaLog gives.
    if (!EnderecoTabelaPermitido(endereco))
        throw Exception("Endereço de tabela não permitido: " + net::UrlParaLog(endereco));
    const std::string zip = IncludeTrailingPathDelimiter(PastaTemporaria()) + Identificador + ".zip";
    // An archive left by an earlier run is removed first, so the FileExists test below can't
    // mistake it for this download.
    DeleteFile(zip);
    const net::THttpResponse r = ClienteServicosWeb().Download(endereco, zip);
    if (!r.Ok()) throw Exception(Format("Erro ao baixar a tabela '%s': resposta %d", {Identificador, r.StatusCode}));
    if (!FileExists(zip)) return {};
    std::string bytes;
    try {
        const auto entradas = ZipList(zip);
        if (entradas.empty()) throw Exception("Erro ao descompactar tabela");
        // Only the table's own member is read, and nothing is written out.
        const std::string membro = Identificador + ".txt";
        // The name must match exactly. An archive without that member leaves bytes empty, and the
        // result is then "nothing to load".
        for (const auto& e : entradas)
            if (!e.IsDirectory && e.Name == membro) bytes = ZipReadEntry(zip, e.Name, TamanhoMaximoTabela);
    } catch (const EZipError&) {
        DeleteFile(zip);
        throw Exception("Erro ao descompactar tabela");
    } catch (...) {
        // Both handlers delete the archive. A zip error is replaced by a plain message, while
        // other errors go on as they are.
        DeleteFile(zip);
        throw;
    }
    DeleteFile(zip);
    if (bytes.empty()) return {};
    return {bytes};
}

std::unique_ptr<TCargaTabela> TTabelaQuarv::GetScript() {
    const auto conteudo = BaixarLinhas(ChaveArquivoLink(Identificador));
    if (conteudo.empty()) return nullptr;
    return CargaTabelaQuarv(Identificador, LinhasArquivo(conteudo.front()));
}

TTabelaIbpt::TTabelaIbpt() = default;
TTabelaIbpt::~TTabelaIbpt() = default;

// The version here is the highest one among the loaded rates, not a stored setting as in the base
// class.
std::string TTabelaIbpt::GetVersaoAtual() {
    TDMIbpt ibpt;
    ibpt.SetDatabase(Banco());
    return ibpt.MaiorVersaoCarregada();
}

// The file depends on the company's state: for SP the key is IBPTAX_ARQUIVO_SP. The text is kept
// in conteudo_ and null is returned, so the base Atualizar ends without running a script and the
// override below goes on from there.
std::unique_ptr<TCargaTabela> TTabelaIbpt::GetScript() {
    const auto conteudo = BaixarLinhas("IBPTAX_ARQUIVO_" + UpperCase(Parametros().GetUF()));
    conteudo_ = conteudo.empty() ? std::string() : conteudo.front();
    return nullptr;
}

void TTabelaIbpt::Atualizar() {
    // Cleared first, so that text from an earlier run isn't loaded again if this download brings
    // nothing.
    conteudo_.clear();
    TTabelaQuarv::Atualizar();
    if (conteudo_.empty()) return;
    const std::string arquivo = IncludeTrailingPathDelimiter(PastaTemporaria()) + "IBPTaxTmp_" +
                                std::to_string(1 + std::rand() % 999) + ".csv";
    try {
        WriteFileBytes(arquivo, conteudo_);
        TDMIbpt ibpt;
        ibpt.SetDatabase(Banco());
        ibpt.CarregarArquivo(arquivo, false);
        // The shared module is refreshed just when the rates went into the database it normally
        // works on.
        if (Banco() == GetBancoDados()) DMIbpt().Atualizar();
    } catch (...) {
        // The temporary file goes away on an error too, and the error then continues to the
        // caller.
        DeleteFile(arquivo);
        throw;
    }
    DeleteFile(arquivo);
}

// ---------------------------------------------------------------------------
// The window

namespace {

// One line of the table list. Classe decides which kind of object the window creates, and
// CodigoSped counts for class 0 alone.
struct TTabelaListada {
    int Classe;  // 0 SPED, 1 maker's, 2 IBPT
    const char* Identificador;
    int CodigoSped;
    const char* Descricao;
};

// The order here is the order of display and of updating, so NCM and CEST come before the table
// that relates them. A new entry also needs its code in CargaTabelaSped or its identifier in
// CargaTabelaQuarv; without that its load is empty and nothing is written.
constexpr TTabelaListada TabelasListadas[] = {
    {1, "ncm", 0, "Código NCM - Nomenclatura Comum do Mercosul"},
    {0, "cest", 996, "Código CEST - Código Especificador da Substituição Tributária"},
    {1, "ncm_cest", 0, "Relacionamento NCM x CEST"},
    {1, "cenq_ipi", 0, "Códigos de enquadramento do IPI"},
    {0, "anp", 1, "Códigos de combustíveis e lubrificantes segundo a ANP"},
    {0, "genero", 3, "Códigos de gêneros de mercadorias"},
    {0, "municipio", 4, "Códigos de municípios segundo o IBGE"},
    {0, "pais", 6, "Códigos de países segundo o IBGE"},
    {0, "tp_aj_icms_ac", 727, "Códigos de Ajuste do ICMS - Acre"},
    {0, "tp_aj_icms_am", 220, "Códigos de Ajuste do ICMS - Amazonas"},
    {0, "tp_aj_icms_go", 37, "Códigos de Ajuste do ICMS - Goiás"},
    {0, "tp_aj_icms_ma", 122, "Códigos de Ajuste do ICMS - Maranhão"},
    {0, "tp_aj_icms_mt", 131, "Códigos de Ajuste do ICMS - Mato Grosso"},
    {0, "tp_aj_icms_pa", 123, "Códigos de Ajuste do ICMS - Pará"},
    {0, "tp_aj_icms_pr", 50, "Códigos de Ajuste do ICMS - Paraná"},
    {0, "tp_aj_icms_pi", 127, "Códigos de Ajuste do ICMS - Piauí"},
    {0, "tp_aj_icms_ro", 53, "Códigos de Ajuste do ICMS - Rondônia"},
    {0, "tp_aj_icms_ac_bi", 725, "Códigos de Ajuste do ICMS - Acre - Benefícios/Incentivos"},
    {0, "tp_aj_icms_am_bi", 222, "Códigos de Ajuste do ICMS - Amazonas - Benefícios/Incentivos"},
    {1, "tp_aj_icms_go_bi", 0, "Códigos de Ajuste do ICMS - Goiás - Benefícios/Incentivos"},
    {0, "tp_aj_icms_ma_bi", 121, "Códigos de Ajuste do ICMS - Maranhão - Benefícios/Incentivos"},
    {0, "tp_aj_icms_mt_bi", 714, "Códigos de Ajuste do ICMS - Mato Grosso - Benefícios/Incentivos"},
    {0, "tp_aj_icms_pa_bi", 124, "Códigos de Ajuste do ICMS - Pará - Benefícios/Incentivos"},
    {0, "tp_aj_icms_pr_bi", 1015, "Códigos de Ajuste do ICMS - Paraná - Benefícios/Incentivos"},
    {0, "tp_aj_icms_ro_bi", 179, "Códigos de Ajuste do ICMS - Rondônia - Benefícios/Incentivos"},
    {0, "tp_aj_ipi", 19, "Códigos de Ajuste do IPI"},
    {0, "tp_natrec_pc_dif", 162, "Códigos de Natureza de Receita PIS/COFINS - Alíquotas diferenciadas"},
    {0, "tp_natrec_pc_um", 164, "Códigos de Natureza de Receita PIS/COFINS - Alíquotas por unidade de medida"},
    {0, "tp_obr_icms", 5, "Códigos de Obrigação do ICMS a Recolher"},
    {0, "tp_chc_transp", 7, "Tipos de Conhecimento de Transporte"},
    {0, "lst", 141, "Códigos de Prestação de Serviços - LC 116/03"},
    {0, "cc_energia", 32, "Faixas de consumo de energia elétrica"},
    {2, "ibptax", 0, "IBPTax - Cálculo aproximado de tributos incidentes - Lei 12741/2012"},
};

// Cuts long text and pads short text to the same width, so the columns line up.
std::string Coluna(std::string_view s, int largura) { return PadRight(Copy(s, 1, largura), largura); }

// The widths 20, 80, 10 and 10 plus three bars make a line of 123 characters.
std::string TextoLinha(std::string_view id, std::string_view desc, std::string_view atual, std::string_view disp) {
    return Coluna(id, 20) + "|" + Coluna(desc, 80) + "|" + Coluna(atual, 10) + "|" + Coluna(disp, 10);
}

}  // namespace

TFormManutencaoTabelas::TFormManutencaoTabelas(ui::TComponent* AOwner)
    : ui::TForm(AOwner), TabelasSPED(std::make_unique<net::TSpedTabelas>()) {
    SetName("FormManutencaoTabelas");
    SetCaption("Manutenção de Tabelas");
    SetClientWidth(900);
    SetClientHeight(470);
    SetPosition(ui::poScreenCenter);
    lbTabelas = ui::Place<ui::TListBox>(this, this, "lbTabelas", 8, 8, 884, 416);
    ui::TFont fonte = lbTabelas->Font();
    // The columns are made with spaces, so they need a font whose characters are equally wide.
    fonte.Name = "Consolas";
    lbTabelas->SetFont(fonte);
    lbTabelas->ItemBold = [this](int i) { return LinhaDestacada(i); };
    btnVerificar = ui::Place<ui::TButton>(this, this, "btnVerificar", 8, 434, 120, 27, "&Verificar versão");
    btnVerificar->OnClick = [this](ui::TObject*) { btnVerificarClick(); };
    btnAtualizar = ui::Place<ui::TButton>(this, this, "btnAtualizar", 134, 434, 100, 27, "&Atualizar");
    btnAtualizar->OnClick = [this](ui::TObject*) { btnAtualizarClick(); };
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 792, 434, 100, 27, "&Fechar");
    btnFechar->Cancel = true;
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };

    // Seeds std::rand, from which the temporary file names take their number.
    std::srand(static_cast<unsigned>(std::time(nullptr)));   // station's clock: a random seed
    RestaurarPosicaoForm(*this);
    lbTabelas->Items().Clear();
    lbTabelas->Items().Add(TextoLinha("Identificador", "Descrição", "Atual", "Disponível"));
    // The header has an entry of its own without a table. This keeps the index in the list box
    // equal to the index in linhas_, and it's why the loops below start at 1.
    linhas_.push_back({nullptr, true});
    ConfigurarTabelasSped(*TabelasSPED);
    // A failure here is shown but doesn't stop the window: the SPED tables may then lack an
    // offered version, while the others can still be checked.
    try {
        if (Trim(TabelasSPED->Host).empty())
            throw Exception("O endereço do serviço não está configurado neste computador (seção [TabelasSPED], "
                            "chave Endereco, do arquivo " + ArquivoIniComum() + ").");
        TabelasSPED->ListarTabelas("spedfiscal");
        TabelasSPED->ListarTabelas("spedPiscofins");
    } catch (const std::exception& e) {
        ui::MessageDlg(std::string("Não foi possível conectar ao serviço de distribuição de tabelas do SPED\n\n"
                                   "Mensagem original: ") + e.what(),
                       ui::mtError, ui::TMsgDlgButtons(ui::mbOK));
    }
    // The maker's list fails for all of its tables at once: one message.
    std::string erroLinks;
    for (const auto& t : TabelasListadas) {
        std::unique_ptr<TTabelaSistema> tabela;
        if (t.Classe == 0) tabela = std::make_unique<TTabelaSped>();
        else if (t.Classe == 1) tabela = std::make_unique<TTabelaQuarv>();
        else tabela = std::make_unique<TTabelaIbpt>();
        // AdicionarTabela puts the row into both lists before it asks for versions. When that
        // fails, the row stays with blank versions, the two lists keep step, and the next table is
        // tried.
        try {
            AdicionarTabela(std::move(tabela), t.Identificador, t.Descricao, t.CodigoSped);
        } catch (const std::exception& e) {
            if (erroLinks.empty()) erroLinks = e.what();
        }
    }
    if (!erroLinks.empty())
        ui::MessageDlg("Não foi possível obter a lista de tabelas do fabricante\n\nMensagem original: " + erroLinks,
                       ui::mtError, ui::TMsgDlgButtons(ui::mbOK));
}

TFormManutencaoTabelas::~TFormManutencaoTabelas() = default;

void TFormManutencaoTabelas::AdicionarTabela(std::unique_ptr<TTabelaSistema> tabela, const std::string& identificador,
                                             const std::string& descricao, int codigoSped) {
    tabela->UpdateScript = &ScriptUpdate;
    // The SPED fields must be set before AtualizarLinha below asks for the offered version, which
    // is found by code in the client's list. The client still belongs to the window; the table
    // gets a plain pointer.
    if (auto* sped = dynamic_cast<TTabelaSped*>(tabela.get())) {
        sped->Codigo = codigoSped;
        sped->TabelasSped = TabelasSPED.get();
    }
    tabela->Identificador = identificador;
    tabela->Descricao = descricao;
    linhas_.push_back({std::move(tabela), false});
    lbTabelas->Items().Add(TextoLinha(identificador, descricao, "", ""));
    AtualizarLinha(static_cast<int>(linhas_.size()) - 1);
}

// The row must hold a table: the header, row 0, has a null pointer that isn't checked here.
void TFormManutencaoTabelas::AtualizarLinha(int linha) {
    TTabelaSistema* t = linhas_[linha].Tabela.get();
    const std::string atual = t->GetVersaoAtual();
    const std::string disponivel = t->GetVersaoDisponivel();
    // The versions are compared as text for being different, not for which is newer, so an older
    // offered version also marks the row.
    linhas_[linha].Destacada = atual != disponivel;
    lbTabelas->Items().SetStrings(linha, TextoLinha(t->Identificador, t->Descricao, atual, disponivel));
}

// Gives null for the header as well as for an index outside the list.
TTabelaSistema* TFormManutencaoTabelas::Tabela(int linha) const {
    return linha >= 0 && linha < static_cast<int>(linhas_.size()) ? linhas_[linha].Tabela.get() : nullptr;
}

bool TFormManutencaoTabelas::LinhaDestacada(int linha) const {
    return linha >= 0 && linha < static_cast<int>(linhas_.size()) && linhas_[linha].Destacada;
}

namespace {
// The button off and the hourglass on while a run lasts, also after an error.
class TExecucao {
public:
    explicit TExecucao(ui::TButton* b) : botao_(b) { botao_->SetEnabled(false); }
    ~TExecucao() { botao_->SetEnabled(true); }

private:
    ui::TButton* botao_;
    ui::TWaitCursor cursor_;
};
}  // namespace

void TFormManutencaoTabelas::btnVerificarClick() {
    TExecucao execucao(btnVerificar);
    // The offered versions come from the lists already in memory: the SPED one is fetched when the
    // window is created, the maker's one is kept after its first download.
    for (int i = 1; i < static_cast<int>(linhas_.size()); ++i) AtualizarLinha(i);
}

void TFormManutencaoTabelas::btnAtualizarClick() {
    TExecucao execucao(btnAtualizar);
    for (int i = 1; i < static_cast<int>(linhas_.size()); ++i) {
        TTabelaSistema* t = linhas_[i].Tabela.get();
        if (t->GetVersaoAtual() != t->GetVersaoDisponivel()) {
            lbTabelas->SetItemIndex(i);
            // Lets the window repaint, so the selected row shows before the long update blocks it.
            ui::Application().ProcessMessages();
            // An error leaves the loop here. Tables updated earlier are committed and stay so, and
            // the ones after this are untouched.
            t->Atualizar();
        }
        AtualizarLinha(i);
    }
}

void RegistrarManutencaoTabelas() { RegistrarTela<TFormManutencaoTabelas>("Atualizartabelas1"); }

}  // namespace quarv
