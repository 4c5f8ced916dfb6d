#pragma once
// Coded fields of the MDF-e (model 58) and of its services: the enumerations
// of the document and the conversions between a value and the code the XML
// carries, under the rules of fiscal/dfe/pcnConversao.h (value to code: ""
// for a value without a code; code to value: letter case ignored, no
// trimming, the first value with ok false for an unknown code). The event
// codes an MDF-e carries are registered under "MDFe" at start-up.
//
// The document's own enumerations live in namespace quarv::mdfe, beside the
// document tree.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnConversaoEvento.h"

namespace quarv {

// An unknown code gives teNaoMapeado with ok false.
TpcnTpEvento StrToTpEventoMDFe(bool& ok, std::string_view s);

namespace mdfe {

// Every table-driven enumeration of this unit (for generic code and tests).
std::span<const TDescritorEnumerado> DescritoresConversaoMDFe();

enum TVersaoMDFe : uint8_t { ve100, ve300 };
enum TSchemaMDFe : uint8_t {
    schErro, schMDFe, schEventoMDFe, schconsReciMDFe, schconsSitMDFe, schconsStatServMDFe,
    schmdfeModalAereo, schmdfeModalAquaviario, schmdfeModalFerroviario, schmdfeModalRodoviario,
    schevCancMDFe, schevEncMDFe, schevIncCondutorMDFe, schdistDFeInt, schconsMDFeNaoEnc,
    schevInclusaoDFeMDFe, schevPagtoOperMDFe, schevConfirmaServMDFe, schevAlteracaoPagtoServMDFe
};
enum TServicoMDFe : uint8_t {
    svRecepcao, svRetRecepcao, svConsultaProtocolo, svStatusServico, svRecepcaoEvento,
    svConsNaoEnc, svDistDFeInt, svRecepcaoSinc, svURLQRCode, svURLConsultaMDFe
};
enum TTpEmitenteMDFe : uint8_t { emPrestadorServico, emCargaPropria, emCTeGlobalizado };
enum TModalMDFe : uint8_t { moRodoviario, moAereo, moAquaviario, moFerroviario };
enum TTransportadorMDFe : uint8_t { ttNenhum, ttETC, ttTAC, ttCTC };
enum TRspSegMDFe : uint8_t { rsMDFeEmitente, rsMDFeTomador };
enum TTpCargaMDFe : uint8_t {
    tcGranelSolido, tcGranelLiquido, tcFrigorificada, tcConteinerizada, tcCargaGeral, tcNeogranel,
    tcPerigosaGranelSolido, tcPerigosaGranelLiquido, tcPerigosaCargaFrigorificada,
    tcPerigosaConteinerizada, tcPerigosaCargaGeral
};
enum TIndPagMDFe : uint8_t { ipVista, ipPrazo };
enum TTpCompMDFe : uint8_t { tcpValePedagio, tcpImpostos, tcpDespesas, tcpOutros };
enum TIndAltoDesemp : uint8_t { iadSim, iadNao };
enum TTpValePed : uint8_t { tvpNenhum, tvpTAG, tvpCupom, tvpCartao };
enum TCategCombVeic : uint8_t {
    ccvNenhum, ccv2Eixos, ccv3Eixos, ccv4Eixos, ccv5Eixos, ccv6Eixos, ccv7Eixos, ccv8Eixos,
    ccv9Eixos, ccv10Eixos, ccvAcima10Eixos
};
enum TTpAntecip : uint8_t { taNenhum, taCodigo0, taCodigo1, taCodigo2 };

// Display texts and key texts, by value.
inline constexpr std::array<std::string_view, 4> TTpValePedArrayStrings = {"Nenhum", "TAG", "Cupom", "Cartão"};
inline constexpr std::array<std::string_view, 11> TCategCombVeicArrayStrings = {
    "",
    "Veículo Comercial 2 eixos",
    "Veículo Comercial 3 eixos",
    "Veículo Comercial 4 eixos",
    "Veículo Comercial 5 eixos",
    "Veículo Comercial 6 eixos",
    "Veículo Comercial 7 eixos",
    "Veículo Comercial 8 eixos",
    "Veículo Comercial 9 eixos",
    "Veículo Comercial 10 eixos",
    "Veículo Comercial Acima de 10 eixos"};
inline constexpr std::array<std::string_view, 10> TServicoMDFeArrayStrings = {
    "MDFeRecepcao",   "MDFeRetRecepcao", "MDFeConsultaProtocolo", "MDFeStatusServico", "RecepcaoEvento",
    "MDFeConsNaoEnc", "MDFeDistDFeInt",  "MDFeRecepcaoSinc",      "URL-QRCode",        "URL-ConsultaMDFe"};

#define QUARV_MDFE_DECLARAR(Tipo, ParaStr, StrPara) \
    std::string ParaStr(Tipo v);                    \
    Tipo StrPara(bool& ok, std::string_view s);

QUARV_MDFE_DECLARAR(TServicoMDFe, ServicoMDFeToStr, StrToServicoMDFe)
QUARV_MDFE_DECLARAR(TTpEmitenteMDFe, TpEmitenteMDFeToStr, StrToTpEmitenteMDFe)
QUARV_MDFE_DECLARAR(TModalMDFe, ModalMDFeToStr, StrToModalMDFe)
QUARV_MDFE_DECLARAR(TTransportadorMDFe, TransportadorMDFeToStr, StrToTransportadorMDFe)
QUARV_MDFE_DECLARAR(TRspSegMDFe, RspSegMDFeToStr, StrToRspSegMDFe)
QUARV_MDFE_DECLARAR(TTpCargaMDFe, TpCargaMDFeToStr, StrToTpCargaMDFe)
QUARV_MDFE_DECLARAR(TIndPagMDFe, IndPagMDFeToStr, StrToIndPagMDFe)
QUARV_MDFE_DECLARAR(TTpCompMDFe, TpCompMDFeToStr, StrToTpCompMDFe)
QUARV_MDFE_DECLARAR(TIndAltoDesemp, IndAltoDesempToStr, StrToIndAltoDesemp)
QUARV_MDFE_DECLARAR(TTpValePed, TpValePedToStr, StrToTpValePed)
QUARV_MDFE_DECLARAR(TCategCombVeic, CategCombVeicToStr, StrToCategCombVeic)
QUARV_MDFE_DECLARAR(TTpAntecip, TpAntecipToStr, StrToTpAntecip)
QUARV_MDFE_DECLARAR(TVersaoMDFe, VersaoMDFeToStr, StrToVersaoMDFe)

#undef QUARV_MDFE_DECLARAR

// 1 or 3 exactly; any other number gives ve100 with ok false.
TVersaoMDFe DblToVersaoMDFe(bool& ok, double d);
// 1, 3; 0 for a value outside the two.
double VersaoMDFeToDbl(TVersaoMDFe v);
std::string SchemaMDFeToStr(TSchemaMDFe v);
TSchemaMDFe ServicoMDFeToSchema(TServicoMDFe v);
// The schema base name of a service key text (an unknown key gives the
// schema of the first service, "MDFe").
std::string ServicoMDFeToNomeSchema(std::string_view chaveServico);
// The versaoModal of infModal: "1.00" or "3.00" for each of the four modals.
std::string VersaoModalMDFeToStr(TVersaoMDFe v, TModalMDFe modal);
std::string TpEmitenteMDFeToDescricao(TTpEmitenteMDFe v);
std::string RspSegMDFeToDescricao(TRspSegMDFe v);

}  // namespace mdfe
}  // namespace quarv
