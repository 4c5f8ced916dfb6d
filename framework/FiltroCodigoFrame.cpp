/*
 * Each override lets the base filter finish its change and then calls manter, which copies the
 * resulting code into the owner's variable.
 */
#include "framework/FiltroCodigoFrame.h"

namespace quarv {

void TFrameFiltroCodigo::SetVariavel(int* Variavel) {
    FVariavel = Variavel;
    manter();
}

// Typing 9 when no row has it leaves the description empty and stores 0; with
// FManterCodigoDesconhecido it stores 9.
void TFrameFiltroCodigo::manter() {
    if (FVariavel) *FVariavel = Descricao().empty() && !FManterCodigoDesconhecido ? 0 : GetCodigo();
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
