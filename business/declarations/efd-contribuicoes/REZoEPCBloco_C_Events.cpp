/*
 * Passes the four write handlers of block C through to the block and keeps no copy of its own.
 * Each getter and setter calls Bloco(), which asks the owner for the block at that moment, so the
 * owner must outlive this object. A getter returns a reference to the block's own member, so a
 * later Set shows through a reference already taken. The setters take the handler by value and
 * move it in.
 */
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_C_Events.h"

#include "business/declarations/efd-contribuicoes/REZoSpedPisCofins.h"

namespace quarv::efd {

TBloco_C& TEventsBloco_C::Bloco() const { return FOwner.Bloco_C(); }

const TWriteRegistroC481Event& TEventsBloco_C::OnBeforeWriteRegistroC481() const {
    return Bloco().OnBeforeWriteRegistroC481;
}
void TEventsBloco_C::SetOnBeforeWriteRegistroC481(TWriteRegistroC481Event Valor) {
    Bloco().OnBeforeWriteRegistroC481 = std::move(Valor);
}
const TWriteRegistroC485Event& TEventsBloco_C::OnBeforeWriteRegistroC485() const {
    return Bloco().OnBeforeWriteRegistroC485;
}
void TEventsBloco_C::SetOnBeforeWriteRegistroC485(TWriteRegistroC485Event Valor) {
    Bloco().OnBeforeWriteRegistroC485 = std::move(Valor);
}
const TWriteRegistroC491Event& TEventsBloco_C::OnBeforeWriteRegistroC491() const {
    return Bloco().OnBeforeWriteRegistroC491;
}
void TEventsBloco_C::SetOnBeforeWriteRegistroC491(TWriteRegistroC491Event Valor) {
    Bloco().OnBeforeWriteRegistroC491 = std::move(Valor);
}
const TWriteRegistroC495Event& TEventsBloco_C::OnBeforeWriteRegistroC495() const {
    return Bloco().OnBeforeWriteRegistroC495;
}
void TEventsBloco_C::SetOnBeforeWriteRegistroC495(TWriteRegistroC495Event Valor) {
    Bloco().OnBeforeWriteRegistroC495 = std::move(Valor);
}

}  // namespace quarv::efd
