#pragma once
// Product bundles (PACOTES with their items ITPACOTES) as every screen that
// takes one reads them: the bundle register, the sale, the transfers and the
// point of sale share the value of an item and of a bundle, the condition
// that hides bundles brought from elsewhere and the check of the items.
#include <string>
#include <vector>

namespace db {
class TIBDatabase;
}

namespace quarv {

// TIPO_PRECIFICACAO of a bundle.
inline constexpr int PrecificacaoFixa = 0;      // "Preço fixo": the items' VALORUNIT
inline constexpr int PrecificacaoOriginal = 1;  // "Preço original": the products' cash price now

// The unit value of an item in its own unit, as a column expression over the
// bundle (Pacote), the item (Item) and its product (Produto) aliases: the
// fixed VALORUNIT, or the product's cash price over its own factor times the
// factor of the item's unit (the product's own factor when the unit is not
// one of its units).
std::string ValorUnitarioItemPacoteSQL(const std::string& Pacote, const std::string& Item, const std::string& Produto);
// The value of a bundle (alias Pacote): the stored total when fixed, else the
// sum of its items' quantities at the unit values above.
std::string ValorPacoteSQL(const std::string& Pacote);
// True for the bundles of this company: those whose key
// "pacotes.<code>.origem" holds no non-zero integer.
std::string CondicaoPacoteProprio(const std::string& Pacote);

// One item of a bundle as the check sees it.
struct TItemPacote {
    std::string Produto, Descricao, Unidade;
};
// The problems of the items, one line each: "Item %s não encontrado",
// "Item %s - %s inativo", "Item %s - %s com unidade inválida para venda: %s".
std::vector<std::string> ProblemasItensPacote(const std::vector<TItemPacote>& Itens,
                                              db::TIBDatabase* BancoDados = nullptr);
// Raises "Pacote %5.5d - %s contém dados inválidos:" with the problems below
// it, when there is any.
void VerificarProblemasPacote(int Codigo, const std::string& Descricao, const std::vector<std::string>& Problemas);
// The stored bundle's items checked as above (nothing found: no problem).
void VerificarPacoteGravado(int Codigo, db::TIBDatabase* BancoDados = nullptr);

}  // namespace quarv
