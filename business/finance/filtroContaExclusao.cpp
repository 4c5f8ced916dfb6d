/*
 * Edits a list of account codes through a modal window. The owner fills Contas before showing it;
 * on show, the codes are turned into display lines, and adding or removing changes Contas and the
 * list box together. Entry i of one must always match entry i of the other, since removal uses the
 * list box index on both. The account filter serves both to pick a new account and to look up the
 * text of the stored ones.
 */
#include "business/finance/filtroContaExclusao.h"

#include <algorithm>

#include "business/finance/filtroConta.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/LayoutForm.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFiltroContaExclusaoDialog::TFiltroContaExclusaoDialog(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FiltroContaExclusaoDialog");
    SetCaption("Lista de exclusão");
    SetClientWidth(440);
    SetClientHeight(300);
    FrameConta = ColocarFrame<TframeFiltroConta>(this, this, "FrameConta", 8, 8);
    FrameConta->BancoDados = GetBancoDados();
    // The cash account may be excluded too, while accounts whose SITUACAO is not 1 are not
    // offered.
    FrameConta->SetIncluirContaCaixa(true);
    FrameConta->SetMostrarSituacao(false);
    btnAdicionar = ui::Place<ui::TButton>(this, this, "btnAdicionar", 352, 6, 80, 25, "&Adicionar");
    btnAdicionar->OnClick = [this](ui::TObject*) { btnAdicionarClick(); };
    lbContas = ui::Place<ui::TListBox>(this, this, "lbContas", 8, 40, 424, 216);
    pmContas = new ui::TPopupMenu(this);
    pmContas->SetName("pmContas");
    // Builds a menu item owned by the form and appends it to the popup. The action is moved into
    // the click handler, so it lives as long as the item.
    auto item = [this](const char* nome, const char* texto, std::function<void()> f) {
        auto* m = new ui::TMenuItem(this);
        m->SetName(nome);
        m->SetCaption(texto);
        m->OnClick = [f = std::move(f)](ui::TObject*) { f(); };
        pmContas->Items().Add(m);
        return m;
    };
    Remover1 = item("Remover1", "&Remover", [this] { Remover(); });
    LimparLista1 = item("LimparLista1", "&Limpar lista", [this] { LimparLista(); });
    lbContas->SetPopupMenu(pmContas);
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 352, 266, 80, 25, "&Fechar");
    btnFechar->OnClick = [this](ui::TObject*) { SetModalResult(ui::mrOk); };
    RestaurarLayoutForm(*this);
    // Filling waits for the show event because Contas is still empty while the constructor runs.
    OnShow = [this](ui::TObject*) { preencher(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarLayoutForm(*this); };
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        if (k == '\r') {
            // Clearing the key stops the focused control from handling Enter as well; the focus
            // moves on instead.
            k = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
}

// Code 12 with number 345 and bank ABC gives "00012 - 345:ABC". Without a bank name the colon goes
// too, giving "00012 - 345". An empty number box gives an empty line, which callers take as no
// account.
std::string TFiltroContaExclusaoDialog::linhaConta() const {
    if (rtl::Trim(FrameConta->edNumConta->Text()).empty()) return {};
    std::vector<std::string> partes;
    for (const std::string& p : {rtl::Trim(FrameConta->edNumConta->Text()), rtl::Trim(FrameConta->edNomeBanco->Text())})
        if (!p.empty()) partes.push_back(p);
    return rtl::Format("%5.5d - %s", {FrameConta->CodigoConta, rtl::JoinStrings(partes, ":")});
}

// Each code is put through the filter frame to get its line. Codes that are not integers, or whose
// account the filter does not find, are dropped from Contas as well, so that the indexes keep
// matching: "12", "x", "40" becomes "12", "40" if both accounts exist and are active.
void TFiltroContaExclusaoDialog::preencher() {
    lbContas->Items().Clear();
    std::vector<std::string> mostradas;
    for (const std::string& codigo : Contas) {
        int c = 0;
        if (!rtl::TryStrToInt(codigo, c)) continue;
        FrameConta->SetConta(c);
        const std::string linha = linhaConta();
        if (linha.empty()) continue;
        mostradas.push_back(codigo);
        lbContas->Items().Add(linha);
    }
    Contas = std::move(mostradas);
    FrameConta->Limpar();
}

void TFiltroContaExclusaoDialog::btnAdicionarClick() {
    const std::string linha = linhaConta();
    if (linha.empty()) return;
    const std::string codigo = rtl::IntToStr(FrameConta->CodigoConta);
    // The duplicate check comes before either list is touched, so the exception leaves both
    // unchanged and the typed account in place.
    if (std::find(Contas.begin(), Contas.end(), codigo) != Contas.end())
        throw rtl::Exception("Item já está adicionado à lista");
    Contas.push_back(codigo);
    lbContas->Items().Add(linha);
    FrameConta->Limpar();
    FrameConta->edNumConta->SetFocus();
}

void TFiltroContaExclusaoDialog::Remover() {
    const int i = lbContas->ItemIndex();
    // With nothing selected the index is -1 and nothing is removed.
    if (i < 0 || i >= static_cast<int>(Contas.size())) return;
    Contas.erase(Contas.begin() + i);
    lbContas->Items().Delete(i);
}

void TFiltroContaExclusaoDialog::LimparLista() {
    Contas.clear();
    lbContas->Items().Clear();
}

}  // namespace quarv
