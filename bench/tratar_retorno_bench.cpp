// A bank return of 10,000 settled titles (each boleto over one receivable,
// with interest and a tariff) listed and processed by the return handling,
// side by side with plain prepared statements doing the same work: the
// file's lines split and the fields taken, per title the boleto looked up,
// then in one transaction per title its receivables, the check for a receipt
// already booked, the next receipt number, the receipt and its audit row,
// the check for a tariff already booked, the tariff and its audit row, and
// the boleto's situation. Each round and each way on an account of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/boleto/RetornoTeste.h"
#include "business/boleto/TratarRetornoDados.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;
using rtl::Currency;

namespace {

// Three rounds in a full run; in the smoke run 3 / 200 is 0, which Tamanho raises to 1.
const int kRodadas = bench::Tamanho(3);
// 10,000 titles, or 10000 / 200 = 50 in the smoke run. The database rows, the return file and the
// checks on both ways take their count from here, so they stay in step.
const int kTitulos = bench::Tamanho(10000);

// Opens the database on the first call; later calls find it connected and return at once. The main
// database and the current user are set here, before the first module is created. Person 501 is
// the customer and payer that the rows written by Preparar refer to.
TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_retorno.fdb");
    RegistrarBancoPrincipal([] { return &bd; });
    Usuario.Codigo = 1;
    test::ExecuteStatements(bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (501, 'PAGADOR') "
                                 "matching (CODIGO)"});
    return bd;
}

// Account `conta` of Banco do Brasil (its number the account's code) with
// kTitulos boletos, nosso número 1 to kTitulos, each over a receivable of
// 100.00; the return file of their settlement.
std::string Preparar(int conta) {
    // The account comes first, then its portfolio, then one block that makes all the titles on the
    // server. For account 1000 and i = 1 it writes receivable '1000-1', a boleto with NOSSO_NUMERO
    // 1, and the BOLETOS_RECEBER row that joins them. The account in the prefix keeps document
    // numbers apart between accounts, since i starts at 1 in each of them.
    test::ExecuteStatements(
        Base(),
        {rtl::Format("insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO, AGENCIA, CODCEDENTE, DESCRICAO) "
                     "values (%d, 1, 'B', '%d', '001', '1234', '%d', 'BB')",
                     {conta, conta, conta}),
         rtl::Format("insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO) values (%d, '17', 1, "
                     "'1234567')",
                     {conta}),
         rtl::Format("execute block as declare i integer = 1; declare id integer; begin while (i <= %d) do begin "
                     "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, FORMAPAGTO) "
                     "values ('%d-' || :i, 501, date '2024-05-01', date '2024-05-20', 100, 0, 6); "
                     "id = gen_id(GEN_BOLETO_ID, 1); "
                     "insert into BOLETOS_BANCARIOS (ID, DATA_VENCIMENTO, NUMERO_DOCUMENTO, NOSSO_NUMERO, CONTA, "
                     "CARTEIRA, PADRAO_CARTEIRA, CONVENIO, VALOR_DOCUMENTO, SACADO, LOCAL_PAGAMENTO, SITUACAO) values "
                     "(:id, date '2024-05-20', 'B' || :i, :i, %d, '17', 1, '1234567', 100, 501, 'QUALQUER BANCO', 1); "
                     "insert into BOLETOS_RECEBER (BOLETOS_BANCARIOS_ID, RECEBER_NUMDOC, VALOR) values (:id, '%d-' || "
                     ":i, 100); i = i + 1; end end",
                     {kTitulos, conta, conta, conta})});
    // The file lists the same numbers, 1 to kTitulos, that the block gave the boletos, so each
    // title finds exactly one. Amounts are 15 digits in cents: 000000000010000 is 100.00, the
    // value of the receivable.
    std::vector<teste::TTituloRetorno> titulos;
    titulos.reserve(kTitulos);
    for (int i = 1; i <= kTitulos; ++i)
        titulos.push_back({i, "06", "000000000010000", "000000000000250", "000000000000150"});
    char numero[16];
    // The account's number is padded to twelve digits, 1000 becoming 000000001000; with the
    // terminator that fits the 16 bytes.
    std::snprintf(numero, sizeof numero, "%012d", conta);
    // The account is part of the name, so the files of the different rounds and ways do not
    // overwrite one another.
    const std::string caminho = test::TempFolder() + "/retorno-" + std::to_string(conta) + ".ret";
    rtl::WriteFileBytes(caminho, teste::RetornoBB240(titulos, numero));
    return caminho;
}

// The module's whole life is timed: creation, reading the file, finding the account, processing
// and destruction. The program aborts if the file yields another number of titles or leads to
// another account, as the time would then be for different work.
bench::TTempo PeloModulo(const std::string& arquivo, int conta) {
    return bench::Medir([&] {
        TDMTratarRetorno dm(&Base());
        dm.LerArquivoRetorno(arquivo);
        if (dm.QuantidadeTitulos() != kTitulos || dm.LocalizarConta() != conta) std::abort();
        dm.Processar(conta);
    });
}

// ---- The plain way ----------------------------------------------------------------------------

struct TTitulo {
    // One title of the file, gathered from two lines: the T line gives the number, value and
    // tariff, and the U line after it the interest and both dates. Until that U line is read, the
    // interest and the dates stay zero.
    long long nossoNumero = 0;
    Currency valor, tarifa, juros;
    rtl::TDateTime ocorrencia = 0, credito = 0;
};

// Reads exactly n characters, all of which must be digits; a blank or a sign is not recognised.
// "00250" with n = 5 gives 250. The widest field read here has 15 digits, well within a long long.
long long Numero(const char* p, int n) {
    long long v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + (p[i] - '0');
    return v;
}

// Eight digits, day first: "20052024" is split into year 2024, month 05 and day 20.
rtl::TDateTime Data(const char* p) {
    return rtl::EncodeDate(static_cast<int>(Numero(p + 4, 4)), static_cast<int>(Numero(p + 2, 2)),
                           static_cast<int>(Numero(p, 2)));
}

// The statements of the plain way, set up once and shared by all its rounds. The transactions are
// declared before the statements, so they are destroyed after them, and no statement outlives the
// transaction it points to.
struct TConsultas {
    TIBTransaction leitura, tr;
    TIBSQL boleto, boletoRun, receber, lancado, numero, recebimento, log, tarifaExiste, gerador, tarifa, situacao;
    explicit TConsultas(TIBDatabase& bd) {
        leitura.SetDefaultDatabase(&bd);
        tr.SetDefaultDatabase(&bd);
        // The listing's query has a read transaction of its own, so the listing can be committed
        // and done before the run starts.
        boleto.SetDatabase(&bd);
        boleto.SetTransaction(&leitura);
        // All the other statements share tr, so the receipts, tariffs, audit rows and situations
        // of a file are committed together.
        for (TIBSQL* q : {&boletoRun, &receber, &lancado, &numero, &recebimento, &log, &tarifaExiste, &gerador, &tarifa, &situacao}) {
            q->SetDatabase(&bd);
            q->SetTransaction(&tr);
        }
        boleto.SQL().SetText(
            "select first 1 B.ID, B.NUMERO_DOCUMENTO, B.DATA_VENCIMENTO, PE.NOME_RAZAOSOCIAL from BOLETOS_BANCARIOS B "
            "left join PESSOAS PE on (PE.CODIGO = B.SACADO) where B.CONTA = :CONTA and B.CONVENIO = :CONVENIO and "
            "B.NOSSO_NUMERO = :NOSSO_NUMERO");
        // The run looks the boleto up again instead of reusing the listing's result. Without
        // "first 1" it may return several, and the run goes through them all.
        boletoRun.SQL().SetText(
            "select B.ID from BOLETOS_BANCARIOS B where B.CONTA = :CONTA and B.CONVENIO = :CONVENIO and "
            "B.NOSSO_NUMERO = :NOSSO_NUMERO");
        receber.SQL().SetText("select RECEBER_NUMDOC, VALOR from BOLETOS_RECEBER where BOLETOS_BANCARIOS_ID = :ID");
        // RDB$DATABASE has a single row, so this returns one row holding 1 or 0, and the caller
        // can read the field without testing for the end. A receipt counts as booked only if the
        // date, interest and value all match and the discount is 0.
        lancado.SQL().SetText(
            "select iif(exists(select 1 from RECEBIMENTOS where NUMDOC = :NUMDOC and DATAREC = :DATAREC and JUROREC = "
            ":JUROREC and DESCONTO = 0 and VALORREC = :VALORREC), 1, 0) from RDB$DATABASE");
        // An aggregate without group by gives one row even when nothing matches, with null in it;
        // the caller turns that null into 0.
        numero.SQL().SetText("select MAX(NUMREC) from RECEBIMENTOS where NUMDOC = :NUMDOC");
        recebimento.SQL().SetText(
            "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, JUROREC, DESCONTO, VALORREC, RESPONSAVEL, CONTA, "
            "CONFIRMADO, DATA_CONFIRMACAO, FORMA_PAGAMENTO, DIAS_CREDITO) values (:NUMDOC, :NUMREC, :DATAREC, "
            ":JUROREC, 0, :VALORREC, 1, :CONTA, 1, :CREDITO, 6, 2)");
        log.SQL().SetText(
            "execute procedure SP_GERALOG(:TABELA, :TIPO, :CHAVE, 1, null, :TERMINAL, null, '')");
        tarifaExiste.SQL().SetText(
            "select iif(exists(select 1 from MOVCONTAS where NUMDOC = :NUMDOC and CONTA_DEBITO = :CONTA and DATA = "
            ":DATA and VALOR = :VALOR), 1, 0) from RDB$DATABASE");
        // A generator's step is not undone by a rollback, so numbers may have gaps but are not
        // handed out twice.
        gerador.SQL().SetText("select gen_id(GEN_MOVCONTAS_NUMLANCTO, 1) from RDB$DATABASE");
        tarifa.SQL().SetText(
            "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, NUMDOC, DESPESA, GRUPO, HISTORICO, VALOR, "
            "DEBITO_CONCILIADO, CREDITO_CONCILIADO, TIPOLANCTO, RESPONSAVEL) values (:NUMLANCTO, :DATA, :CONTA, "
            ":NUMDOC, 'TARIFAS BANCÁRIAS', '', :HISTORICO, :VALOR, 0, 0, 'TA', 1)");
        situacao.SQL().SetText(
            "update BOLETOS_BANCARIOS set SITUACAO = 4 where CONTA = :CONTA and CONVENIO = :CONVENIO and NOSSO_NUMERO "
            "= :NOSSO_NUMERO");
    }
    // Writes one audit row inside tr, so it is committed with the change it records, or not at
    // all. The computer's name is asked for on each call.
    void registrar(const char* tabela, const char* tipo, const std::string& chave) {
        log.ParamByName("TABELA")->SetAsString(tabela);
        log.ParamByName("TIPO")->SetAsString(tipo);
        log.ParamByName("CHAVE")->SetAsString(chave);
        log.ParamByName("TERMINAL")->SetAsString(NomeComputador());
        log.ExecQuery();
    }
};

bench::TTempo PorConsultas(TConsultas& c, const std::string& arquivo, int conta) {
    return bench::Medir([&] {
        const std::string texto = rtl::ReadFileBytes(arquivo);
        std::vector<TTitulo> titulos;
        titulos.reserve(kTitulos);
        for (size_t i = 0; i + 240 <= texto.size();) {
            const char* l = texto.data() + i;
            // Offsets count from 0. Only detail lines are used, those with '3' at 7, and the
            // letter at 13 tells the two kinds apart. A U line completes the last T line read, so
            // the order of the lines matters; a U before any T is passed over.
            if (l[7] == '3' && l[13] == 'T') {
                TTitulo t;
                t.nossoNumero = Numero(l + 44, 10);
                // The file gives cents and the raw currency has four decimals, hence the factor:
                // 10000 cents become 1,000,000 raw, which is 100.00.
                t.valor = Currency::FromRaw(Numero(l + 81, 15) * 100);
                t.tarifa = Currency::FromRaw(Numero(l + 198, 15) * 100);
                titulos.push_back(t);
            } else if (l[7] == '3' && l[13] == 'U' && !titulos.empty()) {
                TTitulo& t = titulos.back();
                t.juros = Currency::FromRaw(Numero(l + 17, 15) * 100);
                t.ocorrencia = Data(l + 137);
                t.credito = Data(l + 145);
            }
            i = texto.find('\n', i) + 1;
        }
        // The list: each title's boleto.
        c.leitura.StartTransaction();
        std::vector<int> ids;
        ids.reserve(titulos.size());
        for (const TTitulo& t : titulos) {
            c.boleto.ParamByName("CONTA")->SetAsInteger(conta);
            c.boleto.ParamByName("CONVENIO")->SetAsString("1234567");
            c.boleto.ParamByName("NOSSO_NUMERO")->SetAsLargeInt(t.nossoNumero);
            c.boleto.ExecQuery();
            // A title without a boleto is listed as 0 rather than left out, so ids keeps the
            // length of titulos.
            ids.push_back(c.boleto.Eof() ? 0 : c.boleto.Fields(0)->AsInteger());
            c.boleto.Close();
        }
        c.leitura.Commit();
        // Since each title adds one entry, this checks that the whole file was read, the same
        // count the module's way is held to.
        if (ids.size() != static_cast<size_t>(kTitulos)) std::abort();
        // The run.
        c.tr.StartTransaction();
        // One transaction spans all the titles: nothing is committed until the last has been
        // handled, and each check sees what earlier titles wrote.
        for (const TTitulo& t : titulos) {
            c.boletoRun.ParamByName("CONTA")->SetAsInteger(conta);
            c.boletoRun.ParamByName("CONVENIO")->SetAsString("1234567");
            c.boletoRun.ParamByName("NOSSO_NUMERO")->SetAsLargeInt(t.nossoNumero);
            // This ids belongs to the title alone and hides the listing's. The rows are collected
            // and the cursor closed before they are used, so each statement is free when its next
            // execution comes.
            std::vector<int> ids;
            for (c.boletoRun.ExecQuery(); !c.boletoRun.Eof(); c.boletoRun.Next()) ids.push_back(c.boletoRun.Fields(0)->AsInteger());
            c.boletoRun.Close();
            std::vector<std::string> numdocs;
            for (int id : ids) {
                c.receber.ParamByName("ID")->SetAsInteger(id);
                for (c.receber.ExecQuery(); !c.receber.Eof(); c.receber.Next())
                    numdocs.push_back(c.receber.Fields(0)->AsString());
                c.receber.Close();
            }
            for (const std::string& n : numdocs) {
                // The receipt is for the value with interest: 100.00 and an interest of 2.50 would
                // give 102.50. The check and the insert must use the same sum, or a booked receipt
                // would not be recognised.
                const Currency recebido = t.valor + t.juros;
                c.lancado.ParamByName("NUMDOC")->SetAsString(n);
                c.lancado.ParamByName("DATAREC")->SetAsDate(t.ocorrencia);
                c.lancado.ParamByName("JUROREC")->SetAsCurrency(t.juros);
                c.lancado.ParamByName("VALORREC")->SetAsCurrency(recebido);
                c.lancado.ExecQuery();
                const bool ja = c.lancado.Fields(0)->AsInteger() != 0;
                c.lancado.Close();
                // Skips only this receivable's receipt and audit row; the title's tariff and
                // situation are still handled below.
                if (ja) continue;
                c.numero.ParamByName("NUMDOC")->SetAsString(n);
                c.numero.ExecQuery();
                // The first receipt of a document gets 1 (null, so 0 + 1); after a highest number
                // of 3 the next is 4.
                const int numrec = (c.numero.Fields(0)->IsNull() ? 0 : c.numero.Fields(0)->AsInteger()) + 1;
                c.numero.Close();
                TIBSQL& r = c.recebimento;
                r.ParamByName("NUMDOC")->SetAsString(n);
                r.ParamByName("NUMREC")->SetAsInteger(numrec);
                r.ParamByName("DATAREC")->SetAsDate(t.ocorrencia);
                r.ParamByName("JUROREC")->SetAsCurrency(t.juros);
                r.ParamByName("VALORREC")->SetAsCurrency(recebido);
                r.ParamByName("CONTA")->SetAsInteger(conta);
                r.ParamByName("CREDITO")->SetAsDate(t.credito);
                r.ExecQuery();
                c.registrar("RECEBER", "A", n);
            }
            // The tariff is booked once per title, however many receivables it has, so it stands
            // outside their loop. Its document number is the title's number without leading zeros.
            const std::string numdoc = std::to_string(t.nossoNumero);
            c.tarifaExiste.ParamByName("NUMDOC")->SetAsString(numdoc);
            c.tarifaExiste.ParamByName("CONTA")->SetAsInteger(conta);
            // The check and the insert use the same document, account, credit date and value; if
            // one of them differed, a tariff already booked would be booked again.
            c.tarifaExiste.ParamByName("DATA")->SetAsDate(t.credito);
            c.tarifaExiste.ParamByName("VALOR")->SetAsCurrency(t.tarifa);
            c.tarifaExiste.ExecQuery();
            const bool ja = c.tarifaExiste.Fields(0)->AsInteger() != 0;
            c.tarifaExiste.Close();
            if (!ja) {
                c.gerador.ExecQuery();
                // Taken only when a tariff is really inserted, and kept because the audit row
                // needs the same number as its key.
                const int lancto = c.gerador.Fields(0)->AsInteger();
                c.gerador.Close();
                TIBSQL& m = c.tarifa;
                m.ParamByName("NUMLANCTO")->SetAsInteger(lancto);
                m.ParamByName("DATA")->SetAsDate(t.credito);
                m.ParamByName("CONTA")->SetAsInteger(conta);
                m.ParamByName("NUMDOC")->SetAsString(numdoc);
                m.ParamByName("HISTORICO")->SetAsString("TAR. COBRANÇA - " + numdoc);
                m.ParamByName("VALOR")->SetAsCurrency(t.tarifa);
                m.ExecQuery();
                c.registrar("MOVCONTAS", "I", std::to_string(lancto));
            }
            // Runs for each title, even when its receipt and tariff were already booked. For a
            // title with no matching boleto it changes no row.
            c.situacao.ParamByName("CONTA")->SetAsInteger(conta);
            c.situacao.ParamByName("CONVENIO")->SetAsString("1234567");
            c.situacao.ParamByName("NOSSO_NUMERO")->SetAsLargeInt(t.nossoNumero);
            c.situacao.ExecQuery();
        }
        // Within the measured time, so this way also pays for making its work permanent.
        c.tr.Commit();
    });
}

// All the accounts and files are made before the comparison starts, outside the timed code. Each
// round needs fresh ones for both ways, because a settled title would be found already booked the
// second time and cost less work.
void BM_Retorno10000ListadoEProcessadoLadoALado(benchmark::State& state) {
    TConsultas consultas(Base());
    int rodada = 0;
    for (auto _ : state) {
        std::vector<int> modulo, plano;
        std::vector<std::string> arqModulo, arqPlano;
        for (int r = 0; r < kRodadas; ++r) {
            // Ten numbers are set aside per iteration, enough for the three rounds, and the two
            // ways start 1000 apart: in the first iteration round 2 uses accounts 1002 and 2002.
            modulo.push_back(1000 + rodada * 10 + r);
            plano.push_back(2000 + rodada * 10 + r);
            arqModulo.push_back(Preparar(modulo.back()));
            arqPlano.push_back(Preparar(plano.back()));
        }
        bench::LadoALado(
            state, kRodadas, "modulo",
            [&](int r) { return PeloModulo(arqModulo[static_cast<size_t>(r)], modulo[static_cast<size_t>(r)]); },
            "consultas",
            [&](int r) {
                return PorConsultas(consultas, arqPlano[static_cast<size_t>(r)], plano[static_cast<size_t>(r)]);
            });
        ++rodada;
    }
}
BENCHMARK(BM_Retorno10000ListadoEProcessadoLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
