#pragma once
// "Histórico de alterações": the window over the change history of one
// record (HistoricoAlteracoesDados.h).
#include <memory>
#include <string>

#include "framework/HistoricoAlteracoesDados.h"
#include "platform/db/DB.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"

namespace quarv {

class TFormHistoricoAlt : public ui::TForm {
public:
    TFormHistoricoAlt(ui::TComponent* owner, const std::string& tabela, const std::string& chave,
                      db::TIBDatabase* bd = nullptr);
    ~TFormHistoricoAlt() override;

    TDMHistoricoAlteracoes& DM() { return *dm_; }
    db::TDataSource DSHistorico;
    ui::TDBGrid* GrdHistorico;

private:
    std::unique_ptr<TDMHistoricoAlteracoes> dm_;
};

}  // namespace quarv
