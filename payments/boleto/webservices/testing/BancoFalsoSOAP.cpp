// The SOAP services of the fake bank: Caixa's collection services on its
// service bus (each checking the header's digest), Banco do Brasil's SOAP
// registration and Santander's ticket and registration services.
#include <charconv>
#include <cmath>

#include "payments/boleto/REZoBoleto.h"
#include "payments/boleto/webservices/REZoBoletoWBancoBrasilSOAP.h"
#include "payments/boleto/webservices/REZoBoletoWCaixa.h"
#include "payments/boleto/webservices/REZoBoletoWSantanderSOAP.h"
#include "payments/boleto/webservices/REZoBoletoWS.h"
#include "payments/boleto/webservices/testing/BancoFalso.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::boleto::testews {

using net::teste::TRequisicaoTeste;
using net::teste::TRespostaTeste;

// No credentials are set, unlike in the other setups here: soapCaixa asks for no token and judges
// a request by its SOAPAction and the digest in its header.
void TBancoFalso::ConfigurarCaixa(TREZoBoleto& b) const {
    Apontar(b, {kCaixaBarramento}, false);
}

// Returns a copy made under the lock, so a test can read the list while requests still arrive.
// Digests stand in order of arrival, refused ones included.
std::vector<std::string> TBancoFalso::AutenticacoesCaixa() const {
    std::lock_guard<std::mutex> l(mutex_);
    return autenticacoesCaixa_;
}

namespace {

// Empty or unreadable text gives the default Currency instead of an exception, so a malformed
// amount shows up later as a digest mismatch. The invariant settings keep the dot as decimal
// separator whatever the machine's locale.
rtl::Currency numero(const std::string& t) {
    return rtl::StrToCurrDef(t, rtl::Currency(), rtl::InvariantFormatSettings());
}

// Pads on the left and does not cut: zeros("123", 7) gives "0000123", while a text already longer
// than n comes back whole.
std::string zeros(const std::string& s, size_t n) { return s.size() >= n ? s : std::string(n - s.size(), '0') + s; }

// The code and message are written twice, at the top and again inside CONTROLE_NEGOCIAL, so a
// client may read either place. The arguments go in as they are, so grupo must already be
// well-formed XML; when empty, DADOS holds just CONTROLE_NEGOCIAL.
std::string saida(const std::string& prefixo, const std::string& ns, const std::string& operacao,
                  const std::string& codigo, const std::string& mensagem, const std::string& grupo) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
           "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><" +
           prefixo + ":SERVICO_SAIDA xmlns:" + prefixo + "=\"" + ns +
           "\" xmlns:sibar_base=\"http://caixa.gov.br/sibar\"><sibar_base:HEADER><VERSAO>3.0</VERSAO>"
           "<OPERACAO>" +
           operacao +
           "</OPERACAO><SISTEMA_ORIGEM>SIGCB</SISTEMA_ORIGEM><UNIDADE>0123</UNIDADE>"
           "<DATA_HORA>20240510101112</DATA_HORA></sibar_base:HEADER><COD_RETORNO>" +
           codigo + "</COD_RETORNO><ORIGEM_RETORNO>SIGCB</ORIGEM_RETORNO><MSG_RETORNO>" + mensagem +
           "</MSG_RETORNO><DADOS><CONTROLE_NEGOCIAL><ORIGEM_RETORNO>SIGCB</ORIGEM_RETORNO><COD_RETORNO>" + codigo +
           "</COD_RETORNO><MENSAGENS><RETORNO>" + mensagem + "</RETORNO></MENSAGENS></CONTROLE_NEGOCIAL>" + grupo +
           "</DADOS></" + prefixo + ":SERVICO_SAIDA></soapenv:Body></soapenv:Envelope>";
}

}  // namespace

// Takes the lock itself. The checks run in a fixed order: envelope, SOAPAction, group name,
// digest, queued answers, then the operation. The consulta flag picks just the prefix and
// namespace of the answer; the operation comes from the request's header.
TRespostaTeste TBancoFalso::soapCaixa(const TRequisicaoTeste& r, bool consulta) {
    std::lock_guard<std::mutex> l(mutex_);
    TRespostaTeste resposta;
    resposta.ContentType = "text/xml; charset=utf-8";
    const std::string prefixo = consulta ? "consultacobrancabancaria" : "manutencaocobrancabancaria";
    const std::string ns = consulta ? "http://caixa.gov.br/sibar/consulta_cobranca_bancaria/boleto"
                                    : "http://caixa.gov.br/sibar/manutencao_cobranca_bancaria/boleto/externo";
    xml::TXmlDocument d;
    try {
        d = xml::TXmlDocument::Parse(r.Corpo);
    } catch (const std::exception&) {
        // An unreadable envelope is the one case answered here with HTTP 500 and a SOAP Fault. The
        // later refusals travel as HTTP 200 with a nonzero COD_RETORNO.
        resposta.Status = 500;
        resposta.Corpo = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                         "<soapenv:Fault><faultcode>soapenv:Client</faultcode><faultstring>Envelope ilegivel"
                         "</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>";
        return resposta;
    }
    const xml::TXmlNode raiz = d.Root();
    const xml::TXmlNode header = raiz.Find("HEADER");
    // A missing header leaves the operation empty, and the group name check below then refuses the
    // request before AUTENTICACAO is read from that header.
    const std::string operacao = header ? header.ChildText("OPERACAO") : std::string();
    auto negocio = [&](const std::string& codigo, const std::string& mensagem, const std::string& grupo = {}) {
        resposta.Status = 200;
        resposta.Corpo = saida(prefixo, ns, operacao, codigo, mensagem, grupo);
        return resposta;
    };
    // The header value is compared with its quotes: for INCLUI_BOLETO the client must send the
    // name between double quotes, not bare.
    if (r.Cabecalho("SOAPAction") != "\"" + operacao + "\"") return negocio("X5", "SOAPACTION DIVERGENTE");
    const xml::TXmlNode dados = raiz.Find("DADOS");
    // The first child of DADOS must bear the operation's name, so header, SOAPAction and body have
    // to agree on one operation.
    const xml::TXmlNode grupo = dados ? dados.FirstChild() : xml::TXmlNode();
    if (!grupo || grupo.LocalName() != operacao) return negocio("X5", "OPERACAO INVALIDA");
    // With a TITULO the number is read inside it; otherwise it stands directly in the group. The
    // same distinction decides below which form of the digest text applies.
    const xml::TXmlNode titulo = grupo.Child("TITULO");
    const std::string nn = titulo ? titulo.ChildText("NOSSO_NUMERO") : grupo.ChildText("NOSSO_NUMERO");
    // The digest, taken again from what came.
    std::string texto = zeros(std::to_string(static_cast<long long>(numero(grupo.ChildText("CODIGO_BENEFICIARIO")).Trunc())), 7) + nn;
    // The text starts with the beneficiary code, turned into a number and back so that extra
    // leading zeros vanish: "00123456" becomes "0123456". The title number follows exactly as it
    // came, without padding.
    if (titulo) {
        const std::string v = titulo.ChildText("DATA_VENCIMENTO");
        // A ten-character date is reordered to day, month, year: "2024-05-20" gives "20052024".
        // Text of another length goes in unchanged. The value follows in 15 digits, so date and
        // value take 23 characters together.
        texto += v.size() == 10 ? v.substr(8, 2) + v.substr(5, 2) + v.substr(0, 4) : v;
        texto += zeros(std::to_string(CemVezes(numero(titulo.ChildText("VALOR")))), 15);
    } else {
        // Without a title there is no date or value, and zeros fill their 8 + 15 places so the
        // fields after them keep their position.
        texto += std::string(23, '0');
    }
    texto += zeros(CNPJCaixa, 14);
    const std::string autenticacao = header.ChildText("AUTENTICACAO");
    // Recorded before the comparison, so a test can also inspect a digest that is about to be
    // refused.
    autenticacoesCaixa_.push_back(autenticacao);
    if (autenticacao != rtl::Base64Encode(rtl::HashBytes(rtl::THashAlgorithm::SHA256, texto)))
        return negocio("X5", "(X5) AUTENTICACAO INVALIDA");
    // A queued answer is used up after the digest has passed, so a badly signed request leaves the
    // queue alone. It replaces the operation entirely: boletos_ stays unchanged. The element is
    // moved out before pop_front destroys it.
    if (!proximas_.empty()) {
        TRespostaTeste p = std::move(proximas_.front());
        proximas_.pop_front();
        return p;
    }
    // Fixed digits of the right length: 4 + 40 makes the 44 of a bar code and 5 + 42 the 47 of a
    // typeable line. They do not depend on the title.
    const std::string barras = "1049" + std::string(40, '1');
    const std::string linha = "10490" + std::string(42, '2');
    if (operacao == "INCLUI_BOLETO") {
        // With PermitirRepeticao a repeated number passes and operator[] returns the existing
        // entry. Body, due date and value are then overwritten, while Estado keeps what it had.
        if (boletos_.count(nn) && !PermitirRepeticao) return negocio("1", "(47) NOSSO NUMERO JA CADASTRADO");
        TBoletoFalso& b = boletos_[nn];
        b.Id = nn;
        b.Corpo = r.Corpo;
        b.Vencimento = titulo.ChildText("DATA_VENCIMENTO");
        b.Valor = numero(titulo.ChildText("VALOR"));
        std::string g = "<INCLUI_BOLETO><CODIGO_BARRAS>" + barras + "</CODIGO_BARRAS><LINHA_DIGITAVEL>" + linha +
                        "</LINHA_DIGITAVEL><NOSSO_NUMERO>" + nn + "</NOSSO_NUMERO><URL>https://boletoonline.caixa.gov.br/" +
                        nn + "</URL>";
        // The QR code goes only to titles sent as HIBRIDO; for the others the element is absent,
        // not empty.
        if (titulo.ChildText("TIPO") == "HIBRIDO") g += "<QRCODE>" + EMVFalso("caixa/" + nn) + "</QRCODE>";
        return negocio("0", "(0) OPERACAO EFETUADA", g + "</INCLUI_BOLETO>");
    }
    // The remaining operations need a registered title. The key is the number's text as sent at
    // registration, so "0123" and "123" are different titles.
    auto it = boletos_.find(nn);
    if (it == boletos_.end()) return negocio("1", "(48) NOSSO NUMERO NAO CADASTRADO");
    TBoletoFalso& b = it->second;
    // Of the title's data only the due date is stored. A new VALOR counts in the digest but does
    // not reach b.Valor, so a later query still reports the registered amount.
    if (operacao == "ALTERA_BOLETO") {
        b.Vencimento = titulo.ChildText("DATA_VENCIMENTO");
        return negocio("0", "(0) OPERACAO EFETUADA",
                       "<ALTERA_BOLETO><CODIGO_BARRAS>" + barras + "</CODIGO_BARRAS><LINHA_DIGITAVEL>" + linha +
                           "</LINHA_DIGITAVEL></ALTERA_BOLETO>");
    }
    if (operacao == "BAIXA_BOLETO") {
        // The entry stays in the map with state 7, so a later query answers "BAIXA POR DEVOLUCAO"
        // instead of "not registered".
        b.Estado = 7;
        return negocio("0", "(0) OPERACAO EFETUADA", "<BAIXA_BOLETO/>");
    }
    // Indexed by Estado: 1 is open, 6 settled and 7 written off; the empty texts hold the places
    // between. An operation that matched none of the names above is also answered as a query.
    static const char* situacoes[] = {"", "EM ABERTO", "", "", "", "", "LIQUIDADO", "BAIXA POR DEVOLUCAO"};
    // Due date, value and situation come from the stored title; the rest is fixed. The two
    // discounts differ on purpose of coverage, one by VALOR and one by PERCENTUAL. TITULO is left
    // open here so the payment fields can still be added inside it.
    std::string g = "<CONSULTA_BOLETO><TITULO><NUMERO_DOCUMENTO>NF123</NUMERO_DOCUMENTO><DATA_VENCIMENTO>" +
                    b.Vencimento + "</DATA_VENCIMENTO><VALOR>" + DecimalFixoWS(b.Valor, 2) +
                    "</VALOR><TIPO_ESPECIE>02</TIPO_ESPECIE><FLAG_ACEITE>N</FLAG_ACEITE><DATA_EMISSAO>2024-05-01"
                    "</DATA_EMISSAO><VALOR_ABATIMENTO>0.00</VALOR_ABATIMENTO><CODIGO_MOEDA>9</CODIGO_MOEDA>"
                    "<CODIGO_BARRAS>" +
                    barras + "</CODIGO_BARRAS><LINHA_DIGITAVEL>" + linha + "</LINHA_DIGITAVEL><SITUACAO>" +
                    situacoes[b.Estado >= 0 && b.Estado <= 7 ? b.Estado : 1] +
                    "</SITUACAO><JUROS_MORA><TIPO>TAXA_MENSAL</TIPO><DATA>2024-05-21</DATA><PERCENTUAL>2.0000"
                    "</PERCENTUAL></JUROS_MORA><POS_VENCIMENTO><ACAO>DEVOLVER</ACAO><NUMERO_DIAS>030</NUMERO_DIAS>"
                    "</POS_VENCIMENTO><PAGADOR><CPF>12345678909</CPF><NOME>JOSE DA SILVA</NOME><ENDERECO><LOGRADOURO>"
                    "RUA A</LOGRADOURO><CIDADE>FLORIANOPOLIS</CIDADE><UF>SC</UF><CEP>88000100</CEP></ENDERECO></PAGADOR>"
                    "<DESCONTOS><DESCONTO><DATA>2024-05-15</DATA><VALOR>5.00</VALOR></DESCONTO><DESCONTO><DATA>"
                    "2024-05-18</DATA><PERCENTUAL>1.5000</PERCENTUAL></DESCONTO></DESCONTOS>";
    // Payment data exists only in state 6, which none of the Caixa operations sets. The paid
    // amount equals the registered one, with no interest or discount applied.
    if (b.Estado == 6) g += "<VALOR_PAGO>" + DecimalFixoWS(b.Valor, 2) +
                            "</VALOR_PAGO><DATA_HORA_PAGAMENTO>2024-05-21 09:30:15</DATA_HORA_PAGAMENTO>";
    return negocio("0", "(0) OPERACAO EFETUADA", g + "</TITULO></CONSULTA_BOLETO>");
}

}  // namespace quarv::boleto::testews

namespace quarv::boleto::testews {

// Builds on the common Banco do Brasil setup and adds the SOAP addresses. The token addresses are
// redirected too, because soapBancoBrasil accepts only bearers present in tokens_.
void TBancoFalso::ConfigurarBancoBrasilSOAP(TREZoBoleto& b) const {
    ConfigurarBancoBrasil(b);
    for (const char* k : {kBBWSProducao, kBBWSHomologacao, kBBWSTokenProducao, kBBWSTokenHomologacao})
        b.Configuracoes.WebService.Enderecos[k] = Host();
}

// Banco do Brasil's SOAP registration: the bearer, the action, the data
// block's agreement, title number and payer; the answer in the schema's
// "ns0" prefix.
TRespostaTeste TBancoFalso::soapBancoBrasil(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    TRespostaTeste resposta;
    resposta.ContentType = "text/xml; charset=utf-8";
    // Both helpers fill the one resposta and return a copy. A request that cannot be processed
    // gets HTTP 500 and a Fault through falha; a refused title gets HTTP 200 through respostaBB.
    auto envelope = [&](int status, const std::string& corpo) {
        resposta.Status = status;
        resposta.Corpo = "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                         "<SOAP-ENV:Body>" + corpo + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
        return resposta;
    };
    auto falha = [&](const std::string& m) {
        return envelope(500, "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode><faultstring>" + m +
                                 "</faultstring></SOAP-ENV:Fault>");
    };
    // Queued answers come before the token check, the reverse of soapCaixa's order: even a request
    // without a valid bearer uses one up.
    if (!proximas_.empty()) {
        TRespostaTeste p = std::move(proximas_.front());
        proximas_.pop_front();
        return p;
    }
    // The whole list is searched, not just the newest token, so a client may go on using one it
    // cached earlier.
    bool valido = false;
    for (const std::string& t : tokens_)
        if (r.Cabecalho("Authorization") == "Bearer " + t) valido = true;
    if (!valido) return falha("Token invalido");
    if (r.Cabecalho("SOAPAction") != "\"registrarBoleto\"") return falha("SOAPAction invalida");
    xml::TXmlDocument d;
    try {
        d = xml::TXmlDocument::Parse(r.Corpo);
    } catch (const std::exception&) {
        return falha("Envelope ilegivel");
    }
    const xml::TXmlNode q = d.Root().Find("requisicao");
    if (!q) return falha("Sem requisicao");
    const std::string ns = "http://www.tibco.com/schemas/bws_registro_cbr/Recursos/XSD/Schema.xsd";
    auto respostaBB = [&](const std::string& dentro) {
        return envelope(200, "<ns0:resposta xmlns:ns0=\"" + ns + "\">" + dentro + "</ns0:resposta>");
    };
    // This local hides the numero() helper for the rest of the method. The title's amount is not
    // stored here.
    const std::string numero = q.ChildText("textoNumeroTituloCliente");
    // The number must have exactly 20 characters, which also guarantees that the substr in the
    // answer stays in range.
    if (numero.size() != 20 || q.ChildText("nomePagador").empty())
        return respostaBB("<ns0:codigoRetornoPrograma>5</ns0:codigoRetornoPrograma><ns0:nomeProgramaErro>CBRSR004"
                          "</ns0:nomeProgramaErro><ns0:textoMensagemErro>Dados do titulo invalidos"
                          "</ns0:textoMensagemErro>");
    if (boletos_.count(numero) && !PermitirRepeticao)
        return respostaBB("<ns0:codigoRetornoPrograma>92</ns0:codigoRetornoPrograma><ns0:textoMensagemErro>Titulo "
                          "ja registrado</ns0:textoMensagemErro>");
    TBoletoFalso& b = boletos_[numero];
    b.Id = numero;
    b.Corpo = r.Corpo;
    b.Vencimento = q.ChildText("dataVencimentoTitulo");
    // Return code 0 marks acceptance. The typeable line takes seven characters of the number from
    // position 3: "00031285570000000123" gives "3128557", and 11 + 7 + 29 makes 47 digits.
    return respostaBB("<ns0:siglaSistemaMensagem/><ns0:codigoRetornoPrograma>0</ns0:codigoRetornoPrograma>"
                      "<ns0:nomeProgramaErro/><ns0:textoMensagemErro/><ns0:numeroPosicaoErroPrograma>0"
                      "</ns0:numeroPosicaoErroPrograma><ns0:codigoTipoRetornoPrograma>0</ns0:codigoTipoRetornoPrograma>"
                      "<ns0:textoNumeroTITULOCobrancaBb>" + numero + "</ns0:textoNumeroTITULOCobrancaBb>"
                      "<ns0:numeroCarteiraCobranca>17</ns0:numeroCarteiraCobranca><ns0:codigoCliente>704950054"
                      "</ns0:codigoCliente><ns0:linhaDigitavel>00190000090" + numero.substr(3, 7) + std::string(29, '1') +
                      "</ns0:linhaDigitavel><ns0:codigoBarraNumerico>0019" + std::string(40, '0') +
                      "</ns0:codigoBarraNumerico><ns0:numeroContratoCobranca>19581316</ns0:numeroContratoCobranca>");
}

}  // namespace quarv::boleto::testews

namespace quarv::boleto::testews {

void TBancoFalso::ConfigurarSantanderSOAP(TREZoBoleto& b) const {
    TREZoWebService& w = Apontar(b, {kSantanderCobrancaWS, kSantanderTicketWS}, false);
    // Cleared so that a boleto configured earlier by ConfigurarSantander does not keep its "V1".
    w.VersaoDF = "";
    // ClientID carries the station code, the value soapSantander expects in the dto's estacao.
    b.Cedente.CedenteWS.ClientID = EstacaoSantander;
}

// Santander's ticket service gives a ticket; the registration takes it back.
TRespostaTeste TBancoFalso::soapSantander(const TRequisicaoTeste& r, bool ticket) {
    std::lock_guard<std::mutex> l(mutex_);
    TRespostaTeste resposta;
    resposta.ContentType = "text/xml; charset=utf-8";
    // Refusals come with HTTP 200 as well; the client has to read descricaoErro to tell them from
    // success.
    auto envelope = [&](const std::string& corpo) {
        resposta.Status = 200;
        resposta.Corpo = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>" +
                         corpo + "</soapenv:Body></soapenv:Envelope>";
        return resposta;
    };
    if (r.Cabecalho("SOAPAction") != (ticket ? "\"GERA_TICKET\"" : "\"INCLUI_BOLETO\""))
        return envelope("<ns2:registraTituloResponse xmlns:ns2=\"x\"><return><descricaoErro>SOAPAction invalida"
                        "</descricaoErro></return></ns2:registraTituloResponse>");
    // The ticket request's body is not parsed. The counter is shared with the token services, so
    // ticket numbers do not repeat but may skip: after two tokens the next ticket is TK3.
    if (ticket)
        return envelope("<ns2:createResponse xmlns:ns2=\"http://impl.webservice.dl.app.bsbr.altec.com/\"><TicketResponse>"
                        "<message/><retCode>0</retCode><ticket>TK" + std::to_string(++emitidos_) +
                        "</ticket></TicketResponse></ns2:createResponse>");
    xml::TXmlDocument d;
    try {
        d = xml::TXmlDocument::Parse(r.Corpo);
    } catch (const std::exception&) {
        resposta.Status = 500;
        return resposta;
    }
    const xml::TXmlNode dto = d.Root().Find("dto");
    const std::string t = dto ? dto.ChildText("ticket") : std::string();
    std::string erro;
    // The station is judged before the ticket, and a missing dto counts as a wrong station. The
    // ticket is recognised by its "TK" prefix alone; the issued ones are not kept.
    if (!dto || dto.ChildText("estacao") != EstacaoSantander) erro = "00099 - ESTACAO INVALIDA";
    else if (!rtl::StartsStr("TK", t)) erro = "00075 - TICKET INVALIDO";
    const std::string nsu = dto ? dto.ChildText("nsu") : std::string();
    // Only an accepted title is stored, under its NSU. A repeated NSU overwrites the entry without
    // consulting PermitirRepeticao.
    if (erro.empty()) {
        TBoletoFalso& b = boletos_[nsu];
        b.Id = nsu;
        b.Corpo = r.Corpo;
    }
    // Success and refusal share one shape: a five-digit code and a text in descricaoErro. NSU,
    // title number and digits appear only on success.
    return envelope("<ns2:registraTituloResponse xmlns:ns2=\"http://impl.webservice.v3.ymb.app.bsbr.altec.com/\">"
                    "<return><codcede>123</codcede><descricaoErro>" +
                    (erro.empty() ? std::string("00000 - Titulo registrado com sucesso") : erro) + "</descricaoErro>" +
                    (erro.empty() ? "<NSU>" + nsu + "</NSU><nossoNumero>0000000001234</nossoNumero><linDig>03399" +
                                        std::string(42, '6') + "</linDig><cdBarra>0339" + std::string(40, '7') +
                                        "</cdBarra>"
                                  : std::string()) +
                    "</return></ns2:registraTituloResponse>");
}

}  // namespace quarv::boleto::testews
