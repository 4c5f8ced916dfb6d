// Infisc 1.01: a note of 100 items written as its "NFS-e" document by the
// provider (formatting, length checks and alerts of every element, the
// running totals), beside the xml layer building the same tree from ready
// texts and writing it out. Counters: the medians of both times and of their
// ratio (ours over the plain operation).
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
#include "platform/xml/Xml.h"
#include "platform/xml/XmlElemento.h"

namespace {

using namespace quarv;
using namespace quarv::nfse;

void Preparar(TREZoNFSeX& c) {
    RegistrarProvedoresNFSe();
    TConfiguracoesNFSe& k = c.Configuracoes();
    k.WebServices().Params.SetText("[4204202]\nNome=Chapecó\nUF=SC\nProvedor=Infisc\nVersao=1.01\n"
                                   "ProRecepcionar=https://infisc.exemplo/ws\nHomRecepcionar=https://infisc.exemplo/ws\n");
    c.CarregarIniServicos(false);
    k.Geral().SetCodigoMunicipio(4204202);
    k.Geral().Emitente.CNPJ = "12345678000195";
    k.Geral().Salvar = false;
    k.Arquivos().Salvar = false;
}

TNFSe& Nota(TREZoNFSeX& c) {
    c.NotasFiscais().Clear();
    TNFSe& n = c.NotasFiscais().New().NFSe();
    n.Numero = "15";
    n.cNFSe = 77;
    n.ModeloNFSe = "98";
    n.SeriePrestacao = "S";
    n.DataEmissao = rtl::EncodeDate(2024, 5, 10) + rtl::EncodeTime(14, 35, 0, 0);
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    n.Prestador.RazaoSocial = "EMPRESA TESTE LTDA";
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123";
    n.Prestador.Contato.Telefone = "4933330000";
    TEndereco& e = n.Prestador.Endereco;
    e.Endereco = "Rua B";
    e.Numero = "10";
    e.Bairro = "Centro";
    e.CodigoMunicipio = "4204202";
    e.xMunicipio = "Chapeco";
    e.UF = "SC";
    e.CEP = "89800000";
    e.CodigoPais = 1058;
    e.xPais = "Brasil";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "11222333000181";
    n.Tomador.RazaoSocial = "Cliente & Filho";
    n.Tomador.Endereco.Endereco = "Rua A";
    n.Servico.MunicipioIncidencia = 4204202;
    n.OutrasInformacoes = "Pagamento em 30 dias";
    for (int i = 0; i < 100; ++i) {
        TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
        // Texts within the layout's lengths, so that no item adds an alert.
        it.CodigoServicoMunicipal = "7";
        it.CodLCServ = "17";
        it.Descricao = "Hora " + std::to_string(i);
        it.Quantidade = 2;
        it.ValorUnitario = rtl::Currency::FromDouble(75.125);
        it.ValorTotal = it.BaseCalculo = rtl::Currency::FromDouble(150.25);
        it.Aliquota = 5;
        it.ValorISS = rtl::Currency::FromDouble(7.51);
        it.ValorINSS = it.ValorIRRF = rtl::Currency::FromDouble(1.5);
        it.ValorBCINSS = it.ValorBCRetIRRF = it.BaseCalculo;
        it.AliquotaINSS = it.AliquotaRetIRRF = 1;
    }
    n.Servico.Valores.ValorServicos = rtl::Currency::FromDouble(15025);
    n.Servico.Valores.ValorLiquidoNfse = rtl::Currency::FromDouble(14725);
    TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
    p.Parcela = "1";
    p.DataVencimento = rtl::EncodeDate(2024, 6, 10);
    p.Valor = n.Servico.Valores.ValorLiquidoNfse;
    return n;
}

// The written document as a tree of the xml layer: names, attributes and texts.
xml::TXmlElementoPtr Copiar(const xml::TXmlNode& no) {
    auto e = std::make_unique<xml::TXmlElemento>(no.Name());
    for (const auto& [nome, valor] : no.Attributes()) e->SetAtributo(nome, valor);
    if (no.FirstChild().IsNull()) e->Texto = no.Text();
    for (xml::TXmlNode f = no.FirstChild(); !f.IsNull(); f = f.NextSibling()) e->Adicionar(Copiar(f));
    return e;
}

// The same tree built again from its names and texts, and written out.
void Construir(const xml::TXmlElemento& modelo, xml::TXmlElemento& destino) {
    for (const auto& [nome, valor] : modelo.Atributos) destino.SetAtributo(nome, valor);
    for (const auto& f : modelo.Filhos) {
        xml::TXmlElemento& filho = destino.AdicionarFilho(f->Nome, f->Texto);
        Construir(*f, filho);
    }
}

// The plain side: the tree built and written out.
__attribute__((noinline)) std::string EscreverArvore(const xml::TXmlElemento& modelo) {
    xml::TXmlElemento raiz(modelo.Nome);
    Construir(modelo, raiz);
    return raiz.ToXml();
}

void BM_Infisc100ItensEscrever(benchmark::State& state) {
    TREZoNFSeX c;
    Preparar(c);
    TNFSe& n = Nota(c);
    std::string x, alertas;
    c.Provider()->ProduzirXml(n, x, alertas);
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(x);
    const xml::TXmlElementoPtr modelo = Copiar(d.Root());
    if (modelo->ToXml() != x) {
        state.SkipWithError("the copy differs from the document");
        return;
    }
    state.counters["bytes"] = static_cast<double>(x.size());
    for (auto _ : state) {
        bench::LadoALado(
            state, 15, "infisc",
            [&](int) {
                return bench::Medir([&] {
                    c.Provider()->ProduzirXml(n, x, alertas);
                    benchmark::DoNotOptimize(x);
                });
            },
            "xml",
            [&](int) {
                return bench::Medir([&] {
                    std::string s = EscreverArvore(*modelo);
                    benchmark::DoNotOptimize(s);
                });
            });
    }
}
BENCHMARK(BM_Infisc100ItensEscrever)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
