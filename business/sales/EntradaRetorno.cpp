/*
 * Holds a new purchase entry in a TDMCompras it owns; callers can fill in more through DM before
 * Abrir shows it.
 */
#include "business/sales/EntradaRetorno.h"

#include "business/purchases/DadosCompras.h"
#include "framework/AbrirCadastro.h"

namespace quarv {

TEntradaRetorno::TEntradaRetorno(const std::string& Tipo, int Fornecedor, db::TIBDatabase* BancoDados)
    : DM(ui::New<TDMCompras>(nullptr, BancoDados)) {
    try {
        DM->Novo();
        DM->TabelaPrincipal.FieldByName("TIPO")->SetAsString(Tipo);
        if (Fornecedor > 0) DM->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(Fornecedor);
    } catch (...) {
        // The destructor does not run when the constructor throws, so DM is freed here.
        ui::Free(DM);
        throw;
    }
}

TEntradaRetorno::~TEntradaRetorno() { ui::Free(DM); }

void TEntradaRetorno::Abrir() {
    AbrirCadastroModal("EntradasCompras1", *DM, false);
    if (DM->EmEdicao()) DM->Desistir();
}

}  // namespace quarv
