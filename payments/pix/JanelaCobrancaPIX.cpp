#include "payments/pix/JanelaCobrancaPIX.h"

#include "platform/rtl/Exception.h"

namespace quarv {

namespace {
TJanelaCobrancaPIX& janela() {
    static TJanelaCobrancaPIX j;
    return j;
}
}  // namespace

void RegistrarJanelaCobrancaPIX(TJanelaCobrancaPIX j) { janela() = std::move(j); }

bool MostrarJanelaCobrancaPIX(const TCobrancaPIXJanela& cobranca) {
    if (!janela()) throw rtl::Exception("Janela de cobrança PIX não disponível");
    return janela()(cobranca);
}

}  // namespace quarv
