/*
 * Values analysed ore lots and keeps each billed lot in step with one purchase and its payables,
 * across two connections: dados() for the lots, quarv() for purchases, payables and quotations.
 * The data set's fields and the Lote record mirror each other: lerRegistro copies fields to Lote,
 * the free CalcularValores works on Lote, escreverRegistro copies the results back. A save passes
 * AntesGravar, the data set's own update, then AposGravar, which calls GerarCompra once the lot is
 * stored. A reversal takes the opposite order, so EstornarCompra removes the purchase before the
 * lot's row changes. The two connections commit apart, so compraDoLote can find a purchase by its
 * origin when the lot does not hold its number.
 */
#include "ore/EntradaVovozezDados.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "business/purchases/DadosCompras.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/TransacaoPropria.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/RelatorioDados.h"
#include "ore/LacreDados.h"
#include "ore/Parametro.h"
#include "ore/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv::vovozez {

using db::TIBDatabase;
using db::TIBSQL;
using db::TIBTransaction;
using rtl::Currency;

// The position in the array is the stored SITUACAO, so the order of the texts must not change: 1
// gives "Analisado". A value outside 0 to 5 gives an empty text instead of reading past the array.
std::string TextoSituacao(int s) {
    static const char* const textos[] = {"Pesado", "Analisado", "Faturado", "Reservado", "Embarcado", "Estornado"};
    return s >= 0 && s <= 5 ? textos[s] : "";
}

// Adds the penalties as stored, each already rounded to cents, so the total agrees with the seven
// amounts shown.
Currency TLote::ValorPenalTotal() const {
    Currency t;
    for (const Currency& v : ValorPenalTeor) t += v;
    return t;
}

// Rounds to cents, halves away from zero, by shifting half a cent before cutting. 12.346 becomes
// 1234.6 + 0.5 = 1235.1, cut to 1235, so 12.35; -12.346 goes to -1235.1 and gives -12.35. The sign
// test is needed because trunc cuts towards zero on both sides.
double Arredondar2(double v) {
    const double x = v / 0.01 + (v >= 0 ? 0.5 : -0.5);
    return std::trunc(x) * 0.01;
}

namespace {
// Currency holds four decimals, so the rounding to two has to come before the conversion;
// otherwise fractions of a cent would stay in the amounts and their sums.
Currency Moeda2(double v) { return Currency::FromDouble(Arredondar2(v)); }
}  // namespace

// Picks the last row whose tin content does not exceed the grade, so the table must come sorted by
// SnContido, ascending. With rows 50 -> 80 and 60 -> 85, a grade of 62 gives 85, 55 gives 80, and
// 45 matches no row and gives 100. Condition 0 reads the LMEVista column and 1 the LMEPrazo one;
// another condition matches nothing and also ends in 100.
double PercLMEBase(const std::vector<TLinhaLME>& tabela, double teorEstanho, int condicao) {
    double candidato = 0;
    for (const TLinhaLME& l : tabela) {
        if (teorEstanho < l.SnContido) continue;
        if (condicao == 0) candidato = l.LMEVista;
        else if (condicao == 1) candidato = l.LMEPrazo;
    }
    // Zero means no usable row here, whether none matched or the matching one holds zero, and the
    // full quotation applies.
    return candidato > 0 ? candidato : 100;
}

// Example without penalties: 1000 kg wet at 10% moisture is 900 kg dry. LME 20000 and dollar 5
// make 100 per kg of metal; a PercLME of 80 and a grade of 60 make the base 48 per dry kg, so the
// lot is worth 43200. The steps depend on their order: the dry weight feeds the penalties, the
// penalties feed the lot's value, and that feeds the retention.
void CalcularValores(TLote& l) {
    // With Calcular at zero nothing is touched, so amounts typed by hand survive each call.
    if (l.Calcular == 0) return;
    l.PercLME = l.PercLMEBase - l.PercLMEMulta - l.PercLMETaxa;
    l.PesoSeco = (100 - l.PercUmidade) * l.PesoUmido / 100;
    l.EstanhoContido = l.TeorEstanho * l.PesoSeco / 100;
    // The dollar rate taken as money (four decimals).
    const double dolar = Currency::FromDouble(l.ValorDolar).ToDouble();
    // The index follows Impurezas, the same order LerLote and escreverRegistro use for the column
    // names.
    for (int i = 0; i < 7; ++i) {
        // What exceeds the tolerated content is penalised; a content below it counts as zero,
        // never as a bonus. With content 0.5, tolerance 0.3, rate 10, dollar 5 and 900 kg dry: 10
        // * 5 * 0.2 * 900 / 1000 = 9.00.
        const double penal = l.Teor[i] - l.DescTeor[i];
        l.PenalTeor[i] = penal >= 0 ? penal : 0;
        l.ValorPenalTeor[i] = Moeda2(l.ValorPenalPorcTeor[i].ToDouble() * dolar * l.PenalTeor[i] * l.PesoSeco / 1000);
    }
    const Currency penalTotal = l.ValorPenalTotal();
    // The penalty per dry kilo, 9.00 / 900 = 0.01 in the example. A lot without dry weight would
    // divide by zero, so it takes none.
    const Currency pk = l.PesoSeco > 0 ? Moeda2(penalTotal.ToDouble() / l.PesoSeco) : Currency();
    // The iron penalty is in points of tin grade and lowers the grade itself, unlike the other
    // impurities, which are taken off in money.
    const double g = l.TeorEstanho - l.PercPenalFerro;
    const double base = l.ValorLME / 1000 * l.ValorDolar * (l.PercLME / 100) * (g / 100);
    // The kilo price is rounded on its own and the lot's value comes from the unrounded base, so
    // kilo price times dry weight may differ from ValorLote. In the example they are 47.99 and
    // 43191.00, while 47.99 * 900 happens to give the same 43191.00.
    l.ValorKgSeco = Moeda2(base) - pk;
    l.ValorLote = Moeda2(base * l.PesoSeco) - penalTotal;
    // Taken from the rounded lot value: 2% of 43191.00 is 863.82. The amount to receive is then
    // the difference of two amounts in cents, 42327.18, so retention and receivable add up to the
    // lot's value.
    l.ValorRetencao = Moeda2(l.PercRetencao * l.ValorLote.ToDouble() / 100);
    l.ValorAReceber = Moeda2((l.ValorLote - l.ValorRetencao).ToDouble());
    // For information: the fee was already taken out of PercLME, so subtracting this amount from
    // the lot as well would charge it twice. With a fee of 5 in the example it is 100 * 0.05 * 0.6
    // * 900 = 2700.00.
    l.ValorTaxa = Moeda2(l.ValorLME / 1000 * l.ValorDolar * (l.PercLMETaxa / 100) * (g / 100) * l.PesoSeco);
}

// Turns an analysed lot into a billed one in memory; nothing is saved here. Values the lot held
// for quotations, rates and tolerances are replaced by those of the day.
void IniciarFaturamento(TLote& l, const TDadosFaturamento& d) {
    // A lot already billed, or in another situation, keeps the quotations and rates it was billed
    // with.
    if (l.Situacao != slAnalisado) return;
    l.Situacao = slFaturado;
    l.DataFaturamento = d.DataServidor;
    l.ValorLME = d.CotacaoLME;
    l.ValorDolar = d.CotacaoDolar;
    // Without the automatic process the one the lot already holds stays.
    if (d.ProcessoDNPMAutomatico) l.ProcessoDNPM = d.ProcessoDNPMProduto;
    // Has to be set before the next step, which chooses the table's column by it; 1 reads
    // LMEPrazo.
    l.CondicaoPagamento = 1;
    l.PercLMEBase = PercLMEBase(d.TabelaLME, l.TeorEstanho, l.CondicaoPagamento);
    l.PercLMEMulta = 0;
    // Each point of iron above the limit costs 0.2 point of tin grade: with a limit of 5 and a
    // content of 8, (8 - 5) * 0.2 = 0.6. At the limit or below there is no penalty.
    l.PercPenalFerro = d.TeorFerroPenalidade >= l.TeorFerro ? 0 : (l.TeorFerro - d.TeorFerroPenalidade) * 0.2;
    l.PercLMETaxa = d.TaxaLME;
    l.PercRetencao = d.PercRetencao;
    // Must come before the valuation below, which returns at once while this is zero.
    l.Calcular = 1;
    for (int i = 0; i < 7; ++i) {
        l.DescTeor[i] = d.DescTeor[i];
        l.ValorPenalPorcTeor[i] = d.ValorPenalPorcTeor[i];
    }
    CalcularValores(l);
}

// ---- The data module ------------------------------------------------------------------

namespace {
std::unique_ptr<TIBTransaction> Transacao(TIBDatabase& bd) { return CriarTransacaoQuarv(bd); }

// The purchase number as the payables' document and history show it.
std::string Numero7(int n) { return rtl::Format("%7.7d", {n}); }
}  // namespace

// Sets up fields, formats, statements and events, in that order: the refresh statement is built
// from the fields' Origins, and the change events are attached after the fields exist. A new
// column needs a place in the field list and, if billing writes it, in the saved columns and
// perhaps in the reversal.
TDMEntradaVovozez::TDMEntradaVovozez(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMLacre(AOwner, BancoDados, ModoInterno, "ENTRADA_LACRE", "ENTRADA_ID", "Entrada #") {
    SetName("DMEntradaVovozez");
    // Both questions are replaceable functions, so a caller without a user at the screen can
    // answer them itself. An empty function counts as a refusal where they are asked.
    ConfirmarExclusaoParcelas = [] { return Confirmar(MsgParcelasAdicionais); };
    ConfirmarAtualizarCotacoes = [] { return Confirmar(MsgAtualizarCotacoes, true); };
    std::string lista = "ID:i NUMERO_LOTE:i SITUACAO:i DATA:d DATA_FATURAMENTO:t DATA_ANALISE:d COOPERADO:i "
                        "NOME_COOPERADO:s120 DESTINATARIO:i NOME_DESTINATARIO:s120 PRODUTO:s16 PROCESSO_DNPM:c10 "
                        "CONDICAO_PAGAMENTO:i VALOR_LME:f VALOR_DOLAR:f PERC_LME_BASE:f PERC_LME_MULTA:f "
                        "PERC_LME_TAXA:f PERC_LME:f TEOR_FERRO:f PERC_PENAL_FERRO:f";
    // Five columns for each impurity, named by prefix and impurity; LerLote and escreverRegistro
    // build the same names.
    for (const char* x : Impurezas)
        lista += std::string(" TEOR_") + x + ":f DESC_TEOR_" + x + ":f PENAL_TEOR_" + x + ":f VALOR_PENAL_PORC_TEOR_" +
                 x + ":n4 VALOR_PENAL_TEOR_" + x + ":n2";
    lista += " CALCULAR:i PESO_UMIDO:f PERC_UMIDADE:f PESO_SECO:f TEOR_ESTANHO:f ESTANHO_CONTIDO:f VALOR_KG_SECO:n2 "
             "VALOR_LOTE:n2 PERC_RETENCAO:f VALOR_RETENCAO:n2 VALOR_A_RECEBER:n2 VALOR_TAXA:n2 NUMPEDIDO:i "
             "=NUMERO_EMBARQUE:i";
    AdicionarCamposLista(TabelaPrincipal, lista.c_str());
    // GetSQLPrincipal joins these Origins into its column list. The shipment number comes from the
    // joined EMBARQUE; the other fields come from ENTRADA, under the same name as the column.
    for (db::TField* f : TabelaPrincipal.Fields())
        f->Origin = (f->FieldName() == "NUMERO_EMBARQUE" ? "EM." : "EN.") + f->FieldName();
    TabelaPrincipal.FieldByName("ID")->Tag = 1;
    // The labels of the search and filter windows.
    for (const auto& [campo, rotulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ID", "ID"}, {"NUMERO_LOTE", "Lote nº"}, {"SITUACAO", "Situação"}, {"DATA", "Data"},
             {"DATA_FATURAMENTO", "Data de Faturamento"}, {"DATA_ANALISE", "Data da análise"},
             {"COOPERADO", "Cooperado"}, {"NOME_COOPERADO", "Nome do Cooperado"}, {"DESTINATARIO", "# Dest."},
             {"NOME_DESTINATARIO", "Destinatário"}, {"PRODUTO", "Produto"}, {"PROCESSO_DNPM", "Processo DNPM"},
             {"VALOR_LOTE", "Valor do Lote R$"}, {"VALOR_A_RECEBER", "Valor a receber R$"}, {"NUMPEDIDO", "Entrada nº"},
             {"NUMERO_EMBARQUE", "Embarque nº"}, {"PESO_UMIDO", "Peso Úmido"}, {"TEOR_ESTANHO", "% Sn"}})
        TabelaPrincipal.FieldByName(campo)->SetDisplayLabel(rotulo);
    // As the window shows them; typed without the thousands separator.
    auto formato = [this](const std::string& nome, const char* exibir, const char* editar = "") {
        // An empty edit format is passed on as it is, for columns where only the display format
        // matters here.
        db::TField* f = TabelaPrincipal.FieldByName(nome);
        f->DisplayFormat = exibir;
        f->EditFormat = editar;
    };
    for (const char* c : {"ID", "NUMERO_LOTE", "COOPERADO", "NUMERO_EMBARQUE"}) formato(c, "00000");
    formato("NUMPEDIDO", "0000000");
    formato("DATA_FATURAMENTO", "dd/mm/yyyy", "dd/mm/yyyy");
    for (const char* c : {"VALOR_KG_SECO", "VALOR_LOTE", "VALOR_RETENCAO", "VALOR_A_RECEBER", "VALOR_TAXA"})
        formato(c, ",0.00", "0.00");
    formato("VALOR_LME", ",0.00", "0.00##");
    formato("VALOR_DOLAR", ",0.0000", "0.0000");
    for (const char* c : {"PERC_LME_BASE", "PERC_LME_MULTA", "PERC_LME_TAXA", "PERC_LME", "TEOR_FERRO",
                          "PERC_PENAL_FERRO", "PERC_RETENCAO", "PERC_UMIDADE", "TEOR_ESTANHO"})
        formato(c, ",0.00##", "0.00##");
    for (const char* c : {"PESO_UMIDO", "PESO_SECO", "ESTANHO_CONTIDO"}) formato(c, ",0.####", "0.####");
    for (const char* x : Impurezas) {
        for (const char* p : {"TEOR_", "DESC_TEOR_", "PENAL_TEOR_"}) formato(p + std::string(x), "0.####");
        formato(std::string("VALOR_PENAL_PORC_TEOR_") + x, ",0.00", "0.00##");
        formato(std::string("VALOR_PENAL_TEOR_") + x, ",0.00", "0.00");
    }
    // The DNPM process: ten digits, shown "999.999/9999".
    db::TField* processo = TabelaPrincipal.FieldByName("PROCESSO_DNPM");
    // A stored 8001232020 shows as "800.123/2020". A value of another length is shown as stored,
    // without punctuation.
    processo->OnGetText = [](db::TField& f, std::string& texto, bool) {
        const std::string p = rtl::Trim(f.AsString());
        texto = p.size() == 10 ? p.substr(0, 3) + "." + p.substr(3, 3) + "/" + p.substr(6) : p;
    };
    // Keeps the digits and drops the rest, so "800.123/2020" and "8001232020" store the same
    // value, and the column never receives the punctuation.
    processo->OnSetText = [](db::TField& f, const std::string& texto) {
        std::string digitos;
        for (char ch : texto)
            if (ch >= '0' && ch <= '9') digitos += ch;
        // Text without a single digit counts as empty and clears the field; from one digit on,
        // exactly ten are required.
        if (!digitos.empty() && digitos.size() != 10)
            throw rtl::Exception("Processo DNPM inválido: " + texto + " (999.999/9999)");
        if (digitos.empty()) f.Clear();
        else f.SetAsString(digitos);
    };
    // What a save writes: the billing's columns, never the weighing's.
    std::vector<std::string> colunas = {"CALCULAR",         "NUMPEDIDO",       "PERC_LME_BASE",   "PERC_LME_MULTA",
                                        "PERC_LME_TAXA",    "PERC_LME",        "PERC_RETENCAO",   "PERC_PENAL_FERRO",
                                        "PESO_SECO",        "ESTANHO_CONTIDO", "VALOR_TAXA",      "PROCESSO_DNPM",
                                        "CONDICAO_PAGAMENTO", "SITUACAO",      "VALOR_A_RECEBER", "VALOR_DOLAR",
                                        "VALOR_KG_SECO",    "VALOR_LME",       "VALOR_LOTE",      "VALOR_RETENCAO",
                                        "DATA_FATURAMENTO"};
    // The impurity contents themselves are saved too, besides the tolerance, the excess, the rate
    // and the penalty.
    for (const char* x : Impurezas)
        for (const char* p : {"TEOR_", "DESC_TEOR_", "PENAL_TEOR_", "VALOR_PENAL_PORC_TEOR_", "VALOR_PENAL_TEOR_"})
            colunas.push_back(p + std::string(x));
    // Each parameter carries its column's name, which is how the data set fills it; the OLD_
    // parameters take the values read before the edit.
    std::string alterar = "update ENTRADA set ";
    for (size_t i = 0; i < colunas.size(); ++i) alterar += (i ? ", " : "") + colunas[i] + " = :" + colunas[i];
    // A lot whose situation changed at another station meanwhile (put into a
    // shipment, which does not wait for the lot's lock) is refused, never
    // taken back.
    TabelaPrincipal.ModifySQL().SetText(alterar + " where ID = :OLD_ID and SITUACAO = :OLD_SITUACAO");
    // "Excluir" reverses the billing: the lot back to analysed, its billing values zeroed.
    std::string estorno = "update ENTRADA set SITUACAO = 1, DATA_FATURAMENTO = null, PROCESSO_DNPM = null, NUMPEDIDO = null";
    // These are zeroed, while the date, the DNPM process and the purchase number go to null. The
    // weights and the tin grade are absent on purpose of the reversal: the lot stays weighed and
    // analysed, ready to be billed again.
    for (const char* c : {"VALOR_LME", "VALOR_DOLAR", "PERC_LME_BASE", "PERC_LME_MULTA", "PERC_LME_TAXA", "PERC_LME",
                          "PERC_PENAL_FERRO", "VALOR_KG_SECO", "VALOR_LOTE", "PERC_RETENCAO", "VALOR_RETENCAO",
                          "VALOR_A_RECEBER", "VALOR_TAXA"})
        estorno += std::string(", ") + c + " = 0";
    // TEOR_ is left out of this list, since the analysed contents must outlive the billing.
    for (const char* x : Impurezas)
        for (const char* p : {"DESC_TEOR_", "PENAL_TEOR_", "VALOR_PENAL_PORC_TEOR_", "VALOR_PENAL_TEOR_"})
            estorno += std::string(", ") + p + x + " = 0";
    TabelaPrincipal.DeleteSQL().SetText(estorno + " where ID = :OLD_ID");
    // The replaced text must match the end of GetSQLPrincipal exactly; if that clause is reworded
    // without this one, the refresh loses its ID filter. Dropping the situation test also lets a
    // refresh read a lot that went back to weighed, which ConferirAlteracao needs in order to
    // refuse it by name.
    TabelaPrincipal.RefreshSQL().SetText(rtl::StringReplace(GetSQLPrincipal(), "where EN.SITUACAO > 0",
                                                            "where EN.ID = :ID", rtl::rfReplaceAll));
    // The last check before the update, for a post that did not go through AntesGravar: a weighed
    // or analysed lot is not written as billed.
    TabelaPrincipal.BeforePost = [](db::TDataSet& ds) {
        if (ds.FieldByName("SITUACAO")->AsInteger() < slFaturado) throw rtl::Exception(MsgSituacaoInvalida);
    };
    // Compares whole days, so billing on the weighing's own day is accepted whatever the hours. An
    // empty date passes here.
    TabelaPrincipal.FieldByName("DATA_FATURAMENTO")->OnValidate = [this](db::TField& f) {
        if (!f.IsNull() && std::floor(f.AsDateTime()) < std::floor(TabelaPrincipal.FieldByName("DATA")->AsDateTime()))
            throw rtl::Exception(MsgDataFaturamento);
    };
    // A typed value: the valuation runs again.
    for (db::TField* f : TabelaPrincipal.Fields())
        if (!f->ReadOnly && f->FieldName() != "ID") f->OnChange = [this](db::TField& c) { campoAlterado(c); };
}

// Works on the given databases in place of the module's own. They are kept by address and not
// owned, so they must outlive the module. The delegated constructor has already finished when they
// are set, so nothing in it may count on them.
TDMEntradaVovozez::TDMEntradaVovozez(TIBDatabase& dados, TIBDatabase& quarv) : TDMEntradaVovozez() {
    dadosProprios_ = &dados;
    quarvProprio_ = &quarv;
}

TDMEntradaVovozez::~TDMEntradaVovozez() = default;

// Lots, table and local settings go through here, so a given database takes effect everywhere at
// once; quarv() does the same for purchases, payables and quotations.
TIBDatabase& TDMEntradaVovozez::dados() { return dadosProprios_ ? *dadosProprios_ : BancoDados(); }
TIBDatabase& TDMEntradaVovozez::quarv() { return quarvProprio_ ? *quarvProprio_ : BancoQuarv(); }

namespace {
// Left joins, so a lot in no shipment is still found, with a null shipment number that LerLote
// turns into 0.
const char* const SQLEntrada =
    "select EN.*, EM.NUMERO_EMBARQUE from ENTRADA EN\n"
    "left join EMBARQUE_ENTRADA EE on (EE.ENTRADA_ID = EN.ID)\n"
    "left join EMBARQUE EM on (EM.ID = EE.EMBARQUE_ID)\n"
    "where EN.ID = :ID";

// The lot from the fields of a statement or a data set.
template <class Q>
void LerLote(Q& q, TLote& l) {
    // The caller's Q may be a statement or the data set; both only need FieldByName. A column
    // missing from either source's select breaks the reading of the lot.
    auto f = [&](const std::string& n) { return q.FieldByName(n); };
    auto d = [&](const std::string& n) { return f(n)->IsNull() ? 0.0 : f(n)->AsFloat(); };
    // Starts from an empty lot, so nothing of the previous one stays behind.
    l = TLote();
    l.ID = f("ID")->AsInteger();
    l.NumeroLote = f("NUMERO_LOTE")->AsInteger();
    l.Situacao = f("SITUACAO")->AsInteger();
    // Zero stands for an absent date throughout TLote; escreverRegistro turns a zero billing date
    // back into null.
    l.Data = f("DATA")->IsNull() ? 0 : f("DATA")->AsDateTime();
    l.DataFaturamento = f("DATA_FATURAMENTO")->IsNull() ? 0 : f("DATA_FATURAMENTO")->AsDateTime();
    l.DataAnalise = f("DATA_ANALISE")->IsNull() ? 0 : f("DATA_ANALISE")->AsDateTime();
    l.Destinatario = f("DESTINATARIO")->IsNull() ? 0 : f("DESTINATARIO")->AsInteger();
    l.NomeDestinatario = f("NOME_DESTINATARIO")->AsString();
    l.Cooperado = f("COOPERADO")->AsInteger();
    l.NomeCooperado = f("NOME_COOPERADO")->AsString();
    // Trimmed because the product goes into setting names and lookups, where padding would make a
    // different key.
    l.Produto = rtl::Trim(f("PRODUTO")->AsString());
    l.ProcessoDNPM = rtl::Trim(f("PROCESSO_DNPM")->AsString());
    l.CondicaoPagamento = f("CONDICAO_PAGAMENTO")->AsInteger();
    l.ValorLME = d("VALOR_LME");
    l.ValorDolar = d("VALOR_DOLAR");
    l.PercLMEBase = d("PERC_LME_BASE");
    l.PercLMEMulta = d("PERC_LME_MULTA");
    l.PercLMETaxa = d("PERC_LME_TAXA");
    l.PercLME = d("PERC_LME");
    l.TeorFerro = d("TEOR_FERRO");
    l.PercPenalFerro = d("PERC_PENAL_FERRO");
    for (int i = 0; i < 7; ++i) {
        const std::string x = Impurezas[i];
        l.Teor[i] = d("TEOR_" + x);
        l.DescTeor[i] = d("DESC_TEOR_" + x);
        l.PenalTeor[i] = d("PENAL_TEOR_" + x);
        l.ValorPenalPorcTeor[i] = f("VALOR_PENAL_PORC_TEOR_" + x)->AsCurrency();
        l.ValorPenalTeor[i] = f("VALOR_PENAL_TEOR_" + x)->AsCurrency();
    }
    l.Calcular = f("CALCULAR")->AsInteger();
    l.PesoUmido = d("PESO_UMIDO");
    l.PercUmidade = d("PERC_UMIDADE");
    l.PesoSeco = d("PESO_SECO");
    l.TeorEstanho = d("TEOR_ESTANHO");
    l.EstanhoContido = d("ESTANHO_CONTIDO");
    l.ValorKgSeco = f("VALOR_KG_SECO")->AsCurrency();
    l.ValorLote = f("VALOR_LOTE")->AsCurrency();
    l.PercRetencao = d("PERC_RETENCAO");
    l.ValorRetencao = f("VALOR_RETENCAO")->AsCurrency();
    l.ValorAReceber = f("VALOR_A_RECEBER")->AsCurrency();
    l.ValorTaxa = f("VALOR_TAXA")->AsCurrency();
    l.NumPedido = f("NUMPEDIDO")->IsNull() ? 0 : f("NUMPEDIDO")->AsInteger();
    l.NumeroEmbarque = f("NUMERO_EMBARQUE")->IsNull() ? 0 : f("NUMERO_EMBARQUE")->AsInteger();
}
}  // namespace

// Reads one lot without the register. Both limits are inclusive, and `lote` is changed only when
// the function returns true, so a caller may keep its old content after a false.
bool LerEntrada(TIBDatabase& bd, int id, TLote& lote, int situacaoMinima, int situacaoMaxima) {
    auto tr = Transacao(bd);
    db::TTransactionGuard guarda(*tr);
    TIBSQL q(&bd, tr.get());
    q.SQL().SetText(SQLEntrada);
    q.ParamByName("ID")->SetAsInteger(id);
    q.ExecQuery();
    bool achou = !q.Eof();
    if (achou) {
        TLote l;
        LerLote(q, l);
        // A lot outside the range is reported exactly like one that does not exist.
        achou = l.Situacao >= situacaoMinima && l.Situacao <= situacaoMaxima;
        if (achou) lote = l;
    }
    q.Close();
    guarda.Commit();
    return achou;
}

void GravarLogEntrada(TIBDatabase& quarv, int id, char tipo, int usuario) {
    GravarLogEntradaTabela(quarv, "ENTRADA_VOVOZEZ", id, tipo, usuario);
}

// Runs and commits in a transaction of its own, so the log row stays even if the caller's later
// work is undone. GravarLogQuarv, by contrast, writes inside the caller's transaction.
void GravarLogEntradaTabela(TIBDatabase& quarv, const std::string& tabela, int id, char tipo, int usuario) {
    auto tr = Transacao(quarv);
    db::TTransactionGuard guarda(*tr);
    TIBSQL q(&quarv, tr.get());
    // The registers' own procedure, so the change history and the external-
    // change check read these rows like any register's.
    q.SQL().SetText(
        "select ID_LOG from SP_GERALOG(:TABELA, :TIPO, :CHAVE, :USUARIO, null, :TERMINAL, null, null)");
    q.ParamByName("TABELA")->SetAsString(tabela);
    q.ParamByName("CHAVE")->SetAsString(std::to_string(id));
    q.ParamByName("TIPO")->SetAsString(std::string(1, tipo));
    q.ParamByName("USUARIO")->SetAsInteger(usuario);
    q.ParamByName("TERMINAL")->SetAsString(rtl::Trim(NomeComputador()));
    q.ExecQuery();
    q.Close();
    guarda.Commit();
}

// ---- The register ---------------------------------------------------------------------

std::string TDMEntradaVovozez::GetSQLPrincipal() {
    // The column list follows the order of the fields and their Origins, so the select and the
    // data set cannot drift apart. The constructor calls this as well, to derive the refresh
    // statement.
    std::string sql = "select ";
    bool primeiro = true;
    for (db::TField* f : TabelaPrincipal.Fields()) {
        sql += (primeiro ? "" : ", ") + f->Origin;
        primeiro = false;
    }
    return sql + "\nfrom ENTRADA EN\nleft join EMBARQUE_ENTRADA EE on (EE.ENTRADA_ID = EN.ID)\n"
                 "left join EMBARQUE EM on (EM.ID = EE.EMBARQUE_ID)\nwhere EN.SITUACAO > 0";
}

// Situations 1, 3, 4 and 5 get a colour; a billed lot keeps the ordinary one. The user's code is
// taken here for the log rows that GravarLogQuarv writes, so those need this to have run or the
// code to be set by the caller.
void TDMEntradaVovozez::DataModuleCreate() {
    TDMLacre::DataModuleCreate();
    CodigoUsuario = Usuario.Codigo;
    // The search window shows each lot in the colour of its situation.
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(1), ui::clRed, "A Faturar");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(3), ui::clGreen, "Reservado");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(4), ui::clGray, "Embarcado");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(5), ui::clPurple, "Estornado");
}

// Replaces the whole Lote by what the fields hold; anything calculated in Lote and not yet passed
// to escreverRegistro is lost. Without a current row Lote is emptied, so no stale ID can reach a
// purchase.
void TDMEntradaVovozez::lerRegistro() {
    if (!TabelaPrincipal.Active() || (TabelaPrincipal.IsEmpty() && !EmEdicao())) {
        Lote = TLote();
        return;
    }
    LerLote(TabelaPrincipal, Lote);
}

// Writes back the billing's part of Lote and does nothing outside an edit. Weights as weighed, the
// tin grade and the names are not written, being input to the billing.
void TDMEntradaVovozez::escreverRegistro() {
    if (!EmEdicao()) return;
    // Setting a field fires its OnChange; while this flag is up campoAlterado ignores it.
    // Otherwise the first field set would start a calculation from a half-written record and
    // overwrite Lote.
    escrevendo_ = true;
    try {
        auto f = [this](const std::string& n) { return TabelaPrincipal.FieldByName(n); };
        auto data = [&](const char* n, rtl::TDateTime v) {
            if (v == 0) f(n)->Clear();
            else f(n)->SetAsDateTime(v);
        };
        const TLote& l = Lote;
        f("SITUACAO")->SetAsInteger(l.Situacao);
        data("DATA_FATURAMENTO", l.DataFaturamento);
        if (l.ProcessoDNPM.empty()) f("PROCESSO_DNPM")->Clear();
        else f("PROCESSO_DNPM")->SetAsString(l.ProcessoDNPM);
        f("CONDICAO_PAGAMENTO")->SetAsInteger(l.CondicaoPagamento);
        f("VALOR_LME")->SetAsFloat(l.ValorLME);
        f("VALOR_DOLAR")->SetAsFloat(l.ValorDolar);
        f("PERC_LME_BASE")->SetAsFloat(l.PercLMEBase);
        f("PERC_LME_MULTA")->SetAsFloat(l.PercLMEMulta);
        f("PERC_LME_TAXA")->SetAsFloat(l.PercLMETaxa);
        f("PERC_LME")->SetAsFloat(l.PercLME);
        f("PERC_PENAL_FERRO")->SetAsFloat(l.PercPenalFerro);
        for (int i = 0; i < 7; ++i) {
            const std::string x = Impurezas[i];
            f("TEOR_" + x)->SetAsFloat(l.Teor[i]);
            f("DESC_TEOR_" + x)->SetAsFloat(l.DescTeor[i]);
            f("PENAL_TEOR_" + x)->SetAsFloat(l.PenalTeor[i]);
            f("VALOR_PENAL_PORC_TEOR_" + x)->SetAsCurrency(l.ValorPenalPorcTeor[i]);
            f("VALOR_PENAL_TEOR_" + x)->SetAsCurrency(l.ValorPenalTeor[i]);
        }
        f("CALCULAR")->SetAsInteger(l.Calcular);
        f("PESO_SECO")->SetAsFloat(l.PesoSeco);
        f("ESTANHO_CONTIDO")->SetAsFloat(l.EstanhoContido);
        f("VALOR_KG_SECO")->SetAsCurrency(l.ValorKgSeco);
        f("VALOR_LOTE")->SetAsCurrency(l.ValorLote);
        f("PERC_RETENCAO")->SetAsFloat(l.PercRetencao);
        f("VALOR_RETENCAO")->SetAsCurrency(l.ValorRetencao);
        f("VALOR_A_RECEBER")->SetAsCurrency(l.ValorAReceber);
        f("VALOR_TAXA")->SetAsCurrency(l.ValorTaxa);
        // A reversal by situation leaves the lot without its deleted purchase.
        if (l.NumPedido > 0 && l.Situacao != slEstornado) f("NUMPEDIDO")->SetAsInteger(l.NumPedido);
        else f("NUMPEDIDO")->Clear();
    } catch (...) {
        // Must drop on failure too, or later typing would no longer trigger a calculation.
        escrevendo_ = false;
        throw;
    }
    escrevendo_ = false;
}

// Reacts to a typed field in one of three ways: a billing date brings quotations, a payment
// condition brings a new base percentage, and other fields just run the valuation again.
void TDMEntradaVovozez::campoAlterado(db::TField& campo) {
    // Changes the module itself makes are skipped, as are those outside an edit, such as while a
    // record is loaded.
    if (escrevendo_ || calculando_ || !EmEdicao()) return;
    const std::string nome = campo.FieldName();
    if (nome == "DATA_FATURAMENTO") {
        lerRegistro();
        // A cleared date keeps the present quotations, there being no day to look them up for.
        if (campo.IsNull()) return;
        // The quotations of the new date, asked when the lot has some.
        if ((Lote.ValorDolar > 0 || Lote.ValorLME > 0) &&
            !(ConfirmarAtualizarCotacoes && ConfirmarAtualizarCotacoes()))
            return;
        // Reached when the lot has no quotation yet or the user agreed. After a refusal the new
        // date stays with the old quotations.
        Lote.ValorLME = CotacaoLME(campo.AsDateTime());
        Lote.ValorDolar = CotacaoDolar(campo.AsDateTime());
        // The free function is meant, not the method of the same name: the method reads the fields
        // into Lote first and would throw away the two quotations just set.
        vovozez::CalcularValores(Lote);
        escreverRegistro();
    } else if (nome == "CONDICAO_PAGAMENTO") {
        AtualizarPercLMEBase();
    } else {
        CalcularValores();
    }
}

// Keeps Lote on the current row whenever the register moves.
void TDMEntradaVovozez::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMLacre::TabelaPrincipalAfterScroll(DataSet);
    lerRegistro();
}

// Lote is read even when the search fails, so it still matches the row the register stands on; the
// caller must test the result before using it.
bool TDMEntradaVovozez::Abrir(int id) {
    const bool achou = Localizar("ID", std::to_string(id));
    lerRegistro();
    return achou;
}

void TDMEntradaVovozez::Refresh() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) throw rtl::Exception(MsgEntradaNaoEncontrada);
    Atualizar();
    lerRegistro();
}

// Checked on the row as it is in the database now, not as it was when the list was opened. A lot
// that no longer exists and one that is weighed but not analysed get different messages.
void TDMEntradaVovozez::ConferirAlteracao() {
    // Read again whatever its situation now: a lot taken back to weighed
    // meanwhile is refused as such.
    if (!TabelaPrincipal.RefreshRecord()) throw rtl::Exception(MsgEntradaNaoEncontrada);
    if (TabelaPrincipal.FieldByName("SITUACAO")->AsInteger() == slPesado) throw rtl::Exception(MsgLoteNaoAnalisado);
}

// Opening an analysed lot bills it at once in the fields, and nothing is stored until the save. A
// lot in another situation opens with its own values.
void TDMEntradaVovozez::Alterar() {
    TDMLacre::Alterar();
    // The inherited step may end without an edit open; then there is nothing to fill.
    if (!EmEdicao()) return;
    lerRegistro();
    if (Lote.Situacao != slAnalisado) return;
    try {
        // Lote must have been read before this, since the DNPM process is looked up by its
        // product.
        IniciarFaturamento(Lote, LerDadosFaturamento(DataHoraServidor()));
        escreverRegistro();
    } catch (...) {
        // If a quotation or parameter cannot be read, the edit is abandoned, so the window is not
        // left on a lot that is half billed.
        Desistir(true);
        throw;
    }
}

// Goes through the field, as typing does, so the check against the weighing date and the lookup of
// new quotations both run. Assigning to Lote directly would skip them.
void TDMEntradaVovozez::SetDataFaturamento(rtl::TDateTime data) {
    TabelaPrincipal.FieldByName("DATA_FATURAMENTO")->SetAsDateTime(data);
}

// Also set through the field, so that campoAlterado looks up the base percentage for the new
// condition.
void TDMEntradaVovozez::SetCondicaoPagamento(int condicao) {
    TabelaPrincipal.FieldByName("CONDICAO_PAGAMENTO")->SetAsInteger(condicao);
}

// Takes the fields as typed, values the lot and writes the results back. The flag stops a nested
// call while this runs, and it is lowered on failure as well, or no later change would be
// calculated.
void TDMEntradaVovozez::CalcularValores() {
    if (calculando_ || !EmEdicao()) return;
    calculando_ = true;
    try {
        lerRegistro();
        vovozez::CalcularValores(Lote);
        escreverRegistro();
    } catch (...) {
        calculando_ = false;
        throw;
    }
    calculando_ = false;
}

namespace {
// PercLMEBase counts on the ordering by SN_CONTIDO. The three columns fill TLinhaLME by position,
// so the select must keep the order of its members.
std::vector<TLinhaLME> LerTabelaLME(TIBDatabase& bd) {
    auto tr = CriarTransacaoQuarv(bd);
    db::TTransactionGuard guarda(*tr);
    TIBSQL q(&bd, tr.get());
    q.SQL().SetText(
        "select SN_CONTIDO, LME_PRAZO, LME_VISTA from TABELA_LME where EMPRESA = :EMPRESA order by SN_CONTIDO");
    q.ParamByName("EMPRESA")->SetAsInteger(1);
    std::vector<TLinhaLME> r;
    for (q.ExecQuery(); !q.Eof(); q.Next())
        r.push_back({q.Fields(0)->AsFloat(), q.Fields(1)->AsFloat(), q.Fields(2)->AsFloat()});
    q.Close();
    guarda.Commit();
    return r;
}

// Takes the latest value on or before the day: with quotations on the 3rd and the 5th, the 4th
// gets the 3rd's. Two on one day are settled by the higher ID. Without any the result is 0, which
// AntesGravar refuses for a computed lot.
double Cotacao(TIBDatabase& bd, rtl::TDateTime data, const std::string& chave, const std::string& padrao) {
    // The setting holds the index's short name, so another index can be used without changing
    // code; the default applies when none is set.
    const std::string sigla = LerConfiguracao(bd, chave, padrao);
    auto tr = CriarTransacaoQuarv(bd);
    db::TTransactionGuard guarda(*tr);
    TIBSQL q(&bd, tr.get());
    q.SQL().SetText(
        "select first 1 VALOR from VARIACAO_INDICES v where DATA <= :DATA and "
        "(select SIGLA from INDICES i where i.ID = v.INDICE_ID) = :INDICE order by DATA desc, ID desc");
    // The time is cut off so that the comparison is between days.
    q.ParamByName("DATA")->SetAsDateTime(std::floor(data));
    q.ParamByName("INDICE")->SetAsString(sigla);
    q.ExecQuery();
    const double v = q.Eof() ? 0 : q.Fields(0)->AsFloat();
    q.Close();
    guarda.Commit();
    return v;
}
}  // namespace

// Looks the base percentage up again and revalues the lot, replacing a percentage typed by hand.
// The free CalcularValores is used here too, because the method would read the old percentage back
// from the field.
void TDMEntradaVovozez::AtualizarPercLMEBase() {
    if (!EmEdicao()) return;
    lerRegistro();
    Lote.PercLMEBase = PercLMEBase(LerTabelaLME(dados()), Lote.TeorEstanho, Lote.CondicaoPagamento);
    vovozez::CalcularValores(Lote);
    escreverRegistro();
}

double TDMEntradaVovozez::CotacaoLME(rtl::TDateTime data) { return Cotacao(quarv(), data, "sigla_indice_lme", "LME"); }
double TDMEntradaVovozez::CotacaoDolar(rtl::TDateTime data) {
    return Cotacao(quarv(), data, "sigla_indice_dolar", "USD");
}

namespace {
// The product columns the billing reads.
std::string ColunaProduto(const std::string& coluna) {
    // A column name cannot be a parameter and is joined into the statement's text, so only names
    // in this set pass. Another product column has to be added here before it can be read.
    static const std::set<std::string> permitidas = {"CEFEM", "NCM", "CEST", "DESCRICAO", "UNIDADE"};
    const std::string c = rtl::UpperCase(rtl::Trim(coluna));
    if (!permitidas.count(c)) throw rtl::Exception("Coluna de produto não permitida: " + coluna);
    return c;
}
}  // namespace

// An unknown product, a null and a blank column all give an empty text; a column outside the
// permitted set throws.
std::string TDMEntradaVovozez::ValorCampoProdutoTexto(const std::string& coluna, const std::string& produto) {
    const std::string c = ColunaProduto(coluna);
    auto tr = Transacao(quarv());
    db::TTransactionGuard guarda(*tr);
    TIBSQL q(&quarv(), tr.get());
    q.SQL().SetText("select " + c + " from PRODUTOS where CODIGO = :CODIGO");
    q.ParamByName("CODIGO")->SetAsString(produto);
    q.ExecQuery();
    std::string r = q.Eof() || q.Fields(0)->IsNull() ? "" : q.Fields(0)->AsString();
    q.Close();
    guarda.Commit();
    return rtl::Trim(r);
}

// An empty text counts as 0, so a product without the value does not stop the billing.
double TDMEntradaVovozez::ValorCampoProdutoNumero(const std::string& coluna, const std::string& produto) {
    const std::string t = ValorCampoProdutoTexto(coluna, produto);
    return t.empty() ? 0 : TextoParaDecimal(t);
}

// Gathers the day's values before the lot is touched, so a failed read leaves Lote as it was. It
// reads Lote.Produto, so the lot must be loaded first. The retention comes from the CEFEM of the
// product named in the parameters.
TDadosFaturamento TDMEntradaVovozez::LerDadosFaturamento(rtl::TDateTime dataServidor) {
    TDadosFaturamento d;
    d.DataServidor = dataServidor;
    d.CotacaoLME = CotacaoLME(dataServidor);
    d.CotacaoDolar = CotacaoDolar(dataServidor);
    TParametros& p = Parametros();
    d.ProcessoDNPMAutomatico = p.ProcessoDNPMAutomatico();
    // antesGravar stores this same key at each save of a recent lot, so a new lot starts with the
    // process last used for its product.
    if (d.ProcessoDNPMAutomatico)
        d.ProcessoDNPMProduto = LerConfiguracao(dados(), "produtos." + Lote.Produto + ".processo_dnpm", "");
    d.TeorFerroPenalidade = p.TeorFerroPenalidade();
    d.TaxaLME = p.TaxaLME();
    d.PercRetencao = ValorCampoProdutoNumero("CEFEM", p.Produto());
    for (int i = 0; i < 7; ++i) {
        d.DescTeor[i] = p.DescTeor(i);
        d.ValorPenalPorcTeor[i] = p.ValorPenalPorcTeor(i);
    }
    d.TabelaLME = LerTabelaLME(dados());
    return d;
}

// ---- Saving -------------------------------------------------------------------------

void TDMEntradaVovozez::antesGravar() {
    // Remembers the DNPM process for the lot's product, unless a later lot has already been saved.
    // With 120 as the last ID, saving 118 changes nothing, while 120 again or 125 stores its
    // process and its ID. Without the test, correcting an old lot would bring back an old process
    // for new ones.
    int ultimo = 0;
    // A setting that is not a number counts as 0, so the next save replaces it.
    if (!rtl::TryStrToInt(rtl::Trim(LerConfiguracao(dados(), "entrada_vovozez.id_ultimo_faturamento", "0")), ultimo))
        ultimo = 0;
    if (Lote.ID < ultimo) return;
    GravarConfiguracao(dados(), "produtos." + Lote.Produto + ".processo_dnpm", 4, "", Lote.ProcessoDNPM);
    GravarConfiguracao(dados(), "entrada_vovozez.id_ultimo_faturamento", 0, "0", std::to_string(Lote.ID));
}

// The checks run on what is about to be saved, and a throw here stops the save before the lot's
// row is written. The reversal of the purchase comes last, because it is committed on its own and
// cannot be undone by a later refusal.
void TDMEntradaVovozez::AntesGravar(bool& Cancelar) {
    TDMLacre::AntesGravar(Cancelar);
    if (Cancelar) return;
    // What is typed in the focused field counts too.
    if (EmEdicao()) TabelaPrincipal.UpdateRecord();
    // Read after the focused field was taken in, so the checks see the value just typed.
    lerRegistro();
    // Refuses what lies below billed or above reversed; billed, reserved, shipped and reversed
    // lots pass.
    if (Lote.Situacao < slFaturado || Lote.Situacao > slEstornado) throw rtl::Exception(MsgSituacaoInvalida);
    // The field's own check runs when the date is set; this one covers the record as it stands at
    // the save.
    if (Lote.DataFaturamento != 0 && std::floor(Lote.DataFaturamento) < std::floor(Lote.Data))
        throw rtl::Exception(MsgDataFaturamento);
    // A computed lot needs both quotations of its billing date.
    if (Lote.Calcular == 1 && (Lote.ValorLME <= 0 || Lote.ValorDolar <= 0))
        throw rtl::Exception("Não há cotação do LME e do dólar para o dia " +
                             rtl::FormatDateTime("dd/mm/yyyy", Lote.DataFaturamento) +
                             ". Cadastre as cotações ou informe os valores.");
    // Placed after the checks above, so a lot they refuse does not change the remembered process.
    antesGravar();
    if (Lote.Situacao == slEstornado) {
        // The purchase goes only when the lot can be saved: a lot whose
        // situation changed at another station meanwhile keeps it.
        const rtl::Variant lida = TabelaPrincipal.FieldByName("SITUACAO")->OldValue();
        // A transaction of its own reads the situation as committed now, whatever the data set
        // read earlier; -1 stands for a lot that is gone and matches no stored situation.
        const int gravada = NaTransacaoPropria(&dados(), [&](db::TIBSQL& q) {
            q.SQL().SetText("select SITUACAO from ENTRADA where ID = :ID");
            q.ParamByName("ID")->SetAsInteger(Lote.ID);
            q.ExecQuery();
            return q.Eof() ? -1 : q.Fields(0)->AsInteger();
        });
        // The same comparison the update makes with OLD_SITUACAO, made earlier because the
        // purchase is deleted before that update runs.
        if (lida.IsNull() || gravada != lida.AsInteger()) throw rtl::Exception(MsgLoteAlteradoOutraEstacao);
        EstornarCompra();
        // EstornarCompra has set Lote.NumPedido to 0; writing it back clears the field, so the
        // update does not store the number of a deleted purchase.
        escreverRegistro();
    }
}

// The purchase is made after the lot is stored, from values read back from the record. Its failure
// does not undo the save: the message stays in falhaCompra_, cleared first so that an earlier
// failure is not taken for this one.
void TDMEntradaVovozez::AposGravar() {
    TDMLacre::AposGravar();
    lerRegistro();
    // The lot is saved: a purchase that cannot be written is told (by
    // GerarCompra) and written at the next save.
    falhaCompra_.clear();
    try {
        GerarCompra();
    } catch (const std::exception& e) {
        falhaCompra_ = e.what();
    }
    // GerarCompra writes the purchase number by a statement outside the data set, so the row is
    // read again to show it and to keep a later edit from working on the old value.
    Atualizar();
    lerRegistro();
}

// Starts from a fresh reading, checks the lock, reverses the purchase and then the lot. A purchase
// that cannot be reversed throws, and the lot keeps its billing.
bool TDMEntradaVovozez::Excluir() {
    Refresh();
    // Kept apart because Lote follows the register's current row, which may be another one after
    // the reversal.
    const int id = Lote.ID;
    // A lot held at another station keeps its purchase: the lock is checked
    // before the reversal, not after it.
    if (!ConferirBloqueioExclusao()) return false;
    EstornarCompra();
    if (!TDMCadastro::Excluir()) return false;
    // Removes the settings kept for this lot. For lot 12 the pattern is "entrada.%.12": the dot
    // before the number keeps a name ending in ".112" out.
    NaTransacaoPropria(&dados(), [&](db::TIBSQL& q) {
        q.SQL().SetText("delete from CONFIGURACAO where NOME like :CHAVE");
        q.ParamByName("CHAVE")->SetAsString("entrada.%." + std::to_string(id));
        q.ExecQuery();
    });
    // The lot stays in the register, analysed again.
    Abrir(id);
    return true;
}

// Without a current record no report is run.
void TDMEntradaVovozez::ImprimirDemonstrativo(const std::string& relatorio) {
    if (IdRegistro() <= 0) return;
    TParametroArray parametros;
    AdicionarParametro(parametros, "ID", rtl::Variant(IdRegistro()));
    DMRelatorio().Executar(relatorio, parametros, true, 1, false, TZoomRelatorio::LarguraPagina);
}

// ---- The purchase ---------------------------------------------------------------------
//
// Every statement of billing is prepared once per module and run again with
// new values: a shipment or a day's billing saves many lots in a row.

TIBSQL& TDMEntradaVovozez::Instrucao(TIBDatabase& bd, TIBTransaction& tr, const char* sql) {
    // Each database and statement pair has one shared instance. Asking for the same text again
    // closes the previous result, so a caller must copy what it read before a nested call may ask
    // for that statement. Different texts can be open side by side.
    auto& q = instrucoes_[{&bd, sql}];
    if (!q) {
        q = std::make_unique<TIBSQL>(&bd, &tr);
        q->SQL().SetText(sql);
    }
    // Closed before it changes transaction, since a cursor belongs to the transaction it was
    // opened in.
    q->Close();
    q->SetTransaction(&tr);
    return *q;
}

// Created at the first use and kept, so that prepared statements can go on being run without a new
// transaction object for each lot.
TIBTransaction& TDMEntradaVovozez::trQuarvUpd() {
    if (!trQuarvUpd_) trQuarvUpd_ = Transacao(quarv());
    return *trQuarvUpd_;
}

TIBTransaction& TDMEntradaVovozez::trDados() {
    if (!trDados_) trDados_ = Transacao(dados());
    return *trDados_;
}

namespace {
// Runs a read on a transaction of the module that ends with it.
template <class F>
auto Lendo(TIBTransaction& tr, F f) {
    db::TTransactionGuard guarda(tr, db::TTransactionGuard::IfStarted);
    // The result is taken as a value before the commit, because a cursor does not outlive its
    // transaction.
    auto r = f();
    guarda.Commit();
    return r;
}
}  // namespace

// Returns 0 both for a lot without a purchase and for one that does not exist. It reads the
// database rather than Lote, which may hold an older number.
int TDMEntradaVovozez::NumPedidoEntrada(int id) {
    return Lendo(trDados(), [&] {
        TIBSQL& q = Instrucao(dados(), trDados(), "select NUMPEDIDO from ENTRADA where ID = :ID");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
        const int n = q.Eof() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger();
        q.Close();
        return n;
    });
}

// The lot's purchase: under the number the lot holds, else the one made for
// it (by origin), so that a number the lot failed to keep never leads to a
// second purchase. 0 when there is none.
int TDMEntradaVovozez::compraDoLote(TIBTransaction& tr, int id) {
    // The number alone is not enough: a purchase deleted elsewhere leaves it behind in the lot. If
    // lot 57 holds 1203 and COMPRAS has no 1203, the search goes on for origin '57', and the
    // lowest number wins should there be several.
    const int numero = NumPedidoEntrada(id);
    if (numero > 0) {
        TIBSQL& q = Instrucao(quarv(), tr, "select NUMPEDIDO from COMPRAS where NUMPEDIDO = :NUMPEDIDO");
        q.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
        q.ExecQuery();
        const bool existe = !q.Eof();
        q.Close();
        if (existe) return numero;
    }
    TIBSQL& q = Instrucao(quarv(), tr,
                          "select first 1 NUMPEDIDO from COMPRAS where MODULO_ORIGEM = 'VOVOZEZ' and "
                          "LANCAMENTO_ORIGEM = :ORIGEM order by NUMPEDIDO");
    q.ParamByName("ORIGEM")->SetAsString(std::to_string(id));
    q.ExecQuery();
    const int r = q.Eof() ? 0 : q.Fields(0)->AsInteger();
    q.Close();
    return r;
}

// Writes in the caller's transaction, so the log row is kept or undone together with the change it
// tells of. The types used here are 'I' for a new row, 'A' for a changed one and 'E' for a deleted
// one.
void TDMEntradaVovozez::GravarLogQuarv(TIBTransaction& tr, const std::string& tabela, const std::string& chave,
                                       char tipo) {
    TIBSQL& q = Instrucao(
        quarv(), tr,
        "insert into LOG_TABELAS (TABELA, CHAVE, ID, TIPO, DATAHORA, USUARIO, SUPERVISOR, TERMINAL) values "
        "(:TABELA, :CHAVE, gen_id(GEN_LOGTABELAS, 1), :TIPO, AGORA_LOJA(), :USUARIO, :SUPERVISOR, :TERMINAL)");
    q.ParamByName("TABELA")->SetAsString(tabela);
    q.ParamByName("CHAVE")->SetAsString(chave);
    q.ParamByName("TIPO")->SetAsString(std::string(1, tipo));
    q.ParamByName("USUARIO")->SetAsInteger(CodigoUsuario);
    // No supervisor is stored as null, not as code 0.
    if (CodigoSupervisor > 0) q.ParamByName("SUPERVISOR")->SetAsInteger(CodigoSupervisor);
    else q.ParamByName("SUPERVISOR")->Clear();
    // The computer's name is asked for once and kept, as one save may write several log rows.
    if (terminal_.empty()) terminal_ = NomeComputador();
    q.ParamByName("TERMINAL")->SetAsString(terminal_);
    q.ExecQuery();
}

// Reads inside the given transaction, so it can be used halfway through a purchase. The default
// stands in for a missing setting only; one that exists and is empty is returned empty.
std::string TDMEntradaVovozez::lerConfiguracaoQuarv(TIBTransaction& tr, const std::string& chave,
                                                    const std::string& padrao) {
    TIBSQL& q = Instrucao(quarv(), tr, "select VALOR from CONFIGURACAO where NOME = :NOME");
    q.ParamByName("NOME")->SetAsString(chave);
    q.ExecQuery();
    std::string r = q.Eof() ? padrao : q.Fields(0)->AsString();
    q.Close();
    return r;
}

// The statement must select a single column and take :CODIGO. It comes as text so that Instrucao
// can keep one prepared statement per column.
std::string TDMEntradaVovozez::produtoTexto(TIBTransaction& tr, const char* sql, const std::string& produto) {
    TIBSQL& q = Instrucao(quarv(), tr, sql);
    q.ParamByName("CODIGO")->SetAsString(produto);
    q.ExecQuery();
    std::string r = q.Eof() || q.Fields(0)->IsNull() ? "" : rtl::Trim(q.Fields(0)->AsString());
    q.Close();
    return r;
}

// For callers outside a purchase; GerarCompra uses the lower-case form within the transaction it
// has open.
bool TDMEntradaVovozez::LancarComprasContasPagar() {
    return Lendo(trQuarvUpd(), [&] { return lancarContasPagar(trQuarvUpd()); });
}

// A missing row of parameters counts as "no".
bool TDMEntradaVovozez::lancarContasPagar(TIBTransaction& tr) {
    TIBSQL& q = Instrucao(quarv(), tr, "select LANCAR_COMPRAS_CPAGAR from PARAMETROS where EMPRESA = 1");
    q.ExecQuery();
    const bool r = !q.Eof() && rtl::Trim(q.Fields(0)->AsString()) == "S";
    q.Close();
    return r;
}

std::string TDMEntradaVovozez::NomeFornecedor(int codigo) {
    return Lendo(trQuarvUpd(), [&] { return nomeFornecedor(trQuarvUpd(), codigo); });
}

// Both records must exist because of the inner join; without one of them the creditor's name is
// empty.
std::string TDMEntradaVovozez::nomeFornecedor(TIBTransaction& tr, int codigo) {
    TIBSQL& q = Instrucao(quarv(), tr,
                          "select PE.NOME_RAZAOSOCIAL from FORNECEDORES FO inner join PESSOAS PE on "
                          "(PE.CODIGO = FO.CODIGO) where FO.CODIGO = :CODIGO");
    q.ParamByName("CODIGO")->SetAsInteger(codigo);
    q.ExecQuery();
    std::string r = q.Eof() ? "" : rtl::Trim(q.Fields(0)->AsString());
    q.Close();
    return r;
}

// Called after the purchase has been committed or deleted on the other connection, so it is too
// late to refuse: a failure is logged and not thrown. The purchase stays reachable through its
// origin, and a later save writes the number again. Zero stores null.
void TDMEntradaVovozez::AtualizarNumPedido(int id, int numPedido) {
    TIBTransaction& tr = trDados();
    try {
        // Inside the try, so that a failure of the hook is logged like one of the update.
        if (AntesAtualizarNumPedido) AntesAtualizarNumPedido();
        db::TTransactionGuard guarda(tr);
        TIBSQL& q = numPedido ? Instrucao(dados(), tr, "update ENTRADA set NUMPEDIDO = :NUMPEDIDO where ID = :ID")
                              : Instrucao(dados(), tr, "update ENTRADA set NUMPEDIDO = null where ID = :ID");
        if (numPedido) q.ParamByName("NUMPEDIDO")->SetAsInteger(numPedido);
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
        guarda.Commit();
    } catch (const std::exception& e) {
        quarv::GravarLog(rtl::Format("[%s] %s.%s [%d, %d]: %s",
                              {"E", "TDMEntradaVovozez", "AtualizarNumPedido", id, numPedido, std::string(e.what())}));
    }
}

// Creates the lot's purchase or brings the existing one up to date; saving twice leads to the same
// purchase. Header, item, instalment, payables and log share one transaction, so a failure at any
// of them leaves none of the new values.
void TDMEntradaVovozez::GerarCompra() {
    if (Lote.Situacao == slEstornado) return;
    TIBTransaction& tr = trQuarvUpd();
    // Drops what an earlier interrupted use left open, so it is not committed along with this
    // purchase.
    if (tr.InTransaction()) tr.Rollback();
    int numero = 0;
    try {
        db::TTransactionGuard guarda(tr);
        numero = compraDoLote(tr, Lote.ID);
        // Decided before a new number is drawn, since afterwards `numero` is no longer zero in
        // either case.
        const char tipo = numero ? 'A' : 'I';
        if (!numero) {
            // A generator is not rolled back with the transaction: a failed save leaves a gap in
            // the numbers, but two stations never draw the same one.
            TIBSQL& g = Instrucao(quarv(), tr, "select gen_id(GEN_COMPRA_NUMPEDIDO, 1) from RDB$DATABASE");
            g.ExecQuery();
            numero = g.Fields(0)->AsInteger();
            g.Close();
            // A bare row with the key data; the update below fills the rest for new and existing
            // purchases alike, so the header's values are written in one place.
            TIBSQL& n = Instrucao(quarv(), tr,
                                  "insert into COMPRAS (NUMPEDIDO, TIPO, DATAENTRADA, FORNECEDOR) values "
                                  "(:NUMPEDIDO, 'CP', :DATA, :FORNECEDOR)");
            n.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
            n.ParamByName("DATA")->SetAsDateTime(std::floor(Lote.Data));
            n.ParamByName("FORNECEDOR")->SetAsInteger(Lote.Cooperado);
            n.ExecQuery();
        }
        // The header.
        {
            // The goods' value and the note's total are the same amount, since freight, taxes and
            // discount are all set to zero. MODULO_ORIGEM and LANCAMENTO_ORIGEM are what
            // compraDoLote searches by and must keep these forms.
            TIBSQL& q = Instrucao(
                quarv(), tr,
                "update COMPRAS set TIPO = 'CP', TIPO_DEVOLUCAO = 1, DATAPEDIDO = :DATA, DATAENTRADA = :DATA, "
                "DATAFATURA = :DATAFATURA, FORNECEDOR = :FORNECEDOR, TIPO_NOTA_FISCAL = 0, NUMCTRLFORN = :NUMCTRLFORN, "
                "AD_DSC_TNOTA = 'S', AD_FRT_TNOTA = 'N', AD_SEG_TNOTA = 'N', AD_DSP_TNOTA = 'N', AD_OUT_TNOTA = 'N', "
                "AD_ICM_TNOTA = 'N', AD_IPI_TNOTA = 'N', AD_DESON_ICMS_TNOTA = 'S', SUBTOTAL = :SUBTOTAL, "
                "VALOR_ICMS = 0, VALOR_IPI = 0, FRETE = 0, SEGURO = 0, DESPESAS = 0, OUTROS = 0, DESCONTO = 0, "
                "DESON_ICMS = 0, VALOR_ICMS_DIFAL = 0, TOTAL_NOTA = :SUBTOTAL, MODULO_ORIGEM = 'VOVOZEZ', "
                "LANCAMENTO_ORIGEM = :ORIGEM where NUMPEDIDO = :NUMPEDIDO");
            q.ParamByName("DATA")->SetAsDateTime(std::floor(Lote.Data));
            q.ParamByName("DATAFATURA")->SetAsDateTime(std::floor(Lote.DataFaturamento));
            q.ParamByName("FORNECEDOR")->SetAsInteger(Lote.Cooperado);
            q.ParamByName("NUMCTRLFORN")->SetAsInteger(Lote.NumeroLote);
            q.ParamByName("SUBTOTAL")->SetAsCurrency(Lote.ValorLote);
            q.ParamByName("ORIGEM")->SetAsString(std::to_string(Lote.ID));
            q.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
            q.ExecQuery();
        }
        // The one item.
        if (Lote.PesoUmido == 0) throw rtl::Exception("Peso úmido do lote igual a zero: preço unitário indefinido");
        {
            // The items are deleted and item 1 is inserted anew, so a change of product or weight
            // leaves no old item behind.
            TIBSQL& d = Instrucao(quarv(), tr, "delete from ITCOMPRA where NUMPEDIDO = :NUMPEDIDO");
            d.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
            d.ExecQuery();
            TIBSQL& q = Instrucao(
                quarv(), tr,
                "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, NCM, CEST, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                "VALORTOTAL, TIPO, VDESCONTO, CEFEM_RETIDO, CFOP, CST_ICMS, PIS, COFINS, COD_ITEM, VALOR_FRETE, "
                "VALOR_SEGURO, VALOR_DESPESAS, VALOR_OUTROS, VALOR_DESON_ICMS, VALOR_ICMS_DIFAL, CST_IPI, CST_PIS, "
                "CST_COFINS, BASECALC_IPI, VALOR_IPI, BASECALC_ICMS, VALOR_ICMS, BASECALC_ICMS_ST, VALOR_ICMS_ST, "
                "BASECALC_PIS, VALOR_PIS, BASECALC_COFINS, VALOR_COFINS, ALIQ_IPI, ALIQ_ICMS, ALIQ_ICMS_ST, ALIQ_PIS, "
                "ALIQ_COFINS) values (:NUMPEDIDO, 1, :PRODUTO, :NCM, :CEST, :QUANT, 'KG', 1, :VALORUNIT, "
                ":VALORTOTAL, 'CP', 0, :CEFEM_RETIDO, 0, '051', 0, 0, null, 0, 0, 0, 0, 0, 0, '', '', '', 0, 0, 0, 0, "
                "0, 0, 0, 0, 0, 0, null, null, null, null, null)");
            q.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
            q.ParamByName("PRODUTO")->SetAsString(Lote.Produto);
            // These lookups run while `q` is being filled. They use statements with other texts,
            // so the parameters already set in `q` stay.
            q.ParamByName("NCM")->SetAsString(produtoTexto(tr, "select NCM from PRODUTOS where CODIGO = :CODIGO", Lote.Produto));
            q.ParamByName("CEST")->SetAsString(
                produtoTexto(tr, "select CEST from PRODUTOS where CODIGO = :CODIGO", Lote.Produto));
            q.ParamByName("QUANT")->SetAsFloat(Lote.PesoUmido);
            // The price is per wet kilo, as the quantity is the wet weight: 43191.00 / 1000 =
            // 43.1910. It keeps Currency's four decimals, so the total is stored from the lot and
            // not multiplied back.
            q.ParamByName("VALORUNIT")->SetAsCurrency(Currency::FromDouble(Lote.ValorLote.ToDouble() / Lote.PesoUmido));
            q.ParamByName("VALORTOTAL")->SetAsCurrency(Lote.ValorLote);
            q.ParamByName("CEFEM_RETIDO")->SetAsFloat(Lote.PercRetencao);
            q.ExecQuery();
        }
        // Instalments: only the first stays.
        {
            // Instalments from 2 on were added by someone in the purchase, so they are not removed
            // without asking.
            TIBSQL& c = Instrucao(quarv(), tr,
                                  "select count(*) from PCCOMPRA where NUMPEDIDO = :NUMPEDIDO and PARCELA >= 2");
            c.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
            c.ExecQuery();
            const bool adicionais = c.Fields(0)->AsInteger() > 0;
            c.Close();
            if (adicionais) {
                // No answer function counts as a refusal. The throw comes before the commit, so
                // the header and the item written above do not stay either.
                if (!(ConfirmarExclusaoParcelas && ConfirmarExclusaoParcelas())) throw rtl::Exception(MsgInterrompido);
                TIBSQL& d = Instrucao(quarv(), tr, "delete from PCCOMPRA where NUMPEDIDO = :NUMPEDIDO and PARCELA >= 2");
                d.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
                d.ExecQuery();
            }
            // The three readings share one prepared statement; each returns its own text, so the
            // next reading cannot change it.
            const std::string despesa = lerConfiguracaoQuarv(tr, "vovozez.entrada.despesa_padrao", "COMPRAS");
            const std::string grupo = lerConfiguracaoQuarv(tr, "vovozez.entrada.grupo_padrao", "");
            const std::string ccusto = lerConfiguracaoQuarv(tr, "vovozez.entrada.ccusto_padrao", "");
            // With the matching clause a second save overwrites instalment 1 instead of adding
            // another.
            TIBSQL& q = Instrucao(
                quarv(), tr,
                "update or insert into PCCOMPRA (NUMPEDIDO, PARCELA, TIPO, DATAVENCTO, VALOR, VALOR_RETENCAO, "
                "FORMA_PAGAMENTO, NUMERO_DOC, CONVENIO, DESPESA, GRUPO, CENTRO_CUSTO) values (:NUMPEDIDO, 1, 1, "
                ":DATAVENCTO, :VALOR, :VALOR_RETENCAO, 5, '', :CONVENIO, :DESPESA, :GRUPO, :CENTRO_CUSTO) "
                "matching (NUMPEDIDO, PARCELA)");
            q.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
            // Due on the billing day itself. The gross value and the retention are stored apart;
            // LancarContasPagar subtracts one from the other.
            q.ParamByName("DATAVENCTO")->SetAsDateTime(std::floor(Lote.DataFaturamento));
            q.ParamByName("VALOR")->SetAsCurrency(Lote.ValorLote);
            q.ParamByName("VALOR_RETENCAO")->SetAsCurrency(Lote.ValorRetencao);
            q.ParamByName("CONVENIO")->SetAsInteger(Lote.Cooperado);
            q.ParamByName("DESPESA")->SetAsString(despesa);
            q.ParamByName("GRUPO")->SetAsString(grupo);
            if (ccusto.empty()) q.ParamByName("CENTRO_CUSTO")->Clear();
            else q.ParamByName("CENTRO_CUSTO")->SetAsString(ccusto);
            q.ExecQuery();
        }
        // Needs the header and the instalments written first, as it reads both back through the
        // same transaction.
        LancarContasPagar(tr, numero);
        {
            TIBSQL& q = Instrucao(quarv(), tr, "execute procedure SP_COMPRAS_ATUPRECOS(:NUMPEDIDO)");
            q.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
            q.ExecQuery();
        }
        GravarLogQuarv(tr, "COMPRAS", std::to_string(numero), tipo);
        guarda.Commit();
    } catch (const std::exception& e) {
        // Shown here and thrown on, so the user hears of it while AposGravar still learns that the
        // purchase was not made.
        ui::MessageBox("", MsgErroGeracao + std::string(e.what()), ui::mtError, ui::mbOK);
        throw;
    }
    // After the commit, so the lot never receives the number of a purchase that was undone.
    AtualizarNumPedido(Lote.ID, numero);
    Lote.NumPedido = numero;
}

// Matches the payables to the purchase's instalments in three steps: each instalment marks its
// payable with EXCLUIR = 'N', the unmarked ones are deleted, and the marks are cleared. It neither
// starts nor commits a transaction, so a throw undoes the purchase with it.
void TDMEntradaVovozez::LancarContasPagar(TIBTransaction& tr, int numero) {
    // With the posting turned off, payables that already exist are left as they are.
    if (!lancarContasPagar(tr)) return;
    TIBSQL& c = Instrucao(quarv(), tr,
                          "select TIPO, SUBTOTAL, DATAFATURA, DATAENTRADA, FORNECEDOR, NOTAFISCAL, NUMCTRLFORN from "
                          "COMPRAS where NUMPEDIDO = :NUMPEDIDO");
    c.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
    c.ExecQuery();
    // Everything needed is copied out before the statement is closed, because the fields end with
    // it.
    const std::string tipo = rtl::Trim(c.FieldByName("TIPO")->AsString());
    const Currency subtotal = c.FieldByName("SUBTOTAL")->AsCurrency();
    const rtl::TDateTime fatura = c.FieldByName("DATAFATURA")->AsDateTime();
    const rtl::TDateTime entrada = c.FieldByName("DATAENTRADA")->AsDateTime();
    const int fornecedor = c.FieldByName("FORNECEDOR")->AsInteger();
    const int notaFiscal = c.FieldByName("NOTAFISCAL")->IsNull() ? 0 : c.FieldByName("NOTAFISCAL")->AsInteger();
    const int ctrl = c.FieldByName("NUMCTRLFORN")->IsNull() ? 0 : c.FieldByName("NUMCTRLFORN")->AsInteger();
    c.Close();
    // When this does not hold, no payable gets marked, and the sweep below removes those the
    // purchase had: a lot whose value fell to zero keeps no debt.
    if (subtotal > Currency() && (tipo == "CV" || tipo == "CP")) {
        // One instalment held in memory; `liquido` is the value less the retention.
        struct TParcela {
            int numero;
            rtl::TDateTime vencto;
            Currency liquido;
            std::string despesa, grupo, ccusto;
        };
        // Read to the end before any payable is written, as the history text needs the number of
        // instalments.
        std::vector<TParcela> parcelas;
        TIBSQL& p = Instrucao(quarv(), tr,
                              "select PARCELA, DATAVENCTO, VALOR, VALOR_RETENCAO, DESPESA, GRUPO, CENTRO_CUSTO from "
                              "PCCOMPRA where NUMPEDIDO = :NUMPEDIDO order by PARCELA");
        p.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
        // The creditor is owed the net amount: 43191.00 with a retention of 863.82 gives 42327.18.
        for (p.ExecQuery(); !p.Eof(); p.Next())
            parcelas.push_back({p.Fields(0)->AsInteger(), p.Fields(1)->AsDateTime(),
                                p.Fields(2)->AsCurrency() - p.Fields(3)->AsCurrency(), p.Fields(4)->AsString(),
                                p.Fields(5)->AsString(), rtl::Trim(p.Fields(6)->AsString())});
        p.Close();
        const std::string credor = nomeFornecedor(tr, fornecedor);
        // An instalment's payable by its number, or a legacy one without it
        // whose document is the formatted pair.
        static const std::string busca =
            TDMCompras::SQLContasPagar() +
            "\nwhere PG.COMPRA = :COMPRA\nand ( \n  PG.PARCELA = :PARCELA\n  or (\n    PG.PARCELA is null\n"
            "    and cast(lpad(cast(:COMPRA as DM_NUMERO), 7, '0') || '/' || lpad(cast(:PARCELA as "
            "DM_NUMERO_PARCELA), 2, '0') as CHAR(10)) = PG.NUMERO_DOCUMENTO\n  )\n)";
        // For purchase 1203 and instalment 1 the older form of the search compares the document
        // "0001203/01", ten characters in all. A payable found that way gets its PARCELA filled by
        // the update and is found by number from then on.
        for (const TParcela& pc : parcelas) {
            TIBSQL& b = Instrucao(quarv(), tr, busca.c_str());
            b.ParamByName("COMPRA")->SetAsInteger(numero);
            b.ParamByName("PARCELA")->SetAsInteger(pc.numero);
            b.ExecQuery();
            int id = b.Eof() ? 0 : b.FieldByName("ID")->AsInteger();
            b.Close();
            // Also chooses between insert and update below; it has to be set before a new ID is
            // drawn.
            const char auditoria = id ? 'A' : 'I';
            if (!id) {
                TIBSQL& g = Instrucao(quarv(), tr, "select gen_id(GEN_PAGAR_ID, 1) from RDB$DATABASE");
                g.ExecQuery();
                id = g.Fields(0)->AsInteger();
                g.Close();
            }
            // Gives for example "PED. 0001203, NF 0000456, CTRL 88, 1/1". Note and control number
            // are left out when they are zero.
            std::string historico = "PED. " + Numero7(numero);
            if (notaFiscal > 0) historico += ", NF " + Numero7(notaFiscal);
            if (ctrl > 0) historico += ", CTRL " + std::to_string(ctrl);
            historico += ", " + std::to_string(pc.numero) + "/" + std::to_string(parcelas.size());
            // Both forms set EXCLUIR to 'N', the mark the sweep respects. The update leaves JUROS,
            // DESCONTO and VALORPAGO alone, so what was already paid on the payable is kept; the
            // insert starts them at zero.
            TIBSQL& q = auditoria == 'I'
                            ? Instrucao(quarv(), tr,
                                        "insert into PAGAR (ID, EMPRESA, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, "
                                        "DESPESA, GRUPO, CENTRO_CUSTO, HISTORICO, FORNECEDOR, NOME_CREDOR, DATAVENCTO, "
                                        "VALOR, JUROS, DESCONTO, VALORPAGO, EXCLUIR, COMPRA, PARCELA) values (:ID, 1, "
                                        ":NUMERO_DOCUMENTO, :DATAEMISSAO, :DATALANCTO, :DESPESA, :GRUPO, "
                                        ":CENTRO_CUSTO, :HISTORICO, :FORNECEDOR, :NOME_CREDOR, :DATAVENCTO, :VALOR, "
                                        "0, 0, 0, 'N', :COMPRA, :PARCELA)")
                            : Instrucao(quarv(), tr,
                                        "update PAGAR set EMPRESA = 1, NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO, "
                                        "DATAEMISSAO = :DATAEMISSAO, DATALANCTO = :DATALANCTO, DESPESA = :DESPESA, "
                                        "GRUPO = :GRUPO, CENTRO_CUSTO = :CENTRO_CUSTO, HISTORICO = :HISTORICO, "
                                        "FORNECEDOR = :FORNECEDOR, NOME_CREDOR = :NOME_CREDOR, DATAVENCTO = "
                                        ":DATAVENCTO, VALOR = :VALOR, EXCLUIR = 'N', COMPRA = :COMPRA, PARCELA = "
                                        ":PARCELA where ID = :ID");
            q.ParamByName("ID")->SetAsInteger(id);
            // Seven digits, a slash and two digits, the same form the search builds for payables
            // without an instalment number; the two have to change together.
            q.ParamByName("NUMERO_DOCUMENTO")->SetAsString(Numero7(numero) + "/" + rtl::Format("%2.2d", {pc.numero}));
            q.ParamByName("DATAEMISSAO")->SetAsDateTime(fatura);
            q.ParamByName("DATALANCTO")->SetAsDateTime(entrada);
            q.ParamByName("DESPESA")->SetAsString(pc.despesa);
            q.ParamByName("GRUPO")->SetAsString(pc.grupo);
            if (pc.ccusto.empty()) q.ParamByName("CENTRO_CUSTO")->Clear();
            else q.ParamByName("CENTRO_CUSTO")->SetAsString(pc.ccusto);
            // Cut to 40 characters; the example above has 38.
            q.ParamByName("HISTORICO")->SetAsString(rtl::Copy(historico, 1, 40));
            q.ParamByName("FORNECEDOR")->SetAsInteger(fornecedor);
            q.ParamByName("NOME_CREDOR")->SetAsString(credor);
            q.ParamByName("DATAVENCTO")->SetAsDateTime(pc.vencto);
            q.ParamByName("VALOR")->SetAsCurrency(pc.liquido);
            q.ParamByName("COMPRA")->SetAsInteger(numero);
            q.ParamByName("PARCELA")->SetAsInteger(pc.numero);
            q.ExecQuery();
            GravarLogQuarv(tr, "PAGAR", std::to_string(id), auditoria);
        }
    }
    // The sweep: payables no instalment claimed go; a paid one is never
    // deleted (the save stops instead).
    std::vector<int> sobras;
    {
        // "is distinct from" also catches a null EXCLUIR, which a plain comparison would skip,
        // leaving that payable behind.
        TIBSQL& q = Instrucao(quarv(), tr,
                              "select PG.ID, (select count(*) from PAGAMENTOS PM where PM.ID = PG.ID) from PAGAR PG "
                              "where PG.COMPRA = :COMPRA and PG.EXCLUIR is distinct from 'N'");
        q.ParamByName("COMPRA")->SetAsInteger(numero);
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            // Thrown while the list is still being gathered, before the first deletion. It goes up
            // through GerarCompra, so the purchase is not committed.
            if (q.Fields(1)->AsInteger() > 0) throw rtl::Exception(MsgEstornoPagamentos);
            sobras.push_back(q.Fields(0)->AsInteger());
        }
        q.Close();
    }
    // Deleted from the list and not while reading, so the query does not run over rows it is
    // losing.
    for (int id : sobras) {
        TIBSQL& q = Instrucao(quarv(), tr, "delete from PAGAR where ID = :ID");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
        GravarLogQuarv(tr, "PAGAR", std::to_string(id), 'E');
    }
    // Clears the marks for the next run. A payable left at 'N' would pass the next sweep even if
    // its instalment no longer existed.
    TIBSQL& q = Instrucao(quarv(), tr, "update PAGAR set EXCLUIR = '' where COMPRA = :COMPRA and EXCLUIR = 'N'");
    q.ParamByName("COMPRA")->SetAsInteger(numero);
    q.ExecQuery();
}

// Does not look at payments itself: EstornarCompra must have refused a purchase with payments
// before calling it. It runs in the caller's transaction, and each deletion gets its log row
// there.
void TDMEntradaVovozez::ExcluirContasPagar(TIBTransaction& tr, int numero) {
    std::vector<int> ids;
    {
        TIBSQL& q = Instrucao(quarv(), tr, "select ID from PAGAR where COMPRA = :COMPRA");
        q.ParamByName("COMPRA")->SetAsInteger(numero);
        for (q.ExecQuery(); !q.Eof(); q.Next()) ids.push_back(q.Fields(0)->AsInteger());
        q.Close();
    }
    for (int id : ids) {
        GravarLogQuarv(tr, "PAGAR", std::to_string(id), 'E');
        TIBSQL& q = Instrucao(quarv(), tr, "delete from PAGAR where ID = :ID");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
    }
}

// Deletes the lot's purchase and payables, or throws and leaves them. The refusals, in order, are
// a shipment holding the lot, a fiscal note in force and a payment made. The lot's own situation
// is left to the caller.
void TDMEntradaVovozez::EstornarCompra() {
    // Without a lot there is no origin to search by.
    if (Lote.ID <= 0) return;
    TIBTransaction& tr = trQuarvUpd();
    if (tr.InTransaction()) tr.Rollback();
    int numero = 0;
    try {
        // A lot a shipment holds has gone with the ore: its purchase stays
        // until the lot is taken out of that shipment.
        const int embarque = NaTransacaoPropria(&dados(), [&](db::TIBSQL& q) {
            // The shipment's ID stands in when it has no number yet, so a lot in a shipment does
            // not come back as 0 and pass for a free one.
            q.SQL().SetText(
                "select first 1 coalesce(E.NUMERO_EMBARQUE, E.ID) from EMBARQUE_ENTRADA EE inner join EMBARQUE E on "
                "(E.ID = EE.EMBARQUE_ID) where EE.ENTRADA_ID = :ID");
            q.ParamByName("ID")->SetAsInteger(Lote.ID);
            q.ExecQuery();
            return q.Eof() ? 0 : q.Fields(0)->AsInteger();
        });
        // Names the lot by its number, or by its ID when it has none. Being inside the try, the
        // refusal is shown to the user like the others.
        if (embarque) throw rtl::Exception(MsgLoteEmbarcado(Lote.NumeroLote ? Lote.NumeroLote : Lote.ID, embarque));
        db::TTransactionGuard guarda(tr);
        numero = compraDoLote(tr, Lote.ID);
        // A lot without a purchase is no error: the reversal goes on with nothing to delete.
        if (numero) {
            TIBSQL& q = Instrucao(quarv(), tr,
                                  "select NF.SITUACAO, (select count(*) from PAGAMENTOS PM inner join PAGAR PG on "
                                  "(PG.ID = PM.ID) where PG.COMPRA = CO.NUMPEDIDO) from COMPRAS CO left join "
                                  "NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = CO.ID_NOTAFISCAL) where CO.NUMPEDIDO = "
                                  ":NUMPEDIDO");
            q.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
            q.ExecQuery();
            // A purchase without a fiscal note gives null through the left join and does not
            // block. Of the notes, those in situation 0 or 4 do.
            const bool notaAtiva =
                !q.Fields(0)->IsNull() && (q.Fields(0)->AsInteger() == 0 || q.Fields(0)->AsInteger() == 4);
            // Counts payments over all the payables of the purchase, so one paid instalment is
            // enough to refuse.
            const bool pagamento = q.Fields(1)->AsInteger() != 0;
            q.Close();
            if (notaAtiva) throw rtl::Exception(MsgEstornoNotaFiscal);
            if (pagamento) throw rtl::Exception(MsgEstornoPagamentos);
            TIBSQL& d = Instrucao(quarv(), tr, "delete from COMPRAS where NUMPEDIDO = :NUMPEDIDO");
            d.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
            d.ExecQuery();
            GravarLogQuarv(tr, "COMPRAS", std::to_string(numero), 'E');
            // Same transaction as the purchase's deletion, so no payable is left pointing at a
            // purchase that is gone.
            ExcluirContasPagar(tr, numero);
        }
        guarda.Commit();
    } catch (const std::exception& e) {
        ui::MessageBox("", MsgErroExclusao + std::string(e.what()), ui::mtError, ui::mbOK);
        // Passed on so that AntesGravar or Excluir stops before the lot itself is changed.
        throw;
    }
    // After the commit, for the same reason as in GerarCompra: the lot loses its number only once
    // the purchase is really gone.
    if (numero) AtualizarNumPedido(Lote.ID, 0);
    // Cleared in memory in any case, so a following escreverRegistro does not write an old number
    // back.
    Lote.NumPedido = 0;
}

}  // namespace quarv::vovozez
