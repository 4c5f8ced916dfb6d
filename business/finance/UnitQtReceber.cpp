/*
 * Lets the user gather open receivables by filter, adjust their interest, fine, discount and fees
 * in a grid, and settle them together on one date into one account. The figures live in the data
 * module FDM: the handlers pass what is typed to it and then reload the boxes from it, so the
 * screen shows what the module accepted. Adding titles fills the module's selection, the grid
 * edits that selection, and the settle button checks date, payment method and account before
 * running it. A successful run starts a new settlement, while a failed one leaves the screen as it
 * was for another try.
 */
#include "business/finance/UnitQtReceber.h"

#include <cmath>

#include "business/finance/ContasDados.h"
#include "business/finance/FormaPagamentoDados.h"
#include "business/finance/JurosCarencia.h"
#include "business/finance/filtroConta.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/DialogosEdicao.h"
#include "framework/EdicaoData.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/NumeroInteiro.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

using rtl::Currency;

namespace {

// Shared by the date box's exit and the settle button, so both refuse an impossible date with the
// same words.
constexpr const char* MsgDataQuitacaoInvalida = "Data de quitação inválida";

// The account used when the payment method names none. CodigoContaChange also treats it as not
// being a bank, so it has no portfolios to choose from.
constexpr int kContaCaixa = 99999;

// Takes the owner before the parent, the reverse of ui::Place, so the two arguments must not be
// carried over in the same order.
ui::TLabel* rotulo(ui::TComponent* dono, ui::TWinControl* pai, const char* texto, int x, int y, int w = 110) {
    return ui::Place<ui::TLabel>(pai, dono, {}, x, y, w, 13, texto);
}

// Returns the frame it was given, so that creating, placing and storing can be one expression. The
// result has the base type, which is why the frames of a derived type are stored first and placed
// afterwards.
TFrameFiltroCampoEstrangeiro* quadro(TFrameFiltroCampoEstrangeiro* f, ui::TWinControl* pai, const char* nome, int x,
                                     int y, int largura) {
    f->Dispor(pai, nome, x, y, largura);
    return f;
}


// A number of the selection, typed as every number in the windows and
// refused naming its box when it is none.
ui::TEditNumero* inteiro(ui::TEditNumero* e, const char* campo) {
    ui::Numero(e, campo, {}, "0")->Inteiro = true;
    return e;
}

}  // namespace

// A null module makes the other constructor create one and open with a fresh settlement.
TFormQtReceber::TFormQtReceber(ui::TComponent* AOwner) : TFormQtReceber(AOwner, nullptr) {}

// The form owns the module in both cases, since the destructor deletes FDM whether it was created
// here or handed in; a caller must not delete it as well. FProprio decides just how the window
// starts and where the focus goes, not who frees the module.
TFormQtReceber::TFormQtReceber(ui::TComponent* AOwner, TDMQuitacaoReceber* Modulo)
    : ui::TForm(AOwner), FDM(Modulo), FProprio(Modulo == nullptr) {
    SetName("FormQtReceber");
    SetCaption("Quitação de contas a receber");
    SetClientWidth(980);
    SetClientHeight(640);
    KeyPreview = true;
    // Must come before montar, which takes the database and the selection dataset from the module.
    if (!FDM) FDM = new TDMQuitacaoReceber(nullptr, GetBancoDados());
    montar();
    // Registered after montar, when the controls that show the module's figures exist.
    FDM->RegistrarObservador(this);
    RestaurarPosicaoForm(*this);
    if (FProprio) {
        NovaQuitacao();
    } else {
        // With a module handed in, NovaQuitacao is skipped so that the module is not restarted.
        // Rates and totals are read from what it already holds, and the print boxes start unticked
        // instead of coming from the ini files.
        edDataQuitacao->SetData(0);
        FrameFP->SetCodigo(1);
        FrameFPChange();
        chkImprimirListagem->SetChecked(false);
        chkImprimirRecibos->SetChecked(false);
        carregarTaxas();
        Atualizar();
    }
    OnShow = [this](ui::TObject*) {
        if (FProprio) cbFiltro->SetFocus();
    };
    // Fills in the logged user whenever the window is activated with no responsible chosen; a code
    // already there is kept.
    OnActivate = [this](ui::TObject*) {
        if (FrameResponsavel->GetCodigo() == 0) FrameResponsavel->SetCodigo(Usuario.Codigo);
    };
    // caFree makes closing destroy the form, and with it the module, so the position is saved and
    // the selection emptied first.
    OnClose = [this](ui::TObject*, ui::TCloseAction& acao) {
        SalvarPosicaoForm(*this);
        FDM->LimparSelecao();
        acao = ui::caFree;
    };
    // Enter moves to the next control, as Tab does, and is swallowed by setting the key to 0. In
    // the grid it is let through for the grid's own use. The form sees the key first because
    // KeyPreview is on.
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        if (k == '\r' && ActiveControl() != GrdQuitacao) {
            k = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
}

// The order matters. The data source points at a dataset inside the module and outlives this body,
// so it is detached first; the module then forgets this observer, and is deleted last.
TFormQtReceber::~TFormQtReceber() {
    FDSSelecao.SetDataSet(nullptr);
    if (FDM) FDM->RemoverObservador(this);
    delete FDM;
}

// Runs once, from the constructor. Handlers set here may use controls created further down, so
// nothing should trigger them before montar ends.
void TFormQtReceber::montar() {
    db::TIBDatabase* bd = FDM->BancoDados();
    // Filters.
    rotulo(this, this, "Tipo de &filtro:", 8, 8);
    // The order of the items is part of the logic: cbFiltroChange takes index 1 as billing, and
    // AdicionarTitulos receives the index itself. A new kind of filter belongs at the end.
    cbFiltro = ui::Place<ui::TComboBox>(this, this, "cbFiltro", 8, 24, 180, 21);
    cbFiltro->Items().Add("Contas a receber");
    cbFiltro->Items().Add("Emissão de cobrança");
    cbFiltro->SetStyle(ui::csDropDownList);
    cbFiltro->SetItemIndex(0);
    cbFiltro->OnChange = [this](ui::TObject*) { cbFiltroChange(); };
    rotulo(this, this, "&Data", 200, 8);
    edDataQuitacao = ui::Place<TEdicaoData>(this, this, "edDataQuitacao", 200, 24, 100, 21);
    edDataQuitacao->DataDeDinheiro = true;
    edDataQuitacao->OnExit = [this](ui::TObject*) { edDataQuitacaoChange(); };

    GBFiltroREC = ui::Place<ui::TGroupBox>(this, this, "GBFiltroREC", 8, 52, 964, 160, "Filtro");
    FrameDevedor = new TFrameFiltroCliente(this);
    quadro(FrameDevedor, GBFiltroREC, "FrameDevedor", 8, 16, 330);
    FrameDevedor->SetCaption("&Devedor");
    FrameVencimento = ColocarFrame<TframeFiltroDataIniFin>(GBFiltroREC, this, "FrameVencimento", 346, 16);
    FrameVencimento->SetCaption("&Vencimento");
    FrameVencimento->SetPermitirVazio(true);
    // The frame is given the address of the form's own fields, so these must live as long as the
    // frame does. The same holds for the issue dates below.
    FrameVencimento->DataInicial = &FVencimentoInicial;
    FrameVencimento->DataFinal = &FVencimentoFinal;
    // Placed from the real width of the due date frame plus a gap of 8, so the two do not overlap
    // if that frame changes size.
    FrameEmissao = ColocarFrame<TframeFiltroDataIniFin>(GBFiltroREC, this, "FrameEmissao",
                                                        346 + FrameVencimento->Width() + 8, 16);
    FrameEmissao->SetCaption("&Emissão");
    FrameEmissao->SetPermitirVazio(true);
    FrameEmissao->DataInicial = &FEmissaoInicial;
    FrameEmissao->DataFinal = &FEmissaoFinal;
    // Separate from FDMFormaPagamento, created further down, because that one is narrowed by type
    // and is repositioned by Localizar. Sharing one module would carry the restriction and the
    // current record from one box to the other.
    FDMFormaFiltro = ui::New<TDMFormaPagamento>(this, bd, true);
    FDMFormaFiltro->SetName("DMFormaFiltro");
    FDMFormaFiltro->SetMostrarInativos(false);
    FrameFPFiltro = quadro(new TFrameFiltroCampoEstrangeiro(this), GBFiltroREC, "FrameFPFiltro", 8, 58, 330);
    FrameFPFiltro->Inicializar("&Forma de pagto.:", FDMFormaFiltro, "CODIGO", "SIGLA_DESCRICAO", "00000",
                               ClasseFormFormaPagamento());
    rotulo(this, GBFiltroREC, "C&idade", 8, 100);
    edCidade = ui::Place<ui::TEdit>(GBFiltroREC, this, "edCidade", 8, 116, 240, 21);
    rotulo(this, GBFiltroREC, "Lote", 256, 100, 60);
    edLote = inteiro(ui::Place<ui::TEditNumero>(GBFiltroREC, this, "edLote", 256, 116, 70, 21), "Lote");
    rotulo(this, GBFiltroREC, "Venda", 334, 100, 60);
    edVenda = inteiro(ui::Place<ui::TEditNumero>(GBFiltroREC, this, "edVenda", 334, 116, 80, 21), "Venda");
    rotulo(this, GBFiltroREC, "Limite:", 422, 100, 60);
    edLimite = ui::Place<ui::TEditMoeda>(GBFiltroREC, this, "edLimite", 422, 116, 100, 21);
    edLimite->Campo = "Limite";
    rotulo(this, GBFiltroREC, "Nº autorização:", 530, 100, 110);
    edNumAutorizacao = ui::Place<ui::TEdit>(GBFiltroREC, this, "edNumAutorizacao", 530, 116, 140, 21);
    // Has the same bounds as GBFiltroREC. The two share one place on the screen, and
    // cbFiltroChange shows one while hiding the other.
    GBFiltroCOB = ui::Place<ui::TGroupBox>(this, this, "GBFiltroCOB", 8, 52, 964, 160, "Cobrança");
    rotulo(this, GBFiltroCOB, "Nº da cobrança", 8, 20);
    edCobranca = inteiro(ui::Place<ui::TEditNumero>(GBFiltroCOB, this, "edCobranca", 8, 36, 100, 21), "Nº da cobrança");
    GBFiltroCOB->SetVisible(false);
    BtAdicionar = ui::Place<ui::TButton>(this, this, "BtAdicionar", 8, 218, 100, 25, "&Adicionar");
    BtAdicionar->OnClick = [this](ui::TObject*) { BtAdicionarClick(); };
    LbAguarde = ui::Place<ui::TLabel>(this, this, "LbAguarde", 120, 224, 80, 13, "Aguarde...");
    LbAguarde->SetVisible(false);
    Barra = ui::Place<ui::TProgressBar>(this, this, "Barra", 204, 222, 300, 17);
    Barra->SetVisible(false);

    // The titles.
    FDSSelecao.SetDataSet(&FDM->cdsSelecao);
    GrdQuitacao = ui::Place<ui::TDBGrid>(this, this, "GrdQuitacao", 8, 250, 964, 182);
    GrdQuitacao->SetDataSource(&FDSSelecao);
    GrdQuitacao->SetOptions(GrdQuitacao->Options() | ui::dgEditing);
    ColunasCadastro(*GrdQuitacao, {{"NUMDOC", 80},        {"FPV", 40},          {"DATA_VENCIMENTO", 76},
                                   {"VALOR_DEVIDO", 80},  {"VALOR_MULTA", 70},  {"JUROS", 70},
                                   {"DESCONTO", 70},      {"TAXA_COBRANCA", 70}, {"PERC_COMISSAO", 56},
                                   {"VALOR_COMISSAO", 70}, {"VALOR_RECEBIDO", 90}, {"TAXA_CUSTODIA", 70},
                                   {"DATA_EMISSAO", 76},  {"VALOR", 80},        {"NUMERO_AUTORIZACAO", 100},
                                   {"TOTAL_RECEBIDO", 80}, {"NOME_CLIENTE", 200}, {"NOME_COBRADOR", 160}});
    // Read-only is set by field name, so a column added to the list above can be edited unless its
    // name is put here too. The commission, for instance, is typed as a percentage while its
    // amount is locked.
    for (int i = 0; i < GrdQuitacao->Columns().Count(); ++i) {
        ui::TColumn* c = GrdQuitacao->Columns()[i];
        const std::string& n = c->FieldName();
        if (n == "FPV") c->Title.Caption = "FP";
        c->ReadOnly = n == "FPV" || n == "DATA_VENCIMENTO" || n == "VALOR_DEVIDO" || n == "VALOR_COMISSAO" ||
                      n == "DATA_EMISSAO" || n == "VALOR" || n == "NUMERO_AUTORIZACAO" || n == "TOTAL_RECEBIDO" ||
                      n == "NOME_CLIENTE" || n == "NOME_COBRADOR";
    }
    PrepararGradeQuitacao(*GrdQuitacao, *FDM);
    // F4 without Shift asks for a percentage and has the module apply it to the selected column.
    // The key is consumed just for the five amount columns; elsewhere it goes on to its usual
    // handling. If CalcularPercentual returns false, nothing is changed.
    GrdQuitacao->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState s) {
        if (k != ui::VK_F4 || (s & ui::ssShift)) return;
        db::TField* c = GrdQuitacao->SelectedField();
        if (!c) return;
        const std::string n = c->FieldName();
        if (n != "JUROS" && n != "VALOR_MULTA" && n != "TAXA_COBRANCA" && n != "TAXA_CUSTODIA" && n != "DESCONTO")
            return;
        k = 0;
        double p = 0;
        if (CalcularPercentual(p, 2)) FDM->AplicarPercentual(n, p);
    };
    MenuGrade = new ui::TPopupMenu(this);
    MenuGrade->SetName("MenuGrade");
    auto item = [&](const char* nome, const char* texto, std::function<void()> f) {
        auto* m = new ui::TMenuItem(this);
        m->SetName(nome);
        m->SetCaption(texto);
        m->OnClick = [f = std::move(f)](ui::TObject*) { f(); };
        MenuGrade->Items().Add(m);
        return m;
    };
    Removeritem1 = item("Removeritem1", "&Remover item", [this] { FDM->RemoverItem(); });
    // Ctrl is required so that plain Delete stays available for editing the text of a cell.
    Removeritem1->SetShortCut(ui::ShortCut(ui::VK_DELETE, ui::ssCtrl));
    Removertodos1 = item("Removertodos1", "Remover &todos", [this] { FDM->RemoverTodos(); });
    Mostrardetalhesdottulo1 = item("Mostrardetalhesdottulo1", "Mostrar &detalhes do título...", [this] { FDM->MostrarTitulo(); });
    Mostrardetalhesdavenda1 = item("Mostrardetalhesdavenda1", "Mostrar detalhes da &venda...", [this] { FDM->MostrarVenda(); });
    GrdQuitacao->SetPopupMenu(MenuGrade);

    // Totals.
    int x = 8;
    // Places one total and moves x on for the next: 118 for the box and 28 more when it has a
    // percent button. From 8, the received amount stands at 8, the discount at 126 with its button
    // at 238, and the interest at 272. The order of the calls is therefore the order on the
    // screen.
    auto total = [&](const char* nome, const char* texto, bool editavel, ui::TSpeedButton** botao, const char* dica) {
        rotulo(this, this, texto, x, 440, 110);
        auto* e = ui::Place<ui::TEditMoeda>(this, this, nome, x, 456, 110, 21);
        e->Campo = ui::CampoDoRotulo(texto);
        e->Formato = "R$ ,0.00";
        e->SetReadOnly(!editavel);
        // The button's name drops the first two letters of the box's name, so edTotalDesc gives
        // btnTotalDesc; a box name needs a two-letter prefix for this to work. Boxes without a
        // button also get no exit or key handler.
        if (botao) {
            *botao = ui::Place<ui::TSpeedButton>(this, this, std::string("btn") + (nome + 2), x + 112, 456, 23, 21, "%");
            (*botao)->SetHint(dica);
            (*botao)->ShowHint = true;
            ui::TSpeedButton* b = *botao;
            // The handlers copy the pointer to the box instead of referring to the local variable,
            // because they run long after montar has returned.
            b->OnClick = [this, e](ui::TObject*) { CalcularPercentualSubTotal(e); };
            e->OnExit = [this, e](ui::TObject*) { edTotalExit(e); };
            e->OnKeyDown = [this, e](ui::TObject*, ui::TKey& k, ui::TShiftState s) {
                if (k == ui::VK_F4 && !(s & ui::ssShift)) {
                    k = 0;
                    CalcularPercentualSubTotal(e);
                }
            };
            x += 28;
        }
        x += 118;
        return e;
    };
    edValorRecebido = total("edValorRecebido", "Valor recebido", false, nullptr, "");
    edTotalDesc = total("edTotalDesc", "Descon&to", true, &btnTotalDesc, "Definir desconto");
    edTotalJuros = total("edTotalJuros", "J&uros", true, &btnTotalJuros, "Definir juros");
    edTotalMulta = total("edTotalMulta", "&Multa", true, &btnTotalMulta, "Definir multa");
    edTaxaCobranca = total("edTaxaCobranca", "Taxa de cobrança", false, nullptr, "");
    edComissao = total("edComissao", "Comissão", false, nullptr, "");

    // How the money came in.
    FrameJurosCarencia = new TframeJurosCarencia(this);
    FrameJurosCarencia->SetParent(this);
    FrameJurosCarencia->SetBounds(8, 486, 330, 62);
    FrameJurosCarencia->SetOnChange([this](ui::TObject*) { JurosCarenciaChange(); });
    chkConcederDescontoAntecipado = ui::Place<ui::TCheckBox>(this, this, "chkConcederDescontoAntecipado", 8, 554, 330,
                                                             17, "Conceder desconto no recebimento antecipado");
    // The configuration parameter decides whether the user may change this option; carregarTaxas
    // still shows the module's value when the box is disabled.
    chkConcederDescontoAntecipado->SetEnabled(
        LerConfiguracaoBool("receber.quitacao.permitir_desconto_antecipado", false, false, bd));
    chkConcederDescontoAntecipado->OnClick = [this](ui::TObject*) { chkConcederDescontoAntecipadoClick(); };
    FDMFormaPagamento = ui::New<TDMFormaPagamento>(this, bd, true);
    FDMFormaPagamento->SetMostrarInativos(false);
    // Narrows the list by a mask of type bits. BtQuitarClick still tests the type of the chosen
    // method, so the list is not the last word.
    FDMFormaPagamento->SetFiltroTipo(1 | 4);
    FrameFP = quadro(new TFrameFiltroCampoEstrangeiro(this), this, "FrameFP", 346, 486, 290);
    FrameFP->Inicializar("F&orma de pagamento", FDMFormaPagamento, "CODIGO", "SIGLA_DESCRICAO", "00000",
                         ClasseFormFormaPagamento());
    FrameFP->SetOnAlterar([this](ui::TObject*) { FrameFPChange(); });
    FrameConta = ColocarFrame<TframeFiltroConta>(this, this, "FrameConta", 642, 486);
    FrameConta->BancoDados = bd;
    // Needed because FrameFPChange falls back to the cash account, which the frame must be able to
    // show.
    FrameConta->SetIncluirContaCaixa(true);
    FrameConta->SetMostrarSituacao(false);
    FrameConta->OnAlterar = [this] { CodigoContaChange(); };
    lbCarteira = rotulo(this, this, "Carteira:", 346, 530, 60);
    cbCarteira = ui::Place<ui::TComboBox>(this, this, "cbCarteira", 346, 546, 80, 21);
    FrameResponsavel = new TFrameFiltroFuncionario(this);
    quadro(FrameResponsavel, this, "FrameResponsavel", 434, 530, 300);
    FrameResponsavel->SetCaption("&Responsável");
    rotulo(this, this, "Crédito:", 742, 530, 60);
    // Calculated by atualizarDataCredito and not typed, so it is read-only and left out of the Tab
    // order.
    edDataCredito = ui::Place<ui::TEdit>(this, this, "edDataCredito", 742, 546, 90, 21);
    edDataCredito->SetReadOnly(true);
    edDataCredito->TabStop = false;
    chkImprimirRecibos = ui::Place<ui::TCheckBox>(this, this, "chkImprimirRecibos", 8, 584, 140, 17, "Imprimir recibos");
    chkImprimirListagem =
        ui::Place<ui::TCheckBox>(this, this, "chkImprimirListagem", 156, 584, 140, 17, "Imprimir listagem");
    BtQuitar = ui::Place<ui::TButton>(this, this, "BtQuitar", 780, 604, 90, 27, "&Quitar");
    BtQuitar->OnClick = [this](ui::TObject*) { BtQuitarClick(); };
    BtCancelar = ui::Place<ui::TButton>(this, this, "BtCancelar", 880, 604, 90, 27, "&Cancelar");
    BtCancelar->OnClick = [this](ui::TObject*) { Close(); };
}

// ---- Settlement ----------------------------------------------------------------------------

void TFormQtReceber::carregarTaxas() {
    FrameJurosCarencia->Carregar(FDM->UsarTaxasTitulo(), FDM->Carencia(), FDM->TaxaJuros(), FDM->TaxaMulta());
    // The click handler is taken off while the box is set from the module. It calls this method
    // itself, so a click event raised by SetChecked would come straight back here.
    chkConcederDescontoAntecipado->OnClick = nullptr;
    chkConcederDescontoAntecipado->SetChecked(FDM->ConcederDescontoAntecipado());
    chkConcederDescontoAntecipado->OnClick = [this](ui::TObject*) { chkConcederDescontoAntecipadoClick(); };
}

// The module is restarted first, since the date, rates and totals shown below are read from it.
// Used at opening and again after each successful settlement.
void TFormQtReceber::NovaQuitacao() {
    FDM->NovaQuitacao();
    Barra->SetVisible(false);
    LbAguarde->SetVisible(false);
    // BtQuitarClick disables the button before running and relies on this line to enable it again
    // after success.
    BtQuitar->SetEnabled(true);
    edDataQuitacao->SetData(FDM->DataQuitacao());
    carregarTaxas();
    // FrameFPChange is called even when the method is already 1, so that an account chosen for the
    // previous settlement goes back to the method's own.
    if (FrameFP->GetCodigo() != 1) FrameFP->SetCodigo(1);
    FrameFPChange();
    // Only a master user may name someone else as responsible; for the others the box is locked on
    // their own code.
    FrameResponsavel->SetLiberado(Usuario.Master != 0);
    FrameResponsavel->SetCodigo(Usuario.Codigo);
    FrameResponsavel->SetEnabled(Usuario.Master != 0);
    Atualizar();
    lerOpcoesImpressao();
}

// Overwrites the boxes with the module's totals, so an amount typed in one of them must reach the
// module through edTotalExit before this runs.
void TFormQtReceber::Atualizar() {
    edValorRecebido->SetValor(FDM->TotalRecebido());
    edTotalDesc->SetValor(FDM->TotalDesconto());
    edTotalJuros->SetValor(FDM->TotalJuros());
    edTotalMulta->SetValor(FDM->TotalMulta());
    edTaxaCobranca->SetValor(FDM->TotalTaxaCobranca());
    edComissao->SetValor(FDM->TotalComissao());
}

void TFormQtReceber::cbFiltroChange() {
    const bool cobranca = cbFiltro->ItemIndex() == 1;
    GBFiltroREC->SetVisible(!cobranca);
    GBFiltroCOB->SetVisible(cobranca);
    // The interest and grace settings are switched off while filtering by billing.
    FrameJurosCarencia->Habilitar(!cobranca);
}

// Also goes back to the first kind of filter. The explicit cbFiltroChange makes its group visible
// again, which BtAdicionarClick needs in order to focus the debtor box afterwards.
void TFormQtReceber::limparFiltros() {
    cbFiltro->SetItemIndex(0);
    cbFiltroChange();
    FrameDevedor->Limpar();
    FrameVencimento->Limpar();
    FrameEmissao->Limpar();
    FrameFPFiltro->Limpar();
    // The list type is spelled out because the boxes are of different classes and share just the
    // TEdit base.
    for (ui::TEdit* e : std::initializer_list<ui::TEdit*>{edCidade, edVenda, edLote, edNumAutorizacao, edLimite, edCobranca})
        e->SetText("");
}

// Collects the boxes of both groups, hidden or not, and passes the index of the filter kind along
// with them. The filters are cleared after a successful load; an exception leaves them filled in,
// so the user can correct and repeat.
void TFormQtReceber::BtAdicionarClick() {
    if (!FrameVencimento->Validar(false, true) || !FrameEmissao->Validar(false, true)) return;
    if (edDataQuitacao->Vazia()) {
        edDataQuitacao->SetFocus();
        throw rtl::Exception("Informe a data para quitação");
    }
    TFiltroQuitacao f;
    f.Cliente = FrameDevedor->GetCodigo();
    f.NumeroAutorizacao = rtl::Trim(edNumAutorizacao->Text());
    f.FormaPagamento = FrameFPFiltro->GetCodigo();
    f.Cobranca = ui::ValorInteiro(*edCobranca);
    f.Lote = ui::ValorInteiro(*edLote);
    f.Venda = ui::ValorInteiro(*edVenda);
    f.Limite = edLimite->Valor();
    f.Cidade = rtl::Trim(edCidade->Text());
    f.VencimentoInicial = FrameVencimento->GetDataInicial();
    f.VencimentoFinal = FrameVencimento->GetDataFinal();
    f.EmissaoInicial = FrameEmissao->GetDataInicial();
    f.EmissaoFinal = FrameEmissao->GetDataFinal();
    // Disabled so that a second click cannot start another load during this one. Both the normal
    // and the exception path must enable it again.
    BtAdicionar->SetEnabled(false);
    try {
        FDM->AdicionarTitulos(cbFiltro->ItemIndex(), f, Barra, LbAguarde);
    } catch (...) {
        BtAdicionar->SetEnabled(true);
        throw;
    }
    BtAdicionar->SetEnabled(true);
    Atualizar();
    limparFiltros();
    FrameDevedor->SetFocus();
}

// Every check comes before the button is disabled, so an early return or exception leaves it
// usable.
void TFormQtReceber::BtQuitarClick() {
    if (edDataQuitacao->Vazia()) {
        ui::MessageDlg("Data da quitação não pode ser nula", ui::mtError, ui::mbOK);
        return;
    }
    rtl::TDateTime digitada = 0;
    if (!edDataQuitacao->TentarData(digitada)) {
        ui::MessageDlg(MsgDataQuitacaoInvalida, ui::mtError, ui::mbOK);
        return;
    }
    // Typed and not left yet: the date the box holds is the settlement's.
    if (std::floor(digitada) != FDM->DataQuitacao()) edDataQuitacaoChange();
    const int forma = FrameFP->GetCodigo();
    // Localizar has to come before GetTipo, which reads the record it found; the short-circuit
    // keeps that order and skips the search when no method is chosen. Only type 0 passes.
    if (forma <= 0 || !FDMFormaPagamento->Localizar("CODIGO", std::to_string(forma)) ||
        FDMFormaPagamento->GetTipo() != 0)
        throw rtl::Exception("Forma de pagamento inválida.\r\rSelecione uma forma de pagamento à vista");
    if (FrameConta->CodigoConta <= 0) {
        ui::MessageDlg("Selecione a conta bancária a contabilizar", ui::mtError, ui::mbOK);
        FrameConta->edNumConta->SetFocus();
        return;
    }
    // Saved before running because NovaQuitacao reads the options back at the end; saved later,
    // the ticks just made would be replaced by the older ones.
    gravarOpcoesImpressao();
    BtQuitar->SetEnabled(false);
    try {
        FDM->Executar(forma, FrameConta->CodigoConta, FrameResponsavel->GetCodigo(), rtl::Trim(cbCarteira->Text()),
                      chkImprimirListagem->Checked(), chkImprimirRecibos->Checked(), Barra, LbAguarde);
    } catch (...) {
        BtQuitar->SetEnabled(true);
        throw;
    }
    // Reached only when Executar did not throw, so a failed settlement keeps its selection and
    // values on the screen.
    NovaQuitacao();
}

// Starts from the defaults, so an empty or unknown method gives the cash account and no credit
// delay. A method with CONTA 0 and DIAS_CREDITO 2 gives account 99999 and a delay of 2.
void TFormQtReceber::FrameFPChange() {
    const int forma = FrameFP->GetCodigo();
    FDiasCredito = 0;
    FProximoDiaUtil = false;
    int conta = kContaCaixa;
    if (forma > 0 && FDMFormaPagamento->Localizar("CODIGO", std::to_string(forma))) {
        db::TDataSet& t = FDMFormaPagamento->TabelaPrincipal;
        if (t.FieldByName("CONTA")->AsInteger() > 0) conta = t.FieldByName("CONTA")->AsInteger();
        FDiasCredito = t.FieldByName("DIAS_CREDITO")->AsInteger();
        FProximoDiaUtil = t.FieldByName("DATA_CREDITO_PROXIMO_DIA_UTIL")->AsInteger() != 0;
    }
    FrameConta->SetConta(conta);
    CodigoContaChange();
    atualizarDataCredito();
}

// Reloads the portfolios for the current account. The text is read before the list is cleared and
// survives if the new account has the same portfolio; otherwise it is emptied. Without a bank
// account the box is empty and disabled, so the settlement receives an empty portfolio.
void TFormQtReceber::CodigoContaChange() {
    const int conta = FrameConta->CodigoConta;
    const bool banco = conta > 0 && conta != kContaCaixa;
    const std::string digitada = rtl::Trim(cbCarteira->Text());
    cbCarteira->Items().Clear();
    if (banco) {
        auto lista = CarteirasBancarias(conta, FDM->BancoDados());
        for (int i = 0; i < lista->Count(); ++i) cbCarteira->Items().Add((*lista)[i]);
    }
    if (!banco || cbCarteira->Items().IndexOf(digitada) < 0) cbCarteira->SetText("");
    cbCarteira->SetEnabled(banco);
    lbCarteira->SetEnabled(banco);
}

// Must run after a change to the date or to the method's credit terms, as it combines both. When
// the date cannot be read the box is cleared, so that no credit date from an earlier value
// remains.
void TFormQtReceber::atualizarDataCredito() {
    rtl::TDateTime d = 0;
    if (!edDataQuitacao->TentarData(d)) {
        edDataCredito->SetText("");
        return;
    }
    d = DataCredito(d, FDiasCredito, FProximoDiaUtil);
    edDataCredito->SetText(rtl::FormatDateTime("dd/mm/yyyy", d));
}

void TFormQtReceber::edDataQuitacaoChange() {
    rtl::TDateTime d = 0;
    // A date that cannot be one is told, and stays to be mended: nothing is
    // settled on it, nor on the one before it.
    if (!edDataQuitacao->Vazia() && !edDataQuitacao->TentarData(d)) {
        atualizarDataCredito();
        ui::MessageDlg(MsgDataQuitacaoInvalida, ui::mtError, ui::mbOK);
        return;
    }
    if (!edDataQuitacao->Vazia()) FDM->ValidarDataQuitacao(d);
    // Written back from the module, so that the box and the settlement hold the same date after
    // validation.
    if (!edDataQuitacao->Vazia()) edDataQuitacao->SetData(FDM->DataQuitacao());
    atualizarDataCredito();
}

void TFormQtReceber::JurosCarenciaChange() {
    // SetTaxas takes the fine before the interest, while Carregar in carregarTaxas takes the
    // interest before the fine. Copying the order from one call to the other would swap the two
    // rates.
    FDM->SetTaxas(FrameJurosCarencia->GetPadrao(), FrameJurosCarencia->GetCarencia(), FrameJurosCarencia->GetTaxaMulta(),
                  FrameJurosCarencia->GetTaxaJuros());
    carregarTaxas();
}

void TFormQtReceber::chkConcederDescontoAntecipadoClick() {
    // Calls the module only on a real change; the reload below then sets the box to what the
    // module holds.
    if (chkConcederDescontoAntecipado->Checked() != FDM->ConcederDescontoAntecipado())
        FDM->SetConcederDescontoAntecipado(chkConcederDescontoAntecipado->Checked());
    carregarTaxas();
}

// Only a changed total is handed over, so tabbing through the boxes leaves the titles' amounts
// alone. With a discount of 10.00 in the module, leaving the box at 10.00 does nothing, while
// 12.50 calls DefinirDescontoTotal. The reload then shows the totals that result.
void TFormQtReceber::edTotalExit(ui::TEditMoeda* Edit) {
    const Currency valor = Edit->Valor();
    if (Edit == edTotalDesc && valor != FDM->TotalDesconto()) FDM->DefinirDescontoTotal(valor);
    else if (Edit == edTotalJuros && valor != FDM->TotalJuros()) FDM->DefinirJurosTotal(valor);
    else if (Edit == edTotalMulta && valor != FDM->TotalMulta()) FDM->DefinirMultaTotal(valor);
    Atualizar();
}

// Turns a percentage of the total due into an amount rounded to cents: 2.5% of 1,234.50 is
// 30.8625, shown as 30.86. This fills just the box; the module gets the amount through
// edTotalExit.
void TFormQtReceber::CalcularPercentualSubTotal(ui::TEditMoeda* Edit) {
    double p = 0;
    if (!CalcularPercentual(p, 2)) return;
    Edit->SetValor(rtl::RoundCurrHalfUp(FDM->TotalDevido() * (p / 100.0), 2));
}

// ---- Print options -------------------------------------------------------------------------

void TFormQtReceber::lerOpcoesImpressao() {
    const rtl::TIniFile maquina(ArquivoIniComum());
    const rtl::TIniFile usuario(ArquivoIniUsuario());
    // The user's file wins, then the machine's, then false. With ImprimirRecibos on for the
    // machine and absent for the user, the box is ticked. The section is the form's Name, so
    // renaming the form would lose the saved choices.
    for (auto [chave, caixa] : {std::pair{"ImprimirRecibos", chkImprimirRecibos},
                                std::pair{"ImprimirListagem", chkImprimirListagem}})
        caixa->SetChecked(usuario.ReadBool(Name(), chave, maquina.ReadBool(Name(), chave, false)));
}

// Writes to the user's file alone, leaving the machine's defaults as they are for other users.
// Section and keys must match those of lerOpcoesImpressao.
void TFormQtReceber::gravarOpcoesImpressao() {
    rtl::TIniFile usuario(ArquivoIniUsuario());
    usuario.WriteBool(Name(), "ImprimirRecibos", chkImprimirRecibos->Checked());
    usuario.WriteBool(Name(), "ImprimirListagem", chkImprimirListagem->Checked());
    usuario.UpdateFile();
}

void PrepararGradeQuitacao(ui::TDBGrid& Grade, TDMQuitacaoReceber& DM) {
    NavegacaoGradeEdicao(Grade, [] { return true; });
    // The handler keeps a reference to the module, which must therefore live as long as the grid
    // can paint.
    Grade.OnGetCellColors = [&DM](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                  ui::TFont& fonte) {
        // In the focused and selected cell the title's colour becomes the background; in the
        // others it colours the text.
        if ((estado & ui::gdFocused) && (estado & ui::gdSelected)) fundo = DM.CorTitulo();
        else fonte.Color = DM.CorTitulo();
    };
}

// The key under which the screen is registered differs from the form's Name, which is used for the
// ini section; changing one does not change the other.
void RegistrarQuitacaoReceber() { RegistrarTela<TFormQtReceber>("Quitao2"); }

}  // namespace quarv
