// A 1,000-row list report (groups, masks, page totals "Página N de M") laid
// out into pages and rendered to PDF in memory; pages per second reported.
#include <benchmark/benchmark.h>

#include "platform/db/DB.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateTime.h"

namespace {

// A dataset whose rows live only in memory. Opening it has nothing to fetch and just binds the
// fields, so no database time enters the measurements.
class TMemData : public db::TDataSet {
protected:
    void InternalOpen() override { BindFields(); }
};

// The names in here tie the template to the code: the dataset C and the variable NomeEmpresa are
// supplied by the benchmarks, and the C.* fields by rows(). [TotalPages] stands in the footer of
// each page although its value is known only once the last page has been laid out.
const char* kTemplate = R"(<report title="Lista de clientes">
  <page size="A4" left="10" top="10" right="10" bottom="10"/>
  <dataset name="C"/>
  <title height="10"><text left="0" top="0" width="190" height="8" size="14" bold="true" align="center">[NomeEmpresa]</text></title>
  <columnheader height="6">
    <text left="0" top="0" width="20" height="5" bold="true">Código</text>
    <text left="20" top="0" width="100" height="5" bold="true">Nome</text>
    <text left="120" top="0" width="30" height="5" bold="true">Cadastro</text>
    <text left="150" top="0" width="40" height="5" bold="true" align="right">Limite</text>
  </columnheader>
  <master dataset="C" height="5">
    <group expression="C.UF">
      <header height="6"><text left="0" top="0" width="60" height="5" bold="true">UF: [C.UF]</text></header>
      <footer height="6"><text left="90" top="0" width="100" height="5" align="right">Total [C.UF]: [FormatFloat('#,##0.00', SUM(C.LIMITE))]</text></footer>
    </group>
    <text left="0" top="0" width="20" height="5" mask="00000">[C.CODIGO]</text>
    <text left="20" top="0" width="100" height="5">[C.NOME]</text>
    <text left="120" top="0" width="30" height="5" mask="dd/mm/yyyy">[C.CADASTRO]</text>
    <text left="150" top="0" width="40" height="5" align="right" mask="#,##0.00">[C.LIMITE]</text>
  </master>
  <summary height="6"><text left="0" top="0" width="190" height="5" align="right">[COUNT()] clientes</text></summary>
  <pagefooter height="6"><text left="0" top="1" width="190" height="5" align="right">Página [Page] de [TotalPages]</text></pagefooter>
</report>)";

// Rows come out already ordered by UF, which the report's group needs to get one header and one
// total per state. With n = 1000, i * 5 / n is 0 for rows 0 to 199 (MG), 1 from row 200 (PR) and 4
// up to row 999 (SP), so the index stays inside ufs. With n = 0 the loop, and so the division, is
// not reached.
std::unique_ptr<TMemData> rows(int n) {
    auto ds = std::make_unique<TMemData>();
    ds->AddField("CODIGO", db::TFieldType::ftInteger);
    ds->AddField("NOME", db::TFieldType::ftString, 60);
    ds->AddField("UF", db::TFieldType::ftString, 2);
    ds->AddField("CADASTRO", db::TFieldType::ftDate);
    ds->AddField("LIMITE", db::TFieldType::ftFloat);
    // The fields have to exist by now, since opening is what binds them.
    ds->Open();
    const char* ufs[] = {"MG", "PR", "RJ", "RS", "SP"};
    for (int i = 0; i < n; ++i) {
        ds->Append();
        ds->FieldByName("CODIGO")->SetAsInteger(i + 1);
        ds->FieldByName("NOME")->SetAsString("Cliente número " + std::to_string(i + 1) + " Comércio Ltda");
        ds->FieldByName("UF")->SetAsString(ufs[i * 5 / n]);
        ds->FieldByName("CADASTRO")->SetAsDateTime(rtl::EncodeDate(2020, 1, 1) + i);
        ds->FieldByName("LIMITE")->SetAsFloat(1000 + i * 1.25);
        ds->Post();
    }
    return ds;
}

// Data and template are set up once; each iteration lays out and renders again from the start. The
// report receives a raw pointer to the dataset, so ds must outlive r, which the order of
// declaration ensures.
void BM_List1000ToPdf(benchmark::State& state) {
    auto ds = rows(1000);
    report::TReport r;
    r.LoadFromString(kTemplate);
    r.SetDataSet("C", ds.get());
    r.SetVariable("NomeEmpresa", rtl::Variant("Empresa Modelo Ltda"));
    size_t pages = 0, bytes = 0;
    for (auto _ : state) {
        report::TPreparedReport p = r.Prepare();
        std::string pdf = report::RenderPdf(p);
        pages = p.Pages.size();
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pdf_kb"] = static_cast<double>(bytes) / 1024;
    // Page count and size are the same in each iteration, so the last values serve for all. The
    // rate is pages times iterations divided by the elapsed time.
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_List1000ToPdf)->Unit(benchmark::kMillisecond);

// The same report without the PDF step; the difference from BM_List1000ToPdf is what rendering
// costs.
void BM_List1000LayoutOnly(benchmark::State& state) {
    auto ds = rows(1000);
    report::TReport r;
    r.LoadFromString(kTemplate);
    r.SetDataSet("C", ds.get());
    r.SetVariable("NomeEmpresa", rtl::Variant("Empresa Modelo Ltda"));
    for (auto _ : state) benchmark::DoNotOptimize(r.Prepare().Pages.size());
}
BENCHMARK(BM_List1000LayoutOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
