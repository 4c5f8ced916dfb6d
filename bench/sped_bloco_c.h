#pragma once
// A month's SPED Fiscal block C by one of the data module's writers (profile
// A): its number of registers.
#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/DateTime.h"

namespace bench {

using TGerarBlocoC = void (quarv::TDMSPED::*)(quarv::spedfiscal::TDeclaracaoSPED&);

inline int BlocoCSPED(db::TIBDatabase& bd, rtl::TDateTime Inicio, rtl::TDateTime Fim, TGerarBlocoC Gerar) {
    quarv::TDMSPED dm(nullptr, &bd);
    dm.SetDataInicial(Inicio);
    dm.SetDataFinal(Fim);
    dm.SetPerfil('A');
    auto d = quarv::spedfiscal::TDeclaracaoSPED::Create();
    d->AbrirBloco('C');
    (dm.*Gerar)(*d);
    d->FecharBloco();
    return d->ContarRegistrosBloco('C');
}

}  // namespace bench
