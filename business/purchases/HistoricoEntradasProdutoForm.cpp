/*
 * Shows the entry lines that the product module's qryHistoricoEntradas holds and lets the user
 * narrow them by type. The combo only translates its position into arguments for
 * FiltrarHistoricoEntradas; the module does the filtering and the grid follows through
 * dsHistorico. A double-click looks the entry up in a purchases module of its own and opens it
 * there.
 */
#include "business/purchases/HistoricoEntradasProdutoForm.h"

#include "business/products/JanelasProduto.h"
#include "business/products/ProdutosDados.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/TiposEntrada.h"
#include "business/purchases/UnitCompras.h"
#include "common/Funcoes.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesCompras.h"
#include "framework/UnitMCadastro.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// Keeps a reference to DM and binds the grid to its query, so the module must outlive the window.
TFormHistoricoEntradasProdutos::TFormHistoricoEntradasProdutos(ui::TComponent* AOwner, TDMProdutos& DM)
    : ui::TForm(AOwner), FDM(DM) {
    SetName("FormHistoricoEntradasProdutos");
    SetCaption("Histórico de Entradas");
    SetBounds(0, 0, 940, 460);
    lbProduto = ui::Place<ui::TLabel>(this, this, "lbProduto", 8, 8, 560, 16);
    lbProduto->SetCaption(DM.TabelaPrincipal.FieldByName("CODIGO")->AsString() + " - " +
                          DM.TabelaPrincipal.FieldByName("DESCRICAO")->AsString());
    ui::Place<ui::TLabel>(this, this, "lbTipoEntrada", 580, 8, 100, 16, "&Tipo de Entrada:");
    cbTipoEntrada = ui::Place<ui::TComboBox>(this, this, "cbTipoEntrada", 684, 4, 240, 21);
    cbTipoEntrada->SetStyle(ui::csDropDownList);
    // The order of the first three lines is fixed: cbTipoEntradaChange tells them apart by index,
    // not by text.
    cbTipoEntrada->Items().Add("PC - " + NomeTipoEntradaPorTipo(teaPedidoCompra));
    cbTipoEntrada->Items().Add("(Todas as entradas)");
    cbTipoEntrada->Items().Add("(Compras)");
    for (int t = teaCompra; t <= teaBonificacao; ++t)
        cbTipoEntrada->Items().Add(CodigoTipoEntrada(t) + " - " + NomeTipoEntradaPorTipo(t));
    // Set before OnChange is assigned, so the constructor itself asks for no filtering.
    cbTipoEntrada->SetItemIndex(1);
    cbTipoEntrada->OnChange = [this](ui::TObject*) { cbTipoEntradaChange(); };
    dsHistorico.SetDataSet(&DM.qryHistoricoEntradas);
    grdHistorico = ui::Place<ui::TDBGrid>(this, this, "grdHistorico", 8, 32, 916, 350);
    grdHistorico->SetReadOnly(true);
    grdHistorico->SetDataSource(&dsHistorico);
    ColunasGradeProduto(
        *grdHistorico,
        {{"NUMPEDIDO", "Pedido", 60}, {"TIPO", "Tipo", 140}, {"NOTAFISCAL", "Nota fiscal", 75},
         {"DATAENTRADA", "Entrada", 75}, {"NOME_FORNECEDOR", "Fornecedor", 180}, {"QUANT", "Quant.", 60},
         {"UNIDADE", "Un.", 35}, {"VALORUNIT", "Unitário", 75}, {"VALORTOTAL", "Total", 80},
         {"NUMERO_SERIE", "Número de série", 110}, {"VALOR_FRETE", "Frete", 60}, {"VALOR_SEGURO", "Seguro", 60},
         {"VALOR_DESPESAS", "Despesas", 65}, {"VALOR_OUTROS", "Outros", 60}, {"VALOR_ICMS_ST", "ICMS ST", 60},
         {"VALOR_IPI", "IPI", 60}, {"VDESCONTO", "Desconto", 65}, {"VALOR_DESON_ICMS", "ICMS deson.", 75},
         {"VALOR_ICMS_DIFAL", "DIFAL", 60}, {"PCUSTOR", "Custo de reposição", 120}});
    grdHistorico->OnDblClick = [this](ui::TObject*) { AbrirEntrada(); };
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 838, 390, 86, 25, "&Fechar");
    btnFechar->Cancel = true;
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    RestaurarPosicaoForm(*this);
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

void TFormHistoricoEntradasProdutos::cbTipoEntradaChange() {
    const int i = cbTipoEntrada->ItemIndex();
    if (i < 0) return;
    // Index 0 gives -2, 1 gives -1, 2 gives 0, and any later line gives 1 together with its code.
    // That code is cut from the first two characters of the line, so the text must keep starting
    // with a two-character code.
    const int temTipo = i == 0 ? -2 : i == 1 ? -1 : i == 2 ? 0 : 1;
    FDM.FiltrarHistoricoEntradas(temTipo, temTipo == 1 ? cbTipoEntrada->Items()[i].substr(0, 2) : std::string());
}

void TFormHistoricoEntradasProdutos::AbrirEntrada() {
    db::TDataSet& q = FDM.qryHistoricoEntradas;
    // Does nothing without a current line or when no purchases window class is registered.
    if (!q.Active() || q.IsEmpty() || !ClasseFormCompras()) return;
    // Uses the product module's connection, so the entry is looked up in the same database as the
    // history.
    auto* compras = ui::New<TDMCompras>(nullptr, FDM.FBancoDados);
    try {
        if (compras->Localizar("NUMPEDIDO", q.FieldByName("NUMPEDIDO")->AsString()) && ModuloTemRegistro(compras))
            AbrirFormCadastro<TFormCompras>(compras, true, true, true);
    } catch (...) {
        ui::Free(compras);
        throw;
    }
    // Reached after the window has closed, or at once when the entry was not found.
    ui::Free(compras);
}

void RegistrarHistoricoEntradasProduto() {
    RegistrarJanelaHistoricoEntradas(
        [](TDMProdutos& dm) { MostrarModalELiberar(new TFormHistoricoEntradasProdutos(nullptr, dm)); });
}

}  // namespace quarv
