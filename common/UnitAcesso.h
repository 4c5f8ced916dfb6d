#pragma once
// The login and supervisor-authorisation dialog: a login at start-up, the
// change of one's own password and, titled "Autorização", the authorisation
// of one operation by a supervisor at this station or, through a request,
// at any station running the authorisation centre.
#include <string>

#include "common/AcessoDados.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TEdit;
class TButton;
class TPanel;
class TLabel;
class TTimer;
}  // namespace ui

namespace quarv {

// The program's internal name (the login caption is "Acesso ao " + it).
inline constexpr const char* NomeInternoPrograma = "QUARV";

class TFormAcesso : public ui::TForm {
public:
    // bd null: the main connection.
    explicit TFormAcesso(ui::TComponent* owner = nullptr, db::TIBDatabase* bd = nullptr);

    ui::TEdit* edMatricula;
    ui::TEdit* edSenha;
    ui::TEdit* edNovaSenha;
    ui::TEdit* edConfirmacao;
    ui::TEdit* edNome;
    ui::TEdit* edCodigo;
    ui::TButton* btnPesqUsuario;
    ui::TButton* BtOK;
    ui::TButton* BtMudarSenha;
    ui::TButton* BtCancelar;
    ui::TButton* btnInfo;
    ui::TButton* btnAtrasar;
    ui::TButton* btnSolicitar;
    ui::TPanel* pnAguarde;
    ui::TButton* btnCancelarAguarde;
    ui::TTimer* tmAguarde;

    std::string Info;
    bool Atrasar = false;

    void SetUsuario(TUsuario* usuario);
    void SetCapturaTela(std::string jpeg);
    void SetPermitirAtrasar(bool permitir);
    void SetModoAutorizador(bool fixo);
    int AutorizacaoID() const { return autorizacaoId_; }
    bool Aguardando() const { return aguardando_; }
    bool MudandoSenha() const { return mudandoSenha_; }
    TDMAcesso& Dados() { return *dm_; }

    // Cancels the pending request (kind 3 or 4) and stops waiting.
    void CancelarRequisicaoPendente(int tipo);

    void BtOKClick();
    void BtMudarSenhaClick();
    void BtCancelarClick();
    void btnSolicitarClick();
    void btnAtrasarClick();
    void btnInfoClick();
    void edMatriculaChange();
    void btnPesqUsuarioClick();

    static constexpr int AlturaMinima = 171;
    static constexpr int AlturaMaxima = 224;

private:
    bool ModoAutorizacao() const;
    void FormShow();
    void AguardarAutorizacao();
    void VerificarResposta();
    void PararEspera();
    void Erro(const std::string& texto);

    TDMAcesso* dm_;
    TUsuario* usuario_ = nullptr;
    TDMAcesso::TUsuarioAtivo digitado_;
    bool fixo_ = false;
    bool aguardando_ = false;
    // When the pending request was last renewed (steady clock, ms).
    long long renovadaEm_ = 0;
    bool mudandoSenha_ = false;
    bool permitirAtrasar_ = false;
    int autorizacaoId_ = 0;
};

}  // namespace quarv
