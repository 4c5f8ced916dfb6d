/*
 * Hosts the correction-letter frame in edit mode over two data sources of its own, which
 * SetModuloCarta points at the letter and item tables of a module.
 */
#include "business/transport/CartaCorrecaoCTeDialog.h"

#include "business/transport/CartaCorrecaoCTeDados.h"
#include "business/transport/CartaCorrecaoCTeFrame.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"

namespace quarv {

TdlgCartaCorrecaoCTe::TdlgCartaCorrecaoCTe(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgCartaCorrecaoCTe");
    SetCaption("Carta de Correção");
    FrameCCCTe = new TFrameCartaCorrecaoCTe(this);
    // The frame fills the panel, as wide as its lists need.
    SetClientWidth(FrameCCCTe->Width() + 20);
    SetClientHeight(464);
    FrameCCCTe->SetName("FrameCCCTe");
    FrameCCCTe->SetParent(pnlDialog);
    FrameCCCTe->SetAlign(ui::alClient);
    FrameCCCTe->SetDataSourceCarta(&dsCartaCorrecao);
    FrameCCCTe->SetDataSourceItens(&dsItens);
    // Laid out again now that the frame fills the panel, since its constructor placed the grid for
    // the default size.
    FrameCCCTe->SetEdicao(true);
    OnShow = [this](ui::TObject*) { FormShow(); };
}

// A null module leaves both sources without a data set, and the frame's add and remove handlers
// then return without touching anything.
void TdlgCartaCorrecaoCTe::SetModuloCarta(TDMCartaCorrecaoCTe* DM) {
    dsCartaCorrecao.SetDataSet(DM ? &DM->TabelaPrincipal : nullptr);
    dsItens.SetDataSet(DM ? &DM->TabelaDetalhe : nullptr);
}

void TdlgCartaCorrecaoCTe::FormShow() { ui::MessageDlg(AvisoCartaCorrecaoCTe, ui::mtInformation, ui::mbOK); }

}  // namespace quarv
