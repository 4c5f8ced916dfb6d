#pragma once
// A text-mode printout as a component: its title, its text pages (the
// dot-matrix layouts), their PDF form, and the send-mail event its preview
// raises.
#include <string>

#include "platform/report/Pages.h"
#include "platform/report/TextPrinter.h"
#include "platform/ui/Component.h"

namespace report {

class TRDprint : public ui::TComponent {
public:
    explicit TRDprint(ui::TComponent* AOwner = nullptr) : ui::TComponent(AOwner) {}
    std::string TitulodoRelatorio;
    TTextPage Pagina;
    ui::TNotifyEvent OnSendMail;
    // The pages as printed: a monospaced line every sixth of an inch, the
    // character width of the pitch, on pages of 8.5 x 11 inches.
    TPreparedReport PaginasPdf() const;
};

}  // namespace report
