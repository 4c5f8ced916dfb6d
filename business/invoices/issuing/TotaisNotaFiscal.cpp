/*
 * Splits a header amount over note rows in whole cents and adds up a note's total. The split uses
 * an exact ratio, and what rounding leaves over or short is settled a cent at a time. Neither
 * function keeps state between calls.
 */
#include "business/invoices/issuing/TotaisNotaFiscal.h"

#include <algorithm>

#include "business/tax/ValorExato.h"

namespace quarv {

using rtl::Currency;

std::vector<Currency> RatearValor(Currency Valor, const std::vector<TLinhaRateio>& Linhas, bool Limitar,
                                  size_t LinhasAcerto) {
    std::vector<Currency> partes(Linhas.size());
    const size_t acerto = std::min(LinhasAcerto, Linhas.size());
    TValorExato soma;
    for (const TLinhaRateio& l : Linhas) soma += TValorExato(l.Total);
    const Currency centavo = Currency::FromDouble(0.01);
    Currency resto = Valor;
    // Totals summing to zero give no ratio: the shares start at zero and the loop below deals
    // Valor out by cents.
    if (!soma.Zero()) {
        const TValorExato razao = TValorExato(Valor) / soma;
        for (size_t i = 0; i < Linhas.size(); ++i) {
            partes[i] = r2(TValorExato::Decimal(Linhas[i].Quantidade) * TValorExato::Decimal(Linhas[i].ValorUnitario) *
                           razao);
            resto -= partes[i];
        }
    }
    while (resto > Currency()) {
        bool deu = false;
        for (size_t i = 0; i < acerto && resto > Currency(); ++i) {
            if (Limitar && !(Linhas[i].Total - partes[i] > Currency())) continue;
            partes[i] += centavo;
            resto -= centavo;
            deu = true;
        }
        // A full pass that placed nothing means no row can take more; without this exit the loop
        // would not end.
        if (!deu) break;
    }
    // Rounding up went over: the last rows give a cent back each.
    while (resto < Currency()) {
        bool tirou = false;
        for (size_t i = acerto; i-- > 0 && resto < Currency();) {
            if (!(partes[i] > Currency())) continue;
            partes[i] -= centavo;
            resto += centavo;
            tirou = true;
        }
        if (!tirou) break;
    }
    return partes;
}

Currency TotalNota(const TPartesTotalNota& p) {
    // 100 + 10 - 5 + 3 + 2 + 1 - 4 + 0.50 gives 107.50; deducting 6 of ICMSDesonerado leaves
    // 101.50.
    Currency t = p.Produtos + p.Servicos + p.Frete + p.Seguro + p.Despesas - p.Desconto + p.IPI + p.IPIDevolucao + p.II +
                 p.ICMSST + p.FCPST - p.Funrural + p.ICMSMonoRetencao;
    if (p.DeduzirDesonerado) t -= p.ICMSDesonerado;
    if (p.Importacao) t += p.ICMS + p.PIS + p.COFINS;
    return t;
}

}  // namespace quarv
