#pragma once
// What the print set-up modules of the fiscal documents share: stored paths
// made local, settings read as text, putting things back at the end of an
// operation, and the e-mail's recipients check, question and SMTP set-up.
#include <functional>
#include <string>
#include <utility>

#include "platform/rtl/StringList.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TParametros;
class TREZoMail;

// Stored paths keep their Windows separators; they are converted where used.
std::string CaminhoLocal(const std::string& s);

// The setting as text, written with the default when missing.
std::string LerTextoConfiguracao(const std::string& chave, const std::string& padrao, db::TIBDatabase* bd);

// Puts things back as they were when the operation ends, also on error.
class TRestaurar {
public:
    explicit TRestaurar(std::function<void()> f) : f_(std::move(f)) {}
    ~TRestaurar() {
        try {
            f_();
        } catch (...) {
        }
    }
    TRestaurar(const TRestaurar&) = delete;
    TRestaurar& operator=(const TRestaurar&) = delete;

private:
    std::function<void()> f_;
};

// Addresses go into the message's headers: one holding a line break raises.
// Each entry may be a list ("a@x;b@y"); every address in it is checked by the
// SMTP client's rule, raising "E-mail '<a>' inválido".
void ExigirEnderecosEmail(const std::string& email, const rtl::TStringList& cc);

// Asks, default No, whether to send to the address and the copies (every
// single address on its own line); then the SMTP password, asked for when none is stored.
// False when the user declines or no password is given.
bool ConfirmarEnvioEmail(TParametros& p, const std::string& email, const rtl::TStringList& cc, std::string& senha);

// The company's SMTP settings with the password given, the sender name
// "email.nome", no reading confirmation; the reply-to addresses.
void ConfigurarMail(TREZoMail& mail, TParametros& p, const std::string& senha, db::TIBDatabase* bd,
                    rtl::TStringList& responder);

}  // namespace quarv
