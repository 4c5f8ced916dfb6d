#pragma once
// For the data modules: the register window of a main-menu screen opened on
// a module of theirs (a missing bank or issuer registered on the spot, a
// saved record shown for completion), without their reaching the window
// classes.
namespace quarv {

struct TTela;
class TDMCadastro;

// Modal, a new instance; FecharAoGravar: the window closes after a save.
// Nothing happens when tela is null.
void AbrirCadastroModal(const TTela* Tela, TDMCadastro* DM, bool FecharAoGravar = true);

}  // namespace quarv
