// The layout classes of the bank selection, each bank's collection type
// tied to the class that builds its layout.
#include <mutex>

#include "payments/boleto/banks/REZoBancoABCBrasil.h"
#include "payments/boleto/banks/REZoBancoAilos.h"
#include "payments/boleto/banks/REZoBancoAlfa.h"
#include "payments/boleto/banks/REZoBancoAmazonia.h"
#include "payments/boleto/banks/REZoBancoBocomBBM.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/banks/REZoBancoBrasilSICOOB.h"
#include "payments/boleto/banks/REZoBancoBanese.h"
#include "payments/boleto/banks/REZoBancoBanestes.h"
#include "payments/boleto/banks/REZoBancoBic.h"
#include "payments/boleto/banks/REZoBancoBRB.h"
#include "payments/boleto/banks/REZoBancoBS2.h"
#include "payments/boleto/banks/REZoBancoBTGPactual.h"
#include "payments/boleto/banks/REZoBancoC6.h"
#include "payments/boleto/banks/REZoBancoCitiBank.h"
#include "payments/boleto/banks/REZoBancoBradesco.h"
#include "payments/boleto/banks/REZoBancoBradescoMoneyPlus.h"
#include "payments/boleto/banks/REZoBancoBradescoSICOOB.h"
#include "payments/boleto/banks/REZoBancoCaixa.h"
#include "payments/boleto/banks/REZoBancoCora.h"
#include "payments/boleto/banks/REZoBancoCredisis.h"
#include "payments/boleto/banks/REZoBancoCresol.h"
#include "payments/boleto/banks/REZoBancoDaycoval.h"
#include "payments/boleto/banks/REZoBancoFibra.h"
#include "payments/boleto/banks/REZoBancoHSBC.h"
#include "payments/boleto/banks/REZoBancoIndustrialBrasil.h"
#include "payments/boleto/banks/REZoBancoNordeste.h"
#include "payments/boleto/banks/REZoBancoOriginal.h"
#include "payments/boleto/banks/REZoBancoPefisa.h"
#include "payments/boleto/banks/REZoBancoPine.h"
#include "payments/boleto/banks/REZoBancoRendimento.h"
#include "payments/boleto/banks/REZoBancoSafra.h"
#include "payments/boleto/banks/REZoBancoSafraBradesco.h"
#include "payments/boleto/banks/REZoCaixaSicob.h"
#include "payments/boleto/banks/REZoBancoSantander.h"
#include "payments/boleto/banks/REZoBanrisul.h"
#include "payments/boleto/banks/REZoBancoSicoob.h"
#include "payments/boleto/banks/REZoBancoSicredi.h"
#include "payments/boleto/banks/REZoBancoSisprime.h"
#include "payments/boleto/banks/REZoBancoSulcredi.h"
#include "payments/boleto/banks/REZoBancoUnicred.h"
#include "payments/boleto/banks/REZoBancoVotorantim.h"
#include "payments/boleto/banks/REZoBancoSofisaSantander.h"
#include "payments/boleto/banks/REZoBancoInter.h"
#include "payments/boleto/banks/REZoBancoItau.h"
#include "payments/boleto/banks/REZoBancoMercantil.h"
#include "payments/boleto/banks/REZoBancosDerivados.h"

namespace quarv::boleto {

namespace {

// Gives every layout class a factory with one common signature, so different types can go through
// RegistrarLayoutBoleto alike. T needs a constructor that takes a TREZoBanco*, and its unique_ptr
// must convert to one of TREZoBancoClass; a class that fails either is rejected at compile time.
template <class T>
std::unique_ptr<TREZoBancoClass> Criar(TREZoBanco* b) {
    // Ownership of the new object passes to the caller. The raw pointer b is only handed on and
    // never deleted here.
    return std::make_unique<T>(b);
}

}  // namespace

// Has to run before the layouts below are looked up, because their entries come from this call and
// not from static initialisers. Naming the classes here also makes the linker bring in their code,
// even out of a static library.
void RegistrarLayoutsBoleto() {
    // Static, so that callers share one flag; an automatic variable would be new on each call and
    // the list would run every time.
    static std::once_flag uma;
    // A thread that arrives while another is registering waits until the list is finished. If an
    // entry throws, the exception reaches the caller and the flag stays unset, so the next call
    // starts again from the first entry and registers the earlier ones a second time.
    std::call_once(uma, [] {
        // The enumerator is the key. The second argument is the address of a factory, so this line
        // itself constructs no layout.
        RegistrarLayoutBoleto(cobBancoDoBrasil, Criar<TREZoBancoBrasil>);
        RegistrarLayoutBoleto(cobSantander, Criar<TREZoBancoSantander>);
        RegistrarLayoutBoleto(cobCaixaEconomica, Criar<TREZoCaixaEconomica>);
        RegistrarLayoutBoleto(cobCaixaSicob, Criar<TREZoCaixaEconomicaSICOB>);
        RegistrarLayoutBoleto(cobBradesco, Criar<TREZoBancoBradesco>);
        RegistrarLayoutBoleto(cobItau, Criar<TREZoBancoItau>);
        RegistrarLayoutBoleto(cobBancoMercantil, Criar<TREZoBancoMercantil>);
        RegistrarLayoutBoleto(cobSicred, Criar<TREZoBancoSicredi>);
        RegistrarLayoutBoleto(cobBancoob, Criar<TREZoBancoSicoob>);
        RegistrarLayoutBoleto(cobBanrisul, Criar<TREZoBanrisul>);
        RegistrarLayoutBoleto(cobBanestes, Criar<TREZoBancoBanestes>);
        RegistrarLayoutBoleto(cobHSBC, Criar<TREZoBancoHSBC>);
        RegistrarLayoutBoleto(cobBancoDoNordeste, Criar<TREZoBancoNordeste>);
        RegistrarLayoutBoleto(cobBRB, Criar<TREZoBancoBRB>);
        RegistrarLayoutBoleto(cobBicBanco, Criar<TREZoBancoBic>);
        RegistrarLayoutBoleto(cobBradescoSICOOB, Criar<TREZoBancoBradescoSICOOB>);
        RegistrarLayoutBoleto(cobBancoSafra, Criar<TREZoBancoSafra>);
        RegistrarLayoutBoleto(cobSafraBradesco, Criar<TREZoBancoSafraBradesco>);
        // Key and class need not share a name: cobBancoCECRED leads to TREZoBancoAilos, and
        // further down cobMoneyPlus leads to TREZoBancoBradescoMoneyPlus. Search by the enumerator
        // to find which layout a collection type uses.
        RegistrarLayoutBoleto(cobBancoCECRED, Criar<TREZoBancoAilos>);
        RegistrarLayoutBoleto(cobBancoDaAmazonia, Criar<TREZoBancoAmazonia>);
        RegistrarLayoutBoleto(cobBancoDoBrasilSICOOB, Criar<TREZoBancoBrasilSICOOB>);
        RegistrarLayoutBoleto(cobUniprime, Criar<TREZoBancoUniprime>);
        // The Unicred entries each have a class of their own, RS here and ES and SC below, so
        // pointing one of them elsewhere leaves the other two alone.
        RegistrarLayoutBoleto(cobUnicredRS, Criar<TREZoBancoUnicredRS>);
        RegistrarLayoutBoleto(cobBanese, Criar<TREZoBancoBanese>);
        RegistrarLayoutBoleto(cobCrediSIS, Criar<TREZoBancoCredisis>);
        RegistrarLayoutBoleto(cobUnicredES, Criar<TREZoBancoUnicredES>);
        RegistrarLayoutBoleto(cobBancoCresolSCRS, Criar<TREZoBancoCresolSCRS>);
        RegistrarLayoutBoleto(cobCitiBank, Criar<TREZoBancoCitiBank>);
        RegistrarLayoutBoleto(cobBancoABCBrasil, Criar<TREZoBancoABCBrasil>);
        RegistrarLayoutBoleto(cobDaycoval, Criar<TREZoBancoDaycoval>);
        // Shares TREZoBancoSisprime with cobBancoSisprime, the last entry. It is the one class in
        // this list registered under two keys, so a change to its layout reaches both collection
        // types.
        RegistrarLayoutBoleto(cobUniprimeNortePR, Criar<TREZoBancoSisprime>);
        RegistrarLayoutBoleto(cobBancoPine, Criar<TREZoBancoPine>);
        RegistrarLayoutBoleto(cobBancoPineBradesco, Criar<TREZoBancoPineBradesco>);
        RegistrarLayoutBoleto(cobUnicredSC, Criar<TREZoBancoUnicredSC>);
        RegistrarLayoutBoleto(cobBancoAlfa, Criar<TREZoBancoAlfa>);
        RegistrarLayoutBoleto(cobBancoCresol, Criar<TREZoBancoCresol>);
        RegistrarLayoutBoleto(cobMoneyPlus, Criar<TREZoBancoBradescoMoneyPlus>);
        RegistrarLayoutBoleto(cobBancoC6, Criar<TREZoBancoC6>);
        RegistrarLayoutBoleto(cobBancoRendimento, Criar<TREZoBancoRendimento>);
        RegistrarLayoutBoleto(cobBancoInter, Criar<TREZoBancoInter>);
        RegistrarLayoutBoleto(cobBancoSofisaSantander, Criar<TREZoBancoSofisaSantander>);
        RegistrarLayoutBoleto(cobBS2, Criar<TREZoBancoBS2>);
        RegistrarLayoutBoleto(cobPenseBankAPI, Criar<TREZoBancoPenseBank>);
        RegistrarLayoutBoleto(cobBTGPactual, Criar<TREZoBancoBTGPactual>);
        RegistrarLayoutBoleto(cobBancoOriginal, Criar<TREZoBancoOriginal>);
        RegistrarLayoutBoleto(cobBancoVotorantim, Criar<TREZoBancoVotorantim>);
        RegistrarLayoutBoleto(cobBancoPefisa, Criar<TREZoBancoPefisa>);
        RegistrarLayoutBoleto(cobBancoFibra, Criar<TREZoBancoFibra>);
        RegistrarLayoutBoleto(cobBancoSofisaItau, Criar<TREZoBancoSofisaItau>);
        RegistrarLayoutBoleto(cobBancoIndustrialBrasil, Criar<TREZoBancoIndustrialBrasil>);
        RegistrarLayoutBoleto(cobBancoAthenaBradesco, Criar<TREZoBancoAthenaBradesco>);
        RegistrarLayoutBoleto(cobBancoQITechSCD, Criar<TREZoBancoQITechSCD>);
        RegistrarLayoutBoleto(cobBancoUY3, Criar<TREZoBancoUY3>);
        RegistrarLayoutBoleto(cobBancoBocomBBM, Criar<TREZoBancoBocomBBM>);
        RegistrarLayoutBoleto(cobBancoCora, Criar<TREZoBancoCora>);
        RegistrarLayoutBoleto(cobBancoSulcredi, Criar<TREZoBancoSulcredi>);
        // A new bank takes an include of its header at the top and one more line in this list;
        // without that line its class compiles but gets no entry from this function.
        RegistrarLayoutBoleto(cobBancoSisprime, Criar<TREZoBancoSisprime>);
    });
}

}  // namespace quarv::boleto
