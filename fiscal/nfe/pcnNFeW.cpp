/*
 * Writes an NF-e or NFC-e model (NFe) as XML through the writer Gerador, recording problems as
 * alerts while the writing goes on. GerarXml is the entry: it derives the version number, decimal
 * formats, issuer UF and access key, which the group methods read as shared state, so it has to
 * set them before any group is written. GerarInfNFe then calls those methods in the layout's
 * order. Items pass through GerarDet, which hands an index to the product and tax methods; ICMS
 * goes to TGrupoICMS, a local view of one item's data. Some steps write back into the model, among
 * them the key's digits, blank GTINs, the IPI framing code and the signature URI.
 */
#include "fiscal/nfe/pcnNFeW.h"

#include <algorithm>
#include <cmath>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv {

namespace {

constexpr std::string_view MsgInvalido = "Conteúdo inválido";
// Ends in a space because AlertaOcorrencias appends the limit straight after it: a limit of 990
// gives a message ending in "Máximo 990".
constexpr std::string_view MsgOcorrencias = "Número de ocorrências maior que o máximo permitido - Máximo ";
// Description passed with the occurrence alerts of repeated groups such as DI, rastro or arma;
// GerarDet and GerarDup pass it too, so it does not tell which list overflowed. The ID and tag
// given beside it do.
constexpr std::string_view DescNumeroItem = "Numero do item";

// Stands in for a blank GTIN from layout 4.00 on, and is the one filled value that skips the GTIN
// check in GerarDetProd.
constexpr std::string_view SemGTIN = "SEM GTIN";
// Replaces the recipient's name in GerarDest for the homologation environment, whatever the model
// number is.
constexpr std::string_view NomeHomologacao = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
// Replaces a product description only for item 1 of a model 65 document in homologation; the other
// items keep their own text.
constexpr std::string_view ProdutoHomologacao = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";


// Strictly above zero, so zero and negative amounts both count as "not filled". Most optional tax
// groups hang on this test: a group whose amounts are all zero or below is left out.
bool Positivo(Currency v) { return v > Currency(); }
// Text made only of blanks counts as empty here, unlike the plain empty() tests used in other
// places of this file.
bool Filled(std::string_view s) { return !rtl::TrimView(s).empty(); }
// Reads a decimal code: "49" runs 0*10+4 = 4, then 4*10+9 = 49, and "01" gives 1 because leading
// zeros add nothing. The sum is kept in an int, so it is meant for short codes.
int CodigoInt(std::string_view codigo) {
    int r = 0;
    for (char c : codigo) {
        // One character outside 0-9 discards what was read so far and gives 0. Empty text also
        // gives 0, so callers have to treat 0 as "no numeric code".
        if (c < '0' || c > '9') return 0;
        r = r * 10 + (c - '0');
    }
    return r;
}

}  // namespace

TNFeW::TNFeW(TNFe& nfe) : NFe(nfe) {
    // Each entry stands between two bars; a tag added to the list has to keep a bar on both sides.
    Gerador.IgnorarTagNivel = "|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|";
    // The first argument is the count and the second the character: the option becomes a single
    // bar, which replaces whatever it held.
    Gerador.Opcoes.QuebraLinha.assign(1, '|');
    // The signed group: its canonical form is taken as it is written.
    Gerador.VigiarGrupo("infNFe");
}

// Only records the alert. Callers compare the list's count with the same limit and still write the
// entries beyond it, so a document over the limit comes out complete but makes GerarXml return
// false.
void TNFeW::AlertaOcorrencias(std::string_view ID, std::string_view TAG, std::string_view descricao, int maximo) {
    Gerador.wAlerta(ID, TAG, descricao, std::string(MsgOcorrencias) + std::to_string(maximo));
}

// Crosses the option with the document's environment: with fgtSomenteProducao and tpAmb at
// homologation the answer is false. GerarICMS passes the result to TGrupoICMS, where true makes
// blocoRET write its fields even if their values are zero and turns some optional fields into
// required ones.
bool TNFeW::Forcar938() const {
    switch (Opcoes.ForcarGerarTagRejeicao938) {
        case fgtSempre: return true;
        case fgtSomenteProducao: return NFe.Ide.tpAmb == taProducao;
        case fgtSomenteHomologacao: return NFe.Ide.tpAmb == taHomologacao;
        default: return false;
    }
}

// Same choice as Forcar938 under its own option, but for the effective ICMS fields of blocoEFET.
bool TNFeW::Forcar906() const {
    // Tested before the option: without a final consumer even fgtSempre forces nothing.
    if (NFe.Ide.indFinal != cfConsumidorFinal) return false;
    switch (Opcoes.ForcarGerarTagRejeicao906) {
        case fgtSempre: return true;
        case fgtSomenteProducao: return NFe.Ide.tpAmb == taProducao;
        case fgtSomenteHomologacao: return NFe.Ide.tpAmb == taHomologacao;
        default: return false;
    }
}

// Needs FUFEmitente, which GerarXml sets from the document's cUF. The result carries the offset
// from UTC, which is why its fields ask for 25 characters: 19 for "2024-01-31T10:00:00" and 6 for
// "-03:00".
std::string TNFeW::DataHoraUTC(TDateTime d) const { return DataHoraParaStrUTC(d, FUFEmitente, Gerador.Opcoes.TimeZoneConf); }

// Changes its first three arguments in place, so callers pass local copies and the model keeps
// what the user entered. The country only matters as "1058 or not": 0 also counts as foreign here,
// and that is why GerarLocal turns an unset issuer country into 1058 before calling.
void TNFeW::AjustarMunicipio(int& cMun, std::string& xMun, std::string& UF, int cPais) const {
    NormatizarMunicipio(cMun, xMun, UF, cPais != 1058, Opcoes.NormatizarMunicipios, Opcoes.PathArquivoMunicipios);
}

// ---------------------------------------------------------------------------
// Frame

bool TNFeW::GerarXml() {
    // Clears the writer before anything is written, so that a second call on the same object does
    // not append to the first document.
    Gerador.LimparArquivo();

    // Keeps the version as a whole number, 4.00 becoming 400. Rounding matters: a binary 3.10
    // times 100 may land just below 310, and cutting it to 309 would make the Versao(310) tests
    // choose the older layout.
    FVersaoNum = static_cast<int>(std::lround(NFe.infNFe.Versao * 100));
    {
        char buf[16];
        // Builds the text from the whole number, so no locale can change the decimal point: 310
        // splits into 3 and 10 and gives "3.10", while 400 gives "4.00" because %02d keeps both
        // zeros.
        std::snprintf(buf, sizeof buf, "%d.%02d", FVersaoNum / 100, FVersaoNum % 100);
        FVersao = buf;
    }
    // From 3.10 on percentages carry four decimals instead of two. Methods that write them pair
    // this flag with a greatest size of 7 or 5, as in "12.3456" and "12.34"; format and size have
    // to change together.
    Usar_tcDe4 = Versao(310);
    FormatoValor4ou2 = Usar_tcDe4 ? tcDe4 : tcDe2;
    // Unit prices have a threshold of their own: ten decimals from 2.00 on, four before it.
    FormatoValor10ou4 = Versao(200) ? tcDe10 : tcDe4;
    // Has to be set before GerarInfNFe runs, since DataHoraUTC takes its time zone from this UF
    // and GerarEmit checks the issuer's IE against it.
    FUFEmitente = CodigoUFParaUF(NFe.Ide.cUF);

    // The key carries the CNPJ of the Avulsa group when that one is filled, otherwise the issuer's
    // CNPJ or CPF. A CNPJ of blanks counts as not filled, the same test by which GerarAvulsa
    // decides whether to write its group.
    const std::string& doc = rtl::TrimView(NFe.Avulsa.CNPJ).empty() ? NFe.Emit.CNPJCPF : NFe.Avulsa.CNPJ;
    // Every part comes from the model as it stands now. A change to UF, issue date, series,
    // number, emission type or model number after this point would leave the key disagreeing with
    // the fields of ide.
    FChaveNFe = MontarChaveAcesso(NFe.Ide.cUF, NFe.Ide.dEmi, doc, NFe.Ide.serie, NFe.Ide.nNF,
                                  CodigoInt(TipoEmissaoParaStr(NFe.Ide.tpEmis)), NFe.Ide.cNF, NFe.Ide.modelo);
    // The Id attribute of infNFe and the URI of the signature are both taken from this value, so
    // it has to be set before either is written.
    NFe.infNFe.SetID("NFe" + FChaveNFe);
    // Check digit and numeric code are read back from the finished key and stored in the model.
    // GerarIde writes them later, so the cDV and cNF fields match the key whatever the model held
    // at the start.
    NFe.Ide.cDV = ExtrairDigitoChave(FChaveNFe);
    NFe.Ide.cNF = ExtrairCodigoNumericoChave(FChaveNFe);

    // A protocol number means the document has been authorised: NFe is then wrapped in nfeProc and
    // followed by the protocol. The flag is kept because opening and closing the wrapper depend on
    // the same answer.
    const bool comProtocolo = !NFe.procNFe.nProt.empty();
    if (comProtocolo) Gerador.wGrupo("nfeProc", "", {{"versao", FVersao}, {"xmlns", NAME_SPACE_NFE}});
    Gerador.wGrupo("NFe", "", {{"xmlns", NAME_SPACE_NFE}});
    // Opens the group that the constructor asked the writer to watch; what the signature covers
    // lies between this tag and "/infNFe".
    Gerador.wGrupo("infNFe", "A01", {{"versao", FVersao}, {"Id", NFe.infNFe.IdCompleto()}});
    GerarInfNFe();
    Gerador.wGrupo("/infNFe");
    // Written after "/infNFe" and therefore outside the signed group: filling in the QR code does
    // not change the signed content. Its place is between infNFe and the signature.
    GerarInfNFeSupl();

    // The signature goes last inside NFe, and only when the option together with the state of the
    // stored signature asks for it.
    if (DeveGerarAssinatura(Opcoes.GerarTagAssinatura, NFe.signature)) GerarSignature();
    Gerador.wGrupo("/NFe");

    if (comProtocolo) {
        // The protocol is a sibling of NFe inside nfeProc, hence after "/NFe" and before the
        // wrapper closes.
        GerarProtNFe();
        Gerador.wGrupo("/nfeProc");
    }
    // False means that at least one alert was recorded, not that there is no XML: the document has
    // been written to its end either way.
    return Gerador.ListaDeAlertas.empty();
}

// The order of the calls is the order of the elements, and the NF-e schema defines infNFe as a
// sequence. Moving a call gives XML that is well formed but fails validation. The version tests
// here skip groups that older layouts do not have; the remaining groups decide inside their own
// method.
void TNFeW::GerarInfNFe() {
    GerarIde();
    GerarEmit();
    GerarAvulsa();
    // Only model 65 may go without a recipient, and only if there is no CNPJ or CPF, no foreign
    // identification and the address is not in "EX". A model 65 sale to "EX" with no
    // identification still gets its dest group, and so does any model 55 document.
    if (!(NFe.Ide.modelo == 65 && NFe.Dest.CNPJCPF.empty() && NFe.Dest.idEstrangeiro.empty() &&
          NFe.Dest.EnderDest.UF != "EX"))
        GerarDest();
    // The letter chooses both the group name and the prefix of the layout IDs: 'F' for the pick-up
    // place, 'G' for delivery.
    GerarLocal(NFe.Retirada, 'F');
    GerarLocal(NFe.Entrega, 'G');
    GerarAutXML();
    GerarDet();
    GerarTotal();
    GerarTransp();
    GerarCobr();
    // Between 3.00 and 3.99 payment is written for models other than 55, so model 65 has it and
    // model 55 does not; from 4.00 on every model has it.
    if ((Versao(300) && NFe.Ide.modelo != 55) || Versao(400)) GerarPag();
    if (Versao(400)) GerarInfIntermed();
    GerarInfAdic();
    GerarExporta();
    GerarCompra();
    GerarCana();
    if (Versao(400)) GerarInfRespTec();
    GerarAgropecuario();
}

// Everything hangs on the QR code: with qrCode empty, a filled urlChave is not written either.
void TNFeW::GerarInfNFeSupl() {
    const auto& supl = NFe.infNFeSupl;
    if (supl.qrCode.empty()) return;
    Gerador.wGrupo("infNFeSupl", "ZX01");
    std::string qr = supl.qrCode;
    // A URL with "?p=" goes in as it is. Any other is wrapped in CDATA, because its parameters may
    // be joined by '&', which plain XML text does not allow unescaped.
    if (qr.find("?p=") == std::string::npos) qr = "<![CDATA[" + qr + "]]>";
    Gerador.wCampo(tcStr, "ZX02", "qrCode", 100, 600, 1, qr, "Texto com o QR-Code impresso no DANFE NFC-e.",
                   false);
    // The consultation URL belongs to the group only from 4.00 on, and is then required.
    if (Versao(400))
        Gerador.wCampo(tcStr, "ZX03", "urlChave", 21, 85, 1, supl.urlChave,
                       "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e", false);
    Gerador.wGrupo("/infNFeSupl");
}

// Sets the reference to '#' followed by "NFe" and the digits of the document's Id, so that it
// names the infNFe element just written. Taking the digits first gives one "NFe" prefix, whether
// or not the stored Id already carries it. The URI is stored in the model's signature.
void TNFeW::GerarSignature() {
    auto& s = NFe.signature;
    s.URI = "#NFe" + rtl::SomenteNumeros(NFe.infNFe.IdCompleto());
    GerarAssinaturaXml(Gerador, s);
}

// Builds the protocol as text and hands it over in one piece, so none of its values goes through
// the size checks of wCampo and a missing one raises no alert.
void TNFeW::GerarProtNFe() {
    const auto& p = NFe.procNFe;
    std::string t;
    t.reserve(512);
    // Escapes the value but writes the tag as given, so tags have to be literals that are valid
    // names. An empty value still produces an opening and a closing tag.
    auto el = [&t](std::string_view tag, std::string_view v) {
        t += '<';
        t += tag;
        t += '>';
        t += xml::EscapeText(v);
        t += "</";
        t += tag;
        t += '>';
    };
    t += "<protNFe versao=\"" + FVersao + "\">";
    t += "<infProt>";
    el("tpAmb", TipoAmbienteParaStr(p.tpAmb));
    el("verAplic", p.verAplic);
    el("chNFe", p.chNFe);
    // With an offset from UTC starting at 3.10, without one before it. Note that GerarIde switches
    // its own dates to the offset form already at 3.00.
    el("dhRecbto", Versao(310) ? DataHoraUTC(p.dhRecbto) : DataHoraParaStr(p.dhRecbto));
    el("nProt", p.nProt);
    el("digVal", p.digVal);
    el("cStat", std::to_string(p.cStat));
    el("xMotivo", p.xMotivo);
    // The two message fields go together: a text with code 0 writes cMsg as 0, and a code without
    // text writes an empty xMsg.
    if (p.cMsg > 0 || !p.xMsg.empty()) {
        el("cMsg", std::to_string(p.cMsg));
        el("xMsg", p.xMsg);
    }
    t += "</infProt></protNFe>";
    // Added as ready-made XML. That is why the values were escaped above: whatever goes wrong in
    // this text goes into the document.
    Gerador.wTexto(t);
}

// ---------------------------------------------------------------------------
// Identification and parties

void TNFeW::GerarIde() {
    auto& ide = NFe.Ide;
    auto& G = Gerador;
    G.wGrupo("ide", "B01");
    // The three numbers after the tag are the smallest size, the largest size and whether the
    // field is required (1) or optional (0). Here: exactly two digits, required.
    G.wCampo(tcInt, "B02", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF");
    // The validity test follows the field and only adds an alert; the value stays in the XML as
    // entered. The other Validar... checks in this file work the same way.
    if (!ValidarCodigoUF(ide.cUF)) G.wAlerta("B02", "cUF", "Código IBGE da UF", MsgInvalido);
    // Padded on the left to eight digits, so 123 is written as "00000123", the same form the
    // number has inside the access key.
    G.wCampo(tcStr, "B03", "cNF", 8, 8, 1, PreencherZerosNumero(ide.cNF, 8), "Código numérico que compõe a chave de acesso");
    G.wCampo(tcStr, "B04", "natOp", 1, 60, 1, ide.natOp, "Descrição da natureza da operação");
    // From 4.00 on this indicator is no longer part of ide; GerarPag writes it for each payment
    // instead.
    if (!Versao(400)) G.wCampo(tcStr, "B05", "indPag", 1, 1, 1, IndicadorPagamentoParaStr(ide.indPag), "Indicador da forma de pagamento");
    G.wCampo(tcInt, "B06", "mod", 2, 2, 1, ide.modelo, "Código do modelo do documento fiscal");
    G.wCampo(tcInt, "B07", "serie", 1, 3, 1, ide.serie, "Série do documento fiscal");
    G.wCampo(tcInt, "B08", "nNF", 1, 9, 1, ide.nNF, "Número do documento fiscal");
    // From 3.00 on one field holds date, time and offset; older layouts have plain dates and a
    // separate hour.
    if (Versao(300)) {
        G.wCampo(tcStr, "B09", "dhEmi", 25, 25, 1, DataHoraUTC(ide.dEmi), "Data e hora de emissão do documento fiscal");
        // Only model 55 carries the exit date and time, and only when it is set; a value of 0
        // means "no date".
        if (ide.modelo == 55 && ide.dSaiEnt != 0)
            G.wCampo(tcStr, "B10", "dhSaiEnt", 25, 25, 0, DataHoraUTC(ide.dSaiEnt), "Data e hora de saída ou entrada da mercadoria");
    } else {
        G.wCampo(tcDat, "B09", "dEmi", 10, 10, 1, ide.dEmi, "Data de emissão do documento fiscal");
        G.wCampo(tcDat, "B10", "dSaiEnt", 10, 10, 0, ide.dSaiEnt, "Data de saída ou entrada da mercadoria");
        // The hour makes sense only next to its date: an hour without a date is not written.
        if (ide.dSaiEnt > 0) G.wCampo(tcHor, "B10a", "hSaiEnt", 8, 8, 0, ide.hSaiEnt, "Hora de saída ou entrada da mercadoria");
    }
    G.wCampo(tcStr, "B11", "tpNF", 1, 1, 1, TipoNFParaStr(ide.tpNF), "Tipo do documento fiscal");
    if (Versao(300)) G.wCampo(tcStr, "B11a", "idDest", 1, 1, 1, DestinoOperacaoParaStr(ide.idDest), "Identificador de local de destino da operação");
    G.wCampo(tcInt, "B12", "cMunFG", 7, 7, 1, ide.cMunFG, "Código do município do fato gerador");
    if (!ValidarCodigoMunicipio(ide.cMunFG)) G.wAlerta("B12", "cMunFG", "Código do município do fato gerador", MsgInvalido);
    // References to other documents stand here in layouts before 3.00 and at the end of ide from
    // 3.00 on. The two calls have opposite conditions, so exactly one of them runs.
    if (!Versao(300)) GerarRefNFe();
    G.wCampo(tcStr, "B21", "tpImp", 1, 1, 1, TipoImpressaoParaStr(ide.tpImp), "Formato de impressão do DANFE");
    G.wCampo(tcStr, "B22", "tpEmis", 1, 1, 1, TipoEmissaoParaStr(ide.tpEmis), "Forma de emissão da NF-e");
    G.wCampo(tcInt, "B23", "cDV", 1, 1, 1, ide.cDV, "Dígito verificador da chave de acesso");
    G.wCampo(tcStr, "B24", "tpAmb", 1, 1, 1, TipoAmbienteParaStr(ide.tpAmb), "Identificação do ambiente");
    G.wCampo(tcStr, "B25", "finNFe", 1, 1, 1, FinalidadeNFeParaStr(ide.finNFe), "Finalidade de emissão da NF-e");
    if (Versao(300)) {
        G.wCampo(tcStr, "B25a", "indFinal", 1, 1, 1, ConsumidorFinalParaStr(ide.indFinal), "Indica operação com consumidor final");
        G.wCampo(tcStr, "B25b", "indPres", 1, 1, 1, PresencaCompradorParaStr(ide.indPres), "Indicador de presença do comprador");
    }
    if (Versao(400)) G.wCampo(tcStr, "B25c", "indIntermed", 1, 1, 0, IndIntermedParaStr(ide.indIntermed), "Indicador de intermediador/marketplace");
    G.wCampo(tcStr, "B26", "procEmi", 1, 1, 1, ProcessoEmissaoParaStr(ide.procEmi), "Processo de emissão da NF-e");
    G.wCampo(tcStr, "B27", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão da NF-e");
    // Contingency date and justification appear as a pair as soon as one of them is filled. Both
    // are then required, so a missing half is passed to the writer as a required field.
    if (ide.dhCont > 0 || !ide.xJust.empty()) {
        // 25 characters with the UTC offset, 19 without it.
        if (Versao(300))
            G.wCampo(tcStr, "B28", "dhCont", 25, 25, 1, DataHoraUTC(ide.dhCont), "Data e hora da entrada em contingência");
        else
            G.wCampo(tcStr, "B28", "dhCont", 19, 19, 1, DataHoraParaStr(ide.dhCont), "Data e hora da entrada em contingência");
        G.wCampo(tcStr, "B29", "xJust", 1, 256, 1, ide.xJust, "Justificativa da entrada em contingência");
    }
    // The second possible place of the references, see the opposite test further up in this
    // method.
    if (Versao(300)) GerarRefNFe();
    G.wGrupo("/ide");
}

// One NFref per entry of the list. The kinds of reference are tested one after another rather than
// as alternatives, each with its own sign of presence: a key that is not empty, a document number
// above 0, or an ECF model that is set.
void TNFeW::GerarRefNFe() {
    auto& G = Gerador;
    for (const auto& ref : NFe.Ide.NFref) {
        G.wGrupo("NFref", "B12a");
        // The two key forms exclude each other: when both are filled refNFe wins and refNFeSig is
        // not written.
        if (!ref.refNFe.empty() || !ref.refNFeSig.empty()) {
            if (!ref.refNFe.empty()) {
                // Punctuation and spaces are dropped before writing and checking, so a key typed
                // in blocks of four still counts 44 digits.
                const std::string chave = rtl::SomenteNumeros(ref.refNFe);
                G.wCampo(tcEsp, "B13", "refNFe", 44, 44, 1, chave, "Chave de acesso das NF-e referenciadas");
                if (!ValidarChaveAcesso(chave)) G.wAlerta("B13", "refNFe", "Chave de acesso das NF-e referenciadas", MsgInvalido);
            } else {
                G.wCampo(tcEsp, "B13", "refNFeSig", 44, 44, 1, rtl::SomenteNumeros(ref.refNFeSig), "Chave de acesso da NF-e referenciada");
            }
        }
        // A number of 0 means that this kind of reference is absent, whatever its other fields
        // hold.
        if (ref.RefNF.nNF > 0) {
            const auto& r = ref.RefNF;
            G.wGrupo("refNF", "B14");
            G.wCampo(tcInt, "B15", "cUF", 2, 2, 1, r.cUF, "Código da UF do emitente do documento fiscal");
            if (!ValidarCodigoUF(r.cUF)) G.wAlerta("B15", "cUF", "Código da UF do emitente do documento fiscal", MsgInvalido);
            G.wCampo(tcEsp, "B16", "AAMM", 4, 4, 1, r.AAMM, "Ano e mês de emissão da NF-e");
            if (!ValidarAnoMes(r.AAMM)) G.wAlerta("B16", "AAMM", "Ano e mês de emissão da NF-e", "Periodo inválido");
            G.wCampoCNPJ("B17", r.CNPJ, 1058, true);
            G.wCampo(tcInt, "B18", "mod", 2, 2, 1, r.modelo, "Modelo do documento fiscal");
            // Which models may be referenced depends on the layout version, so the version goes
            // into the check along with the model.
            if (!ValidarModeloNotaReferenciada(r.modelo, NFe.infNFe.Versao))
                G.wAlerta("B18", "mod", "Modelo do documento fiscal", "Modelo de documento inválido");
            G.wCampo(tcInt, "B19", "serie", 1, 3, 1, r.serie, "Série do documento fiscal");
            G.wCampo(tcInt, "B20", "nNF", 1, 9, 1, r.nNF, "Número do documento fiscal");
            G.wGrupo("/refNF");
        }
        if (ref.RefNFP.nNF > 0) {
            const auto& r = ref.RefNFP;
            G.wGrupo("refNFP", "B20a");
            G.wCampo(tcInt, "B20b", "cUF", 2, 2, 1, r.cUF, "Código da UF do emitente do documento fiscal");
            if (!ValidarCodigoUF(r.cUF)) G.wAlerta("B20b", "cUF", "Código da UF do emitente do documento fiscal", MsgInvalido);
            G.wCampo(tcEsp, "B20c", "AAMM", 4, 4, 1, r.AAMM, "Ano e mês de emissão da NF");
            if (!ValidarAnoMes(r.AAMM)) G.wAlerta("B20c", "AAMM", "Ano e mês de emissão da NF", "Periodo inválido");
            // The writer gets two IDs, one for CNPJ and one for CPF, since this issuer may be
            // identified by either.
            G.wCampoCNPJCPF("B20d", "B20e", r.CNPJCPF, true, true);
            G.wCampo(tcStr, "B20f", "IE", 1, 14, 1, r.IE, "IE do emitente");
            // The model is held as text although the field is numeric, so it is passed as a view
            // of that text; nECF and nCOO below are handled the same way.
            G.wCampo(tcInt, "B20f", "mod", 2, 2, 1, std::string_view(r.modelo), "Modelo do documento fiscal");
            G.wCampo(tcInt, "B20g", "serie", 1, 3, 1, r.serie, "Série do documento fiscal");
            G.wCampo(tcInt, "B20h", "nNF", 1, 9, 1, r.nNF, "Número do documento fiscal");
            G.wGrupo("/refNFP");
        }
        if (!ref.refCTe.empty()) {
            const std::string chave = rtl::SomenteNumeros(ref.refCTe);
            G.wCampo(tcEsp, "B20i", "refCTe", 44, 44, 1, chave, "Chave de acesso do CT-e referenciado");
            if (!ValidarChaveAcesso(chave)) G.wAlerta("B20i", "refCTe", "Chave de acesso do CT-e referenciado", MsgInvalido);
        }
        if (ref.RefECF.modelo != ECFModRefVazio) {
            G.wGrupo("refECF", "B20j");
            G.wCampo(tcStr, "B20k", "mod", 2, 2, 1, ModeloECFParaStr(ref.RefECF.modelo), "Modelo do documento fiscal");
            G.wCampo(tcInt, "B20l", "nECF", 3, 3, 1, std::string_view(ref.RefECF.nECF), "Número de ordem sequencial do ECF");
            G.wCampo(tcInt, "B20m", "nCOO", 6, 6, 1, std::string_view(ref.RefECF.nCOO), "Número do contador de ordem de operação");
            G.wGrupo("/refECF");
        }
        G.wGrupo("/NFref");
    }
    // Checked after the loop, so entry 1000 and those after it are in the XML and the alert merely
    // reports them: 999 entries give none, 1000 give one.
    if (NFe.Ide.NFref.Count() > 999) AlertaOcorrencias("B12a", "NFref", "Quantidade de Documento Fiscal", 999);
}

void TNFeW::GerarEmit() {
    auto& G = Gerador;
    const auto& e = NFe.Emit;
    G.wGrupo("emit", "C01");
    G.wCampoCNPJCPF("C02", "C02a", e.CNPJCPF, true, true);
    G.wCampo(tcStr, "C03", "xNome", 2, 60, 1, e.xNome, "Razão social ou nome do emitente");
    G.wCampo(tcStr, "C04", "xFant", 1, 60, 0, e.xFant, "Nome fantasia");
    GerarEnderEmit();
    // "ISENTO" is kept as a word; from anything else only the digits remain, so "12.345.678-9" is
    // written as "123456789". Without the first test "ISENTO" would become an empty field.
    const std::string ie = e.IE == "ISENTO" ? e.IE : rtl::SomenteNumeros(e.IE);
    G.wCampo(tcStr, "C17", "IE", 0, 14, 1, ie, "Inscrição Estadual do emitente");
    // The registration is checked only if the option asks for it and the document does not come
    // from the peAvulsaFisco process. The check takes the text as entered, not the digits written
    // above, and uses the UF of the document's cUF rather than the one of the address.
    if (Opcoes.ValidarInscricoes && NFe.Ide.procEmi != peAvulsaFisco) {
        if (e.IE.empty())
            G.wAlerta("C17", "IE", "Inscrição Estadual do emitente", "Nenhum valor informado");
        else if (!ValidarIE(e.IE, FUFEmitente))
            G.wAlerta("C17", "IE", "Inscrição Estadual do emitente", MsgInvalido);
    }
    G.wCampo(tcStr, "C18", "IEST", 2, 14, 0, e.IEST, "Inscrição Estadual do substituto tributário");
    G.wCampo(tcStr, "C19", "IM", 1, 15, 0, e.IM, "Inscrição Municipal");
    // CNAE depends on the municipal registration: without IM it is not written, even if filled.
    if (!e.IM.empty()) G.wCampo(tcStr, "C20", "CNAE", 7, 7, 0, e.CNAE, "CNAE fiscal");
    if (Versao(200)) G.wCampo(tcStr, "C21", "CRT", 1, 1, 1, CRTParaStr(e.CRT), "Código de regime tributário");
    G.wGrupo("/emit");
}

// Works on copies of municipality and UF, because AjustarMunicipio may change them. The fields and
// their checks below use the copies, so an alert speaks of what is in the XML and not of what the
// model holds.
void TNFeW::GerarEnderEmit() {
    auto& G = Gerador;
    const auto& en = NFe.Emit.EnderEmit;
    int cMun = en.cMun;
    std::string xMun = en.xMun, UF = en.UF;
    // The issuer counts as Brazilian whatever country its address holds, hence the fixed 1058
    // instead of cPais.
    AjustarMunicipio(cMun, xMun, UF, 1058);
    G.wGrupo("enderEmit", "C05");
    G.wCampo(tcStr, "C06", "xLgr", 2, 60, 1, en.xLgr, "Logradouro");
    G.wCampo(tcStr, "C07", "nro", 1, 60, 1, en.nro, "Número");
    G.wCampo(tcStr, "C08", "xCpl", 1, 60, 0, en.xCpl, "Complemento");
    G.wCampo(tcStr, "C09", "xBairro", 2, 60, 1, en.xBairro, "Bairro");
    G.wCampo(tcInt, "C10", "cMun", 1, 7, 1, cMun, "Código do município");
    if (!ValidarCodigoMunicipio(cMun)) G.wAlerta("C10", "cMun", "Código do município", MsgInvalido);
    G.wCampo(tcStr, "C11", "xMun", 2, 60, 1, xMun, "Nome do município");
    G.wCampo(tcStr, "C12", "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarUF(UF)) G.wAlerta("C12", "UF", "Sigla da UF", MsgInvalido);
    G.wCampo(tcInt, "C13", "CEP", 8, 8, 1, en.CEP, "Código do CEP");
    // The same fixed country as in the call above; only the country's name comes from the model.
    G.wCampo(tcInt, "C14", "cPais", 4, 4, 0, 1058, "Código do país");
    G.wCampo(tcStr, "C15", "xPais", 1, 60, 0, en.xPais, "Nome do país");
    G.wCampo(tcStr, "C16", "fone", 6, 14, 0, rtl::SomenteNumeros(en.fone), "Telefone");
    G.wGrupo("/enderEmit");
}

void TNFeW::GerarAvulsa() {
    const auto& a = NFe.Avulsa;
    // Written only if the CNPJ is more than blanks. GerarXml uses the same test to pick the
    // document number for the key, so the two have to stay alike: the key then carries this CNPJ
    // exactly when the group is present.
    if (rtl::TrimView(a.CNPJ).empty()) return;
    auto& G = Gerador;
    G.wGrupo("avulsa", "D01");
    G.wCampo(tcStr, "D02", "CNPJ", 14, 14, 1, a.CNPJ, "CNPJ do órgão emitente");
    G.wCampo(tcStr, "D03", "xOrgao", 1, 60, 1, a.xOrgao, "Órgão emitente");
    G.wCampo(tcStr, "D04", "matr", 1, 60, 1, a.matr, "Matrícula do agente do fisco");
    G.wCampo(tcStr, "D05", "xAgente", 1, 60, 1, a.xAgente, "Nome do agente do fisco");
    G.wCampo(tcStr, "D06", "fone", 6, 14, 0, rtl::SomenteNumeros(a.fone), "Telefone");
    G.wCampo(tcStr, "D07", "UF", 2, 2, 1, a.UF, "Sigla da UF");
    if (!ValidarUF(a.UF)) G.wAlerta("D07", "UF", "Sigla da UF", MsgInvalido);
    G.wCampo(tcStr, "D08", "nDAR", 1, 60, 0, a.nDAR, "Número do documento de arrecadação");
    G.wCampo(tcDat, "D09", "dEmi", 10, 10, 0, a.dEmi, "Data de emissão do documento de arrecadação");
    G.wCampo(tcDe2, "D10", "vDAR", 1, 15, 0, a.vDAR, "Valor total do documento de arrecadação");
    G.wCampo(tcStr, "D11", "repEmi", 1, 60, 1, a.repEmi, "Repartição fiscal emitente");
    G.wCampo(tcDat, "D12", "dPag", 10, 10, 0, a.dPag, "Data de pagamento do documento de arrecadação");
    G.wGrupo("/avulsa");
}

void TNFeW::GerarDest() {
    auto& G = Gerador;
    // Not const on purpose: layouts before 3.10 overwrite the model's indIEDest further down.
    auto& d = NFe.Dest;
    const bool nfe = NFe.Ide.modelo == 55;
    // The recipient's name is required for model 55 and optional for the others.
    const int ocNFe = nfe ? 1 : 0;
    G.wGrupo("dest", "E01");
    // The foreign identification takes the place of CNPJ or CPF when it is filled or when the
    // country is neither 0 nor 1058. An unset country thus counts as Brazil here. A foreign
    // address without identification still writes idEstrangeiro, whose smallest size is 0 for that
    // case.
    if (Versao(300) && (!d.idEstrangeiro.empty() || (d.EnderDest.cPais != 0 && d.EnderDest.cPais != 1058)))
        G.wCampo(tcStr, "E03a", "idEstrangeiro", 0, 20, 1, d.idEstrangeiro, "Identificação do destinatário no caso de comprador estrangeiro");
    else
        G.wCampoCNPJCPF("E02", "E03", d.CNPJCPF, nfe, true);
    // In homologation the fixed text replaces the name of every recipient, including one whose
    // name is empty.
    G.wCampo(tcStr, "E04", "xNome", 2, 60, ocNFe, NFe.Ide.tpAmb == taHomologacao ? std::string(NomeHomologacao) : d.xNome,
             "Razão social ou nome do destinatário");
    // Receives the UF after normalisation, which the IE check below needs; the address therefore
    // has to be written before the registration.
    std::string UFDest;
    // Model 55 needs an address; for other models it is written only if there is a street.
    if (nfe || !d.EnderDest.xLgr.empty()) GerarEnderDest(UFDest);
    // Layouts before 3.10 have no such indicator. The model's value is then set to inContribuinte,
    // so that an inIsento left there cannot suppress the IE in the next test.
    if (Versao(310))
        G.wCampo(tcStr, "E16a", "indIEDest", 1, 1, 1, IndicadorIEDestParaStr(d.indIEDest), "Indicador da IE do destinatário");
    else
        d.indIEDest = inContribuinte;
    // Exempt recipients get no IE field. For the others, layouts before 3.00 write it even when
    // empty, while later ones write it only when it is filled.
    if (d.indIEDest != inIsento && (!d.IE.empty() || !Versao(300))) {
        if (d.IE.empty()) {
            // The smallest size is 0 with the field required, which leaves room for an empty
            // element. By the test around it this is reached only before 3.00.
            G.wCampo(tcStr, "E17", "IE", 0, 14, 1, d.IE, "Inscrição Estadual do destinatário");
        } else if (d.IE == "ISENTO") {
            G.wCampo(tcStr, "E17", "IE", 0, 14, 1, d.IE, "Inscrição Estadual do destinatário");
        } else if (nfe || !rtl::TrimView(d.IE).empty()) {
            // Reached for real numbers: punctuation is dropped. For models other than 55 an IE of
            // blanks writes nothing.
            G.wCampo(tcStr, "E17", "IE", 0, 14, 1, rtl::SomenteNumeros(d.IE), "Inscrição Estadual do destinatário");
        }
        // Empty and "ISENTO" are legitimate values and are left out of the check. The number is
        // tested against the recipient's UF, not the issuer's.
        if (Opcoes.ValidarInscricoes && !d.IE.empty() && d.IE != "ISENTO" && !ValidarIE(d.IE, UFDest))
            G.wAlerta("E17", "IE", "Inscrição Estadual do destinatário", MsgInvalido);
    }
    G.wCampo(tcStr, "E18", "ISUF", 8, 9, 0, d.ISUF, "Inscrição na SUFRAMA");
    // An empty SUFRAMA number is no error, so it is tested only when filled.
    if (Opcoes.ValidarInscricoes && !d.ISUF.empty() && !ValidarSUFRAMA(d.ISUF))
        G.wAlerta("E18", "ISUF", "Inscrição na SUFRAMA", MsgInvalido);
    G.wCampo(tcStr, "E18a", "IM", 1, 15, 0, d.IM, "Inscrição Municipal do tomador do serviço");
    G.wCampo(tcStr, "E19", "email", 1, 60, 0, d.Email, "Email");
    G.wGrupo("/dest");
}

// Besides writing the address it returns through UFDest the UF that was really written, for the IE
// check of the caller.
void TNFeW::GerarEnderDest(std::string& UFDest) {
    auto& G = Gerador;
    const auto& en = NFe.Dest.EnderDest;
    int cMun = en.cMun;
    std::string xMun = en.xMun, UF = en.UF;
    // Uses the recipient's own country, unlike the issuer's address, so a foreign recipient is
    // normalised as such.
    AjustarMunicipio(cMun, xMun, UF, en.cPais);
    // Taken after the normalisation; copied earlier it would be the UF as entered and could differ
    // from the one in the XML.
    UFDest = UF;
    G.wGrupo("enderDest", "E05");
    G.wCampo(tcStr, "E06", "xLgr", 2, 60, 1, en.xLgr, "Logradouro");
    G.wCampo(tcStr, "E07", "nro", 1, 60, 1, en.nro, "Número");
    G.wCampo(tcStr, "E08", "xCpl", 1, 60, 0, en.xCpl, "Complemento");
    G.wCampo(tcStr, "E09", "xBairro", 1, 60, 1, en.xBairro, "Bairro");
    G.wCampo(tcInt, "E10", "cMun", 1, 7, 1, cMun, "Código do município");
    if (!ValidarCodigoMunicipio(cMun)) G.wAlerta("E10", "cMun", "Código do município", MsgInvalido);
    G.wCampo(tcStr, "E11", "xMun", 2, 60, 1, xMun, "Nome do município");
    G.wCampo(tcStr, "E12", "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarUF(UF)) G.wAlerta("E12", "UF", "Sigla da UF", MsgInvalido);
    G.wCampo(tcInt, "E13", "CEP", 8, 8, 0, en.CEP, "Código do CEP");
    G.wCampo(tcInt, "E14", "cPais", 2, 4, 0, en.cPais, "Código do país");
    // A country left at 0 is not checked. The check returns a status rather than a yes or no, and
    // only 1 counts as valid.
    if (en.cPais > 0 && ValidarCodigoPais(en.cPais) != 1) G.wAlerta("E14", "cPais", "Código do país", MsgInvalido);
    G.wCampo(tcStr, "E15", "xPais", 2, 60, 0, en.xPais, "Nome do país");
    G.wCampo(tcStr, "E16", "fone", 6, 14, 0, rtl::SomenteNumeros(en.fone), "Telefone");
    G.wGrupo("/enderDest");
}

// Serves both the pick-up and the delivery place, whose groups have the same fields and differ
// only in name and ID letter. Any prefix other than 'F' is written as entrega.
void TNFeW::GerarLocal(const TLocal& l, char prefixo) {
    // The street decides: without it the whole place is left out, even if other fields are filled.
    if (rtl::TrimView(l.xLgr).empty()) return;
    auto& G = Gerador;
    const bool retirada = prefixo == 'F';
    // Joins the group's letter and the field number, so id("02a") is "F02a" for pick-up and "G02a"
    // for delivery.
    auto id = [prefixo](const char* n) { return std::string(1, prefixo) + n; };
    // Copies, because the pick-up place may be normalised below. A delivery place is not: its
    // municipality and UF are written just as the model holds them.
    int cMun = l.cMun;
    std::string xMun = l.xMun, UF = l.UF;
    // The issuer is always in Brazil (enderEmit writes 1058 whatever the
    // model holds): an issuer's country left at 0 counts as 1058, so that a
    // pick-up place is not turned into "EXTERIOR".
    if (retirada) {
        const int pais = NFe.Emit.EnderEmit.cPais == 0 ? 1058 : NFe.Emit.EnderEmit.cPais;
        AjustarMunicipio(cMun, xMun, UF, pais);
    }
    G.wGrupo(retirada ? "retirada" : "entrega", id("01"));
    G.wCampoCNPJCPF(id("02"), id("02a"), l.CNPJCPF, true, false);
    G.wCampo(tcStr, id("02b"), "xNome", 2, 60, 0, l.xNome, "Razão social ou nome");
    G.wCampo(tcStr, id("03"), "xLgr", 2, 60, 1, l.xLgr, "Logradouro");
    G.wCampo(tcStr, id("04"), "nro", 1, 60, 1, l.nro, "Número");
    G.wCampo(tcStr, id("05"), "xCpl", 1, 60, 0, l.xCpl, "Complemento");
    G.wCampo(tcStr, id("06"), "xBairro", 1, 60, 1, l.xBairro, "Bairro");
    G.wCampo(tcInt, id("07"), "cMun", 1, 7, 1, cMun, "Código do município");
    if (!ValidarCodigoMunicipio(cMun)) G.wAlerta(id("07"), "cMun", "Código do município", MsgInvalido);
    G.wCampo(tcStr, id("08"), "xMun", 2, 60, 1, xMun, "Nome do município");
    G.wCampo(tcStr, id("09"), "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarUF(UF)) G.wAlerta(id("09"), "UF", "Sigla da UF", MsgInvalido);
    G.wCampo(tcInt, id("10"), "CEP", 8, 8, 0, l.CEP, "Código do CEP");
    G.wCampo(tcInt, id("11"), "cPais", 2, 4, 0, l.cPais, "Código do país");
    if (l.cPais > 0 && ValidarCodigoPais(l.cPais) != 1) G.wAlerta(id("11"), "cPais", "Código do país", MsgInvalido);
    G.wCampo(tcStr, id("12"), "xPais", 2, 60, 0, l.xPais, "Nome do país");
    G.wCampo(tcStr, id("13"), "fone", 6, 14, 0, rtl::SomenteNumeros(l.fone), "Telefone");
    G.wCampo(tcStr, id("14"), "email", 1, 60, 0, l.Email, "Email");
    // The word is written as it is and required. A number is reduced to its digits and optional;
    // without this split "ISENTO" would lose all its letters.
    if (l.IE == "ISENTO")
        G.wCampo(tcStr, id("15"), "IE", 0, 14, 1, l.IE, "Inscrição Estadual");
    else
        G.wCampo(tcStr, id("15"), "IE", 2, 14, 0, rtl::SomenteNumeros(l.IE), "Inscrição Estadual");
    G.wGrupo(retirada ? "/retirada" : "/entrega");
}

void TNFeW::GerarAutXML() {
    for (const auto& a : NFe.autXML) {
        Gerador.wGrupo("autXML", "G50");
        Gerador.wCampoCNPJCPF("G51", "G52", a.CNPJCPF, true, true);
        Gerador.wGrupo("/autXML");
    }
    // The limit is ten people or companies allowed to read the XML; the eleventh is written too,
    // but with an alert.
    if (NFe.autXML.Count() > 10) AlertaOcorrencias("G50", "autXML", "", 10);
}

// Pesticide prescriptions and the transit guide are alternatives: one entry in defensivo is enough
// for the guide to be ignored. With neither of them the group is not opened.
void TNFeW::GerarAgropecuario() {
    auto& G = Gerador;
    const auto& ag = NFe.agropecuario;
    if (ag.defensivo.Count() > 0) {
        G.wGrupo("agropecuario", "ZF01");
        for (const auto& d : ag.defensivo) {
            G.wGrupo("defensivo", "ZF02");
            G.wCampo(tcStr, "ZF03", "nReceituario", 1, 30, 1, d.nReceituario, "Número do receituário ou receita do defensivo");
            G.wCampo(tcStr, "ZF03a", "CPFRespTec", 1, 11, 1, d.CPFRespTec, "CPF do responsável técnico pelo receituário");
            G.wGrupo("/defensivo");
        }
        if (ag.defensivo.Count() > 20) AlertaOcorrencias("ZF02", "defensivo", "", 20);
        G.wGrupo("/agropecuario");
    } else if (ag.guiaTransito.tpGuia != tpgNenhum) {
        const auto& g = ag.guiaTransito;
        G.wGrupo("agropecuario", "ZF01");
        G.wGrupo("guiaTransito", "ZF04");
        G.wCampo(tcStr, "ZF06", "tpGuia", 0, 1, 1, TipoGuiaParaCodigo(g.tpGuia), "Tipo da guia");
        G.wCampo(tcStr, "ZF05", "UFGuia", 0, 2, 1, g.UFGuia, "UF de emissão da guia");
        G.wCampo(tcStr, "ZF07", "serieGuia", 1, 9, 0, g.serieGuia, "Série da guia");
        G.wCampo(tcStr, "ZF08", "nGuia", 1, 9, 1, g.nGuia, "Número da guia");
        G.wGrupo("/guiaTransito");
        G.wGrupo("/agropecuario");
    }
}

// ---------------------------------------------------------------------------
// Items

void TNFeW::GerarDet() {
    auto& G = Gerador;
    // The index only addresses the model. The number written in the XML is the item's own nItem,
    // so numbering the items is up to whoever fills the model.
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        auto& det = NFe.Det[i];
        G.wGrupo("det", "H01", {{"nItem", std::to_string(det.Prod.nItem)}});
        // Product, taxes, returned tax, extra text and notes stand in the layout's order.
        // GerarDetProd also changes the item, as it fills in blank GTINs.
        GerarDetProd(i);
        GerarImposto(i);
        // The returned percentage decides: an IPI amount for returned goods is not written while
        // pDevol is 0.
        if (Positivo(det.pDevol)) GerarImpostoDevol(i);
        G.wCampo(tcStr, "V01", "infAdProd", 1, 500, 0, det.infAdProd, "Informações adicionais do produto");
        GerarObsItem(i);
        G.wGrupo("/det");
    }
    // Checked once after the loop: 990 items give no alert, 991 give one, and all of them are in
    // the XML.
    if (NFe.Det.Count() > 990) AlertaOcorrencias("H02", "nItem", DescNumeroItem, 990);
}

// Writes the goods part of an item. The detail groups for imports, exports, batches, vehicles,
// medicines, weapons and fuel are called in between at their fixed places in the sequence and skip
// themselves when the item has no such data.
void TNFeW::GerarDetProd(int Index) {
    auto& G = Gerador;
    auto& det = NFe.Det[Index];
    auto& p = det.Prod;
    // Largest size for a percentage, matching FormatoValor4ou2: 7 characters hold "12.3456" and 5
    // hold "12.34".
    const int pMax = Usar_tcDe4 ? 7 : 5;
    G.wGrupo("prod", "I01");
    G.wCampo(tcStr, "I02", "cProd", 1, 60, 1, p.cProd, "Código do produto ou serviço");
    // Shared by the commercial and the taxable GTIN. It takes the value by reference that is not
    // const, because it stores the replacement text in the model and does not merely write it.
    auto gtin = [&](std::string& valor, std::string_view id, std::string_view tag) {
        // From 4.00 on a blank code becomes the "SEM GTIN" text; in older layouts it stays empty
        // and is written that way.
        if (Versao(400) && rtl::TrimView(valor).empty()) valor = SemGTIN;
        G.wCampo(tcStr, id, tag, 0, 14, 1, valor, "GTIN (Global Trade Item Number) do produto");
        // Empty and "SEM GTIN" mean that there is no code, so the check digit is tested only on
        // something that claims to be one.
        if (!valor.empty() && valor != SemGTIN && !ValidarGTIN(valor))
            G.wAlerta(id, tag, "GTIN (Global Trade Item Number) do produto", "Dígito verificador do GTIN inválido");
    };
    gtin(p.cEAN, "I03", "cEAN");
    G.wCampo(tcStr, "I03a", "cBarra", 3, 30, 0, p.cBarra, "Código de barras diferente do padrão GTIN");
    // Goes by the item's number and not by its position in the list: if no item has nItem 1, no
    // description is replaced.
    const bool homologacao = NFe.Ide.modelo == 65 && NFe.Ide.tpAmb == taHomologacao && p.nItem == 1;
    // Both sides are views, so the choice copies no text; the view of xProd holds because the
    // model lives longer than the call.
    G.wCampo(tcStr, "I04", "xProd", 1, 120, 1, homologacao ? ProdutoHomologacao : std::string_view(p.xProd),
             "Descrição do produto ou serviço");
    // Optional before 2.00 and required from then on.
    G.wCampo(tcStr, "I05", "NCM", 2, 8, Versao(200) ? 1 : 0, p.NCM, "Código NCM");
    // The digits of a code as a view of it where it holds nothing else.
    std::string digitos;
    {
        // The sizes 2 and 8 given to the field would also let 5 digits through; this count closes
        // the gap, so "8471" raises an alert while "00" and "84713012" do not. Only digits are
        // counted, so "8471.30.12" passes.
        const size_t n = rtl::SomenteNumeros(p.NCM, digitos).size();
        if (n != 2 && n != 8) G.wAlerta("I05", "NCM", "Código NCM", MsgInvalido);
    }
    for (const auto& nve : p.NVE) {
        G.wCampo(tcStr, "I05a", "NVE", 6, 6, 0, nve.NVE, "Nomenclatura de valor aduaneiro e estatístico");
        if (!ValidarNVE(nve.NVE)) G.wAlerta("I05a", "NVE", "Nomenclatura de valor aduaneiro e estatístico", MsgInvalido);
    }
    // Up to eight NVE codes per item; a ninth is written with an alert.
    if (p.NVE.Count() > 8) AlertaOcorrencias("I05a", "NVE", DescNumeroItem, 8);
    if (Versao(400)) {
        // Backs the view in the next line, which may point into it, so it has to live as long as
        // cest is in use.
        std::string memoriaCest;
        const std::string_view cest = rtl::SomenteNumeros(p.CEST, memoriaCest);
        // From 4.00 on the scale indicator and the manufacturer's CNPJ belong to the CEST: without
        // one they are not written, whatever the item holds.
        if (!cest.empty()) {
            G.wCampo(tcStr, "I05c", "CEST", 7, 7, 1, cest, "Código especificador da substituição tributária");
            if (p.indEscala != ieNenhum)
                G.wCampo(tcStr, "I05d", "indEscala", 1, 1, 0, IndEscalaParaStr(p.indEscala), "Indicador de produção em escala relevante");
            G.wCampo(tcStr, "I05e", "CNPJFab", 14, 14, 0, p.CNPJFab, "CNPJ do fabricante da mercadoria");
        }
        G.wCampo(tcStr, "I05f", "cBenef", 8, 10, 0, p.cBenef, "Código de benefício fiscal na UF");
        // One gCred per presumed credit, with percentage and amount side by side; both are taken
        // from the model, nothing is worked out here.
        for (const auto& c : p.CredPresumido) {
            G.wGrupo("gCred", "I05g");
            G.wCampo(tcStr, "I05h", "cCredPresumido", 8, 10, 1, c.cCredPresumido, "Código de benefício fiscal de crédito presumido");
            G.wCampo(FormatoValor4ou2, "I05i", "pCredPresumido", 1, pMax, 1, c.pCredPresumido, "Percentual do crédito presumido");
            G.wCampo(tcDe2, "I05j", "vCredPresumido", 1, 15, 1, c.vCredPresumido, "Valor do crédito presumido");
            G.wGrupo("/gCred");
        }
        // Four credits pass, the fifth brings an alert.
        if (p.CredPresumido.Count() > 4) AlertaOcorrencias("I05g", "gCred", DescNumeroItem, 4);
    } else {
        // Before 4.00 the CEST stands alone and is optional. The digits go in as a temporary that
        // lasts until the call ends.
        G.wCampo(tcStr, "I05w", "CEST", 7, 7, 0, rtl::SomenteNumeros(p.CEST), "Código especificador da substituição tributária");
    }
    G.wCampo(tcStr, "I06", "EXTIPI", 2, 3, 0, p.EXTIPI, "EX TIPI");
    // Reuses the buffer digitos. That works because no view from an earlier call is still held; a
    // view kept across this line might change under its reader.
    G.wCampo(tcEsp, "I08", "CFOP", 4, 4, 1, rtl::SomenteNumeros(p.CFOP, digitos), "Código fiscal de operações e prestações");
    G.wCampo(tcStr, "I09", "uCom", 1, 6, 1, p.uCom, "Unidade comercial");
    G.wCampo(tcDe4, "I10", "qCom", 0, 15, 1, p.qCom, "Quantidade comercial");
    // Unit prices may have up to ten decimals, so the size limit is 21 and not the 15 of an
    // amount.
    G.wCampo(FormatoValor10ou4, "I10a", "vUnCom", 0, 21, 1, p.vUnCom, "Valor unitário de comercialização");
    G.wCampo(tcDe2, "I11", "vProd", 0, 15, 1, p.vProd, "Valor total bruto dos produtos ou serviços");
    gtin(p.cEANTrib, "I12", "cEANTrib");
    G.wCampo(tcStr, "I12a", "cBarraTrib", 3, 30, 0, p.cBarraTrib, "Código de barras da unidade tributável");
    G.wCampo(tcStr, "I13", "uTrib", 1, 6, 1, p.uTrib, "Unidade tributável");
    G.wCampo(tcDe4, "I14", "qTrib", 0, 15, 1, p.qTrib, "Quantidade tributável");
    G.wCampo(FormatoValor10ou4, "I14a", "vUnTrib", 0, 21, 1, p.vUnTrib, "Valor unitário de tributação");
    G.wCampo(tcDe2, "I15", "vFrete", 0, 15, 0, p.vFrete, "Valor total do frete");
    G.wCampo(tcDe2, "I16", "vSeg", 0, 15, 0, p.vSeg, "Valor total do seguro");
    G.wCampo(tcDe2, "I17", "vDesc", 0, 15, 0, p.vDesc, "Valor do desconto");
    G.wCampo(tcDe2, "I17a", "vOutro", 0, 15, 0, p.vOutro, "Outras despesas acessórias");
    if (Versao(200)) G.wCodigo("I17b", "indTot", 1, 1, 1, IndicadorTotalParaStrVista(p.IndTot), "Indica se o valor do item entra no total da NF-e");
    // Import declarations and export details come after the total indicator and before the order
    // number; the sequence is fixed.
    GerarDetProdDI(Index);
    GerarDetProdDetExport(Index);
    G.wCampo(tcStr, "I30", "xPed", 1, 15, 0, p.xPed, "Número do pedido de compra");
    G.wCampo(tcStr, "I31", "nItemPed", 1, 6, 0, rtl::SomenteNumeros(p.nItemPed, digitos), "Item do pedido de compra");
    G.wCampo(tcStr, "I70", "nFCI", 36, 36, 0, p.nFCI, "Número de controle da FCI");
    // Batches have a group of their own from 4.00 on; before that they are part of the medicine
    // group, see GerarDetProdMed.
    if (Versao(400)) GerarDetProdRastro(Index);
    GerarDetProdVeicProd(Index);
    GerarDetProdMed(Index);
    GerarDetProdArma(Index);
    GerarDetProdComb(Index);
    G.wCampo(tcStr, "L109", "nRECOPI", 20, 20, 0, p.nRECOPI, "Número do RECOPI");
    // A number of blanks counts as missing and is not checked.
    if (!rtl::TrimView(p.nRECOPI).empty() && !ValidarNumeroRECOPI(p.nRECOPI))
        G.wAlerta("L109", "nRECOPI", "Número do RECOPI", MsgInvalido);
    G.wGrupo("/prod");
}

// Writes one DI per import declaration with its additions nested inside. An item without
// declarations writes nothing, since the loops have nothing to run over.
void TNFeW::GerarDetProdDI(int Index) {
    auto& G = Gerador;
    const auto& p = NFe.Det[Index].Prod;
    for (const auto& di : p.DI) {
        G.wGrupo("DI", "I18");
        G.wCampo(tcStr, "I19", "nDI", 1, 15, 1, di.nDi, "Número do documento de importação");
        G.wCampo(tcDat, "I20", "dDI", 10, 10, 1, di.dDi, "Data de registro do documento de importação");
        G.wCampo(tcStr, "I21", "xLocDesemb", 1, 60, 1, di.xLocDesemb, "Local de desembaraço");
        G.wCampo(tcStr, "I22", "UFDesemb", 2, 2, 1, di.UFDesemb, "Sigla da UF onde ocorreu o desembaraço");
        if (!ValidarUF(di.UFDesemb)) G.wAlerta("I22", "UFDesemb", "Sigla da UF onde ocorreu o desembaraço", MsgInvalido);
        G.wCampo(tcDat, "I23", "dDesemb", 10, 10, 1, di.dDesemb, "Data do desembaraço aduaneiro");
        // Transport route, AFRMM and the kind of intermediation exist from 3.00 on; before that
        // the declaration goes from the clearance date straight to the exporter.
        if (Versao(300)) {
            G.wCampo(tcStr, "I23a", "tpViaTransp", 1, 2, 1, TipoViaTranspParaStr(di.tpViaTransp), "Via de transporte internacional");
            // The AFRMM amount is required for sea transport and optional for the other routes.
            G.wCampo(tcDe2, "I23b", "vAFRMM", 0, 15, di.tpViaTransp == tvMaritima ? 1 : 0, di.vAFRMM, "Valor do AFRMM");
            G.wCampo(tcStr, "I23c", "tpIntermedio", 1, 1, 1, TipoIntermedioParaStr(di.tpIntermedio), "Forma de importação quanto a intermediação");
            G.wCampoCNPJCPF("I23d", "I23d1", di.CNPJ, false, true);
            G.wCampo(tcStr, "I23e", "UFTerceiro", 2, 2, 0, di.UFTerceiro, "Sigla da UF do adquirente ou encomendante");
            // The third party's UF is optional, so an empty one is not an error.
            if (!di.UFTerceiro.empty() && !ValidarUF(di.UFTerceiro))
                G.wAlerta("I23e", "UFTerceiro", "Sigla da UF do adquirente ou encomendante", MsgInvalido);
        }
        G.wCampo(tcStr, "I24", "cExportador", 1, 60, 1, di.cExportador, "Código do exportador");
        for (const auto& adi : di.adi) {
            G.wGrupo("adi", "I25");
            G.wCampo(tcInt, "I26", "nAdicao", 1, 3, 0, adi.nAdicao, "Número da adição");
            G.wCampo(tcInt, "I27", "nSeqAdic", 1, 5, 1, adi.nSeqAdi, "Número sequencial do item dentro da adição");
            G.wCampo(tcStr, "I28", "cFabricante", 1, 60, 1, adi.cFabricante, "Código do fabricante estrangeiro");
            G.wCampo(tcDe2, "I29", "vDescDI", 0, 15, 0, adi.vDescDI, "Valor do desconto do item da DI");
            G.wCampo(tcStr, "I29a", "nDraw", 1, 20, 0, adi.nDraw, "Número do ato concessório de drawback");
            if (!rtl::TrimView(adi.nDraw).empty() && !ValidarNumeroDrawback(adi.nDraw))
                G.wAlerta("I29a", "nDraw", "Número do ato concessório de drawback", MsgInvalido);
            G.wGrupo("/adi");
        }
        // Counted per declaration, inside the outer loop: each DI may have 999 additions of its
        // own.
        if (di.adi.Count() > 999) AlertaOcorrencias("I25", "adi", DescNumeroItem, 999);
        G.wGrupo("/DI");
    }
    // Counted per item: 100 declarations pass, the 101st is written with an alert.
    if (p.DI.Count() > 100) AlertaOcorrencias("I18", "DI", DescNumeroItem, 100);
}

// One detExport per entry, each with an optional drawback number and, for indirect exports, a
// nested exportInd.
void TNFeW::GerarDetProdDetExport(int Index) {
    auto& G = Gerador;
    const auto& p = NFe.Det[Index].Prod;
    for (const auto& ex : p.detExport) {
        G.wGrupo("detExport", "I50");
        G.wCampo(tcStr, "I51", "nDraw", 1, 20, 0, ex.nDraw, "Número do ato concessório de drawback");
        if (!rtl::TrimView(ex.nDraw).empty() && !ValidarNumeroDrawback(ex.nDraw))
            G.wAlerta("I51", "nDraw", "Número do ato concessório de drawback", MsgInvalido);
        // Either the export register or the NF-e key opens the group; the fields inside are then
        // all required and both numbers are checked, so giving only one of the two leads to an
        // alert for the other.
        if (!ex.nRE.empty() || !ex.chNFe.empty()) {
            G.wGrupo("exportInd", "I52");
            G.wCampo(tcStr, "I53", "nRE", 0, 12, 1, ex.nRE, "Número do registro de exportação");
            if (!ValidarNumeroRE(ex.nRE)) G.wAlerta("I53", "nRE", "Número do registro de exportação", MsgInvalido);
            const std::string chave = rtl::SomenteNumeros(ex.chNFe);
            G.wCampo(tcEsp, "I54", "chNFe", 44, 44, 1, chave, "Chave de acesso da NF-e recebida para exportação");
            if (!ValidarChaveAcesso(chave))
                G.wAlerta("I54", "chNFe", "Chave de acesso da NF-e recebida para exportação", MsgInvalido);
            G.wCampo(tcDe4, "I55", "qExport", 0, 15, 1, ex.qExport, "Quantidade do item realmente exportado");
            G.wGrupo("/exportInd");
        }
        G.wGrupo("/detExport");
    }
    if (p.detExport.Count() > 500) AlertaOcorrencias("I50", "detExport", DescNumeroItem, 500);
}

// Batch data of an item, one group per batch. GerarDetProd calls it from 4.00 on, so no version
// test is needed here.
void TNFeW::GerarDetProdRastro(int Index) {
    auto& G = Gerador;
    const auto& p = NFe.Det[Index].Prod;
    for (const auto& r : p.rastro) {
        G.wGrupo("rastro", "I80");
        G.wCampo(tcStr, "I81", "nLote", 1, 20, 1, r.nLote, "Número do lote do produto");
        G.wCampo(tcDe3, "I82", "qLote", 0, 11, 1, r.qLote, "Quantidade de produto no lote");
        G.wCampo(tcDat, "I83", "dFab", 10, 10, 1, r.dFab, "Data de fabricação ou produção");
        G.wCampo(tcDat, "I84", "dVal", 10, 10, 1, r.dVal, "Data de validade");
        G.wCampo(tcStr, "I85", "cAgreg", 1, 20, 0, r.cAgreg, "Código de agregação");
        G.wGrupo("/rastro");
    }
    if (p.rastro.Count() > 500) AlertaOcorrencias("I80", "rastro", DescNumeroItem, 500);
}

void TNFeW::GerarDetProdVeicProd(int Index) {
    auto& G = Gerador;
    const auto& v = NFe.Det[Index].Prod.veicProd;
    // The chassis number is the sign of a vehicle: if it is blank, the other vehicle fields are
    // ignored.
    if (rtl::TrimView(v.chassi).empty()) return;
    G.wGrupo("veicProd", "J01");
    G.wCampo(tcStr, "J02", "tpOp", 1, 1, 1, TipoOperacaoParaStr(v.tpOP), "Tipo da operação");
    G.wCampo(tcStr, "J03", "chassi", 17, 17, 1, v.chassi, "Chassi do veículo");
    G.wCampo(tcStr, "J04", "cCor", 1, 4, 1, v.cCor, "Cor");
    G.wCampo(tcStr, "J05", "xCor", 1, 40, 1, v.xCor, "Descrição da cor");
    G.wCampo(tcStr, "J06", "pot", 1, 4, 1, v.pot, "Potência do motor");
    // The same model value goes under another tag in old layouts: cilin with 1 to 4 characters
    // from 2.00 on, CM3 with exactly 4 before.
    if (Versao(200))
        G.wCampo(tcStr, "J07", "cilin", 1, 4, 1, v.Cilin, "Cilindradas");
    else
        G.wCampo(tcStr, "J07", "CM3", 4, 4, 1, v.Cilin, "Cilindradas");
    G.wCampo(tcStr, "J08", "pesoL", 0, 9, 1, v.pesoL, "Peso líquido");
    G.wCampo(tcStr, "J09", "pesoB", 0, 9, 1, v.pesoB, "Peso bruto");
    G.wCampo(tcStr, "J10", "nSerie", 0, 9, 1, v.nSerie, "Serial (série)");
    G.wCampo(tcStr, "J11", "tpComb", 1, 2, 1, v.tpComb, "Tipo de combustível");
    G.wCampo(tcStr, "J12", "nMotor", 0, 21, 1, v.nMotor, "Número do motor");
    // Again one value with two tags: CMT from 2.00 on, CMKG with a fixed size of 9 before.
    if (Versao(200))
        G.wCampo(tcStr, "J13", "CMT", 1, 9, 1, v.CMT, "Capacidade máxima de tração");
    else
        G.wCampo(tcStr, "J13", "CMKG", 9, 9, 1, v.CMT, "Capacidade máxima de tração");
    G.wCampo(tcStr, "J14", "dist", 0, 4, 1, v.dist, "Distância entre eixos");
    G.wCampo(tcInt, "J16", "anoMod", 0, 4, 1, v.anoMod, "Ano modelo de fabricação");
    G.wCampo(tcInt, "J17", "anoFab", 0, 4, 1, v.anoFab, "Ano de fabricação");
    G.wCampo(tcStr, "J18", "tpPint", 0, 1, 1, v.tpPint, "Tipo de pintura");
    G.wCampo(tcInt, "J19", "tpVeic", 0, 2, 1, v.tpVeic, "Tipo de veículo");
    G.wCampo(tcInt, "J20", "espVeic", 0, 1, 1, v.espVeic, "Espécie de veículo");
    G.wCampo(tcStr, "J21", "VIN", 0, 1, 1, v.VIN, "Condição do VIN");
    G.wCampo(tcStr, "J22", "condVeic", 0, 1, 1, CondicaoVeiculoParaStr(v.condVeic), "Condição do veículo");
    G.wCampo(tcStr, "J23", "cMod", 0, 6, 1, v.cMod, "Código marca modelo");
    if (Versao(200)) {
        G.wCampo(tcStr, "J24", "cCorDENATRAN", 0, 2, 1, v.cCorDENATRAN, "Código da cor DENATRAN");
        G.wCampo(tcInt, "J25", "lota", 1, 3, 1, v.lota, "Capacidade máxima de lotação");
        G.wCampo(tcInt, "J26", "tpRest", 1, 1, 1, v.tpRest, "Restrição");
    }
    G.wGrupo("/veicProd");
}

// One group per medicine entry, whose content depends on the layout version: the ANVISA code from
// 4.00 on, batch data before. The maximum consumer price is common to both.
void TNFeW::GerarDetProdMed(int Index) {
    auto& G = Gerador;
    const auto& p = NFe.Det[Index].Prod;
    for (const auto& m : p.med) {
        G.wGrupo("med", "K01");
        if (Versao(400)) {
            G.wCampo(tcStr, "K01a", "cProdANVISA", 6, 13, 1, m.cProdANVISA, "Código de produto da ANVISA");
            // The sizes 6 to 13 let in the six letters of "ISENTO". Another text of six
            // characters, such as "123456", fits the sizes as well but is not a code, so it gets
            // an alert here.
            if (rtl::Length(m.cProdANVISA) == 6 && m.cProdANVISA != "ISENTO")
                G.wAlerta("K01a", "cProdANVISA", "Código de produto da ANVISA", "Valor inválido.");
            G.wCampo(tcStr, "K01b", "xMotivoIsencao", 1, 255, 0, m.xMotivoIsencao, "Motivo da isenção da ANVISA");
        } else {
            G.wCampo(tcStr, "K02", "nLote", 1, 20, 1, m.nLote, "Número do lote do medicamento");
            G.wCampo(tcDe3, "K03", "qLote", 0, 11, 1, m.qLote, "Quantidade de produtos no lote");
            G.wCampo(tcDat, "K04", "dFab", 10, 10, 1, m.dFab, "Data de fabricação");
            G.wCampo(tcDat, "K05", "dVal", 10, 10, 1, m.dVal, "Data de validade");
        }
        G.wCampo(tcDe2, "K06", "vPMC", 0, 15, 1, m.vPMC, "Preço máximo consumidor");
        G.wGrupo("/med");
    }
    // The limit depends on the version too: one medicine per item from 4.00 on, when batches live
    // in rastro, and 500 before.
    const int maximo = Versao(400) ? 1 : 500;
    if (p.med.Count() > maximo) AlertaOcorrencias("K01", "med", DescNumeroItem, maximo);
}

// One group per weapon; an item without weapons writes nothing.
void TNFeW::GerarDetProdArma(int Index) {
    auto& G = Gerador;
    const auto& p = NFe.Det[Index].Prod;
    for (const auto& a : p.arma) {
        G.wGrupo("arma", "L01");
        G.wCampo(tcStr, "L02", "tpArma", 1, 1, 1, TipoArmaParaStr(a.tpArma), "Indicador do tipo de arma de fogo");
        G.wCampo(tcStr, "L03", "nSerie", 1, 15, 1, a.nSerie, "Número de série da arma");
        G.wCampo(tcStr, "L04", "nCano", 1, 15, 1, a.nCano, "Número de série do cano");
        G.wCampo(tcStr, "L05", "descr", 1, 256, 1, a.descr, "Descrição completa da arma");
        G.wGrupo("/arma");
    }
    if (p.arma.Count() > 500) AlertaOcorrencias("L01", "arma", DescNumeroItem, 500);
}

void TNFeW::GerarDetProdComb(int Index) {
    auto& G = Gerador;
    const auto& c = NFe.Det[Index].Prod.comb;
    // The ANP code marks an item as fuel: without a code above 0 the whole group is left out.
    if (c.cProdANP <= 0) return;
    G.wGrupo("comb", "L01");
    G.wCampo(tcInt, "L102", "cProdANP", 9, 9, 1, c.cProdANP, "Código de produto da ANP");
    if (Versao(400)) {
        G.wCampo(tcStr, "LA03", "descANP", 2, 95, 1, c.descANP, "Descrição do produto conforme ANP");
        // The shares of LPG and natural gas and the starting value are written for this product
        // code only; for other fuels the values in the model are ignored.
        if (c.cProdANP == 210203001) {
            // Writes one share. Up to 99.9999 four decimals fit the limit of 7 characters, but 100
            // would become "100.0000" with 8. Exactly 100 is therefore written with two decimals,
            // "100.00", which takes 6.
            auto parcela = [&](std::string_view id, std::string_view tag, Currency v, std::string_view desc) {
                if (v == Currency(100))
                    G.wCampo(tcDe2, id, tag, 1, 7, 0, v, desc);
                else
                    G.wCampo(tcDe4, id, tag, 1, 7, 1, v, desc);
            };
            parcela("LA03a", "pGLP", c.pGLP, "Percentual do GLP derivado do petróleo");
            parcela("LA03b", "pGNn", c.pGNn, "Percentual de gás natural nacional");
            parcela("LA03c", "pGNi", c.pGNi, "Percentual de gás natural importado");
            G.wCampo(tcDe2, "LA03d", "vPart", 1, 15, 1, c.vPart, "Valor de partida");
        }
    } else {
        G.wCampo(tcDe4, "L102a", "pMixGN", 0, 6, 0, c.pMixGN, "Percentual de gás natural para o produto GLP");
    }
    if (!rtl::TrimView(c.CODIF).empty()) G.wCampo(tcEsp, "L103", "CODIF", 0, 21, 1, c.CODIF, "Código de autorização / registro do CODIF");
    // Quantity at ambient temperature only if it is not zero; a negative one is written too, as
    // the test is not Positivo.
    if (!c.qTemp.IsZero()) G.wCampo(tcDe4, "L104", "qTemp", 1, 16, 1, c.qTemp, "Quantidade de combustível faturada à temperatura ambiente");

    // Kept as a function because CIDE stands in two places: after UFCons in the current form,
    // before ICMSComb in the old one. It writes nothing unless one of its three amounts is
    // positive.
    auto cide = [&]() {
        if (!(Positivo(c.CIDE.qBCProd) || Positivo(c.CIDE.vAliqProd) || Positivo(c.CIDE.vCIDE))) return;
        G.wGrupo("CIDE", "L105");
        G.wCampo(tcDe4, "L106", "qBCProd", 1, 16, 1, c.CIDE.qBCProd, "BC da CIDE");
        G.wCampo(tcDe4, "L107", "vAliqProd", 1, 15, 1, c.CIDE.vAliqProd, "Valor da alíquota da CIDE");
        G.wCampo(tcDe2, "L108", "vCIDE", 1, 15, 1, c.CIDE.vCIDE, "Valor da CIDE");
        G.wGrupo("/CIDE");
    };
    // Writes the UF and checks it. Shared by the current form, where it stands directly in comb,
    // and by the old ICMSCons group.
    auto ufCons = [&](const std::string& uf) {
        G.wCampo(tcStr, "L120", "UFCons", 2, 2, 1, uf, "Sigla da UF de consumo");
        if (!ValidarUF(uf)) G.wAlerta("L120", "UFcons", "Sigla da UF de consumo", MsgInvalido);
    };
    // True if the model holds ICMS amounts of the old fuel groups.
    const bool antigos = Positivo(c.ICMS.vBCICMS) || Positivo(c.ICMS.vICMS) || Positivo(c.ICMS.vBCICMSST) ||
                         Positivo(c.ICMS.vICMSST) || Positivo(c.ICMSInter.vBCICMSSTDest) ||
                         Positivo(c.ICMSInter.vICMSSTDest) || Positivo(c.ICMSCons.vBCICMSSTCons);
    // The current form is used from 2.00 on in any case, and before 2.00 when there are no old
    // amounts. So the old ICMSComb group needs both: a layout below 2.00 and at least one positive
    // amount.
    if (Versao(200) || !antigos) {
        ufCons(c.UFcons);
        cide();
        // Pump readings need a nozzle number above 0; without one the readings are ignored.
        if (c.encerrante.nBico > 0) {
            const auto& e = c.encerrante;
            G.wGrupo("encerrante", "LA11");
            G.wCampo(tcInt, "LA12", "nBico", 1, 3, 1, e.nBico, "Número de identificação do bico");
            G.wCampo(tcInt, "LA13", "nBomba", 1, 3, 0, e.nBomba, "Número de identificação da bomba");
            G.wCampo(tcInt, "LA14", "nTanque", 1, 3, 1, e.nTanque, "Número de identificação do tanque");
            G.wCampo(tcDe3, "LA15", "vEncIni", 1, 15, 1, e.vEncIni, "Valor do encerrante no início do abastecimento");
            G.wCampo(tcDe3, "LA16", "vEncFin", 1, 15, 1, e.vEncFin, "Valor do encerrante no final do abastecimento");
            G.wGrupo("/encerrante");
        }
        G.wCampo(tcDe4, "LA17", "pBio", 1, 7, 0, c.pBio, "Percentual do índice de mistura do biodiesel");
        for (const auto& o : c.origComb) {
            G.wGrupo("origComb", "LA18");
            G.wCampo(tcStr, "LA19", "indImport", 1, 1, 1, IndImportParaStr(o.indImport), "Indicador de importação");
            G.wCampo(tcInt, "LA20", "cUFOrig", 2, 2, 1, o.cUFOrig, "Código da UF de origem do produtor ou do importador");
            G.wCampo(tcDe4, "LA21", "pOrig", 1, 7, 1, o.pOrig, "Percentual originário para a UF");
            G.wGrupo("/origComb");
        }
        // Thirty origins per item pass without an alert.
        if (c.origComb.Count() > 30) AlertaOcorrencias("LA18", "origComb", DescNumeroItem, 30);
    } else {
        cide();
        G.wGrupo("ICMSComb", "L109");
        G.wCampo(tcDe2, "L110", "vBCICMS", 1, 15, 1, c.ICMS.vBCICMS, "BC do ICMS");
        G.wCampo(tcDe2, "L111", "vICMS", 1, 15, 1, c.ICMS.vICMS, "Valor do ICMS");
        G.wCampo(tcDe2, "L112", "vBCICMSST", 1, 15, 1, c.ICMS.vBCICMSST, "BC do ICMS ST retido");
        G.wCampo(tcDe2, "L113", "vICMSST", 1, 15, 1, c.ICMS.vICMSST, "Valor do ICMS ST retido");
        G.wGrupo("/ICMSComb");
        // Only for deals between states: one of the two amounts for the destination UF has to be
        // positive.
        if (Positivo(c.ICMSInter.vBCICMSSTDest) || Positivo(c.ICMSInter.vICMSSTDest)) {
            G.wGrupo("ICMSInter", "L114");
            G.wCampo(tcDe2, "L115", "vBCICMSSTDest", 1, 15, 1, c.ICMSInter.vBCICMSSTDest, "BC do ICMS ST da UF destino");
            G.wCampo(tcDe2, "L116", "vICMSSTDest", 1, 15, 1, c.ICMSInter.vICMSSTDest, "Valor do ICMS ST da UF destino");
            G.wGrupo("/ICMSInter");
        }
        // A consumption UF alone is enough to open this group; the amounts are then written as
        // zero.
        if (Positivo(c.ICMSCons.vBCICMSSTCons) || Positivo(c.ICMSCons.vICMSSTCons) ||
            !rtl::TrimView(c.ICMSCons.UFcons).empty()) {
            G.wGrupo("ICMSCons", "L117");
            G.wCampo(tcDe2, "L118", "vBCICMSSTCons", 1, 15, 1, c.ICMSCons.vBCICMSSTCons, "BC do ICMS ST da UF de consumo");
            G.wCampo(tcDe2, "L119", "vICMSSTCons", 1, 15, 1, c.ICMSCons.vICMSSTCons, "Valor do ICMS ST da UF de consumo");
            ufCons(c.ICMSCons.UFcons);
            G.wGrupo("/ICMSCons");
        }
    }
    G.wGrupo("/comb");
}

// Gathers the taxes of one item. An item is either a service or goods, which decides between ISSQN
// and the pair ICMS and II; PIS and COFINS apply to both.
void TNFeW::GerarImposto(int Index) {
    auto& G = Gerador;
    const auto& imp = NFe.Det[Index].Imposto;
    G.wGrupo("imposto", "M01");
    G.wCampo(tcDe2, "M02", "vTotTrib", 1, 15, 0, imp.vTotTrib, "Valor aproximado total de tributos");
    // An item is a service if its ISSQN situation is set or, above 3.00, if it has a service code.
    // With 300 the code alone is not enough, with 310 it is.
    const bool servico = imp.ISSQN.cSitTrib != ISSQNcSitTribVazio || (FVersaoNum > 300 && !imp.ISSQN.cListServ.empty());
    if (servico) {
        // A service may carry IPI from 3.00 on, and it then stands before ISSQN; for goods it
        // stands between ICMS and II.
        if (Versao(300)) GerarIPI(Index);
        GerarISSQN(Index);
    } else {
        GerarICMS(Index);
        GerarIPI(Index);
        GerarII(Index);
    }
    // The substitution groups directly follow the tax they belong to.
    GerarPIS(Index);
    GerarPISST(Index);
    GerarCOFINS(Index);
    GerarCOFINSST(Index);
    // The sharing percentage decides about the group for the destination UF: at zero the other
    // values of that group are not written.
    if (Positivo(imp.ICMSUFDest.pICMSInterPart)) GerarICMSUFDest(Index);
    G.wGrupo("/imposto");
}

// ---------------------------------------------------------------------------
// ICMS

namespace {

// A group by its end tag ("/name") and its layout ID.
struct TGrupoNomeado {
    // Views of string literals in the tables below, which live as long as the program, so copying
    // this struct is cheap and leaves nothing dangling.
    std::string_view Fim, Id;
    // The start tag is the end tag without its first character: "/ICMS00" gives "ICMS00". Storing
    // only the end tag keeps the pair matched. Fim must not be empty, or the size would wrap
    // around below zero.
    std::string_view Nome() const { return {Fim.data() + 1, Fim.size() - 1}; }
};

// The fields of an item's ICMS group, in the layout's order: the group of
// the normal regime (by CST) or of the Simples Nacional (by CSOSN), made of
// the pieces they share.
class TGrupoICMS {
public:
    // Keeps references to the writer and to the item's ICMS, so an object may not outlive the
    // item; GerarICMS creates one per item on the stack. Version, format and sizes are fixed here,
    // which keeps the class independent of TNFeW.
    TGrupoICMS(TGerador& g, const TICMS& i, int versao, TpcnTipoCampo p, int maximo, bool forcar938, bool forcar906)
        : G(g), icms(i), versao_(versao), P(p), pMax(maximo), v400(versao >= 400), v310(versao >= 310),
          forcar938_(forcar938), forcar906_(forcar906) {}

    void RegimeNormal() const;
    void SimplesNacional() const;

private:
    // "At least this version": with 310 stored, Versao(300) and Versao(310) hold and Versao(400)
    // does not.
    bool Versao(int minimo) const { return versao_ >= minimo; }
    bool Forcar938() const { return forcar938_; }
    bool Forcar906() const { return forcar906_; }

    void modBC() const { G.wCodigo("N13", "modBC", 1, 1, 1, DeterminacaoBaseIcmsParaStrVista(icms.modBC), "Modalidade de determinação da BC do ICMS"); }
    void vBC() const { G.wCampo(tcDe2, "N15", "vBC", 1, 15, 1, icms.vBC, "Valor da BC do ICMS"); }
    void pICMS() const { G.wCampo(P, "N16", "pICMS", 1, pMax, 1, icms.pICMS, "Alíquota do imposto"); }
    void vICMS() const { G.wCampo(tcDe2, "N17", "vICMS", 1, 15, 1, icms.vICMS, "Valor do ICMS"); }
    // Whether the reduction is required depends on the tax situation: CST 20, 51 and 70 pass 1,
    // CST 90 and CSOSN 900 pass 0.
    void pRedBC(int oc) const { G.wCampo(P, "N14", "pRedBC", 1, pMax, oc, icms.pRedBC, "Percentual da redução de BC"); }
    // The ICMS ST fields shared by several groups. The flag fixes the added margin at two decimals
    // and 5 characters, as CST 90 and its sharing variant ask for; otherwise the margin follows
    // the format of the other percentages.
    void blocoST(bool pMVAde2) const {
        G.wCodigo("N18", "modBCST", 1, 1, 1, DeterminacaoBaseIcmsSTParaStrVista(icms.modBCST), "Modalidade de determinação da BC do ICMS ST");
        if (pMVAde2)
            G.wCampo(tcDe2, "N19", "pMVAST", 1, 5, 0, icms.pMVAST, "Percentual da margem de valor adicionado do ICMS ST");
        else
            G.wCampo(P, "N19", "pMVAST", 1, pMax, 0, icms.pMVAST, "Percentual da margem de valor adicionado do ICMS ST");
        G.wCampo(P, "N20", "pRedBCST", 1, pMax, 0, icms.pRedBCST, "Percentual da redução de BC do ICMS ST");
        G.wCampo(tcDe2, "N21", "vBCST", 1, 15, 1, icms.vBCST, "Valor da BC do ICMS ST");
        G.wCampo(P, "N22", "pICMSST", 1, pMax, 1, icms.pICMSST, "Alíquota do imposto do ICMS ST");
        G.wCampo(tcDe2, "N23", "vICMSST", 1, 15, 1, icms.vICMSST, "Valor do ICMS ST");
    }
    // The poverty fund part of ICMS ST, known from 4.00 on. One positive value is enough to write
    // all three; oc says whether they count as required.
    void blocoFCPST(int oc) const {
        if (!(v400 && (Positivo(icms.vBCFCPST) || Positivo(icms.pFCPST) || Positivo(icms.vFCPST)))) return;
        G.wCampo(tcDe2, "N23a", "vBCFCPST", 1, 15, oc, icms.vBCFCPST, "Valor da BC do FCP retido por ST");
        G.wCampo(P, "N23b", "pFCPST", 1, pMax, oc, icms.pFCPST, "Percentual do FCP retido por ST");
        G.wCampo(tcDe2, "N23d", "vFCPST", 1, 15, oc, icms.vFCPST, "Valor do FCP retido por ST");
    }
    // The fund part of the item's own ICMS, with the same rule as blocoFCPST. CST 00 does not use
    // it, because that group has no field for the fund's base.
    void blocoFCP(int oc) const {
        if (!(v400 && (Positivo(icms.vBCFCP) || Positivo(icms.pFCP) || Positivo(icms.vFCP)))) return;
        G.wCampo(tcDe2, "N17a", "vBCFCP", 1, 15, oc, icms.vBCFCP, "Valor da BC do FCP");
        G.wCampo(P, "N17b", "pFCP", 1, pMax, oc, icms.pFCP, "Percentual do Fundo de Combate à Pobreza (FCP)");
        G.wCampo(tcDe2, "N17c", "vFCP", 1, 15, oc, icms.vFCP, "Valor do Fundo de Combate à Pobreza (FCP)");
    }
    // The caller passes the version test, because the groups differ: CST 20, 30 and 90 ask for
    // 3.10, CST 70 for 3.00. Without a relieved amount the reason is not written either.
    void blocoDESON(bool condicaoVersao) const {
        if (!(condicaoVersao && Positivo(icms.vICMSDeson))) return;
        G.wCampo(tcDe2, "N27a", "vICMSDeson", 1, 15, 1, icms.vICMSDeson, "Valor do ICMS desonerado");
        G.wCampo(tcStr, "N28", "motDesICMS", 1, 2, 1, MotivoDesoneracaoParaStr(icms.motDesICMS), "Motivo da desoneração do ICMS");
        if (v400) G.wCampo(tcStr, "N28b", "indDeduzDeson", 1, 1, 0, IndicadorExParaStr(icms.indDeduzDeson), "Indica se o valor do ICMS desonerado é deduzido");
    }
    // Relief of ICMS ST, used by CST 10, 70 and 90 from 4.00 on. Amount and reason go together.
    void blocoSTDESON() const {
        if (!(v400 && Positivo(icms.vICMSSTDeson))) return;
        G.wCampo(tcDe2, "N33a", "vICMSSTDeson", 1, 15, 1, icms.vICMSSTDeson, "Valor do ICMS ST desonerado");
        G.wCampo(tcStr, "N33b", "motDesICMSST", 1, 2, 1, MotivoDesoneracaoParaStr(icms.motDesICMSST), "Motivo da desoneração do ICMS ST");
    }
    // ICMS ST retained earlier, for CST 60 and CSOSN 500. With no positive value the block is left
    // out, unless Forcar938 asks for it: then it is written with its zeros.
    void blocoRET() const {
        if (!(Positivo(icms.vBCSTRet) || Positivo(icms.pST) || Positivo(icms.vICMSSubstituto) ||
              Positivo(icms.vICMSSTRet) || Forcar938()))
            return;
        G.wCampo(tcDe2, "N26", "vBCSTRet", 1, 15, 1, icms.vBCSTRet, "Valor da BC do ICMS ST retido");
        if (v400) {
            G.wCampo(P, "N26a", "pST", 1, pMax, 1, icms.pST, "Alíquota suportada pelo consumidor final");
            // The substitute's own ICMS becomes a required field only when the block is forced;
            // otherwise it is optional.
            G.wCampo(tcDe2, "N26b", "vICMSSubstituto", 1, 15, Forcar938() ? 1 : 0, icms.vICMSSubstituto, "Valor do ICMS próprio do substituto");
        }
        G.wCampo(tcDe2, "N27", "vICMSSTRet", 1, 15, 1, icms.vICMSSTRet, "Valor do ICMS ST retido");
    }
    // Fund retained earlier by substitution. The ID of the last field is a parameter because the
    // groups number it differently: "N27d" for CST 60 and CSOSN 500, "N27c" for the ICMSST group.
    // Callers that need a version limit test it themselves.
    void blocoFCPSTRet(int oc, std::string_view idValor) const {
        if (!(Positivo(icms.vBCFCPSTRet) || Positivo(icms.pFCPSTRet) || Positivo(icms.vFCPSTRet))) return;
        G.wCampo(tcDe2, "N27a", "vBCFCPSTRet", 1, 15, oc, icms.vBCFCPSTRet, "Valor da BC do FCP retido anteriormente por ST");
        G.wCampo(P, "N27b", "pFCPSTRet", 1, pMax, oc, icms.pFCPSTRet, "Percentual do FCP retido anteriormente por ST");
        G.wCampo(tcDe2, idValor, "vFCPSTRet", 1, 15, oc, icms.vFCPSTRet, "Valor do FCP retido anteriormente por ST");
    }
    // Effective base and tax for sales to a final consumer. As in blocoRET, a forced block writes
    // zeros; here the switch is Forcar906. All four fields are required once the block is opened.
    void blocoEFET() const {
        if (!(Positivo(icms.pRedBCEfet) || Positivo(icms.vBCEfet) || Positivo(icms.pICMSEfet) ||
              Positivo(icms.vICMSEfet) || Forcar906()))
            return;
        G.wCampo(P, "N34", "pRedBCEfet", 1, pMax, 1, icms.pRedBCEfet, "Percentual de redução da base de cálculo efetiva");
        G.wCampo(tcDe2, "N35", "vBCEfet", 1, 15, 1, icms.vBCEfet, "Valor da base de cálculo efetiva");
        G.wCampo(P, "N36", "pICMSEfet", 1, pMax, 1, icms.pICMSEfet, "Alíquota do ICMS efetiva");
        G.wCampo(tcDe2, "N37", "vICMSEfet", 1, 15, 1, icms.vICMSEfet, "Valor do ICMS efetivo");
    }
    // Left out only if both values are missing: a UF without percentage, or the reverse, writes
    // both fields.
    void pBCOpUFST() const {
        if (icms.UFST.empty() && icms.pBCOp.IsZero()) return;
        G.wCampo(P, "N25", "pBCOp", 1, pMax, 1, icms.pBCOp, "Percentual da BC operação própria");
        G.wCampo(tcStr, "N24", "UFST", 2, 2, 1, icms.UFST, "UF para qual é devido o ICMS ST");
    }
    // The origin is optional for some situations of the Simples Nacional, so the caller decides.
    void orig(int oc) const {
        G.wCodigo("N11", "orig", 1, 1, oc, OrigemMercadoriaParaStrVista(icms.orig), "Origem da mercadoria");
    }
    void cst() const { G.wCodigo("N12", "CST", 2, 2, 1, CSTICMSParaStrVista(icms.CST), "Tributação do ICMS"); }
    // Rate and amount of the credit that the buyer may use, for CSOSN 101, 201 and 900.
    void credSN() const {
        G.wCampo(P, "N29", "pCredSN", 1, pMax, 1, icms.pCredSN, "Alíquota aplicável de cálculo do crédito (Simples Nacional)");
        G.wCampo(tcDe2, "N30", "vCredICMSSN", 1, 15, 1, icms.vCredICMSSN, "Valor do crédito do ICMS que pode ser aproveitado");
    }

    TGerador& G;
    // A reference into the model, not a copy; the values are read at the moment each field is
    // written.
    const TICMS& icms;
    const int versao_;
    const TpcnTipoCampo P;
    // Has to suit P: 7 with four decimals, 5 with two. GerarICMS sets both from the same version
    // test.
    const int pMax;
    // The version tests are worked out once, since the blocks ask for them repeatedly.
    const bool v400, v310, forcar938_, forcar906_;
};

// Two switches over the same CST: the first chooses the group's name, the second its fields. A new
// CST has to be added to both. One that is missing from the first goes into a group named plain
// "ICMS", and one missing from the second gets just origin and CST.
void TGrupoICMS::RegimeNormal() const {
    // The group by the CST.
    TGrupoNomeado n{"/ICMS", "N"};
    switch (icms.CST) {
        case cst00: n = {"/ICMS00", "N02"}; break;
        case cst10: n = {"/ICMS10", "N03"}; break;
        case cst20: n = {"/ICMS20", "N04"}; break;
        case cst30: n = {"/ICMS30", "N05"}; break;
        // Three situations share one group; the CST field inside tells them apart, so CST 41 gives
        // ICMS40 with CST 41.
        case cst40: case cst41: case cst50: n = {"/ICMS40", "N06"}; break;
        case cst51: n = {"/ICMS51", "N07"}; break;
        case cst60: n = {"/ICMS60", "N08"}; break;
        case cst70: n = {"/ICMS70", "N09"}; break;
        case cst80: n = {"/ICMS80", "N10"}; break;
        case cst81: n = {"/ICMS81", "N11"}; break;
        case cst90: n = {"/ICMS90", "N12"}; break;
        // The sharing variants of CST 10 and 90 have a common group and write the same two digits
        // as their base CST would, if the conversion says so; the group name marks the sharing.
        case cstPart10: case cstPart90: n = {"/ICMSPart", "N10a"}; break;
        case cstRep41: n = {"/ICMSST", "N10b"}; break;
        // The one case whose group depends on the version: transfer of retained ST with CST 60
        // goes into ICMSST from 4.00 on and into ICMS60 before.
        case cstRep60: n = v400 ? TGrupoNomeado{"/ICMSST", "N10b"} : TGrupoNomeado{"/ICMS60", "N10b"}; break;
        case cst02: n = {"/ICMS02", "N13"}; break;
        case cst15: n = {"/ICMS15", "N14"}; break;
        case cst53: n = {"/ICMS53", "N15"}; break;
        case cst61: n = {"/ICMS61", "N16"}; break;
        default: break;
    }
    G.wGrupo(n.Nome(), n.Id);
    orig(1);
    cst();
    switch (icms.CST) {
        case cst00:
            modBC(); vBC(); pICMS(); vICMS();
            // Rate or amount of the fund opens the pair; a filled base alone does not, as this
            // group has no field for it.
            if (v400 && (Positivo(icms.pFCP) || Positivo(icms.vFCP))) {
                G.wCampo(P, "N17b", "pFCP", 1, pMax, 1, icms.pFCP, "Percentual do Fundo de Combate à Pobreza (FCP)");
                G.wCampo(tcDe2, "N17c", "vFCP", 1, 15, 1, icms.vFCP, "Valor do Fundo de Combate à Pobreza (FCP)");
            }
            break;
        case cst10:
        case cstPart10:
            modBC(); vBC();
            // Only the sharing variant has a base reduction here, and with two decimals in every
            // version.
            if (icms.CST == cstPart10) G.wCampo(tcDe2, "N14", "pRedBC", 1, 5, 0, icms.pRedBC, "Percentual da redução de BC");
            pICMS(); vICMS();
            // CST 10 and its sharing variant run through the same lines; the fund and the ST
            // relief belong to the plain CST 10, percentage of own operation and UF to the
            // variant.
            if (icms.CST == cst10) blocoFCP(1);
            blocoST(false);
            blocoFCPST(1);
            if (icms.CST == cstPart10) pBCOpUFST();
            if (icms.CST == cst10) blocoSTDESON();
            break;
        case cst20:
            // The reduction stands before the base here, while CST 90 writes it after the base.
            // The order of these calls is the order of the elements.
            modBC(); pRedBC(1); vBC(); pICMS(); vICMS();
            blocoFCP(1);
            blocoDESON(v310);
            break;
        // No ICMS of its own in this group: it goes from the CST straight to the ST fields.
        case cst30:
            blocoST(false);
            blocoFCPST(1);
            blocoDESON(v310);
            break;
        case cst40:
        case cst41:
        case cst50:
            if (v310) {
                // No relieved amount, no fields: the group then holds just origin and CST, which
                // is the usual case for exempt goods.
                if (Positivo(icms.vICMSDeson)) {
                    G.wCampo(tcDe2, "N13a", "vICMSDeson", 1, 15, 1, icms.vICMSDeson, "Valor do ICMS desonerado");
                    G.wCampo(tcStr, "N13b", "motDesICMS", 1, 2, 1, MotivoDesoneracaoParaStr(icms.motDesICMS), "Motivo da desoneração do ICMS");
                    if (v400) G.wCampo(tcStr, "N13c", "indDeduzDeson", 1, 1, 0, IndicadorExParaStr(icms.indDeduzDeson), "Indica se o valor do ICMS desonerado é deduzido");
                }
            } else {
                // Before 3.10 the relieved amount had no field of its own and goes out as vICMS,
                // with the reason only next to a positive amount.
                G.wCampo(tcDe2, "N17", "vICMS", 1, 15, 0, icms.vICMS, "Valor do ICMS");
                if (Positivo(icms.vICMS))
                    G.wCampo(tcStr, "N28", "motDesICMS", 1, 1, 0, MotivoDesoneracaoParaStr(icms.motDesICMS), "Motivo da desoneração do ICMS");
            }
            break;
        case cst51:
            // Deferral allows the base mode to be missing, so it is written only if it is set.
            if (icms.modBC != dbiNenhum) modBC();
            pRedBC(1);
            G.wCampo(tcStr, "N14a", "cBenefRBC", 8, 10, 0, icms.cBenefRBC, "Código de benefício fiscal na UF aplicado ao item");
            vBC(); pICMS();
            // Tax of the operation, deferred share and amount deferred come first, then what is
            // still due in vICMS. For example 180.00 with a deferral of 50% has 90.00 deferred and
            // 90.00 due. The model has to hold these results; nothing is calculated here.
            G.wCampo(tcDe2, "N16a", "vICMSOp", 1, 15, 1, icms.vICMSOp, "Valor do ICMS da operação");
            G.wCampo(P, "N16b", "pDif", 1, pMax, 1, icms.pDif, "Percentual do diferimento");
            G.wCampo(tcDe2, "N16c", "vICMSDif", 1, 15, 1, icms.vICMSDif, "Valor do ICMS diferido");
            vICMS();
            blocoFCP(1);
            // The deferred part of the fund has a test of its own, so it can appear without the
            // plain fund fields and the other way round.
            if (v400 && (Positivo(icms.pFCPDif) || Positivo(icms.vFCPDif) || Positivo(icms.vFCPEfet))) {
                G.wCampo(P, "N17d", "pFCPDif", 1, pMax, 1, icms.pFCPDif, "Percentual do diferimento do FCP");
                G.wCampo(tcDe2, "N17e", "vFCPDif", 1, 15, 1, icms.vFCPDif, "Valor do FCP diferido");
                G.wCampo(tcDe2, "N17f", "vFCPEfet", 1, 15, 0, icms.vFCPEfet, "Valor efetivo do FCP");
            }
            break;
        case cst60:
            // Before 2.00 the retained values go under the tags of ordinary ST and are required;
            // later layouts have separate tags, written through blocoRET.
            if (!Versao(200)) {
                G.wCampo(tcDe2, "N21", "vBCST", 1, 15, 1, icms.vBCST, "Valor da BC do ICMS ST");
                G.wCampo(tcDe2, "N23", "vICMSST", 1, 15, 1, icms.vICMSST, "Valor do ICMS ST");
            } else {
                blocoRET();
                // Retained fund and effective values do not exist in this group before 4.00, so
                // even a forced blocoEFET writes nothing there.
                if (v400) {
                    blocoFCPSTRet(1, "N27d");
                    blocoEFET();
                }
            }
            break;
        case cst70:
            // The fullest of the groups: own ICMS with reduction, then ST, then both kinds of
            // relief, each with its fund part directly behind it.
            modBC(); pRedBC(1); vBC(); pICMS(); vICMS();
            blocoFCP(1);
            blocoST(false);
            blocoFCPST(1);
            blocoDESON(Versao(300));
            blocoSTDESON();
            break;
        case cst90:
        case cstPart90:
            // CST 90 covers any other case, so its own part and its ST part are each optional.
            // Rate or reduction alone do not open the own part; base or amount do.
            if (Positivo(icms.vBC) || Positivo(icms.vICMS)) {
                modBC(); vBC(); pRedBC(0); pICMS(); vICMS();
            }
            if (icms.CST == cst90) blocoFCP(0);
            // A rate is enough to open the ST part here, in contrast to CSOSN 900, which looks at
            // base and amount only.
            if (Positivo(icms.vBCST) || Positivo(icms.vICMSST) || Positivo(icms.pICMSST)) {
                blocoST(true);
                blocoFCPST(0);
            }
            if (icms.CST == cst90) blocoDESON(v310);
            if (icms.CST == cstPart90) pBCOpUFST();
            if (icms.CST == cst90) blocoSTDESON();
            break;
        case cstRep41:
        case cstRep60:
            // These fields are required, so they are written directly and not through blocoRET,
            // which would leave them out at zero.
            G.wCampo(tcDe2, "N26", "vBCSTRet", 1, 15, 1, icms.vBCSTRet, "Valor do ICMS ST retido na UF remetente");
            if (v400) {
                G.wCampo(P, "N26a", "pST", 1, pMax, Forcar938() ? 1 : 0, icms.pST, "Alíquota suportada pelo consumidor final");
                G.wCampo(tcDe2, "N26b", "vICMSSubstituto", 1, 15, Forcar938() ? 1 : 0, icms.vICMSSubstituto, "Valor do ICMS próprio do substituto");
            }
            G.wCampo(tcDe2, "N27", "vICMSSTRet", 1, 15, 1, icms.vICMSSTRet, "Valor do ICMS ST retido na UF remetente");
            blocoFCPSTRet(0, "N27c");
            G.wCampo(tcDe2, "N31", "vBCSTDest", 1, 15, 1, icms.vBCSTDest, "Valor da BC do ICMS ST da UF destino");
            G.wCampo(tcDe2, "N32", "vICMSSTDest", 1, 15, 1, icms.vICMSSTDest, "Valor do ICMS ST da UF destino");
            blocoEFET();
            break;
        case cst02:
            // Single-phase taxation works with a quantity and a rate in reais per unit, so there
            // is neither a base in money nor a percentage in this group.
            G.wCampo(tcDe4, "N15", "qBCMono", 1, 15, 1, icms.qBCMono, "Quantidade tributada");
            G.wCampo(tcDe4, "N15", "adRemICMS", 1, 5, 1, icms.adRemICMS, "Alíquota ad rem do imposto");
            G.wCampo(tcDe2, "N17", "vICMSMono", 1, 15, 1, icms.vICMSMono, "Valor do ICMS próprio");
            break;
        case cst15:
            G.wCampo(tcDe4, "N15", "qBCMono", 1, 15, 1, icms.qBCMono, "Quantidade tributada");
            G.wCampo(tcDe4, "N15", "adRemICMS", 1, 5, 1, icms.adRemICMS, "Alíquota ad rem do imposto");
            G.wCampo(tcDe2, "N17", "vICMSMono", 1, 15, 1, icms.vICMSMono, "Valor do ICMS próprio");
            // The same three values once more, this time for the part withheld for later stages.
            G.wCampo(tcDe4, "N15", "qBCMonoReten", 1, 15, 1, icms.qBCMonoReten, "Quantidade tributada sujeita a retenção");
            G.wCampo(tcDe4, "N15", "adRemICMSReten", 1, 5, 1, icms.adRemICMSReten, "Alíquota ad rem do imposto com retenção");
            G.wCampo(tcDe2, "N17", "vICMSMonoReten", 1, 15, 1, icms.vICMSMonoReten, "Valor do ICMS com retenção");
            // Reduction and its reason go together and appear only if the reduction is not zero.
            if (!icms.pRedAdRem.IsZero()) {
                G.wCampo(tcDe2, "N17", "pRedAdRem", 1, 5, 1, icms.pRedAdRem, "Percentual de redução do valor da alíquota ad rem");
                G.wCampo(tcStr, "N33b", "motRedAdRem", 1, 1, 1, MotRedAdRemParaStr(icms.motRedAdRem), "Motivo da redução do ad rem");
            }
            break;
        case cst53:
            // With deferral only the quantity is required; rate, amounts and deferral percentage
            // may be missing.
            G.wCampo(tcDe4, "N15", "qBCMono", 1, 15, 1, icms.qBCMono, "Quantidade tributada");
            G.wCampo(tcDe4, "N15", "adRemICMS", 1, 5, 0, icms.adRemICMS, "Alíquota ad rem do imposto");
            G.wCampo(tcDe2, "N17", "vICMSMonoOp", 1, 15, 0, icms.vICMSMonoOp, "Valor do ICMS da operação");
            G.wCampo(tcDe4, "N17", "pDif", 1, 15, 0, icms.pDif, "Percentual do diferimento");
            G.wCampo(tcDe2, "N17", "vICMSMonoDif", 1, 15, 0, icms.vICMSMonoDif, "Valor do ICMS diferido");
            G.wCampo(tcDe2, "N17", "vICMSMono", 1, 15, 0, icms.vICMSMono, "Valor do ICMS próprio devido");
            break;
        case cst61:
            // For fuel whose tax was already withheld: all three values refer to that earlier
            // stage.
            G.wCampo(tcDe4, "N15", "qBCMonoRet", 1, 15, 1, icms.qBCMonoRet, "Quantidade tributada retida anteriormente");
            G.wCampo(tcDe4, "N15", "adRemICMSRet", 1, 5, 1, icms.adRemICMSRet, "Alíquota ad rem do imposto retido anteriormente");
            G.wCampo(tcDe2, "N17", "vICMSMonoRet", 1, 15, 1, icms.vICMSMonoRet, "Valor do ICMS retido anteriormente");
            break;
        default: break;
    }
    // Closes the group with the stored end tag, so the closing name cannot differ from the one
    // opened above.
    G.wGrupo(n.Fim);
}

// Counterpart of RegimeNormal for companies under the Simples Nacional: again a switch for the
// name and one for the fields, to be kept in step.
void TGrupoICMS::SimplesNacional() const {
    // The group by the CSOSN.
    TGrupoNomeado n{"/ICMSSN", "N"};
    switch (icms.CSOSN) {
        case csosn101: n = {"/ICMSSN101", "N10c"}; break;
        // Four situations without any further fields share one group; the second switch has no
        // case for them, so only origin and CSOSN are written.
        case csosn102: case csosn103: case csosn300: case csosn400: n = {"/ICMSSN102", "N10d"}; break;
        case csosn201: n = {"/ICMSSN201", "N10e"}; break;
        case csosn202: case csosn203: n = {"/ICMSSN202", "N10f"}; break;
        case csosn500: n = {"/ICMSSN500", "N10g"}; break;
        case csosn900: n = {"/ICMSSN900", "N10h"}; break;
        default: break;
    }
    G.wGrupo(n.Nome(), n.Id);
    const bool origOpcional = icms.CSOSN == csosn102 || icms.CSOSN == csosn103 || icms.CSOSN == csosn300 ||
                              icms.CSOSN == csosn400 || icms.CSOSN == csosn900;
    // The origin is optional for the four situations of the ICMSSN102 group and for 900, and
    // required for the rest.
    orig(origOpcional ? 0 : 1);
    G.wCodigo("N12a", "CSOSN", 3, 3, 1, CSOSNParaStrVista(icms.CSOSN), "Código de situação da operação - Simples Nacional");
    switch (icms.CSOSN) {
        case csosn101: credSN(); break;
        // 201 is 202 plus the credit: the same ST fields, followed by rate and amount of the
        // credit.
        case csosn201: blocoST(false); blocoFCPST(1); credSN(); break;
        case csosn202:
        case csosn203: blocoST(false); blocoFCPST(1); break;
        case csosn500:
            blocoRET();
            // As with CST 60, the retained fund and the effective values need 4.00.
            if (v400) {
                blocoFCPSTRet(1, "N27d");
                blocoEFET();
            }
            break;
        case csosn900:
            // Like CST 90, everything in 900 is optional: own tax, ST and credit are tested
            // separately and any combination may appear.
            if (Positivo(icms.vBC) || Positivo(icms.vICMS)) {
                modBC(); vBC(); pRedBC(0); pICMS(); vICMS();
            }
            if (Positivo(icms.vBCST) || Positivo(icms.vICMSST)) {
                blocoST(false);
                blocoFCPST(1);
            }
            // Only the rate opens the credit part; an amount without a rate is not written.
            if (Positivo(icms.pCredSN)) credSN();
            break;
        default: break;
    }
    G.wGrupo(n.Fim);
}

}  // namespace

// Chooses between the two ICMS structures and lends the item's data to a TGrupoICMS for the time
// of the call.
void TNFeW::GerarICMS(int Index) {
    const TICMS& icms = NFe.Det[Index].Imposto.ICMS;
    const TGrupoICMS grupo(Gerador, icms, FVersaoNum, FormatoValor4ou2, Usar_tcDe4 ? 7 : 5, Forcar938(), Forcar906());
    Gerador.wGrupo("ICMS", "N01");
    // Single-phase fuel taxation exists only as a CST, so these four go to RegimeNormal even for
    // an issuer under the Simples Nacional.
    const bool monofasico = icms.CST == cst02 || icms.CST == cst15 || icms.CST == cst53 || icms.CST == cst61;
    // An issuer over the revenue limit of the Simples uses the CST structure like one of the
    // normal regime; the remaining CRT values use CSOSN.
    if (monofasico || NFe.Emit.CRT == crtSimplesExcessoReceita || NFe.Emit.CRT == crtRegimeNormal)
        grupo.RegimeNormal();
    else
        grupo.SimplesNacional();
    Gerador.wGrupo("/ICMS");
}

// ---------------------------------------------------------------------------
// Other item taxes

void TNFeW::GerarIPI(int Index) {
    // IPI is written for model 55 only.
    if (NFe.Ide.modelo != 55) return;
    auto& G = Gerador;
    auto& ipi = NFe.Det[Index].Imposto.IPI;
    // The four situations that have a calculation; the rest go into IPINT with nothing but their
    // CST.
    const bool tributado = ipi.CST == ipi00 || ipi.CST == ipi49 || ipi.CST == ipi50 || ipi.CST == ipi99;
    // Untaxed situations appear only if the option asks for them.
    if (!tributado && !Opcoes.GerarTagIPIparaNaoTributado) return;
    // Recognises an IPI that was never filled in: no framing code, CST 00 and all amounts at zero.
    // It has to stand before the default of "999" below, because it relies on the framing code
    // still being empty.
    if (ipi.cEnq.empty() && ipi.CST == ipi00 && ipi.vBC.IsZero() && ipi.qUnid.IsZero() && ipi.vUnid.IsZero() &&
        ipi.pIPI.IsZero() && ipi.vIPI.IsZero())
        return;
    const int pMax = Usar_tcDe4 ? 7 : 5;
    G.wGrupo("IPI", "O01");
    if (!Versao(400)) G.wCampo(tcStr, "O02", "clEnq", 1, 5, 0, ipi.clEnq, "Classe de enquadramento do IPI para cigarros e bebidas");
    G.wCampo(tcStr, "O03", "CNPJProd", 14, 14, 0, ipi.CNPJProd, "CNPJ do produtor da mercadoria");
    G.wCampo(tcStr, "O04", "cSelo", 1, 60, 0, ipi.cSelo, "Código do selo de controle IPI");
    G.wCampo(tcInt, "O05", "qSelo", 1, 12, 0, ipi.qSelo, "Quantidade de selo de controle");
    // The framing code is a required field of three digits. The default is stored in the model, so
    // later readers see "999" as well.
    if (ipi.cEnq.empty()) ipi.cEnq = "999";
    G.wCampo(tcStr, "O06", "cEnq", 3, 3, 1, ipi.cEnq, "Código de enquadramento legal do IPI");
    if (!tributado) {
        G.wGrupo("IPINT", "O08");
        G.wCodigo("O09", "CST", 2, 2, 1, CSTIPIParaStrVista(ipi.CST), "Código da situação tributária do IPI");
        G.wGrupo("/IPINT");
    } else {
        // Either part being filled is enough, as the sum of the two is tested: a rate of 10 with a
        // base of 0 counts as taxation by value.
        const bool porValor = Positivo(ipi.pIPI + ipi.vBC);
        const bool porQuantidade = Positivo(ipi.vUnid + ipi.qUnid);
        if (porValor && porQuantidade)
            G.wAlerta("O07", "IPITrib", "IPI Tributável",
                      "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>");
        G.wGrupo("IPITrib", "O07");
        G.wCodigo("O09", "CST", 2, 2, 1, CSTIPIParaStrVista(ipi.CST), "Código da situação tributária do IPI");
        // Quantity decides: with both kinds filled the quantity fields are written, next to the
        // alert above. With neither filled, base and rate are written as zeros.
        if (!porQuantidade) {
            G.wCampo(tcDe2, "O10", "vBC", 1, 15, 1, ipi.vBC, "Valor da BC do IPI");
            G.wCampo(FormatoValor4ou2, "O13", "pIPI", 1, pMax, 1, ipi.pIPI, "Alíquota do IPI");
        } else {
            G.wCampo(tcDe4, "O11", "qUnid", 1, 16, 1, ipi.qUnid, "Quantidade total na unidade padrão para tributação");
            G.wCampo(tcDe4, "O12", "vUnid", 1, 15, 1, ipi.vUnid, "Valor por unidade tributável");
        }
        G.wCampo(tcDe2, "O14", "vIPI", 1, 15, 1, ipi.vIPI, "Valor do IPI");
        G.wGrupo("/IPITrib");
    }
    G.wGrupo("/IPI");
}

void TNFeW::GerarII(int Index) {
    const auto& det = NFe.Det[Index];
    const auto& ii = det.Imposto.II;
    // An import's CFOP starts with 3 (its first digit, whatever is written around it).
    const std::string_view cfop = det.Prod.CFOP;
    // Looks for the first digit instead of the first character, so "3.102" and " 3102" are both
    // recognised as 3.
    const auto digito = std::find_if(cfop.begin(), cfop.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The group is left out only if no amount is positive and the CFOP is not an import. An import
    // without any amount still gets it, filled with zeros. The test against end() guards a CFOP
    // without digits.
    if (!Positivo(ii.vBc) && !Positivo(ii.vDespAdu) && !Positivo(ii.vII) && !Positivo(ii.vIOF) &&
        (digito == cfop.end() || *digito != '3'))
        return;
    auto& G = Gerador;
    G.wGrupo("II", "P01");
    G.wCampo(tcDe2, "P02", "vBC", 1, 15, 1, ii.vBc, "Valor BC do imposto de importação");
    G.wCampo(tcDe2, "P03", "vDespAdu", 1, 15, 1, ii.vDespAdu, "Valor das despesas aduaneiras");
    G.wCampo(tcDe2, "P04", "vII", 1, 15, 1, ii.vII, "Valor do imposto de importação");
    G.wCampo(tcDe2, "P04", "vIOF", 1, 15, 1, ii.vIOF, "Valor do IOF");
    G.wGrupo("/II");
}

namespace {

// PIS and COFINS share their layout; this view reads either one.
struct TPisCofins {
    // Derived from cstTexto after the struct has been filled; the branches compare this number,
    // the XML gets the text.
    int cst;   // the numeric CST code
    std::string_view cstTexto;
    // Here p is the percentage and v the tax amount, copied from pPIS and vPIS or from pCOFINS and
    // vCOFINS.
    Currency vBC, p, v, qBCProd, vAliqProd;
};

}  // namespace

// Copies the chosen tax into a common view and then follows one path for both. The flag also
// chooses tags, IDs and texts, so a rule changed here changes for PIS and COFINS alike.
void TNFeW::GerarPISOuCOFINS(int Index, bool cofins) {
    auto& G = Gerador;
    const auto& imp = NFe.Det[Index].Imposto;
    TPisCofins x;
    if (cofins) {
        x = {0, CSTCOFINSParaStrVista(imp.COFINS.CST), imp.COFINS.vBC, imp.COFINS.pCOFINS, imp.COFINS.vCOFINS,
             imp.COFINS.qBCProd, imp.COFINS.vAliqProd};
    } else {
        x = {0, CSTPISParaStrVista(imp.PIS.CST), imp.PIS.vBC, imp.PIS.pPIS, imp.PIS.vPIS, imp.PIS.qBCProd,
             imp.PIS.vAliqProd};
    }
    // "01" gives 1 and "49" gives 49. Text that is not a number gives 0, which fits none of the
    // branches below, so that only the outer group would be written.
    x.cst = CodigoInt(x.cstTexto);
    // Codes 4 to 9 carry no amounts, so zeros are normal for them and say nothing about missing
    // data.
    const bool naoTributado = x.cst >= 4 && x.cst <= 9;
    // Model 55 always has the group. Other models leave it out if all amounts are zero, except for
    // codes 4 to 9, 49 and 99, which are meaningful without amounts: code 1 with zeros is skipped,
    // code 7 with zeros is written.
    if (NFe.Ide.modelo != 55 && x.vBC.IsZero() && x.p.IsZero() && x.v.IsZero() && x.qBCProd.IsZero() &&
        x.vAliqProd.IsZero() && !naoTributado && x.cst != 49 && x.cst != 99)
        return;
    const int pMax = Usar_tcDe4 ? 7 : 5;
    // The layout IDs (alerts only) and the groups' names, as constants.
    static constexpr std::string_view kIdsPIS[] = {"", "Q01", "Q02", "Q03", "Q04", "Q05",
                                                   "Q06", "Q07", "Q08", "Q09", "Q10", "Q11"};
    static constexpr std::string_view kIdsCOFINS[] = {"", "S01", "S02", "S03", "S04", "S05",
                                                      "S06", "S07", "S08", "S09", "S10", "S11"};
    struct TGrupos {
        std::string_view Nome, Aliq, Qtde, NT, Outr, FimNome, FimAliq, FimQtde, FimNT, FimOutr;
    };
    static constexpr TGrupos kPIS{"PIS", "PISAliq", "PISQtde", "PISNT", "PISOutr",
                                  "/PIS", "/PISAliq", "/PISQtde", "/PISNT", "/PISOutr"};
    static constexpr TGrupos kCOFINS{"COFINS", "COFINSAliq", "COFINSQtde", "COFINSNT", "COFINSOutr",
                                     "/COFINS", "/COFINSAliq", "/COFINSQtde", "/COFINSNT", "/COFINSOutr"};
    const TGrupos& g = cofins ? kCOFINS : kPIS;
    // Slot 0 of the tables is a filler, so that id(1) is "Q01" or "S01". The two taxes number
    // their fields differently: the amount is number 9 for PIS, giving "Q09", and number 11 for
    // COFINS, giving "S11".
    auto id = [cofins](int n) { return cofins ? kIdsCOFINS[n] : kIdsPIS[n]; };
    // Field numbers of CST, vBC, p, qBCProd, vAliqProd, v.
    const int nCST = 6, nBC = 7, nP = 8, nQ = cofins ? 9 : 10, nAliq = cofins ? 10 : 11, nV = cofins ? 11 : 9;
    const std::string_view tagP = cofins ? "pCOFINS" : "pPIS";
    const std::string_view tagV = cofins ? "vCOFINS" : "vPIS";
    // Descriptions (alerts only) of CST, vBC, percentage, rate in reais and value.
    const std::string_view dCST = cofins ? "Código de situação tributária do COFINS" : "Código de situação tributária do PIS";
    const std::string_view dBC = cofins ? "Valor da base de cálculo do COFINS" : "Valor da base de cálculo do PIS";
    const std::string_view dP = cofins ? "Alíquota do COFINS (em percentual)" : "Alíquota do PIS (em percentual)";
    const std::string_view dAliq = cofins ? "Alíquota do COFINS (em reais)" : "Alíquota do PIS (em reais)";
    const std::string_view dV = cofins ? "Valor do COFINS" : "Valor do PIS";
    auto campoCST = [&]() { G.wCodigo(id(nCST), "CST", 2, 2, 1, x.cstTexto, dCST); };
    // Taxation by percentage: base and rate, whose format and size depend on the version.
    auto porValor = [&]() {
        G.wCampo(tcDe2, id(nBC), "vBC", 1, 15, 1, x.vBC, dBC);
        G.wCampo(FormatoValor4ou2, id(nP), tagP, 1, pMax, 1, x.p, dP);
    };
    // Taxation by quantity: units sold and a rate in reais per unit, with four decimals in every
    // version.
    auto porQuantidade = [&]() {
        G.wCampo(tcDe4, id(nQ), "qBCProd", 1, 16, 1, x.qBCProd, "Quantidade vendida");
        G.wCampo(tcDe4, id(nAliq), "vAliqProd", 1, 15, 1, x.vAliqProd, dAliq);
    };
    auto valor = [&]() { G.wCampo(tcDe2, id(nV), tagV, 1, 15, 1, x.v, dV); };

    G.wGrupo(g.Nome, id(1));
    // The code decides about the inner group: 1 and 2 by percentage, 3 by quantity, 4 to 9 without
    // amounts, 49 and above as other operations with either kind of calculation.
    if (x.cst == 1 || x.cst == 2) {
        G.wGrupo(g.Aliq, id(2));
        campoCST(); porValor(); valor();
        G.wGrupo(g.FimAliq);
    } else if (x.cst == 3) {
        G.wGrupo(g.Qtde, id(3));
        campoCST(); porQuantidade(); valor();
        G.wGrupo(g.FimQtde);
    } else if (naoTributado) {
        G.wGrupo(g.NT, id(4));
        campoCST();
        G.wGrupo(g.FimNT);
    } else if (x.cst >= 49) {
        // Here both kinds of calculation are possible and the amounts tell which one applies.
        // Quantity wins if both are filled, with an alert; if neither is, base and rate go out as
        // zeros.
        const bool quantidade = Positivo(x.vAliqProd + x.qBCProd);
        if (Positivo(x.p + x.vBC) && quantidade)
            G.wAlerta(id(5), g.Outr, "Grupo PIS outras operações",
                      "As TAG <vBC> e <" + std::string(tagP) +
                          "> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>");
        G.wGrupo(g.Outr, id(5));
        campoCST();
        if (!quantidade)
            porValor();
        else
            porQuantidade();
        valor();
        G.wGrupo(g.FimOutr);
    }
    G.wGrupo(g.FimNome);
}

// Substitution variant of GerarPISOuCOFINS. There is no CST in this group, so the form is chosen
// by the amounts alone.
void TNFeW::GerarPISSTOuCOFINSST(int Index, bool cofins) {
    auto& G = Gerador;
    const auto& imp = NFe.Det[Index].Imposto;
    // Copies of the five amounts, because the two taxes name their fields differently; from here
    // on the code no longer cares which one it handles.
    Currency vBC, p, q, aliq, v;
    bool indicador;
    if (cofins) {
        const auto& c = imp.COFINSST;
        vBC = c.vBC; p = c.pCOFINS; q = c.qBCProd; aliq = c.vAliqProd; v = c.vCOFINS;
        // True if the user stated whether the amount is part of the document's total.
        indicador = c.indSomaCOFINSST != iscNenhum;
    } else {
        const auto& c = imp.PISST;
        vBC = c.vBc; p = c.pPis; q = c.qBCProd; aliq = c.vAliqProd; v = c.vPIS;
        indicador = c.indSomaPISST != ispNenhum;
    }
    // Unlike the main tax, the substitution group is left out for every model when nothing is
    // positive.
    if (!Positivo(vBC) && !Positivo(p) && !Positivo(q) && !Positivo(aliq) && !Positivo(v)) return;
    const std::string indicadorTexto = cofins ? IndSomaCOFINSSTParaStr(imp.COFINSST.indSomaCOFINSST)
                                              : IndSomaPISSTParaStr(imp.PISST.indSomaPISST);
    const int pMax = Usar_tcDe4 ? 7 : 5;
    const std::string nome = cofins ? "COFINSST" : "PISST";
    const char l = cofins ? 'T' : 'R';
    // Builds "R03" or "T03" from letter, zero and number, which fits because the field numbers
    // stay below 10.
    auto id = [l](int n) { return std::string(1, l) + "0" + std::to_string(n); };
    const std::string tagP = cofins ? "pCOFINS" : "pPIS";
    const std::string tagV = cofins ? "vCOFINS" : "vPIS";
    const std::string desc = cofins ? "Grupo de COFINS Substituição Tributária" : "Grupo PIS outras operações";
    // Percentage and quantity exclude each other; filling both raises an alert.
    const bool porValor = Positivo(p + vBC), porQuantidade = Positivo(aliq + q);
    if (porValor && porQuantidade)
        G.wAlerta(id(1), nome, desc,
                  "As TAG <vBC> e <" + tagP + "> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>");
    // Common end of both forms: the indicator is the last field and exists from 4.00 on, then the
    // group is closed.
    auto fim = [&]() {
        if (Versao(400) && indicador)
            G.wCampo(tcStr, id(7), cofins ? "indSomaCOFINSST" : "indSomaPISST", 1, 1, 1, indicadorTexto,
                     "Indica se o valor compõe o valor total da NF-e");
        G.wGrupo("/" + nome);
    };
    const std::string_view dBC = cofins ? "Valor da base de cálculo do COFINSST" : "Valor da base de cálculo do PISST";
    const std::string_view dP = cofins ? "Alíquota do COFINSST (em percentual)" : "Alíquota do PISST (em percentual)";
    const std::string_view dAliq = cofins ? "Alíquota do COFINSST (em reais)" : "Alíquota do PISST (em reais)";
    const std::string_view dV = cofins ? "Valor do COFINSST" : "Valor do PISST";
    if (porValor) {
        G.wGrupo(nome, id(1));
        G.wCampo(tcDe2, id(2), "vBC", 1, 15, 1, vBC, dBC);
        G.wCampo(FormatoValor4ou2, id(3), tagP, 1, pMax, 1, p, dP);
        G.wCampo(tcDe2, id(6), tagV, 1, 15, 1, v, dV);
        fim();
    }
    if (porQuantidade) {
        G.wGrupo(nome, id(1));
        G.wCampo(tcDe4, id(4), "qBCProd", 1, 16, 1, q, "Quantidade vendida");
        G.wCampo(tcDe4, id(5), "vAliqProd", 1, 15, 1, aliq, dAliq);
        G.wCampo(tcDe2, id(6), tagV, 1, 15, 1, v, dV);
        fim();
    }
}

void TNFeW::GerarPIS(int Index) { GerarPISOuCOFINS(Index, false); }
void TNFeW::GerarPISST(int Index) { GerarPISSTOuCOFINSST(Index, false); }
void TNFeW::GerarCOFINS(int Index) { GerarPISOuCOFINS(Index, true); }
void TNFeW::GerarCOFINSST(int Index) { GerarPISSTOuCOFINSST(Index, true); }

// Writes the municipal service tax of an item. GerarImposto calls it in place of ICMS when the
// item is a service.
void TNFeW::GerarISSQN(int Index) {
    auto& G = Gerador;
    const auto& is = NFe.Det[Index].Imposto.ISSQN;
    // One positive amount, a municipality or a service code is enough to open the group.
    if (!(Positivo(is.vBC) || Positivo(is.vAliq) || Positivo(is.vISSQN) || is.cMunFG > 0 || !is.cListServ.empty()))
        return;
    const int pMax = Usar_tcDe4 ? 7 : 5;
    const bool v310 = Versao(310);
    G.wGrupo("ISSQN", "U01");
    G.wCampo(tcDe2, "U02", "vBC", 1, 15, 1, is.vBC, "Valor da BC do ISSQN");
    G.wCampo(FormatoValor4ou2, "U03", "vAliq", 1, pMax, 1, is.vAliq, "Alíquota do ISSQN");
    G.wCampo(tcDe2, "U04", "vISSQN", 1, 15, 1, is.vISSQN, "Valor do ISSQN");
    G.wCampo(tcInt, "U05", "cMunFG", 7, 7, 1, is.cMunFG, "Código do Município FG");
    if (!ValidarCodigoMunicipio(is.cMunFG)) G.wAlerta("U05", "cMunFG", "Código do Município FG", MsgInvalido);
    // From 3.10 on the service code is written with its dot and has exactly 5 characters, like
    // "14.01"; before, it had 3 or 4 digits without the dot.
    if (v310)
        G.wCampo(tcStr, "U06", "cListServ", 5, 5, 1, is.cListServ, "Lista Prestação de Serviços");
    else
        G.wCampo(tcStr, "U06", "cListServ", 3, 4, 1, is.cListServ, "Lista Prestação de Serviços");
    if (Opcoes.ValidarListaServicos && !is.cListServ.empty()) {
        // Positions count from 1 and the third character, the dot, is skipped: "14.01" gives "14"
        // and "01", together "1401", which becomes the number 1401 for the check.
        const std::string codigo = v310 ? rtl::Copy(is.cListServ, 1, 2) + rtl::Copy(is.cListServ, 4, 2) : is.cListServ;
        if (!ValidarItemListaServico(CodigoInt(codigo)))
            G.wAlerta("U06", "cListServ", "Lista Prestação de Serviços", MsgInvalido);
    }
    // The tax situation has a field only in the 2.xx layouts, so both limits are tested.
    if (Versao(200) && !Versao(300))
        G.wCampo(tcStr, "U07", "cSitTrib", 1, 1, 1, ISSQNcSitTribParaStr(is.cSitTrib), "Código de tributação do ISSQN");
    // Deductions, withholding and incentive data were added with 3.10; only indISS and
    // indIncentivo are required among them.
    if (v310) {
        G.wCampo(tcDe2, "U07", "vDeducao", 1, 15, 0, is.vDeducao, "Valor dedução para redução da base de cálculo");
        G.wCampo(tcDe2, "U08", "vOutro", 1, 15, 0, is.vOutro, "Valor outras retenções");
        G.wCampo(tcDe2, "U09", "vDescIncond", 1, 15, 0, is.vDescIncond, "Valor desconto incondicionado");
        G.wCampo(tcDe2, "U10", "vDescCond", 1, 15, 0, is.vDescCond, "Valor desconto condicionado");
        G.wCampo(tcDe2, "U12", "vISSRet", 1, 15, 0, is.vISSRet, "Valor retenção ISS");
        G.wCampo(tcStr, "U13", "indISS", 1, 1, 1, IndicadorISSParaStr(is.indISS), "Indicador da exigibilidade do ISS");
        G.wCampo(tcStr, "U14", "cServico", 1, 20, 0, is.cServico, "Código do serviço prestado dentro do município");
        G.wCampo(tcInt, "U15", "cMun", 1, 7, 0, is.cMun, "Código do município de incidência do imposto");
        G.wCampo(tcInt, "U16", "cPais", 1, 4, 0, is.cPais, "Código do país onde o serviço foi prestado");
        G.wCampo(tcStr, "U17", "nProcesso", 1, 30, 0, is.nProcesso, "Número do processo judicial ou administrativo");
        G.wCampo(tcStr, "U18", "indIncentivo", 1, 1, 1, IndicadorIncentivoParaStr(is.indIncentivo), "Indicador de incentivo fiscal");
    }
    G.wGrupo("/ISSQN");
}

// Shares the tax between the UF of origin and that of destination. The caller has already tested
// the sharing percentage, so all fields are written, zeros included.
void TNFeW::GerarICMSUFDest(int Index) {
    auto& G = Gerador;
    const auto& u = NFe.Det[Index].Imposto.ICMSUFDest;
    const int pMax = Usar_tcDe4 ? 7 : 5;
    const TpcnTipoCampo P = FormatoValor4ou2;
    G.wGrupo("ICMSUFDest", "NA01");
    G.wCampo(tcDe2, "NA03", "vBCUFDest", 1, 15, 1, u.vBCUFDest, "Valor da BC do ICMS na UF de destino");
    if (Versao(400)) G.wCampo(tcDe2, "NA04", "vBCFCPUFDest", 1, 15, 1, u.vBCFCPUFDest, "Valor da BC do FCP na UF de destino");
    G.wCampo(P, "NA05", "pFCPUFDest", 1, pMax, 1, u.pFCPUFDest, "Percentual do FCP na UF de destino");
    G.wCampo(P, "NA07", "pICMSUFDest", 1, pMax, 1, u.pICMSUFDest, "Alíquota interna da UF de destino");
    // The interstate rate keeps two decimals and 5 characters in every version, unlike the
    // percentages around it.
    G.wCampo(tcDe2, "NA09", "pICMSInter", 1, 5, 1, u.pICMSInter, "Alíquota interestadual das UF envolvidas");
    G.wCampo(P, "NA11", "pICMSInterPart", 1, pMax, 1, u.pICMSInterPart, "Percentual provisório de partilha do ICMS interestadual");
    G.wCampo(tcDe2, "NA13", "vFCPUFDest", 1, 15, 1, u.vFCPUFDest, "Valor do ICMS relativo ao FCP da UF de destino");
    G.wCampo(tcDe2, "NA15", "vICMSUFDest", 1, 15, 1, u.vICMSUFDest, "Valor do ICMS interestadual para a UF de destino");
    G.wCampo(tcDe2, "NA17", "vICMSUFRemet", 1, 15, 1, u.vICMSUFRemet, "Valor do ICMS interestadual para a UF do remetente");
    G.wGrupo("/ICMSUFDest");
}

// Returned goods: percentage and the IPI given back. The inner group is also named IPI but is a
// different one from that of GerarIPI, with its own IDs.
void TNFeW::GerarImpostoDevol(int Index) {
    auto& G = Gerador;
    const auto& det = NFe.Det[Index];
    G.wGrupo("impostoDevol", "U50");
    G.wCampo(tcDe2, "U51", "pDevol", 1, 5, 1, det.pDevol, "Percentual da mercadoria devolvida");
    G.wGrupo("IPI", "U60");
    G.wCampo(tcDe2, "U61", "vIPIDevol", 1, 15, 1, det.vIPIDevol, "Valor do IPI devolvido");
    G.wGrupo("/IPI");
    G.wGrupo("/impostoDevol");
}

// Writes one note for the taxpayer or for the tax office. It serves the notes of the whole
// document and those of a single item, which have the same form but different IDs; hence the three
// ID parameters.
void TNFeW::GerarObservacoes(const TobsItem& obs, bool fisco, std::string_view idGrupo, std::string_view idAlerta,
                             std::string_view idTexto, bool aparar) {
    auto& G = Gerador;
    // Trimming is left to the caller: the tax office notes of the document ask for it, the others
    // keep the name as entered.
    const std::string campo = aparar ? rtl::Trim(obs.xCampo) : obs.xCampo;
    const char* nome = fisco ? "obsFisco" : "obsCont";
    G.wGrupo(nome, idGrupo, {{"xCampo", campo}});
    // The length is always measured without outer blanks, even if the name is written with them.
    // The name is an attribute and does not pass through wCampo, so its limits of 1 to 20
    // characters are checked here by hand.
    const int tamanho = rtl::Length(rtl::Trim(obs.xCampo));
    if (tamanho > 20)
        G.wAlerta(idAlerta, "xCampo", "Identificação do Campo", "Tamanho maior que o máximo permitido");
    else if (tamanho == 0)
        G.wAlerta(idAlerta, "xCampo", "Identificação do Campo", "Nenhum valor informado");
    G.wCampo(tcStr, idTexto, "xTexto", 1, 60, 1, obs.xTexto, "Conteúdo do Campo");
    G.wGrupo(std::string("/") + nome);
}

// The text decides whether a note exists: a field name without text does not count. With both
// texts empty the outer group is not opened.
void TNFeW::GerarObsItem(int Index) {
    const auto& det = NFe.Det[Index];
    if (det.obsCont.xTexto.empty() && det.obsFisco.xTexto.empty()) return;
    Gerador.wGrupo("obsItem", "VA01");
    if (!det.obsCont.xTexto.empty()) GerarObservacoes(det.obsCont, false, "VA02", "VA03", "VA04", false);
    if (!det.obsFisco.xTexto.empty()) GerarObservacoes(det.obsFisco, true, "VA05", "VA06", "VA07", false);
    Gerador.wGrupo("/obsItem");
}

// ---------------------------------------------------------------------------
// Totals

void TNFeW::GerarTotal() {
    // The ICMS totals are always present; the totals for services and for withheld taxes skip
    // themselves when there is nothing to show.
    Gerador.wGrupo("total", "W01");
    GerarICMSTot();
    GerarISSQNtot();
    GerarRetTrib();
    Gerador.wGrupo("/total");
}

// Writes the document's totals as the model holds them. They are neither added up from the items
// nor compared with them, so the caller has to fill them in.
void TNFeW::GerarICMSTot() {
    auto& G = Gerador;
    const auto& t = NFe.Total.ICMSTot;
    // Shortens the calls below, which differ just in ID, tag, value and whether the field is
    // required. Required totals appear even at zero.
    auto v = [&](std::string_view id, std::string_view tag, int oc, Currency valor, std::string_view desc) {
        G.wCampo(tcDe2, id, tag, 1, 15, oc, valor, desc);
    };
    const bool v310 = Versao(310), v400 = Versao(400);
    G.wGrupo("ICMSTot", "W02");
    v("W03", "vBC", 1, t.vBC, "Base de cálculo do ICMS");
    v("W04", "vICMS", 1, t.vICMS, "Valor total do ICMS");
    if (v310) {
        v("W04a", "vICMSDeson", 1, t.vICMSDeson, "Valor total do ICMS desonerado");
        v("W04c", "vFCPUFDest", 0, t.vFCPUFDest, "Valor total do ICMS relativo ao FCP da UF de destino");
        v("W04e", "vICMSUFDest", 0, t.vICMSUFDest, "Valor total do ICMS interestadual para a UF de destino");
        v("W04g", "vICMSUFRemet", 0, t.vICMSUFRemet, "Valor total do ICMS interestadual para a UF do remetente");
    }
    // The fund totals are split over two version tests because the ST base and ST total stand
    // between them in the layout; joining the tests would change the order.
    if (v400) v("W04h", "vFCP", 1, t.vFCP, "Valor total do FCP");
    v("W05", "vBCST", 1, t.vBCST, "Base de cálculo do ICMS ST");
    v("W06", "vST", 1, t.vST, "Valor total do ICMS ST");
    if (v400) {
        v("W06a", "vFCPST", 1, t.vFCPST, "Valor total do FCP retido por ST");
        v("W06b", "vFCPSTRet", 1, t.vFCPSTRet, "Valor total do FCP retido anteriormente por ST");
        // The single-phase totals are optional, so documents without such fuels are not burdened
        // with them. Quantities are written with two decimals here, like the amounts.
        v("W06b1", "qBCMono", 0, t.qBCMono, "Quantidade tributada do ICMS monofásico próprio");
        v("W06c", "vICMSMono", 0, t.vICMSMono, "Valor total do ICMS monofásico próprio");
        v("W06c1", "qBCMonoReten", 0, t.qBCMonoReten, "Quantidade tributada do ICMS monofásico sujeito a retenção");
        v("W06d", "vICMSMonoReten", 0, t.vICMSMonoReten, "Valor total do ICMS monofásico sujeito a retenção");
        v("W06d1", "qBCMonoRet", 0, t.qBCMonoRet, "Quantidade tributada do ICMS monofásico retido anteriormente");
        v("W06e", "vICMSMonoRet", 0, t.vICMSMonoRet, "Valor total do ICMS monofásico retido anteriormente");
    }
    v("W07", "vProd", 1, t.vProd, "Valor total dos produtos e serviços");
    v("W08", "vFrete", 1, t.vFrete, "Valor total do frete");
    v("W09", "vSeg", 1, t.vSeg, "Valor total do seguro");
    v("W10", "vDesc", 1, t.vDesc, "Valor total do desconto");
    v("W11", "vII", 1, t.vII, "Valor total do II");
    v("W12", "vIPI", 1, t.vIPI, "Valor total do IPI");
    if (v400) v("W12a", "vIPIDevol", 1, t.vIPIDevol, "Valor total do IPI devolvido");
    v("W13", "vPIS", 1, t.vPIS, "Valor do PIS");
    v("W14", "vCOFINS", 1, t.vCOFINS, "Valor do COFINS");
    v("W15", "vOutro", 1, t.vOutro, "Outras despesas acessórias");
    v("W16", "vNF", 1, t.vNF, "Valor total da NF-e");
    v("W16a", "vTotTrib", 0, t.vTotTrib, "Valor aproximado total de tributos");
    G.wGrupo("/ICMSTot");
}

void TNFeW::GerarISSQNtot() {
    auto& G = Gerador;
    const auto& t = NFe.Total.ISSQNtot;
    // Looks at five main amounts only: a deduction or withheld ISS alone does not open the group.
    if (!(Positivo(t.vServ) || Positivo(t.vBC) || Positivo(t.vISS) || Positivo(t.vPIS) || Positivo(t.vCOFINS))) return;
    auto v = [&](std::string_view id, std::string_view tag, Currency valor, std::string_view desc) {
        G.wCampo(tcDe2, id, tag, 1, 15, 0, valor, desc);
    };
    G.wGrupo("ISSQNtot", "W17");
    v("W18", "vServ", t.vServ, "Valor total dos serviços sob não incidência ou não tributados pelo ICMS");
    v("W19", "vBC", t.vBC, "Base de cálculo do ISS");
    v("W20", "vISS", t.vISS, "Valor total do ISS");
    v("W21", "vPIS", t.vPIS, "Valor do PIS sobre serviços");
    v("W22", "vCOFINS", t.vCOFINS, "Valor do COFINS sobre serviços");
    if (Versao(310)) {
        // From 3.10 on the date of the service is the one required field of this group; the
        // amounts are optional.
        G.wCampo(tcDat, "W22a", "dCompet", 10, 10, 1, t.dCompet, "Data da prestação do serviço");
        v("W22b", "vDeducao", t.vDeducao, "Valor total dedução para redução da base de cálculo");
        v("W22c", "vOutro", t.vOutro, "Valor total outras retenções");
        v("W22d", "vDescIncond", t.vDescIncond, "Valor total desconto incondicionado");
        v("W22e", "vDescCond", t.vDescCond, "Valor total desconto condicionado");
        v("W22f", "vISSRet", t.vISSRet, "Valor total retenção ISS");
        if (t.cRegTrib != RTISSNenhum)
            G.wCampo(tcStr, "W22g", "cRegTrib", 1, 1, 0, RegTribISSQNParaStr(t.cRegTrib), "Código do regime especial de tributação");
    }
    G.wGrupo("/ISSQNtot");
}

void TNFeW::GerarRetTrib() {
    auto& G = Gerador;
    const auto& r = NFe.Total.retTrib;
    // One positive amount among the seven opens the group, in which each field is optional.
    if (!(Positivo(r.vRetPIS) || Positivo(r.vRetCOFINS) || Positivo(r.vRetCSLL) || Positivo(r.vBCIRRF) ||
          Positivo(r.vIRRF) || Positivo(r.vBCRetPrev) || Positivo(r.vRetPrev)))
        return;
    auto v = [&](std::string_view id, std::string_view tag, Currency valor, std::string_view desc) {
        G.wCampo(tcDe2, id, tag, 1, 15, 0, valor, desc);
    };
    G.wGrupo("retTrib", "W23");
    v("W24", "vRetPIS", r.vRetPIS, "Valor retido de PIS");
    v("W25", "vRetCOFINS", r.vRetCOFINS, "Valor retido de COFINS");
    v("W26", "vRetCSLL", r.vRetCSLL, "Valor retido de CSLL");
    v("W27", "vBCIRRF", r.vBCIRRF, "Base de cálculo do IRRF");
    v("W28", "vIRRF", r.vIRRF, "Valor retido do IRRF");
    v("W29", "vBCRetPrev", r.vBCRetPrev, "Base de cálculo da retenção da previdência social");
    v("W30", "vRetPrev", r.vRetPrev, "Valor da retenção da previdência social");
    G.wGrupo("/retTrib");
}

// ---------------------------------------------------------------------------
// Transport, billing and payment

void TNFeW::GerarTransp() {
    // The transport group and its freight mode are written even for a document without transport;
    // the parts below skip themselves if they are empty. Wagon and ferry stand between trailers
    // and volumes.
    Gerador.wGrupo("transp", "X01");
    Gerador.wCampo(tcStr, "X02", "modFrete", 1, 1, 1, ModalidadeFreteParaStr(NFe.Transp.modFrete), "Modalidade do frete");
    GerarTransporta();
    GerarRetTransp();
    GerarVeicTransp();
    GerarReboque();
    Gerador.wCampo(tcStr, "X25a", "vagao", 1, 20, 0, NFe.Transp.vagao, "Identificação do vagão");
    Gerador.wCampo(tcStr, "X25b", "balsa", 1, 20, 0, NFe.Transp.balsa, "Identificação da balsa");
    GerarVol();
    Gerador.wGrupo("/transp");
}

void TNFeW::GerarTransporta() {
    auto& G = Gerador;
    const auto& t = NFe.Transp.Transporta;
    // One field with more than blanks is enough to open the carrier's group.
    if (!(Filled(t.CNPJCPF) || Filled(t.xNome) || Filled(t.IE) || Filled(t.xEnder) || Filled(t.xMun) || Filled(t.UF)))
        return;
    G.wGrupo("transporta", "X03");
    if (Filled(t.CNPJCPF)) G.wCampoCNPJCPF("X04", "X05", t.CNPJCPF, true, true);
    G.wCampo(tcStr, "X06", "xNome", 1, 60, 0, t.xNome, "Razão social ou nome");
    // Compared without outer blanks. The word itself is written as entered, anything else is
    // reduced to its digits and, if the option is on, checked against the carrier's own UF.
    if (rtl::Trim(t.IE) != "ISENTO") {
        G.wCampo(tcStr, "X07", "IE", 2, 14, 0, rtl::SomenteNumeros(t.IE), "Inscrição Estadual");
        if (Opcoes.ValidarInscricoes && !t.IE.empty() && !ValidarIE(t.IE, t.UF))
            G.wAlerta("X07", "IE", "Inscrição Estadual", MsgInvalido);
    } else {
        G.wCampo(tcStr, "X07", "IE", 2, 14, 0, t.IE, "Inscrição Estadual");
    }
    G.wCampo(tcStr, "X08", "xEnder", 1, 60, 0, t.xEnder, "Endereço completo");
    G.wCampo(tcStr, "X09", "xMun", 1, 60, 0, t.xMun, "Nome do município");
    // The carrier's UF is optional, so the check applies only to one that is filled.
    if (Filled(t.UF)) {
        G.wCampo(tcStr, "X10", "UF", 1, 2, 0, t.UF, "Sigla da UF");
        if (!ValidarUF(t.UF)) G.wAlerta("X10", "UF", "Sigla da UF", MsgInvalido);
    }
    G.wGrupo("/transporta");
}

void TNFeW::GerarRetTransp() {
    auto& G = Gerador;
    const auto& r = NFe.Transp.retTransp;
    // Freight tax withheld: four amounts, the CFOP or the municipality open the group, and then
    // every field in it is required.
    if (!Positivo(r.vServ) && !Positivo(r.vBCRet) && !Positivo(r.pICMSRet) && !Positivo(r.vICMSRet) &&
        !Filled(r.CFOP) && r.cMunFG <= 0)
        return;
    G.wGrupo("retTransp", "X11");
    G.wCampo(tcDe2, "X12", "vServ", 1, 15, 1, r.vServ, "Valor do serviço");
    G.wCampo(tcDe2, "X13", "vBCRet", 1, 15, 1, r.vBCRet, "BC da retenção do ICMS");
    G.wCampo(tcDe2, "X14", "pICMSRet", 1, 5, 1, r.pICMSRet, "Alíquota da retenção");
    G.wCampo(tcDe2, "X15", "vICMSRet", 1, 15, 1, r.vICMSRet, "Valor do ICMS retido");
    G.wCampo(tcEsp, "X16", "CFOP", 4, 4, 1, rtl::SomenteNumeros(r.CFOP), "CFOP");
    G.wCampo(tcStr, "X17", "cMunFG", 7, 7, 1, std::to_string(r.cMunFG), "Código do Município FG");
    if (!ValidarCodigoMunicipio(r.cMunFG)) G.wAlerta("X17", "cMunFG", "Código do Município FG", MsgInvalido);
    G.wGrupo("/retTransp");
}

void TNFeW::GerarVeicTransp() {
    auto& G = Gerador;
    const auto& v = NFe.Transp.veicTransp;
    // Plate, UF or RNTC open the group, but the plate is required once it is open.
    if (!(Filled(v.placa) || Filled(v.UF) || Filled(v.RNTC))) return;
    G.wGrupo("veicTransp", "X18");
    G.wCampo(tcStr, "X19", "placa", 6, 7, 1, v.placa, "Placa do veículo");
    G.wCampo(tcStr, "X20", "UF", 2, 2, 0, v.UF, "Sigla da UF");
    if (!v.UF.empty() && !ValidarUF(v.UF)) G.wAlerta("X20", "UF", "Sigla da UF", MsgInvalido);
    G.wCampo(tcStr, "X21", "RNTC", 1, 20, 0, v.RNTC, "Registro Nacional de Transportador de Carga (ANTT)");
    G.wGrupo("/veicTransp");
}

void TNFeW::GerarReboque() {
    auto& G = Gerador;
    const auto& lista = NFe.Transp.Reboque;
    // The limit is five trailers. The alert comes before the entries here, which only affects the
    // order of the alerts, not the XML.
    if (lista.Count() > 5) AlertaOcorrencias("X22", "reboque", "Reboque", 5);
    for (const auto& r : lista) {
        G.wGrupo("reboque", "X22");
        G.wCampo(tcStr, "X23", "placa", 6, 7, 1, r.placa, "Placa do veículo");
        G.wCampo(tcStr, "X24", "UF", 2, 2, 0, r.UF, "Sigla da UF");
        if (!r.UF.empty() && !ValidarUF(r.UF)) G.wAlerta("X24", "UF", "Sigla da UF", MsgInvalido);
        G.wCampo(tcStr, "X25", "RNTC", 1, 20, 0, r.RNTC, "Registro Nacional de Transportador de Carga (ANTT)");
        G.wGrupo("/reboque");
    }
}

// One group per volume entry, with its seals nested inside, one lacres group for each seal. The
// quantity is the only required field of a volume.
void TNFeW::GerarVol() {
    auto& G = Gerador;
    for (const auto& v : NFe.Transp.Vol) {
        G.wGrupo("vol", "X26");
        G.wCampo(tcInt, "X27", "qVol", 1, 15, 1, v.qVol, "Quantidade de volumes transportados");
        G.wCampo(tcStr, "X28", "esp", 1, 60, 0, v.esp, "Espécie dos volumes transportados");
        G.wCampo(tcStr, "X29", "marca", 1, 60, 0, v.marca, "Marca dos volumes transportados");
        G.wCampo(tcStr, "X30", "nVol", 1, 60, 0, v.nVol, "Numeração dos volumes transportados");
        G.wCampo(tcDe3, "X31", "pesoL", 1, 15, 0, v.pesoL, "Peso líquido (em kg)");
        G.wCampo(tcDe3, "X32", "pesoB", 1, 15, 0, v.pesoB, "Peso bruto (em kg)");
        for (const auto& l : v.Lacres) {
            G.wGrupo("lacres", "X33");
            G.wCampo(tcStr, "X34", "nLacre", 1, 60, 1, l.nLacre, "Número dos lacres");
            G.wGrupo("/lacres");
        }
        G.wGrupo("/vol");
    }
}

void TNFeW::GerarCobr() {
    const auto& c = NFe.Cobr;
    // Repeats the test of GerarFat and adds the instalments, so that cobr is opened only if one of
    // the two parts will write something. A change to the test in GerarFat has to be made here as
    // well.
    if (!Filled(c.Fat.nFat) && !Positivo(c.Fat.vOrig) && !Positivo(c.Fat.vDesc) && !Positivo(c.Fat.vLiq) &&
        c.Dup.Count() == 0)
        return;
    Gerador.wGrupo("cobr", "Y01");
    GerarFat();
    GerarDup();
    Gerador.wGrupo("/cobr");
}

void TNFeW::GerarFat() {
    auto& G = Gerador;
    const auto& f = NFe.Cobr.Fat;
    // Needed although GerarCobr has tested the same values: a document may have instalments
    // without an invoice, and then only dup is written.
    if (!(Filled(f.nFat) || Positivo(f.vOrig) || Positivo(f.vDesc) || Positivo(f.vLiq))) return;
    // The invoice fields are required only if the option is on and the layout is 4.00 or later;
    // below that the option has no effect.
    const int oc = Opcoes.CamposFatObrigatorios && Versao(400) ? 1 : 0;
    G.wGrupo("fat", "Y02");
    G.wCampo(tcStr, "Y03", "nFat", 1, 60, oc, f.nFat, "Número da fatura");
    G.wCampo(tcDe2, "Y04", "vOrig", 1, 15, oc, f.vOrig, "Valor original da fatura");
    G.wCampo(tcDe2, "Y05", "vDesc", 1, 15, oc, f.vDesc, "Valor do desconto");
    G.wCampo(tcDe2, "Y06", "vLiq", 1, 15, oc, f.vLiq, "Valor líquido da fatura");
    G.wGrupo("/fat");
}

void TNFeW::GerarDup() {
    auto& G = Gerador;
    // From 4.00 on number and due date of an instalment are required; its amount is required in
    // every version.
    const int oc = Versao(400) ? 1 : 0;
    for (const auto& d : NFe.Cobr.Dup) {
        G.wGrupo("dup", "Y07");
        G.wCampo(tcStr, "Y08", "nDup", 1, 60, oc, d.nDup, "Número da duplicata");
        G.wCampo(tcDat, "Y09", "dVenc", 10, 10, oc, d.dVenc, "Data de vencimento");
        G.wCampo(tcDe2, "Y10", "vDup", 1, 15, 1, d.vDup, "Valor da duplicata");
        G.wGrupo("/dup");
    }
    // 120 instalments pass, the 121st is written with an alert.
    if (NFe.Cobr.Dup.Count() > 120) AlertaOcorrencias("Y07", "dup", DescNumeroItem, 120);
}

void TNFeW::GerarPag() {
    auto& G = Gerador;
    const bool v400 = Versao(400);
    // The fields of one payment, shared by both layouts; they differ only in the group around it,
    // which the code after this function writes.
    auto pagamento = [&](const TpagCollectionItem& p) {
        G.wCampo(tcStr, "YA02", "tPag", 2, 2, 1, FormaPagamentoParaStr(p.tPag), "Forma de pagamento");
        G.wCampo(tcStr, "YA02a", "xPag", 2, 60, 0, p.xPag, "Descrição do meio de pagamento");
        G.wCampo(tcDe2, "YA03", "vPag", 1, 15, 1, p.vPag, "Valor do pagamento");
        G.wCampo(tcDat, "YA03a", "dPag", 10, 10, 0, p.dPag, "Data do pagamento");
        // CNPJ and UF of the establishment belong together: one of them filled makes both
        // required.
        if (!p.CNPJPag.empty() || !p.UFPag.empty()) {
            G.wCampo(tcStr, "YA03c", "CNPJPag", 14, 14, 1, p.CNPJPag, "CNPJ transacional do pagamento");
            G.wCampo(tcStr, "YA03d", "UFPag", 2, 2, 1, p.UFPag, "UF do CNPJ do estabelecimento onde o pagamento foi processado");
        }
        // The card group depends on the integration type; while it is not informed, card brand and
        // authorisation number are ignored.
        if (p.tpIntegra != tiNaoInformado) {
            G.wGrupo("card", "YA04");
            G.wCampo(tcStr, "YA04a", "tpIntegra", 1, 1, 1, TipoIntegracaoParaStr(p.tpIntegra), "Tipo de integração para pagamento");
            G.wCampo(tcStr, "YA05", "CNPJ", 14, 14, 0, p.CNPJ, "CNPJ da instituição de pagamento");
            // No brand is passed as empty text for an optional field, instead of asking for the
            // code of bcNenhuma.
            G.wCampo(tcStr, "YA06", "tBand", 2, 2, 0, p.tBand == bcNenhuma ? std::string() : BandeiraCartaoParaStr(p.tBand), "Bandeira da operadora de cartão");
            G.wCampo(tcStr, "YA07", "cAut", 1, 128, 0, p.cAut, "Número de autorização da operação");
            G.wCampo(tcStr, "YA07a", "CNPJReceb", 14, 14, 0, p.CNPJReceb, "CNPJ do beneficiário do pagamento");
            G.wCampo(tcStr, "YA07b", "idTermPag", 0, 40, 0, p.idTermPag, "Identificador do terminal de pagamento");
            G.wGrupo("/card");
        }
    };
    // From 4.00 on a single pag holds one detPag per payment and the change given. Before, each
    // payment is a pag of its own and the change has no field. With an empty list the new form
    // still writes pag, the old one nothing.
    if (v400) {
        G.wGrupo("pag", "YA01");
        for (const auto& p : NFe.pag) {
            G.wGrupo("detPag", "YA01a");
            // An indicator that is not set goes in as empty text, since the field is optional. In
            // older layouts GerarIde writes it once for the whole document.
            G.wCampo(tcStr, "YA01b", "indPag", 1, 1, 0, p.indPag == ipNenhum ? std::string() : IndicadorPagamentoParaStr(p.indPag),
                     "Indicador da forma de pagamento");
            pagamento(p);
            G.wGrupo("/detPag");
        }
        G.wCampo(tcDe2, "YA09", "vTroco", 1, 15, 0, NFe.pag.vTroco, "Valor do troco");
        G.wGrupo("/pag");
    } else {
        for (const auto& p : NFe.pag) {
            G.wGrupo("pag", "YA01");
            pagamento(p);
            G.wGrupo("/pag");
        }
    }
    if (NFe.pag.Count() > 100) AlertaOcorrencias("YA01", "pag", "", 100);
}

// ---------------------------------------------------------------------------
// Closing groups

void TNFeW::GerarInfIntermed() {
    const auto& i = NFe.infIntermed;
    // CNPJ or registration of the intermediary opens the group, and both are then required.
    if (!Filled(i.CNPJ) && !Filled(i.idCadIntTran)) return;
    Gerador.wGrupo("infIntermed", "YB01");
    Gerador.wCampo(tcStr, "YB02", "CNPJ", 14, 14, 1, i.CNPJ, "CNPJ do intermediador da transação");
    Gerador.wCampo(tcStr, "YB03", "idCadIntTran", 2, 60, 1, i.idCadIntTran, "Identificador cadastrado no intermediador");
    Gerador.wGrupo("/infIntermed");
}

void TNFeW::GerarInfAdic() {
    const auto& a = NFe.InfAdic;
    // Texts, notes and referenced processes are all optional, but the group must not be opened
    // without any of them.
    if (!Filled(a.infAdFisco) && !Filled(a.infCpl) && a.obsCont.Count() == 0 && a.obsFisco.Count() == 0 &&
        a.procRef.Count() == 0)
        return;
    Gerador.wGrupo("infAdic", "Z01");
    Gerador.wCampo(tcStr, "Z02", "infAdFisco", 1, 2000, 0, a.infAdFisco, "Informações adicionais de interesse do fisco");
    Gerador.wCampo(tcStr, "Z03", "infCpl", 1, 5000, 0, a.infCpl, "Informações complementares de interesse do contribuinte");
    // The three lists follow the two texts in this fixed order; each method writes nothing for an
    // empty list.
    GerarObsCont();
    GerarObsFisco();
    GerarProcRef();
    Gerador.wGrupo("/infAdic");
}

void TNFeW::GerarObsCont() {
    const auto& lista = NFe.InfAdic.obsCont;
    // Ten notes pass, the eleventh raises an alert; all are written.
    if (lista.Count() > 10) AlertaOcorrencias("Z04", "obsCont", "Observações de interesse do Contribuite", 10);
    for (const auto& o : lista) GerarObservacoes(o, false, "Z04", "ZO5", "Z06", false);
}

// Differs from GerarObsCont in the group, the IDs and the last argument, which has the field name
// trimmed before it is written.
void TNFeW::GerarObsFisco() {
    const auto& lista = NFe.InfAdic.obsFisco;
    if (lista.Count() > 10) AlertaOcorrencias("Z07", "obsFisco", "Observações de interesse do Fisco", 10);
    for (const auto& o : lista) GerarObservacoes(o, true, "Z07", "ZO8", "Z09", true);
}

void TNFeW::GerarProcRef() {
    auto& G = Gerador;
    const auto& lista = NFe.InfAdic.procRef;
    for (const auto& p : lista) {
        G.wGrupo("procRef", "Z10");
        G.wCampo(tcStr, "Z11", "nProc", 1, 60, 1, p.nProc, "Identificador do processo ou ato concessório");
        G.wCampo(tcStr, "Z12", "indProc", 1, 1, 1, IndicadorProcessoParaStr(p.indProc), "Indicador da origem do processo");
        // The kind of act is optional and has a value for "none", so it is tested before it is
        // converted.
        if (p.tpAto != taNenhum) G.wCampo(tcStr, "Z13", "tpAto", 2, 2, 0, TipoAtoParaStr(p.tpAto), "Tipo do ato concessório");
        G.wGrupo("/procRef");
    }
    if (lista.Count() > 100) AlertaOcorrencias("Z10", "procRef", "", 100);
}

void TNFeW::GerarExporta() {
    auto& G = Gerador;
    const auto& e = NFe.exporta;
    constexpr std::string_view desc = "Sigla da UF onde ocorrerá o embarque dos produtos";
    // Two generations of the group: from 3.10 on exit UF, export place and dispatch place, before
    // that only UF and place of embarkation. They read different fields of the model, so data
    // entered for one form is not found by the other.
    if (Versao(310)) {
        if (!Filled(e.UFSaidaPais) && !Filled(e.xLocExporta)) return;
        G.wGrupo("exporta", "ZA01");
        G.wCampo(tcStr, "ZA02", "UFSaidaPais", 2, 2, 1, e.UFSaidaPais, desc);
        // The group can be opened by the place alone; the UF is required then, so an empty one is
        // checked as well.
        if (!ValidarUF(e.UFSaidaPais)) G.wAlerta("ZA02", "UFSaidaPais", desc, MsgInvalido);
        G.wCampo(tcStr, "ZA03", "xLocExporta", 1, 60, 1, e.xLocExporta, "Descrição do local de embarque ou de transposição de fronteira");
        G.wCampo(tcStr, "ZA04", "xLocDespacho", 1, 60, 0, e.xLocDespacho, "Descrição do local de despacho");
    } else {
        if (!Filled(e.UFembarq) && !Filled(e.xLocEmbarq)) return;
        G.wGrupo("exporta", "ZA01");
        G.wCampo(tcStr, "ZA02", "UFEmbarq", 2, 2, 1, e.UFembarq, desc);
        if (!ValidarUF(e.UFembarq)) G.wAlerta("ZA02", "UFEmbarq", desc, MsgInvalido);
        G.wCampo(tcStr, "ZA03", "xLocEmbarq", 1, 60, 1, e.xLocEmbarq, "Local onde ocorrerá o embarque dos produtos");
    }
    G.wGrupo("/exporta");
}

void TNFeW::GerarCompra() {
    const auto& c = NFe.compra;
    // Commitment note, order and contract are each optional, but one of them has to hold more than
    // blanks.
    if (!Filled(c.xNEmp) && !Filled(c.xPed) && !Filled(c.xCont)) return;
    Gerador.wGrupo("compra", "ZB01");
    Gerador.wCampo(tcStr, "ZB02", "xNEmp", 1, 22, 0, c.xNEmp, "Nota de empenho");
    Gerador.wCampo(tcStr, "ZB03", "xPed", 1, 60, 0, c.xPed, "Pedido");
    Gerador.wCampo(tcStr, "ZB04", "xCont", 1, 60, 0, c.xCont, "Contrato");
    Gerador.wGrupo("/compra");
}

void TNFeW::GerarCana() {
    auto& G = Gerador;
    const auto& c = NFe.cana;
    // Harvest, reference month, daily deliveries or deductions open the sugar cane group; the
    // totals alone do not.
    if (!Filled(c.safra) && !Filled(c.ref) && c.fordia.Count() == 0 && c.deduc.Count() == 0) return;
    G.wGrupo("cana", "ZC01");
    G.wCampo(tcStr, "ZC02", "safra", 4, 9, 0, c.safra, "Identificação da safra");
    G.wCampo(tcStr, "ZC03", "ref", 4, 9, 0, c.ref, "Mês e ano de referência");
    // The daily deliveries stand before the quantity totals and the deductions before the amounts,
    // so the two lists cannot be written together.
    GerarForDia();
    G.wCampo(tcDe10, "ZC07", "qTotMes", 1, 21, 1, c.qTotMes, "Quantidade total do mês");
    G.wCampo(tcDe10, "ZC08", "qTotAnt", 1, 21, 1, c.qTotAnt, "Quantidade total anterior");
    G.wCampo(tcDe10, "ZC09", "qTotGer", 1, 21, 1, c.qTotGer, "Quantidade total geral");
    GerarDeduc();
    G.wCampo(tcDe2, "ZC13", "vFor", 1, 15, 1, c.vFor, "Valor dos fornecimentos");
    G.wCampo(tcDe2, "ZC14", "vTotDed", 1, 15, 1, c.vTotDed, "Valor total da dedução");
    G.wCampo(tcDe2, "ZC15", "vLiqFor", 1, 15, 1, c.vLiqFor, "Valor líquido dos fornecimentos");
    G.wGrupo("/cana");
}

void TNFeW::GerarForDia() {
    const auto& lista = NFe.cana.fordia;
    // 32 or more is the same as more than 31, the most days a month can have, which is the limit
    // named in the alert.
    if (lista.Count() >= 32) AlertaOcorrencias("ZC04", "forDia", "Grupo de Fornecimento diário de cana", 31);
    for (const auto& f : lista) {
        // The day is an attribute of the group and not a field, so it goes in as text without a
        // size check.
        Gerador.wGrupo("forDia", "ZC04", {{"dia", std::to_string(f.dia)}});
        Gerador.wCampo(tcDe10, "ZC06", "qtde", 11, 21, 1, f.qtde, "Quantidade em quilogramas");
        Gerador.wGrupo("/forDia");
    }
}

void TNFeW::GerarDeduc() {
    const auto& lista = NFe.cana.deduc;
    // Ten deductions pass without an alert; further ones are still written.
    if (lista.Count() > 10) AlertaOcorrencias("ZC10", "deduc", "Grupo de Deduções – Taxas e Contribuições", 10);
    for (const auto& d : lista) {
        Gerador.wGrupo("deduc", "ZC10");
        Gerador.wCampo(tcStr, "ZC11", "xDed", 1, 60, 1, d.xDed, "Descrição da dedução");
        Gerador.wCampo(tcDe2, "ZC12", "vDed", 1, 15, 1, d.vDed, "Valor da dedução");
        Gerador.wGrupo("/deduc");
    }
}

void TNFeW::GerarInfRespTec() {
    auto& G = Gerador;
    const auto& r = NFe.infRespTec;
    // The CNPJ of the technical contact decides: without it the other contact data is ignored.
    // GerarInfNFe calls this from 4.00 on.
    if (r.CNPJ.empty()) return;
    G.wGrupo("infRespTec", "#081");
    G.wCampoCNPJ("#82", r.CNPJ, 1058, true);
    G.wCampo(tcStr, "#083", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa a ser contatada");
    G.wCampo(tcStr, "#084", "email", 6, 60, 1, r.email, "Email da pessoa jurídica a ser contatada");
    G.wCampo(tcStr, "#085", "fone", 7, 12, 1, r.fone, "Telefone da pessoa jurídica a ser contatada");
    // Identifier and code are useful only together, so the pair of fields is left out if either is
    // missing.
    if (IdCSRT != 0 && !CSRT.empty()) {
        G.wCampo(tcInt, "#086", "idCSRT", 2, 2, 1, IdCSRT, "Identificador do CSRT");
        // The hash is computed over the code together with the access key, so it differs for every
        // document and FChaveNFe has to be built beforehand. The code itself is not written to the
        // XML.
        G.wCampo(tcStr, "#087", "hashCSRT", 28, 28, 1, CalcularHashCSRT(CSRT, FChaveNFe), "Hash do CSRT");
    }
    G.wGrupo("/infRespTec");
}

}  // namespace quarv
