/*
 * Turns the coded fields of the NF-e and NFC-e into small enumerations and back, so the rest of
 * the program handles members instead of raw text. Writing goes from a member to its code; reading
 * goes from text to a member, with the result of the match reported through the ok reference. A
 * failed read still returns a usable member, so a caller that ignores ok cannot tell a fallback
 * from a real value. The numeric value of a member is just its place in the list and often differs
 * from its code, so neither can stand in for the other.
 */
#pragma once
// Coded fields of the NF-e and NFC-e (models 55 and 65) and of the NF-e
// services, with the printable descriptions used by the printouts. The
// table-driven conversions follow the rules of fiscal/dfe/pcnConversao.h; the
// strict ones (...ParaCodigo / CodigoPara...) compare exactly and raise
// EREZoException on an unlisted code.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnConversaoEvento.h"

namespace quarv {

// Every table-driven enumeration of this unit (for generic code and tests).
std::span<const TDescritorEnumerado> DescritoresConversaoNFe();

// StrParaModeloDF gives moNFCe for "65" and falls back on moNFe with ok false for a model outside
// this pair, such as "57".
enum TpcnModeloDF : uint8_t { moNFe, moNFCe };
enum TpcnFinalidadeNFe : uint8_t {
    fnNormal, fnComplementar, fnAjuste, fnDevolucao, fnCredito, fnDebito
};
enum TpcnDestinoOperacao : uint8_t { doInterna, doInterestadual, doExterior };
enum TpcnConsumidorFinal : uint8_t { cfNao, cfConsumidorFinal };
enum TpcnPresencaComprador : uint8_t {
    pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio,
    pcPresencialForaEstabelecimento, pcOutros
};
// These enumerations are unscoped and share one namespace, so each member name has to be unique
// across all of them. Prefixes do repeat: ii is used here and in TindImport, and ta in
// TpcnTipoArma, TtpAto, TpcnTipoAutor and TAutorizacao.
enum TindIntermed : uint8_t {
    iiSemOperacao, iiOperacaoSemIntermediador, iiOperacaoComIntermediador
};
enum TpcnECFModRef : uint8_t { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
// Here the fallback is not the first member: "1" reads as itSomaTotalNFe, while an unlisted "2"
// gives itNaoSomaTotalNFe with ok false.
enum TpcnIndicadorTotal : uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
enum TpcnIndEscala : uint8_t { ieRelevante, ieNaoRelevante, ieNenhum };
// toOutros is declared last (value 3) but prints as "0-OUTROS", so the printed number must come
// from the description and not from the member's value.
enum TpcnTipoOperacao : uint8_t {
    toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros
};
// The printed numbers start at 1 while the values start at 0: cvSemiAcabado has value 2 and prints
// as "3-SEMI-ACABADO".
enum TpcnCondicaoVeiculo : uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
enum TpcnTipoArma : uint8_t { taUsoPermitido, taUsoRestrito };
enum TpcnTipoViaTransp : uint8_t {
    tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria,
    tvConduto, tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvEmMaos, tvPorReboque
};
enum TpcnTipoIntermedio : uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };
enum TindImport : uint8_t { iiNacional, iiImportado };
enum TpcnIndicadorProcesso : uint8_t {
    ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipCONFAZ, ipOutros
};
// Values and codes are unrelated here: taTermoAcordo has value 1 and is written as "08".
enum TtpAto : uint8_t {
    taNenhum, taTermoAcordo, taRegimeEspecial, taAutorizacaoEspecifica, taAjusteSNIEF,
    taConvenioICMS
};
enum TpcnModalidadeFrete : uint8_t {
    mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfProprioRemetente,
    mfProprioDestinatario, mfSemFrete
};
// The codes have gaps that the values lack. fpPagamentoInstantaneoEstatico has value 18 and code
// "20"; fpFalhaHardware has value 20 and code "22". Casting a member to an integer therefore gives
// a wrong code.
enum TpcnFormaPagamento : uint8_t {
    fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao,
    fpValeRefeicao, fpValePresente, fpValeCombustivel, fpDuplicataMercantil, fpBoletoBancario,
    fpDepositoBancario, fpPagamentoInstantaneo, fpTransfBancario, fpProgramaFidelidade,
    fpSemPagamento, fpRegimeEspecial, fpOutro, fpPagamentoInstantaneoEstatico,
    fpCreditoEmLojaPorDevolucao, fpFalhaHardware
};
// 255 (bcNenhuma) stands outside the declared values: no card brand given.
enum TpcnBandeiraCartao : uint8_t {
    bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo, bcHipercard,
    bcAura, bcCabal, bcAlelo, bcBanesCard, bcCalCard, bcCredz, bcDiscover, bcGoodCard,
    bcGreenCard, bcHiper, bcJcB, bcMais, bcMaxVan, bcPolicard, bcRedeCompras, bcSodexo,
    bcValeCard, bcVerocheque, bcVR, bcTicket, bcOutros
};
// The fixed uint8_t base makes the value 255 representable, so this cast is well defined. The
// empty code maps to it both ways, with ok true on reading. Code that indexes an array by brand
// must deal with it first.
inline constexpr TpcnBandeiraCartao bcNenhuma = static_cast<TpcnBandeiraCartao>(255);
enum TpcnIndOperacao : uint8_t { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
// Keep the members in ascending order of version; DblParaVersaoDF picks among them by size.
enum TpcnVersaoDF : uint8_t { ve200, ve300, ve310, ve400 };
enum TpcnVersaoQrCode : uint8_t { veqr000, veqr100, veqr200, veqr300 };

// Fixed code lists with strict conversions.
enum TpcnIndicadorPagamento : uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };
// Value and code agree from tpgGTA on, for example tpgPTV is 5 and "5". tpgNenhum is what the
// strict reader gives for an empty code.
enum TtpGuia : uint8_t {
    tpgNenhum, tpgGTA, tpgTTA, tpgDTA, tpgATV, tpgPTV, tpgGTV, tpgGuiaFlorestal
};
// The empty member shifts the values by one against the codes: timjMulta has value 1 and code "0",
// timjJuros value 2 and code "1".
enum TindMultaJuros : uint8_t { timjNenhum, timjMulta, timjJuros };
// There is no member for an absent code, so the strict reader raises on "". The codes run from "1"
// to "4", one above the values.
enum TtpCompraGov : uint8_t { tcgUniao, tcgEstados, tcgDistritoFederal, tcgMunicipios };
enum TindPerecimento : uint8_t { tipNenhum, tipPercimento };

// Enumerations without codes (settings of the printouts, the writer and the
// NF-e component).
enum TpcnPercentualTributos : uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
enum TpcnImprimeDescAcrescItem : uint8_t { idaiSempre, idaiNunca, idaiComValor };
enum TImprimirUnidQtdeValor : uint8_t { iuComercial, iuTributavel, iuComercialETributavel };
enum TpcnInformacoesDePagamento : uint8_t { eipNunca, eipAdicionais, eipQuadro };
enum TForcarGeracaoTag : uint8_t {
    fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre
};
enum TStatusREZoNFe : uint8_t {
    stIdle, stNFeStatusServico, stNFeRecepcao, stNFeRetRecepcao, stNFeConsulta,
    stNFeCancelamento, stNFeInutilizacao, stNFeRecibo, stNFeCadastro, stNFeEmail, stNFeCCe,
    stNFeEvento, stConsNFeDest, stDownloadNFe, stAdmCSCNFCe, stDistDFeInt, stEnvioWebService
};

// Services of the NF-e web-service table and the schemas of the NF-e family.
enum TLayOut : uint8_t {
    // The table also holds entries that are addresses and not services: LayNFeURLQRCode has the
    // service name "", and LayURLConsultaNFe has the schema schErro.
    LayNfeRecepcao, LayNfeRetRecepcao, LayNfeCancelamento, LayNfeInutilizacao, LayNfeConsulta,
    LayNfeStatusServico, LayNfeCadastro, LayNFeCCe, LayNFeEvento, LayNFeEventoAN,
    LayNFeConsNFeDest, LayNFeDownloadNFe, LayNfeAutorizacao, LayNfeRetAutorizacao,
    LayAdministrarCSCNFCe, LayDistDFeInt, LayNFCeEPEC, LayNFeURLQRCode, LayURLConsultaNFe,
    LayURLConsultaNFCe
};
enum TSchemaNFe : uint8_t {
    schErro, schNfe, schcancNFe, schInutNFe, schEnvCCe, schEnvEventoCancNFe, schEnvConfRecebto,
    schEnvEPEC, schconsReciNFe, schconsSitNFe, schconsStatServ, schconsCad, schenvEvento,
    schconsNFeDest, schdownloadNFe, schretEnviNFe, schadmCscNFCe, schdistDFeInt, scheventoEPEC,
    schCancSubst, schPedProrrog1, schPedProrrog2, schCanPedProrrog1, schCanPedProrrog2,
    schManifDestConfirmacao, schManifDestCiencia, schManifDestDesconhecimento,
    schManifDestOperNaoRealizada, schCompEntrega, schCancCompEntrega, schAtorInteressadoNFe,
    schInsucessoEntregaNFe, schCancInsucessoEntregaNFe, schConcFinanceira,
    schCancConcFinanceira
};

// Codes of NF-e event fields.
enum TpcnTipoAutor : uint8_t {
    // An unlisted code such as "4" reads as taEmpresaEmitente with ok false.
    taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutros
};
// taNaoInformar stands for the empty code, so reading "" gives it with ok true.
enum TAutorizacao : uint8_t { taNaoPermite, taPermite, taNaoInformar };
// The codes are one above the values: tmOutro has value 3 and is written as "4". The event writer
// adds a free-text reason for that member.
enum TtpMotivo : uint8_t { tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro };

// In the pairs below, the StrPara... function sets ok on both success and failure, so one flag can
// serve several calls if it is checked after each.
std::string ModeloDFParaStr(TpcnModeloDF v);
TpcnModeloDF StrParaModeloDF(bool& ok, std::string_view s);
std::string FinalidadeNFeParaStr(TpcnFinalidadeNFe v);
TpcnFinalidadeNFe StrParaFinalidadeNFe(bool& ok, std::string_view s);
std::string DestinoOperacaoParaStr(TpcnDestinoOperacao v);
TpcnDestinoOperacao StrParaDestinoOperacao(bool& ok, std::string_view s);
std::string ConsumidorFinalParaStr(TpcnConsumidorFinal v);
TpcnConsumidorFinal StrParaConsumidorFinal(bool& ok, std::string_view s);
std::string PresencaCompradorParaStr(TpcnPresencaComprador v);
TpcnPresencaComprador StrParaPresencaComprador(bool& ok, std::string_view s);
std::string IndIntermedParaStr(TindIntermed v);
TindIntermed StrParaIndIntermed(bool& ok, std::string_view s);
std::string ModeloECFParaStr(TpcnECFModRef v);
TpcnECFModRef StrParaModeloECF(bool& ok, std::string_view s);
std::string_view IndicadorTotalParaStrVista(TpcnIndicadorTotal v);   // as a view of its table
std::string IndicadorTotalParaStr(TpcnIndicadorTotal v);
TpcnIndicadorTotal StrParaIndicadorTotal(bool& ok, std::string_view s);
std::string IndEscalaParaStr(TpcnIndEscala v);
TpcnIndEscala StrParaIndEscala(bool& ok, std::string_view s);
std::string TipoOperacaoParaStr(TpcnTipoOperacao v);
TpcnTipoOperacao StrParaTipoOperacao(bool& ok, std::string_view s);
std::string CondicaoVeiculoParaStr(TpcnCondicaoVeiculo v);
TpcnCondicaoVeiculo StrParaCondicaoVeiculo(bool& ok, std::string_view s);
std::string TipoArmaParaStr(TpcnTipoArma v);
TpcnTipoArma StrParaTipoArma(bool& ok, std::string_view s);
std::string TipoViaTranspParaStr(TpcnTipoViaTransp v);
TpcnTipoViaTransp StrParaTipoViaTransp(bool& ok, std::string_view s);
std::string TipoIntermedioParaStr(TpcnTipoIntermedio v);
TpcnTipoIntermedio StrParaTipoIntermedio(bool& ok, std::string_view s);
std::string IndImportParaStr(TindImport v);
TindImport StrParaIndImport(bool& ok, std::string_view s);
std::string IndicadorProcessoParaStr(TpcnIndicadorProcesso v);
TpcnIndicadorProcesso StrParaIndicadorProcesso(bool& ok, std::string_view s);
std::string TipoAtoParaStr(TtpAto v);
TtpAto StrParaTipoAto(bool& ok, std::string_view s);
std::string ModalidadeFreteParaStr(TpcnModalidadeFrete v);
TpcnModalidadeFrete StrParaModalidadeFrete(bool& ok, std::string_view s);
std::string FormaPagamentoParaStr(TpcnFormaPagamento v);
TpcnFormaPagamento StrParaFormaPagamento(bool& ok, std::string_view s);
std::string BandeiraCartaoParaStr(TpcnBandeiraCartao v);
TpcnBandeiraCartao StrParaBandeiraCartao(bool& ok, std::string_view s);
std::string IndOperacaoParaStr(TpcnIndOperacao v);
TpcnIndOperacao StrParaIndOperacao(bool& ok, std::string_view s);
std::string VersaoDFParaStr(TpcnVersaoDF v);
std::string VersaoQrCodeParaStr(TpcnVersaoQrCode v);
std::string IndicadorPagamentoParaStr(TpcnIndicadorPagamento v);
TpcnIndicadorPagamento StrParaIndicadorPagamento(bool& ok, std::string_view s);

std::string TipoAutorParaStr(TpcnTipoAutor v);
TpcnTipoAutor StrParaTipoAutor(bool& ok, std::string_view s);
std::string AutorizacaoParaStr(TAutorizacao v);
TAutorizacao StrParaAutorizacao(bool& ok, std::string_view s);
std::string TipoMotivoParaStr(TtpMotivo v);
TtpMotivo StrParaTipoMotivo(bool& ok, std::string_view s);

// The NF-e event-code converter (registered under "NFe" at start-up): an
// unknown code gives teNaoMapeado with ok false.
TpcnTpEvento StrParaTipoEventoNFe(bool& ok, std::string_view s);
// The schema name of an NF-e event message ("e110111"); "" for the other
// schemas.
std::string SchemaEventoParaStr(TSchemaNFe v);

// Strict conversions: EREZoException "Valor string inválido para <Tipo>: <s>".
std::string IndicadorPagamentoParaCodigo(TpcnIndicadorPagamento v);
// An empty code is valid here and gives ipNenhum; "3" raises.
TpcnIndicadorPagamento CodigoParaIndicadorPagamento(std::string_view s);
std::string TipoGuiaParaCodigo(TtpGuia v);
TtpGuia CodigoParaTipoGuia(std::string_view s);
std::string IndicadorMultaJurosParaCodigo(TindMultaJuros v);
// Blanks are not trimmed: " 0" raises although "0" gives timjMulta.
TindMultaJuros CodigoParaIndicadorMultaJuros(std::string_view s);
std::string TipoCompraGovParaCodigo(TtpCompraGov v);
TtpCompraGov CodigoParaTipoCompraGov(std::string_view s);
std::string IndicadorPerecimentoParaCodigo(TindPerecimento v);
TindPerecimento CodigoParaIndicadorPerecimento(std::string_view s);

// "NFCe" for moNFCe, "NFe" for every other value.
std::string ModeloDFParaPrefixo(TpcnModeloDF v);
// A value outside the declared versions gives 0.
double VersaoDFParaDbl(TpcnVersaoDF v);
// Takes the highest version not above v: 3.0999 gives ve300, 3.1 gives ve310 and 4.01 gives ve400.
// Below the lowest version, and for NaN, the result is ve200. Even 1.1 sets ok to true, so ok does
// not tell an exact version from a rounded one.
TpcnVersaoDF DblParaVersaoDF(bool& ok, double v);
double VersaoQrCodeParaDbl(TpcnVersaoQrCode v);

std::string LayOutParaServico(TLayOut v);
// "recepcaoevento" gives LayNFeEventoAN; an unknown name gives LayNfeRecepcao with ok false.
TLayOut ServicoParaLayOut(bool& ok, std::string_view s);
// Several services share a schema, so this cannot be inverted: LayNfeRecepcao and
// LayNfeAutorizacao both give schNfe.
TSchemaNFe LayOutParaSchema(TLayOut v);
std::string SchemaNFeParaStr(TSchemaNFe v);

// Printable descriptions.
std::string FormaPagamentoParaDescricao(TpcnFormaPagamento v, std::string_view xPag = {});
std::string BandeiraCartaoParaDescricao(TpcnBandeiraCartao v);
std::string IndicadorProcessoParaDescricao(TpcnIndicadorProcesso v);
// The wording depends on the layout version: mfContaEmitente is "0 - EMITENTE" for ve310 and "0 -
// REMETENTE" for ve400. An undeclared version gives "".
std::string ModalidadeFreteParaDescricao(TpcnModalidadeFrete v, TpcnVersaoDF versao);
std::string TipoOperacaoParaDescricao(TpcnTipoOperacao v);
std::string CondicaoVeiculoParaDescricao(TpcnCondicaoVeiculo v);
std::string TipoArmaParaDescricao(TpcnTipoArma v);
// An unlisted number stays visible in front of the text: 5 gives "5NÃO DEFINIDO".
std::string RestricaoVeiculoParaDescricao(int n);
// One digit is matched as if it had two, so "1" and "01" both give "01-AMARELO". Unlisted text is
// kept as a prefix.
std::string CorVeiculoParaDescricao(std::string_view cCor);
// Case matters: "R" gives "R-REMARCADO", but "n" gives "NÃO DEFINIDA", without the input in front.
std::string VINParaDescricao(std::string_view vin);
// The leading zero appears on listed numbers only: 7 gives "07-COLEÇÃO", 0 gives "0NÃO DEFINIDA".
std::string EspecieVeiculoParaDescricao(int n);
std::string TipoVeiculoParaDescricao(int n);
std::string CombustivelParaDescricao(std::string_view tpComb);

}  // namespace quarv
