/*
 * Puts an abbreviation box in front of the foreign-key filter and hides the code box, which goes
 * on holding the value that the base class works with. Leaving the abbreviation box locates the
 * record, writes its code and runs the normal lookup; a lookup by code goes the other way and
 * fills in the abbreviation. Writes made by the program are wrapped in SemAlteracao, so that the
 * change handlers do not take them for typing.
 */
#include "framework/FiltroFormaPagtoFrame.h"

#include "framework/CampoEstrangeiroDados.h"
#include "framework/DadosMCadastro.h"
#include "platform/rtl/Format.h"

namespace quarv {

TFrameFiltroFormaPagto::TFrameFiltroFormaPagto(ui::TComponent* AOwner) : TFrameFiltroCampoEstrangeiro(AOwner) {
    SetBounds(0, 0, 319, 22);
    edSigla = ui::Place<ui::TEdit>(this, this, "edSigla", 83, 0, 34, 21);
    edSigla->SetTabOrder(0);
    edCodigo->Hide();
    // The base frame's description and button move to make room for the acronym.
    edDescricao->SetBounds(121, 0, 169, 21);
    btnPesquisar->SetBounds(296, 0, 23, 22);
    lbCaption->FocusControl = edSigla;
    // A typed abbreviation makes the shown description stale, so it is cleared at once; the search
    // itself waits until the box is left. The guard skips changes the program makes, such as
    // filling the abbreviation after a lookup.
    edSigla->OnChange = [this](ui::TObject*) {
        if (FSemAlteracao) return;
        SemAlteracao([&] { edDescricao->Clear(); });
    };
    edSigla->OnExit = [this](ui::TObject*) { SiglaConfirmada(); };
    edSigla->OnKeyDown = [this](ui::TObject* s, ui::TKey& k, ui::TShiftState sh) { Tecla(s, k, sh); };
}

void TFrameFiltroFormaPagto::Inicializar(std::string_view Caption, TDMCadastro* DataModule,
                                         std::string_view CampoCodigo, std::string_view CampoSigla,
                                         std::string_view CampoDescricao, std::string_view DisplayFormat,
                                         TFormRelacionado ClasseForm) {
    TFrameFiltroCampoEstrangeiro::Inicializar(Caption, DataModule, CampoCodigo, CampoDescricao, DisplayFormat,
                                              std::move(ClasseForm));
    SetCampoSigla(CampoSigla);
}

std::string TFrameFiltroFormaPagto::GetCampoSigla() const { return NomeCampoDaColuna(FCampoSigla); }

// Goes from abbreviation to code: locate the row, copy its code into the hidden box, then let
// BuscarPorCodigo fill the rest.
void TFrameFiltroFormaPagto::SiglaConfirmada() {
    // Stops a delayed search that may still be pending, so it does not run on top of this one.
    tmrPesquisa->SetEnabled(false);
    const std::string sigla = edSigla->Text();
    if (sigla.empty() || !FDataModule) return;
    if (!FDataModule->Localizar(FCampoSigla, sigla, 0, false) || !ModuloTemRegistro(FDataModule)) {
        // The message names the field by its display label, or by its plain name when the dataset
        // lacks the field, as in "Nome 'X' não encontrado".
        db::TField* campo = FDataModule->TabelaPrincipal.FindField(GetCampoSigla());
        throw rtl::Exception(rtl::Format(MsgNaoEncontrado, {campo ? campo->DisplayLabel() : GetCampoSigla(), sigla}));
    }
    const int codigo = FDataModule->TabelaPrincipal.FieldByName(GetCampoCodigo())->AsInteger();
    SemAlteracao([&] { edCodigo->SetValor(codigo, false); });
    BuscarPorCodigo();
    // Raised in addition to the event of the lookup itself, so one confirmed abbreviation notifies
    // the owner twice.
    Alterado();
}

// The base lookup positions the module first; the abbreviation is then read from that row. With no
// row, the box keeps its text.
void TFrameFiltroFormaPagto::BuscarPorCodigo() {
    TFrameFiltroCampoEstrangeiro::BuscarPorCodigo();
    if (!ModuloTemRegistro(FDataModule)) return;
    const std::string sigla = FDataModule->TabelaPrincipal.FieldByName(GetCampoSigla())->AsString();
    SemAlteracao([&] { edSigla->SetText(sigla); });
}

void TFrameFiltroFormaPagto::CarregarRegistroAtual() {
    // The abbreviation is filled before the base method runs, so whatever the base triggers
    // already sees the new one.
    if (ModuloTemRegistro(FDataModule)) {
        const std::string sigla = FDataModule->TabelaPrincipal.FieldByName(GetCampoSigla())->AsString();
        SemAlteracao([&] { edSigla->SetText(sigla); });
    }
    TFrameFiltroCampoEstrangeiro::CarregarRegistroAtual();
}

void TFrameFiltroFormaPagto::Limpar() {
    TFrameFiltroCampoEstrangeiro::Limpar();
    SemAlteracao([&] { edSigla->Clear(); });
}

void TFrameFiltroFormaPagto::AtualizarHabilitacao() {
    TFrameFiltroCampoEstrangeiro::AtualizarHabilitacao();
    edSigla->SetEnabled(Enabled());
}

// The frame takes the focus first and passes it to the abbreviation box, since the code box is
// hidden.
void TFrameFiltroFormaPagto::SetFocus() {
    if (CanFocus()) ui::TFrame::SetFocus();
    if (edSigla->CanFocus()) edSigla->SetFocus();
}

}  // namespace quarv
