// An ABRASF 1 city (Belo Horizonte), an ABRASF 2 city (Coplan 2.01) and São
// Paulo answering the emission, the batch query, the query by RPS and the
// cancellation as their published schemas write them (judged by xmllint),
// the answers sharing nothing with the program's writer or reader: a note is
// taken only as the company's NFS-e of the RPS sent or asked about, one
// number a note, and a cancellation only as the confirmation of the NFS-e
// asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

namespace quarv::nfse {
namespace respostas_das_cidades {
namespace {

using teste::TRequisicaoTeste;
using teste::TServidorCidade;

// Declared on the root of each answer. The notes inside carry no xmlns of their own and inherit
// it, so they are valid when placed in such a root and not alone.
const std::string NsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
// Digits without punctuation, as the answers carry it; the refusal messages print the same number
// as 12.345.678/0001-95.
const std::string Empresa = "12345678000195";

// Declares its own default namespace, so its elements belong to XML Signature even deep inside an
// ABRASF document. The text is the same whatever note or confirmation it is put into.
const std::string Assinatura =
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
    "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
    "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#n\"><DigestMethod "
    "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>AAAA</DigestValue></Reference></SignedInfo>"
    "<SignatureValue>AAAA</SignatureValue></Signature>";

// Belo Horizonte's note of the number and RPS given (tcCompNfse of its 1.00 schema).
std::string NotaBH(const std::string& numero, const std::string& rps, const std::string& cnpj) {
    // The number given appears in three places: 901 yields the Id n901, the Numero 901 and the
    // verification code c901, which a case below searches for literally. The municipal
    // registration stays 123 whatever the CNPJ, so a note of another provider differs in its CNPJ
    // alone.
    return "<CompNfse><Nfse versao=\"1.00\"><InfNfse Id=\"n" + numero + "\"><Numero>" + numero +
           "</Numero><CodigoVerificacao>c" + numero + "</CodigoVerificacao><DataEmissao>2024-03-02T10:31:00</DataEmissao><IdentificacaoRps><Numero>" + rps +
           "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><NaturezaOperacao>1</NaturezaOperacao>"
           "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivadorCultural>2</IncentivadorCultural>"
           "<Competencia>2024-03-02T00:00:00</Competencia><Servico><Valores><ValorServicos>100.00</ValorServicos>"
           "<IssRetido>2</IssRetido></Valores><ItemListaServico>01.07</ItemListaServico><CodigoTributacaoMunicipio>"
           "010700188</CodigoTributacaoMunicipio><Discriminacao>Suporte</Discriminacao><CodigoMunicipio>3106200"
           "</CodigoMunicipio></Servico><PrestadorServico><IdentificacaoPrestador><Cnpj>" + cnpj +
           "</Cnpj><InscricaoMunicipal>123</InscricaoMunicipal></IdentificacaoPrestador><RazaoSocial>EMPRESA"
           "</RazaoSocial><Endereco><Endereco>RUA</Endereco><Numero>1</Numero><Bairro>CENTRO</Bairro><CodigoMunicipio>"
           "3106200</CodigoMunicipio><Uf>MG</Uf><Cep>30160011</Cep></Endereco></PrestadorServico><OrgaoGerador>"
           "<CodigoMunicipio>3106200</CodigoMunicipio><Uf>MG</Uf></OrgaoGerador></InfNfse>" + Assinatura +
           "</Nfse></CompNfse>";
}

// An ABRASF 2.01 note 901 of the RPS given (tcCompNfse of the 2.01 schema).
std::string Nota201(const std::string& rps, const std::string& cnpj) {
    // The CNPJ is written twice, under PrestadorServico and under Prestador, so both places name
    // the same provider. The RPS number lies deeper than in Belo Horizonte's note, inside the
    // declaration's Rps, and the declaration's own issue date has no time of day.
    return "<CompNfse><Nfse versao=\"2.01\"><InfNfse Id=\"n\"><Numero>901</Numero><CodigoVerificacao>c901"
           "</CodigoVerificacao><DataEmissao>2024-03-02T10:31:00</DataEmissao><ValoresNfse><BaseCalculo>100.00"
           "</BaseCalculo><Aliquota>5.00</Aliquota><ValorIss>5.00</ValorIss><ValorLiquidoNfse>100.00</ValorLiquidoNfse>"
           "</ValoresNfse><PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>" + cnpj +
           "</Cnpj></CpfCnpj><InscricaoMunicipal>123</InscricaoMunicipal></IdentificacaoPrestador><RazaoSocial>EMPRESA"
           "</RazaoSocial><Endereco><Endereco>RUA</Endereco><Numero>1</Numero><Bairro>CENTRO</Bairro><CodigoMunicipio>"
           "3550308</CodigoMunicipio><Uf>SP</Uf><Cep>01001000</Cep></Endereco></PrestadorServico><OrgaoGerador>"
           "<CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador><DeclaracaoPrestacaoServico>"
           "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + rps +
           "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-03-02</DataEmissao><Status>1"
           "</Status></Rps><Competencia>2024-03-02</Competencia><Servico><Valores><ValorServicos>100.00</ValorServicos>"
           "</Valores><IssRetido>2</IssRetido><ItemListaServico>01.07</ItemListaServico><Discriminacao>Suporte"
           "</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS></Servico>"
           "<Prestador><CpfCnpj><Cnpj>" + cnpj + "</Cnpj></CpfCnpj><InscricaoMunicipal>123</InscricaoMunicipal>"
           "</Prestador><OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
           "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}

// The ampersand has to be replaced first: done last, it would turn the &lt; just written into
// &amp;lt; and the document would arrive escaped twice.
std::string Escapar(std::string t) {
    t = rtl::StringReplace(t, "&", "&amp;", rtl::rfReplaceAll);
    t = rtl::StringReplace(t, "<", "&lt;", rtl::rfReplaceAll);
    return rtl::StringReplace(t, ">", "&gt;", rtl::rfReplaceAll);
}

// Shares one component and one fake server among the tests of the three cities. SetUp prepares the
// company, the certificate and the file settings but chooses no city: a test calls Cidade, or a
// derived fixture sets its own, before anything is sent.
class RespostasDasCidades : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.InscMun = "123";
        a.UsarCertificado();
        // Needed for NotasGuardadas: the tests judge a note as taken or refused also by the files
        // it leaves.
        a.Componente.Configuracoes().Arquivos().Salvar = true;
        // The component gets its schemas from the programs' folder, while the tests judge the
        // answers by the schemas under QUARV_DATA_DIR, so the two sides read from different
        // folders.
        a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
    }
    // Belo Horizonte served by BHISS, or São Paulo by Coplan 2.01, on the fake server.
    void Cidade(bool bh) {
        // The two texts place the namespaces differently: for BHISS they stand in a section named
        // after the provider, for Coplan in the city's own section along with its version. In
        // both, the Pro and Hom addresses are the same, so the environment in use does not matter.
        a.UsarCidade(bh ? 3106200 : 3550308,
                     bh ? "[BHISS]\nProNameSpace=http://ws.bhiss.teste\nHomNameSpace=http://ws.bhiss.teste\n"
                          "ProSoapAction=http://ws.bhiss.teste\nHomSoapAction=http://ws.bhiss.teste\n"
                          "[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=BHISS\nProRecepcionar=" + s.Url("/ws") +
                              "\nHomRecepcionar=" + s.Url("/ws") + "\n"
                        : "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=Coplan\nVersao=2.01\nProRecepcionar=" +
                              s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") +
                              "\nProNameSpace=http://ws.teste\nHomNameSpace=http://ws.teste\n"
                              "ProXMLNameSpace=http://ws.teste\nHomXMLNameSpace=http://ws.teste\n");
        // A failed ASSERT leaves just this function, not the test that called it, which is why
        // callers that go on to use the provider check it again.
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    // An RPS of Belo Horizonte with what its schema requires of one.
    void RpsBH(const std::string& numero) {
        // Appends to the component's list, so the order of the calls is the order of the batch.
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = numero;
        n.IdentificacaoRps.Serie = "A";
        // Day and time of day are added into one value, 2 March 2024 at 10:30, a minute before the
        // issue time in the city's answer.
        n.DataEmissao = rtl::EncodeDate(2024, 3, 2) + rtl::EncodeTime(10, 30, 0, 0);
        n.Servico.Valores.ValorServicos = 100;
        n.Servico.Valores.Aliquota = 5;
        n.Servico.Valores.IssRetido = stNormal;
        n.Servico.ItemListaServico = "01.07";
        n.Servico.CodigoTributacaoMunicipio = "010700188";
        n.Servico.Discriminacao = "Suporte";
        n.Servico.CodigoMunicipio = "3106200";
        n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123";
        n.Tomador.IdentificacaoTomador.CpfCnpj = "11222333000181";
        n.Tomador.RazaoSocial = "Cliente";
        TEndereco& e = n.Tomador.Endereco;
        e.Endereco = "Rua da Bahia";
        e.Numero = "1000";
        e.Bairro = "Centro";
        e.CodigoMunicipio = "3106200";
        e.UF = "MG";
        e.CEP = "30160011";
    }
    // Lists the stored notes, leaving out paths with a /Docs/ folder, so that the counts compared
    // in the tests refer to files outside it. The tests also use the list to delete what the
    // previous case left.
    std::vector<std::string> NotasGuardadas() {
        std::vector<std::string> r;
        for (const std::string& f : a.Arquivos("-nfse.xml"))
            if (f.find("/Docs/") == std::string::npos) r.push_back(f);
        return r;
    }

    // Comes before the environment so that it is destroyed after it, and the address given to the
    // component stays served to the end.
    TServidorCidade s;
    teste::TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// Runs five answers through each of the two providers, ten queries in all for the same RPS 15. A
// refusal has to show in four ways: no success, the message, no note 901 in the list and no file.
TEST_F(RespostasDasCidades, TheNoteIsTheCompanysOfTheRpsAsked) {
    const struct {
        const char* Membro;
        // A plain function pointer, which fits both rows: Nota201 as it is, and a lambda without
        // captures that fixes the number 901 for NotaBH, whose parameters are three.
        std::string (*Nota)(const std::string&, const std::string&);
        std::string Schema;
    } membros[] = {
        {"BHISS", [](const std::string& rps, const std::string& cnpj) { return NotaBH("901", rps, cnpj); },
         "BHISS/1.00/nfse_v100.xsd"},
        {"Coplan", Nota201, "ABRASF/2.01/nfse_v201.xsd"},
    };
    const struct {
        const char* Nome;
        // An empty Recusa marks the row as an answer to be accepted; otherwise it is the text the
        // errors must contain.
        std::string Rps, Cnpj, Recusa;
        // The empty defaults let a row stop after Recusa, and an empty De means that the document
        // is sent as built.
        std::string De = {}, Para = {};   // an element as the city writes it empty
    } casos[] = {
        {"the RPS asked", "15", "12345678000195", ""},
        {"an empty verification code", "15", "12345678000195",
         "a NFS-e 901 na resposta não traz o campo CodigoVerificacao", "<CodigoVerificacao>c901</CodigoVerificacao>",
         "<CodigoVerificacao/>"},
        {"an empty issue date", "15", "12345678000195", "a NFS-e 901 na resposta não traz o campo DataEmissao",
         "<DataEmissao>2024-03-02T10:31:00</DataEmissao>", "<DataEmissao></DataEmissao>"},
        {"another provider", "15", "99888777000161",
         "a NFS-e 901 na resposta é do prestador 99.888.777/0001-61, não da empresa (12.345.678/0001-95); "
         "nada foi guardado."},
        {"another RPS", "16", "12345678000195",
         "a NFS-e 901 na resposta é a do RPS 16, não a do RPS 15 consultado; nada foi guardado."},
    };
    for (const auto& m : membros) {
        const bool bh = std::string(m.Membro) == "BHISS";
        Cidade(bh);
        ASSERT_NE(a.Componente.Provider(), nullptr) << m.Membro;
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(m.Membro) + " " + c.Nome);
            std::string documento = "<ConsultarNfseRpsResposta xmlns=\"" + NsAbrasf + "\">" + m.Nota(c.Rps, c.Cnpj) +
                                    "</ConsultarNfseRpsResposta>";
            // The searched date includes the time 10:31:00, so in the 2.01 note the replacement
            // hits the date of the NFS-e and leaves the RPS's own date, written without a time, as
            // it is.
            if (!c.De.empty()) documento = rtl::StringReplace(documento, c.De, c.Para, rtl::rfReplaceAll);
            // An equality, not a plain check: the untouched answers must satisfy the schema, and
            // those with an emptied element must fail it. The refusals for another provider or
            // another RPS therefore concern documents the schema accepts.
            EXPECT_EQ(c.De.empty(), teste::XmlValidoNoSchema(
                rtl::teste::GuardarAmostra("nfse/" + std::string(m.Membro),
                                           std::string("por-rps-") + c.Nome + ".xml", documento),
                std::string(QUARV_DATA_DIR) + "/schemas/nfse/" + m.Schema));
            // The handler refers to this pass's document instead of copying it, so the query has
            // to be made before the pass ends, and each pass sets the route anew.
            s.Rota("POST", "/ws", [&](const TRequisicaoTeste&) {
                // Belo Horizonte's service returns the document as escaped text inside outputXML,
                // Coplan's as real elements directly in the SOAP body.
                return TServidorCidade::Soap11(
                    bh ? "<ns2:ConsultarNfsePorRpsResponse xmlns:ns2=\"http://ws.bhiss.teste\"><outputXML>" +
                             Escapar(documento) + "</outputXML></ns2:ConsultarNfsePorRpsResponse>"
                       : documento);
            });
            // Clears what the previous case left in the list and on disk; otherwise a note 901
            // accepted earlier would be found again and pass for this case's result.
            a.Componente.NotasFiscais().Clear();
            for (const std::string& f : NotasGuardadas()) rtl::DeleteFile(f);
            // The RPS is already in the list when the query is made, with number and series and
            // nothing else, so the answer has a note to be matched with.
            TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
            n.IdentificacaoRps.Numero = "15";
            n.IdentificacaoRps.Serie = "A";
            a.Componente.ConsultarPorRps("15", "A", "1");
            const TNFSeConsultaNFSeporRpsResponse& r = a.Componente.WebService().ConsultaNFSeporRps;
            // Looked up by the NFS-e number, which the pending RPS does not have: finding it means
            // the answer was taken into the list.
            const TNotaFiscal* nota = a.Componente.NotasFiscais().FindByNFSe("901");
            if (c.Recusa.empty()) {
                EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
                EXPECT_NE(nota, nullptr);
                EXPECT_EQ(NotasGuardadas().size(), 1u);
                continue;
            }
            EXPECT_FALSE(r.Sucesso);
            // Searches for the sentence inside the joined errors, so other text around it does not
            // matter.
            EXPECT_NE(r.Erros.Texto().find(c.Recusa), std::string::npos) << r.Erros.Texto();
            EXPECT_EQ(nota, nullptr);
            EXPECT_TRUE(NotasGuardadas().empty());
        }
    }
}


// RPS 15 and 16 in one GerarNfse: a note of another provider, or one number
// given to both RPS, takes neither note (the value named); the notes of the
// company of two numbers take both.
TEST_F(RespostasDasCidades, TheSingleEmissionsAnswerIsHeldToTheCompanyAndToOneNumberANote) {
    // One city serves all the cases, as the GerarNfse answer is tested in Belo Horizonte's layout
    // alone.
    Cidade(true);
    const struct {
        const char* Nome;
        std::string Notas, Recusa;
    } casos[] = {
        {"whole", NotaBH("901", "15", Empresa) + NotaBH("902", "16", Empresa), ""},
        {"another provider", NotaBH("901", "15", "99888777000161") + NotaBH("902", "16", Empresa),
         "a NFS-e 901 na resposta é do prestador 99.888.777/0001-61, não da empresa (12.345.678/0001-95); "
         "nada foi guardado."},
        {"one number for two RPS", NotaBH("901", "15", Empresa) + NotaBH("901", "16", Empresa),
         "o número de NFS-e 901 aparece em mais de uma nota da resposta; nada foi guardado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        const std::string documento = "<GerarNfseResposta xmlns=\"" + NsAbrasf +
                                      "\"><NumeroLote>10</NumeroLote><DataRecebimento>2024-03-02T10:31:00"
                                      "</DataRecebimento><Protocolo>P9</Protocolo><ListaNfse>" +
                                      c.Notas + "</ListaNfse></GerarNfseResposta>";
        // The refused answers are also valid by the schema. A foreign CNPJ or a repeated number is
        // no matter of form, so it takes a comparison with the company and among the notes to
        // notice it.
        EXPECT_TRUE(teste::XmlValidoNoSchema(
            rtl::teste::GuardarAmostra("nfse/BHISS", std::string("gerar-") + c.Nome + ".xml", documento),
            std::string(QUARV_DATA_DIR) + "/schemas/nfse/BHISS/1.00/nfse_v100.xsd"));
        // Answers any post on the address with this pass's document, which it holds by reference,
        // so the emission has to follow within the same pass.
        s.Rota("POST", "/ws", [&](const TRequisicaoTeste&) {
            return TServidorCidade::Soap11("<ns2:GerarNfseResponse xmlns:ns2=\"http://ws.bhiss.teste\"><outputXML>" +
                                           Escapar(documento) + "</outputXML></ns2:GerarNfseResponse>");
        });
        a.Componente.NotasFiscais().Clear();
        for (const std::string& f : NotasGuardadas()) rtl::DeleteFile(f);
        // Added in this order, RPS 15 is at position 0 and RPS 16 at position 1, which the checks
        // by index below rely on.
        RpsBH("15");
        RpsBH("16");
        // The second argument selects the single GerarNfse operation, the one whose answer the
        // route gives; the batch number 10 is also the one in that answer.
        a.Componente.EmitirLote("10", mdGerarNFSe);
        const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
        TNotasFiscais& notas = a.Componente.NotasFiscais();
        // Fatal, because the notes are read by position further down. It holds for refusals too: a
        // refused answer removes no RPS from the list.
        ASSERT_EQ(notas.Count(), 2) << r.Erros.Texto();
        if (c.Recusa.empty()) {
            EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
            // Looked up by RPS, which also shows that each number went to its own note: 901 to RPS
            // 15 and 902 to RPS 16.
            EXPECT_EQ(notas.FindByRps("15")->NFSe().Numero, "901");
            EXPECT_EQ(notas.FindByRps("16")->NFSe().Numero, "902");
            EXPECT_EQ(NotasGuardadas().size(), 2u);
            continue;
        }
        EXPECT_FALSE(r.Sucesso);
        EXPECT_NE(r.Erros.Texto().find(c.Recusa), std::string::npos) << r.Erros.Texto();
        // All or nothing: both RPS stay without a number, although one of the two notes could have
        // been taken by itself.
        EXPECT_EQ(notas[0].NFSe().Numero, "");
        EXPECT_EQ(notas[1].NFSe().Numero, "");
        EXPECT_TRUE(NotasGuardadas().empty());
    }
}

// The city's confirmation of a cancellation names the NFS-e it cancelled
// (tcConfirmacaoCancelamento's Pedido, required by both schemas): a
// confirmation of another note cancels nothing here, the note asked for
// staying authorised; the note's own is confirmed.
TEST_F(RespostasDasCidades, ACancellationConfirmedForAnotherNoteCancelsNothing) {
    // Builds the confirmation for either schema from one text. Version 1.00 has the Cnpj directly
    // in the identification and here carries signatures; 2.01 wraps it in CpfCnpj and goes
    // without. The number appears in the identification and in the two Ids. The parentheses around
    // each choice are needed, since + binds more tightly than ?:.
    const auto confirmacao = [](bool bh, const std::string& numero) {
        const std::string ident =
            "<IdentificacaoNfse><Numero>" + numero + "</Numero>" +
            (bh ? "<Cnpj>12345678000195</Cnpj>" : "<CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>") +
            "<InscricaoMunicipal>123</InscricaoMunicipal><CodigoMunicipio>" + (bh ? "3106200" : "3550308") +
            "</CodigoMunicipio></IdentificacaoNfse>";
        return "<CancelarNfseResposta xmlns=\"" + NsAbrasf + "\"><RetCancelamento><NfseCancelamento versao=\"" +
               (bh ? "1.00" : "2.01") + "\"><Confirmacao Id=\"c" + numero + "\"><Pedido><InfPedidoCancelamento Id=\"p" +
               numero + "\">" + ident + "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>" +
               (bh ? Assinatura : std::string()) + "</Pedido><DataHora>2024-03-03T09:00:00</DataHora></Confirmacao>" +
               (bh ? Assinatura : std::string()) + "</NfseCancelamento></RetCancelamento></CancelarNfseResposta>";
    };
    for (const bool bh : {true, false}) {
        Cidade(bh);
        ASSERT_NE(a.Componente.Provider(), nullptr);
        // Keeps the exchange to the cancellation itself: the route below gives the same
        // confirmation to whatever is posted, which would be no fitting answer to a query.
        a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
        // The request is for 901 in both passes; the loop changes just the number the city
        // confirms, first the wrong one and then the right one.
        for (const char* confirmada : {"902", "901"}) {
            SCOPED_TRACE(std::string(bh ? "BHISS" : "Coplan") + " confirms " + confirmada);
            const std::string documento = confirmacao(bh, confirmada);
            // Valid for the wrong number too, so the refusal comes from comparing the confirmed
            // number with the one requested.
            EXPECT_TRUE(teste::XmlValidoNoSchema(
                rtl::teste::GuardarAmostra("nfse/" + std::string(bh ? "BHISS" : "Coplan"),
                                           std::string("cancelamento-") + confirmada + ".xml", documento),
                std::string(QUARV_DATA_DIR) + "/schemas/nfse/" +
                    (bh ? "BHISS/1.00/nfse_v100.xsd" : "ABRASF/2.01/nfse_v201.xsd")));
            s.Rota("POST", "/ws", [&](const TRequisicaoTeste&) {
                // The same two wrappings as in the query by RPS: escaped text in outputXML for
                // BHISS, bare elements for Coplan.
                return TServidorCidade::Soap11(
                    bh ? "<ns2:CancelarNfseResponse xmlns:ns2=\"http://ws.bhiss.teste\"><outputXML>" +
                             Escapar(documento) + "</outputXML></ns2:CancelarNfseResponse>"
                       : documento);
            });
            TInfCancelamento c;
            c.NumeroNFSe = "901";
            c.CodCancelamento = "1";
            c.MotCancelamento = "Erro na emissão";
            a.Componente.SolicitarCancelamento(c);
            const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
            if (std::string(confirmada) == "901") {
                EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
                // The confirmed cancellation is marked in the response, together with the city's
                // own time, 3 March 2024 at 9:00, read from DataHora.
                EXPECT_EQ(r.RetCancelamento->Situacao, "Cancelado");
                EXPECT_EQ(r.RetCancelamento->DataHora, rtl::EncodeDate(2024, 3, 3) + rtl::EncodeTime(9, 0, 0, 0));
                continue;
            }
            EXPECT_FALSE(r.Sucesso);
            EXPECT_NE(r.Erros.Texto().find("O provedor confirmou o cancelamento da NFS-e 902, não o da NFS-e 901 "
                                           "pedida; a NFS-e continua autorizada."),
                      std::string::npos)
                << r.Erros.Texto();
            // In the Coplan round this check comes after BHISS has confirmed 901, so the blank
            // value also shows that the state of an earlier cancellation is not carried over.
            EXPECT_EQ(r.RetCancelamento->Situacao, "");
        }
    }
}

// ---------------------------------------------------------------------------
// São Paulo

const std::string NsSP = "http://www.prefeitura.sp.gov.br/nfe";

// An NFe of the batch 777 as tpNFe orders it, for the RPS of series A given.
std::string NFeSP(const std::string& numero, const std::string& rps, const std::string& cnpj = "12345678000195") {
    // The empty xmlns takes the note out of the namespace its root declares. The verification code
    // joins number and RPS, 901 and 15 giving C90115XY, so two notes that share the number 901
    // still have different codes. The amounts agree with each other: 1500.00 at the fraction 0.05
    // gives 75.00.
    return "<NFe xmlns=\"\"><ChaveNFe><InscricaoPrestador>12345678</InscricaoPrestador><NumeroNFe>" + numero +
           "</NumeroNFe><CodigoVerificacao>C" + numero + rps +
           "XY</CodigoVerificacao></ChaveNFe><DataEmissaoNFe>2024-03-05T10:00:00</DataEmissaoNFe><NumeroLote>777"
           "</NumeroLote><ChaveRPS><InscricaoPrestador>12345678</InscricaoPrestador><SerieRPS>A</SerieRPS><NumeroRPS>" +
           rps + "</NumeroRPS></ChaveRPS><TipoRPS>RPS</TipoRPS><DataEmissaoRPS>2024-03-05</DataEmissaoRPS>"
           "<CPFCNPJPrestador><CNPJ>" + cnpj + "</CNPJ></CPFCNPJPrestador><RazaoSocialPrestador>EMPRESA TESTE"
           "</RazaoSocialPrestador><EnderecoPrestador><Logradouro>RUA A</Logradouro><NumeroEndereco>1</NumeroEndereco>"
           "<Cidade>3550308</Cidade><UF>SP</UF><CEP>1001000</CEP></EnderecoPrestador><StatusNFe>N</StatusNFe>"
           "<TributacaoNFe>T</TributacaoNFe><OpcaoSimples>0</OpcaoSimples><ValorServicos>1500.00</ValorServicos>"
           "<CodigoServico>2919</CodigoServico><AliquotaServicos>0.05</AliquotaServicos><ValorISS>75.00</ValorISS>"
           "<ValorCredito>0</ValorCredito><ISSRetido>false</ISSRetido><Discriminacao>Consultoria</Discriminacao></NFe>";
}

// The header reports success whatever the notes are, so a refusal in the test cannot come from the
// city's own verdict. Like the notes, it is set outside the root's namespace.
std::string RetornoConsultaSP(const std::string& notas) {
    return "<RetornoConsulta xmlns=\"" + NsSP + "\"><Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true</Sucesso>"
           "</Cabecalho>" + notas + "</RetornoConsulta>";
}

// São Paulo served by its own layout on the fake server.
class RespostasSaoPaulo : public RespostasDasCidades {
protected:
    // The base set-up has to run first: it registers the providers and fills the company with the
    // registration 123, which is then replaced by the eight digits that the notes of this city
    // carry. Cidade is not used here; the city is set directly.
    void SetUp() override {
        RespostasDasCidades::SetUp();
        TConfiguracoesNFSe& c = a.Componente.Configuracoes();
        c.Geral().Emitente.InscMun = "12345678";
        // The city text below gives an address for Pro and none for Hom, so the environment has to
        // be production for the request to reach the fake server.
        c.WebServices().Ambiente = taProducao;
        a.UsarCidade(3550308, "[ISSSaoPaulo]\nProRecepcionar=" + s.Url("/sp") +
                                  "\n[3550308]\nNome=São Paulo\nUF=SP\nProvedor=ISSSaoPaulo\n");
    }
    // Series and registration are those NFeSP writes in its ChaveRPS, which leaves the RPS number
    // to tell one note from the other. The rate is held as the percentage 5, where the city's
    // answer has the fraction 0.05.
    void Rps(const std::string& numero) {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = numero;
        n.IdentificacaoRps.Serie = "A";
        n.DataEmissao = rtl::EncodeDate(2024, 3, 5);
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345678";
        n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        n.Servico.Valores.ValorServicos = 1500;
        n.Servico.Valores.Aliquota = 5;
        n.Servico.ItemListaServico = "02919";
        n.Servico.Discriminacao = "Consultoria";
    }
};

// The batch query of RPS 15 and 16 answered with both notes: a note of
// another provider, or one number given to both RPS, takes neither note
// (the value named); two notes of the company of two numbers take both.
TEST_F(RespostasSaoPaulo, ABatchAnswerIsHeldToTheCompanyAndToOneNumberANote) {
    const struct {
        const char* Nome;
        std::string Notas, Recusa;
    } casos[] = {
        {"whole", NFeSP("901", "15") + NFeSP("902", "16"), ""},
        {"another provider", NFeSP("901", "15", "99888777000161") + NFeSP("902", "16"),
         "a NFS-e 901 na resposta é do prestador 99.888.777/0001-61, não da empresa (12.345.678/0001-95); "
         "nada foi guardado."},
        {"one number for two RPS", NFeSP("901", "15") + NFeSP("901", "16"),
         "o número de NFS-e 901 aparece em mais de uma nota da resposta; nada foi guardado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        const std::string documento = RetornoConsultaSP(c.Notas);
        // The XML declaration is put in the stored sample alone; the document sent inside
        // RetornoXML goes without it.
        const std::string amostra = rtl::teste::GuardarAmostra("nfse/ISSSaoPaulo", std::string("lote-") + c.Nome + ".xml",
                                                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + documento);
        // All three answers satisfy the published schema, the two to be refused included.
        EXPECT_TRUE(teste::XmlValidoNoSchema(amostra, std::string(QUARV_DATA_DIR) +
                                                          "/schemas/nfse/SaoPaulo/1/RetornoConsulta_v01.xsd"));
        // The document is held by reference and escaped anew at each request, so the route is good
        // for the pass that set it.
        s.Rota("POST", "/sp", [&](const TRequisicaoTeste&) {
            return TServidorCidade::Soap11("<ConsultaLoteResponse xmlns=\"" + NsSP + "\"><RetornoXML>" +
                                           Escapar(documento) + "</RetornoXML></ConsultaLoteResponse>");
        });
        // Starts each case with an empty list and no stored notes; the numbers and files of the
        // accepted first case would otherwise spoil the checks of the refusals.
        a.Componente.NotasFiscais().Clear();
        for (const std::string& f : NotasGuardadas()) rtl::DeleteFile(f);
        Rps("15");
        Rps("16");
        // Asks by batch number with an empty protocol; 777 is the NumeroLote that NFeSP writes in
        // each note.
        a.Componente.ConsultarLoteRps("", "777");
        const TNFSeConsultaLoteRpsResponse& r = a.Componente.WebService().ConsultaLoteRps;
        TNotasFiscais& notas = a.Componente.NotasFiscais();
        // Holds in all cases: the answer's notes are matched with the two RPS already there, not
        // appended to them, and a refusal takes neither away.
        ASSERT_EQ(notas.Count(), 2);
        if (c.Recusa.empty()) {
            EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
            // Position 0 is RPS 15 and position 1 is RPS 16, in the order they were added above.
            EXPECT_EQ(notas[0].NFSe().Numero, "901");
            EXPECT_EQ(notas[1].NFSe().Numero, "902");
            EXPECT_EQ(NotasGuardadas().size(), 2u);
            continue;
        }
        EXPECT_FALSE(r.Sucesso);
        EXPECT_NE(r.Erros.Texto().find(c.Recusa), std::string::npos) << r.Erros.Texto();
        EXPECT_EQ(notas[0].NFSe().Numero, "");
        EXPECT_EQ(notas[1].NFSe().Numero, "");
        // A refusal leaves no half state: besides the missing numbers, neither note may be marked
        // as confirmed.
        EXPECT_FALSE(notas[0].Confirmada || notas[1].Confirmada);
        EXPECT_TRUE(NotasGuardadas().empty());
    }
}

}  // namespace
}  // namespace respostas_das_cidades
}  // namespace quarv::nfse
