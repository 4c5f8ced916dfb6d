/*
 * Sets up the foreign-field filter for clients on a data module made by the people services, and
 * turns its two "show" flags into "hide" settings on that module.
 */
#include "framework/filtroCliente.h"

#include "framework/InterfacesPessoas.h"

namespace quarv {

TFrameFiltroCliente::TFrameFiltroCliente(ui::TComponent* AOwner) : TFrameFiltroCampoEstrangeiro(AOwner) {
    TDMCadastro* dm = ServicosPessoasDisponiveis() ? ServicosPessoas().CriarDMClientes(this, nullptr, false) : nullptr;
    Inicializar("Cliente", dm, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    SetMostrarInativos(false);
    SetMostrarNegativados(true);
}

void TFrameFiltroCliente::SetMostrarInativos(bool v) {
    FMostrarInativos = v;
    // The service takes the opposite sense, so showing (true) is passed as hide false; without a
    // module just the flag changes.
    if (FDataModule) ServicosPessoas().SetOcultarInativos(*FDataModule, !v);
}

void TFrameFiltroCliente::SetMostrarNegativados(bool v) {
    FMostrarNegativados = v;
    if (FDataModule) ServicosPessoas().SetOcultarBloqueados(*FDataModule, !v);
}

}  // namespace quarv
