#pragma once
// The average cost of sold items (ITVENDA.CUSTO_MEDIO), filled by the
// database from the product's purchases at each sale's date.
#include <string>

#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TCustoMedio {
public:
    // The items of the sales of the period (a date of 0 or less: no limit on
    // that side) of one product (empty: all); with AtualizarExistentes every
    // item is computed again, else only those without a cost. Runs on its
    // own transaction, committed, or rolled back with the error passed on.
    static void AtualizarCustoMedioVendas(const std::string& Produto, bool AtualizarExistentes,
                                          rtl::TDateTime DataInicial, rtl::TDateTime DataFinal,
                                          db::TIBDatabase* BancoDados = nullptr);
    // Whether some item of a sale of the period (the same limits) has no cost.
    static bool ExisteItemSemCustoMedio(rtl::TDateTime DataInicial, rtl::TDateTime DataFinal,
                                        db::TIBDatabase* BancoDados = nullptr);
};

}  // namespace quarv
