// ISSCambe against the fake city server: one RPS with the login header and
// an empty SOAP action, the range queries by number and by date; the
// writer's groups and codes and the reader of the returned note.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::nfse::isscambe {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Builds the city's answer for one issued note. The message A1 with an empty text must not count
// as an error, since the tests expect success with it. The link is escaped twice: parsing the XML
// leaves "&amp;amp;" as "&amp;", and the reader must undo one more level to reach "&". The text in
// extra goes inside identificacaoNFSe, which is where a status such as CANCELADA is read.
// ISSRetido is left out on purpose of the checks on its default.
std::string Resposta(const std::string& numero, const std::string& extra = {}) {
    return "<ns2:GeracaoNFSeResponse xmlns:ns2=\"http://cambe.test/nfse-ws/xmlschema/v1_0\"><ns2:ListaMensagemRetorno>"
           "<ns2:MensagemRetorno><ns2:Codigo>A1</ns2:Codigo><ns2:Mensagem></ns2:Mensagem></ns2:MensagemRetorno>"
           "</ns2:ListaMensagemRetorno><ns2:ListaDadosNFSeInfo><ns2:DadosNFSe><ns2:EspelhoXML><ns2:NFSe>"
           "<ns2:identificacaoNFSe><ns2:numero>" + numero + "</ns2:numero><ns2:codigoVerificacao>XYZ"
           "</ns2:codigoVerificacao><ns2:linkImpressao>https://c/i?n=" + numero + "&amp;amp;v=XYZ</ns2:linkImpressao>"
           "<ns2:dataEmissao>2024-03-05T10:00:00</ns2:dataEmissao><ns2:anoCompetencia>2024</ns2:anoCompetencia>"
           "<ns2:mesCompetencia>3</ns2:mesCompetencia>" + extra + "</ns2:identificacaoNFSe><ns2:dadosNFSe>"
           "<ns2:dadosTomador><ns2:tipoTomador>4</ns2:tipoTomador><ns2:tomadorMunicipio>4103701</ns2:tomadorMunicipio>"
           "</ns2:dadosTomador><ns2:demaisDados><ns2:optanteSimplesNacional>TRUE</ns2:optanteSimplesNacional>"
           "<ns2:aliquota>0.05</ns2:aliquota><ns2:servicoValor>100.00</ns2:servicoValor><ns2:ISSDevido>5"
           "</ns2:ISSDevido><ns2:municipioPrestacao>4103702</ns2:municipioPrestacao></ns2:demaisDados>"
           "</ns2:dadosNFSe></ns2:NFSe></ns2:EspelhoXML></ns2:DadosNFSe></ns2:ListaDadosNFSeInfo>"
           "</ns2:GeracaoNFSeResponse>";
}

// Holds one component pointed at the fake server. The route reads Retorno when a request arrives,
// so a test sets the answer just before the call that should get it. Members are destroyed in
// reverse order: the component goes first, then the server, then the string its handler uses.
class ISSCambe : public ::testing::Test {
protected:
    void SetUp() override {
        // The provider must be registered before Cidade() selects the city, because the city's
        // section names it and the component then has to find it.
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        // The CNPJ and the registration carry punctuation and the password has angle brackets, so
        // the requests show whether digits are stripped and text is escaped: 12345678000195, 98765
        // and se&lt;nh&gt;a are expected.
        e.CNPJ = "12.345.678/0001-95";
        e.InscMun = "98.765";
        e.WSUser = "usuario";
        e.WSSenha = "se<nh>a";
        a.Componente.Configuracoes().WebServices().Salvar = true;
        Cidade("");
        s.Rota("POST", "/cambe", [this](const TRequisicaoTeste&) { return TServidorCidade::Soap11(Retorno); });
    }
    // Writes the city's section and makes the component take it up. The params text lands between
    // two keys, so it must be empty or whole lines ending in a line break. The function returns
    // void because ASSERT_NE needs that.
    void Cidade(const std::string& params) {
        a.UsarCidade(4103701, "[4103701]\nNome=Cambé\nUF=PR\nProvedor=ISSCambe\n" + params + "ProRecepcionar=" +
                                  s.Url("/cambe") + "\nHomRecepcionar=" + s.Url("/cambe") +
                                  "\nHomXMLNameSpace=http://cambe.test/nfse-ws/xmlschema/v1_0\n");
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    // Adds a note to the component's list and returns a reference to it, so changes made by the
    // caller reach the note that is sent. The rate is given as the fraction 0.05, and the
    // description has a line break, a double space and markup characters to follow through the
    // writer.
    TNFSe& Nota() {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = "7";
        n.DataEmissao = rtl::EncodeDate(2024, 3, 5);
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "98765";
        n.Servico.ItemListaServico = "01.07";
        n.Servico.Discriminacao = "Linha 1\nLinha  2 & <fim>";
        n.Servico.Valores.ValorServicos = n.Servico.Valores.BaseCalculo = 100;
        n.Servico.Valores.Aliquota = 0.05;
        n.SituacaoTrib = tsImune;
        n.Tomador.IdentificacaoTomador.Tipo = tpPFNaoIdentificada;
        n.Tomador.RazaoSocial = "Cliente";
        return n;
    }

    std::string Retorno;
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(ISSCambe, IssueWithLoginHeaderAndRangeQueries) {
    Nota();
    Retorno = Resposta("900");
    a.Componente.EmitirLote("1");
    // A reference to the component's own response object: after the second EmitirLote below it
    // shows the new result without being fetched again.
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    const TRequisicaoTeste q = s.Recebidas().back();
    EXPECT_EQ(TServidorCidade::AcaoDe(q), "");
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/ISSCambe", "gerar.xml", q.Corpo)));
    EXPECT_TRUE(Contem(q.Corpo, "<soapenv:Header><auth:authentication xmlns:auth=\"http://cambe.test/nfse-ws/security\">"
                                "<auth:username>usuario</auth:username><auth:password>se&lt;nh&gt;a</auth:password>"
                                "<auth:CNPJ>12345678000195</auth:CNPJ></auth:authentication></soapenv:Header>"))
        << q.Corpo;
    EXPECT_TRUE(Contem(q.Corpo, "<GeracaoNFSeRequest xmlns=\"http://cambe.test/nfse-ws/xmlschema/v1_0\">"
                                "<declaracaoPrestacaoServico><RPS><RPSNumero>7</RPSNumero>"))
        << q.Corpo;
    // The line break is gone from the sent text while the double space stays. The writer itself
    // still puts the break out, as WriterGroupsAndCodes checks, so it is dropped on the way to the
    // request.
    EXPECT_TRUE(Contem(q.Corpo, "<servicoDiscriminacao>Linha 1Linha  2 &amp; &lt;fim&gt;</servicoDiscriminacao>")) << q.Corpo;
    // The answer lands in the sent note and its file.
    EXPECT_EQ(e.NumeroNota, "900");
    EXPECT_EQ(e.Link, "https://c/i?n=900&v=XYZ");
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    const TNFSe& n = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(n.Numero, "900");
    EXPECT_EQ(n.CodigoVerificacao, "XYZ");
    // The answer gives only a year and a month, 2024 and 3, and the competence becomes the first
    // day of that month.
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", n.Competencia), "2024-03-01");
    EXPECT_EQ(n.SituacaoNfse, snNormal);
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, tpPFNaoIdentificada);
    // The answer says TRUE in capitals, which does not read as yes; the lower-case true in the
    // other test reads as snSim.
    EXPECT_EQ(n.OptanteSimplesNacional, snNao);
    // Without an ISSRetido element the tax reads as withheld; an explicit false gives stNormal.
    EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
    // The fraction 0.05 of the answer is kept in the note as a percentage, 5.
    EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5);
    EXPECT_EQ(n.SituacaoTrib, tsImune);
    EXPECT_EQ(n.Servico.CodigoMunicipio, "4103702");
    EXPECT_EQ(a.Arquivos("900-nfse.xml").size(), 1u);
    // Saving is on, so the files of the exchange are on disk. The search is for the tail of the
    // escaped password, which must appear in none of them.
    for (const std::string& f : a.Arquivos()) EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), "nh&gt;a")) << f;

    // A city message makes the operation fail.
    Retorno = "<GeracaoNFSeResponse><ListaMensagemRetorno><MensagemRetorno><Codigo>E12</Codigo><Mensagem>CMC inválido"
              "</Mensagem><Correcao>Confira</Correcao></MensagemRetorno></ListaMensagemRetorno></GeracaoNFSeResponse>";
    // The answer now has neither prefix nor namespace and is still read. The count of exactly one
    // shows that messages of the earlier call do not pile up.
    a.Componente.EmitirLote("2");
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Codigo, "E12");
    EXPECT_EQ(e.Erros[0].Correcao, "Confira");

    // The range queries.
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    // The filter belongs to the component and keeps its values between queries, so the steps below
    // fill it in bit by bit: no first number gives X105, a first number without a last one gives
    // X106.
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    i.tpConsulta = tcPorFaixa;
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X105"));
    i.NumeroIniNFSe = "900";
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X106"));
    i.NumeroFinNFSe = "901";
    Retorno = Resposta("901", "<ns2:statusNFSe>CANCELADA</ns2:statusNFSe>");
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_TRUE(Contem(s.Recebidas().back().Corpo,
                       "<ConsultarNFSeRequest xmlns=\"http://cambe.test/nfse-ws/xmlschema/v1_0\"><servicosTomados>2"
                       "</servicosTomados><faixaNumero><numeroInicial>900</numeroInicial><numeroFinal>901</numeroFinal>"
                       "<tipoFaixa>1</tipoFaixa></faixaNumero><dadosPrestador><prestadorCMC>98765</prestadorCMC>"
                       "</dadosPrestador></ConsultarNFSeRequest>"))
        << s.Recebidas().back().Corpo;
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/ISSCambe", "consulta.xml", s.Recebidas().back().Corpo)));
    // Number 901 matches no note of the list, so it is added behind 900 instead of replacing it.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 2);
    EXPECT_EQ(a.Componente.NotasFiscais()[1].NFSe().SituacaoNfse, snCancelado);
    i.tpConsulta = tcPorPeriodo;
    // With a first date but no last one, the faixaData group is left out and dadosPrestador
    // follows servicosTomados directly. The number range still in the filter is not sent either,
    // as the kind is now the period.
    i.DataInicial = rtl::EncodeDate(2024, 3, 1);
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(s.Recebidas().back().Corpo,
                       "<servicosTomados>2</servicosTomados><dadosPrestador><prestadorCMC>98765</prestadorCMC>"))
        << s.Recebidas().back().Corpo;
    i.DataFinal = rtl::EncodeDate(2024, 3, 31);
    i.tpConsulta = tcPorPeriodo;   // the executor leaves the kind it ran
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(s.Recebidas().back().Corpo,
                       "<faixaData><dataInicial>2024-03-01</dataInicial><dataFinal>2024-03-31</dataFinal><tipoFaixa>1"
                       "</tipoFaixa></faixaData>"))
        << s.Recebidas().back().Corpo;
    // A reply without the note list: success from the messages alone.
    Retorno = "<ConsultarNFSeResponse/>";
    const int notas = a.Componente.NotasFiscais().Count();
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), notas);
}

// Checks the writer and the reader directly on XML text, without sending a request.
TEST_F(ISSCambe, WriterGroupsAndCodes) {
    TNFSe& n = Nota();
    std::string x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<tipoTomador>4</tipoTomador>"));
    // Nota() sets neither an e-mail nor a document for the taker, and empty values produce no
    // element.
    EXPECT_FALSE(Contem(x, "tomadorEmail"));
    EXPECT_FALSE(Contem(x, "tomadorCPFCNPJ"));
    EXPECT_TRUE(Contem(x, "<aliquota>5.0000</aliquota>")) << x;
    EXPECT_TRUE(Contem(x, "<ISSDevido>5</ISSDevido>"));
    EXPECT_TRUE(Contem(x, "<servicoISS>0107</servicoISS>"));
    EXPECT_TRUE(Contem(x, "<incentivoFiscal>false</incentivoFiscal><optanteSimplesNacional>false"));
    // The single line feed of the note is written as carriage return plus line feed. An XML
    // serializer may spell the carriage return raw or as a decimal or hexadecimal reference, so
    // three spellings are accepted.
    EXPECT_TRUE(Contem(x, "Linha 1\r\nLinha  2") || Contem(x, "Linha 1&#13;\nLinha  2") || Contem(x, "Linha 1&#xD;\nLinha  2"))
        << x;
    // Exempt and immune share the code 5, so the written value alone does not tell them apart.
    n.SituacaoTrib = tsIsenta;
    n.IdentificacaoRps.Numero.clear();
    x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<ISSDevido>5</ISSDevido>"));
    // Without an RPS number the whole RPS group disappears and the provider's data comes first;
    // position 0 also proves that nothing precedes the root.
    EXPECT_EQ(x.find("<declaracaoPrestacaoServico><dadosPrestador>"), 0u) << x;
    // The city's Params change the rate's scale and decimals: the same 0.05 that gave 5.0000 is
    // now written as 0.05.
    Cidade("Params=Dividir100:1|Aliquota2Casas:1\n");
    x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<aliquota>0.05</aliquota>")) << x;
    // A rate already given as a percentage gives the same 5.0000 as the fraction did, so it is not
    // multiplied by 100 again.
    n.Servico.Valores.Aliquota = 5;
    Cidade("");
    x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<aliquota>5.0000</aliquota>")) << x;

    // Reading a code outside the person list gives its first value.
    const auto lido = a.Ler("<r><ListaDadosNFSeInfo><DadosNFSe><EspelhoXML><NFSe><dadosNFSe><dadosTomador><tipoTomador>9"
                            "</tipoTomador></dadosTomador><demaisDados><ISSRetido>false</ISSRetido><optanteSimplesNacional>"
                            "true</optanteSimplesNacional></demaisDados></dadosNFSe></NFSe></EspelhoXML></DadosNFSe>"
                            "</ListaDadosNFSeInfo></r>");
    EXPECT_EQ(lido->tpXML, txmlNFSe);
    EXPECT_EQ(lido->Tomador.IdentificacaoTomador.Tipo, tpPJdoMunicipio);
    EXPECT_EQ(lido->Servico.Valores.IssRetido, stNormal);
    EXPECT_EQ(lido->OptanteSimplesNacional, snSim);
}

}  // namespace
}  // namespace quarv::nfse::isscambe
