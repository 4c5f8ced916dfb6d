#pragma once
// The arithmetic of a note's totals while it is edited, apart from the data
// sets: the apportionment of a header amount over the rows and the note
// total. Money is four-decimal Currency; shares are rounded to cents.
#include <cstdint>
#include <vector>

#include "platform/rtl/Currency.h"

namespace quarv {

// One row taking a share: its quantity and unit price (the share follows
// them, not the typed total) and its total (the limit of a discount).
struct TLinhaRateio {
    double Quantidade = 0;
    double ValorUnitario = 0;
    rtl::Currency Total;
};

// The share of each row of Valor: quantity × unit price × Valor / the sum of
// the totals, rounded to cents. The cents of the rounding are settled on the
// first LinhasAcerto rows (all of them by default; the items of a note whose
// items take part): a cent left over goes to the first of them that can take
// it (with Limitar, a row whose share already reaches its total takes none);
// a cent given too many is taken back from the last of them, so the shares
// add up to Valor when those rows can hold it.
std::vector<rtl::Currency> RatearValor(rtl::Currency Valor, const std::vector<TLinhaRateio>& Linhas, bool Limitar,
                                       size_t LinhasAcerto = SIZE_MAX);

// The parts of a note's total.
struct TPartesTotalNota {
    rtl::Currency Produtos, Servicos, Frete, Seguro, Despesas, Desconto, IPI, IPIDevolucao, II, ICMSST, FCPST,
        Funrural, ICMSDesonerado, ICMSMonoRetencao, ICMS, PIS, COFINS;
    bool DeduzirDesonerado = true;   // REM_DESON_ICMS_VALOR_NF is 0
    bool Importacao = false;         // the note's items are imports (CFOP 3xxx)
};
rtl::Currency TotalNota(const TPartesTotalNota& p);

}  // namespace quarv
