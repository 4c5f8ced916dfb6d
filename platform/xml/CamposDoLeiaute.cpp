// The fields of a document against a generated schema's tables, on the
// parsed tree: each group's children aligned with its content model by the
// fewest elements added (a shortest path over the model's states and the
// children read so far), each value through the validator's own checks.
#include "platform/xml/CamposDoLeiaute.h"

#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <regex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/xml/EsquemaGerado.h"
#include "platform/xml/XmlInternal.h"

namespace xml {

namespace {

using namespace gerado;

// Stands for unreachable in the alignment tables. A quarter of INT_MAX leaves room for the sums
// made with it: two such values plus one still fit an int, so a cost can be added before it is
// compared without overflowing.
constexpr int kInfinito = INT_MAX / 4;

// The view points into the buffer of libxml2 and copies nothing, so it lasts as long as that
// buffer: a text that must be freed has to be copied to a string first, as Atributo does. A null
// pointer reads as the empty text.
std::string_view Texto(const xmlChar* s) { return s ? std::string_view(reinterpret_cast<const char*>(s)) : ""; }

struct TDescricao {
    TLeiaute leiaute;
    // The key that joins a row to its generated tables: EsquemaDo looks for the schema whose raiz
    // equals this name, so the two must be spelled alike.
    std::string_view arquivo;
    std::string_view elemento;  // the document element (a modal's: the element in infModal)
    std::string_view nome;   // with its article: "do CT-e", "da NF-e"
    // Compared as text with what the document carries: "4.0" is not "4.00".
    std::string_view versao;
    // Where the version is written: the attribute versao of that child of
    // the document element ("" the element's own); a modal's is infModal's
    // versaoModal.
    std::string_view informacoes;
};

// One row per layout, found by its enumerator. The element name does not identify a row by itself:
// "rodo" belongs to a CT-e and to an MDF-e modal, and four rows share "procEventoNFe". Hence a
// part is looked up among the layouts its group admits and not in the whole table.
constexpr TDescricao kLeiautes[] = {
    {TLeiaute::NFe400, "nfe_v4.00.xsd", "NFe", "da NF-e", "4.00", "infNFe"},
    {TLeiaute::CTe400, "cte_v4.00.xsd", "CTe", "do CT-e", "4.00", "infCte"},
    {TLeiaute::CTeOS400, "cteOS_v4.00.xsd", "CTeOS", "do CT-e OS", "4.00", "infCte"},
    {TLeiaute::GTVe400, "GTVe_v4.00.xsd", "GTVe", "da GTV-e", "4.00", "infCte"},
    {TLeiaute::CTeSimp400, "cteSimp_v4.00.xsd", "CTeSimp", "do CT-e simplificado", "4.00", "infCte"},
    {TLeiaute::MDFe300, "mdfe_v3.00.xsd", "MDFe", "do MDF-e", "3.00", "infMDFe"},
    {TLeiaute::ResNFe101, "resNFe_v1.01.xsd", "resNFe", "do resumo de NF-e", "1.01", ""},
    {TLeiaute::CTeRodo400, "cteModalRodoviario_v4.00.xsd", "rodo", "do modal rodoviário do CT-e", "4.00", ""},
    {TLeiaute::CTeRodoOS400, "cteModalRodoviarioOS_v4.00.xsd", "rodoOS", "do modal rodoviário do CT-e OS", "4.00", ""},
    {TLeiaute::CTeAereo400, "cteModalAereo_v4.00.xsd", "aereo", "do modal aéreo do CT-e", "4.00", ""},
    {TLeiaute::CTeAquav400, "cteModalAquaviario_v4.00.xsd", "aquav", "do modal aquaviário do CT-e", "4.00", ""},
    {TLeiaute::CTeFerrov400, "cteModalFerroviario_v4.00.xsd", "ferrov", "do modal ferroviário do CT-e", "4.00", ""},
    {TLeiaute::CTeDuto400, "cteModalDutoviario_v4.00.xsd", "duto", "do modal dutoviário do CT-e", "4.00", ""},
    {TLeiaute::CTeMultimodal400, "cteMultiModal_v4.00.xsd", "multimodal", "do multimodal do CT-e", "4.00", ""},
    {TLeiaute::MDFeRodo300, "mdfeModalRodoviario_v3.00.xsd", "rodo", "do modal rodoviário do MDF-e", "3.00", ""},
    {TLeiaute::MDFeAereo300, "mdfeModalAereo_v3.00.xsd", "aereo", "do modal aéreo do MDF-e", "3.00", ""},
    {TLeiaute::MDFeAquav300, "mdfeModalAquaviario_v3.00.xsd", "aquav", "do modal aquaviário do MDF-e", "3.00", ""},
    {TLeiaute::MDFeFerrov300, "mdfeModalFerroviario_v3.00.xsd", "ferrov", "do modal ferroviário do MDF-e", "3.00", ""},
    {TLeiaute::ResEvento101, "resEvento_v1.01.xsd", "resEvento", "do resumo de evento", "1.01", ""},
    {TLeiaute::ProcEventoNFe100, "procEventoNFe_v1.00.xsd", "procEventoNFe", "do evento da NF-e", "1.00", ""},
    {TLeiaute::ProcEventoCancNFe100, "procEventoCancNFe_v1.00.xsd", "procEventoNFe", "do cancelamento da NF-e", "1.00", ""},
    {TLeiaute::ProcCCeNFe100, "procCCeNFe_v1.00.xsd", "procEventoNFe", "da carta de correção da NF-e", "1.00", ""},
    {TLeiaute::ProcConfRecebtoNFe100, "procConfRecebtoNFe_v1.00.xsd", "procEventoNFe",
     "da manifestação do destinatário da NF-e", "1.00", ""},
    {TLeiaute::ProcEventoCTe400, "procEventoCTe_v4.00.xsd", "procEventoCTe", "do evento do CT-e", "4.00", ""},
    {TLeiaute::CTeEvCCe400, "evCCeCTe_v4.00.xsd", "evCCeCTe", "da carta de correção do CT-e", "4.00", ""},
    {TLeiaute::CTeEvCanc400, "evCancCTe_v4.00.xsd", "evCancCTe", "do cancelamento do CT-e", "4.00", ""},
    {TLeiaute::CTeEvEPEC400, "evEPECCTe_v4.00.xsd", "evEPECCTe", "do EPEC do CT-e", "4.00", ""},
    {TLeiaute::CTeEvRegMultimodal400, "evRegMultimodal_v4.00.xsd", "evRegMultimodal", "do registro multimodal do CT-e", "4.00", ""},
    {TLeiaute::CTeEvPrestDesacordo400, "evPrestDesacordo_v4.00.xsd", "evPrestDesacordo", "da prestação em desacordo do CT-e", "4.00", ""},
    {TLeiaute::CTeEvCancPrestDesacordo400, "evCancPrestDesacordo_v4.00.xsd", "evCancPrestDesacordo", "do cancelamento da prestação em desacordo do CT-e", "4.00", ""},
    {TLeiaute::CTeEvGTV400, "evGTV_v4.00.xsd", "evGTV", "das GTV do CT-e", "4.00", ""},
    {TLeiaute::CTeEvCE400, "evCECTe_v4.00.xsd", "evCECTe", "do comprovante de entrega do CT-e", "4.00", ""},
    {TLeiaute::CTeEvCancCE400, "evCancCECTe_v4.00.xsd", "evCancCECTe", "do cancelamento do comprovante de entrega do CT-e", "4.00", ""},
    {TLeiaute::CTeEvIE400, "evIECTe_v4.00.xsd", "evIECTe", "do insucesso da entrega do CT-e", "4.00", ""},
    {TLeiaute::CTeEvCancIE400, "evCancIECTe_v4.00.xsd", "evCancIECTe", "do cancelamento do insucesso da entrega do CT-e", "4.00", ""},
    {TLeiaute::ProcEventoMDFe300, "procEventoMDFe_v3.00.xsd", "procEventoMDFe", "do evento do MDF-e", "3.00", ""},
    {TLeiaute::MDFeEvCanc300, "evCancMDFe_v3.00.xsd", "evCancMDFe", "do cancelamento do MDF-e", "3.00", ""},
    {TLeiaute::MDFeEvEnc300, "evEncMDFe_v3.00.xsd", "evEncMDFe", "do encerramento do MDF-e", "3.00", ""},
    {TLeiaute::MDFeEvIncCondutor300, "evIncCondutorMDFe_v3.00.xsd", "evIncCondutorMDFe", "da inclusão de condutor do MDF-e", "3.00", ""},
    {TLeiaute::MDFeEvIncDFe300, "evInclusaoDFeMDFe_v3.00.xsd", "evIncDFeMDFe", "da inclusão de DF-e do MDF-e", "3.00", ""},
    {TLeiaute::MDFeEvPagtoOper300, "evPagtoOperMDFe_v3.00.xsd", "evPagtoOperMDFe", "do pagamento da operação do MDF-e", "3.00", ""},
    {TLeiaute::MDFeEvConfirmaServ300, "evConfirmaServMDFe_v3.00.xsd", "evConfirmaServMDFe", "da confirmação do serviço do MDF-e", "3.00", ""},
    {TLeiaute::MDFeEvAlteracaoPagtoServ300, "evAlteracaoPagtoServMDFe_v3.00.xsd", "evAlteracaoPagtoServMDFe", "da alteração do pagamento do serviço do MDF-e", "3.00", ""},
};

// The reference is to a row of the constant table, so callers may keep it or its address. An
// enumerator without a row throws, so a new layout needs its row here before anything else in this
// unit can use it.
const TDescricao& DescricaoDo(TLeiaute leiaute) {
    for (const TDescricao& d : kLeiautes)
        if (d.leiaute == leiaute) return d;
    throw EXmlError("leiaute desconhecido");
}

// Goes from the enumerator to the file name and from there to the generated tables. A layout with
// a row but no tables among those generated throws here, on its first use, with the file name in
// the message.
const TEsquema& EsquemaDo(TLeiaute leiaute) {
    const std::string_view raiz = DescricaoDo(leiaute).arquivo;
    for (const TEsquema* e : detail::EsquemasGerados())
        if (e->raiz == raiz) return *e;
    throw EXmlError("leiaute não compilado: " + std::string(raiz));
}

// The groups a document's layout leaves to "any element" and holds to a
// layout of their own: the element there names the layout, the group's
// attribute its version. (The simplified CT-e carries the modals of its
// ide/modal, road, air and water; the CT-e OS its road modal alone.)
struct TPartes {
    TLeiaute documento;
    std::string_view grupo, atributo;
    std::vector<TLeiaute> leiautes;
    // What a part is, in a refusal of one the group does not admit.
    std::string_view oQue = "Modal";
    // An element of none of these layouts is left to the group's own
    // ("any element"): the detail of an event of a kind no schema here
    // describes (the authority's own events), held to the envelope alone.
    bool outros = false;
};

// Built on the first call and unchanged afterwards, which lets PartesDo hand out pointers to its
// entries. A layout absent from this list has no parts: PartesDo then gives null and a position of
// any element is not looked into.
const std::vector<TPartes>& Partes() {
    static const std::vector<TPartes> partes = {
        {TLeiaute::CTe400, "infModal", "versaoModal",
         {TLeiaute::CTeRodo400, TLeiaute::CTeAereo400, TLeiaute::CTeAquav400, TLeiaute::CTeFerrov400,
          TLeiaute::CTeDuto400, TLeiaute::CTeMultimodal400}},
        {TLeiaute::CTeSimp400, "infModal", "versaoModal",
         {TLeiaute::CTeRodo400, TLeiaute::CTeAereo400, TLeiaute::CTeAquav400}},
        {TLeiaute::CTeOS400, "infModal", "versaoModal", {TLeiaute::CTeRodoOS400}},
        {TLeiaute::MDFe300, "infModal", "versaoModal",
         {TLeiaute::MDFeRodo300, TLeiaute::MDFeAereo300, TLeiaute::MDFeAquav300, TLeiaute::MDFeFerrov300}},
        {TLeiaute::ProcEventoCTe400, "detEvento", "versaoEvento",
         {TLeiaute::CTeEvCCe400, TLeiaute::CTeEvCanc400, TLeiaute::CTeEvEPEC400, TLeiaute::CTeEvRegMultimodal400,
          TLeiaute::CTeEvPrestDesacordo400, TLeiaute::CTeEvCancPrestDesacordo400, TLeiaute::CTeEvGTV400,
          TLeiaute::CTeEvCE400, TLeiaute::CTeEvCancCE400, TLeiaute::CTeEvIE400, TLeiaute::CTeEvCancIE400},
         "Evento", true},
        {TLeiaute::ProcEventoMDFe300, "detEvento", "versaoEvento",
         {TLeiaute::MDFeEvCanc300, TLeiaute::MDFeEvEnc300, TLeiaute::MDFeEvIncCondutor300, TLeiaute::MDFeEvIncDFe300,
          TLeiaute::MDFeEvPagtoOper300, TLeiaute::MDFeEvConfirmaServ300, TLeiaute::MDFeEvAlteracaoPagtoServ300},
         "Evento", true},
    };
    return partes;
}

// The schema's index of the element's namespace (-1: one it does not know).
int NamespaceDe(const TEsquema& e, const xmlNode* n) {
    // An element in no namespace is looked up under the empty name, so it matches where the schema
    // lists that name among its own.
    const std::string_view uri = n->ns ? Texto(n->ns->href) : "";
    for (uint16_t i = 0; i < e.nNamespaces; ++i)
        if (e.namespaces[i] == uri) return i;
    return -1;
}

// Whether the edge can consume the element. A position of any element takes it whatever its name
// or namespace, even one the schema does not know (ns -1); a named one needs both to agree. The
// caller passes ns so that it is looked up once per child and not once per edge.
bool Casa(const TEsquema& e, const TTransicao& t, const xmlNode* n, int ns) {
    if (t.elemento == kQualquer) return true;
    const TElemento& el = e.elementos[t.elemento];
    return el.ns == ns && el.nome == Texto(n->name);
}

std::string NomeDe(const TEsquema& e, uint16_t elemento) {
    return elemento == kQualquer ? std::string("qualquer elemento") : std::string(e.elementos[elemento].nome);
}

// The global declaration of the document element's name (kNenhum: none).
uint16_t Raiz(const TEsquema& e, const xmlNode* n) {
    const int ns = NamespaceDe(e, n);
    for (uint16_t i = 0; i < e.nRaizes; ++i) {
        const TElemento& r = e.elementos[e.raizes[i]];
        // What is returned indexes elementos, not raizes, so the caller can use it as it uses the
        // elemento of a transition.
        if (r.nome == Texto(n->name) && r.ns == ns) return e.raizes[i];
    }
    return kNenhum;
}

std::string Atributo(const xmlNode* n, std::string_view nome, bool& presente) {
    // libxml2 needs a name that ends in a zero, which a string_view does not promise, hence the
    // temporary string. The value it returns belongs to the caller, so it is copied before being
    // freed. presente tells a missing attribute from an empty one, since both give an empty text.
    xmlChar* v = xmlGetNoNsProp(n, reinterpret_cast<const xmlChar*>(std::string(nome).c_str()));
    presente = v != nullptr;
    std::string r(Texto(v));
    xmlFree(v);
    return r;
}

// The refusal for a version other than the one the tables describe, used for the document and for
// its parts alike. caminho already ends in the attribute, and campo comes with its "@".
TCampoRecusado Versao(const TDescricao& d, const std::string& versao, const std::string& caminho, std::string campo) {
    TCampoRecusado r;
    r.Motivo = TCampoRecusado::TMotivo::Versao;
    r.Caminho = caminho;
    r.Campos.push_back(std::move(campo));
    r.Valor = versao;
    r.Texto = "Versão " + versao + " do leiaute " + std::string(d.nome) + " não é aceita: o sistema lê somente a versão " +
              std::string(d.versao) + " (em " + caminho + ")";
    return r;
}

// The parts of `grupo`, where it is a group the document's layout leaves
// to a layout of its own.
const TPartes* PartesDo(TLeiaute documento, const xmlNode* grupo) {
    // The parent of a root element is the document node, not an element, so callers may climb to
    // the top of the tree and ask here without a test of their own.
    if (!grupo || grupo->type != XML_ELEMENT_NODE) return nullptr;
    for (const TPartes& p : Partes())
        if (p.documento == documento && p.grupo == Texto(grupo->name)) return &p;
    return nullptr;
}

// The layout of the part `f` of `grupo` that the document admits at the
// group's version, and its declaration there (kNenhum: none).
const TDescricao* ParteAdmitida(TLeiaute documento, const xmlNode* grupo, const xmlNode* f, uint16_t& declaracao) {
    declaracao = kNenhum;
    const TPartes* partes = PartesDo(documento, grupo);
    if (!partes || !f || f->type != XML_ELEMENT_NODE) return nullptr;
    bool presente = false;
    // A missing attribute gives an empty version, which equals no row's version, so the part is
    // then not admitted.
    const std::string versao = Atributo(grupo, partes->atributo, presente);
    for (TLeiaute l : partes->leiautes) {
        const TDescricao& d = DescricaoDo(l);
        if (d.elemento != Texto(f->name) || d.versao != versao) continue;
        // The index put in declaracao belongs to the schema of the part, not to that of the
        // document: the caller must change to that schema before using it, as NaturezaNoLeiaute
        // does.
        declaracao = Raiz(EsquemaDo(l), f);
        if (declaracao != kNenhum) return &d;
    }
    return nullptr;
}

// The content model of a complex type as a graph: a node is a state with
// how many consecutive occurrences of its position have been met, up to its
// least (what lets the model leave it). A position of one occurrence at
// most takes its element again as well, after every edge of the layout's
// own (an element repeated beyond its maximum is one out of place that the
// check names: its occurrences are counted along the alignment).
class TModelo {
public:
    // Numbers the nodes state by state: the initial state has one, another has its minimum plus
    // one, for the counts from 0 to that minimum. With minimums 2 and 1 in states 1 and 2, inicio_
    // is 0, 1, 4, 6, so node 3 is state 1 with two occurrences met. The schema is kept by
    // reference and must outlive the model.
    TModelo(const TEsquema& e, const TTipoComplexo& c) : e_(e), estados_(e.estados + c.primeiroEstado) {
        inicio_.resize(c.nEstados + 1);
        for (uint16_t s = 0; s < c.nEstados; ++s)
            inicio_[s + 1] = inicio_[s] + 1 + (s == 0 ? 0 : estados_[s].minimo);
        excesso_.resize(c.nEstados);
        // For a state of at most one occurrence, the first edge that enters it is copied as an
        // edge from the state to itself. Without it a second such element would fit nowhere and
        // the whole group would lose its alignment; with it the child gets a place and Excedentes
        // reports it.
        for (uint16_t s = 0; s < c.nEstados; ++s)
            for (uint32_t i = 0; i < estados_[s].nTransicoes; ++i) {
                const TTransicao& t = e_.transicoes[estados_[s].primeiraTransicao + i];
                TTransicao& x = excesso_[t.destino];
                // (A position of any element counts too: a second modal in
                // infModal is one beyond what the layout admits.)
                if (t.repete || estados_[t.destino].maximo != 1 || x.repete) continue;
                x = t;
                x.repete = 1;
            }
    }
    int Nos() const { return inicio_.back(); }
    int Inicial() const { return 0; }
    // The content may end here when the state is a final one and its position has met its minimum:
    // a final state with a minimum of 2 is refused after one occurrence.
    bool Aceita(int no) const {
        const auto [s, k] = Estado(no);
        return estados_[s].final && Satisfeito(s, k);
    }
    // Every edge of the node: f(transition, node reached).
    template <class F>
    void Arestas(int no, F&& f) const {
        const auto [s, k] = Estado(no);
        const TEstado& st = estados_[s];
        for (uint32_t i = 0; i < st.nTransicoes; ++i) {
            const TTransicao& t = e_.transicoes[st.primeiraTransicao + i];
            if (t.repete) {
                // The count stops at the minimum, which keeps the graph finite for unbounded
                // positions: with a minimum of 2 it goes 1, 2, 2, 2. The maximum is therefore not
                // enforced by the graph but by Excedentes, along the finished alignment.
                f(t, No(s, std::min<int>(k + 1, st.minimo)));
            } else if (Satisfeito(s, k)) {
                // Entering a state counts its first occurrence, except where the minimum is 0:
                // there the state has a single node, and counting 1 would land on a node of the
                // next state.
                f(t, No(t.destino, std::min<int>(1, estados_[t.destino].minimo)));
            }
        }
        if (excesso_[s].repete) f(excesso_[s], No(s, std::min<int>(k + 1, st.minimo)));
    }
    uint16_t EstadoDo(int no) const { return Estado(no).first; }
    // The most occurrences of the state's position in a row (0: unbounded).
    int Maximo(uint16_t s) const { return estados_[s].maximo; }

private:
    // The inverse of No: the last state whose first node is not beyond `no`, and the distance from
    // it. It expects a node from 0 to Nos() - 1.
    std::pair<uint16_t, int> Estado(int no) const {
        const auto i = std::upper_bound(inicio_.begin(), inicio_.end(), no) - inicio_.begin() - 1;
        return {static_cast<uint16_t>(i), no - inicio_[static_cast<size_t>(i)]};
    }
    int No(uint16_t s, int k) const { return inicio_[s] + k; }
    // The initial state stands for no element read yet, so there is nothing to have met before
    // leaving it.
    bool Satisfeito(uint16_t s, int k) const { return s == 0 || k >= estados_[s].minimo; }

    const TEsquema& e_;
    const TEstado* estados_;
    std::vector<int> inicio_;
    std::vector<TTransicao> excesso_;   // per state; repete 0: none
};

// Where a child landed in the model. repete tells an occurrence that continues the same run from
// one that entered the same state anew, for instance when an enclosing group starts over;
// Excedentes needs the difference to count runs.
struct TLugar {
    uint16_t estado = 0;
    bool repete = false;
};

// Checks one document, or one part of it, against one schema and gathers the refusals in recusas
// without stopping at the first. Elemento and Filhos call each other down the tree; Parte starts
// another object of this type for content held to a different layout, because indexes of one
// schema mean nothing in another.
class TConferencia {
public:
    TConferencia(const TEsquema& e, TLeiaute leiaute) : e_(e), leiaute_(leiaute), valores_(e) {}

    // el.tipo indexes the simple types or the complex ones depending on el.complexo, so that flag
    // has to be tested before the index is used. decl must come from this object's own schema.
    void Elemento(const xmlNode* n, uint16_t decl, const std::string& caminho) {
        const TElemento& el = e_.elementos[decl];
        if (!el.complexo) {
            Valor(el.tipo, TXmlNode(const_cast<xmlNode*>(n)).Text(), caminho, nullptr);
            return;
        }
        const TTipoComplexo& c = e_.complexos[el.tipo];
        // Attributes go before the children: Parte counts on a missing group attribute having been
        // refused by the time it runs.
        Atributos(n, c, caminho);
        switch (c.conteudo) {
            case TConteudo::Simples:
                Valor(c.tipoSimples, TXmlNode(const_cast<xmlNode*>(n)).Text(), caminho, nullptr);
                break;
            case TConteudo::Elementos: Filhos(n, c, caminho); break;
            case TConteudo::Vazio: break;
        }
    }

    std::vector<TCampoRecusado> recusas;

private:
    void Valor(uint16_t tipo, const std::string& valor, const std::string& caminho, const TAtributo* atributo) {
        std::string motivo;
        if (valores_.Conferir(tipo, valor, atributo, motivo)) return;
        TCampoRecusado r;
        r.Motivo = TCampoRecusado::TMotivo::Valor;
        r.Caminho = caminho;
        // The field's name is the last step of the path. For an element at "/a/b[2]" that is
        // "b[2]", and Campos gets "b", without the ordinal; for an attribute at "/a/@c" Campos
        // keeps "@c" while the message shows "c". The full path, ordinal included, stays in
        // Caminho.
        const std::string campo = caminho.substr(caminho.rfind('/') + 1);
        r.Campos.push_back(atributo ? campo : campo.substr(0, campo.find('[')));
        r.Valor = valor;
        r.Texto = "Valor inválido em " + r.Campos.front().substr(atributo ? 1 : 0) + ": '" + valor + "' (" + caminho +
                  ": " + (valor.empty() ? std::string("campo vazio") : motivo) + ")";
        recusas.push_back(std::move(r));
    }

    // Driven by the attributes the type declares: each is searched among those of the element that
    // carry no namespace. One that is absent and optional is passed over, one that is absent and
    // required is refused, and one that is present has its value checked.
    void Atributos(const xmlNode* n, const TTipoComplexo& c, const std::string& caminho) {
        for (uint32_t k = 0; k < c.nAtributos; ++k) {
            const TAtributo& a = e_.atributos[c.primeiroAtributo + k];
            const xmlAttr* achado = nullptr;
            for (const xmlAttr* p = n->properties; p && !achado; p = p->next)
                if (!p->ns && Texto(p->name) == a.nome) achado = p;
            if (!achado) {
                if (a.obrigatorio) {
                    TCampoRecusado r;
                    r.Caminho = caminho;
                    r.Campos.push_back("@" + std::string(a.nome));
                    r.Texto = "Atributo obrigatório ausente: " + std::string(a.nome) + " (em " + caminho + ")";
                    recusas.push_back(std::move(r));
                }
                continue;
            }
            // The value of an attribute is a list of nodes, not a string; the last argument has
            // entity references replaced by their text. The result must be freed, and it can be
            // null for an empty value, which Texto turns into an empty text that Valor then
            // checks.
            xmlChar* v = xmlNodeListGetString(n->doc, achado->children, 1);
            const std::string valor(Texto(v));
            xmlFree(v);
            Valor(a.tipo, valor, caminho + "/@" + std::string(a.nome), &a);
        }
    }

    // The children aligned with the model at the fewest elements added:
    // ida[i][no] the fewest added to reach the node having read i children,
    // volta[i][no] the fewest still to add from there to the end.
    void Filhos(const xmlNode* n, const TTipoComplexo& c, const std::string& caminho) {
        std::vector<const xmlNode*> filhos;
        std::vector<int> ns;
        for (const xmlNode* f = n->children; f; f = f->next)
            if (f->type == XML_ELEMENT_NODE) {
                filhos.push_back(f);
                ns.push_back(NamespaceDe(e_, f));
            }
        const TModelo m(e_, c);
        const size_t total = filhos.size(), nos = static_cast<size_t>(m.Nos());
        // How many of each name, to number the repeated ones in the paths
        // (counted once: a note's hundreds of items each asked it).
        std::vector<int> ordens(total), iguais(total);
        {
            // The keys are views of the names held by the tree, which outlives this block. The
            // numbering goes by name among all the children, adjacent or not: det, det, total give
            // det[1], det[2] and a plain total.
            std::unordered_map<std::string_view, std::vector<size_t>> porNome;
            for (size_t i = 0; i < total; ++i) porNome[Texto(filhos[i]->name)].push_back(i);
            for (const auto& [nome, lugares] : porNome)
                for (size_t k = 0; k < lugares.size(); ++k) {
                    ordens[lugares[k]] = static_cast<int>(k) + 1;
                    iguais[lugares[k]] = static_cast<int>(lugares.size());
                }
        }
        auto caminhoDo = [&](size_t i) {
            const std::string_view nome = Texto(filhos[i]->name);
            return caminho + "/" + std::string(nome) + (iguais[i] > 1 ? "[" + std::to_string(ordens[i]) + "]" : "");
        };
        const TPartes* partes = PartesDo(leiaute_, n);
        // Each child's position in the alignment, and whether it repeats the one before.
        std::vector<TLugar> posicoes(total);

        // Most documents follow their model as they are: one walk along it
        // finds each child's declaration, with nothing to add (a note's
        // hundreds of items need no alignment).
        {
            std::vector<uint16_t> declaracoes(total, kNenhum);
            int no = m.Inicial();
            bool segue = true;
            // Takes the first edge that matches and does not go back on it. A wrong turn costs
            // nothing but time, because a walk that fails is followed by the full alignment, which
            // gives posicoes its values again.
            for (size_t i = 0; i < total && segue; ++i) {
                int seguinte = -1;
                m.Arestas(no, [&](const TTransicao& t, int v) {
                    if (seguinte < 0 && Casa(e_, t, filhos[i], ns[i])) {
                        seguinte = v;
                        declaracoes[i] = t.elemento;
                        posicoes[i] = {m.EstadoDo(v), t.repete != 0};
                    }
                });
                segue = seguinte >= 0;
                no = seguinte;
            }
            // segue must be tested first: after a child that fits nowhere, `no` is -1 and is not a
            // node. A group without children comes here with the initial node, so Aceita alone
            // decides whether it may be empty.
            if (segue && m.Aceita(no)) {
                Excedentes(m, filhos, posicoes, caminhoDo);
                if (partes)
                    for (size_t i = 0; i < total; ++i) Parte(n, filhos[i], caminhoDo(i), *partes);
                // A child taken by a position of any element has no declaration in this schema to
                // check it by; where the group has parts, Parte has already checked it against its
                // own layout.
                for (size_t i = 0; i < total; ++i)
                    if (declaracoes[i] != kQualquer) Elemento(filhos[i], declaracoes[i], caminhoDo(i));
                return;
            }
        }
        // Both tables hold one row per number of children read and one column per node, so their
        // size is the product of the two: that is what the walk above spares a long group.
        std::vector<int> ida((total + 1) * nos, kInfinito), volta((total + 1) * nos, kInfinito);
        auto I = [&](size_t i, int no) -> int& { return ida[i * nos + static_cast<size_t>(no)]; };
        auto V = [&](size_t i, int no) -> int& { return volta[i * nos + static_cast<size_t>(no)]; };
        // The elements added at one place cost one each: relaxed until no node improves.
        auto adicionarIda = [&](size_t i) {
            // Edges may lead back to earlier nodes, so one pass may not be enough. It ends because
            // costs only go down and cannot fall below zero; a loop adds at least one and so
            // improves nothing.
            for (bool mudou = true; mudou;) {
                mudou = false;
                for (int u = 0; u < m.Nos(); ++u) {
                    if (I(i, u) >= kInfinito) continue;
                    m.Arestas(u, [&](const TTransicao&, int v) {
                        if (I(i, u) + 1 < I(i, v)) {
                            I(i, v) = I(i, u) + 1;
                            mudou = true;
                        }
                    });
                }
            }
        };
        // The mirror of adicionarIda, from the node reached back to the node left. The test for
        // kInfinito keeps an unreachable node from passing on a cost that looks finite.
        auto adicionarVolta = [&](size_t i) {
            for (bool mudou = true; mudou;) {
                mudou = false;
                for (int u = 0; u < m.Nos(); ++u)
                    m.Arestas(u, [&](const TTransicao&, int v) {
                        if (V(i, v) < kInfinito && V(i, v) + 1 < V(i, u)) {
                            V(i, u) = V(i, v) + 1;
                            mudou = true;
                        }
                    });
            }
        };
        I(0, m.Inicial()) = 0;
        for (size_t i = 0;; ++i) {
            // Additions in row i must be settled before child i is read, because the reading takes
            // its costs from that row. After the last child they are still needed: elements may be
            // missing at the end.
            adicionarIda(i);
            if (i == total) break;
            for (int u = 0; u < m.Nos(); ++u) {
                if (I(i, u) >= kInfinito) continue;
                m.Arestas(u, [&](const TTransicao& t, int v) {
                    // Reading a child that is there costs nothing; it moves to the next row at the
                    // cost already paid.
                    if (Casa(e_, t, filhos[i], ns[i])) I(i + 1, v) = std::min(I(i + 1, v), I(i, u));
                });
            }
        }
        for (int u = 0; u < m.Nos(); ++u)
            if (m.Aceita(u)) V(total, u) = 0;
        // Runs from total down to 0: the test comes before the decrement, so the unsigned index
        // does not wrap inside the loop. Row i first takes the costs of reading child i from row i
        // + 1, then spreads them through additions before that child.
        for (size_t i = total + 1; i-- > 0;) {
            if (i < total)
                for (int u = 0; u < m.Nos(); ++u)
                    m.Arestas(u, [&](const TTransicao& t, int v) {
                        if (V(i + 1, v) < kInfinito && Casa(e_, t, filhos[i], ns[i])) V(i, u) = std::min(V(i, u), V(i + 1, v));
                    });
            adicionarVolta(i);
        }
        // The fewest elements missing from the whole group. Zero means that the children fit as
        // they are; kInfinito means that some child has no place whatever is added, for instance
        // one of a name the model does not have.
        const int custo = V(0, m.Inicial());

        if (partes)
            for (size_t i = 0; i < total; ++i) Parte(n, filhos[i], caminhoDo(i), *partes);
        if (custo >= kInfinito) {
            // Not to be completed by adding: each child by the first
            // declaration of its name in the model.
            for (size_t i = 0; i < total; ++i) {
                const uint16_t d = DeclaracaoPeloNome(c, filhos[i], ns[i]);
                if (d != kNenhum) Elemento(filhos[i], d, caminhoDo(i));
            }
            return;
        }
        if (custo > 0) {
            std::vector<std::string> faltam;
            bool grupos = true;
            for (size_t i = 0; i <= total; ++i)
                for (int u = 0; u < m.Nos(); ++u) {
                    if (I(i, u) >= kInfinito) continue;
                    m.Arestas(u, [&](const TTransicao& t, int v) {
                        // An edge lies on some best way when the cost to reach it, its own 1 and
                        // the cost left after it make up the total. All best ways are looked at,
                        // not one, so a choice yields its alternatives: with either CNPJ or CPF
                        // missing, both are collected at a cost of 1.
                        if (I(i, u) + 1 + V(i, v) != custo) return;
                        // What the group's own layouts admit there, by name.
                        std::vector<std::string> nomes;
                        if (t.elemento == kQualquer && partes)
                            for (TLeiaute l : partes->leiautes) nomes.emplace_back(DescricaoDo(l).elemento);
                        else
                            nomes.push_back(NomeDe(e_, t.elemento));
                        // The same element can be missing on several best ways or at several
                        // places; it is named once, in the order first met.
                        for (std::string& nome : nomes)
                            if (std::find(faltam.begin(), faltam.end(), nome) == faltam.end()) faltam.push_back(nome);
                        // Stays true while all that is missing are groups, a part of its own
                        // layout included; a single plain field turns the wording from "Grupo" to
                        // "Campo".
                        grupos = grupos && (t.elemento == kQualquer ? partes != nullptr : e_.elementos[t.elemento].complexo);
                    });
                }
            Ausentes(caminho, std::move(faltam), grupos, custo);
        }
        // Each child by its place in one best alignment.
        int no = m.Inicial();
        for (size_t i = 0; i < total; ++i) {
            // Elements added before it, along the best way.
            for (bool andou = true; andou;) {
                andou = false;
                bool consome = false;
                m.Arestas(no, [&](const TTransicao& t, int v) {
                    // The child may be read from this node when doing so keeps the total at custo.
                    // Matching by name is not enough: an edge could take the child here and leave
                    // more to be added later.
                    consome = consome || (Casa(e_, t, filhos[i], ns[i]) && I(i, no) + V(i + 1, v) == custo);
                });
                if (consome) break;
                int proximo = -1;
                m.Arestas(no, [&](const TTransicao&, int v) {
                    // Each step moves to a node exactly one addition further on and still on a
                    // best way. As the cost in ida rises by one every time and is bounded by
                    // custo, the search cannot go round in a loop.
                    if (proximo < 0 && I(i, no) + 1 == I(i, v) && I(i, v) + V(i, v) == custo) proximo = v;
                });
                if (proximo < 0) break;
                no = proximo;
                andou = true;
            }
            uint16_t d = kNenhum;
            int seguinte = -1;
            m.Arestas(no, [&](const TTransicao& t, int v) {
                if (seguinte < 0 && Casa(e_, t, filhos[i], ns[i]) && I(i, no) + V(i + 1, v) == custo) {
                    seguinte = v;
                    d = t.elemento;
                    posicoes[i] = {m.EstadoDo(v), t.repete != 0};
                }
            });
            if (seguinte < 0) return;   // no best way goes on (cannot happen)
            if (d != kQualquer) Elemento(filhos[i], d, caminhoDo(i));
            no = seguinte;
            // The runs are counted once, when the last child has its place: Excedentes reads
            // posicoes as a whole.
            if (i + 1 == total) Excedentes(m, filhos, posicoes, caminhoDo);
        }
    }

    // The occurrences of a position in a row beyond its maximum: the first
    // one over, with its line, for each run.
    template <class C>
    void Excedentes(const TModelo& m, const std::vector<const xmlNode*>& filhos, const std::vector<TLugar>& aqui,
                    const C& caminhoDo) {
        for (size_t i = 0, seguidos = 0; i < aqui.size(); ++i) {
            // Counts the current run. With a maximum of 3 and five in a row, seguidos goes from 1
            // to 5 and equals 3 + 1 at the fourth alone, so there is one refusal and not two. A
            // maximum of 0 means unbounded and is passed over.
            seguidos = aqui[i].repete && i > 0 && aqui[i - 1].estado == aqui[i].estado ? seguidos + 1 : 1;
            const int maximo = m.Maximo(aqui[i].estado);
            if (maximo == 0 || seguidos != static_cast<size_t>(maximo) + 1) continue;
            TCampoRecusado r;
            r.Motivo = TCampoRecusado::TMotivo::Excesso;
            r.Caminho = caminhoDo(i);
            const std::string nome(Texto(filhos[i]->name));
            r.Campos.push_back(nome);
            r.Texto = "Elemento repetido além do máximo: " + nome + " (em " + r.Caminho + ", linha " +
                      std::to_string(xmlGetLineNo(filhos[i])) + ": o leiaute admite no máximo " + std::to_string(maximo) +
                      ")";
            recusas.push_back(std::move(r));
        }
    }

    // Goes by name and namespace through the states in order, without regard to the child's
    // position. Positions of any element are passed over, since they bring no type to check the
    // child by.
    uint16_t DeclaracaoPeloNome(const TTipoComplexo& c, const xmlNode* f, int ns) const {
        const TEstado* estados = e_.estados + c.primeiroEstado;
        for (uint16_t s = 0; s < c.nEstados; ++s)
            for (uint32_t i = 0; i < estados[s].nTransicoes; ++i) {
                const TTransicao& t = e_.transicoes[estados[s].primeiraTransicao + i];
                if (t.elemento != kQualquer && Casa(e_, t, f, ns)) return t.elemento;
            }
        return kNenhum;
    }

    void Ausentes(const std::string& caminho, std::vector<std::string> faltam, bool grupos, int quantos) {
        TCampoRecusado r;
        r.Caminho = caminho;
        const std::string tipo = grupos ? "Grupo" : "Campo";
        if (faltam.size() == 1) {
            r.Texto = tipo + " obrigatório ausente: " + faltam.front() + " (em " + caminho + ")";
        } else {
            std::string lista;
            // The joining word depends on the cost. At a cost of 1 several names are alternatives:
            // CNPJ, CPF and idEstrangeiro read "CNPJ, CPF ou idEstrangeiro". Above 1 the names are
            // separated by commas alone, since the list may mix required elements with
            // alternatives.
            for (size_t i = 0; i < faltam.size(); ++i)
                lista += (i == 0 ? "" : quantos > 1 ? ", " : i + 1 == faltam.size() ? " ou " : ", ") + faltam[i];
            r.Texto = quantos > 1 ? tipo + "s obrigatórios ausentes em " + caminho + ": " + lista
                                  : tipo + " obrigatório ausente em " + caminho + ": " + lista;
        }
        r.Campos = std::move(faltam);
        recusas.push_back(std::move(r));
    }

    // A part of the document held to its own layout: an element the group
    // does not admit is refused, one of another version is named so; the
    // part is checked by its layout.
    void Parte(const xmlNode* grupo, const xmlNode* f, const std::string& caminho, const TPartes& partes) {
        const std::string caminhoGrupo = caminho.substr(0, caminho.rfind('/'));
        const TDescricao* d = nullptr;
        uint16_t raiz = kNenhum;
        // Looks for the layout by element and namespace and leaves the version for later, unlike
        // ParteAdmitida: a known part at another version is then refused for its version and not
        // as an unknown element. The test of d comes first so that raiz stays the one found with
        // it.
        for (TLeiaute l : partes.leiautes)
            if (!d && DescricaoDo(l).elemento == Texto(f->name) && (raiz = Raiz(EsquemaDo(l), f)) != kNenhum)
                d = &DescricaoDo(l);
        if (!d) {
            if (partes.outros) return;
            // The names admitted, for the message: the three modals of the simplified CT-e read
            // "rodo, aereo ou aquav".
            std::string lista;
            for (size_t i = 0; i < partes.leiautes.size(); ++i)
                lista += (i == 0 ? "" : i + 1 == partes.leiautes.size() ? " ou " : ", ") +
                         std::string(DescricaoDo(partes.leiautes[i]).elemento);
            TCampoRecusado r;
            r.Motivo = TCampoRecusado::TMotivo::Valor;
            r.Caminho = caminhoGrupo;
            r.Campos.push_back(std::string(partes.grupo));
            r.Valor = std::string(Texto(f->name));
            r.Texto = std::string(partes.oQue) + " inválido em " + std::string(partes.grupo) + ": " + r.Valor + " (" + caminhoGrupo +
                      ": o leiaute admite " + lista + ")";
            recusas.push_back(std::move(r));
            return;
        }
        bool presente = false;
        const std::string versao = Atributo(grupo, partes.atributo, presente);
        if (!presente || versao.empty()) return;   // refused as the group's attribute
        if (versao != d->versao) {
            recusas.push_back(
                Versao(*d, versao, caminhoGrupo + "/@" + std::string(partes.atributo), "@" + std::string(partes.atributo)));
            return;
        }
        // A new object, with the schema and the layout of the part, since raiz indexes that
        // schema. The path is passed on whole, so the refusals of the part read from the
        // document's root like the others and join them in order.
        TConferencia c(EsquemaDo(d->leiaute), d->leiaute);
        c.Elemento(f, raiz, caminho);
        for (TCampoRecusado& r : c.recusas) recusas.push_back(std::move(r));
    }

    const TEsquema& e_;
    const TLeiaute leiaute_;
    detail::TConferenciaDeValores valores_;
};

// Judges a type by the characters of its patterns: each must contain an escaped point and nothing
// beyond digits and the signs listed. "[0-9]{1,4}(\.[0-9]{2})?" passes; "[0-9]{14}" has no point
// and fails, and so does any pattern with a letter. A type without patterns is not taken for a
// decimal.
bool Decimal(const TEsquema& e, const TTipoSimples& t) {
    if (t.nPadroes == 0) return false;
    for (uint16_t k = 0; k < t.nPadroes; ++k) {
        const std::string_view p = e.padroes[e.padroesDosTipos[t.primeiroPadrao + k]].texto;
        if (p.find("\\.") == std::string_view::npos) return false;
        for (char ch : p)
            if (std::string_view("0123456789[]{}()|?\\.,-").find(ch) == std::string_view::npos) return false;
    }
    return true;
}

}  // namespace

std::string_view ArquivoDoLeiaute(TLeiaute leiaute) { return DescricaoDo(leiaute).arquivo; }

// A wrong or null root throws, because there is no document to report on; anything found inside
// the document comes back as a refusal. An empty result means that nothing was refused.
std::vector<TCampoRecusado> CamposRecusados(TLeiaute leiaute, const TXmlNode& documento) {
    const TEsquema& e = EsquemaDo(leiaute);
    const xmlNode* n = documento.Raw();
    const uint16_t raiz = n ? Raiz(e, n) : kNenhum;
    if (raiz == kNenhum)
        throw EXmlError("o elemento " + (n ? std::string(Texto(n->name)) : std::string()) +
                        " não é o documento do leiaute " + std::string(e.raiz));
    const std::string caminho = "/" + std::string(Texto(n->name));
    // A version the tables were not made from: what it requires is not known here.
    const TDescricao& d = DescricaoDo(leiaute);
    // Starts at the document element itself when the row names no child for the version; otherwise
    // the loop takes the first child of that name. If there is none, the version is not looked at
    // here and the full check goes ahead.
    const xmlNode* versionado = d.informacoes.empty() ? n : nullptr;
    for (const xmlNode* f = n->children; f && !versionado; f = f->next)
        if (f->type == XML_ELEMENT_NODE && Texto(f->name) == d.informacoes) versionado = f;
    if (versionado) {
        bool presente = false;
        const std::string versao = Atributo(versionado, "versao", presente);
        // Another version is returned as the sole refusal, since checking the fields against these
        // tables would blame the document for rules of a different layout. A missing or empty
        // version does not stop here; the attribute is then left to the full check.
        if (!versao.empty() && versao != d.versao)
            return {Versao(d, versao, (versionado == n ? caminho : caminho + "/" + std::string(d.informacoes)) + "/@versao",
                           "@versao")};
    }
    TConferencia c(e, leiaute);
    c.Elemento(n, raiz, caminho);
    // The move is written out because this is a member of a local object: returning it plainly
    // would copy the list.
    return std::move(c.recusas);
}

std::string TextoDasRecusas(const std::vector<TCampoRecusado>& recusas) {
    constexpr size_t kNomeadas = 10;
    std::string r;
    // With 12 refusals the text has ten lines and then "(e mais 2)".
    for (size_t i = 0; i < recusas.size() && i < kNomeadas; ++i) r += (i ? "\r\n" : "") + recusas[i].Texto;
    if (recusas.size() > kNomeadas) r += "\r\n(e mais " + std::to_string(recusas.size() - kNomeadas) + ")";
    return r;
}

TNaturezaCampo NaturezaNoLeiaute(TLeiaute leiaute, const TXmlNode& no) {
    const TEsquema* e = &EsquemaDo(leiaute);
    std::vector<const xmlNode*> linha;
    // Gathered from the node upwards, so the outermost element ends up last and the loops below
    // take from the back to go down the tree.
    for (const xmlNode* n = no.Raw(); n && n->type == XML_ELEMENT_NODE; n = n->parent) linha.push_back(n);
    // From the outermost element the layout declares as its document down.
    uint16_t d = kNenhum;
    const xmlNode* pai = nullptr;
    // Drops outer elements until one is a document element of the layout, so a document inside an
    // envelope is found too. If none is, the node is not declared there.
    while (!linha.empty() && d == kNenhum) {
        pai = linha.back();
        d = Raiz(*e, pai);
        linha.pop_back();
    }
    if (d == kNenhum) return TNaturezaCampo::NaoDeclarado;
    while (!linha.empty()) {
        const TElemento& el = e->elementos[d];
        // A simple type has no children, so an element below it has no declaration.
        if (!el.complexo) return TNaturezaCampo::NaoDeclarado;
        const TTipoComplexo& c = e->complexos[el.tipo];
        const xmlNode* f = linha.back();
        linha.pop_back();
        const int ns = NamespaceDe(*e, f);
        d = kNenhum;
        const TEstado* estados = e->estados + c.primeiroEstado;
        // Searches all the states for the name, whatever the order or number of the children: the
        // question is what the field is, not whether it is in its place.
        for (uint16_t s = 0; s < c.nEstados && d == kNenhum; ++s)
            for (uint32_t i = 0; i < estados[s].nTransicoes && d == kNenhum; ++i) {
                const TTransicao& t = e->transicoes[estados[s].primeiraTransicao + i];
                if (t.elemento != kQualquer && Casa(*e, t, f, ns)) d = t.elemento;
            }
        // Into a part of its own layout.
        if (d == kNenhum)
            if (const TDescricao* parte = ParteAdmitida(leiaute, pai, f, d)) e = &EsquemaDo(parte->leiaute);
        if (d == kNenhum) return TNaturezaCampo::NaoDeclarado;
        pai = f;
    }
    const TElemento& el = e->elementos[d];
    if (el.complexo) {
        const TTipoComplexo& c = e->complexos[el.tipo];
        // Content other than simple, empty content included, counts as a group. A complex type
        // with simple content is a value that also has attributes, so its nature comes from the
        // simple type inside it.
        if (c.conteudo != TConteudo::Simples) return TNaturezaCampo::Grupo;
        return Decimal(*e, e->simples[c.tipoSimples]) ? TNaturezaCampo::Decimal : TNaturezaCampo::Valor;
    }
    return Decimal(*e, e->simples[el.tipo]) ? TNaturezaCampo::Decimal : TNaturezaCampo::Valor;
}

TParteDoLeiaute ParteDoLeiaute(TLeiaute leiaute, const TXmlNode& no) {
    // Climbs from the node itself, so the part's own root and anything below it give the same
    // answer: the nearest part that its group admits at its version. Outside any part the result
    // is the default one.
    for (xmlNode* n = no.Raw(); n && n->type == XML_ELEMENT_NODE; n = n->parent) {
        uint16_t d = kNenhum;
        if (const TDescricao* parte = ParteAdmitida(leiaute, n->parent, n, d)) return {TXmlNode(n), parte->leiaute};
    }
    return {};
}

namespace {

// Built from the inside out by putting each name in front. Unlike the paths of the refusals it
// carries no ordinals, so repeated elements share a path. A null node gives an empty path.
std::string CaminhoDo(TXmlNode n) {
    std::string c;
    for (; n && n.IsElement(); n = n.Parent()) c = "/" + n.LocalName() + c;
    return c;
}

}  // namespace

TXmlNode GrupoObrigatorio(const TXmlNode& grupo, std::string_view nome) {
    // A null group is treated like one without the child: the call throws the same error, with an
    // empty path, and does not touch the null node.
    const TXmlNode n = grupo ? grupo.Child(nome) : TXmlNode();
    if (!n) throw EXmlError("Grupo obrigatório ausente: " + std::string(nome) + " (em " + CaminhoDo(grupo) + ")");
    return n;
}

// Returns the text without the blanks around it. A field that is absent and one that holds nothing
// but blanks are alike to a caller that does not require it: both give an empty string before the
// pattern is looked at. When it is required they throw different messages.
std::string CampoDaForma(const TXmlNode& grupo, std::string_view nome, std::string_view padrao, bool obrigatorio) {
    const TXmlNode n = grupo ? grupo.Child(nome) : TXmlNode();
    if (!n) {
        if (!obrigatorio) return {};
        throw EXmlError("Campo obrigatório ausente: " + std::string(nome) + " (em " + CaminhoDo(grupo) + ")");
    }
    std::string t = n.Text();
    const size_t a = t.find_first_not_of(" \t\r\n"), b = t.find_last_not_of(" \t\r\n");
    t = a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
    // Holds t by reference, so the message shows the trimmed value, the one that was tested.
    const auto recusa = [&](const std::string& motivo) {
        return EXmlError("Valor inválido em " + std::string(nome) + ": '" + t + "' (" + CaminhoDo(n) + ": " + motivo + ")");
    };
    if (t.empty()) {
        if (!obrigatorio) return {};
        throw recusa("campo vazio");
    }
    // The pattern has to match the whole text, not a piece of it, so it needs no anchors. It is
    // compiled on each call, and a malformed one throws std::regex_error, not EXmlError.
    if (!std::regex_match(t, std::regex(std::string(padrao))))
        throw recusa("não segue o padrão '" + std::string(padrao) + "'");
    return t;
}

double DecimalObrigatorio(const TXmlNode& grupo, std::string_view nome) {
    // The pattern leaves out signs, exponents and the decimal comma, so "12.50" passes while "-1",
    // "1e3" and "12,50" are refused before any conversion.
    const std::string t = CampoDaForma(grupo, nome, "[0-9]+(\\.[0-9]+)?");
    double v = 0;
    // from_chars reads the point as the decimal separator whatever the locale of the process. A
    // number can follow the pattern and still not fit a double, such as one with four hundred
    // digits; the conversion then reports an error, and the field is refused.
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        throw EXmlError("Valor inválido em " + std::string(nome) + ": '" + t + "' (" + CaminhoDo(grupo.Child(nome)) +
                        ": não é um número)");
    return v;
}

}  // namespace xml
