/*
 * Defines the datasets behind several small code tables: fields, display formats, select text and,
 * for the tables that can be edited, the update columns and key. Each constructor only describes
 * the fields; whatever needs a connection waits for AoAlterarBancoDados, which calls the base
 * first and then adapts the dataset to the database. New rows get their defaults in
 * TabelaPrincipalNewRecord. NCM departs from the pattern with a second, recursive select and a
 * highlighting rule that depends on the server's date, and units validate their key as it is
 * typed.
 */
#include "registers/ReferenciasFiscaisDados.h"

#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Graphics.h"

namespace quarv {

using db::TField;
using db::TFieldType;

// ---- ANP fuel codes --------------------------------------------------------------

TDMTipoCombustivelANP::TDMTipoCombustivelANP(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMTipoCombustivelANP");
    // The code is held as text of fixed length 9, not as a number, so leading zeros survive.
    AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftFixedChar, 9, "Código", 1, true);
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 120, "Descrição");
    DefinirSQLAtualizacao(TabelaPrincipal, "TIPO_COMBUSTIVEL_ANP", {"CODIGO", "DESCRICAO"}, {"CODIGO"});
}

std::string TDMTipoCombustivelANP::GetSQLPrincipal() { return "select CODIGO, DESCRICAO from TIPO_COMBUSTIVEL_ANP"; }

// ---- CEST ------------------------------------------------------------------------

TDMCEST::TDMCEST(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMCEST");
    // No update SQL is defined for this dataset, unlike the fuel codes above, so it only reads.
    TField* f = AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftFixedChar, 7, "CEST", 1, true);
    // The 0 in the mask keeps the punctuation out of the value: "01.001.00" is stored as
    // "0100100", the field's 7 characters.
    f->EditMask = "99.999.99;0;_";
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 512, "Descrição");
}

std::string TDMCEST::GetSQLPrincipal() { return "select CODIGO, DESCRICAO from CEST"; }

// ---- NCM -------------------------------------------------------------------------

namespace {
// Shared by the search and by the main select outside list mode. Its columns match the fields
// created in the constructor, and the recursive select must return the same ones.
constexpr const char* kSelectNCM = "select CODIGO, TIPO, DESCRICAO, VIGENCIA_INICIAL, VIGENCIA_FINAL from NCM";
}

TDMNCM::TDMNCM(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMNCM");
    AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftFixedChar, 8, "NCM", 1, true);
    AdicionarCampo(TabelaPrincipal, "TIPO", TFieldType::ftInteger, 0, "Tipo");
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 512, "Descrição");
    AdicionarCampo(TabelaPrincipal, "VIGENCIA_INICIAL", TFieldType::ftDate, 0, "Vigência Inicial");
    AdicionarCampo(TabelaPrincipal, "VIGENCIA_FINAL", TFieldType::ftDate, 0, "Vigência Final");
}

std::string TDMNCM::GetSQLPrincipal() {
    // FModoLista is read each time the text is built, so changing the mode affects the next
    // select, not rows already loaded. In list mode, finding 99011010 under 990110, 9901 and 99
    // returns all four. The climb ends at a code whose CODIGO_PAI is null, since null joins to
    // nothing. CODIGO_PAI is carried only for the recursion and left out of the final columns.
    if (!FModoLista) return kSelectNCM;
    // Conditions go into the first member (the codes wanted); the recursive
    // member climbs to each parent; distinct lists shared ancestors once.
    return "with recursive NCM_TABLE as (\n"
           "  select CODIGO, TIPO, DESCRICAO, VIGENCIA_INICIAL, VIGENCIA_FINAL, CODIGO_PAI from NCM\n"
           "  --WHERE--\n"
           "  union all\n"
           "  select n.CODIGO, n.TIPO, n.DESCRICAO, n.VIGENCIA_INICIAL, n.VIGENCIA_FINAL, n.CODIGO_PAI from NCM n\n"
           "  inner join NCM_TABLE t on (t.CODIGO_PAI = n.CODIGO)\n"
           ") select distinct CODIGO, TIPO, DESCRICAO, VIGENCIA_INICIAL, VIGENCIA_FINAL from NCM_TABLE NCM";
}

std::string TDMNCM::GetSQLPesquisa() { return kSelectNCM; }

void TDMNCM::DataModuleCreate() {
    TDMCadastro::DataModuleCreate();
    // Without a database there is no server date to compare with; the rule is then added by
    // AoAlterarBancoDados.
    if (FBancoDados) destacarExpirados();
}

void TDMNCM::AoAlterarBancoDados() {
    TDMCadastro::AoAlterarBancoDados();
    destacarExpirados();
}

void TDMNCM::destacarExpirados() {
    // The old rule goes first, so repeated calls leave one rule and not several. This comes before
    // the database test, so a module that loses its connection loses the rule too.
    std::erase_if(FRegistrosDestacados, [](const TRegistroDestacado& r) { return r.Campo == "VIGENCIA_FINAL"; });
    if (!FBancoDados) return;
    // The time is cut off because a final validity is a bare date: compared with this afternoon, a
    // code valid until today would already look expired. The day is fixed at this call and does
    // not move on at midnight while the module stays open.
    const rtl::TDateTime hoje = rtl::DateOf(DataHoraServidor(FBancoDados));
    // Operator 1: the row's value is below the rule's (null never matches).
    AdicionarRegistroDestacado("VIGENCIA_FINAL", 1, rtl::Variant::FromDate(hoje), ui::clSilver, "Expirado");
}

// ---- Genres ----------------------------------------------------------------------

TDMGeneros::TDMGeneros(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMGeneros");
    TField* f = AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftInteger, 0, "Gênero", 1, true);
    // Only the display is padded: genre 5 is shown as "05" and stays the integer 5.
    f->DisplayFormat = "00";
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 300, "Descrição");
    DefinirSQLAtualizacao(TabelaPrincipal, "GENEROS", {"CODIGO", "DESCRICAO"}, {"CODIGO"});
}

std::string TDMGeneros::GetSQLPrincipal() { return "select CODIGO, DESCRICAO from GENEROS"; }

// ---- Brands ----------------------------------------------------------------------

TDMMarcas::TDMMarcas(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMMarcas");
    TField* f = AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftInteger, 0, "Código", 1, true);
    f->DisplayFormat = "00000";
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 30, "Descrição", 0, true);
    DefinirSQLAtualizacao(TabelaPrincipal, "MARCAS", {"CODIGO", "DESCRICAO"}, {"CODIGO"});
    // CODIGO is numbered from this generator, so the user does not type it for a new brand.
    TabelaPrincipal.GeneratorField.Generator = "GEN_MARCAS_CODIGO";
    TabelaPrincipal.GeneratorField.Field = "CODIGO";
}

std::string TDMMarcas::GetSQLPrincipal() { return "select * from MARCAS"; }

void TDMMarcas::AoAlterarBancoDados() {
    TDMCadastro::AoAlterarBancoDados();
    if (!FBancoDados) return;
    TabelaPrincipal.Close();
    // The condition is false for every row, so the dataset is active, with its fields ready for an
    // insert, and holds no brands. GetSQLPrincipal still gives the full select.
    TabelaPrincipal.SelectSQL().SetText("select * from MARCAS where 1 <> 1");
    TabelaPrincipal.Open();
}

// ---- Sections --------------------------------------------------------------------

TDMSecoes::TDMSecoes(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMSecoes");
    TField* f = AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftInteger, 0, "Seção", 1, true);
    f->DisplayFormat = "000";
    // A section is known by its description: one without it is refused.
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 40, "Descrição", 0, true);
    // Editable or not according to the company's commission type; see AoAlterarBancoDados.
    f = AdicionarCampo(TabelaPrincipal, "COMISSAOREL", TFieldType::ftFloat, 0, "Comissão Relativa");
    f->DisplayFormat = "##0.###%";
    AdicionarCampo(TabelaPrincipal, "OBSERVACOES", TFieldType::ftMemo, 0, "Observações");
    AdicionarCampo(TabelaPrincipal, "BALANCA", TFieldType::ftFixedChar, 1, "Balança");
    AdicionarCampo(TabelaPrincipal, "SERIACAO_UNICA", TFieldType::ftInteger, 0, "Seriação única");
    DefinirSQLAtualizacao(TabelaPrincipal, "SECOES",
                          {"CODIGO", "DESCRICAO", "COMISSAOREL", "OBSERVACOES", "BALANCA", "SERIACAO_UNICA"},
                          {"CODIGO"});
    // As with brands, new sections take their CODIGO from a generator.
    TabelaPrincipal.GeneratorField.Generator = "GEN_SECOES_CODIGO";
    TabelaPrincipal.GeneratorField.Field = "CODIGO";
}

std::string TDMSecoes::GetSQLPrincipal() {
    return "select CODIGO, DESCRICAO, COMISSAOREL, OBSERVACOES, BALANCA, SERIACAO_UNICA from SECOES";
}

void TDMSecoes::AoAlterarBancoDados() {
    TDMCadastroQUARV::AoAlterarBancoDados();
    if (!FBancoDados) return;
    // With commissions by product ("P") the section's relative rate is not used.
    TParametros parametros(FBancoDados);
    // The parameter is read once per change of database. A commission type altered later is not
    // noticed by a module already open.
    TabelaPrincipal.FieldByName("COMISSAOREL")->ReadOnly = parametros.GetTipoComissao() == 'P';
}

void TDMSecoes::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalNewRecord(DataSet);
    // COMISSAOREL can be ReadOnly by now, with commission type 'P'; it is also the one default
    // here that does not go through a plain setter.
    AtribuirCalculado(*DataSet.FieldByName("COMISSAOREL"), 0.0);
    DataSet.FieldByName("BALANCA")->SetAsString("N");
    // The insert writes every column, so the column's default is given here.
    DataSet.FieldByName("SERIACAO_UNICA")->SetAsInteger(0);
}

// ---- Units -----------------------------------------------------------------------

TDMUnidades::TDMUnidades(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMUnidades");
    TField* un = AdicionarCampo(TabelaPrincipal, "UNIDADE", TFieldType::ftString, 6, "Unidade", 1, true);
    // Runs before the new value is accepted, so a refused unit never reaches OnChange and the
    // short name stays as it was. Null is let through, which allows the field to be cleared.
    un->OnValidate = [this](TField& f) {
        if (f.IsNull()) return;
        if (!ChavePrincipalDisponivel())
            throw rtl::Exception(rtl::Format("%s '%s' já está cadastrada", {f.DisplayLabel(), f.AsString()}));
    };
    // UNIDADE_REDUZIDA is created further down; that works because the handler looks it up only
    // when it runs. Every change of UNIDADE overwrites a short name typed by hand. "CAIXA1" gives
    // "CAI", and letters are counted, not bytes, so "SAÇO" gives "SAÇ".
    un->OnChange = [this](TField& f) {
        TabelaPrincipal.FieldByName("UNIDADE_REDUZIDA")->SetAsString(rtl::Copy(f.AsString(), 1, 3));
    };
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 40, "Descrição");
    AdicionarCampo(TabelaPrincipal, "UNIDADE_REDUZIDA", TFieldType::ftFixedChar, 3, "Unidade reduzida");
    TField* fator = AdicionarCampo(TabelaPrincipal, "FATOR", TFieldType::ftFloat, 0, "Fator", 0, true);
    // Shows at least three decimals and at most nine, with thousands separated.
    fator->DisplayFormat = ",0.000######";
    DefinirSQLAtualizacao(TabelaPrincipal, "UNIDADES", {"UNIDADE", "DESCRICAO", "UNIDADE_REDUZIDA", "FATOR"},
                          {"UNIDADE"});
}

std::string TDMUnidades::GetSQLPrincipal() { return "select UNIDADE, DESCRICAO, UNIDADE_REDUZIDA, FATOR from UNIDADES"; }

void TDMUnidades::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalNewRecord(DataSet);
    // FATOR is a required field, so a new unit starts with a usable value instead of an empty one.
    DataSet.FieldByName("FATOR")->SetAsFloat(1);
}

// Queries the table directly, so the module's own dataset need not be open and its current record
// does not move. UNIDADE is the key, so at most one row sets the result. An empty unit returns ""
// without a query.
std::string TDMUnidades::Descricao(const std::string& Unidade) {
    std::string descricao;
    if (Unidade.empty()) return descricao;
    ConsultarLinhas(
        "select DESCRICAO from UNIDADES where UNIDADE = :U",
        [&](db::TIBSQL& q) { q.ParamByName("U")->SetAsString(Unidade); },
        [&](db::TIBSQL& q) { descricao = q.Fields(0)->AsString(); }, FBancoDados);
    return descricao;
}

}  // namespace quarv
