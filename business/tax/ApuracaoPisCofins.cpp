#include "business/tax/ApuracaoPisCofins.h"

#include "business/tax/ApuracaoPisCofinsDados.h"
#include "business/tax/ManutencaoTabelas.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/net/TabelasSped.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {
std::function<void()>& DialogoFiliais() {
    static std::function<void()> d;
    return d;
}
}  // namespace

void RegistrarDialogoFiliaisApuracao(std::function<void()> Dialogo) { DialogoFiliais() = std::move(Dialogo); }

TFormApuracaoPisCofins::TFormApuracaoPisCofins(ui::TComponent* AOwner, int Imposto)
    : TFormMCadastro1xNQUARV(AOwner), FImposto(Imposto == 1 ? 1 : 0) {
    montar();
}

TDMApuracaoPisCofins* TFormApuracaoPisCofins::DMApuracao() const {
    return dynamic_cast<TDMApuracaoPisCofins*>(FDM);
}

TDMCadastro* TFormApuracaoPisCofins::CriarDM() {
    auto* dm = ui::New<TDMApuracaoPisCofins>(this);
    dm->SetImposto(FImposto);
    return dm;
}

// The adjustments of a credit type or a contribution code, under their grid.
ui::TDBGrid* TFormApuracaoPisCofins::gradeAjustes(ui::TWinControl* Pagina, const char* Nome, db::TDataSource* Fonte,
                                                  const char* Chave, const char* Titulo) {
    return GradeCadastro(*this, Pagina, Nome, Fonte,
                         {{Chave, Titulo, 50},
                          {"ITEM", "Item", 40},
                          {"TIPO_AJUSTE", "Tipo de ajuste", 110},
                          {"VALOR_AJUSTE", "Valor", 90},
                          {"COD_AJUSTE", "Código do ajuste", 100},
                          {"NUMERO_DOC", "Nº do documento", 120},
                          {"DESCRICAO", "Descrição", 180},
                          {"DATA_REFERENCIA", "Data de referência", 120}},
                         8, 372, 828, 110);
}

void TFormApuracaoPisCofins::montar() {
    SetName(FImposto == 1 ? "FormApuracaoCofins" : "FormApuracaoPis");
    SetCaption("Apuração PIS/COFINS");
    SetClientWidth(960);
    SetClientHeight(620);
    btnDefinirValorSequencia->SetVisible(false);
    TSPrincipal->SetCaption("&1 Principal");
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

    // The month and its totals.
    ui::TWinControl* p = SBEdicao;
    CampoCadastro(*this, p, "edDataInicial", "Período da apuração", "DATA_INICIAL", 8, 8, 90)->SetReadOnly(true);
    RotuloCadastro(*this, p, "lbA", "a", 103, 27);
    CampoCadastro(*this, p, "edDataFinal", "", "DATA_FINAL", 116, 8, 90)->SetReadOnly(true);
    RotuloCadastro(*this, p, "lbMes", "Mês de referência", 230, 8);
    auto* mes = new ui::TDBValueComboBox(this);
    mes->SetName("cbMes");
    mes->SetParent(p);
    mes->SetBounds(230, 24, 110, 21);
    for (const char* m : {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                          "Outubro", "Novembro", "Dezembro"})
        mes->Items().Add(m);
    for (int i = 1; i <= 12; ++i) mes->Values().Add(std::to_string(i));
    mes->SetDataSource(&DSLocal);
    mes->SetDataField("MES");
    CampoNumeroCadastro(*this, p, "seAno", "Ano", "ANO", 346, 8, 70);

    gbNaoCumulativa = new ui::TGroupBox(this);
    gbNaoCumulativa->SetName("gbNaoCumulativa");
    gbNaoCumulativa->SetCaption("Contribuição não-cumulativa");
    gbNaoCumulativa->SetParent(p);
    gbNaoCumulativa->SetBounds(8, 60, 404, 250);
    struct TValor {
        const char* nome;
        const char* rotulo;
        const char* campo;
        bool digitado;
    };
    const TValor naoCumulativa[] = {{"edContribNC", "Contribuição", "VALOR_BRUTO_CONTRIB_NCUM", false},
                                    {"edCredDescontado", "Crédito descontado", "VALOR_CRED_UTILIZADO", false},
                                    {"edCredAnterior", "Crédito anterior", "VALOR_CRED_ANTERIOR", true},
                                    {"edDevidoNC", "Valor devido", "VALOR_LIQ_CONTRIB_NCUM", false},
                                    {"edRetidoNC", "Valor retido", "VALOR_RETIDO_NCUM", true},
                                    {"edDeducoesNC", "Outras deduções", "VALOR_DEDUCOES_NCUM", true},
                                    {"edRecolherNC", "Valor a recolher:", "VALOR_RECOLHER_NCUM", false}};
    int i = 0;
    for (const TValor& v : naoCumulativa) {
        auto* e = CampoCadastro(*this, gbNaoCumulativa, v.nome, v.rotulo, v.campo, 12 + (i % 2) * 196,
                                18 + (i / 2) * 54, 180);
        e->SetReadOnly(!v.digitado);
        ++i;
    }
    gbCumulativa = new ui::TGroupBox(this);
    gbCumulativa->SetName("gbCumulativa");
    gbCumulativa->SetCaption("Contribuição cumulativa");
    gbCumulativa->SetParent(p);
    gbCumulativa->SetBounds(424, 60, 404, 142);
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
    ui::TFont negrito = total->Font();
    negrito.Style = ui::fsBold;
    total->SetFont(negrito);
    btnRecalcular = new ui::TButton(this);
    btnRecalcular->SetName("btnRecalcular");
    btnRecalcular->SetCaption("Recalcular apuração");
    btnRecalcular->SetBounds(424, 270, 150, 25);
    btnRecalcular->SetParent(p);
    btnRecalcular->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] {
            if (TDMApuracaoPisCofins* dm = DMApuracao()) dm->RecalcularApuracao();
        });
    };
    btnDadosFiliais = new ui::TButton(this);
    btnDadosFiliais->SetName("btnDadosFiliais");
    btnDadosFiliais->SetCaption("&Dados Filiais");
    btnDadosFiliais->SetBounds(584, 270, 110, 25);
    btnDadosFiliais->SetParent(p);
    btnDadosFiliais->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] {
            if (DialogoFiliais()) DialogoFiliais()();
            if (TDMApuracaoPisCofins* dm = DMApuracao()) dm->CarregarFiliais();
        });
    };

    // Credits: the module's detail grid, moved to its page, with the base
    // detail and the adjustments under it.
    GrdDetalhe->SetParent(tsCreditos);
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 8, 828, 200);
    ColunasCadastro(*GrdDetalhe, {{"TIPO_CREDITO", 50}, {"ORIGEM_CREDITO", 190}, {"BASE_CALCULO", 90},
                                  {"ALIQUOTA", 60}, {"VALOR_CREDITO", 80}, {"VALOR_AJ_ACRESCIMO", 80},
                                  {"VALOR_AJ_REDUCAO", 80}, {"VALOR_CRED_DIFERIDO", 80}, {"VALOR_CRED_DISPONIVEL", 80},
                                  {"VALOR_CRED_UTILIZADO", 80}, {"SALDO_FINAL", 110}});
    RotuloCadastro(*this, tsCreditos, "lbDetCreditos", "Detalhamento da Base de Cálculo", 8, 214);
    grdDetCreditos = GradeCadastro(*this, tsCreditos, "grdDetCreditos", &dsDetCreditos,
                                   {{"TIPO_CREDITO", "Tipo", 50},
                                    {"NATUREZA_CREDITO", "Natureza", 70},
                                    {"DESCRICAO_NATUREZA", "Descrição da natureza", 300},
                                    {"CST", "CST", 40},
                                    {"BASE_CALCULO", "Base de cálculo", 100},
                                    {"DESCRICAO", "Descrição", 250}},
                                   8, 230, 828, 120);
    RotuloCadastro(*this, tsCreditos, "lbAjustesCreditos", "Ajustes", 8, 356);
    grdAjustesCreditos = gradeAjustes(tsCreditos, "grdAjustesCreditos", &dsAjustesCreditos, "TIPO_CREDITO", "Tipo");

    // The contribution by code.
    grdDebitos = GradeCadastro(*this, tsDebitos, "grdDebitos", &dsDebitos,
                               {{"COD_CONTRIB_SOCIAL", "Código", 50},
                                {"COD_RECEITA", "Código da receita", 110},
                                {"VALOR_TOTAL", "Receita bruta", 90},
                                {"BASE_CALCULO", "Base de cálculo", 90},
                                {"ALIQUOTA", "Alíquota", 60},
                                {"VALOR_BRUTO_CONTRIB", "Valor total bruto", 100},
                                {"VALOR_AJ_ACRESCIMO", "Acréscimo", 80},
                                {"VALOR_AJ_REDUCAO", "Redução", 80},
                                {"VALOR_DIFERIDO", "Diferido", 80},
                                {"VALOR_DIFERIDO_ANTERIOR", "Diferido anterior", 100},
                                {"VALOR_LIQ_CONTRIB", "Valor total líquido", 110}},
                               8, 8, 828, 190);
    RotuloCadastro(*this, tsDebitos, "lbCodigoReceita", "Código da receita", 430, 208);
    cbCodigoReceita = new ui::TComboBox(this);
    cbCodigoReceita->SetName("cbCodigoReceita");
    cbCodigoReceita->SetParent(tsDebitos);
    cbCodigoReceita->SetBounds(530, 204, 250, 21);
    cbCodigoReceita->SetStyle(ui::csDropDownList);
    cbCodigoReceita->OnChange = [this](ui::TObject*) {
        TDMApuracaoPisCofins* dm = DMApuracao();
        const std::string item = cbCodigoReceita->Text();
        if (!dm || item.empty() || !db::InEditModes(dm->TabelaPrincipal.State())) return;
        db::TDataSet& d = dm->dstDetDebitos;
        if (d.IsEmpty() && !db::InEditModes(d.State())) return;
        if (!db::InEditModes(d.State())) d.Edit();
        const size_t traco = item.find('-');
        d.FieldByName("COD_RECEITA")->SetAsString(rtl::Trim(traco == std::string::npos ? item : item.substr(0, traco)));
    };
    btnBaixarCodigosReceita = new ui::TButton(this);
    btnBaixarCodigosReceita->SetName("btnBaixarCodigosReceita");
    btnBaixarCodigosReceita->SetCaption("SPED...");
    btnBaixarCodigosReceita->SetHint("Obter códigos de receita do SPED");
    btnBaixarCodigosReceita->ShowHint = true;
    btnBaixarCodigosReceita->SetBounds(786, 203, 50, 23);
    btnBaixarCodigosReceita->SetParent(tsDebitos);
    btnBaixarCodigosReceita->OnClick = [this](ui::TObject*) { MostrandoErro([this] { btnBaixarCodigosReceitaClick(); }); };
    RotuloCadastro(*this, tsDebitos, "lbCooperativas", "Sociedades cooperativas", 8, 214);
    grdCooperativas = GradeCadastro(*this, tsDebitos, "grdCooperativas", &dsCooperativas,
                                    {{"COD_CONTRIB_SOCIAL", "Código", 50},
                                     {"TIPO_COOPERATIVA", "Tipo de cooperativa", 290},
                                     {"BASE_CALCULO_ANTES_EXC", "Base de Cálculo Bruta", 130},
                                     {"VALOR_EXCLUSAO_GERAL", "Exclusão geral", 110},
                                     {"VALOR_EXCLUSAO_ESP_COOP", "Exclusão específica", 120},
                                     {"BASE_CALCULO", "Base de cálculo", 110}},
                                    8, 230, 828, 120);
    RotuloCadastro(*this, tsDebitos, "lbAjustesDebitos", "Ajustes", 8, 356);
    grdAjustesDebitos = gradeAjustes(tsDebitos, "grdAjustesDebitos", &dsAjustesDebitos, "COD_CONTRIB_SOCIAL", "Código");

    // Revenue without contribution.
    grdIsentas = GradeCadastro(*this, tsOutrasReceitas, "grdIsentas", &dsIsentas,
                               {{"CST", "Cód. situação tributária", 140},
                                {"VALOR_RECEITA_BRUTA", "Receita bruta R$", 120},
                                {"COD_CONTA", "Cód. conta analítica", 160},
                                {"DESCRICAO_COMPLEMENTAR", "Descrição complementar", 390}},
                               8, 8, 828, 200);
    RotuloCadastro(*this, tsOutrasReceitas, "lbDetIsentas", "Detalhamento", 8, 214);
    grdDetIsentas = GradeCadastro(*this, tsOutrasReceitas, "grdDetIsentas", &dsDetIsentas,
                                  {{"CST", "CST", 40},
                                   {"NATUREZA_RECEITA", "Natureza", 70},
                                   {"DESCRICAO_NATUREZA", "Descrição da natureza", 250},
                                   {"VALOR_RECEITA_BRUTA", "Receita bruta R$", 110},
                                   {"COD_CONTA", "Cód. conta analítica", 130},
                                   {"DESCRICAO_COMPLEMENTAR", "Descrição complementar", 210}},
                                  8, 230, 828, 200);
}

void TFormApuracaoPisCofins::FormCreate(ui::TObject* Sender) {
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
        // The codes follow the month of the row shown.
        auto rolar = dm->TabelaPrincipal.AfterScroll;
        dm->TabelaPrincipal.AfterScroll = [this, rolar](db::TDataSet& d) {
            if (rolar) rolar(d);
            CarregarCodigosReceita();
        };
    }
}

void TFormApuracaoPisCofins::CarregarCodigosReceita() {
    cbCodigoReceita->Items().Clear();
    if (TDMApuracaoPisCofins* dm = DMApuracao())
        for (const std::string& c : dm->ListarCodigosReceita()) cbCodigoReceita->Items().Add(c);
}

void TFormApuracaoPisCofins::btnBaixarCodigosReceitaClick() {
    TDMApuracaoPisCofins* dm = DMApuracao();
    if (!dm) return;
    net::TSpedTabelas cliente;
    ConfigurarTabelasSped(cliente);
    dm->BaixarCodigosReceita(cliente);
    CarregarCodigosReceita();
}

void TFormApuracaoPisCofins::AoEntrarEdicao() {
    if (auto* mes = Find<ui::TDBValueComboBox>("cbMes"); mes && mes->CanFocus()) mes->SetFocus();
}

void RegistrarApuracaoPisCofins() {
    for (int imposto : {0, 1})
        RegistrarAcaoMenu(imposto == 0 ? "ApuraodoPIS1" : "ApuraodaCOFINS1", [imposto] {
            for (int i = 0; i < ui::Screen().FormCount(); ++i)
                if (auto* f = dynamic_cast<TFormApuracaoPisCofins*>(ui::Screen().Forms(i)); f && f->Imposto() == imposto) {
                    f->Show();
                    f->BringToFront();
                    return;
                }
            MostrarNovoForm(new TFormApuracaoPisCofins(DonoFormsAplicacao(), imposto));
        });
}

}  // namespace quarv
