// Conam against the fake city server: the "Reg20Item" records and their
// batch with "Reg30" and "Reg90", the situation and notes of a batch, the
// printable link and the cancellation.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::conam {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Fixture whose component sends to the fake server: the city section gives the same address for
// production and homologation, so either environment ends at "/ws". A test adds notes with Nota,
// sets the answers with Responder and then reads both the component's responses and the requests
// the server received.
class Conam : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        // The "&" is there to prove escaping: the login of the batch must carry it as
        // "usuario&amp;1".
        g.Emitente.WSUser = "usuario&1";
        g.Emitente.WSSenha = "contribuinte";
        // Keeps EmitirLote to a single request. With the query after sending switched on, the
        // count of one request after the emission and the later positions in the list would shift.
        g.ConsultaLoteAposEnvio = false;
        // Makes "|" the line break mark that Nota puts in the service description.
        a.Componente.Configuracoes().WebServices().QuebradeLinha = "|";
        a.UsarCidade(3501608, "[3501608]\nNome=Americana\nUF=SP\nProvedor=Conam\nProRecepcionar=" + s.Url("/ws") +
                                  "\nHomRecepcionar=" + s.Url("/ws") + "\n");
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    // Adds a note to the component's own list and returns it by reference, so a test can change it
    // afterwards and the next batch sees the change. No series is set here, and the writer is
    // still expected to give "001".
    TNFSe& Nota(const std::string& numero, int dia) {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = numero;
        // Only the day varies, always within March 2024, which lets the batch test check the
        // period taken from the notes.
        n.DataEmissao = n.DataEmissaoRps = rtl::EncodeDate(2024, 3, dia);
        n.Servico.ItemListaServico = "0107";
        n.Servico.Discriminacao = "linha 1|linha 2";
        n.Servico.Valores.ValorServicos = rtl::Currency::FromDouble(500.5);
        n.Servico.Valores.IssRetido = stNormal;
        n.Tomador.IdentificacaoTomador.CpfCnpj = "11.222.333/0001-81";
        n.Tomador.RazaoSocial = "A & B";
        n.Tomador.Endereco.xMunicipio = "Santa Barbara d'Oeste";
        n.Tomador.Contato.Telefone = "(19) 3333-4444";
        n.Prestador.Endereco.xMunicipio = "americana";
        n.Prestador.Endereco.UF = "SP";
        return n;
    }
    // Replaces what "/ws" answers. The function is captured by value because the server calls it
    // long after this method has returned; its result is only the inner XML, and the SOAP 1.1
    // envelope is added here.
    void Responder(std::function<std::string(const TRequisicaoTeste&)> corpo) {
        s.Rota("POST", "/ws", [corpo](const TRequisicaoTeste& q) { return TServidorCidade::Soap11(corpo(q)); });
    }
    // Saves the text as a sample and has xmllint parse it. Exit code 0 is the only pass, so the
    // check also fails on a machine without xmllint.
    std::string Amostra(const std::string& nome, const std::string& texto) {
        const std::string f = rtl::teste::GuardarAmostra("nfse/Conam", nome, texto);
        EXPECT_EQ(std::system(("xmllint --noout '" + f + "' >/dev/null 2>&1").c_str()), 0) << f;
        return f;
    }

    // Declared before the environment, so it is destroyed after it: the component is configured
    // with this server's address and goes first.
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// Writes one note for three kinds of taker: a CNPJ, "CONSUMIDOR" and "EXTERIOR". Only the document
// changes between the writings, so any difference in the record comes from it.
TEST_F(Conam, RecordByTakerKind) {
    TNFSe& n = Nota("15", 5);
    // COFINS and IR are the only taxes filled in, and the expected "Reg30" opens with COFINS and
    // goes straight on to IR: taxes left at zero get no item.
    n.Servico.Valores.AliquotaCofins = 3;
    n.Servico.Valores.ValorCofins = 15;
    n.Servico.Valores.AliquotaIr = 1.5;
    n.Servico.Valores.ValorIr = rtl::Currency::FromDouble(7.5);
    std::string x = a.Escrever(n);
    // The fragments fix the conversions: the document loses its punctuation, "(19) 3333-4444"
    // loses the area code and becomes 33334444, the apostrophe of the city turns into a space in
    // upper case, and 500.5 is written "500,50".
    for (const std::string& p :
         {std::string("<Reg20Item><TipoNFS>RPS</TipoNFS><NumRps>15</NumRps><SerRps>001</SerRps><DtEmi>05/03/2024</DtEmi>"
                      "<RetFonte>NAO</RetFonte><CodSrv>0107</CodSrv><DiscrSrv>linha 1\\\\linha 2</DiscrSrv><VlNFS>500,50"),
          std::string("<CpfCnpTom>11222333000181</CpfCnpTom><RazSocTom>A &amp; B</RazSocTom>"),
          std::string("<MunTom>SANTA BARBARA D OESTE</MunTom>"), std::string("<Telefone>33334444</Telefone>"),
          std::string("<Reg30><Reg30Item><TributoSigla>COFINS</TributoSigla><TributoAliquota>3,00</TributoAliquota>"
                      "<TributoValor>15,00</TributoValor></Reg30Item><Reg30Item><TributoSigla>IR</TributoSigla>")})
        EXPECT_TRUE(Contem(x, p)) << p << "\n" << x;
    // The writer's own record reads back as an RPS.
    const std::unique_ptr<TNFSe> l = a.Ler(x);
    EXPECT_EQ(l->tpXML, txmlRPS);
    EXPECT_EQ(l->IdentificacaoRps.Numero, "15");
    // The break makes a full turn: "|" in the note, two backslashes in the record, CR LF after
    // reading.
    EXPECT_EQ(l->Servico.Discriminacao, "linha 1\r\nlinha 2");
    EXPECT_EQ(l->Servico.Valores.ValorServicos, rtl::Currency::FromDouble(500.5));
    EXPECT_EQ(l->Servico.Valores.ValorCofins, rtl::Currency(15));
    EXPECT_EQ(l->Servico.Valores.IssRetido, stNormal);

    // What each document word must give. For "CONSUMIDOR" the city and state are those of the
    // provider, "americana" in upper case, and the phone is left empty; for "EXTERIOR" both places
    // are fixed words and the phone stays. The taker's own city is used in neither.
    struct {
        const char* Documento;
        std::string Mun, Uf, Cep, Fone;
    } casos[] = {{"CONSUMIDOR", "AMERICANA", "SP", "00000000", "<Telefone/>"},
                 {"EXTERIOR", "EXTERIOR", "EX", "00000000", "<Telefone>33334444</Telefone>"}};
    for (const auto& c : casos) {
        n.Tomador.IdentificacaoTomador.CpfCnpj = c.Documento;
        x = a.Escrever(n);
        EXPECT_TRUE(Contem(x, "<CpfCnpTom>" + std::string(c.Documento) + "</CpfCnpTom>")) << x;
        EXPECT_TRUE(Contem(x, "<MunTom>" + c.Mun + "</MunTom><SiglaUFTom>" + c.Uf + "</SiglaUFTom><CepTom>" + c.Cep +
                                  "</CepTom>" + c.Fone + "<InscricaoMunicipal/>"))
            << c.Documento << "\n" << x;
    }
}

// Runs a batch through its whole life against one server. The received requests pile up in order:
// batch, situation, batch query, link, cancellation. The positions used below depend on that order
// and on the refused calls sending nothing.
TEST_F(Conam, BatchAndItsQueries) {
    Nota("1", 10);
    TNFSe& b = Nota("2", 2);
    b.Servico.Valores.AliquotaPis = 1;
    // The days 10, 2 and 25 are out of order on purpose for the period, and the values add up to
    // 500.50 + 500.50 + 499.50 = 1500.50.
    Nota("3", 25).Servico.Valores.ValorServicos = rtl::Currency::FromDouble(499.5);
    // Picks the answer by the operation name found in the body. The last return has no test of its
    // own, so any request not matched above it gets the cancellation answer.
    Responder([](const TRequisicaoTeste& q) -> std::string {
        if (Contem(q.Corpo, "PROCESSARPS"))
            return "<Sdt_processarpsout><Protocolo>P55</Protocolo><Messages><Message><Id>OK</Id><Description>x"
                   "</Description></Message><Message><Id>Arquivo Aceito</Id><Description>Em fila</Description></Message>"
                   "</Messages></Sdt_processarpsout>";
        if (Contem(q.Corpo, "CONSULTAPROTOCOLO<") || Contem(q.Corpo, "ws_nfe.CONSULTAPROTOCOLO>"))
            return "<Sdt_consultaprotocoloout><PrtCSerRps>P55</PrtCSerRps><PrtXSts>2</PrtXSts></Sdt_consultaprotocoloout>";
        if (Contem(q.Corpo, "CONSULTANOTASPROTOCOLO"))
            return "<Sdt_consultanotasprotocoloout><XML_Notas><Reg20><Reg20Item><NumNf>900</NumNf><SitNf>1</SitNf>"
                   "<DtEmiNf>10/03/2024</DtEmiNf><NumRps>1</NumRps><SerRps>001</SerRps><CodVernf>CV9</CodVernf>"
                   "<VlNFS>100,00</VlNFS><VlIssRet>5,00</VlIssRet><VlIss>5,00</VlIss><RazSocTom>Cliente &amp; Cia"
                   "</RazSocTom></Reg20Item></Reg20></XML_Notas></Sdt_consultanotasprotocoloout>";
        // The answer is a whole document carried as text, hence the escaping; the provider has to
        // unescape it before it can find the link.
        if (Contem(q.Corpo, "IMPRESSAOLINKNFSE"))
            return "<x><Xml_saida>" + xml::EscapeText("<SDT_IMPRESSAO_OUT><Sucesso>true</Sucesso><Lista_Notas><Nota>"
                                                      "<LinkImpressao>https://conam.teste/n</LinkImpressao></Nota>"
                                                      "</Lista_Notas></SDT_IMPRESSAO_OUT>") +
                   "</Xml_saida></x>";
        return "<Sdt_retornocancelanfe><PrtCSerRps>C1</PrtCSerRps><Messages><Message><Id>E10</Id><Description>Nota paga"
               "</Description></Message></Messages></Sdt_retornocancelanfe>";
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P55");
    // The answer holds two messages, but the one with the Id "OK" must not become an alert.
    ASSERT_EQ(e.Alertas.Count(), 1);
    EXPECT_EQ(e.Alertas[0].Codigo, "Arquivo Aceito");
    // A copy of the list at this moment; it has to be fetched again further down to see later
    // requests.
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "NFeaction/AWS_NFE.PROCESSARPS");
    EXPECT_TRUE(Contem(q[0].Corpo, "xmlns:nfe=\"NFe\""));
    const std::string& lote = e.ArquivoEnvio;
    // rfind from position 0 compared with 0 means "starts with". The period runs from the earliest
    // to the latest date, 02/03 to 25/03, not from the first note to the last.
    EXPECT_EQ(lote.rfind("<Sdt_processarpsin><Login><CodigoUsuario>usuario&amp;1</CodigoUsuario><CodigoContribuinte>"
                         "contribuinte</CodigoContribuinte></Login><SDTRPS><Ano>2024</Ano><Mes>03</Mes><CPFCNPJ>"
                         "12345678000195</CPFCNPJ><DTIni>02/03/2024</DTIni><DTFin>25/03/2024</DTFin><TipoTrib>1</TipoTrib>"
                         "<Versao>2.00</Versao><Reg20><Reg20Item><TipoNFS>",
                         0),
              0u)
        << lote;
    // Zero is written ",00", without a digit before the comma. QtdReg30 is 1 because only the
    // second note has a tax rate.
    EXPECT_TRUE(Contem(lote, "<Reg90><QtdRegNormal>3</QtdRegNormal><ValorNFS>1500,50</ValorNFS><ValorISS>,00</ValorISS>"
                             "<ValorDed>,00</ValorDed><ValorIssRetTom>,00</ValorIssRetTom><QtdReg30>1</QtdReg30>"))
        << lote;
    Amostra("lote.xml", lote);
    Amostra("envio-soap.xml", q[0].Corpo);

    a.Componente.ConsultarSituacao("P55");
    EXPECT_EQ(a.Componente.WebService().ConsultaSituacao.DescSituacao, "Em Processamento");
    a.Componente.ConsultarLoteRps("P55");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    EXPECT_TRUE(l.Sucesso) << l.Erros.Texto();
    EXPECT_EQ(l.Resumos.Count(), 1);
    const TNFSe& n = a.Componente.NotasFiscais().FindByRps("1")->NFSe();
    EXPECT_EQ(n.Numero, "900");
    EXPECT_EQ(n.tpXML, txmlNFSe);
    // The answer gives 100,00 with 5,00 of ISS withheld: the value read is 95, the ISS is 0 and
    // the note is marked as retained.
    EXPECT_EQ(n.Servico.Valores.ValorServicos, rtl::Currency(95));
    EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
    EXPECT_EQ(n.Servico.Valores.ValorIss, rtl::Currency(0));
    EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente & Cia");

    // The provider takes its parameters from this response object, so they are filled in here
    // before each direct call, again after each Clear. The first round leaves out the RPS series
    // and must stop at X103.
    TNFSeConsultaLinkNFSeResponse& k = a.Componente.WebService().ConsultaLinkNFSe;
    k.Clear();
    k.InfConsultaLinkNFSe->Competencia = rtl::EncodeDate(2024, 3, 1);
    k.InfConsultaLinkNFSe->NumeroNFSe = "900";
    k.InfConsultaLinkNFSe->SerieNFSe = "E";
    k.InfConsultaLinkNFSe->NumeroRps = 1;
    a.Componente.Provider()->ExecutarConsultaLinkNFSe();
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X103"));
    k.Clear();
    k.InfConsultaLinkNFSe->Competencia = rtl::EncodeDate(2024, 3, 1);
    k.InfConsultaLinkNFSe->NumeroNFSe = "900";
    k.InfConsultaLinkNFSe->SerieNFSe = "E";
    k.InfConsultaLinkNFSe->NumeroRps = 1;
    k.InfConsultaLinkNFSe->SerieRps = "001";
    a.Componente.Provider()->ExecutarConsultaLinkNFSe();
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto() << k.ArquivoRetorno;
    EXPECT_EQ(k.Link, "https://conam.teste/n");

    TInfCancelamento c;
    c.NumeroNFSe = "900";
    c.SerieNFSe = "E";
    c.NumeroRps = 1;
    c.SerieRps = "001";
    c.MotCancelamento = "Erro";
    a.Componente.SolicitarCancelamento(c);
    EXPECT_TRUE(Contem(a.Componente.WebService().CancelaNFSe.Erros.Texto(), "X113"));
    // Without the note's value the request above was refused with X113. Here the value goes out
    // with a dot, "1500.50", unlike the commas of the batch.
    c.ValorNFSe = rtl::StrToCurr("1500,50");
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, "E10");
    q = s.Recebidas();
    // Five requests in all, which also proves that the X103 and X113 refusals came before anything
    // was sent.
    ASSERT_EQ(q.size(), 5u);
    EXPECT_TRUE(Contem(q[4].Corpo, "<ValorNota>1500.50</ValorNota>")) << q[4].Corpo;
    EXPECT_TRUE(Contem(q[3].Corpo, "<nfe:ws_nfe.IMPRESSAOLINKNFSE><Xml_entrada>&lt;SDT_IMPRESSAO_IN&gt;")) << q[3].Corpo;
    Amostra("cancelamento-soap.xml", q[4].Corpo);

    // No login: nothing sent.
    a.Componente.Configuracoes().Geral().Emitente.WSUser.clear();
    a.Componente.ConsultarSituacao("P55");
    EXPECT_TRUE(Contem(a.Componente.WebService().ConsultaSituacao.Erros.Texto(), "X119"));
    EXPECT_EQ(s.Recebidas().size(), 5u);
}

}  // namespace
}  // namespace quarv::nfse::conam
