/*
 * Builds capture records for test scripts: each starts zeroed, and texts are cut to fit their
 * fixed-size fields with room kept for the terminator.
 */
#include "payments/tef/testing/PGWebFalso.h"

#include <cstring>

namespace quarv::tef::teste {

namespace {
template <size_t N> void Copiar(char (&campo)[N], const std::string& v) {
    const size_t n = std::min(v.size(), N - 1);
    std::memcpy(campo, v.data(), n);
    campo[n] = '\0';
}
}  // namespace

PW_GetData RegistroPGWeb(uint8_t tipo, uint16_t identificador, const std::string& prompt) {
    PW_GetData r;
    std::memset(&r, 0, sizeof r);
    r.bTipoDeDado = tipo;
    r.wIdentificador = identificador;
    Copiar(r.szPrompt, prompt);
    return r;
}

void OpcaoPGWeb(PW_GetData& r, const std::string& texto, const std::string& valor) {
    // bNumOpcoesMenu is both the count and the next free entry, so options keep the order of the
    // calls.
    Copiar(r.vszTextoMenu[r.bNumOpcoesMenu], texto);
    Copiar(r.vszValorMenu[r.bNumOpcoesMenu], valor);
    ++r.bNumOpcoesMenu;
}

}  // namespace quarv::tef::teste
