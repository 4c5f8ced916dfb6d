/*
 * Holds the document type register window and a small frame that picks a type by its prefix. The
 * window binds its controls to fields of a TDMTipoDocumento, while the frame keeps a module of its
 * own for lookups and searches. In the frame, typing and searching both lead to prefixoAlterado,
 * which refreshes the description and tells the listener.
 */
#include "business/finance/UnitTipoDocumento.h"

#include "business/finance/TipoDocumentoDados.h"
#include "business/finance/UnitContas.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoConta.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

TFormTipoDocumento::TFormTipoDocumento(ui::TComponent* AOwner) : TFormMCadastroQUARV(AOwner) { montar(); }

TFormTipoDocumento::TFormTipoDocumento(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastroQUARV(AOwner, DM, Liberar) {
    montar();
}

// Gives null when the module handed to the second constructor is of another class, so callers
// count on a TDMTipoDocumento.
TDMTipoDocumento* TFormTipoDocumento::DMTipoDocumento() const { return dynamic_cast<TDMTipoDocumento*>(FDM); }

TDMCadastro* TFormTipoDocumento::CriarDM() { return ui::New<TDMTipoDocumento>(this); }

void TFormTipoDocumento::montar() {
    SetName("FormTipoDocumento");
    SetCaption("Tipos de Documento");
    SetClientWidth(700);
    SetClientHeight(380);
    edPrefixo = CampoCadastro(*this, SBEdicao, "edPrefixo", "Prefixo", "PREFIXO", 8, 4, 60);
    edDescricao = CampoCadastro(*this, SBEdicao, "edDescricao", "Descrição", "DESCRICAO", 76, 4, 300);
    // Each pair is a caption and the value kept in DC: captions may be reworded, but the letters
    // are data.
    rgDC = CaixaOpcoesCadastro(*this, SBEdicao, "rgDC", "Tipo D/C", "DC",
                               {{"Débito em conta / Gerar conta a receber", "D"},
                                {"Crédito em conta / Gerar conta a pagar", "C"}},
                               8, 50, 368, 60);
    FrameConta = ColocarFrame<TFrameEdicaoConta>(SBEdicao, this, "FrameConta", 8, 118, 460);
    // The module is looked up at the click, not captured here, so the search uses the one the form
    // holds at that moment.
    FrameConta->Inicializar(
        "Conta", &DSLocal, "CONTA", "NUMERO_CONTA", "DESCRICAO_CONTA",
        [this](ui::TObject*) { MostrandoErro([this] { DMTipoDocumento()->PesquisarConta(); }); }, ClasseFormContas());
}

void TFormTipoDocumento::AoEntrarEdicao() {
    if (edPrefixo->CanFocus()) edPrefixo->SetFocus();
}

TClasseFormCadastro ClasseFormTipoDocumento() { return ClasseFormCadastro<TFormTipoDocumento>(); }

// ---- The filter frame ----------------------------------------------------------------------

TFrameFiltroTipoDocumento::TFrameFiltroTipoDocumento(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("FrameFiltroTipoDocumento");
    SetBounds(0, 0, 330, 40);
    lbCaption = ui::Place<ui::TLabel>(this, this, "lbCaption", 0, 0, 140, 13, "Tipo de documento:");
    edPrefixo = ui::Place<ui::TEdit>(this, this, "edPrefixo", 0, 16, 50, 21);
    edPrefixo->SetMaxLength(3);
    edDescricao = ui::Place<ui::TEdit>(this, this, "edDescricao", 54, 16, 246, 21);
    edDescricao->SetReadOnly(true);
    edDescricao->TabStop = false;
    btnPesquisar = ui::Place<ui::TSpeedButton>(this, this, "btnPesquisar", 304, 16, 23, 21);
    btnPesquisar->Flat = true;
    btnPesquisar->SetHint("Pesquisar (F5)");
    ui::LoadStockGlyph(btnPesquisar->Glyph(), "search");
    btnPesquisar->ShowHint = true;
    btnPesquisar->OnClick = [this](ui::TObject*) { MostrandoErro([this] { Pesquisar(); }); };
    // Wired before FDM exists, so no prefix may be set until the constructor has finished:
    // prefixoAlterado looks any non-empty one up in FDM.
    edPrefixo->OnChange = [this](ui::TObject*) { prefixoAlterado(); };
    edPrefixo->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        // Zeroing the key marks F5 as handled.
        k = 0;
        MostrandoErro([this] { Pesquisar(); });
    };
    // Made without an owner, hence the explicit Free in the destructor.
    FDM = ui::New<TDMTipoDocumento>(nullptr, nullptr, true);
}

TFrameFiltroTipoDocumento::~TFrameFiltroTipoDocumento() { ui::Free(FDM); }

void TFrameFiltroTipoDocumento::Limpar() {
    edPrefixo->SetText("");
    edDescricao->SetText("");
}

std::string TFrameFiltroTipoDocumento::GetPrefixo() const { return rtl::Trim(edPrefixo->Text()); }

void TFrameFiltroTipoDocumento::prefixoAlterado() {
    // Cleared first so that an unknown prefix never keeps the previous type's description. If only
    // "DUP" exists, "D" and "DU" leave it blank and "DUP" fills it.
    edDescricao->SetText("");
    const std::string prefixo = GetPrefixo();
    if (!prefixo.empty() && FDM->Localizar("PREFIXO", prefixo, 0, false))
        edDescricao->SetText(FDM->TabelaPrincipal.FieldByName("DESCRICAO")->AsString());
    // Runs for unknown and empty prefixes too, so a listener can't take GetPrefixo as an existing
    // type.
    if (OnAlterar) OnAlterar(this);
}

void TFrameFiltroTipoDocumento::Pesquisar() {
    // Only the prefix is written; the description follows through edPrefixo's OnChange. A search
    // that returns false leaves both fields as they were.
    if (FDM->Pesquisar()) edPrefixo->SetText(FDM->TabelaPrincipal.FieldByName("PREFIXO")->AsString());
}

}  // namespace quarv
