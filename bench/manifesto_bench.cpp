// The MDF-e register: a stored road manifest carrying 5,000 NF-e keys in 20
// unloading cities opened in the register module (the row and its detail
// sets), built into the document, signed and validated against the official
// schema, beside the same document model already in memory written, signed
// and validated alone; and the same built from the rows once they are open.
// Goal: the register within twice the plain path.
// Rounds side by side (bench/lado_a_lado.h); "razao" is the register's time
// over the model's.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/transport/ConhecimentoTeste.h"
#include "business/transport/ManifestoDados.h"
#include "common/Parametro.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "platform/xml/testing/TestCertificates.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

const int Documentos = bench::Tamanho(5000);
constexpr int Cidades = 20;

// The database with one saved manifest, which both benchmarks open by id. The constructor goes in
// a fixed order: registers and settings, certificate, the manifest saved through the register
// module, then its documents inserted under the id that save gave.
struct TAmbiente {
    db::TIBDatabase bd;
    int id = 0;
    TAmbiente() {
        bench::AbrirBaseBench(bd, "bench_manifesto.fdb");
        teste::PrepararCadastrosTransporte(bd);
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = "TRANSPORTES TESTE LTDA:11222333000181";
        const auto cert = xml::teste::GerarCertificadoTeste(o);
        const std::string pasta = db::test::TempFolder();
        // The settings take a path, so the generated certificate goes to a file; the password
        // stored with it below has to come from the same generated certificate.
        rtl::WriteFileBytes(pasta + "/certificado.pfx", cert.Pkcs12);
        teste::ConfigurarChave(bd, "mdfe.path_schemas", std::string(QUARV_DATA_DIR) + "/schemas/mdfe/v3.00");
        teste::ConfigurarChave(bd, "mdfe.arquivos.salvar", "0", 1);
        teste::ConfigurarChave(bd, "mdfe.webservices.salvar", "0", 1);
        teste::ConfigurarChave(bd, "mdfe.ambiente", "2", 0);
        teste::ConfigurarChave(bd, "parametros.biblioteca_dfe", "0", 0);
        teste::ConfigurarChave(bd, "nfe.webservice.uf", "SP");
        TParametros par(&bd);
        par.SetArquivoCertificadoEstacao(pasta + "/certificado.pfx");
        par.SetSenhaCertificado(cert.Senha);

        TDMManifesto* dm = ui::New<TDMManifesto>(nullptr, &bd);
        dm->Novo();
        auto C = [&](const char* c) -> db::TField& { return *dm->TabelaPrincipal.FieldByName(c); };
        C("TIPO_EMITENTE").SetAsInteger(2);
        C("TIPO_CARGA").SetAsString("05");
        C("PRODUTO_PREDOMINANTE").SetAsString("PECAS AUTOMOTIVAS");
        C("VALOR_TOTAL_CARGA").SetAsFloat(250000);
        C("PESOB_TOTAL").SetAsFloat(12345.5);
        // Adds a row with a single column filled, enough for the loading and unloading city sets.
        auto linha = [](db::TDataSet& d, const char* c, const rtl::Variant& v) {
            d.Append();
            d.FieldByName(c)->SetValue(v);
            d.Post();
        };
        // CIDADE holds the city table's own CODIGO, not the IBGE number, hence the look-up; stoi
        // throws if the answer isn't a number.
        linha(dm->dstCarregamento, "CIDADE",
              rtl::Variant(std::stoi(teste::Valor(bd, "select CODIGO from CIDADES where IBGE = 3550308"))));
        dm->dstVeiculos.Append();
        dm->dstVeiculos.FieldByName("TIPO")->SetAsInteger(0);
        dm->dstVeiculos.FieldByName("PLACA")->SetAsString("ABC1D23");
        dm->dstVeiculos.FieldByName("TARA")->SetAsInteger(8000);
        dm->dstVeiculos.FieldByName("UF")->SetAsString("SP");
        dm->dstVeiculos.FieldByName("TIPO_RODADO")->SetAsInteger(3);
        dm->dstVeiculos.FieldByName("TIPO_CARROCERIA")->SetAsInteger(2);
        dm->dstVeiculos.Post();
        dm->dstMotoristas.Append();
        dm->dstMotoristas.FieldByName("CPF")->SetAsString("11144477735");
        dm->dstMotoristas.FieldByName("NOME")->SetAsString("MOTORISTA");
        dm->dstMotoristas.Post();
        // Twenty cities of Rio de Janeiro.
        std::vector<int> cidades;
        {
            db::TIBTransaction tr(&bd);
            db::TIBSQL q(&bd, &tr);
            tr.StartTransaction();
            // The order makes the choice of cities repeatable between runs. At least one must come
            // back, as the documents below are dealt out modulo the list's size.
            q.SQL().SetText("select first " + std::to_string(Cidades) +
                            " CODIGO from CIDADES where UF = 'RJ' and IBGE is not null order by IBGE");
            for (q.ExecQuery(); !q.Eof(); q.Next()) cidades.push_back(q.Fields(0)->AsInteger());
            tr.Commit();
        }
        for (int c : cidades) linha(dm->dstDescarregamento, "CIDADE", rtl::Variant(c));
        // Throwing here leaves the environment unbuilt, so no benchmark goes on to measure a
        // manifest that was never stored.
        if (!dm->Gravar()) throw std::runtime_error("manifesto não gravado");
        id = dm->TabelaPrincipal.FieldByName("ID")->AsInteger();
        ui::Free(dm);
        // The documents as the register stores them, in one go.
        db::TIBTransaction tr(&bd);
        db::TIBSQL q(&bd, &tr);
        tr.StartTransaction();
        q.SQL().SetText("insert into MANIFESTO_DFE (ID, DFE_CHAVE, MODELO, CIDADE, TIPO_ENVIO) values (:ID, :CHAVE, "
                        "'55', :CIDADE, 1)");
        // One statement and one transaction serve all the rows. k goes into the key twice, as k
        // and as 1000000 + k, so the keys differ. The cities take turns: with 20 of them, k = 1
        // goes to the second, k = 20 to the first, and 5,000 documents make 250 for each.
        for (int k = 1; k <= Documentos; ++k) {
            q.ParamByName("ID")->SetAsInteger(id);
            q.ParamByName("CHAVE")->SetAsString(
                MontarChaveAcesso(35, rtl::EncodeDate(2024, 5, 1), "33000167000101", 1, k, 1, 1000000 + k, 55));
            q.ParamByName("CIDADE")->SetAsInteger(cidades[static_cast<size_t>(k) % cidades.size()]);
            q.ExecQuery();
            q.Close();
        }
        tr.Commit();
    }
};

TAmbiente& Ambiente() {
    // Built on the first call and shared by both benchmarks; medir asks for it before timing
    // anything, so the setup stays out of the figures.
    static TAmbiente a;
    return a;
}

// With Abrir, each round opens the manifest in the register first (the row
// and its detail sets read from the database); without, the rows already
// open are built.
void medir(benchmark::State& state, bool Abrir) {
    TAmbiente& a = Ambiente();
    TDMManifesto* dm = ui::New<TDMManifesto>(nullptr, &a.bd);
    // Needed even when Abrir is false: the rounds then build from the rows opened here.
    dm->Localizar("ID", std::to_string(a.id));
    // A second module holds the model, so that rebuilding dm's document each round doesn't touch
    // the one that modelo refers to. Its GerarMDFe runs just once, before the reference is taken.
    TDMManifesto* dmModelo = ui::New<TDMManifesto>(nullptr, &a.bd);
    dmModelo->Localizar("ID", std::to_string(a.id));
    dmModelo->GerarMDFe();
    mdfe::Manifesto& modelo = dmModelo->MDFe().Manifestos()[0];
    bool falhou = false;
    // Keeps an exception from leaving the measured work: the first message marks the benchmark as
    // failed, later ones are swallowed, and falhou stops the phase loops further down.
    auto guarda = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            if (!falhou) state.SkipWithError(e.what());
            falhou = true;
        }
    };
    for (auto _ : state) {
        bench::LadoALado(
            state, 11, "registro",
            [&](int) {
                return bench::Medir([&] {
                    guarda([&] {
                        // The only step that differs between the two benchmarks.
                        if (Abrir) dm->Localizar("ID", std::to_string(a.id));
                        dm->GerarMDFe();
                        dm->MDFe().Manifestos().Assinar();
                        dm->MDFe().Manifestos().Validar();
                    });
                });
            },
            "modelo",
            [&](int) {
                return bench::Medir([&] {
                    guarda([&] {
                        // Writes the XML again from the filled model, with no rows read. Signing
                        // and validating are the same calls as on the register's side, so the
                        // ratio shows what opening the rows and filling the model add.
                        modelo.GerarXML();
                        dmModelo->MDFe().Manifestos().Assinar();
                        dmModelo->MDFe().Manifestos().Validar();
                    });
                });
            });
    }
    // Where the register's time goes: each phase on its own, five rounds.
    double abrir = 0, gerar = 0, assinar = 0, validar = 0;
    for (int i = 0; i < 5 && !falhou; ++i) {
        abrir += bench::Medir([&] { guarda([&] { dm->Localizar("ID", std::to_string(a.id)); }); }).Parede;
        gerar += bench::Medir([&] { guarda([&] { dm->GerarMDFe(); }); }).Parede;
        assinar += bench::Medir([&] { guarda([&] { dm->MDFe().Manifestos().Assinar(); }); }).Parede;
        validar += bench::Medir([&] { guarda([&] { dm->MDFe().Manifestos().Validar(); }); }).Parede;
    }
    // The documents' select alone, read row by row with a plain statement.
    double bruto = 0;
    for (int i = 0; i < 5 && !falhou; ++i)
        bruto += bench::Medir([&] {
            db::TIBTransaction tr(&a.bd);
            db::TIBSQL q(&a.bd, &tr);
            tr.StartTransaction();
            // The detail set's own SQL, so the gap between this time and abrir_ms is work beyond
            // running and reading this query.
            q.SQL().SetText(dm->TabelaDetalhe.SelectSQL().Text());
            q.ParamByName("ID")->SetAsInteger(a.id);
            int n = 0;
            // Every column is turned into text and its size summed, so the values really are
            // fetched and the reading can't be optimized away.
            for (q.ExecQuery(); !q.Eof(); q.Next())
                for (int c = 0; c < q.FieldCount(); ++c) n += static_cast<int>(q.Fields(c)->AsString().size());
            benchmark::DoNotOptimize(n);
            tr.Commit();
        }).Parede;
    state.counters["select_documentos_ms"] = bruto / 5;
    // The same reading from the bare table; the difference from select_documentos_ms is the cost
    // of what the register's select adds to it.
    double semJuncao = 0;
    for (int i = 0; i < 5 && !falhou; ++i)
        semJuncao += bench::Medir([&] {
            db::TIBTransaction tr(&a.bd);
            db::TIBSQL q(&a.bd, &tr);
            tr.StartTransaction();
            q.SQL().SetText("select md.* from MANIFESTO_DFE md where md.ID = :ID");
            q.ParamByName("ID")->SetAsInteger(a.id);
            int n = 0;
            for (q.ExecQuery(); !q.Eof(); q.Next())
                for (int c = 0; c < q.FieldCount(); ++c) n += static_cast<int>(q.Fields(c)->AsString().size());
            benchmark::DoNotOptimize(n);
            tr.Commit();
        }).Parede;
    state.counters["select_sem_juncao_ms"] = semJuncao / 5;
    state.counters["abrir_ms"] = abrir / 5;
    state.counters["gerar_ms"] = gerar / 5;
    state.counters["assinar_ms"] = assinar / 5;
    state.counters["validar_ms"] = validar / 5;
    int documentos = 0;
    // Counted in the document dm built last, as proof that the work covered everything: 5,000
    // documents in 20 cities at full size. It refers into dm, so it must be read before dm is
    // freed.
    const auto& descarga = dm->MDFe().Manifestos()[0].MDFe().infDoc.infMunDescarga;
    for (int i = 0; i < descarga.Count(); ++i) documentos += descarga[i].infNFe.Count();
    state.counters["documentos"] = documentos;
    state.counters["cidades"] = descarga.Count();
    ui::Free(dmModelo);
    ui::Free(dm);
}
void BM_MDFeArmazenado5000Documentos_AbrirConstruirAssinarValidar_ComparacaoModelo(benchmark::State& state) {
    medir(state, true);
}
void BM_MDFe5000Documentos_ConstruirDasLinhasAssinarValidar_ComparacaoModelo(benchmark::State& state) {
    medir(state, false);
}
BENCHMARK(BM_MDFeArmazenado5000Documentos_AbrirConstruirAssinarValidar_ComparacaoModelo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// One iteration is enough, as each already runs all the rounds; more would repeat the whole
// comparison and overwrite its counters.
BENCHMARK(BM_MDFe5000Documentos_ConstruirDasLinhasAssinarValidar_ComparacaoModelo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
