#pragma once
// The point of sale's one window for identifying a person: the operator's
// login at start and after F11, and, titled "Supervisor", the authorisation
// of one operation by a supervisor typed at the terminal or by a request
// answered in the authorisation centre of another station.
#include <functional>
#include <string>

#include "common/Usuario.h"
#include "platform/ui/Forms.h"

namespace ui {
class TEdit;
class TButton;
class TPanel;
class TTimer;
}  // namespace ui

namespace quarv {
class TDMAcesso;
}

namespace quarv::pdv {

enum TModoUsuario { muAcesso, muAutorizacao };

class TFAcesso : public ui::TForm {
public:
    // codigo and nome receive who was identified (0 and empty when nobody).
    TFAcesso(ui::TComponent* owner, int* codigo, std::string* nome, TModoUsuario modo);

    ui::TEdit* edMatricula;
    ui::TEdit* edSenha;
    ui::TEdit* edNomeUsuario;
    ui::TEdit* edCodigo;
    ui::TButton* BTOK;
    ui::TButton* BTCancelar;
    ui::TButton* BTConfigurar;
    ui::TButton* btnSolicitar;
    ui::TPanel* pnAguarde;
    ui::TButton* btnCancelarRequisicao;
    ui::TTimer* tmAguarde;

    // The JPEG of the screen that asks (sent with a request, kept in memory).
    void SetImagemTela(std::string jpeg);
    void SetAguardandoAutorizacao(bool aguardando);
    bool AguardandoAutorizacao() const { return aguardando_; }
    int AutorizacaoID() const { return autorizacaoId_; }

    void BTOKClick();
    void btnSolicitarClick();
    void btnCancelarRequisicaoClick();
    void BTConfigurarClick();
    // Fills code and name from the typed matrícula (leaving the field).
    void edMatriculaExit();

    // "Configurar" opens the terminal configuration with only its general
    // page; set by the program (the configuration window lives beside it).
    static std::function<void(ui::TCustomForm& dono)>& AbrirConfiguracaoGeral();

private:
    struct TFuncionario {
        int Codigo = 0;
        std::string Nome, Senha, Matricula;
    };
    bool Localizar(TFuncionario& f, bool avisar);
    void VerificarResposta();
    void Erro(const std::string& texto);
    TModoUsuario modo_;
    int* codigo_;
    std::string* nome_;
    TDMAcesso* acesso_;
    bool aguardando_ = false;
    int autorizacaoId_ = 0;
};

// The supervisor window for one operation: the reason as its hint and the
// picture of the window that asks (tela, may be null) for a remote request.
// The code of whoever was identified, 0 when cancelled.
int SolicitarSupervisor(const std::string& motivo, ui::TCustomForm* tela);
// The guarded command of the point of sale (VerificarPermissao over this
// window). Returns the supervisor's code, 0 when the operator passed alone.
int VerificarPermissaoSupervisor(bool TUsuario::*direito, const std::string& motivo, ui::TCustomForm* tela);

}  // namespace quarv::pdv
