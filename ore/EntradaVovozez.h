#pragma once
// "Entrada de Minério": billing the analysed lots. The lots listed above,
// the current one below with its valuation; "&Alterar" opens it for billing
// (an analysed lot takes the day's quotations and parameters), "&Gravar"
// saves it and writes its purchase and payable, "&Excluir" reverses the
// billing.
#include <memory>
#include <string>
#include <vector>

#include "ore/JanelasMinerio.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TMenuItem;
class TPopupMenu;
class TCheckBox;
class TComboBox;
class TEdit;
class TMemo;
class TStringGrid;
}  // namespace ui

namespace quarv::vovozez {

class TDMListaMinerio;

class TDMEntradaVovozez;
struct TLote;

class TFormEntradaVovozez : public ui::TForm {
public:
    explicit TFormEntradaVovozez(ui::TComponent* AOwner);
    ~TFormEntradaVovozez() override;

    TDMEntradaVovozez& DM() { return *dm_; }
    ui::TStringGrid* grdEntradas;
    ui::TCheckBox* chkCalcular;
    ui::TComboBox* cbCondicaoPagamento;
    ui::TComboBox* cbSituacao;
    ui::TMemo* edLacre;
    ui::TButton *btnAlterar, *btnGravar, *btnDesistir, *btnExcluir, *btnFechar;
    // "Relatórios": "Demonstrativo de Entrega...", "Demonstrativo - Lacres...",
    // "&Listagem...".
    ui::TButton* btnRelatorios;
    ui::TPopupMenu* MenuRelatorios;
    ui::TMenuItem *DemonstrativoEntrega1, *DemonstrativoLacres1, *Listagem1;
    ui::TButton* BtHistoAlt;   // the lot's change history
    // The field edits by column name ("VALOR_LME", "DESC_TEOR_ARSENIO").
    ui::TEdit* Campo(const std::string& coluna) const;

    // The lots in the list (analysed and later), the current one shown.
    void Listar();
    void Mostrar();
    void Alterar();
    void Gravar();
    void Desistir();
    void Excluir();
    // A typed value goes into the lot and the valuation runs again.
    void CampoAlterado(const std::string& coluna);

private:
    struct TCampo;
    void criar(const std::string& coluna, const std::string& rotulo, int x, int y, int w, bool editavel,
               ui::TWinControl* pai);
    void estados();
    std::unique_ptr<TDMEntradaVovozez> dm_;
    std::vector<std::unique_ptr<TCampo>> campos_;
    std::vector<int> ids_;
    TBotoesLista botoesLista_{};
    TDMListaMinerio* lista_;   // the list: all the window's rows, or those searched or filtered
};

}  // namespace quarv::vovozez
