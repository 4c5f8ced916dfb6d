#include "fiscal/dfe/pcnConversao.h"

#include <algorithm>
#include <array>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnConversaoTabela.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// The one walk behind both generic lookups: n entries reached by index.
// The last entry of the value gives its code: walked from the end, the
// first one found.
template <class Valor, class Codigo>
std::string ParaStrPor(int valor, size_t n, Valor valorDe, Codigo codigoDe) {
    for (size_t i = n; i-- > 0;)
        if (valorDe(i) == valor) return std::string(codigoDe(i));
    return std::string();
}

template <class Valor, class Codigo>
int StrParaPor(bool& ok, std::string_view s, size_t n, Valor valorDe, Codigo codigoDe) {
    ok = false;
    if (n == 0) return 0;
    int r = valorDe(0);
    for (size_t i = 0; i < n; ++i)
        if (rtl::SameTextAscii(codigoDe(i), s)) {
            r = valorDe(i);
            ok = true;
        }
    return r;
}

}  // namespace

std::string EnumeradoParaStr(int valor, std::span<const std::string_view> codigos,
                             std::span<const int> valores) {
    return ParaStrPor(
        valor, std::min(codigos.size(), valores.size()), [&](size_t i) { return valores[i]; },
        [&](size_t i) { return codigos[i]; });
}

int StrParaEnumerado(bool& ok, std::string_view s, std::span<const std::string_view> codigos,
                     std::span<const int> valores) {
    return StrParaPor(
        ok, s, std::min(codigos.size(), valores.size()), [&](size_t i) { return valores[i]; },
        [&](size_t i) { return codigos[i]; });
}

std::string EnumeradoParaStr(int valor, TTabelaEnumerado t) {
    return ParaStrPor(
        valor, t.size(), [&](size_t i) { return int(t[i].Valor); },
        [&](size_t i) { return t[i].Codigo; });
}

TIndiceEnumerado::TIndiceEnumerado(TTabelaEnumerado tabela) : tabela_(tabela) {
    // Walked forward, a later entry of the value takes its place.
    for (size_t i = 0; i < tabela.size(); ++i) posicao_[tabela[i].Valor] = static_cast<uint32_t>(i + 1);
}

int StrParaEnumerado(bool& ok, std::string_view s, TTabelaEnumerado t) {
    return StrParaPor(
        ok, s, t.size(), [&](size_t i) { return int(t[i].Valor); },
        [&](size_t i) { return t[i].Codigo; });
}

// ---------------------------------------------------------------------------
// Tables, in stored order (the first entry is the fallback of reading).

namespace {

constexpr TParEnumerado tabTipoImpressao[] = {
    {tiSemGeracao, "0"}, {tiRetrato, "1"}, {tiPaisagem, "2"},
    {tiSimplificado, "3"}, {tiNFCe, "4"}, {tiMsgEletronica, "5"}};
constexpr TParEnumerado tabTipoEmissao[] = {
    {teNormal, "1"}, {teContingencia, "2"}, {teSCAN, "3"}, {teDPEC, "4"}, {teFSDA, "5"},
    {teSVCAN, "6"},  {teSVCRS, "7"},        {teSVCSP, "8"}, {teOffLine, "9"}};
constexpr TParEnumerado tabTipoAmbiente[] = {{taProducao, "1"}, {taHomologacao, "2"}};
constexpr TParEnumerado tabProcessoEmissao[] = {
    {peAplicativoContribuinte, "0"}, {peAvulsaFisco, "1"},
    {peAvulsaContribuinte, "2"}, {peContribuinteAplicativoFisco, "3"}};
constexpr TParEnumerado tabTipoNF[] = {{tnEntrada, "0"}, {tnSaida, "1"}};
constexpr TParEnumerado tabIndicadorIEDest[] = {
    {inContribuinte, "1"}, {inIsento, "2"}, {inNaoContribuinte, "9"}};
constexpr TParEnumerado tabIndicadorEx[] = {{tieNenhum, ""}, {tieSim, "1"}, {tieNao, "0"}};
constexpr TParEnumerado tabIndicador[] = {{isnSim, "1"}, {isnNao, "0"}};
constexpr TParEnumerado tabTipoIntegracao[] = {
    {tiNaoInformado, ""}, {tiPagIntegrado, "1"}, {tiPagNaoIntegrado, "2"}};
constexpr TParEnumerado tabSituacaoDFe[] = {
    {snAutorizado, "1"}, {snDenegado, "2"}, {snCancelado, "3"}, {snEncerrado, "4"}};
constexpr TParEnumerado tabModal[] = {
    {mdRodoviario, "01"}, {mdAereo, "02"}, {mdAquaviario, "03"},
    {mdFerroviario, "04"}, {mdDutoviario, "05"}, {mdMultimodal, "06"}};
constexpr TParEnumerado tabTipoRodado[] = {
    {trdNaoAplicavel, "00"}, {trdTruck, "01"}, {trdToco, "02"}, {trdCavaloMecanico, "03"},
    {trdVan, "04"}, {trdUtilitario, "05"}, {trdOutros, "06"}};
constexpr TParEnumerado tabTipoCarroceria[] = {
    {tcrNaoAplicavel, "00"}, {tcrAberta, "01"}, {tcrFechadaBau, "02"},
    {tcrGraneleira, "03"}, {tcrPortaContainer, "04"}, {tcrSider, "05"}};
constexpr TParEnumerado tabTipoProprietario[] = {
    {tprTACAgregado, "0"}, {tprTACIndependente, "1"}, {tprOutros, "2"}};
constexpr TParEnumerado tabTipoUnidadeTransporte[] = {
    {tutRodoviarioTracao, "1"}, {tutRodoviarioReboque, "2"}, {tutNavio, "3"}, {tutBalsa, "4"},
    {tutAeronave, "5"}, {tutVagao, "6"}, {tutOutros, "7"}};
constexpr TParEnumerado tabTipoUnidadeCarga[] = {
    {tucContainer, "1"}, {tucULD, "2"}, {tucPallet, "3"}, {tucOutros, "4"}};
constexpr TParEnumerado tabUnidadeMedidaCarga[] = {
    {umcM3, "00"}, {umcKG, "01"}, {umcTON, "02"},
    {umcUnidade, "03"}, {umcLitros, "04"}, {umcMMBTU, "05"}};
constexpr TParEnumerado tabTipoNavegacao[] = {{tnvInterior, "0"}, {tnvCabotagem, "1"}};

// ICMS tax situation: the code written, the code read, the group number and
// the description, each by value.
constexpr TParEnumerado tabCSTIcmsEscrita[] = {
    {cstVazio, ""},     {cst00, "00"},          {cst10, "10"},      {cst20, "20"},
    {cst30, "30"},      {cst40, "40"},          {cst41, "41"},      {cst45, "45"},
    {cst50, "50"},      {cst51, "51"},          {cst60, "60"},      {cst70, "70"},
    {cst80, "80"},      {cst81, "81"},          {cst90, "90"},      {cstICMSOutraUF, "90"},
    {cstICMSSN, "SN"},  {cstPart10, "10"},      {cstPart90, "90"},  {cstRep41, "41"},
    {cstRep60, "60"},   {cst02, "02"},          {cst15, "15"},      {cst53, "53"},
    {cst61, "61"}};
constexpr TParEnumerado tabCSTIcmsLeitura[] = {
    {cstVazio, ""},        {cst00, "00"},          {cst10, "10"},        {cst20, "20"},
    {cst30, "30"},         {cst40, "40"},          {cst41, "41"},        {cst45, "45"},
    {cst50, "50"},         {cst51, "51"},          {cst60, "60"},        {cst70, "70"},
    {cst80, "80"},         {cst81, "81"},          {cst90, "90"},        {cstICMSOutraUF, "91"},
    {cstICMSSN, "SN"},     {cstPart10, "10part"},  {cstPart90, "90part"}, {cstRep41, "41rep"},
    {cstRep60, "60rep"},   {cst02, "02"},          {cst15, "15"},        {cst53, "53"},
    {cst61, "61"}};
constexpr TParEnumerado tabCSTIcmsGrupo[] = {
    {cst00, "02"}, {cst10, "03"}, {cst20, "04"}, {cst30, "05"}, {cst40, "06"},
    {cst41, "06"}, {cst50, "06"}, {cst51, "07"}, {cst60, "08"}, {cst70, "09"},
    {cst80, "10"}, {cst81, "11"}, {cst90, "12"}, {cstPart10, "10a"}, {cstPart90, "10a"},
    {cstRep41, "10b"}, {cstRep60, "10b"}, {cst02, "13"}, {cst15, "14"}, {cst53, "15"},
    {cst61, "16"}};
constexpr TParEnumerado tabCSTIcmsDescricao[] = {
    {cstVazio, "VAZIO"},
    {cst00, "00 - TRIBUTAÇÃO NORMAL DO ICMS"},
    {cst10, "10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {cst20, "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS"},
    {cst30, "30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {cst40, "40 - ICMS ISENÇÃO"},
    {cst41, "41 - ICMS NÃO TRIBUTADO"},
    {cst45, "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO"},
    {cst50, "50 - ICMS SUSPENSÃO"},
    {cst51, "51 - ICMS DIFERIDO"},
    {cst60, "60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA"},
    {cst70, "70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {cst80, "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST"},
    {cst81, "81 - ICMS DEVIDO À OUTRA UF"},
    {cst90, "90 - ICMS OUTROS"},
    {cstICMSOutraUF,
     "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE"},
    {cstICMSSN, "90 - SIMPLES NACIONAL"},
    {cstPart10, "10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA"},
    {cstPart90, "90 - OUTROS - PARTILHA"},
    {cstRep41, "41 - NÃO TRIBUTADO - REPASSE"},
    {cstRep60, "60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE"},
    {cst02, "02 - Tributação monofásica própria sobre combustíveis"},
    {cst15, "15 - Tributação monofásica própria e com responsabilidade pela retenção sobre "
            "combustíveis"},
    {cst53, "53 - Tributação monofásica sobre combustíveis com recolhimento diferido"},
    {cst61, "61 - Tributação monofásica sobre combustíveis cobrada anteriormente"}};

constexpr TParEnumerado tabCSOSN[] = {
    {csosnVazio, ""},     {csosn101, "101"}, {csosn102, "102"}, {csosn103, "103"},
    {csosn201, "201"},    {csosn202, "202"}, {csosn203, "203"}, {csosn300, "300"},
    {csosn400, "400"},    {csosn500, "500"}, {csosn900, "900"}};
constexpr TParEnumerado tabCSOSNGrupo[] = {
    {csosn101, "101"}, {csosn102, "102"}, {csosn103, "102"}, {csosn201, "201"},
    {csosn202, "202"}, {csosn203, "202"}, {csosn300, "102"}, {csosn400, "102"},
    {csosn500, "500"}, {csosn900, "900"}};
constexpr TParEnumerado tabCSOSNIdGrupo[] = {
    {csosn101, "10c"}, {csosn102, "10d"}, {csosn103, "10d"}, {csosn201, "10e"},
    {csosn202, "10f"}, {csosn203, "10f"}, {csosn300, "10d"}, {csosn400, "10d"},
    {csosn500, "10g"}, {csosn900, "10h"}};

constexpr TParEnumerado tabOrigemMercadoria[] = {
    {oeNacional, "0"},
    {oeEstrangeiraImportacaoDireta, "1"},
    {oeEstrangeiraAdquiridaBrasil, "2"},
    {oeNacionalConteudoImportacaoSuperior40, "3"},
    {oeNacionalProcessosBasicos, "4"},
    {oeNacionalConteudoImportacaoInferiorIgual40, "5"},
    {oeEstrangeiraImportacaoDiretaSemSimilar, "6"},
    {oeEstrangeiraAdquiridaBrasilSemSimilar, "7"},
    {oeNacionalConteudoImportacaoSuperior70, "8"},
    {oeReservadoParaUsoFuturo, "9"},
    {oeVazio, ""}};
constexpr TParEnumerado tabCRT[] = {
    {crtRegimeNormal, ""}, {crtSimplesNacional, "1"}, {crtSimplesExcessoReceita, "2"},
    {crtRegimeNormal, "3"}, {crtMEI, "4"}};
constexpr TParEnumerado tabRegimeTributacaoICMS[] = {
    {rtiRegimeNormal, "0"}, {rtiSimplesNacional, "1"}, {rtiRegimeNormal, "3"}};
constexpr TParEnumerado tabCSTIPI[] = {
    {ipi00, "00"}, {ipi49, "49"}, {ipi50, "50"}, {ipi99, "99"}, {ipi01, "01"},
    {ipi02, "02"}, {ipi03, "03"}, {ipi04, "04"}, {ipi05, "05"}, {ipi51, "51"},
    {ipi52, "52"}, {ipi53, "53"}, {ipi54, "54"}, {ipi55, "55"}};
// PIS and COFINS share their 33 codes, in declaration order.
constexpr std::string_view codigosCSTPisCofins[] = {
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54",
    "55", "56", "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74",
    "75", "98", "99"};
constexpr auto TabelaSequencial(const std::string_view (&codigos)[33]) {
    std::array<TParEnumerado, 33> t{};
    for (size_t i = 0; i < 33; ++i) t[i] = {static_cast<uint8_t>(i), codigos[i]};
    return t;
}
constexpr auto tabCSTPIS = TabelaSequencial(codigosCSTPisCofins);
constexpr auto& tabCSTCOFINS = tabCSTPIS;
static_assert(tabCSTPIS[pis99].Codigo == "99" && tabCSTPIS[pis49].Codigo == "49");

constexpr TParEnumerado tabDeterminacaoBaseIcms[] = {
    {dbiMargemValorAgregado, "0"}, {dbiPauta, "1"}, {dbiPrecoTabelado, "2"},
    {dbiValorOperacao, "3"}, {dbiNenhum, ""}};
constexpr TParEnumerado tabDeterminacaoBaseIcmsDescricao[] = {
    {dbiMargemValorAgregado, "0 - Margem Valor Agregado (%)"},
    {dbiPauta, "1 - Pauta (Valor)"},
    {dbiPrecoTabelado, "2 - Preço Tabelado Máx. (valor)"},
    {dbiValorOperacao, "3 - Valor da operação"},
    {dbiNenhum, ""}};
constexpr TParEnumerado tabDeterminacaoBaseIcmsST[] = {
    {dbisPrecoTabelado, "0"}, {dbisListaNegativa, "1"}, {dbisListaPositiva, "2"},
    {dbisListaNeutra, "3"}, {dbisMargemValorAgregado, "4"}, {dbisPauta, "5"},
    {dbisValordaOperacao, "6"}, {dbisNenhum, ""}};
constexpr TParEnumerado tabDeterminacaoBaseIcmsSTDescricao[] = {
    {dbisPrecoTabelado, "0 - Preço tabelado ou máximo sugerido"},
    {dbisListaNegativa, "1 - Lista Negativa (valor)"},
    {dbisListaPositiva, "2 - Lista Positiva (valor)"},
    {dbisListaNeutra, "3 - Lista Neutra (valor)"},
    {dbisMargemValorAgregado, "4 - Margem Valor Agregado (%)"},
    {dbisPauta, "5 - Pauta (valor)"},
    {dbisValordaOperacao, "6 - Valor da Operação"},
    {dbisNenhum, ""}};
constexpr TParEnumerado tabMotivoDesoneracao[] = {
    {mdiTaxi, "1"}, {mdiDeficienteFisico, "2"}, {mdiProdutorAgropecuario, "3"},
    {mdiFrotistaLocadora, "4"}, {mdiDiplomaticoConsular, "5"}, {mdiAmazoniaLivreComercio, "6"},
    {mdiSuframa, "7"}, {mdiVendaOrgaosPublicos, "8"}, {mdiOutros, "9"},
    {mdiDeficienteCondutor, "10"}, {mdiDeficienteNaoCondutor, "11"}, {mdiOrgaoFomento, "12"},
    {mdiOlimpiadaRio2016, "16"}, {mdiSolicitadoFisco, "90"}, {mdiNenhum, ""}};
constexpr TParEnumerado tabMotRedAdRem[] = {{motTranspColetivo, "1"}, {motOutros, "9"}};
constexpr TParEnumerado tabIndSomaPISST[] = {
    {ispNenhum, ""}, {ispPISSTNaoCompoe, "0"}, {ispPISSTCompoe, "1"}};
constexpr TParEnumerado tabIndSomaCOFINSST[] = {
    {iscNenhum, ""}, {iscCOFINSSTNaoCompoe, "0"}, {iscCOFINSSTCompoe, "1"}};
constexpr TParEnumerado tabISSQNcSitTrib[] = {
    {ISSQNcSitTribVazio, ""}, {ISSQNcSitTribNORMAL, "N"}, {ISSQNcSitTribRETIDA, "R"},
    {ISSQNcSitTribSUBSTITUTA, "S"}, {ISSQNcSitTribISENTA, "I"}};
constexpr TParEnumerado tabIndicadorISS[] = {
    {iiExigivel, "1"}, {iiNaoIncidencia, "2"}, {iiIsencao, "3"}, {iiExportacao, "4"},
    {iiImunidade, "5"}, {iiExigSuspDecisaoJudicial, "6"}, {iiExigSuspProcessoAdm, "7"}};
constexpr TParEnumerado tabIndicadorIncentivo[] = {{iiSim, "1"}, {iiNao, "2"}};
constexpr TParEnumerado tabRegTribISSQN[] = {
    {RTISSNenhum, "0"}, {RTISSMicroempresaMunicipal, "1"}, {RTISSEstimativa, "2"},
    {RTISSSociedadeProfissionais, "3"}, {RTISSCooperativa, "4"}, {RTISSMEI, "5"},
    {RTISSMEEPP, "6"}};

constexpr TUFCodigo tabUF[] = {
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
    {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
    {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
    {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};

constexpr std::string_view nomesSchemaDFe[] = {
    "schresNFe",    "schresEvento",   "schprocNFe",     "schprocEventoNFe",
    "schresCTe",    "schprocCTe",     "schprocCTeOS",   "schprocEventoCTe",
    "schresMDFe",   "schprocMDFe",    "schprocEventoMDFe", "schresBPe",
    "schprocBPe",   "schprocEventoBPe", "schprocGTVe",  "schprocCTeSimp"};
static_assert(std::size(nomesSchemaDFe) == schprocCTeSimp + 1);

}  // namespace

// ---------------------------------------------------------------------------
// Per-enumeration conversions

#define TABELAS(X, X2, L, E) \
    X(TpcnTipoImpressao, TipoImpressaoParaStr, StrParaTipoImpressao, tabTipoImpressao) \
    X(TpcnTipoEmissao, TipoEmissaoParaStr, StrParaTipoEmissao, tabTipoEmissao) \
    X(TpcnTipoAmbiente, TipoAmbienteParaStr, StrParaTipoAmbiente, tabTipoAmbiente) \
    X(TpcnProcessoEmissao, ProcessoEmissaoParaStr, StrParaProcessoEmissao, tabProcessoEmissao) \
    X(TpcnTipoNFe, TipoNFParaStr, StrParaTipoNF, tabTipoNF) \
    X(TpcnindIEDest, IndicadorIEDestParaStr, StrParaIndicadorIEDest, tabIndicadorIEDest) \
    X(TIndicadorEx, IndicadorExParaStr, StrParaIndicadorEx, tabIndicadorEx) \
    X(TIndicadorSimNao, IndicadorParaStr, StrParaIndicador, tabIndicador) \
    X(TtpIntegra, TipoIntegracaoParaStr, StrParaTipoIntegracao, tabTipoIntegracao) \
    L(TSituacaoDFe, StrParaSituacaoDFe, tabSituacaoDFe) \
    X(TpcteModal, ModalParaStr, StrParaModal, tabModal) \
    X(TTipoRodado, TipoRodadoParaStr, StrParaTipoRodado, tabTipoRodado) \
    X(TTipoCarroceria, TipoCarroceriaParaStr, StrParaTipoCarroceria, tabTipoCarroceria) \
    X(TTipoProprietario, TipoProprietarioParaStr, StrParaTipoProprietario, tabTipoProprietario) \
    X(TTipoUnidadeTransporte, TipoUnidadeTransporteParaStr, StrParaTipoUnidadeTransporte, tabTipoUnidadeTransporte) \
    X(TTipoUnidadeCarga, TipoUnidadeCargaParaStr, StrParaTipoUnidadeCarga, tabTipoUnidadeCarga) \
    X(TUnidadeMedidaCarga, UnidadeMedidaCargaParaStr, StrParaUnidadeMedidaCarga, tabUnidadeMedidaCarga) \
    X(TTipoNavegacao, TipoNavegacaoParaStr, StrParaTipoNavegacao, tabTipoNavegacao) \
    X2(TpcnCSTIcms, CSTICMSParaStr, StrParaCSTICMS, tabCSTIcmsEscrita, tabCSTIcmsLeitura) \
    X(TpcnCSOSNIcms, CSOSNParaStr, StrParaCSOSN, tabCSOSN) \
    X(TpcnOrigemMercadoria, OrigemMercadoriaParaStr, StrParaOrigemMercadoria, tabOrigemMercadoria) \
    X(TpcnCRT, CRTParaStr, StrParaCRT, tabCRT) \
    L(TRegimeTributacaoICMS, StrParaRegimeTributacaoICMS, tabRegimeTributacaoICMS) \
    X(TpcnCstIpi, CSTIPIParaStr, StrParaCSTIPI, tabCSTIPI) \
    X(TpcnCstPis, CSTPISParaStr, StrParaCSTPIS, tabCSTPIS) \
    X(TpcnCstCofins, CSTCOFINSParaStr, StrParaCSTCOFINS, tabCSTCOFINS) \
    X(TpcnDeterminacaoBaseIcms, DeterminacaoBaseIcmsParaStr, StrParaDeterminacaoBaseIcms, tabDeterminacaoBaseIcms) \
    X(TpcnDeterminacaoBaseIcmsST, DeterminacaoBaseIcmsSTParaStr, StrParaDeterminacaoBaseIcmsST, tabDeterminacaoBaseIcmsST) \
    X(TpcnMotivoDesoneracaoICMS, MotivoDesoneracaoParaStr, StrParaMotivoDesoneracao, tabMotivoDesoneracao) \
    X(TmotRedAdRem, MotRedAdRemParaStr, StrParaMotRedAdRem, tabMotRedAdRem) \
    X(TIndSomaPISST, IndSomaPISSTParaStr, StrParaIndSomaPISST, tabIndSomaPISST) \
    X(TIndSomaCOFINSST, IndSomaCOFINSSTParaStr, StrParaIndSomaCOFINSST, tabIndSomaCOFINSST) \
    X(TpcnISSQNcSitTrib, ISSQNcSitTribParaStr, StrParaISSQNcSitTrib, tabISSQNcSitTrib) \
    X(TpcnindISS, IndicadorISSParaStr, StrParaIndicadorISS, tabIndicadorISS) \
    X(TpcnindIncentivo, IndicadorIncentivoParaStr, StrParaIndicadorIncentivo, tabIndicadorIncentivo) \
    X(TpcnRegTribISSQN, RegTribISSQNParaStr, StrParaRegTribISSQN, tabRegTribISSQN)

QUARV_FUNCOES(TABELAS)

// Descriptions and groups, by value.
QUARV_ESCRITA(TpcnCSTIcms, CSTICMSParaIdGrupo, tabCSTIcmsGrupo)
QUARV_ESCRITA(TpcnCSTIcms, CSTICMSParaDescricao, tabCSTIcmsDescricao)
QUARV_ESCRITA(TpcnCSOSNIcms, CSOSNParaGrupo, tabCSOSNGrupo)
QUARV_ESCRITA(TpcnCSOSNIcms, CSOSNParaIdGrupo, tabCSOSNIdGrupo)
QUARV_ESCRITA(TpcnDeterminacaoBaseIcms, DeterminacaoBaseIcmsParaDescricao, tabDeterminacaoBaseIcmsDescricao)
QUARV_ESCRITA(TpcnDeterminacaoBaseIcmsST, DeterminacaoBaseIcmsSTParaDescricao, tabDeterminacaoBaseIcmsSTDescricao)

std::span<const TDescritorEnumerado> DescritoresConversao() {
    static constexpr TDescritorEnumerado d[] = {QUARV_DESCRITORES(TABELAS)};
    return d;
}

// ---------------------------------------------------------------------------
// Schema names and states

std::string SchemaDFeParaNome(TSchemaDFe v) {
    return v < std::size(nomesSchemaDFe) ? std::string(nomesSchemaDFe[v]) : std::string();
}

TSchemaDFe StrParaSchemaDFe(std::string_view s) {
    std::string nome(s.substr(0, s.find('_')));
    if (nome.compare(0, 3, "sch") != 0) nome = "sch" + nome;
    for (size_t i = 0; i < std::size(nomesSchemaDFe); ++i)
        if (rtl::SameTextAscii(nomesSchemaDFe[i], nome)) return static_cast<TSchemaDFe>(i);
    throw EREZoException("\"" + nome + "\" não é um valor TSchemaDFe válido.");
}

int UFParaCodigoUF(std::string_view uf) {
    for (const auto& e : tabUF)
        if (e.UF == uf) return e.Codigo;
    return -1;
}

std::string CodigoUFParaUF(int codigo) {
    for (const auto& e : tabUF)
        if (e.Codigo == codigo) return std::string(e.UF);
    return {};
}

std::span<const TUFCodigo> TabelaUF() { return tabUF; }

}  // namespace quarv
