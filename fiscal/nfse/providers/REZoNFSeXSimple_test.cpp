// Simple against the fake city server: the synchronous batch with the
// credentials in the body, the queries that load the returned notes, the
// range query and the cancellation; the writer's slices and groups.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::nfse::simple {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

// The match is exact and case-sensitive, so accents and escapes in the expected text must be byte
// for byte those of the message; an empty "parte" is found in any text.
bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Each test gets its own server and environment. SetUp leaves a configured issuer and city but no
// note and no answer: a test adds notes with Nota and calls Responder before the first step that
// must reach the server.
class Simple : public ::testing::Test {
protected:
    // The providers are registered before the city is chosen, because the city's section names its
    // provider by text and the last check needs that name to have produced one.
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        e.CNPJ = "12.345.678/0001-95";
        e.InscMun = "4321";
        e.WSUser = "usuario";
        // The "<" and "&" are there on purpose: the batch test looks for this password in the
        // request body as "a&lt;b&amp;c", which a password of plain letters could not prove.
        e.WSSenha = "a<b&c";
        // The production and the test address are the same route, so the answers set by Responder
        // hold whichever environment the component is in.
        a.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=Simple\nProRecepcionar=" + s.Url("/simple") +
                                  "\nHomRecepcionar=" + s.Url("/simple") + "\n");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // provider without checking it again.
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    // The returned reference points into the component's own list, so a test may go on changing
    // the note before sending or writing it, but must not use it after NotasFiscais().Clear().
    TNFSe& Nota(const std::string& numero, int itens = 1) {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = numero;
        n.IdentificacaoRps.Serie = "A";
        n.DataEmissao = rtl::EncodeDate(2024, 3, 5);
        n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
        n.Tomador.RazaoSocial = "A & B";
        n.Servico.Valores.ValorServicos = 100;
        for (int i = 0; i < itens; ++i) {
            TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
            it.ItemListaServico = "01.07";
            it.Descricao = "Suporte";
            it.ValorUnitario = 50;
            it.ValorTotal = 100;
        }
        return n;
    }
    // Both strings are captured by value because the handler runs later, when a request arrives
    // and the arguments are gone. "resultado" goes into the envelope as it is, so it must already
    // be well-formed markup. The tests call this again on the same path to change the answer for
    // the requests that follow.
    void Responder(const std::string& operacao, const std::string& resultado) {
        s.Rota("POST", "/simple", [operacao, resultado](const TRequisicaoTeste&) {
            return TServidorCidade::Soap11("<" + operacao + "Response xmlns=\"http://tempuri.org/\"><" + operacao +
                                           "Result>" + resultado + "</" + operacao + "Result></" + operacao +
                                           "Response>");
        });
    }

    // Declared before the environment on purpose: members are destroyed in reverse order, so the
    // component is gone before the server it talks to.
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(Simple, WriterSlicesAndGroups) {
    // Three equal items give "iLinhas" its two-digit "03" and the last item an unpadded
    // "iSequencia" of 3.
    TNFSe& n = Nota("7", 3);
    // Longer than the layout can hold: ten slices of 100 characters carry 1000, and the remaining
    // 500 are dropped, which is why no "sObservacao11" may appear.
    n.OutrasInformacoes = std::string(1500, 'x');
    n.Tomador.TomadorExterior = snSim;
    const std::string x = a.Escrever(n);
    for (int k = 1; k <= 10; ++k)
        EXPECT_TRUE(Contem(x, "<sObservacao" + std::to_string(k) + ">" + std::string(100, 'x') + "</sObservacao")) << k;
    EXPECT_FALSE(Contem(x, "sObservacao11"));
    EXPECT_TRUE(Contem(x, "<iLinhas>03</iLinhas>"));
    EXPECT_TRUE(Contem(x, "<sTipoTomador>E</sTipoTomador>"));
    EXPECT_TRUE(Contem(x, "<iSequencia>3</iSequencia>"));
    EXPECT_TRUE(Contem(x, "<sTributacao>N</sTributacao>"));
    EXPECT_TRUE(Contem(x, "<dDataEmissao>2024-03-05</dDataEmissao>"));
    EXPECT_TRUE(Contem(x, "<sNomeTomador>A &amp; B</sNomeTomador>"));
    // The same note is written again with the foreign flag off and no free text: the
    // "sTipoTomador" element disappears altogether, while the first observation stays as an empty
    // element.
    n.Tomador.TomadorExterior = snNao;
    n.OutrasInformacoes.clear();
    const std::string y = a.Escrever(n);
    EXPECT_FALSE(Contem(y, "sTipoTomador"));
    // Both spellings of an empty element mean the same in XML, so the test does not tie the writer
    // to one of them.
    EXPECT_TRUE(Contem(y, "<sObservacao1></sObservacao1>") || Contem(y, "<sObservacao1/>")) << y;
    EXPECT_FALSE(Contem(y, "sObservacao2"));
}

TEST_F(Simple, BatchQueriesAndCancellation) {
    Nota("7");
    Responder("LeRPSeGravaNota", "<tNota><Nota><sRetorno>Atualizado OK</sRetorno><iNota>900</iNota></Nota></tNota>");
    a.Componente.EmitirLote("1");
    // A reference to the response kept by the web service object, not a copy: after the second
    // EmitirLote below it shows that call's errors without being fetched again.
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    const std::string corpo = s.Recebidas().back().Corpo;
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/Simple", "lote.xml", corpo)));
    // The notes go inside the operation as real XML elements, not as escaped text, with the prefix
    // on the operation's element and none on its children.
    EXPECT_TRUE(Contem(corpo, "<tem:LeRPSeGravaNota xmlns:tem=\"http://tempuri.org/\"><tNota><Nota>")) << corpo;
    EXPECT_TRUE(Contem(corpo, "</tNota><iCMC>4321</iCMC><sLogin>usuario</sLogin><sSenha>a&lt;b&amp;c</sSenha>"
                              "</tem:LeRPSeGravaNota>"))
        << corpo;
    // An empty "sRetorno" is an error with an empty description.
    Responder("LeRPSeGravaNota", "<tNota><Nota><sRetorno></sRetorno></Nota></tNota>");
    a.Componente.EmitirLote("2");
    // Exactly one error also shows that the result of the first, successful batch does not linger
    // in the response.
    ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
    EXPECT_EQ(e.Erros[0].Descricao, "");

    // The query by RPS loads the returned note.
    a.Componente.NotasFiscais().Clear();
    const TNFSeConsultaNFSeporRpsResponse& c = a.Componente.WebService().ConsultaNFSeporRps;
    // The RPS number is missing here, and that alone must give X102.
    a.Componente.ConsultarPorRps("", "", "1");
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X102"));
    Responder("ConsultaNotaporRPS", "<tNota><Nota><sRetorno>Atualizado OK</sRetorno><sContribuinte>12345678000195"
                                    "</sContribuinte><iRecibo>7</iRecibo><iNota>900</iNota><sSituacao>1</sSituacao>"
                                    "<nValorTotal>100.00</nValorTotal><tItens><Itens><iServico>107</iServico>"
                                    "<nValorServico>50.00</nValorServico><nValorTotal>100.00</nValorTotal></Itens>"
                                    "</tItens><sObservacao1>a</sObservacao1><sObservacao2>b</sObservacao2></Nota>"
                                    "</tNota>");
    a.Componente.ConsultarPorRps("7", "A", "1");
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_TRUE(Contem(s.Recebidas().back().Corpo,
                       "<tem:ConsultaNotaporRPS xmlns:tem=\"http://tempuri.org/\"><iCMC>4321</iCMC>"));
    // The issuer's CNPJ was configured with punctuation, "12.345.678/0001-95", and must be sent as
    // its 14 digits; the receipt date is not known, yet its element is still sent, empty.
    EXPECT_TRUE(Contem(s.Recebidas().back().Corpo,
                       "<iRPS>7</iRPS><sCPFCNPJ>12345678000195</sCPFCNPJ><dDataRecibo></dDataRecibo>"));
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    const TNFSe& n = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(n.Numero, "900");
    // The numbered observations are joined in order with nothing between them: "a" and "b" give
    // "ab", the reverse of the writer's slicing.
    EXPECT_EQ(n.OutrasInformacoes, "ab");
    ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
    // The answer has no quantity; it is worked out from the item's total and unit value, 100.00 /
    // 50.00 = 2.
    EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].Quantidade, 2);
    // A well-formed answer with no note in it is an error, X203, and not an empty success.
    Responder("ConsultaNotaporRPS", "<tNota></tNota>");
    a.Componente.ConsultarPorRps("7", "A", "1");
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X203"));

    // The range query.
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    i.tpConsulta = tcPorPeriodo;
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(a.Componente.WebService().ConsultaNFSe.Erros.Texto(), "X115"));
    i.DataInicial = rtl::EncodeDate(2024, 3, 1);
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(a.Componente.WebService().ConsultaNFSe.Erros.Texto(), "X116"));
    i.DataFinal = rtl::EncodeDate(2024, 3, 31);
    Responder("ListarNotas", "<tNota><Nota><sRetorno>Atualizado OK</sRetorno><iNota>901</iNota></Nota></tNota>");
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(a.Componente.WebService().ConsultaNFSe.Sucesso) << a.Componente.WebService().ConsultaNFSe.Erros.Texto();
    EXPECT_TRUE(Contem(s.Recebidas().back().Corpo,
                       "<dDataInicial>2024-03-01</dDataInicial><dDataFinal>2024-03-31</dDataFinal>"));

    // The cancellation: its checks, then "Cabecalho" decides.
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    // The same request is completed step by step, and each call must name the next thing lacking:
    // the number gives X108, the series X112 and the reason X110. The order of the assignments
    // below therefore matters.
    TInfCancelamento ic;
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X108"));
    ic.NumeroNFSe = "900";
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X112"));
    ic.SerieNFSe = "A";
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X110"));
    ic.MotCancelamento = "Erro <de> digitação";
    // The answer carries a non-empty "sRetornoCanc" beside a "Sucesso" of "S", so the test fails
    // if that text is ever taken for an error.
    Responder("CancelarNota", "<tCancelamentoNota><Cabecalho><Sucesso>S</Sucesso></Cabecalho><CancelamentoNota>"
                              "<sRetornoCanc>Aviso</sRetornoCanc></CancelamentoNota></tCancelamentoNota>");
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    const std::string canc = s.Recebidas().back().Corpo;
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/Simple", "cancelamento.xml", canc)));
    EXPECT_TRUE(Contem(canc, "<tem:CancelarNota xmlns:tem=\"http://tempuri.org/\"><tCancelamentoNota><CancelamentoNota>"
                             "<sRetornoCanc></sRetornoCanc><sContribuinteCanc>12345678000195</sContribuinteCanc>"
                             "<iNotaCanc>900</iNotaCanc><sSerieCanc>A</sSerieCanc>"))
        << canc;
    // The accents may be kept or removed, but the "<" and ">" of the reason must be escaped in
    // either case.
    EXPECT_TRUE(Contem(canc, "<sMotivoCanc>Erro &lt;de&gt; digitação</sMotivoCanc>") ||
                Contem(canc, "<sMotivoCanc>Erro &lt;de&gt; digitacao</sMotivoCanc>"))
        << canc;
}

}  // namespace
}  // namespace quarv::nfse::simple
