/*
 * Sends a printout's pages as a PDF by e-mail. The event handler gets the pages and title from the
 * sender; Enviar then asks for recipients, finds the account, obtains a password and passes
 * everything to EnviarRelatorioSMTP. A cancelled question, a missing account or an empty password
 * ends it with false before the server is contacted.
 */
#include "framework/RDPrintUtils.h"

#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/InputPassword.h"
#include "common/Parametro.h"
#include "framework/RelatorioDados.h"
#include "platform/report/RDprint.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

TRDPrintSendMail::TRDPrintSendMail(report::TRDprint* Report, std::string Email_)
    : ui::TComponent(Report), Email(std::move(Email_)) {}

void TRDPrintSendMail::EnviarEmail(ui::TObject* Sender) {
    auto* relatorio = dynamic_cast<report::TRDprint*>(Sender);
    if (!relatorio) throw rtl::Exception("Enviar e-mail: Tipo inválido");
    Enviar(relatorio->PaginasPdf(), relatorio->TitulodoRelatorio);
}

bool TRDPrintSendMail::Enviar(const report::TPreparedReport& Paginas, const std::string& Titulo) {
    std::string principal;
    std::vector<std::string> copias;
    if (!PerguntarDestinatarios(Email, principal, copias, true)) return false;
    std::string numero;
    LerConfiguracao("relatorios.conta_email", "2", true, numero, BancoDados);
    // Text that is not a number also falls back to account 2.
    const TContaEmail* conta = GetContasEmail(rtl::StrToIntDef(rtl::Trim(numero), 2), BancoDados);
    if (!conta) return false;
    std::string senha = conta->SenhaSMTP;
    // The user is asked only when the account stores no password.
    if (senha.empty()) senha = InputPasswordBox("Enviar e-mail", "Senha do SMTP", "");
    if (senha.empty()) return false;
    return EnviarRelatorioSMTP(SMTPDaConta(*conta), senha, principal, copias, Titulo, "", Paginas,
                               NomeArquivoValido(Titulo.empty() ? "relatorio" : Titulo) + ".pdf");
}

}  // namespace quarv
