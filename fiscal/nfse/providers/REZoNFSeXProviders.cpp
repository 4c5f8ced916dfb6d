/*
 * Makes the provider classes known under their names in one start-up pass: the services first,
 * then the national-standard provider, registered directly by a template, then one parameterless
 * function for each member in the namespace membros. The member functions are just declared here,
 * so this code needs no member's header and the linker joins each call to the definition in the
 * member's own file. It keeps no state; what the registrations build up lives behind the functions
 * it calls.
 */
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"

#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "fiscal/nfse/providers/REZoNFSeXProviderPadraoNacional.h"

namespace quarv::nfse {

// Each member of the ABRASF 2.0x family registers its classes from its own
// file (REZoNFSeXProvider<Name>.cpp).
namespace membros {
// These declarations stand in for headers, so a new member takes three matching pieces: a
// declaration here, a call in the function below and a definition in this same namespace. A call
// without a definition fails at link time, but a declaration without a call builds without a word
// and leaves the member unregistered.
void RegistrarVirtual();
void RegistrarVersaTecnologia();
void RegistrarTributus();
void RegistrarTcheInfo();
void RegistrarSysISS();
void RegistrarTecnos();
void RegistrarSystemPro();
void RegistrarSudoeste();
void RegistrarSSInformatica();
void RegistrarRudaziza4R();
void RegistrarSisPMJP();
void RegistrarSintese();
void RegistrarSigep();
void RegistrarSigCorp();
void RegistrarSiapRudaziza();
void RegistrarSiapNet();
void RegistrarSiam();
void RegistrarSH3();
void RegistrarSafeWeb();
void RegistrarSaatri();
void RegistrarBetha();
void RegistrarWebISS();
void RegistrarPronim();
void RegistrarGinfes();
void RegistrarTinus();
void RegistrarSimplISS();
void RegistrarISSNet();
void RegistrarEL();
void RegistrarIPM();
void RegistrarAgili();
void RegistrarISSSaoPaulo();
void RegistrarISSDSF();
void RegistrarISSCampinas203();
void RegistrarISSBarueri();
void RegistrarWebFisco();
void RegistrarSigISS();
void RegistrarEquiplano();
void RegistrarISSIntel();
void RegistrarSpeedGov();
void RegistrarNFSeBrasil();
void RegistrarDBSeller();
void RegistrarTiplan();
void RegistrarCapitais();
void RegistrarKalana();
void RegistrarAbaco();
void RegistrarNFEletronica();
void RegistrarAssessorPublico();
void RegistrarBauhaus();
void RegistrarInfisc();
void RegistrarSmarAPD();
void RegistrarConam();
void RegistrarSoftPlan();
void RegistrarSigISSWeb();
void RegistrarGiap();
void RegistrarCTA();
void RegistrarISSMap();
void RegistrarSimple();
void RegistrarGeisWeb();
void RegistrarISSLencois();
void RegistrarGoverna();
void RegistrarISSCambe();
void RegistrarCTAConsult();
// The lower-case e after Registrar is part of the name; declaration, call and definition have to
// agree letter by letter.
void RegistrareGoverneISS();
void RegistrarPrescon();
void RegistrarSiappa();
void RegistrarRLZ();
void RegistrarPublicSoft();
void RegistrarPRODAUB();
void RegistrarProdata();
void RegistrarNotaInteligente();
void RegistrarNEAInformatica();
void RegistrarModernizacaoPublica();
void RegistrarMitra();
void RegistrarMegaSoft();
void RegistrarLink3();
void RegistrarLibre();
void RegistrarISSVitoria();
void RegistrarISSPortoVelho();
void RegistrarISSJoinville();
}  // namespace membros

// The body has no guard of its own: a second call runs each registration again, so the promise
// that a repeat does nothing more rests on the functions called here. The test fixtures lean on
// that promise, calling this once for each test in the same process.
void RegistrarProvedoresNFSe() {
    // Runs ahead of the provider classes, so what it sets up is already in place when the first of
    // them is registered.
    RegistrarServicosNFSe();
    // The class is given twice, as a type and as text, and the compiler does not compare the two:
    // renaming the class leaves the registered name as it was.
    RegistrarClasseProvedor<TREZoNFSeProviderPadraoNacional>("TREZoNFSeProviderPadraoNacional");
    // Being ordinary calls, these also oblige the linker to bring in each member's object file
    // from a static library; a file that nothing refers to could be left out together with its
    // registration.
    membros::RegistrarVirtual();
    membros::RegistrarVersaTecnologia();
    membros::RegistrarTributus();
    membros::RegistrarTcheInfo();
    membros::RegistrarSysISS();
    membros::RegistrarTecnos();
    membros::RegistrarSystemPro();
    membros::RegistrarSudoeste();
    membros::RegistrarSSInformatica();
    membros::RegistrarRudaziza4R();
    membros::RegistrarSisPMJP();
    membros::RegistrarSintese();
    membros::RegistrarSigep();
    membros::RegistrarSigCorp();
    membros::RegistrarSiapRudaziza();
    membros::RegistrarSiapNet();
    membros::RegistrarSiam();
    membros::RegistrarSH3();
    membros::RegistrarSafeWeb();
    membros::RegistrarSaatri();
    membros::RegistrarBetha();
    membros::RegistrarWebISS();
    membros::RegistrarPronim();
    membros::RegistrarGinfes();
    membros::RegistrarTinus();
    membros::RegistrarSimplISS();
    membros::RegistrarISSNet();
    membros::RegistrarEL();
    membros::RegistrarIPM();
    membros::RegistrarAgili();
    membros::RegistrarISSSaoPaulo();
    membros::RegistrarISSDSF();
    membros::RegistrarISSCampinas203();
    membros::RegistrarISSBarueri();
    membros::RegistrarWebFisco();
    membros::RegistrarSigISS();
    membros::RegistrarEquiplano();
    membros::RegistrarISSIntel();
    membros::RegistrarSpeedGov();
    membros::RegistrarNFSeBrasil();
    membros::RegistrarDBSeller();
    membros::RegistrarTiplan();
    membros::RegistrarCapitais();
    membros::RegistrarKalana();
    membros::RegistrarAbaco();
    membros::RegistrarNFEletronica();
    membros::RegistrarAssessorPublico();
    membros::RegistrarBauhaus();
    membros::RegistrarInfisc();
    membros::RegistrarSmarAPD();
    membros::RegistrarConam();
    membros::RegistrarSoftPlan();
    membros::RegistrarSigISSWeb();
    membros::RegistrarGiap();
    membros::RegistrarCTA();
    membros::RegistrarISSMap();
    membros::RegistrarSimple();
    membros::RegistrarGeisWeb();
    membros::RegistrarISSLencois();
    membros::RegistrarGoverna();
    membros::RegistrarISSCambe();
    membros::RegistrarCTAConsult();
    membros::RegistrareGoverneISS();
    membros::RegistrarPrescon();
    membros::RegistrarSiappa();
    membros::RegistrarRLZ();
    membros::RegistrarPublicSoft();
    membros::RegistrarPRODAUB();
    membros::RegistrarProdata();
    membros::RegistrarNotaInteligente();
    membros::RegistrarNEAInformatica();
    membros::RegistrarModernizacaoPublica();
    membros::RegistrarMitra();
    membros::RegistrarMegaSoft();
    membros::RegistrarLink3();
    membros::RegistrarLibre();
    membros::RegistrarISSVitoria();
    membros::RegistrarISSPortoVelho();
    membros::RegistrarISSJoinville();
}

}  // namespace quarv::nfse
