#include "fiscal/dfe/pcnRetDFe.h"

#include "fiscal/dfe/pcnLeitor.h"

namespace quarv {

namespace {

TpcnTipoAmbiente Ambiente(const TLeitor& l) {
    bool ok = false;
    return StrParaTipoAmbiente(ok, l.rCampo(tcStr, "tpAmb"));
}
int Inteiro(const TLeitor& l, std::string_view tag) { return static_cast<int>(l.rCampoInt(tag)); }

// A CNPJ (14) or CPF (11) padded with zeros on the left when shorter.
std::string Completar(std::string s, size_t tamanho) {
    if (!s.empty() && s.size() < tamanho) s.insert(0, tamanho - s.size(), '0');
    return s;
}

}  // namespace

bool TretEnvDFe::LerXml() {
    if (XmlRetorno.empty()) return false;
    try {
        TLeitor l;
        l.SetArquivo(XmlRetorno);
        l.rExtrai(1, l.NomeRaiz());
        versao = l.rAtributo("versao");
        tpAmb = Ambiente(l);
        cUF = Inteiro(l, "cUF");
        verAplic = l.rCampo(tcStr, "verAplic");
        cStat = Inteiro(l, "cStat");
        xMotivo = l.rCampo(tcStr, "xMotivo");
        if (l.rExtrai(2, "infRec")) {
            infRec.nRec = l.rCampo(tcStr, "nRec");
            infRec.dhRecbto = l.rCampoData(tcDatHor, "dhRecbto");
            infRec.tMed = Inteiro(l, "tMed");
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TRetConsReciDFe::LerXml() {
    if (XmlRetorno.empty()) return false;
    try {
        TLeitor l;
        l.SetArquivo(XmlRetorno);
        if (!l.rExtrai(1, "retConsReci" + FTag)) return false;
        versao = l.rAtributo("versao");
        tpAmb = Ambiente(l);
        verAplic = l.rCampo(tcStr, "verAplic");
        nRec = l.rCampo(tcStr, "nRec");
        cStat = Inteiro(l, "cStat");
        xMotivo = l.rCampo(tcStr, "xMotivo");
        cUF = Inteiro(l, "cUF");
        cMsg = Inteiro(l, "cMsg");
        xMsg = l.rCampo(tcStr, "xMsg");
        if (cStat == 104) {
            for (int k = 1; l.rExtrai(2, "prot" + FTag, k); ++k) {
                TProtDFeCollectionItem& p = ProtDFe.New();
                p.XMLprotDFe = std::string(l.Grupo());
                l.rExtrai(3, "infProt");
                p.Id = l.rAtributo("Id");
                p.tpAmb = Ambiente(l);
                p.verAplic = l.rCampo(tcStr, "verAplic");
                p.chDFe = l.rCampo(tcStr, "ch" + FTag);
                p.dhRecbto = l.rCampoData(tcDatHor, "dhRecbto");
                p.nProt = l.rCampo(tcStr, "nProt");
                p.digVal = l.rCampo(tcStr, "digVal");
                p.cStat = Inteiro(l, "cStat");
                p.xMotivo = l.rCampo(tcStr, "xMotivo");
                p.cMsg = Inteiro(l, "cMsg");
                p.xMsg = l.rCampo(tcStr, "xMsg");
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TRetConsCad::LerXML() {
    if (XmlRetorno.empty()) return false;
    try {
        TLeitor l;
        l.SetArquivo(XmlRetorno);
        l.rExtrai(1, l.NomeRaiz());
        versao = l.rAtributo("versao");
        if (l.rExtrai(2, "infCons")) {
            CNPJ = Completar(l.rCampo(tcStr, "CNPJ"), 14);
            CPF = Completar(l.rCampo(tcStr, "CPF"), 11);
            verAplic = l.rCampo(tcStr, "verAplic");
            cStat = Inteiro(l, "cStat");
            xMotivo = l.rCampo(tcStr, "xMotivo");
            UF = l.rCampo(tcStr, "UF");
            IE = l.rCampo(tcStr, "IE");
            dhCons = l.rCampoData(tcDatHor, "dhCons");
            cUF = Inteiro(l, "cUF");
        }
        InfCad.Clear();
        for (int k = 1; l.rExtrai(3, "infCad", k); ++k) {
            TInfCadCollectionItem& c = InfCad.New();
            c.CNPJ = Completar(l.rCampo(tcStr, "CNPJ"), 14);
            c.CPF = Completar(l.rCampo(tcStr, "CPF"), 11);
            c.IE = l.rCampo(tcStr, "IE");
            c.UF = l.rCampo(tcStr, "UF");
            c.cSit = Inteiro(l, "cSit");
            c.indCredNFe = Inteiro(l, "indCredNFe");
            c.indCredCTe = Inteiro(l, "indCredCTe");
            c.xNome = l.rCampo(tcStr, "xNome");
            c.xFant = l.rCampo(tcStr, "xFant");
            c.xRegApur = l.rCampo(tcStr, "xRegApur");
            c.CNAE = Inteiro(l, "CNAE");
            c.dIniAtiv = l.rCampoData(tcDat, "dIniAtiv");
            c.dUltSit = l.rCampoData(tcDat, "dUltSit");
            c.dBaixa = l.rCampoData(tcDat, "dBaixa");
            c.IEUnica = l.rCampo(tcStr, "IEUnica");
            c.IEAtual = l.rCampo(tcStr, "IEAtual");
            if (l.rExtrai(4, "ender")) {
                c.xLgr = l.rCampo(tcStr, "xLgr");
                c.nro = l.rCampo(tcStr, "nro");
                c.xCpl = l.rCampo(tcStr, "xCpl");
                c.xBairro = l.rCampo(tcStr, "xBairro");
                c.cMun = Inteiro(l, "cMun");
                c.xMun = l.rCampo(tcStr, "xMun");
                c.CEP = Inteiro(l, "CEP");
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace quarv
