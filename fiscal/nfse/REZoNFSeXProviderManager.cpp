/*
 * Maps a provider and a layout version to the name of the class that serves them, and builds a
 * configured provider object from the factory registered under that name. Fixed tables, checked in
 * part at compile time, hold the class names, the configuration keys and parameters each class
 * reads, and the published schemas some are validated against. Factories live in a process-wide
 * map behind one mutex, so a class must be registered before ObterProvedor can create it.
 * ObterProvedor takes the provider and version from the component's configuration, finds the name,
 * copies the factory, initialises the object and then applies the tables to it.
 */
#include "fiscal/nfse/REZoNFSeXProviderManager.h"

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>

namespace quarv::nfse {

namespace {

// Wildcard version: a slot with this value matches any requested version. It is negative so that
// it stays apart from the zero that fills unused slots.
constexpr int TodasVersoes = -1;

// One slot of a provider's row. The slot is in use only when Classe is not empty.
struct TClasseVersao {
    int Versao;
    // Views a string literal, so the name lives as long as the program and the tables can stay
    // constexpr.
    std::string_view Classe;
};
// A provider's row, found by using the enum value as index into Tabela, which is why the order of
// the rows matters.
struct TLinhaProvedor {
    TnfseProvedor Provedor;
    // Room for four versions. Unused slots are zero-filled, and their empty Classe ends the list;
    // a row that fills all four, such as proInfisc, ends with the array instead. A fifth version
    // does not compile until this size is raised.
    TClasseVersao Classes[4];
};

// The class of every (provider, version) pair; a provider with one class
// takes it for every version.
constexpr TLinhaProvedor Tabela[] = {
    {proNenhum, {}},
    {proPadraoNacional, {{TodasVersoes, "TREZoNFSeProviderPadraoNacional"}}},
    {proAbaco, {{ve100, "TREZoNFSeProviderAbaco"}, {ve101, "TREZoNFSeProviderAbaco101"}, {ve204, "TREZoNFSeProviderAbaco204"}}},
    {proABase, {{TodasVersoes, "TREZoNFSeProviderABase201"}}},
    {proActcon, {{ve201, "TREZoNFSeProviderActcon201"}, {ve202, "TREZoNFSeProviderActcon202"}}},
    {proAdm, {{TodasVersoes, "TREZoNFSeProviderAdm201"}}},
    {proADPM, {{TodasVersoes, "TREZoNFSeProviderADPM203"}}},
    {proAEG, {{TodasVersoes, "TREZoNFSeProviderAEG202"}}},
    {proAgili, {{TodasVersoes, "TREZoNFSeProviderAgili"}}},
    {proAspec, {{TodasVersoes, "TREZoNFSeProviderAspec"}}},
    {proAssessorPublico, {{TodasVersoes, "TREZoNFSeProviderAssessorPublico"}}},
    {proAsten, {{TodasVersoes, "TREZoNFSeProviderAsten202"}}},
    {proBauhaus, {{TodasVersoes, "TREZoNFSeProviderBauhaus"}}},
    {proBetha, {{ve100, "TREZoNFSeProviderBetha"}, {ve202, "TREZoNFSeProviderBetha202"}}},
    {proBHISS, {{TodasVersoes, "TREZoNFSeProviderBHISS"}}},
    {proCenti, {{TodasVersoes, "TREZoNFSeProviderCenti202"}}},
    {proCIGA, {{TodasVersoes, "TREZoNFSeProviderCIGA"}}},
    {proCitta, {{TodasVersoes, "TREZoNFSeProviderCitta203"}}},
    {proConam, {{TodasVersoes, "TREZoNFSeProviderConam"}}},
    {proContass, {{TodasVersoes, "TREZoNFSeProviderContass"}}},
    {proCoplan, {{TodasVersoes, "TREZoNFSeProviderCoplan201"}}},
    {proCTA, {{TodasVersoes, "TREZoNFSeProviderCTA200"}}},
    {proCTAConsult, {{TodasVersoes, "TREZoNFSeProviderCTAConsult"}}},
    {proDataSmart, {{TodasVersoes, "TREZoNFSeProviderDataSmart202"}}},
    {proDBSeller, {{ve100, "TREZoNFSeProviderDBSeller"}, {ve204, "TREZoNFSeProviderDBSeller204"}}},
    {proDeISS, {{TodasVersoes, "TREZoNFSeProviderDeISS203"}}},
    {proDesenvolve, {{TodasVersoes, "TREZoNFSeProviderDesenvolve203"}}},
    {proDigifred, {{TodasVersoes, "TREZoNFSeProviderDigifred200"}}},
    {proDSF, {{ve100, "TREZoNFSeProviderDSF"}, {ve200, "TREZoNFSeProviderDSF200"}, {ve203, "TREZoNFSeProviderDSF203"}}},
    {proeGoverneISS, {{TodasVersoes, "TREZoNFSeProvidereGoverneISS"}}},
    {proeISS, {{TodasVersoes, "TREZoNFSeProvidereISS"}}},
    {proEL, {{ve100, "TREZoNFSeProviderEL"}, {ve204, "TREZoNFSeProviderEL204"}}},
    {proElmar, {{TodasVersoes, "TREZoNFSeProviderElmar202"}}},
    {proEloTech, {{TodasVersoes, "TREZoNFSeProviderEloTech203"}}},
    {proEquiplano, {{TodasVersoes, "TREZoNFSeProviderEquiplano"}}},
    {proeReceita, {{TodasVersoes, "TREZoNFSeProvidereReceita202"}}},
    {proEtherium, {{ve203, "TREZoNFSeProviderEtherium203"}, {ve204, "TREZoNFSeProviderEtherium204"}}},
    {proFacundo, {{TodasVersoes, "TREZoNFSeProviderFacundo"}}},
    {proFGMaiss, {{TodasVersoes, "TREZoNFSeProviderFGMaiss"}}},
    {profintelISS, {{ve200, "TREZoNFSeProviderfintelISS200"}, {ve202, "TREZoNFSeProviderfintelISS202"}}},
    {proFiorilli, {{TodasVersoes, "TREZoNFSeProviderFiorilli200"}}},
    {proFisco, {{TodasVersoes, "TREZoNFSeProviderFisco203"}}},
    {proFISSLex, {{TodasVersoes, "TREZoNFSeProviderFISSLex"}}},
    {proFuturize, {{TodasVersoes, "TREZoNFSeProviderFuturize202"}}},
    {proGeisWeb, {{TodasVersoes, "TREZoNFSeProviderGeisWeb"}}},
    {progeNFe, {{TodasVersoes, "TREZoNFSeProvidergeNFe"}}},
    {proGestaoISS, {{TodasVersoes, "TREZoNFSeProviderGestaoISS202"}}},
    {proGiap, {{TodasVersoes, "TREZoNFSeProviderGiap"}}},
    {proGinfes, {{TodasVersoes, "TREZoNFSeProviderGinfes"}}},
    {proGiss, {{TodasVersoes, "TREZoNFSeProviderGiss204"}}},
    {proGovBR, {{TodasVersoes, "TREZoNFSeProviderGovBr"}}},
    {proGovDigital, {{ve200, "TREZoNFSeProviderGovDigital200"}, {ve201, "TREZoNFSeProviderGovDigital201"}}},
    {proGoverna, {{TodasVersoes, "TREZoNFSeProviderGoverna"}}},
    {proHorus, {{TodasVersoes, "TREZoNFSeProviderHorus"}}},
    {proiiBrasil, {{TodasVersoes, "TREZoNFSeProvideriiBrasil204"}}},
    {proInfisc, {{ve100, "TREZoNFSeProviderInfisc"}, {ve101, "TREZoNFSeProviderInfisc101"}, {ve201, "TREZoNFSeProviderInfisc201"}, {ve203, "TREZoNFSeProviderInfisc203"}}},
    {proIntertec, {{TodasVersoes, "TREZoNFSeProviderIntertec"}}},
    {proIPM, {{ve100, "TREZoNFSeProviderIPM"}, {ve101, "TREZoNFSeProviderIPM101"}, {ve204, "TREZoNFSeProviderIPM204"}}},
    {proIsaneto, {{TodasVersoes, "TREZoNFSeProviderIsaneto203"}}},
    {proISSBarueri, {{TodasVersoes, "TREZoNFSeProviderISSBarueri"}}},
    {proISSCamacari, {{TodasVersoes, "TREZoNFSeProviderISSCamacari201"}}},
    {proISSCambe, {{TodasVersoes, "TREZoNFSeProviderISSCambe"}}},
    {proISSCampinas, {{ve100, "TREZoNFSeProviderISSCampinas"}, {ve203, "TREZoNFSeProviderISSCampinas203"}}},
    {proISSCuritiba, {{TodasVersoes, "TREZoNFSeProviderISSCuritiba"}}},
    {proISSDigital, {{TodasVersoes, "TREZoNFSeProviderISSDigital200"}}},
    {proISSDSF, {{TodasVersoes, "TREZoNFSeProviderISSDSF"}}},
    {proISSe, {{TodasVersoes, "TREZoNFSeProviderISSe201"}}},
    {proISSFortaleza, {{TodasVersoes, "TREZoNFSeProviderISSFortaleza"}}},
    {proISSGoiania, {{TodasVersoes, "TREZoNFSeProviderISSGoiania200"}}},
    {proISSIntel, {{TodasVersoes, "TREZoNFSeProviderISSIntel"}}},
    {proISSJoinville, {{TodasVersoes, "TREZoNFSeProviderISSJoinville204"}}},
    {proISSLegal, {{TodasVersoes, "TREZoNFSeProviderISSLegal203"}}},
    {proISSLencois, {{TodasVersoes, "TREZoNFSeProviderISSLencois"}}},
    {proISSMap, {{TodasVersoes, "TREZoNFSeProviderISSMap"}}},
    {proISSNatal, {{TodasVersoes, "TREZoNFSeProviderISSNatal"}}},
    {proISSNet, {{ve100, "TREZoNFSeProviderISSNet"}, {ve204, "TREZoNFSeProviderISSNet204"}}},
    {proISSPortoVelho, {{TodasVersoes, "TREZoNFSeProviderISSPortoVelho200"}}},
    {proISSRecife, {{TodasVersoes, "TREZoNFSeProviderISSRecife"}}},
    {proISSRio, {{TodasVersoes, "TREZoNFSeProviderISSRio"}}},
    {proISSSalvador, {{TodasVersoes, "TREZoNFSeProviderISSSalvador"}}},
    {proISSSaoPaulo, {{TodasVersoes, "TREZoNFSeProviderISSSaoPaulo"}}},
    {proISSSJP, {{TodasVersoes, "TREZoNFSeProviderISSSJP"}}},
    {proISSVitoria, {{TodasVersoes, "TREZoNFSeProviderISSVitoria200"}}},
    {proKalana, {{TodasVersoes, "TREZoNFSeProviderKalana"}}},
    {proLexsom, {{TodasVersoes, "TREZoNFSeProviderLexsom"}}},
    {proLibre, {{TodasVersoes, "TREZoNFSeProviderLibre204"}}},
    {proLink3, {{TodasVersoes, "TREZoNFSeProviderLink3200"}}},
    {proMegaSoft, {{TodasVersoes, "TREZoNFSeProviderMegaSoft200"}}},
    {proMetropolisWeb, {{TodasVersoes, "TREZoNFSeProviderMetropolisWeb"}}},
    {proMitra, {{TodasVersoes, "TREZoNFSeProviderMitra200"}}},
    {proModernizacaoPublica, {{TodasVersoes, "TREZoNFSeProviderModernizacaoPublica202"}}},
    {proNEAInformatica, {{TodasVersoes, "TREZoNFSeProviderNEAInformatica200"}}},
    {proNFEletronica, {{TodasVersoes, "TREZoNFSeProviderNFEletronica"}}},
    {proNFSeBrasil, {{TodasVersoes, "TREZoNFSeProviderNFSeBrasil"}}},
    {proNotaInteligente, {{TodasVersoes, "TREZoNFSeProviderNotaInteligente200"}}},
    {proPrescon, {{TodasVersoes, "TREZoNFSeProviderPrescon"}}},
    {proPriMax, {{TodasVersoes, "TREZoNFSeProviderPriMax"}}},
    {proProdata, {{TodasVersoes, "TREZoNFSeProviderProdata201"}}},
    {proPRODAUB, {{TodasVersoes, "TREZoNFSeProviderPRODAUB204"}}},
    {proPronim, {{ve100, "TREZoNFSeProviderPronim"}, {ve202, "TREZoNFSeProviderPronim202"}, {ve203, "TREZoNFSeProviderPronim203"}}},
    {proPublica, {{TodasVersoes, "TREZoNFSeProviderPublica"}}},
    {proPublicSoft, {{TodasVersoes, "TREZoNFSeProviderPublicSoft203"}}},
    {proRLZ, {{ve100, "TREZoNFSeProviderRLZ"}, {ve203, "TREZoNFSeProviderRLZ203"}}},
    {proSam, {{TodasVersoes, "TREZoNFSeProviderSam"}}},
    {proSaatri, {{ve201, "TREZoNFSeProviderSaatri201"}, {ve203, "TREZoNFSeProviderSaatri203"}}},
    {proSafeWeb, {{TodasVersoes, "TREZoNFSeProviderSafeWeb200"}}},
    {proSH3, {{TodasVersoes, "TREZoNFSeProviderSH3200"}}},
    {proSiam, {{TodasVersoes, "TREZoNFSeProviderSiam200"}}},
    {proSiapNet, {{TodasVersoes, "TREZoNFSeProviderSiapNet200"}}},
    {proSiappa, {{TodasVersoes, "TREZoNFSeProviderSiappa"}}},
    {proSiapRudaziza, {{TodasVersoes, "TREZoNFSeProviderSiapRudaziza203"}}},
    {proSiat, {{TodasVersoes, "TREZoNFSeProviderSiat"}}},
    {proSigCorp, {{ve203, "TREZoNFSeProviderSigCorp203"}, {ve204, "TREZoNFSeProviderSigCorp204"}}},
    {proSigep, {{TodasVersoes, "TREZoNFSeProviderSigep200"}}},
    {proSigISS, {{ve100, "TREZoNFSeProviderSigISS"}, {ve101, "TREZoNFSeProviderSigISS101"}, {ve103, "TREZoNFSeProviderSigISS103"}}},
    {proSigISSWeb, {{TodasVersoes, "TREZoNFSeProviderSigISSWeb"}}},
    {proSilTecnologia, {{ve100, "TREZoNFSeProviderSilTecnologia"}, {ve203, "TREZoNFSeProviderSilTecnologia203"}}},
    {proSimple, {{TodasVersoes, "TREZoNFSeProviderSimple"}}},
    {proSimplISS, {{ve100, "TREZoNFSeProviderSimplISS"}, {ve203, "TREZoNFSeProviderSimplISS203"}}},
    {proSintese, {{TodasVersoes, "TREZoNFSeProviderSintese204"}}},
    {proSisPMJP, {{TodasVersoes, "TREZoNFSeProviderSisPMJP202"}}},
    {proRudaziza4R, {{TodasVersoes, "TREZoNFSeProvider4R200"}}},
    {proSmarAPD, {{ve100, "TREZoNFSeProviderSmarAPD"}, {ve203, "TREZoNFSeProviderSmarAPD203"}, {ve204, "TREZoNFSeProviderSmarAPD204"}}},
    {proSoftPlan, {{TodasVersoes, "TREZoNFSeProviderSoftPlan"}}},
    {proSpeedGov, {{TodasVersoes, "TREZoNFSeProviderSpeedGov"}}},
    {proSSInformatica, {{TodasVersoes, "TREZoNFSeProviderSSInformatica203"}}},
    {proSudoeste, {{TodasVersoes, "TREZoNFSeProviderSudoeste202"}}},
    {proSysISS, {{TodasVersoes, "TREZoNFSeProviderSysISS202"}}},
    {proSystemPro, {{TodasVersoes, "TREZoNFSeProviderSystemPro201"}}},
    {proTcheInfo, {{TodasVersoes, "TREZoNFSeProviderTcheInfo204"}}},
    {proTecnos, {{TodasVersoes, "TREZoNFSeProviderTecnos201"}}},
    {proThema, {{TodasVersoes, "TREZoNFSeProviderThema"}}},
    {proTinus, {{ve100, "TREZoNFSeProviderTinus"}, {ve101, "TREZoNFSeProviderTinus"}, {ve102, "TREZoNFSeProviderTinus102"}}},
    {proTiplan, {{ve100, "TREZoNFSeProviderTiplan"}, {ve203, "TREZoNFSeProviderTiplan203"}}},
    {proTributus, {{TodasVersoes, "TREZoNFSeProviderTributus204"}}},
    {proVersaTecnologia, {{ve200, "TREZoNFSeProviderVersaTecnologia200"}, {ve201, "TREZoNFSeProviderVersaTecnologia201"}, {ve202, "TREZoNFSeProviderVersaTecnologia202"}}},
    {proVirtual, {{TodasVersoes, "TREZoNFSeProviderVirtual202"}}},
    {proWebFisco, {{TodasVersoes, "TREZoNFSeProviderWebFisco"}}},
    {proWebISS, {{ve100, "TREZoNFSeProviderWebISS"}, {ve202, "TREZoNFSeProviderWebISS202"}}},
    {proXTRTecnologia, {{TodasVersoes, "TREZoNFSeProviderXTRTecnologia"}}},
};
// Stops the build when the number of rows and the number of providers differ, for instance after a
// provider is added without its row.
static_assert(std::size(Tabela) == QuantidadeProvedores, "uma linha por provedor");

// Checks that row i belongs to the provider whose enum value is i. NomeClasse and VersaoDoNome
// index Tabela directly and do not compare Provedor, so a row out of place would give one provider
// the classes of another.
constexpr bool TabelaEmOrdem() {
    for (size_t i = 0; i < std::size(Tabela); ++i)
        if (Tabela[i].Provedor != static_cast<TnfseProvedor>(i)) return false;
    // Every row sits at its own index, so Tabela[provedor] is the row of that provider.
    return true;
}
// A new provider's row must go at the position its enumerator has in TnfseProvedor, not simply at
// the end of the table.
static_assert(TabelaEmOrdem(), "as linhas seguem a ordem dos provedores");

// The keys of the city table besides the addresses that each class reads to
// build a namespace, a schema location or a SOAP action: those it cannot do
// without (without them it would build or send what cannot stand), and
// those where it has a value of its own when the table gives none (asked
// for all the same, so that no key a member reads goes unasked).
enum TChaveExigida : uint8_t {
    // Each key has a bit of its own, so one int holds any mix. The ck bits mark keys the class
    // cannot do without and end in the Exige flags; the lk bits mark keys with a fallback in the
    // class and end in the Le flags. For example, ckNameSpace | lkXMLNameSpace is 1 + 16 = 17.
    ckNameSpace = 1, ckXMLNameSpace = 2, ckSoapAction = 4,
    lkNameSpace = 8, lkXMLNameSpace = 16, lkSoapAction = 32
};
// Ties a class name to its mask of TChaveExigida bits. It goes by class and not by provider, since
// two versions of one provider can need different keys, as Betha and WebISS show for the
// namespace.
struct TChavesDaClasse {
    std::string_view Classe;
    // An int, because joining unscoped enumerators with | gives an integer that does not convert
    // back to the enum without a cast.
    int Chaves;
};
// Searched from start to end by name, so the order of the rows has no meaning. A class without a
// row, such as TREZoNFSeProviderCoplan201, keeps the key flags its object already has after
// Inicializar.
constexpr TChavesDaClasse ChavesExigidas[] = {
    {"TREZoNFSeProviderAbaco", lkNameSpace},
    {"TREZoNFSeProviderAbaco101", lkNameSpace},
    {"TREZoNFSeProviderAbaco204", lkNameSpace},
    {"TREZoNFSeProviderABase201", ckNameSpace | ckXMLNameSpace},
    {"TREZoNFSeProviderActcon201", ckNameSpace | ckXMLNameSpace | ckSoapAction},
    {"TREZoNFSeProviderActcon202", ckNameSpace | ckXMLNameSpace | ckSoapAction},
    {"TREZoNFSeProviderAdm201", ckNameSpace | ckXMLNameSpace},
    {"TREZoNFSeProviderADPM203", ckNameSpace},
    {"TREZoNFSeProviderAgili", ckXMLNameSpace},
    {"TREZoNFSeProviderAsten202", ckNameSpace},
    {"TREZoNFSeProviderBetha", ckXMLNameSpace},
    {"TREZoNFSeProviderBetha202", ckXMLNameSpace},
    {"TREZoNFSeProviderBHISS", ckNameSpace},
    {"TREZoNFSeProviderCenti202", ckXMLNameSpace | ckSoapAction},
    {"TREZoNFSeProviderCTAConsult", lkNameSpace | lkXMLNameSpace},
    {"TREZoNFSeProviderDataSmart202", ckNameSpace},
    {"TREZoNFSeProviderDBSeller204", ckNameSpace},
    {"TREZoNFSeProviderDeISS203", ckNameSpace | ckSoapAction},
    {"TREZoNFSeProviderDesenvolve203", ckNameSpace},
    {"TREZoNFSeProviderDigifred200", ckNameSpace},
    {"TREZoNFSeProvidereGoverneISS", lkNameSpace},
    {"TREZoNFSeProviderEL", ckXMLNameSpace},
    {"TREZoNFSeProviderEL204", ckNameSpace},
    {"TREZoNFSeProviderEloTech203", ckXMLNameSpace},
    {"TREZoNFSeProviderEquiplano", lkNameSpace | lkXMLNameSpace},
    {"TREZoNFSeProvidereReceita202", ckNameSpace | ckSoapAction},
    {"TREZoNFSeProviderEtherium203", ckNameSpace},
    {"TREZoNFSeProviderEtherium204", ckNameSpace},
    {"TREZoNFSeProviderfintelISS200", ckNameSpace},
    {"TREZoNFSeProviderfintelISS202", ckNameSpace | ckXMLNameSpace},
    {"TREZoNFSeProviderFiorilli200", ckNameSpace},
    {"TREZoNFSeProviderFisco203", ckNameSpace},
    {"TREZoNFSeProviderFuturize202", ckNameSpace},
    {"TREZoNFSeProviderGeisWeb", lkXMLNameSpace},
    {"TREZoNFSeProviderGestaoISS202", ckNameSpace},
    {"TREZoNFSeProviderGinfes", ckNameSpace | ckXMLNameSpace},
    {"TREZoNFSeProviderGiss204", ckNameSpace | ckXMLNameSpace},
    {"TREZoNFSeProviderGovDigital200", ckNameSpace},
    {"TREZoNFSeProviderGovDigital201", ckNameSpace},
    {"TREZoNFSeProviderHorus", ckNameSpace},
    {"TREZoNFSeProviderGoverna", lkXMLNameSpace},
    {"TREZoNFSeProvideriiBrasil204", ckNameSpace},
    {"TREZoNFSeProviderIPM204", ckNameSpace},
    {"TREZoNFSeProviderIsaneto203", ckNameSpace},
    {"TREZoNFSeProviderISSBarueri", lkXMLNameSpace},
    {"TREZoNFSeProviderISSCamacari201", ckNameSpace},
    {"TREZoNFSeProviderISSCambe", lkXMLNameSpace},
    {"TREZoNFSeProviderISSCampinas", ckNameSpace | lkXMLNameSpace},
    {"TREZoNFSeProviderISSCuritiba", lkNameSpace | lkXMLNameSpace},
    {"TREZoNFSeProviderISSDigital200", ckNameSpace},
    {"TREZoNFSeProviderISSDSF", ckNameSpace | ckXMLNameSpace},
    {"TREZoNFSeProviderISSe201", ckSoapAction},
    {"TREZoNFSeProviderISSFortaleza", ckNameSpace | ckXMLNameSpace},
    {"TREZoNFSeProviderISSGoiania200", ckNameSpace | ckXMLNameSpace},
    {"TREZoNFSeProviderISSIntel", ckNameSpace | ckSoapAction},
    {"TREZoNFSeProviderISSLegal203", ckNameSpace},
    {"TREZoNFSeProviderISSLencois", lkNameSpace},
    {"TREZoNFSeProviderISSNatal", ckNameSpace},
    {"TREZoNFSeProviderISSNet", ckNameSpace | ckXMLNameSpace},
    {"TREZoNFSeProviderISSNet204", ckNameSpace},
    {"TREZoNFSeProviderISSPortoVelho200", ckNameSpace},
    {"TREZoNFSeProviderISSRecife", lkNameSpace | lkXMLNameSpace},
    {"TREZoNFSeProviderISSRio", lkNameSpace | lkXMLNameSpace},
    {"TREZoNFSeProviderISSSJP", ckNameSpace | ckXMLNameSpace},
    {"TREZoNFSeProviderKalana", lkNameSpace},
    {"TREZoNFSeProviderLibre204", ckNameSpace},
    {"TREZoNFSeProviderLink3200", ckNameSpace},
    {"TREZoNFSeProviderMegaSoft200", ckNameSpace | ckXMLNameSpace},
    {"TREZoNFSeProviderMetropolisWeb", ckNameSpace},
    {"TREZoNFSeProviderMitra200", ckXMLNameSpace},
    {"TREZoNFSeProviderModernizacaoPublica202", ckNameSpace},
    {"TREZoNFSeProviderNEAInformatica200", ckNameSpace},
    {"TREZoNFSeProviderNFEletronica", lkNameSpace},
    {"TREZoNFSeProviderNFSeBrasil", ckXMLNameSpace},
    {"TREZoNFSeProviderNotaInteligente200", ckNameSpace},
    {"TREZoNFSeProviderPriMax", lkSoapAction},
    {"TREZoNFSeProviderProdata201", ckNameSpace},
    {"TREZoNFSeProviderPRODAUB204", ckNameSpace},
    {"TREZoNFSeProviderPronim", ckNameSpace},
    {"TREZoNFSeProviderPronim202", ckNameSpace},
    {"TREZoNFSeProviderPronim203", ckNameSpace},
    {"TREZoNFSeProviderPublica", ckNameSpace | lkXMLNameSpace},
    {"TREZoNFSeProviderRLZ203", ckNameSpace},
    {"TREZoNFSeProviderSaatri201", ckNameSpace},
    {"TREZoNFSeProviderSaatri203", ckNameSpace},
    {"TREZoNFSeProviderSafeWeb200", ckNameSpace},
    {"TREZoNFSeProviderSH3200", ckNameSpace},
    {"TREZoNFSeProviderSiam200", ckNameSpace | lkXMLNameSpace},
    {"TREZoNFSeProviderSiapNet200", ckNameSpace},
    {"TREZoNFSeProviderSiat", ckNameSpace | lkXMLNameSpace},
    {"TREZoNFSeProviderSigCorp203", ckNameSpace},
    {"TREZoNFSeProviderSigCorp204", ckNameSpace | lkSoapAction},
    {"TREZoNFSeProviderSigep200", ckNameSpace},
    {"TREZoNFSeProviderSigISS", lkSoapAction},
    {"TREZoNFSeProviderSigISS101", lkSoapAction},
    {"TREZoNFSeProviderSigISS103", lkSoapAction},
    {"TREZoNFSeProviderSimple", lkXMLNameSpace},
    {"TREZoNFSeProviderSimplISS", ckNameSpace | ckXMLNameSpace},
    {"TREZoNFSeProviderSimplISS203", ckNameSpace},
    {"TREZoNFSeProviderSintese204", ckNameSpace | lkSoapAction},
    {"TREZoNFSeProviderSisPMJP202", ckNameSpace},
    {"TREZoNFSeProviderSmarAPD", lkNameSpace},
    {"TREZoNFSeProviderSpeedGov", ckXMLNameSpace},
    {"TREZoNFSeProviderSSInformatica203", ckNameSpace},
    {"TREZoNFSeProviderSudoeste202", ckNameSpace},
    {"TREZoNFSeProviderSystemPro201", ckNameSpace},
    {"TREZoNFSeProviderTecnos201", ckNameSpace | lkXMLNameSpace},
    {"TREZoNFSeProviderThema", ckNameSpace},
    {"TREZoNFSeProviderTinus", ckXMLNameSpace},
    {"TREZoNFSeProviderTiplan", ckNameSpace},
    {"TREZoNFSeProviderTributus204", ckNameSpace},
    {"TREZoNFSeProviderVersaTecnologia201", ckNameSpace | ckXMLNameSpace},
    {"TREZoNFSeProviderVersaTecnologia202", ckNameSpace | ckXMLNameSpace},
    {"TREZoNFSeProviderVirtual202", ckNameSpace},
    {"TREZoNFSeProviderWebISS", ckXMLNameSpace | ckNameSpace},
    {"TREZoNFSeProviderWebISS202", ckNameSpace},
};

// The parameters of the row (its Params) that a class reads to build an
// address, a namespace or an action: asked for in the window as the
// class's own keys, and refused empty before anything is built (in
// production only where the class has a value of its own for the tests).
struct TParametroDaClasse {
    // Classe is the name as written in Tabela, Parametro the name looked up in the row's Params,
    // and Rotulo the text shown for the key; the & in it precedes the letter A of the label.
    std::string_view Classe, Parametro, Rotulo;
    // When true, the parameter is required in production but may be empty in the test environment;
    // when false, it is required in both.
    bool SoProducao;
};
// One label shared by the rows below, so the same parameter reads alike for every class that needs
// it.
constexpr std::string_view RotuloAlias = "&Apelido (alias) do município no provedor:";
// A class that reads several parameters can have several rows, since ObterProvedor goes through
// the whole table and adds a key for each match.
constexpr TParametroDaClasse ParametrosDasClasses[] = {
    {"TREZoNFSeProviderHorus", "AliasCidade", RotuloAlias, true},
    {"TREZoNFSeProviderDataSmart202", "AliasCidade", RotuloAlias, true},
    {"TREZoNFSeProviderGeisWeb", "AliasCidade", RotuloAlias, true},
    {"TREZoNFSeProviderSiapRudaziza203", "AliasCidade", RotuloAlias, false},
};

// Compile-time search for a class name among all slots of all rows. Unused slots need no special
// case here, because their empty name equals no real class name.
constexpr bool ClasseDaTabela(std::string_view classe) {
    for (const TLinhaProvedor& l : Tabela)
        for (const TClasseVersao& c : l.Classes)
            if (c.Classe == classe) return true;
    // Reached only after each slot has been compared, so false means the name is written nowhere
    // in Tabela.
    return false;
}
// Guards against a misspelt or renamed class in ChavesExigidas. Such a row would match nothing at
// run time, and the class would silently go without its required keys.
constexpr bool ChavesDeClassesDaTabela() {
    for (const TChavesDaClasse& c : ChavesExigidas)
        if (!ClasseDaTabela(c.Classe)) return false;
    // Also the result for an empty table, which has nothing to contradict Tabela.
    return true;
}
// Renaming a class in Tabela therefore means renaming it in ChavesExigidas in the same change, or
// the build stops here.
static_assert(ChavesDeClassesDaTabela(), "as chaves nomeiam classes da tabela");
// The same guard for ParametrosDasClasses, where an unmatched name would mean the parameter is
// never asked for.
constexpr bool ParametrosDeClassesDaTabela() {
    for (const TParametroDaClasse& c : ParametrosDasClasses)
        if (!ClasseDaTabela(c.Classe)) return false;
    // Only the class names have been compared by now; the parameter names are not part of this
    // check.
    return true;
}
// Keeps the parameter rows in step with Tabela whenever a class is renamed or removed.
static_assert(ParametrosDeClassesDaTabela(), "os parâmetros nomeiam classes da tabela");

// The members whose messages follow an ABRASF layout and that carry no
// schema of their own: their messages are validated, before they are sent,
// against the layout's published schema (each of their messages shown to
// pass it in the tests); the operations a member refuses stay refused. A
// member with codes of its own that the layout's schema does not allow is
// validated against a copy that allows them (Porto Velho's regimes 7 to 9).
struct TSchemaABRASF {
    // Pasta is the schema folder and Arquivo the file offered from it. They are separate because
    // one file name can stand in different folders, as nfse_v201.xsd does for ABRASF/2.01 and
    // ISSPortoVelho/2.00.
    std::string_view Classe, Pasta, Arquivo;
};
// Folders of the published layouts. Each goes with the Xsd constant of the same number below, and
// the two must be changed together.
constexpr std::string_view Abrasf201 = "ABRASF/2.01", Abrasf202 = "ABRASF/2.02", Abrasf204 = "ABRASF/2.04";
// The 2.04 file name is spelt with a hyphen, unlike the other two, so these names cannot be built
// from the version number.
constexpr std::string_view Xsd201 = "nfse_v201.xsd", Xsd202 = "nfse_v202.xsd", Xsd204 = "nfse_v2-04.xsd";
// The schema is chosen by this table and not by the digits in the class name:
// TREZoNFSeProviderIsaneto203 uses the 2.02 schema and TREZoNFSeProviderLink3200 the 2.01 one.
// Names are compared as exact text with those of Tabela.
constexpr TSchemaABRASF SchemasABRASF[] = {
    {"TREZoNFSeProviderADPM203", Abrasf202, Xsd202},         {"TREZoNFSeProviderCoplan201", Abrasf201, Xsd201},
    {"TREZoNFSeProviderDataSmart202", Abrasf202, Xsd202},    {"TREZoNFSeProvidereReceita202", Abrasf202, Xsd202},
    {"TREZoNFSeProviderGestaoISS202", Abrasf202, Xsd202},    {"TREZoNFSeProviderGovDigital200", Abrasf201, Xsd201},
    {"TREZoNFSeProviderGovDigital201", Abrasf201, Xsd201},   {"TREZoNFSeProviderIsaneto203", Abrasf202, Xsd202},
    {"TREZoNFSeProviderISSLegal203", Abrasf202, Xsd202},     {"TREZoNFSeProviderISSPortoVelho200", "ISSPortoVelho/2.00", Xsd201},
    {"TREZoNFSeProviderLink3200", Abrasf201, Xsd201},        {"TREZoNFSeProviderRLZ203", Abrasf202, Xsd202},
    {"TREZoNFSeProviderTiplan203", Abrasf202, Xsd202},       {"TREZoNFSeProviderVersaTecnologia200", Abrasf201, Xsd201},
    // (2.04: the layout's edition before the tax reform's groups, which
    // the installed schema describes)
    {"TREZoNFSeProviderAbaco204", Abrasf204, Xsd204},        {"TREZoNFSeProviderEL204", Abrasf204, Xsd204},
    {"TREZoNFSeProviderEtherium204", Abrasf204, Xsd204},     {"TREZoNFSeProviderPRODAUB204", Abrasf204, Xsd204},
    {"TREZoNFSeProviderSigCorp204", Abrasf204, Xsd204},      {"TREZoNFSeProviderSintese204", Abrasf204, Xsd204},
    {"TREZoNFSeProviderTcheInfo204", Abrasf204, Xsd204},
};

// Guards each access to Registro. As a function-local static it is built on the first call,
// thread-safely, so a class can register itself from a static initialiser in another source file
// whatever the initialisation order.
std::mutex& Trava() {
    static std::mutex m;
    return m;
}
// Factories by class name, built on first use for the same reason as the mutex. The caller must
// hold Trava while using the map. std::less<> lets find take a string_view without building a
// std::string.
std::map<std::string, TFabricaProvedor, std::less<>>& Registro() {
    static std::map<std::string, TFabricaProvedor, std::less<>> r;
    return r;
}

// The version a class that serves every version of its provider is written
// for, as its name ends ("TREZoNFSeProviderGiss204": 2.04); -1 otherwise.
int VersaoDoNome(TnfseProvedor provedor, std::string_view classe) {
    // The value may come from a cast and lie outside the table, so it is checked before it is used
    // as an index.
    if (provedor >= std::size(Tabela)) return -1;
    // The first slot is enough: a provider with a wildcard class has that class alone in its row.
    const TClasseVersao& c = Tabela[provedor].Classes[0];
    // Accepts only a wildcard class whose name ends in exactly three digits, which holds when the
    // last non-digit is the fourth character from the end. A longer or shorter run of digits gives
    // -1. The length test comes first because size() - 4 is unsigned and would wrap on a shorter
    // name; for three digits it would even equal npos and pass.
    if (c.Versao != TodasVersoes || classe.size() < 4 || classe.find_last_not_of("0123456789") != classe.size() - 4)
        return -1;
    // Set by StrToVersaoNFSe, and read below to tell a known version from digits that name none.
    bool ok = false;
    // Turns the three digits into the text form of a version: for "TREZoNFSeProviderGiss204" it
    // joins "2", "." and "04" into "2.04".
    const std::string v =
        std::string(classe.substr(classe.size() - 3, 1)) + "." + std::string(classe.substr(classe.size() - 2));
    const TVersaoNFSe r = StrToVersaoNFSe(ok, v);
    // Digits that name no known version give the same -1 as a name without digits, so callers have
    // one value to test.
    return ok ? static_cast<int>(r) : -1;
}

}  // namespace

// Takes the first slot that fits the version. For proBetha, ve202 passes over the ve100 slot and
// gives TREZoNFSeProviderBetha202, while ve201 fits neither slot and gives an empty string; there
// is no fallback to a nearby version.
std::string TREZoNFSeXProviderManager::NomeClasse(TnfseProvedor provedor, TVersaoNFSe versao) {
    // An unknown provider gets the same empty answer as an unsupported version, so callers need a
    // single test.
    if (provedor >= std::size(Tabela)) return {};
    for (const TClasseVersao& c : Tabela[provedor].Classes) {
        // The first empty slot ends the row, so used slots must come first with no gap between
        // them. For proNenhum it stops at once.
        if (c.Classe.empty()) break;
        // The wildcard accepts whatever version is asked for, so a wildcard slot hides any slot
        // placed after it.
        if (c.Versao == TodasVersoes || c.Versao == versao) return std::string(c.Classe);
    }
    // The provider exists but has no class for this version, or is proNenhum.
    return {};
}

// Flattens Tabela into one entry per used slot, in provider order. A class that serves two
// versions appears twice, as TREZoNFSeProviderTinus does for ve100 and ve101, and proNenhum gives
// no entry. It reads only constant data, so it takes no lock and says nothing about which classes
// are registered.
std::vector<TREZoNFSeXProviderManager::TClasseDoProvedor> TREZoNFSeXProviderManager::Classes() {
    std::vector<TClasseDoProvedor> r;
    for (const TLinhaProvedor& l : Tabela)
        for (const TClasseVersao& c : l.Classes) {
            // Leaves only the inner loop; the next provider's row is still visited.
            if (c.Classe.empty()) break;
            // The version is passed on as stored, so a class for all versions reaches the caller
            // as -1.
            r.push_back({l.Provedor, c.Versao, std::string(c.Classe)});
        }
    return r;
}

// Registering a name again replaces its earlier factory. The name is not compared with Tabela
// here, but ObterProvedor only looks for names that come from that table.
void TREZoNFSeXProviderManager::RegistrarClasse(std::string nomeClasse, TFabricaProvedor fabrica) {
    std::lock_guard<std::mutex> t(Trava());
    // operator[] creates the entry if it is new. Both arguments were taken by value, so they are
    // moved in without another copy.
    Registro()[std::move(nomeClasse)] = std::move(fabrica);
}

// Tells whether a factory exists for the name, which is a separate matter from the name being in
// Tabela: NomeClasse can give a name for which this returns false.
bool TREZoNFSeXProviderManager::ClasseRegistrada(std::string_view nomeClasse) {
    std::lock_guard<std::mutex> t(Trava());
    // find is used rather than operator[], which would add an empty factory for every name asked
    // about.
    return Registro().find(nomeClasse) != Registro().end();
}

// Returns null both when the configured pair has no class and when that class has no factory;
// callers can tell the two apart with NomeClasse and ClasseRegistrada. Nothing is cached, so each
// successful call runs the factory again.
TProvedorNFSePtr TREZoNFSeXProviderManager::ObterProvedor(TREZoNFSeX& componente) {
    const TGeralConfNFSe& g = componente.Configuracoes().Geral();
    const std::string classe = NomeClasse(g.Provedor, g.Versao);
    if (classe.empty()) return nullptr;
    // Declared outside the block so that the copy outlives the lock.
    TFabricaProvedor fabrica;
    {
        // Held only for the lookup. std::mutex is not recursive, so a factory or an Inicializar
        // that registered or queried a class would deadlock if it ran under this lock.
        std::lock_guard<std::mutex> t(Trava());
        const auto it = Registro().find(classe);
        if (it == Registro().end()) return nullptr;
        // A copy and not a reference, since another thread may replace the entry as soon as the
        // lock is released.
        fabrica = it->second;
    }
    // The factory receives the component's address and must return an object, which is used on the
    // next line.
    std::shared_ptr<TREZoNFSeXProvider> p = fabrica(&componente);
    // Set before Inicializar so that the value is already there while it runs. It is -1 for
    // classes listed under specific versions.
    p->VersaoDaClasse = VersaoDoNome(g.Provedor, classe);
    // Must come before the table steps below: they build on the configuration it leaves, overwrite
    // its key flags and look at the keys it has declared.
    p->Inicializar();
    for (const TChavesDaClasse& c : ChavesExigidas)
        if (c.Classe == classe) {
            // The six flags are all assigned, so the row replaces any earlier setting. For
            // TREZoNFSeProviderSiam200 the mask is 1 + 16 = 17: ExigeNameSpace and LeXMLNameSpace
            // turn on and the other four turn off.
            TConfigWebServices& w = p->ConfigWebServices();
            w.ExigeNameSpace = c.Chaves & ckNameSpace;
            w.ExigeXMLNameSpace = c.Chaves & ckXMLNameSpace;
            w.ExigeSoapAction = c.Chaves & ckSoapAction;
            w.LeNameSpace = c.Chaves & lkNameSpace;
            w.LeXMLNameSpace = c.Chaves & lkXMLNameSpace;
            w.LeSoapAction = c.Chaves & lkSoapAction;
        }
    // Code 2 is the test environment; any other code counts as production for the parameters
    // below.
    const bool homologacao = componente.Configuracoes().WebServices().AmbienteCodigo() == 2;
    for (const TParametroDaClasse& c : ParametrosDasClasses) {
        if (c.Classe != classe) continue;
        std::vector<TChavePropria>& proprias = p->ConfigWebServices().ChavesProprias;
        // A key the class declared itself under the same production name is kept as it is, so the
        // key is not asked for twice.
        if (std::any_of(proprias.begin(), proprias.end(), [&](const TChavePropria& k) { return k.Pro == c.Parametro; }))
            continue;
        TChavePropria k;
        // Production and test share one parameter name, unlike keys that have a separate entry for
        // each environment.
        k.Pro = k.Hom = c.Parametro;
        k.Rotulo = c.Rotulo;
        k.Parametro = k.Texto = true;
        // For TREZoNFSeProviderHorus (SoProducao true) the key is required in production and
        // optional in tests; for TREZoNFSeProviderSiapRudaziza203 (false) it is required in both.
        k.Exigida = !(c.SoProducao && homologacao);
        // Trimmed so that a value made only of blanks counts as empty. The one value read serves
        // both environments.
        k.ValorPro = k.ValorHom = rtl::Trim(p->ConfigGeral().Params.ValorParametro(std::string(c.Parametro)));
        proprias.push_back(std::move(k));
    }
    // Offers a published schema only when the object does not already report schemas of its own,
    // so those are not replaced. For TREZoNFSeProviderLink3200 this gives the file nfse_v201.xsd
    // in the folder ABRASF/2.01.
    for (const TSchemaABRASF& s : SchemasABRASF)
        if (s.Classe == classe && !p->SchemasDisponiveis) {
            p->ConfigSchemas().SetSchemasOferecidos(s.Arquivo);
            p->UsarPastaSchemasPublicados(s.Pasta);
        }
    // The object is handed over fully configured. The settings above reflect the configuration at
    // the time of this call, so a later change of provider, version, environment or parameters
    // needs a new call to take effect here.
    return p;
}

}  // namespace quarv::nfse
