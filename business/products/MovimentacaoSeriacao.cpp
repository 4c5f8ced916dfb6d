/*
 * Shows purchases and sales of serial-controlled products as one list and prints labels for chosen
 * sale lines. The filter frames write into members of the form; the filter button validates them,
 * checks the sale number and passes everything to TDMSeriacao, which binds the parameters and
 * reopens its query. Each change of row comes back through the data source and decides whether the
 * label button is enabled. For printing, the selected rows become pairs of sale and item, which go
 * to the report as one list. The form owns the data module and must unlink its data source before
 * deleting it.
 */
#include "business/products/MovimentacaoSeriacao.h"

#include "business/products/AjustesSelecao.h"
#include "business/products/JanelasProduto.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoNumero.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroProduto.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// Builds one query from two halves joined by "union all". Quantities are converted by the factors:
// 2 boxes of factor 12 for a product of factor 1 count as 24, and a null or zero product factor
// counts as 1. A filter by sale number switches the purchase half off and a filter by purchase
// switches the sale half off, so giving both returns no rows. The final order is by position:
// description, code, serial, date.
TDMSeriacao::TDMSeriacao(db::TIBDatabase* BancoDados) {
    db::TIBDatabase* bd = BancoDados ? BancoDados : GetBancoDados();
    // With rec_version the query reads the last committed version of a row that another user is
    // changing, and nowait makes a conflict fail at once instead of holding the window.
    TRSeriacao.Params().Add("read_committed");
    TRSeriacao.Params().Add("rec_version");
    TRSeriacao.Params().Add("nowait");
    TRSeriacao.SetDefaultDatabase(bd);
    qryMovimentacaoSeriacao.SetDatabase(bd);
    qryMovimentacaoSeriacao.SetTransaction(&TRSeriacao);
    // Purchase lines in, sale lines out, both in the product's unit.
    qryMovimentacaoSeriacao.SelectSQL().SetText(
        "select IC.PRODUTO CODIGO, P.DESCRICAO, IC.NUMERO_SERIE,\n"
        " cast(IC.QUANT * IC.FATOR_UNIDADE / iif(coalesce(P.FATOR_UNIDADE, 0) = 0, 1, P.FATOR_UNIDADE) as double precision) QTD_ENTRADA,\n"
        " cast(0 as double precision) QTD_SAIDA, P.UNIDADE, C.DATAENTRADA DATA, C.NOTAFISCAL NUMERO_NF,\n"
        " C.FORNECEDOR COD_PARTICIPANTE, PE.NOME_RAZAOSOCIAL NOME_PARTICIPANTE, cast(null as integer) NUMERO,\n"
        " cast(null as integer) ITEM\n"
        "from ITCOMPRA IC\ninner join COMPRAS C on (C.NUMPEDIDO = IC.NUMPEDIDO)\n"
        "inner join PRODUTOS P on (P.CODIGO = IC.PRODUTO)\nleft join PESSOAS PE on (PE.CODIGO = C.FORNECEDOR)\n"
        "where coalesce(P.SERIACAO, 0) = 1 and C.DATAENTRADA between :DATA_INICIAL and :DATA_FINAL and :NUMERO = 0\n"
        "  and (:NUMPEDIDO = 0 or C.NUMPEDIDO = :NUMPEDIDO) and (:TEMCODIGO = 0 or IC.PRODUTO = :CODIGO)\n"
        "  and (:TEMNUMERO_SERIE = 0 or IC.NUMERO_SERIE = :NUMERO_SERIE)\n"
        "union all\n"
        "select IV.PRODUTO, P.DESCRICAO, IV.NUMERO_SERIE, cast(0 as double precision),\n"
        " cast(IV.QUANT * IV.FATOR_UNIDADE / iif(coalesce(P.FATOR_UNIDADE, 0) = 0, 1, P.FATOR_UNIDADE) as double precision),\n"
        " P.UNIDADE, V.DATA,\n"
        " (select first 1 NF.NUMERO from VENDAS_NOTASFISCAIS VN inner join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = VN.ID_NOTAFISCAL)\n"
        "   where VN.NUMERO = V.NUMERO and coalesce(NF.SITUACAO, 0) = :SITUACAO_NF order by NF.ID_NOTAFISCAL desc),\n"
        " V.CLIENTE, PE.NOME_RAZAOSOCIAL, IV.NUMERO, IV.ITEM\n"
        "from ITVENDA IV\ninner join VENDAS V on (V.NUMERO = IV.NUMERO)\n"
        "inner join PRODUTOS P on (P.CODIGO = IV.PRODUTO)\nleft join PESSOAS PE on (PE.CODIGO = V.CLIENTE)\n"
        "where coalesce(P.SERIACAO, 0) = 1 and V.DATA between :DATA_INICIAL and :DATA_FINAL and :NUMPEDIDO = 0\n"
        "  and (:NUMERO = 0 or V.NUMERO = :NUMERO) and (:TEMCODIGO = 0 or IV.PRODUTO = :CODIGO)\n"
        "  and (:TEMNUMERO_SERIE = 0 or IV.NUMERO_SERIE = :NUMERO_SERIE)\n"
        "order by 2, 1, 3, 7");
}

// The query is closed before its transaction ends. The module only reads, so rolling back loses
// nothing.
TDMSeriacao::~TDMSeriacao() {
    qryMovimentacaoSeriacao.Close();
    db::RollbackQuietly(TRSeriacao);
}

// The sale comes before the purchase and the final date before the initial one. Each pair has the
// same type, so swapped arguments would compile and filter wrongly.
void TDMSeriacao::Filtrar(const std::string& Produto, const std::string& NumeroSerie, int Venda, int Compra,
                          rtl::TDateTime DataFinal, rtl::TDateTime DataInicial) {
    db::TIBDataSet& q = qryMovimentacaoSeriacao;
    q.Close();
    NovaLeitura(TRSeriacao);
    q.ParamByName("DATA_INICIAL")->SetAsDate(DataInicial);
    q.ParamByName("DATA_FINAL")->SetAsDate(DataFinal);
    // Each text filter has a flag beside its value. With an empty product the flag is 0 and the
    // condition holds for every row, so the empty text bound to CODIGO is not compared.
    q.ParamByName("TEMCODIGO")->SetAsInteger(Produto.empty() ? 0 : 1);
    q.ParamByName("CODIGO")->SetAsString(Produto);
    q.ParamByName("TEMNUMERO_SERIE")->SetAsInteger(NumeroSerie.empty() ? 0 : 1);
    q.ParamByName("NUMERO_SERIE")->SetAsString(NumeroSerie);
    q.ParamByName("NUMERO")->SetAsInteger(Venda);
    q.ParamByName("NUMPEDIDO")->SetAsInteger(Compra);
    // A sale shows the number of its newest invoice whose situation is 0 or null; a sale without
    // such an invoice keeps its row with an empty number.
    q.ParamByName("SITUACAO_NF")->SetAsInteger(0);
    q.Open();
    // The third section of the format shows zero as a dash, so a purchase line has a dash under
    // "Saída" and a sale line one under "Entrada".
    for (const char* c : {"QTD_ENTRADA", "QTD_SAIDA"})
        if (db::TField* f = q.FindField(c)) f->DisplayFormat = ",0.###;;-";
}

// An empty list is refused here as well as in the form, because a selection made up of purchase
// lines alone leaves no pair to print.
void TDMSeriacao::ImprimirEtiquetas(const std::vector<std::pair<int, int>>& LinhasVenda) {
    if (LinhasVenda.empty()) throw rtl::Exception(MsgNenhumRegistroSelecionado);
    // The lines as one bound value, "sale;item" per line.
    std::vector<std::string> linhas;
    // Item 2 of sale 1520 becomes "1520;2".
    for (const auto& [numero, item] : LinhasVenda) linhas.push_back(rtl::Format("%d;%d", {numero, item}));
    TParametroArray p;
    AdicionarParametro(p, "EMPRESA_ATUAL", rtl::Variant(1));
    AdicionarParametro(p, "LISTA_ITEM_VENDA", rtl::Variant(ListaParametro(linhas)));
    DMRelatorio().Executar("EtiqSeriacaoVenda", p, true, 1, false, TZoomRelatorio::LarguraPagina);
}

// The data module is created before the controls because the data source is linked to its query
// further down. The saved position is restored last, after the default sizes have been set.
TFormMovimentacaoSeriacao::TFormMovimentacaoSeriacao(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormMovimentacaoSeriacao");
    SetCaption("Movimentação por número de série");
    SetClientWidth(860);
    SetClientHeight(500);
    KeyPreview = true;
    DM = new TDMSeriacao();
    gbFiltro = ui::Place<ui::TGroupBox>(this, this, "gbFiltro", 8, 4, 844, 132, "Filtro");
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFin>(gbFiltro, this, "FramePeriodo", 10, 18);
    FramePeriodo->SetCaption("&Período");
    // The frames receive the addresses of the form's own members. The form therefore has to
    // outlive them, and FProduto can be read directly when the filter runs.
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    FrameProduto = ColocarFrame<TframeFiltroProduto>(gbFiltro, this, "FrameProduto", 196, 40);
    FrameProduto->Produto = &FProduto;
    ui::Place<ui::TLabel>(gbFiltro, this, "lbNumeroSerie", 10, 92, 80, 13, "Nº de série:");
    edNumeroSerie = ui::Place<ui::TEdit>(gbFiltro, this, "edNumeroSerie", 102, 88, 150, 21);
    ui::Place<ui::TLabel>(gbFiltro, this, "lbEntrada", 270, 92, 50, 13, "Entrada:");
    edEntrada = ui::Place<TEdicaoNumero>(gbFiltro, this, "edEntrada", 326, 88, 80, 21);
    ui::Place<ui::TLabel>(gbFiltro, this, "lbSaida", 420, 92, 40, 13, "Saída:");
    edSaida = ui::Place<TEdicaoNumero>(gbFiltro, this, "edSaida", 466, 88, 80, 21);
    btnFiltrar = ui::Place<ui::TButton>(gbFiltro, this, "btnFiltrar", 746, 86, 88, 25, "F&iltrar");
    btnFiltrar->OnClick = [this](ui::TObject*) { btnFiltrarClick(); };
    grdMovimentacao = ui::Place<ui::TDBGrid>(this, this, "grdMovimentacao", 8, 142, 844, 314);
    grdMovimentacao->SetReadOnly(true);
    // In-place editing is taken out of the options, while whole-row and multiple selection are
    // added so that several labels can be printed at once.
    grdMovimentacao->SetOptions((grdMovimentacao->Options() & ~ui::dgEditing) | ui::dgRowSelect | ui::dgMultiSelect);
    grdMovimentacao->SetDataSource(&dsMovimentacao);
    ColunasGradeProduto(*grdMovimentacao,
                        {{"CODIGO", "Código", 70}, {"DESCRICAO", "Descrição", 160}, {"NUMERO_SERIE", "Nº de série", 100},
                         {"QTD_ENTRADA", "Entrada", 60}, {"QTD_SAIDA", "Saída", 60}, {"UNIDADE", "Un.", 36},
                         {"DATA", "Data", 68}, {"NUMERO_NF", "Nota fiscal", 70}, {"COD_PARTICIPANTE", "Participante", 70},
                         {"NOME_PARTICIPANTE", "Nome do participante", 130}});
    dsMovimentacao.SetDataSet(&DM->qryMovimentacaoSeriacao);
    dsMovimentacao.OnDataChange = [this](db::TDataSource&, db::TField*) { dsMovimentacaoDataChange(); };
    btnImprimirEtiqueta = ui::Place<ui::TButton>(this, this, "btnImprimirEtiqueta", 8, 466, 120, 25, "Imprimir etiqueta");
    btnImprimirEtiqueta->OnClick = [this](ui::TObject*) { btnImprimirEtiquetaClick(); };
    btnImprimirEtiqueta->SetEnabled(false);
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 764, 466, 88, 25, "&Fechar");
    btnFechar->Cancel = true;
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    EnterAsTab = true;
    // The position is saved while the window still exists; caFree then has the form destroyed, so
    // its opener must not delete it.
    OnClose = [this](ui::TObject*, ui::TCloseAction& a) {
        FormClose();
        a = ui::caFree;
    };
    FormCreate();
}

// The data source lets go of the query before the module that holds it is deleted, and a change
// event raised by the unlinking still finds DM alive.
TFormMovimentacaoSeriacao::~TFormMovimentacaoSeriacao() {
    dsMovimentacao.SetDataSet(nullptr);
    delete DM;
}

void TFormMovimentacaoSeriacao::FormCreate() { RestaurarPosicaoForm(*this); }
void TFormMovimentacaoSeriacao::FormClose() { SalvarPosicaoForm(*this); }

// An invalid period ends the method and leaves the grid as it was. Empty dates are allowed.
void TFormMovimentacaoSeriacao::btnFiltrarClick() {
    FramePeriodo->SetPermitirVazio(true);
    if (!FramePeriodo->Validar(true, true)) return;
    const int saida = static_cast<int>(edSaida->Valor());
    // Zero means no sale filter. Any other number must exist in VENDAS, looked up in the query's
    // own database, or an error is raised; an unknown purchase number gets no such check and just
    // gives an empty grid.
    if (saida != 0) {
        bool existe = false;
        ConsultarLinhas(
            "select 1 from VENDAS where NUMERO = :N", [&](db::TIBSQL& q) { q.ParamByName("N")->SetAsInteger(saida); },
            [&](db::TIBSQL&) { existe = true; }, DM->qryMovimentacaoSeriacao.Database());
        if (!existe) throw rtl::Exception(rtl::Format("Pedido '%d' não encontrado", {saida}));
    }
    DM->Filtrar(rtl::Trim(FProduto), rtl::Trim(edNumeroSerie->Text()), saida, static_cast<int>(edEntrada->Valor()),
                FramePeriodo->GetDataFinal(), FramePeriodo->GetDataInicial());
    // The button is brought up to date here directly, which also covers a filter that returned no
    // rows.
    dsMovimentacaoDataChange();
}

// NUMERO is null in the purchase half of the query, so a value there marks a sale line. The field
// is read only after the query is known to be open and not empty.
void TFormMovimentacaoSeriacao::dsMovimentacaoDataChange() {
    db::TDataSet& q = DM->qryMovimentacaoSeriacao;
    btnImprimirEtiqueta->SetEnabled(q.Active() && !q.IsEmpty() && !q.FieldByName("NUMERO")->IsNull());
}

// Reading the selected rows moves the query's cursor, so the current row is bookmarked first and
// restored before printing. Purchase lines in the selection are skipped without a message.
void TFormMovimentacaoSeriacao::btnImprimirEtiquetaClick() {
    db::TDataSet& q = DM->qryMovimentacaoSeriacao;
    ui::TBookmarkList& sel = grdMovimentacao->SelectedRows();
    if (sel.Count() == 0) throw rtl::Exception(MsgNenhumRegistroSelecionado);
    std::vector<std::pair<int, int>> linhas;
    const db::TBookmark atual = q.GetBookmark();
    for (int i = 0; i < sel.Count(); ++i) {
        q.GotoBookmark(sel[i]);
        if (q.FieldByName("NUMERO")->IsNull()) continue;   // purchase lines have no label
        linhas.emplace_back(q.FieldByName("NUMERO")->AsInteger(), q.FieldByName("ITEM")->AsInteger());
    }
    if (atual && q.BookmarkValid(atual)) q.GotoBookmark(atual);
    DM->ImprimirEtiquetas(linhas);
}

void RegistrarMovimentacaoSeriacao() {
    RegistrarTela<TFormMovimentacaoSeriacao>("Seriao1");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
