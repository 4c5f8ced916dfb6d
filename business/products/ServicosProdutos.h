#pragma once
// What the products subsystem offers the rest of the program at start-up:
// the product module for look-ups (IServicosProdutos) and the register window.

namespace quarv {

// Registers the products services and the screen of ProdutosServios1.
void RegistrarCadastrosProdutos();

}  // namespace quarv
