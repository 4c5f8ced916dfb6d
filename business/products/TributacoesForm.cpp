/*
 * Builds the tax rule window in code and keeps its controls in step with the record being edited.
 * While a form is constructed, montar creates the controls, binds them to DSLocal or dsIndices,
 * and records them in two lists: FRotulos pairs labels with controls, and FControles lets a
 * control be found by name. AtualizarCampos then reads the two combos and the record, and decides
 * what is visible, enabled or cleared. It runs again on combo changes, on whole-record changes and
 * after a fiscal text is searched or its code altered, so it has to give the same result when
 * repeated.
 */
#include "business/products/TributacoesForm.h"

#include <algorithm>

#include "business/tax/TributacoesDados.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/PequenosCadastrosDados.h"
#include "registers/TextosForm.h"

namespace quarv {

namespace {

using TItens = std::initializer_list<std::pair<const char*, const char*>>;

// Each pair is the text shown, then the value stored in the field. Passing this list by value
// copies no strings: the copy refers to the same array, which lives as long as this
// namespace-scope object.
const TItens Origens = {
    {"0 - Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8", "0"},
    {"1 - Estrangeira - Importação direta, exceto a indicada no código 6", "1"},
    {"2 - Estrangeira - Adquirida no mercado interno, exceto a indicada no código 7", "2"},
    {"3 - Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40% e inferior ou igual a 70%", "3"},
    {"4 - Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos", "4"},
    {"5 - Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%", "5"},
    {"6 - Estrangeira - Importação direta, sem similar nacional, constante em lista da CAMEX", "6"},
    {"7 - Estrangeira - Adquirida no mercado interno, sem similar nacional, constante em lista da CAMEX", "7"},
    {"8 - Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% (setenta por cento)", "8"}};

// The values are two-character text and AtualizarCampos compares them as text, so the leading zero
// counts. A code added here also needs a place in the lists there, otherwise it gets the
// multi-phase panel with most of the switched fields disabled.
const TItens Situacoes = {
    {"00 - Tributada integralmente", "00"},
    {"02 - Tributação monofásica própria sobre combustíveis", "02"},
    {"10 - Tributada e com cobrança do ICMS por substituição tributária", "10"},
    {"15 - Tributação monofásica própria e com responsabilidade pela retenção sobre combustíveis", "15"},
    {"20 - Com redução de base de cálculo", "20"},
    {"30 - Isenta ou não tributada e com cobrança do ICMS por substituição tributária", "30"},
    {"40 - Isenta", "40"},
    {"41 - Não tributada", "41"},
    {"50 - Suspensão", "50"},
    {"51 - Diferimento", "51"},
    {"53 - Tributação monofásica sobre combustíveis com recolhimento diferido", "53"},
    {"60 - ICMS cobrado anteriormente por substituição tributária", "60"},
    {"61 - Tributação monofásica sobre combustíveis cobrada anteriormente", "61"},
    {"70 - Com redução de base de cálculo e cobrança do ICMS por substituição tributária", "70"},
    {"90 - Outras", "90"}};

// Exact text match against a short list: "02" is found in {"02", "15"}, while "2" is not.
bool em(const std::string& codigo, std::initializer_list<const char*> codigos) {
    return std::any_of(codigos.begin(), codigos.end(), [&](const char* c) { return codigo == c; });
}

}  // namespace

TFormTributacoes::TFormTributacoes(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormTributacoes::TFormTributacoes(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

// Gives null both when there is no module and when it is of another type, so callers test the
// result before using it.
TDMTributacoes* TFormTributacoes::DMTributacoes() const { return dynamic_cast<TDMTributacoes*>(FDM); }

TDMCadastro* TFormTributacoes::CriarDM() { return ui::New<TDMTributacoes>(this); }

// Runs once from either constructor. Order matters: gbICMS must exist before the panels placed in
// it, and each control before the label entry that points to it. FDM may still be null here, which
// is why the queries test it.
void TFormTributacoes::montar() {
    SetName("FormTributacoes");
    SetCaption("Tributações");
    SetClientWidth(900);
    SetClientHeight(720);
    // Creates the label and remembers which control it belongs to, so that AtualizarCampos can
    // hide or grey both together.
    auto rotulo = [this](ui::TWinControl* pai, const std::string& nome, const char* texto, int x, int y,
                         ui::TControl* c) {
        ui::TLabel* l = RotuloCadastro(*this, pai, "lb" + nome, texto, x, y);
        FRotulos.emplace_back(l, c);
    };
    // y is the top of the label and the edit sits 16 below it: edCodigo, given y = 4, has its
    // label at 4 and its box from 20 to 41.
    auto edicao = [&](ui::TWinControl* pai, const char* nome, const char* texto, const char* campo, int x, int y,
                      int largura) {
        auto* e = ui::Place<ui::TDBEdit>(pai, this, nome, x, y + 16, largura, 21);
        e->SetDataSource(&DSLocal);
        e->SetDataField(campo);
        // nome + 2 skips the two-letter prefix by pointer arithmetic, so "edCodigo" yields the
        // label "lbCodigo". Names passed here must have at least two characters, and two controls
        // differing only in prefix would get the same label name.
        rotulo(pai, nome + 2, texto, x, y, e);
        FControles.emplace_back(campo, e);
        return e;
    };
    auto lista = [&](ui::TWinControl* pai, const char* nome, const char* texto, const char* campo, int x, int y,
                     int largura, TItens itens) {
        auto* c = ui::Place<ui::TDBValueComboBox>(pai, this, nome, x, y + 16, largura, 21);
        // The user can pick but not type, so a value typed by hand cannot get in through this box.
        c->SetStyle(ui::csDropDownList);
        // Text and value are added in the same step to keep both lists aligned: AtualizarCampos
        // uses ItemIndex from the one to read the other.
        for (const auto& [t, v] : itens) {
            c->Items().Add(t);
            c->Values().Add(v);
        }
        c->SetDataSource(&DSLocal);
        c->SetDataField(campo);
        rotulo(pai, nome + 2, texto, x, y, c);
        FControles.emplace_back(campo, c);
        return c;
    };
    edCodigo = edicao(SBEdicao, "edCodigo", "Código", "CODIGO", 8, 4, 70);
    edCodigo->SetReadOnly(true);
    cbIncidencia = lista(SBEdicao, "cbIncidencia", "Imposto", "INCIDENCIA", 86, 4, 100, {{"ICMS", "1"}, {"ISS", "2"}});
    // A change of a single field does not refresh the layout through DSLocalDataChange, so the
    // combos that decide it call AtualizarCampos themselves.
    cbIncidencia->OnChange = [this](ui::TObject*) { AtualizarCampos(); };
    edAliquotaISS = edicao(SBEdicao, "edAliquotaISS", "Alíquota", "ALIQUOTA", 194, 4, 80);

    gbICMS = ui::Place<ui::TGroupBox>(SBEdicao, this, "gbICMS", 8, 48, 768, 580);
    gbICMS->SetCaption("ICMS");
    cbOrigem = lista(gbICMS, "cbOrigem", "Origem da mercadoria:", "ICMS_ORIGEM", 8, 16, 750, Origens);
    cbTipo = lista(gbICMS, "cbTipo", "Tipo de tributação:", "ICMS_TIPO", 8, 60, 560, Situacoes);
    cbTipo->OnChange = [this](ui::TObject*) { AtualizarCampos(); };
    FrameObsFiscal = ColocarFrame<TframeEdicaoCampoEstrangeiro>(gbICMS, this, "FrameObsFiscal", 8, 104);
    FrameObsFiscal->Inicializar("Obs. Fiscal", &DSLocal, "TEXTO", "TITULO", [this](ui::TObject*) { PesquisarObsFiscal(); },
                                ClasseFormTextos());
    // The adjustment code depends on TEXTO, so a new text code must re-evaluate the layout as
    // well.
    FrameObsFiscal->SetOnCodigoAlterado([this](ui::TObject*) { AtualizarCampos(); });
    // Made by hand because its items are plain codes with no separate stored value. It is not in
    // FControles, so Controle does not find it and AtualizarCampos uses the member.
    cbAjuste = ui::Place<ui::TDBComboBox>(gbICMS, this, "cbAjuste", 576, 120, 182, 21);
    cbAjuste->SetDataSource(&DSLocal);
    cbAjuste->SetDataField("COD_AJUSTE");
    rotulo(gbICMS, "Ajuste", "&Cód. ajuste ICMS:", 576, 104, cbAjuste);
    // The company's adjustment codes in force.
    std::string uf;
    // The state comes from the address of company 1. If no row is returned, uf stays empty and is
    // still the filter of the next query.
    ConsultarLinhas("select CI.UF from PARAMETROS PA join ENDERECOS EN on EN.ID = PA.ENDERECO\n"
                    "join CIDADES CI on CI.CODIGO = EN.CIDADE where PA.EMPRESA = 1", {},
                    [&](db::TIBSQL& q) { uf = rtl::Trim(q.Fields(0)->AsString()); },
                    FDM ? FDM->FBancoDados : nullptr);
    // A null start or end date is replaced by the shop's day, so it counts as open. Both limits
    // are inclusive: a code starting today is offered, one starting tomorrow is not. The list is
    // read once, while the window is built.
    ConsultarLinhas("select CODIGO from TIPO_AJUSTE_ICMS where UF = :UF and coalesce(DATA_INICIAL, DIA_LOJA()) <= "
                    "DIA_LOJA() and coalesce(DATA_FINAL, DIA_LOJA()) >= DIA_LOJA() order by CODIGO",
                    [&](db::TIBSQL& q) { q.ParamByName("UF")->SetAsString(uf); },
                    [&](db::TIBSQL& q) { cbAjuste->Items().Add(rtl::Trim(q.Fields(0)->AsString())); },
                    FDM ? FDM->FBancoDados : nullptr);

    pnMultifasico = ui::Place<ui::TPanel>(gbICMS, this, "pnMultifasico", 8, 156, 752, 200);
    pnMultifasico->SetBevelOuter(ui::bvNone);
    ui::TPanel* m = pnMultifasico;
    // Bound to the same ALIQUOTA field as edAliquotaISS; which of the two boxes is seen depends on
    // the tax. A field name therefore does not identify one control, and Controle searches by
    // control name instead.
    edicao(m, "edAliquota", "Alíquota (%)", "ALIQUOTA", 0, 0, 90);
    edicao(m, "edFCP", "FCP (%)", "FCP", 98, 0, 90);
    edicao(m, "edReducao", "Redução (%)", "ICMS_REDUCAO_BC", 196, 0, 90);
    lista(m, "cbModalidade", "Modalidade da base de cálculo", "ICMS_MODALIDADE_BC", 294, 0, 220,
          {{"Margem valor agregado", "0"}, {"Pauta (valor)", "1"}, {"Preço tabelado máx. (valor)", "2"},
           {"Valor da operação", "3"}});
    edicao(m, "edDiferimento", "Diferimento (%)", "ICMS_DIFERIMENTO", 522, 0, 100);
    edicao(m, "edDiferimentoFCP", "Diferimento FCP (%)", "ICMS_DIFERIMENTO_FCP", 630, 0, 110);
    edicao(m, "edAliquotaST", "Alíquota ST (%)", "ALIQUOTA_ST", 0, 48, 90);
    edicao(m, "edFCPST", "FCP ST (%)", "FCP_ST", 98, 48, 90);
    lista(m, "cbModalidadeST", "Modalidade da base de cálculo ICMS-ST", "ICMS_MODALIDADE_BC_ST", 196, 48, 260,
          {{"Preço tabelado ou máximo sugerido", "0"}, {"Lista negativa (valor)", "1"}, {"Lista positiva (valor)", "2"},
           {"Lista neutra (valor)", "3"}, {"Margem valor agregado (%)", "4"}, {"Pauta (valor)", "5"},
           {"Valor da operação", "6"}});
    edicao(m, "edReducaoST", "Redução ST (%)", "ICMS_REDUCAO_BC_ST", 464, 48, 100);
    edicao(m, "edMargemST", "Margem ST (%)", "ICMS_MARGEM_ST", 572, 48, 100);
    // The blank first entry gives a list that cannot be typed in a way to choose no reason.
    lista(m, "cbMotivoDeson", "Motivo da desoneração do ICMS", "MOTIVO_DESON_ICMS", 0, 96, 420,
          {{"", ""}, {"1 - Táxi", "1"}, {"3 - Produtor agropecuário", "3"}, {"4 - Frotista / locadora", "4"},
           {"5 - Diplomático / consular", "5"},
           {"6 - Utilitários e motocicletas da Amazônia ocidental e áreas de livre comércio", "6"},
           {"7 - SUFRAMA", "7"}, {"8 - Venda a órgão público", "8"}, {"9 - Outros", "9"},
           {"10 - Deficiente Condutor", "10"}, {"11 - Deficiente não condutor", "11"},
           {"16 - Olimpíadas Rio 2016", "16"}, {"90 - Solicitado pelo fisco", "90"}});
    lista(m, "cbMotivoDesonST", "Motivo da desoneração do ICMS-ST", "MOTIVO_DESON_ICMS_ST", 0, 140, 420,
          {{"", ""}, {"3 - Produtor agropecuário", "3"}, {"9 - Outros", "9"},
           {"12 - Órgãos de fomento e desenvolvimento agropecuário", "12"}});
    edicao(m, "edAliquotaDesonST", "Alíquota (%)", "ALIQUOTA_DESON_ICMS_ST", 428, 140, 90);

    pnMonofasico = ui::Place<ui::TPanel>(gbICMS, this, "pnMonofasico", 8, 156, 752, 200);
    pnMonofasico->SetBevelOuter(ui::bvNone);
    pnMonofasico->SetVisible(false);   // the two panels take one place
    ui::TPanel* u = pnMonofasico;
    edicao(u, "edAliquotaAdRem", "Alíquota \"ad rem\" do ICMS monofásico:", "ALIQUOTA_ADREM", 0, 0, 110);
    edicao(u, "edReducaoAdRem", "Percentual de redução da alíquota:", "ICMS_RED_ALIQ_ADREM", 0, 48, 110);
    lista(u, "cbMotivoReducao", "Motivo da redução:", "ICMS_MOTIVO_RED_ALIQ_ADREM", 260, 48, 200,
          {{"1 - Transporte coletivo", "1"}, {"9 - Outros", "9"}});
    edicao(u, "edAliquotaAdRemRet", "Alíquota \"ad rem\" do imposto retido ou sujeito a retenção:",
           "ALIQUOTA_ADREM_RET", 0, 96, 110);
    // Shares ICMS_DIFERIMENTO with edDiferimento on the other panel: code 51 enables that box,
    // code 53 this one, and both write the same field.
    auto* dif = edicao(u, "edDiferimentoMono", "Percentual do diferimento:", "ICMS_DIFERIMENTO", 0, 144, 110);
    FControles.emplace_back("ICMS_DIFERIMENTO_MONO", dif);

    // dsIndices has no dataset yet, since the module may not exist at this point; AtualizarCampos
    // attaches it.
    grdIndices = GradeCadastro(*this, gbICMS, "grdIndices", &dsIndices,
                               {{"IMPFISCAL_ID", "# ECF", 60},
                                {"DESCRICAO", "Descrição", 260},
                                {"NR_SERIE", "Núm. Fabricação", 200},
                                {"NR_CAIXA", "Núm. ECF", 80},
                                {"SEQUENCIA", "Seq / Índice", 90}},
                               8, 380, 750, 160);
    // The other columns describe the printer, so the index alone can be typed. This works together
    // with the read-only switch of the whole grid in DSLocalStateChange.
    for (int i = 0; i < grdIndices->Columns().Count(); ++i)
        grdIndices->Columns()[i]->ReadOnly = grdIndices->Columns()[i]->FieldName() != "SEQUENCIA";
    lbIndices = RotuloCadastro(*this, gbICMS, "lbIndices", "Índice nas impressoras fiscais", 8, 362);
    // This label was not made through rotulo, so it is paired by hand to disappear with the grid.
    FRotulos.emplace_back(lbIndices, grdIndices);
}

// Compares the control's own name, case included, and gives null when nothing matches.
ui::TControl* TFormTributacoes::Controle(const std::string& Nome) const {
    for (const auto& [nome, c] : FControles)
        if (c->Name() == Nome) return c;
    return nullptr;
}

void TFormTributacoes::AoEntrarEdicao() {
    // The code box is read-only, so typing starts at the tax. CanFocus is asked first because the
    // control may not be able to take the focus at that moment.
    if (cbIncidencia->CanFocus()) cbIncidencia->SetFocus();
}

void TFormTributacoes::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro::DSLocalDataChange(Sender, Field);
    // A null Field stands for a change of the record as a whole. Code that sets one field directly
    // must call AtualizarCampos itself.
    if (!Field) AtualizarCampos();
}

// The printers' indices are typed only while the rule is edited.
void TFormTributacoes::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro::DSLocalStateChange(Sender);
    TDMTributacoes* d = DMTributacoes();
    // The grid is created near the end of montar, so a state change arriving earlier finds it
    // null. Without a module the grid stays read-only.
    if (grdIndices) grdIndices->SetReadOnly(!d || !db::InEditModes(d->TabelaPrincipal.State()));
}

void TFormTributacoes::PesquisarObsFiscal() {
    TDMTributacoes* d = DMTributacoes();
    if (!d) return;
    // The search module is created on first use and kept for later searches.
    if (!FPesqTextos) {
        FPesqTextos = ui::New<TDMTextos>(this, d->FBancoDados, true);
    }
    TDMTextos& m = *FPesqTextos;
    // The search runs first, and its choice is written only if a record was picked and the rule is
    // being inserted or edited. Otherwise the window serves just to consult the texts.
    if (m.Pesquisar() && ModuloTemRegistro(&m) && db::InEditModes(d->TabelaPrincipal.State()))
        d->TabelaPrincipal.FieldByName("TEXTO")->SetAsInteger(m.TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    AtualizarCampos();
}

void TFormTributacoes::AtualizarCampos() {
    TDMTributacoes* d = DMTributacoes();
    // Without an open table there is no record to judge by, so the controls keep their present
    // state.
    if (!d || !d->TabelaPrincipal.Active()) return;
    // No selection (-1) counts as ICMS, like index 0; index 1 is ISS.
    const bool icms = cbIncidencia->ItemIndex() <= 0;
    gbICMS->SetVisible(icms);
    edAliquotaISS->SetVisible(!icms);
    // With nothing selected the rule is treated as "00": multi-phase panel, base modality enabled
    // and printer grid visible.
    const std::string codigo = cbTipo->ItemIndex() >= 0 ? cbTipo->Values()[cbTipo->ItemIndex()] : std::string("00");
    const bool monofasico = em(codigo, {"02", "15", "53", "61"});
    pnMonofasico->SetVisible(monofasico);
    pnMultifasico->SetVisible(!monofasico);
    // An unknown name is skipped silently, so renaming a control in montar without changing it
    // here makes its rule stop applying with no error.
    auto habilitar = [this](const char* nome, bool sim) {
        if (ui::TControl* c = Controle(nome)) c->SetEnabled(sim);
    };
    // For 53, the "ad rem" rate and the deferral are enabled while the reduction, its reason and
    // the retained rate are not. For 15, all but the deferral are.
    habilitar("edAliquotaAdRem", em(codigo, {"02", "15", "53"}));
    habilitar("edReducaoAdRem", codigo == "15");
    habilitar("cbMotivoReducao", codigo == "15");
    habilitar("edAliquotaAdRemRet", em(codigo, {"15", "61"}));
    habilitar("edDiferimentoMono", codigo == "53");
    habilitar("cbModalidade", em(codigo, {"00", "10", "20", "30", "51", "70", "90"}));
    habilitar("edDiferimento", codigo == "51");
    habilitar("edDiferimentoFCP", codigo == "51");
    const bool st = em(codigo, {"10", "30", "70", "90"});
    for (const char* c : {"cbModalidadeST", "edAliquotaST", "edFCPST", "edMargemST", "cbMotivoDesonST", "edAliquotaDesonST"})
        habilitar(c, st);
    // Kept apart from the loop because 30 enables the other ST fields but not the ST reduction.
    habilitar("edReducaoST", em(codigo, {"10", "70", "90"}));
    // Attached only when it differs, so that repeated calls do not rebind the grid.
    if (dsIndices.DataSet() != &d->TabelaDetalhe) dsIndices.SetDataSet(&d->TabelaDetalhe);
    grdIndices->SetVisible(em(codigo, {"00", "20"}));
    // The adjustment code goes with a fiscal observation, on any code but 00.
    const bool ajuste = codigo != "00" && !d->TabelaPrincipal.FieldByName("TEXTO")->IsNull() &&
                        d->TabelaPrincipal.FieldByName("TEXTO")->AsInteger() != 0;
    // A TEXTO of zero counts as no observation, the same as null.
    cbAjuste->SetEnabled(ajuste);
    db::TField* cod = d->TabelaPrincipal.FieldByName("COD_AJUSTE");
    // Writing needs a record in edition, and a field already null is left untouched. Going from 90
    // to 00 drops the code at once, and returning to 90 does not bring it back.
    if (!ajuste && db::InEditModes(d->TabelaPrincipal.State()) && !cod->IsNull()) cod->Clear();
    // Each label follows its control.
    for (const auto& [l, c] : FRotulos) {
        // Has to come last, because the labels copy the state set above.
        l->SetVisible(c->Visible());
        l->SetEnabled(c->Enabled());
    }
}

// The key must equal the name of the menu item that opens the window.
void RegistrarTelaTributacoes() { RegistrarTela<TFormTributacoes>("Tributaes1"); }

}  // namespace quarv
