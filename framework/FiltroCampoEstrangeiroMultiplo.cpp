/*
 * Keeps a list of codes picked through an inner foreign-key filter, as display lines in ListaItens
 * and as integers in FCodigos. Adicionar takes the inner filter's current code and description,
 * refuses a missing or repeated one, and appends to both stores; ExcluirItem and LimparLista
 * shrink both again. These three end in alterado, so the owner's handler runs after the two stores
 * agree.
 */
#include "framework/FiltroCampoEstrangeiroMultiplo.h"

#include "platform/rtl/Format.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

TFrameFiltroCampoEstrangeiroMultiplo::TFrameFiltroCampoEstrangeiroMultiplo(ui::TComponent* AOwner)
    : ui::TFrame(AOwner) {
    SetBounds(0, 0, 428, 140);
    FrameCampoEstrangeiro = ui::Place<TFrameFiltroCampoEstrangeiroLabelTop>(this, this, "FrameCampoEstrangeiro", 0, 0,
                                                                            398, 38);
    ListaItens = ui::Place<ui::TListBox>(this, this, "ListaItens", 0, 42, 398, 98);
    // Builds one side button and wires it to a method of this frame. The click handler outlives
    // the constructor, so it captures this and the method pointer by value; the outer lambda may
    // capture by reference because it runs only here.
    auto botao = [&](const char* nome, int y, const char* dica, const char* glifo, void (TFrameFiltroCampoEstrangeiroMultiplo::*acao)()) {
        auto* b = ui::Place<ui::TSpeedButton>(this, this, nome, 402, y, 23, 22);
        b->Flat = true;
        b->SetHint(dica);
        ui::LoadStockGlyph(b->Glyph(), glifo);
        b->ShowHint = true;
        b->OnClick = [this, acao](ui::TObject*) { (this->*acao)(); };
        return b;
    };
    btnAdicionar = botao("btnAdicionar", 16, "Adicionar", "add", &TFrameFiltroCampoEstrangeiroMultiplo::Adicionar);
    btnExcluir = botao("btnExcluir", 42, "Exluir Item", "remove", &TFrameFiltroCampoEstrangeiroMultiplo::ExcluirItem);
    btnLimpar = botao("btnLimpar", 66, "Limpar Lista", "clear", &TFrameFiltroCampoEstrangeiroMultiplo::LimparLista);
}

void TFrameFiltroCampoEstrangeiroMultiplo::Inicializar(std::string_view Caption, TDMCadastro* DataModule,
                                                       std::string_view CampoCodigo, std::string_view CampoDescricao,
                                                       std::string_view DisplayFormat, TFormRelacionado ClasseForm) {
    FrameCampoEstrangeiro->Inicializar(Caption, DataModule, CampoCodigo, CampoDescricao, DisplayFormat,
                                       std::move(ClasseForm));
    FCodigos.clear();
}

// The code as the list shows it: with format "00000" code 501 gives "00501", and with no format
// "501". Adicionar and ExcluirItem must both go through here, since removal finds the code by
// comparing this text.
std::string TFrameFiltroCampoEstrangeiroMultiplo::formatar(int codigo) const {
    const std::string& f = FrameCampoEstrangeiro->DisplayFormat();
    return f.empty() ? rtl::IntToStr(codigo) : rtl::FormatFloat(f, codigo);
}

void TFrameFiltroCampoEstrangeiroMultiplo::alterado() {
    if (FOnAlterar) FOnAlterar(this);
}

void TFrameFiltroCampoEstrangeiroMultiplo::Adicionar() {
    TFrameFiltroCampoEstrangeiro& f = *FrameCampoEstrangeiro;
    const int codigo = f.GetCodigo();
    if (codigo == 0) throw rtl::Exception(rtl::Format("%s não informado", {f.Caption()}));
    const std::string linha = formatar(codigo) + " - " + f.Descricao();
    // Duplicates are found by the whole line, code and description together. The check comes
    // before either store is touched, so a refused item leaves list and codes as they were.
    for (int i = 0; i < ListaItens->Count(); ++i)
        if (ListaItens->Items()[i] == linha)
            throw rtl::Exception(rtl::Format("%s %s já está na lista", {f.Caption(), linha}));
    ListaItens->Items().Add(linha);
    FCodigos.push_back(codigo);
    alterado();
    // Cleared after the event, so a handler still finds the added code in the inner filter; focus
    // then returns to it for the next code.
    f.Limpar();
    f.SetFocus();
}

void TFrameFiltroCampoEstrangeiroMultiplo::ExcluirItem() {
    const int i = ListaItens->ItemIndex();
    if (i < 0) return;
    const std::string linha = ListaItens->Items()[i];
    // The code is the text before the first separator: "00501 - ALFA" gives "00501". FCodigos is
    // then searched for the code that formats to the same text.
    const auto p = linha.find(" - ");
    const std::string texto = p == std::string::npos ? linha : linha.substr(0, p);
    for (auto it = FCodigos.begin(); it != FCodigos.end(); ++it)
        if (formatar(*it) == texto) {
            FCodigos.erase(it);
            break;
        }
    ListaItens->Items().Delete(i);
    alterado();
}

void TFrameFiltroCampoEstrangeiroMultiplo::LimparLista() {
    ListaItens->Items().Clear();
    FCodigos.clear();
    alterado();
}

// Unlike LimparLista, this also empties the inner filter and does not call alterado.
void TFrameFiltroCampoEstrangeiroMultiplo::Limpar() {
    FrameCampoEstrangeiro->Limpar();
    ListaItens->Items().Clear();
    FCodigos.clear();
}

}  // namespace quarv
