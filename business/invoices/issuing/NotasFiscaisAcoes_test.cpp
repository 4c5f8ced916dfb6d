// The actions on an issued note against the fake authority and the fake
// SMTP server: a sale made into an NF-e, authorised and printed by the print
// road, mailed with its XML and DANFE, cancelled, and mailed again with the
// cancellation event; refusals that change nothing.
#include <gtest/gtest.h>

#include <optional>

#include "common/RelogioLojaTeste.h"

#include <cstdlib>
#include <filesystem>

#include "common/Usuario.h"
#include "business/invoices/issuing/EmissaoTeste.h"
#include "business/invoices/issuing/NotasFiscaisAcoes.h"
#include "fiscal/printouts/ImpressaoDANFEDados.h"
#include "fiscal/printouts/REZoNFeDANFEFRDM.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/report/Render.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/VariavelAmbiente.h"

using namespace quarv;
using quarv::teste::Configurar;
using quarv::teste::Executa;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

class Acoes : public teste::TEmissaoTeste {
protected:
    teste::TSpoolerTeste spooler;
    net::teste::TServidorSmtpTeste smtp{{net::teste::TModoTlsSmtp::StartTls, "loja", "segredo"}};
    std::optional<rtl::test::TVariavelDefinida> tmpdir;

    void SetUp() override {
        teste::TEmissaoTeste::SetUp();
        teste::ConfigurarImpressaoEmail(bd, pastas.raiz, smtp.Porta());
        Executar(bd, {"delete from CONFIGURACAO where NOME in ('nfce.excluir_venda_cancelamento', "
                      "'parametros.vendas.bloquear_alteracao_venda_em_lote')",
                      "delete from LOTE_VENDA"});
        novoModulo();
        TREZoNFeFRClass::Spooler = &spooler;
        Usuario.Master = 1;
        // What is made for an e-mail goes into a temporary folder of the test.
        rtl::ForceDirectories(temporaria());
        tmpdir.emplace("TMPDIR", temporaria());
    }
    void TearDown() override {
        TREZoNFeFRClass::Spooler = nullptr;
        tmpdir.reset();
        Usuario.Master = 0;
        Usuario.ExcluirVenda = false;
        teste::TEmissaoTeste::TearDown();
    }
    void novoModulo() {
        teste::TEmissaoTeste::novoModulo();
        dm->ModuloImpressao().Mail.AutoridadesPem = net::teste::TServidorTeste::Autoridade().CertPem;
    }
    // An authorised NF-e of a new sale (the print road, without preview).
    int notaAutorizada(int venda, int numero) {
        const int id = teste::NotaDeVenda(bd, "55", venda, 9201, {{"NF1", "UN", 1, 2, "10"}}, numero);
        teste::AbrirNota(*dm, id);
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        dm->EmitirImprimirNFe(false);
        return id;
    }
    void cancelar(int id, const std::string& justificativa, const char* resultado) {
        teste::AbrirNota(*dm, id);
        dialogs->ExpectMessage(resultado, ui::mrOk, ui::mtInformation);
        dm->CancelarNFe(justificativa, true);
    }
    // Files and folders of a folder, as one text.
    static std::string arquivosPasta(const std::string& pasta) {
        rtl::TFindOptions o;
        o.Directories = true;
        o.Recursive = true;
        std::string r;
        for (const std::string& f : rtl::FindFiles(pasta, "*", o)) r += f + ";";
        return r;
    }
    std::string temporaria() { return pastas.raiz + "/tmp"; }
};

// The whole road of a note: a sale made into an NF-e, authorised and printed
// by "Imprimir", mailed with its XML and DANFE, cancelled in time, and mailed
// again with the cancellation event.
TEST_F(Acoes, ASaleBecomesAnAuthorisedPrintedMailedAndCancelledNFe) {
    ligarCofre();
    const int id = notaAutorizada(9601, 101);
    conferirAutorizada(id, "55");
    const std::string chave = nota(id, "NFE_CHAVE"), protocolo = nota(id, "NFE_PROTOCOLO_AUTORIZACAO");
    // The vault got the authorised document, and its log says so.
    EXPECT_EQ(chavesNoCofre(), std::vector<std::string>{chave});
    EXPECT_NE(cofre->Recebidos()[0].Corpo.find("<nfeProc"), std::string::npos);
    const std::string log = rtl::ReadFileBytes(pastas.raiz + "/sieg/SIEG" + rtl::FormatDateTime("yyyymm", rtl::Now()) +
                                              ".log");
    EXPECT_NE(log.find("\"1\";\"55\";\"" + chave + "\";\"200\""), std::string::npos) << log;
    EXPECT_FALSE(dm->PodeEditarNota());
    // Printed once, and its PDF holds the key and the protocol.
    EXPECT_EQ(spooler.jobs.size(), 1u);
    const std::string pdf = pastas.raiz + "/pdf/" + chave + "-nfe.pdf";
    ASSERT_TRUE(rtl::FileExists(pdf)) << arquivosPasta(pastas.raiz + "/pdf");
    EXPECT_EQ(Executa("command -v pdftotext"), 0) << "pdftotext ausente (pacote poppler-utils)";
    {
        const std::string texto = teste::TextoPDF(pdf);
        EXPECT_NE(texto.find(chave), std::string::npos) << texto.substr(0, 400);
        EXPECT_NE(texto.find(protocolo), std::string::npos);
    }
    // Printing again transmits nothing.
    dm->EmitirImprimirNFe(false);
    EXPECT_EQ(spooler.jobs.size(), 2u);
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), 1);

    // Mailed to the recipient and a copy, with the XML and the DANFE.
    dialogs->ExpectMessage("copia@cliente.com.br", ui::mrYes).ExpectInput("Senha do SMTP", std::string("segredo"));
    dm->EnviarEmailNFe("compras@cliente.com.br; copia@cliente.com.br; obs");
    auto recebidos = smtp.Recebidos();
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_TRUE(recebidos[0].Tls);
    EXPECT_EQ(recebidos[0].Para, (std::vector<std::string>{"compras@cliente.com.br", "copia@cliente.com.br"}));
    EXPECT_NE(recebidos[0].Dados.find(chave + "-nfe.xml"), std::string::npos);
    EXPECT_NE(recebidos[0].Dados.find(chave + "-nfe.pdf"), std::string::npos);

    // Cancelled within the time: the justification asked and confirmed.
    teste::AbrirNota(*dm, id);
    dialogs->ExpectInput("Justificativa para o cancelamento:", std::string("Cancelamento por erro de digitacao"))
        .ExpectMessage("Você informou a justificativa: Cancelamento por erro de digitacao", ui::mrYes)
        .ExpectMessage("Resultado do processamento do evento obtido:\r\n\r\n135 - ", ui::mrOk, ui::mtInformation);
    dm->CancelarNotaEletronica();
    EXPECT_EQ(nota(id, "SITUACAO"), "1");
    EXPECT_EQ(nota(id, "char_length(NFE_PROTOCOLO_CANCELAMENTO)"), "15");
    EXPECT_FALSE(nota(id, "NFE_DATAHORA_CANCELAMENTO").empty());
    const std::string evento = TDMRepositorioXML::LerXML(std::stoi(nota(id, "NFE_CANCELAMENTO_XML_ID")), &bd);
    EXPECT_NE(evento.find("<procEventoNFe"), std::string::npos);
    EXPECT_NE(evento.find("<nProt>" + nota(id, "NFE_PROTOCOLO_CANCELAMENTO") + "</nProt>"), std::string::npos);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("SITUACAO")->AsInteger(), 1);   // the module shows it too
    EXPECT_NE(Valor(bd, "select count(*) from LOG_TABELAS where TABELA = 'NOTASFISCAIS' and CHAVE = '" +
                            std::to_string(id) + "' and TIPO = 'A'"),
              "0");

    // The next e-mail carries the cancellation event and its printout; the
    // files made for it are gone afterwards.
    const std::string temporarios = arquivosPasta(temporaria());
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes).ExpectInput("Senha do SMTP", std::string("segredo"));
    dm->EnviarEmailNFe("compras@cliente.com.br");
    recebidos = smtp.Recebidos();
    ASSERT_EQ(recebidos.size(), 2u);
    EXPECT_NE(recebidos[1].Dados.find("e101101" + chave + "01-procEventoNFe.xml"), std::string::npos);
    EXPECT_NE(recebidos[1].Dados.find("-procEventoNFe.pdf"), std::string::npos);
    EXPECT_EQ(arquivosPasta(temporaria()), temporarios);
    semErros();
}

// A rejected authorisation: the authority's text, the note saved in
// edition without XML, nothing printed, nothing in the vault.
TEST_F(Acoes, ARejectedAuthorisationPrintsNothing) {
    ligarCofre();
    const int id = teste::NotaDeVenda(bd, "55", 9602, 9201, {{"NF1", "UN", 1, 1, "10"}}, 102);
    teste::AbrirNota(*dm, id);
    autoridade.Roteiro({"NFeAutorizacao4", teste::TAutoridadeFalsa::TFalha::Nenhuma, 539});
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    std::string erro;
    try {
        dm->EmitirImprimirNFe(true);
    } catch (const std::exception& e) {
        erro = e.what();
    }
    EXPECT_NE(erro.find("539"), std::string::npos) << erro;
    EXPECT_NE(erro.find("Rejeicao: scripted 539"), std::string::npos) << "the authority's text: " << erro;
    EXPECT_EQ(nota(id, "SITUACAO"), "4");
    EXPECT_EQ(nota(id, "coalesce((select ARQUIVO_XML from REPOSITORIO_XML where ID = REPOSITORIO_ID), '-')"), "-");
    EXPECT_FALSE(db::InEditModes(dm->TabelaPrincipal.State()));
    EXPECT_TRUE(spooler.jobs.empty());
    EXPECT_TRUE(cofre->Recebidos().empty());
    EXPECT_TRUE(dm->PodeEditarNota());
}

// Refusals that change nothing, and a mail sent on its own by the print
// road when automatic mailing is on.
TEST_F(Acoes, RefusalsAndTheAutomaticMail) {
    // The recipient's address from the people register.
    Executar(bd, {"update PESSOAS set EMAIL = 'mercado@bom.com.br' where CODIGO = 9201"});
    Configurar(bd, "nfe.email.auto", "1", 1);
    const int id = teste::NotaDeVenda(bd, "55", 9603, 9201, {{"NF1", "UN", 1, 2, "10"}}, 103);
    teste::AbrirNota(*dm, id);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes)
        .ExpectMessage("mercado@bom.com.br", ui::mrYes)
        .ExpectInput("Senha do SMTP", std::string("segredo"));
    dm->EmitirImprimirNFe(false);
    ASSERT_EQ(smtp.Recebidos().size(), 1u);
    EXPECT_EQ(smtp.Recebidos()[0].Para, std::vector<std::string>{"mercado@bom.com.br"});
    EXPECT_EQ(spooler.jobs.size(), 1u);

    // An invalid address stops the mail before anything is made or sent.
    teste::AbrirNota(*dm, id);
    const std::string temporarios = arquivosPasta(temporaria());
    try {
        dm->EnviarEmailNFe("compras@cliente.com.br;sem-arroba;");
        ADD_FAILURE() << "sent";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "E-mail 'sem-arroba' inválido");
    }
    EXPECT_EQ(arquivosPasta(temporaria()), temporarios);
    EXPECT_EQ(smtp.Recebidos().size(), 1u);

    // A note never transmitted has no XML to mail, export or cancel.
    const int nova = teste::NotaDeVenda(bd, "55", 9604, 9201, {{"NF1", "UN", 1, 1, "10"}}, 104);
    teste::AbrirNota(*dm, nova);
    for (const auto& acao : std::initializer_list<std::function<void()>>{
             [&] { dm->EnviarEmailNFe("compras@cliente.com.br"); },
             [&] { dm->ExportarXML(pastas.raiz + "/nota.xml"); }, [&] { dm->CancelarNFe("justificativa", false); }}) {
        try {
            acao();
            ADD_FAILURE() << "no refusal";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "NF-e não foi gerada");
        }
    }
    EXPECT_FALSE(rtl::FileExists(pastas.raiz + "/nota.xml"));
    // The authorised note's XML exported as stored.
    teste::AbrirNota(*dm, id);
    dm->ExportarXML(pastas.raiz + "/nota.xml");
    EXPECT_EQ(rtl::ReadFileBytes(pastas.raiz + "/nota.xml"), dm->GetXMLNota());

    // A model 01 note is cancelled by its situation, not by an event.
    Executar(bd, {"update NOTASFISCAIS set MODELO = '01' where ID_NOTAFISCAL = " + std::to_string(nova)});
    teste::AbrirNota(*dm, nova);
    try {
        dm->CancelarNotaEletronica();
        ADD_FAILURE() << "cancelled";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(),
                     "Esta não é uma Nota Fiscal Eletrônica. Cancele alterando o campo 'Situação ' para 'Cancelada'");
    }
    EXPECT_EQ(nota(nova, "SITUACAO"), "4");
    EXPECT_EQ(autoridade.Requisicoes("NFeRecepcaoEvento4"), 0);
}

// The address text of an e-mail: the part before the first ";" is the
// recipient, each following part ending in ";" a copy, and the last part a
// copy only when it holds "@"; the accountant, with the setting on, is the
// first copy. What the fake server is asked to deliver to.
TEST_F(Acoes, TheAddressTextSplitsIntoRecipientAndCopies) {
    const int id = notaAutorizada(9606, 106);
    Executar(bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, EMAIL, SITUACAO) values (9290, "
                  "'CONTADOR', 'F', 'contador@escritorio.com.br', 0) matching (CODIGO)",
                  "update or insert into CONTABILISTA (CODIGO, EMPRESA) values (9290, 1) matching (CODIGO)"});
    struct Caso {
        const char* texto;
        bool contador;
        std::vector<std::string> para;
    } const casos[] = {
        {"a@cliente.com.br", false, {"a@cliente.com.br"}},
        {"a@cliente.com.br;b@cliente.com.br;c@cliente.com.br", false,
         {"a@cliente.com.br", "b@cliente.com.br", "c@cliente.com.br"}},
        {"a@cliente.com.br; pedido 12", false, {"a@cliente.com.br"}},
        {" a@cliente.com.br ; b@cliente.com.br ;", false, {"a@cliente.com.br", "b@cliente.com.br"}},
        {"a@cliente.com.br;;b@cliente.com.br", false, {"a@cliente.com.br", "b@cliente.com.br"}},
        {"a@cliente.com.br; b@cliente.com.br", true, {"a@cliente.com.br", "contador@escritorio.com.br", "b@cliente.com.br"}},
    };
    size_t enviados = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        Configurar(bd, "parametros.contabilista.incluir_email_dfe", c.contador ? "1" : "0", 1);
        teste::AbrirNota(*dm, id);
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes).ExpectInput("Senha do SMTP", std::string("segredo"));
        dm->EnviarEmailNFe(c.texto);
        const auto recebidos = smtp.Recebidos();
        ASSERT_EQ(recebidos.size(), ++enviados);
        EXPECT_EQ(recebidos.back().Para, c.para);
    }
    // An accountant whose register holds two addresses, as the people
    // register keeps them: each is a copy of its own, shown before the send.
    Executar(bd, {"update PESSOAS set EMAIL = 'contador@escritorio.com.br; fiscal@escritorio.com.br' "
                  "where CODIGO = 9290"});
    Configurar(bd, "parametros.contabilista.incluir_email_dfe", "1", 1);
    teste::AbrirNota(*dm, id);
    dialogs->ExpectMessage("\rcontador@escritorio.com.br\rfiscal@escritorio.com.br\r", ui::mrYes)
        .ExpectInput("Senha do SMTP", std::string("segredo"));
    dm->EnviarEmailNFe("a@cliente.com.br;b@cliente.com.br");
    ASSERT_EQ(smtp.Recebidos().size(), ++enviados);
    EXPECT_EQ(smtp.Recebidos().back().Para,
              (std::vector<std::string>{"a@cliente.com.br", "contador@escritorio.com.br", "fiscal@escritorio.com.br",
                                        "b@cliente.com.br"}));
    EXPECT_NE(smtp.Recebidos().back().Dados.find("Cc: <contador@escritorio.com.br>,\r\n <fiscal@escritorio.com.br>"),
              std::string::npos);
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'parametros.contabilista.incluir_email_dfe'",
                  "delete from CONTABILISTA where CODIGO = 9290"});
}

// The files of an e-mail lie in a folder of their own that only the owner
// may enter, one folder per message, with names that cannot leave it; the
// folder goes with the object.
TEST_F(Acoes, AttachmentsLieInAPrivateFolderOfTheirOwn) {
    std::string pasta;
    {
        TAnexosEmail a, b;
        const std::string arquivo = a.Adicionar("../../fora.xml", "<x/>");
        pasta = a.Pasta();
        EXPECT_NE(pasta, b.Pasta());
        EXPECT_EQ(std::filesystem::path(arquivo).parent_path(), std::filesystem::path(pasta));
        EXPECT_EQ(rtl::ReadFileBytes(arquivo), "<x/>");
        const auto modo = std::filesystem::status(pasta).permissions();
        EXPECT_EQ(modo & std::filesystem::perms::all, std::filesystem::perms::owner_all);
        EXPECT_EQ(a.Arquivos(), std::vector<std::string>{arquivo});
        TAnexosEmail c = std::move(a);   // moved: the folder goes once, with c
        EXPECT_TRUE(rtl::DirectoryExists(pasta));
    }
    EXPECT_FALSE(rtl::DirectoryExists(pasta));
}

// The authority's answers to a cancellation: registered in time (135) or
// out of time (155) cancel the note; a deadline passed (501) and the
// user's withdrawal change nothing.
TEST_F(Acoes, CancellationAnswers) {
    struct Caso {
        const char* nome;
        int cStat;          // 0: the authority's own answer
        const char* caixa;  // the result box
        const char* situacao;
    } const casos[] = {
        {"registered in time", 0, "135 - Evento registrado e vinculado a NF-e", "1"},
        {"registered out of time is recorded too", 155, "155 - ", "1"},
        {"past the deadline", 501, "501 - Rejeicao: scripted 501", "0"},
    };
    int numero = 110;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = notaAutorizada(9610 + numero, numero);
        ++numero;
        if (c.cStat) autoridade.Roteiro({"NFeRecepcaoEvento4", teste::TAutoridadeFalsa::TFalha::Nenhuma, c.cStat});
        cancelar(id, "Cancelamento por erro de digitacao", c.caixa);
        EXPECT_EQ(nota(id, "SITUACAO"), c.situacao);
        EXPECT_EQ(nota(id, "iif(NFE_CANCELAMENTO_XML_ID is null, 0, 1) || iif(NFE_PROTOCOLO_CANCELAMENTO is null, 0, 1)"),
                  c.situacao == std::string("1") ? "11" : "00");
    }
    // The justification box cancelled, or the question answered No: nothing sent.
    const int id = notaAutorizada(9630, 130);
    const int eventos = autoridade.Requisicoes("NFeRecepcaoEvento4");
    teste::AbrirNota(*dm, id);
    dialogs->ExpectInput("Justificativa para o cancelamento:", std::nullopt);
    dm->CancelarNFe({}, true);
    dialogs->ExpectInput("Justificativa para o cancelamento:", std::string("Desisto do cancelamento"))
        .ExpectMessage("Confirma o cancelamento da NF-e?", ui::mrNo);
    dm->CancelarNFe({}, true);
    EXPECT_EQ(autoridade.Requisicoes("NFeRecepcaoEvento4"), eventos);
    EXPECT_EQ(nota(id, "SITUACAO"), "0");
    semErros();
}

// Registered at the authority, but the note cannot be written: nothing of
// the cancellation is recorded half, and the event's XML stays in the
// events folder, where the message says.
TEST_F(Acoes, ACancellationThatCannotBeRecordedKeepsItsEvent) {
    const int id = notaAutorizada(9631, 131);
    const int antes = std::stoi(Valor(bd, "select count(*) from REPOSITORIO_XML"));
    dm->AntesDeRegistrarCancelamento = [] { throw rtl::Exception("falha simulada"); };
    std::string erro;
    try {
        cancelar(id, "Cancelamento por erro de digitacao", "135 - ");
    } catch (const rtl::Exception& e) {
        erro = e.what();
    }
    const std::string chave = nota(id, "NFE_CHAVE");
    const std::string salvo = pastas.raiz + "/evento/110111" + chave + "01-procEventoNFe.xml";
    EXPECT_NE(erro.find("falha simulada"), std::string::npos);
    EXPECT_NE(erro.find(salvo), std::string::npos) << erro;
    ASSERT_TRUE(rtl::FileExists(salvo));
    EXPECT_NE(rtl::ReadFileBytes(salvo).find("<procEventoNFe"), std::string::npos);
    EXPECT_EQ(nota(id, "SITUACAO || coalesce(NFE_PROTOCOLO_CANCELAMENTO, '-') || coalesce(NFE_CANCELAMENTO_XML_ID, 0)"),
              "0-0");
    EXPECT_EQ(std::stoi(Valor(bd, "select count(*) from REPOSITORIO_XML")), antes);
}

}  // namespace

namespace {

// The counter sale of a cancelled NFC-e under each mode of
// "nfce.excluir_venda_cancelamento": deleted as the sale register deletes
// it (items, receivables and stock with it, an audit row), or unlinked,
// together with the cancellation's record: when that cannot be written the
// sale stays as it was.
TEST_F(Acoes, TheSaleOfACancelledNFCeIsDeletedOrUnlinked) {
    enum TFim { Desvinculada, Excluida, Intocada };
    struct Caso {
        const char* nome;
        int modo;
        const char* resposta;        // to "Excluir venda vinculada à NFC-e?" ("" when not asked)
        bool emLote;                 // the sale in a lot, with the lot lock on
        bool master;                 // the user; a non-master user has no right to delete sales
        std::vector<int> supervisores;   // who signs in the supervisor dialog (0 closes it, 1 master, 2 no right)
        const char* emitiuCupom;
        TFim fim;
        const char* emitiuCupomDepois;
    } const casos[] = {
        {"mode 2 only unlinks", 2, "", false, true, {}, "X", Desvinculada, "N"},
        {"mode 2 leaves a sale not marked X", 2, "", false, true, {}, "S", Desvinculada, "S"},
        {"mode 1 answered No unlinks", 1, "Não", false, true, {}, "X", Desvinculada, "N"},
        {"mode 1 answered Yes deletes", 1, "Sim", false, true, {}, "X", Excluida, ""},
        {"mode 0 deletes without asking", 0, "", false, true, {}, "X", Excluida, ""},
        {"a sale in a locked lot is unlinked", 0, "", true, true, {}, "X", Desvinculada, "N"},
        {"a user without the right needs a supervisor", 0, "", false, false, {2, 1}, "X", Excluida, ""},
        {"the supervisor dialog closed unlinks", 0, "", false, false, {0}, "X", Desvinculada, "N"},
        {"a failed record keeps the sale to delete", 0, "", false, true, {}, "X", Intocada, "X"},
        {"a failed record keeps the sale to unlink", 2, "", false, true, {}, "X", Intocada, "X"},
    };
    int numero = 150;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int venda = 9650 + numero;
        const std::string estoque = Valor(bd, "select ESTOQUEC from PRODUTOS where CODIGO = 'NF1'");
        const int id = teste::NotaDeVenda(bd, "65", venda, 9202, {{"NF1", "UN", 1, 3, "10"}}, numero++);
        const std::string v = std::to_string(venda);
        Executar(bd, {"update VENDAS set EMITIUCUPOM = '" + std::string(c.emitiuCupom) + "' where NUMERO = " + v,
                      "delete from RECEBER where NUMDOC = 'NFCE" + v + "'",
                      "insert into RECEBER (NUMDOC, CLIENTE, VALOR, DATAVENCTO, NUMFATURA, PROMOCIONAL) values ('NFCE" +
                          v + "', 9202, 30, current_date, " + v + ", 0)"});
        Configurar(bd, "nfce.excluir_venda_cancelamento", std::to_string(c.modo), 0);
        Configurar(bd, "parametros.vendas.bloquear_alteracao_venda_em_lote", c.emLote ? "1" : "0", 1);
        if (c.emLote) Executar(bd, {"insert into LOTE_VENDA (LOTE, VENDA) values (77, " + v + ")"});
        teste::AbrirNota(*dm, id);
        dm->EmitirImprimirNFe(false);
        ASSERT_EQ(nota(id, "SITUACAO"), "0");
        Usuario.Master = c.master ? 1 : 0;
        Usuario.ExcluirVenda = false;
        std::vector<int> supervisores = c.supervisores;
        dm->PedirSupervisor = [&](const std::string& texto, TUsuario& a) {
            EXPECT_EQ(texto, "Exclusão de Venda Nº " + std::to_string(numero - 1) + " por cancelamento de NFC-e");
            if (supervisores.empty() || supervisores.front() == 0) return false;
            a.Codigo = 9902;
            a.Master = supervisores.front() == 1 ? 1 : 0;
            supervisores.erase(supervisores.begin());
            return true;
        };
        dialogs->ExpectMessage("135 - ", ui::mrOk, ui::mtInformation);
        if (*c.resposta) dialogs->ExpectMessage("Excluir venda vinculada à NFC-e?", std::string(c.resposta) == "Sim" ? ui::mrYes : ui::mrNo);
        if (c.emLote) dialogs->ExpectMessage("Pedido incluído no lote nº 0000077. Não é possível excluir.", ui::mrOk, ui::mtError);
        if (c.supervisores.size() > 1) dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk);
        if (c.fim == Intocada) {
            dm->AntesDeRegistrarCancelamento = [] { throw rtl::Exception("falha simulada"); };
            EXPECT_THROW(dm->CancelarNFe("Cancelamento por erro de digitacao", true), rtl::Exception);
            dm->AntesDeRegistrarCancelamento = {};
            EXPECT_EQ(nota(id, "SITUACAO"), "0");
            EXPECT_EQ(Valor(bd, "select EMITIUCUPOM from VENDAS where NUMERO = " + v), c.emitiuCupomDepois);
            EXPECT_EQ(Valor(bd, "select count(*) from ITVENDA where NUMERO = " + v), "1");
            EXPECT_EQ(Valor(bd, "select count(*) from RECEBER where NUMFATURA = " + v), "1");
            dm->PedirSupervisor = {};
            continue;
        }
        dm->CancelarNFe("Cancelamento por erro de digitacao", true);
        EXPECT_EQ(nota(id, "SITUACAO"), "1");
        if (c.fim == Excluida) {
            EXPECT_EQ(Valor(bd, "select count(*) from VENDAS where NUMERO = " + v), "0");
            EXPECT_EQ(Valor(bd, "select count(*) from ITVENDA where NUMERO = " + v), "0");
            EXPECT_EQ(Valor(bd, "select count(*) from RECEBER where NUMFATURA = " + v), "0");
            EXPECT_EQ(Valor(bd, "select ESTOQUEC from PRODUTOS where CODIGO = 'NF1'"), estoque);
            EXPECT_EQ(Valor(bd, "select JUSTIFICATIVA from LOG_TABELAS where TABELA = 'VENDAS' and TIPO = 'E' and CHAVE = '" +
                                    v + "'"),
                      "Exclusão automática pelo sistema: Cancelamento da NFCe vinculada");
        } else {
            EXPECT_EQ(Valor(bd, "select EMITIUCUPOM from VENDAS where NUMERO = " + v), c.emitiuCupomDepois);
            EXPECT_EQ(Valor(bd, "select count(*) from RECEBER where NUMFATURA = " + v), "1");
        }
        dm->PedirSupervisor = {};
    }
}

}  // namespace

namespace {

// The batches of "Autorizar Pendentes" over notes in edition: NCM codes
// corrected from the products, and NFC-e not generated made as offline
// contingency documents.
TEST_F(Acoes, BatchesOverNotesInEdition) {
    Executar(bd, {"update or insert into NCM (CODIGO, TIPO, DESCRICAO) values ('10063021', 4, 'ARROZ') matching (CODIGO)",
                  "update or insert into NCM (CODIGO, TIPO, DESCRICAO, VIGENCIA_FINAL) values ('10063029', 4, 'ANTIGO', "
                  "'2020-12-31') matching (CODIGO)",
                  "update or insert into NCM (CODIGO, TIPO, DESCRICAO) values ('22030000', 4, 'CERVEJA') matching (CODIGO)"});
    const int velha = teste::NotaDeVenda(bd, "55", 9701, 9201, {{"NF1", "UN", 1, 1, "10"}, {"NF2", "UN", 1, 1, "5"}}, 201);
    const int certa = teste::NotaDeVenda(bd, "55", 9702, 9201, {{"NF1", "UN", 1, 1, "10"}}, 202);
    const std::string v = std::to_string(velha);
    Executar(bd, {"update ITENS_NOTAFISCAL set CLASS_FISCAL = '10063029' where COD_ITEM = 'NF1' and ID_NOTAFISCAL = " + v,
                  "insert into REPOSITORIO_XML (ID, TIPO_ARMAZENAMENTO, ARQUIVO_XML) values (gen_id(GEN_REPOSITORIO_XML_ID, "
                  "1), 0, '<NFe/>')",
                  "update NOTASFISCAIS set REPOSITORIO_ID = gen_id(GEN_REPOSITORIO_XML_ID, 0) where ID_NOTAFISCAL = " + v});
    const std::string repositorio = nota(velha, "REPOSITORIO_ID");
    dialogs->ExpectMessage("1 notas atualizadas\r\n0 notas com erro", ui::mrOk, ui::mtInformation);
    const TResultadoLote r = dm->AtualizarNCMsNFeEmEdicao();
    EXPECT_EQ(r.Mensagens, std::vector<std::string>{"Modelo: 55 Série: 1 Número: 201 : 1 itens atualizados"});
    EXPECT_EQ(Valor(bd, "select list(COD_ITEM || '=' || CLASS_FISCAL, ' ') from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " +
                            v),
              "NF1=10063021 NF2=22030000");
    EXPECT_EQ(nota(velha, "coalesce(REPOSITORIO_ID, 0)"), "0");
    EXPECT_EQ(Valor(bd, "select count(*) from REPOSITORIO_XML where ID = " + repositorio), "0");
    EXPECT_EQ(nota(certa, "SITUACAO"), "4");
    // Nothing left to correct: no summary.
    EXPECT_EQ(dm->AtualizarNCMsNFeEmEdicao().Mensagens.size(), 0u);

    // Two NFC-e in edition without a document: one made offline, signed and
    // stored; one that cannot be built is counted. The contingency reason is
    // written first.
    Executar(bd, {"update NOTASFISCAIS set SITUACAO = 0 where SITUACAO = 4",
                  "delete from CONFIGURACAO where NOME in ('nfce.motivo_contingencia', 'nfce.datahora_contingencia')"});
    const int boa = teste::NotaDeVenda(bd, "65", 9703, 9202, {{"NF1", "UN", 1, 1, "100"}}, 203);
    const int ruim = teste::NotaDeVenda(bd, "65", 9704, 9202, {{"NF1", "UN", 1, 1, "100"}}, 204);
    Executar(bd, {"update NOTASFISCAIS set NFE_PRESENCA = 77 where ID_NOTAFISCAL = " + std::to_string(ruim)});
    novoModulo();
    dialogs->ExpectMessage("Há 2 NFC-e's não geradas. Tentar gerar agora?", ui::mrYes)
        .ExpectMessage("1 notas geradas\r\n1 notas com erro na geração", ui::mrOk, ui::mtInformation);
    const TResultadoLote g = dm->GerarNFCesEmEdicao();
    EXPECT_EQ(g.Autorizadas, 1);
    EXPECT_EQ(g.Erros, 1);
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'nfce.motivo_contingencia'"),
              "Contingência automática por problemas técnicos");
    EXPECT_FALSE(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'nfce.datahora_contingencia'").empty());
    EXPECT_EQ(nota(boa, "NFE_TIPO_EMISSAO || ' ' || SITUACAO"), "9 4");
    const std::string xml = nota(boa, "(select ARQUIVO_XML from REPOSITORIO_XML where ID = REPOSITORIO_ID)");
    EXPECT_NE(xml.find("<tpEmis>9</tpEmis>"), std::string::npos);
    EXPECT_NE(xml.find("<Signature"), std::string::npos);
    EXPECT_EQ(nota(ruim, "coalesce(REPOSITORIO_ID, 0)"), "0");
    EXPECT_EQ(Valor(bd, "select JUSTIFICATIVA from LOG_TABELAS where TABELA = 'NOTASFISCAIS' and TIPO = 'A' and CHAVE = '" +
                            std::to_string(boa) + "'"),
              "Autorizar Pendentes: Geração de NFCe em edição");
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), 0);
    // No is the end of it.
    dialogs->ExpectMessage("Há 1 NFC-e's não geradas", ui::mrNo);
    EXPECT_TRUE(dm->GerarNFCesEmEdicao().Mensagens.empty());
}

// The notes in edition hold their items' NCM to the rule the counter and the
// products' check share, on the shop's day and not the note's date
// (quarv_invoices_ncm_virada_do_mes runs it at 22:30 of 31/01 in São Paulo
// with the engine in UTC): a code on its first or last day is kept, one not
// yet in force or ended the day before is taken again from the product.
TEST_F(Acoes, NotesInEditionKeepAnNCMInForceOnTheShopsDay) {
    const teste::TRelogioLojaSaoPaulo relogio(bd);
    Executar(bd, {"update or insert into NCM (CODIGO, TIPO, DESCRICAO) values ('10063021', 4, 'ARROZ') matching (CODIGO)",
                  "update or insert into NCM (CODIGO, TIPO, DESCRICAO) values ('22030000', 4, 'CERVEJA') matching (CODIGO)"});
    const int nota = teste::NotaDeVenda(bd, "55", 9711, 9201, {{"NF1", "UN", 1, 1, "10"}}, 211);
    const std::string id = std::to_string(nota);
    const std::string hoje = Valor(bd, "select cast(DIA_LOJA() as varchar(10)) from RDB$DATABASE");
    auto dia = [&](const std::optional<int>& d) {
        return d ? "cast('" + hoje + "' as date) + " + std::to_string(*d) : std::string("null");
    };
    struct Caso {
        std::optional<int> inicio, fim;   // of 55555555, from the shop's day
        bool mantido;
    } const casos[] = {{0, 0, true}, {1, {}, false}, {{}, -1, false}, {{}, 0, true}, {-1, 1, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(dia(c.inicio) + " a " + dia(c.fim));
        // Dated the day before, as a note left in edition overnight.
        Executar(bd, {"delete from NCM where CODIGO = '55555555'",
                      "insert into NCM (CODIGO, TIPO, DESCRICAO, VIGENCIA_INICIAL, VIGENCIA_FINAL) values ('55555555', 4, "
                      "'NOVO', " + dia(c.inicio) + ", " + dia(c.fim) + ")",
                      "update NOTASFISCAIS set DATAEMISSAO = " + dia(-1) + " where ID_NOTAFISCAL = " + id,
                      "update ITENS_NOTAFISCAL set CLASS_FISCAL = '55555555' where ID_NOTAFISCAL = " + id});
        if (!c.mantido) dialogs->ExpectMessage("1 notas atualizadas\r\n0 notas com erro", ui::mrOk, ui::mtInformation);
        dm->AtualizarNCMsNFeEmEdicao();
        EXPECT_EQ(Valor(bd, "select CLASS_FISCAL from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + id),
                  c.mantido ? "55555555" : "10063021");
    }
    Executar(bd, {"delete from NCM where CODIGO = '55555555'"});
}

}  // namespace

#include "framework/RelatorioDados.h"
#include "platform/report/Preview.h"

namespace {

// The latest authorised correction letter without its event XML prints
// through the report "CartaCorrecao1"; none authorised is refused.
TEST_F(Acoes, TheCorrectionLetterPrintsThroughItsReport) {
    const int id = notaAutorizada(9705, 205);
    TDMRelatorio& r = DMRelatorio();
    r.SetBancoDados(&bd);
    r.ImportarRelatorio("CartaCorrecao1", "Carta de correção", 0,
                        std::string(QUARV_SOURCE_DIR) + "/business/invoices/issuing/Relatorios/CartaCorrecao1.xml");
    const std::string n = std::to_string(id);
    Executar(bd, {"insert into NF_CC (ID_NOTAFISCAL, NUMERO, DATA, TEXTO_CORRECAO) values (" + n +
                  ", 1, current_date, 'Texto sem registro')"});
    teste::AbrirNota(*dm, id);
    try {
        dm->ImprimirCartaCorrecao();
        ADD_FAILURE() << "printed";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Nenhuma carta de correção autorizada foi encontrada");
    }
    Executar(bd, {"insert into NF_CC (ID_NOTAFISCAL, NUMERO, DATA, TEXTO_CORRECAO, PROTOCOLO_AUTORIZACAO, "
                  "DATAHORA_AUTORIZACAO) values (" + n + ", 2, current_date, 'Onde se le RUA A leia-se RUA B', "
                  "'135260000000777', '2026-12-16 10:00:00')"});
    teste::AbrirNota(*dm, id);
    std::string texto;
    dialogs->ExpectModal("", [&](ui::TCustomForm& f) {
        auto& previa = dynamic_cast<report::TFormVisualizaRelatorio&>(f);
        for (const auto& p : previa.Relatorio().Pages)
            for (const auto& i : p.Items)
                if (i.kind == report::TPrimitive::Kind::Text) texto += i.Text + "\n";
        f.SetModalResult(ui::mrOk);
    });
    dm->ImprimirCartaCorrecao();
    EXPECT_NE(texto.find("Onde se le RUA A leia-se RUA B"), std::string::npos) << texto;
    EXPECT_NE(texto.find("135260000000777"), std::string::npos);
    EXPECT_NE(texto.find(nota(id, "NFE_CHAVE")), std::string::npos);
    EXPECT_EQ(texto.find("Texto sem registro"), std::string::npos);
}

}  // namespace
