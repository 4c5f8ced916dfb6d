// NFS-e: selecting a city in the full-size city table and creating its
// provider (the selection parses the table, the provider reads its
// addresses from it), beside parsing the same text into a map of maps; and
// SysISS's cleaning of a 2 MB answer (the element ending in "out" holding
// the escaped ABRASF answer), beside copying the text. Counters: the
// medians of both times and of their ratio (ours over the plain operation).
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>

#include "bench/lado_a_lado.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "platform/xml/Xml.h"

namespace {

using namespace quarv;
using namespace quarv::nfse;

// The built-in table with its São Paulo section given to SysISS, with
// addresses (in place of the section's empty provider line).
std::string TabelaCompleta() {
    std::string t(TextoServicosNFSe());
    const size_t s = t.find("[3550308]");
    const size_t p = s == std::string::npos ? s : t.find("Provedor=", s);
    if (p == std::string::npos) return t;
    const size_t fim = t.find('\n', p);
    t.replace(p, fim - p, "Provedor=SysISS\nVersao=2.02\nProRecepcionar=https://ws.exemplo/sysiss\n"
                          "HomRecepcionar=https://hom.exemplo/sysiss");
    return t;
}

// The plain operation: every line read into section -> key -> value.
std::map<std::string, std::map<std::string, std::string>> ParaMapa(std::string_view t) {
    std::map<std::string, std::map<std::string, std::string>> m;
    std::map<std::string, std::string>* secao = nullptr;
    size_t i = 0;
    while (i < t.size()) {
        size_t f = t.find('\n', i);
        if (f == std::string_view::npos) f = t.size();
        std::string_view l = t.substr(i, f - i);
        i = f + 1;
        while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.remove_suffix(1);
        if (l.empty() || l[0] == ';') continue;
        if (l[0] == '[' && l.back() == ']') {
            secao = &m[std::string(l.substr(1, l.size() - 2))];
        } else if (secao) {
            const size_t igual = l.find('=');
            if (igual != std::string_view::npos)
                (*secao)[std::string(l.substr(0, igual))] = std::string(l.substr(igual + 1));
        }
    }
    return m;
}

void BM_SelecionarCidadeECriarProvedor(benchmark::State& state) {
    RegistrarProvedoresNFSe();
    const std::string tabela = TabelaCompleta();
    for (auto _ : state) {
        bench::LadoALado(
            state, 15, "selecao",
            [&](int) {
                TREZoNFSeX c;
                c.Configuracoes().WebServices().Params.SetText(tabela);
                c.CarregarIniServicos(false);
                return bench::Medir([&] {
                    c.Configuracoes().Geral().SetCodigoMunicipio(3550308);
                    if (!c.Provider()) state.SkipWithError("sem provedor");
                });
            },
            "mapa",
            [&](int) {
                return bench::Medir([&] {
                    auto m = ParaMapa(tabela);
                    benchmark::DoNotOptimize(m);
                });
            });
    }
}
BENCHMARK(BM_SelecionarCidadeECriarProvedor)->Unit(benchmark::kMillisecond)->Iterations(1);

// A synchronous-batch answer of about 2 MB: many NFS-e, escaped inside
// "Enviarloterpssincronoout", with line breaks and blanks between the tags.
std::string Resposta2MB() {
    std::string lista;
    for (int i = 0; lista.size() < 1'400'000; ++i) {
        const std::string n = std::to_string(i);
        lista += "<CompNfse>\r\n  <Nfse><InfNfse Id=\"N" + n + "\"><Numero>" + n +
                 "</Numero>\r\n    <CodigoVerificacao>CV" + n +
                 "</CodigoVerificacao><Discriminacao>Servi\xC3\xA7o de manuten\xC3\xA7\xC3\xA3o &amp; suporte"
                 "</Discriminacao>\r\n  </InfNfse></Nfse>\r\n</CompNfse>\r\n";
    }
    const std::string abrasf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><EnviarLoteRpsSincronoResposta xmlns="
                               "\"http://www.abrasf.org.br/nfse.xsd\"><Protocolo>P1</Protocolo><ListaNfse>" +
                               lista + "</ListaNfse></EnviarLoteRpsSincronoResposta>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/"
           "soap/envelope/\"><SOAP-ENV:Body><ws.ENVIARLOTERPSSINCRONOResponse xmlns=\"ws\"><Enviarloterpssincronoout>" +
           xml::EscapeText(abrasf) + "</Enviarloterpssincronoout></ws.ENVIARLOTERPSSINCRONOResponse></SOAP-ENV:Body>"
                                     "</SOAP-ENV:Envelope>";
}

void BM_SysISSTratarResposta2MB(benchmark::State& state) {
    RegistrarProvedoresNFSe();
    TREZoNFSeX c;
    c.Configuracoes().WebServices().Params.SetText(TabelaCompleta());
    c.CarregarIniServicos(false);
    c.Configuracoes().Geral().SetCodigoMunicipio(3550308);
    auto* p = dynamic_cast<TREZoNFSeXProvider*>(c.Provider());
    if (!p) {
        state.SkipWithError("sem provedor");
        return;
    }
    auto ws = p->NovoWebservice(svRecepcionarSincrono);
    const std::string resposta = Resposta2MB();
    state.counters["bytes"] = static_cast<double>(resposta.size());
    for (auto _ : state) {
        bench::LadoALado(
            state, 15, "tratar",
            [&](int) {
                return bench::Medir([&] {
                    std::string r = ws->TratarXmlRetornado(resposta);
                    benchmark::DoNotOptimize(r);
                });
            },
            "copia",
            [&](int) {
                return bench::Medir([&] {
                    std::string r = resposta;
                    benchmark::DoNotOptimize(r);
                });
            });
    }
}
BENCHMARK(BM_SysISSTratarResposta2MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
