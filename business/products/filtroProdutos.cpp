/*
 * Collects product codes in a list box and, in parallel, in an array owned by the host. Text from
 * the inner product frame arrives in Produto; the add button or Enter splits it into codes, and
 * each is cut to 16 characters, looked up for its description and appended to both places. Removal
 * finds the code again from the text of the selected entry, so the "code - description" form of
 * the entries matters. OnListaChange fires after an add, a removal or a clear, once per action
 * however many codes it handled.
 */
#include "business/products/filtroProdutos.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/filtroProduto.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TframeFiltroProdutos::TframeFiltroProdutos(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("frameFiltroProdutos");
    SetBounds(0, 0, 520, 150);
    frameProduto = ColocarFrame<TframeFiltroProduto>(this, this, "frameProduto", 0, 0);
    // The inner frame receives the address of this string, and the add button and the Enter
    // handlers read the string rather than the edit box.
    frameProduto->Produto = &Produto;
    btAddProduto = ui::Place<ui::TButton>(this, this, "btAddProduto", 426, 0, 90, 23, "Adicionar");
    btAddProduto->OnClick = [this](ui::TObject*) { btAddProdutoClick(); };
    lbProdutos = ui::Place<ui::TListBox>(this, this, "lbProdutos", 0, 28, 420, 120);
    btExcluirProduto = ui::Place<ui::TButton>(this, this, "btExcluirProduto", 426, 28, 90, 23, "Exluir Item");
    btExcluirProduto->OnClick = [this](ui::TObject*) { btExcluirProdutoClick(); };
    btLimparLista = ui::Place<ui::TButton>(this, this, "btLimparLista", 426, 56, 90, 23, "Limpar Lista");
    btLimparLista->OnClick = [this](ui::TObject*) { btLimparListaClick(); };
    // Enter reaches the code's box: while it has the focus the window does
    // not take the keys first (a selection window moves on with Enter).
    ui::TEdit* ed = frameProduto->edProduto;
    // The two handlers nest around the ones already there: on entry the earlier handler runs
    // before KeyPreview is saved and switched off, on exit KeyPreview is put back before the
    // earlier handler runs. The saved value is only meaningful between the two.
    ed->OnEnter = [this, antes = ed->OnEnter](ui::TObject* s) {
        if (antes) antes(s);
        if (ui::TCustomForm* f = ParentForm()) {
            FPreviaDaJanela = f->KeyPreview;
            f->KeyPreview = false;
        }
    };
    ed->OnExit = [this, antes = ed->OnExit](ui::TObject* s) {
        if (ui::TCustomForm* f = ParentForm()) f->KeyPreview = FPreviaDaJanela;
        if (antes) antes(s);
    };
    SetEnterAdiciona();
}

// Counts the host's array and not the list box, so it gives 0 until an array is set.
int TframeFiltroProdutos::Count() const { return Produtos ? static_cast<int>(Produtos->size()) : 0; }

void TframeFiltroProdutos::alterada() {
    if (OnListaChange) OnListaChange(this);
}

void TframeFiltroProdutos::Limpar() {
    if (Produtos) Produtos->clear();
    frameProduto->Limpar();
    lbProdutos->Clear();
    alterada();
}

void TframeFiltroProdutos::SetFocus() { frameProduto->SetFocus(); }

void TframeFiltroProdutos::btAddProdutoClick() {
    const std::string texto = rtl::Trim(Produto);
    if (texto.empty()) {
        ui::MessageDlg(MsgInformeProdutoAdicionar, ui::mtWarning, ui::mbOK);
        return;
    }
    // Several codes pasted at once are each an entry: apart by line breaks,
    // tabs, commas or semicolons (a spreadsheet's column or row), or by
    // blanks when each piece is a registered code; a text that is itself a
    // registered code is one.
    std::vector<std::string> codigos;
    // Adding one separator to the end of the text flushes the last piece without a special case
    // after the loop. Pieces are trimmed and blank ones dropped, so "A1,,B2" gives A1 and B2.
    auto partes = [](const std::string& t, const char* separadores) {
        std::vector<std::string> r;
        std::string atual;
        for (char c : t + separadores[0]) {
            if (std::strchr(separadores, c)) {
                if (!rtl::Trim(atual).empty()) r.push_back(rtl::Trim(atual));
                atual.clear();
            } else {
                atual += c;
            }
        }
        return r;
    };
    // The whole text is tried first because a registered code may itself contain a blank or a
    // comma and must not be split.
    if (produtoCadastrado(texto)) {
        codigos.push_back(texto);
    } else {
        for (const std::string& p : partes(texto, "\n\r\t,;")) {
            const std::vector<std::string> pedacos = partes(p, " ");
            // Blanks separate codes only if there are at least two pieces, each is registered and
            // the piece as a whole is not. With 10, 20 and 30 registered, "10 20;30" gives three
            // entries; if 20 were unknown, "10 20" would stay one entry.
            bool todos = pedacos.size() > 1 && !produtoCadastrado(p);
            for (const std::string& c : pedacos) todos = todos && produtoCadastrado(c);
            if (todos) codigos.insert(codigos.end(), pedacos.begin(), pedacos.end());
            else codigos.push_back(p);
        }
    }
    // The notification waits for the end of the loop, so the host sees the finished list once.
    for (const std::string& c : codigos) adicionar(c);
    alterada();
    frameProduto->Limpar();
    frameProduto->SetFocus();
}

// Looks up the first 16 characters, the same cut that adicionar makes, so both judge the same
// code. Without a database it answers false.
bool TframeFiltroProdutos::produtoCadastrado(const std::string& codigo) {
    bool achou = false;
    if (db::TIBDatabase* bd = GetBancoDados())
        ConsultarLinhas(
            "select 1 from PRODUTOS where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(rtl::Copy(codigo, 1, 16)); },
            [&](db::TIBSQL&) { achou = true; }, bd);
    return achou;
}

void TframeFiltroProdutos::adicionar(const std::string& texto) {
    // A product code holds 16 characters: a longer text is cut before it is
    // looked up, so the list and the host's array name the same code.
    const std::string codigo = rtl::Copy(texto, 1, 16);
    std::string descricao;
    if (db::TIBDatabase* bd = GetBancoDados())
        ConsultarLinhas(
            "select DESCRICAO from PRODUTOS where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(codigo); },
            [&](db::TIBSQL& q) { descricao = q.Fields(0)->AsString(); }, bd);
    const std::string entrada = codigo + " - " + descricao;
    // Duplicates are recognised by the full entry text. The array grows only in the branch that
    // adds to the list box, which keeps both in the same order.
    if (lbProdutos->Items().IndexOf(entrada) >= 0) {
        ui::MessageDlg("Produto " + entrada + " já está na lista!", ui::mtWarning, ui::mbOK);
    } else {
        lbProdutos->Items().Add(entrada);
        if (Produtos) Produtos->push_back(codigo);
    }
}

void TframeFiltroProdutos::btExcluirProdutoClick() {
    const int i = lbProdutos->ItemIndex();
    if (i < 0) return;
    const std::string entrada = lbProdutos->Items()[i];
    // The first " - " ends the code: "123 - Camisa" gives position 3 and the code "123". The entry
    // must be read before it is deleted from the list box.
    const size_t p = entrada.find(" - ");
    const std::string codigo = p == std::string::npos ? entrada : entrada.substr(0, p);
    if (Produtos)
        for (auto it = Produtos->begin(); it != Produtos->end(); ++it)
            if (*it == codigo) {
                Produtos->erase(it);
                // Erasing invalidates the iterator, so the loop has to stop here.
                break;
            }
    lbProdutos->Items().Delete(i);
    alterada();
}

void TframeFiltroProdutos::SetEnterAdiciona() {
    // Enter is taken as it goes down, before a dialog's default button takes
    // it: the code typed is added, an empty box moves on.
    ui::TEdit* ed = frameProduto->edProduto;
    // Plain Enter is consumed by zeroing the key; other keys, and Enter with a modifier, go on to
    // the handler that was there before. Calling this method again therefore wraps the current
    // handler instead of losing it.
    ed->OnKeyDown = [this, antes = ed->OnKeyDown](ui::TObject* s, ui::TKey& k, ui::TShiftState shift) {
        if (k != ui::VK_RETURN || shift != 0) {
            if (antes) antes(s, k, shift);
            return;
        }
        k = 0;
        if (!rtl::Trim(Produto).empty()) btAddProdutoClick();
        else if (ui::TCustomForm* f = ParentForm()) f->SelectNext(frameProduto->edProduto, true, true);
    };
    // Makes the same choice when Enter arrives as a character instead of a key code.
    ed->OnKeyPress = [this](ui::TObject*, char32_t& Key) {
        if (Key != U'\r') return;
        Key = 0;
        if (!rtl::Trim(Produto).empty()) btAddProdutoClick();
        else if (ui::TCustomForm* f = ParentForm()) f->SelectNext(frameProduto->edProduto, true, true);
    };
}

// Unlike Limpar, this leaves the product being typed in its box.
void TframeFiltroProdutos::btLimparListaClick() {
    lbProdutos->Clear();
    if (Produtos) Produtos->clear();
    alterada();
}

}  // namespace quarv
