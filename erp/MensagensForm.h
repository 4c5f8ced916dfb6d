#pragma once
// The message windows: "Gerenciador de Mensagens" sends a text to a user or
// to every member of a group; "Mensagem Recebida" shows one received
// message and offers the reply.
#include <string>

#include "common/MensagensDados.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TLabel;
class TMemo;
class TRadioGroup;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMUsuariosLogin;
class TFrameFiltroCampoEstrangeiro;
class TframeFiltroCampo;

class TFormMensagens : public ui::TForm {
public:
    // usuario: the user preselected (a reply); 0 for none.
    explicit TFormMensagens(ui::TComponent* AOwner = nullptr, int usuario = 0);

    ui::TRadioGroup* rgDestinatario = nullptr;
    TFrameFiltroCampoEstrangeiro* frameUsuario = nullptr;
    TframeFiltroCampo* frameGrupo = nullptr;
    ui::TMemo* mmMensagem = nullptr;
    ui::TButton* btnEnviar = nullptr;
    ui::TButton* btnFechar = nullptr;

    void btnEnviarClick();
    // "Usuário" selected, frames and memo cleared; a preselected user is
    // put in once and then forgotten.
    void Reiniciar();

private:
    void destinatarioAlterado();
    TDMUsuariosLogin* FUsuarios = nullptr;
    int FPreSelecionado = 0;
};

class TFormRecMensagem : public ui::TForm {
public:
    explicit TFormRecMensagem(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lblEnviadaPor = nullptr;
    ui::TLabel* lblEmissor = nullptr;
    ui::TLabel* lblEm = nullptr;
    ui::TLabel* lblDataHora = nullptr;
    ui::TMemo* mmMensagem = nullptr;
    ui::TButton* btnResponder = nullptr;
    ui::TButton* btnFechar = nullptr;
    ui::TSpeedButton* btnSons = nullptr;

    void Mostrar(const TMensagemRecebida& mensagem);
    const TMensagemRecebida& Mensagem() const { return FMensagem; }
    void btnResponderClick();

private:
    void mostrarSons();
    TMensagemRecebida FMensagem;
};

// Shows the current user's oldest unread message (marked read first), with
// the message sound when it is on; false when there is none or the station
// is not connected.
bool ReceberMensagem();
// The send window, modally, with the sender of the shown message preselected.
void ResponderMensagem(const TMensagemRecebida& mensagem);
// The windows of the menu's "Enviar mensagem..." and of "novamsg".
void RegistrarMensagens();

}  // namespace quarv
