/*
 * Builds the selection forms for three purchase reports: withheld taxes at entry, purchase history
 * and purchase orders by product. Each constructor places its filters on SbSelecao and ends with
 * NovaSelecao, which puts the filters back to their starting state. VisualizaImprime checks the
 * input, packs the filters into named values through Parametros, passes them to ExecutarRelatorio
 * and then calls the base class. Parameter names and list positions are therefore a contract with
 * the reports. Each form also owns an FDMPessoas data module that feeds its person lookup and is
 * released in the destructor.
 */
#include "business/purchases/SelecoesCompras.h"

#include "business/products/filtroProdutos.h"
#include "business/purchases/filtroCompra.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroVendedor.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Mask.h"
#include "registers/ContatosForm.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

using rtl::Variant;

namespace {

// Places a date range filter at height y and ties it to two date variables of the caller. The
// frame keeps the addresses, so ini and fim must live as long as the frame does; callers pass
// fields of the form. An empty period is allowed, which lets a report run without that limit.
TframeFiltroDataIniFin* periodo(TFormMSelecRel& f, const char* nome, const char* titulo, int y, rtl::TDateTime* ini,
                                rtl::TDateTime* fim) {
    auto* p = ColocarFrame<TframeFiltroDataIniFin>(f.SbSelecao, &f, nome, 8, y);
    p->SetCaption(titulo);
    p->DataInicial = ini;
    p->DataFinal = fim;
    p->SetPermitirVazio(true);
    return p;
}

// Creates the person data module and a lookup frame over it, keyed by CODIGO and showing
// NOME_RAZAOSOCIAL. The module comes back through dm, and the calling form must free it. It has to
// exist before Inicializar, which receives it.
TFrameFiltroCampoEstrangeiro* remetente(TFormMSelecRel& f, const char* nome, const char* titulo, TDMPessoas2*& dm,
                                        int y) {
    dm = ui::New<TDMPessoas2>(nullptr, nullptr, true);
    auto* r = ColocarFrame<TFrameFiltroCampoEstrangeiro>(f.SbSelecao, &f, nome, 8, y);
    r->Inicializar(titulo, dm, "CODIGO", "NOME_RAZAOSOCIAL", "00000", ClasseFormContatos());
    return r;
}

// "mm/yyyy" of a date.
std::string mesAno(rtl::TDateTime d) { return rtl::FormatDateTime("mm/yyyy", d); }

}  // namespace

// ---- Retentions at entry ----

TFormSelecaoRetencoesEntrada::TFormSelecaoRetencoesEntrada(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSelecaoRetencoesEntrada");
    SetCaption("Retenções na entrada - Seleção");
    SetClientWidth(560);
    SetClientHeight(330);
    FrameEntrada = periodo(*this, "FrameEntrada", "Data de entrada", 8, &FEntradaInicial, &FEntradaFinal);
    // Each block starts 6 pixels below the real bottom of the one above, so a frame of another
    // height moves everything under it. With a frame 50 high, the next top is 8 + 50 + 6 = 64.
    int y = FrameEntrada->Top() + FrameEntrada->Height() + 6;
    FrameEmissao = periodo(*this, "FrameEmissao", "Data de emissão", y, &FEmissaoInicial, &FEmissaoFinal);
    y += FrameEmissao->Height() + 6;
    FrameRemetente = remetente(*this, "FrameRemetente", "Remetente", FDMPessoas, y);
    y += FrameRemetente->Height() + 6;
    chkAgruparRemetente =
        ui::Place<ui::TCheckBox>(SbSelecao, this, "chkAgruparRemetente", 8, y, 200, 17, "Agrupar por remetente");
    y += 26;
    auto* lb = ui::Place<ui::TLabel>(SbSelecao, this, "lbTipoEntrada", 8, y + 4, 100, 13, "Tipo de entrada:");
    cbTipoEntrada = ui::Place<ui::TComboBox>(SbSelecao, this, "cbTipoEntrada", 112, y, 300, 21);
    cbTipoEntrada->SetStyle(ui::csDropDownList);
    // Order and wording both matter here. Parametros treats positions 0 and 1 as special choices,
    // and from position 2 on it cuts the first two letters of the text as the type code.
    for (const char* t : {"(Todas as entradas)", "(Compras)", "CP - Compra", "CM - Compra para consumo",
                          "CC - Compra de mercadoria consignada", "RD - Retorno de devolução de compra",
                          "EC - Entrada em consignação", "ET - Entrada de transferência",
                          "RR - Retorno de remessa a vender", "DV - Devolução de venda", "BB - Bonificação ou brinde"})
        cbTipoEntrada->Items().Add(t);
    cbTipoEntrada->SetItemIndex(0);
    lb->FocusControl = cbTipoEntrada;
    // Must stay last, because NovaSelecao touches the frames and the check box created above.
    NovaSelecao();
}

TFormSelecaoRetencoesEntrada::~TFormSelecaoRetencoesEntrada() { ui::Free(FDMPessoas); }

// Clears both periods and the sender and unticks the grouping, then lets the base class do its own
// reset before focus goes to the entry date.
void TFormSelecaoRetencoesEntrada::NovaSelecao() {
    FrameEntrada->Limpar();
    FrameEmissao->Limpar();
    FrameRemetente->Limpar();
    chkAgruparRemetente->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
    FrameEntrada->SetFocus();
}

// Takes the dates and the sender from the frames themselves, so the values are those on screen
// when the report is asked for.
TParametroArray TFormSelecaoRetencoesEntrada::Parametros() {
    TParametroArray p;
    AdicionarParametro(p, "ENTRADA_INICIAL", Variant::FromDate(FrameEntrada->GetDataInicial()));
    AdicionarParametro(p, "ENTRADA_FINAL", Variant::FromDate(FrameEntrada->GetDataFinal()));
    AdicionarParametro(p, "EMISSAO_INICIAL", Variant::FromDate(FrameEmissao->GetDataInicial()));
    AdicionarParametro(p, "EMISSAO_FINAL", Variant::FromDate(FrameEmissao->GetDataFinal()));
    AdicionarParametro(p, "REMETENTE", Variant(FrameRemetente->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_REMETENTE", Variant(Marcado(chkAgruparRemetente)));
    const int i = cbTipoEntrada->ItemIndex();
    // The type's two letters as a value (the report compares it bound).
    AdicionarParametro(p, "TIPO", Variant(rtl::Copy(i >= 0 ? cbTipoEntrada->Items()[i] : std::string(), 1, 2)));
    // Tells the report how to read TIPO: -1 for no filter, 0 for the purchases group, 1 for one
    // exact type. "CP - Compra" at position 2 gives TIPO "CP" and temTIPO 1; position 1 gives "(C"
    // and 0, so TIPO carries no type code there. No selection (-1) gives an empty TIPO and temTIPO
    // -1.
    AdicionarParametro(p, "temTIPO", Variant(i <= 0 ? -1 : i == 1 ? 0 : 1));
    return p;
}

void TFormSelecaoRetencoesEntrada::VisualizaImprime(ui::TObject* Sender) {
    // If either period fails validation, the method returns before the report and the base class
    // step. The issue date is not checked until the entry date passes.
    if (!FrameEntrada->Validar(true, true) || !FrameEmissao->Validar(true, true)) return;
    ExecutarRelatorio(Sender, "RetencoesEntrada1", Parametros());
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Purchase history ----

TFormHistoricoComprasSelecao::TFormHistoricoComprasSelecao(ui::TComponent* AOwner)
    : TFormMSelecRel(AOwner), Hoje(DiaLojaPadrao()) {
    SetName("FormHistoricoComprasSelecao");
    SetCaption("Histórico de compras - Seleção");
    SetClientWidth(560);
    SetClientHeight(400);
    ui::TWinControl* sb = SbSelecao;
    rgRelatorio = ui::Place<ui::TRadioGroup>(sb, this, "rgRelatorio", 8, 8, 260, 44, "&Relatório");
    rgRelatorio->Items().Add("Listagem");
    rgRelatorio->Items().Add("Demonstrativo");
    rgRelatorio->SetColumns(2);
    rgRelatorio->SetItemIndex(0);
    // Attached after the first index is set, so the handler cannot run while the controls that
    // AtualizarRelatorio uses are still missing.
    rgRelatorio->OnClick = [this](ui::TObject*) { AtualizarRelatorio(); };
    auto* lbAno = ui::Place<ui::TLabel>(sb, this, "lbAno", 8, 64, 40, 13, "Ano");
    cbAno = ui::Place<ui::TComboBox>(sb, this, "cbAno", 8, 80, 140, 21);
    cbAno->SetStyle(ui::csDropDownList);
    cbAno->OnChange = [this](ui::TObject*) { AtualizarMeses(); };
    lbAno->FocusControl = cbAno;
    ui::Place<ui::TLabel>(sb, this, "lbMeses", 156, 64, 120, 13, "Meses");
    edMesInicial = ui::Place<ui::TMaskEdit>(sb, this, "edMesInicial", 156, 80, 70, 21);
    ui::Place<ui::TLabel>(sb, this, "lbMesA", 232, 84, 12, 13, "a");
    edMesFinal = ui::Place<ui::TMaskEdit>(sb, this, "edMesFinal", 248, 80, 70, 21);
    // The 1 in the mask keeps the slash in Text, so the field yields the same "mm/yyyy" form that
    // mesAno writes into it and Parametros sends on.
    for (ui::TMaskEdit* e : {edMesInicial, edMesFinal}) e->SetEditMask("!99/0000;1;_");
    rgOrdenacao = ui::Place<ui::TRadioGroup>(sb, this, "rgOrdenacao", 8, 112, 260, 44, "Ordenação");
    rgOrdenacao->Items().Add("Alfabética");
    rgOrdenacao->Items().Add("Total de compras");
    rgOrdenacao->SetColumns(2);
    chkListarInativos =
        ui::Place<ui::TCheckBox>(sb, this, "chkListarInativos", 8, 164, 260, 17, "Listar fornecedores inativos");
    chkListarSemMovimento = ui::Place<ui::TCheckBox>(sb, this, "chkListarSemMovimento", 8, 186, 320, 17,
                                                     "Listar fornecedores sem compras no período");
    gbFornecedor = ui::Place<ui::TGroupBox>(sb, this, "gbFornecedor", 8, 210, 260, 50, "Fornecedor");
    chkCooperado = ui::Place<ui::TCheckBox>(gbFornecedor, this, "chkCooperado", 8, 12, 100, 17, "Cooperado");
    chkNaoCooperado = ui::Place<ui::TCheckBox>(gbFornecedor, this, "chkNaoCooperado", 120, 12, 120, 17, "Não-cooperado");
    chkAgruparTipoFornecedor = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparTipoFornecedor", 8, 268, 260, 17,
                                                        "Agrupar por tipo de fornecedor");
    FrameFornecedor = remetente(*this, "FrameFornecedor", "Fornecedor", FDMPessoas, 294);
    // Needs FrameFornecedor and all the listing options in place, since it shows, hides or
    // disables them according to the chosen report.
    AtualizarRelatorio();
    NovaSelecao();
}

TFormHistoricoComprasSelecao::~TFormHistoricoComprasSelecao() { ui::Free(FDMPessoas); }

// Rebuilds the year list for the current report and selects the first entry. Callers follow it
// with AtualizarMeses so that the month fields match the new choice. The listing has one special
// entry before the years and the statement has two, an offset that anoEscolhido depends on.
void TFormHistoricoComprasSelecao::CarregarAnos() {
    cbAno->Items().Clear();
    cbAno->Items().Add("Últimos 12 meses");
    if (rgRelatorio->ItemIndex() == 1) cbAno->Items().Add("Personalizado");
    const int ano = rtl::YearOf(Hoje);
    // Gives 100 years, newest first: with Hoje in 2024 the list runs from 2024 down to 1925.
    for (int a = ano; a > ano - 100; --a) cbAno->Items().Add(std::to_string(a));
    cbAno->SetItemIndex(0);
}

// Returns the chosen year, or 0 when a special entry is selected. The report's index equals the
// position of the last special entry: for the listing (0) years start at position 1, for the
// statement (1) at position 2. So position 1 is the current year in the listing but
// "Personalizado", hence 0, in the statement.
int TFormHistoricoComprasSelecao::anoEscolhido() {
    const int i = cbAno->ItemIndex();
    return i > rgRelatorio->ItemIndex() ? rtl::StrToIntDef(cbAno->Items()[i], 0) : 0;
}

// Sets the month range from the year choice and locks the fields, except for "Personalizado",
// where they become editable and keep the months they already showed as a starting point.
void TFormHistoricoComprasSelecao::AtualizarMeses() {
    const int i = cbAno->ItemIndex();
    const bool personalizado = rgRelatorio->ItemIndex() == 1 && i == 1;
    if (!personalizado) {
        const int ano = anoEscolhido();
        // A full year ends in December and goes back 11 months: 2023 gives 01/2023 to 12/2023.
        // Without a year the range ends in the month of Hoje: 15/03/2024 gives 04/2023 to 03/2024.
        // Going back 11 rather than 12 keeps it at twelve months, both ends included.
        const rtl::TDateTime final = ano > 0 ? rtl::EncodeDate(ano, 12, 1) : Hoje;
        edMesFinal->SetText(mesAno(final));
        edMesInicial->SetText(mesAno(rtl::IncMonth(final, -11)));
    }
    for (ui::TMaskEdit* e : {edMesInicial, edMesFinal}) {
        e->SetReadOnly(!personalizado);
        e->SetColor(personalizado ? ui::clWindow : ui::clBtnFace);
        e->TabStop = personalizado;
    }
}

// Switches the form between the two reports. The listing shows its options and disables the
// supplier; the statement does the opposite. The year list is rebuilt because its special entries
// differ, which also drops the year chosen before.
void TFormHistoricoComprasSelecao::AtualizarRelatorio() {
    const bool listagem = rgRelatorio->ItemIndex() != 1;
    // Hiding a control does not clear it: Parametros sends these values for both reports.
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{rgOrdenacao, chkListarInativos, chkListarSemMovimento,
                                                                gbFornecedor, chkAgruparTipoFornecedor})
        c->SetVisible(listagem);
    FrameFornecedor->SetEnabled(!listagem);
    CarregarAnos();
    AtualizarMeses();
}

// Returns the filters to their defaults but leaves rgRelatorio alone, so the user stays on the
// report already chosen.
void TFormHistoricoComprasSelecao::NovaSelecao() {
    CarregarAnos();
    AtualizarMeses();
    FrameFornecedor->Limpar();
    rgOrdenacao->SetItemIndex(0);
    chkListarInativos->SetChecked(true);
    chkListarSemMovimento->SetChecked(false);
    chkCooperado->SetChecked(true);
    chkNaoCooperado->SetChecked(true);
    chkAgruparTipoFornecedor->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
    // This also runs from the constructor, when the combo may not yet be able to take the focus.
    if (cbAno->CanFocus()) cbAno->SetFocus();
}

// Returns exactly twelve months as "yyyymm", oldest first. Parametros indexes the result from 0 to
// 11, so the count must not change.
std::vector<std::string> TFormHistoricoComprasSelecao::Meses() {
    std::vector<std::string> m;
    const int ano = anoEscolhido();
    for (int n = 1; n <= 12; ++n) {
        if (ano > 0) {
            // Year times 100 plus month gives the key: 2023 and month 4 become "202304".
            m.push_back(rtl::Format("%.6d", {ano * 100 + n}));
        } else {
            // Steps back a year, then forward n months. From 15/03/2024, n = 1 gives "202304" and
            // n = 12 gives "202403", the same span AtualizarMeses shows for the last twelve
            // months. "Personalizado" also comes through here, since anoEscolhido returns 0 for
            // it.
            const rtl::TDateTime d = rtl::IncMonth(rtl::IncMonth(Hoje, -12), n);
            m.push_back(rtl::Format("%.6d", {rtl::YearOf(d) * 100 + rtl::MonthOf(d)}));
        }
    }
    return m;
}

// Months travel in two forms: MES_INICIAL and MES_FINAL as the "mm/yyyy" text of the fields, and
// MES1 to MES12 as the "yyyymm" keys from Meses. ANO is 0 when no calendar year is chosen.
TParametroArray TFormHistoricoComprasSelecao::Parametros() {
    TParametroArray p;
    AdicionarParametro(p, "ANO", Variant(anoEscolhido()));
    AdicionarParametro(p, "MES_INICIAL", Variant(edMesInicial->Text()));
    AdicionarParametro(p, "MES_FINAL", Variant(edMesFinal->Text()));
    AdicionarParametro(p, "CODIGO", Variant(FrameFornecedor->GetCodigo()));
    AdicionarParametro(p, "ORDENACAO", Variant(rgOrdenacao->ItemIndex()));
    AdicionarParametro(p, "MOSTRAR_INATIVOS", Variant(Marcado(chkListarInativos)));
    AdicionarParametro(p, "MOSTRAR_SEM_MOVIMENTO", Variant(Marcado(chkListarSemMovimento)));
    AdicionarParametro(p, "MOSTRAR_COOPERADO", Variant(Marcado(chkCooperado)));
    AdicionarParametro(p, "MOSTRAR_NAO_COOPERADO", Variant(Marcado(chkNaoCooperado)));
    AdicionarParametro(p, "AGRUPAR_TIPO_FORNECEDOR", Variant(Marcado(chkAgruparTipoFornecedor)));
    const std::vector<std::string> meses = Meses();
    for (int n = 0; n < 12; ++n) AdicionarParametro(p, "MES" + std::to_string(n + 1), Variant(meses[n]));
    return p;
}

void TFormHistoricoComprasSelecao::VisualizaImprime(ui::TObject* Sender) {
    const bool demonstrativo = rgRelatorio->ItemIndex() == 1;
    // The statement covers one supplier, and code 0 means none was picked. Focus moves to the
    // field before the exception, which also stops the report and the base class step.
    if (demonstrativo && FrameFornecedor->GetCodigo() == 0) {
        FrameFornecedor->SetFocus();
        throw rtl::Exception("Informe o fornecedor");
    }
    ExecutarRelatorio(Sender, demonstrativo ? "HistoricoCompras2" : "HistoricoCompras1", Parametros());
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Purchase orders by product ----

TFormPedCompraProdutoSelecao::TFormPedCompraProdutoSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormPedCompraProdutoSelecao");
    SetCaption("Pedido de compra por produto - Seleção");
    SetClientWidth(700);
    SetClientHeight(600);
    ui::TWinControl* sb = SbSelecao;
    FramePeriodo = periodo(*this, "FramePeriodo", "Data do pedido", 8, &FDataInicial, &FDataFinal);
    int y = FramePeriodo->Top() + FramePeriodo->Height() + 6;
    FramePrevisao = periodo(*this, "FramePrevisao", "Previsão", y, &FPrevisaoInicial, &FPrevisaoFinal);
    y += FramePrevisao->Height() + 6;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(sb, this, "FrameProdutos", 8, y);
    // The frame works on the form's own product list, the one Parametros reads, so this must be
    // set before NovaSelecao clears the frame.
    FrameProdutos->Produtos = &Produtos;
    FrameProdutos->SetEnterAdiciona();
    y += FrameProdutos->Height() + 6;
    FrameRemetente = remetente(*this, "FrameRemetente", "Remetente", FDMPessoas, y);
    y += FrameRemetente->Height() + 6;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    FrameVendedor->SetCaption("Responsável");
    FrameVendedor->AlargarRotulo(30);
    y += FrameVendedor->Height() + 6;
    FramePedido = ColocarFrame<TFrameFiltroCompra>(sb, this, "FramePedido", 8, y);
    btnAdicionar = ui::Place<ui::TButton>(sb, this, "btnAdicionar", 212, y + 14, 80, 25, "Adicionar");
    btnRemover = ui::Place<ui::TButton>(sb, this, "btnRemover", 298, y + 14, 80, 25, "Remover");
    btnAdicionar->OnClick = [this](ui::TObject*) { AdicionarPedido(); };
    btnRemover->OnClick = [this](ui::TObject*) { RemoverPedido(); };
    y += FramePedido->Height() + 4;
    grdPedidos = ui::Place<ui::TStringGrid>(sb, this, "grdPedidos", 8, y, 570, 110);
    grdPedidos->SetColCount(5);
    grdPedidos->SetFixedRows(1);
    // One heading row plus one blank row, because the grid needs at least one row below the fixed
    // ones.
    grdPedidos->SetRowCount(2);
    // Column, heading and width. MostrarPedidos fills the same five columns by number, so a change
    // of order must be made in both places.
    for (auto [c, t, w] : {std::tuple{0, "Pedido nº", 80}, std::tuple{1, "Prev. entrada", 90},
                           std::tuple{2, "Nota fiscal", 80}, std::tuple{3, "Remetente", 200},
                           std::tuple{4, "Total R$", 90}}) {
        grdPedidos->SetCells(c, 0, t);
        grdPedidos->SetColWidths(c, w);
    }
    y += grdPedidos->Height() + 8;
    auto* lb = ui::Place<ui::TLabel>(sb, this, "lbSituacao", 8, y + 4, 60, 13, "Situação:");
    cbSituacao = ui::Place<ui::TComboBox>(sb, this, "cbSituacao", 72, y, 160, 21);
    cbSituacao->SetStyle(ui::csDropDownList);
    // Parametros sends the position, not the text: "Pendente" is 1 and "Cancelado" is 4, while the
    // blank entry is 0. Inserting an entry in the middle would shift the meaning of those after
    // it.
    for (const char* s : {"", "Pendente", "Confirmado", "Encerrado", "Cancelado"}) cbSituacao->Items().Add(s);
    lb->FocusControl = cbSituacao;
    rgTipoRelatorio = ui::Place<ui::TRadioGroup>(sb, this, "rgTipoRelatorio", 260, y - 10, 260, 44, "Tipo do relatório");
    rgTipoRelatorio->Items().Add("Completo");
    rgTipoRelatorio->Items().Add("Simplificado");
    rgTipoRelatorio->SetColumns(2);
    rgTipoRelatorio->SetVisible(false);
    NovaSelecao();
}

TFormPedCompraProdutoSelecao::~TFormPedCompraProdutoSelecao() { ui::Free(FDMPessoas); }

// Pedidos is held by the form and not by a frame, so it is emptied here and the grid redrawn to
// match.
void TFormPedCompraProdutoSelecao::NovaSelecao() {
    FramePeriodo->Limpar();
    FramePrevisao->Limpar();
    FrameProdutos->Limpar();
    FrameRemetente->Limpar();
    FrameVendedor->Limpar();
    FramePedido->Limpar();
    Pedidos.clear();
    MostrarPedidos();
    TFormMSelecRel::NovaSelecao();
    FramePeriodo->SetFocus();
}

// Looks up the typed order and adds it to Pedidos. Number 0 is ignored, while a repeated or
// unknown number raises an exception. The list changes only after the lookup succeeds, so a
// failure leaves list and grid as they were.
void TFormPedCompraProdutoSelecao::AdicionarPedido() {
    const int numero = FramePedido->GetNumero();
    if (numero == 0) return;
    for (const TEntradaCompra& e : Pedidos)
        if (e.Numero == numero) throw rtl::Exception("Pedido já está adicionado à lista");
    TEntradaCompra e;
    bool achou = false;
    // Each amount goes through coalesce because a single null would make the whole sum null. A
    // subtotal of 1000 with IPI 50, freight 30 and discount 80 gives 1000. The left join keeps an
    // order whose supplier has no match in PESSOAS, and the TIPO condition limits the search to
    // records of type "PC".
    ConsultarLinhas(
        "select CP.NUMPEDIDO, CP.DATAENTRADA, CP.NOTAFISCAL, PE.NOME_RAZAOSOCIAL NOME_FORNECEDOR,\n"
        "  cast(coalesce(CP.SUBTOTAL, 0) + coalesce(CP.VALOR_ICMS, 0) + coalesce(CP.FRETE, 0) + coalesce(CP.SEGURO, 0)\n"
        "    + coalesce(CP.DESPESAS, 0) + coalesce(CP.OUTROS, 0) + coalesce(CP.VALOR_IPI, 0) - coalesce(CP.DESCONTO, 0)\n"
        "    as DM_MOEDA) TOTAL_NOTA\n"
        "from COMPRAS CP left join PESSOAS PE on (PE.CODIGO = CP.FORNECEDOR)\n"
        "where CP.NUMPEDIDO = :NUMPEDIDO and CP.TIPO = :TIPO",
        [&](db::TIBSQL& q) {
            q.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
            q.ParamByName("TIPO")->SetAsString("PC");
        },
        [&](db::TIBSQL& q) {
            achou = true;
            e.Numero = q.Fields(0)->AsInteger();
            // A missing date is stored as 0, which MostrarPedidos shows as a blank cell.
            e.DataEntrada = q.Fields(1)->IsNull() ? 0 : q.Fields(1)->AsDateTime();
            e.NotaFiscal = q.Fields(2)->AsInteger();
            e.NomeRemetente = q.Fields(3)->AsString();
            e.TotalNota = q.Fields(4)->AsCurrency();
        });
    if (!achou) throw rtl::Exception("Pedido de compra não localizado");
    Pedidos.push_back(e);
    MostrarPedidos();
    FramePedido->Limpar();
    FramePedido->SetFocus();
}

// Removes the order on the selected grid row, finding it by its number and not by its position.
void TFormPedCompraProdutoSelecao::RemoverPedido() {
    const int linha = grdPedidos->Row();
    // Row 0 is the heading, and with an empty list row 1 is only a blank filler: the size is 0, so
    // row 1 is rejected.
    if (linha < 1 || linha > static_cast<int>(Pedidos.size())) return;
    // The cell holds the padded number, so "0000123" reads back as 123. Unreadable text gives 0,
    // which matches nothing because AdicionarPedido refuses 0.
    const int numero = rtl::StrToIntDef(grdPedidos->Cells(0, linha), 0);
    for (auto i = Pedidos.begin(); i != Pedidos.end(); ++i)
        if (i->Numero == numero) {
            // Erasing makes the iterator invalid, so the loop must stop at once. One match is
            // enough, since duplicates are refused on entry.
            Pedidos.erase(i);
            break;
        }
    MostrarPedidos();
}

// Redraws the grid from Pedidos and must be called after each change to that list. Three orders
// need four rows with the heading; an empty list still keeps two.
void TFormPedCompraProdutoSelecao::MostrarPedidos() {
    grdPedidos->SetRowCount(std::max<int>(2, static_cast<int>(Pedidos.size()) + 1));
    // With no orders the loop below writes nothing, so without this the last order removed would
    // remain visible in row 1.
    for (int c = 0; c < 5; ++c) grdPedidos->SetCells(c, 1, "");
    int linha = 1;
    for (const TEntradaCompra& e : Pedidos) {
        grdPedidos->SetCells(0, linha, rtl::FormatFloat("0000000", e.Numero));
        grdPedidos->SetCells(1, linha, e.DataEntrada > 0 ? rtl::FormatDateTime("dd/mm/yyyy", e.DataEntrada) : "");
        grdPedidos->SetCells(2, linha, e.NotaFiscal ? std::to_string(e.NotaFiscal) : "");
        grdPedidos->SetCells(3, linha, e.NomeRemetente);
        grdPedidos->SetCells(4, linha, rtl::FormatCurr(",0.00", e.TotalNota));
        ++linha;
    }
}

TParametroArray TFormPedCompraProdutoSelecao::Parametros() {
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", Variant::FromDate(FramePeriodo->GetDataInicial()));
    AdicionarParametro(p, "DATA_FINAL", Variant::FromDate(FramePeriodo->GetDataFinal()));
    AdicionarParametro(p, "PREVISAO_INICIAL", Variant::FromDate(FramePrevisao->GetDataInicial()));
    AdicionarParametro(p, "PREVISAO_FINAL", Variant::FromDate(FramePrevisao->GetDataFinal()));
    // Lists as one value each, an entry a line (the report matches them bound).
    std::vector<int> pedidos;
    // Only the order numbers go to the report; the date, name and total in Pedidos serve the grid
    // alone.
    for (const TEntradaCompra& e : Pedidos) pedidos.push_back(e.Numero);
    AdicionarParametro(p, "LISTA_PRODUTOS", Variant(ListaParametro(Produtos)));
    AdicionarParametro(p, "FORNECEDOR", Variant(FrameRemetente->GetCodigo()));
    AdicionarParametro(p, "RESPONSAVEL", Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "LISTA_PEDIDOS", Variant(ListaParametro(pedidos)));
    AdicionarParametro(p, "SITUACAO_PEDIDO", Variant(cbSituacao->ItemIndex()));
    AdicionarParametro(p, "TIPO_RELATORIO", Variant(rgTipoRelatorio->ItemIndex()));
    return p;
}

void TFormPedCompraProdutoSelecao::VisualizaImprime(ui::TObject* Sender) {
    // Both periods must pass before the report runs. The product and order lists are not checked
    // here, so either may be empty.
    if (!FramePeriodo->Validar(true, true) || !FramePrevisao->Validar(true, true)) return;
    ExecutarRelatorio(Sender, "ListagemPedCompra2", Parametros());
    TFormMSelecRel::VisualizaImprime(Sender);
}

// Ties each form class to a text key. These keys are separate from the report names given to
// ExecutarRelatorio, so renaming one does not rename the other.
void RegistrarSelecoesCompras() {
    RegistrarTela<TFormSelecaoRetencoesEntrada>("Retenes1");
    RegistrarTela<TFormHistoricoComprasSelecao>("Histricodecompras1");
    RegistrarTela<TFormPedCompraProdutoSelecao>("Pedidosporproduto1");
}

}  // namespace quarv
