#include "framework/AbrirCadastro.h"

#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/UnitMCadastro.h"

namespace quarv {

void AbrirCadastroModal(const TTela* Tela, TDMCadastro* DM, bool FecharAoGravar) {
    if (!Tela) return;
    AbrirFormCadastro(ClasseFormCadastroDeTela(Tela), DM, true, FecharAoGravar, true);
}

}  // namespace quarv
