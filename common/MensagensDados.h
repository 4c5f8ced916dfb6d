#pragma once
// Internal messages between users: a short text to one user, written to
// MENSAGENS; the receiver's station, woken by "novamsg", reads its unread
// messages one by one, oldest first, each marked read before it is shown.
#include <string>
#include <vector>

#include "platform/db/IBDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Component.h"

namespace quarv {

struct TMensagemRecebida {
    int ID = 0;
    int Emissor = 0;
    std::string NomeEmissor;
    rtl::TDateTime DataHoraEmissao = 0;
    std::string Mensagem;
};

class TDMMensagens : public ui::TComponent {
public:
    // bd null: the main connection.
    explicit TDMMensagens(ui::TComponent* owner = nullptr, db::TIBDatabase* bd = nullptr);
    ~TDMMensagens() override;

    db::TIBDatabase* Banco() const;
    void SetBanco(db::TIBDatabase* bd) { bd_ = bd; }

    // One message from the current user. "Mensagem vazia" for an empty
    // text; a database error is rolled back and shown ("Erro no envio da
    // mensagem!"), and false returned, so a caller sending to a group goes on
    // with the next member.
    bool EnviarMensagem(int destino, const std::string& texto);
    // The current user's oldest unread message, marked read (the station's
    // clock) and committed; false when none is left or not connected.
    bool LerProximaMensagem(TMensagemRecebida& mensagem);
    // The members of the group of that description, in code order.
    std::vector<int> MembrosGrupo(const std::string& descricaoGrupo);

private:
    db::TIBDatabase* bd_ = nullptr;
};

// The process's module (created on first use, owned by the application).
TDMMensagens& DMMensagens();
bool EnviarMensagem(int destino, const std::string& texto);

}  // namespace quarv
