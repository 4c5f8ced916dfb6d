// The DANFSe of 50 notes to one PDF (ten data sets a note, the template's
// layout, the QR code of each link and the PDF) against the DANFE of 50
// one-item notes to one PDF: the same report engine and renderer, so the
// ratio shows what the DANFSe's own work costs. Notes per second reported.
#include <benchmark/benchmark.h>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/printouts/REZoNFSeXDANFSeFR.h"
#include "fiscal/printouts/REZoNFeDANFEFR.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Streams.h"

namespace {

using namespace quarv;

// Both benchmarks print this many notes per iteration, which is what makes their notes_per_s
// comparable.
constexpr int Notas = 50;

// Fills note i with fixed parties and values, while its numbers, verification code and link vary:
// for i = 7 the RPS is 107 and the link ends in n=7, so no two notes share a link to encode.
void nfse(nfse::TNFSe& n, int i) {
    n.IdentificacaoRps.Numero = std::to_string(100 + i);
    n.IdentificacaoRps.Serie = "A";
    // The literal does not fit in 32 bits, so the sum is made in a 64-bit type and cannot wrap.
    n.Numero = std::to_string(2024000000400 + i);
    n.CodigoVerificacao = "AB12-CD" + std::to_string(i);
    n.Link = "https://nfse.teste/consulta?n=" + std::to_string(i);
    // A date is a whole number of days and a time a fraction of one, so they add: 10:30
    // contributes 0.4375.
    n.DataEmissao = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 30, 0, 0);
    n.Competencia = rtl::EncodeDate(2024, 3, 1);
    n.Prestador.RazaoSocial = "EMPRESA TESTE LTDA";
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345678";
    n.Tomador.RazaoSocial = "CLIENTE DE TESTE";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "52998224725";
    n.Servico.Discriminacao = "Consultoria";
    n.Servico.Valores.ValorServicos = 1000;
    n.Servico.Valores.BaseCalculo = 1000;
    // The rate is a percentage: 5 per cent of the base of 1000 is the 50 set in ValorIss.
    n.Servico.Valores.Aliquota = 5;
    n.Servico.Valores.ValorIss = 50;
    n.Servico.Valores.ValorLiquidoNfse = 1000;
}

void BM_DANFSe50NotasAoPdf(benchmark::State& state) {
    nfse::TREZoNFSeX c;
    // The notes are built before the timed loop, so filling them is not measured.
    for (int i = 0; i < Notas; ++i) nfse(c.NotasFiscais().New().NFSe(), i);
    nfse::TREZoNFSeXDANFSeFR d;
    d.SetREZoNFSe(&c);
    d.FastFile = std::string(QUARV_SOURCE_DIR) + "/fiscal/nfse/printouts/Report/DANFSE.fr3";
    d.Sistema = "QUARVERP";
    size_t bytes = 0;
    for (auto _ : state) {
        // A new string for each pass, so no PDF text is carried over from the previous one.
        std::string pdf;
        d.ImprimirDANFSePDF(pdf);
        bytes = pdf.size();
    }
    state.counters["pdf_kb"] = static_cast<double>(bytes) / 1024;
    state.counters["notes_per_s"] = benchmark::Counter(double(Notas) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_DANFE50NotasUmItemAoPdf(benchmark::State& state) {
    TREZoNFe c;
    for (int i = 0; i < Notas; ++i) {
        TNFe& n = c.NotasFiscais().Add().NFe();
        teste::NotaUmItem(n);
        // The number is changed after the fill and before the key is built, because it is part of
        // the key; this gives the 50 notes 50 different keys.
        n.Ide.nNF = 1000 + i;
        const std::string k =
            MontarChaveAcesso(n.Ide.cUF, n.Ide.dEmi, n.Emit.CNPJCPF, n.Ide.serie, n.Ide.nNF, 1, n.Ide.cNF, 55);
        n.infNFe.SetID("NFe" + k);
        n.Ide.cDV = k.back() - '0';
    }
    TREZoNFeDANFEFR d;
    d.SetREZoNFe(&c);
    d.SetFastFile(std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/DANFE.fr3");
    d.Sistema = "QUARVERP";
    size_t bytes = 0;
    for (auto _ : state) {
        rtl::TMemoryStream pdf;
        // One call prints all the notes held by the component into a single PDF.
        d.ImprimirDANFEPDF(pdf);
        bytes = static_cast<size_t>(pdf.Size());
    }
    state.counters["pdf_kb"] = static_cast<double>(bytes) / 1024;
    // Notes are counted over all iterations and divided by the elapsed time: 50 notes in 20
    // iterations taking 4 seconds give 250 per second.
    state.counters["notes_per_s"] = benchmark::Counter(double(Notas) * state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_DANFSe50NotasAoPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DANFE50NotasUmItemAoPdf)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
