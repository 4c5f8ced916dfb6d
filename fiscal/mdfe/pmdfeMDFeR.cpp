/*
 * Fills the MDFe tree from the XML text held in Leitor, group by group. LerXml takes the Id and
 * versao attributes first, since V3() looks at the stored versao and the group methods branch on
 * it, and then runs the group methods in turn. They share one reader with a current position:
 * rExtrai(level, tag) opens a group inside the one a level above, and the field reads that follow
 * work on it. A group's own fields are therefore read before its nested groups are opened. The f
 * objects are thin converters over that same reader, so they follow wherever it stands.
 */
#include "fiscal/mdfe/pmdfeMDFeR.h"

#include "fiscal/dfe/REZoException.h"

namespace quarv::mdfe {

using TCamposMDFe = TCamposLeitor;

bool TMDFeR::LerXml() {
    TLeitor& L = Leitor;
    // Level 0 is the whole text. Going there first lets the attribute lookups find the infMDFe tag
    // even when an earlier read left the reader inside some group.
    L.UsarNivel(0);
    MDFe.infMDFe.Id = L.rAtributo("Id=", "infMDFe");
    // One digit anywhere is enough here: "MDFe" followed by a key passes, while an empty text or a
    // bare "MDFe" raises. The value is stored before the test, so the tree has changed even when
    // this raises.
    if (MDFe.infMDFe.Id.find_first_of("0123456789") == std::string::npos)
        throw EREZoDFeException("Não encontrei o atributo: Id");
    // The default of -1 doubles as the mark for a versao that gave no value, as no layout has a
    // negative version. The test below turns it into an exception before any group is read.
    MDFe.infMDFe.versao = TLeitor::VersaoOuPadrao(L.rAtributo("versao=", "infMDFe"), -1);
    if (MDFe.infMDFe.versao == -1) throw EREZoDFeException("Não encontrei o atributo: versao");
    // From here on versao must be in the tree. With 3.00 V3() is true and the methods below also
    // read tpTransp, infANTT, seg and the like; with 1.00 they leave those fields untouched.
    LerIde();
    LerEmit();
    LerModais();
    LerInfDoc();
    LerFinais();
    // Every normal return gives true; a failed read leaves this method as an exception, not as
    // false.
    return true;
}

void TMDFeR::LerIde() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "ide")) return;
    TCamposMDFe f{L};
    auto& ide = MDFe.ide;
    ide.cUF = f.i("cUF");
    ide.tpAmb = f.cod(StrParaTipoAmbiente, "tpAmb");
    ide.tpEmit = f.cod(StrToTpEmitenteMDFe, "tpEmit");
    // Below layout 3.00 the field isn't reset, so it keeps the value the tree had before the call.
    if (V3()) ide.tpTransp = f.cod(StrToTransportadorMDFe, "tpTransp");
    ide.mod = f.s("mod");
    ide.serie = f.i("serie");
    ide.nMDF = f.i("nMDF");
    // Uses the strict integer conversion where the neighbouring numbers use f.i. The writer passes
    // this code to the access key, so a wrongly read number would yield another key.
    ide.cMDF = TLeitor::ParaInteiroEstrito(f.s("cMDF"));
    ide.cDV = f.i("cDV");
    ide.modal = f.cod(StrToModalMDFe, "modal");
    ide.dhEmi = f.dh("dhEmi");
    ide.tpEmis = f.cod(StrParaTipoEmissao, "tpEmis");
    ide.procEmi = f.cod(StrParaProcessoEmissao, "procEmi");
    ide.verProc = f.s("verProc");
    ide.UFIni = f.s("UFIni");
    ide.UFFim = f.s("UFFim");
    ide.dhIniViagem = f.dh("dhIniViagem");
    if (V3()) {
        // A text other than "1", a missing element included, gives isnNao. Reading a second
        // document into the same tree therefore clears an earlier isnSim.
        ide.indCanalVerde = f.s("indCanalVerde") == "1" ? isnSim : isnNao;
        ide.indCarregaPosterior = f.s("indCarregaPosterior") == "1" ? isnSim : isnNao;
    }
    // LerGrupos makes one infMunCarrega after the other the current group and then calls the
    // lambda. That is why f, created outside for ide, reads the fields of the item. Level 2 means
    // a child of ide, which was opened at level 1.
    LerGrupos(L, 2, "infMunCarrega", ide.infMunCarrega, [&](TinfMunCarregaCollectionItem& m) {
        m.cMunCarrega = f.i("cMunCarrega");
        m.xMunCarrega = f.s("xMunCarrega");
    });
    LerGrupos(L, 2, "infPercurso", ide.infPercurso, [&](TinfPercursoCollectionItem& p) { p.UFPer = f.s("UFPer"); });
}

void TMDFeR::LerEmit() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "emit")) return;
    TCamposMDFe f{L};
    auto& e = MDFe.emit;
    e.CNPJCPF = f.doc();
    e.IE = f.s("IE");
    e.xNome = f.s("xNome");
    e.xFant = f.s("xFant");
    // Opened after the issuer's own fields, because from here the reader stands on enderEmit and
    // xNome or IE would no longer be looked up in emit.
    if (L.rExtrai(2, "enderEmit")) {
        auto& d = e.enderEmit;
        d.xLgr = f.s("xLgr");
        d.nro = f.s("nro");
        d.xCpl = f.s("xCpl");
        d.xBairro = f.s("xBairro");
        d.cMun = f.i("cMun");
        d.xMun = f.s("xMun");
        d.CEP = f.i("CEP");
        d.UF = f.s("UF");
        d.fone = f.s("fone");
        d.email = f.s("email");
    }
}

// nivel is the level just below the vehicle: vehicles are opened at 3, so both callers pass 4.
// Without a prop group p stays as it was. After a successful call the reader stands on prop, so
// callers read the vehicle's own fields beforehand.
void TMDFeR::LerProp(Tprop& p, int nivel) {
    TLeitor& L = Leitor;
    if (!L.rExtrai(nivel, "prop")) return;
    TCamposMDFe f{L};
    p.CNPJCPF = f.doc();
    p.RNTRC = f.s("RNTRC");
    p.xNome = f.s("xNome");
    p.IE = f.s("IE");
    p.UF = f.s("UF");
    p.tpProp = f.cod(StrParaTipoProprietario, "tpProp");
}

// Expects rodo to be the current group at level 2, as LerModais leaves it; the first lookup below
// reads from the current group without opening one.
void TMDFeR::LerRodo() {
    TLeitor& L = Leitor;
    TCamposMDFe f{L};
    auto& r = MDFe.rodo;
    // The carrier's own registration: the group's child (layout 1.00) or
    // that of infANTT (layout 3.00), never a vehicle owner's.
    r.RNTRC = std::string(L.rCampoFilhoTexto("RNTRC"));
    if (r.RNTRC.empty() && L.rExtrai(3, "infANTT")) r.RNTRC = std::string(L.rCampoFilhoTexto("RNTRC"));
    // The fallback above may have opened infANTT. Returning to level 2 makes CIOT and codAgPorto
    // come from rodo again.
    L.UsarNivel(2);
    r.CIOT = f.s("CIOT");
    r.codAgPorto = f.s("codAgPorto");
    if (V3() && L.rExtrai(3, "infANTT")) {
        auto& a = r.infANTT;
        // The number is kept here as well as in r.RNTRC because the writer takes this one for
        // layout 3.00 and the other for earlier layouts.
        a.RNTRC = std::string(L.rCampoFilhoTexto("RNTRC"));
        LerGrupos(L, 4, "infCIOT", a.infCIOT, [&](TinfCIOTCollectionItem& c) {
            c.CIOT = f.s("CIOT");
            c.CNPJCPF = f.doc();
        });
        if (L.rExtrai(4, "valePed")) {
            a.valePed.categCombVeic = f.cod(StrToCategCombVeic, "categCombVeic");
            LerGrupos(L, 5, "disp", a.valePed.disp, [&](TdispCollectionItem& d) {
                d.CNPJForn = f.s("CNPJForn");
                d.CNPJPg = f.s("CNPJPg");
                // CNPJPg holds the payer's document of either kind. The writer tells them apart
                // again by length: 14 characters go out as CNPJPg, others as CPFPg in layout 3.00.
                if (d.CNPJPg.empty()) d.CNPJPg = f.s("CPFPg");
                d.nCompra = f.s("nCompra");
                d.vValePed = f.d("vValePed");
                d.tpValePed = f.cod(StrToTpValePed, "tpValePed");
            });
        }
        LerGrupos(L, 4, "infContratante", a.infContratante, [&](TinfContratanteCollectionItem& c) {
            c.xNome = f.s("xNome");
            c.idEstrangeiro = f.s("idEstrangeiro");
            // A foreign identification excludes CNPJ and CPF; the writer makes the same choice, so
            // both being filled would lose one of them.
            if (c.idEstrangeiro.empty()) c.CNPJCPF = f.doc();
            c.infContrato.NroContrato = f.s("NroContrato");
            c.infContrato.vContratoGlobal = f.d("vContratoGlobal");
        });
        // The payment's plain fields are read first, then Comp, infPrazo and infBanc at level 5.
        // Opening one of those moves the reader away from infPag.
        LerGrupos(L, 4, "infPag", a.infPag, [&](TinfPagCollectionItem& p) {
            p.xNome = f.s("xNome");
            p.idEstrangeiro = f.s("idEstrangeiro");
            if (p.idEstrangeiro.empty()) p.CNPJCPF = f.doc();
            p.vContrato = f.d("vContrato");
            p.indAltoDesemp = f.cod(StrToIndAltoDesemp, "indAltoDesemp");
            p.indPag = f.cod(StrToIndPagMDFe, "indPag");
            p.vAdiant = f.d("vAdiant");
            // An empty text isn't handed to the conversion, so a missing element leaves the item's
            // default in place.
            if (!f.s("indAntecipaAdiant").empty()) p.indAntecipaAdiant = f.cod(StrParaIndicador, "indAntecipaAdiant");
            p.tpAntecip = f.cod(StrToTpAntecip, "tpAntecip");
            LerGrupos(L, 5, "Comp", p.Comp, [&](TCompCollectionItem& c) {
                c.tpComp = f.cod(StrToTpCompMDFe, "tpComp");
                c.vComp = f.d("vComp");
                c.xComp = f.s("xComp");
            });
            // Needs indPag to be read already. Instalments found under another form of payment are
            // ignored, and the writer doesn't write them either.
            if (p.indPag == ipPrazo)
                LerGrupos(L, 5, "infPrazo", p.infPrazo, [&](TInfPrazoCollectionItem& z) {
                    z.nParcela = f.i("nParcela");
                    z.dVenc = f.dat("dVenc");
                    z.vParcela = f.d("vParcela");
                });
            if (L.rExtrai(5, "infBanc")) {
                auto& b = p.infBanc;
                // Order of preference is PIX, then CNPJIPEF, then bank and branch. Once one is
                // found the later ones aren't read, which matches what the writer puts out.
                b.PIX = f.s("PIX");
                if (b.PIX.empty()) b.CNPJIPEF = f.s("CNPJIPEF");
                if (b.PIX.empty() && b.CNPJIPEF.empty()) {
                    b.codBanco = f.s("codBanco");
                    b.codAgencia = f.s("codAgencia");
                }
            }
        });
    }
    if (L.rExtrai(3, "veicTracao") || L.rExtrai(3, "veicPrincipal")) {
        auto& v = r.veicTracao;
        v.cInt = f.s("cInt");
        v.placa = f.s("placa");
        v.RENAVAM = f.s("RENAVAM");
        v.tara = f.i("tara");
        v.capKG = f.i("capKG");
        v.capM3 = f.i("capM3");
        v.tpRod = f.cod(StrParaTipoRodado, "tpRod");
        v.tpCar = f.cod(StrParaTipoCarroceria, "tpCar");
        // The vehicle's own state, wherever it stands among its children.
        v.UF = std::string(L.rCampoFilhoTexto("UF"));
        LerProp(v.prop, 4);
        // LerProp may have left the reader on prop. Since the level is given again, condutor is
        // looked up in the vehicle at level 3 and not inside the owner.
        LerGrupos(L, 4, "condutor", v.condutor, [&](TcondutorCollectionItem& c) {
            c.xNome = f.s("xNome");
            c.CPF = f.s("CPF");
        });
    }
    LerGrupos(L, 3, "veicReboque", r.veicReboque, [&](TveicReboqueCollectionItem& b) {
        b.cInt = f.s("cInt");
        b.placa = f.s("placa");
        b.RENAVAM = f.s("RENAVAM");
        b.tara = f.i("tara");
        b.capKG = f.i("capKG");
        b.capM3 = f.i("capM3");
        b.tpCar = f.cod(StrParaTipoCarroceria, "tpCar");
        b.UF = std::string(L.rCampoFilhoTexto("UF"));
        LerProp(b.prop, 4);
    });
    // The road seals are read back too, so that a manifest read and written
    // again keeps them.
    if (V3()) LerGrupos(L, 3, "lacRodo", r.lacRodo, [&](TlacresCollectionItem& l) { l.nLacre = f.s("nLacre"); });
    // Before 3.00 valePed is a direct child of rodo (level 3, with disp at 4); from 3.00 on it is
    // inside infANTT, one level deeper, and goes to another field of the tree.
    if (!V3() && L.rExtrai(3, "valePed"))
        LerGrupos(L, 4, "disp", r.valePed.disp, [&](TdispCollectionItem& d) {
            d.CNPJForn = f.s("CNPJForn");
            d.CNPJPg = f.s("CNPJPg");
            d.nCompra = f.s("nCompra");
        });
}

void TMDFeR::LerModais() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "infModal")) return;
    TCamposMDFe f{L};
    // The four modals are tested independently and not chosen by ide.modal. Each is opened at
    // level 2 inside infModal, so it doesn't matter how deep the one before it went.
    if (L.rExtrai(2, "rodo")) LerRodo();
    if (L.rExtrai(2, "aereo")) {
        auto& a = MDFe.aereo;
        a.nac = f.s("nac");
        a.matr = f.s("matr");
        a.nVoo = f.s("nVoo");
        a.cAerEmb = f.s("cAerEmb");
        a.cAerDes = f.s("cAerDes");
        a.dVoo = f.dat("dVoo");
    }
    if (L.rExtrai(2, "aquav")) {
        auto& a = MDFe.aquav;
        a.CNPJAgeNav = f.s("CNPJAgeNav");
        a.irin = f.s("irin");
        a.tpEmb = f.s("tpEmb");
        a.cEmbar = f.s("cEmbar");
        a.xEmbar = f.s("xEmbar");
        a.nViag = f.s("nViag");
        a.cPrtEmb = f.s("cPrtEmb");
        a.cPrtDest = f.s("cPrtDest");
        a.prtTrans = f.s("prtTrans");
        a.tpNav = f.cod(StrParaTipoNavegacao, "tpNav");
        LerGrupos(L, 3, "infTermCarreg", a.infTermCarreg, [&](TinfTermCarregCollectionItem& t) {
            t.cTermCarreg = f.s("cTermCarreg");
            t.xTermCarreg = f.s("xTermCarreg");
        });
        LerGrupos(L, 3, "infTermDescarreg", a.infTermDescarreg, [&](TinfTermDescarregCollectionItem& t) {
            t.cTermDescarreg = f.s("cTermDescarreg");
            t.xTermDescarreg = f.s("xTermDescarreg");
        });
        LerGrupos(L, 3, "infEmbComb", a.infEmbComb, [&](TinfEmbCombCollectionItem& e) {
            e.cEmbComb = f.s("cEmbComb");
            e.xBalsa = f.s("xBalsa");
        });
        LerGrupos(L, 3, "infUnidCargaVazia", a.infUnidCargaVazia, [&](TinfUnidCargaVaziaCollectionItem& u) {
            u.idUnidCargaVazia = f.s("idUnidCargaVazia");
            u.tpUnidCargaVazia = f.cod(StrParaTipoUnidadeCarga, "tpUnidCargaVazia");
        });
        LerGrupos(L, 3, "infUnidTranspVazia", a.infUnidTranspVazia, [&](TinfUnidTranspVaziaCollectionItem& u) {
            u.idUnidTranspVazia = f.s("idUnidTranspVazia");
            u.tpUnidTranspVazia = f.cod(StrParaTipoUnidadeTransporte, "tpUnidTranspVazia");
        });
    }
    if (L.rExtrai(2, "ferrov")) {
        auto& r = MDFe.ferrov;
        // trem has no object of its own in the tree: its fields go straight into ferrov. The vag
        // groups are its siblings, hence level 3 for both.
        if (L.rExtrai(3, "trem")) {
            r.xPref = f.s("xPref");
            r.dhTrem = f.dh("dhTrem");
            r.xOri = f.s("xOri");
            r.xDest = f.s("xDest");
            r.qVag = f.i("qVag");
        }
        LerGrupos(L, 3, "vag", r.vag, [&](TvagCollectionItem& v) {
            v.pesoBC = f.d("pesoBC");
            v.pesoR = f.d("pesoR");
            v.tpVag = f.s("tpVag");
            v.serie = f.s("serie");
            v.nVag = f.i("nVag");
            v.nSeq = f.i("nSeq");
            v.TU = f.d("TU");
        });
    }
}

// nivel is the level of infUnidTransp itself. The callers pass 4, the level below a document, so
// transport seals and cargo units are read at 5 and the seals of a cargo unit at 6.
void TMDFeR::LerUnidades(TinfUnidTranspCTeCollection& lista, int nivel) {
    TLeitor& L = Leitor;
    TCamposMDFe f{L};
    LerGrupos(L, nivel, "infUnidTransp", lista, [&](TinfUnidTranspCollectionItem& t) {
        t.tpUnidTransp = f.cod(StrParaTipoUnidadeTransporte, "tpUnidTransp");
        t.idUnidTransp = f.s("idUnidTransp");
        // The unit's own quantity, never one of its cargo units'.
        t.qtdRat = rtl::Currency::FromDouble(L.rCampoFilhoDec("qtdRat")).ToDouble();
        LerGrupos(L, nivel + 1, "lacUnidTransp", t.lacUnidTransp, [&](TlacresCollectionItem& l) { l.nLacre = f.s("nLacre"); });
        LerGrupos(L, nivel + 1, "infUnidCarga", t.infUnidCarga, [&](TinfUnidCargaCollectionItem& c) {
            c.tpUnidCarga = f.cod(StrParaTipoUnidadeCarga, "tpUnidCarga");
            c.idUnidCarga = f.s("idUnidCarga");
            // A plain lookup is enough here: a cargo unit contains seals but no further group with
            // a qtdRat.
            c.qtdRat = f.d("qtdRat");
            LerGrupos(L, nivel + 2, "lacUnidCarga", c.lacUnidCarga, [&](TlacresCollectionItem& l) { l.nLacre = f.s("nLacre"); });
        });
    });
}

// Called under V3() alone, for CT-e, NF-e and transported manifests. Quantities such as qTotProd
// stay text, so nothing is rounded or refused by a numeric conversion.
void TMDFeR::LerPeri(TPeriCTeCollection& lista, int nivel) {
    TCamposMDFe f{Leitor};
    LerGrupos(Leitor, nivel, "peri", lista, [&](TPeriCollectionItem& p) {
        p.nONU = f.s("nONU");
        p.xNomeAE = f.s("xNomeAE");
        p.xClaRisco = f.s("xClaRisco");
        p.grEmb = f.s("grEmb");
        p.qTotProd = f.s("qTotProd");
        p.qVolTipo = f.s("qVolTipo");
    });
}

void TMDFeR::LerInfDoc() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "infDoc")) return;
    TCamposMDFe f{L};
    // Levels here are municipality 2, document 3, and units, peri and partial deliveries 4. All
    // five kinds of document are read whatever tpEmit says, although the writer later picks by it.
    LerGrupos(L, 2, "infMunDescarga", MDFe.infDoc.infMunDescarga, [&](TinfMunDescargaCollectionItem& m) {
        m.cMunDescarga = f.i("cMunDescarga");
        m.xMunDescarga = f.s("xMunDescarga");
        LerGrupos(L, 3, "infCTe", m.infCTe, [&](TinfCTeCollectionItem& c) {
            c.chCTe = f.s("chCTe");
            c.SegCodBarra = f.s("SegCodBarra");
            if (V3()) {
                c.indReentrega = f.s("indReentrega");
                c.indPrestacaoParcial = f.cod(StrParaIndicadorEx, "indPrestacaoParcial");
            }
            // LerUnidades and the blocks after it each open their groups from infCTe again by
            // naming level 4. The document's own fields have to be read before the first of them.
            LerUnidades(c.infUnidTransp, 4);
            if (V3()) {
                LerPeri(c.peri, 4);
                if (L.rExtrai(4, "infEntregaParcial")) {
                    c.infEntregaParcial.qtdTotal = f.d("qtdTotal");
                    c.infEntregaParcial.qtdParcial = f.d("qtdParcial");
                }
                LerGrupos(L, 4, "infNFePrestParcial", c.infNFePrestParcial,
                          [&](TinfNFePrestParcialCollectionItem& n) { n.chNFe = f.s("chNFe"); });
            }
        });
        LerGrupos(L, 3, "infCT", m.infCT, [&](TinfCTCollectionItem& c) {
            c.nCT = f.s("nCT");
            c.serie = f.i("serie");
            c.subser = f.i("subser");
            c.dEmi = f.dat("dEmi");
            c.vCarga = f.d("vCarga");
            LerUnidades(c.infUnidTransp, 4);
        });
        LerGrupos(L, 3, "infNFe", m.infNFe, [&](TinfNFeCollectionItem& n) {
            n.chNFe = f.s("chNFe");
            n.SegCodBarra = f.s("SegCodBarra");
            if (V3()) n.indReentrega = f.s("indReentrega");
            LerUnidades(n.infUnidTransp, 4);
            if (V3()) LerPeri(n.peri, 4);
        });
        LerGrupos(L, 3, "infNF", m.infNF, [&](TinfNFCollectionItem& n) {
            n.CNPJ = f.s("CNPJ");
            n.UF = f.s("UF");
            n.nNF = TLeitor::ParaInteiroEstrito(f.s("nNF"));
            n.serie = f.i("serie");
            n.dEmi = f.dat("dEmi");
            n.vNF = f.d("vNF");
            n.PIN = f.i("PIN");
            LerUnidades(n.infUnidTransp, 4);
        });
        LerGrupos(L, 3, "infMDFeTransp", m.infMDFeTransp, [&](TinfMDFeTranspCollectionItem& t) {
            t.chMDFe = f.s("chMDFe");
            if (V3()) t.indReentrega = f.s("indReentrega");
            LerUnidades(t.infUnidTransp, 4);
            if (V3()) LerPeri(t.peri, 4);
        });
    });
}

void TMDFeR::LerFinais() {
    TLeitor& L = Leitor;
    TCamposMDFe f{L};
    if (V3()) {
        LerGrupos(L, 1, "seg", MDFe.seg, [&](TSegCollectionItem& s) {
            s.nApol = f.s("nApol");
            // This list isn't filled through LerGrupos, so it has to be emptied by hand or a
            // second read would append to it.
            s.aver.Clear();
            // nAver is a repeated plain element and not a group, so it is counted and fetched by
            // position from 1: three of them give k = 1, 2, 3. It has to happen before infResp is
            // opened, while seg is still current. The content arrives undecoded, hence the entity
            // decoding.
            const int n = L.ContarElementos("nAver");
            for (int k = 1; k <= n; ++k) s.aver.New().nAver = TLeitor::DecodificarEntidades(L.ConteudoOcorrencia("nAver", k));
            if (L.rExtrai(2, "infResp")) {
                s.respSeg = f.cod(StrToRspSegMDFe, "respSeg");
                s.CNPJCPF = f.doc();
            }
            if (L.rExtrai(2, "infSeg")) {
                s.xSeg = f.s("xSeg");
                s.CNPJ = f.s("CNPJ");
            }
        });
        if (L.rExtrai(1, "prodPred")) {
            auto& p = MDFe.prodPred;
            p.tpCarga = f.cod(StrToTpCargaMDFe, "tpCarga");
            p.xProd = f.s("xProd");
            p.cEAN = f.s("cEAN");
            p.NCM = f.s("NCM");
            if (L.rExtrai(2, "infLotacao")) {
                // A missing place is skipped and keeps its earlier values; both places are opened
                // at level 3, inside infLotacao.
                auto local = [&](std::string_view tag, TinfLocal& l) {
                    if (!L.rExtrai(3, tag)) return;
                    l.CEP = f.i("CEP");
                    l.latitude = f.d("latitude");
                    l.longitude = f.d("longitude");
                };
                local("infLocalCarrega", p.infLocalCarrega);
                local("infLocalDescarrega", p.infLocalDescarrega);
            }
        }
    }
    // The load's totals are no optional values: without them there is no manifest.
    {
        f.grupoObrig(1, "tot", "infMDFe");
        auto& t = MDFe.tot;
        t.qCTe = f.i("qCTe");
        t.qCT = f.i("qCT");
        t.qNFe = f.i("qNFe");
        t.qNF = f.i("qNF");
        t.qMDFe = f.i("qMDFe");
        // vCarga and qCarga use the obligatory read, while the document counts go through the
        // ordinary one and may be absent.
        t.vCarga = f.dObrig("vCarga", "tot");
        t.cUnid = f.cod(StrParaUnidadeMedidaCarga, "cUnid");
        t.qCarga = f.dObrig("qCarga", "tot");
    }
    LerGrupos(L, 1, "lacres", MDFe.lacres, [&](TlacresCollectionItem& l) { l.nLacre = f.s("nLacre"); });
    LerGrupos(L, 1, "autXML", MDFe.autXML, [&](TautXMLCollectionItem& a) { a.CNPJCPF = f.doc(); });
    if (L.rExtrai(1, "infAdic")) {
        MDFe.infAdic.infAdFisco = f.s("infAdFisco");
        MDFe.infAdic.infCpl = f.s("infCpl");
    }
    if (L.rExtrai(1, "infRespTec")) {
        auto& r = MDFe.infRespTec;
        r.CNPJ = f.s("CNPJ");
        r.xContato = f.s("xContato");
        r.email = f.s("email");
        r.fone = f.s("fone");
        r.idCSRT = f.i("idCSRT");
        r.hashCSRT = f.s("hashCSRT");
    }
    // The signature is a sibling of infMDFe and not part of it, so the search has to start from
    // the whole text.
    L.UsarNivel(0);
    LerAssinatura(L, MDFe.signature);
    if (L.rExtrai(1, "infMDFeSupl")) {
        // The text of the code: a CDATA section as it stands, else decoded
        // ("&amp;" as the "&" it writes).
        std::string qr(L.rCampoTexto("qrCodMDFe"));
        // For "<![CDATA[abc]]>" a is 0 and b is 12; the opening mark has 9 characters, so
        // substr(9, 3) gives "abc". An opening mark without its end leaves b at npos and the text
        // is decoded instead.
        const size_t a = qr.find("<![CDATA["), b = a == std::string::npos ? a : qr.find("]]>", a);
        if (b != std::string::npos) qr = qr.substr(a + 9, b - a - 9);
        else qr = TLeitor::DecodificarEntidades(qr);
        MDFe.infMDFeSupl.qrCodMDFe = qr;
    }
    if (L.rExtrai(1, "protMDFe")) {
        auto& p = MDFe.procMDFe;
        p.Id = L.rAtributo("Id=", "infProt");
        p.tpAmb = f.cod(StrParaTipoAmbiente, "tpAmb");
        p.verAplic = f.s("verAplic");
        p.chMDFe = f.s("chMDFe");
        // chMDFe must be read first: the state taken from the key is handed over to interpret the
        // instant.
        p.dhRecbto = L.rCampoInstante("dhRecbto", TLeitor::UFDaChave(p.chMDFe));
        p.nProt = f.s("nProt");
        p.digVal = f.s("digVal");
        p.cStat = f.i("cStat");
        p.xMotivo = f.s("xMotivo");
        p.cMsg = f.i("cMsg");
        p.xMsg = f.s("xMsg");
    }
}

}  // namespace quarv::mdfe
