#pragma once
// The register window with a detail grid: GrdDetalhe on the first page shows
// the module's TabelaDetalhe (a TDMCadastro1xN), is editable only while the
// main record is being edited, keeps its column widths in the user's INI and
// offers a menu to remove rows and to find items. Descendant forms may attach
// the grid handlers below to grids of their own.
#include "framework/UnitMCadastro.h"
#include "platform/db/DB.h"

namespace ui {
class TColumn;
class TDBGrid;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

namespace quarv {

class TDMCadastro1xN;

class TFormMCadastro1xN : public TFormMCadastro {
public:
    explicit TFormMCadastro1xN(ui::TComponent* AOwner);
    TFormMCadastro1xN(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormMCadastro1xN() override;

    db::TDataSource DsDetalhe;
    ui::TDBGrid* GrdDetalhe = nullptr;
    ui::TPopupMenu* MenuGrid = nullptr;
    ui::TMenuItem* Removeritem1 = nullptr;       // "&Remover item", Ctrl+Delete
    ui::TMenuItem* Removertodos1 = nullptr;      // "Remover &todos..."
    ui::TMenuItem* N2 = nullptr;
    ui::TMenuItem* Localizar1 = nullptr;         // "Localizar...", Ctrl+F
    ui::TMenuItem* Localizarprximo1 = nullptr;   // "Localizar próximo", F3

    int FIndiceCampoAtual = 0;        // the grid's current field
    bool FLarguraAlterada = false;    // a column width was changed

    // The module as the master/detail register it is.
    TDMCadastro1xN* DM1xN() const;

    void FormCreate(ui::TObject* Sender) override;
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action) override;
    void FormDestroy(ui::TObject* Sender) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;

    // ---- Grid handlers (Sender is the grid) ----
    void GrdDetalheEnter(ui::TObject* Sender);
    void GrdDetalheExit(ui::TObject* Sender);
    void GrdDetalheColumnResized(ui::TObject* Sender, ui::TColumn* Column);
    void GrdDetalheTitleBtnClick(ui::TObject* Sender, ui::TColumn* Column);
    // Remembers the selected field; a read-only or hidden one is skipped.
    virtual void GrdDetalheColEnter(ui::TObject* Sender);
    // Attaches the handlers above to a grid.
    void LigarEventosGrade(ui::TDBGrid& Grade);

    // ---- Menu ----
    void Removeritem1Click(ui::TObject* Sender);
    void Removertodos1Click(ui::TObject* Sender);
    void Localizar1Click(ui::TObject* Sender);
    void Localizarprximo1Click(ui::TObject* Sender);

private:
    void montarDetalhe();
};

}  // namespace quarv
