/*
 * Builds a dialog that edits one configuration object held by reference. The constructor creates
 * the pages and controls, hooks their events and ends in Carregar, which copies the stored fields
 * into the controls; btnOKClick copies them back and calls Gravar, while Cancelar leaves the
 * object untouched. Several lists are tied to stored numbers by position, so reordering their
 * entries changes what a stored value means; others are matched by text. AtualizarVisibilidade
 * hides the controls that do not apply to the current choices. SomenteGeral reduces the window to
 * its first page, and btnOKClick then leaves the fields of the hidden pages alone.
 */
#include "pos/ConfiguracoesForm.h"

#include <initializer_list>

#include "common/Funcoes.h"
#include "common/UnitCaminhoBD.h"
#include "framework/UnitVisualizaRelatorio.h"
#include "platform/devices/Portas.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/NumeroInteiro.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Acesso.h"
#include "pos/Configuracoes.h"
#include "pos/Controles.h"

namespace quarv::pdv {

namespace {

// Rates are matched by their text, not their position, so entries may be added or reordered
// freely. A stored rate that is not listed leaves the box with nothing chosen.
const std::initializer_list<const char*> Taxas = {"110",  "300",   "600",   "1200",  "2400",  "4800",  "9600",
                                                  "14400", "19200", "38400", "56000", "57600", "115200"};

// The label is named "lbl" plus the name of the box. Mostrar finds it by that name, so a control
// built with another naming would be hidden without its label.
ui::TComboBox* Combo(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, const char* rotulo, int x, int y,
                     int w, std::initializer_list<const char*> itens, bool editavel = false) {
    auto* l = CriarControle<ui::TLabel>(pai, dono, (std::string("lbl") + nome).c_str(), x, y, w, 13, rotulo);
    auto* c = CriarControle<ui::TComboBox>(pai, dono, nome, x, y + 15, w, 21);
    l->FocusControl = c;
    // A fixed list accepts only its own entries, so an ItemIndex of -1 there means nothing is
    // chosen. The editable style also takes typed text, which is why those boxes are read through
    // Text and not ItemIndex.
    c->SetStyle(editavel ? ui::csDropDown : ui::csDropDownList);
    for (const char* i : itens) c->Items().Add(i);
    return c;
}

// Follows the naming and layout of Combo: the label on top, the edit 15 pixels below it, and the
// "lbl" prefix that Mostrar depends on.
ui::TEdit* Campo(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, const char* rotulo, int x, int y,
                 int w) {
    auto* l = CriarControle<ui::TLabel>(pai, dono, (std::string("lbl") + nome).c_str(), x, y, w, 13, rotulo);
    auto* e = CriarControle<ui::TEdit>(pai, dono, nome, x, y + 15, w, 21);
    l->FocusControl = e;
    return e;
}

// The entry holding the text, or -1.
int Indice(ui::TComboBox* c, const std::string& texto) {
    // The comparison is exact, and the first of two equal entries wins.
    for (int i = 0; i < c->Items().Count(); ++i)
        if (c->Items()[i] == texto) return i;
    return -1;
}
// A text that is not in the list clears the selection, because Indice then gives -1.
void Selecionar(ui::TComboBox* c, const std::string& texto) { c->SetItemIndex(Indice(c, texto)); }
// An index outside the list becomes -1 instead of reaching the control: a stored 7 on a list of
// four entries shows nothing chosen.
void SelecionarIndice(ui::TComboBox* c, int i) { c->SetItemIndex(i >= 0 && i < c->Items().Count() ? i : -1); }

// Shows the control and its label.
void Mostrar(ui::TControl* c, bool visivel) {
    // The label is looked up through the owner, so a control with no owner or no matching label
    // just changes its own visibility. The cast is unchecked: a component named "lbl" plus a
    // control's name has to be a control itself.
    c->SetVisible(visivel);
    if (auto* dono = c->Owner())
        if (auto* l = dono->FindComponent("lbl" + c->Name())) static_cast<ui::TControl*>(l)->SetVisible(visivel);
}

// Blanks around the text are ignored; an empty or non-numeric text gives padrao.
int Numero(const std::string& t, int padrao) { return rtl::StrToIntDef(rtl::Trim(t), padrao); }

// A count, a port or a time typed as every number in the windows, refused
// naming its label when it is none.
ui::TEditNumero* CampoNumero(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, const char* rotulo, int x,
                             int y, int w) {
    // Uses the same "lbl" naming as Combo and Campo, so Mostrar can hide the pair.
    auto* l = CriarControle<ui::TLabel>(pai, dono, (std::string("lbl") + nome).c_str(), x, y, w, 13, rotulo);
    auto* e = ui::Numero(CriarControle<ui::TEditNumero>(pai, dono, nome, x, y + 15, w, 21), ui::CampoDoRotulo(rotulo),
                         {}, "0");
    e->Inteiro = true;
    l->FocusControl = e;
    return e;
}

// The number typed, or what was stored when nothing is.
int Numero(const ui::TEditNumero& e, int padrao) { return e.Vazio() ? padrao : ui::ValorInteiro(e); }

}  // namespace

std::vector<std::string> TFConfiguracoes::DispositivosUSB() { return dev::ImpressorasUSB(); }

// With no config given, the window works on the object returned by Configuracoes(). Either way
// config_ is a reference, so that object must outlive the window. The controls have to exist
// before Carregar runs, since it fills fields on every page and then applies the visibility rules.
TFConfiguracoes::TFConfiguracoes(ui::TComponent* owner, TConfiguracoes* config)
    : ui::TForm(owner), config_(config ? *config : Configuracoes()) {
    SetName("FConfiguracoes");
    SetCaption("Configurações");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(520);
    SetClientHeight(400);
    KeyPreview = true;
    EnterAsTab = true;

    pgConfiguracoes = CriarControle<ui::TPageControl>(this, this, "pgConfiguracoes", 8, 8, 504, 346);
    auto pagina = [this](const char* nome, const char* titulo) {
        auto* t = new ui::TTabSheet(this);
        t->SetName(nome);
        t->SetCaption(titulo);
        t->SetPageControl(pgConfiguracoes);
        return t;
    };
    tsGeral = pagina("tsGeral", "&1 Geral");
    tsImpressao = pagina("tsImpressao", "&2 Impressão");
    tsLeitor = pagina("tsLeitor", "&3 Leitor de código de barras");
    tsBalanca = pagina("tsBalanca", "&4 Balança");
    tsTEF = pagina("tsTEF", "&5 TEF");
    // Placed once its pages are in, so that they take its client area.
    pgConfiguracoes->SetBounds(8, 8, 504, 340);
    // The control was created with these same bounds, so the step through a height of 340 makes
    // this call a real change of size and not a repeat.
    pgConfiguracoes->SetBounds(8, 8, 504, 346);

    edNumCaixa = CampoNumero(tsGeral, this, "edNumCaixa", "&Nº do caixa:", 12, 12, 80);
    btnBancoDados = CriarControle<ui::TButton>(tsGeral, this, "btnBancoDados", 12, 60, 120, 25, "Banco de dados");
    btnBancoDados->OnClick = [](ui::TObject*) {
        auto* f = new TFormCaminhoBD(nullptr);
        MostrarModalELiberar(f);
    };

    edMensagem = Campo(tsImpressao, this, "edMensagem", "&Mensagem de cortesia:", 12, 8, 472);
    // Entry 0 stands for the graphic model and the others for INF_Modelo plus one: "(texto)" is
    // model 0, "Epson" 1, "Bematech" 2 and "Daruma" 3. Carregar and btnOKClick both apply this
    // shift and must change together with the list.
    cbProtocolo = Combo(tsImpressao, this, "cbProtocolo", "Protocolo", 12, 50, 150,
                        {"(Gráfico)", "(texto)", "Epson", "Bematech", "Daruma"});
    // The position is stored as a TTipoComunicacao, and AtualizarVisibilidade tests it by number:
    // 0 serial, 1 TCP, 2 RAW, 3 USB.
    cbTipo = Combo(tsImpressao, this, "cbTipo", "Tipo", 172, 50, 100, {"Serial", "TCP", "RAW", "USB"});
    // The blank first entry means no printer chosen; btnOKClick stores an empty name for it.
    cbImpressora = Combo(tsImpressao, this, "cbImpressora", "Impressora", 282, 50, 202, {""});
    for (const std::string& p : ListarImpressoras()) cbImpressora->Items().Add(p);
    // Editable, so a port beyond the listed ones can be typed.
    cbPorta = Combo(tsImpressao, this, "cbPorta", "&Porta", 12, 92, 100, {}, true);
    for (int i = 1; i <= 15; ++i) cbPorta->Items().Add("COM" + std::to_string(i));
    cbPorta->Items().Add("USB");
    cbTaxa = Combo(tsImpressao, this, "cbTaxa", "Ta&xa de bits", 122, 92, 90, Taxas);
    cbDados = Combo(tsImpressao, this, "cbDados", "Dados", 222, 92, 60, {"5", "6", "7", "8"});
    cbHandshaking = Combo(tsImpressao, this, "cbHandshaking", "&Handshaking", 292, 92, 100,
                          {"Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"});
    cbParidade = Combo(tsImpressao, this, "cbParidade", "Pa&ridade", 12, 134, 100, {"none", "odd", "even", "mark", "space"});
    cbParada = Combo(tsImpressao, this, "cbParada", "Pa&rada", 122, 134, 90, {"s1", "s1,5", "s2"});
    // The address, the serial port and the USB device share the position 12, 92, and the TCP port
    // overlaps the data bits. They can, because each belongs to a different type and
    // AtualizarVisibilidade shows one type's controls at a time.
    edIP = Campo(tsImpressao, this, "edIP", "IP", 12, 92, 200);
    edPortaTcp = CampoNumero(tsImpressao, this, "edPortaTcp", "Porta", 222, 92, 80);
    // Entry 0 is stored as an empty INF_DriverUSB, so its caption never reaches the configuration.
    cbDispositivo = Combo(tsImpressao, this, "cbDispositivo", "&Dispositivo", 12, 92, 300, {"(automático)"});
    // The search runs once, while the window is built; a printer connected later is listed the
    // next time the window is created.
    for (const std::string& d : DispositivosUSB()) cbDispositivo->Items().Add(d);
    edEspacoLinhas = CampoNumero(tsImpressao, this, "edEspacoLinhas", "Espaço entre linhas", 12, 182, 120);
    edColunas = CampoNumero(tsImpressao, this, "edColunas", "Colunas", 142, 182, 80);
    edGaveta = CampoNumero(tsImpressao, this, "edGaveta", "Gaveta", 232, 182, 80);
    chkSinalInvertido = CriarControle<ui::TCheckBox>(tsImpressao, this, "chkSinalInvertido", 322, 198, 160, 17,
                                                     "Sinal invertido");

    cbModeloLeitor = Combo(tsLeitor, this, "cbModeloLeitor", "&Modelo do leitor", 12, 12, 200,
                           {"Nenhum / teclado", "PSC VS1200/VS2200"});
    // The position is what counts here, not the text with its colon: entry 0, "COM1:", is port 1.
    cbPortaLeitor = Combo(tsLeitor, this, "cbPortaLeitor", "&Porta:", 12, 54, 100, {});
    for (int i = 1; i <= 8; ++i) cbPortaLeitor->Items().Add("COM" + std::to_string(i) + ":");
    edTempoResposta = CampoNumero(tsLeitor, this, "edTempoResposta", "&Tempo de resposta:", 122, 54, 80);
    CriarControle<ui::TLabel>(tsLeitor, this, "lblms", 206, 72, 20, 13, "ms");

    gbBalanca = CriarControle<ui::TGroupBox>(tsBalanca, this, "gbBalanca", 8, 8, 480, 190,
                                             "&Ativar balança conectada à porta serial");
    cbBalanca = Combo(gbBalanca, this, "cbBalanca", "&Balança", 12, 20, 150,
                      {"Nenhuma", "Filizola", "Toledo", "Toledo2090", "Toledo2180", "Urano", "LucasTec", "Magna",
                       "Digitron", "Magellan", "UranoPOP", "Lider", "Rinnert", "Muller", "Saturno", "AFTS", "Generica"});
    cbPortaBalanca = Combo(gbBalanca, this, "cbPortaBalanca", "&Porta", 172, 20, 100, {}, true);
    for (int i = 1; i <= 8; ++i) cbPortaBalanca->Items().Add("COM" + std::to_string(i));
    // The scale has its own list, which stops at 57600, while the printer's goes on to 115200.
    cbTaxaBalanca = Combo(gbBalanca, this, "cbTaxaBalanca", "Ta&xa de bits", 282, 20, 90,
                          {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000",
                           "57600"});
    cbBitsDados = Combo(gbBalanca, this, "cbBitsDados", "B&its de dados", 12, 62, 90, {"5", "6", "7", "8"});
    cbHandshakeBalanca = Combo(gbBalanca, this, "cbHandshakeBalanca", "&Handshaking", 112, 62, 100,
                               {"Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"});
    cbParidadeBalanca = Combo(gbBalanca, this, "cbParidadeBalanca", "Pa&ridade", 222, 62, 90,
                              {"none", "odd", "even", "mark", "space"});
    cbParadaBalanca = Combo(gbBalanca, this, "cbParadaBalanca", "Pa&rada", 322, 62, 90, {"s1", "s1,5", "s2"});

    cbQrCode = Combo(tsTEF, this, "cbQrCode", "Exibir &QR Code", 12, 12, 160, {"Leitor de cartão", "Tela", "Papel"});
    gbLeitorCartao = CriarControle<ui::TGroupBox>(tsTEF, this, "gbLeitorCartao", 8, 60, 480, 70,
                                                  "Configurações do leitor de cartão");
    // The port number is taken from the text after "COM", so every entry must keep that
    // three-letter prefix.
    cbPinpad = Combo(gbLeitorCartao, this, "cbPinpad", "&Porta", 12, 18, 100, {});
    for (int i = 1; i <= 8; ++i) cbPinpad->Items().Add("COM" + std::to_string(i));
    chkVerificarImpressora = CriarControle<ui::TCheckBox>(tsTEF, this, "chkVerificarImpressora", 12, 140, 200, 17,
                                                          "&Verificar impressora");
    chkDesativarTEF = CriarControle<ui::TCheckBox>(tsTEF, this, "chkDesativarTEF", 12, 164, 200, 17, "Desativar TEF");

    btnOK = CriarControle<ui::TButton>(this, this, "btnOK", 356, 364, 75, 25, "OK");
    btnOK->SetDefault(true);
    btnCancelar = CriarControle<ui::TButton>(this, this, "btnCancelar", 437, 364, 75, 25, "Cancelar");
    btnCancelar->Cancel = true;
    btnCancelar->ModalResult = ui::mrCancel;
    // Unlike btnCancelar, btnOK has no ModalResult of its own. The handler sets mrOk as its last
    // step, so a number refused on the way does not close the window.
    btnOK->OnClick = [this](ui::TObject*) { btnOKClick(); };

    // These four lists and the check box below are exactly the inputs AtualizarVisibilidade reads;
    // a new rule that depends on another control needs that control hooked here too.
    for (ui::TComboBox* c : {cbProtocolo, cbTipo, cbBalanca, cbModeloLeitor})
        c->OnChange = [this](ui::TObject*) { AtualizarVisibilidade(); };
    chkDesativarTEF->OnClick = [this](ui::TObject*) { AtualizarVisibilidade(); };
    // Each showing starts on the general page, which is also the one page SomenteGeral leaves
    // visible.
    OnShow = [this](ui::TObject*) { pgConfiguracoes->SetActivePageIndex(0); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
    RestaurarPosicaoForm(*this);
    Carregar();
}

// Lists stored by position go through SelecionarIndice and those stored by value through
// Selecionar; in both, a value the list does not know ends up as nothing chosen. The visibility
// rules come last because they depend on the selections made here.
void TFConfiguracoes::Carregar() {
    // What the terminal configuration reads (a file without "INF" opens on
    // the model the configuration itself uses).
    const TConfiguracoes& c = config_;
    edNumCaixa->SetText(std::to_string(c.DocFiscal_NumCaixa));
    edMensagem->SetText(c.DocFiscal_Mensagem);
    // Model 1 selects entry 2, "Epson". Model 4 would give entry 5, past the end, so nothing is
    // selected and btnOKClick keeps the 4.
    SelecionarIndice(cbProtocolo, c.INF_Modelo == ModeloImpressoraGrafico ? 0 : c.INF_Modelo + 1);
    SelecionarIndice(cbTipo, c.INF_Tipo);
    Selecionar(cbImpressora, c.INF_ImpressoraGrafico);
    // Set as text, so a stored port that is not among the entries is still shown.
    cbPorta->SetText(c.INF_PortaSerial);
    Selecionar(cbTaxa, std::to_string(c.INF_BaudRate));
    Selecionar(cbDados, std::to_string(c.INF_DataBits));
    SelecionarIndice(cbHandshaking, c.INF_Handshaking);
    SelecionarIndice(cbParidade, c.INF_Parity);
    SelecionarIndice(cbParada, c.INF_StopBits);
    edIP->SetText(c.INF_EnderecoTcp);
    edPortaTcp->SetText(std::to_string(c.INF_PortaTcp));
    const int usb = Indice(cbDispositivo, c.INF_DriverUSB);
    // Both an empty driver and one not found among the current devices fall on entry 0,
    // "(automático)".
    cbDispositivo->SetItemIndex(c.INF_DriverUSB.empty() || usb < 0 ? 0 : usb);
    edEspacoLinhas->SetText(std::to_string(c.INF_EspacoEntreLinhas));
    edColunas->SetText(std::to_string(c.INF_Colunas));
    edGaveta->SetText(std::to_string(c.INF_Gaveta));
    chkSinalInvertido->SetChecked(c.INF_SinalInvertidoGaveta);
    SelecionarIndice(cbModeloLeitor, c.Scanner_Modelo);
    // Ports count from 1 and entries from 0: port 3 selects entry 2, and port 0 gives -1, nothing
    // chosen.
    SelecionarIndice(cbPortaLeitor, c.Scanner_Porta - 1);
    edTempoResposta->SetText(std::to_string(c.Scanner_TempoResposta));
    SelecionarIndice(cbBalanca, c.Balanca_ModeloBalanca);
    cbPortaBalanca->SetText(c.Balanca_Porta);
    Selecionar(cbTaxaBalanca, std::to_string(c.Balanca_TaxaBits));
    Selecionar(cbBitsDados, std::to_string(c.Balanca_BitsDados));
    SelecionarIndice(cbHandshakeBalanca, c.Balanca_Handshake);
    SelecionarIndice(cbParidadeBalanca, c.Balanca_Paridade);
    SelecionarIndice(cbParadaBalanca, c.Balanca_BitsParada);
    SelecionarIndice(cbQrCode, c.ExibirQrCode);
    // Port 5 is looked up as "COM5". Port 0 becomes "COM0", which is not listed, so the box stays
    // empty and is read back as 0.
    Selecionar(cbPinpad, "COM" + std::to_string(c.Pinpad_Porta));
    chkVerificarImpressora->SetChecked(c.TEF_ValidarStatusImpressora);
    chkDesativarTEF->SetChecked(c.DesativarTEF);
    AtualizarVisibilidade();
}

// Changes visibility only. A hidden control keeps its contents, and btnOKClick still reads it,
// because that method looks at whether the page's tab is visible and not at the single controls.
// Switching the type back and forth therefore loses nothing typed.
void TFConfiguracoes::AtualizarVisibilidade() {
    const int m = cbProtocolo->ItemIndex();   // 0 "(Gráfico)"
    const int t = cbTipo->ItemIndex();
    const bool grafico = m == 0;
    Mostrar(cbTipo, !grafico);
    // The printer list serves two cases: the graphic model, whatever the type, and the RAW type of
    // the other models.
    Mostrar(cbImpressora, grafico || t == 2);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{cbPorta, cbTaxa, cbDados, cbHandshaking, cbParidade,
                                                                cbParada})
        Mostrar(c, !grafico && t == 0);
    Mostrar(edIP, !grafico && t == 1);
    Mostrar(edPortaTcp, !grafico && t == 1);
    Mostrar(cbDispositivo, !grafico && t == 3);
    Mostrar(edEspacoLinhas, !grafico);
    Mostrar(edColunas, !grafico);

    // "Nenhuma" at entry 0 and an empty selection at -1 both count as no scale.
    const bool balanca = cbBalanca->ItemIndex() > 0;
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{cbPortaBalanca, cbTaxaBalanca, cbBitsDados,
                                                                cbHandshakeBalanca, cbParidadeBalanca, cbParadaBalanca})
        Mostrar(c, balanca);

    const bool leitor = cbModeloLeitor->ItemIndex() == 1;
    Mostrar(cbPortaLeitor, leitor);
    Mostrar(edTempoResposta, leitor);
    // The "ms" text is not named after a control, so Mostrar does not reach it and it is switched
    // by hand.
    if (auto* ms = Find<ui::TControl>("lblms")) ms->SetVisible(leitor);

    const bool tef = !chkDesativarTEF->Checked();
    Mostrar(cbQrCode, tef);
    // Hiding the group also hides the card reader's port list, which is its child.
    gbLeitorCartao->SetVisible(tef);
    chkVerificarImpressora->SetVisible(tef);
}

// Hiding the tabs does more than tidy the window: btnOKClick tests TabVisible and skips the fields
// of a hidden page, so they stay as they were loaded.
void TFConfiguracoes::SomenteGeral() {
    for (ui::TTabSheet* t : {tsImpressao, tsLeitor, tsBalanca, tsTEF}) {
        t->SetEnabled(false);
        t->SetTabVisible(false);
    }
    pgConfiguracoes->SetActivePage(tsGeral);
}

// Runs in three steps whose order matters: read the typed numbers, copy everything into config_,
// then store it and close. Reading a number can fail, so none may be read from a TEditNumero after
// the first assignment.
void TFConfiguracoes::btnOKClick() {
    TConfiguracoes& c = config_;
    // The numbers first: one typed that is none is refused with nothing
    // of the terminal's changed.
    const int numCaixa = Numero(*edNumCaixa, c.DocFiscal_NumCaixa);
    // Read once here, so that the numbers below and the blocks that store them follow the same
    // condition.
    const bool impressao = tsImpressao->TabVisible(), leitor = tsLeitor->TabVisible();
    // The 0 given for a hidden page is a filler that is never stored. On a visible page a blank
    // TCP port or line spacing becomes 0, whereas blank columns, drawer or response time keep the
    // stored value.
    const int portaTcp = impressao ? Numero(*edPortaTcp, 0) : 0, espaco = impressao ? Numero(*edEspacoLinhas, 0) : 0,
              colunas = impressao ? Numero(*edColunas, c.INF_Colunas) : 0,
              gaveta = impressao ? Numero(*edGaveta, c.INF_Gaveta) : 0,
              tempo = leitor ? Numero(*edTempoResposta, c.Scanner_TempoResposta) : 0;
    c.DocFiscal_NumCaixa = numCaixa;
    if (impressao) {
        c.DocFiscal_Mensagem = edMensagem->Text();
        // A list with nothing chosen keeps what was stored.
        if (cbProtocolo->ItemIndex() >= 0) {
            // Reverses the shift made in Carregar: entry 2, "Epson", is stored as 1, and entry 0
            // as the graphic model.
            c.INF_Modelo = cbProtocolo->ItemIndex() == 0 ? ModeloImpressoraGrafico : cbProtocolo->ItemIndex() - 1;
            c.INF_Definida = true;   // the station's printer is now the one chosen here
        }
        // The cast relies on the entries of cbTipo being in the order of the enumeration.
        if (cbTipo->ItemIndex() >= 0) c.INF_Tipo = static_cast<TTipoComunicacao>(cbTipo->ItemIndex());
        c.INF_PortaSerial = rtl::Trim(cbPorta->Text());
        if (cbTaxa->ItemIndex() >= 0) c.INF_BaudRate = Numero(cbTaxa->Text(), c.INF_BaudRate);
        if (cbDados->ItemIndex() >= 0) c.INF_DataBits = Numero(cbDados->Text(), c.INF_DataBits);
        if (cbHandshaking->ItemIndex() >= 0) c.INF_Handshaking = cbHandshaking->ItemIndex();
        if (cbParidade->ItemIndex() >= 0) c.INF_Parity = cbParidade->ItemIndex();
        if (cbParada->ItemIndex() >= 0) c.INF_StopBits = cbParada->ItemIndex();
        c.INF_EnderecoTcp = rtl::Trim(edIP->Text());
        c.INF_PortaTcp = portaTcp;
        c.INF_EspacoEntreLinhas = espaco;
        c.INF_Colunas = colunas;
        c.INF_Gaveta = gaveta;
        c.INF_SinalInvertidoGaveta = chkSinalInvertido->Checked();
        // Entry 0 and no selection both store an empty name, so the blank or "(automático)"
        // caption is not saved as if it were a device.
        c.INF_ImpressoraGrafico = cbImpressora->ItemIndex() > 0 ? cbImpressora->Text() : std::string();
        c.INF_DriverUSB = cbDispositivo->ItemIndex() > 0 ? cbDispositivo->Text() : std::string();
    }
    if (leitor) {
        if (cbModeloLeitor->ItemIndex() >= 0) c.Scanner_Modelo = cbModeloLeitor->ItemIndex();
        // Entry 2, "COM3:", is stored as port 3.
        if (cbPortaLeitor->ItemIndex() >= 0) c.Scanner_Porta = cbPortaLeitor->ItemIndex() + 1;
        c.Scanner_TempoResposta = tempo;
    }
    if (tsBalanca->TabVisible()) {
        if (cbParadaBalanca->ItemIndex() >= 0) c.Balanca_BitsParada = cbParadaBalanca->ItemIndex();
        c.Balanca_Porta = rtl::Trim(cbPortaBalanca->Text());
        c.Balanca_BitsDados = Numero(cbBitsDados->Text(), 0);
        c.Balanca_TaxaBits = Numero(cbTaxaBalanca->Text(), 0);
        if (cbBalanca->ItemIndex() >= 0) c.Balanca_ModeloBalanca = cbBalanca->ItemIndex();
        if (cbHandshakeBalanca->ItemIndex() >= 0) c.Balanca_Handshake = cbHandshakeBalanca->ItemIndex();
        if (cbParidadeBalanca->ItemIndex() >= 0) c.Balanca_Paridade = cbParidadeBalanca->ItemIndex();
    }
    if (tsTEF->TabVisible()) {
        const std::string porta = cbPinpad->Text();
        // "COM5" has four characters, so the part after the third, "5", gives port 5. An empty box
        // gives 0, and the size test keeps substr away from a text shorter than the prefix.
        c.Pinpad_Porta = porta.size() > 3 ? Numero(porta.substr(3), 0) : 0;
        if (cbQrCode->ItemIndex() >= 0) c.ExibirQrCode = static_cast<TExibirQrCode>(cbQrCode->ItemIndex());
        c.TEF_ValidarStatusImpressora = chkVerificarImpressora->Checked();
        c.DesativarTEF = chkDesativarTEF->Checked();
    }
    // Called once, after all the fields are set, so the new values are stored together.
    c.Gravar();
    SetModalResult(ui::mrOk);
}

void RegistrarJanelaConfiguracoes() {
    // Assigns the handler that the access window keeps, replacing any earlier one, so this has to
    // run before that window needs it. The form is created without a config and so edits the
    // object returned by Configuracoes().
    TFAcesso::AbrirConfiguracaoGeral() = [](ui::TCustomForm&) {
        auto* f = new TFConfiguracoes(nullptr);
        f->SomenteGeral();
        MostrarModalELiberar(f);
    };
}

}  // namespace quarv::pdv
