/*
 * Builds a cash flow table with one line per income or expense title and one column per month,
 * week or day. The setters turn year, month and week into a date range, and Atualizar makes the
 * columns from it, queries the sums, carries the balances across and rebuilds the client data set.
 * The SQL labels each sum with a period key, which must match a column's name letter for letter
 * for the sum to be placed. Account movements are joined there by forecasts from open payables and
 * receivables, counted from the current date on.
 */
#include "business/finance/FluxoCaixaDados.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// The account movements one row per side: money leaving an account is a 'D'
// row with a negative VALOR_DC, money entering a 'C' row with a positive one.
const std::vector<std::string> kCamposView = {
    "NUMLANCTO", "DATA",    "NUMDOC",     "CONTA",     "DESPESA",      "GRUPO",          "CENTRO_CUSTO",
    "HISTORICO", "DC",      "VALOR",      "VALOR_DC",  "CONCILIADO",   "DATA_CONCILIACAO", "OBSERVACOES",
    "TIPOLANCTO", "PAGAR_ID", "PAGPARC",  "RECNUMDOC", "RECPARC",      "NUMVENDA",       "NUMCOMPRA",
    "NUMVALE",   "RESPONSAVEL", "TRANSFERENCIA", "FICHA_PESSOA", "CONTA_CONTRARIA"};

// The columns match kCamposView by position, so both lists must change together. A transfer has
// both accounts filled and yields two rows: 100 from account 1 to account 2 gives -100 on 1 and
// +100 on 2, each with TRANSFERENCIA 1 and the other account in CONTA_CONTRARIA.
const char* const kCorpoView =
    "select NUMLANCTO, DATA, NUMDOC, CONTA_DEBITO, DESPESA, GRUPO, CENTRO_CUSTO, HISTORICO, 'D',\n"
    "  VALOR, -VALOR, DEBITO_CONCILIADO, DEBITO_DATA_CONCILIACAO, OBSERVACOES, TIPOLANCTO, PAGAR_ID, PAGPARC, RECNUMDOC,\n"
    "  RECPARC, NUMVENDA, NUMCOMPRA, NUMVALE, RESPONSAVEL, iif(CONTA_CREDITO is null, 0, 1), FICHA_PESSOA, CONTA_CREDITO\n"
    "from MOVCONTAS\n"
    "where CONTA_DEBITO is not null\n"
    "union all\n"
    "select NUMLANCTO, DATA, NUMDOC, CONTA_CREDITO, DESPESA, GRUPO, CENTRO_CUSTO, HISTORICO, 'C',\n"
    "  VALOR, VALOR, CREDITO_CONCILIADO, CREDITO_DATA_CONCILIACAO, OBSERVACOES, TIPOLANCTO, PAGAR_ID, PAGPARC, RECNUMDOC,\n"
    "  RECPARC, NUMVENDA, NUMCOMPRA, NUMVALE, RESPONSAVEL, iif(CONTA_DEBITO is null, 0, 1), FICHA_PESSOA, CONTA_DEBITO\n"
    "from MOVCONTAS\n"
    "where CONTA_CREDITO is not null";

// The expected date of an open payable: its scheduled payment date, else its
// due date, never before today.
const char* const kPrevistoPagar = "maxvalue(cast(:ATUAL as date), coalesce(cast(P.AGENDA_PAGAMENTO as date), P.DATAVENCTO))";
// Of an open receivable: the scheduled collection date when not past, else
// the due date; plus the days of grace when that date is not past.
const char* const kBaseReceber =
    "iif(cast(R.AGENDA_COBRANCA as date) >= cast(:ATUAL as date), cast(R.AGENDA_COBRANCA as date), R.DATAVENCTO)";

// Gives the same text as the SQL cast of a date to varchar(10), so daily column names match the
// keys of chavePeriodo.
std::string DataTexto(rtl::TDateTime d) { return rtl::FormatDateTime("yyyy-mm-dd", d); }

}  // namespace

// An ISO week belongs to the year of its Thursday, so the week is counted from that day. Friday 1
// January 2027 goes back to Thursday 31 December 2026, day 365 of its year: 364 / 7 + 1 = week 53.
int SemanaISO(rtl::TDateTime d) {
    const rtl::TDateTime quinta = rtl::DateOf(d) - rtl::DayOfTheWeek(d) + 4;
    return (rtl::DayOfTheYear(quinta) - 1) / 7 + 1;
}

// 4 January is in week 1 by the ISO rule, so its Monday is the base. For week 10 of 2026, 4
// January is a Sunday, its Monday is 29 December 2025, and 63 days later comes 2 March.
rtl::TDateTime SegundaSemanaISO(int ano, int semana) {
    const rtl::TDateTime dia4 = rtl::EncodeDate(ano, 1, 4);
    return dia4 - (rtl::DayOfTheWeek(dia4) - 1) + (semana - 1) * 7;
}

// The fields are set directly rather than through the setters, so the range starts as the single
// day of today. The view has to exist before SQLMovimentos is run, since that query reads from it.
TDMFluxoCaixa::TDMFluxoCaixa(db::TIBDatabase* BancoDados) : FBancoDados(BancoDados) {
    FPeriodoMaximoDias = LerConfiguracaoInt("fluxo_caixa.periodo_maximo_dias", 400, true, FBancoDados);
    FDiasCarenciaReceitas = LerConfiguracaoInt("fluxo_caixa.dias_carencia_receitas", 0, true, FBancoDados);
    CriarView("VW_MOVCONTAS", kCamposView, kCorpoView, false);
    const rtl::TDateTime hoje = DiaLojaPadrao(FBancoDados);
    FDataAtual = FDataInicial = FDataFinal = hoje;
    FAno = rtl::YearOf(hoje);
    FMes = rtl::MonthOf(hoje);
    FSemana = SemanaISO(hoje);
}

// Like the other setters, recomputes the range at once, so for types 0 to 2 dates set earlier are
// replaced. Type 3 leaves both dates as they are.
void TDMFluxoCaixa::SetTipo(int v) {
    FTipo = v;
    calcularPeriodo();
}
void TDMFluxoCaixa::SetAno(int v) {
    FAno = v;
    calcularPeriodo();
}
void TDMFluxoCaixa::SetMes(int v) {
    FMes = v;
    calcularPeriodo();
}
void TDMFluxoCaixa::SetSemana(int v) {
    FSemana = v;
    calcularPeriodo();
}
// The time is cut off because montarColunas compares this date for equality with whole days.
void TDMFluxoCaixa::SetDataAtual(rtl::TDateTime v) {
    FDataAtual = rtl::DateOf(v);
    calcularPeriodo();
}

// Codes are collected in a local list and moved at the end, so an invalid one throws and leaves
// the former exclusions in place. Blank entries are skipped.
void TDMFluxoCaixa::SetContasExcluidas(const std::vector<std::string>& v) {
    std::vector<int> codigos;
    for (const std::string& texto : v) {
        const std::string t = rtl::Trim(texto);
        if (t.empty()) continue;
        int codigo = 0;
        // Converting back must give the same text, which refuses forms such as "007" that parse as
        // 7 but are not written that way.
        if (!rtl::TryStrToInt(t, codigo) || rtl::IntToStr(codigo) != t)
            throw rtl::Exception("Código de conta inválido na lista de exclusão: " + t);
        codigos.push_back(codigo);
    }
    FContasExcluidas = std::move(codigos);
}

// Values out of range, or a type other than 0, 1 and 2, leave Inicial and Final untouched, so the
// caller keeps its previous range.
void PeriodoFluxoCaixa(int Tipo, int Ano, int Mes, int Semana, rtl::TDateTime& Inicial, rtl::TDateTime& Final) {
    if (Ano < 1000) return;
    switch (Tipo) {
        case 0:
            Inicial = rtl::EncodeDate(Ano, 1, 1);
            Final = rtl::EncodeDate(Ano + 1, 1, 1) - 1;
            break;
        case 1:
            if (Mes < 1 || Mes > 12) return;
            Inicial = rtl::EncodeDate(Ano, Mes, 1);
            // The day before the same day of the next month: for February 2026, 1 March less one
            // day gives the 28th.
            Final = rtl::IncMonth(Inicial) - 1;
            break;
        case 2:
            if (Mes < 1 || Mes > 12 || Semana < 1 || Semana > 56) return;
            // Week 1 chosen in December is the one that opens the next ISO year. December 2025
            // with week 1 gives 29 December 2025 to 4 January 2026.
            Inicial = SegundaSemanaISO(Mes == 12 && Semana == 1 ? Ano + 1 : Ano, Semana);
            Final = Inicial + 6;
            break;
        default:
            break;
    }
}

void TDMFluxoCaixa::calcularPeriodo() { PeriodoFluxoCaixa(FTipo, FAno, FMes, FSemana, FDataInicial, FDataFinal); }

// Each column's Nome is the key that chavePeriodo produces for the same type and Titulo is its
// heading. A change to either format must be made in both methods, or the sums find no column.
void TDMFluxoCaixa::montarColunas() {
    FColunas.clear();
    FColunaAtual = -1;
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    switch (FTipo) {
        case 0:
            for (int m = 1; m <= 12; ++m) FColunas.push_back({rtl::Format("%2.2d", {m}), fs.LongMonthNames[m - 1]});
            if (rtl::YearOf(FDataAtual) == FAno) FColunaAtual = rtl::MonthOf(FDataAtual) - 1;
            break;
        case 1: {
            if (FAno < 1000 || FMes < 1 || FMes > 12) break;
            const rtl::TDateTime primeiro = rtl::EncodeDate(FAno, FMes, 1);
            // Starts at the Monday on or before the 1st, which may lie in the previous month;
            // hence the test comes after the first pass. March 2026 starts at 23 February and
            // gives the columns "03|09" to "03|14", ending when the next Monday is 6 April.
            rtl::TDateTime segunda = primeiro - (rtl::DayOfTheWeek(primeiro) - 1);
            do {
                const int semana = SemanaISO(segunda);
                FColunas.push_back({rtl::Format("%2.2d|%2.2d", {FMes, semana}), "Semana " + rtl::IntToStr(semana)});
                const rtl::TDateTime proxima = segunda + 7;
                if (segunda <= FDataAtual && proxima >= FDataAtual) FColunaAtual = static_cast<int>(FColunas.size()) - 1;
                segunda = proxima;
            } while (rtl::MonthOf(segunda) == FMes);
            break;
        }
        default: {
            if (FTipo == 2) {
                // Derives the week's range again from year, month and week, so that the seven
                // daily columns begin at its Monday when those values are valid.
                calcularPeriodo();
            }
            const rtl::TDateTime inicio = rtl::DateOf(FDataInicial);
            // Both ends count: 1 to 10 March makes 10 columns. An end before the start makes none.
            const int dias = FTipo == 2 ? 7 : static_cast<int>(rtl::DateOf(FDataFinal) - inicio) + 1;
            for (int i = 0; i < dias; ++i) {
                const rtl::TDateTime d = inicio + i;
                // DayOfWeek counts from Sunday as 1, unlike DayOfTheWeek, which counts from
                // Monday; less one, it indexes the day names.
                FColunas.push_back({DataTexto(d), FTipo == 2 ? fs.ShortDayNames[rtl::DayOfWeek(d) - 1]
                                                             : rtl::FormatDateTime(fs.ShortDateFormat, d)});
                if (d == FDataAtual) FColunaAtual = i;
            }
            break;
        }
    }
}

// Also serves as the heading of the TOTAL column.
std::string TDMFluxoCaixa::LegendaPeriodo() const {
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    switch (FTipo) {
        case 0:
            return rtl::Format("%4.4d", {FAno});
        case 1:
            return FMes >= 1 && FMes <= 12 ? fs.LongMonthNames[FMes - 1] : std::string();
        case 2:
            return "Semana " + rtl::IntToStr(FSemana);
        default:
            return rtl::FormatDateTime(fs.ShortDateFormat, FDataInicial) + " a " +
                   rtl::FormatDateTime(fs.ShortDateFormat, FDataFinal);
    }
}

// Skips the two fields before the periods, TPLINHA and TITULO: with months as columns, March is
// column 2 and field 4. Gives -1 when the current date is in no column.
int TDMFluxoCaixa::IndiceColunaAtual() const { return FColunaAtual < 0 ? -1 : FColunaAtual + 2; }

// The codes excluded are bound one by one, never written into the text.
std::string TDMFluxoCaixa::regraConta(const std::string& campo) const {
    // A chosen account takes precedence over the exclusions. With neither, "1 = 1" keeps the text
    // valid after the "and" that precedes it.
    if (FConta != 0) return campo + " = :CONTA";
    if (FContasExcluidas.empty()) return "1 = 1";
    std::vector<std::string> marcas;
    for (size_t i = 0; i < FContasExcluidas.size(); ++i) marcas.push_back(":EXC" + std::to_string(i));
    return campo + " not in (" + rtl::JoinStrings(marcas, ", ") + ")";
}

// For 5 March 2026 the key is "03" by month, "03|10" by week of the month and "2026-03-05" by day.
// The zero padding matches the column names, and a week split between two months gets a different
// key in each.
std::string TDMFluxoCaixa::chavePeriodo(const std::string& data) const {
    const std::string mes = "lpad(extract(month from " + data + "), 2, '0')";
    switch (FTipo) {
        case 0:
            return mes;
        case 1:
            return mes + " || '|' || lpad(extract(week from " + data + "), 2, '0')";
        default:
            return "cast(" + data + " as varchar(10))";
    }
}

// Joins three sets with the same columns: movements made, open payables and open receivables. Only
// the first is filtered by account. With today 10 March and 3 days of grace, a payable due on the
// 1st is expected on the 10th, a receivable due on the 12th on the 15th, and one due on the 1st is
// left out as past.
std::string TDMFluxoCaixa::SQLMovimentos() const {
    const std::string ficha = FIgnorarLancamentosFicha ? "and X.FICHA_PESSOA is null\n" : "";
    const std::string centro = FCentroCusto.empty() ? "" : "and X.CENTRO_CUSTO = :CENTRO_CUSTO\n";
    std::string transferencias;
    if (FIgnorarTransferencias) {
        transferencias = "and (X.TRANSFERENCIA = 0";
        // A transfer with an excluded account still counts, because its other side is not in the
        // sums: 100 sent from account 1 to excluded account 9 really leaves the accounts shown.
        // The :EXC names exist only when no single account is chosen, so the condition must agree
        // with the binding.
        if (FConta == 0 && !FContasExcluidas.empty()) {
            std::vector<std::string> marcas;
            for (size_t i = 0; i < FContasExcluidas.size(); ++i) marcas.push_back(":EXC" + std::to_string(i));
            transferencias += " or X.CONTA_CONTRARIA in (" + rtl::JoinStrings(marcas, ", ") + ")";
        }
        transferencias += ")\n";
    }
    // The positions are period, side, title, group and cost centre; a column added before the sums
    // has to be added here too.
    const std::string agrupar = "group by 1, 2, 3, 4, 5\n";
    return "select " + chavePeriodo("X.DATA") +
           " as PERIODO, X.DC, X.DESPESA, X.GRUPO, X.CENTRO_CUSTO, sum(X.VALOR) as VALOR, sum(X.VALOR_DC) as VALOR_DC\n"
           "from VW_MOVCONTAS X\n"
           "where X.DATA between cast(:INICIAL as date) and cast(:FINAL as date)\n"
           "and " + regraConta("X.CONTA") + "\n" + transferencias + ficha + centro + agrupar +
           "union all\n"
           "select " + chavePeriodo("X.PREVISTO") +
           ", 'D', X.DESPESA, X.GRUPO, X.CENTRO_CUSTO, sum(X.DEVIDO), sum(-X.DEVIDO)\n"
           "from (select " + kPrevistoPagar + " as PREVISTO, P.DESPESA, P.GRUPO, P.CENTRO_CUSTO, P.DEVIDO, P.FICHA_PESSOA\n"
           "  from PAGAR P where P.DEVIDO > 0) X\n"
           "where X.PREVISTO between maxvalue(cast(:INICIAL as date), cast(:ATUAL as date)) and cast(:FINAL as date)\n" + ficha + centro + agrupar +
           "union all\n"
           "select " + chavePeriodo("X.PREVISTO") +
           ", 'C', X.RECEITA, X.GRUPO, X.CENTRO_CUSTO, sum(X.VALOR_DEVIDO), sum(X.VALOR_DEVIDO)\n"
           "from (select iif(B.BASE >= cast(:ATUAL as date), B.BASE + cast(:CARENCIA as integer), B.BASE) as PREVISTO, B.RECEITA, B.GRUPO,\n"
           "    B.CENTRO_CUSTO, B.VALOR_DEVIDO, B.FICHA_PESSOA\n"
           "  from (select " + kBaseReceber + " as BASE, R.RECEITA, R.GRUPO, R.CENTRO_CUSTO, R.VALOR_DEVIDO,\n"
           "      R.FICHA_PESSOA from RECEBER R where R.SITUACAO is distinct from 4 and R.VALOR_DEVIDO <> 0) B) X\n"
           "where X.PREVISTO between maxvalue(cast(:INICIAL as date), cast(:ATUAL as date)) and cast(:FINAL as date)\n" + ficha + centro + agrupar;
}

std::string TDMFluxoCaixa::SQLSaldoInicial() const {
    // The accounts' kept sums of the months before the first day's month,
    // and the movements of that month before it (MOVCONTAS_SALDO): never
    // the whole history.
    const std::string mes = "dateadd(1 - extract(day from cast(:INICIAL as date)) day to cast(:INICIAL as date))";
    // For a period from 20 March with today on the 10th: the kept sums before 1 March, plus
    // credits and less debits of 1 to 19 March, then the receivables less the payables expected
    // from the 10th to the 19th. That last part is zero when the period starts today or earlier.
    return "select\n"
        "  (select coalesce(sum(S.VALOR), 0) from MOVCONTAS_SALDO S where S.MES < " + mes + "\n"
        "    and " + regraConta("S.CONTA") + ")\n"
        "  + (select coalesce(sum(M.VALOR), 0) from MOVCONTAS M where M.CONTA_CREDITO is not null\n"
        "    and M.DATA >= " + mes + " and M.DATA < cast(:INICIAL as date) and " + regraConta("M.CONTA_CREDITO") + ")\n"
        "  - (select coalesce(sum(M.VALOR), 0) from MOVCONTAS M where M.CONTA_DEBITO is not null\n"
        "    and M.DATA >= " + mes + " and M.DATA < cast(:INICIAL as date) and " + regraConta("M.CONTA_DEBITO") + ")\n"
        "  + iif(cast(:INICIAL as date) > cast(:ATUAL as date),\n"
        "    (select coalesce(sum(X.VALOR_DEVIDO), 0) from (select iif(B.BASE >= cast(:ATUAL as date), B.BASE + cast(:CARENCIA as integer), B.BASE)\n"
        "        as PREVISTO, B.VALOR_DEVIDO from (select " + kBaseReceber + " as BASE, R.VALOR_DEVIDO from RECEBER R\n"
        "        where R.SITUACAO is distinct from 4 and R.VALOR_DEVIDO <> 0) B) X\n"
        "      where X.PREVISTO >= cast(:ATUAL as date) and X.PREVISTO < cast(:INICIAL as date))\n"
        "    - (select coalesce(sum(X.DEVIDO), 0) from (select " + kPrevistoPagar + " as PREVISTO, P.DEVIDO\n"
        "        from PAGAR P where P.DEVIDO > 0) X where X.PREVISTO >= cast(:ATUAL as date) and X.PREVISTO < cast(:INICIAL as date)), 0)\n"
        "from RDB$DATABASE";
}

rtl::Currency TDMFluxoCaixa::SaldoInicial() {
    rtl::Currency saldo;
    ConsultarLinhas(
        SQLSaldoInicial(),
        [&](db::TIBSQL& q) {
            q.ParamByName("INICIAL")->SetAsDate(rtl::DateOf(FDataInicial));
            q.ParamByName("ATUAL")->SetAsDate(FDataAtual);
            q.ParamByName("CARENCIA")->SetAsInteger(FDiasCarenciaReceitas);
            // Binds just the names regraConta wrote into the text, under the same test: either
            // :CONTA or the numbered exclusions.
            if (FConta != 0) q.ParamByName("CONTA")->SetAsInteger(FConta);
            else
                for (size_t i = 0; i < FContasExcluidas.size(); ++i)
                    q.ParamByName("EXC" + std::to_string(i))->SetAsInteger(FContasExcluidas[i]);
        },
        [&](db::TIBSQL& q) { saldo = q.Fields(0)->AsCurrency(); }, FBancoDados);
    return saldo;
}

// Refuses too long a free period before touching anything, so the table already shown survives the
// exception. Both ends count towards the limit, as each day becomes a field.
void TDMFluxoCaixa::Atualizar() {
    if (FTipo == 3) {
        const int dias = static_cast<int>(rtl::DateOf(FDataFinal) - rtl::DateOf(FDataInicial)) + 1;
        if (dias > FPeriodoMaximoDias)
            throw rtl::Exception("Período selecionado excede o máximo permitido.\nContate o administrador do sistema");
    }
    // Comes before the queries because for a week it may reset the dates that they bind.
    montarColunas();
    const size_t n = FColunas.size();
    std::unordered_map<std::string, size_t> indiceColuna;
    for (size_t i = 0; i < n; ++i) indiceColuna.emplace(FColunas[i].Nome, i);

    struct TLinha {
        std::vector<rtl::Currency> valores;
        rtl::Currency total;
    };
    // The key keeps one entry per line type and title, so sums from the three sets and from
    // different cost centres add up on the same line.
    std::map<std::pair<int, std::string>, TLinha> linhas;
    auto linha = [&](int tipo, const std::string& titulo) -> TLinha& {
        auto [it, nova] = linhas.try_emplace({tipo, titulo});
        // A new line gets a zero for each column, so the indexing by column stays within bounds
        // and periods without movement have a value.
        if (nova) it->second.valores.assign(n, rtl::Currency());
        return it->second;
    };
    auto somar = [&](int tipo, const std::string& titulo, size_t coluna, rtl::Currency valor) {
        TLinha& l = linha(tipo, titulo);
        l.valores[coluna] += valor;
        if (tipo != lfcSaldoInicial && tipo != lfcSaldoFinal) l.total += valor;
    };
    // The two heading lines are created up front and receive no sums, so they appear even in a
    // period without movements.
    linha(lfcReceitas, "RECEITAS");
    linha(lfcDespesas, "DESPESAS");

    ConsultarLinhas(
        SQLMovimentos(),
        [&](db::TIBSQL& q) {
            q.ParamByName("INICIAL")->SetAsDate(rtl::DateOf(FDataInicial));
            q.ParamByName("FINAL")->SetAsDate(rtl::DateOf(FDataFinal));
            q.ParamByName("ATUAL")->SetAsDate(FDataAtual);
            q.ParamByName("CARENCIA")->SetAsInteger(FDiasCarenciaReceitas);
            if (!FCentroCusto.empty()) q.ParamByName("CENTRO_CUSTO")->SetAsString(FCentroCusto);
            if (FConta != 0) q.ParamByName("CONTA")->SetAsInteger(FConta);
            else
                for (size_t i = 0; i < FContasExcluidas.size(); ++i)
                    q.ParamByName("EXC" + std::to_string(i))->SetAsInteger(FContasExcluidas[i]);
        },
        [&](db::TIBSQL& q) {
            const auto coluna = indiceColuna.find(rtl::Trim(q.FieldByName("PERIODO")->AsString()));
            if (coluna == indiceColuna.end()) return;
            // The union takes its field names from the first select, so for receivables DESPESA
            // holds the income title.
            const std::string titulo =
                rtl::Trim(q.FieldByName(FAgrupamento == 0 ? "DESPESA" : "GRUPO")->AsString());
            const rtl::Currency s = q.FieldByName("VALOR_DC")->AsCurrency();
            // The sign of the sum, not DC, chooses the side; a zero sum goes with the expenses.
            // Each row feeds its side's total, its own title and the period balance.
            if (s > rtl::Currency()) {
                somar(lfcTotalReceitas, "TOTAL DE RECEITAS", coluna->second, s);
                somar(lfcReceita, titulo, coluna->second, s);
            } else {
                somar(lfcTotalDespesas, "TOTAL DE DESPESAS", coluna->second, s);
                somar(lfcDespesa, titulo, coluna->second, s);
            }
            somar(lfcSaldoPeriodo, "SALDO DO PERÍODO", coluna->second, s);
        },
        FBancoDados);

    // The balances carried from column to column.
    const rtl::Currency inicial = SaldoInicial();
    rtl::Currency b = inicial;
    // References into a std::map stay valid when other lines are inserted, so this one survives
    // the creation of the next.
    TLinha& saldoInicial = linha(lfcSaldoInicial, "SALDO INICIAL");
    TLinha& saldoFinal = linha(lfcSaldoFinal, "SALDO FINAL");
    // Looked up with find, since linha would create a total line that had no movements.
    const auto receitas = linhas.find({lfcTotalReceitas, "TOTAL DE RECEITAS"});
    const auto despesas = linhas.find({lfcTotalDespesas, "TOTAL DE DESPESAS"});
    for (size_t i = 0; i < n; ++i) {
        // Each column opens with the closing balance of the one before. Expenses are already
        // negative, so they are added: an opening 100 with 50 in and -30 out closes at 120, which
        // opens the next column.
        saldoInicial.valores[i] = b;
        if (receitas != linhas.end()) b += receitas->second.valores[i];
        if (despesas != linhas.end()) b += despesas->second.valores[i];
        saldoFinal.valores[i] = b;
    }
    // For balances, TOTAL shows the opening of the whole period and its last closing, not a sum
    // over the columns.
    saldoInicial.total = inicial;
    saldoFinal.total = b;

    // The data set, rebuilt with this period's columns.
    db::TClientDataSet& d = cdsFluxoCaixa;
    d.DisableControls();
    try {
        if (d.Active()) d.Close();
        // Fields, definitions and indexes of the previous period go first, with the data set
        // closed, because the number and names of the columns change with the period.
        d.ClearFields();
        d.FieldDefs().Clear();
        d.IndexDefs().clear();
        d.FieldDefs().Add("TPLINHA", db::TFieldType::ftInteger, 0, true);
        d.FieldDefs().Add("TITULO", db::TFieldType::ftString, 120);
        for (const auto& c : FColunas) d.FieldDefs().Add(c.Nome, db::TFieldType::ftCurrency);
        d.FieldDefs().Add("TOTAL", db::TFieldType::ftCurrency, 0, true);
        // The lines are shown in the numeric order of their type, then by title, whatever the
        // order in which they are added.
        d.AddIndex("IDX1", "TPLINHA;TITULO");
        d.SetIndexName("IDX1");
        d.CreateDataSet();
        d.FieldByName("TPLINHA")->Visible = false;
        d.FieldByName("TITULO")->SetDisplayLabel(" ");
        for (const auto& c : FColunas) {
            db::TField* f = d.FieldByName(c.Nome);
            f->SetDisplayLabel(c.Titulo);
            // The empty middle section makes negatives use the first format with a minus sign;
            // zero is shown as a dash here and as a blank in TOTAL.
            f->DisplayFormat = ",0.00;;'-'";
        }
        db::TField* total = d.FieldByName("TOTAL");
        total->SetDisplayLabel(LegendaPeriodo());
        total->DisplayFormat = ",0.00;;''";
        for (const auto& [chave, l] : linhas) {
            d.Append();
            d.Fields().Fields(0)->SetAsInteger(chave.first);
            d.Fields().Fields(1)->SetAsString(chave.second);
            // The period values follow the two leading fields in the order of FColunas, hence the
            // offset of 2.
            for (size_t i = 0; i < n; ++i) d.Fields().Fields(static_cast<int>(i) + 2)->SetAsCurrency(l.valores[i]);
            total->SetAsCurrency(l.total);
            d.Post();
        }
        d.First();
    } catch (...) {
        // Controls disabled above must be enabled again on failure too, or the bound controls
        // would stay frozen; the exception then goes on to the caller.
        d.EnableControls();
        throw;
    }
    d.EnableControls();
}

}  // namespace quarv
