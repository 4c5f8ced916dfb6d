// ISSLencois against the fake city server over SOAP 1.2: one RPS issued
// with the registration and password beside the escaped "Nota", the
// cancellation's checks and answer; the writer's taker group and the
// reader's two forms.
#include <gtest/gtest.h>

#include <functional>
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

namespace quarv::nfse::isslencois {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

// An empty parte is found in every text, so a check with an empty expected string would prove
// nothing.
bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// The trailing slash matters: the operation name is joined straight onto this value to form the
// action, and SetUp's route takes the name back from after the last slash.
const std::string Ns = "http://ws.lencois.test/";

// Returns the content of one apl2 element with one level of escaping undone. The "xml" argument
// therefore comes back as a document starting with <Nota, while text escaped inside that document,
// such as "Cliente &lt;A&gt;", keeps its own escapes.
std::string Parte(const std::string& corpo, const std::string& nome) {
    return teste::TextoEscapado(corpo, "<apl2:" + nome + ">", "apl2:" + nome);
}

// A SOAP 1.2 answer: the result document escaped in <op>Result.
TRespostaTeste Soap12(const std::string& operacao, const std::string& documento) {
    TRespostaTeste a;
    a.ContentType = "application/soap+xml; charset=utf-8";
    // The document goes in as text, not as child elements, so the client has to unescape it once
    // before it can parse it. The &amp; in the provider's name of NotaEmitida, for example,
    // travels as &amp;amp;.
    a.Corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/"
              "soap-envelope\"><soap:Body><" + operacao + "Response xmlns=\"" + Ns + "\"><" + operacao + "Result>" +
              xml::EscapeText("<?xml version=\"1.0\" encoding=\"utf-8\"?>" + documento) + "</" + operacao +
              "Result></" + operacao + "Response></soap:Body></soap:Envelope>";
    return a;
}

// Here 55 is the number of the NFS-e and the 7 under PAS is the number of the RPS it came from.
// There is no "PASNF" in it, the name by which the reader tells an RPS from an issued note.
// Cancellation derives its cancelled note from this text by string replacement, so the exact
// spelling of <Situacao>1</Situacao> and the single </Nota> must stay.
const std::string NotaEmitida =
    "<Nota xmlns=\"NotaFiscal-Geracao.xsd\"><Situacao>1</Situacao><Numero>55</Numero><EmissaoData>2024-03-05"
    "</EmissaoData><CodigoValidacao>AB12</CodigoValidacao><Prestador><Inscricao>12345678000195</Inscricao>"
    "<RazaoSocial>Prestador &amp; Cia</RazaoSocial><SuperSimples>0</SuperSimples><Endereco><CidadeIBGE>3526803"
    "</CidadeIBGE><Estado>SP</Estado></Endereco></Prestador><PAS><Numero>7</Numero><DataGeracao>2024-03-05"
    "</DataGeracao></PAS><Descricao>Suporte</Descricao><Tomador><Inscricao>12345678909</Inscricao><TipoPessoa>1"
    "</TipoPessoa><Endereco><CidadeIBGE>3550308</CidadeIBGE></Endereco></Tomador><ValorTotal>100.00</ValorTotal>"
    "<Aliquota>2.000000</Aliquota><RetencaoIRRF>1.00</RetencaoIRRF><RetencaoINSS>0.00</RetencaoINSS></Nota>";

// Each test fills Respostas, calls the component, and then checks both the request the server kept
// and the response object the component filled. No real service is reached, since both configured
// addresses point at the fake server.
class ISSLencois : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        e.CNPJ = "12345678000195";
        e.InscMun = "4321";
        // The markup characters make the escaping visible: the body must carry
        // s&amp;enha&lt;1&gt;. The run "enha" reads the same raw and escaped, which is why the
        // search through the saved files looks for just that piece.
        e.WSSenha = "s&enha<1>";
        // The issue test looks for 55-nfse.xml and searches the saved files for the password, so
        // saving has to be on.
        a.Componente.Configuracoes().WebServices().Salvar = true;
        // Production and homologation share one address, so the route below answers in either
        // environment. HomNameSpace carries Ns, which the envelope and the action must repeat.
        a.UsarCidade(3526803, "[3526803]\nNome=Lençóis Paulista\nUF=SP\nProvedor=ISSLencois\nProRecepcionar=" +
                                  s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") + "\nHomNameSpace=" + Ns + "\n");
        // Stops the test at once if the city's text did not lead to a provider; everything after
        // this relies on one.
        ASSERT_NE(a.Componente.Provider(), nullptr);
        // All operations arrive at the same path, so the answer is chosen by the action of the
        // request, not by its address.
        s.Rota("POST", "/ws", [this](const TRequisicaoTeste& q) {
            const std::string acao = TServidorCidade::AcaoDe(q);
            const std::string op = acao.substr(acao.rfind('/') + 1);
            // An operation without a prepared answer gets an empty entry from operator[], so the
            // client receives a well-formed envelope whose result holds only the XML declaration.
            return Soap12(op, Respostas[op]);
        });
    }
    // Adds a note to the component's own list and returns a reference to that entry, so later
    // changes through it are seen by the component. Do not use the reference after
    // NotasFiscais().Clear().
    TNFSe& Nota() {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = "7";
        // Starts out equal to the RPS number. A successful issue replaces it with 55, which is how
        // the tests tell whether an answer was read into the note.
        n.Numero = "7";
        n.DataEmissao = rtl::EncodeDate(2024, 3, 5);
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "4321";
        n.Servico.Discriminacao = "Suporte & manutenção";
        n.Servico.Valores.ValorServicos = 100;
        n.Servico.Valores.Aliquota = 2;
        // Punctuated on purpose: the RPS must carry the bare digits 12345678909.
        n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
        n.Tomador.RazaoSocial = "Cliente <A>";
        n.Tomador.Endereco.CodigoMunicipio = "3550308";
        n.Tomador.Contato.Email = "c@x.br";
        return n;
    }

    // Maps an operation name to the inner result document. The route reads it when a request
    // arrives, so a test can change the answer between calls without registering the route again.
    std::map<std::string, std::string> Respostas;
    // Members are destroyed in reverse order: the component's environment goes first, then the
    // server, then the answers its route reads. Moving Respostas below s would let the route
    // outlive its data.
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(ISSLencois, IssueOverSoap12) {
    Nota();
    // The empty <Erros/> must not count as a failure. The address is escaped as XML, so
    // &amp;c=AB12 has to come out as &c=AB12 in the response's link.
    Respostas["GerarNotaFiscal"] = "<Resultado><Erros/><Retorno><url>https://l/n?x=55&amp;c=AB12</url>" + NotaEmitida +
                                   "</Retorno></Resultado>";
    a.Componente.EmitirLote("1");
    // A reference, not a copy: the later calls in this test refill the same response object, and e
    // then shows their results.
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    const TRequisicaoTeste q = s.Recebidas().back();
    // rfind with position 0 can match only at the start, so this is a prefix test; the header goes
    // on with parameters after the media type.
    EXPECT_EQ(q.Cabecalho("Content-Type").rfind("application/soap+xml", 0), 0u) << q.Cabecalho("Content-Type");
    // SOAP 1.2 has no SOAPAction header; the action travels as a parameter of the Content-Type.
    EXPECT_TRUE(Contem(q.Cabecalho("Content-Type"), "action=\"" + Ns + "GerarNotaFiscal\"")) << q.Cabecalho("Content-Type");
    EXPECT_TRUE(Contem(q.Corpo, "http://www.w3.org/2003/05/soap-envelope"));
    EXPECT_TRUE(Contem(q.Corpo, "xmlns:apl2=\"" + Ns + "\""));
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/ISSLencois", "gerar-soap.xml", q.Corpo)));
    EXPECT_EQ(Parte(q.Corpo, "inscricaoMunicipal"), "4321");
    // Checked on the raw body because Parte would undo the escaping that this line is meant to
    // prove.
    EXPECT_TRUE(Contem(q.Corpo, "<apl2:validacao>s&amp;enha&lt;1&gt;</apl2:validacao>"));
    const std::string rps = Parte(q.Corpo, "xml");
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/ISSLencois", "rps.xml", rps)));
    // Compares only the beginning of the document, which fixes the order of the first elements,
    // the namespace, the date without a time and the taker's number without punctuation.
    EXPECT_EQ(rps.rfind("<Nota xmlns=\"NotaFiscal-Geracao.xsd\"><Versao>1.1</Versao><InscricaoMunicipal>4321"
                        "</InscricaoMunicipal><PASNF><Numero>7</Numero><Data>2024-03-05</Data></PASNF><Tomador>"
                        "<CPF_CNPJ>12345678909</CPF_CNPJ><Nome>Cliente &lt;A&gt;</Nome>",
                        0),
              0u)
        << rps;
    EXPECT_TRUE(Contem(rps, "<Aliquota>2.000000</Aliquota>"));
    // The taker's document has 11 digits, a person's CPF, hence 1. The writer test below shows 0
    // for a CNPJ.
    EXPECT_TRUE(Contem(rps, "<Particular>1</Particular>"));
    // Nota() sets neither the city of incidence nor who is responsible for the withholding. The
    // writer test sets both and gets the group.
    EXPECT_FALSE(Contem(rps, "RecolhimentoFora"));

    // The answer lands in the note and its file.
    EXPECT_EQ(e.NumeroNota, "55");
    EXPECT_EQ(e.CodigoVerificacao, "AB12");
    EXPECT_EQ(e.NumeroRps, "7");
    EXPECT_EQ(e.Link, "https://l/n?x=55&c=AB12");
    // Still one note: the answer, whose PAS number is 7, is read into the note with that RPS
    // number instead of being added as a second one.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    const TNFSe& n = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(n.Numero, "55");
    EXPECT_EQ(n.Link, e.Link);
    EXPECT_EQ(n.SituacaoNfse, snNormal);
    EXPECT_EQ(n.OptanteSimplesNacional, snNao);
    EXPECT_EQ(n.Servico.Valores.RetidoIr, snNao);
    EXPECT_EQ(n.Servico.Valores.RetidoInss, snSim);
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, tpPJforaMunicipio);
    EXPECT_EQ(n.OrgaoGerador.CodigoMunicipio, "3526803");
    // The file is named after the number the city gave, 55, not after the RPS number 7.
    ASSERT_EQ(a.Arquivos("55-nfse.xml").size(), 1u);
    // The password is in no saved file.
    for (const std::string& f : a.Arquivos()) EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), "enha")) << f;

    // Errors: the operation fails and no note is read.
    Respostas["GerarNotaFiscal"] = "<Resultado><Erros><Erro><Codigo>12</Codigo><Descricao>RPS duplicado</Descricao>"
                                   "<AvisoTecnico>Use outro número</AvisoTecnico></Erro><Erro>Só texto</Erro></Erros>"
                                   "<Retorno>" + NotaEmitida + "</Retorno></Resultado>";
    // The first issue left 55 here. Putting 7 back lets the check below show that a failed answer
    // changes nothing, even though it carries a complete note numbered 55.
    a.Componente.NotasFiscais()[0].NFSe().Numero = "7";
    a.Componente.EmitirLote("2");
    EXPECT_FALSE(e.Sucesso);
    // The two entries have different shapes: one has child elements, where AvisoTecnico becomes
    // the correction, and the other is bare text, which becomes the description.
    ASSERT_EQ(e.Erros.Count(), 2) << e.Erros.Texto();
    EXPECT_EQ(e.Erros[0].Codigo, "12");
    EXPECT_EQ(e.Erros[0].Correcao, "Use outro número");
    EXPECT_EQ(e.Erros[1].Descricao, "Só texto");
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "7");
    // Without "Retorno", without "Nota".
    Respostas["GerarNotaFiscal"] = "<Resultado><Erros/></Resultado>";
    // An empty error list is not enough for success: with no "Retorno" the operation ends in X201.
    a.Componente.EmitirLote("3");
    EXPECT_TRUE(Contem(e.Erros.Texto(), "X201")) << e.Erros.Texto();
    Respostas["GerarNotaFiscal"] = "<Resultado><Retorno><url>u</url></Retorno></Resultado>";
    // Here "Retorno" exists but holds only the address, so the failure is the later X203 instead
    // of X201.
    a.Componente.EmitirLote("4");
    EXPECT_TRUE(Contem(e.Erros.Texto(), "X203")) << e.Erros.Texto();
}

TEST_F(ISSLencois, Cancellation) {
    Nota();
    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    // A complete request. Every row of the table below takes one field away from a copy, and the
    // same k is sent unchanged afterwards.
    TInfCancelamento k;
    k.NumeroNFSe = "55";
    k.NumeroRps = 7;
    k.DataEmissaoNFSe = rtl::EncodeDate(2024, 3, 5);
    k.MotCancelamento = "Erro & <digitação>";
    k.CodCancelamento = "2";
    k.CodVerificacao = "AB12";
    struct {
        // Removes a single field, so just the check for that field can fire.
        std::function<void(TInfCancelamento&)> Tirar;
        std::string Codigo, Texto;
    } checagens[] = {
        {[](TInfCancelamento& i) { i.NumeroNFSe.clear(); }, "X108", "Número da NFSe não informado."},
        {[](TInfCancelamento& i) { i.NumeroRps = 0; }, "X102", "Número do RPS não informado. - PAS"},
        {[](TInfCancelamento& i) { i.DataEmissaoNFSe = 0; }, "X122", "Data Emissão da NFSe não informada."},
        {[](TInfCancelamento& i) { i.MotCancelamento.clear(); }, "X110", "Motivo do Cancelamento não informado."},
        {[](TInfCancelamento& i) { i.CodCancelamento.clear(); }, "X109", "Código de Cancelamento não informado."},
        {[](TInfCancelamento& i) { i.CodVerificacao.clear(); }, "X117", "Código de Verificação/Validação não informado."},
    };
    for (const auto& c : checagens) {
        // A fresh copy per row; stripping k itself would pile up missing fields and a later row
        // could report the error of an earlier one.
        TInfCancelamento i = k;
        c.Tirar(i);
        a.Componente.SolicitarCancelamento(i);
        // Exactly one error per call also shows that the list starts anew each time instead of
        // growing over the loop.
        ASSERT_EQ(r.Erros.Count(), 1) << c.Codigo;
        EXPECT_EQ(r.Erros[0].Codigo, c.Codigo);
        EXPECT_EQ(r.Erros[0].Descricao, c.Texto);
    }
    // All six refusals happen before anything is sent, which also lets the request count below
    // start from zero.
    EXPECT_TRUE(s.Recebidas().empty());

    // Turns the issued note into a cancelled one: the status goes from 1 to 0, and the
    // "Cancelamento" group is put in just before the closing tag, which occurs once in the text.
    const std::string cancelada = rtl::StringReplace(
        rtl::StringReplace(NotaEmitida, "<Situacao>1</Situacao>", "<Situacao>0</Situacao>", rtl::rfReplaceAll),
        "</Nota>", "<Cancelamento><PAS><DataGeracao>2024-03-06</DataGeracao><DataProcessamento>2024-03-06T10:11:12"
                   "</DataProcessamento></PAS><DataCancelamento>2024-03-06</DataCancelamento><MotivoCodigo>2"
                   "</MotivoCodigo></Cancelamento></Nota>",
        rtl::rfReplaceAll);
    Respostas["CancelarNotaFiscal"] = "<Resultado><Retorno>" + cancelada + "</Retorno></Resultado>";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    ASSERT_EQ(s.Recebidas().size(), 1u);
    const TRequisicaoTeste q = s.Recebidas().back();
    EXPECT_TRUE(Contem(q.Cabecalho("Content-Type"), "action=\"" + Ns + "CancelarNotaFiscal\""));
    // This operation names the registration "inscricao", while the issue calls it
    // "inscricaoMunicipal".
    EXPECT_EQ(Parte(q.Corpo, "inscricao"), "4321");
    const std::string pedido = Parte(q.Corpo, "xml");
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/ISSLencois", "cancelamento.xml", pedido)));
    // The whole document is compared, so element order counts. The reason "Erro & <digitação>"
    // loses its accents and is escaped once, giving "Erro &amp; &lt;digitacao&gt;".
    EXPECT_EQ(pedido, "<Nota xmlns=\"NotaFiscal-Cancelamento.xsd\"><Versao>1.1</Versao><InscricaoMunicipal>4321"
                      "</InscricaoMunicipal><PASNF><Numero>7</Numero><Data>2024-03-05</Data></PASNF><NotaNumero>55"
                      "</NotaNumero><CodigoValidacao>AB12</CodigoValidacao><DescricaoCancelamento>Erro &amp; "
                      "&lt;digitacao&gt;</DescricaoCancelamento><CodigoCancelamento>2</CodigoCancelamento></Nota>")
        << pedido;
    EXPECT_EQ(r.NumeroNota, "55");
    EXPECT_EQ(r.CodigoVerificacao, "AB12");
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", r.DataCanc), "2024-03-06");
    // Neither of these two texts occurs in the answer; the client supplies them once it finds the
    // cancellation.
    EXPECT_EQ(r.RetCancelamento->Situacao, "Nota Cancelada");
    EXPECT_EQ(r.RetCancelamento->Sucesso, "NFS-e Cancelada com Sucesso");
    // The note added at the start has RPS number 7, like the answer's PAS, and takes over the
    // cancelled state.
    const TNFSe& n = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(n.SituacaoNfse, snCancelado);
    EXPECT_TRUE(n.NfseCancelamento.Sucesso);

    // Without "Cancelamento": X209, the note still loaded.
    a.Componente.NotasFiscais().Clear();
    Respostas["CancelarNotaFiscal"] = "<Resultado><Retorno>" + NotaEmitida + "</Retorno></Resultado>";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(Contem(r.Erros.Texto(), "X209")) << r.Erros.Texto();
    // The list was emptied before the call, so this note can only have come from the answer, which
    // is read although the cancellation itself fails.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "55");
}

TEST_F(ISSLencois, WriterTakerAndReaderForms) {
    TNFSe& n = Nota();
    std::string x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<Particular>1</Particular>"));
    // A 14-digit CNPJ together with the state "EX" covers two rules at once: the document number
    // is left out for a taker abroad, and Particular becomes 0.
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12.345.678/0001-95";
    n.Tomador.Endereco.UF = "EX";
    n.Servico.MunicipioIncidencia = 3526803;
    // rtPrestador is written as Obrigacao 0. The reader's text further down holds 1 and gives
    // rtTomador, the other side of the same coding.
    n.Servico.ResponsavelRetencao = rtPrestador;
    x = a.Escrever(n);
    EXPECT_FALSE(Contem(x, "CPF_CNPJ"));
    EXPECT_TRUE(Contem(x, "<Particular>0</Particular>"));
    EXPECT_TRUE(Contem(x, "<RecolhimentoFora><Aliquota>2.000000</Aliquota><Obrigacao>0</Obrigacao></RecolhimentoFora>"))
        << x;
    // An empty taker must still leave its group in the document, in either of the two spellings
    // XML allows for an empty element.
    n.Tomador = {};
    x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<Tomador/>") || Contem(x, "<Tomador></Tomador>")) << x;

    // A text naming "PASNF" is an RPS; later retentions overwrite PIS and COFINS.
    const auto rps = a.Ler("<Nota><InscricaoMunicipal>4321</InscricaoMunicipal><PASNF><Numero>7</Numero><Data>"
                           "2024-03-05</Data></PASNF><Tomador><Endereco><Municipio>3526803</Municipio></Endereco>"
                           "</Tomador><ValorPIS>1.00</ValorPIS><RetencaoPIS>2.00</RetencaoPIS><RecolhimentoFora>"
                           "<Obrigacao>1</Obrigacao><Aliquota>3.5</Aliquota></RecolhimentoFora></Nota>");
    EXPECT_EQ(rps->tpXML, txmlRPS);
    EXPECT_EQ(rps->Numero, "7");
    EXPECT_DOUBLE_EQ(rps->Servico.Valores.ValorPis.ToDouble(), 2);
    EXPECT_EQ(rps->Servico.ResponsavelRetencao, rtTomador);
    // The text has no rate outside "RecolhimentoFora", so the 3.5 inside that group must reach the
    // service values.
    EXPECT_DOUBLE_EQ(rps->Servico.Valores.Aliquota, 3.5);
    // The text holds only the city code 3526803; the state and the city's name are looked up from
    // it.
    EXPECT_EQ(rps->Tomador.Endereco.UF, "SP");
    EXPECT_EQ(rps->Tomador.Endereco.xMunicipio, "Lençóis Paulista");
    const auto nfse = a.Ler("<Nota><Situacao>0</Situacao><Numero>9</Numero><RetencaoIRRF>0.00</RetencaoIRRF>"
                            "<Informacoes><Informacao>a</Informacao><Informacao>b</Informacao></Informacoes></Nota>");
    EXPECT_EQ(nfse->tpXML, txmlNFSe);
    EXPECT_EQ(nfse->SituacaoNfse, snCancelado);
    EXPECT_EQ(nfse->StatusRps, srCancelado);
    EXPECT_EQ(nfse->Servico.Valores.RetidoIr, snSim);
    // Repeated "Informacao" elements are joined with CR LF between them and none after the last.
    EXPECT_EQ(nfse->InformacoesComplementares, "a\r\nb");
    EXPECT_EQ(nfse->NomeArq, "9-nfse.xml");
}

}  // namespace
}  // namespace quarv::nfse::isslencois
