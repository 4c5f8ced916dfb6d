/*
 * Points the shared lookup frame at employees and decides, on Limpar, whether the choice is open
 * or pinned to the current user.
 */
#include "framework/filtroFuncionario.h"

#include "common/Usuario.h"
#include "framework/InterfacesPessoas.h"

namespace quarv {

TFrameFiltroFuncionario::TFrameFiltroFuncionario(ui::TComponent* AOwner) : TFrameFiltroCampoEstrangeiro(AOwner) {
    TDMCadastro* dm = nullptr;
    if (ServicosPessoasDisponiveis()) {
        dm = ServicosPessoas().CriarDMFuncionarios(this, nullptr, true);
        // Inactive employees are found from the start; SetMostrarInativos can change this later.
        ServicosPessoas().SetMostrarInativosFuncionarios(*dm, true);
    }
    Inicializar("Funcionário", dm, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
}

void TFrameFiltroFuncionario::Limpar() {
    // The rights are read only here, so a change to Usuario or to FLiberado takes effect at the
    // next Limpar.
    const bool livre = FLiberado || Usuario.Master != 0 || Usuario.ConsultarOutrosVendedores != 0;
    SetEnabled(livre);
    const ui::TColor cor = livre ? ui::clWindow : ui::clBtnFace;
    edCodigo->SetColor(cor);
    edDescricao->SetColor(cor);
    if (livre) TFrameFiltroCampoEstrangeiro::Limpar();
    else SetCodigo(Usuario.Codigo);
}

void TFrameFiltroFuncionario::SetFocus() {
    if (edCodigo->CanFocus()) TFrameFiltroCampoEstrangeiro::SetFocus();
}

void TFrameFiltroFuncionario::SetMostrarInativos(bool v) {
    if (FDataModule) ServicosPessoas().SetMostrarInativosFuncionarios(*FDataModule, v);
}

}  // namespace quarv
