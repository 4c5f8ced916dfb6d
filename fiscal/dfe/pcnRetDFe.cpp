/*
 * Turns the authority's answers to batch sending, receipt query and registry query into fields.
 * Each method hands LerRetorno a function that walks the answer with TLeitor: extract a group by
 * level and name, then read its fields. Some values depend on others read before them, above all
 * receipt times, which need the state first. The helpers cover the conversions the three readers
 * share.
 */
#include "fiscal/dfe/pcnRetDFe.h"

#include "fiscal/dfe/pcnLeitor.h"

namespace quarv {

namespace {

TpcnTipoAmbiente AmbienteRetorno(const TLeitor& l) {
    bool ok = false;
    return StrParaTipoAmbiente(ok, l.rCampo(tcStr, "tpAmb"));
}
int InteiroRetorno(const TLeitor& l, std::string_view tag) { return static_cast<int>(l.rCampoInt(tag)); }

// A CNPJ (14) or CPF (11) padded with zeros on the left when shorter.
std::string Completar(std::string s, size_t tamanho) {
    // Restores zeros lost on the left: a 13-digit "1222333000181" becomes "01222333000181". An
    // empty value stays empty, so that an absent CPF does not turn into eleven zeros.
    if (!s.empty() && s.size() < tamanho) s.insert(0, tamanho - s.size(), '0');
    return s;
}

}  // namespace

bool TretEnvDFe::LerXml() {
    return LerRetorno(XmlRetorno, [&](TLeitor& l) {
        // The root is asked for by the name the text itself has, so this reader does not depend on
        // the document kind.
        l.rExtrai(1, l.NomeRaiz());
        versao = l.rAtributo("versao");
        tpAmb = AmbienteRetorno(l);
        cUF = InteiroRetorno(l, "cUF");
        verAplic = l.rCampo(tcStr, "verAplic");
        cStat = InteiroRetorno(l, "cStat");
        xMotivo = l.rCampo(tcStr, "xMotivo");
        if (l.rExtrai(2, "infRec")) {
            infRec.nRec = l.rCampo(tcStr, "nRec");
            // Needs cUF, read above: with state 12, 01:50 at -03:00 on 1 February is kept as 23:50
            // on 31 January.
            infRec.dhRecbto = l.rCampoInstante("dhRecbto", cUF);
            infRec.tMed = InteiroRetorno(l, "tMed");
        }
        return true;
    });
}

bool TRetConsReciDFe::LerXml() {
    return LerRetorno(XmlRetorno, [&](TLeitor& l) {
        // The root must carry this object's document word; any other answer is refused before a
        // field is changed.
        if (!l.rExtrai(1, "retConsReci" + FTag)) return false;
        versao = l.rAtributo("versao");
        tpAmb = AmbienteRetorno(l);
        verAplic = l.rCampo(tcStr, "verAplic");
        nRec = l.rCampo(tcStr, "nRec");
        cStat = InteiroRetorno(l, "cStat");
        xMotivo = l.rCampo(tcStr, "xMotivo");
        cUF = InteiroRetorno(l, "cUF");
        cMsg = InteiroRetorno(l, "cMsg");
        xMsg = l.rCampo(tcStr, "xMsg");
        if (cStat == 104) {
            // Occurrences count from 1, and the first one not found ends the loop.
            for (int k = 1; l.rExtrai(2, "prot" + FTag, k); ++k) {
                TProtDFeCollectionItem& p = ProtDFe.New();
                // Taken before infProt is extracted, while the whole protocol is still the group
                // at hand.
                p.XMLprotDFe = l.GrupoXml();
                l.rExtrai(3, "infProt");
                p.Id = l.rAtributo("Id");
                p.tpAmb = AmbienteRetorno(l);
                p.verAplic = l.rCampo(tcStr, "verAplic");
                p.chDFe = l.rCampo(tcStr, "ch" + FTag);
                // The state comes from the first two digits of this document's key, not from the
                // answer's cUF, so chDFe has to be read first.
                p.dhRecbto = l.rCampoInstante("dhRecbto", TLeitor::UFDaChave(p.chDFe));
                p.nProt = l.rCampo(tcStr, "nProt");
                p.digVal = l.rCampo(tcStr, "digVal");
                p.cStat = InteiroRetorno(l, "cStat");
                p.xMotivo = l.rCampo(tcStr, "xMotivo");
                p.cMsg = InteiroRetorno(l, "cMsg");
                p.xMsg = l.rCampo(tcStr, "xMsg");
            }
        }
        return true;
    });
}

bool TRetConsCad::LerXML() {
    return LerRetorno(XmlRetorno, [&](TLeitor& l) {
        l.rExtrai(1, l.NomeRaiz());
        versao = l.rAtributo("versao");
        // Without infCons these fields keep their earlier values, and the method still goes on to
        // the list and returns true.
        if (l.rExtrai(2, "infCons")) {
            CNPJ = Completar(l.rCampo(tcStr, "CNPJ"), 14);
            CPF = Completar(l.rCampo(tcStr, "CPF"), 11);
            verAplic = l.rCampo(tcStr, "verAplic");
            cStat = InteiroRetorno(l, "cStat");
            xMotivo = l.rCampo(tcStr, "xMotivo");
            UF = l.rCampo(tcStr, "UF");
            IE = l.rCampo(tcStr, "IE");
            dhCons = l.rCampoData(tcDatHor, "dhCons");
            cUF = InteiroRetorno(l, "cUF");
        }
        // Cleared outside the test above, so reading again does not add to the taxpayers of an
        // earlier answer, even when infCons is missing.
        InfCad.Clear();
        for (int k = 1; l.rExtrai(3, "infCad", k); ++k) {
            TInfCadCollectionItem& c = InfCad.New();
            c.CNPJ = Completar(l.rCampo(tcStr, "CNPJ"), 14);
            c.CPF = Completar(l.rCampo(tcStr, "CPF"), 11);
            c.IE = l.rCampo(tcStr, "IE");
            c.UF = l.rCampo(tcStr, "UF");
            c.cSit = InteiroRetorno(l, "cSit");
            c.indCredNFe = InteiroRetorno(l, "indCredNFe");
            c.indCredCTe = InteiroRetorno(l, "indCredCTe");
            c.xNome = l.rCampo(tcStr, "xNome");
            c.xFant = l.rCampo(tcStr, "xFant");
            c.xRegApur = l.rCampo(tcStr, "xRegApur");
            c.CNAE = InteiroRetorno(l, "CNAE");
            c.dIniAtiv = l.rCampoData(tcDat, "dIniAtiv");
            c.dUltSit = l.rCampoData(tcDat, "dUltSit");
            c.dBaixa = l.rCampoData(tcDat, "dBaixa");
            c.IEUnica = l.rCampo(tcStr, "IEUnica");
            c.IEAtual = l.rCampo(tcStr, "IEAtual");
            // The address is optional: without it the item keeps the values it was created with.
            if (l.rExtrai(4, "ender")) {
                c.xLgr = l.rCampo(tcStr, "xLgr");
                c.nro = l.rCampo(tcStr, "nro");
                c.xCpl = l.rCampo(tcStr, "xCpl");
                c.xBairro = l.rCampo(tcStr, "xBairro");
                c.cMun = InteiroRetorno(l, "cMun");
                c.xMun = l.rCampo(tcStr, "xMun");
                c.CEP = InteiroRetorno(l, "CEP");
            }
        }
        return true;
    });
}

}  // namespace quarv
