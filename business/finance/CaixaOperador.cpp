/*
 * Books supplies and withdrawals at the operator's cash desk, builds the text of their receipts
 * and of the day's movement, and closes or reopens the operator's cash. For the movement,
 * LerMovimentoCaixa runs the query of SQLMovimentoCaixa and MontarMovimentoCaixa groups its rows
 * by type, printing each group and adding up the balance. Texts come in two shapes: plain lines of
 * 48 columns, or lines with printer tags laid out for 55. The report, the receipts' operator line
 * and the closing take the operator from the global Usuario, who must be logged in by then.
 */
#include "business/finance/CaixaOperador.h"

#include <cmath>

#include "business/finance/ManutencaoContaDados.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

constexpr int kContaCaixa = 99999;

std::string dinheiro(rtl::Currency v) { return rtl::FormatCurr(",0.00", v); }

// Counts characters and not bytes, so that accents do not shift the columns: "Saída" is 5 here but
// 6 bytes in UTF-8.
int tamanho(const std::string& s) { return static_cast<int>(rtl::ToUtf32(s).size()); }

// Both kinds of entry differ only in the column that receives account 99999: a supply credits it
// and a withdrawal debits it. VALOR is written as given, so the direction lies in the column and
// the caller passes a positive amount for both.
int lancar(bool Suprimento, const TLancamentoCaixa& l, db::TIBDatabase* bd) {
    const std::string conta = Suprimento ? "CONTA_CREDITO" : "CONTA_DEBITO";
    // A blank cost centre leaves the column out of the insert altogether, so no empty code is
    // written. The same flag must guard the column, the value and the parameter.
    const bool comCentro = !rtl::Trim(l.CCusto).empty();
    return NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        // The number is drawn and returned by the insert itself, so no second query is needed to
        // learn which entry was written.
        q.SQL().SetText("insert into MOVCONTAS (NUMLANCTO, " + conta +
                        ", DATA, NUMDOC, HISTORICO, VALOR, DESPESA, GRUPO" + (comCentro ? ", CENTRO_CUSTO" : "") +
                        ", DEBITO_CONCILIADO, CREDITO_CONCILIADO, TIPOLANCTO, RESPONSAVEL)\n"
                        "values (gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), 99999, :DATA, :NUMDOC, :HISTORICO, :VALOR, "
                        ":DESPESA, :GRUPO" + (comCentro ? ", :CENTRO_CUSTO" : "") +
                        ", 0, 0, 'LD', :RESPONSAVEL)\nreturning NUMLANCTO");
        // The entry is dated with the shop's day, the day function that MontarMovimentoCaixa also
        // uses when it is given no date.
        q.ParamByName("DATA")->SetAsDate(DiaLoja(bd));
        q.ParamByName("NUMDOC")->SetAsString(l.NumDoc);
        // Cut to 65 characters, the size of the HISTORICO field in the cash module. The cut is
        // made on UTF-32 so that an accented letter is never split in the middle of its bytes.
        q.ParamByName("HISTORICO")->SetAsString(rtl::FromUtf32(rtl::ToUtf32(l.Discriminacao).substr(0, 65)));
        q.ParamByName("VALOR")->SetAsCurrency(l.Valor);
        q.ParamByName("DESPESA")->SetAsString(l.Despesa);
        q.ParamByName("GRUPO")->SetAsString(l.Grupo);
        if (comCentro) q.ParamByName("CENTRO_CUSTO")->SetAsString(l.CCusto);
        q.ParamByName("RESPONSAVEL")->SetAsInteger(l.Responsavel);
        q.ExecQuery();
        return q.FieldByName("NUMLANCTO")->AsInteger();
    });
}

// The title is centred by padding to 48 columns in plain text, while in the tagged shape the
// printer centres it through the tags.
std::vector<std::string> cabecalhoComTitulo(const std::string& Titulo, bool SemFormatacao, db::TIBDatabase* bd) {
    std::vector<std::string> l = CabecalhoEmpresaCupom(SemFormatacao, bd);
    if (SemFormatacao) {
        l.push_back(Centralizar(Titulo, 48));
        l.push_back(std::string(48, '-'));
    } else {
        l.push_back("<n><e><ce>" + Titulo + "</ce></e></n>");
        l.push_back("</linha_simples>");
    }
    return l;
}

// A type without a label of its own, such as CV, is printed as OUTROS. VS has none because the
// query already returns those rows as VV.
const char* rotuloGrupo(const std::string& tipo) {
    if (tipo == "VV") return "VENDAS À VISTA";
    if (tipo == "EN") return "ENTRADAS";
    if (tipo == "RV") return "RECEBIDO APÓS A VENDA";
    if (tipo == "EV") return "ESTORNOS E CANCELAMENTOS";
    if (tipo == "VP") return "VENDAS A PRAZO";
    if (tipo == "RB") return "RECEBIMENTOS";
    if (tipo == "PM") return "PAGAMENTOS";
    if (tipo == "OC") return "OUTROS CRÉDITOS";
    if (tipo == "OD") return "OUTROS DÉBITOS";
    return "OUTROS";
}

// The signed amount of a row: money in, out, or nothing (term sales).
rtl::Currency comSinal(const TLinhaMovimentoCaixa& l) {
    // A term sale brings no money to the desk, so it is listed but leaves the balance alone.
    if (l.Tipo == "VP") return {};
    // These types take money out. The sign is turned and not forced: a payment of 50 gives -50,
    // and one undone on a later day, read as -50, gives 50 back to the balance.
    if (l.Tipo == "PM" || l.Tipo == "OD" || l.Tipo == "CV" || l.Tipo == "EV") return -l.Valor;
    return l.Valor;
}

}  // namespace

std::vector<std::string> CabecalhoEmpresaCupom(bool SemFormatacao, db::TIBDatabase* BancoDados) {
    TParametros p(BancoDados);
    const std::string cnpj = "CNPJ: " + FormatarCPFCNPJ(p.GetCNPJCPF()) + "  IE: " + p.GetInscricaoEstadual();
    const std::string cep = "CEP: " + p.GetCEP() + " " + p.GetCidade() + "-" + p.GetUF();
    const std::string fone = "Fone: " + p.GetTelefone();
    if (SemFormatacao)
        return {std::string(48, '-'), Centralizar(p.GetRazaoSocial(), 48), cnpj, p.GetEndereco(), cep, fone,
                std::string(48, '-')};
    const std::string ce = "<ce>", fce = "</ce>";
    // The condensed mode opened in the first line is closed in the last one, so the lines have to
    // be printed together and in this order.
    return {"<c></linha_simples>",        ce + p.GetRazaoSocial() + fce, ce + cnpj + fce, ce + p.GetEndereco() + fce,
            ce + cep + fce,               ce + fone + fce,               "</linha_simples></c>"};
}

std::string LinhaOperadorCupom(db::TIBDatabase* BancoDados) {
    return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", AgoraLoja(BancoDados)) + "     " +
           rtl::Format("%5.5d", {Usuario.Codigo}) + "-" + TruncarNaPalavra(Usuario.Nome, 20);
}

// Puts the text before the bar at the left edge and the rest at the right edge. A left part of 12
// characters and a right part of 5 in 48 columns get 31 blanks between them. Without a bar the
// whole text goes left and is padded to the width.
std::string AlinharExtremos(const std::string& Texto, int Largura) {
    const size_t barra = Texto.find('|');
    const std::string a = rtl::Trim(Texto.substr(0, barra));
    const std::string b = barra == std::string::npos ? std::string() : rtl::Trim(Texto.substr(barra + 1));
    // Negative when the two parts do not fit. Then no blank is put between them and the line is
    // cut on the right, so the end of the right part, often the amount, is what is lost.
    const int brancos = Largura - tamanho(a) - tamanho(b);
    const std::u32string linha = rtl::ToUtf32(a + std::string(static_cast<size_t>(std::max(brancos, 0)), ' ') + b);
    return rtl::FromUtf32(linha.substr(0, static_cast<size_t>(std::max(Largura, 0))));
}

int LancarSuprimento(const TLancamentoCaixa& Lancamento, db::TIBDatabase* BancoDados) {
    return lancar(true, Lancamento, BancoDados);
}

int LancarSangria(const TLancamentoCaixa& Lancamento, db::TIBDatabase* BancoDados) {
    return lancar(false, Lancamento, BancoDados);
}

std::vector<std::string> LinhasSuprimentoSangria(bool Suprimento, rtl::Currency Valor, const std::string& Historico,
                                                 bool SemFormatacao, db::TIBDatabase* BancoDados) {
    // The tagged shape counts 55 columns because its lines are printed condensed; the plain one
    // keeps 48.
    const int w = SemFormatacao ? 48 : 55;
    const std::string separador = SemFormatacao ? std::string(48, '-') : "</linha_simples>";
    std::vector<std::string> l = cabecalhoComTitulo(Suprimento ? "SUPRIMENTO" : "SANGRIA", SemFormatacao, BancoDados);
    const std::string primeira = Suprimento ? "(+) Entrada no Caixa|Valor: R$ " : "(-) Saída do Caixa|Valor: R$ ";
    l.push_back((SemFormatacao ? "" : "<c>") + AlinharExtremos(primeira + rtl::FormatCurr("###,###,##0.00", Valor), w));
    l.push_back(separador);
    l.push_back(AlinharExtremos("(=) TOTAL R$|" + dinheiro(Valor), w));
    l.push_back("Histórico: " + Historico);
    l.push_back(separador);
    l.push_back(LinhaOperadorCupom(BancoDados));
    l.push_back(separador);
    return l;
}

// Reads one operator's day as rows of type, payment method and amount. MOSTRAR_ENTRADAS decides
// where down payments go: with VV 100 and EN 40 of the same method, 0 gives one VV line of 140,
// and 1 gives VV 100 and a separate EN 40. VS rows enter as VV in their own branch and are shut
// out of the last one, which would otherwise count them twice. Sorting by ORDEM is needed by
// MontarMovimentoCaixa, which groups neighbouring rows only.
const std::string& SQLMovimentoCaixa() {
    // The cash rows of sales count the money the desk booked for them, each
    // movement on its desk day, under the method it was booked with and for
    // what the desk took (a card on the day it was taken, for what was kept
    // before the acquirer's fee): a PIX once paid, on the day it was paid; a
    // refund, a late confirmation or a payment changed on a later sale's row
    // on its own day. A row changed later leaves an earlier day as it was.
    // A cash row whose method moves no account (a card or PIX of a method
    // given none) is listed with the cash sales by its method from what was
    // booked for it on the day. Term sales, receipts, purchases paid at once,
    // payments and the cash's own entries (supplies, withdrawals, vouchers,
    // tariffs) count what was booked for them on the day
    // (CAIXA_OPERADOR_LANCTOS): changing or undoing one later is booked on
    // that later day. The SALDO is every taking listed, whatever its method
    // or account, with the supplies, less what was refunded, paid and
    // withdrawn: what the operator answers for, not the notes in the drawer.
    // Each source's rows are added up by line: a method both booked in an
    // account and taken without one on the day (given its account between
    // two sales) is one line of the two.
    static const std::string sql =
        "select ORDEM, TIPO, FP, DESCRICAO, sum(VALOR) VALOR from (\n"
        "select 1 ORDEM, 'VV' TIPO, M.FORMA_PAGAMENTO FP, F.DESCRICAO,\n"
        "  sum(iif(M.CONTA_CREDITO is null, -1, 1) * M.VALOR_CAIXA) VALOR\n"
        "from MOVCONTAS M\n"
        "inner join FORMA_PAGAMENTO F on (F.CODIGO = M.FORMA_PAGAMENTO)\n"
        "where M.TIPOLANCTO in ('VV', 'EN') and M.DATA_CAIXA = :DATA and M.RESPONSAVEL = :VENDEDOR\n"
        "  and M.NUMVENDA is not null and (:MOSTRAR_ENTRADAS = 0 or M.TIPOLANCTO = 'VV')\n"
        "group by 1, 2, 3, 4\n"
        "union all\n"
        "select 2, 'EN', M.FORMA_PAGAMENTO, F.DESCRICAO, sum(iif(M.CONTA_CREDITO is null, -1, 1) * M.VALOR_CAIXA)\n"
        "from MOVCONTAS M\n"
        "inner join FORMA_PAGAMENTO F on (F.CODIGO = M.FORMA_PAGAMENTO)\n"
        "where M.TIPOLANCTO = 'EN' and M.DATA_CAIXA = :DATA and M.RESPONSAVEL = :VENDEDOR\n"
        "  and M.NUMVENDA is not null and :MOSTRAR_ENTRADAS = 1 and M.VALOR <> 0\n"
        "group by 1, 2, 3, 4\n"
        "union all\n"
        "select 3, 'RV', coalesce(M.FORMA_PAGAMENTO, 0), coalesce(F.DESCRICAO, 'PAGAMENTO EXCLUÍDO'),\n"
        "  sum(M.VALOR_CAIXA)\n"
        "from MOVCONTAS M\n"
        "left join FORMA_PAGAMENTO F on (F.CODIGO = M.FORMA_PAGAMENTO)\n"
        "where M.TIPOLANCTO = 'RV' and M.DATA_CAIXA = :DATA and M.RESPONSAVEL = :VENDEDOR\n"
        "  and M.NUMVENDA is not null\n"
        "group by 1, 2, 3, 4\n"
        "union all\n"
        "select 4, 'EV', coalesce(M.FORMA_PAGAMENTO, 0), coalesce(F.DESCRICAO, 'PAGAMENTO EXCLUÍDO'),\n"
        "  sum(M.VALOR_CAIXA)\n"
        "from MOVCONTAS M\n"
        "left join FORMA_PAGAMENTO F on (F.CODIGO = M.FORMA_PAGAMENTO)\n"
        "where M.TIPOLANCTO in ('EV', 'EC') and M.DATA_CAIXA = :DATA and M.RESPONSAVEL = :VENDEDOR\n"
        "  and M.NUMVENDA is not null\n"
        "group by 1, 2, 3, 4\n"
        "union all\n"
        "select 1, 'VV', J.FORMA_PAGAMENTO, F.DESCRICAO, sum(J.VALOR)\n"
        "from CAIXA_OPERADOR_LANCTOS J\n"
        "inner join FORMA_PAGAMENTO F on (F.CODIGO = J.FORMA_PAGAMENTO)\n"
        "where J.GRUPO = 'VS' and J.DATA_CAIXA = :DATA and J.RESPONSAVEL = :VENDEDOR\n"
        "group by 1, 2, 3, 4\n"
        "having sum(J.VALOR) <> 0\n"
        "union all\n"
        "select decode(J.GRUPO, 'VP', 5, 'RB', 6, 'CV', 7, 'PM', 8, 'OC', 9, 10), J.GRUPO,\n"
        "  coalesce(J.FORMA_PAGAMENTO, 0), coalesce(F.DESCRICAO, J.DESCRICAO), sum(J.VALOR)\n"
        "from CAIXA_OPERADOR_LANCTOS J\n"
        "left join FORMA_PAGAMENTO F on (F.CODIGO = J.FORMA_PAGAMENTO and J.GRUPO not in ('OC', 'OD'))\n"
        "where J.DATA_CAIXA = :DATA and J.RESPONSAVEL = :VENDEDOR and (J.GRUPO <> 'VP' or F.CODIGO is not null)\n"
        "  and J.GRUPO <> 'VS'\n"
        "group by J.GRUPO, coalesce(J.FORMA_PAGAMENTO, 0), coalesce(F.DESCRICAO, J.DESCRICAO)\n"
        "having J.GRUPO not in ('OC', 'OD') or sum(J.VALOR) <> 0\n"
        ") L group by 1, 2, 3, 4\n"
        "order by 1, 4";
    // The text is built on the first call and lives until the program ends, so the reference stays
    // valid for callers.
    return sql;
}

std::vector<TLinhaMovimentoCaixa> LerMovimentoCaixa(rtl::TDateTime Data, int Operador, db::TIBDatabase* BancoDados) {
    const int entradas = LerConfiguracaoInt("resumo_diario.mostrar_entradas", 0, false, BancoDados);
    return NaTransacaoPropria(BancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText(SQLMovimentoCaixa());
        // Compared by equality with the desk day, so a time of day left in the date would find no
        // rows.
        q.ParamByName("DATA")->SetAsDate(std::floor(Data));
        q.ParamByName("VENDEDOR")->SetAsInteger(Operador);
        q.ParamByName("MOSTRAR_ENTRADAS")->SetAsInteger(entradas);
        std::vector<TLinhaMovimentoCaixa> r;
        // The rows are copied into the vector while the transaction is open, so the caller needs
        // no live query. TIPO is trimmed because blanks padding it would defeat the comparisons
        // with the two-letter codes.
        for (q.ExecQuery(); !q.Eof(); q.Next())
            r.push_back({q.FieldByName("ORDEM")->AsInteger(), rtl::Trim(q.FieldByName("TIPO")->AsString()),
                         q.FieldByName("FP")->AsInteger(), q.FieldByName("DESCRICAO")->AsString(),
                         q.FieldByName("VALOR")->AsCurrency()});
        return r;
    });
}

std::vector<std::string> MontarMovimentoCaixa(bool SemFormatacao, bool ImprimirCabecalho, rtl::TDateTime Data,
                                              db::TIBDatabase* BancoDados) {
    // A date of 0 asks for the shop's current day.
    const rtl::TDateTime dia = std::floor(Data == 0 ? DiaLoja(BancoDados) : Data);
    const std::vector<TLinhaMovimentoCaixa> linhas = LerMovimentoCaixa(dia, Usuario.Codigo, BancoDados);
    const std::string separador = SemFormatacao ? std::string(48, '-') : "</linha_simples>";
    const std::string c = SemFormatacao ? "" : "<c>", cn = SemFormatacao ? "" : "<c><n>", fn = SemFormatacao ? "" : "</n>";
    // Detail lines are indented by 5 blanks, so their width is 5 less and the amounts end in the
    // same column as the group totals: 43 + 5 = 48 and 50 + 5 = 55. A change of indent must change
    // both.
    const int w = SemFormatacao ? 48 : 55, wDetalhe = SemFormatacao ? 43 : 50;
    std::vector<std::string> r;
    if (ImprimirCabecalho) r = cabecalhoComTitulo("MOVIMENTO DO CAIXA", SemFormatacao, BancoDados);
    r.push_back("OPERADOR: " + rtl::Format("%5.5d", {Usuario.Codigo}) + "-" + Usuario.Nome);
    r.push_back("DATA: " + rtl::DateToStr(dia));
    r.push_back(separador);
    // Adds the state of the whole account's closing to that of the operator's own, so either one
    // being closed prints FECHADO. RDB$DATABASE has a single row, so the query returns one even
    // when neither table knows the day.
    const int situacao = NaTransacaoPropria(BancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select (\n  select SITUACAO from CAIXA\n  where CONTA = :CONTA\n  and DATA = :DATA\n  ) GERAL,\n"
                        "  (\n  select SITUACAO from CAIXA_INDIVIDUAL\n  where CONTA = :CONTA\n  and DATA = :DATA\n"
                        "  and RESPONSAVEL = :RESPONSAVEL\n  ) INDIVIDUAL\nfrom RDB$DATABASE");
        q.ParamByName("CONTA")->SetAsInteger(kContaCaixa);
        q.ParamByName("DATA")->SetAsDate(dia);
        q.ParamByName("RESPONSAVEL")->SetAsInteger(Usuario.Codigo);
        q.ExecQuery();
        return q.FieldByName("GERAL")->AsInteger() + q.FieldByName("INDIVIDUAL")->AsInteger();
    });
    const std::string estado = situacao <= 0 ? "ABERTO" : "FECHADO";
    r.push_back(SemFormatacao ? Centralizar("CAIXA " + estado, 48) : "<n><ce>CAIXA " + estado + "</ce></n>");
    r.push_back(separador);
    rtl::Currency saldo;
    if (linhas.empty()) r.push_back(" ");
    // Each turn takes a run of rows of the same type and then jumps to its end. Rows VV 100, VV 50
    // and PM 30 print a group of 150 and one of 30, and leave a balance of 120.
    for (size_t i = 0; i < linhas.size();) {
        const std::string tipo = linhas[i].Tipo;
        size_t fim = i;
        rtl::Currency total;
        // The lines wait here because the group's heading, printed above them, carries a total
        // known only after the last one.
        std::vector<std::string> detalhes;
        for (; fim < linhas.size() && linhas[fim].Tipo == tipo; ++fim) {
            const rtl::Currency s = comSinal(linhas[fim]);
            // The booked groups print as booked: a receipt undone on a later
            // day is a negative receipt of that day; the cash's own entries
            // print with their sign (a withdrawal negative, one undone on a
            // later day positive).
            const bool lancado = tipo == "VP" || tipo == "RB" || tipo == "CV" || tipo == "PM";
            // What is printed and what enters the balance are separate amounts. A term sale of 200
            // prints 200 and adds nothing; a payment of 30 prints 30 and takes 30 off; a
            // withdrawal of 30 prints -30 and takes 30 off. The group total adds the printed
            // amounts, so it matches the lines below it.
            const rtl::Currency impresso = tipo == "OC" || tipo == "OD" ? s
                                           : lancado || s >= rtl::Currency() ? linhas[fim].Valor
                                                                             : -linhas[fim].Valor;
            total += impresso;
            saldo += s;
            detalhes.push_back("     " + c + AlinharExtremos(linhas[fim].Descricao + "|" + dinheiro(impresso), wDetalhe));
        }
        r.push_back(cn + AlinharExtremos(std::string(rotuloGrupo(tipo)) + "|" + dinheiro(total), w) + fn);
        r.insert(r.end(), detalhes.begin(), detalhes.end());
        r.push_back(" ");
        i = fim;
    }
    // Printed for a day without rows too, as zero.
    r.push_back(cn + AlinharExtremos("SALDO R$|" + dinheiro(saldo), w) + fn);
    r.push_back(separador);
    r.push_back(LinhaOperadorCupom(BancoDados));
    r.push_back(separador);
    return r;
}

// One reading of the clock serves the check, the closing and the confirmation, so all three speak
// of the same day even if midnight passes between them. Closing twice raises an exception; the
// result comes from reading the state again, not from the closing call having returned.
bool FecharCaixaOperador(TDMManutencaoConta& Manutencao, db::TIBDatabase* BancoDados) {
    const rtl::TDateTime agora = AgoraLoja(BancoDados);
    if (Manutencao.GetSituacao(kContaCaixa, Usuario.Codigo, false, agora) == scFechado)
        throw rtl::Exception("Caixa já está fechado");
    Manutencao.FecharMovimento(kContaCaixa, Usuario.Codigo, false, agora);
    return Manutencao.GetSituacao(kContaCaixa, Usuario.Codigo, false, agora) == scFechado;
}

bool ReabrirCaixaOperador(TDMManutencaoConta& Manutencao, db::TIBDatabase* BancoDados) {
    const rtl::TDateTime agora = AgoraLoja(BancoDados);
    // Only a closed cash can be reopened, and any other state raises the exception before anything
    // is changed. Success is reported only when the state read afterwards is scAberto.
    if (Manutencao.GetSituacao(kContaCaixa, Usuario.Codigo, false, agora) != scFechado)
        throw rtl::Exception("Caixa desse dia ainda não foi fechado");
    Manutencao.ReabrirMovimento(kContaCaixa, Usuario.Codigo, false, agora);
    return Manutencao.GetSituacao(kContaCaixa, Usuario.Codigo, true, agora) == scAberto;
}

}  // namespace quarv
