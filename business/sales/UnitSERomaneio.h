#pragma once
// "Romaneio de produtos - Seleção": the delivery list of an order batch, a
// text page of the goods of its orders (summed per product), optionally as
// a loading list grouped by section or by location, with or without values.
#include <string>

#include "framework/UnitMSelecRel.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TCheckBox;
}

namespace quarv {

class TPaginaTexto;
class TframeFiltroLotePedidos;

// The delivery list of the batch on the page (136 columns, 66 lines): the
// header on every page, one line per product, the grand total.
void MontarRomaneio(TPaginaTexto& Pagina, int Lote, bool Carregamento, bool AgruparSecao, bool AgruparLocacao,
                    bool MostrarValores, db::TIBDatabase* bd = nullptr);
// The list previewed (Visualizar) or printed.
void ImprimirRomaneio(int Lote, bool Carregamento, bool AgruparSecao, bool AgruparLocacao, bool MostrarValores,
                      bool Visualizar);
// The batch's cities, one text ("A, B").
std::string CidadesDoLote(int Lote, db::TIBDatabase* bd = nullptr);

class TFormSERomaneio : public TFormMSelecRel {
public:
    explicit TFormSERomaneio(ui::TComponent* AOwner);
    TframeFiltroLotePedidos* FrameLote = nullptr;
    ui::TCheckBox *chkCarregamento = nullptr, *chkAgruparSecao = nullptr, *chkAgruparLocacao = nullptr,
                  *chkMostrarValores = nullptr;
    // The caller's batch (0 from the menu), taken by every new selection.
    void SetLote(int Lote);
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    int FLote = 0;
};

}  // namespace quarv
