/*
 * Keeps a city's country code and country name in step while its record is edited, and answers
 * city and country look-ups for other code. In the register, writing PAIS looks the country up
 * through FDMPaises and fills NOME_PAIS, while a typed NOME_PAIS is turned into a PAIS; FNomePais
 * holds the name last accepted and escrevendoPais_ stops the two fields from answering each other
 * for ever. The free functions work without the register, straight on a connection, and give 0 or
 * empty text when it is missing or closed. The check digit functions at the end serve both the
 * typing and the validation of the IBGE field.
 */
#include "registers/CidadesDados.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/PaisesDados.h"

namespace quarv {

using db::TFieldType;

namespace {

// Official IBGE codes whose last digit does not follow the rule.
constexpr const char* kIBGEForaDaRegra[] = {"2201919", "2201988", "2202251", "2611533", "3117836",
                                            "3152131", "4305871", "5203939", "5203962"};

// The connection of a look-up: the one given, else the main one (null when
// the main module does not exist).
db::TIBDatabase* bancoCidades(db::TIBDatabase* bd) { return bd ? bd : GetBancoDados(); }

// Both sides of a comparison must pass through this key: a stored "São Paulo" and a typed " sao
// paulo" both become "SAO PAULO".
std::string chaveCidade(const std::string& nome) { return rtl::AnsiUpperCase(rtl::RemoveAccents(rtl::Trim(nome))); }

// The country letters of the central bank's codes.
const std::map<int, const char*>& siglasPaises() {
    // Built on the first call and kept until the program ends. Callers get the same map each time,
    // so SiglaPais may compare an iterator of one call with the end() of another.
    static const std::map<int, const char*> m = {
        {175, "ALB"},  {230, "GER"},  {310, "BUR"},  {370, "AND"},  {400, "ANG"},  {434, "ANT"},  {477, "AHO"},
        {531, "KSA"},  {590, "ALG"},  {639, "ARG"},  {647, "ARM"},  {655, "ARU"},  {698, "AUS"},  {728, "AUT"},
        {736, "AZE"},  {779, "BAH"},  {809, "BRN"},  {817, "BAN"},  {833, "BAR"},  {850, "BLR"},  {876, "BEL"},
        {884, "BIZ"},  {906, "BER"},  {930, "MYA"},  {973, "BOL"},  {981, "BIH"},  {1015, "BOT"}, {1058, "BRA"},
        {1082, "BRU"}, {1112, "BUL"}, {1155, "BDI"}, {1198, "BHU"}, {1279, "CPV"}, {1376, "CAY"}, {1414, "CAM"},
        {1457, "CMR"}, {1490, "CAN"}, {1538, "KAZ"}, {1546, "QAT"}, {1589, "CHI"}, {1600, "CHN"}, {1635, "CYP"},
        {1694, "COL"}, {1732, "COM"}, {1775, "CGO"}, {1830, "COK"}, {1872, "PRK"}, {1902, "KOR"}, {1937, "CIV"},
        {1953, "CRO"}, {1961, "CRC"}, {1996, "CUB"}, {2291, "BEN"}, {2321, "DEN"}, {2356, "DOM"}, {2399, "ECU"},
        {2402, "EGY"}, {2437, "ERI"}, {2445, "UAE"}, {2453, "ESP"}, {2461, "SLO"}, {2470, "SVK"}, {2496, "USA"},
        {2518, "EST"}, {2534, "ETH"}, {2674, "PHI"}, {2712, "FIN"}, {2755, "FRA"}, {2810, "GAB"}, {2852, "GAM"},
        {2895, "GHA"}, {2917, "GEO"}, {2976, "GRN"}, {3018, "GRE"}, {3131, "GUM"}, {3174, "GUA"}, {3298, "GUI"},
        {3310, "GEQ"}, {3344, "GBS"}, {3379, "GUY"}, {3417, "HAI"}, {3450, "HON"}, {3514, "HKG"}, {3557, "HUN"},
        {3573, "YEM"}, {3611, "IND"}, {3654, "INA"}, {3697, "IRQ"}, {3727, "IRI"}, {3751, "IRL"}, {3794, "ISL"},
        {3832, "ISR"}, {3867, "ITA"}, {3913, "JAM"}, {3999, "JPN"}, {4030, "JOR"}, {4200, "LAO"}, {4260, "LES"},
        {4278, "LAT"}, {4316, "LIB"}, {4340, "LBR"}, {4383, "LBA"}, {4405, "LIE"}, {4421, "LTU"}, {4456, "LUX"},
        {4499, "MKD"}, {4502, "MAD"}, {4553, "MAS"}, {4588, "MAW"}, {4618, "MDV"}, {4642, "MLI"}, {4677, "MLT"},
        {4740, "MAR"}, {4855, "MRI"}, {4880, "MTN"}, {4936, "MEX"}, {4944, "MDA"}, {4952, "MON"}, {4979, "MGL"},
        {4995, "FSM"}, {5053, "MOZ"}, {5070, "NAM"}, {5088, "NRU"}, {5177, "NEP"}, {5215, "NCA"}, {5258, "NIG"},
        {5282, "NGR"}, {5380, "NOR"}, {5487, "NZL"}, {5568, "OMA"}, {5738, "NED"}, {5754, "PLW"}, {5762, "PAK"},
        {5800, "PAN"}, {5860, "PAR"}, {5894, "PER"}, {6033, "POL"}, {6076, "POR"}, {6114, "PUR"}, {6238, "KEN"},
        {6254, "KGZ"}, {6289, "GBR"}, {6408, "CAF"}, {6475, "DOM"}, {6653, "ZIM"}, {6700, "ROM"}, {6750, "RWA"},
        {6769, "RUS"}, {6777, "SOL"}, {6781, "SKN"}, {6874, "ESA"}, {6904, "SAM"}, {6912, "ASA"}, {6971, "SMR"},
        {7056, "VIN"}, {7153, "LCA"}, {7200, "STP"}, {7285, "SEN"}, {7315, "SEY"}, {7358, "SLE"}, {7412, "SIN"},
        {7447, "SYR"}, {7480, "SOM"}, {7501, "SRI"}, {7544, "SWZ"}, {7560, "RSA"}, {7595, "SUD"}, {7641, "SWE"},
        {7676, "SWI"}, {7706, "SUR"}, {7722, "TJK"}, {7765, "THA"}, {7803, "TAN"}, {7889, "CHA"}, {7919, "CZE"},
        {7951, "TIM"}, {8001, "TOG"}, {8109, "TGA"}, {8150, "TRI"}, {8206, "TUN"}, {8249, "TKM"}, {8273, "TUR"},
        {8311, "UKR"}, {8338, "UGA"}, {8451, "URU"}, {8478, "UZB"}, {8508, "VEN"}, {8583, "VIE"}, {8630, "IVB"},
        {8664, "ISV"}, {8702, "FIJ"}, {8885, "COD"}, {8907, "ZAM"}};
    return m;
}

}  // namespace

// ---- The register -------------------------------------------------------------

TDMCidades::TDMCidades(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMCidades");
    db::TField* f = AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftInteger, 0, "Código", 1, true);
    // The select joins two tables that both have a CODIGO, so the origins carry the alias of their
    // table.
    f->Origin = "CI.CODIGO";
    f->DisplayFormat = "00000";
    f = AdicionarCampo(TabelaPrincipal, "CIDADE", TFieldType::ftString, 50, "Cidade", 0, true);
    f->Origin = "CI.CIDADE";
    // Shown as wide as the longest name of a Brazilian city (32 letters), the
    // country's name narrower: the search shows every column in its window.
    f->DisplayWidth = 32;
    AdicionarCampo(TabelaPrincipal, "UF", TFieldType::ftString, 2, "UF", 0, true)->Origin = "CI.UF";
    f = AdicionarCampo(TabelaPrincipal, "IBGE", TFieldType::ftInteger, 0, "Cód. IBGE");
    f->Origin = "CI.IBGE";
    // The typed text is completed first, a sixth digit gaining its check digit, and the value that
    // results then goes through IBGEValidate.
    f->OnSetText = [this](db::TField& c, const std::string& t) { IBGESetText(c, t); };
    f->OnValidate = [this](db::TField& c) { IBGEValidate(c); };
    f = AdicionarCampo(TabelaPrincipal, "PAIS", TFieldType::ftInteger, 0, "Cód. País");
    f->Origin = "CI.PAIS";
    f->OnValidate = [this](db::TField& c) { PAISValidate(c); };
    f = AdicionarCampo(TabelaPrincipal, "NOME_PAIS", TFieldType::ftString, 40, "País");
    // The name belongs to PAISES and is not among the columns saved below; typing in it serves
    // only to find the country code.
    f->Origin = "PA.NOME";
    f->DisplayWidth = 12;
    f->OnValidate = [this](db::TField& c) { NOME_PAISValidate(c); };
    f->OnChange = [this](db::TField& c) { NOME_PAISChange(c); };
    // The last argument rereads one record by adding a where clause to the main select, which is
    // why GetSQLPrincipal must end without a where or an order by of its own.
    DefinirSQLAtualizacao(TabelaPrincipal, "CIDADES", {"CODIGO", "CIDADE", "UF", "IBGE", "PAIS"}, {"CODIGO"},
                          GetSQLPrincipal() + "\nwhere CI.CODIGO = :CODIGO");
    TabelaPrincipal.GeneratorField.Generator = "GEN_CIDADES_CODIGO";
    TabelaPrincipal.GeneratorField.Field = "CODIGO";
}

std::string TDMCidades::GetSQLPrincipal() {
    // The left join keeps a city whose PAIS is null or unknown in the list, with an empty country
    // name.
    return "select CI.CODIGO\n, CI.CIDADE\n, CI.UF\n, CI.IBGE\n, CI.PAIS\n, PA.NOME NOME_PAIS\nfrom CIDADES CI\n"
           "left join PAISES PA on (PA.CODIGO = CI.PAIS)";
}

void TDMCidades::DataModuleCreate() {
    TDMCadastroQUARV::DataModuleCreate();
    // PAISValidate, NOME_PAISValidate and PesquisarPais use this module without testing it for
    // null, so it must exist before a record is edited.
    FDMPaises = ui::New<TDMPaises>(this, FBancoDados, true);
}

void TDMCidades::AoAlterarBancoDados() {
    TDMCadastroQUARV::AoAlterarBancoDados();
    // The countries must be read on the same connection as the cities. The null test covers a
    // change of connection that comes before DataModuleCreate has run.
    if (FDMPaises && FDMPaises->FBancoDados != FBancoDados) FDMPaises->SetBancoDados(FBancoDados);
}

void TDMCidades::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalNewRecord(DataSet);
    // Must come before PAIS is set: that write fires PAISValidate, which stores the name of the
    // default country (1058, Brazil) in FNomePais. Clearing afterwards would lose it.
    FNomePais.clear();
    DataSet.FieldByName("PAIS")->SetAsInteger(1058);
}

void TDMCidades::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalAfterScroll(DataSet);
    // Takes the name from the joined column, without a look-up. NOME_PAISValidate and
    // NOME_PAISChange compare typed text with it, so it must follow the current record.
    FNomePais = DataSet.IsEmpty() ? std::string() : DataSet.FieldByName("NOME_PAIS")->AsString();
}

void TDMCidades::PesquisarPais() {
    if (!EmEdicao()) return;
    // Setting the code is enough: PAISValidate then looks up the name and writes it beside the
    // code.
    if (FDMPaises->Pesquisar(false) && ModuloTemRegistro(FDMPaises))
        TabelaPrincipal.FieldByName("PAIS")->SetAsInteger(
            FDMPaises->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMCidades::IBGESetText(db::TField& Campo, const std::string& Texto) {
    const std::string t = rtl::Trim(Texto);
    // Six characters are taken as a code without its check digit: "355030" is stored as "3550308".
    // Text of another length goes on as typed, for IBGEValidate to judge.
    if (rtl::Length(t) == 6)
        Campo.SetAsString(t + DigitoIBGE(t));
    else
        Campo.SetAsString(t);
}

void TDMCidades::IBGEValidate(db::TField& Campo) {
    if (Campo.IsNull()) return;
    const std::string t = Campo.AsString();
    // "9999999" is what ibgeDaLinha gives for a city abroad. It has to pass before the digit test,
    // which would refuse it: the check digit of 999999 is 6.
    if (t.empty() || t == "9999999") return;
    // IBGEValido would refuse a short code as well; the separate test lets the message say how
    // many digits are expected.
    if (rtl::Length(t) < 7) throw rtl::Exception("Informe o código do IBGE com 6 ou 7 dígitos");
    if (!IBGEValido(t)) throw rtl::Exception("Código do IBGE inválido");
}

void TDMCidades::PAISValidate(db::TField& Campo) {
    if (Campo.IsNull() || Campo.AsString().empty()) {
        FNomePais.clear();
    } else {
        // An unknown code raises before FNomePais or NOME_PAIS is touched, so the name shown stays
        // that of the last accepted country.
        if (!FDMPaises->Localizar("CODIGO", Campo.AsString()) || !ModuloTemRegistro(FDMPaises))
            throw rtl::Exception(rtl::Format(MsgNaoEncontrado, {Campo.DisplayLabel(), Campo.AsString()}));
        FNomePais = FDMPaises->TabelaPrincipal.FieldByName("NOME")->AsString();
    }
    // The write below fires the handlers of NOME_PAIS. With the flag set they return at once;
    // otherwise the name would be looked up and PAIS written again from inside its own validation.
    escrevendoPais_ = true;
    try {
        TabelaPrincipal.FieldByName("NOME_PAIS")->SetAsString(FNomePais);
    } catch (...) {
        // The flag must not stay set after a failure, or names typed later would be ignored.
        escrevendoPais_ = false;
        throw;
    }
    escrevendoPais_ = false;
}

void TDMCidades::NOME_PAISValidate(db::TField& Campo) {
    if (escrevendoPais_) return;
    const std::string texto = Campo.AsString();
    // The name already accepted needs no search, and an empty one finds no country; in both cases
    // PAIS keeps its value.
    if (texto == FNomePais || texto.empty()) return;
    // A match sets PAIS, whose validation puts the full stored name in FNomePais. Without a match
    // nothing is raised: FNomePais stays as it was and NOME_PAISChange brings the old name back.
    if (FDMPaises->Localizar("NOME", texto, 2, true) && ModuloTemRegistro(FDMPaises))
        TabelaPrincipal.FieldByName("PAIS")->SetAsInteger(
            FDMPaises->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMCidades::NOME_PAISChange(db::TField& Campo) {
    if (escrevendoPais_) return;
    // Replaces what was typed with the accepted name, be it the one just found or the previous
    // one. Text that differs from it in case alone is left as typed.
    if (!rtl::SameText(Campo.AsString(), FNomePais)) {
        escrevendoPais_ = true;
        Campo.SetAsString(FNomePais);
        escrevendoPais_ = false;
    }
}

// ---- Look-ups ---------------------------------------------------------------------

int CodigoCidade(const std::string& Cidade, const std::string& UF, db::TIBDatabase* BancoDados) {
    return LocalizarCidade(Cidade, UF, BancoDados).Codigo;
}

TCidadeEncontrada LocalizarCidade(const std::string& Cidade, const std::string& UF, db::TIBDatabase* BancoDados) {
    db::TIBDatabase* bd = bancoCidades(BancoDados);
    // No connection gives the same answer as no match, a code of 0, so callers cannot tell the two
    // apart.
    if (!bd || !bd->Connected()) return {};
    TCidadeEncontrada r;
    db::TIBSQL& q =
        db::ConsultaCacheada(*bd, "select CODIGO, CIDADE, UF from CIDADES where CIDADE = :CIDADE and UF = :UF");
    q.ParamByName("CIDADE")->SetAsString(Cidade);
    q.ParamByName("UF")->SetAsString(UF);
    q.ExecQuery();
    if (!q.Eof()) r = {q.Fields(0)->AsInteger(), q.Fields(1)->AsString(), q.Fields(2)->AsString()};
    // The statement is kept by the connection for later calls, so it is closed before any return
    // and the next caller can run it again.
    q.Close();
    // A blank name stops here, since its empty key would match a city stored with a blank name. A
    // row whose code is 0 counts as not found and goes on to the second search.
    if (r.Codigo != 0 || rtl::Trim(Cidade).empty()) return r;
    // Names written another way: one city of the state alone must match.
    db::TIBSQL& todas = db::ConsultaCacheada(*bd, "select CODIGO, CIDADE, UF from CIDADES where UF = :UF");
    // The first select takes the UF exactly as given; this one trims and upper-cases it, so " sp"
    // can match only here.
    todas.ParamByName("UF")->SetAsString(rtl::AnsiUpperCase(rtl::Trim(UF)));
    todas.ExecQuery();
    const std::string chave = chaveCidade(Cidade);
    int achados = 0;
    // The loop does not stop at the first match, because a second one makes the name ambiguous.
    // Then achados is 2 or more and the city left in r is dropped for an empty result.
    for (; !todas.Eof(); todas.Next())
        if (chaveCidade(todas.Fields(1)->AsString()) == chave) {
            r = {todas.Fields(0)->AsInteger(), todas.Fields(1)->AsString(), todas.Fields(2)->AsString()};
            ++achados;
        }
    todas.Close();
    return achados == 1 ? r : TCidadeEncontrada{};
}

namespace {
// The documents' builds ask for the same cities and countries over and over:
// the connection keeps these selects prepared.
void ConsultarCidades(db::TIBDatabase* BancoDados, const char* SQL, const std::function<void(db::TIBSQL&)>& parametros,
                      const std::function<void(db::TIBSQL&)>& linha) {
    db::TIBDatabase* bd = bancoCidades(BancoDados);
    // Without a connection neither callback runs, so the callers' results keep their starting
    // values of 0 or empty text.
    if (bd && bd->Connected()) db::ConsultarCacheada(*bd, SQL, parametros, linha);
}
}  // namespace

namespace {
// The IBGE code of a city row from its IBGE and PAIS columns.
std::string ibgeDaLinha(db::TIBSQL& q, int ColunaIBGE, int ColunaPais) {
    // The column positions are parameters because the two selects that use this differ: 0 and 1 in
    // IBGEPaisDaCidade, 1 and 2 in CidadeDocumento.
    if (!q.Fields(ColunaPais)->IsNull() && q.Fields(ColunaPais)->AsInteger() == 1058)
        return std::to_string(q.Fields(ColunaIBGE)->IsNull() ? 0 : q.Fields(ColunaIBGE)->AsInteger());
    return "9999999";
}
std::string erroVariosPaises(const std::string& Cidade, const std::string& UF) {
    return rtl::Format("Não é possível determinar o código de país para a cidade %s-%s\r\nMúltiplos resultados encontrados",
                       {Cidade, UF});
}
}  // namespace

TCidadeEncontrada CidadePorCodigo(int Codigo, db::TIBDatabase* BancoDados) {
    TCidadeEncontrada r;
    ConsultarCidades(
        BancoDados, "select CODIGO, CIDADE, UF from CIDADES where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo); },
        [&](db::TIBSQL& q) { r = {q.Fields(0)->AsInteger(), q.Fields(1)->AsString(), q.Fields(2)->AsString()}; });
    return r;
}

std::string IBGEPaisDaCidade(int CodigoCidade, db::TIBDatabase* BancoDados) {
    // Stays empty unless a row is read, which tells a missing city from a Brazilian one without a
    // code ("0").
    std::string ibge;
    ConsultarCidades(
        BancoDados, "select IBGE, PAIS from CIDADES where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(CodigoCidade); },
        [&](db::TIBSQL& q) { ibge = ibgeDaLinha(q, 0, 1); });
    return ibge;
}

std::string IBGEPaisPorNome(const std::string& Cidade, const std::string& UF, db::TIBDatabase* BancoDados) {
    // A name not found arrives as code 0 and is looked up like any other code; with no city of
    // code 0 the answer is empty.
    return IBGEPaisDaCidade(CodigoCidade(Cidade, UF, BancoDados), BancoDados);
}

int CodigoPaisCidade(int CodigoCidade, db::TIBDatabase* BancoDados) {
    // 0 stands alike for a missing city, a null country and a closed connection.
    int pais = 0;
    ConsultarCidades(
        BancoDados, "select PAIS from CIDADES where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(CodigoCidade); },
        [&](db::TIBSQL& q) { pais = q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger(); });
    return pais;
}

int PaisDaCidade(const std::string& Cidade, const std::string& UF, db::TIBDatabase* BancoDados) {
    std::vector<int> paises;
    ConsultarCidades(
        BancoDados, "select distinct PAIS from CIDADES where CIDADE = :CIDADE and UF = :UF",
        [&](db::TIBSQL& q) {
            q.ParamByName("CIDADE")->SetAsString(Cidade);
            q.ParamByName("UF")->SetAsString(UF);
        },
        [&](db::TIBSQL& q) { paises.push_back(q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger()); });
    // The distinct select returns null as a value of its own: one city without a country and a
    // namesake in 1058 give two rows, {0, 1058}, and raise. Only exact names are compared here,
    // with none of LocalizarCidade's second search.
    if (paises.size() > 1) throw rtl::Exception(erroVariosPaises(Cidade, UF));
    return paises.empty() ? 0 : paises[0];
}

std::string NomePais(int CodigoPais, db::TIBDatabase* BancoDados) {
    std::string nome;
    ConsultarCidades(
        BancoDados, "select NOME from PAISES where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(CodigoPais); },
        [&](db::TIBSQL& q) { nome = q.Fields(0)->AsString(); });
    return nome;
}

int TCidadeDocumento::Pais() const {
    // The error found by CidadeDocumento waits here until the country is asked for, so a caller
    // that reads only the IBGE code is not stopped by it.
    if (!FErroPais.empty()) throw rtl::Exception(FErroPais);
    return FPais;
}

TCidadeDocumento CidadeDocumento(const std::string& Cidade, const std::string& UF, db::TIBDatabase* BancoDados) {
    // One select for the three look-ups: the first row is the city that
    // CodigoCidade finds, its countries (null apart) the ones PaisDaCidade
    // tells apart.
    TCidadeDocumento r;
    int linhas = 0, primeiroCodigo = 0;
    // An optional keeps a null country apart from a stored 0, so null counts as one more country,
    // as it does in PaisDaCidade's distinct select.
    std::vector<std::optional<int>> paises;
    std::string nome;
    ConsultarCidades(
        BancoDados,
        "select C.CODIGO, C.IBGE, C.PAIS, P.NOME from CIDADES C left join PAISES P on (P.CODIGO = C.PAIS) "
        "where C.CIDADE = :CIDADE and C.UF = :UF",
        [&](db::TIBSQL& q) {
            q.ParamByName("CIDADE")->SetAsString(Cidade);
            q.ParamByName("UF")->SetAsString(UF);
        },
        [&](db::TIBSQL& q) {
            // Only the first row gives the code and the IBGE text; the later ones matter just for
            // the countries they add.
            if (linhas++ == 0) {
                primeiroCodigo = q.Fields(0)->AsInteger();
                r.IBGE = ibgeDaLinha(q, 1, 2);
            }
            const std::optional<int> pais =
                q.Fields(2)->IsNull() ? std::nullopt : std::optional<int>(q.Fields(2)->AsInteger());
            if (std::find(paises.begin(), paises.end(), pais) == paises.end()) {
                // nome is overwritten with each new country, but it is used only when there is a
                // single one, so it is then that country's name.
                paises.push_back(pais);
                nome = q.Fields(3)->AsString();
            }
        });
    // No city of that very name (or one without a code): the look-ups one by one.
    if (primeiroCodigo == 0) r.IBGE = IBGEPaisPorNome(Cidade, UF, BancoDados);
    if (paises.size() > 1) {
        // Keeps the message instead of raising it. The IBGE code is already filled in, while FPais
        // stays 0 and NomePais empty.
        r.FErroPais = erroVariosPaises(Cidade, UF);
        return r;
    }
    r.FPais = paises.empty() || !paises[0] ? 0 : *paises[0];
    // With no row or a null country, the name asked for is that of code 0, which is what calling
    // PaisDaCidade and then NomePais would do.
    r.NomePais = paises.empty() || !paises[0] ? NomePais(r.FPais, BancoDados) : nome;
    return r;
}

std::unique_ptr<rtl::TStringList> ListaUFs(bool IncluirEX, db::TIBDatabase* BancoDados) {
    auto lista = std::make_unique<rtl::TStringList>();
    db::TIBDatabase* bd = bancoCidades(BancoDados);
    // Returns before "EX" is considered, so a closed connection gives an empty list even when
    // IncluirEX is true.
    if (!bd || !bd->Connected()) return lista;
    ConsultarLinhas(
        "select distinct UF from CIDADES", nullptr,
        [&](db::TIBSQL& q) {
            const std::string uf = q.Fields(0)->AsString();
            if (!rtl::Trim(uf).empty()) lista->Add(uf);
        },
        bd);
    // IndexOf keeps "EX" from appearing twice when a registered city already has that UF.
    if (IncluirEX && lista->IndexOf("EX") < 0) lista->Add("EX");
    return lista;
}

std::string SiglaPais(int CodigoPais) {
    auto it = siglasPaises().find(CodigoPais);
    return it == siglasPaises().end() ? std::string() : std::string(it->second);
}

std::string SiglaPaisCidade(const std::string& Cidade, const std::string& UF, db::TIBDatabase* BancoDados) {
    const int cidade = CodigoCidade(Cidade, UF, BancoDados);
    // Code 0 means no city, or more than one equally good match; the second query is then skipped.
    return cidade ? SiglaPais(CodigoPaisCidade(cidade, BancoDados)) : std::string();
}

std::string DigitoIBGE(const std::string& SeisDigitos) {
    // From the right, weights 2, 1, 2, 1...; a product of two digits counts
    // as the sum of its digits.
    int soma = 0;
    // For "355030", read from the right: 0x2=0, 3x1=3, 0x2=0, 5x1=5, 5x2=10 counted as 1, 3x1=3.
    // The sum is 12, the remainder 2 and the digit 8.
    int peso = 2;
    for (auto it = SeisDigitos.rbegin(); it != SeisDigitos.rend(); ++it) {
        // Other characters are skipped without using up a weight, so they do not shift the weights
        // of the digits.
        if (*it < '0' || *it > '9') continue;
        int p = (*it - '0') * peso;
        // A product is at most 18, so taking 9 away equals adding its two digits: 14 gives 5,
        // which is 1 + 4.
        soma += p >= 10 ? p - 9 : p;
        peso = peso == 2 ? 1 : 2;
    }
    const int resto = soma % 10;
    // A remainder of 0 must give "0"; 10 - 0 would add two characters to the code.
    return std::to_string(resto == 0 ? 0 : 10 - resto);
}

bool IBGEValido(const std::string& Codigo) {
    // The length is tested first because the substr calls below count on seven characters.
    if (Codigo.size() != 7 || !std::all_of(Codigo.begin(), Codigo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // These codes must be accepted before the rule is applied: for 220191 it gives 1, while the
    // listed code ends in 9.
    if (std::find(std::begin(kIBGEForaDaRegra), std::end(kIBGEForaDaRegra), Codigo) != std::end(kIBGEForaDaRegra))
        return true;
    return Codigo.substr(6, 1) == DigitoIBGE(Codigo.substr(0, 6));
}

}  // namespace quarv
