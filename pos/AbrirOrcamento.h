#pragma once
// The insert dialog of the sale screen: which kind of stored record (order,
// ficha or package) and its number. The kind is the terminal's, written to
// its configuration as soon as it is ticked.
#include <string>

#include "platform/ui/Forms.h"
#include "pos/Configuracoes.h"

namespace ui {
class TRadioButton;
class TEditNumero;
class TLabel;
class TButton;
}  // namespace ui

namespace quarv::pdv {

// The label of a kind: "Informe o número do pedido:" ...
const char* RotuloChaveConjunto(TChaveConjunto chave);

class TdlgInserirConjunto : public ui::TForm {
public:
    explicit TdlgInserirConjunto(ui::TComponent* owner = nullptr);

    ui::TRadioButton* rbPedido;
    ui::TRadioButton* rbFicha;
    ui::TRadioButton* rbPacote;
    ui::TLabel* lblNumero;
    ui::TEditNumero* edNumero;
    ui::TButton* btnOK;
    ui::TButton* btnCancelar;

    // The ticked kind ("Não foi possível determinar a chave do conjunto"
    // when none is); writing ticks it.
    TChaveConjunto ChaveConjunto() const;
    void SetChaveConjunto(TChaveConjunto chave);
    // The number typed (0 when none), read as every number typed in the
    // windows; a text that is no number is refused naming the kind ticked.
    // Writing shows it with seven digits.
    int Numero() const;
    void SetNumero(int numero);

    void FormShow();

private:
    void Marcado(TChaveConjunto chave);
};

}  // namespace quarv::pdv
