// NF-e requests: 200 service-status queries through one NF-e component (the
// whole request: envelope, TLS with the client certificate on one kept
// connection, answer read) against the fake authority on 127.0.0.1, beside a
// plain libcurl loop posting the same envelope on one reused connection.
// Both run interleaved in one loop; the counters give each one's time per
// query and their ratio.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>

#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/testing/AutoridadeFalsa.h"
#include "platform/net/testing/TestServer.h"
#include "platform/xml/testing/TestCertificates.h"
#include "bench/tamanho.h"

namespace {

using namespace quarv;

// libcurl may hand over one answer in several pieces, so each is appended to the string that
// CURLOPT_WRITEDATA passes as u. A return value other than n * m makes the transfer end with
// CURLE_WRITE_ERROR.
size_t Acumular(char* p, size_t n, size_t m, void* u) {
    static_cast<std::string*>(u)->append(p, n * m);
    return n * m;
}

void BM_StatusServico200_ComparacaoCurl(benchmark::State& state) {
    const std::string schemas = std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30";
    teste::TAutoridadeFalsa autoridade(schemas);
    const std::string pasta = xml::teste::PastaTeste("bench-nfews");
    xml::teste::GravarArquivo(pasta + "/servicos.ini", autoridade.IniServicos());
    xml::teste::GravarArquivo(pasta + "/ca.pem", teste::TAutoridadeFalsa::CertificadoAutoridadePem());
    // One client certificate serves both sides: the component takes it as PKCS#12 with its
    // password, curl as the two PEM files written here.
    const auto cliente = net::teste::TServidorTeste::EmitirCertificadoCliente("EMPRESA TESTE LTDA:12345678000195");
    xml::teste::GravarArquivo(pasta + "/cliente.pem", cliente.CertPem);
    xml::teste::GravarArquivo(pasta + "/cliente.key", cliente.KeyPem);

    TREZoNFe nfe;
    auto& c = nfe.Configuracoes();
    c.Arquivos().SetIniServicos(pasta + "/servicos.ini");
    c.Arquivos().SetPathSchemas(schemas);
    c.Arquivos().SetPathSalvar(pasta + "/docs");
    c.Geral().Salvar = false;
    c.Certificados().SetDadosPFX(cliente.Pkcs12);
    c.Certificados().SetSenha(cliente.Senha);
    c.Certificados().SetArquivoCA(pasta + "/ca.pem");
    c.WebServices().SetUF("SP");
    c.WebServices().Ambiente = taHomologacao;
    nfe.CarregarIniServicos(false);
    TNFeStatusServico& status = nfe.WebServices().StatusServico;
    // This untimed query fills EnvelopeSoap, URL and SoapAction, which are copied below so that
    // curl posts the same request to the same address.
    status.Executar();
    const std::string envelope = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + status.EnvelopeSoap;
    const std::string url = status.URL;
    const std::string tipo = "Content-Type: application/soap+xml; charset=utf-8; action=\"" + status.SoapAction + "\"";

    CURL* curl = curl_easy_init();
    curl_slist* cab = curl_slist_append(nullptr, tipo.c_str());
    std::string resposta;
    // The options are set once and the handle is kept for the whole run, which lets libcurl reuse
    // the connection. String options such as the paths below are copied by libcurl, so temporaries
    // are enough.
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cab);
    curl_easy_setopt(curl, CURLOPT_CAINFO, (pasta + "/ca.pem").c_str());
    curl_easy_setopt(curl, CURLOPT_SSLCERT, (pasta + "/cliente.pem").c_str());
    curl_easy_setopt(curl, CURLOPT_SSLKEY, (pasta + "/cliente.key").c_str());
    // Unlike the other strings, the POST body is not copied: envelope must stay alive and
    // unchanged until the last curl_easy_perform.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, envelope.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(envelope.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Acumular);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &resposta);

    double nosso = 0, simples = 0;
    int64_t consultas = 0;
    for (auto _ : state) {
        for (int i = 0, n = bench::Tamanho(200); i < n; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            if (!status.Executar()) state.SkipWithError("status");
            // t1 ends the component's time and starts curl's, so the two intervals touch and slow
            // drifts of the machine fall on both sides.
            auto t1 = std::chrono::steady_clock::now();
            // Without this the answers would pile up in one string, since Acumular only appends.
            resposta.clear();
            if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("curl");
            auto t2 = std::chrono::steady_clock::now();
            nosso += std::chrono::duration<double>(t1 - t0).count();
            simples += std::chrono::duration<double>(t2 - t1).count();
            ++consultas;
        }
    }
    // The handle refers to the header list without copying it, so the list is freed only after the
    // last transfer.
    curl_slist_free_all(cab);
    curl_easy_cleanup(curl);
    // Seconds over queries, times 1e6, gives microseconds: 0.9 s over 600 queries is 1500. The
    // ratio needs no division by consultas, as both sums cover the same count.
    state.counters["componente_us"] = nosso / consultas * 1e6;
    state.counters["curl_us"] = simples / consultas * 1e6;
    state.counters["razao"] = nosso / simples;
}
BENCHMARK(BM_StatusServico200_ComparacaoCurl)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
