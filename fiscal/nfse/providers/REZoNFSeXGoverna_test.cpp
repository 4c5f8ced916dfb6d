// Governa against the fake city server: the batch with its per-RPS results,
// the query by RPS with its verification code and the cancellation, each
// escaped in "tem:pArquivoXML" after the header of registration, version
// and access key; the writer's regime and version forms and the readers.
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
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::governa {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Takes the inner document out of the envelope and removes that one layer of escaping, so that
// tests can compare it as plain XML.
std::string Arquivo(const std::string& corpo) { return teste::TextoEscapado(corpo, "<tem:pArquivoXML>", "tem:pArquivoXML"); }

// The start of each document sent, built from the set-up values: registration 123.456 reduced to
// its digits, VersaoArquivo 3 from the city's Params, and the key "ch&ve" escaped once, as it
// reads after Arquivo has removed the envelope's layer.
const std::string Cabecalho = "<tsCodCadBic>123456</tsCodCadBic><tsVrsArq>3</tsVrsArq><tsChvAcs>ch&amp;ve</tsChvAcs>";

// The fake server answers each SOAP operation from the Respostas map, so a test scripts the
// service by assigning a body under the operation's name before it makes the call.
class Governa : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        e.CNPJ = "12345678000195";
        e.InscMun = "123.456";
        e.WSChaveAcesso = "ch&ve";
        // Saving is switched on so that there are files in which to look for the access key.
        a.Componente.Configuracoes().WebServices().Salvar = true;
        Cidade("1.01");
        // The handler captures the fixture and reads the map when a request arrives, so a later
        // assignment changes the next answer. An operation with no entry gets an empty result,
        // because operator[] inserts one.
        s.Rota("POST", "/governa", [this](const TRequisicaoTeste& q) {
            const std::string acao = TServidorCidade::AcaoDe(q);
            const std::string op = acao.substr(acao.rfind('/') + 1);
            // The service returns its XML as text inside the Result element, hence the escaping.
            return TServidorCidade::Soap11("<" + op + "Response xmlns=\"http://tempuri.org/\"><" + op + "Result>" +
                                           xml::EscapeText(Respostas[op]) + "</" + op + "Result></" + op + "Response>");
        });
    }
    // Loads the city entry with the given version. A test may call it again halfway to switch the
    // layout, but there a failed assertion leaves only this helper, not the test.
    void Cidade(const std::string& versao) {
        a.UsarCidade(5221858, "[5221858]\nNome=Valparaíso de Goiás\nUF=GO\nProvedor=Governa\nVersao=" + versao +
                                  "\nParams=VersaoArquivo:3|VersaoImpressao:2\nProRecepcionar=" + s.Url("/governa") +
                                  "\nHomRecepcionar=" + s.Url("/governa") + "\n");
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    // Adds a note with one item and returns it by reference for further changes. The rate 2.5 and
    // the PIS of 1.5 show up later as "2,50" and "1,50", with a decimal comma and two places.
    TNFSe& Nota(const std::string& rps) {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = rps;
        n.DataEmissao = n.Competencia = rtl::EncodeDate(2024, 3, 5);
        n.RegRec = regMovimento;
        n.FrmRec = frmNormal;
        n.Servico.CodigoTributacaoMunicipio = "0107";
        n.Servico.Valores.Aliquota = 2.5;
        n.Servico.Valores.ValorPis = rtl::Currency::FromDouble(1.5);
        n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
        n.Tomador.RazaoSocial = "Cliente & Filhos";
        n.Tomador.Endereco.UF = "GO";
        n.Tomador.Endereco.CodigoMunicipio = "5221858";
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Descricao = "Suporte";
        i.ValorUnitario = 100;
        return n;
    }

    // Declared before the server because members are destroyed in reverse order: the map then
    // outlives the server whose handler reads it.
    std::map<std::string, std::string> Respostas;
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(Governa, BatchQueryAndCancellation) {
    Nota("7");
    Nota("8");
    // RPS 7 is accepted with flag V and a note number. RPS 8 is refused with flag E, and its
    // message stands as loose text after an empty tsDesOco, where the reader must still find it.
    Respostas["RecepcionarLoteRps"] =
        "<tcRetornoLoteRps><tcValidaLoteRps><tsFlgEtt>V</tsFlgEtt></tcValidaLoteRps><tcRetRps><tcInfRetRps><tsNumRps>7"
        "</tsNumRps><tsNumNot>900</tsNumNot><tsCodVer>CV1</tsCodVer><tsFlgRet>V</tsFlgRet><tsDesOco>OK</tsDesOco>"
        "</tcInfRetRps><tcInfRetRps><tsNumRps>8</tsNumRps><tsFlgRet>E</tsFlgRet><tsDesOco></tsDesOco>Tomador inválido"
        "</tcInfRetRps></tcRetRps></tcRetornoLoteRps>";
    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    // One refused RPS makes the whole batch unsuccessful, yet both results stay in Resumos, so the
    // accepted note 900 is not lost.
    EXPECT_FALSE(e.Sucesso);
    ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
    EXPECT_EQ(e.Erros[0].Codigo, "E");
    EXPECT_TRUE(Contem(e.Erros[0].Descricao, "Tomador inválido")) << e.Erros[0].Descricao;
    ASSERT_EQ(e.Resumos.Count(), 2);
    EXPECT_EQ(e.Resumos[0].NumeroNota, "900");
    EXPECT_EQ(e.Resumos[0].CodigoVerificacao, "CV1");
    // The single fields of the response hold the last result read, here the refused RPS 8.
    EXPECT_EQ(e.NumeroRps, "8");
    EXPECT_EQ(e.Situacao, "E");
    ASSERT_EQ(s.Recebidas().size(), 1u);   // no batch query follows
    const TRequisicaoTeste q = s.Recebidas().back();
    EXPECT_EQ(TServidorCidade::AcaoDe(q), "http://tempuri.org/RecepcionarLoteRps");
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/Governa", "lote-soap.xml", q.Corpo)));
    // This looks at the raw envelope, where the batch must appear as escaped text and not as
    // nested elements.
    EXPECT_TRUE(Contem(q.Corpo, "<tem:RecepcionarLoteRps><tem:pArquivoXML>&lt;tcLoteRps&gt;&lt;tsCodCadBic&gt;"));
    const std::string lote = Arquivo(q.Corpo);
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/Governa", "lote.xml", lote)));
    EXPECT_EQ(lote.rfind("<tcLoteRps>" + Cabecalho + "<tcRps><tcInfRps><tsNumRps>7</tsNumRps>", 0), 0u) << lote;
    EXPECT_TRUE(Contem(lote, "<tsNomTmd>Cliente &amp; Filhos</tsNomTmd>"));
    EXPECT_TRUE(Contem(lote, "<tsPerAlq>2,50</tsPerAlq>"));
    EXPECT_TRUE(Contem(lote, "<tsVlrPIS>1,50</tsVlrPIS>"));
    // The 2 comes from VersaoImpressao in the city's Params.
    EXPECT_TRUE(Contem(lote, "<tsVrsImp>2</tsVrsImp>"));
    // This is the form of version 1.01: month and year of competence stand before the issue date.
    // The other test checks the order used by 1.00.
    EXPECT_TRUE(Contem(lote, "<tsRegRec>00</tsRegRec><tsFrmRec>00</tsFrmRec><tsMesCmp>03</tsMesCmp><tsAnoCmp>2024"
                             "</tsAnoCmp><tsDatEmsRps>20240305</tsDatEmsRps>"))
        << lote;
    // Nota sets neither UFPrestacao nor CodigoMunicipio on the service, and state and city are
    // still written.
    EXPECT_TRUE(Contem(lote, "<tsEstServ>GO</tsEstServ><tsMunSvc>5221858</tsMunSvc>"));
    EXPECT_TRUE(Contem(lote, "<tcItensRps><tcItemRps><tsSeqItem>1</tsSeqItem><tsDesSvc>Suporte</tsDesSvc>"
                             "<tsVlrUnt>100,00</tsVlrUnt></tcItemRps></tcItensRps>"));
    EXPECT_FALSE(Contem(lote, "xmlns"));
    // The access key, escaped twice in the envelope, is in no saved file.
    ASSERT_FALSE(a.Arquivos("soap.xml").empty());
    // The assertion just above keeps this loop from passing merely because nothing was saved. The
    // three forms are the key as typed, escaped once in the document and escaped twice in the
    // envelope.
    for (const std::string& f : a.Arquivos())
        for (const char* forma : {"ch&ve", "ch&amp;ve", "ch&amp;amp;ve"}) EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), forma)) << f;

    // A validation message not flagged "V".
    Respostas["RecepcionarLoteRps"] = "<tcRetornoLoteRps><tcValidaLoteRps><tsFlgEtt>X</tsFlgEtt><tsDesOco>Chave"
                                      "</tsDesOco></tcValidaLoteRps></tcRetornoLoteRps>";
    a.Componente.EmitirLote("2");
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Descricao, "Chave");

    // The query by RPS needs the number and the verification code.
    const TNFSeConsultaNFSeporRpsResponse& c = a.Componente.WebService().ConsultaNFSeporRps;
    a.Componente.ConsultarPorRps("", "", "1", "CV1");
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X102"));
    // The number is given but the fourth argument, the verification code, is left out, which gives
    // X117.
    a.Componente.ConsultarPorRps("7", "", "1");
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X117"));
    Respostas["RecepcionarConsultaRPS"] = "<tcRetornoConsultaRPS><tcRetConsultaRPS><tcInfRetConsultaRPS><tsNumRps>7"
                                          "</tsNumRps><tsNumNot>900</tsNumNot><tsCodVer>CV1</tsCodVer><tsFlgRet>V"
                                          "</tsFlgRet><tsDesOco>Emitida</tsDesOco></tcInfRetConsultaRPS>"
                                          "</tcRetConsultaRPS></tcRetornoConsultaRPS>";
    a.Componente.ConsultarPorRps("7", "", "1", "CV1");
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_EQ(c.NumeroNota, "900");
    EXPECT_EQ(c.DescSituacao, "Emitida");
    // An exact comparison, so an additional element or another order in the query fails the test.
    EXPECT_EQ(Arquivo(s.Recebidas().back().Corpo), "<tcConsultaRPS>" + Cabecalho +
                                                       "<tcInfConsultaRPS><tsNumRPS>7</tsNumRPS><tsCodVer>CV1</tsCodVer>"
                                                       "</tcInfConsultaRPS></tcConsultaRPS>");

    // The cancellation: its checks, then its result, the note flagged valid.
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    TInfCancelamento ic;
    // Remembers how many requests have gone out, to prove below that the three incomplete
    // cancellations are stopped before anything is sent.
    const size_t enviados = s.Recebidas().size();
    // The checks run in a fixed order, and each step fills in just the field the last one lacked:
    // number (X108), verification code (X117), then reason (X110).
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X108"));
    ic.NumeroNFSe = "900";
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X117"));
    ic.CodVerificacao = "CV1";
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X110"));
    EXPECT_EQ(s.Recebidas().size(), enviados);
    // The angle brackets show that free text is escaped inside the document, apart from the
    // envelope's own escaping.
    ic.MotCancelamento = "Valor <errado>";
    Respostas["RecepcionarLoteNotasCanceladas"] = "<tcRetornoLoteCancelamento><tcRetNotCan><tcInfRetNotCan><tsNumNot>900"
                                                  "</tsNumNot><tsFlgRet>V</tsFlgRet><tsDesOco>Cancelada</tsDesOco>"
                                                  "</tcInfRetNotCan></tcRetNotCan></tcRetornoLoteCancelamento>";
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    EXPECT_EQ(k.Situacao, "V");
    ASSERT_EQ(k.Resumos.Count(), 1);
    const std::string canc = Arquivo(s.Recebidas().back().Corpo);
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/Governa", "cancelamento.xml", canc)));
    EXPECT_EQ(canc, "<tcLoteCancelamento>" + Cabecalho + "<tcNotCan><tcInfNotCan><tsNumNot>900</tsNumNot><tsCodVer>CV1"
                    "</tsCodVer><tsDesMotCan>Valor &lt;errado&gt;</tsDesMotCan></tcInfNotCan></tcNotCan>"
                    "</tcLoteCancelamento>");
    // A well-formed answer whose result group holds no entry must not count as a success; it gives
    // X203.
    Respostas["RecepcionarLoteNotasCanceladas"] = "<tcRetornoLoteCancelamento><tcRetNotCan/></tcRetornoLoteCancelamento>";
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X203"));
    Respostas["RecepcionarLoteNotasCanceladas"] = "";
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X201")) << k.Erros.Texto();
}

// Uses the writer and the readers directly through the environment; no request is sent.
TEST_F(Governa, WriterFormsAndReaders) {
    TNFSe& n = Nota("7");
    std::string x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<tsMesCmp>03</tsMesCmp><tsAnoCmp>2024</tsAnoCmp><tsDatEmsRps>20240305</tsDatEmsRps>"));
    // Only the city entry is reloaded; the same note is written again, so the change in layout
    // comes from the version alone. In 1.00 the issue date comes first, then year and month under
    // the names tsAnoCpt and tsMesCpt.
    Cidade("1.00");
    x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<tsDatEmsRps>20240305</tsDatEmsRps><tsAnoCpt>2024</tsAnoCpt><tsMesCpt>03</tsMesCpt>")) << x;
    // A place of service set on the note itself takes precedence over the one written before.
    n.Servico.UFPrestacao = "SP";
    n.Servico.CodigoMunicipio = "3550308";
    x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<tsEstServ>SP</tsEstServ><tsMunSvc>3550308</tsMunSvc>"));
    // Without a regime the writer switches to another set of elements: tsFrmTrb and tsTipRec
    // appear, while the issue date and the place of service vanish.
    n.RegRec = regNenhum;
    n.TipoRecolhimento = "A";
    // Nota already added one item, so 20 more make 21, one above the limit. The writer still
    // writes the twenty-first and only adds an alert.
    for (int i = 0; i < 20; ++i) n.Servico.ItemServico.New().ValorUnitario = 1;
    std::string alertas;
    x = a.Escrever(n, &alertas);
    EXPECT_TRUE(Contem(x, "<tsFrmTrb>11</tsFrmTrb><tsTipRec>A</tsTipRec>"));
    EXPECT_FALSE(Contem(x, "tsDatEmsRps"));
    EXPECT_FALSE(Contem(x, "tsEstServ"));
    EXPECT_TRUE(Contem(x, "<tsSeqItem>21</tsSeqItem>"));
    EXPECT_TRUE(Contem(alertas, "Máximo 20")) << alertas;
    n.Servico.ItemServico.Clear();
    x = a.Escrever(n);
    // With no items the group is still written, and both spellings of an empty element are
    // accepted.
    EXPECT_TRUE(Contem(x, "<tcItensRps/>") || Contem(x, "<tcItensRps></tcItensRps>")) << x;

    // The RPS reader: the items make the service value and the ISS; a
    // withheld form withholds it.
    const auto rps = a.Ler("<tcRps><tcInfRps><tsNumRps>7</tsNumRps><tsCodAti>0107</tsCodAti><tsPerAlq>2,00</tsPerAlq>"
                           "<tsVlrDsc>10,00</tsVlrDsc><tsFrmRec>01</tsFrmRec><tsDatEmsRps>20240305</tsDatEmsRps>"
                           "<tcItensRps><tcItemRps><tsVlrUnt>60,00</tsVlrUnt></tcItemRps><tcItemRps><tsVlrUnt>50.00"
                           "</tsVlrUnt></tcItemRps></tcItensRps></tcInfRps></tcRps>");
    EXPECT_EQ(rps->tpXML, txmlRPS);
    EXPECT_EQ(rps->Servico.CodigoTributacaoMunicipio, "0107");
    EXPECT_DOUBLE_EQ(rps->Servico.Valores.ValorServicos.ToDouble(), 110);
    EXPECT_DOUBLE_EQ(rps->Servico.Valores.BaseCalculo.ToDouble(), 100);
    EXPECT_DOUBLE_EQ(rps->Servico.Valores.ValorIss.ToDouble(), 2);
    EXPECT_EQ(rps->Servico.Valores.IssRetido, stRetencao);
    EXPECT_DOUBLE_EQ(rps->Servico.Valores.ValorLiquidoNfse.ToDouble(), 98);
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", rps->DataEmissao), "2024-03-05");
    // The NFS-e is recognised by its Nfse element below another root. Two units at 10,00 make the
    // net value 20, and CodAti lands in CodigoCnae, whereas the RPS reader puts tsCodAti into
    // CodigoTributacaoMunicipio.
    const auto nfse = a.Ler("<r><Nfse><NumNot>900</NumNot><CodAti>6201</CodAti><ItemNfse><QdeSvc>2</QdeSvc><VlrUnt>"
                            "10,00</VlrUnt></ItemNfse></Nfse></r>");
    EXPECT_EQ(nfse->tpXML, txmlNFSe);
    EXPECT_EQ(nfse->Numero, "900");
    EXPECT_EQ(nfse->Servico.CodigoCnae, "6201");
    ASSERT_EQ(nfse->Servico.ItemServico.Count(), 1);
    EXPECT_DOUBLE_EQ(nfse->Servico.Valores.ValorLiquidoNfse.ToDouble(), 20);
}

}  // namespace
}  // namespace quarv::nfse::governa
