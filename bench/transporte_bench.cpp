// The CT-e register: a stored road CT-e carrying 500 NF-e keys opened in the
// register module (the row and its thirteen detail sets), built into the
// document, signed and validated against the official schema, beside the
// same document model already in memory written, signed and validated
// alone. Goal: the register within twice the plain path. Rounds side by side
// (bench/lado_a_lado.h); "razao" is the register's time over the model's.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/transport/ConhecimentoDados.h"
#include "business/transport/ConhecimentoTeste.h"
#include "common/Parametro.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/testing/CTeTeste.h"
#include "platform/rtl/Files.h"
#include "platform/xml/testing/TestCertificates.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

// A full run stores 500 keys; the smoke run stores 500 / 200 = 2. The benchmark's name keeps its
// 500 either way, so the real count is read from the "chaves" counter.
const int Chaves = bench::Tamanho(500);

// Both texts go into the statement as they are, so neither may hold a single quote. Matching on
// NOME makes a second call for the same setting replace its value instead of adding a row.
void configurar(db::TIBDatabase& bd, const std::string& nome, const std::string& valor, int tipo = 4) {
    teste::Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('" + nome + "', " +
                             std::to_string(tipo) + ", '" + valor + "') matching (NOME)"});
}

// Everything the timed code needs but must not pay for: the open database, the certificate, the
// settings and one saved CT-e. After construction only bd and id are used, id being the key by
// which both sides find the document.
struct TAmbiente {
    db::TIBDatabase bd;
    int id = 0;
    TAmbiente() {
        bench::AbrirBaseBench(bd, "bench_transporte.fdb");
        teste::PrepararCadastrosTransporte(bd);
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = "TRANSPORTES TESTE LTDA:11222333000181";
        const auto cert = xml::teste::GerarCertificadoTeste(o);
        const std::string pasta = db::test::TempFolder();
        // The station's parameter holds a path, not the certificate itself, so the PKCS#12 bytes
        // must be on disk before any signing. The password is set separately and must come from
        // the same generated certificate.
        rtl::WriteFileBytes(pasta + "/certificado.pfx", cert.Pkcs12);
        configurar(bd, "cte.path_schemas", std::string(QUARV_DATA_DIR) + "/schemas/cte/v4.00");
        configurar(bd, "cte.arquivos.salvar", "0", 1);
        configurar(bd, "cte.webservices.salvar", "0", 1);
        configurar(bd, "cte.ambiente", "2", 0);
        configurar(bd, "parametros.biblioteca_dfe", "0", 0);
        configurar(bd, "nfe.webservice.uf", "SP");
        TParametros par(&bd);
        par.SetArquivoCertificadoEstacao(pasta + "/certificado.pfx");
        par.SetSenhaCertificado(cert.Senha);

        TDMConhecimento* dm = ui::New<TDMConhecimento>(nullptr, &bd);
        dm->Novo();
        auto C = [&](const char* c) -> db::TField& { return *dm->TabelaPrincipal.FieldByName(c); };
        // The city fields take this database's own CIDADE code, so it is looked up by the IBGE
        // number. The code is kept as text and reused for the parties and for the end of the
        // journey.
        const std::string sp = teste::Valor(bd, "select CIDADE from CIDADES where IBGE = 3550308");
        const std::string rj = teste::Valor(bd, "select CIDADE from CIDADES where IBGE = 3304557");
        C("CFOP").SetAsInteger(6353);
        C("NATUREZA_OPERACAO").SetAsString("PRESTACAO DE SERVICO DE TRANSPORTE");
        C("TIPO_IE_TOMADOR").SetAsInteger(9);
        // Sender and recipient fill the same eight columns, told apart by a suffix: with s =
        // "REMETENTE" the first name built is CPFCNPJ_REMETENTE. A new entry in the list therefore
        // needs all eight columns under its own suffix.
        for (const auto& [s, doc, nome, cidade, uf] :
             {std::tuple<const char*, const char*, const char*, std::string, const char*>{
                  "REMETENTE", "33.000.167/0001-01", "REMETENTE INDUSTRIA SA", sp, "SP"},
              {"DESTINATARIO", "111.444.777-35", "DESTINATARIO DA SILVA", rj, "RJ"}}) {
            const std::string x = s;
            C(("CPFCNPJ_" + x).c_str()).SetAsString(doc);
            C(("NOME_" + x).c_str()).SetAsString(nome);
            C(("LOGRADOURO_" + x).c_str()).SetAsString("RUA DAS FLORES");
            C(("NUMERO_" + x).c_str()).SetAsString("100");
            C(("BAIRRO_" + x).c_str()).SetAsString("CENTRO");
            C(("CEP_" + x).c_str()).SetAsString("01001-000");
            C(("CIDADE_" + x).c_str()).SetAsString(cidade);
            C(("UF_" + x).c_str()).SetAsString(uf);
        }
        C("IE_REMETENTE").SetAsString("ISENTO");
        C("CIDADE_TERMINO").SetAsString(rj);
        C("UF_TERMINO").SetAsString("RJ");
        C("PRESTACAO_VALOR").SetAsCurrency(rtl::Currency::FromDouble(1234.5));
        C("PRESTACAO_VALOR_RECEBER").SetAsCurrency(rtl::Currency::FromDouble(1234.5));
        C("ICMS_BC").SetAsCurrency(rtl::Currency::FromDouble(1234.5));
        C("ICMS").SetAsFloat(12);
        // The tax must agree with its base and rate: 1234.50 at 12% is 148.14. Change one of the
        // three and the others have to follow.
        C("ICMS_VALOR").SetAsCurrency(rtl::Currency::FromDouble(148.14));
        C("CARGA_PROD_PREDOM").SetAsString("PECAS AUTOMOTIVAS");
        C("RNTRC").SetAsString("12345678");
        // The single component carries the whole price, so the components add up to
        // PRESTACAO_VALOR, 1234.50.
        dm->dstComponente.Append();
        dm->dstComponente.FieldByName("NOME")->SetAsString("FRETE PESO");
        dm->dstComponente.FieldByName("VALOR")->SetAsCurrency(rtl::Currency::FromDouble(1234.5));
        dm->dstComponente.Post();
        dm->dstCarga.Append();
        dm->dstCarga.FieldByName("UNIDADE")->SetAsString("01");
        dm->dstCarga.FieldByName("TIPO")->SetAsString("PESO BRUTO");
        dm->dstCarga.FieldByName("QUANTIDADE")->SetAsFloat(1234.5);
        dm->dstCarga.FieldByName("VALOR")->SetAsCurrency(25000);
        dm->dstCarga.Post();
        // ChaveNFe gets a different k for each row, from 1 to Chaves. These rows are what makes
        // the document large.
        for (int k = 1; k <= Chaves; ++k) {
            dm->TabelaDetalhe.Append();
            dm->TabelaDetalhe.FieldByName("NFE_CHAVE")->SetAsString(cte::teste::ChaveNFe(k));
            dm->TabelaDetalhe.Post();
        }
        // A refused save throws out of the constructor, so no benchmark runs against a document
        // that is not there. The ID is read after the save and before dm, which owns the field, is
        // freed.
        if (!dm->Gravar()) throw std::runtime_error("CT-e não gravado");
        id = dm->TabelaPrincipal.FieldByName("ID")->AsInteger();
        ui::Free(dm);
    }
};

// Built on the first call and kept until the program ends. If the constructor throws, the static
// stays uninitialised and the next call builds it again.
TAmbiente& Ambiente() {
    static TAmbiente a;
    return a;
}

// Two modules work on one stored document. dm opens and builds it again in each round, while
// dmModelo does so once, before any timing, so that its rounds start from a model already in
// memory.
void BM_CTeArmazenado500Chaves_AbrirConstruirAssinarValidar_ComparacaoModelo(benchmark::State& state) {
    TAmbiente& a = Ambiente();
    TDMConhecimento* dm = ui::New<TDMConhecimento>(nullptr, &a.bd);
    TDMConhecimento* dmModelo = ui::New<TDMConhecimento>(nullptr, &a.bd);
    dmModelo->Localizar("ID", std::to_string(a.id));
    dmModelo->GerarCTe();
    // A reference into dmModelo's own list: dmModelo must not build the CT-e again or be freed
    // while the rounds still use it.
    cte::Conhecimento& modelo = dmModelo->CTE().Conhecimentos()[0];
    bool falhou = false;
    // Exceptions stop here, so the timing around f still returns a value and the modules are freed
    // at the end. Only the first message reaches the benchmark; later ones are dropped, and falhou
    // keeps the phase loop from running.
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
            state, 41, "registro",
            [&](int) {
                return bench::Medir([&] {
                    guarda([&] {
                        // The order is fixed: the row is located, the document is built from it,
                        // then signed, and the signed document is validated.
                        dm->Localizar("ID", std::to_string(a.id));
                        dm->GerarCTe();
                        dm->CTE().Conhecimentos().Assinar();
                        dm->CTE().Conhecimentos().Validar();
                    });
                });
            },
            "modelo",
            [&](int) {
                return bench::Medir([&] {
                    guarda([&] {
                        // The XML is written anew from the model in each round, so this side pays
                        // for writing, signing and validating, but not for the database or for
                        // building the model.
                        modelo.GerarXML();
                        dmModelo->CTE().Conhecimentos().Assinar();
                        dmModelo->CTE().Conhecimentos().Validar();
                    });
                });
            });
    }
    // Where the register's time goes: each phase on its own, ten rounds.
    double abrir = 0, gerar = 0, assinar = 0, validar = 0;
    // Each phase works on what the one before it left in dm, so the four stay in this order within
    // a round. The counters below divide the sums by the ten rounds.
    for (int i = 0; i < 10 && !falhou; ++i) {
        abrir += bench::Medir([&] { guarda([&] { dm->Localizar("ID", std::to_string(a.id)); }); }).Parede;
        gerar += bench::Medir([&] { guarda([&] { dm->GerarCTe(); }); }).Parede;
        assinar += bench::Medir([&] { guarda([&] { dm->CTE().Conhecimentos().Assinar(); }); }).Parede;
        validar += bench::Medir([&] { guarda([&] { dm->CTE().Conhecimentos().Validar(); }); }).Parede;
    }
    state.counters["abrir_ms"] = abrir / 10;
    state.counters["gerar_ms"] = gerar / 10;
    state.counters["assinar_ms"] = assinar / 10;
    state.counters["validar_ms"] = validar / 10;
    // Counted in the built document rather than taken from Chaves, so it shows how many keys went
    // all the way from the detail rows into the CT-e.
    state.counters["chaves"] = static_cast<double>(dm->CTE().Conhecimentos()[0].CTe().infCTeNorm.infDoc.infNFe.Count());
    ui::Free(dmModelo);
    ui::Free(dm);
}
BENCHMARK(BM_CTeArmazenado500Chaves_AbrirConstruirAssinarValidar_ComparacaoModelo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
