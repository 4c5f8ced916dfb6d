// "Recalcular apuração" of the PIS/COFINS assessment: the month rebuilt from
// the documents of the main database and of each branch database. Purchase
// entries give credits; the goods and service lines of the issued notes and
// the issued CT-e give credits, the contribution by social contribution code
// and the revenue without contribution, each line placed by its CST. Every
// source is read once with its own read-only transaction; the values go into
// the module's data sets, whose formulas and running totals do the rest.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "business/tax/ApuracaoPisCofinsDados.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/IndicadorProgresso.h"
#include "common/UnitCaminhoBD.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/Conexao.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace quarv {

using rtl::Currency;

namespace {

// CSTLinhaPisCofins compares against this list, and a code absent from it is treated as "01".
// Dropping an entry here would therefore turn its lines into taxed ones, without an error.
const char* const cstsPisCofins[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50",
                                     "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64",
                                     "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};

// The CFOPs of notes issued for sales already documented by a consumer
// coupon: their lines carry nothing.
bool CFOPSemEfeito(int CFOP) { return CFOP == 5929 || CFOP == 6929; }

// Null and blank both come back as an empty string, so callers need only test empty(). The trim
// also lets padded CHAR columns match the two-character CST literals.
std::string Texto(db::TIBSQL& q, const char* c) {
    db::TField* f = q.FieldByName(c);
    return f->IsNull() ? std::string() : rtl::Trim(f->AsString());
}
// A null amount counts as zero, which callers rely on: a purchase item with a null base is skipped
// just like one with a base of 0.
Currency Moeda(db::TIBSQL& q, const char* c) {
    db::TField* f = q.FieldByName(c);
    return f->IsNull() ? Currency() : f->AsCurrency();
}
double Numero(db::TIBSQL& q, const char* c) {
    db::TField* f = q.FieldByName(c);
    return f->IsNull() ? 0.0 : f->AsFloat();
}
int Inteiro(db::TIBSQL& q, const char* c) {
    db::TField* f = q.FieldByName(c);
    return f->IsNull() ? 0 : f->AsInteger();
}
// The same null-as-zero rule for the data sets. The accumulating methods need it, because the
// total they add to may still be null in a row just appended.
Currency MoedaDe(db::TDataSet& d, const char* c) {
    db::TField* f = d.FieldByName(c);
    return f->IsNull() ? Currency() : f->AsCurrency();
}

// The purchases of every model whose entries blocks A, C and D of the file
// write with their credits (the services taken of block A and the consumer
// documents of C395 among them).
const std::string sqlCompras =
    "select CP.NUMPEDIDO, CP.NOTAFISCAL, CP.ID_R50M, CP.NATUREZA_BC_CREDITO, R.SITUACAO from COMPRAS CP left join "
    "SINTEGRA_R50M R "
    "on R.ID_R50M = CP.ID_R50M where CP.TIPO in ('CP', 'CM', 'RD', 'CC', 'EC', 'ET', 'RR', 'DV', 'BB') and "
    "CP.TIPO_NOTA_FISCAL = 1 and CP.NOTAFISCAL > 0 and CP.DATAENTRADA between :DATA_INICIAL and :DATA_FINAL and "
    "(select MODELO from SINTEGRA_R50M where ID_R50M = CP.ID_R50M) in ('01', '1B', '04', '55', '06', '28', '07', "
    "'08', '8B', '09', '10', '11', '26', '27', '57', '63', '67', '21', '22', '66', '02', '2D', '2E', '59', '03', '3A', '3B', '3E') and (:TODOS = 1 or exists "
    "(select ID_R50M from SINTEGRA_R50D R50D where R50D.ID_R50M = CP.ID_R50M and R50D.VALOR_PIS > 0 and "
    "R50D.VALOR_COFINS > 0)) order by CP.NUMPEDIDO";
// The CST and the bases come from SINTEGRA_R54, the rates from ITCOMPRA. The inner join leaves out
// a fiscal item that has no purchase item, since it would have no rate.
const std::string sqlItensCompra =
    "select R54.CST_PIS, R54.CST_COFINS, R54.BASECALC_PIS, R54.BASECALC_COFINS, ITC.PIS, ITC.COFINS from "
    "SINTEGRA_R54 R54 join ITCOMPRA ITC on ITC.ID_R54 = R54.ID_R54 where R54.ID_R50M = :ID_R50M order by ITC.ITEM";
// Notes of the period in force, by the day the file declares them on (the
// exit, else the issue); a purchase return (purpose 4) is left out in the
// cumulative regime unless the option takes it.
const std::string sqlNotas =
    "select N.ID_NOTAFISCAL, N.NUMERO, N.SITUACAO, N.TIPO from NOTASFISCAIS N where coalesce(N.DATASAIDA, "
    "N.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and N.SITUACAO = 0 and (:SEM_DEVOLUCAO = 0 or "
    "coalesce(N.NFE_FINALIDADE, 1) <> 4 or N.TIPO = 'E') and (:TODOS = 1 or coalesce(N.TIPO_PAGAMENTO, 0) <> 9) "
    "order by N.ID_NOTAFISCAL";
// The table name is concatenated, as a parameter cannot stand for it, so pass a literal. The
// resulting text is also the key under which TPassagem keeps the statement: goods and services get
// one each, reused from note to note.
std::string SQLLinhasNota(const char* Tabela) {
    return std::string("select ITEM, CFOP, PIS_CST, COFINS_CST, PIS, COFINS, PIS_BASECALC, COFINS_BASECALC, "
                       "VALOR_TOTAL, VALOR_DESCONTO, COD_ITEM from ") +
           Tabela + " where ID_NOTAFISCAL = :ID_NOTAFISCAL order by ITEM";
}
// The CFOPs of the entry of goods sold coming back (returns of sales, of
// sales under substitution, and of the goods of an operation's kind).
bool CFOPDevolucaoVenda(int CFOP) {
    // The CFOP is split into its first digit and its last three: 1202 gives group 1 and 202, so it
    // matches. 3202 does not, because groups other than 1 and 2 are refused.
    const int c = CFOP % 1000;
    return (CFOP / 1000 == 1 || CFOP / 1000 == 2) &&
           (c == 201 || c == 202 || c == 203 || c == 204 || c == 410 || c == 411 || c == 660 || c == 661 ||
            c == 662);
}
// The CFOPs of an exit of goods bought going back to their supplier (the
// returns of purchases for sale, for production, under substitution, of
// fuel and of goods for use or fixed assets).
bool CFOPDevolucaoCompra(int CFOP) {
    // Here the group must be 5, 6 or 7: 5202 and 6411 match, while 1202, an entry, does not.
    const int c = CFOP % 1000, g = CFOP / 1000;
    return (g == 5 || g == 6 || g == 7) &&
           (c == 201 || c == 202 || c == 208 || c == 209 || c == 210 || c == 410 || c == 411 || c == 412 ||
            c == 413 || c == 503 || c == 553 || c == 555 || c == 556 || c == 660 || c == 661 || c == 662);
}
// The returns of sales the clients' own notes bring (purchases "DV"), their
// fiscal items.
const std::string sqlDevolucoesCompras =
    "select CP.NOTAFISCAL, ITC.PRODUTO, ITC.CFOP, ITC.PIS, ITC.COFINS, ITC.PEDIDO_NUMERO, R54.BASECALC_PIS, R54.BASECALC_COFINS, "
    "R54.VALOR_TOTAL from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M join ITCOMPRA ITC on "
    "ITC.NUMPEDIDO = CP.NUMPEDIDO join SINTEGRA_R54 R54 on R54.ID_R54 = ITC.ID_R54 where CP.TIPO = 'DV' and "
    "CP.TIPO_NOTA_FISCAL = 1 and CP.NOTAFISCAL > 0 and CP.DATAENTRADA between :DATA_INICIAL and :DATA_FINAL and "
    "R.SITUACAO = 0 order by CP.NUMPEDIDO, ITC.ITEM";
// The returns to suppliers of the month that the company issued no note
// of (goods sent back on the supplier's own note, or not yet documented),
// their items' values.
const std::string sqlDevolucoesFornecedor =
    "select DF.NUMERO, DF.NOTA_FORNECEDOR, DF.FORNECEDOR, DF.DATA, MP.PRODUTO, cast(coalesce(MP.VALOR_UNITARIO, 0) * "
    "coalesce(MP.QUANTIDADE, 0) as numeric(18,2)) - coalesce(MP.VALOR_DESCONTO, 0) VALOR from DEVOLUCAO_FORNECEDOR DF "
    "join ITEM_DEVOLUCAO_FORNECEDOR IDF on IDF.DEVOLUCAO_ID = DF.ID join MOVIMENTO_PRODUTO MP on MP.ID = "
    "IDF.MOVIMENTO_ID where DF.TIPO = 7 and DF.ID_NOTAFISCAL is null and DF.DATA between :DATA_INICIAL and "
    ":DATA_FINAL order by DF.NUMERO, IDF.ITEM";
// The last purchase of a product from a supplier up to a day, as its fiscal
// item gave the credit.
const std::string sqlCompraDevolvida =
    "select first 1 R54.CST_PIS, R54.CST_COFINS, R54.BASECALC_PIS, R54.BASECALC_COFINS, ITC.PIS, ITC.COFINS, "
    "ITC.VALORTOTAL from COMPRAS CP join ITCOMPRA ITC on ITC.NUMPEDIDO = CP.NUMPEDIDO join SINTEGRA_R54 R54 on "
    "R54.ID_R54 = ITC.ID_R54 join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M where CP.FORNECEDOR = :FORNECEDOR and "
    "ITC.PRODUTO = :PRODUTO and CP.TIPO in ('CP', 'CM', 'CC') and CP.TIPO_NOTA_FISCAL = 1 and CP.NOTAFISCAL > 0 and "
    "R.SITUACAO = 0 and CP.DATAENTRADA <= :DATA order by CP.DATAENTRADA desc, CP.NUMPEDIDO desc, ITC.ITEM";
// EMISSAO is cast to a date so that a CT-e issued during the last day of the period still falls
// inside the between. SITUACAO is selected and not filtered here; apurarConhecimentos tests it as
// it reads.
const std::string sqlConhecimentos =
    "select CT.SITUACAO, CT.CFOP, CT.PIS_CST, CT.COFINS_CST, CT.PIS, CT.COFINS, CT.PIS_BC, CT.COFINS_BC, "
    "CT.PRESTACAO_VALOR, CT.PRESTACAO_VALOR_RECEBER from CONHECIMENTO CT where cast(CT.EMISSAO as date) between "
    ":DATA_INICIAL and :DATA_FINAL order by CT.ID";
// This text has no :CST parameter, unlike the next one. descricaoNatureza serves both and looks
// the parameter up before setting it.
const char* const sqlDescricaoNaturezaCredito = "select DESCRICAO from TIPO_NATUREZA_CRED_PIS_COFINS where CODIGO = :CODIGO";
const char* const sqlDescricaoNaturezaReceita =
    "select DESCRICAO from TIPO_NATUREZA_RECEITA_PIS_COF where CST = :CST and CODIGO = :CODIGO";

}  // namespace

// The tolerance is relative to the smaller rate, with a floor of 1e-12, so it absorbs
// floating-point noise and nothing more. 1.65 and 1.6501 are different rates.
bool MesmaAliquota(double A, double B) {
    return std::fabs(A - B) <= std::max(std::min(std::fabs(A), std::fabs(B)) * 1e-12, 1e-12);
}

// Tells which gross total of the month a contribution code adds to. Code 32 alone depends on the
// regime: it is cumulative when Incidencia is 1 and non-cumulative otherwise. An unlisted or blank
// code gives Nenhum, and campoTotalDoCodigo then has no field to name.
TTotalContribuicao TotalDoCodigoContribuicao(const std::string& Codigo, int Incidencia) {
    const std::string c = rtl::Trim(Codigo);
    for (const char* x : {"01", "02", "03", "04", "71"})
        if (c == x) return TTotalContribuicao::NaoCumulativa;
    for (const char* x : {"31", "51", "52", "53", "54", "72"})
        if (c == x) return TTotalContribuicao::Cumulativa;
    if (c == "32") return Incidencia == 1 ? TTotalContribuicao::Cumulativa : TTotalContribuicao::NaoCumulativa;
    return TTotalContribuicao::Nenhum;
}

// These are the two codes CST 03 can become, 03 or, in the cumulative regime, 53. For them the
// base is a quantity and the rate an amount per unit, so no percentage applies.
bool CodigoContribuicaoPorUnidade(const std::string& Codigo) {
    const std::string c = rtl::Trim(Codigo);
    return c == "03" || c == "53";
}

// The product is rounded twice, first to the four decimals of Currency and then to cents, and the
// second rounding starts from the first one's result. 2 units at 0.50248 make 1.00496, which
// becomes 1.0050 and then 1.01. There is no division by 100, as the rate is not a percentage.
Currency ContribuicaoPorUnidade(double Quantidade, double AliquotaPorUnidade) {
    return rtl::RoundCurrHalfUp(Currency::FromDoubleHalfUp(Quantidade * AliquotaPorUnidade), 2);
}

// A blank, unknown or one-digit CST becomes "01". A sale line without a CST is thus assessed as
// taxed, while a purchase line without one gives no credit, because ClassificarLinhaPisCofins
// returns nothing for a purchase with 01.
std::string CSTLinhaPisCofins(const std::string& CST) {
    const std::string c = rtl::UpperCase(rtl::Trim(CST));
    if (std::none_of(std::begin(cstsPisCofins), std::end(cstsPisCofins), [&](const char* x) { return c == x; }))
        return "01";
    return c;
}

// Decides from the CST where a line goes and under which code. The tests run from debits to other
// revenue to credits, and the default result {} means the line counts for nothing. The two rates
// are those of PIS: the callers pass them for a COFINS assessment too, so the credit type comes
// out the same for both contributions.
TClassePisCofins ClassificarLinhaPisCofins(const std::string& CST, TOrigemLinhaPisCofins Origem, int Incidencia,
                                           double AliquotaPIS, double AliquotaBasicaPIS) {
    const std::string c = CSTLinhaPisCofins(CST);
    const bool compra = Origem == TOrigemLinhaPisCofins::Compra;
    if (c == "01" || c == "02" || c == "03") {
        if (compra) return {};
        if (Incidencia == 0 || Incidencia == 2) return {TDestinoPisCofins::Debito, c};
        // The cumulative codes replace the first digit: CST 01 becomes 51, 02 becomes 52 and 03
        // becomes 53. devolucaoCumulativa builds 51 and 52 by itself, so both places must agree.
        if (Incidencia == 1) return {TDestinoPisCofins::Debito, "5" + c.substr(1)};
        return {};
    }
    // This has to stay before the next test, which also accepts 05. Goods sold with CST 05 become
    // contribution code 32; a service line with 05 falls through and counts as revenue without
    // contribution.
    if (c == "05" && Origem == TOrigemLinhaPisCofins::Mercadoria) return {TDestinoPisCofins::Debito, "32"};
    if (c == "04" || c == "05" || c == "06" || c == "07" || c == "08" || c == "09")
        return compra ? TClassePisCofins{} : TClassePisCofins{TDestinoPisCofins::OutraReceita, c};
    // The credits: CST 50 to 56 of the acquisitions with credit, 60 to 66 of
    // the presumed credits, each by the markets whose revenue it is linked
    // to (the type's first digit: 1 taxed in the domestic market, 2 not
    // taxed in it, 3 exports); the type's last two, the rate (01 the basic
    // one, 02 another; a service line's, 01) or 07, another presumed
    // credit. 67, 70 to 75, 98 and 99 give no credit.
    static const std::map<std::string, const char*> mercados = {
        {"50", "1"},  {"51", "2"},  {"52", "3"},  {"53", "12"}, {"54", "13"}, {"55", "23"}, {"56", "123"},
        {"60", "1"},  {"61", "2"},  {"62", "3"},  {"63", "12"}, {"64", "13"}, {"65", "23"}, {"66", "123"}};
    const auto m = mercados.find(c);
    // With Incidencia 1 there are no credits at all. ApurarBaseDados relies on the same rule when
    // it skips reading the purchases in that regime.
    if (m == mercados.end() || Incidencia == 1) return {};
    const char* tipo = c[0] == '6' ? "07"
                       : Origem == TOrigemLinhaPisCofins::Servico || MesmaAliquota(AliquotaPIS, AliquotaBasicaPIS)
                           ? "01"
                           : "02";
    // A second character of zero is the end of the string, meaning a single market, so the type is
    // complete: CST 50 at the basic rate gives "1" + "01" = "101". With several markets, such as
    // "123" for CST 56, only the last two digits are returned, and ratearCreditos adds the first
    // one for each market.
    if (m->second[1] == 0) return {TDestinoPisCofins::Credito, m->second + std::string(tipo)};
    return {TDestinoPisCofins::CreditoRateado, tipo, m->second};
}

// One pass: the database read, its read-only transaction, the progress
// window and the texts' suffix.
struct TDMApuracaoPisCofins::TPassagem {
    db::TIBDatabase* Banco = nullptr;
    std::unique_ptr<db::TIBTransaction> Transacao;
    std::unique_ptr<TIndicadorProgresso> Progresso;
    std::string Sufixo;
    // Prepared statements by their SQL text. They refer to Transacao and must go before it:
    // members are destroyed in reverse order, so being declared after it matters, and
    // ApurarBaseDados clears them explicitly before the rollback.
    std::map<std::string, std::unique_ptr<db::TIBSQL>> Consultas;

    // Returns the pass's one statement for this text, prepared on first use. Asking again for the
    // same text closes the cursor it had open, so a loop must not request its own SQL while still
    // reading from it. Callers copy the rows they need and then close.
    db::TIBSQL& Consulta(const std::string& SQL) {
        std::unique_ptr<db::TIBSQL>& q = Consultas[SQL];
        if (!q) {
            q = std::make_unique<db::TIBSQL>(Banco, Transacao.get());
            q->SQL().SetText(SQL);
        }
        q->Close();
        return *q;
    }
    // A Maximo of 0, used while the number of documents is still unknown, is raised to 1.
    // ProcessMessages repaints the window but also dispatches other pending events in the middle
    // of the recalculation.
    void Status(const std::string& Texto, int Maximo) {
        Progresso->SetProgresso(0);
        Progresso->SetMaxValue(std::max(Maximo, 1));
        Progresso->SetStatus(Texto + Sufixo + "...");
        ui::Application().ProcessMessages();
    }
    void Avancar() {
        Progresso->IncProgresso();
        ui::Application().ProcessMessages();
    }
};

TDMApuracaoPisCofins::~TDMApuracaoPisCofins() = default;

// Rebuilds the list from the user's ini file: a DBCount of 2 reads CaminhoBD0 and CaminhoBD1. The
// order matters, because ApurarBaseDados numbers a branch by its position, starting at 1, and
// shows that number in messages.
void TDMApuracaoPisCofins::CarregarFiliais() {
    FFiliais.clear();
    rtl::TIniFile ini(ArquivoIniUsuario());
    const int quantidade = ini.ReadInteger("DBFiliais", "DBCount", 0);
    for (int i = 0; i < quantidade; ++i) FFiliais.push_back(ini.ReadString("DBFiliais", "CaminhoBD" + std::to_string(i), ""));
}

// Reads the options once per recalculation, before the first database, so that the main database
// and the branches are assessed with the same regime and rates. The rates come from the main
// database's parameters, even for a branch's documents.
void TDMApuracaoPisCofins::lerOpcoesApuracao() {
    rtl::TIniFile ini(ArquivoIniUsuario());
    FIncidencia = ini.ReadInteger("EFD Contribuições", "IncidenciaTributaria", 0);
    FGerarDoctoSRecOuCred = ini.ReadBool("EFD Contribuições", "GerarDoctoSRecOuCred", true);
    FGerarDevolucaoCompra = LerConfiguracaoBool("efd_contribuicoes.gerar_devolucao_compra", false, false, FBancoDados);
    TParametros p(FBancoDados);
    FAliquotaPIS = p.GetPIS();
    FAliquotaCOFINS = p.GetCOFINS();
    FCampoValorCTe = static_cast<int>(p.GetCampoValorCTe());
}

// Returns the total's field name, or a null pointer when the code adds to neither total, so
// callers must test the result. During a recalculation it uses the regime already loaded in
// FIncidencia and so avoids opening the ini file for each row.
const char* TDMApuracaoPisCofins::campoTotalDoCodigo(const std::string& Codigo) {
    // A code typed by hand meets the incidence the options hold now.
    const int incidencia = FRecalculando ? FIncidencia
                                         : rtl::TIniFile(ArquivoIniUsuario()).ReadInteger("EFD Contribuições",
                                                                                          "IncidenciaTributaria", 0);
    switch (TotalDoCodigoContribuicao(Codigo, incidencia)) {
    case TTotalContribuicao::NaoCumulativa: return "VALOR_BRUTO_CONTRIB_NCUM";
    case TTotalContribuicao::Cumulativa: return "VALOR_BRUTO_CONTRIB_CUM";
    case TTotalContribuicao::Nenhum: break;
    }
    return nullptr;
}

// Empties the month, collects from the databases and then settles what depends on the whole month.
// Nothing is saved here: the amounts go into the record under edit and its detail sets.
void TDMApuracaoPisCofins::RecalcularApuracao() {
    db::TIBDataSet& a = TabelaPrincipal;
    // The totals are fields of the current assessment, so it must already be in insert or edit
    // mode. Otherwise the method returns without asking or changing anything.
    if (!db::InEditModes(a.State())) return;
    if (!Confirmar("Esta operação irá sobrepor todos os valores informados nesta apuração. Deseja continuar?"))
        return;
    TADataSets dataSets;
    GetDataSets(dataSets);
    FRecalculando = true;
    for (db::TIBDataSet* d : dataSets) d->DisableControls();
    // The destructor restores the controls and the flag on the early return for missing dates and
    // when an exception ends the run, as well as on success. The detail sets go back to their
    // first row; TabelaPrincipal is left out because it must stay on the record being edited.
    struct TFim {
        TDMApuracaoPisCofins& dm;
        TADataSets& dataSets;
        ~TFim() {
            for (db::TIBDataSet* d : dataSets) d->EnableControls();
            dm.FRecalculando = false;
            for (db::TIBDataSet* d : dataSets)
                if (d != &dm.TabelaPrincipal && d->Active()) d->First();
        }
    } fim{*this, dataSets};

    for (db::TIBDataSet* d : {&TabelaDetalhe, &dstDetDebitos, &dstIsentas})
        while (!d->IsEmpty()) {
            d->First();
            d->Delete();
        }
    // These totals are zeroed outright, including the withheld amounts and deductions, which the
    // recalculation does not fill in again. That is the loss the confirmation warns about.
    static const char* const valores[] = {
        "VALOR_BRUTO_CONTRIB_NCUM", "VALOR_CRED_UTILIZADO", "VALOR_CRED_ANTERIOR", "VALOR_LIQ_CONTRIB_NCUM",
        "VALOR_RETIDO_NCUM",        "VALOR_DEDUCOES_NCUM",  "VALOR_RECOLHER_NCUM", "VALOR_BRUTO_CONTRIB_CUM",
        "VALOR_RETIDO_CUM",         "VALOR_DEDUCOES_CUM",   "VALOR_RECOLHER_CUM",  "VALOR_RECOLHER"};
    for (const char* c : valores) a.FieldByName(c)->SetAsCurrency(Currency());
    // Without both dates there is no period to query. The old rows and totals have already been
    // cleared, so the assessment stays empty.
    if (a.FieldByName("DATA_INICIAL")->IsNull() || a.FieldByName("DATA_FINAL")->IsNull()) return;

    lerOpcoesApuracao();
    CarregarFiliais();
    // These collections are members and outlive one recalculation. Left uncleared, a second run
    // would split the same credits and deduct the same returns again.
    FRateados.clear();
    FQuantidades.clear();
    FDevolucoes.clear();
    FDevolucoesCompras.clear();
    FCreditosSemNatureza.clear();
    FReceitaMercado = {};
    // The main database comes first, then the branches, and they all add to the same data sets and
    // collections. A branch line with the same type and rate as a main one ends in the same row.
    ApurarBaseDados("");
    // The loop walks a copy of the list. Window messages are dispatched during each pass, and a
    // reload of FFiliais from one of them would otherwise invalidate the iteration.
    for (const std::string& filial : std::vector<std::string>(FFiliais)) ApurarBaseDados(filial);
    // The order counts. Splitting needs the revenue of all the databases and creates credit rows
    // that the reversal of purchase returns must find. The reductions come next, and
    // utilizarCreditos goes last so that it works from the final balances.
    ratearCreditos();
    deduzirDevolucoes();
    estornarDevolucoesCompras();
    utilizarCreditos();
}

// Spends the credits, in row order, against the non-cumulative contribution. With a contribution
// of 1,000.00 and credits of 700.00 and 500.00 available, the first row uses 700.00 and the second
// 300.00, leaving 200.00 unused.
void TDMApuracaoPisCofins::utilizarCreditos() {
    db::TIBDataSet& c = TabelaDetalhe;
    Currency restante = MoedaDe(TabelaPrincipal, "VALOR_BRUTO_CONTRIB_NCUM");
    for (c.First(); !c.Eof(); c.Next()) {
        const Currency disponivel = MoedaDe(c, "VALOR_CRED_DISPONIVEL");
        Currency usado = disponivel < restante ? disponivel : restante;
        // A negative balance would give a negative use and raise what remains for the next rows,
        // so it is taken as zero.
        if (usado < Currency()) usado = Currency();
        // acumularCredito marked the credit as fully used, so a row is edited only if the final
        // amount differs from what it holds.
        if (usado != MoedaDe(c, "VALOR_CRED_UTILIZADO")) {
            c.Edit();
            c.FieldByName("VALOR_CRED_UTILIZADO")->SetAsCurrency(usado);
            c.Post();
        }
        restante -= usado;
    }
}

// Assesses one database: an empty path means the main one, otherwise the path is a branch's. The
// pass owns its transaction, statements and progress window, and for a branch its connection as
// well; they last until this method returns or throws.
void TDMApuracaoPisCofins::ApurarBaseDados(const std::string& CaminhoBD) {
    TPassagem p;
    p.Banco = FBancoDados ? FBancoDados : GetBancoDados();
    db::TIBDatabase* principal = p.Banco;
    int filial = 0;
    if (!CaminhoBD.empty()) {
        // The position in FFiliais plus one, so the first branch is 1 and 0 stands for the main
        // database. The suffix built from it, such as " [Filial 1]", tells the user which database
        // a document belongs to.
        filial = static_cast<int>(std::find(FFiliais.begin(), FFiliais.end(), CaminhoBD) - FFiliais.begin()) + 1;
        // The branch's database with the station's database user.
        FBancoFilial = std::make_unique<db::TIBDatabase>();
        FBancoFilial->DatabaseName = CaminhoBD;
        ParametrosConexao(TFormCaminhoBD::GetUsername(), TFormCaminhoBD::GetPassword(), false)
            .AplicarParametros(*FBancoFilial);
        p.Banco = FBancoFilial.get();
    }
    if (filial > 0) p.Sufixo = " [Filial " + std::to_string(filial) + "]";
    // fim is declared after p and so is destroyed before it. Its destructor follows the
    // dependencies: statements, transaction, progress window and lastly the branch connection,
    // because a connection should not close under a live transaction.
    struct TFim {
        TPassagem& p;
        std::unique_ptr<db::TIBDatabase>& filial;
        ~TFim() {
            // Also when the connection is lost: the error that ended the pass
            // is the one reported.
            try {
                p.Consultas.clear();
                // The pass only reads, so there is nothing to commit and a rollback is enough.
                if (p.Transacao && p.Transacao->InTransaction()) p.Transacao->Rollback();
            } catch (...) {
            }
            p.Transacao.reset();
            p.Progresso.reset();
            try {
                if (filial && filial->Connected()) filial->Close();
            } catch (...) {
            }
        }
    } fim{p, FBancoFilial};
    p.Progresso = std::make_unique<TIndicadorProgresso>("Processando...", 0, false);
    // Only a branch's connection is opened here. The main one belongs to the module, and fim does
    // not close it either.
    if (p.Banco != principal) p.Banco->Open();
    // Reads only, on one snapshot of the database.
    p.Transacao = std::make_unique<db::TIBTransaction>();
    p.Transacao->SetDefaultDatabase(p.Banco);
    for (const char* x : {"read", "concurrency", "nowait"}) p.Transacao->Params().Add(x);
    // Declared after fim, the guard leaves scope first. By the time fim runs, the transaction may
    // already have ended, which is why it checks InTransaction before rolling back.
    db::TTransactionGuard leitura(*p.Transacao);

    // With Incidencia 1 purchases give no credit, so only the returns of sales booked among them
    // are read, to reduce the contribution. In the other regimes the purchases give credits and
    // the returns to suppliers reverse them.
    if (FIncidencia != 1) {
        apurarCompras(p);
        apurarDevolucoesFornecedor(p);
    } else
        apurarDevolucoesCompras(p);
    apurarNotas(p);
    apurarConhecimentos(p);
}

namespace {
// The period comes from the assessment under edit, also for a branch's queries. A query passed
// here must have both parameters under these names.
void Periodo(db::TIBSQL& q, db::TDataSet& a) {
    q.ParamByName("DATA_INICIAL")->SetAsDateTime(a.FieldByName("DATA_INICIAL")->AsDateTime());
    q.ParamByName("DATA_FINAL")->SetAsDateTime(a.FieldByName("DATA_FINAL")->AsDateTime());
}
}  // namespace

// Reads the purchases into a list first, which gives the progress bar its maximum and frees the
// cursor, and then reads the items one purchase at a time. Each item with a base goes through
// ClassificarLinhaPisCofins to creditoDaLinha.
void TDMApuracaoPisCofins::apurarCompras(TPassagem& P) {
    P.Status("Processando entradas/compras", 0);
    struct TCompra {
        int IdR50M;
        bool Registro;
        int Situacao;
        std::string Natureza, Numero;
    };
    std::vector<TCompra> compras;
    {
        db::TIBSQL& q = P.Consulta(sqlCompras);
        Periodo(q, TabelaPrincipal);
        // 1 switches off the exists test of the query. With 0, a purchase is taken only if one of
        // its SINTEGRA_R50D records has both PIS and COFINS above zero.
        q.ParamByName("TODOS")->SetAsInteger(FGerarDoctoSRecOuCred ? 1 : 0);
        for (q.ExecQuery(); !q.Eof(); q.Next())
            compras.push_back({Inteiro(q, "ID_R50M"), !q.FieldByName("ID_R50M")->IsNull(), Inteiro(q, "SITUACAO"),
                               Texto(q, "NATUREZA_BC_CREDITO"),
                               "Entrada " + Texto(q, "NUMPEDIDO") + " (nota fiscal " + Texto(q, "NOTAFISCAL") + ")"});
        q.Close();
    }
    P.Status("Processando entradas/compras", static_cast<int>(compras.size()));
    const bool cofins = FImposto == 1;
    for (const TCompra& c : compras) {
        // Inteiro turns a null SITUACAO into 0, the value of a record in force. The separate
        // Registro flag is what keeps out a purchase that has no fiscal record.
        if (c.Registro && c.Situacao == 0) {
            db::TIBSQL& i = P.Consulta(sqlItensCompra);
            i.ParamByName("ID_R50M")->SetAsInteger(c.IdR50M);
            for (i.ExecQuery(); !i.Eof(); i.Next()) {
                const Currency base = Moeda(i, cofins ? "BASECALC_COFINS" : "BASECALC_PIS");
                // Lines without a base give no credit. Leaving here also keeps them out of the
                // list of credits without nature.
                if (base == Currency()) continue;
                const std::string cst = Texto(i, cofins ? "CST_COFINS" : "CST_PIS");
                // The type is chosen by the PIS rate even when COFINS is assessed, whereas the
                // rate passed to creditoDaLinha below is that of the contribution being assessed.
                const TClassePisCofins k = ClassificarLinhaPisCofins(cst, TOrigemLinhaPisCofins::Compra, FIncidencia,
                                                                     Numero(i, "PIS"), FAliquotaPIS);
                creditoDaLinha(k, base, Numero(i, cofins ? "COFINS" : "PIS"), c.Natureza, cst);
                if (k.Destino != TDestinoPisCofins::Nenhum && k.Destino != TDestinoPisCofins::Debito &&
                    rtl::Trim(c.Natureza).empty())
                    creditoSemNatureza(c.Numero + P.Sufixo);
            }
            i.Close();
        }
        P.Avancar();
    }
}

// Goes through the notes issued, goods lines first and then services. A line may reduce the
// contribution, reverse a credit, give a credit, or count as taxed or untaxed revenue. The lines
// of a note are copied out before being processed, so the shared statement is free for the next
// table.
void TDMApuracaoPisCofins::apurarNotas(TPassagem& P) {
    P.Status("Processando notas fiscais", 0);
    struct TNota {
        int Id;
        std::string Numero;
        bool Entrada;
    };
    std::vector<TNota> notas;
    {
        db::TIBSQL& q = P.Consulta(sqlNotas);
        Periodo(q, TabelaPrincipal);
        // The filter on purchase returns is switched on only in the cumulative regime with the
        // option off. In the other regimes these notes must be read, since their lines feed
        // FDevolucoesCompras.
        q.ParamByName("SEM_DEVOLUCAO")->SetAsInteger(FIncidencia == 1 && !FGerarDevolucaoCompra ? 1 : 0);
        q.ParamByName("TODOS")->SetAsInteger(FGerarDoctoSRecOuCred ? 1 : 0);
        for (q.ExecQuery(); !q.Eof(); q.Next())
            if (Inteiro(q, "SITUACAO") == 0)
                notas.push_back({Inteiro(q, "ID_NOTAFISCAL"), Texto(q, "NUMERO"), Texto(q, "TIPO") == "E"});
        q.Close();
    }
    P.Status("Processando notas fiscais", static_cast<int>(notas.size()));
    const bool cofins = FImposto == 1;
    const double basica = cofins ? FAliquotaCOFINS : FAliquotaPIS;
    // The products' revenue natures, read once from the main database.
    std::map<std::string, std::unique_ptr<std::string>> naturezas;
    // The result has three meanings: a null pointer when the product is not registered, an empty
    // string when it has no nature, and otherwise the nature. acumularOutraReceita treats the
    // three differently. The null is cached as well, so an unknown product is not queried again.
    auto natureza = [&](const std::string& produto) -> const std::string* {
        auto n = naturezas.find(produto);
        if (n == naturezas.end()) {
            std::unique_ptr<std::string> v;
            ConsultarLinhas(
                "select PIS_NATUREZA_RECEITA, COFINS_NATUREZA_RECEITA from PRODUTOS where CODIGO = :CODIGO",
                [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(produto); },
                [&](db::TIBSQL& q) {
                    v = std::make_unique<std::string>(Texto(q, cofins ? "COFINS_NATUREZA_RECEITA" : "PIS_NATUREZA_RECEITA"));
                },
                FBancoDados);
            n = naturezas.emplace(produto, std::move(v)).first;
        }
        return n->second.get();
    };
    for (const auto& [id, numero, entradaNota] : notas) {
        // The credit nature of the note's goods lines, looked up once.
        std::unique_ptr<std::string> naturezaCredito;
        // The lookup waits until a goods line actually gives a credit, as most of the other
        // outcomes do not need it. It uses P.Banco because the note's id has meaning only in the
        // database it was read from.
        auto naturezaNota = [&] {
            if (!naturezaCredito) naturezaCredito = std::make_unique<std::string>(NaturezaCreditoNota(id, P.Banco));
            return *naturezaCredito;
        };
        for (const auto origem : {TOrigemLinhaPisCofins::Mercadoria, TOrigemLinhaPisCofins::Servico}) {
            const bool mercadoria = origem == TOrigemLinhaPisCofins::Mercadoria;
            db::TIBSQL& l = P.Consulta(SQLLinhasNota(mercadoria ? "ITENS_NOTAFISCAL" : "SERVICOS_NOTAFISCAL"));
            l.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
            struct TLinha {
                int CFOP;
                std::string Item, CST, Produto;
                double AliquotaPIS, Aliquota;
                Currency Base, Valor;
            };
            // A line's revenue is its value net of its unconditional discount.
            std::vector<TLinha> linhas;
            for (l.ExecQuery(); !l.Eof(); l.Next())
                if (!CFOPSemEfeito(Inteiro(l, "CFOP")))
                    linhas.push_back({Inteiro(l, "CFOP"), Texto(l, "ITEM"), Texto(l, cofins ? "COFINS_CST" : "PIS_CST"),
                                      Texto(l, "COD_ITEM"), Numero(l, "PIS"),
                                      Numero(l, cofins ? "COFINS" : "PIS"),
                                      Moeda(l, cofins ? "COFINS_BASECALC" : "PIS_BASECALC"),
                                      Moeda(l, "VALOR_TOTAL") - Moeda(l, "VALOR_DESCONTO")});
            l.Close();
            // The return checks come before the classification. A sale return in the cumulative
            // regime is recorded and then goes on, but classifies to nothing; a purchase return is
            // recorded and leaves the loop.
            for (const TLinha& x : linhas) {
                // A note of an entry gives credits only, whatever CST its
                // lines carry (as the file's C100 of an entry declares it);
                // in the cumulative regime the return of goods sold takes
                // its contribution out of the month's.
                if (entradaNota && FIncidencia == 1 && CFOPDevolucaoVenda(x.CFOP))
                    devolucaoCumulativa(x.Produto, x.Base, x.Valor, x.Aliquota, numero, FBancoDados, id, P.Banco);
                // Goods returned to their supplier in the non-cumulative
                // regime: no revenue and no credit, whatever CST the line
                // carries; the credit their purchase took is reversed.
                if (!entradaNota && FIncidencia != 1 && CFOPDevolucaoCompra(x.CFOP)) {
                    // A line issued without a rate takes the basic one, since the reversal has to
                    // find a credit row by its exact type and rate.
                    const double aliquota = x.Aliquota > 0 ? x.Aliquota : basica;
                    const double aliquotaPIS = x.AliquotaPIS > 0 ? x.AliquotaPIS : FAliquotaPIS;
                    // The type is always one of the taxed domestic market, 101 at the basic PIS
                    // rate and 102 at another, and the line's own CST is not consulted. When the
                    // line has no base, its net value stands in for it.
                    FDevolucoesCompras.push_back({MesmaAliquota(aliquotaPIS, FAliquotaPIS) ? "101" : "102", numero,
                                                  aliquota, x.Base > Currency() ? x.Base : x.Valor, {}});
                    // Leaving here keeps the returned goods out of somarReceita too, where they
                    // would distort the split of credits between markets.
                    continue;
                }
                // Passing Compra for an entry note is what closes the debit and revenue branches
                // to its lines: they come out as a credit or as nothing.
                const TClassePisCofins k =
                    ClassificarLinhaPisCofins(x.CST, entradaNota ? TOrigemLinhaPisCofins::Compra : origem, FIncidencia,
                                              x.AliquotaPIS, FAliquotaPIS);
                // The revenue by market is gathered while the lines are read, but it is used only
                // in ratearCreditos, once the last database has been added.
                somarReceita(x.CFOP, k.Destino, x.Valor);
                switch (k.Destino) {
                case TDestinoPisCofins::Credito:
                case TDestinoPisCofins::CreditoRateado:
                    // Service lines carry the fixed nature "01", so only goods can lack one and
                    // end in the list of credits without nature.
                    creditoDaLinha(k, x.Base, x.Aliquota, mercadoria ? naturezaNota() : "01", x.CST);
                    if (mercadoria && rtl::Trim(naturezaNota()).empty())
                        creditoSemNatureza("Nota fiscal " + rtl::Trim(numero) + P.Sufixo);
                    break;
                case TDestinoPisCofins::Debito:
                    // A rate per unit the item lacks is no contribution of 0:
                    // the month is not assessed until the item has it.
                    if (CodigoContribuicaoPorUnidade(k.Codigo) && (!(x.Aliquota > 0) || !(x.Base > Currency())))
                        throw rtl::Exception(rtl::Format(
                            "O item %s%s da nota fiscal %s tem o CST 03 %s (alíquota por unidade de medida) sem %s."
                            "\r\rInforme no item a quantidade da base e a alíquota em reais por unidade e recalcule "
                            "a apuração.",
                            {x.Item, x.Produto.empty() ? std::string() : " (produto " + x.Produto + ")", numero,
                             cofins ? "da COFINS" : "do PIS",
                             x.Aliquota > 0 ? "a quantidade da base" : "a alíquota em reais por unidade"}));
                    // For code 32 of goods the contribution's basic rate replaces the rate of the
                    // line. For codes 03 and 53 x.Base is a quantity, and acumularDebito stores it
                    // accordingly.
                    acumularDebito(k.Codigo, x.Valor, x.Base, mercadoria && k.Codigo == "32" ? basica : x.Aliquota);
                    break;
                case TDestinoPisCofins::OutraReceita: {
                    // A null here means the product is not registered: its revenue still reaches
                    // the CST's total, but no detail row by nature.
                    const std::string* n = natureza(x.Produto);
                    acumularOutraReceita(k.Codigo, x.Valor, n, mercadoria);
                    break;
                }
                case TDestinoPisCofins::Nenhum:
                    break;
                }
            }
        }
        P.Avancar();
    }
}

// Used in the cumulative regime, where returned sales arrive on the clients' notes and are booked
// as purchases. A null PEDIDO_NUMERO is read as 0, which means no known sale, so
// devolucaoCumulativa falls back on the product's own CST.
void TDMApuracaoPisCofins::apurarDevolucoesCompras(TPassagem& P) {
    const bool cofins = FImposto == 1;
    db::TIBSQL& q = P.Consulta(sqlDevolucoesCompras);
    Periodo(q, TabelaPrincipal);
    struct TLinha {
        std::string Documento, Produto;
        double Aliquota;
        Currency Base, Valor;
        int CFOP, Venda;
    };
    std::vector<TLinha> linhas;
    for (q.ExecQuery(); !q.Eof(); q.Next())
        linhas.push_back({Texto(q, "NOTAFISCAL"), Texto(q, "PRODUTO"), Numero(q, cofins ? "COFINS" : "PIS"),
                          Moeda(q, cofins ? "BASECALC_COFINS" : "BASECALC_PIS"), Moeda(q, "VALOR_TOTAL"),
                          Inteiro(q, "CFOP"), Inteiro(q, "PEDIDO_NUMERO")});
    q.Close();
    // Each returned item at the code and rate of the sale it comes from.
    for (const TLinha& l : linhas)
        if (CFOPDevolucaoVenda(l.CFOP))
            devolucaoCumulativa(l.Produto, l.Base, l.Valor, l.Aliquota, l.Documento, FBancoDados, 0, P.Banco, l.Venda);
}

// Finds the credit to reverse for goods returned without a note of the company. Each item ends in
// one of three ways: a reversal with code, rate and base; an entry with Falta filled in, which is
// shown to the user; or nothing, if the purchase gave no credit.
void TDMApuracaoPisCofins::apurarDevolucoesFornecedor(TPassagem& P) {
    const bool cofins = FImposto == 1;
    struct TItem {
        std::string Numero, Nota, Produto;
        int Fornecedor;
        rtl::TDateTime Data;
        Currency Valor;
    };
    std::vector<TItem> itens;
    {
        db::TIBSQL& q = P.Consulta(sqlDevolucoesFornecedor);
        Periodo(q, TabelaPrincipal);
        for (q.ExecQuery(); !q.Eof(); q.Next())
            itens.push_back({Texto(q, "NUMERO"), Texto(q, "NOTA_FORNECEDOR"), Texto(q, "PRODUTO"),
                             Inteiro(q, "FORNECEDOR"), q.FieldByName("DATA")->AsDateTime(), Moeda(q, "VALOR")});
        q.Close();
    }
    for (const TItem& i : itens) {
        if (i.Nota.empty()) {
            // A filled Falta marks an entry that cannot be deducted; reduzirPelasDevolucoes lists
            // it instead of looking for a row. Items of one return would repeat the same message,
            // so it is added only if not there yet.
            TDevolucao d;
            d.Documento = "Devolução " + i.Numero + P.Sufixo;
            d.Falta = "sem nota fiscal (a da empresa ou a do fornecedor)";
            if (std::none_of(FDevolucoesCompras.begin(), FDevolucoesCompras.end(), [&](const TDevolucao& x) {
                    return x.Documento == d.Documento && x.Falta == d.Falta;
                }))
                FDevolucoesCompras.push_back(d);
            continue;
        }
        // The credit the goods took: their last purchase from the supplier.
        db::TIBSQL& c = P.Consulta(sqlCompraDevolvida);
        c.ParamByName("FORNECEDOR")->SetAsInteger(i.Fornecedor);
        c.ParamByName("PRODUTO")->SetAsString(i.Produto);
        c.ParamByName("DATA")->SetAsDateTime(i.Data);
        c.ExecQuery();
        const bool achou = !c.Eof();
        const std::string cst = achou ? Texto(c, cofins ? "CST_COFINS" : "CST_PIS") : std::string();
        const Currency base = achou ? Moeda(c, cofins ? "BASECALC_COFINS" : "BASECALC_PIS") : Currency();
        const Currency valor = achou ? Moeda(c, "VALORTOTAL") : Currency();
        const double aliquotaPIS = achou ? Numero(c, "PIS") : 0, aliquota = achou ? Numero(c, cofins ? "COFINS" : "PIS") : 0;
        // The values were copied out above because the same statement is used for the next item.
        c.Close();
        TDevolucao d;
        d.Documento = i.Nota;
        if (!achou || base == Currency()) {
            if (achou) continue;   // the purchase took no credit
            d.Documento = "Nota fiscal " + i.Nota + P.Sufixo;
            d.Falta = "produto " + i.Produto + " sem entrada do fornecedor que diga o seu crédito";
            FDevolucoesCompras.push_back(d);
            continue;
        }
        const TClassePisCofins k =
            ClassificarLinhaPisCofins(cst, TOrigemLinhaPisCofins::Compra, FIncidencia, aliquotaPIS, FAliquotaPIS);
        // The base of such a purchase was spread over several credit types according to the
        // month's revenue, so there is no single row to reverse. The user is asked to adjust it by
        // hand.
        if (k.Destino == TDestinoPisCofins::CreditoRateado) {
            d.Documento = "Nota fiscal " + i.Nota + P.Sufixo;
            d.Falta = "produto " + i.Produto + " de crédito rateado entre mercados (CST " + cst + ")";
            FDevolucoesCompras.push_back(d);
            continue;
        }
        if (k.Destino != TDestinoPisCofins::Credito) continue;   // the purchase took no credit
        // The base is reduced in proportion to the value returned: if the purchase was worth
        // 1,000.00 and credited on 900.00, an item returned for 200.00 gets a base of 180.00.
        // Without a positive purchase value the returned value itself is used.
        d.Codigo = k.Codigo;
        d.Aliquota = aliquota;
        // The returned value's share of the base its purchase credited.
        d.Base = valor > Currency() ? rtl::RoundCurrHalfUp(Currency::FromDoubleHalfUp(i.Valor.ToDouble() *
                                                                                     base.ToDouble() / valor.ToDouble()),
                                                           2)
                                    : i.Valor;
        FDevolucoesCompras.push_back(d);
    }
}

// Records a returned sale in FDevolucoes, to be deducted at the end. The sale is searched in the
// database of the return (BancoNota), the product in Banco. apurarNotas identifies the sale by the
// return note's id and apurarDevolucoesCompras by the sale's number, leaving the other argument at
// zero.
void TDMApuracaoPisCofins::devolucaoCumulativa(const std::string& Produto, Currency Base, Currency Valor,
                                               double Aliquota, const std::string& Documento, db::TIBDatabase* Banco,
                                               int IdNota, db::TIBDatabase* BancoNota, int Venda) {
    const bool cofins = FImposto == 1;
    // The contribution the goods bore when sold: the CST and the rate of the
    // product's item in the sale the return's note references, which the
    // product's exit CST of today, or the rate the return was issued at, may
    // no longer be; else those.
    std::string cst;
    // Tells a sale item found with a blank CST from no item found. In the first case the blank
    // stands and the product's present CST is not looked up.
    bool daVenda = false;
    double aliquotaVenda = 0;
    auto daVendaLida = [&](db::TIBSQL& q) {
        cst = Texto(q, cofins ? "COFINS_CST" : "PIS_CST");
        const db::TField* taxa = q.FieldByName(cofins ? "COFINS" : "PIS");
        aliquotaVenda = taxa->IsNull() ? 0.0 : taxa->AsFloat();
        daVenda = true;
    };
    if (Venda)
        ConsultarLinhas(
            "select first 1 I.PIS_CST, I.COFINS_CST, I.PIS, I.COFINS from VENDAS_NOTASFISCAIS V join NOTASFISCAIS S on "
            "S.ID_NOTAFISCAL = V.ID_NOTAFISCAL join ITENS_NOTAFISCAL I on I.ID_NOTAFISCAL = S.ID_NOTAFISCAL where "
            "V.NUMERO = :VENDA and S.SITUACAO = 0 and I.COD_ITEM = :CODIGO order by S.ID_NOTAFISCAL, I.ITEM",
            [&](db::TIBSQL& q) {
                q.ParamByName("VENDA")->SetAsInteger(Venda);
                q.ParamByName("CODIGO")->SetAsString(Produto);
            },
            daVendaLida, BancoNota ? BancoNota : Banco);
    if (IdNota)
        ConsultarLinhas(
            "select first 1 I.PIS_CST, I.COFINS_CST, I.PIS, I.COFINS from NF_NFE R join NOTASFISCAIS S on S.NFE_CHAVE = R.CHAVE_NFE "
            "join ITENS_NOTAFISCAL I on I.ID_NOTAFISCAL = S.ID_NOTAFISCAL where R.ID_NOTAFISCAL = :ID and "
            "S.SITUACAO = 0 and I.COD_ITEM = :CODIGO order by S.ID_NOTAFISCAL, I.ITEM",
            [&](db::TIBSQL& q) {
                q.ParamByName("ID")->SetAsInteger(IdNota);
                q.ParamByName("CODIGO")->SetAsString(Produto);
            },
            daVendaLida, BancoNota ? BancoNota : Banco);
    if (!daVenda)
        ConsultarLinhas(
            "select PIS_CST, COFINS_CST from PRODUTOS where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(Produto); },
            [&](db::TIBSQL& q) { cst = Texto(q, cofins ? "COFINS_CST" : "PIS_CST"); }, Banco);
    // Just blank, 01 and 02 go on to a deduction. For another CST the return adds nothing to the
    // list.
    if (!cst.empty() && cst != "01" && cst != "02") return;
    // The rate is taken from the sale, then from the return's line, then from the basic one, the
    // first above zero winning. If the sale was at 0.65 and the return was issued at 0, then 0.65
    // is used.
    const double aliquota = aliquotaVenda > 0 ? aliquotaVenda
                            : Aliquota > 0    ? Aliquota
                            : cofins          ? FAliquotaCOFINS
                                              : FAliquotaPIS;
    // The codes 51 and 52 are those ClassificarLinhaPisCofins gives to CST 01 and 02 in the
    // cumulative regime; they have to match for the debit row to be found.
    FDevolucoes.push_back({cst == "02" ? "52" : "51", Documento, aliquota, Base > Currency() ? Base : Valor, {}});
}

namespace {
// A reduction adjustment of the credit or contribution the adjustments'
// rows hang under, naming the document it comes from.
void AjusteDeReducao(db::TIBDataSet& Ajustes, Currency Valor, const char* Codigo, const std::string& Documento,
                     const char* Descricao, rtl::TDateTime Referencia) {
    // The new row belongs to the parent row that is current, so the caller must have located the
    // right credit or contribution beforehand.
    Ajustes.Append();
    Ajustes.FieldByName("TIPO_AJUSTE")->SetAsInteger(0);
    Ajustes.FieldByName("VALOR_AJUSTE")->SetAsCurrency(Valor);
    Ajustes.FieldByName("COD_AJUSTE")->SetAsString(Codigo);
    // The document is cut to its first 20 characters, because for some returns it is a longer text
    // than a note's number.
    Ajustes.FieldByName("NUMERO_DOC")->SetAsString(rtl::Copy(Documento, 1, 20));
    Ajustes.FieldByName("DESCRICAO")->SetAsString(Descricao);
    Ajustes.FieldByName("DATA_REFERENCIA")->SetAsDateTime(Referencia);
    Ajustes.Post();
}
}  // namespace

// Shared by the returns of sales and of purchases. It groups the returns, finds the credit or
// contribution row of each one's code and rate, and adds a reduction under it. The result is the
// text of those that could not be applied, one per "\r", or empty if there were none.
std::string TDMApuracaoPisCofins::reduzirPelasDevolucoes(const std::vector<TDevolucao>& Devolucoes,
                                                         db::TIBDataSet& Linhas, const char* CampoCodigo,
                                                         const char* CampoValor, db::TIBDataSet& Ajustes,
                                                         const char* CodigoAjuste, const char* Descricao,
                                                         const char* SemLinha) {
    // One reduction per document, row and rate, its base rounded once.
    std::vector<TDevolucao> porDocumento;
    for (const TDevolucao& v : Devolucoes) {
        auto igual = [&](const TDevolucao& x) {
            // Entries with Falta filled in are not merged, so each keeps its own message. Summing
            // before rounding matters for the others: three lines of 10.10 at 1.65 % give 0.50 on
            // 30.30, whereas rounding each to 0.17 would give 0.51.
            return x.Falta.empty() && v.Falta.empty() && x.Documento == v.Documento && x.Codigo == v.Codigo &&
                   Currency::FromDoubleHalfUp(x.Aliquota) == Currency::FromDoubleHalfUp(v.Aliquota);
        };
        auto n = std::find_if(porDocumento.begin(), porDocumento.end(), igual);
        if (n == porDocumento.end()) porDocumento.push_back(v);
        else n->Base += v.Base;
    }
    std::string semLinha;
    for (const TDevolucao& v : porDocumento) {
        if (!v.Falta.empty()) {
            semLinha += "\r" + v.Documento + ": " + v.Falta;
            continue;
        }
        const Currency aliquota = Currency::FromDoubleHalfUp(v.Aliquota);
        // Besides testing for the row, this leaves Linhas positioned on it. The balance read below
        // and the adjustment appended under it both depend on that position.
        if (!LocalizarPorAliquota(Linhas, CampoCodigo, v.Codigo, aliquota)) {
            semLinha += "\rNota fiscal " + rtl::Trim(v.Documento) + ": " +
                        rtl::Format(SemLinha, {v.Codigo, rtl::FormatFloat("0.00##", v.Aliquota)});
            continue;
        }
        // The rate is a percentage here: a base of 1,000.00 at 7.6 gives 76.00.
        const Currency reducao =
            rtl::RoundCurrHalfUp(Currency::FromDoubleHalfUp(v.Base.ToDouble() * v.Aliquota / 100), 2);
        // What is still left in the row, counting earlier adjustments, caps the reduction. A row
        // of 50.00 with 30.00 already reduced leaves 20.00, so a return worth 25.00 reduces it by
        // 20.00.
        const Currency resta = MoedaDe(Linhas, CampoValor) + MoedaDe(Linhas, "VALOR_AJ_ACRESCIMO") -
                               MoedaDe(Linhas, "VALOR_AJ_REDUCAO");
        const Currency valor = reducao < resta ? reducao : resta;
        // A row already reduced to nothing gets no adjustment, as does a return whose reduction
        // rounds to zero.
        if (valor <= Currency()) continue;
        AjusteDeReducao(Ajustes, valor, CodigoAjuste, v.Documento, Descricao,
                        TabelaPrincipal.FieldByName("DATA_INICIAL")->AsDateTime());
    }
    return semLinha;
}

void TDMApuracaoPisCofins::deduzirDevolucoes() {
    // A return with no debit of the month of its code and rate has nothing
    // to reduce: the user is told, naming its note, and adjusts it by hand.
    const std::string semDebito = reduzirPelasDevolucoes(FDevolucoes, dstDetDebitos, "COD_CONTRIB_SOCIAL",
                                                         "VALOR_BRUTO_CONTRIB", dstAjustesDebitos, "03",
                                                         "DEVOLUÇÃO DE VENDA", "código %s, alíquota %s %%");
    if (!semDebito.empty())
        ui::MessageDlg(std::string("As devoluções de venda abaixo não têm débito ") + (FImposto == 1 ? "da COFINS" : "do PIS") +
                           " do mês com o seu código e alíquota, e a sua contribuição não foi deduzida:\r" + semDebito +
                           "\r\rLance a redução de cada uma nos ajustes dos débitos.",
                       ui::mtWarning, ui::TMsgDlgButtons(ui::mbOK));
}

// Needs the credit rows complete, including those ratearCreditos adds, since it searches them by
// type and rate. The two %s of the last text receive the type and the rate, in that order.
void TDMApuracaoPisCofins::estornarDevolucoesCompras() {
    const std::string semCredito =
        reduzirPelasDevolucoes(FDevolucoesCompras, TabelaDetalhe, "TIPO_CREDITO", "VALOR_CREDITO", dstAjustesCreditos,
                               "06", "DEVOLUÇÃO DE COMPRA", "sem crédito %s do mês à alíquota de %s %%");
    if (!semCredito.empty())
        ui::MessageDlg(std::string("O crédito ") + (FImposto == 1 ? "da COFINS" : "do PIS") +
                           " das devoluções de compra abaixo não foi estornado:\r" + semCredito +
                           "\r\rLance o estorno de cada uma nos ajustes dos créditos.",
                       ui::mtWarning, ui::TMsgDlgButtons(ui::mbOK));
}

// The CT-e are treated as services. They may give credits, with the fixed nature "01", taxed
// revenue or revenue without contribution, and they count in the revenue by market as the notes
// do.
void TDMApuracaoPisCofins::apurarConhecimentos(TPassagem& P) {
    P.Status("Processando conhecimentos de tranporte", 0);
    const bool cofins = FImposto == 1;
    // Taxed CT-e are assessed at this basic rate and not at the rate in the document. A credit, by
    // contrast, keeps the document's own rate.
    const double basica = cofins ? FAliquotaCOFINS : FAliquotaPIS;
    std::string natureza;
    LerConfiguracao(cofins ? "efdcontribuicoes.conhecimentos.natureza_receita_cofins"
                           : "efdcontribuicoes.conhecimentos.natureza_receita_pis",
                    "", false, natureza, FBancoDados);
    // One configured nature serves all the CT-e of the pass. If it is blank, acumularOutraReceita
    // files the revenue under "000"; the pointer passed is not null, so a detail row is written.
    natureza = rtl::Trim(natureza);
    struct TConhecimento {
        int CFOP;
        std::string CST;
        double AliquotaPIS, Aliquota;
        Currency Base, Valor;
    };
    std::vector<TConhecimento> lista;
    // Cancelled or otherwise irregular CT-e are left out by requiring SITUACAO 0. FCampoValorCTe
    // decides which amount is the revenue: 1 takes the amount receivable, another value the amount
    // of the service.
    db::TIBSQL& q = P.Consulta(sqlConhecimentos);
    Periodo(q, TabelaPrincipal);
    for (q.ExecQuery(); !q.Eof(); q.Next())
        if (Inteiro(q, "SITUACAO") == 0 && !CFOPSemEfeito(Inteiro(q, "CFOP")))
            lista.push_back({Inteiro(q, "CFOP"), Texto(q, cofins ? "COFINS_CST" : "PIS_CST"), Numero(q, "PIS"),
                             Numero(q, cofins ? "COFINS" : "PIS"), Moeda(q, cofins ? "COFINS_BC" : "PIS_BC"),
                             Moeda(q, FCampoValorCTe == 1 ? "PRESTACAO_VALOR_RECEBER" : "PRESTACAO_VALOR")});
    q.Close();
    for (const TConhecimento& c : lista) {
        const TClassePisCofins k =
            ClassificarLinhaPisCofins(c.CST, TOrigemLinhaPisCofins::Servico, FIncidencia, c.AliquotaPIS, FAliquotaPIS);
        somarReceita(c.CFOP, k.Destino, c.Valor);
        if (k.Destino == TDestinoPisCofins::Credito || k.Destino == TDestinoPisCofins::CreditoRateado)
            creditoDaLinha(k, c.Base, c.Aliquota, "01", c.CST);
        else if (k.Destino == TDestinoPisCofins::Debito) acumularDebito(k.Codigo, c.Valor, c.Base, basica);
        else if (k.Destino == TDestinoPisCofins::OutraReceita) acumularOutraReceita(k.Codigo, c.Valor, &natureza, false);
    }
}

// The note's own nature is selected only if not blank, so a blank one gives way to that of the
// purchase. The id must belong to the database passed in Banco; a null Banco means the main one.
std::string TDMApuracaoPisCofins::NaturezaCreditoNota(int IdNotaFiscal, db::TIBDatabase* Banco) {
    std::string r;
    bool primeira = true;
    // The note's own, else the purchase booked from it (as the file reads it).
    ConsultarLinhas(
        "select n.NATUREZA_BC_CREDITO from NOTASFISCAIS n where n.ID_NOTAFISCAL = :ID_NOTAFISCAL and "
        "trim(coalesce(n.NATUREZA_BC_CREDITO, '')) <> '' union all select cp.NATUREZA_BC_CREDITO from COMPRAS cp "
        "where cp.ID_NOTAFISCAL = :ID_NOTAFISCAL",
        [&](db::TIBSQL& q) { q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(IdNotaFiscal); },
        [&](db::TIBSQL& q) {
            // Keeps the first row, which is why a flag is used and not a test for an empty result:
            // a blank nature in the first purchase is not replaced by a later one.
            if (primeira) r = Texto(q, "NATUREZA_BC_CREDITO");
            primeira = false;
        },
        Banco ? Banco : FBancoDados);
    return r;
}

std::string TDMApuracaoPisCofins::descricaoNatureza(const char* SQL, const std::string& CST,
                                                    const std::string& Codigo) {
    std::string r;
    ConsultarLinhas(
        SQL,
        [&](db::TIBSQL& q) {
            // The credit natures' query has no CST parameter, so it is set only where it exists.
            if (auto* c = q.Params().FindParam("CST")) c->SetAsString(CST);
            q.ParamByName("CODIGO")->SetAsString(Codigo);
        },
        [&](db::TIBSQL& q) { r = q.FieldByName("DESCRICAO")->AsString(); }, FBancoDados);
    return r;
}

// Adds a base to the credit of its type and rate, and then to the detail by nature and CST. Both
// levels are created on first use, so repeated calls build up the month's totals.
void TDMApuracaoPisCofins::acumularCredito(const std::string& Tipo, Currency Base, double Aliquota,
                                           const std::string& Natureza, const std::string& CST) {
    db::TIBDataSet& c = TabelaDetalhe;
    // One credit row per type and rate (to the 4 decimals it is kept with):
    // lines at differentiated rates are credited each at its own.
    const Currency aliquota = Currency::FromDoubleHalfUp(Aliquota);
    if (LocalizarPorAliquota(c, "TIPO_CREDITO", Tipo, aliquota)) c.Edit();
    else {
        c.Append();
        c.FieldByName("TIPO_CREDITO")->SetAsString(Tipo);
        c.FieldByName("ALIQUOTA")->SetAsCurrency(aliquota);
    }
    // The base is set before VALOR_CREDITO is read just below, because that value depends on it.
    c.FieldByName("BASE_CALCULO")->SetAsCurrency(MoedaDe(c, "BASE_CALCULO") + Base);
    // Used in full for now; the end of the recalculation keeps what the
    // month's contribution does not take (utilizarCreditos).
    c.FieldByName("VALOR_CRED_UTILIZADO")->SetAsCurrency(MoedaDe(c, "VALOR_CREDITO"));
    c.Post();

    // The detail is kept by nature: a line without one (a note with no
    // purchase booked from it) adds to its credit only.
    if (Natureza.empty()) return;
    db::TIBDataSet& d = dstDetCreditos;
    bool achou = false;
    // The detail is searched row by row, since the stored codes are compared trimmed and without
    // regard to case.
    for (d.First(); !d.Eof(); d.Next()) {
        auto igual = [&](const char* campo, const std::string& v) {
            return rtl::SameText(rtl::Trim(d.FieldByName(campo)->AsString()), v);
        };
        if (igual("TIPO_CREDITO", Tipo) && MoedaDe(d, "ALIQUOTA") == aliquota && igual("NATUREZA_CREDITO", Natureza) &&
            igual("CST", CST)) {
            achou = true;
            break;
        }
    }
    if (achou) d.Edit();
    else {
        d.Append();
        d.FieldByName("NATUREZA_CREDITO")->SetAsString(Natureza);
        d.FieldByName("DESCRICAO_NATUREZA")->SetAsString(descricaoNatureza(sqlDescricaoNaturezaCredito, "", Natureza));
        d.FieldByName("CST")->SetAsString(CST);
    }
    d.FieldByName("BASE_CALCULO")->SetAsCurrency(MoedaDe(d, "BASE_CALCULO") + Base);
    d.Post();
}

// A credit of one market is added at once. One linked to several waits in FRateados, because its
// shares depend on the revenue of the whole month. Other destinations are ignored, so callers may
// pass a class without testing it.
void TDMApuracaoPisCofins::creditoDaLinha(const TClassePisCofins& Classe, Currency Base, double Aliquota,
                                          const std::string& Natureza, const std::string& CST) {
    if (Classe.Destino == TDestinoPisCofins::Credito) acumularCredito(Classe.Codigo, Base, Aliquota, Natureza, CST);
    else if (Classe.Destino == TDestinoPisCofins::CreditoRateado)
        FRateados.push_back({Classe.Codigo, Classe.Mercados, Natureza, CST, Base, Aliquota});
}

void TDMApuracaoPisCofins::creditoSemNatureza(const std::string& Documento) {
    if (std::find(FCreditosSemNatureza.begin(), FCreditosSemNatureza.end(), Documento) == FCreditosSemNatureza.end())
        FCreditosSemNatureza.push_back(Documento);
}

// Credits and lines without effect are not revenue and are ignored.
void TDMApuracaoPisCofins::somarReceita(int CFOP, TDestinoPisCofins Destino, Currency Valor) {
    if (Destino != TDestinoPisCofins::Debito && Destino != TDestinoPisCofins::OutraReceita) return;
    // Index 2 is exports, recognised by a CFOP of the 7000s whatever the CST; 0 is taxed and 1
    // untaxed domestic revenue. A line with CFOP 7102 goes to 2, and one with 5102 that bears
    // contribution goes to 0. These indexes are the market digits minus one.
    FReceitaMercado[CFOP / 1000 == 7 ? 2 : Destino == TDestinoPisCofins::Debito ? 0 : 1] += Valor;
}

// Splits each waiting credit between its markets in proportion to their revenue in the month. It
// must run after the last database, or the shares would reflect part of the revenue.
void TDMApuracaoPisCofins::ratearCreditos() {
    static const char* const nomes[] = {"tributada no mercado interno", "não tributada no mercado interno",
                                        "de exportação"};
    for (const TCreditoRateado& c : FRateados) {
        Currency total;
        std::vector<int> comReceita;
        for (char m : c.Mercados) {
            const int i = m - '1';
            // A market without positive revenue gets no share, and the rest is divided among those
            // that have it.
            if (FReceitaMercado[i] > Currency()) {
                total += FReceitaMercado[i];
                comReceita.push_back(i);
            }
        }
        // With no revenue there is no proportion to apply, and dividing would be by zero. The
        // names are joined as "a nem b" or "a, b nem c", and the exception ends the recalculation.
        if (comReceita.empty()) {
            std::string faltam;
            for (size_t k = 0; k < c.Mercados.size(); ++k)
                faltam += std::string(k == 0 ? "" : k + 1 == c.Mercados.size() ? " nem " : ", ") + nomes[c.Mercados[k] - '1'];
            throw rtl::Exception(rtl::Format(
                "O crédito do CST %s (base de %s) é rateado pela receita do mês entre os mercados a que se vincula, "
                "mas o mês não tem receita %s.\r\rLance as vendas do mês ou informe nas entradas o CST do mercado a "
                "que o crédito se vincula, e recalcule a apuração.",
                {c.CST, rtl::FormatFloat("#,##0.00", c.Base.ToDouble()), faltam}));
        }
        // The last market receives what is left, so the shares add up to the base exactly. 100.00
        // over three equal revenues gives 33.33, 33.33 and 33.34.
        Currency repartido;
        for (size_t k = 0; k < comReceita.size(); ++k) {
            const int i = comReceita[k];
            const Currency parte =
                k + 1 == comReceita.size()
                    ? c.Base - repartido
                    : rtl::RoundCurrHalfUp(Currency::FromDoubleHalfUp(c.Base.ToDouble() * FReceitaMercado[i].ToDouble() /
                                                                       total.ToDouble()),
                                           2);
            repartido += parte;
            // The market digit goes before the two-digit type: index 0 with "01" makes "101" and
            // index 2 makes "301". A share of zero creates no row.
            if (parte != Currency()) acumularCredito(std::to_string(i + 1) + c.Tipo, parte, c.Aliquota, c.Natureza, c.CST);
        }
    }
}

// Receita is the line's revenue and Base what the contribution is charged on, in money or, for the
// codes per unit, in quantity.
void TDMApuracaoPisCofins::acumularDebito(const std::string& Codigo, Currency Receita, Currency Base,
                                          double Aliquota) {
    db::TIBDataSet& d = dstDetDebitos;
    // One row per code and rate: a month of differentiated rates (CST 02 at
    // 2,1 % and at 2,2 %) is assessed at each.
    const Currency aliquota = Currency::FromDoubleHalfUp(Aliquota);
    if (LocalizarPorAliquota(d, "COD_CONTRIB_SOCIAL", Codigo, aliquota)) d.Edit();
    else {
        d.Append();
        d.FieldByName("COD_CONTRIB_SOCIAL")->SetAsString(Codigo);
        d.FieldByName("ALIQUOTA")->SetAsCurrency(aliquota);
    }
    d.FieldByName("VALOR_TOTAL")->SetAsCurrency(MoedaDe(d, "VALOR_TOTAL") + Receita);
    if (CodigoContribuicaoPorUnidade(Codigo)) {
        // The exact sum is kept apart and rounded to three decimals only when written. Three
        // quantities of 0.3334 total 1.0002 and are stored as 1.000; adding to the rounded field
        // each time would give 0.999. The raw rate in the key matches the row's own rate.
        Currency& soma = FQuantidades[{Codigo, aliquota.Raw()}];
        soma += Base;
        d.FieldByName("BASE_CALCULO_QUANT")->SetAsCurrency(rtl::RoundCurrHalfUp(soma, 3));
    } else
        d.FieldByName("BASE_CALCULO")->SetAsCurrency(MoedaDe(d, "BASE_CALCULO") + Base);
    d.Post();
}

void TDMApuracaoPisCofins::acumularOutraReceita(const std::string& CST, Currency Receita,
                                                const std::string* Natureza, bool Descrever) {
    db::TIBDataSet& r = dstIsentas;
    if (r.Locate("CST", rtl::Variant(CST))) r.Edit();
    else {
        r.Append();
        r.FieldByName("CST")->SetAsString(CST);
    }
    r.FieldByName("VALOR_RECEITA_BRUTA")->SetAsCurrency(MoedaDe(r, "VALOR_RECEITA_BRUTA") + Receita);
    r.Post();
    // Without a nature to file it under, the revenue stays in the CST's total alone, which can
    // then exceed the sum of its details.
    if (!Natureza) return;
    // An empty nature is still a known one, grouped under "000", unlike the null pointer above.
    const std::string n = Natureza->empty() ? std::string("000") : *Natureza;
    db::TIBDataSet& d = dstDetIsentas;
    if (d.Locate("CST;NATUREZA_RECEITA", {rtl::Variant(CST), rtl::Variant(n)})) d.Edit();
    else {
        d.Append();
        d.FieldByName("NATUREZA_RECEITA")->SetAsString(n);
        // The description is fetched only when the row is created, and only for goods; service and
        // CT-e callers pass false and leave it unset.
        if (Descrever) d.FieldByName("DESCRICAO_NATUREZA")->SetAsString(descricaoNatureza(sqlDescricaoNaturezaReceita, CST, n));
    }
    d.FieldByName("VALOR_RECEITA_BRUTA")->SetAsCurrency(MoedaDe(d, "VALOR_RECEITA_BRUTA") + Receita);
    d.Post();
}

}  // namespace quarv
