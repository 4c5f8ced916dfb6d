/*
 * Gathers recipients, texts and attachments into one message and sends it over SMTP. The setters
 * fill FMensagem, FCorpo and FCorpoAlt in any order; Send checks the attachment limit, builds the
 * connection from the public fields and sends a copy, so the gathered message stays until Clear.
 */
#include "fiscal/printouts/REZoMail.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace quarv {

// Drops recipients and attachments too, but keeps the account fields such as Host and From.
void TREZoMail::Clear() {
    FMensagem = {};
    FCorpo.clear();
    FCorpoAlt.clear();
}

// An entry may be a list of addresses ("a@x;b@y"): each goes on its own.
void TREZoMail::AddAddress(std::string_view endereco, std::string_view) {
    for (std::string& a : net::SepararEnderecos(endereco)) FMensagem.Para.push_back(std::move(a));
}

void TREZoMail::AddCC(std::string_view endereco) {
    for (std::string& a : net::SepararEnderecos(endereco)) FMensagem.Copia.push_back(std::move(a));
}

void TREZoMail::AddBCC(std::string_view endereco) {
    for (std::string& a : net::SepararEnderecos(endereco)) FMensagem.CopiaOculta.push_back(std::move(a));
}

void TREZoMail::AddAttachment(std::string_view dados, std::string_view nome) {
    net::TAnexoEmail a;
    a.NomeArquivo = std::string(nome);
    a.Conteudo = std::string(dados);
    // The ending is compared in lower case only and needs a name before it: "a.xml" matches,
    // ".xml" and "a.XML" do not.
    if (a.NomeArquivo.size() > 4 && a.NomeArquivo.compare(a.NomeArquivo.size() - 4, 4, ".xml") == 0)
        a.ContentType = "application/xml";
    FMensagem.Anexos.push_back(std::move(a));
}

void TREZoMail::AddAttachmentFile(std::string_view arquivo) { FMensagem.AnexarArquivo(std::string(arquivo)); }

void ExigirLimiteUpload(int64_t tamanho, int64_t limite) {
    if (tamanho <= limite) return;
    throw rtl::Exception(rtl::Format("Impossível enviar e-mail\rTamanho do anexo excede o limite de upload definido "
                                     "para a conta de e-mail\rTamanho do arquivo: %d bytes\rVerifique as "
                                     "configurações da conta",
                                     {tamanho}));
}

void TREZoMail::Send() {
    if (LimiteUpload > 0) {
        int64_t tamanho = 0;
        // The limit applies to the sum: two files of 6 MB fail a limit of 10 MB.
        for (const net::TAnexoEmail& a : FMensagem.Anexos) tamanho += static_cast<int64_t>(a.Conteudo.size());
        ExigirLimiteUpload(tamanho, LimiteUpload);
    }
    net::TConfiguracaoSmtp cfg;
    cfg.Host = Host;
    cfg.Porta = Port;
    cfg.Usuario = Username;
    cfg.Senha = Password;
    cfg.Seguranca = net::SegurancaSmtp(SetSSL, SetTLS);
    cfg.TimeoutMs = TimeoutMs;
    // At least one attempt is made, even when Attempts is zero or negative.
    cfg.Tentativas = Attempts < 1 ? 1 : Attempts;
    cfg.AutoridadesPem = AutoridadesEstacao + AutoridadesPem;
    // The sender goes on the copy, so FMensagem keeps only what the setters gave.
    net::TMensagemEmail m = FMensagem;
    m.De = From;
    m.NomeDe = FromName;
    m.ConfirmacaoLeitura = ReadingConfirmation;
    // A body with markup goes as HTML with its plain text beside it.
    if (!FCorpoAlt.empty() && FCorpoAlt != FCorpo) {
        m.Corpo = FCorpoAlt;
        m.CorpoHtml = FCorpo;
    } else {
        m.Corpo = FCorpo;
    }
    net::TSmtpClient(cfg).Enviar(m);
}

}  // namespace quarv
