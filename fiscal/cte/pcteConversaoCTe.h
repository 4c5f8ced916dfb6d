#pragma once
// Coded fields of the CT-e (models 57, 64 and 67, the simplified CT-e) and of
// its services: the enumerations of the document and the conversions between
// a value and the code the XML carries, under the rules of
// fiscal/dfe/pcnConversao.h (value to code: "" for a value without a code;
// code to value: letter case ignored, no trimming, the first value with ok
// false for an unknown code). The event codes a CT-e carries are registered
// under "CTe" at start-up.
//
// The document's own enumerations live in namespace quarv::cte, beside the
// document tree, so that their short value names stay apart from the NF-e's.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnConversaoEvento.h"

namespace quarv {

// An unknown code gives teNaoMapeado with ok false.
TpcnTpEvento StrToTpEventoCTe(bool& ok, std::string_view s);

namespace cte {

// Every table-driven enumeration of this unit (for generic code and tests).
std::span<const TDescritorEnumerado> DescritoresConversaoCTe();

enum TVersaoCTe : uint8_t { ve200, ve300, ve400 };
enum TModeloCTe : uint8_t { moCTe, moGTVe, moCTeOS, moCTeSimp };
enum TSchemaCTe : uint8_t {
    schErro, schCTe, schCTeOS, schGTVe, schcancCTe, schInutCTe, schEventoCTe, schCTeSimp,
    schconsReciCTe, schconsSitCTe, schconsStatServCTe, schconsCad, schcteModalAereo,
    schcteModalAquaviario, schcteModalDutoviario, schcteModalFerroviario, schcteModalRodoviario,
    schcteMultiModal, schevEPECCTe, schevCancCTe, schevRegMultimodal, schevCCeCTe, schdistDFeInt,
    schcteModalRodoviarioOS, schevPrestDesacordo, schevGTV, schevCECTe, schevCancCECTe,
    schevCancPrestDesacordo, schevIECTe, schevCancIECTe
};
enum TServicoCTe : uint8_t {
    svRecepcao, svRetRecepcao, svCancelamento, svInutilizacao, svConsultaProtocolo,
    svStatusServico, svConsultaCadastro, svRecepcaoEvento, svRecepcaoEventoAN, svDistribuicaoDFe,
    svRecepcaoOS, svRecepcaoSinc, svRecepcaoGTVe, svURLQRCode, svURLConsultaCTe, svRecepcaoSimp
};
enum TModeloNFCTe : uint8_t { mnModelo01, mnModelo04 };
enum TFormaPagamentoCTe : uint8_t { fpPago, fpAPagar, fpOutros };
enum TTipoCTe : uint8_t {
    tcNormal, tcComplemento, tcAnulacao, tcSubstituto, tcGTVe, tcCTeSimp, tcSubstCTeSimp
};
enum TTipoServicoCTe : uint8_t {
    tsNormal, tsSubcontratacao, tsRedespacho, tsRedespIntermediario, tsMultimodal,
    tsTranspPessoas, tsTranspValores, tsExcessoBagagem, tsGTV
};
enum TRetiraCTe : uint8_t { rtSim, rtNao };
enum TTomadorCTe : uint8_t { tmRemetente, tmExpedidor, tmRecebedor, tmDestinatario, tmOutros };
enum TLotacaoCTe : uint8_t { ltNao, ltSim };
enum TDirecaoCTe : uint8_t { drNorte, drLeste, drSul, drOeste };
enum TTipoTrafegoCTe : uint8_t { ttProprio, ttMutuo, ttRodoferroviario, ttRodoviario };
enum TTipoPeriodoCTe : uint8_t {
    pdSemData, pdNaData, pdAteData, pdAPartirData, pdNoPeriodo, pdNenhum
};
enum TTipoHorarioCTe : uint8_t {
    hrSemHora, hrNoHorario, hrAteHorario, hrAPartirHorario, hrNoIntervalo, hrNenhum
};
enum TTipoDocOutrosCTe : uint8_t { doDeclaracao, doDutoviario, doCFeSAT, doNFCe, doOutros };
enum TTipoDocAnteriorCTe : uint8_t {
    daTipo00, daTipo01, daTipo02, daTipo03, daTipo04, daTipo05, daTipo06, daTipo07, daTipo08,
    daTipo09, daTipo10, daTipo11, daTipo12, daTipo13, daTipo99
};
enum TTipoProprietarioCTe : uint8_t { tpProprio, tpTerceiro };
enum TFerroviaCTe : uint8_t { frOrigem, frDestino };
enum TIndNegociavelCTe : uint8_t { inNaoNegociavel, inNegociavel };
enum TTipoVeiculoCTe : uint8_t { tvTracao, tvReboque };
enum TTipoEspecieCTe : uint8_t { esTipo1, esTipo2, esTipo3, esTipo4 };
enum TResponsavelSeguroCTe : uint8_t {
    rsRemetente, rsExpedidor, rsRecebedor, rsDestinatario, rsEmitente, rsTomador
};
enum TInfManuseioCTe : uint8_t {
    imCodigo01, imCodigo02, imCodigo03, imCodigo04, imCodigo05, imCodigo06, imCodigo07,
    imCodigo08, imCodigo09, imCodigo10, imCodigo11, imCodigo12, imCodigo13, imCodigo14,
    imCodigo15, imCodigo99
};
enum TUnidadeAPCTe : uint8_t { uaCodigo1, uaCodigo2, uaCodigo3, uaCodigo4, uaCodigo5 };
enum TTipoFretamentoCTe : uint8_t { tfNenhum, tfEventual, tfContinuo };
enum TTipoComponenteGTVCTe : uint8_t { cgTipo1, cgTipo2, cgTipo3, cgTipo4, cgTipo5, cgTipo6 };
enum TTipoNumerarioCTe : uint8_t { tnNacional, tnEstrangeiro };
enum TCRTCTe : uint8_t { crtNenhum, crt1, crt2, crt3, crt4 };
enum TMotivoInsucessoCTe : uint8_t { miTipo1, miTipo2, miTipo3, miTipo4 };
enum TTipoPrestacaoCTe : uint8_t { ptTotal, ptParcial };

// Display texts, by value.
inline constexpr std::array<std::string_view, 3> TFormaPagamentoCTeArrayStrings = {
    "PAGO", "A PAGAR", "OUTROS"};
inline constexpr std::array<std::string_view, 7> TTipoCTeArrayStrings = {
    "NORMAL", "COMPLEMENTO", "ANULAÇÃO", "SUBSTITUTO", "GTVe", "CTeSimp", "SubstCTeSimpl"};
inline constexpr std::array<std::string_view, 9> TTipoServicoCTeArrayStrings = {
    "NORMAL", "SUBCONTRATAÇÃO", "REDESPACHO", "REDESP. INTERMEDIÁRIO", "VINC. A MULTIMODAL",
    "TRANSP. PESSOAS", "TRANSP. VALORES", "EXCESSO BAGAGEM", "GTV"};
inline constexpr std::array<std::string_view, 5> TTomadorCTeArrayStrings = {
    "REMETENTE", "EXPEDIDOR", "RECEBEDOR", "DESTINATARIO", "OUTROS"};
inline constexpr std::array<std::string_view, 6> TResponsavelSeguroCTeArrayStrings = {
    "REMETENTE", "EXPEDIDOR", "RECEBEDOR", "DESTINATARIO", "EMITENTE", "TOMADOR SERVICO"};
// The key texts of the services, by value (the two URL values included).
inline constexpr std::array<std::string_view, 16> TServicoCTeArrayStrings = {
    "CTeRecepcao",        "CTeRetRecepcao",   "CTeCancelamento",    "CTeInutilizacao",
    "CTeConsultaProtocolo", "CTeStatusServico", "CTeConsultaCadastro", "RecepcaoEvento",
    "RecepcaoEventoAN",   "CTeDistribuicaoDFe", "CTeRecepcaoOS",    "CTeRecepcaoSinc",
    "CTeRecepcaoGTVe",    "URL-QRCode",       "URL-ConsultaCTe",    "CTeRecepcaoSimp"};

#define QUARV_CTE_DECLARAR(Tipo, ParaStr, StrPara) \
    std::string ParaStr(Tipo v);                   \
    Tipo StrPara(bool& ok, std::string_view s);

QUARV_CTE_DECLARAR(TModeloNFCTe, ModeloNFCTeToStr, StrToModeloNFCTe)
QUARV_CTE_DECLARAR(TServicoCTe, ServicoCTeToStr, StrToServicoCTe)
QUARV_CTE_DECLARAR(TVersaoCTe, VersaoCTeToStr, StrToVersaoCTe)
// Codes "57", "64", "67"; moCTeSimp writes "57" and "57" reads as moCTe.
QUARV_CTE_DECLARAR(TModeloCTe, ModeloCTeToStr, StrToModeloCTe)
QUARV_CTE_DECLARAR(TFormaPagamentoCTe, FormaPagamentoToStr, StrToFormaPagamento)
QUARV_CTE_DECLARAR(TTipoCTe, TipoCTeToStr, StrToTipoCTe)
QUARV_CTE_DECLARAR(TTipoServicoCTe, TipoServicoToStr, StrToTipoServico)
QUARV_CTE_DECLARAR(TRetiraCTe, RetiraToStr, StrToRetira)
QUARV_CTE_DECLARAR(TTomadorCTe, TomadorToStr, StrToTomador)
QUARV_CTE_DECLARAR(TLotacaoCTe, LotacaoToStr, StrToLotacao)
QUARV_CTE_DECLARAR(TDirecaoCTe, DirecaoToStr, StrToDirecao)
QUARV_CTE_DECLARAR(TTipoTrafegoCTe, TipoTrafegoToStr, StrToTipoTrafego)
QUARV_CTE_DECLARAR(TTipoPeriodoCTe, TipoPeriodoToStr, StrToTipoPeriodo)
QUARV_CTE_DECLARAR(TTipoHorarioCTe, TipoHorarioToStr, StrToTipoHorario)
QUARV_CTE_DECLARAR(TTipoDocOutrosCTe, TipoDocOutrosToStr, StrToTipoDocOutros)
QUARV_CTE_DECLARAR(TTipoDocAnteriorCTe, TipoDocAnteriorToStr, StrToTipoDocAnterior)
QUARV_CTE_DECLARAR(TTipoProprietarioCTe, TipoProprietarioToStr, StrToTipoProprietario)
QUARV_CTE_DECLARAR(TFerroviaCTe, FerroviaToStr, StrToFerrovia)
QUARV_CTE_DECLARAR(TIndNegociavelCTe, IndNegociavelToStr, StrToIndNegociavel)
QUARV_CTE_DECLARAR(TTipoVeiculoCTe, TipoVeiculoToStr, StrToTipoVeiculo)
QUARV_CTE_DECLARAR(TTipoEspecieCTe, TipoEspecieToStr, StrToTipoEspecie)
QUARV_CTE_DECLARAR(TResponsavelSeguroCTe, ResponsavelSeguroToStr, StrToResponsavelSeguro)
// Handling codes of layouts 3.00 and 4.00 ("01".."15", "99").
QUARV_CTE_DECLARAR(TInfManuseioCTe, InfManuseioToStr, StrToInfManuseio)
// Handling codes of layout 2.00 ("1".."9", "99"; none for codes 10 to 15).
QUARV_CTE_DECLARAR(TInfManuseioCTe, InfManuseioV2ToStr, StrToInfManuseioV2)
QUARV_CTE_DECLARAR(TUnidadeAPCTe, UnidadeAPToStr, StrToUnidadeAP)
QUARV_CTE_DECLARAR(TTipoFretamentoCTe, TipoFretamentoToStr, StrToTipoFretamento)
QUARV_CTE_DECLARAR(TTipoComponenteGTVCTe, TipoComponenteGTVToStr, StrToTipoComponenteGTV)
QUARV_CTE_DECLARAR(TTipoNumerarioCTe, TipoNumerarioToStr, StrToTipoNumerario)
QUARV_CTE_DECLARAR(TCRTCTe, CRTCTeToStr, StrToCRTCTe)
QUARV_CTE_DECLARAR(TMotivoInsucessoCTe, MotivoInsucessoToStr, StrToMotivoInsucesso)
QUARV_CTE_DECLARAR(TTipoPrestacaoCTe, TipoPrestacaoToStr, StrToTipoPrestacao)

#undef QUARV_CTE_DECLARAR

// 2, 3 or 4 exactly; any other number gives ve200 with ok false.
TVersaoCTe DblToVersaoCTe(bool& ok, double d);
double VersaoCTeToDbl(TVersaoCTe v);
// The schema's base name (the value's name without its first three letters).
std::string SchemaCTeToStr(TSchemaCTe v);
// The schema that validates the request of the service.
TSchemaCTe ServicoCTeToSchema(TServicoCTe v);
// The schema base name of a service key text ("" for an unknown key).
std::string ServicoCTeToNomeSchema(std::string_view chaveServico);
// "GTVe", "CTeOS", "CTeSimp", or "CTe" for the normal CT-e.
std::string ModeloCTeToPrefixo(TModeloCTe v);
// The versaoModal of the modal group: "3.00" for ve300, "4.00" for ve400,
// "2.00" otherwise, for each of the six transport modes; "" for another mode.
std::string VersaoModalCTeToStr(TVersaoCTe v, TpcteModal modal);

}  // namespace cte
}  // namespace quarv
