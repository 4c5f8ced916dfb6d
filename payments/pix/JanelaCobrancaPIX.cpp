/*
 * Holds the process's one charge window callback, which must be registered before a charge is
 * shown, and checks who may confirm a payment by hand.
 */
#include "payments/pix/JanelaCobrancaPIX.h"

#include "platform/rtl/Exception.h"

namespace quarv {

namespace {
TJanelaCobrancaPIX& janela() {
    // Built on first call, so registering during static initialisation also works.
    static TJanelaCobrancaPIX j;
    return j;
}
}  // namespace

void RegistrarJanelaCobrancaPIX(TJanelaCobrancaPIX j) { janela() = std::move(j); }

bool MostrarJanelaCobrancaPIX(const TCobrancaPIXJanela& cobranca) {
    if (!janela()) throw rtl::Exception("Janela de cobrança PIX não disponível");
    return janela()(cobranca);
}

void AutorizarConfirmacaoManualPIX(const TUsuario& usuario, const TAutorizarPIX& Autorizar) {
    if (usuario.Master || usuario.EstornarCobrancaPIX) return;
    TUsuario autorizador;
    if (Autorizar) Autorizar("Confirmar cobrança PIX manualmente", autorizador);
    // Rights filled in with code 0 still authorise nobody.
    if (autorizador.Codigo > 0 && (autorizador.Master || autorizador.EstornarCobrancaPIX)) return;
    throw rtl::Exception("Usuário sem permissões suficientes para esta operação");
}

}  // namespace quarv
