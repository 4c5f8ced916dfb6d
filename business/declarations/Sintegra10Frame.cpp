/*
 * Builds two fixed drop-down lists for record 10 of the Sintegra file and turns the chosen
 * position of each into the code the record takes. The constructor fills the lists through Lista,
 * and both getters answer through Codigo, so the order of the items is the coding itself.
 */
#include "business/declarations/Sintegra10Frame.h"

#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {
ui::TComboBox* Lista(TFrameSintegra10* f, const char* nome, int y, std::initializer_list<const char*> itens,
                     int escolhido) {
    auto* c = ui::Place<ui::TComboBox>(f, f, nome, 212, y, 348, 21);
    c->SetStyle(ui::csDropDownList);
    for (const char* i : itens) c->Items().Add(i);
    c->SetItemIndex(escolhido);
    return c;
}
// The code is the position plus one, so each item must stay at the place its leading number gives:
// index 2, the item "3 - Totalidade", yields "3". With nothing selected (index -1) the answer is
// that of the first item, "1".
std::string Codigo(const ui::TComboBox* c) { return std::to_string((c->ItemIndex() < 0 ? 0 : c->ItemIndex()) + 1); }
}  // namespace

TFrameSintegra10::TFrameSintegra10(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("FrameSintegra10");
    SetBounds(0, 0, 564, 58);
    ui::Place<ui::TLabel>(this, this, "lbCampo11", 8, 8, 200, 13, "Natureza das operações informadas:");
    cbCampo11 = Lista(this, "cbCampo11", 4,
                      {"1 - Interestaduais. Somente operações sujeitas ao regime de substituição tributária",
                       "2 - Interestaduais. Operações com ou sem substituição tributária",
                       "3 - Totalidade das operações do informante"},
                      2);
    ui::Place<ui::TLabel>(this, this, "lbCampo12", 8, 34, 200, 13, "Finalidade do arquivo magnético:");
    cbCampo12 = Lista(this, "cbCampo12", 30,
                      {"1 - Normal", "2 - Retificação total do arquivo", "3 - Retificação aditiva do arquivo",
                       "4 - Desfazimento - Arquivo de informação referente a operações não efetivadas"},
                      0);
}

std::string TFrameSintegra10::CodNaturezaOperacao() const { return Codigo(cbCampo11); }
std::string TFrameSintegra10::CodFinalidadeArquivo() const { return Codigo(cbCampo12); }

}  // namespace quarv
