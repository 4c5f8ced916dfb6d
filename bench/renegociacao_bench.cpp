// A renegotiation of 200 titles saved first as 60 instalments, every one of
// them received in full, then regenerated and saved as 120: each of the 60
// is cut to its new amount and the excess receipts move on to the new ones.
// The timed part is that second save through the renegotiation register
// (regeneration, receivables and receipts in memory, then every data set
// applied, the audit rows and the commit) against plain prepared statements
// writing the same rows (instalments, receivables, receipts, audit rows and
// the renegotiation itself) after reading the same receivables and receipts.
// Each round renegotiates titles of its own for each way; the side-by-side
// rounds take turns at going first and report the median ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/finance/RenegociacaoReceberDados.h"
#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;
using rtl::Currency;

namespace {

// Besides setting the size, these counts carry assumptions of PorConsultas. kAntes has to stay
// below 100, because an instalment's number is read back from the last two characters of NUMDOC.
// It also has to stay below kParcelas: instalments up to kAntes are updated and only the ones
// after it are inserted and take over excess receipts.
const int kTitulos = bench::Tamanho(200);
const int kAntes = bench::Tamanho(60);
const int kParcelas = bench::Tamanho(120);
const int kRodadas = bench::Tamanho(5);

// Opens the database on the first call and hands back the same connection afterwards. The register
// and the plain statements both run on it, so neither way gains from a connection of its own.
TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_renegociacao.fdb");
    return bd;
}

// One module is built on first use and kept for the whole run. Usuario is filled in before the
// constructor runs. Preparar already calls this, so building the module does not fall into the
// timed part of PeloCadastro.
TDMRenegociacaoReceber& Modulo() {
    static TDMRenegociacaoReceber* dm = [] {
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        auto* d = ui::New<TDMRenegociacaoReceber>(nullptr, &Base());
        return d;
    }();
    return *dm;
}

// Date of the renegotiation; the first instalment falls due 30 days later, on 2026-07-30.
// PorConsultas counts its due dates from the same constant.
const rtl::TDateTime kData = rtl::EncodeDate(2026, 6, 30);

// Both saves regenerate through here and differ only in the number of instalments. The 5, the
// description, the empty texts and the 30-day step are repeated in TPlano's SQL and in the due
// dates of PorConsultas, so a change here has to be made there too.
void Gerar(TDMRenegociacaoReceber& dm, int parcelas) {
    dm.GerarParcelas(5, parcelas, "", "", "RENEGOCIAÇÃO", 30, kData + 30);
}

// A debtor with 200 titles of 100,00, renegotiated as 60 instalments all
// received: the renegotiation's number.
int Preparar(int devedor) {
    // The debtor's code is the key of the new person and the prefix of the title numbers, from
    // '1000-0' to '1000-199' for debtor 1000, so a code can be used only once per database. The
    // titles are inserted by a loop inside one execute block, with due dates one day apart from
    // 2026-06-30.
    test::ExecuteStatements(
        Base(), {rtl::Format("insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (%d, 'DEVEDOR')", {devedor}),
                 rtl::Format("execute block as declare i integer = 0; begin while (i < %d) do begin "
                             "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, "
                             "FORMAPAGTO) values ('%d-' || :i, %d, date '2026-05-01', date '2026-06-30' + :i, 100, "
                             "0, 5); i = i + 1; end end",
                             {kTitulos, devedor, devedor})});
    TDMRenegociacaoReceber& dm = Modulo();
    dm.Novo();
    dm.TabelaPrincipal.FieldByName("DATA")->SetAsDateTime(kData);
    dm.TabelaPrincipal.FieldByName("PESSOA")->SetAsInteger(devedor);
    dm.AdicionarTitulos(0, false, Currency(), 0, 0, 0, 0);
    Gerar(dm, kAntes);
    if (!dm.Gravar()) return 0;
    const int numero = dm.TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    // The receipts go in by plain SQL after the save has created the receivables. Each receivable
    // gets a single receipt, NUMREC 1, for its whole VALOR; the plain way counts on that when it
    // cuts receipts by NUMREC = 1.
    test::ExecuteStatements(
        Base(), {rtl::Format("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) "
                             "select NUMDOC, 1, date '2026-07-01', VALOR, 1, 99999 from RECEBER "
                             "where RENEGOCIACAO_NUMERO = %d",
                             {numero})});
    return numero;
}

// Finding the renegotiation stays outside the measurement, which covers editing, regenerating and
// saving. A failed save aborts the program, since its time would otherwise enter the median as if
// the rows had been written.
bench::TTempo PeloCadastro(int numero) {
    TDMRenegociacaoReceber& dm = Modulo();
    dm.Localizar("NUMERO", std::to_string(numero));
    return bench::Medir([&] {
        dm.Alterar();
        Gerar(dm, kParcelas);
        if (!dm.Gravar()) std::abort();
    });
}

// The same rows written by prepared statements.
struct TPlano {
    // All the statements share this transaction, so the single commit in PorConsultas covers the
    // instalments, receivables, receipts, audit rows and header together. It is declared before
    // them and is therefore destroyed after them.
    TIBTransaction tr;
    TIBSQL recebidos, parcelaAlt, parcelaIns, receberAlt, receberIns, recebimentoAlt, recebimentoIns, log, cabecalho;
    explicit TPlano(TIBDatabase& bd) {
        tr.SetDefaultDatabase(&bd);
        // A statement added to the struct must be added to this list as well, or it has neither
        // database nor transaction when it is executed.
        for (TIBSQL* q : {&recebidos, &parcelaAlt, &parcelaIns, &receberAlt, &receberIns, &recebimentoAlt,
                          &recebimentoIns, &log, &cabecalho}) {
            q->SetDatabase(&bd);
            q->SetTransaction(&tr);
        }
        // PorConsultas reads these columns by position: 0 the document, 2 the date, 3 the amount,
        // 4 the account, 5 the payment form. The order by decides which excess is used up first,
        // starting with the lowest instalment.
        recebidos.SQL().SetText(
            "select RB.NUMDOC, RB.NUMREC, RB.DATAREC, RB.VALORREC, RB.CONTA, RB.FORMA_PAGAMENTO, RC.VALOR\n"
            "from RECEBIMENTOS RB inner join RECEBER RC on (RC.NUMDOC = RB.NUMDOC)\n"
            "where RC.RENEGOCIACAO_NUMERO = :NUMERO order by RB.NUMDOC, RB.NUMREC");
        parcelaAlt.SQL().SetText(
            "update RENEGOCIACAO_RECEBER_PARCELA set VENCIMENTO = :VENCIMENTO, VALOR = :VALOR "
            "where NUMERO = :NUMERO and PARCELA = :PARCELA");
        // The update and the insert use the same names for the parameters they have in common, so
        // PorConsultas can fill either through one reference. Only PESSOA belongs to the insert
        // alone.
        parcelaIns.SQL().SetText(
            "insert into RENEGOCIACAO_RECEBER_PARCELA (NUMERO, PARCELA, FORMA_PAGAMENTO, PESSOA, VENCIMENTO, VALOR, "
            "RECEITA, GRUPO, CENTRO_CUSTO) values (:NUMERO, :PARCELA, 5, :PESSOA, :VENCIMENTO, :VALOR, "
            "'RENEGOCIAÇÃO', '', null)");
        receberAlt.SQL().SetText(
            "update RECEBER set DATAVENCTO = :VENCIMENTO, VALOR = :VALOR, HISTORICO = :HISTORICO "
            "where NUMDOC = :NUMDOC");
        // Shares NUMDOC, VENCIMENTO, VALOR and HISTORICO with receberAlt. DATA, PESSOA, NUMERO and
        // PARCELA exist only here and are filled only for instalments after kAntes.
        receberIns.SQL().SetText(
            "insert into RECEBER (NUMDOC, SITUACAO, RECEITA, GRUPO, VALOR, JUROS, DESCONTO, PROMOCIONAL, "
            "TAXA_COBRANCA, VALOR_COMISSAO, VALOR_RENEGOCIADO, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, "
            "TAXAJUROS, TAXAMULTA, CARENCIA, TAXA_COBRANCA_ATUAL, PERC_COMISSAO_ATUAL, HISTORICO, "
            "RENEGOCIACAO_NUMERO, RENEGOCIACAO_PARCELA, FORMAPAGTO, EXCLUIR) values (:NUMDOC, 0, 'RENEGOCIAÇÃO', '', "
            ":VALOR, 0, 0, 0, 0, 0, 0, :DATA, :DATA, :PESSOA, :VENCIMENTO, 0, 0, 0, 0, 0, :HISTORICO, :NUMERO, "
            ":PARCELA, 5, 'N')");
        recebimentoAlt.SQL().SetText(
            "update RECEBIMENTOS set VALORREC = :VALORREC where NUMDOC = :NUMDOC and NUMREC = :NUMREC");
        recebimentoIns.SQL().SetText(
            "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, JUROREC, DESCONTO, VALORREC, RESPONSAVEL, CONTA, "
            "FORMA_PAGAMENTO, TAXA_COBRANCA, VALOR_COMISSAO) values (:NUMDOC, :NUMREC, :DATAREC, 0, 0, :VALORREC, "
            "1, :CONTA, :FORMA, 0, 0)");
        log.SQL().SetText(
            "select ID_LOG from SP_GERALOG(:TABELA, :TIPO, :CHAVE, 1, null, 'bench', null, :JUSTIFICATIVA)");
        cabecalho.SQL().SetText(
            "update RENEGOCIACAO_RECEBER set QTD_PARCELAS = :QTD, VALOR_TOTAL = :TOTAL where NUMERO = :NUMERO");
    }
    // The audit procedure is called through a select, so running it opens a cursor. Closing it
    // lets the same statement run again for the next row.
    void Log(const char* tabela, char tipo, const std::string& chave, const std::string& justificativa) {
        log.ParamByName("TABELA")->SetAsString(tabela);
        log.ParamByName("TIPO")->SetAsString(std::string(1, tipo));
        log.ParamByName("CHAVE")->SetAsString(chave);
        log.ParamByName("JUSTIFICATIVA")->SetAsString(justificativa);
        log.ExecQuery();
        log.Close();
    }
};

// Reads the receipts first and collects what exceeds the new amounts, then walks the instalments
// once, updating the old ones, inserting the new ones and handing the collected excess to the
// latter. The transaction starts and commits inside the measurement, as the register's save
// includes its own commit.
bench::TTempo PorConsultas(TPlano& p, int numero, int devedor) {
    return bench::Medir([&] {
        p.tr.StartTransaction();
        struct TExcesso {
            rtl::TDateTime Data;
            Currency Valor;
            int Conta, Forma;
        };
        std::vector<TExcesso> excessos;
        const Currency total(kTitulos * 100);
        const Currency parcela = rtl::TruncCurr(total / static_cast<int64_t>(kParcelas), 2);
        // The first instalment takes what truncation leaves over, so the sum is exact. For
        // 20,000.00 in 120 parts, parcela is 166.66, 120 of them make 19,999.20, and primeira
        // becomes 166.66 + 0.80 = 167.46.
        const Currency primeira = parcela + (total - parcela * kParcelas);
        // Every instalment received once in full before: the part above the
        // new amount is cut and kept to move on.
        p.recebidos.ParamByName("NUMERO")->SetAsInteger(numero);
        std::vector<std::pair<std::string, Currency>> cortes;
        for (p.recebidos.ExecQuery(); !p.recebidos.Eof(); p.recebidos.Next()) {
            const std::string numdoc = p.recebidos.Fields(0)->AsString();
            // NUMDOC ends in the instalment number with at least two digits, so "RN00012/07" gives
            // 7. Only old instalments have receipts at this point, which keeps the number within
            // two digits.
            const int i = std::stoi(numdoc.substr(numdoc.size() - 2));
            const Currency novo = i == 1 ? primeira : parcela;
            const Currency recebido = p.recebidos.Fields(3)->AsCurrency();
            // Only the part above the new amount moves on: a receipt of 333.33 against an
            // instalment of 166.66 leaves 166.67, together with the date, account and payment form
            // of the original receipt.
            if (recebido > novo) {
                excessos.push_back({p.recebidos.Fields(2)->AsDateTime(), recebido - novo,
                                    p.recebidos.Fields(4)->AsInteger(), p.recebidos.Fields(5)->AsInteger()});
                cortes.emplace_back(numdoc, novo);
            }
        }
        p.recebidos.Close();
        for (int i = 1; i <= kParcelas; ++i) {
            const Currency valor = i == 1 ? primeira : parcela;
            const rtl::TDateTime vencimento = kData + 30 + 30 * (i - 1);
            // Must come out exactly as the register numbered the receivable, because the updates
            // of the old instalments find their rows by it. Renegotiation 12 gives RN00012/07 for
            // instalment 7 and RN00012/100 for instalment 100.
            const std::string numdoc = rtl::Format("RN%5.5d/%2.2d", {numero, i});
            const std::string historico = rtl::Format("RENEGOCIAÇÃO Nº  %5.5d, PARC. %d/%d", {numero, i, kParcelas});
            TIBSQL& q = i <= kAntes ? p.parcelaAlt : p.parcelaIns;
            q.ParamByName("NUMERO")->SetAsInteger(numero);
            q.ParamByName("PARCELA")->SetAsInteger(i);
            q.ParamByName("VENCIMENTO")->SetAsDate(vencimento);
            q.ParamByName("VALOR")->SetAsCurrency(valor);
            if (i > kAntes) q.ParamByName("PESSOA")->SetAsInteger(devedor);
            q.ExecQuery();
            TIBSQL& r = i <= kAntes ? p.receberAlt : p.receberIns;
            r.ParamByName("NUMDOC")->SetAsString(numdoc);
            r.ParamByName("VENCIMENTO")->SetAsDate(vencimento);
            r.ParamByName("VALOR")->SetAsCurrency(valor);
            r.ParamByName("HISTORICO")->SetAsString(historico);
            if (i > kAntes) {
                r.ParamByName("DATA")->SetAsDate(kData);
                r.ParamByName("PESSOA")->SetAsInteger(devedor);
                r.ParamByName("NUMERO")->SetAsInteger(numero);
                r.ParamByName("PARCELA")->SetAsInteger(i);
            }
            r.ExecQuery();
            // An old instalment has its one receipt reduced to the new amount. With 60 of 120
            // kept, those receipts come to 10,000.40 and the remaining 9,999.60 of the 20,000.00
            // received is exactly 60 new instalments of 166.66.
            if (i <= kAntes) {
                p.recebimentoAlt.ParamByName("NUMDOC")->SetAsString(numdoc);
                p.recebimentoAlt.ParamByName("NUMREC")->SetAsInteger(1);
                p.recebimentoAlt.ParamByName("VALORREC")->SetAsCurrency(valor);
                p.recebimentoAlt.ExecQuery();
            } else {
                Currency falta = valor;
                int numrec = 0;
                // Fills the instalment from the oldest excess left, one receipt per excess used.
                // With excesses of 166.07 and 166.67 and an instalment of 166.66, NUMREC 1 takes
                // 166.07, NUMREC 2 takes 0.59, and 166.08 stays for the next instalment. The
                // reference matters: e.Valor is reduced in place, and entries spent to zero are
                // skipped later.
                for (TExcesso& e : excessos) {
                    if (falta <= Currency()) break;
                    if (e.Valor <= Currency()) continue;
                    const Currency v = std::min(e.Valor, falta);
                    p.recebimentoIns.ParamByName("NUMDOC")->SetAsString(numdoc);
                    p.recebimentoIns.ParamByName("NUMREC")->SetAsInteger(++numrec);
                    p.recebimentoIns.ParamByName("DATAREC")->SetAsDate(e.Data);
                    p.recebimentoIns.ParamByName("VALORREC")->SetAsCurrency(v);
                    p.recebimentoIns.ParamByName("CONTA")->SetAsInteger(e.Conta);
                    p.recebimentoIns.ParamByName("FORMA")->SetAsInteger(e.Forma);
                    p.recebimentoIns.ExecQuery();
                    e.Valor = e.Valor - v;
                    falta = falta - v;
                }
            }
            p.Log("RECEBER", i <= kAntes ? 'A' : 'I', numdoc, rtl::Format("Renegociação nº %d", {numero}));
        }
        p.cabecalho.ParamByName("QTD")->SetAsInteger(kParcelas);
        p.cabecalho.ParamByName("TOTAL")->SetAsCurrency(total);
        p.cabecalho.ParamByName("NUMERO")->SetAsInteger(numero);
        p.cabecalho.ExecQuery();
        p.Log("RENEGOCIACAO", 'A', std::to_string(numero), "");
        p.tr.Commit();
    });
}

// Each pass prepares all its renegotiations before any timing starts, one debtor per round and per
// way, because a renegotiation can be taken from 60 to 120 only once. The debtor codes stay
// distinct while a pass has at most 100 rounds and there are fewer than 40 passes, when the 1000
// range would reach 5000.
void BM_SalvarRenegociacaoLadoALado(benchmark::State& state) {
    TPlano plano(Base());
    // Kept across repetitions: each round's debtors are new people.
    static int rodada = 0;
    for (auto _ : state) {
        std::vector<int> cadastro, consultas;
        for (int r = 0; r < kRodadas; ++r) {
            cadastro.push_back(Preparar(1000 + rodada * 100 + r));
            consultas.push_back(Preparar(5000 + rodada * 100 + r));
        }
        bench::LadoALado(
            state, kRodadas, "cadastro", [&](int r) { return PeloCadastro(cadastro[static_cast<size_t>(r)]); },
            "consultas",
            [&](int r) { return PorConsultas(plano, consultas[static_cast<size_t>(r)], 5000 + rodada * 100 + r); });
        // Raised only after the rounds have run, since the second lambda rebuilds the debtor's
        // code from rodada and must get the one Preparar was given.
        ++rodada;
    }
}

}  // namespace

// One iteration is enough, as the repetition needed for a median is done by the kRodadas rounds
// inside it.
BENCHMARK(BM_SalvarRenegociacaoLadoALado)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
