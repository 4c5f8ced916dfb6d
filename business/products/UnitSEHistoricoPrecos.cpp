/*
 * Collects the filters of the price history report and hands them to the report as named
 * parameters. The filter frames are given the addresses of the form's own fields, and some values
 * are read from those fields at print time, others from the frames and check boxes. Purchase
 * entries are looked up in the database one number at a time and kept in a list, from which both
 * the grid and the report's list of numbers are built. The form opens from the menu, or already
 * filled for one entry. The user's right to see costs is read both when the selection is reset and
 * when it is printed.
 */
#include "business/products/UnitSEHistoricoPrecos.h"

#include "business/products/filtroPreco.h"
#include "business/products/filtroSecao.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroProduto.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Grids.h"
#include "platform/ui/NumeroInteiro.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {
// Read afresh from the global user at each call, so the answer follows whoever is current then. A
// master user passes even without the specific cost permission.
bool veCustos() { return Usuario.Master || Usuario.VerPCusto; }
}  // namespace

// Builds the controls in code and ends with NovaSelecao, which touches nearly all of them and so
// has to stay last. The frames receive pointers to fields of this form, so those fields must live
// as long as the frames use them.
TFormSEHistoricoPrecos::TFormSEHistoricoPrecos(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEHistoricoPrecos");
    SetCaption("Histórico de Preços - Seleção");
    SetClientWidth(720);
    SetClientHeight(470);
    framePeriodo = ColocarFrame<TframeFiltroDataIniFin>(SbSelecao, this, "framePeriodo", 8, 8);
    framePeriodo->SetCaption("Período");
    framePeriodo->DataInicial = &FDataInicial;
    framePeriodo->DataFinal = &FDataFinal;
    frameSecao = ColocarFrame<TframeFiltroSecao>(SbSelecao, this, "frameSecao", 8, 76);
    frameSecao->SetVariavel(&FSecao);
    chkAgruparSecao = ui::Place<ui::TCheckBox>(SbSelecao, this, "chkAgruparSecao", 414, 78, 130, 17, "Agrupar por Seção");
    frameFornecedor = ColocarFrame<TframeFiltroFornecedor>(SbSelecao, this, "frameFornecedor", 8, 102);
    frameFornecedor->SetVariavel(&FFornecedor);
    ui::Place<ui::TLabel>(SbSelecao, this, "lbPedido", 8, 136, 80, 13, "Entrada/Compra:");
    // The caption given here is the field name shown when a typed number is refused: "57.02" gives
    // "'57.02' não é um valor válido para o campo 'Entrada/Compra'".
    edPedido = ui::Numero(ui::Place<ui::TEditNumero>(SbSelecao, this, "edPedido", 100, 132, 80, 21), "Entrada/Compra", {}, "0");
    edPedido->Inteiro = true;
    btnAdicionar = ui::Place<ui::TButton>(SbSelecao, this, "btnAdicionar", 186, 130, 75, 25, "Adicionar");
    btnAdicionar->OnClick = [this](ui::TObject*) { btnAdicionarClick(); };
    btnRemover = ui::Place<ui::TButton>(SbSelecao, this, "btnRemover", 267, 130, 75, 25, "Remover");
    grdPedidos = ui::Place<ui::TStringGrid>(SbSelecao, this, "grdPedidos", 8, 160, 570, 110);
    grdPedidos->SetColCount(5);
    grdPedidos->SetFixedRows(1);
    const struct {
        const char* titulo;
        int largura;
    } colunas[] = {{"Nº Pedido", 70}, {"Data Entrada", 85}, {"Nota Fiscal", 80}, {"Fornecedor", 220}, {"Total Nota R$", 90}};
    for (int c = 0; c < 5; ++c) grdPedidos->SetColWidths(c, colunas[c].largura);
    frameProdutoInicial = ColocarFrame<TframeFiltroProduto>(SbSelecao, this, "frameProdutoInicial", 8, 280);
    frameProdutoInicial->SetCaption("Inicial");
    frameProdutoInicial->Produto = &FProdutoInicial;
    frameProdutoFinal = ColocarFrame<TframeFiltroProduto>(SbSelecao, this, "frameProdutoFinal", 8, 306);
    frameProdutoFinal->SetCaption("Final");
    frameProdutoFinal->Produto = &FProdutoFinal;
    // Links the two ends of the product range, so both frames must already exist.
    frameProdutoInicial->SetFrameFinal(frameProdutoFinal);
    chkMostrarCustos = ui::Place<ui::TCheckBox>(SbSelecao, this, "chkMostrarCustos", 8, 340, 120, 17, "Mostrar custos");
    chkMostrarVenda = ui::Place<ui::TCheckBox>(SbSelecao, this, "chkMostrarVenda", 140, 340, 120, 17, "Mostrar venda");
    chkMostrarVenda->OnClick = [this](ui::TObject*) { chkMostrarVendaClick(); };
    framePreco = ColocarFrame<TframeFiltroPreco>(SbSelecao, this, "framePreco", 8, 364);
    framePreco->SetVariavel(&FPreco);
    NovaSelecao();
}

// Returns the form to its defaults, for the constructor as well as for a new selection. The list
// of entries is emptied before the grid is redrawn, because the grid is drawn from that list.
void TFormSEHistoricoPrecos::NovaSelecao() {
    framePeriodo->Limpar();
    frameSecao->Limpar();
    chkAgruparSecao->SetChecked(false);
    frameFornecedor->Limpar();
    frameProdutoInicial->Limpar();
    frameProdutoFinal->Limpar();
    edPedido->SetText("");
    FPedidos.clear();
    AtualizarGradePedidos();
    chkMostrarCustos->SetChecked(true);
    chkMostrarVenda->SetChecked(true);
    framePreco->Limpar();
    // Costs are offered only to who may see them.
    chkMostrarCustos->SetEnabled(veCustos());
    // Unticked as well as disabled, because VisualizaImprime looks only at the tick when it fills
    // MOSTRAR_CUSTO.
    if (!chkMostrarCustos->Enabled()) chkMostrarCustos->SetChecked(false);
    // Called directly so that the price frame's visibility matches the box even if setting the
    // tick changed nothing and raised no click.
    chkMostrarVendaClick();
    TFormMSelecRel::NovaSelecao();
    framePeriodo->SetFocus();
}

void TFormSEHistoricoPrecos::chkMostrarVendaClick() { framePreco->SetVisible(chkMostrarVenda->Checked()); }

// Adds the typed entry to the list. An empty box is ignored; a malformed number, a repeated entry
// or one not found raises an exception. The box is cleared only after success, so a refused number
// stays there to be corrected.
void TFormSEHistoricoPrecos::btnAdicionarClick() {
    if (edPedido->Vazio()) return;
    const int numero = ui::ValorInteiro(*edPedido);
    // Checked before the query, so a repeated number costs no database access and the list holds
    // each entry once.
    for (const TEntradaCompra& e : FPedidos)
        if (e.NumPedido == numero) throw rtl::Exception("Pedido já está adicionado à lista");
    // Purchase orders ("PC") are not entries.
    bool achou = false;
    TEntradaCompra e;
    // The left join keeps an entry whose supplier has no record in PESSOAS; its name then comes
    // back null. A row with a null TIPO does not satisfy the "<>" test and counts as not found.
    ConsultarLinhas(
        "select CP.NUMPEDIDO, CP.DATAENTRADA, CP.NOTAFISCAL, CP.FORNECEDOR, FO.NOME_RAZAOSOCIAL NOME_FORNECEDOR, "
        "CP.TOTAL_NOTA from COMPRAS CP left join PESSOAS FO on (FO.CODIGO = CP.FORNECEDOR) where CP.TIPO <> 'PC' "
        "and CP.NUMPEDIDO = :NUMPEDIDO",
        [&](db::TIBSQL& q) { q.ParamByName("NUMPEDIDO")->SetAsInteger(numero); },
        [&](db::TIBSQL& q) {
            achou = true;
            e.NumPedido = q.FieldByName("NUMPEDIDO")->AsInteger();
            // A missing entry date is stored as 0, the value that the grid and AbrirDaEntrada both
            // treat as "no date".
            e.DataEntrada = q.FieldByName("DATAENTRADA")->IsNull() ? 0 : q.FieldByName("DATAENTRADA")->AsDateTime();
            e.NotaFiscal = q.FieldByName("NOTAFISCAL")->AsString();
            e.NomeFornecedor = q.FieldByName("NOME_FORNECEDOR")->AsString();
            e.TotalNota = q.FieldByName("TOTAL_NOTA")->AsCurrency();
        });
    // The row callback runs only for a returned row, so the flag is what tells a missing entry
    // from one with empty columns.
    if (!achou) throw rtl::Exception("Entrada/Compra não localizada");
    FPedidos.push_back(e);
    AtualizarGradePedidos();
    edPedido->SetText("");
    if (edPedido->CanFocus()) edPedido->SetFocus();
}

// Redraws the whole grid from FPedidos. Row 0 holds the headings, so entry i is shown on row i +
// 1; call it after every change to the list.
void TFormSEHistoricoPrecos::AtualizarGradePedidos() {
    grdPedidos->SetRowCount(static_cast<int>(FPedidos.size()) + 1);
    for (int c = 0; c < 5; ++c)
        grdPedidos->SetCells(c, 0, std::vector<const char*>{"Nº Pedido", "Data Entrada", "Nota Fiscal", "Fornecedor",
                                                            "Total Nota R$"}[static_cast<size_t>(c)]);
    // Blanks the first data row so that an emptied list does not keep showing the previous entry;
    // when there are entries, the loop below overwrites it.
    for (int c = 0; c < 5; ++c) grdPedidos->SetCells(c, 1, "");
    for (size_t i = 0; i < FPedidos.size(); ++i) {
        const TEntradaCompra& e = FPedidos[i];
        const int l = static_cast<int>(i) + 1;
        // Pads the number with zeros to seven digits: 123 is shown as 0000123.
        grdPedidos->SetCells(0, l, rtl::Format("%7.7d", {e.NumPedido}));
        grdPedidos->SetCells(1, l, e.DataEntrada > 0 ? rtl::DateToStr(e.DataEntrada) : std::string());
        grdPedidos->SetCells(2, l, e.NotaFiscal);
        grdPedidos->SetCells(3, l, e.NomeFornecedor);
        grdPedidos->SetCells(4, l, rtl::FormatCurr(",0.00", e.TotalNota));
    }
}

std::string TFormSEHistoricoPrecos::ListaPedidos() const {
    std::vector<std::string> n;
    for (const TEntradaCompra& e : FPedidos) n.push_back(rtl::IntToStr(e.NumPedido));
    return Concatenar(n, ",");
}

// Validates the period, binds the filters and runs the report; nothing is run when validation
// fails. An empty date is replaced by the widest limit on its side, so the report receives two
// real dates in either case.
void TFormSEHistoricoPrecos::VisualizaImprime(ui::TObject* Sender) {
    if (!framePeriodo->Validar(true, true)) return;
    TParametroArray p;
    // Every value reaches the report bound, never as text of its statement.
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(framePeriodo->GetDataInicial() > 0
                                                                      ? framePeriodo->GetDataInicial()
                                                                      : DataMinimaFiltro));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(framePeriodo->GetDataFinal() > 0
                                                                    ? framePeriodo->GetDataFinal()
                                                                    : DataMaximaFiltro));
    AdicionarParametro(p, "SECAO", rtl::Variant(FSecao));
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(chkAgruparSecao->Checked() ? 1 : 0));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FFornecedor));
    AdicionarParametro(p, "PRODUTO_INICIAL", rtl::Variant(rtl::Trim(frameProdutoInicial->GetProduto())));
    AdicionarParametro(p, "PRODUTO_FINAL", rtl::Variant(rtl::Trim(frameProdutoFinal->GetProduto())));
    AdicionarParametro(p, "MOSTRAR_CUSTO", rtl::Variant(chkMostrarCustos->Checked() ? 1 : 0));
    AdicionarParametro(p, "MOSTRAR_VENDA", rtl::Variant(chkMostrarVenda->Checked() ? 1 : 0));
    // Taken from the user's right and not from the check box, so it stays 1 for a permitted user
    // who unticked the costs.
    AdicionarParametro(p, "MOSTRAR_CUSTO_VENDA", rtl::Variant(veCustos() ? 1 : 0));
    AdicionarParametro(p, "PRECO", rtl::Variant(FPreco));
    AdicionarParametro(p, "LISTA_PEDIDOS", rtl::Variant(ListaPedidos()));
    ExecutarRelatorio(Sender, "HistoricoPrecos1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// Reuses the button's handler, so an entry opened from outside meets the same checks as a typed
// one, and its exceptions pass on to the caller.
void TFormSEHistoricoPrecos::AbrirDaEntrada(int NumPedido) {
    edPedido->SetText(rtl::IntToStr(NumPedido));
    btnAdicionarClick();
    // The entry is found again by number because the handler returns nothing. Without an entry
    // date, the initial date is left as it was. For an entry dated 01/03/2025 the period runs from
    // that day to the server's current date.
    for (const TEntradaCompra& e : FPedidos)
        if (e.NumPedido == NumPedido && e.DataEntrada > 0) framePeriodo->SetDataInicial(e.DataEntrada);
    framePeriodo->SetDataFinal(rtl::DateOf(DataHoraServidor()));
    framePeriodo->SetFocus();
}

void RegistrarHistoricoPrecos() {
    // This key must stay equal to the one AbrirHistoricoPrecosEntrada asks the menu for.
    RegistrarTela<TFormSEHistoricoPrecos>("HistricodePreos1");
    RegistrarRelatoriosPadrao();
}

void AbrirHistoricoPrecosEntrada(int NumPedido) {
    // Comes before the form is created, so there is nothing to free if it throws.
    ExigirTelaDoMenu("HistricodePreos1");
    auto* f = ui::New<TFormSEHistoricoPrecos>(nullptr);
    try {
        f->AbrirDaEntrada(NumPedido);
    } catch (...) {
        // The form has no owner and has not been shown yet, so a refused entry must free it here
        // before the exception goes on.
        ui::Free(f);
        throw;
    }
    f->Show();
}

}  // namespace quarv
