/*
 * Turns a TCTe tree into the XML text of a CT-e, CT-e OS, GTV-e or simplified CT-e. GerarXml is
 * the way in: it settles the document kind, layout version, state and access key, and the group
 * writers then read these as shared state, so none of them can run sensibly before it. The writers
 * emit into the one Gerador in the layout's order, and most optional groups decide from their own
 * data whether to appear. A failed check adds an alert beside the field and writing goes on, so a
 * false result still comes with the whole text. The run also changes the tree: key, check digit
 * and numeric code, absent country codes, the signature's URI and the autXML list.
 */
#include "fiscal/cte/pcteCTeW.h"

#include <cmath>
#include <cstdio>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnProcDFe.h"
#include "platform/rtl/Strings.h"

namespace quarv::cte {

namespace {

constexpr std::string_view MsgInvalidoCTe = "Conteúdo inválido";
// The trailing space matters: AlertaLimite joins the limit straight to this text, giving "... -
// Máximo 990".
constexpr std::string_view MsgOcorrenciasCTe = "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr std::string_view DescChaveNFe = "Chave de acesso das NF-e referenciadas";
constexpr std::string_view DescCST = "Código da situação tributária ";
// In the test environment this text stands in for a party's real name. The two spellings are tied
// to the layout: this one serves version 4.00 and the taker of a simplified CT-e, the next one the
// earlier versions, so they can't be merged into one constant.
constexpr std::string_view NomeHomologacaoCTe = "CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
constexpr std::string_view NomeHomologacaoCTeAntigo = "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

// A text of blanks counts as empty, so a name of three spaces opens no group. Some writers test
// .empty() directly instead, and there a blank does count as content.
bool Preenchido(std::string_view s) { return !rtl::Trim(s).empty(); }
// Zero and negative amounts both count as not filled. Where a negative amount has to be kept, as
// in GerarComp, the code compares with zero instead.
bool Positivo(Currency v) { return v > Currency(); }
std::string Digitos(std::string_view s) { return rtl::SomenteNumeros(s); }
// Reads a short code as a number: "15" goes 0, 1, 1 * 10 + 5 = 15, and leading zeros vanish, so
// "05" gives 5. Empty text gives 0. The sum is a plain int without a range check, so this is for
// codes of a few digits, not for document numbers or keys.
int CodigoInteiro(const std::string& codigo) {
    int r = 0;
    for (char c : codigo) {
        // One foreign character voids the whole code, not just the rest of it: "1A" gives 0, not
        // 1.
        if (c < '0' || c > '9') return 0;
        r = r * 10 + (c - '0');
    }
    return r;
}
// Field numbers computed from a group's base get at least three digits: 45 becomes "#045" and 291
// "#291". The buffer holds the sign, the digits of any int and the closing null.
std::string Id(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "#%03d", n);
    return b;
}
// "hh:nn:ss" of a time of day.
std::string Hora(TDateTime d) {
    // The text is date, one separator, time: in "2024-05-10T08:30:00" the date takes positions 0
    // to 9 and the separator 10, so the eight characters from 11 are "08:30:00". A text shorter
    // than 11 characters would make substr throw.
    const std::string dh = DataHoraParaStr(d);
    return dh.substr(11, 8);
}

}  // namespace

TCTeW::TCTeW(TCTe& cte) : CTe(cte) {
    Gerador.IgnorarTagNivel = "|?xml version|CTe xmlns|infCte versao|ObsCont|ObsFisco|";
    Gerador.Opcoes.QuebraLinha.assign(1, '|');
    Gerador.Opcoes.CNPJAlfanumerico = true;   // the layout's CNPJ: [A-Z0-9]{12}[0-9]{2}
}

// Gives a moment with its time zone, 25 characters as in "2024-05-10T08:30:00-03:00", which is the
// width the dated fields ask for. The zone depends on FUF and on the configured option, so
// GerarXml must have set FUF before a date is written through here.
std::string TCTeW::DataHoraTZ(TDateTime d) const {
    return DataHoraParaStrUTC(d, FUF, Gerador.Opcoes.TimeZoneConf);
}

// Called after a list has been written, so nothing is cut: every element stays in the XML and the
// alert tells that there are too many. Reaching the limit is fine: 990 of 990 passes, 991 alerts.
// The limit comes a second time as text because the message doesn't always show the plain number;
// GerarDocAnt passes 2 and "02".
void TCTeW::AlertaLimite(int quantidade, int limite, std::string_view textoLimite, std::string_view ID,
                         std::string_view TAG, std::string_view descricao) {
    if (quantidade > limite) Gerador.wAlerta(ID, TAG, descricao, std::string(MsgOcorrenciasCTe) + std::string(textoLimite));
}

// An empty key raises no alert here, since whether a key must be present is settled by the
// occurrence number of its field. That lets callers run this after optional keys, and after a
// branch that wrote no key at all, without a test of their own.
void TCTeW::VerificarChave(std::string_view ID, std::string_view TAG, const std::string& chave,
                           std::string_view descricao) {
    if (!CaracteresChave(chave).empty() && !ValidarChaveAcesso(chave))
        Gerador.wAlerta(ID, TAG, descricao, MsgInvalidoCTe);
}

namespace {
// A key of an issuer of an alphanumeric CNPJ goes as text: its form is
// checked by the key rule, not as digits.
TpcnTipoCampo TipoDaChave(std::string_view chave) { return chave.empty() || rtl::IsDigits(chave) ? tcEsp : tcStr; }
}  // namespace

// Cleans, writes and checks a key in one step. The cleaned characters are taken once and used for
// the field, its type and the check, so what is judged is exactly what was written. The two
// descriptions differ on purpose: the first goes with the field, the second with the alert about
// an invalid key.
void TCTeW::CampoChave(std::string_view ID, std::string_view TAG, const std::string& chave,
                       std::string_view descricao, std::string_view descricaoAlerta) {
    const std::string digitos = CaracteresChave(chave);
    Gerador.wCampo(TipoDaChave(digitos), ID, TAG, 44, 44, 1, digitos, descricao);
    if (!digitos.empty() && !ValidarChaveAcesso(digitos)) Gerador.wAlerta(ID, TAG, descricaoAlerta, MsgInvalidoCTe);
}

// The three references are changed in place, so callers hand in local copies and keep the tree's
// address as it was. A country of 0 means none was given and counts as the home country: 0 and
// 1058 give false for the foreign flag, any other code gives true.
void TCTeW::NormatizarEnderecoMunicipio(int& cMun, std::string& xMun, std::string& UF, int cPais) const {
    NormatizarMunicipio(cMun, xMun, UF, cPais != 1058 && cPais != 0, Opcoes.NormatizarMunicipios,
                        Opcoes.PathArquivoMunicipios);
}

// ---------------------------------------------------------------------------
// Frame

bool TCTeW::GerarXml() {
    Gerador.LimparArquivo();
    auto& ide = CTe.ide;
    bool ok = false;
    FModeloDF = StrToModeloCTe(ok, std::to_string(ide.mod));
    // The simplified CT-e is recognised by its type, not by its model number, so this has to come
    // after the model is read and override it. Every later branch on FModeloDF, from the root name
    // to the single fields, depends on this line.
    if (ide.tpCTe == tcCTeSimp || ide.tpCTe == tcSubstCTeSimp) FModeloDF = moCTeSimp;
    // The version is kept in two forms. The enumerated one drives the Layout tests throughout the
    // file; the text one, always with two decimals so that 4 becomes "4.00", goes into the versao
    // attributes and the protocol.
    FVersaoDF = DblToVersaoCTe(ok, CTe.infCte.versao);
    {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", CTe.infCte.versao);
        FVersao = b;
    }
    // Must precede the first dated field, because DataHoraTZ takes its time zone from this state.
    FUF = CodigoUFParaUF(ide.cUF);

    // The key is built from the tree's own state, issue date, issuer, series, number, emission
    // type, numeric code and model. A change to one of these after this point would leave the key
    // at odds with the fields written later by GerarIde and GerarEmit.
    FChave = MontarChaveAcesso(ide.cUF, ide.dhEmi, CTe.emit.CNPJ, ide.serie, ide.nCT,
                               CodigoInteiro(TipoEmissaoParaStr(ide.tpEmis)), ide.cCT, ide.mod);
    CTe.infCte.Id = "CTe" + FChave;
    // GerarIde writes cDV and cCT from the tree, so both are taken back out of the finished key
    // here. This way the identification group can't disagree with the key in the Id, whatever the
    // tree held before.
    ide.cDV = ExtrairDigitoChave(FChave);
    ide.cCT = ExtrairCodigoNumericoChave(FChave);

    // Root and wrapper names go in pairs by document kind; a plain CT-e, or a model that isn't
    // recognised, keeps the first pair. The views point at literals, so they stay valid until the
    // closing tags are written at the end.
    std::string_view raiz = "CTe", envoltorio = "cteProc";
    switch (FModeloDF) {
        case moGTVe: raiz = "GTVe", envoltorio = "GTVeProc"; break;
        case moCTeOS: raiz = "CTeOS", envoltorio = "cteOSProc"; break;
        case moCTeSimp: raiz = "CTeSimp", envoltorio = "cteSimpProc"; break;
        default: break;
    }
    // A protocol number marks a document already authorised, and only then is the processed
    // wrapper written. The answer is kept in a constant so that the opening here and the closing
    // at the end can't go different ways.
    const bool comProtocolo = Preenchido(CTe.protCTe.nProt);
    if (comProtocolo) Gerador.wGrupo(envoltorio, "", {{"versao", FVersao}, {"xmlns", NAME_SPACE_CTE}});
    // GTV-e and CT-e OS carry the version on the root as well; the CT-e and the simplified one
    // have it on infCte alone, which has it for all four kinds.
    if (FModeloDF == moGTVe || FModeloDF == moCTeOS)
        Gerador.wGrupo(raiz, "", {{"xmlns", NAME_SPACE_CTE}, {"versao", FVersao}});
    else
        Gerador.wGrupo(raiz, "", {{"xmlns", NAME_SPACE_CTE}});
    Gerador.wGrupo("infCte", "#001", {{"versao", FVersao}, {"Id", CTe.infCte.Id}});
    GerarInfCTe();
    Gerador.wGrupo("/infCte");
    // The supplement and the signature are siblings of infCte, not children, so both wait until
    // that group is closed. The supplement comes first.
    GerarInfCTeSupl();
    if (DeveGerarAssinatura(Opcoes.GerarTagAssinatura, CTe.Signature)) {
        // The signature refers to the signed group by its Id, so this must be "#" followed by the
        // very text put in infCte.Id, "CTe" plus the key. It is set just before writing, which
        // replaces a reference left from an earlier key.
        CTe.Signature.URI = "#CTe" + FChave;
        GerarAssinaturaXml(Gerador, CTe.Signature);
    }
    Gerador.wGrupo("/" + std::string(raiz));
    if (comProtocolo) {
        // The protocol belongs after the document's root has closed and before the wrapper does,
        // as the second child of the wrapper.
        GerarProtCTe();
        Gerador.wGrupo("/" + std::string(envoltorio));
    }
    // True means that no alert is listed. The text is complete in both cases, so a caller may
    // still look at it after false.
    return Gerador.ListaDeAlertas.empty();
}

// All four kinds share the head (identification, complement, issuer) and the tail (authorised
// readers, technical contact); the middle differs by kind. The default branch also takes a model
// that isn't recognised, in line with the root name chosen in GerarXml.
void TCTeW::GerarInfCTe() {
    GerarIde();
    GerarCompl();
    GerarEmit();
    switch (FModeloDF) {
        case moCTeOS: GerarCorpoCTeOS(); break;
        case moGTVe: GerarCorpoGTVe(); break;
        case moCTeSimp: GerarCorpoCTeSimp(); break;
        default: GerarCorpoCTe(); break;
    }
    GerarAutXML();
    // Layout 2.00 has no group for the technical contact.
    if (!Layout(ve200)) GerarInfRespTec();
}

void TCTeW::GerarInfCTeSupl() {
    // Without a QR code the whole group is left out, not written empty.
    if (CTe.infCTeSupl.qrCodCTe.empty()) return;
    Gerador.wGrupo("infCTeSupl", "#194");
    // The address in a QR code usually holds "&", hence the CDATA section. Its markers are part of
    // the value and have to reach the XML as markup, which is why this call alone passes the
    // closing false.
    Gerador.wCampo(tcStr, "#196", "qrCodCTe", 50, 1000, 1, "<![CDATA[" + CTe.infCTeSupl.qrCodCTe + "]]>",
                   "Texto com o QR-Code impresso no DACTE", false);
    Gerador.wGrupo("/infCTeSupl");
}

// Copies the protocol into the field set that procdfe shares between document kinds, lets it build
// the XML and puts that text in as it stands. The receipt time goes twice, as a value in the set
// and as text with its time zone, because the zone depends on this document's state.
void TCTeW::GerarProtCTe() {
    const auto& p = CTe.protCTe;
    procdfe::TCamposProtocolo c;
    c.tpAmb = p.tpAmb;
    c.verAplic = p.verAplic;
    c.chDFe = p.chCTe;
    c.dhRecbto = p.dhRecbto;
    c.nProt = p.nProt;
    c.digVal = p.digVal;
    c.cStat = p.cStat;
    c.xMotivo = p.xMotivo;
    c.cMsg = p.cMsg;
    c.xMsg = p.xMsg;
    Gerador.wTexto(procdfe::ProtocoloXml(c, "CTe", FVersao, p.Id, DataHoraTZ(p.dhRecbto)));
}

// ---------------------------------------------------------------------------
// Identification

void TCTeW::GerarIde() {
    auto& ide = CTe.ide;
    auto& G = Gerador;
    // Many fields below turn on whether the layout is 2.00 or a later one: dates gain a time zone,
    // the payment form and refCTE go away, and the taker's registration indicator comes in.
    const bool novo = !Layout(ve200);
    G.wGrupo("ide", "#004");
    // In the wCampo calls the numbers after the tag are the least and the greatest length and the
    // occurrence: 1 for a field that must be there, 0 for one that may be left out. Here 2, 2, 1
    // asks for exactly two digits. The number in quotes before the tag identifies the field in
    // alerts.
    G.wCampo(tcInt, "#005", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF");
    // The checks follow this pattern all through the file: the field is written first, then an
    // alert with the same number and tag is added if the value is invalid. The value itself is
    // never corrected here.
    if (!ValidarCodigoUF(ide.cUF)) G.wAlerta("#005", "cUF", "Código IBGE da UF", MsgInvalidoCTe);
    // Written as padded text so that leading zeros survive: 1234 goes out as "00001234".
    G.wCampo(tcStr, "#006", "cCT", 8, 8, 1, PreencherZerosNumero(ide.cCT, 8), "Código do Documento Fiscal");
    G.wCampo(tcInt, "#007", "CFOP", 4, 4, 1, ide.CFOP, "CFOP");
    G.wCampo(tcStr, "#008", "natOp", 1, 60, 1, ide.natOp, "Descrição da Natureza da Operação");
    if (Layout(ve200))
        G.wCampo(tcStr, "#009", "forPag", 1, 1, 1, FormaPagamentoToStr(ide.forPag), "Indicador da forma de pagamento");
    G.wCampo(tcInt, "#010", "mod", 2, 2, 1, ide.mod, "Modelo do Documento Fiscal");
    G.wCampo(tcInt, "#011", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
    G.wCampo(tcInt, "#012", "nCT", 1, 9, 1, ide.nCT, "Numero do Documento Fiscal");
    // Later layouts take the date with its zone, 25 characters; 2.00 takes it without one, 19
    // characters. The contingency date at the end of the group follows the same split.
    if (novo)
        G.wCampo(tcStr, "#013", "dhEmi", 25, 25, 1, DataHoraTZ(ide.dhEmi), "Data de emissão");
    else
        G.wCampo(tcDatHor, "#013", "dhEmi", 19, 19, 1, ide.dhEmi, "Data de emissão");
    G.wCampo(tcStr, "#014", "tpImp", 1, 1, 1, TipoImpressaoParaStr(ide.tpImp), "Formato de Impressão do Documento Auxiliar");
    G.wCampo(tcStr, "#015", "tpEmis", 1, 1, 1, TipoEmissaoParaStr(ide.tpEmis), "Tipo de Emissão");
    G.wCampo(tcInt, "#016", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
    G.wCampo(tcStr, "#017", "tpAmb", 1, 1, 1, TipoAmbienteParaStr(ide.tpAmb), "Identificação do Ambiente");
    G.wCampo(tcStr, "#018", "tpCTe", 1, 1, 1, TipoCTeToStr(ide.tpCTe), "Tipo do Conhecimento");
    if (FModeloDF != moGTVe)
        G.wCampo(tcStr, "#019", "procEmi", 1, 1, 1, ProcessoEmissaoParaStr(ide.procEmi), "Processo de emissão do DF-e");
    G.wCampo(tcStr, "#020", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão");
    // The indicator has no "no" value in the XML: it is the literal 1 when set and absent
    // otherwise.
    if (novo && FModeloDF == moCTe && ide.indGlobalizado == isnSim)
        G.wCampo(tcStr, "#020", "indGlobalizado", 1, 1, 0, "1", "Indicador de CT-e Globalizado");
    if (Layout(ve200)) {
        G.wCampo(tcStr, "#021", "refCTE", 44, 44, 0, CaracteresChave(ide.refCTE), "Chave de acesso do CT-e referenciado");
        VerificarChave("#021", "refCTE", ide.refCTE, "Chave de acesso do CT-e referenciado");
    }
    G.wCampo(tcInt, "#022", "cMunEnv", 7, 7, 1, ide.cMunEnv, "Código do Município onde o CT-e está sendo emitido");
    if (!ValidarCodigoMunicipio(ide.cMunEnv))
        G.wAlerta("#022", "cMunEnv", "Código do Município onde o CT-e está sendo emitido", MsgInvalidoCTe);
    G.wCampo(tcStr, "#023", "xMunEnv", 2, 60, 1, ide.xMunEnv, "Nome do município");
    G.wCampo(tcStr, "#024", "UFEnv", 2, 2, 1, ide.UFEnv, "Sigla da UF");
    if (!ValidarUF(ide.UFEnv)) G.wAlerta("#024", "UFEnv", "Sigla da UF", MsgInvalidoCTe);
    G.wCampo(tcStr, "#025", "modal", 2, 2, 1, ModalParaStr(ide.modal), "Tipo de Modal");
    G.wCampo(tcStr, "#026", "tpServ", 1, 1, 1, TipoServicoToStr(ide.tpServ), "Tipo do Serviço");
    // The same indicator is written at two places in this method. A CT-e OS has it here, right
    // after the service type, while CT-e and GTV-e have it further down, after the pick-up fields.
    // Element order is part of the layout, so the two can't be joined. The simplified CT-e has it
    // inside the taker group instead.
    if (novo && FModeloDF == moCTeOS)
        G.wCampo(tcStr, "#035", "indIEToma", 1, 1, 1, IndicadorIEDestParaStr(ide.indIEToma), "Indicador de I.E. do tomador");
    // A simplified CT-e names just the two states here. Its municipalities belong to the single
    // deliveries and are written by GerarDet.
    if (FModeloDF == moCTeSimp) {
        G.wCampo(tcStr, "#029", "UFIni", 2, 2, 1, ide.UFIni, "Sigla da UF");
        if (!ValidarUF(ide.UFIni)) G.wAlerta("#029", "UFIni", "Sigla da UF", MsgInvalidoCTe);
        G.wCampo(tcStr, "#032", "UFFim", 2, 2, 1, ide.UFFim, "Sigla da UF");
        if (!ValidarUF(ide.UFFim)) G.wAlerta("#032", "UFFim", "Sigla da UF", MsgInvalidoCTe);
    }
    if (FModeloDF == moCTe || FModeloDF == moCTeOS) {
        // The route's ends are required in a CT-e and optional in a CT-e OS. The checks are
        // switched off along with the requirement, so a CT-e OS that leaves them blank isn't
        // alerted for an invalid municipality or state.
        const int occ = FModeloDF == moCTe ? 1 : 0;
        const bool validar = FModeloDF == moCTe;
        const std::string_view desc = "Código do Município onde o CT-e está sendo emitido";
        G.wCampo(tcInt, "#027", "cMunIni", 7, 7, occ, ide.cMunIni, desc);
        if (validar && !ValidarCodigoMunicipio(ide.cMunIni)) G.wAlerta("#027", "cMunIni", desc, MsgInvalidoCTe);
        G.wCampo(tcStr, "#028", "xMunIni", 2, 60, occ, ide.xMunIni, "Nome do município");
        G.wCampo(tcStr, "#029", "UFIni", 2, 2, occ, ide.UFIni, "Sigla da UF");
        if (validar && !ValidarUF(ide.UFIni)) G.wAlerta("#029", "UFIni", "Sigla da UF", MsgInvalidoCTe);
        G.wCampo(tcInt, "#030", "cMunFim", 7, 7, occ, ide.cMunFim, desc);
        if (validar && !ValidarCodigoMunicipio(ide.cMunFim)) G.wAlerta("#030", "cMunFim", desc, MsgInvalidoCTe);
        G.wCampo(tcStr, "#031", "xMunFim", 2, 60, occ, ide.xMunFim, "Nome do município");
        G.wCampo(tcStr, "#032", "UFFim", 2, 2, occ, ide.UFFim, "Sigla da UF");
        if (validar && !ValidarUF(ide.UFFim)) G.wAlerta("#032", "UFFim", "Sigla da UF", MsgInvalidoCTe);
    }
    if (FModeloDF == moCTe || FModeloDF == moCTeSimp) {
        G.wCampo(tcStr, "#033", "retira", 1, 1, 1, RetiraToStr(ide.retira), "Recebedor retira na Filial?");
        G.wCampo(tcStr, "#034", "xDetRetira", 1, 160, 0, ide.xDetRetira, "Detalhes da Retirada");
    }
    if (novo && (FModeloDF == moCTe || FModeloDF == moGTVe))
        G.wCampo(tcStr, "#035", "indIEToma", 1, 1, 1, IndicadorIEDestParaStr(ide.indIEToma), "Indicador de I.E. do tomador");
    // Departure and arrival reuse the number and description of the issue date, so an alert on one
    // of them is told apart by its tag.
    if (FModeloDF == moGTVe) {
        G.wCampo(tcStr, "#013", "dhSaidaOrig", 25, 25, 1, DataHoraTZ(ide.dhSaidaOrig), "Data de emissão");
        G.wCampo(tcStr, "#013", "dhChegadaDest", 25, 25, 1, DataHoraTZ(ide.dhChegadaDest), "Data de emissão");
    }
    if (FModeloDF == moCTe || FModeloDF == moGTVe) {
        // One taker group: the full party when it has a name or a
        // registration, else the taker code alone.
        if (Preenchido(ide.toma4.IE) || Preenchido(ide.toma4.xNome))
            GerarToma4();
        else
            GerarToma03();
    }
    if (FModeloDF == moCTeOS) GerarInfPercurso();
    // The contingency fields are bound to this one emission type. Other types write neither the
    // date nor the reason, even if the tree holds them.
    if (ide.tpEmis == teFSDA) {
        if (novo)
            G.wCampo(tcStr, "#057", "dhCont", 25, 25, 1, DataHoraTZ(ide.dhCont), "Data e Hora da entrada em contingência");
        else
            G.wCampo(tcDatHor, "#057", "dhCont", 19, 19, 1, ide.dhCont, "Data e Hora da entrada em contingência");
        G.wCampo(tcStr, "#058", "xJust", 15, 256, 1, ide.xJust, "Justificativa da entrada em contingência");
    }
    G.wGrupo("/ide");
}

// The short taker group holds a single code, but its name changes: "toma03" in layout 2.00, "toma"
// in a GTV-e and "toma3" otherwise. The version is tested first, so under 2.00 the document kind
// makes no difference. The name is kept in a variable to have the opening and closing tags match.
void TCTeW::GerarToma03() {
    std::string_view grupo = "toma3";
    if (Layout(ve200))
        grupo = "toma03";
    else if (FModeloDF == moGTVe)
        grupo = "toma";
    Gerador.wGrupo(grupo, "#035");
    Gerador.wCampo(tcStr, "#036", "toma", 1, 1, 1, TomadorToStr(CTe.ide.toma03.toma), "Tomador do Serviço");
    Gerador.wGrupo("/" + std::string(grupo));
}

// The full taker group, chosen by GerarIde when the taker has a name or a state registration. The
// group name depends on the document kind, and the closing tag is made from the same text.
void TCTeW::GerarToma4() {
    auto& t = CTe.ide.toma4;
    auto& G = Gerador;
    const std::string grupo = FModeloDF == moGTVe ? "tomaTerceiro" : "toma4";
    G.wGrupo(grupo, "#037");
    G.wCampo(tcStr, "#038", "toma", 1, 1, 1, TomadorToStr(t.toma), "Tomador do Serviço");
    // Has to run before the address is written: it fills in an absent country code in the tree,
    // and GerarEndereco then writes that code.
    GerarIdentificacao(t.CNPJCPF, t.enderToma.cPais, "#039", "#040");
    GerarIE(t.IE, t.enderToma.UF, "#041");
    G.wCampo(tcStr, "#042", "xNome", 2, 60, 1, t.xNome, "Razão social ou Nome");
    G.wCampo(tcStr, "#043", "xFant", 2, 60, 0, t.xFant, "Nome fantasia");
    G.wCampo(tcStr, "#044", "fone", 7, 12, 0, Digitos(t.fone), "Telefone");
    // The address numbers its fields from the base given: 45 for the group, 46 to 55 for its ten
    // fields, which leaves 56 for the e-mail that follows.
    GerarEndereco("enderToma", t.enderToma, 45);
    G.wCampo(tcStr, "#056", "email", 1, 60, 0, t.email, "Endereço de E-mail");
    G.wGrupo("/" + grupo);
}

// One group per state crossed, in the order of the list. An empty list writes nothing, and more
// than 25 are written and alerted.
void TCTeW::GerarInfPercurso() {
    for (const auto& p : CTe.ide.infPercurso) {
        Gerador.wGrupo("infPercurso", "#023");
        Gerador.wCampo(tcStr, "#024", "UFPer", 2, 2, 1, p.UFPer, "Sigla da UF do percurso do veículo");
        Gerador.wGrupo("/infPercurso");
    }
    AlertaLimite(CTe.ide.infPercurso.Count(), 25, "25", "#023", "infPercurso", "");
}

// ---------------------------------------------------------------------------
// Complement

void TCTeW::GerarCompl() {
    const auto& c = CTe.Compl;
    const auto& f = c.fluxo;
    const bool fluxo = Preenchido(f.xOrig) || Preenchido(f.xDest) || Preenchido(f.xRota) || f.pass.Count() > 0;
    // A delivery forecast needs both a kind of date and a kind of time, as GerarEntrega writes one
    // group of each. With one of them unset, the whole forecast is left out.
    const bool entrega = c.Entrega.TipoData != pdNenhum && c.Entrega.TipoHora != hrNenhum;
    const bool cte = FModeloDF == moCTe;
    // Decides whether the complement is opened. The delivery forecast counts just for a CT-e,
    // because no other kind writes it. A new optional field in this group has to be added here
    // too, or a document holding that field alone would lose it.
    const bool vazio = !Preenchido(c.xCaracAd) && !Preenchido(c.xCaracSer) && !Preenchido(c.xEmi) && !fluxo &&
                       !Preenchido(c.origCalc) && !Preenchido(c.destCalc) && !Preenchido(c.xObs) &&
                       c.ObsCont.Count() == 0 && c.ObsFisco.Count() == 0 && !(cte && entrega);
    if (vazio) return;
    auto& G = Gerador;
    G.wGrupo("compl", "#059");
    G.wCampo(tcStr, "#060", "xCaracAd", 1, 15, 0, c.xCaracAd, "Caracteristica adicional do transporte");
    G.wCampo(tcStr, "#061", "xCaracSer", 1, 30, 0, c.xCaracSer, "Caracteristica adicional do serviço");
    // From here the fields depend on the kind: the simplified CT-e has no issuing clerk, the GTV-e
    // no flow, and the delivery forecast and the places used for the freight calculation belong to
    // the plain CT-e. The notes after them are common to all.
    if (FModeloDF != moCTeSimp) G.wCampo(tcStr, "#062", "xEmi", 1, 20, 0, c.xEmi, "Funcionário emissor do CTe");
    if (FModeloDF != moGTVe && fluxo) GerarFluxo();
    if (cte && entrega) GerarEntrega();
    if (cte) {
        G.wCampo(tcStr, "#088", "origCalc", 2, 40, 0, c.origCalc, "Município origem para efeito de cálculo do frete");
        G.wCampo(tcStr, "#089", "destCalc", 2, 40, 0, c.destCalc, "Município destino para efeito de cálculo do frete");
    }
    G.wCampo(tcStr, "#090", "xObs", 1, 2000, 0, c.xObs, "Observação");
    GerarObs(c.ObsCont, false);
    GerarObs(c.ObsFisco, true);
    G.wGrupo("/compl");
}

// The passages stand between origin and destination, as the layout orders them, so the destination
// can't be moved up beside the origin. Empty ends are left out one by one; the caller has made
// sure that something in the flow is filled.
void TCTeW::GerarFluxo() {
    const auto& f = CTe.Compl.fluxo;
    auto& G = Gerador;
    G.wGrupo("fluxo", "#063");
    G.wCampo(tcStr, "#064", "xOrig", 1, 60, 0, f.xOrig, "Sigla ou código interno de Origem");
    for (const auto& p : f.pass) {
        G.wGrupo("pass", "#065");
        G.wCampo(tcStr, "#066", "xPass", 1, 15, 1, p.xPass, "Sigla ou código interno da Passagem");
        G.wGrupo("/pass");
    }
    AlertaLimite(f.pass.Count(), 990, "990", "#065", "pass", "Passagens");
    G.wCampo(tcStr, "#067", "xDest", 1, 60, 0, f.xDest, "Sigla ou código interno do Destino");
    G.wCampo(tcStr, "#068", "xRota", 1, 10, 0, f.xRota, "Código da Rota de Entrega");
    G.wGrupo("/fluxo");
}

// Writes two independent choices, one group for the date and one for the time. TipoData and
// TipoHora choose the group, but the code written as tpPer or tpHor comes from the chosen group's
// own field, so whoever fills the tree must set both alike.
void TCTeW::GerarEntrega() {
    const auto& e = CTe.Compl.Entrega;
    auto& G = Gerador;
    constexpr std::string_view descPer = "Tipo de data/período programado para entrega";
    constexpr std::string_view descHor = "Tipo de hora para entrega";
    G.wGrupo("Entrega", "#069");
    switch (e.TipoData) {
        case pdSemData:
            G.wGrupo("semData", "#070");
            G.wCampo(tcStr, "#071", "tpPer", 1, 1, 1, TipoPeriodoToStr(e.semData.tpPer), descPer);
            G.wGrupo("/semData");
            break;
        // On, until and from a date have the same shape, one programmed date. What tells them
        // apart in the XML is just tpPer.
        case pdNaData:
        case pdAteData:
        case pdAPartirData:
            G.wGrupo("comData", "#072");
            G.wCampo(tcStr, "#073", "tpPer", 1, 1, 1, TipoPeriodoToStr(e.comData.tpPer), descPer);
            G.wCampo(tcDat, "#074", "dProg", 10, 10, 1, e.comData.dProg, "Data programada");
            G.wGrupo("/comData");
            break;
        case pdNoPeriodo:
            G.wGrupo("noPeriodo", "#075");
            G.wCampo(tcStr, "#076", "tpPer", 1, 1, 1, TipoPeriodoToStr(e.noPeriodo.tpPer), descPer);
            G.wCampo(tcDat, "#077", "dIni", 10, 10, 1, e.noPeriodo.dIni, "Data inicial");
            G.wCampo(tcDat, "#078", "dFim", 10, 10, 1, e.noPeriodo.dFim, "Data final");
            G.wGrupo("/noPeriodo");
            break;
        default: break;
    }
    switch (e.TipoHora) {
        case hrSemHora:
            G.wGrupo("semHora", "#079");
            G.wCampo(tcStr, "#080", "tpHor", 1, 1, 1, TipoHorarioToStr(e.semHora.tpHor), descHor);
            G.wGrupo("/semHora");
            break;
        // As with the dates, three kinds of time share one group and differ by tpHor. The times go
        // through Hora, so the date part held by the value never reaches the XML.
        case hrNoHorario:
        case hrAteHorario:
        case hrAPartirHorario:
            G.wGrupo("comHora", "#081");
            G.wCampo(tcStr, "#082", "tpHor", 1, 1, 1, TipoHorarioToStr(e.comHora.tpHor), descHor);
            G.wCampo(tcStr, "#083", "hProg", 8, 8, 1, Hora(e.comHora.hProg), "Hora programada");
            G.wGrupo("/comHora");
            break;
        case hrNoIntervalo:
            G.wGrupo("noInter", "#084");
            G.wCampo(tcStr, "#085", "tpHor", 1, 1, 1, TipoHorarioToStr(e.noInter.tpHor), descHor);
            G.wCampo(tcStr, "#086", "hIni", 8, 8, 1, Hora(e.noInter.hIni), "Hora inicial");
            G.wCampo(tcStr, "#087", "hFim", 8, 8, 1, Hora(e.noInter.hFim), "Hora final");
            G.wGrupo("/noInter");
            break;
        default: break;
    }
    G.wGrupo("/Entrega");
}

// Serves the contributor's and the tax authority's notes, which share their shape but not their
// limits: the text may have 160 characters for the first and 60 for the second. The field's name
// travels as an attribute of the group, the text as its child. Up to ten notes of each sort pass
// without an alert.
void TCTeW::GerarObs(const TObsContCollection& lista, bool fisco) {
    const std::string_view grupo = fisco ? "ObsFisco" : "ObsCont";
    const std::string_view desc = fisco ? "Observações de interesse do Fisco" : "Observações de interesse do Contribuite";
    for (const auto& o : lista) {
        Gerador.wGrupo(grupo, fisco ? "#095" : "#092", {{"xCampo", o.xCampo}});
        Gerador.wCampo(tcStr, fisco ? "#096" : "#093", "xTexto", 1, fisco ? 60 : 160, 1, o.xTexto, desc);
        Gerador.wGrupo("/" + std::string(grupo));
    }
    AlertaLimite(lista.Count(), 10, "10", fisco ? "#094" : "#091", grupo, desc);
}

// ---------------------------------------------------------------------------
// Issuer and parties

void TCTeW::GerarEmit() {
    // The issuer is written for every kind, with no test for emptiness, unlike the other parties.
    auto& e = CTe.emit;
    auto& G = Gerador;
    G.wGrupo("emit", "#097");
    G.wCampoCNPJ("#098", e.CNPJ, 1058, true);
    G.wCampo(tcStr, "#099", "IE", 2, 14, 1, Digitos(e.IE), "Inscrição Estadual");
    // Checking state registrations is optional throughout the file and hangs on this one setting.
    // Turning it off removes the alert, not the field.
    if (Opcoes.ValidarInscricoes && !ValidarIE(e.IE, e.enderEmit.UF))
        G.wAlerta("#099", "IE", "Inscrição Estadual", MsgInvalidoCTe);
    if (!Layout(ve200) && FModeloDF == moCTe)
        G.wCampo(tcStr, "#100", "IEST", 2, 14, 0, Digitos(e.IEST), "Inscrição Estadual do Substituto tributário");
    G.wCampo(tcStr, "#101", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome");
    G.wCampo(tcStr, "#102", "xFant", 2, 60, 0, e.xFant, "Nome fantasia");
    GerarEnderEmit();
    // The tax regime is required from layout 4.00 on and optional before it; the GTV-e has none.
    if (FModeloDF != moGTVe)
        G.wCampo(tcStr, "#", "CRT", 1, 1, Layout(ve400) ? 1 : 0, CRTCTeToStr(e.CRT), "Código do Regime Tributário");
    G.wGrupo("/emit");
}

void TCTeW::GerarEnderEmit() {
    auto& e = CTe.emit.enderEmit;
    auto& G = Gerador;
    // Working copies: the normalising step may rewrite code, name and state, and the issuer's
    // address in the tree is to stay as the caller gave it. The issuer is taken as domestic, hence
    // the fixed 1058.
    int cMun = e.cMun;
    std::string xMun = e.xMun, UF = e.UF;
    NormatizarEnderecoMunicipio(cMun, xMun, UF, 1058);
    G.wGrupo("enderEmit", "#102");
    G.wCampo(tcStr, "#103", "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
    G.wCampo(tcStr, "#104", "nro", 1, 60, 1, e.nro, "Número do Logradouro");
    G.wCampo(tcStr, "#105", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
    G.wCampo(tcStr, "#106", "xBairro", 2, 60, 1, e.xBairro, "Bairro");
    G.wCampo(tcInt, "#107", "cMun", 7, 7, 1, cMun, "Código IBGE do município");
    if (!ValidarCodigoMunicipio(e.cMun)) G.wAlerta("#107", "cMun", "Código IBGE do município", MsgInvalidoCTe);
    G.wCampo(tcStr, "#108", "xMun", 2, 60, 1, xMun, "Nome do município");
    G.wCampo(tcInt, "#109", "CEP", 8, 8, 0, e.CEP, "CEP");
    G.wCampo(tcStr, "#110", "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarUF(UF)) G.wAlerta("#110", "UF", "Sigla da UF", MsgInvalidoCTe);
    G.wCampo(tcStr, "#111", "fone", 7, 12, 0, Digitos(e.fone), "Telefone");
    G.wGrupo("/enderEmit");
}

// Writes who a party is and settles its country on the way. A country of 0 becomes 1058 in the
// tree itself, not in a copy, and the address written afterwards shows it. A domestic party gets
// its CNPJ or CPF. A foreign one gets a CNPJ of fourteen zeros, whatever document number the tree
// holds.
void TCTeW::GerarIdentificacao(std::string& CNPJCPF, int& cPais, std::string_view idCNPJ, std::string_view idCPF) {
    if (cPais == 0) cPais = 1058;
    if (cPais == 1058)
        Gerador.wCampoCNPJCPF(idCNPJ, idCPF, CNPJCPF);
    else
        Gerador.wCampo(tcStr, idCNPJ, "CNPJ", 0, 14, 1, "00000000000000", "CNPJ(MF)");
}

// "ISENTO" is kept as a word; sent through Digitos like a number it would be lost. The comparison
// ignores blanks around it but not its case. For other values the field is optional, so a party
// without a registration has no IE element.
void TCTeW::GerarIE(const std::string& IE, const std::string& UF, std::string_view ID) {
    if (rtl::Trim(IE) == "ISENTO")
        Gerador.wCampo(tcStr, ID, "IE", 0, 14, 1, rtl::Trim(IE), "Inscrição Estadual");
    else
        Gerador.wCampo(tcStr, ID, "IE", 0, 14, 0, Digitos(IE), "Inscrição Estadual");
    if (Opcoes.ValidarInscricoes && !ValidarIE(IE, UF)) Gerador.wAlerta(ID, "IE", "Inscrição Estadual", MsgInvalidoCTe);
}

// Writes any party's address. Numbers run on from idGrupo: with 119 the group is #119, the street
// #120 and the country's name #129, which is why callers number their e-mail field eleven above
// the base. The municipality is normalised on copies, with the party's own country deciding
// whether the address is foreign.
void TCTeW::GerarEndereco(std::string_view grupo, TEndereco& e, int idGrupo) {
    auto& G = Gerador;
    int cMun = e.cMun;
    std::string xMun = e.xMun, UF = e.UF;
    NormatizarEnderecoMunicipio(cMun, xMun, UF, e.cPais);
    G.wGrupo(grupo, Id(idGrupo));
    G.wCampo(tcStr, Id(idGrupo + 1), "xLgr", 2, 255, 1, e.xLgr, "Logradouro");
    G.wCampo(tcStr, Id(idGrupo + 2), "nro", 1, 60, 1, e.nro, "Número do Logradouro");
    G.wCampo(tcStr, Id(idGrupo + 3), "xCpl", 1, 60, 0, e.xCpl, "Complemento");
    G.wCampo(tcStr, Id(idGrupo + 4), "xBairro", 2, 60, 1, e.xBairro, "Bairro");
    G.wCampo(tcInt, Id(idGrupo + 5), "cMun", 7, 7, 1, cMun, "Código IBGE do município");
    // The code written is checked: a foreign address writes 9999999, which
    // is valid, whatever code the tree held.
    if (!ValidarCodigoMunicipio(cMun)) G.wAlerta(Id(idGrupo + 5), "cMun", "Código IBGE do município", MsgInvalidoCTe);
    G.wCampo(tcStr, Id(idGrupo + 6), "xMun", 2, 60, 1, xMun, "Nome do município");
    G.wCampo(tcInt, Id(idGrupo + 7), "CEP", 8, 8, 0, e.CEP, "CEP");
    G.wCampo(tcStr, Id(idGrupo + 8), "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarUF(UF)) G.wAlerta(Id(idGrupo + 8), "UF", "Sigla da UF", MsgInvalidoCTe);
    G.wCampo(tcInt, Id(idGrupo + 9), "cPais", 4, 4, 0, e.cPais, "Código do País");
    G.wCampo(tcStr, Id(idGrupo + 10), "xPais", 2, 60, 0, e.xPais, "Nome do País");
    G.wGrupo("/" + std::string(grupo));
}

// The taker as a party of its own, for CT-e OS and simplified CT-e. It is left out when both
// registration and name are blank, even if a document number is there. Settling the country here
// also matters to GerarInfTribFed, which reads it later.
void TCTeW::GerarTomador() {
    auto& t = CTe.toma;
    if (!Preenchido(t.IE) && !Preenchido(t.xNome)) return;
    auto& G = Gerador;
    G.wGrupo("toma", "#063");
    // The simplified CT-e has the taker's role and registration indicator in this group, since its
    // identification group carries neither.
    if (FModeloDF == moCTeSimp) {
        G.wCampo(tcStr, "#036", "toma", 1, 1, 1, TomadorToStr(t.toma), "Tomador do Serviço");
        G.wCampo(tcStr, "#035", "indIEToma", 1, 1, 1, IndicadorIEDestParaStr(t.indIEToma), "Indicador de I.E. do tomador");
    }
    GerarIdentificacao(t.CNPJCPF, t.enderToma.cPais, "#064", "#065");
    GerarIE(t.IE, t.enderToma.UF, "#067");
    // In the test environment the taker's name is replaced for the simplified CT-e alone. A CT-e
    // OS keeps the real name there too.
    const bool teste = FModeloDF == moCTeSimp && CTe.ide.tpAmb == taHomologacao;
    G.wCampo(tcStr, "#068", "xNome", 2, 60, 1, teste ? std::string(NomeHomologacaoCTe) : t.xNome, "Razão social ou Nome");
    G.wCampo(tcStr, "#069", "xFant", 2, 60, 0, t.xFant, "Nome fantasia");
    G.wCampo(tcStr, "#070", "fone", 7, 12, 0, Digitos(t.fone), "Telefone");
    GerarEndereco("enderToma", t.enderToma, 71);
    G.wCampo(tcStr, "#082", "email", 1, 60, 0, t.email, "Endereço de E-mail");
    G.wGrupo("/toma");
}

namespace {

// The name a sender, dispatcher, receiver or recipient writes.
std::string NomeParte(const TCTe& cte, TVersaoCTe versao, const std::string& nome) {
    // Only the written name changes in the test environment; the tree keeps the real one. Callers
    // test the real name before this to decide whether the party exists, so a blank party doesn't
    // come to life through the fixed text.
    if (cte.ide.tpAmb != taHomologacao) return nome;
    return std::string(versao == ve400 ? NomeHomologacaoCTe : NomeHomologacaoCTeAntigo);
}

}  // namespace

// The party is skipped when both document number and name are blank; either one is enough to write
// it. Identification goes before registration and address, because it settles the country. Its
// numbers run from 112, with the address at 119 to 129 and the e-mail at 130.
void TCTeW::GerarRem() {
    auto& r = CTe.rem;
    if (!Preenchido(r.CNPJCPF) && !Preenchido(r.xNome)) return;
    auto& G = Gerador;
    G.wGrupo("rem", "#112");
    GerarIdentificacao(r.CNPJCPF, r.enderReme.cPais, "#113", "#114");
    GerarIE(r.IE, r.enderReme.UF, "#115");
    G.wCampo(tcStr, "#116", "xNome", 2, 60, 1, NomeParte(CTe, FVersaoDF, r.xNome), "Razão social ou Nome");
    G.wCampo(tcStr, "#117", "xFant", 2, 60, 0, r.xFant, "Nome fantasia");
    G.wCampo(tcStr, "#118", "fone", 7, 12, 0, Digitos(r.fone), "Telefone");
    GerarEndereco("enderReme", r.enderReme, 119);
    G.wCampo(tcStr, "#130", "email", 1, 60, 0, r.email, "Endereço de E-mail");
    G.wGrupo("/rem");
}

// The shipper and the receiver: the same fields under their own group, the
// field numbers counted from the group's.
template <class P>
void TCTeW::GerarParteSimples(P& r, const char* grupo, const char* grupoEndereco, TEndereco& endereco, int id) {
    // Same rule as for the sender: a document number or a name makes the party exist.
    if (!Preenchido(r.CNPJCPF) && !Preenchido(r.xNome)) return;
    auto& G = Gerador;
    // Adds no padding, unlike Id, which makes no difference for the bases used, 142 and 160.
    // Counting from 142, the address starts at 142 + 6 = 148 and ends at 158, and the e-mail is
    // 142 + 17 = 159. From 160 the e-mail is 177, just before the recipient's 178.
    auto n = [id](int k) { return "#" + std::to_string(id + k); };
    G.wGrupo(grupo, n(0));
    GerarIdentificacao(r.CNPJCPF, endereco.cPais, n(1), n(2));
    GerarIE(r.IE, endereco.UF, n(3));
    G.wCampo(tcStr, n(4), "xNome", 2, 60, 1, NomeParte(CTe, FVersaoDF, r.xNome), "Razão social ou Nome");
    G.wCampo(tcStr, n(5), "fone", 7, 12, 0, Digitos(r.fone), "Telefone");
    GerarEndereco(grupoEndereco, endereco, id + 6);
    G.wCampo(tcStr, n(17), "email", 1, 60, 0, r.email, "Endereço de E-mail");
    G.wGrupo(std::string("/") + grupo);
}

void TCTeW::GerarExped() { GerarParteSimples(CTe.exped, "exped", "enderExped", CTe.exped.enderExped, 142); }

void TCTeW::GerarReceb() { GerarParteSimples(CTe.receb, "receb", "enderReceb", CTe.receb.enderReceb, 160); }

// Differs from the shipper and receiver by the SUFRAMA registration, which stands between the
// telephone and the address and shifts the numbers after it. That is why it doesn't go through
// GerarParteSimples.
void TCTeW::GerarDest() {
    auto& r = CTe.dest;
    if (!Preenchido(r.CNPJCPF) && !Preenchido(r.xNome)) return;
    auto& G = Gerador;
    G.wGrupo("dest", "#178");
    GerarIdentificacao(r.CNPJCPF, r.enderDest.cPais, "#179", "#180");
    GerarIE(r.IE, r.enderDest.UF, "#181");
    G.wCampo(tcStr, "#182", "xNome", 2, 60, 1, NomeParte(CTe, FVersaoDF, r.xNome), "Razão social ou Nome");
    G.wCampo(tcStr, "#183", "fone", 7, 12, 0, Digitos(r.fone), "Telefone");
    G.wCampo(tcStr, "#184", "ISUF", 8, 9, 0, r.ISUF, "Inscrição na SUFRAMA");
    // The registration is optional, so the check runs just when one is given; a blank one raises
    // no alert.
    if (Opcoes.ValidarInscricoes && Preenchido(r.ISUF) && !ValidarSuframa(r.ISUF))
        G.wAlerta("#184", "ISUF", "Inscrição na SUFRAMA", MsgInvalidoCTe);
    GerarEndereco("enderDest", r.enderDest, 185);
    G.wCampo(tcStr, "#196", "email", 1, 60, 0, r.email, "Endereço de E-mail");
    G.wGrupo("/dest");
}

// ---------------------------------------------------------------------------
// Service value and taxes

void TCTeW::GerarVPrest() {
    auto& G = Gerador;
    G.wGrupo("vPrest", "#208");
    G.wCampo(tcDe2, "#209", "vTPrest", 1, 15, 1, CTe.vPrest.vTPrest, "Valor total da prestação do serviço");
    G.wCampo(tcDe2, "#210", "vRec", 1, 15, 1, CTe.vPrest.vRec, "Valor a Receber");
    GerarComp(CTe.vPrest.Comp);
    G.wGrupo("/vPrest");
}

void TCTeW::GerarComp(const TCompCollection& lista) {
    for (const auto& c : lista) {
        // A component without a name or with a value of exactly zero is passed over silently. The
        // test is for zero, not for a positive amount, so a component of -10.00, such as a
        // discount, is still written.
        if (!Preenchido(c.xNome) || c.vComp == Currency()) continue;
        Gerador.wGrupo("Comp", "#211");
        Gerador.wCampo(tcStr, "#212", "xNome", 1, 15, 1, c.xNome, "Nome do Componente");
        Gerador.wCampo(tcDe2, "#213", "vComp", 1, 15, 1, c.vComp, "Valor do Componente");
        Gerador.wGrupo("/Comp");
    }
}

// The order is fixed by the layout: own ICMS, approximate taxes, note to the tax authority, then
// the share of the destination state. Federal taxes close the group, and just for a CT-e OS after
// layout 2.00.
void TCTeW::GerarImp() {
    auto& G = Gerador;
    G.wGrupo("imp", "#214");
    GerarICMS();
    G.wCampo(tcDe2, "#250", "vTotTrib", 1, 15, 0, CTe.imp.vTotTrib, "Valor do Componente");
    G.wCampo(tcStr, "#251", "infAdFisco", 1, 2000, 0, CTe.imp.infAdFisco, "Informações adicionais de interesse do Fisco");
    GerarICMSUFFim();
    if (!Layout(ve200) && FModeloDF == moCTeOS) GerarInfTribFed();
    G.wGrupo("/imp");
}

// The relieved amount and the benefit code go together: with no positive amount neither is
// written, and with one the code becomes required. A code alone in the tree is therefore dropped.
// It is called as the last step of each ICMS group that can have a relief, which excludes ICMS00
// and ICMSSN.
void TCTeW::GerarDeson(double vICMSDeson, const std::string& cBenef) {
    if (vICMSDeson <= 0) return;
    Gerador.wCampo(tcDe2, "#227", "vICMSDeson", 1, 15, 1, vICMSDeson, "Valor de ICMS de Desoneração");
    Gerador.wCampo(tcStr, "#228", "cBenef", 8, 10, 1, cBenef, "Código do Benefício Fiscal");
}

// SituacaoTributaria picks the one group to write, but the CST inside comes from that group's own
// field. Whoever fills the tree must set both, or the group's name and its code will differ.
// Filled groups that aren't picked are ignored, and a situation not listed here leaves ICMS
// without a child.
void TCTeW::GerarICMS() {
    const auto& icms = CTe.imp.ICMS;
    auto& G = Gerador;
    G.wGrupo("ICMS", "#215");
    switch (icms.SituacaoTributaria) {
        case cst00: {
            const auto& g = icms.ICMS00;
            G.wGrupo("ICMS00", "#216");
            G.wCampo(tcStr, "#217", "CST", 2, 2, 1, CSTICMSParaStr(g.CST), DescCST);
            G.wCampo(tcDe2, "#218", "vBC", 1, 15, 1, g.vBC, "Valor da BC do ICMS");
            G.wCampo(tcDe2, "#219", "pICMS", 1, 5, 1, g.pICMS, "Alíquota do imposto");
            G.wCampo(tcDe2, "#220", "vICMS", 1, 15, 1, g.vICMS, "Valor do ICMS");
            G.wGrupo("/ICMS00");
            break;
        }
        case cst20: {
            const auto& g = icms.ICMS20;
            G.wGrupo("ICMS20", "#221");
            G.wCampo(tcStr, "#222", "CST", 2, 2, 1, CSTICMSParaStr(g.CST), DescCST);
            G.wCampo(tcDe2, "#223", "pRedBC", 1, 5, 1, g.pRedBC, "Percentual da Redução de BC");
            G.wCampo(tcDe2, "#224", "vBC", 1, 15, 1, g.vBC, "Valor da BC do ICMS");
            G.wCampo(tcDe2, "#225", "pICMS", 1, 5, 1, g.pICMS, "Alíquota do imposto");
            G.wCampo(tcDe2, "#226", "vICMS", 1, 15, 1, g.vICMS, "Valor do ICMS");
            GerarDeson(g.vICMSDeson, g.cBenef);
            G.wGrupo("/ICMS20");
            break;
        }
        case cst40:
        case cst41:
        // Three situations share the group ICMS45, which has no base or rate. The CST field is
        // what tells them apart.
        case cst51: {
            const auto& g = icms.ICMS45;
            G.wGrupo("ICMS45", "#227");
            G.wCampo(tcStr, "#228", "CST", 2, 2, 1, CSTICMSParaStr(g.CST), DescCST);
            GerarDeson(g.vICMSDeson, g.cBenef);
            G.wGrupo("/ICMS45");
            break;
        }
        case cst60: {
            const auto& g = icms.ICMS60;
            G.wGrupo("ICMS60", "#229");
            G.wCampo(tcStr, "#230", "CST", 2, 2, 1, CSTICMSParaStr(g.CST), DescCST);
            G.wCampo(tcDe2, "#231", "vBCSTRet", 1, 15, 1, g.vBCSTRet, "Valor da BC do ICMS");
            G.wCampo(tcDe2, "#232", "vICMSSTRet", 1, 15, 1, g.vICMSSTRet, "Valor do ICMS");
            G.wCampo(tcDe2, "#233", "pICMSSTRet", 1, 5, 1, g.pICMSSTRet, "Alíquota do imposto");
            G.wCampo(tcDe2, "#234", "vCred", 1, 15, 0, g.vCred, "Valor do Crédito outorgado/presumido");
            GerarDeson(g.vICMSDeson, g.cBenef);
            G.wGrupo("/ICMS60");
            break;
        }
        case cst90: {
            const auto& g = icms.ICMS90;
            G.wGrupo("ICMS90", "#235");
            G.wCampo(tcStr, "#236", "CST", 2, 2, 1, CSTICMSParaStr(g.CST), DescCST);
            // Optional here, while ICMS20 requires it: a reduced base is what defines that
            // situation, but may or may not apply in this one.
            G.wCampo(tcDe2, "#237", "pRedBC", 1, 5, 0, g.pRedBC, "Percentual da Redução de BC");
            G.wCampo(tcDe2, "#238", "vBC", 1, 15, 1, g.vBC, "Valor da BC do ICMS");
            G.wCampo(tcDe2, "#239", "pICMS", 1, 5, 1, g.pICMS, "Alíquota do imposto");
            G.wCampo(tcDe2, "#240", "vICMS", 1, 15, 1, g.vICMS, "Valor do ICMS");
            G.wCampo(tcDe2, "#241", "vCred", 1, 15, 0, g.vCred, "Valor do Crédito outorgado/presumido");
            GerarDeson(g.vICMSDeson, g.cBenef);
            G.wGrupo("/ICMS90");
            break;
        }
        case cstICMSOutraUF: {
            const auto& g = icms.ICMSOutraUF;
            G.wGrupo("ICMSOutraUF", "#242");
            G.wCampo(tcStr, "#243", "CST", 2, 2, 1, CSTICMSParaStr(g.CST), DescCST);
            G.wCampo(tcDe2, "#244", "pRedBCOutraUF", 1, 5, 0, g.pRedBCOutraUF, "Percentual da Redução de BC");
            G.wCampo(tcDe2, "#245", "vBCOutraUF", 1, 15, 1, g.vBCOutraUF, "Valor da BC do ICMS");
            G.wCampo(tcDe2, "#246", "pICMSOutraUF", 1, 5, 1, g.pICMSOutraUF, "Alíquota do imposto");
            G.wCampo(tcDe2, "#247", "vICMSOutraUF", 1, 15, 1, g.vICMSOutraUF, "Valor do ICMS");
            GerarDeson(g.vICMSDeson, g.cBenef);
            G.wGrupo("/ICMSOutraUF");
            break;
        }
        case cstICMSSN:
            // The CST is the fixed text "90", not a field of the tree, and layout 2.00 has no CST
            // in this group.
            G.wGrupo("ICMSSN", "#248");
            if (!Layout(ve200)) G.wCampo(tcStr, "#248", "CST", 2, 2, 1, "90", DescCST);
            G.wCampo(tcInt, "#249", "indSN", 1, 1, 1, icms.ICMSSN.indSN, "Indicador de Simples Nacional");
            G.wGrupo("/ICMSSN");
            break;
        default: break;
    }
    G.wGrupo("/ICMS");
}

void TCTeW::GerarICMSUFFim() {
    const auto& u = CTe.imp.ICMSUFFim;
    const Currency zero;
    // Any one of these amounts or rates makes the group exist. The interstate rate pICMSInter
    // isn't among them, so a tree holding that rate alone doesn't open the group.
    const bool valores = u.vBCUFFim != zero || u.pFCPUFFim != zero || u.pICMSUFFim != zero ||
                         u.vFCPUFFim != zero || u.vICMSUFFim != zero || u.vICMSUFIni != zero;
    // Carriage between different states for a taker who isn't a contributor needs the group even
    // with nothing to pay. From SP to RJ with all values at zero it is written full of zeros. Two
    // states left blank are equal, so they don't count as interstate.
    const bool interestadual = CTe.ide.UFIni != CTe.ide.UFFim && CTe.ide.indIEToma == inNaoContribuinte;
    if (!valores && !interestadual) return;
    auto& G = Gerador;
    G.wGrupo("ICMSUFFim", "#248a");
    G.wCampo(tcDe2, "#", "vBCUFFim", 1, 15, 1, u.vBCUFFim, "Valor da BC do ICMS");
    G.wCampo(tcDe2, "#", "pFCPUFFim", 1, 5, 1, u.pFCPUFFim, "Alíquota do imposto");
    G.wCampo(tcDe2, "#", "pICMSUFFim", 1, 5, 1, u.pICMSUFFim, "Alíquota do imposto");
    G.wCampo(tcDe2, "#", "pICMSInter", 1, 5, 1, u.pICMSInter, "Alíquota do imposto");
    G.wCampo(tcDe2, "#", "vFCPUFFim", 1, 15, 1, u.vFCPUFFim, "Alíquota do imposto");
    G.wCampo(tcDe2, "#", "vICMSUFFim", 1, 15, 1, u.vICMSUFFim, "Valor do ICMS");
    G.wCampo(tcDe2, "#", "vICMSUFIni", 1, 15, 1, u.vICMSUFIni, "Valor do ICMS");
    G.wGrupo("/ICMSUFFim");
}

void TCTeW::GerarInfTribFed() {
    const auto& t = CTe.imp.infTribFed;
    const auto& toma = CTe.toma;
    // Fourteen digits mark a company, so an eleven-digit CPF doesn't pass; a foreign taker passes
    // by its country. The country must already be settled, because an untouched 0 also differs
    // from 1058 and would make a domestic person look foreign.
    const bool pessoaJuridica = Digitos(rtl::Trim(toma.CNPJCPF)).size() == 14 || toma.enderToma.cPais != 1058;
    // For a company as taker, carrying passengers or excess baggage makes INSS obligatory. This
    // opens the group even when no tax has a value and turns the occurrence of vINSS from 0 to 1.
    const bool inss = pessoaJuridica && (CTe.ide.tpServ == tsTranspPessoas || CTe.ide.tpServ == tsExcessoBagagem);
    if (!Positivo(t.vPIS) && !Positivo(t.vCOFINS) && !Positivo(t.vIR) && !Positivo(t.vINSS) && !Positivo(t.vCSLL) &&
        !inss)
        return;
    auto& G = Gerador;
    G.wGrupo("infTribFed", "#125");
    G.wCampo(tcDe2, "#", "vPIS", 1, 15, 0, t.vPIS, "Valor do PIS");
    G.wCampo(tcDe2, "#", "vCOFINS", 1, 15, 0, t.vCOFINS, "Valor do COFINS");
    G.wCampo(tcDe2, "#", "vIR", 1, 15, 0, t.vIR, "Valor do IR");
    G.wCampo(tcDe2, "#", "vINSS", 1, 15, inss ? 1 : 0, t.vINSS, "Valor do INSS");
    G.wCampo(tcDe2, "#", "vCSLL", 1, 15, 0, t.vCSLL, "Valor do CSLL");
    G.wGrupo("/infTribFed");
}

// ---------------------------------------------------------------------------
// Normal CT-e and CT-e OS

void TCTeW::GerarInfCTeNorm() {
    const auto& ide = CTe.ide;
    if (ide.tpCTe != tcNormal && ide.tpCTe != tcSubstituto) return;
    auto& n = CTe.infCTeNorm;
    auto& G = Gerador;
    G.wGrupo("infCTeNorm", "#252");
    if (!Layout(ve200) && FModeloDF == moCTeOS) {
        GerarInfServico();
        GerarInfDocRef();
        GerarSeg();
    } else {
        GerarInfCarga(n.infCarga);
        // These two service types never write infDoc, so notes left in the tree for them don't
        // reach the XML. Earlier transport documents are written whenever there are any, whatever
        // the service type.
        if (ide.tpServ != tsRedespIntermediario && ide.tpServ != tsMultimodal) GerarInfDoc();
        if (n.docAnt.emiDocAnt.Count() > 0) GerarDocAnt();
        // Insurance belongs to the cargo CT-e just in layout 2.00. For a CT-e OS in later layouts
        // it has been written in the branch above.
        if (Layout(ve200)) GerarSeg();
    }
    // Every CT-e has modal data. A CT-e OS has it for road transport alone, and not when it
    // carries valuables. Without this test such a document would get an infModal with nothing
    // suited to it.
    if (FModeloDF == moCTe || (FModeloDF == moCTeOS && ide.modal == mdRodoviario && ide.tpServ != tsTranspValores)) {
        G.wGrupo("infModal", "#366", {{"versaoModal", VersaoModalCTeToStr(FVersaoDF, mdRodoviario)}});
        switch (ide.modal) {
            case mdRodoviario:
                // A CT-e OS gets inside this group just with the road modal, so this is the one
                // case that must tell the two kinds apart.
                if (FModeloDF == moCTeOS)
                    GerarRodoOS();
                else
                    GerarRodo(n.rodo);
                break;
            case mdAereo: GerarAereo(n.aereo); break;
            case mdAquaviario: GerarAquav(n.aquav); break;
            case mdFerroviario: GerarFerrov(n.ferrov); break;
            case mdDutoviario: GerarDuto(n.duto); break;
            case mdMultimodal: GerarMultimodal(); break;
        }
        G.wGrupo("/infModal");
    }
    if (FModeloDF == moCTe) {
        // Dangerous goods stand here in layout 2.00. Later layouts have them inside the air modal,
        // where GerarAereo writes them through the same method.
        if (Layout(ve200)) GerarPeri(n.peri);
        GerarVeicNovos();
        GerarCobr(n.cobr);
        GerarInfCteSub(n.infCteSub);
        if (!Layout(ve200)) {
            if (Preenchido(n.infGlobalizado.xObs)) GerarInfGlobalizado();
            GerarInfServVinc();
        }
    } else if (FModeloDF == moCTeOS) {
        // The order is the reverse of the CT-e's: substitution comes before billing. Keep the
        // branches apart even though they call the same methods.
        GerarInfCteSub(n.infCteSub);
        if (ide.tpServ == tsTranspValores) {
            // The cleaned key decides the field type, so a key with letters goes out as text and
            // not as a number. The field is optional and is confined to the carriage of valuables.
            const std::string refCTeCanc = CaracteresChave(n.refCTeCanc);
            G.wCampo(TipoDaChave(refCTeCanc), "#", "refCTeCanc", 44, 44, 0, refCTeCanc, "Chave do DFe");
            VerificarChave("#", "refCTeCanc", n.refCTeCanc, DescChaveNFe);
        }
        GerarCobr(n.cobr);
        GerarInfGTVe();
    }
    G.wGrupo("/infCTeNorm");
}

void TCTeW::GerarInfServico() {
    const auto& s = CTe.infCTeNorm.infServico;
    auto& G = Gerador;
    G.wGrupo("infServico", "#132");
    G.wCampo(tcStr, "#133", "xDescServ", 1, 30, 1, s.xDescServ, "Descrição do Serviço");
    // The quantity has a group of its own, which is left out unless the quantity is above zero, so
    // that no empty infQ is written.
    if (Positivo(s.qCarga)) {
        G.wGrupo("infQ", "#134");
        G.wCampo(tcDe4, "#135", "qCarga", 1, 15, 1, s.qCarga, "Quantidade de Carga");
        G.wGrupo("/infQ");
    }
    G.wGrupo("/infServico");
}

void TCTeW::GerarInfDocRef() {
    const auto& lista = CTe.infCTeNorm.infDocRef;
    auto& G = Gerador;
    for (const auto& d : lista) {
        G.wGrupo("infDocRef", "#136");
        // Each referenced document is either a BP-e, given by its key alone, or a paper document
        // with number, series, date and value. A key wins: with one present the paper fields are
        // ignored.
        if (!d.chBPe.empty()) {
            G.wCampo(tcStr, "#137", "chBPe", 44, 44, 1, d.chBPe, "Chave do BP-e");
        } else {
            G.wCampo(tcEsp, "#137", "nDoc", 1, 20, 1, Digitos(d.nDoc), "Número da Nota Fiscal");
            G.wCampo(tcStr, "#138", "serie", 1, 3, 0, d.serie, "Série do Documento Fiscal");
            G.wCampo(tcStr, "#139", "subserie", 1, 3, 0, d.subserie, "Série do Documento Fiscal");
            G.wCampo(tcDat, "#140", "dEmi", 10, 10, 1, d.dEmi, "Data de emissão");
            G.wCampo(tcDe2, "#141", "vDoc", 1, 15, 0, d.vDoc, "Valor Total do DF-e");
        }
        // Runs for both branches. For a paper document the key is empty, and VerificarChave lets
        // that pass.
        VerificarChave("#137", "chBPe", d.chBPe, "Chave do BP-e");
        G.wGrupo("/infDocRef");
    }
    AlertaLimite(lista.Count(), 990, "990", "#136", "infDocRef", "Informações de quantidades da Carga");
}

// Takes the cargo as a parameter because it has two sources: infCTeNorm for a normal CT-e and the
// root of the tree for a simplified one. The insured cargo value comes after the quantities and
// isn't known to layout 2.00.
void TCTeW::GerarInfCarga(const TInfCarga& carga) {
    auto& G = Gerador;
    G.wGrupo("infCarga", "#253");
    G.wCampo(tcDe2, "#254", "vCarga", 1, 15, 1, carga.vCarga, "Valor total da mercadoria");
    G.wCampo(tcStr, "#255", "proPred", 1, 60, 1, carga.proPred, "Produto predominante");
    G.wCampo(tcStr, "#256", "xOutCat", 1, 30, 0, carga.xOutCat, "Outras características da carga");
    for (const auto& q : carga.infQ) {
        G.wGrupo("infQ", "#257");
        G.wCampo(tcStr, "#258", "cUnid", 2, 2, 1, UnidadeMedidaCargaParaStr(q.cUnid), "Código da unidade de medida");
        G.wCampo(tcStr, "#259", "tpMed", 1, 20, 1, q.tpMed, "Tipo da Medida");
        G.wCampo(tcDe4, "#260", "qCarga", 1, 15, 1, q.qCarga, "Quantidade");
        G.wGrupo("/infQ");
    }
    AlertaLimite(carga.infQ.Count(), 990, "990", "#257", "infQ", "Informações de quantidades da Carga");
    if (!Layout(ve200))
        G.wCampo(tcDe2, "#250", "vCargaAverb", 1, 15, 0, carga.vCargaAverb, "Valor total da mercadoria");
    G.wGrupo("/infCarga");
}

// Writes paper notes, electronic notes and other documents one after the other; an empty list adds
// nothing. No check is made that just one of the three is filled.
void TCTeW::GerarInfDoc() {
    Gerador.wGrupo("infDoc", "#261");
    GerarInfNF();
    GerarInfNFe(CTe.infCTeNorm.infDoc.infNFe);
    GerarInfOutros();
    Gerador.wGrupo("/infDoc");
}

// Writes cargo units wherever they occur, directly under a document or inside a transport unit;
// just the field numbers differ. From base 291 the group is #291, its two fields #292 and #293,
// the seals #294 and #295 and the apportioned quantity #296.
void TCTeW::GerarUnidadesCarga(const TinfUnidCargaCollection& cargas, int id) {
    auto& G = Gerador;
    for (const auto& c : cargas) {
        G.wGrupo("infUnidCarga", Id(id));
        G.wCampo(tcStr, Id(id + 1), "tpUnidCarga", 1, 1, 1, TipoUnidadeCargaParaStr(c.tpUnidCarga), "Tipo de Unidade de Carga");
        G.wCampo(tcStr, Id(id + 2), "idUnidCarga", 1, 20, 1, c.idUnidCarga, "Identificação da Unidade de Carga");
        for (const auto& l : c.lacUnidCarga) {
            G.wGrupo("lacUnidCarga", Id(id + 3));
            G.wCampo(tcStr, Id(id + 4), "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
            G.wGrupo("/lacUnidCarga");
        }
        G.wCampo(TipoCampoQtdRat(), Id(id + 5), "qtdRat", 1, 5, 0, c.qtdRat, "Quantidade Rateada");
        G.wGrupo("/infUnidCarga");
    }
}

// The four bases are needed because the numbering doesn't follow the writing order. For a paper
// note the transport unit takes 279 to 283, its cargo units 284 to 289, its apportioned quantity
// 290, and the cargo units written first, outside any transport unit, 291 to 296.
void TCTeW::GerarUnidades(const TinfUnidCargaCollection& cargas, const TinfUnidTranspCollection& transportes,
                          int idCarga, int idTransp, int idCargaTransp, int idQtdRatTransp) {
    auto& G = Gerador;
    GerarUnidadesCarga(cargas, idCarga);
    for (const auto& t : transportes) {
        G.wGrupo("infUnidTransp", Id(idTransp));
        G.wCampo(tcStr, Id(idTransp + 1), "tpUnidTransp", 1, 1, 1, TipoUnidadeTransporteParaStr(t.tpUnidTransp),
                 "Tipo de Unidade de Transporte");
        G.wCampo(tcStr, Id(idTransp + 2), "idUnidTransp", 1, 20, 1, t.idUnidTransp, "Identificação da Unidade de Transporte");
        for (const auto& l : t.lacUnidTransp) {
            G.wGrupo("lacUnidTransp", Id(idTransp + 3));
            G.wCampo(tcStr, Id(idTransp + 4), "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
            G.wGrupo("/lacUnidTransp");
        }
        // The nested cargo units must be closed before the next line: that qtdRat is the transport
        // unit's own, and inside a cargo unit it would be read as that unit's.
        GerarUnidadesCarga(t.infUnidCarga, idCargaTransp);
        G.wCampo(TipoCampoQtdRat(), Id(idQtdRatTransp), "qtdRat", 1, 5, 0, t.qtdRat, "Quantidade Rateada");
        G.wGrupo("/infUnidTransp");
    }
}

// Paper notes, with their amounts given one by one because there is no electronic document to look
// them up in. The PIN is a SUFRAMA registration, so it is checked by that rule and just when it is
// filled.
void TCTeW::GerarInfNF() {
    const auto& lista = CTe.infCTeNorm.infDoc.infNF;
    auto& G = Gerador;
    for (const auto& n : lista) {
        G.wGrupo("infNF", "#262");
        G.wCampo(tcStr, "#263", "nRoma", 1, 20, 0, n.nRoma, "Numero do Romaneio");
        G.wCampo(tcStr, "#264", "nPed", 1, 20, 0, n.nPed, "Numero do Pedido");
        G.wCampo(tcStr, "#265", "mod", 2, 2, 1, ModeloNFCTeToStr(n.mod), "Modelo do Documento Fiscal");
        G.wCampo(tcStr, "#266", "serie", 1, 3, 1, n.serie, "Série do Documento Fiscal");
        G.wCampo(tcEsp, "#267", "nDoc", 1, 20, 1, Digitos(n.nDoc), "Número da Nota Fiscal");
        G.wCampo(tcDat, "#268", "dEmi", 10, 10, 1, n.dEmi, "Data de emissão");
        G.wCampo(tcDe2, "#269", "vBC", 1, 15, 1, n.vBC, "Valor da BC do ICMS");
        G.wCampo(tcDe2, "#270", "vICMS", 1, 15, 1, n.vICMS, "Valor do ICMS");
        G.wCampo(tcDe2, "#271", "vBCST", 1, 15, 1, n.vBCST, "Valor da BC do ICMS ST");
        G.wCampo(tcDe2, "#272", "vST", 1, 15, 1, n.vST, "Valor do ICMS Substituição Tributária");
        G.wCampo(tcDe2, "#273", "vProd", 1, 15, 1, n.vProd, "Valor Total Bruto dos Produtos ou Serviços");
        G.wCampo(tcDe2, "#274", "vNF", 1, 15, 1, n.vNF, "Valor Total do DF-e");
        G.wCampo(tcInt, "#275", "nCFOP", 4, 4, 1, n.nCFOP, "CFOP");
        G.wCampo(tcDe3, "#276", "nPeso", 1, 15, 0, n.nPeso, "Peso");
        G.wCampo(tcStr, "#277", "PIN", 2, 9, 0, n.PIN, "Inscrição na SUFRAMA");
        if (Opcoes.ValidarInscricoes && Preenchido(n.PIN) && !ValidarSuframa(n.PIN))
            G.wAlerta("#277", "PIN", "Inscrição na SUFRAMA", MsgInvalidoCTe);
        G.wCampo(tcDat, "#278", "dPrev", 10, 10, 0, n.dPrev, "Data prevista de entrega");
        GerarUnidades(n.infUnidCarga, n.infUnidTransp, 291, 279, 284, 290);
        G.wGrupo("/infNF");
    }
    AlertaLimite(lista.Count(), 990, "990", "#262", "infNF", "Informações da Nota Fiscal");
}

void TCTeW::GerarInfNFe(const TInfNFeCollection& lista) {
    auto& G = Gerador;
    // The key of the same kind of note is tagged chNFe in a simplified CT-e and chave in the
    // others. The rest of the group is the same, so GerarDet can use this method for its own
    // lists.
    const std::string_view tag = FModeloDF == moCTeSimp ? "chNFe" : "chave";
    for (const auto& n : lista) {
        G.wGrupo("infNFe", "#297");
        CampoChave("#298", tag, n.chave, DescChaveNFe, DescChaveNFe);
        G.wCampo(tcStr, "#299", "PIN", 2, 9, 0, n.PIN, "Inscrição na SUFRAMA");
        if (Opcoes.ValidarInscricoes && Preenchido(n.PIN) && !ValidarSuframa(n.PIN))
            G.wAlerta("#299", "PIN", "Inscrição na SUFRAMA", MsgInvalidoCTe);
        G.wCampo(tcDat, "#300", "dPrev", 10, 10, 0, n.dPrev, "Data prevista de entrega");
        // Same scheme as for paper notes, moved by 22: transport units from 301, their cargo from
        // 306, their quantity at 312 and direct cargo units from 313 to 318. The next group,
        // infOutros, starts at 319.
        GerarUnidades(n.infUnidCarga, n.infUnidTransp, 313, 301, 306, 312);
        G.wGrupo("/infNFe");
    }
    AlertaLimite(lista.Count(), 990, "990", "#297", "infNFe", "Informações da Nota Fiscal Eletrônica");
}

// Nearly every field is optional here, since the other documents may be of any kind; just the type
// code is required.
void TCTeW::GerarInfOutros() {
    const auto& lista = CTe.infCTeNorm.infDoc.infOutros;
    auto& G = Gerador;
    for (const auto& o : lista) {
        G.wGrupo("infOutros", "#319");
        G.wCampo(tcStr, "#320", "tpDoc", 2, 2, 1, TipoDocOutrosToStr(o.tpDoc), "Tipo de documento originário");
        G.wCampo(tcStr, "#321", "descOutros", 1, 100, 0, o.descOutros, "Descrição");
        G.wCampo(tcStr, "#322", "nDoc", 1, 20, 0, o.nDoc, "Número do Logradouro");
        G.wCampo(tcDat, "#323", "dEmi", 10, 10, 0, o.dEmi, "Data de emissão");
        G.wCampo(tcDe2, "#324", "vDocFisc", 1, 15, 0, o.vDocFisc, "Valor do documento");
        G.wCampo(tcDat, "#325", "dPrev", 10, 10, 0, o.dPrev, "Data prevista de entrega");
        GerarUnidades(o.infUnidCarga, o.infUnidTransp, 338, 326, 331, 337);
        G.wGrupo("/infOutros");
    }
    AlertaLimite(lista.Count(), 990, "990", "#319", "infOutros", "informações dos demais documentos");
}

// Three levels: issuer, set of documents, document on paper or electronic. Each limit is checked
// right after its own list, so it counts per parent: 990 paper documents in each of two sets raise
// no alert, 991 in one of them do.
void TCTeW::GerarDocAnt() {
    auto& lista = CTe.infCTeNorm.docAnt.emiDocAnt;
    auto& G = Gerador;
    G.wGrupo("docAnt", "#344");
    for (auto& e : lista) {
        G.wGrupo("emiDocAnt", "#345");
        G.wCampoCNPJCPF("#346", "#347", e.CNPJCPF);
        // The word for exempt issuers is written as it is. Otherwise digits are required, not
        // optional as in GerarIE, because this group has no place for an issuer without a
        // registration.
        if (rtl::Trim(e.IE) == "ISENTO")
            G.wCampo(tcStr, "#348", "IE", 0, 14, 1, e.IE, "Inscrição Estadual");
        else
            G.wCampo(tcStr, "#348", "IE", 2, 14, 1, Digitos(e.IE), "Inscrição Estadual");
        if (Opcoes.ValidarInscricoes && !ValidarIE(e.IE, e.UF)) G.wAlerta("#348", "IE", "Inscrição Estadual", MsgInvalidoCTe);
        G.wCampo(tcStr, "#349", "UF", 2, 2, 1, e.UF, "Sigla da UF");
        if (!ValidarUF(e.UF)) G.wAlerta("#349", "UF", "Sigla da UF", MsgInvalidoCTe);
        G.wCampo(tcStr, "#350", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome");
        for (const auto& d : e.idDocAnt) {
            G.wGrupo("idDocAnt", "#351");
            for (const auto& p : d.idDocAntPap) {
                G.wGrupo("idDocAntPap", "#352");
                G.wCampo(tcStr, "#353", "tpDoc", 2, 2, 1, TipoDocAnteriorToStr(p.tpDoc), "Tipo do Documento Fiscal");
                G.wCampo(tcStr, "#354", "serie", 1, 3, 1, p.serie, "Série do Documento Fiscal");
                G.wCampo(tcStr, "#355", "subser", 1, 2, 0, p.subser, "Série do Documento Fiscal");
                G.wCampo(tcStr, "#356", "nDoc", 1, 30, 1, p.nDoc, "Numero do Documento Fiscal");
                G.wCampo(tcDat, "#357", "dEmi", 10, 10, 1, p.dEmi, "Data de emissão");
                G.wGrupo("/idDocAntPap");
            }
            AlertaLimite(d.idDocAntPap.Count(), 990, "990", "#352", "idDocAntPap", "Documentos de transporte anterior de Papel");
            for (const auto& el : d.idDocAntEle) {
                G.wGrupo("idDocAntEle", "#358");
                // The layouts differ both in the tag and in the tree's field: 2.00 writes el.chave
                // as chave, later ones write el.chCTe as chCTe. A tree filled for one layout
                // therefore has no key to offer to the other.
                const bool antigo = Layout(ve200);
                const std::string& chave = antigo ? el.chave : el.chCTe;
                const std::string_view tag = antigo ? "chave" : "chCTe";
                G.wCampo(tcStr, "#359", tag, 44, 44, 1, CaracteresChave(chave), "Chave do DFe");
                VerificarChave("#359", tag, chave, "Chave de acesso do CT-e referenciado");
                G.wGrupo("/idDocAntEle");
            }
            AlertaLimite(d.idDocAntEle.Count(), 990, "990", "#358", "idDocAntEle", "Documentos de transporte anterior eletrônicos");
            G.wGrupo("/idDocAnt");
        }
        AlertaLimite(e.idDocAnt.Count(), 2, "02", "#351", "idDocAnt", "Documentos de transporte anterior");
        G.wGrupo("/emiDocAnt");
    }
    AlertaLimite(lista.Count(), 990, "990", "#345", "emiDocAnt", "Emissor do documento anterior");
    G.wGrupo("/docAnt");
}

void TCTeW::GerarSeg() {
    const auto& lista = CTe.infCTeNorm.seg;
    auto& G = Gerador;
    for (const auto& s : lista) {
        G.wGrupo("seg", "#360");
        G.wCampo(tcStr, "#361", "respSeg", 1, 1, 1, ResponsavelSeguroToStr(s.respSeg), "Responsável pelo Seguro");
        G.wCampo(tcStr, "#362", "xSeg", 1, 30, 0, s.xSeg, "Nome da Seguradora");
        G.wCampo(tcStr, "#363", "nApol", 1, 20, 0, s.nApol, "Número da Apólice");
        // A CT-e OS stops after the policy number. The endorsement number and the insured value
        // exist for the CT-e alone.
        if (FModeloDF == moCTe) {
            G.wCampo(tcStr, "#364", "nAver", 1, 20, 0, s.nAver, "Número da Averbação");
            G.wCampo(tcDe2, "#365", "vCarga", 1, 15, 0, s.vCarga, "Valor da mercadoria para efeito de averbação");
        }
        G.wGrupo("/seg");
    }
    AlertaLimite(lista.Count(), 990, "990", "#360", "seg", "Informações de seguro da carga");
}

// ---------------------------------------------------------------------------
// Modals

void TCTeW::GerarRNTRC(std::string_view ID, const std::string& RNTRC) {
    constexpr std::string_view desc = "Registro Nacional de Transportadores Rodoviários de Carga";
    if (RNTRC == "ISENTO")
        Gerador.wCampo(tcStr, ID, "RNTRC", 6, 6, 1, RNTRC, desc);
    else
        Gerador.wCampo(tcStr, ID, "RNTRC", 8, 8, 1, Digitos(RNTRC), desc);
}

// Unlike GerarIE this leaves early on a blank registration, so the alert for an invalid one can't
// arise from a missing one. Once present, the field is required and needs at least two digits.
void TCTeW::GerarIEProprietario(std::string_view ID, const std::string& IE, const std::string& UF) {
    if (!Preenchido(IE)) return;
    if (IE == "ISENTO")
        Gerador.wCampo(tcStr, ID, "IE", 0, 14, 1, IE, "Inscrição Estadual");
    else
        Gerador.wCampo(tcStr, ID, "IE", 2, 14, 1, Digitos(IE), "Inscrição Estadual");
    if (Opcoes.ValidarInscricoes && !ValidarIE(IE, UF)) Gerador.wAlerta(ID, "IE", "Inscrição Estadual", MsgInvalidoCTe);
}

// In later layouts the road data shrinks to the carrier's registration and the collection orders.
// All the rest, from delivery date to drivers, is written for layout 2.00 alone, even if the tree
// is filled. It serves the normal and the simplified CT-e.
void TCTeW::GerarRodo(const TRodo& rodo) {
    auto& G = Gerador;
    const bool antigo = Layout(ve200);
    G.wGrupo("rodo", "#01");
    GerarRNTRC("#02", rodo.RNTRC);
    if (antigo) {
        G.wCampo(tcDat, "#03", "dPrev", 10, 10, 1, rodo.dPrev, "Data prevista de entrega");
        G.wCampo(tcStr, "#04", "lota", 1, 1, 1, LotacaoToStr(rodo.lota), "Indicador de lotação");
        G.wCampo(tcStr, "#05", "CIOT", 12, 12, 0, rodo.CIOT, "Código Identificador da Operação de Transporte");
    }
    // Collection orders are common to all layouts. Each one nests its issuer, whose CNPJ,
    // registration and state are required.
    for (const auto& o : rodo.occ) {
        G.wGrupo("occ", "#06");
        G.wCampo(tcStr, "#07", "serie", 1, 3, 0, o.serie, "Série do Documento Fiscal");
        G.wCampo(tcInt, "#08", "nOcc", 1, 6, 1, o.nOcc, "Número da Ordem de Coleta");
        G.wCampo(tcDat, "#09", "dEmi", 10, 10, 1, o.dEmi, "Data de emissão");
        G.wGrupo("emiOcc", "#10");
        G.wCampoCNPJ("#11", o.emiOcc.CNPJ, 1058, true);
        G.wCampo(tcStr, "#12", "cInt", 1, 10, 0, o.emiOcc.cInt, "Código interno do emitente");
        G.wCampo(tcStr, "#13", "IE", 2, 14, 1, Digitos(o.emiOcc.IE), "Inscrição Estadual");
        if (Opcoes.ValidarInscricoes && !ValidarIE(o.emiOcc.IE, o.emiOcc.UF))
            G.wAlerta("#13", "IE", "Inscrição Estadual", MsgInvalidoCTe);
        G.wCampo(tcStr, "#14", "UF", 2, 2, 1, o.emiOcc.UF, "Código IBGE da UF");
        if (!ValidarUF(o.emiOcc.UF)) G.wAlerta("#14", "UF", "Sigla da UF", MsgInvalidoCTe);
        G.wCampo(tcStr, "#15", "fone", 7, 12, 0, Digitos(o.emiOcc.fone), "Telefone");
        G.wGrupo("/emiOcc");
        G.wGrupo("/occ");
    }
    AlertaLimite(rodo.occ.Count(), 10, "10", "#06", "occ", "Ordens de Coleta associados");
    if (antigo) {
        for (const auto& v : rodo.valePed) {
            G.wGrupo("valePed", "#16");
            G.wCampo(tcStr, "#17", "CNPJForn", 14, 14, 1, v.CNPJForn, "CNPJ(MF)");
            G.wCampo(tcStr, "#18", "nCompra", 1, 20, 1, v.nCompra, "Número do Comprovante de Compra");
            G.wCampo(tcStr, "#19", "CNPJPg", 14, 14, 0, v.CNPJPg, "CNPJ(MF)");
            G.wCampo(tcDe2, "#20", "vValePed", 1, 15, 1, v.vValePed, "Valor do Vale-Pedagio");
            G.wGrupo("/valePed");
        }
        AlertaLimite(rodo.valePed.Count(), 990, "990", "#16", "valePed", "Valor do Vale-Pedagio");
        // Vehicles, and further down drivers, are given when the vehicle is used for this one
        // cargo. The test is made twice because the seals, which don't depend on it, stand between
        // the two lists in the layout.
        if (rodo.lota == ltSim) {
            for (const auto& v : rodo.veic) {
                G.wGrupo("veic", "#21");
                G.wCampo(tcStr, "#22", "cInt", 1, 10, 0, v.cInt, "Código interno do Veículo");
                G.wCampo(tcStr, "#23", "RENAVAM", 9, 11, 1, v.RENAVAM, "RENAVAM");
                G.wCampo(tcStr, "#24", "placa", 1, 7, 1, v.placa, "Placa do Veículo");
                G.wCampo(tcInt, "#25", "tara", 1, 6, 1, v.tara, "Tara em KG");
                G.wCampo(tcInt, "#26", "capKG", 1, 6, 1, v.capKG, "Capacidade em KG");
                G.wCampo(tcInt, "#27", "capM3", 1, 3, 1, v.capM3, "Capacidade em M3");
                G.wCampo(tcStr, "#28", "tpProp", 1, 1, 1, TipoProprietarioToStr(v.tpProp), "Tipo de Proprietário");
                G.wCampo(tcStr, "#29", "tpVeic", 1, 1, 1, TipoVeiculoToStr(v.tpVeic), "Tipo de Veículo");
                G.wCampo(tcStr, "#30", "tpRod", 2, 2, 1, TipoRodadoParaStr(v.tpRod), "Tipo de Rodado");
                G.wCampo(tcStr, "#31", "tpCar", 2, 2, 1, TipoCarroceriaParaStr(v.tpCar), "Tipo de Carroceria");
                G.wCampo(tcStr, "#32", "UF", 2, 2, 1, v.UF, "Código IBGE da UF");
                if (!ValidarUF(v.UF)) G.wAlerta("#32", "UF", "Sigla da UF", MsgInvalidoCTe);
                const auto& p = v.prop;
                // The owner is written when a document number, a carrier registration or a name is
                // there. Without any of them the vehicle has no prop group.
                if (Preenchido(p.CNPJCPF) || Preenchido(p.RNTRC) || Preenchido(p.xNome)) {
                    G.wGrupo("prop", "#33");
                    G.wCampoCNPJCPF("#34", "#35", p.CNPJCPF);
                    GerarRNTRC("#36", p.RNTRC);
                    G.wCampo(tcStr, "#37", "xNome", 2, 60, 1, p.xNome, "Razão social ou Nome");
                    GerarIEProprietario("#38", p.IE, p.UF);
                    G.wCampo(tcStr, "#39", "UF", 2, 2, 1, p.UF, "Código IBGE da UF");
                    if (!ValidarUF(p.UF)) G.wAlerta("#39", "UF", "Sigla da UF", MsgInvalidoCTe);
                    G.wCampo(tcStr, "#40", "tpProp", 1, 1, 1, TipoProprietarioParaStr(p.tpProp), "Tipo de Proprietário");
                    G.wGrupo("/prop");
                }
                G.wGrupo("/veic");
            }
            AlertaLimite(rodo.veic.Count(), 4, "4", "#21", "veic", "Veiculos");
        }
        for (const auto& l : rodo.lacRodo) {
            G.wGrupo("lacRodo", "#41");
            G.wCampo(tcStr, "#42", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
            G.wGrupo("/lacRodo");
        }
        AlertaLimite(rodo.lacRodo.Count(), 990, "990", "#41", "lacRodo", "Grupo de lacres");
        if (rodo.lota == ltSim) {
            for (const auto& m : rodo.moto) {
                G.wGrupo("moto", "#43");
                G.wCampo(tcStr, "#44", "xNome", 2, 60, 1, m.xNome, "Razão social ou Nome");
                G.wCampo(tcStr, "#45", "CPF", 11, 11, 1, m.CPF, "CPF");
                G.wGrupo("/moto");
            }
            AlertaLimite(rodo.moto.Count(), 990, "990", "#43", "moto", "Grupo de lacres");
        }
    }
    G.wGrupo("/rodo");
}

void TCTeW::GerarRodoOS() {
    const auto& r = CTe.infCTeNorm.rodoOS;
    auto& G = Gerador;
    G.wGrupo("rodoOS", "#01");
    // One of the two registrations is always written: the federal one if the tree has it,
    // otherwise the state one, even when that is empty. The owner's group below makes the same
    // choice with the owner's own numbers.
    if (!r.TAF.empty())
        G.wCampo(tcStr, "#02", "TAF", 12, 12, 1, r.TAF, "Termo de Autorização de Fretamento");
    else
        G.wCampo(tcStr, "#03", "NroRegEstadual", 25, 25, 1, r.NroRegEstadual, "Número do Registro Estadual");
    // The number plate decides whether there is a vehicle; the other vehicle fields alone don't
    // bring the group about.
    if (Preenchido(r.veic.placa)) {
        const auto& v = r.veic;
        G.wGrupo("veic", "#04");
        G.wCampo(tcStr, "#05", "placa", 1, 7, 1, v.placa, "Placa do Veículo");
        G.wCampo(tcStr, "#06", "RENAVAM", 9, 11, 0, v.RENAVAM, "RENAVAM");
        const auto& p = v.prop;
        if (Preenchido(p.CNPJCPF) || Preenchido(p.xNome)) {
            G.wGrupo("prop", "#07");
            G.wCampoCNPJCPF("#08", "#09", p.CNPJCPF);
            if (!p.TAF.empty())
                G.wCampo(tcStr, "#10", "TAF", 12, 12, 1, p.TAF, "Termo de Autorização de Fretamento");
            else
                G.wCampo(tcStr, "#11", "NroRegEstadual", 25, 25, 1, p.NroRegEstadual, "Número do Registro Estadual");
            G.wCampo(tcStr, "#12", "xNome", 2, 60, 1, p.xNome, "Razão social ou Nome");
            GerarIEProprietario("#13", p.IE, p.UF);
            G.wCampo(tcStr, "#14", "UF", 2, 2, 1, p.UF, "Código IBGE da UF");
            if (!ValidarUF(p.UF)) G.wAlerta("#14", "UF", "Sigla da UF", MsgInvalidoCTe);
            G.wCampo(tcStr, "#15", "tpProp", 1, 1, 1, TipoProprietarioParaStr(p.tpProp), "Tipo de Proprietário");
            G.wGrupo("/prop");
        }
        G.wCampo(tcStr, "#16", "UF", 2, 2, 0, v.UF, "Código IBGE da UF");
        // The vehicle's state is optional here, so it is checked just when given. The owner's
        // state above is required and is checked in every case.
        if (!v.UF.empty() && !ValidarUF(v.UF)) G.wAlerta("#16", "UF", "Sigla da UF", MsgInvalidoCTe);
        G.wGrupo("/veic");
    }
    const auto& f = r.infFretamento;
    // Chartering data goes only with the carriage of passengers, and only when a kind of charter
    // was chosen.
    if (CTe.ide.tpServ == tsTranspPessoas && f.tpFretamento != tfNenhum) {
        G.wGrupo("infFretamento", "#17");
        G.wCampo(tcStr, "#18", "tpFretamento", 1, 1, 1, TipoFretamentoToStr(f.tpFretamento), "Tipo de Fretamento");
        if (f.tpFretamento == tfEventual)
            G.wCampo(tcStr, "#19", "dhViagem", 25, 25, 0, f.dhViagem == 0 ? std::string() : DataHoraTZ(f.dhViagem),
                     "Data / Hora da Viagem");
        G.wGrupo("/infFretamento");
    }
    G.wGrupo("/rodoOS");
}

// The two inner groups are written by local functions because their order depends on the layout:
// 2.00 puts the tariff before the nature of the cargo, later ones the other way round, followed by
// the dangerous goods.
void TCTeW::GerarAereo(const TAereo& a) {
    auto& G = Gerador;
    const bool antigo = Layout(ve200);
    G.wGrupo("aereo", "#01");
    G.wCampo(tcInt, "#02", "nMinu", 9, 9, 0, a.nMinu, "Número da Minuta");
    G.wCampo(tcStr, "#03", "nOCA", 11, 11, 0, a.nOCA, "Número Operacional do Conhecimento Aéreo");
    G.wCampo(tcDat, "#04", "dPrevAereo", 10, 10, 0, a.dPrevAereo, "Data prevista de entrega");
    if (antigo) {
        G.wCampo(tcStr, "#05", "xLAgEmi", 1, 20, 0, a.xLAgEmi, "Identificação do Emissor");
        G.wCampo(tcStr, "#06", "IdT", 1, 14, 0, a.IdT, "Identificação Interna do Tomador");
    }
    auto natCarga = [&] {
        G.wGrupo("natCarga", "#11");
        G.wCampo(tcStr, "#12", "xDime", 5, 14, 0, a.natCarga.xDime, "Dimensão");
        // The handling codes come from a different table in layout 2.00, so the same enumerated
        // value may be written with another number. Each converter's text is turned into a number
        // by CodigoInteiro before it is written.
        for (const auto& m : a.natCarga.cInfManu) {
            if (antigo)
                G.wCampo(tcInt, "#13", "cInfManu", 1, 2, 0, CodigoInteiro(InfManuseioV2ToStr(m.cInfManu)), "Informações de Manuseio");
            else
                G.wCampo(tcInt, "#13", "cInfManu", 2, 2, 0, CodigoInteiro(InfManuseioToStr(m.cInfManu)), "Informações de Manuseio");
        }
        if (antigo) G.wCampo(tcStr, "#14", "cIMP", 3, 3, 1, a.natCarga.cIMP, "Carga Especial");
        G.wGrupo("/natCarga");
    };
    auto tarifa = [&] {
        G.wGrupo("tarifa", "#07");
        G.wCampo(tcStr, "#08", "CL", 1, 2, 1, a.tarifa.CL, "Classe");
        G.wCampo(tcStr, "#09", "cTar", 1, 4, 0, a.tarifa.cTar, "Código da Tarifa");
        G.wCampo(tcDe2, "#10", "vTar", 1, 15, 1, a.tarifa.vTar, "Valor da Tarifa");
        G.wGrupo("/tarifa");
    };
    // The nature of the cargo is optional and opens on a dimension or a handling code. In layout
    // 2.00 the special cargo code is part of the group as well, so there it is enough by itself;
    // the condition further down adds it.
    const bool comNatureza = Preenchido(a.natCarga.xDime) || a.natCarga.cInfManu.Count() > 0;
    if (!antigo) {
        if (comNatureza) natCarga();
        tarifa();
        GerarPeri(a.peri);
    } else {
        tarifa();
        if (comNatureza || Preenchido(a.natCarga.cIMP)) natCarga();
    }
    G.wGrupo("/aereo");
}

// Two shapes under one name. Later layouts give the UN number, the packages and a nested total
// with its unit. Layout 2.00 has a flat list with shipping name, risk class and packing group. The
// limit of 990 is common to both.
void TCTeW::GerarPeri(const TPeriCollection& lista) {
    auto& G = Gerador;
    const bool antigo = Layout(ve200);
    for (const auto& p : lista) {
        if (!antigo) {
            G.wGrupo("peri", "#12");
            G.wCampo(tcStr, "#13", "nONU", 1, 4, 1, p.nONU, "Número ONU/UN");
            G.wCampo(tcStr, "#14", "qTotEmb", 1, 20, 1, p.qTotEmb, "Quantidade Total de Embalagens");
            G.wGrupo("infTotAP", "#15");
            G.wCampo(tcStr, "#16", "qTotProd", 1, 20, 1, p.qTotProd, "Quantidade total por produto");
            G.wCampo(tcStr, "#17", "uniAP", 1, 1, 1, UnidadeAPToStr(p.uniAP), "Unidade de Medida");
            G.wGrupo("/infTotAP");
            G.wGrupo("/peri");
        } else {
            G.wGrupo("peri", "#369");
            G.wCampo(tcStr, "#370", "nONU", 1, 4, 1, p.nONU, "Número ONU/UN");
            G.wCampo(tcStr, "#371", "xNomeAE", 1, 150, 1, p.xNomeAE, "Nome apropriado para embarque do produto");
            G.wCampo(tcStr, "#372", "xClaRisco", 1, 40, 1, p.xClaRisco, "Classe e Risco secundário");
            G.wCampo(tcStr, "#373", "grEmb", 1, 6, 0, p.grEmb, "Grupo de Embalagem");
            G.wCampo(tcStr, "#374", "qTotProd", 1, 20, 1, p.qTotProd, "Quantidade total por produto");
            G.wCampo(tcStr, "#375", "qVolTipo", 1, 60, 0, p.qVolTipo, "Quantidade e tipo de volumes");
            G.wCampo(tcStr, "#375", "pontoFulgor", 1, 6, 0, p.pontoFulgor, "Ponto de Fulgor");
            G.wGrupo("/peri");
        }
    }
    AlertaLimite(lista.Count(), 990, "990", "#369", "peri", "Produtos Perigosos");
}

// Layout 2.00 has the booking, control and port fields, which later ones drop. The vessel, barges,
// direction and containers are common. Containers nest seals and documents, each list with its own
// limit: 3 seals, 999 notes of either kind, 999 containers.
void TCTeW::GerarAquav(const TAquav& a) {
    auto& G = Gerador;
    const bool antigo = Layout(ve200);
    G.wGrupo("aquav", "#01");
    G.wCampo(tcDe2, "#02", "vPrest", 1, 15, 1, a.vPrest, "Valor da prestação BC do AFRMM");
    G.wCampo(tcDe2, "#03", "vAFRMM", 1, 15, 1, a.vAFRMM, "Valor da AFRMM");
    if (antigo) {
        G.wCampo(tcStr, "#04", "nBooking", 1, 10, 0, a.nBooking, "Número do Booking");
        G.wCampo(tcStr, "#05", "nCtrl", 1, 10, 0, a.nCtrl, "Número de Controle");
    }
    G.wCampo(tcStr, "#06", "xNavio", 1, 60, 1, a.xNavio, "Identificação do Navio");
    for (const auto& b : a.balsa) {
        G.wGrupo("balsa", "#07");
        G.wCampo(tcStr, "#08", "xBalsa", 1, 60, 1, b.xBalsa, "Identificador da Balsa");
        G.wGrupo("/balsa");
    }
    AlertaLimite(a.balsa.Count(), 3, "3", "#07", "balsa", "Identificador da Balsa");
    G.wCampo(tcStr, "#09", "nViag", 1, 10, 0, a.nViag, "Número da Viagem");
    G.wCampo(tcStr, "#10", "direc", 1, 1, 1, DirecaoToStr(a.direc), "Direção");
    if (antigo) {
        G.wCampo(tcStr, "#11", "prtEmb", 1, 60, 0, a.prtEmb, "Porto de Embarque");
        G.wCampo(tcStr, "#12", "prtTrans", 1, 60, 0, a.prtTrans, "Porto de Transbordo");
        G.wCampo(tcStr, "#13", "prtDest", 1, 60, 0, a.prtDest, "Porto de Destino");
        G.wCampo(tcStr, "#14", "tpNav", 1, 1, 1, TipoNavegacaoParaStr(a.tpNav), "Tipo de Navegação");
    }
    G.wCampo(tcStr, "#15", "irin", 1, 10, 1, a.irin, "Irin do navio sempre deverá ser informado");
    for (const auto& c : a.detCont) {
        G.wGrupo("detCont", "#16");
        G.wCampo(tcStr, "#17", "nCont", 1, 20, 1, c.nCont, "Identificação do Container");
        for (const auto& l : c.lacre) {
            G.wGrupo("lacre", "#18");
            G.wCampo(tcStr, "#19", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
            G.wGrupo("/lacre");
        }
        AlertaLimite(c.lacre.Count(), 3, "3", "#18", "lacre", "Número dos Lacres");
        // The documents of a container are optional, so infDoc opens just when one of its lists
        // has an element. Both lists may be filled, and paper notes then come first.
        if (c.infDoc.infNF.Count() > 0 || c.infDoc.infNFe.Count() > 0) {
            G.wGrupo("infDoc", "#20");
            for (const auto& n : c.infDoc.infNF) {
                G.wGrupo("infNF", "#21");
                G.wCampo(tcStr, "#22", "serie", 1, 3, 1, n.serie, "Série do Documento Fiscal");
                G.wCampo(tcEsp, "#23", "nDoc", 1, 20, 1, Digitos(n.nDoc), "Número da Nota Fiscal");
                G.wCampo(tcDe2, "#24", "unidRat", 1, 5, 0, n.unidRat, "Quantidade Rateada");
                G.wGrupo("/infNF");
            }
            AlertaLimite(c.infDoc.infNF.Count(), 999, "999", "#21", "infNF", "Informações da Nota Fiscal");
            for (const auto& n : c.infDoc.infNFe) {
                G.wGrupo("infNFe", "#25");
                G.wCampo(tcStr, "#26", "chave", 44, 44, 1, CaracteresChave(n.chave), DescChaveNFe);
                VerificarChave("#26", "chave", n.chave, DescChaveNFe);
                G.wCampo(tcDe2, "#27", "unidRat", 1, 5, 0, n.unidRat, "Quantidade Rateada");
                G.wGrupo("/infNFe");
            }
            AlertaLimite(c.infDoc.infNFe.Count(), 999, "999", "#25", "infNFe", "Informações da Nota Fiscal");
            G.wGrupo("/infDoc");
        }
        G.wGrupo("/detCont");
    }
    AlertaLimite(a.detCont.Count(), 999, "999", "#16", "detCont", "Detalhamento dos Containers");
    // The kind of navigation changed both place and weight: layout 2.00 requires it before the
    // vessel's irin, later ones allow it as the last field.
    if (!antigo) G.wCampo(tcStr, "#28", "tpNav", 1, 1, 0, TipoNavegacaoParaStr(a.tpNav), "Tipo de Navegação");
    G.wGrupo("/aquav");
}

// The layouts place the freight and the railways involved differently. After 2.00 both are inside
// trafMut, so traffic that isn't mutual writes neither. In 2.00 they are children of ferrov itself
// and appear for any traffic, along with the train and its wagons.
void TCTeW::GerarFerrov(const TFerrov& f) {
    auto& G = Gerador;
    G.wGrupo("ferrov", "#01");
    G.wCampo(tcStr, "#02", "tpTraf", 1, 1, 1, TipoTrafegoToStr(f.tpTraf), "Tipo de Tráfego");
    if (!Layout(ve200)) {
        if (f.tpTraf == ttMutuo) {
            G.wGrupo("trafMut", "#03");
            G.wCampo(tcStr, "#04", "respFat", 1, 1, 1, FerroviaToStr(f.trafMut.respFat), "Responsável pelo Faturamento");
            G.wCampo(tcStr, "#05", "ferrEmi", 1, 1, 1, FerroviaToStr(f.trafMut.ferrEmi), "Ferrovia Emitente do CTe");
            G.wCampo(tcDe2, "#06", "vFrete", 1, 15, 1, f.trafMut.vFrete, "Valor Total do Frete");
            G.wCampo(tcStr, "#07", "chCTeFerroOrigem", 44, 44, 0, f.trafMut.chCTeFerroOrigem, "Chave do DFe");
            // The origin key is optional; when it is left blank this check stays silent.
            VerificarChave("#07", "chCTeFerroOrigem", f.trafMut.chCTeFerroOrigem, "Chave do DFe");
            GerarFerroEnv(f);
            G.wGrupo("/trafMut");
        }
        G.wCampo(tcStr, "#22", "fluxo", 1, 10, 1, f.fluxo, "Fluxo Ferroviário");
    } else {
        if (f.tpTraf == ttMutuo) {
            G.wGrupo("trafMut", "#03");
            G.wCampo(tcStr, "#04", "respFat", 1, 1, 1, FerroviaToStr(f.trafMut.respFat), "Responsável pelo Faturamento");
            G.wCampo(tcStr, "#05", "ferrEmi", 1, 1, 1, FerroviaToStr(f.trafMut.ferrEmi), "Ferrovia Emitente do CTe");
            G.wGrupo("/trafMut");
        }
        G.wCampo(tcStr, "#22", "fluxo", 1, 10, 1, f.fluxo, "Fluxo Ferroviário");
        G.wCampo(tcStr, "#07", "idTrem", 1, 7, 0, f.idTrem, "Identificação do Trem");
        G.wCampo(tcDe2, "#08", "vFrete", 1, 15, 1, f.vFrete, "Valor Total do Frete");
        GerarFerroEnv(f);
        for (const auto& v : f.detVag) {
            G.wGrupo("detVag", "#23");
            G.wCampo(tcInt, "#24", "nVag", 8, 8, 1, v.nVag, "Identificação do vagão");
            G.wCampo(tcDe2, "#25", "cap", 1, 5, 0, v.cap, "Capacidade em Toneladas");
            G.wCampo(tcStr, "#26", "tpVag", 3, 3, 0, v.tpVag, "Tipo de Vagão");
            G.wCampo(tcDe2, "#27", "pesoR", 1, 5, 1, v.pesoR, "Peso Real em Toneladas");
            G.wCampo(tcDe2, "#28", "pesoBC", 1, 5, 1, v.pesoBC, "Peso Base de Calculo de Frete em Toneladas");
            G.wGrupo("/detVag");
        }
        AlertaLimite(f.detVag.Count(), 990, "990", "#23", "detVag", "Identificação do vagão");
    }
    G.wGrupo("/ferrov");
}

void TCTeW::GerarFerroEnv(const TFerrov& f) {
    auto& G = Gerador;
    for (const auto& e : f.ferroEnv) {
        // A railway with neither CNPJ nor name is passed over, so placeholder entries in the list
        // leave no trace in the XML.
        if (!Preenchido(e.CNPJ) && !Preenchido(e.xNome)) continue;
        G.wGrupo("ferroEnv", "#09");
        G.wCampoCNPJ("#10", e.CNPJ, 1058, true);
        G.wCampo(tcStr, "#11", "cInt", 1, 10, 0, e.cInt, "Código interno da Ferrovia envolvida");
        // The registration and its check are both inside the test, so a railway without one gets
        // no element and no alert.
        if (Preenchido(e.IE)) {
            G.wCampo(tcStr, "#12", "IE", 2, 14, 1, Digitos(e.IE), "Inscrição Estadual");
            if (Opcoes.ValidarInscricoes && !ValidarIE(e.IE, e.enderFerro.UF))
                G.wAlerta("#12", "IE", "Inscrição Estadual", MsgInvalidoCTe);
        }
        G.wCampo(tcStr, "#13", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome");
        const auto& d = e.enderFerro;
        // Copies again, for the same reason as in the issuer's address: normalising must not alter
        // the tree, which is read-only here. Railways count as domestic, with the fixed country
        // 1058.
        int cMun = d.cMun;
        std::string xMun = d.xMun, UF = d.UF;
        NormatizarEnderecoMunicipio(cMun, xMun, UF, 1058);
        G.wGrupo("enderFerro", "#14");
        G.wCampo(tcStr, "#15", "xLgr", 2, 255, 1, d.xLgr, "Logradouro");
        G.wCampo(tcStr, "#16", "nro", 1, 60, 0, d.nro, "Número do Logradouro");
        G.wCampo(tcStr, "#17", "xCpl", 1, 60, 0, d.xCpl, "Complemento");
        G.wCampo(tcStr, "#18", "xBairro", 2, 60, 0, d.xBairro, "Bairro");
        G.wCampo(tcInt, "#19", "cMun", 7, 7, 1, cMun, "Código IBGE do município");
        if (!ValidarCodigoMunicipio(d.cMun)) G.wAlerta("#19", "cMun", "Código IBGE do município", MsgInvalidoCTe);
        G.wCampo(tcStr, "#20", "xMun", 2, 60, 1, xMun, "Nome do município");
        G.wCampo(tcInt, "#21", "CEP", 8, 8, 0, d.CEP, "CEP");
        G.wCampo(tcStr, "#22", "UF", 2, 2, 1, UF, "Sigla da UF");
        if (!ValidarUF(UF)) G.wAlerta("#22", "UF", "Sigla da UF", MsgInvalidoCTe);
        G.wGrupo("/enderFerro");
        G.wGrupo("/ferroEnv");
    }
}

// The tariff is a unit price and is written with the six-decimal field type, where the amounts of
// the other modals use two.
void TCTeW::GerarDuto(const TDuto& d) {
    auto& G = Gerador;
    G.wGrupo("duto", "#01");
    G.wCampo(tcDe6, "#02", "vTar", 1, 15, 0, d.vTar, "Valor da Tarifa");
    G.wCampo(tcDat, "#03", "dIni", 10, 10, 1, d.dIni, "Data inicial");
    G.wCampo(tcDat, "#04", "dFim", 10, 10, 1, d.dFim, "Data final");
    G.wGrupo("/duto");
}

void TCTeW::GerarMultimodal() {
    const auto& m = CTe.infCTeNorm.multimodal;
    auto& G = Gerador;
    G.wGrupo("multimodal", "#01");
    G.wCampo(tcStr, "#02", "COTM", 1, 255, 1, m.COTM, "Número do Certificado do Operador de Transporte Multimodal");
    G.wCampo(tcStr, "#03", "indNegociavel", 1, 1, 1, IndNegociavelToStr(m.indNegociavel), "Indicador Negociável");
    // The insurer's name decides whether the insurance is written. The policy and endorsement
    // numbers alone don't open the group, and layout 2.00 has no such group here.
    if (!Layout(ve200) && !m.xSeg.empty()) {
        G.wGrupo("seg", "#04");
        G.wGrupo("infSeg", "#05");
        G.wCampo(tcStr, "#06", "xSeg", 1, 30, 0, m.xSeg, "Nome da Seguradora");
        G.wCampoCNPJ("#07", m.CNPJ, 1058, true);
        G.wGrupo("/infSeg");
        G.wCampo(tcStr, "#08", "nApol", 1, 20, 0, m.nApol, "Número da Apólice");
        G.wCampo(tcStr, "#09", "nAver", 1, 20, 0, m.nAver, "Número da Averbação");
        G.wGrupo("/seg");
    }
    G.wGrupo("/multimodal");
}

// ---------------------------------------------------------------------------
// Bodies of the document kinds

void TCTeW::GerarCorpoCTe() {
    GerarRem();
    GerarExped();
    GerarReceb();
    GerarDest();
    GerarVPrest();
    GerarImp();
    GerarInfCTeNorm();
    GerarInfCteComp();
    if (!Layout(ve400)) GerarInfCteAnu();
}

// The taker must come before the taxes for more than the element order: writing it turns an absent
// country into 1058 in the tree, and GerarInfTribFed, called from GerarImp, relies on that to tell
// domestic from foreign takers.
void TCTeW::GerarCorpoCTeOS() {
    GerarTomador();
    GerarVPrest();
    GerarImp();
    GerarInfCTeNorm();
    GerarInfCteComp();
    if (!Layout(ve400)) GerarInfCteAnu();
}

// A GTV-e has no values, taxes or normal group. Origin and destination have ten numbers each, 117
// to 126 and 127 to 136, so the detail group goes on at 137.
void TCTeW::GerarCorpoGTVe() {
    GerarRem();
    GerarDest();
    GerarOrigemDestino(CTe.origem, "origem", 117);
    GerarOrigemDestino(CTe.destino, "destino", 127);
    GerarDetGTV();
}

// Here cargo, modal, billing and substitution come from the root of the tree, not from infCTeNorm,
// which isn't read for this kind. The taxes come late, after the substitution, and the totals
// close the body.
void TCTeW::GerarCorpoCTeSimp() {
    GerarTomador();
    GerarInfCarga(CTe.infCarga);
    GerarDet();
    GerarInfModalSimp();
    GerarCobr(CTe.cobr);
    GerarInfCteSub(CTe.infCteSub);
    GerarImp();
    GerarTotal();
}

// ---------------------------------------------------------------------------
// Complement, annulment, substitution and closing groups

void TCTeW::GerarInfCteComp() {
    if (CTe.ide.tpCTe != tcComplemento) return;
    auto& G = Gerador;
    if (Layout(ve400)) {
        for (const auto& c : CTe.infCteCompList) {
            G.wGrupo("infCteComp", "#382");
            CampoChave("#383", "chCTe", c.chCTe, "Chave do DFe", DescChaveNFe);
            G.wGrupo("/infCteComp");
        }
        AlertaLimite(CTe.infCteCompList.Count(), 10, "10", "#382", "infCteComp", "");
    } else {
        G.wGrupo("infCteComp", "#410");
        CampoChave("#411", Layout(ve200) ? "chave" : "chCTe", CTe.infCteComp.chCTe, "Chave do DFe", DescChaveNFe);
        G.wGrupo("/infCteComp");
    }
}

// Written for annulment documents alone. The tag here is chCte, while the complement uses chCTe;
// XML names are case-sensitive, so the two spellings must not be made alike.
void TCTeW::GerarInfCteAnu() {
    if (CTe.ide.tpCTe != tcAnulacao) return;
    auto& G = Gerador;
    G.wGrupo("infCteAnu", "#412");
    CampoChave("#413", "chCte", CTe.infCteAnu.chCte, "Chave do DFe", DescChaveNFe);
    G.wCampo(tcDat, "#414", "dEmi", 10, 10, 1, CTe.infCteAnu.dEmi, "Data de emissão");
    G.wGrupo("/infCteAnu");
}

// Serves the substitute CT-e and the simplified substitute, which keep this data at different
// places in the tree, hence the parameter. For other document types it returns without writing, so
// callers needn't test the type.
void TCTeW::GerarInfCteSub(const TInfCteSub& s) {
    if (CTe.ide.tpCTe != tcSubstituto && CTe.ide.tpCTe != tcSubstCTeSimp) return;
    auto& G = Gerador;
    G.wGrupo("infCteSub", "#394");
    CampoChave("#395", "chCte", s.chCte, "Chave do DFe", DescChaveNFe);
    // Names the document issued by a taker who is a contributor: an NF-e key if there is one, else
    // a paper note if its issuer is known, else a CT-e key. The last is the fallback, so its field
    // is written even when nothing was given.
    auto tomaICMS = [&] {
        const auto& t = s.tomaICMS;
        G.wGrupo("tomaICMS", "#396");
        if (Preenchido(t.refNFe)) {
            CampoChave("#397", "refNFe", t.refNFe, "Chave do DFe", DescChaveNFe);
        } else if (Preenchido(t.refNF.CNPJCPF)) {
            const auto& r = t.refNF;
            G.wGrupo("refNF", "#398");
            G.wCampoCNPJCPF("#399", "#400", r.CNPJCPF);
            G.wCampo(tcStr, "#401", "mod", 2, 2, 1, r.mod, "Modelo do Documento Fiscal");
            G.wCampo(tcInt, "#402", "serie", 1, 3, 1, r.serie, "Série do Documento Fiscal");
            G.wCampo(tcInt, "#403", "subserie", 1, 3, 0, r.subserie, "Série do Documento Fiscal");
            G.wCampo(tcInt, "#404", "nro", 1, 6, 1, r.nro, "Numero do Documento Fiscal");
            G.wCampo(tcDe2, "#405", "valor", 1, 15, 1, r.valor, "Valor do documento");
            G.wCampo(tcDat, "#406", "dEmi", 10, 10, 1, r.dEmi, "Data de emissão");
            G.wGrupo("/refNF");
        } else {
            CampoChave("#407", "refCte", t.refCte, "Chave do DFe", DescChaveNFe);
        }
        G.wGrupo("/tomaICMS");
    };
    // A filled annulment key means the taker isn't a contributor. Layout 2.00 wraps that key in
    // tomaNaoICMS, 3.00 writes it directly and reads it from another field of the tree. Layout
    // 4.00 has neither form and keeps just the substituted key and the indicator below.
    if (Layout(ve200)) {
        if (!Preenchido(s.tomaNaoICMS.refCteAnu)) {
            tomaICMS();
        } else {
            G.wGrupo("tomaNaoICMS", "#408");
            CampoChave("#409", "refCteAnu", s.tomaNaoICMS.refCteAnu, "Chave do DFe", DescChaveNFe);
            G.wGrupo("/tomaNaoICMS");
        }
    } else if (Layout(ve300)) {
        if (!Preenchido(s.refCteAnu))
            tomaICMS();
        else
            CampoChave("#372", "refCteAnu", s.refCteAnu, "Chave do DFe", DescChaveNFe);
    }
    // As with the other indicators, it is written as 1 when set and left out otherwise.
    if (!Layout(ve200) && s.indAlteraToma == isnSim)
        G.wCampo(tcStr, "#385", "indAlteraToma", 1, 1, 0, "1", "Indicador de alteração de Tomador");
    G.wGrupo("/infCteSub");
}

// New vehicles carried as cargo, one group each. The chassis number must have exactly 17
// characters; the unit value and the freight are per vehicle.
void TCTeW::GerarVeicNovos() {
    const auto& lista = CTe.infCTeNorm.veicNovos;
    auto& G = Gerador;
    for (const auto& v : lista) {
        G.wGrupo("veicNovos", "#377");
        G.wCampo(tcStr, "#378", "chassi", 17, 17, 1, v.chassi, "Número do chassi");
        G.wCampo(tcStr, "#379", "cCor", 1, 4, 1, v.cCor, "Cor do Veículo");
        G.wCampo(tcStr, "#380", "xCor", 1, 40, 1, v.xCor, "Descrição da Cor");
        G.wCampo(tcStr, "#381", "cMod", 1, 6, 1, v.cMod, "Modelo do Veículo");
        G.wCampo(tcDe2, "#382", "vUnit", 1, 15, 1, v.vUnit, "Valor Unitário do Veículo");
        G.wCampo(tcDe2, "#383", "vFrete", 1, 15, 1, v.vFrete, "Frete Unitário");
        G.wGrupo("/veicNovos");
    }
    AlertaLimite(lista.Count(), 990, "990", "#377", "veicNovos", "Veículos Novos");
}

void TCTeW::GerarCobr(const TCobr& c) {
    // The invoice exists if it has a number or any positive amount. It and the instalments are
    // independent: with instalments alone, cobr is written without fat, and with nothing at all
    // there is no cobr.
    const bool fat = Preenchido(c.fat.nFat) || Positivo(c.fat.vOrig) || Positivo(c.fat.vDesc) || Positivo(c.fat.vLiq);
    if (!fat && c.dup.Count() == 0) return;
    auto& G = Gerador;
    G.wGrupo("cobr", "#384");
    if (fat) {
        G.wGrupo("fat", "#385");
        G.wCampo(tcStr, "#386", "nFat", 1, 60, 0, c.fat.nFat, "Número da fatura");
        G.wCampo(tcDe2, "#387", "vOrig", 1, 15, 0, c.fat.vOrig, "Valor Original da Fatura");
        G.wCampo(tcDe2, "#388", "vDesc", 1, 15, 0, c.fat.vDesc, "Valor do desconto");
        G.wCampo(tcDe2, "#389", "vLiq", 1, 15, 0, c.fat.vLiq, "Valor Líquido da Fatura");
        G.wGrupo("/fat");
    }
    for (const auto& d : c.dup) {
        G.wGrupo("dup", "#390");
        G.wCampo(tcStr, "#391", "nDup", 1, 60, 0, d.nDup, "Número da duplicata");
        G.wCampo(tcDat, "#392", "dVenc", 10, 10, 0, d.dVenc, "Data de vencimento");
        G.wCampo(tcDe2, "#393", "vDup", 1, 15, 0, d.vDup, "Valor da duplicata");
        G.wGrupo("/dup");
    }
    G.wGrupo("/cobr");
}

void TCTeW::GerarInfGlobalizado() {
    Gerador.wGrupo("infGlobalizado", "#386");
    Gerador.wCampo(tcStr, "#387", "xObs", 15, 256, 1, CTe.infCTeNorm.infGlobalizado.xObs, "Observação");
    Gerador.wGrupo("/infGlobalizado");
}

void TCTeW::GerarInfServVinc() {
    const auto& lista = CTe.infCTeNorm.infServVinc.infCTeMultimodal;
    // The list has a wrapper here, so an empty list has to leave before the wrapper is opened.
    if (lista.Count() == 0) return;
    auto& G = Gerador;
    G.wGrupo("infServVinc", "#388");
    for (const auto& m : lista) {
        G.wGrupo("infCTeMultimodal", "#389");
        G.wCampo(tcStr, "#390", "chCTeMultimodal", 44, 44, 1, m.chCTeMultimodal, "Chave do CT-e Multimodal");
        G.wGrupo("/infCTeMultimodal");
    }
    AlertaLimite(lista.Count(), 999, "999", "#389", "infCTeMultimodal", "Informações do CT-e Multimodal");
    G.wGrupo("/infServVinc");
}

// These groups have no wrapper and stand directly in infCTeNorm. The key is written as the tree
// holds it, without cleaning or checking, unlike the keys that go through CampoChave.
void TCTeW::GerarInfGTVe() {
    const auto& lista = CTe.infCTeNorm.infGTVe;
    if (lista.Count() == 0) return;
    auto& G = Gerador;
    for (const auto& g : lista) {
        G.wGrupo("infGTVe", "#");
        G.wCampo(tcStr, "#", "chCTe", 44, 44, 1, g.chCTe, "Chave do DFe");
        for (const auto& c : g.Comp) {
            G.wGrupo("Comp", "#");
            G.wCampo(tcStr, "#", "tpComp", 1, 1, 1, TipoComponenteGTVToStr(c.tpComp), "Tipo de Componente");
            G.wCampo(tcDe2, "#", "vComp", 1, 15, 1, c.vComp, "Valor do Componente");
            G.wCampo(tcStr, "#", "xComp", 1, 15, 0, c.xComp, "Descrição do Componente");
            G.wGrupo("/Comp");
        }
        G.wGrupo("/infGTVe");
    }
    AlertaLimite(lista.Count(), 999, "999", "#", "infGTVe", "Informações do GTVe");
}

// Writes who may download the document and drops from the tree, not just from the XML, those
// already named as sender, recipient, shipper, receiver or taker. A second run finds the list
// already cleaned.
void TCTeW::GerarAutXML() {
    auto& lista = CTe.autXML;
    // The comparison is of trimmed text, so the same number with and without punctuation counts as
    // two. Parties that are absent give empty texts here, which means an entry with a blank
    // document number matches one of them and is removed as well.
    const std::string partes[] = {rtl::Trim(CTe.rem.CNPJCPF), rtl::Trim(CTe.dest.CNPJCPF),
                                  rtl::Trim(CTe.exped.CNPJCPF), rtl::Trim(CTe.receb.CNPJCPF),
                                  rtl::Trim(CTe.toma.CNPJCPF)};
    int i = 0;
    while (i < lista.Count()) {
        const std::string doc = rtl::Trim(lista[i].CNPJCPF);
        bool repetido = false;
        for (const auto& p : partes) repetido = repetido || doc == p;
        if (repetido) {
            lista.Delete(i);
            // After Delete the next entry has moved into position i, so the index must stay.
            // Advancing it would skip that entry: with entries 0 and 1 both repeated, 1 would be
            // left in the list.
            continue;
        }
        Gerador.wGrupo("autXML", "#415");
        Gerador.wCampoCNPJCPF("#416", "#417", lista[i].CNPJCPF);
        Gerador.wGrupo("/autXML");
        ++i;
    }
    // Counted after the removals: twelve entries of which two repeat a party leave ten, and no
    // alert is raised.
    AlertaLimite(lista.Count(), 10, "10", "#415", "autXML", "Autorizados para download do XML do DF-e");
}

void TCTeW::GerarInfRespTec() {
    const auto& r = CTe.infRespTec;
    // The CNPJ decides whether there is a technical contact; the other fields are required once
    // the group is opened.
    if (r.CNPJ.empty()) return;
    auto& G = Gerador;
    G.wGrupo("infRespTec", "#081");
    G.wCampoCNPJ("#82", r.CNPJ, 1058, true);
    G.wCampo(tcStr, "#083", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa a ser contatada");
    G.wCampo(tcStr, "#084", "email", 6, 60, 1, r.email, "Endereço de E-mail");
    G.wCampo(tcStr, "#085", "fone", 7, 12, 1, r.fone, "Telefone");
    // Identifier and hash go together and need both settings, the number and the code itself. The
    // hash covers the access key, so it is valid for this document alone and must be computed
    // after GerarXml has built FChave.
    if (IdCSRT != 0 && !CSRT.empty()) {
        G.wCampo(tcInt, "#086", "idCSRT", 3, 3, 1, IdCSRT,
                 "Identificador do código de segurança do responsável técnico");
        G.wCampo(tcStr, "#087", "hashCSRT", 28, 28, 1, CalcularHashCSRT(CSRT, FChave),
                 "Hash do token do código de segurança do responsável técnico");
    }
    G.wGrupo("/infRespTec");
}

// ---------------------------------------------------------------------------
// GTV-e

void TCTeW::GerarOrigemDestino(const TEnderEmit& e, std::string_view grupo, int id) {
    if (e.xLgr.empty()) return;
    auto& G = Gerador;
    int cMun = e.cMun;
    std::string xMun = e.xMun, UF = e.UF;
    NormatizarEnderecoMunicipio(cMun, xMun, UF, 1058);
    G.wGrupo(grupo, Id(id));
    G.wCampo(tcStr, Id(id + 1), "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
    G.wCampo(tcStr, Id(id + 2), "nro", 1, 60, 1, e.nro, "Número do Logradouro");
    G.wCampo(tcStr, Id(id + 3), "xCpl", 1, 60, 0, e.xCpl, "Complemento");
    G.wCampo(tcStr, Id(id + 4), "xBairro", 2, 60, 1, e.xBairro, "Bairro");
    G.wCampo(tcInt, Id(id + 5), "cMun", 7, 7, 1, cMun, "Código IBGE do município");
    if (!ValidarCodigoMunicipio(e.cMun)) G.wAlerta(Id(id + 5), "cMun", "Código IBGE do município", MsgInvalidoCTe);
    G.wCampo(tcStr, Id(id + 6), "xMun", 2, 60, 1, xMun, "Nome do município");
    G.wCampo(tcInt, Id(id + 7), "CEP", 8, 8, 0, e.CEP, "CEP");
    G.wCampo(tcStr, Id(id + 8), "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarUF(UF)) G.wAlerta(Id(id + 8), "UF", "Sigla da UF", MsgInvalidoCTe);
    G.wCampo(tcStr, Id(id + 9), "fone", 7, 12, 0, Digitos(e.fone), "Telefone");
    G.wGrupo("/" + std::string(grupo));
}

// The kinds of valuables come first, then the total quantity, then the vehicles. Each list has its
// limit of 999. The carrier registration is optional and goes out as the tree holds it, not
// through GerarRNTRC.
void TCTeW::GerarDetGTV() {
    const auto& d = CTe.detGTV;
    auto& G = Gerador;
    G.wGrupo("detGTV", "#137");
    for (const auto& e : d.infEspecie) {
        G.wGrupo("infEspecie", "#138");
        G.wCampo(tcStr, "#139", "tpEspecie", 1, 1, 1, TipoEspecieToStr(e.tpEspecie), "Tipo de Espécie");
        G.wCampo(tcDe2, "#140", "vEspecie", 1, 15, 1, e.vEspecie, "Valor em Espécie");
        G.wCampo(tcStr, "#141", "tpNumerario", 1, 1, 1, TipoNumerarioToStr(e.tpNumerario), "Tipo de Numerário");
        G.wCampo(tcStr, "#142", "xMoedaEstr", 2, 60, 0, e.xMoedaEstr, "Nome da Moeda Estrangeira");
        G.wGrupo("/infEspecie");
    }
    AlertaLimite(d.infEspecie.Count(), 999, "999", "#138", "infEspecie", "");
    G.wCampo(tcDe4, "#143", "qCarga", 1, 15, 1, d.qCarga, "Logradouro");
    for (const auto& v : d.infVeiculo) {
        G.wGrupo("infVeiculo", "#144");
        G.wCampo(tcStr, "#145", "placa", 1, 7, 1, v.placa, "Placa do Veículo");
        G.wCampo(tcStr, "#146", "UF", 2, 2, 0, v.UF, "Sigla da UF");
        G.wCampo(tcStr, "#147", "RNTRC", 8, 8, 0, v.RNTRC, "Registro Nacional de Transportadores Rodoviários de Carga");
        G.wGrupo("/infVeiculo");
    }
    AlertaLimite(d.infVeiculo.Count(), 999, "999", "#148", "infVeiculo", "");
    G.wGrupo("/detGTV");
}

// ---------------------------------------------------------------------------
// Simplified CT-e

void TCTeW::GerarDet() {
    auto& G = Gerador;
    int item = 0;
    constexpr std::string_view desc = "Código do Município onde o CT-e está sendo emitido";
    for (const auto& d : CTe.det) {
        // The item number comes from the position, not from the tree, and counts from 1 because it
        // is raised before use. Removing a delivery from the list renumbers the ones after it.
        G.wGrupo("det", "#144", {{"nItem", std::to_string(++item)}});
        G.wCampo(tcInt, "#027", "cMunIni", 7, 7, 1, d.cMunIni, desc);
        if (!ValidarCodigoMunicipio(d.cMunIni)) G.wAlerta("#027", "cMunIni", desc, MsgInvalidoCTe);
        G.wCampo(tcStr, "#028", "xMunIni", 2, 60, 1, d.xMunIni, "Nome do município");
        G.wCampo(tcInt, "#030", "cMunFim", 7, 7, 1, d.cMunFim, desc);
        if (!ValidarCodigoMunicipio(d.cMunFim)) G.wAlerta("#030", "cMunFim", desc, MsgInvalidoCTe);
        G.wCampo(tcStr, "#031", "xMunFim", 2, 60, 1, d.xMunFim, "Nome do município");
        G.wCampo(tcDe2, "#209", "vPrest", 1, 15, 1, d.vPrest, "Valor total da prestação do serviço");
        G.wCampo(tcDe2, "#210", "vRec", 1, 15, 1, d.vRec, "Valor a Receber");
        GerarComp(d.Comp);
        GerarInfNFe(d.infNFe);
        GerarInfDocAnt(d.infDocAnt);
        G.wGrupo("/det");
    }
    AlertaLimite(CTe.det.Count(), 999, "999", "#148", "det", "");
}

// Earlier documents of one delivery. Each may list the NF-e that it carried in part, and the limit
// of 999 for those is counted per earlier document, while the 990 holds for the documents of the
// delivery.
void TCTeW::GerarInfDocAnt(const TinfDocAntCollection& lista) {
    auto& G = Gerador;
    for (const auto& d : lista) {
        G.wGrupo("infDocAnt", "#345");
        CampoChave("#298", "chCTe", d.chCTe, DescChaveNFe, DescChaveNFe);
        G.wCampo(tcStr, "#349", "tpPrest", 1, 1, 1, TipoPrestacaoToStr(d.tpPrest), "Tipo de Prestação");
        for (const auto& p : d.infNFeTranspParcial) {
            G.wGrupo("infNFeTranspParcial", "#351");
            CampoChave("#298", "chNFe", p.chNFe, DescChaveNFe, DescChaveNFe);
            G.wGrupo("/infNFeTranspParcial");
        }
        AlertaLimite(d.infNFeTranspParcial.Count(), 999, "999", "#351", "infNFeTranspParcial",
                     "Documentos de transporte anterior");
        G.wGrupo("/infDocAnt");
    }
    AlertaLimite(lista.Count(), 990, "990", "#345", "infDocAnt", "Emissor do documento anterior");
}

void TCTeW::GerarInfModalSimp() {
    const auto modal = CTe.ide.modal;
    // A simplified CT-e knows these three modals. Any other leaves infModal out altogether, and it
    // is this early return that lets the default branch below stand for water transport.
    if (modal != mdRodoviario && modal != mdAereo && modal != mdAquaviario) return;
    Gerador.wGrupo("infModal", "#366", {{"versaoModal", VersaoModalCTeToStr(FVersaoDF, modal)}});
    switch (modal) {
        case mdRodoviario: GerarRodo(CTe.infModal.rodo); break;
        case mdAereo: GerarAereo(CTe.infModal.aereo); break;
        default: GerarAquav(CTe.infModal.aquav); break;
    }
    Gerador.wGrupo("/infModal");
}

// The totals are written as given in the tree; nothing here adds up the deliveries to compare
// them.
void TCTeW::GerarTotal() {
    Gerador.wGrupo("total", "#137");
    Gerador.wCampo(tcDe2, "#209", "vTPrest", 1, 15, 1, CTe.total.vTPrest, "Valor total da prestação do serviço");
    Gerador.wCampo(tcDe2, "#210", "vTRec", 1, 15, 1, CTe.total.vTRec, "Valor a Receber");
    Gerador.wGrupo("/total");
}

}  // namespace quarv::cte
