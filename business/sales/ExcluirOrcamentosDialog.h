#pragma once
// "Excluir orçamentos antigos": the cut-off date and how many quotations are
// dated before it. The sale form proposes the date, asks its confirmation
// and deletes.
#include "framework/UnitMDialogo.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TDateTimePicker;
class TLabel;
}  // namespace ui

namespace quarv {

class TdlgExcluirOrcamentos : public TdlgModelo {
public:
    // Counts through bd (null: the main connection).
    explicit TdlgExcluirOrcamentos(ui::TComponent* AOwner = nullptr, db::TIBDatabase* bd = nullptr);
    ui::TDateTimePicker* edData = nullptr;
    ui::TLabel* lblQtdOrcamentos = nullptr;
    void SetData(rtl::TDateTime Data);
    rtl::TDateTime GetData() const;
    int ContarOrcamentos();

private:
    void atualizar();
    db::TIBDatabase* FBancoDados;
};

}  // namespace quarv
