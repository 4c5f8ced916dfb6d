// NF-e writer: a note of 50 items written, signed and validated against the
// official schema: written once, infNFe's canonical form taken from the
// written text (kept as written where it is canonical already, so the digest
// runs over the written bytes with no copy), the Signature inserted into
// it, the signed text validated while it is read (the XML layer's own reader
// driving the validator generated from the schema at build time; the
// library's validator, fed by the same reader, beside it). The steps are also
// measured one by one on the same note, and the whole note, with either
// validator, beside one RSA-2048 signature.
#include <benchmark/benchmark.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/sha.h>

#include <chrono>
#include <functional>
#include <vector>

#include "bench/caminho_simples.h"
#include "bench/lado_a_lado.h"
#include "fiscal/dfe/REZoDFeConfiguracoes.h"
#include "fiscal/nfe/pcnNFeR.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "platform/rtl/Codec.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/TestCertificates.h"

namespace {

using namespace quarv;

const xml::teste::TCertificadoTeste& Material() {
    static const auto m = xml::teste::GerarCertificadoTeste();
    return m;
}

const xml::TCertificado& Certificado() {
    static const xml::TCertificado c = xml::TCertificado::CarregarDados(Material().Pkcs12, Material().Senha);
    return c;
}

std::shared_ptr<const xml::TXmlSchema> Schema() {
    static auto s =
        xml::TXmlSchema::Load(std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/nfe_v4.00.xsd");
    return s;
}

// Write, canonicalise, sign and validate one note; false when anything failed.
bool EmitirNota(TNFe& nfe, TNFeW& w, const xml::TXmlSchema& schema,
                xml::TValidadorXml validador = xml::TValidadorXml::Gerado) {
    w.GerarXml();
    const TFormaCanonica canonico =
        FormaCanonicaEscrita(w.Gerador.ArquivoFormatoXML(), "infNFe", NAME_SPACE_NFE, w.Gerador.GrupoEscrito());
    if (canonico.Vazia()) return false;
    // The signed text in one copy: the Signature goes before </NFe>.
    const std::string texto = xml::AssinarTextoCanonico(w.Gerador.ArquivoFormatoXML(), "NFe", "infNFe",
                                                        canonico.Pedacos(), nfe.infNFe.IdCompleto(), Certificado())
                                  .Xml;
    if (texto.empty()) return false;
    return schema.Validate(std::string_view(texto), nullptr, validador);
}

// The 50-item note and its writer, as every side writes it.
struct TNotaCinquenta {
    TNFe nfe;
    TNFeW w{nfe};
    TNotaCinquenta() {
        teste::NotaCinquentaItens(nfe, false);
        w.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    }
};

void BM_NFe50Itens_EscreverAssinarValidar(benchmark::State& state) {
    TNotaCinquenta nota;
    TNFe& nfe = nota.nfe;
    TNFeW& w = nota.w;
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
    w.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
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
    for (auto _ : state)
        benchmark::DoNotOptimize(FormaCanonicaDoGrupo(p.texto, "infNFe", NAME_SPACE_NFE).Pedacos().data());
    // The written text's size and how many pieces its canonical form takes.
    state.counters["bytes"] = static_cast<double>(p.texto.size());
    state.counters["pedacos"] = static_cast<double>(FormaCanonicaDoGrupo(p.texto, "infNFe", NAME_SPACE_NFE).Pedacos().size());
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
    if (!schema->TemValidadorGerado()) state.SkipWithError("sem validador gerado");
    for (auto _ : state)
        if (!schema->Validate(std::string_view(p.assinado))) state.SkipWithError("nota inválida");
}
BENCHMARK(BM_NFe50Itens_Validar)->Unit(benchmark::kMicrosecond);

void BM_NFe50Itens_ValidarLibxml2(benchmark::State& state) {
    const auto& p = Partes();
    auto schema = Schema();
    for (auto _ : state)
        if (!schema->Validate(std::string_view(p.assinado), nullptr, xml::TValidadorXml::Libxml2))
            state.SkipWithError("nota inválida");
}
BENCHMARK(BM_NFe50Itens_ValidarLibxml2)->Unit(benchmark::kMicrosecond);

// The floor of a signed document: one RSA-2048 signature (PKCS#1 v1.5 of a
// SHA-256 digest) by OpenSSL alone with the note's key.
class TAssinaturaRSA {
public:
    TAssinaturaRSA() {
        const std::string& pem = Material().KeyPem;
        BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
        chave_ = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        ctx_ = chave_ ? EVP_PKEY_CTX_new(chave_, nullptr) : nullptr;
        ok_ = ctx_ && EVP_PKEY_sign_init(ctx_) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx_, RSA_PKCS1_PADDING) == 1 &&
              EVP_PKEY_CTX_set_signature_md(ctx_, EVP_sha256()) == 1;
        SHA256(reinterpret_cast<const unsigned char*>("SignedInfo"), 10, resumo_);
    }
    TAssinaturaRSA(const TAssinaturaRSA&) = delete;
    TAssinaturaRSA& operator=(const TAssinaturaRSA&) = delete;
    ~TAssinaturaRSA() {
        EVP_PKEY_CTX_free(ctx_);
        EVP_PKEY_free(chave_);
    }
    // False once a signature failed (or the key could not be read).
    bool Ok() const { return ok_; }
    void Assinar() {
        size_t n = sizeof assinatura_;
        ok_ = ok_ && EVP_PKEY_sign(ctx_, assinatura_, &n, resumo_, sizeof resumo_) == 1;
        benchmark::DoNotOptimize(assinatura_);
    }

private:
    EVP_PKEY* chave_ = nullptr;
    EVP_PKEY_CTX* ctx_ = nullptr;
    bool ok_ = false;
    unsigned char resumo_[SHA256_DIGEST_LENGTH];
    unsigned char assinatura_[512];
};

// The whole note, validated by the generated validator and by the library's,
// beside one signature, in rounds of as many of each, taking turns at going
// first (razao: a note over a signature; razao_libxml2: the same with the
// library's validator).
void BM_NFe50Itens_SobreAssinaturaRSA(benchmark::State& state) {
    constexpr int kPorRodada = 20;
    TNotaCinquenta nota;
    TNFe& nfe = nota.nfe;
    TNFeW& w = nota.w;
    auto schema = Schema();
    TAssinaturaRSA rsa;
    if (!rsa.Ok()) {
        state.SkipWithError("chave RSA");
        return;
    }
    bool ok = true;
    for (int i = 0; i < 20; ++i) {
        EmitirNota(nfe, w, *schema);
        EmitirNota(nfe, w, *schema, xml::TValidadorXml::Libxml2);
        rsa.Assinar();
    }
    const std::function<void()> trabalhos[3] = {
        [&] {
            for (int i = 0; i < kPorRodada; ++i) ok = EmitirNota(nfe, w, *schema) && ok;
        },
        [&] {
            for (int i = 0; i < kPorRodada; ++i)
                ok = EmitirNota(nfe, w, *schema, xml::TValidadorXml::Libxml2) && ok;
        },
        [&] {
            for (int i = 0; i < kPorRodada; ++i) rsa.Assinar();
        }};
    for (auto _ : state) {
        std::vector<double> tempos[3], razao, razaoLibxml2;
        for (int r = 0; r < 15; ++r) {
            double t[3];
            for (int k = 0; k < 3; ++k) {
                const int j = (r + k) % 3;
                t[j] = bench::Medir(trabalhos[j]).Parede;
            }
            for (int j = 0; j < 3; ++j) tempos[j].push_back(t[j]);
            razao.push_back(t[0] / t[2]);
            razaoLibxml2.push_back(t[1] / t[2]);
        }
        state.counters["nota_us"] = bench::Mediana(tempos[0]) * 1000 / kPorRodada;
        state.counters["nota_libxml2_us"] = bench::Mediana(tempos[1]) * 1000 / kPorRodada;
        state.counters["rsa_us"] = bench::Mediana(tempos[2]) * 1000 / kPorRodada;
        state.counters["razao"] = bench::Mediana(razao);
        state.counters["razao_libxml2"] = bench::Mediana(razaoLibxml2);
    }
    if (!ok || !rsa.Ok()) state.SkipWithError("nota inválida ou assinatura falhou");
}
BENCHMARK(BM_NFe50Itens_SobreAssinaturaRSA)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The instructions of each side, for a count that the machine's load does
// not move: after a first round, rounds of one side (0 the note written,
// signed and validated; 1 one signature alone; 2 the writing alone) in a
// function of their own, which a counter takes alone:
//   valgrind --tool=callgrind --toggle-collect='*RodadasContadas*'
//   bench_nfew --benchmark_filter=InstrucoesPorNota/0
// (the "Collected" count, over the rounds the profile shows as calls).
__attribute__((noinline)) void RodadasContadas(const std::function<void()>& Rodada, int Rodadas) {
    for (int i = 0; i < Rodadas; ++i) Rodada();
}

void BM_NFe50Itens_InstrucoesPorNota(benchmark::State& state) {
    TNotaCinquenta nota;
    TNFe& nfe = nota.nfe;
    TNFeW& w = nota.w;
    auto schema = Schema();
    TAssinaturaRSA rsa;
    bool ok = rsa.Ok();
    const std::function<void()> rodadas[3] = {[&] { ok = EmitirNota(nfe, w, *schema) && ok; }, [&] { rsa.Assinar(); },
                                              [&] { w.GerarXml(); }};
    const std::function<void()>& rodada = rodadas[state.range(0)];
    for (auto _ : state) {
        rodada();
        RodadasContadas(rodada, 20);
    }
    if (!ok || !rsa.Ok()) state.SkipWithError("nota inválida ou assinatura falhou");
}
BENCHMARK(BM_NFe50Itens_InstrucoesPorNota)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// The plain path beside ours, interleaved in one loop: libxml2 parses the
// written text, canonicalises infNFe with its own C14N, OpenSSL signs the
// SignedInfo, the Signature goes into the tree and xmlSchemaValidateDoc
// validates it. Counters: notes per second of each and the ratio.

template <class F>
double Medir(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_NFe50Itens_ComparacaoCaminhoSimples(benchmark::State& state) {
    TNFe nfe;
    teste::NotaCinquentaItens(nfe, false);
    TNFeW w(nfe);
    w.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    auto schema = Schema();
    bench::TCaminhoSimples simples(std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/nfe_v4.00.xsd", "infNFe",
                                   Material().KeyPem, Certificado().Base64());
    for (int i = 0; i < 20; ++i) {
        EmitirNota(nfe, w, *schema);
        w.GerarXml();
        simples.Emitir(w.Gerador.ArquivoFormatoXML(), nfe.infNFe.IdCompleto());
    }
    double nosso = 0, plano = 0;
    for (auto _ : state) {
        nosso += Medir([&] {
            if (!EmitirNota(nfe, w, *schema)) state.SkipWithError("nota inválida");
        });
        // The plain path starts from the same written text (writing is ours in both).
        w.GerarXml();
        const std::string texto = w.Gerador.ArquivoFormatoXML();
        const double escrita = Medir([&] { w.GerarXml(); });
        plano += escrita + Medir([&] {
            if (!simples.Emitir(texto, nfe.infNFe.IdCompleto())) state.SkipWithError("nota inválida (simples)");
        });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["nosso_notas_s"] = n / nosso;
    state.counters["simples_notas_s"] = n / plano;
    state.counters["razao"] = plano / nosso;
}
BENCHMARK(BM_NFe50Itens_ComparacaoCaminhoSimples)->Unit(benchmark::kMillisecond);

// Reading the authorised 50-item note into the model beside libxml2
// parsing the same text, interleaved.
void BM_NFe50Itens_LerComparacaoLibxml2(benchmark::State& state) {
    TNFe nfe;
    teste::NotaCinquentaItens(nfe, false);
    TNFeW w(nfe);
    w.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    const std::string assinada = teste::AssinarNota(nfe, w, Certificado());
    TProcNFe proc;
    proc.Versao = "4.00";
    proc.XML_NFe = assinada;
    proc.XML_prot = "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>SP</verAplic><chNFe>" +
                    nfe.infNFe.ID() + "</chNFe><dhRecbto>2026-12-15T10:31:00-03:00</dhRecbto><nProt>135260000012345"
                    "</nProt><digVal>" + nfe.signature.DigestValue + "</digVal><cStat>100</cStat><xMotivo>"
                    "Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
    proc.GerarXML();
    const std::string texto = proc.Gerador().ArquivoFormatoXML();
    double nosso = 0, libxml = 0;
    for (auto _ : state) {
        nosso += Medir([&] {
            TNFe lida;
            TNFeR r(lida);
            r.LerXml(texto);
            benchmark::DoNotOptimize(lida.Det.Count());
        });
        libxml += Medir([&] {
            xmlDocPtr d = xmlReadMemory(texto.data(), static_cast<int>(texto.size()), nullptr, nullptr, XML_PARSE_NONET);
            benchmark::DoNotOptimize(d);
            xmlFreeDoc(d);
        });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ler_us"] = nosso / n * 1e6;
    state.counters["libxml2_parse_us"] = libxml / n * 1e6;
    state.counters["razao"] = nosso / libxml;
}
BENCHMARK(BM_NFe50Itens_LerComparacaoLibxml2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
