#pragma once
// The receipt document filter: a payment ("Pagamento:") or a receipt of a
// receivable ("Recebimento:") by its document and number, typed or chosen in
// the search window (the button or F5 in the document box).
#include <string>

#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TEdit;
class TLabel;
class TSpinEdit;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TframeFiltroItemDocumento : public ui::TFrame {
public:
    explicit TframeFiltroItemDocumento(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lbDocumento = nullptr;
    ui::TEdit* edDocumento = nullptr;
    ui::TSpinEdit* edNumero = nullptr;
    ui::TSpeedButton* btnPesquisar = nullptr;
    db::TIBDatabase* BancoDados = nullptr;   // null: the main connection

    // 0 payments, 1 receipts.
    int GetTipo() const { return FTipo; }
    void SetTipo(int Tipo);
    std::string GetDocumento() const;
    int GetNumero() const;
    void SetDocumento(const std::string& Documento, int Numero);
    void SetFocus();
    // The search window "Recibo" + kind over the payments or the receipts;
    // the chosen row's document and number go to the boxes.
    void Pesquisar();
    // The search select of the kind.
    static std::string SQLPesquisa(int Tipo);

private:
    int FTipo = 1;
};

}  // namespace quarv
