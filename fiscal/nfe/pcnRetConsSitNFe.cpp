/*
 * Reads service answers into fields and writes two request documents: the situation query, the CSC
 * administration and the voiding of a number range. The readers share one pattern: a lambda passed
 * to LerRetorno extracts the root, copies its fields, then descends into inner groups by level.
 * The reader keeps track of the current group, so the order of extractions and field reads
 * matters. The writers concatenate strings in a fixed element order.
 */
#include "fiscal/nfe/pcnRetConsSitNFe.h"

#include <cstdio>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv {

namespace {

TpcnTipoAmbiente Ambiente(const TLeitor& l) {
    // ok is required by the conversion but not looked at, so an unknown value raises no error
    // here.
    bool ok = false;
    return StrParaTipoAmbiente(ok, l.rCampo(tcStr, "tpAmb"));
}
int Inteiro(const TLeitor& l, std::string_view tag) { return static_cast<int>(l.rCampoInt(tag)); }

// n is a minimum width: 7 with n = 3 gives "007", while 1234 stays "1234". The cast matches %lld,
// as int64_t may be a plain long.
std::string ZerosEsquerda(int64_t v, int n) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*lld", n, static_cast<long long>(v));
    return b;
}

}  // namespace

// protNFe is built from the member versao because v has already been moved from. versao must
// therefore be declared before protNFe in the class.
TRetConsSitNFe::TRetConsSitNFe(std::string v)
    : versao(std::move(v)), protNFe(versao, "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "nfeProc", "NFe") {}

bool TRetConsSitNFe::LerXml() {
    return LerRetorno(XmlRetorno, [&](TLeitor& l) {
        l.rExtrai(1, l.NomeRaiz());
        versao = l.rAtributo("versao");
        verAplic = l.rCampo(tcStr, "verAplic");
        tpAmb = Ambiente(l);
        cUF = Inteiro(l, "cUF");
        nRec = l.rCampo(tcStr, "nRec");
        cStat = Inteiro(l, "cStat");
        xMotivo = l.rCampo(tcStr, "xMotivo");
        chNFe = l.rCampo(tcStr, "chNFe");
        // The root's date takes its state from cUF, so cUF has to be read first.
        dhRecbto = l.rCampoInstante("dhRecbto", cUF);
        // The status decides which groups are read: 100 takes protNFe alone, 101 takes protNFe and
        // infCanc, and a code outside this list takes neither.
        const bool comProtocolo =
            cStat == 100 || cStat == 101 || cStat == 104 || cStat == 150 || cStat == 151 || cStat == 155;
        if (comProtocolo && l.rExtrai(2, "protNFe")) {
            // Keeps the whole protNFe as text, taken before the next line descends into infProt.
            XMLprotNFe = l.GrupoXml();
            l.rExtrai(3, "infProt");
            protNFe.tpAmb = Ambiente(l);
            protNFe.verAplic = l.rCampo(tcStr, "verAplic");
            protNFe.chDFe = l.rCampo(tcStr, "chNFe");
            // Here the state comes from the key just read, so chDFe must be filled before the
            // date.
            protNFe.dhRecbto = l.rCampoInstante("dhRecbto", TLeitor::UFDaChave(protNFe.chDFe));
            protNFe.nProt = l.rCampo(tcStr, "nProt");
            protNFe.digVal = l.rCampo(tcStr, "digVal");
            protNFe.cStat = Inteiro(l, "cStat");
            protNFe.xMotivo = l.rCampo(tcStr, "xMotivo");
            protNFe.cMsg = Inteiro(l, "cMsg");
            protNFe.xMsg = l.rCampo(tcStr, "xMsg");
        }
        // Zero tells callers that this answer held no cancellation, even if the object read one
        // before.
        retCancNFe.cStat = 0;
        if ((cStat == 101 || cStat == 151 || cStat == 155) && l.rExtrai(2, "infCanc")) {
            retCancNFe.tpAmb = Ambiente(l);
            retCancNFe.verAplic = l.rCampo(tcStr, "verAplic");
            retCancNFe.cStat = Inteiro(l, "cStat");
            retCancNFe.xMotivo = l.rCampo(tcStr, "xMotivo");
            retCancNFe.cUF = Inteiro(l, "cUF");
            retCancNFe.chNFE = l.rCampo(tcStr, "chNFe");
            retCancNFe.dhRecbto = l.rCampoInstante("dhRecbto", TLeitor::UFDaChave(retCancNFe.chNFE));
            retCancNFe.nProt = l.rCampo(tcStr, "nProt");
        }
        // A new collection per answer, so events of a previous reading do not pile up. It exists
        // even when there are no events.
        procEventoNFe = std::make_unique<TRetEventoNFeCollection>();
        // Occurrences count from 1 and the loop ends at the first one not found. Each event gets
        // its own XML and parses it independently of this reader.
        for (int k = 1; l.rExtrai(2, "procEventoNFe", k); ++k) {
            TRetEventoNFe& r = procEventoNFe->New().RetEventoNFe;
            r.XmlRetorno = l.GrupoXml();
            r.LerXml();
        }
        return true;
    });
}

std::string TAdmCSCNFCe::GerarXML() const {
    std::string r = "<admCscNFCe xmlns=\"" + std::string(NAME_SPACE_NFE) + "\" versao=\"" + Versao + "\">";
    r += "<tpAmb>" + TipoAmbienteParaStr(tpAmb) + "</tpAmb>";
    r += "<indOp>" + IndOperacaoParaStr(indOP) + "</indOp>";
    r += "<raizCNPJ>" + raizCNPJ + "</raizCNPJ>";
    // The code's id and value are sent for a revocation and left out for the other operations. The
    // id is padded to six digits: 1 becomes "000001".
    if (indOP == ioRevogaCSC)
        r += "<dadosCsc><idCsc>" + ZerosEsquerda(idCsc, 6) + "</idCsc><codigoCsc>" + xml::EscapeText(codigoCsc) +
             "</codigoCsc></dadosCsc>";
    r += "</admCscNFCe>";
    return r;
}

bool TRetAdmCSCNFCe::LerXml() {
    return LerRetorno(XmlRetorno, [&](TLeitor& l) {
        l.rExtrai(1, l.NomeRaiz());
        versao = l.rAtributo("versao");
        tpAmb = Ambiente(l);
        bool ok = false;
        indOP = StrParaIndOperacao(ok, l.rCampo(tcStr, "indOp"));
        cStat = Inteiro(l, "cStat");
        xMotivo = l.rCampo(tcStr, "xMotivo");
        // Without this a second reading would append to the codes of the first.
        dadosCsc.Clear();
        for (int k = 1; l.rExtrai(2, "dadosCsc", k); ++k) {
            auto& d = dadosCsc.New();
            d.idCsc = l.rCampo(tcStr, "idCsc");
            d.codigoCsc = l.rCampo(tcStr, "codigoCsc");
        }
        return true;
    });
}

std::string TinutNFe::GerarXML() {
    const std::string doc = rtl::SomenteNumeros(CNPJ);
    // An 11-digit document counts as a CPF in state 51 alone; elsewhere it is written as CNPJ.
    const bool cpf = cUF == 51 && doc.size() == 11;
    // Fixed widths give the Id 43 characters with a 14-digit CNPJ: ID, state 2, year 2, document
    // 14, model 2, series 3 and two numbers of 9. Series 1 from 10 to 12 ends in
    // "001000000010000000012". The three zeros bring a CPF to 14 digits as well.
    ID = "ID" + ZerosEsquerda(cUF, 2) + ZerosEsquerda(ano % 100, 2) + (cpf ? "000" + doc : doc) + ZerosEsquerda(modelo, 2) +
         ZerosEsquerda(serie, 3) + ZerosEsquerda(nNFIni, 9) + ZerosEsquerda(nNFFin, 9);
    // Changes the field itself: 2024 becomes 24. A second call leaves 24 alone, and the Id is the
    // same because it uses ano % 100.
    if (ano > 2000) ano -= 2000;
    std::string r = "<inutNFe xmlns=\"" + std::string(NAME_SPACE_NFE) + "\" versao=\"" + Versao + "\">";
    r += "<infInut Id=\"" + ID + "\">";
    r += "<tpAmb>" + TipoAmbienteParaStr(tpAmb) + "</tpAmb>";
    r += "<xServ>INUTILIZAR</xServ>";
    r += "<cUF>" + std::to_string(cUF) + "</cUF>";
    r += "<ano>" + std::to_string(ano) + "</ano>";
    r += cpf ? "<CPF>" + doc + "</CPF>" : "<CNPJ>" + doc + "</CNPJ>";
    r += "<mod>" + std::to_string(modelo) + "</mod>";
    r += "<serie>" + std::to_string(serie) + "</serie>";
    r += "<nNFIni>" + std::to_string(nNFIni) + "</nNFIni>";
    r += "<nNFFin>" + std::to_string(nNFFin) + "</nNFFin>";
    r += "<xJust>" + xml::EscapeText(xJust) + "</xJust>";
    r += "</infInut>";
    // The signature closes the document element, never follows it.
    if (!signature.URI.empty()) r += AssinaturaParaXml(signature);
    r += "</inutNFe>";
    return r;
}

bool TRetInutNFe::LerXml() {
    return LerRetorno(XmlRetorno, [&](TLeitor& l) {
        l.rExtrai(1, l.NomeRaiz());
        versao = l.rAtributo("versao");
        // Wrapped (procInutNFe) or bare.
        if (l.rExtrai(2, "retInutNFe"))
            l.rExtrai(3, "infInut");
        else
            l.rExtrai(2, "infInut");
        Id = l.rAtributo("Id");
        tpAmb = Ambiente(l);
        verAplic = l.rCampo(tcStr, "verAplic");
        cStat = Inteiro(l, "cStat");
        xMotivo = l.rCampo(tcStr, "xMotivo");
        cUF = Inteiro(l, "cUF");
        ano = Inteiro(l, "ano");
        CNPJ = l.rCampo(tcStr, "CNPJ");
        // The request carries either CNPJ or CPF, so the answer is read the same way and both end
        // up in CNPJ.
        if (CNPJ.empty()) CNPJ = l.rCampo(tcStr, "CPF");
        Modelo = Inteiro(l, "mod");
        Serie = Inteiro(l, "serie");
        nNFIni = Inteiro(l, "nNFIni");
        nNFFin = Inteiro(l, "nNFFin");
        dhRecbto = l.rCampoInstante("dhRecbto", cUF);
        nProt = l.rCampo(tcStr, "nProt");
        xJust = l.rCampo(tcStr, "xJust");
        return true;
    });
}

}  // namespace quarv
