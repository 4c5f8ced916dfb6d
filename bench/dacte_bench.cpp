// The DACTE of a road CT-e carrying 500 NF-e keys: from the stored XML
// (reading it, the thirty data sets, the template's layout and the PDF)
// beside rendering the same prepared pages alone. Rounds side by side
// (bench/lado_a_lado.h); "razao" is the whole road over the rendering.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/lado_a_lado.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/testing/CTeTeste.h"
#include "fiscal/printouts/REZoCTeDACTEFR.h"
#include "platform/report/Render.h"
#include "platform/rtl/Files.h"
#include "bench/tamanho.h"

namespace {

using namespace quarv;

const int Chaves = bench::Tamanho(500);

std::string xmlQuinhentasChaves() {
    TREZoCTe c;
    cte::TCTe& d = c.Conhecimentos().Add().CTe();
    cte::teste::Rodo(d);
    d.infCte.Id = "CTe" + cte::teste::ChaveCTe(1001);
    d.infCTeSupl.qrCodCTe = "https://qr.exemplo/cte?chCTe=" + cte::teste::ChaveCTe(1001) + "&tpAmb=1";
    for (int k = d.infCTeNorm.infDoc.infNFe.Count(); k < Chaves; ++k)
        d.infCTeNorm.infDoc.infNFe.New().chave = cte::teste::ChaveNFe(100 + k);
    return c.Conhecimentos()[0].GerarXML();
}

void BM_Dacte500Chaves_DoXmlAoPdf_ComparacaoSoRenderizar(benchmark::State& state) {
    const std::string xml = xmlQuinhentasChaves();
    const std::string pasta = rtl::CreateTempDir({}, "bench-dacte-");
    TREZoCTe componente;
    TREZoCTeDACTEFR dacte;
    dacte.SetREZoCTE(&componente);
    dacte.FastFile = std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/DACTE_4.00.fr3";
    dacte.SetPathPDF(pasta);
    dacte.MargemSuperior = dacte.MargemInferior = dacte.MargemEsquerda = dacte.MargemDireita = 0;
    dacte.Sistema = "QUARVERP";
    componente.Conhecimentos().LoadFromString(xml);
    dacte.ImprimirDACTEPDF();
    const report::TPreparedReport paginas = dacte.Paginas();
    report::TPdfInfo info;
    info.Author = info.Creator = info.Producer = "QUARVERP";
    info.Title = info.Subject = info.Keywords = "Conhecimento de Transporte Eletrônico";
    for (auto _ : state) {
        bench::LadoALado(
            state, 7, "do_xml",
            [&](int) {
                return bench::Medir([&] {
                    componente.Conhecimentos().Clear();
                    componente.Conhecimentos().LoadFromString(xml);
                    dacte.ImprimirDACTEPDF();
                });
            },
            "renderizar",
            [&](int) {
                return bench::Medir([&] {
                    std::string pdf = report::RenderPdf(paginas, info);
                    benchmark::DoNotOptimize(pdf.data());
                });
            });
    }
    state.counters["paginas"] = static_cast<double>(paginas.Pages.size());
    rtl::DeleteTree(pasta);
}
BENCHMARK(BM_Dacte500Chaves_DoXmlAoPdf_ComparacaoSoRenderizar)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
