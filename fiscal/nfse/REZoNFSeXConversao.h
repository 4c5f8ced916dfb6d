#pragma once
// The NFS-e enumerations and their conversions: every coded field of the
// municipal and national layouts to its code text and back, provider names,
// the display names of the operations and send modes, the national event
// types and parameter kinds, the IBGE <-> TOM municipality codes, the country
// codes, and a few text routines the framework and the providers share.
//
// Code tables follow the rules of every fiscal code table (pcnConversao.h):
// value to code takes the LAST matching entry ("" for a value without one);
// code to value compares whole texts ignoring ASCII case, without trimming,
// the LAST matching entry wins and ok is true; with no match ok is false and
// the value of the table's FIRST entry comes back. The tables are constants;
// every routine may run on any thread.
//
// Names. The names below are those of the framework; other parts of the
// system name some of the same things differently:
//   here                     elsewhere
//   TServicoNFSe (sv...)     TMetodoNFSe (mt...), operation codes 0..24
//   ServicoNFSeToStr         MetodoNFSeToStr
//   TModoEnvio (md...)       TModoEnvioNFSe (me...)
//   ModoEnvioToStr           ModoEnvioNFSeToStr
//   TTipoEventoNFSe/tpEvento tpEvento (the event types)
//   TParametroMunicipal      tpParamMunic; ParamMunicToStr = ParametroMunicipalToStr
//   MontarNomeLongoNFSe      GerarChaveLongaNFSe (arguments in another order)
//   TcMotivo                 TMotivoSubstituicao       TmdPrestacao  TModoPrestacao
//   TvincPrest               TVinculoPrestacao         TmovTempBens  TMovimentacaoTempBens
//   Tcateg                   TCategoriaLsadppu         Tobjeto       TObjetoLsadppu
//   TcategVeic               TCategoriaVeiculo         Trodagem      TRodagem
//   TtpDedRed                TTipoDeducaoReducao       TtribISSQN    TTributacaoISSQN
//   TtpImunidade             TTipoImunidade            TtpRetISSQN   TTipoRetencaoISSQN
//   TtpBM                    TTipoBeneficioMunicipal   TtpSusp       TTipoSuspensao
//   TtpRetPisCofins          TTipoRetencaoPisCofins    TindTotTrib   TIndicadorTotalTributos
//   TambGer                  TAmbienteGerador          TtpEmis       TTipoEmissaoNacional
//   TprocEmi                 TProcessoEmissao          TcNaoNIF      TCodigoNaoNIF
//   TTipoConsultaNFSeCodigo  the coded query kinds tcn1..tcn7 (apart from
//                            the query kinds of the request records)
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fiscal/dfe/pcnConversao.h"
#include "platform/rtl/DateTime.h"

namespace quarv::nfse {

// ---------------------------------------------------------------------------
// Providers, versions and layouts

// The 140 providers; a provider's name is the value's name without "pro".
#define QUARV_PROVEDORES_NFSE(X)                                                             \
    X(Nenhum) X(PadraoNacional) X(Abaco) X(ABase) X(Actcon) X(Adm) X(ADPM) X(AEG) X(Agili)     \
    X(Aspec) X(AssessorPublico) X(Asten) X(Bauhaus) X(Betha) X(BHISS) X(Centi) X(CIGA) X(Citta) \
    X(Conam) X(Contass) X(Coplan) X(CTA) X(CTAConsult) X(DataSmart) X(DBSeller) X(DeISS)        \
    X(Desenvolve) X(Digifred) X(DSF) X(eGoverneISS) X(eISS) X(EL) X(Elmar) X(EloTech)           \
    X(Equiplano) X(eReceita) X(Etherium) X(Facundo) X(FGMaiss) X(fintelISS) X(Fiorilli) X(Fisco) \
    X(FISSLex) X(Futurize) X(GeisWeb) X(geNFe) X(GestaoISS) X(Giap) X(Ginfes) X(Giss) X(GovBR)  \
    X(GovDigital) X(Governa) X(Horus) X(iiBrasil) X(Infisc) X(Intertec) X(IPM) X(Isaneto)      \
    X(ISSBarueri) X(ISSCamacari) X(ISSCambe) X(ISSCampinas) X(ISSCuritiba) X(ISSDigital)        \
    X(ISSDSF) X(ISSe) X(ISSFortaleza) X(ISSGoiania) X(ISSIntel) X(ISSJoinville) X(ISSLegal)     \
    X(ISSLencois) X(ISSMap) X(ISSNatal) X(ISSNet) X(ISSPortoVelho) X(ISSRecife) X(ISSRio)       \
    X(ISSSalvador) X(ISSSaoPaulo) X(ISSSJP) X(ISSVitoria) X(Kalana) X(Lexsom) X(Libre) X(Link3) \
    X(MegaSoft) X(MetropolisWeb) X(Mitra) X(ModernizacaoPublica) X(NEAInformatica)              \
    X(NFEletronica) X(NFSeBrasil) X(NotaInteligente) X(Prescon) X(PriMax) X(Prodata) X(PRODAUB) \
    X(Pronim) X(Publica) X(PublicSoft) X(RLZ) X(Sam) X(Saatri) X(SafeWeb) X(SH3) X(Siam)        \
    X(SiapNet) X(Siappa) X(SiapRudaziza) X(Siat) X(SigCorp) X(Sigep) X(SigISS) X(SigISSWeb)     \
    X(SilTecnologia) X(Simple) X(SimplISS) X(Sintese) X(SisPMJP) X(Rudaziza4R) X(SmarAPD)       \
    X(SoftPlan) X(SpeedGov) X(SSInformatica) X(Sudoeste) X(SysISS) X(SystemPro) X(TcheInfo)     \
    X(Tecnos) X(Thema) X(Tinus) X(Tiplan) X(Tributus) X(VersaTecnologia) X(Virtual) X(WebFisco) \
    X(WebISS) X(XTRTecnologia)

#define QUARV_PROVEDOR_VALOR(nome) pro##nome,
enum TnfseProvedor : uint8_t { QUARV_PROVEDORES_NFSE(QUARV_PROVEDOR_VALOR) };
#undef QUARV_PROVEDOR_VALOR
inline constexpr int QuantidadeProvedores = 140;

// "pro" + name matched against the value names ignoring ASCII case, nothing
// trimmed; no match: proNenhum.
TnfseProvedor StrToProvedor(std::string_view nome);
// The provider's name (the value's name without "pro").
std::string ProvedorToStr(TnfseProvedor p);

enum TVersaoNFSe : uint8_t { ve100, ve101, ve102, ve103, ve200, ve201, ve202, ve203, ve204 };
std::string VersaoNFSeToStr(TVersaoNFSe v);
TVersaoNFSe StrToVersaoNFSe(bool& ok, std::string_view s);

enum TLayoutNFSe : uint8_t { lnfsProvedor, lnfsPadraoNacionalv1 };
enum TAssinaturas : uint8_t { taConfigProvedor, taAssinar, taNaoAssinar };
enum TFormatoDiscriminacao : uint8_t { fdNenhum, fdConsolidado, fdTabulado, fdJson };
enum TLayout : uint8_t { loABRASF, loProprio };

// ---------------------------------------------------------------------------
// Operations, send modes and the component's states

enum TServicoNFSe : uint8_t {
    svRecepcionar, svConsultarSituacao, svConsultarLote, svConsultarNFSeRps, svConsultarNFSe,
    svConsultarNFSePorFaixa, svConsultarNFSeServicoPrestado, svConsultarNFSeServicoTomado,
    svCancelarNFSe, svGerarNFSe, svGerarLote, svRecepcionarSincrono, svSubstituirNFSe,
    svAbrirSessao, svFecharSessao, svTesteEnvio, svTodos, svGerarToken, svEnviarEvento,
    svConsultarEvento, svConsultarDFe, svConsultarParam, svConsultarSeqRps, svConsultarLinkNFSe,
    svConsultarNFSePorChave
};
std::string ServicoNFSeToStr(TServicoNFSe v);

enum TModoEnvio : uint8_t { mdAutomatico, mdLoteAssincrono, mdLoteSincrono, mdGerarNFSe, mdTesteEnvio };
std::string ModoEnvioToStr(TModoEnvio v);

enum TStatusNFSeX : uint8_t {
    sxOcioso, sxEmissao, sxConsultaSituacao, sxConsulta, sxCancelamento, sxSubstituicao,
    sxImpressao, sxEmail, sxAbrirSessao, sxFecharSessao, sxTratandoRetorno, sxTransmissao,
    sxTokenEvento, sxConsultaEvento, sxConsultaDFe, sxConsultaParam, sxConsultaSeqRps
};

// ---------------------------------------------------------------------------
// Municipal layouts: code tables of the model's fields

enum TStatusNFSe : uint8_t { snNormal, snCancelado, snSubstituido };
std::string StatusNFSeToStr(TStatusNFSe v);
TStatusNFSe StrToStatusNFSe(bool& ok, std::string_view s);

// no0 .. no991 (the number is the code) and noNenhum, which has no code.
#define QUARV_NATUREZAS_NFSE(X)                                                                 \
    X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(17)  \
    X(18) X(50) X(51) X(52) X(53) X(54) X(55) X(56) X(57) X(58) X(59) X(60) X(61) X(62) X(63)   \
    X(64) X(65) X(66) X(67) X(68) X(69) X(70) X(71) X(72) X(78) X(79) X(81) X(91) X(101) X(102) \
    X(103) X(104) X(105) X(106) X(107) X(108) X(109) X(110) X(111) X(112) X(113) X(114) X(115)  \
    X(116) X(117) X(118) X(119) X(121) X(200) X(201) X(300) X(301) X(400) X(501) X(511) X(512)  \
    X(515) X(521) X(522) X(539) X(541) X(549) X(551) X(601) X(611) X(612) X(613) X(615) X(616)  \
    X(621) X(622) X(701) X(711) X(712) X(901) X(902) X(911) X(912) X(921) X(931) X(951) X(952)  \
    X(971) X(981) X(991)
#define QUARV_NATUREZA_VALOR(n) no##n,
enum TnfseNaturezaOperacao : uint8_t { QUARV_NATUREZAS_NFSE(QUARV_NATUREZA_VALOR) noNenhum };
#undef QUARV_NATUREZA_VALOR
std::string NaturezaOperacaoToStr(TnfseNaturezaOperacao v);
TnfseNaturezaOperacao StrToNaturezaOperacao(bool& ok, std::string_view s);

enum TTipoEmissao : uint8_t { teNormalNFSe, teContigenciaNFSe };
std::string TipoEmissaoToStr(TTipoEmissao v);
enum TEmpreitadaGlobal : uint8_t { EgConstrucaoCivil, EgOutros };
std::string EmpreitadaGlobalToStr(TEmpreitadaGlobal v);
enum TTipoFrete : uint8_t { tf0, tf1 };
std::string TipoFreteToStr(TTipoFrete v);
TTipoFrete StrToTipoFrete(bool& ok, std::string_view s);
enum TnfseCanhoto : uint8_t { tcNenhum, tcCabecalho, tcRodape };
std::string CanhotoToStr(TnfseCanhoto v);
enum TRegRec : uint8_t {
    regNenhum, regMovimento, regCancelado, regIsento, regImune, regNaoIncidencia, regEstimativa,
    regSocLiberal, regSimplesNacional, regMEI
};
std::string RegRecToStr(TRegRec v);
TRegRec StrToRegRec(bool& ok, std::string_view s);
enum TFrmRec : uint8_t {
    frmNenhum, frmNormal, frmRetidoNaFonte, frmSimplesNacional, frmFixoAnual, frmSemRecolhimento,
    frmDevidoOutroMunicipio, frmFixoMensal
};
std::string FrmRecToStr(TFrmRec v);
TFrmRec StrToFrmRec(bool& ok, std::string_view s);
enum TOperacaoNFSe : uint8_t {
    opSemDeducao, opComDeducaoMateriais, opImuneIsenta, opDevolucaoSimplesRemessa, opIntermediario
};
std::string OperacaoNFSeToStr(TOperacaoNFSe v);
TOperacaoNFSe StrToOperacaoNFSe(bool& ok, std::string_view s);
// "A - Sem Dedução" ... "J - Intermediario".
std::string OperacaoNFSeToDescricao(TOperacaoNFSe v);
enum TUnidadeIPM : uint8_t { ui1, ui2, ui3, ui4, ui5, ui6, ui7 };
std::string UnidadeIPMToStr(TUnidadeIPM v);
TUnidadeIPM StrToUnidadeIPM(bool& ok, std::string_view s);
enum TTipoConsultaNFSeCodigo : uint8_t { tcn1, tcn2, tcn3, tcn4, tcn5, tcn6, tcn7 };
std::string TipoConsultaNFSeToStr(TTipoConsultaNFSeCodigo v);
enum TTipoLancamento : uint8_t { tlN, tlT, tlP, tlR, tlC };
std::string TipoLancamentoToStr(TTipoLancamento v);
TTipoLancamento StrToTipoLancamento(bool& ok, std::string_view s);
enum TtpEmit : uint8_t { tePrestador, teTomador, teIntermediario };
std::string tpEmitToStr(TtpEmit v);
TtpEmit StrTotpEmit(bool& ok, std::string_view s);
enum TOptanteSN : uint8_t { osnNaoOptante, osnOptanteMEI, osnOptanteMEEPP };
std::string OptanteSNToStr(TOptanteSN v);
TOptanteSN StrToOptanteSN(bool& ok, std::string_view s);
enum TRegimeApuracaoSN : uint8_t { raFederaisMunicipalpeloSN, raFederaisSN, raFederaisMunicipalforaSN };
std::string RegimeApuracaoSNToStr(TRegimeApuracaoSN v);
TRegimeApuracaoSN StrToRegimeApuracaoSN(bool& ok, std::string_view s);

// Enumerations of the model whose codes are the provider's (the provider's
// enumeration texts carry their tables; the base tables are below).
enum TnfseSimNao : uint8_t { snSim, snNao };
enum TSimNaoOpc : uint8_t { snoSim, snoNao, snoVazio };
enum TnfseRegimeEspecialTributacao : uint8_t {
    retNenhum, retMicroempresaMunicipal, retEstimativa, retSociedadeProfissionais, retCooperativa,
    retMicroempresarioIndividual, retMicroempresarioEmpresaPP, retLucroReal, retLucroPresumido,
    retSimplesNacional, retImune, retEmpresaIndividualRELI, retEmpresaPP, retMicroEmpresario,
    retOutros, retMovimentoMensal, retISSQNAutonomos, retISSQNSociedade, retNotarioRegistrador,
    retTribFaturamentoVariavel, retFixo, retIsencao, retExigibSuspensaJudicial, retExigibSuspensaAdm
};
enum TIssRetido : uint8_t { stRetencao, stNormal, stSubstituicao, stNenhum };
enum TResponsavelRetencao : uint8_t { rtTomador, rtPrestador, rtIntermediario, rtNenhum };
enum TTipoPessoaNFSe : uint8_t {
    tpPFNaoIdentificada, tpPF, tpPJdoMunicipio, tpPJforaMunicipio, tpPJforaPais
};
enum TExigibilidadeISS : uint8_t {
    exiExigivel, exiNaoIncidencia, exiIsencao, exiExportacao, exiImunidade,
    exiSuspensaDecisaoJudicial, exiSuspensaProcessoAdministrativo, exiISSFixo
};
enum TTipoRps : uint8_t { trRPS, trNFConjugada, trCupom, trNenhum };
enum TSituacaoTrib : uint8_t {
    tsTributadaNoPrestador, tsTibutadaNoTomador, tsIsenta, tsImune, tsNaoTributada, tsFixo,
    tsOutroMunicipio
};
enum TTributacao : uint8_t {
    ttIsentaISS, ttNaoIncidencianoMunic, ttImune, ttExigibilidadeSusp, ttNaoTributavel,
    ttTributavel, ttTributavelFixo, ttTributavelSN, ttMEI
};
enum TTipoDeducao : uint8_t {
    tdNenhum, tdMateriais, tdSubEmpreitada, tdEquipamentos, tdVeiculacao, tdPercentual, tdValor,
    tdOutras, tdAlimentacao
};
enum TDeducaoPor : uint8_t { dpNenhum, dpPercentual, dpValor };
enum TTipoTributacaoRPS : uint8_t {
    ttTribnoMun, ttTribforaMun, ttTribnoMunIsento, ttTribforaMunIsento, ttTribnoMunImune,
    ttTribforaMunImune, ttTribnoMunSuspensa, ttTribforaMunSuspensa, ttExpServicos,
    ttSimplesNacional, ttRetidonoMun
};
enum TCondicaoPag : uint8_t { cpAVista, cpNaApresentacao, cpAPrazo, cpCartaoCredito, cpCartaoDebito };
enum TStatusRPS : uint8_t { srNormal, srCancelado };
enum TSituacaoLoteRps : uint8_t {
    sLoteNaoRecebido, sLoteNaoProcessado, sLoteProcessadoErro, sLoteProcessadoSucesso, sLoteProcessadoAviso,
    sLoteEmProcessamento, sLoteValidado, sLoteImportado
};

// Enumerations of the model without codes of their own.
enum TLogradouroLocalPrestacaoServico : uint8_t { llpTomador, llpPrestador };
enum TtpXML : uint8_t { txmlRPS, txmlNFSe, txmlEspelho };
enum TTipoRetornoNFSe : uint8_t { trXml, trPDF };
enum TTipoConsultaNFSe : uint8_t {
    tcPorNumero, tcPorFaixa, tcPorPeriodo, tcServicoPrestado, tcServicoTomado,
    tcPorCodigoVerificacao, tcPorChave
};
enum TTipoDANFSE : uint8_t { tpPadrao, tpISSDSF, tpFiorilli };

// The base tables of the provider's enumeration texts (the provider base's
// methods use them; a provider may override single methods).
struct TTabelasProvedor {
    static TTabelaEnumerado SituacaoLoteRps();
    static TTabelaEnumerado SimNaoEscrita();
    static TTabelaEnumerado SimNaoLeitura();
    static TTabelaEnumerado SimNaoOpc();
    static TTabelaEnumerado RegimeEspecialTributacao();
    static TTabelaEnumerado IssRetido();
    static TTabelaEnumerado ResponsavelRetencao();
    static TTabelaEnumerado TipoPessoaNFSe();
    static TTabelaEnumerado ExigibilidadeISS();
    static TTabelaEnumerado TipoRps();
    static TTabelaEnumerado SituacaoTrib();
    static TTabelaEnumerado Tributacao();
    static TTabelaEnumerado TipoDeducao();
    static TTabelaEnumerado DeducaoPor();
    static TTabelaEnumerado TipoTributacaoRPS();
    static TTabelaEnumerado CondicaoPag();
    static TTabelaEnumerado StatusRPS();
};
// The description texts of the provider base.
std::string SituacaoLoteRpsDescricaoPadrao(TSituacaoLoteRps v);
std::string RegimeEspecialTributacaoDescricaoPadrao(TnfseRegimeEspecialTributacao v);
std::string IssRetidoDescricaoPadrao(TIssRetido v);
std::string ResponsavelRetencaoDescricaoPadrao(TResponsavelRetencao v);
std::string NaturezaOperacaoDescricaoPadrao(TnfseNaturezaOperacao v);
std::string ExigibilidadeISSDescricaoPadrao(TExigibilidadeISS v);
std::string TributacaoDescricaoPadrao(TTributacao v);

// ---------------------------------------------------------------------------
// National standard

enum TcMotivo : uint8_t { ms01, ms02, ms03, ms04, ms05, ms99 };
std::string MotivoSubstituicaoToStr(TcMotivo v);
TcMotivo StrToMotivoSubstituicao(bool& ok, std::string_view s);
enum TmdPrestacao : uint8_t { mp0, mp1, mp2, mp3, mp4 };
std::string ModoPrestacaoToStr(TmdPrestacao v);
TmdPrestacao StrToModoPrestacao(bool& ok, std::string_view s);
enum TvincPrest : uint8_t { vp0, vp1, vp2, vp3, vp4, vp5, vp6 };
std::string VinculoPrestacaoToStr(TvincPrest v);
TvincPrest StrToVinculoPrestacao(bool& ok, std::string_view s);
enum TmecAFComexP : uint8_t { mcp00, mcp01, mcp02, mcp03, mcp04, mcp05, mcp06, mcp07, mcp08 };
std::string MecAFComexPToStr(TmecAFComexP v);
TmecAFComexP StrToMecAFComexP(bool& ok, std::string_view s);
enum TmecAFComexT : uint8_t {
    mct00, mct01, mct02, mct03, mct04, mct05, mct06, mct07, mct08, mct09, mct10, mct11, mct12,
    mct13, mct14, mct15, mct16, mct17, mct18, mct19, mct20, mct21, mct22, mct23, mct24, mct25, mct26
};
std::string MecAFComexTToStr(TmecAFComexT v);
TmecAFComexT StrToMecAFComexT(bool& ok, std::string_view s);
enum TmovTempBens : uint8_t { mtb0, mtb1, mtb2, mtb3 };
std::string MovimentacaoTempBensToStr(TmovTempBens v);
TmovTempBens StrToMovimentacaoTempBens(bool& ok, std::string_view s);
enum Tcateg : uint8_t { cls1, cls2, cls3, cls4, cls5 };
std::string CategoriaLsadppuToStr(Tcateg v);
Tcateg StrToCategoriaLsadppu(bool& ok, std::string_view s);
enum Tobjeto : uint8_t { ols1, ols2, ols3, ols4, ols5, ols6 };
std::string ObjetoLsadppuToStr(Tobjeto v);
Tobjeto StrToObjetoLsadppu(bool& ok, std::string_view s);
enum TcategVeic : uint8_t { cv00, cv01, cv02, cv03, cv04, cv05, cv06, cv07, cv08, cv09, cv10 };
std::string CategoriaVeiculoToStr(TcategVeic v);
TcategVeic StrToCategoriaVeiculo(bool& ok, std::string_view s);
enum Trodagem : uint8_t { rod1, rod2 };
std::string RodagemToStr(Trodagem v);
// The national reader reads the wheel kind back by the same table.
Trodagem StrToRodagem(bool& ok, std::string_view s);
enum TtpDedRed : uint8_t { tdr1, tdr2, tdr3, tdr4, tdr5, tdr6, tdr7, tdr8, tdr99 };
std::string TipoDeducaoReducaoToStr(TtpDedRed v);
TtpDedRed StrToTipoDeducaoReducao(bool& ok, std::string_view s);
enum TtribISSQN : uint8_t { tis1, tis2, tis3, tis4 };
std::string TributacaoISSQNToStr(TtribISSQN v);
TtribISSQN StrToTributacaoISSQN(bool& ok, std::string_view s);
enum TtpImunidade : uint8_t { timNenhum, tim0, tim1, tim2, tim3, tim4, tim5 };
std::string TipoImunidadeToStr(TtpImunidade v);
TtpImunidade StrToTipoImunidade(bool& ok, std::string_view s);
enum TtpRetISSQN : uint8_t { tri1, tri2, tri3 };
std::string TipoRetencaoISSQNToStr(TtpRetISSQN v);
TtpRetISSQN StrToTipoRetencaoISSQN(bool& ok, std::string_view s);
enum TtpBM : uint8_t { tbm1, tbm2, tbm3 };
std::string TipoBeneficioMunicipalToStr(TtpBM v);
TtpBM StrToTipoBeneficioMunicipal(bool& ok, std::string_view s);
enum TtpSusp : uint8_t { tsuNenhum, tsu1, tsu2 };
std::string TipoSuspensaoToStr(TtpSusp v);
TtpSusp StrToTipoSuspensao(bool& ok, std::string_view s);
enum TCSTPisCofins : uint8_t { cst00, cst01, cst02, cst03, cst04, cst05, cst06, cst07, cst08, cst09 };
std::string CSTPisCofinsToStr(TCSTPisCofins v);
TCSTPisCofins StrToCSTPisCofins(bool& ok, std::string_view s);
enum TtpRetPisCofins : uint8_t { trp1, trp2, trpNenhum };
std::string TipoRetencaoPisCofinsToStr(TtpRetPisCofins v);
TtpRetPisCofins StrToTipoRetencaoPisCofins(bool& ok, std::string_view s);
enum TindTotTrib : uint8_t { itt0, itt1 };
std::string IndicadorTotalTributosToStr(TindTotTrib v);
TindTotTrib StrToIndicadorTotalTributos(bool& ok, std::string_view s);
enum TambGer : uint8_t { ag1, ag2 };
TambGer StrToAmbienteGerador(bool& ok, std::string_view s);
enum TtpEmis : uint8_t { ten1, ten2 };
TtpEmis StrToTipoEmissaoNacional(bool& ok, std::string_view s);
enum TprocEmi : uint8_t { pem1, pem2, pem3 };
TprocEmi StrToProcessoEmissao(bool& ok, std::string_view s);
enum TcNaoNIF : uint8_t { cnn0, cnn1, cnn2 };
std::string CodigoNaoNIFToStr(TcNaoNIF v);
TcNaoNIF StrToCodigoNaoNIF(bool& ok, std::string_view s);
enum TLocalPrestacao : uint8_t { lpMunicipio, lpForaMunicipio };
std::string LocalPrestacaoToStr(TLocalPrestacao v);

// Event types of the national layout: 16 with a code ("e" + six digits) and
// a description, and tevNenhum without either.
enum TTipoEventoNFSe : uint8_t {
    tevCancelamento, tevCancelamentoSubstituicao, tevSolicitacaoAnaliseFiscal,
    tevCancelamentoDeferido, tevCancelamentoIndeferido, tevConfirmacaoPrestador,
    tevConfirmacaoTomador, tevConfirmacaoIntermediario, tevConfirmacaoTacita, tevRejeicaoPrestador,
    tevRejeicaoTomador, tevRejeicaoIntermediario, tevAnulacaoRejeicao, tevCancelamentoOficio,
    tevBloqueioOficio, tevDesbloqueioOficio, tevNenhum
};
using tpEvento = TTipoEventoNFSe;
std::string TipoEventoNFSeToStr(TTipoEventoNFSe v);
// The text must carry the leading "e"; no match: tevCancelamento, ok false.
TTipoEventoNFSe StrToTipoEventoNFSe(bool& ok, std::string_view s);
std::string TipoEventoNFSeToDescricao(TTipoEventoNFSe v);

enum TParametroMunicipal : uint8_t {
    pmAliquota, pmHistoricoAliquota, pmConvenio, pmRegimesEspeciais, pmRetencoes, pmBeneficios
};
using tpParamMunic = TParametroMunicipal;
std::string ParamMunicToStr(TParametroMunicipal v);

// Every table-driven enumeration of this unit (for generic checks).
std::span<const TDescritorEnumerado> DescritoresConversaoNFSe();

// ---------------------------------------------------------------------------
// Municipality codes: IBGE (7 digits) and the federal table's TOM (4 digits)

// The TOM code of the municipality as four digits ("0033"); a code from 1 to
// 9999 without a municipality comes back as its own decimal text ("33"); any
// other code without one gives "".
std::string ConverterCodigoIBGEParaTOM(int32_t codigo);
// The IBGE code of the municipality whose TOM code the text holds (leading
// blanks, a sign and leading zeros allowed: "0033", "33", "+33", " 33"), as
// decimal text; "-1" for a code without a municipality and for a text that is
// not a whole decimal number (the empty text included).
std::string ConverterCodigoTOMParaIBGE(std::string_view codigo);

// ---------------------------------------------------------------------------
// Countries: the central bank's codes (BACEN) and ISO 3166-1

// Alpha-2 of the BACEN code; "ZZ" when unknown.
std::string ConverterCodigoBacenParaSiglaISO(int codigo);
// BACEN code of the alpha-2 (exact, case-sensitive); 0 when unknown.
int ConverterSiglaISOParaCodigoBacen(std::string_view sigla);
// ISO numeric of the BACEN code and back; 0 when unknown.
int ConverterCodigoBacenParaCodigoISO(int codigo);
int ConverterCodigoISOParaCodigoBacen(int codigo);
struct TPaisNFSe {
    std::string_view Sigla;
    int Bacen;
    int ISO;
};
std::span<const TPaisNFSe> TabelaPaises();

// ---------------------------------------------------------------------------
// Text routines

// The service description of "TabServicos.txt" in the folder of the running
// program: the first line holding the code, with the first occurrence of the
// code removed and trimmed; "" without file, code or line.
std::string ObterDescricaoServicoArquivo(std::string_view codigo);
// The same over a given file (the routine above passes the program's one).
std::string ObterDescricaoServicoArquivo(std::string_view codigo, const std::string& arquivo);
// State code (2 digits), issue date "YYMM", the CNPJ/CPF digits as given,
// model (2 digits), number (15 digits), each zero-padded on the left and a
// longer one cut to its width.
std::string MontarNomeLongoNFSe(int codigoUF, std::string_view cnpjCpf, int modelo, int64_t numero,
                                rtl::TDateTime dataEmissao);
// The first occurrence of the element in the text, with its tags or its
// content only; with comPrefixo, an element written under a namespace prefix
// is found as well (that search ignores case). "" when not found.
std::string ExtrairConteudoTag(std::string_view texto, std::string_view nome, bool comTags = false,
                               bool comPrefixo = false);

}  // namespace quarv::nfse
