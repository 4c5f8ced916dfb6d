// The header totals of a note in edit, recomputed from its rows, and the
// apportionment of a header amount over them.
#include <cmath>

#include "business/invoices/CalculoNotaFiscal.h"
#include "business/tax/ValorExato.h"
#include "common/Parametro.h"
#include "business/invoices/issuing/CamposNota.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/RateioValorNotaFiscalDialog.h"
#include "business/invoices/issuing/TotaisNotaFiscal.h"
#include "platform/rtl/Exception.h"

namespace quarv {

using db::TDataSet;
using rtl::Currency;

namespace {

// Header amounts and row amounts are kept in step here. RecalcularTotais sums the item and service
// rows into the header, computes the note's total and then lets AcompanharPagamentos fit the
// payment rows to it. RateioValor goes the other way, spreading a header amount over the rows, and
// ends in RecalcularTotais. Two flags keep these directions from feeding each other:
// FRecalculandoTotais stops an apportionment during a recalculation, and FRateando stops a
// recalculation after each posted item. TMarca raises such a flag and lowers it in its destructor,
// so it comes down on an exception too.
struct TMarca {
    bool& f;
    explicit TMarca(bool& x) : f(x) { f = true; }
    ~TMarca() { f = false; }
};

}  // namespace

Currency TDMNotasFiscais::SomarItens(bool Todos) {
    Currency s;
    PercorrerLinhas(TabelaDetalhe, [&] {
        if (Todos || TabelaDetalhe.FieldByName("SOMAR_TOTAL")->AsInteger() != 0) s += Moeda(TabelaDetalhe, "VALOR_TOTAL");
    });
    return s;
}

Currency TDMNotasFiscais::SomarServicos(bool Todos) {
    Currency s;
    PercorrerLinhas(dstServicos, [&] {
        if (Todos || dstServicos.FieldByName("SOMAR_TOTAL")->AsInteger() != 0) s += Moeda(dstServicos, "VALOR_TOTAL");
    });
    return s;
}

Currency TDMNotasFiscais::TotalParcelas() {
    Currency s;
    PercorrerLinhas(dstParcelas, [&] { s += Moeda(dstParcelas, "VALOR"); });
    return s;
}

bool TDMNotasFiscais::ParcelasConferem() { return TotalParcelas() == Moeda(TabelaPrincipal, "VALOR_TOTAL_NOTA"); }

bool TDMNotasFiscais::FinalidadeSemPagamento() {
    const int f = TabelaPrincipal.FieldByName("NFE_FINALIDADE")->AsInteger();
    return f == 2 || f == 3 || f == 4;
}

// The fitting is done on a copy, so when AjustarPagamentosAoTotal refuses, no payment row has been
// touched. It reads the stored VALOR_TOTAL_NOTA, which is why RecalcularTotais calls it last.
void TDMNotasFiscais::AcompanharPagamentos() {
    if (!db::InEditModes(TabelaPrincipal.State()) || !dstPagamentos.Active() || FinalidadeSemPagamento()) return;
    std::vector<TPagamentoNota> antes;
    PercorrerLinhas(dstPagamentos, [&] {
        antes.push_back({rtl::Trim(dstPagamentos.FieldByName("FORMA_PAGAMENTO")->AsString()),
                         Moeda(dstPagamentos, "VALOR"), Moeda(dstPagamentos, "VALOR_TROCO")});
    });
    // An entry's rows (its instalments less what it withholds) follow the
    // total only when there is one. Only what the rounding of the note's
    // values can leave is taken by a row, as at the generation: rows no rule
    // can bring to the total, or a larger gap, stay as typed, and the
    // sending says what does not match (ConferirPagamentos).
    if (antes.size() != 1 && TabelaPrincipal.FieldByName("TIPO")->AsString() != "S") return;
    // A single payment row gets this far whatever the TIPO; any other number of rows does so only
    // when TIPO is "S".
    std::vector<TPagamentoNota> depois = antes;
    size_t linhas = 0;
    PercorrerLinhas(TabelaDetalhe, [&] { ++linhas; });
    PercorrerLinhas(dstServicos, [&] { ++linhas; });
    if (!AjustarPagamentosAoTotal(depois, Moeda(TabelaPrincipal, "VALOR_TOTAL_NOTA"),
                                  LimiteArredondamentoPagamentos(linhas, depois.size())))
        return;
    // k pairs rows and vectors by position, so this pass must meet the rows in the same order as
    // the first one. It moves on before the early return, which ends only the current row's turn;
    // otherwise an unchanged row would shift all the later ones.
    size_t k = 0;
    PercorrerLinhas(dstPagamentos, [&] {
        const TPagamentoNota &a = antes[k], &d = depois[k];
        ++k;
        if (a.Valor == d.Valor && a.Troco == d.Troco) return;
        dstPagamentos.Edit();
        dstPagamentos.FieldByName("VALOR")->SetAsCurrency(d.Valor);
        dstPagamentos.FieldByName("VALOR_TROCO")->SetAsCurrency(d.Troco);
        dstPagamentos.Post();
    });
}

// The header sums are overwritten from the rows, so an amount typed in the header lasts only if
// RateioValor has spread it over the rows first.
void TDMNotasFiscais::RecalcularTotais() {
    if (!db::InEditModes(TabelaPrincipal.State()) || FPassagemItens) return;
    // While this is set RateioValor returns at once, so a header write below that leads there
    // cannot change the rows being summed.
    TMarca marca(FRecalculandoTotais);
    ++FTotaisRecalculados;
    struct Soma {
        const char* Cabecalho;
        const char* Item;      // nullptr: not summed over the items
        const char* Servico;   // nullptr: not summed over the service rows
    };
    // The named columns are summed over every row, whatever its SOMAR_TOTAL: an item left out of
    // the products total still adds its freight to VALOR_FRETE. The products and services totals
    // name no column because they do respect the mark, and are filled further down by
    // SomarItens(false) and SomarServicos(false).
    static const Soma somas[] = {
        {"BASECALC_ICMS", "ICMS_BASECALC", nullptr},
        {"VALOR_ICMS", "VALOR_ICMS", nullptr},
        {"BASECALC_ICMS_SUBST", "ICMS_BASECALC_ST", nullptr},
        {"VALOR_ICMS_SUBST", "VALOR_ICMS_ST", nullptr},
        {"VALOR_TOTAL_IPI", "VALOR_IPI", nullptr},
        {"VALOR_TOTAL_IPI_DEVOLUCAO", "VALOR_IPI_DEVOLUCAO", nullptr},
        {"VALOR_TOTAL_ISSQN", nullptr, "VALOR_ISS"},
        {"VALOR_TOTAL_II", "VALOR_II", nullptr},
        {"VALOR_TOTAL_PIS", "VALOR_PIS", "VALOR_PIS"},
        {"VALOR_TOTAL_COFINS", "VALOR_COFINS", "VALOR_COFINS"},
        {"VALOR_DESCONTO", "VALOR_DESCONTO", "VALOR_DESCONTO"},
        {"VALOR_FRETE", "VALOR_FRETE", "VALOR_FRETE"},
        {"VALOR_SEGURO", "VALOR_SEGURO", "VALOR_SEGURO"},
        {"DESPESAS_ACESSORIAS", "VALOR_DESPESAS", "VALOR_DESPESAS"},
        {"VALOR_TOTAL_PRODUTOS", nullptr, nullptr},
        {"VALOR_TOTAL_SERVICOS", nullptr, nullptr},
        {"VALOR_TOTAL_CREDITO_SN", "VALOR_CREDITO_SN", nullptr},
        {"VALOR_ICMS_DESON", "VALOR_ICMS_DESON", nullptr},
        {"VALOR_FCP", "VALOR_ICMS_FCP", nullptr},
        {"VALOR_FCP_ST", "VALOR_ICMS_FCP_ST", nullptr},
        {"VALOR_ICMS_UF_DEST", "VALOR_ICMS_UF_DEST", nullptr},
        {"VALOR_ICMS_UF_REM", "VALOR_ICMS_UF_REM", nullptr},
        {"VALOR_FCP_UF_DEST", "VALOR_FCP_UF_DEST", nullptr},
        {"BASECALC_QTD_ICMS_MONO", "ICMS_BASECALC_QTD_MONO", nullptr},
        {"VALOR_ICMS_MONO", "VALOR_ICMS_MONO", nullptr},
        {"BASECALC_QTD_ICMS_MONO_RETEN", "ICMS_BASECALC_QTD_MONO_RETEN", nullptr},
        {"VALOR_ICMS_MONO_RETEN", "VALOR_ICMS_MONO_RETEN", nullptr},
        {"BASECALC_QTD_ICMS_MONO_RET", "ICMS_BASECALC_QTD_MONO_RET", nullptr},
        {"VALOR_ICMS_MONO_RET", "VALOR_ICMS_MONO_RET", nullptr},
    };
    constexpr size_t n = std::size(somas);
    Currency total[n];
    Currency funrural;
    // One item with a CFOP in the 3000s is enough to set this: 3102 / 1000 gives 3, while 5102 /
    // 1000 gives 5. Service rows have no say in it.
    bool importacao = false;
    PercorrerLinhas(TabelaDetalhe, [&] {
        for (size_t i = 0; i < n; ++i)
            if (somas[i].Item) total[i] += Moeda(TabelaDetalhe, somas[i].Item);
        // The item's FUNRURAL as its formula gives it (a stored value may
        // have been written by another road).
        TItemCalculoNota item;
        item.VALOR_TOTAL = Moeda(TabelaDetalhe, "VALOR_TOTAL");
        item.VALOR_DESCONTO = Moeda(TabelaDetalhe, "VALOR_DESCONTO");
        item.FUNRURAL = TaxaCampo(TabelaDetalhe, "FUNRURAL");
        funrural += ValorFUNRURAL(item);
        // The import terms belong to the note's items, wherever the cursor is.
        if (TabelaDetalhe.FieldByName("CFOP")->AsInteger() / 1000 == 3) importacao = true;
    });
    PercorrerLinhas(dstServicos, [&] {
        for (size_t i = 0; i < n; ++i)
            if (somas[i].Servico) total[i] += Moeda(dstServicos, somas[i].Servico);
    });
    TDataSet& N = TabelaPrincipal;
    for (size_t i = 0; i < n; ++i) {
        const std::string c = somas[i].Cabecalho;
        Currency v = total[i];
        if (c == "VALOR_TOTAL_PRODUTOS") v = SomarItens(false);
        else if (c == "VALOR_TOTAL_SERVICOS") v = SomarServicos(false);
        N.FieldByName(c)->SetAsCurrency(v);
    }
    // Most parts are read back from the header, so the loop above must have written every sum
    // first. Funrural and Importacao come from the local variables gathered in the item pass.
    TPartesTotalNota p;
    p.Produtos = Moeda(N, "VALOR_TOTAL_PRODUTOS");
    p.Servicos = Moeda(N, "VALOR_TOTAL_SERVICOS");
    p.Frete = Moeda(N, "VALOR_FRETE");
    p.Seguro = Moeda(N, "VALOR_SEGURO");
    p.Despesas = Moeda(N, "DESPESAS_ACESSORIAS");
    p.Desconto = Moeda(N, "VALOR_DESCONTO");
    p.IPI = Moeda(N, "VALOR_TOTAL_IPI");
    p.IPIDevolucao = Moeda(N, "VALOR_TOTAL_IPI_DEVOLUCAO");
    p.II = Moeda(N, "VALOR_TOTAL_II");
    p.ICMSST = Moeda(N, "VALOR_ICMS_SUBST");
    p.FCPST = Moeda(N, "VALOR_FCP_ST");
    p.Funrural = funrural;
    p.ICMSDesonerado = Moeda(N, "VALOR_ICMS_DESON");
    // The field works in reverse: 0 turns the deduction on.
    p.DeduzirDesonerado = N.FieldByName("REM_DESON_ICMS_VALOR_NF")->AsInteger() == 0;
    p.ICMSMonoRetencao = Moeda(N, "VALOR_ICMS_MONO_RETEN");
    p.ICMS = Moeda(N, "VALOR_ICMS");
    p.PIS = Moeda(N, "VALOR_TOTAL_PIS");
    p.COFINS = Moeda(N, "VALOR_TOTAL_COFINS");
    p.Importacao = importacao;
    N.FieldByName("VALOR_TOTAL_NOTA")->SetAsCurrency(TotalNota(p));
    AcompanharPagamentos();
}

// A zero amount clears the column in both kinds of row without asking. The user is asked only when
// the amount is positive and there are both items and services; with one kind present, that kind
// takes it all.
void TDMNotasFiscais::RateioValor(const char* CampoCabecalho, const char* CampoItem, bool LimitarAoTotal,
                                  const char* CampoServico) {
    if (FRecalculandoTotais) return;
    const Currency v = Moeda(TabelaPrincipal, CampoCabecalho);
    const bool zero = v == Currency();
    bool produtos = zero || (TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty());
    bool servicos = zero || (dstServicos.Active() && !dstServicos.IsEmpty());
    if (v > Currency() && produtos && servicos) {
        // The dialog cannot be cancelled: closed otherwise, both kinds take part.
        TTiposItensNota tipos{true, true};
        SelecionarTiposItensRateio(tipos);
        produtos = tipos.Produtos;
        servicos = tipos.Servicos;
    }
    std::vector<TLinhaRateio> linhas;
    auto ler = [&](TDataSet& d) {
        PercorrerLinhas(d, [&] {
            linhas.push_back({d.FieldByName("QUANTIDADE")->AsFloat(), d.FieldByName("VALOR_UNITARIO")->AsFloat(),
                              Moeda(d, "VALOR_TOTAL")});
        });
    };
    if (produtos) ler(TabelaDetalhe);
    // Items come first in linhas and services after them, so nItens is also the index of the first
    // service share. With 2 items and 3 services, the items take partes[0] and [1] and the
    // services [2] to [4]; with the items left out it is 0.
    const size_t nItens = linhas.size();
    if (servicos) ler(dstServicos);
    // The cents of the rounding go to the items when they take part.
    const std::vector<Currency> partes = RatearValor(v, linhas, LimitarAoTotal, produtos ? nItens : linhas.size());
    {
        // Posting an item would otherwise recalculate from half-written rows and overwrite the
        // header amount. The block ends before RecalcularTotais, so the flag is down again and one
        // recalculation serves all rows.
        TMarca marca(FRateando);
        // The rows of a kind left out take nothing.
        size_t i = 0;
        auto escrever = [&](TDataSet& d, const char* campo, bool participa) {
            PercorrerLinhas(d, [&] {
                d.Edit();
                d.FieldByName(campo)->SetAsCurrency(participa ? partes[i++] : Currency());
                d.Post();
            });
        };
        escrever(TabelaDetalhe, CampoItem, produtos);
        i = nItens;
        escrever(dstServicos, CampoServico, servicos);
    }
    RecalcularTotais();
}

void TDMNotasFiscais::CalcularVolumes() {
    if (!db::InEditModes(TabelaPrincipal.State())) return;
    const int multiplicador = LerConfiguracaoInt("notafiscal.volumes.multiplicador_qtd", 1, true, FBancoDados);
    double q = 0;
    PercorrerLinhas(TabelaDetalhe, [&] { q += TabelaDetalhe.FieldByName("QUANTIDADE")->AsFloat(); });
    // The sum is cut to whole units, not each row: 2.5 and 1 give 3, and a multiplier of 2 makes
    // it 6. The small addition absorbs binary error, since 0.7 + 0.1 + 0.2 adds up to
    // 0.9999999999999999 and would otherwise count as 0.
    TabelaPrincipal.FieldByName("QUANT_VOLUMES_TRANSP")->SetAsFloat(multiplicador * std::floor(q + 1e-9));
}

void TDMNotasFiscais::TabelaDetalheAfterPost(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    // During an apportionment or a renumbering many rows are posted in a run, and totals taken
    // between them would mix old and new values.
    if (!FRateando && !FRenumerandoItens) RecalcularTotais();
}

}  // namespace quarv
