#pragma once
// "ICMS-ST": the ICMS of tax substitution the buyer pays on an entry item,
// from its value, freight (counted only when FOB), the added-value margin,
// the ST rate and the credit. It only computes; the entry keeps the figures
// in the item's ICMS ST row.
#include <memory>

#include "framework/UnitMDialogo.h"
#include "platform/rtl/Currency.h"

namespace ui {
class TComboBox;
}

namespace quarv {

namespace compras {
class TFigura;
}

// The freight kinds of the worksheet (TIPO_FRETE).
enum TTipoFreteICMSST { tfCIF = 0, tfFOB = 1 };

class TdlgICMSSTEntrada : public TdlgModelo {
public:
    // Every figure starts at 0 and the freight as CIF.
    explicit TdlgICMSSTEntrada(ui::TComponent* AOwner = nullptr);
    ~TdlgICMSSTEntrada() override;

    // Each setting recomputes what depends on it (the stored figures are
    // loaded in the order of the row, so each ends as stored).
    void SetValor(rtl::Currency v);
    void SetTipoFrete(int v);
    void SetValorFrete(rtl::Currency v);
    void SetValorTotal(rtl::Currency v);
    void SetMargemICMSST(double v);
    void SetValorMargemICMSST(rtl::Currency v);
    void SetBaseCalcICMSST(rtl::Currency v);
    void SetAliqICMSST(double v);
    void SetValorICMSST(rtl::Currency v);
    void SetCreditoICMS(rtl::Currency v);
    void SetValorICMSRecolher(rtl::Currency v);

    rtl::Currency GetValor() const;
    int GetTipoFrete() const;
    rtl::Currency GetValorFrete() const;
    rtl::Currency GetValorTotal() const;
    double GetMargemICMSST() const;
    rtl::Currency GetValorMargemICMSST() const;
    rtl::Currency GetBaseCalcICMSST() const;
    double GetAliqICMSST() const;
    rtl::Currency GetValorICMSST() const;
    rtl::Currency GetCreditoICMS() const;
    rtl::Currency GetValorICMSRecolher() const;

    ui::TComboBox* cbTipoFrete = nullptr;
    std::unique_ptr<compras::TFigura> edValor, edValorFrete, edValorTotal, edMargemICMSST, edValorMargemICMSST,
        edBaseCalcICMSST, edAliqICMSST, edValorICMSST, edCreditoICMS, edValorICMSRecolher;

private:
    void total();
    void margem();
    void base();
    void st();
    void recolher();
};

}  // namespace quarv
