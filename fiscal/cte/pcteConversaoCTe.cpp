#include "fiscal/cte/pcteConversaoCTe.h"

#include "fiscal/dfe/pcnConversaoTabela.h"

namespace quarv {

namespace {

// First entry the fallback.
constexpr TParEnumerado tabTipoEventoCTe[] = {
    {teNaoMapeado, "-99999"}, {teCCe, "110110"}, {teCancelamento, "110111"}, {teEPEC, "110113"},
    {teMultiModal, "110160"}, {teGTV, "110170"}, {teComprEntrega, "110180"}, {teCancComprEntrega, "110181"},
    {tePrestDesacordo, "610110"}, {teMDFeAutorizado2, "310610"}, {teMDFeCancelado2, "310611"},
    {teCancPrestDesacordo, "610111"}, {teInsucessoEntregaCTe, "110190"}, {teCancInsucessoEntregaCTe, "110191"}};

}  // namespace

TpcnTpEvento StrToTpEventoCTe(bool& ok, std::string_view s) {
    return static_cast<TpcnTpEvento>(StrParaEnumerado(ok, s, tabTipoEventoCTe));
}

[[maybe_unused]] static const bool conversorEventoCTeRegistrado =
    (RegistrarConversorEventoDFe(&StrToTpEventoCTe, "CTe"), true);

namespace cte {

namespace {

// The layout-2.00 handling codes, told apart from the later ones in the
// descriptor list.
using TInfManuseioCTeV2 = TInfManuseioCTe;

constexpr TParEnumerado tabModeloNFCTe[] = {{mnModelo01, "01"}, {mnModelo04, "04"}};
// The key texts of the fourteen services (the two URL values have none).
constexpr TParEnumerado tabServicoCTe[] = {
    {svRecepcao, "CTeRecepcao"},
    {svRetRecepcao, "CTeRetRecepcao"},
    {svCancelamento, "CTeCancelamento"},
    {svInutilizacao, "CTeInutilizacao"},
    {svConsultaProtocolo, "CTeConsultaProtocolo"},
    {svStatusServico, "CTeStatusServico"},
    {svConsultaCadastro, "CTeConsultaCadastro"},
    {svRecepcaoEvento, "RecepcaoEvento"},
    {svRecepcaoEventoAN, "RecepcaoEventoAN"},
    {svDistribuicaoDFe, "CTeDistribuicaoDFe"},
    {svRecepcaoOS, "CTeRecepcaoOS"},
    {svRecepcaoSinc, "CTeRecepcaoSinc"},
    {svRecepcaoGTVe, "CTeRecepcaoGTVe"},
    {svRecepcaoSimp, "CTeRecepcaoSimp"}};
constexpr TParEnumerado tabVersaoCTe[] = {{ve200, "2.00"}, {ve300, "3.00"}, {ve400, "4.00"}};
constexpr TParEnumerado tabModeloCTeEscrita[] = {
    {moCTe, "57"}, {moGTVe, "64"}, {moCTeOS, "67"}, {moCTeSimp, "57"}};
constexpr TParEnumerado tabModeloCTeLeitura[] = {{moCTe, "57"}, {moGTVe, "64"}, {moCTeOS, "67"}};
constexpr TParEnumerado tabFormaPagamentoCTe[] = {{fpPago, "0"}, {fpAPagar, "1"}, {fpOutros, "2"}};
constexpr TParEnumerado tabTipoCTe[] = {
    {tcNormal, "0"}, {tcComplemento, "1"}, {tcAnulacao, "2"}, {tcSubstituto, "3"},
    {tcGTVe, "4"},   {tcCTeSimp, "5"},     {tcSubstCTeSimp, "6"}};
constexpr TParEnumerado tabTipoServicoCTe[] = {
    {tsNormal, "0"},         {tsSubcontratacao, "1"}, {tsRedespacho, "2"},
    {tsRedespIntermediario, "3"}, {tsMultimodal, "4"}, {tsTranspPessoas, "6"},
    {tsTranspValores, "7"},  {tsExcessoBagagem, "8"}, {tsGTV, "9"}};
constexpr TParEnumerado tabRetiraCTe[] = {{rtSim, "0"}, {rtNao, "1"}};
constexpr TParEnumerado tabTomadorCTe[] = {
    {tmRemetente, "0"}, {tmExpedidor, "1"}, {tmRecebedor, "2"}, {tmDestinatario, "3"}, {tmOutros, "4"}};
constexpr TParEnumerado tabLotacaoCTe[] = {{ltNao, "0"}, {ltSim, "1"}};
constexpr TParEnumerado tabDirecaoCTe[] = {
    {drNorte, "N"}, {drLeste, "L"}, {drSul, "S"}, {drOeste, "O"}};
constexpr TParEnumerado tabTipoTrafegoCTe[] = {
    {ttProprio, "0"}, {ttMutuo, "1"}, {ttRodoferroviario, "2"}, {ttRodoviario, "3"}};
constexpr TParEnumerado tabTipoPeriodoCTe[] = {
    {pdSemData, "0"}, {pdNaData, "1"}, {pdAteData, "2"}, {pdAPartirData, "3"},
    {pdNoPeriodo, "4"}, {pdNenhum, "-1"}};
constexpr TParEnumerado tabTipoHorarioCTe[] = {
    {hrSemHora, "0"}, {hrNoHorario, "1"}, {hrAteHorario, "2"}, {hrAPartirHorario, "3"},
    {hrNoIntervalo, "4"}, {hrNenhum, "-1"}};
constexpr TParEnumerado tabTipoDocOutrosCTe[] = {
    {doDeclaracao, "00"}, {doDutoviario, "10"}, {doCFeSAT, "59"}, {doNFCe, "65"}, {doOutros, "99"}};
constexpr TParEnumerado tabTipoDocAnteriorCTe[] = {
    {daTipo00, "00"}, {daTipo01, "01"}, {daTipo02, "02"}, {daTipo03, "03"}, {daTipo04, "04"},
    {daTipo05, "05"}, {daTipo06, "06"}, {daTipo07, "07"}, {daTipo08, "08"}, {daTipo09, "09"},
    {daTipo10, "10"}, {daTipo11, "11"}, {daTipo12, "12"}, {daTipo13, "13"}, {daTipo99, "99"}};
constexpr TParEnumerado tabTipoProprietarioCTe[] = {{tpProprio, "P"}, {tpTerceiro, "T"}};
constexpr TParEnumerado tabFerroviaCTe[] = {{frOrigem, "1"}, {frDestino, "2"}};
constexpr TParEnumerado tabIndNegociavelCTe[] = {{inNaoNegociavel, "0"}, {inNegociavel, "1"}};
constexpr TParEnumerado tabTipoVeiculoCTe[] = {{tvTracao, "0"}, {tvReboque, "1"}};
constexpr TParEnumerado tabTipoEspecieCTe[] = {
    {esTipo1, "1"}, {esTipo2, "2"}, {esTipo3, "3"}, {esTipo4, "4"}};
constexpr TParEnumerado tabResponsavelSeguroCTe[] = {
    {rsRemetente, "0"}, {rsExpedidor, "1"}, {rsRecebedor, "2"},
    {rsDestinatario, "3"}, {rsEmitente, "4"}, {rsTomador, "5"}};
constexpr TParEnumerado tabInfManuseioCTe[] = {
    {imCodigo01, "01"}, {imCodigo02, "02"}, {imCodigo03, "03"}, {imCodigo04, "04"},
    {imCodigo05, "05"}, {imCodigo06, "06"}, {imCodigo07, "07"}, {imCodigo08, "08"},
    {imCodigo09, "09"}, {imCodigo10, "10"}, {imCodigo11, "11"}, {imCodigo12, "12"},
    {imCodigo13, "13"}, {imCodigo14, "14"}, {imCodigo15, "15"}, {imCodigo99, "99"}};
constexpr TParEnumerado tabInfManuseioCTeV2[] = {
    {imCodigo01, "1"}, {imCodigo02, "2"}, {imCodigo03, "3"}, {imCodigo04, "4"}, {imCodigo05, "5"},
    {imCodigo06, "6"}, {imCodigo07, "7"}, {imCodigo08, "8"}, {imCodigo09, "9"}, {imCodigo99, "99"}};
constexpr TParEnumerado tabUnidadeAPCTe[] = {
    {uaCodigo1, "1"}, {uaCodigo2, "2"}, {uaCodigo3, "3"}, {uaCodigo4, "4"}, {uaCodigo5, "5"}};
constexpr TParEnumerado tabTipoFretamentoCTe[] = {{tfNenhum, ""}, {tfEventual, "1"}, {tfContinuo, "2"}};
constexpr TParEnumerado tabTipoComponenteGTVCTe[] = {
    {cgTipo1, "1"}, {cgTipo2, "2"}, {cgTipo3, "3"}, {cgTipo4, "4"}, {cgTipo5, "5"}, {cgTipo6, "6"}};
constexpr TParEnumerado tabTipoNumerarioCTe[] = {{tnNacional, "1"}, {tnEstrangeiro, "2"}};
constexpr TParEnumerado tabCRTCTe[] = {
    {crtNenhum, ""}, {crt1, "1"}, {crt2, "2"}, {crt3, "3"}, {crt4, "4"}};
constexpr TParEnumerado tabMotivoInsucessoCTe[] = {
    {miTipo1, "1"}, {miTipo2, "2"}, {miTipo3, "3"}, {miTipo4, "4"}};
constexpr TParEnumerado tabTipoPrestacaoCTe[] = {{ptTotal, "1"}, {ptParcial, "2"}};

}  // namespace

#define TABELAS(X, X2, L, E) \
    X(TModeloNFCTe, ModeloNFCTeToStr, StrToModeloNFCTe, tabModeloNFCTe) \
    X(TServicoCTe, ServicoCTeToStr, StrToServicoCTe, tabServicoCTe) \
    X(TVersaoCTe, VersaoCTeToStr, StrToVersaoCTe, tabVersaoCTe) \
    X2(TModeloCTe, ModeloCTeToStr, StrToModeloCTe, tabModeloCTeEscrita, tabModeloCTeLeitura) \
    X(TFormaPagamentoCTe, FormaPagamentoToStr, StrToFormaPagamento, tabFormaPagamentoCTe) \
    X(TTipoCTe, TipoCTeToStr, StrToTipoCTe, tabTipoCTe) \
    X(TTipoServicoCTe, TipoServicoToStr, StrToTipoServico, tabTipoServicoCTe) \
    X(TRetiraCTe, RetiraToStr, StrToRetira, tabRetiraCTe) \
    X(TTomadorCTe, TomadorToStr, StrToTomador, tabTomadorCTe) \
    X(TLotacaoCTe, LotacaoToStr, StrToLotacao, tabLotacaoCTe) \
    X(TDirecaoCTe, DirecaoToStr, StrToDirecao, tabDirecaoCTe) \
    X(TTipoTrafegoCTe, TipoTrafegoToStr, StrToTipoTrafego, tabTipoTrafegoCTe) \
    X(TTipoPeriodoCTe, TipoPeriodoToStr, StrToTipoPeriodo, tabTipoPeriodoCTe) \
    X(TTipoHorarioCTe, TipoHorarioToStr, StrToTipoHorario, tabTipoHorarioCTe) \
    X(TTipoDocOutrosCTe, TipoDocOutrosToStr, StrToTipoDocOutros, tabTipoDocOutrosCTe) \
    X(TTipoDocAnteriorCTe, TipoDocAnteriorToStr, StrToTipoDocAnterior, tabTipoDocAnteriorCTe) \
    X(TTipoProprietarioCTe, TipoProprietarioToStr, StrToTipoProprietario, tabTipoProprietarioCTe) \
    X(TFerroviaCTe, FerroviaToStr, StrToFerrovia, tabFerroviaCTe) \
    X(TIndNegociavelCTe, IndNegociavelToStr, StrToIndNegociavel, tabIndNegociavelCTe) \
    X(TTipoVeiculoCTe, TipoVeiculoToStr, StrToTipoVeiculo, tabTipoVeiculoCTe) \
    X(TTipoEspecieCTe, TipoEspecieToStr, StrToTipoEspecie, tabTipoEspecieCTe) \
    X(TResponsavelSeguroCTe, ResponsavelSeguroToStr, StrToResponsavelSeguro, tabResponsavelSeguroCTe) \
    X(TInfManuseioCTe, InfManuseioToStr, StrToInfManuseio, tabInfManuseioCTe) \
    X(TInfManuseioCTeV2, InfManuseioV2ToStr, StrToInfManuseioV2, tabInfManuseioCTeV2) \
    X(TUnidadeAPCTe, UnidadeAPToStr, StrToUnidadeAP, tabUnidadeAPCTe) \
    X(TTipoFretamentoCTe, TipoFretamentoToStr, StrToTipoFretamento, tabTipoFretamentoCTe) \
    X(TTipoComponenteGTVCTe, TipoComponenteGTVToStr, StrToTipoComponenteGTV, tabTipoComponenteGTVCTe) \
    X(TTipoNumerarioCTe, TipoNumerarioToStr, StrToTipoNumerario, tabTipoNumerarioCTe) \
    X(TCRTCTe, CRTCTeToStr, StrToCRTCTe, tabCRTCTe) \
    X(TMotivoInsucessoCTe, MotivoInsucessoToStr, StrToMotivoInsucesso, tabMotivoInsucessoCTe) \
    X(TTipoPrestacaoCTe, TipoPrestacaoToStr, StrToTipoPrestacao, tabTipoPrestacaoCTe)

QUARV_FUNCOES(TABELAS)

std::span<const TDescritorEnumerado> DescritoresConversaoCTe() {
    static constexpr TDescritorEnumerado d[] = {QUARV_DESCRITORES(TABELAS)};
    return d;
}

#undef TABELAS

TVersaoCTe DblToVersaoCTe(bool& ok, double d) {
    ok = true;
    if (d == 2) return ve200;
    if (d == 3) return ve300;
    if (d == 4) return ve400;
    ok = false;
    return ve200;
}

double VersaoCTeToDbl(TVersaoCTe v) {
    switch (v) {
        case ve300: return 3;
        case ve400: return 4;
        default: return 2;
    }
}

std::string SchemaCTeToStr(TSchemaCTe v) {
    static constexpr std::string_view nomes[] = {
        "Erro", "CTe", "CTeOS", "GTVe", "cancCTe", "InutCTe", "EventoCTe", "CTeSimp",
        "consReciCTe", "consSitCTe", "consStatServCTe", "consCad", "cteModalAereo",
        "cteModalAquaviario", "cteModalDutoviario", "cteModalFerroviario", "cteModalRodoviario",
        "cteMultiModal", "evEPECCTe", "evCancCTe", "evRegMultimodal", "evCCeCTe", "distDFeInt",
        "cteModalRodoviarioOS", "evPrestDesacordo", "evGTV", "evCECTe", "evCancCECTe",
        "evCancPrestDesacordo", "evIECTe", "evCancIECTe"};
    return v < std::size(nomes) ? std::string(nomes[v]) : std::string();
}

TSchemaCTe ServicoCTeToSchema(TServicoCTe v) {
    static constexpr TSchemaCTe schemas[] = {
        schCTe,         schconsReciCTe, schcancCTe,   schInutCTe, schconsSitCTe, schconsStatServCTe,
        schconsCad,     schEventoCTe,   schEventoCTe, schdistDFeInt, schCTeOS,   schCTe,
        schGTVe,        schErro,        schErro,      schCTeSimp};
    return v < std::size(schemas) ? schemas[v] : schErro;
}

std::string ServicoCTeToNomeSchema(std::string_view chaveServico) {
    bool ok = false;
    const TServicoCTe s = StrToServicoCTe(ok, chaveServico);
    return ok ? SchemaCTeToStr(ServicoCTeToSchema(s)) : std::string();
}

std::string ModeloCTeToPrefixo(TModeloCTe v) {
    switch (v) {
        case moGTVe: return "GTVe";
        case moCTeOS: return "CTeOS";
        case moCTeSimp: return "CTeSimp";
        default: return "CTe";
    }
}

std::string VersaoModalCTeToStr(TVersaoCTe v, TpcteModal modal) {
    if (modal > mdMultimodal) return {};
    switch (v) {
        case ve300: return "3.00";
        case ve400: return "4.00";
        default: return "2.00";
    }
}

}  // namespace cte
}  // namespace quarv
