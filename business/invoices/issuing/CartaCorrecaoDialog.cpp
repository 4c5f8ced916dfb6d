/*
 * Lays out the correction-letter form in code and binds its boxes to whatever letter table
 * SetDataModule supplies. The controls all read through dsCarta, so attaching or detaching one
 * data set switches the whole form. The character counter is recomputed at construction, on
 * attaching and at each change of the memo, and the legal notice hangs on the form's OnShow.
 */
#include "business/invoices/issuing/CartaCorrecaoDialog.h"

#include "business/invoices/issuing/CartaCorrecaoDados.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// Labels are created without a name; one that must be found by name is given it afterwards, as
// lblContador is.
ui::TLabel* rotulo(TdlgCartaCorrecao& d, const char* texto, int x, int y) {
    return ui::Place<ui::TLabel>(d.pnlDialog, &d, "", x, y, 160, 15, texto);
}

// Binds the box to dsCarta, which may still have no data set at this point; SetDataModule fills it
// in later.
ui::TDBEdit* campo(TdlgCartaCorrecao& d, const char* nome, const char* coluna, int x, int y, int largura,
                   bool somenteLeitura) {
    auto* e = ui::Place<ui::TDBEdit>(d.pnlDialog, &d, nome, x, y, largura, 21);
    e->SetDataSource(&d.dsCarta);
    e->SetDataField(coluna);
    e->SetReadOnly(somenteLeitura);
    return e;
}

}  // namespace

TdlgCartaCorrecao::TdlgCartaCorrecao(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgCartaCorrecao");
    SetCaption("Carta de Correção");
    // The text box and the panel's bevels across.
    SetClientWidth(580);
    SetClientHeight(340);
    rotulo(*this, "Data", 8, 8);
    edData = campo(*this, "edData", "DATA", 8, 24, 100, false);
    rotulo(*this, "Número", 120, 8);
    edNumero = campo(*this, "edNumero", "NUMERO", 120, 24, 60, true);
    rotulo(*this, "Correção", 8, 52);
    mmCorrecao = ui::Place<ui::TDBMemo>(pnlDialog, this, "mmCorrecao", 8, 68, 528, 150);
    // The same constant feeds the counter's caption, so the limit and the text shown cannot drift
    // apart.
    mmCorrecao->SetMaxLength(TamanhoMaximoCorrecao);
    mmCorrecao->SetDataSource(&dsCarta);
    mmCorrecao->SetDataField("TEXTO_CORRECAO");
    // The handler writes to lblContador, which is created just below, so nothing may change the
    // memo's text between the two statements.
    mmCorrecao->OnChange = [this](ui::TObject*) { atualizarContador(); };
    lblContador = rotulo(*this, "", 376, 222);
    lblContador->SetName("lblContador");
    rotulo(*this, "Protocolo", 8, 240);
    edProtocolo = campo(*this, "edProtocolo", "PROTOCOLO_AUTORIZACAO", 8, 256, 200, true);
    rotulo(*this, "Data/hora do registro", 220, 240);
    edDataHora = campo(*this, "edDataHora", "DATAHORA_AUTORIZACAO", 220, 256, 160, true);
    OnShow = [this](ui::TObject*) { FormShow(); };
    SetActiveControl(mmCorrecao);
    atualizarContador();
}

void TdlgCartaCorrecao::SetDataModule(TDMCartaCorrecao* DM) {
    // Only a pointer to the module's table is kept, so the module must outlive the binding;
    // passing null detaches the form.
    dsCarta.SetDataSet(DM ? &DM->TabelaPrincipal : nullptr);
    atualizarContador();
}

void TdlgCartaCorrecao::atualizarContador() {
    // Counts characters, not UTF-8 bytes: "Correção do endereço" is 20, though its three accented
    // letters take two bytes each.
    const int usados = static_cast<int>(rtl::Length(mmCorrecao->Text()));
    lblContador->SetCaption(rtl::Format("%d de %d caracteres", {usados, TamanhoMaximoCorrecao}));
}

void TdlgCartaCorrecao::FormShow() {
    ui::MessageDlg(
        "A Carta de Correção é disciplinada pelo § 1º-A do art. 7º do Convênio S/N, de 15 de dezembro de 1970 e pode "
        "ser utilizada para regularização de erro ocorrido na emissão de documento fiscal, desde que o erro não esteja "
        "relacionado com:\r\rI - as variáveis que determinam o valor do imposto tais como: base de cálculo, alíquota, "
        "diferença de preço, quantidade, valor da operação ou da prestação;\rII - a correção de dados cadastrais que "
        "implique mudança do remetente ou do destinatário;\rIII - a data de emissão ou de saída.",
        ui::mtInformation, ui::mbOK);
}

}  // namespace quarv
