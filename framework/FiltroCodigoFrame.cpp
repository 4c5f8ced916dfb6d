#include "framework/FiltroCodigoFrame.h"

namespace quarv {

void TFrameFiltroCodigo::SetVariavel(int* Variavel) {
    FVariavel = Variavel;
    manter();
}

// A code whose row was not found keeps no restriction.
void TFrameFiltroCodigo::manter() {
    if (FVariavel) *FVariavel = Descricao().empty() ? 0 : GetCodigo();
}

void TFrameFiltroCodigo::Limpar() {
    TFrameFiltroCampoEstrangeiro::Limpar();
    manter();
}

void TFrameFiltroCodigo::BuscarPorCodigo() {
    TFrameFiltroCampoEstrangeiro::BuscarPorCodigo();
    manter();
}

void TFrameFiltroCodigo::CarregarRegistroAtual() {
    TFrameFiltroCampoEstrangeiro::CarregarRegistroAtual();
    manter();
}

}  // namespace quarv
