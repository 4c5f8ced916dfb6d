// eGoverneISS against the fake city server: the batch in "eis:Notas" and
// the batch query with the code the emission's answer gave, the single
// note, the cancellation; the writer's tomador group and the reader.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::egoverneiss {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

// Plain text search: an expected fragment has to match the request exactly, with its prefixes, its
// element order and no space between tags.
bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

class eGoverneISS : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before UsarCidade, whose table names eGoverneISS as the provider; if
        // none is selected, the ASSERT_NE below fails and Google Test skips the test body.
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        e.CNPJ = "12345678000195";
        e.WSChaveAcesso = "chave-9f3a";
        e.DadosEmitente.Email = "fiscal@empresa.br";
        a.Componente.Configuracoes().WebServices().Salvar = true;
        a.UsarCidade(1100205, "[1100205]\nNome=Porto Velho\nUF=RO\nProvedor=eGoverneISS\nProRecepcionar=" + s.Url("/eis") +
                                  "\nHomRecepcionar=" + s.Url("/eis") + "\n");
        ASSERT_NE(a.Componente.Provider(), nullptr);
        // The handler looks Respostas up when a request arrives, so a test may change an answer
        // between two calls. An operation without an answer gets an empty Response element, since
        // operator[] adds an empty text for it.
        s.Rota("POST", "/eis", [this](const TRequisicaoTeste& q) {
            const std::string acao = TServidorCidade::AcaoDe(q);
            // An action ending in /EmitirEmLote gives EmitirEmLote; without a slash rfind gives
            // npos, npos + 1 is 0 and the whole action is taken.
            const std::string op = acao.substr(acao.rfind('/') + 1);
            return TServidorCidade::Soap11("<" + op + "Response xmlns=\"http://tempuri.org/\">" + Respostas[op] + "</" +
                                           op + "Response>");
        });
    }
    // The reference is to the note inside the component's list, so a test can alter it after the
    // call. The telephone's punctuation and the ampersand in the name are there for the writer to
    // strip and to escape.
    TNFSe& Nota(const std::string& rps) {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = rps;
        n.DataEmissaoRps = rtl::EncodeDate(2024, 3, 5);
        n.Servico.CodigoTributacaoMunicipio = "0107";
        n.Servico.Valores.Aliquota = 2;
        n.Servico.Valores.ValorServicos = 100;
        n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
        n.Tomador.RazaoSocial = "Cliente & Cia";
        n.Tomador.Contato.Telefone = "(69) 3221-0000";
        n.Tomador.Endereco.xPais = "BRASIL";
        return n;
    }

    // Members are destroyed in reverse order: the component goes first, then the server, and
    // Respostas, which the server's handler reads, outlives both.
    std::map<std::string, std::string> Respostas;
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(eGoverneISS, BatchThenItsQueryThenCancel) {
    Nota("7");
    Nota("8");
    // The batch code comes only inside the message text; it has to be picked out with its leading
    // zeros, as the query sends it back unchanged.
    Respostas["EmitirEmLote"] = "<EmitirEmLoteResult><Erro>false</Erro><Mensagem>Lote recebido. Codigo do lote: "
                                "00000000000000004321</Mensagem></EmitirEmLoteResult>";
    // One note accepted and one refused. The link is escaped twice: parsing the XML leaves one
    // escaped ampersand, and the expected link has it decoded once more.
    Respostas["ConsultarLote"] = "<ConsultarLoteResult><Erro>false</Erro><NotasGeradas><NotaFiscalLoteGeradaDTO>"
                                 "<Numero>900</Numero><Autenticador>AUT1</Autenticador><Link>https://e/n?a=1&amp;amp;b=2"
                                 "</Link></NotaFiscalLoteGeradaDTO><NotaFiscalLoteGeradaDTO><MensagemErro>RPS 8 recusado"
                                 "</MensagemErro></NotaFiscalLoteGeradaDTO></NotasGeradas></ConsultarLoteResult>";
    a.Componente.EmitirLote("1");
    // A reference to the component's own response, so the checks on e after the later emissions
    // read their results.
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.NumeroLote, "00000000000000004321");
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 2u);   // the batch query follows with the batch code
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "http://tempuri.org/INotaFiscalEletronicaServico/EmitirEmLote");
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/eGoverneISS", "lote.xml", q[0].Corpo)));
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(q[0].Corpo);
    const xml::TXmlNode notas = d.Root().Child("Body").Child("EmitirEmLote").Child("request").Child("Notas");
    ASSERT_FALSE(notas.IsNull()) << q[0].Corpo;
    EXPECT_EQ(notas.Child("ChaveAutenticacao").Text(), "chave-9f3a");
    EXPECT_EQ(notas.Child("EmailContato").Text(), "fiscal@empresa.br");
    EXPECT_EQ(notas.Child("Notas").Children("NotaFiscalLoteDTO").size(), 2u);
    EXPECT_TRUE(Contem(q[0].Corpo, "<eis1:NotaFiscalLoteDTO><eis1:Aliquota>2.0000</eis1:Aliquota><eis1:Atividade>0107"));
    // (69) 3221-0000 loses its punctuation and is split into area code 69 and number 32210000.
    EXPECT_TRUE(Contem(q[0].Corpo, "<eis2:DDD>69</eis2:DDD>"));
    EXPECT_TRUE(Contem(q[0].Corpo, "<eis2:Telefone>32210000</eis2:Telefone>"));
    EXPECT_TRUE(Contem(q[0].Corpo, "<eis1:Homologacao>false</eis1:Homologacao>"));
    EXPECT_TRUE(Contem(q[0].Corpo, "<eis1:SemIncidenciaISS>false</eis1:SemIncidenciaISS>"));
    EXPECT_TRUE(Contem(q[0].Corpo, "<eis2:Nome>Cliente &amp; Cia</eis2:Nome>"));
    EXPECT_EQ(TServidorCidade::AcaoDe(q[1]), "http://tempuri.org/INotaFiscalEletronicaServico/ConsultarLote");
    EXPECT_TRUE(Contem(q[1].Corpo, "<tem:ConsultarLote><tem:request><eis:ChaveAutenticacao>chave-9f3a"
                                   "</eis:ChaveAutenticacao><eis:CodigoLote>00000000000000004321</eis:CodigoLote></tem:request>"))
        << q[1].Corpo;
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    // The refused note gives an error and still takes a place in Resumos, hence one error but two
    // summaries.
    ASSERT_EQ(l.Erros.Count(), 1) << l.Erros.Texto();
    EXPECT_EQ(l.Erros[0].Descricao, "RPS 8 recusado");
    ASSERT_EQ(l.Resumos.Count(), 2);
    EXPECT_EQ(l.Resumos[0].NumeroNota, "900");
    EXPECT_EQ(l.Resumos[0].Link, "https://e/n?a=1&b=2");
    // The key is in no saved file.
    for (const std::string& f : a.Arquivos()) EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), "chave-9f3a")) << f;

    // A second query without an emission uses the batch number given.
    a.Componente.ConsultarLoteRps("", "55");
    EXPECT_TRUE(Contem(s.Recebidas().back().Corpo, "<eis:CodigoLote>55</eis:CodigoLote>"));
    a.Componente.ConsultarLoteRps("", "");
    EXPECT_TRUE(Contem(l.Erros.Texto(), "X111"));

    // An error result; a single note, bare.
    Respostas["Emitir"] = "<EmitirResult><Erro>true</Erro></EmitirResult>";
    // Without this the notes 7 and 8 would still be in the list for the single emission.
    a.Componente.NotasFiscais().Clear();
    Nota("9");
    a.Componente.EmitirLote("2", mdGerarNFSe);
    // The answer has Erro true but no message, so a fixed text stands in for it.
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Descricao, "Ocorreu um erro, sem retorno do provedor");
    EXPECT_TRUE(Contem(s.Recebidas().back().Corpo, "<tem:Emitir><tem:request><eis:NotaFiscal><eis1:Aliquota>"))
        << s.Recebidas().back().Corpo;
    Respostas["Emitir"] = "<EmitirResult><Erro>false</Erro><NotaFiscalGerada><Numero>901</Numero><Autenticador>A2"
                          "</Autenticador></NotaFiscalGerada></EmitirResult>";
    a.Componente.EmitirLote("3", mdGerarNFSe);
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.NumeroNota, "901");
    EXPECT_EQ(e.CodigoVerificacao, "A2");

    // The cancellation, in homologation.
    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    TInfCancelamento k;
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(Contem(r.Erros.Texto(), "X108"));
    k.NumeroNFSe = "901";
    Respostas["Cancelar"] = "<CancelarResult><Erro>false</Erro><Mensagem>Cancelada</Mensagem></CancelarResult>";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    // A message that comes with Erro false is kept as an alert, not as an error.
    ASSERT_EQ(r.Alertas.Count(), 1);
    EXPECT_EQ(r.Alertas[0].Descricao, "Cancelada");
    const std::string canc = s.Recebidas().back().Corpo;
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/eGoverneISS", "cancelamento.xml", canc)));
    // True here although the batch carried false and no setting changed in between: the two
    // requests do not take the flag from one value.
    EXPECT_TRUE(Contem(canc, "<eis:Homologacao>true</eis:Homologacao><eis:NumeroNota>901</eis:NumeroNota>"));
}

TEST_F(eGoverneISS, WriterTomadorAndReader) {
    TNFSe& n = Nota("7");
    // Eleven digits: the last eight are the number and what precedes them the area code, so
    // 69932210000 gives 699.
    n.Tomador.Contato.Telefone = "69932210000";
    // A country other than BRASIL sets both TomadorEstrangeiro and SemIncidenciaISS; the batch
    // test has the false case of the latter.
    n.Tomador.Endereco.xPais = "ARGENTINA";
    // Homologacao is the inverse of Producao, so snNao is written as true.
    n.Producao = snNao;
    std::string x = a.Escrever(n);
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/eGoverneISS", "rps.xml", x)));
    EXPECT_TRUE(Contem(x, "<eis2:DDD>699</eis2:DDD>"));
    EXPECT_TRUE(Contem(x, "<eis1:SemIncidenciaISS>true</eis1:SemIncidenciaISS>"));
    EXPECT_TRUE(Contem(x, "<eis1:TomadorEstrangeiro>true</eis1:TomadorEstrangeiro>"));
    EXPECT_TRUE(Contem(x, "<eis1:Homologacao>true</eis1:Homologacao>"));
    EXPECT_TRUE(Contem(x, "<eis2:CPF>12345678909</eis2:CPF>"));
    EXPECT_TRUE(Contem(x, "<eis1:DataRecibo>2024-03-05</eis1:DataRecibo>"));
    // Eight digits leave nothing for the area code, and the element is left out; fourteen digits
    // in CpfCnpj change the element from CPF to CNPJ.
    n.Tomador.Contato.Telefone = "32210000";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678000195";
    x = a.Escrever(n);
    EXPECT_FALSE(Contem(x, "DDD"));
    EXPECT_TRUE(Contem(x, "<eis2:CNPJ>12345678000195</eis2:CNPJ>"));
    EXPECT_EQ(a.Ler(x)->tpXML, txmlNFSe);
    // Reading undoes the writer's conversions: Homologacao false becomes snSim, 69 and 32210000
    // are joined again, and a taker that is not foreign gets BRASIL as country.
    const auto rps = a.Ler("<NotaFiscal><Homologacao>false</Homologacao><Atividade>0107</Atividade><Valor>10.00</Valor>"
                           "<Tomador><CPF>12345678909</CPF><DDD>69</DDD><Telefone>32210000</Telefone></Tomador>"
                           "<TomadorEstrangeiro>false</TomadorEstrangeiro></NotaFiscal>");
    EXPECT_EQ(rps->tpXML, txmlRPS);
    EXPECT_EQ(rps->Producao, snSim);
    EXPECT_EQ(rps->Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
    EXPECT_EQ(rps->Tomador.Contato.Telefone, "6932210000");
    EXPECT_EQ(rps->Tomador.Endereco.xPais, "BRASIL");
}

}  // namespace
}  // namespace quarv::nfse::egoverneiss
