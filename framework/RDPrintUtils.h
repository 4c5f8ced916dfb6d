#pragma once
// The sending of a text-mode printout by e-mail as a PDF, from its preview:
// the owner assigns EnviarEmail to the printout's send-mail event. The PDF is
// made in memory and attached under the printout's title.
#include <string>

#include "platform/ui/Component.h"

namespace db {
class TIBDatabase;
}
namespace report {
class TRDprint;
struct TPreparedReport;
}

namespace quarv {

class TRDPrintSendMail : public ui::TComponent {
public:
    TRDPrintSendMail(report::TRDprint* Report, std::string Email);
    std::string Email;   // the recipients proposed
    db::TIBDatabase* BancoDados = nullptr;   // of the settings; null: the main one
    // Asks for the recipients, validates and confirms them, and sends through
    // the account of "relatorios.conta_email" (2 when missing, then written).
    // "Enviar e-mail: Tipo inválido" for a sender that is not a printout.
    void EnviarEmail(ui::TObject* Sender);
    // The same for pages already made (a text page's preview, which holds
    // no printout component): attached under Titulo; false when nothing
    // was sent (cancelled, no account, no password).
    bool Enviar(const report::TPreparedReport& Paginas, const std::string& Titulo);
};

}  // namespace quarv
