/*
 * Builds the screen for batches of orders and two of its report selections, by city and by
 * product. The batch form takes an order range, a period, a city and a seller and hands them to
 * its data module, which adds the matching orders to the batch being edited. Its report menu opens
 * a selection window with the batch on screen, and that window turns its filter frames into named
 * parameters for a report. Period frames hold pointers to the dates of the form they sit on, so
 * those dates are read only after the frame has validated.
 */
#include "business/sales/UnitLotes.h"

#include "business/sales/FiltrosEntregaTroca.h"
#include "business/products/filtroProdutos.h"
#include "business/sales/LotesPedidoDados.h"
#include "business/sales/UnitSERomaneio.h"
#include "business/sales/filtroPedido.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoNumero.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// Puts the label at y and the field 16 below it. An empty label text skips the label but not the
// offset, so the second order field, given y 16, still lands at 32, level with the first.
TEdicaoNumero* numero(ui::TComponent& dono, ui::TWinControl* pai, const char* nome, const char* rotulo, int x, int y,
                      const char* formato) {
    if (*rotulo) ui::Place<ui::TLabel>(pai, &dono, std::string("lb") + nome, x, y, 90, 16, rotulo);
    auto* e = ui::Place<TEdicaoNumero>(pai, &dono, nome, x, y + 16, 80, 21);
    e->SetDisplayFormat(formato);
    return e;
}

// Both selection constructors call this, and the static flag lets only the first call register the
// reports. It has to run before ExecutarRelatorio asks for "LotesCidade1" or "LotesCidade2" by
// name.
void registrarRelatorios() {
    static bool feito = false;
    if (feito) return;
    feito = true;
    RegistrarRelatoriosPadrao();
    TRelatorio("LotesCidade1", "Lotes por Cidade", "LotesCidade1.xml").Registrar();
    TRelatorio("LotesCidade2", "Lotes por Cidade (paisagem)", "LotesCidade2.xml").Registrar();
}

}  // namespace

// montar() runs once the base constructor is done, since it hangs its controls on the panel, grid,
// data source and menu that the base class provides.
TFormLotes::TFormLotes(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormLotes::TFormLotes(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar) : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Null when there is no data module or when the one passed in is of another class, so callers test
// the result before using it.
TDMLotesPedido* TFormLotes::DMLotes() const { return dynamic_cast<TDMLotesPedido*>(FDM); }

TDMCadastro* TFormLotes::CriarDM() { return ui::New<TDMLotesPedido>(this); }

// Order matters in places: the period frame must exist before the city field, which is placed from
// its width, and the grid columns before the loop that locks them.
void TFormLotes::montar() {
    SetName("FormLotes");
    SetCaption("Lotes de pedidos");
    SetClientWidth(900);
    SetClientHeight(540);
    edNumero = CampoCadastro(*this, SBEdicao, "edNumero", "Lote nº", "NUMERO", 8, 4, 70);
    edNumero->SetReadOnly(true);
    edDataSaida = CampoCadastro(*this, SBEdicao, "edDataSaida", "Data de saída", "DATASAIDA", 86, 4, 96);
    edValorTotal = CampoCadastro(*this, SBEdicao, "edValorTotal", "Valor total R$:", "VALORTOTAL", 190, 4, 110);
    edValorTotal->SetReadOnly(true);
    CampoCadastro(*this, SBEdicao, "edPesoLiquido", "Peso líquido", "PESOLIQTOTAL", 308, 4, 100)->SetReadOnly(true);
    CampoCadastro(*this, SBEdicao, "edPesoBruto", "Peso bruto", "PESOBRUTOTOTAL", 416, 4, 100)->SetReadOnly(true);
    RotuloCadastro(*this, SBEdicao, "lbObservacoes", "Observações", 8, 48);
    auto* obs = ui::Place<ui::TDBMemo>(SBEdicao, this, "mmObservacoes", 8, 64, 508, 50);
    obs->SetDataSource(&DSLocal);
    obs->SetDataField("OBSERVACOES");

    // The selection of the orders to add.
    auto* selecao = ui::Place<ui::TGroupBox>(SBEdicao, this, "gbSelecao", 8, 120, 768, 96);
    selecao->SetCaption("Seleção de pedidos");
    edPedidoInicial = numero(*this, selecao, "edPedidoInicial", "Pedido:", 8, 16, "0000000");
    ui::Place<ui::TLabel>(selecao, this, "lbPedidoA", 92, 36, 12, 16, "a");
    edPedidoFinal = numero(*this, selecao, "edPedidoFinal", "", 106, 16, "0000000");
    framePeriodo = ColocarFrame<TframeFiltroDataIniFin>(selecao, this, "framePeriodo", 194, 14);
    framePeriodo->SetCaption("Período");
    // The frame works on this form's dates through their addresses; btnAdicionarClick() finds the
    // chosen period there after Validar.
    framePeriodo->DataInicial = &FDataInicial;
    framePeriodo->DataFinal = &FDataFinal;
    // The rest of the row is placed from the frame's real width. Each step is a control's width
    // plus a gap of 8: the city field is 150 wide, so the seller starts at +158, and 80 more for
    // the seller puts the button at +246.
    const int xCidade = framePeriodo->Left() + framePeriodo->Width() + 8;
    ui::Place<ui::TLabel>(selecao, this, "lbCidade", xCidade, 16, 60, 16, "Cidade:");
    edCidade = ui::Place<ui::TEdit>(selecao, this, "edCidade", xCidade, 32, 150, 21);
    edVendedor = numero(*this, selecao, "edVendedor", "Vendedor", xCidade + 158, 16, "00000");
    btnAdicionar = ui::Place<ui::TButton>(selecao, this, "btnAdicionar", xCidade + 246, 30, 90, 25, "Adicionar");
    btnAdicionar->OnClick = [this](ui::TObject*) { btnAdicionarClick(); };

    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(SBEdicao);
    // The alignment is dropped first, because an aligned control takes its place from its parent
    // and the bounds set next would not hold.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 222, 768, 260);
    ColunasCadastro(*GrdDetalhe, {{"VENDA", 80},
                                  {"DATA", 80},
                                  {"CLIENTE", 60},
                                  {"NOME_RAZAOSOCIAL", 200},
                                  {"TOTALGERAL", 90},
                                  {"CIDADE", 120},
                                  {"NOME_VENDEDOR", 120}});
    // Starts at 1 so that the order number in column 0 stays editable; the other columns are
    // locked and greyed.
    for (int i = 1; i < GrdDetalhe->Columns().Count(); ++i) {
        GrdDetalhe->Columns()[i]->ReadOnly = true;
        GrdDetalhe->Columns()[i]->Color = ui::clBtnFace;
    }

    // Adds one entry to the report menu and returns it for the form to keep. The form owns the
    // item, and the action lives inside the click handler, so it outlasts this call.
    auto relatorio = [this](const char* nome, const char* texto, std::function<void()> acao) {
        auto* m = new ui::TMenuItem(this);
        m->SetName(nome);
        m->SetCaption(texto);
        m->OnClick = [acao = std::move(acao)](ui::TObject*) { acao(); };
        MenuRelatorios->Items().Add(m);
        return m;
    };
    // A batch report's selection, modal, with the batch shown now.
    auto abrirSelecao = [this]<class F>(F*) {
        // The unnamed argument only carries the window's class: callers pass a null pointer cast
        // to it, and it is never read.
        TDMLotesPedido* d = DMLotes();
        auto* f = ui::New<F>(nullptr);
        // 0 stands for no batch and is sent when the table is closed or empty. The field is read
        // only after both tests, as an empty table has no record to take it from.
        f->SetLote(d && d->TabelaPrincipal.Active() && !d->TabelaPrincipal.IsEmpty()
                       ? d->TabelaPrincipal.FieldByName("NUMERO")->AsInteger()
                       : 0);
        f->ShowModal();
        // The window was created without an owner, so it has to be freed here.
        ui::Free(f);
    };
    // Each entry keeps its own copy of abrirSelecao, which holds just the form pointer, so the
    // handlers still work after montar() has returned.
    Romaneio1 = relatorio("Romaneio1", "&Romaneio...",
                          [abrirSelecao] { abrirSelecao(static_cast<TFormSERomaneio*>(nullptr)); });
    PorProduto1 = relatorio("PorProduto1", "Por &produto...",
                            [abrirSelecao] { abrirSelecao(static_cast<TFormSELotesProduto*>(nullptr)); });
    PorCidade1 = relatorio("PorCidade1", "Por &cidade...",
                           [abrirSelecao] { abrirSelecao(static_cast<TFormSELotesCidade*>(nullptr)); });
}

// The batch number is read-only, so the cursor goes to the first field the user can fill in.
void TFormLotes::AoEntrarEdicao() {
    if (edDataSaida->CanFocus()) edDataSaida->SetFocus();
}

// The base class sets its own buttons first. "Adicionar" then follows the state of the batch
// table, and is off without a data module; btnAdicionarClick() tests the same condition again.
void TFormLotes::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    TDMLotesPedido* d = DMLotes();
    btnAdicionar->SetEnabled(d && db::InEditModes(d->TabelaPrincipal.State()));
}

void TFormLotes::btnAdicionarClick() {
    TDMLotesPedido* d = DMLotes();
    // Both checks come before anything changes, so a refused click leaves the selection as the
    // user typed it.
    if (!d || !db::InEditModes(d->TabelaPrincipal.State())) return;
    if (!framePeriodo->Validar(true)) return;
    // The button is off during the call. The handler below shows the error and does not pass it
    // on, so the line that turns the button back on is reached in that case too.
    btnAdicionar->SetEnabled(false);
    try {
        // A city made only of blanks arrives as an empty string.
        d->AdicionarPedidos(static_cast<int>(edPedidoInicial->Valor()), static_cast<int>(edPedidoFinal->Valor()),
                            FDataInicial, FDataFinal, rtl::Trim(edCidade->Text()), static_cast<int>(edVendedor->Valor()));
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
    btnAdicionar->SetEnabled(true);
    edPedidoInicial->Limpar(false);
    edPedidoFinal->Limpar(false);
    framePeriodo->Limpar();
    edCidade->SetText("");
    edVendedor->Limpar(false);
    if (edPedidoInicial->CanFocus()) edPedidoInicial->SetFocus();
}

// ---- "Lotes por cidade - Seleção" ----

TFormSELotesCidade::TFormSELotesCidade(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSELotesCidade");
    SetCaption("Lotes por cidade - Seleção");
    SetClientWidth(480);
    SetClientHeight(220);
    registrarRelatorios();
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFin>(SbSelecao, this, "FramePeriodo", 8, 8);
    FramePeriodo->SetCaption("Período");
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    FrameLote = ColocarFrame<TframeFiltroLotePedidos>(SbSelecao, this, "FrameLote", 8,
                                                     FramePeriodo->Top() + FramePeriodo->Height() + 8);
    // Has to come last, since it uses both frames. FLote is still 0 here; a caller's batch arrives
    // later, through SetLote().
    NovaSelecao();
}

void TFormSELotesCidade::SetLote(int Lote) {
    // Kept as well as shown, because NovaSelecao() sets the frame from FLote: a window opened for
    // batch 25 goes back to 25 on a new selection.
    FLote = Lote;
    FrameLote->SetLote(Lote);
}

void TFormSELotesCidade::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameLote->SetLote(FLote);
    TFormMSelecRel::NovaSelecao();
    FramePeriodo->SetFocus();
}

void TFormSELotesCidade::VisualizaImprime(ui::TObject* Sender) {
    // Zero means no date. Clearing both first keeps the period of an earlier run out of this one
    // if the frame leaves a date untouched.
    FDataInicial = FDataFinal = 0;
    if (!FramePeriodo->Validar(false, true)) return;
    std::string titulo = "Lotes por Cidade";
    // The period joins the title only when both ends are given, as "Lotes por Cidade - dd/mm/yyyy
    // a dd/mm/yyyy"; with one end open the title stays plain.
    if (FDataInicial != 0 && FDataFinal != 0)
        titulo += " - " + rtl::FormatDateTime("dd/mm/yyyy", FDataInicial) + " a " +
                  rtl::FormatDateTime("dd/mm/yyyy", FDataFinal);
    TParametroArray p;
    // Both templates receive this same set, so a parameter name can't be changed for one of them
    // alone.
    AdicionarParametro(p, "DATAINI", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATAFIN", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "LOTE", rtl::Variant(FrameLote->GetLote()));
    AdicionarParametro(p, "TITULO", rtl::Variant(titulo));
    // Orientation 1 picks the landscape template; any other value falls to the portrait one.
    ExecutarRelatorio(Sender, Orientacao() == 1 ? "LotesCidade2" : "LotesCidade1", p);
}

// ---- "Lotes por produto - Seleção" ----

TFormSELotesProduto::TFormSELotesProduto(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSELotesProduto");
    SetCaption("Lotes por produto - Seleção");
    SetClientWidth(660);
    SetClientHeight(420);
    registrarRelatorios();
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFin>(SbSelecao, this, "FramePeriodo", 8, 8);
    FramePeriodo->SetCaption("Período");
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    // y runs down the window: each frame starts 8 below the real bottom of the one above, so a
    // frame of another height moves those under it.
    int y = FramePeriodo->Top() + FramePeriodo->Height() + 8;
    FramePedido = ColocarFrame<TframeFiltroPedido>(SbSelecao, this, "FramePedido", 8, y);
    y += FramePedido->Height() + 8;
    FrameLote = ColocarFrame<TframeFiltroLotePedidos>(SbSelecao, this, "FrameLote", 8, y);
    y += FrameLote->Height() + 8;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(SbSelecao, this, "FrameProdutos", 8, y);
    // The frame is given the form's own list, so VisualizaImprime() reads the chosen codes from
    // FProdutos without asking the frame for them.
    FrameProdutos->Produtos = &FProdutos;
    FrameProdutos->SetEnterAdiciona();
    NovaSelecao();
}

void TFormSELotesProduto::SetLote(int Lote) {
    FLote = Lote;
    FrameLote->SetLote(Lote);
}

// Clears the period, products and order but puts the batch back to the caller's. The focus is set
// after the base class has done its own reset.
void TFormSELotesProduto::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameProdutos->Limpar();
    FramePedido->Limpar();
    FrameLote->SetLote(FLote);
    TFormMSelecRel::NovaSelecao();
    FramePeriodo->SetFocus();
}

void TFormSELotesProduto::VisualizaImprime(ui::TObject* Sender) {
    BtVisualizar->SetEnabled(false);
    BtImprimir->SetEnabled(false);
    // Turns both buttons back on in its destructor, which covers each way out: the early return on
    // a refused period, an exception from a filter or the report, and the normal end.
    struct Reabilitar {
        TFormSELotesProduto& f;
        ~Reabilitar() {
            f.BtVisualizar->SetEnabled(true);
            f.BtImprimir->SetEnabled(true);
        }
    } reabilitar{*this};
    if (!FramePeriodo->Validar(true, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "LOTE", rtl::Variant(FrameLote->GetLote()));
    AdicionarParametro(p, "PEDIDO", rtl::Variant(FramePedido->GetNumeroValidado()));
    // The codes as one bound value, never written into the statement.
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    ExecutarRelatorio(Sender, "LotesProduto1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// Ties names of main menu items to their windows. A selection opened without a SetLote() call
// keeps batch 0, unlike one opened from the batch form's own report menu.
void RegistrarTelasLotes() {
    RegistrarTela<TFormLotes>("LotesdePedidos1");
    RegistrarTela<TFormSELotesCidade>("PorCidade2");
    RegistrarTela<TFormSELotesProduto>("PorProduto5");
    RegistrarTela<TFormSERomaneio>("RomaneiodeProdutos1");
}

}  // namespace quarv
