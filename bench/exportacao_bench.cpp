// The Domínio export of a month of 50,000 purchase payments and the XML
// export of 5,000 authorised NF-e (no PDF), each against the same queries
// run as prepared statements writing the same bytes plainly, side by side
// in rounds (bench::LadoALado: the median ratio, export over plain).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/declarations/ExportarDados.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScriptedInteraction.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

const int kPagamentos = bench::Tamanho(50000);
const int kNotas = bench::Tamanho(5000);
// Both ends count, since the plain queries use between. The file name in DominioDireto and in the
// bytes counter spells out the same two dates, so a change here has to reach those literals too.
const rtl::TDateTime inicio = rtl::EncodeDate(2025, 1, 1), fim = rtl::EncodeDate(2025, 1, 31);

// Builds and seeds the database on the first call and hands back the same connected object
// afterwards. Both cases call it before their rounds, so seeding stays out of the times, and
// payments and notes are both there whichever case runs first.
db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_exportacao.fdb");
    // DominioDireto repeats these settings as literals: the CNPJ without punctuation in its header
    // and file name, 2101 and 5 in the 5110 lines, and the history template as PAGTO NF with the
    // note number and the supplier's name. A value changed here but not there makes the two files
    // differ.
    db::test::ExecuteStatements(
        bd, {"update PARAMETROS set CNPJ = '12.345.678/0001-95' where EMPRESA = 1",
             "update TIPO_DF set CODIGO_DOMINIO = 36 where CODIGO = '55'",
             "update CONTAS set CODIGO_CONTABIL = 5 where CODIGO = 99999",
             "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO) values (7001, 'J', "
             "'FORNECEDOR', '77.889.900/0001-66', 0)",
             "insert into FORNECEDORES (CODIGO) values (7001)",
             "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
             "('exportar.dominio.conta_contabil_fornecedor.7001', 4, '2101', '')",
             "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
             "('exportar.dominio.reg_5110.historico', 4, 'PAGTO NF [NOTAFISCAL] [NOME_FORNECEDOR]', '0')"});
    db::TIBTransaction tr(&bd);
    tr.StartTransaction();
    db::TIBSQL c(&bd, &tr), pc(&bd, &tr), p(&bd, &tr), pm(&bd, &tr), r(&bd, &tr), n(&bd, &tr);
    c.SQL().SetText("insert into COMPRAS (NUMPEDIDO, TIPO, MODELO, SERIE, NOTAFISCAL, FORNECEDOR, DATAFATURA, "
                    "DATAENTRADA) values (:N, 'CP', '55', '1', :N, 7001, '2025-01-02', '2025-01-02')");
    pc.SQL().SetText("insert into PCCOMPRA (NUMPEDIDO, PARCELA) values (:N, 1)");
    p.SQL().SetText("insert into PAGAR (ID, NUMERO_DOCUMENTO, FORNECEDOR, NOME_CREDOR, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, COMPRA, "
                    "PARCELA, HISTORICO) values (:N, :DOC, 7001, 'FORNECEDOR', '2025-01-02', '2025-01-02', '2025-01-20', 100, :N, 1, 'COMPRA')");
    pm.SQL().SetText("insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, JUROPAGO, DESCONTO, CONTA) values "
                     "(:N, 1, :DATA, 100.5, 0, 0, 99999)");
    for (int i = 1; i <= kPagamentos; ++i) {
        // One number ties the four rows together: order i, its instalment, payable i pointing back
        // to order i, and the payment of payable i. The joins of the plain query then give one row
        // per payment. Counting starts at 1 because i is also the note number, and the query drops
        // notes numbered 0.
        for (db::TIBSQL* q : {&c, &pc, &p, &pm}) q->ParamByName("N")->SetAsInteger(i);
        p.ParamByName("DOC")->SetAsString(std::to_string(i) + "/1");
        // Payment days run from 1 to 28, inside the exported month: i = 27 gives 28 January and i
        // = 28 comes round to 1 January.
        pm.ParamByName("DATA")->SetAsDateTime(rtl::EncodeDate(2025, 1, 1 + i % 28));
        for (db::TIBSQL* q : {&c, &pc, &p, &pm}) q->ExecQuery();
    }
    r.SQL().SetText("insert into REPOSITORIO_XML (ID, TIPO_ARMAZENAMENTO, ARQUIVO_XML) values (:ID, 0, :XML)");
    // DATASAIDA is left out, so the coalesce in XMLDireto falls back to the issue date of 10
    // January, which lies in the period, and SITUACAO 0 is among the states it accepts. The note
    // finds its XML through REPOSITORIO_ID, which takes the same ID.
    n.SQL().SetText("insert into NOTASFISCAIS (ID_NOTAFISCAL, MODELO, SERIE, NUMERO, SITUACAO, DATAEMISSAO, "
                    "NFE_CHAVE, REPOSITORIO_ID) values (:ID, '55', '1', :ID, 0, '2025-01-10', :CHAVE, :ID)");
    const std::string corpo(6000, 'x');   // a note's XML of about 6 KB
    for (int i = 1; i <= kNotas; ++i) {
        char chave[48];
        // The fixed part has 25 digits and the rest adds 9 + 1 + 9, so a key is 44 characters and
        // fits the buffer with its terminator. The number i makes the keys distinct, which matters
        // because XMLDireto names its files by key.
        std::snprintf(chave, sizeof chave, "5325011234567800019555001%09d1%09d", i, i);
        r.ParamByName("ID")->SetAsInteger(800000 + i);
        r.ParamByName("XML")->SetAsBlob("<nfeProc><NFe>" + corpo + "</NFe></nfeProc>");
        r.ExecQuery();
        n.ParamByName("ID")->SetAsInteger(800000 + i);
        n.ParamByName("CHAVE")->SetAsString(chave);
        n.ExecQuery();
    }
    // The plain ways read through transactions of their own, so the seed rows must be committed
    // before the rounds start.
    tr.Commit();
    RegistrarBancoPrincipal([] { return &bd; });
    ui::Application().SetInteraction(std::make_shared<ui::TSempreOk>());
    return bd;
}

// Hands out an empty folder by deleting whatever was there, subfolders included, and creating it
// again, so files left by an earlier run cannot enter the counters. Callers pass distinct names,
// or one way would erase the other's output.
std::string Pasta(const char* nome) {
    const std::string p = db::test::TempFolder() + "/" + nome;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

// The same payment query and lines written with snprintf into one file.
bench::TTempo DominioDireto(db::TIBDatabase& bd, const std::string& pasta) {
    return bench::Medir([&] {
        db::TIBTransaction tr(&bd);
        tr.StartTransaction();
        db::TIBSQL q(&bd, &tr);
        // The seeded purchases leave ID_NOTAFISCAL out, so model, series, number and due date fall
        // back through coalesce to COMPRAS and PAGAR. PARCELA is filled in, so the instalment join
        // matches on it and not on the padded document number.
        q.SQL().SetText(
            "select coalesce(n.MODELO, c.MODELO) MODELO, coalesce(n.SERIE, c.SERIE) SERIE, "
            "coalesce(n.NUMERO, c.NOTAFISCAL) NOTAFISCAL, coalesce(pn.DATA_VENCTO, p.DATAVENCTO) DATAVENCTO, "
            "pm.DATAPAGTO, pm.VALORPAGO, pm.JUROPAGO, pm.DESCONTO, "
            "(select CODIGO_DOMINIO from TIPO_DF where CODIGO = c.MODELO) COD_ESP_NOTA, "
            "(select DESCRICAO from TIPO_DF where CODIGO = c.MODELO) DESCRICAO_MODELO, "
            "p.FORNECEDOR, pe.NOME_RAZAOSOCIAL NOME_FORNECEDOR, pm.CONTA, ct.NUMERO, p.HISTORICO, ch.NUMCHEQUE "
            "from COMPRAS c inner join PCCOMPRA pcc on (pcc.NUMPEDIDO = c.NUMPEDIDO) "
            "inner join PAGAR p on (p.COMPRA = pcc.NUMPEDIDO and (p.PARCELA = pcc.PARCELA or (p.PARCELA is null and "
            "p.NUMERO_DOCUMENTO = cast(lpad(pcc.NUMPEDIDO, 7, '0') || '/' || lpad(pcc.PARCELA, 2, 0) as CHAR(10))))) "
            "inner join PAGAMENTOS pm on (pm.ID = p.ID) inner join PESSOAS pe on (pe.CODIGO = p.FORNECEDOR) "
            "inner join CONTAS ct on (ct.CODIGO = pm.CONTA) left join NOTASFISCAIS n on (n.ID_NOTAFISCAL = "
            "c.ID_NOTAFISCAL) left join PARCELAS_NOTAFISCAL pn on (pn.ID_NOTAFISCAL = n.ID_NOTAFISCAL and pn.NUMERO = "
            "p.NUMERO_DOCUMENTO) left join CHEQUE_PAGAMENTO chp on (chp.PAGAR_ID = pm.ID and chp.PAGAMENTO_NUMPAG = "
            "pm.NUMPAG) left join CHEQUES ch on (ch.NUMLANCTO = chp.CHEQUE_NUMLANCTO) "
            "where pm.DATAPAGTO between :DATA_INICIAL and :DATA_FINAL and coalesce(n.MODELO, c.MODELO) is not null "
            "and coalesce(n.NUMERO, coalesce(c.NOTAFISCAL, 0)) <> 0");
        q.ParamByName("DATA_INICIAL")->SetAsDateTime(inicio);
        q.ParamByName("DATA_FINAL")->SetAsDateTime(fim);
        std::string s = "|0000|12345678000195|\r\n";
        // append takes the length snprintf returns, so a line has to stay below 1024 characters;
        // the seeded names and amounts are far shorter.
        char l[1024];
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            const std::string data = rtl::FormatDateTime("dd/mm/yyyy", q.FieldByName("DATAPAGTO")->AsDateTime());
            // Each payment gives a 5100 line and a 5110 line. Payment 1 has COD_ESP_NOTA 36,
            // series 1 and note 1, is due on 20 January and was paid on 2 January. The temporary
            // strings behind c_str() live until the whole statement ends, so the pointers hold
            // during the call.
            s.append(l, std::snprintf(l, sizeof l, "|5100|%d|%s||%d|%s|%s|%s|0|0|0|0|0|0|0|0|0|0|\r\n",
                                      q.FieldByName("COD_ESP_NOTA")->AsInteger(), q.FieldByName("SERIE")->AsString().c_str(),
                                      q.FieldByName("NOTAFISCAL")->AsInteger(),
                                      rtl::FormatDateTime("dd/mm/yyyy", q.FieldByName("DATAVENCTO")->AsDateTime()).c_str(),
                                      data.c_str(), q.FieldByName("VALORPAGO")->AsString().c_str()));
            s.append(l, std::snprintf(l, sizeof l, "|5110|%s|2101|5|%s||PAGTO NF %d %s|||\r\n", data.c_str(),
                                      q.FieldByName("VALORPAGO")->AsString().c_str(),
                                      q.FieldByName("NOTAFISCAL")->AsInteger(),
                                      q.FieldByName("NOME_FORNECEDOR")->AsString().c_str()));
        }
        tr.Commit();
        rtl::WriteFileBytes(pasta + "/DOMINIO_LC_12345678000195_20250101_20250131.txt", s, true);
    });
}

void BM_Dominio50000Pagamentos(benchmark::State& state) {
    db::TIBDatabase& bd = Base();
    const std::string a = Pasta("dominio-a"), b = Pasta("dominio-b");
    for (auto _ : state)
        bench::LadoALado(
            state, 5, "exportacao",
            [&](int) { return bench::Medir([&] { TDMExportar::GerarArquivoDominio(a, inicio, fim); }); }, "direto",
            [&](int) { return DominioDireto(bd, b); });
    // Worked out, not counted: two lines per payment plus the header, so 50,000 payments give
    // 100,001.
    state.counters["linhas"] = static_cast<double>(kPagamentos * 2 + 1);
    state.counters["bytes"] = static_cast<double>(rtl::FileSize(a + "/DOMINIO_LC_12345678000195_20250101_20250131.txt"));
}
BENCHMARK(BM_Dominio50000Pagamentos)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same note query, each XML written to its file.
bench::TTempo XMLDireto(db::TIBDatabase& bd, const std::string& pasta) {
    return bench::Medir([&] {
        db::TIBTransaction tr(&bd);
        tr.StartTransaction();
        db::TIBSQL q(&bd, &tr);
        // A CODIGO_DESTINATARIO of 0 makes its condition true whatever the row holds, which
        // switches the recipient filter off. The name occurs twice in the text and is set once
        // below.
        q.SQL().SetText(
            "select n.ID_NOTAFISCAL, n.MODELO, n.SERIE, n.NUMERO, n.SITUACAO, n.NFE_CHAVE, r.ARQUIVO_XML, "
            "n.NFE_PROTOCOLO_AUTORIZACAO, n.NFE_PROTOCOLO_CANCELAMENTO, n.NFE_DATAHORA_AUTORIZACAO from NOTASFISCAIS n "
            "inner join REPOSITORIO_XML r on (r.ID = n.REPOSITORIO_ID) where n.MODELO = :MODELO and "
            "coalesce(n.DATASAIDA, n.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and (:CODIGO_DESTINATARIO = 0 "
            "or n.CODIGO_DESTINATARIO = :CODIGO_DESTINATARIO) and n.SITUACAO in (0, 1, 3) order by n.MODELO, n.SERIE, "
            "n.NUMERO");
        q.ParamByName("MODELO")->SetAsString("55");
        q.ParamByName("DATA_INICIAL")->SetAsDateTime(inicio);
        q.ParamByName("DATA_FINAL")->SetAsDateTime(fim);
        q.ParamByName("CODIGO_DESTINATARIO")->SetAsInteger(0);
        // fopen creates a file but not its folder, so NFe has to exist before the first note is
        // written.
        std::filesystem::create_directories(pasta + "/NFe");
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            const std::string nome = pasta + "/NFe/" + q.FieldByName("NFE_CHAVE")->AsString() + "-nfe.xml";
            const std::string xml = q.FieldByName("ARQUIVO_XML")->AsString();
            // Binary mode and the explicit size write the XML without newline translation. Opening
            // and closing one file per note is part of the cost measured.
            FILE* f = std::fopen(nome.c_str(), "wb");
            std::fwrite(xml.data(), 1, xml.size(), f);
            std::fclose(f);
        }
        tr.Commit();
    });
}

void BM_XML5000Notas(benchmark::State& state) {
    db::TIBDatabase& bd = Base();
    const std::string a = Pasta("xml-a"), b = Pasta("xml-b");
    TOpcoesExportarDFe o;
    // Kinds other than NF-e are turned off to match XMLDireto, which selects model 55. Options not
    // named here keep the defaults of TOpcoesExportarDFe.
    o.NFCe = o.CTe = o.MDFe = o.NFSe = o.DFeDestinados = o.Eventos = false;
    for (auto _ : state)
        bench::LadoALado(
            state, 5, "exportacao",
            [&](int) { return bench::Medir([&] { TDMExportar::ExportarDFe(&bd, a, inicio, fim, o); }); }, "direto",
            [&](int) { return XMLDireto(bd, b); });
    // Counted from the folder, unlike linhas in the payment case, so it shows what the export left
    // on disk.
    state.counters["arquivos"] = static_cast<double>(rtl::FindFiles(a + "/NFe", "*.xml").size());
}
BENCHMARK(BM_XML5000Notas)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
