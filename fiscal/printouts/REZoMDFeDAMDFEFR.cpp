/*
 * Turns an electronic fiscal manifest, or the events registered against one, into report pages for
 * preview, printing or PDF. Each print loads a template, copies FMDFe or FEvento into the
 * in-memory data sets that were handed to the report in the constructor, and then prepares pages
 * into FPaginas, which the output methods read. The order matters: loading the template resets the
 * report variables, and the data loaders then overwrite some of them. The manifest and event
 * objects belong to the caller or to the component, and are held here only by pointer between the
 * steps.
 */
#include "fiscal/printouts/REZoMDFeDAMDFEFR.h"

#include <memory>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeClasses.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/printouts/ConjuntosImpressao.h"
#include "fiscal/printouts/SaidaImpressao.h"
#include "platform/db/DBClient.h"
#include "platform/report/Barcode.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TClientDataSet;
using impressao::documento;
using impressao::TLinha;

// Shared by every instance of the class, like the preview callback below. It is only passed on to
// the output helper here and never freed, so its owner must keep it alive while prints run.
report::TSpooler* TREZoMDFeDAMDFEFR::Spooler = nullptr;
std::function<void(report::TFormVisualizaRelatorio&)> TREZoMDFeDAMDFEFR::MostrarPreview;

namespace {

const char* const kCreditoSistema = "QUARV - sistema de gestão empresarial";
const char* const CRLF = "\r\n";
const char* const kTitulo = "Manifesto de Documento Eletrônico";
const char* const kTituloEvento = "Manifesto de Documento Eletrônico - Evento";

using TDefinicao = impressao::TDefinicaoConjunto;

// The twenty data sets in the order of the report's list; "Name:Type[size]"
// (S text, I integer, D date-time, C currency, M blob, G picture).
const TDefinicao kConjuntos[] = {
    {"Identificacao",
     "Id:S44;Chave:S60;Protocolo:S120;tpAmb:I;tpEmit:I;Modelo:S5;serie:S3;nMDF:S15;modal:I;dhEmi:D;tpEmis:I;"
     "UFIni:S2;UFFim:S2;OBS:M;qCTe:I;qCT:I;qNFe:I;qNF:I;qMDFe:I;qCarga:C;dhIniViagem:D;Lacres:M;vCarga:C;"
     "qDescPeso:S20;URL:S1000"},
    {"Emitente",
     "CNPJ:S18;IE:S14;xNome:S60;xFant:S60;xLgr:S60;Nro:S60;xCpl:S60;xBairro:S60;CMun:S7;xMun:S60;UF:S2;CEP:S9;"
     "Fone:S15;email:S60;site:S60"},
    {"MunCarrega", "xMunCarrega:S60"},
    {"ModalRodo",
     "RNTRC:S8;CIOT:S12;CNPJForn:M;CNPJPg:M;nCompra:M;vValePed:M;placa:M;RNTRCProp:M;RENAVAM:M;CNPJCPFProp:M;"
     "xNome:M;CPF:M;infCIOT_CIOT:S12;infCIOT_CNPJCPF:S20;codAgPorto:S16"},
    {"ModalAereo", "nac:S4;matr:S6;nVoo:S9;cAerEmb:S4;cAerDes:S4;dVoo:D"},
    {"ModalAqua", "CNPJAgeNav:S18;tpEmb:S2;cEmbar:S10;xEmbar:S60;nViag:S10;cPrtEmb:S5;cPrtDest:S5"},
    {"ModalFerrov", "xPref:S10;dhTrem:D;xOri:S3;xDest:S3;qVag:I"},
    {"ModalFerrovVagoes", "serie:S3;nVag:I;nSeq:I;TU:C"},
    {"Documentos", "Tipo:S5;cMunDescarga:I;xMunDescarga:S60;Chave:S70;idUnidTransp:S70;idUnidCarga:S70"},
    {"Parametros", "Versao:S5;Imagem:S256;Sistema:S150;Usuario:S60;QrCodeCarregado:G;LogoCarregado:M"},
    {"Percurso", "UFPer:S2"},
    {"Eventos",
     "DescricaoTipoEvento:S150;Modelo:S2;Serie:S3;Numero:S9;MesAno:S5;Barras:S44;ChaveAcesso:S60;cOrgao:I;"
     "tpAmb:S100;dhEvento:D;TipoEvento:S6;DescEvento:S100;nSeqEvento:I;versaoEvento:S10;cStat:I;xMotivo:S100;"
     "nProt:S20;dhRegEvento:D;xJust:M;xCondUso:M;xCorrecao:M;xNome:S60;CPF:S14;nProtEvento:S15;dtEnc:D;cUf:I;"
     "cMun:I"},
    {"TermCarrega", "cTermCarreg:S8;xTermCarreg:S60"},
    {"TermDescarrega", "cTermDescarreg:S8;xTermDescarreg:S60"},
    {"EmbarcaComboio", "cEmbComb:S10"},
    {"InfUnidCargaVazia", "idUnidCargaVazia:S20;tpUnidCargaVazia:S20"},
    {"InfUnidTranspVazia", "idUnidTranspVazia:S20;tpUnidTranspVazia:S20"},
    {"Seg",
     "infResp_respSeg:I;infResp_respSegStr:S20;infResp_CNPJCPF:S20;infSeg_xSeg:S30;infSeg_CNPJ:S20;nApol:S20;"
     "nAver:M"},
    {"Contratantes", "CNPJCPF:S20"},
    {"Peri", "Chave:S44;nONU:S4;xNomeAE:S150;xClaRisco:S40;grEmb:S6;qTotProd:S20;qVolTipo:S60"},
};

std::string num(int v) { return rtl::IntToStr(v); }

// Fixed Brazilian formats, whatever the station's settings.
const rtl::TFormatSettings& brasil() {
    // Built on the first call and then shared by reference. It is const, so no caller can alter
    // the separators for the others; CarregaParametros needs a decimal point and makes its own
    // copy instead.
    static const rtl::TFormatSettings fs;
    return fs;
}

// Each '#' takes the next character of valor, or a space once valor has run out, while the other
// mask characters are copied only as long as input remains. A short value therefore gets no
// trailing punctuation, and a longer one is cut at the end of the mask.
std::string mascarar(const std::string& valor, const char* mascara) {
    std::string r;
    size_t i = 0;
    for (const char* m = mascara; *m; ++m) {
        if (*m == '#') r += i < valor.size() ? valor[i++] : ' ';
        else if (i < valor.size()) r += *m;
    }
    return r;
}

// Leading zeros lost upstream are restored before masking: "1234567" is padded to "00001234567"
// and comes out as "000.012.345-67". Input without digits gives an empty text rather than a mask
// full of zeros.
std::string cpf(const std::string& s) {
    std::string d = rtl::SomenteNumeros(s);
    if (d.empty()) return {};
    return mascarar(rtl::PadLeft(d, 11, '0'), "###.###.###-##");
}

// Fourteen characters plus four separators make 18, the size of the CNPJ columns that use this
// mask. As in cpf, an empty value stays empty and is not padded with zeros.
std::string cnpj(const std::string& s) {
    std::string d = impressao::alfanum(s);
    if (d.empty()) return {};
    return mascarar(rtl::PadLeft(d, 14, '0'), "##.###.###/####-##");
}

// The issuer's and contractors' rule: 11 characters are a CPF.
std::string cnpjOuCpfPorTamanho(const std::string& s) { return s.size() == 11 ? cpf(s) : cnpj(s); }

// "abc1234" becomes "ABC-1234". An empty plate would still yield the hyphen, so the caller has to
// test for it where a blank is wanted.
std::string placa(const std::string& s) {
    std::string p = rtl::UpperCase(rtl::Trim(s));
    return rtl::Copy(p, 1, 3) + "-" + rtl::Copy(p, 4, 4);
}

// The code arrives as a number and has lost its leading zeros: 1234567 prints as "01234-567". A
// negative value is treated as 0 and prints as "00000-000".
std::string cep(int v) {
    std::string d = rtl::PadLeft(num(v < 0 ? 0 : v), 8, '0');
    return d.substr(0, 5) + "-" + d.substr(5, 3);
}

std::string cidade(const std::string& s) { return impressao::semAcentosMaiusculas(s, false); }

}  // namespace

TREZoMDFeDAMDFEFR::TREZoMDFeDAMDFEFR() : FReport(std::make_unique<report::TReport>()) {
    // The sets must exist before they are handed to the report. FConjuntos stays a member because
    // the loaders look the same sets up again by name for each print.
    FConjuntos = impressao::CriarConjuntos(kConjuntos);
    impressao::EntregarConjuntos(*FReport, FConjuntos);
    // The callback captures this, so the object has to stay at one address for as long as its
    // report is in use.
    FReport->SetOnBeforePrint([this](report::TBeforePrintItem& i) { frxReportBeforePrint(i); });
}

TREZoMDFeDAMDFEFR::~TREZoMDFeDAMDFEFR() = default;

// The loaders dereference the result at once, so the name passed must match an entry of kConjuntos
// exactly. Renaming a set means changing the table and each lookup together.
TClientDataSet* TREZoMDFeDAMDFEFR::DataSet(const std::string& nome) const {
    return impressao::ConjuntoPorNome(FConjuntos, nome);
}

void TREZoMDFeDAMDFEFR::LimparDataSets() {
    // Eventos is spared because PrepareReportEvento fills it before CarregaDados runs, and
    // CarregaDados starts by calling this method. Clearing it here would print an event report
    // without its events.
    for (auto& c : FConjuntos)
        if (c->nome != "Eventos") c->cds.EmptyDataSet();
}

// ---------------------------------------------------------------------------
// The manifest's data sets

void TREZoMDFeDAMDFEFR::CarregaDados() {
    // FMDFe must already point at the manifest to print. Emptying the sets first keeps rows of the
    // previous manifest out of this one when PrepareReport walks through a list.
    LimparDataSets();
    CarregaParametros();
    CarregaIdentificacao();
    {
        TLinha l(*DataSet("MunCarrega"));
        for (const auto& m : FMDFe->ide.infMunCarrega) {
            l.Nova();
            l.S("xMunCarrega", m.xMunCarrega);
            l.Post();
        }
    }
    {
        TLinha l(*DataSet("Percurso"));
        for (const auto& p : FMDFe->ide.infPercurso) {
            l.Nova();
            l.S("UFPer", p.UFPer);
            l.Post();
        }
    }
    CarregaEmitente();
    CarregaDocumentos();
    // One transport mode is loaded per manifest. The sets of the other modes stay empty from the
    // clearing above.
    switch (FMDFe->ide.modal) {
    case mdfe::moRodoviario: CarregaModalRodo(); break;
    case mdfe::moAereo: CarregaModalAereo(); break;
    case mdfe::moAquaviario: CarregaModalAqua(); break;
    case mdfe::moFerroviario: CarregaModalFerrov(); break;
    }
    // Runs for every mode, not just the waterway one; lists without entries simply add no rows.
    CarregaAquaviarioListas();
    // The comparison is exact, so under another layout version the insurance, contractor and
    // dangerous goods sets stay empty.
    if (FMDFe->infMDFe.versao == 3.0) CarregaSeguroContratantesPerigosos();
    FReport->SetVariable("MUNDESCARGA", rtl::Variant(ExibirMunicipioDescarregamento));
    // Overwrites the value set by CarregarModelo, now that the manifest is known. In a list, a
    // manifest with status 101 is marked as cancelled even if Cancelada is false, and the next one
    // is judged afresh.
    FReport->SetVariable("CANCELADO", rtl::Variant(Cancelada || FMDFe->procMDFe.cStat == 101));
}

void TREZoMDFeDAMDFEFR::CarregaIdentificacao() {
    const mdfe::TMDFe& m = *FMDFe;
    const mdfe::TIde& i = m.ide;
    TLinha l(*DataSet("Identificacao"));
    l.Nova();
    const std::string chave = rtl::SomenteNumeros(m.infMDFe.Id);
    l.S("Id", chave);
    l.S("Chave", FormatarChaveAcesso(chave));
    std::string protocolo;
    // The contingency notice needs all three conditions: non-normal emission, no Protocolo given
    // by the caller and no number in the manifest. Otherwise the caller's Protocolo wins over the
    // manifest's own number, and with neither the text says the manifest is not authorised. A
    // receipt time of 0 means no date, so only the number is printed.
    if (i.tpEmis != teNormal && Protocolo.empty() && m.procMDFe.nProt.empty())
        protocolo = "Impressão em contingência. Obrigatória a autorização em 168 horas após esta impressão (" +
                    rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", i.dhEmi, brasil()) + ")";
    else if (!Protocolo.empty()) protocolo = Protocolo;
    else if (m.procMDFe.nProt.empty()) protocolo = "MDFe sem Autorização de Uso da SEFAZ";
    else
        protocolo = m.procMDFe.nProt + "   " +
                    (m.procMDFe.dhRecbto == 0 ? std::string()
                                              : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", m.procMDFe.dhRecbto));
    l.S("Protocolo", protocolo);
    l.I("tpAmb", i.tpAmb == taHomologacao ? 2 : 1);
    // The report receives the enum value plus one, so the enumerator with value 0 prints as 1.
    // Reordering the enum would silently change the printed code; the same holds for modal below.
    l.I("tpEmit", static_cast<int>(i.tpEmit) + 1);
    l.S("Modelo", i.mod);
    l.S("serie", rtl::PadLeft(num(i.serie), 3, '0'));
    // Number 1234 prints as "000.001.234": the commas in the pattern ask for the thousands
    // separator, which the fixed format supplies as a point.
    l.S("nMDF", rtl::FormatFloat("000,000,000", i.nMDF, brasil()));
    l.I("modal", static_cast<int>(i.modal) + 1);
    l.D("dhEmi", i.dhEmi);
    l.I("tpEmis", i.tpEmis == teNormal ? 1 : 2);
    l.S("UFIni", i.UFIni);
    l.S("UFFim", i.UFFim);
    // Blank additional information leaves OBS unset. Otherwise each occurrence of the configured
    // break mark becomes a line break: with ";" as the mark, "A;B" prints on two lines. An empty
    // mark leaves the text as it is.
    if (!rtl::Trim(m.infAdic.infCpl).empty()) {
        const std::string q = CaractereQuebraDeLinha();
        l.M("OBS", q.empty() ? m.infAdic.infCpl
                             : rtl::StringReplace(m.infAdic.infCpl, q, CRLF, rtl::rfReplaceAll | rtl::rfIgnoreCase));
    }
    l.I("qCTe", m.tot.qCTe);
    l.I("qCT", m.tot.qCT);
    l.I("qNFe", m.tot.qNFe);
    l.I("qNF", m.tot.qNF);
    l.I("qMDFe", m.tot.qMDFe);
    l.F("qCarga", rtl::Currency::FromDouble(m.tot.qCarga));
    l.D("dhIniViagem", i.dhIniViagem);
    std::string lacres;
    // The separator goes in front of each seal but the first, so two seals read "A1; A2" with
    // nothing trailing.
    for (const auto& x : m.lacres) lacres += (lacres.empty() ? "" : "; ") + x.nLacre;
    l.M("Lacres", lacres);
    l.F("vCarga", rtl::Currency::FromDouble(m.tot.vCarga));
    // Any unit other than umcTON is labelled as kilograms.
    l.S("qDescPeso", m.tot.cUnid == umcTON ? "PESO TOTAL (Ton)" : "PESO TOTAL (Kg)");
    // The consultation address is a courtesy of the printout: a state the
    // services table gives none for prints without it.
    if (REZoMDFe()) try {
            // If the lookup throws, URL stays unset and the row is still posted below.
            l.S("URL", REZoMDFe()->GetURLConsulta(i.cUF, i.tpAmb));
        } catch (const std::exception&) {
        }
    l.Post();
}

void TREZoMDFeDAMDFEFR::CarregaEmitente() {
    const mdfe::Temit& e = FMDFe->emit;
    const mdfe::TenderEmit& d = e.enderEmit;
    TLinha l(*DataSet("Emitente"));
    l.Nova();
    // The choice between the two masks is made on the raw length, before punctuation is removed,
    // so the document is expected as bare characters.
    l.S("CNPJ", cnpjOuCpfPorTamanho(e.CNPJCPF));
    l.S("IE", e.IE);
    l.S("xNome", e.xNome);
    l.S("xFant", e.xFant);
    l.S("xLgr", d.xLgr);
    l.S("Nro", d.nro);
    l.S("xCpl", d.xCpl);
    l.S("xBairro", d.xBairro);
    l.S("CMun", num(d.cMun));
    l.S("xMun", cidade(d.xMun));
    l.S("UF", d.UF);
    l.S("CEP", cep(d.CEP));
    l.S("Fone", impressao::fone(d.fone));
    l.S("email", d.email);
    l.S("site", Site);
    l.Post();
}

void TREZoMDFeDAMDFEFR::CarregaDocumentos() {
    const mdfe::TMDFe& m = *FMDFe;
    TClientDataSet& ds = *DataSet("Documentos");
    TLinha l(ds);
    // Paper CT and NF documents are identified by issuer, series and number instead of an access
    // key. The issuer is formatted once here and reused for each of them.
    const std::string emitente = documento(m.emit.CNPJCPF);
    for (const auto& mun : m.infDoc.infMunDescarga) {
        // One row per document; each further transport unit and each further
        // cargo unit of a transport unit gets a row of its own.
        auto documentoLinha = [&](const char* tipo, const std::string& chave,
                                  const mdfe::TinfUnidTranspCTeCollection& unidades) {
            l.Nova();
            l.S("Tipo", tipo);
            l.I("cMunDescarga", mun.cMunDescarga);
            l.S("xMunDescarga", mun.xMunDescarga);
            l.S("Chave", chave);
            bool primeiraTransp = true;
            for (const auto& t : unidades) {
                // The row opened for the document also takes its first transport unit and that
                // unit's first cargo unit. With T1 holding C1 and C2, followed by an empty T2, the
                // rows are: document, T1, C1; then C2 alone; then T2 alone. Type, city and key are
                // written to the first row only.
                if (!primeiraTransp) {
                    l.Post();
                    l.Nova();
                }
                primeiraTransp = false;
                l.S("idUnidTransp", t.idUnidTransp);
                bool primeiraCarga = true;
                for (const auto& c : t.infUnidCarga) {
                    if (!primeiraCarga) {
                        l.Post();
                        l.Nova();
                    }
                    primeiraCarga = false;
                    l.S("idUnidCarga", c.idUnidCarga);
                }
            }
            // Closes the row still open, whichever loop opened it. A document without units comes
            // straight here and gets its single row.
            l.Post();
        };
        for (const auto& d : mun.infCTe) documentoLinha("CTe", FormatarChaveAcesso(d.chCTe), d.infUnidTransp);
        // The Chave column carries a composed text: the issuer, eight spaces, then for example
        // "1-55" for series 1 and number 55.
        for (const auto& d : mun.infCT)
            documentoLinha("CT", emitente + "        " + num(d.serie) + "-" + d.nCT, d.infUnidTransp);
        for (const auto& d : mun.infNFe) documentoLinha("NFe", FormatarChaveAcesso(d.chNFe), d.infUnidTransp);
        for (const auto& d : mun.infNF)
            documentoLinha("NF", emitente + "        " + num(d.serie) + "-" + num(d.nNF), d.infUnidTransp);
        for (const auto& d : mun.infMDFeTransp)
            documentoLinha("MDF-e", FormatarChaveAcesso(d.chMDFe), d.infUnidTransp);
    }
}

void TREZoMDFeDAMDFEFR::CarregaParametros() {
    rtl::TFormatSettings ponto;
    // The version is printed with a point, so 3.0 gives "3.00" and not "3,00".
    ponto.DecimalSeparator = '.';
    TLinha l(*DataSet("Parametros"));
    l.Nova();
    l.S("Versao", rtl::FormatFloat("#0.00", FMDFe->infMDFe.versao, ponto));
    if (!Logo.empty()) {
        l.S("Imagem", Logo);
        std::string caminho = rtl::StringReplace(Logo, "\\", "/", rtl::rfReplaceAll);
        // Logo may be a file path or the picture content itself: if no file of that name exists,
        // its own text is stored as the content. Backslashes are turned into slashes only for this
        // file access, while Imagem keeps the path as given.
        l.M("LogoCarregado", rtl::FileExists(caminho) ? rtl::ReadFileBytes(caminho) : Logo);
    }
    l.S("Sistema", Sistema.empty() ? std::string(kCreditoSistema) : Sistema);
    l.S("Usuario", Usuario);
    l.Post();
}

void TREZoMDFeDAMDFEFR::CarregaModalRodo() {
    const mdfe::Trodo& r = FMDFe->rodo;
    TLinha l(*DataSet("ModalRodo"));
    l.Nova();
    // From version 3.0 on, the registration is read from the infANTT group; older layouts keep it
    // directly in rodo. It also stands in below for vehicle owners without one.
    const std::string rntrc = FMDFe->infMDFe.versao >= 3.0 ? r.infANTT.RNTRC : r.RNTRC;
    l.S("RNTRC", rntrc);
    l.S("CIOT", r.CIOT);
    std::string forn, pg, compra, valor;
    // The older voucher group wins as soon as it has an entry, and infANTT is then not read. The
    // value is taken only from the newer group, so vValePed stays empty for the older one.
    const bool antigo = r.valePed.disp.Count() > 0;
    for (const auto& d : antigo ? r.valePed.disp : r.infANTT.valePed.disp) {
        // The voucher columns are parallel texts. Each pass adds one line to each of them, even
        // for an empty value, so that line n always belongs to voucher n.
        forn += cnpj(d.CNPJForn) + CRLF;
        // The payer of the voucher may be a person: a CPF keeps its own mask.
        pg += cnpjOuCpfPorTamanho(d.CNPJPg) + CRLF;
        compra += d.nCompra + CRLF;
        if (!antigo) valor += rtl::FormatFloat("#,#0.00", d.vValePed, brasil()) + CRLF;
    }
    l.M("CNPJForn", forn);
    l.M("CNPJPg", pg);
    l.M("nCompra", compra);
    l.M("vValePed", valor);
    const mdfe::TveicTracao& t = r.veicTracao;
    std::string placas, rntrcs, renavam, props, nomes, cpfs;
    // The tractor supplies the first line of the vehicle columns, without a leading break. Drivers
    // hang on it too: with no tractor plate, none are listed.
    if (!t.placa.empty()) {
        placas = placa(t.placa) + " / " + t.UF;
        rntrcs = rtl::Trim(t.prop.RNTRC).empty() ? rntrc : t.prop.RNTRC;
        renavam = t.RENAVAM;
        props = t.prop.CNPJCPF;
        for (const auto& c : t.condutor) {
            nomes += c.xNome + CRLF;
            cpfs += cpf(c.CPF) + CRLF;
        }
    }
    for (const auto& b : r.veicReboque) {
        // Each trailer puts the break before its own text, in all four columns alike. Tractor
        // "ABC1234" of SP and trailer "XYZ9876" of PR give "ABC-1234 / SP" and, on the next line,
        // "XYZ-9876 / PR". Skipping the break for an empty value would shift the columns against
        // each other.
        placas += CRLF + placa(b.placa) + " / " + b.UF;
        rntrcs += CRLF + (b.prop.RNTRC.empty() ? rntrc : b.prop.RNTRC);
        renavam += CRLF + b.RENAVAM;
        props += CRLF + b.prop.CNPJCPF;
    }
    l.M("placa", placas);
    l.M("RNTRCProp", rntrcs);
    l.M("RENAVAM", renavam);
    l.M("CNPJCPFProp", props);
    l.M("xNome", nomes);
    l.M("CPF", cpfs);
    std::string ciot, ciotDoc;
    // These two texts also run in parallel, one line per entry, so a CIOT and its responsible
    // document share a line number.
    for (const auto& c : r.infANTT.infCIOT) {
        ciot += c.CIOT + CRLF;
        ciotDoc += documento(c.CNPJCPF) + CRLF;
    }
    l.S("infCIOT_CIOT", ciot);
    l.S("infCIOT_CNPJCPF", ciotDoc);
    l.S("codAgPorto", r.codAgPorto);
    l.Post();
}

void TREZoMDFeDAMDFEFR::CarregaModalAereo() {
    const mdfe::Taereo& a = FMDFe->aereo;
    TLinha l(*DataSet("ModalAereo"));
    l.Nova();
    l.S("nac", a.nac);
    l.S("matr", a.matr);
    l.S("nVoo", a.nVoo);
    l.S("cAerEmb", a.cAerEmb);
    l.S("cAerDes", a.cAerDes);
    l.D("dVoo", a.dVoo);
    l.Post();
}

void TREZoMDFeDAMDFEFR::CarregaModalAqua() {
    const mdfe::Taquav& a = FMDFe->aquav;
    TLinha l(*DataSet("ModalAqua"));
    l.Nova();
    l.S("CNPJAgeNav", cnpj(a.CNPJAgeNav));
    l.S("tpEmb", a.tpEmb);
    l.S("cEmbar", a.cEmbar);
    l.S("xEmbar", a.xEmbar);
    l.S("nViag", a.nViag);
    l.S("cPrtEmb", a.cPrtEmb);
    l.S("cPrtDest", a.cPrtDest);
    l.Post();
}

void TREZoMDFeDAMDFEFR::CarregaModalFerrov() {
    const mdfe::Tferrov& f = FMDFe->ferrov;
    {
        TLinha l(*DataSet("ModalFerrov"));
        l.Nova();
        l.S("xPref", f.xPref);
        l.D("dhTrem", f.dhTrem);
        l.S("xOri", f.xOri);
        l.S("xDest", f.xDest);
        l.I("qVag", f.qVag);
        l.Post();
    }
    // The train has a single row, whereas the wagons get one row each in a set of their own.
    TLinha l(*DataSet("ModalFerrovVagoes"));
    for (const auto& v : f.vag) {
        l.Nova();
        l.S("serie", v.serie);
        l.I("nVag", v.nVag);
        l.I("nSeq", v.nSeq);
        l.F("TU", rtl::Currency::FromDouble(v.TU));
        l.Post();
    }
}

void TREZoMDFeDAMDFEFR::CarregaAquaviarioListas() {
    const mdfe::Taquav& a = FMDFe->aquav;
    {
        TLinha l(*DataSet("TermCarrega"));
        for (const auto& t : a.infTermCarreg) {
            l.Nova();
            l.S("cTermCarreg", t.cTermCarreg);
            l.S("xTermCarreg", t.xTermCarreg);
            l.Post();
        }
    }
    {
        TLinha l(*DataSet("TermDescarrega"));
        for (const auto& t : a.infTermDescarreg) {
            l.Nova();
            l.S("cTermDescarreg", t.cTermDescarreg);
            l.S("xTermDescarreg", t.xTermDescarreg);
            l.Post();
        }
    }
    {
        TLinha l(*DataSet("EmbarcaComboio"));
        for (const auto& e : a.infEmbComb) {
            l.Nova();
            l.S("cEmbComb", e.cEmbComb);
            l.Post();
        }
    }
    {
        static const char* const tipos[] = {"1 - Container", "2 - Carreta", "3 - Pallet", "4 - Outros"};
        TLinha l(*DataSet("InfUnidCargaVazia"));
        for (const auto& u : a.infUnidCargaVazia) {
            l.Nova();
            l.S("idUnidCargaVazia", u.idUnidCargaVazia);
            // The enum value is the index into tipos, so the values up to tucOutros must stay 0 to
            // 3 in the order of the texts. Anything above prints blank.
            l.S("tpUnidCargaVazia", u.tpUnidCargaVazia <= tucOutros ? tipos[u.tpUnidCargaVazia] : "");
            l.Post();
        }
    }
    TLinha l(*DataSet("InfUnidTranspVazia"));
    for (const auto& u : a.infUnidTranspVazia) {
        l.Nova();
        l.S("idUnidTranspVazia", u.idUnidTranspVazia);
        // Only the two road units have a label here; other kinds keep their row and identifier
        // with an empty type.
        l.S("tpUnidTranspVazia", u.tpUnidTranspVazia == tutRodoviarioTracao    ? "1 - Caminhão"
                                 : u.tpUnidTranspVazia == tutRodoviarioReboque ? "2 - Carreta"
                                                                               : "");
        l.Post();
    }
}

void TREZoMDFeDAMDFEFR::CarregaSeguroContratantesPerigosos() {
    const mdfe::TMDFe& m = *FMDFe;
    {
        TLinha l(*DataSet("Seg"));
        for (const auto& s : m.seg) {
            l.Nova();
            // The responsible party has two outcomes, and whatever is not rsMDFeEmitente is
            // printed as the service taker. The number and the text below must use the same test.
            l.I("infResp_respSeg", s.respSeg == mdfe::rsMDFeEmitente ? 1 : 2);
            l.S("infResp_respSegStr", s.respSeg == mdfe::rsMDFeEmitente ? "EMITENTE" : "TOMADOR SERVICO");
            l.S("infResp_CNPJCPF", documento(s.CNPJCPF));
            l.S("infSeg_xSeg", s.xSeg);
            l.S("infSeg_CNPJ", cnpj(s.CNPJ));
            l.S("nApol", s.nApol);
            std::string aver;
            // One policy can have several endorsement numbers. They share one row, one per line,
            // with no break after the last.
            for (const auto& a : s.aver) aver += (aver.empty() ? "" : CRLF) + a.nAver;
            l.M("nAver", aver);
            l.Post();
        }
    }
    {
        TLinha l(*DataSet("Contratantes"));
        for (const auto& c : m.rodo.infANTT.infContratante) {
            l.Nova();
            l.S("CNPJCPF", cnpjOuCpfPorTamanho(c.CNPJCPF));
            l.Post();
        }
    }
    TLinha l(*DataSet("Peri"));
    // Adds one row per dangerous product, so a document without any leaves no trace. The key is
    // stored unformatted here, unlike in Documentos, where it goes through FormatarChaveAcesso.
    auto perigosos = [&](const std::string& chave, const mdfe::TPeriCTeCollection& lista) {
        for (const auto& p : lista) {
            l.Nova();
            l.S("Chave", chave);
            l.S("nONU", p.nONU);
            l.S("xNomeAE", p.xNomeAE);
            l.S("xClaRisco", p.xClaRisco);
            l.S("grEmb", p.grEmb);
            l.S("qTotProd", p.qTotProd);
            l.S("qVolTipo", p.qVolTipo);
            l.Post();
        }
    };
    for (const auto& mun : m.infDoc.infMunDescarga) {
        for (const auto& c : mun.infCTe) perigosos(c.chCTe, c.peri);
        for (const auto& n : mun.infNFe) perigosos(n.chNFe, n.peri);
    }
}

// ---------------------------------------------------------------------------
// The events

void TREZoMDFeDAMDFEFR::CarregaDadosEventos() {
    TClientDataSet& ds = *DataSet("Eventos");
    TLinha l(ds);
    for (const auto& item : FEvento->Evento) {
        const mdfe::TInfEvento& ev = item.InfEvento;
        const mdfe::TDetEvento& det = ev.detEvento;
        const std::string& ch = ev.chMDFe;
        l.Nova();
        l.S("DescricaoTipoEvento", rtl::UpperCase(mdfe::TInfEvento::DescricaoTipoEvento(ev.tpEvento)));
        // Model, series and number are cut out of the access key, with positions counted from 1:
        // 21 to 22, 23 to 25 and 26 to 34.
        l.S("Modelo", rtl::Copy(ch, 21, 2));
        l.S("Serie", rtl::Copy(ch, 23, 3));
        l.S("Numero", rtl::Copy(ch, 26, 9));
        // The key stores the year before the month, so the two are swapped for printing: a key
        // starting with 352405 gives "05/24".
        l.S("MesAno", rtl::Copy(ch, 5, 2) + "/" + rtl::Copy(ch, 3, 2));
        l.S("Barras", ch);
        l.S("ChaveAcesso", FormatarChaveAcesso(ch));
        // When the event names no agency, the first two digits of the key are used: a key starting
        // with 35 gives 35. A key that does not start with a number gives 0.
        l.I("cOrgao", ev.cOrgao() != 0 ? ev.cOrgao() : rtl::StrToIntDef(rtl::Copy(ch, 1, 2), 0));
        // Any environment other than production prints the warning that the paper has no fiscal
        // value.
        l.S("tpAmb", ev.tpAmb == taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL");
        l.D("dhEvento", ev.dhEvento);
        l.S("TipoEvento", ev.TipoEvento());
        l.S("DescEvento", ev.DescEvento());
        l.I("nSeqEvento", ev.nSeqEvento);
        l.S("versaoEvento", ev.versaoEvento);
        l.I("cStat", item.RetInfEvento.cStat);
        l.S("xMotivo", item.RetInfEvento.xMotivo);
        l.S("nProt", item.RetInfEvento.nProt);
        l.D("dhRegEvento", item.RetInfEvento.dhRegEvento);
        l.M("xJust", det.xJust);
        l.S("xNome", det.xNome);
        if (!det.CPF.empty()) l.S("CPF", cpf(det.CPF));
        l.S("nProtEvento", det.nProt);
        l.D("dtEnc", det.dtEnc);
        l.I("cUf", det.cUF);
        l.I("cMun", det.cMun);
        l.Post();
        // A single test event is enough to switch the mark on for the whole report, and later
        // events do not switch it off. CarregarModelo sets it to false, so it must run before this
        // loader.
        if (ev.tpAmb == taHomologacao) FReport->SetVariable("HOMOLOGACAO", rtl::Variant(true));
    }
}

// ---------------------------------------------------------------------------
// Preparation

void TREZoMDFeDAMDFEFR::CarregarModelo(bool evento) {
    // The flag selects both the template and the name given for it. The lambda turns the loader's
    // error message into this class's own exception type.
    impressao::CarregarModelo(*FReport, evento ? FastFileEvento : FastFile, evento ? "EVENTO" : "DAMDFe",
                              [](const std::string& m) { throw EREZoMDFeDAMDFEFR(m); });
    // Set on every load so that values of an earlier print do not carry over. CANCELADO and
    // HOMOLOGACAO are provisional here, since the data loaders may change them.
    FReport->SetVariable("CANCELADO", rtl::Variant(Cancelada));
    FReport->SetVariable("ENCERRADO", rtl::Variant(Encerrado));
    FReport->SetVariable("PREVISAO", rtl::Variant(false));
    FReport->SetVariable("HOMOLOGACAO", rtl::Variant(false));
    FReport->SetVariable("MUNDESCARGA", rtl::Variant(ExibirMunicipioDescarregamento));
}

void TREZoMDFeDAMDFEFR::Preparar(bool limpar) {
    FReport->SetMargins(MargemEsquerda, MargemSuperior, MargemDireita, MargemInferior);
    // With limpar the print starts on an empty page list; without it, the pages prepared earlier
    // are kept and this pass adds to them.
    if (limpar) FPaginas.Pages.clear();
    FReport->PrepareInto(FPaginas, limpar);
    // Tests the accumulated pages, so in a list it stays true once an earlier manifest has
    // produced some.
    FPreparouPaginas = !FPaginas.Pages.empty();
}

bool TREZoMDFeDAMDFEFR::PrepareReport(mdfe::TMDFe* MDFe) {
    // Must come before CarregaDados, which corrects CANCELADO for the manifest; the other way
    // round, that correction would be lost.
    CarregarModelo(false);
    FPreparouPaginas = false;
    // A given manifest is printed alone. With null, the component's whole list is printed, and the
    // component is then required.
    if (MDFe) {
        FMDFe = MDFe;
        CarregaDados();
        Preparar(true);
        return FPreparouPaginas;
    }
    if (!REZoMDFe()) throw EREZoMDFeDAMDFEFR("Propriedade REZoMDFe não assinalada.");
    mdfe::TManifestos& lista = REZoMDFe()->Manifestos();
    bool ok = false;
    for (int i = 0; i < lista.Count(); ++i) {
        FMDFe = &lista[i].MDFe();
        CarregaDados();
        // Only the first manifest clears the pages, so a list of three ends up as one continuous
        // print. FMDFe is left on the last one, and an empty list returns false.
        Preparar(i == 0);
        ok = FPreparouPaginas;
    }
    return ok;
}

bool TREZoMDFeDAMDFEFR::PrepareReportEvento() {
    CarregarModelo(true);
    if (!REZoMDFe()) throw EREZoMDFeDAMDFEFR("Propriedade REZoMDFe não assinalada.");
    FEvento = &REZoMDFe()->EventoMDFe();
    // The events go in first and survive the later CarregaDados, because LimparDataSets leaves
    // their set alone.
    CarregaDadosEventos();
    mdfe::TManifestos& lista = REZoMDFe()->Manifestos();
    // Only the first manifest of the list accompanies the events, however many are loaded. The
    // events can also be printed without one.
    if (lista.Count() > 0) {
        FMDFe = &lista[0].MDFe();
        CarregaDados();
    }
    Preparar(true);
    return FPreparouPaginas;
}

void TREZoMDFeDAMDFEFR::frxReportBeforePrint(report::TBeforePrintItem& item) {
    // Called for each item before it is printed; everything but the QR code picture passes
    // untouched.
    if (item.IsBand || item.Name != "ImgQrCode" || !item.Primitive) return;
    // FMDFe can be null when events are printed without a manifest. A missing or blank code hides
    // the picture, so no empty frame is left on the page.
    std::string qr = FMDFe ? rtl::Trim(FMDFe->infMDFeSupl.qrCodMDFe) : std::string();
    if (!qr.empty()) report::SetQRCode(*item.Primitive, qr, 1);
    else item.Visible = false;
}

// ---------------------------------------------------------------------------
// Preview, printing and PDF

void TREZoMDFeDAMDFEFR::VisualizarOuImprimir() {
    if (FPreparouPaginas) impressao::VisualizarOuImprimir(*this, FPaginas, Spooler, MostrarPreview);
}

void TREZoMDFeDAMDFEFR::ImprimirDAMDFe(mdfe::TMDFe* MDFe) {
    if (PrepareReport(MDFe)) VisualizarOuImprimir();
}

// The manifest argument is ignored: events and manifest come from the component. The same applies
// to both ImprimirEVENTOPDF overloads.
void TREZoMDFeDAMDFEFR::ImprimirEVENTO(mdfe::TMDFe*) {
    if (PrepareReportEvento()) VisualizarOuImprimir();
}

void TREZoMDFeDAMDFEFR::ImprimirDAMDFePDF(mdfe::TMDFe* MDFe) {
    // Each file holds only its own manifest: the pages of a list are
    // prepared anew for each one.
    if (MDFe) {
        if (PrepareReport(MDFe))
            impressao::GravarPDF(*this, FPaginas, kTitulo, rtl::SomenteNumeros(MDFe->infMDFe.Id) + "-mdfe.pdf");
        return;
    }
    if (!REZoMDFe()) throw EREZoMDFeDAMDFEFR("Propriedade REZoMDFe não assinalada.");
    mdfe::TManifestos& lista = REZoMDFe()->Manifestos();
    // Passing each manifest explicitly makes PrepareReport clear the pages every time; a null
    // argument would put the whole list into each file. The file name is built from the digits of
    // the Id, and a manifest that yields no pages writes no file.
    for (int i = 0; i < lista.Count(); ++i) {
        mdfe::TMDFe* m = &lista[i].MDFe();
        if (PrepareReport(m))
            impressao::GravarPDF(*this, FPaginas, kTitulo, rtl::SomenteNumeros(m->infMDFe.Id) + "-mdfe.pdf");
    }
}

// Unlike the file variant, a null manifest here puts the whole list into a single PDF. If no pages
// result, stream keeps its previous content.
void TREZoMDFeDAMDFEFR::ImprimirDAMDFePDF(std::string& stream, mdfe::TMDFe* MDFe) {
    if (!PrepareReport(MDFe)) return;
    stream = impressao::RenderizarPDF(*this, FPaginas, kTitulo);
}

void TREZoMDFeDAMDFEFR::ImprimirEVENTOPDF(mdfe::TMDFe*) {
    if (!PrepareReportEvento()) return;
    // All events go into one file, named after the digits of the first event's Id.
    std::string id = FEvento->Evento.Count() ? rtl::SomenteNumeros(FEvento->Evento[0].InfEvento.Id) : std::string();
    impressao::GravarPDF(*this, FPaginas, kTituloEvento, id + "-procEventoMDFe.pdf");
}

void TREZoMDFeDAMDFEFR::ImprimirEVENTOPDF(std::string& stream, mdfe::TMDFe*) {
    // As with the manifest, stream is left untouched when there is nothing to render.
    if (!PrepareReportEvento()) return;
    stream = impressao::RenderizarPDF(*this, FPaginas, kTituloEvento);
}

}  // namespace quarv
