/*
 * Builds the controls that show one correction letter and keeps a character counter beside its
 * text. The constructor places the controls unbound; SetDataSource then ties them to the letter's
 * fields. The counter is refreshed by the memo's change event and once at binding.
 */
#include "business/invoices/windows/CartaCorrecaoFrame.h"

#include "common/Parametro.h"
#include "business/invoices/windows/ControlesNotas.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFrameCartaCorrecao::TFrameCartaCorrecao(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TFrame(AOwner), FBancoDados(BancoDados) {
    SetName("FrameCartaCorrecao");
    SetBounds(0, 0, 560, 250);
    // The label sits at y and its box 16 below, so a row placed at 4 has its boxes at 20.
    auto campo = [this](const char* nome, const char* rotulo, int x, int y, int largura, bool leitura) {
        RotuloNota(*this, this, rotulo, x, y, largura);
        auto* e = ui::Place<ui::TDBEdit>(this, nome, x, y + 16, largura, 21);
        e->SetReadOnly(leitura);
        return e;
    };
    edNumero = campo("edNumero", "Número", 8, 4, 60, true);
    edData = campo("edData", "Data", 76, 4, 90, false);
    RotuloNota(*this, this, "Texto", 8, 44, 60);
    mmTexto = ui::Place<ui::TDBMemo>(this, "mmTexto", 8, 60, 540, 120);
    mmTexto->ScrollBars = ui::ssVertical;
    mmTexto->OnChange = [this](ui::TObject*) { AtualizarContador(); };
    lblContador = RotuloNota(*this, this, "0", 488, 182, 60);
    lblContador->SetName("lblContador");
    lblContador->Alignment = ui::taRightJustify;
    lblContador->AutoSize = false;
    edProtocolo = campo("edProtocolo", "Protocolo de Autorização", 8, 196, 200, true);
    edDataHora = campo("edDataHora", "Data/Hora Autorização", 216, 196, 160, true);
}

void TFrameCartaCorrecao::SetDataSource(db::TDataSource* Fonte) {
    for (ui::TDBEdit* e : {edNumero, edData, edProtocolo, edDataHora}) e->SetDataSource(Fonte);
    edNumero->SetDataField("NUMERO");
    edData->SetDataField("DATA");
    edProtocolo->SetDataField("PROTOCOLO_AUTORIZACAO");
    edDataHora->SetDataField("DATAHORA_AUTORIZACAO");
    mmTexto->SetDataSource(Fonte);
    mmTexto->SetDataField("TEXTO_CORRECAO");
    // Counts the text of the letter already current, without waiting for a change in the memo.
    AtualizarContador();
}

void TFrameCartaCorrecao::AtualizarContador() {
    const int n = static_cast<int>(rtl::Length(mmTexto->Text()));
    lblContador->SetCaption(std::to_string(n));
    std::string limite;
    LerConfiguracao("notafiscal.cc.limite_texto", "1000", true, limite, FBancoDados);
    // A limit that is not a number becomes 0, which leaves the counter red for any text. With
    // 1000, lengths 15 to 1000 are in the normal colour, 14 and 1001 in red.
    const int maximo = rtl::StrToIntDef(rtl::Trim(limite), 0);
    // Changes a copy of the font and sets it back whole, so its size and style stay.
    ui::TFont f = lblContador->Font();
    f.Color = n < TamanhoMinimoTextoCarta || n > maximo ? ui::clRed : ui::clWindowText;
    lblContador->SetFont(f);
}

}  // namespace quarv
