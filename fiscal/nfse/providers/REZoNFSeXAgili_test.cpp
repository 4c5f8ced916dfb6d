// Agili: its own layout and code tables and its plain XML services against
// the fake city server.
#include <gtest/gtest.h>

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

namespace quarv::nfse::agili_teste {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

// Used both in the city's configuration and in the expected root elements, so a change here
// carries through to the assertions.
const std::string NsAgili = "http://agili.teste/nfse_v_1.00.xsd";
// Written in full into the request body, but masked in the RPS and absent from the saved files;
// the tests search for this exact text to tell the cases apart.
const std::string Chave = "0123456789abcdef0123456789ABCDEF";

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Every test gets its own server, component and answer text. SetUp leaves a working Agili city
// with four routes, and a test then changes Resposta, the notes or the city parameters.
class Agili : public ::testing::Test {
protected:
    // Providers must be registered before Cidade runs, because Cidade asserts that the city
    // resolved to one.
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.InscMun = "123";
        g.Emitente.WSChaveAcesso = Chave;
        g.CNPJPrefeitura = "04000000000100";
        a.UsarCertificado();
        Cidade();
        // The handlers capture this and read Resposta when a request arrives, not when the route
        // is set. A test therefore assigns Resposta just before each call, and all four routes
        // give the same text until it is assigned again.
        s.Rota("POST", "/api/GerarNfse", [this](const TRequisicaoTeste&) { return Xml(Resposta); });
        s.Rota("POST", "/api/EnviarLoteRps", [this](const TRequisicaoTeste&) { return Xml(Resposta); });
        s.Rota("POST", "/api/ConsultarNfseFaixa", [this](const TRequisicaoTeste&) { return Xml(Resposta); });
        s.Rota("POST", "/api/CancelarNfse", [this](const TRequisicaoTeste&) { return Xml(Resposta); });
    }
    static TRespostaTeste Xml(const std::string& corpo) {
        TRespostaTeste r;
        r.Corpo = corpo;
        r.ContentType = "application/xml";
        return r;
    }
    // Builds the configuration text of one provider and one city and loads it. It can be called
    // again inside a test to swap the Params line; an empty params leaves that line out. The
    // ASSERT macro requires the void return type.
    void Cidade(const std::string& params = {}) {
        std::string t = "[Agili]\nProXMLNameSpace=" + NsAgili + "\nHomXMLNameSpace=" + NsAgili;
        for (const char* op : {"Recepcionar=/api/EnviarLoteRps", "GerarNFSe=/api/GerarNfse",
                               "ConsultarNFSePorFaixa=/api/ConsultarNfseFaixa", "CancelarNFSe=/api/CancelarNfse"}) {
            const std::string o(op);
            const size_t igual = o.find('=');
            // Each entry is split at its equals sign: "GerarNFSe=/api/GerarNfse" splits at 9 and
            // gives ProGerarNFSe and HomGerarNFSe, both with the server's URL for /api/GerarNfse.
            // With the same address under both prefixes, the tests don't depend on which
            // environment is selected.
            t += "\nPro" + o.substr(0, igual) + "=" + s.Url(o.substr(igual + 1)) + "\nHom" + o.substr(0, igual) + "=" +
                 s.Url(o.substr(igual + 1));
        }
        // The section number must be the code passed to UsarCidade below; Nota uses it as the
        // municipality of incidence too.
        t += "\n[5108402]\nNome=Várzea Grande\nUF=MT\nProvedor=Agili\n";
        if (!params.empty()) t += "Params=" + params + "\n";
        a.UsarCidade(5108402, t);
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    // Appends a note to the component's list on every call, so notes add up within a test: the
    // batch tests count on one after the first call and two after the second. The reference points
    // to the note held by the component, so later edits reach what is sent.
    TNFSe& Nota(const std::string& numero = "15") {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = numero;
        n.IdentificacaoRps.Serie = "A";
        n.DataEmissao = rtl::EncodeDate(2024, 3, 2);
        n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
        // The ampersand forces escaping on the way out and unescaping on the way back.
        n.Tomador.RazaoSocial = "A & B";
        n.Tomador.Endereco.Endereco = "Rua 1";
        n.Tomador.Endereco.UF = "MT";
        n.Servico.CodigoCnae = "6201501";
        n.Servico.MunicipioIncidencia = 5108402;
        n.Servico.Valores.ValorServicos = 100;
        n.Servico.Valores.OutrasRetencoes = 3;
        n.Servico.Valores.IssRetido = stNormal;
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Descricao = "Suporte";
        i.CodigoCnae = "6201501";
        i.CodigoServicoMunicipal = "0101";
        i.Quantidade = 1;
        i.ValorUnitario = 100;
        return n;
    }

    // Members are destroyed in reverse order, so this text outlives the server whose handlers read
    // it.
    std::string Resposta = "<GerarNfseResposta/>";
    TServidorCidade s;
    // The fixture is constructed while its test is current, so the test info is already set here
    // and each test's environment bears that test's name.
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(Agili, WriterAndReader) {
    TNFSe& n = Nota();
    std::string alertas;
    std::string x = a.Escrever(n, &alertas);
    // rfind with position 0 can only match at the very start, so this checks a prefix, not mere
    // presence.
    EXPECT_EQ(x.rfind("<Rps xmlns=\"" + NsAgili + "\"><InfDeclaracaoPrestacaoServico><IdentificacaoPrestador>"
                      "<ChaveDigital>****</ChaveDigital>", 0), 0u) << "the key masked in the RPS: " << x;
    EXPECT_FALSE(Contem(x, Chave));
    EXPECT_FALSE(Contem(x, "RegimeEspecialTributacao")) << "retNenhum writes no group";
    EXPECT_FALSE(Contem(x, "ResponsavelISSQN")) << "not retained";
    // The digits 6201501 are grouped as 62, 0, 1, 5 and 01.
    EXPECT_TRUE(Contem(x, "<CodigoCnaeAtividadeEconomica>62.0.1-5.01</CodigoCnaeAtividadeEconomica>")) << x;
    // The municipal code 0101 loses its leading zero and gains a point: 1.01.
    EXPECT_TRUE(Contem(x, "<CodigoCnae>62.0.1-5.01</CodigoCnae><ItemLei116>1.01</ItemLei116>")) << x;
    // Nota leaves ExigibilidadeISS at its default, which is written as -1.
    EXPECT_TRUE(Contem(x, "<ExigibilidadeISSQN><Codigo>-1</Codigo></ExigibilidadeISSQN>")) << x;
    EXPECT_TRUE(Contem(x, "<LocalEndereco>1</LocalEndereco><Endereco>")) << x;
    EXPECT_TRUE(Contem(x, "<RazaoSocial>A &amp; B</RazaoSocial>")) << x;
    // The formatted code has eleven characters, so it raises an alert, yet the assertions above
    // show it is still written whole.
    EXPECT_TRUE(Contem(alertas, "CodigoCnae")) << "seven characters admitted: " << alertas;
    rtl::teste::GuardarAmostra("nfse/Agili", "rps.xml", x);

    const auto r = a.Ler(x);
    EXPECT_EQ(r->tpXML, txmlRPS);
    EXPECT_EQ(r->IdentificacaoRps.Numero, "15");
    EXPECT_EQ(r->Tomador.RazaoSocial, "A & B");
    EXPECT_EQ(r->Servico.Valores.OutrasRetencoes, rtl::Currency(3)) << "read back where it was written from";
    // The reader pads the 1.01 of the XML back to two digits on each side.
    EXPECT_EQ(r->Servico.ItemListaServico, "01.01");
    EXPECT_EQ(r->Servico.Valores.IssRetido, stNormal);

    // Retained, fixed ISS, a taker abroad, the parameters of the activity tag.
    n.Servico.Valores.IssRetido = stRetencao;
    n.Servico.ExigibilidadeISS = exiISSFixo;
    n.Servico.Valores.ValorIss = 5;
    // UF "EX" switches the taker to the foreign layout: LocalEndereco becomes 2, the address goes
    // under EnderecoExterior, and IdentificacaoTomador is dropped although the note still has a
    // CpfCnpj.
    n.Tomador.Endereco.UF = "EX";
    n.Servico.ItemServico[0].CodigoServicoMunicipal.clear();
    // Parameters are separated by a bar and the values of one by commas. The first renames the
    // activity tag, the second suppresses the two item tags. The note made earlier stays in use
    // after this reload.
    Cidade("NomeTagAtividadeEconomica:ItemLei116AtividadeEconomica|NaoGerarTag:ItemLei116,CodigoCnae");
    x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<ResponsavelISSQN><Codigo>-1</Codigo></ResponsavelISSQN><ItemLei116AtividadeEconomica>")) << x;
    EXPECT_TRUE(Contem(x, "<Codigo>-8</Codigo>")) << x;
    EXPECT_TRUE(Contem(x, "<LocalEndereco>2</LocalEndereco><EnderecoExterior>")) << x;
    EXPECT_FALSE(Contem(x, "IdentificacaoTomador"));
    // The closing bracket matters in these two searches: without it, "<ItemLei116" would also
    // match the renamed activity tag, which must be present.
    EXPECT_FALSE(Contem(x, "<CodigoCnae>"));
    EXPECT_FALSE(Contem(x, "<ItemLei116>"));
    const auto r2 = a.Ler(x);
    EXPECT_EQ(r2->Servico.ExigibilidadeISS, exiISSFixo);
    EXPECT_EQ(r2->Servico.Valores.IssRetido, stRetencao);
    // Only ValorIss was set to 5 on the note; with the ISS retained, the reader reports that
    // amount as the retained value.
    EXPECT_EQ(r2->Servico.Valores.ValorIssRetido, rtl::Currency(5));

    // Codes out of the tables, a short municipality code.
    const auto r3 = a.Ler("<Rps><InfDeclaracaoPrestacaoServico><RegimeEspecialTributacao><Codigo>-1</Codigo>"
                          "</RegimeEspecialTributacao><ExigibilidadeISSQN><Codigo>9</Codigo></ExigibilidadeISSQN>"
                          "<DadosTomador><Endereco><Municipio><CodigoMunicipioIBGE>431490</CodigoMunicipioIBGE></Municipio>"
                          "</Endereco></DadosTomador><ListaServico><DadosServico><ItemLei116>14</ItemLei116></DadosServico>"
                          "</ListaServico></InfDeclaracaoPrestacaoServico></Rps>");
    // Unknown codes fall back to a default value instead of failing the read.
    EXPECT_EQ(r3->RegimeEspecialTributacao, retNenhum);
    EXPECT_EQ(r3->Servico.ExigibilidadeISS, exiExigivel);
    // A six-digit code gets a zero after its two-digit state prefix: 43 and 1490 become 4301490.
    EXPECT_EQ(r3->Tomador.Endereco.CodigoMunicipio, "4301490");
    // An item without a subitem is completed with 01.
    EXPECT_EQ(r3->Servico.ItemListaServico, "14.01");
}

TEST_F(Agili, EmissionAndChecks) {
    // One RPS is too few for a batch.
    Nota("15");
    a.Componente.EmitirLote("1");
    // Only the four-character code is compared, so the wording of the message may change freely.
    // With no error the text is empty, and the comparison fails without throwing.
    EXPECT_EQ(a.Componente.WebService().Emite.Erros.Texto().substr(0, 4), "X005");
    // The count is checked before anything is sent, so the server has seen no request.
    EXPECT_TRUE(s.Recebidas().empty());
    // Unit emission: the NFS-e of the answer goes into the note.
    Resposta = "<GerarNfseResposta><Nfse><Numero>70</Numero><CodigoAutenticidade>K1</CodigoAutenticidade>"
               "<DeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>15</Numero><Serie>A</Serie></IdentificacaoRps>"
               "</Rps><DadosTomador><RazaoSocial>A &amp; B</RazaoSocial></DadosTomador></DeclaracaoPrestacaoServico></Nfse>"
               "</GerarNfseResposta>";
    a.Componente.EmitirLote("1", mdGerarNFSe);
    // This reference is read again after the later emissions, so it shows the result of the latest
    // call.
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    const auto q = s.Recebidas();
    // Exactly one request: the refused batch above left none behind.
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Cabecalho("Content-Type").rfind("application/xml", 0), 0u);
    // Unlike the RPS, the request carries the real key. UnidadeGestora is the CNPJPrefeitura given
    // in SetUp.
    EXPECT_EQ(q[0].Corpo.find("<GerarNfseEnvio xmlns=\"" + NsAgili + "\"><UnidadeGestora>04000000000100</UnidadeGestora>"
                              "<DeclaracaoPrestacaoServico><IdentificacaoPrestador><ChaveDigital>" + Chave + "</ChaveDigital>"),
              0u) << q[0].Corpo;
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/Agili", "gerar-nfse.xml", q[0].Corpo)));
    // The answer names RPS 15, series A, the same identification as the only note in the list.
    const TNFSe& n = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(n.Numero, "70");
    EXPECT_EQ(n.CodigoVerificacao, "K1");
    EXPECT_EQ(n.Tomador.RazaoSocial, "A & B");
    for (const std::string& f : a.Arquivos()) EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), Chave)) << f;

    // Two RPS in a batch; the answer's messages stand under the root.
    Nota("16");
    Resposta = "<EnviarLoteRpsResposta><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Lote inválido</Mensagem>"
               "<Correcao>Ver</Correcao></MensagemRetorno></EnviarLoteRpsResposta>";
    a.Componente.EmitirLote("2");
    // A count of exactly one also shows that errors of earlier calls aren't carried over.
    ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
    EXPECT_EQ(e.Erros[0].Codigo, "E1");
    EXPECT_EQ(e.Erros[0].Correcao, "Ver");
    const std::string lote = s.Recebidas().back().Corpo;
    EXPECT_TRUE(Contem(lote, "<LoteRps><NumeroLote>2</NumeroLote><IdentificacaoPrestador>")) << lote;
    // The note already emitted as 70 is still in the list and counts here along with RPS 16.
    EXPECT_TRUE(Contem(lote, "<QuantidadeRps>2</QuantidadeRps>")) << lote;
    EXPECT_TRUE(Contem(lote, "</LoteRps><Versao>1.00</Versao></EnviarLoteRpsEnvio>")) << lote;
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/Agili", "lote.xml", lote)));
    // Two RPS are too many for a unit emission.
    a.Componente.EmitirLote("3", mdGerarNFSe);
    EXPECT_EQ(e.Erros.Texto().substr(0, 4), "X003");
}

TEST_F(Agili, RangeQueryAndCancellation) {
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    i.tpConsulta = tcPorFaixa;
    i.NumeroIniNFSe = "1";
    a.Componente.ConsultarComFiltro();
    // A range with a start but no end is refused before sending; the request count below confirms
    // it.
    EXPECT_EQ(a.Componente.WebService().ConsultaNFSe.Erros.Texto().substr(0, 4), "X106");
    // Only the end is added: the query type and start set above must survive the refused call.
    i.NumeroFinNFSe = "9";
    Resposta = "<ConsultarNfseFaixaResposta><ListaNfse/></ConsultarNfseFaixaResposta>";
    a.Componente.ConsultarComFiltro();
    // The empty list in a well-formed answer is reported as an error, not as a success without
    // notes.
    EXPECT_EQ(a.Componente.WebService().ConsultaNFSe.Erros.Texto().substr(0, 4), "X203");
    ASSERT_EQ(s.Recebidas().size(), 1u);
    EXPECT_EQ(s.Recebidas()[0].Caminho, "/api/ConsultarNfseFaixa");

    TInfCancelamento c;
    c.NumeroNFSe = "70";
    c.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(c);
    // The reason is still empty, so the cancellation stops before the server and the request count
    // stays at 1.
    EXPECT_EQ(a.Componente.WebService().CancelaNFSe.Erros.Texto().substr(0, 4), "X110");
    EXPECT_EQ(s.Recebidas().size(), 1u);
    // The markup characters would break the request if they were copied in unescaped.
    c.MotCancelamento = "Erro <de> digitacao & valor";
    Resposta = "<CancelarNfseResposta><DataHora>2024-03-03T09:00:00</DataHora><ProtocoloRequerimentoCancelamento>PC1"
               "</ProtocoloRequerimentoCancelamento></CancelarNfseResposta>";
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    EXPECT_EQ(k.Protocolo, "PC1");
    // Index 1 is the cancellation, since index 0 is the range query and the refused calls sent
    // nothing.
    const std::string pedido = s.Recebidas()[1].Corpo;
    EXPECT_TRUE(Contem(pedido, "<JustificativaCancelamento>Erro &lt;de&gt; digitacao &amp; valor</JustificativaCancelamento>"))
        << pedido;
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/Agili", "cancelamento.xml", pedido)));
}

}  // namespace
}  // namespace quarv::nfse::agili_teste
