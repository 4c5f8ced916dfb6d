/*
 * Edits a list of texts kept as one string with ";" between items. LerListaTexto splits that
 * string into the list box and EscreverListaTexto joins it again, with quotes when UsarAspas is
 * set. In between, the edit box holds the text to add or to put in place of the selected line. The
 * handlers set which buttons are enabled, so the order in which they change text and buttons
 * matters.
 */
#include "framework/ListaGenericaDialog.h"

#include <algorithm>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// Counts the space and control characters as blank. The cast matters where char is signed:
// accented letters have bytes above 127, which would be negative and pass as blanks.
bool branco(char c) { return static_cast<unsigned char>(c) <= ' '; }

ui::TButton* botaoLista(TdlgListaGenerica& dlg, const char* nome, const char* texto, int y) {
    auto* b = ui::Place<ui::TButton>(dlg.pnlDialog, &dlg, nome, 348, y, 80, 25, texto);
    return b;
}

}  // namespace

// Reads a;"b;c"; d as three items: a, b;c and d. Blanks after a separator are skipped, which also
// lets a quote that follows them open a quoted item. An empty text gives no items.
std::vector<std::string> LerListaTexto(std::string_view texto) {
    std::vector<std::string> itens;
    size_t p = 0;
    const size_t n = texto.size();
    while (p < n) {
        std::string item;
        if (texto[p] == '"') {
            for (++p; p < n; ++p) {
                if (texto[p] != '"') {
                    item.push_back(texto[p]);
                } else if (p + 1 < n && texto[p + 1] == '"') {
                    // A doubled quote inside quotes stands for one, so "x""y" reads as x"y; a
                    // single one closes the item.
                    item.push_back('"');
                    ++p;
                } else {
                    ++p;
                    break;
                }
            }
            // Anything between the closing quote and the ";" is part of the item.
            while (p < n && texto[p] != ';') item.push_back(texto[p++]);
        } else {
            const size_t inicio = p;
            while (p < n && texto[p] != ';') ++p;
            item.assign(texto.substr(inicio, p - inicio));
        }
        itens.push_back(std::move(item));
        if (p < n) {   // at a ";"
            ++p;
            // A separator at the very end announces one more, empty item: "a;" gives a and an
            // empty text.
            if (p == n) itens.emplace_back();
            while (p < n && branco(texto[p])) ++p;
        }
    }
    return itens;
}

std::string EscreverListaTexto(const std::vector<std::string>& itens, bool aspas) {
    std::string r;
    bool primeiro = true;
    for (const std::string& i : itens) {
        const std::string t = rtl::Trim(i);
        // Blank items vanish from the plain form but are kept as "" in the quoted one, where they
        // can be read back.
        if (!aspas && t.empty()) continue;
        if (!primeiro) r += ';';
        primeiro = false;
        if (aspas)
            r += '"' + rtl::StringReplace(t, "\"", "\"\"", rtl::rfReplaceAll) + '"';
        else
            r += t;
    }
    return r;
}

TdlgListaGenerica::TdlgListaGenerica(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgListaGenerica");
    SetCaption("Lista");
    edDescricao = ui::Place<ui::TEdit>(pnlDialog, this, "edDescricao", 8, 8, 332, 21);
    edDescricao->OnChange = [this](ui::TObject*) { TextoAlterado(); };
    lstItens = ui::Place<ui::TListBox>(pnlDialog, this, "lstItens", 8, 36, 332, 220);
    lstItens->OnClick = [this](ui::TObject*) { LinhaClicada(); };
    btnAdicionar = botaoLista(*this, "btnAdicionar", "&Adicionar", 6);
    btnAdicionar->OnClick = [this](ui::TObject*) { Adicionar(); };
    btnAlterar = botaoLista(*this, "btnAlterar", "A&lterar", 36);
    btnAlterar->OnClick = [this](ui::TObject*) { Alterar(); };
    btnRemover = botaoLista(*this, "btnRemover", "&Remover", 66);
    btnRemover->OnClick = [this](ui::TObject*) { Remover(); };
    btnAdicionar->SetEnabled(false);
    btnAlterar->SetEnabled(false);
    btnRemover->SetEnabled(false);
}

// Loads the items as they are: neither ValidarItem nor the check for repeats runs here.
void TdlgListaGenerica::SetItens(const std::string& Itens) {
    lstItens->Items().Clear();
    for (const std::string& i : LerListaTexto(Itens)) lstItens->Items().Add(i);
}

std::string TdlgListaGenerica::GetItens() const {
    return EscreverListaTexto(lstItens->Items().ToVector(), UsarAspas);
}

// Ignores case, so "Abc" and "ABC" count as the same item. Gives the first match, or -1.
int TdlgListaGenerica::Indice(const std::string& Item) const {
    for (int i = 0; i < lstItens->Items().Count(); ++i)
        if (rtl::SameText(lstItens->Items()[i], Item)) return i;
    return -1;
}

void TdlgListaGenerica::TextoAlterado() {
    btnAdicionar->SetEnabled(!edDescricao->Text().empty());
    // The text may no longer be that of the selected line, so removing needs a new click on it.
    btnRemover->SetEnabled(false);
}

void TdlgListaGenerica::Adicionar() {
    const std::string item = rtl::Trim(edDescricao->Text());
    // Both checks come before the list is touched, so an exception leaves it unchanged and the
    // typed text in place.
    ValidarItem(item);
    if (Indice(item) >= 0) throw rtl::Exception(MsgItemRepetido());
    lstItens->Items().Add(item);
    if (edDescricao->CanFocus()) edDescricao->SetFocus();
}

void TdlgListaGenerica::LinhaClicada() {
    const int i = lstItens->ItemIndex();
    if (i < 0) return;
    edDescricao->SetText(lstItens->Items()[i]);
    if (edDescricao->CanFocus()) edDescricao->SetFocus();
    // Enabled only after SetText, because a text change handled by TextoAlterado switches
    // btnRemover off.
    btnAlterar->SetEnabled(true);
    btnRemover->SetEnabled(true);
}

void TdlgListaGenerica::Alterar() {
    const int i = lstItens->ItemIndex();
    if (i < 0) return;
    const std::string item = edDescricao->Text();
    ValidarItem(item);
    if (item == lstItens->Items()[i]) return;
    const int outro = Indice(item);
    // A match on the selected line itself is allowed, so "abc" can become "ABC".
    if (outro >= 0 && outro != i) throw rtl::Exception(MsgItemRepetido());
    lstItens->Items().SetStrings(i, item);
    if (edDescricao->CanFocus()) edDescricao->SetFocus();
}

void TdlgListaGenerica::Remover() {
    const int i = lstItens->ItemIndex();
    if (i < 0) return;
    lstItens->Items().Delete(i);
    // Selects the line that moved up, or the new last one: deleting index 2 of three lines selects
    // 1. Deleting the only line gives -1, no selection, and LinhaClicada then returns at once,
    // which is why the buttons are switched off below.
    lstItens->SetItemIndex(std::min(i, lstItens->Items().Count() - 1));
    LinhaClicada();
    if (lstItens->ItemIndex() < 0) {
        btnAlterar->SetEnabled(false);
        btnRemover->SetEnabled(false);
    }
}

}  // namespace quarv
