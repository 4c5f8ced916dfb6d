/*
 * Reads the XML of a CT-e into the CTe object tree. LerXml takes the Id and version of infCte,
 * reads the identification, and lets the document type and model found there decide which group
 * readers run next. The readers share one cursor, Leitor: a group is selected at a numbered level,
 * and field reads then refer to the group selected last. A reader therefore takes a group's own
 * fields before it selects a child, and goes back with UsarNivel before it looks for a sibling.
 * VersaoDF is set before the group readers run, because several of them choose tags, levels or
 * conversions by it.
 */
#include "fiscal/cte/pcteCTeR.h"

#include "fiscal/dfe/REZoException.h"
#include "platform/rtl/Strings.h"

namespace quarv::cte {

namespace {

using TCamposCTe = TCamposLeitor;

// The fields every party of the transport has (sender, shipper, receiver,
// recipient), read from the party's group.
template <class P>
void lerParte(const TCamposCTe& f, P& p) {
    // P needs only these five members, which lets the four party types share the code. The address
    // stays with the caller, since its tag differs from party to party (enderReme, enderExped,
    // enderReceb, enderDest).
    p.CNPJCPF = f.doc();
    p.IE = f.s("IE");
    p.xNome = f.s("xNome");
    p.fone = f.s("fone");
    p.email = f.s("email");
}

}  // namespace

// Leitor must already hold the document. The result is true whenever the method returns at all; a
// missing Id or version is reported by an exception, so callers cannot rely on a false.
bool TCTeR::LerXml() {
    TLeitor& L = Leitor;
    // The attributes of infCte are looked up from level 0, before any group has been selected.
    L.UsarNivel(0);
    CTe.infCte.Id = L.rAtributo("Id=", "infCte");
    // An Id without a single digit counts as missing: "CTe" alone is refused, while "CTe35" would
    // pass. Neither the length nor the check digit is tested here.
    if (CTe.infCte.Id.find_first_of("0123456789") == std::string::npos)
        throw EREZoDFeException("Não encontrei o atributo: Id");
    // The default of -1 doubles as the mark for a missing version, which the next line turns into
    // an exception before any group is read.
    CTe.infCte.versao = TLeitor::VersaoOuPadrao(L.rAtributo("versao=", "infCte"), -1);
    if (CTe.infCte.versao == -1) throw EREZoDFeException("Não encontrei o atributo: versao");
    bool ok = false;
    // This has to come before the group readers, which compare VersaoDF with ve200 and ve400.
    VersaoDF = DblToVersaoCTe(ok, CTe.infCte.versao);

    // The identification goes first because the branches below depend on the tpCTe and mod it
    // stores. Without an ide group both keep the values they had before the call.
    LerIde();
    const TTipoCTe tipo = CTe.ide.tpCTe;
    LerCompl();
    LerEmit();
    // The type is tested before the model, so a GTV-e or a simplified CT-e takes its own branch
    // even when its mod is 57.
    if (tipo == tcGTVe) {
        LerRem();
        LerDest();
        LerOrigemDestino(CTe.origem, "origem");
        LerOrigemDestino(CTe.destino, "destino");
        LerDetGTV();
    } else if (tipo == tcCTeSimp || tipo == tcSubstCTeSimp) {
        LerToma();
        // In the simplified layout cargo, billing and substitution hang directly from the root,
        // hence level 1. LerInfCTeNorm calls the same readers with level 2, because there they are
        // children of infCTeNorm.
        LerInfCarga(CTe.infCarga, 1);
        LerDet();
        LerInfModalSimp();
        LerCobr(CTe.cobr, 1);
        LerInfCteSub(CTe.infCteSub, 1);
        LerImp();
        LerTotal();
    } else if (CTe.ide.mod == 57) {
        // The last three readers handle the alternatives normal, complement and annulment. They
        // are called without a test on tpCTe, as each one copes with the absence of its group.
        LerRem();
        LerExped();
        LerReceb();
        LerDest();
        LerVPrest();
        LerImp();
        LerInfCTeNorm();
        LerInfCteComp();
        LerInfCteAnu();
    } else {
        // Any model other than 57 ends up here. It has one taker group in place of the sender,
        // shipper, receiver and recipient.
        LerToma();
        LerVPrest();
        LerImp();
        LerInfCTeNorm();
        LerInfCteComp();
        LerInfCteAnu();
    }
    // From here on the groups are common to every type, so they are read after the branches have
    // joined again.
    LerAutXML();
    LerInfRespTec();
    LerInfCTeSupl();
    LerAssinatura();
    LerProtCTe();
    return true;
}

// ---------------------------------------------------------------------------
// Identification

void TCTeR::LerEndereco(TEndereco& e) {
    // Reads from whatever group is current. The caller must have just selected the address group,
    // or the fields would be taken from the party itself.
    TCamposCTe f{Leitor};
    e.xLgr = f.s("xLgr");
    e.nro = f.s("nro");
    e.xCpl = f.s("xCpl");
    e.xBairro = f.s("xBairro");
    e.cMun = f.i("cMun");
    e.xMun = f.s("xMun");
    e.CEP = f.i("CEP");
    e.UF = f.s("UF");
    e.cPais = f.i("cPais");
    e.xPais = f.s("xPais");
}

// The scalar fields are read while ide is the current group; the child groups follow, since
// selecting one changes what f reads. If ide is absent, CTe.ide is left untouched.
void TCTeR::LerIde() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "ide")) return;
    TCamposCTe f{L};
    auto& ide = CTe.ide;
    // True for every version except ve200, so a version added later would follow the newer layout
    // by default.
    const bool novo = VersaoDF != ve200;
    ide.cUF = f.i("cUF");
    ide.cCT = TLeitor::ParaInteiroEstrito(f.s("cCT"));
    ide.CFOP = TLeitor::ParaInteiroEstrito(f.s("CFOP"));
    ide.natOp = f.s("natOp");
    // The payment form belongs to ve200 only. An empty or absent text keeps the present value
    // instead of sending an empty code to the converter.
    if (!novo && !f.s("forPag").empty()) ide.forPag = f.cod(StrToFormaPagamento, "forPag");
    ide.mod = f.i("mod");
    ide.serie = f.i("serie");
    ide.nCT = f.i("nCT");
    ide.dhEmi = f.dh("dhEmi");
    ide.tpImp = f.cod(StrParaTipoImpressao, "tpImp");
    ide.tpEmis = f.cod(StrParaTipoEmissao, "tpEmis");
    ide.cDV = f.i("cDV");
    ide.tpAmb = f.cod(StrParaTipoAmbiente, "tpAmb");
    ide.tpCTe = f.cod(StrToTipoCTe, "tpCTe");
    ide.procEmi = f.cod(StrParaProcessoEmissao, "procEmi");
    ide.verProc = f.s("verProc");
    // Only the exact text "1" gives isnSim; an absent tag, "0" or anything else gives isnNao.
    // Under ve200 the field is not touched.
    if (novo) ide.indGlobalizado = f.s("indGlobalizado") == "1" ? isnSim : isnNao;
    ide.refCTE = f.s("refCTE");
    ide.cMunEnv = f.i("cMunEnv");
    ide.xMunEnv = f.s("xMunEnv");
    ide.UFEnv = f.s("UFEnv");
    ide.modal = f.cod(StrParaModal, "modal");
    ide.tpServ = f.cod(StrToTipoServico, "tpServ");
    ide.cMunIni = f.i("cMunIni");
    ide.xMunIni = f.s("xMunIni");
    ide.UFIni = f.s("UFIni");
    ide.cMunFim = f.i("cMunFim");
    ide.xMunFim = f.s("xMunFim");
    ide.UFFim = f.s("UFFim");
    // As with forPag, an absent code must not reach the converter, so retira then keeps its value.
    if (!f.s("retira").empty()) ide.retira = f.cod(StrToRetira, "retira");
    ide.xDetRetira = f.s("xDetRetira");
    ide.dhCont = f.dh("dhCont");
    ide.xJust = f.s("xJust");
    if (novo) ide.indIEToma = f.cod(StrParaIndicadorIEDest, "indIEToma");
    ide.dhSaidaOrig = f.dh("dhSaidaOrig");
    ide.dhChegadaDest = f.dh("dhChegadaDest");

    // f is tied to the reader and not to a group, so inside the callback the same f reads from the
    // infPercurso item being visited.
    LerGrupos(L, 2, "infPercurso", ide.infPercurso, [&](TinfPercursoCollectionItem& p) { p.UFPer = f.s("UFPer"); });
    // Returns to ide, since the list above may have left the cursor in one of its items.
    L.UsarNivel(1);
    // The taker code may sit in a group named toma03, toma3 or toma. The names are tried in that
    // order and the first one present wins. The comma expressions put the cursor back on ide
    // before each retry, and their value is that of rExtrai.
    if (L.rExtrai(2, "toma03") || (L.UsarNivel(1), L.rExtrai(2, "toma3")) || (L.UsarNivel(1), L.rExtrai(2, "toma")))
        ide.toma03.toma = f.cod(StrToTomador, "toma");
    L.UsarNivel(1);
    // A third party as taker comes under one of two names, again with a return to ide between the
    // attempts.
    if (L.rExtrai(2, "toma4") || (L.UsarNivel(1), L.rExtrai(2, "tomaTerceiro"))) {
        auto& t = ide.toma4;
        t.toma = f.cod(StrToTomador, "toma");
        // The code is copied so that ide.toma03.toma holds the taker whichever kind of group the
        // document used.
        ide.toma03.toma = t.toma;
        t.CNPJCPF = f.doc();
        t.IE = f.s("IE");
        t.xNome = f.s("xNome");
        t.xFant = f.s("xFant");
        t.fone = f.s("fone");
        t.email = f.s("email");
        if (L.rExtrai(3, "enderToma")) LerEndereco(t.enderToma);
    }
}

// ---------------------------------------------------------------------------
// Complement

void TCTeR::LerCompl() {
    TLeitor& L = Leitor;
    // Leaving here also skips the resetting of TipoData and TipoHora further down, so without
    // compl both keep the values they had.
    if (!L.rExtrai(1, "compl")) return;
    TCamposCTe f{L};
    auto& c = CTe.Compl;
    c.xCaracAd = f.s("xCaracAd");
    c.xCaracSer = f.s("xCaracSer");
    c.xEmi = f.s("xEmi");
    c.origCalc = f.s("origCalc");
    c.destCalc = f.s("destCalc");
    c.xObs = f.s("xObs");
    // The fields of compl itself had to be read above, because from here f reads from fluxo.
    if (L.rExtrai(2, "fluxo")) {
        c.fluxo.xOrig = f.s("xOrig");
        c.fluxo.xDest = f.s("xDest");
        c.fluxo.xRota = f.s("xRota");
        LerGrupos(L, 3, "pass", c.fluxo.pass, [&](TPassCollectionItem& p) { p.xPass = f.s("xPass"); });
    }
    // Goes back from fluxo, or from its last pass, to compl, so that Entrega is sought among the
    // right children.
    L.UsarNivel(1);
    auto& e = c.Entrega;
    // Both kinds are reset before the search: a missing Entrega, or one without a date or time
    // group, then reads as "none".
    e.TipoData = pdNenhum;
    e.TipoHora = hrNenhum;
    if (L.rExtrai(2, "Entrega")) {
        // A group that was found stays current, so the helper returns to Entrega at level 2 before
        // each search. Without that, comData would be sought inside semData.
        auto grupo = [&](std::string_view tag) {
            L.UsarNivel(2);
            return L.rExtrai(3, tag);
        };
        // An absent or empty time is passed to ParaData as "-" instead of as empty text.
        auto hora = [&](std::string_view tag) {
            const std::string t = f.s(tag);
            return TLeitor::ParaData(tcHor, t.empty() ? std::string_view("-") : std::string_view(t), tag);
        };
        // The date groups are separate tests and not an else chain, so if several were present the
        // last one would set TipoData. Date and time are independent: semData with noInter gives
        // pdSemData and hrNoIntervalo.
        if (grupo("semData")) {
            e.TipoData = pdSemData;
            e.semData.tpPer = f.cod(StrToTipoPeriodo, "tpPer");
        }
        if (grupo("comData")) {
            e.TipoData = pdNaData;
            e.comData.tpPer = f.cod(StrToTipoPeriodo, "tpPer");
            e.comData.dProg = f.dat("dProg");
        }
        if (grupo("noPeriodo")) {
            e.TipoData = pdNoPeriodo;
            e.noPeriodo.tpPer = f.cod(StrToTipoPeriodo, "tpPer");
            e.noPeriodo.dIni = f.dat("dIni");
            e.noPeriodo.dFim = f.dat("dFim");
        }
        // The three time groups work like the date groups but set TipoHora, leaving the date kind
        // chosen above as it is.
        if (grupo("semHora")) {
            e.TipoHora = hrSemHora;
            e.semHora.tpHor = f.cod(StrToTipoHorario, "tpHor");
        }
        if (grupo("comHora")) {
            e.TipoHora = hrNoHorario;
            e.comHora.tpHor = f.cod(StrToTipoHorario, "tpHor");
            e.comHora.hProg = hora("hProg");
        }
        if (grupo("noInter")) {
            e.TipoHora = hrNoIntervalo;
            e.noInter.tpHor = f.cod(StrToTipoHorario, "tpHor");
            e.noInter.hIni = hora("hIni");
            e.noInter.hFim = hora("hFim");
        }
    }
    L.UsarNivel(1);
    // One callback serves both lists, ObsCont and ObsFisco, whose items have the same type.
    auto obs = [&](TObsContCollectionItem& o) {
        o.xCampo = L.rAtributo("xCampo", "");
        o.xTexto = f.s("xTexto");
    };
    LerGrupos(L, 2, "ObsCont", c.ObsCont, obs);
    // The first list may leave the cursor in an ObsCont, so compl is made current again before
    // ObsFisco is sought.
    L.UsarNivel(1);
    LerGrupos(L, 2, "ObsFisco", c.ObsFisco, obs);
}

// ---------------------------------------------------------------------------
// Parties

void TCTeR::LerEmit() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "emit")) return;
    TCamposCTe f{L};
    auto& e = CTe.emit;
    e.CNPJ = f.s("CNPJ");
    e.IE = f.s("IE");
    e.IEST = f.s("IEST");
    e.xNome = f.s("xNome");
    e.xFant = f.s("xFant");
    // An absent CRT leaves the field at its value instead of converting an empty text.
    if (!f.s("CRT").empty()) e.CRT = f.cod(StrToCRTCTe, "CRT");
    if (L.rExtrai(2, "enderEmit")) {
        // Filled here and not through LerEndereco: this address has a telephone but no country
        // code or country name.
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
    }
}

void TCTeR::LerToma() {
    TLeitor& L = Leitor;
    // Under ve200 the level-1 taker group is not even looked for; there the taker comes only from
    // ide, through LerIde.
    if (VersaoDF == ve200 || !L.rExtrai(1, "toma")) return;
    TCamposCTe f{L};
    auto& t = CTe.toma;
    // The taker code is a child of the group of the same name.
    t.toma = f.codTexto(StrToTomador, L.rCampoFilhoTexto("toma"));
    t.indIEToma = f.cod(StrParaIndicadorIEDest, "indIEToma");
    t.CNPJCPF = f.doc();
    t.IE = f.s("IE");
    t.xNome = f.s("xNome");
    t.xFant = f.s("xFant");
    t.ISUF = f.s("ISUF");
    t.fone = f.s("fone");
    t.email = f.s("email");
    if (L.rExtrai(2, "enderToma")) LerEndereco(t.enderToma);
}

// The shared fields and xFant are read before enderReme is selected. In the reverse order f would
// look for the party's name inside the address.
void TCTeR::LerRem() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "rem")) return;
    TCamposCTe f{L};
    auto& r = CTe.rem;
    lerParte(f, r);
    r.xFant = f.s("xFant");
    if (L.rExtrai(2, "enderReme")) LerEndereco(r.enderReme);
}

void TCTeR::LerExped() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "exped")) return;
    TCamposCTe f{L};
    auto& r = CTe.exped;
    lerParte(f, r);
    if (L.rExtrai(2, "enderExped")) LerEndereco(r.enderExped);
}

void TCTeR::LerReceb() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "receb")) return;
    TCamposCTe f{L};
    auto& r = CTe.receb;
    lerParte(f, r);
    if (L.rExtrai(2, "enderReceb")) LerEndereco(r.enderReceb);
}

void TCTeR::LerDest() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "dest")) return;
    TCamposCTe f{L};
    auto& r = CTe.dest;
    lerParte(f, r);
    r.ISUF = f.s("ISUF");
    if (L.rExtrai(2, "enderDest")) LerEndereco(r.enderDest);
    // Back to dest, because locEnt is a sibling of enderDest and not part of it.
    L.UsarNivel(1);
    if (L.rExtrai(2, "locEnt")) {
        // The delivery place carries a document number and a name besides a shorter address, so it
        // is filled field by field.
        auto& e = r.locEnt;
        e.CNPJCPF = f.doc();
        e.xNome = f.s("xNome");
        e.xLgr = f.s("xLgr");
        e.nro = f.s("nro");
        e.xCpl = f.s("xCpl");
        e.xBairro = f.s("xBairro");
        e.cMun = f.i("cMun");
        e.xMun = f.s("xMun");
        e.UF = f.s("UF");
    }
}

// ---------------------------------------------------------------------------
// Values and taxes

void TCTeR::LerComp(TCompCollection& lista, int nivel) {
    // nivel is the level of the Comp items, so their parent has to be current at nivel - 1. Both
    // callers pass 2, one with vPrest and the other with a det as parent.
    TCamposCTe f{Leitor};
    LerGrupos(Leitor, nivel, "Comp", lista, [&](TCompCollectionItem& c) {
        c.xNome = f.s("xNome");
        c.vComp = f.c("vComp");
    });
}

// The service's value is no optional one: without it there is no document.
void TCTeR::LerVPrest() {
    TLeitor& L = Leitor;
    TCamposCTe f{L};
    // Unlike the optional groups read with rExtrai, this one gives no result to test. LerTotal
    // reads the totals of a simplified CT-e in the same way.
    f.grupoObrig(1, "vPrest", "infCte");
    CTe.vPrest.vTPrest = f.cObrig("vTPrest", "vPrest");
    CTe.vPrest.vRec = f.cObrig("vRec", "vPrest");
    LerComp(CTe.vPrest.Comp, 2);
}

// The three child groups are siblings, so the cursor returns to imp before the second and the
// third are sought.
void TCTeR::LerImp() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "imp")) return;
    TCamposCTe f{L};
    auto& imp = CTe.imp;
    imp.vTotTrib = f.c("vTotTrib");
    imp.infAdFisco = f.s("infAdFisco");
    if (L.rExtrai(2, "ICMS")) {
        auto& icms = imp.ICMS;
        // A group counts only with its own CST.
        auto grupo = [&](std::string_view tag, std::initializer_list<std::string_view> csts) {
            // Returns to ICMS first, since the previous call may have selected another situation
            // group, even one whose CST it then refused.
            L.UsarNivel(2);
            if (!L.rExtrai(3, tag)) return false;
            // An empty list means that the tag alone decides. Only ICMSSN is asked for in this
            // way.
            if (csts.size() == 0) return true;
            const std::string cst = f.s("CST");
            for (auto c : csts)
                if (cst == c) return true;
            // The group exists but carries a foreign code. An ICMS00 with CST "20", for instance,
            // is not read, and SituacaoTributaria stays unchanged.
            return false;
        };
        if (grupo("ICMS00", {"00"})) {
            icms.SituacaoTributaria = cst00;
            auto& g = icms.ICMS00;
            g.CST = f.cod(StrParaCSTICMS, "CST");
            g.vBC = f.c("vBC");
            g.pICMS = f.c("pICMS");
            g.vICMS = f.c("vICMS");
        }
        if (grupo("ICMS20", {"20"})) {
            icms.SituacaoTributaria = cst20;
            auto& g = icms.ICMS20;
            g.CST = f.cod(StrParaCSTICMS, "CST");
            g.pRedBC = f.c("pRedBC");
            g.vBC = f.c("vBC");
            g.pICMS = f.c("pICMS");
            g.vICMS = f.c("vICMS");
            g.vICMSDeson = f.d("vICMSDeson");
            g.cBenef = f.s("cBenef");
        }
        if (grupo("ICMS45", {"40", "41", "51"})) {
            auto& g = icms.ICMS45;
            g.CST = f.cod(StrParaCSTICMS, "CST");
            // This group serves three codes, so the situation is taken from the converted CST and
            // not from a fixed constant: "41" gives the situation for 41, "51" the one for 51.
            icms.SituacaoTributaria = g.CST;
            g.vICMSDeson = f.d("vICMSDeson");
            g.cBenef = f.s("cBenef");
        }
        if (grupo("ICMS60", {"60"})) {
            icms.SituacaoTributaria = cst60;
            auto& g = icms.ICMS60;
            g.CST = f.cod(StrParaCSTICMS, "CST");
            g.vBCSTRet = f.c("vBCSTRet");
            g.vICMSSTRet = f.c("vICMSSTRet");
            g.pICMSSTRet = f.c("pICMSSTRet");
            g.vCred = f.c("vCred");
            g.vICMSDeson = f.d("vICMSDeson");
            g.cBenef = f.s("cBenef");
        }
        if (grupo("ICMS90", {"90"})) {
            icms.SituacaoTributaria = cst90;
            auto& g = icms.ICMS90;
            g.CST = f.cod(StrParaCSTICMS, "CST");
            g.pRedBC = f.c("pRedBC");
            g.vBC = f.c("vBC");
            g.pICMS = f.c("pICMS");
            g.vICMS = f.c("vICMS");
            g.vCred = f.c("vCred");
            g.vICMSDeson = f.d("vICMSDeson");
            g.cBenef = f.s("cBenef");
        }
        // ICMSOutraUF carries CST "90" just as ICMS90 does. Only the tag tells them apart, which
        // is why the situation gets a constant of its own instead of the one for 90.
        if (grupo("ICMSOutraUF", {"90"})) {
            icms.SituacaoTributaria = cstICMSOutraUF;
            auto& g = icms.ICMSOutraUF;
            g.CST = f.cod(StrParaCSTICMS, "CST");
            g.pRedBCOutraUF = f.c("pRedBCOutraUF");
            g.vBCOutraUF = f.c("vBCOutraUF");
            g.pICMSOutraUF = f.c("pICMSOutraUF");
            g.vICMSOutraUF = f.c("vICMSOutraUF");
            g.vICMSDeson = f.d("vICMSDeson");
            g.cBenef = f.s("cBenef");
        }
        if (grupo("ICMSSN", {})) {
            icms.SituacaoTributaria = cstICMSSN;
            // Under ve200 the CST of this group is not read and keeps its value; indSN is read for
            // every version.
            if (VersaoDF != ve200) icms.ICMSSN.CST = f.cod(StrParaCSTICMS, "CST");
            icms.ICMSSN.indSN = f.i("indSN");
        }
        // An ICMS group with no situation group at all is written empty again.
        bool algum = false;
        // Here only the tags count, not the codes. An ICMS00 refused above for its CST still makes
        // algum true, so that case is not marked cstVazio.
        for (std::string_view tag : {"ICMS00", "ICMS20", "ICMS45", "ICMS60", "ICMS90", "ICMSOutraUF", "ICMSSN"}) {
            // Each tag must be looked for directly under ICMS, whatever group was selected last.
            L.UsarNivel(2);
            algum = algum || L.Existe(tag);
        }
        if (!algum) icms.SituacaoTributaria = cstVazio;
    }
    // Leaves ICMS, so that ICMSUFFim is sought as a child of imp.
    L.UsarNivel(1);
    if (L.rExtrai(2, "ICMSUFFim")) {
        auto& u = imp.ICMSUFFim;
        u.vBCUFFim = f.c("vBCUFFim");
        u.pFCPUFFim = f.c("pFCPUFFim");
        u.pICMSUFFim = f.c("pICMSUFFim");
        u.pICMSInter = f.c("pICMSInter");
        u.pICMSInterPart = f.c("pICMSInterPart");
        u.vFCPUFFim = f.c("vFCPUFFim");
        u.vICMSUFFim = f.c("vICMSUFFim");
        u.vICMSUFIni = f.c("vICMSUFIni");
    }
    L.UsarNivel(1);
    if (L.rExtrai(2, "infTribFed")) {
        auto& t = imp.infTribFed;
        t.vPIS = f.c("vPIS");
        t.vCOFINS = f.c("vCOFINS");
        t.vIR = f.c("vIR");
        t.vINSS = f.c("vINSS");
        t.vCSLL = f.c("vCSLL");
    }
}

// ---------------------------------------------------------------------------
// Normal CT-e, cargo and documents

void TCTeR::LerUnidadesCarga(TinfUnidCargaCollection& cargas, int nivel) {
    // The items lie at nivel and their seals one level deeper. The parent, a document or a
    // transport unit, must be current when this is called.
    TLeitor& L = Leitor;
    TCamposCTe f{L};
    LerGrupos(L, nivel, "infUnidCarga", cargas, [&](TinfUnidCargaCollectionItem& c) {
        c.tpUnidCarga = f.cod(StrParaTipoUnidadeCarga, "tpUnidCarga");
        c.idUnidCarga = f.s("idUnidCarga");
        c.qtdRat = f.d("qtdRat");
        LerGrupos(L, nivel + 1, "lacUnidCarga", c.lacUnidCarga,
                 [&](TLacreCollectionItem& l) { l.nLacre = f.s("nLacre"); });
    });
}

// Units nest as document, transport unit, cargo unit, seal. Called with nivel 4 for a document at
// level 3, it reads transport units at 4, their seals and cargo units at 5, and the seals of those
// cargo units at 6.
void TCTeR::LerUnidades(TinfUnidCargaCollection& cargas, TinfUnidTranspCollection& transportes, int nivel) {
    TLeitor& L = Leitor;
    TCamposCTe f{L};
    const int doc = nivel - 1;
    LerGrupos(L, nivel, "infUnidTransp", transportes, [&](TinfUnidTranspCollectionItem& t) {
        t.tpUnidTransp = f.cod(StrParaTipoUnidadeTransporte, "tpUnidTransp");
        t.idUnidTransp = f.s("idUnidTransp");
        // The unit's own quantity, never one of its cargo units'.
        t.qtdRat = L.rCampoFilhoDec("qtdRat");
        LerGrupos(L, nivel + 1, "lacUnidTransp", t.lacUnidTransp,
                 [&](TLacreCollectionItem& l) { l.nLacre = f.s("nLacre"); });
        // Cargo units that travel in a transport unit are stored with that unit and not in the
        // document's own list.
        LerUnidadesCarga(t.infUnidCarga, nivel + 1);
    });
    // Cargo units directly under the document are read only when there is no transport unit.
    // Otherwise they have already gone into t.infUnidCarga, and cargas receives nothing.
    if (transportes.Count() == 0) {
        // The search for transport units may have moved the cursor, so the document item is
        // selected again before its direct children are read.
        L.UsarNivel(doc);
        LerUnidadesCarga(cargas, nivel);
    }
}

// nivel is 1 for a simplified CT-e and 2 inside infCTeNorm; the quantities always lie one level
// below.
void TCTeR::LerInfCarga(TInfCarga& carga, int nivel) {
    TLeitor& L = Leitor;
    if (!L.rExtrai(nivel, "infCarga")) return;
    TCamposCTe f{L};
    carga.vCarga = f.c("vCarga");
    carga.proPred = f.s("proPred");
    carga.xOutCat = f.s("xOutCat");
    carga.vCargaAverb = f.c("vCargaAverb");
    LerGrupos(L, nivel + 1, "infQ", carga.infQ, [&](TInfQCollectionItem& q) {
        // The code is cast by its number instead of going through a conversion function. The order
        // of TUnidadeMedidaCarga therefore has to follow the codes: "01" becomes the enumerator
        // with value 1.
        q.cUnid = static_cast<TUnidadeMedidaCarga>(TLeitor::ParaInteiroEstrito(f.s("cUnid")));
        q.tpMed = f.s("tpMed");
        q.qCarga = f.c("qCarga");
    });
}

// Serves the documents of infDoc at level 3 and those of a simplified det at level 2. The units of
// an invoice are then sought at nivel + 1.
void TCTeR::LerInfNFe(TInfNFeCollection& lista, int nivel) {
    TLeitor& L = Leitor;
    TCamposCTe f{L};
    LerGrupos(L, nivel, "infNFe", lista, [&](TInfNFeCollectionItem& n) {
        n.chave = f.s("chave");
        // The key has two possible tags. chNFe is tried only when chave is absent or empty, so
        // chave wins if both are there.
        if (n.chave.empty()) n.chave = f.s("chNFe");
        n.PIN = f.s("PIN");
        n.dPrev = f.dat("dPrev");
        LerUnidades(n.infUnidCarga, n.infUnidTransp, nivel + 1);
    });
}

// Makes infCTeNorm the level-1 group and keeps it so while the level-2 groups are read. The
// methods called from here, such as LerRodoOS and LerFerrov, rely on that and do not select it
// themselves.
void TCTeR::LerInfCTeNorm() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "infCTeNorm")) return;
    TCamposCTe f{L};
    auto& n = CTe.infCTeNorm;
    n.refCTeCanc = f.s("refCTeCanc");
    if (L.rExtrai(2, "infServico")) {
        n.infServico.xDescServ = f.s("xDescServ");
        n.infServico.qCarga = f.c("qCarga");
    }
    LerGrupos(L, 2, "infDocRef", n.infDocRef, [&](TinfDocRefCollectionItem& d) {
        d.nDoc = f.e("nDoc");
        d.serie = f.s("serie");
        d.subserie = f.s("subserie");
        d.dEmi = f.dat("dEmi");
        d.vDoc = f.c("vDoc");
        d.chBPe = f.s("chBPe");
    });
    LerInfCarga(n.infCarga, 2);
    // The CT-e's own documents: an infDoc inside the modal (a container's of
    // a waterway CT-e) is none of them.
    std::string_view modal;
    // Keeps the stretch of text that the modal occupies, for the test below. The view stays empty
    // when there is no infModal, and then no infDoc is excluded.
    if (L.rExtrai(2, "infModal")) modal = L.Grupo();
    // Compares positions in the text, so both views must point into the same buffer. With a modal
    // from offset 5000 up to 9000, an infDoc starting at 6200 is inside, while one at 3000 or at
    // 9000 is outside.
    const auto doModal = [&](std::string_view g) {
        return !modal.empty() && g.data() >= modal.data() && g.data() < modal.data() + modal.size();
    };
    if (L.rExtrai(2, "infDoc") && !doModal(L.Grupo())) {
        LerGrupos(L, 3, "infNF", n.infDoc.infNF, [&](TInfNFCollectionItem& d) {
            d.nRoma = f.s("nRoma");
            d.nPed = f.s("nPed");
            d.mod = f.cod(StrToModeloNFCTe, "mod");
            d.serie = f.s("serie");
            d.nDoc = f.e("nDoc");
            d.dEmi = f.dat("dEmi");
            d.vBC = f.c("vBC");
            d.vICMS = f.c("vICMS");
            d.vBCST = f.c("vBCST");
            d.vST = f.c("vST");
            d.vProd = f.c("vProd");
            d.vNF = f.c("vNF");
            d.nCFOP = f.i("nCFOP");
            d.nPeso = f.c("nPeso");
            d.PIN = f.s("PIN");
            d.dPrev = f.dat("dPrev");
            // 4 is one level below infNF, which lies at 3; the infOutros call below follows the
            // same rule.
            LerUnidades(d.infUnidCarga, d.infUnidTransp, 4);
        });
        LerInfNFe(n.infDoc.infNFe, 3);
        LerGrupos(L, 3, "infOutros", n.infDoc.infOutros, [&](TInfOutrosCollectionItem& d) {
            d.tpDoc = f.cod(StrToTipoDocOutros, "tpDoc");
            d.descOutros = f.s("descOutros");
            d.nDoc = f.s("nDoc");
            d.dEmi = f.dat("dEmi");
            d.vDocFisc = f.c("vDocFisc");
            d.dPrev = f.dat("dPrev");
            LerUnidades(d.infUnidCarga, d.infUnidTransp, 4);
        });
    }
    if (L.rExtrai(2, "docAnt")) {
        // The nesting is issuer at level 3, idDocAnt at 4, and the paper and electronic documents
        // at 5. Each callback depends on the item of the level above still being selected.
        LerGrupos(L, 3, "emiDocAnt", n.docAnt.emiDocAnt, [&](TEmiDocAntCollectionItem& e) {
            e.CNPJCPF = f.doc();
            e.IE = f.s("IE");
            e.UF = f.s("UF");
            e.xNome = f.s("xNome");
            LerGrupos(L, 4, "idDocAnt", e.idDocAnt, [&](TIdDocAntCollectionItem& d) {
                LerGrupos(L, 5, "idDocAntPap", d.idDocAntPap, [&](TIdDocAntPapCollectionItem& p) {
                    p.tpDoc = f.cod(StrToTipoDocAnterior, "tpDoc");
                    p.serie = f.s("serie");
                    p.subser = f.s("subser");
                    p.nDoc = f.s("nDoc");
                    p.dEmi = f.dat("dEmi");
                });
                LerGrupos(L, 5, "idDocAntEle", d.idDocAntEle, [&](TIdDocAntEleCollectionItem& el) {
                    // The version decides both the tag and the member that receives the key, so
                    // code using idDocAntEle has to look at chave for ve200 and at chCTe
                    // otherwise.
                    if (VersaoDF == ve200)
                        el.chave = f.s("chave");
                    else
                        el.chCTe = f.s("chCTe");
                });
            });
        });
    }
    LerGrupos(L, 2, "seg", n.seg, [&](TSegCollectionItem& s) {
        s.respSeg = f.cod(StrToResponsavelSeguro, "respSeg");
        s.xSeg = f.s("xSeg");
        s.nApol = f.s("nApol");
        s.nAver = f.s("nAver");
        s.vCarga = f.c("vCarga");
    });
    // LerRodo, LerAereo and LerAquav get their target as an argument, because the simplified CT-e
    // stores these modals elsewhere. The caller selects the group for them, whereas the other
    // modal readers select their own and write to infCTeNorm.
    if (L.rExtrai(2, "rodo")) LerRodo(n.rodo);
    LerRodoOS();
    if (L.rExtrai(2, "aereo")) LerAereo(n.aereo);
    if (L.rExtrai(2, "aquav")) LerAquav(n.aquav);
    LerFerrov();
    LerDuto();
    LerMultimodal();
    LerPeri(n.peri, 2);
    LerGrupos(L, 2, "veicNovos", n.veicNovos, [&](TVeicNovosCollectionItem& v) {
        v.chassi = f.s("chassi");
        v.cCor = f.s("cCor");
        v.xCor = f.s("xCor");
        v.cMod = f.s("cMod");
        v.vUnit = f.c("vUnit");
        v.vFrete = f.c("vFrete");
    });
    LerCobr(n.cobr, 2);
    LerGrupos(L, 2, "infGTVe", n.infGTVe, [&](TinfGTVeCollectionItem& g) {
        g.chCTe = f.s("chCTe");
        LerGrupos(L, 3, "Comp", g.Comp, [&](TinfGTVeCompCollectionItem& c) {
            c.tpComp = f.cod(StrToTipoComponenteGTV, "tpComp");
            c.vComp = f.c("vComp");
            c.xComp = f.s("xComp");
        });
    });
    LerInfCteSub(n.infCteSub, 2);
    if (L.rExtrai(2, "infGlobalizado")) n.infGlobalizado.xObs = f.s("xObs");
    if (L.rExtrai(2, "infServVinc"))
        LerGrupos(L, 3, "infCTeMultimodal", n.infServVinc.infCTeMultimodal,
                 [&](TInfCTeMultimodalCollectionItem& m) { m.chCTeMultimodal = f.s("chCTeMultimodal"); });
}

// ---------------------------------------------------------------------------
// Modals (each group at level 2 of the current level-1 group)

void TCTeR::LerRodo(TRodo& r) {
    // The rodo group must be current on entry. Its own fields come first, then the lists at level
    // 3.
    TLeitor& L = Leitor;
    TCamposCTe f{L};
    r.RNTRC = f.s("RNTRC");
    r.dPrev = f.dat("dPrev");
    if (!f.s("lota").empty()) r.lota = f.cod(StrToLotacao, "lota");
    r.CIOT = f.s("CIOT");
    LerGrupos(L, 3, "occ", r.occ, [&](TOccCollectionItem& o) {
        o.serie = f.s("serie");
        o.nOcc = f.i("nOcc");
        o.dEmi = f.dat("dEmi");
        // The fields of the order itself are already stored, so selecting emiOcc at level 4 no
        // longer affects them.
        if (L.rExtrai(4, "emiOcc")) {
            o.emiOcc.CNPJ = f.s("CNPJ");
            o.emiOcc.cInt = f.s("cInt");
            o.emiOcc.IE = f.s("IE");
            o.emiOcc.UF = f.s("UF");
            o.emiOcc.fone = f.s("fone");
        }
    });
    LerGrupos(L, 3, "valePed", r.valePed, [&](TValePedCollectionItem& v) {
        v.CNPJForn = f.s("CNPJForn");
        v.nCompra = f.s("nCompra");
        v.CNPJPg = f.s("CNPJPg");
        v.vValePed = f.c("vValePed");
    });
    LerGrupos(L, 3, "veic", r.veic, [&](TVeicCollectionItem& v) {
        v.cInt = f.s("cInt");
        v.RENAVAM = f.s("RENAVAM");
        v.placa = f.s("placa");
        v.tara = f.i("tara");
        v.capKG = f.i("capKG");
        v.capM3 = f.i("capM3");
        v.tpProp = f.cod(StrToTipoProprietario, "tpProp");
        v.tpVeic = f.cod(StrToTipoVeiculo, "tpVeic");
        v.tpRod = f.cod(StrParaTipoRodado, "tpRod");
        v.tpCar = f.cod(StrParaTipoCarroceria, "tpCar");
        // The vehicle's own state, not its owner's.
        v.UF = std::string(L.rCampoFilhoTexto("UF"));
        if (L.rExtrai(4, "prop")) {
            auto& p = v.prop;
            p.CNPJCPF = f.doc();
            p.RNTRC = f.s("RNTRC");
            p.xNome = f.s("xNome");
            p.IE = f.s("IE");
            p.UF = f.s("UF");
            // The owner's tpProp is a different code from the vehicle's field of the same tag, and
            // it has its own converter: StrParaTipoProprietario here, StrToTipoProprietario above.
            p.tpProp = f.cod(StrParaTipoProprietario, "tpProp");
        }
    });
    LerGrupos(L, 3, "lacRodo", r.lacRodo, [&](TLacreCollectionItem& l) { l.nLacre = f.s("nLacre"); });
    LerGrupos(L, 3, "moto", r.moto, [&](TMotoCollectionItem& m) {
        m.xNome = f.s("xNome");
        m.CPF = f.s("CPF");
    });
}

void TCTeR::LerRodoOS() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(2, "rodoOS")) return;
    TCamposCTe f{L};
    auto& r = CTe.infCTeNorm.rodoOS;
    // TAF and NroRegEstadual also occur in the owner's group further down. Reading only direct
    // children of rodoOS keeps the owner's values from standing in for absent ones.
    r.TAF = std::string(L.rCampoFilhoTexto("TAF"));
    r.NroRegEstadual = std::string(L.rCampoFilhoTexto("NroRegEstadual"));
    if (L.rExtrai(3, "veic")) {
        r.veic.placa = f.s("placa");
        r.veic.RENAVAM = f.s("RENAVAM");
        // UF is read as a direct child for the same reason: prop contains a UF too.
        r.veic.UF = std::string(L.rCampoFilhoTexto("UF"));
        if (L.rExtrai(4, "prop")) {
            auto& p = r.veic.prop;
            p.CNPJCPF = f.doc();
            p.TAF = f.s("TAF");
            p.NroRegEstadual = f.s("NroRegEstadual");
            p.xNome = f.s("xNome");
            p.IE = f.s("IE");
            p.UF = f.s("UF");
            p.tpProp = f.cod(StrParaTipoProprietario, "tpProp");
        }
    }
    if (L.rExtrai(3, "infFretamento")) {
        r.infFretamento.tpFretamento = f.cod(StrToTipoFretamento, "tpFretamento");
        r.infFretamento.dhViagem = f.dh("dhViagem");
    }
}

void TCTeR::LerPeri(TPeriCollection& lista, int nivel) {
    // Quantities such as qTotProd are kept as text, exactly as the field read returns them, and
    // are not converted to numbers.
    TCamposCTe f{Leitor};
    LerGrupos(Leitor, nivel, "peri", lista, [&](TPeriCollectionItem& p) {
        p.nONU = f.s("nONU");
        p.xNomeAE = f.s("xNomeAE");
        p.xClaRisco = f.s("xClaRisco");
        p.grEmb = f.s("grEmb");
        p.qTotProd = f.s("qTotProd");
        p.qVolTipo = f.s("qVolTipo");
        p.pontoFulgor = f.s("pontoFulgor");
        p.qTotEmb = f.s("qTotEmb");
        p.uniAP = f.cod(StrToUnidadeAP, "uniAP");
    });
}

void TCTeR::LerAereo(TAereo& a) {
    TLeitor& L = Leitor;
    TCamposCTe f{L};
    a.nMinu = f.i("nMinu");
    a.nOCA = f.s("nOCA");
    a.dPrevAereo = f.dat("dPrevAereo");
    a.xLAgEmi = f.s("xLAgEmi");
    a.IdT = f.s("IdT");
    if (L.rExtrai(3, "tarifa")) {
        a.tarifa.CL = f.s("CL");
        a.tarifa.cTar = f.s("cTar");
        a.tarifa.vTar = f.c("vTar");
    }
    if (L.rExtrai(3, "natCarga")) {
        a.natCarga.xDime = f.s("xDime");
        a.natCarga.cIMP = f.s("cIMP");
        // The list is emptied first because the loop appends; reading into the same object twice
        // would otherwise double the codes.
        a.natCarga.cInfManu.Clear();
        const int n = L.ContarElementos("cInfManu");
        // cInfManu is a plain repeated value and not a group with fields, so its occurrences are
        // counted and fetched by number, starting at 1.
        for (int k = 1; k <= n; ++k) {
            bool ok = false;
            const std::string codigo(L.ConteudoOcorrencia("cInfManu", k));
            // ve200 has its own conversion of the handling codes, so the converter has to be
            // chosen by version.
            a.natCarga.cInfManu.New().cInfManu =
                VersaoDF == ve200 ? StrToInfManuseioV2(ok, codigo) : StrToInfManuseio(ok, codigo);
        }
    }
    // Level 2 makes peri a sibling of aereo and not its child. The call stands last because it
    // moves the cursor away from aereo.
    LerPeri(a.peri, 2);
}

void TCTeR::LerAquav(TAquav& a) {
    TLeitor& L = Leitor;
    TCamposCTe f{L};
    a.vPrest = f.c("vPrest");
    a.vAFRMM = f.c("vAFRMM");
    a.nBooking = f.s("nBooking");
    a.nCtrl = f.s("nCtrl");
    a.xNavio = f.s("xNavio");
    a.nViag = f.s("nViag");
    a.direc = f.cod(StrToDirecao, "direc");
    a.prtEmb = f.s("prtEmb");
    a.prtTrans = f.s("prtTrans");
    a.prtDest = f.s("prtDest");
    a.tpNav = f.cod(StrParaTipoNavegacao, "tpNav");
    a.irin = f.s("irin");
    LerGrupos(L, 3, "balsa", a.balsa, [&](TBalsaCollectionItem& b) { b.xBalsa = f.s("xBalsa"); });
    LerGrupos(L, 3, "detCont", a.detCont, [&](TdetContCollectionItem& c) {
        c.nCont = f.s("nCont");
        LerGrupos(L, 4, "lacre", c.lacre, [&](TLacreCollectionItem& l) { l.nLacre = f.s("nLacre"); });
        // These are the documents of a single container. They lie inside the modal, which is why
        // LerInfCTeNorm checks the position of the infDoc it finds.
        if (L.rExtrai(4, "infDoc")) {
            LerGrupos(L, 5, "infNF", c.infDoc.infNF, [&](TInfNFAquavCollectionItem& n) {
                n.serie = f.s("serie");
                n.nDoc = f.s("nDoc");
                n.unidRat = f.d("unidRat");
            });
            LerGrupos(L, 5, "infNFe", c.infDoc.infNFe, [&](TInfNFeAquavCollectionItem& n) {
                n.chave = f.s("chave");
                n.unidRat = f.d("unidRat");
            });
        }
    });
}

void TCTeR::LerFerrov() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(2, "ferrov")) return;
    TCamposCTe f{L};
    auto& r = CTe.infCTeNorm.ferrov;
    r.tpTraf = f.cod(StrToTipoTrafego, "tpTraf");
    r.fluxo = f.s("fluxo");
    r.idTrem = f.s("idTrem");
    // The same group hangs from trafMut at level 4 in newer versions and from ferrov itself at
    // level 3 in ve200. The level is a parameter, and the address is sought one below it.
    auto ferroEnv = [&](int nivel) {
        LerGrupos(L, nivel, "ferroEnv", r.ferroEnv, [&](TFerroEnvCollectionItem& e) {
            e.CNPJ = f.s("CNPJ");
            e.cInt = f.s("cInt");
            e.IE = f.s("IE");
            e.xNome = f.s("xNome");
            if (L.rExtrai(nivel + 1, "enderFerro")) {
                auto& d = e.enderFerro;
                d.xLgr = f.s("xLgr");
                d.nro = f.s("nro");
                d.xCpl = f.s("xCpl");
                d.xBairro = f.s("xBairro");
                d.cMun = f.i("cMun");
                d.xMun = f.s("xMun");
                d.CEP = f.i("CEP");
                d.UF = f.s("UF");
            }
        });
    };
    if (VersaoDF != ve200) {
        if (L.rExtrai(3, "trafMut")) {
            r.trafMut.respFat = f.cod(StrToFerrovia, "respFat");
            r.trafMut.ferrEmi = f.cod(StrToFerrovia, "ferrEmi");
            r.trafMut.vFrete = f.c("vFrete");
            r.trafMut.chCTeFerroOrigem = f.s("chCTeFerroOrigem");
            ferroEnv(4);
        }
    } else {
        // In ve200 the freight belongs to ferrov, so it is read before trafMut is selected; newer
        // versions carry it inside trafMut.
        r.vFrete = f.c("vFrete");
        if (L.rExtrai(3, "trafMut")) {
            r.trafMut.respFat = f.cod(StrToFerrovia, "respFat");
            r.trafMut.ferrEmi = f.cod(StrToFerrovia, "ferrEmi");
        }
        ferroEnv(3);
        LerGrupos(L, 3, "detVag", r.detVag, [&](TDetVagCollectionItem& v) {
            v.nVag = f.i("nVag");
            v.cap = f.c("cap");
            v.tpVag = f.s("tpVag");
            v.pesoR = f.c("pesoR");
            v.pesoBC = f.c("pesoBC");
        });
    }
}

void TCTeR::LerDuto() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(2, "duto")) return;
    TCamposCTe f{L};
    auto& d = CTe.infCTeNorm.duto;
    d.vTar = f.c("vTar");
    d.dIni = f.dat("dIni");
    d.dFim = f.dat("dFim");
}

void TCTeR::LerMultimodal() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(2, "multimodal")) return;
    TCamposCTe f{L};
    auto& m = CTe.infCTeNorm.multimodal;
    m.COTM = f.s("COTM");
    m.indNegociavel = f.cod(StrToIndNegociavel, "indNegociavel");
    m.xSeg = f.s("xSeg");
    m.CNPJ = f.s("CNPJ");
    m.nApol = f.s("nApol");
    m.nAver = f.s("nAver");
}

// ---------------------------------------------------------------------------
// Billing, substitution, complement and annulment

void TCTeR::LerCobr(TCobr& c, int nivel) {
    TLeitor& L = Leitor;
    if (!L.rExtrai(nivel, "cobr")) return;
    TCamposCTe f{L};
    // The invoice fields are read from cobr without selecting fat, so cobr is still the current
    // group when the dup items are sought one level below it.
    c.fat.nFat = f.s("nFat");
    c.fat.vOrig = f.c("vOrig");
    c.fat.vDesc = f.c("vDesc");
    c.fat.vLiq = f.c("vLiq");
    LerGrupos(L, nivel + 1, "dup", c.dup, [&](TDupCollectionItem& d) {
        d.nDup = f.s("nDup");
        d.dVenc = f.dat("dVenc");
        d.vDup = f.c("vDup");
    });
}

// The levels count from nivel: with 2, infCteSub lies at 2, tomaICMS and tomaNaoICMS at 3, and
// refNF at 4.
void TCTeR::LerInfCteSub(TInfCteSub& s, int nivel) {
    TLeitor& L = Leitor;
    if (!L.rExtrai(nivel, "infCteSub")) return;
    TCamposCTe f{L};
    s.chCte = f.s("chCte");
    // Only a direct child counts, because tomaNaoICMS holds a tag of the same name. Otherwise its
    // key would show up in both members.
    if (VersaoDF != ve200) s.refCteAnu = std::string(L.rCampoFilhoTexto("refCteAnu"));
    if (!f.s("indAlteraToma").empty()) s.indAlteraToma = f.cod(StrParaIndicador, "indAlteraToma");
    if (L.rExtrai(nivel + 1, "tomaICMS")) {
        s.tomaICMS.refNFe = f.s("refNFe");
        s.tomaICMS.refCte = f.s("refCte");
        if (L.rExtrai(nivel + 2, "refNF")) {
            auto& r = s.tomaICMS.refNF;
            r.CNPJCPF = f.doc();
            r.mod = f.s("mod");
            r.serie = f.i("serie");
            r.subserie = f.i("subserie");
            r.nro = f.i("nro");
            r.valor = f.c("valor");
            r.dEmi = f.dat("dEmi");
        }
    }
    if (L.rExtrai(nivel + 1, "tomaNaoICMS")) s.tomaNaoICMS.refCteAnu = f.s("refCteAnu");
}

void TCTeR::LerInfCteComp() {
    TLeitor& L = Leitor;
    TCamposCTe f{L};
    // Under ve400 the group may repeat and goes into infCteCompList. Other versions have a single
    // one, stored in infCteComp, so just one of the two members is filled and users must choose by
    // version.
    if (VersaoDF == ve400) {
        LerGrupos(L, 1, "infCteComp", CTe.infCteCompList,
                 [&](TInfCteCompCollectionItem& c) { c.chCTe = f.s("chCTe"); });
    } else if (L.rExtrai(1, "infCteComp")) {
        // Only the tag differs by version; the member is the same.
        CTe.infCteComp.chCTe = f.s(VersaoDF == ve200 ? "chave" : "chCTe");
    }
}

void TCTeR::LerInfCteAnu() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "infCteAnu")) return;
    TCamposCTe f{L};
    CTe.infCteAnu.chCte = f.s("chCte");
    CTe.infCteAnu.dEmi = f.dat("dEmi");
}

// ---------------------------------------------------------------------------
// GTV-e and simplified CT-e

void TCTeR::LerOrigemDestino(TEnderEmit& e, std::string_view tag) {
    // tag is the name of the level-1 group to read, origem or destino. If it is absent, the
    // address keeps its values.
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, tag)) return;
    TCamposCTe f{L};
    e.xLgr = f.s("xLgr");
    e.nro = f.s("nro");
    e.xCpl = f.s("xCpl");
    e.xBairro = f.s("xBairro");
    e.cMun = f.i("cMun");
    e.xMun = f.s("xMun");
    e.CEP = f.i("CEP");
    e.UF = f.s("UF");
    // The telephone travels in the text (the tree's copy is the caller's).
    e.fone = f.s("fone");
}

void TCTeR::LerDetGTV() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "detGTV")) return;
    TCamposCTe f{L};
    auto& d = CTe.detGTV;
    d.qCarga = f.d("qCarga");
    LerGrupos(L, 2, "infEspecie", d.infEspecie, [&](TinfEspecieCollectionItem& e) {
        e.tpEspecie = f.cod(StrToTipoEspecie, "tpEspecie");
        e.vEspecie = f.d("vEspecie");
        e.tpNumerario = f.cod(StrToTipoNumerario, "tpNumerario");
        e.xMoedaEstr = f.s("xMoedaEstr");
    });
    LerGrupos(L, 2, "infVeiculo", d.infVeiculo, [&](TinfVeiculoCollectionItem& v) {
        v.placa = f.s("placa");
        v.UF = f.s("UF");
        v.RNTRC = f.s("RNTRC");
    });
}

void TCTeR::LerDet() {
    TLeitor& L = Leitor;
    TCamposCTe f{L};
    LerGrupos(L, 1, "det", CTe.det, [&](TdetCollectionItem& d) {
        d.cMunIni = f.i("cMunIni");
        d.xMunIni = f.s("xMunIni");
        d.cMunFim = f.i("cMunFim");
        d.xMunFim = f.s("xMunFim");
        d.vPrest = f.c("vPrest");
        d.vRec = f.c("vRec");
        // A det item lies at level 1, so its components, invoices and earlier documents are sought
        // at 2, and the partly carried invoices of an earlier document at 3.
        LerComp(d.Comp, 2);
        LerInfNFe(d.infNFe, 2);
        LerGrupos(L, 2, "infDocAnt", d.infDocAnt, [&](TinfDocAntCollectionItem& a) {
            a.chCTe = f.s("chCTe");
            a.tpPrest = f.cod(StrToTipoPrestacao, "tpPrest");
            LerGrupos(L, 3, "infNFeTranspParcial", a.infNFeTranspParcial,
                     [&](TinfNFeTranspParcialCollectionItem& p) { p.chNFe = f.s("chNFe"); });
        });
    });
}

void TCTeR::LerInfModalSimp() {
    // With infModal as the level-1 group the modals are again at level 2, as they are under
    // infCTeNorm. That is what lets the same three readers be used; only the target differs.
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "infModal")) return;
    if (L.rExtrai(2, "rodo")) LerRodo(CTe.infModal.rodo);
    if (L.rExtrai(2, "aereo")) LerAereo(CTe.infModal.aereo);
    if (L.rExtrai(2, "aquav")) LerAquav(CTe.infModal.aquav);
}

void TCTeR::LerTotal() {
    TLeitor& L = Leitor;
    TCamposCTe f{L};
    // Totals are mandatory for a simplified CT-e, just as vPrest is for the types that have it.
    f.grupoObrig(1, "total", "infCte");
    CTe.total.vTPrest = f.cObrig("vTPrest", "total");
    CTe.total.vTRec = f.cObrig("vTRec", "total");
}

// ---------------------------------------------------------------------------
// Closing groups, signature and protocol

void TCTeR::LerAutXML() {
    TCamposCTe f{Leitor};
    LerGrupos(Leitor, 1, "autXML", CTe.autXML, [&](TautXMLCollectionItem& a) { a.CNPJCPF = f.doc(); });
}

void TCTeR::LerInfRespTec() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "infRespTec")) return;
    TCamposCTe f{L};
    auto& r = CTe.infRespTec;
    r.CNPJ = f.s("CNPJ");
    r.xContato = f.s("xContato");
    r.email = f.s("email");
    r.fone = f.s("fone");
    r.idCSRT = f.i("idCSRT");
    r.hashCSRT = f.s("hashCSRT");
}

void TCTeR::LerInfCTeSupl() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "infCTeSupl")) return;
    // The text of the code: a CDATA section as it stands, else decoded
    // ("&amp;" as the "&" it writes).
    std::string qr(L.rCampoTexto("qrCodCTe"));
    // b stays npos when there is no opening mark, and also when the closing mark is missing; both
    // cases take the decoding path.
    const size_t a = qr.find("<![CDATA["), b = a == std::string::npos ? a : qr.find("]]>", a);
    // 9 is the length of the opening mark. For "<![CDATA[abc]]>" a is 0 and b is 12, so 3
    // characters from position 9 give "abc". Text outside the section is dropped.
    if (b != std::string::npos) qr = qr.substr(a + 9, b - a - 9);
    else qr = TLeitor::DecodificarEntidades(qr);
    CTe.infCTeSupl.qrCodCTe = qr;
}

void TCTeR::LerAssinatura() {
    TLeitor& L = Leitor;
    // The signature is sought from the whole document, not from the group that the previous reader
    // left selected.
    L.UsarNivel(0);
    // The namespace is required: inside the class the plain name would find this member function
    // and hide the free one.
    quarv::LerAssinatura(L, CTe.Signature);
}

void TCTeR::LerProtCTe() {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "protCTe")) return;
    TCamposCTe f{L};
    auto& p = CTe.protCTe;
    p.Id = L.rAtributo("Id=", "infProt");
    p.tpAmb = f.cod(StrParaTipoAmbiente, "tpAmb");
    p.verAplic = f.s("verAplic");
    p.chCTe = f.s("chCTe");
    // chCTe has to be read first, because the state taken from the key is handed over for reading
    // the time of receipt.
    p.dhRecbto = L.rCampoInstante("dhRecbto", TLeitor::UFDaChave(p.chCTe));
    p.nProt = f.s("nProt");
    p.digVal = f.s("digVal");
    p.cStat = f.i("cStat");
    p.xMotivo = f.s("xMotivo");
    p.cMsg = f.i("cMsg");
    p.xMsg = f.s("xMsg");
}

}  // namespace quarv::cte
