#include "fiscal/mdfe/pmdfeConversaoMDFe.h"

#include "fiscal/dfe/pcnConversao.h"

namespace quarv {

namespace {

// First entry the fallback.
constexpr TParEnumerado tabTipoEventoMDFe[] = {
    {teNaoMapeado, "-99999"},       {teCancelamento, "110111"},      {teEncerramento, "110112"},
    {teInclusaoCondutor, "110114"}, {teInclusaoDFe, "110115"},       {tePagamentoOperacao, "110116"},
    {teEncerramentoFisco, "310112"}, {teRegistroPassagemBRId, "510620"}, {teConfirmaServMDFe, "110117"},
    {teAlteracaoPagtoServMDFe, "110118"}};

}  // namespace

TpcnTpEvento StrToTpEventoMDFe(bool& ok, std::string_view s) {
    return static_cast<TpcnTpEvento>(StrParaEnumerado(ok, s, tabTipoEventoMDFe));
}

[[maybe_unused]] static const bool conversorEventoMDFeRegistrado =
    (RegistrarConversorEventoDFe(&StrToTpEventoMDFe, "MDFe"), true);

}  // namespace quarv
