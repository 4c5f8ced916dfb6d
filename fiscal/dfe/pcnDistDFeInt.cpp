/*
 * Builds the request for document distribution and reads the answer to it. GerarXML writes the
 * request into Gerador; LerXml reads the answer's own fields, unpacks each docZip and passes it to
 * LerDocumento, which checks the content against its declared schema before LerCampos fills the
 * item. TLeitor keeps a current group: rExtrai selects it by level and tag, and the field and
 * attribute reads that follow refer to it, so the order of these calls matters. Trouble with one
 * document mostly ends in that item's Recusa, while trouble with the answer itself leaves as
 * EREZoDFeException.
 */
#include "fiscal/dfe/pcnDistDFeInt.h"

#include <cstdio>

#include "fiscal/dfe/DocumentoRecebido.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/CamposDoLeiaute.h"
#include "platform/xml/Xml.h"

namespace quarv {

namespace {

// Pads the number with zeros to fifteen digits: " 42 " gives "000000000000042". Empty or
// non-numeric text counts as 0, so a request without a last NSU carries fifteen zeros. The width
// is a minimum: a longer number is not cut, and the longest 64-bit value still fits the buffer.
std::string NSU15(std::string_view texto) {
    char b[24];
    std::snprintf(b, sizeof b, "%015lld", static_cast<long long>(rtl::StrToInt64Def(rtl::Trim(texto), 0)));
    return b;
}

// Text whose first five characters already open a declaration is copied unchanged, since an XML
// document may have only one, at its very start.
std::string ComDeclaracao(std::string_view xml) {
    return xml.substr(0, 5) == "<?xml" ? std::string(xml) : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + std::string(xml);
}

// Changes ASCII letters only, so the result does not depend on the locale. LerCampos builds root
// names with it: "NFe" becomes "nfe", for "nfeProc".
std::string Minusculas(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

TpcnTipoAmbiente Ambiente(const TLeitor& l) {
    bool ok = false;
    return StrParaTipoAmbiente(ok, l.rCampo(tcStr, "tpAmb"));
}
int Inteiro(const TLeitor& l, std::string_view tag) { return static_cast<int>(l.rCampoInt(tag)); }

// The key a refused document names, for the log alone: the first ch<T>
// element's text, else the key in the first Id ("NFe" + key, "ID" + event
// kind + key + sequence); "" when the text is no XML or names none of a
// key's form (nothing else of it reaches the log).
std::string ChaveLegivel(const std::string& documento, const std::string& T) {
    // This runs inside the catch handler of LerDocumento, so an exception leaving here would end
    // the reading of the whole answer. Text that cannot be parsed therefore just yields an empty
    // key.
    try {
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(documento);
        const xml::TXmlNode raiz = doc.Root();
        if (!raiz) return {};
        const std::string nome = "ch" + T;
        const xml::TXmlNode ch = raiz.LocalName() == nome ? raiz : raiz.Find(nome);
        // An element of the right name whose text lacks a key's form does not end the search; the
        // Id attributes are still tried.
        if (ch && FormaDeChave(rtl::Trim(ch.Text()))) return rtl::Trim(ch.Text());
        for (xml::TXmlNode n = raiz; n;) {
            const std::string id = n.Attribute("Id");
            // Finds where the key starts, using rfind at position 0 as a "starts with" test. After
            // "ID" it is 8, two letters and six digits of event kind; after T it is T's length, so
            // 3 for "NFe". The size check that follows then asks for at least 52 or 47 characters.
            const size_t inicio = id.rfind("ID", 0) == 0 ? 8 : id.rfind(T, 0) == 0 ? T.size() : std::string::npos;
            if (inicio != std::string::npos && id.size() >= inicio + 44 && FormaDeChave(id.substr(inicio, 44)))
                return id.substr(inicio, 44);
            // Steps through the tree in document order without recursion: first child, else the
            // next sibling of the node or of its nearest ancestor that has one. The climb stops at
            // the root, and an empty proximo ends the loop.
            xml::TXmlNode proximo = n.FirstChild();
            for (xml::TXmlNode p = n; !proximo && p && !(p == raiz); p = p.Parent()) proximo = p.NextSibling();
            n = proximo;
        }
    } catch (const std::exception&) {
    }
    return {};
}

}  // namespace

TDistDFeInt::TDistDFeInt(std::string versao, std::string nameSpace, std::string tagGrupoMsg,
                         std::string tagconsChDFe, std::string tagchDFe, bool gerarcUFAutor)
    : FVersao(std::move(versao)), FNameSpace(std::move(nameSpace)), FtagGrupoMsg(std::move(tagGrupoMsg)),
      FtagconsChDFe(std::move(tagconsChDFe)), FtagchDFe(std::move(tagchDFe)), FGerarcUFAutor(gerarcUFAutor) {}

// Writes exactly one query group, chosen in a fixed order: NSU if filled, else Chave, else the run
// from ultNSU. A caller who wants the run must therefore leave both NSU and Chave empty. Groups
// are closed by the same name with a slash in front, innermost first.
bool TDistDFeInt::GerarXML() {
    Gerador.LimparArquivo();
    if (!FtagGrupoMsg.empty()) Gerador.wGrupo(FtagGrupoMsg);
    // The namespace text is "xmlns=\"...\"": split into its attribute.
    std::string ns = FNameSpace;
    // Keeps what stands between the first two quotes: for xmlns="abc" they are at 6 and 10, so
    // three characters from 7 are taken. Text without quotes is used whole, and without a closing
    // quote the rest is taken.
    if (const size_t a = ns.find('"'); a != std::string::npos) {
        const size_t b = ns.find('"', a + 1);
        ns = ns.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    }
    Gerador.wGrupo("distDFeInt", "", {{"xmlns", ns}, {"versao", FVersao}});
    Gerador.wCampo(tcStr, "A03", "tpAmb", 1, 1, 1, TipoAmbienteParaStr(tpAmb), "Identificação do Ambiente");
    if (FGerarcUFAutor) Gerador.wCampo(tcInt, "A04", "cUFAutor", 2, 2, 1, cUFAutor, "Sigla da UF");
    Gerador.wCampoCNPJCPF("A05", "A06", CNPJCPF);
    if (!NSU.empty()) {
        Gerador.wGrupo("consNSU");
        Gerador.wCampo(tcStr, "A10", "NSU", 15, 15, 1, NSU15(NSU), "NSU específico");
        Gerador.wGrupo("/consNSU");
    } else if (!Chave.empty()) {
        Gerador.wGrupo(FtagconsChDFe);
        Gerador.wCampo(tcStr, "A12", FtagchDFe, 44, 44, 1, Chave, "Chave do DFe");
        // An invalid key is still written into the request. The alert recorded here is what makes
        // the method return false, so the caller has to look at the result before sending.
        if (!ValidarChaveAcesso(Chave)) Gerador.wAlerta("A12", FtagchDFe, "Chave do DFe", "Chave do DFe inválida");
        Gerador.wGrupo("/" + FtagconsChDFe);
    } else {
        Gerador.wGrupo("distNSU");
        Gerador.wCampo(tcStr, "A08", "ultNSU", 15, 15, 1, NSU15(ultNSU), "Último NSU recebido pela Empresa");
        Gerador.wGrupo("/distNSU");
    }
    Gerador.wGrupo("/distDFeInt");
    if (!FtagGrupoMsg.empty()) Gerador.wGrupo("/" + FtagGrupoMsg);
    return Gerador.ListaDeAlertas.empty();
}

// Replaces whatever XML held. An error raised while reading the file happens outside LerXml and so
// is not turned into EREZoDFeException.
bool TRetDistDFeInt::LerXMLFromFile(const std::string& caminhoArquivo) {
    XML = rtl::ReadFileBytes(caminhoArquivo);
    return LerXml();
}

// True means that the text was read, not that the service accepted the request, which is told by
// cStat. A text without retDistDFeInt also returns true and leaves the fields as they were.
bool TRetDistDFeInt::LerXml() {
    try {
        // The answer itself: no DTD, no processing instruction.
        VerificarTextoRecebido(XML);
        TLeitor l;
        l.SetArquivo(XML);
        if (!l.rExtrai(1, "retDistDFeInt")) return true;
        versao = l.rAtributo("versao");
        tpAmb = Ambiente(l);
        verAplic = l.rCampo(tcStr, "verAplic");
        cStat = Inteiro(l, "cStat");
        xMotivo = l.rCampo(tcStr, "xMotivo");
        dhResp = l.rCampoData(tcDatHor, "dhResp");
        ultNSU = l.rCampo(tcStr, "ultNSU");
        maxNSU = l.rCampo(tcStr, "maxNSU");
        // Occurrences count from 1, and the loop ends at the first one not found. The NSU and
        // schema attributes are read while the docZip is the current group.
        for (int k = 1; l.rExtrai(2, "docZip", k); ++k) {
            const std::string nsu = l.rAtributo("NSU");
            const std::string nomeSchema = l.rAtributo("schema");
            // A package of a schema this reader does not know, or one that
            // does not decode, is told by its NSU and passed over: the
            // answer's other packages are read all the same.
            const auto recusar = [&](std::string motivo) {
                // A refused package still gets its own item, so its NSU is not lost from the list;
                // schema, XML and the summaries keep their initial values.
                TdocZipCollectionItem& item = docZip.New();
                item.NSU = nsu;
                item.Recusa = std::move(motivo);
            };
            TSchemaDFe schema{};
            try {
                schema = StrParaSchemaDFe(nomeSchema);
            } catch (const std::exception&) {
                recusar("Documento " + nsu + " da distribuição de schema desconhecido: '" + nomeSchema + "'");
                continue;
            }
            const std::string_view g = l.Grupo();
            const size_t gt = g.find('>');
            // (its closing tag under whatever prefix the answer gives it)
            const size_t fim = g.rfind("</");
            // Takes the Base64 text between the end of the opening tag and the last closing tag.
            // An element closed in its own opening tag has no closing tag, so it gives an empty
            // string.
            std::string infZip = gt == std::string_view::npos || fim == std::string_view::npos || fim < gt
                                     ? std::string()
                                     : std::string(rtl::Trim(g.substr(gt + 1, fim - gt - 1)));
            std::string documento;
            try {
                // Each document bounded: a bomb fails like any bad docZip.
                documento = rtl::Inflate(rtl::Base64Decode(infZip), rtl::TZFormat::Auto, TamanhoMaximoDocumento);
            } catch (const rtl::Exception& e) {
                recusar("Documento " + nsu + " da distribuição não pôde ser lido: " + e.Message());
                continue;
            }
            // The item is added only once decoding has succeeded. Adding it earlier would leave
            // two items for a package that recusar also records.
            TdocZipCollectionItem& item = docZip.New();
            item.NSU = nsu;
            item.schema = schema;
            item.InfZip = std::move(infZip);
            LerDocumento(item, documento, nomeSchema);
        }
        return true;
    } catch (const EREZoDFeException&) {
        // Rethrown as it is, to keep the original exception; the handler below turns the other
        // standard exceptions into the same type, so callers have one to catch.
        throw;
    } catch (const std::exception& e) {
        throw EREZoDFeException(e.what());
    }
}

// One document of the answer: a document that cannot be stored is told in
// its Recusa (and logged by whoever stores the answer), the answer's other
// documents read all the same, so that one bad document never holds the
// queue back.
void TRetDistDFeInt::LerDocumento(TdocZipCollectionItem& item, const std::string& documento,
                                  std::string_view schema) {
    // The checks come before LerCampos, so a document of the wrong kind or form fills no fields.
    // LerCampos itself can still fail halfway and leave some fields set, so Recusa must be looked
    // at before the rest of the item is used.
    try {
        // The content is the document its schema attribute declares.
        TLeitor l;
        l.SetArquivo(documento);
        std::string raiz = l.NomeRaiz();
        if (const size_t c = raiz.find(':'); c != std::string::npos) raiz = raiz.substr(c + 1);
        // Maps the root element to a schema name. "nfeProc" loses its last four letters and
        // becomes "schprocnfe", which matches schprocNFe because case is ignored; "resNFe" becomes
        // "schresNFe". "procEventoNFe" does not end in "Proc" and simply gets the prefix.
        const bool proc = raiz.size() > 4 && raiz.compare(raiz.size() - 4, 4, "Proc") == 0;
        TSchemaDFe declarado{};
        bool conhecido = true;
        // The exception for an unknown name becomes a flag, so that the refusal below can name
        // both the root found and the schema declared.
        try {
            declarado = StrParaSchemaDFe(proc ? "schproc" + raiz.substr(0, raiz.size() - 4) : "sch" + raiz);
        } catch (const EREZoException&) {
            conhecido = false;
        }
        if (!conhecido || declarado != item.schema)
            throw EREZoDFeException("o documento (" + raiz + ") não é o do schema declarado (" +
                                    std::string(schema) + ")");
        // The summaries held to their layouts; an event also to its
        // signature and its registration (a cancellation marks the
        // document).
        if (raiz == "resNFe" || (raiz == "resEvento" && FtpDFe == "NFe")) {
            const xml::TXmlDocument doc = xml::TXmlDocument::Parse(documento);
            const std::vector<xml::TCampoRecusado> campos = xml::CamposRecusados(
                raiz == "resNFe" ? xml::TLeiaute::ResNFe101 : xml::TLeiaute::ResEvento101, doc.Root());
            if (!campos.empty()) throw EREZoDFeException(xml::TextoDasRecusas(campos));
        } else if (raiz == "procEventoNFe") {
            VerificarEventoRecebido(documento, EventoNFe);
        } else if (raiz == "procEventoCTe") {
            VerificarEventoRecebido(documento, EventoCTe);
        } else if (raiz == "procEventoMDFe") {
            VerificarEventoRecebido(documento, EventoMDFe);
        }
        LerCampos(item, documento);
    } catch (const std::exception& e) {
        item.Recusa = e.what();
        // The key is searched for in the raw document, because the failure may have come before
        // any field of the item was filled.
        item.ChaveRecusada = ChaveLegivel(documento, FtpDFe);
    }
}

// Tries the possible roots in turn: document summary, event summary, full document, full event.
// The first match sets item.XML to that group and fills only the parts belonging to it; with no
// match the item stays without XML.
void TRetDistDFeInt::LerCampos(TdocZipCollectionItem& item, const std::string& documento) {
    const std::string& T = FtpDFe;
    TLeitor l;
    l.SetArquivo(documento);
    // The values of these layouts have no sign.
    l.SemSinal = true;
    // A value the row keeps: present, and of its form.
    auto obrigatorio = [&](std::string_view grupo, std::string_view campo) {
        // Absence has to be tested apart, or a missing amount could not be told from a real zero.
        // The exception ends in the item's Recusa; grupo serves only to say where the field was
        // expected.
        if (!l.Existe(campo))
            throw EREZoException("Campo obrigatório ausente: " + std::string(campo) + " (em " + std::string(grupo) + ")");
        return rtl::Currency::FromDouble(l.rCampoDec(campo));
    };
    auto tipoEvento = [&](const TLeitor& x) {
        bool ok = false;
        return StrParaTipoEventoDFe(ok, x.rCampo(tcStr, "tpEvento"), T);
    };
    if (l.rExtrai(1, "res" + T)) {
        item.XML = ComDeclaracao(l.Grupo());
        TresDFe& r = item.resDFe;
        r.chDFe = l.rCampo(tcStr, "ch" + T);
        r.CNPJCPF = l.rCampoCNPJCPF();
        r.xNome = l.rCampo(tcStr, "xNome");
        r.IE = l.rCampo(tcStr, "IE");
        r.dhEmi = l.rCampoData(tcDatHor, "dhEmi");
        bool ok = false;
        r.tpNF = StrParaTipoNF(ok, l.rCampo(tcStr, "tpNF"));
        r.vNF = obrigatorio("/res" + T, "vNF");
        r.digVal = l.rCampo(tcStr, "digVal");
        r.dhRecbto = l.rCampoData(tcDatHor, "dhRecbto");
        r.nProt = l.rCampo(tcStr, "nProt");
        r.cSitDFe = StrParaSituacaoDFe(ok, l.rCampo(tcStr, "cSitNFe"));
        return;
    }
    if (l.rExtrai(1, "resEvento")) {
        item.XML = ComDeclaracao(l.Grupo());
        TresEvento& r = item.resEvento;
        r.cOrgao = Inteiro(l, "cOrgao");
        r.CNPJCPF = l.rCampoCNPJCPF();
        r.chDFe = l.rCampo(tcStr, "ch" + T);
        r.dhEvento = l.rCampoData(tcDatHor, "dhEvento");
        r.tpEvento = tipoEvento(l);
        r.nSeqEvento = Inteiro(l, "nSeqEvento");
        r.xEvento = l.rCampo(tcStr, "xEvento");
        r.dhRecbto = l.rCampoData(tcDatHor, "dhRecbto");
        r.nProt = l.rCampo(tcStr, "nProt");
        return;
    }
    const std::string t = Minusculas(T);
    // For "CTe" this tries "cteProc", "cteOSProc" and "cteSimpProc". "GTVeProc" is spelled out, as
    // it does not follow from T. Evaluation stops at the first hit, which leaves that root as the
    // current group for the next line.
    if (l.rExtrai(1, t + "Proc") || l.rExtrai(1, t + "OSProc") || l.rExtrai(1, t + "SimpProc") ||
        l.rExtrai(1, "GTVeProc")) {
        item.XML = ComDeclaracao(l.Grupo());
        TresDFe& r = item.resDFe;
        // The key: the 44 characters after T at the start of the first Id.
        for (size_t p = documento.find("Id="); p != std::string::npos; p = documento.find("Id=", p + 3)) {
            // Skips the four characters of Id=" to reach the value. An Id that does not start with
            // T, such as one on another element, is passed over and the search goes on.
            const size_t a = p + 4;
            if (documento.compare(a, T.size(), T) == 0) {
                r.chDFe = documento.substr(a + T.size(), 44);
                break;
            }
        }
        // The CT-e tag is spelled "infCte", not "infCTe", so it cannot be built from T as "infNFe"
        // and "infMDFe" are.
        if (l.rExtrai(2, T == "CTe" ? std::string("infCte") : "inf" + T)) {
            if (l.rExtrai(3, "emit")) {
                r.CNPJCPF = l.rCampoCNPJCPF();
                r.xNome = l.rCampo(tcStr, "xNome");
                r.IE = l.rCampo(tcStr, "IE");
            }
            if (l.rExtrai(3, "ide")) {
                r.dhEmi = l.rCampoData(tcDatHor, "dhEmi");
                // A zero dhEmi means that no date and time was read; dEmi, a date alone, is then
                // tried.
                if (r.dhEmi == 0) r.dhEmi = l.rCampoData(tcDat, "dEmi");
                bool ok = false;
                r.tpNF = StrParaTipoNF(ok, l.rCampo(tcStr, "tpNF"));
            }
            // The note's total, the service's for a CT-e (a GTV-e and an
            // MDF-e carry none of either).
            if (T == "NFe") {
                // The total must be selected first, since ICMSTot is looked for one level further
                // in. A missing group refuses the document instead of storing it with a value of
                // zero.
                if (!l.rExtrai(3, "total")) throw EREZoException("Grupo obrigatório ausente: total (em /NFe/infNFe)");
                if (!l.rExtrai(4, "ICMSTot"))
                    throw EREZoException("Grupo obrigatório ausente: ICMSTot (em /NFe/infNFe/total)");
                r.vNF = obrigatorio("/NFe/infNFe/total/ICMSTot", "vNF");
            } else if (T == "CTe" && item.schema != schprocGTVe) {
                const std::string inf = item.schema == schprocCTeOS ? "/CTeOS/infCte" : "/CTe/infCte";
                if (!l.rExtrai(3, "vPrest")) throw EREZoException("Grupo obrigatório ausente: vPrest (em " + inf + ")");
                r.vNF = obrigatorio(inf + "/vPrest", "vTPrest");
            }
        }
        if (l.rExtrai(2, "infProt")) {
            r.digVal = l.rCampo(tcStr, "digVal");
            r.dhRecbto = l.rCampoData(tcDatHor, "dhRecbto");
            r.nProt = l.rCampo(tcStr, "nProt");
            // The registration status decides the document's situation. Any other code, or a
            // document without infProt, leaves cSitDFe at its initial value.
            switch (Inteiro(l, "cStat")) {
                case 100: r.cSitDFe = snAutorizado; break;
                case 101: r.cSitDFe = snCancelado; break;
                case 110: r.cSitDFe = snDenegado; break;
                case 132: r.cSitDFe = snEncerrado; break;
                default: break;
            }
        }
        return;
    }
    if (l.rExtrai(1, "procEvento" + T)) {
        item.XML = ComDeclaracao(l.Grupo());
        TprocEvento& e = item.procEvento;
        l.rExtrai(2, "infEvento");
        e.Id = l.rAtributo("Id");
        e.cOrgao = Inteiro(l, "cOrgao");
        e.tpAmb = Ambiente(l);
        e.CNPJ = l.rCampo(tcStr, "CNPJ");
        e.chDFe = l.rCampo(tcStr, "ch" + T);
        e.dhEvento = l.rCampoData(tcDatHor, "dhEvento");
        e.tpEvento = tipoEvento(l);
        e.nSeqEvento = Inteiro(l, "nSeqEvento");
        e.verEvento = l.rCampo(tcStr, "verEvento");
        // The detail is at level 3 and its CTe, emit and itensAverbados groups at level 4. The
        // detail's own fields are read first, while it is still the current group.
        if (l.rExtrai(3, "detEvento")) {
            TprocEvento_DetEvento& d = e.detEvento;
            d.versao = l.rAtributo("versao");
            d.nProt = l.rCampo(tcStr, "nProt");
            d.xJust = l.rCampo(tcStr, "xJust");
            d.xCorrecao = l.rCampo(tcStr, "xCorrecao");
            d.descEvento = l.rCampo(tcStr, "descEvento");
            d.tpAutor = l.rCampo(tcStr, "tpAutor");
            d.verAplic = l.rCampo(tcStr, "verAplic");
            if (l.rExtrai(4, "CTe")) {
                d.CTe.chCTe = l.rCampo(tcStr, "chCTe");
                bool ok = false;
                d.CTe.modal = StrParaModal(ok, l.rCampo(tcStr, "modal"));
                d.CTe.dhEmi = l.rCampoData(tcDatHor, "dhEmi");
                d.CTe.nProt = l.rCampo(tcStr, "nProt");
                d.CTe.dhRecbto = l.rCampoData(tcDatHor, "dhRecbto");
            }
            if (l.rExtrai(4, "emit")) {
                d.emit.CNPJ = l.rCampo(tcStr, "CNPJ");
                d.emit.IE = l.rCampo(tcStr, "IE");
                d.emit.xNome = l.rCampo(tcStr, "xNome");
            }
            // Each occurrence adds one item, so an event without this group leaves the list empty.
            for (int k = 1; l.rExtrai(4, "itensAverbados", k); ++k) {
                auto& a = d.itensAverbados.New();
                a.dhEmbarque = l.rCampoData(tcDatHor, "dhEmbarque");
                a.dhAverbacao = l.rCampoData(tcDatHor, "dhAverbacao");
                a.nDue = l.rCampo(tcStr, "nDue");
                a.nItem = l.rCampo(tcStr, "nItem");
                a.nItemDue = l.rCampo(tcStr, "nItemDue");
                a.qItem = l.rCampoDec("qItem");
                a.motAlteracao = Inteiro(l, "motAlteracao");
            }
        }
        // Goes back to level 2, beside the event just read. The answer is accepted under the plain
        // name or with T added, such as "retEventoNFe"; if neither is present, RetInfEvento keeps
        // its initial values and its cStat stays 0.
        if (l.rExtrai(2, "retEvento") || l.rExtrai(2, "retEvento" + T)) {
            TprocEvento_RetInfEvento& r = e.RetInfEvento;
            r.Id = l.rAtributo("Id");
            r.tpAmb = Ambiente(l);
            r.verAplic = l.rCampo(tcStr, "verAplic");
            r.cOrgao = Inteiro(l, "cOrgao");
            r.cStat = Inteiro(l, "cStat");
            r.xMotivo = l.rCampo(tcStr, "xMotivo");
            r.chDFe = l.rCampo(tcStr, "ch" + T);
            r.tpEvento = tipoEvento(l);
            r.xEvento = l.rCampo(tcStr, "xEvento");
            r.nSeqEvento = Inteiro(l, "nSeqEvento");
            r.CNPJDest = l.rCampo(tcStr, "CNPJDest");
            r.dhRegEvento = l.rCampoData(tcDatHor, "dhRegEvento");
            r.nProt = l.rCampo(tcStr, "nProt");
        }
    }
}

}  // namespace quarv
