// The members with layouts of their own cancel a note only on their
// service's verdict: each answers the cancellation here as its layout has
// it, built below from the layout's elements alone, and an answer that
// refuses, or is empty, or confirms another note, or leaves the note in
// another situation keeps the NFS-e authorised, saying why.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::cancelamento_proprio {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

// Start of the text expected when an answer neither confirms the cancellation nor explains itself;
// the reason comes after it. An answer with the service's own refusal is matched on that message
// instead, such as "E10 - Nota paga".
const std::string NaoConfirmado = "O provedor não confirmou o cancelamento: ";
// End of the same texts. A case that expects this piece alone leaves the reason open and checks
// just that the note is said to remain authorised.
const std::string Autorizada = "; a NFS-e continua autorizada.";

// Escapes nothing, so a result can be the content of another call: E("a", E("b", "1")) gives
// "<a><b>1</b></a>". A document that has to travel as text inside an element must go through
// xml::EscapeText first.
std::string E(const std::string& nome, const std::string& conteudo) { return "<" + nome + ">" + conteudo + "</" + nome + ">"; }

// ---- Each member's answer, from its layout ----------------------------------------------------

// Conam's "Sdt_retornocancelanfe": the protocol and its "Message" list.
std::string Conam(const std::string& protocolo, const std::vector<std::pair<std::string, std::string>>& mensagens = {}) {
    // The list is built first so that an empty m shows there is nothing to wrap. Without messages
    // "Messages" is left out, not written empty, and an empty protocol is dropped the same way;
    // Conam("") is therefore the bare root element.
    std::string m;
    for (const auto& [id, d] : mensagens) m += E("Message", E("Id", id) + E("Description", d));
    return E("Sdt_retornocancelanfe", (protocolo.empty() ? "" : E("PrtCSerRps", protocolo)) +
                                          (m.empty() ? "" : E("Messages", m)));
}
// CTAConsult's and SigISSWeb's: "protocolo", "codigoStatus" and "erros".
std::string Protocolo(const std::string& raiz, const std::string& protocolo, const std::string& erros = {}) {
    // codigoStatus is 200 in refused answers as well as confirmed ones, so that status can't be
    // what tells them apart. A protocol of one blank is not empty() and does get its element,
    // which the "protocolo em branco" case depends on.
    return E(raiz, (protocolo.empty() ? "" : E("protocolo", protocolo)) + E("codigoStatus", "200") +
                       (erros.empty() ? "" : E("erros", erros)));
}
std::string Erro(const std::string& codigo, const std::string& descricao) {
    // The member has to report these two as code, " - " and description: "E3" with "Nota já
    // cancelada" is expected as "E3 - Nota já cancelada". SigISSWeb's success also arrives in this
    // shape, with code 0.
    return E("erro", E("codigo", codigo) + E("descricao", descricao));
}
// EL's note of the answer (escaped inside "return", as the service sends it).
std::string EL(const std::string& numero, const std::string& situacao) {
    // Escaped here as a whole because EL's route puts the answer inside "return" as it is.
    // dataProcessamento has to agree with the Data of the EL entry, 2024-03-02 10:40, since that
    // is the date the test expects to find recorded.
    return xml::EscapeText(E("nfeRpsNotaFiscal", E("idNota", "ID" + numero) + E("numero", numero) +
                                                     E("rpsNumero", "15") +
                                                     E("dataProcessamento", "2024-03-02T10:40:00") +
                                                     E("situacao", situacao)));
}
// GeisWeb's "Nfse" of the answer.
std::string Geis(const std::string& numero, const std::string& lancamento) {
    // Left unescaped so that several notes can be joined with +; the route wraps and escapes them
    // together. DataLancamento is in each note, yet the GeisWeb entry gives no Data, so the test
    // also holds that this day is not recorded as the cancellation's.
    return E("Nfse", E("IdentificacaoNfse", E("NumeroNfse", numero) + E("CodigoVerificacao", "CV" + numero) +
                                                E("NumeroRps", "7")) +
                         E("DataLancamento", "06/03/2024") +
                         E("Servico", E("Valores", E("ValorServicos", "100,00")) + E("CodigoServico", "107") +
                                          (lancamento.empty() ? "" : E("TipoLancamento", lancamento))));
}
// Governa's result of one note.
std::string Governa(const std::string& numero, const std::string& flag, const std::string& ocorrencia) {
    // An empty flag still writes an empty tsFlgRet, where other builders drop the element. The
    // "sem marca" case relies on that: an element present without text has to count as no flag.
    return E("tcInfRetNotCan", E("tsNumNot", numero) + E("tsCodVer", "CV1") + E("tsFlgRet", flag) +
                                   E("tsDesOco", ocorrencia));
}

// Equiplano's "esCancelarNfseResposta" (its children unqualified, as its
// schema has them), escaped inside "return".
std::string Equiplano(const std::string& conteudo) {
    // The es prefix is declared and used on the root alone. As the result is already escaped, the
    // route must not escape it again, and the schema check has to unescape it before it has a
    // document to validate.
    return xml::EscapeText("<?xml version=\"1.0\" encoding=\"UTF-8\"?><es:esCancelarNfseResposta "
                           "xmlns:es=\"http://www.equiplano.com.br/esnfs\">" + conteudo + "</es:esCancelarNfseResposta>");
}
// Infisc's "resCancelaNFSe".
std::string Infisc(const std::string& chave, const std::string& sit, const std::string& motivo = {}) {
    // dhRecbto is fixed and has to match the Data of the Infisc entry. "mot" is written just when
    // a reason is given, so the same sit 200 can be tried both ways: with a reason, that text is
    // the expected error; without one, the situation's number is.
    return "<resCancelaNFSe versao=\"1.0\">" + E("CNPJ", "12345678000195") + E("chvAcessoNFS-e", chave) +
           E("dhRecbto", "2024-05-11 08:00:00") + E("nProt", "PR1") + E("sit", sit) +
           (motivo.empty() ? "" : E("mot", motivo)) + "</resCancelaNFSe>";
}
// ISSFortaleza's answer: Sucesso and DataHora at the root, or its messages.
std::string Fortaleza(const std::string& conteudo) {
    // The default namespace on the root also covers the children, which E() writes without a
    // prefix. The result is plain XML; the route escapes it.
    return "<CancelarNfseResposta xmlns=\"http://www.ginfes.com.br/servico_cancelar_nfse_resposta\">" + conteudo +
           "</CancelarNfseResposta>";
}

// ISSDSF's "RetornoCancelamentoNFSe": its header's Sucesso, then the
// cancelled notes or the errors.
std::string Dsf(const std::string& sucesso, const std::string& resto) {
    // The prefix is on the root only, so the children belong to no namespace. sucesso and resto
    // are independent, which lets a case say Sucesso true without any list of notes.
    return "<ns1:RetornoCancelamentoNFSe xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\">" +
           E("Cabecalho", E("CodCidade", "6291") + E("Sucesso", sucesso) + E("CPFCNPJRemetente", "12345678000195") +
                              E("Versao", "1")) +
           resto + "</ns1:RetornoCancelamentoNFSe>";
}
std::string DsfNota(const std::string& numero) {
    // The verification code follows from the number: "900" gives "CV900", the code the ISSDSF
    // request carries, while "901" differs from the request in both.
    return E("Nota", E("InscricaoMunicipalPrestador", "123456") + E("NumeroNota", numero) +
                         E("CodigoVerificacao", "CV" + numero) + E("MotivoCancelamento", "Erro"));
}

// Simple's "tCancelamentoNota": its header, then the cancellations' returns.
std::string Simple(const std::string& cabecalho, const std::string& retorno) {
    // Each half disappears when its argument is empty, so a case can put the verdict in the header
    // alone, in the return alone, or in neither.
    return E("tCancelamentoNota", (cabecalho.empty() ? "" : E("Cabecalho", E("Sucesso", cabecalho))) +
                                      (retorno.empty() ? "" : E("CancelamentoNota", E("sRetornoCanc", retorno))));
}

// Giap's "nfeResposta": the note's status and its number.
std::string Giap(const std::string& status, const std::string& numero, const std::string& mensagem = {}) {
    // mensagem is inserted as markup, after the status and inside "notaFiscal", so the caller
    // writes the whole "messages" element. An empty number or status removes its element instead
    // of leaving it blank.
    return E("nfeResposta", E("NumeroLote", "7") +
                                E("notaFiscal", (numero.empty() ? "" : E("numeroNota", numero)) +
                                                    (status.empty() ? "" : E("statusEmissao", status)) + mensagem));
}

// Bauhaus's JSON answer: its "DadosNfse" with the note and the day.
std::string Bauhaus(const std::string& dados) { return dados.empty() ? "{}" : "{\"DadosNfse\":{" + dados + "}}"; }
// SigISS's RPC answer: its "RetornoNota" (typed as the service types it)
// and its "DescricaoErros".
std::string SigISSItem(const std::string& nome, const std::string& tipo, const std::string& valor) {
    // Uses the xsi and xsd prefixes without declaring them, so an item resolves only inside the
    // root element that SigISS() opens.
    return "<" + nome + " xsi:type=\"xsd:" + tipo + "\">" + valor + "</" + nome + ">";
}
std::string SigISS(const std::string& resultado, const std::string& nota, const std::string& erro = {}) {
    std::string r = "<ns1:CancelarNotaResponse xmlns:ns1=\"urn:sigiss_ws\" "
                    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    // With neither result nor note the group itself is missing, which is a different refusal from
    // a group that lacks its Resultado: the first is expected to name RetornoNota, the second
    // Resultado.
    if (!resultado.empty() || !nota.empty())
        r += "<RetornoNota>" + (resultado.empty() ? "" : SigISSItem("Resultado", "int", resultado)) +
             (nota.empty() ? "" : SigISSItem("Nota", "int", nota)) + "</RetornoNota>";
    // The refusal's text goes into DescricaoProcesso, while DescricaoErro holds just
    // "Cancelamento". The "recusada" case looks for the former, so a member reading DescricaoErro
    // alone would fail it.
    if (!erro.empty())
        r += "<DescricaoErros><item>" + SigISSItem("id", "string", "E12") +
             SigISSItem("DescricaoProcesso", "string", erro) + SigISSItem("DescricaoErro", "string", "Cancelamento") +
             "</item></DescricaoErros>";
    return r + "</ns1:CancelarNotaResponse>";
}
// WebFisco's "okk" inside the RPC "return".
std::string WebFisco(const std::string& okk) {
    // okk goes in unescaped, so an address given here can't hold a bare "&".
    return "<ns1:CancelaNfeResponse xmlns:ns1=\"urn:teste\"><return><item>" + E("okk", okk) +
           "</item></return></ns1:CancelaNfeResponse>";
}
// SoftPlan's cancelled note, or its "message".
std::string SoftPlan(const std::string& conteudo) { return E("xmlNfpse", conteudo); }

// IPM's "retorno": its messages ("codigo" of five digits, " - ", the
// text) and the notes it gives back.
// Written as IPM writes it, in the ISO-8859-1 it declares.
std::string IPM(const std::string& codigo, const std::string& numero = {}) {
    // The literals are UTF-8 but the prolog declares ISO-8859-1, so the bytes are converted to
    // match it. Without that, the accent in "já" would reach the parser as two characters and the
    // refusal's text would not be found. With both arguments empty just the root remains.
    return rtl::FromUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><retorno>" +
           (codigo.empty() ? "" : E("mensagem", E("codigo", codigo))) +
           (numero.empty() ? ""
                           : E("nfse", E("nf", E("numero_nfse", numero) + E("serie_nfse", "1") +
                                                   E("data_nfse", "02/03/2024") + E("hora_nfse", "10:40:00") +
                                                   E("situacao_codigo_nfse", "2")) +
                                           E("rps", E("nro_recibo_provisorio", "15")))) +
                             "</retorno>",
                         rtl::TEncoding::ISO8859_1);
}

// CTA's "GerarNfseResposta": its messages under "a", or the notes it
// gives back.
std::string CTA(const std::string& numero, const std::string& mensagem = {}) {
    // The note uses inner names that IPM's has too, but with "rps" before "nf" and no XML
    // declaration. Messages carry no code here, so the expected error is the bare text.
    return "<GerarNfseResposta>" + (mensagem.empty() ? "" : E("a", E("mensagem", mensagem))) +
           (numero.empty() ? ""
                           : E("nfse", E("rps", E("nro_recibo_provisorio", "15")) +
                                           E("nf", E("numero_nfse", numero) + E("situacao_codigo_nfse", "2")))) +
           "</GerarNfseResposta>";
}

// The member's city, its services at the fake server's path.
void Cidade(TAmbienteNFSe& a, TServidorCidade& s, int codigo, const std::string& linha, const std::string& caminho) {
    // Production and homologation get the same address, so the member reaches the fake server in
    // either environment. linha is a run of "key=value" lines joined by line breaks, without one
    // at its end. Members that need a provider section of their own call UsarCidade with the full
    // text instead.
    a.UsarCidade(codigo, "[" + std::to_string(codigo) + "]\n" + linha + "\nProRecepcionar=" + s.Url(caminho) +
                             "\nHomRecepcionar=" + s.Url(caminho) + "\n");
}

// ---- The members ------------------------------------------------------------------------------

struct TCaso {
    // Resposta holds the part that varies between cases; the member's route adds the envelope
    // around it, escaping it where the helper has not done so. Cases are written by position, so
    // the order of these fields matters.
    std::string Nome, Resposta;
    // True means that this answer by itself must cancel the note, without errors. False means that
    // the note must stay as it was and the errors must contain Texto.
    bool Confirma;
    // Searched for anywhere in the errors, so a fragment is enough.
    std::string Texto;   // what the refusal says (a confirmed one: none)
    // Set on cases of members that name an Esquema. Answers that lack something the schema may
    // demand, such as a bare root, are left unflagged and skip that check.
    bool NoEsquema = false;   // valid by the member's answer schema
};

// One provider's setup, request and answers, filled by position. Data and Esquema come last and
// have defaults, so entries that need neither end after their cases.
struct TMembro {
    // Also goes into the test environment's name and the names of the stored samples. The test
    // compares it with "Equiplano" to decide whether to unescape an answer, so renaming that entry
    // would break its schema check.
    std::string Nome;
    // The city, the emitter's credentials and the fake service's routes,
    // which answer with the case's text in the member's transport.
    std::function<void(TAmbienteNFSe&, TServidorCidade&, const std::string&)> Preparar;
    // Adds what the member's request carries beyond the number; NumeroNFSe is already "900" when
    // this runs.
    std::function<void(TInfCancelamento&)> Pedido;
    // Run in this order against one component and one server, so a confirming case that follows
    // refusals also shows that their errors did not linger.
    std::vector<TCaso> Casos;
    // The date a confirmed cancellation is recorded on (none: the shop's
    // clock), and the answer's schema where one is published.
    rtl::TDateTime Data = 0;
    // Path below schemas/nfse in the data folder. Read just for cases flagged NoEsquema.
    std::string Esquema = {};
};

// Routes capture r by reference. r is itself a reference to the test's string, so a route goes on
// reading that string after Preparar has returned, and assigning the next case's answer is enough
// to change what the server sends. Local strings such as ns and lot are captured by copy, because
// they end with Preparar.
std::vector<TMembro> Membros() {
    std::vector<TMembro> m;
    // Either a protocol or a message whose Id is "EXITO" has to cancel. "Arquivo Aceito" is a
    // message as well but no verdict, so an answer with it alone must leave the note authorised.
    // Another Id, such as "E10", is a refusal reported with its code.
    m.push_back({"Conam",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
                     e.CNPJ = "12345678000195";
                     e.WSUser = "usuario";
                     e.WSSenha = "contribuinte";
                     Cidade(a, s, 3501608, "Nome=Americana\nUF=SP\nProvedor=Conam", "/ws");
                     // The answer is the SOAP body itself here, with no operation wrapper and no
                     // escaping, unlike members whose document travels as text.
                     s.Rota("POST", "/ws", [&r](const TRequisicaoTeste&) { return TServidorCidade::Soap11(r); });
                 },
                 [](TInfCancelamento& c) {
                     c.SerieNFSe = "E";
                     c.NumeroRps = 1;
                     c.SerieRps = "001";
                     c.ValorNFSe = 100;
                     c.MotCancelamento = "Erro";
                 },
                 {
                     {"vazia", Conam(""), false, NaoConfirmado + "a resposta não traz o protocolo (PrtCSerRps)"},
                     {"só o aviso", Conam("", {{"Arquivo Aceito", "Recebido"}}), false, Autorizada},
                     {"recusada", Conam("", {{"E10", "Nota paga"}}), false, "E10 - Nota paga"},
                     {"protocolo", Conam("C1"), true, ""},
                     {"êxito", Conam("", {{"EXITO", "Nota cancelada"}}), true, ""},
                 }});
    // The protocol is the sole confirmation tried here. An answer with codigoStatus 200 but no
    // protocol is a refusal, and a blank protocol counts as none.
    m.push_back({"CTAConsult",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
                     e.CNPJ = "12345678000195";
                     e.WSChaveAutoriz = "tok";
                     // The city's job is to select the provider. Several entries reuse this code
                     // with other providers, which works because the test builds a new environment
                     // for each member.
                     Cidade(a, s, 3550308, "Nome=São Paulo\nUF=SP\nProvedor=CTAConsult", "/cta");
                     s.Rota("POST", "/cta", [&r](const TRequisicaoTeste&) {
                         // The document travels as escaped text with an XML declaration of its own
                         // inside "return", so the member has to unwrap the envelope and then
                         // parse a second document.
                         return TServidorCidade::Soap11("<ns2:executarResponse xmlns:ns2=\"http://ws.cta.test/\"><return>" +
                                                        xml::EscapeText("<?xml version=\"1.0\"?>" + r) +
                                                        "</return></ns2:executarResponse>");
                     });
                 },
                 [](TInfCancelamento& c) {
                     // The note is identified by its key and issue date here, besides the number
                     // set for each member.
                     c.ChaveNFSe = "K9";
                     c.DataEmissaoNFSe = rtl::EncodeDateTime(2024, 3, 5, 10, 11, 12, 0);
                 },
                 {
                     {"sem protocolo", Protocolo("retornoCancelamentoNfseLote", ""), false,
                      NaoConfirmado + "a resposta não traz o protocolo do cancelamento (protocolo)" + Autorizada},
                     {"protocolo em branco", Protocolo("retornoCancelamentoNfseLote", " "), false, Autorizada},
                     {"recusada", Protocolo("retornoCancelamentoNfseLote", "", Erro("E3", "Nota já cancelada")), false,
                      "E3 - Nota já cancelada"},
                     {"protocolo", Protocolo("retornoCancelamentoNfseLote", "P2"), true, ""},
                 }});
    // Success can come disguised as an error entry: code 0 with "Operação concluída com sucesso"
    // has to cancel, and so does a protocol. Treating any "erro" as a refusal would fail the first
    // of these. A real refusal, such as E5, keeps its code in the message.
    m.push_back({"SigISSWeb",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
                     e.CNPJ = "12345678000195";
                     e.WSUser = "12345678909";
                     e.WSSenha = "senha";
                     Cidade(a, s, 3541406, "Nome=Presidente Prudente\nUF=SP\nProvedor=SigISSWeb", "/");
                     // The login has a fixed answer, independent of the case, so a refusal in a
                     // case comes from the cancellation's answer and not from the session. The
                     // token is sent as plain text.
                     s.Rota("POST", "/rest/login",
                            [](const TRequisicaoTeste&) { return TServidorCidade::Texto("Bearer abc.def", "text/plain"); });
                     // "*" takes a GET on whatever path the member builds, so this test checks the
                     // reading of the answer and not the address of the request.
                     s.Rota("GET", "*", [&r](const TRequisicaoTeste&) { return TServidorCidade::Texto(r); });
                 },
                 [](TInfCancelamento& c) {
                     c.SerieNFSe = "E";
                     c.MotCancelamento = "Erro de digitação";
                 },
                 {
                     {"vazia", Protocolo("retorno", ""), false,
                      NaoConfirmado + "a resposta não traz o protocolo (protocolo) nem a mensagem \"Operação "
                                      "concluída com sucesso\"" + Autorizada},
                     {"recusada", Protocolo("retorno", "", Erro("E5", "Nota inexistente")), false, "E5 - Nota inexistente"},
                     {"êxito", Protocolo("retorno", "", Erro("0", "Operação concluída com sucesso")), true, ""},
                     {"protocolo", Protocolo("retorno", "PC1"), true, ""},
                 }});
    // The note must be the requested one and stand in situation 2. The number is looked at before
    // the situation: note 901 in situation 2 has to be refused for being another note. An empty
    // answer is expected to be reported as lacking the number.
    m.push_back({"EL",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     const std::string ns = "http://el.teste:8080/el-issonline/";
                     TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
                     e.CNPJ = "12345678000195";
                     e.InscMun = "123";
                     e.WSSenha = "senha";
                     a.UsarCertificado();
                     // The namespaces are keys of the [EL] section and the city section merely
                     // points to the provider, so the whole text is given here instead of through
                     // Cidade(). Both environments get the same values.
                     a.UsarCidade(3205309, "[EL]\nProRecepcionar=" + s.Url("/el") + "\nHomRecepcionar=" + s.Url("/el") +
                                               "\nProXMLNameSpace=http://el.teste/nfse/xsd/el-nfse.xsd\n"
                                               "HomXMLNameSpace=http://el.teste/nfse/xsd/el-nfse.xsd\nProNameSpaceEL=" +
                                               ns + "\nHomNameSpaceEL=" + ns +
                                               "\n[3205309]\nNome=Vitória\nUF=ES\nProvedor=EL\nVersao=1.00\n");
                     // E() adds no escaping. The notes arrive already escaped by EL(), while the
                     // refusal case passes its "mensagens" as live elements, so both forms inside
                     // "return" have to be read.
                     s.Rota("POST", "/el", [&r, ns](const TRequisicaoTeste&) {
                         return TServidorCidade::Soap11("<ns2:CancelarNfseEnvioResponse xmlns:ns2=\"" + ns + "\">" +
                                                        E("return", r) + "</ns2:CancelarNfseEnvioResponse>");
                     });
                 },
                 [](TInfCancelamento&) {},
                 {
                     {"vazia", "", false, NaoConfirmado + "a resposta não traz o número da NFS-e (numero)" + Autorizada},
                     {"recusada", "<mensagens><mensagens>Nota já cancelada</mensagens></mensagens>", false,
                      "Nota já cancelada"},
                     {"outra nota", EL("901", "2"), false, NaoConfirmado + "a resposta é da NFS-e 901, não da 900"},
                     {"normal", EL("900", "1"), false,
                      NaoConfirmado + "a NFS-e está na situação \"1\", não cancelada (2)" + Autorizada},
                     {"cancelada", EL("900", "2"), true, ""},
                 },
                 rtl::EncodeDateTime(2024, 3, 2, 10, 40, 0, 0)});
    // The verdict belongs to the note with the requested number. The confirming answer lists 901
    // with "N" before 900 with a lower-case "c", so taking the first note, or comparing the letter
    // case-sensitively, would fail. A "Msg" is a refusal, its Erro and Status joined as "31 - Nota
    // já cancelada".
    m.push_back({"GeisWeb",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
                     e.CNPJ = "12.345.678/0001-95";
                     e.InscMun = "4321";
                     a.UsarCertificado();
                     Cidade(a, s, 3509502, "Nome=Campinas\nUF=SP\nProvedor=GeisWeb\nParams=AliasCidade:cambui",
                            "/geis");
                     // The lot number is put in front of the case's notes and the whole document
                     // is then escaped once. Escaping in Geis() as well would leave the notes as
                     // text after the first unescape.
                     s.Rota("POST", "/geis", [&r](const TRequisicaoTeste&) {
                         return TServidorCidade::Soap11(
                             "<ns1:CancelaNfseResponse xmlns:ns1=\"urn:geis\"><CancelaNfseResposta xsi:type=\"xsd:string\" "
                             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" +
                             xml::EscapeText(E("CancelaNfseResposta", E("NumeroLote", "5") + r)) +
                             "</CancelaNfseResposta></ns1:CancelaNfseResponse>");
                     });
                 },
                 [](TInfCancelamento&) {},
                 {
                     {"recusada", E("Msg", E("Erro", "31") + E("Status", "Nota já cancelada")), false,
                      "31 - Nota já cancelada"},
                     {"outra nota", Geis("901", "C"), false, NaoConfirmado + "a resposta não traz a NFS-e 900" + Autorizada},
                     {"normal", Geis("900", "N"), false,
                      NaoConfirmado + "a NFS-e 900 volta com o TipoLancamento \"N\", não cancelada (C)" + Autorizada},
                     {"sem lançamento", Geis("900", ""), false, "a NFS-e 900 volta sem o TipoLancamento" + Autorizada},
                     {"cancelada", Geis("901", "N") + Geis("900", "c"), true, ""},
                 }});
    // Only tsFlgRet "V" on note 900 is expected to cancel. The "V" in tsFlgEtt, under
    // tcValidaLoteCancelamento, concerns another element and must not be taken for the note's
    // result. For a refused note the flag and the text are joined, giving "N - Nota com guia
    // paga".
    m.push_back({"Governa",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
                     e.CNPJ = "12345678000195";
                     e.InscMun = "123456";
                     e.WSChaveAcesso = "chave";
                     Cidade(a, s, 5221858,
                            "Nome=Valparaíso de Goiás\nUF=GO\nProvedor=Governa\nVersao=1.01\n"
                            "Params=VersaoArquivo:3|VersaoImpressao:2",
                            "/governa");
                     s.Rota("POST", "/governa", [&r](const TRequisicaoTeste&) {
                         // The response element and the result element both derive their names
                         // from this one, so it has to stay the operation the member expects an
                         // answer to.
                         const std::string op = "RecepcionarLoteNotasCanceladas";
                         return TServidorCidade::Soap11("<" + op + "Response xmlns=\"http://tempuri.org/\"><" + op +
                                                        "Result>" + xml::EscapeText(E("tcRetornoLoteCancelamento", r)) +
                                                        "</" + op + "Result></" + op + "Response>");
                     });
                 },
                 [](TInfCancelamento& c) {
                     // The same code that Governa() writes into its results, so the cases differ
                     // from the request in number and flag, not in this.
                     c.CodVerificacao = "CV1";
                     c.MotCancelamento = "Valor errado";
                 },
                 {
                     {"sem resultado", E("tcValidaLoteCancelamento", E("tsFlgEtt", "V")), false,
                      NaoConfirmado + "a resposta não traz o resultado da nota (tcRetNotCan)" + Autorizada},
                     {"recusada", E("tcRetNotCan", Governa("900", "N", "Nota com guia paga")), false,
                      "N - Nota com guia paga"},
                     {"outra nota", E("tcRetNotCan", Governa("901", "V", "Cancelada")), false,
                      NaoConfirmado + "a resposta não traz a nota 900 (tsNumNot)" + Autorizada},
                     {"sem marca", E("tcRetNotCan", Governa("900", "", "Processada")), false,
                      "a nota 900 volta sem a marca de válida (tsFlgRet)" + Autorizada},
                     {"cancelada", E("tcRetNotCan", Governa("900", "V", "Cancelada")), true, ""},
                 }});
    // Needs both sucesso true and dtCancelamento. A date beside sucesso false must not cancel, and
    // sucesso true without a date must not either. The date of the confirming case is the one in
    // Data.
    m.push_back({"Equiplano",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     const std::string ns = "http://services.enfsws.teste.es";
                     TConfiguracoesNFSe& c = a.Componente.Configuracoes();
                     c.Geral().Emitente.CNPJ = "12.345.678/0001-95";
                     c.Geral().Emitente.InscMun = "98.765";
                     // The city text below has just the production keys, so the environment has to
                     // be production for the member to find its address.
                     c.WebServices().Ambiente = taProducao;
                     a.UsarCertificado();
                     // Folder of the schemas the component itself works with. The Esquema at the
                     // end of the entry is separate: the test uses it to check the sample answers,
                     // from another folder.
                     c.Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
                     a.UsarCidade(4106902, "[Equiplano]\nProRecepcionar=" + s.Url("/eq") + "\nProNameSpace=" + ns +
                                               "\n[4106902]\nNome=Curitiba\nUF=PR\nProvedor=Equiplano\n"
                                               "Params=CodigoCidade:77\n");
                     // r goes in untouched because Equiplano() has already escaped it.
                     s.Rota("POST", "/eq", [&r, ns](const TRequisicaoTeste&) {
                         return TServidorCidade::Soap11("<ns:esCancelarNfseResponse xmlns:ns=\"" + ns + "\">" +
                                                        E("return", r) + "</ns:esCancelarNfseResponse>");
                     });
                 },
                 [](TInfCancelamento& c) { c.MotCancelamento = "Erro"; },
                 {
                     {"não cancelada", Equiplano(E("sucesso", "false") + E("dtCancelamento", "2024-03-06T08:00:00")),
                      false, NaoConfirmado + "sucesso=false" + Autorizada, true},
                     {"sem data", Equiplano(E("sucesso", "true")), false,
                      NaoConfirmado + "a resposta não traz o campo dtCancelamento" + Autorizada},
                     {"vazia", Equiplano(""), false, NaoConfirmado + "a resposta não traz o campo sucesso" + Autorizada},
                     {"recusada",
                      Equiplano(E("mensagemRetorno", E("listaErros", E("erro", E("cdMensagem", "E5") +
                                                                                  E("dsMensagem", "Nota inexistente"))))),
                      false, "E5 - Nota inexistente", true},
                     {"cancelada", Equiplano(E("sucesso", "true") + E("dtCancelamento", "2024-03-06T08:00:00")), true,
                      "", true},
                 },
                 rtl::EncodeDateTime(2024, 3, 6, 8, 0, 0, 0),
                 "Equiplano/1/esCancelarNfseResposta_v01.xsd"});
    // Cancels when sit is 100 and the key is the requested one. A 100 for key CH2 must be refused,
    // as must a 200 with or without "mot". The bare root is not flagged for the schema and is
    // expected to be reported as lacking sit.
    m.push_back({"Infisc",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
                     g.Emitente.CNPJ = "12.345.678/0001-95";
                     g.Emitente.InscMun = "123";
                     // The one route of this entry answers each POST with the cancellation's text,
                     // so a query sent after cancelling would be handed that same text. Turning it
                     // off keeps the case to a single exchange.
                     g.ConsultaAposCancelar = false;
                     a.UsarCertificado();
                     a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) +
                                                                            "/Schemas/");
                     Cidade(a, s, 4204202, "Nome=Chapecó\nUF=SC\nProvedor=Infisc\nVersao=1.01", "/ws");
                     s.Rota("POST", "/ws", [&r](const TRequisicaoTeste&) { return TServidorCidade::Soap11(r); });
                 },
                 [](TInfCancelamento& c) {
                     // Has to equal the key of the confirming case, since the member compares the
                     // two.
                     c.ChaveNFSe = "CH1";
                     c.CodCancelamento = "2";
                 },
                 {
                     {"recusada", Infisc("CH1", "200", "Nota já cancelada"), false, "Nota já cancelada", true},
                     {"outra situação", Infisc("CH1", "200"), false,
                      NaoConfirmado + "a resposta traz a situação 200, não a 100 (cancelada)" + Autorizada, true},
                     {"outra nota", Infisc("CH2", "100"), false,
                      NaoConfirmado + "a resposta é da NFS-e de chave CH2, não da CH1" + Autorizada, true},
                     {"vazia", "<resCancelaNFSe versao=\"1.0\"/>", false,
                      NaoConfirmado + "a resposta não traz o campo sit" + Autorizada},
                     {"cancelada", Infisc("CH1", "100"), true, "", true},
                 },
                 rtl::EncodeDateTime(2024, 5, 11, 8, 0, 0, 0),
                 "Infisc/1/SchemaCaxias-NFSe.xsd"});
    // Follows the same pattern as Equiplano, with other names: Sucesso true and DataHora are both
    // needed, a date beside false doesn't count, and messages are joined as "E79 - Nota com guia
    // paga".
    m.push_back({"ISSFortaleza",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     const std::string ns = "http://www.ginfes.com.br", ws = "http://ws.teste/";
                     TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
                     g.Emitente.CNPJ = "12345678000195";
                     g.Emitente.InscMun = "123";
                     // As with Infisc, a later query would reach the same route and receive the
                     // cancellation's answer.
                     g.ConsultaAposCancelar = false;
                     a.UsarCertificado();
                     a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) +
                                                                            "/Schemas/");
                     // The addresses stand in the city section and the namespaces in the
                     // provider's, each given for both environments because Ambiente is not set
                     // here.
                     a.UsarCidade(2304400, "[ISSFortaleza]\nProNameSpace=" + ws + "\nHomNameSpace=" + ws +
                                               "\nProXMLNameSpace=" + ns + "\nHomXMLNameSpace=" + ns +
                                               "\n[2304400]\nNome=Fortaleza\nUF=CE\nProvedor=ISSFortaleza\n"
                                               "ProRecepcionar=" + s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") + "\n");
                     // The answer is escaped at this point, as Fortaleza() returns plain XML. The
                     // wrapper's namespace is a placeholder "x", so reading the answer can't
                     // depend on it.
                     s.Rota("POST", "/ws", [&r](const TRequisicaoTeste&) {
                         return TServidorCidade::Soap11("<ns1:CancelarNfseResponse xmlns:ns1=\"x\">" +
                                                        E("CancelarNfseResposta", xml::EscapeText(r)) +
                                                        "</ns1:CancelarNfseResponse>");
                     });
                 },
                 [](TInfCancelamento&) {},
                 {
                     {"não cancelada", Fortaleza(E("Sucesso", "false") + E("DataHora", "2024-03-03T09:00:00")), false,
                      NaoConfirmado + "Sucesso=false" + Autorizada},
                     {"sem data", Fortaleza(E("Sucesso", "true")), false,
                      NaoConfirmado + "a resposta não traz o campo DataHora" + Autorizada},
                     {"vazia", Fortaleza(""), false, NaoConfirmado + "a resposta não traz o campo Sucesso" + Autorizada},
                     {"recusada",
                      Fortaleza(E("ListaMensagemRetorno",
                                  E("MensagemRetorno", E("Codigo", "E79") + E("Mensagem", "Nota com guia paga")))),
                      false, "E79 - Nota com guia paga"},
                     {"cancelada", Fortaleza(E("Sucesso", "true") + E("DataHora", "2024-03-03T09:00:00")), true, ""},
                 },
                 rtl::EncodeDateTime(2024, 3, 3, 9, 0, 0, 0)});
    // Sucesso true is not enough: NotasCanceladas has to be there and has to hold note 900.
    // Sucesso false is reported by its errors when there are some, as "1305 - Nota já cancelada",
    // and otherwise as "Sucesso=false". Data is written out as 0 so that the schema can follow it
    // by position; no date is expected from this layout.
    m.push_back({"ISSDSF",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     const std::string lot = "http://issdsf.teste/WsNFe2/LoteRps.jws";
                     TConfiguracoesNFSe& c = a.Componente.Configuracoes();
                     c.Geral().Emitente.CNPJ = "12345678000195";
                     c.Geral().Emitente.InscMun = "123456";
                     // Needed because the [ISSDSF] section gives no homologation address.
                     c.WebServices().Ambiente = taProducao;
                     a.UsarCertificado();
                     c.Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
                     a.UsarCidade(3509502, "[ISSDSF]\nProRecepcionar=" + s.Url("/dsf") + "\nProNameSpace=" + lot +
                                               "\nProXMLNameSpace=http://localhost:8080\n[3509502]\nNome=Campinas\n"
                                               "UF=SP\nProvedor=ISSDSF\nVersao=1.00\n");
                     // The XML declaration is added before escaping, so the inner text is a
                     // complete document. The schema check uses the case's answer without it.
                     s.Rota("POST", "/dsf", [&r, lot](const TRequisicaoTeste&) {
                         return TServidorCidade::Soap11("<ns1:cancelarResponse xmlns:ns1=\"" + lot + "\">" +
                                                        E("cancelarReturn",
                                                          xml::EscapeText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + r)) +
                                                        "</ns1:cancelarResponse>");
                     });
                 },
                 [](TInfCancelamento& c) {
                     // Equal to what DsfNota("900") writes, so the confirming case agrees with the
                     // request in number and code.
                     c.CodVerificacao = "CV900";
                     c.MotCancelamento = "Erro";
                 },
                 {
                     {"recusada", Dsf("false", E("Erros", E("Erro", E("Codigo", "1305") + E("Descricao", "Nota já cancelada")))),
                      false, "1305 - Nota já cancelada", true},
                     {"não cancelada", Dsf("false", ""), false, NaoConfirmado + "Sucesso=false" + Autorizada, true},
                     {"sem lista", Dsf("true", ""), false,
                      NaoConfirmado + "a resposta não traz o grupo NotasCanceladas" + Autorizada, true},
                     {"outra nota", Dsf("true", E("NotasCanceladas", DsfNota("901"))), false,
                      NaoConfirmado + "a resposta não traz a NFS-e 900 entre as NotasCanceladas" + Autorizada, true},
                     {"cancelada", Dsf("true", E("NotasCanceladas", DsfNota("900"))), true, "", true},
                 },
                 0,
                 "DSF/1/RetornoCancelamentoNFSe.xsd"});
    // Two places can confirm: "S" in Cabecalho/Sucesso, or the exact return "Nota Cancelada". The
    // refusal "Nota já cancelada" is close to the latter, so a loose search for the word
    // "cancelada" would wrongly accept it. When both places are empty, the error names both.
    m.push_back({"Simple",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
                     e.CNPJ = "12.345.678/0001-95";
                     e.InscMun = "4321";
                     e.WSUser = "usuario";
                     e.WSSenha = "senha";
                     Cidade(a, s, 3550308, "Nome=São Paulo\nUF=SP\nProvedor=Simple", "/simple");
                     // The case's elements go unescaped into CancelarNotaResult and inherit the
                     // wrapper's default namespace, as E() writes none.
                     s.Rota("POST", "/simple", [&r](const TRequisicaoTeste&) {
                         return TServidorCidade::Soap11("<CancelarNotaResponse xmlns=\"http://tempuri.org/\">" +
                                                        E("CancelarNotaResult", r) + "</CancelarNotaResponse>");
                     });
                 },
                 [](TInfCancelamento& c) {
                     c.SerieNFSe = "A";
                     c.MotCancelamento = "Erro";
                 },
                 {
                     {"vazia", Simple("", ""), false,
                      NaoConfirmado + "a resposta não traz o Cabecalho/Sucesso nem o retorno \"Nota Cancelada\" "
                                      "(sRetornoCanc)" + Autorizada},
                     {"não cancelada", Simple("N", ""), false, NaoConfirmado + "Sucesso=N" + Autorizada},
                     {"recusada", Simple("", "Nota já cancelada"), false, "Nota já cancelada"},
                     {"pelo retorno", Simple("", "Nota Cancelada"), true, ""},
                     {"pelo cabeçalho", Simple("S", ""), true, ""},
                 }});
    // Cancels when statusEmissao is 200 and the number is 900. The "recusada" case also carries
    // status 400, yet its "messages" element has to prevail, giving "E7 - Nota já cancelada"; the
    // status is named when there is no message.
    m.push_back({"Giap",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
                     e.CNPJ = "12345678000195";
                     e.InscMun = "123";
                     e.WSChaveAutoriz = "K9";
                     Cidade(a, s, 3550308, "Nome=São Paulo\nUF=SP\nProvedor=Giap", "/nfe");
                     // Plain XML in the HTTP body: this member's answer has no SOAP envelope.
                     s.Rota("POST", "/nfe", [&r](const TRequisicaoTeste&) { return TServidorCidade::Texto(r); });
                 },
                 [](TInfCancelamento& c) { c.CodCancelamento = "2"; },
                 {
                     {"recusada", Giap("400", "900", "<messages code=\"E7\" message=\"Nota já cancelada\"/>"), false,
                      "E7 - Nota já cancelada"},
                     {"outro estado", Giap("400", "900"), false,
                      NaoConfirmado + "statusEmissao 400, não 200" + Autorizada},
                     {"sem estado", Giap("", "900"), false, NaoConfirmado + "a resposta não traz o statusEmissao" + Autorizada},
                     {"outra nota", Giap("200", "901"), false, NaoConfirmado + "a resposta é da NFS-e 901, não da 900"},
                     {"cancelada", Giap("200", "900"), true, ""},
                 }});
    // An explicit Erro false is required. An answer without CancelarResult shows no error either,
    // and must still leave the note authorised.
    m.push_back({"eGoverneISS",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
                     e.CNPJ = "12345678000195";
                     e.WSChaveAcesso = "chave";
                     Cidade(a, s, 1100205, "Nome=Porto Velho\nUF=RO\nProvedor=eGoverneISS", "/eis");
                     // The empty case produces a CancelarResponse without children, so what is
                     // tried is a valid envelope without a result, not a failed request.
                     s.Rota("POST", "/eis", [&r](const TRequisicaoTeste&) {
                         return TServidorCidade::Soap11("<CancelarResponse xmlns=\"http://tempuri.org/\">" + r +
                                                        "</CancelarResponse>");
                     });
                 },
                 [](TInfCancelamento&) {},
                 {
                     {"vazia", "", false, NaoConfirmado + "a resposta não traz o CancelarResult com Erro false" + Autorizada},
                     {"recusada", E("CancelarResult", E("Erro", "true") + E("MensagemErro", "Nota já cancelada")), false,
                      "Nota já cancelada"},
                     {"cancelada", E("CancelarResult", E("Erro", "false") + E("Mensagem", "Cancelada")), true, ""},
                 }});
    // The note comes as JSON, with Numero a bare number that has to match the requested "900", and
    // DataCancelamento is mandatory. The service's code "NFSE-E07" is expected without its prefix,
    // as "E07 - Nota já cancelada". The date has no hour, hence midnight in Data.
    m.push_back({"Bauhaus",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
                     e.CNPJ = "12345678000195";
                     e.InscMun = "12.3";
                     e.WSChaveAutoriz = "chave-123";
                     // The cancellation has its own address key, and that is where the fake route
                     // listens. Recepcionar is given as "*", which is no address, so the case
                     // works only if the member uses ProCancelarNFSe or HomCancelarNFSe.
                     a.UsarCidade(4204202, "[4204202]\nNome=Chapecó\nUF=SC\nProvedor=Bauhaus\nProRecepcionar=*\n"
                                           "HomRecepcionar=*\nProCancelarNFSe=" + s.Url("/api/CancelarNFSe") +
                                               "\nHomCancelarNFSe=" + s.Url("/api/CancelarNFSe") + "\n");
                     s.Rota("POST", "/api/CancelarNFSe", [&r](const TRequisicaoTeste&) { return TServidorCidade::Json(r); });
                 },
                 [](TInfCancelamento& c) { c.MotCancelamento = "Erro"; },
                 {
                     {"vazia", Bauhaus(""), false,
                      NaoConfirmado + "a resposta não traz a NFS-e cancelada (DadosNfse/Numero)" + Autorizada},
                     {"recusada", "{\"Message\":{\"Code\":\"NFSE-E07\",\"Message\":\"Nota já cancelada\"}}", false,
                      "E07 - Nota já cancelada"},
                     {"outra nota", Bauhaus("\"Numero\":901,\"DataCancelamento\":\"2024-03-06\""), false,
                      NaoConfirmado + "a resposta é da NFS-e 901, não da 900" + Autorizada},
                     {"sem data", Bauhaus("\"Numero\":900"), false,
                      NaoConfirmado + "a resposta não traz a DataCancelamento" + Autorizada},
                     {"cancelada", Bauhaus("\"Numero\":900,\"DataCancelamento\":\"2024-03-06\""), true, ""},
                 },
                 rtl::EncodeDateTime(2024, 3, 6, 0, 0, 0, 0)});
    // Resultado has to be 1 and Nota has to be 900. Result 2 on the right note, a note without a
    // result, and result 1 on note 901 are each refused with a different reason, so the two fields
    // are checked separately.
    m.push_back({"SigISS",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TConfiguracoesNFSe& c = a.Componente.Configuracoes();
                     c.Geral().Emitente.CNPJ = "12345678000195";
                     c.Geral().Emitente.InscMun = "12345";
                     c.Geral().Emitente.WSUser = "529.982.247-25";
                     c.Geral().Emitente.WSSenha = "senha";
                     // Production again, since the section below has no homologation keys.
                     c.WebServices().Ambiente = taProducao;
                     a.UsarCertificado();
                     a.UsarCidade(3550308, "[SigISS]\nProRecepcionar=" + s.Url("/sig") +
                                               "\nProSoapAction=urn:sigiss_ws\n[3550308]\nNome=São Paulo\nUF=SP\n"
                                               "Provedor=SigISS\nVersao=1.00\n");
                     // SigISS() already writes the response element with its namespaces, so the
                     // envelope is the one thing added.
                     s.Rota("POST", "/sig", [&r](const TRequisicaoTeste&) { return TServidorCidade::Soap11(r); });
                 },
                 [](TInfCancelamento& c) { c.MotCancelamento = "Erro"; },
                 {
                     {"vazia", SigISS("", ""), false, NaoConfirmado + "a resposta não traz o RetornoNota" + Autorizada},
                     {"recusada", SigISS("", "", "Nota já cancelada"), false, "Nota já cancelada"},
                     {"não cancelada", SigISS("2", "900"), false, NaoConfirmado + "Resultado 2, não 1" + Autorizada},
                     {"sem resultado", SigISS("", "900"), false,
                      NaoConfirmado + "a resposta não traz o Resultado" + Autorizada},
                     {"outra nota", SigISS("1", "901"), false,
                      NaoConfirmado + "a resposta é da NFS-e 901, não da 900" + Autorizada},
                     {"cancelada", SigISS("1", "900"), true, ""},
                 }});
    // okk carries either the address of the cancelled note or a message, in the same element and
    // with no error flag. An address is therefore the sign of success, and other text has to be
    // quoted in the error as a refusal; an empty okk gets a reason of its own.
    m.push_back({"WebFisco",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TConfiguracoesNFSe& c = a.Componente.Configuracoes();
                     c.Geral().Emitente.CNPJ = "12345678000195";
                     c.Geral().Emitente.WSUser = "usu";
                     c.Geral().Emitente.WSSenha = "senha1";
                     c.Geral().CNPJPrefeitura = "29138369000147";
                     // The address is given for production alone.
                     c.WebServices().Ambiente = taProducao;
                     a.UsarCidade(3303500, "[WebFisco]\nProRecepcionar=" + s.Url("/wf") +
                                               "\nUrlBase=https://ws.webfisco.teste/issqn/wservice/\n[3303500]\n"
                                               "Nome=Nova Iguaçu\nUF=RJ\nProvedor=WebFisco\n");
                     // The answer names its operation under "urn:teste", a namespace made up for
                     // the test, so the member can't be relying on a particular one.
                     s.Rota("POST", "/wf", [&r](const TRequisicaoTeste&) { return TServidorCidade::Soap11(r); });
                 },
                 [](TInfCancelamento& c) { c.MotCancelamento = "Erro"; },
                 {
                     {"vazia", WebFisco(""), false,
                      NaoConfirmado + "a resposta não traz o endereço da NFS-e cancelada (okk)" + Autorizada},
                     {"recusada", WebFisco("Nota ja cancelada"), false,
                      NaoConfirmado + "a resposta traz \"Nota ja cancelada\" em okk, não o endereço da NFS-e "
                                      "cancelada" + Autorizada},
                     {"cancelada", WebFisco("https://nfe.teste/canc?n=900"), true, ""},
                 }});
    // dataCancelamento is what confirms: a note returned with its number 900 but without that date
    // is still authorised. A "message" is the refusal's text, without a code.
    m.push_back({"SoftPlan",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
                     e.CNPJ = "12345678000195";
                     e.InscMun = "12.3";
                     e.WSUser = "usuario";
                     e.WSSenha = "senha";
                     e.WSChaveAcesso = "cliente";
                     e.WSFraseSecr = "segredo";
                     e.WSChaveAutoriz = "123456";
                     a.UsarCertificado();
                     // The city gives one base address; the token and the cancellation are served
                     // at two paths below it, so each needs its own route.
                     a.UsarCidade(4205407, "[4205407]\nNome=Florianópolis\nUF=SC\nProvedor=SoftPlan\nProRecepcionar=" +
                                               s.Url("/api") + "\nHomRecepcionar=" + s.Url("/api") + "\n");
                     // Fixed answer, so that the token step succeeds for whichever case comes
                     // next.
                     s.Rota("POST", "/api/autenticacao/oauth/token", [](const TRequisicaoTeste&) {
                         return TServidorCidade::Json("{\"access_token\":\"tok-9\",\"token_type\":\"bearer\"}");
                     });
                     s.Rota("POST", "/api/cancelamento/notas/cancela",
                            [&r](const TRequisicaoTeste&) { return TServidorCidade::Texto(r); });
                     // Obtains the token once, before the first case. It has to come after the
                     // city is chosen, since that selects the provider, and after the token route
                     // exists, since the request goes out right here.
                     a.Componente.Provider()->ExecutarGerarToken();
                 },
                 [](TInfCancelamento& c) {
                     c.CodVerificacao = "CV9";
                     c.MotCancelamento = "Erro";
                 },
                 {
                     {"recusada", SoftPlan(E("message", "Nota já cancelada")), false, "Nota já cancelada"},
                     {"sem data", SoftPlan(E("identificacao", "15") + E("numeroSerie", "900")), false,
                      NaoConfirmado + "a resposta não traz a dataCancelamento" + Autorizada},
                     {"cancelada",
                      SoftPlan(E("identificacao", "15") + E("numeroSerie", "900") +
                               E("dataCancelamento", "2024-03-06")),
                      true, ""},
                 },
                 rtl::EncodeDateTime(2024, 3, 6, 0, 0, 0, 0)});
    // Confirmed either by code 00001 or by the note 900 itself. Other codes are refusals, with
    // code and text kept together in the error as "00180 - Nota já cancelada". The returned note
    // carries a day and an hour, but Data stays 0: they are not expected as the cancellation's
    // date.
    m.push_back({"IPM",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
                     g.Emitente.CNPJ = "12345678000195";
                     g.Emitente.WSUser = "usuario";
                     g.Emitente.WSSenha = "senha";
                     a.UsarCertificado();
                     a.UsarCidade(4202404, "[IPM]\nProRecepcionar=" + s.Url("/ipm") + "\nHomRecepcionar=" +
                                               s.Url("/ipm") + "\n[4202404]\nNome=Blumenau\nUF=SC\nProvedor=IPM\n");
                     // The body is already in ISO-8859-1 bytes, so it has to be sent as it is.
                     s.Rota("POST", "/ipm", [&r](const TRequisicaoTeste&) { return TServidorCidade::Texto(r, "text/xml"); });
                 },
                 [](TInfCancelamento& c) {
                     // The same series that IPM() writes for its note, so "outra nota" differs
                     // from the request by the number alone.
                     c.SerieNFSe = "1";
                     c.MotCancelamento = "Erro";
                 },
                 {
                     {"vazia", IPM(""), false,
                      NaoConfirmado + "a resposta não traz a mensagem de sucesso (00001) nem a NFS-e 900" + Autorizada},
                     {"recusada", IPM("00180 - Nota já cancelada"), false, "00180 - Nota já cancelada"},
                     {"outra nota", IPM("", "901"), false,
                      NaoConfirmado + "a resposta é da NFS-e 901, não da 900" + Autorizada},
                     {"êxito", IPM("00001 - Sucesso"), true, ""},
                     {"a nota", IPM("", "900"), true, ""},
                 }});
    // Returning note 900 is the confirmation; there is no success code as in IPM. Without a note
    // and without a message, the expected reason names the missing numero_nfse.
    m.push_back({"CTA",
                 [](TAmbienteNFSe& a, TServidorCidade& s, const std::string& r) {
                     TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
                     e.CNPJ = "12345678000195";
                     e.InscMun = "123";
                     e.WSChaveAcesso = "CHAVE-1";
                     a.UsarCidade(3301702, "[3301702]\nNome=Duque de Caxias\nUF=RJ\nProvedor=CTA\nProRecepcionar=" +
                                               s.Url("/cta") + "\nHomRecepcionar=" + s.Url("/cta") + "\n");
                     // Sent as plain text, without an envelope, as GerarNfseResposta is the root
                     // of the answer.
                     s.Rota("POST", "/cta", [&r](const TRequisicaoTeste&) { return TServidorCidade::Texto(r); });
                 },
                 [](TInfCancelamento& c) { c.MotCancelamento = "Erro"; },
                 {
                     {"vazia", CTA(""), false, NaoConfirmado + "a resposta não traz a NFS-e 900 (numero_nfse)" + Autorizada},
                     {"recusada", CTA("", "Nota já cancelada"), false, "Nota já cancelada"},
                     {"outra nota", CTA("901"), false, NaoConfirmado + "a resposta é da NFS-e 901, não da 900" + Autorizada},
                     {"cancelada", CTA("900"), true, ""},
                 }});
    return m;
}

// Sends each answer through the real request path: the component posts to the fake server, the
// provider reads the reply, and the result is judged from the response object. Two outcomes are
// accepted, a cancellation without errors or a refusal whose errors contain the expected text.
TEST(CancelamentoProprio, OnlyTheServicesVerdictCancels) {
    // Has to run before a city is chosen: the setups find their provider by the name in the city
    // text.
    RegistrarProvedoresNFSe();
    for (const TMembro& m : Membros()) {
        SCOPED_TRACE(m.Nome);
        // Declared before the server because the routes hold a reference to it. Locals are
        // destroyed in reverse order, so the string outlives the server that reads it.
        std::string resposta;
        TServidorCidade s;
        // A new environment for each member, so that credentials, city and environment settings
        // from one entry don't reach the next.
        TAmbienteNFSe a("CancelamentoProprio-" + m.Nome);
        // Runs once for each member, while the string is still empty. The routes read it when a
        // request arrives, so the answers can be put in later.
        m.Preparar(a, s, resposta);
        // Stops the test here if the city text selected no provider; without one, the cases below
        // would say nothing about the member's reading of an answer.
        ASSERT_NE(a.Componente.Provider(), nullptr);
        for (const TCaso& c : m.Casos) {
            SCOPED_TRACE(c.Nome);
            // This assignment changes what the server will send. It has to come before
            // SolicitarCancelamento.
            resposta = c.Resposta;
            // Checks the sample and not the member: an answer the service's schema would reject
            // proves little about how real ones are read.
            if (c.NoEsquema) {
                // (Equiplano's document is the text of its "return")
                const std::string documento = m.Nome == "Equiplano" ? teste::DesescaparXml(c.Resposta) : c.Resposta;
                // &c minus the start of the vector is the case's index, so Equiplano's first case
                // is stored as "Equiplano-0.xml". Using the index keeps accents and blanks of the
                // case names out of the file name, and avoids two cases overwriting each other.
                const std::string f = rtl::teste::GuardarAmostra(
                    "nfse/CancelamentoProprio", m.Nome + "-" + std::to_string(&c - m.Casos.data()) + ".xml", documento);
                // On failure the sample's path is printed, so the stored document can be opened
                // and compared with the schema.
                EXPECT_TRUE(teste::XmlValidoNoSchema(f, std::string(QUARV_DATA_DIR) + "/schemas/nfse/" + m.Esquema)) << f;
            }
            // Built anew for each case, so nothing the component may have written into the last
            // request is carried over.
            TInfCancelamento pedido;
            // The note the cases revolve around: answers about "901" stand for another note. A
            // member's Pedido runs afterwards and adds its own fields.
            pedido.NumeroNFSe = "900";
            m.Pedido(pedido);
            a.Componente.SolicitarCancelamento(pedido);
            const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
            // The errors are printed with the mismatch, since they show what the member made of
            // the answer.
            EXPECT_EQ(r.Sucesso, c.Confirma) << r.Erros.Texto();
            if (!c.Confirma) {
                // A failed verdict is not enough: the reason must be there too, otherwise a
                // connection or setup error would pass for a refusal.
                EXPECT_NE(r.Erros.Texto().find(c.Texto), std::string::npos) << r.Erros.Texto();
                // A refused cancellation has no date to compare, so the remaining checks are for
                // confirmed ones.
                continue;
            }
            // Success and errors are separate, so a confirmation that also reports an error would
            // slip through without this. The date is then taken from RetCancelamento when it is
            // above 0 and from DataCanc otherwise. For members without Data both have to be unset,
            // as the expected value is 0.
            EXPECT_TRUE(r.Erros.Empty()) << r.Erros.Texto();
            // (the date the note register records: the city's, where it
            // gives one)
            EXPECT_EQ(r.RetCancelamento->DataHora > 0 ? r.RetCancelamento->DataHora : r.DataCanc, m.Data);
        }
    }
}

}  // namespace
}  // namespace quarv::nfse::cancelamento_proprio
