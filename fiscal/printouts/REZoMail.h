#pragma once
// TREZoMail: the e-mail component the fiscal-document components send their
// documents with (IREZoMail over our SMTP client). The password never goes
// in the clear: the message travels over implicit TLS when SSL is set and
// over STARTTLS when TLS is set or a user authenticates, which the server
// must offer (else the send is refused); server certificates are always
// verified.
#include <cstdint>
#include <string>
#include <vector>

#include "fiscal/dfe/REZoDFe.h"
#include "platform/net/Smtp.h"

namespace quarv {

// Raises the account's refusal when an attachment of `tamanho` bytes passes
// its limit of upload.
void ExigirLimiteUpload(int64_t tamanho, int64_t limite);

class TREZoMail : public IREZoMail {
public:
    std::string Host;
    int Port = 587;
    std::string Username;
    std::string Password;
    std::string From;
    std::string FromName;
    bool SetSSL = false;
    bool SetTLS = true;
    bool ReadingConfirmation = false;
    int Attempts = 3;
    int TimeoutMs = 60000;
    // Authorities trusted beside the system's: the station's (set with the
    // account) and any other (tests).
    std::string AutoridadesEstacao;
    std::string AutoridadesPem;
    // The account's limit of the attachments, in bytes (0: none).
    int64_t LimiteUpload = 0;

    void Clear() override;
    void AddAddress(std::string_view endereco, std::string_view nome = {}) override;
    void SetSubject(std::string_view assunto) override { FMensagem.Assunto = std::string(assunto); }
    void SetBody(std::string_view corpo) override { FCorpo = std::string(corpo); }
    void SetAltBody(std::string_view corpo) override { FCorpoAlt = std::string(corpo); }
    void ClearAttachments() override { FMensagem.Anexos.clear(); }
    void AddAttachment(std::string_view dados, std::string_view nome) override;
    void AddAttachmentFile(std::string_view arquivo) override;
    void AddCC(std::string_view endereco) override;
    void AddBCC(std::string_view endereco) override;
    void AddReplyTo(std::string_view endereco) override { FMensagem.ResponderPara.emplace_back(endereco); }
    // Raises net::ENetError with the server's refusal; nothing is sent over a
    // connection without TLS.
    void Send() override;

    const net::TMensagemEmail& Mensagem() const { return FMensagem; }

private:
    net::TMensagemEmail FMensagem;
    std::string FCorpo, FCorpoAlt;
};

}  // namespace quarv
