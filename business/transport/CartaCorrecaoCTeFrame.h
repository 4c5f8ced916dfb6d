#pragma once
// The corrections of one CT-e correction letter: the letter's number, date
// and registration, and its corrections, each naming a group and field of
// the CT-e layout picked from the catalogue. In edit mode the pick lists,
// item, value and add button show; read-only, only the letter and its grid.
#include <string>
#include <vector>

#include "platform/ui/Forms.h"

namespace db {
class TDataSource;
}
namespace ui {
class TButton;
class TComboBox;
class TDBEdit;
class TDBGrid;
class TLabel;
class TMemo;
class TMenuItem;
class TPopupMenu;
class TSpinEdit;
}  // namespace ui

namespace quarv {

class TFrameCartaCorrecaoCTe : public ui::TFrame {
public:
    explicit TFrameCartaCorrecaoCTe(ui::TComponent* AOwner = nullptr);

    ui::TDBEdit* edCCNumero;
    ui::TDBEdit* edCCData;
    ui::TDBEdit* edCCProtocoloAutorizacao;
    ui::TDBEdit* edCCDataHoraAutorizacao;
    ui::TComboBox* cbGrupoAlterado;
    ui::TComboBox* cbCampoAlterado;
    ui::TSpinEdit* edItemAlterado;
    ui::TMemo* mmValorAlterado;
    ui::TButton* btnAdicionarItem;
    ui::TDBGrid* grdItens;
    ui::TPopupMenu* pmItens;
    ui::TMenuItem* Removeritem1;

    void SetDataSourceCarta(db::TDataSource* Fonte);
    void SetDataSourceItens(db::TDataSource* Fonte);
    void SetEdicao(bool Edicao);

    void cbGrupoAlteradoChange();
    void btnAdicionarItemClick();
    void Removeritem1Click();

private:
    std::vector<ui::TControl*> edicao_;
    std::vector<ui::TLabel*> rotulosEdicao_;
    db::TDataSource* FCarta = nullptr;
    db::TDataSource* FItens = nullptr;
};

}  // namespace quarv
