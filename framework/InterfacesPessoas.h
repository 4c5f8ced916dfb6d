#pragma once
// The employee and client look-up modules of the people registers, as the
// filter frames use them. The people subsystem registers them at start-up;
// until then the frames work without a register (nothing is found).
#include "framework/Interfaces.h"

namespace quarv {

class IServicosPessoas {
public:
    virtual ~IServicosPessoas() = default;
    // The employees look-up module (FUNCIONARIOS with the person's row; key
    // CODIGO, name NOME_RAZAOSOCIAL). Owned by dono; internal mode when
    // modoInterno. A new module lists inactive employees too.
    virtual TDMCadastro* CriarDMFuncionarios(ui::TComponent* dono, bool modoInterno) = 0;
    // False: later searches leave out inactive employees.
    virtual void SetMostrarInativosFuncionarios(TDMCadastro& funcionarios, bool mostrar) = 0;
    // The clients look-up module (CLIENTES with the person's row; key
    // CODIGO, name NOME_RAZAOSOCIAL). Owned by dono; internal mode when
    // modoInterno.
    virtual TDMCadastro* CriarDMClientes(ui::TComponent* dono, bool modoInterno) = 0;
    // Later searches leave out clients of situation "I" (inactive) / "N"
    // (blacklisted) while set.
    virtual void SetOcultarInativos(TDMCadastro& clientes, bool ocultar) = 0;
    virtual void SetOcultarBloqueados(TDMCadastro& clientes, bool ocultar) = 0;
};

// Registered by the people subsystem at start-up (null: not available).
void RegistrarServicosPessoas(IServicosPessoas* servicos);
IServicosPessoas& ServicosPessoas();
bool ServicosPessoasDisponiveis();

}  // namespace quarv
