#pragma once
// The employee and client look-up modules of the people registers, as the
// filter frames use them, and the windows the people data modules open. The
// people subsystem registers them at start-up; until then the frames work
// without a register (nothing is found) and the windows are not available.
#include <string>

#include "framework/Interfaces.h"

namespace ui {
class TBitmap;
class TComponent;
}  // namespace ui

namespace quarv {

class TDMCadastro;

class IServicosPessoas {
public:
    virtual ~IServicosPessoas() = default;
    // The employees look-up module (FUNCIONARIOS with the person's row; key
    // CODIGO, name NOME_RAZAOSOCIAL). Owned by dono; internal mode when
    // modoInterno. A new module lists inactive employees too.
    virtual TDMCadastro* CriarDMFuncionarios(ui::TComponent* dono, db::TIBDatabase* bd, bool modoInterno) = 0;
    // False: later searches leave out inactive employees.
    virtual void SetMostrarInativosFuncionarios(TDMCadastro& funcionarios, bool mostrar) = 0;
    // The clients look-up module (CLIENTES with the person's row; key
    // CODIGO, name NOME_RAZAOSOCIAL). Owned by dono; internal mode when
    // modoInterno.
    virtual TDMCadastro* CriarDMClientes(ui::TComponent* dono, db::TIBDatabase* bd, bool modoInterno) = 0;
    // Later searches leave out clients of situation "I" (inactive) / "N"
    // (blacklisted) while set.
    virtual void SetOcultarInativos(TDMCadastro& clientes, bool ocultar) = 0;
    virtual void SetOcultarBloqueados(TDMCadastro& clientes, bool ocultar) = 0;
};

// Registered by the people subsystem at start-up (null: not available).
void RegistrarServicosPessoas(IServicosPessoas* servicos);
IServicosPessoas& ServicosPessoas();
bool ServicosPessoasDisponiveis();

// The windows the people data modules open.
class IJanelasPessoas {
public:
    virtual ~IJanelasPessoas() = default;
    // "E-mails adicionais": the list (one text, ";" between addresses)
    // edited in its window; false, leaving it as it was, when cancelled.
    virtual bool EditarEmails(std::string& emails) = 0;
    // The groups chosen among the available ones (one letter each), the
    // current ones ticked; false when cancelled.
    virtual bool EscolherGrupos(const std::string& disponiveis, std::string& selecionados) = 0;
    // A photo taken with the webcam; false when none was taken.
    virtual bool CapturarFotoWebCam(ui::TBitmap& foto) = 0;
    // The carrier module's vehicles (and drivers, when asked) ticked for a
    // transport; false when cancelled.
    virtual bool SelecionarVeiculosMotorista(TDMCadastro& transportadores, bool comMotoristas, int a, int b, int c,
                                             int d) = 0;
};

void RegistrarJanelasPessoas(IJanelasPessoas* janelas);
IJanelasPessoas& JanelasPessoas();

}  // namespace quarv
