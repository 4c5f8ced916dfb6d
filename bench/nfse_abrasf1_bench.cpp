// ABRASF 1.00 through Betha, the layout's largest member.
// - A batch of 50 RPS: each RPS written, signed and joined, the batch signed
//   (51 signatures), beside the signing layer making the same 51 signatures
//   on the ready texts (the 50 RPS and the batch as the provider produced
//   them before signing).
// - A batch-query answer of 500 NFS-e read into 500 notes (each NFS-e read
//   by the reader), beside parsing the answer with the xml layer alone.
// Counters: the medians of both times and of their ratio (ours over the
// plain operation).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/lado_a_lado.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "platform/rtl/DateTime.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/TestCertificates.h"

namespace {

using namespace quarv;
using namespace quarv::nfse;

// The certificate is generated on the first call and kept for the life of the program, so the
// component and the plain signing side use the same key, and its generation is not repeated.
const xml::teste::TCertificadoTeste& Material() {
    static const auto m = xml::teste::GerarCertificadoTeste();
    return m;
}

// Used both in the city table and as the namespace of the sample answer; the two have to stay the
// same text.
const std::string Ns = "http://betha.exemplo/e-nota-contribuinte-ws";

// A component in a Betha 1.00 city, the certificate given, nothing saved.
void Preparar(TREZoNFSeX& c) {
    // The order matters: providers registered, table text given and loaded, then the city chosen,
    // because the choice looks up section 4204202 and its Provedor line leads to the Betha section
    // with the addresses and namespace.
    RegistrarProvedoresNFSe();
    TConfiguracoesNFSe& k = c.Configuracoes();
    k.WebServices().Params.SetText("[Betha]\nProRecepcionar=https://betha.exemplo/ws\nHomRecepcionar=https://betha.exemplo/ws\n"
                                   "ProXMLNameSpace=" + Ns + "\n[4204202]\nNome=Chapecó\nUF=SC\nProvedor=Betha\n");
    c.CarregarIniServicos(false);
    k.Geral().SetCodigoMunicipio(4204202);
    k.Geral().Emitente.CNPJ = "12345678000195";
    k.Geral().Emitente.InscMun = "123";
    // Saving is turned off in both places so that disk writes stay out of the measured times.
    k.Geral().Salvar = false;
    k.Arquivos().Salvar = false;
    k.Certificados().SetDadosPFX(Material().Pkcs12);
    k.Certificados().SetSenha(Material().Senha);
}

// Replaces the notes of the component with n new ones numbered from 1. Clearing first keeps a
// second call from adding to the earlier notes.
void Notas(TREZoNFSeX& c, int n) {
    c.NotasFiscais().Clear();
    for (int i = 1; i <= n; ++i) {
        TNFSe& x = c.NotasFiscais().New().NFSe();
        x.IdentificacaoRps.Numero = std::to_string(i);
        x.IdentificacaoRps.Serie = "A";
        x.DataEmissao = rtl::EncodeDate(2024, 3, 2) + rtl::EncodeTime(10, 30, 0, 0);
        // The value changes from note to note: 101 for the first, 150 for the fiftieth.
        x.Servico.Valores.ValorServicos = 100 + i;
        x.Servico.Valores.ValorIss = 5;
        x.Servico.Valores.Aliquota = 5;
        x.Servico.ItemListaServico = "01.07";
        // The ampersand and the accented letters make the writer deal with escaping and non-ASCII
        // text in each RPS.
        x.Servico.Discriminacao = "Suporte técnico mensal & manutenção";
        x.Servico.CodigoMunicipio = "4204202";
        x.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        x.Tomador.IdentificacaoTomador.CpfCnpj = "11222333000181";
        x.Tomador.RazaoSocial = "Cliente " + std::to_string(i);
        x.Tomador.Endereco.Endereco = "Rua A";
        x.Tomador.Endereco.CodigoMunicipio = "4204202";
        x.Tomador.Endereco.UF = "SC";
    }
}

// Needs a component that Preparar has already set up, since the provider pointer is dereferenced.
// A provider of another class makes the reference cast throw std::bad_cast.
TREZoNFSeXProvider& Provedor(TREZoNFSeX& c) { return dynamic_cast<TREZoNFSeXProvider&>(*c.Provider()); }

// Runs one whole emission into r, which may be reused: Clear drops the former result, and
// therefore the mode, batch number and limits are given again each time. MaxRps equals the 50
// notes of the benchmark, so a larger batch needs a larger limit here.
void Emitir(TREZoNFSeX& c, TNFSeEmiteResponse& r) {
    r.Clear();
    r.ModoEnvio = mdLoteAssincrono;
    r.NumeroLote = "10";
    r.MaxRps = 50;
    r.MinRps = 1;
    // The batch text has to be built before it can be signed, so these two calls cannot change
    // places.
    Provedor(c).MontarPedidoEmite(r);
    Provedor(c).AssinarPedidoEmite(r);
}

// Prepares the unsigned texts with one emission, proves the signed path with a second, then times
// whole emissions against bare signatures over those texts.
void BM_Betha50RpsEscreverAssinar(benchmark::State& state) {
    TREZoNFSeX c;
    Preparar(c);
    Notas(c, 50);
    // Loaded once, outside the timing, so the plain side pays for signatures and not for opening
    // the PKCS#12 data.
    const xml::TCertificado certificado = xml::TCertificado::CarregarDados(Material().Pkcs12, Material().Senha);
    // The ready texts: the RPS and the batch as the provider makes them unsigned.
    TNFSeEmiteResponse r;
    // With both signatures off, the next emission leaves XmlRps and ArquivoEnvio as plain unsigned
    // texts, the input that the signing side needs.
    Provedor(c).ConfigAssinar().Rps = Provedor(c).ConfigAssinar().LoteRps = false;
    Emitir(c, r);
    std::vector<std::string> rps;
    for (int i = 0; i < c.NotasFiscais().Count(); ++i) rps.push_back(c.NotasFiscais()[i].XmlRps);
    // Copied because the next Emitir clears r and fills it again.
    const std::string lote = r.ArquivoEnvio;
    // Both signatures must be on again before the timed part, or the provider's side would only be
    // writing.
    Provedor(c).ConfigAssinar().Rps = Provedor(c).ConfigAssinar().LoteRps = true;
    Emitir(c, r);
    // The untimed signed emission shows a setup error here, before a failing run could be measured
    // as a fast one.
    if (!r.Erros.Empty()) {
        state.SkipWithError(r.Erros.Texto().c_str());
        return;
    }
    for (auto _ : state) {
        bench::LadoALado(
            state, 9, "betha",
            [&](int) {
                return bench::Medir([&] {
                    Emitir(c, r);
                    benchmark::DoNotOptimize(r.ArquivoEnvio);
                });
            },
            "assinaturas",
            [&](int) {
                return bench::Medir([&] {
                    // Fifty signatures, one per RPS on its InfRps element; the call after the loop
                    // adds the batch's on LoteRps, which makes 51.
                    for (const std::string& x : rps) {
                        auto s = xml::AssinarXml(x, "Rps", "InfRps", certificado);
                        benchmark::DoNotOptimize(s);
                    }
                    auto s = xml::AssinarXml(lote, "EnviarLoteRpsEnvio", "LoteRps", certificado);
                    benchmark::DoNotOptimize(s);
                });
            });
    }
}
// One pass of the state loop is enough, because the repeated runs behind the medians happen inside
// LadoALado.
BENCHMARK(BM_Betha50RpsEscreverAssinar)->Unit(benchmark::kMillisecond)->Iterations(1);

// The answer of a batch query with 500 NFS-e, each with its provider, taker
// and values.
std::string Resposta500() {
    std::string lista;
    for (int i = 1; i <= 500; ++i) {
        const std::string n = std::to_string(i);
        lista += "<CompNfse><Nfse><InfNfse Id=\"N" + n + "\"><Numero>" + n + "</Numero><CodigoVerificacao>CV" + n +
                 "</CodigoVerificacao><DataEmissao>2024-03-02T10:31:00</DataEmissao><IdentificacaoRps><Numero>" + n +
                 "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><NaturezaOperacao>1</NaturezaOperacao>"
                 "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivadorCultural>2</IncentivadorCultural>"
                 "<Competencia>2024-03-01</Competencia><Servico><Valores><ValorServicos>100.00</ValorServicos>"
                 "<IssRetido>2</IssRetido><ValorIss>5.00</ValorIss><BaseCalculo>100.00</BaseCalculo><Aliquota>0.05"
                 "</Aliquota><ValorLiquidoNfse>100.00</ValorLiquidoNfse></Valores><ItemListaServico>0107"
                 "</ItemListaServico><Discriminacao>Suporte t&#233;cnico mensal</Discriminacao><CodigoMunicipio>"
                 "4204202</CodigoMunicipio></Servico><ValorCredito>0</ValorCredito><PrestadorServico>"
                 "<IdentificacaoPrestador><Cnpj>12345678000195</Cnpj><InscricaoMunicipal>123</InscricaoMunicipal>"
                 "</IdentificacaoPrestador><RazaoSocial>EMPRESA TESTE LTDA</RazaoSocial><Endereco><Endereco>Rua B"
                 "</Endereco><Numero>10</Numero><Bairro>Centro</Bairro><CodigoMunicipio>4204202</CodigoMunicipio>"
                 "<Uf>SC</Uf><Cep>89800000</Cep></Endereco></PrestadorServico><TomadorServico><IdentificacaoTomador>"
                 "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></IdentificacaoTomador><RazaoSocial>Cliente " + n +
                 "</RazaoSocial><Endereco><Endereco>Rua A</Endereco><CodigoMunicipio>4204202</CodigoMunicipio><Uf>SC"
                 "</Uf></Endereco></TomadorServico></InfNfse></Nfse></CompNfse>";
    }
    // The default namespace on the root covers the elements inside it, so the repeated CompNfse
    // blocks carry no declaration of their own.
    return "<ConsultarLoteRpsResposta xmlns=\"" + Ns + "\"><SituacaoLoteRps>4</SituacaoLoteRps><ListaNfse>" + lista +
           "</ListaNfse></ConsultarLoteRpsResposta>";
}

// Times the provider turning the answer into notes of the component, against one bare parse of the
// same text.
void BM_Betha500NotasLer(benchmark::State& state) {
    TREZoNFSeX c;
    Preparar(c);
    const std::string resposta = Resposta500();
    state.counters["bytes"] = static_cast<double>(resposta.size());
    TNFSeConsultaLoteRpsResponse r;
    for (auto _ : state) {
        bench::LadoALado(
            state, 9, "ler",
            [&](int) {
                // Done before Medir so that freeing the previous run's 500 notes is not timed, and
                // so that the count checked below comes from this run alone.
                c.NotasFiscais().Clear();
                return bench::Medir([&] {
                    // The response object is reused between runs. Clear comes first, because it
                    // would otherwise wipe the answer just assigned; the copy of the text is part
                    // of the measured time.
                    r.Clear();
                    r.ArquivoRetorno = resposta;
                    Provedor(c).LerRespostaConsultaLoteRps(r);
                    // Guards the figure: a reader that stopped early would look fast, so any count
                    // but 500 marks the benchmark as failed.
                    if (c.NotasFiscais().Count() != 500) state.SkipWithError("notas");
                });
            },
            "xml",
            [&](int) {
                return bench::Medir([&] {
                    // The document is also destroyed inside the measured function, so the time
                    // covers building the tree and releasing it.
                    auto d = xml::TXmlDocument::Parse(resposta);
                    benchmark::DoNotOptimize(d);
                });
            });
    }
}
BENCHMARK(BM_Betha500NotasLer)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
