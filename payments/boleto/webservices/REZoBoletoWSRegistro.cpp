// Every bank client and the front as the engine's web-service factory.
#include "payments/boleto/webservices/REZoBoletoWBancoBrasilAPI.h"
#include "payments/boleto/webservices/REZoBoletoWBancoBrasilSOAP.h"
#include "payments/boleto/webservices/REZoBoletoWBanrisul.h"
#include "payments/boleto/webservices/REZoBoletoWBradesco.h"
#include "payments/boleto/webservices/REZoBoletoWC6.h"
#include "payments/boleto/webservices/REZoBoletoWCaixa.h"
#include "payments/boleto/webservices/REZoBoletoWCora.h"
#include "payments/boleto/webservices/REZoBoletoWCresol.h"
#include "payments/boleto/webservices/REZoBoletoWCredisis.h"
#include "payments/boleto/webservices/REZoBoletoWInterAPI.h"
#include "payments/boleto/webservices/REZoBoletoWItauAPI.h"
#include "payments/boleto/webservices/REZoBoletoWKobana.h"
#include "payments/boleto/webservices/REZoBoletoWPenseBank.h"
#include "payments/boleto/webservices/REZoBoletoWS.h"
#include "payments/boleto/webservices/REZoBoletoWSafra.h"
#include "payments/boleto/webservices/REZoBoletoWSantanderAPI.h"
#include "payments/boleto/webservices/REZoBoletoWSicoobV3.h"
#include "payments/boleto/webservices/REZoBoletoWSicrediAPIV2.h"

namespace quarv::boleto {

// Makes every bank client and the front reachable from the engine. It has to run before the engine
// asks for a web service, since the front finds its request class and reader among what is
// registered here.
void RegistrarServicosWebBoleto() {
    // The initialiser of a local static runs once, even when several threads call at the same
    // time, so repeated calls do not register the clients again. If one registration throws, the
    // static stays unset and the next call starts again from the first client.
    static const bool clientes = [] {
        RegistrarBancoBrasilAPI();
        RegistrarSicoobV3();
        RegistrarBradesco();
        RegistrarCredisis();
        RegistrarSicrediAPIV2();
        RegistrarItauAPI();
        RegistrarCaixa();
        RegistrarInterAPI();
        RegistrarSantanderAPI();
        RegistrarBancoBrasilSOAP();
        RegistrarCora();
        RegistrarCresol();
        RegistrarSafra();
        RegistrarC6();
        RegistrarBanrisul();
        RegistrarPenseBank();
        // Registered by integrator instead of by collection type; the version argument is ignored
        // because this pair has a single form.
        RegistrarIntegradoraWS(tibKobana, [](TBoletoWS& f, int) { return CriarClientesKobana(f); });
        return true;
    }();
    (void)clientes;
    // Outside the static, so it runs on every call. The factory makes a new front for each boleto
    // component it is given.
    RegistrarBoletoWS([](TREZoBoleto& b) { return std::make_unique<TBoletoWS>(b); });
}

}  // namespace quarv::boleto
