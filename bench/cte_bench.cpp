// CT-e component: 200 road CT-e of 50 NF-e keys each signed (issuer check,
// infCte signed, QR code, second render) and validated (modal, then the
// document) through the document list, beside the plain path: libxml2
// parsing the same written text, its C14N, OpenSSL signing and
// xmlSchemaValidateDoc against cte_v4.00.xsd compiled once (the writing is
// the component's in both). Rounds side by side (bench/lado_a_lado.h); the
// counter "razao" is ours over the plain path's time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/caminho_simples.h"
#include "bench/lado_a_lado.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/testing/CTeTeste.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/DateTime.h"
#include "platform/xml/Signature.h"
#include "bench/tamanho.h"

namespace {

using namespace quarv;
using namespace quarv::cte;

const int Documentos = bench::Tamanho(200);
constexpr int ChavesPorDocumento = 50;

const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/cte/v4.00";

void BM_CTe200x50Chaves_AssinarValidar_ComparacaoCaminhoSimples(benchmark::State& state) {
    const auto cliente = net::teste::TServidorTeste::EmitirCertificadoCliente("TRANSPORTES TESTE LTDA:11222333000181");
    TREZoCTe componente;
    auto& c = componente.Configuracoes();
    c.Arquivos().SetPathSchemas(Schemas);
    c.Arquivos().Salvar = false;
    c.Geral().Salvar = false;
    c.Certificados().SetDadosPFX(cliente.Pkcs12);
    c.Certificados().SetSenha(cliente.Senha);
    c.WebServices().SetUF("SP");
    c.WebServices().Ambiente = taHomologacao;
    for (int i = 1; i <= Documentos; ++i) {
        Conhecimento& d = componente.Conhecimentos().Add();
        TCTe& cte = d.CTe();
        teste::Rodo(cte);
        cte.protCTe = {};
        cte.Signature = {};
        cte.ide.tpAmb = taHomologacao;
        cte.ide.nCT = i;
        cte.ide.cCT = 10000000 + i;
        cte.ide.dhEmi = rtl::Now();
        for (int k = static_cast<int>(cte.infCTeNorm.infDoc.infNFe.Count()); k < ChavesPorDocumento; ++k)
            cte.infCTeNorm.infDoc.infNFe.New().chave = teste::ChaveNFe(100 + k);
    }
    // The plain path's texts: as written before signing.
    std::vector<std::string> textos, ids;
    for (int i = 0; i < Documentos; ++i) {
        Conhecimento& d = componente.Conhecimentos()[i];
        std::string texto = d.GerarXML();
        if (const size_t a = texto.find("<Signature"); a != std::string::npos)
            texto.erase(a, texto.find("</Signature>", a) + 12 - a);
        textos.push_back(texto);
        ids.push_back(d.CTe().infCte.Id);
    }
    const xml::TCertificado certificado = xml::TCertificado::CarregarDados(cliente.Pkcs12, cliente.Senha);
    bench::TCaminhoSimples simples(Schemas + "/cte_v4.00.xsd", "infCte", cliente.KeyPem, certificado.Base64());
    bool falhou = false;
    for (auto _ : state) {
        bench::LadoALado(
            state, 5, "componente",
            [&](int) {
                return bench::Medir([&] {
                    try {
                        componente.Conhecimentos().Assinar();
                        componente.Conhecimentos().Validar();
                    } catch (const std::exception& e) {
                        if (!falhou) state.SkipWithError(e.what());
                        falhou = true;
                    }
                });
            },
            "simples",
            [&](int) {
                return bench::Medir([&] {
                    for (int i = 0; i < Documentos; ++i) {
                        componente.Conhecimentos()[i].GerarXML();
                        if (!simples.Emitir(textos[i], ids[i]) && !falhou) {
                            state.SkipWithError("CT-e inválido (caminho simples)");
                            falhou = true;
                        }
                    }
                });
            });
    }
}
BENCHMARK(BM_CTe200x50Chaves_AssinarValidar_ComparacaoCaminhoSimples)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
