// 200 boletos registered in one send of the web-service front at the fake
// bank's Banco do Brasil API (token, bodies built, sent, answers read into
// the titles), beside a plain libcurl loop that posts the same 200 bodies
// with the same token and key on one connection and keeps the answers; and
// 200 titles registered at the fake Caixa service bus (envelopes with the
// header digest, answers read) beside a plain loop posting the same envelopes.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>
#include <vector>

#include "bench/boleto_titulos.h"
#include "bench/lado_a_lado.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/webservices/REZoBoletoWCaixa.h"
#include "payments/boleto/webservices/REZoBoletoWS.h"
#include "payments/boleto/webservices/testing/BancoFalso.h"
#include "bench/tamanho.h"

using namespace quarv::boleto;

namespace {

// Both lists of titles are built with this number, and the captured bodies and envelopes are
// checked against it, so a changed size carries through; the 200 in the benchmark names is only
// text.
const int kTitulos = bench::Tamanho(200);

// The constructor does the whole set-up, including one real send whose bodies and token the plain
// loop replays. The Caixa benchmark uses this same banco, so its requests land in the same list.
struct TAmbiente {
    testews::TBancoFalso banco;
    TREZoBoleto b;
    std::vector<std::string> corpos;
    std::string token;

    TAmbiente() {
        RegistrarLayoutsBoleto();
        RegistrarServicosWebBoleto();
        // The same titles go out here and again in every round on both sides, so the fake bank has
        // to take repeated registrations.
        banco.PermitirRepeticao = true;
        // The plain loop reuses one token for the whole run, so it must not run out between
        // rounds; 86400 seconds is one day.
        banco.ExpiresIn = 86400;
        b.Banco.SetTipoCobranca(cobBancoDoBrasilAPI);
        b.Cedente.Nome = "COMERCIO AVILA LTDA";
        b.Cedente.SetTipoInscricao(pJuridica);
        b.Cedente.SetCNPJCPF("11222333000181");
        b.Cedente.SetAgencia("1234");
        b.Cedente.AgenciaDigito = "5";
        b.Cedente.SetConta("98765");
        b.Cedente.ContaDigito = "0";
        b.Cedente.Convenio = "1234567";
        b.Cedente.Modalidade = "35";
        banco.ConfigurarBancoBrasil(b);
        b.Configuracoes.WebService.Operacao = tpInclui;
        // Due dates repeat every 60 titles: index 199 gives 199 % 60 = 19, which is 2026-03-20.
        bench::AdicionarTitulos(b, kTitulos, "17");
        // One send to learn the bodies and a token for the plain loop.
        b.Enviar();
        // Copies in list order, so later sends by the front don't change what the plain loop
        // posts.
        for (const auto& t : b.ListadeBoletos) corpos.push_back(t->RetornoWeb().DadosEnviados);
        // There is no break, so the last matching request gives the token. The whole header value
        // is kept and goes back verbatim in LacoCurl; with no match it stays empty and the
        // benchmark reports an error.
        for (const auto& r : banco.Recebidas())
            if (r.Caminho == "/cobrancas/v2/boletos") token = r.Cabecalho("Authorization");
    }
};

// Built on the first call, before any timing, and not deleted, so no destructor of the bank or the
// titles runs at exit.
TAmbiente& Ambiente() {
    static TAmbiente* a = new TAmbiente;
    return *a;
}

// libcurl may deliver one answer in several pieces, hence the append. Returning anything but t * n
// would make it abort the transfer.
size_t guardar(char* p, size_t t, size_t n, void* u) {
    static_cast<std::string*>(u)->append(p, t * n);
    return t * n;
}

// The plain loop: one easy handle (one connection), the same headers and bodies.
void LacoCurl(TAmbiente& a) {
    // The handle is made in each call, so every timed round pays for opening its connection once,
    // and the later posts can reuse it.
    CURL* c = curl_easy_init();
    const std::string url = a.banco.Host() + "/cobrancas/v2/boletos?gw-dev-app-key=" + a.banco.ChaveApp;
    curl_blob ca{const_cast<char*>(testews::TBancoFalso::AutoridadePem().data()),
                 testews::TBancoFalso::AutoridadePem().size(), CURL_BLOB_COPY};
    // Certificate checking stays on; the fake bank's own authority is what lets the handshake
    // pass.
    curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &ca);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_slist* h = nullptr;
    h = curl_slist_append(h, "Accept: application/json");
    h = curl_slist_append(h, ("Authorization: " + a.token).c_str());
    h = curl_slist_append(h, "Content-Type: application/json");
    // libcurl keeps only the pointer to this list, so it is freed after the last transfer.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, h);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, guardar);
    // Sized before the loop because libcurl is handed the address of each element.
    std::vector<std::string> respostas(a.corpos.size());
    for (size_t i = 0; i < a.corpos.size(); ++i) {
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &respostas[i]);
        // The body is not copied: corpos[i] must stay unchanged until curl_easy_perform returns.
        // Setting it also makes the request a POST.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, a.corpos[i].c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(a.corpos[i].size()));
        curl_easy_perform(c);
    }
    benchmark::DoNotOptimize(respostas);
    curl_slist_free_all(h);
    curl_easy_cleanup(c);
}

void BM_RegistroOnline200(benchmark::State& state) {
    TAmbiente& a = Ambiente();
    bool certo = a.corpos.size() == size_t(kTitulos) && !a.token.empty();
    for (auto _ : state)
        bench::LadoALado(
            state, 7, "front",
            [&](int) {
                // Clears the codes outside the timed part, so a 201 left from an earlier round
                // can't pass for this one.
                for (auto& t : a.b.ListadeBoletos) t->RetornoWeb().HTTPResultCode = 0;
                const bench::TTempo r = bench::Medir([&] { a.b.Enviar(); });
                for (auto& t : a.b.ListadeBoletos) certo &= t->RetornoWeb().HTTPResultCode == 201;
                return r;
            },
            "curl", [&](int) { return bench::Medir([&] { LacoCurl(a); }); });
    if (!certo) state.SkipWithError("a registration failed");
}
// One iteration already holds the 7 rounds that LadoALado runs.
BENCHMARK(BM_RegistroOnline200)->Iterations(1)->Unit(benchmark::kMillisecond);

// Has no bank of its own: calling Ambiente() first also makes sure the layouts and web services
// are registered before b is set up.
struct TAmbienteCaixa {
    TREZoBoleto b;
    std::vector<std::string> envelopes;

    TAmbienteCaixa() {
        TAmbiente& a = Ambiente();
        b.Banco.SetTipoCobranca(cobCaixaEconomica);
        b.Cedente.Nome = "COMERCIO AVILA LTDA";
        b.Cedente.SetTipoInscricao(pJuridica);
        b.Cedente.SetCNPJCPF("11222333000181");
        b.Cedente.SetAgencia("0123");
        b.Cedente.SetConta("98765");
        b.Cedente.ContaDigito = "0";
        b.Cedente.CodigoCedente = "123456";
        a.banco.ConfigurarCaixa(b);
        b.Configuracoes.WebService.Operacao = tpInclui;
        bench::AdicionarTitulos(b, kTitulos, "RG");
        // The shared bank already holds earlier requests. If 201 were recorded before this send,
        // the envelopes would start at r[201].
        const size_t antes = a.banco.Recebidas().size();
        b.Enviar();
        const auto r = a.banco.Recebidas();
        // Takes every request of the send, so the size check in the benchmark holds only if there
        // was exactly one per title.
        for (size_t i = antes; i < r.size(); ++i) envelopes.push_back(r[i].Corpo);
    }
};

TAmbienteCaixa& AmbienteCaixa() {
    static TAmbienteCaixa* a = new TAmbienteCaixa;
    return *a;
}

// The plain loop for the bus: the same envelopes and SOAP action on one connection.
void LacoCurlCaixa(TAmbienteCaixa& a) {
    CURL* c = curl_easy_init();
    const std::string url = Ambiente().banco.Host() + "/sibar/ManutencaoCobrancaBancaria/Boleto/Externo";
    curl_blob ca{const_cast<char*>(testews::TBancoFalso::AutoridadePem().data()),
                 testews::TBancoFalso::AutoridadePem().size(), CURL_BLOB_COPY};
    curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &ca);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_slist* h = nullptr;
    // The inner quotes are part of the header's value, as SOAP 1.1 writes it.
    h = curl_slist_append(h, "SOAPAction: \"INCLUI_BOLETO\"");
    h = curl_slist_append(h, "Content-Type: text/xml");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, h);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, guardar);
    std::vector<std::string> respostas(a.envelopes.size());
    for (size_t i = 0; i < a.envelopes.size(); ++i) {
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &respostas[i]);
        // The same lifetimes as in LacoCurl apply: neither envelopes nor respostas may be resized
        // while the loop runs.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, a.envelopes[i].c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(a.envelopes[i].size()));
        curl_easy_perform(c);
    }
    benchmark::DoNotOptimize(respostas);
    curl_slist_free_all(h);
    curl_easy_cleanup(c);
}

void BM_RegistroCaixaSOAP200(benchmark::State& state) {
    TAmbienteCaixa& a = AmbienteCaixa();
    bool certo = a.envelopes.size() == size_t(kTitulos);
    for (auto _ : state)
        bench::LadoALado(
            state, 7, "front",
            [&](int) {
                // Emptied before timing, so that the "0" checked below must come from this round's
                // answers.
                for (auto& t : a.b.ListadeBoletos) t->RetornoWeb().CodRetorno.clear();
                const bench::TTempo r = bench::Medir([&] { a.b.Enviar(); });
                for (auto& t : a.b.ListadeBoletos) certo &= t->RetornoWeb().CodRetorno == "0";
                return r;
            },
            "curl", [&](int) { return bench::Medir([&] { LacoCurlCaixa(a); }); });
    if (!certo) state.SkipWithError("a registration failed");
}
BENCHMARK(BM_RegistroCaixaSOAP200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
