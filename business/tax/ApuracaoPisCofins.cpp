/*
 * Builds the entry form for the monthly PIS or COFINS assessment and ties its controls to the data
 * module that recalculates it. One class serves both taxes, told apart by FImposto, which is fixed
 * at construction and handed to the module. The constructor places the controls and binds them to
 * data sources; FormCreate later attaches the module's data sets to those sources, fills the pick
 * lists and chains handlers onto the module's events. From then on the state of the main table
 * decides whether the detail rows can be edited. The menu actions keep one open form per tax.
 */
#include "business/tax/ApuracaoPisCofins.h"

#include "business/tax/ApuracaoPisCofinsDados.h"
#include "business/tax/ManutencaoTabelas.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/BotoesEdicaoPeqFrame.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/net/TabelasSped.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"

namespace quarv {

namespace {
// The callback lives in a function-local static, so it can be registered during start-up without
// depending on the order in which globals are initialised. It starts empty, and the branch data
// button tests for that.
std::function<void()>& DialogoFiliais() {
    static std::function<void()> d;
    return d;
}

// Fields of a row side by side, from `x` on, each `largura` wide; those not
// typed show only.
struct TCampoLinha {
    const char* nome;
    const char* rotulo;
    const char* campo;
    bool digitado;
};
// Each field starts 16 pixels after the end of the one before. With x 16 and a width of 120 the
// fields start at 16, 152, 288, 424, 560 and 696, so six of them end at 816, inside the 832 where
// the grids end.
void camposLinha(ui::TComponent& Dono, ui::TWinControl* Pai, db::TDataSource* Fonte,
                 std::initializer_list<TCampoLinha> Lista, int x, int y, int largura) {
    for (const TCampoLinha& v : Lista) {
        CampoCadastro(Dono, Pai, v.nome, v.rotulo, Fonte, v.campo, x, y, largura)->SetReadOnly(!v.digitado);
        x += largura + 16;
    }
}
}  // namespace

// Replaces the dialog registered before; an empty function leaves the button with only its reload
// of the branches.
void RegistrarDialogoFiliaisApuracao(std::function<void()> Dialogo) { DialogoFiliais() = std::move(Dialogo); }

// Any value other than 1 counts as 0, which is PIS, so the rest of the class can test for 1 alone.
// FImposto has to be set before montar runs, because the form's name depends on it.
TFormApuracaoPisCofins::TFormApuracaoPisCofins(ui::TComponent* AOwner, int Imposto)
    : TFormMCadastro1xNQUARV(AOwner), FImposto(Imposto == 1 ? 1 : 0) {
    montar();
}

// Gives null when there is no data module or it is of another class, so callers test the result
// before using it.
TDMApuracaoPisCofins* TFormApuracaoPisCofins::DMApuracao() const {
    return dynamic_cast<TDMApuracaoPisCofins*>(FDM);
}

// The tax is set before the module is returned, so whoever receives it does not see it without
// one. The form is the module's owner.
TDMCadastro* TFormApuracaoPisCofins::CriarDM() {
    auto* dm = ui::New<TDMApuracaoPisCofins>(this);
    dm->SetImposto(FImposto);
    return dm;
}

// The adjustments of a credit type or a contribution code, under their row.
ui::TDBGrid* TFormApuracaoPisCofins::gradeAjustes(ui::TWinControl* Pagina, const char* Nome, db::TDataSource* Fonte,
                                                  const char* Chave, const char* Titulo, int Y, int Altura) {
    // Chave is the column that ties an adjustment to its parent: TIPO_CREDITO for credits,
    // COD_CONTRIB_SOCIAL for debits. The column positions used below count from it as 0, so a
    // column inserted in this list shifts them.
    ui::TDBGrid* g = GradeCadastro(*this, Pagina, Nome, Fonte,
                                   {{Chave, Titulo, 50},
                                    {"ALIQUOTA", "Alíquota", 55},
                                    {"ITEM", "Item", 35},
                                    {"TIPO_AJUSTE", "Tipo de ajuste", 100},
                                    {"VALOR_AJUSTE", "Valor", 80},
                                    {"COD_AJUSTE", "Código do ajuste", 105},
                                    {"NUMERO_DOC", "Nº do documento", 105},
                                    {"DESCRICAO", "Descrição", 125},
                                    {"DATA_REFERENCIA", "Data de referência", 115}},
                                   16, Y, 816, Altura);
    // The rate is the credit's or the contribution's the adjustment is of.
    g->Columns()[1]->ReadOnly = true;
    // These texts start with the code to be stored. FormCreate puts an OnSetText handler on
    // TIPO_AJUSTE that receives the whole text, so the digit must stay in front.
    g->Columns()[3]->PickList.Add("0 - Redução");
    g->Columns()[3]->PickList.Add("1 - Acréscimo");
    return g;
}

void TFormApuracaoPisCofins::montar() {
    // The two taxes get different component names, so a PIS and a COFINS form can be open together
    // and still be told apart by name.
    SetName(FImposto == 1 ? "FormApuracaoCofins" : "FormApuracaoPis");
    SetCaption("Apuração PIS/COFINS");
    SetClientWidth(960);
    SetClientHeight(660);
    btnDefinirValorSequencia->SetVisible(false);
    TSPrincipal->SetCaption("&1 Principal");
    // The pages are created before the montar functions that fill them. They follow the base
    // form's main page in the order of these calls, which the digits in the captions must match
    // because they are also the Alt shortcuts.
    auto pagina = [this](const char* nome, const char* titulo) {
        auto* p = new ui::TTabSheet(this);
        p->SetName(nome);
        p->SetCaption(titulo);
        p->SetPageControl(PCEdicao);
        return p;
    };
    tsCreditos = pagina("tsCreditos", "&2 Créditos");
    tsDebitos = pagina("tsDebitos", "&3 Débitos");
    tsOutrasReceitas = pagina("tsOutrasReceitas", "&4 Outras receitas");
    montarPrincipal();
    montarCreditos();
    montarDebitos();
    montarOutrasReceitas();
    // Comes last because it uses the grids, the button frames and the focus targets that the calls
    // above create.
    ligarBotoesLinhas();
}

// The month and its totals.
void TFormApuracaoPisCofins::montarPrincipal() {
    ui::TWinControl* p = SBEdicao;
    // The period is read-only on both ends; the user chooses it through the month and year below.
    CampoCadastro(*this, p, "edDataInicial", "Período da apuração", "DATA_INICIAL", 8, 8, 90)->SetReadOnly(true);
    RotuloCadastro(*this, p, "lbA", "a", 103, 27);
    CampoCadastro(*this, p, "edDataFinal", "", "DATA_FINAL", 116, 8, 90)->SetReadOnly(true);
    RotuloCadastro(*this, p, "lbMes", "Mês de referência", 230, 8);
    auto* mes = ui::Place<ui::TDBValueComboBox>(p, this, "cbMes", 230, 24, 110, 21);
    for (const char* m : {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                          "Outubro", "Novembro", "Dezembro"})
        mes->Items().Add(m);
    // Items and Values are matched by position: Março is the third text and 3 the third value, so
    // picking it writes 3 to MES. Both lists must keep the same order and length.
    for (int i = 1; i <= 12; ++i) mes->Values().Add(std::to_string(i));
    mes->SetDataSource(&DSLocal);
    mes->SetDataField("MES");
    CampoNumeroCadastro(*this, p, "seAno", "Ano", "ANO", 346, 8, 70);

    gbNaoCumulativa = ui::Place<ui::TGroupBox>(p, this, "gbNaoCumulativa", 8, 60, 404, 250,
                                               "Contribuição não-cumulativa");
    struct TValor {
        const char* nome;
        const char* rotulo;
        const char* campo;
        bool digitado;
    };
    // The flag tells amounts the user types from those that only show. A new computed total must
    // have false here, or it could be typed over.
    const TValor naoCumulativa[] = {{"edContribNC", "Contribuição", "VALOR_BRUTO_CONTRIB_NCUM", false},
                                    {"edCredDescontado", "Crédito descontado", "VALOR_CRED_UTILIZADO", false},
                                    {"edCredAnterior", "Crédito anterior", "VALOR_CRED_ANTERIOR", true},
                                    {"edDevidoNC", "Valor devido", "VALOR_LIQ_CONTRIB_NCUM", false},
                                    {"edRetidoNC", "Valor retido", "VALOR_RETIDO_NCUM", true},
                                    {"edDeducoesNC", "Outras deduções", "VALOR_DEDUCOES_NCUM", true},
                                    {"edRecolherNC", "Valor a recolher:", "VALOR_RECOLHER_NCUM", false}};
    int i = 0;
    for (const TValor& v : naoCumulativa) {
        // Two columns, filled row by row. The seventh field has i = 6, so it lands at x = 12 + 0 *
        // 196 = 12 and y = 18 + 3 * 54 = 180, alone on the fourth row of the 250-high box.
        auto* e = CampoCadastro(*this, gbNaoCumulativa, v.nome, v.rotulo, v.campo, 12 + (i % 2) * 196,
                                18 + (i / 2) * 54, 180);
        e->SetReadOnly(!v.digitado);
        ++i;
    }
    gbCumulativa = ui::Place<ui::TGroupBox>(p, this, "gbCumulativa", 424, 60, 404, 142, "Contribuição cumulativa");
    // Four fields fill two rows of the same layout: the last has i = 3 and sits at x = 208, y =
    // 72, which is why this box can be shorter than the other.
    const TValor cumulativa[] = {{"edContribCum", "Contribuição", "VALOR_BRUTO_CONTRIB_CUM", false},
                                 {"edRetidoCum", "Valor retido", "VALOR_RETIDO_CUM", true},
                                 {"edDeducoesCum", "Outras deduções", "VALOR_DEDUCOES_CUM", true},
                                 {"edRecolherCum", "Valor a recolher:", "VALOR_RECOLHER_CUM", false}};
    i = 0;
    for (const TValor& v : cumulativa) {
        auto* e = CampoCadastro(*this, gbCumulativa, v.nome, v.rotulo, v.campo, 12 + (i % 2) * 196,
                                18 + (i / 2) * 54, 180);
        e->SetReadOnly(!v.digitado);
        ++i;
    }
    auto* total = CampoCadastro(*this, p, "edValorRecolher", "Valor a recolher", "VALOR_RECOLHER", 424, 214, 180);
    total->SetReadOnly(true);
    // The font is changed on a copy and then set back as a whole, so the control takes it through
    // its setter.
    ui::TFont negrito = total->Font();
    negrito.Style = ui::fsBold;
    total->SetFont(negrito);
    btnRecalcular = ui::Place<ui::TButton>(p, this, "btnRecalcular", 424, 270, 150, 25, "Recalcular apuração");
    // The module is looked up at each click and not captured, because the buttons are built in the
    // constructor, before the form is sure to have one.
    btnRecalcular->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] {
            if (TDMApuracaoPisCofins* dm = DMApuracao()) dm->RecalcularApuracao();
        });
    };
    btnDadosFiliais = ui::Place<ui::TButton>(p, this, "btnDadosFiliais", 584, 270, 110, 25, "&Dados Filiais");
    btnDadosFiliais->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] {
            // The dialog comes first and the reload after it, so that the assessment takes in what
            // was changed there. With no dialog registered the click still reloads the branches.
            if (DialogoFiliais()) DialogoFiliais()();
            if (TDMApuracaoPisCofins* dm = DMApuracao()) dm->CarregarFiliais();
        });
    };
}

// Credits: the module's detail grid, moved to its page, only showing;
// the current credit in the fields under it, and its base detail or
// its adjustments under the tab set.
void TFormApuracaoPisCofins::montarCreditos() {
    ui::TWinControl* c = tsCreditos;
    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(c);
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(16, 16, 816, 140);
    ColunasCadastro(*GrdDetalhe, {{"TIPO_CREDITO", 40}, {"ORIGEM_CREDITO", 130}, {"BASE_CALCULO", 85},
                                  {"ALIQUOTA", 50}, {"VALOR_CREDITO", 55}, {"VALOR_AJ_ACRESCIMO", 70},
                                  {"VALOR_AJ_REDUCAO", 65}, {"VALOR_CRED_DIFERIDO", 55}, {"VALOR_CRED_DISPONIVEL", 65},
                                  {"VALOR_CRED_UTILIZADO", 60}, {"SALDO_FINAL", 105}});
    RotuloCadastro(*this, c, "lbTipoCredito", "Tipo de crédito", 16, 164);
    cbTipoCredito = ui::Place<ui::TDBLookupComboBox>(c, this, "cbTipoCredito", 16, 180, 816, 21);
    // The combo is bound to two sources: dsTiposCredito supplies the choices and DsDetalhe the row
    // that receives the chosen CODIGO. The first has no rows to offer until FormCreate attaches
    // its data set.
    cbTipoCredito->SetListSource(&dsTiposCredito);
    cbTipoCredito->SetKeyField("CODIGO");
    cbTipoCredito->SetListField("DESCRICAO");
    cbTipoCredito->SetDataSource(&DsDetalhe);
    cbTipoCredito->SetDataField("TIPO_CREDITO");
    RotuloCadastro(*this, c, "lbOrigemCredito", "Origem do crédito", 16, 208);
    cbOrigemCredito = ui::Place<ui::TDBValueComboBox>(c, this, "cbOrigemCredito", 16, 224, 300, 21);
    cbOrigemCredito->SetStyle(ui::csDropDownList);
    // Each text is paired with the value to store, so picking the second one writes 1 to
    // ORIGEM_CREDITO and not the whole description.
    for (const auto& [texto, valor] : {std::pair{"0 - Operações próprias", "0"},
                                       std::pair{"1 - Eventos de incorporação, cisão ou fusão", "1"}}) {
        cbOrigemCredito->Items().Add(texto);
        cbOrigemCredito->Values().Add(valor);
    }
    cbOrigemCredito->SetDataSource(&DsDetalhe);
    cbOrigemCredito->SetDataField("ORIGEM_CREDITO");
    camposLinha(*this, c, &DsDetalhe,
                {{"edBaseCredito", "Base de cálculo", "BASE_CALCULO", true},
                 {"edAliquotaCredito", "Alíquota", "ALIQUOTA", true},
                 {"edDiferidoCredito", "Crédito diferido", "VALOR_CRED_DIFERIDO", true},
                 {"edUtilizadoCredito", "Crédito utilizado", "VALOR_CRED_UTILIZADO", true}},
                16, 252, 120);
    // The results of the credit, shown under the amounts they go with. All are read-only.
    camposLinha(*this, c, &DsDetalhe,
                {{"edValorCredito", "Valor do crédito", "VALOR_CREDITO", false},
                 {"edAcrescimoCredito", "Acréscimos", "VALOR_AJ_ACRESCIMO", false},
                 {"edReducaoCredito", "Reduções", "VALOR_AJ_REDUCAO", false},
                 {"edDisponivelCredito", "Crédito disponível", "VALOR_CRED_DISPONIVEL", false},
                 {"edSaldoCredito", "Créditos a Utilizar", "SALDO_FINAL", false}},
                16, 296, 120);
    // The navigator and the small buttons share DsDetalhe with the grid and the fields, so they
    // all act on the same current credit.
    nvCreditos = navegador(c, "nvCreditos", &DsDetalhe, 700, 222);
    fbCreditos = ColocarFrame<TFrameBotoesEdicaoPeq>(c, this, "fbCreditos", 760, 222);
    tabCreditos = ui::Place<ui::TTabSet>(c, this, "tabCreditos", 16, 342, 816, 24);
    tabCreditos->Tabs().Add("Detalhamento da Base de Cálculo");
    tabCreditos->Tabs().Add("Ajustes");
    tabCreditos->TabsChanged();
    grdDetCreditos = GradeCadastro(*this, c, "grdDetCreditos", &dsDetCreditos,
                                   {{"TIPO_CREDITO", "Tipo", 40},
                                    {"ALIQUOTA", "Alíquota", 55},
                                    {"NATUREZA_CREDITO", "Natureza", 60},
                                    {"DESCRICAO_NATUREZA", "Descrição da natureza", 290},
                                    {"CST", "CST", 35},
                                    {"BASE_CALCULO", "Base de cálculo", 95},
                                    {"DESCRICAO", "Descrição", 195}},
                                   16, 366, 816, 230);
    // Columns 1 and 3 are the rate and the nature's description. They stay closed even when
    // DSLocalStateChange opens the grid, since that works on the grid and not on its columns.
    for (int i : {1, 3}) grdDetCreditos->Columns()[i]->ReadOnly = true;
    grdAjustesCreditos = gradeAjustes(c, "grdAjustesCreditos", &dsAjustesCreditos, "TIPO_CREDITO", "Tipo", 366, 230);
    // Both grids occupy the same rectangle, from y 366 and 230 high, so one has to be hidden while
    // the other shows.
    alternarGrades(*tabCreditos, {grdDetCreditos, grdAjustesCreditos});
}

// The contribution by code: its grid edits, the fields under it too.
void TFormApuracaoPisCofins::montarDebitos() {
    ui::TWinControl* d = tsDebitos;
    grdDebitos = GradeCadastro(*this, d, "grdDebitos", &dsDebitos,
                               {{"COD_CONTRIB_SOCIAL", "Código", 45},
                                {"COD_RECEITA", "Cód. receita", 72},
                                {"VALOR_TOTAL", "Receita bruta", 80},
                                {"BASE_CALCULO", "Base de cálculo", 85},
                                {"BASE_CALCULO_QUANT", "Qtd. base", 58},
                                {"ALIQUOTA", "Alíquota", 50},
                                {"VALOR_BRUTO_CONTRIB", "Valor bruto", 70},
                                {"VALOR_AJ_ACRESCIMO", "Acréscimo", 62},
                                {"VALOR_AJ_REDUCAO", "Redução", 60},
                                {"VALOR_DIFERIDO", "Diferido", 55},
                                {"VALOR_DIFERIDO_ANTERIOR", "Diferido anterior", 88},
                                {"VALOR_LIQ_CONTRIB", "Valor líquido", 76}},
                               16, 16, 816, 130);
    // Rows can be deleted from the grid itself, so it asks first.
    grdDebitos->SetOptions(grdDebitos->Options() | ui::dgConfirmDelete);
    // Gross value, additions, reductions and net value, counting columns from 0. The two deferred
    // amounts at 9 and 10 lie between them and stay open, as they do in the fields below.
    for (int i : {6, 7, 8, 11}) grdDebitos->Columns()[i]->ReadOnly = true;
    RotuloCadastro(*this, d, "lbCodContribSocial", "Código da contribuição social", 16, 154);
    cbCodContribSocial = ui::Place<ui::TDBLookupComboBox>(d, this, "cbCodContribSocial", 16, 170, 816, 21);
    cbCodContribSocial->SetListSource(&dsContribuicaoSocial);
    cbCodContribSocial->SetKeyField("CODIGO");
    cbCodContribSocial->SetListField("DESCRICAO");
    cbCodContribSocial->SetDataSource(&dsDebitos);
    cbCodContribSocial->SetDataField("COD_CONTRIB_SOCIAL");
    RotuloCadastro(*this, d, "lbCodigoReceita", "Código da receita", 16, 198);
    // A plain combo, not bound to the table: its items carry code and description together, while
    // the table takes only the code. OnChange does the copying, and the edit beside it shows what
    // was stored.
    cbCodigoReceita = ui::Place<ui::TComboBox>(d, this, "cbCodigoReceita", 16, 214, 560, 21);
    cbCodigoReceita->SetStyle(ui::csDropDownList);
    cbCodigoReceita->OnChange = [this](ui::TObject*) {
        TDMApuracaoPisCofins* dm = DMApuracao();
        const std::string item = cbCodigoReceita->Text();
        // The choice counts only while the assessment is being edited; at other times it leaves
        // the rows as they are.
        if (!dm || item.empty() || !db::InEditModes(dm->TabelaPrincipal.State())) return;
        db::TDataSet& t = dm->dstDetDebitos;
        // With no row there is nothing to receive the code. A row just being inserted is let
        // through even if the set still reports itself empty.
        if (t.IsEmpty() && !db::InEditModes(t.State())) return;
        // A row already in edit or insert keeps its state, and one only being browsed is put into
        // edit, because a field can be written only in those states.
        if (!db::InEditModes(t.State())) t.Edit();
        const size_t traco = item.find('-');
        // The code is what comes before the first hyphen, trimmed: "1234 - Texto" stores "1234".
        // An item with no hyphen is stored whole.
        t.FieldByName("COD_RECEITA")->SetAsString(rtl::Trim(traco == std::string::npos ? item : item.substr(0, traco)));
    };
    edCodigoReceita = ui::Place<ui::TDBEdit>(d, this, "edCodigoReceita", 584, 214, 100, 21);
    edCodigoReceita->SetDataSource(&dsDebitos);
    edCodigoReceita->SetDataField("COD_RECEITA");
    btnBaixarCodigosReceita = ui::Place<ui::TButton>(d, this, "btnBaixarCodigosReceita", 692, 213, 60, 23, "SPED...");
    btnBaixarCodigosReceita->SetHint("Obter códigos de receita do SPED");
    btnBaixarCodigosReceita->ShowHint = true;
    btnBaixarCodigosReceita->OnClick = [this](ui::TObject*) { MostrandoErro([this] { btnBaixarCodigosReceitaClick(); }); };
    // Six fields of 120 take the whole width of the page. The three wider ones below end at 648,
    // which leaves room for the navigator at 700 on the same band.
    camposLinha(*this, d, &dsDebitos,
                {{"edReceitaBruta", "Receita bruta", "VALOR_TOTAL", true},
                 {"edBaseDebito", "Base de cálculo", "BASE_CALCULO", true},
                 {"edAliquotaDebito", "Alíquota", "ALIQUOTA", true},
                 {"edBrutoDebito", "Valor total bruto", "VALOR_BRUTO_CONTRIB", false},
                 {"edAcrescimoDebito", "Acréscimo", "VALOR_AJ_ACRESCIMO", false},
                 {"edReducaoDebito", "Redução", "VALOR_AJ_REDUCAO", false}},
                16, 242, 120);
    camposLinha(*this, d, &dsDebitos,
                {{"edDiferidoDebito", "Valor diferido R$", "VALOR_DIFERIDO", true},
                 {"edDiferidoAnterior", "Valor diferido em período anterior", "VALOR_DIFERIDO_ANTERIOR", true},
                 {"edLiquidoDebito", "Valor total líquido", "VALOR_LIQ_CONTRIB", false}},
                16, 286, 200);
    nvDebitos = navegador(d, "nvDebitos", &dsDebitos, 700, 300);
    fbDebitos = ColocarFrame<TFrameBotoesEdicaoPeq>(d, this, "fbDebitos", 760, 300);
    tabDebitos = ui::Place<ui::TTabSet>(d, this, "tabDebitos", 16, 342, 816, 24);
    tabDebitos->Tabs().Add("Sociedades cooperativas");
    tabDebitos->Tabs().Add("Ajustes");
    tabDebitos->TabsChanged();
    grdCooperativas = GradeCadastro(*this, d, "grdCooperativas", &dsCooperativas,
                                    {{"COD_CONTRIB_SOCIAL", "Código", 50},
                                     {"ALIQUOTA", "Alíquota", 55},
                                     {"TIPO_COOPERATIVA", "Tipo de cooperativa", 225},
                                     {"BASE_CALCULO_ANTES_EXC", "Base de Cálculo Bruta", 135},
                                     {"VALOR_EXCLUSAO_GERAL", "Exclusão geral", 95},
                                     {"VALOR_EXCLUSAO_ESP_COOP", "Exclusão específica", 115},
                                     {"BASE_CALCULO", "Base de cálculo", 100}},
                                    16, 366, 816, 230);
    // The rate identifies the contribution row that the cooperative detail belongs to, so it is
    // shown and not typed.
    grdCooperativas->Columns()[1]->ReadOnly = true;
    grdAjustesDebitos = gradeAjustes(d, "grdAjustesDebitos", &dsAjustesDebitos, "COD_CONTRIB_SOCIAL", "Código", 366, 230);
    alternarGrades(*tabDebitos, {grdCooperativas, grdAjustesDebitos});
}

// Revenue without contribution, and its detail by revenue nature.
void TFormApuracaoPisCofins::montarOutrasReceitas() {
    ui::TWinControl* o = tsOutrasReceitas;
    grdIsentas = GradeCadastro(*this, o, "grdIsentas", &dsIsentas,
                               {{"CST", "Cód. situação tributária", 140},
                                {"VALOR_RECEITA_BRUTA", "Receita bruta R$", 110},
                                {"COD_CONTA", "Cód. conta analítica", 140},
                                {"DESCRICAO_COMPLEMENTAR", "Descrição complementar", 380}},
                               16, 16, 816, 150);
    // Without dgEditing this grid serves for choosing a row, and the values are typed in the
    // fields below. That is also why DSLocalStateChange does not list it among the grids it opens.
    grdIsentas->SetOptions(grdIsentas->Options() & ~ui::dgEditing);
    RotuloCadastro(*this, o, "lbCSTIsenta", "Cód. situação tributária:", 16, 174);
    // Its items are filled in FormCreate. The drop-down list style keeps the user from typing a
    // code outside them.
    cbCSTIsenta = ui::Place<ui::TDBValueComboBox>(o, this, "cbCSTIsenta", 16, 190, 380, 21);
    cbCSTIsenta->SetStyle(ui::csDropDownList);
    cbCSTIsenta->SetDataSource(&dsIsentas);
    cbCSTIsenta->SetDataField("CST");
    CampoCadastro(*this, o, "edReceitaIsenta", "Receita bruta R$:", &dsIsentas, "VALOR_RECEITA_BRUTA", 412, 174, 120);
    CampoCadastro(*this, o, "edContaIsenta", "Cód. conta analítica", &dsIsentas, "COD_CONTA", 548, 174, 160);
    CampoCadastro(*this, o, "edDescricaoIsenta", "Descrição complementar:", &dsIsentas, "DESCRICAO_COMPLEMENTAR", 16,
                  218, 660);
    nvIsentas = navegador(o, "nvIsentas", &dsIsentas, 700, 232);
    fbIsentas = ColocarFrame<TFrameBotoesEdicaoPeq>(o, this, "fbIsentas", 760, 232);
    RotuloCadastro(*this, o, "lbDetIsentas", "Detalhamento", 16, 266);
    grdDetIsentas = GradeCadastro(*this, o, "grdDetIsentas", &dsDetIsentas,
                                  {{"CST", "CST", 35},
                                   {"NATUREZA_RECEITA", "Natureza", 60},
                                   {"DESCRICAO_NATUREZA", "Descrição da natureza", 260},
                                   {"VALOR_RECEITA_BRUTA", "Receita bruta R$", 105},
                                   {"COD_CONTA", "Cód. conta analítica", 130},
                                   {"DESCRICAO_COMPLEMENTAR", "Descrição complementar", 180}},
                                  16, 284, 816, 300);
    // Column 2 is the description that goes with the nature in column 1. The user picks the
    // nature, whose list listarNaturezasReceita rebuilds for each CST.
    grdDetIsentas->Columns()[2]->ReadOnly = true;
}

// What the rows' grids and small buttons do.
void TFormApuracaoPisCofins::ligarBotoesLinhas() {
    // A click on a cell with a list opens its editor.
    for (ui::TDBGrid* g : {grdDetCreditos, grdAjustesCreditos, grdCooperativas, grdAjustesDebitos, grdDetIsentas})
        g->OnCellClick = [g](ui::TObject*, ui::TColumn* coluna) {
            // CanEditCell keeps the list shut on a read-only grid or column, so a click while the
            // assessment is only being viewed just selects the cell.
            if (coluna && coluna->PickList.Count() > 0 && g->CanEditCell()) g->SetEditorMode(true);
        };
    // The small buttons act on their rows while the assessment is edited.
    auto botoes = [this](TFrameBotoesEdicaoPeq* f, db::TDataSource* fonte, std::function<ui::TWinControl*()> foco) {
        // The data set is taken from the source at click time because FormCreate attaches it after
        // this wiring is done. A null result means the row must not be touched, and the three
        // handlers then do nothing.
        auto conjunto = [this, fonte]() -> db::TDataSet* {
            TDMApuracaoPisCofins* dm = DMApuracao();
            db::TDataSet* t = fonte->DataSet();
            return dm && t && t->Active() && db::InEditModes(dm->TabelaPrincipal.State()) ? t : nullptr;
        };
        auto focar = [foco] {
            // A control on a hidden page or a disabled one can't take the focus, so it is asked
            // first; the row is already open by then and stays so.
            if (ui::TWinControl* w = foco ? foco() : nullptr; w && w->CanFocus()) w->SetFocus();
        };
        f->OnNovoClick = [conjunto, focar](ui::TObject*) {
            MostrandoErro([&] {
                if (db::TDataSet* t = conjunto()) {
                    t->Append();
                    focar();
                }
            });
        };
        f->OnAlterarClick = [conjunto, focar](ui::TObject*) {
            MostrandoErro([&] {
                if (db::TDataSet* t = conjunto()) {
                    // With no row to change, the edit button starts a new one, so it has the same
                    // effect as the new button on an empty list.
                    if (t->IsEmpty()) t->Append();
                    else t->Edit();
                    focar();
                }
            });
        };
        f->OnExcluirClick = [conjunto](ui::TObject*) {
            MostrandoErro([&] {
                // Deleting from an empty set would raise an error, so that case is passed over in
                // silence.
                if (db::TDataSet* t = conjunto(); t && !t->IsEmpty()) t->Delete();
            });
        };
    };
    // Each page puts the focus on the combo that identifies its row, the first thing to fill in
    // after a new one is opened.
    botoes(fbCreditos, &DsDetalhe, [this]() -> ui::TWinControl* { return cbTipoCredito; });
    botoes(fbDebitos, &dsDebitos, [this]() -> ui::TWinControl* { return cbCodContribSocial; });
    botoes(fbIsentas, &dsIsentas, [this]() -> ui::TWinControl* { return cbCSTIsenta; });
}

// A post/cancel navigator over the rows of a page.
ui::TDBNavigator* TFormApuracaoPisCofins::navegador(ui::TWinControl* Pagina, const char* Nome, db::TDataSource* Fonte,
                                                    int X, int Y) {
    auto* n = ui::Place<ui::TDBNavigator>(Pagina, this, Nome, X, Y, 54, 25);
    // The visible buttons are a bit set with one bit for each button's position, so only post and
    // cancel remain.
    n->SetVisibleButtons((1u << ui::nbPost) | (1u << ui::nbCancel));
    // Hints go by button position even for hidden buttons. The seven empty ones stand for first to
    // edit, which puts Gravar on post and Cancelar on cancel.
    n->SetHints({"", "", "", "", "", "", "", "Gravar", "Cancelar"});
    n->SetDataSource(Fonte);
    return n;
}

// The tab set shows one of the grids at a time, the first at the start.
void TFormApuracaoPisCofins::alternarGrades(ui::TTabSet& Abas, std::vector<ui::TDBGrid*> Grades) {
    // The list of grids is copied into the handler, which outlives this call, while the tab set is
    // held by reference and must live as long as the handler. Grid i shows when tab i is chosen,
    // so the order of the grids must follow that of the tabs.
    auto mostrar = [&Abas, Grades](ui::TObject*) {
        for (size_t i = 0; i < Grades.size(); ++i) Grades[i]->SetVisible(static_cast<int>(i) == Abas.TabIndex());
    };
    Abas.OnChange = mostrar;
    Abas.SetTabIndex(0);
    // Called directly so the first display does not depend on SetTabIndex raising OnChange when
    // the index was already 0.
    mostrar(&Abas);
}

void TFormApuracaoPisCofins::FormCreate(ui::TObject* Sender) {
    // The base goes first, since the data sets are attached only if the data module is there once
    // it returns.
    TFormMCadastro1xNQUARV::FormCreate(Sender);
    SetCaption(FImposto == 1 ? "Apuração da COFINS" : "Apuração do PIS");
    if (TDMApuracaoPisCofins* dm = DMApuracao()) {
        dsDetCreditos.SetDataSet(&dm->dstDetCreditos);
        dsAjustesCreditos.SetDataSet(&dm->dstAjustesCreditos);
        dsDebitos.SetDataSet(&dm->dstDetDebitos);
        dsCooperativas.SetDataSet(&dm->dstCooperativas);
        dsAjustesDebitos.SetDataSet(&dm->dstAjustesDebitos);
        dsIsentas.SetDataSet(&dm->dstIsentas);
        dsDetIsentas.SetDataSet(&dm->dstDetIsentas);
        dsTiposCredito.SetDataSet(&dm->qryTiposCredito);
        dsContribuicaoSocial.SetDataSet(&dm->qryContribuicaoSocial);
        // The lists: natures and adjustment codes from their tables, the
        // kinds of cooperative, the CSTs of revenue without contribution.
        auto lista = [](ui::TDBGrid* g, const char* campo, const rtl::TStringList& itens) {
            // The column is found by field name, so these lists don't depend on its position.
            // Clearing first means a second call replaces the items instead of doubling them.
            for (int i = 0; i < g->Columns().Count(); ++i)
                if (g->Columns()[i]->FieldName() == campo) {
                    g->Columns()[i]->PickList.Clear();
                    g->Columns()[i]->PickList.AddStrings(itens);
                }
        };
        lista(grdDetCreditos, "NATUREZA_CREDITO", dm->ListarNaturezasCredito());
        // Read once and given to both adjustment grids, which take the same codes.
        const rtl::TStringList ajustes = dm->ListarAjustesPisCofins();
        lista(grdAjustesCreditos, "COD_AJUSTE", ajustes);
        lista(grdAjustesDebitos, "COD_AJUSTE", ajustes);
        rtl::TStringList cooperativas;
        for (const char* t : {"01 - Cooperativa de Produção Agropecuária", "02 - Cooperativa de Consumo",
                              "03 - Cooperativa de Crédito", "04 - Cooperativa de Eletrificação Rural",
                              "05 - Cooperativa de Transporte Rodoviário de Cargas", "06 - Cooperativa de Médicos",
                              "99 - Outras"})
            cooperativas.Add(t);
        lista(grdCooperativas, "TIPO_COOPERATIVA", cooperativas);
        cbCSTIsenta->Items().Clear();
        cbCSTIsenta->Values().Clear();
        // The empty first entry lets the user clear the CST, which a drop-down list would not
        // otherwise allow.
        for (const char* cst : {"", "04 - Operação Tributável Monofásica - Revenda a Alíquota Zero",
                                "05 - Operação Tributável por Substituição Tributária",
                                "06 - Operação Tributável a Alíquota zero", "07 - Operação Isenta da Contribuição",
                                "08 - Operação sem Incidência da Contribuição",
                                "09 - Operação com Suspensão da Contribuição"}) {
            cbCSTIsenta->Items().Add(cst);
            // The value is the two-digit code at the start of the text: "04 - Operação..." gives
            // "04", and the empty entry gives an empty value.
            cbCSTIsenta->Values().Add(std::string(cst).substr(0, *cst ? 2 : 0));
        }
        for (auto [t, campo] : {std::pair{&dm->dstDetCreditos, "NATUREZA_CREDITO"},
                                std::pair{&dm->dstAjustesCreditos, "TIPO_AJUSTE"},
                                std::pair{&dm->dstAjustesCreditos, "COD_AJUSTE"},
                                std::pair{&dm->dstAjustesDebitos, "TIPO_AJUSTE"},
                                std::pair{&dm->dstAjustesDebitos, "COD_AJUSTE"},
                                std::pair{&dm->dstCooperativas, "TIPO_COOPERATIVA"},
                                std::pair{&dm->dstDetIsentas, "NATUREZA_RECEITA"}})
            t->FieldByName(campo)->OnSetText = [](db::TField& f, const std::string& texto) {
                // The grid hands over the whole picked text, such as "1 - Acréscimo". With this
                // event set the field leaves the storing to the handler, so the handler has to
                // write the code itself.
                CodigoDaListaNoCampo(f, texto);
            };
        // The revenue natures follow the detail row's CST.
        auto rolarDetalhe = dm->dstDetIsentas.AfterScroll;
        dm->dstDetIsentas.AfterScroll = [this, rolarDetalhe](db::TDataSet& t) {
            if (rolarDetalhe) rolarDetalhe(t);
            listarNaturezasReceita();
        };
        db::TField* cst = dm->dstDetIsentas.FieldByName("CST");
        auto mudarCST = cst->OnChange;
        // Scrolling alone is not enough: when the user changes the CST of the row being edited the
        // cursor does not move, and the natures on offer would still be those of the old one.
        cst->OnChange = [this, mudarCST](db::TField& f) {
            if (mudarCST) mudarCST(f);
            listarNaturezasReceita();
        };
        // The codes follow the month of the row shown.
        auto rolar = dm->TabelaPrincipal.AfterScroll;
        dm->TabelaPrincipal.AfterScroll = [this, rolar](db::TDataSet& d) {
            if (rolar) rolar(d);
            CarregarCodigosReceita();
        };
    }
}

void TFormApuracaoPisCofins::listarNaturezasReceita() {
    TDMApuracaoPisCofins* dm = DMApuracao();
    if (!dm || !dm->dstDetIsentas.Active()) return;
    const std::string cst = rtl::Trim(dm->dstDetIsentas.FieldByName("CST")->AsString());
    // Many rows share a CST, so the list is read again only when it differs from the one last
    // loaded. Anything else that should refresh the natures must reset FCSTNaturezas too.
    if (cst == FCSTNaturezas) return;
    FCSTNaturezas = cst;
    ui::TColumn* c = grdDetIsentas->Columns()[1];
    c->PickList.Clear();
    // Without a CST the list stays empty, so the user has to choose the CST before a nature is
    // offered.
    if (!cst.empty()) c->PickList.AddStrings(dm->ListarNaturezasReceita(cst));
}

void TFormApuracaoPisCofins::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xNQUARV::DSLocalStateChange(Sender);
    if (!FDM) return;
    // Rows are edited only while the assessment is; the credits' list only shows.
    const bool editando = db::InEditModes(DMApuracao()->TabelaPrincipal.State());
    // Set again after each base call, so the credits grid stays closed even if the base opens it
    // for editing. Its rows are changed in the fields below.
    GrdDetalhe->SetReadOnly(true);
    // AutoEdit is what lets typing in a bound control put its row into edit, so turning it off
    // keeps the fields from opening rows of an assessment that is only being viewed.
    for (db::TDataSource* f : {&DsDetalhe, &dsDetCreditos, &dsAjustesCreditos, &dsDebitos, &dsCooperativas,
                               &dsAjustesDebitos, &dsIsentas, &dsDetIsentas})
        f->AutoEdit = editando;
    for (ui::TDBGrid* g : {grdDetCreditos, grdAjustesCreditos, grdDebitos, grdCooperativas, grdAjustesDebitos,
                           grdDetIsentas})
        g->SetReadOnly(!editando);
}

void TFormApuracaoPisCofins::CarregarCodigosReceita() {
    // The list is cleared even when there is no module, so codes of a month shown before don't
    // remain. It runs at each scroll of the main table and after a download.
    cbCodigoReceita->Items().Clear();
    if (TDMApuracaoPisCofins* dm = DMApuracao())
        for (const std::string& c : dm->ListarCodigosReceita()) cbCodigoReceita->Items().Add(c);
}

void TFormApuracaoPisCofins::btnBaixarCodigosReceitaClick() {
    TDMApuracaoPisCofins* dm = DMApuracao();
    if (!dm) return;
    // The client lives only for this call and has to be configured before the module uses it. If
    // the download raises an exception, the reload is skipped and the combo keeps the codes it
    // had.
    net::TSpedTabelas cliente;
    ConfigurarTabelasSped(cliente);
    dm->BaixarCodigosReceita(cliente);
    CarregarCodigosReceita();
}

void TFormApuracaoPisCofins::AoEntrarEdicao() {
    // The period's dates are read-only, so the month is the first field the user can fill in. The
    // combo is looked up by the name given in montarPrincipal, and renaming it there would quietly
    // lose the focus.
    if (auto* mes = Find<ui::TDBValueComboBox>("cbMes"); mes && mes->CanFocus()) mes->SetFocus();
}

void RegistrarApuracaoPisCofins() {
    // One menu action for each tax. The number is captured by value, so each action keeps its own
    // after the loop ends.
    for (int imposto : {0, 1})
        RegistrarAcaoMenu(imposto == 0 ? "ApuraodoPIS1" : "ApuraodaCOFINS1", [imposto] {
            for (int i = 0; i < ui::Screen().FormCount(); ++i)
                if (auto* f = dynamic_cast<TFormApuracaoPisCofins*>(ui::Screen().Forms(i)); f && f->Imposto() == imposto) {
                    f->Show();
                    f->BringToFront();
                    return;
                }
            // Reached only when no form of this tax is open. The application's form owner is
            // passed as its owner, so the pointer is not kept here.
            MostrarNovoForm(new TFormApuracaoPisCofins(DonoFormsAplicacao(), imposto));
        });
}

}  // namespace quarv
