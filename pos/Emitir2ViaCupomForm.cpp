/*
 * Builds the window that lists the sales of one day and returns the one whose receipt is to be
 * issued again. The date field drives the list: each valid date goes to TDMVenda, whose query
 * feeds the grid through fonte_. OK stores the number of the current row for the caller to read
 * after the window closes. The query belongs to TDMVenda, which must outlive the form.
 */
#include "pos/Emitir2ViaCupomForm.h"

#include "common/Funcoes.h"
#include "framework/EdicaoData.h"
#include "platform/db/IBQuery.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "pos/DMVenda.h"
#include "pos/Dados.h"

namespace quarv::pdv {

TFormEmitir2ViaCupom::TFormEmitir2ViaCupom(ui::TComponent* AOwner, TDMVenda& Venda)
    : ui::TForm(AOwner), FVenda(Venda) {
    SetName("FormEmitir2ViaCupom");
    SetCaption("Emitir 2ª via de Documento Fiscal");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(760);
    SetClientHeight(400);
    KeyPreview = true;
    ui::Place<ui::TLabel>(this, "lbData", 8, 12, 40, 17, "Data:");
    edData = ui::Place<TEdicaoData>(this, this, "edData", 52, 8, 96, 23);
    grdVendas = ui::Place<ui::TDBGrid>(this, "grdVendas", 8, 40, 744, 312);
    grdVendas->SetReadOnly(true);
    // The selection stays visible without focus, so the user still sees which sale OK will take.
    grdVendas->SetOptions((ui::dgDefaultOptions & ~ui::dgEditing) | ui::dgRowSelect | ui::dgAlwaysShowSelection);
    fonte_.SetDataSet(&FVenda.qryVenda2Via());
    grdVendas->SetDataSource(&fonte_);
    for (auto [campo, largura] : {std::pair{"NUMERO", 64}, {"DATA", 72}, {"HORA", 60}, {"NOME_CLIENTE", 150},
                                  {"NOME_VENDEDOR", 104}, {"TOTALGERAL", 70}, {"VALOR_AVISTA", 72},
                                  {"VALOR_APRAZO", 72}, {"VALOR_TROCO", 64}}) {
        ui::TColumn* c = grdVendas->Columns().Add();
        c->SetFieldName(campo);
        c->SetWidth(largura);
    }
    btnOK = ui::Place<ui::TButton>(this, "btnOK", 586, 362, 80, 28, "OK");
    btnOK->OnClick = [this](ui::TObject*) {
        db::TDataSet& d = FVenda.qryVenda2Via();
        // The window closes with mrOk even on a closed or empty list, so the caller must also test
        // the number for 0.
        FNumPedido = d.Active() && !d.IsEmpty() ? d.FieldByName("NUMERO")->AsInteger() : 0;
        SetModalResult(ui::mrOk);
    };
    btnCancelar = ui::Place<ui::TButton>(this, "btnCancelar", 672, 362, 80, 28, "Cancelar");
    btnCancelar->Cancel = true;
    btnCancelar->ModalResult = ui::mrCancel;
    edData->OnChange = [this](ui::TObject*) {
        rtl::TDateTime d = 0;
        // A half-typed date does not parse and leaves the current list in place.
        if (edData->TentarData(d)) FVenda.SetData2Via(d);
    };
    // Enter moves to the next control.
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        // The two buttons are left out so that Enter still presses them; elsewhere the key is
        // consumed by setting it to 0.
        if (k == U'\r' && ActiveControl() != btnOK && ActiveControl() != btnCancelar) {
            k = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
    OnShow = [this](ui::TObject*) {
        if (grdVendas->CanFocus()) grdVendas->SetFocus();
    };
    // station's clock: only without the counter's data module to ask
    edData->SetData(DMDados ? DMDados->DataAtual() : rtl::Date());
    FVenda.SetData2Via(edData->Data());
    RestaurarPosicaoForm(*this);
}

TFormEmitir2ViaCupom::~TFormEmitir2ViaCupom() {
    SalvarPosicaoForm(*this);
    // Detaches the grid from the query, which lives on in TDMVenda.
    fonte_.SetDataSet(nullptr);
}

}  // namespace quarv::pdv
