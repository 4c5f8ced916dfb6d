// The DANFE of a 50-item note: from the stored XML (reading, the eighteen
// data sets, the layout of the template and the PDF) against rendering the
// same prepared pages alone. Pages per second reported.
#include <benchmark/benchmark.h>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "fiscal/printouts/REZoNFeDANFEFR.h"
#include "platform/report/Render.h"
#include "platform/rtl/Streams.h"

namespace {

using namespace quarv;

// The access key is computed from the note's own fields, so the note is filled first and the key
// afterwards goes into both the Id and cDV.
std::string xmlCinquentaItens() {
    TREZoNFe c;
    TNFe& n = c.NotasFiscais().Add().NFe();
    teste::NotaCinquentaItens(n);
    std::string k = MontarChaveAcesso(n.Ide.cUF, n.Ide.dEmi, n.Emit.CNPJCPF, n.Ide.serie, n.Ide.nNF, 1, n.Ide.cNF, 55);
    n.infNFe.SetID("NFe" + k);
    // The last character of the key is its check digit; subtracting '0' turns '7' into the number
    // 7.
    n.Ide.cDV = k.back() - '0';
    return c.NotasFiscais()[0].GerarXML();
}

struct TDanfe {
    // Declared before danfe, which is given its address: members are destroyed in reverse order,
    // so the note component outlives the report that points to it.
    TREZoNFe nfe;
    TREZoNFeDANFEFR danfe;
    TDanfe() {
        danfe.SetREZoNFe(&nfe);
        // The template is read from the source tree named at build time, so the run does not
        // depend on the working directory.
        danfe.SetFastFile(std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/DANFE.fr3");
        danfe.Sistema = "QUARVERP";
    }
};

void BM_Danfe50ItensDoXmlAoPdf(benchmark::State& state) {
    const std::string xml = xmlCinquentaItens();
    TDanfe d;
    size_t pages = 0, bytes = 0;
    for (auto _ : state) {
        // Each pass starts from an empty list, so the note of the pass before is not carried into
        // this one.
        d.nfe.NotasFiscais().Clear();
        d.nfe.NotasFiscais().LoadFromString(xml);
        rtl::TMemoryStream pdf;
        d.danfe.ImprimirDANFEPDF(pdf);
        pages = d.danfe.dmDanfe().Paginas().Pages.size();
        bytes = static_cast<size_t>(pdf.Size());
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pdf_kb"] = static_cast<double>(bytes) / 1024;
    // A rate counter is divided by the elapsed time, so the total must cover all iterations: 4
    // pages over 100 iterations in 2 seconds give 200 pages per second.
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Danfe50ItensSoRenderizar(benchmark::State& state) {
    const std::string xml = xmlCinquentaItens();
    TDanfe d;
    d.nfe.NotasFiscais().LoadFromString(xml);
    rtl::TMemoryStream primeiro;
    // This print runs only for its side effect of preparing the pages read on the next line; its
    // PDF is not used.
    d.danfe.ImprimirDANFEPDF(primeiro);
    const report::TPreparedReport paginas = d.danfe.dmDanfe().Paginas();
    report::TPdfInfo info;
    info.Author = info.Creator = info.Producer = "QUARVERP";
    info.Title = info.Subject = info.Keywords = "Nota Fiscal Eletrônica";
    for (auto _ : state) {
        std::string pdf = report::RenderPdf(paginas, info);
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(paginas.Pages.size()) * state.iterations(),
                                                       benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_Danfe50ItensDoXmlAoPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Danfe50ItensSoRenderizar)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
