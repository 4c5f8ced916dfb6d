/*
 * Exercises the SMTP client from both ends: the text helpers and message builder are called
 * directly, and whole sends run against a fake server on the local machine. The two helpers at the
 * top supply a message and an account that match that server, and each test changes only the
 * fields it is about. A send is judged twice, by the error text the client raises and by what the
 * server recorded: connections, logins, messages received and the traffic it saw outside TLS. The
 * connection counts carry the retry rules, since a failure that must not be retried is given
 * attempts to spare and still has to stop at one connection.
 */
#include "platform/net/Smtp.h"

#include <gtest/gtest.h>

#include "platform/net/testing/SmtpServer.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Codec.h"

using namespace net;
using namespace net::teste;

namespace {

// One To, one Cc and one Bcc address, so a delivery shows three recipients in the envelope while
// the headers show two. The name, subject, text and file name hold non-ASCII characters, which
// forces the encoded header forms. Each call returns a fresh message that a test may alter freely.
TMensagemEmail mensagem() {
    TMensagemEmail m;
    m.De = "relatorios@empresa.com.br";
    m.NomeDe = "Relatórios QUARVERP";
    m.Para = {"cliente@exemplo.com.br"};
    m.Copia = {"gerente@exemplo.com.br"};
    m.CopiaOculta = {"arquivo@empresa.com.br"};
    m.Assunto = "Relatório de Clientes – março/2026";
    m.Corpo = "Segue o relatório em anexo.\nAtenciosamente.";
    // The space after \xff matters: a hex escape takes as many hex digits as follow, so a "b"
    // directly behind it would become part of the number.
    static constexpr char kPdf[] = "%PDF-1.5\n\x00\x01\xff binário";  // NULs and all
    // The length is passed because a string built from the bare pointer would stop at the first
    // NUL; sizeof minus one drops just the terminator.
    m.Anexos.push_back({"Relação de clientes.pdf", std::string(kPdf, sizeof kPdf - 1),
                        "application/pdf"});
    return m;
}

// Builds an account that can log in to the given fake server. A user and password are set even
// when `seg` is Nenhuma, so a test of an open server has to clear them. Tentativas stays at its
// default of 3 unless the test sets it.
TConfiguracaoSmtp configuracao(const TServidorSmtpTeste& s, TSegurancaSmtp seg) {
    TConfiguracaoSmtp c;
    c.Host = "127.0.0.1";
    c.Porta = s.Porta();
    c.Seguranca = seg;
    c.Usuario = "usuario";
    c.Senha = "s3nh@";
    c.TimeoutMs = 10000;
    // Short pause between attempts, so the tests that retry don't wait the default second each
    // time.
    c.IntervaloTentativasMs = 50;
    // The test authority is not among the system's, so without this line the TLS handshakes would
    // fail on the certificate.
    c.AutoridadesPem = TServidorTeste::Autoridade().CertPem;
    return c;
}

// The base64 body of the part whose headers contain `marker`.
std::string partBody(const std::string& msg, const std::string& marker) {
    // The first match counts, so the marker has to be specific to one part. A missing marker gives
    // an empty string, which then fails the comparison with the expected content.
    size_t p = msg.find(marker);
    if (p == std::string::npos) return {};
    // The blank line that ends the part's headers comes after the marker; the 4 skips its two line
    // breaks.
    size_t start = msg.find("\r\n\r\n", p) + 4;
    // The body ends at the line break before the next boundary. Base64 has no "-", so this
    // sequence cannot turn up inside the encoded data.
    size_t end = msg.find("\r\n--", start);
    std::string b64;
    // The encoded text is wrapped in lines; the breaks go before decoding.
    for (char c : msg.substr(start, end - start))
        if (c != '\r' && c != '\n') b64 += c;
    return rtl::Base64Decode(b64);
}

}  // namespace

// The recipients a user types, as every mailer of the program reads them:
// ";" and "," alike, the first the addressee, an empty piece between two
// separators kept (the sender refuses it), a last piece without "@" left out.
TEST(Destinatarios, PontoEVirgulaEVirgulaSeparamOsDestinatarios) {
    const struct {
        const char* texto;
        const char* principal;
        std::vector<std::string> copias;
    } casos[] = {
        {"a@x.com", "a@x.com", {}},
        {" a@x.com ; b@y.com ; c@z.com ", "a@x.com", {"b@y.com", "c@z.com"}},
        {"a@x.com, b@y.com,c@z.com", "a@x.com", {"b@y.com", "c@z.com"}},
        {"a@x.com; b@y.com, c@z.com", "a@x.com", {"b@y.com", "c@z.com"}},
        {"a@x.com;", "a@x.com", {}},
        {"a@x.com, obs", "a@x.com", {}},
        {"a@x.com;;b@y.com", "a@x.com", {"", "b@y.com"}},
        {"a@x.com,,b@y.com", "a@x.com", {"", "b@y.com"}},
        {"", "", {}},
    };
    // The cases share these assertions, so the input text is attached to tell which one failed.
    for (const auto& c : casos) {
        const TDestinatarios d = SepararDestinatarios(c.texto);
        EXPECT_EQ(d.Principal, c.principal) << c.texto;
        EXPECT_EQ(d.Copias, c.copias) << c.texto;
    }
}

TEST(Smtp, HeadersInUtf8AndMimeAttachments) {
    EXPECT_EQ(CodificarCabecalho("Plain subject"), "Plain subject");
    EXPECT_EQ(CodificarCabecalho("Ação"), "=?UTF-8?B?" + rtl::Base64Encode("Ação") + "?=");
    // Long text: several encoded words, none above 75 characters, no character split.
    std::string longo(40, 'a');
    // The frame of an encoded word takes 12 characters, so 45 source bytes (60 in base64, 72 in
    // all) fit under 75 and 46 bytes (64, 76 in all) don't. The 40 letters plus these two-byte
    // characters pass that point, and a word filled to 45 bytes would end in the middle of the
    // third "ç".
    longo += "çççççççççç";
    std::string enc = CodificarCabecalho(longo);
    std::string joined;
    size_t pos = 0;
    // Walks the encoded words one by one; 10 is the length of the opening "=?UTF-8?B?". Searching
    // for the closing "?=" from there is exact, as base64 contains no "?".
    while ((pos = enc.find("=?UTF-8?B?", pos)) != std::string::npos) {
        size_t end = enc.find("?=", pos + 10);
        // The 2 counts the closing "?=", so the whole word is measured, frame included.
        EXPECT_LE(end + 2 - pos, 75u);
        joined += rtl::Base64Decode(enc.substr(pos + 10, end - pos - 10));
        // Moving on to the closing mark keeps the next search from finding the same word again.
        pos = end;
    }
    EXPECT_EQ(joined, longo);

    TMensagemEmail m = mensagem();
    // A fixed boundary makes the Content-Type line predictable; the calls below that leave it out
    // only look at headers or expect a refusal.
    std::string msg = MontarMensagem(m, "LIMITE");
    EXPECT_NE(msg.find("From: =?UTF-8?B?"), std::string::npos);
    EXPECT_NE(msg.find("To: <cliente@exemplo.com.br>\r\n"), std::string::npos);
    EXPECT_NE(msg.find("Cc: <gerente@exemplo.com.br>\r\n"), std::string::npos);
    EXPECT_EQ(msg.find("arquivo@empresa.com.br"), std::string::npos);   // Bcc is not a header
    EXPECT_EQ(msg.find("Reply-To:"), std::string::npos);
    // Five pieces come down to two addresses: the blank one between the semicolons and the one
    // after the last comma are dropped, and the rest are trimmed. The header then puts the second
    // address on a continuation line, which has to begin with a space.
    m.ResponderPara = SepararEnderecos(" vendas@empresa.com.br; ;financeiro@empresa.com.br ,");
    EXPECT_NE(MontarMensagem(m).find("Reply-To: <vendas@empresa.com.br>,\r\n <financeiro@empresa.com.br>\r\n"),
              std::string::npos);
    m.ResponderPara = {"a@b.com>\r\nBcc: <c@d.com"};
    EXPECT_THROW(MontarMensagem(m), ENetError);
    // `m` is used again below. With the bad Reply-To still in it, the later refusals would no
    // longer show that the subject or the recipient was the cause.
    m.ResponderPara.clear();
    EXPECT_NE(msg.find("Content-Type: multipart/mixed; boundary=\"LIMITE\""), std::string::npos);
    // The plain text travels in base64 too, so its bare "\n" has to come back as it was, not as
    // CRLF.
    EXPECT_EQ(partBody(msg, "Content-Type: text/plain"), m.Corpo);
    EXPECT_EQ(partBody(msg, "Content-Type: application/pdf"), m.Anexos[0].Conteudo);

    // Header injection through a subject or an address is refused.
    m.Assunto = "x\r\nBcc: vitima@exemplo.com";
    EXPECT_THROW(MontarMensagem(m), ENetError);
    // Starts from a good message again, so that the subject just refused cannot cause the next
    // exception.
    m = mensagem();
    m.Para = {"a@b.com>\r\nRCPT TO:<c@d.com"};
    EXPECT_THROW(MontarMensagem(m), ENetError);
    m.Para = {"sem-arroba"};
    EXPECT_THROW(MontarMensagem(m), ENetError);
}

TEST(Smtp, SendsOverStartTlsAndImplicitSslWithAuthentication) {
    // Each pair sets the server's mode and the client's security to the same kind of TLS; the rest
    // of the dialogue must come out the same for both.
    for (auto [modo, seg] : {std::pair{TModoTlsSmtp::StartTls, TSegurancaSmtp::STARTTLS},
                             std::pair{TModoTlsSmtp::Implicito, TSegurancaSmtp::SSL}}) {
        TServidorSmtpTeste servidor({modo, "usuario", "s3nh@", 0});
        TSmtpClient cliente(configuracao(servidor, seg));
        TMensagemEmail m = mensagem();
        cliente.Enviar(m);
        auto r = servidor.Recebidos();
        // Stops the test here if nothing arrived, because the lines below index the first message.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_TRUE(r[0].Tls);
        EXPECT_EQ(r[0].Usuario, "usuario");
        EXPECT_EQ(r[0].De, "relatorios@empresa.com.br");
        // The envelope lists To, Cc and Bcc in that order. This is how the hidden copy gets its
        // message although no header names it.
        EXPECT_EQ(r[0].Para, (std::vector<std::string>{"cliente@exemplo.com.br", "gerente@exemplo.com.br",
                                                       "arquivo@empresa.com.br"}));
        EXPECT_NE(r[0].Dados.find("Subject: " + CodificarCabecalho(m.Assunto)), std::string::npos);
        EXPECT_EQ(partBody(r[0].Dados, "Content-Type: application/pdf"), m.Anexos[0].Conteudo);
    }
}

TEST(Smtp, RetriesDroppedConnectionsButNotRefusedLogins) {
    // The server drops the first two connections, so with three attempts the third one delivers:
    // three connections, one message.
    TServidorSmtpTeste servidor({TModoTlsSmtp::StartTls, "usuario", "s3nh@", 2});
    TConfiguracaoSmtp c = configuracao(servidor, TSegurancaSmtp::STARTTLS);
    c.Tentativas = 3;
    TSmtpClient(c).Enviar(mensagem());
    EXPECT_EQ(servidor.Conexoes(), 3);
    EXPECT_EQ(servidor.Recebidos().size(), 1u);

    // Same server as above, so its connection count goes on from 3; a login refused once and not
    // retried brings it to 4.
    c.Senha = "errada";
    try {
        TSmtpClient(c).Enviar(mensagem());
        FAIL() << "login recusado aceito";
    } catch (const ENetError& e) {
        EXPECT_EQ(std::string(e.what()).find("errada"), std::string::npos);   // no password in the text
        EXPECT_NE(std::string(e.what()).find("recusados"), std::string::npos);
    }
    EXPECT_EQ(servidor.Conexoes(), 4);   // one attempt only

    // STARTTLS demanded from a server that does not offer it fails, sending nothing.
    TServidorSmtpTeste aberto({TModoTlsSmtp::Nenhum, "usuario", "s3nh@", 0});
    // The account is rebuilt because the new server has its own port and the password was changed
    // above.
    c = configuracao(aberto, TSegurancaSmtp::STARTTLS);
    c.Tentativas = 1;
    EXPECT_THROW(TSmtpClient(c).Enviar(mensagem()), ENetError);
    EXPECT_TRUE(aberto.Recebidos().empty());
}

// An account with neither SSL nor TLS that authenticates: the connection is
// raised with STARTTLS where the server offers it, and refused where it does
// not, before the password leaves. Without a user a plain server is fine.
TEST(Smtp, APasswordTravelsOnlyOverTls) {
    const std::string senha = "s3nh@";
    // Searches everything the server saw outside TLS for the password as typed, in base64 by
    // itself (as AUTH LOGIN sends it) and inside the AUTH PLAIN answer, and for the AUTH command
    // itself.
    auto semSenha = [&](const TServidorSmtpTeste& s) {
        for (const std::string& r : s.RegistroSemTls()) {
            EXPECT_EQ(r.find(senha), std::string::npos) << r;
            EXPECT_EQ(r.find(rtl::Base64Encode(senha)), std::string::npos) << r;
            // AUTH PLAIN encodes NUL, user, NUL, password. The explicit 9 (1 + 7 + 1) is needed
            // because the literal begins with a NUL and would otherwise give an empty string.
            EXPECT_EQ(r.find(rtl::Base64Encode(std::string("\0usuario\0", 9) + senha)), std::string::npos) << r;
            EXPECT_EQ(r.find("AUTH"), std::string::npos) << r;
        }
    };
    {
        // The account asks for no security but has a user, and the server offers STARTTLS: the
        // client has to raise the connection by itself before it logs in.
        TServidorSmtpTeste servidor({TModoTlsSmtp::StartTls, "usuario", senha, 0});
        TSmtpClient(configuracao(servidor, TSegurancaSmtp::Nenhuma)).Enviar(mensagem());
        auto r = servidor.Recebidos();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_TRUE(r[0].Tls);
        EXPECT_EQ(r[0].Usuario, "usuario");
        ASSERT_EQ(servidor.RegistroSemTls().size(), 1u);
        EXPECT_NE(servidor.RegistroSemTls()[0].find("STARTTLS"), std::string::npos);
        semSenha(servidor);
    }
    {
        TServidorSmtpTeste servidor({TModoTlsSmtp::Nenhum, "usuario", senha, 0});
        TConfiguracaoSmtp c = configuracao(servidor, TSegurancaSmtp::Nenhuma);
        try {
            TSmtpClient(c).Enviar(mensagem());
            // Records the failure without leaving the test, so the checks on the server's side
            // still run.
            ADD_FAILURE() << "sent without TLS";
        } catch (const ENetError& e) {
            EXPECT_NE(std::string(e.what()).find("não oferece conexão segura"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find(senha), std::string::npos);
        }
        EXPECT_TRUE(servidor.Recebidos().empty());
        // The account keeps its default of three attempts, so a single connection shows that this
        // refusal ends the send.
        EXPECT_EQ(servidor.Conexoes(), 1);   // refused, not retried
        // Without any recorded traffic the search below would pass having looked at nothing.
        ASSERT_FALSE(servidor.RegistroSemTls().empty());
        semSenha(servidor);
    }
    {
        TServidorSmtpTeste servidor({TModoTlsSmtp::Nenhum, "", "", 0});
        TConfiguracaoSmtp c = configuracao(servidor, TSegurancaSmtp::Nenhuma);
        // With no user there is no password to protect, so the same Nenhuma setting now has to
        // deliver in the clear.
        c.Usuario.clear();
        c.Senha.clear();
        TSmtpClient(c).Enviar(mensagem());
        ASSERT_EQ(servidor.Recebidos().size(), 1u);
        EXPECT_FALSE(servidor.Recebidos()[0].Tls);
    }
}

// The SMTP side of the transport table: the password goes only to the
// server the account names, over a handshake that checked it: an authority
// the client does not trust, a certificate of another name, an expired
// one, or a port that speaks no TLS get no AUTH (and no message); a sound
// server gets both. Implicit SSL and STARTTLS alike.
TEST(Smtp, AuthReachesOnlyTheServerNamed) {
    // One row per server. `nomes` are the names in its certificate, `estranha` has it signed by an
    // authority outside the client's list, and `vencido` makes it expired.
    struct TCaso {
        const char* nome;
        TModoTlsSmtp servidor;
        TSegurancaSmtp cliente;
        std::vector<std::string> nomes;
        bool estranha, vencido;
        const char* texto;   // of the failure; "" for the sound server
    };
    const std::vector<std::string> certos = {"IP:127.0.0.1", "DNS:localhost"}, outro = {"DNS:smtp.outro.exemplo"};
    const TCaso casos[] = {
        {"an authority the client does not trust", TModoTlsSmtp::Implicito, TSegurancaSmtp::SSL, certos, true, false,
         "certificado"},
        {"a certificate of another name", TModoTlsSmtp::Implicito, TSegurancaSmtp::SSL, outro, false, false,
         "certificado"},
        {"a certificate of another name, STARTTLS", TModoTlsSmtp::StartTls, TSegurancaSmtp::STARTTLS, outro, false,
         false, "certificado"},
        {"an expired certificate", TModoTlsSmtp::Implicito, TSegurancaSmtp::SSL, certos, false, true, "certificado"},
        {"a port without TLS", TModoTlsSmtp::Nenhum, TSegurancaSmtp::SSL, certos, false, false,
         "conexão segura (TLS)"},
        {"a sound server", TModoTlsSmtp::Implicito, TSegurancaSmtp::SSL, certos, false, false, ""},
        {"a sound server, STARTTLS", TModoTlsSmtp::StartTls, TSegurancaSmtp::STARTTLS, certos, false, false, ""},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TOpcoesSmtpTeste o;
        o.Tls = caso.servidor;
        o.Usuario = "usuario";
        o.Senha = "s3nh@";
        o.NomesServidor = caso.nomes;
        o.AutoridadeEstranha = caso.estranha;
        o.CertificadoVencido = caso.vencido;
        TServidorSmtpTeste servidor(o);
        TConfiguracaoSmtp c = configuracao(servidor, caso.cliente);
        c.Tentativas = 1;
        // Stays empty when the send succeeds, which is what the sound servers are checked for.
        std::string falha;
        try {
            TSmtpClient(c).Enviar(mensagem());
        } catch (const ENetError& e) {
            falha = e.Message();
        }
        // The sound servers need their own branch: an empty text is found in any string, so the
        // search below would accept whatever error came.
        if (*caso.texto == '\0') {
            EXPECT_EQ(falha, "");
            EXPECT_EQ(servidor.Autenticacoes(), 1);
            EXPECT_EQ(servidor.Recebidos().size(), 1u);
            continue;
        }
        EXPECT_NE(falha.find(caso.texto), std::string::npos) << falha;
        EXPECT_EQ(falha.find("s3nh@"), std::string::npos) << falha;
        // The login count is the point of the table: an error raised after the password had gone
        // out would still pass the checks on the text.
        EXPECT_EQ(servidor.Autenticacoes(), 0) << "the server was given the password";
        EXPECT_TRUE(servidor.Recebidos().empty());
    }
}

// Replies classed by their codes: put off (4xx) is tried again, refused for
// good (5xx) never, and a message whose data went out with no answer after
// the final "." is not sent again. Each failure told in Portuguese.
TEST(Smtp, RepliesAreClassedByTheirCodes) {
    // `Roteiro` scripts the connections in order, one entry each, and the server behaves normally
    // once it runs out. One 421 entry therefore gives two connections and one message, while three
    // of them use up all the attempts and give three connections and none.
    struct Caso {
        const char* nome;
        TOpcoesSmtpTeste opcoes;
        int conexoes;
        // Counts what the server kept, not what the client reports: the connection dropped after
        // the data gives 1 here although the send raises an error, and so does the message that
        // one recipient of three was refused.
        size_t recebidos;
        const char* texto;   // empty: delivered
    } const casos[] = {
        {"421 na saudação, depois aceito",
         {.Tls = TModoTlsSmtp::StartTls, .Usuario = "usuario", .Senha = "s3nh@",
          .Roteiro = {{.Saudacao = "421 4.3.2 servico indisponivel, tente depois"}}},
         2, 1, ""},
        {"451 depois dos dados, depois aceito",
         {.Tls = TModoTlsSmtp::StartTls, .Usuario = "usuario", .Senha = "s3nh@",
          .Roteiro = {{.RespostaFimDados = "451 4.3.0 erro local"}}},
         2, 1, ""},
        {"552 depois dos dados",
         {.Tls = TModoTlsSmtp::StartTls, .Usuario = "usuario", .Senha = "s3nh@",
          .Roteiro = {{.RespostaFimDados = "552 5.3.4 mensagem excede o limite"},
                      {.RespostaFimDados = "552 5.3.4 mensagem excede o limite"}}},
         1, 0, "mensagem grande demais para o servidor SMTP 127.0.0.1:"},
        {"conexão caída depois do ponto final",
         {.Tls = TModoTlsSmtp::StartTls, .Usuario = "usuario", .Senha = "s3nh@",
          .Roteiro = {{.CairAposDados = true}}},
         1, 1, "caiu depois de enviada a mensagem, antes da confirmação: o servidor pode tê-la recebido"},
        {"destinatário recusado",
         {.Tls = TModoTlsSmtp::StartTls, .Usuario = "usuario", .Senha = "s3nh@",
          .DestinatariosRecusados = {"gerente@exemplo.com.br"}},
         1, 1, "E-mail enviado aos demais destinatários, mas recusado pelo servidor SMTP 127.0.0.1:"},
        {"todos os destinatários recusados",
         {.Tls = TModoTlsSmtp::StartTls, .Usuario = "usuario", .Senha = "s3nh@",
          .DestinatariosRecusados = {"cliente@exemplo.com.br", "gerente@exemplo.com.br", "arquivo@empresa.com.br"}},
         1, 0, "E-mail não enviado: destinatário recusado pelo servidor SMTP 127.0.0.1:"},
        {"421 em todas as tentativas",
         {.Tls = TModoTlsSmtp::StartTls, .Usuario = "usuario", .Senha = "s3nh@",
          .Roteiro = {{.Saudacao = "421 4.3.2 ocupado"}, {.Saudacao = "421 4.3.2 ocupado"},
                      {.Saudacao = "421 4.3.2 ocupado"}}},
         3, 0, "não aceitou o e-mail agora (resposta: 421 4.3.2 ocupado). Tente de novo mais tarde."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TServidorSmtpTeste servidor(c.opcoes);
        TConfiguracaoSmtp cfg = configuracao(servidor, TSegurancaSmtp::STARTTLS);
        // Leaves two attempts to spare, so the rows expecting one connection show a decision not
        // to retry rather than a lack of attempts.
        cfg.Tentativas = 3;
        std::string erro;
        try {
            TSmtpClient(cfg).Enviar(mensagem());
        } catch (const ENetError& e) {
            erro = e.what();
        }
        // A delivered row must raise nothing at all, so it is compared with the empty string
        // instead of searched.
        if (*c.texto) {
            EXPECT_NE(erro.find(c.texto), std::string::npos) << erro;
        } else {
            EXPECT_EQ(erro, "");
        }
        EXPECT_EQ(erro.find("failed"), std::string::npos) << erro;   // the server's words, not the library's
        EXPECT_EQ(servidor.Conexoes(), c.conexoes);
        EXPECT_EQ(servidor.Recebidos().size(), c.recebidos);
    }
    // The refused address is named, and the message reached every other.
    TServidorSmtpTeste servidor({.Tls = TModoTlsSmtp::StartTls, .Usuario = "usuario", .Senha = "s3nh@",
                                 .DestinatariosRecusados = {"gerente@exemplo.com.br"}});
    try {
        TSmtpClient(configuracao(servidor, TSegurancaSmtp::STARTTLS)).Enviar(mensagem());
        ADD_FAILURE() << "told as sent to all";
    } catch (const ENetError& e) {
        // The address and the server's own answer to it have to stand side by side, so that the
        // user can tell which recipient failed and why.
        EXPECT_NE(std::string(e.what()).find("para: gerente@exemplo.com.br (resposta: 550 5.1.1"), std::string::npos)
            << e.what();
    }
    ASSERT_EQ(servidor.Recebidos().size(), 1u);
    EXPECT_EQ(servidor.Recebidos()[0].Para,
              (std::vector<std::string>{"cliente@exemplo.com.br", "arquivo@empresa.com.br"}));
}

// The account's time-out bounds each wait, not the whole send: a server that
// takes its time over every answer still gets the message; one that keeps
// the client waiting past it on one answer is told as a time-out.
TEST(Smtp, TheTimeOutBoundsEachWait) {
    {
        // A send with STARTTLS, a login and three recipients needs ten or more answers; at 200 ms
        // each they add up to about two seconds, while no single wait comes near the limit of one.
        TServidorSmtpTeste servidor(
            {.Tls = TModoTlsSmtp::StartTls, .Usuario = "usuario", .Senha = "s3nh@", .AtrasoRespostaMs = 200});
        TConfiguracaoSmtp c = configuracao(servidor, TSegurancaSmtp::STARTTLS);
        c.TimeoutMs = 1000;   // less than the whole dialogue takes
        // A single attempt, so that a time-out cannot be hidden by a later try that succeeds.
        c.Tentativas = 1;
        EXPECT_NO_THROW(TSmtpClient(c).Enviar(mensagem()));
        EXPECT_EQ(servidor.Recebidos().size(), 1u);
    }
    {
        // Here a single answer takes 1800 ms against a limit of 1000, so one wait is enough to
        // fail.
        TServidorSmtpTeste servidor(
            {.Tls = TModoTlsSmtp::StartTls, .Usuario = "usuario", .Senha = "s3nh@", .AtrasoRespostaMs = 1800});
        TConfiguracaoSmtp c = configuracao(servidor, TSegurancaSmtp::STARTTLS);
        c.TimeoutMs = 1000;
        c.Tentativas = 1;
        try {
            TSmtpClient(c).Enviar(mensagem());
            ADD_FAILURE() << "enviado";
        } catch (const ENetError& e) {
            // The kind of failure is checked as well as the text, since callers can tell a
            // time-out by `Tipo` without reading the message.
            EXPECT_EQ(e.Tipo, TTipoFalhaRede::TempoEsgotado) << e.what();
            EXPECT_NE(std::string(e.what()).find("Tempo esgotado esperando o servidor SMTP"), std::string::npos);
        }
    }
    {
        // The final "." confirmed past the time-out: told as a time-out, the
        // message maybe kept, never sent again on a guess.
        TServidorSmtpTeste servidor({.Tls = TModoTlsSmtp::StartTls, .Usuario = "usuario", .Senha = "s3nh@",
                                     .Roteiro = {{.AtrasoFimDadosMs = 2500}}});
        TConfiguracaoSmtp c = configuracao(servidor, TSegurancaSmtp::STARTTLS);
        c.TimeoutMs = 1000;
        // Attempts are left on purpose: the single connection checked at the end shows that the
        // client gave them up. By then the server may hold the message, and another send could
        // deliver it twice.
        c.Tentativas = 3;
        try {
            TSmtpClient(c).Enviar(mensagem());
            ADD_FAILURE() << "enviado";
        } catch (const ENetError& e) {
            EXPECT_NE(std::string(e.what()).find("Tempo esgotado esperando o servidor SMTP 127.0.0.1:"),
                      std::string::npos)
                << e.what();
            // This wording sets the case apart from an ordinary time-out, where the data had not
            // yet gone out.
            EXPECT_NE(std::string(e.what()).find("confirmar a mensagem já enviada"), std::string::npos) << e.what();
        }
        EXPECT_EQ(servidor.Conexoes(), 1);
    }
}
