/*
 * Turns the XML of a note into a TNFe, group by group. LerXml sets the number rules and the search
 * area, takes the Id and the version, and then calls the Ler methods in a fixed order. They share
 * the reader's levels: rExtrai(n, tag, k) looks for the k-th tag inside level n-1 and makes it the
 * current level, and the field reads that follow look there. A group's own fields are therefore
 * read before its subgroups, or the level is set back. Input that breaks a required rule ends in
 * an exception, so the document may then be partly filled.
 */
#include "fiscal/nfe/pcnNFeR.h"

#include <charconv>

#include "fiscal/dfe/REZoException.h"

namespace quarv {

namespace {

using TCampos = TCamposLeitor;

// For numbers that do not come through a TCampos field, such as the nItem and dia attributes.
int InteiroEstrito(std::string_view texto) { return TLeitor::ParaInteiroEstrito(texto); }

// The offset from UTC, in minutes, that ends a date and time of the layout
// (TDateTimeUTC: "2027-01-03T10:30:57-03:00"); 0 for "Z" or none.
int fusoDaDataHora(std::string_view texto) {
    // An offset takes six characters ("-03:00"), and a shorter text would make the substr below
    // start before the beginning.
    if (texto.size() < 6) return 0;
    // Only the end is looked at. A date without time, "2027-01-03", gives "-01-03" here, and a
    // time without offset gives ":30:57".
    const std::string_view f = texto.substr(texto.size() - 6);
    // The sign and the colon together keep plain dates out: "-01-03" starts with a minus but has
    // no colon at index 3, so the result is 0 and not a false offset.
    if ((f[0] != '+' && f[0] != '-') || f[3] != ':') return 0;
    // Checked before the arithmetic below, which takes '0' away from each of these characters and
    // would give nonsense for a letter.
    for (size_t i : {1u, 2u, 4u, 5u})
        if (f[i] < '0' || f[i] > '9') return 0;
    // "-03:00" gives 3 * 60 + 0 = 180 and comes back as -180; "+05:30" gives 5 * 60 + 30 = 330.
    const int minutos = ((f[1] - '0') * 10 + (f[2] - '0')) * 60 + (f[4] - '0') * 10 + (f[5] - '0');
    return f[0] == '-' ? -minutos : minutos;
}

// The decimals of a field of the NF-e layout (its schema's types): the
// amounts ("v" and a capital) have two, but the unit values (up to ten), the
// unit and rate amounts of a quantity (four) and the counters' readings
// (three); the rates ("p") two to four; the weights three; the quantities
// one to four, a lot's one to three, the fuel totals' one to ten.
TLeitor::TCasas CasasNFe(std::string_view tag) {
    using C = TLeitor::TCasas;
    // The exact names come before the rules by first letter at the end. Otherwise vUnCom would
    // count as an amount with two decimals and qTotMes as a quantity with four. The pair is the
    // smallest and the largest number of decimals.
    if (tag == "vUnCom" || tag == "vUnTrib" || tag == "qTotAnt" || tag == "qTotGer" || tag == "qTotMes" ||
        tag == "qtde")
        return C{1, 10};
    // Amounts per unit, where the letter rule would allow just two decimals.
    if (tag == "vAliqProd" || tag == "vUnid") return C{1, 4};
    // pesoB and pesoL have a small second letter and would match no letter rule, so without this
    // line the three decimals of a weight would not be required.
    if (tag == "vEncIni" || tag == "vEncFin" || tag == "pesoB" || tag == "pesoL") return C{3, 3};
    // A percentage with the "v" of an amount; it must not be confused with vAliqProd above, which
    // is compared by its whole name.
    if (tag == "vAliq") return C{2, 4};
    if (tag == "qLote" || tag == "qVolEmb") return C{1, 3};
    if (tag == "pBio" || tag == "pOrig") return C{1, 4};
    // These two percentages have exactly two decimals, stricter than the two to four of the
    // general "p" rule.
    if (tag == "pDevol" || tag == "pRedAdRem") return C{2, 2};
    // The size is tested first because tag[1] does not exist in a one-letter name. The capital
    // keeps words such as vagao or placa out of the rules for "v" and "p".
    const bool maiuscula = tag.size() > 1 && tag[1] >= 'A' && tag[1] <= 'Z';
    if (maiuscula && tag[0] == 'v') return C{2, 2};
    if (maiuscula && tag[0] == 'p') return C{2, 4};
    if (maiuscula && tag[0] == 'q') return C{1, 4};
    return C{};
}

// For decimals whose text was fetched by occurrence and not through a TCampos field. It applies
// the tag's own limits, so such values are held to the same form as the others.
double DecimalNFe(std::string_view texto, std::string_view tag) {
    return TLeitor::ParaDecimalDoLeiaute(texto, tag, false, CasasNFe(tag));
}

}  // namespace

// Reads the whole document and returns true; failure is reported by exception, not by false. The
// order of the calls matters: LerIde comes before LerDet, which needs the note's direction, and
// LerFinais comes last because it widens the search area.
bool TNFeR::LerXml() {
    TLeitor& L = Leitor;
    // The note's groups from its infNFe alone (the element its signature
    // names); the layout's values have no sign.
    L.SemSinal = true;
    // Every decimal of the layout is written one way ("1234.56"), with the
    // field's own decimals: a value in another form is no value of the note.
    L.CasasDoCampo = CasasNFe;
    // Must come before the first read. It keeps tags of the same name outside the note, such as
    // tpAmb or chNFe in the authorisation, from being taken for the note's own.
    L.Restringir("infNFe");
    const std::string id = L.rAtributo("Id=", "infNFe");
    // An Id of just "NFe" or an empty text has no digit and is refused here. The length of the key
    // is not checked at this point.
    if (id.find_first_of("0123456789") == std::string::npos)
        throw EREZoDFeException("Não encontrei o atributo: Id");
    NFe.infNFe.SetID(id);
    // -1 is the fallback for an attribute that gives no version; it cannot clash with a real one,
    // and the next line turns it into an exception.
    const double versao = TLeitor::VersaoOuPadrao(L.rAtributo("versao=", "infNFe"), -1);
    if (versao == -1) throw EREZoDFeException("Não encontrei o atributo: versao");
    // Stored before the groups are read, so an exception in one of them leaves a document that
    // already knows its Id and version.
    NFe.infNFe.Versao = versao;

    // First of the groups: LerImposto later chooses the default IPI situation by Ide.tpNF.
    LerIde();
    LerEmit();
    LerDest();
    LerLocal(NFe.Retirada, "retirada");
    LerLocal(NFe.Entrega, "entrega");
    // Emptied first, as the other lists are before their loops, so that reading into a document
    // already used does not append to old items.
    NFe.autXML.Clear();
    // Occurrences count from 1, and the loop ends at the first number that rExtrai does not find.
    // The item is created after the element is known to exist, so no blank one is left at the end.
    for (int k = 1; L.rExtrai(1, "autXML", k); ++k) NFe.autXML.New().CNPJCPF = L.rCampoCNPJCPF();
    LerDet();
    LerTotal();
    LerTransp();
    LerCobrEPag();
    // Has to stay last: it moves the search area from infNFe to NFe and then to the whole text,
    // and a group read afterwards could match tags outside the note.
    LerFinais();
    return true;
}

// Fills the identification. Without an ide group it returns and leaves Ide untouched, so the
// fields keep what they had.
void TNFeR::LerIde() {
    TLeitor& L = Leitor;
    const TCampos f{L};
    if (!L.rExtrai(1, "ide")) return;
    TIde& ide = NFe.Ide;
    ide.cUF = f.i("cUF");
    ide.cNF = f.i("cNF");
    // Marks a note whose cNF is 0 or gives no number, so that later code can tell it from a
    // document that was never read.
    if (ide.cNF == 0) ide.cNF = -2;
    ide.natOp = f.s("natOp");
    ide.indPag = f.cod(StrParaIndicadorPagamento, "indPag");
    ide.modelo = f.i("mod");
    ide.serie = f.i("serie");
    ide.nNF = f.i("nNF");
    // The two layouts name the same dates differently: dEmi, dSaiEnt and hSaiEnt against dhEmi and
    // dhSaiEnt. Reading the wrong names would leave the dates at 0 without an error.
    if (V() < 3) {
        ide.dEmi = f.dat("dEmi");
        ide.dSaiEnt = f.dat("dSaiEnt");
        ide.hSaiEnt = f.hor("hSaiEnt");
    } else {
        ide.dEmi = f.dh("dhEmi");
        // The offset is taken from the tag's text because dEmi keeps the issuer's clock alone.
        // "10:30:57-03:00" gives 10:30:57 with -180, which is 13:30:57 in UTC.
        ide.dEmiFuso = fusoDaDataHora(f.s("dhEmi"));
        ide.dSaiEnt = f.dh("dhSaiEnt");
    }
    ide.tpNF = f.cod(StrParaTipoNF, "tpNF");
    // Asked for just where the layout has the tag; below 3 the member keeps its default instead of
    // being mapped from an absent text.
    if (V() >= 3) ide.idDest = f.cod(StrParaDestinoOperacao, "idDest");
    ide.cMunFG = f.i("cMunFG");
    ide.tpImp = f.cod(StrParaTipoImpressao, "tpImp");
    ide.tpEmis = f.cod(StrParaTipoEmissao, "tpEmis");
    ide.cDV = f.i("cDV");
    ide.tpAmb = f.cod(StrParaTipoAmbiente, "tpAmb");
    ide.finNFe = f.cod(StrParaFinalidadeNFe, "finNFe");
    if (V() >= 3) {
        ide.indFinal = f.cod(StrParaConsumidorFinal, "indFinal");
        ide.indPres = f.cod(StrParaPresencaComprador, "indPres");
    }
    if (V() >= 4) ide.indIntermed = f.cod(StrParaIndIntermed, "indIntermed");
    ide.procEmi = f.cod(StrParaProcessoEmissao, "procEmi");
    ide.verProc = f.s("verProc");
    ide.dhCont = f.dh("dhCont");
    ide.xJust = f.s("xJust");

    ide.NFref.Clear();
    // The references sit one level below ide, so they are looked for at level 2 and their inner
    // groups at level 3.
    for (int k = 1; L.rExtrai(2, "NFref", k); ++k) {
        auto& r = ide.NFref.New();
        r.refNFe = f.e("refNFe");
        r.refNFeSig = f.e("refNFeSig");
        // Tested before extracting, so that an item with another kind of reference stays at level
        // 2 and its RefNF is not filled from tags of a neighbour.
        if (!f.e("refNF").empty()) {
            L.rExtrai(3, "refNF");
            r.RefNF.cUF = f.i("cUF");
            r.RefNF.AAMM = f.e("AAMM");
            r.RefNF.CNPJ = f.e("CNPJ");
            r.RefNF.modelo = f.i("mod");
            r.RefNF.serie = f.i("serie");
            r.RefNF.nNF = f.i("nNF");
            // Back to the NFref item. Without this the reads below would look for refNFP and
            // refCTe inside refNF and find nothing.
            L.UsarNivel(2);
        }
        // Has tags in common with refNF (cUF, serie, mod), which is why it is extracted to a level
        // of its own before they are read.
        if (!f.e("refNFP").empty()) {
            L.rExtrai(3, "refNFP");
            r.RefNFP.cUF = f.i("cUF");
            r.RefNFP.AAMM = f.e("AAMM");
            r.RefNFP.CNPJCPF = f.doc();
            r.RefNFP.IE = f.e("IE");
            // The number's text, so "04" becomes "4".
            r.RefNFP.modelo = std::to_string(f.i("mod"));
            r.RefNFP.serie = f.i("serie");
            r.RefNFP.nNF = f.i("nNF");
            L.UsarNivel(2);
        }
        // Read before refECF is extracted, while the current level is still the NFref item.
        r.refCTe = f.e("refCTe");
        L.rExtrai(3, "refECF");
        r.RefECF.modelo = f.cod(StrParaModeloECF, "mod");
        r.RefECF.nECF = f.s("nECF");
        r.RefECF.nCOO = f.s("nCOO");
    }
}

namespace {
// Reads from the current level, so the caller must have extracted the element that holds the
// address. With padroes a missing country is filled in; without it the address stays as written.
void LerEndereco(const TCampos& f, TEndereco& e, bool padroes) {
    e.xLgr = f.s("xLgr");
    e.nro = f.s("nro");
    e.xCpl = f.s("xCpl");
    e.xBairro = f.s("xBairro");
    e.cMun = f.i("cMun");
    e.xMun = f.s("xMun");
    e.UF = f.s("UF");
    e.CEP = f.i("CEP");
    e.cPais = f.i("cPais");
    e.xPais = f.s("xPais");
    e.fone = f.s("fone");
    if (padroes) {
        // The code and the name are completed one by one: an address with xPais but no cPais keeps
        // its name and gets 1058.
        if (e.cPais == 0) e.cPais = 1058;
        if (e.xPais.empty()) e.xPais = "BRASIL";
    }
}
}  // namespace

// Reads the issuer and then the avulsa group, each under its own test, so a note without one of
// them still has the other read.
void TNFeR::LerEmit() {
    TLeitor& L = Leitor;
    const TCampos f{L};
    if (L.rExtrai(1, "emit")) {
        TEmit& e = NFe.Emit;
        e.CNPJCPF = f.doc();
        e.xNome = f.s("xNome");
        e.xFant = f.s("xFant");
        e.IE = f.s("IE");
        e.IEST = f.s("IEST");
        e.IM = f.s("IM");
        e.CNAE = f.s("CNAE");
        e.CRT = f.cod(StrParaCRT, "CRT");
        // Last in the group, since from here on the fields come from enderEmit and no longer from
        // emit.
        if (L.rExtrai(2, "enderEmit")) LerEndereco(f, e.EnderEmit, true);
    }
    if (L.rExtrai(1, "avulsa")) {
        TAvulsa& a = NFe.Avulsa;
        a.CNPJ = f.s("CNPJ");
        a.xOrgao = f.s("xOrgao");
        a.matr = f.s("matr");
        a.xAgente = f.s("xAgente");
        a.fone = f.s("fone");
        a.UF = f.s("UF");
        a.nDAR = f.s("nDAR");
        a.dEmi = f.dat("dEmi");
        a.vDAR = f.c("vDAR");
        a.repEmi = f.s("repEmi");
        a.dPag = f.dat("dPag");
    }
}

// Reads the recipient. An absent group is valid, as in an NFC-e sold to an unnamed buyer, and does
// not raise an exception.
void TNFeR::LerDest() {
    TLeitor& L = Leitor;
    const TCampos f{L};
    TDest& d = NFe.Dest;
    if (!L.rExtrai(1, "dest")) {
        // Without this the first enumeration member would stay and claim something about a
        // recipient that the note does not have.
        d.indIEDest = inNaoContribuinte;
        return;
    }
    d.CNPJCPF = f.doc();
    if (V() >= 3) d.idEstrangeiro = f.s("idEstrangeiro");
    d.xNome = f.s("xNome");
    if (V() >= 3) d.indIEDest = f.cod(StrParaIndicadorIEDest, "indIEDest");
    d.IE = f.s("IE");
    d.ISUF = f.s("ISUF");
    if (V() >= 3) d.IM = f.s("IM");
    d.Email = f.s("email");
    // The issuer and the recipient ask for the default country; LerLocal does not.
    if (L.rExtrai(2, "enderDest")) LerEndereco(f, d.EnderDest, true);
}

// Serves both the pick-up and the delivery place. Their address tags lie directly in the group and
// not in an inner element, so the address is read at level 1 into the TLocal itself.
void TNFeR::LerLocal(TLocal& local, std::string_view tag) {
    const TCampos f{Leitor};
    if (!Leitor.rExtrai(1, tag)) return;
    local.CNPJCPF = f.doc();
    local.xNome = f.s("xNome");
    LerEndereco(f, local, false);
    local.Email = f.s("email");
    local.IE = f.s("IE");
}

// ---------------------------------------------------------------------------
// Items

void TNFeR::LerDet() {
    TLeitor& L = Leitor;
    // Done before the test below, so a text without totals leaves an empty list and not the items
    // of an earlier read.
    NFe.Det.Clear();
    // Items precede the totals; without them there are no items.
    L.UsarNivel(0);
    // The search runs over the text of level 0, set just above. The missing total is not reported
    // here; LerTotal, which runs next, refuses the note by name.
    if (L.Arquivo().find("<total") == std::string::npos) return;
    for (int k = 1; L.rExtrai(1, "det", k); ++k) {
        // Read while det itself is the current level; LerItem moves on to inner groups, and the
        // attribute would then be looked for in the wrong element.
        const std::string n = L.rAtributo("nItem=");
        TDetCollectionItem& det = NFe.Det.New();
        // Kept as the note gives it and not replaced by k, since other places refer to an item by
        // this number.
        det.Prod.nItem = InteiroEstrito(n);
        LerItem(det);
    }
    // Leaves no item as the current level for the groups that follow.
    L.UsarNivel(0);
}

// Reads one det element, which the caller has made level 1. prod, imposto, impostoDevol and
// obsItem are its children and each is looked for from there.
void TNFeR::LerItem(TDetCollectionItem& det) {
    TLeitor& L = Leitor;
    const TCampos f{L};
    // Comes first because it is a direct child of det, and LerProd changes the current level.
    det.infAdProd = f.s("infAdProd");
    LerProd(det.Prod);
    LerImposto(det.Imposto);

    if (L.rExtrai(2, "impostoDevol")) {
        det.pDevol = f.c("pDevol");
        // The IPI meant here is the one inside impostoDevol, at level 3 below it. The item's own
        // IPI group is read by LerImposto from imposto.
        if (L.rExtrai(3, "IPI")) det.vIPIDevol = f.c("vIPIDevol");
    }
    if (L.rExtrai(2, "obsItem")) {
        if (L.rExtrai(3, "obsCont")) {
            det.obsCont.xCampo = L.rAtributo("xCampo");
            det.obsCont.xTexto = f.s("xTexto");
        }
        // Makes obsItem current again after obsCont, so that obsFisco is looked for beside it.
        L.rExtrai(2, "obsItem");
        if (L.rExtrai(3, "obsFisco")) {
            det.obsFisco.xCampo = L.rAtributo("xCampo");
            det.obsFisco.xTexto = f.s("xTexto");
        }
    }
}

// The item's product group ("prod").
void TNFeR::LerProd(TProd& p) {
    TLeitor& L = Leitor;
    const TCampos f{L};
    // Without a prod group the product keeps its defaults, apart from nItem, which LerDet has
    // already set.
    if (L.rExtrai(2, "prod")) {
        p.cProd = f.s("cProd");
        p.cEAN = f.s("cEAN");
        p.cBarra = f.s("cBarra");
        p.xProd = f.s("xProd");
        p.NCM = f.s("NCM");
        p.CEST = f.s("CEST");
        // These tags are asked for from 4 on. For older notes indEscala stays ieNenhum and the
        // list is not touched.
        if (V() >= 4) {
            p.indEscala = f.cod(StrParaIndEscala, "indEscala");
            p.CNPJFab = f.s("CNPJFab");
            p.cBenef = f.s("cBenef");
            // The k-th gCred with the k-th percentage and value of the item.
            p.CredPresumido.Clear();
            // Counts over the whole det and not inside one gCred, as the pairing by position below
            // needs the item's percentages and values in one sequence.
            L.UsarNivel(1);
            const int nP = L.ContarElementos("pCredPresumido");
            const int nV = L.ContarElementos("vCredPresumido");
            std::vector<std::string> pcts, vals;
            // Copied into strings up front, because the loop over gCred changes the reader's level
            // and the occurrences could no longer be counted from the item.
            for (int k = 1; k <= nP; ++k) pcts.emplace_back(L.ConteudoOcorrencia("pCredPresumido", k));
            for (int k = 1; k <= nV; ++k) vals.emplace_back(L.ConteudoOcorrencia("vCredPresumido", k));
            for (int k = 1; L.rExtrai(3, "gCred", k); ++k) {
                auto& c = p.CredPresumido.New();
                c.cCredPresumido = f.s("cCredPresumido");
                // With three gCred groups and two percentages the third gets 0. k counts from 1
                // and the vector from 0, hence k - 1; the test against nP keeps the index inside
                // it.
                c.pCredPresumido = k <= nP ? DecimalNFe(pcts[static_cast<size_t>(k) - 1], "pCredPresumido") : 0;
                c.vCredPresumido =
                    k <= nV ? Currency::FromDouble(DecimalNFe(vals[static_cast<size_t>(k) - 1], "vCredPresumido")) : Currency();
            }
            // Back to prod: after the loop the current level is no longer prod, and EXTIPI and the
            // fields after it would be missed.
            L.rExtrai(2, "prod");
        }
        p.EXTIPI = f.s("EXTIPI");
        p.CFOP = f.e("CFOP");
        p.uCom = f.s("uCom");
        p.qCom = f.c("qCom");
        p.vUnCom = f.d("vUnCom");
        p.vProd = f.c("vProd");
        p.cEANTrib = f.s("cEANTrib");
        p.cBarraTrib = f.s("cBarraTrib");
        p.uTrib = f.s("uTrib");
        p.qTrib = f.c("qTrib");
        p.vUnTrib = f.d("vUnTrib");
        p.vFrete = f.c("vFrete");
        p.vSeg = f.c("vSeg");
        p.vDesc = f.c("vDesc");
        p.vOutro = f.c("vOutro");
        {
            // Read as a number, its text then mapped; a value beyond any code
            // is mapped as written, and so refused.
            const double t = f.d("indTot");
            // The bounds keep the cast in range and the text to one digit: "01" becomes 1 and then
            // "1", while "10" fails the test and is mapped unchanged. The cast also drops a
            // fraction.
            p.IndTot = f.codTexto(StrParaIndicadorTotal, t > -10 && t < 10 ? std::to_string(static_cast<int>(t))
                                                                           : std::string(f.s("indTot")));
        }
        p.xPed = f.s("xPed");
        p.nItemPed = f.s("nItemPed");
        p.nRECOPI = f.s("nRECOPI");
        p.nFCI = f.s("nFCI");

        p.NVE.Clear();
        // The element itself is the value, so the extracted level is read under its own name.
        for (int k = 1; L.rExtrai(3, "NVE", k); ++k) p.NVE.New().NVE = std::string(L.rCampo(tcStr, "NVE"));

        p.DI.Clear();
        for (int k = 1; L.rExtrai(3, "DI", k); ++k) {
            auto& di = p.DI.New();
            di.nDi = f.s("nDI");
            di.dDi = f.dat("dDI");
            di.xLocDesemb = f.s("xLocDesemb");
            di.UFDesemb = f.s("UFDesemb");
            di.dDesemb = f.dat("dDesemb");
            // Goes through a number so that the mapper gets a text without leading zeros: "01" and
            // "1" both arrive as "1".
            di.tpViaTransp = f.codTexto(StrParaTipoViaTransp, std::to_string(f.i("tpViaTransp")));
            di.vAFRMM = f.c("vAFRMM");
            di.tpIntermedio = f.codTexto(StrParaTipoIntermedio, std::to_string(f.i("tpIntermedio")));
            di.CNPJ = f.doc();
            di.UFTerceiro = f.s("UFTerceiro");
            di.cExportador = f.s("cExportador");
            // The declaration's own fields are complete by now; each adi below makes level 4
            // current, and a later read of a DI tag would look inside the addition.
            di.adi.Clear();
            for (int a = 1; L.rExtrai(4, "adi", a); ++a) {
                auto& ad = di.adi.New();
                ad.nAdicao = f.i("nAdicao");
                ad.nSeqAdi = f.i("nSeqAdic");
                ad.cFabricante = f.s("cFabricante");
                ad.vDescDI = f.c("vDescDI");
                ad.nDraw = f.s("nDraw");
            }
        }

        p.detExport.Clear();
        for (int k = 1; L.rExtrai(3, "detExport", k); ++k) {
            auto& x = p.detExport.New();
            x.nDraw = f.s("nDraw");
            // nDraw belongs to detExport and is read above. These three belong to exportInd and
            // are optional as a block.
            if (L.rExtrai(4, "exportInd")) {
                x.nRE = f.s("nRE");
                x.chNFe = f.s("chNFe");
                x.qExport = f.c("qExport");
            }
        }

        p.rastro.Clear();
        for (int k = 1; L.rExtrai(3, "rastro", k); ++k) {
            auto& r = p.rastro.New();
            r.nLote = f.s("nLote");
            r.qLote = f.c("qLote");
            r.dFab = f.dat("dFab");
            r.dVal = f.dat("dVal");
            r.cAgreg = f.s("cAgreg");
        }

        // At most one per product, so it is a plain extraction without an occurrence number.
        // Several codes stay text to keep the form in which the note writes them.
        if (L.rExtrai(3, "veicProd")) {
            TveicProd& v = p.veicProd;
            v.tpOP = f.cod(StrParaTipoOperacao, "tpOp");
            v.chassi = f.s("chassi");
            v.cCor = f.s("cCor");
            v.xCor = f.s("xCor");
            v.pot = f.s("pot");
            v.Cilin = f.s("cilin");
            v.pesoL = f.s("pesoL");
            v.pesoB = f.s("pesoB");
            v.nSerie = f.s("nSerie");
            v.tpComb = f.s("tpComb");
            v.nMotor = f.s("nMotor");
            v.CMT = f.s("CMT");
            v.dist = f.s("dist");
            v.anoMod = f.i("anoMod");
            v.anoFab = f.i("anoFab");
            v.tpPint = f.s("tpPint");
            v.tpVeic = f.i("tpVeic");
            v.espVeic = f.i("espVeic");
            v.VIN = f.s("VIN");
            v.condVeic = f.cod(StrParaCondicaoVeiculo, "condVeic");
            v.cMod = f.s("cMod");
            v.cCorDENATRAN = f.s("cCorDENATRAN");
            v.lota = f.i("lota");
            v.tpRest = f.i("tpRest");
        }

        p.med.Clear();
        for (int k = 1; L.rExtrai(3, "med", k); ++k) {
            auto& m = p.med.New();
            m.cProdANVISA = f.s("cProdANVISA");
            m.xMotivoIsencao = f.s("xMotivoIsencao");
            m.nLote = f.s("nLote");
            m.qLote = f.c("qLote");
            m.dFab = f.dat("dFab");
            m.dVal = f.dat("dVal");
            m.vPMC = f.c("vPMC");
        }

        p.arma.Clear();
        for (int k = 1; L.rExtrai(3, "arma", k); ++k) {
            auto& a = p.arma.New();
            a.tpArma = f.cod(StrParaTipoArma, "tpArma");
            a.nSerie = f.s("nSerie");
            a.nCano = f.s("nCano");
            a.descr = f.s("descr");
        }

        // The group's direct fields are read first and the inner groups after them; each inner
        // extraction at level 4 starts again from comb.
        if (L.rExtrai(3, "comb")) {
            TComb& c = p.comb;
            c.cProdANP = f.i("cProdANP");
            c.pMixGN = f.c("pMixGN");
            c.descANP = f.s("descANP");
            c.pGLP = f.c("pGLP");
            c.pGNn = f.c("pGNn");
            c.pGNi = f.c("pGNi");
            c.vPart = f.c("vPart");
            c.CODIF = f.e("CODIF");
            c.qTemp = f.c("qTemp");
            // The tag has a capital C (UFCons), while the one in ICMSCons further down is UFcons.
            // Both spellings are needed as they are.
            c.UFcons = f.s("UFCons");
            // A starting value for notes that give the state just at comb; the ICMSCons group
            // below overwrites it when present.
            c.ICMSCons.UFcons = c.UFcons;
            c.pBio = f.c("pBio");
            c.origComb.Clear();
            for (int k = 1; L.rExtrai(4, "origComb", k); ++k) {
                auto& o = c.origComb.New();
                o.indImport = f.cod(StrParaIndImport, "indImport");
                o.cUFOrig = f.i("cUFOrig");
                o.pOrig = f.c("pOrig");
            }
            if (L.rExtrai(4, "CIDE")) {
                c.CIDE.qBCProd = f.c("qBCProd");
                c.CIDE.vAliqProd = f.c("vAliqProd");
                c.CIDE.vCIDE = f.c("vCIDE");
            }
            if (L.rExtrai(4, "encerrante")) {
                c.encerrante.nBico = f.i("nBico");
                c.encerrante.nBomba = f.i("nBomba");
                c.encerrante.nTanque = f.i("nTanque");
                c.encerrante.vEncIni = f.c("vEncIni");
                c.encerrante.vEncFin = f.c("vEncFin");
            }
            // The ICMS tags here describe the fuel and go to comb.ICMS. They are read under their
            // own group so that they do not mix with the item's ICMS in imposto.
            if (L.rExtrai(4, "ICMSComb")) {
                c.ICMS.vBCICMS = f.c("vBCICMS");
                c.ICMS.vICMS = f.c("vICMS");
                c.ICMS.vBCICMSST = f.c("vBCICMSST");
                c.ICMS.vICMSST = f.c("vICMSST");
            }
            if (L.rExtrai(4, "ICMSInter")) {
                c.ICMSInter.vBCICMSSTDest = f.c("vBCICMSSTDest");
                c.ICMSInter.vICMSSTDest = f.c("vICMSSTDest");
            }
            if (L.rExtrai(4, "ICMSCons")) {
                c.ICMSCons.vBCICMSSTCons = f.c("vBCICMSSTCons");
                c.ICMSCons.vICMSSTCons = f.c("vICMSSTCons");
                c.ICMSCons.UFcons = f.s("UFcons");
            }
        }
    }
}

// The item's tax group ("imposto").
void TNFeR::LerImposto(TImposto& imp) {
    TLeitor& L = Leitor;
    const TCampos f{L};
    if (L.rExtrai(2, "imposto")) {
        // Read at level 2, before a tax group is extracted.
        imp.vTotTrib = f.c("vTotTrib");
        // The groups below are independent of one another: each is looked for again from imposto,
        // so an absent tax does not stop the rest. LerICMS relies on ICMS being the current level
        // when it is called.
        if (L.rExtrai(3, "ICMS")) {
            imp.TemICMS = true;
            LerICMS(imp.ICMS);
        }
        if (L.rExtrai(3, "ICMSUFDest")) {
            TICMSUFDest& u = imp.ICMSUFDest;
            u.vBCUFDest = f.c("vBCUFDest");
            u.vBCFCPUFDest = f.c("vBCFCPUFDest");
            u.pFCPUFDest = f.c("pFCPUFDest");
            u.pICMSUFDest = f.c("pICMSUFDest");
            u.pICMSInter = f.c("pICMSInter");
            u.pICMSInterPart = f.c("pICMSInterPart");
            u.vFCPUFDest = f.c("vFCPUFDest");
            u.vICMSUFDest = f.c("vICMSUFDest");
            u.vICMSUFRemet = f.c("vICMSUFRemet");
        }
        if (L.rExtrai(3, "IPI")) {
            imp.TemIPI = true;
            TIPI& ipi = imp.IPI;
            ipi.clEnq = f.s("clEnq");
            ipi.CNPJProd = f.s("CNPJProd");
            ipi.cSelo = f.s("cSelo");
            ipi.qSelo = f.i("qSelo");
            ipi.cEnq = f.s("cEnq");
            // The situation by the note's direction, unless a group gives it.
            ipi.CST = NFe.Ide.tpNF == tnEntrada ? ipi03 : ipi53;
            // Overwrites the default chosen above. An entry note with no inner group ends with
            // ipi03; with IPITrib the group's own CST wins.
            if (L.rExtrai(4, "IPITrib")) {
                ipi.CST = f.cod(StrParaCSTIPI, "CST");
                ipi.vBC = f.c("vBC");
                ipi.qUnid = f.c("qUnid");
                ipi.vUnid = f.c("vUnid");
                ipi.pIPI = f.c("pIPI");
                ipi.vIPI = f.c("vIPI");
            }
            // Returns from IPITrib to IPI, so that IPINT is looked for among the children of IPI.
            L.rExtrai(3, "IPI");
            // A group without amounts: it changes the CST and leaves the base, rate and value at
            // 0.
            if (L.rExtrai(4, "IPINT")) ipi.CST = f.cod(StrParaCSTIPI, "CST");
        }
        if (L.rExtrai(3, "II")) {
            imp.II.vBc = f.c("vBC");
            imp.II.vDespAdu = f.c("vDespAdu");
            imp.II.vII = f.c("vII");
            imp.II.vIOF = f.c("vIOF");
        }
        // The fields are read straight from PIS, through whichever inner group holds them, so the
        // kind of charge is known from CST and from which fields are not 0. COFINS below works the
        // same way.
        if (L.rExtrai(3, "PIS")) {
            imp.TemPIS = true;
            TPIS& x = imp.PIS;
            x.CST = f.cod(StrParaCSTPIS, "CST");
            x.vBC = f.c("vBC");
            x.pPIS = f.c("pPIS");
            x.vPIS = f.c("vPIS");
            x.qBCProd = f.c("qBCProd");
            x.vAliqProd = f.c("vAliqProd");
        }
        // Extracted under its own name although its tags match those of PIS: the withheld tax must
        // not overwrite the item's own.
        if (L.rExtrai(3, "PISST")) {
            TPISST& x = imp.PISST;
            x.vBc = f.c("vBC");
            x.pPis = f.c("pPIS");
            x.qBCProd = f.c("qBCProd");
            x.vAliqProd = f.c("vAliqProd");
            x.vPIS = f.c("vPIS");
            x.indSomaPISST = f.cod(StrParaIndSomaPISST, "indSomaPISST");
        }
        if (L.rExtrai(3, "COFINS")) {
            imp.TemCOFINS = true;
            TCOFINS& x = imp.COFINS;
            x.CST = f.cod(StrParaCSTCOFINS, "CST");
            x.vBC = f.c("vBC");
            x.pCOFINS = f.c("pCOFINS");
            x.qBCProd = f.c("qBCProd");
            x.vAliqProd = f.c("vAliqProd");
            x.vCOFINS = f.c("vCOFINS");
        }
        if (L.rExtrai(3, "COFINSST")) {
            TCOFINSST& x = imp.COFINSST;
            x.vBC = f.c("vBC");
            x.pCOFINS = f.c("pCOFINS");
            x.qBCProd = f.c("qBCProd");
            x.vAliqProd = f.c("vAliqProd");
            x.vCOFINS = f.c("vCOFINS");
            x.indSomaCOFINSST = f.cod(StrParaIndSomaCOFINSST, "indSomaCOFINSST");
        }
        // Service tax of the item. Its vOutro, vDeducao and discounts are separate from the
        // product's fields of similar names, which LerProd reads from prod.
        if (L.rExtrai(3, "ISSQN")) {
            TISSQN& x = imp.ISSQN;
            x.vBC = f.c("vBC");
            x.vAliq = f.c("vAliq");
            x.vISSQN = f.c("vISSQN");
            x.cMunFG = f.i("cMunFG");
            x.cListServ = f.s("cListServ");
            x.cSitTrib = f.cod(StrParaISSQNcSitTrib, "cSitTrib");
            x.vDeducao = f.c("vDeducao");
            x.vOutro = f.c("vOutro");
            x.vDescIncond = f.c("vDescIncond");
            x.vDescCond = f.c("vDescCond");
            x.vISSRet = f.c("vISSRet");
            x.indISS = f.cod(StrParaIndicadorISS, "indISS");
            x.cServico = f.s("cServico");
            x.cMun = f.i("cMun");
            x.cPais = f.i("cPais");
            x.nProcesso = f.s("nProcesso");
            x.indIncentivo = f.cod(StrParaIndicadorIncentivo, "indIncentivo");
        }
    }
}

// Reads the ICMS group that LerImposto has made current. It asks for the tags of the different
// situations in one pass without branching by CST, so a field of a new situation needs one more
// line here and a member in TICMS.
void TNFeR::LerICMS(TICMS& x) {
    const TCampos f{Leitor};
    x.orig = f.cod(StrParaOrigemMercadoria, "orig");
    x.CST = f.cod(StrParaCSTICMS, "CST");
    // Mapped from a number's text, as with tpViaTransp, so the mapper gets digits without leading
    // zeros.
    x.CSOSN = f.codTexto(StrParaCSOSN, std::to_string(f.i("CSOSN")));
    x.modBC = f.cod(StrParaDeterminacaoBaseIcms, "modBC");
    x.pRedBC = f.c("pRedBC");
    x.vBC = f.c("vBC");
    x.pICMS = f.c("pICMS");
    x.vICMSOp = f.c("vICMSOp");
    x.pDif = f.c("pDif");
    x.vICMSDif = f.c("vICMSDif");
    x.vICMS = f.c("vICMS");
    x.vBCFCP = f.c("vBCFCP");
    x.pFCP = f.c("pFCP");
    x.vFCP = f.c("vFCP");
    x.modBCST = f.cod(StrParaDeterminacaoBaseIcmsST, "modBCST");
    x.pMVAST = f.c("pMVAST");
    x.pRedBCST = f.c("pRedBCST");
    x.vBCST = f.c("vBCST");
    x.pICMSST = f.c("pICMSST");
    x.vICMSST = f.c("vICMSST");
    x.vBCFCPST = f.c("vBCFCPST");
    x.pFCPST = f.c("pFCPST");
    x.vFCPST = f.c("vFCPST");
    x.UFST = f.s("UFST");
    x.pBCOp = f.c("pBCOp");
    x.vBCSTRet = f.c("vBCSTRet");
    x.vICMSSTRet = f.c("vICMSSTRet");
    x.vICMSDeson = f.c("vICMSDeson");
    x.vBCFCPSTRet = f.c("vBCFCPSTRet");
    x.pFCPSTRet = f.c("pFCPSTRet");
    x.vFCPSTRet = f.c("vFCPSTRet");
    x.pST = f.c("pST");
    x.motDesICMS = f.cod(StrParaMotivoDesoneracao, "motDesICMS");
    x.pCredSN = f.c("pCredSN");
    x.vCredICMSSN = f.c("vCredICMSSN");
    x.vBCSTDest = f.c("vBCSTDest");
    x.vICMSSTDest = f.c("vICMSSTDest");
    x.pRedBCEfet = f.c("pRedBCEfet");
    x.vBCEfet = f.c("vBCEfet");
    x.pICMSEfet = f.c("pICMSEfet");
    x.vICMSEfet = f.c("vICMSEfet");
    x.vICMSSTDeson = f.c("vICMSSTDeson");
    x.motDesICMSST = f.cod(StrParaMotivoDesoneracao, "motDesICMSST");
    x.pFCPDif = f.c("pFCPDif");
    x.vFCPDif = f.c("vFCPDif");
    x.vFCPEfet = f.c("vFCPEfet");
    x.adRemICMS = f.c("adRemICMS");
    x.vICMSMono = f.c("vICMSMono");
    x.adRemICMSReten = f.c("adRemICMSReten");
    x.vICMSMonoReten = f.c("vICMSMonoReten");
    x.vICMSMonoDif = f.c("vICMSMonoDif");
    x.adRemICMSRet = f.c("adRemICMSRet");
    x.vICMSMonoRet = f.c("vICMSMonoRet");
    x.qBCMono = f.c("qBCMono");
    x.qBCMonoReten = f.c("qBCMonoReten");
    x.pRedAdRem = f.c("pRedAdRem");
    // Depends on pRedAdRem from the line before, so the two must keep this order. The reason is
    // given with a reduction; at 0 there is none to map.
    if (x.pRedAdRem != 0) x.motRedAdRem = f.cod(StrParaMotRedAdRem, "motRedAdRem");
    x.qBCMonoRet = f.c("qBCMonoRet");
    x.vICMSMonoOp = f.c("vICMSMonoOp");
    x.vICMSSubstituto = f.c("vICMSSubstituto");
    {
        const std::string t = f.s("indDeduzDeson");
        // An exact comparison, so "1" and "0" are the two answers; an absent tag is kept apart
        // from a stated "0".
        x.indDeduzDeson = t == "1" ? tieSim : t == "0" ? tieNao : tieNenhum;
    }
    x.cBenefRBC = f.s("cBenefRBC");
    // The inner group tells the partition and the repass apart.
    if (Leitor.Existe("ICMSPart")) {
        // CST was set near the top and is adjusted here, so this must stay after that read. A 10
        // in ICMSPart becomes cstPart10; other codes keep their plain member.
        if (x.CST == cst10) x.CST = cstPart10;
        else if (x.CST == cst90) x.CST = cstPart90;
    } else if (Leitor.Existe("ICMSST")) {
        // Same idea for the repass: 41 and 60 occur in ordinary groups too, and the code alone
        // would not show the difference.
        if (x.CST == cst41) x.CST = cstRep41;
        else if (x.CST == cst60) x.CST = cstRep60;
    }
}

// ---------------------------------------------------------------------------
// Totals, transport, billing, payments and the closing groups

void TNFeR::LerTotal() {
    TLeitor& L = Leitor;
    const TCampos f{L};
    // The note's totals are no optional values: without them there is no
    // note (each field its layout's version requires, refused by name).
    f.grupoObrig(1, "total", "infNFe");
    // Looks inside the total just extracted and leaves ICMSTot as the current level, from which
    // the checks and reads below take their fields.
    f.grupoObrig(2, "ICMSTot", "total");
    {
        // The values are read for the refusal alone and not kept. As this happens before the first
        // assignment, a note that lacks one of them leaves ICMSTot unchanged.
        for (const char* c : {"vNF", "vProd", "vBC", "vICMS", "vBCST", "vST", "vFrete", "vSeg", "vDesc", "vII",
                              "vIPI", "vPIS", "vCOFINS", "vOutro"})
            f.dObrig(c, "total/ICMSTot");
        // The margin guards against rounding: 3.10 has no exact binary form, and a version that
        // came out as 3.0999999999999996 must still count as 3.10.
        if (V() >= 3.10 - 1e-9) f.dObrig("vICMSDeson", "total/ICMSTot");
        if (V() >= 4 - 1e-9)
            for (const char* c : {"vFCP", "vFCPST", "vFCPSTRet", "vIPIDevol"}) f.dObrig(c, "total/ICMSTot");
        TICMSTot& t = NFe.Total.ICMSTot;
        // Tags outside the checks above, such as vTotTrib or the single-phase totals, are optional
        // and read without a complaint when absent.
        t.vBC = f.c("vBC");
        t.vICMS = f.c("vICMS");
        t.vICMSDeson = f.c("vICMSDeson");
        t.vFCPUFDest = f.c("vFCPUFDest");
        t.vICMSUFDest = f.c("vICMSUFDest");
        t.vICMSUFRemet = f.c("vICMSUFRemet");
        t.vFCP = f.c("vFCP");
        t.vBCST = f.c("vBCST");
        t.vST = f.c("vST");
        t.vFCPST = f.c("vFCPST");
        t.vFCPSTRet = f.c("vFCPSTRet");
        t.qBCMono = f.c("qBCMono");
        t.vICMSMono = f.c("vICMSMono");
        t.qBCMonoReten = f.c("qBCMonoReten");
        t.vICMSMonoReten = f.c("vICMSMonoReten");
        t.qBCMonoRet = f.c("qBCMonoRet");
        t.vICMSMonoRet = f.c("vICMSMonoRet");
        t.vProd = f.c("vProd");
        t.vFrete = f.c("vFrete");
        t.vSeg = f.c("vSeg");
        t.vDesc = f.c("vDesc");
        t.vII = f.c("vII");
        t.vIPI = f.c("vIPI");
        t.vIPIDevol = f.c("vIPIDevol");
        t.vPIS = f.c("vPIS");
        t.vCOFINS = f.c("vCOFINS");
        t.vOutro = f.c("vOutro");
        t.vNF = f.c("vNF");
        t.vTotTrib = f.c("vTotTrib");
    }
    // Looked for in total again, so its vBC, vPIS and vCOFINS are those of the services and not
    // the ones read from ICMSTot.
    if (L.rExtrai(2, "ISSQNtot")) {
        TISSQNtot& t = NFe.Total.ISSQNtot;
        t.vServ = f.c("vServ");
        t.vBC = f.c("vBC");
        t.vISS = f.c("vISS");
        t.vPIS = f.c("vPIS");
        t.vCOFINS = f.c("vCOFINS");
        if (V() >= 3) {
            t.dCompet = f.dat("dCompet");
            t.vDeducao = f.c("vDeducao");
            t.vOutro = f.c("vOutro");
            t.vDescIncond = f.c("vDescIncond");
            t.vDescCond = f.c("vDescCond");
            t.vISSRet = f.c("vISSRet");
            const std::string r = f.s("cRegTrib");
            // An absent regime is set explicitly; a text that is present goes to the mapper, so a
            // wrong code is not taken for "none".
            t.cRegTrib = r.empty() ? RTISSNenhum : f.codTexto(StrParaRegTribISSQN, r);
        }
    }
    if (L.rExtrai(2, "retTrib")) {
        TretTrib& t = NFe.Total.retTrib;
        t.vRetPIS = f.c("vRetPIS");
        t.vRetCOFINS = f.c("vRetCOFINS");
        t.vRetCSLL = f.c("vRetCSLL");
        t.vBCIRRF = f.c("vBCIRRF");
        t.vIRRF = f.c("vIRRF");
        t.vBCRetPrev = f.c("vBCRetPrev");
        t.vRetPrev = f.c("vRetPrev");
    }
}

// Reads the carrier, the vehicles and the volumes. Without a transp group it returns and the
// member keeps what it had.
void TNFeR::LerTransp() {
    TLeitor& L = Leitor;
    const TCampos f{L};
    if (!L.rExtrai(1, "transp")) return;
    TTransp& t = NFe.Transp;
    // The three direct fields come before the carrier is extracted, since UF and similar tags
    // repeat in the inner groups.
    t.modFrete = f.cod(StrParaModalidadeFrete, "modFrete");
    t.vagao = f.s("vagao");
    t.balsa = f.s("balsa");
    if (L.rExtrai(2, "transporta")) {
        t.Transporta.CNPJCPF = f.doc();
        t.Transporta.xNome = f.s("xNome");
        t.Transporta.IE = f.s("IE");
        t.Transporta.xEnder = f.s("xEnder");
        t.Transporta.xMun = f.s("xMun");
        t.Transporta.UF = f.s("UF");
    }
    if (L.rExtrai(2, "retTransp")) {
        t.retTransp.vServ = f.c("vServ");
        t.retTransp.vBCRet = f.c("vBCRet");
        t.retTransp.pICMSRet = f.c("pICMSRet");
        t.retTransp.vICMSRet = f.c("vICMSRet");
        t.retTransp.CFOP = f.e("CFOP");
        // Converted strictly from its text, unlike cMunFG of ide and ISSQN, which are read as
        // integer fields.
        t.retTransp.cMunFG = InteiroEstrito(f.s("cMunFG"));
    }
    if (L.rExtrai(2, "veicTransp")) {
        t.veicTransp.placa = f.s("placa");
        t.veicTransp.UF = f.s("UF");
        t.veicTransp.RNTC = f.s("RNTC");
    }
    t.Reboque.Clear();
    for (int k = 1; L.rExtrai(2, "reboque", k); ++k) {
        auto& r = t.Reboque.New();
        r.placa = f.s("placa");
        r.UF = f.s("UF");
        r.RNTC = f.s("RNTC");
    }
    t.Vol.Clear();
    for (int k = 1; L.rExtrai(2, "vol", k); ++k) {
        auto& v = t.Vol.New();
        // Decided by the text and not by the number: "0" gives true with qVol 0, and an absent tag
        // gives false with the same qVol.
        v.TemQVol = !f.s("qVol").empty();
        v.qVol = L.rCampoInt("qVol");
        v.esp = f.s("esp");
        v.marca = f.s("marca");
        v.nVol = f.s("nVol");
        v.pesoL = f.c("pesoL");
        v.pesoB = f.c("pesoB");
        v.Lacres.Clear();
        // The seals are children of the volume and are read last, because each one makes level 3
        // current and the weights would no longer be found.
        for (int n = 1; L.rExtrai(3, "lacres", n); ++n) v.Lacres.New().nLacre = f.s("nLacre");
    }
}

void TNFeR::LerCobrEPag() {
    TLeitor& L = Leitor;
    const TCampos f{L};
    if (L.rExtrai(1, "cobr")) {
        // From the whole document.
        if (L.rExtrai(1, "fat")) {
            NFe.Cobr.Fat.nFat = f.s("nFat");
            NFe.Cobr.Fat.vOrig = f.c("vOrig");
            NFe.Cobr.Fat.vDesc = f.c("vDesc");
            NFe.Cobr.Fat.vLiq = f.c("vLiq");
        }
        NFe.Cobr.Dup.Clear();
        // Instalments are looked for at level 1 as well, so extracting fat, or not finding it,
        // does not affect them.
        for (int k = 1; L.rExtrai(1, "dup", k); ++k) {
            auto& d = NFe.Cobr.Dup.New();
            d.nDup = f.s("nDup");
            d.dVenc = f.dat("dVenc");
            d.vDup = f.c("vDup");
        }
    }
    // The payment group starts with 3; for older notes pag is left as it is, and the payment
    // condition is in Ide.indPag.
    if (V() < 3) return;
    NFe.pag.Clear();
    // Reads one payment from the current level 1, whether that is a pag or a detPag, so that both
    // layouts share one list of fields.
    auto lerPagamento = [&](TpagCollectionItem& p) {
        p.indPag = f.cod(StrParaIndicadorPagamento, "indPag");
        p.tPag = f.cod(StrParaFormaPagamento, "tPag");
        p.xPag = f.s("xPag");
        p.vPag = f.c("vPag");
        p.dPag = f.dat("dPag");
        p.CNPJPag = f.s("CNPJPag");
        p.UFPag = f.s("UFPag");
        // Kept at the end of the lambda: CNPJ and cAut are those of the card group, and a payment
        // tag read after this would be looked for inside card.
        if (L.rExtrai(2, "card")) {
            p.tpIntegra = f.cod(StrParaTipoIntegracao, "tpIntegra");
            p.CNPJ = f.s("CNPJ");
            p.tBand = f.cod(StrParaBandeiraCartao, "tBand");
            p.cAut = f.s("cAut");
            p.CNPJReceb = f.s("CNPJReceb");
            p.idTermPag = f.s("idTermPag");
        }
    };
    if (V() < 4) {
        // Before 4 each pag is one payment in itself, so three pag elements give three items.
        // vTroco is not asked for.
        for (int k = 1; L.rExtrai(1, "pag", k); ++k) lerPagamento(NFe.pag.New());
        return;
    }
    // From 4 on there is one pag with the change and several detPag inside. The change is read
    // first, because extracting detPag replaces pag as level 1.
    if (L.rExtrai(1, "pag")) NFe.pag.vTroco = f.c("vTroco");
    for (int k = 1; L.rExtrai(1, "detPag", k); ++k) lerPagamento(NFe.pag.New());
}

// Reads the closing groups in three search areas: first infNFe, as set by LerXml, then NFe for the
// signature and supplement, then the whole text for the authorisation. A group added here has to
// go in the part that covers its place in the XML.
void TNFeR::LerFinais() {
    TLeitor& L = Leitor;
    const TCampos f{L};
    if (L.rExtrai(1, "infIntermed")) {
        NFe.infIntermed.CNPJ = f.s("CNPJ");
        NFe.infIntermed.idCadIntTran = f.s("idCadIntTran");
    }
    if (L.rExtrai(1, "infAdic")) {
        TInfAdic& a = NFe.InfAdic;
        a.infAdFisco = f.s("infAdFisco");
        a.infCpl = f.s("infCpl");
        // Fills either observation list; both hold TobsItem, and just the tag differs. The
        // attribute and the text are taken from the same occurrence, so a name cannot end up with
        // another's text.
        auto lerObs = [&](auto& lista, std::string_view tag) {
            lista.Clear();
            for (int k = 1; L.rExtrai(2, tag, k); ++k) {
                auto& o = lista.New();
                o.xCampo = L.rAtributo("xCampo");
                o.xTexto = f.s("xTexto");
            }
        };
        // Called after infAdFisco and infCpl, which are direct fields of infAdic and would be
        // missed once level 2 is in use.
        lerObs(a.obsCont, "obsCont");
        lerObs(a.obsFisco, "obsFisco");
        a.procRef.Clear();
        for (int k = 1; L.rExtrai(2, "procRef", k); ++k) {
            auto& p = a.procRef.New();
            p.nProc = f.s("nProc");
            p.indProc = f.cod(StrParaIndicadorProcesso, "indProc");
            p.tpAto = f.cod(StrParaTipoAto, "tpAto");
        }
    }
    if (L.rExtrai(1, "exporta")) {
        NFe.exporta.UFembarq = f.s("UFEmbarq");
        NFe.exporta.xLocEmbarq = f.s("xLocEmbarq");
        NFe.exporta.UFSaidaPais = f.s("UFSaidaPais");
        NFe.exporta.xLocExporta = f.s("xLocExporta");
        NFe.exporta.xLocDespacho = f.s("xLocDespacho");
    }
    if (L.rExtrai(1, "compra")) {
        NFe.compra.xNEmp = f.s("xNEmp");
        NFe.compra.xPed = f.s("xPed");
        NFe.compra.xCont = f.s("xCont");
    }
    if (L.rExtrai(1, "cana")) {
        Tcana& c = NFe.cana;
        c.safra = f.s("safra");
        c.ref = f.s("ref");
        // The season's fields and totals come before the loops over forDia and deduc for the same
        // reason of levels. They are stored as given and not summed from the days.
        c.qTotMes = f.d("qTotMes");
        c.qTotAnt = f.d("qTotAnt");
        c.qTotGer = f.d("qTotGer");
        c.vFor = f.c("vFor");
        c.vTotDed = f.c("vTotDed");
        c.vLiqFor = f.c("vLiqFor");
        c.fordia.Clear();
        for (int k = 1; L.rExtrai(2, "forDia", k); ++k) {
            auto& d = c.fordia.New();
            // The day is an attribute of forDia and goes through the strict conversion, like nItem
            // of an item.
            d.dia = InteiroEstrito(L.rAtributo("dia"));
            d.qtde = f.c("qtde");
        }
        c.deduc.Clear();
        for (int k = 1; L.rExtrai(2, "deduc", k); ++k) {
            auto& d = c.deduc.New();
            d.xDed = f.s("xDed");
            d.vDed = f.c("vDed");
        }
    }
    if (L.rExtrai(1, "infRespTec")) {
        TinfRespTec& r = NFe.infRespTec;
        r.CNPJ = f.s("CNPJ");
        r.xContato = f.s("xContato");
        r.email = f.s("email");
        r.fone = f.s("fone");
        r.idCSRT = f.i("idCSRT");
        r.hashCSRT = f.s("hashCSRT");
    }

    if (L.rExtrai(1, "agropecuario")) {
        Tagropecuario& a = NFe.agropecuario;
        // The guide has priority. When it is there the defensivo items are not read and their list
        // is not cleared.
        if (L.rExtrai(2, "guiaTransito")) {
            a.guiaTransito.UFGuia = f.s("UFGuia");
            a.guiaTransito.tpGuia = CodigoParaTipoGuia(f.s("tpGuia"));
            a.guiaTransito.serieGuia = f.s("serieGuia");
            // The guide's number goes through an integer, so "000123" is held as "123".
            a.guiaTransito.nGuia = std::to_string(f.i("nGuia"));
        } else {
            a.defensivo.Clear();
            for (int k = 1; L.rExtrai(2, "defensivo", k); ++k) {
                auto& d = a.defensivo.New();
                d.nReceituario = f.s("nReceituario");
                d.CPFRespTec = f.s("CPFRespTec");
            }
        }
    }

    // The signature and the supplement: of the NFe that holds the infNFe.
    L.Restringir("NFe");
    // Found now that the area is NFe: the signature is a sibling of infNFe and lay outside the
    // earlier one.
    if (L.rExtrai(1, "Signature")) LerAssinatura(L, NFe.signature);

    if (L.rExtrai(1, "infNFeSupl")) {
        std::string qr = std::string(L.rCampoTexto("qrCode"));
        // Nine is the length of the opening marker and three that of the closing one below. Either
        // may be absent, in which case nothing is erased.
        if (const size_t p = qr.find("<![CDATA["); p != std::string::npos) qr.erase(p, 9);
        if (const size_t p = qr.find("]]>"); p != std::string::npos) qr.erase(p, 3);
        // Done after the markers are removed, so a marker that was itself written with entities
        // stays part of the text. An "&amp;" between the address's parameters becomes "&".
        NFe.infNFeSupl.qrCode = TLeitor::DecodificarEntidades(qr);
        NFe.infNFeSupl.urlChave = f.s("urlChave");
    }

    // The authorisation, beside the note.
    L.Restringir({});
    // Absent for a note not yet authorised; procNFe is then not touched. Its tpAmb is that of the
    // answer and is kept apart from Ide.tpAmb.
    if (L.rExtrai(1, "protNFe")) {
        TProcNFe& p = NFe.procNFe;
        p.tpAmb = f.cod(StrParaTipoAmbiente, "tpAmb");
        p.verAplic = f.s("verAplic");
        p.chNFe = f.s("chNFe");
        // Needs chNFe from the line above: the state in the key decides how the time is taken, so
        // these two reads must not change places.
        p.dhRecbto = L.rCampoInstante("dhRecbto", TLeitor::UFDaChave(p.chNFe));
        p.nProt = f.s("nProt");
        p.digVal = f.s("digVal");
        // The result code of this note's protocol. It is stored without being judged, so the
        // caller decides whether it means authorised.
        p.cStat = f.i("cStat");
        p.xMotivo = f.s("xMotivo");
        p.cMsg = f.i("cMsg");
        p.xMsg = f.s("xMsg");
    }
}

}  // namespace quarv
