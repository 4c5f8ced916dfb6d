// The tax worksheets of an entry item: the DIFAL of an interstate purchase
// and the ICMS of tax substitution, with the item's stored ICMS ST row.
#include "business/purchases/ComprasInterno.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/ICMSDIFALEntradaDialog.h"
#include "business/purchases/ICMSSTEntradaDialog.h"
#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace quarv {

using namespace compras;
using db::TDataSetState;
using rtl::Currency;

// Prepares the ICMS ST dataset. The column list returned by AdicionarCamposLista feeds both the
// select and the update statements, so a new column is added in one place; NUMERO and ITEM are the
// key. Updates are cached: a Post here does not by itself reach the database.
void TDMCompras::definirICMSST() {
    db::TIBDataSet& s = dstICMSST;
    s.Name = "dstICMSST";
    s.SetCachedUpdates(true);
    const std::vector<std::string> escritas = AdicionarCamposLista(
        s,
        "NUMERO:i ITEM:i VALOR_CONTABIL:n4 TIPO_FRETE:i VALOR_FRETE:n4 VALOR_TOTAL:n4 MARGEM_ICMS_ST:f "
        "VALOR_MARGEM_ICMS_ST:n4 BASECALC_ICMS_ST:n4 ALIQ_ICMS_ST:n4 VALOR_ICMS_ST:n4 CREDITO_ICMS:n4 "
        "VALOR_ICMS_RECOLHER:n4");
    s.FieldByName("VALOR_CONTABIL")->SetDisplayLabel("Valor do item R$");
    s.FieldByName("TIPO_FRETE")->SetDisplayLabel("Tipo do frete");
    s.FieldByName("ALIQ_ICMS_ST")->SetDisplayLabel("Alíquota do ICMS-ST");
    s.SelectSQL().SetText("select " + JuntarColunas(escritas) + " from ITCOMPRA_ICMS_ST where NUMERO = :NUMERO");
    DefinirSQLAtualizacao(s, "ITCOMPRA_ICMS_ST", escritas, {"NUMERO", "ITEM"});
    // A deleted item's worksheet goes with it (a later item of the same
    // number starts without one).
    auto antes = TabelaDetalhe.BeforeDelete;
    // The earlier handler is captured by value and runs first, so this one adds to it.
    // BeforeDelete is the right moment because the item is still the current record and its ITEM
    // can be used to find the worksheet.
    TabelaDetalhe.BeforeDelete = [this, antes](db::TDataSet& ds) {
        if (antes) antes(ds);
        if (dstICMSST.Active() && dstICMSST.Tag == numeroEntrada() && localizarICMSSTItem()) dstICMSST.Delete();
    };
}

// Tag remembers which entry the open rows belong to. Returning early for the same entry saves a
// query and also keeps rows posted to the cache, which closing the dataset would discard.
void TDMCompras::AbrirICMSST() {
    const int n = numeroEntrada();
    if (dstICMSST.Active() && dstICMSST.Tag == n) return;
    dstICMSST.Close();
    dstICMSST.ParamByName("NUMERO")->SetAsInteger(n);
    dstICMSST.Open();
    dstICMSST.Tag = n;
}

// Besides answering, this leaves dstICMSST positioned on the current item's row; callers read or
// edit that row straight after a true result.
bool TDMCompras::localizarICMSSTItem() {
    AbrirICMSST();
    return dstICMSST.Locate("NUMERO;ITEM", {rtl::Variant(numeroEntrada()),
                                            rtl::Variant(TabelaDetalhe.FieldByName("ITEM")->AsInteger())});
}

// Takes the rate from the product's exit taxation in the state of company 1's city. It returns 0
// when no row matches or when INCIDENCIA is not '1'; in the DIFAL dialog a 0 makes the debit, and
// so the DIFAL, 0 until a rate is typed.
double TDMCompras::AliquotaInternaProduto(const std::string& Produto) {
    double aliquota = 0;
    ConsultarLinhas(
        "select case when T.INCIDENCIA = '1' then T.ALIQUOTA else 0 end\n"
        "from PRODUTOS_TRIBUTACOES PT\n"
        "inner join TRIBUTACOES T on (T.CODIGO = PT.TRIB_SAIDA)\n"
        "inner join PARAMETROS PA on (PA.EMPRESA = 1)\n"
        "inner join ENDERECOS EN on (EN.ID = PA.ENDERECO)\n"
        "inner join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
        "where PT.PRODUTO = :PRODUTO and PT.UF = CI.UF",
        [&](db::TIBSQL& q) { q.ParamByName("PRODUTO")->SetAsString(Produto); },
        [&](db::TIBSQL& q) { aliquota = q.Fields(0)->AsFloat(); }, FBancoDados);
    return aliquota;
}

void TDMCompras::EditarDIFALItem() {
    db::TIBDataSet& it = TabelaDetalhe;
    if (!it.Active() || it.IsEmpty() || PreenchimentoAutomatico || FPreenchendoVenda) return;
    // The item enters edit mode only if the entry itself is being edited. Otherwise the dialog
    // still opens for consultation, and the state test after ShowModal keeps its result from being
    // written.
    if (EmEdicao() && it.State() == TDataSetState::dsBrowse) it.Edit();
    const bool frete = flagS(TabelaPrincipal, "AD_FRT_TNOTA");
    const Currency valorFrete = moeda(it, "VALOR_FRETE");
    Currency valor = ValorItemNaNota();
    // The dialog wants the value without freight and adds the freight itself. An item of 1100 that
    // includes 100 of freight is passed as 1000 and 100; without the subtraction the total would
    // be 1200.
    if (frete) valor -= valorFrete;
    // Created without an owner, so it has to be freed here on both the normal and the exception
    // path.
    auto* dlg = ui::New<TdlgICMSDIFALEntrada>(nullptr);
    try {
        dlg->SetValor(valor);
        dlg->SetValorFrete(valorFrete);
        dlg->SetAliqICMSItem(it.FieldByName("ALIQ_ICMS")->AsFloat());
        // The freight takes the item's interstate rate only when it is part of the note's total;
        // otherwise its rate is left as the dialog starts, for the user to fill in.
        if (frete) dlg->SetAliqICMSFrete(it.FieldByName("ALIQ_ICMS")->AsFloat());
        dlg->SetAliqICMSInterno(AliquotaInternaProduto(aparar(it.FieldByName("PRODUTO")->AsString())));
        if (dlg->ShowModal() == ui::mrOk && db::InEditModes(it.State()))
            it.FieldByName("VALOR_ICMS_DIFAL")->SetAsCurrency(dlg->GetValorICMSDIFAL());
    } catch (...) {
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
}

void TDMCompras::EditarICMSSTItem() {
    db::TIBDataSet& it = TabelaDetalhe;
    if (!it.Active() || it.IsEmpty() || PreenchimentoAutomatico || FPreenchendoVenda) return;
    if (EmEdicao() && it.State() == TDataSetState::dsBrowse) it.Edit();
    const Currency contabil = ValorItemNaNota();
    auto* dlg = ui::New<TdlgICMSSTEntrada>(nullptr);
    try {
        const bool guardado = localizarICMSSTItem();
        if (guardado) {
            db::TDataSet& s = dstICMSST;
            // Each setter recalculates what comes after it, and the next ones overwrite that with
            // the stored figures. Calling SetValorFrete after SetValorTotal, for example, would
            // replace the stored total with a computed one.
            dlg->SetValor(moeda(s, "VALOR_CONTABIL"));
            dlg->SetTipoFrete(s.FieldByName("TIPO_FRETE")->AsInteger());
            dlg->SetValorFrete(moeda(s, "VALOR_FRETE"));
            dlg->SetValorTotal(moeda(s, "VALOR_TOTAL"));
            dlg->SetMargemICMSST(s.FieldByName("MARGEM_ICMS_ST")->AsFloat());
            dlg->SetValorMargemICMSST(moeda(s, "VALOR_MARGEM_ICMS_ST"));
            dlg->SetBaseCalcICMSST(moeda(s, "BASECALC_ICMS_ST"));
            dlg->SetAliqICMSST(s.FieldByName("ALIQ_ICMS_ST")->AsFloat());
            dlg->SetValorICMSST(moeda(s, "VALOR_ICMS_ST"));
            dlg->SetCreditoICMS(moeda(s, "CREDITO_ICMS"));
            dlg->SetValorICMSRecolher(moeda(s, "VALOR_ICMS_RECOLHER"));
        }
        const Currency frete = moeda(it, "VALOR_FRETE");
        // The expected credit is the item's value at its ICMS rate: 1000 at 12 gives 120.
        const Currency credito = round2(contabil * (it.FieldByName("ICMS")->AsFloat() / 100.0));
        // Compares the dialog with the item as it is now. Without a stored row, a difference fills
        // the dialog unasked; with one, the user chooses, and declining keeps the stored figures.
        const bool iguais = dlg->GetValor() == contabil && dlg->GetValorFrete() == frete && dlg->GetCreditoICMS() == credito;
        if (!iguais && (!guardado || ui::MessageDlg("Dados alterados desde o último cálculo. Recarregar valores?",
                                                    ui::mtConfirmation, ui::mbYesNo) == ui::mrYes)) {
            dlg->SetValor(contabil);
            // Freight already inside the item's value is entered as CIF so that the dialog does
            // not add it a second time; otherwise it is FOB and is added to the total.
            dlg->SetTipoFrete(flagS(TabelaPrincipal, "AD_FRT_TNOTA") ? tfCIF : tfFOB);
            dlg->SetValorFrete(frete);
            // Both stay 0 when the product has no row in PRODUTO_ICMS_ST, which gives an ICMS-ST
            // of 0.
            double margem = 0, aliquota = 0;
            ConsultarLinhas(
                "select MARGEM_ICMS_ST\n, ALIQ_ICMS_ST\nfrom PRODUTO_ICMS_ST\nwhere EMPRESA_ID = :EMPRESA_ID\n"
                "and PRODUTO = :PRODUTO",
                [&](db::TIBSQL& q) {
                    q.ParamByName("EMPRESA_ID")->SetAsInteger(1);
                    q.ParamByName("PRODUTO")->SetAsString(aparar(it.FieldByName("PRODUTO")->AsString()));
                },
                [&](db::TIBSQL& q) {
                    margem = q.Fields(0)->AsFloat();
                    aliquota = q.Fields(1)->AsFloat();
                },
                FBancoDados);
            dlg->SetMargemICMSST(margem);
            dlg->SetAliqICMSST(aliquota);
            dlg->SetCreditoICMS(credito);
        }
        if (dlg->ShowModal() == ui::mrOk && db::InEditModes(it.State())) {
            db::TDataSet& s = dstICMSST;
            // Looked up again so that the cursor is on this item's row, and so that an existing
            // worksheet is edited, not duplicated under the same NUMERO and ITEM.
            if (localizarICMSSTItem()) s.Edit();
            else s.Append();
            s.FieldByName("NUMERO")->SetAsInteger(numeroEntrada());
            s.FieldByName("ITEM")->SetAsInteger(it.FieldByName("ITEM")->AsInteger());
            s.FieldByName("VALOR_CONTABIL")->SetAsCurrency(dlg->GetValor());
            s.FieldByName("TIPO_FRETE")->SetAsInteger(dlg->GetTipoFrete());
            s.FieldByName("VALOR_FRETE")->SetAsCurrency(dlg->GetValorFrete());
            s.FieldByName("VALOR_TOTAL")->SetAsCurrency(dlg->GetValorTotal());
            s.FieldByName("MARGEM_ICMS_ST")->SetAsFloat(dlg->GetMargemICMSST());
            s.FieldByName("VALOR_MARGEM_ICMS_ST")->SetAsCurrency(dlg->GetValorMargemICMSST());
            s.FieldByName("BASECALC_ICMS_ST")->SetAsCurrency(dlg->GetBaseCalcICMSST());
            s.FieldByName("ALIQ_ICMS_ST")->SetAsFloat(dlg->GetAliqICMSST());
            s.FieldByName("VALOR_ICMS_ST")->SetAsCurrency(dlg->GetValorICMSST());
            s.FieldByName("CREDITO_ICMS")->SetAsCurrency(dlg->GetCreditoICMS());
            s.FieldByName("VALOR_ICMS_RECOLHER")->SetAsCurrency(dlg->GetValorICMSRecolher());
            s.Post();
            // Runs after the Post because it finds the row again and copies its figure to the
            // item.
            AplicarICMSSTItem();
        }
    } catch (...) {
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
}

// Copies one of two worksheet figures to the item's VALOR_ICMS_ST, and does nothing when
// AD_ICM_TNOTA is set or the item has no worksheet. With ST 277.20 and credit 120, an item with an
// ICMS rate above 0 takes 277.20 if the setting is on (its default); in the other cases it takes
// the 157.20 left after the credit.
void TDMCompras::AplicarICMSSTItem() {
    db::TIBDataSet& it = TabelaDetalhe;
    if (!it.Active() || it.IsEmpty() || flagS(TabelaPrincipal, "AD_ICM_TNOTA") || !localizarICMSSTItem()) return;
    const bool descontar =
        LerConfiguracaoBool("parametros.descontar_cred_impostos_custo_rep", true, true, FBancoDados);
    const Currency v = it.FieldByName("ICMS")->AsFloat() > 0 && descontar ? moeda(dstICMSST, "VALOR_ICMS_ST")
                                                                           : moeda(dstICMSST, "VALOR_ICMS_RECOLHER");
    // An item already being edited or inserted is written as it is; one in browse is put in edit
    // only within an entry being edited. The item is not posted here, so that remains with whoever
    // is editing it.
    if (it.State() == TDataSetState::dsBrowse) {
        if (!EmEdicao()) return;
        it.Edit();
    }
    it.FieldByName("VALOR_ICMS_ST")->SetAsCurrency(v);
}

}  // namespace quarv
