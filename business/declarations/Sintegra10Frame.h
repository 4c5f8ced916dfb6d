#pragma once
// The options of the Sintegra file on the fiscal files dialog: the two codes
// of record 10 that the data does not give, the nature of the operations
// informed and the purpose of the file. They are not stored: every dialog
// starts from "3 - Totalidade das operações do informante" and "1 - Normal".
#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TComboBox;
}

namespace quarv {

class TFrameSintegra10 : public ui::TFrame {
public:
    explicit TFrameSintegra10(ui::TComponent* AOwner = nullptr);

    ui::TComboBox* cbCampo11;
    ui::TComboBox* cbCampo12;

    // "1" to "3" and "1" to "4": the chosen item's number.
    std::string CodNaturezaOperacao() const;
    std::string CodFinalidadeArquivo() const;
    // Nothing is stored.
    void GravarConfiguracao() {}
};

}  // namespace quarv
