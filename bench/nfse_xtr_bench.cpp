// XTRTecnologia: reading 500 note answers (the JSON "DadosNfse" of a query)
// into 500 notes with the provider's reader (the text reduced to plain
// characters, parsed, every group read, the city names looked up), beside
// the json layer parsing the same texts. Counters: the medians of both
// times and of their ratio (ours over the plain operation).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/lado_a_lado.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXClass.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "platform/json/Json.h"

namespace {

using namespace quarv;
using namespace quarv::nfse;

// The caller asks for the provider only after this has run: the providers are registered and the
// service table is loaded first, so that the city code can lead to XTRTecnologia.
void Preparar(TREZoNFSeX& c) {
    RegistrarProvedoresNFSe();
    TConfiguracoesNFSe& k = c.Configuracoes();
    // The section name is the city code set further down, 4204202. Change both together, or the
    // configured city has no section in this table.
    k.WebServices().Params.SetText("[4204202]\nNome=Chapecó\nUF=SC\nProvedor=XTRTecnologia\n"
                                   "ProRecepcionar=https://xtr.exemplo/api\nHomRecepcionar=https://xtr.exemplo/api\n");
    c.CarregarIniServicos(false);
    k.Geral().SetCodigoMunicipio(4204202);
    k.Geral().Salvar = false;
    k.Arquivos().Salvar = false;
}

// The texts differ only in their number, which stands in seven places of each. Text 1 spends 7
// digits on it and text 500 spends 21, so the last is 14 characters longer than the first.
std::vector<std::string> Respostas() {
    std::vector<std::string> r;
    for (int i = 1; i <= 500; ++i) {
        const std::string n = std::to_string(i);
        // The amounts agree with each other: 5 % of 150.25 is 7.51 once rounded, and 0.98 + 4.51 +
        // 2.25 + 1.5 + 7.51 gives the 16.75 of ValorTotalTributos.
        r.push_back("{\"message\":\"\",\"DadosNfse\":{\"NumeroNfse\":" + n + ",\"CodigoValidacao\":\"CV" + n +
                    "\",\"DataEmissao\":\"2024-03-05T10:31:02.250\",\"LinkNfse\":\"https://nfse.exemplo/v?n=" + n +
                    "&amp;c=CV" + n + "\",\"SituacaoNfse\":\"1\",\"MunicipioPrestacao\":\"4204202\",\"Competencia\":"
                    "\"2024-03-01\",\"Observacoes\":\"Servico mensal;contrato 12\",\"IssRetido\":\"N\",\"Valores\":{"
                    "\"ValorServicos\":150.25,\"ValorDeducoes\":0,\"ValorPis\":0.98,\"ValorCofins\":4.51,\"ValorInss\":0,"
                    "\"ValorIr\":2.25,\"ValorCsll\":1.5,\"OutrasRetencoes\":0,\"DescontoIncondicionado\":0,"
                    "\"DescontoCondicionado\":0,\"BaseCalculo\":150.25,\"Aliquota\":5,\"ValorIss\":7.51,"
                    "\"ValorTotalTributos\":16.75,\"ValorCredito\":0},\"Prestador\":{\"RazaoSocial\":\"EMPRESA TESTE "
                    "LTDA\",\"NomeFantasia\":\"Teste\",\"Cnpj\":\"12345678000195\",\"InscricaoMunicipal\":\"123\","
                    "\"Endereco\":{\"Logradouro\":\"Rua B\",\"Numero\":\"10\",\"Complemento\":\"\",\"Bairro\":\"Centro\","
                    "\"Municipio\":4204202,\"Cep\":\"89800000\"},\"Contato\":{\"Telefone\":\"4933330000\",\"Email\":"
                    "\"contato@teste.exemplo\"}},\"Tomador\":{\"RazaoSocial\":\"Cliente " + n + "\",\"NomeFantasia\":\"\","
                    "\"TipoPessoa\":\"J\",\"NrDocumento\":\"11222333000181\",\"Endereco\":{\"Logradouro\":\"Rua A\","
                    "\"Numero\":\"" + n + "\",\"Bairro\":\"Centro\",\"Municipio\":4204202,\"Cep\":\"89800000\"},"
                    "\"Contato\":{\"Telefone\":\"4999990000\",\"Email\":\"cliente@exemplo\"}},\"Rps\":{\"Numero\":" + n +
                    ",\"Serie\":\"1\",\"DataEmissao\":\"2024-03-05\"},\"Servicos\":[{\"Unidade\":\"UN\",\"Quantidade\":"
                    "1,\"Descricao\":\"Suporte tecnico\",\"ValorUnitario\":150.25}]}}");
    }
    return r;
}

// Answer i goes into note i, so notas must hold at least as many notes as there are texts. A
// failed read ends the run without a return value; the caller finds out from the last note.
__attribute__((noinline)) void LerNotasXTR(TREZoNFSeXProvider& p, const std::vector<std::string>& textos,
                                           std::vector<std::unique_ptr<TNFSe>>& notas) {
    // One service table for the answers read together, as the reply steps do.
    const TEscopoTabServicos escopo;
    for (size_t i = 0; i < textos.size(); ++i) {
        // Each text gets a new reader, released at the end of its turn, so making and releasing
        // readers is part of the measured time.
        std::unique_ptr<TNFSeRClass> r = p.NovoLeitorXml(*notas[i]);
        r->Arquivo = textos[i];
        if (!r->LerXml()) return;
    }
}

// The sum gives the loop a result that depends on every parse. Each text has two top-level
// members, message and DadosNfse, so 500 texts should give 1000.
__attribute__((noinline)) size_t LerNotasJson(const std::vector<std::string>& textos) {
    size_t n = 0;
    for (const std::string& t : textos) n += static_cast<size_t>(json::TJSONObject::Parse(t).Count());
    return n;
}

void BM_XTR500NotasLer(benchmark::State& state) {
    TREZoNFSeX c;
    Preparar(c);
    // A cast to a reference throws std::bad_cast when the provider is of another class, so a wrong
    // setup stops here, before anything is measured.
    TREZoNFSeXProvider& p = dynamic_cast<TREZoNFSeXProvider&>(*c.Provider());
    const std::vector<std::string> textos = Respostas();
    size_t bytes = 0;
    for (const auto& t : textos) bytes += t.size();
    state.counters["bytes"] = static_cast<double>(bytes);
    std::vector<std::unique_ptr<TNFSe>> notas;
    // The notes are allocated once, ahead of the timed work, and filled again in each round.
    for (size_t i = 0; i < textos.size(); ++i) notas.push_back(std::make_unique<TNFSe>());
    for (auto _ : state) {
        bench::LadoALado(
            state, 9, "xtr",
            [&](int) {
                // Clearing stays outside Medir and so out of the time. It also gives the check
                // below its meaning: without it the last note could still hold 500 from the round
                // before.
                for (auto& n : notas) n->Clear();
                return bench::Medir([&] {
                    LerNotasXTR(p, textos, notas);
                    // The reader stops at its first failure, so the last note has number 500 only
                    // when the run got to the end.
                    if (notas.back()->Numero != "500") state.SkipWithError("notas");
                });
            },
            "json",
            [&](int) {
                return bench::Medir([&] {
                    size_t n = LerNotasJson(textos);
                    benchmark::DoNotOptimize(n);
                });
            });
    }
}
BENCHMARK(BM_XTR500NotasLer)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
