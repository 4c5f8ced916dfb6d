/*
 * Declares a window that carries its own transaction, query and data source, filled by the
 * constructor for the CPF/CNPJ it is given.
 */
#pragma once
// "Cheques Devolvidos": the returned cheques of one issuer.
#include <string>

#include "platform/db/DB.h"
#include "platform/db/IBQuery.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TButton;
class TDBGrid;
class TLabel;
}  // namespace ui

namespace quarv {

class TFormListaChqDev : public ui::TForm {
public:
    TFormListaChqDev(ui::TComponent* AOwner, const std::string& CPFCNPJ, db::TIBDatabase* BancoDados);
    ~TFormListaChqDev() override;

    ui::TLabel* lbCPFCNPJ = nullptr;
    ui::TLabel* lbNome = nullptr;
    ui::TDBGrid* grdCheques = nullptr;
    ui::TButton* btnFechar = nullptr;
    // Declared before the query, hence destroyed after it: the query never outlives its
    // transaction.
    db::TIBTransaction Transacao;
    db::TIBQuery qryCheques;
    db::TDataSource dsCheques;
};


}  // namespace quarv
