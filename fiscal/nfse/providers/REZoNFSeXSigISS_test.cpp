// SigISS: the "GerarNota" writers of its versions, the reader of RPS, notes
// and mirrors, and the provider against the fake service.
#include <gtest/gtest.h>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviderSigISS.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::nfse {
namespace sigiss_teste {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

// An empty parte is found in every text, so a check means something only with a non-empty one.
bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Serves both as the action that Versao configures for 1.03 and as the namespace expected in that
// version's queries and cancellations.
const std::string Ns103 = "http://sigiss.teste/ws/v1_03";

// Fills a note whose values carry punctuation, so that the tests see the writers strip it:
// "12.345" becomes 12345, "01.07" becomes 0107 and "01001-000" becomes 01001000.
void PreencherNota(TNFSe& n) {
    n.IdentificacaoRps.Numero = "15";
    n.IdentificacaoRps.Serie = "A";
    n.IdentificacaoRps.Tipo = trRPS;
    n.DataEmissaoRps = rtl::EncodeDate(2024, 3, 5);
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12.345";
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "12.345.678/0001-95";
    n.Prestador.crc = "CRC1";
    n.Prestador.crc_estado = "SP";
    n.Servico.CodigoTributacaoMunicipio = "01.07";
    n.Servico.Discriminacao = "Suporte & manutenção";
    n.Servico.CodigoMunicipio = "3550308";
    // Six digits on purpose: 1.03 pads the code to seven and writes 0355030.
    n.Servico.MunicipioIncidencia = 355030;
    n.Servico.CodigoPais = 1058;
    n.Tomador.IdentificacaoTomador.Tipo = tpPJdoMunicipio;
    n.Tomador.IdentificacaoTomador.CpfCnpj = "11.222.333/0001-81";
    n.Tomador.RazaoSocial = "Cliente";
    n.Tomador.NomeFantasia = "Fantasia";
    n.Tomador.Endereco.Endereco = "Rua A";
    n.Tomador.Endereco.Numero = "10";
    n.Tomador.Endereco.Bairro = "Centro";
    n.Tomador.Endereco.CEP = "01001-000";
    n.Tomador.Endereco.CodigoMunicipio = "3550308";
    TValores& v = n.Servico.Valores;
    v.ValorServicos = rtl::Currency::FromDouble(1500.5);
    v.BaseCalculo = rtl::Currency::FromDouble(1500.5);
    // Only the 1.03 document carries the rate, as 2,50; the 1.00 text expected below has no tag
    // for it.
    v.Aliquota = 2.5;
    v.ValorPis = 10;
}

// A reply as the service writes it: typed RPC elements in an envelope that
// declares the type prefixes.
TRespostaTeste Resposta(const std::string& corpo) {
    // The body goes in as it is, so callers must pass well-formed XML with its ampersands already
    // escaped. The prefixes declared here are the ones the fragments below use in their xsi:type
    // attributes.
    return {200,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
            "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:tns=\"urn:sigiss_ws\">\n"
            "<SOAP-ENV:Body>\n" +
                corpo + "\n</SOAP-ENV:Body></SOAP-ENV:Envelope>",
            "text/xml; charset=UTF-8",
            {},
            0};
}

// The three texts come back from the provider as Codigo, Descricao and Correcao, in this order, as
// EmissionAndMessages checks.
std::string Item(const std::string& id, const std::string& processo, const std::string& erro) {
    return "<item xsi:type=\"tns:tcEstruturaDescricaoErros\"><id xsi:type=\"xsd:string\">" + id +
           "</id><DescricaoProcesso xsi:type=\"xsd:string\">" + processo +
           "</DescricaoProcesso><DescricaoErro xsi:type=\"xsd:string\">" + erro + "</DescricaoErro></item>";
}

// The declared array size stays at 1 whatever itens holds. The case with two items expects two
// errors, so the items themselves are what counts.
std::string Erros(const std::string& itens) {
    return "<DescricaoErros xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"tns:tcEstruturaDescricaoErros[1]\">" +
           itens + "</DescricaoErros>";
}

// Only the result varies. The note's number, code and link are present even with result 0, so a
// failed answer still looks like one that carries a note.
std::string RetornoNota(const std::string& resultado) {
    return "<RetornoNota xsi:type=\"tns:tcRetornoNota\"><Resultado xsi:type=\"xsd:int\">" + resultado +
           "</Resultado><Nota xsi:type=\"xsd:int\">900</Nota><autenticidade xsi:type=\"xsd:string\">AB12"
           "</autenticidade><LinkImpressao xsi:type=\"xsd:string\">https://sigiss.teste/nota?n=900&amp;c=AB12"
           "</LinkImpressao></RetornoNota>";
}

// The values are chosen to need conversion: a date with its time, an RPS date one day earlier, an
// escaped ampersand in the link and the provider's name, and a semicolon in the description that
// is read as a line break. The refusal test edits this text by exact fragments, so a change here
// must be matched in its table.
const std::string DadosNota =
    "<DadosNota xsi:type=\"tns:tcDadosNota\"><nota xsi:type=\"xsd:int\">900</nota><num_rps>15</num_rps>"
    "<autenticidade>AB12</autenticidade><dt_conversao>2024-03-05 10:11:12</dt_conversao>"
    "<emissao_rps>04 Mar 2024</emissao_rps><LinkImpressao>https://sigiss.teste/nota?n=900&amp;c=AB12</LinkImpressao>"
    "<StatusNFe>Cancelada</StatusNFe><OpcaoSimples>NAO</OpcaoSimples><valor>1500.50</valor><base>1500.50</base>"
    "<aliquota_atividade>2.5</aliquota_atividade><iss>37.51</iss><servico>0107</servico>"
    "<descricao>Suporte;mensal</descricao><ISSRetido>NAO</ISSRetido><prestador_razao>Empresa &amp; Filhos"
    "</prestador_razao><razao_tomador>Cliente</razao_tomador><cnpj_tomador>11222333000181</cnpj_tomador></DadosNota>";

// The 1.03 answer, with number 901 so that it can't be mistaken for the 900 of DadosNota. It uses
// no prefixes, so the reader can take it without a wrapper. Its StatusNfse is empty, which is read
// as cancelled.
const std::string Espelho =
    "<EspelhoNfse><Nfse><IdentificacaoNfse><Numero>901</Numero><CodigoVerificacao>CV901</CodigoVerificacao>"
    "<DataEmissao>2024-03-05</DataEmissao><LinkImpressao>https://sigiss.teste/e?n=901&amp;c=CV901</LinkImpressao>"
    "<StatusNfse></StatusNfse></IdentificacaoNfse><DadosNfse><RpsNumero>15</RpsNumero><PrestadorCnpj>12345678000195"
    "</PrestadorCnpj><PrestadorCodigoMunicipio>3550308</PrestadorCodigoMunicipio><ValorServicos>1500.50"
    "</ValorServicos><ValorLiquidoNfse>1490.50</ValorLiquidoNfse><Aliquota>2.5</Aliquota><ValorIss>37.51</ValorIss>"
    "<IssRetido>false"
    "</IssRetido><TomadorRazaoSocial>Cliente</TomadorRazaoSocial><OptanteSimplesNacional>true"
    "</OptanteSimplesNacional><Observacoes>a;b</Observacoes></DadosNfse></Nfse></EspelhoNfse>";

// The fake service answers from three strings of the fixture: Emissao, Consulta and
// EspelhoRespondido. Responder reads them at each request, so a test changes the answer by
// assigning to a string, without registering the route again.
class SigISS : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TConfiguracoesNFSe& c = a.Componente.Configuracoes();
        c.Geral().Emitente.CNPJ = "12345678000195";
        c.Geral().Emitente.InscMun = "12345";
        // The CPF is written in two ways: the 1.03 note carries its digits alone, 52998224725,
        // while the queries and cancellations of 1.03 keep the punctuation.
        c.Geral().Emitente.WSUser = "529.982.247-25";
        // The ampersand must come out as &amp; in every request that carries the password.
        c.Geral().Emitente.WSSenha = "s&nha";
        // Versao configures only the production address and action, so the environment has to be
        // production for its cities to be reached.
        c.WebServices().Ambiente = taProducao;
        a.UsarCertificado();
        Versao("1.00");
        // All operations share one address; Responder tells them apart by the SOAP action.
        s.Rota("POST", "/sig", [this](const TRequisicaoTeste& q) { return Responder(q); });
    }
    // Sets up the city again with the given version. 1.03 gets its own action namespace and any
    // other version gets urn:sigiss_ws. Call it before writing, reading or sending, since the
    // provider in use follows from the city.
    void Versao(const std::string& versao) {
        const std::string acao = versao == "1.03" ? "ProSoapAction=" + Ns103 + "\n" : "ProSoapAction=urn:sigiss_ws\n";
        // The city's section names the provider, and the addresses and action stand in the section
        // with that provider's name.
        a.UsarCidade(3550308, "[SigISS]\nProRecepcionar=" + s.Url("/sig") + "\n" + acao +
                                  "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=SigISS\nVersao=" + versao + "\n");
    }
    // Matches only the end of the action, from the # on, because the part before it changes with
    // the version and the environment.
    TRespostaTeste Responder(const TRequisicaoTeste& q) {
        const std::string acao = TServidorCidade::AcaoDe(q);
        if (rtl::EndsStr("#GerarNota", acao)) return Resposta("<ns1:GerarNotaResponse xmlns:ns1=\"urn:sigiss_ws\">" + Emissao + "</ns1:GerarNotaResponse>");
        // Cancellations always succeed here, and the A1 item counts as an alert; that is the one
        // alert the cancellation test expects for each version.
        if (rtl::EndsStr("#CancelarNota", acao))
            return Resposta("<ns1:CancelarNotaResponse xmlns:ns1=\"urn:sigiss_ws\">" + RetornoNota("1") +
                            Erros(Item("A1", "Cancelamento processado", "Sem erros")) + "</ns1:CancelarNotaResponse>");
        if (rtl::EndsStr("#ConsultarNotaPrestador", acao))
            return Resposta("<ns1:ConsultarNotaPrestadorResponse xmlns:ns1=\"urn:sigiss_ws\">" + Consulta +
                            "</ns1:ConsultarNotaPrestadorResponse>");
        // The mirror comes inside a RetornoNota that has no Resultado, unlike the RetornoNota of
        // an emission.
        if (rtl::EndsStr("#ConsultarNfseServicoPrestado", acao))
            return Resposta("<ns1:ConsultarNfseServicoPrestadoResponse xmlns:ns1=\"" + Ns103 + "\"><RetornoNota>" +
                            EspelhoRespondido + "</RetornoNota></ns1:ConsultarNfseServicoPrestadoResponse>");
        // An action that matches none of the operations gets status 500, so a wrongly built action
        // shows up as a failed call.
        return {500, "sem rota", "text/plain", {}, 0};
    }
    TNotaFiscal& Nota() {
        TNotaFiscal& n = a.Componente.NotasFiscais().New();
        PreencherNota(n.NFSe());
        return n;
    }

    // Result 1 together with an item that counts as an error, so the first emission shows that the
    // result decides the success.
    std::string Emissao = RetornoNota("1") + Erros(Item("E10", "RPS ja convertido", "Duplicidade"));
    std::string Consulta = DadosNota;
    std::string EspelhoRespondido = Espelho;
    // Declared after the strings, so it is destroyed before them: the route reads those strings
    // for as long as the server exists.
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// ---------------------------------------------------------------------------
// The "GerarNota" documents

TEST_F(SigISS, WritersOfTheVersions) {
    TNFSe n;
    PreencherNota(n);
    // Escrever also changes the note it is given, by setting the InfID.ID checked below.
    const std::string x100 = a.Escrever(n);
    rtl::teste::GuardarAmostra("nfse/SigISS", "gerarnota-100.xml", x100);
    // The identifier is number plus series, filled with zeros on the left to 15 characters: "15A"
    // gets 12 zeros.
    EXPECT_EQ(n.InfID.ID, "00000000000015A");
    // The whole text is compared because the order of the tags is part of what is checked. Amounts
    // have four places and a decimal comma (1500.5 gives 1500,5000), accents are dropped,
    // tpPJdoMunicipio is written as 3, day and month have two digits, and zero taxes and the empty
    // rps_substituido are still written.
    EXPECT_EQ(x100, "<GerarNota xmlns=\"urn:sigiss_ws\"><DescricaoRps><ccm>12345</ccm><cnpj>12345678000195</cnpj>"
                    "<senha>s&amp;nha</senha><crc>CRC1</crc><crc_estado>SP</crc_estado><servico>0107</servico>"
                    "<situacao>tp</situacao><valor>1500,5000</valor><base>1500,5000</base><descricaoNF>Suporte &amp; "
                    "manutencao</descricaoNF><tomador_tipo>3</tomador_tipo><tomador_cnpj>11222333000181</tomador_cnpj>"
                    "<tomador_razao>Cliente</tomador_razao><tomador_fantasia>Fantasia</tomador_fantasia>"
                    "<tomador_endereco>Rua A</tomador_endereco><tomador_numero>10</tomador_numero><tomador_bairro>"
                    "Centro</tomador_bairro><tomador_CEP>01001000</tomador_CEP><tomador_cod_cidade>3550308"
                    "</tomador_cod_cidade><rps_num>15</rps_num><rps_serie>A</rps_serie><rps_tipo>1</rps_tipo><rps_dia>"
                    "05</rps_dia><rps_mes>03</rps_mes><rps_ano>2024</rps_ano><rps_substituido/>"
                    "<cod_outro_municipio>3550308</cod_outro_municipio><retencao_iss>0,0000</retencao_iss><pis>10,0000"
                    "</pis><cofins>0,0000</cofins><inss>0,0000</inss><irrf>0,0000</irrf><csll>0,0000</csll>"
                    "</DescricaoRps></GerarNota>")
        << x100;

    // An RPS of kind 1: its date at the end, as the date of the service.
    n.IdentificacaoRps.Tipo = trNFConjugada;
    const std::string t1 = a.Escrever(n);
    // In 1.00 this type of RPS loses its number as well as its date tags; 1.03, further down,
    // keeps the number and writes the type as 2.
    EXPECT_FALSE(Contem(t1, "rps_num")) << t1;
    EXPECT_FALSE(Contem(t1, "rps_dia")) << t1;
    EXPECT_TRUE(Contem(t1, "<csll>0,0000</csll><dia_prest_servico>05</dia_prest_servico><mes_prest_servico>03"
                           "</mes_prest_servico><ano_prest_servico>2024</ano_prest_servico></DescricaoRps>"))
        << t1;

    // A number and series over 15 characters lose their left end.
    n.IdentificacaoRps.Numero = "1234567890123456";
    a.Escrever(n);
    // Sixteen digits and the series make 17 characters. The last 15 are kept, so the leading "12"
    // goes and the series survives.
    EXPECT_EQ(n.InfID.ID, "34567890123456A");
    EXPECT_EQ(n.InfID.ID.size(), 15u);

    // The provider changes here, so a fresh note is filled and nothing that the 1.00 writer set is
    // carried over.
    Versao("1.03");
    TNFSe m;
    PreencherNota(m);
    m.IdentificacaoRps.Tipo = trNFConjugada;
    const std::string x103 = a.Escrever(m);
    rtl::teste::GuardarAmostra("nfse/SigISS", "gerarnota-103.xml", x103);
    // The action for 1.03 is Ns103, yet the note itself keeps the urn:sigiss_ws namespace. The
    // rate has two places while the amounts have four, and the CPF of the user is written too.
    EXPECT_EQ(x103.rfind("<GerarNota xmlns=\"urn:sigiss_ws\"><DescricaoRps><ccm>12345</ccm><cnpj>12345678000195</cnpj>"
                         "<cpf>52998224725</cpf><senha>s&amp;nha</senha><aliquota>2,50</aliquota><servico>0107</servico>"
                         "<situacao>tp</situacao><valor>1500,5000</valor><base>1500,5000</base><pis>10,0000</pis>"
                         "<cod_municipio_prestacao_servico>3550308</cod_municipio_prestacao_servico>"
                         "<cod_pais_prestacao_servico>1058</cod_pais_prestacao_servico><cod_municipio_incidencia>"
                         "0355030</cod_municipio_incidencia><descricaoNF>",
                         0),
              0u)
        << x103;
    // These are absent although the note has its crc, its fantasy name and a date. <ir> is
    // searched with its brackets because the bare letters could occur in other words, and it is
    // missing because the income tax is zero.
    for (const char* ausente : {"crc", "<ir>", "irrf", "tomador_fantasia", "outro_municipio", "_prest_servico"})
        EXPECT_FALSE(Contem(x103, ausente)) << ausente;
    EXPECT_TRUE(Contem(x103, "<rps_num>15</rps_num><rps_serie>A</rps_serie><rps_tipo>2</rps_tipo>")) << x103;
    // Zero stands for no municipality, and the tag is omitted instead of being written as zeros.
    m.Servico.MunicipioIncidencia = 0;
    m.Servico.Valores.ValorIr = 3;
    const std::string y = a.Escrever(m);
    EXPECT_FALSE(Contem(y, "cod_municipio_incidencia")) << y;
    // A tax that isn't zero appears in its fixed place, between base and pis.
    EXPECT_TRUE(Contem(y, "<base>1500,5000</base><ir>3,0000</ir><pis>")) << y;
}

TEST_F(SigISS, ReadsRpsNotesAndMirrors) {
    TNFSe n;
    PreencherNota(n);
    // The semicolon is what the reader turns into a line break, so this text doesn't come back as
    // it was written.
    n.Servico.Discriminacao = "linha 1;linha 2";
    const auto r = a.Ler(a.Escrever(n));
    EXPECT_EQ(r->tpXML, txmlRPS);
    EXPECT_EQ(r->Prestador.crc, "CRC1");
    EXPECT_EQ(r->Prestador.IdentificacaoPrestador.CpfCnpj, "12345678000195");
    // "01.07" is written as 0107, and reading it as an integer loses the leading zero.
    EXPECT_EQ(r->Servico.CodigoTributacaoMunicipio, "107") << "read as an integer";
    EXPECT_EQ(r->Servico.Discriminacao, "linha 1\r\nlinha 2");
    EXPECT_EQ(r->Servico.Valores.ValorServicos, rtl::Currency::FromDouble(1500.5));
    EXPECT_EQ(r->Tomador.IdentificacaoTomador.Tipo, tpPJdoMunicipio);
    // The document carries only the code 3550308, so the name and the state must be found from
    // that code.
    EXPECT_EQ(r->Tomador.Endereco.xMunicipio, "São Paulo");
    EXPECT_EQ(r->Tomador.Endereco.UF, "SP");
    EXPECT_EQ(r->IdentificacaoRps.Numero, "15");
    EXPECT_EQ(r->DataEmissaoRps, rtl::EncodeDate(2024, 3, 5));

    // DadosNota uses the xsi prefix in its attributes. Read outside the envelope it needs a root
    // that declares the prefix, or the XML would be malformed.
    const auto f = a.Ler("<Retorno xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:tns=\"urn:t\">" +
                         DadosNota + "</Retorno>");
    EXPECT_EQ(f->tpXML, txmlNFSe);
    EXPECT_EQ(f->Numero, "900");
    EXPECT_EQ(f->CodigoVerificacao, "AB12");
    // Eleven characters are the ten of "2024-03-05" and the blank after them, so the time 10:11:12
    // is left out and the value equals the bare date.
    EXPECT_EQ(f->DataEmissao, rtl::EncodeDate(2024, 3, 5)) << "the first 11 characters: the date";
    // One day before the note's own date, so a reader that mixed up the two fields would fail
    // here.
    EXPECT_EQ(f->DataEmissaoRps, rtl::EncodeDate(2024, 3, 4));
    EXPECT_EQ(f->SituacaoNfse, snCancelado);
    EXPECT_EQ(f->OptanteSimplesNacional, snNao);
    EXPECT_EQ(f->Link, "https://sigiss.teste/nota?n=900&c=AB12");
    EXPECT_EQ(f->Prestador.RazaoSocial, "Empresa & Filhos");
    EXPECT_EQ(f->Servico.Valores.ValorServicos, rtl::Currency::FromDouble(1500.5));
    EXPECT_DOUBLE_EQ(f->Servico.Valores.Aliquota, 2.5);
    // "NAO" here and "false" in the mirror both mean that the tax isn't withheld.
    EXPECT_EQ(f->Servico.Valores.IssRetido, stNormal);
    EXPECT_EQ(f->Servico.Discriminacao, "Suporte\r\nmensal");

    const auto e = a.Ler(Espelho);
    EXPECT_EQ(e->tpXML, txmlEspelho);
    EXPECT_EQ(e->Numero, "901");
    EXPECT_EQ(e->SituacaoNfse, snCancelado) << "an empty StatusNfse";
    EXPECT_EQ(e->DataEmissao, rtl::EncodeDate(2024, 3, 5));
    EXPECT_EQ(e->Link, "https://sigiss.teste/e?n=901&c=CV901");
    EXPECT_EQ(e->Prestador.Endereco.xMunicipio, "São Paulo");
    EXPECT_EQ(e->Servico.Valores.ValorLiquidoNfse, rtl::Currency::FromDouble(1490.5));
    EXPECT_EQ(e->Servico.Valores.IssRetido, stNormal);
    EXPECT_EQ(e->OptanteSimplesNacional, snSim);
    EXPECT_EQ(e->OutrasInformacoes, "a\r\nb");

    // The kind by the text: GerarNota before Nota before EspelhoNfse.
    EXPECT_EQ(a.Ler("<GerarNota><Nota/></GerarNota>")->tpXML, txmlRPS);
    // The letters "Nota" inside DadosNota are enough to make this a note, even within a mirror.
    // GerarNota contains them too, which is why it has to be tested first.
    EXPECT_EQ(a.Ler("<EspelhoNfse><Nfse><DadosNota/></Nfse></EspelhoNfse>")->tpXML, txmlNFSe);

    // Both an empty text and one with an unclosed tag must throw, rather than leave a blank note
    // that looks as if it had been read.
    for (const char* ruim : {"", "<GerarNota><a></GerarNota>"}) {
        TNFSe x;
        // The reader comes from the provider itself, and the cast to a reference throws if the
        // city's provider is of another class. The note x is declared first, so it outlives the
        // reader that fills it.
        auto leitor = dynamic_cast<TREZoNFSeProviderSigISS&>(*a.Componente.Provider()).NovoLeitorXml(x);
        leitor->Arquivo = ruim;
        EXPECT_ANY_THROW(leitor->LerXml()) << ruim;
    }
}

// Plain TEST, as LerDataInternet needs no fixture. It has its own suite name because GoogleTest
// doesn't let TEST and TEST_F share one.
TEST(SigISSDatas, InternetDates) {
    // The week day is optional, and the month may be Portuguese ("Dez") or come before the day.
    // Two-digit years split by century: 24 is 2024 and 99 is 1999. A day past the month's end is
    // cut to the last one, so 31 Feb 2024 gives the 29th. An empty text gives 1 January 1980, and
    // the -0300 offset doesn't move the time.
    struct Caso {
        const char* Texto;
        rtl::TDateTime Esperado;
    } casos[] = {
        {"Tue, 05 Mar 2024", rtl::EncodeDate(2024, 3, 5)},
        {"05 Mar 2024", rtl::EncodeDate(2024, 3, 5)},
        {"5-Dez-24", rtl::EncodeDate(2024, 12, 5)},
        {"Mar 5 99", rtl::EncodeDate(1999, 3, 5)},
        {"31 Feb 2024", rtl::EncodeDate(2024, 2, 29)},
        {"2024-03-05", rtl::EncodeDate(2024, 3, 5)},
        {"05/03/2024", rtl::EncodeDate(2024, 3, 5)},
        {"", rtl::EncodeDate(1980, 1, 1)},
        {"Tue, 05 Mar 2024 10:11:12 -0300", rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 11, 12, 0)},
    };
    for (const Caso& c : casos) EXPECT_EQ(LerDataInternet(c.Texto), c.Esperado) << c.Texto;
}

// ---------------------------------------------------------------------------
// The provider against the fake service

TEST_F(SigISS, EmissionAndMessages) {
    Nota();
    a.Componente.EmitirLote("1");
    // A reference to the component's own response, so after each later emission the same e shows
    // the new result.
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    // "Resultado" 1 is the service's success, whatever its messages say.
    EXPECT_TRUE(e.Sucesso);
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Codigo, "E10");
    EXPECT_EQ(e.Erros[0].Descricao, "RPS ja convertido");
    EXPECT_EQ(e.Erros[0].Correcao, "Duplicidade");
    EXPECT_EQ(e.Situacao, "1");
    EXPECT_EQ(e.NumeroNota, "900");
    // The service gives no separate protocol; the note's autenticidade fills that field.
    EXPECT_EQ(e.Protocolo, "AB12");
    EXPECT_EQ(e.Link, "https://sigiss.teste/nota?n=900&c=AB12");
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    rtl::teste::GuardarAmostra("nfse/SigISS", "envelope-gerarnota.xml", q[0].Corpo);
    // The action is the configured ProSoapAction, a # and the name of the operation.
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "urn:sigiss_ws#GerarNota");
    EXPECT_TRUE(Contem(q[0].Corpo, "xmlns:urn=\"urn:sigiss_ws\"")) << q[0].Corpo;
    EXPECT_TRUE(Contem(q[0].Corpo, "<soapenv:Body><GerarNota xmlns=\"urn:sigiss_ws\"><DescricaoRps>")) << q[0].Corpo;

    // The table sets out how an item is sorted. An id with A, a process that contains "sucesso" in
    // lower case or the error text "Sem erros" makes it an alert, and an item without a process is
    // ignored. The rest are errors: "Sucesso" with a capital doesn't match, so it counts as one.
    struct Caso {
        std::string Itens;
        int Erros, Alertas;
        const char* Nome;
    } casos[] = {
        {Item("A2", "Campo invalido", "Valor"), 0, 1, "id em A: alerta"},
        {Item("E1", "Processado com sucesso", "Valor"), 0, 1, "sucesso minusculo"},
        {Item("E1", "Sucesso", "Valor"), 1, 0, "Sucesso maiusculo"},
        {Item("E1", "Falha", "Sem erros"), 0, 1, "Sem erros"},
        {Item("E1", "", "Falha"), 0, 0, "sem processo"},
        {Item("E1", "Falha 1", "x") + Item("E2", "Falha 2", "y"), 2, 0, "dois"},
    };
    for (const Caso& c : casos) {
        // Resultado stands here outside a RetornoNota, so its 0 doesn't decide anything and the
        // success depends on the errors alone.
        Emissao = "<Resultado>0</Resultado>" + Erros(c.Itens);
        a.Componente.EmitirLote("1");
        // The counts are exact, so the errors and alerts of the previous pass must have been
        // cleared.
        EXPECT_EQ(e.Erros.Count(), c.Erros) << c.Nome << "\n" << e.Erros.Texto();
        EXPECT_EQ(e.Alertas.Count(), c.Alertas) << c.Nome;
        EXPECT_EQ(e.Sucesso, c.Erros == 0) << c.Nome << ": without RetornoNota, no error is success";
    }
    Emissao = RetornoNota("0");
    a.Componente.EmitirLote("1");
    // With a RetornoNota, result 0 is a failure even when the service sends no message, so callers
    // can't rely on Erros to explain it.
    EXPECT_FALSE(e.Sucesso);
    EXPECT_TRUE(e.Erros.Empty());

    // In homologation the city's test action.
    a.Componente.Configuracoes().WebServices().Ambiente = taHomologacao;
    // Only the Hom keys are given, so a provider that still looked for the production ones would
    // find neither address nor action.
    a.UsarCidade(3550308, "[SigISS]\nHomRecepcionar=" + s.Url("/sig") +
                              "\nHomSoapAction=urn:sigiss_hom\n[3550308]\nNome=São Paulo\nUF=SP\nProvedor=SigISS\n"
                              "Versao=1.00\n");
    a.Componente.EmitirLote("1");
    EXPECT_EQ(TServidorCidade::AcaoDe(s.Recebidas().back()), "urn:sigiss_hom#GerarNota");
}

TEST_F(SigISS, QueriesAndCancellationsOfEachVersion) {
    // 1.00: the note of DadosNota into the note of its RPS.
    Nota();
    // The reply says num_rps 15, the number of the RPS already in the list, so that note is
    // completed and no second one is added.
    a.Componente.ConsultarPorNumero("900");
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    ASSERT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_EQ(c.NumeroRps, "15");
    EXPECT_EQ(c.NumeroNota, "900");
    EXPECT_EQ(c.Protocolo, "AB12");
    // The response keeps the service's own word for the status, while the note holds it as
    // snCancelado.
    EXPECT_EQ(c.Situacao, "Cancelada");
    EXPECT_EQ(c.Link, "https://sigiss.teste/nota?n=900&c=AB12");
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900");
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().SituacaoNfse, snCancelado);
    // The 1.00 query identifies the sender by registration, CNPJ and password; the user's CPF is
    // sent only by 1.03.
    EXPECT_EQ(c.ArquivoEnvio, "<ConsultarNotaPrestador xmlns=\"urn:sigiss_ws\"><DadosPrestador><ccm>12345</ccm><cnpj>"
                              "12345678000195</cnpj><senha>s&amp;nha</senha></DadosPrestador><Nota>900</Nota>"
                              "</ConsultarNotaPrestador>");
    EXPECT_EQ(TServidorCidade::AcaoDe(s.Recebidas().back()), "urn:sigiss_ws#ConsultarNotaPrestador");

    // An answer without DadosNota carries no note: none is taken.
    Consulta = "<Resultado>1</Resultado>";
    a.Componente.ConsultarPorNumero("900");
    EXPECT_FALSE(c.Sucesso);
    EXPECT_TRUE(Contem(c.Erros.Texto(), "a NFS-e na resposta não traz o campo nota")) << c.Erros.Texto();
    // The count stays at 1: the refused answer neither adds a note nor removes the earlier one.
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 1);

    // The reason, the code and the e-mail are all filled, so that the same data satisfies each
    // version and the expected texts show which of them is sent.
    TInfCancelamento k;
    k.NumeroNFSe = "900";
    k.MotCancelamento = "Erro & acerto";
    k.CodCancelamento = "2";
    k.email = "a@b.br";
    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    // 1.00 puts everything in one group, 1.01 splits the sender from the note, and 1.03 goes back
    // to one group but adds the CPF and sends the code of the cancellation instead of the reason.
    struct PorVersao {
        const char* Nome;
        std::string Pedido;
    } versoes[] = {
        {"1.00", "<CancelarNota xmlns=\"urn:sigiss_ws\"><DadosCancelaNota><ccm>12345</ccm><cnpj>12345678000195</cnpj>"
                 "<senha>s&amp;nha</senha><nota>900</nota><motivo>Erro &amp; acerto</motivo><email>a@b.br</email>"
                 "</DadosCancelaNota></CancelarNota>"},
        {"1.01", "<CancelarNota xmlns=\"urn:sigiss_ws\"><DadosPrestador><ccm>12345</ccm><cnpj>12345678000195</cnpj>"
                 "<senha>s&amp;nha</senha></DadosPrestador><DescricaoCancelaNota><nota>900</nota><motivo>Erro &amp; "
                 "acerto</motivo><email>a@b.br</email></DescricaoCancelaNota></CancelarNota>"},
        {"1.03", "<CancelarNota xmlns=\"" + Ns103 + "\"><DescricaoCancelaNota><ccm>12345</ccm><cnpj>12345678000195"
                 "</cnpj><cpf>529.982.247-25</cpf><senha>s&amp;nha</senha><nota>900</nota><cod_cancelamento>2"
                 "</cod_cancelamento><email>a@b.br</email></DescricaoCancelaNota></CancelarNota>"},
    };
    for (const PorVersao& v : versoes) {
        // The last pass leaves the city at 1.03, and the query after the loop relies on that.
        Versao(v.Nome);
        a.Componente.SolicitarCancelamento(k);
        EXPECT_TRUE(r.Sucesso) << v.Nome << r.Erros.Texto();
        EXPECT_EQ(r.NumeroNota, "900") << v.Nome;
        // The alert is the A1 item that the fake service sends with every cancellation.
        ASSERT_EQ(r.Alertas.Count(), 1) << v.Nome;
        EXPECT_EQ(r.ArquivoEnvio, v.Pedido) << v.Nome;
        rtl::teste::GuardarAmostra("nfse/SigISS", std::string("cancelamento-") + v.Nome + ".xml", r.ArquivoEnvio);
    }
    // The cancellation of 1.03 and its query: the city's namespace and actions.
    bool viuCancelamento = false;
    // Searches all the requests, because a cancellation is followed by a query and so needn't be
    // the last one received.
    for (const TRequisicaoTeste& q : s.Recebidas())
        if (TServidorCidade::AcaoDe(q) == Ns103 + "#CancelarNota") {
            viuCancelamento = true;
            EXPECT_TRUE(Contem(q.Corpo, "xmlns:urn=\"" + Ns103 + "\"")) << q.Corpo;
        }
    // Without this flag the loop would pass even if no cancellation with the 1.03 action had been
    // sent.
    EXPECT_TRUE(viuCancelamento);

    // A new RPS takes the place of the note filled as 900, so the number 901 can come only from
    // the mirror.
    a.Componente.NotasFiscais().Clear();
    Nota();
    a.Componente.ConsultarPorNumero("901");
    ASSERT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_EQ(c.NumeroNota, "901");
    EXPECT_EQ(c.CodigoVerificacao, "CV901");
    // The mirror has no protocol either, and its verification code is given in both fields.
    EXPECT_EQ(c.Protocolo, "CV901");
    EXPECT_EQ(c.NumeroRps, "15");
    EXPECT_EQ(c.Link, "https://sigiss.teste/e?n=901&c=CV901");
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "901");
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().tpXML, txmlEspelho);
    EXPECT_TRUE(Contem(c.ArquivoEnvio, "<ConsultarNfseServicoPrestado xmlns=\"" + Ns103 +
                                           "\"><ConsultarNfseServicoPrestadoEnvio><ccm>12345</ccm><cnpj>12345678000195"
                                           "</cnpj><cpf>529.982.247-25</cpf><senha>s&amp;nha</senha><numero_nfse>901"
                                           "</numero_nfse>"))
        << c.ArquivoEnvio;
    EXPECT_EQ(TServidorCidade::AcaoDe(s.Recebidas().back()), Ns103 + "#ConsultarNfseServicoPrestado");
}

// A queried note (1.00's DadosNota, 1.03's mirror), whose layout no schema
// here describes, is held to what it is read by: without its number, code,
// date, service's value, tax, provider or taker, or with one of them empty
// or unreadable, it is refused naming it, and neither the note is filled nor
// anything saved; an answer of the city's error reads no note.
TEST_F(SigISS, QueriedNoteWithoutAValueItIsReadByIsRefused) {
    // The common ending of the refusals for a missing field. It is added when the message is
    // checked, which keeps the table to the part that differs.
    const std::string ausente = ", sem o qual não é lida; nada foi guardado.";
    // Each case replaces De by Para in the good answer of its version and expects Recusa in the
    // error text. An emptied tag and one with only a blank count as missing, while a value that
    // can't be converted is quoted as unreadable. The number 900 or 901 appears in the message
    // unless the number itself is what was removed.
    struct Caso {
        const char *Versao, *De, *Para, *Recusa;
    } casos[] = {
        {"1.00", "<nota xsi:type=\"xsd:int\">900</nota>", "", "a NFS-e na resposta não traz o campo nota"},
        {"1.00", "<autenticidade>AB12</autenticidade>", "<autenticidade/>", "a NFS-e 900 na resposta não traz o campo autenticidade"},
        {"1.00", "<dt_conversao>2024-03-05 10:11:12</dt_conversao>", "", "a NFS-e 900 na resposta não traz o campo dt_conversao"},
        {"1.00", "2024-03-05 10:11:12", "Mar 2024", "a NFS-e 900 na resposta traz o campo dt_conversao ilegível ('Mar 2024')"},
        {"1.00", "<valor>1500.50</valor>", "", "a NFS-e 900 na resposta não traz o campo valor"},
        {"1.00", "<iss>37.51</iss>", "<iss>isento</iss>", "a NFS-e 900 na resposta traz o campo iss ilegível ('isento')"},
        {"1.00", "<prestador_razao>", "<prestador_nome>", "a NFS-e 900 na resposta não traz o campo prestador_razao"},
        {"1.00", "<razao_tomador>Cliente</razao_tomador>", "<razao_tomador> </razao_tomador>",
         "a NFS-e 900 na resposta não traz o campo razao_tomador"},
        {"1.03", "<Numero>901</Numero>", "", "a NFS-e na resposta não traz o campo Numero"},
        {"1.03", "<CodigoVerificacao>CV901</CodigoVerificacao>", "", "a NFS-e 901 na resposta não traz o campo CodigoVerificacao"},
        {"1.03", "<DataEmissao>2024-03-05</DataEmissao>", "<DataEmissao>05/03/2024</DataEmissao>",
         "a NFS-e 901 na resposta traz o campo DataEmissao ilegível ('05/03/2024')"},
        {"1.03", "<ValorServicos>1500.50</ValorServicos>", "", "a NFS-e 901 na resposta não traz o campo ValorServicos"},
        {"1.03", "<ValorIss>37.51</ValorIss>", "", "a NFS-e 901 na resposta não traz o campo ValorIss"},
        {"1.03", "<PrestadorCnpj>12345678000195</PrestadorCnpj>", "", "a NFS-e 901 na resposta não traz o campo PrestadorCnpj"},
        {"1.03", "<TomadorRazaoSocial>Cliente</TomadorRazaoSocial>", "",
         "a NFS-e 901 na resposta não traz o campo TomadorRazaoSocial"},
        // (an answer of neither the city's error nor a mirror is no success)
        {"1.03", Espelho.c_str(), "",
         "a resposta não traz o grupo EspelhoNfse nem um erro da prefeitura: nenhuma NFS-e foi lida; nada foi guardado."},
    };
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    // (the notes' files, not the messages kept beside them)
    const auto notasSalvas = [&] {
        std::vector<std::string> r;
        // "-con-nfse.xml" also ends in "-nfse.xml", so the search returns the kept messages too
        // and they have to be filtered out here.
        for (const std::string& f : a.Arquivos("-nfse.xml"))
            if (!Contem(f, "-con-nfse.xml")) r.push_back(f);
        return r;
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.Versao) + " " + k.De + " > " + k.Para);
        Versao(k.Versao);
        // A reference to the fixture's own string, so the assignment below changes what Responder
        // sends.
        std::string& resposta = std::string(k.Versao) == "1.00" ? Consulta : EspelhoRespondido;
        const std::string inteira = resposta;
        // A fragment that isn't in the answer would leave it whole, and the case would then test
        // nothing.
        ASSERT_NE(inteira.find(k.De), std::string::npos);
        resposta = rtl::StringReplace(inteira, k.De, k.Para, rtl::rfNone);
        // The closing tag has to be renamed with the opening one; otherwise the answer would be
        // malformed and be refused for that instead of for the missing field.
        if (std::string(k.De) == "<prestador_razao>")
            resposta = rtl::StringReplace(resposta, "</prestador_razao>", "</prestador_nome>", rtl::rfNone);
        // The list and the saved files are emptied before each query, so what the checks below
        // find belongs to this case alone.
        a.Componente.NotasFiscais().Clear();
        for (const std::string& f : notasSalvas()) rtl::DeleteFile(f);
        Nota();
        // Asks for 900 even in 1.03, whose mirror is 901. The refusals expected there name 901,
        // the number in the answer and not the one asked for.
        a.Componente.ConsultarPorNumero("900");
        // Restored right after the query, so that the next case starts from the whole answer
        // again.
        resposta = inteira;
        EXPECT_FALSE(c.Sucesso);
        const std::string recusa = k.Recusa;
        // Picks the ending for the message: none if Recusa already runs to "guardado.", the short
        // one after an unreadable value, and ausente after a missing field.
        EXPECT_TRUE(Contem(c.Erros.Texto(),
                           recusa + (recusa.find("guardado.") != std::string::npos ? ""
                                     : recusa.find("ilegível") != std::string::npos ? "; nada foi guardado."
                                                                                     : ausente)))
            << c.Erros.Texto();
        ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
        // The RPS put in the list is still there with its number empty, so the refusal came before
        // anything was copied into it.
        EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "");
        EXPECT_TRUE(notasSalvas().empty());
    }
    // The whole notes of both are taken and saved.
    for (const char* v : {"1.00", "1.03"}) {
        SCOPED_TRACE(v);
        Versao(v);
        a.Componente.NotasFiscais().Clear();
        for (const std::string& f : notasSalvas()) rtl::DeleteFile(f);
        Nota();
        a.Componente.ConsultarPorNumero("900");
        EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
        // The 1.03 note takes 901 from the mirror although 900 was asked for.
        EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, std::string(v) == "1.00" ? "900" : "901");
        EXPECT_EQ(notasSalvas().size(), 1u);
    }
    // The city's refusal: its error, no note and no refusal of ours.
    Versao("1.00");
    a.Componente.NotasFiscais().Clear();
    Nota();
    Consulta = "<RetornoNota><Resultado>0</Resultado></RetornoNota>" + Erros(Item("E4", "Nota inexistente", "Verifique"));
    a.Componente.ConsultarPorNumero("900");
    EXPECT_FALSE(c.Sucesso);
    // A single error, the city's own: the absent DadosNota mustn't add a refusal for missing
    // fields on top of it.
    ASSERT_EQ(c.Erros.Count(), 1) << c.Erros.Texto();
    EXPECT_EQ(c.Erros[0].Codigo, "E4");
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "");
}

TEST_F(SigISS, RefusalsAndVersions) {
    // Gives the first error's code, or an empty text when there is none, so a missing refusal
    // fails the comparison instead of indexing an empty list.
    auto primeiro = [](const TNFSeWebserviceResponse& r) { return r.Erros.Empty() ? std::string() : r.Erros[0].Codigo; };
    TInfCancelamento k;
    a.Componente.ConsultarPorNumero("");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSe), "X108");
    // k is still empty here. The missing number is reported first, and the missing reason only
    // once the number is filled.
    a.Componente.SolicitarCancelamento(k);
    EXPECT_EQ(primeiro(a.Componente.WebService().CancelaNFSe), "X108");
    k.NumeroNFSe = "900";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_EQ(primeiro(a.Componente.WebService().CancelaNFSe), "X110");
    Versao("1.03");
    // The same data gets another code in 1.03, X109 instead of X110, because that version sends a
    // cancellation code and not a reason.
    a.Componente.SolicitarCancelamento(k);
    EXPECT_EQ(primeiro(a.Componente.WebService().CancelaNFSe), "X109");
    TConfiguracoesNFSe& c = a.Componente.Configuracoes();
    c.Geral().Emitente.WSUser.clear();
    a.Componente.ConsultarPorNumero("900");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSe), "X119");
    // The user is filled again so that the check gets past X119 and reaches the password. The odd
    // value 1 also marks the request, which the loop at the end looks for as <cpf>1</cpf>.
    c.Geral().Emitente.WSUser = "1";
    c.Geral().Emitente.WSSenha.clear();
    a.Componente.ConsultarPorNumero("900");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSe), "X120");
    // One RPS per request.
    a.Componente.NotasFiscais().Clear();
    Nota();
    Nota();
    a.Componente.EmitirLote("1");
    // Two notes in the list are refused as a whole; the loop below confirms that neither was sent.
    EXPECT_EQ(primeiro(a.Componente.WebService().Emite), "X003");
    // (A refused cancellation is still followed by the component's query.)
    for (const TRequisicaoTeste& q : s.Recebidas()) {
        EXPECT_FALSE(rtl::EndsStr("#CancelarNota", TServidorCidade::AcaoDe(q)));
        EXPECT_FALSE(rtl::EndsStr("#GerarNota", TServidorCidade::AcaoDe(q)));
        EXPECT_FALSE(Contem(q.Corpo, "<cpf>1</cpf>")) << "the query without a password was sent";
    }

    // A version other than the ones with a writer gives no provider at all, instead of falling
    // back to a near one.
    for (const char* v : {"1.02", "2.00"}) {
        a.UsarCidade(3550308, "[SigISS]\nProRecepcionar=" + s.Url("/sig") +
                                  "\n[3550308]\nNome=São Paulo\nUF=SP\nProvedor=SigISS\nVersao=" + v + "\n");
        EXPECT_EQ(a.Componente.Provider(), nullptr) << v;
    }
}

TEST_F(SigISS, BadAnswers) {
    // A SOAP fault gives X999 with the service's own text, an answer that isn't XML gives X220,
    // and an empty body is X999 again, told apart by its description. Codigo and Trecho are
    // therefore both checked.
    struct Caso {
        TRespostaTeste Resposta;
        const char* Codigo;
        const char* Trecho;
    } casos[] = {
        {TServidorCidade::FalhaSoap11("SOAP-ENV:Server", "Falha interna"), "X999", "Falha interna"},
        {TRespostaTeste{200, "Serviço indisponível", "text/plain", {}, 0}, "X220", "XML mal formado"},
        {TRespostaTeste{200, "", "text/xml", {}, 0}, "X999", "vazio"},
    };
    for (const Caso& c : casos) {
        // Replaces the route of SetUp, so Responder isn't used here. The lambda holds c by
        // reference, so the query has to be made within the same pass.
        s.Rota("POST", "/sig", [&](const TRequisicaoTeste&) { return c.Resposta; });
        a.Componente.ConsultarPorNumero("900");
        const TNFSeConsultaNFSeResponse& r = a.Componente.WebService().ConsultaNFSe;
        EXPECT_FALSE(r.Sucesso) << c.Codigo << "\n" << r.ArquivoRetorno;
        // An ASSERT, because the next lines index the first error.
        ASSERT_FALSE(r.Erros.Empty()) << c.Codigo;
        EXPECT_EQ(r.Erros[0].Codigo, c.Codigo) << r.Erros.Texto();
        EXPECT_TRUE(Contem(r.Erros[0].Descricao, c.Trecho)) << r.Erros.Texto();
    }
    // The query messages are kept even though none of the answers could be used.
    EXPECT_FALSE(a.Arquivos("-con-nfse.xml").empty()) << "the requests were kept";
}

}  // namespace
}  // namespace sigiss_teste
}  // namespace quarv::nfse
