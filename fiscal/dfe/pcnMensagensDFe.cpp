/*
 * Writes the service-status, receipt and taxpayer-registry requests as XML text, and reads the
 * status answer back into fields. The word given at construction is joined to the element names,
 * so one class serves several document kinds. The receipt request goes through the generator and
 * reports its alerts; the others join strings directly and report nothing. The number-voiding
 * helpers reset an answer before a request and wrap request and answer in one file.
 */
#include "fiscal/dfe/pcnMensagensDFe.h"

#include "fiscal/dfe/pcnLeitor.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv {

TConsStatServ::TConsStatServ(std::string versao, bool comUF, std::string palavra, std::string declaracaoNS)
    : FVersao(std::move(versao)), FPalavra(std::move(palavra)), FNS(std::move(declaracaoNS)), FComUF(comUF) {}

std::string TConsStatServ::GerarXML() const {
    std::string r = "<consStatServ" + FPalavra + " " + FNS + " versao=\"" + FVersao + "\"><tpAmb>" +
                    TipoAmbienteParaStr(tpAmb) + "</tpAmb>";
    if (FComUF) r += "<cUF>" + std::to_string(cUF) + "</cUF>";
    return r + "<xServ>STATUS</xServ></consStatServ" + FPalavra + ">";
}

bool TRetConsStatServ::LerXml(std::string_view texto) {
    if (rtl::Trim(texto).empty()) return false;
    TLeitor l;
    l.SetArquivo(std::string(texto));
    // The name with the document word is tried first, then the plain one: for "CTe",
    // retConsStatServCTe and then retConsStatServ. When neither is found, the fields keep their
    // earlier values.
    if (!l.rExtrai(1, "retConsStatServ" + FPalavra) && !l.rExtrai(1, "retConsStatServ")) return false;
    versao = l.rAtributo("versao");
    bool ok = false;
    tpAmb = StrParaTipoAmbiente(ok, l.rCampo(tcStr, "tpAmb"));
    verAplic = l.rCampo(tcStr, "verAplic");
    cStat = static_cast<int>(l.rCampoInt("cStat"));
    xMotivo = l.rCampo(tcStr, "xMotivo");
    cUF = static_cast<int>(l.rCampoInt("cUF"));
    dhRecbto = l.rCampoData(tcDatHor, "dhRecbto");
    TMed = static_cast<int>(l.rCampoInt("tMed"));
    dhRetorno = l.rCampoData(tcDatHor, "dhRetorno");
    xObs = l.rCampo(tcStr, "xObs");
    return true;
}

std::string TRetConsStatServ::MsgLog() const {
    // Zero stands for "no instant", so the log shows a blank instead of the zero date.
    auto dataHora = [](rtl::TDateTime d) {
        return d == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d);
    };
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteParaStr(tpAmb) +
           "\r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
           "\r\nStatus Descrição: " + xMotivo + "\r\nUF: " + CodigoUFParaUF(cUF) +
           "\r\nRecebimento: " + dataHora(dhRecbto) + "\r\nTempo Médio: " + std::to_string(TMed) +
           "\r\nRetorno: " + dataHora(dhRetorno) + "\r\nObservação: " + xObs + "\r\n";
}

TConsReciDFe::TConsReciDFe(std::string versao, std::string palavra, std::string declaracaoNS)
    : FVersao(std::move(versao)), FPalavra(std::move(palavra)), FNS(std::move(declaracaoNS)) {}

bool TConsReciDFe::GerarXML() {
    // Emptied first, so that a second call does not append to the previous request.
    Gerador.LimparArquivo();
    const std::string raiz = "consReci" + FPalavra;
    Gerador.wTexto("<" + raiz + " " + FNS + " versao=\"" + FVersao + "\">");
    Gerador.wCampo(tcStr, "BP03", "tpAmb", 1, 1, 1, TipoAmbienteParaStr(tpAmb));
    Gerador.wCampo(tcStr, "BP04", "nRec", 1, 15, 1, rtl::Trim(nRec));
    Gerador.wTexto("</" + raiz + ">");
    return Gerador.ListaDeAlertas.empty();
}

// IE wins over CNPJ, and CNPJ over CPF. CPF is the fallback without a test of its own: with all
// three empty the request carries an empty CPF element.
std::string TConsCad::GerarXML() const {
    std::string id;
    if (!IE.empty())
        id = "<IE>" + xml::EscapeText(IE) + "</IE>";
    else if (!CNPJ.empty())
        id = "<CNPJ>" + xml::EscapeText(CNPJ) + "</CNPJ>";
    else
        id = "<CPF>" + xml::EscapeText(CPF) + "</CPF>";
    return "<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" + xml::EscapeAttribute(Versao) +
           "\"><infCons><xServ>CONS-CAD</xServ><UF>" + xml::EscapeText(UF) + "</UF>" + id + "</infCons></ConsCad>";
}

// ID and NomeArquivo are left as they are.
void TRetornoInutilizacao::LimparRetorno(TpcnTipoAmbiente ambiente, int uf) {
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    dhRecbto = 0;
    Protocolo.clear();
    TpAmb = ambiente;
    cUF = uf;
}

// Request and answer go in exactly as received: a change to the signed part would invalidate its
// signature. Neither may bring its own XML declaration, which is legal only at the start of a
// file. Here ns is the bare namespace, since xmlns="..." is written around it.
std::string TRetornoInutilizacao::ProcessadoXml(std::string_view raiz, std::string_view versao, std::string_view ns,
                                                std::string_view pedido, std::string_view resposta) {
    const std::string r(raiz);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + r + " versao=\"" + std::string(versao) + "\" xmlns=\"" +
           std::string(ns) + "\">" + std::string(pedido) + std::string(resposta) + "</" + r + ">";
}

}  // namespace quarv
