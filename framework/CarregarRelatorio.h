#pragma once
// "Carregar Relatório": stores a template file from disk in the report store
// as the delivered version, under the name and title typed (the title is
// proposed from the file).
#include <string>
#include <vector>

#include "framework/UnitMDialogo.h"

namespace ui {
class TEdit;
class TLabel;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TdlgCarregarRelatorio : public TdlgModelo {
public:
    explicit TdlgCarregarRelatorio(ui::TComponent* AOwner = nullptr);
    ui::TLabel *lblNomeArquivo, *lblNome, *lblTitulo;
    ui::TEdit *edNomeArquivo, *edNome, *edTitulo;
    ui::TButton* btnAbrir;

    void btnAbrirClick();
    // Checks the fields and stores the file; true when stored (the dialog
    // then closes with OK).
    bool btnOkClick();
    // The title a template file carries (its root's description), "" when
    // the file is missing or carries none.
    static std::string LerTitulo(const std::string& Arquivo);
    // True when no edit is empty; otherwise "Informe o valor do campo %s"
    // for the first empty one, which takes the focus.
    bool ValidarCampos(const std::vector<std::pair<ui::TLabel*, ui::TEdit*>>& Campos);
};

}  // namespace quarv
