// A freight typed into an entry of 1,000 items, spread over them and the
// entry saved (header, items, side rows, change log), against a plain loop
// computing the same shares and writing the same header and item rows (with
// the stock triggers) with one prepared statement, both ways side by side in
// rounds (the median ratio of their times, wall and CPU, module over plain);
// and the import of a signed 500-item NF-e into a new entry.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/purchases/DadosCompras.h"
#include "common/Usuario.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/testing/TestCertificates.h"
#include "bench/tamanho.h"

using namespace quarv;
using rtl::Currency;

namespace {

const int kItens = bench::Tamanho(1000);
const int kItensNFe = bench::Tamanho(500);

db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_compras.fdb");
    db::test::ExecuteStatements(
        bd, {"insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL')",
             "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
             "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7001, 'FORNECEDOR', 0)",
             "insert into FORNECEDORES (CODIGO) values (7001)",
             // The NF-e's issuer, registered: the import opens no people window.
             "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, CPF_CNPJ) values (7002, 'EMPRESA TESTE LTDA', 0, "
             "'12.345.678/0001-95')",
             "insert into FORNECEDORES (CODIGO) values (7002)",
             "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PCOMPRA) "
             "values ('B1', 'PRODUTO', 1, 'UN', 1, 7001, 1)"});
    return bd;
}

// Answers every question with Yes (the import's confirmation).
class TSempreSim : public ui::IInteraction {
public:
    ui::TModalResult MessageBox(const ui::TMessageRequest&) override { return ui::mrYes; }
    bool Input(const ui::TInputRequest&, std::string&) override { return false; }
    bool FileDialog(const ui::TFileRequest&, std::vector<std::string>&) override { return false; }
    void ModalStarted(ui::TCustomForm&) override {}
};

// The entry through the module: 1,000 items typed in (not measured), then
// the freight typed into the header, spread over them, and the entry saved.
// Kept whole (not inlined) for profilers.
[[gnu::noinline]] bench::TTempo GravarPeloModulo(db::TIBDatabase& bd, benchmark::State& state) {
    auto* dm = ui::New<TDMCompras>(nullptr, &bd);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsString("EC");
    for (int i = 0; i < kItens; ++i) {
        dm->TabelaDetalhe.Append();
        dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("B1");
        dm->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(1 + i % 7);
        dm->TabelaDetalhe.Post();
    }
    const bench::TTempo t = bench::Medir([&] {
        dm->TabelaPrincipal.FieldByName("FRETE")->SetAsCurrency(Currency(1234));
        if (!dm->Gravar()) state.SkipWithError("save failed");
    });
    ui::Free(dm);
    return t;
}

// The same as a plain hand-written save: the shares computed, the header
// row, the item rows through one prepared insert (its parameters bound per
// row), the commit.
[[gnu::noinline]] bench::TTempo GravarDireto(db::TIBDatabase& bd, int Numero) {
    return bench::Medir([&] {
        std::vector<Currency> totais(kItens);
        for (int i = 0; i < kItens; ++i) totais[static_cast<size_t>(i)] = Currency(1 + i % 7);
        const std::vector<Currency> partes = RatearValor(Currency(1234), totais);
        db::TIBTransaction tr(&bd);
        db::TIBSQL q(&bd, &tr);
        tr.StartTransaction();
        q.SQL().SetText("insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAFATURA, DATAENTRADA, FRETE) values "
                        "(:N, 'EC', 7001, current_date, current_date, 1234)");
        q.ParamByName("N")->SetAsInteger(Numero);
        q.ExecQuery();
        q.Close();
        q.SQL().SetText("insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                        "VALORTOTAL, VALOR_FRETE) values (:N, :I, 'B1', :Q, 'UN', 1, 1, :T, :F)");
        for (int i = 0; i < kItens; ++i) {
            q.ParamByName("N")->SetAsInteger(Numero);
            q.ParamByName("I")->SetAsInteger(i + 1);
            q.ParamByName("Q")->SetAsInteger(1 + i % 7);
            q.ParamByName("T")->SetAsCurrency(totais[static_cast<size_t>(i)]);
            q.ParamByName("F")->SetAsCurrency(partes[static_cast<size_t>(i)]);
            q.ExecQuery();
            q.Close();
        }
        tr.Commit();
    });
}

// The items of the module's last entry that differ from the plain side's
// entry Numero (quantity, total, freight share); the number of items apart.
std::string Diferencas(db::TIBDatabase& bd, int Numero) {
    db::TIBTransaction tr(&bd);
    db::TIBSQL q(&bd, &tr);
    tr.StartTransaction();
    q.SQL().SetText(
        "select (select count(*) from ITCOMPRA A join ITCOMPRA B on (B.NUMPEDIDO = :N and B.ITEM = A.ITEM) "
        "where A.NUMPEDIDO = M.NUMPEDIDO and (A.QUANT <> B.QUANT or A.VALORTOTAL <> B.VALORTOTAL or "
        "A.VALOR_FRETE <> B.VALOR_FRETE or A.PRODUTO <> B.PRODUTO)), "
        "(select count(*) from ITCOMPRA A where A.NUMPEDIDO = M.NUMPEDIDO) - "
        "(select count(*) from ITCOMPRA B where B.NUMPEDIDO = :N) "
        "from (select max(NUMPEDIDO) NUMPEDIDO from COMPRAS where NUMPEDIDO < 1000000) M");
    q.ParamByName("N")->SetAsInteger(Numero);
    q.ExecQuery();
    const std::string d = q.Fields(0)->AsString() + ";" + q.Fields(1)->AsString();
    q.Close();
    tr.Commit();
    return d == "0;0" ? std::string() : d;
}

// Both ways in rounds, taking turns at going first: the median times and
// ratios (module over plain), wall and CPU; then the rows both wrote compared.
void BM_RateioEGravacaoLadoALado(benchmark::State& state) {
    db::TIBDatabase& bd = Base();
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    static int numero = 1000000;   // the plain side's entries, past the module's
    for (auto _ : state) {
        bench::LadoALado(
            state, 15, "modulo", [&](int) { return GravarPeloModulo(bd, state); }, "direto",
            [&](int) { return GravarDireto(bd, ++numero); });
        const std::string d = Diferencas(bd, numero);
        if (!d.empty()) state.SkipWithError(("the two ways wrote different items: " + d).c_str());
    }
}
BENCHMARK(BM_RateioEGravacaoLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

std::string ArquivoNFe() {
    static const std::string arquivo = [] {
        TNFe nfe;
        teste::PreencherNFeBase(nfe);
        for (int i = 0; i < kItensNFe; ++i) teste::AdicionarItem(nfe);
        // Each item's PIS and COFINS in cents, as its XML carries them, so
        // that the note's totals are the sums of what the items say.
        const auto centavos = [](rtl::Currency v) {
            const int64_t r = v.Raw();
            return rtl::Currency::FromRaw((r + (r < 0 ? -50 : 50)) / 100 * 100);
        };
        for (auto& det : nfe.Det) {
            det.Imposto.PIS.vPIS = centavos(det.Imposto.PIS.vPIS);
            det.Imposto.COFINS.vCOFINS = centavos(det.Imposto.COFINS.vCOFINS);
        }
        teste::Totalizar(nfe);
        nfe.Cobr.Dup.Clear();
        nfe.Cobr.Fat.vOrig = nfe.Cobr.Fat.vLiq = nfe.Total.ICMSTot.vNF;
        for (int i = 0; i < nfe.pag.Count(); ++i) nfe.pag[i].vPag = nfe.Total.ICMSTot.vNF;
        // Valid on the note's issue date (2026-12-15) whatever the day it runs.
        xml::teste::TOpcoesCertificadoTeste o;
        o.DiasInicio = -3000;
        o.DiasValidade = 6000;
        const auto c = xml::teste::GerarCertificadoTeste(o);
        TNFeW w(nfe);
        TProcNFe p;
        p.Versao = "4.00";
        p.XML_NFe = teste::AssinarNota(nfe, w, xml::TCertificado::CarregarDados(c.Pkcs12, c.Senha));
        p.XML_prot = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>" +
                     nfe.infNFe.ID() + "</chNFe><dhRecbto>2026-12-15T10:35:00-03:00</dhRecbto><nProt>135260000000001"
                     "</nProt><digVal>" + nfe.signature.DigestValue + "</digVal><cStat>100</cStat><xMotivo>Autorizado"
                     "</xMotivo></infProt></protNFe>";
        p.GerarXML();
        const std::string a = db::test::TempFolder() + "/nfe500.xml";
        rtl::WriteFileBytes(a, p.Gerador().ArquivoFormatoXML());
        return a;
    }();
    return arquivo;
}

void BM_ImportarNFe500Itens(benchmark::State& state) {
    db::TIBDatabase& bd = Base();
    const std::string arquivo = ArquivoNFe();
    ui::Application().SetInteraction(std::make_shared<TSempreSim>());
    for (auto _ : state) {
        state.PauseTiming();
        auto* dm = ui::New<TDMCompras>(nullptr, &bd);
        dm->NFE().Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_DATA_DIR) +
                                                            "/schemas/nfe/PL_010b_V1.30");
        dm->Novo();
        state.ResumeTiming();
        dm->ImportarXMLNFe(arquivo, true);
        state.PauseTiming();
        if (dm->TabelaDetalhe.RecordCount() != kItensNFe) state.SkipWithError("items missing");
        dm->Desistir();
        ui::Free(dm);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportarNFe500Itens)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
