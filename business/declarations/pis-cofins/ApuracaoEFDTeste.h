#pragma once
// The PIS and COFINS assessments of a month for the EFD-Contribuições tests,
// made as their windows make them ("Novo", the month, "Recalcular" with its
// question answered, "Gravar"), over the station's branch list as it stands.
// Include only from *_test.cpp files.
#include <string>

#include "business/tax/ApuracaoPisCofins.h"
#include "business/tax/ApuracaoPisCofinsDados.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ScriptedInteraction.h"

namespace quarv::teste {

inline void ApurarPisCofins(db::TIBDatabase& bd, ui::TScriptedInteraction& dialogos, int Ano, int Mes) {
    for (int imposto : {0, 1}) {
        auto dm = NovoModulo<TDMApuracaoPisCofins>(bd);
        dm->SetImposto(imposto);
        dm->Novo();
        dm->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(Ano);
        dm->TabelaPrincipal.FieldByName("MES")->SetAsInteger(Mes);
        dialogos.ExpectMessage("Esta operação irá sobrepor todos os valores informados nesta apuração. Deseja continuar?",
                               ui::mrYes);
        dm->RecalcularApuracao();
        if (!dm->Gravar()) throw rtl::Exception(rtl::Format("A apuração %d de %d/%d não foi gravada", {imposto, Mes, Ano}));
    }
}

// The open assessment window of the caption ("Apuração do PIS", "Apuração
// da COFINS"); null when none.
inline TFormApuracaoPisCofins* JanelaApuracaoPisCofins(const std::string& Titulo) {
    TFormApuracaoPisCofins* f = nullptr;
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* a = dynamic_cast<TFormApuracaoPisCofins*>(ui::Screen().Forms(i)); a && a->Caption() == Titulo) f = a;
    return f;
}

// The month's assessments gone (their details with them).
inline void ExcluirApuracoesPisCofins(db::TIBDatabase& bd, int Ano, int Mes) {
    Executar(bd, {rtl::Format("delete from APURACAO_PIS_COFINS where DATA_INICIAL = '%d-%02d-01'", {Ano, Mes})});
}

}  // namespace quarv::teste
