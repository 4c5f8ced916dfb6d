/*
 * Builds the window where an index's value is entered for a date, and links its keys to the index
 * search and register. The search itself runs in the TDMVariacaoIndices module, which fills the
 * abbreviation, name and value fields, so the window copies nothing between controls.
 */
#include "registers/VariacaoIndices.h"

#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StockGlyphs.h"
#include "registers/Indices.h"
#include "registers/VariacaoIndicesDados.h"

namespace quarv {

TFormVariacaoIndices::TFormVariacaoIndices(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormVariacaoIndices::TFormVariacaoIndices(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

void TFormVariacaoIndices::montar() {
    SetName("FormVariacaoIndices");
    SetCaption("Índices");
    edID = CampoCadastro(*this, SBEdicao, "edID", "ID:", "ID", 8, 8, 70);
    // The ID comes from a generator, so it is shown greyed, can't be typed and is skipped by Tab.
    edID->SetReadOnly(true);
    edID->SetColor(ui::clBtnFace);
    edID->TabStop = false;
    edData = CampoCadastro(*this, SBEdicao, "edData", "Data:", "DATA", 8, 52, 90);
    edSigla = CampoCadastro(*this, SBEdicao, "edSigla", "Índice:", "SIGLA", 8, 96, 43);
    // Placed by hand, without a label, to sit beside the abbreviation: 8 + 43 ends at 51, and a
    // gap of 2 gives 53. The button follows in the same way, 53 + 134 + 2 = 189.
    edIndice = ui::Place<ui::TDBEdit>(SBEdicao, this, "edIndice", 53, 112, 134, 21);
    edIndice->SetDataSource(&DSLocal);
    edIndice->SetDataField("INDICE");
    btnPesquisarIndice = ui::Place<ui::TSpeedButton>(SBEdicao, this, "btnPesquisarIndice", 189, 111, 23, 22);
    btnPesquisarIndice->Flat = true;
    btnPesquisarIndice->SetHint("Pesquisar (F5)");
    ui::LoadStockGlyph(btnPesquisarIndice->Glyph(), "search");
    btnPesquisarIndice->OnClick = [this](ui::TObject*) { Dados().PesquisarIndice(); };
    edValor = CampoCadastro(*this, SBEdicao, "edValor", "Valor:", "VALOR", 8, 140, 100);
    edValor->AceitaNegativo = true;   // an index falls too (a month of deflation)
    for (ui::TDBEdit* e : {edSigla, edIndice})
        e->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) { tecla(k); };
}

void TFormVariacaoIndices::tecla(ui::TKey& Key) {
    if (Key == ui::VK_F5) {
        // Zeroing the key marks it as handled; F5 then takes the same path as a click on the
        // button.
        Key = 0;
        btnPesquisarIndice->Click();
    } else if (Key == ui::VK_F6) {
        Key = 0;
        // Only while the user may see the index register's menu item.
        if (const TTela* tela = ClasseFormDoMenu("ndices1"))
            MostrarFormCadastro(ClasseFormCadastroDeTela(tela), false);
    }
}

TDMCadastro* TFormVariacaoIndices::CriarDM() { return ui::New<TDMVariacaoIndices>(this); }

// The cast is unchecked, so a module passed to the constructor must be a TDMVariacaoIndices.
TDMVariacaoIndices& TFormVariacaoIndices::Dados() { return static_cast<TDMVariacaoIndices&>(*GetDM()); }

void TFormVariacaoIndices::AoEntrarEdicao() {
    if (edData->CanFocus()) edData->SetFocus();
}

// These names must match the menu items; F6 looks the index register up by the first.
void RegistrarTelasIndices() {
    RegistrarTela<TFormIndices>("ndices1");
    RegistrarTela<TFormVariacaoIndices>("Variaodendices1");
}

}  // namespace quarv
