#pragma once
// The purchase entry types and their two-letter codes, in the order of the
// entry screens' list.
#include <string>

namespace quarv {

enum TTipoEntrada {
    teaPedidoCompra,          // "PC"
    teaCompra,                // "CP"
    teaCompraConsumo,         // "CM"
    teaRetornoDevolucao,      // "RD"
    teaEntradaConsignacao,    // "EC"
    teaCompraConsignada,      // "CC"
    teaEntradaTransferencia,  // "ET"
    teaRetornoRemessa,        // "RR"
    teaDevolucaoVenda,        // "DV"
    teaBonificacao,           // "BB"
    teaRascunho               // "RA"
};
inline constexpr int QuantidadeTiposEntrada = 11;

// The code of a type 0 to 10; any other raises "Tipo de entrada inválida".
std::string CodigoTipoEntrada(int Tipo);
// The type of a code (case and surrounding blanks ignored); -1 for none.
int TipoEntradaPorCodigo(const std::string& Codigo);
// The display name of a type ("Compra"); empty outside 0 to 10.
std::string NomeTipoEntradaPorTipo(int Tipo);
// Makes the names known to the subsystems that show entry types (the
// product register's entry history).
void RegistrarTiposEntrada();

}  // namespace quarv
