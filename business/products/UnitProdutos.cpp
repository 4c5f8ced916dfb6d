/*
 * Builds the product window in code and keeps its controls in step with the product's data module.
 * The constructors call montar, which creates the pages; FormCreate later connects the data
 * sources to the module's datasets, fills code lists, sets up the look-up frames and installs the
 * keys. From then on DSLocalDataChange, DSLocalStateChange and AtualizaBotoes show, hide and
 * enable controls from the current record, the edit state and the user's rights. Searches, price
 * calculations and imports are handed to the module through DM(), which needs FDM to be set. The
 * last two functions find the product register and open it on one product.
 */
#include "business/products/UnitProdutos.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "business/products/ValidarInconsistenciasProdutosForm.h"
#include "business/products/JanelasProduto.h"
#include "business/products/ProdutosDados.h"
#include "business/products/TiposProduto.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastroQUARV.h"
#include "framework/DialogosEdicao.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/EdicaoConta.h"
#include "framework/InterfacesProdutos.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesNotasFiscais.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StockGlyphs.h"
#include "platform/ui/StdCtrls.h"
#include "registers/CadastrosProdutoForm.h"
#include "registers/ContatosForm.h"

namespace quarv {

namespace {

// Makes a captioned box over one column. The caption stands at y, so a control placed by hand
// beside the box goes about 16 pixels lower: the NCM field is at 142 and its search button at 158.
ui::TDBEdit* campo(TFormProdutos& f, ui::TWinControl* pai, db::TDataSource& ds, const std::string& nome,
                   const std::string& rotulo, const std::string& coluna, int x, int y, int largura,
                   bool somenteLeitura = false) {
    ui::TDBEdit* e = CampoCadastro(f, pai, nome, rotulo, &ds, coluna, x, y, largura);
    if (somenteLeitura) e->SetReadOnly(true);
    return e;
}

ui::TDBGrid* grade(TFormProdutos& f, ui::TWinControl* pai, db::TDataSource& ds, const std::string& nome, int x,
                   int y, int largura, int altura) {
    auto* g = ui::Place<ui::TDBGrid>(pai, &f, nome, x, y, largura, altura);
    // The source has no dataset yet when the pages are built; FormCreate connects it later and the
    // grid follows without further work.
    g->SetDataSource(&ds);
    return g;
}

// A page with a scroll box over all of it, where its controls go.
ui::TScrollBox* pagina(TFormProdutos& f, ui::TTabSheet*& Pagina, const std::string& nome, const std::string& titulo) {
    Pagina = new ui::TTabSheet(&f);
    Pagina->SetName(nome);
    Pagina->SetCaption(titulo);
    // Joining the page control adds the sheet after the existing ones, so the order of the calls
    // to this function is the order of the tabs.
    Pagina->SetPageControl(f.PCEdicao);
    // The box takes the page's name with its first two letters replaced: "TSFotos" gives
    // "SBFotos". The zero size does not matter, because the client alignment below stretches it
    // over the page.
    auto* sb = ui::Place<ui::TScrollBox>(Pagina, &f, "SB" + nome.substr(2), 0, 0, 0, 0);
    sb->BorderStyle = ui::bsNone;
    sb->SetAlign(ui::alClient);
    return sb;
}

ui::TButton* botao(TFormProdutos& f, ui::TWinControl* pai, const std::string& nome, const std::string& texto, int x,
                   int y, int largura, ui::TNotifyEvent clique) {
    auto* b = ui::Place<ui::TButton>(pai, &f, nome, x, y, largura, 25, texto);
    // The handler may be null, as for the side buttons in montar, which get theirs afterwards.
    b->OnClick = std::move(clique);
    return b;
}

ui::TComboBox* combo(TFormProdutos& f, ui::TWinControl* pai, const std::string& nome, const std::string& rotulo,
                     int x, int y, int largura) {
    // The first two letters of the name are swapped for the label: "cbTipo" gives "lbTipo". This
    // list is not bound to a field, so the caller fills it and stores the choice itself.
    RotuloCadastro(f, pai, "lb" + nome.substr(2), rotulo, x, y);
    auto* c = ui::Place<ui::TComboBox>(pai, &f, nome, x, y + 16, largura, 21);
    c->SetStyle(ui::csDropDownList);
    return c;
}

ui::TMenuItem* item(TFormProdutos& f, ui::TPopupMenu* menu, const std::string& nome, const std::string& texto,
                    ui::TNotifyEvent clique) {
    // The form is the owner, so the item is released with it; the menu and the caller only hold
    // pointers to it.
    auto* i = new ui::TMenuItem(&f);
    i->SetName(nome);
    i->SetCaption(texto);
    i->OnClick = std::move(clique);
    menu->Items().Add(i);
    return i;
}

// A look-up frame (caption on top) at the place; its caption takes the width.
TframeEdicaoCampoEstrangeiroLabelTop* quadro(TFormProdutos& f, ui::TWinControl* pai, const std::string& nome, int x,
                                             int y, int largura) {
    auto* q = QuadroLabelTop(&f, pai, nome.c_str(), x, y, largura);
    // The name only shows what the code refers to, so it is read-only, grey and left out of the
    // Tab order. The value is entered through the frame's code box.
    q->edNome->SetReadOnly(true);
    q->edNome->SetColor(ui::clBtnFace);
    q->edNome->TabStop = false;
    return q;
}

// An account frame with its caption on top: the account number in the
// place of the code, then the description and the two buttons.
TFrameEdicaoConta* quadroConta(TFormProdutos& f, ui::TWinControl* pai, const std::string& nome,
                               const std::string& rotulo, int x, int y) {
    RotuloCadastro(f, pai, "lb" + nome, rotulo, x, y);
    auto* q = ui::Place<TFrameEdicaoConta>(pai, &f, nome, x, y + 16, 433, 22);
    // The frame gets the caption although its own label is hidden, because FormCreate reads it
    // back with Caption() and passes it to Inicializar as the title. Dropping this line would
    // leave the account look-ups without one.
    q->SetCaption(rotulo);
    q->lbCaption->SetVisible(false);
    // The frame's parts without its caption: the number and name fill its line.
    q->edNumeroConta->SetBounds(0, 0, 130, 21);
    // The name starts 4 pixels after the 130-wide number and ends at 381, which leaves 52 of the
    // frame's 433 pixels for its two buttons.
    q->edNome->SetBounds(134, 0, 247, 21);
    return q;
}

ui::TGroupBox* grupo(TFormProdutos& f, ui::TWinControl* pai, const std::string& nome, const std::string& titulo,
                     int x, int y, int largura, int altura) {
    return ui::Place<ui::TGroupBox>(pai, &f, nome, x, y, largura, altura, titulo);
}

// A small button beside a box, with its hint.
ui::TSpeedButton* botaoDoCampo(TFormProdutos& f, ui::TWinControl* pai, const std::string& nome, int x, int y,
                               const std::string& dica, ui::TNotifyEvent clique) {
    auto* b = ui::Place<ui::TSpeedButton>(pai, &f, nome, x, y, 23, 22);
    b->SetHint(dica);
    b->ShowHint = true;
    b->OnClick = std::move(clique);
    return b;
}

ui::TSpeedButton* botaoBusca(TFormProdutos& f, ui::TWinControl* pai, const std::string& nome, int x, int y,
                             ui::TNotifyEvent clique) {
    ui::TSpeedButton* b = botaoDoCampo(f, pai, nome, x, y, "Pesquisar (F5)", std::move(clique));
    b->Flat = true;
    ui::LoadStockGlyph(b->Glyph(), "search");
    return b;
}

// The percentage calculator of a box (F4 in the box does the same).
ui::TSpeedButton* botaoPercentual(TFormProdutos& f, ui::TWinControl* pai, const std::string& nome, int x, int y,
                                  ui::TNotifyEvent clique) {
    // The hint mentions F4, but the key is not handled here: ligarTeclas gives the box next to the
    // button a key handler that clicks it.
    ui::TSpeedButton* b = botaoDoCampo(f, pai, nome, x, y, "Calcular (F4)", std::move(clique));
    b->SetCaption("%");
    // Narrower than the field's other buttons: it only shows "%".
    b->SetBounds(x, y, 22, 21);
    return b;
}

// A list of texts over a field, each storing its value.
ui::TDBValueComboBox* valores(TFormProdutos& f, ui::TWinControl* pai, db::TDataSource& ds, const std::string& nome,
                              const std::string& coluna,
                              std::initializer_list<std::pair<const char*, const char*>> itens, int x, int y,
                              int largura) {
    auto* c = ui::Place<ui::TDBValueComboBox>(pai, &f, nome, x, y, largura, 21);
    // Items and Values run in parallel: the text at an index is shown and the value at the same
    // index is stored, so both are added in one pass. The list may be empty; callers that pass {}
    // have it filled later, from FormCreate or DSLocalDataChange.
    for (auto [texto, valor] : itens) {
        c->Items().Add(texto);
        c->Values().Add(valor);
    }
    c->SetDataSource(&ds);
    c->SetDataField(coluna);
    return c;
}

// The descriptions of a code list as items, the bare codes as values.
void listaCodigos(ui::TDBValueComboBox& c, const std::vector<std::string>& descricoes,
                  const std::vector<std::string>& codigos) {
    // Both lists are emptied first, so a second call replaces the contents and the indexes of
    // texts and codes keep matching.
    c.Items().Clear();
    c.Values().Clear();
    // The descriptions set the length. A code missing at the end becomes an empty value, so three
    // descriptions with two codes still give three values; codes beyond the last description are
    // ignored.
    for (size_t i = 0; i < descricoes.size(); ++i) {
        c.Items().Add(descricoes[i]);
        c.Values().Add(i < codigos.size() ? codigos[i] : std::string());
    }
}

ui::TDBCheckBox* marca(TFormProdutos& f, ui::TWinControl* pai, db::TDataSource& ds, const std::string& nome,
                       const std::string& texto, const std::string& coluna, const std::string& sim,
                       const std::string& nao, int x, int y, int largura) {
    // Takes the data source as a parameter, which the MarcaCadastro calls in this form do not. The
    // freight, insurance and expense marks need that, as they belong to dsServicoEspecifico and
    // not to the product record.
    auto* c = ui::Place<ui::TDBCheckBox>(pai, &f, nome, x, y, largura, 17, texto);
    c->ValueChecked = sim;
    c->ValueUnchecked = nao;
    c->SetDataSource(&ds);
    c->SetDataField(coluna);
    return c;
}

ui::TDBNavigator* navegador(TFormProdutos& f, ui::TWinControl* pai, db::TDataSource& ds, const std::string& nome,
                            int x, int y) {
    auto* n = ui::Place<ui::TDBNavigator>(pai, &f, nome, x, y, 100, 25);
    // The visible buttons are a bit mask with one bit per button, so these four allow moving
    // through the rows but not inserting, deleting or posting. montarSeriacao sets a wider mask
    // where rows are edited.
    n->SetVisibleButtons((1u << ui::nbFirst) | (1u << ui::nbPrior) | (1u << ui::nbNext) | (1u << ui::nbLast));
    n->SetDataSource(&ds);
    return n;
}

}  // namespace

// Both constructors finish with montar, so the controls exist before FormCreate needs them.
TFormProdutos::TFormProdutos(ui::TComponent* AOwner) : TFormMCadastro1xNQUARV(AOwner) { montar(); }

TFormProdutos::TFormProdutos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xNQUARV(AOwner, DM, Liberar) {
    montar();
}

// The cast is unchecked and the pointer is dereferenced: FDM must already be set and must point to
// a TDMProdutos, also when the module was passed to the constructor. Methods that can run early
// test FDM before calling this.
TDMProdutos& TFormProdutos::DM() const { return *static_cast<TDMProdutos*>(FDM); }

// The form becomes the owner of the module it creates.
TDMCadastro* TFormProdutos::CriarDM() { return ui::New<TDMProdutos>(this); }

// Creates the controls and reads no data: the handlers call DM() when they are clicked, not while
// the form is being built. The pages after the main one are made in the order of their numbered
// captions, from &2 to &9, since each new page is added after the last.
void TFormProdutos::montar() {
    SetName("FormProdutos");
    SetCaption("Produtos");
    SetBounds(0, 0, 1000, 660);
    TSPrincipal->SetCaption("&1 Principal");
    montarPrincipal();

    // The side panel is widened for its longest caption, keeping the margins
    // of the panel's own buttons.
    PnBotoes->SetWidth(140);
    int yBotao = 310;
    // Each tuple holds the address of a member pointer, so the loop can store the new button in
    // the form. The buttons stand at 310, 340, 370 and 400, which leaves 5 pixels between them at
    // a height of 25. Their handlers are assigned after the loop.
    for (auto [b, nome, texto] : {std::tuple{&btnImportarNFe, "btnImportarNFe", "Importar XML"},
                                  std::tuple{&btnHistoricoPrecos, "btnHistoricoPrecos", "Histórico de Preços"},
                                  std::tuple{&btnHistoricoEntradas, "btnHistoricoEntradas", "Histórico de Entradas"},
                                  std::tuple{&btnValidarInconsistencias, "btnValidarInconsistencias",
                                             "Validar Inconsistências"}}) {
        *b = botao(*this, PnBotoes, nome, texto, 9, yBotao, 122, nullptr);
        yBotao += 30;
    }
    // No product has been read at this point. DSLocalStateChange enables the button once the main
    // table has a record.
    btnHistoricoPrecos->SetEnabled(false);
    btnImportarNFe->OnClick = [this](ui::TObject* s) { btnImportarNFeClick(s); };
    btnHistoricoPrecos->OnClick = [this](ui::TObject*) { DM().MostrarHistoricoPrecos(); };
    btnHistoricoEntradas->OnClick = [this](ui::TObject*) { DM().MostrarHistoricoEntradas(); };
    btnValidarInconsistencias->OnClick = [this](ui::TObject*) {
        // An error raised while the check opens becomes a message here and does not leave the
        // click handler. Without a module the function is given a null database.
        try {
            MostrarValidarInconsistenciasProdutos(FDM ? FDM->FBancoDados : nullptr);
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    Movimentodoestoque1 = new ui::TMenuItem(this);
    Movimentodoestoque1->SetName("Movimentodoestoque1");
    Movimentodoestoque1->SetCaption("&Movimento do estoque...");
    Movimentodoestoque1->OnClick = [this](ui::TObject* s) { Movimentodoestoque1Click(s); };
    MenuRelatorios->Items().Add(Movimentodoestoque1);

    montarAdicionais();
    montarEspecificos();
    montarPromocao();
    montarFotos();
    montarTributacoes();
    montarSeriacao();
    montarAtivo();
    montarInsumos();
}

void TFormProdutos::montarFotos() {
    ui::TScrollBox* fotos = pagina(*this, TSFotos, "TSFotos", "&5 Fotos");
    // The picture comes from a dataset of its own, not from the main product record. Loading and
    // clearing go through the module, and DSLocalStateChange enables both buttons only while the
    // product is in edit.
    imgFoto = ui::Place<ui::TDBImage>(fotos, this, "imgFoto", 8, 8, 480, 320);
    imgFoto->SetDataSource(&dsFotoProduto);
    imgFoto->SetDataField("IMAGEM");
    BtCarregarFoto = botao(*this, fotos, "BtCarregarFoto", "Carregar", 500, 8, 80,
                           [this](ui::TObject* s) { BtCarregarFotoClick(s); });
    BtLimparFoto = botao(*this, fotos, "BtLimparFoto", "Limpar", 500, 40, 80,
                         [this](ui::TObject*) { DM().LimparFoto(); });
}

// The federal taxes, the taxation per state and the accounting accounts.
void TFormProdutos::montarTributacoes() {
    ui::TScrollBox* tributacoes = pagina(*this, TSTributacoes, "TSTributacoes", "&6 Tributações");
    RotuloCadastro(*this, tributacoes, "lbIPI_CST", "CST IPI:", 8, 4);
    // The text shows a pair of codes and the second one is stored: "50/00" stores "00" and "99/49"
    // stores "49".
    valores(*this, tributacoes, DSLocal, "cbIPI_CST", "IPI_CST",
            {{"", ""}, {"50/00 - Tributado / Recuperação de crédito", "00"}, {"51/01 - Tributado com alíquota zero", "01"},
             {"52/02 - Isento", "02"}, {"53/03 - Não-tributado", "03"}, {"54/04 - Imune", "04"},
             {"55/05 - Suspensão", "05"}, {"99/49 - Outras", "49"}},
            8, 20, 260);
    RotuloCadastro(*this, tributacoes, "lbIPICodEnq", "Cód. enquadramento:", 276, 4);
    // Created empty; DSLocalDataChange fills it each time the whole record changes.
    cbIPICodEnq = valores(*this, tributacoes, DSLocal, "cbIPICodEnq", "IPI_COD_ENQ", {}, 276, 20, 300);
    RotuloCadastro(*this, tributacoes, "lbCSOSN", "CSOSN:", 584, 4);
    // Created empty as well, but filled once, in FormCreate.
    cbCSOSN = valores(*this, tributacoes, DSLocal, "cbCSOSN", "CSOSN", {}, 584, 20, 246);
    // One loop lays out both taxes, and the suffix builds the control names and the columns: "PIS"
    // gives cbCST_PIS on PIS_CST, edPISAliquota on PIS_ALIQUOTA and cbNaturezaPIS on
    // PIS_NATUREZA_RECEITA. The rows start at 48 and 92, so the second one ends above the grid at
    // 140.
    int yCST = 48;
    for (auto [cst, aliquota, natureza, sufixo, rotulo] :
         {std::tuple{&cbCST_PIS, &edPISAliquota, &cbNaturezaPIS, "PIS", "CST PIS:"},
          std::tuple{&cbCST_COFINS, &edCOFINSAliquota, &cbNaturezaCOFINS, "COFINS", "CST COFINS:"}}) {
        const std::string s = sufixo;
        RotuloCadastro(*this, tributacoes, "lbCST_" + s, rotulo, 8, yCST);
        *cst = valores(*this, tributacoes, DSLocal, "cbCST_" + s, s + "_CST", {}, 8, yCST + 16, 260);
        *aliquota = campo(*this, tributacoes, DSLocal, "ed" + s + "Aliquota", "Alíquota:", s + "_ALIQUOTA", 276, yCST,
                          70);
        RotuloCadastro(*this, tributacoes, "lbNatureza" + s, "Natureza da receita:", 354, yCST);
        *natureza = valores(*this, tributacoes, DSLocal, "cbNatureza" + s, s + "_NATUREZA_RECEITA", {}, 354,
                            yCST + 16, 476);
        yCST += 44;
    }
    grdTributacoes = grade(*this, tributacoes, dsTributacoes, "grdTributacoes", 8, 140, 822, 200);
    // The field name identifies a column, not the caption: CST, ICMS, FCP and ISSQN appear twice,
    // first for the exit taxation and then for the entry one. ligarTeclas looks for TRIB_SAIDA and
    // TRIB_ENTRADA by name, so a change of these names must be made there too.
    ColunasGradeProduto(*grdTributacoes, {{"UF", "UF", 40},
                                          {"TRIB_SAIDA", "Saída", 60},
                                          {"DESC_TRIB_SAIDA", "Descrição", 160},
                                          {"CSTS", "CST", 45},
                                          {"ICMSS", "ICMS", 60},
                                          {"FCPS", "FCP", 50},
                                          {"ISSS", "ISSQN", 55},
                                          {"ALIQ_INTERNA", "ICMS Destino", 100},
                                          {"REDUCAO_BC_INTERNA", "Redução BC", 90},
                                          {"TRIB_ENTRADA", "Entrada", 65},
                                          {"DESC_TRIB_ENTRADA", "Descrição", 160},
                                          {"CSTE", "CST", 45},
                                          {"ICMSE", "ICMS", 60},
                                          {"FCPE", "FCP", 50},
                                          {"ISSE", "ISSQN", 55}});

    RotuloCadastro(*this, tributacoes, "lbContabilidade", "Contabilidade", 8, 350);
    // The three frames stand at 370, 414 and 458. yConta ends at 502, which puts the check box
    // below them at 506.
    int yConta = 370;
    for (auto [f, nome, rotulo] :
         {std::tuple{&FrameContaInventario, "FrameContaInventario", "Conta inventário (EFD ICMS/IPI)"},
          std::tuple{&FrameContaReceitas, "FrameContaReceitas", "Conta receitas de vendas"},
          std::tuple{&FrameContaDespesas, "FrameContaDespesas", "Conta despesas de compras"}}) {
        *f = quadroConta(*this, tributacoes, nome, rotulo, 8, yConta);
        yConta += 44;
    }
    // These point to the number boxes inside the frames; no further controls are created.
    edContaInventario = FrameContaInventario->edNumeroConta;
    edContaReceitas = FrameContaReceitas->edNumeroConta;
    edContaDespesas = FrameContaDespesas->edNumeroConta;
    // Not bound to a field: its state is a configuration entry holding one product code.
    // DSLocalDataChange reads that entry and BtGravarClick writes it.
    chkServicoUnificador = ui::Place<ui::TCheckBox>(tributacoes, this, "chkServicoUnificador", 8, yConta + 4, 300, 17,
                                                    "Serviço unificador (EFD Contribuições)");
}

void TFormProdutos::montarInsumos() {
    // AtualizarTipoProduto shows this tab for product types 3 and 4. ligarTeclas answers F5 and F6
    // in the COD_INSUMO and DESCRICAO columns of its grid.
    ui::TScrollBox* insumos = pagina(*this, TSInsumos, "TSInsumos", "&9 Insumos");
    grdInsumos = grade(*this, insumos, dsProdutoInsumos, "grdInsumos", 8, 8, 820, 260);
    ColunasGradeProduto(*grdInsumos, {{"ITEM", "Item", 50},
                                      {"COD_INSUMO", "Insumo", 110},
                                      {"DESCRICAO", "Descrição", 250},
                                      {"QUANTIDADE", "Quantidade", 90},
                                      {"UNIDADE", "Unidade", 60},
                                      {"ESTOQUEC", "Estoque", 80},
                                      {"PERDA_PERCENTUAL", "Perda (%)", 80}});
}

void TFormProdutos::montarPrincipal() {
    ui::TScrollBox* p = SBEdicao;
    edCodigo = campo(*this, p, DSLocal, "edCodigo", "Código", "CODIGO", 8, 4, 100);
    // Font() is copied, changed and set back; a change to the copy alone would not reach the box.
    ui::TFont negrito = edCodigo->Font();
    negrito.Style = negrito.Style | ui::fsBold;
    edCodigo->SetFont(negrito);
    // The menu is only built here. aplicarRegraCodigo attaches it to the code box while an
    // existing record is being edited and takes it away otherwise.
    PopupCodigo = new ui::TPopupMenu(this);
    PopupCodigo->SetName("PopupCodigo");
    Alterarcdigo1 = item(*this, PopupCodigo, "Alterarcdigo1", "&Alterar código",
                         [this](ui::TObject* s) { Alterarcdigo1Click(s); });
    edDescricao = campo(*this, p, DSLocal, "edDescricao", "Descrição", "DESCRICAO", 116, 4, 340);
    cbTipo = combo(*this, p, "cbTipo", "Tipo", 464, 4, 180);
    // The position in this list is the type number: AtualizarTipoProduto sets the index straight
    // from GetTipoProduto, so the names must be added in that order.
    for (int i = 0; i < QuantidadeTiposProduto; ++i) cbTipo->Items().Add(NomeTipoProduto(i));
    cbTipo->OnChange = [this](ui::TObject*) {
        // FMudandoTipo is true while AtualizarTipoProduto moves the index to match the record, and
        // such a change must not be written back. An index of -1 or a missing dataset leaves
        // nothing to store.
        if (FMudandoTipo || cbTipo->ItemIndex() < 0 || !DSLocal.DataSet()) return;
        db::TDataSet& t = *DSLocal.DataSet();
        if (!db::InEditModes(t.State())) return;
        // The index is not what the column holds; ValorDoTipoProduto converts it before the
        // assignment.
        t.FieldByName("TIPO")->SetAsInteger(ValorDoTipoProduto(cbTipo->ItemIndex()));
    };
    rgSituacao = CaixaOpcoesCadastro(*this, p, "rgSituacao", "Situação", "SITUACAO",
                                     {{"Ativo", "A"}, {"Inativo", "I"}}, 652, 0, 160, 52);
    rgSituacao->SetColumns(2);

    FrameUnidade = quadro(*this, p, "FrameUnidade", 8, 54, 210);
    // Points to the code box inside the frame, so that the box can be reached without going
    // through the frame. The section, taxation and supplier boxes are kept in the same way.
    edUnidade = FrameUnidade->edCodigo;
    edFator = campo(*this, p, DSLocal, "edFator", "Fator", "FATOR_UNIDADE", 226, 54, 50);
    campo(*this, p, DSLocal, "edEmbalagem", "Embalagem", "EMBALAGEM", 284, 54, 60);
    FrameSecao = quadro(*this, p, "FrameSecao", 352, 54, 260);
    edSecao = FrameSecao->edCodigo;
    edEstoque = campo(*this, p, DSLocal, "edEstoque", "Estoque", "ESTOQUEC", 620, 54, 70, true);
    RotuloCadastro(*this, p, "lbLocacao", "Locação", 698, 54);
    // FormShow fills this list with the locations already in use and limits the typed length to
    // the size of the field.
    cbLocacao = ui::Place<ui::TDBComboBox>(p, this, "cbLocacao", 698, 70, 132, 21);
    cbLocacao->SetDataSource(&DSLocal);
    cbLocacao->SetDataField("LOCACAO");

    FrameMarca = quadro(*this, p, "FrameMarca", 8, 98, 260);
    FrameTributacao = quadro(*this, p, "FrameTributacao", 276, 98, 270);
    edTributacao = FrameTributacao->edCodigo;
    // These three rates belong to the taxation row in dsTributacaoEstado, so they are shown
    // read-only. IPI and CFEM beside them are columns of the product and can be typed.
    campo(*this, p, dsTributacaoEstado, "edICMS", "ICMS", "ICMS", 554, 98, 50, true);
    campo(*this, p, dsTributacaoEstado, "edISS", "ISSQN", "ISS", 612, 98, 50, true);
    campo(*this, p, dsTributacaoEstado, "edFCP", "FCP", "FCP", 670, 98, 50, true);
    campo(*this, p, DSLocal, "edIPI", "IPI", "IPI", 728, 98, 46);
    campo(*this, p, DSLocal, "edCFEM", "CFEM", "CEFEM", 782, 98, 48);

    campo(*this, p, DSLocal, "edTamanho", "Tamanho", "TAMANHO", 8, 142, 70);
    campo(*this, p, DSLocal, "edCor", "Cor", "COR", 86, 142, 70);
    campo(*this, p, DSLocal, "edModelo", "Modelo", "MODELO", 164, 142, 100);
    edCodigoBarras = campo(*this, p, DSLocal, "edCodigoBarras", "Código de barras", "CODIGO_BARRAS", 272, 142, 110);
    // Hints are switched on once here; DSLocalDataChange supplies the text when the barcode is
    // refused or not registered, and an empty one otherwise.
    edCodigoBarras->ShowHint = true;
    btnConsultarGTIN = botao(*this, p, "btnConsultarGTIN", "Consultar GTIN", 386, 156, 100,
                             [this](ui::TObject* s) { btnConsultarGTINClick(s); });
    campo(*this, p, DSLocal, "edPesoLiq", "Peso líquido", "PESOLIQ", 494, 142, 72);
    campo(*this, p, DSLocal, "edPesoBruto", "Peso bruto", "PESOBRUTO", 574, 142, 70);
    edNCM = campo(*this, p, DSLocal, "edNCM", "NCM", "NCM", 652, 142, 66);
    btnPesquisarNCM = botaoBusca(*this, p, "btnPesquisarNCM", 719, 158, [this](ui::TObject*) { DM().PesquisarNCM(); });
    edCEST = campo(*this, p, DSLocal, "edCEST", "CEST", "CEST", 746, 142, 60);
    btnPesquisarCEST =
        botaoBusca(*this, p, "btnPesquisarCEST", 807, 158, [this](ui::TObject*) { DM().PesquisarCEST(); });

    // "Custo de aquisição".
    ui::TGroupBox* aquisicao = grupo(*this, p, "gbCustoAquisicao", "Custo de aquisição", 8, 186, 822, 108);
    edPCompra = campo(*this, aquisicao, DSLocal, "edPCompra", "Preço de compra", "PCOMPRA", 8, 0, 84);
    // Four cost boxes in steps of 98: a box 66 wide, its button 22 wide at an offset of 67, and a
    // gap of 9. They start at 100, 198, 296 and 394, and xc ends at 492, where the replacement
    // cost goes.
    int xc = 100;
    // nome + 2 skips the "ed", so "edFrete" names its button "btnCalcFrete". The four buttons
    // share one handler, which finds out by Sender which cost is meant.
    for (auto [e, b, nome, rotulo, coluna] :
         {std::tuple{&edDesconto, &btnCalcDesconto, "edDesconto", "Desconto", "DESCONTO"},
          std::tuple{&edFrete, &btnCalcFrete, "edFrete", "Frete", "FRETE"},
          std::tuple{&edImpostos, &btnCalcImpostos, "edImpostos", "Impostos", "IMPOSTOS"},
          std::tuple{&edOutros, &btnCalcOutros, "edOutros", "Outros custos", "OUTROS"}}) {
        *e = campo(*this, aquisicao, DSLocal, nome, rotulo, coluna, xc, 0, 66);
        *b = botaoPercentual(*this, aquisicao, std::string("btnCalc") + (nome + 2), xc + 67, 16,
                             [this](ui::TObject* s) { edDescontoButtonClick(s); });
        xc += 98;
    }
    edPCustoR = campo(*this, aquisicao, DSLocal, "edPCustoR", "Custo de reposição", "PCUSTOR", xc, 0, 100, true);
    FrameFornecedor = quadro(*this, aquisicao, "FrameFornecedor", 8, 44, 300);
    edFornecedor = FrameFornecedor->edCodigo;
    campo(*this, aquisicao, DSLocal, "edDataCusto", "Data", "DATA_CUSTO", 316, 44, 80);
    RotuloCadastro(*this, aquisicao, "lbCustoMedio", "Custo médio", 404, 44);
    // A plain edit, because the average cost is not a column of the product here:
    // mostrarCustoMedio calculates it and writes the text.
    edCustoMedio = ui::Place<ui::TEdit>(aquisicao, this, "edCustoMedio", 404, 60, 90, 21);
    edCustoMedio->SetReadOnly(true);
    edCustoMedio->SetColor(ui::clBtnFace);
    // This menu calculates the cost on request. DSLocalDataChange does so by itself only when the
    // module's CustoMedioAutomatico allows it.
    PopupCustoMedio = new ui::TPopupMenu(this);
    PopupCustoMedio->SetName("PopupCustoMedio");
    Calcular1 = item(*this, PopupCustoMedio, "Calcular1", "&Calcular", [this](ui::TObject* s) { Calcular1Click(s); });
    edCustoMedio->SetPopupMenu(PopupCustoMedio);
    btnListarFornecedores = botao(*this, aquisicao, "btnListarFornecedores", "Listar fornecedores", 502, 58, 130,
                                  [this](ui::TObject*) { DM().MostrarFornecedores(); });
    btnDetalharCustoRep = botao(*this, aquisicao, "btnDetalharCustoRep", "Detalhamento de custos", 640, 58, 150,
                                [this](ui::TObject*) { DM().MostrarDetalhamentoCustos(""); });

    edDespOperacionais =
        campo(*this, p, DSLocal, "edDespOperacionais", "Desp. operacionais", "DESP_OPERACIONAIS", 8, 300, 96);
    edOutrasDespesas = campo(*this, p, DSLocal, "edOutrasDespesas", "Outras despesas", "OUTRAS_DESPESAS", 112, 300, 86);
    edPCustoG = campo(*this, p, DSLocal, "edPCustoG", "Custo gerencial", "PCUSTOG", 206, 300, 86, true);
    edCustoVariavel = campo(*this, p, DSLocal, "edCustoVariavel", "Custo variável", "CUSTO_VARIAVEL", 300, 300, 84);
    edPVista = campo(*this, p, DSLocal, "edPVista", "Preço de venda", "PVISTA", 392, 300, 84);
    btnCalcPVista = botaoPercentual(*this, p, "btnCalcPVista", 477, 316,
                                    [this](ui::TObject* s) { edPVistaButtonClick(s); });
    btnDetalharCustoVenda = botao(*this, p, "btnDetalharCustoVenda", "Detalhamento de custos", 504, 314, 150,
                                  [this](ui::TObject*) { DM().MostrarDetalhamentoCustos(""); });
    edMLC = campo(*this, p, DSLocal, "edMLC", "MLC", "MLC", 662, 300, 54, true);
    edMLV = campo(*this, p, DSLocal, "edMLV", "MLV", "MLV", 720, 300, 54, true);
    edMLL = campo(*this, p, DSLocal, "edMLL", "MLL", "MLL", 778, 300, 52, true);

    ui::TGroupBox* opcoes = grupo(*this, p, "gbOpcoes", "Opções", 8, 346, 250, 86);
    // This mark stores "S" or "N", while the next two store "1" or "0". Code that reads the
    // columns has to use the same pair, as DSLocalDataChange does when it compares SERIACAO with
    // "1".
    chkFracionado = MarcaCadastro(*this, opcoes, "chkFracionado", "Permitir quantidade fracionada", "FRACIONADO", "S",
                                  "N", 8, 2);
    chkRelFisico =
        MarcaCadastro(*this, opcoes, "chkRelFisico", "Incluir no relatório físico", "REL_FISICO", "1", "0", 8, 24);
    chkSeriacao =
        MarcaCadastro(*this, opcoes, "chkSeriacao", "Controlar números de série", "SERIACAO", "1", "0", 8, 46);
    for (ui::TDBCheckBox* c : {chkFracionado, chkRelFisico, chkSeriacao}) c->SetWidth(230);
    // The serial page appears or disappears with the click itself. DSLocalDataChange sets it again
    // from the stored value, so moving to another product is covered too.
    chkSeriacao->OnClick = [this](ui::TObject*) { TSSeriacao->SetTabVisible(chkSeriacao->Checked()); };
    // The approximate tax burden (the product's own figure when the company
    // types it) and its value on the sale price, under the options.
    edCargaTributaria = campo(*this, p, DSLocal, "edCargaTributaria", "Total de tributos", "CARGA_TRIBUTARIA2", 8,
                              440, 100, true);
    campo(*this, p, DSLocal, "edValorTributos", "Tributos R$", "VALOR_TRIBUTOS", 116, 440, 90, true);
    // The price tables beside the options, the references at the right.
    lbReferencias = RotuloCadastro(*this, p, "lbReferencias", "Referências:", 674, 346);
    GrdReferencias = grade(*this, p, DSReferencias, "GrdReferencias", 674, 362, 156, 196);
    ColunasGradeProduto(*GrdReferencias, {{"REFERENCIA", "Referência", 120}});
    // A provisional reference (numbered when saved): red.
    GrdReferencias->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState, ui::TColor&,
                                             ui::TFont& fonte) {
        // The grid can be painted before there is a module or a row, so both are checked before
        // the module is asked about the reference.
        if (FDM && DM().TBReferencias.Active() && !DM().TBReferencias.IsEmpty() && DM().GetReferenciaAutomatica())
            fonte.Color = ui::clRed;
    };
    // "Outros preços:" over the price tables' grid; only the price is typed.
    pnOutrosPrecos = ui::Place<ui::TPanel>(p, this, "pnOutrosPrecos", 266, 346, 400, 212);
    pnOutrosPrecos->SetCaption("");
    pnOutrosPrecos->SetBevelOuter(ui::bvNone);
    // Label and grid share a panel, so FormCreate can give the whole place to the references when
    // there are no other price tables.
    lbOutrosPrecos = RotuloCadastro(*this, pnOutrosPrecos, "lbOutrosPrecos", "Outros preços:", 0, 0);
    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(pnOutrosPrecos);
    // Bounds are relative to the parent, so they are set after the grid has moved into the panel.
    GrdDetalhe->SetBounds(0, 16, 400, 196);
    ColunasGradeProduto(*GrdDetalhe, {{"DESCRICAO", "Descrição", 150},
                                      {"VALOR", "Valor R$", 80},
                                      {"MLC", "MLC", 50},
                                      {"MLV", "MLV", 50},
                                      {"MLL", "MLL", 50}});
    // The lock is set column by column because the grid as a whole must stay editable for VALOR.
    // ligarTeclas also handles F4 in that column.
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* c = GrdDetalhe->Columns().Items(i);
        c->ReadOnly = c->FieldName() != "VALOR";
    }
}

void TFormProdutos::montarAdicionais() {
    // Most boxes of this page belong to the product through DSLocal. The sales average, the
    // discounts and the units have sources of their own and follow their own datasets.
    ui::TScrollBox* a = pagina(*this, TSDadosAdicionais, "TSDadosAdicionais", "&2 Dados adicionais");
    campo(*this, a, DSLocal, "edUltimaCompra", "Última compra", "DATAULTCOMPRA", 8, 4, 90, true);
    campo(*this, a, DSLocal, "edUltimaVenda", "Última venda", "DATAULTVENDA", 106, 4, 90, true);
    campo(*this, a, DSLocal, "edEstoqueMin", "Estoque mínimo", "ESTOQUEMIN", 204, 4, 90);
    campo(*this, a, DSLocal, "edEstoqueMax", "Estoque máximo", "ESTOQUEMAX", 302, 4, 90);
    campo(*this, a, DSLocal, "edAplicacao", "Aplicação", "APLICACAO", 400, 4, 250);
    RotuloCadastro(*this, a, "lbColecao", "Coleção", 658, 4);
    CBColecao = ui::Place<ui::TDBComboBox>(a, this, "CBColecao", 658, 20, 150, 21);
    CBColecao->SetDataSource(&DSLocal);
    CBColecao->SetDataField("COLECAO");
    // The list is loaded each time the user enters it, not once when the window opens.
    CBColecao->OnEnter = [this](ui::TObject*) { DM().CarregarColecoes(*CBColecao); };

    campo(*this, a, DSLocal, "edEX", "EX", "EX_IPI", 8, 48, 40);
    campo(*this, a, DSLocal, "edLST", "Código da lista de serviços (LC 116/03)", "LST", 56, 48, 220);
    edGenero = campo(*this, a, DSLocal, "edGenero", "Gênero", "GENERO", 284, 48, 40);
    campo(*this, a, DSLocal, "edDescricaoGenero", "", "DESCRICAO_GENERO", 328, 48, 300, true);
    btnPesquisarGenero =
        botaoBusca(*this, a, "btnPesquisarGenero", 629, 64, [this](ui::TObject*) { DM().PesquisarGenero(); });
    campo(*this, a, DSLocal, "edNBS", "NBS", "NBS", 658, 48, 90);
    campo(*this, a, DSLocal, "edValidade", "Validade", "VALIDADE", 756, 48, 60);

    FrameFabricante = quadro(*this, a, "FrameFabricante", 8, 92, 300);
    campo(*this, a, DSLocal, "edCodFabricante", "Código do fabricante", "COD_FABRICANTE", 316, 92, 130);
    RotuloCadastro(*this, a, "lbEscala", "Escala", 454, 92);
    cbEscala = valores(*this, a, DSLocal, "cbEscala", "TIPO_ESCALA",
                       {{"(nenhum)", "0"}, {"Relevante", "1"}, {"Não-relevante", "2"}}, 454, 108, 120);

    ui::TGroupBox* comissao = grupo(*this, a, "gbComissao", "Comissão", 8, 136, 300, 86);
    // AoEntrarEdicao enables the two rates only when FComissaoPorProduto says that the commission
    // goes by product.
    edComissao = campo(*this, comissao, DSLocal, "edComissao", "À vista", "COMISSAO", 8, 0, 70);
    edComissaoP = campo(*this, comissao, DSLocal, "edComissaoP", "A prazo", "COMISSAOP", 86, 0, 70);
    edBaseCalcComissao =
        campo(*this, comissao, DSLocal, "edBaseCalcComissao", "Base de cálculo", "BASECALC_COMISSAO", 164, 0, 90);
    chkUsarBCComissao = MarcaCadastro(*this, comissao, "chkUsarBCComissao", "Usar base de cálculo para comissão",
                                      "USAR_BC_COMISSAO", "1", "0", 8, 46);
    chkUsarBCComissao->SetWidth(280);
    // The base is only open while the mark is set. DSLocalDataChange applies the same rule from
    // the stored value, so it also holds for a product that was just read and not clicked.
    chkUsarBCComissao->OnClick = [this](ui::TObject*) {
        edBaseCalcComissao->SetEnabled(chkUsarBCComissao->Checked());
    };

    ui::TGroupBox* servicos = grupo(*this, a, "gbServicos", "Serviços", 316, 136, 200, 86);
    // The mark and its period are enabled in DSLocalDataChange for product type 9 and disabled for
    // the others.
    chkServicoPeriodico = MarcaCadastro(*this, servicos, "chkServicoPeriodico", "Serviço Periódico",
                                        "SERVICO_PERIODICO", "1", "0", 8, 4);
    chkServicoPeriodico->SetWidth(180);
    RotuloCadastro(*this, servicos, "lbPeriodicidade", "Periodicidade:", 8, 34);
    edServicoPeriodicidade = ui::Place<ui::TDBEdit>(servicos, this, "edServicoPeriodicidade", 90, 30, 60, 21);
    edServicoPeriodicidade->SetDataSource(&DSLocal);
    edServicoPeriodicidade->SetDataField("SERVICO_PERIODICIDADE");
    RotuloCadastro(*this, servicos, "lbDias", "dias.", 156, 34);

    gbMediaVendas = grupo(*this, a, "gbMediaVendas", "Média diária de vendas", 524, 136, 306, 86);
    // Both boxes show the row of the QyMedia query. The button asks for a number of days and has
    // the module calculate the average.
    campo(*this, gbMediaVendas, DSMedia, "edQtdMedia", "Quant.:", "QTD_MEDIA", 8, 0, 90, true);
    campo(*this, gbMediaVendas, DSMedia, "edValorMedio", "Valor R$:", "VALOR_MEDIO", 106, 0, 90, true);
    BitBtn1 = botao(*this, gbMediaVendas, "BitBtn1", "Calcular", 204, 14, 80, [this](ui::TObject* s) { BitBtn1Click(s); });

    RotuloCadastro(*this, a, "lbDescontos", "D E S C O N T O S", 8, 228);
    GrdDescontos = grade(*this, a, DSDescontos, "GrdDescontos", 8, 244, 250, 150);
    RotuloCadastro(*this, a, "lbUnidades", "U N I D A D E S", 266, 228);
    grdUnidades = grade(*this, a, dsUnidades, "grdUnidades", 266, 244, 564, 150);
    ColunasGradeProduto(*GrdDescontos, {{"QUANT", "Quant. Base", 100}, {"PDESCONTO", "Desconto (%)", 100}});
    ColunasGradeProduto(*grdUnidades, {{"UNIDADE", "Unidade", 60},
                                       {"DESCRICAO", "Descrição", 140},
                                       {"FATOR_CONVERSAO", "Fator", 60},
                                       {"PRECO", "Preço", 80},
                                       {"CODIGO_BARRAS", "Código de barras", 120},
                                       {"TRIBUTAVEL_NACIONAL", "Trib. nacional", 100},
                                       {"TRIBUTAVEL_EXPORTACAO", "Trib. exportação", 110},
                                       {"PERMITIR_VENDA_PDV", "Venda PDV", 80},
                                       {"FRACIONADO", "Fracionado", 80}});
    // The four marks are check boxes ('1'/'0'); the description and price are
    // the module's.
    for (int i = 0; i < grdUnidades->Columns().Count(); ++i) {
        ui::TColumn* c = grdUnidades->Columns().Items(i);
        const std::string& n = c->FieldName();
        if (n == "TRIBUTAVEL_NACIONAL" || n == "TRIBUTAVEL_EXPORTACAO" || n == "PERMITIR_VENDA_PDV" ||
            n == "FRACIONADO") {
            c->CheckBox = true;
            c->ValueChecked = "1";
            c->ValueUnchecked = "0";
        } else if (n == "DESCRICAO" || n == "PRECO") {
            c->ReadOnly = true;
            c->Color = ui::clBtnFace;
        }
    }
    // A conversion that contradicts the main unit: yellow; a bad barcode: red.
    grdUnidades->OnGetCellColors = [this](ui::TObject*, ui::TColumn* c, ui::TGridDrawState, ui::TColor& fundo,
                                          ui::TFont& fonte) {
        // Called while cells are painted, possibly before a module, a column or a unit row exists.
        // The checks below ask the module about the current row, so they need one.
        if (!FDM || !c || !DM().dstUnidades.Active() || DM().dstUnidades.IsEmpty()) return;
        std::string mensagem;
        // In the barcode branch the comma expression first runs the validation, which fills
        // mensagem, and then tests it: any text means that the code was refused. Testing the
        // column name first keeps the validation away from the other columns.
        if (c->FieldName() == "FATOR_CONVERSAO" && DM().UnidadeInconsistente())
            fundo = ui::clYellow;
        else if (c->FieldName() == "CODIGO_BARRAS" && (DM().ValidarGTINUnidade(mensagem), !mensagem.empty()))
            fonte.Color = ui::clRed;
    };
    auto* menuUnidades = new ui::TPopupMenu(this);
    menuUnidades->SetName("PopupUnidades");
    item(*this, menuUnidades, "ConsultarGTIN1", "Consultar GTIN",
         [this](ui::TObject*) { DM().ConsultarGTINUnidade(true, true); });
    grdUnidades->SetPopupMenu(menuUnidades);

    // The two memos side by side at the foot.
    for (auto [nome, rotulo, coluna, x] : {std::tuple{"mmObservacoes", "Observações", "OBSERVACOES", 8},
                                           std::tuple{"mmInformacoesAdicionais", "Informações adicionais",
                                                      "INFORMACOES_ADICIONAIS", 423}}) {
        // nome + 2 drops the "mm", so "mmObservacoes" gets the label "lbObservacoes". At 407 wide,
        // the memos at 8 and 423 have 8 pixels between them.
        RotuloCadastro(*this, a, std::string("lb") + (nome + 2), rotulo, x, 400);
        auto* m = ui::Place<ui::TDBMemo>(a, this, nome, x, 416, 407, 150);
        m->SetDataSource(&DSLocal);
        m->SetDataField(coluna);
    }
}

void TFormProdutos::montarPromocao() {
    // The boxes, the grid and the navigator share dsPromocao, so the boxes show the row chosen in
    // either of the other two. Which boxes can be typed in is decided in dsPromocaoDataChange.
    ui::TScrollBox* pr = pagina(*this, TSPromocao, "TSPromocao", "&4 Promoção");
    RotuloCadastro(*this, pr, "lbTipoPromocao", "Tipo", 8, 4);
    cbTipoPromocao = valores(*this, pr, dsPromocao, "cbTipoPromocao", "TIPO",
                             {{"0 - Geral", "0"}, {"1 - À Vista / A Prazo", "1"}}, 8, 20, 170);
    // The type decides which price boxes are open, so the rule is applied again as soon as another
    // one is chosen.
    cbTipoPromocao->OnChange = [this](ui::TObject*) { dsPromocaoDataChange(); };
    edPromG = campo(*this, pr, dsPromocao, "edPromG", "Geral:", "PROMG", 186, 4, 60);
    edValorPromG = campo(*this, pr, dsPromocao, "edValorPromG", "R$", "VALOR_PROMG", 250, 4, 80);
    edPromV = campo(*this, pr, dsPromocao, "edPromV", "À vista:", "PROMV", 338, 4, 60);
    edValorPromV = campo(*this, pr, dsPromocao, "edValorPromV", "R$", "VALOR_PROMV", 402, 4, 80);
    edPromP = campo(*this, pr, dsPromocao, "edPromP", "A prazo:", "PROMP", 490, 4, 60);
    edValorPromP = campo(*this, pr, dsPromocao, "edValorPromP", "R$", "VALOR_PROMP", 554, 4, 80);
    // Start and end have two boxes each: one on the DATAHORA column, which the grid below also
    // shows, and one on a separate hour column.
    edInicio = campo(*this, pr, dsPromocao, "edInicio", "Início:", "DATAHORA_INICIO", 8, 48, 90);
    edHoraInicio = campo(*this, pr, dsPromocao, "edHoraInicio", "", "HORA_INICIO", 102, 48, 60);
    edFim = campo(*this, pr, dsPromocao, "edFim", "Fim:", "DATAHORA_FIM", 170, 48, 90);
    edHoraFim = campo(*this, pr, dsPromocao, "edHoraFim", "", "HORA_FIM", 264, 48, 60);
    // New, edit and delete act while the product is in edit; new and edit
    // then go to "Tipo".
    auto focarTipo = [this] {
        // The list can be disabled, for example when the module does not allow changes, and a
        // control that cannot take the focus must not be given it.
        if (cbTipoPromocao->CanFocus()) cbTipoPromocao->SetFocus();
    };
    // focarTipo is a local, so the handlers hold a copy; a reference would be dangling once this
    // method has returned.
    BtNovaPromocao = botao(*this, pr, "BtNovaPromocao", "Nova", 332, 62, 70, [this, focarTipo](ui::TObject*) {
        DM().NovaPromocao();
        focarTipo();
    });
    BtAlterarPromocao = botao(*this, pr, "BtAlterarPromocao", "Alterar", 406, 62, 70, [this, focarTipo](ui::TObject*) {
        DM().AlterarPromocao();
        focarTipo();
    });
    BtExcluirPromocao =
        botao(*this, pr, "BtExcluirPromocao", "Excluir", 480, 62, 70, [this](ui::TObject*) { DM().ExcluirPromocao(); });
    navPromocao = navegador(*this, pr, dsPromocao, "navPromocao", 556, 62);
    // Meant for users without the right to change promotions; AtualizaBotoes decides whether it
    // shows and when it is enabled.
    BtAlterarProm = botao(*this, pr, "BtAlterarProm", "Alterar dados de Promoção", 660, 62, 170,
                          [this](ui::TObject* s) { BtAlterarPromClick(s); });
    grdPromocoes = grade(*this, pr, dsPromocao, "grdPromocoes", 8, 96, 822, 200);
    // Rows are changed in the boxes above and not in the grid. A double click stands for the
    // "Alterar" button.
    grdPromocoes->SetReadOnly(true);
    grdPromocoes->OnDblClick = [this](ui::TObject*) { BtAlterarPromocao->Click(); };
    ColunasGradeProduto(*grdPromocoes, {{"NIVEL", "Nível", 50},
                                        {"TIPO", "Tipo", 45},
                                        {"PROMG", "Geral %", 70},
                                        {"VALOR_PROMG", "Geral R$", 80},
                                        {"PROMV", "À vista %", 75},
                                        {"VALOR_PROMV", "À vista R$", 85},
                                        {"PROMP", "A prazo %", 80},
                                        {"VALOR_PROMP", "A prazo R$", 85},
                                        {"DATAHORA_INICIO", "Início", 114},
                                        {"DATAHORA_FIM", "Fim", 114}});
    // Set after the boxes have been created. It also runs when another promotion becomes current,
    // which matters because the type, and with it the open boxes, can differ from row to row.
    dsPromocao.OnDataChange = [this](db::TDataSource&, db::TField*) { dsPromocaoDataChange(); };
}

void TFormProdutos::montarEspecificos() {
    ui::TScrollBox* especificos = pagina(*this, TSDadosEspecificos, "TSDadosEspecificos", "&3 Dados específicos");
    int x = 8;
    // These seven marks are columns of the product. In steps of 118 they run from 8 to 716, and
    // the last one ends at 828. The second row below holds the service marks, which come from
    // another dataset.
    for (auto [c, nome, texto, coluna] :
         {std::tuple{&chkAgrotoxico, "chkAgrotoxico", "Agrotóxico", "AGROTOXICO"},
          std::tuple{&chkVeiculo, "chkVeiculo", "Veículo", "VEICULO"},
          std::tuple{&chkVacina, "chkVacina", "Vacina", "VACINA"},
          std::tuple{&chkArmamento, "chkArmamento", "Armamento", "ARMAMENTO"},
          std::tuple{&chkMedicamento, "chkMedicamento", "Medicamento", "MEDICAMENTO"},
          std::tuple{&chkCombustivel, "chkCombustivel", "Combustível", "COMBUSTIVEL"},
          std::tuple{&chkPapelImune, "chkPapelImune", "Papel imune", "PAPEL_IMUNE"}}) {
        *c = MarcaCadastro(*this, especificos, nome, texto, coluna, "1", "0", x, 8);
        (*c)->SetWidth(112);
        x += 118;
    }
    // Back to the left edge for the second row, whose marks stand at 8, 166 and 324.
    x = 8;
    for (auto [c, nome, texto, coluna] : {std::tuple{&chkFrete, "chkFrete", "Frete", "FRETE"},
                                          std::tuple{&chkSeguro, "chkSeguro", "Seguro", "SEGURO"},
                                          std::tuple{&chkDespesa, "chkDespesa", "Despesa acessória", "DESPESA"}}) {
        *c = marca(*this, especificos, dsServicoEspecifico, nome, texto, coluna, "1", "0", x, 36, 150);
        x += 158;
    }
    // Clicking a kind shows its page (the module clears the other kinds).
    for (ui::TDBCheckBox* c : {chkAgrotoxico, chkVeiculo, chkVacina, chkArmamento, chkMedicamento, chkCombustivel,
                               chkPapelImune, chkFrete, chkSeguro, chkDespesa})
        c->OnClick = [this](ui::TObject*) { AtualizarDadosEspecificos(); };

    nbDadosEspecificos = ui::Place<ui::TPanel>(especificos, this, "nbDadosEspecificos", 0, 64, 836, 360);
    nbDadosEspecificos->SetCaption("");
    nbDadosEspecificos->SetBevelOuter(ui::bvNone);
    // The six pages lie on top of each other and AtualizarDadosEspecificos shows at most one. A
    // page's index is the position of its column in that method's list: 0 AGROTOXICO, 1 VEICULO, 2
    // ARMAMENTO, 3 MEDICAMENTO, 4 COMBUSTIVEL, 5 PAPEL_IMUNE. Changing one order without the other
    // would show the wrong page.
    for (int i = 0; i < 6; ++i) {
        auto* pg = ui::Place<ui::TPanel>(nbDadosEspecificos, this, "pgDadosEspecificos" + std::to_string(i), 0, 0, 0, 0);
        pg->SetCaption("");
        pg->SetBevelOuter(ui::bvNone);
        pg->SetAlign(ui::alClient);
        pg->SetVisible(i == 0);
        FPaginasEspecificas[i] = pg;
    }
    // 0 agrochemical: the free-text lists offer the values already typed.
    ui::TPanel* pg = FPaginasEspecificas[0];
    int xa = 8;
    for (auto [nome, rotulo, coluna] : {std::tuple{"cbClasseToxicologica", "Classe toxicológica", "CLASSE_TOXICOLOGICA"},
                                        std::tuple{"cbToxidade", "Toxidade", "TOXIDADE"},
                                        std::tuple{"cbCarencia", "Carência", "CARENCIA"}}) {
        RotuloCadastro(*this, pg, std::string("lb") + (nome + 2), rotulo, xa, 4);
        auto* c = ui::Place<ui::TDBComboBox>(pg, this, nome, xa, 20, 200, 21);
        c->SetDataSource(&dsProdutoAgrotoxico);
        c->SetDataField(coluna);
        // The handler keeps its own copy of the column name, since it runs long after the loop. It
        // asks for the distinct values on each entry into the box, not only once.
        const std::string col = coluna;
        c->OnEnter = [this, c, col](ui::TObject*) {
            PreencherCombo(*c, *ListaValoresDistintos("PRODUTO_AGROTOXICO", col, DM().FBancoDados));
        };
        xa += 208;
    }
    // The memos start at 48, 148 and 248, each with its caption on top; the last one ends at 340,
    // within the panel's height of 360.
    int ym = 48;
    for (auto [nome, rotulo, coluna] : {std::tuple{"mmModoUso", "Modo de uso", "MODO_USO"},
                                        std::tuple{"mmEpocaAplicacao", "Época de aplicação", "EPOCA_APLICACAO"},
                                        std::tuple{"mmRecomendacoes", "Recomendações", "RECOMENDACOES"}}) {
        RotuloCadastro(*this, pg, std::string("lb") + (nome + 2), rotulo, 8, ym);
        auto* m = ui::Place<ui::TDBMemo>(pg, this, nome, 8, ym + 16, 814, 76);
        m->SetDataSource(&dsProdutoAgrotoxico);
        m->SetDataField(coluna);
        ym += 100;
    }
    // 1 vehicle: the lists are the module's.
    pg = FPaginasEspecificas[1];
    // pg is captured by reference, so the helper places a list on whichever page pg points to when
    // it is called. Its calls must stay before pg moves on to the weapon page.
    auto lista = [&](const char* nome, const char* rotulo, const char* coluna, int xl, int yl) {
        RotuloCadastro(*this, pg, std::string("lb") + (nome + 2), rotulo, xl, yl);
        return valores(*this, pg, dsProdutoVeiculo, nome, coluna, {}, xl, yl + 16, 200);
    };
    // The five lists made by this helper start empty; FormCreate has the module fill them when
    // there is a database.
    cbTipoVeiculo = lista("cbTipoVeiculo", "Tipo", "TIPO", 8, 4);
    campo(*this, pg, dsProdutoVeiculo, "edCodigoCor", "Código da cor", "CODIGO_COR", 216, 4, 90);
    campo(*this, pg, dsProdutoVeiculo, "edCorVeiculo", "Cor", "COR", 314, 4, 150);
    campo(*this, pg, dsProdutoVeiculo, "edPotencia", "Potência", "POTENCIA", 472, 4, 80);
    campo(*this, pg, dsProdutoVeiculo, "edCM3", "Cilindradas", "CM3", 560, 4, 80);
    cbCombustivelVeiculo = lista("cbCombustivelVeiculo", "Combustível", "TIPO_COMBUSTIVEL", 8, 48);
    campo(*this, pg, dsProdutoVeiculo, "edDistEixos", "Distância entre eixos", "DIST_EIXOS", 216, 48, 120);
    cbEspecieVeiculo = lista("cbEspecieVeiculo", "Espécie", "ESPECIE", 344, 48);
    campo(*this, pg, dsProdutoVeiculo, "edCondicaoVIN", "Condição do VIN", "CONDICAO_VIN", 552, 48, 100);
    cbCondicaoVeiculo = lista("cbCondicaoVeiculo", "Condição", "CONDICAO", 8, 92);
    campo(*this, pg, dsProdutoVeiculo, "edMarcaModelo", "Código marca/modelo", "CODIGO_MARCA_MODELO", 216, 92, 120);
    campo(*this, pg, dsProdutoVeiculo, "edCM3Usual", "CM3 usual", "CM3_USUAL", 344, 92, 80);
    campo(*this, pg, dsProdutoVeiculo, "edPassageiros", "Passageiros", "NUM_PASSAGEIROS", 432, 92, 80);
    campo(*this, pg, dsProdutoVeiculo, "edCMT", "CMT", "CMT", 520, 92, 80);
    cbCorDenatran = lista("cbCorDenatran", "Cor DENATRAN", "CODIGO_COR_DENATRAN", 8, 136);
    // 2 weapon.
    pg = FPaginasEspecificas[2];
    RotuloCadastro(*this, pg, "lbTipoArmamento", "Tipo", 8, 4);
    valores(*this, pg, dsProdutoArmamento, "cbTipoArmamento", "TIPO",
            {{"0 - Uso permitido", "0"}, {"1 - Uso restrito", "1"}}, 8, 20, 180);
    ui::TDBEdit* descricaoArma = campo(*this, pg, dsProdutoArmamento, "edDescricaoArmamento", "Descrição", "DESCRICAO",
                                       8, 48, 814);
    descricaoArma->SetMaxLength(256);
    ui::TLabel* nota = RotuloCadastro(*this, pg, "lbNotaArmamento",
                                      "* Descrição completa da arma, compreendendo: calibre, marca, capacidade, tipo de "
                                      "funcionamento, comprimento e demais elementos que permitam a sua perfeita "
                                      "identificação.",
                                      8, 92);
    // Automatic sizing goes off before the bounds are set, so that the label does not adapt its
    // size to the text. The note then wraps inside the box of 814 by 32.
    nota->AutoSize = false;
    nota->WordWrap = true;
    nota->SetBounds(8, 92, 814, 32);
    // 3 medicine, 4 fuel, 5 immune paper.
    pg = FPaginasEspecificas[3];
    campo(*this, pg, dsProdutoMedicamento, "edValorPMC", "Preço Máximo ao Consumidor (PMC)", "VALOR_PMC", 8, 4, 200);
    campo(*this, pg, dsProdutoMedicamento, "edRegistroANVISA", "Registro ANVISA", "REGISTRO_ANVISA", 216, 4, 150);
    pg = FPaginasEspecificas[4];
    // Each box starts 8 pixels after the end of the one before, so the widths in the list set the
    // positions: 8, 86, 164, 242, 360 and 468.
    int xf = 8;
    for (auto [nome, rotulo, coluna, largura] :
         {std::tuple{"edPGLP", "GLP (%)", "PGLP", 70}, std::tuple{"edPGNN", "GNn (%)", "PGNN", 70},
          std::tuple{"edPGNI", "GNi (%)", "PGNI", 70}, std::tuple{"edValorPartida", "Valor partida R$/Kg", "VALOR_PARTIDA", 110},
          std::tuple{"edCODIF", "CODIF", "CODIF", 100}, std::tuple{"edPBIO", "Biocombustível (%)", "PBIO", 100}}) {
        campo(*this, pg, dsProdutoCombustivel, nome, rotulo, coluna, xf, 4, largura);
        xf += largura + 8;
    }
    FrameCombustivelANP = quadro(*this, pg, "FrameCombustivelANP", 8, 48, 500);
    pg = FPaginasEspecificas[5];
    campo(*this, pg, dsProdutoPapelImune, "edRECOPI", "Código RECOPI", "RECOPI", 8, 4, 200);
}

void TFormProdutos::montarSeriacao() {
    ui::TScrollBox* s = pagina(*this, TSSeriacao, "TSSeriacao", "&7 Seriação");
    // The grid lists the serials and the boxes at its right edit the current one, all through
    // dsSeriacao. Which group of extra boxes shows depends on the kind of product.
    grdSeriacao = grade(*this, s, dsSeriacao, "grdSeriacao", 8, 8, 300, 300);
    ColunasGradeProduto(*grdSeriacao, {{"NUMERO_SERIE", "Nº de série / Lote", 240}});
    // A serial no longer in stock: silver.
    grdSeriacao->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState, ui::TColor& fundo,
                                          ui::TFont&) {
        db::TDataSet& d = DM().dstSeriacao;
        if (FDM && d.Active() && !d.IsEmpty() && d.FieldByName("EM_ESTOQUE")->AsInteger() == 0) fundo = ui::clSilver;
    };
    navSeriacao = navegador(*this, s, dsSeriacao, "navSeriacao", 8, 314);
    // Serials are entered and removed here, so the browsing mask set by navegador is replaced by
    // the full set and the bar is widened to hold it. AtualizaBotoes disables the bar while the
    // product is not in edit.
    navSeriacao->SetVisibleButtons(ui::nbAllButtons);
    navSeriacao->SetWidth(225);
    edNumeroSerie = campo(*this, s, dsSeriacao, "edNumeroSerie", "Nº de série / Lote", "NUMERO_SERIE", 316, 4, 200);
    campo(*this, s, dsSeriacao, "edEmEstoque", "Em estoque", "EM_ESTOQUE", 524, 4, 80, true);
    // DSLocalDataChange hides this box and its caption for vehicles, and also while the serial tab
    // is hidden.
    edQtdEstoqueSerie = campo(*this, s, dsSeriacao, "edQtdEstoqueSerie", "Estoque:", "QTD_ESTOQUE", 612, 4, 80);
    // One of the groups shows, by the product's kind (all at one place).
    gbVeiculos = grupo(*this, s, "gbVeiculos", "Veículos", 316, 48, 514, 110);
    campo(*this, gbVeiculos, dsSeriacao, "edChassi", "Chassi", "CHASSI", 8, 0, 150);
    campo(*this, gbVeiculos, dsSeriacao, "edMotor", "Motor", "MOTOR", 166, 0, 150);
    campo(*this, gbVeiculos, dsSeriacao, "edRenavam", "RENAVAM", "RENAVAM", 324, 0, 120);
    campo(*this, gbVeiculos, dsSeriacao, "edAnoFabricacao", "Ano fabricação", "ANO_FABRICACAO", 8, 44, 80);
    campo(*this, gbVeiculos, dsSeriacao, "edAnoModelo", "Ano modelo", "ANO_MODELO", 96, 44, 70);
    campo(*this, gbVeiculos, dsSeriacao, "edTipoPintura", "Tipo de pintura", "TIPO_PINTURA", 174, 44, 80);
    RotuloCadastro(*this, gbVeiculos, "lbRestricao", "Restrição", 262, 44);
    valores(*this, gbVeiculos, dsSeriacao, "cbRestricao", "RESTRICAO",
            {{"0 - Não há", "0"}, {"1 - Alienação Fiduciária", "1"}, {"2 - Arrendamento Mercantil", "2"},
             {"3 - Reserva de Domínio", "3"}, {"4 - Penhor de Veículos", "4"}, {"9 - Outras", "9"}},
            262, 60, 230);
    gbArmamento = grupo(*this, s, "gbArmamento", "Armamento", 316, 48, 514, 62);
    campo(*this, gbArmamento, dsSeriacao, "edNumeroSerieCano", "Nº de Série do Cano", "NUMERO_SERIE_CANO", 8, 0, 200);
    gbVacina = grupo(*this, s, "gbVacina", "Vacina", 316, 48, 514, 62);
    campo(*this, gbVacina, dsSeriacao, "edLaboratorio", "Laboratório", "LABORATORIO", 8, 0, 200);
    campo(*this, gbVacina, dsSeriacao, "edPartida", "Partida", "NUMERO_LOTE", 216, 0, 100);
    campo(*this, gbVacina, dsSeriacao, "edFabricacaoVacina", "Fabricação", "FABRICACAO", 324, 0, 90);
    campo(*this, gbVacina, dsSeriacao, "edVencimento", "Vencimento", "VENCIMENTO", 422, 0, 84);
    // This group is left out of the loop that hides the other three, so it is the one shown at
    // first. Later it shows only when the product is neither a vehicle, a vaccine nor a weapon.
    gbDetalhes = grupo(*this, s, "gbDetalhes", "Detalhes", 316, 48, 514, 62);
    campo(*this, gbDetalhes, dsSeriacao, "edQtdLote", "Qtd. do lote", "QTD_LOTE", 8, 0, 90);
    campo(*this, gbDetalhes, dsSeriacao, "edDataFabricacao", "Fabricação", "DATA_FABRICACAO", 106, 0, 90);
    campo(*this, gbDetalhes, dsSeriacao, "edDataValidade", "Validade", "DATA_VALIDADE", 204, 0, 90);
    // A product of no special kind until one is read.
    for (ui::TGroupBox* g : {gbVeiculos, gbArmamento, gbVacina}) g->SetVisible(false);
    // A serial row in edit goes to its number.
    dsSeriacao.OnStateChange = [this](db::TDataSource& d) {
        // The event also comes when the dataset leaves edit, or when the source has none, hence
        // the tests. CanFocus keeps the focus where it is while another page is in front.
        if (d.DataSet() && db::InEditModes(d.DataSet()->State()) && edNumeroSerie->CanFocus()) edNumeroSerie->SetFocus();
    };
}

void TFormProdutos::montarAtivo() {
    // AtualizarTipoProduto shows this tab for product type 8 only.
    ui::TScrollBox* ativo = pagina(*this, TSAtivoImobilizado, "TSAtivoImobilizado", "&8 Ativo imobilizado");
    RotuloCadastro(*this, ativo, "lbTipoAtivoImob", "Tipo", 8, 4);
    cbTipoAtivoImob = valores(*this, ativo, dsProdutoAtivoImob, "cbTipoAtivoImob", "TIPO",
                              {{"Bem", "0"}, {"Componente", "1"}}, 8, 20, 140);
    campo(*this, ativo, dsProdutoAtivoImob, "edParcelas", "Parcelas", "PARCELAS_APROPRIADAS", 156, 4, 70);
    campo(*this, ativo, dsProdutoAtivoImob, "edIdBem", "Cód. de identificação", "ID_BEM", 234, 4, 200);
    FrameBemPrincipal = quadro(*this, ativo, "FrameBemPrincipal", 8, 48, 420);
    edBemPrincipal = FrameBemPrincipal->edCodigo;
    FrameConta = quadroConta(*this, ativo, "FrameConta", "Conta", 8, 92);
    edConta = FrameConta->edNumeroConta;
    gbUtilizacaoBem = grupo(*this, ativo, "gbUtilizacaoBem", "Utilização do bem", 8, 136, 440, 108);
    campo(*this, gbUtilizacaoBem, dsProdutoAtivoImob, "edVidaUtil", "Vida útil estimada", "VIDA_UTIL", 8, 0, 110);
    campo(*this, gbUtilizacaoBem, dsProdutoAtivoImob, "edFuncao", "Função", "FUNCAO", 126, 0, 300);
    FrameCentroCusto = quadro(*this, gbUtilizacaoBem, "FrameCentroCusto", 8, 44, 420);
    edCentroCusto = FrameCentroCusto->edCodigo;
    // Choosing between "Bem" and "Componente" decides whether the group about the use of the asset
    // shows, and AtualizarTipoProduto works that out.
    cbTipoAtivoImob->OnChange = [this](ui::TObject*) { AtualizarTipoProduto(); };
}

// F5 in a code box runs the search of its register, F6 opens the register
// (an open window of it when there is one); F4 in a cost box opens the cost
// detail on it.
void TFormProdutos::ligarTeclas() {
    // The search is kept as a pointer to a member function and is called on DM() when the key is
    // pressed. Cadastro may be null: none of the three boxes in the list has a register, so they
    // leave F6 untouched.
    struct TTecla {
        ui::TDBEdit* Edit;
        void (TDMProdutos::*Pesquisa)();
        const TTela* (*Cadastro)();
    };
    for (const TTecla& t :
         {TTecla{edNCM, &TDMProdutos::PesquisarNCM, nullptr}, TTecla{edCEST, &TDMProdutos::PesquisarCEST, nullptr},
          TTecla{edGenero, &TDMProdutos::PesquisarGenero, nullptr}}) {
        // The pointers are copied because t belongs to a temporary list that is gone when a key is
        // pressed.
        auto pesquisa = t.Pesquisa;
        auto cadastro = t.Cadastro;
        t.Edit->OnKeyDown = [this, pesquisa, cadastro](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k == ui::VK_F5) {
                // A key set to zero counts as handled and is not processed further.
                k = 0;
                (DM().*pesquisa)();
            } else if (k == ui::VK_F6 && cadastro) {
                k = 0;
                // If form tests false no window opens, but the key counts as handled either way.
                const TFormRelacionado form(cadastro());
                if (form) MostrarFormCadastro(form.Classe, false);
            }
        };
    }
    // The grids' code columns: F5 searches, F6 opens the register (the
    // inputs a new product window).
    struct TTeclaGrade {
        ui::TDBGrid* Grade;
        std::vector<std::string> Colunas;
        std::function<void(const std::string&)> Pesquisa;
        const TTela* (*Cadastro)();
        // Passed on to MostrarFormCadastro. It is true only for the inputs, whose register is the
        // product window itself, the same kind of window in which the key is pressed.
        bool NovaInstancia;
    };
    // The search receives the name of the selected column, so one function can serve both
    // TRIB_SAIDA and TRIB_ENTRADA. The units and the inputs ignore it.
    for (TTeclaGrade& t : std::vector<TTeclaGrade>{
             {grdTributacoes, {"TRIB_SAIDA", "TRIB_ENTRADA"},
              [this](const std::string& c) { DM().PesquisarTributacaoUF(c); }, &ClasseFormTributacoes, false},
             {grdUnidades, {"UNIDADE"}, [this](const std::string&) { DM().PesquisarUnidadeAdicional(); },
              &ClasseFormUnidades, false},
             {grdInsumos, {"COD_INSUMO", "DESCRICAO"}, [this](const std::string&) { DM().PesquisarInsumo(); },
              &ClasseFormProdutos, true}}) {
        // The handler takes the grid pointer and a full copy of t, since the vector being walked
        // is a temporary. It does not need this, because the searches stored in t already carry
        // it.
        ui::TDBGrid* g = t.Grade;
        t.Grade->OnKeyDown = [g, t](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            db::TField* f = g->SelectedField();
            // In any other column, or with none selected, the key is left unchanged.
            if (!f || std::find(t.Colunas.begin(), t.Colunas.end(), f->FieldName()) == t.Colunas.end()) return;
            if (k == ui::VK_F5) {
                k = 0;
                t.Pesquisa(f->FieldName());
            } else if (k == ui::VK_F6) {
                k = 0;
                const TFormRelacionado form(t.Cadastro());
                if (form) MostrarFormCadastro(form.Classe, t.NovaInstancia);
            }
        };
    }
    // Each box opens the cost detail on its own column: in edPCompra, DataField() gives "PCOMPRA".
    for (ui::TDBEdit* e : {edPCompra, edDespOperacionais, edOutrasDespesas, edCustoVariavel})
        e->OnKeyDown = [this, e](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k != ui::VK_F4) return;
            k = 0;
            DM().MostrarDetalhamentoCustos(e->DataField());
        };
    // F4 in a box with a calculator runs it.
    for (auto [e, b] : {std::pair{edPVista, btnCalcPVista}, {edDesconto, btnCalcDesconto}, {edFrete, btnCalcFrete},
                        {edImpostos, btnCalcImpostos}, {edOutros, btnCalcOutros}})
        e->OnKeyDown = [b](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k != ui::VK_F4) return;
            k = 0;
            // Clicking the button from code runs its handler with the button as Sender, which is
            // how edDescontoButtonClick knows the cost to work on.
            b->Click();
        };
    // F4 on a price of "Outros preços": that price from a margin.
    auto teclaDetalhe = GrdDetalhe->OnKeyDown;
    // Wraps the handler the grid already had and passes on the keys it does not take itself. A
    // second call of ligarTeclas would add another layer, so it must run once per form.
    GrdDetalhe->OnKeyDown = [this, teclaDetalhe](ui::TObject* s, ui::TKey& k, ui::TShiftState sh) {
        db::TField* f = GrdDetalhe->SelectedField();
        if (k == ui::VK_F4 && f && f->FieldName() == "VALOR") {
            k = 0;
            double margem = 0;
            // When CalcularPercentual returns false there is no margin to apply, and the price
            // stays as it was.
            if (CalcularPercentual(margem, 2)) DM().CalcularPrecoTabela(margem);
            return;
        }
        if (teclaDetalhe) teclaDetalhe(s, k, sh);
    };
}

void TFormProdutos::FormCreate(ui::TObject* Sender) {
    // The base method goes first: the next line dereferences FDM, so the module must exist by
    // then.
    TFormMCadastro1xNQUARV::FormCreate(Sender);
    TDMProdutos& dm = DM();
    // The controls were bound to these sources in montar; giving each source its dataset connects
    // everything bound to it at once.
    DSReferencias.SetDataSet(&dm.TBReferencias);
    DSDescontos.SetDataSet(&dm.TBDescontos);
    dsFotoProduto.SetDataSet(&dm.dstFotoProduto);
    dsTributacaoEstado.SetDataSet(&dm.dstTributacaoEstado);
    dsTributacoes.SetDataSet(&dm.dstTributacoes);
    dsPromocao.SetDataSet(&dm.dstPromocao);
    dsUnidades.SetDataSet(&dm.dstUnidades);
    dsSeriacao.SetDataSet(&dm.dstSeriacao);
    dsProdutoAtivoImob.SetDataSet(&dm.dstProdutoAtivoImob);
    dsProdutoInsumos.SetDataSet(&dm.dstProdutoInsumos);
    dsServicoEspecifico.SetDataSet(&dm.dstServicoEspecifico);
    dsContabilidade.SetDataSet(&dm.dstContabilidade);
    DSMedia.SetDataSet(&dm.QyMedia);
    for (auto [ds, d] : {std::pair{&dsProdutoAgrotoxico, &dm.dstProdutoAgrotoxico},
                         {&dsProdutoVeiculo, &dm.dstProdutoVeiculo}, {&dsProdutoArmamento, &dm.dstProdutoArmamento},
                         {&dsProdutoMedicamento, &dm.dstProdutoMedicamento},
                         {&dsProdutoCombustivel, &dm.dstProdutoCombustivel},
                         {&dsProdutoPapelImune, &dm.dstProdutoPapelImune}})
        ds->SetDataSet(d);
    // Without a database the five vehicle lists simply stay empty.
    if (dm.FBancoDados) {
        dm.CarregarTiposVeiculo(*cbTipoVeiculo);
        dm.CarregarEspeciesVeiculo(*cbEspecieVeiculo);
        dm.CarregarCombustiveis(*cbCombustivelVeiculo);
        dm.CarregarCondicoesVeiculo(*cbCondicaoVeiculo);
        dm.CarregarCoresDenatran(*cbCorDenatran);
    }
    // The look-ups: caption, data source, code and name, the search (F5)
    // and the register F6 opens.
    auto pesquisa = [this](void (TDMProdutos::*p)()) { return [this, p](ui::TObject*) { (DM().*p)(); }; };
    // pesquisa wraps a search of the module in a click handler that calls DM() only when it runs,
    // so each frame needs no method of its own in the form.
    FrameUnidade->Inicializar("Unidade", &DSLocal, "UNIDADE", "DESCUNIDADE", pesquisa(&TDMProdutos::PesquisarUnidade),
                              ClasseFormUnidades());
    FrameSecao->Inicializar("Seção", &DSLocal, "SECAO", "DESCSECAO", pesquisa(&TDMProdutos::PesquisarSecao),
                            ClasseFormSecoes());
    FrameMarca->Inicializar("Marca", &DSLocal, "MARCA", "DESCMARCA", pesquisa(&TDMProdutos::PesquisarMarca),
                            ClasseFormMarcas());
    // The taxation is taken from the state's row and not from DSLocal, so the code, the
    // description and the three rates on the main page come from one row.
    FrameTributacao->Inicializar("Tributação", &dsTributacaoEstado, "TRIB_SAIDA", "DESCRICAO",
                                 pesquisa(&TDMProdutos::PesquisarTributacao), ClasseFormTributacoes());
    FrameFornecedor->Inicializar("Fornecedor", &DSLocal, "FORNECEDOR_CUSTO", "NOME_FORNECEDOR",
                                 pesquisa(&TDMProdutos::PesquisarFornecedor), ClasseFormContatos());
    FrameFabricante->Inicializar("Fabricante", &DSLocal, "FABRICANTE", "NOME_FABRICANTE",
                                 pesquisa(&TDMProdutos::PesquisarFabricante), ClasseFormContatos());
    FrameBemPrincipal->Inicializar("Bem Principal", &dsProdutoAtivoImob, "BEM_PRINCIPAL", "DESCRICAO_BEMPRINCIPAL",
                                   pesquisa(&TDMProdutos::PesquisarBemPrincipal), ClasseFormProdutos());
    // This register is found through the name of its item in the main menu, as is the account
    // register below.
    FrameCentroCusto->Inicializar("Centro de Custo", &dsProdutoAtivoImob, "CENTRO_CUSTO", "DESCRICAO_CCUSTO",
                                  pesquisa(&TDMProdutos::PesquisarCentroCusto),
                                  ClasseFormDoMenu("CentrosdeCusto1"));
    // The accounts: the number typed, the description shown; F5 searches, F6
    // opens the account register.
    for (auto [f, ds, codigo, numero, nome, p] :
         {std::tuple{FrameContaInventario, &dsContabilidade, "CONTA_CONTABIL_INVENTARIO", "CLASSIFICACAO_CC_INVENTARIO",
                     "DESCRICAO_CC_INVENTARIO", &TDMProdutos::PesquisarContaContabilInventario},
          std::tuple{FrameContaReceitas, &dsContabilidade, "CONTA_CONTABIL_RECEITAS", "CLASSIFICACAO_CC_RECEITAS",
                     "DESCRICAO_CC_RECEITAS", &TDMProdutos::PesquisarContaContabilReceitas},
          std::tuple{FrameContaDespesas, &dsContabilidade, "CONTA_CONTABIL_DESPESAS", "CLASSIFICACAO_CC_DESPESAS",
                     "DESCRICAO_CC_DESPESAS", &TDMProdutos::PesquisarContaContabilDespesas},
          std::tuple{FrameConta, &dsProdutoAtivoImob, "CONTA", "CLASS_CONTA", "DESCRICAO_CONTA",
                     &TDMProdutos::PesquisarConta}}) {
        // This is the caption that quadroConta gave the frame, so the text is written in one place
        // only. The first three frames work on dsContabilidade, while FrameConta works on the
        // fixed asset row.
        const std::string titulo = f->Caption();
        f->Inicializar(titulo, ds, codigo, numero, nome, pesquisa(p), ClasseFormDoMenu("ContasBancrias1"));
    }
    FrameCombustivelANP->Inicializar("Código de Combustível (ANP)", &dsProdutoCombustivel, "CODIGO_ANP",
                                     "DESCRICAO_ANP", pesquisa(&TDMProdutos::PesquisarTipoCombustivelANP));
    // A master user needs no specific right. The average cost below and the promotion button in
    // AtualizaBotoes follow the same pattern.
    CBColecao->SetEnabled(Usuario.Master || Usuario.VerColecao);
    const bool pisEntrada = LerConfiguracaoBool("produtos.habilitar_cst_pis_entrada", false, false, dm.FBancoDados);
    const bool cofinsEntrada =
        LerConfiguracaoBool("produtos.habilitar_cst_cofins_entrada", false, false, dm.FBancoDados);
    // Each function is called twice, with false for the texts and true for the bare codes. Both
    // calls must get the same entry switch, or texts and codes would no longer match by index.
    listaCodigos(*cbCST_PIS, ListaCSTPISNotas(pisEntrada, false), ListaCSTPISNotas(pisEntrada, true));
    listaCodigos(*cbCST_COFINS, ListaCSTCOFINSNotas(cofinsEntrada, false), ListaCSTCOFINSNotas(cofinsEntrada, true));
    listaCodigos(*cbCSOSN, ListaCSOSNNotas(false), ListaCSOSNNotas(true));
    // Without other price tables the references take their place.
    if (!dm.OutrosPrecosHabilitados()) {
        lbOutrosPrecos->SetVisible(false);
        GrdDetalhe->SetVisible(false);
        // The references move into the other prices' panel, which they then fill.
        for (ui::TControl* c : std::initializer_list<ui::TControl*>{lbReferencias, GrdReferencias}) {
            c->SetParent(pnOutrosPrecos);
            c->SetAnchors(ui::akLeft | ui::akTop);
        }
        // Set after the change of parent, because the positions now count from the panel's corner
        // and not from the page's.
        lbReferencias->SetBounds(0, 0, lbReferencias->Width(), lbReferencias->Height());
        GrdReferencias->SetBounds(0, 16, 248, 154);
    }
    // The company's commission type and source of tax figures.
    std::unique_ptr<TParametros> temporario;
    // temporario is passed by reference and declared outside the condition, so whatever it may
    // hold lives as long as p is used. Without a database p is null and both flags keep their
    // initial values.
    if (TParametros* p = dm.FBancoDados ? ParametrosDoModulo(dm, temporario) : nullptr) {
        // Only the first letter counts, after trimming and upper-casing: " produto" gives "P" and
        // so true, while an empty parameter gives an empty text and so false.
        FComissaoPorProduto = rtl::UpperCase(rtl::Trim(p->GetParametro("TIPOCOMI"))).substr(0, 1) == "P";
        FCargaPropria = p->GetOrigemTributos() == otDadosProprios;
    }
    // ConfigurarCustoMedio: the average cost masked for users who do not see costs.
    FCustoMedioOculto = !Usuario.Master && !Usuario.VerPCusto;
    // Runs at the end because it wraps the detail grid's existing key handler, which the base form
    // may have set by now, and because it stores pointers to boxes and buttons that must already
    // exist.
    ligarTeclas();
}

void TFormProdutos::FormShow(ui::TObject* Sender) {
    TFormMCadastro1xNQUARV::FormShow(Sender);
    // Done each time the form is shown, so locations saved in the meantime are offered as well.
    if (DM().FBancoDados) PreencherComboValoresDistintos("PRODUTOS", "LOCACAO", *cbLocacao, DM().FBancoDados);
    // The column may be missing or have no size; in both cases no limit is set.
    if (db::TField* locacao = DM().TabelaPrincipal.FindField("LOCACAO"))
        if (locacao->Size() > 0) cbLocacao->SetMaxLength(locacao->Size());
}

// Also false when the dataset is missing or closed, so callers need no test of their own. It asks
// the form's data source, whereas DM().EmEdicao() asks the module.
bool TFormProdutos::emEdicao() const {
    return DSLocal.DataSet() && DSLocal.DataSet()->Active() && db::InEditModes(DSLocal.DataSet()->State());
}

void TFormProdutos::AoEntrarEdicao() {
    // The first page must be in front, because the boxes that get the focus next are on it and
    // could not take it while hidden.
    PCEdicao->SetActivePageIndex(0);
    // On a new product the code can be typed and gets the focus. On an existing one
    // aplicarRegraCodigo keeps it read-only, so the focus goes to the description.
    if (edCodigo->CanFocus() && !edCodigo->ReadOnly())
        edCodigo->SetFocus();
    else if (edDescricao->CanFocus())
        edDescricao->SetFocus();
    // When the commission does not go by product the two rates are closed, and Tab skips them too.
    for (ui::TDBEdit* e : {edComissao, edComissaoP}) {
        e->SetEnabled(FComissaoPorProduto);
        e->TabStop = FComissaoPorProduto;
    }
    atualizarCargaTributaria();
}

// "Total de tributos": the product's own figure, typed, when the company
// keeps its own; else the figure in force, read-only.
void TFormProdutos::atualizarCargaTributaria() {
    // Depends only on FCargaPropria, which FormCreate sets, so it can be repeated at will;
    // AoEntrarEdicao and AtualizaBotoes both call it.
    edCargaTributaria->SetDataField(FCargaPropria ? "CARGA_TRIBUTARIA" : "CARGA_TRIBUTARIA2");
    edCargaTributaria->SetReadOnly(!FCargaPropria);
    edCargaTributaria->SetEnabled(FCargaPropria);
}

// The code is open for a new record, or for an existing one after Alterarcdigo1Click has set
// FAlterarCodigo; replication closes it in both cases. For example, in dsEdit with the flag false
// the box is grey and read-only but offers "Alterar código" in its menu, and after that choice it
// takes the window colour and accepts typing.
void TFormProdutos::aplicarRegraCodigo() {
    const db::TDataSetState estado = DSLocal.DataSet() ? DSLocal.DataSet()->State() : db::TDataSetState::dsInactive;
    const bool editavel =
        (estado == db::TDataSetState::dsInsert || FAlterarCodigo) && !DM().TemReplicacao();
    edCodigo->SetReadOnly(!editavel);
    edCodigo->SetColor(editavel ? ui::clWindow : ui::clBtnFace);
    // In other states the menu is taken away: on insert the code is already open, and while
    // browsing there is nothing to change.
    edCodigo->SetPopupMenu(estado == db::TDataSetState::dsEdit ? PopupCodigo : nullptr);
}

void TFormProdutos::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xNQUARV::DSLocalStateChange(Sender);
    // The state can change before the module or the frames exist; everything below needs both.
    if (!FDM || !FrameSecao) return;
    // Permission to change the code lasts for one edit only, as any change of state withdraws it.
    // This has to come before aplicarRegraCodigo, which reads the flag.
    FAlterarCodigo = false;
    const bool editando = emEdicao();
    GrdReferencias->SetReadOnly(!editando);
    // Disabling a frame closes its code box and its buttons together.
    for (TframeEdicaoCampoEstrangeiroLabelTop* q : {FrameSecao, FrameTributacao, FrameMarca, FrameUnidade})
        q->SetEnabled(editando);
    BtCarregarFoto->SetEnabled(editando);
    BtLimparFoto->SetEnabled(editando);
    aplicarRegraCodigo();
    // The histories need a current product, and a table that is open but empty has none.
    const bool comRegistro = DM().TabelaPrincipal.Active() && !DM().TabelaPrincipal.IsEmpty();
    btnHistoricoPrecos->SetEnabled(comRegistro);
    btnHistoricoEntradas->SetEnabled(comRegistro);
}

void TFormProdutos::Alterarcdigo1Click(ui::TObject*) {
    // Raised before the flag is set. aplicarRegraCodigo would keep the box closed anyway, but the
    // user would not be told why.
    if (DM().TemReplicacao()) throw rtl::Exception("Alteração de código desativada pelo administrador do sistema");
    // Stays set until the next change of state, where DSLocalStateChange clears it.
    FAlterarCodigo = true;
    aplicarRegraCodigo();
    if (edCodigo->CanFocus()) edCodigo->SetFocus();
}

void TFormProdutos::AtualizaBotoes() {
    TFormMCadastro1xNQUARV::AtualizaBotoes();
    // The base class may ask for an update before montar has created the promotion buttons, so
    // their existence is checked as well.
    if (!FDM || !BtAlterarProm) return;
    const bool editando = emEdicao();
    // Shows only for users who are not master and lack the right to change promotions. It is
    // enabled during an edit until PromocaoLiberada reports that the change has been released.
    BtAlterarProm->SetVisible(!Usuario.Master && !Usuario.AlterarPromocao);
    BtAlterarProm->SetEnabled(editando && !DM().PromocaoLiberada());
    for (ui::TButton* b : {BtNovaPromocao, BtAlterarPromocao, BtExcluirPromocao})
        b->SetEnabled(DM().PodeAlterarPromocao());
    btnPesquisarGenero->SetEnabled(editando);
    navSeriacao->SetEnabled(editando);
    atualizarCargaTributaria();
}

void TFormProdutos::dsPromocaoDataChange() {
    // Ends early when there is no module or the promotion page has not been built yet.
    if (!FDM || !cbTipoPromocao) return;
    const bool pode = DM().PodeAlterarPromocao();
    db::TDataSet& pr = DM().dstPromocao;
    // With no promotion row the type counts as "0", so the general boxes follow the permission and
    // the others stay closed.
    const std::string tipo = pr.Active() && !pr.IsEmpty() ? pr.FieldByName("TIPO")->AsString() : std::string("0");
    cbTipoPromocao->SetEnabled(pode);
    // Type "0" opens the general percentage and price, type "1" the four boxes for cash and term.
    // The two sets are never open together, and any other type closes all six.
    for (ui::TDBEdit* e : {edPromG, edValorPromG}) e->SetEnabled(pode && tipo == "0");
    for (ui::TDBEdit* e : {edPromV, edValorPromV, edPromP, edValorPromP}) e->SetEnabled(pode && tipo == "1");
    for (ui::TDBEdit* e : {edInicio, edHoraInicio, edFim, edHoraFim}) e->SetEnabled(pode);
}

void TFormProdutos::BtAlterarPromClick(ui::TObject*) {
    // The calls that follow ask the module again what is allowed and do not assume that the
    // release was granted.
    DM().LiberarAlteracaoPromocao();
    AtualizaBotoes();
    dsPromocaoDataChange();
}

void TFormProdutos::BtGravarClick(ui::TObject* Sender) {
    // Moving the focus makes the box being typed in lose it, so that its text can reach the record
    // before the save starts.
    if (BtGravar->CanFocus()) BtGravar->SetFocus();
    // Read before the save: a data change without a field would make DSLocalDataChange set this
    // box from the stored configuration again, and the user's tick would be lost.
    const bool unificador = chkServicoUnificador->Checked();
    // The base class does the saving. If it does not go through, the module is still in edit and
    // the step below writes nothing.
    TFormMCadastro1xNQUARV::BtGravarClick(Sender);
    // Written once the product is saved (a new one has its code only then).
    if (unificador && !DM().EmEdicao() && DM().TabelaPrincipal.Active() && !DM().TabelaPrincipal.IsEmpty())
        GravarConfiguracao("efd_contribuicoes.servico_unificador.cod_item", TipoConfigTexto,
                           rtl::Variant(DM().TabelaPrincipal.FieldByName("CODIGO")->AsString()), DM().FBancoDados);
}

void TFormProdutos::edPVistaButtonClick(ui::TObject*) {
    // The button and F4 can be used in any state, but the price may only change while the product
    // is in edit.
    if (!emEdicao()) return;
    double margem = 0;
    if (CalcularPercentual(margem, 2)) DM().CalcularPrecoVista(margem);
}

void TFormProdutos::edDescontoButtonClick(ui::TObject* Sender) {
    if (!emEdicao()) return;
    std::string campo;
    // Finds the column from the control that sent the event, either the button or its box:
    // btnCalcFrete gives "FRETE". With an unknown sender the name stays empty, and the percentage
    // is then not even asked for.
    for (auto [b, e] : {std::pair{btnCalcDesconto, edDesconto}, {btnCalcFrete, edFrete},
                        {btnCalcImpostos, edImpostos}, {btnCalcOutros, edOutros}})
        if (Sender == b || Sender == e) campo = e->DataField();
    double percentual = 0;
    if (!campo.empty() && CalcularPercentual(percentual, 2)) DM().AplicarPercentualCompra(campo, percentual);
}

void TFormProdutos::btnConsultarGTINClick(ui::TObject*) { DM().ConsultarGTINProduto(true, true); }

void TFormProdutos::Calcular1Click(ui::TObject*) { mostrarCustoMedio(); }

void TFormProdutos::mostrarCustoMedio() {
    // Without a current product there is nothing to calculate, and the box keeps its text.
    if (!DM().TabelaPrincipal.Active() || DM().TabelaPrincipal.IsEmpty()) return;
    // The whole part of a date value is the day and the fraction is the time, so floor keeps the
    // server's date alone: 45000.75, at 18:00, becomes 45000.
    const rtl::Currency custo = DM().CustoMedio(std::floor(DataHoraServidor(DM().FBancoDados)));
    // Users who may not see costs get the mask. The others get a thousands separator and two to
    // four decimals: 1234.5 shows two and 0.12345 is rounded to four.
    edCustoMedio->SetText(FCustoMedioOculto ? std::string("*****") : rtl::FormatFloat(",0.00##", custo.ToDouble()));
}

// A null Field means that the record as a whole changed, for example by moving to another product,
// and then all the blocks run. With a Field, a block guarded by mudou runs only when that field
// matters to it, so typing in one box does not reload the lists of the others.
void TFormProdutos::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xNQUARV::DSLocalDataChange(Sender, Field);
    if (!FDM || !FDM->TabelaPrincipal.Active() || !edCustoMedio) return;
    db::TDataSet& t = FDM->TabelaPrincipal;
    const std::string nome = Field ? Field->FieldName() : std::string();
    // True for any list when Field is null, otherwise only when the changed field is in it. A
    // change of MARCA, for instance, skips the blocks for serials, barcode, taxes, commission and
    // type.
    auto mudou = [&](std::initializer_list<const char*> campos) {
        if (!Field) return true;
        for (const char* c : campos)
            if (nome == c) return true;
        return false;
    };
    // Not guarded by mudou, so the type list and the tabs that depend on it are refreshed on any
    // change of the record.
    AtualizarTipoProduto();
    auto marcado = [&t](const char* coluna) { return t.FieldByName(coluna)->AsInteger() != 0; };
    const bool veiculo = marcado("VEICULO");
    if (mudou({"SERIACAO", "AGROTOXICO", "VEICULO", "VACINA", "ARMAMENTO", "MEDICAMENTO", "COMBUSTIVEL",
               "PAPEL_IMUNE"})) {
        TSSeriacao->SetTabVisible(t.FieldByName("SERIACAO")->AsString() == "1");
        gbVeiculos->SetVisible(veiculo);
        gbVacina->SetVisible(marcado("VACINA"));
        gbArmamento->SetVisible(marcado("ARMAMENTO"));
        // The groups share one place on the page, so the general one gives way as soon as one of
        // the other three applies.
        gbDetalhes->SetVisible(!veiculo && !marcado("VACINA") && !marcado("ARMAMENTO"));
        AtualizarDadosEspecificos();
    }
    // Must come after the block above, which sets the tab. Reading the tab's state also works when
    // the changed field was another one and that block was skipped.
    const bool estoqueSerie = TSSeriacao->TabVisible() && !veiculo;
    edQtdEstoqueSerie->SetVisible(estoqueSerie);
    // The caption was created together with the box and is not kept in a member, so it is looked
    // up by name. If nothing is found the cast gives null and the line does nothing.
    if (ui::TControl* l = dynamic_cast<ui::TControl*>(FindComponent("lbQtdEstoqueSerie"))) l->SetVisible(estoqueSerie);
    if (mudou({"CODIGO_BARRAS"})) {
        // Starts from the normal colour and an empty hint, so the red or olive left by the
        // previous barcode does not stay on a good one.
        ui::TFont fonte = edCodigoBarras->Font();
        fonte.Color = ui::clWindowText;
        std::string dica, mensagem;
        // The result comes back as text in mensagem, and an empty one means accepted. It is
        // checked before the registration, so a barcode that is both refused and unregistered
        // shows in red with the reason.
        DM().ValidarGTINProduto(mensagem);
        if (!mensagem.empty()) {
            fonte.Color = ui::clRed;
            dica = mensagem;
        } else if (t.FieldByName("TIPO_CODBARRA")->AsInteger() == -1) {
            fonte.Color = ui::clOlive;
            dica = "GTIN não registrado. Faça a consulta do GTIN para atualizar";
        }
        edCodigoBarras->SetFont(fonte);
        edCodigoBarras->SetHint(dica);
    }
    for (auto [coluna, aliquota, natureza] : {std::tuple{"PIS_CST", edPISAliquota, cbNaturezaPIS},
                                              std::tuple{"COFINS_CST", edCOFINSAliquota, cbNaturezaCOFINS}}) {
        // A change of PIS_CST alone refreshes the PIS row and leaves COFINS as it is; a whole new
        // record refreshes both.
        if (!mudou({coluna})) continue;
        const std::string cst = rtl::Trim(t.FieldByName(coluna)->AsString());
        // An empty or non-numeric code becomes -1 and falls outside the range. "06" gives 6 and
        // opens the nature of the revenue, while "49" closes it.
        const int numero = rtl::StrToIntDef(cst, -1);
        natureza->SetEnabled(numero >= 4 && numero <= 9);
        // Texts and codes are asked for with the same CST, so they match by index. Items and
        // Values must be replaced together, or a chosen text would store the code of another.
        const std::unique_ptr<rtl::TStringList> itens = DM().ListaNaturezaReceita(cst);
        const std::unique_ptr<rtl::TStringList> codigos = DM().ListaCodigosNaturezaReceita(cst);
        natureza->Items().Clear();
        natureza->Items().AddStrings(*itens);
        natureza->Values().Clear();
        natureza->Values().AddStrings(*codigos);
        // Compared as trimmed text with two digits: "02" opens the rate, "06" closes it.
        aliquota->SetEnabled(cst == "02" || cst == "03" || cst == "51" || cst == "52");
    }
    if (mudou({"USAR_BC_COMISSAO"}))
        edBaseCalcComissao->SetEnabled(t.FieldByName("USAR_BC_COMISSAO")->AsString() == "1");
    if (mudou({"TIPO"})) {
        // Type 9 is the service, the only type for which the periodic service fields are open.
        const bool servico = DM().GetTipoProduto() == 9;
        chkServicoPeriodico->SetEnabled(servico);
        edServicoPeriodicidade->SetEnabled(servico);
    }
    // These steps work with the database and concern the product as a whole, so they are skipped
    // when a single field changes.
    if (!Field) {
        // Removes the cost of the previous product first; when the calculation is not automatic,
        // or there is no product, the box stays empty.
        edCustoMedio->SetText("");
        if (DM().CustoMedioAutomatico()) mostrarCustoMedio();
        // Takes back the number of days that BitBtn1Click wrote into the caption for another
        // product.
        gbMediaVendas->SetCaption("Média diária de vendas");
        // The two calls differ only in the flag: false gives the texts for Items and true the
        // codes for Values, in matching order.
        const std::unique_ptr<rtl::TStringList> enquadramentos = ListaEnquadramentoIPI(false, DM().FBancoDados);
        const std::unique_ptr<rtl::TStringList> codigos = ListaEnquadramentoIPI(true, DM().FBancoDados);
        cbIPICodEnq->Items().Clear();
        cbIPICodEnq->Items().AddStrings(*enquadramentos);
        cbIPICodEnq->Values().Clear();
        cbIPICodEnq->Values().AddStrings(*codigos);
        std::string unificador;
        LerConfiguracao("efd_contribuicoes.servico_unificador.cod_item", "", false, unificador, DM().FBancoDados);
        // Ticked only when the code in the configuration is this product's. Testing for an empty
        // setting keeps a new product, which has no code yet, from matching a configuration that
        // was never filled.
        chkServicoUnificador->SetChecked(!t.IsEmpty() && !unificador.empty() &&
                                         unificador == t.FieldByName("CODIGO")->AsString());
    }
}

void TFormProdutos::AtualizarTipoProduto() {
    if (!FDM || !FDM->TabelaPrincipal.Active()) return;
    const int tipo = DM().GetTipoProduto();
    // Tells the list's OnChange that the index comes from the record. Without it, merely showing a
    // product in edit could write its type back to the field.
    FMudandoTipo = true;
    cbTipo->SetItemIndex(tipo);
    FMudandoTipo = false;
    // The type number decides the tabs: 8 shows the fixed asset page, 3 and 4 show the inputs.
    // Type 4, for example, has "Insumos" but no "Ativo imobilizado".
    TSAtivoImobilizado->SetTabVisible(tipo == 8);
    TSInsumos->SetTabVisible(tipo == 3 || tipo == 4);
    // A service swaps the two sets of marks: the seven product kinds are closed and freight,
    // insurance and expense are opened. For the other types it is the reverse.
    const bool servico = tipo == 9;
    for (ui::TDBCheckBox* c :
         {chkAgrotoxico, chkVeiculo, chkVacina, chkArmamento, chkMedicamento, chkCombustivel, chkPapelImune})
        c->SetEnabled(!servico);
    for (ui::TDBCheckBox* c : {chkFrete, chkSeguro, chkDespesa}) c->SetEnabled(servico);
    chkServicoUnificador->SetEnabled(servico);
    // BtGravarClick reads this box even when it is disabled, so it is cleared here to keep a
    // product that is not a service from being stored as the unifying one.
    if (!servico) chkServicoUnificador->SetChecked(false);
    // Anything but index 1, "Componente", counts as an asset. That includes no choice at all,
    // index -1, so the group also shows for a row whose type is still open.
    const bool bem = cbTipoAtivoImob->ItemIndex() != 1;
    gbUtilizacaoBem->SetVisible(TSAtivoImobilizado->TabVisible() && bem);
}

void TFormProdutos::AtualizarDadosEspecificos() {
    if (!FDM || !FDM->TabelaPrincipal.Active()) return;
    db::TDataSet& t = FDM->TabelaPrincipal;
    int pagina = -1;
    int i = 0;
    // The first marked kind wins and i only counts on after it: with AGROTOXICO and VEICULO at 0
    // and ARMAMENTO at 1, pagina becomes 2. VACINA is not in the list because it has no page here;
    // its fields are in a group on the serial page.
    for (const char* coluna : {"AGROTOXICO", "VEICULO", "ARMAMENTO", "MEDICAMENTO", "COMBUSTIVEL", "PAPEL_IMUNE"}) {
        if (pagina < 0 && t.FieldByName(coluna)->AsInteger() != 0) pagina = i;
        ++i;
    }
    // With no kind marked pagina stays -1, so the panel is hidden and the loop below matches no
    // page.
    nbDadosEspecificos->SetVisible(pagina >= 0);
    for (int p = 0; p < 6; ++p) FPaginasEspecificas[p]->SetVisible(p == pagina);
}

// Answers from what the panels show and not from the record, so it is right only after
// AtualizarDadosEspecificos has run. The result is 0 to 5, or -1 when no page shows.
int TFormProdutos::PaginaDadosEspecificos() const {
    if (!nbDadosEspecificos->Visible()) return -1;
    for (int p = 0; p < 6; ++p)
        if (FPaginasEspecificas[p]->Visible()) return p;
    return -1;
}

void TFormProdutos::BitBtn1Click(ui::TObject*) {
    // The configured number of days, 30 by default, is only the suggestion in the question below.
    std::string dias = std::to_string(LerConfiguracaoInt("produtos.dias_media_vendas", 30, false, DM().FBancoDados));
    // Cancelling keeps the average and the caption already shown.
    if (!ui::InputQuery("Média de vendas", "Informe a quantidade de dias para média:", dias)) return;
    const int n = rtl::KeyedToInt(dias, "Dias para média");
    DM().CalcularMediaVendas(n);
    // Records the period the figures refer to; DSLocalDataChange restores the plain caption when
    // the record changes.
    gbMediaVendas->SetCaption(rtl::Format("Média diária de vendas (últimos %d dias)", {n}));
}

void TFormProdutos::Movimentodoestoque1Click(ui::TObject*) {
    // The permission follows the main menu: a user who does not see the item there cannot open the
    // movement from this window either.
    if (!ItemMenuPrincipalVisivel("Movimentodeestoque1")) throw rtl::Exception(MsgSemPermissao);
    DM().MostrarMovimentoEstoque();
}

void TFormProdutos::BtCarregarFotoClick(ui::TObject*) {
    ui::TOpenDialog dlg(this);
    dlg.Filter = "Imagem JPEG (*.jpg; *.jpeg)|*.jpg; *.jpeg";
    if (!dlg.Execute()) return;
    DM().CarregarFoto(dlg.FileName);
}

void TFormProdutos::btnImportarNFeClick(ui::TObject*) {
    ui::TOpenDialog dlg(this);
    dlg.Title = "Importar XML Emissor NFE 2.0 (Clientes)";
    dlg.Filter = "Arquivo XML (*.xml)|*.xml|Todos os arquivos (*.*)|*.*";
    dlg.AllowMultiSelect = true;
    if (!dlg.Execute()) return;
    std::string secao, fornecedor;
    // Section and supplier are asked once and used for all the chosen files. Cancelling either
    // question ends the method before a file is read.
    if (!ui::InputQuery("Seção", "Informe o código da seção:", secao)) return;
    if (!ui::InputQuery("Fornecedor", "Informe o código do fornecedor:", fornecedor)) return;
    // When the list of chosen files is empty the single file name is used, so the loop always has
    // at least one entry.
    const std::vector<std::string> arquivos = dlg.Files.empty() ? std::vector<std::string>{dlg.FileName} : dlg.Files;
    int importados = 0;
    for (const std::string& arquivo : arquivos) {
        // Each file has its own try, so an error in one does not end the run unless the user
        // decides so.
        try {
            // A section or supplier that is not a number is passed as 0. Only files for which the
            // module returns true are counted.
            if (DM().ImportarProdutoXML(arquivo, rtl::StrToIntDef(rtl::Trim(secao), 0),
                                        rtl::StrToIntDef(rtl::Trim(fornecedor), 0)))
                ++importados;
        } catch (const std::exception& e) {
            // The error may have left a half-filled product in edit. It is cancelled before the
            // question, so that neither the next file nor the window goes on with it.
            if (DM().EmEdicao()) DM().Desistir();
            // Any answer but yes leaves at once, without the closing count; products imported
            // before that are not undone here.
            if (ui::MessageDlg(rtl::Format("Ocorreu um erro ao carregar o arquivo %s\r\rMensagem: %s\r\rContinuar "
                                           "para o próximo arquivo?",
                                           {arquivo, std::string(e.what())}),
                               ui::mtError, ui::mbYesNo) != ui::mrYes)
                return;
        }
    }
    ui::ShowMessage(rtl::Format("Importação concluída. %d registros importados", {importados}));
}

// The register is identified by the name of its main menu item, so that name has to match the
// registered one.
const TTela* ClasseFormProdutos() { return ClasseFormDoMenu("ProdutosServios1"); }

void AbrirProdutoNoCadastro(const std::string& Codigo) {
    const TTela* tela = ClasseFormProdutos();
    // Without a register, or with an empty code, nothing is opened and no message is shown.
    if (!tela || Codigo.empty()) return;
    ui::TCustomForm* f = CriarTela(*tela);
    auto* cadastro = dynamic_cast<TFormMCadastro*>(f);
    // The tests run from left to right: the window is a register form, it has a module, and the
    // module finds the code. The form already exists at this point, so it must be freed on this
    // way out as well as after ShowModal.
    if (!cadastro || !cadastro->FDM || !cadastro->FDM->Localizar("CODIGO", Codigo, 0, false)) {
        ui::Free(f);
        return;
    }
    // Asks the window to close once the product is saved, so that ShowModal returns control to the
    // caller.
    cadastro->SetFecharAoGravar(true);
    f->ShowModal();
    ui::Free(f);
}

}  // namespace quarv
