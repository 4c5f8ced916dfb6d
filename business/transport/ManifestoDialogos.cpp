/*
 * Builds three data-entry dialogs control by control in their constructors, each sized through
 * dimensionar and filled inside the base dialog's pnlDialog. The driver's data, the loading city
 * and the trip numbers sit in plain controls, and accessors read them. The documents and the
 * payment are edited through data sources pointed at datasets inside TDMManifesto, so what is
 * typed there lands in that module, which must outlive the dialog. Button, search and F5 handlers
 * hand their work to MostrandoErro as a function. In the payment dialog, a change of record or
 * payment type comes back through OnDataChange and decides whether the advance can be edited.
 */
#include "business/transport/ManifestoDialogos.h"

#include "business/transport/ManifestoDados.h"
#include "framework/BotoesEdicaoPeqFrame.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"
#include "registers/CidadesDados.h"

namespace quarv {

namespace {

// The dialog sized to its client area, its panel and buttons kept in the
// corner.
void dimensionar(TdlgModelo& d, int largura, int altura) {
    d.SetBorderStyle(ui::bsSizeToolWin);
    d.SetClientWidth(largura);
    d.SetClientHeight(altura);
    // The base dialog's panel and buttons, placed for the size given.
    d.pnlDialog->SetBounds(4, 4, largura - 8, altura - 42);
    // For 596 by 112 the panel ends at y 74 and the buttons span y 79 to 104. OK covers x 432 to
    // 507 and Cancel x 513 to 588, which leaves 8 pixels at the right and bottom edges. The 42
    // taken off the panel height and the 33 used here belong together: change one alone and the
    // buttons overlap the panel or drift away from it.
    d.btnOk->SetBounds(largura - 164, altura - 33, 75, 25);
    d.btnCancelar->SetBounds(largura - 83, altura - 33, 75, 25);
}

// The function is moved into the button's click handler and stays there, so whatever it captures
// must live as long as the button. The caller passes the dialog both as owner and as the captured
// object.
ui::TSpeedButton* botaoPesquisa(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, int x, int y,
                                std::function<void()> f) {
    auto* b = ui::Place<ui::TSpeedButton>(pai, dono, nome, x, y, 23, 22);
    b->Flat = true;
    b->SetHint("Pesquisar (F5)");
    b->ShowHint = true;
    ui::LoadStockGlyph(b->Glyph(), "search");
    b->OnClick = [f = std::move(f)](ui::TObject*) { MostrandoErro(f); };
    return b;
}

// F5 in the control runs the search.
template <class C>
void comF5(C* c, std::function<void()> f) {
    // This assigns OnKeyDown outright, so a handler set earlier on the control is lost. A control
    // that already has one needs chaining, as the documents grid does.
    c->OnKeyDown = [f = std::move(f)](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        // Zeroing the key marks it as handled, so the control does not act on F5 as well. Other
        // keys have already returned unchanged.
        k = 0;
        MostrandoErro(f);
    };
}

ui::TDBEdit* campo(ui::TComponent& dono, ui::TWinControl* pai, const char* nome, const char* rotulo,
                   db::TDataSource* fonte, const char* coluna, int x, int y, int largura) {
    return CampoCadastro(dono, pai, nome, rotulo, fonte, coluna, x, y, largura);
}

}  // namespace

// ---- Driver ----

TdlgInclusaoCondutorMDFe::TdlgInclusaoCondutorMDFe(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgInclusaoCondutorMDFe");
    SetCaption("Inclusão de condutor");
    dimensionar(*this, 596, 112);
    ui::TWinControl* p = pnlDialog;
    RotuloCadastro(*this, p, "lbNome", "&Nome do condutor", 8, 8);
    edNome = ui::Place<ui::TEdit>(p, this, "edNome", 8, 24, 420, 21);
    RotuloCadastro(*this, p, "lbCpf", "CP&F", 436, 8);
    edCpf = ui::Place<ui::TMaskEdit>(p, this, "edCpf", 436, 24, 140, 21);
    // The 0 in the mask's second part keeps the dots and the dash out of Text. A 9 accepts a digit
    // without demanding one, so the mask alone does not guarantee eleven digits.
    edCpf->SetEditMask("!999.999.999-99;0;_");
    // Eleven digits plus two dots and a dash make 14, as in 123.456.789-01.
    edCpf->SetMaxLength(14);
    // Escape does not close it.
    btnCancelar->Cancel = false;
}

// Filtering here keeps the result independent of the mask's setting for literals: 123.456.789-01
// and 12345678901 both give 12345678901. An empty box gives an empty string.
std::string TdlgInclusaoCondutorMDFe::CPF() const { return rtl::SomenteNumeros(edCpf->Text()); }
std::string TdlgInclusaoCondutorMDFe::Nome() const { return edNome->Text(); }

// ---- Documents ----

TdlgInclusaoDFeMDFe::TdlgInclusaoDFeMDFe(ui::TComponent* AOwner, TDMManifesto& DM)
    : TdlgModelo(AOwner), FDM(DM), FCidades(ui::New<TDMCidades>(this, DM.Banco(), true)) {
    SetName("dlgInclusaoDFeMDFe");
    SetCaption("Inclusão de DF-e");
    dimensionar(*this, 675, 277);
    // The grid works directly on the module's dataset. This class neither opens nor empties it, so
    // its state on entry is up to the module or the caller.
    dsInclusaoDFe.SetDataSet(&DM.cdsInclusaoDFe);
    ui::TWinControl* p = pnlDialog;
    RotuloCadastro(*this, p, "lbMunicipioCarregamento", "Município de &carregamento", 8, 8);
    edMunicipioCarregamento = ui::Place<ui::TEdit>(p, this, "edMunicipioCarregamento", 8, 24, 400, 21);
    RotuloCadastro(*this, p, "lbUFCarregamento", "&UF", 416, 8);
    cbUFCarregamento = ui::Place<ui::TComboBox>(p, this, "cbUFCarregamento", 416, 24, 60, 21);
    // The empty first entry lets the state be left blank. The 27 Brazilian federative units
    // follow, then EX.
    for (const char* uf : {"",   "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                           "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO", "EX"})
        cbUFCarregamento->Items().Add(uf);
    btnPesquisarCidade = botaoPesquisa(this, p, "btnPesquisarCidade", 480, 23, [this] { PesquisarCidade(); });
    comF5(edMunicipioCarregamento, [this] { PesquisarCidade(); });
    comF5(cbUFCarregamento, [this] { PesquisarCidade(); });
    RotuloCadastro(*this, p, "lbDocumentos", "D O C U M E N T O S   F I S C A I S   A   I N C L U I R", 8, 54);
    grdInclusaoDFe = GradeCadastro(*this, p, "grdInclusaoDFe", &dsInclusaoDFe,
                                   {{"MUNICIPIO_DESCARREGAMENTO", "Município de descarregamento", 234},
                                    {"UF_DESCARREGAMENTO", "UF", 38},
                                    {"CHAVE_DFE", "Chave da NF-e", 279}},
                                   8, 72, 651, 155);
    NavegacaoGradeEdicao(*grdInclusaoDFe, [] { return true; });
    // The handler is copied after NavegacaoGradeEdicao has run, so that one installed by that call
    // is kept and chained below. Copied earlier, it would be missed and then overwritten.
    auto tecla = grdInclusaoDFe->OnKeyDown;
    grdInclusaoDFe->OnKeyDown = [this, tecla](ui::TObject* o, ui::TKey& k, ui::TShiftState s) {
        const db::TField* f = grdInclusaoDFe->SelectedField();
        // SelectedField can be null, hence the test before its name is read. F5 searches only from
        // the two unloading columns; pressed in CHAVE_DFE it goes on to the saved handler like any
        // other key.
        if (k == ui::VK_F5 && f &&
            (f->FieldName() == "MUNICIPIO_DESCARREGAMENTO" || f->FieldName() == "UF_DESCARREGAMENTO")) {
            k = 0;
            MostrandoErro([this] { FDM.PesquisarMunicipioInclusao(); });
            return;
        }
        if (tecla) tecla(o, k, s);
    };
}

std::string TdlgInclusaoDFeMDFe::MunicipioCarregamento() const { return edMunicipioCarregamento->Text(); }
void TdlgInclusaoDFeMDFe::SetMunicipioCarregamento(const std::string& v) { edMunicipioCarregamento->SetText(v); }
std::string TdlgInclusaoDFeMDFe::UFCarregamento() const { return cbUFCarregamento->Text(); }
void TdlgInclusaoDFeMDFe::SetUFCarregamento(const std::string& v) { cbUFCarregamento->SetText(v); }

// City and state are taken from the same row, the one current in the cities table after the
// search, so they match each other. With the table closed or empty, both controls keep what they
// had.
void TdlgInclusaoDFeMDFe::PesquisarCidade() {
    FCidades->Pesquisar(false);
    db::TDataSet& c = FCidades->TabelaPrincipal;
    if (!c.Active() || c.IsEmpty()) return;
    SetMunicipioCarregamento(c.FieldByName("CIDADE")->AsString());
    SetUFCarregamento(c.FieldByName("UF")->AsString());
}

// ---- Payment ----

TdlgPagamentoMDFe::TdlgPagamentoMDFe(ui::TComponent* AOwner, TDMManifesto& DM) : TdlgModelo(AOwner), FDM(DM) {
    SetName("dlgPagamentoMDFe");
    SetCaption("Pagamento do frete do MDF-e");
    dimensionar(*this, 849, 641);
    // Escape, which a grid also uses to undo an edit, does not press Cancel here.
    btnCancelar->Cancel = false;
    dsPagamento.SetDataSet(&DM.cdsPagamento);
    dsParcela.SetDataSet(&DM.cdsParcelaPagamento);
    dsBanco.SetDataSet(&DM.cdsBancoPagamento);
    dsComponente.SetDataSet(&DM.cdsComponentePagamento);
    ui::TWinControl* p = pnlDialog;
    // 841 is the width dimensionar gives the panel, 849 less 8, and 16 leaves 8 pixels on each
    // side, so 825. It must follow any change to the 849 above.
    const int largura = 841 - 16;
    pnInfoViagens = PainelCadastro(*this, p, "pnInfoViagens", 8, 4, largura, 46);
    RotuloCadastro(*this, pnInfoViagens, "lbQtdViagens", "&Quantidade de viagens", 0, 0);
    edQtdViagens = ui::Place<ui::TSpinEdit>(pnInfoViagens, this, "edQtdViagens", 0, 16, 120, 21);
    RotuloCadastro(*this, pnInfoViagens, "lbNumViagem", "Número da &viagem", 140, 0);
    edNumViagem = ui::Place<ui::TSpinEdit>(pnInfoViagens, this, "edNumViagem", 140, 16, 120, 21);
    // The limits are set before the value. Both boxes start at 1, and 0 can still be entered.
    for (ui::TSpinEdit* e : {edQtdViagens, edNumViagem}) {
        e->SetMinValue(0);
        e->SetMaxValue(999999);
        e->SetValue(1);
    }
    pnPagamento = PainelCadastro(*this, p, "pnPagamento", 8, 52, largura, 120);
    grdPagamento = GradeCadastro(*this, pnPagamento, "grdPagamento", &dsPagamento,
                                 {{"ITEM", "Item", 33},
                                  {"CPF_CNPJ", "CNPJ/CPF", 120},
                                  {"NOME", "Nome / razão social", 166},
                                  {"DOC_ESTRANGEIRO", "Doc. estrangeiro", 99},
                                  {"VALOR_CONTRATO", "Valor do contrato", 95},
                                  {"ALTO_DESEMPENHO", "Alto desemp.", 80},
                                  {"TIPO_PAGAMENTO", "Tipo", 124},
                                  {"VALOR_ADIANTAMENTO", "Adiantamento", 90}},
                                 0, 0, largura, 120);
    // Rows are only selected here. The fields below share dsPagamento, so they show and edit the
    // selected payment. Adding dgRowSelect to the current options keeps those already set on the
    // grid.
    grdPagamento->SetReadOnly(true);
    grdPagamento->SetOptions(grdPagamento->Options() | ui::dgRowSelect);
    // The box ends at y 591 in a panel 599 high. Its last group ends at 410 of its 415, so
    // anything added lower has to be scrolled to.
    sbPagamento = ui::Place<ui::TScrollBox>(p, this, "sbPagamento", 8, 176, largura, 415);
    ui::TWinControl* s = sbPagamento;
    BotoesPagamento = ColocarFrame<TFrameBotoesEdicaoPeq>(s, this, "BotoesPagamento", 4, 4);
    BotoesPagamento->OnNovoClick = [this](ui::TObject*) { MostrandoErro([this] { NovoPagamento(); }); };
    BotoesPagamento->OnAlterarClick = [this](ui::TObject*) {
        MostrandoErro([this] {
            // Editing starts before the focus moves; if it throws, the focus stays where it was.
            FDM.EditarDetalhe(dsPagamento);
            edCnpjCpfPagamento->SetFocus();
        });
    };
    BotoesPagamento->OnExcluirClick = [this](ui::TObject*) {
        MostrandoErro([this] { FDM.ExcluirDetalhe(dsPagamento, false); });
    };
    auto* g = ui::Place<ui::TGroupBox>(s, this, "gbResponsavel", 4, 32, 800, 110, "Responsável pelo pagamento");
    edNomePagamento = campo(*this, g, "edNomePagamento", "Nome / razão social", &dsPagamento, "NOME", 8, 16, 380);
    edCnpjCpfPagamento = campo(*this, g, "edCnpjCpfPagamento", "CNPJ/CPF", &dsPagamento, "CPF_CNPJ", 396, 16, 140);
    edDocEstrangeiroPagamento =
        campo(*this, g, "edDocEstrangeiroPagamento", "Doc. estrangeiro", &dsPagamento, "DOC_ESTRANGEIRO", 544, 16, 140);
    RotuloCadastro(*this, g, "lbTipoPagamento", "Tipo", 8, 58);
    cbTipoPagamento = ui::Place<ui::TDBValueComboBox>(g, this, "cbTipoPagamento", 8, 74, 180, 21);
    cbTipoPagamento->SetDataSource(&dsPagamento);
    cbTipoPagamento->SetDataField("TIPO_PAGAMENTO");
    // Items and Values are parallel lists and must be filled in the same order. Picking "1 -
    // Pagamento a prazo" stores "1", the value TipoPagamentoAlterado compares with.
    for (const auto& [texto, valor] : {std::pair{"0 - Pagamento à vista", "0"}, std::pair{"1 - Pagamento a prazo", "1"}}) {
        cbTipoPagamento->Items().Add(texto);
        cbTipoPagamento->Values().Add(valor);
    }
    edValorTotalContrato =
        campo(*this, g, "edValorTotalContrato", "Valor do contrato", &dsPagamento, "VALOR_CONTRATO", 196, 58, 110);
    edAdiantamento = campo(*this, g, "edAdiantamento", "Adiantamento", &dsPagamento, "VALOR_ADIANTAMENTO", 314, 58, 110);
    chkAltoDesempenho = ui::Place<ui::TDBCheckBox>(g, this, "chkAltoDesempenho", 432, 76, 340, 19,
                                                   "Operação de transporte de alto desempenho");
    chkAltoDesempenho->SetDataSource(&dsPagamento);
    chkAltoDesempenho->SetDataField("ALTO_DESEMPENHO");
    chkAltoDesempenho->ValueChecked = "1";
    chkAltoDesempenho->ValueUnchecked = "0";
    chkAltoDesempenho->SetHint("Selecione para indicar operação de transporte com utilização de veículos de frotas "
                               "dedicadas ou fidelizadas.");
    chkAltoDesempenho->ShowHint = true;
    RotuloCadastro(*this, s, "lbComponentes",
                   "C O M P O N E N T E S   D O   P  A G A M E N T O   D O   F R E T E", 4, 148);
    grdComponentePagamento = GradeCadastro(*this, s, "grdComponentePagamento", &dsComponente,
                                           {{"SUBITEM", "Item", 33},
                                            {"TIPO", "Tipo", 106},
                                            {"DESCRICAO", "Descrição", 168},
                                            {"VALOR", "Valor", 87}},
                                           4, 166, 420, 120);
    const auto tipos = TDMManifesto::TiposComponentePagamento();
    // Index 1 is the TIPO column in the list above. Reordering those columns would put the pick
    // list on the wrong one.
    for (int i = 0; i < tipos->Count(); ++i) grdComponentePagamento->Columns()[1]->PickList.Add((*tipos)[i]);
    RotuloCadastro(*this, s, "lbParcelas", "P A R C E L A S", 432, 148);
    grdParcelasPagamento = GradeCadastro(*this, s, "grdParcelasPagamento", &dsParcela,
                                         {{"PARCELA", "Parcela", 43},
                                          {"DATA_VENCIMENTO", "Vencimento", 92},
                                          {"VALOR", "Valor", 94}},
                                         432, 166, 260, 120);
    // The condition is a function, so it follows the payment dataset as rows come and go. It is
    // false while there is no payment for components or instalments to belong to.
    NavegacaoGradeEdicao(*grdComponentePagamento, [this] { return !FDM.cdsPagamento.IsEmpty(); });
    NavegacaoGradeEdicao(*grdParcelasPagamento, [this] { return !FDM.cdsPagamento.IsEmpty(); });
    auto* b = ui::Place<ui::TGroupBox>(s, this, "gbBanco", 4, 292, 800, 118, "Informações bancárias");
    edCnpjCpfIPEF = campo(*this, b, "edCnpjCpfIPEF", "CNPJ da IPEF", &dsBanco, "CNPJ_IPEF", 8, 16, 140);
    edAgenciaBancoPagamento = campo(*this, b, "edAgenciaBancoPagamento", "Agência", &dsBanco, "AGENCIA", 156, 16, 80);
    FrameBancoPagamento = ColocarFrame<TframeEdicaoCampoEstrangeiro>(b, this, "FrameBancoPagamento", 244, 32);
    FrameBancoPagamento->Inicializar("Banco", &dsBanco, "NUMBANCO", "NOME_BANCO", [this](ui::TObject*) {
        MostrandoErro([this] { FDM.PesquisarBanco(dsBanco, false); });
    });
    edChavePIX = campo(*this, b, "edChavePIX", "Chave PIX", &dsBanco, "CHAVE_PIX", 8, 58, 400);
    // A null field means the whole record may have changed, for example on moving from a payment
    // of type "0" to one of type "1". A change to another field, such as VALOR_CONTRATO, is
    // ignored. The handler is attached only now because it uses edAdiantamento, which has no value
    // until its control is placed.
    dsPagamento.OnDataChange = [this](db::TDataSource&, db::TField* f) {
        if (!f || f->FieldName() == "TIPO_PAGAMENTO") TipoPagamentoAlterado();
    };
    // The datasets were attached before the handler existed, so the first state has to be set by
    // hand.
    TipoPagamentoAlterado();
}

// The trip figures live only in the two spin boxes, not in a dataset, so they must be read while
// the dialog still exists.
int TdlgPagamentoMDFe::QuantidadeViagens() const { return edQtdViagens->Value(); }
void TdlgPagamentoMDFe::SetQuantidadeViagens(int v) { edQtdViagens->SetValue(v); }
int TdlgPagamentoMDFe::NumeroViagem() const { return edNumViagem->Value(); }
void TdlgPagamentoMDFe::SetNumeroViagem(int v) { edNumViagem->SetValue(v); }

// Without a current manifest there is nothing to attach a payment to, and the call ends silently.
void TdlgPagamentoMDFe::NovoPagamento() {
    db::TDataSet& c = FDM.cdsPagamento;
    if (!FDM.TabelaPrincipal.Active() || FDM.TabelaPrincipal.IsEmpty()) return;
    // A payment still being entered is posted first: on a second click of New, the row appended by
    // the first is posted before another is added. If Post throws, nothing is appended and the
    // focus does not move.
    if (db::InEditModes(c.State())) c.Post();
    c.Append();
    edCnpjCpfPagamento->SetFocus();
}

void TdlgPagamentoMDFe::TipoPagamentoAlterado() {
    db::TDataSet& c = FDM.cdsPagamento;
    // The order matters: the field is read only once the dataset is known to be open and to have a
    // row. "0", an empty type or no payment at all gives false.
    const bool prazo = c.Active() && !c.IsEmpty() && c.FieldByName("TIPO_PAGAMENTO")->AsString() == "1";
    // Only the control is switched; a value already in VALOR_ADIANTAMENTO stays there.
    edAdiantamento->SetEnabled(prazo);
}

}  // namespace quarv
