// WebFisco and the services on its software: the "EnvNfe" writer and
// reader, and the four operations against the fake service, for each member.
#include <gtest/gtest.h>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviderWebFisco.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::nfse {
namespace webfisco_teste {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

// A plain substring search. An empty part is found in every text, so a table row with an empty
// excerpt passes this check whatever the text says.
bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// "<nome xsi:type="xsd:string">valor</nome>".
std::string Arg(const std::string& nome, const std::string& valor) {
    // The value goes in as it is, with no escaping, so callers pass it the way the XML must show
    // it: "Pecas &amp; Cia", not "Pecas & Cia".
    return "<" + nome + " xsi:type=\"xsd:string\">" + valor + "</" + nome + ">";
}

// The base note of the tests, whose values turn up again in the expected fragments. Changing one
// here means changing those too.
void PreencherNota(TNFSe& n, const std::string& numero = "15") {
    n.IdentificacaoRps.Numero = numero;
    n.DataEmissao = rtl::EncodeDate(2024, 3, 5);
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    n.Prestador.Endereco.CodigoMunicipio = "3303500";
    // The same municipality as the provider's address above, which is why "loc" is expected as
    // "0000". When a case moves the incidence elsewhere, "loc" becomes the service's own code,
    // "5869".
    n.Servico.MunicipioIncidencia = 3303500;
    n.Servico.CodigoMunicipio = "5869";
    n.Servico.ItemListaServico = "0107";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "52998224725";
    n.Tomador.RazaoSocial = "Pecas & Cia";
    n.Tomador.Endereco.Endereco = "Rua A";
    n.Tomador.Endereco.UF = "RJ";
    TValores& v = n.Servico.Valores;
    v.ValorServicos = rtl::Currency::FromDouble(1500.5);
    v.ValorIss = 75;
    v.IssRetido = stNormal;
    v.Aliquota = 5;
    TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
    i.ItemListaServico = "0107";
    i.Aliquota = 5;
    i.ValorUnitario = rtl::Currency::FromDouble(1500.5);
    // The semicolon matters: the writer keeps it in "txt", and the reader is expected to turn it
    // into a line break.
    i.Descricao = "Suporte;mensal";
}

// The query answer of the service ("return" > "item").
std::string Resposta(const std::string& operacao, const std::string& item) {
    // The item is put in unescaped, so it has to be ready XML. The response element carries the
    // prefix, while "return" and "item" inside it have none.
    return "<ns1:" + operacao + "Response xmlns:ns1=\"urn:teste\"><return><item>" + item + "</item></return></ns1:" +
           operacao + "Response>";
}

// Several values are chosen to exercise the reader. The status is in mixed case, and the link's
// ampersand is escaped twice, so one pass of XML decoding still leaves "&amp;". The two federal
// withholdings, 10 and 5, are there to be summed.
const std::string NotaConsultada =
    "<okk>OK</okk><nfenumero>900</nfenumero><nfenumerorps>15</nfenumerorps><nfedata>2024-03-05</nfedata>"
    "<nfehora>10:11:12</nfehora><nfeautenticacao>AB12</nfeautenticacao><nfestatus>sIm</nfestatus>"
    "<nfelink>https://nfe.teste/ver?n=900&amp;amp;c=AB12</nfelink><emitentecnpj>12345678000195</emitentecnpj>"
    "<destinatariorsocial>Pecas &amp; Cia</destinatariorsocial><destinatariocnpj>52998224725</destinatariocnpj>"
    "<nfevalor>1500.50</nfevalor><nfevaliss>75.00</nfevaliss><nfevalpis>10</nfevalpis><nfevalcofins>5</nfevalcofins>"
    "<nfenumfatura1>1</nfenumfatura1><nfedatfatura1>2024-04-05</nfedatfatura1><nfevalfatura1>1500.50</nfevalfatura1>"
    "<nfeitemserv1>0107</nfeitemserv1><nfealiqserv1>5</nfealiqserv1><nfevalserv1>1500.50</nfevalserv1>"
    "<nfedescricaoservicos>Suporte;mensal</nfedescricaoservicos>";

// Fixture with a component set to one city and a fake service that answers its SOAP calls. A test
// changes an answer by assigning Emissao or Cancelamento, and it changes the city by calling
// Cidade again.
class WebFisco : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TConfiguracoesNFSe& c = a.Componente.Configuracoes();
        c.Geral().Emitente.CNPJ = "12345678000195";
        c.Geral().Emitente.WSUser = "usu";
        c.Geral().Emitente.WSSenha = "senha1";
        // It goes out as "prf" in two shapes: with punctuation in the emission document
        // (29.138.369/0001-47) and as bare digits in the query.
        c.Geral().CNPJPrefeitura = "29138369000147";
        // Production is the starting point because the writer leaves the credentials out in
        // homologation. Tests that need the other environment switch it themselves.
        c.WebServices().Ambiente = taProducao;
        Cidade("WebFisco", "UrlBase=https://ws.webfisco.teste/issqn/wservice/\n");
        // The handler calls Responder at each request, so an answer text assigned in the middle of
        // a test takes effect from the next call on.
        s.Rota("POST", "/wf", [this](const TRequisicaoTeste& q) { return Responder(q); });
    }
    // The city served by `provedor` at the fake (extra: lines of its section).
    void Cidade(const std::string& provedor, const std::string& extra = {}) {
        // The extra lines land in the provider's section because the city's section comes after
        // them. They must end with a line break, or the "[3303500]" header would be glued to the
        // last one. Homologation gets an address for the emission alone, and both addresses share
        // one path, so requests are told apart by their SOAP action.
        a.UsarCidade(3303500, "[" + provedor + "]\nProRecepcionar=" + s.Url("/wf") + "\nHomGerarNFSe=" +
                                  s.Url("/wf") + "\n" + extra + "[3303500]\nNome=Nova Iguaçu\nUF=RJ\nProvedor=" +
                                  provedor + "\n");
    }
    TREZoNFSeProviderWebFisco& Provedor() {
        // Needs a city already set, as SetUp does, since the pointer is dereferenced. The cast to
        // a reference throws std::bad_cast if the city is served by a provider of another type.
        return dynamic_cast<TREZoNFSeProviderWebFisco&>(*a.Componente.Provider());
    }
    TNotaFiscal& Nota(const std::string& numero = "15") {
        // Adds to the component's list without emptying it. A test that needs this note alone
        // calls Clear first.
        TNotaFiscal& n = a.Componente.NotasFiscais().New();
        PreencherNota(n.NFSe(), numero);
        return n;
    }
    TRespostaTeste Responder(const TRequisicaoTeste& q) {
        const std::string acao = TServidorCidade::AcaoDe(q);
        if (rtl::EndsStr("/EnvNfe", acao)) return TServidorCidade::Soap11(Resposta("EnvNfe", Emissao));
        if (rtl::EndsStr("/ConsultaNfe", acao)) return TServidorCidade::Soap11(Resposta("ConsultaNfe", NotaConsultada));
        if (rtl::EndsStr("/CancelaNfe", acao)) return TServidorCidade::Soap11(Resposta("CancelaNfe", Cancelamento));
        return {500, "sem rota", "text/plain", {}, 0};
    }

    std::string Emissao = "<okk>OK</okk>";
    std::string Cancelamento = "<okk>https://nfe.teste/canc?n=900&amp;amp;x=1</okk>";
    // Declared before the component so that it is destroyed after it: C++ destroys members in
    // reverse order, and the server must outlive its client.
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// ---------------------------------------------------------------------------
// The "EnvNfe" document

TEST_F(WebFisco, EnvNfeDocument) {
    TNFSe n;
    PreencherNota(n);
    const std::string x = a.Escrever(n);
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/WebFisco", "envnfe.xml", x);
    EXPECT_TRUE(teste::XmlBemFormado(arquivo)) << x;
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    // This pins the order of the first elements as well as their content. Fields without a value
    // are expected as bare empty elements, with no xsi:type.
    EXPECT_EQ(x.rfind("<EnvNfe xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + Arg("usuario", "usu") +
                          Arg("pass", "senha1") + Arg("prf", "29.138.369/0001-47") + Arg("usr", "12.345.678/0001-95") +
                          Arg("ctr", "15") + Arg("cnpj", "529.982.247-25") + Arg("cnpjn", "Pecas &amp; Cia") +
                          "<ie/><im/>" + Arg("lgr", "Rua A") + "<num/><cpl/><bai/><cid/>" + Arg("est", "RJ") +
                          "<cep/><fon/><mail/>" + Arg("dat", "05/03/2024") + "<f1n/><f1d/><f1v/>",
                      0),
              0u)
        << x;
    for (const std::string& trecho :
         {Arg("item1", "0107") + "<item2/><item3/>" + Arg("aliq1", "5.00") + Arg("aliq2", "0.00") +
              Arg("aliq3", "0.00") + Arg("val1", "1500.50") + Arg("val2", "0.00") + Arg("val3", "0.00") +
              Arg("loc", "0000") + Arg("ret", "NAO") + Arg("txt", "Suporte;mensal") + Arg("val", "1500.50") +
              Arg("valtrib", "1500.50") + Arg("iss", "75.00"),
          "<item8/>" + Arg("aliq4", "0.00"),
          // Not an optant of the Simples: empty, zeros and one blank.
          "<iteser1/>" + std::string("<iteser2/>"), Arg("alqser1", "0.00"), Arg("valser1", "0.00"),
          "<paisest/>" + Arg("ssrecbr", "0.00") + "<ssanexo/>" + Arg("ssdtini", " ") + "<percded/><itemsac1/>",
          Arg("sslimite", "NAO") + "<descoutros/><f7n/>", std::string("<f12v/></EnvNfe>")})
        EXPECT_TRUE(Contem(x, trecho)) << trecho << "\n" << x;

    // One row is a change to the base note, the fragments the document must then contain and those
    // it must not.
    struct Caso {
        const char* Nome;
        std::function<void(TNFSe&)> Mudar;
        std::vector<std::string> Presentes;
        std::vector<std::string> Ausentes;
    } casos[] = {
        {"cinco itens",
         [](TNFSe& m) {
             // Items 2 to 5 join the one already there, making five. For i = 3 the item has code
             // "0703", rate 3 and unit value 30. The document is expected to list the first three,
             // with "item4" and "item5" empty and the codes 0704 and 0705 nowhere in it.
             for (int i = 2; i <= 5; ++i) {
                 TItemServicoCollectionItem& it = m.Servico.ItemServico.New();
                 it.ItemListaServico = "070" + std::to_string(i);
                 it.Aliquota = i;
                 it.ValorUnitario = i * 10;
             }
         },
         {Arg("item3", "0703") + Arg("aliq1", "5.00"), Arg("val3", "30.00") + Arg("loc", "0000"),
          "<item4/><item5/>", Arg("val4", "0.00")},
         {"0704", "0705"}},
        {"simples",
         [](TNFSe& m) {
             // For an optant of the Simples the service item is repeated in the "ser" group: code
             // 0107, rate 5.00 and value 1500.50, with the second slot left empty or zero. The
             // revenue, annex and start date are filled in as well.
             m.OptanteSimplesNacional = snSim;
             m.Prestador.ValorReceitaBruta = 100000;
             m.Prestador.Anexo = "III";
             m.Prestador.DataInicioAtividade = rtl::EncodeDate(2020, 1, 2);
         },
         {Arg("iteser1", "0107") + "<iteser2/>", Arg("alqser1", "5.00") + Arg("alqser2", "0.00"),
          Arg("valser1", "1500.50"), Arg("ssrecbr", "100000.00") + Arg("ssanexo", "III") + Arg("ssdtini", "02/01/2020")},
         {}},
        {"outro municipio, retido, desconto",
         [](TNFSe& m) {
             m.Servico.MunicipioIncidencia = 3304557;
             m.Servico.Valores.IssRetido = stRetencao;
             m.Servico.Valores.OutrosDescontos = 12;
             // A number too short for either document is padded to the eleven digits of a CPF and
             // then punctuated: 123 becomes 00000000123 and is written as 000.000.001-23.
             m.Prestador.IdentificacaoPrestador.CpfCnpj = "123";
         },
         {Arg("loc", "5869") + Arg("ret", "SIM"), Arg("descoutros", "12.00"), Arg("usr", "000.000.001-23")},
         {"<descoutros/>"}},
    };
    for (const Caso& c : casos) {
        // A fresh note for each case, so that the change made by one does not carry over into the
        // next.
        TNFSe m;
        PreencherNota(m);
        c.Mudar(m);
        const std::string y = a.Escrever(m);
        for (const std::string& p : c.Presentes) EXPECT_TRUE(Contem(y, p)) << c.Nome << ": " << p << "\n" << y;
        for (const std::string& p : c.Ausentes) EXPECT_FALSE(Contem(y, p)) << c.Nome << ": " << p << "\n" << y;
    }

    // In homologation the credentials are left out.
    a.Componente.Configuracoes().WebServices().Ambiente = taHomologacao;
    // The same component and the same data as before. Only the environment has changed, and the
    // writer has to notice it at this call.
    TNFSe h;
    PreencherNota(h);
    const std::string z = a.Escrever(h);
    EXPECT_FALSE(Contem(z, "usuario")) << z;
    EXPECT_FALSE(Contem(z, "<pass")) << z;
}

TEST_F(WebFisco, ReadsRpsAndNFSe) {
    TNFSe n;
    PreencherNota(n);
    // With the Simples on, the document carries the activity start date as 02/01/2020, which gives
    // the reader a date to bring back.
    n.OptanteSimplesNacional = snSim;
    n.Prestador.DataInicioAtividade = rtl::EncodeDate(2020, 1, 2);
    n.Servico.Valores.IssRetido = stRetencao;
    const auto r = a.Ler(a.Escrever(n));
    EXPECT_EQ(r->tpXML, txmlRPS) << "the writer's own document is an RPS";
    EXPECT_EQ(r->IdentificacaoRps.Numero, "15");
    EXPECT_EQ(r->DataEmissao, rtl::EncodeDate(2024, 3, 5));
    EXPECT_EQ(r->Prestador.DataInicioAtividade, rtl::EncodeDate(2020, 1, 2));
    EXPECT_EQ(r->Tomador.RazaoSocial, "Pecas & Cia");
    // The reader does not strip the punctuation the writer added, so the number comes back
    // formatted and not as the digits first filled in.
    EXPECT_EQ(r->Tomador.IdentificacaoTomador.CpfCnpj, "529.982.247-25");
    // Not the "5869" that was filled in: the incidence is in the provider's own municipality, so
    // the document holds "0000" in "loc", and that is what is read.
    EXPECT_EQ(r->Servico.CodigoMunicipio, "0000");
    EXPECT_EQ(r->Servico.ItemListaServico, "0107");
    EXPECT_EQ(r->Servico.Valores.IssRetido, stRetencao);
    EXPECT_EQ(r->Servico.Valores.ValorServicos, rtl::Currency::FromDouble(1500.5));
    EXPECT_DOUBLE_EQ(r->Servico.Valores.Aliquota, 5);
    // The document has three item slots with two of them empty, and the empty ones must not become
    // items.
    ASSERT_EQ(r->Servico.ItemServico.Count(), 1);
    EXPECT_EQ(r->Servico.ItemServico[0].Descricao, "Suporte\r\nmensal");

    // The same reader takes the other kind of document: a root "item" is read as an NFS-e, whereas
    // the "EnvNfe" above was read as an RPS.
    const auto f = a.Ler("<item>" + NotaConsultada + "</item>");
    EXPECT_EQ(f->tpXML, txmlNFSe);
    EXPECT_EQ(f->Numero, "900");
    EXPECT_EQ(f->CodigoVerificacao, "AB12");
    // The answer gives date and time in separate fields, and the reader adds them into one value.
    EXPECT_EQ(f->DataEmissao, rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 11, 12, 0));
    // The status arrives as "sIm", so it has to be compared without regard to case.
    EXPECT_EQ(f->SituacaoNfse, snCancelado);
    // Decoded twice: the XML parser turns "&amp;amp;" into "&amp;", and a second pass leaves the
    // "&" of a usable address.
    EXPECT_EQ(f->Link, "https://nfe.teste/ver?n=900&c=AB12");
    EXPECT_EQ(f->Tomador.RazaoSocial, "Pecas & Cia");
    EXPECT_EQ(f->Servico.Valores.ValorLiquidoNfse, rtl::Currency::FromDouble(1500.5));
    // PIS 10 plus COFINS 5.
    EXPECT_EQ(f->Servico.Valores.SomaRetencoesFederais, rtl::Currency(15));
    ASSERT_EQ(f->CondicaoPagamento.Parcelas.Count(), 1);
    EXPECT_EQ(f->CondicaoPagamento.Parcelas[0].DataVencimento, rtl::EncodeDate(2024, 4, 5));
    ASSERT_EQ(f->Servico.ItemServico.Count(), 1);
    EXPECT_EQ(f->Servico.ItemServico[0].ValorTotal, rtl::Currency::FromDouble(1500.5));
    EXPECT_EQ(f->Servico.ItemServico[0].Descricao, "Suporte\r\nmensal");

    // An empty text and one with an unclosed element. The reader has to throw on both, so a caller
    // cannot take a half-filled note for a good one.
    for (const char* ruim : {"", "<item><a></item>"}) {
        TNFSe x;
        auto leitor = Provedor().NovoLeitorXml(x);
        leitor->Arquivo = ruim;
        EXPECT_ANY_THROW(leitor->LerXml()) << ruim;
    }
}

// ---------------------------------------------------------------------------
// The operations against the fake service

TEST_F(WebFisco, OperationsOfEachMember) {
    struct Membro {
        const char* Nome;
        std::string Secao;   // extra lines of the provider's section
        std::string Base;    // the expected base of every action
    } membros[] = {
        {"WebFisco", "UrlBase=https://ws.webfisco.teste/issqn/wservice/\n", "https://ws.webfisco.teste/issqn/wservice/"},
        {"Sam", "UrlBase=https://sam.teste/issqn/wservice/\n", "https://sam.teste/issqn/wservice/"},
        // Without UrlBase: the call's own host.
        {"Facundo", "", s.Url("/issqn/wservice/")},
        // The city's SoapAction is PriMax's base; FGMaiss ignores it.
        {"PriMax", "ProSoapAction=https://primax.teste/issqn/wservice/\n", "https://primax.teste/issqn/wservice/"},
        {"PriMax", "UrlBase=https://primax.fixo/issqn/wservice/\n", "https://primax.fixo/issqn/wservice/"},
        {"FGMaiss", "UrlBase=https://fg.teste:443/issqn/wservice/\nProSoapAction=https://outro/\n",
         "https://fg.teste:443/issqn/wservice/"},
    };
    // One component and one server serve all the rows. Cidade replaces the configuration each
    // time, while the list of received requests keeps growing.
    for (const Membro& m : membros) {
        SCOPED_TRACE(std::string(m.Nome) + " " + m.Secao);
        Cidade(m.Nome, m.Secao);
        ASSERT_NE(a.Componente.Provider(), nullptr);
        EXPECT_EQ(a.Componente.Provider()->ConfigGeral().ModoEnvio, mdGerarNFSe);
        // The note of the previous row is still in the list and would be sent again with this one.
        a.Componente.NotasFiscais().Clear();
        Nota();
        // Marks where this row's requests begin. From here they come in call order: emission,
        // query by RPS, query by number, cancellation.
        const size_t antes = s.Recebidas().size();
        a.Componente.EmitirLote("1");
        const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
        EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
        EXPECT_EQ(e.Situacao, "OK");
        a.Componente.ConsultarPorRps("15", "", "1");
        a.Componente.ConsultarPorNumero("900");
        TInfCancelamento k;
        k.NumeroNFSe = "900";
        k.MotCancelamento = "Erro de digitação";
        a.Componente.SolicitarCancelamento(k);
        const auto q = s.Recebidas();
        // (The cancellation is followed by the component's query of the note.)
        ASSERT_GE(q.size(), antes + 4);
        EXPECT_EQ(TServidorCidade::AcaoDe(q[antes]), m.Base + "wsnfeenvia.php/EnvNfe");
        // Both queries use the same script and operation. They differ only in the "tipo" argument
        // of the body.
        EXPECT_EQ(TServidorCidade::AcaoDe(q[antes + 1]), m.Base + "wsnfeconsultaxml.php/ConsultaNfe");
        EXPECT_EQ(TServidorCidade::AcaoDe(q[antes + 2]), m.Base + "wsnfeconsultaxml.php/ConsultaNfe");
        EXPECT_EQ(TServidorCidade::AcaoDe(q[antes + 3]), m.Base + "wsnfecancela.php/CancelaNfe");
        // The arguments are marked xsi:type="xsd:string", so both prefixes have to be declared in
        // what is sent.
        EXPECT_TRUE(Contem(q[antes].Corpo, "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"")) << q[antes].Corpo;
        EXPECT_TRUE(Contem(q[antes].Corpo, "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""));
        EXPECT_TRUE(Contem(q[antes].Corpo, "<soapenv:Body><EnvNfe")) << q[antes].Corpo;
    }
    const auto q = s.Recebidas();
    // Taken from the first row of the table, the WebFisco one: request 0 is its emission and
    // request 3 its cancellation.
    rtl::teste::GuardarAmostra("nfse/WebFisco", "envelope-envnfe.xml", q[0].Corpo);
    rtl::teste::GuardarAmostra("nfse/WebFisco", "envelope-cancelanfe.xml", q[3].Corpo);
}

TEST_F(WebFisco, QueriesAndCancellation) {
    // The answer names RPS 15, so it should be matched to this note. The list therefore stays at
    // one note, which receives the number 900 and the cancelled status.
    Nota("15");
    a.Componente.ConsultarPorRps("15", "", "1");
    const TNFSeConsultaNFSeporRpsResponse& c = a.Componente.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_EQ(c.NumeroNota, "900");
    EXPECT_EQ(c.NumeroRps, "15");
    EXPECT_EQ(c.CodigoVerificacao, "AB12");
    EXPECT_EQ(c.Data, rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 11, 12, 0));
    EXPECT_EQ(c.Link, "https://nfe.teste/ver?n=900&c=AB12");
    EXPECT_EQ(c.DescSituacao, "NFSe Cancelada");
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    const TNFSe& nota = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(nota.Numero, "900");
    EXPECT_EQ(nota.SituacaoNfse, snCancelado);
    EXPECT_FALSE(a.Arquivos("900-nfse.xml").empty());
    auto q = s.Recebidas();
    const std::string pedido = rtl::teste::GuardarAmostra("nfse/WebFisco", "consulta-rps.xml",
                                                          a.Componente.WebService().ConsultaNFSeporRps.ArquivoEnvio);
    // The whole request is compared. Here the CNPJs go as bare digits, unlike in the emission
    // document, and "tipo" 2 says that "ctr" is an RPS number.
    EXPECT_EQ(c.ArquivoEnvio, "<ConsultaNfe>" + Arg("usuario", "usu") + Arg("pass", "senha1") +
                                  Arg("prf", "29138369000147") + Arg("usr", "12345678000195") + Arg("ctr", "15") +
                                  Arg("tipo", "2") + "</ConsultaNfe>");

    // By number: a new note when none matches; "tipo" 1.
    a.Componente.NotasFiscais().Clear();
    a.Componente.ConsultarPorNumero("900");
    const TNFSeConsultaNFSeResponse& n = a.Componente.WebService().ConsultaNFSe;
    ASSERT_TRUE(n.Sucesso) << n.Erros.Texto();
    EXPECT_EQ(n.Metodo, svConsultarNFSe);
    // The query was made by NFS-e number, so this RPS number can only come from the answer.
    EXPECT_EQ(n.NumeroRps, "15");
    EXPECT_TRUE(Contem(n.ArquivoEnvio, Arg("ctr", "900") + Arg("tipo", "1"))) << n.ArquivoEnvio;
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 1);

    // Cancellations: by NFS-e number, by RPS number; an address is success.
    struct Caso {
        std::string Okk;
        bool Sucesso;
        const char* Link;
    } respostas[] = {
        {"<okk>https://nfe.teste/canc?n=900&amp;amp;x=1</okk>", true, "https://nfe.teste/canc?n=900&x=1"},
        {"<okk>http://nfe.teste/c</okk>", true, "http://nfe.teste/c"},
        {"<okk>www.nfe.teste/c</okk>", true, "www.nfe.teste/c"},
        {"<okk>Nota ja cancelada</okk>", false, ""},
        {"<okk>HTTPS://nfe.teste</okk>", false, ""},
        {"<okk></okk>", false, ""},
    };
    // Bound once and read again after each cancellation, since the component keeps its answer in
    // the same object.
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    for (const Caso& r : respostas) {
        // Must be set before the call, because the fake service reads it while answering.
        Cancelamento = r.Okk;
        TInfCancelamento i;
        i.NumeroNFSe = "900";
        i.MotCancelamento = "A & B";
        a.Componente.SolicitarCancelamento(i);
        EXPECT_EQ(k.Sucesso, r.Sucesso) << r.Okk;
        EXPECT_EQ(k.RetCancelamento->Sucesso, r.Sucesso ? "SIM" : "NÃO") << r.Okk;
        EXPECT_EQ(k.RetCancelamento->Link, r.Link) << r.Okk;
        // (a refusal is told: the note stays authorised)
        EXPECT_EQ(k.Erros.Empty(), r.Sucesso) << k.Erros.Texto();
    }
    // Still the request of the last round. The reason "A & B" has to arrive escaped.
    EXPECT_TRUE(Contem(k.ArquivoEnvio, Arg("ctr", "900") + Arg("tipo", "1") + Arg("obs", "A &amp; B"))) << k.ArquivoEnvio;
    TInfCancelamento i;
    i.NumeroNFSe = "900";
    // With both numbers given, the RPS number wins: "ctr" becomes 15 with "tipo" 2, though the
    // NFS-e number is filled in too.
    i.NumeroRps = 15;
    i.MotCancelamento = "Erro";
    a.Componente.SolicitarCancelamento(i);
    rtl::teste::GuardarAmostra("nfse/WebFisco", "cancelamento-rps.xml", k.ArquivoEnvio);
    EXPECT_TRUE(Contem(k.ArquivoEnvio, Arg("ctr", "15") + Arg("tipo", "2"))) << k.ArquivoEnvio;

    // A refused emission and query: one error per "okk".
    Emissao = "<okk>RPS ja enviado</okk>";
    // The queries above left a note in the list. The batch must hold a single one for the count of
    // one error to be right.
    a.Componente.NotasFiscais().Clear();
    Nota();
    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Descricao, "RPS ja enviado");
    // The service sends text without a code, so the message becomes the description and the code
    // stays empty.
    EXPECT_EQ(e.Erros[0].Codigo, "");
    // The password travels in the RPS; the copies on disk show it masked.
    EXPECT_TRUE(Contem(s.Recebidas().back().Corpo, Arg("pass", "senha1")));
    const std::vector<std::string> salvos = a.Arquivos(".xml");
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(salvos.empty());
    for (const std::string& f : salvos) EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), "senha1")) << f;
    // In homologation the test script receives it.
    a.Componente.Configuracoes().WebServices().Ambiente = taHomologacao;
    Emissao = "<okk>OK</okk>";
    // The refused note is still in the list and is sent again, so none is added here.
    a.Componente.EmitirLote("1");
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    // Homologation changes the script and not the operation: the action still ends in "/EnvNfe",
    // so Responder answers it as before.
    EXPECT_TRUE(rtl::EndsStr("wsnfe_teste_homologacao.php/EnvNfe", TServidorCidade::AcaoDe(s.Recebidas().back())));
}

TEST_F(WebFisco, RefusalsBeforeSending) {
    // Gives an empty text when there is no error, so a call that was wrongly let through fails the
    // comparison instead of indexing an empty list.
    auto primeiro = [](const TNFSeWebserviceResponse& r) { return r.Erros.Empty() ? std::string() : r.Erros[0].Codigo; };
    TConfiguracoesNFSe& c = a.Componente.Configuracoes();
    a.Componente.ConsultarPorRps("", "", "1");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSeporRps), "X102");
    a.Componente.ConsultarPorNumero("");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSe), "X108");
    // Filled in step by step to show the order of the checks: no number gives X134, a number
    // without a reason gives X110. After that the request is complete, and only a missing
    // credential can stop it.
    TInfCancelamento k;
    a.Componente.SolicitarCancelamento(k);
    EXPECT_EQ(primeiro(a.Componente.WebService().CancelaNFSe), "X134");
    k.NumeroRps = 15;
    a.Componente.SolicitarCancelamento(k);
    EXPECT_EQ(primeiro(a.Componente.WebService().CancelaNFSe), "X110");
    k.MotCancelamento = "Erro";

    struct Credencial {
        // Points at the live configuration field, so clearing it through the pointer changes what
        // the component sees at its next call.
        std::string* Campo;
        const char* Codigo;
        const char* Texto;
    } credenciais[] = {
        {&c.Geral().Emitente.CNPJ, "X130", "O CNPJ da empresa não foi informado: informe o \"CNPJ / CPF\" em Parâmetros › Dados da empresa."},
        {&c.Geral().Emitente.WSUser, "X119", "O \"Usuário\" do provedor não foi informado: informe-o em Parâmetros › Fiscal › NFS-e."},
        {&c.Geral().Emitente.WSSenha, "X120", "A \"Senha\" do provedor não foi informada: informe-a em Parâmetros › Fiscal › NFS-e."},
        {&c.Geral().CNPJPrefeitura, "X133", "O \"CNPJ da Prefeitura\" não foi informado: informe-o em Parâmetros › Fiscal › NFS-e."},
    };
    for (const Credencial& x : credenciais) {
        // Kept so that it can be put back at the end of the round. Each round must lack exactly
        // one credential, or the count of one error would not hold.
        const std::string guardado = *x.Campo;
        x.Campo->clear();
        a.Componente.SolicitarCancelamento(k);
        a.Componente.ConsultarPorRps("15", "", "1");
        a.Componente.ConsultarPorNumero("900");
        // The three answers are of different types, so the list is spelled out with pointers to
        // their common base, and one loop checks them all.
        for (const TNFSeWebserviceResponse* r :
             std::initializer_list<const TNFSeWebserviceResponse*>{&a.Componente.WebService().CancelaNFSe,
                                                                   &a.Componente.WebService().ConsultaNFSeporRps,
                                                                   &a.Componente.WebService().ConsultaNFSe}) {
            ASSERT_EQ(r->Erros.Count(), 1) << x.Codigo;
            EXPECT_EQ(r->Erros[0].Codigo, x.Codigo);
            // The full text is compared because it tells the user which field to fill in and
            // where.
            EXPECT_EQ(r->Erros[0].Descricao, x.Texto);
        }
        *x.Campo = guardado;
    }
    // Every refusal so far was decided before any contact with the service.
    EXPECT_TRUE(s.Recebidas().empty());

    // Only the emission has a homologation address.
    c.WebServices().Ambiente = taHomologacao;
    // The production address is present on purpose: in homologation the query must report the
    // missing address and not fall back on it.
    a.UsarCidade(3303500, "[WebFisco]\nProRecepcionar=" + s.Url("/wf") +
                              "\n[3303500]\nNome=Nova Iguaçu\nUF=RJ\nProvedor=WebFisco\n");
    a.Componente.ConsultarPorNumero("900");
    const TNFSeConsultaNFSeResponse& n = a.Componente.WebService().ConsultaNFSe;
    ASSERT_EQ(n.Erros.Count(), 1);
    EXPECT_EQ(n.Erros[0].Descricao, "O endereço de consulta de NFS-e do provedor WebFisco para Nova Iguaçu/RJ não está "
                                    "configurado: informe o \"Endereço de homologação\" em Parâmetros › Fiscal › NFS-e › \"Endereços...\".");
    EXPECT_TRUE(s.Recebidas().empty());
}

TEST_F(WebFisco, BadAnswers) {
    // A null code means that no error is expected at all, while the query still must not count as
    // a success.
    struct Caso {
        TRespostaTeste Resposta;
        const char* Codigo;
        const char* Trecho;
    } casos[] = {
        {TServidorCidade::Soap11(""), "X201", ""},
        {TServidorCidade::FalhaSoap11("SOAP-ENV:Server", "Falha interna"), "X999", "Falha interna"},
        {TRespostaTeste{200, "Serviço indisponível", "text/plain", {}, 0}, "X220", "A resposta do provedor não pôde ser lida: "},
        {TRespostaTeste{200, "", "text/xml", {}, 0}, "X999", "vazio"},
        // No "okk": not a success, though the service reported no message.
        {TServidorCidade::Soap11(Resposta("ConsultaNfe", "<nfenumero>900</nfenumero>")), nullptr, ""},
    };
    for (const Caso& c : casos) {
        // Takes over the path SetUp registered, once per round. The handler holds a reference to
        // the row, which stays valid because the call is made within the same round.
        s.Rota("POST", "/wf", [&](const TRequisicaoTeste&) { return c.Resposta; });
        a.Componente.ConsultarPorNumero("900");
        const TNFSeConsultaNFSeResponse& r = a.Componente.WebService().ConsultaNFSe;
        EXPECT_FALSE(r.Sucesso) << c.Trecho;
        if (!c.Codigo) {
            EXPECT_TRUE(r.Erros.Empty()) << r.Erros.Texto();
            // With no error in the list there is nothing for the checks below to read.
            continue;
        }
        ASSERT_FALSE(r.Erros.Empty()) << c.Codigo;
        EXPECT_EQ(r.Erros[0].Codigo, c.Codigo) << r.Erros.Texto();
        EXPECT_TRUE(Contem(r.Erros[0].Descricao, c.Trecho)) << r.Erros.Texto();
    }
    // Each query leaves its request on disk even though none of these answers was a success.
    EXPECT_FALSE(a.Arquivos("-con-nfse.xml").empty()) << "the requests were kept";
}

}  // namespace
}  // namespace webfisco_teste
}  // namespace quarv::nfse
