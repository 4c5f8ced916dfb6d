/*
 * Turns MDF-e events into eventoMDFe XML and reads them back from stored events, processed events
 * and the authority's answers. Writing goes from GerarXml, which builds the Id and the common
 * fields, through GerarDetEvento, which picks the group by event type, to GerarInfPag for each
 * payment. Reading goes through TRetEventoMDFe::LerXml, and TEventoMDFe::LerXMLFromString copies
 * its result into a new item of the event list. The event type steers both directions, so a new
 * event needs its description, its reading group and its writing case together. Invalid data does
 * not stop the writer; it is reported as alerts of the generator.
 */
#include "fiscal/mdfe/pmdfeEventoMDFe.h"

#include <cstdio>

#include "fiscal/cte/pcteLeituraXml.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::mdfe {

namespace lx = cte::lx;

namespace {

constexpr std::string_view MsgMaximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

// Two texts for one event: Desc goes into the XML as descEvento, Exibicao is what
// DescricaoTipoEvento shows to people.
struct TDescricao {
    TpcnTpEvento Tipo;
    std::string_view Desc;
    std::string_view Exibicao;   // "" when the same as Desc
};

// Searched by type only. Going back from text to type would be ambiguous, as several types share a
// text, for example teMDFeCancelado and teMDFeCancelado2.
constexpr TDescricao descricoes[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DO MDF-e"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", ""},
    {teEPECNFe, "EPEC", ""},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teRegistroCTe, "CT-e Autorizado para NF-e", ""},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", ""},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", ""},
    {teCTeCancelado, "CT-e Cancelado", ""},
    {teMDFeCancelado, "MDF-e Cancelado", ""},
    {teMDFeCancelado2, "MDF-e Cancelado", ""},
    {teVistoriaSuframa, "Vistoria SUFRAMA", ""},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", ""},
    {teCTeAutorizado, "CT-e Autorizado", ""},
    {teMDFeAutorizado, "MDF-e Autorizado", ""},
    {teMDFeAutorizado2, "MDF-e Autorizado", ""},
    {teInclusaoDFe, "Inclusao DF-e", "INCLUSAO DF-e"},
    {tePagamentoOperacao, "Pagamento Operacao MDF-e", ""},
    {teEncerramentoFisco, "Encerramento Fisco", "ENCERRAMENTO FISCO"},
    {teConfirmaServMDFe, "Confirmacao Servico Transporte", ""},
    {teAlteracaoPagtoServMDFe, "Alteracao Pagamento Servico MDFe", ""},
};

// Linear search for the first entry of the type. The result is nullptr for a type without an
// entry, which both callers turn into a text of their own.
const TDescricao* Descricao(TpcnTpEvento t) {
    for (const auto& d : descricoes)
        if (d.Tipo == t) return &d;
    return nullptr;
}

rtl::TDateTime Data(const xml::TXmlNode& n, std::string_view nome) {
    return TLeitor::ParaData(tcDat, lx::Texto(n, nome));
}

// Appends one infPag element to the list. The flag ok is not evaluated here: an unknown code
// simply leaves the value the conversion returns for it, the first one of the enumeration.
void LerInfPag(const xml::TXmlNode& p, TinfPagCollection& lista) {
    bool ok = false;
    TinfPagCollectionItem& i = lista.New();
    i.xNome = lx::Texto(p, "xNome");
    i.idEstrangeiro = lx::Texto(p, "idEstrangeiro");
    i.CNPJCPF = lx::Texto(p, "CNPJ");
    // One field holds either document number: the CPF is read only when there is no CNPJ.
    if (i.CNPJCPF.empty()) i.CNPJCPF = lx::Texto(p, "CPF");
    i.vContrato = lx::Decimal(p, "vContrato");
    i.indPag = StrToIndPagMDFe(ok, lx::Texto(p, "indPag"));
    i.vAdiant = lx::Decimal(p, "vAdiant");
    // Converted only when the element is there, so that a missing one keeps the item's default.
    if (const std::string a = lx::Texto(p, "indAntecipaAdiant"); !a.empty()) i.indAntecipaAdiant = StrParaIndicador(ok, a);
    i.tpAntecip = StrToTpAntecip(ok, lx::Texto(p, "tpAntecip"));
    for (const auto& c : p.Children("Comp")) {
        auto& k = i.Comp.New();
        k.tpComp = StrToTpCompMDFe(ok, lx::Texto(c, "tpComp"));
        k.vComp = lx::Decimal(c, "vComp");
        k.xComp = lx::Texto(c, "xComp");
    }
    // Instalments count only for a payment by instalments. The writer and CopiarInfPag apply the
    // same condition, and indPag must have been read before this point.
    if (i.indPag == ipPrazo)
        for (const auto& c : p.Children("infPrazo")) {
            auto& k = i.infPrazo.New();
            k.nParcela = lx::Inteiro(c, "nParcela");
            k.dVenc = Data(c, "dVenc");
            k.vParcela = lx::Decimal(c, "vParcela");
        }
    if (const xml::TXmlNode b = p.Child("infBanc")) {
        i.infBanc.PIX = lx::Texto(b, "PIX");
        i.infBanc.CNPJIPEF = lx::Texto(b, "CNPJIPEF");
        i.infBanc.codBanco = lx::Texto(b, "codBanco");
        i.infBanc.codAgencia = lx::Texto(b, "codAgencia");
    }
}

// Fills ev from an infEvento element and leaves it untouched when the element is missing. The
// common fields come first, because tpEvento decides which detail group is looked for afterwards.
void LerInfEvento(const xml::TXmlNode& inf, TInfEvento& ev) {
    if (!inf) return;
    bool ok = false;
    ev.Id = rtl::Trim(inf.Attribute("Id"));
    ev.SetcOrgao(lx::Inteiro(inf, "cOrgao"));
    ev.tpAmb = lx::Ambiente(inf);
    ev.CNPJ = lx::Texto(inf, "CNPJ");
    if (ev.CNPJ.empty()) ev.CNPJ = lx::Texto(inf, "CPF");
    ev.chMDFe = lx::Texto(inf, "chMDFe");
    ev.dhEvento = lx::DataHora(inf, "dhEvento");
    ev.tpEvento = StrToTpEventoMDFe(ok, lx::Texto(inf, "tpEvento"));
    ev.nSeqEvento = lx::Inteiro(inf, "nSeqEvento");
    ev.versaoEvento = lx::Texto(inf, "verEvento");
    const xml::TXmlNode det = inf.Child("detEvento");
    if (!det) return;
    // The attribute of detEvento replaces the verEvento read above whenever detEvento exists.
    ev.versaoEvento = rtl::Trim(det.Attribute("versaoEvento"));
    // Maps the event type to the element that holds its detail. A type outside this list,
    // teNaoMapeado included, finds no group, and the detail then keeps its defaults.
    static constexpr std::pair<TpcnTpEvento, std::string_view> grupos[] = {
        {teCancelamento, "evCancMDFe"},           {teEncerramento, "evEncMDFe"},
        {teInclusaoCondutor, "evIncCondutorMDFe"}, {teInclusaoDFe, "evIncDFeMDFe"},
        {tePagamentoOperacao, "evPagtoOperMDFe"}, {teConfirmaServMDFe, "evConfirmaServMDFe"},
        {teAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe"}};
    xml::TXmlNode g;
    for (const auto& [tipo, nome] : grupos)
        if (tipo == ev.tpEvento) g = det.Child(nome);
    if (!g) return;
    // The fields of all seven groups are tried on the one group found, so no second switch over
    // the type is needed here.
    TDetEvento& d = ev.detEvento;
    d.descEvento = lx::Texto(g, "descEvento");
    d.nProt = lx::Texto(g, "nProt");
    d.dtEnc = Data(g, "dtEnc");
    d.cUF = lx::Inteiro(g, "cUF");
    d.cMun = lx::Inteiro(g, "cMun");
    d.xJust = lx::Texto(g, "xJust");
    if (const xml::TXmlNode c = g.Child("condutor")) {
        d.xNome = lx::Texto(c, "xNome");
        d.CPF = lx::Texto(c, "CPF");
    }
    // Any text other than 1, and a missing element, leaves the flag as it was.
    if (lx::Texto(g, "indEncPorTerceiro") == "1") d.indEncPorTerceiro = isnSim;
    d.cMunCarrega = lx::Inteiro(g, "cMunCarrega");
    d.xMunCarrega = lx::Texto(g, "xMunCarrega");
    if (const xml::TXmlNode v = g.Child("infViagens")) {
        d.infViagens.qtdViagens = lx::Inteiro(v, "qtdViagens");
        d.infViagens.nroViagem = lx::Inteiro(v, "nroViagem");
    }
    for (const auto& c : g.Children("infDoc")) {
        auto& i = d.infDoc.New();
        i.cMunDescarga = lx::Inteiro(c, "cMunDescarga");
        i.xMunDescarga = lx::Texto(c, "xMunDescarga");
        i.chNFe = lx::Texto(c, "chNFe");
    }
    for (const auto& p : g.Children("infPag")) LerInfPag(p, d.infPag);
}

// Reads one infEvento of an answer and also keeps its XML as a text of its own. The caller passes
// an element it has already found.
void LerRetInfEvento(const xml::TXmlNode& inf, TRetInfEvento& r) {
    bool ok = false;
    r.XML = inf ? inf.StandaloneXml() : std::string();
    r.Id = rtl::Trim(inf.Attribute("Id"));
    r.tpAmb = lx::Ambiente(inf);
    r.verAplic = lx::Texto(inf, "verAplic");
    r.cOrgao = lx::Inteiro(inf, "cOrgao");
    r.cStat = lx::Inteiro(inf, "cStat");
    r.xMotivo = lx::Texto(inf, "xMotivo");
    r.chMDFe = lx::Texto(inf, "chMDFe");
    r.tpEvento = StrToTpEventoMDFe(ok, lx::Texto(inf, "tpEvento"));
    r.xEvento = lx::Texto(inf, "xEvento");
    r.nSeqEvento = lx::Inteiro(inf, "nSeqEvento");
    // Needs chMDFe from above: the state taken from the key is handed over for reading the
    // registration time, so this line must stay behind that one.
    r.dhRegEvento = lx::Instante(inf, "dhRegEvento", TLeitor::UFDaChave(r.chMDFe));
    r.nProt = lx::Texto(inf, "nProt");
}

}  // namespace

// The single fields are overwritten but the list entries are appended, so para should be a fresh
// item. The two must be different items: with the same one, each New would raise the Count the
// loop runs to.
void CopiarInfPag(const TinfPagCollectionItem& de, TinfPagCollectionItem& para) {
    para.xNome = de.xNome;
    para.idEstrangeiro = de.idEstrangeiro;
    para.CNPJCPF = de.CNPJCPF;
    para.vContrato = de.vContrato;
    para.indPag = de.indPag;
    para.vAdiant = de.vAdiant;
    para.indAntecipaAdiant = de.indAntecipaAdiant;
    para.tpAntecip = de.tpAntecip;
    for (int k = 0; k < de.Comp.Count(); ++k) para.Comp.New() = de.Comp[k];
    if (de.indPag == ipPrazo)
        for (int k = 0; k < de.infPrazo.Count(); ++k) para.infPrazo.New() = de.infPrazo[k];
    para.infBanc = de.infBanc;
}

// For a key starting with 35 and no stored code the result is 35. A key shorter than two
// characters, or one without two leading digits, gives 0, which also keeps std::stoi from
// throwing.
int TInfEvento::cOrgao() const {
    if (FcOrgao != 0) return FcOrgao;
    const std::string k = rtl::Trim(chMDFe);
    if (k.size() < 2 || !std::isdigit(static_cast<unsigned char>(k[0])) ||
        !std::isdigit(static_cast<unsigned char>(k[1])))
        return 0;
    return std::stoi(k.substr(0, 2));
}

// An exception from the conversion becomes an empty text, so that building the Id or the XML goes
// on and the problem can be reported as an alert.
std::string TInfEvento::TipoEvento() const {
    try {
        return TipoEventoParaStr(tpEvento);
    } catch (const std::exception&) {
        return {};
    }
}

std::string TInfEvento::DescEvento() const {
    const TDescricao* d = Descricao(tpEvento);
    return d ? std::string(d->Desc) : std::string();
}

// Prefers the display text and falls back to Desc: teCancelamento gives "CANCELAMENTO DO MDF-e",
// while teMDFeCancelado, whose display text is empty, gives "MDF-e Cancelado".
std::string TInfEvento::DescricaoTipoEvento(TpcnTpEvento tipo) {
    const TDescricao* d = tipo == teNaoMapeado ? nullptr : Descricao(tipo);
    if (!d) return "Não Definido";
    return std::string(d->Exibicao.empty() ? d->Desc : d->Exibicao);
}

// ---------------------------------------------------------------------------
// Writing

void TEventoMDFe::AlertaMaximo(int quantidade, std::string_view tag) {
    // 990 entries pass and 991 raise the alert. It is an alert only: the callers have already
    // written every entry by then.
    if (quantidade > 990) Gerador.wAlerta("#1", tag, "", std::string(MsgMaximo) + "990");
}

bool TEventoMDFe::GerarXml() {
    Gerador.LimparArquivo();
    Gerador.Opcoes.CNPJAlfanumerico = true;   // the layout's CNPJ: [A-Z0-9]{12}[0-9]{2}
    // The list must hold at least one event. The item is taken by reference, so the Id built below
    // stays in the event after writing.
    TInfEventoCollectionItem& item = Evento[0];
    TInfEvento& ev = item.InfEvento;
    char seq[16];
    // The precision pads with zeros: 1 becomes 01 and 12 stays 12. The buffer has room for any
    // int.
    std::snprintf(seq, sizeof seq, "%.2d", ev.nSeqEvento);
    ev.Id = "ID" + ev.TipoEvento() + CaracteresChave(ev.chMDFe) + seq;   // an alphanumeric CNPJ's letters kept
    // A complete Id has 2 characters for ID, 6 for the type, 44 for the key and 2 for the
    // sequence, 54 in all. With an empty event type it has only 48 and the alert is raised.
    if (ev.Id.size() < 54) Gerador.wAlerta("HP07", "ID", "", "ID de Evento inválido");

    Gerador.wGrupo("eventoMDFe", "", {{"xmlns", NAME_SPACE_MDFE}, {"versao", Versao}});
    Gerador.wGrupo("infEvento", "", {{"Id", ev.Id}});
    // Resolved once, since the same value is written as cOrgao and later chooses the time zone of
    // dhEvento.
    const int orgao = ev.cOrgao();
    Gerador.wCampo(tcInt, "HP08", "cOrgao", 1, 2, 1, orgao);
    Gerador.wCampo(tcStr, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteParaStr(ev.tpAmb), "Identificação do Ambiente");
    // The author: the CNPJ given or the key's; an issuer of series 910-969
    // signs with the CPF the key carries.
    std::string autor = rtl::CaracteresCPFCNPJ(ev.CNPJ);
    if (autor.empty()) autor = rtl::CaracteresCPFCNPJ(ExtrairCNPJCPFChave(ev.chMDFe));
    const int serie = ExtrairSerieChave(ev.chMDFe);
    // Dropping three characters of a 14-character number leaves the 11 of a CPF, which sends the
    // code below into its CPF branch. An author that already has 11 characters is not cut again.
    if (autor.size() == 14 && serie >= 910 && serie <= 969) autor = autor.substr(3);
    // The length alone decides between the two elements. An author of any other length, even an
    // empty one, is written as CPF and then checked as one.
    if (autor.size() == 14) {
        Gerador.wCampo(tcStr, "HP10", "CNPJ", 14, 14, 1, autor, "CNPJ(MF)");
        if (!ValidarCNPJ(autor)) Gerador.wAlerta("HP10", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
    } else {
        Gerador.wCampo(tcStr, "HP11", "CPF", 11, 11, 1, autor, "CPF");
        if (!ValidarCPF(autor)) Gerador.wAlerta("HP11", "CPF", "CPF", "Conteúdo inválido");
    }
    Gerador.wCampo(tcStr, "HP12", "chMDFe", 44, 44, 1, ev.chMDFe, "Chave do DFe");
    if (!ValidarChaveAcesso(ev.chMDFe)) Gerador.wAlerta("HP12", "chMDFe", "", "Chave de MDF-e inválida");
    // Layout 3.00 takes the time with its UTC offset, found through the state of cOrgao; codes 90
    // and 91 use the time of DF instead. Other layouts get the plain date and time, hence the
    // shorter maximum length.
    if (Versao == "3.00")
        Gerador.wCampo(tcStr, "HP13", "dhEvento", 1, 50, 1,
                       DataHoraParaStrUTC(ev.dhEvento, (orgao == 90 || orgao == 91) ? "DF" : CodigoUFParaUF(orgao),
                                          Gerador.Opcoes.TimeZoneConf));
    else
        Gerador.wCampo(tcStr, "HP13", "dhEvento", 1, 25, 1, DataHoraParaStr(ev.dhEvento));
    Gerador.wCampo(tcInt, "HP14", "tpEvento", 6, 6, 1, rtl::StrToIntDef(ev.TipoEvento(), 0));
    Gerador.wCampo(tcInt, "HP15", "nSeqEvento", 1, 2, 1, ev.nSeqEvento);
    // The version written is that of the message; the versaoEvento read into an event is not used
    // for writing.
    Gerador.wGrupo("detEvento", "", {{"versaoEvento", Versao}});
    GerarDetEvento(ev);
    Gerador.wGrupo("/detEvento");
    Gerador.wGrupo("/infEvento");
    // The signature stands beside infEvento, not inside it. It is copied as stored and not
    // computed, so it no longer matches once a signed field has changed.
    if (!item.signature.URI.empty()) Gerador.wTexto(AssinaturaParaXml(item.signature));
    Gerador.wGrupo("/eventoMDFe");
    XmlEnvio = Gerador.ArquivoFormatoXML();
    // Done on the finished text, so line breaks brought in by the signature go too.
    XmlEnvio = rtl::StringReplace(XmlEnvio, "\r", "", rtl::rfReplaceAll);
    XmlEnvio = rtl::StringReplace(XmlEnvio, "\n", "", rtl::rfReplaceAll);
    return true;
}

// Writes one infPag group; the order of the calls is the order of the elements in the message. The
// field numbers passed along identify the field to the generator and repeat within the group.
void TEventoMDFe::GerarInfPag(const TinfPagCollectionItem& p) {
    Gerador.wGrupo("infPag");
    Gerador.wCampo(tcStr, "HP07", "xNome", 2, 60, 0, p.xNome, "Razão social ou Nome");
    // A foreign identification takes precedence: when it is filled, CNPJCPF is not written even if
    // it holds a number.
    if (!p.idEstrangeiro.empty())
        Gerador.wCampo(tcStr, "HP07", "idEstrangeiro", 2, 20, 0, p.idEstrangeiro, "Identificação do Estrangeiro");
    else
        Gerador.wCampoCNPJCPF("EP11", "EP12", p.CNPJCPF);
    for (int k = 0; k < p.Comp.Count(); ++k) {
        const auto& c = p.Comp[k];
        Gerador.wGrupo("Comp");
        Gerador.wCampo(tcStr, "HP07", "tpComp", 2, 2, 1, TpCompMDFeToStr(c.tpComp),
                       "Tipo de Componente de Pagamento do Frete");
        Gerador.wCampo(tcDe2, "HP08", "vComp", 1, 15, 1, c.vComp, "Valor do Componente de Pagamento do Frete");
        Gerador.wCampo(tcStr, "HP09", "xComp", 2, 60, 0, c.xComp,
                       "Descrição do Componente de Pagamento do Frete (Outros)");
        Gerador.wGrupo("/Comp");
    }
    AlertaMaximo(p.Comp.Count(), "Comp");
    Gerador.wCampo(tcDe2, "HP08", "vContrato", 1, 15, 1, p.vContrato, "Valor do Contrato");
    Gerador.wCampo(tcStr, "HP09", "indPag", 1, 1, 1, IndPagMDFeToStr(p.indPag), "Indicador da forma de pagamento");
    Gerador.wCampo(tcDe2, "HP08", "vAdiant", 1, 15, 0, p.vAdiant, "Valor do Adiantamento");
    if (p.indAntecipaAdiant == isnSim) Gerador.wCampo(tcStr, "HP08", "indAntecipaAdiant", 1, 1, 1, "1");
    // Instalments left in the list of a payment with another indPag are not written.
    if (p.indPag == ipPrazo) {
        for (int k = 0; k < p.infPrazo.Count(); ++k) {
            const auto& i = p.infPrazo[k];
            char n[16];
            // Three digits with leading zeros: instalment 1 is written as 001, matching the fixed
            // length of 3 below.
            std::snprintf(n, sizeof n, "%03d", i.nParcela);
            Gerador.wGrupo("infPrazo");
            Gerador.wCampo(tcStr, "HP07", "nParcela", 3, 3, 1, n, "Numero da Parcela");
            Gerador.wCampo(tcDat, "HP08", "dVenc", 10, 10, 1, i.dVenc, "Data de vencimento");
            Gerador.wCampo(tcDe2, "HP09", "vParcela", 1, 15, 1, i.vParcela, "Valor da Parcela");
            Gerador.wGrupo("/infPrazo");
        }
        AlertaMaximo(p.infPrazo.Count(), "infPrazo");
    }
    Gerador.wCampo(tcStr, "HP08", "tpAntecip", 1, 1, 0, TpAntecipToStr(p.tpAntecip),
                   "Tipo de Permissão de Antecipação das parcelas");
    Gerador.wGrupo("infBanc");
    const TinfBanc& b = p.infBanc;
    // Just one way of payment is written, in the order PIX, CNPJIPEF, bank and agency. A filled
    // PIX therefore hides the other data, and with all of them empty the bank fields are still
    // handed to the generator.
    if (!b.PIX.empty()) {
        Gerador.wCampo(tcStr, "HP19", "PIX", 2, 60, 1, b.PIX);
    } else if (!b.CNPJIPEF.empty()) {
        Gerador.wCampo(tcStr, "HP19", "CNPJIPEF", 14, 14, 1, b.CNPJIPEF,
                       "CNPJ da Instituição de pagamento Eletrônico do Frete");
    } else {
        Gerador.wCampo(tcStr, "HP19", "codBanco", 3, 5, 1, b.codBanco, "Código do Banco");
        Gerador.wCampo(tcStr, "HP19", "codAgencia", 1, 10, 1, b.codAgencia, "Código da Agência");
    }
    Gerador.wGrupo("/infBanc");
    Gerador.wGrupo("/infPag");
}

// Writes the content of detEvento for the event's type. A type without a case writes nothing, and
// the detEvento group opened by GerarXml stays empty.
void TEventoMDFe::GerarDetEvento(const TInfEvento& ev) {
    const TDetEvento& d = ev.detEvento;
    // Opens the group and writes descEvento, the first element in each of them. The text comes
    // from the event type through DescEvento, not from the detEvento.descEvento that reading
    // fills. Each case closes its own group.
    auto abrir = [&](std::string_view grupo) {
        Gerador.wGrupo(grupo);
        Gerador.wCampo(tcStr, "EP02", "descEvento", 4, 60, 1, ev.DescEvento());
    };
    auto nProt = [&] { Gerador.wCampo(tcStr, "EP03", "nProt", 15, 15, 1, d.nProt); };
    // A negative maximum means no limit, as in both calls below. The alert looks at the full count
    // of the list, not at the number written.
    auto pagamentos = [&](int maximo) {
        const int n = maximo < 0 ? d.infPag.Count() : std::min(maximo, d.infPag.Count());
        for (int i = 0; i < n; ++i) GerarInfPag(d.infPag[i]);
        AlertaMaximo(d.infPag.Count(), "infPag");
    };
    switch (ev.tpEvento) {
    case teCancelamento:
        abrir("evCancMDFe");
        nProt();
        Gerador.wCampo(tcStr, "EP04", "xJust", 15, 255, 1, d.xJust);
        Gerador.wGrupo("/evCancMDFe");
        break;
    case teEncerramento:
        abrir("evEncMDFe");
        nProt();
        Gerador.wCampo(tcDat, "EP04", "dtEnc", 10, 10, 1, d.dtEnc);
        Gerador.wCampo(tcInt, "EP05", "cUF", 2, 2, 1, d.cUF);
        Gerador.wCampo(tcInt, "EP06", "cMun", 7, 7, 1, d.cMun);
        // Written only when set; there is no element for the value no.
        if (d.indEncPorTerceiro == isnSim) Gerador.wCampo(tcStr, "EP07", "indEncPorTerceiro", 1, 1, 1, "1");
        Gerador.wGrupo("/evEncMDFe");
        break;
    // The one group without nProt: the driver's data follow the description directly.
    case teInclusaoCondutor:
        abrir("evIncCondutorMDFe");
        Gerador.wGrupo("condutor");
        Gerador.wCampo(tcStr, "EP04", "xNome", 1, 60, 1, d.xNome);
        Gerador.wCampo(tcStr, "EP05", "CPF", 11, 11, 1, d.CPF);
        Gerador.wGrupo("/condutor");
        Gerador.wGrupo("/evIncCondutorMDFe");
        break;
    case teInclusaoDFe:
        abrir("evIncDFeMDFe");
        nProt();
        Gerador.wCampo(tcInt, "HP04", "cMunCarrega", 7, 7, 1, d.cMunCarrega);
        Gerador.wCampo(tcStr, "HP05", "xMunCarrega", 2, 60, 1, d.xMunCarrega);
        for (int i = 0; i < d.infDoc.Count(); ++i) {
            const auto& doc = d.infDoc[i];
            Gerador.wGrupo("infDoc");
            Gerador.wCampo(tcInt, "HP07", "cMunDescarga", 7, 7, 1, doc.cMunDescarga);
            Gerador.wCampo(tcStr, "HP08", "xMunDescarga", 2, 60, 1, doc.xMunDescarga);
            Gerador.wCampo(tcStr, "HP09", "chNFe", 44, 44, 1, doc.chNFe);
            Gerador.wGrupo("/infDoc");
        }
        AlertaMaximo(d.infDoc.Count(), "infDoc");
        Gerador.wGrupo("/evIncDFeMDFe");
        break;
    case tePagamentoOperacao:
        abrir("evPagtoOperMDFe");
        nProt();
        Gerador.wGrupo("infViagens");
        Gerador.wCampo(tcInt, "EP04", "qtdViagens", 5, 5, 1, d.infViagens.qtdViagens);
        Gerador.wCampo(tcInt, "EP04", "nroViagem", 5, 5, 1, d.infViagens.nroViagem);
        Gerador.wGrupo("/infViagens");
        pagamentos(-1);
        Gerador.wGrupo("/evPagtoOperMDFe");
        break;
    case teConfirmaServMDFe:
        abrir("evConfirmaServMDFe");
        nProt();
        Gerador.wGrupo("/evConfirmaServMDFe");
        break;
    // Carries the same payment groups as tePagamentoOperacao, but without infViagens.
    case teAlteracaoPagtoServMDFe:
        abrir("evAlteracaoPagtoServMDFe");
        nProt();
        pagamentos(-1);
        Gerador.wGrupo("/evAlteracaoPagtoServMDFe");
        break;
    default:
        break;
    }
}

bool TEventoMDFe::LerXML(const std::string& arquivo) { return LerXMLFromString(rtl::ReadFileBytes(arquivo)); }

// Reads through a temporary TRetEventoMDFe and copies the result to a new item at the end of the
// list. After a failed reading that item still holds the text and whatever was read. GerarXml
// writes the first item, so the event read here is the one written only if the list was empty
// before.
bool TEventoMDFe::LerXMLFromString(const std::string& texto) {
    TRetEventoMDFe r;
    r.XmlRetorno = texto;
    const bool ok = r.LerXml();
    TInfEventoCollectionItem& e = Evento.New();
    e.XML = texto;
    TInfEvento& ev = e.InfEvento;
    const TInfEvento& lido = r.InfEvento;
    ev.Id = lido.Id;
    // Stores the resolved code: if the text had none, the state from the key becomes the stored
    // value and no longer follows a later change of chMDFe.
    ev.SetcOrgao(lido.cOrgao());
    ev.tpAmb = lido.tpAmb;
    ev.CNPJ = lido.CNPJ;
    ev.chMDFe = lido.chMDFe;
    ev.dhEvento = lido.dhEvento;
    ev.tpEvento = lido.tpEvento;
    ev.nSeqEvento = lido.nSeqEvento;
    ev.versaoEvento = lido.versaoEvento;
    TDetEvento& d = ev.detEvento;
    const TDetEvento& o = lido.detEvento;
    d.descEvento = o.descEvento;
    d.nProt = o.nProt;
    d.dtEnc = o.dtEnc;
    d.cUF = o.cUF;
    d.cMun = o.cMun;
    d.xJust = o.xJust;
    d.xNome = o.xNome;
    d.CPF = o.CPF;
    d.indEncPorTerceiro = o.indEncPorTerceiro;
    d.cMunCarrega = o.cMunCarrega;
    d.xMunCarrega = o.xMunCarrega;
    d.infViagens = o.infViagens;
    for (int i = 0; i < o.infDoc.Count(); ++i) d.infDoc.New() = o.infDoc[i];
    // Goes through CopiarInfPag so that the instalment rule holds here too; each target is a new,
    // empty item, as that function needs.
    for (int i = 0; i < o.infPag.Count(); ++i) CopiarInfPag(o.infPag[i], d.infPag.New());
    e.signature = r.signature;
    // An item has room for one result, so with several answers the first is kept.
    if (r.retEvento.Count() > 0) e.RetInfEvento = r.retEvento[0].RetInfEvento;
    return ok;
}

// ---------------------------------------------------------------------------
// Reading

bool TRetEventoMDFe::LerXml() {
    // Nothing is cleared before reading: a second call on the same object adds its results to
    // retEvento, so use a new object for each text.
    if (XmlRetorno.empty()) return false;
    try {
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(XmlRetorno);
        const xml::TXmlNode raiz = doc.Root();
        if (!raiz) return false;
        const std::string nome = raiz.LocalName();
        // Adds one retEvento entry for each infEvento. The fields of the whole answer are
        // overwritten each time, so with several results tpAmb, verAplic, cStat and xMotivo are
        // those of the last one.
        auto resultados = [&](const xml::TXmlNode& ret) {
            for (const auto& inf : ret.Children())
                if (inf.LocalName() == "infEvento") {
                    TRetInfEvento& r = retEvento.New().RetInfEvento;
                    LerRetInfEvento(inf, r);
                    tpAmb = r.tpAmb;
                    verAplic = r.verAplic;
                    cStat = r.cStat;
                    xMotivo = r.xMotivo;
                }
        };
        // The root's local name decides what is read. A processed event holds both sides: the
        // event fills InfEvento and its answer, if present, fills retEvento. Without an event
        // inside, the reading fails.
        if (nome == "procEventoMDFe") {
            versao = rtl::Trim(raiz.Attribute("versao"));
            xml::TXmlNode ev = raiz.Child("eventoMDFe");
            if (!ev) ev = raiz.Child("evento");
            if (!ev) return false;
            LerInfEvento(ev.Child("infEvento"), InfEvento);
            if (const xml::TXmlNode ret = raiz.Child("retEventoMDFe")) resultados(ret);
        } else if (nome == "retEventoMDFe") {
            resultados(raiz);
        } else if (nome == "eventoMDFe" || nome == "evento") {
            LerInfEvento(raiz.Child("infEvento"), InfEvento);
        }
        if (const xml::TXmlNode sig = raiz.Child("Signature")) {
            const xml::TXmlNode ref = sig.Child("SignedInfo").Child("Reference");
            const xml::TXmlNode x509 = sig.Child("KeyInfo").Child("X509Data");
            // A signature without its reference or certificate data makes the reading fail, but
            // the event fields filled above stay.
            if (!ref || !x509) return false;
            signature.URI = ref.Attribute("URI");
            signature.DigestValue = rtl::Trim(ref.ChildText("DigestValue"));
            signature.SignatureValue = rtl::Trim(sig.ChildText("SignatureValue"));
            signature.X509Certificate = rtl::Trim(x509.ChildText("X509Certificate"));
        }
        return true;
    } catch (const std::exception&) {
        // A parsing error, or any standard exception during reading, ends here as false; fields
        // filled before it keep their values.
        return false;
    }
}

}  // namespace quarv::mdfe
