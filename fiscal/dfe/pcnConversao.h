#pragma once
// Coded fields of the electronic fiscal documents: the enumerations shared by
// NF-e, NFC-e, CT-e and MDF-e, the tax-situation and tax-base codes, the state
// (UF) table, and the one conversion mechanism every code table uses.
//
// Conversion rules (every table of the fiscal layers follows them):
//  - value to code: every entry whose value matches is taken, so the code of
//    the LAST matching entry wins; a value without an entry gives "".
//  - code to value: comparison ignores ASCII letter case and does not trim;
//    the LAST matching entry wins and ok is true; when nothing matches ok is
//    false and the value of the FIRST entry of the table is returned.
// The tables are immutable constants: every function may be called from any
// thread.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quarv {

// One entry of a conversion table: a value (its numeric value) and its code.
struct TParEnumerado {
    uint8_t Valor;
    std::string_view Codigo;
};
using TTabelaEnumerado = std::span<const TParEnumerado>;

// Generic lookups over two parallel lists (entry i is the pair valores[i],
// codigos[i]); used by the enumeration modules of every fiscal document and of
// the boleto engine. Only the common length of both lists is walked.
std::string EnumeradoParaStr(int valor, std::span<const std::string_view> codigos,
                             std::span<const int> valores);
int StrParaEnumerado(bool& ok, std::string_view s, std::span<const std::string_view> codigos,
                     std::span<const int> valores);
// The same rules over a table of pairs (an empty table gives "" / 0 with ok false).
std::string EnumeradoParaStr(int valor, TTabelaEnumerado tabela);
int StrParaEnumerado(bool& ok, std::string_view s, TTabelaEnumerado tabela);
// The code EnumeradoParaStr gives for each value of a table, found by the
// value at once (each enumeration's writing keeps one).
class TIndiceEnumerado {
public:
    explicit TIndiceEnumerado(TTabelaEnumerado tabela);
    std::string_view Codigo(int valor) const {
        return valor >= 0 && valor < 256 && posicao_[valor] != 0 ? tabela_[posicao_[valor] - 1].Codigo
                                                                 : std::string_view();
    }

private:
    TTabelaEnumerado tabela_;
    uint32_t posicao_[256] = {};   // 1 + the entry's index; 0: none
};

// A table-driven enumeration as seen by generic code (tests, tools): its type
// name, the table used for writing and the one used for reading (the same one
// for most types), and its two conversions through the numeric value. A
// read-only type has no ParaStr, a write-only type no StrPara.
struct TDescritorEnumerado {
    std::string_view Tipo;
    TTabelaEnumerado Escrita;
    TTabelaEnumerado Leitura;
    std::string (*ParaStr)(int valor);
    int (*StrPara)(bool& ok, std::string_view s);
};
// Every table-driven enumeration of this unit.
std::span<const TDescritorEnumerado> DescritoresConversao();

// ---------------------------------------------------------------------------
// Common enumerations with codes

enum TpcnTipoImpressao : uint8_t {
    tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica
};
enum TpcnTipoEmissao : uint8_t {
    teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};
enum TpcnTipoAmbiente : uint8_t { taProducao, taHomologacao };
enum TpcnProcessoEmissao : uint8_t {
    peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco
};
enum TpcnTipoNFe : uint8_t { tnEntrada, tnSaida };
enum TpcnindIEDest : uint8_t { inContribuinte, inIsento, inNaoContribuinte };
enum TIndicadorEx : uint8_t { tieNenhum, tieSim, tieNao };
enum TIndicadorSimNao : uint8_t { isnSim, isnNao };
enum TtpIntegra : uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
enum TSituacaoDFe : uint8_t { snAutorizado, snDenegado, snCancelado, snEncerrado };
enum TpcteModal : uint8_t {
    mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal
};
enum TTipoRodado : uint8_t {
    trdNaoAplicavel, trdTruck, trdToco, trdCavaloMecanico, trdVan, trdUtilitario, trdOutros
};
enum TTipoCarroceria : uint8_t {
    tcrNaoAplicavel, tcrAberta, tcrFechadaBau, tcrGraneleira, tcrPortaContainer, tcrSider
};
enum TTipoProprietario : uint8_t { tprTACAgregado, tprTACIndependente, tprOutros };
enum TTipoUnidadeTransporte : uint8_t {
    tutRodoviarioTracao, tutRodoviarioReboque, tutNavio, tutBalsa, tutAeronave, tutVagao,
    tutOutros
};
enum TTipoUnidadeCarga : uint8_t { tucContainer, tucULD, tucPallet, tucOutros };
enum TUnidadeMedidaCarga : uint8_t { umcM3, umcKG, umcTON, umcUnidade, umcLitros, umcMMBTU };
enum TTipoNavegacao : uint8_t { tnvInterior, tnvCabotagem };

std::string TipoImpressaoParaStr(TpcnTipoImpressao v);
TpcnTipoImpressao StrParaTipoImpressao(bool& ok, std::string_view s);
std::string TipoEmissaoParaStr(TpcnTipoEmissao v);
TpcnTipoEmissao StrParaTipoEmissao(bool& ok, std::string_view s);
std::string TipoAmbienteParaStr(TpcnTipoAmbiente v);
TpcnTipoAmbiente StrParaTipoAmbiente(bool& ok, std::string_view s);
std::string ProcessoEmissaoParaStr(TpcnProcessoEmissao v);
TpcnProcessoEmissao StrParaProcessoEmissao(bool& ok, std::string_view s);
std::string TipoNFParaStr(TpcnTipoNFe v);
TpcnTipoNFe StrParaTipoNF(bool& ok, std::string_view s);
std::string IndicadorIEDestParaStr(TpcnindIEDest v);
TpcnindIEDest StrParaIndicadorIEDest(bool& ok, std::string_view s);
std::string IndicadorExParaStr(TIndicadorEx v);
TIndicadorEx StrParaIndicadorEx(bool& ok, std::string_view s);
std::string IndicadorParaStr(TIndicadorSimNao v);
TIndicadorSimNao StrParaIndicador(bool& ok, std::string_view s);
std::string TipoIntegracaoParaStr(TtpIntegra v);
TtpIntegra StrParaTipoIntegracao(bool& ok, std::string_view s);
TSituacaoDFe StrParaSituacaoDFe(bool& ok, std::string_view s);
std::string ModalParaStr(TpcteModal v);
TpcteModal StrParaModal(bool& ok, std::string_view s);
std::string TipoRodadoParaStr(TTipoRodado v);
TTipoRodado StrParaTipoRodado(bool& ok, std::string_view s);
std::string TipoCarroceriaParaStr(TTipoCarroceria v);
TTipoCarroceria StrParaTipoCarroceria(bool& ok, std::string_view s);
std::string TipoProprietarioParaStr(TTipoProprietario v);
TTipoProprietario StrParaTipoProprietario(bool& ok, std::string_view s);
std::string TipoUnidadeTransporteParaStr(TTipoUnidadeTransporte v);
TTipoUnidadeTransporte StrParaTipoUnidadeTransporte(bool& ok, std::string_view s);
std::string TipoUnidadeCargaParaStr(TTipoUnidadeCarga v);
TTipoUnidadeCarga StrParaTipoUnidadeCarga(bool& ok, std::string_view s);
std::string UnidadeMedidaCargaParaStr(TUnidadeMedidaCarga v);
TUnidadeMedidaCarga StrParaUnidadeMedidaCarga(bool& ok, std::string_view s);
std::string TipoNavegacaoParaStr(TTipoNavegacao v);
TTipoNavegacao StrParaTipoNavegacao(bool& ok, std::string_view s);

// Enumerations without codes of their own (their numeric values are stored
// and compared elsewhere).
enum TpcnTagAssinatura : uint8_t {
    taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada
};
enum TPosRecibo : uint8_t { prCabecalho, prRodape, prEsquerda };
enum TPosReciboLayout : uint8_t { prlPadrao, prlBarra };
enum TpcnTamanhoPapel : uint8_t { tpA4, tpA4_2vias, tpA5 };
enum TpcnTipoCampo : uint8_t {
    tcStr, tcInt, tcDat, tcDatHor, tcEsp, tcDe2, tcDe3, tcDe4, tcDe5, tcDe6, tcDe7, tcDe8,
    tcDe10, tcHor, tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBoolStr, tcStrOrig, tcNumStr,
    tcInt64, tcDe1, tcDatBol
};
enum TSchemaDFe : uint8_t {
    schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schresCTe, schprocCTe, schprocCTeOS,
    schprocEventoCTe, schresMDFe, schprocMDFe, schprocEventoMDFe, schresBPe, schprocBPe,
    schprocEventoBPe, schprocGTVe, schprocCTeSimp
};

// The value's name ("schresNFe").
std::string SchemaDFeParaNome(TSchemaDFe v);
// A distribution schema name ("resNFe_v1.01.xsd", "procEventoNFe_v1.00",
// "schprocMDFe") to its value; raises EREZoException
// "\"%s\" não é um valor TSchemaDFe válido." when no value has that name.
TSchemaDFe StrParaSchemaDFe(std::string_view s);

// State table: the 27 federative units and their IBGE codes.
// UFParaCodigoUF compares exactly (case-sensitive) and gives -1 when unlisted;
// CodigoUFParaUF gives "" for an unlisted code.
int UFParaCodigoUF(std::string_view uf);
std::string CodigoUFParaUF(int codigo);
struct TUFCodigo {
    std::string_view UF;
    int Codigo;
};
std::span<const TUFCodigo> TabelaUF();

// ---------------------------------------------------------------------------
// Tax-situation and tax-base codes

enum TpcnCSTIcms : uint8_t {
    cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81,
    cst90, cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN, cstRep60,
    cst02, cst15, cst53, cst61, cst01, cst12, cst13, cst14, cst21, cst72, cst73, cst74
};
enum TpcnCSOSNIcms : uint8_t {
    csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300,
    csosn400, csosn500, csosn900
};
enum TpcnOrigemMercadoria : uint8_t {
    oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70,
    oeReservadoParaUsoFuturo, oeVazio
};
enum TpcnCRT : uint8_t { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtMEI };
enum TRegimeTributacaoICMS : uint8_t { rtiSimplesNacional, rtiRegimeNormal };
enum TpcnCstIpi : uint8_t {
    ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54,
    ipi55
};
enum TpcnCstPis : uint8_t {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52,
    pis53, pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70,
    pis71, pis72, pis73, pis74, pis75, pis98, pis99
};
enum TpcnCstCofins : uint8_t {
    cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52,
    cof53, cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70,
    cof71, cof72, cof73, cof74, cof75, cof98, cof99
};
enum TpcnDeterminacaoBaseIcms : uint8_t {
    dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao, dbiNenhum
};
// 255 (dbisNenhum) stands outside the declared values: nothing given.
enum TpcnDeterminacaoBaseIcmsST : uint8_t {
    dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra,
    dbisMargemValorAgregado, dbisPauta, dbisValordaOperacao
};
inline constexpr TpcnDeterminacaoBaseIcmsST dbisNenhum = static_cast<TpcnDeterminacaoBaseIcmsST>(255);
// 255 (mdiNenhum) stands outside the declared values: nothing given.
enum TpcnMotivoDesoneracaoICMS : uint8_t {
    mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora,
    mdiDiplomaticoConsular, mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos,
    mdiOutros, mdiDeficienteCondutor, mdiDeficienteNaoCondutor, mdiOrgaoFomento,
    mdiOlimpiadaRio2016, mdiSolicitadoFisco
};
inline constexpr TpcnMotivoDesoneracaoICMS mdiNenhum = static_cast<TpcnMotivoDesoneracaoICMS>(255);
enum TmotRedAdRem : uint8_t { motTranspColetivo, motOutros };
enum TIndSomaPISST : uint8_t { ispNenhum, ispPISSTNaoCompoe, ispPISSTCompoe };
enum TIndSomaCOFINSST : uint8_t { iscNenhum, iscCOFINSSTNaoCompoe, iscCOFINSSTCompoe };
enum TpcnISSQNcSitTrib : uint8_t {
    ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA,
    ISSQNcSitTribISENTA
};
enum TpcnindISS : uint8_t {
    iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};
enum TpcnindIncentivo : uint8_t { iiSim, iiNao };
enum TpcnindISSRet : uint8_t { iirSim, iirNao };
enum TpcnRegTribISSQN : uint8_t {
    RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa,
    RTISSMEI, RTISSMEEPP, RTISSNenhum
};

// The codes written at every item, as views of their tables' texts.
std::string_view CSTICMSParaStrVista(TpcnCSTIcms v);
std::string_view CSOSNParaStrVista(TpcnCSOSNIcms v);
std::string_view OrigemMercadoriaParaStrVista(TpcnOrigemMercadoria v);
std::string_view CSTIPIParaStrVista(TpcnCstIpi v);
std::string_view CSTPISParaStrVista(TpcnCstPis v);
std::string_view CSTCOFINSParaStrVista(TpcnCstCofins v);
std::string_view DeterminacaoBaseIcmsParaStrVista(TpcnDeterminacaoBaseIcms v);
std::string_view DeterminacaoBaseIcmsSTParaStrVista(TpcnDeterminacaoBaseIcmsST v);
std::string CSTICMSParaStr(TpcnCSTIcms v);
TpcnCSTIcms StrParaCSTICMS(bool& ok, std::string_view s);
std::string CSTICMSParaIdGrupo(TpcnCSTIcms v);
std::string CSTICMSParaDescricao(TpcnCSTIcms v);
std::string CSOSNParaStr(TpcnCSOSNIcms v);
TpcnCSOSNIcms StrParaCSOSN(bool& ok, std::string_view s);
std::string CSOSNParaGrupo(TpcnCSOSNIcms v);
std::string CSOSNParaIdGrupo(TpcnCSOSNIcms v);
std::string OrigemMercadoriaParaStr(TpcnOrigemMercadoria v);
TpcnOrigemMercadoria StrParaOrigemMercadoria(bool& ok, std::string_view s);
std::string CRTParaStr(TpcnCRT v);
TpcnCRT StrParaCRT(bool& ok, std::string_view s);
TRegimeTributacaoICMS StrParaRegimeTributacaoICMS(bool& ok, std::string_view s);
std::string CSTIPIParaStr(TpcnCstIpi v);
TpcnCstIpi StrParaCSTIPI(bool& ok, std::string_view s);
std::string CSTPISParaStr(TpcnCstPis v);
TpcnCstPis StrParaCSTPIS(bool& ok, std::string_view s);
std::string CSTCOFINSParaStr(TpcnCstCofins v);
TpcnCstCofins StrParaCSTCOFINS(bool& ok, std::string_view s);
std::string DeterminacaoBaseIcmsParaStr(TpcnDeterminacaoBaseIcms v);
TpcnDeterminacaoBaseIcms StrParaDeterminacaoBaseIcms(bool& ok, std::string_view s);
std::string DeterminacaoBaseIcmsParaDescricao(TpcnDeterminacaoBaseIcms v);
std::string DeterminacaoBaseIcmsSTParaStr(TpcnDeterminacaoBaseIcmsST v);
TpcnDeterminacaoBaseIcmsST StrParaDeterminacaoBaseIcmsST(bool& ok, std::string_view s);
std::string DeterminacaoBaseIcmsSTParaDescricao(TpcnDeterminacaoBaseIcmsST v);
std::string MotivoDesoneracaoParaStr(TpcnMotivoDesoneracaoICMS v);
TpcnMotivoDesoneracaoICMS StrParaMotivoDesoneracao(bool& ok, std::string_view s);
std::string MotRedAdRemParaStr(TmotRedAdRem v);
TmotRedAdRem StrParaMotRedAdRem(bool& ok, std::string_view s);
std::string IndSomaPISSTParaStr(TIndSomaPISST v);
TIndSomaPISST StrParaIndSomaPISST(bool& ok, std::string_view s);
std::string IndSomaCOFINSSTParaStr(TIndSomaCOFINSST v);
TIndSomaCOFINSST StrParaIndSomaCOFINSST(bool& ok, std::string_view s);
std::string ISSQNcSitTribParaStr(TpcnISSQNcSitTrib v);
TpcnISSQNcSitTrib StrParaISSQNcSitTrib(bool& ok, std::string_view s);
std::string IndicadorISSParaStr(TpcnindISS v);
TpcnindISS StrParaIndicadorISS(bool& ok, std::string_view s);
std::string IndicadorIncentivoParaStr(TpcnindIncentivo v);
TpcnindIncentivo StrParaIndicadorIncentivo(bool& ok, std::string_view s);
std::string RegTribISSQNParaStr(TpcnRegTribISSQN v);
TpcnRegTribISSQN StrParaRegTribISSQN(bool& ok, std::string_view s);

}  // namespace quarv
