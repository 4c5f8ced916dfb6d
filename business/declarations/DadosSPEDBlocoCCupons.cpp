// Block C, the consumer documents. The paper consumer notes (model 02) are
// declared once, by the file's profile: profile A lists each note with its
// items (C350, C370, C390); profiles B and C give them by day and run of
// consecutive numbers (C300) with their cancelled numbers (C310), analytic
// totals (C320) and, for profile B, items (C321). Whichever is written holds
// their ICMS among the file's debits, as E110 adds it up. The fiscal coupons: the printers with a Z reduction in the period
// (C400), their reductions (C405) with PIS and COFINS (C410), totalisers
// (C420) and item summaries (C425), the coupons and their items for profile A
// (C460, C470), and the analytic totals per day (C490). Only the coupons of a
// reduced day are written, so only they add to the file's ICMS debits.
#include <memory>
#include <string>
#include <vector>

#include "common/Funcoes.h"
#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/SelecoesSPED.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace rtl;
using namespace quarv::spedfiscal;
using quarv::sped::SeHouver;

namespace quarv {

namespace {
using sped::Moeda;
using sped::Numero;
using sped::Texto;

// The condition names the coupon table by the alias c, so a query that appends it must select from
// CUPOM_FISCAL c. It keeps a coupon only when its own printer has a Z reduction dated on the
// coupon's movement day; a reduction of another printer on that day does not count.
const char* const diaReduzido =
    "exists (select 1 from REDUCAOZ z where z.IMPFISCAL_ID = c.IMPFISCAL_ID and z.DATA = c.DATA_MOVIMENTO)";
}  // namespace

namespace {

// A model 02 note and its items, as the runs and profile A's C350 read them.
struct TItemNFVC {
    // The numeric members start at zero because the summaries add to them or compare them
    // directly. CST stays text, since its leading zeros and character positions matter to
    // ReducaoBC and to the grouping.
    int Item = 0, CFOP = 0;
    std::string CodItem, Unidade, CST;
    double Quantidade = 0, Aliquota = 0;
    Currency Total, Desconto, BaseCalcICMS, ValorICMS, ValorPIS, ValorCOFINS;
    // The part outside a reduced base (CST 20 and 70).
    Currency ReducaoBC() const {
        // Copy counts from 1, so this takes the second and third characters: a CST of "020" gives
        // "20" and one of "070" gives "70", whatever the first digit is.
        const std::string s = Copy(CST, 2, 2);
        // With a total of 100.00, a discount of 10.00 and a base of 54.00, the part outside the
        // base is 36.00. A base equal to or above the net value gives zero, never a negative
        // amount, and so does any other CST.
        const Currency fora = Total - Desconto - BaseCalcICMS;
        return (s == "20" || s == "70") && fora > Currency() ? fora : Currency();
    }
};

// The run's key of a summary (C320, C321): model, series, day, the run's
// numbers and the CST, CFOP and rate of its items.
template <class Resumo, class Nota>
Resumo NovoResumoNFVC(const Nota& n, const TResumoDiarioNFVC& r, const TItemNFVC& i) {
    // Only the key is filled; the caller adds the amounts afterwards. Subserie is left alone, in
    // line with the empty subseries that the lookups pass. The note's type is a template parameter
    // because TNotaNFVC is nested in TDMSPED and defined further down.
    Resumo x;
    x.Modelo = n.Modelo;
    x.Serie = n.Serie;
    x.Emissao = n.Emissao;
    x.NumeroInicial = r.NumeroInicial;
    x.NumeroFinal = r.NumeroFinal;
    x.CST = i.CST;
    x.CFOP = i.CFOP;
    x.Aliquota = i.Aliquota;
    return x;
}

// An analytic register of the consumer notes (C320 of a run, C390 of a note).
template <class R>
void GravarAnaliticoNFVC(R r, const char* Tipo, const std::string& CST, int CFOP, double Aliquota, Currency Valor, Currency Base,
                         Currency ICMS, Currency ReducaoBC) {
    // The register comes by value because callers pass the fresh object that the declaration
    // returns, and R is deduced from it. C320 and C390 therefore need setters of the same names.
    // Tipo must match the register passed, as nothing here checks it.
    r.SetTipo(Tipo);
    SeHouver(r, &R::SetCST, CST);
    r.SetCFOP(std::to_string(CFOP));
    r.SetAliquota(Currency::FromDouble(Aliquota));
    r.SetValorTotal(Valor);
    r.SetBaseCalcICMS(Base);
    r.SetValorICMS(ICMS);
    // The amount outside the reduced base goes to the untaxed field, so it is reported apart from
    // the base and not added to it.
    r.SetValorNaoTributado(ReducaoBC);
    r.SetObsFiscal("");
    r.Gravar();
}

}  // namespace

// One note held in memory with its items, so that the profile can decide after loading whether it
// is written singly or merged into a run. Header amounts come from the note's own columns and are
// not recomputed from Itens.
struct TDMSPED::TNotaNFVC {
    std::string Modelo, Serie, CpfCnpj;
    int Numero = 0;
    TDateTime Emissao = 0;
    // True for any SITUACAO other than 0. Such a note keeps its number in the numbering, but its
    // items enter no summary.
    bool Cancelada = false;
    Currency Total, Produtos, Servicos, Desconto, PIS, COFINS;
    std::vector<TItemNFVC> Itens;
};

// Loads the period's notes once, then either hands them to GerarRegistrosC350 or makes three
// passes: the numbers are cut into runs, the notes are added to their run and its summaries, and
// the runs are written. The order is fixed, because the second pass looks up runs that the first
// one made, and writing needs the finished totals.
void TDMSPED::GerarRegistrosC300(TDeclaracaoSPED& Declaracao) {
    Progredir("Processando registros C300: Notas Fiscais de Venda ao Consumidor", 0);
    // Both queries below share this filter, so the item cursor covers the same notes as the note
    // cursor. The exit date decides the period and the issue date serves only when it is null;
    // both ends of the period are included. The alias n is required.
    const char* const filtro =
        "coalesce(n.DATASAIDA, n.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and n.MODELO = '02'";
    // Binds the period and also executes, so any other parameter of a query must be set before
    // this is called.
    auto periodo = [&](db::TIBSQL& q) {
        q.ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
        q.ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
        q.ExecQuery();
    };
    std::vector<TNotaNFVC> notas;
    {
        // The sort by ID_NOTAFISCAL has to agree with that of the item query, since a single item
        // cursor is read alongside the notes. Changing one order without the other would separate
        // notes from their items.
        auto q = Consulta(std::string("select n.ID_NOTAFISCAL, n.MODELO, n.SERIE, n.NUMERO, n.DATAEMISSAO, n.SITUACAO, "
                                      "n.CPFCNPJ_DESTINATARIO, n.VALOR_TOTAL_NOTA, n.VALOR_TOTAL_PRODUTOS, "
                                      "n.VALOR_TOTAL_SERVICOS, n.VALOR_DESCONTO, n.VALOR_TOTAL_PIS, "
                                      "n.VALOR_TOTAL_COFINS from NOTASFISCAIS n where ") +
                          filtro + " order by n.ID_NOTAFISCAL");
        periodo(*q);
        auto itens = Consulta(std::string("select i.ID_NOTAFISCAL, i.ITEM, i.COD_ITEM, i.QUANTIDADE, i.UNIDADE, "
                                          "i.VALOR_TOTAL, i.VALOR_DESCONTO, i.ICMS_CST, i.CFOP, i.ICMS, "
                                          "i.ICMS_BASECALC, i.VALOR_ICMS, i.VALOR_PIS, i.VALOR_COFINS from "
                                          "NOTASFISCAIS n inner join ITENS_NOTAFISCAL i on (i.ID_NOTAFISCAL = "
                                          "n.ID_NOTAFISCAL) where ") +
                              filtro + " order by i.ID_NOTAFISCAL, i.ITEM");
        periodo(*itens);
        for (; !q->Eof(); q->Next()) {
            db::TIBSQL& n = *q;
            const int id = n.FieldByName("ID_NOTAFISCAL")->AsInteger();
            TNotaNFVC nota;
            nota.Modelo = Trim(Texto(n, "MODELO"));
            nota.Serie = Trim(Texto(n, "SERIE"));
            nota.Numero = n.FieldByName("NUMERO")->AsInteger();
            // The cast drops the time of day, so notes issued at different hours share one day in
            // the keys: 45000.75 becomes 45000.
            nota.Emissao = static_cast<int>(n.FieldByName("DATAEMISSAO")->AsDateTime());
            nota.Cancelada = n.FieldByName("SITUACAO")->AsInteger() != 0;
            nota.CpfCnpj = Texto(n, "CPFCNPJ_DESTINATARIO");
            nota.Total = Moeda(n, "VALOR_TOTAL_NOTA");
            nota.Produtos = Moeda(n, "VALOR_TOTAL_PRODUTOS");
            nota.Servicos = Moeda(n, "VALOR_TOTAL_SERVICOS");
            nota.Desconto = Moeda(n, "VALOR_DESCONTO");
            nota.PIS = Moeda(n, "VALOR_TOTAL_PIS");
            nota.COFINS = Moeda(n, "VALOR_TOTAL_COFINS");
            // Takes the rows of this note from the shared item cursor. The callback fills nota
            // before it is moved into the list below, so the items must be complete by then.
            sped::LinhasDoDocumento(*itens, "ID_NOTAFISCAL", id, [&](db::TIBSQL& r) {
                TItemNFVC i;
                i.Item = r.FieldByName("ITEM")->AsInteger();
                i.CodItem = Trim(Texto(r, "COD_ITEM"));
                i.Unidade = Trim(Texto(r, "UNIDADE"));
                i.CST = Trim(Texto(r, "ICMS_CST"));
                i.CFOP = r.FieldByName("CFOP")->AsInteger();
                i.Quantidade = Numero(r, "QUANTIDADE");
                i.Aliquota = Numero(r, "ICMS");
                i.Total = Moeda(r, "VALOR_TOTAL");
                i.Desconto = Moeda(r, "VALOR_DESCONTO");
                i.BaseCalcICMS = Moeda(r, "ICMS_BASECALC");
                i.ValorICMS = Moeda(r, "VALOR_ICMS");
                i.ValorPIS = Moeda(r, "VALOR_PIS");
                i.ValorCOFINS = Moeda(r, "VALOR_COFINS");
                nota.Itens.push_back(std::move(i));
            });
            notas.push_back(std::move(nota));
        }
    }
    // Profile A leaves here, before any run is built. Going on would declare the same notes again
    // as C300 and add their ICMS to the debits a second time.
    if (FPerfil == 'A') {
        GerarRegistrosC350(Declaracao, notas);
        return;
    }
    // The bar is sized at twice the notes because two loops over them follow, each advancing once
    // per note: 50 notes make 100 steps.
    if (FProgresso)
        Progredir("Processando registros C300: Notas Fiscais de Venda ao Consumidor", 2 * static_cast<int>(notas.size()));

    // The numbers of each day, model and series, then their runs.
    std::vector<TNumeracaoNFVC> numeracao;
    for (const TNotaNFVC& n : notas) {
        // A negative result means that this model, day and series has no entry yet. An index is
        // kept instead of a reference because push_back may move the vector's elements.
        int k = LocalizarNumeracaoNFVC(numeracao, n.Modelo, n.Emissao, n.Serie, "");
        if (k < 0) {
            numeracao.push_back({n.Modelo, n.Serie, "", n.Emissao, {}});
            k = static_cast<int>(numeracao.size()) - 1;
        }
        // Cancelled notes are numbered too, so they do not split a run: 10, 11 and 12 with 11
        // cancelled stay one run from 10 to 12, and 11 can then be listed as a C310.
        numeracao[k].Numeros.push_back(n.Numero);
        Avancar();
    }
    std::vector<TResumoDiarioNFVC> resumos;
    for (TNumeracaoNFVC& d : numeracao) {
        // The scan below compares only neighbouring numbers, so it depends on this ordering.
        OrdenarNumeros(d);
        // Cuts the ordered numbers wherever the next is not exactly one higher. For 1, 2, 3, 7 the
        // first pass stops with j at 2 and gives the run 1 to 3; the second starts at index 3 and
        // gives 7 to 7.
        for (size_t i = 0; i < d.Numeros.size();) {
            size_t j = i;
            while (j + 1 < d.Numeros.size() && d.Numeros[j + 1] == d.Numeros[j] + 1) ++j;
            TResumoDiarioNFVC r;
            r.Modelo = d.Modelo;
            r.Serie = d.Serie;
            r.Emissao = d.Emissao;
            r.NumeroInicial = d.Numeros[i];
            r.NumeroFinal = d.Numeros[j];
            resumos.push_back(r);
            // Resumes after the last number taken. As j is never below i, each pass consumes at
            // least one number and the loop ends.
            i = j + 1;
        }
    }

    // The runs' totals, their analytic totals and item summaries.
    std::vector<TItemResumoDiarioNFVC> itensResumo;
    std::vector<TRegistroAnaliticoDiarioNFVC> analiticos;
    for (const TNotaNFVC& n : notas) {
        // Finds the run that holds this note's number. Each number was put into a run just above,
        // so a miss means that the two steps disagree on the key; the exception stops the work
        // before this method has written any register.
        const int k = LocalizarResumoDiarioNFVC(resumos, n.Modelo, n.Serie, "", n.Emissao, n.Numero);
        if (k < 0) throw Exception("Ocorreu um erro inesperado\r\rContate o administrador do sistema");
        TResumoDiarioNFVC& r = resumos[k];
        r.Valor += n.Total;
        r.ValorPIS += n.PIS;
        r.ValorCOFINS += n.COFINS;
        // Items of cancelled notes are left out, so C320 and C321 carry only amounts of notes in
        // force.
        if (!n.Cancelada) {
            for (const TItemNFVC& i : n.Itens) {
                // The item summary is one level finer than the analytic total: same run, CST, CFOP
                // and rate, plus the product code. Two products under one CST, CFOP and rate give
                // two C321 entries beneath a single C320.
                int t = LocalizarItemResumoDiarioNFVC(itensResumo, n.Modelo, n.Serie, "", n.Emissao, r.NumeroInicial,
                                                      r.NumeroFinal, i.CST, i.CFOP, i.Aliquota, i.CodItem);
                if (t < 0) {
                    TItemResumoDiarioNFVC novo = NovoResumoNFVC<TItemResumoDiarioNFVC>(n, r, i);
                    novo.CodItem = i.CodItem;
                    novo.Unidade = i.Unidade;
                    itensResumo.push_back(novo);
                    t = static_cast<int>(itensResumo.size()) - 1;
                }
                TItemResumoDiarioNFVC& s = itensResumo[t];
                s.Quantidade += i.Quantidade;
                // The value is net of the discount, which is also kept separately: an item of
                // 100.00 with 10.00 off adds 90.00 to Valor and 10.00 to Desconto.
                s.Valor += i.Total - i.Desconto;
                s.Desconto += i.Desconto;
                s.BaseCalcICMS += i.BaseCalcICMS;
                s.ValorICMS += i.ValorICMS;
                s.ValorPIS += i.ValorPIS;
                s.ValorCOFINS += i.ValorCOFINS;
                // The same key without the product. It must stay in step with the comparison that
                // nests C321 under C320 when writing, or item summaries would end up under no
                // analytic total.
                int a = LocalizarRegistroAnaliticoDiarioNFVC(analiticos, n.Modelo, n.Serie, "", n.Emissao,
                                                             r.NumeroInicial, r.NumeroFinal, i.CST, i.CFOP, i.Aliquota);
                if (a < 0) {
                    analiticos.push_back(NovoResumoNFVC<TRegistroAnaliticoDiarioNFVC>(n, r, i));
                    a = static_cast<int>(analiticos.size()) - 1;
                }
                TRegistroAnaliticoDiarioNFVC& x = analiticos[a];
                x.ValorOperacao += i.Total - i.Desconto;
                x.BaseCalcICMS += i.BaseCalcICMS;
                x.ValorICMS += i.ValorICMS;
                // Added item by item because ReducaoBC stops at zero for each item. Working it out
                // from the summed amounts would let one item's excess base reduce another's
                // untaxed part.
                x.ValorReducaoBC += i.ReducaoBC();
            }
        }
        Avancar();
    }

    // Restarts the bar with one step per run, matching the single advance at the end of the
    // writing loop.
    Progredir("Gerando registros C300: Notas Fiscais de Venda ao Consumidor", static_cast<int>(resumos.size()));
    // Declared outside the loop so that one statement can serve all the runs, with only its
    // parameters changing.
    std::unique_ptr<db::TIBSQL> canceladas;
    const std::string conta = ContaAnalitica("C300", "");
    // Goes by index because each run is compared with those before it. For each run, the C300 is
    // saved first, then its C310, then each C320 followed by its C321: in the SPED layout a child
    // line belongs to the parent line that precedes it.
    for (size_t k = 0; k < resumos.size(); ++k) {
        const TResumoDiarioNFVC& r = resumos[k];
        auto c300 = Declaracao.RegistroC300();
        c300.SetTipo("C300");
        c300.SetModelo(r.Modelo);
        c300.SetSerie(r.Serie);
        c300.SetSubserie("");
        c300.SetNumeroInicial(std::to_string(r.NumeroInicial));
        c300.SetNumeroFInal(std::to_string(r.NumeroFinal));
        c300.SetDataEmissao(r.Emissao);
        c300.SetValorTotal(r.Valor);
        c300.SetValorPIS(r.ValorPIS);
        c300.SetValorCOFINS(r.ValorCOFINS);
        c300.SetCodConta(conta);
        c300.Gravar();
        // Tells whether a record belongs to the current run. The parameter is generic because
        // runs, analytic totals and item summaries are all tested with it; they share the key
        // fields by name. Dates are compared as whole days and texts through SameText.
        auto daCorrida = [&](const auto& x) {
            return SameText(x.Modelo, r.Modelo) && SameText(x.Serie, r.Serie) && SameText(x.Subserie, r.Subserie) &&
                   static_cast<int>(x.Emissao) == static_cast<int>(r.Emissao) && x.NumeroInicial == r.NumeroInicial &&
                   x.NumeroFinal == r.NumeroFinal;
        };
        // A repeated number gives a second run of the same numbers; the notes
        // and summaries all belong to the first, written (and counted) once.
        bool repetida = false;
        for (size_t j = 0; j < k && !repetida; ++j) repetida = daCorrida(resumos[j]);
        // The query is bound to day and series only, so it returns the cancelled numbers of the
        // whole day, not just those of this run.
        db::TIBSQL& q = Preparada(canceladas, "select NUMERO from NOTASFISCAIS where MODELO = '02' and DATAEMISSAO = "
                                              ":DATA_EMISSAO and SERIE = :SERIE and SITUACAO = 1 order by NUMERO");
        q.ParamByName("DATA_EMISSAO")->SetAsDate(r.Emissao);
        q.ParamByName("SERIE")->SetAsString(r.Serie);
        for (q.ExecQuery(); !q.Eof() && !repetida; q.Next()) {
            const int numero = q.Fields(0)->AsInteger();
            // Keeps the numbers inside this run. If a day has the runs 1 to 3 and 7 to 7 and
            // numbers 2 and 7 are cancelled, the first run writes 2 and the second writes 7.
            if (numero < r.NumeroInicial || numero > r.NumeroFinal) continue;
            auto c310 = Declaracao.RegistroC310();
            c310.SetTipo("C310");
            c310.SetNumero(std::to_string(numero));
            c310.Gravar();
        }
        // Closed on each turn, since the same statement is executed again for the next run.
        q.Close();
        for (const TRegistroAnaliticoDiarioNFVC& a : analiticos) {
            // A repeated run writes no children and reaches no debit, because this test comes
            // before both.
            if (repetida || !daCorrida(a)) continue;
            GravarAnaliticoNFVC(Declaracao.RegistroC320(), "C320", a.CST, a.CFOP, a.Aliquota, a.ValorOperacao, a.BaseCalcICMS,
                                a.ValorICMS, a.ValorReducaoBC);
            // Profile C stops at the analytic total. The item summaries are written inside the
            // C320 loop so that each follows its own total.
            if (FPerfil != 'C')
                for (const TItemResumoDiarioNFVC& i : itensResumo) {
                    // The summaries are matched to the C320 by run, CST, CFOP and rate. Rates are
                    // doubles, so they go through AliquotasIguais instead of a plain equality.
                    if (!daCorrida(i) || !SameText(i.CST, a.CST) || i.CFOP != a.CFOP ||
                        !AliquotasIguais(i.Aliquota, a.Aliquota))
                        continue;
                    auto c321 = Declaracao.RegistroC321();
                    c321.SetTipo("C321");
                    c321.SetCodItem(i.CodItem);
                    c321.SetQuantidade(i.Quantidade);
                    c321.SetUnidade(i.Unidade);
                    c321.SetValor(i.Valor);
                    c321.SetDescnto(i.Desconto);
                    c321.SetBaseCalcICMS(i.BaseCalcICMS);
                    c321.SetValorICMS(i.ValorICMS);
                    c321.SetValorPIS(i.ValorPIS);
                    c321.SetValorCOFINS(i.ValorCOFINS);
                    c321.Gravar();
                }
            // Added once per C320 and outside the item loop, so profiles B and C reach the same
            // debit. Only CFOPs with a positive SentidoICMS count; the others are written but add
            // nothing.
            if (sped::SentidoICMS(a.CFOP) > 0) TotalDebitosICMS += a.ValorICMS;
        }
        Avancar();
    }
}

// Profile A: each normal note with its items and analytic totals; their ICMS
// is the file's debit (the runs are not written, so the notes are declared
// once).
void TDMSPED::GerarRegistrosC350(TDeclaracaoSPED& Declaracao, const std::vector<TNotaNFVC>& Notas) {
    // One step per note, cancelled ones included, which is why the skip below also advances the
    // bar.
    Progredir("Processando registros C300: Itens do documento", static_cast<int>(Notas.size()));
    const std::string contaNota = ContaAnalitica("C350", "");
    for (const TNotaNFVC& n : Notas) {
        if (n.Cancelada) {
            Avancar();
            continue;
        }
        auto c350 = Declaracao.RegistroC350();
        c350.SetTipo("C350");
        c350.SetSerie(n.Serie);
        c350.SetSubserie("");
        c350.SetNumero(std::to_string(n.Numero));
        c350.SetDataEmissao(n.Emissao);
        // The note's number goes into the label handed to the CPF/CNPJ helper, so that a message
        // about the document can point to the note concerned.
        SeHouver(c350, &TRegistroC350::SetCpfCnpj,
                 DigitosCPFCNPJDoLeiaute(n.CpfCnpj, "C350: CPF/CNPJ do consumidor da nota " + std::to_string(n.Numero), "SPED Fiscal"));
        // Goods and services are reported as one amount: 100.00 of products and 20.00 of services
        // give 120.00.
        c350.SetValorMercadorias(n.Produtos + n.Servicos);
        c350.SetValorTotal(n.Total);
        c350.SetValorDesconto(n.Desconto);
        c350.SetValorPIS(n.PIS);
        c350.SetValorCOFINS(n.COFINS);
        c350.SetCodConta(contaNota);
        c350.Gravar();
        // The list is a member that EntradaAnalitica works on, so it outlives each note. Without
        // clearing it, the totals of earlier notes would be written again under this one and
        // counted again as debits.
        RegistrosAnaliticos.clear();
        for (const TItemNFVC& i : n.Itens) {
            auto c370 = Declaracao.RegistroC370();
            c370.SetTipo("C370");
            c370.SetItem(std::to_string(i.Item));
            c370.SetCodItem(i.CodItem);
            c370.SetQuantidade(i.Quantidade);
            c370.SetUnidade(i.Unidade);
            c370.SetValorTotal(i.Total);
            c370.SetValorDesconto(i.Desconto);
            c370.Gravar();
            // The entry is used at once and not kept across turns, as a later call may add to the
            // list. C370 lines are written as the items are read; the totals wait until the last
            // item has been added.
            TRegistroAnalitico& a = EntradaAnalitica(i.CST, i.CFOP, i.Aliquota);
            a.ValorOperacao += i.Total - i.Desconto;
            a.BaseCalcICMS += i.BaseCalcICMS;
            a.ValorICMS += i.ValorICMS;
            a.ValorReducaoBC += i.ReducaoBC();
        }
        for (const TRegistroAnalitico& a : RegistrosAnaliticos) {
            GravarAnaliticoNFVC(Declaracao.RegistroC390(), "C390", a.CST, a.CFOP, a.Aliquota, a.ValorOperacao, a.BaseCalcICMS,
                                a.ValorICMS, a.ValorReducaoBC);
            // The debit is taken from the C390 totals, after grouping, so each item's ICMS enters
            // once.
            if (sped::SentidoICMS(a.CFOP) > 0) TotalDebitosICMS += a.ValorICMS;
        }
        Avancar();
    }
}

// Works in two stages. One pass over the period's items builds two lists in memory, by product and
// totaliser and by CST, CFOP and rate, each split by printer and day. The second stage walks
// printers and their reductions and picks each day's entries from those lists, so the lists must
// be complete before the first C405.
void TDMSPED::GerarRegistrosC400(TDeclaracaoSPED& Declaracao) {
    Progredir("Processando registros C400: Cupons fiscais", 0);
    // Executes as well as binds, so the query of the reductions sets its ID before calling this.
    auto periodo = [&](db::TIBSQL& q) {
        q.ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
        q.ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
        q.ExecQuery();
    };
    std::vector<TItemResumoDiarioCF> itens;
    std::vector<TRegistroAnaliticoDiarioCF> analiticos;
    {
        // Only items that count as sales are read: coupon in force, item not cancelled, CST filled
        // in. VALOR is net of both discounts, with nulls taken as zero: 50.00 less 5.00 less 2.00
        // gives 43.00.
        auto q = Consulta(std::string("select c.IMPFISCAL_ID, c.DATA_MOVIMENTO, i.NUMERO_TOTALIZADOR, "
                                      "i.CODIGO_TOTALIZADOR, i.COD_ITEM, i.UNIDADE, i.QUANTIDADE, "
                                      "coalesce(i.VALOR_TOTAL, 0) - coalesce(i.VALOR_DESCONTO, 0) - "
                                      "coalesce(i.RATEIO_DESCONTO, 0) VALOR, i.VALOR_PIS, i.VALOR_COFINS, i.ICMS, "
                                      "i.CFOP, i.ICMS_CST, i.ICMS_BASECALC, i.VALOR_ICMS from CUPOM_FISCAL c inner "
                                      "join ITEM_CUPOMFISCAL i on (i.ID_CUPOMFISCAL = c.ID_CUPOMFISCAL) where "
                                      "c.DATA_MOVIMENTO between :DATA_INICIAL and :DATA_FINAL and c.SITUACAO = 0 and "
                                      "coalesce(i.ICMS_CST, '') <> '' and coalesce(i.CANCELADO, 0) = 0 and ") +
                          diaReduzido + " order by c.ID_CUPOMFISCAL, i.ITEM");
        periodo(*q);
        for (; !q->Eof(); q->Next()) {
            db::TIBSQL& r = *q;
            const int ecf = r.FieldByName("IMPFISCAL_ID")->AsInteger();
            const TDateTime dia = r.FieldByName("DATA_MOVIMENTO")->AsDateTime();
            const int cfop = r.FieldByName("CFOP")->AsInteger();
            const Currency valor = Moeda(r, "VALOR"), icms = Moeda(r, "VALOR_ICMS");
            // The debit is added here, per item, while reading. The C490 written later from the
            // same amounts must not add it again.
            if (sped::SentidoICMS(cfop) > 0) TotalDebitosICMS += icms;
            const std::string codigo = Trim(Texto(r, "COD_ITEM")), totalizador = Trim(Texto(r, "CODIGO_TOTALIZADOR"));
            const int numero = r.FieldByName("NUMERO_TOTALIZADOR")->AsInteger();
            // This key serves C425, which hangs from a totaliser: code and number are both part of
            // it, so a product sold under two totalisers on one day gets two entries.
            int k = LocalizarItemResumoDiarioCF(itens, ecf, dia, codigo, totalizador, numero);
            if (k < 0) {
                TItemResumoDiarioCF novo;
                novo.ImpFiscal = ecf;
                novo.DataMovimento = dia;
                novo.CodItem = codigo;
                novo.CodigoTotalizador = totalizador;
                novo.NumeroTotalizador = numero;
                novo.Unidade = Trim(Texto(r, "UNIDADE"));
                itens.push_back(novo);
                k = static_cast<int>(itens.size()) - 1;
            }
            itens[k].Quantidade += Numero(r, "QUANTIDADE");
            itens[k].Valor += valor;
            itens[k].ValorPIS += Moeda(r, "VALOR_PIS");
            itens[k].ValorCOFINS += Moeda(r, "VALOR_COFINS");
            const std::string cst = Trim(Texto(r, "ICMS_CST"));
            const double aliquota = Numero(r, "ICMS");
            // Groups the same items a second time, by tax key instead of product. Both lists
            // receive the same valor, so for a given printer and day their values add up to the
            // same sum.
            int a = LocalizarRegistroAnaliticoDiarioCF(analiticos, ecf, dia, cst, cfop, aliquota);
            if (a < 0) {
                TRegistroAnaliticoDiarioCF novo;
                novo.ImpFiscal = ecf;
                novo.DataMovimento = dia;
                novo.CST = cst;
                novo.CFOP = cfop;
                novo.Aliquota = aliquota;
                analiticos.push_back(novo);
                a = static_cast<int>(analiticos.size()) - 1;
            }
            analiticos[a].ValorOperacao += valor;
            analiticos[a].BaseCalcICMS += Moeda(r, "ICMS_BASECALC");
            analiticos[a].ValorICMS += icms;
        }
    }
    // A printer needs at least one reduction in the period to be listed, so no C400 is opened for
    // a printer without a reduction to write.
    auto impressoras = Consulta(
        "select e.IMPFISCAL_ID, e.DESCRICAO, e.NR_SERIE, e.NR_CAIXA from IMPFISCAIS e where exists (select 1 from "
        "REDUCAOZ r where r.IMPFISCAL_ID = e.IMPFISCAL_ID and r.DATA between :DATA_INICIAL and :DATA_FINAL) order by "
        "e.IMPFISCAL_ID");
    periodo(*impressoras);
    // The printers are copied out and their cursor closed before the nested queries begin, so the
    // long writing loop does not depend on an open cursor.
    std::vector<std::tuple<int, std::string, std::string, std::string>> lista;
    for (; !impressoras->Eof(); impressoras->Next())
        lista.emplace_back(impressoras->Fields(0)->AsInteger(), Texto(*impressoras, "DESCRICAO"),
                           Texto(*impressoras, "NR_SERIE"), Texto(*impressoras, "NR_CAIXA"));
    impressoras->Close();
    for (const auto& [ecf, descricao, serie, caixa] : lista) {
        auto c400 = Declaracao.RegistroC400();
        c400.SetTipo("C400");
        c400.SetModeloDF("2D");
        c400.SetModeloECF(descricao);
        c400.SetSerie(serie);
        c400.SetCaixa(caixa);
        c400.Gravar();
        auto reducoes = Consulta("select DATA, CRO, CRZ, COO, GRANDE_TOTAL, VENDA_BRUTA from REDUCAOZ where "
                                 "IMPFISCAL_ID = :ID and DATA between :DATA_INICIAL and :DATA_FINAL order by DATA");
        reducoes->ParamByName("ID")->SetAsInteger(ecf);
        periodo(*reducoes);
        for (; !reducoes->Eof(); reducoes->Next()) {
            db::TIBSQL& z = *reducoes;
            const TDateTime dia = z.FieldByName("DATA")->AsDateTime();
            auto c405 = Declaracao.RegistroC405();
            c405.SetTipo("C405");
            c405.SetData(dia);
            // These three counters pass through SeHouver as text, unlike the amounts below, which
            // are set directly.
            SeHouver(c405, &TRegistroC405::SetCRO, Texto(z, "CRO"));
            SeHouver(c405, &TRegistroC405::SetCRZ, Texto(z, "CRZ"));
            SeHouver(c405, &TRegistroC405::SetCOOFinal, Texto(z, "COO"));
            c405.SetGT(Moeda(z, "GRANDE_TOTAL"));
            c405.SetVendaBruta(Moeda(z, "VENDA_BRUTA"));
            c405.Gravar();
            // Selects the list entries of this printer and day. Both dates are cut to whole days,
            // so a time part on either side does not prevent a match.
            auto doDia = [&](const auto& x) { return x.ImpFiscal == ecf && static_cast<int>(x.DataMovimento) == static_cast<int>(dia); };
            // PIS and COFINS of the day come from the item list, not from the reduction row, so
            // cancelled coupons and items have no share in them.
            Currency pis, cofins;
            for (const TItemResumoDiarioCF& i : itens)
                if (doDia(i)) pis += i.ValorPIS, cofins += i.ValorCOFINS;
            // C410 is written when either sum is positive and then carries both, even if one is
            // zero. A day with neither gets no C410.
            if (pis > Currency() || cofins > Currency()) {
                auto c410 = Declaracao.RegistroC410();
                c410.SetTipo("C410");
                c410.SetValorPIS(pis);
                c410.SetValorCOFINS(cofins);
                c410.Gravar();
            }
            // Totalisers without a positive value are not read, so they produce neither a C420 nor
            // the C425 lines that would hang from it.
            auto totais = Consulta("select CODIGO_TOTALIZADOR, VALOR, NUMERO_TOTALIZADOR, DESCRICAO_TOTALIZADOR from "
                                   "REDUCAOZ_TOTAIS where IMPFISCAL_ID = :ID and DATA = :DATA and VALOR > 0");
            totais->ParamByName("ID")->SetAsInteger(ecf);
            totais->ParamByName("DATA")->SetAsDate(dia);
            for (totais->ExecQuery(); !totais->Eof(); totais->Next()) {
                const std::string codigo = Trim(Texto(*totais, "CODIGO_TOTALIZADOR"));
                const int numero = totais->FieldByName("NUMERO_TOTALIZADOR")->AsInteger();
                auto c420 = Declaracao.RegistroC420();
                c420.SetTipo("C420");
                c420.SetCodTotalizador(codigo);
                c420.SetValorAcumulado(Moeda(*totais, "VALOR"));
                // Only codes beginning with a capital S or T carry a number. An empty code is
                // tested first and gets none.
                if (!codigo.empty() && (codigo[0] == 'S' || codigo[0] == 'T')) c420.SetNumero(std::to_string(numero));
                c420.SetDescricaoNumero(Texto(*totais, "DESCRICAO_TOTALIZADOR"));
                c420.Gravar();
                for (const TItemResumoDiarioCF& i : itens) {
                    // Product entries must agree in both code and number, even when the C420 above
                    // was written without its number; otherwise totalisers sharing a code would
                    // each list the other's products.
                    if (!doDia(i) || !SameText(i.CodigoTotalizador, codigo) || i.NumeroTotalizador != numero) continue;
                    auto c425 = Declaracao.RegistroC425();
                    c425.SetTipo("C425");
                    c425.SetCodItem(i.CodItem);
                    c425.SetQuantidade(i.Quantidade);
                    c425.SetUnidade(i.Unidade);
                    c425.SetValor(i.Valor);
                    c425.SetValorPIS(i.ValorPIS);
                    c425.SetValorCOFINS(i.ValorCOFINS);
                    c425.Gravar();
                }
            }
            if (FPerfil == 'A') {
                // Unlike the summary query, this one keeps cancelled coupons and cancelled items,
                // since both are written. The left join returns a coupon without items as one row
                // with null item columns, so it still gets its C460. The order by coupon is needed
                // by the change of id tested below.
                auto cupons = Consulta(
                    "select c.ID_CUPOMFISCAL, c.MODELO, c.SITUACAO, c.COO, c.DATA_MOVIMENTO, c.VALOR_TOTAL, "
                    "c.VALOR_TOTAL_PIS, c.VALOR_TOTAL_COFINS, c.CPFCNPJ_DESTINATARIO, c.NOME_DESTINATARIO, i.COD_ITEM, "
                    "i.QUANTIDADE, i.UNIDADE, i.VALOR_TOTAL ITEM_TOTAL, i.ICMS_CST, i.CFOP, i.ICMS, i.VALOR_PIS, "
                    "i.VALOR_COFINS, i.CANCELADO from CUPOM_FISCAL c left join ITEM_CUPOMFISCAL i on "
                    "(i.ID_CUPOMFISCAL = c.ID_CUPOMFISCAL) where c.DATA_MOVIMENTO = :DATA and c.IMPFISCAL_ID = :ID "
                    "order by c.ID_CUPOMFISCAL, i.ITEM");
                cupons->ParamByName("DATA")->SetAsDate(dia);
                cupons->ParamByName("ID")->SetAsInteger(ecf);
                Progredir("Processando registros C400: Itens do documento", 0);
                cupons->ExecQuery();
                if (FProgresso) Progredir("Processando registros C400: Itens do documento", cupons->RecordCount());
                // Zero stands for no coupon yet, which relies on coupon ids never being 0.
                int atual = 0;
                bool cancelado = false;
                for (; !cupons->Eof(); cupons->Next()) {
                    db::TIBSQL& c = *cupons;
                    const int id = c.FieldByName("ID_CUPOMFISCAL")->AsInteger();
                    Avancar();
                    // A new id opens a new coupon. Its C460 is written once, on the first row,
                    // before the items of that row and the following ones.
                    if (id != atual) {
                        atual = id;
                        cancelado = c.FieldByName("SITUACAO")->AsInteger() != 0;
                        auto c460 = Declaracao.RegistroC460();
                        c460.SetTipo("C460");
                        c460.SetModelo(Trim(Texto(c, "MODELO")));
                        // The SPED layout uses "02" for a cancelled document and "00" for a
                        // regular one. A cancelled coupon then carries only its model, situation
                        // and number; date, amounts and buyer are skipped.
                        c460.SetSituacao(cancelado ? "02" : "00");
                        c460.SetNumero(Texto(c, "COO"));
                        if (!cancelado) {
                            c460.SetDataEmissao(c.FieldByName("DATA_MOVIMENTO")->AsDateTime());
                            c460.SetValor(Moeda(c, "VALOR_TOTAL"));
                            c460.SetValorPIS(Moeda(c, "VALOR_TOTAL_PIS"));
                            c460.SetValorCOFINS(Moeda(c, "VALOR_TOTAL_COFINS"));
                            c460.SetCpfCnpjAdquirente(DigitosCPFCNPJDoLeiaute(Texto(c, "CPFCNPJ_DESTINATARIO"),
                                                                      "C460: CPF/CNPJ do adquirente", "SPED Fiscal"));
                            c460.SetNomeAdquirente(Texto(c, "NOME_DESTINATARIO"));
                        }
                        c460.Gravar();
                    }
                    // cancelado keeps its value from the coupon's first row, so all rows of a
                    // cancelled coupon are passed over. The null test catches the single row that
                    // the left join gives for a coupon without items.
                    if (cancelado || c.FieldByName("COD_ITEM")->IsNull()) continue;
                    // A cancelled item is written with its quantity as cancelled.
                    const double quantidade = Numero(c, "QUANTIDADE");
                    auto c470 = Declaracao.RegistroC470();
                    c470.SetTipo("C470");
                    c470.SetCodItem(Trim(Texto(c, "COD_ITEM")));
                    c470.SetQuantidade(quantidade);
                    // The cancelled quantity is the whole quantity or zero: a cancelled item of 3
                    // units is written with 3 in both fields, a normal one with 3 and 0.
                    c470.SetQuantidadeCancelada(c.FieldByName("CANCELADO")->AsInteger() != 0 ? quantidade : 0);
                    c470.SetUnidade(Trim(Texto(c, "UNIDADE")));
                    c470.SetValor(Moeda(c, "ITEM_TOTAL"));
                    SeHouver(c470, &TRegistroC470::SetCST, Trim(Texto(c, "ICMS_CST")));
                    c470.SetCFOP(Texto(c, "CFOP"));
                    c470.SetAliquota(Currency::FromDouble(Numero(c, "ICMS")));
                    c470.SetValorPIS(Moeda(c, "VALOR_PIS"));
                    c470.SetValorCOFINS(Moeda(c, "VALOR_COFINS"));
                    c470.Gravar();
                }
            }
            // Written for each profile and after the day's coupons. Entries appear in the order in
            // which their CST, CFOP and rate were first met among the items.
            for (const TRegistroAnaliticoDiarioCF& a : analiticos) {
                if (!doDia(a)) continue;
                auto c490 = Declaracao.RegistroC490();
                c490.SetTipo("C490");
                c490.SetCST(a.CST);
                c490.SetCFOP(std::to_string(a.CFOP));
                c490.SetAliquota(Currency::FromDouble(a.Aliquota));
                c490.SetValor(a.ValorOperacao);
                c490.SetBaseCalcICMS(a.BaseCalcICMS);
                c490.SetValorICMS(a.ValorICMS);
                c490.SetObsFiscal("");
                c490.Gravar();
            }
        }
    }
}

}  // namespace quarv
