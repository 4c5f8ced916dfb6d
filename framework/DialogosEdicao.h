#pragma once
// Small modal editors used from many screens: one memo or text field of a
// record in a larger window (edited in place, so cancelling undoes nothing),
// a percentage, a quantity, and the person responsible for a financial entry.
#include <functional>
#include <string>

#include "platform/ui/Forms.h"

namespace db {
class TDataSource;
}
namespace ui {
class TButton;
class TDBEdit;
class TDBMemo;
class TEdit;
class TEditNumero;
class TLabel;
class TPanel;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TframeEdicaoCampoEstrangeiroLabelTop;

// "Editar: " + the field's display name; position, size and state kept.
class TFormEditarMemo : public ui::TForm {
public:
    explicit TFormEditarMemo(ui::TComponent* AOwner = nullptr);
    ui::TDBMemo* edMemo = nullptr;
    ui::TButton* btnOk = nullptr;
    void Editar(db::TDataSource* DataSource, const std::string& Campo);
};

// The field's display name; position kept; Esc closes, Enter moves on.
class TFormEditarTexto : public ui::TForm {
public:
    explicit TFormEditarTexto(ui::TComponent* AOwner = nullptr);
    ui::TDBEdit* edTexto = nullptr;
    ui::TButton* btnOk = nullptr;
    void Editar(db::TDataSource* DataSource, const std::string& Campo);
};


// "Calculadora": an arithmetic expression typed ("," or "." as the decimal
// separator; + - * / and parentheses), its value shown as it is typed.
class TFormCalculadora : public ui::TForm {
public:
    explicit TFormCalculadora(ui::TComponent* AOwner = nullptr);
    ui::TEdit* edExpressao = nullptr;
    ui::TLabel* lblResultado = nullptr;
    ui::TButton* btnOk = nullptr;
    ui::TButton* btnCancelar = nullptr;
    // False when the text is no expression of numbers.
    bool Resultado(double& Valor) const;
};
// Shows the calculator starting at Valor; true with the result after "OK".
bool Calculadora(double& Valor);

// "Calcular percentual".
class TFormCalcula : public ui::TForm {
public:
    explicit TFormCalcula(ui::TComponent* AOwner = nullptr);
    ui::TLabel* lblPercentual = nullptr;
    ui::TEditNumero* edPercentual = nullptr;
    ui::TSpeedButton* btnCalculadora = nullptr;
    ui::TButton* btnOk = nullptr;
    void SetCasasDecimais(int n) { FCasasDecimais = n; }
    int CasasDecimais() const { return FCasasDecimais; }
    double Percentual() const;
    // F4 or the button: the calculator, whose confirmed value fills the box.
    void AbrirCalculadora();
    // The box's number with the decimal places and a percent sign.
    void FormatarPercentual();

private:
    int FCasasDecimais = 2;
};
// Shows the percentage dialog; true with the typed value after "OK".
bool CalcularPercentual(double& Valor, int CasasDecimais = 2);

// "Quantidade".
class TFormQuant : public ui::TForm {
public:
    explicit TFormQuant(ui::TComponent* AOwner = nullptr);
    ui::TEditNumero* edQuant = nullptr;
    ui::TButton* btnOk = nullptr;
    ui::TButton* btnCancelar = nullptr;
    double GetQuantidade() const;
    void SetQuantidade(double Valor);
};

// "Responsável": the lookup panel over the caller's fields, enabled for a
// MASTER user only; "&Fechar" (or Esc) closes with OK, the changes staying.
class TdlgResponsavel : public ui::TForm {
public:
    TdlgResponsavel(ui::TComponent* AOwner, db::TDataSource* DataSource, const std::string& CampoCodigo,
                    const std::string& CampoNome, ui::TNotifyEvent OnPesquisar);
    ui::TPanel* pnlResponsavel = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* frameEdicaoResponsavel = nullptr;
    ui::TButton* btnFechar = nullptr;
    bool Master() const { return FMaster; }

private:
    bool FMaster = false;
};

}  // namespace quarv
