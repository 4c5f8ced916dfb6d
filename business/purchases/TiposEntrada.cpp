/*
 * Translates between an entry type's number, its two-letter code and its display name, using one
 * table indexed by the number. An unknown code becomes -1, which the name look-up turns into an
 * empty text, so showing a bad code raises nothing.
 */
#include "business/purchases/TiposEntrada.h"

#include "framework/InterfacesCompras.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

struct TTipo {
    const char* codigo;
    const char* nome;
};
// A row's position is its `TTipoEntrada` value, so the rows must keep the order of the enum:
// `teaDevolucaoVenda` is 8 and finds "DV" in the ninth row.
constexpr TTipo Tipos[QuantidadeTiposEntrada] = {
    {"PC", "Pedido de Compra"},       {"CP", "Compra"},
    {"CM", "Compra para Consumo"},    {"RD", "Retorno de Devolução"},
    {"EC", "Entrada em Consignação"}, {"CC", "Compra de Merc. Consignada"},
    {"ET", "Entrada de Transferência"}, {"RR", "Retorno de Remessa"},
    {"DV", "Devolução de Venda"},     {"BB", "Bonificação ou Brinde"},
    {"RA", "Rascunho"}};

}  // namespace

std::string CodigoTipoEntrada(int Tipo) {
    if (Tipo < 0 || Tipo >= QuantidadeTiposEntrada) throw rtl::Exception("Tipo de entrada inválida");
    return Tipos[Tipo].codigo;
}

int TipoEntradaPorCodigo(const std::string& Codigo) {
    const std::string c = rtl::UpperCase(rtl::Trim(Codigo));
    for (int i = 0; i < QuantidadeTiposEntrada; ++i)
        if (c == Tipos[i].codigo) return i;
    return -1;
}

std::string NomeTipoEntradaPorTipo(int Tipo) {
    return Tipo < 0 || Tipo >= QuantidadeTiposEntrada ? std::string() : Tipos[Tipo].nome;
}

void RegistrarTiposEntrada() {
    RegistrarNomeTipoEntrada([](const std::string& codigo) { return NomeTipoEntradaPorTipo(TipoEntradaPorCodigo(codigo)); });
}

}  // namespace quarv
