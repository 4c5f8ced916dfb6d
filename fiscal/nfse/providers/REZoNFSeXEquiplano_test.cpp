// Equiplano: the "rps" writer and reader, the six operations against the
// fake service, and the "compNfse" kept for a note.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviderEquiplano.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {
namespace equiplano_teste {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

// The namespace of the documents themselves, held as std::string so that it can be joined to
// literals in the expected texts.
const std::string Ns(NameSpaceEquiplano);
// The namespace of the SOAP wrapper, distinct from Ns. SetUp hands it to the component as
// ProNameSpace, Retorno puts it in the answers, and the batch test expects it back as xmlns:ser.
const std::string NsServico = "http://services.enfsws.teste.es";
// The schemas in the data directory, named outright in the ValidarXml calls. The component itself
// is pointed at the installed copy in SetUp, so the two paths are independent.
const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/nfse/Equiplano/1/";

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Runs through the shell, hence the single quotes the callers put around paths. Output is thrown
// away, so a failing call shows only its status: 0 means the command ran and succeeded, and a
// missing program gives a nonzero value just as a failed check does.
int Executa(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }

// The base note that the expected documents are worked out from, so changing a value here changes
// several tests. The CNPJ is punctuated and the description holds an "&" on purpose: the writer
// has to strip the one and escape the other. The net value fits the rest: 1000 less the PIS of 10
// is 990.
void PreencherNota(TNFSe& n, const std::string& numero = "15") {
    n.IdentificacaoRps.Numero = numero;
    n.IdentificacaoRps.Serie = "2";
    n.DataEmissao = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 11, 12, 0);
    n.NaturezaOperacao = no1;
    n.OptanteSimplesNacional = snNao;
    n.Servico.ItemListaServico = "17.01";
    n.Servico.Discriminacao = "Pecas & servicos";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "11.222.333/0001-81";
    n.Tomador.RazaoSocial = "Cliente";
    n.Tomador.Endereco.Endereco = "Rua A";
    n.Tomador.Endereco.CodigoMunicipio = "4106902";
    TValores& v = n.Servico.Valores;
    v.ValorServicos = 1000;
    v.ValorLiquidoNfse = 990;
    v.BaseCalculo = 1000;
    v.Aliquota = 2;
    v.ValorIss = 20;
    // Not withheld: written as isIssRetido 2. A case in RpsDocument switches to stRetencao and
    // expects 1.
    v.IssRetido = stNormal;
    v.ValorPis = 10;
}

// An answer as the service gives it: the document escaped inside "return".
TRespostaTeste Retorno(const std::string& operacao, const std::string& documento) {
    // Escaping makes the inner document plain text for the SOAP parser, which is also why it may
    // carry its own XML declaration in the middle of the envelope. Whoever reads "return" gets the
    // text back unescaped and must parse it a second time.
    return TServidorCidade::Soap11("<ns:" + operacao + "Response xmlns:ns=\"" + NsServico + "\"><return>" +
                                   xml::EscapeText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + documento) +
                                   "</return></ns:" + operacao + "Response>");
}

// The default namespace on the root covers the children too, so conteudo can be written without
// prefixes. It is inserted as it stands and must already be valid XML.
std::string Doc(const std::string& raiz, const std::string& conteudo) {
    return "<" + raiz + " xmlns=\"" + Ns + "\">" + conteudo + "</" + raiz + ">";
}

// The verification code is derived from the number, 900 giving CV900, so a test can tell which
// note a code came from. The series is fixed at 2, the one PreencherNota uses. "extra" is raw XML
// placed between the issue date and the RPS number.
std::string Nfse(const std::string& numero, const std::string& rps, const std::string& extra = {}) {
    return "<nfse><nrNfse>" + numero + "</nrNfse><cdAutenticacao>CV" + numero +
           "</cdAutenticacao><dtEmissaoNfs>2024-03-05T10:11:12</dtEmissaoNfs>" + extra + "<nrRps>" + rps +
           "</nrRps><nrEmissorRps>2</nrEmissorRps></nfse>";
}

// Every test runs the real component against an in-process server that answers through Responder.
// Members are built in declaration order and destroyed in reverse, so the server exists before the
// environment whose component posts to it and outlives that environment.
class Equiplano : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TConfiguracoesNFSe& c = a.Componente.Configuracoes();
        // Punctuated like the taker's document: the requests must carry digits only,
        // 12345678000195 and 98765.
        c.Geral().Emitente.CNPJ = "12.345.678/0001-95";
        c.Geral().Emitente.InscMun = "98.765";
        c.WebServices().Ambiente = taProducao;
        a.UsarCertificado();
        // The schemas installed beside the programs.
        a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
        // The city file in miniature. The first section gives the provider's production address,
        // here the fake server, and its service namespace; the "Pro" keys go with the taProducao
        // chosen above. The second ties city 4106902 to that provider, and its CodigoCidade:77 is
        // what the requests must show as idEntidade 77.
        a.UsarCidade(4106902, "[Equiplano]\nProRecepcionar=" + s.Url("/eq") + "\nProNameSpace=" + NsServico +
                                  "\n[4106902]\nNome=Curitiba\nUF=PR\nProvedor=Equiplano\nParams=CodigoCidade:77\n");
        // The handler reads the fixture when a request arrives, so a test can change Situacao or
        // Lote between two calls and get a different answer without registering the route again.
        s.Rota("POST", "/eq", [this](const TRequisicaoTeste& q) { return Responder(q); });
    }
    // Casting to a reference throws std::bad_cast if the configured city led to another provider,
    // so a wrong setup ends the test at once instead of running the wrong code.
    TREZoNFSeProviderEquiplano& Provedor() {
        return dynamic_cast<TREZoNFSeProviderEquiplano&>(*a.Componente.Provider());
    }
    // The note joins the component's own list, so it takes part in the next EmitirLote and is
    // there for later queries to fill in.
    TNotaFiscal& Nota(const std::string& numero = "15") {
        TNotaFiscal& n = a.Componente.NotasFiscais().New();
        PreencherNota(n.NFSe(), numero);
        return n;
    }
    // The request document the service received (ser:xml read back).
    static std::string Mensagem(const TRequisicaoTeste& q) {
        // Parsing the envelope undoes one level of escaping, so the result is the document as
        // text, ready to be compared, validated against a schema or saved for the signature check.
        const xml::TXmlDocument d = xml::TXmlDocument::Parse(q.Corpo);
        return d.Root().Find("xml").Text();
    }
    // The loop has no early exit, so the last request with that action wins; after several queries
    // of one kind this is the newest. If none matches, the result is a default request with an
    // empty body, which the batch test rules out before looking inside.
    TRequisicaoTeste Recebida(const std::string& acao) {
        TRequisicaoTeste r;
        for (const TRequisicaoTeste& q : s.Recebidas())
            if (TServidorCidade::AcaoDe(q) == acao) r = q;
        return r;
    }
    TRespostaTeste Responder(const TRequisicaoTeste& q) {
        const std::string acao = TServidorCidade::AcaoDe(q);
        // An error list that is present but empty, as part of a successful cancellation: its mere
        // presence must not count as a failure.
        const std::string ok = "<mensagemRetorno><listaErros></listaErros></mensagemRetorno>";
        if (acao == "urn:esRecepcionarLoteRps")
            return Retorno("esRecepcionarLoteRps",
                           Doc("esEnviarLoteRpsResposta", "<protocolo><nrProtocolo>7701</nrProtocolo><dtRecebimento>"
                                                          "2024-03-05T10:12:00</dtRecebimento></protocolo>"));
        // The batch number is always 7, whatever was asked; only the situation code follows the
        // fixture.
        if (acao == "urn:esConsultarSituacaoLoteRps")
            return Retorno("esConsultarSituacaoLoteRps",
                           Doc("esConsultarSituacaoLoteRpsResposta",
                               "<nrLoteRps>7</nrLoteRps><stLote>" + Situacao + "</stLote>"));
        // Lote is the entire content of the answer, not just the notes, so a test can swap the
        // "listaNfse" wrapper for a bare "nfse".
        if (acao == "urn:esConsultarLoteRps")
            return Retorno("esConsultarLoteRps", Doc("esConsultarLoteRpsResposta", Lote));
        // The reason is escaped here and again by Retorno, so "Erro &amp; acerto" travels as "Erro
        // &amp;amp; acerto". The two parses on the component's side, envelope then document, bring
        // it back to "Erro & acerto", which QueriesAndCancellation checks.
        if (acao == "urn:esConsultarNfsePorRps")
            return Retorno("esConsultarNfsePorRps",
                           Doc("esConsultarNfsePorRpsResposta",
                               Nfse("900", "15", "<cancelamento><dtCancelamento>2024-03-06T08:00:00</dtCancelamento>"
                                                 "<dsCancelamento>Erro &amp; acerto</dsCancelamento></cancelamento>")));
        if (acao == "urn:esConsultarNfse")
            return Retorno("esConsultarNfse",
                           Doc("esConsultarNfseResposta", "<listaNfse>" + Nfse("900", "15") + "</listaNfse>"));
        if (acao == "urn:esCancelarNfse")
            return Retorno("esCancelarNfse",
                           Doc("esCancelarNfseResposta", ok + "<sucesso>true</sucesso><dtCancelamento>"
                                                              "2024-03-06T08:00:00</dtCancelamento>"));
        return {500, "sem rota", "text/plain", {}, 0};
    }

    std::string Situacao = "3";
    // RPS 15 becomes note 900 and RPS 16 becomes 901, the numbers the batch test gives its two
    // notes.
    std::string Lote = "<listaNfse>" + Nfse("900", "15") + Nfse("901", "16") + "</listaNfse>";
    TServidorCidade s;
    // googletest sets the current test before it constructs the fixture, so the name is already
    // available in this initializer, and each test passes its own.
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// ---------------------------------------------------------------------------
// The "rps" document and the reader

TEST_F(Equiplano, RpsDocument) {
    TNFSe n;
    PreencherNota(n);
    std::string alertas;
    const std::string x = a.Escrever(n, &alertas);
    rtl::teste::GuardarAmostra("nfse/Equiplano", "rps.xml", x);
    // Writing also changes the note: the identifier is the RPS number followed by the series, "15"
    // and "2".
    EXPECT_EQ(n.InfID.ID, "152");
    // Comparing the whole text pins the element order, the empty elements and the two decimals,
    // not just the values. Code 17.01 is split into item 17 and sub-item 1, and a 14-digit
    // document gives type 2. With no item list, the single service is built from the note's own
    // totals. The ISS of 20 shows up as vlIssServico, while vlIss among the retentions stays 0.00.
    EXPECT_EQ(x, "<rps xmlns=\"" + Ns + "\"><nrRps>15</nrRps><nrEmissorRps>2</nrEmissorRps><dtEmissaoRps>"
                 "2024-03-05T10:11:12</dtEmissaoRps><stRps>1</stRps><tpTributacao>1</tpTributacao><isIssRetido>2"
                 "</isIssRetido><tomador><documento><nrDocumento>11222333000181</nrDocumento><tpDocumento>2"
                 "</tpDocumento><dsDocumentoEstrangeiro/></documento><nmTomador>Cliente</nmTomador><dsEndereco>Rua A"
                 "</dsEndereco><nrEndereco/><dsComplemento/><nmBairro/><nrCidadeIbge>4106902</nrCidadeIbge><nmUf/>"
                 "<nmPais/><nrCep/><nrTelefone/></tomador><listaServicos><servico><nrServicoItem>17</nrServicoItem>"
                 "<nrServicoSubItem>1</nrServicoSubItem><vlServico>1000.00</vlServico><vlAliquota>2.00</vlAliquota>"
                 "<vlBaseCalculo>1000.00</vlBaseCalculo><vlIssServico>20.00</vlIssServico><dsDiscriminacaoServico>"
                 "Pecas &amp; servicos</dsDiscriminacaoServico></servico></listaServicos><vlTotalRps>1000.00"
                 "</vlTotalRps><vlLiquidoRps>990.00</vlLiquidoRps><retencoes><vlCofins>0.00</vlCofins><vlCsll>0.00"
                 "</vlCsll><vlInss>0.00</vlInss><vlIrrf>0.00</vlIrrf><vlPis>10.00</vlPis><vlIss>0.00</vlIss>"
                 "<vlAliquotaCofins>0.00</vlAliquotaCofins><vlAliquotaCsll>0.00</vlAliquotaCsll><vlAliquotaInss>0.00"
                 "</vlAliquotaInss><vlAliquotaIrrf>0.00</vlAliquotaIrrf><vlAliquotaPis>0.00</vlAliquotaPis>"
                 "</retencoes></rps>");

    // Each case changes the base note and lists fragments that must and must not appear. The rows
    // rely on these rules: an 11-digit CPF gives document type 1, and an empty taker name drops
    // the whole "tomador" block although the CNPJ is still filled in.
    struct Caso {
        const char* Nome;
        std::function<void(TNFSe&)> Mudar;
        std::vector<std::string> Presentes;
        std::vector<std::string> Ausentes;
    } casos[] = {
        {"dois itens e deducao",
         [](TNFSe& m) {
             m.Servico.Valores.ValorDeducoes = 50;
             m.Servico.Valores.JustificativaDeducao = "Material";
             // The first item has its own code, 07.09, written as 7 and 9; the second has none and
             // falls back to the note's 17.01. Once there are items, they replace the service
             // built from the totals, which is why a vlServico of 1000.00 must be absent.
             for (const char* c : {"07.09", ""}) {
                 TItemServicoCollectionItem& i = m.Servico.ItemServico.New();
                 i.CodigoItem = c;
                 i.ValorUnitario = 300;
                 i.Descricao = std::string("item ") + c;
             }
         },
         {"<nrServicoItem>7</nrServicoItem><nrServicoSubItem>9</nrServicoSubItem><vlServico>300.00</vlServico>",
          "<nrServicoItem>17</nrServicoItem><nrServicoSubItem>1</nrServicoSubItem><vlServico>300.00</vlServico>",
          "<deducao><vlDeducao>50.00</vlDeducao><dsJustificativaDeducao>Material</dsJustificativaDeducao></deducao>"},
         {"1000.00</vlServico>"}},
        {"estrangeiro, cidade e desconto",
         [](TNFSe& m) {
             // The CNPJ from the base note is still set, so this also shows that a foreign
             // document takes precedence and gives type 3.
             m.Tomador.IdentificacaoTomador.DocEstrangeiro = "P123";
             m.Servico.CodigoMunicipio = "4106902";
             m.Servico.Valores.DescontoIncondicionado = 5;
             m.Servico.Valores.IssRetido = stRetencao;
         },
         // No service city: the published schema of the RPS has no place for it.
         {"<tpDocumento>3</tpDocumento>", "<tpTributacao>1</tpTributacao><isIssRetido>1",
          "</retencoes><vlDesconto>5.00</vlDesconto></rps>"},
         {"nrCidadeIbgeServico"}},
        {"CPF", [](TNFSe& m) { m.Tomador.IdentificacaoTomador.CpfCnpj = "529.982.247-25"; },
         {"<nrDocumento>52998224725</nrDocumento><tpDocumento>1</tpDocumento>"}, {}},
        {"sem tomador", [](TNFSe& m) { m.Tomador.RazaoSocial.clear(); }, {"</isIssRetido><listaServicos>"}, {"tomador"}},
        {"codigo 1.05", [](TNFSe& m) { m.Servico.ItemListaServico = "1.05"; },
         {"<nrServicoItem>1</nrServicoItem><nrServicoSubItem>5</nrServicoSubItem>"}, {}},
    };
    for (const Caso& c : casos) {
        // A fresh note for each case, so that one change cannot leak into the next.
        TNFSe m;
        PreencherNota(m);
        c.Mudar(m);
        const std::string y = a.Escrever(m);
        for (const std::string& p : c.Presentes) EXPECT_TRUE(Contem(y, p)) << c.Nome << ": " << p << "\n" << y;
        for (const std::string& p : c.Ausentes) EXPECT_FALSE(Contem(y, p)) << c.Nome << ": " << p << "\n" << y;
    }
    // A one-digit service code: an alert, the note still written.
    TNFSe m;
    PreencherNota(m);
    m.Servico.ItemListaServico = "7";
    const std::string y = a.Escrever(m, &alertas);
    EXPECT_TRUE(Contem(alertas, "Código do serviço inválido [7]")) << alertas;
    EXPECT_TRUE(Contem(y, "<listaServicos><servico>")) << y;
}

TEST_F(Equiplano, ReadsRpsAndStoredNote) {
    TNFSe n;
    PreencherNota(n);
    // The semicolon stands for a line break: the reader must give back "linha 1\r\nlinha 2".
    n.Servico.Discriminacao = "linha 1;linha 2";
    // With no net value in the document, the reader has to compute it: 1000 less the PIS of 10 and
    // the discount of 5 gives 985. The ISS of 20 is not taken off, as it is not withheld.
    n.Servico.Valores.ValorLiquidoNfse = 0;
    n.Servico.Valores.DescontoIncondicionado = 5;
    const std::string rps = a.Escrever(n);
    const auto r = a.Ler(rps);
    EXPECT_EQ(r->tpXML, txmlRPS) << "its own document is an RPS";
    EXPECT_EQ(r->IdentificacaoRps.Numero, "15");
    EXPECT_EQ(r->IdentificacaoRps.Serie, "2");
    EXPECT_EQ(r->DataEmissaoRps, n.DataEmissao);
    EXPECT_EQ(r->NaturezaOperacao, no1);
    EXPECT_EQ(r->Tomador.IdentificacaoTomador.CpfCnpj, "11222333000181");
    // Neither the city name nor the state was set on the note; both are found from the IBGE code
    // 4106902.
    EXPECT_EQ(r->Tomador.Endereco.xMunicipio, "Curitiba");
    EXPECT_EQ(r->Tomador.Endereco.UF, "PR");
    ASSERT_EQ(r->Servico.ItemServico.Count(), 1);
    EXPECT_EQ(r->Servico.ItemListaServico, "17.01");
    EXPECT_EQ(r->Servico.Discriminacao, "linha 1\r\nlinha 2");
    EXPECT_EQ(r->Servico.Valores.ValorServicos, rtl::Currency(1000));
    EXPECT_EQ(r->Servico.Valores.ValorLiquidoNfse, rtl::Currency(985)) << "computed: 1000 - 10 - 5";

    // Reading services into a note that holds items: the items read replace them.
    TNFSe x;
    // Three dummy items of 7: if reading appended instead of replacing, the count below would be
    // 4.
    for (int i = 0; i < 3; ++i) x.Servico.ItemServico.New().ValorUnitario = 7;
    std::string tratado;
    TtpXML tipo;
    Provedor().InterpretarXml(rps, x, tratado, tipo);
    ASSERT_EQ(x.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(x.Servico.Valores.ValorServicos, rtl::Currency(1000));

    // The stored note: the service's NFS-e elements, then the RPS sent.
    const std::string comp = Provedor().MontarXmlNfse(rps, Doc("r", Nfse("900", "15")));
    // rfind with position 0 can match only at the start, so this is a prefix test. The "r" wrapper
    // around the answer must be gone, with "nfse" directly under "compNfse".
    EXPECT_EQ(comp.rfind("<compNfse xmlns=\"" + Ns + "\"><nfse><nrNfse>900</nrNfse><cdAutenticacao>CV900"
                         "</cdAutenticacao><dtEmissaoNfs>2024-03-05T10:11:12</dtEmissaoNfs><nrRps>15</nrRps>",
                         0),
              0u)
        << comp;
    const auto f = a.Ler(comp);
    EXPECT_EQ(f->tpXML, txmlNFSe);
    EXPECT_EQ(f->Numero, "900");
    EXPECT_EQ(f->CodigoVerificacao, "CV900");
    EXPECT_EQ(f->DataEmissao, n.DataEmissao);
    EXPECT_EQ(f->IdentificacaoRps.Numero, "15");
    // The "nfse" element holds no amounts, so the 1000 can only have come from the RPS part.
    EXPECT_EQ(f->Servico.Valores.ValorServicos, rtl::Currency(1000));

    // Empty text and badly nested XML must both raise an error rather than yield a blank note.
    for (const char* ruim : {"", "<rps><a></rps>"}) {
        TNFSe y;
        auto leitor = Provedor().NovoLeitorXml(y);
        leitor->Arquivo = ruim;
        EXPECT_ANY_THROW(leitor->LerXml()) << ruim;
    }
}

// DividirCodigoServico is static, so this needs neither the fixture nor a server.
TEST(EquiplanoCodigos, ServiceCodes) {
    // Leading zeros are dropped and the dot is optional: "0105" splits like "1.05" into 1 and 5.
    struct Caso {
        const char* Codigo;
        bool Ok;
        int Item, Sub;
    } casos[] = {{"1.05", true, 1, 5}, {"07.09", true, 7, 9}, {"17.01", true, 17, 1}, {"0105", true, 1, 5},
                 {"7", false, 0, 0},   {"", false, 0, 0},     {"abc", false, 0, 0}};
    for (const Caso& c : casos) {
        // Starting from -1 shows that a refused code still sets both outputs to 0 instead of
        // leaving them untouched.
        int item = -1, sub = -1;
        EXPECT_EQ(TNFSeW_Equiplano::DividirCodigoServico(c.Codigo, item, sub), c.Ok) << c.Codigo;
        EXPECT_EQ(item, c.Item) << c.Codigo;
        EXPECT_EQ(sub, c.Sub) << c.Codigo;
    }
}

// ---------------------------------------------------------------------------
// The operations against the fake service

TEST_F(Equiplano, BatchSentSignedAndQueried) {
    Nota("15");
    // Markup characters that must survive the whole round: escaped in the batch, signed, stored,
    // then read back unchanged further down.
    Nota("16").NFSe().Servico.Discriminacao = "Tinta <azul> & verniz";
    // (The service's schema wants the taker's country and phone.)
    for (int i = 0; i < 2; ++i) {
        a.Componente.NotasFiscais()[i].NFSe().Tomador.Endereco.xPais = "Brasil";
        a.Componente.NotasFiscais()[i].NFSe().Tomador.Contato.Telefone = "4133330000";
    }
    a.Componente.EmitirLote("7");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "7701");
    EXPECT_EQ(e.Data, rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 12, 0, 0));

    const TRequisicaoTeste q = Recebida("urn:esRecepcionarLoteRps");
    ASSERT_FALSE(q.Corpo.empty());
    EXPECT_TRUE(Contem(q.Corpo, "xmlns:ser=\"" + NsServico + "\"")) << q.Corpo;
    // The "&lt;" right after the opening tag shows that the document goes as escaped text, not as
    // nested elements.
    EXPECT_TRUE(Contem(q.Corpo, "<ser:esRecepcionarLoteRps><ser:nrVersaoXml>1</ser:nrVersaoXml><ser:xml>&lt;"))
        << q.Corpo;
    const std::string lote = Mensagem(q);
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/Equiplano", "lote-assinado.xml", lote);
    // The batch header takes its count from the notes, and its provider data from the
    // configuration: idEntidade is the city's 77, and isOptanteSimplesNacional 2 comes from snNao.
    EXPECT_EQ(lote.rfind("<es:enviarLoteRpsEnvio xmlns:es=\"" + Ns + "\"><lote><nrLote>7</nrLote><qtRps>2</qtRps>"
                         "<nrVersaoXml>1</nrVersaoXml><prestador><nrCnpj>12345678000195</nrCnpj><nrInscricaoMunicipal>"
                         "98765</nrInscricaoMunicipal><isOptanteSimplesNacional>2</isOptanteSimplesNacional>"
                         "<idEntidade>77</idEntidade></prestador><listaRps><rps><nrRps>15</nrRps>",
                         0),
              0u)
        << lote;
    EXPECT_TRUE(Contem(lote, "<rps><nrRps>16</nrRps>")) << "the RPS lose their namespace in the batch";
    EXPECT_TRUE(Contem(lote, "Tinta &lt;azul&gt; &amp; verniz")) << lote;
    // An outside program checks the signature against the environment's CA, so signer and checker
    // share no code. It needs xmlsec1 on the machine, and the sample file must hold the exact text
    // that was sent.
    EXPECT_EQ(Executa("xmlsec1 --verify --trusted-pem '" + a.Pasta + "/ca.pem' '" + arquivo + "'"), 0);
    // ValidarXml returns the problems found as text, so an empty string means the document fits
    // the schema.
    EXPECT_EQ(a.Componente.ValidarXml(lote, Schemas + "esRecepcionarLoteRpsEnvio_v01.xsd"), "");

    // The batch's situation, then its notes.
    struct Sit {
        const char* Codigo;
        const char* Descricao;
    } situacoes[] = {{"3", "Lote Processado com Aviso"}, {"4", "Lote Processado com Sucesso"},
                     {"9", "Lote Não Processado"}};
    // Bound once and read after every call: the component refills the same response object, so the
    // reference shows the latest query.
    const TNFSeConsultaSituacaoResponse& sit = a.Componente.WebService().ConsultaSituacao;
    for (const Sit& x : situacoes) {
        Situacao = x.Codigo;
        a.Componente.ConsultarSituacao("7701", "7");
        ASSERT_TRUE(sit.Sucesso) << sit.Erros.Texto();
        EXPECT_EQ(sit.DescSituacao, x.Descricao) << x.Codigo;
        EXPECT_EQ(sit.NumeroLote, "7");
    }
    // Three queries were sent by now and this is the last of them. The batch number 7 was passed
    // too but must not appear after the protocol.
    EXPECT_TRUE(Contem(Mensagem(Recebida("urn:esConsultarSituacaoLoteRps")),
                       "<prestador><nrInscricaoMunicipal>98765</nrInscricaoMunicipal><cnpj>12345678000195</cnpj>"
                       "<idEntidade>77</idEntidade></prestador><nrProtocolo>7701</nrProtocolo><Signature"))
        << "the protocol only, when both are given";

    a.Componente.ConsultarLoteRps("7701", "7");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    ASSERT_TRUE(l.Sucesso) << l.Erros.Texto();
    ASSERT_EQ(l.Resumos.Count(), 2);
    EXPECT_EQ(l.Resumos[1].NumeroNota, "901");
    EXPECT_EQ(l.Resumos[1].NumeroRps, "16");
    TNotasFiscais& notas = a.Componente.NotasFiscais();
    // Still two: the query fills in the notes that were sent, matched by RPS number, and does not
    // add new ones.
    ASSERT_EQ(notas.Count(), 2);
    EXPECT_EQ(notas[0].NFSe().Numero, "900");
    EXPECT_EQ(notas[1].NFSe().Numero, "901");
    EXPECT_EQ(notas[1].NFSe().CodigoVerificacao, "CV901");
    // The service's part has no description, so this text was read from the RPS kept beside it.
    EXPECT_EQ(notas[1].NFSe().Servico.Discriminacao, "Tinta <azul> & verniz") << "the RPS part of the stored note";
    rtl::teste::GuardarAmostra("nfse/Equiplano", "nfse-armazenada.xml", notas[1].XmlNfse());
    EXPECT_TRUE(rtl::StartsStr("<compNfse", notas[1].XmlNfse()));
    EXPECT_FALSE(a.Arquivos("901-nfse.xml").empty());

    // One "nfse": only the last note of the list is looked at.
    Lote = Nfse("905", "15");
    a.Componente.ConsultarLoteRps("7701");
    // The answer names RPS 15, which is this first note, yet it keeps 900 because the comparison
    // is made with the last note, RPS 16. The number 905 is still reported in the response.
    EXPECT_EQ(notas[0].NFSe().Numero, "900");
    EXPECT_EQ(l.NumeroNota, "905");
    Lote = "<listaNfse></listaNfse>";
    a.Componente.ConsultarLoteRps("7701");
    ASSERT_EQ(l.Erros.Count(), 1);
    EXPECT_EQ(l.Erros[0].Codigo, "X203");
}

TEST_F(Equiplano, QueriesAndCancellation) {
    Nota("15");
    a.Componente.ConsultarPorRps("15", "2", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = a.Componente.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.NumeroNota, "900");
    // Plain text again after two levels of escaping.
    EXPECT_EQ(r.Cancelamento->Motivo, "Erro & acerto");
    EXPECT_EQ(r.Cancelamento->DataHora, rtl::EncodeDate(2024, 3, 6) + rtl::EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900");
    const std::string porRps = Mensagem(Recebida("urn:esConsultarNfsePorRps"));
    rtl::teste::GuardarAmostra("nfse/Equiplano", "consulta-rps.xml", porRps);
    // Series 2 was asked for, yet nrEmissorRps goes out as 1.
    EXPECT_TRUE(Contem(porRps, "<es:esConsultarNfsePorRpsEnvio xmlns:es=\"" + Ns + "\"><rps><nrRps>15</nrRps>"
                               "<nrEmissorRps>1</nrEmissorRps></rps><prestador>"))
        << "the series always 1\n" << porRps;
    EXPECT_EQ(a.Componente.ValidarXml(porRps, Schemas + "esConsultarNfsePorRpsEnvio_v01.xsd"), "");

    // With the list emptied, the note found below can only have been created from the answer.
    a.Componente.NotasFiscais().Clear();
    a.Componente.ConsultarPorNumero("900");
    const TNFSeConsultaNFSeResponse& n = a.Componente.WebService().ConsultaNFSe;
    ASSERT_TRUE(n.Sucesso) << n.Erros.Texto();
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900") << "read from nrNfse";
    const std::string numero = Mensagem(Recebida("urn:esConsultarNfse"));
    EXPECT_EQ(a.Componente.ValidarXml(numero, Schemas + "esConsultarNfseEnvio_v01.xsd"), "");

    TInfCancelamento k;
    k.NumeroNFSe = "900";
    k.MotCancelamento = "Erro & acerto";
    a.Componente.SolicitarCancelamento(k);
    const TNFSeCancelaNFSeResponse& c = a.Componente.WebService().CancelaNFSe;
    ASSERT_TRUE(c.Sucesso) << c.Erros.Texto();
    // The raw text of "sucesso", not a boolean.
    EXPECT_EQ(c.RetCancelamento->Situacao, "true");
    EXPECT_EQ(c.RetCancelamento->DataHora, rtl::EncodeDate(2024, 3, 6) + rtl::EncodeTime(8, 0, 0, 0));
    const std::string canc = Mensagem(Recebida("urn:esCancelarNfse"));
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/Equiplano", "cancelamento.xml", canc);
    EXPECT_TRUE(Contem(canc, "<nrNfse>900</nrNfse><dsMotivoCancelamento>Erro &amp; acerto</dsMotivoCancelamento>"))
        << canc;
    EXPECT_EQ(Executa("xmlsec1 --verify --trusted-pem '" + a.Pasta + "/ca.pem' '" + arquivo + "'"), 0);
    EXPECT_EQ(a.Componente.ValidarXml(canc, Schemas + "esCancelarNfseEnvio_v01.xsd"), "");
}

TEST_F(Equiplano, RefusalsAndBadAnswers) {
    // Joins the codes in order, each followed by a space, so one comparison covers which errors
    // came, how many and in what order. That is why the expected strings end in a space.
    auto codigos = [](const TNFSeWebserviceResponse& r) {
        std::string t;
        for (int i = 0; i < r.Erros.Count(); ++i) t += r.Erros[i].Codigo + " ";
        return t;
    };
    // No note was added and the batch number is empty, so several errors come back at once: the
    // checks do not stop at the first.
    a.Componente.EmitirLote("");
    EXPECT_EQ(codigos(a.Componente.WebService().Emite), "X111 X002 X005 ");
    // X111 is the empty batch number, as in EmitirLote above, and X101 the empty protocol. The
    // batch query below gives the same pair.
    a.Componente.ConsultarSituacao("", "");
    EXPECT_EQ(codigos(a.Componente.WebService().ConsultaSituacao), "X101 X111 ");
    a.Componente.ConsultarLoteRps("", "");
    EXPECT_EQ(codigos(a.Componente.WebService().ConsultaLoteRps), "X101 X111 ");
    a.Componente.ConsultarPorRps("", "", "1");
    EXPECT_EQ(codigos(a.Componente.WebService().ConsultaNFSeporRps), "X102 ");
    a.Componente.ConsultarPorNumero("");
    EXPECT_EQ(codigos(a.Componente.WebService().ConsultaNFSe), "X108 ");
    TInfCancelamento k;
    a.Componente.SolicitarCancelamento(k);
    EXPECT_EQ(codigos(a.Componente.WebService().CancelaNFSe), "X108 ");
    // With the number filled in, X108 goes away and the missing reason is reported as X110.
    k.NumeroNFSe = "900";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_EQ(codigos(a.Componente.WebService().CancelaNFSe), "X110 ");
    for (const TRequisicaoTeste& q : s.Recebidas())
        EXPECT_NE(TServidorCidade::AcaoDe(q), "urn:esCancelarNfse") << "a refused cancellation was sent";

    // Five ways a query can fail. An error listed by the service keeps its own code, E5; an empty
    // list gives X203, an empty SOAP body X201, a SOAP fault X999 with the fault's text, and an
    // answer that is not XML X220.
    struct Caso {
        TRespostaTeste Resposta;
        const char* Codigo;
        const char* Trecho;
    } casos[] = {
        {Retorno("esConsultarNfse", Doc("esConsultarNfseResposta",
                                        "<mensagemRetorno><listaErros><erro><cdMensagem>E5</cdMensagem><dsMensagem>"
                                        "NFS-e inexistente</dsMensagem></erro></listaErros></mensagemRetorno>")),
         "E5", "NFS-e inexistente"},
        {Retorno("esConsultarNfse", Doc("esConsultarNfseResposta", "<listaNfse/>")), "X203", ""},
        {TServidorCidade::Soap11(""), "X201", ""},
        {TServidorCidade::FalhaSoap11("soap:Server", "Falha interna"), "X999", "Falha interna"},
        {TRespostaTeste{200, "Serviço indisponível", "text/plain", {}, 0}, "X220", "A resposta do provedor não pôde ser lida: "},
    };
    for (const Caso& c : casos) {
        // Takes over the path from the route set in SetUp. The handler holds a reference to the
        // current element of casos, which lives longer than the request made on the next line.
        s.Rota("POST", "/eq", [&](const TRequisicaoTeste&) { return c.Resposta; });
        a.Componente.ConsultarPorNumero("900");
        const TNFSeConsultaNFSeResponse& r = a.Componente.WebService().ConsultaNFSe;
        EXPECT_FALSE(r.Sucesso) << c.Codigo;
        // Must stop the test here: the checks below index the first error.
        ASSERT_FALSE(r.Erros.Empty()) << c.Codigo;
        EXPECT_EQ(r.Erros[0].Codigo, c.Codigo) << r.Erros.Texto();
        // An empty Trecho is found in any text, so for X203 and X201 only the code is really
        // checked.
        EXPECT_TRUE(Contem(r.Erros[0].Descricao, c.Trecho)) << r.Erros.Texto();
    }
    EXPECT_FALSE(a.Arquivos("-con-nfse.xml").empty()) << "the requests were kept";
}

}  // namespace
}  // namespace equiplano_teste
}  // namespace quarv::nfse
