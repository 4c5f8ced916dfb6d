#pragma once
// The selections of the SPED Fiscal file: each a statement with named
// parameters (the period is :DATA_INICIAL and :DATA_FINAL), shared by the
// register writers and their benchmark.
#include <string>
#include <string_view>

#include "platform/rtl/Currency.h"

namespace db {
class TIBSQL;
}

namespace quarv::sped {

// Sets a numeric field only when there is a value (an empty one stays empty
// instead of being filled with zeros).
template <class R>
void SeHouver(R& Registro, void (R::*Definir)(std::string_view), const std::string& Valor) {
    if (!Valor.empty()) (Registro.*Definir)(Valor);
}

// The text of a column of the current row, empty when null; its amount and
// its number, 0 when null.
std::string Texto(db::TIBSQL& q, const char* campo);
rtl::Currency Moeda(db::TIBSQL& q, const char* campo);
double Numero(db::TIBSQL& q, const char* campo);

// The ICMS of a document line by its CFOP: 1 a debit (5, 6 and 7, and 1605),
// -1 a credit (1, 2 and 3 other than 1605, and 5605, the reversal of a
// credit), 0 neither.
int SentidoICMS(int CFOP);

// The booked purchases of the period (alias CP, fiscal entry R): of the
// purchase kinds with a fiscal note, booked (the extemporaneous booking date,
// else the entry date) in the period, the fiscal entry normal.
std::string CondicaoEntradas();

// The participants: :NFREF, :G1601 (register 1601 written, 0 or 1).
const std::string& SQLRegistro0150();
// Units with FLAG 0 (in movement) or 1 (every unit, for the stock lists):
// :PERFIL, :INVENTARIO, :FORCAR, :BLOCOK (block K written, 0 or 1), :LEIAUTEK.
const std::string& SQLRegistro0190();
// Items with FLAG 0 or 1 and their product data: :UF, :PERFIL, :INVENTARIO,
// :FORCAR, :BLOCOK, :LEIAUTEK.
const std::string& SQLRegistro0200();
// The conversion units of :PRODUTO (the product's units first): :PERFIL.
const std::string& SQLRegistro0220();
const std::string& SQLRegistro0300();
// Texts of the notes and entries: :INFCPL, :NFREF.
const std::string& SQLRegistro0450_0460();
const std::string& SQLRegistro0600();

// The accounting codes of a product's revenue and expense accounts: :CODIGO.
inline const char* const SQLContaContabilProduto =
    "select (select C.CODIGO_CONTABIL from CONTAS C where C.CODIGO = PC.CONTA_CONTABIL_RECEITAS) "
    "CODIGO_CONTABIL_RECEITAS, (select C.CODIGO_CONTABIL from CONTAS C where C.CODIGO = "
    "PC.CONTA_CONTABIL_DESPESAS) CODIGO_CONTABIL_DESPESAS from PRODUTOS_CONTABIL PC where PC.CODIGO = :CODIGO";

// The booked purchases of models 01, 1B, 04 and 55 with their fiscal entry,
// ordered by NUMPEDIDO; and their items with the fiscal items, in the same
// order.
const std::string& SQLComprasC100();
const std::string& SQLItensComprasC100();
// The fiscal observations (texts of type 1) of those purchases, by NUMPEDIDO.
const std::string& SQLObservacoesComprasC100();

}  // namespace quarv::sped
