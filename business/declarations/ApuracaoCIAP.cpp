// The "&4 CIAP" page of the ICMS assessment window.
#include "business/declarations/ApuracaoICMS.h"
#include "business/declarations/ApuracaoICMSDados.h"
#include "business/products/UnitProdutos.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"

namespace quarv {

// Builds the CIAP page of the assessment window entirely in code and wires its clicks. Four data
// sources feed it: one for the summary row on top, one shared by the movement grid and the editors
// below it, and two for the detail grids under the tab set. The handlers do no calculation here;
// they pass the work to DMApuracao() when clicked, inside MostrandoErro. PCEdicao must exist
// before the call, and the call belongs once per form, since a second one would add another page
// and overwrite the control pointers.
void TFormApuracaoICMS::montarCIAP() {
    // The form is passed as owner, so it frees the sheet and the controls are never deleted by
    // hand.
    tsCIAP = new ui::TTabSheet(this);
    tsCIAP->SetName("tsCIAP");
    tsCIAP->SetCaption("&4 CIAP");
    // A page joins the control after those already attached, so the place of this call among the
    // other pages' decides the tab order; the "&4" only sets the shortcut key.
    tsCIAP->SetPageControl(PCEdicao);

    // The summary: the running totals are the program's.
    int x = 8;
    // std::tuple deduces every literal as const char*, whatever its length, so all rows share one
    // type, which a braced list in a range-for needs. The last value of a row makes its field
    // read-only: the previous balance, the instalments and the other credits are locked, while the
    // index and the ICMS value stay open to typing.
    for (const auto& [nome, rotulo, campo, leitura] :
         {std::tuple{"edSaldoAnteriorCIAP", "Saldo anterior", "SALDO_ANTERIOR", true},
          std::tuple{"edValorParcelasCIAP", "Valor das parcelas", "VALOR_PARCELAS", true},
          std::tuple{"edSaidasTribExpCIAP", "Saídas trib/exp.", "VALOR_SAIDAS_TRIBEXP", false},
          std::tuple{"edTotalSaidasCIAP", "Total das saídas", "VALOR_TOTAL_SAIDAS", false},
          std::tuple{"edIndiceCIAP", "Índice", "INDICE", false},
          std::tuple{"edValorICMSCIAP", "Valor do ICMS", "VALOR_ICMS", false},
          std::tuple{"edOutrosCreditosCIAP", "Outros créditos", "OUTROS_CREDITOS", true}}) {
        CampoCadastro(*this, tsCIAP, nome, rotulo, &dsApuracaoCIAP, campo, x, 8, 100)->SetReadOnly(leitura);
        // Fields are 100 wide with a gap of 8: the seven start at 8, 116, 224 and so on to 656,
        // ending at 756, just inside the grid's right edge at 758. An eighth would pass it.
        x += 108;
    }

    // Shares its data source with the editors underneath, so the row selected here is the one they
    // show and change.
    grdMovimentacaoCIAP = GradeCadastro(*this, tsCIAP, "grdMovimentacaoCIAP", &dsMovimentacaoCIAP,
                                        {{"CODIGO_BEM", "Código", 80},
                                         {"DESCRICAO_BEM", "Descrição", 180},
                                         {"DATA", "Data", 76},
                                         {"TIPO", "Tipo", 60},
                                         {"VALOR_ICMS_OP", "ICMS / OP", 76},
                                         {"VALOR_ICMS_ST", "ICMS / ST", 76},
                                         {"VALOR_ICMS_FRETE", "ICMS / Frete", 76},
                                         {"VALOR_ICMS_DIFERENCIAL", "ICMS / Dif. Alíquota", 110},
                                         {"NUM_PARCELA", "Parcela", 50},
                                         {"VALOR_PARCELA", "Valor da parcela", 90}},
                                        8, 56, 750, 120);

    // The movement being edited.
    ui::TGroupBox* bem =
        ui::Place<ui::TGroupBox>(tsCIAP, this, "gbBemCIAP", 8, 182, 400, 70, "Cód. do Bem ou Componente");
    // Kept in a member because the "Novo" handler puts the focus here; fields whose pointer isn't
    // stored can only be reached by name.
    edCodigoBem = CampoCadastro(*this, bem, "edCodigoBem", "", &dsMovimentacaoCIAP, "CODIGO_BEM", 8, 4, 90);
    btnSelecionarBem = ui::Place<ui::TButton>(bem, this, "btnSelecionarBem", 102, 20, 24, 23, "...");
    btnSelecionarBem->SetHint("Pesquisar bem");
    // Typing a description opens the products search with it.
    CampoCadastro(*this, bem, "edDescricaoBem", "", &dsMovimentacaoCIAP, "DESCRICAO_BEM", 130, 4, 220);
    btnProdutosCIAP = ui::Place<ui::TButton>(bem, this, "btnProdutosCIAP", 354, 20, 28, 23, "+");
    btnProdutosCIAP->SetHint("Produtos");
    CampoCadastro(*this, tsCIAP, "edDataCIAP", "Data", &dsMovimentacaoCIAP, "DATA", 416, 186, 90);
    RotuloCadastro(*this, tsCIAP, "lbTipoCIAP", "Tipo", 514, 186);
    cbTipoCIAP = ui::Place<ui::TDBComboBox>(tsCIAP, this, "cbTipoCIAP", 514, 202, 246, 23);
    // Only the text of each pair goes into the list, in the order TiposMovimentacaoCIAP() gives.
    // As a csDropDownList the combo accepts no typed text, so a new type must be added to that
    // list to be selectable.
    for (const auto& [valor, texto] : TiposMovimentacaoCIAP()) cbTipoCIAP->Items().Add(texto);
    cbTipoCIAP->SetStyle(ui::csDropDownList);
    cbTipoCIAP->SetDataSource(&dsMovimentacaoCIAP);
    cbTipoCIAP->SetDataField("TIPO");
    // x starts over for the second row of fields, which are 116 wide in steps of 124: 8, 132, up
    // to 628.
    x = 8;
    for (const auto& [nome, rotulo, campo] :
         {std::tuple{"edICMSOpCIAP", "ICMS - Op. própria", "VALOR_ICMS_OP"},
          std::tuple{"edICMSSTCIAP", "ICMS - Subst. tributária", "VALOR_ICMS_ST"},
          std::tuple{"edICMSFreteCIAP", "ICMS - Frete", "VALOR_ICMS_FRETE"},
          std::tuple{"edICMSDifCIAP", "ICMS - Dif. alíquota", "VALOR_ICMS_DIFERENCIAL"},
          std::tuple{"edParcelaCIAP", "Parcela", "NUM_PARCELA"},
          std::tuple{"edValorParcelaCIAP", "Valor da parcela", "VALOR_PARCELA"}}) {
        CampoCadastro(*this, tsCIAP, nome, rotulo, &dsMovimentacaoCIAP, campo, x, 258, 116);
        x += 124;
    }
    // Takes the pointer by reference so that the form's member itself is set, not a copy; the
    // handlers below rely on it. The caption doubles as the hint, which is why "Mês anterior",
    // wider and with a longer hint, is built separately.
    auto botao = [&](ui::TButton*& b, const char* nome, const char* texto, int bx) {
        b = ui::Place<ui::TButton>(tsCIAP, this, nome, bx, 302, 80, 25, texto);
        b->SetHint(texto);
    };
    botao(btnNovaMovimentacaoCIAP, "btnNovaMovimentacaoCIAP", "Novo", 8);
    botao(btnAlterarMovimentacaoCIAP, "btnAlterarMovimentacaoCIAP", "Alterar", 94);
    botao(btnExcluirMovimentacaoCIAP, "btnExcluirMovimentacaoCIAP", "Excluir", 180);
    btnImportarCIAP = ui::Place<ui::TButton>(tsCIAP, this, "btnImportarCIAP", 266, 302, 120, 25, "Mês anterior");
    btnImportarCIAP->SetHint("Importar apuração do mês anterior");

    // The tab order matters: the OnChange handler picks the grid by index, 0 for the other credits
    // and 1 for the fiscal documents. Reordering or inserting tabs means changing those numbers
    // too.
    tabCIAP = ui::Place<ui::TTabSet>(tsCIAP, this, "tabCIAP", 8, 334, 750, 24);
    tabCIAP->Tabs().Add("Outros Créditos CIAP");
    tabCIAP->Tabs().Add("Documentos Fiscais");
    tabCIAP->TabsChanged();
    grdOutrosCreditosCIAP = GradeCadastro(*this, tsCIAP, "grdOutrosCreditosCIAP", &dsMovimentacaoCIAP_OC,
                                          {{"ITEM", "Item", 36},
                                           {"DATA_INICIAL", "Data inicial", 75},
                                           {"DATA_FINAL", "Data final", 75},
                                           {"NUM_PARCELA", "Nº parcela", 70},
                                           {"VALOR_PARCELA", "Valor da parcela", 95},
                                           {"VALOR_SAIDAS_OC", "Saídas - Outros Créditos", 130},
                                           {"VALOR_TOTAL_SAIDAS", "Total das saídas", 100},
                                           {"INDICE", "Índice", 60},
                                           {"VALOR_ICMS", "ICMS", 90}},
                                          8, 360, 750, 110);
    grdDocumentosCIAP = GradeCadastro(*this, tsCIAP, "grdDocumentosCIAP", &dsMovimentacaoCIAP_DF,
                                      {{"EMISSAO", "Emissão", 90},
                                       {"COD_PARTICIPANTE", "Código", 60},
                                       {"NOME_PARTICIPANTE", "Participante", 150},
                                       {"MODELO", "Mod.", 40},
                                       {"SERIE", "Série", 40},
                                       {"NUMERO", "Número", 60},
                                       {"CHAVE_NFE_CTE", "Chave", 150},
                                       {"DATA_EMISSAO", "Emissão", 76},
                                       {"ITEM", "Item", 40},
                                       {"CODIGO_ITEM", "Cód. item", 70},
                                       {"DESCRICAO_ITEM", "Descrição do item", 150}},
                                      8, 360, 750, 110);
    // Both detail grids occupy the same rectangle, so just one may be visible. Hiding this one
    // matches the starting tab 0 even before OnChange has run.
    grdDocumentosCIAP->SetVisible(false);
    // SetOptions replaces the whole set, so a flag not listed is off. dgEditing lets cells be
    // changed in place in these two grids; the movement grid is left as GradeCadastro made it.
    for (ui::TDBGrid* g : {grdOutrosCreditosCIAP, grdDocumentosCIAP})
        g->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                      ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
    tabCIAP->OnChange = [this](ui::TObject*) {
        grdOutrosCreditosCIAP->SetVisible(tabCIAP->TabIndex() == 0);
        grdDocumentosCIAP->SetVisible(tabCIAP->TabIndex() == 1);
    };
    tabCIAP->SetTabIndex(0);

    btnSelecionarBem->OnClick = [this](ui::TObject*) { MostrandoErro([this] { DMApuracao().SelecionarBem(); }); };
    btnProdutosCIAP->OnClick = [this](ui::TObject*) {
        // Opens the products window only if ClasseFormDoMenu finds something under this key;
        // otherwise the click does nothing and shows no message. The key must stay spelled exactly
        // as it is registered.
        MostrandoErro([] {
            if (ClasseFormDoMenu("ProdutosServios1")) MostrarFormCadastro<TFormProdutos>(true);
        });
    };
    btnImportarCIAP->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] { DMApuracao().ImportarCIAPMesAnterior(); });
    };
    btnNovaMovimentacaoCIAP->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] {
            DMApuracao().NovaMovimentacaoCIAP();
            // Reached only when the new movement was started without an exception. The CanFocus
            // test matters because focusing a hidden or disabled control raises an error.
            if (edCodigoBem->CanFocus()) edCodigoBem->SetFocus();
        });
    };
    btnAlterarMovimentacaoCIAP->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] { DMApuracao().AlterarMovimentacaoCIAP(); });
    };
    btnExcluirMovimentacaoCIAP->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] { DMApuracao().ExcluirMovimentacaoCIAP(); });
    };
}

}  // namespace quarv
