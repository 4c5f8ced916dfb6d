/*
 * Prepares settings and outgoing e-mail for the printout modules. A send takes three steps in
 * order: ExigirEnderecosEmail rejects bad addresses, ConfirmarEnvioEmail asks the user and obtains
 * the password, and ConfigurarMail puts the account's settings on the mail component. The first
 * two split address lists through the same helper, so the user confirms the same addresses that
 * were checked.
 */
#include "fiscal/printouts/ImpressaoComum.h"

#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "fiscal/printouts/REZoMail.h"
#include "platform/net/Smtp.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

std::string CaminhoLocal(const std::string& s) { return rtl::ToNativePath(s); }

std::string LerTextoConfiguracao(const std::string& chave, const std::string& padrao, db::TIBDatabase* bd) {
    std::string v;
    LerConfiguracao(chave, padrao, true, v, bd);
    return v;
}

namespace {

// Each entry may be a list ("a@x;b@y", as the people register keeps them).
std::vector<std::string> enderecosSeparados(const std::string& email, const rtl::TStringList& cc) {
    // An email of "a@x;b@y" with one copy "c@z" gives three entries, the main ones first. An
    // address repeated between the entries stays repeated.
    std::vector<std::string> r = net::SepararEnderecos(email);
    for (int i = 0; i < cc.Count(); ++i)
        for (std::string& a : net::SepararEnderecos(cc[i])) r.push_back(std::move(a));
    return r;
}

}  // namespace

void ExigirEnderecosEmail(const std::string& email, const rtl::TStringList& cc) {
    auto quebra = [](const std::string& a) { return a.find_first_of("\r\n") != std::string::npos; };
    // Line breaks are looked for in the raw entries, before any splitting, and one bad copy is
    // enough to refuse the whole send.
    bool invalido = quebra(email);
    for (int i = 0; i < cc.Count(); ++i) invalido = invalido || quebra(cc[i]);
    if (invalido) throw rtl::Exception("Endereço de e-mail inválido: quebra de linha no endereço");
    // The SMTP client's own rule, before the user is asked to confirm.
    for (const std::string& a : enderecosSeparados(email, cc)) net::ExigirEnderecoEmail(a);
}

bool ConfirmarEnvioEmail(TParametros& p, const std::string& email, const rtl::TStringList& cc, std::string& senha) {
    std::string pergunta = "Destinatários do e-mail:\r";
    for (const std::string& a : enderecosSeparados(email, cc)) pergunta += "\r" + a;
    pergunta += "\r\rConfirma o envio?";
    if (!Confirmar(pergunta, true)) return false;
    senha = p.GetSenhaSMTP();
    // A stored password is used without asking. Otherwise the dialog must be accepted with some
    // text: cancelling it or leaving it blank counts as declining.
    return !senha.empty() || (ui::PasswordQuery("Enviar e-mail", "Senha do SMTP", senha) && !senha.empty());
}

void ConfigurarMail(TREZoMail& mail, TParametros& p, const std::string& senha, db::TIBDatabase* bd,
                    rtl::TStringList& responder) {
    mail.Host = p.GetServidorSMTP();
    mail.Port = p.GetPortaSMTP();
    mail.Username = p.GetNomeUsuarioSMTP();
    mail.Password = senha;
    mail.From = p.GetEmailSMTP();
    mail.SetSSL = p.GetUsarSSLSMTP();
    mail.SetTLS = p.GetUsarTLSSMTP();   // a password still goes only over TLS
    mail.ReadingConfirmation = false;
    mail.FromName = LerTextoConfiguracao("email.nome", "", bd);
    // The account's waits and limit, and the authorities the station trusts.
    const TContaEmail& conta = *GetContasEmail(0, bd);
    // A timeout of zero or less keeps the component's present value, while the upload limit is
    // taken over as it stands.
    mail.TimeoutMs = conta.Timeout > 0 ? conta.Timeout : mail.TimeoutMs;
    mail.LimiteUpload = conta.LimiteUpload;
    mail.AutoridadesEstacao = AutoridadesEstacao();
    responder.Clear();
    for (const std::string& a : net::SepararEnderecos(p.GetReplyToSMTP())) responder.Add(a);
}

}  // namespace quarv
