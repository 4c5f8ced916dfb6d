/*
 * Collects several employees through the single-employee frame, showing them as lines in a list
 * box and handing their codes to the host's vector when one is bound. Adicionar writes each line
 * with the code in front, and Remover reads the codes back from that text, so the line format and
 * the cut in Remover must change together. Limpar resets everything and applies the user's rights
 * again.
 */
#include "framework/filtroFuncionarios.h"

#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/filtroFuncionario.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TframeFiltroFuncionarios::TframeFiltroFuncionarios(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("frameFiltroFuncionarios");
    frameFuncionario = ColocarFrame<TFrameFiltroFuncionario>(this, this, "frameFuncionario", 0, 0, 400);
    const int topo = frameFuncionario->Height() + 4;
    SetBounds(0, 0, 470, topo + 84);
    btnAdicionar = ui::Place<ui::TButton>(this, this, "btnAdicionar", 406, 0, 60, 23, "Adic.");
    btnAdicionar->OnClick = [this](ui::TObject*) { Adicionar(); };
    lbFuncionarios = ui::Place<ui::TListBox>(this, this, "lbFuncionarios", 0, topo, 400, 80);
    btnRemover = ui::Place<ui::TButton>(this, this, "btnRemover", 406, topo, 60, 23, "Rem.");
    btnRemover->OnClick = [this](ui::TObject*) { Remover(); };
}

void TframeFiltroFuncionarios::SetCaption(std::string_view s) { frameFuncionario->SetCaption(s); }

void TframeFiltroFuncionarios::SetFocus() { frameFuncionario->SetFocus(); }

void TframeFiltroFuncionarios::Limpar() {
    frameFuncionario->Limpar();
    lbFuncionarios->Clear();
    if (Funcionarios) Funcionarios->clear();
    const bool livre = Usuario.Master != 0 || Usuario.ConsultarOutrosVendedores != 0;
    // Set before the call to Adicionar below, which reads this button's state to decide whether to
    // clear the employee frame.
    btnAdicionar->SetEnabled(livre);
    btnRemover->SetEnabled(livre);
    lbFuncionarios->SetEnabled(livre);
    // Such a user can only filter by himself.
    if (!livre) Adicionar();
}

void TframeFiltroFuncionarios::Adicionar() {
    const int codigo = frameFuncionario->GetCodigo();
    // Code 0 means no employee is chosen: nothing is added and the focus just goes back to the
    // frame.
    if (codigo > 0) {
        // The code is padded with zeros to five digits, so 42 gives "00042 - " and the name.
        // Duplicates are found by comparing this whole line.
        const std::string linha = rtl::Format("%5.5d", {codigo}) + " - " + frameFuncionario->Descricao();
        if (lbFuncionarios->Items().IndexOf(linha) >= 0) {
            ui::MessageDlg("Item já está na lista", ui::mtError, ui::mbOK);
        } else {
            if (Funcionarios) Funcionarios->push_back(codigo);
            lbFuncionarios->Items().Add(linha);
            // The user who may only see himself keeps himself in the filter.
            if (btnAdicionar->Enabled()) frameFuncionario->Limpar();
        }
    }
    SetFocus();
}

void TframeFiltroFuncionarios::Remover() {
    const int i = lbFuncionarios->ItemIndex();
    if (i < 0) return;
    lbFuncionarios->Items().Delete(i);
    // With no vector bound, the list box alone holds the choice.
    if (!Funcionarios) return;
    Funcionarios->clear();
    for (int l = 0; l < lbFuncionarios->Items().Count(); ++l)
        Funcionarios->push_back(rtl::StrToIntDef(rtl::Copy(lbFuncionarios->Items()[l], 1, 5), 0));
}

}  // namespace quarv
