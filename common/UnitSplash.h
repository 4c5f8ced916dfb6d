#pragma once
// The start-up splash: a round window with the program's name, version and a
// status line that the start-up steps write to.
#include <string>
#include <string_view>

#include "common/Splash.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// A label drawn over its shadow (a copy one pixel down and right).
struct TLabelSombreado {
    ui::TLabel* Sombra = nullptr;
    ui::TLabel* Texto = nullptr;
    void SetCaption(std::string_view s);
    const std::string& Caption() const;
};

class TFormSplash : public ui::TForm {
public:
    explicit TFormSplash(ui::TComponent* AOwner);
    ui::TShape* Shape1;
    TLabelSombreado Label1;   // "Q U A R V"
    TLabelSombreado Label2;   // "Gestão Empresarial"
    TLabelSombreado Label3;   // version and build
    TLabelSombreado Label4;   // status

private:
    void FormCreate();
};

// The splash while it lives, else null.
TFormSplash* FormSplash();

}  // namespace quarv
