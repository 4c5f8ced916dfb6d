// SPED Fiscal block C of a month of 20,000 issued NF-e of five items each
// (bulk-inserted): the data module's writer of the issued notes against the
// same reads run as prepared statements writing the same lines with
// snprintf, side by side in rounds (bench::LadoALado: the median ratio,
// module over plain, wall and CPU). The line counts of both are compared.
// The same for the fiscal coupons: 20,000 coupons of five items of two
// printers over 28 reduced days, C400 to C490 with profile A's C460/C470.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "bench/sped_bloco_c.h"
#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

// The row counts are constants because the seeding loops and the amounts derived from them must
// agree: a note's total is kItens times 100 and the coupons' reduction totals come from kCupons.
const int kNotas = bench::Tamanho(20000);
const int kItens = bench::Tamanho(5);

// Fills the database on the first call and hands out the same connection afterwards. The connected
// check is what keeps a second call from inserting the same note numbers again, so the connection
// has to stay open between benchmarks.
db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_sped_notas.fdb");
    db::test::ExecuteStatements(
        bd, {"update PARAMETROS set CNPJ = '12.345.678/0001-95', INSCEST = '0734567800155' where EMPRESA = 1",
             "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO) values (7101, 'J', "
             "'CLIENTE', '33.445.566/0001-86', 0)"});
    // One transaction covers all the inserts, and the statement texts are set once, so each row
    // only binds new parameter values.
    db::TIBTransaction tr(&bd);
    tr.StartTransaction();
    db::TIBSQL n(&bd, &tr), i(&bd, &tr);
    n.SQL().SetText(
        "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO, TIPO, MODELO, SERIE, DATAEMISSAO, DATASAIDA, "
        "CODIGO_DESTINATARIO, NFE_CHAVE, TIPO_PAGAMENTO, FRETE_POR_CONTA, CRT, VALOR_TOTAL_NOTA, VALOR_TOTAL_PRODUTOS, "
        "VALOR_TOTAL_SERVICOS, VALOR_DESCONTO, BASECALC_ICMS, VALOR_ICMS) values (:N, :N, 0, 'S', '55', '1', :DATA, "
        ":DATA, 7101, :CHAVE, 0, '9', 3, :TOTAL, :TOTAL, 0, 0, :TOTAL, :ICMS)");
    i.SQL().SetText(
        "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, QUANTIDADE, UNIDADE, VALOR_TOTAL, CFOP, "
        "ICMS_CST, ICMS_BASECALC, ICMS, VALOR_ICMS) values (:N, :ITEM, :PRODUTO, 1, 'UN', 100, 5102, '000', 100, 18, "
        "18)");
    for (int k = 1; k <= kNotas; ++k) {
        char digitos[64];
        // Builds the first 43 digits of an NF-e access key: state, year and month, the CNPJ set in
        // PARAMETROS above, model 55, series 001, the nine-digit number, the emission type and an
        // eight-digit code. The number and the code both come from k, so each note gets its own
        // key.
        std::snprintf(digitos, sizeof digitos, "532501123456780001955500100%07d1%08d", k, k);
        const std::string chave = bench::ChaveComDigito(digitos);
        n.ParamByName("N")->SetAsInteger(k);
        // Days run from 1 to 28 (k = 27 gives 28, k = 28 gives 1), so each note falls inside the
        // period that both writers read.
        n.ParamByName("DATA")->SetAsDateTime(rtl::EncodeDate(2025, 1, 1 + k % 28));
        n.ParamByName("CHAVE")->SetAsString(chave);
        // The header totals must match the items inserted below: with five items of 100 taxed 18
        // each, the note carries 500 and 90.
        n.ParamByName("TOTAL")->SetAsCurrency(rtl::Currency(kItens * 100));
        n.ParamByName("ICMS")->SetAsCurrency(rtl::Currency(kItens * 18));
        n.ExecQuery();
        for (int j = 1; j <= kItens; ++j) {
            i.ParamByName("N")->SetAsInteger(k);
            i.ParamByName("ITEM")->SetAsInteger(j);
            // Product codes cycle through 1001 to 1050: k = 1, j = 1 gives 1007, and k = 9, j = 5
            // wraps to 1001.
            i.ParamByName("PRODUTO")->SetAsString(std::to_string(1001 + (k * kItens + j) % 50));
            i.ExecQuery();
        }
    }
    // The writers read in transactions of their own, which see these rows only once they are
    // committed.
    tr.Commit();
    return bd;
}

// Both bounds are inclusive in the queries. The last one is midnight at the start of the 31st,
// which is enough because the seeded dates carry no time of day.
const rtl::TDateTime inicio = rtl::EncodeDate(2025, 1, 1), fim = rtl::EncodeDate(2025, 1, 31);

using bench::TGerarBlocoC;

// Block C by the data module's writer given (profile A).
[[gnu::noinline]] bench::TTempo PeloModulo(db::TIBDatabase& bd, int& linhas, TGerarBlocoC Gerar) {
    // The count comes back through the reference while the return value carries the timing. Gerar
    // is a pointer to a member of TDMSPED, so the same wrapper serves the notes and the coupons.
    return bench::Medir([&] { linhas = bench::BlocoCSPED(bd, inicio, fim, Gerar); });
}

// A number as the file writes it: "," and no trailing zeros.
std::string Decimal(db::TField* f, int Casas) {
    // A null field is written as zero. Casas must be at least 1: the comma is what stops the loop
    // that strips zeros, and without it 100 would shrink to 1. With two places, 500 goes from
    // "500,00" to "500," to "500", 0.8 becomes "0,8" and zero becomes "0".
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", Casas, f->IsNull() ? 0.0 : f->AsFloat());
    std::string s = b;
    for (char& ch : s)
        if (ch == '.') ch = ',';
    while (s.back() == '0') s.pop_back();
    // The comma is last only when all decimals were zeros, and then it goes too.
    if (s.back() == ',') s.pop_back();
    return s;
}
std::string Moeda(db::TField* f) { return Decimal(f, 2); }

// The lines a plain writer builds in l, counted, from the block's opening.
struct TSaidaDireta {
    // Resets the caller's count before writing the opening line, so a count left from an earlier
    // round does not add up.
    explicit TSaidaDireta(int& Linhas) : linhas(Linhas) {
        linhas = 0;
        (*this)(std::snprintf(l, sizeof l, "|C001|0|\r\n"));
    }
    // Takes snprintf's return value as the length of the line now in l. The argument is evaluated
    // first, so the buffer is already filled when the body copies it. snprintf returns the length
    // it wanted to write, so a line has to fit in l with its terminator.
    void operator()(int n) {
        texto.append(l, static_cast<size_t>(n));
        ++linhas;
    }
    // The block's closing line.
    void Fechar() {
        (*this)(std::snprintf(l, sizeof l, "|C990|%d|\r\n", linhas + 1));
        // Makes the text count as used, so the optimiser cannot drop the work of building it.
        benchmark::DoNotOptimize(texto.data());
    }
    std::string texto;
    // One buffer serves all the lines; each is appended to texto before the next snprintf
    // overwrites it.
    char l[1024];
    // Refers to the caller's variable, which must outlive this object. The closing line prints
    // this value plus one because it counts itself: a block with only its opening and closing
    // lines ends in |C990|2|.
    int& linhas;
};

// The same reads as prepared statements: the notes with their texts, the
// items walked with them; C100 and C190 written with snprintf.
[[gnu::noinline]] bench::TTempo Direto(db::TIBDatabase& bd, int& linhas) {
    // The transaction, the statements, the fetching, the formatting and the commit all happen
    // inside the measured call, as part of the plain writer's cost.
    return bench::Medir([&] {
        db::TIBTransaction tr(&bd);
        tr.StartTransaction();
        TSaidaDireta linha(linhas);
        auto& l = linha.l;
        // Declared after the transaction, so the statements are destroyed before it.
        db::TIBSQL n(&bd, &tr), i(&bd, &tr), t(&bd, &tr);
        // The order by ID_NOTAFISCAL is what lets the item cursor below be walked in step with
        // this one.
        n.SQL().SetText(
            "select n.ID_NOTAFISCAL, n.CODIGO_DESTINATARIO, n.SERIE, n.NUMERO, n.NFE_CHAVE, n.DATAEMISSAO, n.DATASAIDA, "
            "n.VALOR_TOTAL_NOTA, n.VALOR_DESCONTO, n.VALOR_TOTAL_PRODUTOS, n.BASECALC_ICMS, n.VALOR_ICMS from "
            "NOTASFISCAIS n where coalesce(n.DATASAIDA, n.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and "
            "n.MODELO in ('01', '1B', '04', '55', '65') and n.SITUACAO in (0, 1) order by n.ID_NOTAFISCAL");
        // Repeats the filter of the notes' query and sorts by the same key first. The two must
        // stay identical: an item of a note that the first query leaves out would never match an
        // id, the cursor would stop there, and the notes after it would get no items.
        i.SQL().SetText(
            "select i.ID_NOTAFISCAL, i.CFOP, i.ICMS_CST, i.ICMS, i.VALOR_TOTAL, i.ICMS_BASECALC, i.VALOR_ICMS from "
            "NOTASFISCAIS n inner join ITENS_NOTAFISCAL i on (i.ID_NOTAFISCAL = n.ID_NOTAFISCAL) where "
            "coalesce(n.DATASAIDA, n.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and n.MODELO in ('01', '1B', "
            "'04', '55', '65') and n.SITUACAO in (0, 1) order by i.ID_NOTAFISCAL, i.ITEM");
        t.SQL().SetText("select nt.TEXTO from NOTASFISCAIS_TEXTOS nt where nt.ID_NOTAFISCAL = :ID");
        // Both cursors get the same period and are open together before the walk starts.
        for (db::TIBSQL* q : {&n, &i}) {
            q->ParamByName("DATA_INICIAL")->SetAsDateTime(inicio);
            q->ParamByName("DATA_FINAL")->SetAsDateTime(fim);
            q->ExecQuery();
        }
        for (; !n.Eof(); n.Next()) {
            const int id = n.Fields(0)->AsInteger();
            const std::string total = Moeda(n.Fields(7));
            // The strings behind the c_str() calls are temporaries that live until the end of this
            // whole statement, so the pointers are still valid while snprintf runs. The number is
            // padded to nine digits: note 1 prints 000000001.
            linha(std::snprintf(
                l, sizeof l, "|C100|1|0|%s|55|00|%s|%09d|%s|%s|%s|%s|0|%s|0|%s|9|0|0|0|%s|%s|0|0|0|0|0|0|0|\r\n",
                n.Fields(1)->AsString().c_str(), n.Fields(2)->AsString().c_str(), n.Fields(3)->AsInteger(),
                n.Fields(4)->AsString().c_str(), rtl::FormatDateTime("ddmmyyyy", n.Fields(5)->AsDateTime()).c_str(),
                rtl::FormatDateTime("ddmmyyyy", n.Fields(6)->AsDateTime()).c_str(), total.c_str(),
                Moeda(n.Fields(8)).c_str(), Moeda(n.Fields(9)).c_str(), Moeda(n.Fields(10)).c_str(),
                Moeda(n.Fields(11)).c_str()));
            // One lookup per note, as a writer that needs the note's texts would make. Only the
            // presence of a row is looked at; the text goes into no line.
            t.ParamByName("ID")->SetAsInteger(id);
            t.ExecQuery();
            benchmark::DoNotOptimize(t.Eof());
            // Closed so the statement can be run again with the next note's ID.
            t.Close();
            // Declared inside the loop so the sums start from zero for each note.
            double valor = 0, base = 0, icms = 0, aliquota = 0;
            int cfop = 0;
            std::string cst;
            // Consumes the items of the current note and leaves the cursor on the first item of
            // the next one. CST, CFOP and rate are taken from the last item, and one C190 per note
            // is enough because the seeded items share all three. Five items add up to 500, 500
            // and 90, giving |C190|000|5102|18|500|500|90|0|0|0|0||.
            for (; !i.Eof() && i.Fields(0)->AsInteger() == id; i.Next()) {
                cfop = i.Fields(1)->AsInteger();
                cst = i.Fields(2)->AsString();
                aliquota = i.Fields(3)->AsFloat();
                valor += i.Fields(4)->AsFloat();
                base += i.Fields(5)->AsFloat();
                icms += i.Fields(6)->AsFloat();
            }
            linha(std::snprintf(l, sizeof l, "|C190|%s|%d|%g|%g|%g|%g|0|0|0|0||\r\n", cst.c_str(), cfop, aliquota,
                                valor, base, icms));
        }
        // Each note has written two lines, so 20,000 notes with the opening and closing lines make
        // a count of 40,002.
        linha.Fechar();
        tr.Commit();
    });
}

// The module's writer and the plain one side by side.
void BlocoCLadoALado(benchmark::State& state, db::TIBDatabase& bd, TGerarBlocoC Gerar,
                     bench::TTempo (*Simples)(db::TIBDatabase&, int&)) {
    // The lambdas fix the database and the writer, leaving two callables that differ only in who
    // writes the block and that report their line count in n.
    bench::LinhasLadoALado(
        state, [&](int& n) { return PeloModulo(bd, n, Gerar); }, [&](int& n) { return Simples(bd, n); });
}

void BM_BlocoCNotasLadoALado(benchmark::State& state) {
    // Base() is an argument, so the database is created and filled before the comparison starts
    // and stays out of its timings.
    BlocoCLadoALado(state, Base(), &TDMSPED::GerarRegistrosC100, Direto);
}
// A single benchmark iteration is enough because the rounds are repeated inside the side-by-side
// helper.
BENCHMARK(BM_BlocoCNotasLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// ---- Fiscal coupons ----------------------------------------------------------------------

const int kCupons = bench::Tamanho(20000);
constexpr int kImpressoras = 2;
constexpr int kDias = 28;

// Two printers with a Z reduction (totalisers T1800 and F1) on each of 28
// days of January, and 20,000 coupons of five items (four at 18 %, one
// under substitution), one in a hundred cancelled.
db::TIBDatabase& BaseCupons() {
    // The coupons go into the same database as the notes, which are created first if they are not
    // there yet.
    db::TIBDatabase& bd = Base();
    // Keeps a repeated call from inserting the same printers, reductions and coupons twice.
    static bool feita = false;
    if (feita) return bd;
    feita = true;
    db::TIBTransaction tr(&bd);
    tr.StartTransaction();
    db::TIBSQL e(&bd, &tr), z(&bd, &tr), zt(&bd, &tr), c(&bd, &tr), i(&bd, &tr);
    e.SQL().SetText("insert into IMPFISCAIS (IMPFISCAL_ID, MODELO, DESCRICAO, NR_SERIE, NR_CAIXA) values (:ID, 1, "
                    ":DESCRICAO, :SERIE, :ID)");
    z.SQL().SetText("insert into REDUCAOZ (IMPFISCAL_ID, DATA, COO, CRZ, CRO, VENDA_BRUTA, GRANDE_TOTAL) values (:ID, "
                    ":DATA, :COO, :CRZ, 1, :VENDA, :GT)");
    zt.SQL().SetText("insert into REDUCAOZ_TOTAIS (IMPFISCAL_ID, DATA, CODIGO_TOTALIZADOR, VALOR, NUMERO_TOTALIZADOR) "
                     "values (:ID, :DATA, :CODIGO, :VALOR, :NUMERO)");
    // The fixed totals agree with five of the items inserted below: 50 is 5 x 10, 0.80 is 5 x 0.16
    // and 3.75 is 5 x 0.75.
    c.SQL().SetText("insert into CUPOM_FISCAL (ID_CUPOMFISCAL, DATA_MOVIMENTO, MODELO, COO, SITUACAO, VALOR_TOTAL, "
                    "VALOR_DESCONTO, VALOR_ACRESCIMO, VALOR_TOTAL_PIS, VALOR_TOTAL_COFINS, DATAHORA_EMISSAO, "
                    "IMPFISCAL_ID) values (:ID, :DATA, '2D', :ID, :SITUACAO, 50, 0, 0, 0.80, 3.75, :DATA, :ECF)");
    i.SQL().SetText("insert into ITEM_CUPOMFISCAL (ID_CUPOMFISCAL, ITEM, COD_ITEM, DESCRICAO, CFOP, QUANTIDADE, "
                    "UNIDADE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, VALOR_ACRESCIMO, ICMS_CST, ICMS_BASECALC, "
                    "ICMS, VALOR_ICMS, PIS_CST, PIS_BASECALC, PIS, VALOR_PIS, COFINS_CST, COFINS_BASECALC, COFINS, "
                    "VALOR_COFINS, CODIGO_TOTALIZADOR, NUMERO_TOTALIZADOR, RATEIO_DESCONTO, RATEIO_ACRESCIMO, "
                    "CANCELADO) values (:ID, :ITEM, :PRODUTO, 'PRODUTO', :CFOP, 1, 'UN', 10, 10, 0, 0, :CST, :BASE, "
                    ":ALIQUOTA, :ICMS, '01', 10, 1.65, 0.16, '01', 10, 7.6, 0.75, :TOTALIZADOR, :NUMERO, 0, 0, 0)");
    // Integer division: 20,000 / 56 gives 357, and the eight coupons left over do not enter the
    // reduction totals. At least 56 coupons are needed for a value above zero, which the read of
    // the totalisers filters on.
    const int porDia = kCupons / (kImpressoras * kDias);
    for (int ecf = 1; ecf <= kImpressoras; ++ecf) {
        e.ParamByName("ID")->SetAsInteger(ecf);
        e.ParamByName("DESCRICAO")->SetAsString("CAIXA " + std::to_string(ecf));
        e.ParamByName("SERIE")->SetAsString("BE0123456789" + std::to_string(ecf));
        e.ExecQuery();
        for (int dia = 1; dia <= kDias; ++dia) {
            const rtl::TDateTime data = rtl::EncodeDate(2025, 1, dia);
            z.ParamByName("ID")->SetAsInteger(ecf);
            z.ParamByName("DATA")->SetAsDate(data);
            z.ParamByName("COO")->SetAsInteger(dia * 1000);
            z.ParamByName("CRZ")->SetAsInteger(dia);
            z.ParamByName("VENDA")->SetAsCurrency(rtl::Currency(porDia * 50));
            // Accumulates over the days: 17,850 on day 1, 35,700 on day 2, up to 499,800 on day
            // 28.
            z.ParamByName("GT")->SetAsCurrency(rtl::Currency(dia * porDia * 50));
            z.ExecQuery();
            // The two totalisers split the day's sales as the items do, four fifths and one fifth:
            // 14,280 and 3,570 add up to 17,850. Code and number must equal those given to the
            // items further down, because the C425 lines are found by both.
            for (const auto& [codigo, valor, numero] :
                 {std::tuple{"T1800", porDia * 40, 1}, std::tuple{"F1", porDia * 10, 0}}) {
                zt.ParamByName("ID")->SetAsInteger(ecf);
                zt.ParamByName("DATA")->SetAsDate(data);
                zt.ParamByName("CODIGO")->SetAsString(codigo);
                zt.ParamByName("VALOR")->SetAsCurrency(rtl::Currency(valor));
                zt.ParamByName("NUMERO")->SetAsInteger(numero);
                zt.ExecQuery();
            }
        }
    }
    for (int k = 1; k <= kCupons; ++k) {
        const int ecf = 1 + k % kImpressoras;
        // Dividing by the number of printers first makes the day independent of the printer. With
        // k % 28 alone, the even k of printer 1 would reach only odd days. As written, k = 2 is
        // printer 1 on day 2, k = 3 is printer 2 on day 2 and k = 56 is printer 1 back on day 1.
        const rtl::TDateTime data = rtl::EncodeDate(2025, 1, 1 + (k / kImpressoras) % kDias);
        c.ParamByName("ID")->SetAsInteger(k);
        c.ParamByName("DATA")->SetAsDate(data);
        // Gives 200 cancelled coupons in 20,000. Multiples of 100 are even, so all of them belong
        // to printer 1.
        c.ParamByName("SITUACAO")->SetAsInteger(k % 100 == 0 ? 1 : 0);
        c.ParamByName("ECF")->SetAsInteger(ecf);
        c.ExecQuery();
        for (int j = 1; j <= kItens; ++j) {
            // The last item of each coupon is the one under substitution: CFOP 5405, CST 060, no
            // base, rate or tax, totaliser F1. The others pay 18 % of 10, which is 1.80.
            const bool st = j == kItens;
            i.ParamByName("ID")->SetAsInteger(k);
            i.ParamByName("ITEM")->SetAsInteger(j);
            i.ParamByName("PRODUTO")->SetAsString(std::to_string(1001 + (k * kItens + j) % 50));
            i.ParamByName("CFOP")->SetAsInteger(st ? 5405 : 5102);
            i.ParamByName("CST")->SetAsString(st ? "060" : "000");
            i.ParamByName("BASE")->SetAsCurrency(rtl::Currency(st ? 0 : 10));
            i.ParamByName("ALIQUOTA")->SetAsFloat(st ? 0 : 18);
            i.ParamByName("ICMS")->SetAsCurrency(st ? rtl::Currency() : rtl::Currency::FromDouble(1.8));
            i.ParamByName("TOTALIZADOR")->SetAsString(st ? "F1" : "T1800");
            i.ParamByName("NUMERO")->SetAsInteger(st ? 0 : 1);
            i.ExecQuery();
        }
    }
    tr.Commit();
    return bd;
}

// The same reads as prepared statements (the reduced days' items, the
// printers, their reductions and totalisers, each day's coupons with their
// items), summed in maps and written with snprintf.
[[gnu::noinline]] bench::TTempo CuponsDireto(db::TIBDatabase& bd, int& linhas) {
    return bench::Medir([&] {
        db::TIBTransaction tr(&bd);
        tr.StartTransaction();
        TSaidaDireta linha(linhas);
        auto& l = linha.l;
        // Shared by two of the maps: the summary by item uses the unit, quantity, value, PIS and
        // COFINS, the analytic one the value, base and ICMS.
        struct TSoma {
            std::string Unidade;
            double Quantidade = 0, Valor = 0, PIS = 0, COFINS = 0, Base = 0, ICMS = 0;
        };
        using TDia = std::pair<int, int>;
        // The item comes last in the key so that the entries of one totaliser on one day of one
        // printer stand next to each other and can be read as a range.
        std::map<std::tuple<int, int, std::string, int, std::string>, TSoma> resumos;   // ecf, dia, totalizador, n.º, item
        std::map<std::tuple<int, int, std::string, int, double>, TSoma> analiticos;     // ecf, dia, CST, CFOP, alíquota
        std::map<TDia, std::pair<double, double>> pisCofins;
        db::TIBSQL q(&bd, &tr), e(&bd, &tr), z(&bd, &tr), t(&bd, &tr), c(&bd, &tr);
        // Leaves out cancelled coupons, cancelled items, items without a CST and days without a
        // reduction, so the sums below need no checks of their own.
        q.SQL().SetText(
            "select c.IMPFISCAL_ID, c.DATA_MOVIMENTO, i.NUMERO_TOTALIZADOR, i.CODIGO_TOTALIZADOR, i.COD_ITEM, "
            "i.UNIDADE, i.QUANTIDADE, coalesce(i.VALOR_TOTAL, 0) - coalesce(i.VALOR_DESCONTO, 0) - "
            "coalesce(i.RATEIO_DESCONTO, 0) VALOR, i.VALOR_PIS, i.VALOR_COFINS, i.ICMS, i.CFOP, i.ICMS_CST, "
            "i.ICMS_BASECALC, i.VALOR_ICMS from CUPOM_FISCAL c inner join ITEM_CUPOMFISCAL i on (i.ID_CUPOMFISCAL = "
            "c.ID_CUPOMFISCAL) where c.DATA_MOVIMENTO between :DATA_INICIAL and :DATA_FINAL and c.SITUACAO = 0 and "
            "coalesce(i.ICMS_CST, '') <> '' and coalesce(i.CANCELADO, 0) = 0 and exists (select 1 from REDUCAOZ z "
            "where z.IMPFISCAL_ID = c.IMPFISCAL_ID and z.DATA = c.DATA_MOVIMENTO) order by c.ID_CUPOMFISCAL, i.ITEM");
        q.ParamByName("DATA_INICIAL")->SetAsDate(inicio);
        q.ParamByName("DATA_FINAL")->SetAsDate(fim);
        // One pass feeds the three maps. Indexing a missing key creates an entry whose sums start
        // at zero.
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            // The whole part of a TDateTime is its day, so any time of day is dropped. The
            // reductions' dates are converted the same way below, which is what makes the keys
            // match.
            const int ecf = q.Fields(0)->AsInteger(), dia = static_cast<int>(q.Fields(1)->AsDateTime());
            // Code and item are trimmed here and the totaliser's code is trimmed again before the
            // lookup; padding left on one side only would make the lookup miss.
            TSoma& r = resumos[{ecf, dia, rtl::Trim(q.Fields(3)->AsString()), q.Fields(2)->AsInteger(),
                                 rtl::Trim(q.Fields(4)->AsString())}];
            r.Unidade = q.Fields(5)->AsString();
            r.Quantidade += q.Fields(6)->AsFloat();
            r.Valor += q.Fields(7)->AsFloat();
            r.PIS += q.Fields(8)->AsFloat();
            r.COFINS += q.Fields(9)->AsFloat();
            auto& p = pisCofins[{ecf, dia}];
            p.first += q.Fields(8)->AsFloat();
            p.second += q.Fields(9)->AsFloat();
            TSoma& a = analiticos[{ecf, dia, q.Fields(12)->AsString(), q.Fields(11)->AsInteger(), q.Fields(10)->AsFloat()}];
            a.Valor += q.Fields(7)->AsFloat();
            a.Base += q.Fields(13)->AsFloat();
            a.ICMS += q.Fields(14)->AsFloat();
        }
        q.Close();
        e.SQL().SetText("select e.IMPFISCAL_ID, e.DESCRICAO, e.NR_SERIE, e.NR_CAIXA from IMPFISCAIS e where exists "
                        "(select 1 from REDUCAOZ r where r.IMPFISCAL_ID = e.IMPFISCAL_ID and r.DATA between "
                        ":DATA_INICIAL and :DATA_FINAL) order by e.IMPFISCAL_ID");
        z.SQL().SetText("select DATA, CRO, CRZ, COO, GRANDE_TOTAL, VENDA_BRUTA from REDUCAOZ where IMPFISCAL_ID = :ID "
                        "and DATA between :DATA_INICIAL and :DATA_FINAL order by DATA");
        t.SQL().SetText("select CODIGO_TOTALIZADOR, VALOR, NUMERO_TOTALIZADOR, DESCRICAO_TOTALIZADOR from "
                        "REDUCAOZ_TOTAIS where IMPFISCAL_ID = :ID and DATA = :DATA and VALOR > 0");
        // The left join keeps a coupon without items as one row with null item fields, so it still
        // gets its C460. The order by coupon keeps its rows together, which the change of id below
        // relies on.
        c.SQL().SetText(
            "select c.ID_CUPOMFISCAL, c.MODELO, c.SITUACAO, c.COO, c.DATA_MOVIMENTO, c.VALOR_TOTAL, c.VALOR_TOTAL_PIS, "
            "c.VALOR_TOTAL_COFINS, c.CPFCNPJ_DESTINATARIO, c.NOME_DESTINATARIO, i.COD_ITEM, i.QUANTIDADE, i.UNIDADE, "
            "i.VALOR_TOTAL ITEM_TOTAL, i.ICMS_CST, i.CFOP, i.ICMS, i.VALOR_PIS, i.VALOR_COFINS, i.CANCELADO from "
            "CUPOM_FISCAL c left join ITEM_CUPOMFISCAL i on (i.ID_CUPOMFISCAL = c.ID_CUPOMFISCAL) where "
            "c.DATA_MOVIMENTO = :DATA and c.IMPFISCAL_ID = :ID order by c.ID_CUPOMFISCAL, i.ITEM");
        e.ParamByName("DATA_INICIAL")->SetAsDate(inicio);
        e.ParamByName("DATA_FINAL")->SetAsDate(fim);
        // The printers are copied out and their cursor is closed before the loop runs the other
        // statements for each of them.
        std::vector<std::tuple<int, std::string, std::string, std::string>> impressoras;
        for (e.ExecQuery(); !e.Eof(); e.Next())
            impressoras.emplace_back(e.Fields(0)->AsInteger(), e.Fields(1)->AsString(), e.Fields(2)->AsString(),
                                     e.Fields(3)->AsString());
        e.Close();
        for (const auto& [ecf, descricao, serie, caixa] : impressoras) {
            linha(std::snprintf(l, sizeof l, "|C400|2D|%s|%s|%s|\r\n", descricao.c_str(), serie.c_str(), caixa.c_str()));
            z.ParamByName("ID")->SetAsInteger(ecf);
            z.ParamByName("DATA_INICIAL")->SetAsDate(inicio);
            z.ParamByName("DATA_FINAL")->SetAsDate(fim);
            for (z.ExecQuery(); !z.Eof(); z.Next()) {
                const rtl::TDateTime data = z.Fields(0)->AsDateTime();
                const int dia = static_cast<int>(data);
                const std::string ddmmyyyy = rtl::FormatDateTime("ddmmyyyy", data);
                linha(std::snprintf(l, sizeof l, "|C405|%s|%s|%s|%s|%s|%s|\r\n", ddmmyyyy.c_str(),
                                    z.Fields(1)->AsString().c_str(), z.Fields(2)->AsString().c_str(),
                                    z.Fields(3)->AsString().c_str(), Moeda(z.Fields(4)).c_str(),
                                    Moeda(z.Fields(5)).c_str()));
                // Searched with find because indexing would add an empty entry for a day without
                // counted items. Such a day, or one with both sums at zero, gets no C410.
                const auto pc = pisCofins.find({ecf, dia});
                if (pc != pisCofins.end() && (pc->second.first > 0 || pc->second.second > 0))
                    linha(std::snprintf(l, sizeof l, "|C410|%.2f|%.2f|\r\n", pc->second.first, pc->second.second));
                t.ParamByName("ID")->SetAsInteger(ecf);
                t.ParamByName("DATA")->SetAsDate(data);
                for (t.ExecQuery(); !t.Eof(); t.Next()) {
                    const std::string codigo = rtl::Trim(t.Fields(0)->AsString());
                    const int numero = t.Fields(2)->AsInteger();
                    linha(std::snprintf(l, sizeof l, "|C420|%s|%s|%d|%s|\r\n", codigo.c_str(), Moeda(t.Fields(1)).c_str(),
                                        numero, t.Fields(3)->AsString().c_str()));
                    // An empty item sorts before any other, so lower_bound lands on the first
                    // entry of this totaliser. The loop ends as soon as printer, day, code or
                    // number changes.
                    for (auto r = resumos.lower_bound({ecf, dia, codigo, numero, std::string()});
                         r != resumos.end() && std::get<0>(r->first) == ecf && std::get<1>(r->first) == dia &&
                         std::get<2>(r->first) == codigo && std::get<3>(r->first) == numero;
                         ++r)
                        linha(std::snprintf(l, sizeof l, "|C425|%s|%.3f|%s|%.2f|%.2f|%.2f|\r\n",
                                            std::get<4>(r->first).c_str(), r->second.Quantidade,
                                            r->second.Unidade.c_str(), r->second.Valor, r->second.PIS,
                                            r->second.COFINS));
                }
                // Closed here, as the coupons' cursor is below, so that it can be run again for
                // the next day.
                t.Close();
                c.ParamByName("DATA")->SetAsDate(data);
                c.ParamByName("ID")->SetAsInteger(ecf);
                // Zero stands for no coupon yet; it works because the seeded coupon numbers start
                // at 1.
                int atual = 0;
                bool cancelado = false;
                for (c.ExecQuery(); !c.Eof(); c.Next()) {
                    const int id = c.Fields(0)->AsInteger();
                    // Each row is an item, so the coupon's C460 is written only when the id
                    // changes, and its cancelled state is kept for the rows that follow.
                    if (id != atual) {
                        atual = id;
                        cancelado = c.Fields(2)->AsInteger() != 0;
                        if (cancelado)
                            linha(std::snprintf(l, sizeof l, "|C460|%s|02|%s|||||||\r\n",
                                                c.Fields(1)->AsString().c_str(), c.Fields(3)->AsString().c_str()));
                        else
                            linha(std::snprintf(l, sizeof l, "|C460|%s|00|%s|%s|%s|%s|%s|%s|%s|\r\n",
                                                c.Fields(1)->AsString().c_str(), c.Fields(3)->AsString().c_str(),
                                                ddmmyyyy.c_str(), Moeda(c.Fields(5)).c_str(),
                                                Moeda(c.Fields(6)).c_str(), Moeda(c.Fields(7)).c_str(),
                                                c.Fields(8)->AsString().c_str(), c.Fields(9)->AsString().c_str()));
                    }
                    // A cancelled coupon is just its C460, and the null item of a coupon without
                    // items writes nothing. A normal coupon of five items makes six lines.
                    if (cancelado || c.Fields(10)->IsNull()) continue;
                    const std::string q3 = Decimal(c.Fields(11), 3);
                    // The quantity is printed a second time in the next field when the item itself
                    // is cancelled, otherwise that field is 0. A quantity of 1 prints as "1",
                    // since Decimal strips the three zeros.
                    linha(std::snprintf(l, sizeof l, "|C470|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\r\n",
                                        c.Fields(10)->AsString().c_str(), q3.c_str(),
                                        c.Fields(19)->AsInteger() != 0 ? q3.c_str() : "0",
                                        c.Fields(12)->AsString().c_str(), Moeda(c.Fields(13)).c_str(),
                                        c.Fields(14)->AsString().c_str(), c.Fields(15)->AsString().c_str(),
                                        Moeda(c.Fields(16)).c_str(), Moeda(c.Fields(17)).c_str(),
                                        Moeda(c.Fields(18)).c_str()));
                }
                c.Close();
                // Starts from the smallest possible key of the day. For 357 coupons with none
                // cancelled this gives two lines: CST 000 at 18 with 14,280 of value and base and
                // 2,570.40 of tax, and CST 060 at 0 with 3,570 of value.
                for (auto a = analiticos.lower_bound({ecf, dia, std::string(), 0, 0.0});
                     a != analiticos.end() && std::get<0>(a->first) == ecf && std::get<1>(a->first) == dia; ++a)
                    linha(std::snprintf(l, sizeof l, "|C490|%s|%d|%g|%.2f|%.2f|%.2f||\r\n",
                                        std::get<2>(a->first).c_str(), std::get<3>(a->first), std::get<4>(a->first),
                                        a->second.Valor, a->second.Base, a->second.ICMS));
            }
            // The reductions are read again for the next printer, so the cursor is closed first.
            z.Close();
        }
        linha.Fechar();
        tr.Commit();
    });
}

void BM_BlocoCCuponsLadoALado(benchmark::State& state) {
    // As with the notes, the seeding happens while the arguments are evaluated, before any timing.
    BlocoCLadoALado(state, BaseCupons(), &TDMSPED::GerarRegistrosC400, CuponsDireto);
}
BENCHMARK(BM_BlocoCCuponsLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
