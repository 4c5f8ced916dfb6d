/*
 * Keeps the fiscal coupons and their items: the constructor builds the fields of both tables and
 * hangs the calculations on their change events. In an item, quantity and price give the total,
 * the total less discounts and shares gives the tax bases, and the bases give the tax amounts. A
 * posted or deleted item moves the coupon's running totals by the difference, and the save sums
 * the items again. In the other direction, a changed coupon discount or surcharge is spread over
 * the items. FAtualizandoCupom and FRateando keep these two directions from setting each other
 * off, and FImportando silences the checks and sums meant for typing. The period methods run the
 * same calculations over stored coupons, one save per coupon.
 */
#include "business/declarations/CupomFiscalDados.h"

#include <cmath>

#include "business/declarations/ImportacaoCAT52.h"
#include "business/products/ProdutosDados.h"
#include "business/tax/ImpFiscaisDados.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using db::TFieldType;
using rtl::Currency;

// Cuts to whole cents towards zero: 2.999 gives 2.99 and -1.239 gives -1.23.
Currency TruncarCentavosCupom(double Produto) {
    // The amount in cents held to four places first (0.3333 × 3 × 100 is
    // 98.99999..., which must give 99 cents).
    const double emCentavos = std::round(Produto * 100 * 10000) / 10000;
    // The raw value counts ten-thousandths, so cents are multiplied by 100: 299 cents are 29900.
    return Currency::FromRaw(static_cast<int64_t>(std::trunc(emCentavos)) * 100);
}

// Rounds to cents with halves away from zero, in two steps: first to four places, then to two.
// 1.005 gives 1.01 although its binary value lies just under the half, and 1.00496 also gives
// 1.01, since it becomes 1.0050 first.
Currency ArredondarCentavosCupom(double Produto) {
    const double quatro = std::round(Produto * 10000) / 10000;   // held to four places
    const double emCentavos = quatro * 100;
    // The 1e-7 makes up for what the multiplication by 100 loses: 1.005 * 100 may come out as
    // 100.49999999999999, which plain rounding would take down to 100.
    return Currency::FromRaw(static_cast<int64_t>(emCentavos < 0 ? std::ceil(emCentavos - 0.5 - 1e-7)
                                                                 : std::floor(emCentavos + 0.5 + 1e-7)) *
                             100);
}

namespace {

// Rounds to cents with an exact half going to the even cent: 0.125 gives 0.12 and 0.135 gives
// 0.14. Other fractions go to the nearest cent.
Currency metadeParaPar(double Produto) {
    const double emCentavos = std::round(Produto * 100 * 10000) / 10000;
    double inteiro;
    const double frac = std::modf(emCentavos, &inteiro);
    double r = inteiro;
    // The half is tested with a tolerance because modf returns a binary fraction. An odd cent
    // moves away from zero, so -13.5 cents become -14.
    if (std::fabs(std::fabs(frac) - 0.5) < 1e-9)
        r = std::fmod(inteiro, 2) == 0 ? inteiro : inteiro + (emCentavos < 0 ? -1 : 1);
    else
        r = std::round(emCentavos);
    return Currency::FromRaw(static_cast<int64_t>(r) * 100);
}

Currency moeda(TDataSet& d, const char* campo) { return d.FieldByName(campo)->AsCurrency(); }

// A guard that puts a flag back on every exit.
}  // namespace

// Fields are added before the handlers and SQL that refer to them by name. The order matters again
// when a handler is replaced: the loops further down assign OnChange to groups of fields, and a
// later assignment takes the place of an earlier one.
TDMCupomFiscal::TDMCupomFiscal(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMCupomFiscal");
    db::TIBDataSet& t = TabelaPrincipal;
    TField* f = AdicionarCampo(t, "ID_CUPOMFISCAL", TFieldType::ftInteger, 0, "#", 1, true);
    f->DisplayFormat = "00000";
    AdicionarCampo(t, "DATA_MOVIMENTO", TFieldType::ftDate, 0, "Data");
    AdicionarCampo(t, "MODELO", TFieldType::ftString, 3, "Mod.");
    AdicionarCampo(t, "COO", TFieldType::ftInteger, 0, "Número (COO)", 0, true);
    AdicionarCampo(t, "CRO", TFieldType::ftInteger, 0, "Contador de Reinício de Operação (CRO)");
    AdicionarCampo(t, "CCF", TFieldType::ftInteger, 0, "Número (CCF)");
    AdicionarCampo(t, "SITUACAO", TFieldType::ftInteger, 0, "Situação");
    f = AdicionarCampo(t, "CPFCNPJ_DESTINATARIO", TFieldType::ftString, 18, "CPF / CNPJ");
    // Punctuation is dropped and put back only for 11 or 14 digits, the lengths of a CPF and a
    // CNPJ. Another length is kept as bare digits for OnValidate to judge, and text without a
    // digit clears the field.
    f->OnSetText = [](TField& c, const std::string& texto) {
        const std::string digitos = rtl::SomenteNumeros(texto);
        if (rtl::Trim(texto).empty() || digitos.empty()) {
            c.Clear();
            return;
        }
        c.SetAsString(digitos.size() == 11 || digitos.size() == 14 ? FormatarCPFCNPJ(digitos) : digitos);
    };
    // A null document passes, so a coupon may have no identified customer.
    f->OnValidate = [](TField& c) {
        if (!c.IsNull() && !CPFCNPJValido(c.AsString()))
            throw rtl::Exception(rtl::Format("%s inválido", {c.DisplayLabel()}));
    };
    AdicionarCampo(t, "NOME_DESTINATARIO", TFieldType::ftString, 120, "Nome");
    AdicionarCampo(t, "ENDERECO_DESTINATARIO", TFieldType::ftString, 50, "Endereço");
    for (const auto& [n, r] : {std::pair{"VALOR_TOTAL", "Total R$"}, std::pair{"VALOR_DESCONTO", "Desconto R$"},
                               std::pair{"VALOR_ACRESCIMO", "Acréscimo R$"},
                               std::pair{"VALOR_TOTAL_PIS", "Valor Total do PIS"},
                               std::pair{"VALOR_TOTAL_COFINS", "Valor Total da COFINS"}})
        AdicionarCampo(t, n, TFieldType::ftBCD, 2, r)->DisplayFormat = ",0.00";
    AdicionarCampo(t, "DATAHORA_EMISSAO", TFieldType::ftDateTime, 0, "Data/Hora Emissão", 0, true);
    f = AdicionarCampo(t, "IMPFISCAL_ID", TFieldType::ftInteger, 0, "ECF #");
    f->OnValidate = [this](TField& c) {
        if (c.IsNull()) return;
        std::string descricao;
        bool achou = false;
        ConsultarLinhas(
            "select DESCRICAO from IMPFISCAIS where IMPFISCAL_ID = :ID",
            [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(c.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                descricao = q.Fields(0)->AsString();
            },
            FBancoDados);
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {c.DisplayLabel(), c.AsString()}));
        // FDescricaoECF is set before the field: the validation of DESCRICAO_ECF compares with it
        // and returns when the texts match, instead of opening another printer search.
        FDescricaoECF = descricao;
        AtribuirCalculado(*TabelaPrincipal.FieldByName("DESCRICAO_ECF"), descricao);
    };
    AdicionarCampo(t, "ECF", TFieldType::ftInteger, 0, "Nº ECF");
    AdicionarCampo(t, "LOJA", TFieldType::ftInteger, 0, "Nº Loja");
    AdicionarCampo(t, "NUM_USUARIO", TFieldType::ftInteger, 0, "Nº Usuário");
    AdicionarCampo(t, "MF_ADICIONAL", TFieldType::ftFixedChar, 1, "MF Adicional");
    // The net value comes from the select's expression and is not among the update columns.
    // AtualizarValorLiquido repeats the same formula while the coupon is edited, so a change to
    // one must be made to the other.
    f = AdicionarCampoOrigem(t, "VALOR_LIQUIDO", TFieldType::ftBCD, 2, "Valor Líquido R$",
                             "CF.VALOR_TOTAL - CF.VALOR_DESCONTO + CF.VALOR_ACRESCIMO");
    f->DisplayFormat = ",0.00";
    f = AdicionarCampoOrigem(t, "DESCRICAO_ECF", TFieldType::ftString, 40, "Descrição da ECF", "ECF.DESCRICAO", 0,
                             true);
    // A typed description is only a way to find the printer: a match sets IMPFISCAL_ID, whose
    // validation then writes the full description. Without a match the last valid description
    // returns, or null if there was none.
    f->OnValidate = [this](TField& c) {
        if (rtl::SameText(c.AsString(), FDescricaoECF)) return;
        if (const int id = EscolherECFPorDescricao(impFiscais(), c.AsString()))
            TabelaPrincipal.FieldByName("IMPFISCAL_ID")->SetAsInteger(id);
        else
            AtribuirCalculado(c, FDescricaoECF.empty() ? rtl::Variant() : rtl::Variant(FDescricaoECF));
    };
    DefinirSQLAtualizacao(t, "CUPOM_FISCAL",
                          {"ID_CUPOMFISCAL", "DATA_MOVIMENTO", "MODELO", "COO", "CRO", "CCF", "SITUACAO",
                           "CPFCNPJ_DESTINATARIO", "NOME_DESTINATARIO", "ENDERECO_DESTINATARIO", "VALOR_TOTAL",
                           "VALOR_DESCONTO", "VALOR_ACRESCIMO", "VALOR_TOTAL_PIS", "VALOR_TOTAL_COFINS",
                           "DATAHORA_EMISSAO", "IMPFISCAL_ID", "ECF", "LOJA", "NUM_USUARIO", "MF_ADICIONAL"},
                          {"ID_CUPOMFISCAL"});
    t.GeneratorField.Generator = "GEN_CUPOMFISCAL_ID";
    t.GeneratorField.Field = "ID_CUPOMFISCAL";
    // The key is drawn when the record is created, not when it is posted, because the item table
    // is opened by it and new items copy it.
    t.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;
    t.FieldByName("VALOR_TOTAL")->OnChange = [this](TField&) { AtualizarValorLiquido(); };
    for (const char* n : {"VALOR_DESCONTO", "VALOR_ACRESCIMO"})
        t.FieldByName(n)->OnChange = [this](TField&) {
            AtualizarValorLiquido();
            // FAtualizandoCupom is on while code writes these amounts from the items. Spreading
            // them again at that point would rewrite the very items they came from.
            if (!FAtualizandoCupom) RatearDescontoAcrescimo();
        };
    // A coupon posted with a zero total is marked 1, the value highlighted as "Cancelado". The
    // item handler below undoes the mark when an item is inserted.
    t.BeforePost = [](TDataSet& d) {
        if (moeda(d, "VALOR_TOTAL").IsZero()) d.FieldByName("SITUACAO")->SetAsInteger(1);
    };

    // ---- Items ----
    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "ID_CUPOMFISCAL", TFieldType::ftInteger, 0, "#", 0, true);
    AdicionarCampo(d, "ITEM", TFieldType::ftInteger, 0, "Item", 1, true);
    AdicionarCampo(d, "COD_ITEM", TFieldType::ftString, 16, "Cód. Item", 0, true)->OnValidate =
        [this](TField& c) { produtoValidado(c); };
    f = AdicionarCampo(d, "DESCRICAO", TFieldType::ftString, 300, "Descrição", 0, true);
    f->OnValidate = [this](TField& c) { descricaoProdutoDigitada(c); };
    // The typed description serves only to search. After the validation, the text goes back to
    // that of the product in FDescricaoProduto; the correction fires this event again, which then
    // finds equal texts and stops. With no product known, free text stays.
    f->OnChange = [this](TField& c) {
        if (!FImportando && !FDescricaoProduto.empty() && c.AsString() != FDescricaoProduto)
            AtribuirCalculado(c, FDescricaoProduto);
    };
    AdicionarCampo(d, "CFOP", TFieldType::ftInteger, 0, "CFOP", 0, true);
    f = AdicionarCampo(d, "QUANTIDADE", TFieldType::ftBCD, 4, "Quant.", 0, true);
    f->DisplayFormat = ",0.####";
    f->OnChange = [this](TField&) { CalcularValorTotalItem(); };
    AdicionarCampo(d, "UNIDADE", TFieldType::ftString, 6, "Un.", 0, true);
    f = AdicionarCampo(d, "VALOR_UNITARIO", TFieldType::ftBCD, 4, "Valor Unit. R$", 0, true);
    f->DisplayFormat = ",0.00##";
    f->OnChange = [this](TField&) { CalcularValorTotalItem(); };
    AdicionarCampo(d, "VALOR_TOTAL", TFieldType::ftBCD, 2, "Valor Total R$");
    AdicionarCampo(d, "VALOR_DESCONTO", TFieldType::ftBCD, 4, "Desconto R$");
    AdicionarCampo(d, "VALOR_ACRESCIMO", TFieldType::ftBCD, 2, "Acréscimo R$");
    // The CST decides both the CFOP and whether there is an ICMS base. The base's own OnChange
    // then updates the amount.
    AdicionarCampo(d, "ICMS_CST", TFieldType::ftFixedChar, 3, "CST")->OnChange = [this](TField&) {
        cfopPorCST();
        RecalcularItem();
    };
    AdicionarCampo(d, "ICMS_BASECALC", TFieldType::ftBCD, 2, "Base Cálc. ICMS");
    AdicionarCampo(d, "ICMS", TFieldType::ftBCD, 4, "Alíquota")->DisplayFormat = "##0.##%";
    AdicionarCampo(d, "VALOR_ICMS", TFieldType::ftBCD, 2, "Valor do ICMS");
    AdicionarCampo(d, "PIS_CST", TFieldType::ftFixedChar, 2, "CST do PIS")->OnChange = [this](TField&) {
        AtualizarBasePIS();
    };
    // A new base brings the default rate back, so a rate typed by hand lasts until the base next
    // changes. The amount is calculated here as well, because a base of zero leaves the rate alone
    // and an unchanged rate may not report a change.
    AdicionarCampo(d, "PIS_BASECALC", TFieldType::ftBCD, 2, "Base de Cálc. PIS")->OnChange = [this](TField&) {
        AplicarAliquotaPISPadrao();
        TabelaDetalhe.FieldByName("VALOR_PIS")->SetAsCurrency(CalcularValorPIS());
    };
    AdicionarCampo(d, "PIS", TFieldType::ftBCD, 4, "PIS (%)")->OnChange = [this](TField&) {
        TabelaDetalhe.FieldByName("VALOR_PIS")->SetAsCurrency(CalcularValorPIS());
    };
    AdicionarCampo(d, "VALOR_PIS", TFieldType::ftBCD, 2, "Valor do PIS");
    AdicionarCampo(d, "COFINS_CST", TFieldType::ftFixedChar, 2, "CST da COFINS")->OnChange = [this](TField&) {
        AtualizarBaseCOFINS();
    };
    AdicionarCampo(d, "COFINS_BASECALC", TFieldType::ftBCD, 2, "Base de Cálc. COFINS")->OnChange =
        [this](TField&) {
            AplicarAliquotaCOFINSPadrao();
            TabelaDetalhe.FieldByName("VALOR_COFINS")->SetAsCurrency(CalcularValorCOFINS());
        };
    AdicionarCampo(d, "COFINS", TFieldType::ftBCD, 4, "COFINS (%)")->OnChange = [this](TField&) {
        TabelaDetalhe.FieldByName("VALOR_COFINS")->SetAsCurrency(CalcularValorCOFINS());
    };
    AdicionarCampo(d, "VALOR_COFINS", TFieldType::ftBCD, 2, "Valor da COFINS");
    AdicionarCampo(d, "CODIGO_TOTALIZADOR", TFieldType::ftFixedChar, 7, "Cód. Totalizador", 0, true);
    AdicionarCampo(d, "NUMERO_TOTALIZADOR", TFieldType::ftInteger, 0, "Núm. Totalizador");
    AdicionarCampo(d, "RATEIO_DESCONTO", TFieldType::ftBCD, 2, "Rateio Desconto R$");
    AdicionarCampo(d, "RATEIO_ACRESCIMO", TFieldType::ftBCD, 2, "Rateio Acréscimo R$");
    AdicionarCampo(d, "IAT", TFieldType::ftFixedChar, 1, "IAT");
    AdicionarCampo(d, "IPPT", TFieldType::ftFixedChar, 1, "IPPT");
    AdicionarCampo(d, "CARGA_TRIBUTARIA", TFieldType::ftBCD, 4, "Carga tributária")->DisplayFormat = ",0.####%";
    AdicionarCampo(d, "CANCELADO", TFieldType::ftInteger, 0, "Cancelado");
    for (const char* n : {"VALOR_TOTAL", "VALOR_DESCONTO", "VALOR_ACRESCIMO", "RATEIO_DESCONTO", "RATEIO_ACRESCIMO",
                          "VALOR_ICMS", "ICMS_BASECALC", "PIS_BASECALC", "VALOR_PIS", "COFINS_BASECALC",
                          "VALOR_COFINS"})
        d.FieldByName(n)->DisplayFormat = ",0.00";
    // These are the inputs of the item's net value, plus the cancelled flag, which takes the item
    // out of the bases. A change in one of them starts the chain from the bases down to the tax
    // amounts.
    for (const char* n : {"VALOR_TOTAL", "VALOR_DESCONTO", "VALOR_ACRESCIMO", "RATEIO_DESCONTO", "RATEIO_ACRESCIMO",
                          "CANCELADO"})
        d.FieldByName(n)->OnChange = [this](TField&) { atualizarItem(); };
    for (const char* n : {"ICMS", "ICMS_BASECALC"})
        d.FieldByName(n)->OnChange = [this](TField&) {
            TabelaDetalhe.FieldByName("VALOR_ICMS")->SetAsCurrency(CalcularValorICMS());
        };
    f = d.AddField("VALOR_TRIBUTOS", TFieldType::ftBCD, 2, db::TFieldKind::fkCalculated);
    f->SetDisplayLabel("Total dos tributos R$");
    f->DisplayFormat = ",0.00";
    // The tax burden is a percentage of the net after the coupon's shares: 31.45% of 20.00 gives
    // 6.29. The field is calculated and not stored.
    d.OnCalcFields = [this](TDataSet& ds) {
        const double carga = ds.FieldByName("CARGA_TRIBUTARIA")->AsFloat();
        ds.FieldByName("VALOR_TRIBUTOS")
            ->SetAsCurrency(ArredondarCentavosCupom(carga * liquidoAposRateio().ToDouble() / 100));
    };
    const std::vector<std::string> colunas = {
        "ID_CUPOMFISCAL", "ITEM", "COD_ITEM", "DESCRICAO", "CFOP", "QUANTIDADE", "UNIDADE", "VALOR_UNITARIO",
        "VALOR_TOTAL", "VALOR_DESCONTO", "VALOR_ACRESCIMO", "ICMS_CST", "ICMS_BASECALC", "ICMS", "VALOR_ICMS",
        "PIS_CST", "PIS_BASECALC", "PIS", "VALOR_PIS", "COFINS_CST", "COFINS_BASECALC", "COFINS", "VALOR_COFINS",
        "CODIGO_TOTALIZADOR", "NUMERO_TOTALIZADOR", "RATEIO_DESCONTO", "RATEIO_ACRESCIMO", "IAT", "IPPT",
        "CARGA_TRIBUTARIA", "CANCELADO"};
    // The order by coupon and item matters beyond display: the last row gives the highest item
    // number, and the cents left over in the apportionment go to the first items.
    d.SelectSQL().SetText("select " + JuntarColunas(colunas) +
                          " from ITEM_CUPOMFISCAL where ID_CUPOMFISCAL = :ID_CUPOMFISCAL order by 1, 2");
    DefinirSQLAtualizacao(d, "ITEM_CUPOMFISCAL", colunas, {"ID_CUPOMFISCAL", "ITEM"});
    d.BeforePost = [this](TDataSet& ds) {
        // Only an insertion brings a coupon marked 1 back to 0; editing an existing item leaves
        // the mark.
        if (ds.State() == db::TDataSetState::dsInsert && !FImportando &&
            TabelaPrincipal.FieldByName("SITUACAO")->AsInteger() == 1)
            TabelaPrincipal.FieldByName("SITUACAO")->SetAsInteger(0);
    };
    // The item's amounts leave the coupon before the deletion, while FValoresItem still describes
    // this row; afterwards the cursor stands on another item. An empty TValoresItem as the new
    // value makes the difference the whole item.
    d.BeforeDelete = [this](TDataSet&) {
        if (FImportando) return;
        rtl::TFlagGuard m(FAtualizandoCupom);
        somarItem(FValoresItem, TValoresItem{});
    };
}

TDMCupomFiscal::~TDMCupomFiscal() {
    // The product module is created without an owner, so it has to be freed here.
    ui::Free(FImpFiscais);
    ui::Free(FProdutos);
}

// The inner join leaves out coupons whose printer is not in IMPFISCAIS. The alias CF is also what
// outside filters on this query rely on.
std::string TDMCupomFiscal::GetSQLPrincipal() {
    return "select CF.ID_CUPOMFISCAL, CF.DATA_MOVIMENTO, CF.MODELO, CF.COO, CF.CRO, CF.CCF, CF.SITUACAO, "
           "CF.CPFCNPJ_DESTINATARIO, CF.NOME_DESTINATARIO, CF.ENDERECO_DESTINATARIO, CF.VALOR_TOTAL, "
           "CF.VALOR_DESCONTO, CF.VALOR_ACRESCIMO, CF.VALOR_TOTAL_PIS, CF.VALOR_TOTAL_COFINS, CF.DATAHORA_EMISSAO, "
           "CF.IMPFISCAL_ID, CF.ECF, CF.LOJA, CF.NUM_USUARIO, CF.MF_ADICIONAL"
           ", CF.VALOR_TOTAL - CF.VALOR_DESCONTO + CF.VALOR_ACRESCIMO VALOR_LIQUIDO, ECF.DESCRICAO DESCRICAO_ECF "
           "from CUPOM_FISCAL CF inner join IMPFISCAIS ECF on (ECF.IMPFISCAL_ID = CF.IMPFISCAL_ID)";
}

void TDMCupomFiscal::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(1), ui::TColor(0xC0C0C0), "Cancelado");
    FImportando = false;
}

// Passes the new connection to the search modules that already exist; those created later receive
// it at creation. Without an open connection it stops before the settings are read and the
// conversion is started.
void TDMCupomFiscal::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    if (FImpFiscais) FImpFiscais->SetBancoDados(FBancoDados);
    if (FProdutos) FProdutos->SetBancoDados(FBancoDados);
    if (!FBancoDados || !FBancoDados->Connected()) return;
    FOrigemTributos = static_cast<int>(TParametros(FBancoDados).GetOrigemTributos());
    // The one-time conversion of an older database's coupon items.
    ConverterDadosVersao26();
}

TDMProdutos& TDMCupomFiscal::produtos() {
    // Created at the first search, so a user who only browses coupons does not pay for the product
    // module.
    if (!FProdutos) {
        FProdutos = ui::New<TDMProdutos>(nullptr, FBancoDados, false, true);
    }
    return *FProdutos;
}

TDMImpFiscais& TDMCupomFiscal::impFiscais() { return ModuloPesquisa(FImpFiscais, FBancoDados); }

// ---- Coupon ----------------------------------------------------------------------------

void TDMCupomFiscal::TabelaPrincipalNewRecord(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    const rtl::TDateTime agora = AgoraLojaPadrao(FBancoDados);
    // A date-time holds the time as its fraction, so floor leaves only the day. Both fields come
    // from one reading of the clock and cannot fall on different days.
    DataSet.FieldByName("DATA_MOVIMENTO")->SetAsDateTime(std::floor(agora));
    DataSet.FieldByName("DATAHORA_EMISSAO")->SetAsDateTime(agora);
    DataSet.FieldByName("MODELO")->SetAsString("2D");
    DataSet.FieldByName("SITUACAO")->SetAsInteger(0);
    // The item table still holds the previous coupon at this point. Without the guard, zeroing the
    // discount would start the apportionment over those items.
    rtl::TFlagGuard m(FAtualizandoCupom);
    for (const char* n : {"VALOR_TOTAL", "VALOR_DESCONTO", "VALOR_ACRESCIMO", "VALOR_TOTAL_PIS", "VALOR_TOTAL_COFINS"})
        DataSet.FieldByName(n)->SetAsCurrency(Currency());
    FDescricaoECF.clear();
    FUltimoItem = 0;
    TabelaDetalhe.Close();
    // Opened with the new key, the item table starts empty and ready for the first item.
    TabelaDetalhe.ParamByName("ID_CUPOMFISCAL")->SetAsInteger(DataSet.FieldByName("ID_CUPOMFISCAL")->AsInteger());
    TabelaDetalhe.Open();
}

void TDMCupomFiscal::TabelaPrincipalAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    FDescricaoECF = DataSet.FieldByName("DESCRICAO_ECF")->AsString();
    // During a save the items in memory must stay: closing and reopening the table here would
    // replace them with the stored rows.
    if (FGravando) return;
    TabelaDetalhe.Close();
    TabelaDetalhe.ParamByName("ID_CUPOMFISCAL")->SetAsInteger(DataSet.FieldByName("ID_CUPOMFISCAL")->AsInteger());
    TabelaDetalhe.Open();
    // The numbering continues from the highest item number, which the select's order puts in the
    // last row. An empty coupon starts again from 0, so its first item is 1.
    FUltimoItem = 0;
    if (!TabelaDetalhe.IsEmpty()) {
        TabelaDetalhe.Last();
        FUltimoItem = TabelaDetalhe.FieldByName("ITEM")->AsInteger();
        TabelaDetalhe.First();
    }
}

void TDMCupomFiscal::AtualizarValorLiquido() {
    TDataSet& t = TabelaPrincipal;
    AtribuirCalculado(*t.FieldByName("VALOR_LIQUIDO"),
                      moeda(t, "VALOR_TOTAL") - moeda(t, "VALOR_DESCONTO") + moeda(t, "VALOR_ACRESCIMO"));
}

// Sums total, PIS and COFINS from the items before saving, so running totals that missed a change,
// as during an import, are made good. Discount and surcharge are not summed here: on the coupon
// they are the given values.
void TDMCupomFiscal::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    // The stored total is the sum of the gross item totals (what the
    // printers' files give): the running total while typing keeps the same
    // rule, so a save never changes what the window showed.
    Currency total, pis, cofins;
    TDataSet& d = TabelaDetalhe;
    if (d.Active()) {
        // The loop moves the cursor, so the user's row is remembered and restored afterwards.
        const int atual = d.RecNo();
        d.DisableControls();
        for (d.First(); !d.Eof(); d.Next()) {
            // A cancelled item stays stored but counts in none of the three sums.
            if (itemCancelado()) continue;
            total += moeda(d, "VALOR_TOTAL");
            pis += moeda(d, "VALOR_PIS");
            cofins += moeda(d, "VALOR_COFINS");
        }
        if (atual > 0) d.SetRecNo(atual);
        d.EnableControls();
    }
    rtl::TFlagGuard m(FAtualizandoCupom);
    TDataSet& t = TabelaPrincipal;
    if (moeda(t, "VALOR_TOTAL") != total) t.FieldByName("VALOR_TOTAL")->SetAsCurrency(total);
    t.FieldByName("VALOR_TOTAL_PIS")->SetAsCurrency(pis);
    t.FieldByName("VALOR_TOTAL_COFINS")->SetAsCurrency(cofins);
}

// ---- Items -----------------------------------------------------------------------------

void TDMCupomFiscal::TabelaDetalheNewRecord(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("ID_CUPOMFISCAL")->SetAsInteger(TabelaPrincipal.FieldByName("ID_CUPOMFISCAL")->AsInteger());
    // FUltimoItem moves on only when an item is posted, so an abandoned insertion does not use up
    // its number.
    DataSet.FieldByName("ITEM")->SetAsInteger(FUltimoItem + 1);
    for (const char* n : {"QUANTIDADE", "VALOR_UNITARIO", "VALOR_DESCONTO", "VALOR_ACRESCIMO", "RATEIO_DESCONTO",
                          "RATEIO_ACRESCIMO", "CARGA_TRIBUTARIA"})
        DataSet.FieldByName(n)->SetAsCurrency(Currency());
    // Only the codes "01" and "02" get a PIS or COFINS base, so a new item has none until its
    // product is known.
    DataSet.FieldByName("PIS_CST")->SetAsString("99");
    DataSet.FieldByName("COFINS_CST")->SetAsString("99");
    DataSet.FieldByName("CANCELADO")->SetAsInteger(0);
    FDescricaoProduto.clear();
    // With an empty snapshot, the first post adds the whole item to the coupon.
    FValoresItem = TValoresItem{};
}

void TDMCupomFiscal::TabelaDetalheAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    // The snapshot must match the row under the cursor: posting and deleting subtract it from the
    // coupon's totals.
    GuardarValoresItem();
    FDescricaoProduto = DataSet.FieldByName("DESCRICAO")->AsString();
}

// Adds to the coupon the difference between the snapshot and the values just posted, then takes
// the new values as the snapshot. Posting the same row again therefore adds only what changed
// since: 10.00 edited to 12.50 adds 2.50.
void TDMCupomFiscal::TabelaDetalheAfterPost(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    // While importing, the running totals are skipped; the sums in AntesGravar supply them when
    // the coupon is saved.
    if (FImportando) return;
    rtl::TFlagGuard m(FAtualizandoCupom);
    // The maximum keeps an edit of an earlier item from lowering the counter, and lets it follow a
    // higher number typed by hand.
    FUltimoItem = std::max(FUltimoItem, DataSet.FieldByName("ITEM")->AsInteger());
    const TValoresItem novo = valoresAtuais();
    somarItem(FValoresItem, novo);
    FValoresItem = novo;
    FDescricaoProduto = DataSet.FieldByName("DESCRICAO")->AsString();
}

TDMCupomFiscal::TValoresItem TDMCupomFiscal::valoresAtuais() {
    TDataSet& d = TabelaDetalhe;
    // The values are given by position, so this order must follow the declaration of TValoresItem.
    return {moeda(d, "VALOR_TOTAL"),     moeda(d, "VALOR_DESCONTO"),   moeda(d, "VALOR_ACRESCIMO"),
            moeda(d, "VALOR_PIS"),       moeda(d, "VALOR_COFINS"),     moeda(d, "RATEIO_DESCONTO"),
            moeda(d, "RATEIO_ACRESCIMO"), d.FieldByName("CANCELADO")->AsInteger() != 0};
}

void TDMCupomFiscal::GuardarValoresItem() { FValoresItem = valoresAtuais(); }

// Moves the coupon's totals from one state of an item to another. It serves insertion (old empty),
// deletion (new empty) and editing with the same arithmetic.
void TDMCupomFiscal::somarItem(const TValoresItem& antigo, const TValoresItem& novo) {
    TDataSet& t = TabelaPrincipal;
    // A coupon that is not open for editing cannot take a new value, so its totals are left alone.
    if (t.State() != db::TDataSetState::dsEdit && t.State() != db::TDataSetState::dsInsert) return;
    // A cancelled state counts as zero. Cancelling an item of 10.00 thus takes 10.00 off the
    // coupon, and reinstating it puts the amount back.
    auto conta = [](const TValoresItem& v, Currency c) { return v.Cancelado ? Currency() : c; };
    // The gross item totals, the rule the save keeps.
    auto somar = [&](const char* campo, Currency a, Currency n) {
        if (a != n) t.FieldByName(campo)->SetAsCurrency(moeda(t, campo) + n - a);
    };
    somar("VALOR_TOTAL", conta(antigo, antigo.Total), conta(novo, novo.Total));
    somar("VALOR_TOTAL_PIS", conta(antigo, antigo.PIS), conta(novo, novo.PIS));
    somar("VALOR_TOTAL_COFINS", conta(antigo, antigo.COFINS), conta(novo, novo.COFINS));
    // During the apportionment the coupon's discount and surcharge are the source of the shares
    // and must not be recalculated from them halfway.
    if (!FRateando) {
        somar("VALOR_DESCONTO", conta(antigo, antigo.RateioDesconto), conta(novo, novo.RateioDesconto));
        somar("VALOR_ACRESCIMO", conta(antigo, antigo.RateioAcrescimo), conta(novo, novo.RateioAcrescimo));
    }
}

Currency TDMCupomFiscal::liquido(const TValoresItem& v) { return v.Total - v.Desconto + v.Acrescimo; }

// The net by the item's own discount and surcharge only. The apportionment uses it as its weight,
// so shares from an earlier run do not influence the next one.
Currency TDMCupomFiscal::liquidoItem() {
    TDataSet& d = TabelaDetalhe;
    return moeda(d, "VALOR_TOTAL") - moeda(d, "VALOR_DESCONTO") + moeda(d, "VALOR_ACRESCIMO");
}

// The net that the taxes are based on: a total of 50.00 with an own discount of 5.00 and a coupon
// share of 2.00 gives 43.00.
Currency TDMCupomFiscal::liquidoAposRateio() {
    TDataSet& d = TabelaDetalhe;
    return liquidoItem() - moeda(d, "RATEIO_DESCONTO") + moeda(d, "RATEIO_ACRESCIMO");
}

bool TDMCupomFiscal::itemCancelado() { return TabelaDetalhe.FieldByName("CANCELADO")->AsInteger() != 0; }

// Writes only the three bases; rates and amounts follow from the bases' change events. A base that
// does not change fires nothing, so the amounts then stay as they are.
void TDMCupomFiscal::atualizarItem() {
    RecalcularItem();
    AtualizarBasePIS();
    AtualizarBaseCOFINS();
}

void TDMCupomFiscal::RecalcularItem() {
    TDataSet& d = TabelaDetalhe;
    // Only the full code "000" has an ICMS base. Reduced-base products reach it because
    // produtoValidado turns a code ending in 20 into one ending in 00 with an effective rate.
    const bool tributado = !itemCancelado() && d.FieldByName("ICMS_CST")->AsString() == "000";
    const Currency base = tributado ? liquidoAposRateio() : Currency();
    // Writing only a different value spares needless events. The null test is there because a null
    // reads as zero and would otherwise never be filled in.
    if (d.FieldByName("ICMS_BASECALC")->IsNull() || moeda(d, "ICMS_BASECALC") != base)
        d.FieldByName("ICMS_BASECALC")->SetAsCurrency(base);
}

void TDMCupomFiscal::CalcularValorTotalItem() {
    // The total of the imported file stands, even where quantity times price would round
    // differently.
    if (FImportando) return;
    TDataSet& d = TabelaDetalhe;
    const double produto = d.FieldByName("QUANTIDADE")->AsFloat() * d.FieldByName("VALOR_UNITARIO")->AsFloat();
    // The setting chooses between cutting and rounding halves to even: 1.5 at 3.33 is 4.995, which
    // gives 4.99 when cut and 5.00 when rounded.
    const Currency total = TParametros(FBancoDados).GetFormaCalculoValorTotalVenda() != 0
                               ? TruncarCentavosCupom(produto)
                               : metadeParaPar(produto);
    if (d.FieldByName("VALOR_TOTAL")->IsNull() || moeda(d, "VALOR_TOTAL") != total)
        d.FieldByName("VALOR_TOTAL")->SetAsCurrency(total);
}

namespace {
// Shared by the three taxes so they round alike: 43.00 at 18% gives 7.74.
Currency baseVezesAliquota(Currency base, double aliquota) {
    return ArredondarCentavosCupom(base.ToDouble() * aliquota / 100);
}
}  // namespace

Currency TDMCupomFiscal::CalcularValorICMS() {
    TDataSet& d = TabelaDetalhe;
    const double aliquota = d.FieldByName("ICMS")->AsFloat();
    if (aliquota == 0) return {};
    return baseVezesAliquota(moeda(d, "ICMS_BASECALC"), aliquota);
}

Currency TDMCupomFiscal::CalcularValorPIS() {
    return baseVezesAliquota(moeda(TabelaDetalhe, "PIS_BASECALC"), TabelaDetalhe.FieldByName("PIS")->AsFloat());
}

Currency TDMCupomFiscal::CalcularValorCOFINS() {
    return baseVezesAliquota(moeda(TabelaDetalhe, "COFINS_BASECALC"),
                             TabelaDetalhe.FieldByName("COFINS")->AsFloat());
}

// Codes other than "01" and "02" give a zero base, and so does a cancelled item. The net is
// rounded to cents because the item's own discount can carry four decimals.
Currency TDMCupomFiscal::CalcularBasePIS() {
    if (itemCancelado()) return {};
    const std::string cst = TabelaDetalhe.FieldByName("PIS_CST")->AsString();
    return cst == "01" || cst == "02" ? ArredondarCentavosCupom(liquidoAposRateio().ToDouble()) : Currency();
}

Currency TDMCupomFiscal::CalcularBaseCOFINS() {
    if (itemCancelado()) return {};
    const std::string cst = TabelaDetalhe.FieldByName("COFINS_CST")->AsString();
    return cst == "01" || cst == "02" ? ArredondarCentavosCupom(liquidoAposRateio().ToDouble()) : Currency();
}

// Writing the base is what makes its OnChange refill the rate and recalculate the amount, so the
// same null and difference tests as for ICMS apply.
void TDMCupomFiscal::AtualizarBasePIS() {
    TField* f = TabelaDetalhe.FieldByName("PIS_BASECALC");
    const Currency b = CalcularBasePIS();
    if (f->IsNull() || f->AsCurrency() != b) f->SetAsCurrency(b);
}

void TDMCupomFiscal::AtualizarBaseCOFINS() {
    TField* f = TabelaDetalhe.FieldByName("COFINS_BASECALC");
    const Currency b = CalcularBaseCOFINS();
    if (f->IsNull() || f->AsCurrency() != b) f->SetAsCurrency(b);
}

void TDMCupomFiscal::AplicarAliquotaPISPadrao() {
    // The rate is refilled only for a positive base; an item without a base keeps whatever rate it
    // has.
    if (moeda(TabelaDetalhe, "PIS_BASECALC") > Currency())
        TabelaDetalhe.FieldByName("PIS")->SetAsFloat(TParametros(FBancoDados).GetPIS());
}

void TDMCupomFiscal::AplicarAliquotaCOFINSPadrao() {
    if (moeda(TabelaDetalhe, "COFINS_BASECALC") > Currency())
        TabelaDetalhe.FieldByName("COFINS")->SetAsFloat(TParametros(FBancoDados).GetCOFINS());
}

// ---- Product of an item ----------------------------------------------------------------

void TDMCupomFiscal::produtoValidado(TField& Campo) {
    // Runs when the item's code is validated and fills the rest of the item from the product and
    // its taxation. The assignments fire the fields' own events, so total, CFOP, bases and amounts
    // are worked out along the way.
    struct TProduto {
        bool Achou = false;
        std::string Descricao, Unidade, PisCst, CofinsCst;
        Currency Preco;
        double Carga = 0;
    } p;
    ConsultarLinhas(
        "select DESCRICAO, UNIDADE, PVISTA, CARGA_TRIBUTARIA, PIS_CST, COFINS_CST from PRODUTOS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(Campo.AsString()); },
        [&](db::TIBSQL& q) {
            p.Achou = true;
            p.Descricao = q.Fields(0)->AsString();
            p.Unidade = q.Fields(1)->AsString();
            p.Preco = q.Fields(2)->AsCurrency();
            p.Carga = q.Fields(3)->AsFloat();
            p.PisCst = q.Fields(4)->AsString();
            p.CofinsCst = q.Fields(5)->AsString();
        },
        FBancoDados);
    if (!p.Achou) {
        // An imported item may name a product that is not registered; the import then fills the
        // item from the file's line.
        if (FImportando) return;
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
    }
    TDataSet& d = TabelaDetalhe;
    // Set before DESCRICAO, since that field's events compare with it: with the old text still
    // here, the new description would be searched for and then put back.
    FDescricaoProduto = p.Descricao;
    d.FieldByName("DESCRICAO")->SetAsString(p.Descricao);
    d.FieldByName("UNIDADE")->SetAsString(p.Unidade);
    d.FieldByName("VALOR_UNITARIO")->SetAsCurrency(p.Preco);
    // The IBPT table is not kept here: the burden comes from the product.
    d.FieldByName("CARGA_TRIBUTARIA")->SetAsFloat(FOrigemTributos == otDadosProprios ? p.Carga : 0);

    // The product's taxation in the company's state.
    struct TTributacao {
        bool Achou = false;
        std::string Incidencia, Cst, St;
        double Aliquota = 0, Reducao = 0;
        int Regra = 0;
    } tr;
    // The taxation depends on the product and on the company's state. With no row for that state,
    // the item's CST, rate and totaliser stay as they were.
    ConsultarLinhas(
        "select T.INCIDENCIA, T.ICMS_CST, T.ST, T.ALIQUOTA, T.ICMS_REDUCAO_BC, T.CODIGO from PRODUTOS_TRIBUTACOES PT "
        "inner join TRIBUTACOES T on (T.CODIGO = PT.TRIB_SAIDA) where PT.PRODUTO = :PRODUTO and PT.UF = :UF",
        [&](db::TIBSQL& q) {
            q.ParamByName("PRODUTO")->SetAsString(Campo.AsString());
            q.ParamByName("UF")->SetAsString(TParametros(FBancoDados).GetUF());
        },
        [&](db::TIBSQL& q) {
            tr.Achou = true;
            tr.Incidencia = q.Fields(0)->AsString();
            tr.Cst = q.Fields(1)->AsString();
            tr.St = q.Fields(2)->AsString();
            tr.Aliquota = q.Fields(3)->AsFloat();
            tr.Reducao = q.Fields(4)->AsFloat();
            tr.Regra = q.Fields(5)->AsInteger();
        },
        FBancoDados);
    // Builds a totaliser code from a letter and the rate in hundredths, padded to four digits: 18
    // gives "T1800" and 7 gives "T0700".
    auto codigoRate = [](const char* letra, double aliquota) {
        return letra + rtl::Format("%.4d", {static_cast<int>(std::lround(aliquota * 100))});
    };
    // An incidence other than "1" is treated as a service: the empty CST makes cfopPorCST choose
    // the services CFOP, and the rate appears only in the totaliser code.
    if (tr.Achou && tr.Incidencia != "1") {
        d.FieldByName("ICMS_CST")->SetAsString("");
        d.FieldByName("ICMS")->Clear();
        d.FieldByName("CODIGO_TOTALIZADOR")->SetAsString(codigoRate("S", tr.Aliquota));
    } else if (tr.Achou && rtl::Copy(tr.Cst, 2, 2) != "20") {
        d.FieldByName("ICMS_CST")->SetAsString(tr.Cst);
        d.FieldByName("ICMS")->SetAsFloat(tr.Aliquota);
        const std::string st = rtl::UpperCase(rtl::Trim(tr.St));
        d.FieldByName("CODIGO_TOTALIZADOR")
            ->SetAsString(st == "F" || st == "I" || st == "N" ? st + "1"
                          : st == "T"                         ? codigoRate("T", tr.Aliquota)
                                                              : std::string());
    } else if (tr.Achou) {
        // A reduced base is turned into a lower rate on the full base: 18% with a reduction of
        // 33.33 gives 66.67 * 18 / 100 = 12.0006, held as 12.00, and the totaliser "T1200".
        const double efetiva = std::round((100 - tr.Reducao) * tr.Aliquota / 100 * 100 + 1e-9) / 100;
        // The first digit is kept and the ending becomes 00, because the reduction is already in
        // the rate; applying it to the base as well would count it twice.
        d.FieldByName("ICMS_CST")->SetAsString(rtl::Copy(tr.Cst, 1, 1) + "00");
        d.FieldByName("ICMS")->SetAsFloat(efetiva);
        d.FieldByName("CODIGO_TOTALIZADOR")->SetAsString(codigoRate("T", efetiva));
    }
    d.FieldByName("PIS_CST")->SetAsString(p.PisCst);
    d.FieldByName("COFINS_CST")->SetAsString(p.CofinsCst);
}

// Treats the typed text as the beginning of a description, and sets the item's code when a product
// is found. The comparison at the top ends the round trip: validating that code writes the
// description back into this same field.
void TDMCupomFiscal::descricaoProdutoDigitada(TField& Campo) {
    if (FImportando || rtl::SameText(Campo.AsString(), FDescricaoProduto)) return;
    TDMProdutos& p = produtos();
    if (p.Localizar("DESCRICAO", Campo.AsString() + "%", 2, true) && ModuloTemRegistro(&p))
        TabelaDetalhe.FieldByName("COD_ITEM")->SetAsString(p.TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

int TDMCupomFiscal::TipoProdutoItem(const std::string& Codigo) {
    bool achou = false;
    int tipo = 0;
    ConsultarLinhas(
        "select TIPO from PRODUTOS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(Codigo); },
        [&](db::TIBSQL& q) {
            achou = true;
            tipo = q.Fields(0)->AsInteger();
        },
        FBancoDados);
    if (!achou) {
        // An unregistered product counts as type 0 during an import, so a CFOP can still be
        // chosen.
        if (FImportando) return 0;
        throw rtl::Exception(rtl::Format("%s '%s' não cadastrado",
                                         {TabelaDetalhe.FieldByName("COD_ITEM")->DisplayLabel(), Codigo}));
    }
    // Type 99 is brought down to 11, the last index of the default table in CFOPNormalTipo.
    return tipo == 99 ? 11 : tipo;
}

// The left join separates two cases: no row means the product does not exist, while a row with a
// null code means it exists but is not a fuel. Callers compare the result with 6 to recognise a
// fuel.
uint8_t TDMCupomFiscal::ProdutoEspecificoItem(const std::string& Codigo) {
    bool achou = false, combustivel = false;
    ConsultarLinhas(
        "select PC.CODIGO from PRODUTOS P left join PRODUTO_COMBUSTIVEL PC on (PC.CODIGO = P.CODIGO) "
        "where P.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(Codigo); },
        [&](db::TIBSQL& q) {
            achou = true;
            combustivel = !q.Fields(0)->IsNull();
        },
        FBancoDados);
    if (!achou && !FImportando)
        throw rtl::Exception(rtl::Format("%s '%s' não cadastrado",
                                         {TabelaDetalhe.FieldByName("COD_ITEM")->DisplayLabel(), Codigo}));
    return combustivel ? 6 : 0;
}

// The index is the product type and the entry its default, which a setting per type can replace:
// type 0 reads "cupomfiscal.cfop_0" and falls back to 5102. Outside 0 to 11 the table is not
// touched and 5949 is returned.
int TDMCupomFiscal::CFOPNormalTipo(int t) {
    static const char* const padroes[] = {"5102", "5101", "5949", "5101", "5101", "5101",
                                          "5101", "5949", "5551", "5433", "5949", "5949"};
    return t >= 0 && t <= 11
               ? LerConfiguracaoInt("cupomfiscal.cfop_" + std::to_string(t), std::stoi(padroes[t]), true, FBancoDados)
               : 5949;
}

int TDMCupomFiscal::CFOPSubstituicaoTipo(int t) {
    // One default serves whatever the type; only the stored setting can tell types apart.
    return LerConfiguracaoInt("cupomfiscal.cfop_st_" + std::to_string(t), 5405, true, FBancoDados);
}

// Picks the CFOP again whenever the CST changes. It reads the item's code to learn the product
// type, so outside an import the code must already name a registered product, or the look-ups
// throw.
void TDMCupomFiscal::cfopPorCST() {
    TDataSet& d = TabelaDetalhe;
    const std::string cst = rtl::Trim(d.FieldByName("ICMS_CST")->AsString());
    if (cst.empty()) {
        d.FieldByName("CFOP")->SetAsInteger(TParametros(FBancoDados).GetCFOPServicos());
        return;
    }
    const std::string codigo = d.FieldByName("COD_ITEM")->AsString();
    const int t = TipoProdutoItem(codigo);
    int normal, st;
    if (ProdutoEspecificoItem(codigo) == 6) {
        normal = t == 0 || t == 9 ? 5656 : (t >= 1 && t <= 6) || t == 10 ? 5653 : 5949;
        st = normal;
    } else {
        normal = CFOPNormalTipo(t);
        st = CFOPSubstituicaoTipo(t);
    }
    // Only the last two digits decide; the first one is ignored. "060" gives 60 and takes the
    // substitution CFOP, "000" the normal one, and an ending in neither list leaves the CFOP
    // unchanged.
    const std::string situacao = rtl::Copy(cst, 2, 2);
    if (situacao == "30" || situacao == "60")
        d.FieldByName("CFOP")->SetAsInteger(st);
    else if (situacao == "00" || situacao == "10" || situacao == "20" || situacao == "40" || situacao == "41" ||
             situacao == "50" || situacao == "51" || situacao == "70" || situacao == "80" || situacao == "81" ||
             situacao == "90")
        d.FieldByName("CFOP")->SetAsInteger(normal);
}

// ---- Look-ups --------------------------------------------------------------------------

void TDMCupomFiscal::ExcluirCuponsDia(int ImpFiscal, rtl::TDateTime Data) {
    // The deletion has a transaction of its own and is committed at once, so a failure later in
    // the import does not bring the day's coupons back.
    db::TIBTransaction tr;
    tr.SetDefaultDatabase(FBancoDados);
    db::TTransactionGuard guarda(tr);
    db::TIBSQL q;
    q.SetDatabase(FBancoDados);
    q.SetTransaction(&tr);
    q.SQL().SetText(
        "delete from CUPOM_FISCAL where IMPFISCAL_ID = :IMPFISCAL_ID and DATA_MOVIMENTO = :DATA_MOVIMENTO");
    q.ParamByName("IMPFISCAL_ID")->SetAsInteger(ImpFiscal);
    q.ParamByName("DATA_MOVIMENTO")->SetAsDate(Data);
    q.ExecQuery();
    guarda.Commit();
}

int TDMCupomFiscal::LocalizarECFPorSerie(const std::string& NrSerie) {
    return cat52::LocalizarECFPorSerie(NrSerie, FBancoDados);
}

void TDMCupomFiscal::PesquisarECF() {
    TDMImpFiscais& e = impFiscais();
    // Setting the key is enough: its validation looks the printer up and fills the description.
    if (e.Pesquisar() && ModuloTemRegistro(&e))
        TabelaPrincipal.FieldByName("IMPFISCAL_ID")->SetAsInteger(e.TabelaPrincipal.FieldByName("IMPFISCAL_ID")->AsInteger());
}

void TDMCupomFiscal::PesquisarProduto() {
    TDMProdutos& p = produtos();
    // Goes through the code field, so a product chosen here fills the item exactly as a typed code
    // does.
    if (p.Pesquisar() && ModuloTemRegistro(&p))
        TabelaDetalhe.FieldByName("COD_ITEM")->SetAsString(p.TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

void TDMCupomFiscal::SetAtualizandoDados(bool Valor) {
    // The state is kept twice: the field stops a second conversion in this module, and the stored
    // setting is what other stations look at.
    FAtualizandoDados = Valor ? 1 : 0;
    GravarConfiguracao("cuponsfiscais.dados.atualizando", TipoConfigInteiro, rtl::Variant(Valor ? 1 : 0),
                       FBancoDados);
}

// ---- Apportionment ---------------------------------------------------------------------

int TDMCupomFiscal::LocalizarTotalizador(const TTotalizadorICMSArray& Totalizadores, const std::string& Codigo) {
    // Codes are compared without regard to case, and -1 means the code has no entry yet.
    for (size_t i = 0; i < Totalizadores.size(); ++i)
        if (rtl::SameText(Totalizadores[i].Codigo, Codigo)) return static_cast<int>(i);
    return -1;
}

bool TDMCupomFiscal::itemTomaRateio(bool Daruma) {
    if (itemCancelado()) return false;
    // Items without a CST, such as services, take part only when the printer model calls for it.
    // The three passes must use this same test, or the weights and the shares would cover
    // different items.
    return Daruma || !rtl::Trim(TabelaDetalhe.FieldByName("ICMS_CST")->AsString()).empty();
}

// Spreads the coupon's discount and surcharge first over the totalisers and then over their items,
// cutting to cents and handing out the remainder. A discount of 10.00 over T items of 33.33 and
// 33.33 and an F item of 33.34 gives T 6.66 and F 3.33; the missing cent makes T 6.67. The items
// get 3.33 each, and T's last cent goes to its first item: 3.34, 3.33 and 3.33.
void TDMCupomFiscal::RatearDescontoAcrescimo() {
    TDataSet& d = TabelaDetalhe;
    if (!d.Active() || d.IsEmpty()) return;
    const bool daruma = ModeloECF(TabelaPrincipal.FieldByName("IMPFISCAL_ID")->AsInteger(), FBancoDados) == meDaruma;
    rtl::TFlagGuard guarda(FRateando);
    d.DisableControls();
    // The posts below only distribute amounts the coupon already has, so they must not feed its
    // running totals. The PIS and COFINS sums affected by the shares are taken again at the save.
    auto aposPostar = d.AfterPost;
    d.AfterPost = nullptr;
    // Restores the handler and the controls on the early return and on an exception as well as at
    // the normal end.
    struct TRestaurar {
        TDataSet& d;
        db::TDataSetNotifyEvent evento;
        ~TRestaurar() {
            d.AfterPost = evento;
            d.EnableControls();
        }
    } restaurar{d, aposPostar};

    TTotalizadorICMSArray tot;
    Currency total;
    for (d.First(); !d.Eof(); d.Next()) {
        if (!itemTomaRateio(daruma)) continue;
        const std::string codigo = rtl::Trim(d.FieldByName("CODIGO_TOTALIZADOR")->AsString());
        int i = LocalizarTotalizador(tot, codigo);
        if (i < 0) {
            tot.push_back({codigo, {}, {}, {}, {}, {}});
            i = static_cast<int>(tot.size()) - 1;
        }
        // The totaliser's weight leaves the coupon's shares out, so repeating the apportionment
        // starts from the same figures.
        tot[i].Valor += liquidoItem();
        total += liquidoItem();
    }
    // With no item able to take a share, the coupon's amounts stay unspread and the shares stored
    // on the items are not touched.
    if (tot.empty()) {
        d.First();
        return;
    }
    const Currency desconto = moeda(TabelaPrincipal, "VALOR_DESCONTO");
    const Currency acrescimo = moeda(TabelaPrincipal, "VALOR_ACRESCIMO");
    // Items that add up to zero give a zero rate instead of a division by zero.
    const double taxaDesconto = !total.IsZero() ? desconto.ToDouble() / total.ToDouble() : 0;
    const double taxaAcrescimo = !total.IsZero() ? acrescimo.ToDouble() / total.ToDouble() : 0;
    // Starting at -1 lets even a totaliser worth zero be chosen to receive the remainder. On a tie
    // the first one stays, since the comparison is strict.
    Currency somaDesconto, somaAcrescimo, maior = Currency(-1);
    int imaior = -1;
    for (size_t i = 0; i < tot.size(); ++i) {
        TTotalizadorICMS& e = tot[i];
        // The two copies have different uses: Desconto goes down as items take their part, while
        // DescontoTotalizador stays fixed as the numerator of each item's fraction.
        e.Desconto = e.DescontoTotalizador = TruncarCentavosCupom(e.Valor.ToDouble() * taxaDesconto);
        e.Acrescimo = e.AcrescimoTotalizador = TruncarCentavosCupom(e.Valor.ToDouble() * taxaAcrescimo);
        somaDesconto += e.Desconto;
        somaAcrescimo += e.Acrescimo;
        if (e.Valor > maior) {
            maior = e.Valor;
            imaior = static_cast<int>(i);
        }
    }
    if (imaior >= 0) {
        // Cutting leaves a few cents undistributed, and the totaliser with the greatest value
        // takes them. Both copies are raised so that the item fractions are worked out from the
        // corrected amount.
        if (desconto - somaDesconto > Currency()) {
            tot[imaior].Desconto += desconto - somaDesconto;
            tot[imaior].DescontoTotalizador = tot[imaior].Desconto;
        }
        if (acrescimo - somaAcrescimo > Currency()) {
            tot[imaior].Acrescimo += acrescimo - somaAcrescimo;
            tot[imaior].AcrescimoTotalizador = tot[imaior].Acrescimo;
        }
    }
    // Second pass: each item's share of its totaliser.
    for (d.First(); !d.Eof(); d.Next()) {
        if (!itemTomaRateio(daruma)) continue;
        const std::string codigo = rtl::Trim(d.FieldByName("CODIGO_TOTALIZADOR")->AsString());
        const int i = LocalizarTotalizador(tot, codigo);
        if (i < 0) throw rtl::Exception(rtl::Format("Totalizador não cadastrado: %s", {codigo}));
        TTotalizadorICMS& e = tot[i];
        const Currency liquido = liquidoItem();
        const double fracaoDesconto = e.Valor.IsZero() ? 0 : e.DescontoTotalizador.ToDouble() / e.Valor.ToDouble();
        const double fracaoAcrescimo = e.Valor.IsZero() ? 0 : e.AcrescimoTotalizador.ToDouble() / e.Valor.ToDouble();
        // Cut rather than rounded, so that the items together do not take more than the totaliser
        // has; what is missing remains in e.Desconto for the third pass.
        const Currency parteDesconto = TruncarCentavosCupom(liquido.ToDouble() * fracaoDesconto);
        const Currency parteAcrescimo = TruncarCentavosCupom(liquido.ToDouble() * fracaoAcrescimo);
        e.Desconto -= parteDesconto;
        e.Acrescimo -= parteAcrescimo;
        d.Edit();
        // Replaces the share of an earlier run instead of adding to it. The field's OnChange then
        // renews the item's bases and taxes.
        d.FieldByName("RATEIO_DESCONTO")->SetAsCurrency(parteDesconto);
        d.FieldByName("RATEIO_ACRESCIMO")->SetAsCurrency(parteAcrescimo);
        d.Post();
    }
    // Third pass: the cents left to the first items that can take them.
    for (TTotalizadorICMS& e : tot) {
        // A totaliser whose amounts were handed out exactly needs no further walk through the
        // items.
        if (e.Desconto <= Currency() && e.Acrescimo <= Currency()) continue;
        for (d.First(); !d.Eof(); d.Next()) {
            if (!itemTomaRateio(daruma) ||
                !rtl::SameText(rtl::Trim(d.FieldByName("CODIGO_TOTALIZADOR")->AsString()), e.Codigo))
                continue;
            if (e.Desconto > Currency()) {
                // The share is limited to what is left of the item's net, so the discount cannot
                // push it below zero; the rest goes on to the next item of the same totaliser.
                const Currency v = std::min(liquidoAposRateio(), e.Desconto);
                if (v > Currency()) {
                    d.Edit();
                    d.FieldByName("RATEIO_DESCONTO")->SetAsCurrency(moeda(d, "RATEIO_DESCONTO") + v);
                    d.Post();
                    e.Desconto -= v;
                }
            }
            if (e.Acrescimo > Currency()) {
                // The surcharge has the same limit, measured after the discount cents just given
                // to this item.
                const Currency v = std::min(liquidoAposRateio(), e.Acrescimo);
                if (v > Currency()) {
                    d.Edit();
                    d.FieldByName("RATEIO_ACRESCIMO")->SetAsCurrency(moeda(d, "RATEIO_ACRESCIMO") + v);
                    d.Post();
                    e.Acrescimo -= v;
                }
            }
        }
    }
    d.First();
}

void TDMCupomFiscal::executarPeriodo(int ImpFiscal, rtl::TDateTime DataInicial, rtl::TDateTime DataFinal,
                                     bool Ratear) {
    // The keys are collected before the work starts, because the loop moves the coupon table and
    // saves while it runs. A printer of 0 or less means every printer, and both end dates are
    // included.
    std::vector<int> cupons;
    ConsultarLinhas(
        "select ID_CUPOMFISCAL from CUPOM_FISCAL where DATA_MOVIMENTO between :INICIO and :FIM and "
        "(:ECF <= 0 or IMPFISCAL_ID = :ECF) order by ID_CUPOMFISCAL",
        [&](db::TIBSQL& q) {
            q.ParamByName("INICIO")->SetAsDate(DataInicial);
            q.ParamByName("FIM")->SetAsDate(DataFinal);
            q.ParamByName("ECF")->SetAsInteger(ImpFiscal);
        },
        [&](db::TIBSQL& q) { cupons.push_back(q.Fields(0)->AsInteger()); }, FBancoDados);
    TDataSet& d = TabelaDetalhe;
    TabelaPrincipal.DisableControls();
    d.DisableControls();
    auto totalAoMudar = d.FieldByName("VALOR_TOTAL")->OnChange;
    struct TRestaurar {
        TDMCupomFiscal& dm;
        db::TFieldNotifyEvent evento;
        bool Ratear;
        ~TRestaurar() {
            if (!Ratear) dm.TabelaDetalhe.FieldByName("VALOR_TOTAL")->OnChange = evento;
            dm.TabelaDetalhe.EnableControls();
            dm.TabelaPrincipal.EnableControls();
        }
    } restaurar{*this, totalAoMudar, Ratear};
    // The recalculation calls atualizarItem itself after setting the total; with the handler left
    // on, the same work would be done twice for each item. The apportionment does not write this
    // field, so its handler stays.
    if (!Ratear) d.FieldByName("VALOR_TOTAL")->OnChange = nullptr;
    // Read once for the whole period. The same choice as in CalcularValorTotalItem keeps a
    // recalculated item equal to a typed one.
    const bool truncar = TParametros(FBancoDados).GetFormaCalculoValorTotalVenda() != 0;
    for (int id : cupons) {
        // A coupon that can no longer be located is passed over and does not stop the period.
        if (!Localizar("ID_CUPOMFISCAL", std::to_string(id))) continue;
        Alterar();
        if (Ratear) {
            RatearDescontoAcrescimo();
        } else {
            for (d.First(); !d.Eof(); d.Next()) {
                const double produto = d.FieldByName("QUANTIDADE")->AsFloat() * d.FieldByName("VALOR_UNITARIO")->AsFloat();
                const Currency total = truncar ? TruncarCentavosCupom(produto) : metadeParaPar(produto);
                // Items already right are not posted. A null total reads as zero, so it is tested
                // apart and gets written even when the product is zero.
                if (moeda(d, "VALOR_TOTAL") == total && !d.FieldByName("VALOR_TOTAL")->IsNull()) continue;
                d.Edit();
                d.FieldByName("VALOR_TOTAL")->SetAsCurrency(total);
                atualizarItem();
                d.Post();
            }
        }
        // The first coupon that cannot be saved ends the run; those before it went through their
        // own saves.
        if (!Gravar()) throw rtl::Exception("Não foi possível gravar o cupom fiscal " + std::to_string(id));
    }
}

// Spreads again the discounts and surcharges stored on the coupons, leaving the item totals as
// they are.
void TDMCupomFiscal::RatearCuponsPeriodo(int ImpFiscal, rtl::TDateTime DataInicial, rtl::TDateTime DataFinal) {
    executarPeriodo(ImpFiscal, DataInicial, DataFinal, true);
}

// Works the item totals out again from quantity and price without spreading the coupon's discount
// anew; the items keep their shares.
void TDMCupomFiscal::RecalcularTotaisItensPeriodo(int ImpFiscal, rtl::TDateTime DataInicial,
                                                  rtl::TDateTime DataFinal) {
    executarPeriodo(ImpFiscal, DataInicial, DataFinal, false);
}

}  // namespace quarv
