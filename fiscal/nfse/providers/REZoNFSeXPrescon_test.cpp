// Prescon against the fake city server: the token, the next number, the
// batch of JSON notes inside the RPC-encoded string parameter, the note's
// XML by GET and the cancellation; the service's message codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/json/Json.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::prescon {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

// Compares bytes, so case and accents count, and an empty parte is found in any text.
bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Serves both as the token the fake server hands out and as one of the secrets looked for in the
// saved files.
const std::string Token32 = "0123456789abcdef0123456789abcdef";

// The text of a string parameter of the request.
std::string Parametro(const std::string& corpo, const std::string& nome) {
    // Body is asked for without its soapenv prefix. The value returned is the parsed text, with
    // its XML entities undone, so a test compares with "senha&1" and not with "senha&amp;1".
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(corpo);
    // The first operation element holding the parameter wins. A missing parameter gives the same
    // empty string as an empty one, so a test must expect a value to prove that it was sent.
    for (const xml::TXmlNode& op : d.Root().Child("Body").Children())
        if (!op.Child(nome).IsNull()) return op.Child(nome).Text();
    return {};
}

// The operation element of a request.
std::string Operacao(const std::string& corpo) {
    // The marker is 15 characters long, its last being the "<" of the operation, so i lands on the
    // first letter of the name. This needs an envelope with no blank between Body and the
    // operation. The name ends at the blank before an attribute or at ">": "<getToken
    // soapenv:encodingStyle=" gives "getToken".
    const size_t i = corpo.find("<soapenv:Body><") + 15;
    return corpo.substr(i, corpo.find_first_of(" >", i) - i);
}

// Fixture joining a component configured for one city to a local server that plays the city's
// service. A test puts the answer of an operation in Retornos, calls the component, then reads
// both the response object and the request the server recorded.
class Prescon : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before the city below names Prescon as its provider; the ASSERT further down
        // stops the test if none came of it.
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        e.CNPJ = "12345678000195";
        e.InscMun = "4321";
        // The "&" here and the "<>" of the key are there to be escaped: the tests read both back
        // from the requests and would show a value escaped twice or not at all.
        e.WSSenha = "senha&1";
        e.WSChaveAutoriz = "chave<autoriz>";
        // Saving is on so that the first test has files to search for the key, the password and
        // the token.
        a.Componente.Configuracoes().WebServices().Salvar = true;
        a.UsarCertificado();
        // The production and the homologation address are the same route, so the requests reach
        // the fake server in either environment.
        a.UsarCidade(3505708, "[3505708]\nNome=Barueri\nUF=SP\nProvedor=Prescon\nProRecepcionar=" + s.Url("/prescon") +
                                  "\nHomRecepcionar=" + s.Url("/prescon") + "\n");
        ASSERT_NE(a.Componente.Provider(), nullptr);
        // One route answers all the operations: the name found in the request picks the answer
        // from Retornos, read at the time of the call, so a test can change it between calls. An
        // operation with no answer set gets an empty retorno, as operator[] creates the entry. The
        // answer is escaped so that markup in it stays text.
        s.Rota("POST", "/prescon", [this](const TRequisicaoTeste& q) {
            const std::string op = Operacao(q.Corpo);
            return TServidorCidade::Soap11("<ns1:" + op + "Response xmlns:ns1=\"urn:prescon\"><retorno>" +
                                           xml::EscapeText(Retornos[op]) + "</retorno></ns1:" + op + "Response>");
        });
        // The note's XML repeats the code asked for, so it agrees with the query whatever code a
        // test sends. The other values are fixed, in the service's own forms: the day first in the
        // date, the rate with a percent sign.
        s.Rota("GET", "/prescon", [](const TRequisicaoTeste& q) {
            return TServidorCidade::Texto("<Nfe><NfeCabecario><numeroNota>57</numeroNota><dataEmissao>05/03/2024"
                                          "</dataEmissao><codigoAutenticacao>" + q.Parametro("codigo") +
                                          "</codigoAutenticacao></NfeCabecario><DetalhesServico><aliquota>2.50%"
                                          "</aliquota><issretido>0</issretido></DetalhesServico><Totais>"
                                          "<deducaoMaterial>3.00</deducaoMaterial></Totais></Nfe>");
        });
    }
    // Adds a note to the component's list and returns a reference into it, so what a test changes
    // afterwards goes into the next batch. The RPS number is filled but Numero is left to the
    // test, since the emission depends on it.
    TNFSe& Nota() {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = "57";
        n.DataEmissao = rtl::EncodeDate(2024, 3, 5);
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "4321";
        n.Servico.ItemListaServico = "01.07";
        // Quotes need escaping in the JSON and "<&>" in the XML around it, so this one text
        // exercises both layers.
        n.Servico.Discriminacao = "Suporte \"mensal\" <&>";
        n.Servico.Valores.ValorServicos = 100;
        n.Tomador.IdentificacaoTomador.Tipo = tpPF;
        n.Tomador.RazaoSocial = "Cliente";
        n.Tomador.Endereco.TipoLogradouro = "Rua";
        n.Tomador.Endereco.Endereco = "das Flores";
        return n;
    }

    // Declared before the server so that it is destroyed after it: the POST route reads this map
    // while the server lives.
    std::map<std::string, std::string> Retornos;
    TServidorCidade s;
    // Named after the running test, which keeps the environment of one test apart from that of
    // another.
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// The steps build on one another: the number obtained by the query goes into the note that is then
// emitted. The response references are bound once and read after several calls, so errors left
// over from an earlier call would spoil the counts and the Sucesso checks.
TEST_F(Prescon, TokenNextNumberBatchQueryAndCancel) {
    // The token: 32 characters without a blank is no message.
    const TNFSeGerarTokenResponse& t = a.Componente.WebService().GerarToken;
    Retornos["getToken"] = Token32;
    a.Componente.Provider()->ExecutarGerarToken();
    EXPECT_TRUE(t.Sucesso) << (t.Erros.Empty() ? "" : t.Erros[0].Descricao);
    EXPECT_EQ(t.Token, Token32);
    EXPECT_EQ(Parametro(s.Recebidas().back().Corpo, "strSenha"), "senha&1");
    // Looks at the raw request, since Parametro would hide the encoding attributes: the
    // encodingStyle on the operation and the xsd:string type on the parameter.
    EXPECT_TRUE(Contem(s.Recebidas().back().Corpo, "<getToken soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/"
                                                   "encoding/\"><strInscricaoMunicipal xsi:type=\"xsd:string\">4321"));
    // This answer has a blank and is not 32 characters long, so it is taken as a message. The
    // whole text becomes Codigo, while Descricao holds wording that the answer itself does not
    // carry.
    Retornos["getToken"] = "L001-Usuario invalido";
    a.Componente.Provider()->ExecutarGerarToken();
    ASSERT_EQ(t.Erros.Count(), 1);
    EXPECT_EQ(t.Erros[0].Codigo, "L001-Usuario invalido");
    EXPECT_TRUE(Contem(t.Erros[0].Descricao, "Usuário ou senha inválidos"));

    // Without a number nothing is sent; the next number is asked first.
    TNFSe& n = Nota();
    n.Numero.clear();
    // Counted before the call, so that the equality below proves the refusal came without a
    // request.
    const size_t enviados = s.Recebidas().size();
    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(Contem(e.Erros.Texto(), "Utilize o ConsultarNFSePorFaixa")) << e.Erros.Texto();
    EXPECT_EQ(s.Recebidas().size(), enviados);
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    // The query by range is the one that leads to getNextInvoice. An answer of "0" is no number
    // and fails; "57" is accepted.
    i.tpConsulta = tcPorFaixa;
    Retornos["getNextInvoice"] = "0";
    a.Componente.ConsultarComFiltro();
    EXPECT_FALSE(c.Sucesso);
    // Set again so that the second query does not rest on what the first left in the shared
    // parameters.
    i.tpConsulta = tcPorFaixa;
    Retornos["getNextInvoice"] = "57";
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_EQ(c.NumeroNota, "57");
    EXPECT_EQ(Parametro(s.Recebidas().back().Corpo, "strToken"), "chave<autoriz>");

    // The batch: the JSON inside the string parameter.
    n.Numero = c.NumeroNota;
    // The words after the code matter: the reading must stop at "AB12" and not take "gravada"
    // along.
    Retornos["setInvoice"] = "Sucesso Nota: 57 cod.Autenticação: AB12 gravada";
    a.Componente.EmitirLote("1");
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.NumeroNota, "57");
    EXPECT_EQ(e.CodigoVerificacao, "AB12");
    const std::string corpo = s.Recebidas().back().Corpo;
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/Prescon", "setInvoice.xml", corpo)));
    // Parametro undoes the XML escaping, which leaves the JSON as the service would read it.
    const std::string js = Parametro(corpo, "strJsonInvoice");
    const std::string f = rtl::teste::GuardarAmostra("nfse/Prescon", "lote.json", js);
    // Python's parser is a second judge, independent of the project's own. It needs python3 on the
    // path; a parse failure gives a non-zero status, and the message then shows the JSON.
    EXPECT_EQ(std::system(("python3 -c 'import json,sys; json.load(open(sys.argv[1]))' '" + f + "'").c_str()), 0) << js;
    const json::TJSONValue v = json::ParseJSON(js);
    // The batch is an array even for a single note.
    const json::TJSONObject& o = v.AsArray()[0].AsObject();
    EXPECT_EQ(o.Get("NumeroNota").AsString(), "57");
    EXPECT_EQ(o.Get("tipoDocTomador").AsString(), "F");
    EXPECT_EQ(o.Get("logradouroTomador").AsString(), "Rua das Flores");
    // The item "01.07" goes out as "107", without its dot and leading zero.
    EXPECT_EQ(o.Get("atividade").AsString(), "107");
    EXPECT_EQ(o.Get("descricao").AsString(), "Suporte \"mensal\" <&>");
    EXPECT_EQ(o.Get("tipoIss").AsString(), "F");
    // The sequence error names its note.
    Retornos["setInvoice"] = "DT15-data fora de ordem";
    // The 15 of the message comes from the "DT15" of the answer, not from the note sent, which is
    // 57.
    a.Componente.EmitirLote("2");
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_TRUE(Contem(e.Erros[0].Descricao, "Erro na sequência das Data onde 15 é o número da NF.")) << e.Erros[0].Descricao;

    // The note's XML by its verification code, a GET.
    const TNFSeConsultaNFSeporRpsResponse& g = a.Componente.WebService().ConsultaNFSeporRps;
    // The number alone is not enough: without the verification code, the fourth argument, the
    // query is refused with X117.
    a.Componente.ConsultarPorRps("57", "", "1");
    EXPECT_TRUE(Contem(g.Erros.Texto(), "X117"));
    // The blank in the code must survive the query string. The server repeats the parameter it
    // decoded, so reading "AB 12" back proves the round trip.
    a.Componente.ConsultarPorRps("57", "", "1", "AB 12");
    EXPECT_TRUE(g.Sucesso) << g.Erros.Texto();
    EXPECT_EQ(s.Recebidas().back().Metodo, "GET");
    EXPECT_EQ(s.Recebidas().back().Parametro("nome"), "xml");
    // Still one note: the answer did not add a second beside the one made by Nota().
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    const TNFSe& lida = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(lida.CodigoVerificacao, "AB 12");
    // The "2.50%" of the answer is read as 2.5, and its deducaoMaterial of 3.00 gives the single
    // deduction counted below.
    EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 2.5);
    EXPECT_EQ(lida.Servico.Valores.IssRetido, stNormal);
    ASSERT_EQ(lida.Servico.Deducao.Count(), 1);

    // The cancellation.
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    TInfCancelamento ic;
    // The data are filled in step by step: with nothing set the number is missed (X108), and with
    // the number alone the reason is missed (X110).
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X108"));
    ic.NumeroNFSe = "57";
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X110"));
    ic.MotCancelamento = "Erro de digitação";
    Retornos["setCancelNfeOnly"] = "Notas canceladas com sucesso";
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    EXPECT_EQ(k.RetCancelamento->Resposta, "Notas canceladas com sucesso");
    const std::string cj = Parametro(s.Recebidas().back().Corpo, "strJsonCancelInvoice");
    const std::string fc = rtl::teste::GuardarAmostra("nfse/Prescon", "cancelamento.json", cj);
    EXPECT_EQ(std::system(("python3 -c 'import json,sys; json.load(open(sys.argv[1]))' '" + fc + "'").c_str()), 0) << cj;

    // Neither the key, the password nor the token in the saved files.
    for (const std::string& arq : a.Arquivos()) {
        const std::string x = rtl::ReadFileBytes(arq);
        // The key is looked for escaped and raw, cut before its ">" so that it matches whether or
        // not that character was escaped.
        for (const char* segredo : {"chave&lt;autoriz", "chave<autoriz", "senha&amp;1", Token32.c_str()})
            EXPECT_FALSE(Contem(x, segredo)) << arq << " " << segredo;
    }
}

// The service's answers held to what they must carry: an emission without
// the note's number, without its code or naming a note not sent confirms
// none; the note of a query without its number, date or code, or of another
// code, is not taken, the value named; a cancellation answered with neither
// of the service's texts of success (an empty one, a JSON echo) is no
// cancellation.
TEST_F(Prescon, AnswersWithoutTheirValuesConfirmNothing) {
    TNFSe& n = Nota();
    n.Numero = "57";
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    const struct {
        const char* Retorno;
        const char* Nomeado;
    } emissoes[] = {{"Sucesso gravada", "(Nota:)"},
                    {"Sucesso Nota: 57 gravada", "(cod.Autenticação:)"},
                    {"Sucesso Nota: 58 cod.Autenticação: AB12 gravada", "dá a nota 58"}};
    for (const auto& c : emissoes) {
        SCOPED_TRACE(c.Retorno);
        Retornos["setInvoice"] = c.Retorno;
        a.Componente.EmitirLote("1");
        EXPECT_FALSE(e.Sucesso);
        EXPECT_TRUE(Contem(e.Erros.Texto(), c.Nomeado)) << e.Erros.Texto();
        // Holds for the second case as well, where the answer does give 57: a number without its
        // code is not passed on.
        EXPECT_EQ(e.NumeroNota, "");
    }

    const TNFSeConsultaNFSeporRpsResponse& g = a.Componente.WebService().ConsultaNFSeporRps;
    const std::string cabecalho = "<numeroNota>57</numeroNota><dataEmissao>05/03/2024</dataEmissao>"
                                  "<codigoAutenticacao>AB12</codigoAutenticacao>";
    std::string nota;
    // Takes the place of the route set in SetUp. The handler holds nota by reference, so assigning
    // to it changes the next answer, and no GET may come after the test body ends.
    s.Rota("GET", "/prescon", [&](const TRequisicaoTeste&) { return TServidorCidade::Texto(nota); });
    const struct {
        std::string Sem;
        std::string Nomeado;
    } consultas[] = {{"<numeroNota>57</numeroNota>", "campo numeroNota"},
                     {"<dataEmissao>05/03/2024</dataEmissao>", "campo dataEmissao"},
                     {"<codigoAutenticacao>AB12</codigoAutenticacao>", "campo codigoAutenticacao"}};
    for (const auto& c : consultas) {
        SCOPED_TRACE(c.Sem);
        std::string sem = cabecalho;
        // The text in Sem must stand in cabecalho exactly as written; otherwise find gives npos
        // and erase throws.
        sem.erase(sem.find(c.Sem), c.Sem.size());
        nota = "<Nfe><NfeCabecario>" + sem + "</NfeCabecario></Nfe>";
        a.Componente.ConsultarPorRps("57", "", "1", "AB12");
        EXPECT_FALSE(g.Sucesso);
        EXPECT_TRUE(Contem(g.Erros.Texto(), c.Nomeado)) << g.Erros.Texto();
        // The refused answer must also leave no XML in the listed note.
        EXPECT_TRUE(a.Componente.NotasFiscais()[0].XmlNfse().empty());
    }
    // Here the fields are present but wrong: a day that does not exist, and a code other than the
    // AB12 asked for.
    for (const std::string& fora : {std::string("<dataEmissao>31/02/2024</dataEmissao>"),
                                    std::string("<codigoAutenticacao>CD34</codigoAutenticacao>")}) {
        SCOPED_TRACE(fora);
        std::string outra = cabecalho;
        const std::string campo = fora.substr(1, fora.find('>') - 1);
        // From the opening tag to the end of the closing one; the 3 counts "</" and ">". For
        // dataEmissao the whole element is swapped for the one in fora.
        const size_t i = outra.find("<" + campo + ">"), f = outra.find("</" + campo + ">") + campo.size() + 3;
        outra.replace(i, f - i, fora);
        nota = "<Nfe><NfeCabecario>" + outra + "</NfeCabecario></Nfe>";
        a.Componente.ConsultarPorRps("57", "", "1", "AB12");
        EXPECT_FALSE(g.Sucesso);
        EXPECT_TRUE(Contem(g.Erros.Texto(), "campo " + campo)) << g.Erros.Texto();
        EXPECT_TRUE(a.Componente.NotasFiscais()[0].XmlNfse().empty());
    }
    // The untouched header is accepted over the same route, which shows that the refusals above
    // came from the changed field.
    nota = "<Nfe><NfeCabecario>" + cabecalho + "</NfeCabecario></Nfe>";
    a.Componente.ConsultarPorRps("57", "", "1", "AB12");
    EXPECT_TRUE(g.Sucesso) << g.Erros.Texto();

    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    TInfCancelamento ic;
    ic.NumeroNFSe = "57";
    ic.MotCancelamento = "Erro de digitação";
    for (const char* retorno : {"", "[{\"numeroNota\":\"57\"}]"}) {
        SCOPED_TRACE(retorno);
        Retornos["setCancelNfeOnly"] = retorno;
        a.Componente.SolicitarCancelamento(ic);
        EXPECT_FALSE(k.Sucesso);
        EXPECT_TRUE(Contem(k.Erros.Texto(), "a NFS-e continua autorizada")) << k.Erros.Texto();
    }
    Retornos["setCancelNfeOnly"] = "Sucesso - nota 57 cancelada";
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
}

// What is missing is found before anything is sent. The reference e points into the live
// configuration, so clearing a field affects the next call directly.
TEST_F(Prescon, NoKeyNoLoginSendsNothing) {
    TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
    e.WSChaveAutoriz.clear();
    // The number is filled so that the missing key, and not a missing number, is what stops the
    // emission.
    Nota().Numero = "57";
    a.Componente.EmitirLote("1");
    EXPECT_TRUE(Contem(a.Componente.WebService().Emite.Erros.Texto(), "X125")) << a.Componente.WebService().Emite.Erros.Texto();
    a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe->tpConsulta = tcPorFaixa;
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(a.Componente.WebService().ConsultaNFSe.Erros.Texto(), "X125"));
    e.InscMun.clear();
    a.Componente.Provider()->ExecutarGerarToken();
    EXPECT_TRUE(Contem(a.Componente.WebService().GerarToken.Erros.Texto(), "X129"));
    // Covers the three calls together: the server saw neither a POST nor a GET.
    EXPECT_TRUE(s.Recebidas().empty());
}

// Checks the written JSON directly through Escrever, with no request. The same note is written
// again with another kind of person, so nothing else varies.
TEST_F(Prescon, WriterPersonKinds) {
    TNFSe& n = Nota();
    struct {
        TTipoPessoaNFSe Tipo;
        const char* Codigo;
    } casos[] = {{tpPF, "F"}, {tpPJforaPais, "E"}, {tpPJdoMunicipio, "J"}, {tpPFNaoIdentificada, "J"}};
    for (const auto& c : casos) {
        n.Tomador.IdentificacaoTomador.Tipo = c.Tipo;
        const json::TJSONValue v = json::ParseJSON(a.Escrever(n));
        EXPECT_EQ(v.AsArray()[0].AsObject().Get("tipoDocTomador").AsString(), c.Codigo);
    }
}

}  // namespace
}  // namespace quarv::nfse::prescon
