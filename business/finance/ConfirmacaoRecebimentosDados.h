#pragma once
// The confirmation of receipts recorded against a bank wallet: pending
// receipts gathered by filters or typed one by one, then confirmed together
// on one date. A receipt another station confirmed meanwhile keeps its own
// date and is named to the user.
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DBClient.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TDMConfirmacaoRecebimentos {
public:
    explicit TDMConfirmacaoRecebimentos(db::TIBDatabase* BancoDados = nullptr);
    ~TDMConfirmacaoRecebimentos();
    TDMConfirmacaoRecebimentos(const TDMConfirmacaoRecebimentos&) = delete;
    TDMConfirmacaoRecebimentos& operator=(const TDMConfirmacaoRecebimentos&) = delete;

    db::TClientDataSet cdsConfirmacao;
    db::TClientDataSet cdsClone;   // the duplicate check's cursor

    // The pending receipts that match (0 and blank: any), due dates between
    // the two (inclusive).
    void AdicionarRecebimentos(int Cliente, int Pedido, const std::string& Carteira, int Conta,
                               const std::string& Documento, rtl::TDateTime VenctoInicial,
                               rtl::TDateTime VenctoFinal);
    // Confirms every receipt of the list on Data and empties the list. The
    // receipts found already confirmed are left as they are and returned as
    // "NUMDOC/NUMREC" texts. On error: rollback, the list stays.
    std::vector<std::string> ConfirmarRecebimentos(rtl::TDateTime Data);
    void Limpar();
    void GetRecebimento(db::TField& Campo);

private:
    db::TIBDatabase* FBancoDados;
};

}  // namespace quarv
