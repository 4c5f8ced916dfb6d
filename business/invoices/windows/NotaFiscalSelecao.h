#pragma once
// "Nota fiscal - Seleção": the document of a fiscal note chosen by its id,
// or of a range of note numbers: the DANFE or DANFCE (55, 65), the DANFSe
// (3E), or the paper notes on pre-printed forms with a built-in or custom
// layout; and "Gerar nota fiscal".
#include <string>

#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/UnitMSelecRel.h"

namespace ui {
class TComboBox;
class TEdit;
class TLabel;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TEdicaoNumero;
class TFrameModeloDF;

// The note filter: the id, the recipient's name of the note, the search of
// the note register (F5 or the button).
class TframeFiltroNotaFiscal : public TFrameFiltroCampoEstrangeiro {
public:
    explicit TframeFiltroNotaFiscal(ui::TComponent* AOwner = nullptr);
    int GetIDNotaFiscal() const { return GetCodigo(); }
    void SetIDNotaFiscal(int Id) { SetCodigo(Id); }
    void Clear() { Limpar(); }
    // The name of the note with the typed id (empty when none).
    void BuscarPorCodigo() override;
};

class TFormSENotaFiscal : public TFormMSelecRel {
public:
    explicit TFormSENotaFiscal(ui::TComponent* AOwner);

    ui::TButton* btnGerarNF = nullptr;
    TframeFiltroNotaFiscal* FrameNF = nullptr;
    TFrameModeloDF* FrameModeloDF = nullptr;
    ui::TLabel* lbSerie = nullptr;
    ui::TEdit* edSerie = nullptr;
    ui::TLabel *lbNumero = nullptr, *lbInicial = nullptr, *lbFinal = nullptr;
    TEdicaoNumero* edNotaInicial = nullptr;
    TEdicaoNumero* edNotaFinal = nullptr;
    ui::TLabel* lbLayoutNF = nullptr;
    ui::TComboBox* cbLayoutNF = nullptr;
    ui::TLabel* lbArquivoLayout = nullptr;
    ui::TEdit* edLayoutNF = nullptr;
    ui::TSpeedButton* btnLayoutNF = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void FormActivate();
    void FrameModeloDFChange();
    void cbLayoutNFChange();
    void btnGerarNFClick();

private:
    // The custom layout file a selection offers: the delivered (or the
    // user's own) first form, then the machine's and the user's choices.
    std::string LayoutOferecido();
};

}  // namespace quarv
