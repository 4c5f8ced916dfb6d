#pragma once
// Contracts: a sale with retention of title, for a client (from the client's
// data alone) or for a sale order (its notes, total, down payment and
// instalments), and a service contract for a service order. The text is the
// standard text of the kind ("<<...>>" markers filled from the contract
// query) or, for a sale order without one, our built-in text; it prints as
// the report "Contrato1" or as text pages of 43 lines of 160 columns.
#include <string>
#include <vector>

namespace db {
class TDataSet;
class TIBDatabase;
}  // namespace db

namespace quarv {

enum TTipoContrato { tcContratoCliente = 0, tcContratoPedido = 1, tcContratoServico = 2 };
enum TImpressaoContrato { icContratoMatricial = 0, icContratoGrafico = 1 };

// The title of the kind's standard text ("Contrato por Cliente"...).
const char* TituloModeloContrato(int Tipo);
// The document's title: the setting "formularios.contrato.%d.titulo" (stored
// with the default when missing).
std::string TituloDocumentoContrato(int Tipo, db::TIBDatabase* BancoDados = nullptr);

// One contract (Cliente for kind 0, Pedido for kinds 1 and 2); nothing, and
// no message, when the client, sale or service order is not found.
void ImprimirContrato(int Tipo, int Cliente, int Pedido, bool Visualizar, int TipoImpressao,
                      db::TIBDatabase* BancoDados = nullptr);
// The contract's paragraphs from the open contract query (on its first row):
// the kind's standard text with its markers filled, else the built-in text
// of a sale; "Contrato por Cliente não está definido" (kind 0) and "Contrato
// de prestação de serviços não está definido" (kind 2) without a text.
std::vector<std::string> MontarTextoContrato(int Tipo, db::TDataSet& Contrato, db::TIBDatabase* BancoDados = nullptr);
// The contract after a sale: a service order prints kind 2, a sale kind 1,
// any other type nothing.
void ImprimirContratoDaVenda(int Pedido, int TipoImpressao, bool Visualizar, db::TIBDatabase* BancoDados = nullptr);

}  // namespace quarv
