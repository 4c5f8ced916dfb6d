// 10,000 graphic labels on A4 sheets of 3 × 10: through the printer canvas
// (text at a pixel, the bar pattern as 1-pixel columns) and rendered to PDF,
// against the same texts and bars put straight into report pages and
// rendered the same way. Counters: both times and their ratio.
#include <benchmark/benchmark.h>

#include "bench/lado_a_lado.h"
#include "business/products/abarra.h"
#include "platform/report/Barcode.h"
#include "platform/report/Printer.h"
#include "platform/report/Render.h"
#include "bench/tamanho.h"

namespace {

const int Etiquetas = bench::Tamanho(10000);
// Thirty labels fill a page, so 10,000 of them take 334 pages, the last one partly filled.
constexpr int Colunas = 3, Linhas = 10;
// Millimetres per pixel at 300 pixels an inch: the left margin of 60 pixels is 5.08 mm.
constexpr double PxMm = 25.4 / 300;

// Drops the finished job, so no print is sent and the time is that of producing the document.
struct TNulo : report::TSpooler {
    void PrintFile(const report::TPrintJob&, const std::string&) override {}
};

// The twelve digits an EAN-13 code has before its check digit: label 5 gives 789000000005. The
// number does not fit in 32 bits, hence the LL.
std::string codigo(int i) {
    std::string c = std::to_string(789000000000LL + i);
    return c.substr(0, 12);
}

// Pixel origin of label i on its page.
void origem(int i, int& x, int& y) {
    // Fills row by row. Label 34 has n = 4, so column 1 and row 1: x = 860, y = 400. Both ways
    // take their positions from here, which keeps the layouts alike.
    const int n = i % (Colunas * Linhas);
    x = 60 + (n % Colunas) * 800;
    y = 60 + (n / Colunas) * 340;
}

bench::TTempo pelaImpressora(TNulo& spooler) {
    return bench::Medir([&] {
        report::TPrinter& p = report::Printer();
        p.SetSpooler(&spooler);
        p.PaperWidth = 210;
        p.PaperHeight = 297;
        p.BeginDoc();
        report::TPrinterCanvas& c = p.Canvas();
        c.Font.Size = 8;
        quarv::TABarraPrinter barra;
        barra.CorEspaco = 0xFFFFFF;
        barra.LarguraModulo = 3;
        barra.AlturaBarra = 20;
        for (int i = 0; i < Etiquetas; ++i) {
            // Label 0 goes on the page BeginDoc starts, so new pages begin at labels 30, 60 and so
            // on. The direct way has no page yet and adds one at label 0 too.
            if (i > 0 && i % (Colunas * Linhas) == 0) p.NewPage();
            int x, y;
            origem(i, x, y);
            c.TextOut(x, y, "PRODUTO DE TESTE " + std::to_string(i));
            c.TextOut(x, y + 40, "R$ 12,34");
            barra.Left = x;
            barra.Top = y + 90;
            barra.Codigo = codigo(i);
            barra.Imprimir();
        }
        // Ending the document is part of the timing, as RenderPdf is in the direct way.
        p.EndDoc();
    });
}

bench::TTempo direto() {
    return bench::Medir([&] {
        report::TPreparedReport r;
        report::TFont fonte;
        fonte.Size = 8;
        for (int i = 0; i < Etiquetas; ++i) {
            if (i % (Colunas * Linhas) == 0) r.Pages.emplace_back();
            int x, y;
            origem(i, x, y);
            // Taken again for every label, after any new page, because growing Pages may move the
            // pages and leave an older reference dangling.
            auto& itens = r.Pages.back().Items;
            for (auto [texto, dy] : {std::pair{"PRODUTO DE TESTE " + std::to_string(i), 0},
                                     {std::string("R$ 12,34"), 40}}) {
                report::TPrimitive t;
                t.Text = texto;
                t.Font = fonte;
                t.X = x * PxMm;
                t.Y = (y + dy) * PxMm;
                // 60 mm stays within the 800 pixels, about 67.7 mm, between columns.
                t.W = 60;
                t.H = 4;
                itens.push_back(std::move(t));
            }
            report::TPrimitive b;
            b.kind = report::TPrimitive::Kind::Barcode;
            b.Barcode = report::TBarcodeType::EAN13;
            b.Modules = report::EncodeEAN13(codigo(i));
            b.Columns = static_cast<int>(b.Modules.size());
            b.X = x * PxMm;
            b.Y = (y + 90) * PxMm;
            // An EAN-13 symbol has 95 modules; at 3 pixels each, the same as LarguraModulo above,
            // that is 285 pixels or 24.13 mm.
            b.W = 3 * 95 * PxMm;
            b.H = 160 * PxMm;
            itens.push_back(std::move(b));
        }
        report::RenderPdf(r);
    });
}

void BM_EtiquetasGraficas(benchmark::State& state) {
    // Outlives every round, since the printer is handed its address.
    TNulo spooler;
    for (auto _ : state)
        bench::LadoALado(
            state, 3, "impressora", [&](int) { return pelaImpressora(spooler); }, "direto",
            [&](int) { return direto(); });
}
BENCHMARK(BM_EtiquetasGraficas)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
