#pragma once
// Goods by section and size: the sales, with model and colour
// ("VendasSecModCorTam1"), and the purchase entries by entry type (a layout
// of its own).
#include <string>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TComboBox;
class TEdit;
}  // namespace ui

namespace quarv {

class TframeFiltroDataIniFin;
class TframeFiltroFornecedor;
class TframeFiltroSecao;

// The combo's items replaced by the distinct values of a product column in
// order, the item chosen before chosen again; only the columns "MODELO" and
// "COR" of "PRODUTOS" may be read ("Coluna não permitida: %s.%s").
void CarregarValoresDistintos(ui::TComboBox& Combo, const std::string& Tabela, const std::string& Coluna);

// The title of the purchases layout: the entry type (or "(Compras)"), the
// period when both dates are given and the supplier's name.
std::string TituloComprasSecTam(bool TemTipo, const std::string& Tipo, rtl::TDateTime DataIni, rtl::TDateTime DataFin,
                                int Fornecedor);

class TFormSESecaoTamanho : public TFormMSelecRel {
public:
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroSecao* FrameSecao = nullptr;
    TframeFiltroFornecedor* FrameFornecedor = nullptr;
    ui::TEdit *edTamINI = nullptr, *edTamFIN = nullptr;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

protected:
    TFormSESecaoTamanho(ui::TComponent* AOwner, const char* Nome, const char* Titulo);
    void LimparComuns();
    int y = 0;
    int FSecao = 0, FFornecedor = 0;
};

class TFormSEVendasSecTam : public TFormSESecaoTamanho {
public:
    explicit TFormSEVendasSecTam(ui::TComponent* AOwner);
    ui::TComboBox *cbModelo = nullptr, *cbCor = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    TParametroArray Parametros() const;
};

class TFormSEComprasSecTam : public TFormSESecaoTamanho {
public:
    explicit TFormSEComprasSecTam(ui::TComponent* AOwner);
    ui::TComboBox* cbTipoEntrada = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

}  // namespace quarv
