#include "fiscal/cte/pcteConversaoCTe.h"

#include "fiscal/dfe/pcnConversao.h"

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

}  // namespace quarv
