#pragma once
// "ICMS DIFAL": the ICMS rate difference an interstate purchase owes, worked
// out for one entry item from its value, freight and rates. It only
// computes; the entry takes the result.
#include <memory>

#include "framework/UnitMDialogo.h"
#include "platform/rtl/Currency.h"

namespace quarv {

namespace compras {
class TFigura;
}

class TdlgICMSDIFALEntrada : public TdlgModelo {
public:
    explicit TdlgICMSDIFALEntrada(ui::TComponent* AOwner = nullptr);
    ~TdlgICMSDIFALEntrada() override;

    // Each setting recomputes what depends on it.
    void SetValor(rtl::Currency v);
    void SetValorFrete(rtl::Currency v);
    void SetAliqICMSItem(double v);
    void SetAliqICMSFrete(double v);
    // Below 100 %; a rate of 100 % or more leaves the internal base at 0 and
    // is refused by "OK".
    void SetAliqICMSInterno(double v);

    rtl::Currency GetValor() const;
    rtl::Currency GetValorFrete() const;
    rtl::Currency GetValorTotal() const;
    rtl::Currency GetValorICMSItem() const;
    rtl::Currency GetValorICMSFrete() const;
    rtl::Currency GetBaseCalcICMSInterno() const;
    rtl::Currency GetValorICMSInterno() const;
    rtl::Currency GetDebitoICMS() const;
    rtl::Currency GetCreditoICMS() const;
    rtl::Currency GetValorICMSDIFAL() const;

    std::unique_ptr<compras::TFigura> edValor, edValorFrete, edValorTotal, edAliqICMSItem, edValorICMSItem,
        edAliqICMSFrete, edValorICMSFrete, edAliqICMSInterno, edValorICMSInterno, edBaseCalcICMSInterno,
        edDebitoICMS, edCreditoICMS, edValorICMSDIFAL;

    // "OK": refused with a message while the internal rate is 100 % or more.
    void Confirmar();

private:
    void totais();
    void icmsItem();
    void icmsFrete();
    void credito();
    void baseInterna();
    void icmsInterno();
    void difal();
};

}  // namespace quarv
