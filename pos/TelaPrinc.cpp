/*
 * Runs the point of sale's main screen: it lays out the controls, links them to the sale module,
 * the shared database and the devices, and turns keys and menu choices into actions. The
 * constructor builds the objects; FormCreate then hooks into the application, asks for the
 * operator and starts the devices, and FormShow prepares the first item. A one-second timer keeps
 * the clock and counts idle time. Errors from menu actions, key handlers and barcode readings meet
 * in EventosApException. Skin and colour scheme have one apply method each, used at the start and
 * again after a change.
 */
#include "pos/TelaPrinc.h"

#include <cmath>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedDate.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/db/DB.h"
#include "platform/devices/Balanca.h"
#include "platform/devices/LeitorCodigo.h"
#include "platform/devices/PosPrinter.h"
#include "platform/ui/Menus.h"
#include "pos/Acesso.h"
#include "pos/Configuracoes.h"
#include "pos/ConsultaPrecos.h"
#include "pos/DMVenda.h"
#include "pos/Controles.h"
#include "business/finance/ValeTroco.h"
#include "common/FAtualizador.h"
#include "pos/Dados.h"
#include "pos/RelatorioDM.h"
#include "pos/SuprimentoSangria.h"
#include "pos/DadosLocais.h"
#include "pos/ConfiguracoesForm.h"
#include "pos/FecharVenda.h"
#include "pos/ConfigurarCoresForm.h"
#include "pos/UnitQrCode.h"
#include "pos/uTEFClass.h"
#include "common/Atualizador.h"
#include "common/SelecionarSkin.h"
#include "registers/IBPTDados.h"
#include "platform/rtl/Files.h"

namespace quarv::pdv {

// Set by the first screen constructed and cleared by that same screen's destructor, so it is null
// before and after its life.
TFTelaPrinc* FTelaPrinc = nullptr;

namespace {
// Makes a label of fixed size: AutoSize is off, so a longer text does not change the width the
// layout and the anchors count on. The parent holds the label on screen, while dono is its owner.
ui::TLabel* RotuloTela(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, int x, int y, int w, int h,
                       const char* texto, int tamanho, bool negrito = false) {
    auto* l = CriarControle<ui::TLabel>(pai, dono, nome, x, y, w, h, texto);
    l->AutoSize = false;
    ui::TFont f;
    f.Size = tamanho;
    f.Style = negrito ? static_cast<ui::TFontStyles>(ui::fsBold) : ui::TFontStyles{0};
    l->SetFont(f);
    return l;
}
}  // namespace

// The order matters: the controls come first, then the menu, the device objects, the timer and the
// keys. Nothing is started here. The handlers set at the end lead to FormCreate and FormShow,
// where the operator, the parameters and the devices come in.
TFTelaPrinc::TFTelaPrinc(ui::TComponent* owner) : ui::TForm(owner) {
    SetName("FTelaPrinc");
    SetCaption("QUARV - Ponto de Venda");
    SetClientWidth(1000);
    SetClientHeight(600);
    if (!FTelaPrinc) FTelaPrinc = this;
    dadosLocais_ = new TDMDadosLocais(this);

    // The last item and the total.
    auto* pnUltimo = CriarControle<ui::TPanel>(this, this, "pnUltimoItem", 8, 8, 984, 150);
    pnUltimo->ParentBackground = false;
    pnUltimoItem = pnUltimo;
    lblDescricaoUltimoItem = RotuloTela(pnUltimo, this, "lblDescricaoUltimoItem", 8, 8, 968, 40, "", 20, true);
    lblTitulosUltimoItem[0] = RotuloTela(pnUltimo, this, "lblTituloQuantidade", 8, 60, 200, 18, "QUANTIDADE", 10);
    lblTitulosUltimoItem[1] =
        RotuloTela(pnUltimo, this, "lblTituloValorUnitario", 240, 60, 220, 18, "VALOR UNITÁRIO", 10);
    lblTitulosUltimoItem[2] = RotuloTela(pnUltimo, this, "lblTituloValorTotal", 492, 60, 220, 18, "VALOR TOTAL", 10);
    lblQuantidade = RotuloTela(pnUltimo, this, "lblQuantidade", 8, 82, 220, 40, "0", 20, true);
    lblValorUnitario = RotuloTela(pnUltimo, this, "lblValorUnitario", 240, 82, 240, 40, "R$ 0,00", 20, true);
    lblValorTotalItem = RotuloTela(pnUltimo, this, "lblValorTotalItem", 492, 82, 240, 40, "R$ 0,00", 20, true);
    // Opaque, so that the field background AplicarEsquemaCores gives these three labels is
    // painted.
    for (ui::TLabel* l : {lblQuantidade, lblValorUnitario, lblValorTotalItem}) l->Transparent = false;
    // The total, on its own background.
    pnValorTotal = CriarControle<ui::TPanel>(pnUltimo, this, "pnValorTotal", 736, 52, 244, 92);
    pnValorTotal->ParentBackground = false;
    pnValorTotal->SetBevelOuter(ui::bvNone);
    lblTituloTotal = RotuloTela(pnValorTotal, this, "lblTituloTotal", 8, 8, 228, 18, "TOTAL A PAGAR", 10, true);
    lblTotalPagar = RotuloTela(pnValorTotal, this, "lblTotalPagar", 8, 30, 228, 40, "0,00", 22, true);
    lblTotalPagar->Alignment = ui::taRightJustify;
    lblTotalPagar->Transparent = false;

    // The items of the sale (bound to the open sale by the sale module).
    grdDetalhes = CriarControle<ui::TDBGrid>(this, this, "grdDetalhes", 8, 166, 984, 300);
    grdDetalhes->SetReadOnly(true);
    struct {
        const char* campo;
        const char* titulo;
        int largura;
    } colunas[] = {{"ITEM", "ITEM", 50},       {"DESCRICAO", "DESCRIÇÃO", 470}, {"QUANT", "QUANT.", 100},
                   {"UNIDADE", "UN.", 50},     {"VALORUNIT", "VALOR UNIT.", 140}, {"VALORTOTAL", "VALOR TOTAL", 140}};
    // The position in this list counts: AjustarColunasGrid takes index 1, DESCRICAO, as the column
    // that stretches. A column put before it would move the stretching to another one.
    for (const auto& c : colunas) {
        ui::TColumn* col = grdDetalhes->Columns().Add();
        col->SetFieldName(c.campo);
        col->Title.Caption = c.titulo;
        col->SetWidth(c.largura);
    }

    // The product field.
    lblProduto = RotuloTela(this, this, "lblProduto", 8, 474, 200, 18, "PRODUTO", 10, true);
    EDProduto = CriarControle<ui::TEdit>(this, this, "EDProduto", 8, 494, 660, 32);
    ui::TFont fonteProduto;
    fonteProduto.Size = 16;
    EDProduto->SetFont(fonteProduto);
    btnMenu = CriarControle<ui::TButton>(this, this, "btnMenu", 680, 494, 150, 32, "&Opções");
    btnFechar = CriarControle<ui::TButton>(this, this, "btnFechar", 842, 494, 150, 32, "&Sair");
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    // The 32 is the button's height, which puts the menu just below it.
    btnMenu->OnClick = [this](ui::TObject*) { MenuFiscal->Popup(Left() + btnMenu->Left(), Top() + btnMenu->Top() + 32); };
    EDProduto->OnKeyPress = [this](ui::TObject*, char32_t& k) { EDProdutoKeyPress(k); };
    EDProduto->OnEnter = [this](ui::TObject*) { EDProdutoEnter(); };
    // With the focus elsewhere, typed letters and digits go to the product
    // field; Enter moves to the next control.
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        // The product field has its own handler, EDProdutoKeyPress; forwarding its keys here would
        // treat them twice.
        if (ActiveControl() == EDProduto) return;
        // On the two buttons Enter is not used to move the focus; it goes on to EncaminharTecla
        // like other keys.
        if (k == U'\r' && ActiveControl() != btnMenu && ActiveControl() != btnFechar) {
            k = 0;
            SelectNext(ActiveControl(), true, true);
            return;
        }
        EncaminharTecla(k);
    };
    for (ui::TButton* b : {btnMenu, btnFechar}) b->OnKeyPress = [this](ui::TObject*, char32_t& k) { EncaminharTecla(k); };
    grdDetalhes->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState s) {
        // Delete needs a current record, hence the tests for an active and non-empty data set.
        // Ctrl has to be the sole modifier. After the deletion the last-item panel and the
        // controls are refreshed, because both depend on the items.
        if (k == ui::VK_DELETE && s == ui::ssCtrl && Venda && Venda->cdsItemVenda.Active() &&
            !Venda->cdsItemVenda.IsEmpty()) {
            k = 0;
            Venda->cdsItemVenda.Delete();
            MostrarUltimoItem();
            AtualizarControles();
        }
    };

    // The key legend and the status line.
    lblTeclas = RotuloTela(this, this, "lblTeclas", 8, 534, 984, 18,
                           "F2 LER PESO   F4 SAIR   F7 TABELA   F8 GAVETA   F9 INSERIR   F10 CANC. ITEM   "
                           "F11 OPERADOR   F12 CONS. PREÇO",
                           9, true);
    auto* pnStatus = CriarControle<ui::TPanel>(this, this, "pnStatus", 0, 564, 1000, 36);
    pnStatus->SetAlign(ui::alBottom);
    lblPDV = RotuloTela(pnStatus, this, "lblPDV", 8, 8, 120, 20, "PDV:", 11, true);
    lblOperador = RotuloTela(pnStatus, this, "lblOperador", 136, 8, 380, 20, "OPERADOR:", 11, true);
    lblTabela = RotuloTela(pnStatus, this, "lblTabela", 524, 8, 150, 20, "TABELA:", 11, true);
    // Hidden until F7 selects a price table whose PrecoAtual is above 0.
    lblTabela->SetVisible(false);
    lblDataHora = RotuloTela(pnStatus, this, "lblDataHora", 680, 8, 190, 20, "", 11, true);
    lblModoOperacao = RotuloTela(pnStatus, this, "lblModoOperacao", 880, 6, 112, 24, "OFF-LINE", 11, true);
    lblModoOperacao->Alignment = ui::taCenter;
    lblModoOperacao->Transparent = false;

    // The screen is laid out for 1000 x 600 and fills the station's screen:
    // the grid and the product field take the width and height beyond that.
    using namespace ui;
    // Each control keeps its distance to the edges named here, so the anchors are set once the
    // 1000 x 600 positions are in place. With a client area of 1280 x 768 the grid grows from 984
    // x 300 to 1264 x 468, and the product field from 660 to 940 wide while staying 32 high. The
    // two buttons keep their size and move right and down.
    for (auto [c, a] : std::initializer_list<std::pair<TControl*, TAnchors>>{
             {pnUltimo, akLeft | akTop | akRight},
             {lblDescricaoUltimoItem, akLeft | akTop | akRight},
             {pnValorTotal, akTop | akRight},
             {grdDetalhes, akLeft | akTop | akRight | akBottom},
             {lblProduto, akLeft | akBottom},
             {EDProduto, akLeft | akRight | akBottom},
             {btnMenu, akRight | akBottom},
             {btnFechar, akRight | akBottom},
             {lblTeclas, akLeft | akRight | akBottom},
             {lblDataHora, akTop | akRight},
             {lblModoOperacao, akTop | akRight}})
        c->SetAnchors(a);
    OnResize = [this](TObject*) { AjustarColunasGrid(); };

    CriarMenu();

    // The devices: the serial barcode reader, the scale and the receipt printer.
    LCB = std::make_unique<dev::TREZoLCB>();
    // Starting values for the reader, which is not opened here; FormCreate calls AtivarLeitor
    // after the login.
    LCB->Porta = "COM2";
    LCB->Sufixo = "#10";
    LCB->Intervalo = 300;
    LCB->OnLeCodigo = [this] {
        // A failed reading is shown like the screen's other errors instead of passing up into the
        // reader's own code.
        try {
            LCBLeCodigo();
        } catch (...) {
            EventosApException(std::current_exception());
        }
    };
    Balanca = std::make_unique<dev::TREZoBAL>();
    Balanca->OnLePeso = [this](double peso, const std::string& resposta) { BalancaLePeso(peso, resposta); };
    PosPrinter = std::make_unique<dev::TREZoPosPrinter>();

    tmrTarefas = new ui::TTimer(this);
    tmrTarefas->SetName("tmrTarefas");
    tmrTarefas->SetInterval(1000);
    // Stopped until FormCreate has read the idle limit, so that no tick counts against a limit not
    // yet known.
    tmrTarefas->SetEnabled(false);
    tmrTarefas->SetOnTimer([this](ui::TObject*) { tmrTarefasTimer(); });

    DeclararTeclas();
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        // The timer stops first, so that no tick runs while the devices are being shut down. An
        // error from the reader is shown and goes no further, which lets the scale be deactivated
        // and the position saved all the same.
        tmrTarefas->SetEnabled(false);
        try {
            if (LCB) LCB->Desativar();
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
        if (Balanca) Balanca->Desativar();
        // In full screen the window has the size of the monitor; saving that would overwrite the
        // position kept for the windowed mode.
        if (!telaInteira_) SalvarPosicaoForm(*this);
    };
    OnCloseQuery = [this](ui::TObject*, bool& pode) { pode = FormCloseQuery(); };
    OnCreate = [this](ui::TObject*) { FormCreate(); };
    OnShow = [this](ui::TObject*) { FormShow(); };
}

// Does its work on the first showing; mostrada_ turns later ones into nothing. A failure to create
// the sale's data set is shown, and the start goes on.
void TFTelaPrinc::FormShow() {
    if (mostrada_) return;
    mostrada_ = true;
    try {
        if (Venda && !Venda->cdsVenda.Active()) Venda->cdsVenda.CreateDataSet();
    } catch (const std::exception& e) {
        ui::ShowMessage(e.what());
    }
    // The program's update from the network folder, asked first.
    TAtualizador atualizador;
    // With no update source configured the question is skipped. When AtualizarSistema returns true
    // the program is ending, so no item is prepared.
    if (!atualizador.Origem().empty() && atualizador.AtualizarSistema(true)) {
        ui::Application().Terminate();
        return;
    }
    PrepararNovoItem();
}

TFTelaPrinc::~TFTelaPrinc() {
    // The TEF object prints on this screen's printer: it goes with it.
    LiberarTEF();
    // The handler captures this screen, so it is taken off before the reader is destroyed and no
    // reading can call into a half-destroyed window.
    if (LCB) LCB->OnLeCodigo = nullptr;
    LCB.reset();
    Balanca.reset();
    // These callbacks live in objects that outlast the screen and capture its address. Left in
    // place, the next exception, connection change or keystroke would call a destroyed object. Any
    // new callback of this kind set in FormCreate needs its counterpart here.
    if (ui::Application().OnException) ui::Application().OnException = nullptr;
    if (DMDados) DMDados->AoMudarConexao = nullptr;
    ui::Application().OnUserInput = nullptr;
    if (FTelaPrinc == this) FTelaPrinc = nullptr;
}

// Builds the options menu that btnMenu opens. The local helper gives each entry the same error
// handling, so the actions below can simply throw to refuse. The entries kept in members are those
// other methods enable, disable or change.
void TFTelaPrinc::CriarMenu() {
    MenuFiscal = new ui::TPopupMenu(this);
    MenuFiscal->SetName("MenuFiscal");
    auto item = [this](const char* texto, std::function<void()> acao) {
        auto* m = new ui::TMenuItem(this);
        m->SetCaption(texto);
        // Separators come with a null action and get no click handler.
        if (acao)
            m->OnClick = [this, acao](ui::TObject*) {
                try {
                    acao();
                } catch (...) {
                    EventosApException(std::current_exception());
                }
            };
        MenuFiscal->Items().Add(m);
        return m;
    };
    miCancelarVenda = item("Cancelar venda", [this] { CancelarVendaAtual(); });
    item("-", nullptr);
    // Returns the action for one kind of entry, with tipo copied into it, so that supply and
    // withdrawal share one form and one permission.
    auto lancamento = [this](TTipoLancamento tipo) {
        return [this, tipo] {
            // The result is not tested: a refusal has to leave as an exception, which skips the
            // form and reaches the menu's handler. The same holds for the other permission checks
            // in this menu.
            VerificarPermissaoSupervisor(&TUsuario::PDV_LancamentoEmCaixa, "Lançamento em caixa", this);
            auto* f = new TFormSuprimentoSangria(nullptr, *DMDados, ImpressoraCaixa());
            f->SetTipoLancamento(tipo);
            f->SetModoImpressao(ModoImpressaoCupom == micNFCe ? 1 : 0);
            ModalELiberar(f);
        };
    };
    item("&Suprimento...", lancamento(tlSuprimento));
    item("San&gria...", lancamento(tlSangria));
    item("-", nullptr);
    item("M&ovimento", [this] {
        VerificarPermissaoSupervisor(&TUsuario::PDV_RelatoriosFiscais, "Emitir relatório fiscal no PDV", this);
        DMDados->ImprimirMovimento(ImpressoraCaixa(), 0);
    });
    // Refused while a sale is open, so the movement is not closed around an unfinished sale. The
    // cash state on the screen is read again afterwards, as it is after reopening.
    item("&Fechar movimento", [this] {
        if (EstadoVenda != evVendaFechada) throw rtl::Exception("Há uma venda aberta. Operação não permitida");
        DMDados->FecharMovimento(ImpressoraCaixa());
        AtualizarSituacaoCaixa();
    });
    item("&Reabrir movimento", [this] {
        // Master or cash maintenance, else a supervisor who has it.
        DMDados->ReabrirMovimento(ImpressoraCaixa(), [this] {
            VerificarPermissaoSupervisor(&TUsuario::ManterCaixa, "Reabrir movimento de caixa", this);
            // Reached when the check above has not thrown, so true means the permission was given.
            return true;
        });
        AtualizarSituacaoCaixa();
    });
    item("Movimento anterior...", [this] {
        VerificarPermissaoSupervisor(&TUsuario::PDV_RelatoriosFiscais, "Emitir relatório fiscal no PDV", this);
        std::string texto;
        // Cancelling the dialog ends the action without a message, while a text that is no date is
        // refused with the reason.
        if (!ui::InputQuery("Data", "Informe a data", texto)) return;
        rtl::TDateTime data = 0;
        if (!rtl::TryTypedToDate(rtl::Trim(texto), data)) throw rtl::Exception(rtl::TypedDateRefusal(texto, "Data"));
        DMDados->ImprimirMovimento(ImpressoraCaixa(), data);
    });
    item("-", nullptr);
    item("Emitir vale-troco...", [this] {
        VerificarPermissaoSupervisor(&TUsuario::PDV_ValeTroco, "Emissão de vale-troco no PDV", this);
        auto* f = new TFormValeTroco(nullptr, &DMDados->BDDados());
        // Given as a function, so the printer is looked up when the form asks for it and not when
        // the menu is clicked.
        f->Impressora = [this] { return ImpressoraCaixa(); };
        ModalELiberar(f);
    });
    item("Reimprimir &vale-troco...", [this] {
        VerificarPermissaoSupervisor(&TUsuario::PDV_ValeTroco, "Emissão de vale-troco no PDV", this);
        // Suggests the operator's last voucher, padded to six digits: 42 is offered as 000042.
        // Without a sale module the suggestion is 000000, which is refused below if left as it is.
        std::string texto = rtl::Format("%6.6d", {Venda ? Venda->GetNumUltimoVale(Usuario.Codigo) : 0});
        if (!ui::InputQuery("Reimprimir vale-troco", "Vale nº: ", texto)) return;
        // Text that is not a number becomes 0 and falls under the same refusal as zero and
        // negative numbers: "abc" gives 0, "000042" gives 42.
        const int numero = rtl::StrToIntDef(rtl::Trim(texto), 0);
        if (numero <= 0) throw rtl::Exception("Número de vale-troco inválido!");
        if (!ValeTrocoCadastrado(numero, &DMDados->BDDados()))
            throw rtl::Exception(rtl::Format("Vale-troco nº %6.6d não cadastrado!", {numero}));
        ImprimirValeTroco(ImpressoraCaixa(), numero, &DMDados->BDDados());
    });
    item("-", nullptr);
    item("&Atualizador...", [this] {
        VerificarPermissaoSupervisor(&TUsuario::PDV_Manutencao, "Acessar configuração do PDV", this);
        ModalELiberar(new TFAtualizador(nullptr));
    });
    miSkins = item("&Skins...", [this] { Skins1Click(); });
    miEsquemaCores = item("&Esquema de cores...", [this] { EsquemadeCores1Click(); });
    item("-", nullptr);
    miAdministradorTEF = item("&Administrador TEF...", [this] { AdministradorTEF(); });
    item("-", nullptr);
    item("Confi&gurar...", [this] {
        VerificarPermissaoSupervisor(&TUsuario::PDV_Manutencao, "Acessar configuração do PDV", this);
        ModalELiberar(new TFConfiguracoes(nullptr));
        // The settings form may have changed any of these, so each is applied again at once,
        // whichever button closed it, and the program need not be restarted.
        AtivarLeitor();
        ConfigurarImpressora();
        AplicarSkin();
        AtivarBalanca();
        AplicarModoTela();
        CarregarConfiguracaoEtiquetaBalanca();
        CarregarOpcoesVenda();
        AtualizarTabelaIBPT();
    });
}

// Runs in a fixed order: first the hooks into the application and the data sources, then colours
// and login, and after the login the devices, parameters and timer. Card set-up and the recovery
// of earlier charges and sales come last, since they use the printer and the connection. A refused
// login returns halfway, leaving the devices closed and the timer stopped.
void TFTelaPrinc::FormCreate() {
    if (DMDados) DMDados->AoMudarConexao = [this] { AtualizarModoOperacao(); };
    // Without a receipt printer (the graphic model) vouchers go to the report printer.
    RegistrarImpressaoValeTrocoSemImpressora(
        [](const std::vector<std::string>& linhas) { DMRelatorio().Imprimir(linhas, false); });
    // A sale module assigned beforehand is kept; the shared one is the default.
    if (!Venda) Venda = DMVenda;
    // Device readings come in on the devices' threads and run on the loop.
    dev::DefinirDespachante([](std::function<void()> f) { ui::Application().Post(std::move(f)); });
    // "COMn" is the device the station's INI names in section "Portas".
    dev::DefinirCaminhosSeriais([](int n) {
        return rtl::Trim(Configuracoes().ReadString("Portas", "COM" + std::to_string(n), ""));
    });
    ui::Application().OnException = [this](ui::TObject*, std::exception_ptr e) { EventosApException(e); };
    if (Venda) {
        dsVenda = std::make_unique<db::TDataSource>();
        dsVenda->SetDataSet(&Venda->cdsVenda);
        dsItemVenda = std::make_unique<db::TDataSource>();
        dsItemVenda->SetDataSet(&Venda->cdsItemVenda);
        grdDetalhes->SetDataSource(dsItemVenda.get());
        // Asked at each use rather than copied, so a mode changed with Alt+F9 is seen by the sale
        // module without registering again.
        Venda->ModoImpressaoCupom = [this] {
            return ModoImpressaoCupom == micNFCe ? TModoCupomVenda::NFCe : TModoCupomVenda::Especial;
        };
        // A payment screen someone has already set is left alone.
        if (!Venda->MostrarTelaPagamento)
            Venda->MostrarTelaPagamento = [this](bool desconto) { return MostrarPagamento(desconto); };
    }
    if (DMDados && DMDados->Conectado()) {
        const TVersaoArquivo v = LerVersaoArquivo({});
        std::string empresa;
        // The company name is for the caption alone; if it cannot be read the caption goes without
        // it and the start continues.
        try {
            empresa = Parametros().GetNome();
        } catch (const rtl::Exception&) {
        }
        SetCaption(rtl::Format("Teralim %s %s - %s", {v.FileDescription, v.FileVersion, empresa}));
    }
    lblPDV->SetCaption("PDV: " + std::to_string(Configuracoes().DocFiscal_NumCaixa));
    AtualizarDataHora();
    AplicarSkin();
    CarregarEsquemaCores(EsquemaAtual, esquemaCores_);
    AplicarEsquemaCores();
    // A missing key counts as on; any value other than 1, once trimmed, turns the stretching of
    // the grid column off.
    FAjustarTamanhoGrid = rtl::Trim(Configuracoes().ReadString("TelaPrincipal", "AjustarTamanhoGrid", "1")) == "1";
    if (!TrocarOperador()) return;
    // The loading window stays up until the end of the creation.
    auto* carregando = ui::New<TFormCarregando>(this);
    // Frees the loading window on every way out of the method, including an exception thrown by
    // one of the steps below.
    struct TFecharCarregando {
        TFormCarregando* f;
        ~TFecharCarregando() { ui::Free(f); }
    } fechar{carregando};
    carregando->Show();
    // Lets the loading window be painted before the steps below hold the loop.
    ui::Application().ProcessMessages();
    ModoImpressaoCupom = micNFCe;
    AtivarLeitor();
    AtivarBalanca();
    AtualizarTabelaIBPT();
    ui::Application().ProcessMessages();
    try {
        if (DMDados && DMDados->Conectado() && Parametros().GetOrigemTributos() == otNenhum)
            ui::MessageDlg("Método de cálculo do valor aproximado dos tributos incidentes, obrigatório pela Lei "
                           "Federal 12.741/2012, encontra-se DESATIVADO no sistema.\rInformações de tributos "
                           "aproximados não serão exibidos.",
                           ui::mtWarning, ui::mbOK);
    } catch (const rtl::Exception& e) {
        // The notice is no condition for selling, so a failure to read the parameter is logged and
        // the start goes on.
        if (DMDados) DMDados->GravarLog("OrigemTributos: " + e.Message());
    }
    ConfigurarImpressora();
    CarregarConfiguracaoEtiquetaBalanca();
    CarregarOpcoesVenda();
    AtualizarModoOperacao();
    AtualizarControles();
    // Idle time and the task timer.
    std::string limite = "00:30:00";
    // Without a connection, or when the setting cannot be read, the limit stays at the 30 minutes
    // set above.
    try {
        if (DMDados && DMDados->Reconectar())
            limite = DMDados->GetConfiguracao("pdv.tempo_desconexao_ociosidade", "00:30:00");
    } catch (const rtl::Exception&) {
    }
    rtl::TDateTime t = 0;
    // A time is a fraction of a day, and any whole days are cut off: 00:30:00 becomes 1/48, about
    // 0.0208. Text that is not a time gives 0, and so does 00:00:00; VerificarOciosidade takes 0
    // as no limit.
    MaxIdleTime = rtl::TryStrToTime(rtl::Trim(limite), t) ? t - static_cast<int>(t) : 0;
    IdleTime = 0;
    // Any input from the user starts the idle count again.
    ui::Application().OnUserInput = [this](ui::TObject*) { IdleTime = 0; };
    tmrTarefas->SetEnabled(true);
    AplicarModoTela();
    // After the screen mode, because the room for the description column depends on the window's
    // final width.
    AjustarColunasGrid();
    ui::Application().ProcessMessages();
    if (DMDados) DMDados->ValidarIEHabilitada();
    // After ConfigurarImpressora and the operator's login: the TEF object is given the receipt
    // printer, and RetomarVendasPendentes passes the same printer on.
    ConfigurarTEF();
    RetomarCobrancasPIX();
    RetomarVendasPendentes();
}

// Gathers the outcome of the charges an earlier run left into a single message, one line each.
// With no lines nothing is shown, so a normal start is not interrupted.
void TFTelaPrinc::RetomarCobrancasPIX() {
    if (!Venda || !DMDados || !DMDados->Conectado()) return;
    const std::vector<std::string> linhas = Venda->RetomarCobrancasPIX();
    if (linhas.empty()) return;
    std::string texto = "Cobranças PIX da execução anterior:";
    for (const std::string& l : linhas) texto += "\r\n" + l;
    ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
}

// Needs both the connection and an available NFC-e issuer; otherwise it returns and leaves the
// sales as they are.
void TFTelaPrinc::RetomarVendasPendentes() {
    if (!DMDados || !DMDados->Conectado() || !EmissorNFCe()->Disponivel()) return;
    std::vector<std::string> linhas;
    try {
        linhas = EmissorNFCe()->RetomarVendas(PosPrinter.get());
    } catch (const std::exception& e) {
        // The failure becomes one more line, so it is logged and shown by the same code as the
        // results.
        linhas.push_back(std::string("Erro ao retomar as vendas não concluídas: ") + e.what());
    }
    if (linhas.empty()) return;
    std::string texto = "Vendas não concluídas na execução anterior:";
    for (const std::string& l : linhas) {
        DMDados->GravarLog("RetomarVendasPendentes: " + l);
        texto += "\r\n" + l;
    }
    ui::MessageDlg(texto, ui::mtInformation, ui::mbOK);
}

// Creates the TEF object if need be and gives it the printer, the text for the PIN pad and its
// menu entry. Called at creation, and again from AtualizarModoOperacao when the connection arrives
// and the provider was unknown.
void TFTelaPrinc::ConfigurarTEF() {
    std::string alertaImpressora;
    try {
        TTEF& tef = ObterTEF();
        // A printer that does not answer is told, and the rest of the set-up
        // goes on: the TEF works without it.
        try {
            tef.SetPosPrinter(PosPrinter.get());
        } catch (const EMsgAlertaItem& e) {
            // Kept for the end, so the greeting and the menu entry are still set. Other kinds of
            // exception go to the outer handler and skip those steps.
            alertaImpressora = e.Message();
        }
        std::string empresa;
        if (DMDados && DMDados->Conectado()) empresa = Parametros().GetNome();
        tef.ExibirMensagemNoPinPad(empresa);
        miAdministradorTEF->SetEnabled(tef.Habilitado());
    } catch (...) {
        EventosApException(std::current_exception());
    }
    if (alertaImpressora.empty()) return;
    // During the screen's creation the alert waits for the screen to be
    // shown, and comes over it.
    if (Visible()) {
        EventosApException(std::make_exception_ptr(EMsgAlertaItem(alertaImpressora)));
        return;
    }
    // The posted call may run after the screen is gone, so it holds a weak reference and does
    // nothing when that is empty. The text is copied because the local variable ends with this
    // method.
    ui::Application().Post([tela = ui::TWeak<TFTelaPrinc>(this), alertaImpressora] {
        if (TFTelaPrinc* t = tela.get()) t->EventosApException(std::make_exception_ptr(EMsgAlertaItem(alertaImpressora)));
    });
}

// Does nothing without the connection. An error is shown and stays here, so neither the start nor
// the return from the settings is cut short.
void TFTelaPrinc::AtualizarTabelaIBPT() {
    if (!DMDados || !DMDados->Conectado()) return;
    try {
        DMIbpt().Atualizar();
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
}

// Gives the description column, index 1, the width the others leave. With the widths set in the
// constructor the others add up to 50 + 100 + 50 + 140 + 140 = 480, so a client width of 1264
// leaves 1264 - 480 - 40 = 744.
void TFTelaPrinc::AjustarColunasGrid() {
    if (!FAjustarTamanhoGrid || grdDetalhes->Columns().Count() < 2) return;
    int outras = 0;
    for (int i = 0; i < grdDetalhes->Columns().Count(); ++i)
        if (i != 1) outras += grdDetalhes->Columns()[i]->Width();
    // The borders, the row indicator and the scroll bar.
    const int livre = grdDetalhes->ClientWidth() - outras - 40;
    // In a narrow window the column keeps its present width rather than shrink to 50 or less, or
    // go negative.
    if (livre > 50) grdDetalhes->Columns()[1]->SetWidth(livre);
}

// ---- Appearance -------------------------------------------------------------------

namespace {

// Skins count as off without a connection or when the parameter cannot be read.
bool EfeitosVisuais() {
    try {
        return DMDados && DMDados->Conectado() && Parametros().GetAtivarEfeitosVisuaisPDV();
    } catch (const rtl::Exception&) {
        return false;
    }
}

// The skin engine: a skin file is the style sheet the windows are drawn with.
TSkinData MotorSkin(std::string* aplicada) {
    const TSkinData motor = MotorSkinJanelas();
    return TSkinData{[motor, aplicada](const std::string& arquivo) {
                         // Loaded before it is noted: if loading throws, the note still names the
                         // previous file.
                         motor.Carregar(arquivo);
                         if (aplicada) *aplicada = arquivo;
                     },
                     [motor, aplicada] {
                         motor.Desativar();
                         if (aplicada) aplicada->clear();
                     }};
}

void Colorir(ui::TControl* c, ui::TColor fundo) { c->SetColor(fundo); }

void Fonte(ui::TControl* c, ui::TColor cor) {
    // Changes a copy of the control's font, so the size and bold set at construction stay and the
    // colour alone differs.
    ui::TFont f = c->Font();
    f.Color = cor;
    c->SetFont(f);
}

}  // namespace

// Brings the windows in line with the parameter and the station's setting. It ends with the skin
// loaded or with the engine off, so it can be called at any time, also to undo a skin tried out
// elsewhere.
void TFTelaPrinc::AplicarSkin() {
    const bool ativo = EfeitosVisuais();
    miSkins->SetEnabled(ativo);
    TSkinData motor = MotorSkin(&skinAplicada_);
    if (!ativo) {
        motor.Desativar();
        return;
    }
    const std::string arquivo = ArquivoSkin(Configuracoes().Skin);
    // The name is tested apart from the file, since a setting without a file name could still give
    // a path that exists. Either case turns the engine off and is logged.
    if (rtl::ExtractFileName(Configuracoes().Skin).empty() || !rtl::FileExists(arquivo)) {
        motor.Desativar();
        if (DMDados) DMDados->GravarLog("Skin não encontrada: " + arquivo);
        return;
    }
    motor.Carregar(arquivo);
}

void TFTelaPrinc::Skins1Click() {
    VerificarPermissaoSupervisor(&TUsuario::PDV_Manutencao, "Acessar configuração do PDV", this);
    auto* f = ui::New<TFormSelecionarSkin>(nullptr);
    // The form works with the same engine, so a skin it loads takes effect on the open windows and
    // is noted in skinAplicada_.
    f->SetSkinData(MotorSkin(&skinAplicada_));
    f->SetAtivarSkins(EfeitosVisuais());
    f->lbSkins->SetEnabled(f->AtivarSkins());
    f->SetSkinSelecionada(Configuracoes().Skin);
    std::string escolhida;
    // The choice is copied out inside the callback, while the form is at hand; f is not used after
    // this call.
    const ui::TModalResult r = ModalELiberar<TFormSelecionarSkin>(f, [&](TFormSelecionarSkin& s, ui::TModalResult) {
        escolhida = s.SkinSelecionada();
    });
    if (r == ui::mrOk && !escolhida.empty()) Configuracoes().SetSkin(escolhida);
    // The skin the terminal keeps, as the parameter says.
    AplicarSkin();
}

void TFTelaPrinc::EsquemadeCores1Click() {
    VerificarPermissaoSupervisor(&TUsuario::PDV_Manutencao, "Acessar configuração do PDV", this);
    TEsquemaCores escolhido;
    const ui::TModalResult r = ModalELiberar<TFConfigurarCores>(
        ui::New<TFConfigurarCores>(nullptr), [&](TFConfigurarCores& f, ui::TModalResult m) {
            if (m == ui::mrOk) escolhido = f.FEsquemaCores;
        });
    // Without OK neither the saved scheme nor the colours on screen are touched.
    if (r != ui::mrOk) return;
    // The skin is off while the new colours are put in place, and AplicarSkin then loads it again
    // if it is enabled.
    MotorSkin(&skinAplicada_).Desativar();
    SetEsquemaCores(escolhido);
    AplicarSkin();
}

// Keeps the scheme in memory, saves it under EsquemaAtual, the name FormCreate loads it by, and
// paints it.
void TFTelaPrinc::SetEsquemaCores(const TEsquemaCores& esquema) {
    esquemaCores_ = esquema;
    SalvarEsquemaCores(esquemaCores_, EsquemaAtual);
    AplicarEsquemaCores();
}

// Spreads the scheme kept in esquemaCores_ over the controls, changing nothing but colours. It can
// be repeated freely. A control added to the screen keeps its own colours until it is listed here.
void TFTelaPrinc::AplicarEsquemaCores() {
    const TEsquemaCores& e = esquemaCores_;
    // The window's own texts (the grid keeps its titles' font).
    SetColor(e.CorFundo);
    for (ui::TControl* l : std::initializer_list<ui::TControl*>{lblProduto, lblTeclas, lblPDV, lblOperador, lblTabela,
                                                                lblDataHora})
        Fonte(l, e.CorFonte);
    Colorir(EDProduto, e.CorCamposEntrada);
    Fonte(EDProduto, e.CorFonteCamposEntrada);
    Colorir(grdDetalhes, e.CorGrid);
    Fonte(grdDetalhes, e.CorFonteGrid);
    Colorir(pnUltimoItem, e.CorFundoUltimoItem);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblQuantidade, lblValorUnitario, lblValorTotalItem}) {
        Colorir(c, e.CorCamposUltimoItem);
        Fonte(c, e.CorFonteCamposUltimoItem);
    }
    Fonte(lblDescricaoUltimoItem, e.CorFonteCamposUltimoItem);
    for (ui::TLabel* l : lblTitulosUltimoItem) Fonte(l, e.CorFonteCamposUltimoItem);
    Colorir(pnValorTotal, e.CorFundoValorTotal);
    Colorir(lblTotalPagar, e.CorCampoValorTotal);
    Fonte(lblTotalPagar, e.CorFonteCampoValorTotal);
    Fonte(lblTituloTotal, e.CorFonteCampoValorTotal);
    Fonte(btnMenu, e.CorFonteBotoes);
    Fonte(btnFechar, e.CorFonteBotoes);
}

// Asks for an operator and makes that one current, returning false when the program is to end. The
// former operator is not put back: cancelling the dialog terminates the program, also when it was
// opened with F11 in the middle of the day.
bool TFTelaPrinc::TrocarOperador() {
    // Cleared before the dialog, so nobody counts as logged in while it is open; F12 tests for
    // this 0.
    Usuario.Codigo = 0;
    int codigo = 0;
    std::string nome;
    auto* acesso = new TFAcesso(nullptr, &codigo, &nome, muAcesso);
    try {
        // A code the form may have written before being cancelled is dropped.
        if (acesso->ShowModal() != ui::mrOk) codigo = 0;
    } catch (...) {
        // The form has no owner to free it, so it is freed here on an error and below on the
        // normal way.
        ui::Free(acesso);
        throw;
    }
    ui::Free(acesso);
    if (codigo == 0) {
        ui::MessageDlg("Acesso ao sistema negado!", ui::mtError, ui::mbOK);
        ui::Application().Terminate();
        return false;
    }
    // The whole record is reset before the new code and name go in, and the permissions are loaded
    // last for that code.
    LimparUsuario(Usuario);
    Usuario.Codigo = codigo;
    Usuario.Nome = nome;
    if (DMDados) DMDados->CarregarPermissoes(Usuario, codigo);
    if (DMDados && DMDados->ConexaoQUARV.Connected()) AvisarRelogioEstacao(&DMDados->ConexaoQUARV);
    lblOperador->SetCaption("OPERADOR: " + nome);
    AtualizarSituacaoCaixa();
    return true;
}

void TFTelaPrinc::FormKeyDown(ui::TKey& key, ui::TShiftState shift) { RunKey(key, shift); }

// The window's keys, from whichever control has the focus (the product
// field during a sale): each a key with its exact modifiers; a key whose
// handler does nothing leaves it to the control.
void TFTelaPrinc::DeclararTeclas() {
    // The key is marked as used before the action runs, so it does not reach the focused control
    // even if the action throws. Keys that must sometimes pass on are added to Keys directly, as
    // Esc, F2 and F12 are.
    auto tecla = [this](ui::TKey k, ui::TShiftState s, std::function<void()> f) {
        Keys.push_back({k, s, [this, f = std::move(f)](ui::TKey& key) {
                            key = 0;
                            try {
                                f();
                            } catch (...) {
                                EventosApException(std::current_exception());
                            }
                        }});
    };
    // Esc: the card being waited for is cancelled; the key goes on.
    Keys.push_back({ui::VK_ESCAPE, 0, [](ui::TKey&) {
                        // This sets a flag and does not end the wait itself. No TEF object is
                        // created just to be cancelled, hence the test for null.
                        if (TTEF* tef = TEFExistente()) tef->CanceladoPeloOperador = true;
                        if (DMDados) DMDados->GravarLog("CanceladoPeloOperador");
                    }});
    Keys.push_back({ui::VK_F2, 0, [this](ui::TKey& key) {
                        // With the scale off the key is not marked as used and stays with the
                        // control.
                        if (!Balanca || !Balanca->Ativo()) return;
                        key = 0;
                        try {
                            LerPeso();
                        } catch (...) {
                            EventosApException(std::current_exception());
                        }
                    }});
    tecla(ui::VK_F4, 0, [this] { Close(); });
    tecla(ui::VK_F7, 0, [this] {
        if (!Parametros().GetHabilitarOutrosPrecosPDV())
            throw rtl::Exception("Opção não habilitada. Contate o administrador do sistema");
        // The table is fixed for the length of a sale, so it can be changed between sales and not
        // during one.
        if (EstadoVenda != evVendaFechada) throw rtl::Exception("Há uma venda aberta. Operação não permitida");
        Venda->SelecionarTabela();
        lblTabela->SetVisible(Venda->PrecoAtual() > 0);
        lblTabela->SetCaption("TABELA: " + Venda->DescricaoPrecoAtual());
    });
    tecla(ui::VK_F8, 0, [this] { AbrirGaveta(); });
    tecla(ui::VK_F9, 0, [this] { InserirOrcamentoPedido(); });
    tecla(ui::VK_F9, ui::ssShift, [this] { EmitirSegundaVia(); });
    tecla(ui::VK_F9, ui::ssAlt, [this] {
        if (ModoImpressaoCupom == micNFCe) {
            // Sales without a fiscal document stay behind the setting.
            if (!FAtivarRelGerencialECF) ModoImpressaoCupom = micEspecial;
        } else {
            ModoImpressaoCupom = micNFCe;
        }
        AtualizarControles();
    });
    tecla(ui::VK_F10, 0, [this] { ExcluirItem(); });
    tecla(ui::VK_F11, 0, [this] {
        if (Venda && Venda->VendaAberta()) {
            // Any answer but yes leaves both the sale and the operator as they were. If the
            // cancellation throws, the handler around this action shows the error and the operator
            // is not changed.
            if (ui::MessageDlg("Há uma venda aberta. Deseja cancelá-la?", ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
                return;
            CancelarVendaAtual();
        }
        TrocarOperador();
    });
    Keys.push_back({ui::VK_F12, 0, [this](ui::TKey& key) {
                        // The price query needs an open cash, an operator and the sale module;
                        // otherwise the key goes on to the control.
                        if (CaixaFechado() || Usuario.Codigo == 0 || !Venda) return;
                        key = 0;
                        try {
                            std::string codigo;
                            ModalELiberar<TFConsultaPrecos>(new TFConsultaPrecos(this, *Venda),
                                                            [&](TFConsultaPrecos& f, ui::TModalResult r) {
                                                                if (r == ui::mrOk) codigo = f.CodigoProduto();
                                                            });
                            if (!codigo.empty()) {
                                // The code is placed in the product field and not sold: the user
                                // can still add to it or clear it.
                                EDProduto->SetText(codigo);
                                EDProduto->SetFocus();
                            }
                        } catch (...) {
                            EventosApException(std::current_exception());
                        }
                    }});
}

// Sets the mode together with its caption and colour, so the three cannot disagree.
void TFTelaPrinc::SetModoOperacao(TModoOperacao modo) {
    modo_ = modo;
    lblModoOperacao->SetCaption(modo == moOnline ? "ON-LINE" : "OFF-LINE");
    lblModoOperacao->SetColor(modo == moOnline ? CorOnline : CorOffline);
}

// Called at the start and on each change of connection. At the start there may be no TEF object
// yet, and the method ends after showing the mode.
void TFTelaPrinc::AtualizarModoOperacao() {
    SetModoOperacao(DMDados && DMDados->Conectado() ? moOnline : moOffline);
    // The TEF made off-line, and the card transactions an earlier run
    // left, wait for the shared database.
    TTEF* tef = TEFExistente();
    if (!tef || !DMDados || !DMDados->Conectado()) return;
    if (tef->ProvedorDesconhecido()) {
        // An object made without knowing its provider cannot be completed, so it is released and
        // built anew. ConfigurarTEF handles its own errors.
        LiberarTEF();
        ConfigurarTEF();
    } else if (tef->RecuperacaoPendente()) {
        // An error here is shown and not passed on, since this also runs inside the data module's
        // connection callback.
        try {
            tef->RecuperarTransacoesPendentes();
        } catch (...) {
            EventosApException(std::current_exception());
        }
    }
}

void TFTelaPrinc::AdministradorTEF() {
    VerificarPermissaoSupervisor(&TUsuario::PDV_Manutencao, "Acessar configuração do PDV", this);
    TTEF* tef = TEFExistente();
    if (!tef || !tef->Habilitado()) return;
    tef->AdministrarTEF();
}

// Adds one timer interval per call and drops the connection when the limit is reached. During a
// sale, off-line or with a limit of 0 nothing is added. VendaAberta, when set, decides whether a
// sale is open in place of EstadoVenda.
void TFTelaPrinc::VerificarOciosidade() {
    const bool vendaAberta = VendaAberta ? VendaAberta() : EstadoVenda != evVendaFechada;
    if (!DMDados || !DMDados->Conectado() || vendaAberta || MaxIdleTime == 0) return;
    // Milliseconds turned into a fraction of a day, the unit of MaxIdleTime. At 1000 ms a tick, a
    // limit of 30 minutes is 1800000 ms and is reached on tick 1800.
    IdleTime += tmrTarefas->Interval() / 86400000.0;
    // Compared in whole milliseconds: the sum of many ticks must reach the limit.
    if (std::llround(IdleTime * 86400000.0) >= std::llround(MaxIdleTime * 86400000.0)) {
        DMDados->SetConectado(false);
        IdleTime = 0;
    }
}

void TFTelaPrinc::tmrTarefasTimer() {
    // Stopped during the work, so that a slow disconnection or a dialog cannot let a second tick
    // in before this one ends.
    tmrTarefas->SetEnabled(false);
    VerificarOciosidade();
    AtualizarDataHora();
    tmrTarefas->SetEnabled(true);
}

void TFTelaPrinc::AtualizarDataHora() {
    // station's clock: the counter's clock, the station's own
    lblDataHora->SetCaption(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now()));
}

// Full screen is the default and holds when there is no connection or the parameter cannot be
// read.
void TFTelaPrinc::AplicarModoTela() {
    bool inteira = true;
    try {
        if (DMDados && DMDados->Conectado()) inteira = Parametros().GetUsarTelaInteiraPDV();
    } catch (const rtl::Exception&) {
    }
    // Kept for OnClose, which saves the window's position in the other mode alone.
    telaInteira_ = inteira;
    if (inteira) {
        SetBorderStyle(ui::bsNone);
        SetWindowState(ui::wsMaximized);
    } else {
        SetBorderStyle(ui::bsSizeable);
        SetWindowState(ui::wsNormal);
        // After the state is back to normal, so that the saved position is applied to a window
        // that is no longer maximized.
        RestaurarPosicaoForm(*this);
    }
}

}  // namespace quarv::pdv
