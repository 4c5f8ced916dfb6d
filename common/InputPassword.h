#pragma once
// The masked password prompt: a dialog measured in dialog units of its font
// (as the standard input box is), at most 20 characters, shown as "*".
#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

namespace quarv {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDivArredondado(int a, int b, int c);

class TFormInputPassword : public ui::TForm {
public:
    TFormInputPassword(ui::TComponent* AOwner, const std::string& Titulo, const std::string& Rotulo,
                       const std::string& Valor);
    ui::TLabel* lblPrompt = nullptr;
    ui::TEdit* edSenha = nullptr;
    ui::TButton* btnOk = nullptr;
    ui::TButton* btnCancelar = nullptr;
    // Dialog units: the average width of the 52 letters and the text height.
    int UnidadeLargura() const { return FLargura; }
    int UnidadeAltura() const { return FAltura; }

private:
    int FLargura = 0, FAltura = 0;
};

// True and the typed text in Valor after "Ok"; false, Valor unchanged, otherwise.
bool InputPasswordQuery(const std::string& Titulo, const std::string& Rotulo, std::string& Valor);
// The point of sale's name for the same prompt.
inline bool LerSenha(const std::string& Titulo, const std::string& Rotulo, std::string& Valor) {
    return InputPasswordQuery(Titulo, Rotulo, Valor);
}
// The typed text after "Ok", Padrao otherwise.
std::string InputPasswordBox(const std::string& Titulo, const std::string& Rotulo, const std::string& Padrao);

}  // namespace quarv
