/*
 * Builds and runs the edit form for standard texts, with a side panel that inserts merge fields.
 * Most controls are bound to their columns, but the text itself sits in a plain memo that the form
 * keeps in step by hand: DSLocalDataChange copies the column into it and BtGravarClick copies it
 * back before saving. Choosing a group fills the item list, and choosing an item writes its mark
 * into the memo.
 */
#include "registers/TextosForm.h"

#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastro.h"
#include "framework/Interfaces.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/PequenosCadastrosDados.h"

namespace quarv {

// Both constructors end in montar, so the controls are the same with a data module given or
// without one.
TFormTextos::TFormTextos(ui::TComponent* AOwner) : TFormMCadastroQUARV(AOwner) { montar(); }

TFormTextos::TFormTextos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastroQUARV(AOwner, DM, Liberar) {
    montar();
}

void TFormTextos::montar() {
    SetName("FormTextos");
    SetCaption("Textos");
    // The text and, beside it, the merge fields' panel.
    SetClientWidth(760);
    SetClientHeight(480);
    edCodigo = CampoCadastro(*this, SBEdicao, "edCodigo", "Código", "CODIGO", 8, 8, 60);
    edTitulo = CampoCadastro(*this, SBEdicao, "edTitulo", "Título", "TITULO", 76, 8, 300);
    rgTipo = CaixaOpcoesCadastro(*this, SBEdicao, "rgTipo", "Tipo", "TIPO",
                                 {{"NF - Informação Complementar", "0"}, {"NF - Observação", "1"}, {"Outros", "2"}}, 8,
                                 52, 220, 80);
    rgSituacao = CaixaOpcoesCadastro(*this, SBEdicao, "rgSituacao", "Situação:", "SITUACAO",
                                     {{"Ativo", "1"}, {"Inativo", "0"}}, 236, 52, 140, 80);
    chkCFOP5929 = MarcaCadastro(*this, SBEdicao, "chkCFOP5929", "Base para documentos fiscais com CFOP 5929 / 6929",
                                "CFOP_5929", "1", "0", 8, 140);
    chkCFOP5929->SetWidth(360);
    RotuloCadastro(*this, SBEdicao, "lblTexto", "Texto", 8, 164);
    // Not bound to a column: what is typed here reaches the record only through BtGravarClick.
    edTexto = ui::Place<ui::TMemo>(SBEdicao, this, "edTexto", 8, 180, 420, 200);
    pnlMalaDireta = ui::Place<ui::TPanel>(SBEdicao, this, "pnlMalaDireta", 436, 180, 180, 100);
    pnlMalaDireta->SetCaption("");
    RotuloCadastro(*this, pnlMalaDireta, "lblGrupo", "Grupo", 8, 4);
    cbGrupo = ui::Place<ui::TComboBox>(pnlMalaDireta, this, "cbGrupo", 8, 20, 164, 21);
    // A pure list with no free typing, so GrupoEscolhido can compare the text with the names added
    // below.
    cbGrupo->SetStyle(ui::csDropDownList);
    for (const char* g : {"Dados do Contrato", "Funções", "Sistema"}) cbGrupo->Items().Add(g);
    cbGrupo->OnChange = [this](ui::TObject*) { GrupoEscolhido(); };
    RotuloCadastro(*this, pnlMalaDireta, "lblItem", "Item", 8, 48);
    cbItem = ui::Place<ui::TComboBox>(pnlMalaDireta, this, "cbItem", 8, 64, 164, 21);
    cbItem->SetStyle(ui::csDropDownList);
    cbItem->OnChange = [this](ui::TObject*) { ItemEscolhido(); };
}

void TFormTextos::FormCreate(ui::TObject* Sender) {
    TFormMCadastroQUARV::FormCreate(Sender);
    auto* dm = dynamic_cast<TDMTextos*>(FDM);
    // With no module, or one of another class, the cast gives null and the panel is hidden.
    pnlMalaDireta->SetVisible(dm && dm->FMalaDireta);
}

void TFormTextos::FormShow(ui::TObject* Sender) {
    TFormMCadastroQUARV::FormShow(Sender);
    // Covers a form that opens on a record already being edited, once the base class has finished
    // showing it.
    if (FDM && FDM->EmEdicao()) AoEntrarEdicao();
}

TDMCadastro* TFormTextos::CriarDM() { return ui::New<TDMTextos>(this); }

void TFormTextos::AoEntrarEdicao() {
    // Setting the focus on a control that cannot take it is an error, hence the test.
    if (rgTipo->CanFocus()) rgTipo->SetFocus();
}

void TFormTextos::BtGravarClick(ui::TObject* Sender) {
    // Must come before the base method, which does the saving; afterwards the typed text would
    // miss the record.
    if (FDM && FDM->EmEdicao()) FDM->TabelaPrincipal.FieldByName("TEXTO")->SetAsString(edTexto->Text());
    TFormMCadastroQUARV::BtGravarClick(Sender);
}

void TFormTextos::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastroQUARV::DSLocalDataChange(Sender, Field);
    // A null field means the record as a whole may have changed. A change in another column, such
    // as the title, is ignored, so it does not overwrite text typed but not yet stored.
    if (Field && Field->FieldName() != "TEXTO") return;
    db::TDataSet* d = Sender.DataSet();
    const std::string texto = d && d->Active() && !d->IsEmpty() ? d->FieldByName("TEXTO")->AsString() : std::string();
    // During editing the memo is rewritten only when the text differs, since setting it again
    // would disturb the cursor.
    if (!FDM || !FDM->EmEdicao() || edTexto->Text() != texto) edTexto->SetText(texto);
}

void TFormTextos::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastroQUARV::DSLocalStateChange(Sender);
    edTexto->SetReadOnly(!(FDM && FDM->EmEdicao()));
}

void TFormTextos::GrupoEscolhido() {
    // Emptied first, so items of the previous group never mix with the new ones.
    cbItem->Items().Clear();
    const std::string grupo = cbGrupo->Text();
    if (grupo == "Dados do Contrato") {
        // The contract fields come from the data module; with one of another class the list stays
        // empty.
        if (auto* dm = dynamic_cast<TDMTextos*>(FDM)) cbItem->Items().AddStrings(*dm->CamposContrato());
    } else if (grupo == "Funções") {
        for (const char* i : {"PARACADAREGISTRO()", "EXTENSO()", "SEMAIORZERO()", "SEIGUALZERO()", "MONEY()",
                              "FORMATFLOAT()", "FORMATMASKTEXT()", "STRTAMFIXO()"})
            cbItem->Items().Add(i);
    } else if (grupo == "Sistema") {
        for (const char* i : {"DATA_EXTENSO()", "DATA()"}) cbItem->Items().Add(i);
    }
}

void TFormTextos::ItemEscolhido() {
    // Outside editing the memo is read-only, and an index below 0 means that no item is chosen.
    if (!FDM || !FDM->EmEdicao() || cbItem->ItemIndex() < 0) return;
    // Group "Sistema" with item "DATA()" inserts <<Sistema:DATA()>> at the cursor, in place of any
    // selected text.
    edTexto->SetSelText("<<" + cbGrupo->Text() + ":" + cbItem->Text() + ">>");
}

// Looks the class up by the menu item name, which must match the one given in
// RegistrarCadastrosPessoas.
const TTela* ClasseFormTextos() { return ClasseFormDoMenu("Textos1"); }

}  // namespace quarv
