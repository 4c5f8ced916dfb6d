/*
 * Settles payables in bulk: the filters choose accounts that the data module loads into a
 * selection, the user adjusts amounts in the grid, and the module settles them against one account
 * and date. The module owns the selection, the totals per creditor and the settlement date; this
 * form registers as its observer and redraws the totals from it. Modules come first, then the
 * controls, then the observer, then Reiniciar, as each step uses the one before. After a
 * settlement, cheques and receipts are printed before the form starts over.
 */
#include "business/banking/UnitQtPagar.h"

#include "business/banking/DesdobramentoPagamentos.h"
#include "business/banking/ValoresBanco.h"
#include "business/finance/FormaPagamentoDados.h"
#include "business/finance/ImpressaoCheques.h"
#include "business/finance/ImpressaoRecibo.h"
#include "business/finance/UnitContas.h"
#include "business/finance/filtroConta.h"
#include "business/purchases/filtroCompra.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/GruposDados.h"
#include "registers/HistoricoPessoaSelecao.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

using rtl::Currency;

namespace {

// Names the section in both INI files and is used for reading and writing alike; changing it makes
// the form lose sight of preferences already saved.
constexpr const char* kSecao = "QuitaçãoPagar";

ui::TLabel* rotulo(ui::TComponent* dono, ui::TWinControl* pai, const char* texto, int x, int y, int w = 110) {
    return ui::Place<ui::TLabel>(pai, dono, {}, x, y, w, 13, texto);
}


}  // namespace

TFormQtPagar::TFormQtPagar(ui::TComponent* AOwner, db::TIBDatabase* BancoDados) : ui::TForm(AOwner) {
    SetName("FormQtPagar");
    SetCaption("Quitação de contas a pagar");
    SetClientWidth(980);
    SetClientHeight(640);
    KeyPreview = true;
    FDM = ui::New<TDMQuitacaoPagar>(this, BancoDados ? BancoDados : GetBancoDados());
    FDMPessoas = ui::New<TDMPessoas2>(this, FDM->BancoDados(), true);
    montar();
    // Registered only after montar, because Atualizar writes to the total boxes and the creditor
    // tab, which are null until then.
    FDM->RegistrarObservador(this);
    RestaurarPosicaoForm(*this);
    {
        const rtl::TIniFile maquina(ArquivoIniComum());
        const rtl::TIniFile usuario(ArquivoIniUsuario());
        // The user's file wins, the machine's file serves as its default, and false is the last
        // resort. If the user's file lacks the key and the machine's says true, the box opens
        // ticked.
        chkOrdenarSelecao->SetChecked(
            usuario.ReadBool(kSecao, "OrdenarSelecao", maquina.ReadBool(kSecao, "OrdenarSelecao", false)));
        // Passed on explicitly, so the module agrees with the box whether or not setting it from
        // code raises the click event.
        FDM->SetOrdenarSelecao(chkOrdenarSelecao->Checked());
    }
    Reiniciar();
    OnShow = [this](ui::TObject*) { edDataQuitacao->SetFocus(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction& acao) {
        SalvarPosicaoForm(*this);
        rtl::TIniFile usuario(ArquivoIniUsuario());
        // Only the user's file is written, so the machine-wide default stays as it was for
        // everyone else.
        usuario.WriteBool(kSecao, "OrdenarSelecao", chkOrdenarSelecao->Checked());
        usuario.UpdateFile();
        acao = ui::caFree;
    };
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        // Enter acts as Tab everywhere but in the grid, which keeps the key for itself.
        if (k == '\r' && ActiveControl() != GrdQuitacao) {
            k = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
}

TFormQtPagar::~TFormQtPagar() {
    // The data sources release the module's datasets first, then the form leaves the observer
    // list, so that no later notification reaches a form being destroyed.
    FDSSelecao.SetDataSet(nullptr);
    FDSCredor.SetDataSet(nullptr);
    if (FDM) FDM->RemoverObservador(this);
}

// Builds every control and ties it to the modules, so FDM and FDMPessoas must already exist. It
// sets no starting values for the settlement; that is left to Reiniciar.
void TFormQtPagar::montar() {
    db::TIBDatabase* bd = FDM->BancoDados();
    rotulo(this, this, "&Data da quitação", 8, 8, 120);
    edDataQuitacao = ui::Place<TEdicaoData>(this, this, "edDataQuitacao", 8, 24, 100, 21);
    edDataQuitacao->DataDeDinheiro = true;
    // The date is taken when the field loses focus, not at each keystroke, so half-typed dates
    // never reach the module.
    edDataQuitacao->OnExit = [this](ui::TObject*) { edDataQuitacaoChange(); };

    gbFiltro = ui::Place<ui::TGroupBox>(this, this, "gbFiltro", 8, 52, 964, 188, "Filtro");
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFin>(gbFiltro, this, "FramePeriodo", 8, 18);
    FramePeriodo->SetCaption("Vencimento:");
    FramePeriodo->SetPermitirVazio(true);
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    FramePeriodo->SetOnChange([this](ui::TObject*) { CredorPeriodoChange(); });
    // The three combo boxes start to the right of the period frame, whatever its width. For a
    // frame 200 wide they fall at 224, 432 and 640.
    const int xDespesa = 24 + FramePeriodo->Width();
    auto caixa = [&](const char* nome, const char* texto, int x, int y, int w) {
        rotulo(this, gbFiltro, texto, x, y, w);
        auto* c = ui::Place<ui::TComboBox>(gbFiltro, this, nome, x, y + 16, w, 21);
        return c;
    };
    FrameDespesa = caixa("FrameDespesa", "Despesa:", xDespesa, 20, 200);
    FrameGrupo = caixa("FrameGrupo", "Grupo:", xDespesa + 208, 20, 200);
    FrameCredorAvulso = caixa("FrameCredorAvulso", "Credor:", xDespesa + 416, 20, 220);
    // Two creditor filters live side by side: the combo above takes a name as the payables hold
    // it, while this frame picks a registered person by code. Only this one drives the balance and
    // the history button.
    FrameCredor = new TFrameFiltroCampoEstrangeiro(this);
    FrameCredor->Dispor(gbFiltro, "FrameCredor", 8, 86, 400);
    FrameCredor->Inicializar("Credor", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000", ClasseFormDoMenu("Pessoas1"));
    FrameCredor->SetOnAlterar([this](ui::TObject*) { CredorPeriodoChange(); });
    FramePedido = ui::Place<TFrameFiltroCompra>(gbFiltro, this, "FramePedido", 416, 86, 140, 40);
    chkCooperado = ui::Place<ui::TCheckBox>(gbFiltro, this, "chkCooperado", 568, 90, 110, 17, "Cooperado");
    chkNaoCooperado = ui::Place<ui::TCheckBox>(gbFiltro, this, "chkNaoCooperado", 568, 110, 110, 17, "Não-cooperado");
    rotulo(this, gbFiltro, "&Limite:", 8, 134, 80);
    edLimite = ui::Place<ui::TEditMoeda>(gbFiltro, this, "edLimite", 8, 150, 100, 21);
    edLimite->Campo = "Limite";
    edLimite->AceitaNegativo = true;   // refused by the window's own rule, in its words
    rotulo(this, gbFiltro, "Saldo:", 116, 134, 80);
    edSaldo = ui::Place<ui::TEdit>(gbFiltro, this, "edSaldo", 116, 150, 100, 21);
    edSaldo->SetReadOnly(true);
    edSaldo->TabStop = false;
    btnTransferirSaldo = ui::Place<ui::TButton>(gbFiltro, this, "btnTransferirSaldo", 222, 148, 30, 25, "<<");
    btnTransferirSaldo->SetHint("Usar o saldo como limite");
    btnTransferirSaldo->ShowHint = true;
    btnTransferirSaldo->OnClick = [this](ui::TObject*) { btnTransferirSaldoClick(); };
    btnImprimirHistorico =
        ui::Place<ui::TButton>(gbFiltro, this, "btnImprimirHistorico", 260, 148, 130, 25, "Imprimir Histórico");
    btnImprimirHistorico->SetEnabled(false);
    btnImprimirHistorico->OnClick = [this](ui::TObject*) { btnImprimirHistoricoClick(); };
    FrameFormaPagto = new TFrameFiltroCampoEstrangeiro(this);
    FrameFormaPagto->Dispor(gbFiltro, "FrameFormaPagto", 416, 134, 340);
    FrameFormaPagto->Inicializar("Forma de Pagto.:", FDM->FDMFormaPagamento, "CODIGO", "DESCRICAO", "00000",
                                 ClasseFormDoMenu("FormasdePagamento1"));
    BtAdicionar = ui::Place<ui::TButton>(gbFiltro, this, "BtAdicionar", 864, 146, 90, 27, "&Adicionar");
    BtAdicionar->OnClick = [this](ui::TObject*) { BtAdicionarClick(); };

    gbContabilizar = ui::Place<ui::TGroupBox>(this, this, "gbContabilizar", 8, 246, 560, 74, "Contabilizar em:");
    FrameConta = ColocarFrame<TframeFiltroConta>(gbContabilizar, this, "FrameConta", 8, 22);
    FrameConta->BancoDados = bd;
    // The cash account must be on offer here, since Reiniciar selects it as the starting account.
    FrameConta->SetIncluirContaCaixa(true);
    FrameConta->SetMostrarSituacao(false);
    FrameConta->OnAlterar = [this] { FrameContaCodigoChange(); };
    FrameResponsavel = new TFrameFiltroFuncionario(this);
    // The width fills what the account frame leaves: starting at 16 plus that frame's width and
    // ending at 544, it keeps 16 pixels free inside the 560-wide box.
    FrameResponsavel->Dispor(gbContabilizar, "FrameResponsavel", 16 + FrameConta->Width(), 20,
                             544 - 16 - FrameConta->Width());
    FrameResponsavel->SetCaption("Responsavel");
    FrameResponsavel->SetDisplayFormat("00000");

    chkEmitirCheques = ui::Place<ui::TCheckBox>(this, this, "chkEmitirCheques", 580, 252, 120, 17, "Emitir cheques");
    chkEmitirCheques->OnClick = [this](ui::TObject*) { chkEmitirChequesClick(); };
    rgEmitirCheques = ui::Place<ui::TRadioGroup>(this, this, "rgEmitirCheques", 580, 272, 240, 44);
    rgEmitirCheques->SetColumns(2);
    // The order of these two items matters: BtQuitarClick reads index 1 as one cheque per
    // creditor, and index 0 as one per payment.
    rgEmitirCheques->Items().Add("Por pagamento");
    rgEmitirCheques->Items().Add("Por credor");
    rgEmitirCheques->SetItemIndex(0);
    chkImprimirCheques =
        ui::Place<ui::TCheckBox>(this, this, "chkImprimirCheques", 706, 252, 120, 17, "Imprimir cheques");
    chkImprimirRecibos =
        ui::Place<ui::TCheckBox>(this, this, "chkImprimirRecibos", 832, 252, 130, 17, "Imprimir recibos");
    chkOrdenarSelecao = ui::Place<ui::TCheckBox>(this, this, "chkOrdenarSelecao", 832, 282, 130, 17, "Ordenar seleção");
    chkOrdenarSelecao->OnClick = [this](ui::TObject*) { FDM->SetOrdenarSelecao(chkOrdenarSelecao->Checked()); };

    pcPagamentos = ui::Place<ui::TPageControl>(this, this, "pcPagamentos", 8, 326, 964, 210);
    auto pagina = [&](const char* nome, const char* texto) {
        auto* t = new ui::TTabSheet(this);
        t->SetName(nome);
        t->SetCaption(texto);
        t->SetPageControl(pcPagamentos);
        return t;
    };
    tsPagamentos = pagina("tsPagamentos", "Pagamentos");
    tsTotalCredor = pagina("tsTotalCredor", "Totais por credor");
    FDSSelecao.SetDataSet(&FDM->cdsSelecao);
    GrdQuitacao = ui::Place<ui::TDBGrid>(tsPagamentos, this, "GrdQuitacao", 0, 0, 956, 222);
    GrdQuitacao->SetAlign(ui::alClient);
    GrdQuitacao->SetDataSource(&FDSSelecao);
    GrdQuitacao->SetOptions(GrdQuitacao->Options() | ui::dgEditing);
    ColunasCadastro(*GrdQuitacao, {{"ID", 60},
                                   {"NUMERO_DOCUMENTO", 110},
                                   {"NOTA_FISCAL", 70},
                                   {"DATA_VENCIMENTO", 76},
                                   {"VALOR_DEVIDO", 86},
                                   {"JUROS", 76},
                                   {"DESCONTO", 76},
                                   {"VALOR_PAGO", 90},
                                   {"VALOR_RESTANTE", 86},
                                   {"NOME_CREDOR", 170},
                                   {"SIGLA_FP", 40}});
    for (int i = 0; i < GrdQuitacao->Columns().Count(); ++i) {
        ui::TColumn* c = GrdQuitacao->Columns()[i];
        const std::string& n = c->FieldName();
        // Columns that describe the payable are locked and greyed; the ID, interest, discount,
        // amount paid and payment form stay editable. The amount paid also gets a button, which
        // opens its breakdown.
        const bool leitura = n == "NUMERO_DOCUMENTO" || n == "NOTA_FISCAL" || n == "DATA_VENCIMENTO" ||
                             n == "VALOR_DEVIDO" || n == "VALOR_RESTANTE" || n == "NOME_CREDOR";
        c->ReadOnly = leitura;
        if (leitura) c->Color = ui::clBtnFace;
        if (n == "VALOR_PAGO") c->ButtonStyle = ui::TColumn::cbsEllipsis;
    }
    NavegacaoGradeEdicao(*GrdQuitacao, [] { return true; });
    GrdQuitacao->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                          ui::TFont& fonte) {
        // The cell with the focus shows the status colour as its background, and the others show
        // it as text colour.
        if ((estado & ui::gdFocused) && (estado & ui::gdSelected)) fundo = CorLinha();
        else fonte.Color = CorLinha();
    };
    GrdQuitacao->OnEditButtonClick = [this](ui::TObject*) { AbrirDesdobramento(); };
    GrdQuitacao->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState s) {
        // F4 counts only without modifiers, so Alt+F4 still closes the window. F5 opens the
        // account search only from the ID column. A key handled here is zeroed so that the grid
        // does not act on it again.
        if (k == ui::VK_F4 && !(s & (ui::ssShift | ui::ssCtrl | ui::ssAlt))) {
            k = 0;
            AbrirDesdobramento();
        } else if (k == ui::VK_F5 && GrdQuitacao->SelectedField() &&
                   GrdQuitacao->SelectedField()->FieldName() == "ID") {
            k = 0;
            FDM->PesquisarContas();
        }
    };
    FDSCredor.SetDataSet(&FDM->cdsTotalCredor);
    grdTotalCredor = ui::Place<ui::TDBGrid>(tsTotalCredor, this, "grdTotalCredor", 0, 0, 956, 222);
    grdTotalCredor->SetAlign(ui::alClient);
    grdTotalCredor->SetDataSource(&FDSCredor);
    grdTotalCredor->SetReadOnly(true);
    // Shows the flag as "!" or as nothing, with null read as false. The field is looked up while
    // the window is being built, so the dataset must already have its fields by then.
    FDM->cdsTotalCredor.FieldByName("ATENCAO")->OnGetText = [](db::TField& f, std::string& texto, bool) {
        texto = !f.IsNull() && f.AsBoolean() ? "!" : "";
    };
    ColunasCadastro(*grdTotalCredor,
                    {{"CODIGO", 60}, {"NOME", 300}, {"JUROS", 90}, {"DESCONTO", 90}, {"VALOR_PAGO", 100}, {"ATENCAO", 30}});
    // Makes a popup menu with a single PIX item and returns both, so that std::tie can store them
    // in two members at once. The action is moved into the item's handler, which keeps it alive as
    // long as the item.
    auto menu = [&](const char* nomeMenu, const char* nomeItem, std::function<void()> f) {
        auto* m = new ui::TPopupMenu(this);
        m->SetName(nomeMenu);
        auto* i = new ui::TMenuItem(this);
        i->SetName(nomeItem);
        i->SetCaption("Pagar com PI&X...");
        i->OnClick = [f = std::move(f)](ui::TObject*) { f(); };
        m->Items().Add(i);
        return std::pair{m, i};
    };
    std::tie(MenuSelecao, PagarcomPIX1) = menu("MenuSelecao", "PagarcomPIX1", [this] { FDM->PagarComPIXSelecao(); });
    GrdQuitacao->SetPopupMenu(MenuSelecao);
    std::tie(MenuCredor, MenuItem1) = menu("MenuCredor", "MenuItem1", [this] { FDM->PagarComPIXCredor(); });
    grdTotalCredor->SetPopupMenu(MenuCredor);

    int x = 8;
    // Each call places one read-only box and moves x on by 140, the box's 130 plus a gap of 10, so
    // the three stand at 8, 148 and 288. The order of the calls is the order on screen.
    auto total = [&](const char* nome, const char* texto) {
        rotulo(this, this, texto, x, 544, 130);
        auto* e = ui::Place<ui::TEdit>(this, this, nome, x, 560, 130, 21);
        e->SetReadOnly(true);
        e->TabStop = false;
        x += 140;
        return e;
    };
    edTotalQuitacao = total("edTotalQuitacao", "Total da quitação:");
    edTotalDescontos = total("edTotalDescontos", "Total de descontos:");
    edTotalJuros = total("edTotalJuros", "Total dos juros:");
    LbAguarde = ui::Place<ui::TLabel>(this, this, "LbAguarde", 8, 596, 80, 13, "Aguarde...");
    LbAguarde->SetVisible(false);
    Barra = ui::Place<ui::TProgressBar>(this, this, "Barra", 92, 594, 400, 17);
    Barra->SetVisible(false);
    BtQuitar = ui::Place<ui::TButton>(this, this, "BtQuitar", 780, 600, 90, 27, "&Quitar");
    BtQuitar->OnClick = [this](ui::TObject*) { BtQuitarClick(); };
    BtCancelar = ui::Place<ui::TButton>(this, this, "BtCancelar", 880, 600, 90, 27, "&Cancelar");
    BtCancelar->OnClick = [this](ui::TObject*) { Close(); };
    // The lists are loaded while the window is built; neither Reiniciar nor limparFiltros reloads
    // them, so a value stored later is missing from the drop-down until the window is opened
    // again.
    listarValores(*FrameDespesa, "DESPESA");
    listarValores(*FrameGrupo, "GRUPO");
    listarValores(*FrameCredorAvulso, "NOME_CREDOR");
}

// The distinct values the payables hold in the column (a name of this list).
void TFormQtPagar::listarValores(ui::TComboBox& Caixa, const char* Coluna) {
    // A column name cannot be bound as a query parameter and is joined into the SQL text below, so
    // it has to be checked before that text is built.
    ValidarIdentificador(Coluna);
    Caixa.Items().Clear();
    ConsultarLinhas(
        std::string("select distinct ") + Coluna + " from PAGAR where " + Coluna + " is not null order by 1",
        [](db::TIBSQL&) {}, [&](db::TIBSQL& q) { Caixa.Items().Add(q.Fields(0)->AsString()); }, FDM->BancoDados());
    Caixa.SetItemIndex(-1);
    Caixa.SetText("");
}

// Judges the selection's current record, so during painting it relies on the grid having placed
// the dataset on the row being drawn. Red means the settlement date is past the due date: due on
// the 10th, settling on the 10th gives green and on the 11th red. A closed dataset or a missing
// due date gives green.
ui::TColor TFormQtPagar::CorLinha() {
    db::TDataSet& s = FDM->cdsSelecao;
    if (!s.Active() || s.FieldByName("DATA_VENCIMENTO")->IsNull()) return ui::clGreen;
    return FDM->DataQuitacao() > s.FieldByName("DATA_VENCIMENTO")->AsDateTime() ? ui::clRed : ui::clGreen;
}

void TFormQtPagar::Atualizar() {
    edTotalQuitacao->SetText(MoedaTexto(FDM->TotalQuitacao()));
    edTotalDescontos->SetText(MoedaTexto(FDM->TotalDesconto()));
    edTotalJuros->SetText(MoedaTexto(FDM->TotalJuros()));
    // Image 0 and the "(!)" in the caption both signal that some creditor needs attention, so the
    // warning is visible while the other tab is in front.
    tsTotalCredor->ImageIndex = FDM->CredorComAtencao() ? 0 : 1;
    tsTotalCredor->SetCaption(FDM->CredorComAtencao() ? "Totais por credor (!)" : "Totais por credor");
}

// Brings the form to the state of a new settlement, both at opening and after one succeeds. The
// module starts over first, and Atualizar comes last so that the boxes show its new totals. The
// typed filters are not touched here; BtAdicionarClick clears them after each load.
void TFormQtPagar::Reiniciar() {
    FDM->NovaQuitacao();
    Barra->SetVisible(false);
    LbAguarde->SetVisible(false);
    BtQuitar->SetEnabled(true);
    const rtl::TDateTime hoje = DiaLojaPadrao(FDM->BancoDados());
    edDataQuitacao->SetData(hoje);
    // Setting the field from code does not make it lose focus, so its OnExit handler does not run
    // and the module must be given the date directly.
    FDM->SetDataQuitacao(hoje);
    // Only a user with Master set may name someone else as responsible; for the others the frame
    // is fixed on their own code.
    FrameResponsavel->SetLiberado(Usuario.Master != 0);
    FrameResponsavel->SetCodigo(Usuario.Codigo);
    FrameResponsavel->SetEnabled(Usuario.Master != 0);
    FrameConta->SetConta(ContaCaixa);
    // Called by hand after the account is set, so the cheque options follow the cash account even
    // if the frame raises no change.
    FrameContaCodigoChange();
    chkEmitirCheques->SetChecked(false);
    chkImprimirCheques->SetChecked(false);
    chkImprimirRecibos->SetChecked(false);
    chkEmitirChequesClick();
    FrameFormaPagto->SetCodigo(TParametros(FDM->BancoDados()).GetFormaPagamentoPagarPadrao());
    chkCooperado->SetChecked(true);
    chkNaoCooperado->SetChecked(true);
    Atualizar();
}

// Empties what narrows a search and leaves alone what belongs to the settlement: date, account,
// responsible and printing options. The balance and the history button are reset explicitly, as
// they depend on the creditor just cleared.
void TFormQtPagar::limparFiltros() {
    FrameCredorAvulso->SetText("");
    FrameDespesa->SetText("");
    FrameGrupo->SetText("");
    FramePeriodo->Limpar();
    FramePedido->Limpar();
    edLimite->SetText("");
    FrameCredor->Limpar();
    edSaldo->SetText(MoedaTexto(Currency()));
    chkCooperado->SetChecked(true);
    chkNaoCooperado->SetChecked(true);
    FrameFormaPagto->SetCodigo(TParametros(FDM->BancoDados()).GetFormaPagamentoPagarPadrao());
    btnImprimirHistorico->SetEnabled(false);
}

void TFormQtPagar::BtAdicionarClick() {
    if (!FramePeriodo->Validar(false, true)) return;
    const Currency limite = edLimite->Valor();
    // Zero is accepted and counts as no limit in the test below; only a negative value is refused.
    if (limite < Currency()) throw rtl::Exception("Limite não pode ser inferior a 0");
    const std::string despesa = rtl::Trim(FrameDespesa->Text()), grupo = rtl::Trim(FrameGrupo->Text()),
                      credorAvulso = rtl::Trim(FrameCredorAvulso->Text());
    const int credor = FrameCredor->GetCodigo(), pedido = FramePedido->GetNumero();
    // Loading everything needs a confirmation. Both membership boxes ticked count as no
    // restriction, while one unticked is already a filter. The payment form is left out of the
    // test because it is preset from the parameters and says nothing about what the user chose.
    if (FramePeriodo->edDataINI->Vazia() && FramePeriodo->edDataFIN->Vazia() && despesa.empty() &&
        grupo.empty() && credorAvulso.empty() && pedido == 0 && limite.IsZero() && credor == 0 &&
        chkCooperado->Checked() && chkNaoCooperado->Checked() &&
        ui::MessageDlg("Você está prestes a adicionar TODAS as contas a pagar! Confirma?", ui::mtConfirmation,
                       ui::mbYesNo, ui::mbNo) != ui::mrYes)
        return;
    BtAdicionar->SetEnabled(false);
    try {
        // Mind the argument order: non-members come before members, and the final date before the
        // initial one. Neighbouring arguments share a type, so a swap would compile without
        // complaint.
        FDM->AdicionarContas(despesa, grupo, chkNaoCooperado->Checked(), chkCooperado->Checked(),
                             FrameFormaPagto->GetCodigo(), Barra, LbAguarde, credor, limite, pedido, credorAvulso,
                             FramePeriodo->GetDataFinal(), FramePeriodo->GetDataInicial());
    } catch (...) {
        BtAdicionar->SetEnabled(true);
        throw;
    }
    BtAdicionar->SetEnabled(true);
    // Reached only when the load succeeded; after an exception the filters stay as typed.
    limparFiltros();
    Atualizar();
    if (FrameDespesa->CanFocus()) FrameDespesa->SetFocus();
}

void TFormQtPagar::CredorPeriodoChange() {
    // Zeroed before anything else, so that each early return below leaves 0 on screen and not the
    // balance of the creditor chosen before.
    edSaldo->SetText(MoedaTexto(Currency()));
    const int credor = FrameCredor->GetCodigo();
    btnImprimirHistorico->SetEnabled(credor > 0);
    if (credor <= 0) return;
    // SaldoCredor works on the person the module is positioned on, so the creditor has to be
    // located first; one that is not found keeps the zero balance.
    if (!FDMPessoas->Localizar("CODIGO", std::to_string(credor)) || FDMPessoas->TabelaPrincipal.IsEmpty()) return;
    // The balance is tied to a date only when the parameter is 0 and the period has an end: then
    // that end date is passed. With the parameter at 1, or without an end date, 0 is passed.
    const bool porData =
        TParametros(FDM->BancoDados()).GetValorBaseLimiteCreditoPagamento() == 0 && FramePeriodo->GetDataFinal() > 0;
    edSaldo->SetText(MoedaTexto(SaldoCredor(*FDMPessoas, porData ? FramePeriodo->GetDataFinal() : 0)));
}

// Cheques can be issued only from an account other than cash. Going back to cash also unticks the
// option, and this comes before the last call so that the dependent controls are disabled with it.
void TFormQtPagar::FrameContaCodigoChange() {
    const bool banco = FrameConta->CodigoConta != ContaCaixa;
    chkEmitirCheques->SetEnabled(banco);
    if (!banco) chkEmitirCheques->SetChecked(false);
    chkEmitirChequesClick();
}

void TFormQtPagar::chkEmitirChequesClick() {
    rgEmitirCheques->SetEnabled(chkEmitirCheques->Checked());
    // Disabling does not untick the box; a leftover tick has no effect, because BtQuitarClick also
    // requires that cheques were issued.
    chkImprimirCheques->SetEnabled(chkEmitirCheques->Checked());
}

// Copies the formatted text as it stands. A negative balance can be copied too, and
// BtAdicionarClick then refuses it as a limit.
void TFormQtPagar::btnTransferirSaldoClick() { edLimite->SetText(edSaldo->Text()); }

void TFormQtPagar::btnImprimirHistoricoClick() {
    const int credor = FrameCredor->GetCodigo();
    if (credor <= 0 || !FramePeriodo->Validar(false, true)) return;
    TFormHistoricoPessoaSelecao* f = AbrirHistoricoPessoa(0);
    if (!f) return;
    f->AdicionarPessoa(credor);
    f->SetDataInicial(FramePeriodo->GetDataInicial());
    f->SetDataFinal(FramePeriodo->GetDataFinal());
}

void TFormQtPagar::edDataQuitacaoChange() {
    rtl::TDateTime d = 0;
    // Text that is no date leaves the module with the last good one. The grid is repainted because
    // its colours are worked out from the settlement date while it draws.
    if (edDataQuitacao->TentarData(d)) FDM->SetDataQuitacao(d);
    GrdQuitacao->Repaint();
}

void TFormQtPagar::AbrirDesdobramento() {
    db::TField* campo = GrdQuitacao->SelectedField();
    // F4 calls this from any column, so the column is checked here and not only at the button.
    if (!campo || campo->FieldName() != "VALOR_PAGO") return;
    db::TDataSet& s = FDM->cdsSelecao;
    // An empty selection is acceptable only while a new row is being inserted, since that row does
    // not count as a record yet. It is posted and then put in edit mode, so the breakdown always
    // works on a stored row.
    if (!s.Active() || (s.IsEmpty() && s.State() != db::TDataSetState::dsInsert)) return;
    if (s.State() == db::TDataSetState::dsInsert) s.Post();
    if (s.State() != db::TDataSetState::dsEdit) s.Edit();
    // The filter on the payments is on for as long as the dialog is open and is lifted on both
    // ways out, after the dialog is freed; left on, it would hide payments from later work on the
    // module.
    FDM->FiltrarPagamentos();
    auto* f = new TFormDesdobramentoPagamentos(this, *FDM);
    try {
        f->ShowModal();
    } catch (...) {
        ui::Free(f);
        FDM->CancelarFiltroPagamentos();
        throw;
    }
    ui::Free(f);
    FDM->CancelarFiltroPagamentos();
}

void TFormQtPagar::BtQuitarClick() {
    rtl::TDateTime data = 0;
    if (!edDataQuitacao->TentarData(data)) throw rtl::Exception("Data de quitação inválida");
    const int conta = FrameConta->CodigoConta;
    if (conta == 0) throw rtl::Exception("Conta a contabilizar inválida");
    // Given to the module again, so the settlement uses the date on screen even when the field has
    // not lost focus since it was typed.
    FDM->SetDataQuitacao(data);
    BtQuitar->SetEnabled(false);
    // Re-enables the button when the method ends by any route: the early returns, an exception or
    // success.
    struct TReabilitar {
        ui::TButton* b;
        ~TReabilitar() { b->SetEnabled(true); }
    } reabilitar{BtQuitar};
    int cheque = 0;
    const bool emitir = conta != ContaCaixa && chkEmitirCheques->Checked();
    if (emitir) {
        // The suggested number is padded to six digits, 42 becoming "000042". Cancelling the
        // prompt abandons the whole settlement before anything has been settled.
        std::string texto = rtl::Format("%.6d", {FDM->ProximoNumeroCheque(conta)});
        if (!ui::InputQuery("Emitir cheques", "Informe o nº do primeiro cheque: ", texto)) return;
        // A cheque's number has six digits: a text that is none, or longer,
        // is refused naming it, never cut or taken as 0.
        cheque = rtl::KeyedToInt(texto, "Nº do primeiro cheque");
        if (cheque > 999999) throw rtl::EConvertError(rtl::TypedRefusal(texto, "Nº do primeiro cheque"));
    }
    // The variable cheque is passed to Quitar and read afterwards as the last number to print, so
    // the first number is set aside here.
    const int primeiro = cheque;
    // A false result leaves the selection on screen, with nothing printed and no restart, so the
    // user can go on from there.
    if (!FDM->Quitar(Barra, LbAguarde, rgEmitirCheques->ItemIndex() == 1, cheque, emitir,
                     FrameResponsavel->GetCodigo(), conta))
        return;
    if (emitir && chkImprimirCheques->Checked()) imprimirCheques(conta, primeiro, cheque);
    // The receipts come from the items the module has just settled, so they must be offered before
    // Reiniciar makes it start over.
    if (chkImprimirRecibos->Checked()) oferecerRecibos();
    Reiniciar();
}

void TFormQtPagar::imprimirCheques(int Conta, int Primeiro, int Ultimo) {
    TParametros p(FDM->BancoDados());
    TSelecaoCheques s;
    s.Conta = Conta;
    s.ChequeInicial = Primeiro;
    s.ChequeFinal = Ultimo;
    const int tipo = static_cast<int>(p.GetTipoImpressaoCheque());
    // Types 0, 1 and 3 share one routine, which receives the type; type 2 prints through the
    // layout kept in the parameters, and any other value is refused with an exception.
    if (tipo == 0 || tipo == 1 || tipo == 3) ImprimirCheques(s, false, 0, tipo, FDM->BancoDados());
    else if (tipo == 2) ImprimirChequesLayout(s, false, p.GetLayoutCheque(), FDM->BancoDados());
    else throw rtl::Exception("Tipo de impressão de cheques não definido");
}

void TFormQtPagar::oferecerRecibos() {
    const TItemDocumentoArray& itens = FDM->ItensQuitados();
    if (itens.empty()) return;
    std::string lista;
    // Builds one line per settled payment, with a line break before each but the first. Here Yes
    // is the default button, unlike the confirmation for loading all accounts, since the payments
    // are already settled and only paper is at stake.
    for (const TItemDocumento& i : itens)
        lista += (lista.empty() ? "" : "\r\n") + rtl::Format("Documento nº: %s, pagamento nº %d", {i.Documento, i.Numero});
    if (ui::MessageDlg("Confirma a emissão do(s) recibo(s) de pagamento(s) abaixo?\r\n\r\n" + lista,
                       ui::mtConfirmation, ui::mbYesNo, ui::mbYes) != ui::mrYes)
        return;
    ImprimirReciboPagamentoItens(0, itens, 0, false, rtl::MaxDateTime, rtl::MinDateTime, "", FDM->BancoDados());
}

void RegistrarQuitacaoPagar() {
    RegistrarTela<TFormQtPagar>("Quitao1");
    // Besides the window, this installs the progress notice for settlements. Each call opens a
    // progress form and returns the function that frees it, so the caller must run that function
    // once, and only once, when the work ends.
    RegistrarProgressoQuitacao([](const std::string& texto) -> std::function<void()> {
        TFProgresso* f = TFProgresso::Inicializar(texto, 0, false);
        return [f] { ui::Free(f); };
    });
}

}  // namespace quarv
