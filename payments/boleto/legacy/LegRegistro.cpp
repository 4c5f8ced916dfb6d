// The registry of the pack's bank units.
#include <mutex>

#include "payments/boleto/legacy/LegCob001.h"
#include "payments/boleto/legacy/LegCob003.h"
#include "payments/boleto/legacy/LegCob021.h"
#include "payments/boleto/legacy/LegCob097.h"
#include "payments/boleto/legacy/LegCob033.h"
#include "payments/boleto/legacy/LegCob104.h"
#include "payments/boleto/legacy/LegCob237.h"
#include "payments/boleto/legacy/LegCob244.h"
#include "payments/boleto/legacy/LegCob341.h"
#include "payments/boleto/legacy/LegCob347.h"
#include "payments/boleto/legacy/LegCob353.h"
#include "payments/boleto/legacy/LegCob356.h"
#include "payments/boleto/legacy/LegCob389.h"
#include "payments/boleto/legacy/LegCob394.h"
#include "payments/boleto/legacy/LegCob399.h"
#include "payments/boleto/legacy/LegCob409.h"
#include "payments/boleto/legacy/LegCob745.h"
#include "payments/boleto/legacy/LegCob756.h"
#include "payments/boleto/legacy/LegImpressao.h"

namespace quarv::legado {

using namespace unidade;

namespace {

// Instantiations for different units share one signature, so each can be handed to the registry as
// a plain factory. T must derive from TLegBancoUnidade and have a default constructor; the pointer
// to T converts to the base pointer on return.
template <class T>
std::unique_ptr<TLegBancoUnidade> Criar() {
    return std::make_unique<T>();
}

}  // namespace

void RegistrarUnidadesLeg() {
    // One flag for the whole process: concurrent callers wait until the first has finished. If a
    // registration throws, the flag stays unset and the next call runs the whole list again.
    // Nothing inside may call RegistrarUnidadesLeg, since re-entering the same call_once would
    // deadlock.
    static std::once_flag uma;
    std::call_once(uma, [] {
        // The name is the lookup key: CriarClasseLeg is called with "TLegBanco" and the
        // three-digit bank code, so name and type on a line must agree. A new unit needs its
        // header above and a line here.
        RegistrarClasseLeg("TLegBanco001", Criar<TLegBanco001>);
        RegistrarClasseLeg("TLegBanco003", Criar<TLegBanco003>);
        RegistrarClasseLeg("TLegBanco021", Criar<TLegBanco021>);
        RegistrarClasseLeg("TLegBanco033", Criar<TLegBanco033>);
        // Not every bank has a header of its own: 038 comes with LegCob033.h and 275 with
        // LegCob356.h.
        RegistrarClasseLeg("TLegBanco038", Criar<TLegBanco038>);
        RegistrarClasseLeg("TLegBanco097", Criar<TLegBanco097>);
        RegistrarClasseLeg("TLegBanco104", Criar<TLegBanco104>);
        RegistrarClasseLeg("TLegBanco151", Criar<TLegBanco151>);
        RegistrarClasseLeg("TLegBanco237", Criar<TLegBanco237>);
        RegistrarClasseLeg("TLegBanco244", Criar<TLegBanco244>);
        RegistrarClasseLeg("TLegBanco275", Criar<TLegBanco275>);
        RegistrarClasseLeg("TLegBanco291", Criar<TLegBanco291>);
        RegistrarClasseLeg("TLegBanco320", Criar<TLegBanco320>);
        RegistrarClasseLeg("TLegBanco341", Criar<TLegBanco341>);
        RegistrarClasseLeg("TLegBanco347", Criar<TLegBanco347>);
        RegistrarClasseLeg("TLegBanco353", Criar<TLegBanco353>);
        RegistrarClasseLeg("TLegBanco356", Criar<TLegBanco356>);
        RegistrarClasseLeg("TLegBanco389", Criar<TLegBanco389>);
        RegistrarClasseLeg("TLegBanco394", Criar<TLegBanco394>);
        RegistrarClasseLeg("TLegBanco399", Criar<TLegBanco399>);
        RegistrarClasseLeg("TLegBanco409", Criar<TLegBanco409>);
        RegistrarClasseLeg("TLegBanco422", Criar<TLegBanco422>);
        RegistrarClasseLeg("TLegBanco479", Criar<TLegBanco479>);
        RegistrarClasseLeg("TLegBanco745", Criar<TLegBanco745>);
        RegistrarClasseLeg("TLegBanco756", Criar<TLegBanco756>);
    });
    // (after the units: the print asks them what they print)
    RegistrarImpressaoLeg();
}

}  // namespace quarv::legado
