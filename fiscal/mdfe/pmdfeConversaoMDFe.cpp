/*
 * Converts the MDF-e enumerations to and from the codes used in its XML, and finds the schema that
 * belongs to a service. Most conversions come from tables of value and text: the TABELAS list ties
 * each table to its type and its two function names, and is expanded once into functions and once
 * into descriptors. The event types stay outside that list and are registered for shared code
 * under the name "MDFe". The schema lookups index arrays by enumeration value, so they depend on
 * the order of the enumerations.
 */
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"

#include "fiscal/dfe/pcnConversaoTabela.h"

namespace quarv {

namespace {

// First entry the fallback.
constexpr TParEnumerado tabTipoEventoMDFe[] = {
    {teNaoMapeado, "-99999"},       {teCancelamento, "110111"},      {teEncerramento, "110112"},
    {teInclusaoCondutor, "110114"}, {teInclusaoDFe, "110115"},       {tePagamentoOperacao, "110116"},
    {teEncerramentoFisco, "310112"}, {teRegistroPassagemBRId, "510620"}, {teConfirmaServMDFe, "110117"},
    {teAlteracaoPagtoServMDFe, "110118"}};

}  // namespace

// "110112" gives teEncerramento; a code not in the table falls back to the first entry,
// teNaoMapeado.
TpcnTpEvento StrToTpEventoMDFe(bool& ok, std::string_view s) {
    return static_cast<TpcnTpEvento>(StrParaEnumerado(ok, s, tabTipoEventoMDFe));
}

// Registers the converter while the program's static objects are initialised, before main uses it.
// The comma expression gives the constant its value, whatever the registration returns.
[[maybe_unused]] static const bool conversorEventoMDFeRegistrado =
    (RegistrarConversorEventoDFe(&StrToTpEventoMDFe, "MDFe"), true);

namespace mdfe {

namespace {

// These names are also the service keys that ServicoMDFeToNomeSchema receives. The event service
// has no "MDFe" prefix, unlike the others.
constexpr TParEnumerado tabServicoMDFe[] = {
    {svRecepcao, "MDFeRecepcao"},       {svRetRecepcao, "MDFeRetRecepcao"},
    {svConsultaProtocolo, "MDFeConsultaProtocolo"}, {svStatusServico, "MDFeStatusServico"},
    {svRecepcaoEvento, "RecepcaoEvento"}, {svConsNaoEnc, "MDFeConsNaoEnc"},
    {svDistDFeInt, "MDFeDistDFeInt"},   {svRecepcaoSinc, "MDFeRecepcaoSinc"}};
constexpr TParEnumerado tabTpEmitenteMDFe[] = {
    {emPrestadorServico, "1"}, {emCargaPropria, "2"}, {emCTeGlobalizado, "3"}};
constexpr TParEnumerado tabModalMDFe[] = {
    {moRodoviario, "1"}, {moAereo, "2"}, {moAquaviario, "3"}, {moFerroviario, "4"}};
constexpr TParEnumerado tabTransportadorMDFe[] = {{ttNenhum, "0"}, {ttETC, "1"}, {ttTAC, "2"}, {ttCTC, "3"}};
constexpr TParEnumerado tabRspSegMDFe[] = {{rsMDFeEmitente, "1"}, {rsMDFeTomador, "2"}};
constexpr TParEnumerado tabTpCargaMDFe[] = {
    {tcGranelSolido, "01"}, {tcGranelLiquido, "02"}, {tcFrigorificada, "03"}, {tcConteinerizada, "04"},
    {tcCargaGeral, "05"}, {tcNeogranel, "06"}, {tcPerigosaGranelSolido, "07"},
    {tcPerigosaGranelLiquido, "08"}, {tcPerigosaCargaFrigorificada, "09"},
    {tcPerigosaConteinerizada, "10"}, {tcPerigosaCargaGeral, "11"}};
constexpr TParEnumerado tabIndPagMDFe[] = {{ipVista, "0"}, {ipPrazo, "1"}};
constexpr TParEnumerado tabTpCompMDFe[] = {
    {tcpValePedagio, "01"}, {tcpImpostos, "02"}, {tcpDespesas, "03"}, {tcpOutros, "99"}};
// "No" is the empty text, not "0": only the positive answer has a code.
constexpr TParEnumerado tabIndAltoDesemp[] = {{iadSim, "1"}, {iadNao, ""}};
constexpr TParEnumerado tabTpValePed[] = {{tvpNenhum, ""}, {tvpTAG, "01"}, {tvpCupom, "02"}, {tvpCartao, "03"}};
// The codes do not follow the number of axles and skip some values, so they cannot be calculated:
// five axles are "07" and ten are "13".
constexpr TParEnumerado tabCategCombVeic[] = {
    {ccvNenhum, ""},   {ccv2Eixos, "02"}, {ccv3Eixos, "04"}, {ccv4Eixos, "06"},  {ccv5Eixos, "07"},
    {ccv6Eixos, "08"}, {ccv7Eixos, "10"}, {ccv8Eixos, "11"}, {ccv9Eixos, "12"}, {ccv10Eixos, "13"},
    {ccvAcima10Eixos, "14"}};
constexpr TParEnumerado tabTpAntecip[] = {{taNenhum, ""}, {taCodigo0, "0"}, {taCodigo1, "1"}, {taCodigo2, "2"}};
constexpr TParEnumerado tabVersaoMDFe[] = {{ve100, "1.00"}, {ve300, "3.00"}};

}  // namespace

// Each row gives the type, the function to text, the function from text and the table. A new
// enumeration needs its table and one row here to get both functions and its descriptor.
#define TABELAS(X, X2, L, E) \
    X(TServicoMDFe, ServicoMDFeToStr, StrToServicoMDFe, tabServicoMDFe) \
    X(TTpEmitenteMDFe, TpEmitenteMDFeToStr, StrToTpEmitenteMDFe, tabTpEmitenteMDFe) \
    X(TModalMDFe, ModalMDFeToStr, StrToModalMDFe, tabModalMDFe) \
    X(TTransportadorMDFe, TransportadorMDFeToStr, StrToTransportadorMDFe, tabTransportadorMDFe) \
    X(TRspSegMDFe, RspSegMDFeToStr, StrToRspSegMDFe, tabRspSegMDFe) \
    X(TTpCargaMDFe, TpCargaMDFeToStr, StrToTpCargaMDFe, tabTpCargaMDFe) \
    X(TIndPagMDFe, IndPagMDFeToStr, StrToIndPagMDFe, tabIndPagMDFe) \
    X(TTpCompMDFe, TpCompMDFeToStr, StrToTpCompMDFe, tabTpCompMDFe) \
    X(TIndAltoDesemp, IndAltoDesempToStr, StrToIndAltoDesemp, tabIndAltoDesemp) \
    X(TTpValePed, TpValePedToStr, StrToTpValePed, tabTpValePed) \
    X(TCategCombVeic, CategCombVeicToStr, StrToCategCombVeic, tabCategCombVeic) \
    X(TTpAntecip, TpAntecipToStr, StrToTpAntecip, tabTpAntecip) \
    X(TVersaoMDFe, VersaoMDFeToStr, StrToVersaoMDFe, tabVersaoMDFe)

QUARV_FUNCOES(TABELAS)

std::span<const TDescritorEnumerado> DescritoresConversaoMDFe() {
    // Static, because the span returned only points at the array, which must outlive the call.
    static constexpr TDescritorEnumerado d[] = {QUARV_DESCRITORES(TABELAS)};
    return d;
}

#undef TABELAS

// Exact comparison works here, since 1 and 3 have exact values as double. Any other number, such
// as 2, sets ok to false and still returns ve100, so ok must be looked at first.
TVersaoMDFe DblToVersaoMDFe(bool& ok, double d) {
    ok = true;
    if (d == 1) return ve100;
    if (d == 3) return ve300;
    ok = false;
    return ve100;
}

// 0 stands for a value that is neither version.
double VersaoMDFeToDbl(TVersaoMDFe v) {
    switch (v) {
        case ve100: return 1;
        case ve300: return 3;
        default: return 0;
    }
}

// The names must stay in the order of TSchemaMDFe, as the value is the index. They are the stems
// of the schema files: "Erro" with version 3 gives Erro_v3.00.xsd. A value past the end gives an
// empty text.
std::string SchemaMDFeToStr(TSchemaMDFe v) {
    static constexpr std::string_view nomes[] = {
        "Erro", "MDFe", "EventoMDFe", "consReciMDFe", "consSitMDFe", "consStatServMDFe",
        "mdfeModalAereo", "mdfeModalAquaviario", "mdfeModalFerroviario", "mdfeModalRodoviario",
        "evCancMDFe", "evEncMDFe", "evIncCondutorMDFe", "distDFeInt", "consMDFeNaoEnc",
        "evInclusaoDFeMDFe", "evPagtoOperMDFe", "evConfirmaServMDFe", "evAlteracaoPagtoServMDFe"};
    return v < std::size(nomes) ? std::string(nomes[v]) : std::string();
}

// Indexed by the service, so the order must be that of TServicoMDFe. Positions 0 and 7 both give
// schMDFe, and the last two, like any value past the end, give schErro.
TSchemaMDFe ServicoMDFeToSchema(TServicoMDFe v) {
    static constexpr TSchemaMDFe schemas[] = {
        schMDFe, schconsReciMDFe, schconsSitMDFe, schconsStatServMDFe, schEventoMDFe,
        schconsMDFeNaoEnc, schdistDFeInt, schMDFe, schErro, schErro};
    return v < std::size(schemas) ? schemas[v] : schErro;
}

// Goes from key to service, to schema, to name: "MDFeConsNaoEnc" becomes svConsNaoEnc, then
// schconsMDFeNaoEnc, then "consMDFeNaoEnc".
std::string ServicoMDFeToNomeSchema(std::string_view chaveServico) {
    bool ok = false;
    return SchemaMDFeToStr(ServicoMDFeToSchema(StrToServicoMDFe(ok, chaveServico)));
}

std::string VersaoModalMDFeToStr(TVersaoMDFe v, TModalMDFe modal) {
    // The modal is only checked for range, which relies on moFerroviario being the highest value;
    // the text returned depends on the version alone.
    if (modal > moFerroviario) return {};
    switch (v) {
        case ve100: return "1.00";
        case ve300: return "3.00";
        default: return {};
    }
}

// A text for people to read, unlike the code "1" to "3" of TpEmitenteMDFeToStr. A value outside
// the three gives an empty text.
std::string TpEmitenteMDFeToDescricao(TTpEmitenteMDFe v) {
    switch (v) {
        case emPrestadorServico: return "Prestador de serviços de transporte";
        case emCargaPropria: return "Transportador de carga própria";
        case emCTeGlobalizado: return "Transportador que emitirá CTe globalizado";
        default: return {};
    }
}

std::string RspSegMDFeToDescricao(TRspSegMDFe v) {
    switch (v) {
        case rsMDFeEmitente: return "EMITENTE";
        case rsMDFeTomador: return "TOMADOR SERVICO";
        default: return {};
    }
}

}  // namespace mdfe
}  // namespace quarv
