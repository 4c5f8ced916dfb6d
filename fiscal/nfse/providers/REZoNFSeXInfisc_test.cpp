// Infisc against the fake city server: the "NFS-e" documents of layouts
// 1.00 and 1.01 (writer and reader), their batch, queries and cancellation,
// and the 2.01 and 2.03 layouts on the ABRASF 2.0x base.
#include <gtest/gtest.h>

#include <cstdlib>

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

namespace quarv::nfse::infisc {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

// Plain byte search, so every check made with it depends on the exact text written: quotes,
// attribute order, and no spaces between elements.
bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }
// Moves one byte past each match, not past the whole match, so overlapping matches count too: "aa"
// in "aaa" gives 2. The tags counted in these tests can't overlap themselves, so there the result
// is the number of elements.
size_t Conta(const std::string& texto, const std::string& parte) {
    size_t n = 0;
    for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
    return n;
}

// GoogleTest builds a new fixture for each test, so notes, received requests and configuration
// don't pass from one test to the next. Inside a test they do last: a second call of Cidade keeps
// the notes and the request list, which is why loops over layouts clear the notes themselves.
class Infisc : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        // Given with its punctuation on purpose: the messages are expected to carry the bare
        // digits, 12345678000195.
        g.Emitente.CNPJ = "12.345.678/0001-95";
        g.Emitente.InscMun = "123";
        // With both automatic follow-up queries off, one call of the component makes at most one
        // request, and tests can assert exact request counts and positions.
        // ABatchInSituation100IsReceivedAndQueried turns the first one on again for itself.
        g.ConsultaLoteAposEnvio = false;
        g.ConsultaAposCancelar = false;
        a.UsarCertificado();
        // The schemas installed beside the programs, which layout 1.01 checks its messages against.
        a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
    }
    // Configures one city, with the given layout version, from ini text. The production and the
    // homologation address both point at the fake server, so the messages arrive there whichever
    // environment is active. May be called again in a test to change the layout.
    void Cidade(const std::string& versao) {
        a.UsarCidade(4204202, "[4204202]\nNome=Chapecó\nUF=SC\nProvedor=Infisc\nVersao=" + versao + "\nProRecepcionar=" +
                                  s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") + "\n");
        // A fatal assertion leaves only this helper, not the test that called it. The version is
        // printed because some tests call it for several layouts.
        ASSERT_NE(a.Componente.Provider(), nullptr) << versao;
    }
    // Adds a complete note to the component's list and returns it by reference, so a test can
    // spoil or extend a single field, as Layout101ValidatesBeforeSending does with the postal
    // code. The number serves both the RPS and the note. The reference is good only while the note
    // stays in the list.
    TNFSe& Nota(const std::string& numero = "15") {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = n.Numero = numero;
        n.IdentificacaoRps.Serie = "1";
        // This code, the model, the series and the number all come back inside the refNF key that
        // LayoutsWriteTheirOwnElements checks.
        n.cNFSe = 77;
        n.ModeloNFSe = "98";
        n.SeriePrestacao = "s";
        n.DataEmissao = rtl::EncodeDate(2024, 5, 10) + rtl::EncodeTime(14, 35, 0, 0);
        n.RegimeEspecialTributacao = retMicroempresarioEmpresaPP;
        n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        n.Prestador.RazaoSocial = "Prestadora & Cia";
        // The addresses the city's schema asks for.
        TEndereco& e = n.Prestador.Endereco;
        e.Endereco = "Rua Marechal Deodoro";
        e.Numero = "100";
        e.Bairro = "Centro";
        e.CodigoMunicipio = "4204202";
        e.xMunicipio = "Chapecó";
        e.UF = "SC";
        e.CEP = "89801000";
        n.Prestador.Contato.Telefone = "4933220000";
        n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
        n.Tomador.RazaoSocial = "Cliente <VIP>";
        // The whole address is assigned first and the street changed afterwards; the other way
        // round the assignment would overwrite the taker's street.
        n.Tomador.Endereco = e;
        n.Tomador.Endereco.Endereco = "Rua Nereu Ramos";
        n.Servico.MunicipioIncidencia = 4204202;
        n.Servico.Valores.ValorServicos = 300;
        n.Servico.Valores.ValorLiquidoNfse = 300;
        // Two equal items, so that totals differ from any single item: 150 each gives the 300 set
        // above, and 5% of 150 is 7.50 each, 15.00 together.
        for (int i = 0; i < 2; ++i) {
            TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
            it.CodigoServicoMunicipal = "7";
            it.CodLCServ = "107";
            it.Descricao = "Item " + std::to_string(i);
            it.ItemListaServico = "01.07";
            it.Quantidade = 1;
            it.ValorUnitario = it.ValorTotal = it.BaseCalculo = 150;
            it.Aliquota = 5;
            it.ValorISS = rtl::Currency::FromDouble(7.5);
        }
        return n;
    }
    // The callback gets the whole request, so one route can answer several operations by looking
    // for the operation's name in the body. It returns only the content, and the SOAP envelope is
    // put around it here. Tests call this again to change the answer, relying on the latest route
    // being the one used. Whatever a callback captures by reference must live until the last
    // request.
    void Responder(std::function<std::string(const TRequisicaoTeste&)> corpo) {
        s.Rota("POST", "/ws", [corpo](const TRequisicaoTeste& q) { return TServidorCidade::Soap11(corpo(q)); });
    }
    std::string Amostra(const std::string& nome, const std::string& texto) {
        const std::string f = rtl::teste::GuardarAmostra("nfse/Infisc", nome, texto);
        // Asks xmllint only whether the file is well formed, not whether it follows a schema. The
        // exit code is 0 just when the tool ran and accepted the file, so the tool has to be
        // installed. A failure is recorded but the path is still returned, for the checks that
        // follow.
        EXPECT_EQ(std::system(("xmllint --noout '" + f + "' >/dev/null 2>&1").c_str()), 0) << f;
        return f;
    }

    // The note a city of the row's layout answers with the number `numero`: the
    // whole "NFS-e" the layout gives (the note of Nota, as the writer makes it).
    std::string NfseDaCidade(const std::string& numero) {
        // The count before the insertion is the index the new note gets, so the deletion below
        // removes exactly that one: with an empty list it is 0. Notes a test already added stay,
        // and the helper's own note doesn't end up in a later batch.
        TNotasFiscais& notas = a.Componente.NotasFiscais();
        const int antes = notas.Count();
        // The text has to be taken before the deletion, since the note written is the one in the
        // list.
        std::string x = a.Escrever(Nota(numero));
        notas.Delete(antes);
        // Callers put this text inside another element, where an XML declaration isn't allowed, so
        // a leading one is cut off up to and including its "?>". The rfind from position 0 tests
        // the prefix only.
        if (x.rfind("<?xml", 0) == 0) x.erase(0, x.find("?>") + 2);
        return x;
    }

    // A query by key the city answers with `resposta` (the document escaped
    // in the answer's body, as the city sends it), the notes and their files
    // cleared first.
    void ConsultarPorChave(const std::string& resposta) {
        // Whatever is in the list or on disk after the call therefore comes from this answer
        // alone, which lets callers assert exact counts, zero included.
        a.Componente.NotasFiscais().Clear();
        for (const std::string& f : a.Arquivos("-nfse.xml")) rtl::DeleteFile(f);
        Responder([resposta](const TRequisicaoTeste&) { return xml::EscapeText(resposta); });
        TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
        // The response object is reused between queries, so it is emptied first and the filter
        // filled in again after that.
        c.Clear();
        c.InfConsultaNFSe->tpConsulta = tcPorChave;
        c.InfConsultaNFSe->ChaveNFSe = "CH1";
        a.Componente.ConsultarComFiltro();
    }

    // Whether a message file passes Infisc's published schema.
    static bool ValidoNoSchema(const std::string& arquivo) {
        // Uses the copy of the schema in the data folder, not the folder given to the component in
        // SetUp, so this verdict doesn't depend on the component's own validation.
        return teste::XmlValidoNoSchema(arquivo, std::string(QUARV_DATA_DIR) + "/schemas/nfse/Infisc/1/SchemaCaxias-NFSe.xsd");
    }

    // Declared before the environment, so it is destroyed after it: the server outlives the
    // component that sends to it.
    TServidorCidade s;
    // GoogleTest has already set the current test when it constructs the fixture, so its name can
    // be read in this initializer.
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// What each layout writes and leaves out.
TEST_F(Infisc, LayoutsWriteTheirOwnElements) {
    // Fragments each layout must and must not contain. Names without brackets in the second list
    // forbid the word anywhere in the document, while a fragment such as "<cMunFG" leaves the rest
    // of the tag open. The configured version and the written one differ for the second row: 1.01
    // is written as versao 1.1.
    struct {
        const char* Versao;
        std::vector<std::string> Tem, NaoTem;
    } casos[] = {
        {"1.00",
         {"<infNFSe versao=\"1.00\">", "<emit>", "<natOp>1</natOp>", "<cMunFG", "<anulada>N</anulada>", "<vReemb>0.00</vReemb>",
          "<vUnit>150.000</vUnit>", "<Praca>Chapeco-SC</Praca>", "<regimeTrib>2</regimeTrib>", "<CPF>12345678909</CPF>",
          "<Observacoes><xinf>"},
         {"<prest>", "cancelada", "infAdic", "localTributacao", "cLCServ", "faturas"}},
        {"1.01",
         {"<infNFSe versao=\"1.1\">", "<prest>", "<cancelada>N</cancelada>", "<canhoto>0</canhoto>",
          "<ambienteEmi>1</ambienteEmi>", "<formaEmi>2</formaEmi>", "<empreitadaGlobal>2</empreitadaGlobal>", "<cLCServ>107</cLCServ>",
          "<localTributacao>4204202</localTributacao>", "<vUnit>150.0000</vUnit>", "<infAdicLT>4204202</infAdicLT>",
          "<faturas><fat><nItem>1</nItem><nFat>1</nFat><dVenc>2024-06-10</dVenc><vFat>300.00</vFat></fat></faturas>"},
         {"<emit>", "natOp", "anulada", "vReemb", "Praca", "Observacoes", "<cobr>", "dadosDaObra", "transportadora", "despesas"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Versao);
        Cidade(c.Versao);
        // Drops the previous row's note, so index 0 is the current one, and after the loop it is
        // the note of layout 1.01.
        a.Componente.NotasFiscais().Clear();
        TNFSe& n = Nota();
        // Long enough to be split: layout 1.01 spreads the text over several infAdic elements,
        // counted below, and layout 1.00 puts it in Observacoes.
        n.OutrasInformacoes = std::string(600, 'x');
        // A single instalment of the full 300, due 2024-06-10, becomes the faturas group of layout
        // 1.01; layout 1.00 must leave it out.
        TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
        p.Parcela = "1";
        p.DataVencimento = rtl::EncodeDate(2024, 6, 10);
        p.Valor = 300;
        const std::string x = a.Escrever(n);
        for (const std::string& t : c.Tem) EXPECT_TRUE(Contem(x, t)) << t << "\n" << x;
        for (const std::string& t : c.NaoTem) EXPECT_FALSE(Contem(x, t)) << t;
        // The running totals of the items.
        EXPECT_TRUE(Contem(x, "<ISS><vBCISS>300.00</vBCISS><vISS>15.00</vISS></ISS>")) << x;
        // The key is made of fixed-width parts: 42 for SC, the CNPJ 12345678000195, model 98,
        // series "s" as 00S, number 15 as 000000015 and code 77 as 000000077.
        EXPECT_TRUE(Contem(x, "<refNF>42123456780001959800S000000015000000077</refNF>")) << x;
        // The closing bracket in the search keeps infAdicLT out of the count. 600 characters give
        // three elements, and the 250 used further down give one, so a piece holds at least 250
        // characters and fewer than 300.
        EXPECT_EQ(Conta(x, "<infAdic>"), std::string(c.Versao) == "1.01" ? 3u : 0u);
        EXPECT_TRUE(Contem(x, "<xNome>Cliente &lt;VIP&gt;</xNome>")) << x;
        Amostra("nfse-" + std::string(c.Versao) + ".xml", x);
    }

    // A provider abroad, a CNPJ taker, an ISS-ST item and the ISS substitution.
    TNFSe& n = a.Componente.NotasFiscais()[0].NFSe();
    // No Brazilian state has this code, so the key starts with -1 where SC gave 42.
    n.Prestador.Endereco.UF = "XX";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "11222333000181";
    // Only the first item gets an ISS-ST value, and its base of 150 goes into the ISSST group.
    // Together with the substitution set on the note, this leaves a single vBCISS in the whole
    // document.
    n.Servico.ItemServico[0].ValorISSST = 3;
    n.Servico.Valores.IssRetido = stSubstituicao;
    n.OutrasInformacoes = std::string(250, 'y');
    const std::string x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<refNF>-1")) << x;
    EXPECT_TRUE(Contem(x, "<CNPJ>11222333000181</CNPJ>")) << x;
    EXPECT_EQ(Conta(x, "<vBCISS>"), 1u) << x;
    EXPECT_TRUE(Contem(x, "<ISSST><vRedBCST>0.00</vRedBCST><vBCST>150.00</vBCST><vISSST>3.00</vISSST></ISSST>")) << x;
    // An empty element may be written in either form, and both mean the same in XML.
    EXPECT_TRUE(Contem(x, "<ISS/>") || Contem(x, "<ISS></ISS>")) << x;
    EXPECT_EQ(Conta(x, "<infAdic>"), 1u);
}

// A round trip: the note is written by the layout 1.01 writer and read back, without the server.
// Several values come back in another form than they were set, and those are the ones to watch
// when either side changes.
TEST_F(Infisc, ReaderFillsTheNote) {
    Cidade("1.01");
    TNFSe& n = Nota();
    n.Prestador.Endereco.CodigoMunicipio = "4204202";
    // The name comes from the code when the document gives none.
    n.Prestador.Endereco.xMunicipio.clear();
    n.Servico.Valores.ValorIssRetido = 4;
    n.Servico.Valores.IssRetido = stRetencao;
    n.Tomador.Endereco.Endereco = "Rua A";
    n.Tomador.Endereco.CodigoMunicipio = "4204202";
    n.OutrasInformacoes = "um;dois";
    const std::unique_ptr<TNFSe> l = a.Ler(a.Escrever(n));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->tpXML, txmlNFSe);
    EXPECT_EQ(l->Numero, "15");
    EXPECT_EQ(l->cNFSe, 77);
    // The verification code isn't set on the note; it is the note's code 77 read back as text.
    EXPECT_EQ(l->CodigoVerificacao, "77");
    EXPECT_EQ(l->DataEmissao, rtl::EncodeDate(2024, 5, 10) + rtl::EncodeTime(14, 35, 0, 0));
    EXPECT_EQ(l->RegimeEspecialTributacao, retMicroempresarioEmpresaPP);
    EXPECT_EQ(l->Prestador.RazaoSocial, "Prestadora & Cia");
    EXPECT_EQ(l->Prestador.Endereco.xMunicipio, "Chapecó");
    EXPECT_EQ(l->Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
    ASSERT_EQ(l->Servico.ItemServico.Count(), 2);
    // The description comes back joined with the municipal code 7 in front and the service list
    // item 01.07 behind.
    EXPECT_EQ(l->Servico.ItemServico[0].Descricao, "7 - Item 0 (Class.: 01.07)");
    EXPECT_EQ(l->Servico.ItemServico[0].ValorISS, rtl::Currency::FromDouble(7.5));
    EXPECT_EQ(l->Servico.Valores.ValorIssRetido, rtl::Currency(4));
    EXPECT_EQ(l->Servico.Valores.IssRetido, stRetencao);
    EXPECT_EQ(l->Servico.MunicipioIncidencia, 4204202);
    // A semicolon in the text set above comes back as a line break.
    EXPECT_EQ(l->OutrasInformacoes, "um\r\ndois");

    // Two explicit codes and the absent element, which is read as Simples Nacional.
    struct {
        std::string Regime;
        TnfseRegimeEspecialTributacao Esperado;
    } regimes[] = {{"<regimeTrib>2</regimeTrib>", retMicroempresarioEmpresaPP},
                   {"<regimeTrib>3</regimeTrib>", retLucroReal},
                   {"", retSimplesNacional}};
    for (const auto& r : regimes) {
        const std::unique_ptr<TNFSe> m = a.Ler("<NFS-e><infNFSe><prest><xNome>P</xNome>" + r.Regime +
                                               "</prest><det><nItem>1</nItem></det></infNFSe></NFS-e>");
        EXPECT_EQ(m->RegimeEspecialTributacao, r.Esperado) << r.Regime;
        // The det group here holds only its number, and no item is made from it.
        EXPECT_EQ(m->Servico.ItemServico.Count(), 0);
    }
}

// 1.01: the batch signed in "envioLote", its answer's messages errors until
// the batch query accepts the note; the queries and the cancellation.
TEST_F(Infisc, Layout101Services) {
    Cidade("1.01");
    // Made before the batch's notes and removed from the list again, so the batch holds just 15
    // and 16. The callback below captures it by reference.
    const std::string nota900 = NfseDaCidade("900");
    Nota("15");
    Nota("16");
    // One route plays the whole city: the operation is recognised by the request element's name,
    // and whatever is none of the three named ones is answered as a cancellation.
    Responder([&nota900](const TRequisicaoTeste& q) -> std::string {
        if (Contem(q.Corpo, "enviarLoteNotasRequest"))
            return "<confirmaLote><cLote>10</cLote><sit>200</sit><dhRecbto>2024-05-10T14:40:00</dhRecbto><motivos><mot>"
                   "Falta &amp; sobra</mot></motivos></confirmaLote>";
        if (Contem(q.Corpo, "obterCriticaLoteRequest"))
            return "<resultadoLote><cLote>10</cLote><sit>100</sit><NFS-e><chvAcessoNFSe>CH1</chvAcessoNFSe><sit>100</sit>"
                   "<motivos><mot>Aceita com ressalva</mot></motivos></NFS-e></resultadoLote>";
        // (the note's document escaped in the answer's body, as the city sends it)
        if (Contem(q.Corpo, "obterNotaFiscalRequest"))
            return xml::EscapeText("<resPedidoNFSe>" + nota900 + "</resPedidoNFSe>");
        return "<resCancelaNFSe versao=\"1.0\"><CNPJ>12345678000195</CNPJ><chvAcessoNFS-e>CH1</chvAcessoNFS-e><dhRecbto>"
               "2024-05-11 08:00:00</dhRecbto><nProt>PR1</nProt><sit>100</sit></resCancelaNFSe>";
    });
    a.Componente.EmitirLote("10");
    // A reference to the component's own response object, so it shows the result of the latest
    // call. The same goes for the other responses taken this way in these tests.
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    EXPECT_EQ(e.Situacao, "200");
    ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
    EXPECT_EQ(e.Erros[0].Descricao, "Falta & sobra");
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    // The request is expected to carry an empty SOAP action.
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "");
    // The message in no namespace (its schema gives it none), the
    // envelope's default being the service's.
    EXPECT_TRUE(Contem(q[0].Corpo, "<enviarLoteNotasRequest xmlns=\"http://ws.pc.gif.com.br/\"><envioLote xmlns=\"\" "
                                   "versao=\"1.0\"><CNPJ>12345678000195</CNPJ><dhTrans>"))
        << q[0].Corpo.substr(0, 600);
    EXPECT_EQ(Conta(e.ArquivoEnvio, "<NFS-e>"), 2u);
    // An attribute here would be, for example, a namespace repeated on each note; the notes must
    // stand bare inside the batch.
    EXPECT_FALSE(Contem(e.ArquivoEnvio, "<NFS-e "));
    const std::string lote = Amostra("lote-101.xml", e.ArquivoEnvio);
    EXPECT_TRUE(ValidoNoSchema(lote)) << e.ArquivoEnvio;
    // Checks the signature directly under the root element with an independent tool, against the
    // certificate authority in the environment's folder. Like xmllint, xmlsec1 must be installed,
    // and only exit code 0 passes.
    EXPECT_EQ(std::system(("xmlsec1 --verify --node-xpath \"/*/*[local-name()='Signature']\" --trusted-pem '" + a.Pasta +
                           "/ca.pem' '" + lote + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    Amostra("envio-soap.xml", q[0].Corpo);

    a.Componente.ConsultarLoteRps("", "10");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    EXPECT_TRUE(l.Sucesso) << l.Erros.Texto();
    // Here the message comes with situation 100, so it counts as an alert, and the query succeeds;
    // the same kind of message with situation 200 was an error above.
    ASSERT_EQ(l.Alertas.Count(), 1);
    EXPECT_EQ(l.Resumos.Count(), 1);
    EXPECT_EQ(l.idNota, "CH1");

    TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    // A query by key without the key is refused before sending. The count of three requests
    // further down proves it.
    c.Clear();
    c.InfConsultaNFSe->tpConsulta = tcPorChave;
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X118"));
    c.Clear();
    c.InfConsultaNFSe->tpConsulta = tcPorChave;
    c.InfConsultaNFSe->ChaveNFSe = "CH1";
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_NE(a.Componente.NotasFiscais().FindByNFSe("900"), nullptr);

    TInfCancelamento k;
    k.ChaveNFSe = "CH1";
    a.Componente.SolicitarCancelamento(k);
    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    EXPECT_TRUE(Contem(r.Erros.Texto(), "X109")) << r.Erros.Texto();
    // The reason is a one-digit code in Infisc's schema: a text stops there.
    k.CodCancelamento = "Erro & outro";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(Contem(r.Erros.Texto(), "X800")) << r.Erros.Texto();
    // The three are the batch, the batch query and the query with its key. The keyless query and
    // both refused cancellations sent nothing.
    EXPECT_EQ(s.Recebidas().size(), 3u);
    k.CodCancelamento = "2";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.DescSituacao, "NFS-e Cancelada");
    EXPECT_EQ(r.Protocolo, "PR1");
    // Taken again to include the cancellation: index 2 is the query by key and index 3 the
    // cancellation.
    q = s.Recebidas();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_TRUE(Contem(q[2].Corpo, "<pedidoNFSe xmlns=\"\" versao=\"1.0\"><CNPJ>12345678000195</CNPJ>"
                                   "<chvAcessoNFS-e>CH1</chvAcessoNFS-e>"))
        << q[2].Corpo;
    EXPECT_TRUE(Contem(q[3].Corpo, "<motivo>2</motivo>")) << q[3].Corpo;
    Amostra("cancelamento-soap.xml", q[3].Corpo);

    // 51 notes are refused before anything is sent.
    a.Componente.NotasFiscais().Clear();
    for (int i = 0; i < 51; ++i) Nota(std::to_string(i + 1));
    a.Componente.EmitirLote("11");
    EXPECT_TRUE(Contem(a.Componente.WebService().Emite.Erros.Texto(), "X003"));
    // Still the four requests from before, so the batch of 51 never left.
    EXPECT_EQ(s.Recebidas().size(), 4u);
}

// A batch answered in situation 100 ("Lote recebido com sucesso") was taken:
// its messages are alerts and the batch is queried by the number the answer
// gives; an answer without that number is no receipt, nothing queried.
TEST_F(Infisc, ABatchInSituation100IsReceivedAndQueried) {
    Cidade("1.01");
    a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = true;
    // Replaces the wait between sending and querying with nothing, so the test doesn't sleep.
    a.Componente.Aguardar = [](unsigned) {};
    Nota("15");
    // Captured by reference below, so a new value changes the city's next answer without another
    // route.
    std::string confirma;
    int consultas = 0;
    Responder([&](const TRequisicaoTeste& q) -> std::string {
        if (Contem(q.Corpo, "enviarLoteNotasRequest")) return confirma;
        // Any request other than the batch counts as a query, so an unexpected extra one would
        // show in the count.
        ++consultas;
        EXPECT_TRUE(Contem(q.Corpo, "<cLote>10</cLote>")) << q.Corpo.substr(0, 600);
        return "<resultadoLote><cLote>10</cLote><sit>100</sit><NFS-e><chvAcessoNFSe>CH1</chvAcessoNFSe><sit>100</sit>"
               "</NFS-e></resultadoLote>";
    });
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    confirma = "<confirmaLote><cLote>10</cLote><sit>100</sit><dhRecbto>2024-05-10T14:40:00</dhRecbto><motivos><mot>"
               "Lote recebido com sucesso</mot></motivos></confirmaLote>";
    a.Componente.EmitirLote("10");
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    ASSERT_EQ(e.Alertas.Count(), 1);
    EXPECT_EQ(e.Alertas[0].Descricao, "Lote recebido com sucesso");
    EXPECT_EQ(consultas, 1);
    EXPECT_EQ(a.Componente.WebService().ConsultaLoteRps.idNota, "CH1");

    // The same success answer without cLote. The expected error names the missing batch number,
    // and the query count stays at 1.
    confirma = "<confirmaLote><sit>100</sit><motivos><mot>Lote recebido com sucesso</mot></motivos></confirmaLote>";
    a.Componente.EmitirLote("10");
    EXPECT_FALSE(e.Sucesso);
    ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
    EXPECT_NE(e.Erros[0].Descricao.find("não traz o número do lote"), std::string::npos) << e.Erros[0].Descricao;
    EXPECT_EQ(consultas, 1);
}

// Layout 1.01's NFS-e in a query's answer is held to what Infisc's schema
// requires of its infNFSe (Id, prest, TomS, det, total): a note without one
// of them is refused naming it, no note is taken and nothing is saved, also
// for the other notes of the same answer; the whole note is taken and saved.
TEST_F(Infisc, Layout101NfseWithoutAGroupOfItsSchemaIsRefused) {
    Cidade("1.01");
    const std::string inteira = NfseDaCidade("900"), outra = NfseDaCidade("901");
    ASSERT_TRUE(Contem(inteira, "<nNFS-e>900</nNFS-e>")) << inteira;
    // Cuts out every occurrence of a group, from its start tag through its end tag. The loop
    // matters for det, which a note has once per item. The 3 covers the characters of the end tag
    // besides the name: for Id, "</Id>" is 2 + 3 = 5 long. Only start tags without attributes are
    // found.
    const auto sem = [](std::string nfse, const std::string& grupo) {
        for (size_t i; (i = nfse.find("<" + grupo + ">")) != std::string::npos;)
            nfse.erase(i, nfse.find("</" + grupo + ">", i) + grupo.size() + 3 - i);
        return nfse;
    };
    TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    // The untouched note goes first, to show that the same text is accepted; a refusal below is
    // then due to the group removed.
    ConsultarPorChave("<resPedidoNFSe>" + inteira + "</resPedidoNFSe>");
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_NE(a.Componente.NotasFiscais().FindByNFSe("900"), nullptr);
    EXPECT_EQ(a.Arquivos("-nfse.xml").size(), 1u);
    Amostra("resposta-nfse-101.xml", "<resPedidoNFSe>" + inteira + "</resPedidoNFSe>");
    for (const std::string grupo : {"Id", "prest", "TomS", "det", "total"}) {
        SCOPED_TRACE(grupo);
        const std::string parcial = sem(inteira, grupo);
        ASSERT_FALSE(Contem(parcial, "<" + grupo + ">"));
        // (alone, and after a whole note of the same answer)
        for (const std::string& notas : {parcial, outra + parcial}) {
            ConsultarPorChave("<resPedidoNFSe>" + notas + "</resPedidoNFSe>");
            EXPECT_FALSE(c.Sucesso);
            // The note's number is inside Id, so without that group the message can't name the
            // note; for the other groups it says 900. The layout appears as 1.1, the version
            // written in the document.
            EXPECT_TRUE(Contem(c.Erros.Texto(), std::string("a NFS-e ") + (grupo == "Id" ? "" : "900 ") +
                                                    "na resposta não traz o grupo " + grupo +
                                                    ", que o seu leiaute (1.1) exige; nada foi guardado."))
                << c.Erros.Texto();
            EXPECT_EQ(a.Componente.NotasFiscais().Count(), 0);
            EXPECT_TRUE(a.Arquivos("-nfse.xml").empty());
        }
    }
}

// Layout 1.00's NFS-e, which no schema here describes, is held to what it
// is read by: a note whose number, code or date, provider's CNPJ, taker's
// name, service's value or tax group is absent, empty or unreadable is
// refused naming it, and no note of the answer is taken or saved, also when
// a whole note comes first; the whole note is taken and saved.
TEST_F(Infisc, Layout100NfseWithoutAValueItIsReadByIsRefused) {
    Cidade("1.00");
    const std::string inteira = NfseDaCidade("900"), outra = NfseDaCidade("901");
    // (the first `de` after the group's start tag becomes `para`)
    const auto trocar = [&inteira](const std::string& grupo, const std::string& de, const std::string& para) {
        std::string x = inteira;
        const size_t g = x.find("<" + grupo + ">"), i = g == std::string::npos ? g : x.find(de, g);
        if (i == std::string::npos) return std::string();
        return x.replace(i, de.size(), para);
    };
    TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    ConsultarPorChave("<resPedidoNFSe>" + inteira + "</resPedidoNFSe>");
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    ASSERT_NE(a.Componente.NotasFiscais().FindByNFSe("900"), nullptr);
    EXPECT_EQ(a.Componente.NotasFiscais().FindByNFSe("900")->NFSe().Servico.Valores.ValorServicos, 300);
    EXPECT_EQ(a.Arquivos("-nfse.xml").size(), 1u);
    Amostra("resposta-nfse-100.xml", "<resPedidoNFSe>" + inteira + "</resPedidoNFSe>");
    // The common ending of the messages for an absent field or group. Rows about unreadable values
    // bring their own ending, with the value quoted, and close with a full stop, which is how the
    // check below tells them apart.
    const std::string ausente = ", sem o qual não é lida; nada foi guardado.";
    // Each row spoils one value in one way. An element holding just a blank, as cNFS-e in the
    // second row, counts as absent. Text that is present but can't be read, such as the date
    // 10/05/2024 where 2024-05-10 is expected, is reported as unreadable instead. A group is made
    // absent by renaming its tags.
    struct {
        const char *Grupo, *De, *Para, *Recusa;
    } casos[] = {
        {"Id", "<nNFS-e>900</nNFS-e>", "", "a NFS-e na resposta não traz o campo nNFS-e"},
        {"Id", "<cNFS-e>77</cNFS-e>", "<cNFS-e> </cNFS-e>", "a NFS-e 900 na resposta não traz o campo cNFS-e"},
        {"Id", "<dEmi>2024-05-10</dEmi>", "", "a NFS-e 900 na resposta não traz o campo dEmi"},
        {"Id", "<dEmi>2024-05-10</dEmi>", "<dEmi>10/05/2024</dEmi>",
         "a NFS-e 900 na resposta traz o campo dEmi ilegível ('10/05/2024'); nada foi guardado."},
        {"emit", "<CNPJ>12345678000195</CNPJ>", "", "a NFS-e 900 na resposta não traz o campo CNPJ"},
        {"TomS", "<xNome>Cliente &lt;VIP&gt;</xNome>", "", "a NFS-e 900 na resposta não traz o campo xNome"},
        {"emit", "<TomS>", "<TomadorS>", "a NFS-e 900 na resposta não traz o grupo TomS"},
        {"total", "<vServ>300.00</vServ>", "", "a NFS-e 900 na resposta não traz o campo vServ"},
        {"total", "<vServ>300.00</vServ>", "<vServ>300,00,0</vServ>",
         "a NFS-e 900 na resposta traz o campo vServ ilegível ('300,00,0'); nada foi guardado."},
        {"total", "<ISS>", "<ISSQN>", "a NFS-e 900 na resposta não traz o grupo ISS"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.De) + " > " + k.Para);
        std::string parcial = trocar(k.Grupo, k.De, k.Para);
        ASSERT_FALSE(parcial.empty()) << inteira;
        // (a group renamed: its end tag too)
        if (std::string(k.De) == "<TomS>") parcial = rtl::StringReplace(parcial, "</TomS>", "</TomadorS>", rtl::rfNone);
        if (std::string(k.De) == "<ISS>") parcial = rtl::StringReplace(parcial, "</ISS>", "</ISSQN>", rtl::rfNone);
        for (const std::string& notas : {parcial, outra + parcial}) {
            ConsultarPorChave("<resPedidoNFSe>" + notas + "</resPedidoNFSe>");
            EXPECT_FALSE(c.Sucesso);
            const std::string recusa = k.Recusa;
            // Adds the common ending unless the row's text already ends in a full stop.
            EXPECT_TRUE(Contem(c.Erros.Texto(), recusa + (recusa.back() == '.' ? "" : ausente))) << c.Erros.Texto();
            EXPECT_EQ(a.Componente.NotasFiscais().Count(), 0);
            EXPECT_TRUE(a.Arquivos("-nfse.xml").empty());
        }
    }
}

TEST_F(Infisc, Layout100RangeQuery) {
    Cidade("1.00");
    // An answer with no notes in it, which the component must report as the error X203 rather than
    // as a success.
    Responder([](const TRequisicaoTeste&) { return std::string("<resPedidoLoteNFSe></resPedidoLoteNFSe>"); });
    TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    c.Clear();
    c.InfConsultaNFSe->tpConsulta = tcPorPeriodo;
    c.InfConsultaNFSe->DataInicial = rtl::EncodeDate(2024, 5, 1);
    c.InfConsultaNFSe->DataFinal = rtl::EncodeDate(2024, 5, 31);
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X203")) << c.Erros.Texto();
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    // The period goes out as two ISO dates, both ends as given: 2024-05-01 and 2024-05-31. The
    // request element has no namespace declaration of its own, so the one checked last has to
    // stand elsewhere in the envelope.
    EXPECT_TRUE(Contem(q[0].Corpo, "<obterLoteNotaFiscalRequest><pedidoLoteNFSe xmlns=\"\" versao=\"1.0\"><CNPJ>12345678000195"
                                   "</CNPJ><emissaoInicial>2024-05-01</emissaoInicial><emissaoFinal>2024-05-31"
                                   "</emissaoFinal></pedidoLoteNFSe>"))
        << q[0].Corpo;
    EXPECT_TRUE(Contem(q[0].Corpo, "xmlns=\"http://ws.pc.gif.com.br/\""));
}

TEST_F(Infisc, AbrasfLayouts) {
    Cidade("2.03");
    TInfCancelamento k;
    k.NumeroNFSe = "900";
    k.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(Contem(a.Componente.WebService().CancelaNFSe.Erros.Texto(), "X112"))
        << a.Componente.WebService().CancelaNFSe.Erros.Texto();
    // The refusal came before sending. It also means that the one request counted below is the
    // 2.01 batch.
    EXPECT_TRUE(s.Recebidas().empty());

    // Changes the layout within the same test; the server and its list of requests stay the same.
    Cidade("2.01");
    Nota();
    Responder([](const TRequisicaoTeste&) {
        return std::string("<EnviarLoteRpsSincronoResposta><Protocolo>P1</Protocolo></EnviarLoteRpsSincronoResposta>");
    });
    a.Componente.EmitirLote("10");
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    // The batch goes out through the synchronous operation, with header and data both stating
    // 2.01. The service's namespace is on the operation, and the message inside resets it to none.
    EXPECT_TRUE(Contem(q[0].Corpo, "<RecepcionarLoteRpsSincrono xmlns=\"http://nfse.abrasf.org.br\"><nfseCabecMsg><cabecalho "
                                   "versao=\"2.01\"><versaoDados>2.01</versaoDados></cabecalho></nfseCabecMsg><nfseDadosMsg>"
                                   "<EnviarLoteRpsSincronoEnvio xmlns=\"\">"))
        << q[0].Corpo.substr(0, 800);
    EXPECT_TRUE(Contem(q[0].Corpo, "xmlns=\"http://nfse.abrasf.org.br\""));
    // The bracket is left open because the element may carry attributes.
    EXPECT_TRUE(Contem(a.Componente.NotasFiscais()[0].XmlRps, "<Rps><InfDeclaracaoPrestacaoServico"));
    Amostra("lote-201-soap.xml", q[0].Corpo);
}

// Layout 1.01 checks each message against Infisc's schema before sending: a
// note whose provider has no postal code stops there, and nothing is sent.
TEST_F(Infisc, Layout101ValidatesBeforeSending) {
    Cidade("1.01");
    Nota().Prestador.Endereco.CEP.clear();
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    EXPECT_TRUE(Contem(e.Erros.Texto(), "X800")) << e.Erros.Texto();
    // No route was registered in this test either: validation has to stop the batch before the
    // server matters.
    EXPECT_TRUE(s.Recebidas().empty());
}

TEST_F(Infisc, MissingAddressSendsNothing) {
    for (const char* v : {"1.00", "1.01", "2.01", "2.03"}) {
        // Calls the environment directly because Cidade always fills in the addresses, and here
        // both are left out. The message is expected to name the homologation address, the one for
        // the environment active in these tests.
        a.UsarCidade(4204202, "[4204202]\nNome=Chapecó\nUF=SC\nProvedor=Infisc\nVersao=" + std::string(v) + "\n");
        a.Componente.NotasFiscais().Clear();
        Nota();
        a.Componente.EmitirLote("10");
        EXPECT_TRUE(Contem(a.Componente.WebService().Emite.Erros.Texto(),
                           "do provedor Infisc para Chapecó/SC não está configurado: informe o \"Endereço de homologação\" em Parâmetros › Fiscal › NFS-e › \"Endereços...\"."))
            << v << ": " << a.Componente.WebService().Emite.Erros.Texto();
    }
    // Checked once after the loop, so it covers all four layouts.
    EXPECT_TRUE(s.Recebidas().empty());
}

}  // namespace
}  // namespace quarv::nfse::infisc
