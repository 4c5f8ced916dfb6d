// The city table the program ships: each municipality that a member serves
// by its own name, or by naming it, reaches that member; the rows that name
// a member say what the city lacks before anything is built, and issue
// against their fakes once the user's table gives it.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// A municipality's IBGE code and the full class name that its row in the shipped table must lead
// to.
struct TCidadePropria {
    int Ibge;
    const char* Classe;
};
// One class may serve several cities, as BHISS does for 3106200 and 4314902. The class is looked
// up by provider and version together, so for names such as ISSCampinas203 the version in the row
// matters too.
constexpr TCidadePropria CidadesProprias[] = {
    {3550308, "TREZoNFSeProviderISSSaoPaulo"},     {3304557, "TREZoNFSeProviderISSRio"},
    {3106200, "TREZoNFSeProviderBHISS"},           {4314902, "TREZoNFSeProviderBHISS"},
    {4106902, "TREZoNFSeProviderISSCuritiba"},     {2927408, "TREZoNFSeProviderISSSalvador"},
    {2611606, "TREZoNFSeProviderISSRecife"},       {2304400, "TREZoNFSeProviderISSFortaleza"},
    {5208707, "TREZoNFSeProviderISSGoiania200"},   {3509502, "TREZoNFSeProviderISSCampinas203"},
    {2507507, "TREZoNFSeProviderSisPMJP202"},      {2408102, "TREZoNFSeProviderISSNatal"},
    {4125506, "TREZoNFSeProviderISSSJP"},          {3505708, "TREZoNFSeProviderISSBarueri"},
    {3205309, "TREZoNFSeProviderISSVitoria200"},   {1100205, "TREZoNFSeProviderISSPortoVelho200"},
    {4209102, "TREZoNFSeProviderISSJoinville204"}, {4103701, "TREZoNFSeProviderISSCambe"},
    {3526803, "TREZoNFSeProviderISSLencois"},      {2905701, "TREZoNFSeProviderISSCamacari201"},
    {2707701, "TREZoNFSeProviderKalana"},          {3151206, "TREZoNFSeProviderContass"},
    {4108304, "TREZoNFSeProviderLexsom"},          {3547304, "TREZoNFSeProviderNFEletronica"},
};

TEST(TabelaDoPrograma, EachCityOfItsOwnMemberReachesIt) {
    RegistrarProvedoresNFSe();
    TAmbienteNFSe a("tabela-programa");
    // Taken once and read again after each UsarCidade: the reference shows the settings of the
    // city selected last.
    const TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
    for (const TCidadePropria& c : CidadesProprias) {
        a.UsarCidade(c.Ibge, "");   // the shipped table alone
        // These checks do not stop the loop, so one run reports all the failing cities, each by
        // its code.
        EXPECT_EQ(TREZoNFSeXProviderManager::NomeClasse(g.Provedor, g.Versao), c.Classe) << c.Ibge;
        EXPECT_NE(a.Componente.Provider(), nullptr) << c.Ibge;
        EXPECT_EQ(g.OrigemMunicipio(), omTabelaPrograma) << c.Ibge;
    }
    // Every other municipality stays with the national standard.
    a.UsarCidade(3539103, "");
    // A code that is not in the list above stands for the municipalities without a member of their
    // own.
    EXPECT_EQ(g.Provedor, proPadraoNacional);
}

// The four rows the table came with that name a member: the shipped row
// alone tells the user the address it lacks, then the key its member needs;
// with the user's table giving them (as the parameters window writes it),
// the row issues against its fake.
struct TLinhaMembro {
    // Also names the section of the user's table, the RPS's municipality, the environment and the
    // test case, so it must be unique among the rows.
    int Ibge;
    const char* Cidade;        // as the message names it
    const char* Provedor;
    // Doubles as a switch: when it is empty, the test skips the step that expects a refusal for a
    // missing key.
    const char* Faltam;        // the keys named once the addresses are given ("" none)
    const char* Chaves;        // what the user's table gives besides the addresses
    const char* Envio;         // a part of the message the fake answers
    std::string Resposta;      // the fake's SOAP body
};

// An issued note, number 900, for RPS 15. The argument is pasted right after the element's name,
// so it must be empty or begin with a space, as in an xmlns attribute. Its caller passes ""
// because the answer around it already declares the default namespace.
std::string CompNfse(const std::string& ns) {
    return "<CompNfse" + ns + "><Nfse><InfNfse Id=\"N900\"><Numero>900</Numero><CodigoVerificacao>CV900"
           "</CodigoVerificacao><DataEmissao>2024-03-02T10:30:00</DataEmissao><ValoresNfse><BaseCalculo>100.00"
           "</BaseCalculo><ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse><PrestadorServico>"
           "<IdentificacaoPrestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj></IdentificacaoPrestador>"
           "<RazaoSocial>EMPRESA</RazaoSocial><Endereco><Endereco>RUA</Endereco><Numero>1</Numero><Bairro>CENTRO"
           "</Bairro><CodigoMunicipio>1100023</CodigoMunicipio><Uf>RO</Uf><Cep>76870000</Cep></Endereco>"
           "</PrestadorServico><OrgaoGerador><CodigoMunicipio>1100023</CodigoMunicipio><Uf>RO</Uf></OrgaoGerador>"
           "<DeclaracaoPrestacaoServico>"
           "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>15</Numero><Serie>A</Serie><Tipo>1</Tipo>"
           "</IdentificacaoRps><DataEmissao>2024-03-02</DataEmissao><Status>1</Status></Rps><Competencia>2024-03-02"
           "</Competencia><Servico><Valores><ValorServicos>100.00"
           "</ValorServicos></Valores><IssRetido>2</IssRetido><ItemListaServico>01.07</ItemListaServico><Discriminacao>"
           "x</Discriminacao><CodigoMunicipio>1100023</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS></Servico>"
           "<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj></Prestador><OptanteSimplesNacional>2"
           "</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal></InfDeclaracaoPrestacaoServico>"
           "</DeclaracaoPrestacaoServico></InfNfse></Nfse>"
           "</CompNfse>";
}

const std::string NsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
const std::string NsBetha = "http://www.betha.com.br/e-nota-contribuinte-ws";

// Builds the four rows with the answer each fake gives. The two Fiorilli rows share one body,
// which returns the note at once; Betha's returns only a protocol, and that alone must count as a
// success.
std::vector<TLinhaMembro> LinhasMembro() {
    const std::string fiorilli = "<EnviarLoteRpsSincronoResposta xmlns=\"" + NsAbrasf +
                                 "\"><NumeroLote>10</NumeroLote><DataRecebimento>2024-03-02T10:31:00</DataRecebimento>"
                                 "<Protocolo>P1</Protocolo><ListaNfse>" + CompNfse("") +
                                 "</ListaNfse></EnviarLoteRpsSincronoResposta>";
    // This result travels as text inside the SOAP answer, so it is escaped when the row is built;
    // left as raw markup it would become child elements of the result. It ties RPS 15 to note 900.
    const std::string governa =
        "<tcRetornoLoteRps><tcValidaLoteRps><tsFlgEtt>V</tsFlgEtt></tcValidaLoteRps><tcRetRps><tcInfRetRps><tsNumRps>15"
        "</tsNumRps><tsNumNot>900</tsNumNot><tsCodVer>CV900</tsCodVer><tsFlgRet>V</tsFlgRet><tsDesOco>OK</tsDesOco>"
        "</tcInfRetRps></tcRetRps></tcRetornoLoteRps>";
    // Set for both environments, so the key is present whichever one is active.
    const char* ns = "ProNameSpace=http://ws.teste\nHomNameSpace=http://ws.teste\n";
    return {
        {1100023, "Ariquemes/RO", "Fiorilli", "\"Namespace do serviço\"", ns, "EnviarLoteRpsSincronoEnvio", fiorilli},
        {1301902, "Itacoatiara/AM", "Fiorilli", "\"Namespace do serviço\"", ns, "EnviarLoteRpsSincronoEnvio", fiorilli},
        {1200203, "Cruzeiro do Sul/AC", "Betha", "", "", "EnviarLoteRpsEnvio",
         "<ns3:EnviarLoteRpsResposta xmlns:ns3=\"" + NsBetha +
             "\"><NumeroLote>10</NumeroLote><DataRecebimento>2024-03-02T10:31:00</DataRecebimento><Protocolo>P1"
             "</Protocolo></ns3:EnviarLoteRpsResposta>"},
        {5221858, "Valparaíso de Goiás/GO", "Governa", "", "", "tcLoteRps",
         "<RecepcionarLoteRpsResponse xmlns=\"http://tempuri.org/\"><RecepcionarLoteRpsResult>" +
             xml::EscapeText(governa) + "</RecepcionarLoteRpsResult></RecepcionarLoteRpsResponse>"},
    };
}

// Holds one row's fake server and component. Each case gets fresh ones, so the request counts
// start from zero.
class LinhaMembro : public ::testing::TestWithParam<TLinhaMembro> {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        a.UsarEmitente();
        // The schemas installed beside the programs: the messages pass them.
        a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
        // The row's answer is given only when the body contains the expected message name;
        // anything else gets a SOAP fault. A member that sent the wrong operation would therefore
        // fail the test instead of passing on a ready answer.
        s.Rota("POST", "/ws", [this](const TRequisicaoTeste& q) {
            return Contem(q.Corpo, GetParam().Envio) ? TServidorCidade::Soap11(GetParam().Resposta)
                                                     : TServidorCidade::FalhaSoap11("soap:Client", "inesperado");
        });
    }
    // Issues RPS 15 for the row's city and returns the component's own response. The next call
    // fills that same object again, so the test copies the error text before it calls this once
    // more.
    const TNFSeEmiteResponse& Emitir() {
        // A query after the emission would add a request, and the test expects exactly one.
        a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
        // Called up to three times in one test; without this the RPS of the refused attempts would
        // join the next batch.
        a.Componente.NotasFiscais().Clear();
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        teste::PreencherRpsServico(n, "15", std::to_string(GetParam().Ibge));
        n.Servico.CodigoTributacaoMunicipio = "010700188";
        a.Componente.EmitirLote("10");
        return a.Componente.WebService().Emite;
    }
    // Comes before the component so that it is destroyed after it.
    TServidorCidade s;
    TAmbienteNFSe a{"linha-" + std::to_string(GetParam().Ibge)};
};

// Goes from the least configuration to the full one: no address (X010), addresses without the key
// (X011, only where the row names one), then everything. Nothing may reach the server until the
// last step.
TEST_P(LinhaMembro, ToldWhatItLacksThenIssues) {
    const TLinhaMembro& c = GetParam();
    const std::string secao = "[" + std::to_string(c.Ibge) + "]\n";
    a.UsarCidade(c.Ibge, "");
    // Shows that the shipped row names the expected member; with another provider, the messages
    // compared below would not apply.
    ASSERT_EQ(a.Componente.Configuracoes().Geral().xProvedor(), c.Provedor);
    const std::string semEndereco = Emitir().Erros.Texto();
    // rfind with position 0 tests only the start of the text, so the result is 0 just when the
    // message begins with this code.
    EXPECT_EQ(semEndereco.rfind("X010 - O endereço de ", 0), 0u) << semEndereco;
    // The sentence is put together from the row; for 1100023 it names the provider Fiorilli and
    // the city Ariquemes/RO. It asks for the homologation address, the environment this component
    // runs in.
    EXPECT_TRUE(Contem(semEndereco, std::string(" do provedor ") + c.Provedor + " para " + c.Cidade +
                                        " não está configurado: informe o \"Endereço de homologação\" em Parâmetros › "
                                        "Fiscal › NFS-e › \"Endereços...\"."))
        << semEndereco;
    const std::string enderecos = "ProRecepcionar=" + s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") + "\n";
    // Reads the first character, which is the terminating zero when the row's text is empty.
    if (*c.Faltam) {
        a.UsarCidade(c.Ibge, secao + enderecos);
        const std::string semChave = Emitir().Erros.Texto();
        EXPECT_EQ(semChave.rfind("X011 - ", 0), 0u) << semChave;
        EXPECT_TRUE(Contem(semChave, std::string(c.Faltam) + ": informe-o em Parâmetros › Fiscal › NFS-e › \"Endereços...\"."))
            << semChave;
    }
    // Covers both refused attempts at once: neither the missing address nor the missing key let a
    // request out.
    EXPECT_TRUE(s.Recebidas().empty());

    // The section is given whole again, addresses included, with the row's own keys added; for
    // Betha and Governa those are empty and the addresses are enough.
    a.UsarCidade(c.Ibge, secao + enderecos + c.Chaves);
    const TNFSeEmiteResponse& e = Emitir();
    // Exactly one request: the refused attempts left none behind, and no query followed the
    // emission.
    ASSERT_EQ(s.Recebidas().size(), 1u) << e.Erros.Texto();
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_TRUE(e.Erros.Empty()) << e.Erros.Texto();
}

// The case's name is the IBGE code because GoogleTest accepts only letters, digits and underscores
// there; a name like "Ariquemes/RO" would not do.
INSTANTIATE_TEST_SUITE_P(Tabela, LinhaMembro, ::testing::ValuesIn(LinhasMembro()),
                         [](const ::testing::TestParamInfo<TLinhaMembro>& i) { return std::to_string(i.param.Ibge); });

}  // namespace
}  // namespace quarv::nfse
