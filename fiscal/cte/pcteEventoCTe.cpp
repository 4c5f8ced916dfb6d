/*
 * Writes CT-e events as XML and reads them back, either as a bare event, as an answer from the
 * authority or as the two joined in one document. Writing starts in GerarXml, which builds the Id,
 * settles the author and passes the type's own group to GerarDetEvento; content problems become
 * alerts in Gerador and do not stop the output. Reading starts in TRetEventoCTe::LerXml, which
 * picks a path by the root element's name, and LerXMLFromString copies its result into a new item
 * of Evento. Event type is the key that ties the description table, the group table and the
 * writing switch together.
 */
#include "fiscal/cte/pcteEventoCTe.h"

#include <cstdio>
#include <utility>

#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteLeituraXml.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::cte {

namespace lx {

// The readers in this namespace are the common way to a child element's value. Text is trimmed
// here, so padding or line breaks around a value do not reach the code comparisons further down.
std::string Texto(const xml::TXmlNode& n, std::string_view nome) { return rtl::Trim(n.ChildText(nome)); }
int Inteiro(const xml::TXmlNode& n, std::string_view nome) {
    const std::string d = rtl::SomenteNumeros(Texto(n, nome));
    // At most nine digits are converted, so the result fits a 32-bit int: 1234567890 would be cut
    // to 123456789. Text without digits gives 0, which makes an absent number and a zero look the
    // same to the caller.
    return d.empty() ? 0 : static_cast<int>(std::stoll(d.substr(0, 9)));
}
// 0 when absent; present, of the layout's form (an empty one refused).
double Decimal(const xml::TXmlNode& n, std::string_view nome) {
    const xml::TXmlNode c = n.Child(nome);
    return c ? TLeitor::ParaDecimalDoLeiaute(rtl::Trim(c.Text()), nome, true) : 0;
}
rtl::TDateTime DataHora(const xml::TXmlNode& n, std::string_view nome) {
    return TLeitor::ParaData(tcDatHor, Texto(n, nome));
}
// Unlike DataHora, this takes the state's code, and also passes the element name on to the parser.
rtl::TDateTime Instante(const xml::TXmlNode& n, std::string_view nome, int cUF) {
    return TLeitor::ParaInstanteNoEstado(Texto(n, nome), cUF, nome);
}
TpcnTipoAmbiente Ambiente(const xml::TXmlNode& n) {
    bool ok = false;
    // The flag is dropped, so an absent or unknown tpAmb is not reported to the caller; the field
    // takes whatever the conversion returns.
    return StrParaTipoAmbiente(ok, Texto(n, "tpAmb"));
}

}  // namespace lx

namespace {


// Fixed legal text, kept without accents. SetxCondUso stores it and GerarDetEvento falls back to
// it, so changing a character here changes each correction letter that is written.
constexpr std::string_view CondUsoCCe =
    "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de "
    "carta de correcao, para regularizacao de erro ocorrido na emissao de documentos fiscais relativos a "
    "prestacao de servico de transporte, desde que o erro nao esteja relacionado com: I - as variaveis que "
    "determinam o valor do imposto tais como: base de calculo, aliquota, diferenca de preco, quantidade, valor "
    "da prestacao;II - a correcao de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do "
    "destinatario;III - a data de emissao ou de saida.";

constexpr std::string_view MsgMaximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

// One event type with two wordings. Desc goes into the XML as descEvento, and Exibicao is for
// showing to people, so accents may be added to the second without touching what is sent.
struct TDescricao {
    TpcnTpEvento Tipo;
    std::string_view Desc;
    std::string_view Exibicao;   // "" when the same as Desc
};

// A type may have a row here without having a group to read or a case to write: teMDFeCancelado2
// is only described. A new event type that is to be both written and read needs a row here, a row
// in GrupoDoEvento and a case in GerarDetEvento.
constexpr TDescricao descricoes[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DO CT-e"},
    {teEPEC, "EPEC", ""},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {tePrestDesacordo, "Prestacao do Servico em Desacordo", "Prestação do Serviço em Desacordo"},
    {teGTV, "Informacoes da GTV", "Informações da GTV"},
    {teComprEntrega, "Comprovante de Entrega do CT-e", ""},
    {teCancComprEntrega, "Cancelamento do Comprovante de Entrega do CT-e", ""},
    {teCancPrestDesacordo, "Cancelamento Prestacao do Servico em Desacordo", ""},
    {teInsucessoEntregaCTe, "Insucesso na Entrega do CT-e", ""},
    {teCancInsucessoEntregaCTe, "Cancelamento do Insucesso de Entrega do CT-e", ""},
    {teMDFeAutorizado2, "MDF-e Autorizado", ""},
    {teMDFeCancelado2, "MDF-e Cancelado", ""},
};

// The pointer returned refers to the static table, so the caller never frees it and it stays
// valid. A type without a row gives nullptr, which both callers test.
const TDescricao* Descricao(TpcnTpEvento t) {
    for (const auto& d : descricoes)
        if (d.Tipo == t) return &d;
    return nullptr;
}

// GerarXml asks this before it shortens the author to a CPF: these four types keep the
// 14-character document even when the key's series lies in 910-969.
bool EhManifestacao(TpcnTpEvento t) {
    return t == teManifDestConfirmacao || t == teManifDestCiencia || t == teManifDestDesconhecimento ||
           t == teManifDestOperNaoRealizada;
}

// The detail group of each event type read here.
const char* GrupoDoEvento(TpcnTpEvento t) {
    // The names must match those that GerarDetEvento opens, or an event written here could not be
    // read back. teMDFeAutorizado2 is the exception: it is read but has no writing case.
    static constexpr std::pair<TpcnTpEvento, const char*> grupos[] = {
        {teCCe, "evCCeCTe"},
        {teCancelamento, "evCancCTe"},
        {teEPEC, "evEPECCTe"},
        {teMultiModal, "evRegMultimodal"},
        {tePrestDesacordo, "evPrestDesacordo"},
        {teGTV, "evGTV"},
        {teMDFeAutorizado2, "evCTeAutorizadoMDFe"},
        {teComprEntrega, "evCECTe"},
        {teCancComprEntrega, "evCancCECTe"},
        {teCancPrestDesacordo, "evCancPrestDesacordo"},
        {teInsucessoEntregaCTe, "evIECTe"},
        {teCancInsucessoEntregaCTe, "evCancIECTe"},
    };
    for (const auto& [tipo, nome] : grupos)
        if (tipo == t) return nome;
    return nullptr;
}

// Fills ev from an infEvento element. The common fields come first because tpEvento decides which
// group under detEvento is read. Fields of all types are then looked up in that one group, and
// those the type does not use are simply not found. A missing infEvento, detEvento or group ends
// the reading early, leaving the remaining fields as they were.
void LerInfEvento(const xml::TXmlNode& inf, TInfEvento& ev) {
    if (!inf) return;
    ev.Id = rtl::Trim(inf.Attribute("Id"));
    ev.SetcOrgao(lx::Inteiro(inf, "cOrgao"));
    ev.tpAmb = lx::Ambiente(inf);
    ev.CNPJ = lx::Texto(inf, "CNPJ");
    // The CNPJ field holds either document. GerarXml later tells them apart by length, 14
    // characters for a CNPJ.
    if (ev.CNPJ.empty()) ev.CNPJ = lx::Texto(inf, "CPF");
    ev.chCTe = lx::Texto(inf, "chCTe");
    ev.dhEvento = lx::DataHora(inf, "dhEvento");
    bool ok = false;
    ev.tpEvento = StrToTpEventoCTe(ok, lx::Texto(inf, "tpEvento"));
    ev.nSeqEvento = lx::Inteiro(inf, "nSeqEvento");
    const xml::TXmlNode det = inf.Child("detEvento");
    if (!det) return;
    ev.versaoEvento = rtl::Trim(det.Attribute("versaoEvento"));
    // The group of the event's type (another type's, or a type of no group
    // here, is not read).
    const char* grupo = GrupoDoEvento(ev.tpEvento);
    const xml::TXmlNode g = grupo ? det.Child(grupo) : xml::TXmlNode();
    if (!g) return;
    TDetEvento& d = ev.detEvento;
    d.descEvento = lx::Texto(g, "descEvento");
    d.nProt = lx::Texto(g, "nProt");
    // The cancelling of a service disagreement carries its protocol under this other name.
    // GerarDetEvento writes the same nProt field there, so both names lead to one field.
    if (d.nProt.empty()) d.nProt = lx::Texto(g, "nProtEvPrestDes");
    d.xJust = lx::Texto(g, "xJust");
    d.xOBS = lx::Texto(g, "xOBS");
    // The element is spelled xObs when written by GerarDetEvento; both spellings are accepted on
    // reading.
    if (d.xOBS.empty()) d.xOBS = lx::Texto(g, "xObs");
    d.vICMS = rtl::Currency::FromDouble(lx::Decimal(g, "vICMS"));
    d.vICMSST = rtl::Currency::FromDouble(lx::Decimal(g, "vICMSST"));
    d.vTPrest = rtl::Currency::FromDouble(lx::Decimal(g, "vTPrest"));
    d.vCarga = rtl::Currency::FromDouble(lx::Decimal(g, "vCarga"));
    // The service taker comes in three shapes: a toma4 group, a toma04 group as the 2.00 layout
    // writes it, or plain fields directly in the event's group. In the last case g itself stands
    // in for the group, so UF, CNPJ, CPF and IE are read from beside the toma element.
    xml::TXmlNode toma = g.Child("toma4");
    if (!toma) toma = g.Child("toma04");
    if (!toma && g.Child("toma")) toma = g;
    if (toma) {
        d.toma = StrToTomador(ok, lx::Texto(toma, "toma"));
        d.UF = lx::Texto(toma, "UF");
        d.CNPJCPF = lx::Texto(toma, "CNPJ");
        if (d.CNPJCPF.empty()) d.CNPJCPF = lx::Texto(toma, "CPF");
        d.IE = lx::Texto(toma, "IE");
    }
    d.modal = StrParaModal(ok, lx::Texto(g, "modal"));
    d.UFIni = lx::Texto(g, "UFIni");
    d.UFFim = lx::Texto(g, "UFFim");
    d.xRegistro = lx::Texto(g, "xRegistro");
    d.nDoc = lx::Texto(g, "nDoc");
    // The argument is ignored and the fixed text is stored whatever the event's type, so the
    // xCondUso present in the XML is not what the field shows.
    d.SetxCondUso({});
    // Lists are emptied before filling, here and below, so that reading into an event already in
    // use does not append to its old entries. Single fields need no such step because they are
    // overwritten.
    d.infCorrecao.Clear();
    for (const auto& c : g.Children("infCorrecao")) {
        auto& i = d.infCorrecao.New();
        i.grupoAlterado = lx::Texto(c, "grupoAlterado");
        i.campoAlterado = lx::Texto(c, "campoAlterado");
        i.valorAlterado = lx::Texto(c, "valorAlterado");
        i.nroItemAlterado = lx::Inteiro(c, "nroItemAlterado");
    }
    d.infGTV.Clear();
    for (const auto& c : g.Children("infGTV")) {
        auto& i = d.infGTV.New();
        i.nDoc = lx::Texto(c, "nDoc");
        i.id = lx::Texto(c, "id");
        i.serie = lx::Texto(c, "serie");
        i.subserie = lx::Texto(c, "subserie");
        i.dEmi = TLeitor::ParaData(tcDat, lx::Texto(c, "dEmi"));
        i.nDV = lx::Inteiro(c, "nDV");
        i.qCarga = rtl::Currency::FromDouble(lx::Decimal(c, "qCarga"));
        // This list needs no clearing, because its owner was created a few lines above.
        for (const auto& e : c.Children("infEspecie")) {
            auto& s = i.infEspecie.New();
            s.tpEspecie = StrToTipoEspecie(ok, lx::Texto(e, "tpEspecie"));
            s.vEspecie = rtl::Currency::FromDouble(lx::Decimal(e, "vEspecie"));
        }
        // Sender and recipient have the same fields, so one loop body fills both through a pointer
        // to the member. Renaming a field for one of them means splitting the loop.
        for (auto [nome, parte] : {std::pair{"rem", &i.rem}, std::pair{"dest", &i.dest}}) {
            const xml::TXmlNode p = c.Child(nome);
            parte->CNPJCPF = lx::Texto(p, "CNPJ");
            if (parte->CNPJCPF.empty()) parte->CNPJCPF = lx::Texto(p, "CPF");
            parte->IE = lx::Texto(p, "IE");
            parte->UF = lx::Texto(p, "UF");
            parte->xNome = lx::Texto(p, "xNome");
        }
        i.placa = lx::Texto(c, "placa");
        i.UF = lx::Texto(c, "UF");
        i.RNTRC = lx::Texto(c, "RNTRC");
    }
    d.dhEntrega = lx::DataHora(g, "dhEntrega");
    d.xNome = lx::Texto(g, "xNome");
    d.latitude = lx::Decimal(g, "latitude");
    d.longitude = lx::Decimal(g, "longitude");
    d.hashEntrega = lx::Texto(g, "hashEntrega");
    d.dhHashEntrega = lx::DataHora(g, "dhHashEntrega");
    d.nProtCE = lx::Texto(g, "nProtCE");
    d.dhTentativaEntrega = lx::DataHora(g, "dhTentativaEntrega");
    d.nTentativa = lx::Inteiro(g, "nTentativa");
    d.tpMotivo = StrToMotivoInsucesso(ok, lx::Texto(g, "tpMotivo"));
    d.xJustMotivo = lx::Texto(g, "xJustMotivo");
    d.hashTentativaEntrega = lx::Texto(g, "hashTentativaEntrega");
    d.dhHashTentativaEntrega = lx::DataHora(g, "dhHashTentativaEntrega");
    d.nProtIE = lx::Texto(g, "nProtIE");
    d.infEntrega.Clear();
    for (const auto& c : g.Children("infEntrega")) d.infEntrega.New().chNFe = lx::Texto(c, "chNFe");
    // Unlike the plain fields, this part and emit below are touched only when their element
    // exists; otherwise earlier values remain.
    if (const xml::TXmlNode m = g.Child("MDFe")) {
        d.MDFe.chMDFe = lx::Texto(m, "chMDFe");
        d.MDFe.modal = StrParaModal(ok, lx::Texto(m, "modal"));
        d.MDFe.dhEmi = lx::DataHora(m, "dhEmi");
        d.MDFe.nProt = lx::Texto(m, "nProt");
        d.MDFe.dhRecbto = lx::DataHora(m, "dhRecbto");
    }
    if (const xml::TXmlNode e = g.Child("emit")) {
        d.emit.CNPJCPF = lx::Texto(e, "CNPJ");
        if (d.emit.CNPJCPF.empty()) d.emit.CNPJCPF = lx::Texto(e, "CPF");
        d.emit.IE = lx::Texto(e, "IE");
        d.emit.UF = lx::Texto(e, "UF");
        d.emit.xNome = lx::Texto(e, "xNome");
    }
    d.cUFTransito = lx::Inteiro(g, "cUFTransito");
    d.cUnidFiscal = lx::Inteiro(g, "cUnidFiscal");
    d.xUnidFiscal = lx::Texto(g, "xUnidFiscal");
    d.dhPass = lx::DataHora(g, "dhPass");
    d.CPFFunc = lx::Texto(g, "CPFFunc");
    d.xFunc = lx::Texto(g, "xFunc");
    d.tpTransm = lx::Texto(g, "tpTransm");
    d.tpSentido = lx::Texto(g, "tpSentido");
    d.placa = lx::Texto(g, "placa");
    d.SegCodBarras = lx::Texto(g, "SegCodBarras");
    d.chMDFe = lx::Texto(g, "chMDFe");
}

// Reads one result from an answer. Unlike LerInfEvento it has no early exit, and it keeps the
// element's own XML beside the parsed fields.
void LerRetInfEvento(const xml::TXmlNode& inf, TRetInfEvento& r) {
    r.Id = rtl::Trim(inf.Attribute("Id"));
    r.tpAmb = lx::Ambiente(inf);
    r.verAplic = lx::Texto(inf, "verAplic");
    r.cOrgao = lx::Inteiro(inf, "cOrgao");
    r.cStat = lx::Inteiro(inf, "cStat");
    r.xMotivo = lx::Texto(inf, "xMotivo");
    r.chCTe = lx::Texto(inf, "chCTe");
    bool ok = false;
    // A code that is unknown or foreign to the CT-e gives teNaoMapeado. The flag is not looked at,
    // so callers must check the type itself.
    r.tpEvento = StrToTpEventoCTe(ok, lx::Texto(inf, "tpEvento"));
    r.xEvento = lx::Texto(inf, "xEvento");
    r.nSeqEvento = lx::Inteiro(inf, "nSeqEvento");
    r.CNPJDest = lx::Texto(inf, "CNPJDest");
    if (r.CNPJDest.empty()) r.CNPJDest = lx::Texto(inf, "CPFDest");
    r.emailDest = lx::Texto(inf, "emailDest");
    // The registration time is interpreted for the state in the access key, so chCTe must be read
    // before this line. Moving it up would pass the state of an empty or earlier key.
    r.dhRegEvento = lx::Instante(inf, "dhRegEvento", TLeitor::UFDaChave(r.chCTe));
    r.nProt = lx::Texto(inf, "nProt");
    // The result's XML is taken as a standalone document, so it can be kept or parsed apart from
    // the answer it came in.
    r.XML = inf ? inf.StandaloneXml() : std::string();
}

}  // namespace

// The parameter is unused: any call sets the fixed text. A caller cannot store a wording of its
// own through this setter.
void TDetEvento::SetxCondUso(std::string_view) { FxCondUso = CondUsoCCe; }

// An explicit agency code wins; 0 means not set. The state code is then taken from the first two
// digits of the access key, so a key starting 3523 gives 35. With fewer than two digits the result
// is 0.
int TInfEvento::cOrgao() const {
    if (FcOrgao != 0) return FcOrgao;
    const std::string d = rtl::SomenteNumeros(chCTe);
    return d.size() >= 2 ? std::stoi(d.substr(0, 2)) : 0;
}

std::string TInfEvento::TipoEvento() const { return TipoEventoParaStr(tpEvento); }

// The wording for the XML. A type without a table row gives an empty string, whereas
// DescricaoTipoEvento answers with a readable placeholder.
std::string TInfEvento::DescEvento() const {
    const TDescricao* d = Descricao(tpEvento);
    return d ? std::string(d->Desc) : std::string();
}

std::string TInfEvento::DescricaoTipoEvento(TpcnTpEvento tipo) {
    const TDescricao* d = Descricao(tipo);
    if (!d) return "Não Definido";
    return std::string(d->Exibicao.empty() ? d->Desc : d->Exibicao);
}

// ---------------------------------------------------------------------------
// Writing

std::string TEventoCTe::DataHora(rtl::TDateTime d, std::string_view uf) const {
    // The state decides the UTC offset written after the time. An empty one counts as DF, which
    // matters for delivery events: they pass d.UF, and LerInfEvento fills that only from a service
    // taker.
    return DataHoraParaStrUTC(d, uf.empty() ? std::string_view("DF") : uf, Gerador.Opcoes.TimeZoneConf);
}

// Chooses between CNPJ and CPF by content, then pads with leading zeros to the full length. Eleven
// characters or fewer, all digits, make a CPF: 9 digits gain two zeros. Twelve digits or more, or
// any letter, make a CNPJ: 12 digits also gain two zeros. An empty document takes the CNPJ branch
// and is written as fourteen zeros. Beyond 14 characters the rest is cut. A failed check adds an
// alert after the field has already been written.
void TEventoCTe::GerarCNPJCPF(std::string_view idCNPJ, std::string_view idCPF, const std::string& doc) {
    std::string d = rtl::CaracteresCPFCNPJ(doc);
    if (d.size() > 11 || d.empty() || rtl::TemLetraCPFCNPJ(d)) {
        if (d.size() < 14) d.insert(0, 14 - d.size(), '0');
        d = d.substr(0, 14);
        Gerador.wCampo(tcStr, idCNPJ, "CNPJ", 0, 14, 1, d, "CNPJ(MF)");
        if (!ValidarCNPJ(d)) Gerador.wAlerta(idCNPJ, "CNPJ", "CNPJ", "Conteúdo inválido");
    } else {
        if (d.size() < 11) d.insert(0, 11 - d.size(), '0');
        Gerador.wCampo(tcStr, idCPF, "CPF", 0, 11, 1, d, "CPF");
        if (!ValidarCPF(d)) Gerador.wAlerta(idCPF, "CPF", "CPF", "Conteúdo inválido");
    }
}

void TEventoCTe::GerarIE(std::string_view id, const std::string& IE, const std::string& UF) {
    const std::string ie = rtl::Trim(IE);
    // No state registration means no element at all, rather than an empty one.
    if (ie.empty()) return;
    const std::string valor = rtl::UpperCase(ie) == "ISENTO" ? ie : rtl::SomenteNumeros(ie);
    Gerador.wCampo(tcStr, id, "IE", 0, 14, 0, valor, "Inscrição Estadual");
    if (valor != "ISENTO" && !ValidarIE(valor, UF)) Gerador.wAlerta(id, "IE", "Inscrição Estadual", "Conteúdo inválido");
}

void TEventoCTe::GerarInfEntrega(const TInfEntregaCollection& lista, std::string_view id) {
    for (int i = 0; i < lista.Count(); ++i) {
        Gerador.wGrupo("infEntrega");
        Gerador.wCampo(tcStr, id, "chNFe", 44, 44, 1, lista[i].chNFe);
        Gerador.wGrupo("/infEntrega");
    }
    // The limit is only reported. All the entries have been written by then, so a list of 2001
    // yields 2001 groups and one alert. The correction and GTV lists follow the same pattern with
    // 990.
    if (lista.Count() > 2000) Gerador.wAlerta("#1", "infEntrega", "", std::string(MsgMaximo) + "2000");
}

// Writes the first event of Evento into XmlEnvio. The list must already hold at least one item,
// and later items are not written. The result is true whatever alerts were raised, so callers have
// to consult Gerador to learn about invalid content.
bool TEventoCTe::GerarXml() {
    bool ok = false;
    // Set before anything is written: the sequence width just below and the group names in
    // GerarDetEvento depend on it.
    FVersao = StrToVersaoCTe(ok, Versao);
    Gerador.LimparArquivo();
    TInfEventoCollectionItem& item = Evento[0];
    TInfEvento& ev = item.InfEvento;
    char seq[16];
    // The 4.00 layout uses three digits and the others two, so sequence 1 becomes "001" or "01".
    // The buffer has room for any int.
    std::snprintf(seq, sizeof seq, FVersao == ve400 ? "%.3d" : "%.2d", ev.nSeqEvento);
    ev.Id = "ID" + ev.TipoEvento() + CaracteresChave(ev.chCTe) + seq;   // an alphanumeric CNPJ's letters kept
    // The shortest full Id is 2 characters for "ID", 6 for the type, 44 for the key and 2 for the
    // sequence, 54 in all; in 4.00 it is 55. A shorter result points to an incomplete key or type.
    if (ev.Id.size() < 54) Gerador.wAlerta("HP07", "ID", "", "ID de Evento inválido");

    Gerador.wGrupo("eventoCTe", "", {{"xmlns", NAME_SPACE_CTE}, {"versao", Versao}});
    Gerador.wGrupo("infEvento", "", {{"Id", ev.Id}});
    Gerador.wCampo(tcInt, "HP08", "cOrgao", 1, 2, 1, ev.cOrgao());
    Gerador.wCampo(tcStr, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteParaStr(ev.tpAmb), "Identificação do Ambiente");
    // The author: the CNPJ given or the key's; an issuer of series 910-969
    // signs with the CPF the key carries.
    std::string autor = rtl::CaracteresCPFCNPJ(ev.CNPJ);
    if (autor.empty()) autor = rtl::CaracteresCPFCNPJ(ExtrairCNPJCPFChave(ev.chCTe));
    const int serie = ExtrairSerieChave(ev.chCTe);
    // The key's 14-character field holds an 11-digit CPF behind three leading characters, so
    // substr(3) leaves exactly the CPF. The length test keeps a document that is already 11 long
    // from being cut again. The same shortening applies to a 14-character document given in
    // ev.CNPJ, not just to one taken from the key.
    if (autor.size() == 14 && serie >= 910 && serie <= 969 && !EhManifestacao(ev.tpEvento)) autor = autor.substr(3);
    if (autor.size() == 14) {
        Gerador.wCampo(tcStr, "HP10", "CNPJ", 14, 14, 1, autor, "CNPJ(MF)");
        if (!ValidarCNPJ(autor)) Gerador.wAlerta("HP10", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
    } else {
        // Whatever is not 14 characters long lands here, including an empty author, and the
        // validation then decides about the alert.
        Gerador.wCampo(tcStr, "HP11", "CPF", 11, 11, 1, autor, "CPF");
        if (!ValidarCPF(autor)) Gerador.wAlerta("HP11", "CPF", "CPF", "Conteúdo inválido");
    }
    Gerador.wCampo(tcStr, "HP12", "chCTe", 44, 44, 1, ev.chCTe, "Chave do DFe");
    if (!ValidarChaveAcesso(ev.chCTe)) Gerador.wAlerta("HP12", "chCTe", "Chave do DFe", "Chave de CT-e inválida");
    const int orgao = ev.cOrgao();
    Gerador.wCampo(tcStr, "HP13", "dhEvento", 1, 50, 1,
                   DataHora(ev.dhEvento, (orgao == 90 || orgao == 91) ? "DF" : CodigoUFParaUF(orgao)));
    Gerador.wCampo(tcInt, "HP14", "tpEvento", 6, 6, 1, rtl::StrToIntDef(ev.TipoEvento(), 0));
    Gerador.wCampo(tcInt, "HP15", "nSeqEvento", 1, 2, 1, ev.nSeqEvento);
    // The version here is the envelope's own Versao. The versaoEvento read from an XML is kept in
    // the event but is not used for writing.
    Gerador.wGrupo("detEvento", "", {{"versaoEvento", Versao}});
    GerarDetEvento(ev);
    Gerador.wGrupo("/detEvento");
    Gerador.wGrupo("/infEvento");
    // The signature is written only once it has been filled in, and as a sibling after infEvento.
    // It refers to that element by its Id, so it must stay outside the content it signs.
    if (!item.signature.URI.empty()) Gerador.wTexto(AssinaturaParaXml(item.signature));
    Gerador.wGrupo("/eventoCTe");
    XmlEnvio = Gerador.ArquivoFormatoXML();
    // Carriage returns and line feeds are removed from the finished text, so breaks typed inside a
    // justification or an observation disappear as well, joining the words around them without a
    // space.
    XmlEnvio = rtl::StringReplace(XmlEnvio, "\r", "", rtl::rfReplaceAll);
    XmlEnvio = rtl::StringReplace(XmlEnvio, "\n", "", rtl::rfReplaceAll);
    return true;
}

// Writes the group that belongs to the event's type. A type without a case writes nothing, leaving
// detEvento empty. The order of the calls is the order of the elements in the XML, so fields must
// not be rearranged to follow their ids.
void TEventoCTe::GerarDetEvento(const TInfEvento& ev) {
    const TDetEvento& d = ev.detEvento;
    const std::string desc = ev.DescEvento();
    // Opens a type's group and writes its description from the table; the descEvento stored in the
    // event is not used. Closing is left to each case, which has to repeat the same name with a
    // slash.
    auto abrir = [&](std::string_view grupo, std::string_view idDesc) {
        Gerador.wGrupo(grupo);
        Gerador.wCampo(tcStr, idDesc, "descEvento", 4, 60, 1, desc);
    };
    switch (ev.tpEvento) {
    case teCCe:
        abrir("evCCeCTe", "HP19");
        for (int i = 0; i < d.infCorrecao.Count(); ++i) {
            const auto& c = d.infCorrecao[i];
            Gerador.wGrupo("infCorrecao");
            Gerador.wCampo(tcStr, "EP04", "grupoAlterado", 1, 20, 1, c.grupoAlterado);
            Gerador.wCampo(tcStr, "EP05", "campoAlterado", 1, 20, 1, c.campoAlterado);
            Gerador.wCampo(tcStr, "EP06", "valorAlterado", 1, 500, 1, c.valorAlterado);
            Gerador.wCampo(tcInt, "EP07", "nroItemAlterado", 2, 2, 0, c.nroItemAlterado);
            Gerador.wGrupo("/infCorrecao");
        }
        if (d.infCorrecao.Count() > 990) Gerador.wAlerta("#1", "infCorrecao", "", std::string(MsgMaximo) + "990");
        // An event built by hand may never have called SetxCondUso, so an empty text is replaced
        // by the fixed one.
        Gerador.wCampo(tcStr, "HP20a", "xCondUso", 1, 5000, 1, d.xCondUso().empty() ? CondUsoCCe : d.xCondUso());
        Gerador.wGrupo("/evCCeCTe");
        break;
    case teCancelamento:
        abrir("evCancCTe", "EP02");
        Gerador.wCampo(tcStr, "EP03", "nProt", 15, 15, 1, d.nProt);
        Gerador.wCampo(tcStr, "EP04", "xJust", 15, 255, 1, d.xJust);
        Gerador.wGrupo("/evCancCTe");
        break;
    case teEPEC:
        abrir("evEPECCTe", "EP02");
        Gerador.wCampo(tcStr, "EP04", "xJust", 15, 255, 1, d.xJust);
        Gerador.wCampo(tcDe2, "EP05", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
        Gerador.wCampo(tcDe2, "EP05", "vICMSST", 1, 15, 1, d.vICMSST, "Valor do ICMS");
        Gerador.wCampo(tcDe2, "EP06", "vTPrest", 1, 15, 1, d.vTPrest, "Valor total da prestação do serviço");
        Gerador.wCampo(tcDe2, "EP07", "vCarga", 1, 15, 1, d.vCarga, "Valor total da mercadoria");
        // The group's name depends on the layout. The closing call below repeats the same
        // condition, and the two must change together or the tags will not match.
        Gerador.wGrupo(FVersao == ve200 ? "toma04" : "toma4");
        Gerador.wCampo(tcStr, "EP09", "toma", 1, 1, 1, TomadorToStr(d.toma), "Tomador do Serviço");
        Gerador.wCampo(tcStr, "EP10", "UF", 2, 2, 1, d.UF, "Sigla da UF");
        if (!ValidarUF(d.UF)) Gerador.wAlerta("EP10", "UF", "Sigla da UF", "Conteúdo inválido");
        GerarCNPJCPF("EP11", "EP12", d.CNPJCPF);
        GerarIE("EP13", d.IE, d.UF);
        Gerador.wGrupo(FVersao == ve200 ? "/toma04" : "/toma4");
        Gerador.wCampo(tcStr, "EP14", "modal", 2, 2, 1, ModalParaStr(d.modal), "Tipo de Modal");
        Gerador.wCampo(tcStr, "EP15", "UFIni", 2, 2, 1, d.UFIni, "Sigla da UF");
        if (!ValidarUF(d.UFIni)) Gerador.wAlerta("EP15", "UFIni", "Sigla da UF", "Conteúdo inválido");
        Gerador.wCampo(tcStr, "EP16", "UFFim", 2, 2, 1, d.UFFim, "Sigla da UF");
        if (!ValidarUF(d.UFFim)) Gerador.wAlerta("EP16", "UFFim", "Sigla da UF", "Conteúdo inválido");
        // The 2.00 layout ends at UFFim. The later ones add the document type, always written as
        // "0", and the issue date, timed by the service taker's state.
        if (FVersao != ve200) {
            Gerador.wCampo(tcStr, "EP17", "tpCTe", 1, 1, 1, "0", "Tipo do Conhecimento");
            Gerador.wCampo(tcStr, "EP18", "dhEmi", 25, 25, 1, DataHora(d.dhEmi, d.UF), "Data de emissão");
        }
        Gerador.wGrupo("/evEPECCTe");
        break;
    case teMultiModal:
        abrir("evRegMultimodal", "HP19");
        Gerador.wCampo(tcStr, "EP03", "xRegistro", 15, 1000, 1, d.xRegistro);
        Gerador.wCampo(tcStr, "EP04", "nDoc", 1, 43, 0, d.nDoc);
        Gerador.wGrupo("/evRegMultimodal");
        break;
    case tePrestDesacordo:
        abrir("evPrestDesacordo", "EP02");
        // The disagreement indicator is a constant: sending this event is itself the statement of
        // disagreement.
        Gerador.wCampo(tcStr, "EP03", "indDesacordoOper", 1, 1, 1, "1");
        Gerador.wCampo(tcStr, "EP04", "xObs", 15, 255, 1, d.xOBS);
        Gerador.wGrupo("/evPrestDesacordo");
        break;
    case teCancPrestDesacordo:
        abrir("evCancPrestDesacordo", "EP02");
        // The field is nProt as in the other cases; only the element's name differs, and
        // LerInfEvento accepts it as a fallback.
        Gerador.wCampo(tcStr, "EP03", "nProtEvPrestDes", 1, 15, 1, d.nProt);
        Gerador.wGrupo("/evCancPrestDesacordo");
        break;
    case teGTV:
        abrir("evGTV", "EP02");
        for (int i = 0; i < d.infGTV.Count(); ++i) {
            const auto& g = d.infGTV[i];
            Gerador.wGrupo("infGTV");
            Gerador.wCampo(tcStr, "EP04", "nDoc", 20, 20, 1, g.nDoc);
            Gerador.wCampo(tcStr, "EP05", "id", 20, 20, 1, g.id);
            Gerador.wCampo(tcStr, "EP06", "serie", 3, 3, 0, g.serie);
            Gerador.wCampo(tcStr, "EP07", "subserie", 3, 3, 0, g.subserie);
            Gerador.wCampo(tcDat, "EP08", "dEmi", 10, 10, 1, g.dEmi);
            Gerador.wCampo(tcInt, "EP09", "nDV", 1, 1, 1, g.nDV);
            Gerador.wCampo(tcDe4, "EP10", "qCarga", 1, 15, 1, g.qCarga);
            for (int k = 0; k < g.infEspecie.Count(); ++k) {
                Gerador.wGrupo("infEspecie");
                Gerador.wCampo(tcStr, "EP12", "tpEspecie", 1, 1, 1, TipoEspecieToStr(g.infEspecie[k].tpEspecie));
                Gerador.wCampo(tcDe2, "EP13", "vEspecie", 1, 15, 0, g.infEspecie[k].vEspecie);
                Gerador.wGrupo("/infEspecie");
            }
            // One row per party and one column per field: CNPJ, CPF, IE, UF, name. The counter k
            // moves with the loop below, so the rows must keep the order of its pairs: rem uses
            // EP15 to EP19 and dest uses EP21 to EP25.
            const char* ids[2][5] = {{"EP15", "EP16", "EP17", "EP18", "EP19"}, {"EP21", "EP22", "EP23", "EP24", "EP25"}};
            int k = 0;
            for (auto [nome, parte] : {std::pair{"rem", &g.rem}, std::pair{"dest", &g.dest}}) {
                Gerador.wGrupo(nome);
                GerarCNPJCPF(ids[k][0], ids[k][1], parte->CNPJCPF);
                GerarIE(ids[k][2], parte->IE, parte->UF);
                Gerador.wCampo(tcStr, ids[k][3], "UF", 2, 2, 1, parte->UF);
                Gerador.wCampo(tcStr, ids[k][4], "xNome", 2, 60, 1, parte->xNome);
                Gerador.wGrupo(std::string("/") + nome);
                ++k;
            }
            Gerador.wCampo(tcStr, "EP26", "placa", 7, 7, 0, g.placa);
            Gerador.wCampo(tcStr, "EP27", "UF", 2, 2, 0, g.UF);
            Gerador.wCampo(tcStr, "EP28", "RNTRC", 6, 8, 0, g.RNTRC);
            Gerador.wGrupo("/infGTV");
        }
        if (d.infGTV.Count() > 990) Gerador.wAlerta("#1", "infGTV", "", std::string(MsgMaximo) + "990");
        Gerador.wGrupo("/evGTV");
        break;
    case teComprEntrega:
        abrir("evCECTe", "EP02");
        Gerador.wCampo(tcStr, "EP03", "nProt", 15, 15, 1, d.nProt);
        Gerador.wCampo(tcStr, "EP05", "dhEntrega", 25, 25, 1, DataHora(d.dhEntrega, d.UF), "Data de emissão");
        Gerador.wCampo(tcStr, "EP04", "nDoc", 2, 20, 1, d.nDoc);
        Gerador.wCampo(tcStr, "EP06", "xNome", 2, 60, 1, d.xNome);
        Gerador.wCampo(tcDe6, "EP07", "latitude", 1, 10, 0, d.latitude);
        Gerador.wCampo(tcDe6, "EP08", "longitude", 1, 11, 0, d.longitude);
        Gerador.wCampo(tcStr, "EP09", "hashEntrega", 28, 28, 1, d.hashEntrega);
        Gerador.wCampo(tcStr, "EP10", "dhHashEntrega", 25, 25, 1, DataHora(d.dhHashEntrega, d.UF));
        GerarInfEntrega(d.infEntrega, "EP12");
        Gerador.wGrupo("/evCECTe");
        break;
    case teCancComprEntrega:
        abrir("evCancCECTe", "IP02");
        Gerador.wCampo(tcStr, "IP03", "nProt", 15, 15, 1, d.nProt);
        Gerador.wCampo(tcStr, "IP04", "nProtCE", 15, 15, 1, d.nProtCE);
        Gerador.wGrupo("/evCancCECTe");
        break;
    case teInsucessoEntregaCTe:
        abrir("evIECTe", "EP02");
        Gerador.wCampo(tcStr, "EP03", "nProt", 15, 15, 1, d.nProt);
        Gerador.wCampo(tcStr, "EP05", "dhTentativaEntrega", 25, 25, 1, DataHora(d.dhTentativaEntrega, d.UF),
                       "Data de emissão");
        Gerador.wCampo(tcInt, "EP04", "nTentativa", 3, 3, 0, d.nTentativa);
        Gerador.wCampo(tcStr, "EP06", "tpMotivo", 1, 1, 1, MotivoInsucessoToStr(d.tpMotivo));
        // The free justification goes out only with reason miTipo4. For other reasons a filled
        // xJustMotivo is left out without an alert.
        if (d.tpMotivo == miTipo4) Gerador.wCampo(tcStr, "EP07", "xJustMotivo", 25, 250, 0, d.xJustMotivo);
        Gerador.wCampo(tcDe6, "EP08", "latitude", 1, 10, 0, d.latitude);
        Gerador.wCampo(tcDe6, "EP09", "longitude", 1, 11, 0, d.longitude);
        Gerador.wCampo(tcStr, "EP10", "hashTentativaEntrega", 28, 28, 1, d.hashTentativaEntrega);
        Gerador.wCampo(tcStr, "EP11", "dhHashTentativaEntrega", 25, 25, 0, DataHora(d.dhHashTentativaEntrega, d.UF));
        GerarInfEntrega(d.infEntrega, "EP12");
        Gerador.wGrupo("/evIECTe");
        break;
    case teCancInsucessoEntregaCTe:
        abrir("evCancIECTe", "IP02");
        Gerador.wCampo(tcStr, "IP03", "nProt", 15, 15, 1, d.nProt);
        Gerador.wCampo(tcStr, "IP04", "nProtIE", 15, 15, 1, d.nProtIE);
        Gerador.wGrupo("/evCancIECTe");
        break;
    default:
        break;
    }
}

// Parses the text through a temporary TRetEventoCTe and copies the result into a new item appended
// to Evento. The item is added even when parsing fails, holding the raw text and whatever was read
// before the failure, so a caller that gets false still finds one more entry. GerarXml writes item
// 0, so an event loaded into a list that already has entries is not the one it will write.
bool TEventoCTe::LerXMLFromString(const std::string& texto) {
    TRetEventoCTe r;
    r.XmlRetorno = texto;
    const bool ok = r.LerXml();
    TInfEventoCollectionItem& e = Evento.New();
    e.XML = texto;
    TInfEvento& ev = e.InfEvento;
    const TInfEvento& lido = r.InfEvento;
    ev.Id = lido.Id;
    // cOrgao() may have derived the code from the key, so the copy stores as explicit a value that
    // the XML might not have carried.
    ev.SetcOrgao(lido.cOrgao());
    ev.tpAmb = lido.tpAmb;
    ev.CNPJ = lido.CNPJ;
    ev.chCTe = lido.chCTe;
    ev.dhEvento = lido.dhEvento;
    ev.tpEvento = lido.tpEvento;
    ev.nSeqEvento = lido.nSeqEvento;
    ev.versaoEvento = lido.versaoEvento;
    TDetEvento& d = ev.detEvento;
    const TDetEvento& o = lido.detEvento;
    d.descEvento = o.descEvento;
    d.nProt = o.nProt;
    d.xJust = o.xJust;
    d.vICMS = o.vICMS;
    d.vICMSST = o.vICMSST;
    d.vTPrest = o.vTPrest;
    d.vCarga = o.vCarga;
    d.toma = o.toma;
    d.UF = o.UF;
    d.CNPJCPF = o.CNPJCPF;
    d.IE = o.IE;
    d.modal = o.modal;
    d.UFIni = o.UFIni;
    d.UFFim = o.UFFim;
    // The value passed has no effect, since the setter stores the fixed text.
    d.SetxCondUso(o.xCondUso());
    d.xOBS = o.xOBS;
    d.dhEntrega = o.dhEntrega;
    d.nDoc = o.nDoc;
    d.xNome = o.xNome;
    d.latitude = o.latitude;
    d.longitude = o.longitude;
    d.hashEntrega = o.hashEntrega;
    d.dhHashEntrega = o.dhHashEntrega;
    d.nProtCE = o.nProtCE;
    d.dhTentativaEntrega = o.dhTentativaEntrega;
    d.nTentativa = o.nTentativa;
    d.tpMotivo = o.tpMotivo;
    d.xJustMotivo = o.xJustMotivo;
    d.hashTentativaEntrega = o.hashTentativaEntrega;
    d.dhHashTentativaEntrega = o.dhHashTentativaEntrega;
    d.nProtIE = o.nProtIE;
    d.MDFe = o.MDFe;
    d.emit = o.emit;
    d.cUFTransito = o.cUFTransito;
    d.cUnidFiscal = o.cUnidFiscal;
    d.xUnidFiscal = o.xUnidFiscal;
    d.dhPass = o.dhPass;
    d.CPFFunc = o.CPFFunc;
    d.xFunc = o.xFunc;
    d.tpTransm = o.tpTransm;
    d.tpSentido = o.tpSentido;
    d.placa = o.placa;
    d.chMDFe = o.chMDFe;
    d.SegCodBarras = o.SegCodBarras;
    // The lists belong to an item created in this call, so entries are appended without clearing
    // first. A field added to the event's detail must be added to this copy too, or it is lost
    // between reading and the list.
    for (int i = 0; i < o.infCorrecao.Count(); ++i) d.infCorrecao.New() = o.infCorrecao[i];
    for (int i = 0; i < o.infGTV.Count(); ++i) {
        const auto& g = o.infGTV[i];
        auto& n = d.infGTV.New();
        n.nDoc = g.nDoc;
        n.id = g.id;
        n.serie = g.serie;
        n.subserie = g.subserie;
        n.dEmi = g.dEmi;
        n.nDV = g.nDV;
        n.qCarga = g.qCarga;
        for (int k = 0; k < g.infEspecie.Count(); ++k) n.infEspecie.New() = g.infEspecie[k];
        n.rem = g.rem;
        n.dest = g.dest;
        n.placa = g.placa;
        n.UF = g.UF;
        n.RNTRC = g.RNTRC;
    }
    for (int i = 0; i < o.infEntrega.Count(); ++i) d.infEntrega.New() = o.infEntrega[i];
    // Just the first result is kept with the event. For an answer with several, the rest stay in
    // the temporary and vanish with it.
    if (r.retEvento.Count() > 0) e.RetInfEvento = r.retEvento[0].RetInfEvento;
    e.signature = r.signature;
    return ok;
}

// ---------------------------------------------------------------------------
// Reading

bool TRetEventoCTe::LerXml() {
    if (XmlRetorno.empty()) return false;
    try {
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(XmlRetorno);
        const xml::TXmlNode raiz = doc.Root();
        if (!raiz) return false;
        const std::string nome = raiz.LocalName();
        // The signed event: its data and its signature.
        auto lerEvento = [&](const xml::TXmlNode& evento) {
            // A missing signature is accepted, but one without its reference or certificate data
            // throws, and the catch below turns that into false. This comes before the event's
            // data, so in that case InfEvento is left untouched.
            if (const xml::TXmlNode sig = evento.Child("Signature", "http://www.w3.org/2000/09/xmldsig#")) {
                const xml::TXmlNode ref = sig.Child("SignedInfo").Child("Reference");
                const xml::TXmlNode x509 = sig.Child("KeyInfo").Child("X509Data");
                if (!ref || !x509) throw rtl::Exception("Assinatura do evento incompleta");
                signature.URI = ref.Attribute("URI");
                signature.DigestValue = rtl::Trim(ref.ChildText("DigestValue"));
                signature.SignatureValue = rtl::Trim(sig.ChildText("SignatureValue"));
                signature.X509Certificate = rtl::Trim(x509.ChildText("X509Certificate"));
            }
            LerInfEvento(evento.Child("infEvento"), InfEvento);
        };
        // Every result of an answer, in order; the answer's status (and its
        // application and body) is the last one's.
        retEvento.Clear();
        auto lerRespostas = [&](const xml::TXmlNode& resposta) {
            for (const auto& inf : resposta.Children("infEvento")) {
                TRetInfEvento& r = retEvento.New().RetInfEvento;
                LerRetInfEvento(inf, r);
                tpAmb = r.tpAmb;
                verAplic = r.verAplic;
                cOrgao = r.cOrgao;
                cStat = r.cStat;
                xMotivo = r.xMotivo;
            }
        };
        if (nome == "procEventoCTe") {
            versao = rtl::Trim(raiz.Attribute("versao"));
            xml::TXmlNode evento = raiz.Child("eventoCTe");
            // The event element is accepted under either name, as it is when it stands as the
            // root.
            if (!evento) evento = raiz.Child("evento");
            if (!evento) return false;
            lerEvento(evento);
            // The answer is optional here: an event without one still counts as read, with
            // retEvento empty.
            if (const xml::TXmlNode resposta = raiz.Child("retEventoCTe")) lerRespostas(resposta);
        } else if (nome == "retEventoCTe") {
            lerRespostas(raiz);
        } else if (nome == "eventoCTe" || nome == "evento") {
            lerEvento(raiz);
        }
        return true;
    } catch (const std::exception&) {
        // Unparsable XML, values refused by the converters and an incomplete signature all end
        // here. What was filled before the exception stays, so after false the fields may hold a
        // mixture of old and new data.
        return false;
    }
}

}  // namespace quarv::cte
