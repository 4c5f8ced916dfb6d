// NF-e writer: a note of 50 items written, signed and validated against the
// official schema, the way the NF-e component issues it: written once,
// infNFe canonicalised once from the written text, the Signature inserted into
// it, the signed text validated while it is read (the XML layer's own reader
// feeding the compiled schema's validator). The steps are also measured one by
// one on the same note.
#include <benchmark/benchmark.h>

#include "fiscal/dfe/REZoDFeConfiguracoes.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/TestCertificates.h"

namespace {

using namespace quarv;

const xml::TCertificado& Certificado() {
    static const xml::TCertificado c = [] {
        const auto m = xml::teste::GerarCertificadoTeste();
        return xml::TCertificado::CarregarDados(m.Pkcs12, m.Senha);
    }();
    return c;
}

std::shared_ptr<const xml::TXmlSchema> Schema() {
    static auto s =
        xml::TXmlSchema::Load(std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/nfe_v4.00.xsd");
    return s;
}

// Write, canonicalise, sign and validate one note; false when anything failed.
bool EmitirNota(TNFe& nfe, TNFeW& w, const xml::TXmlSchema& schema) {
    w.GerarXml();
    std::string texto = w.Gerador.ArquivoFormatoXML();
    const std::string canonico = CanonicalizarGrupo(texto, "infNFe", NAME_SPACE_NFE);
    if (canonico.empty()) return false;
    const auto r = xml::AssinarCanonico(canonico, nfe.infNFe.IdCompleto(), Certificado());
    texto.insert(texto.rfind("</NFe>"), r.Signature);
    return schema.Validate(std::string_view(texto));
}

void BM_NFe50Itens_EscreverAssinarValidar(benchmark::State& state) {
    TNFe nfe;
    teste::NotaCinquentaItens(nfe, false);
    TNFeW w(nfe);
    w.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    auto schema = Schema();
    Certificado();
    // Steady state: the schema compiled, the buffers grown, the caches warm.
    for (int i = 0; i < 50; ++i) EmitirNota(nfe, w, *schema);
    for (auto _ : state) {
        if (!EmitirNota(nfe, w, *schema)) state.SkipWithError("nota inválida");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NFe50Itens_EscreverAssinarValidar)->Unit(benchmark::kMicrosecond);

void BM_NFe50Itens_Escrever(benchmark::State& state) {
    TNFe nfe;
    teste::NotaCinquentaItens(nfe, false);
    TNFeW w(nfe);
    for (auto _ : state) {
        w.GerarXml();
        benchmark::DoNotOptimize(w.Gerador.ArquivoFormatoXML().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NFe50Itens_Escrever)->Unit(benchmark::kMicrosecond);

// The parts of one note, each over the same written text.
struct TPartes {
    TNFe nfe;
    std::string texto;      // written, unsigned
    std::string canonico;   // infNFe canonical
    std::string assinado;   // the signed text
    TPartes() {
        teste::NotaCinquentaItens(nfe, false);
        TNFeW w(nfe);
        w.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
        w.GerarXml();
        texto = w.Gerador.ArquivoFormatoXML();
        canonico = CanonicalizarGrupo(texto, "infNFe", NAME_SPACE_NFE);
        assinado = texto;
        assinado.insert(assinado.rfind("</NFe>"),
                        xml::AssinarCanonico(canonico, nfe.infNFe.IdCompleto(), Certificado()).Signature);
    }
};

const TPartes& Partes() {
    static const TPartes p;
    return p;
}

void BM_NFe50Itens_Canonicalizar(benchmark::State& state) {
    const auto& p = Partes();
    for (auto _ : state) benchmark::DoNotOptimize(CanonicalizarGrupo(p.texto, "infNFe", NAME_SPACE_NFE).data());
}
BENCHMARK(BM_NFe50Itens_Canonicalizar)->Unit(benchmark::kMicrosecond);

void BM_NFe50Itens_Assinar(benchmark::State& state) {
    const auto& p = Partes();
    const std::string id = p.nfe.infNFe.IdCompleto();
    for (auto _ : state) benchmark::DoNotOptimize(xml::AssinarCanonico(p.canonico, id, Certificado()).Signature.data());
}
BENCHMARK(BM_NFe50Itens_Assinar)->Unit(benchmark::kMicrosecond);

void BM_NFe50Itens_Validar(benchmark::State& state) {
    const auto& p = Partes();
    auto schema = Schema();
    for (auto _ : state)
        if (!schema->Validate(std::string_view(p.assinado))) state.SkipWithError("nota inválida");
}
BENCHMARK(BM_NFe50Itens_Validar)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
