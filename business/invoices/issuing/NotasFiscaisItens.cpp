// Editing the items of a note: the change rules that keep each item's tax
// bases and values in step with what the user types, the text entry of the
// code columns, the passes that recompute every item after a header change,
// and the writers that keep the item's side rows (import, export,
// destination state, single-phase ICMS) in step when it is posted or deleted.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "business/tax/CodigosTributarios.h"
#include "business/tax/ImpFiscaisDados.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "framework/ControlesCadastro.h"
#include "business/invoices/issuing/CalculoItemNota.h"
#include "business/invoices/issuing/CamposNota.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"
#include "registers/IBPTDados.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using rtl::Currency;
using V = TValorExato;

namespace edicaoitens {

std::string textoItem(TDataSet& d, const char* c) { return d.FieldByName(c)->AsString(); }

// Sets the field and restores it when the scope ends.
struct TLiberarProgressoItens {
    // Deleter for the progress window held by passagemItens, so the window is freed on a normal
    // end and also when a step throws.
    void operator()(TFProgresso* p) const { ui::Free(p); }
};

// The text before the first "-" (the whole text without one), trimmed.
std::string antesDoTraco(const std::string& t) {
    // A text that starts with "-" gives an empty result, which the CST_CSOSN entry treats as
    // clearing the column. For example "0102 - Tributada" gives "0102".
    const size_t p = t.find('-');
    return rtl::Trim(p == std::string::npos ? t : t.substr(0, p));
}

// The number of a text, 0 when it is none.
int inteiroOuZero(const std::string& t) {
    // The trim lets a fixed-width cut work: the first four characters of "102 - Tributada" are
    // "102 ", which still reads as 102. A text that is not a number becomes 0, not null, so
    // callers that want null must test for empty text before calling.
    int v = 0;
    return rtl::TryStrToInt(rtl::Trim(t), v) ? v : 0;
}

// Which item columns each side table mirrors (side name, item name).
struct TCopia {
    const char* lado;
    const char* item;
};
// This list does two jobs: it names the columns to copy, and GravarItemICMSUFDest walks it to
// decide whether the item needs a row at all. Adding a pair therefore also adds a column whose
// value alone creates the row.
constexpr TCopia CopiaUFDest[] = {
    {"ICMS_BASECALC_UF_DEST", "ICMS_BASECALC_UF_DEST"}, {"ICMS_BASECALC_FCP_UF_DEST", "ICMS_BASECALC_FCP_UF_DEST"},
    {"ICMS_FCP_UF_DEST", "ICMS_FCP_UF_DEST"},           {"ICMS_UF_DEST", "ICMS_UF_DEST"},
    {"ICMS_INTERESTADUAL", "ICMS_INTERESTADUAL"},       {"ICMS_PART_UF_DEST", "ICMS_PART_UF_DEST"},
    {"VALOR_FCP_UF_DEST", "VALOR_FCP_UF_DEST"},         {"VALOR_ICMS_UF_DEST", "VALOR_ICMS_UF_DEST"},
    {"VALOR_ICMS_UF_REM", "VALOR_ICMS_UF_REM"}};
// The names match except for the deferral: the side column ICMS_DIFERIMENTO is filled from
// ICMS_MONO_DIFERIMENTO, because the item's own ICMS_DIFERIMENTO is the rate used by the ordinary
// ICMS rules. Do not align the two names.
constexpr TCopia CopiaMonofasico[] = {
    {"ICMS_BASECALC_QTD_MONO", "ICMS_BASECALC_QTD_MONO"},
    {"ICMS_ADREM", "ICMS_ADREM"},
    {"VALOR_ICMS_MONO_OP", "VALOR_ICMS_MONO_OP"},
    {"ICMS_DIFERIMENTO", "ICMS_MONO_DIFERIMENTO"},
    {"VALOR_ICMS_MONO_DIF", "VALOR_ICMS_MONO_DIF"},
    {"VALOR_ICMS_MONO", "VALOR_ICMS_MONO"},
    {"ICMS_BASECALC_QTD_MONO_RETEN", "ICMS_BASECALC_QTD_MONO_RETEN"},
    {"ICMS_ADREM_RETEN", "ICMS_ADREM_RETEN"},
    {"VALOR_ICMS_MONO_RETEN", "VALOR_ICMS_MONO_RETEN"},
    {"ICMS_RED_ALIQ_ADREM", "ICMS_RED_ALIQ_ADREM"},
    {"ICMS_MOTIVO_RED_ALIQ_ADREM", "ICMS_MOTIVO_RED_ALIQ_ADREM"},
    {"ICMS_BASECALC_QTD_MONO_RET", "ICMS_BASECALC_QTD_MONO_RET"},
    {"ICMS_ADREM_RET", "ICMS_ADREM_RET"},
    {"VALOR_ICMS_MONO_RET", "VALOR_ICMS_MONO_RET"}};
// DRAWBACK is copied here but is not among the columns that decide whether the row exists, so a
// drawback value alone creates no addition row.
constexpr TCopia CopiaAdicao[] = {{"NUMERO", "NUMERO_ADICAO"},
                                  {"SEQ_ITEM", "SEQ_ITEM_ADICAO"},
                                  {"COD_FABRICANTE", "COD_FABRICANTE_ADICAO"},
                                  {"DESCONTO", "DESCONTO_ADICAO"},
                                  {"DRAWBACK", "DRAWBACK"}};
// Here the second name is a column of qyImportacao, not of the item: the same declaration data
// goes to each item that needs an import row. UF_ADQUIRENTE is filled from UF_TERCEIRO.
constexpr TCopia CopiaImportacao[] = {
    {"NUMERO_DOCUMENTO", "NUMERO"},         {"DATA_REGISTRO", "DATA_DI"},       {"LOCAL_DESEMBARACO", "LOCAL_DESEMBARACO"},
    {"UF_DESEMBARACO", "UF_DESEMBARACO"},   {"DATA_DESEMBARACO", "DATA_DESEMBARACO"},
    {"VIA_TRANSPORTE", "VIA_TRANSPORTE"},   {"VALOR_AFRMM", "VALOR_AFRMM"},     {"TIPO_INTERMEDIO", "TIPO_INTERMEDIO"},
    {"CNPJ_ADQUIRENTE", "CNPJ_ADQUIRENTE"}, {"UF_ADQUIRENTE", "UF_TERCEIRO"},   {"COD_EXPORTADOR", "COD_EXPORTADOR"}};

template <size_t N>
void copiar(TDataSet& lado, TDataSet& origem, const TCopia (&t)[N]) {
    // The target row must already be in edit or insert mode; manterLinha sees to that. A source
    // column that is null or does not exist clears the target, so a value left from an earlier
    // copy does not survive in an edited row.
    for (const TCopia& c : t) {
        TField* de = origem.FindField(c.item);
        TField* para = lado.FieldByName(c.lado);
        if (!de || de->IsNull()) para->Clear();
        else para->Assign(*de);
    }
}

bool algumPreenchido(TDataSet& d, std::initializer_list<const char*> campos) {
    // Only null counts as not filled. A zero or an empty text that was stored in the column counts
    // as filled and keeps the side row.
    for (const char* c : campos)
        if (!d.FieldByName(c)->IsNull()) return true;
    return false;
}

// Both sides are trimmed so that blank padding does not make the same state look like two.
bool ufDiferente(const std::string& a, const std::string& b) { return rtl::Trim(a) != rtl::Trim(b); }

}  // namespace edicaoitens
using namespace edicaoitens;

// ---- The current item as the formulas read it ------------------------------------

TNotaCalculo TDMNotasFiscais::NotaCalculo() {
    // Builds the header part of the formulas' input from the current note and the configuration.
    // It is read anew whenever a rule runs, so a rule set off by a header change already sees the
    // new header value.
    TDataSet& N = TabelaPrincipal;
    TNotaCalculo n;
    const int crt = N.FieldByName("CRT")->AsInteger();
    // Only 1, 2 and 4 pass through; any other number, 0 included, is calculated as regime 3.
    n.CRT = crt == 1 || crt == 2 || crt == 4 ? crt : 3;
    const std::string tipo = rtl::Trim(textoItem(N, "TIPO"));
    // Only the first character is kept, and an empty type counts as 'S'.
    n.Tipo = tipo.empty() ? 'S' : tipo[0];
    n.Destinacao = N.FieldByName("DESTINACAO_MERCADORIAS")->AsInteger();
    n.RemoverDesoneracao = N.FieldByName("REM_DESON_ICMS_VALOR_NF")->AsInteger() != 0;
    n.AbaterDesoneradoPISCOFINS = FConfig.AbaterICMSDesoneradoBaseCalcPISCofins;
    n.AbaterICMSPISCOFINS = FConfig.AbaterICMSBaseCalcPISCofins;
    // The two rates are configured as text. One that cannot be parsed falls back to a default
    // value, so a bad setting does not make each item rule throw.
    auto numero = [](const std::string& s) {
        try {
            return V::Texto(rtl::Trim(s));
        } catch (const std::exception&) {
            return V();
        }
    };
    n.AliquotaDesoneracao = numero(FConfig.AliquotaDesoneracao);
    n.SN = numero(FConfig.SN);
    return n;
}

TItemCalculoNota TDMNotasFiscais::ItemCalculo() {
    // Takes a snapshot of the item row. The update methods call this again for each formula
    // instead of sharing one snapshot, because assigning a column can run rules that change
    // others; a snapshot kept across two assignments would feed old values to the second formula.
    TDataSet& I = TabelaDetalhe;
    TItemCalculoNota i;
    i.VALOR_TOTAL = Moeda(I, "VALOR_TOTAL");
    i.VALOR_FRETE = Moeda(I, "VALOR_FRETE");
    i.VALOR_SEGURO = Moeda(I, "VALOR_SEGURO");
    i.VALOR_DESPESAS = Moeda(I, "VALOR_DESPESAS");
    i.VALOR_DESCONTO = Moeda(I, "VALOR_DESCONTO");
    i.QUANTIDADE = TaxaCampo(I, "QUANTIDADE");
    i.CFOP = I.FieldByName("CFOP")->AsInteger();
    i.ICMS_CST = textoItem(I, "ICMS_CST");
    i.CSOSN = I.FieldByName("CSOSN")->AsInteger();
    // The columns are read through tables of member pointers, rates in this one and money in the
    // next. A new input for the formulas needs a member in TItemCalculoNota and a line in the
    // table of its kind, otherwise the formulas see the member's default.
    struct T {
        V TItemCalculoNota::*m;
        const char* c;
    };
    static const T taxas[] = {{&TItemCalculoNota::ICMS, "ICMS"},
                              {&TItemCalculoNota::ICMS_REDUCAO_BC, "ICMS_REDUCAO_BC"},
                              {&TItemCalculoNota::ICMS_DIFERIMENTO, "ICMS_DIFERIMENTO"},
                              {&TItemCalculoNota::ICMS_FCP, "ICMS_FCP"},
                              {&TItemCalculoNota::ICMS_DIFERIMENTO_FCP, "ICMS_DIFERIMENTO_FCP"},
                              {&TItemCalculoNota::ICMS_MARGEM_ST, "ICMS_MARGEM_ST"},
                              {&TItemCalculoNota::ICMS_REDUCAO_BC_ST, "ICMS_REDUCAO_BC_ST"},
                              {&TItemCalculoNota::ICMS_ST, "ICMS_ST"},
                              {&TItemCalculoNota::ICMS_FCP_ST, "ICMS_FCP_ST"},
                              {&TItemCalculoNota::IPI, "IPI"},
                              {&TItemCalculoNota::II, "II"},
                              {&TItemCalculoNota::PIS, "PIS"},
                              {&TItemCalculoNota::COFINS, "COFINS"},
                              {&TItemCalculoNota::FUNRURAL, "FUNRURAL"},
                              {&TItemCalculoNota::CREDITO_SN, "CREDITO_SN"},
                              {&TItemCalculoNota::ICMS_UF_DEST, "ICMS_UF_DEST"},
                              {&TItemCalculoNota::ICMS_FCP_UF_DEST, "ICMS_FCP_UF_DEST"},
                              {&TItemCalculoNota::ICMS_INTERESTADUAL, "ICMS_INTERESTADUAL"},
                              {&TItemCalculoNota::ICMS_PART_UF_DEST, "ICMS_PART_UF_DEST"}};
    for (const T& t : taxas) i.*t.m = TaxaCampo(I, t.c);
    struct M {
        Currency TItemCalculoNota::*m;
        const char* c;
    };
    static const M valores[] = {{&TItemCalculoNota::ICMS_BASECALC, "ICMS_BASECALC"},
                                {&TItemCalculoNota::ICMS_BASECALC_FCP, "ICMS_BASECALC_FCP"},
                                {&TItemCalculoNota::ICMS_BASECALC_ST, "ICMS_BASECALC_ST"},
                                {&TItemCalculoNota::ICMS_BASECALC_FCP_ST, "ICMS_BASECALC_FCP_ST"},
                                {&TItemCalculoNota::IPI_BASECALC, "IPI_BASECALC"},
                                {&TItemCalculoNota::II_BASECALC, "II_BASECALC"},
                                {&TItemCalculoNota::PIS_BASECALC, "PIS_BASECALC"},
                                {&TItemCalculoNota::COFINS_BASECALC, "COFINS_BASECALC"},
                                {&TItemCalculoNota::VALOR_ICMS, "VALOR_ICMS"},
                                {&TItemCalculoNota::VALOR_ICMS_DESON, "VALOR_ICMS_DESON"},
                                {&TItemCalculoNota::ICMS_BASECALC_UF_DEST, "ICMS_BASECALC_UF_DEST"},
                                {&TItemCalculoNota::ICMS_BASECALC_FCP_UF_DEST, "ICMS_BASECALC_FCP_UF_DEST"}};
    for (const M& m : valores) i.*m.m = Moeda(I, m.c);
    i.IPI_CST = textoItem(I, "IPI_CST");
    i.PIS_CST = textoItem(I, "PIS_CST");
    i.COFINS_CST = textoItem(I, "COFINS_CST");
    i.ComMotivoDesoneracao = !I.FieldByName("ICMS_MOTIVO_DESON")->IsNull();
    // Per-unit PIS or COFINS takes the quantity of the taxable unit.
    auto porUnidade = [](const std::string& c) {
        const std::string t = rtl::Trim(c);
        return t == "03" || t == "52";
    };
    // The taxable unit is looked up only when PIS or COFINS is charged per unit. The lookup has to
    // leave dstItensTributavel on the item's row, since the quantity is read from there next; when
    // it finds nothing, QuantidadeTributavel keeps its default.
    if ((porUnidade(i.PIS_CST) || porUnidade(i.COFINS_CST)) && LocalizarItemTributavel())
        i.QuantidadeTributavel = TaxaCampo(dstItensTributavel, "QUANTIDADE");
    return i;
}

// ---- Change rules ---------------------------------------------------------------------

void TDMNotasFiscais::atribuirItem(const char* Campo, Currency Valor) {
    // Assigning through the field runs the column's OnChange rule, also when the value is the
    // same. One call here can therefore recompute a whole chain of columns before it returns. The
    // item must be in edit mode.
    TabelaDetalhe.FieldByName(Campo)->SetAsCurrency(Valor);
}

// The rules wired with regra in prepararItens pass through this gate. The side row writers do not:
// they hang on BeforePost and so still run while the note is being saved.
void TDMNotasFiscais::itemAlterado(TField& Campo, const std::function<void()>& Regra) {
    (void)Campo;
    // Nothing follows while the note is saved.
    if (GetGravando()) return;
    Regra();
}

// The update methods from here on share one shape: read the item, and the header where the formula
// needs it, compute, and assign the column. The assignment then runs that column's own rule, which
// is how a new base reaches its tax value without a call here.
void TDMNotasFiscais::AtualizarBaseICMS() { atribuirItem("ICMS_BASECALC", BaseICMS(ItemCalculo(), NotaCalculo())); }
void TDMNotasFiscais::AtualizarBaseFCP() { atribuirItem("ICMS_BASECALC_FCP", BaseFCP(ItemCalculo(), NotaCalculo())); }
void TDMNotasFiscais::AtualizarBaseICMSST() {
    atribuirItem("ICMS_BASECALC_ST", BaseICMSST(ItemCalculo(), NotaCalculo()));
}
void TDMNotasFiscais::AtualizarBaseFCPST() {
    atribuirItem("ICMS_BASECALC_FCP_ST", BaseFCPST(ItemCalculo(), NotaCalculo()));
}
void TDMNotasFiscais::AtualizarBaseIPI() { atribuirItem("IPI_BASECALC", BaseIPI(ItemCalculo())); }
void TDMNotasFiscais::AtualizarBaseII() { atribuirItem("II_BASECALC", BaseII(ItemCalculo())); }
void TDMNotasFiscais::AtualizarBasePIS() { atribuirItem("PIS_BASECALC", BasePIS(ItemCalculo(), NotaCalculo())); }
void TDMNotasFiscais::AtualizarBaseCOFINS() {
    atribuirItem("COFINS_BASECALC", BaseCOFINS(ItemCalculo(), NotaCalculo()));
}
void TDMNotasFiscais::AtualizarBaseFUNRURAL() {
    atribuirItem("FUNRURAL_BASECALC", BaseFUNRURAL(ItemCalculo(), NotaCalculo()));
}
void TDMNotasFiscais::AtualizarValorCreditoSN() { atribuirItem("VALOR_CREDITO_SN", ValorCreditoSN(ItemCalculo())); }

// The unit price as the module keeps it: four decimals, or as given.
double TDMNotasFiscais::ValorUnitarioGuardado(double Unitario) const {
    // With the option on, 1.23456 is kept as 1.2346. The same rounding is used for a typed price
    // and for one derived from the total, so both directions store the same kind of number.
    return FConfig.ValorUnitario4 ? Currency::FromDoubleHalfUp(Unitario).ToDouble() : Unitario;
}

void TDMNotasFiscais::AtualizarValorTotalItem() {
    TDataSet& I = TabelaDetalhe;
    TField* unitario = I.FieldByName("VALOR_UNITARIO");
    if (!unitario->IsNull()) {
        const double guardado = ValorUnitarioGuardado(unitario->AsFloat());
        // Writing the rounded price back with its rule active would start this method again from
        // inside itself. It is written before the total is computed, so the total is the product
        // of the price that is really stored.
        if (guardado != unitario->AsFloat()) AtribuirSemRegra(*unitario, guardado);
    }
    // Restores the value found on entry, not simply false, and does so on an exception too, so a
    // nested call does not switch the mark off for the outer one.
    struct TVolta {
        bool& marca;
        const bool antes;
        ~TVolta() { marca = antes; }
    } volta{FTotalPeloUnitario, FTotalPeloUnitario};
    // While the mark is set, the VALOR_TOTAL rule skips its unit price step but still recomputes
    // the bases. Example: 3 units at 0.333 make 0.999, kept as 1.00; going back would give 0.3333
    // and overwrite the price the user typed.
    FTotalPeloUnitario = true;
    atribuirItem("VALOR_TOTAL", ValorTotalItem(I.FieldByName("QUANTIDADE")->AsFloat(),
                                               I.FieldByName("VALOR_UNITARIO")->AsFloat()));
}

void TDMNotasFiscais::AtualizarValorUnitarioItem() {
    // A total rounded to cents from the unit price does not bring a rounded
    // unit price back.
    if (FTotalPeloUnitario) return;
    TDataSet& I = TabelaDetalhe;
    // The price is derived from the total and the quantity, then brought to the stored precision
    // before it is compared, so that rounding alone does not count as a change.
    const double u =
        ValorUnitarioGuardado(ValorUnitarioItem(Moeda(I, "VALOR_TOTAL"), I.FieldByName("QUANTIDADE")->AsFloat()));
    TField* unitario = I.FieldByName("VALOR_UNITARIO");
    // A price equal within the comparison's tolerance is left untouched, which keeps the decimals
    // already in the column.
    if (rtl::SameValue(u, unitario->AsFloat())) return;
    // The unit price follows the total without bringing the total back.
    AtribuirSemRegra(*unitario, u);
}

double TDMNotasFiscais::AliquotaAproximadaTributos(const std::string& Tipo, int Destinacao,
                                                   const std::string& CodigoServico, const std::string& NBS,
                                                   const std::string& EX, const std::string& NCM,
                                                   const std::string& CST, int TipoItem) {
    // The approximate tax burden is given only for type "S", destination 0 and the IBPT table as
    // configured source. The type is compared exactly, so the caller has to trim it; anything else
    // returns 0.
    if (Tipo != "S" || Destinacao != 0 || FConfig.OrigemTributos != otFonteIBPT) return 0;
    const TIBPTaxRegistro* r;
    // Item type 9 is looked up by NBS when there is one and otherwise by service code; all other
    // types go by NCM together with the EX. A code that is not in the table gives 0.
    if (TipoItem != 9) r = DMIbpt().Procurar(rtl::Trim(NCM), rtl::Trim(EX), tabNCM);
    else if (!rtl::Trim(NBS).empty()) r = DMIbpt().Procurar(rtl::Trim(NBS), {}, tabNBS);
    else r = DMIbpt().Procurar(rtl::Trim(CodigoServico), {}, tabServicos);
    if (!r) return 0;
    // The first character of the CST is the origin, and an empty CST counts as origin 0. It picks
    // the federal rate: with state 18, municipal 0, national 13.45 and imported 15.45, CST "000"
    // gives 31.45 and CST "100" gives 33.45.
    const char origem = CST.empty() ? '0' : CST[0];
    const bool nacional = origem == '0' || origem == '3' || origem == '4' || origem == '5';
    return r->Estadual + r->Municipal + (nacional ? r->FederalNacional : r->FederalImportado);
}

void TDMNotasFiscais::AtualizarCargaTributaria() {
    TDataSet& I = TabelaDetalhe;
    TDataSet& N = TabelaPrincipal;
    // The service code and NBS are passed empty and the item type as 0, so this call goes by the
    // NCM in CLASS_FISCAL.
    const double carga = AliquotaAproximadaTributos(rtl::Trim(textoItem(N, "TIPO")),
                                                    N.FieldByName("DESTINACAO_MERCADORIAS")->AsInteger(), "", "",
                                                    textoItem(I, "EX_IPI"), textoItem(I, "CLASS_FISCAL"), textoItem(I, "ICMS_CST"), 0);
    const Currency c = Currency::FromDouble(carga);
    // The column is written only when the value differs. The null test is there so that a computed
    // 0 is still stored over a null.
    if (Moeda(I, "CARGA_TRIBUTARIA") != c || I.FieldByName("CARGA_TRIBUTARIA")->IsNull())
        I.FieldByName("CARGA_TRIBUTARIA")->SetAsCurrency(c);
}

// ---- Destination state --------------------------------------------------------------

void TDMNotasFiscais::DeterminarICMSUFDestino() {
    // There are three outcomes: a sale to a non-taxpaying consumer in another state gets
    // destination rate, bases and FCP rate; one whose destination or delivery is in the company's
    // own state gets only the FCP rate; everything else gets zeros. Zeros are assigned rather than
    // nulls, so the rules of these columns run and clear the values derived from them.
    TDataSet& I = TabelaDetalhe;
    TDataSet& N = TabelaPrincipal;
    const std::string ufEmpresa = rtl::Trim(FConfig.UF), ufDest = rtl::Trim(textoItem(N, "UF_DESTINATARIO"));
    // The delivery place counts only when its set is open and has a row. Delivery inside the
    // company's state takes the sale out of the interstate case even when the recipient is in
    // another state.
    const bool comEntrega = dstLocalEntrega.Active() && !dstLocalEntrega.IsEmpty();
    const std::string ufEntrega = comEntrega ? rtl::Trim(textoItem(dstLocalEntrega, "UF")) : std::string();
    const bool consumo = N.FieldByName("DESTINACAO_MERCADORIAS")->AsInteger() == 0;
    const bool naoContribuinte = N.FieldByName("TIPO_IE_DESTINATARIO")->AsInteger() == 9;
    const bool aPartirDe2016 = N.FieldByName("DATAEMISSAO")->AsDateTime() >= rtl::EncodeDate(2016, 1, 1);
    const std::string produto = textoItem(I, "COD_ITEM");
    auto zerar = [&](bool taxaFCP) {
        atribuirItem("ICMS_BASECALC_UF_DEST", Currency());
        atribuirItem("ICMS_BASECALC_FCP_UF_DEST", Currency());
        atribuirItem("ICMS_UF_DEST", Currency());
        // With taxaFCP true the FCP rate is left alone, because the caller assigns it right after.
        if (!taxaFCP) atribuirItem("ICMS_FCP_UF_DEST", Currency());
    };
    if (rtl::Trim(textoItem(N, "MODELO")) == "55" && ufDest != ufEmpresa && ufDest != "EX" &&
        (!comEntrega || ufEntrega != ufEmpresa) && consumo && naoContribuinte && aPartirDe2016 &&
        FConfig.CalcularICMSDIFALNaoContribuinte) {
        V reducao, fcp;
        const V interna = AliquotaDestinoItem(produto, ufDest, reducao, fcp);
        atribuirItem("ICMS_UF_DEST", cur(interna));
        // Without an internal rate for the destination there is nothing to share, so the bases and
        // the FCP rate are cleared as well.
        if (interna.Zero()) {
            zerar(false);
            return;
        }
        // The base is the item's gross value less the destination's reduction: 1000.00 with a
        // reduction of 20 gives 1000.00 * 80 / 100 = 800.00, used for ICMS and FCP alike.
        const Currency base = r2(ValorBrutoItem(ItemCalculo()) * (V(100) - reducao) / V(100));
        // This assignment runs the rule that sets the interstate rate and the share percentage,
        // and those in turn recompute the two state values. ICMS_UF_DEST is already in place by
        // then, so the values come out of the new rate and the new base together.
        atribuirItem("ICMS_BASECALC_UF_DEST", base);
        // Assigned explicitly although the rule above may have copied the base already: that rule
        // keeps an FCP base that was changed by hand, while a new determination replaces it.
        atribuirItem("ICMS_BASECALC_FCP_UF_DEST", base);
        atribuirItem("ICMS_FCP_UF_DEST", cur(fcp));
        return;
    }
    // This case does not look at the note's model or at the configuration switch; only the state,
    // the consumer, the taxpayer type and the date decide.
    if ((ufDest == ufEmpresa || (comEntrega && ufEntrega == ufEmpresa)) && consumo && naoContribuinte &&
        aPartirDe2016) {
        zerar(true);
        atribuirItem("ICMS_FCP_UF_DEST", cur(AliquotaFCPItem(produto, ufEmpresa)));
        return;
    }
    zerar(false);
}

void TDMNotasFiscais::AtualizarFCPUFDestino() {
    TDataSet& N = TabelaPrincipal;
    const std::string ufEmpresa = rtl::Trim(FConfig.UF), ufDest = rtl::Trim(textoItem(N, "UF_DESTINATARIO"));
    const bool comEntrega = dstLocalEntrega.Active() && !dstLocalEntrega.IsEmpty();
    // The state test is the same as in DeterminarICMSUFDestino. Abroad is passed apart because
    // "EX" is neither another state nor the company's own.
    const bool outraUF = ufDest != ufEmpresa && ufDest != "EX" &&
                         (!comEntrega || ufDiferente(textoItem(dstLocalEntrega, "UF"), ufEmpresa));
    atribuirItem("VALOR_FCP_UF_DEST", ValorFCPUFDestino(ItemCalculo(), outraUF, ufDest == "EX"));
}

void TDMNotasFiscais::AtualizarPartilhaICMSUFDestino() {
    // Both parts come from one calculation, so the destination's and the sender's values rest on
    // the same base and rates.
    const TPartilhaICMS p = PartilhaICMSUFDestino(ItemCalculo());
    atribuirItem("VALOR_ICMS_UF_DEST", p.Destino);
    atribuirItem("VALOR_ICMS_UF_REM", p.Remetente);
}

// ---- Side rows --------------------------------------------------------------------------

void TDMNotasFiscais::AtualizarItemDetalhes() {
    // Runs when the item's number changes. Only side rows being edited right now take the new
    // number here; rows already posted are moved by moverLinhasItem.
    TDataSet& I = TabelaDetalhe;
    const int item = I.FieldByName("ITEM")->AsInteger();
    for (const TLinhaItem& l : linhasPorItem())
        if (I.FieldByName(l.Marca)->AsInteger() == 1 && l.DataSet->Active() && db::InEditModes(l.DataSet->State()))
            l.DataSet->FieldByName(l.Coluna)->SetAsInteger(item);
}

namespace edicaoitens {

// Positions the side set on the item's row (with fixed sub-keys), edits it
// or appends one with its keys when the item needs it, deletes it when the
// item does not; returns whether the item has the row.
template <class Copiar>
bool manterLinha(db::TIBDataSet& lado, TDataSet& item, const char* campoItem, bool precisa,
                 std::initializer_list<std::pair<const char*, int>> subchaves, Copiar copiar) {
    // With the side set closed nothing is written, but the need is still returned, so the item's
    // TEM_ flag follows its data and not whether the set happens to be open.
    if (!lado.Active()) return precisa;
    const int id = item.FieldByName("ID_NOTAFISCAL")->AsInteger();
    const int numero = item.FieldByName("ITEM")->AsInteger();
    std::string chave = std::string("ID_NOTAFISCAL;") + campoItem;
    std::vector<rtl::Variant> valores{rtl::Variant(id), rtl::Variant(numero)};
    // Names and values must be added in the same order, since Locate pairs them by position. For
    // the addition row of item 3 the key is "ID_NOTAFISCAL;ITEM_NOTAFISCAL;ITEM_IMPORTACAO;ITEM"
    // with the note's id, 3, 1 and 1.
    for (const auto& s : subchaves) {
        chave += std::string(";") + s.first;
        valores.emplace_back(s.second);
    }
    const bool achou = lado.Locate(chave, valores);
    if (precisa) {
        if (achou) {
            lado.Edit();
        } else {
            // A new row starts with the defaults of the set's OnNewRecord handler where it has
            // one. The keys are set next and copiar runs last, so the item's values, nulls
            // included, win over those defaults.
            lado.Append();
            lado.FieldByName("ID_NOTAFISCAL")->SetAsInteger(id);
            lado.FieldByName(campoItem)->SetAsInteger(numero);
            for (const auto& s : subchaves) lado.FieldByName(s.first)->SetAsInteger(s.second);
        }
        copiar();
        lado.Post();
    } else if (achou) {
        lado.Delete();
    }
    return precisa;
}

void marcar(TDataSet& item, const char* flag, bool valor) {
    // The flag is written only when it is null or says something else. The writers call this from
    // the item's BeforePost, while the item can still be changed, so the flag is stored by the
    // same post.
    TField* f = item.FieldByName(flag);
    if (f->IsNull() || (f->AsInteger() != 0) != valor) f->SetAsInteger(valor ? 1 : 0);
}

}  // namespace edicaoitens

void TDMNotasFiscais::GravarItemImportacao() {
    TDataSet& I = TabelaDetalhe;
    const bool precisa = algumPreenchido(I, {"NUMERO_ADICAO", "SEQ_ITEM_ADICAO", "COD_FABRICANTE_ADICAO", "DESCONTO_ADICAO"});
    // The import declaration is opened only for items that need it, and before manterLinha,
    // because the copy reads qyImportacao.
    if (precisa) AbrirImportacao();
    marcar(I, "TEM_IMPORTACAO", manterLinha(dstItensImportacao, I, "ITEM_NOTAFISCAL", precisa, {{"ITEM", 1}}, [&] {
               copiar(dstItensImportacao, qyImportacao, CopiaImportacao);
           }));
}

void TDMNotasFiscais::GravarItemImportacaoAdicao() {
    TDataSet& I = TabelaDetalhe;
    // The test is the same as in GravarItemImportacao and has to stay so: the addition row points
    // to import row 1 of the item through ITEM_IMPORTACAO, and that row exists under just this
    // condition.
    const bool precisa = algumPreenchido(I, {"NUMERO_ADICAO", "SEQ_ITEM_ADICAO", "COD_FABRICANTE_ADICAO", "DESCONTO_ADICAO"});
    marcar(I, "TEM_ADICAO",
           manterLinha(dstItensImportacaoAdicao, I, "ITEM_NOTAFISCAL", precisa, {{"ITEM_IMPORTACAO", 1}, {"ITEM", 1}},
                       [&] { copiar(dstItensImportacaoAdicao, I, CopiaAdicao); }));
}

void TDMNotasFiscais::AtualizarExportacaoItem() {
    TDataSet& I = TabelaDetalhe;
    // As with the addition, DRAWBACK is copied but does not by itself create the export row.
    const bool precisa = algumPreenchido(I, {"EXPORTA_REGISTRO", "EXPORTA_CHAVE_NFE", "EXPORTA_QUANTIDADE"});
    marcar(I, "TEM_EXPORTACAO", manterLinha(dstItensExportacao, I, "ITEM_NOTAFISCAL", precisa, {{"ITEM", 1}}, [&] {
               static constexpr TCopia exportacao[] = {{"DRAWBACK", "DRAWBACK"},
                                                       {"NUMERO_REGISTRO", "EXPORTA_REGISTRO"},
                                                       {"CHAVE_NFE", "EXPORTA_CHAVE_NFE"},
                                                       {"QUANTIDADE", "EXPORTA_QUANTIDADE"}};
               copiar(dstItensExportacao, I, exportacao);
           }));
}

void TDMNotasFiscais::GravarItemICMSUFDest() {
    TDataSet& I = TabelaDetalhe;
    bool precisa = false;
    // A zero is not null, so an item that went through DeterminarICMSUFDestino, which writes zeros
    // where nothing applies, keeps a destination row holding those zeros.
    for (const TCopia& c : CopiaUFDest) precisa = precisa || !I.FieldByName(c.item)->IsNull();
    marcar(I, "TEM_ICMS_UF_DEST", manterLinha(dstItensICMSUFDest, I, "ITEM", precisa, {}, [&] {
               copiar(dstItensICMSUFDest, I, CopiaUFDest);
           }));
}

void TDMNotasFiscais::GravarItemICMSMonofasico() {
    TDataSet& I = TabelaDetalhe;
    const std::string cst = textoItem(I, "ICMS_CST");
    // The first character is the origin and the next two are the tax code: "015" gives "15" and
    // keeps the row, "000" gives "00" and removes it. A CST shorter than three characters never
    // asks for a row.
    const std::string c = cst.size() >= 3 ? cst.substr(1, 2) : std::string();
    const bool precisa = c == "02" || c == "15" || c == "53" || c == "61";
    marcar(I, "TEM_ICMS_MONOFASICO", manterLinha(dstItensICMSMonofasico, I, "ITEM", precisa, {}, [&] {
               copiar(dstItensICMSMonofasico, I, CopiaMonofasico);
           }));
}

void TDMNotasFiscais::excluirLinhasItem() {
    TDataSet& I = TabelaDetalhe;
    const int id = I.FieldByName("ID_NOTAFISCAL")->AsInteger();
    const int numero = I.FieldByName("ITEM")->AsInteger();
    for (const TLinhaItem& l : linhasPorItem()) {
        if (!l.DataSet->Active()) continue;
        // A pending edit is dropped first, since the row is about to be deleted and moving the set
        // should not store it.
        if (db::InEditModes(l.DataSet->State())) l.DataSet->Cancel();
        // The key is only the note and the item number, without the fixed sub-keys, so the loop
        // removes whatever number of rows the item has in the set.
        const std::string chave = std::string("ID_NOTAFISCAL;") + l.Coluna;
        while (l.DataSet->Locate(chave, {rtl::Variant(id), rtl::Variant(numero)})) l.DataSet->Delete();
    }
}

void TDMNotasFiscais::moverLinhasItem(int De, int Para) {
    // Gives the stored side rows of item De the number Para. The two must differ, because the loop
    // ends only when no row is left under De, and Para must be free, or the moved rows could no
    // longer be told from those of another item.
    const int id = TabelaDetalhe.FieldByName("ID_NOTAFISCAL")->AsInteger();
    for (const TLinhaItem& l : linhasPorItem()) {
        db::TIBDataSet& d = *l.DataSet;
        if (!d.Active()) continue;
        // A row in edit got the number from the item's rule already.
        if (db::InEditModes(d.State())) d.Post();
        const std::string chave = std::string("ID_NOTAFISCAL;") + l.Coluna;
        while (d.Locate(chave, {rtl::Variant(id), rtl::Variant(De)})) {
            d.Edit();
            d.FieldByName(l.Coluna)->SetAsInteger(Para);
            d.Post();
        }
    }
}

bool TDMNotasFiscais::AbrirProdutoItem() {
    const std::string codigo = textoItem(TabelaDetalhe, "COD_ITEM");
    // The query is run again only when the item's code differs from the one it was opened with, so
    // repeated calls for one item cost nothing. The parameter itself serves as the memory of what
    // was read.
    if (!qryProduto.Active() || qryProduto.ParamByName("CODIGO")->AsString() != codigo) {
        qryProduto.Close();
        qryProduto.ParamByName("CODIGO")->SetAsString(codigo);
        qryProduto.Open();
    }
    return !qryProduto.IsEmpty();
}

bool TDMNotasFiscais::AbrirSeriacaoItem() {
    const std::string codigo = textoItem(TabelaDetalhe, "COD_ITEM"), serie = textoItem(TabelaDetalhe, "NUMERO_SERIE");
    // Same reuse as AbrirProdutoItem, but product and serial number must both match, since the
    // same serial may belong to different products.
    if (!qrySeriacao.Active() || qrySeriacao.ParamByName("PRODUTO")->AsString() != codigo ||
        qrySeriacao.ParamByName("NUMERO_SERIE")->AsString() != serie) {
        qrySeriacao.Close();
        qrySeriacao.ParamByName("PRODUTO")->SetAsString(codigo);
        qrySeriacao.ParamByName("NUMERO_SERIE")->SetAsString(serie);
        qrySeriacao.Open();
    }
    return !qrySeriacao.IsEmpty();
}

namespace edicaoitens {

// The item's column still holds what was read from the database.
bool comoLido(TField& f) {
    // A null old value counts as changed, so items just inserted go to the single-row queries.
    const rtl::Variant antes = f.OldValue();
    return !antes.IsNull() && antes.AsString() == f.AsString();
}

}  // namespace edicaoitens

TDataSet* TDMNotasFiscais::ProdutoDoItem() {
    TField* codigo = TabelaDetalhe.FieldByName("COD_ITEM");
    // Items whose code is unchanged are served from the set already loaded for the whole note,
    // which saves one query per item. That set is taken as complete for them: a code it lacks
    // returns null without a further query. The returned set is shared and only positioned, so the
    // next call moves it.
    if (FProdutosNota && FProdutosNota->Active() && comoLido(*codigo)) {
        if (FProdutosNota->Locate("CODIGO", {rtl::Variant(codigo->AsString())})) return FProdutosNota;
        return nullptr;
    }
    return AbrirProdutoItem() ? &qryProduto : nullptr;
}

TDataSet* TDMNotasFiscais::SeriacaoDoItem() {
    TField* codigo = TabelaDetalhe.FieldByName("COD_ITEM");
    TField* serie = TabelaDetalhe.FieldByName("NUMERO_SERIE");
    // An unchanged product without a serial number is answered here with null and no query. A
    // product or serial changed since the read goes to the single-row query instead.
    if (qrySeriacoesNota.Active() && comoLido(*codigo) && (serie->IsNull() || comoLido(*serie))) {
        if (!serie->IsNull() &&
            qrySeriacoesNota.Locate("CODIGO;NUMERO_SERIE", {rtl::Variant(codigo->AsString()), rtl::Variant(serie->AsString())}))
            return &qrySeriacoesNota;
        return nullptr;
    }
    return AbrirSeriacaoItem() ? &qrySeriacao : nullptr;
}

void TDMNotasFiscais::TabelaDetalheAfterDelete(TDataSet& DataSet) {
    // The deleted item's side rows went in BeforeDelete, so by the time the items are renumbered
    // its number is no longer taken in the open side sets.
    TDMCadastro1xNQUARV::TabelaDetalheAfterDelete(DataSet);
    RecalcularTotais();
    RenumerarItens();
}

void TDMNotasFiscais::TabelaDetalheAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    // The ICMS_BASECALC_UF_DEST rule compares with this value to see whether the FCP base was
    // changed by hand. Without reloading it on each move, the base of the item left behind would
    // decide for the new one.
    FBaseUFDestAnterior = DataSet.IsEmpty() ? Currency() : Moeda(DataSet, "ICMS_BASECALC_UF_DEST");
}

// ---- Passes over all items --------------------------------------------------------------

void TDMNotasFiscais::passagemItens(const std::function<void()>& Passo, bool Marcar, bool Progresso) {
    // Shared frame for the recalculations: edits, changes and posts each item in turn, then
    // returns to the item the user was on. Posting runs BeforePost, so the side rows are brought
    // up to date item by item as well.
    TDataSet& I = TabelaDetalhe;
    if (!I.Active() || I.IsEmpty()) return;
    // All rows are fetched first so that RecordCount is the full number; it sizes the progress
    // window and decides whether one is shown, from 20 items on.
    I.FetchAll();
    const int n = I.RecordCount();
    std::unique_ptr<TFProgresso, TLiberarProgressoItens> progresso;
    if (Progresso && n >= 20) {
        progresso.reset(TFProgresso::Inicializar("Recalculando itens", n, false));
        ++FPassagensComProgresso;
    }
    std::unique_ptr<rtl::TFlagGuard> marca;
    // The mark is held by a guard, so it is taken back even when a step throws. Callers that pass
    // Marcar as false leave it as it is.
    if (Marcar) marca = std::make_unique<rtl::TFlagGuard>(FPassagemItens);
    const db::TBookmark atual = I.GetBookmark();
    I.DisableControls();
    try {
        for (I.First(); !I.Eof(); I.Next()) {
            I.Edit();
            Passo();
            I.Post();
            if (progresso) progresso->SetProgresso(progresso->Progresso() + 1);
        }
    } catch (...) {
        // Only the item being edited is undone; those posted earlier in the pass keep their new
        // values. The controls must be enabled here too, or the grid would stay frozen after the
        // error.
        if (db::InEditModes(I.State())) I.Cancel();
        I.EnableControls();
        throw;
    }
    if (atual && I.BookmarkValid(atual)) I.GotoBookmark(atual);
    I.EnableControls();
}

void TDMNotasFiscais::RecalcularBasesICMSItens() {
    passagemItens(
        [this] {
            // The ICMS base goes first, and assigning it carries on to the ICMS values, the FCP
            // base and the destination state. Totals are not touched here; the caller recomputes
            // them.
            AtualizarBaseICMS();
            AtualizarBaseICMSST();
        },
        true, true);
}

void TDMNotasFiscais::RecalcularItensRegime() {
    passagemItens(
        [this] {
            // The header does not change within a step, so it is read once, while the item is read
            // again before each formula because the assignment before it may have changed columns.
            const TNotaCalculo n = NotaCalculo();
            atribuirItem("ICMS_BASECALC", BaseICMS(ItemCalculo(), n));
            atribuirItem("ICMS_BASECALC_ST", BaseICMSST(ItemCalculo(), n));
            atribuirItem("CREDITO_SN", cur(AliquotaCreditoSN(ItemCalculo(), n)));
        },
        true, true);
    // The services' tax base depends on the regime too, but they live in their own set, so the
    // same frame is repeated here with the mark held, the position restored and the controls
    // enabled on both ways out.
    if (dstServicos.Active() && !dstServicos.IsEmpty()) {
        rtl::TFlagGuard marca(FPassagemItens);
        const db::TBookmark atual = dstServicos.GetBookmark();
        dstServicos.DisableControls();
        try {
            for (dstServicos.First(); !dstServicos.Eof(); dstServicos.Next()) {
                dstServicos.Edit();
                dstServicos.FieldByName("BASE_CALCULO")->SetAsCurrency(BaseISSQNServico());
                dstServicos.Post();
            }
        } catch (...) {
            if (db::InEditModes(dstServicos.State())) dstServicos.Cancel();
            dstServicos.EnableControls();
            throw;
        }
        if (atual && dstServicos.BookmarkValid(atual)) dstServicos.GotoBookmark(atual);
        dstServicos.EnableControls();
    }
    RecalcularTotais();
}

void TDMNotasFiscais::RecalcularICMSUFDestinoItens() {
    // Without items the totals are left as they are too, not only the pass.
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    passagemItens([this] { DeterminarICMSUFDestino(); }, true, true);
    RecalcularTotais();
}

void TDMNotasFiscais::RecalcularDesoneracaoItens() {
    // Nothing is done when the configuration does not take relieved ICMS off the PIS and COFINS
    // bases, or when the note has none. The caller still recomputes the totals.
    if (!FConfig.AbaterICMSDesoneradoBaseCalcPISCofins || Moeda(TabelaPrincipal, "VALOR_ICMS_DESON").IsZero() ||
        !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty())
        return;
    passagemItens(
        [this] {
            AtualizarBasePIS();
            AtualizarBaseCOFINS();
        },
        false, false);
}

void TDMNotasFiscais::PickListFieldSetText(TField& Campo, const std::string& Texto) {
    CodigoDaListaNoCampo(Campo, Texto);
}

// ---- Wiring ----------------------------------------------------------------------------

void TDMNotasFiscais::prepararItens() {
    TDataSet& I = TabelaDetalhe;
    // The rules reach the rate tables through these function members, with the database bound
    // here, so the source of the rates can be replaced without touching a rule.
    AliquotaDestinoItem = [this](const std::string& produto, const std::string& uf, V& reducao, V& fcp) {
        return AliquotaInternaDestino(produto, uf, reducao, fcp, FBancoDados);
    };
    AliquotaFCPItem = [this](const std::string& produto, const std::string& uf) {
        return AliquotaFCPDestino(produto, uf, FBancoDados);
    };
    AliquotaInterestadualItem = [this](const std::string& o, const std::string& d, int origem, rtl::TDateTime data) {
        return AliquotaInterestadual(o, d, origem, data, FBancoDados);
    };
    PartilhaDestinoItem = [this](rtl::TDateTime data) { return PercentualPartilhaDestino(data, FBancoDados); };

    // Columns shown on the item, not stored.
    I.AddField("VALOR_CONTABIL", db::TFieldType::ftBCD, 2, db::TFieldKind::fkCalculated);
    I.AddField("VALOR_TRIBUTOS", db::TFieldType::ftBCD, 2, db::TFieldKind::fkCalculated);
    I.OnCalcFields = [this](TDataSet& d) {
        // Relieved ICMS is taken off only when the header's option is 0. Example: total 1000,
        // discount 50, ST 30, IPI 100, freight 20 and relieved ICMS 120 give 980 with the option
        // at 0 and 1100 with it at 1.
        const bool deduz = TabelaPrincipal.Active() && TabelaPrincipal.FieldByName("REM_DESON_ICMS_VALOR_NF")->AsInteger() == 0;
        const Currency total = Moeda(d, "VALOR_TOTAL"), desconto = Moeda(d, "VALOR_DESCONTO");
        d.FieldByName("VALOR_CONTABIL")->SetAsCurrency(total - (deduz ? Moeda(d, "VALOR_ICMS_DESON") : Currency()) -
                                                       desconto + Moeda(d, "VALOR_ICMS_ST") + Moeda(d, "VALOR_IPI") -
                                                       Moeda(d, "VALOR_FUNRURAL") + Moeda(d, "VALOR_FRETE") +
                                                       Moeda(d, "VALOR_SEGURO") + Moeda(d, "VALOR_DESPESAS"));
        d.FieldByName("VALOR_TRIBUTOS")->SetAsCurrency(ValorTributosItem(total, desconto, TaxaCampo(d, "CARGA_TRIBUTARIA")));
    };

    // Each rule runs when its column is assigned (also with the same value).
    auto regra = [this](std::initializer_list<const char*> campos, std::function<void()> r, bool salvoImportando) {
        // This replaces the column's handler instead of adding to it, so a column may appear in
        // only one regra call: a second one would silently drop the first. Steps for the same
        // column belong in one sequencia.
        for (const char* c : campos)
            TabelaDetalhe.FieldByName(c)->OnChange = [this, r, salvoImportando](TField& f) {
                if (salvoImportando && FImportandoXML) return;
                itemAlterado(f, r);
            };
    };
    auto valor = [this](const char* campo, Currency (*formula)(const TItemCalculoNota&)) {
        // Only the column name and the formula are captured; the item is read when the rule runs,
        // not when it is wired.
        return [this, campo, formula] { atribuirItem(campo, formula(ItemCalculo())); };
    };
    auto valorNota = [this](const char* campo, Currency (*formula)(const TItemCalculoNota&, const TNotaCalculo&)) {
        return [this, campo, formula] { atribuirItem(campo, formula(ItemCalculo(), NotaCalculo())); };
    };
    auto sequencia = [](std::initializer_list<std::function<void()>> passos) {
        // The steps are copied into a vector because the initializer list's storage is gone once
        // the call ends, while the rule lives on. They run in the order given.
        std::vector<std::function<void()>> v(passos);
        return [v] {
            for (const auto& p : v) p();
        };
    };
    auto bases = [this](bool comII) {
        return [this, comII] {
            // Import duty comes first because its value feeds the IPI base, and the IPI value in
            // turn feeds the ICMS bases through their own rules. The ICMS bases are therefore
            // computed again when the IPI step changes VALOR_IPI.
            if (comII) AtualizarBaseII();
            AtualizarBaseICMS();
            AtualizarBaseICMSST();
            AtualizarBaseIPI();
            AtualizarBasePIS();
            AtualizarBaseCOFINS();
            AtualizarBaseFUNRURAL();
            AtualizarValorCreditoSN();
        };
    };
    // The discount is not part of the total's formula, yet it is listed here on purpose: assigning
    // VALOR_TOTAL runs its rule even with an unchanged value, and that is how a new discount
    // reaches the bases.
    regra({"QUANTIDADE", "VALOR_UNITARIO", "VALOR_DESCONTO"}, [this] { AtualizarValorTotalItem(); }, false);
    // Total and unit price are the only pair that drive each other, and FTotalPeloUnitario and
    // AtribuirSemRegra cut that loop. The other rules only assign columns further down the chain;
    // a new rule that assigns back up would not end.
    regra({"VALOR_TOTAL"}, sequencia({[this] { AtualizarValorUnitarioItem(); }, bases(true)}), false);
    regra({"VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESPESAS"}, bases(false), false);
    regra({"CLASS_FISCAL"}, [this] { AtualizarCargaTributaria(); }, false);
    regra({"COD_ITEM"}, [this] { DeterminarICMSUFDestino(); }, false);
    // The tax burden is refreshed too, because the CST's first character, the origin, selects the
    // federal rate.
    regra({"ICMS_CST"},
          [this] {
              AtualizarBaseICMS();
              AtualizarBaseICMSST();
              AtualizarCargaTributaria();
          },
          false);
    regra({"CSOSN"},
          [this] {
              AtualizarBaseICMSST();
              atribuirItem("CREDITO_SN", cur(AliquotaCreditoSN(ItemCalculo(), NotaCalculo())));
          },
          false);
    regra({"CREDITO_SN"}, [this] { AtualizarValorCreditoSN(); }, false);
    regra({"ICMS"},
          sequencia({valor("VALOR_ICMS", ValorICMS), valor("VALOR_ICMS_OPERACAO", ValorICMSOperacao),
                     valor("VALOR_ICMS_DIFERIDO", ValorICMSDiferido), valorNota("VALOR_ICMS_ST", ValorICMSST)}),
          false);
    // The FCP base is the ICMS base: it follows every change of it.
    regra({"ICMS_BASECALC"},
          sequencia({valor("VALOR_ICMS", ValorICMS), valor("VALOR_ICMS_OPERACAO", ValorICMSOperacao),
                     valor("VALOR_ICMS_DIFERIDO", ValorICMSDiferido),
                     valorNota("VALOR_ICMS_DESON", ValorICMSDesonerado), [this] { DeterminarICMSUFDestino(); },
                     [this] { AtualizarBaseFCP(); }}),
          false);
    // The ICMS base is renewed before the FCP base, which is taken from it.
    regra({"ICMS_REDUCAO_BC"},
          [this] {
              AtualizarBaseICMS();
              AtualizarBaseFCP();
          },
          false);
    regra({"ICMS_DIFERIMENTO"},
          sequencia({valor("VALOR_ICMS_OPERACAO", ValorICMSOperacao), valor("VALOR_ICMS_DIFERIDO", ValorICMSDiferido),
                     valor("VALOR_ICMS", ValorICMS)}),
          false);
    regra({"ICMS_FCP"},
          sequencia({valor("VALOR_ICMS_FCP", ValorFCP), valor("VALOR_ICMS_FCP_DIFERIDO", ValorFCPDiferido),
                     valor("VALOR_ICMS_FCP_EFETIVO", ValorFCPEfetivo), valorNota("VALOR_ICMS_FCP_ST", ValorFCPST)}),
          false);
    regra({"ICMS_BASECALC_FCP"},
          sequencia({valor("VALOR_ICMS_FCP", ValorFCP), valor("VALOR_ICMS_FCP_DIFERIDO", ValorFCPDiferido),
                     valor("VALOR_ICMS_FCP_EFETIVO", ValorFCPEfetivo)}),
          false);
    regra({"ICMS_DIFERIMENTO_FCP"},
          sequencia({valor("VALOR_ICMS_FCP_DIFERIDO", ValorFCPDiferido), valor("VALOR_ICMS_FCP_EFETIVO", ValorFCPEfetivo)}),
          false);
    regra({"ICMS_MARGEM_ST", "ICMS_REDUCAO_BC_ST"},
          [this] {
              AtualizarBaseICMSST();
              AtualizarBaseFCPST();
          },
          false);
    regra({"ICMS_ST"}, valorNota("VALOR_ICMS_ST", ValorICMSST), false);
    // The FCP-ST base is the ST base: it follows every change of it.
    regra({"ICMS_BASECALC_ST"},
          sequencia({valorNota("VALOR_ICMS_ST", ValorICMSST), [this] { AtualizarBaseFCPST(); }}), false);
    regra({"ICMS_FCP_ST", "ICMS_BASECALC_FCP_ST"}, valorNota("VALOR_ICMS_FCP_ST", ValorFCPST), false);
    regra({"ICMS_BASECALC_UF_DEST"},
          [this] {
              TDataSet& d = TabelaDetalhe;
              const Currency base = Moeda(d, "ICMS_BASECALC_UF_DEST");
              // With a zero base the interstate rate and the share go to zero as well, so no rates
              // are left on an item that has no destination tax.
              if (!base.IsZero()) {
                  const std::string cst = textoItem(d, "ICMS_CST");
                  // The origin is the first digit of the CST; an empty CST or one that starts with
                  // something else counts as origin 0.
                  const int origem = !cst.empty() && cst[0] >= '0' && cst[0] <= '9' ? cst[0] - '0' : 0;
                  const rtl::TDateTime data = TabelaPrincipal.FieldByName("DATAEMISSAO")->AsDateTime();
                  atribuirItem("ICMS_INTERESTADUAL",
                               cur(AliquotaInterestadualItem(FConfig.UF,
                                                             rtl::Trim(textoItem(TabelaPrincipal, "UF_DESTINATARIO")),
                                                             origem, data)));
                  d.FieldByName("ICMS_PART_UF_DEST")->SetAsFloat(PartilhaDestinoItem(data).ToDouble());
              } else {
                  atribuirItem("ICMS_INTERESTADUAL", Currency());
                  d.FieldByName("ICMS_PART_UF_DEST")->SetAsFloat(0);
              }
              // The FCP base follows the ICMS base unless the user changed it.
              if (Moeda(d, "ICMS_BASECALC_FCP_UF_DEST") == FBaseUFDestAnterior)
                  atribuirItem("ICMS_BASECALC_FCP_UF_DEST", base);
              // This has to come after the comparison, which needs the base as it was before. With
              // both bases at 800, a new base of 900 takes the FCP base to 900; had the user set
              // the FCP base to 700, it would stay at 700.
              FBaseUFDestAnterior = base;
          },
          false);
    regra({"ICMS_BASECALC_FCP_UF_DEST", "ICMS_FCP_UF_DEST"}, [this] { AtualizarFCPUFDestino(); }, false);
    regra({"ICMS_INTERESTADUAL", "ICMS_UF_DEST", "ICMS_PART_UF_DEST"}, [this] { AtualizarPartilhaICMSUFDestino(); },
          false);
    regra({"IPI_CST"}, [this] { AtualizarBaseIPI(); }, false);
    regra({"IPI", "IPI_BASECALC"}, valor("VALOR_IPI", ValorIPI), false);
    // The rules of VALOR_IPI, II, II_BASECALC, VALOR_II and VALOR_ICMS pass true and so rest
    // during an XML import: a value brought in by the file then does not go on to rewrite the
    // bases that depend on it.
    regra({"VALOR_IPI"},
          [this] {
              AtualizarBaseICMS();
              AtualizarBaseICMSST();
          },
          true);
    regra({"II"}, [this] { AtualizarBaseII(); }, true);
    regra({"II_BASECALC"}, valor("VALOR_II", ValorII), true);
    regra({"VALOR_II"}, [this] { AtualizarBaseIPI(); }, true);
    regra({"VALOR_ICMS"},
          [this] {
              AtualizarBasePIS();
              AtualizarBaseCOFINS();
          },
          true);
    regra({"PIS_CST"}, [this] { AtualizarBasePIS(); }, false);
    regra({"COFINS_CST"}, [this] { AtualizarBaseCOFINS(); }, false);
    regra({"PIS", "PIS_BASECALC"}, valor("VALOR_PIS", ValorPIS), false);
    regra({"COFINS", "COFINS_BASECALC"}, valor("VALOR_COFINS", ValorCOFINS), false);
    regra({"FUNRURAL", "FUNRURAL_BASECALC"}, valor("VALOR_FUNRURAL", ValorFUNRURAL), false);
    regra({"ITEM"}, [this] { AtualizarItemDetalhes(); }, false);

    // An import's ICMS rate of 100 % would put the ICMS in a base of zero.
    I.FieldByName("ICMS")->OnValidate = [this](TField& f) {
        // The test uses the CFOP the item has when the rate is assigned; items with other CFOPs
        // may carry such a rate.
        if (!f.IsNull() && f.AsCurrency() >= Currency(100) && CFOPImportacao(TabelaDetalhe.FieldByName("CFOP")->AsInteger()))
            throw rtl::Exception("Alíquota de ICMS de 100% ou mais não permite calcular a base de cálculo do item de "
                                 "importação (CFOP " + std::to_string(TabelaDetalhe.FieldByName("CFOP")->AsInteger()) + ")");
    };

    // Text entry of the code columns.
    auto primeiros = [](TField& f, const std::string& t, size_t n) {
        // A pick list may hand over the code with its description, and the cut keeps just the
        // code: "000 - Tributada" with length 3 gives "000". Empty text stores null, not an empty
        // code.
        if (t.empty()) f.Clear();
        else f.SetAsString(rtl::Copy(t, 1, static_cast<int>(n)));
    };
    I.FieldByName("ICMS_CST")->OnSetText = [primeiros](TField& f, const std::string& t) { primeiros(f, t, 3); };
    auto validarCST = [](TField& f) {
        // Null passes, so the column can be cleared.
        if (!f.IsNull() && !CSTICMSValido(f.AsString()))
            throw rtl::Exception(rtl::Format("%s inválido", {f.DisplayLabel()}));
    };
    I.FieldByName("ICMS_CST")->OnValidate = validarCST;
    I.FieldByName("CSOSN")->OnSetText = [](TField& f, const std::string& t) {
        if (t.empty()) return f.Clear();
        // The column is a number, so an origin of 0 leaves no trace: "0102" is stored as 102,
        // while "1102" stays 1102.
        f.SetAsInteger(inteiroOuZero(rtl::Copy(t, 1, 4)));
    };
    for (const char* c : {"PIS_CST", "COFINS_CST"})
        I.FieldByName(c)->OnSetText = [primeiros](TField& f, const std::string& t) { primeiros(f, t, 2); };
    I.FieldByName("IPI_COD_ENQ")->OnSetText = [primeiros](TField& f, const std::string& t) { primeiros(f, t, 3); };
    I.FieldByName("ICMS_MOTIVO_DESON")->OnSetText = [](TField& f, const std::string& t) {
        if (rtl::Trim(t).empty()) return f.Clear();
        // The separator is searched for with its blanks; "9 - Outros" gives 9, and a text without
        // it must be a plain number or it is stored as 0.
        const size_t p = t.find(" - ");
        f.SetAsInteger(inteiroOuZero(p == std::string::npos ? t : t.substr(0, p)));
    };
    for (const char* c : {"ICMS_MODALIDADE_BC", "ICMS_MODALIDADE_BC_ST", "IPI_CST"}) I.FieldByName(c)->OnSetText = PickListFieldSetText;
    for (const char* c : {"FORMA_PAGAMENTO", "BANDEIRA_CARTAO"}) dstPagamentos.FieldByName(c)->OnSetText = PickListFieldSetText;

    // The CST or CSOSN column of the grid: a three-character ICMS CST, or a
    // four-character origin and CSOSN.
    TField* cstCsosn = I.FieldByName("CST_CSOSN");
    cstCsosn->OnSetText = [](TField& f, const std::string& t) {
        const std::string v = antesDoTraco(t);
        if (v.empty()) f.Clear();
        else f.SetAsString(v);
    };
    cstCsosn->OnValidate = [this](TField& f) {
        const std::string v = rtl::Trim(f.AsString());
        TDataSet& d = TabelaDetalhe;
        // The length alone tells the two codes apart. A text of any other length is kept in the
        // grid column but changes neither ICMS_CST nor CSOSN.
        if (rtl::Length(v) == 3) {
            // Validated as an ICMS CST by the column it goes to.
            d.FieldByName("ICMS_CST")->SetAsString(v);
            d.FieldByName("CSOSN")->Clear();
        } else if (rtl::Length(v) == 4) {
            // The CST is cleared before the CSOSN is set, so the CSOSN's rule computes the ST base
            // and the credit rate from an item that no longer carries the old CST.
            d.FieldByName("ICMS_CST")->Clear();
            d.FieldByName("CSOSN")->SetAsInteger(inteiroOuZero(v));
        }
    };

    // Before an item is posted its side rows follow it; when it is deleted
    // they go with it.
    I.BeforePost = [this](TDataSet&) {
        // The import row is written before the addition that refers to it. Since this runs before
        // the post, the TEM_ flags set by the writers are stored together with the item.
        GravarItemImportacao();
        GravarItemImportacaoAdicao();
        AtualizarExportacaoItem();
        GravarItemICMSUFDest();
        GravarItemICMSMonofasico();
    };
    I.BeforeDelete = [this](TDataSet&) { excluirLinhasItem(); };

    // Header changes that recompute the items.
    TDataSet& N = TabelaPrincipal;
    auto depois = [](TField* f, std::function<void()> acao) {
        // Unlike regra, this keeps the handler already on the field and runs it first, so the
        // items are recomputed from a header its own rules have finished with. Running
        // prepararItens twice would chain the recalculation twice.
        db::TFieldNotifyEvent anterior = f->OnChange;
        f->OnChange = [anterior, acao](TField& c) {
            if (anterior) anterior(c);
            acao();
        };
    };
    depois(N.FieldByName("CRT"), [this] {
        // Header handlers do not pass through itemAlterado, so each of them checks for a save in
        // progress itself.
        if (!GetGravando()) RecalcularItensRegime();
    });
    depois(N.FieldByName("DESTINACAO_MERCADORIAS"), [this] {
        if (GetGravando()) return;
        // This column also decides the destination state tax. It needs no pass of its own, because
        // assigning ICMS_BASECALC on each item runs DeterminarICMSUFDestino.
        RecalcularBasesICMSItens();
        RecalcularTotais();
    });
    depois(N.FieldByName("REM_DESON_ICMS_VALOR_NF"), [this] {
        if (GetGravando()) return;
        RecalcularDesoneracaoItens();
        RecalcularTotais();
    });
    // These header columns are read by DeterminarICMSUFDestino to choose its case, so changing one
    // can move the items from one case to another.
    for (const char* c : {"DATAEMISSAO", "MODELO", "UF_DESTINATARIO", "TIPO_IE_DESTINATARIO"})
        depois(N.FieldByName(c), [this] {
            if (!GetGravando()) RecalcularICMSUFDestinoItens();
        });
    for (db::TIBDataSet* d : {&dstLocalEntrega, &dstLocalRetirada})
        depois(d->FieldByName("UF"), [this] {
            if (!GetGravando()) RecalcularICMSUFDestinoItens();
        });

    // New side rows start at zero.
    auto zeros = [](TDataSet& d, std::initializer_list<const char*> campos) {
        // Zeros let a fresh row be used in sums and formulas before its columns are filled in.
        for (const char* c : campos) d.FieldByName(c)->SetAsInteger(0);
    };
    dstItensTributavel.OnNewRecord = [zeros](TDataSet& d) { zeros(d, {"QUANTIDADE", "VALOR_UNITARIO"}); };
    dstItensICMSUFDest.OnNewRecord = [zeros](TDataSet& d) {
        zeros(d, {"ICMS_BASECALC_UF_DEST", "ICMS_BASECALC_FCP_UF_DEST", "ICMS_FCP_UF_DEST", "ICMS_UF_DEST",
                  "ICMS_INTERESTADUAL", "ICMS_PART_UF_DEST", "VALOR_FCP_UF_DEST", "VALOR_ICMS_UF_DEST",
                  "VALOR_ICMS_UF_REM"});
    };
    dstItensICMSMonofasico.OnNewRecord = [zeros](TDataSet& d) {
        zeros(d, {"ICMS_BASECALC_QTD_MONO", "ICMS_ADREM", "VALOR_ICMS_MONO_OP", "ICMS_DIFERIMENTO",
                  "VALOR_ICMS_MONO_DIF", "VALOR_ICMS_MONO", "ICMS_BASECALC_QTD_MONO_RETEN", "ICMS_ADREM_RETEN",
                  "VALOR_ICMS_MONO_RETEN", "ICMS_RED_ALIQ_ADREM", "ICMS_BASECALC_QTD_MONO_RET", "ICMS_ADREM_RET",
                  "VALOR_ICMS_MONO_RET"});
        // The reason starts at 1, not 0. When manterLinha creates the row, the copy then puts the
        // item's own value, or null, in its place.
        d.FieldByName("ICMS_MOTIVO_RED_ALIQ_ADREM")->SetAsInteger(1);
    };
}

}  // namespace quarv
