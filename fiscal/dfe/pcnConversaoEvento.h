#pragma once
// The event types of the fiscal documents (NF-e, CT-e, MDF-e) and their
// six-digit codes. Value to code is the same for every document kind; code to
// value is not (several codes mean one event in one kind and another in
// another), so reading goes through the converter that each document module
// registers under its name at start-up ("NFe", "CTe", "MDFe"). The registry
// is filled before main and only read afterwards.
#include <cstdint>
#include <string>
#include <string_view>

namespace quarv {

enum TpcnTpEvento : uint8_t {
    teNaoMapeado, teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia,
    teManifDestDesconhecimento, teManifDestOperNaoRealizada, teEncerramento, teEPEC, teInclusaoCondutor,
    teMultiModal, teRegistroPassagem, teRegistroPassagemBRId, teEPECNFe, teRegistroCTe,
    teRegistroPassagemNFeCancelado, teRegistroPassagemNFeRFID, teCTeCancelado, teMDFeCancelado,
    teVistoriaSuframa, tePedProrrog1, tePedProrrog2, teCanPedProrrog1, teCanPedProrrog2, teEventoFiscoPP1,
    teEventoFiscoPP2, teEventoFiscoCPP1, teEventoFiscoCPP2, teRegistroPassagemNFe, teConfInternalizacao,
    teCTeAutorizado, teMDFeAutorizado, tePrestDesacordo, teGTV, teMDFeAutorizado2, teNaoEmbarque,
    teMDFeCancelado2, teMDFeAutorizadoComCTe, teRegPasNfeProMDFe, teRegPasNfeProMDFeCte,
    teRegPasAutMDFeComCte, teCancelamentoMDFeAutComCTe, teAverbacaoExportacao, teAutCteComplementar,
    teCancCteComplementar, teCTeSubstituicao, teCTeAnulacao, teLiberacaoEPEC, teLiberacaoPrazoCanc,
    teAutorizadoRedespacho, teautorizadoRedespIntermed, teAutorizadoSubcontratacao,
    teautorizadoServMultimodal, teCancSubst, teAlteracaoPoltrona, teComprEntrega, teCancComprEntrega,
    teInclusaoDFe, teAutorizadoSubstituicao, teAutorizadoAjuste, teLiberacaoPrazoCancelado,
    tePagamentoOperacao, teExcessoBagagem, teEncerramentoFisco, teComprEntregaNFe, teCancComprEntregaNFe,
    teAtorInteressadoNFe, teComprEntregaCTe, teCancComprEntregaCTe, teConfirmaServMDFe,
    teAlteracaoPagtoServMDFe, teCancPrestDesacordo, teInsucessoEntregaCTe, teCancInsucessoEntregaCTe,
    teInsucessoEntregaNFe, teCancInsucessoEntregaNFe, teConcFinanceira, teCancConcFinanceira,
    teRegistroPassagemMDFe
};

// The six-digit code ("-99999" for teNaoMapeado).
std::string TipoEventoParaStr(TpcnTpEvento v);
// The short name used for folders and files; "" for the values without one.
std::string TipoEventoParaNome(TpcnTpEvento v);

// A document kind's converter: code to value, ok false for an unknown code.
using TStrToTpEvento = TpcnTpEvento (*)(bool& ok, std::string_view codigo);

struct TStrToTpEventoDFe {
    TStrToTpEvento StrToTpEventoMethod = nullptr;
    std::string NomeDFe;   // upper case
};

// Adds a converter under the document name (upper-cased); a name already
// registered keeps its first converter.
void RegistrarConversorEventoDFe(TStrToTpEvento conversor, std::string_view nomeDFe);
// The value the converter of that document reads from the code; teNaoMapeado
// with ok untouched when no converter has that name.
TpcnTpEvento StrParaTipoEventoDFe(bool& ok, std::string_view codigo, std::string_view nomeDFe);

}  // namespace quarv
