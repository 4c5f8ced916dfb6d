#pragma once
// "Duplicata - Seleção": the trade bills of a sale (one per receivable or one
// for the whole sale), of a renegotiation or of one document, on any of the
// bill forms; the choices of kind, form and layout are kept per user.
#include <functional>

#include "framework/UnitMSelecRel.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TComboBox;
class TEdit;
class TLabel;
class TRadioButton;
class TRadioGroup;
class TSpeedButton;
}  // namespace ui

namespace quarv {

// "Renegociação nº:": one renegotiation by its number, with a search button
// (also F5) over the renegotiations register.
class TFrameFiltroRenegociacao : public ui::TFrame {
public:
    explicit TFrameFiltroRenegociacao(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lbRenegociacao = nullptr;
    ui::TEditNumero* edNumero = nullptr;
    ui::TSpeedButton* btnPesquisar = nullptr;
    db::TIBDatabase* BancoDados = nullptr;   // null: the main connection

    // 0 when empty or not a number.
    int GetNumero() const;
    void Limpar();
    void Pesquisar();
    void Habilitar(bool v);
};

class TFormSEDuplicata : public TFormMSelecRel {
public:
    explicit TFormSEDuplicata(ui::TComponent* AOwner);

    ui::TRadioButton* rbPedido = nullptr;
    ui::TRadioButton* rbDocumento = nullptr;
    ui::TEditNumero* FramePedido = nullptr;   // sale number, empty = any
    TFrameFiltroRenegociacao* FrameRenegociacao = nullptr;
    ui::TEdit* edNumDocumento = nullptr;
    ui::TRadioGroup* rgValorDupli = nullptr;
    ui::TComboBox* cbFormulario = nullptr;
    ui::TEdit* edLayout = nullptr;
    ui::TSpeedButton* btnLayout = nullptr;
    ui::TButton* btnCriarModeloPadrao = nullptr;
    db::TIBDatabase* BancoDados = nullptr;   // null: the main connection

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // Writes the built-in layout beside the program and selects it.
    void CriarModeloPadrao();

private:
    void opcoesAlteradas();
};

void RegistrarSelecaoDuplicata();

}  // namespace quarv
