#pragma once
// "Análise": the laboratory results of the weighed and analysed lots.
#include <memory>
#include <string>
#include <vector>

#include "ore/JanelasMinerio.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TEdit;
class TMemo;
class TMenuItem;
class TPopupMenu;
class TStringGrid;
}  // namespace ui

namespace quarv::vovozez {

class TDMListaMinerio;

class TDMAnalise;

class TFormAnalise : public ui::TForm {
public:
    explicit TFormAnalise(ui::TComponent* AOwner);
    ~TFormAnalise() override;

    TDMAnalise& DM() { return *dm_; }
    ui::TStringGrid* grdEntradas;
    ui::TEdit *edData, *edLote, *edProduto, *edDestinatario, *edPesoUmido, *edUmidade, *edTeorFerro, *edTeorEstanho,
        *edPesoSeco, *edEstanhoContido, *edDataAnalise;
    ui::TEdit* edTeor[7];
    ui::TMemo* edLacre;
    ui::TButton *btnAlterar, *btnGravar, *btnDesistir, *btnExcluir, *btnFechar;
    // "Relatórios": "&Boletim de Análise...".
    ui::TButton* btnRelatorios;
    ui::TButton* BtHistoAlt;   // the lot's change history
    ui::TPopupMenu* MenuRelatorios;
    ui::TMenuItem* BoletimAnalise1;

    void Listar();
    void Mostrar();
    void Alterar();
    void Gravar();
    void Desistir();
    void Excluir();
    // The typed results go into the lot; dry weight and tin follow.
    void LerCampos();

private:
    void estados();
    std::unique_ptr<TDMAnalise> dm_;
    std::vector<int> ids_;
    TBotoesLista botoesLista_{};
    TDMListaMinerio* lista_;   // the list: all the window's rows, or those searched or filtered
};

}  // namespace quarv::vovozez
