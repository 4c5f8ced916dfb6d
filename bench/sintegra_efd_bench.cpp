// Sintegra and EFD-Contribuições block C of a month of 20,000 issued notes of
// five items each (bulk-inserted): the generators against the same reads run
// as prepared statements writing the same lines with snprintf and fwrite,
// side by side in rounds (bench::LadoALado: the median ratio, generator over
// plain, wall and CPU). The line counts of both are compared.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/declarations/DadosSintegra.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

const int kNotas = bench::Tamanho(20000);
const int kItens = bench::Tamanho(5);

// Both benchmarks use this one database. The first call creates and fills it, later calls return
// at the Connected test, and callers take it before measuring, so the load is never timed.
db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_sintegra_efd.fdb");
    std::vector<std::string> sql = {
        "update PARAMETROS set CNPJ = '12.345.678/0001-95', INSCEST = '0734567800155', RAZAOSOCIAL = 'EMPRESA' "
        "where EMPRESA = 1",
        "update or insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL') matching (CODIGO)",
        "update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1) matching (UNIDADE)",
        "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, RG_IE, SITUACAO) values (7001, 'J', "
        "'CLIENTE', '33.445.566/0001-86', '0741234500168', 0)",
        "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO) values (7002, 'F', "
        "'CONTADORA', '529.982.247-25', 0)",
        "insert into CONTABILISTA (CODIGO, CRC, EMPRESA) values (7002, 'DF-1', 1)",
        "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, RG_IE, SITUACAO) values (7003, 'J', "
        "'FORNECEDOR', '77.889.900/0001-66', '110042490114', 0)",
        "insert into FORNECEDORES (CODIGO) values (7003)"};
    for (int p = 1; p <= 50; ++p)
        sql.push_back("insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, NCM, TIPO) "
                      "values ('" + std::to_string(1000 + p) + "', 'PRODUTO " + std::to_string(p) +
                      "', 1, 'UN', 1, 7003, '10063021', 0)");
    db::test::ExecuteStatements(bd, sql);
    // All notes and items go in under a single transaction with two reused statements, which
    // avoids a commit per note during the bulk load.
    db::TIBTransaction tr(&bd);
    tr.StartTransaction();
    db::TIBSQL n(&bd, &tr), i(&bd, &tr);
    n.SQL().SetText(
        "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, DATASAIDA, SITUACAO, "
        "CODIGO_DESTINATARIO, CPFCNPJ_DESTINATARIO, IE_DESTINATARIO, UF_DESTINATARIO, VALOR_TOTAL_NOTA, "
        "TIPO_PAGAMENTO, FRETE_POR_CONTA, NFE_CHAVE, BASECALC_ICMS, VALOR_ICMS, VALOR_TOTAL_PIS, VALOR_TOTAL_COFINS) "
        "values (:N, :N, '55', '1', 'S', :DATA, :DATA, 0, 7001, '33.445.566/0001-86', '0741234500168', 'DF', :TOTAL, "
        "0, 1, :CHAVE, :TOTAL, :ICMS, 0, 0)");
    i.SQL().SetText(
        "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, QUANTIDADE, VALOR_UNITARIO, "
        "VALOR_TOTAL, VALOR_DESCONTO, CFOP, ICMS_CST, ICMS, ICMS_BASECALC, VALOR_ICMS, PIS_CST, PIS, PIS_BASECALC, "
        "VALOR_PIS, COFINS_CST, COFINS, COFINS_BASECALC, VALOR_COFINS, SOMAR_TOTAL) values (:N, :ITEM, :PRODUTO, "
        "'PRODUTO', 'UN', 2, 50, 100, 0, 5102, '000', 20, 100, 20, '01', 1.65, 100, 1.65, '01', 7.6, 100, 7.6, 1)");
    for (int k = 1; k <= kNotas; ++k) {
        char chave[64];
        // Yields the 44 digits of an NF-e access key: 26 fixed ones, k in nine digits, a 1, and k
        // again in eight. Since k is part of it, no two notes share a key.
        std::snprintf(chave, sizeof chave, "53250112345678000195550010%09d1%08d", k, k);
        n.ParamByName("N")->SetAsInteger(k);
        // Days run from 1 to 28 (k = 28 falls on the 1st again), so each date exists and lies
        // inside the period from inicio to fim.
        n.ParamByName("DATA")->SetAsDateTime(rtl::EncodeDate(2025, 1, 1 + k % 28));
        // The header has to agree with the items, each fixed at 2 x 50 = 100 with 20 of ICMS. Five
        // items give a total of 500 and an ICMS of 100.
        n.ParamByName("TOTAL")->SetAsCurrency(rtl::Currency(kItens * 100));
        n.ParamByName("ICMS")->SetAsCurrency(rtl::Currency(kItens * 20));
        n.ParamByName("CHAVE")->SetAsString(chave);
        n.ExecQuery();
        for (int t = 1; t <= kItens; ++t) {
            i.ParamByName("N")->SetAsInteger(k);
            i.ParamByName("ITEM")->SetAsInteger(t);
            // Spreads the items over the 50 products inserted above without leaving the range 1001
            // to 1050. With five items per note, note 1 gets 1007 to 1011.
            i.ParamByName("PRODUTO")->SetAsString(std::to_string(1001 + (k * kItens + t) % 50));
            i.ExecQuery();
        }
    }
    // The generators read in transactions of their own and would not see these rows before the
    // commit.
    tr.Commit();
    return bd;
}

// The plain Sintegra lines repeat this period as the texts 20250101 and 20250131. As fim means
// midnight at the start of the 31st, a note with a later time on that day would fall outside; the
// loaded ones end on the 28th.
const rtl::TDateTime inicio = rtl::EncodeDate(2025, 1, 1), fim = rtl::EncodeDate(2025, 1, 31);

std::string Arquivo(const char* nome) { return db::test::TempFolder() + "/" + nome; }

// Lines of the file written.
int ContarLinhas(const std::string& arquivo) {
    // Reads the whole file back and counts line feeds, so a last line without one is not counted.
    // The Sintegra ways call this after their measurement has ended.
    const std::string t = rtl::ReadFileBytes(arquivo);
    int n = 0;
    for (char c : t) n += c == '\n';
    return n;
}

std::string Texto(db::TField* f) { return f->IsNull() ? std::string() : f->AsString(); }
// A raw Currency has four decimals, so dividing by 100 leaves cents and cuts off the rest. An
// amount of 100.00 is raw 1,000,000 and gives 10000; a rate of 20 gives 2000. Null counts as zero.
long long Centavos(db::TField* f) { return f->IsNull() ? 0 : static_cast<long long>(f->AsCurrency().Raw() / 100); }
// Keeps digits only, as the fixed-width fields need a number: '33.445.566/0001-86' becomes
// 33445566000186.
std::string Digitos(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

// ---- Sintegra ----

[[gnu::noinline]] bench::TTempo SintegraModulo(db::TIBDatabase& bd, int& linhas) {
    const std::string arquivo = Arquivo("sintegra-modulo.txt");
    // The module is created and destroyed inside the measurement, so its setup counts as part of
    // generating the file.
    const bench::TTempo t = bench::Medir([&] {
        TDMSintegra dm(nullptr, &bd);
        dm.DataInicial = inicio;
        dm.DataFinal = fim;
        dm.NomeArquivo = arquivo;
        dm.Gerar();
    });
    linhas = ContarLinhas(arquivo);
    return t;
}

// Runs the module's own SQL texts and formats each row straight into one string, written out at
// the end. The registers follow in the order 10, 11, 50, 54, 75 and 90; the last two depend on
// what the earlier loops gathered, the distinct products and the counts.
[[gnu::noinline]] bench::TTempo SintegraDireto(db::TIBDatabase& bd, int& linhas) {
    const std::string arquivo = Arquivo("sintegra-direto.txt");
    const bench::TTempo t = bench::Medir([&] {
        db::TIBTransaction tr(&bd);
        tr.StartTransaction();
        std::string saida;
        // Must be larger than the longest line. snprintf returns the length the text would have
        // had, not the length it stored, and linha appends that many bytes, so an overlong line
        // would make it read past the buffer. A register 50 takes 126 characters plus the line
        // end. Widths such as %-14s are minimums, so longer texts make a line longer.
        char l[160];
        int n50 = 0, n54 = 0, n75 = 0;
        auto linha = [&](int n) { saida.append(l, static_cast<size_t>(n)); };
        // Leaves the query on its first row, which is why the loops below test Eof straight away
        // and call Next only after using a row. The SQL has to have the parameters DATAINI and
        // DATAFIN.
        auto abrir = [&](db::TIBSQL& q, const char* sql) {
            q.SQL().SetText(sql);
            q.ParamByName("DATAINI")->SetAsDateTime(inicio);
            q.ParamByName("DATAFIN")->SetAsDateTime(fim);
            q.ExecQuery();
        };
        linha(std::snprintf(l, sizeof l, "10%014lld%-14s%-35s%-30s%-2s%010d%s%s332\r\n", 12345678000195LL,
                            "0734567800155", "EMPRESA", "", "", 0, "20250101", "20250131"));
        linha(std::snprintf(l, sizeof l, "11%-34s%05d%-22s%-15s%08d%-28s%012d\r\n", "", 0, "", "", 0,
                            "NOME DO CONTATO", 0));
        {
            // This query only adds to the register 50 count and writes no lines; Base inserts
            // notes of TIPO 'S' alone. The braces around each query end its life before the next
            // one opens.
            db::TIBSQL q(&bd, &tr);
            abrir(q, sintegra::SQLRegistro50E());
            for (; !q.Eof(); q.Next()) ++n50;
        }
        {
            db::TIBSQL q(&bd, &tr);
            abrir(q, sintegra::SQLRegistro50S());
            // The "0" put before the digits makes an empty document number read as 0, where
            // std::stoll would throw on an empty string. It does not change the value of the
            // others.
            for (; !q.Eof(); q.Next(), ++n50)
                linha(std::snprintf(l, sizeof l, "50%014lld%-14s%s%-2s%02d%-3s%06d%04d%s%013lld%013lld%013lld%013lld%013lld%04lld%s\r\n",
                                    std::stoll("0" + Digitos(Texto(q.FieldByName("CPFCNPJ_DESTINATARIO")))),
                                    Texto(q.FieldByName("IE_DESTINATARIO")).c_str(),
                                    rtl::FormatDateTime("yyyymmdd", q.FieldByName("DATAEMISSAO")->AsDateTime()).c_str(),
                                    Texto(q.FieldByName("UF_DESTINATARIO")).c_str(),
                                    q.FieldByName("MODELO")->AsInteger(), Texto(q.FieldByName("SERIE")).c_str(),
                                    q.FieldByName("NUMERO")->AsInteger(), q.FieldByName("CFOP")->AsInteger(), "P",
                                    Centavos(q.FieldByName("VALOR_CONTABIL")), Centavos(q.FieldByName("ICMS_BASECALC")),
                                    Centavos(q.FieldByName("VALOR_ICMS")), Centavos(q.FieldByName("ISENTA_NAOTRIBUTADA")),
                                    Centavos(q.FieldByName("OUTRAS")), Centavos(q.FieldByName("ICMS")), "N"));
        }
        std::vector<std::string> produtos;
        {
            db::TIBSQL q(&bd, &tr);
            abrir(q, sintegra::SQLRegistro54S());
            for (; !q.Eof(); q.Next(), ++n54) {
                const std::string item = Texto(q.FieldByName("COD_ITEM"));
                // Quantities are written with three implied decimals, so 2 becomes 2000 and prints
                // as 00000002000. The CST goes through atoi and is padded back to three digits, so
                // '000' stays 000.
                linha(std::snprintf(l, sizeof l, "54%014lld%02d%-3s%06d%04d%03d%03d%-14s%011lld%012lld%012lld%012lld%012lld%012lld%04lld\r\n",
                                    std::stoll("0" + Digitos(Texto(q.FieldByName("CPFCNPJ_DESTINATARIO")))),
                                    q.FieldByName("MODELO")->AsInteger(), Texto(q.FieldByName("SERIE")).c_str(),
                                    q.FieldByName("NUMERO")->AsInteger(), q.FieldByName("CFOP")->AsInteger(),
                                    std::atoi(Texto(q.FieldByName("CST")).c_str()), q.FieldByName("ITEM")->AsInteger(),
                                    item.c_str(), static_cast<long long>(q.FieldByName("QUANTIDADE")->AsFloat() * 1000),
                                    Centavos(q.FieldByName("VALOR_TOTAL")), Centavos(q.FieldByName("VALOR_DESCONTO")),
                                    Centavos(q.FieldByName("ICMS_BASECALC")), Centavos(q.FieldByName("ICMS_BASECALC_ST")),
                                    Centavos(q.FieldByName("VALOR_IPI")), Centavos(q.FieldByName("ICMS"))));
                // Collects each product once, in order of first appearance, for the register 75
                // lines. The list is searched from start to end for each item, which stays cheap
                // only because Base spreads the items over 50 products.
                bool novo = true;
                for (const std::string& p : produtos) novo = novo && p != item;
                if (novo) produtos.push_back(item);
            }
        }
        for (const std::string& p : produtos) {
            linha(std::snprintf(l, sizeof l, "75%s%s%-14s%-8s%-53s%-6s%05d%04d%05d%013d\r\n", "20250101", "20250131",
                                p.c_str(), "", "PRODUTO", "UN", 0, 2000, 0, 0));
            ++n75;
        }
        // The trailer counts itself: the 3 added to the total stands for registers 10, 11 and 90.
        // Counts of 20,000, 100,000 and 50 give 00120053 after the 99.
        linha(std::snprintf(l, sizeof l, "90%014lld%-14s50%08d54%08d75%08d99%08d%85s1\r\n", 12345678000195LL,
                            "0734567800155", n50, n54, n75, n50 + n54 + n75 + 3, ""));
        // Binary mode writes the \r\n of the lines unchanged on any platform. The write and the
        // commit are both part of the measured time.
        FILE* f = std::fopen(arquivo.c_str(), "wb");
        std::fwrite(saida.data(), 1, saida.size(), f);
        std::fclose(f);
        tr.Commit();
    });
    linhas = ContarLinhas(arquivo);
    return t;
}

// ---- EFD-Contribuições block C ----

[[gnu::noinline]] bench::TTempo EFDModulo(db::TIBDatabase& bd, int& linhas) {
    const std::string arquivo = Arquivo("efd-modulo.txt");
    const bench::TTempo t = bench::Medir([&] {
        TDMSPEDPISCofins dm(nullptr, false, std::string(), &bd);
        dm.DataInicial = inicio;
        dm.DataFinal = fim;
        // Matches MOSTRAR_DOCTO_S_REC_CRED = 1 in EFDDireto; the two must agree, or the ways would
        // select by different rules and their line counts could differ.
        dm.GerarDoctoSRecOuCred = true;
        dm.GerarBlocoC();
        dm.SPED.SetDT_INI(inicio);
        dm.SPED.SetDT_FIN(fim);
        dm.SPED.SetPath(rtl::ExtractFilePath(arquivo));
        dm.SPED.SetArquivo(rtl::ExtractFileName(arquivo));
        dm.SPED.GravarArquivo();
    });
    linhas = 0;
    // Counts only block C lines, as the plain way writes no other block. C990 is left out because
    // EFDDireto does not write that closing line. rfind with position 0 tests just the start of
    // the line.
    for (const std::string& l : rtl::SplitString(rtl::ReadFileBytes(arquivo), "\r\n"))
        linhas += l.rfind("|C", 0) == 0 && l.rfind("|C990|", 0) != 0;
    return t;
}

// Two decimals with a comma, as the file wants them: 1.65 becomes "1,65" and null becomes "0,00".
// The replacement expects snprintf to print a point or already a comma, depending on the C locale.
std::string Valor(db::TField* f) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", f->IsNull() ? 0.0 : f->AsFloat());
    for (char* p = b; *p; ++p)
        if (*p == '.') *p = ',';
    return b;
}

// Keeps the notes, their texts and their items open at the same time and merges them in one
// forward pass, so no item query is run per note. Only the account lookup is repeated, once per
// item.
[[gnu::noinline]] bench::TTempo EFDDireto(db::TIBDatabase& bd, int& linhas) {
    const std::string arquivo = Arquivo("efd-direto.txt");
    const bench::TTempo t = bench::Medir([&] {
        db::TIBTransaction tr(&bd);
        tr.StartTransaction();
        std::string saida;
        // As in SintegraDireto, this has to exceed the longest line, including any note text put
        // into a C110, because linha trusts the length returned by snprintf.
        char l[1024];
        linhas = 0;
        auto linha = [&](int n) {
            saida.append(l, static_cast<size_t>(n));
            // Lines are counted as they are added, so the file is not read back here. Whatever
            // goes through linha is part of the count compared with the module's.
            ++linhas;
        };
        auto abrir = [&](db::TIBSQL& q, const std::string& sql) {
            q.SQL().SetText(sql);
            q.ParamByName("DATA_INICIAL")->SetAsDateTime(inicio);
            q.ParamByName("DATA_FINAL")->SetAsDateTime(fim);
            q.ParamByName("INCIDENCIA")->SetAsString("0");
            q.ParamByName("MOSTRAR_DOCTO_S_REC_CRED")->SetAsInteger(1);
            // Not all of these queries have this parameter, so it is looked up before being set.
            if (q.Params().FindParam("SEM_DEVOLUCAO")) q.ParamByName("SEM_DEVOLUCAO")->SetAsInteger(0);
            q.ExecQuery();
        };
        db::TIBSQL c(&bd, &tr), ci(&bd, &tr), n(&bd, &tr), i(&bd, &tr), x(&bd, &tr), conta(&bd, &tr);
        // c and ci are executed for their cost alone; nothing below reads their rows or writes a
        // line from them.
        abrir(c, efdpc::SQLComprasC100());
        abrir(ci, efdpc::SQLItensComprasC170());
        abrir(n, efdpc::SQLNotasC100());
        abrir(i, efdpc::SQLItensNotasC170());
        abrir(x, efdpc::SQLTextosNotasC110());
        conta.SQL().SetText(
            "select (select C.CODIGO_CONTABIL from CONTAS C where C.CODIGO = PC.CONTA_CONTABIL_RECEITAS) R, "
            "(select C.CODIGO_CONTABIL from CONTAS C where C.CODIGO = PC.CONTA_CONTABIL_DESPESAS) D from "
            "PRODUTOS_CONTABIL PC where PC.CODIGO = :CODIGO");
        linha(std::snprintf(l, sizeof l, "|C001|0|\r\n"));
        linha(std::snprintf(l, sizeof l, "|C010|12345678000195|2|\r\n"));
        // The merge rests on order: x and i advance only while they stand on the current note, so
        // their rows must come in the same note order as n. A row belonging to a note that n does
        // not return would hold its cursor there, and the texts or items of all later notes would
        // be missing.
        for (; !n.Eof(); n.Next()) {
            const int id = n.FieldByName("ID_NOTAFISCAL")->AsInteger();
            // The strings returned by Texto and Valor are temporaries that live until the end of
            // the full expression, so the pointers from c_str() stay valid while snprintf formats
            // the line.
            linha(std::snprintf(l, sizeof l,
                                "|C100|1|0|%s|55|00|1|%s|%s|%s|%s|%s|0|%s|0,00|%s|0|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|0,00|0,00|\r\n",
                                Texto(n.FieldByName("CODIGO_DESTINATARIO")).c_str(), Texto(n.FieldByName("NUMERO")).c_str(),
                                Texto(n.FieldByName("NFE_CHAVE")).c_str(),
                                rtl::FormatDateTime("ddmmyyyy", n.FieldByName("DATAEMISSAO")->AsDateTime()).c_str(),
                                rtl::FormatDateTime("ddmmyyyy", n.FieldByName("DATASAIDA")->AsDateTime()).c_str(),
                                Valor(n.FieldByName("VALOR_TOTAL_NOTA")).c_str(), Valor(n.FieldByName("VALOR_DESCONTO")).c_str(),
                                Valor(n.FieldByName("VL_MERC")).c_str(), Valor(n.FieldByName("VALOR_FRETE")).c_str(),
                                Valor(n.FieldByName("VALOR_SEGURO")).c_str(), Valor(n.FieldByName("DESPESAS_ACESSORIAS")).c_str(),
                                Valor(n.FieldByName("BASECALC_ICMS")).c_str(), Valor(n.FieldByName("VALOR_ICMS")).c_str(),
                                Valor(n.FieldByName("BASECALC_ICMS_SUBST")).c_str(), Valor(n.FieldByName("VALOR_ICMS_SUBST")).c_str(),
                                Valor(n.FieldByName("VALOR_TOTAL_IPI")).c_str(), Valor(n.FieldByName("VALOR_TOTAL_PIS")).c_str(),
                                Valor(n.FieldByName("VALOR_TOTAL_COFINS")).c_str()));
            for (; !x.Eof() && x.Fields(0)->AsInteger() == id; x.Next())
                linha(std::snprintf(l, sizeof l, "|C110|%s||\r\n", Texto(x.Fields(1)).c_str()));
            for (; !i.Eof() && i.FieldByName("ID_NOTAFISCAL")->AsInteger() == id; i.Next()) {
                const std::string item = Texto(i.FieldByName("COD_ITEM"));
                linha(std::snprintf(l, sizeof l,
                                    "|C170|%s|%s||%.5f|%s|%s|%s|0|%s|%s||%s|%s|%s|%s|%s|%s|0||||||%s|%s|%.4f|||%s|%s|%s|%.4f|||%s||\r\n",
                                    Texto(i.FieldByName("ITEM")).c_str(), item.c_str(),
                                    i.FieldByName("QUANTIDADE")->AsFloat(), Texto(i.FieldByName("UNIDADE")).c_str(),
                                    Valor(i.FieldByName("VALOR_TOTAL")).c_str(), Valor(i.FieldByName("VALOR_DESCONTO")).c_str(),
                                    Texto(i.FieldByName("ICMS_CST")).c_str(), Texto(i.FieldByName("CFOP")).c_str(),
                                    Valor(i.FieldByName("ICMS_BASECALC")).c_str(), Valor(i.FieldByName("ICMS")).c_str(),
                                    Valor(i.FieldByName("VALOR_ICMS")).c_str(), Valor(i.FieldByName("ICMS_BASECALC_ST")).c_str(),
                                    Valor(i.FieldByName("ICMS_ST")).c_str(), Valor(i.FieldByName("VALOR_ICMS_ST")).c_str(),
                                    Texto(i.FieldByName("PIS_CST")).c_str(), Valor(i.FieldByName("PIS_BASECALC")).c_str(),
                                    i.FieldByName("PIS")->AsFloat(), Valor(i.FieldByName("VALOR_PIS")).c_str(),
                                    Texto(i.FieldByName("COFINS_CST")).c_str(), Valor(i.FieldByName("COFINS_BASECALC")).c_str(),
                                    i.FieldByName("COFINS")->AsFloat(), Valor(i.FieldByName("VALOR_COFINS")).c_str()));
                // The item's account, as the generator asks it.
                conta.ParamByName("CODIGO")->SetAsString(item);
                conta.ExecQuery();
                // The account is looked up for its cost and does not enter the C170 line.
                // DoNotOptimize keeps the result of the lookup in use, and Close readies the
                // statement for the next item.
                benchmark::DoNotOptimize(conta.Eof());
                conta.Close();
            }
        }
        FILE* f = std::fopen(arquivo.c_str(), "wb");
        std::fwrite(saida.data(), 1, saida.size(), f);
        std::fclose(f);
        tr.Commit();
    });
    return t;
}

// Base runs before the rounds, so the bulk load is outside both ways. Each lambda returns its time
// and passes its line count out through n, which is how the two outputs are compared.
void BM_SintegraLadoALado(benchmark::State& state) {
    db::TIBDatabase& bd = Base();
    bench::LinhasLadoALado(
        state, [&](int& n) { return SintegraModulo(bd, n); }, [&](int& n) { return SintegraDireto(bd, n); });
}
// A single iteration, as the rounds are run inside LinhasLadoALado. UseRealTime makes the
// benchmark report by wall clock, which also covers waiting on the database and the disk that CPU
// time leaves out.
BENCHMARK(BM_SintegraLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Uses the same loaded month as the Sintegra benchmark; whichever of the two runs first pays for
// the load, before its rounds begin.
void BM_EFDBlocoCLadoALado(benchmark::State& state) {
    db::TIBDatabase& bd = Base();
    bench::LinhasLadoALado(
        state, [&](int& n) { return EFDModulo(bd, n); }, [&](int& n) { return EFDDireto(bd, n); });
}
BENCHMARK(BM_EFDBlocoCLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
