#pragma once
// The events of block C, reached through the file component: each property
// reads and writes the handler held by the component's block C, so a
// handler assigned here is the one the block calls while it writes.
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_C.h"

namespace quarv::efd {

class TREZoSPEDPisCofins;

class TEventsBloco_C {
public:
    explicit TEventsBloco_C(TREZoSPEDPisCofins& AOwner) : FOwner(AOwner) {}
    TEventsBloco_C(const TEventsBloco_C&) = delete;
    TEventsBloco_C& operator=(const TEventsBloco_C&) = delete;

    const TWriteRegistroC481Event& OnBeforeWriteRegistroC481() const;
    void SetOnBeforeWriteRegistroC481(TWriteRegistroC481Event Valor);
    const TWriteRegistroC485Event& OnBeforeWriteRegistroC485() const;
    void SetOnBeforeWriteRegistroC485(TWriteRegistroC485Event Valor);
    const TWriteRegistroC491Event& OnBeforeWriteRegistroC491() const;
    void SetOnBeforeWriteRegistroC491(TWriteRegistroC491Event Valor);
    const TWriteRegistroC495Event& OnBeforeWriteRegistroC495() const;
    void SetOnBeforeWriteRegistroC495(TWriteRegistroC495Event Valor);

private:
    TBloco_C& Bloco() const;
    TREZoSPEDPisCofins& FOwner;
};

}  // namespace quarv::efd
