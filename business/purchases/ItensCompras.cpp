// The items of a purchase entry: finding the product, units and factors,
// quantity, unit price and total, the fiscal fields, the supplier item codes.
#include <algorithm>
#include <cmath>

#include "business/purchases/AtualizarCadastroProdutoNFDialog.h"
#include "business/purchases/CFOPEntrada.h"
#include "business/purchases/ComprasInterno.h"
#include "business/purchases/ConversaoUnidadeDialog.h"
#include "business/purchases/DadosCompras.h"
#include "business/products/ProdutosDados.h"
#include "business/products/UnitProdutos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/Interfaces.h"
#include "framework/SelecaoGridDialog.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/DBClient.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using namespace compras;

using db::TDataSetState;
using db::TFieldType;
using rtl::Currency;

namespace {

// The item columns the item statements write (the accounting value too:
// the product's purchase cost and the reports read it from the row).
const std::vector<std::string>& colunasItem() {
    // The list has two readers. definirItens hands it to DefinirSQLAtualizacao as the columns to
    // write, and RelerItensGravados leaves these columns out when it reads a saved item back. A
    // name added here therefore is written by the save and is no longer refreshed after it.
    static const std::vector<std::string> c = {
        "NUMPEDIDO", "ITEM", "COD_ITEM", "PRODUTO", "NUMERO_SERIE", "NCM", "CEST", "QUANT", "UNIDADE",
        "FATOR_UNIDADE", "VALORUNIT", "VALORTOTAL", "VDESCONTO", "VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESPESAS",
        "VALOR_OUTROS", "VALOR_ICMS_ST", "VALOR_ICMS_FCP_ST", "VALOR_IPI", "VALOR_DESON_ICMS", "ICMS_DIFAL",
        "VALOR_ICMS_DIFAL", "VALOR_RETENCAO", "CST_ICMS", "CFOP", "ICMS", "IPI", "PIS", "COFINS", "CST_IPI",
        "CST_PIS", "CST_COFINS", "BASECALC_ICMS", "ALIQ_ICMS", "VALOR_ICMS", "BASECALC_ICMS_FCP", "ALIQ_ICMS_FCP",
        "VALOR_ICMS_FCP", "MARGEM_ICMS_ST", "BASECALC_ICMS_ST", "ALIQ_ICMS_ST", "BASECALC_ICMS_FCP_ST", "ALIQ_FCP_ST",
        // A fuel's single-phase ICMS, its own and the one retained, as the
        // note gives them.
        "ALIQ_ICMS_MONO", "VALOR_ICMS_MONO", "ALIQ_ICMS_MONO_RETEN", "VALOR_ICMS_MONO_RETEN", "BASECALC_IPI", "ALIQ_IPI", "BASECALC_PIS", "ALIQ_PIS", "VALOR_PIS", "BASECALC_COFINS", "ALIQ_COFINS",
        "VALOR_COFINS", "VALOR_CONTABIL", "CEFEM_RETIDO", "ID_R54", "NUMERO_ADICAO", "ITEM_ADICAO", "COD_FABRICANTE",
        "DESCONTO_ADICAO", "DRAWBACK", "PEDIDO_NUMERO", "PEDIDO_ITEM", "COMISSAO"};
    return c;
}

// Money columns of the item (4 decimals stored).
const char* const MoedasItem[] = {
    "VDESCONTO", "VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESPESAS", "VALOR_OUTROS", "VALOR_ICMS_ST",
    "VALOR_ICMS_FCP_ST", "VALOR_ICMS_MONO_RETEN", "VALOR_IPI", "VALOR_DESON_ICMS", "VALOR_ICMS_DIFAL",
    "VALOR_RETENCAO", "BASECALC_ICMS", "VALOR_ICMS", "BASECALC_ICMS_FCP", "VALOR_ICMS_FCP", "BASECALC_ICMS_ST",
    "BASECALC_ICMS_FCP_ST", "VALOR_ICMS_MONO", "BASECALC_IPI", "BASECALC_PIS", "VALOR_PIS", "BASECALC_COFINS",
    "VALOR_COFINS", "VALOR_CONTABIL", "DESCONTO_ADICAO"};
// Rates stored with 4 decimals; definirItens makes one BCD field of each name. CEFEM_RETIDO and
// COMISSAO are percentages too, but are declared apart as floating-point fields.
const char* const AliquotasItem[] = {"ICMS", "IPI", "PIS", "COFINS", "ICMS_DIFAL", "ALIQ_ICMS", "ALIQ_ICMS_FCP",
                                     "MARGEM_ICMS_ST", "ALIQ_ICMS_ST", "ALIQ_FCP_ST", "ALIQ_ICMS_MONO",
                                     "ALIQ_ICMS_MONO_RETEN", "ALIQ_IPI", "ALIQ_PIS", "ALIQ_COFINS"};

// The product's columns of the items' select, and where the items come from.
const char* const ColunasProdutoItem =
    "PR.PRIMREF REFERENCIA, PR.CODIGO_BARRAS, PR.DESCRICAO, PR.UNIDADE UNIDADE_PRODUTO,\n"
    "PR.FATOR_UNIDADE FATOR_UNIDADE_PRODUTO, PR.NCM NCM_PRODUTO, PR.CEST CEST_PRODUTO,\n"
    "ITC.FATOR_UNIDADE / coalesce(nullif(PR.FATOR_UNIDADE, 0), 1) FATOR_CONVERSAO";
// The left join keeps an item that has no product yet, as one whose supplier code is still
// unlinked; its product columns then come as null.
const char* const OrigemItens =
    "from ITCOMPRA ITC\n"
    "left join PRODUTOS PR on (PR.CODIGO = ITC.PRODUTO)\n"
    "where ITC.NUMPEDIDO = :NUMPEDIDO";
// The aliases given in ColunasProdutoItem, to be kept equal to them. RelerItensGravados skips
// these names because it prefixes the columns it reads with ITC, and they do not belong to
// ITCOMPRA.
const char* const NomesProdutoItem[] = {"REFERENCIA", "CODIGO_BARRAS", "DESCRICAO", "UNIDADE_PRODUTO",
                                        "FATOR_UNIDADE_PRODUTO", "NCM_PRODUTO", "CEST_PRODUTO", "FATOR_CONVERSAO"};

}  // namespace

// Most of the item's behaviour hangs on the field events set here. PRODUTO fills the item through
// lerProduto, the reference, bar code and description find a PRODUTO, the conversion factor gives
// the unit factor, and quantity, unit price and total recalculate one another. The remembered
// amounts FValorUnitLembrado and FValorTotalLembrado stop that last circle. A handler assigned
// later in the method replaces an earlier one for the same field, so the order of the assignments
// matters.
void TDMCompras::definirItens() {
    db::TIBDataSet& d = TabelaDetalhe;
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, int tag = 0,
                     bool obrigatorio = false) { return AdicionarCampo(d, nome, tipo, tamanho, rotulo, tag, obrigatorio); };
    campo("NUMPEDIDO", TFieldType::ftInteger, 0, "Nº Pedido", 1, true)->ReadOnly = true;
    campo("ITEM", TFieldType::ftInteger, 0, "Item", 1, true)->ReadOnly = true;
    campo("COD_ITEM", TFieldType::ftString, 60, "Cód. Item (NF)")->OnValidate = [this](db::TField& f) {
        validarCodigoItem(f);
    };
    db::TField* produto = campo("PRODUTO", TFieldType::ftString, 16, "Produto");
    produto->OnValidate = [this](db::TField& f) { validarProduto(f); };
    campo("REFERENCIA", TFieldType::ftString, 13, "Referência")->OnValidate = [this](db::TField& f) {
        // A text equal to the snapshot's, whatever its case, is the reference lerProduto has
        // already read, so it starts no new search. The bar code and the description below are
        // tested the same way.
        if (f.IsNull() || iguaisSemCaixa(f.AsString(), FSnapshot->Referencia)) return;
        TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(localizarOuCadastrarProduto(f, TChaveProduto::Referencia));
    };
    campo("CODIGO_BARRAS", TFieldType::ftString, 20, "Cód. Barras")->OnValidate = [this](db::TField& f) {
        if (f.IsNull() || iguaisSemCaixa(f.AsString(), FSnapshot->CodigoBarras)) return;
        localizarProdutoPorCodigoBarras(f);
    };
    db::TField* descricao = campo("DESCRICAO", TFieldType::ftString, 60, "Descrição");
    descricao->OnValidate = [this](db::TField& f) {
        if (f.IsNull() || iguaisSemCaixa(f.AsString(), FSnapshot->Descricao)) return;
        localizarProdutoPorDescricao(f);
    };
    // The column always shows the product's description: a text typed to
    // find it gives way to it.
    descricao->OnChange = [this](db::TField& f) {
        // The text written here equals the snapshot, so the change it causes stops at this test.
        // With no product the snapshot is empty and the field becomes null, which reads as empty
        // text and stops there too.
        if (!iguaisSemCaixa(f.AsString(), FSnapshot->Descricao))
            AtribuirCalculado(f, FSnapshot->Descricao.empty() ? rtl::Variant() : rtl::Variant(FSnapshot->Descricao));
    };
    campo("UNIDADE_PRODUTO", TFieldType::ftString, 6, "Un. produto");
    campo("FATOR_UNIDADE_PRODUTO", TFieldType::ftFloat, 0, "Fator un. produto");
    campo("NCM_PRODUTO", TFieldType::ftString, 8, "NCM do produto");
    campo("CEST_PRODUTO", TFieldType::ftString, 7, "CEST do produto");
    campo("NUMERO_SERIE", TFieldType::ftString, 20, "Nº série");
    db::TField* ncm = campo("NCM", TFieldType::ftString, 8, "NCM");
    // The 0 in the mask's second part keeps the dots out of the stored text, so a complete NCM has
    // 8 characters and fits the field. The CEST mask below works the same way with 7.
    ncm->EditMask = "9999.99.99;0;_";
    ncm->OnValidate = [](db::TField& f) {
        const std::string v = aparar(f.AsString());
        if (!v.empty() && v.size() != 2 && v.size() != 8) throw rtl::Exception(rtl::Format("%s inválido", {f.DisplayLabel()}));
    };
    db::TField* cest = campo("CEST", TFieldType::ftString, 7, "CEST");
    cest->EditMask = "99.999.99;0;_";
    cest->OnValidate = [](db::TField& f) {
        const std::string v = aparar(f.AsString());
        if (!v.empty() && v.size() != 7) throw rtl::Exception(rtl::Format("%s inválido", {f.DisplayLabel()}));
    };
    db::TField* quant = campo("QUANT", TFieldType::ftBCD, 4, "Quant.");
    quant->DisplayFormat = ",0.####";
    // The product's own rules are checked first and the limit of a returned sale last. Without a
    // product there is no rule to check, so the quantity passes. A null FRACIONADO counts as 'S'
    // and allows fractions; a null SERIACAO counts as no serial control.
    quant->OnValidate = [this](db::TField& f) {
        const std::string produto = TabelaDetalhe.FieldByName("PRODUTO")->AsString();
        if (aparar(produto).empty()) return;
        bool achou = false;
        std::string fracionado;
        int seriacao = 0, veiculo = 0;
        ConsultarLinhas(
            "select coalesce(P.FRACIONADO, 'S'), coalesce(P.SERIACAO, 0), iif(P.TIPO = 10, 1, 0) from PRODUTOS P "
            "where P.CODIGO = :C",
            [&](db::TIBSQL& q) { q.ParamByName("C")->SetAsString(produto); },
            [&](db::TIBSQL& q) {
                achou = true;
                fracionado = q.Fields(0)->AsString();
                seriacao = q.Fields(1)->AsInteger();
                veiculo = q.Fields(2)->AsInteger();
            },
            FBancoDados);
        if (!achou)
            throw rtl::Exception(
                rtl::Format("%s '%s' não encontrado", {TabelaDetalhe.FieldByName("PRODUTO")->DisplayLabel(), produto}));
        const double q = f.AsFloat();
        // Both conditions are needed: a product with serial control that is not of TIPO 10 may be
        // entered with a quantity other than 1.
        if (seriacao && veiculo && q != 1)
            throw rtl::Exception("Produto com controle de número de série, quantidade deve ser 1");
        // For a product with FRACIONADO 'N', 3 passes and 2.5 is refused, since its floor is 2.
        if (fracionado == "N" && std::floor(q) != q)
            throw rtl::Exception("Não é permitida a compra fracionada deste produto");
        ValidarQuantidadeDevolucao();
    };
    quant->OnChange = [this](db::TField&) { CalcularValorTotalItem(); };
    db::TField* un = campo("UNIDADE", TFieldType::ftString, 6, "Un.", 0, true);
    // A unit that is not in UNIDADES still passes when unidadeNova knows it, which is the case of
    // a unit brought by an imported note. CadastrarProdutoItem writes such a unit to the register
    // when a product is registered from the item.
    un->OnValidate = [this](db::TField& f) {
        if (f.IsNull()) return;
        bool achou = unidadeNova(f.AsString());
        ConsultarLinhas(
            "select 1 from UNIDADES where UNIDADE = :U", [&](db::TIBSQL& q) { q.ParamByName("U")->SetAsString(f.AsString()); },
            [&](db::TIBSQL&) { achou = true; }, FBancoDados);
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não cadastrada", {f.DisplayLabel(), f.AsString()}));
    };
    un->OnChange = [this](db::TField&) { GravarVinculoFornecedor(); };
    db::TField* fu = campo("FATOR_UNIDADE", TFieldType::ftFloat, 0, "Fator unidade", 0, true);
    fu->OnChange = [this](db::TField&) { GravarVinculoFornecedor(); };
    db::TField* fc = campo("FATOR_CONVERSAO", TFieldType::ftFloat, 0, "Fator");
    // FATOR_CONVERSAO counts product units in one item unit, while FATOR_UNIDADE is the stored
    // column. A conversion of 6 on a product of factor 2 stores 12, and the items' select divides
    // 12 by 2 to show 6 again. FATOR_UNIDADE_PRODUTO must hold the product's factor before the
    // conversion is assigned.
    fc->OnChange = [this](db::TField& f) {
        TabelaDetalhe.FieldByName("FATOR_UNIDADE")
            ->SetAsFloat(f.AsFloat() * TabelaDetalhe.FieldByName("FATOR_UNIDADE_PRODUTO")->AsFloat());
    };
    db::TField* unit = campo("VALORUNIT", TFieldType::ftBCD, 4, "Unit. R$", 0, true);
    unit->DisplayFormat = ",0.0000";
    unit->OnChange = [this](db::TField& f) {
        // CalcularValorUnitarioItem remembers the price before writing it, so a price derived from
        // the total ends here and does not recalculate the total it came from.
        if (f.AsCurrency() != FValorUnitLembrado) {
            FValorUnitLembrado = f.AsCurrency();
            CalcularValorTotalItem();
        }
    };
    db::TField* total = campo("VALORTOTAL", TFieldType::ftBCD, 4, "Total R$", 0, true);
    total->DisplayFormat = ",0.00";
    // A total typed by hand is refused once the item has an ICMS value. The calculations raise
    // FCalculandoTotalItem around their own writing, so a change of quantity or unit price still
    // reaches the total of such an item.
    total->OnValidate = [this](db::TField&) {
        if (PreenchimentoAutomatico || FCalculandoTotalItem) return;
        if (moeda(TabelaDetalhe, "VALOR_ICMS") > Currency())
            throw rtl::Exception("Item contém dados fiscais importados de XML.\r\nAlteração não permitida");
    };
    total->OnChange = [this](db::TField& f) {
        // A total that differs from the remembered one was not just calculated from the unit
        // price, so the unit price is worked out from it. The accounting value follows in both
        // cases.
        if (f.AsCurrency() != FValorTotalLembrado) CalcularValorUnitarioItem();
        CalcularValorContabilItem();
    };
    for (const char* n : MoedasItem) {
        db::TField* f = campo(n, TFieldType::ftBCD, 4, n);
        f->DisplayFormat = ",0.00";
    }
    // CalcularValorContabilItem also adds VALOR_ICMS_MONO_RETEN, VALOR_ICMS_FCP_ST and
    // VALOR_ICMS_DIFAL, which get no handler here: a change in one of them reaches the accounting
    // value with the next calculation, at the latest in BeforePost.
    for (const char* n : {"VDESCONTO", "VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESPESAS", "VALOR_OUTROS",
                          "VALOR_DESON_ICMS", "VALOR_ICMS_ST", "VALOR_IPI"})
        d.FieldByName(n)->OnChange = [this](db::TField&) { CalcularValorContabilItem(); };
    // An item typed with the ICMS-ST its note charges is one whose ICMS was
    // charged by substitution: a CST of no substitution becomes its origin
    // with 60, as an imported note's item of ST is entered (its CFOP follows).
    d.FieldByName("VALOR_ICMS_ST")->OnChange = [this](db::TField& f) {
        // This handler replaces the one the loop above gave VALOR_ICMS_ST, so it has to update the
        // accounting value itself.
        CalcularValorContabilItem();
        // The CST is changed for a value entered by the user and not for one that comes from a
        // note, an automatic fill or a renumbering. A zero, as LimparTributacaoItem writes, leaves
        // the CST alone.
        if (PreenchimentoAutomatico || FItemDaNFe || FRenumerando || !EmEdicao() || !(f.AsCurrency() > Currency())) return;
        db::TField& cst = *TabelaDetalhe.FieldByName("CST_ICMS");
        const std::string c = aparar(cst.AsString());
        // A CST of 100 becomes 160, keeping the origin digit. One ending in 70, one that
        // CSTSubstituicao accepts and one without exactly three characters stay as they are. The
        // assignment goes through the CST's validation, which brings the CFOP along.
        if (c.size() == 3 && !CSTSubstituicao(c) && c.substr(1) != "70") cst.SetAsString(c.substr(0, 1) + "60");
    };
    struct Rotulo {
        const char* campo;
        const char* rotulo;
    };
    // The money fields were created with their column names as labels; those not listed here keep
    // them.
    for (const Rotulo& r : {Rotulo{"VDESCONTO", "Desc. R$"}, Rotulo{"VALOR_FRETE", "Frete R$"},
                            Rotulo{"VALOR_SEGURO", "Seguro R$"}, Rotulo{"VALOR_DESPESAS", "Despesas R$"},
                            Rotulo{"VALOR_OUTROS", "Outros R$"}, Rotulo{"VALOR_ICMS_ST", "ICMS-ST R$"},
                            Rotulo{"VALOR_ICMS_FCP_ST", "FCP-ST R$"},
                            Rotulo{"VALOR_ICMS_MONO_RETEN", "ICMS Mono Retenção R$"}, Rotulo{"VALOR_IPI", "IPI R$"},
                            Rotulo{"VALOR_DESON_ICMS", "ICMS Desonerado R$"}, Rotulo{"VALOR_ICMS_DIFAL", "ICMS DIFAL R$"},
                            Rotulo{"VALOR_RETENCAO", "Retenção R$"}, Rotulo{"VALOR_ICMS", "ICMS R$"},
                            Rotulo{"VALOR_ICMS_FCP", "FCP R$"},
                            Rotulo{"DESCONTO_ADICAO", "Desconto R$"}})
        d.FieldByName(r.campo)->SetDisplayLabel(r.rotulo);
    for (const char* n : AliquotasItem) campo(n, TFieldType::ftBCD, 4, n);
    db::TField* cst = campo("CST_ICMS", TFieldType::ftString, 3, "CST");
    // Empty text makes the CST null instead of an empty string, and a longer text is cut to the
    // three characters of the field.
    cst->OnSetText = [](db::TField& f, const std::string& s) {
        if (s.empty()) f.Clear();
        else f.SetAsString(s.substr(0, 3));
    };
    cst->OnValidate = [this](db::TField& f) {
        const std::string v = aparar(f.AsString());
        if (v.empty()) return;
        if (!CSTICMSEntradaValido(v)) throw rtl::Exception(rtl::Format("%s inválido", {f.DisplayLabel()}));
        // The CFOP is chosen after the CST has been accepted. AtualizarCFOPItem and SugerirCFOP
        // read CST_ICMS from the dataset, so they count on the field giving the value under
        // validation at this point.
        AtualizarCFOPItem();
    };
    campo("CFOP", TFieldType::ftInteger, 0, "CFOP");
    campo("CST_IPI", TFieldType::ftString, 2, "CST IPI");
    campo("CST_PIS", TFieldType::ftString, 2, "CST PIS");
    campo("CST_COFINS", TFieldType::ftString, 2, "CST COFINS");
    campo("CEFEM_RETIDO", TFieldType::ftFloat, 0, "Retenção");
    campo("ID_R54", TFieldType::ftInteger, 0, "ID R54");
    campo("NUMERO_ADICAO", TFieldType::ftInteger, 0, "Núm. Adição");
    campo("ITEM_ADICAO", TFieldType::ftInteger, 0, "Item");
    campo("COD_FABRICANTE", TFieldType::ftString, 60, "Cód. Fabricante");
    campo("DRAWBACK", TFieldType::ftString, 11, "Drawback");
    // A returned sale's item, filled from the sale item it names.
    campo("PEDIDO_NUMERO", TFieldType::ftInteger, 0, "Pedido Nº")->OnChange = [this](db::TField&) {
        PreencherItemDevolucao();
    };
    campo("PEDIDO_ITEM", TFieldType::ftInteger, 0, "Item")->OnChange = [this](db::TField&) { PreencherItemDevolucao(); };
    campo("COMISSAO", TFieldType::ftFloat, 0, "Comissão %");
    // The item's fiscal record follows its CFOP and rates.
    for (const char* n : {"CFOP", "ICMS", "IPI", "PIS", "COFINS"})
        d.FieldByName(n)->OnChange = [this](db::TField&) { atualizarItemFiscal(); };
    // The ICMS ST the item carries depends on whether it has an ICMS rate.
    d.FieldByName("ICMS")->OnChange = [this](db::TField&) {
        // Repeated from the loop above, whose handler for ICMS this one replaces.
        atualizarItemFiscal();
        if (!PreenchimentoAutomatico && !FRenumerando && EmEdicao()) AplicarICMSSTItem();
    };
    db::TField* cfem = d.AddField("VALOR_CFEM_RETIDO", TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
    cfem->SetDisplayLabel("CFEM Retido R$");
    // The retained amount is worked out for display and is not a column of ITCOMPRA. A total of
    // 1000.00 with a discount of 100.00 at 2 percent gives 18.00.
    d.OnCalcFields = [](db::TDataSet& ds) {
        const Currency base = moeda(ds, "VALORTOTAL") - moeda(ds, "VDESCONTO");
        ds.FieldByName("VALOR_CFEM_RETIDO")
            ->SetAsCurrency(base * (ds.FieldByName("CEFEM_RETIDO")->AsFloat() / 100.0));
    };
    d.SelectSQL().SetText(std::string("select ITC.*, ") + ColunasProdutoItem + "\n" + OrigemItens +
                          "\norder by ITC.NUMPEDIDO, ITC.ITEM");
    // NUMPEDIDO and ITEM identify the row to be written. The product's columns that the select
    // joins in are not in colunasItem, so they stay out of the item's update.
    DefinirSQLAtualizacao(d, "ITCOMPRA", colunasItem(), {"NUMPEDIDO", "ITEM"});
    d.BeforePost = [this](db::TDataSet& ds) {
        // A renumbering posts the row as it stands, without recalculating its values.
        if (FRenumerando) return;
        // The stored accounting value is the one of the item's values as posted.
        CalcularValorContabilItem();
        // The user can empty these two fields after TabelaDetalheNewRecord has filled them; the
        // post puts the same defaults back.
        if (ds.FieldByName("DESCONTO_ADICAO")->IsNull()) ds.FieldByName("DESCONTO_ADICAO")->SetAsCurrency(Currency());
        if (aparar(ds.FieldByName("DRAWBACK")->AsString()).empty()) ds.FieldByName("DRAWBACK")->SetAsString("0");
    };
}

// After a save this refreshes the items in place instead of opening them again. It runs a narrow
// select on ITCOMPRA, lets RefreshRecords hand the rows to the records already loaded, and falls
// back to AbrirItens whenever the two sides may not correspond.
void TDMCompras::RelerItensGravados() {
    db::TIBDataSet& d = TabelaDetalhe;
    const int n = numeroEntrada();
    // The records can be refreshed in place if they are open, not being edited, have no updates
    // pending and belong to the current entry, whose number Tag must hold. In other cases the
    // items are opened in the ordinary way.
    if (!d.Active() || d.State() != TDataSetState::dsBrowse || d.Tag != n || d.UpdatesPending()) return AbrirItens();
    // The item's stored columns the save does not write (the product's
    // columns stay: a save changes only its price and cost).
    static const std::string sql = [&] {
        // The text is built once, from the fields that exist at the first call, and later calls
        // use the same one; definirItens must have run by then. ITEM is put in front to match rows
        // to records, and the loop does not repeat it because colunasItem contains it.
        const std::vector<std::string>& escritas = colunasItem();
        std::string colunas = "ITC.ITEM";
        for (int i = 0; i < d.Fields().Count(); ++i) {
            const db::TField* f = d.Fields()[i];
            const std::string& nome = f->FieldName();
            if (f->FieldKind() != db::TFieldKind::fkData ||
                std::find(escritas.begin(), escritas.end(), nome) != escritas.end() ||
                std::find_if(std::begin(NomesProdutoItem), std::end(NomesProdutoItem),
                             [&](const char* p) { return nome == p; }) != std::end(NomesProdutoItem))
                continue;
            colunas += ", ITC." + nome;
        }
        return "select " + colunas + " from ITCOMPRA ITC where ITC.NUMPEDIDO = :NUMPEDIDO";
    }();
    db::TIBSQL& q = db::InstrucaoCacheada(*FBancoDados, TRLocal, sql);
    q.ParamByName("NUMPEDIDO")->SetAsInteger(n);
    q.ExecQuery();
    int lidas = 0, dadas = 0;
    try {
        dadas = d.RefreshRecords(q, &lidas);
    } catch (...) {
        // The statement comes from a cache and will be used again, so a failed read closes it
        // before the error goes on.
        q.Close();
        throw;
    }
    // Rows the records do not show, or records without a row: read afresh.
    if (dadas != d.RecordCount() || lidas != dadas) return AbrirItens();
    d.First();
    // TabelaDetalheNewRecord numbers the next item from this value.
    FMaiorItem = GetUltimoValor(d, "ITEM");
}

void TDMCompras::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    {
        // Keeps the validation of VALORTOTAL from treating the initial zero as a total typed by
        // the user.
        rtl::TFlagGuard g(FCalculandoTotalItem);
        auto f = [&](const char* n) { return DataSet.FieldByName(n); };
        AtribuirCalculado(*f("NUMPEDIDO"), numeroEntrada());
        // With 7 as the highest item the new one is 8; numbers left free by deleted items in
        // between are not filled.
        AtribuirCalculado(*f("ITEM"), FMaiorItem + 1);
        f("QUANT")->SetAsFloat(0);
        // Must come before FATOR_CONVERSAO, whose handler multiplies by it: here 0 times 1 leaves
        // FATOR_UNIDADE at 0, which UnidadeDivergente reports as divergent.
        f("FATOR_UNIDADE_PRODUTO")->SetAsFloat(1);
        // No factor until the product's unit (or a conversion) gives one.
        f("FATOR_CONVERSAO")->SetAsFloat(0);
        for (const char* n : {"VALORUNIT", "VALORTOTAL", "VDESCONTO", "VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESPESAS",
                              "VALOR_OUTROS", "VALOR_DESON_ICMS", "DESCONTO_ADICAO", "VALOR_ICMS_DIFAL",
                              "VALOR_RETENCAO"})
            f(n)->SetAsCurrency(Currency());
        f("CST_ICMS")->SetAsString("000");
        f("DRAWBACK")->SetAsString("0");
    }
    // Raises an exception outside edit mode, so a new item needs the entry itself to be in
    // edition.
    LimparTributacaoItem();
    *FSnapshot = TItemValores();
    // Without this reset the first price typed in the new item would be compared with the previous
    // item's: if both were 5.00, the total would not be calculated. The snapshot is emptied for a
    // like reason, since a description equal to the previous item's would start no search.
    FValorUnitLembrado = Currency();
    FValorTotalLembrado = Currency();
}

// Runs inside the validation of PRODUTO, and an exception raised here refuses the code. The order
// of the steps matters: the snapshot and the product's columns come first, then the CST and the
// CFOP that depends on it, then the unit, the factor and the price, which use the product's
// factor. Unit, price and fiscal codes come from the supplier's note when it has this item, and
// otherwise from the product register.
void TDMCompras::lerProduto(const std::string& Codigo) {
    bool achou = false;
    std::string situacao, descricao, referencia, barras, unidade, ncm, cest, cstProduto, cstEntrada, pisCST, cofinsCST;
    double fator = 1, cfem = 0;
    int tipo = 0;
    Currency pcompra;
    ConsultarLinhas(
        "select P.DESCRICAO, P.PRIMREF, P.CODIGO_BARRAS, P.UNIDADE, P.FATOR_UNIDADE, P.NCM, P.CEST, "
        "coalesce(P.SITUACAO, 'A'), coalesce(P.TIPO, 0), P.PCOMPRA, coalesce(P.CEFEM, 0), "
        // The product's CST (its rule in the company's state) and the entry
        // CST of its rule in the sender's state.
        "(select T.ICMS_CST from PRODUTOS_TRIBUTACOES PT join TRIBUTACOES T on T.CODIGO = PT.TRIB_SAIDA "
        "where PT.PRODUTO = P.CODIGO and PT.UF = :UF_EMPRESA), "
        "(select T.ICMS_CST from PRODUTOS_TRIBUTACOES PT join TRIBUTACOES T on T.CODIGO = PT.TRIB_ENTRADA "
        "where PT.PRODUTO = P.CODIGO and PT.UF = :UF_REMETENTE), P.PIS_CST, P.COFINS_CST "
        "from PRODUTOS P where P.CODIGO = :C",
        [&](db::TIBSQL& q) {
            q.ParamByName("C")->SetAsString(Codigo);
            // The two subselects take one rule by the company's state and one by the sender's, the
            // UF of the entry's header. A product without a rule for the state gives an empty CST,
            // not a missing row.
            q.ParamByName("UF_EMPRESA")->SetAsString(FParametros->GetUF());
            q.ParamByName("UF_REMETENTE")->SetAsString(TabelaPrincipal.FieldByName("UF")->AsString());
        },
        [&](db::TIBSQL& q) {
            achou = true;
            descricao = q.Fields(0)->AsString();
            referencia = q.Fields(1)->AsString();
            barras = q.Fields(2)->AsString();
            unidade = q.Fields(3)->AsString();
            fator = q.Fields(4)->AsFloat();
            ncm = q.Fields(5)->AsString();
            cest = q.Fields(6)->AsString();
            situacao = q.Fields(7)->AsString();
            tipo = q.Fields(8)->AsInteger();
            pcompra = q.Fields(9)->AsCurrency();
            cfem = q.Fields(10)->AsFloat();
            cstProduto = aparar(q.Fields(11)->AsString());
            cstEntrada = aparar(q.Fields(12)->AsString());
            pisCST = aparar(q.Fields(13)->AsString());
            cofinsCST = aparar(q.Fields(14)->AsString());
        },
        FBancoDados);
    db::TField& campoProduto = *TabelaDetalhe.FieldByName("PRODUTO");
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {campoProduto.DisplayLabel(), Codigo}));
    // localizarOuCadastrarProduto has already offered to reactivate an inactive product. This
    // select runs after it and so sees the new situation; what is still inactive here is refused.
    if (situacao == "I")
        throw rtl::Exception(
            rtl::Format("Operação não permitida. Produto inativo.\r\rCódigo: %s\rDescrição: %s", {Codigo, descricao}));
    db::TDataSet& d = TabelaDetalhe;
    // The snapshot is filled before the fields because the handlers of description, reference and
    // bar code compare with it: with the old texts still there, the new ones would look typed by
    // the user and start a search.
    FSnapshot->Descricao = descricao;
    FSnapshot->Referencia = referencia;
    FSnapshot->CodigoBarras = barras;
    AtribuirCalculado(*d.FieldByName("DESCRICAO"), descricao);
    AtribuirCalculado(*d.FieldByName("REFERENCIA"), referencia);
    AtribuirCalculado(*d.FieldByName("CODIGO_BARRAS"), barras);
    AtribuirCalculado(*d.FieldByName("UNIDADE_PRODUTO"), unidade);
    // A zero factor is taken as 1, because FATOR_UNIDADE is obtained by multiplying with this
    // column and would otherwise come out as 0.
    AtribuirCalculado(*d.FieldByName("FATOR_UNIDADE_PRODUTO"), fator == 0 ? 1.0 : fator);
    AtribuirCalculado(*d.FieldByName("NCM_PRODUTO"), ncm);
    AtribuirCalculado(*d.FieldByName("CEST_PRODUTO"), cest);
    // A CST the item refuses is shown; the item goes on with its product.
    try {
        // For consumption the item keeps the product's origin digit and takes the first two
        // characters of FCSTConsumo: a product CST of 160 with an FCSTConsumo of 90 gives 190.
        // Without a product CST the origin is 0, giving 090.
        if (!FCSTConsumo.empty() && (tipo == 7 || GetTipoEntrada() == teaCompraConsumo)) {
            const std::string origem = cstProduto.empty() ? std::string("0") : cstProduto.substr(0, 1);
            d.FieldByName("CST_ICMS")->SetAsString(origem + FCSTConsumo.substr(0, 2));
        } else {
            // The entry rule of the sender's state wins over the product's own CST. When neither
            // has three characters the item keeps the CST it had.
            const std::string cst = cstEntrada.empty() ? cstProduto : cstEntrada;
            if (cst.size() >= 3) d.FieldByName("CST_ICMS")->SetAsString(cst.substr(0, 3));
        }
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
    if (tipo == 7) d.FieldByName("ICMS")->Clear();
    // The CFOP follows the product also when its CST is the one the item had.
    AtualizarCFOPItem();
    // The supplier's NF-e item of the same number and code gives unit, total and codes.
    const TDetCollectionItem* item = nullptr;
    // An item of the note matches when both its number and its code are equal. The note's code is
    // cut to 60 characters, the size of COD_ITEM, as a longer one could not be equal otherwise.
    // The first note loaded is the one searched.
    const std::string codItem = rtl::AnsiUpperCase(aparar(d.FieldByName("COD_ITEM")->AsString()));
    if (FNFe && FNFe->NotasFiscais().Count() > 0 && !codItem.empty()) {
        TNFe& nfe = FNFe->NotasFiscais().Items(0).NFe();
        for (int i = 0; i < nfe.Det.Count() && !item; ++i)
            if (nfe.Det[i].Prod.nItem == d.FieldByName("ITEM")->AsInteger() &&
                rtl::AnsiUpperCase(rtl::Copy(nfe.Det[i].Prod.cProd, 1, 60)) == codItem)
                item = &nfe.Det[i];
    }
    if (item) {
        d.FieldByName("UNIDADE")->SetAsString(rtl::Copy(aparar(item->Prod.uCom), 1, 6));
        {
            // The flag lets the note's total pass the validation that refuses a typed total on an
            // item with imported ICMS. The unit price is not copied from the note: the change
            // handler of VALORTOTAL derives it from the total and the quantity.
            rtl::TFlagGuard g(FCalculandoTotalItem);
            d.FieldByName("VALORTOTAL")->SetAsCurrency(item->Prod.vProd);
        }
        if (!item->Prod.NCM.empty()) d.FieldByName("NCM")->SetAsString(item->Prod.NCM);
        if (!item->Prod.CEST.empty()) d.FieldByName("CEST")->SetAsString(item->Prod.CEST);
        // Equal units need no conversion. With different units the factor is left as it was, for
        // validarCodigoItem, the bar code search or the user to give.
        if (iguaisSemCaixa(d.FieldByName("UNIDADE")->AsString(), d.FieldByName("UNIDADE_PRODUTO")->AsString()))
            d.FieldByName("FATOR_CONVERSAO")->SetAsFloat(1);
    } else {
        d.FieldByName("UNIDADE")->SetAsString(unidade);
        if (iguaisSemCaixa(unidade, d.FieldByName("UNIDADE_PRODUTO")->AsString()))
            d.FieldByName("FATOR_CONVERSAO")->SetAsFloat(1);
        // The price is multiplied by the conversion factor, so the unit and the factor have to be
        // settled before it.
        d.FieldByName("VALORUNIT")->SetAsCurrency(pcompra * d.FieldByName("FATOR_CONVERSAO")->AsFloat());
        d.FieldByName("NCM")->SetAsString(ncm);
        d.FieldByName("CEST")->SetAsString(cest);
    }
    if (GetTipoNotaFiscal() == 0) d.FieldByName("CEFEM_RETIDO")->SetAsFloat(cfem);
    // With the PIS/COFINS credit on, the CSTs that give credit take the company's rates.
    if (LerConfiguracaoBool("impostos.usar_credito_pis_cofins", false, false, FBancoDados)) {
        // The comparison is exact, so a product with an empty CST, or one outside this list,
        // leaves the item's PIS or COFINS rate untouched.
        auto credito = [](const std::string& cst) {
            for (const char* c : {"01", "02", "03", "50", "51", "52"})
                if (cst == c) return true;
            return false;
        };
        // A setting that is empty or cannot be read as a number counts as a rate of 0 and does not
        // stop the product from being entered.
        auto taxa = [&](const char* chave) {
            std::string texto;
            LerConfiguracao(chave, "0", false, texto, FBancoDados);
            try {
                return Currency::FromDouble(TextoConfiguracaoParaDecimal(aparar(texto).empty() ? "0" : aparar(texto)));
            } catch (const rtl::Exception&) {
                return Currency();
            }
        };
        if (credito(pisCST)) d.FieldByName("PIS")->SetAsCurrency(taxa("impostos.pis"));
        if (credito(cofinsCST)) d.FieldByName("COFINS")->SetAsCurrency(taxa("impostos.cofins"));
    }
}

// A blank code takes the item back to having no product, with factor 1, price 0 and CST 000. For
// another code the product is found or registered first and then read into the item. The
// supplier's link is written last, when the unit and the factor already are those of the new
// product.
void TDMCompras::validarProduto(db::TField& Campo) {
    db::TDataSet& d = TabelaDetalhe;
    if (aparar(Campo.AsString()).empty()) {
        FSnapshot->Descricao.clear();
        FSnapshot->Referencia.clear();
        FSnapshot->CodigoBarras.clear();
        for (const char* n : {"DESCRICAO", "REFERENCIA", "NCM", "CEST", "UNIDADE", "UNIDADE_PRODUTO",
                              "FATOR_UNIDADE_PRODUTO", "NCM_PRODUTO", "CEST_PRODUTO"})
            AtribuirCalculado(*d.FieldByName(n), rtl::Variant());
        d.FieldByName("FATOR_UNIDADE")->SetAsFloat(1);
        d.FieldByName("VALORUNIT")->SetAsCurrency(Currency());
        d.FieldByName("CST_ICMS")->SetAsString("000");
        d.FieldByName("CEFEM_RETIDO")->SetAsFloat(0);
        GravarVinculoFornecedor();
        return;
    }
    lerProduto(localizarOuCadastrarProduto(Campo, TChaveProduto::Codigo));
    GravarVinculoFornecedor();
}

// A null code changes nothing, a blank one removes the supplier's link to the product, and another
// is looked up to find the product it stands for. The link then decides product, unit and factor,
// and the item is recorded back as the link at the end.
void TDMCompras::validarCodigoItem(db::TField& Campo) {
    if (Campo.IsNull()) return;
    db::TDataSet& d = TabelaDetalhe;
    const std::string codigo = aparar(Campo.AsString());
    const int fornecedor = TabelaPrincipal.FieldByName("FORNECEDOR")->AsInteger();
    if (codigo.empty()) {
        // A blank code removes the product's link for the sender.
        const std::string produto = d.FieldByName("PRODUTO")->AsString();
        if (dstProdutosFornec.Active() &&
            dstProdutosFornec.Locate("PRODUTO;FORNECEDOR", {rtl::Variant(produto), rtl::Variant(fornecedor)}))
            dstProdutosFornec.Delete();
        return;
    }
    std::string produto, unidade;
    double fator = 0;
    bool doBanco = false;
    Currency preco;
    // GravarVinculoFornecedor posts to this dataset, so a link made or changed while this entry is
    // being edited is found here before the database is asked.
    if (dstProdutosFornec.Active() && dstProdutosFornec.Locate("CODIGO", rtl::Variant(codigo))) {
        produto = dstProdutosFornec.FieldByName("PRODUTO")->AsString();
        unidade = dstProdutosFornec.FieldByName("UNIDADE")->AsString();
        fator = dstProdutosFornec.FieldByName("FATOR_UNIDADE")->AsFloat();
    } else {
        // The price is brought to the link's unit: a product bought at 24.00 with factor 12 costs
        // 12.00 in a link of factor 6. A null or zero product factor counts as 1.
        ConsultarLinhas(
            "select PF.PRODUTO, PF.UNIDADE, PF.FATOR_UNIDADE, PR.UNIDADE UNIDADE_PRODUTO, "
            "cast(PR.PCOMPRA / coalesce(nullif(PR.FATOR_UNIDADE, 0), 1) * PF.FATOR_UNIDADE as DM_PRECO) PCOMPRA_FATOR "
            "from PRODUTOS_FORNECEDORES PF inner join PRODUTOS PR on (PR.CODIGO = PF.PRODUTO) "
            "where PF.CODIGO = :CODIGO and PF.FORNECEDOR = :FORNECEDOR",
            [&](db::TIBSQL& q) {
                q.ParamByName("CODIGO")->SetAsString(codigo);
                q.ParamByName("FORNECEDOR")->SetAsInteger(fornecedor);
            },
            [&](db::TIBSQL& q) {
                produto = q.Fields(0)->AsString();
                unidade = q.Fields(1)->AsString();
                fator = q.Fields(2)->AsFloat();
                preco = q.Fields(4)->AsCurrency();
                doBanco = true;
            },
            FBancoDados);
    }
    if (!produto.empty()) {
        try {
            // This runs validarProduto, which fills unit, factor and price from the product. The
            // link's own values must therefore be written after it, or they would be lost.
            d.FieldByName("PRODUTO")->SetAsString(produto);
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
            // A linked product that is refused, as an inactive one, is shown to the user and taken
            // off the item, while the supplier's code typed stays.
            d.FieldByName("PRODUTO")->Clear();
        }
        if (!unidade.empty() && fator != 0) {
            d.FieldByName("UNIDADE")->SetAsString(unidade);
            const double fp = d.FieldByName("FATOR_UNIDADE_PRODUTO")->AsFloat();
            // A link factor of 12 on a product of factor 2 is a conversion of 6, from which the
            // handler of FATOR_CONVERSAO rebuilds FATOR_UNIDADE as 12.
            d.FieldByName("FATOR_CONVERSAO")->SetAsFloat(fp != 0 ? fator / fp : fator);
            // The dataset of links has no price to offer, so a link found there keeps the price
            // that lerProduto gave.
            if (doBanco) d.FieldByName("VALORUNIT")->SetAsCurrency(preco);
        }
    } else if (!d.FieldByName("PRODUTO")->IsNull()) {
        // A code without a link does not stay with the product of the code before it. Once the
        // user chooses a product, GravarVinculoFornecedor creates the link.
        d.FieldByName("PRODUTO")->Clear();
    }
    GravarVinculoFornecedor();
}

// Multiplies quantity by unit price and stores the total rounded half up to 2 decimals. The
// unrounded product is remembered while the field is written, so when rounding changes it the
// total's handler works the unit price back: 1.2345 times 3 is 3.7035, stored as 3.70, and the
// price becomes 1.2333. Outside the edit states nothing is done.
void TDMCompras::CalcularValorTotalItem() {
    db::TDataSet& d = TabelaDetalhe;
    if (!db::InEditModes(d.State())) return;
    const Currency total = d.FieldByName("VALORUNIT")->AsCurrency() * d.FieldByName("QUANT")->AsFloat();
    rtl::TFlagGuard g(FCalculandoTotalItem);
    FValorTotalLembrado = total;
    d.FieldByName("VALORTOTAL")->SetAsCurrency(rtl::RoundCurrHalfUp(total, 2));
    FValorTotalLembrado = d.FieldByName("VALORTOTAL")->AsCurrency();
}

void TDMCompras::CalcularValorUnitarioItem() {
    db::TDataSet& d = TabelaDetalhe;
    const double q = d.FieldByName("QUANT")->AsFloat();
    FValorTotalLembrado = d.FieldByName("VALORTOTAL")->AsCurrency();
    // A quantity of 0 leaves nothing to divide by, and the unit price is set to 0.
    if (q != 0) {
        const Currency unit = rtl::RoundCurrHalfUp(Currency::FromDouble(FValorTotalLembrado.ToDouble() / q), 4);
        // Remembering the price before assigning it keeps its handler from recalculating the
        // total. For 10000.00 over 30000 units the price rounds to 0.3333, and multiplying back
        // would turn the total into 9999.00.
        FValorUnitLembrado = unit;
        d.FieldByName("VALORUNIT")->SetAsCurrency(unit);
    } else {
        d.FieldByName("VALORUNIT")->SetAsCurrency(Currency());
    }
    FValorTotalLembrado = d.FieldByName("VALORTOTAL")->AsCurrency();
}

// Adds the parts whatever the header says about the note's total, unlike ValorItemNaNota. A total
// of 100.00 with discount 10.00, freight 5.00 and IPI 8.00 gives 103.00.
void TDMCompras::CalcularValorContabilItem() {
    db::TDataSet& d = TabelaDetalhe;
    auto m = [&](const char* c) { return moeda(d, c); };
    AtribuirCalculado(*d.FieldByName("VALOR_CONTABIL"),
                      m("VALORTOTAL") - m("VDESCONTO") + m("VALOR_FRETE") + m("VALOR_SEGURO") + m("VALOR_DESPESAS") +
                          m("VALOR_OUTROS") - m("VALOR_DESON_ICMS") + m("VALOR_IPI") + m("VALOR_ICMS_ST") +
                          m("VALOR_ICMS_MONO_RETEN") + m("VALOR_ICMS_FCP_ST") + m("VALOR_ICMS_DIFAL"));
}

// What the item contributes to the note's total: each charge, discount or exemption counts if its
// flag in the entry's header is on. With total 100.00, discount 10.00, freight 5.00 and IPI 8.00,
// and the freight flag off, the result is 98.00. One flag governs ICMS-ST, FCP-ST and the retained
// single-phase ICMS together, and VALOR_ICMS_DIFAL has no part here.
Currency TDMCompras::ValorItemNaNota() {
    db::TDataSet& d = TabelaDetalhe;
    db::TDataSet& t = TabelaPrincipal;
    auto m = [&](const char* c) { return moeda(d, c); };
    auto se = [&](const char* f, Currency v) { return flagS(t, f) ? v : Currency(); };
    return m("VALORTOTAL") - se("AD_DSC_TNOTA", m("VDESCONTO")) + se("AD_FRT_TNOTA", m("VALOR_FRETE")) +
           se("AD_SEG_TNOTA", m("VALOR_SEGURO")) + se("AD_DSP_TNOTA", m("VALOR_DESPESAS")) +
           se("AD_OUT_TNOTA", m("VALOR_OUTROS")) - se("AD_DESON_ICMS_TNOTA", m("VALOR_DESON_ICMS")) +
           se("AD_IPI_TNOTA", m("VALOR_IPI")) +
           se("AD_ICM_TNOTA", m("VALOR_ICMS_ST") + m("VALOR_ICMS_MONO_RETEN") + m("VALOR_ICMS_FCP_ST"));
}

// Resets the tax bases, values and ALIQ rates that a note would have brought. CST_ICMS, CFOP and
// the ICMS, IPI, PIS and COFINS rates are not touched. With VALOR_ICMS at zero,
// ItemTemICMSImportado becomes false and the total can be typed again.
void TDMCompras::LimparTributacaoItem() {
    if (!EmEdicao()) throw rtl::Exception("Dados não estão em modo de edição");
    db::TDataSet& d = TabelaDetalhe;
    // A row just being inserted may be the first of an empty dataset, so the insert state counts
    // as having a row.
    if (!d.Active() || (d.IsEmpty() && d.State() != TDataSetState::dsInsert)) return;
    if (d.State() == TDataSetState::dsBrowse) d.Edit();
    rtl::TFlagGuard g(FCalculandoTotalItem);
    for (const char* n : {"BASECALC_ICMS", "VALOR_ICMS", "BASECALC_ICMS_FCP", "VALOR_ICMS_FCP", "BASECALC_IPI",
                          "VALOR_IPI", "BASECALC_ICMS_ST", "VALOR_ICMS_ST", "BASECALC_ICMS_FCP_ST", "VALOR_ICMS_FCP_ST",
                          "VALOR_ICMS_MONO", "VALOR_ICMS_MONO_RETEN", "BASECALC_PIS", "VALOR_PIS", "BASECALC_COFINS",
                          "VALOR_COFINS"})
        d.FieldByName(n)->SetAsCurrency(Currency());
    for (const char* n : {"ALIQ_ICMS", "ALIQ_ICMS_FCP", "ALIQ_IPI", "MARGEM_ICMS_ST", "ALIQ_ICMS_ST", "ALIQ_FCP_ST",
                          "ALIQ_ICMS_MONO", "ALIQ_ICMS_MONO_RETEN", "ALIQ_PIS", "ALIQ_COFINS"})
        d.FieldByName(n)->SetAsFloat(0);
    d.FieldByName("CST_IPI")->SetAsString("49");
    d.FieldByName("CST_PIS")->SetAsString("99");
    d.FieldByName("CST_COFINS")->SetAsString("99");
}

// The same test by which the validation of VALORTOTAL refuses a typed total.
bool TDMCompras::ItemTemICMSImportado() { return moeda(TabelaDetalhe, "VALOR_ICMS") > Currency(); }

// Pairs a column with its product counterpart by name, as NCM with NCM_PRODUTO or UNIDADE with
// UNIDADE_PRODUTO, and ignores case. A name without such a pair gives false, as does an entry that
// is not being edited.
bool TDMCompras::CampoDifereDoProduto(const std::string& Nome) {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || !EmEdicao() || !TabelaDetalhe.Active()) return false;
    db::TField* a = TabelaDetalhe.FindField(Nome);
    db::TField* b = TabelaDetalhe.FindField(Nome + "_PRODUTO");
    return a && b && !iguaisSemCaixa(a->AsString(), b->AsString());
}

int TDMCompras::UltimoItem() {
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return 0;
    return GetUltimoValor(TabelaDetalhe, "ITEM");
}

void TDMCompras::PercentualTotalItem(const std::string& Campo, double Percentual) {
    db::TField* f = TabelaDetalhe.FindField(Campo);
    if (!f) throw rtl::Exception(rtl::Format("FieldName %s não encontrado", {Campo}));
    if (TabelaDetalhe.State() == TDataSetState::dsBrowse) TabelaDetalhe.Edit();
    // Rounds half up: 10 percent of 250.55 is 25.055 and is stored as 25.06. The row is left in
    // edition, so posting it is up to the caller.
    f->SetAsCurrency(rtl::RoundCurrHalfUp(moeda(TabelaDetalhe, "VALORTOTAL") * (Percentual / 100.0), 2));
}

// Takes the percentage of the total less the discount: 5 percent of 200.00 with a discount of
// 20.00 gives 9.00.
void TDMCompras::PercentualTotalLiquidoItem(const std::string& Campo, double Percentual) {
    db::TField* f = TabelaDetalhe.FindField(Campo);
    if (!f) throw rtl::Exception(rtl::Format("FieldName %s não encontrado", {Campo}));
    if (TabelaDetalhe.State() == TDataSetState::dsBrowse) TabelaDetalhe.Edit();
    f->SetAsCurrency(rtl::RoundCurrHalfUp(
        (moeda(TabelaDetalhe, "VALORTOTAL") - moeda(TabelaDetalhe, "VDESCONTO")) * (Percentual / 100.0), 2));
}

// Runs when the product or the CST changes, and replaces a CFOP typed before. Without both of them
// there is nothing to suggest from.
void TDMCompras::AtualizarCFOPItem() {
    db::TDataSet& d = TabelaDetalhe;
    if (aparar(d.FieldByName("PRODUTO")->AsString()).empty() || aparar(d.FieldByName("CST_ICMS")->AsString()).empty())
        return;
    const int cfop = SugerirCFOP();
    // Writing an equal CFOP would run its change handler and the fiscal update for nothing. Null
    // is tested apart because it reads as 0.
    if (d.FieldByName("CFOP")->IsNull() || cfop != d.FieldByName("CFOP")->AsInteger())
        d.FieldByName("CFOP")->SetAsInteger(cfop);
}

// Gathers the facts the choice depends on (states, substitution, line of business, kind of entry,
// model, kind of product) and leaves the choice itself to SugerirCFOPEntrada. It reads the product
// and the CST from the current item, so both must be set before the call.
int TDMCompras::SugerirCFOP() {
    TSituacaoCFOPEntrada s;
    std::string ufRemetente;
    ConsultarLinhas(
        "select CI.UF from PESSOAS PE inner join ENDERECOS EN on (EN.ID = PE.ENDERECO) "
        "inner join CIDADES CI on (CI.CODIGO = EN.CIDADE) where PE.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("FORNECEDOR")->AsInteger()); },
        [&](db::TIBSQL& q) { ufRemetente = q.Fields(0)->AsString(); }, FBancoDados);
    // A supplier registered without its state: the state its note was
    // issued in, which the access key opens with.
    if (aparar(ufRemetente).empty()) {
        const std::string chave = aparar(TabelaPrincipal.FieldByName("CHAVE_DFE")->AsString());
        // The key must be 44 digits before its start is converted, as std::stoi throws on text
        // that is not a number. A key beginning with 35 gives SP.
        if (chave.size() == 44 && std::all_of(chave.begin(), chave.end(), [](char c) { return c >= '0' && c <= '9'; }))
            ufRemetente = CodigoUFParaUF(std::stoi(chave.substr(0, 2)));
    }
    // A sender whose state remains unknown does not match the company's and so counts as from
    // another state.
    s.Interestadual = !iguaisSemCaixa(ufRemetente, FParametros->GetUF());
    s.SubstituicaoTributaria = CSTSubstituicao(TabelaDetalhe.FieldByName("CST_ICMS")->AsString());
    s.RamoAtividade = RamoAtividadeCFOP(FParametros->GetParametro("RAMOCOML"));
    s.TipoEntrada = static_cast<int>(GetTipoEntrada());
    s.Modelo = aparar(TabelaPrincipal.FieldByName("MODELO")->AsString());
    std::string motivo;
    // The left joins keep a row for a product without tax rules or a sender that is not a
    // customer. The exemption reason of the sender's customer rule comes before the one of the
    // product's entry rule.
    ConsultarLinhas(
        "select first 1 coalesce(P.TIPO, 0), iif(exists(select PC.CODIGO from PRODUTO_COMBUSTIVEL PC "
        "where PC.CODIGO = P.CODIGO), 1, 0), coalesce(T2.MOTIVO_DESON_ICMS, T1.MOTIVO_DESON_ICMS) "
        "from PRODUTOS P left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = P.CODIGO) "
        "left join TRIBUTACOES T1 on (T1.CODIGO = PT.TRIB_ENTRADA) "
        "left join CLIENTES C on (C.CODIGO = :REMETENTE) left join TRIBUTACOES T2 on (T2.CODIGO = C.PADTRIBUTACAO) "
        "where P.CODIGO = :PRODUTO",
        [&](db::TIBSQL& q) {
            q.ParamByName("REMETENTE")->SetAsInteger(TabelaPrincipal.FieldByName("FORNECEDOR")->AsInteger());
            q.ParamByName("PRODUTO")->SetAsString(TabelaDetalhe.FieldByName("PRODUTO")->AsString());
        },
        [&](db::TIBSQL& q) {
            s.TipoProduto = q.Fields(0)->AsInteger();
            s.Combustivel = q.Fields(1)->AsInteger() == 1;
            motivo = q.Fields(2)->AsString();
        },
        FBancoDados);
    s.DevolucaoSuframa = aparar(motivo) == "7";
    return SugerirCFOPEntrada(s);
}

// ---- Supplier item codes and units ----

void TDMCompras::GravarVinculoFornecedor() {
    if (!TabelaDetalhe.Active() || (TabelaDetalhe.IsEmpty() && TabelaDetalhe.State() != TDataSetState::dsInsert)) return;
    if (!dstProdutosFornec.Active()) return;
    const int fornecedor = TabelaPrincipal.FieldByName("FORNECEDOR")->AsInteger();
    const std::string codigo = aparar(TabelaDetalhe.FieldByName("COD_ITEM")->AsString());
    if (fornecedor <= 0 || codigo.empty() || !EhFornecedor(fornecedor)) return;
    // A code whose item has no product links nothing (yet).
    if (rtl::Trim(TabelaDetalhe.FieldByName("PRODUTO")->AsString()).empty()) return;
    // Code and supplier together identify a link: when the pair exists its product, unit and
    // factor are overwritten, so choosing another product for the item moves the code to that
    // product.
    if (dstProdutosFornec.Locate("CODIGO;FORNECEDOR", {rtl::Variant(codigo), rtl::Variant(fornecedor)})) {
        dstProdutosFornec.Edit();
    } else {
        dstProdutosFornec.Append();
        dstProdutosFornec.FieldByName("CODIGO")->SetAsString(codigo);
        dstProdutosFornec.FieldByName("FORNECEDOR")->SetAsInteger(fornecedor);
    }
    // Copied as variants so that a null in the item stays null in the link.
    dstProdutosFornec.FieldByName("PRODUTO")->SetAsVariant(TabelaDetalhe.FieldByName("PRODUTO")->AsVariant());
    dstProdutosFornec.FieldByName("UNIDADE")->SetAsVariant(TabelaDetalhe.FieldByName("UNIDADE")->AsVariant());
    dstProdutosFornec.FieldByName("FATOR_UNIDADE")->SetAsFloat(TabelaDetalhe.FieldByName("FATOR_UNIDADE")->AsFloat());
    dstProdutosFornec.Post();
}

// Goes through the items one after another, because GravarVinculoFornecedor works on the current
// row. The controls are enabled again on both ways out, and the row that was current is made
// current again at the end.
void TDMCompras::GravarVinculosFornecedor() {
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    const db::TBookmark b = TabelaDetalhe.GetBookmark();
    TabelaDetalhe.DisableControls();
    try {
        for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) GravarVinculoFornecedor();
        TabelaDetalhe.GotoBookmark(b);
    } catch (...) {
        TabelaDetalhe.EnableControls();
        throw;
    }
    TabelaDetalhe.EnableControls();
}

void TDMCompras::RemoverVinculo() {
    if (!EmEdicao() || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    db::TDataSet& d = TabelaDetalhe;
    if (aparar(d.FieldByName("COD_ITEM")->AsString()).empty()) throw rtl::Exception("Item não vinculado");
    const int fornecedor = TabelaPrincipal.FieldByName("FORNECEDOR")->AsInteger();
    // The link is found by the item's product, so this has to be done before the product is
    // cleared below.
    if (dstProdutosFornec.Active() &&
        dstProdutosFornec.Locate("PRODUTO;FORNECEDOR",
                                 {rtl::Variant(d.FieldByName("PRODUTO")->AsString()), rtl::Variant(fornecedor)}))
        dstProdutosFornec.Delete();
    if (d.State() == TDataSetState::dsBrowse) d.Edit();
    db::TField* produto = d.FieldByName("PRODUTO");
    // With its validation active, a blank product would also reset unit, factor, price and CST
    // through validarProduto. Setting it aside lets the item lose its product and keep the rest;
    // the handler is put back after an error too.
    auto validar = produto->OnValidate;
    produto->OnValidate = nullptr;
    try {
        // Emptied before the fields, since the change handler of DESCRICAO would otherwise put the
        // old description back.
        FSnapshot->Descricao.clear();
        FSnapshot->Referencia.clear();
        FSnapshot->CodigoBarras.clear();
        produto->Clear();
        for (const char* n : {"DESCRICAO", "REFERENCIA", "CODIGO_BARRAS"}) AtribuirCalculado(*d.FieldByName(n), rtl::Variant());
    } catch (...) {
        produto->OnValidate = validar;
        throw;
    }
    produto->OnValidate = validar;
}

// Unit and factor must agree: the same unit with the same factor, or another unit with another
// factor. Against a product in UN of factor 1, an item in CX of factor 12 is consistent, while CX
// of factor 1 and UN of factor 12 are divergent. A factor of 0 is divergent whatever the unit.
bool TDMCompras::UnidadeDivergente() {
    if (!EmEdicao() || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return false;
    db::TDataSet& d = TabelaDetalhe;
    const double fator = d.FieldByName("FATOR_UNIDADE")->AsFloat();
    if (fator == 0) return true;
    const bool mesmaUnidade = iguaisSemCaixa(d.FieldByName("UNIDADE")->AsString(), d.FieldByName("UNIDADE_PRODUTO")->AsString());
    const bool mesmoFator = d.FieldByName("FATOR_UNIDADE_PRODUTO")->AsFloat() == fator;
    return mesmaUnidade != mesmoFator;
}

void TDMCompras::ConverterUnidadeItem() {
    if (!EmEdicao() || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    db::TDataSet& d = TabelaDetalhe;
    if (d.State() == TDataSetState::dsBrowse) d.Edit();
    bool achou = false;
    std::string unidade;
    double fatorProduto = 0;
    ConsultarLinhas(
        "select UNIDADE, FATOR_UNIDADE from PRODUTOS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(d.FieldByName("PRODUTO")->AsString()); },
        [&](db::TIBSQL& q) {
            achou = true;
            unidade = aparar(q.Fields(0)->AsString());
            fatorProduto = q.Fields(1)->AsFloat();
        },
        FBancoDados);
    // The product's unit may have changed in the register since the item was read. The conversion
    // is then worked out again from the item's own factor, before the dialog shows it.
    if (achou && unidade != aparar(d.FieldByName("UNIDADE_PRODUTO")->AsString())) {
        AtribuirCalculado(*d.FieldByName("UNIDADE_PRODUTO"), unidade);
        AtribuirCalculado(*d.FieldByName("FATOR_UNIDADE_PRODUTO"), fatorProduto);
        const double fp = d.FieldByName("FATOR_UNIDADE_PRODUTO")->AsFloat();
        d.FieldByName("FATOR_CONVERSAO")->SetAsFloat(fp != 0 ? d.FieldByName("FATOR_UNIDADE")->AsFloat() / fp : 0);
    }

    auto* dlg = ui::New<TdlgConversaoUnidade>(nullptr, FBancoDados);
    struct Liberar {
        TdlgConversaoUnidade* d;
        // Frees the dialog on the return after a cancel and on an exception as well.
        ~Liberar() { ui::Free(d); }
    } liberar{dlg};
    dlg->SetUnidadeEntrada(d.FieldByName("UNIDADE")->AsString());
    dlg->SetQuantidade(d.FieldByName("QUANT")->AsFloat());
    dlg->SetValorUnitario(d.FieldByName("VALORUNIT")->AsFloat());
    dlg->SetTotal(d.FieldByName("VALORTOTAL")->AsCurrency());
    dlg->SetUnidadeEstoque(d.FieldByName("UNIDADE_PRODUTO")->AsString());
    const double conversao = d.FieldByName("FATOR_CONVERSAO")->AsFloat();
    // A conversion below 1 is shown as a division by its inverse: 0.25 appears as dividing by 4.
    if (conversao > 0 && conversao < 1) {
        dlg->SetTipoConversao(TTipoConversao::Dividir);
        dlg->SetFator(1 / conversao);
    } else {
        dlg->SetTipoConversao(TTipoConversao::Multiplicar);
        dlg->SetFator(conversao);
    }
    if (dlg->ShowModal() != ui::mrOk) return;

    // A factor of 0 or less converts nothing (and dividing by it would put
    // an infinite factor on the item): refused with or without the unit change.
    const double quantEstoque = dlg->GetQuantidadeEstoque();
    const double fator = dlg->GetFator();
    const bool dividir = dlg->GetTipoConversao() == TTipoConversao::Dividir;
    if (dlg->GetAlterarUnidade()) {
        // Taken before FATOR_CONVERSAO is assigned below, because that assignment rewrites
        // FATOR_UNIDADE.
        const double fatorUnidade = d.FieldByName("FATOR_UNIDADE")->AsFloat();
        d.FieldByName("UNIDADE")->SetAsString(dlg->GetUnidadeEstoque());
        const double fp = d.FieldByName("FATOR_UNIDADE_PRODUTO")->AsFloat();
        double novo = 1;
        // In the product's own unit the factor is 1. In another unit the item's factor is undone
        // by the conversion: 24 with a multiplication by 6, on a product of factor 2, gives 24 / 6
        // / 2 = 2.
        if (!iguaisSemCaixa(d.FieldByName("UNIDADE")->AsString(), d.FieldByName("UNIDADE_PRODUTO")->AsString()))
            novo = fp != 0 ? (dividir ? fatorUnidade * fator / fp : fatorUnidade / fator / fp) : 0;
        d.FieldByName("FATOR_CONVERSAO")->SetAsFloat(novo);
        // The quantity goes before the total. For 2 boxes at 60.00 turned into 24 units, writing
        // 24 first makes the total 1440.00 at the old price; the dialog's total of 120.00 then
        // replaces it and brings the unit price to 5.0000. In the opposite order the total would
        // stay wrong. The flag lets this total pass on an item with imported ICMS.
        d.FieldByName("QUANT")->SetAsFloat(quantEstoque);
        rtl::TFlagGuard g(FCalculandoTotalItem);
        d.FieldByName("VALORTOTAL")->SetAsCurrency(dlg->GetTotal());
    } else {
        // Item unit and quantity stay, and the conversion alone changes. A division by 4 is stored
        // as 0.25, the form in which the dialog's opening values are read above.
        d.FieldByName("FATOR_CONVERSAO")->SetAsFloat(dividir ? 1 / fator : fator);
    }
}

// ---- The product register from an item -----------------------------------------

namespace {
// A product module of the entry's, freed on every way out.
struct TProdutosItem {
    TDMProdutos* dm;
    TProdutosItem(ui::TComponent* dono, db::TIBDatabase* bd, bool interno) {
        dm = ui::New<TDMProdutos>(dono, bd, interno, interno);
    }
    ~TProdutosItem() { ui::Free(dm); }
    // A copy would free the same module twice.
    TProdutosItem(const TProdutosItem&) = delete;
    TProdutosItem& operator=(const TProdutosItem&) = delete;
};
}  // namespace

// Finds the product whose code, reference or bar code equals the typed value and returns its code.
// A value that does not exist can be registered on the spot, and an inactive product can be
// reactivated; when the user declines, an exception refuses the typed value.
std::string TDMCompras::localizarOuCadastrarProduto(const db::TField& Campo, TChaveProduto Chave) {
    const std::string valor = aparar(Campo.AsString());
    const char* sql = Chave == TChaveProduto::Codigo
                          ? "select P.CODIGO, coalesce(P.SITUACAO, 'A'), P.DESCRICAO from PRODUTOS P where P.CODIGO = :V"
                      : Chave == TChaveProduto::Referencia
                          ? "select first 1 P.CODIGO, coalesce(P.SITUACAO, 'A'), P.DESCRICAO from REFERENCIAS R "
                            "join PRODUTOS P on P.CODIGO = R.PRODUTO where R.REFERENCIA = :V"
                          : "select first 1 P.CODIGO, coalesce(P.SITUACAO, 'A'), P.DESCRICAO from PRODUTOS P "
                            "where P.CODIGO_BARRAS = :V";
    std::string codigo, situacao, descricao;
    // The search repeats after the products window closes. If the product was not saved, or was
    // saved with another value in the searched field, the question is asked again, and answering
    // no is the way out.
    for (;;) {
        ConsultarLinhas(
            sql, [&](db::TIBSQL& q) { q.ParamByName("V")->SetAsString(valor); },
            [&](db::TIBSQL& q) {
                codigo = q.Fields(0)->AsString();
                situacao = q.Fields(1)->AsString();
                descricao = q.Fields(2)->AsString();
            },
            FBancoDados);
        if (!codigo.empty()) break;
        if (ui::MessageDlg(rtl::Format("%s '%s' não cadastrada", {Campo.DisplayLabel(), valor}) + ". Cadastrar agora?",
                           ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
            throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {Campo.DisplayLabel(), valor}));
        // A new product carrying the typed value, saved in the products
        // window; then the search runs again.
        ExigirTelaDoMenu("ProdutosServios1");
        TProdutosItem produtos(this, FBancoDados, false);
        produtos.dm->Novo();
        // A reference lives in a table of its own, so it is added there as a row; the code and the
        // bar code are fields of the product itself.
        if (Chave == TChaveProduto::Referencia) {
            db::TDataSet& r = produtos.dm->TBReferencias;
            r.Append();
            r.FieldByName("REFERENCIA")->SetAsString(valor);
            r.Post();
        } else {
            produtos.dm->TabelaPrincipal.FieldByName(Chave == TChaveProduto::Codigo ? "CODIGO" : "CODIGO_BARRAS")
                ->SetAsString(valor);
        }
        AbrirFormCadastro<TFormProdutos>(produtos.dm, true, true, true);
        // A window closed with the product still in edition leaves it unsaved, and the changes are
        // dropped before the module is freed.
        if (produtos.dm->EmEdicao()) produtos.dm->Desistir();
    }
    if (situacao == "I") {
        const std::string texto =
            rtl::Format("Operação não permitida. Produto inativo.\r\rCódigo: %s\rDescrição: %s", {codigo, descricao});
        // Reactivation is offered to a user who has the products menu. Others get the refusal
        // without the question.
        if (!ClasseFormDoMenu("ProdutosServios1") ||
            ui::MessageDlg(texto + "\r\n\r\nReativar produto?", ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
            throw rtl::Exception(texto);
        ReativarProduto(codigo, FBancoDados);
    }
    return codigo;
}

// A bar code may belong to a product or to one of its other units, and the one found decides the
// unit and factor of the item. The candidates go to a dataset in memory so that the user can
// choose when there are several.
void TDMCompras::localizarProdutoPorCodigoBarras(const db::TField& Campo) {
    db::TClientDataSet opcoes;
    opcoes.AddField("PRODUTO", TFieldType::ftString, 16)->SetDisplayLabel("Produto");
    opcoes.AddField("DESCRICAO", TFieldType::ftString, 60)->SetDisplayLabel("Descrição");
    opcoes.AddField("UNIDADE", TFieldType::ftString, 6)->SetDisplayLabel("Unidade");
    opcoes.AddField("FATOR_UNIDADE", TFieldType::ftFloat)->SetDisplayLabel("Fator");
    opcoes.CreateDataSet();
    ConsultarLinhas(
        "select P.CODIGO, P.DESCRICAO, P.UNIDADE, P.FATOR_UNIDADE from PRODUTOS P where P.CODIGO_BARRAS = :B "
        "and coalesce(P.SITUACAO, 'A') <> 'I' union all "
        "select U.PRODUTO, P.DESCRICAO, U.UNIDADE, U.FATOR_UNIDADE from PRODUTOS_UNIDADES U "
        "join PRODUTOS P on P.CODIGO = U.PRODUTO where U.CODIGO_BARRAS = :B and coalesce(P.SITUACAO, 'A') <> 'I'",
        [&](db::TIBSQL& q) { q.ParamByName("B")->SetAsString(aparar(Campo.AsString())); },
        [&](db::TIBSQL& q) {
            opcoes.Append();
            // Copies by position, so the fields added above must stay in the order of the select's
            // columns.
            for (int i = 0; i < 4; ++i) opcoes.Fields()[i]->SetAsVariant(q.Fields(i)->AsVariant());
            opcoes.Post();
        },
        FBancoDados);
    db::TDataSet& d = TabelaDetalhe;
    if (opcoes.IsEmpty()) {
        // The select above leaves out inactive products. This call looks for them too, and so can
        // offer to reactivate the product before offering to register a new one.
        d.FieldByName("PRODUTO")->SetAsString(localizarOuCadastrarProduto(Campo, TChaveProduto::CodigoBarras));
        return;
    }
    opcoes.First();
    if (opcoes.RecordCount() > 1) {
        auto* dlg = ui::New<TdlgSelecaoGrid>(nullptr);
        struct Liberar {
            TdlgSelecaoGrid* d;
            ~Liberar() { ui::Free(d); }
        } liberar{dlg};
        dlg->SetDataSet(&opcoes);
        // The exception refuses the typed bar code, so cancelling does not leave it on the item
        // without a product.
        if (dlg->ShowModal() != ui::mrOk) throw rtl::Exception("Operação cancelada pelo usuário");
    }
    const std::string produto = opcoes.FieldByName("PRODUTO")->AsString();
    const std::string unidade = opcoes.FieldByName("UNIDADE")->AsString();
    const double fator = opcoes.FieldByName("FATOR_UNIDADE")->AsFloat();
    // Assigning the product fills the item with the product's own unit and factor, so those of the
    // bar code are written after it. A box of factor 12 on a product of factor 2 gives a
    // conversion of 6.
    d.FieldByName("PRODUTO")->SetAsString(produto);
    d.FieldByName("UNIDADE")->SetAsString(unidade);
    const double fp = d.FieldByName("FATOR_UNIDADE_PRODUTO")->AsFloat();
    d.FieldByName("FATOR_CONVERSAO")->SetAsFloat(fp != 0 ? fator / fp : 0);
}

// Finds active products whose description contains the typed text. Two rows are enough to tell a
// single match, taken at once, from several, which open the products search.
void TDMCompras::localizarProdutoPorDescricao(const db::TField& Campo) {
    const std::string valor = aparar(Campo.AsString());
    std::vector<std::string> achados;
    ConsultarLinhas(
        "select first 2 P.CODIGO from PRODUTOS P where upper(P.DESCRICAO) containing upper(:D) "
        "and coalesce(P.SITUACAO, 'A') <> 'I'",
        [&](db::TIBSQL& q) { q.ParamByName("D")->SetAsString(valor); },
        [&](db::TIBSQL& q) { achados.push_back(q.Fields(0)->AsString()); }, FBancoDados);
    if (achados.empty()) throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {Campo.DisplayLabel(), valor}));
    std::string codigo = achados[0];
    if (achados.size() > 1) {
        // Several: the products search, started on the typed text.
        TProdutosItem produtos(this, FBancoDados, true);
        produtos.dm->SetMostrarInativos(false);
        // Leaving the search without a product refuses the typed text instead of taking the first
        // match.
        if (!produtos.dm->Localizar("DESCRICAO", valor, 0, true) || !ModuloTemRegistro(produtos.dm))
            throw rtl::Exception("Operação cancelada pelo usuário");
        codigo = produtos.dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    }
    TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(codigo);
}

// Puts a chosen product on the current item, opening it for edition or starting the first item of
// an empty entry. The assignment goes through validarProduto, so the item is filled as if the code
// had been typed, and a refused product raises its exception to the caller.
void TDMCompras::atribuirProdutoItem(const std::string& Codigo) {
    db::TDataSet& d = TabelaDetalhe;
    if (!EmEdicao() || !d.Active()) return;
    if (!db::InEditModes(d.State())) {
        if (d.IsEmpty())
            d.Append();
        else
            d.Edit();
    }
    // The column the company identifies items by may be another; the code
    // chosen is written all the same.
    db::TField* produto = d.FieldByName("PRODUTO");
    // The earlier setting is restored after an error as well, so the column does not stay open to
    // typing.
    const bool somenteLeitura = produto->ReadOnly;
    produto->ReadOnly = false;
    try {
        produto->SetAsString(Codigo);
    } catch (...) {
        produto->ReadOnly = somenteLeitura;
        throw;
    }
    produto->ReadOnly = somenteLeitura;
}

void TDMCompras::PesquisarProduto() {
    TProdutosItem produtos(this, FBancoDados, true);
    produtos.dm->SetMostrarInativos(false);
    // Leaving the search without a product changes nothing on the item.
    if (!produtos.dm->Pesquisar(false) || !ModuloTemRegistro(produtos.dm)) return;
    atribuirProdutoItem(produtos.dm->TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

// Opens the item's product, or a new one, in the products window with the data of the note's item
// offered to it, and puts the product saved there on the item if it is another one.
void TDMCompras::CadastrarProdutoItem() {
    db::TDataSet& d = TabelaDetalhe;
    const bool comItem = d.Active() && !d.IsEmpty();
    const std::string atual = comItem ? aparar(d.FieldByName("PRODUTO")->AsString()) : std::string();
    // The product saved from here may take the item's unit, which an
    // imported note brought: the register has it from now on.
    if (comItem && unidadeNova(d.FieldByName("UNIDADE")->AsString())) {
        const std::string unidade = d.FieldByName("UNIDADE")->AsString();
        // Written in a transaction of its own, so the unit remains registered even if the entry is
        // abandoned. It then leaves the list of new units, since the validation of UNIDADE finds
        // it in the register.
        NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) { registrarUnidade(q, unidade); });
        FUnidadesNovas.erase(std::find(FUnidadesNovas.begin(), FUnidadesNovas.end(), unidade));
    }
    TProdutosItem produtos(this, FBancoDados, false);
    if (!atual.empty() && produtos.dm->Localizar("CODIGO", atual))
        produtos.dm->Alterar();
    else
        produtos.dm->Novo();
    // The NF-e's item of this entry item (by its number and the supplier's
    // code) offers its data to the product.
    if (comItem && FNFe && NFE().NotasFiscais().Count() > 0) {
        TNFe& nfe = NFE().NotasFiscais().Items(0).NFe();
        const int item = d.FieldByName("ITEM")->AsInteger();
        const std::string codigo = d.FieldByName("COD_ITEM")->AsString();
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            const TDetCollectionItem& det = nfe.Det[i];
            // An item of the note without a number counts by its position: the third one, at index
            // 2, is taken as item 3. The supplier's code must match as well.
            if ((det.Prod.nItem > 0 ? det.Prod.nItem : i + 1) != item || !iguaisSemCaixa(det.Prod.cProd, codigo))
                continue;
            auto* dlg = ui::New<TdlgAtualizarCadastroProdutoNF>(nullptr);
            struct Liberar {
                TdlgAtualizarCadastroProdutoNF* d;
                ~Liberar() { ui::Free(d); }
            } liberar{dlg};
            dlg->SetItemNFe(det);
            dlg->SetDMProdutos(*produtos.dm);
            dlg->SetDMCompras(*this);
            dlg->Executar();
        }
    }
    // Without the products menu nothing of it is kept.
    if (!ClasseFormDoMenu("ProdutosServios1")) {
        // The module was put in edition to receive the note's data, and that edition is discarded
        // here.
        if (produtos.dm->EmEdicao()) produtos.dm->Desistir();
        return;
    }
    AbrirFormCadastro<TFormProdutos>(produtos.dm, true, true, true);
    db::TDataSet& p = produtos.dm->TabelaPrincipal;
    // The code is taken when the window ended on a saved record. A module still inserting or
    // editing gives an empty code, and the item keeps its product.
    const std::string codigo = p.Active() && !p.IsEmpty() && p.State() == db::TDataSetState::dsBrowse
                                   ? p.FieldByName("CODIGO")->AsString()
                                   : std::string();
    // When the product is the one the item already had, it is not assigned again, and the unit,
    // price and fiscal codes of the item stay as they were.
    if (!codigo.empty() && codigo != atual) atribuirProdutoItem(codigo);
}

}  // namespace quarv
