#pragma once
// The deletion of a stored sale with what hangs on it, shared by the sale
// register and the modules that remove a sale by themselves (the
// cancellation of the NFC-e of a counter sale).
#include <string>

namespace db {
class TIBTransaction;
}

namespace quarv {

class TDMCadastro;

// The receipts and receivables of a stored sale's instalments, deleted on
// Transacao with an audit row each (written by the module Log).
void ExcluirRecebiveisVenda(TDMCadastro& Log, db::TIBTransaction& Transacao, int Numero);
// Deletes a stored sale as the sale register does, on Transacao: its
// commission payable unless paid, its receipts and receivables, then the
// sale (its items, instalments and cash rows go with it, the items giving
// their stock back) with its audit row. False when there is no such sale.
bool ExcluirVendaGravada(TDMCadastro& Log, db::TIBTransaction& Transacao, int Numero, const std::string& Justificativa);

}  // namespace quarv
