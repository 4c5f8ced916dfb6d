// SPED Fiscal blocks 0 and C of a month of 20,000 booked purchases of five
// items each (bulk-inserted): the data module's register writers against
// the same reads run as prepared statements writing the same lines with
// snprintf, both side by side in rounds (bench::LadoALado: the median ratio,
// module over plain, wall and CPU). The line counts of both are compared.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/SelecoesSPED.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

const int kCompras = bench::Tamanho(20000);
// Item ids are built as n * 10 + k, which stays unique only up to ten items a purchase: an
// eleventh item of purchase 1 would get 21, the id of the first item of purchase 2.
const int kItens = bench::Tamanho(5);

void Executar(db::TIBDatabase& bd, const std::vector<std::string>& sql) { db::test::ExecuteStatements(bd, sql); }

// Fills the database on the first call and hands back the same connected object afterwards. The
// object is static, so the reference stays valid for the rest of the run.
db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_sped_blocos.fdb");
    // Rows that others point to come first: the section and unit before the products, the address
    // before the person, and each person before the supplier or accountant row that uses its code.
    std::vector<std::string> sql = {
        "update PARAMETROS set CNPJ = '12.345.678/0001-95', INSCEST = '0734567800155' where EMPRESA = 1",
        "update or insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL') matching (CODIGO)",
        "update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1) matching (UNIDADE)",
        // The supplier's address, with its municipality, as record 0150 asks.
        "insert into ENDERECOS (ID, TIPO, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) select first 1 7001, 0, "
        "'RUA DO FORNECEDOR', '100', 'CENTRO', '01001-000', CODIGO from CIDADES where IBGE = 3550308",
        "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, RG_IE, SITUACAO, ENDERECO) values (7001, "
        "'J', 'FORNECEDOR', '77.889.900/0001-66', '110042490114', 0, 7001)",
        "insert into FORNECEDORES (CODIGO) values (7001)",
        "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO) values (7002, 'F', "
        "'CONTADORA', '529.982.247-25', 0)",
        "insert into CONTABILISTA (CODIGO, CRC, EMPRESA) values (7002, 'DF-1', 1)"};
    // Codes 1001 to 1050, exactly the range the purchase items draw from further down.
    for (int p = 1; p <= 50; ++p)
        sql.push_back("insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, NCM, "
                      "TIPO) values ('" + std::to_string(1000 + p) + "', 'PRODUTO " + std::to_string(p) +
                      "', 1, 'UN', 1, 7001, '10063021', 0)");
    Executar(bd, sql);
    // The purchases in one transaction, every statement prepared once.
    db::TIBTransaction tr(&bd);
    tr.StartTransaction();
    // All five share one transaction, and each keeps its text through the whole loop, with only
    // the parameters changing between executions.
    db::TIBSQL m(&bd, &tr), c(&bd, &tr), d(&bd, &tr), r(&bd, &tr), i(&bd, &tr);
    m.SQL().SetText("insert into SINTEGRA_R50M (ID_R50M, MODELO, SERIE, SITUACAO, CHAVE_NFE) values (:ID, '55', '1', "
                    "0, :CHAVE)");
    // N serves as order number, note number and ID_R50M at once, which ties the purchase to the
    // SINTEGRA_R50M row of the same id. DATA fills both the invoice and the entry date.
    c.SQL().SetText("insert into COMPRAS (NUMPEDIDO, TIPO, TIPO_NOTA_FISCAL, MODELO, SERIE, NOTAFISCAL, FORNECEDOR, "
                    "DATAFATURA, DATAENTRADA, SUBTOTAL, ID_R50M, CHAVE_DFE, MODALIDADE_FRETE) values (:N, 'CP', 1, '55', '1', "
                    ":N, 7001, :DATA, :DATA, :TOTAL, :N, :CHAVE, '9')");
    // One row per purchase with the whole note's total, since all its items share CFOP 2102 and
    // the 12% rate.
    d.SQL().SetText("insert into SINTEGRA_R50D (ID_R50M, CFOP, ALIQUOTA, VALOR_TOTAL, BASECALC_ICMS, VALOR_ICMS) "
                    "values (:N, 2102, 12, :TOTAL, :TOTAL, :ICMS)");
    r.SQL().SetText("insert into SINTEGRA_R54 (ID_R54, ID_R50M, CFOP, ALIQUOTA, VALOR_TOTAL, BASECALC_ICMS, "
                    "VALOR_ICMS) values (:ID, :N, 2102, 12, :VALOR, :VALOR, :ICMS)");
    // ID_R54 links the item to its own SINTEGRA_R54 row, which holds the same value and ICMS.
    i.SQL().SetText("insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                    "VALORTOTAL, CFOP, CST_ICMS, ICMS, ID_R54) values (:N, :ITEM, :PRODUTO, 1, 'UN', 1, :VALOR, "
                    ":VALOR, 2102, '000', 12, :ID)");
    for (int n = 1; n <= kCompras; ++n) {
        char digitos[64];
        // The number n goes in twice, padded to seven and to eight digits, so the key keeps a
        // fixed length and differs for each purchase while n has at most seven digits.
        std::snprintf(digitos, sizeof digitos, "352501778899000001665500100%07d1%08d", n, n);
        const std::string chave = bench::ChaveComDigito(digitos);
        // Days 1 to 28: n = 27 falls on the 28th and n = 28 on the 1st again, so every purchase
        // lies within the period that is reported.
        const rtl::TDateTime data = rtl::EncodeDate(2025, 1, 1 + n % 28);
        // Whole currency units, not cents: five items of 100 make 500, and their ICMS of 12 each
        // makes 60. The sums of the item rows therefore match the totals stored for the note.
        const rtl::Currency total(kItens * 100);
        // The SINTEGRA_R50M row is inserted before the purchase, the SINTEGRA_R50D row and the
        // items that carry its id; in the inner loop each SINTEGRA_R54 row likewise precedes its
        // item.
        m.ParamByName("ID")->SetAsInteger(n);
        m.ParamByName("CHAVE")->SetAsString(chave);
        m.ExecQuery();
        c.ParamByName("N")->SetAsInteger(n);
        c.ParamByName("DATA")->SetAsDateTime(data);
        c.ParamByName("TOTAL")->SetAsCurrency(total);
        c.ParamByName("CHAVE")->SetAsString(chave);
        c.ExecQuery();
        d.ParamByName("N")->SetAsInteger(n);
        d.ParamByName("TOTAL")->SetAsCurrency(total);
        d.ParamByName("ICMS")->SetAsCurrency(rtl::Currency(kItens * 12));
        d.ExecQuery();
        for (int k = 1; k <= kItens; ++k) {
            const int id = n * 10 + k;
            r.ParamByName("ID")->SetAsInteger(id);
            r.ParamByName("N")->SetAsInteger(n);
            r.ParamByName("VALOR")->SetAsCurrency(rtl::Currency(100));
            r.ParamByName("ICMS")->SetAsCurrency(rtl::Currency(12));
            r.ExecQuery();
            i.ParamByName("N")->SetAsInteger(n);
            i.ParamByName("ITEM")->SetAsInteger(k);
            // Walks through the 50 products in a circle. With five items, purchase 1 takes 1007 to
            // 1011, and the remainder 0 gives 1001, so no code falls outside the catalogue.
            i.ParamByName("PRODUTO")->SetAsString(std::to_string(1001 + (n * kItens + k) % 50));
            i.ParamByName("VALOR")->SetAsCurrency(rtl::Currency(100));
            i.ParamByName("ID")->SetAsInteger(id);
            i.ExecQuery();
        }
    }
    // Committed before returning, because the measured runs read the purchases through
    // transactions of their own.
    tr.Commit();
    return bd;
}

// One period for both sides, so that the module and the direct statements select the same
// purchases.
const rtl::TDateTime inicio = rtl::EncodeDate(2025, 1, 1), fim = rtl::EncodeDate(2025, 1, 31);

// The module's writers of blocks 0 and C into a declaration; its line count.
[[gnu::noinline]] bench::TTempo PeloModulo(db::TIBDatabase& bd, int& linhas) {
    // Creating the data module and the declaration is part of the measured time. Nothing is saved
    // to a file, just as Direto only gathers its lines in a string.
    return bench::Medir([&] {
        TDMSPED dm(nullptr, &bd);
        dm.SetDataInicial(inicio);
        dm.SetDataFinal(fim);
        auto d = spedfiscal::TDeclaracaoSPED::Create();
        d->AbrirBloco('0');
        dm.GerarRegistros0005_0100(*d);
        dm.GerarRegistros0150_0175(*d);
        dm.GerarRegistros0190_0200(*d);
        dm.GerarRegistros0300_0305(*d);
        dm.GerarRegistros0400_0450_0460(*d);
        dm.GerarRegistros0500_0600(*d);
        // Block 0 is closed before block C opens; the writers in between put their registers into
        // the block that is open at the time.
        d->FecharBloco();
        d->AbrirBloco('C');
        dm.GerarRegistrosC100(*d);
        d->FecharBloco();
        // Has to equal the count kept by Direto, which includes the opening and closing lines of
        // both blocks.
        linhas = d->ContarRegistrosBloco('0') + d->ContarRegistrosBloco('C');
    });
}

// Gives the amount with a decimal comma and no trailing zeros: 100.00 becomes 100, 12.50 becomes
// 12,5, and a null field becomes 0.
std::string Moeda(db::TField* f) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", f->IsNull() ? 0.0 : f->AsFloat());
    std::string s = b;
    for (char& ch : s)
        if (ch == '.') ch = ',';
    while (s.back() == '0') s.pop_back();
    // The comma stops the loop above, so zeros of the whole part survive: 100,00 shrinks to 100,
    // with the comma still there, and only then loses it.
    if (s.back() == ',') s.pop_back();
    return s;
}

// The same reads as prepared statements, each line written with snprintf.
[[gnu::noinline]] bench::TTempo Direto(db::TIBDatabase& bd, int& linhas) {
    return bench::Medir([&] {
        db::TIBTransaction tr(&bd);
        tr.StartTransaction();
        std::string saida;
        linhas = 0;
        char l[1024];
        // Binds the two dates that the period-bound queries below have in common; a statement run
        // again for another product gets them again.
        auto periodo = [&](db::TIBSQL& q) {
            q.ParamByName("DATA_INICIAL")->SetAsDateTime(inicio);
            q.ParamByName("DATA_FINAL")->SetAsDateTime(fim);
        };
        // The caller's snprintf has already filled l when this runs, and n is its return value,
        // the full length of the text. Each line must therefore fit in l.
        auto linha = [&](int n) {
            saida.append(l, static_cast<size_t>(n));
            ++linhas;
        };
        linha(std::snprintf(l, sizeof l, "|0001||\r\n"));
        {
            db::TIBSQL q(&bd, &tr);
            q.SQL().SetText("select P.NOME_RAZAOSOCIAL, P.CPF_CNPJ, C.CRC from CONTABILISTA C join PESSOAS P on "
                            "P.CODIGO = C.CODIGO where C.EMPRESA = 1");
            // The first row is read without asking Eof, which relies on the accountant that Base
            // inserts for company 1.
            q.ExecQuery();
            linha(std::snprintf(l, sizeof l, "|0005|EMPRESA|||||||||\r\n"));
            linha(std::snprintf(l, sizeof l, "|0100|%s|%s|%s||||||||||\r\n", q.Fields(0)->AsString().c_str(),
                                q.Fields(1)->AsString().c_str(), q.Fields(2)->AsString().c_str()));
        }
        {
            db::TIBSQL q(&bd, &tr);
            q.SQL().SetText(sped::SQLRegistro0150());
            periodo(q);
            q.ParamByName("NFREF")->SetAsInteger(1);
            q.ParamByName("G1601")->SetAsInteger(0);
            for (q.ExecQuery(); !q.Eof(); q.Next())
                linha(std::snprintf(l, sizeof l, "|0150|%s|%s|01058|%s||%s|%s||%s|%s|%s|%s|\r\n",
                                    q.Fields(0)->AsString().c_str(), q.Fields(1)->AsString().c_str(),
                                    q.Fields(4)->AsString().c_str(), q.Fields(5)->AsString().c_str(),
                                    q.Fields(6)->AsString().c_str(), q.Fields(8)->AsString().c_str(),
                                    q.Fields(9)->AsString().c_str(), q.Fields(10)->AsString().c_str(),
                                    q.Fields(11)->AsString().c_str()));
        }
        // The two queries take nearly the same parameters and so share one loop. The string's
        // address tells them apart, which works because each function returns a reference to the
        // same string on every call.
        for (const std::string* s : {&sped::SQLRegistro0190(), &sped::SQLRegistro0200()}) {
            db::TIBSQL q(&bd, &tr);
            q.SQL().SetText(*s);
            periodo(q);
            // Bound for the 0200 query only, the one of the two that is given a UF.
            if (s == &sped::SQLRegistro0200()) q.ParamByName("UF")->SetAsString("DF");
            q.ParamByName("PERFIL")->SetAsString("A");
            q.ParamByName("INVENTARIO")->SetAsInteger(0);
            q.ParamByName("FORCAR")->SetAsInteger(0);
            q.ParamByName("BLOCOK")->SetAsInteger(0);
            q.ParamByName("LEIAUTEK")->SetAsInteger(0);
            // Set up once per pass and run again for each product. The 0190 pass never executes
            // it, as its rows leave through the continue.
            db::TIBSQL u(&bd, &tr);
            u.SQL().SetText(sped::SQLRegistro0220());
            for (q.ExecQuery(); !q.Eof(); q.Next()) {
                if (s == &sped::SQLRegistro0190()) {
                    linha(std::snprintf(l, sizeof l, "|0190|%s|%s|\r\n", q.Fields(0)->AsString().c_str(),
                                        q.Fields(1)->AsString().c_str()));
                    continue;
                }
                linha(std::snprintf(l, sizeof l, "|0200|%s|%s|||%s|%02d|%s||||%s||\r\n",
                                    q.Fields(0)->AsString().c_str(), q.Fields(1)->AsString().c_str(),
                                    q.Fields(3)->AsString().c_str(), q.Fields(4)->AsInteger(),
                                    q.Fields(5)->AsString().c_str(), Moeda(q.Fields(11)).c_str()));
                // One more query per product row, keyed by the product code in column 0, so that
                // 0220 lines directly follow the 0200 line they belong to.
                u.ParamByName("PRODUTO")->SetAsString(q.Fields(0)->AsString());
                periodo(u);
                u.ParamByName("PERFIL")->SetAsString("A");
                u.ParamByName("FORCAR")->SetAsInteger(0);
                for (u.ExecQuery(); !u.Eof(); u.Next())
                    linha(std::snprintf(l, sizeof l, "|0220|%s|%g||\r\n", u.Fields(0)->AsString().c_str(),
                                        u.Fields(1)->AsFloat()));
                // Closes the cursor so the same statement can run for the next product.
                u.Close();
            }
        }
        {
            db::TIBSQL q(&bd, &tr);
            q.SQL().SetText("select DATA, NATUREZA, ANALITICA, GRAU, CLASSIFICACAO, DESCRICAO, CODIGO_CONTABIL from "
                            "CONTAS where CLASSIFICACAO is not null order by CLASSIFICACAO, CODIGO");
            // Column 2 is a flag, written as A when nonzero and S otherwise; %.60s cuts the
            // description after 60 bytes.
            for (q.ExecQuery(); !q.Eof(); q.Next())
                linha(std::snprintf(l, sizeof l, "|0500||%02d|%s|%s|%s|%.60s|\r\n", q.Fields(1)->AsInteger(),
                                    q.Fields(2)->AsInteger() ? "A" : "S", q.Fields(3)->AsString().c_str(),
                                    q.Fields(6)->AsString().c_str(), q.Fields(5)->AsString().c_str()));
        }
        // The closing line counts itself: linhas is read before linha adds to it, so after 99
        // lines it prints 100.
        linha(std::snprintf(l, sizeof l, "|0990|%d|\r\n", linhas + 1));
        linha(std::snprintf(l, sizeof l, "|C001|0|\r\n"));
        db::TIBSQL c(&bd, &tr), i(&bd, &tr), conta(&bd, &tr);
        conta.SQL().SetText(sped::SQLContaContabilProduto);
        c.SQL().SetText(sped::SQLComprasC100());
        i.SQL().SetText(sped::SQLItensComprasC100());
        periodo(c);
        periodo(i);
        // Purchases and items are open at the same time and are merged in one pass, instead of
        // running an item query for each purchase.
        c.ExecQuery();
        i.ExecQuery();
        for (; !c.Eof(); c.Next()) {
            const int n = c.Fields(0)->AsInteger();
            linha(std::snprintf(l, sizeof l,
                                "|C100|0|1|%s|55|00|%s|%09d|%s|%s|%s|%s|2|0|0|%s|0|0|0|0|%s|%s|0|0|0|0|0|0|0|\r\n",
                                c.FieldByName("FORNECEDOR")->AsString().c_str(),
                                c.FieldByName("SERIE")->AsString().c_str(), c.FieldByName("NOTAFISCAL")->AsInteger(),
                                c.FieldByName("CHAVE_NFE")->AsString().c_str(),
                                rtl::FormatDateTime("ddmmyyyy", c.FieldByName("DATAFATURA")->AsDateTime()).c_str(),
                                rtl::FormatDateTime("ddmmyyyy", c.FieldByName("DATAENTRADA")->AsDateTime()).c_str(),
                                Moeda(c.FieldByName("SUBTOTAL")).c_str(), Moeda(c.FieldByName("SUBTOTAL")).c_str(),
                                Moeda(c.FieldByName("R50_BASECALC_ICMS")).c_str(),
                                Moeda(c.FieldByName("R50_VALOR_ICMS")).c_str()));
            double valor = 0, base = 0, icms = 0;
            // Takes the items of purchase n and stops on the first item of the next one, where the
            // following round resumes. Both queries must give purchases in the same order; an item
            // whose purchase is absent from c would hold up all later ones.
            for (; !i.Eof() && i.Fields(0)->AsInteger() == n; i.Next()) {
                linha(std::snprintf(l, sizeof l,
                                    "|C170|%d|%s||%g|%s|%s|0|0|%s|%d||%s|%g|%s|0|0|0|0|||0|0|0||0|0|0|0|0||0|0|0|0|0||"
                                    "0|\r\n",
                                    i.Fields(1)->AsInteger(), i.Fields(2)->AsString().c_str(), i.Fields(3)->AsFloat(),
                                    i.Fields(4)->AsString().c_str(), Moeda(i.Fields(5)).c_str(),
                                    i.Fields(6)->AsString().c_str(), i.Fields(7)->AsInteger(),
                                    Moeda(i.Fields(15)).c_str(), i.Fields(13)->AsFloat(),
                                    Moeda(i.Fields(16)).c_str()));
                // The item's account, as the module asks it.
                conta.ParamByName("CODIGO")->SetAsString(i.Fields(2)->AsString());
                // Run for every item, even when the product repeats, so this side bears the same
                // number of lookups as the module.
                conta.ExecQuery();
                // The account is not written to the line; this keeps the lookup's result in use
                // for the optimizer.
                benchmark::DoNotOptimize(conta.Eof());
                conta.Close();
                // Sums for the C190 line below. With five items of 100 at 12% they reach 500, 500
                // and 60.
                valor += i.Fields(14)->AsFloat();
                base += i.Fields(15)->AsFloat();
                icms += i.Fields(16)->AsFloat();
            }
            // A single C190 per purchase is enough, with CST, CFOP and rate as constants, because
            // Base books every item alike. Five items make seven lines: one C100, five C170 and
            // one C190.
            linha(std::snprintf(l, sizeof l, "|C190|000|2102|12|%g|%g|%g|0|0|0|0||\r\n", valor, base, icms));
        }
        linha(std::snprintf(l, sizeof l, "|C990|%d|\r\n", 0));
        // Nothing else reads the gathered text, so this keeps the compiler from treating the
        // appends as useless work.
        benchmark::DoNotOptimize(saida.data());
        tr.Commit();
    });
}

void BM_Blocos0eCLadoALado(benchmark::State& state) {
    // Opened and filled before the comparison starts, so the bulk insert falls in neither side's
    // time.
    db::TIBDatabase& bd = Base();
    bench::LinhasLadoALado(
        state, [&](int& n) { return PeloModulo(bd, n); }, [&](int& n) { return Direto(bd, n); });
}
// One iteration is enough, since the repeated rounds take place inside LinhasLadoALado.
BENCHMARK(BM_Blocos0eCLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
