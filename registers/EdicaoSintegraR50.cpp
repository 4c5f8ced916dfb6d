/*
 * Builds the frame that edits one fiscal document: its header, totals, items, notes and tax
 * adjustments. The controls are bound to the frame's data sources, and apart from the small
 * connection-type table made here, the datasets behind them have to be attached from outside. A
 * data link on the header calls AjustarPaineis whenever the record changes, and the model selector
 * calls it when the user picks another model, so the panel shown follows the model. The note
 * buttons work directly on the notes dataset, using the code chosen in a combo that is reloaded
 * each time it drops down.
 */
#include "registers/EdicaoSintegraR50.h"

#include "common/Funcoes.h"
#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesNotasFiscais.h"
#include "framework/ModeloDFFrame.h"
#include "framework/UnitMCadastro.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/PequenosCadastrosDados.h"
#include "registers/TextosForm.h"

namespace quarv {

namespace {

struct TCodigoTexto {
    const char* Codigo;
    const char* Texto;
};

const TCodigoTexto CSTIPI[] = {
    {"00", "Entrada com recuperação de crédito"}, {"01", "Entrada tributada com alíquota zero"},
    {"02", "Entrada isenta"}, {"03", "Entrada não-tributada"}, {"04", "Entrada imune"},
    {"05", "Entrada com suspensão"}, {"49", "Outras entradas"}, {"50", "Saída tributada"},
    {"51", "Saída tributada com alíquota zero"}, {"52", "Saída isenta"}, {"53", "Saída não-tributada"},
    {"54", "Saída imune"}, {"55", "Saída com suspensão"}, {"99", "Outras saídas"}};

// The first four situations of PIS and COFINS as the fiscal entry shows them.
const TCodigoTexto CSTBaseCalculo[] = {
    {"01", "Operação Tributável - Base de Cálculo = Valor da Operação Alíquota Normal (Cumulativo/Não Cumulativo)"},
    {"02", "Operação Tributável - Base de Cálculo = Valor da Operação (Alíquota Diferenciada)"},
    {"03", "Operação Tributável - Base de Cálculo = Quantidade Vendida x Alíquota por Unidade de Produto"},
    {"04", "Operação Tributável - Tributação Monofásica - (Alíquota Zero)"}};
// The older wording of the same four, which COFINS still offers.
const TCodigoTexto CSTAntigos[] = {
    {"01", "Operação Tributável com Alíquota Básica"},
    {"02", "Operação Tributável com Alíquota Diferenciada"},
    {"03", "Operação Tributável com Alíquota por Unidade de Medida de Produto"},
    {"04", "Operação Tributável Monofásica - Revenda a Alíquota Zero"}};
// Shared by PIS and COFINS in spite of the name. Codes 01 to 04 are left out because the tables
// above supply them; adding one here would list it twice.
const char* const CodigosPIS[] = {"05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
                                  "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74",
                                  "75", "98", "99"};

template <size_t N>
void Acrescentar(std::vector<std::string>& lista, const TCodigoTexto (&t)[N]) {
    // Each entry reads "00 - Entrada com recuperação de crédito": the code is the first two
    // characters. The array size is deduced, so a new table row needs no other change.
    for (const auto& c : t) lista.push_back(std::string(c.Codigo) + " - " + c.Texto);
}

// From 05 on, the descriptions of the fiscal-note register when it is part
// of the program; the bare code otherwise.
void AcrescentarRestantes(std::vector<std::string>& lista) {
    const std::vector<std::string> notas = ListaCSTPISNotas(true, false);
    for (const char* codigo : CodigosPIS) {
        // The bare code is the fallback. A note entry replaces it when its first two characters
        // match (Copy counts from 1); the loop doesn't stop at a match, so with repeated codes the
        // last one wins.
        std::string entrada = codigo;
        for (const std::string& n : notas)
            if (rtl::Copy(n, 1, 2) == codigo) entrada = n;
        lista.push_back(entrada);
    }
}

// Code and label of each connection type, used to fill the look-up of TIPO_LIGACAO; these are not
// the document models compared in AjustarPaineis.
const char* const Modelos[][2] = {{"1", "1-Monofásica"}, {"2", "2-Bifásica"}, {"3", "3-Trifásica"}};

// Compares the whole text, so "6" does not match "06" and a padded value has to be trimmed
// beforehand.
bool Em(const std::string& modelo, std::initializer_list<const char*> lista) {
    for (const char* m : lista)
        if (modelo == m) return true;
    return false;
}

}  // namespace

std::vector<std::string> ListaCSTIPIR50() {
    std::vector<std::string> r;
    Acrescentar(r, CSTIPI);
    return r;
}

std::vector<std::string> ListaCSTPISR50() {
    std::vector<std::string> r;
    Acrescentar(r, CSTBaseCalculo);
    AcrescentarRestantes(r);
    return r;
}

// Codes 01 to 04 appear twice, in the current and the older wording, followed by the 29 of
// CodigosPIS: 4 + 4 + 29 = 37 entries, against 33 for PIS. The code alone therefore doesn't
// identify one entry of this list.
std::vector<std::string> ListaCSTCOFINSR50() {
    std::vector<std::string> r;
    Acrescentar(r, CSTBaseCalculo);
    Acrescentar(r, CSTAntigos);
    AcrescentarRestantes(r);
    return r;
}

// The header's record changes (not its field changes) reset the panels.
struct TframeSintegraR50::TLigacaoCabecalho : db::TDataLink {
    explicit TLigacaoCabecalho(TframeSintegraR50& f) : frame(f) {}
    void ActiveChanged() override { frame.AjustarPaineis(true); }
    void DataSetScrolled() override { frame.AjustarPaineis(true); }
    void DataSetChanged() override { frame.AjustarPaineis(true); }
    // A plain reference is enough because the frame owns the link through FLigacao and unhooks it
    // in its destructor.
    TframeSintegraR50& frame;
};

TframeSintegraR50::TframeSintegraR50(ui::TComponent* AOwner)
    : ui::TFrame(AOwner), FLigacao(std::make_unique<TLigacaoCabecalho>(*this)) {
    SetBounds(0, 0, 760, 470);
    // The link's callbacks use frameModelo and the panels, which are created further down, so a
    // dataset should be attached to this source only once the constructor has finished.
    dsSintegraR50M.AddLink(FLigacao.get());

    frameModelo = ui::Place<TFrameModeloDFLabelTop>(this, this, "frameModelo", 8, 4, 320, 37);
    frameModelo->SetDataSource(&dsSintegraR50M);
    frameModelo->SetCampo("MODELO");
    // Passes false because the frame already holds the model just chosen; reading it back from the
    // field could bring the previous one.
    frameModelo->SetOnAlterar([this](ui::TObject*) { AjustarPaineis(false); });
    edSerie = CampoCadastro(*this, this, "edSerie", "Série", &dsSintegraR50M, "SERIE", 336, 4, 50);
    edSubserie = CampoCadastro(*this, this, "edSubserie", "Sub.", &dsSintegraR50M, "SUBSERIE", 392, 4, 40);
    chkCancelada = ui::Place<ui::TDBCheckBox>(this, "chkCancelada", 440, 22, 90, 17, "Cancelada");
    chkCancelada->SetDataSource(&dsSintegraR50M);
    chkCancelada->SetDataField("SITUACAO");
    chkCancelada->ValueChecked = "1";
    chkCancelada->ValueUnchecked = "0";
    edDataExtemporanea = CampoCadastro(*this, this, "edDataExtemporanea", "Data de escrituração (extemporânea)",
                                       &dsSintegraR50M, "DATA_ESCRITURACAO_EXTEMPORANEA", 540, 4, 210);

    // The totals, read only.
    const struct {
        const char* Campo;
        const char* Rotulo;
    } totais[] = {{"VALOR_TOTAL", "Valor Total"},         {"BASECALC_ICMS", "BC ICMS"},
                  {"VALOR_ICMS", "Valor ICMS"},           {"ISENTA_NAOTRIBUTADA", "Isenta/N.T."},
                  {"OUTRAS", "Outras"},                   {"BASECALC_ICMS_ST", "BC ICMS ST"},
                  {"VALOR_ICMS_ST", "Valor ICMS ST"},     {"VALOR_IPI", "Valor do IPI"},
                  {"VALOR_PIS", "Valor do PIS"},          {"VALOR_COFINS", "Valor da COFINS"}};
    // Ten boxes 70 wide at steps of 74: the last starts at 8 + 9 * 74 = 674 and ends at 744,
    // inside the frame's 760. An eleventh would not fit on this line.
    int x = 8;
    for (const auto& t : totais) {
        auto* e = CampoCadastro(*this, this, std::string("ed") + t.Campo, t.Rotulo, &dsSintegraR50M, t.Campo, x, 46,
                                70);
        // Read only and out of the tab order, so the keyboard moves past the totals to the fields
        // that can be edited.
        e->SetReadOnly(true);
        e->SetColor(ui::clBtnFace);
        e->TabStop = false;
        x += 74;
    }
    btnRecalcular = ui::Place<ui::TButton>(this, "btnRecalcular", 8, 90, 90, 25, "&Recalcular");
    btnLimpar = ui::Place<ui::TButton>(this, "btnLimpar", 104, 90, 90, 25, "&Limpar");
    pbProgresso = ui::Place<ui::TProgressBar>(this, "pbProgresso", 200, 94, 200, 17);

    // The panels of the models that ask for them, on one line.
    auto painel = [this](const char* nome) {
        // The panels made here share one position and start hidden. They can overlap because the
        // model lists in AjustarPaineis have no code in common, so at most one is visible; a new
        // model must go into only one list.
        auto* p = ui::Place<ui::TPanel>(this, nome, 410, 86, 342, 40);
        p->SetBevelOuter(ui::bvNone);
        p->SetVisible(false);
        return p;
    };
    pnlNFe = painel("pnlNFe");
    CampoCadastro(*this, pnlNFe, "edChaveNFe", "Chave DF-e", &dsSintegraR50M, "CHAVE_NFE", 0, 0, 330);
    pnlEnergia = painel("pnlEnergia");
    // Adds a labelled look-up combo that shows exibido from the rows of lista and stores the value
    // of chave in the header field campo. "CODIGO;DESCRICAO" shows two columns while only the code
    // is stored.
    auto pesquisa = [this](ui::TWinControl* pai, const char* nome, const char* rotulo, const char* campo, int xx,
                           int largura, db::TDataSource* lista, const char* chave, const char* exibido) {
        RotuloCadastro(*this, pai, std::string("lbl") + nome, rotulo, xx, 0);
        auto* c = ui::Place<ui::TDBLookupComboBox>(pai, this, nome, xx, 16, largura, 21);
        c->SetDataSource(&dsSintegraR50M);
        c->SetDataField(campo);
        c->SetListSource(lista);
        c->SetKeyField(chave);
        c->SetListField(exibido);
        return c;
    };
    // The connection types have no table in the database behind them, so an in-memory dataset
    // serves as the look-up list. The fields must be defined before CreateDataSet, which builds
    // the structure from them.
    FTiposLigacao.FieldDefs().Add("CODIGO", db::TFieldType::ftString, 1);
    FTiposLigacao.FieldDefs().Add("DESCRICAO", db::TFieldType::ftString, 20);
    FTiposLigacao.CreateDataSet();
    FTiposLigacao.Append();
    FTiposLigacao.FieldByName("CODIGO")->SetAsString("");
    FTiposLigacao.FieldByName("DESCRICAO")->SetAsString("");
    FTiposLigacao.Post();
    for (const auto& m : Modelos) {
        FTiposLigacao.Append();
        FTiposLigacao.FieldByName("CODIGO")->SetAsString(m[0]);
        FTiposLigacao.FieldByName("DESCRICAO")->SetAsString(m[1]);
        FTiposLigacao.Post();
    }
    FdsTiposLigacao.SetDataSet(&FTiposLigacao);
    cbTipoLigacao = pesquisa(pnlEnergia, "cbTipoLigacao", "Ligação", "TIPO_LIGACAO", 0, 100, &FdsTiposLigacao,
                             "CODIGO", "DESCRICAO");
    pesquisa(pnlEnergia, "cbGrupoTensao", "Grupo de tensão", "GRUPO_TENSAO", 104, 116, &dsGrupoTensaoEnergia,
             "CODIGO", "CODIGO;DESCRICAO");
    pesquisa(pnlEnergia, "cbClasseConsumoEnergia", "Classe de consumo", "CLASSE_CONSUMO", 224, 116, &dsClasseConsumo,
             "CODIGO", "CODIGO;DESCRICAO");
    pnlComunicacao = painel("pnlComunicacao");
    pesquisa(pnlComunicacao, "cbTipoAssinante", "Tipo de assinante", "TIPO_ASSINANTE", 0, 200,
             &dsTipoAssinanteComunicacao, "CODIGO", "CODIGO;DESCRICAO");
    pnlClasseConsumo = painel("pnlClasseConsumo");
    // Edits the same CLASSE_CONSUMO field, from the same list, as the combo on the energy panel;
    // which of the two the user sees depends on the model.
    pesquisa(pnlClasseConsumo, "cbClasseConsumo", "Classe de consumo", "CLASSE_CONSUMO", 0, 200, &dsClasseConsumo,
             "CODIGO", "CODIGO;DESCRICAO");

    pcDetalhes = ui::Place<ui::TPageControl>(this, "pcDetalhes", 8, 132, 744, 330);
    tsItens = new ui::TTabSheet(this);
    tsItens->SetName("tsItens");
    tsItens->SetCaption("Itens");
    tsItens->SetPageControl(pcDetalhes);
    tsObservacoes = new ui::TTabSheet(this);
    tsObservacoes->SetName("tsObservacoes");
    tsObservacoes->SetCaption("Observações");
    tsObservacoes->SetPageControl(pcDetalhes);
    // Makes an editable grid with one column per field, in the order given. The code below
    // addresses columns by position, so inserting or moving a field means adjusting those numbers
    // too.
    auto grade = [this](ui::TWinControl* pai, const char* nome, db::TDataSource* ds, int y, int altura,
                        std::initializer_list<const char*> campos) {
        auto* g = ui::Place<ui::TDBGrid>(pai, this, nome, 4, y, 728, altura);
        g->SetDataSource(ds);
        g->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                      ui::dgRowLines | ui::dgTabs | ui::dgAlwaysShowSelection);
        for (const char* c : campos) {
            auto* col = g->Columns().Add();
            col->SetFieldName(c);
            col->SetWidth(80);
        }
        return g;
    };
    grdTotais = grade(tsItens, "grdTotais", &dsSintegraR50D, 4, 100,
                      {"CFOP", "ALIQUOTA", "VALOR_TOTAL", "BASECALC_ICMS", "VALOR_ICMS", "BASECALC_ICMS_ST",
                       "VALOR_ICMS_ST", "ISENTA_NAOTRIBUTADA", "OUTRAS", "VALOR_IPI", "VALOR_PIS", "VALOR_COFINS"});
    grdItens = grade(tsItens, "grdItens", &dsSintegraR54, 108, 190,
                     {"CFOP", "ALIQUOTA", "ITEM", "PRODUTO", "DESCRICAO", "QUANT", "VALORUNIT", "VDESCONTO",
                      "VALOR_TOTAL", "BASECALC_ICMS", "VALOR_ICMS", "ALIQUOTA_ST", "BASECALC_ICMS_SUBST",
                      "VALOR_ICMS_SUBST", "CST_IPI", "BASECALC_IPI", "IPI", "VALOR_IPI", "CST_PIS", "BASECALC_PIS",
                      "PIS", "VALOR_PIS", "CST_COFINS", "BASECALC_COFINS", "COFINS", "VALOR_COFINS"});
    grdItens->Columns()[4]->SetWidth(200);   // the item's name
    // Up to the discount the items are what the document says.
    for (int i = 0; i <= 7; ++i) grdItens->Columns()[i]->ReadOnly = true;
    grdItens->Columns()[7]->Color = ui::clBtnFace;
    // Positions 14, 18 and 22 are CST_IPI, CST_PIS and CST_COFINS, each with its own list of
    // situations to pick from.
    for (auto [i, lista] : {std::pair{14, ListaCSTIPIR50()}, {18, ListaCSTPISR50()}, {22, ListaCSTCOFINSR50()}})
        for (const std::string& e : lista) grdItens->Columns()[i]->PickList.Add(e);

    auto* gbObs = ui::Place<ui::TGroupBox>(tsObservacoes, this, "gbObservacoes", 4, 4, 728, 150,
                                           "Observações do Lançamento Fiscal");
    grdObservacoes = ui::Place<ui::TDBGrid>(gbObs, this, "grdObservacoes", 8, 46, 712, 80);
    grdObservacoes->SetDataSource(&dsObservacoes);
    // Notes are changed only through the buttons, which check for duplicates and fill in the
    // header's id.
    grdObservacoes->SetReadOnly(true);
    for (const char* c : {"TITULO", "TX_TEXTO"}) {
        auto* col = grdObservacoes->Columns().Add();
        col->SetFieldName(c);
        // Both names begin with T, so the second letter decides: TITULO gets 200 and TX_TEXTO 480,
        // together 680 of the grid's 712.
        col->SetWidth(c[0] == 'T' && c[1] == 'I' ? 200 : 480);
    }
    cbObservacao = ui::Place<ui::TComboBox>(gbObs, this, "cbObservacao", 8, 18, 360, 21);
    // Free typing is ruled out, so the selected index corresponds to a position in
    // FCodigosObservacao.
    cbObservacao->SetStyle(ui::csDropDownList);
    cbObservacao->OnDropDown = [this](ui::TObject*) { CarregarListaObservacoes(); };
    btnIncluir = ui::Place<ui::TButton>(gbObs, this, "btnIncluir", 376, 16, 80, 25, "Incluir");
    btnRemover = ui::Place<ui::TButton>(gbObs, this, "btnRemover", 462, 16, 80, 25, "Remover");
    btnLimparObs = ui::Place<ui::TButton>(gbObs, this, "btnLimparObs", 548, 16, 80, 25, "Limpar");
    btnNovo = ui::Place<ui::TButton>(gbObs, this, "btnNovo", 634, 16, 80, 25, "Novo");
    btnIncluir->OnClick = [this](ui::TObject*) { btnIncluirClick(); };
    btnRemover->OnClick = [this](ui::TObject*) { btnRemoverClick(); };
    btnLimparObs->OnClick = [this](ui::TObject*) { btnLimparObsClick(); };
    btnNovo->OnClick = [this](ui::TObject*) { btnNovoClick(); };
    RotuloCadastro(*this, tsObservacoes, "lblAjustes", "Ajustes / Benefícios / Incentivos Fiscais", 4, 160);
    grdAjustes = grade(tsObservacoes, "grdAjustes", &dsAjustesBenInc, 176, 120,
                       {"COD_AJUSTE", "ITEM", "DESCRICAO_COMPLEMENTAR", "COD_ITEM", "BASECALC_ICMS", "ALIQ_ICMS",
                        "VALOR_ICMS", "VALOR_OUTROS"});
    // Positions 4 to 7 are BASECALC_ICMS, ALIQ_ICMS, VALOR_ICMS and VALOR_OUTROS, which get
    // readable titles in place of the field names.
    for (auto [i, t] : {std::pair{4, "BC ICMS"}, {5, "ICMS"}, {6, "Valor do ICMS"}, {7, "Outros"}})
        grdAjustes->Columns()[i]->Title.Caption = t;
    grdAjustes->Columns()[2]->SetWidth(150);
}

// Runs before the members are destroyed, so the data source lets go of the link while it still
// exists; otherwise it could keep a pointer to a freed object.
TframeSintegraR50::~TframeSintegraR50() { dsSintegraR50M.RemoveLink(FLigacao.get()); }

// Shows the panel that the document's model calls for and hides the others. With carregando true
// the model is first copied from the record into the selector; with false the selector's own
// choice counts.
void TframeSintegraR50::AjustarPaineis(bool carregando) {
    // A record just loaded: the model frame shows its model first.
    db::TDataSet* cab = dsSintegraR50M.DataSet();
    // With no open dataset or no MODELO field the selector keeps its model, and the panels are set
    // from that. Trim removes the blanks of a fixed-width column, which would defeat the exact
    // comparisons below.
    if (carregando && cab && cab->Active())
        if (db::TField* f = cab->FindField("MODELO")) frameModelo->SetModelo(rtl::Trim(f->AsString()));
    const std::string m = frameModelo->GetModelo();
    // Model 62 counts only on loading: a record read with 62 shows the key panel, while picking 62
    // by hand hides it.
    pnlNFe->SetVisible(carregando ? Em(m, {"55", "57", "62", "63", "66", "67"}) : Em(m, {"55", "57", "63", "66", "67"}));
    pnlEnergia->SetVisible(m == "06");
    pnlComunicacao->SetVisible(Em(m, {"21", "22"}));
    pnlClasseConsumo->SetVisible(Em(m, {"28", "29"}));
}

// Refills the combo and the parallel list of codes from the note texts, keeping the user's choice.
// It leaves the list dataset at its end, and with that dataset closed the combo stays empty.
void TframeSintegraR50::CarregarListaObservacoes() {
    // Must be read before the clearing below, which loses both the index and the codes. The code
    // is kept rather than the index because rows may have been added or reordered since.
    const int antes = ObservacaoEscolhida();
    cbObservacao->Items().Clear();
    FCodigosObservacao.clear();
    db::TDataSet* d = dsListaObservacoes.DataSet();
    if (!d || !d->Active()) return;
    for (d->First(); !d->Eof(); d->Next()) {
        // One code per item in the same order, so an index in the combo is also an index here. If
        // 12 was chosen and the rows are now 7 and 12, the second pass finds it with size 2 and
        // selects index 1.
        FCodigosObservacao.push_back(d->FieldByName("CODIGO")->AsInteger());
        cbObservacao->Items().Add(d->FieldByName("TITULO")->AsString());
        if (FCodigosObservacao.back() == antes) cbObservacao->SetItemIndex(static_cast<int>(FCodigosObservacao.size()) - 1);
    }
}

// Gives the code of the selected note text, or 0 when nothing is selected. Callers treat 0 as no
// choice, so a text with code 0 could not be added.
int TframeSintegraR50::ObservacaoEscolhida() const {
    const int i = cbObservacao->ItemIndex();
    return i >= 0 && i < static_cast<int>(FCodigosObservacao.size()) ? FCodigosObservacao[static_cast<size_t>(i)] : 0;
}

void TframeSintegraR50::btnIncluirClick() {
    db::TDataSet* obs = dsObservacoes.DataSet();
    db::TDataSet* cab = dsSintegraR50M.DataSet();
    const int texto = ObservacaoEscolhida();
    if (!obs || !cab || texto == 0) return;
    // Checked before Append, so a refused duplicate leaves the dataset without a half-filled new
    // row.
    if (obs->Locate("TEXTO", rtl::Variant(texto))) throw rtl::Exception("Observação já está adicionada à lista");
    obs->Append();
    // Ties the note to the document now current in the header.
    obs->FieldByName("ID_R50M")->SetAsInteger(cab->FieldByName("ID_R50M")->AsInteger());
    obs->FieldByName("TEXTO")->SetAsInteger(texto);
    obs->Post();
}

void TframeSintegraR50::btnRemoverClick() {
    db::TDataSet* obs = dsObservacoes.DataSet();
    // Takes out the row under the cursor without asking; the emptiness test matters because
    // deleting from an empty dataset raises an error.
    if (obs && obs->Active() && !obs->IsEmpty()) obs->Delete();
}

void TframeSintegraR50::btnLimparObsClick() {
    db::TDataSet* obs = dsObservacoes.DataSet();
    if (!obs || !obs->Active() || obs->IsEmpty()) return;
    if (!Confirmar("Deseja remover todas as observações?", true)) return;
    // Starting at the first row, each Delete brings the next one under the cursor, so the loop
    // runs until the dataset is empty.
    obs->First();
    while (!obs->IsEmpty()) obs->Delete();
}

// Lets the user write a new note text without leaving the document, then refreshes the combo. The
// new text is offered but not selected: the earlier choice stays.
void TframeSintegraR50::btnNovoClick() {
    ExigirTelaDoMenu("Textos1");
    // Freed here on both the normal and the error path. The frame as owner would release it only
    // at its own end, so one module would pile up for each click.
    auto* dm = ui::New<TDMTextos>(this);
    try {
        dm->Novo();
        // Set on the new record before the window opens, so the text starts with this type already
        // filled in.
        dm->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(1);
        AbrirFormCadastro(ClasseFormCadastro<TFormTextos>(), dm, true, true, false);
    } catch (...) {
        // Frees the module and rethrows, so the error still reaches the user and the refresh below
        // is skipped.
        ui::Free(dm);
        throw;
    }
    ui::Free(dm);
    // An open dataset keeps the rows it has read, so it is closed and reopened to pick up the new
    // text. One that was closed is left closed.
    if (db::TDataSet* lista = dsListaObservacoes.DataSet(); lista && lista->Active()) {
        lista->Close();
        lista->Open();
    }
    CarregarListaObservacoes();
}

}  // namespace quarv
