#pragma once
// What a register data module asks of the windows without knowing them: the
// search window, the focus on a field's control, the status line, the name
// and picture of the module's window and the access-code window. The window
// layer of the registers (UnitMCadastro) registers the implementation;
// without one a search and the access code say they are not available and
// the rest does nothing (the names are empty).
#include <string>

#include "framework/CondicaoCampo.h"
#include "framework/Interfaces.h"

namespace db {
class TDataSet;
class TField;
class TIBDatabase;
}  // namespace db

namespace ui {
class TComponent;
}

namespace quarv {

class TDMCadastro;

// A search over a register: its select (its own order is left out) with the
// values it binds, the register's data set, and how the window starts.
struct TPedidoPesquisa {
    db::TDataSet* Tabela = nullptr;
    std::string SQL;
    TParametrosCondicao Parametros;
    bool Multipla = false;
    bool Automatica = false;
    TCampoDestacadoArray CamposDestacados;
    TTamanhosPesquisa Tamanhos;
    TRegistrosDestacados RegistrosDestacados;
    std::string NomeTela;
    // A criterion typed elsewhere: the field preselected (by name) and the text.
    std::string CampoInicial, TextoInicial;
};

class IJanelasCadastro {
public:
    virtual ~IJanelasCadastro() = default;
    // Runs the search window; true when a row was chosen. SQLResultado
    // receives the condition of the chosen rows (one that matches nothing
    // when none was chosen).
    virtual bool Pesquisar(TDMCadastro& DM, const TPedidoPesquisa& Pedido, std::string& SQLResultado) = 0;
    // Focuses the control that shows the field in the module's window.
    virtual void FocarCampo(TDMCadastro& DM, const db::TField& Campo) = 0;
    virtual void MostrarStatus(TDMCadastro& DM, const std::string& Texto) = 0;
    // The name of the module's window ("" without one) and its picture
    // as a JPEG ("" when none can be made).
    virtual std::string NomeTela(TDMCadastro& DM) = 0;
    virtual std::string CapturarTela(TDMCadastro& DM) = 0;
    // The stored form of a new access code, asked with its confirmation in
    // the access-code window (framework/UnitSenha). Cancelled: EAbort; a
    // confirmation that differs raises "Confirmação de senha não confere".
    virtual std::string PedirNovoCodigoAcesso(ui::TComponent* Dono) = 0;
    // Asks the access code once and compares it with the stored form: false
    // when cancelled; "Código de acesso inválido" when it differs.
    virtual bool ConferirCodigoAcesso(const std::string& Armazenado, ui::TComponent* Dono) = 0;
};

// The windows of the registers, as registered by the window layer.
IJanelasCadastro& JanelasCadastro();
bool JanelasCadastroDisponiveis();
void RegistrarJanelasCadastro(IJanelasCadastro* Janelas);

// Registers the windows of this folder (the search window, the register
// window base, the access-code window, the report preview and printer
// set-up). Every register window and search window does it when made,
// and a program calls it at start-up.
void InstalarJanelasCadastro();

}  // namespace quarv
