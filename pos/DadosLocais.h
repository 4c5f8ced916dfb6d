#pragma once
// The recovery copy of each sale in "PDVQUARV.FDB" beside the program: the
// sale row, its items and its cash payments, written right after the sale
// reached the shared database, and a scratch list of item codes. Every
// failure ends in one line of "PDVQUARV.local.log" and is swallowed: the sale
// goes on. Without the file (the schema tool makes it) nothing is written.
#include <string>

#include "platform/db/IBDatabase.h"
#include "platform/ui/Component.h"

namespace db {
class TDataSet;
}

namespace quarv::pdv {

class TDMDadosLocais : public ui::TComponent {
public:
    explicit TDMDadosLocais(ui::TComponent* AOwner = nullptr);
    ~TDMDadosLocais() override;

    db::TIBDatabase ConexaoPDV;

    bool Ativar() const { return ativar_; }
    void SetAtivar(bool ativar) { ativar_ = ativar; }
    // The recovery file and the log file.
    static std::string ArquivoBanco();
    static std::string ArquivoLog();
    // A connection to the recovery file with the terminal's credentials.
    static void PrepararConexao(db::TIBDatabase& bd);

    // The sale row (current record of venda), every item and every cash
    // payment, under the number, in one transaction.
    void GravarVenda(int numero, db::TDataSet& venda, db::TDataSet& itens, db::TDataSet& avista);
    // The sale as recorded on the shared database (its VENDAS and
    // VENDA_AVISTA rows) with the items of the open sale.
    void GravarVenda(int numero, db::TIBDatabase& banco, db::TDataSet& itens);
    void GravarItemRecupera(const std::string& codigoProduto, double quantidade);
    void LimparRecupera();
    void GravarLog(const std::string& msg);

private:
    bool Disponivel();
    bool ativar_ = false;
};

}  // namespace quarv::pdv
