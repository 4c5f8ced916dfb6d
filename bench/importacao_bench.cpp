// XML import: a 500-item nfeProc of another system recorded as a new note by
// the issuing module (checks, recipient, the note and its rows filled with
// the rules detached, the save), against the plain work it wraps: the file
// read into the document model and the same rows (the note, its items and
// services, as the import stored them) inserted with prepared statements in
// one transaction. Goal: the import within twice the plain path's time. Both
// run side by side in rounds; the counters are the medians.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/invoices/NotasTeste.h"
#include "business/invoices/issuing/ImportacaoNFeTeste.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "common/MenuPrincipal.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Forms.h"
#include "registers/ServicosPessoas.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

const int kItens = bench::Tamanho(500);

// The rows of a table as stored: its columns and each row's values.
struct TLinhas {
    std::string Tabela;
    std::vector<std::string> Colunas;
    std::vector<std::vector<rtl::Variant>> Valores;
};

TLinhas ler(db::TIBDatabase& bd, const std::string& Tabela, int Id, const char* Chave = "ID_NOTAFISCAL") {
    TLinhas l;
    l.Tabela = Tabela;
    db::TIBTransaction tr(&bd);
    db::TIBSQL q(&bd, &tr);
    tr.StartTransaction();
    q.SQL().SetText("select * from " + Tabela + " where " + Chave + " = " + std::to_string(Id));
    q.ExecQuery();
    for (int i = 0; i < q.FieldCount(); ++i) l.Colunas.push_back(q.Fields(i)->FieldName());
    for (; !q.Eof(); q.Next()) {
        std::vector<rtl::Variant> v;
        for (int i = 0; i < q.FieldCount(); ++i) v.push_back(q.Fields(i)->AsVariant());
        l.Valores.push_back(std::move(v));
    }
    q.Close();
    tr.Commit();
    return l;
}

struct TAmbiente {
    db::TIBDatabase bd;
    std::string arquivo;
    std::vector<TLinhas> linhas;   // the XML's row, the note and every row of it
    TAmbiente() {
        bench::AbrirBaseBench(bd, "bench_importacao.fdb");
        teste::PrepararCadastrosNotas(bd);
        // The import registers the note's unknown recipient, as a user whose
        // rights open the people window does: the main window's menu gives it.
        LimparRegistrosMenu();
        RegistrarCadastrosPessoas();
        ui::TForm* principal = nullptr;
        ui::Application().CreateForm(principal);
        principal->SetName("FormPrincipal");
        new TMenuPrincipal(*principal);
        teste::TNFeImportacao n;
        n.ItensExtras = kItens - 3;
        arquivo = db::test::TempFolder() + "/" + n.Chave() + "-nfe.xml";
        rtl::WriteFileBytes(arquivo, n.XML());
        // One import gives the rows the plain path inserts.
        TDMNotasFiscais* dm = ui::New<TDMNotasFiscais>(nullptr, &bd);
        dm->ImportarXMLNFe(arquivo, true, false);
        const int id = dm->GetIDNotaFiscal();
        ui::Free(dm);
        const int repositorio = std::stoi(teste::Valor(bd, "select REPOSITORIO_ID from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(id)));
        linhas.push_back(ler(bd, "REPOSITORIO_XML", repositorio, "ID"));
        for (const char* t : {"NOTASFISCAIS", "ITENS_NOTAFISCAL", "SERVICOS_NOTAFISCAL", "ITENSNF_TRIBUTAVEL",
                              "NF_TRANSPORTADOR", "NF_RETENCAO", "PARCELAS_NOTAFISCAL", "NF_PAGAMENTOS", "NF_NFE",
                              "NF_PROCESSOS"})
            linhas.push_back(ler(bd, t, id));
        apagar(id);
    }
    // The note and its rows, and its XML's row.
    void apagar(int Id) {
        const std::string repositorio =
            teste::Valor(bd, "select REPOSITORIO_ID from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(Id));
        teste::Executar(bd, {"delete from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(Id)});
        if (!repositorio.empty()) teste::Executar(bd, {"delete from REPOSITORIO_XML where ID = " + repositorio});
    }
};

TAmbiente& Ambiente() {
    static TAmbiente a;
    return a;
}

// The module: the file imported as a new note, by the register's module
// of a batch (made once, as the register window holds one).
bench::TTempo importar(TAmbiente& a, TDMNotasFiscais& dm, benchmark::State& state) {
    bool ok = false;
    const bench::TTempo t = bench::Medir([&] { ok = dm.ImportarXMLNFe(a.arquivo, true, false); });
    const int id = dm.GetIDNotaFiscal();
    if (!ok) state.SkipWithError("the import saved nothing");
    a.apagar(id);
    return t;
}

// The plain path: the file read into the model, the same rows inserted (the
// XML's row and the note under the ID given).
bench::TTempo direto(TAmbiente& a, int Id) {
    TREZoNFe nfe;
    const bench::TTempo t = bench::Medir([&] {
        nfe.NotasFiscais().Clear();
        nfe.NotasFiscais().LoadFromFile(a.arquivo, false);
        db::TIBTransaction tr(&a.bd);
        tr.StartTransaction();
        for (const TLinhas& l : a.linhas) {
            std::string colunas, parametros;
            for (const std::string& c : l.Colunas) {
                colunas += (colunas.empty() ? "" : ", ") + c;
                parametros += (parametros.empty() ? ":" : ", :") + c;
            }
            db::TIBSQL q(&a.bd, &tr);
            q.SQL().SetText("insert into " + l.Tabela + " (" + colunas + ") values (" + parametros + ")");
            q.Prepare();
            for (const std::vector<rtl::Variant>& v : l.Valores) {
                for (size_t i = 0; i < v.size(); ++i) {
                    const std::string& c = l.Colunas[i];
                    if (c == "ID_NOTAFISCAL") q.ParamByName(c)->SetAsInteger(Id);
                    else if (c == "REPOSITORIO_ID" || (c == "ID" && l.Tabela == "REPOSITORIO_XML"))
                        q.ParamByName(c)->SetAsInteger(Id);
                    else q.ParamByName(c)->SetValue(v[i]);
                }
                q.ExecQuery();
                q.Close();
            }
        }
        tr.Commit();
    });
    a.apagar(Id);
    return t;
}

void BM_ImportacaoLadoALado(benchmark::State& state) {
    TAmbiente& a = Ambiente();
    TDMNotasFiscais* dm = ui::New<TDMNotasFiscais>(nullptr, &a.bd);
    for (auto _ : state)
        bench::LadoALado(
            state, 15, "importacao", [&](int) { return importar(a, *dm, state); }, "direto",
            [&](int r) { return direto(a, 900000 + r); });
    ui::Free(dm);
}
BENCHMARK(BM_ImportacaoLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
