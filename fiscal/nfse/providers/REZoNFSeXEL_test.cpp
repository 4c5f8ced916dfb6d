// EL's own layout 1.00 (writer, reader) and its services with the session,
// against the fake city server.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::nfse::el_teste {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

// Namespace of the batch document, configured for both environments and expected again in its
// schemaLocation. The operations around the document use the other one, NsServico.
const std::string NsLayout = "http://el.teste/nfse/xsd/el-nfse.xsd";
const std::string NsServico = "http://el.teste:8080/el-issonline/";

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Counts occurrences, moving on one character after each hit, so overlapping ones count too: "aa"
// is found twice in "aaa".
int Contar(const std::string& texto, const std::string& parte) {
    int n = 0;
    for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
    return n;
}

// The fake EL server: one address for every operation, the request's root
// element says which; the session hash it gives must come back in the batch.
class EL : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.InscMun = "123";
        // The "&" forces escaping in the opening request, while the tail "gr3do" has no special
        // character and can be searched for in the saved files however they were escaped.
        g.Emitente.WSSenha = "s&gr3do";
        a.UsarCertificado();
        // The addresses and namespaces sit in the provider's section and the city's section only
        // names the provider and the version, so this also relies on the two being joined.
        a.UsarCidade(3205309, "[EL]\nProRecepcionar=" + s.Url("/el") + "\nHomRecepcionar=" + s.Url("/el") +
                                  "\nProXMLNameSpace=" + NsLayout + "\nHomXMLNameSpace=" + NsLayout +
                                  "\nProNameSpaceEL=" + NsServico + "\nHomNameSpaceEL=" + NsServico +
                                  "\n[3205309]\nNome=Vitória\nUF=ES\nProvedor=EL\nVersao=1.00\n");
        // The route calls back into this fixture, so its answers follow the current values of
        // sessoes and AbrirComErro at each request.
        s.Rota("POST", "/el", [this](const TRequisicaoTeste& q) { return Responder(q); });
    }
    // Plays the service by looking for the operation's opening tag. It keeps just enough state to
    // tell whether the batch came with the hash of the latest opening.
    TRespostaTeste Responder(const TRequisicaoTeste& q) {
        const std::string& c = q.Corpo;
        // Puts the result inside the operation's response element and the SOAP envelope. The
        // result goes in as it stands, so a caller that wants text instead of elements must escape
        // it beforehand.
        auto resposta = [](const std::string& op, const std::string& ret) {
            return TServidorCidade::Soap11("<ns2:" + op + "Response xmlns:ns2=\"" + NsServico + "\"><return>" + ret +
                                           "</return></ns2:" + op + "Response>");
        };
        if (Contem(c, "<el:autenticarContribuinte")) {
            // A refused opening does not raise the session count, so no new hash exists after it.
            if (!AbrirComErro.empty()) return resposta("autenticarContribuinte", AbrirComErro);
            return resposta("autenticarContribuinte", "HASH-" + std::to_string(++sessoes));
        }
        if (Contem(c, "<el:finalizarSessao")) return resposta("finalizarSessao", "true");
        if (Contem(c, "<el:EnviarLoteRpsEnvio")) {
            // Only the hash of the latest opening is accepted: after one opening that is HASH-1. A
            // batch with another hash, or none, gets a message in place of a protocol.
            if (!Contem(c, "<hashIdentificador>HASH-" + std::to_string(sessoes) + "</hashIdentificador>"))
                return resposta("EnviarLoteRpsEnvio", "<mensagens><mensagens>Sessão inválida</mensagens></mensagens>");
            return resposta("EnviarLoteRpsEnvio", "<dataRecebimento>2024-03-02T10:31:00</dataRecebimento>"
                                                  "<numeroLote>7</numeroLote><numeroProtocolo>P7</numeroProtocolo>");
        }
        if (Contem(c, "<el:ConsultarSituacaoLoteRpsEnvio"))
            return resposta("ConsultarSituacaoLoteRpsEnvio", "<numeroLote>7</numeroLote><situacaoLoteRps>3</situacaoLoteRps>");
        // The notes travel as escaped text inside the return element, so the provider must
        // unescape them before reading. They answer the RPS numbers 15 and 16.
        if (Contem(c, "<el:ConsultarLoteRpsEnvio"))
            return resposta("ConsultarLoteRpsEnvio", "&lt;notasFiscais&gt;" + Nota("900", "15") + Nota("901", "16") +
                                                         "&lt;/notasFiscais&gt;");
        // Mixes the two forms a message can take, nested and with the text directly in the outer
        // element, to show that both are read and none is lost.
        if (Contem(c, "<el:CancelarNfseEnvio"))
            return resposta("CancelarNfseEnvio",
                            "<mensagens><mensagens>Nota já cancelada</mensagens></mensagens><mensagens>sem filho"
                            "</mensagens><mensagens><mensagens>Outra</mensagens></mensagens>");
        // An operation not known here fails with status 500 instead of getting a plausible answer.
        TRespostaTeste n;
        n.Status = 500;
        return n;
    }
    // A note of the batch answer, escaped as the service sends it.
    static std::string Nota(const std::string& numero, const std::string& rps) {
        // Carries little besides the note's id and number, the RPS number that ties it to what was
        // sent, a date and a situation. There is no taker and no service, which the batch test
        // relies on.
        return "&lt;nfeRpsNotaFiscal&gt;&lt;idNota&gt;ID" + numero + "&lt;/idNota&gt;&lt;numero&gt;" + numero +
               "&lt;/numero&gt;&lt;rpsNumero&gt;" + rps +
               "&lt;/rpsNumero&gt;&lt;dataProcessamento&gt;2024-03-02T10:40:00&lt;/dataProcessamento&gt;"
               "&lt;situacao&gt;1&lt;/situacao&gt;&lt;/nfeRpsNotaFiscal&gt;";
    }
    // Adds a note that the writer accepts without alerts, so a test can spoil one thing at a time.
    // The amounts agree with each other: 2 units of 50 make 100, and 5 percent of that is the ISS
    // of 5.
    TNotaFiscal& NovaNota(const std::string& numero) {
        TNotaFiscal& nota = a.Componente.NotasFiscais().New();
        TNFSe& n = nota.NFSe();
        n.IdentificacaoRps.Numero = numero;
        n.IdentificacaoRps.Serie = "A";
        n.DataEmissao = rtl::EncodeDate(2024, 3, 2) + rtl::EncodeTime(10, 30, 0, 0);
        n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        n.Prestador.Endereco.CodigoMunicipio = "3205309";
        n.Prestador.Endereco.UF = "ES";
        n.Prestador.Contato.Email = "p@x.com";
        n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
        n.Tomador.RazaoSocial = "A & B";
        n.Tomador.Endereco.UF = "ES";
        n.Tomador.Contato.Email = "t@x.com";
        n.Servico.CodigoMunicipio = "3205309";
        n.Servico.Valores.ValorServicos = 100;
        n.Servico.Valores.OutrasRetencoes = 3;
        n.Servico.Valores.IssRetido = stRetencao;
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.CodLCServ = "01.07";
        i.CodigoServicoMunicipal = "107";
        i.Quantidade = 2;
        i.Descricao = "Suporte";
        i.Aliquota = 5;
        i.ValorUnitario = 50;
        i.ValorISS = 5;
        return nota;
    }
    std::string Escrever(TNFSe& n, std::string* alertas = nullptr) { return a.Escrever(n, alertas); }
    std::unique_ptr<TNFSe> Ler(const std::string& texto) { return a.Ler(texto); }
    // Cuts out what lies between the Body tags; 14 is the length of "<soapenv:Body>". It expects
    // both tags with exactly that prefix.
    static std::string Corpo(const TRequisicaoTeste& q) {
        const size_t a = q.Corpo.find("<soapenv:Body>"), b = q.Corpo.rfind("</soapenv:Body>");
        return q.Corpo.substr(a + 14, b - a - 14);
    }

    // Openings accepted so far, and also the number in the current hash. This and AbrirComErro
    // come before the server, so they are destroyed after the route that reads them.
    int sessoes = 0;
    // When not empty, the result that the next openings return in place of a hash.
    std::string AbrirComErro;
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(EL, WriterIdsAndPlaces) {
    ASSERT_NE(a.Componente.Provider(), nullptr);
    // The Id is number and series joined and brought to 15 characters. "123" and "A" are filled
    // with zeros on the left; "1234567890123456" and "1" make 17 characters, so the first two are
    // dropped.
    struct Caso {
        const char* Numero;
        const char* Serie;
        const char* Id;
    } casos[] = {{"123", "A", "00000000000123A"}, {"1234567890123456", "1", "345678901234561"}};
    for (const Caso& c : casos) {
        TNFSe& n = NovaNota("1").NFSe();
        n.IdentificacaoRps.Numero = c.Numero;
        n.IdentificacaoRps.Serie = c.Serie;
        EXPECT_TRUE(Contem(Escrever(n), std::string("<Rps><Id>") + c.Id + "</Id>")) << c.Numero;
    }
    TNFSe& n = NovaNota("1").NFSe();
    std::string alertas;
    std::string x = Escrever(n, &alertas);
    // The service municipality is the provider's own, 3205309, which gives 2. Further down another
    // municipality gives 1. Retained ISS is likewise 2, and not retained 1.
    EXPECT_TRUE(Contem(x, "<LocalPrestacao>2</LocalPrestacao><IssRetido>2</IssRetido>")) << x;
    EXPECT_TRUE(Contem(x, "<CodigoServico116>01.07</CodigoServico116>")) << x;
    // The rate of 5 percent goes out as the fraction 0.0500, and the value is that of one unit,
    // 50, not the total of 100.
    EXPECT_TRUE(Contem(x, "<Aliquota>0.0500</Aliquota><ValorServico>50.0000</ValorServico>")) << x;
    EXPECT_TRUE(Contem(x, "<IndicacaoCpfCnpj>1</IndicacaoCpfCnpj>")) << "the taker's CPF";
    EXPECT_TRUE(Contem(x, "<ValorOutrasRetencoes>3.0000</ValorOutrasRetencoes>")) << x;
    EXPECT_EQ(alertas, "");
    rtl::teste::GuardarAmostra("nfse/EL", "rps.xml", x);
    // Elsewhere, not retained, a taker without e-mail, 51 services.
    n.Servico.CodigoMunicipio = "3550308";
    n.Servico.Valores.IssRetido = stNormal;
    n.Tomador.Contato.Email.clear();
    // Fifty copies plus the one already there make 51, one more than the limit.
    for (int k = 0; k < 50; ++k) n.Servico.ItemServico.New() = n.Servico.ItemServico[0];
    x = Escrever(n, &alertas);
    EXPECT_TRUE(Contem(x, "<LocalPrestacao>1</LocalPrestacao><IssRetido>1</IssRetido>")) << x;
    // Going over the limit raises one alert but drops nothing: all 51 services are still written.
    EXPECT_EQ(Contar(x, "<Servico>"), 51);
    EXPECT_EQ(Contar(alertas, "Máximo 50"), 1) << alertas;
    EXPECT_TRUE(Contem(alertas, "Email")) << alertas;
}

// Reads the two kinds of document: the RPS that the writer makes, and an NFSe built by hand to
// reach what the writer does not produce, such as the status.
TEST_F(EL, ReaderRpsAndNfse) {
    TNFSe& n = NovaNota("15").NFSe();
    const auto r = Ler(Escrever(n));
    EXPECT_EQ(r->IdentificacaoRps.Numero, "15");
    EXPECT_EQ(r->Tomador.RazaoSocial, "A & B");
    EXPECT_EQ(r->Servico.Valores.IssRetido, stRetencao);
    EXPECT_EQ(r->Servico.Valores.OutrasRetencoes, rtl::Currency(3)) << "read back where it was written from";
    ASSERT_EQ(r->Servico.ItemServico.Count(), 1);
    // The total is worked out from what was written, 2 units of 50.
    EXPECT_EQ(r->Servico.ItemServico[0].ValorTotal, rtl::Currency(100));

    auto servico = [](const char* c) { return std::string("<Servico><CodigoServico116>") + c + "</CodigoServico116></Servico>"; };
    // Kept small so that the reader has to fill the gaps: no verification code, no tax base, and
    // service codes without the dot.
    const std::string doc = "<notasFiscais xmlns=\"" + NsLayout + "\"><Nfse><Id>ID9</Id><Status>2</Status>"
                            "<IdentificacaoNfse><Numero>9</Numero><NumeroRps>15</NumeroRps></IdentificacaoNfse>"
                            "<Servicos>" + servico("0101") + servico("0102") + servico("1401") +
                            "</Servicos><Valores><ValorServicos>10.00</ValorServicos><ValorDeducoes>1.00</ValorDeducoes>"
                            "</Valores></Nfse></notasFiscais>";
    const auto d = Ler(doc);
    EXPECT_EQ(d->tpXML, txmlNFSe);
    EXPECT_EQ(d->SituacaoNfse, snCancelado);
    EXPECT_EQ(d->Numero, "9");
    // With no code of its own in the document, the verification code is the Id.
    EXPECT_EQ(d->CodigoVerificacao, "ID9");
    EXPECT_EQ(d->Servico.ItemServico.Count(), 3);
    // Of the three services the last one decides the note's item, and 1401 gains its dot.
    EXPECT_EQ(d->Servico.ItemListaServico, "14.01");
    // Worked out as 10.00 less the deductions of 1.00.
    EXPECT_EQ(d->Servico.Valores.BaseCalculo, rtl::Currency(9));
    // With the status taken out, the same document must read as a normal note, not a cancelled
    // one.
    EXPECT_EQ(Ler(rtl::StringReplace(doc, "<Status>2</Status>", "", rtl::rfReplaceAll))->SituacaoNfse, snNormal);
}

// Follows one emission through its session: opening, batch with the hash received, closing.
// Afterwards it checks that the answer to the batch query was joined to the notes that were sent.
TEST_F(EL, BatchInsideSessionPolledAndRead) {
    NovaNota("15");
    NovaNota("16");
    a.Componente.EmitirLote("7");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P7");
    const auto q = s.Recebidas();
    // At least three, since the queries that follow the emission add requests after the closing.
    ASSERT_GE(q.size(), 3u);
    const std::string abrir = Corpo(q[0]), lote = Corpo(q[1]), fechar = Corpo(q[2]);
    EXPECT_EQ(abrir, "<el:autenticarContribuinte xmlns:el=\"" + NsServico +
                         "\"><identificacaoPrestador>12345678000195</identificacaoPrestador><senha>s&amp;gr3do</senha>"
                         "</el:autenticarContribuinte>");
    // The hash given by the opening comes back in front of the batch, which goes in a CDATA
    // section and therefore keeps its own tags unescaped.
    EXPECT_TRUE(Contem(lote, "<hashIdentificador>HASH-1</hashIdentificador><arquivo><![CDATA[<LoteRps xmlns=\"" +
                                 NsLayout + "\"")) << lote;
    // The lot number 7 is filled with zeros to 13 digits. The space that ends the schemaLocation
    // is part of the expected text.
    EXPECT_TRUE(Contem(lote, "xsi:schemaLocation=\"" + NsLayout + " el-nfse.xsd \"><Id>0000000000007</Id>")) << lote;
    // The 2 stands for the provider's CNPJ; a taker with a CPF gets 1 in the same element.
    EXPECT_TRUE(Contem(lote, "<IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>")) << lote;
    EXPECT_EQ(Contar(lote, "<Rps>"), 2);
    EXPECT_EQ(fechar, "<el:finalizarSessao xmlns:el=\"" + NsServico +
                          "\"><hashIdentificador>HASH-1</hashIdentificador></el:finalizarSessao>");
    EXPECT_EQ(TServidorCidade::AcaoDe(q[1]), "");
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/EL", "sessao-abertura.xml", q[0].Corpo)));
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/EL", "lote.xml", q[1].Corpo)));
    // Skips the 9 characters of the CDATA opening. To a parser the section is plain text, so a
    // well-formed envelope says nothing about the batch inside, which has to be taken out and
    // checked alone.
    const size_t a0 = lote.find("<![CDATA[") + 9;
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/EL", "LoteRps.xml", lote.substr(a0, lote.find("]]>") - a0))));
    // The password is in no saved file.
    for (const std::string& f : a.Arquivos())
        EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), "gr3do")) << f;

    // The batch query follows the emission; the situation is asked for.
    a.Componente.ConsultarSituacao("P7");
    const TNFSeConsultaSituacaoResponse& st = a.Componente.WebService().ConsultaSituacao;
    EXPECT_EQ(st.Situacao, "3");
    EXPECT_EQ(st.DescSituacao, "Lote Processado com Aviso");
    // No query of the batch is made in this test by name; this response was filled by the one that
    // follows the emission.
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    ASSERT_TRUE(l.Sucesso) << l.Erros.Texto();
    ASSERT_EQ(l.Resumos.Count(), 2);
    EXPECT_EQ(l.Resumos[1].idNota, "ID901");
    TNotasFiscais& notas = a.Componente.NotasFiscais();
    // Still two: the notes read were merged into those sent, not added after them.
    ASSERT_EQ(notas.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TNFSe& n = notas[i].NFSe();
        // Paired by RPS number, so the order of the list does not matter: 15 became 900 and 16
        // became 901.
        EXPECT_EQ(n.Numero, n.IdentificacaoRps.Numero == "15" ? "900" : "901");
        // The answer had neither the taker nor the services, so both must have survived from the
        // note that was sent.
        EXPECT_EQ(n.Tomador.RazaoSocial, "A & B");
        EXPECT_EQ(n.Servico.ItemServico.Count(), 1);
    }
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/EL", "nfse.xml", notas[0].GetXmlNfse())));
}

TEST_F(EL, SessionNotOpenedSendsNoBatch) {
    NovaNota("15");
    // The checks of the opening, first failure only, nothing sent.
    struct Caso {
        const char* Lote;
        const char* Cnpj;
        const char* Senha;
        const char* Codigo;
    } casos[] = {{"", "12345678000195", "x", "X111"}, {"7", "", "x", "X130"}, {"7", "12345678000195", "", "X120"}};
    // Each case leaves one value blank: the lot number gives X111, the CNPJ X130, the password
    // X120. The single error each time also shows that the errors of the previous round were
    // cleared.
    for (const Caso& c : casos) {
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = c.Cnpj;
        g.Emitente.WSSenha = c.Senha;
        a.Componente.EmitirLote(c.Lote);
        const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
        EXPECT_FALSE(e.Sucesso);
        ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
        EXPECT_EQ(e.Erros[0].Codigo, c.Codigo);
    }
    EXPECT_TRUE(s.Recebidas().empty());
    // An opening refused by the service: its messages are the emission's.
    TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
    g.Emitente.CNPJ = "12345678000195";
    g.Emitente.WSSenha = "errada";
    // The fake server does not compare passwords; this text is what makes it refuse the opening.
    AbrirComErro = "<mensagens><mensagens>Senha inválida</mensagens></mensagens>";
    a.Componente.EmitirLote("7");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    EXPECT_TRUE(Contem(e.Erros.Texto(), "Senha inválida")) << e.Erros.Texto();
    // A refused opening ends the emission there: neither the batch nor the closing of a session
    // goes out.
    ASSERT_EQ(s.Recebidas().size(), 1u) << "only the opening";
}

// Cancels first without a note number, which stops at X108 before any request, then with one,
// which the service refuses with its three messages.
TEST_F(EL, CancellationMessagesAndChecks) {
    TInfCancelamento c;
    a.Componente.SolicitarCancelamento(c);
    EXPECT_EQ(a.Componente.WebService().CancelaNFSe.Erros.Texto().substr(0, 4), "X108");
    EXPECT_TRUE(s.Recebidas().empty());
    c.NumeroNFSe = "900";
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    EXPECT_FALSE(k.Sucesso);
    ASSERT_EQ(k.Erros.Count(), 3) << k.Erros.Texto();
    EXPECT_EQ(k.Erros[0].Descricao, "Nota já cancelada");
    EXPECT_EQ(k.Erros[1].Descricao, "sem filho");
    // These messages carry text only, so the code stays empty.
    EXPECT_EQ(k.Erros[2].Codigo, "");
    const auto q = s.Recebidas();
    ASSERT_GE(q.size(), 1u);
    // The cancellation is the first request of the test, so no session is opened for it: it names
    // the provider by CNPJ and has no hash.
    EXPECT_EQ(Corpo(q[0]), "<el:CancelarNfseEnvio xmlns:el=\"" + NsServico +
                               "\"><identificacaoPrestador>12345678000195</identificacaoPrestador><numeroNfse>900"
                               "</numeroNfse></el:CancelarNfseEnvio>");
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/EL", "cancelamento.xml", q[0].Corpo)));
}

}  // namespace
}  // namespace quarv::nfse::el_teste
