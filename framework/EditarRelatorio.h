#pragma once
// "Editar relatório": the stored templates, filtered by a text found in the
// name or the title, those a user personalised in red; a template opens in
// the editor and comes back as the personalised version (with the change's
// justification), a personalised one reverts to the delivered version, and
// each shows its change history.
#include <memory>
#include <string>

#include "platform/db/DB.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBQuery.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBGrid;
class TEdit;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

namespace quarv {

class TDMRelatorio;

class TFormEditarRelatorio : public ui::TForm {
public:
    TFormEditarRelatorio(ui::TComponent* AOwner, int Usuario, db::TIBDatabase* bd = nullptr);
    ~TFormEditarRelatorio() override;

    ui::TEdit* edtFiltro;
    ui::TDBGrid* GrdRelatorios;
    ui::TButton *btnEditar, *btnFechar;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem *Editar1, *Reverter1, *Histricodealteraes1;
    db::TIBTransaction TRRelatorios;
    db::TIBQuery QyRelatorios;
    db::TDataSource DSRelatorios;

    void SetTamanhoMinimoJustificativa(int Tamanho);
    // The list again with the filter typed, on the same template when it
    // is still listed.
    void edtFiltroChange();
    void btnEditarClick();
    void Reverter1Click();
    void Histricodealteraes1Click();
    // The store of this window (its runs and edits, not the shared one's).
    TDMRelatorio& Store() { return *FDMRelatorio; }

private:
    int FUsuario;
    std::unique_ptr<TDMRelatorio> FDMRelatorio;
    std::string nomeAtual() const;
    void reabrir(const std::string& nome);
};

// The menu item "E&ditar relatórios...": the window for the logged-in user,
// with the company's minimum justification length, shown modally.
void RegistrarEdicaoRelatorios();

}  // namespace quarv
