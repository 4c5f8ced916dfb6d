// The DANFE print set-up module over stored notes: protocols by situation,
// the NFC-e copies, correction letters, PDF files and e-mail.
#include "fiscal/printouts/ImpressaoDANFEDados.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/PastasTeste.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/NFeDANFeESCPOS.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "framework/CadastroTeste.h"
#include "platform/db/IBQuery.h"
#include "platform/devices/PosPrinter.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/net/testing/TestServer.h"
#include "platform/report/ReportTest.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

using TSpoolerModulo = report::teste::TSpoolerTeste;
using report::teste::TextosDasPaginas;

// Rows and settings are committed to the database behind bd, so they outlive a test unless SetUp
// deletes or rewrites them; the spooler and the PDF folder belong to one test.
class ImpressaoDANFETeste : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseCadastro();
    TSpoolerModulo spooler;
    std::string pdf = rtl::CreateTempDir({}, "quarv-danfe-pdf");

    // The order counts: the two tables must exist before they are emptied, and the spooler is
    // installed last, when the settings naming the PDF folder and the templates are already
    // written.
    void SetUp() override {
        ui::UiTest::SetUp();
        // The issuing schema brings these two tables; the fixture makes them
        // where it is not there yet, with the same columns.
        Executar(bd, {"execute procedure SP_CRIAR_TABELA_AUSENTE 'REPOSITORIO_XML', 'create table REPOSITORIO_XML "
                      "(ID integer not null primary key, NOME_ARQUIVO varchar(260), TIPO_ARMAZENAMENTO integer, "
                      "TIPO_SCHEMA integer, ARQUIVO_XML blob sub_type text, CRC char(15))'",
                      "execute procedure SP_CRIAR_TABELA_AUSENTE 'NF_CC', 'create table NF_CC (ID_NOTAFISCAL "
                      "integer not null, NUMERO integer not null, DATA date, TEXTO_CORRECAO blob sub_type text, "
                      "TEXTO_ACENTUADO integer, VERSAO varchar(15), PROTOCOLO_AUTORIZACAO varchar(40), "
                      "DATAHORA_AUTORIZACAO timestamp, CC_XML blob sub_type text, primary key (ID_NOTAFISCAL, NUMERO))'"});
        // gravar inserts fixed ids, and REPOSITORIO_XML.ID is a primary key, so rows left by an
        // earlier run would make its insert fail. The settings use update or insert with matching
        // (NOME), so a repeated SetUp overwrites the value instead of adding a second row.
        Executar(bd, {"delete from NF_CC", "delete from NF_TRANSPORTADOR", "delete from NOTASFISCAIS",
                      "delete from REPOSITORIO_XML",
                      "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                      "('nfe.arquivos.pathpdf', 4, '" + pdf + "', '') matching (NOME)",
                      "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                      "('danfe.path_fr3', 4, '" + modelo("DANFE.fr3") + "', '') matching (NOME)",
                      "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                      "('danfe.path_evento_fr3', 4, '" + modelo("EVENTOS.fr3") + "', '') matching (NOME)",
                      "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                      "('danfce.path_fr3', 4, '" + modelo("DANFeNFCe.fr3") + "', '') matching (NOME)"});
        // The pointer is static, so it reaches the printouts a test creates later inside its own
        // TImpressaoDANFE; their prints then show up in spooler.jobs.
        TREZoNFeFRClass::Spooler = &spooler;
    }
    void TearDown() override {
        // The static pointer would otherwise outlive the fixture member it points to, and a later
        // print would use a destroyed object.
        TREZoNFeFRClass::Spooler = nullptr;
        rtl::DeleteTree(pdf);
        ui::UiTest::TearDown();
    }
    // Templates are read from the source tree, so a change to one of these .fr3 files shows in
    // these tests without a copy step.
    static std::string modelo(const char* nome) {
        return std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/" + nome;
    }

    // The XML of a note of the model, numbered, with its access key.
    static std::string xmlNota(int modelo, int numero, TpcnTipoEmissao tpEmis = teNormal, std::string* chave = nullptr,
                               const std::function<void(TNFe&)>& ajuste = {}) {
        TREZoNFe c;
        TNFe& n = c.NotasFiscais().Add().NFe();
        if (modelo == 65) teste::NotaNFCe(n);
        else teste::NotaUmItem(n);
        // The adjustment runs before number, emission type and key are written: it may change
        // items and payments, but whatever it puts in nNF or tpEmis is overwritten below. A change
        // it makes to issuer, date or series still enters the key.
        if (ajuste) ajuste(n);
        n.Ide.nNF = numero;
        n.Ide.tpEmis = tpEmis;
        // The key is built from the note's final fields, so it agrees with the XML. Its emission
        // digit is the enumerator's position plus one, hence the addition.
        std::string k = MontarChaveAcesso(n.Ide.cUF, n.Ide.dEmi, n.Emit.CNPJCPF, n.Ide.serie, n.Ide.nNF,
                                          static_cast<int>(tpEmis) + 1, n.Ide.cNF, modelo);
        // The Id carries the prefix NFe before the key; gravar cuts these three characters off
        // again to fill NFE_CHAVE.
        n.infNFe.SetID("NFe" + k);
        // The check digit is the key's last character turned into a number: a key ending in '7'
        // gives 7.
        n.Ide.cDV = k.back() - '0';
        // The NFC-e supplement comes after the key and the emission type, which by then have their
        // final values.
        if (modelo == 65) teste::PreencherSupl(n);
        if (chave) *chave = k;
        return c.NotasFiscais()[0].GerarXML();
    }

    // One id serves as the note's key, its NUMERO and the repository's ID, which is how the note
    // finds its XML. The number inside the XML is independent of it: id 1 may hold note 11.
    void gravar(int id, const std::string& xml, int situacao, const std::string& protocolo,
                const std::string& cancelamento = {}) {
        db::TIBQuery q;
        q.SetDatabase(&bd);
        db::TIBTransaction tr(&bd);
        q.SetTransaction(&tr);
        tr.StartTransaction();
        // The XML goes in first and the note that refers to it second, both in one transaction, so
        // a failure between them leaves neither row behind.
        q.SQL().SetText("insert into REPOSITORIO_XML (ID, TIPO_ARMAZENAMENTO, ARQUIVO_XML) values (:ID, 0, :XML)");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ParamByName("XML")->SetAsString(xml);
        q.ExecSQL();
        q.SQL().SetText(
            "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO, NFE_PROTOCOLO_AUTORIZACAO, "
            "NFE_DATAHORA_AUTORIZACAO, NFE_PROTOCOLO_CANCELAMENTO, REPOSITORIO_ID, NFE_CHAVE) values (:ID, :ID, "
            ":SITUACAO, :PROT, '2026-12-15 10:31:05', :CANC, :ID, :CHAVE)");
        // The statement names :ID three times, and setting the parameter once serves all three.
        // The authorisation time is a constant in the SQL, which the printing test expects back as
        // 15/12/2026 10:31:05.
        q.ParamByName("ID")->SetAsInteger(id);
        q.ParamByName("SITUACAO")->SetAsInteger(situacao);
        q.ParamByName("PROT")->SetAsString(protocolo);
        q.ParamByName("CANC")->SetAsString(cancelamento);
        // ExtrairURI returns the Id with its NFe prefix, so the key starts at offset 3.
        q.ParamByName("CHAVE")->SetAsString(ExtrairURI(xml, "infNFe").substr(3));
        q.ExecSQL();
        // The commit makes the rows visible to a module that reads in a transaction of its own.
        tr.Commit();
    }
};

}  // namespace

// Note 1 has situation 0 and an authorisation protocol, note 2 has situation 1 and a cancellation
// protocol as well. The test checks that the situation picks the protocol printed and that
// printing a cancelled note leaves no trace in the component.
TEST_F(ImpressaoDANFETeste, PrintsByTheSituationOfTheStoredNote) {
    gravar(1, xmlNota(55, 11), 0, "135260000111");
    gravar(2, xmlNota(55, 12), 1, "135260000111", "135260000222");
    TImpressaoDANFE m(&bd);
    EXPECT_EQ(m.NFE.DANFE(), &m.DANFE_FR);

    // No preview, so the job goes straight to the spooler, while the prepared pages stay readable
    // in DANFE_FR until the next print.
    m.Imprimir(1, false);
    ASSERT_EQ(spooler.jobs.size(), 1u);
    std::string t = TextosDasPaginas(m.DANFE_FR.dmDanfe().Paginas());
    EXPECT_NE(t.find("135260000111 - 15/12/2026 10:31:05"), std::string::npos) << t;
    EXPECT_EQ(t.find("NFE CANCELADA"), std::string::npos);

    m.Imprimir(2, false);
    t = TextosDasPaginas(m.DANFE_FR.dmDanfe().Paginas());
    EXPECT_NE(t.find("NFE CANCELADA"), std::string::npos);
    EXPECT_NE(t.find("135260000222"), std::string::npos);
    EXPECT_NE(t.find("PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"), std::string::npos);
    EXPECT_FALSE(m.DANFE_FR.MostraSetup);   // flags restored
    EXPECT_EQ(m.NFE.DANFE(), &m.DANFE_FR);

    // A note without stored XML prints nothing, quietly.
    Executar(bd, {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO) values (3, 3, 0)"});
    // The note has no REPOSITORIO_ID, so there is nothing to load: the job count stays at the 2 of
    // the earlier prints, and no dialog is expected either.
    m.Imprimir(3, false);
    EXPECT_EQ(spooler.jobs.size(), 2u);
}

// Situation 5 with an empty protocol and offline emission stands for an NFC-e not yet authorised,
// which needs a second copy for the shop.
TEST_F(ImpressaoDANFETeste, OfflineNFCePrintsBothCopiesAfterTheReceiptPrinterWarning) {
    gravar(5, xmlNota(65, 21, teOffLine), 5, "");
    Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                  "('nfce.imprimir_itens', 4, '1', '1') matching (NOME)"});
    TImpressaoDANFE m(&bd);
    // The expectation is set before the call because the dialog opens inside Imprimir.
    dialogs->ExpectMessage("Não foi possível conectar à impressora não fiscal na porta", ui::mrOk, ui::mtWarning);
    m.Imprimir(5, false);
    ASSERT_EQ(spooler.jobs.size(), 2u);
    // The pages hold only the copy prepared last, so the shop's copy is the one examined here.
    std::string via = TextosDasPaginas(m.DANFCE_FR.dmDanfe().Paginas());
    EXPECT_NE(via.find("Via Estabelecimento"), std::string::npos);   // the second copy
    EXPECT_NE(via.find("EMITIDA EM CONTINGÊNCIA"), std::string::npos);
    // The shop's copy needs ViaConsumidor off; finding it on shows that Imprimir put it back for
    // the next print.
    EXPECT_TRUE(m.DANFCE_FR.ViaConsumidor);
    // The expected width is 302 pixels at 96 per inch in millimetres: 302 * 25.4 / 96 = 79.9.
    EXPECT_NEAR(m.DANFCE_FR.dmDanfe().Paginas().Pages.at(0).Width, 302 * 25.4 / 96, 1e-6);
}

// The receipt printer's DANFCE of a sale paid in cash (with change), by
// card and by PIX: the sale's payment lines and the change in large
// characters only as the two settings say.
TEST_F(ImpressaoDANFETeste, ReceiptPrinterShowsTheSalePaymentsAndTheChangeAsSet) {
    // vNF 48.00: cash 22 (5 of change), a credit card 21 and PIX 10.
    gravar(11, xmlNota(65, 51, teNormal, nullptr, [](TNFe& n) {
               // The first payment comes with the sample note and is only changed in value, while
               // PIX is added. The sum is 22 + 21 + 10 = 53 against a total of 48, which leaves
               // the 5 of change.
               n.pag[0].vPag = rtl::Currency(22);
               auto& pix = n.pag.New();
               pix.tPag = fpPagamentoInstantaneo;
               pix.vPag = rtl::Currency(10);
           }),
           0, "135260000555");
    // The receipt's payment lines come from the sale, not from the XML. VENDAS_NOTASFISCAIS ties
    // sale 990051 to note 11; cash and PIX are rows of VENDA_AVISTA, and the card is an instalment
    // in PCVENDA. The sale is deleted first so that a repeated run can insert it again.
    Executar(bd, {"update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, TIPO_CONTA, "
                  "PAGAR_CONTA, TIPO_NFCE) values (917, 'PIX DA LOJA', 'PIX', 1, 0, '0', 1, '17') matching (CODIGO)",
                  "delete from VENDAS where NUMERO = 990051",
                  "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 990051, 'V', "
                  "'2026-12-15', 1, 1)",
                  "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, VALOR_TROCO, FORMA_PAGAMENTO) "
                  "values (990051, 1, 'VV', 22, 5, 1)",
                  "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, FORMA_PAGAMENTO) values "
                  "(990051, 2, 'VV', 10, 917)",
                  "insert into PCVENDA (NUMERO, PARCELA, DATAVENCTO, VALOR, FORMA_PAGAMENTO) values (990051, 1, "
                  "'2027-01-15', 21, 4)",
                  "insert into VENDAS_NOTASFISCAIS (NUMERO, ID_NOTAFISCAL) values (990051, 11)"});
    // Writes both settings at once, so no case inherits a value from the one before it.
    auto ajustar = [&](const char* mostrar, const char* expandido) {
        Executar(bd, {std::string("update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                                  "('nfce.mostrar_formas_pagamento', 1, '") + mostrar + "', '0') matching (NOME)",
                      std::string("update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                                  "('nfce.troco_expandido', 4, '") + expandido + "', '0') matching (NOME)"});
    };
    struct TCaso {
        const char* mostrar;
        const char* expandido;
        const char* nome;
    };
    // Large change is tried only together with the payment lines; the pair "0", "1" is not
    // covered.
    for (const TCaso& caso : {TCaso{"0", "0", "sem-formas"}, TCaso{"1", "0", "formas-troco-normal"},
                              TCaso{"1", "1", "formas-troco-expandido"}}) {
        SCOPED_TRACE(caso.nome);
        ajustar(caso.mostrar, caso.expandido);
        // One file per case, because the bytes are read back after the print and must hold one
        // receipt only.
        const std::string arquivo = pastas.raiz + "/cupom-" + caso.nome + ".bin";
        dev::TREZoPosPrinter impressora;
        impressora.Porta = "USB:" + arquivo;
        impressora.PaginaDeCodigo = dev::pc850;
        TREZoNFeDANFeESCPOS escpos;
        escpos.PosPrinter = &impressora;
        escpos.ImprimeQRCodeLateral = escpos.ImprimeLogoLateral = false;
        // The module is made after ajustar, so it starts from the settings just written.
        TImpressaoDANFE m(&bd);
        m.DANFCEImpressora = &escpos;
        m.Imprimir(11, false);
        EXPECT_TRUE(spooler.jobs.empty());   // not the graphic DANFCE
        const std::string bytes = rtl::ReadFileBytes(arquivo);
        dev::teste::TImpressoraVirtual leitor(1, 48);
        leitor.Decodificar(bytes);
        // The byte stream (.bin) with the receipt as text and picture.
        leitor.SalvarCupons(rtl::teste::PastaAmostras("danfce"), rtl::teste::CasoDeTeste() + "-danfce-" + caso.nome);
        ASSERT_EQ(leitor.Cupons().size(), 1u);
        const dev::teste::TCupomImpresso cupom = leitor.Cupons()[0];
        const std::string texto = cupom.Texto();
        // The note's own payment group is printed in every case.
        EXPECT_NE(texto.find("FORMA DE PAGAMENTO"), std::string::npos) << texto;
        const bool formas = std::string(caso.mostrar) == "1";
        // Comparing the search result with formas tests both directions: the three names must
        // appear when the setting is on and must be absent when it is off.
        for (const char* linha : {"DINHEIRO", "PIX DA LOJA", "CARTÃO DE CRÉDITO"})
            EXPECT_EQ(texto.find(linha) != std::string::npos, formas) << linha << "\n" << texto;
        if (formas) {
            // 22,00 is the cash as received, with the change still in it, and 21,00 is the card's
            // instalment.
            EXPECT_NE(texto.find("22,00"), std::string::npos) << texto;
            EXPECT_NE(texto.find("21,00"), std::string::npos) << texto;
        }
        // Two separate findings: the change must be printed in each case, and in large characters
        // only when nfce.troco_expandido is 1. One large line among several is enough to count.
        bool trocoExpandido = false, troco = false;
        for (const auto& l : cupom.Linhas)
            if (l.Texto.find("Troco R$") != std::string::npos) {
                troco = true;
                trocoExpandido = trocoExpandido || l.Expandido;
            }
        EXPECT_TRUE(troco) << texto;
        EXPECT_EQ(trocoExpandido, std::string(caso.expandido) == "1") << texto;
    }
    // The database is shared with other tests, so the sale is removed and both settings go back to
    // "0".
    Executar(bd, {"delete from VENDAS where NUMERO = 990051"});
    ajustar("0", "0");
}

TEST_F(ImpressaoDANFETeste, PdfFilesOfNotesAndEvents) {
    std::string chave;
    std::string xml = xmlNota(55, 31, teNormal, &chave);
    TImpressaoDANFE m(&bd);
    std::string destino = pastas.raiz + "/pdfs";
    // GerarPDF receives XML, situation and protocol as arguments, so no row is stored for this
    // note at this point. The target folder is not made by the test either.
    m.GerarPDF(xml, 3, destino, rtl::EncodeDateTime(2026, 12, 15, 9, 0, 0, 0), "", "", "135260000333");
    ASSERT_TRUE(rtl::FileExists(destino + "/" + chave + "-nfe.pdf"));
    rtl::teste::GuardarAmostraArquivo("danfe", "danfe-" + chave + "-nfe.pdf", destino + "/" + chave + "-nfe.pdf");
    EXPECT_NE(TextosDasPaginas(m.DANFE_FR.dmDanfe().Paginas()).find("135260000333 - 15/12/2026 09:00:00"),
              std::string::npos);
    EXPECT_EQ(m.DANFE_FR.PathPDF(), pdf + "/");   // the folder restored
    // Had the unreadable XML been printed, its empty key would have given the file name
    // "-nfe.pdf", which is what the next check looks for.
    m.GerarPDF("<nada/>", 0, destino, 0, "", "", "");   // unreadable: nothing written
    EXPECT_EQ(rtl::FileExists(destino + "/-nfe.pdf"), false);

    TEventoNFe ev;
    auto& i = ev.Evento.New().InfEvento;
    i.chNFe = chave;
    // An event's Id is "ID", the type 110110, the 44 digits of the key and the sequence in two
    // digits, here 01 to agree with nSeqEvento.
    i.id = "ID110110" + chave + "01";
    i.CNPJ = "12345678000195";
    i.tpEvento = teCCe;
    i.nSeqEvento = 1;
    i.dhEvento = rtl::EncodeDateTime(2026, 12, 16, 8, 0, 0, 0);
    i.detEvento.xCorrecao = "Correção do endereço de entrega";
    // GerarXml fills XmlEnvio, which serves twice: for the event PDF and, further down, as the
    // stored letter in CC_XML.
    ev.GerarXml();
    std::string nome = m.GerarPDFEvento(xml, ev.XmlEnvio, destino);
    EXPECT_TRUE(rtl::FileExists(nome)) << nome;
    rtl::teste::GuardarAmostraArquivo("danfe", "evento-cce-" + rtl::ExtractFileName(nome), nome);
    EXPECT_EQ(m.GerarPDFEvento(xml, "não é xml", destino), "");

    // The stored correction letter is printed.
    gravar(7, xml, 0, "135260000333");
    db::TIBQuery q;
    q.SetDatabase(&bd);
    db::TIBTransaction tr(&bd);
    q.SetTransaction(&tr);
    tr.StartTransaction();
    q.SQL().SetText("insert into NF_CC (ID_NOTAFISCAL, NUMERO, CC_XML) values (7, 1, :XML)");
    q.ParamByName("XML")->SetAsString(ev.XmlEnvio);
    q.ExecSQL();
    tr.Commit();
    // Without this ImprimirCCe, which takes no preview argument, would follow the component's
    // preview flag instead of going to the spooler.
    m.DANFE_FR.MostraPreview = false;
    m.ImprimirCCe(7);
    ASSERT_EQ(spooler.jobs.size(), 1u);
    // The stored XML carries the text without accents.
    EXPECT_NE(TextosDasPaginas(m.DANFE_FR.dmDanfe().Paginas()).find("Correcao do endereco de entrega"),
              std::string::npos);
}

// Covers an answer of No, a complete send over STARTTLS, a server that offers no TLS and an
// address with a line break.
TEST_F(ImpressaoDANFETeste, EmailGoesOnlyOverTls) {
    std::string chave;
    gravar(9, xmlNota(55, 41, teNormal, &chave), 0, "135260000444");
    net::teste::TServidorSmtpTeste smtp({net::teste::TModoTlsSmtp::StartTls, "loja", "segredo"});
    // The port is the one the test server was given at start, so it is written as a setting on
    // each run. No password is among these settings, which is why the send asks for one.
    Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                  "('email.smtp.servername', 4, '127.0.0.1', '') matching (NOME)",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                  "('email.smtp.port', 0, '" + std::to_string(smtp.Porta()) + "', '25') matching (NOME)",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                  "('email.smtp.username', 4, 'loja', '') matching (NOME)",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                  "('email.smtp.email', 4, 'nfe@loja.com.br', '') matching (NOME)",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                  "('nfe.email.anexarPDF', 1, '1', '0') matching (NOME)",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                  "('email.smtp.replyto', 4, 'fiscal@loja.com.br;', '') matching (NOME)"});
    TImpressaoDANFE m(&bd);
    // The test server's certificate is signed by the test authority, which must be added here for
    // the TLS handshake to accept it.
    m.Mail.AutoridadesPem = net::teste::TServidorTeste::Autoridade().CertPem;
    rtl::TStringList anexos, cc;
    cc.Add("copia@cliente.com.br");
    // Answering No must return false before any message reaches the server.
    dialogs->ExpectMessage("Confirma o envio?", ui::mrNo);
    EXPECT_FALSE(m.EnviarEmail(9, "compras@cliente.com.br", anexos, cc));
    EXPECT_TRUE(smtp.Recebidos().empty());

    // The expected text is the copy's address, so the question has to show who else receives the
    // message.
    dialogs->ExpectMessage("copia@cliente.com.br", ui::mrYes);
    dialogs->ExpectInput("Senha do SMTP", std::string("segredo"));
    EXPECT_TRUE(m.EnviarEmail(9, "compras@cliente.com.br", anexos, cc));
    auto r = smtp.Recebidos();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].Tls);
    EXPECT_EQ(r[0].Usuario, "loja");
    EXPECT_NE(r[0].Dados.find("NF-e: " + chave), std::string::npos);   // the subject's marker
    EXPECT_NE(r[0].Dados.find(chave + "-nfe.xml"), std::string::npos);
    EXPECT_NE(r[0].Dados.find(chave + "-nfe.pdf"), std::string::npos);
    // The setting ends in ";", and the header must still hold the one address without an empty
    // second one.
    EXPECT_NE(r[0].Dados.find("Reply-To: <fiscal@loja.com.br>\r\n"), std::string::npos);

    // A server without STARTTLS gets no password: the send is refused.
    net::teste::TServidorSmtpTeste aberto({net::teste::TModoTlsSmtp::Nenhum, "loja", "segredo"});
    // The same module is kept and only the port in the settings changes.
    Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                  "('email.smtp.port', 0, '" + std::to_string(aberto.Porta()) + "', '25') matching (NOME)"});
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dialogs->ExpectInput("Senha do SMTP", std::string("segredo"));
    EXPECT_THROW(m.EnviarEmail(9, "compras@cliente.com.br", anexos, cc), std::exception);
    EXPECT_TRUE(aberto.Recebidos().empty());
    // The server's record of the unencrypted session must not contain AUTH, so the password was
    // never offered in the clear.
    for (const std::string& registro : aberto.RegistroSemTls()) EXPECT_EQ(registro.find("AUTH"), std::string::npos);
    // A line break in the address would start another header line. The call must throw, and no
    // dialog is queued for it.
    EXPECT_THROW(m.EnviarEmail(9, "a@b.com\r\nBcc: x@y.com", anexos, cc), std::exception);
}
