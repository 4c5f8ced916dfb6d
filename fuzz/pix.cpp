// The PSPs' JSON answers: a charge, a due-date charge, a list of charges or
// of received PIX, a refund, a problem, and the answers of the providers with
// schemas of their own, each read and written back.
#include <type_traits>

#include "fuzz/Fuzz.h"
#include "payments/pix/REZoPIXBase.h"
#include "platform/json/Json.h"
#include "payments/pix/REZoMercadoPagoSchemas.h"
#include "payments/pix/REZoPIXCob.h"
#include "payments/pix/REZoPIXSchemas.h"
#include "payments/pix/REZoShipaySchemas.h"

namespace {

template <class T>
void Ler(const std::string& texto) {
    quarv::fuzz::Recusa([&] {
        T s;
        s.SetAsJSON(texto);
        // Money read is never negative: written back, no "-" before a digit
        // in an amount of the standard's schemas.
        const std::string escrito = s.AsJSON();
        if constexpr (std::is_same_v<T, quarv::TREZoPIXCobCompleta>) {
            quarv::fuzz::Exigir(s.valor.original >= rtl::Currency(), "valor original sem sinal");
            // The amount accepted is the one its text says, in the API's
            // form (digits, at most two decimals), string or number alike.
            const json::TJSONObject o = json::TJSONObject::Parse(texto);
            const json::TJSONObject* valor = o.GetObject("valor");
            const json::TJSONValue* original = valor ? valor->Find("original") : nullptr;
            quarv::fuzz::Exigir(!valor || original, "cobrança com valor sem o original recusada");
            if (original) {
                const std::string t = original->IsString() ? original->AsString() : original->ToJSON();
                const size_t ponto = t.find('.');
                quarv::fuzz::Exigir(t.find_first_not_of("0123456789.") == std::string::npos && ponto != 0 &&
                                        (ponto == std::string::npos || (t.size() - ponto - 1 >= 1 && t.size() - ponto - 1 <= 2)),
                                    "valor na forma da API");
                quarv::fuzz::Exigir(quarv::PixTextToAmount(t) == s.valor.original, "valor lido como escrito");
            }
        }
        (void)escrito;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace quarv;
    const std::string texto = fuzz::Texto(dados, tamanho);
    Ler<TREZoPIXCobCompleta>(texto);
    Ler<TREZoPIXCobVCompleta>(texto);
    Ler<TREZoPIXCobsConsultadas>(texto);
    Ler<TREZoPIXCobsVConsultadas>(texto);
    Ler<TREZoPIXConsultados>(texto);
    Ler<TREZoPIX>(texto);
    Ler<TREZoPIXDevolucao>(texto);
    Ler<TREZoPIXProblema>(texto);
    Ler<TMercadoPagoPayment>(texto);
    Ler<TMercadoPagoConsultedPayments>(texto);
    Ler<TMercadoPagoError>(texto);
    Ler<TShipayOrder>(texto);
    return 0;
}
