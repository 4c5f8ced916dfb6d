/*
 * Shows the cost and sale price history of one product, read from the datasets of a product data
 * module that the caller hands over through SetDMProdutos. The constructor only builds the
 * controls and the events; until the module is set, the grids have no data. Two radio buttons
 * choose between the cost grid and the sale grid, and with the latter a list of prices decides
 * which sale history is opened. The user's rights decide whether costs can be chosen at all.
 */
#include "business/products/HistoricoPrecosForm.h"

#include "business/products/JanelasProduto.h"
#include "business/products/ProdutosDados.h"
#include "common/Funcoes.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormHistoricoPrecos::TFormHistoricoPrecos(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormHistoricoPrecos");
    SetCaption("Histórico de Preços");
    SetBounds(0, 0, 820, 460);
    lbProduto = ui::Place<ui::TLabel>(this, this, "lbProduto", 8, 8, 600, 16);
    rbCusto = ui::Place<ui::TRadioButton>(this, this, "rbCusto", 8, 30, 80, 20, "Custo");
    rbVenda = ui::Place<ui::TRadioButton>(this, this, "rbVenda", 96, 30, 80, 20, "Venda");
    lbPrecos = ui::Place<ui::TListBox>(this, this, "lbPrecos", 8, 56, 180, 360);
    // The cost and sale grids share one place: the list of prices shows one at a time.
    for (auto* g : {&grdCusto, &grdVenda}) {
        *g = new ui::TDBGrid(this);
        (*g)->SetParent(this);
        (*g)->SetBounds(196, 56, 610, 360);
        (*g)->SetReadOnly(true);
        (*g)->SetOptions(((*g)->Options() & ~ui::dgEditing) | ui::dgRowSelect);
    }
    grdCusto->SetName("grdCusto");
    grdVenda->SetName("grdVenda");
    // The grids are tied to the form's own data sources now, and SetDMProdutos later only has to
    // point these at the datasets.
    grdCusto->SetDataSource(&dsHistoricoCusto);
    grdVenda->SetDataSource(&dsHistoricoVenda);
    ColunasGradeProduto(*grdCusto, {{"DATA_HORA", "Data/Hora", 120}, {"FORNECEDOR", "Fornecedor", 70},
                                    {"NOME_FORNECEDOR", "Nome do fornecedor", 180}, {"UNIDADE", "Unidade", 50},
                                    {"PCOMPRA", "Preço de compra R$", 100}, {"IMPOSTOS", "Impostos R$", 80},
                                    {"FRETE", "Frete R$", 80}, {"DESCONTO", "Desconto R$", 80},
                                    {"OUTROS", "Outros custos R$", 90}, {"PCUSTOR", "Custo de reposição R$", 120},
                                    {"DESP_OPERACIONAIS", "Despesas operacionais", 120},
                                    {"OUTRAS_DESPESAS", "Outras despesas", 100},
                                    {"PCUSTOG", "Custo gerencial R$", 110}, {"CUSTO_VARIAVEL", "Custo variável", 90}});
    ColunasGradeProduto(*grdVenda, {{"DATA_HORA", "Data/Hora", 120}, {"UNIDADE", "Unidade", 50},
                                    {"VALOR", "Valor R$", 90}, {"PCUSTOG", "Custo gerencial R$", 110},
                                    {"CUSTO_VARIAVEL", "Custo variável", 90}, {"MLC", "MLC", 60},
                                    {"MLV", "MLV", 60}, {"MLL", "MLL", 60}});
    BitBtn1 = ui::Place<ui::TButton>(this, this, "BitBtn1", 720, 424, 86, 25, "&Fechar");
    BitBtn1->Cancel = true;
    BitBtn1->OnClick = [this](ui::TObject* s) { BitBtn1Click(s); };
    rbCusto->OnClick = [this](ui::TObject* s) { rbCustoClick(s); };
    // Both buttons share one handler, which looks only at the state of rbCusto.
    rbVenda->OnClick = [this](ui::TObject* s) { rbCustoClick(s); };
    lbPrecos->OnClick = [this](ui::TObject* s) { lbPrecosClick(s); };
    OnCreate = [this](ui::TObject* s) { FormCreate(s); };
    OnClose = [this](ui::TObject* s, ui::TCloseAction& a) { FormClose(s, a); };
}

void TFormHistoricoPrecos::FormClose(ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); }

void TFormHistoricoPrecos::BitBtn1Click(ui::TObject*) { Close(); }

// Call it with the product's record already current, since the caption is read from it once. The
// module is kept for later clicks in the list and so has to outlive the form's use.
void TFormHistoricoPrecos::SetDMProdutos(TDMProdutos* DM) {
    FDM = DM;
    dsHistoricoCusto.SetDataSet(&DM->qryHistoricoCusto);
    dsHistoricoVenda.SetDataSet(&DM->qryHistoricoVenda);
    lbProduto->SetCaption(DM->TabelaPrincipal.FieldByName("CODIGO")->AsString() + " - " +
                          DM->TabelaPrincipal.FieldByName("DESCRICAO")->AsString());
    lbPrecos->Items().Clear();
    // Code 0, the cash price, is put in by hand and leads the list; the query skips it with CODIGO
    // > 0.
    lbPrecos->Items().Add("00000 - A VISTA");
    ConsultarLinhas(
        "select CODIGO, DESCRICAO from PRECOS where CODIGO > 0 order by CODIGO", nullptr,
        [this](db::TIBSQL& q) {
            // The code is padded to five digits because lbPrecosClick reads it back from the first
            // five characters: 7 becomes "00007 - ..." and is read as 7.
            lbPrecos->Items().Add(rtl::Format("%5.5d - %s", {q.Fields(0)->AsInteger(), q.Fields(1)->AsString()}));
        },
        DM->FBancoDados);
    lbPrecos->SetItemIndex(0);
    FormCreate(nullptr);
}

void TFormHistoricoPrecos::FormCreate(ui::TObject*) {
    RestaurarPosicaoForm(*this);
    // Without the right to see costs, the cost button is disabled and sale prices are chosen, so
    // the cost grid stays hidden.
    const bool custo = Usuario.Master || Usuario.VerPCusto;
    rbCusto->SetEnabled(custo);
    if (custo)
        rbCusto->SetChecked(true);
    else
        rbVenda->SetChecked(true);
    // Called outright, so that the visible controls match the buttons even if setting the state
    // raised no click.
    rbCustoClick(nullptr);
}

void TFormHistoricoPrecos::rbCustoClick(ui::TObject*) {
    grdCusto->SetVisible(rbCusto->Checked());
    grdVenda->SetVisible(!rbCusto->Checked());
    lbPrecos->SetVisible(!rbCusto->Checked());
}

void TFormHistoricoPrecos::lbPrecosClick(ui::TObject*) {
    // A click may come before a module is set or with no line selected, and then there is nothing
    // to open.
    if (!FDM || lbPrecos->ItemIndex() < 0) return;
    // Text that is not a number counts as 0, the cash price.
    FDM->AbrirHistoricoVenda(rtl::StrToIntDef(lbPrecos->Items()[lbPrecos->ItemIndex()].substr(0, 5), 0));
}

}  // namespace quarv
