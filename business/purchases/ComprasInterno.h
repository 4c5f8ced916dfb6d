#pragma once
// Small helpers the purchase entry sources share.
#include <string>

#include "business/purchases/DadosCompras.h"
#include "platform/db/DB.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::compras {

inline std::string aparar(const std::string& s) { return rtl::Trim(s); }
inline bool iguaisSemCaixa(const std::string& a, const std::string& b) {
    return rtl::AnsiUpperCase(aparar(a)) == rtl::AnsiUpperCase(aparar(b));
}
inline rtl::Currency moeda(db::TDataSet& ds, const char* campo) { return ds.FieldByName(campo)->AsCurrency(); }
// A one-character flag stored as "S".
inline bool flagS(db::TDataSet& ds, const char* campo) {
    const std::string v = ds.FieldByName(campo)->AsString();
    return !v.empty() && (v[0] == 'S' || v[0] == 's');
}
inline rtl::Currency round2(rtl::Currency v) { return rtl::RoundCurrHalfUp(v, 2); }

// Controls of a data set disabled while the object lives.
class SemControles {
public:
    explicit SemControles(db::TDataSet& d) : d_(d) { d_.DisableControls(); }
    ~SemControles() { d_.EnableControls(); }
    SemControles(const SemControles&) = delete;
    SemControles& operator=(const SemControles&) = delete;

private:
    db::TDataSet& d_;
};

}  // namespace quarv::compras

namespace quarv {

// The values of one item the header follows (its snapshot).
struct TDMCompras::TItemValores {
    double Quant = 0;
    rtl::Currency Total, Desconto, Frete, Seguro, Despesas, Outros, IcmsST, IcmsMono, FcpST, Ipi, Deson, Difal, Cfem;
    std::string Descricao, Referencia, CodigoBarras;
};

}  // namespace quarv
