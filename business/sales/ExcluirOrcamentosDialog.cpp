/*
 * Asks for a cut-off date and shows how many quotations fall before it. A change of date, by the
 * user or through SetData, goes through atualizar, which counts again and rewrites the label.
 * Nothing is deleted here.
 */
#include "business/sales/ExcluirOrcamentosDialog.h"

#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TdlgExcluirOrcamentos::TdlgExcluirOrcamentos(ui::TComponent* AOwner, db::TIBDatabase* bd)
    : TdlgModelo(AOwner), FBancoDados(bd) {
    SetName("dlgExcluirOrcamentos");
    SetCaption("Excluir orçamentos antigos");
    SetClientWidth(360);
    SetClientHeight(130);
    DisporPainel(344, 80);
    ui::Place<ui::TLabel>(pnlDialog, this, "lblData", 12, 16, 180, 13, "Excluir orçamentos anteriores a:");
    edData = ui::Place<ui::TDateTimePicker>(pnlDialog, this, "edData", 200, 12, 120, 21);
    edData->OnChange = [this](ui::TObject*) { atualizar(); };
    ui::Place<ui::TLabel>(pnlDialog, this, "lblQuantidade", 12, 48, 220, 13, "Quantidade de orçamentos encontrados:");
    lblQtdOrcamentos = ui::Place<ui::TLabel>(pnlDialog, this, "lblQtdOrcamentos", 240, 48, 80, 13, "0");
}

// Recounts by itself, so the label is right whether or not setting the date in code fires
// OnChange.
void TdlgExcluirOrcamentos::SetData(rtl::TDateTime Data) {
    edData->SetDate(Data);
    atualizar();
}

// The time of day is dropped, so the limit is midnight at the start of the chosen day. With 10
// March chosen, a quotation of 9 March at 18:00 counts and one of 10 March does not.
rtl::TDateTime TdlgExcluirOrcamentos::GetData() const { return rtl::DateOf(edData->Date()); }

int TdlgExcluirOrcamentos::ContarOrcamentos() {
    int n = 0;
    ConsultarLinhas(
        "select COUNT(*) from VENDAS where TIPO = :TIPO and DATA < :DATA",
        [&](db::TIBSQL& q) {
            q.ParamByName("TIPO")->SetAsString("O");
            q.ParamByName("DATA")->SetAsDateTime(GetData());
        },
        [&](db::TIBSQL& q) { n = q.Fields(0)->AsInteger(); }, FBancoDados);
    return n;
}

void TdlgExcluirOrcamentos::atualizar() { lblQtdOrcamentos->SetCaption(std::to_string(ContarOrcamentos())); }

}  // namespace quarv
