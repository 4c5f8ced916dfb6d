/*
 * Builds the expense and revenue window in code and binds its controls to the register's record
 * through DSLocal. Both constructors end in montar, which creates the controls; FormCreate then
 * fills the income-statement combos once, while FormActivate refreshes the expense groups on each
 * return to the window. Two report menu items are added as well, and they use the data module's
 * connection when there is one.
 */
#include "registers/DespesaForm.h"

#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioDados.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/DespesaDados.h"
#include "registers/GrupoDados.h"
#include "registers/GrupoForm.h"

namespace quarv {

namespace {
// Places a label and, 16 pixels below it, a combo bound to campo. nome + 2 skips the "cb" prefix,
// so "cbGrupo" gets the label "lbGrupo"; a name passed here needs that two-letter prefix.
ui::TDBComboBox* combo(TFormMCadastro& f, ui::TWinControl* pai, const char* nome, const char* rotulo,
                       const char* campo, int x, int y, int largura) {
    RotuloCadastro(f, pai, std::string("lb") + (nome + 2), rotulo, x, y);
    auto* c = ui::Place<ui::TDBComboBox>(pai, &f, nome, x, y + 16, largura, 21);
    c->SetDataSource(&f.DSLocal);
    c->SetDataField(campo);
    return c;
}

// The form owns the item, so nobody frees it by hand. MenuRelatorios has to exist already, which
// holds because montar runs after the base constructor.
ui::TMenuItem* menu(TFormMCadastro& f, const char* nome, const char* caption, std::function<void()> acao) {
    auto* i = new ui::TMenuItem(&f);
    i->SetName(nome);
    i->SetCaption(caption);
    i->OnClick = [acao = std::move(acao)](ui::TObject*) { acao(); };
    f.MenuRelatorios->Items().Add(i);
    return i;
}
}  // namespace

TFormDespesa::TFormDespesa(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormDespesa::TFormDespesa(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

void TFormDespesa::montar() {
    SetName("FormDespesa");
    SetCaption("Despesas / receitas");
    edDespesa = CampoCadastro(*this, SBEdicao, "edDespesa", "Despesa / receita", "DESPESA", 8, 8, 300);
    cbGrupo = combo(*this, SBEdicao, "cbGrupo", "Grupo", "GRUPO", 8, 52, 300);
    ckOperacional = ui::Place<ui::TDBCheckBox>(SBEdicao, this, "ckOperacional", 8, 100, 200, 17, "Operacional");
    // These texts match the integers stored in DESPESA_OPERACIONAL; a new record starts with 1 and
    // so shows ticked.
    ckOperacional->ValueChecked = "1";
    ckOperacional->ValueUnchecked = "0";
    ckOperacional->SetDataSource(&DSLocal);
    ckOperacional->SetDataField("DESPESA_OPERACIONAL");
    gbDRE = ui::Place<ui::TGroupBox>(SBEdicao, this, "gbDRE", 8, 126, 420, 122, "DRE");
    cbGrupoDRE = combo(*this, gbDRE, "cbGrupoDRE", "Grupo:", "GRUPO_DRE", 8, 16, 400);
    cbSubgrupoDRE = combo(*this, gbDRE, "cbSubgrupoDRE", "Sub-grupo:", "SUBGRUPO_DRE", 8, 60, 400);
    // FDM is read when the item is clicked, not when the menu is built, so the report follows the
    // module the form has at that moment.
    HierarquiaDespesas1 = menu(*this, "HierarquiaDespesas1", "Hierarquia de despesas e receitas...",
                               [this] { RelatorioHierarquiaDespesas(FDM ? FDM->FBancoDados : nullptr); });
    HierarquiaDespesasDRE1 =
        menu(*this, "HierarquiaDespesasDRE1", "Hierarquia de despesas no DRE...", [this] { relatorioDRE(); });
}

void TFormDespesa::FormCreate(ui::TObject* Sender) {
    TFormMCadastro::FormCreate(Sender);
    // Read after the base FormCreate. Without a module bd is null and the lists come from the main
    // connection.
    db::TIBDatabase* bd = FDM ? FDM->FBancoDados : nullptr;
    cbGrupoDRE->Items().Clear();
    // The temporary list lives until the end of the statement, long enough for AddStrings to copy
    // its items.
    cbGrupoDRE->Items().AddStrings(*TDMDespesa::ListaGruposDRE(bd));
    cbSubgrupoDRE->Items().Clear();
    cbSubgrupoDRE->Items().AddStrings(*TDMDespesa::ListaSubgruposDRE(bd));
}

void TFormDespesa::FormActivate(ui::TObject* Sender) {
    TFormMCadastro::FormActivate(Sender);
    // Unlike the lists in FormCreate, this one is skipped without a connection, and the combo
    // keeps what it had.
    if (FDM && FDM->FBancoDados) PreencherCombo(*cbGrupo, *TDMGrupo::ListaGrupos("", FDM->FBancoDados));
}

void TFormDespesa::relatorioDRE() {
    db::TIBDatabase* bd = FDM ? FDM->FBancoDados : nullptr;
    std::string grupos, subgrupos;
    LerConfiguracao("dre.grupos", PadraoGruposDRE, false, grupos, bd);
    LerConfiguracao("dre.sub_grupos", PadraoSubgruposDRE, false, subgrupos, bd);
    TParametroArray parametros;
    // The report gets the whole setting text, still joined by ";", as one quoted literal;
    // QuotedStr doubles any apostrophe inside so that it can't end the literal early.
    AdicionarParametro(parametros, "GRUPOS_DRE", rtl::QuotedStr(grupos));
    AdicionarParametro(parametros, "SUBGRUPOS_DRE", rtl::QuotedStr(subgrupos));
    DMRelatorio().Executar("Despesas2", parametros, true);
}

TDMCadastro* TFormDespesa::CriarDM() { return ui::New<TDMDespesa>(this); }

void TFormDespesa::AoEntrarEdicao() {
    // A control that is hidden or disabled can't take the focus, hence the test first.
    if (edDespesa->CanFocus()) edDespesa->SetFocus();
}

const TTela* ClasseFormDespesa() { return ClasseFormDoMenu("Despesas1"); }

}  // namespace quarv
