// Equiplano: the "rps" writer and reader, the provider of its six
// operations and the SOAP transport that carries each request as text.
#include "fiscal/nfse/providers/REZoNFSeXProviderEquiplano.h"

#include <cmath>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace equiplano {

std::string Tag(std::string_view nome, std::string_view valor) {
    // The value is escaped but the name is not, so names must be fixed, valid element names. An
    // empty value still yields an opening and a closing tag with nothing between them.
    const std::string n(nome);
    return "<" + n + ">" + xml::EscapeText(valor) + "</" + n + ">";
}

// Drops punctuation before values are sent or compared by length; for example, 14.01 becomes 1401.
std::string Digitos(std::string_view s) { return rtl::SomenteNumeros(s); }

// The content of the first element `nome` of the text (name compared
// without regard to case, a prefix allowed); "" without one.
std::string Conteudo(const std::string& texto, const std::string& nome) {
    const std::string e = ElementoComTags(texto, nome);
    const size_t a = e.find('>');
    // Covers both an element that was not found and one closed in its own opening tag; neither has
    // content. The character before the first closing bracket tells the second case apart.
    if (a == std::string::npos || e[a - 1] == '/') return {};
    // The search runs from the end, so closing tags of inner elements are passed over and the
    // element's own is found. For an rps element holding just 12, a is 4 and b is 7, and the
    // result is the 2 characters starting at position 5.
    const size_t b = e.rfind("</");
    return b == std::string::npos || b < a ? std::string() : e.substr(a + 1, b - a - 1);
}

// The answer steps of this service, besides the shared ones.
std::string Marcas(std::string t) {
    // These sequences are removed, not converted: text split by a line break is joined with
    // nothing in between, and the doubly escaped brackets disappear entirely.
    for (const char* m : {"\n", "\r", "\t", "&#xD;", "&#xd;", "&#13;", "&amp;lt;", "&amp;gt;"})
        t = rtl::StringReplace(t, m, "", rtl::rfReplaceAll);
    // An HTML line break has no closing tag and would make the answer invalid as XML. Both
    // spellings become a semicolon, so the parts of a message remain separated.
    t = rtl::StringReplace(t, "<br >", ";", rtl::rfReplaceAll);
    return rtl::StringReplace(t, "<br>", ";", rtl::rfReplaceAll);
}

}  // namespace equiplano

// ---------------------------------------------------------------------------
// The "rps" document

bool TNFSeW_Equiplano::DividirCodigoServico(std::string_view codigo, int& item, int& subItem) {
    const std::string d = equiplano::Digitos(codigo);
    // Converting to a number and back removes leading zeros, so 01.05 and 1.05 both become 105. No
    // digits at all, or more than an integer can hold, give 0.
    const std::string n = std::to_string(d.empty() ? 0 : rtl::StrToIntDef(d, 0));
    item = subItem = 0;
    // At least two digits are needed to have an item and a sub-item. Both results were already set
    // to zero, so a caller that carries on after false works with 0 and 0.
    if (n.size() < 2) return false;
    const size_t k = n.size() < 4 ? 1 : 2;   // below 1000: one digit of item
    // The item takes the first k digits and the sub-item the next two: 105 gives item 1 and
    // sub-item 5, and 1401 gives item 14 and sub-item 1.
    item = rtl::StrToIntDef(n.substr(0, k), 0);
    subItem = rtl::StrToIntDef(n.substr(k, 2), 0);
    return true;
}

bool TNFSeW_Equiplano::GerarXml() {
    // Runs before the options below because it could reset them. The service expects a point as
    // decimal separator and the decimals written out, whatever the general settings say.
    Configuracao();
    FOpcoes.SeparadorDecimal = ".";
    FOpcoes.SuprimirDecimais = false;
    // The same writer can be used again, so the alerts and the document of the previous run are
    // discarded before anything new is added.
    FAlertas.clear();
    LimparDocumento();
    TNFSe& n = *FNFSe;
    const TValores& v = n.Servico.Valores;
    // The identifier joins number and series without a separator: RPS 12 of series 1 becomes 121.
    n.InfID.ID = equiplano::Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    xml::TXmlElementoPtr raiz = CriarElemento("rps");
    const std::string& ns = FProvedor->ConfigMsgDados().XmlRps.xmlns;
    // The namespace is declared on the RPS when it stands alone. PrepararRpsLote removes this root
    // tag again when the RPS goes into a batch.
    if (!ns.empty()) raiz->DeclararNamespace(ns);
    xml::TXmlElemento& e = *raiz;
    e.Adicionar(AdicionarCampo(fkInt, "#1", "nrRps", 1, 15, 1, equiplano::Digitos(n.IdentificacaoRps.Numero),
                               "Numero do RPS"));
    e.Adicionar(AdicionarCampo(fkStr, "#1", "nrEmissorRps", 1, 1, 1, n.IdentificacaoRps.Serie, "Serie do RPS"));
    e.Adicionar(AdicionarCampo(fkDatHor, "#1", "dtEmissaoRps", 19, 19, 1, n.DataEmissao, "Data e Hora de Emissão"));
    e.Adicionar(AdicionarCampo(fkStr, "#1", "stRps", 1, 1, 1, "1"));
    e.Adicionar(AdicionarCampo(fkStr, "#1", "tpTributacao", 1, 1, 1, NaturezaOperacaoToStr(n.NaturezaOperacao)));
    // No "nrCidadeIbgeServico": Equiplano's published schema of the RPS has no
    // such element, and a message with it is refused before it is sent.
    e.Adicionar(AdicionarCampo(fkStr, "#1", "isIssRetido", 1, 1, 1, FProvedor->IssRetidoToStr(v.IssRetido)));
    // The taker needs both a document and a name. If either is missing the whole element is
    // omitted, not written with blanks.
    if (!n.Tomador.IdentificacaoTomador.CpfCnpj.empty() && !n.Tomador.RazaoSocial.empty()) e.Adicionar(GerarTomador());
    e.Adicionar(GerarListaServicos());
    e.Adicionar(AdicionarCampo(fkDe2, "#1", "vlTotalRps", 1, 15, 1, v.ValorServicos));
    e.Adicionar(AdicionarCampo(fkDe2, "#1", "vlLiquidoRps", 1, 15, 1, v.ValorLiquidoNfse));
    // Called for every note, so the element is present even when nothing was withheld.
    e.Adicionar(GerarRetencoes());
    // The discount is optional and comes last; zero leaves it out. The reader takes it back from
    // the same element into the unconditional discount.
    if (v.DescontoIncondicionado > 0)
        e.Adicionar(AdicionarCampo(fkDe2, "#1", "vlDesconto", 1, 15, 1, v.DescontoIncondicionado));
    // Hands over ownership of the tree. The reference e points into that tree, so all additions
    // have to be made before this line.
    DefinirDocumento(std::move(raiz));
    return true;
}

xml::TXmlElementoPtr TNFSeW_Equiplano::GerarTomador() {
    const TDadosTomador& t = FNFSe->Tomador;
    const TIdentificacao& i = t.IdentificacaoTomador;
    xml::TXmlElementoPtr e = CriarElemento("tomador");
    xml::TXmlElemento& d = e->AdicionarFilho("documento");
    const std::string doc = equiplano::Digitos(i.CpfCnpj);
    d.Adicionar(AdicionarCampo(fkStr, "#1", "nrDocumento", 1, 14, 1, doc));
    // Document type by precedence: a foreign document gives 3 whatever else is filled in, 14
    // digits give 2, and everything else gives 1. The last case includes numbers of an unexpected
    // length, so the length has to be right before this point.
    d.Adicionar(AdicionarCampo(fkStr, "#1", "tpDocumento", 1, 1, 1,
                               !rtl::Trim(i.DocEstrangeiro).empty() ? "3" : doc.size() == 14 ? "2" : "1"));
    d.Adicionar(AdicionarCampo(fkStr, "#1", "dsDocumentoEstrangeiro", 0, 20, 1, i.DocEstrangeiro));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "nmTomador", 1, 80, 1, t.RazaoSocial));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "dsEmail", 1, 80, 0, t.Contato.Email));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "nrInscricaoEstadual", 1, 20, 0, i.InscricaoEstadual));
    // No "nrInscricaoMunicipal": the taker of Equiplano's published schema
    // has none, and a message with it is refused before it is sent.
    const TEndereco& a = t.Endereco;
    e->Adicionar(AdicionarCampo(fkStr, "#1", "dsEndereco", 1, 40, 1, a.Endereco));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "nrEndereco", 0, 10, 1, a.Numero));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "dsComplemento", 0, 60, 1, a.Complemento));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "nmBairro", 0, 25, 1, a.Bairro));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "nrCidadeIbge", 0, 7, 1, a.CodigoMunicipio));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "nmUf", 0, 2, 1, a.UF));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "nmPais", 0, 40, 1, a.xPais));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "nrCep", 0, 15, 1, equiplano::Digitos(a.CEP)));
    e->Adicionar(AdicionarCampo(fkStr, "#1", "nrTelefone", 0, 20, 1, t.Contato.Telefone));
    return e;
}

// Writes one service from values chosen by the caller, which is how a single service taken from
// the note's totals and a line taken from an item share the same layout.
xml::TXmlElementoPtr TNFSeW_Equiplano::GerarServico(std::string_view codigo, rtl::Currency valor, double aliquota,
                                                    rtl::Currency base, rtl::Currency iss,
                                                    std::string_view descricao) {
    const TValores& v = FNFSe->Servico.Valores;
    int item = 0, sub = 0;
    // A code without item and sub-item: an alert, not a failure of the note.
    if (!DividirCodigoServico(codigo, item, sub))
        AdicionarAlerta("#1", "nrServicoSubItem", "Código do Serviço",
                        "Código do serviço inválido [" + std::string(codigo) + "]");
    xml::TXmlElementoPtr e = CriarElemento("servico");
    // For a code that could not be split, these two elements carry 0 and 0 next to the alert
    // recorded above.
    e->Adicionar(AdicionarCampo(fkInt, "#1", "nrServicoItem", 1, 2, 1, item));
    e->Adicionar(AdicionarCampo(fkInt, "#1", "nrServicoSubItem", 1, 2, 1, sub));
    e->Adicionar(AdicionarCampo(fkDe2, "#1", "vlServico", 1, 15, 1, valor));
    e->Adicionar(AdicionarCampo(fkDe2, "#1", "vlAliquota", 1, 2, 1, aliquota));
    if (v.ValorDeducoes > 0) {
        xml::TXmlElemento& d = e->AdicionarFilho("deducao");
        d.Adicionar(AdicionarCampo(fkDe2, "#1", "vlDeducao", 1, 15, 1, v.ValorDeducoes));
        d.Adicionar(AdicionarCampo(fkStr, "#1", "dsJustificativaDeducao", 1, 255, 1, v.JustificativaDeducao));
    }
    e->Adicionar(AdicionarCampo(fkDe2, "#1", "vlBaseCalculo", 1, 15, 1, base));
    e->Adicionar(AdicionarCampo(fkDe2, "#1", "vlIssServico", 1, 15, 1, iss));
    // Line breaks are converted to the form used in the message; the reader undoes this with
    // RestaurarQuebras.
    e->Adicionar(AdicionarCampo(fkStr, "#1", "dsDiscriminacaoServico", 1, 1024, 1, ConverterQuebras(std::string(descricao))));
    return e;
}

xml::TXmlElementoPtr TNFSeW_Equiplano::GerarListaServicos() {
    const TDadosServico& s = FNFSe->Servico;
    const TValores& v = s.Valores;
    xml::TXmlElementoPtr e = CriarElemento("listaServicos");
    // With no item or just one, the service is described by the note's own totals, tax base and
    // description, and the single item's fields are not used. From two items on, each item
    // supplies its own values.
    if (s.ItemServico.Count() < 2) {
        e->Adicionar(GerarServico(s.ItemListaServico, v.ValorServicos, v.Aliquota, v.BaseCalculo, v.ValorIss,
                                  s.Discriminacao));
        return e;
    }
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
        const TItemServicoCollectionItem& it = s.ItemServico[i];
        // An item without a code of its own inherits the note's service code, so a list may set
        // codes only where they differ.
        e->Adicionar(GerarServico(it.CodigoItem.empty() ? s.ItemListaServico : it.CodigoItem, it.ValorUnitario,
                                  it.Aliquota, it.BaseCalculo, it.ValorISS, it.Descricao));
    }
    return e;
}

xml::TXmlElementoPtr TNFSeW_Equiplano::GerarRetencoes() {
    const TValores& v = FNFSe->Servico.Valores;
    xml::TXmlElementoPtr e = CriarElemento("retencoes");
    // The ISS entry is the withheld amount, not the tax due, which already appears in each service
    // as vlIssServico.
    const std::pair<const char*, rtl::Currency> valores[] = {{"vlCofins", v.ValorCofins}, {"vlCsll", v.ValorCsll},
                                                             {"vlInss", v.ValorInss},     {"vlIrrf", v.ValorIr},
                                                             {"vlPis", v.ValorPis},       {"vlIss", v.ValorIssRetido}};
    for (const auto& [nome, x] : valores) e->Adicionar(AdicionarCampo(fkDe2, "#1", nome, 1, 15, 1, x));
    // There are five rates for six amounts: the withheld ISS has no rate here, since the ISS rate
    // is given with each service.
    const std::pair<const char*, double> aliquotas[] = {{"vlAliquotaCofins", v.AliquotaCofins},
                                                        {"vlAliquotaCsll", v.AliquotaCsll},
                                                        {"vlAliquotaInss", v.AliquotaInss},
                                                        {"vlAliquotaIrrf", v.AliquotaIr},
                                                        {"vlAliquotaPis", v.AliquotaPis}};
    for (const auto& [nome, x] : aliquotas) e->Adicionar(AdicionarCampo(fkDe2, "#1", nome, 1, 2, 1, x));
    return e;
}

// ---------------------------------------------------------------------------
// Reading an RPS or an NFS-e

bool TNFSeR_Equiplano::LerXml() {
    const xml::TXmlDocument d = AbrirDocumento();
    // The root name is tested first because looking for the letters alone would take a plain RPS
    // for an NFS-e. Any other root counts as an NFS-e if those letters appear somewhere in the
    // text.
    const xml::TXmlNode raiz = d.Root();
    // An "rps" is the RPS written here (its namespace holds "nfs" too).
    const bool nfse = raiz.LocalName() != "rps" && Arquivo.find("nfs") != std::string::npos;
    tpXML = nfse ? txmlNFSe : txmlRPS;
    FNFSe->tpXML = tpXML;
    xml::TXmlNode no = raiz;
    // The note kept by the provider ("compNfse") and a list of notes.
    if (raiz.LocalName() == "compNfse")
        no = raiz.Child("nfse");
    else if (Arquivo.find("listaNfs") != std::string::npos)
        no = raiz.Child("nfs");
    // A wrapper or a list without a note inside ends here, before any field of the note is read.
    if (no.IsNull()) throw EREZoDFeException("Arquivo xml vazio.");
    if (nfse)
        LerNFSe(no);
    else
        LerRps(no);
    return true;
}

void TNFSeR_Equiplano::LerNFSe(const xml::TXmlNode& no) {
    TNFSe& n = *FNFSe;
    // Normal is the starting state, and LerCancelamento changes it when the note carries a
    // cancellation. That call must stay after this line, or every cancelled note would be read as
    // normal.
    n.SituacaoNfse = snNormal;
    n.Numero = Texto(no, "nrNfs");
    // The number appears under two names depending on the document, and the second is used only
    // when the first is empty.
    if (n.Numero.empty()) n.Numero = Texto(no, "nrNfse");
    n.CodigoVerificacao = Texto(no, "cdAutenticacao");
    n.DataEmissao = DataHora(no, "dtEmissaoNfs");
    // The stored note holds the RPS fields at the same level as its own, so the same node is
    // passed on. LerRps fills the RPS issue date and leaves the note's issue date, read just
    // above, alone.
    LerRps(no);
    LerCancelamento(no);
    ObterLink();
}

void TNFSeR_Equiplano::LerCancelamento(const xml::TXmlNode& no) {
    const xml::TXmlNode c = no.Child("cancelamento");
    // The presence of the element decides the state: once it is there the note becomes cancelled,
    // even if its date or reason is empty.
    if (c.IsNull()) return;
    TNFSe& n = *FNFSe;
    n.NfseCancelamento.DataHora = DataHora(c, "dtCancelamento");
    n.MotivoCancelamento = Texto(c, "dsCancelamento");
    n.SituacaoNfse = snCancelado;
}

void TNFSeR_Equiplano::LerEndereco(const xml::TXmlNode& g, TEndereco& e) {
    e.Endereco = Texto(g, "dsEndereco");
    e.Numero = Texto(g, "nrEndereco");
    e.Complemento = Texto(g, "dsComplemento");
    e.Bairro = Texto(g, "nmBairro");
    e.CodigoMunicipio = Texto(g, "nrCidadeIbge");
    e.UF = Texto(g, "nmUf");
    e.xPais = Texto(g, "nmPais");
    e.CEP = Texto(g, "nrCep");
    std::string uf, nome;
    // The document gives the city only as a code, so the name is looked up. A code that is not a
    // number is looked up as 0. The state found this way is used only when the document gave none,
    // so the document's own value takes precedence.
    ObterNomeMunicipio(rtl::StrToIntDef(e.CodigoMunicipio, 0), uf, nome);
    e.xMunicipio = nome;
    if (e.UF.empty()) e.UF = uf;
}

// Reads the part an RPS and an NFS-e have in common. The sequence matters towards the end:
// services and withholdings must be loaded before the net value can be worked out.
void TNFSeR_Equiplano::LerRps(const xml::TXmlNode& no) {
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    bool ok = true;
    n.IdentificacaoRps.Numero = Texto(no, "nrRps");
    n.IdentificacaoRps.Serie = Texto(no, "nrEmissorRps");
    n.DataEmissaoRps = DataHora(no, "dtEmissaoRps");
    n.NaturezaOperacao = StrToNaturezaOperacao(ok, Texto(no, "tpTributacao"));
    TValores& v = n.Servico.Valores;
    v.IssRetido = p.StrToIssRetido(ok, Texto(no, "isIssRetido"));
    v.ValorServicos = Moeda(no, "vlTotalRps");
    v.ValorLiquidoNfse = Moeda(no, "vlLiquidoRps");

    xml::TXmlNode t = no.Child("tomador");
    // Two names are accepted for the taker, as for the provider further down, because the
    // documents read here do not all use the same ones.
    if (t.IsNull()) t = no.Child("tomadorServico");
    if (!t.IsNull()) {
        TDadosTomador& d = n.Tomador;
        d.RazaoSocial = Texto(t, "nmTomador");
        d.Contato.Email = Texto(t, "dsEmail");
        d.Contato.Telefone = Texto(t, "nrTelefone");
        d.IdentificacaoTomador.InscricaoEstadual = Texto(t, "nrInscricaoEstadual");
        d.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "nrInscricaoMunicipal");
        LerEndereco(t, d.Endereco);
        xml::TXmlNode doc = t.Child("documento");
        // The document number may sit in a group of its own, as the writer produces it, or
        // directly under the taker. Pointing doc at the taker lets both forms use the same two
        // reads.
        if (doc.IsNull()) doc = t;
        d.IdentificacaoTomador.CpfCnpj = Texto(doc, "nrDocumento");
        d.IdentificacaoTomador.DocEstrangeiro = Texto(doc, "dsDocumentoEstrangeiro");
    }
    xml::TXmlNode pr = no.Child("prestador");
    if (pr.IsNull()) pr = no.Child("prestadorServico");
    if (!pr.IsNull()) {
        TDadosPrestador& d = n.Prestador;
        d.RazaoSocial = Texto(pr, "nmPrestador");
        d.IdentificacaoPrestador.CpfCnpj = Texto(pr, "nrDocumento");
        d.IdentificacaoPrestador.DocEstrangeiro = Texto(pr, "dsDocumentoEstrangeiro");
        d.IdentificacaoPrestador.InscricaoEstadual = Texto(pr, "nrInscricaoEstadual");
        d.IdentificacaoPrestador.InscricaoMunicipal = Texto(pr, "nrInscricaoMunicipal");
        LerEndereco(pr, d.Endereco);
    }
    // When the document has a service list, this replaces the total read from vlTotalRps with the
    // sum of the services; without a list the value read above remains.
    LerServicos(no);
    LerRetencoes(no);
    v.DescontoIncondicionado = Moeda(no, "vlDesconto");
    // A net value given in the document is respected, and only zero triggers the calculation.
    // Services of 1000.00 with 50.00 of federal withholdings, 20.00 of withheld ISS and an
    // unconditional discount of 30.00 give 900.00.
    if (v.ValorLiquidoNfse == 0)
        v.ValorLiquidoNfse = v.ValorServicos - v.SomaRetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                             v.DescontoIncondicionado - v.DescontoCondicionado;
    // Only discounts reduce the note's total; withholdings do not. With the same figures it is
    // 970.00, against a net value of 900.00.
    v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_Equiplano::LerServicos(const xml::TXmlNode& no) {
    xml::TXmlNode lista = no.Child("listaServicos");
    if (lista.IsNull()) lista = no.Child("servicos");
    // Leaves before the clearing below, so a document without services does not erase the items
    // and totals the note already has.
    if (lista.IsNull()) return;
    TDadosServico& s = FNFSe->Servico;
    // The items read replace those the note held.
    s.ItemServico.Clear();
    // Gives exactly two characters: 5 becomes 05 and an empty text becomes 00. Longer texts are
    // cut after the second character.
    auto dois = [](std::string t) {
        if (t.size() < 2) t.insert(0, 2 - t.size(), '0');
        return t.substr(0, 2);
    };
    for (const xml::TXmlNode& g : lista.Children("servico")) {
        TItemServicoCollectionItem& it = s.ItemServico.New();
        // The layout has no quantity, so each service counts as one unit, and its unit value is
        // also its total.
        it.Quantidade = 1;
        // Item 1 with sub-item 5 is read as 01.05, whatever padding the document used.
        it.ItemListaServico = dois(Texto(g, "nrServicoItem")) + "." + dois(Texto(g, "nrServicoSubItem"));
        const std::string codigo = Texto(g, "nrServico");
        // Both parts missing or zero gives 00.00, which is the signal to try the combined code
        // instead. That one is padded on the left to five characters, so 1.05 becomes 01.05 and
        // 14.01 stays as it is.
        if (it.ItemListaServico == "00.00" && !codigo.empty()) {
            std::string c = codigo;
            if (c.size() < 5) c.insert(0, 5 - c.size(), '0');
            it.ItemListaServico = c.substr(0, 5);
        }
        it.ValorUnitario = Moeda(g, "vlServico");
        it.Aliquota = Decimal(g, "vlAliquota");
        const xml::TXmlNode d = g.Child("deducao");
        if (!d.IsNull()) {
            it.ValorDeducoes = Moeda(d, "vlDeducao");
            it.JustificativaDeducao = Texto(d, "dsJustificativaDeducao");
        }
        it.BaseCalculo = Moeda(g, "vlBaseCalculo");
        it.ValorISS = Moeda(g, "vlIssServico");
        it.Descricao = RestaurarQuebras(Texto(g, "dsDiscriminacaoServico"));
        it.ValorTotal = it.ValorUnitario * it.Quantidade;
    }
    TValores& v = s.Valores;
    // The totals are rebuilt from the items, so they start from zero; otherwise the vlTotalRps
    // read earlier would be counted on top of the sum.
    v.ValorServicos = v.BaseCalculo = v.ValorIss = rtl::Currency();
    v.Aliquota = 0;
    s.Discriminacao.clear();
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
        const TItemServicoCollectionItem& it = s.ItemServico[i];
        // The note has room for one service code and one rate, and the first item provides both.
        // Amounts are added up over all items: two services of 100.00 and 50.00 give 150.00.
        if (i == 0) {
            s.ItemListaServico = it.ItemListaServico;
            v.Aliquota = it.Aliquota;
        }
        v.ValorServicos += it.ValorUnitario * it.Quantidade;
        v.BaseCalculo += it.BaseCalculo;
        v.ValorIss += it.ValorISS;
        // Descriptions are joined in order with no separator between them.
        s.Discriminacao += it.Descricao;
    }
    s.Discriminacao = RestaurarQuebras(s.Discriminacao);
}

void TNFSeR_Equiplano::LerRetencoes(const xml::TXmlNode& no) {
    const xml::TXmlNode r = no.Child("retencoes");
    // Without the group, the amounts and the federal sum keep the values they had.
    if (r.IsNull()) return;
    TValores& v = FNFSe->Servico.Valores;
    v.ValorCofins = Moeda(r, "vlCofins");
    v.ValorCsll = Moeda(r, "vlCsll");
    v.ValorInss = Moeda(r, "vlInss");
    v.ValorIr = Moeda(r, "vlIrrf");
    v.ValorPis = Moeda(r, "vlPis");
    v.ValorIssRetido = Moeda(r, "vlIss");
    v.AliquotaCofins = Decimal(r, "vlAliquotaCofins");
    v.AliquotaCsll = Decimal(r, "vlAliquotaCsll");
    v.AliquotaInss = Decimal(r, "vlAliquotaInss");
    v.AliquotaIr = Decimal(r, "vlAliquotaIrrf");
    v.AliquotaPis = Decimal(r, "vlAliquotaPis");
    // The withheld ISS is left out of this sum because LerRps subtracts it separately; including
    // it would deduct it twice from the net value.
    v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
}

// ---------------------------------------------------------------------------
// The transport

std::string TREZoNFSeXWebserviceEquiplano::TratarXmlRetornado(const std::string& resposta) {
    // Besides the shared steps, the list holds this service's own Marcas, placed ahead of the step
    // for entities because it looks for line breaks and brackets in their escaped spelling.
    return TratarRetorno(resposta, {Corpo, equiplano::Marcas, Entidades, EComercial, Declaracao, Aparar, Espacos,
                                    Prefixos});
}

bool TREZoNFSeXWebserviceEquiplano::MontarChamada(TServicoNFSe servico, const std::string& cabecalho,
                                                  const std::string& mensagem, TChamadaSoap& chamada) {
    std::string operacao, resposta;
    // Each of the six services has its own operation and its own answer element. An unknown
    // service leaves the call untouched and returns false.
    switch (servico) {
        case svRecepcionar: operacao = "esRecepcionarLoteRps"; resposta = "esEnviarLoteRpsResposta"; break;
        case svConsultarSituacao:
            operacao = "esConsultarSituacaoLoteRps";
            resposta = "esConsultarSituacaoLoteRpsResposta";
            break;
        case svConsultarLote: operacao = "esConsultarLoteRps"; resposta = "esConsultarLoteRpsResposta"; break;
        case svConsultarNFSeRps: operacao = "esConsultarNfsePorRps"; resposta = "esConsultarNfsePorRpsResposta"; break;
        case svConsultarNFSe: operacao = "esConsultarNfse"; resposta = "esConsultarNfseResposta"; break;
        case svCancelarNFSe: operacao = "esCancelarNfse"; resposta = "esCancelarNfseResposta"; break;
        default: return false;
    }
    // The city's configured namespace takes precedence. If it is blank, one is derived from the
    // host of the service address, with services. before it and .es after it.
    std::string ns = rtl::Trim(NameSpaceCidade());
    if (ns.empty()) ns = "http://services." + HostDaUrl(URL) + ".es";
    chamada.Acao = "urn:" + operacao;
    // The request travels as the text of "ser:xml": "&" escaped too, so that
    // the document the service reads back is the one that was signed.
    chamada.Corpo = "<ser:" + operacao + "><ser:nrVersaoXml>" + xml::EscapeText(cabecalho) +
                    "</ser:nrVersaoXml><ser:xml>" + Carregar(mensagem, cgEscapado) + "</ser:xml></ser:" + operacao + ">";
    // Two names are offered for locating the answer: the generic return element and the
    // operation's own response element.
    chamada.Respostas = {"return", resposta};
    chamada.NameSpaces = {DeclaracaoNS("ser", ns)};
    return true;
}

// ---------------------------------------------------------------------------
// The provider

void TREZoNFSeProviderEquiplano::Configuracao() {
    TREZoNFSeProviderProprio::Configuracao();
    // The assignments below refine the settings loaded by the base call, which therefore has to
    // stay first.
    TConfigGeral& g = FConfigGeral;
    g.ModoEnvio = mdLoteAssincrono;
    g.DetalharServico = true;
    TServicosDispobilizados& s = g.ServicosDisponibilizados;
    // These two lines turn on the six operations that MontarChamada knows; the two lists must
    // match.
    s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = true;
    s.CancelarNfse = true;
    g.Particularidades.PermiteMaisDeUmServico = true;
    // Read once here and then placed in every request, either by Prestador or by the batch
    // message. Surrounding blanks are removed because the value is sent as it stands.
    IdEntidade = rtl::Trim(g.Params.ValorParametro("CodigoCidade"));
    // The city's entity code at the provider, which every message carries:
    // a parameter of the city's row.
    TChavePropria k;
    // Production and test share one parameter, so both keys and both values are the same.
    k.Pro = k.Hom = "CodigoCidade";
    k.Rotulo = "Código da &entidade (município) no provedor:";
    k.Parametro = k.Texto = true;
    k.ValorPro = k.ValorHom = IdEntidade;
    FConfigWebServices.ChavesProprias = {k};
    TConfigAssinar& a = FConfigAssinar;
    // The RPS is not signed on its own; the batch around it is, and so are the queries and the
    // cancellation.
    a.Rps = false;
    a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = a.CancelarNFSe = true;
    const bool homologacao = FAOwner->Configuracoes().WebServices().AmbienteCodigo() == 2;
    // The city may define its own namespace for each environment; the provider's general one
    // applies when it does not.
    std::string ns = rtl::Trim(XmlNameSpaceCidade(FConfigWebServices, homologacao));
    if (ns.empty()) ns = NameSpaceEquiplano;
    SetXmlNameSpace(ns);
    TConfigMsgDados& m = FConfigMsgDados;
    m.Prefixo = "es";
    m.DadosCabecalho = "1";
    // DocElemento is the root that Documento writes for each message, and InfElemento names a
    // child of that root. Each must match what the corresponding message method really writes.
    m.LoteRps.InfElemento = "lote";
    m.LoteRps.DocElemento = "enviarLoteRpsEnvio";
    m.ConsultarSituacao.InfElemento = "prestador";
    m.ConsultarSituacao.DocElemento = "esConsultarSituacaoLoteRpsEnvio";
    m.ConsultarLote.InfElemento = "prestador";
    m.ConsultarLote.DocElemento = "esConsultarLoteRpsEnvio";
    m.ConsultarNFSeRps.InfElemento = "rps";
    m.ConsultarNFSeRps.DocElemento = "esConsultarNfsePorRpsEnvio";
    m.ConsultarNFSe.InfElemento = "prestador";
    m.ConsultarNFSe.DocElemento = "esConsultarNfseEnvio";
    m.CancelarNFSe.InfElemento = "prestador";
    m.CancelarNFSe.DocElemento = "esCancelarNfseEnvio";
    // The general value is set first, and then each of the six messages gets its own schema file.
    // In the opposite order the general call could overwrite them.
    SetSchemas("***");
    TConfigSchemas& c = FConfigSchemas;
    c.Recepcionar = "esRecepcionarLoteRpsEnvio_v01.xsd";
    c.ConsultarSituacao = "esConsultarSituacaoLoteRpsEnvio_v01.xsd";
    c.ConsultarLote = "esConsultarLoteRpsEnvio_v01.xsd";
    c.ConsultarNFSeRps = "esConsultarNfsePorRpsEnvio_v01.xsd";
    c.ConsultarNFSe = "esConsultarNfseEnvio_v01.xsd";
    c.CancelarNFSe = "esCancelarNfseEnvio_v01.xsd";
    // (the nature of operation is its "tpTributacao")
    c.TipoNatureza = "tsTpTributacao";
    // The installation carries the published schemas: every message is
    // validated against its own before it is sent.
    SchemasDisponiveis = true;
}

std::string TREZoNFSeProviderEquiplano::SituacaoLoteRpsToStr(TSituacaoLoteRps v) {
    switch (v) {
        case sLoteNaoProcessado: return "1";
        case sLoteProcessadoErro: return "2";
        case sLoteProcessadoAviso: return "3";
        case sLoteProcessadoSucesso: return "4";
        // A state without a code of this service gives an empty text.
        default: return {};
    }
}

// Inverse of SituacaoLoteRpsToStr. An unknown code returns the same state as code 1, so only ok
// separates them: 1 leaves it true, while 9 or an empty text makes it false.
TSituacaoLoteRps TREZoNFSeProviderEquiplano::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
    ok = true;
    if (s == "2") return sLoteProcessadoErro;
    if (s == "3") return sLoteProcessadoAviso;
    if (s == "4") return sLoteProcessadoSucesso;
    ok = s == "1";
    return sLoteNaoProcessado;
}

std::string TREZoNFSeProviderEquiplano::SituacaoLoteRpsToDescricao(TSituacaoLoteRps v) {
    switch (v) {
        case sLoteNaoProcessado: return "Lote Não Processado";
        case sLoteProcessadoErro: return "Lote Processado com Erro";
        case sLoteProcessadoAviso: return "Lote Processado com Aviso";
        case sLoteProcessadoSucesso: return "Lote Processado com Sucesso";
        default: return {};
    }
}

// Wraps a message in its root element. The content is inserted as it is, so callers must pass
// finished XML, which they build with Tag to have the values escaped.
std::string TREZoNFSeProviderEquiplano::Documento(const TDocElement& e, const std::string& conteudo) const {
    return "<es:" + e.DocElemento + " xmlns:es=\"" + xml::EscapeAttribute(e.xmlns) + "\">" + conteudo + "</es:" +
           e.DocElemento + ">";
}

// Identification used by the queries and the cancellation. The batch does not use it, because
// there the same data has other element names and another order and also states the Simples
// Nacional option.
std::string TREZoNFSeProviderEquiplano::Prestador() const {
    const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
    using equiplano::Tag;
    return "<prestador>" + Tag("nrInscricaoMunicipal", equiplano::Digitos(e.InscMun)) +
           Tag("cnpj", equiplano::Digitos(e.CNPJ)) + Tag("idEntidade", IdEntidade) + "</prestador>";
}

// Replaces the RPS root with a bare one, which drops the namespace declared by the writer. Inside
// the batch only the root has a prefix and its children belong to no namespace, so a default
// namespace left on the RPS would set it apart from its neighbours.
std::string TREZoNFSeProviderEquiplano::PrepararRpsLote(std::string_view xml) {
    return "<rps>" + equiplano::Conteudo(std::string(xml), "rps") + "</rps>";
}

void TREZoNFSeProviderEquiplano::MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
    // The batch number is checked before anything is built, so on error ArquivoEnvio is not set by
    // this method.
    if (r.NumeroLote.empty()) {
        r.Erros.Adicionar(erros::NumeroLote);
        return;
    }
    using equiplano::Tag;
    const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    // The batch states the Simples Nacional option once, for the issuer, and takes it from the
    // first note. Notes sent together should therefore agree on it. Without notes the text is
    // empty, which also avoids reading an element that does not exist.
    const std::string simples = notas.Count() > 0 ? SimNaoToStr(notas[0].NFSe().OptanteSimplesNacional) : std::string();
    // The quantity counts the loaded notes and the list is p.Xml, so the two must refer to the
    // same notes.
    r.ArquivoEnvio = Documento(FConfigMsgDados.LoteRps,
                               "<lote>" + Tag("nrLote", r.NumeroLote) + Tag("qtRps", std::to_string(notas.Count())) +
                                   Tag("nrVersaoXml", "1") + "<prestador>" + Tag("nrCnpj", equiplano::Digitos(e.CNPJ)) +
                                   Tag("nrInscricaoMunicipal", equiplano::Digitos(e.InscMun)) +
                                   Tag("isOptanteSimplesNacional", simples) + Tag("idEntidade", IdEntidade) +
                                   "</prestador><listaRps>" + p.Xml + "</listaRps></lote>");
}

// Shared by the two batch queries. One of the two keys is enough and the protocol is preferred:
// with both filled in, only the protocol is sent. With neither, both errors are recorded and
// conteudo is left unchanged.
bool TREZoNFSeProviderEquiplano::ProtocoloOuLote(TNFSeWebserviceResponse& r, std::string& conteudo) {
    if (r.Protocolo.empty() && r.NumeroLote.empty()) {
        r.Erros.Adicionar(erros::Protocolo);
        r.Erros.Adicionar(erros::NumeroLote);
        return false;
    }
    conteudo = Prestador() + (r.Protocolo.empty() ? equiplano::Tag("nrLoteRps", r.NumeroLote)
                                                  : equiplano::Tag("nrProtocolo", r.Protocolo));
    return true;
}

void TREZoNFSeProviderEquiplano::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
    std::string c;
    // The request is set only when a key was found; otherwise the errors recorded by
    // ProtocoloOuLote speak for the failure.
    if (ProtocoloOuLote(r, c)) r.ArquivoEnvio = Documento(FConfigMsgDados.ConsultarSituacao, c);
}

void TREZoNFSeProviderEquiplano::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    std::string c;
    if (ProtocoloOuLote(r, c)) r.ArquivoEnvio = Documento(FConfigMsgDados.ConsultarLote, c);
}

void TREZoNFSeProviderEquiplano::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    if (r.NumeroRps.empty()) {
        r.Erros.Adicionar(erros::NumeroRps);
        return;
    }
    // In this message the RPS comes before the issuer, unlike the other queries, and it is also
    // the element named as InfElemento for this query.
    r.ArquivoEnvio = Documento(FConfigMsgDados.ConsultarNFSeRps, "<rps>" + equiplano::Tag("nrRps", r.NumeroRps) +
                                                                     "<nrEmissorRps>1</nrEmissorRps></rps>" +
                                                                     Prestador());
}

void TREZoNFSeProviderEquiplano::MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
    const std::string& numero = r.InfConsultaNFSe->NumeroIniNFSe;
    if (numero.empty()) {
        r.Erros.Adicionar(erros::NumeroNFSe);
        return;
    }
    // The method is set explicitly because MontarChamada picks the operation from the service. The
    // query uses the first number of the range alone.
    r.Metodo = svConsultarNFSe;
    r.ArquivoEnvio = Documento(FConfigMsgDados.ConsultarNFSe, Prestador() + equiplano::Tag("nrNfse", numero));
}

void TREZoNFSeProviderEquiplano::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    const TInfCancelamento& i = *r.InfCancelamento;
    if (i.NumeroNFSe.empty()) {
        r.Erros.Adicionar(erros::NumeroNFSe);
        return;
    }
    // The reason is checked after the number, and each check leaves at once, so a request lacking
    // both reports just the missing number.
    if (i.MotCancelamento.empty()) {
        r.Erros.Adicionar(erros::MotCancelamento);
        return;
    }
    r.ArquivoEnvio = Documento(FConfigMsgDados.CancelarNFSe, Prestador() + equiplano::Tag("nrNfse", i.NumeroNFSe) +
                                                                 equiplano::Tag("dsMotivoCancelamento", i.MotCancelamento));
}

// ----- Answers

void TREZoNFSeProviderEquiplano::LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& resposta,
                                                   std::string_view elementoMensagem, std::string_view elementoLista) {
    xml::TXmlNode lista = raiz.Child(elementoLista);
    // If the list element is absent, the messages are looked for directly under the node received.
    if (lista.IsNull()) lista = raiz;
    for (const xml::TXmlNode& m : lista.Children(elementoMensagem))
        resposta.Erros.Adicionar(TNFSeRClass::Texto(m, "cdMensagem"), TNFSeRClass::Texto(m, "dsMensagem"));
}

// Common frame for all answers: the service's messages are collected first and then the specific
// reader runs, even when there were errors. A reader can therefore check r.Erros to learn whether
// the service refused the request.
void TREZoNFSeProviderEquiplano::LerRetorno(TNFSeWebserviceResponse& r,
                                            const std::function<void(const xml::TXmlNode&)>& ler) {
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        const xml::TXmlNode m = raiz.Child("mensagemRetorno");
        if (!m.IsNull()) LerListaMensagens(m, r, "erro", "listaErros");
        ler(raiz);
    });
}

// Joins the identification of the NFS-e from the answer with the full content of the RPS, because
// the answer alone lacks the services and values. The result is the compNfse document that LerXml
// recognises.
std::string TREZoNFSeProviderEquiplano::MontarXmlNfse(const std::string& rps, const std::string& retorno) const {
    std::string nfse = equiplano::Conteudo(retorno, "nfse");
    // Everything from the earlier of these two elements to the end is cut, because the RPS content
    // added next brings both again. An answer with number, authentication code, date, nrRps and
    // nrEmissorRps keeps its first three. Looking for each name separately makes the cut work in
    // whichever order they come.
    for (const char* corte : {"<nrEmissorRps", "<nrRps"}) {
        const size_t k = nfse.find(corte);
        if (k != std::string::npos) nfse.erase(k);
    }
    return "<compNfse xmlns=\"" + xml::EscapeAttribute(FConfigMsgDados.XmlRps.xmlns) + "\"><nfse>" + nfse +
           equiplano::Conteudo(rps, "rps") + "</nfse></compNfse>";
}

void TREZoNFSeProviderEquiplano::GuardarNota(TNotaFiscal& nota, const std::string& retorno) {
    // The RPS text is the preferred source; the XML already stored for the note stands in when
    // there is none.
    const std::string fonte = nota.XmlRps.empty() ? nota.GetXmlNfse() : nota.XmlRps;
    // The new XML must be in the note before it is saved, since the saving call receives nothing
    // but the note.
    nota.SetXmlNfse(MontarXmlNfse(fonte, retorno));
    SalvarXmlNfse(nota);
}

void TREZoNFSeProviderEquiplano::LerRespostaEmite(TNFSeEmiteResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        const xml::TXmlNode p = raiz.Child("protocolo");
        // A refused batch has no protocol. The messages already collected by LerRetorno then tell
        // the whole result, and the date and protocol are not touched.
        if (p.IsNull()) return;
        r.Data = TNFSeRClass::DataHora(p, "dtRecebimento");
        r.Protocolo = TNFSeRClass::Texto(p, "nrProtocolo");
    });
}

void TREZoNFSeProviderEquiplano::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        r.NumeroLote = TNFSeRClass::Texto(raiz, "nrLoteRps");
        r.Situacao = TNFSeRClass::Texto(raiz, "stLote");
        bool ok = true;
        // The code is kept as received in Situacao, while the description comes from converting it
        // to the known states.
        r.DescSituacao = SituacaoLoteRpsToDescricao(StrToSituacaoLoteRps(ok, r.Situacao));
    });
}

void TREZoNFSeProviderEquiplano::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        using T = TNFSeRClass;
        TNotasFiscais& notas = FAOwner->NotasFiscais();
        const xml::TXmlNode nfse = raiz.Child("nfse");
        // The answer comes in one of two shapes: a single nfse directly under the root, or a
        // listaNfse with several. The first fills the response itself, the second adds one summary
        // per note.
        if (!nfse.IsNull()) {
            r.NumeroNota = T::Texto(nfse, "nrNfse");
            r.CodigoVerificacao = T::Texto(nfse, "cdAutenticacao");
            r.Data = T::Data(nfse, "dtEmissaoNfs");
            r.NumeroRps = T::Texto(nfse, "nrRps");
            // Only the last loaded note is considered, and it must have the RPS number from the
            // answer; otherwise the data stays in the response and no note is changed. Numbers are
            // compared as text.
            if (notas.Count() > 0 && notas.Last().NFSe().IdentificacaoRps.Numero == r.NumeroRps)
                GuardarNota(notas.Last(), r.ArquivoRetorno);
            return;
        }
        const xml::TXmlNode lista = raiz.Child("listaNfse");
        if (lista.IsNull()) return;
        const std::vector<xml::TXmlNode> itens = lista.Children("nfse");
        // An empty list is reported as an error, whereas an answer without any list simply ends
        // above with whatever messages the service sent.
        if (itens.empty()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        for (const xml::TXmlNode& n : itens) {
            TNFSeResumoCollectionItem& s = r.Resumos.New();
            s.NumeroRps = T::Texto(n, "nrRps");
            s.CodigoVerificacao = T::Texto(n, "cdAutenticacao");
            s.NumeroNota = T::Texto(n, "nrNfse");
            s.Data = T::Data(n, "dtEmissaoNfs");
            for (int i = 0; i < notas.Count(); ++i)
                if (notas[i].NFSe().IdentificacaoRps.Numero == s.NumeroRps) {
                    // The note's own XML is passed instead of the whole answer, because
                    // MontarXmlNfse takes the first nfse it finds. With the whole answer, every
                    // note of the list would receive the data of the first.
                    GuardarNota(notas[i], n.StandaloneXml());
                    // An RPS number belongs to one note, so the search stops at the first match.
                    break;
                }
        }
    });
}

void TREZoNFSeProviderEquiplano::LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        using T = TNFSeRClass;
        const xml::TXmlNode nfse = raiz.Child("nfse");
        if (nfse.IsNull()) return;
        r.NumeroNota = T::Texto(nfse, "nrNfse");
        r.CodigoVerificacao = T::Texto(nfse, "cdAutenticacao");
        r.Data = T::DataHora(nfse, "dtEmissaoNfs");
        r.NumeroRps = T::Texto(nfse, "nrRps");
        const xml::TXmlNode c = nfse.Child("cancelamento");
        // A cancelled note is still returned as a found note; the date and reason of the
        // cancellation are added to it.
        if (!c.IsNull()) {
            r.Cancelamento->DataHora = T::DataHora(c, "dtCancelamento");
            r.Cancelamento->Motivo = T::Texto(c, "dsCancelamento");
        }
        TNotasFiscais& notas = FAOwner->NotasFiscais();
        // Same condition as in the batch query: the answer is stored only in the last loaded note,
        // and only if the RPS numbers match.
        if (notas.Count() > 0 && notas.Last().NFSe().IdentificacaoRps.Numero == r.NumeroRps)
            GuardarNota(notas.Last(), r.ArquivoRetorno);
    });
}

void TREZoNFSeProviderEquiplano::LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        const xml::TXmlNode lista = raiz.Child("listaNfse");
        if (lista.IsNull()) return;
        const std::vector<xml::TXmlNode> itens = lista.Children("nfse");
        if (itens.empty()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        for (const xml::TXmlNode& n : itens) {
            // The RPS number is the key used to find the loaded note, so an entry without it is
            // skipped and the remaining ones are still read.
            if (n.Child("nrRps").IsNull()) continue;
            // The note saved is the one CarregarXmlNfse returns, not the result of the search.
            TNotaFiscal* nota = CarregarXmlNfse(FAOwner->NotasFiscais().FindByRps(TNFSeRClass::Texto(n, "nrRps")), n);
            SalvarXmlNfse(*nota);
        }
    });
}

void TREZoNFSeProviderEquiplano::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        // Both values are recorded before any judgement, so the raw state remains available in the
        // response even when the cancellation is not confirmed.
        r.RetCancelamento->Situacao = TNFSeRClass::Texto(raiz, "sucesso");
        r.RetCancelamento->DataHora = TNFSeRClass::DataHora(raiz, "dtCancelamento");
        // (the answer's schema gives the verdict: "sucesso" true with the
        // date of the cancellation, or the service's messages)
        if (!r.Erros.Empty()) return;
        const std::string sucesso(rtl::Trim(r.RetCancelamento->Situacao));
        // true and 1 are the two spellings XML Schema allows for a true boolean. The error text
        // separates a missing field from one with another value, such as sucesso=false.
        if (sucesso != "true" && sucesso != "1")
            r.Erros.AdicionarCancelamentoNaoConfirmado(sucesso.empty() ? "a resposta não traz o campo sucesso"
                                                                       : "sucesso=" + sucesso);
        else if (r.RetCancelamento->DataHora <= 0)
            r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta não traz o campo dtCancelamento");
        // A date would suggest that the cancellation took place, so it is cleared when one of the
        // two checks above has failed.
        if (!r.Erros.Empty()) r.RetCancelamento->DataHora = 0;
    });
}

namespace membros {
// Registers the provider under the name by which it is selected.
void RegistrarEquiplano() { RegistrarClasseProvedor<TREZoNFSeProviderEquiplano>("TREZoNFSeProviderEquiplano"); }
}  // namespace membros

}  // namespace quarv::nfse
