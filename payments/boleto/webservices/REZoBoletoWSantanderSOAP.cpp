/*
 * Builds the SOAP 1.1 requests for Santander's ticket and registration operations and reads their
 * answers into the return record. DefinirURL hands over to DefinirServicoEAction, which settles
 * namespace, address and action together from the configured operation, while GerarDados writes
 * the registration body and DefinirEnvelopeSoap wraps DadosEnvio in the envelope. On the way back
 * RetornoEnvio strips a prefix from the raw text before the base class goes on, and LerRetorno
 * reads the group that belongs to the operation. A refusal by the bank becomes a rejection in the
 * record, while an exception during reading goes to LeituraFalhou.
 */
#include "payments/boleto/webservices/REZoBoletoWSantanderSOAP.h"

#include "platform/net/Soap.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

TBoletoW_Santander::TBoletoW_Santander(TBoletoWS* front) : TBoletoWSSOAP(front) { Iniciar(); }

std::string TBoletoW_Santander::DefinirNamespace() {
    const bool ticket = REZoBoleto && REZoBoleto->Configuracoes.WebService.Operacao == tpTicket;
    const std::string impl =
        ticket ? EnderecoWS(*REZoBoleto, kSantanderNamespaceTicket, "http://impl.webservice.dl.app.bsbr.altec.com/")
               : EnderecoWS(*REZoBoleto, kSantanderNamespaceCobranca, "http://impl.webservice.v3.ymb.app.bsbr.altec.com/");
    return "xmlns:impl=\"" + impl + "\" xmlns:soapenv=\"" + std::string(net::NamespaceSoap(net::TVersaoSoap::Soap11)) +
           "\" ";
}

void TBoletoW_Santander::DefinirURL() {
    URL.clear();
    DefinirServicoEAction();
}

// Namespace, address and action have to name the same service, so all three are chosen here from
// one reading of the operation.
void TBoletoW_Santander::DefinirServicoEAction() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    // Only the ticket and the registration exist here: any other operation
    // would post an empty envelope and read nothing back as if it had worked.
    if (op != tpInclui && op != tpTicket) operacaoNaoImplementada(op);
    NamespaceEnvelope = DefinirNamespace();
    if (op == tpTicket) {
        URL = EnderecoWS(*REZoBoleto, kSantanderTicketWS, "https://ymbdlb.santander.com.br") +
              "/dl-ticket-services/TicketEndpointService";
        SoapAction = "GERA_TICKET";
    } else {
        URL = EnderecoWS(*REZoBoleto, kSantanderCobrancaWS, "https://ymbcash.santander.com.br") +
              "/ymbsrv/CobrancaV3EndpointService";
        SoapAction = "INCLUI_BOLETO";
    }
}

void TBoletoW_Santander::DefinirRootElement() {
    // Both stay empty because GerarDados opens its own outer element and DefinirEnvelopeSoap
    // writes the envelope around it.
    RootElement.clear();
    FechaRootElement.clear();
}

void TBoletoW_Santander::GerarDados() {
    if (!Titulo || REZoBoleto->Configuracoes.WebService.Operacao != tpInclui) return;
    const TREZoTitulo& t = *Titulo;
    xml::TXmlWriter& g = Gerador;
    g.StartElement("impl:registraTitulo");
    g.StartElement("dto");
    g.Element("dtNsu", rtl::FormatDateTime("ddmmyyyy", t.DataDocumento));
    g.Element("estacao", TextoLimpoWS(REZoBoleto->Cedente.CedenteWS.ClientID));
    // The instalment is appended to the document number as text: document "123" with instalment 1
    // becomes "1231".
    g.Element("nsu", TextoLimpoWS(t.NumeroDocumento + std::to_string(t.GetParcela())));
    // The ticket is taken from the title's Mensagem lines. They are joined with no separator, so a
    // ticket split over several lines comes out whole, and only its outer blanks are trimmed.
    std::string ticket;
    for (int i = 0; i < t.Mensagem().Count(); ++i) ticket += t.Mensagem()[i];
    g.Element("ticket", rtl::Trim(ticket));
    g.Element("tpAmbiente", REZoBoleto->Configuracoes.WebService.Ambiente == tawsProducao ? "P" : "T");
    g.EndElement();
    g.EndElement();
}

void TBoletoW_Santander::DefinirEnvelopeSoap() {
    std::string dados = DadosEnvio;
    // An XML declaration may stand only at the very start of a document, so it is cut off before
    // the body goes inside the envelope.
    if (rtl::StartsStr("<?xml", dados)) dados = dados.substr(dados.find("?>") + 2);
    Envelope = "<" + PrefixoEnvelope + ":Envelope " + NamespaceEnvelope + "><" + PrefixoEnvelope + ":Header/><" +
               PrefixoEnvelope + ":Body>" + dados + "</" + PrefixoEnvelope + ":Body></" + PrefixoEnvelope + ":Envelope>";
    MimeType = "text/xml; charset=utf-8";
}

bool TRetornoEnvio_Santander::RetornoEnvio(int indice) {
    // LerRetorno looks up names such as "registraTituloResponse" without a prefix, so "ns2:" has
    // to be gone before the base class handles the text.
    RetWS = rtl::StringReplace(RetWS, "ns2:", "", rtl::rfReplaceAll);
    if (!REZoBoleto || REZoBoleto->ListadeBoletos.empty())
        throw EREZoBoletoWSException(NomeClasse() + rtl::Format("Metodo %s nao Implementado ", {"LerListaRetorno"}));
    return TRetornoEnvioSOAP::RetornoEnvio(indice);
}

namespace {

// Santander's "descricaoErro" opens with the bank's code ("00000 - Titulo
// registrado com sucesso"): all zeros is success; a text without a code is
// a refusal.
bool registradoSantander(const std::string& descricao) {
    // For "00000 - Titulo" the search stops at the blank and "00000" is tested. A text that is all
    // digits gives npos, and substr then takes it whole.
    const size_t fim = descricao.find_first_not_of("0123456789");
    return CodigoDeSucessoWS(descricao.substr(0, fim));
}

}  // namespace

bool TRetornoEnvio_Santander::LerRetorno(TREZoBoletoRetornoWS& r) {
    IniciarRetorno(r);
    try {
        RecusarFalhaSOAP(r);
        TLeituraSOAP l(Leitor);
        const xml::TXmlNode corpo = l.Corpo();
        const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
        // An answer of success is the operation's group: the registration's
        // and the ticket's are required, the other operations' are read
        // where they come.
        auto exigido = [&](bool daOperacao) { return daOperacao && ExigeValores() ? ws::Obrigatorio : ws::Opcional; };
        if (const xml::TXmlNode g = l.Grupo(corpo, "registraTituloResponse", exigido(op == tpInclui))) {
            r.DadosRet.Excecao = l.Texto(g, "descricaoErro", exigido(op == tpInclui));
            // The title registered: its nosso número, line and bar code.
            const ws::TPresenca boleto = exigido(op == tpInclui && registradoSantander(r.DadosRet.Excecao));
            r.DadosRet.ControleNegocial.NSU = l.Texto(g, "NSU");
            // These three are demanded only when the code reports a registered title, so a refusal
            // that lacks them can still be read for its description.
            r.DadosRet.IDBoleto.NossoNum = l.Texto(g, "nossoNumero", boleto);
            r.DadosRet.IDBoleto.LinhaDig = l.Texto(g, "linDig", boleto);
            r.DadosRet.IDBoleto.CodBarras = l.Texto(g, "cdBarra", boleto);
            if (const std::string& d = r.DadosRet.Excecao; !registradoSantander(d))
                RejeicaoDoBancoWS(r, d.substr(0, d.find_first_not_of("0123456789")), d);
        }
        if (const xml::TXmlNode g = l.Grupo(corpo, "TicketResponse", exigido(op == tpTicket))) {
            r.CodRetorno = l.Texto(g, "retCode", exigido(op == tpTicket));
            // As with the registration, the ticket is required only if the return code is one of
            // success.
            r.DadosRet.ControleNegocial.Retorno = l.Texto(g, "ticket", exigido(op == tpTicket && CodigoDeSucessoWS(r.CodRetorno)));
            if (!CodigoDeSucessoWS(r.CodRetorno)) RejeicaoDoBancoWS(r, r.CodRetorno, l.Texto(g, "message"));
        }
        // A refusal by the bank is still an answer that was read: the result is true and the
        // refusal stands in the record's rejections.
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

}  // namespace quarv::boleto
