/*
 * Writes batches of NF-e events as XML and reads events and their replies back into objects. On
 * the way out, GerarXml opens the batch, GerarEvento writes the common part of each event, and
 * GerarDetEvento the fields of its type. They all append to the one Gerador, so the order of the
 * calls is the order of the elements. On the way in, TRetEventoNFe::LerXml picks its readers by
 * the root element, and LerXMLFromString copies what it found into a new item of Evento. Content
 * that breaks a rule raises an alert in Gerador while writing goes on, so a finished batch can
 * still carry alerts.
 */
#include "fiscal/nfe/pcnEventoNFe.h"

#include <cstdio>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"

namespace quarv {

namespace {

// The default that SetxCondUso stores. The pieces are joined by the compiler with nothing between
// them, so the blank at the end of each piece is part of the text.
constexpr std::string_view CondUsoCCe =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de "
    "1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o "
    "erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de "
    "calculo, aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de "
    "dados cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de "
    "saida.";

// Unlike the correction letter's text, this one has accents, and GerarDetEvento turns accent
// removal off for the event that sends it.
constexpr std::string_view CondUsoAtor =
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo CNPJ/CPF deste "
    "evento a autorizar os transportadores subcontratados ou redespachados a terem acesso ao download da NF-e";

// The limit is appended by the caller, as in "... Máximo 20".
constexpr std::string_view MsgMaximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

// The views point at string literals, which live as long as the program, so rows can be handed out
// by pointer without copying.
struct TDescricao {
    TpcnTpEvento Tipo;
    std::string_view Desc;
    std::string_view Maiusculas;   // "" when the same as Desc
};

// Desc is what goes into descEvento of the XML, so editing it changes the message sent; Maiusculas
// serves DescricaoTipoEvento alone. For teCCe they are "Carta de Correcao" and "CARTA DE CORREÇÃO
// ELETRÔNICA". Lookup stops at the first row of a type, so a second row for it would have no
// effect.
constexpr TDescricao descricoes[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e"},
    {teCancSubst, "Cancelamento por substituicao", ""},
    {teComprEntregaNFe, "Comprovante de Entrega da NF-e", ""},
    {teCancComprEntregaNFe, "Cancelamento Comprovante de Entrega da NF-e", ""},
    {teEPECNFe, "EPEC", ""},
    {teAtorInteressadoNFe, "Ator interessado na NF-e", ""},
    {teInsucessoEntregaNFe, "Insucesso na Entrega da NF-e", ""},
    {teCancInsucessoEntregaNFe, "Cancelamento Insucesso na Entrega da NF-e", ""},
    {teConcFinanceira, "ECONF", ""},
    {teCancConcFinanceira, "Cancelamento Conciliação Financeira", ""},
    {tePedProrrog1, "Pedido de Prorrogacao", ""},
    {tePedProrrog2, "Pedido de Prorrogacao", ""},
    {teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao", ""},
    {teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao", ""},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", ""},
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
    {teEventoFiscoPP1, "Evento Fisco", ""},
    {teEventoFiscoPP2, "Evento Fisco", ""},
    {teEventoFiscoCPP1, "Evento Fisco", ""},
    {teEventoFiscoCPP2, "Evento Fisco", ""},
    {teRegistroPassagemNFe, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", ""},
    {teCTeAutorizado, "CT-e Autorizado", ""},
    {teMDFeAutorizado, "MDF-e Autorizado", ""},
    {teMDFeAutorizado2, "MDF-e Autorizado", ""},
    {teComprEntrega, "Comprovante de Entrega do CT-e", ""},
};

// Gives nullptr for a type without a row, such as teNaoMapeado; both callers test for it before
// reading the texts.
const TDescricao* Descricao(TpcnTpEvento t) {
    for (const auto& d : descricoes)
        if (d.Tipo == t) return &d;
    return nullptr;
}

// Two rules hang on this group: GerarEvento does not shorten the author's document for it, and
// GerarDetEvento writes a detEvento for it. A type added here gets both.
bool EhManifestacao(TpcnTpEvento t) {
    return t == teManifDestConfirmacao || t == teManifDestCiencia || t == teManifDestDesconhecimento ||
           t == teManifDestOperNaoRealizada;
}

}  // namespace

// An empty text never stays empty: it is replaced by the correction letter's conditions. Reading
// an event without xCondUso therefore also leaves this default in the object.
void TDetEvento::SetxCondUso(std::string_view v) { FxCondUso = v.empty() ? std::string(CondUsoCCe) : std::string(v); }

// A code that was set wins; otherwise the first two digits of the access key give it, so a key
// starting with 35 yields 35. Without a set code or two digits the result is 0.
int TInfEvento::cOrgao() const {
    if (FcOrgao != 0) return FcOrgao;
    const std::string d = rtl::SomenteNumeros(chNFe);
    // The length test also keeps std::stoi from being given an empty string, on which it would
    // throw.
    return d.size() >= 2 ? std::stoi(d.substr(0, 2)) : 0;
}

// Gives "" for a type that has no row, where DescricaoTipoEvento gives "Não Definido".
std::string TInfEvento::DescEvento() const {
    const TDescricao* d = Descricao(tpEvento);
    return d ? std::string(d->Desc) : std::string();
}

// The empty text has effects in GerarEvento: the event Id comes out six characters short, which
// raises the Id alert, and tpEvento is written from the number 0.
std::string TInfEvento::TipoEvento() const {
    // teNaoMapeado has no code of its own to write.
    return tpEvento == teNaoMapeado ? std::string() : TipoEventoParaStr(tpEvento);
}

// Prefers the upper-case text and uses Desc when there is none: teCancelamento gives "CANCELAMENTO
// DE NF-e", teEPECNFe gives "EPEC".
std::string TInfEvento::DescricaoTipoEvento(TpcnTpEvento tipo) {
    const TDescricao* d = Descricao(tipo);
    if (!d) return "Não Definido";
    return std::string(d->Maiusculas.empty() ? d->Desc : d->Maiusculas);
}

// ---------------------------------------------------------------------------
// The batch

std::string TEventoNFe::DataHora(rtl::TDateTime d, int cUF) const {
    // Codes 90 and 91 are mapped to "DF" before the lookup by state code, so that the time gets
    // the offset used for DF.
    std::string uf = (cUF == 90 || cUF == 91) ? "DF" : CodigoUFParaUF(cUF);
    return DataHoraParaStrUTC(d, uf, Gerador.Opcoes.TimeZoneConf);
}

// The length alone decides: 14 digits go out as CNPJ, anything else as CPF, an empty document
// included. The caller must pass digits without punctuation, or a formatted CNPJ would take the
// CPF branch. A failed check digit test adds an alert, but the field has already been written.
void TEventoNFe::GerarCampoAutor(std::string_view idCNPJ, std::string_view idCPF, const std::string& doc) {
    if (doc.size() == 14) {
        Gerador.wCampo(tcStr, idCNPJ, "CNPJ", 14, 14, 1, doc, "CNPJ(MF)");
        if (!ValidarCNPJ(doc)) Gerador.wAlerta(idCNPJ, "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
    } else {
        Gerador.wCampo(tcStr, idCPF, "CPF", 11, 11, 1, doc, "CPF");
        if (!ValidarCPF(doc)) Gerador.wAlerta(idCPF, "CPF", "CPF", "Conteúdo inválido");
    }
}

// The result is true whatever was written; the caller has to look at the alerts in Gerador to
// learn whether the batch is valid.
bool TEventoNFe::GerarXml() {
    // The two events that keep their accents do so for their own batch only.
    const bool retirarAcentos = Gerador.Opcoes.RetirarAcentos;
    // Gerador keeps its text between calls, so without this a second call would append to the
    // previous batch.
    Gerador.LimparArquivo();
    Gerador.wGrupo("envEvento", "", {{"xmlns", NAME_SPACE_NFE}, {"versao", Versao}});
    Gerador.wCampo(tcInt64, "#1", "idLote", 1, 15, 1, idLote, "Numero do Lote");
    // Events are written before the count is checked: 21 events are all written and one alert is
    // added.
    for (int i = 0; i < Evento.Count(); ++i) GerarEvento(Evento[i]);
    if (Evento.Count() > 20) Gerador.wAlerta("#1", "evento", "", std::string(MsgMaximo) + "20");
    Gerador.wGrupo("/envEvento");
    XmlEnvio = Gerador.ArquivoFormatoXML();
    // These three steps leave XmlEnvio on one line. Breaks are removed and not turned into blanks,
    // which also joins words that only a line break separated inside a field.
    XmlEnvio = rtl::StringReplace(XmlEnvio, "\r\n", "", rtl::rfReplaceAll);
    XmlEnvio = rtl::StringReplace(XmlEnvio, "\n", "", rtl::rfReplaceAll);
    XmlEnvio = rtl::StringReplace(XmlEnvio, "\r", "", rtl::rfReplaceAll);
    // GerarDetEvento may have switched this off during the loop. It then stays off for the later
    // events of the same batch and is put back here.
    Gerador.Opcoes.RetirarAcentos = retirarAcentos;
    return true;
}

// Writes one event: Id, common fields, type-specific part, then the signature if there is one. The
// item is taken by reference because its Id is updated here. GerarXml must have opened envEvento
// first.
void TEventoNFe::GerarEvento(TInfEventoCollectionItem& item) {
    TInfEvento& ev = item.InfEvento;
    char seq[16];
    // Pads the sequence number to two digits, 1 becoming "01", since the Id has fixed positions.
    std::snprintf(seq, sizeof seq, "%.2d", ev.nSeqEvento);
    // "ID", a six-digit type, the 44 digits of the key and the two-digit sequence make 2 + 6 + 44
    // + 2 = 54 characters. A cancellation with sequence 1 gives "ID110111", the key, then "01". A
    // short key or a missing type makes it shorter, which the test below catches.
    const std::string id = "ID" + ev.TipoEvento() + rtl::SomenteNumeros(ev.chNFe) + seq;
    ev.id = id;   // rebuilt on every writing
    if (id.size() < 54) Gerador.wAlerta("HP07", "ID", "", "ID de Evento inválido");

    Gerador.wGrupo("evento", "", {{"xmlns", NAME_SPACE_NFE}, {"versao", Versao}});
    // A signature over infEvento refers to it by this Id, so changing the type, key or sequence
    // number after signing makes the next writing carry an Id the signature does not match.
    Gerador.wGrupo("infEvento", "", {{"Id", id}});
    Gerador.wCampo(tcInt, "HP08", "cOrgao", 1, 2, 1, ev.cOrgao());
    Gerador.wCampo(tcStr, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteParaStr(ev.tpAmb), "Identificação do Ambiente");

    // The author: the CNPJ given or taken from the key; a CPF issuer (series
    // 910-969) signs with the CPF, except in the manifestations.
    std::string autor = rtl::DigitosCPFCNPJ(ev.CNPJ, "autor do evento", "HP10 CNPJ");
    // With no author given, the issuer in the access key is used. Both sources pass through
    // DigitosCPFCNPJ, so the length tests that follow count digits.
    if (autor.empty()) autor = rtl::DigitosCPFCNPJ(ExtrairCNPJCPFChave(ev.chNFe), "autor do evento", "HP10 CNPJ");
    const int serie = ExtrairSerieChave(ev.chNFe);
    // The key has 14 positions for the issuer, so a CPF sits there behind three zeros; dropping
    // them leaves 14 - 3 = 11 digits, "00012345678909" becoming "12345678909". Manifestations are
    // left out because their author is the recipient, about whom the issuer's series says nothing.
    if (autor.size() == 14 && serie >= 910 && serie <= 969 && !EhManifestacao(ev.tpEvento))
        autor = autor.substr(3);
    GerarCampoAutor("HP10", "HP11", autor);

    Gerador.wCampo(tcStr, "HP12", "chNFe", 44, 44, 1, ev.chNFe, "Chave do DFe");
    if (!ValidarChaveAcesso(ev.chNFe)) Gerador.wAlerta("HP12", "chNFe", "Chave do DFe", "Chave de NF-e inválida");
    // The offset follows the organ of the event, so cOrgao has to be set, or derivable from the
    // key, for the time to be right.
    Gerador.wCampo(tcStr, "HP13", "dhEvento", 1, 50, 1, DataHora(ev.dhEvento, ev.cOrgao()));
    // An empty type becomes 0 instead of failing the conversion.
    Gerador.wCampo(tcInt, "HP14", "tpEvento", 6, 6, 1, rtl::StrToIntDef(ev.TipoEvento(), 0));
    Gerador.wCampo(tcInt, "HP15", "nSeqEvento", 1, 2, 1, ev.nSeqEvento);
    Gerador.wCampo(tcStr, "HP16", "verEvento", 1, 4, 1, Versao);
    GerarDetEvento(ev);
    Gerador.wGrupo("/infEvento");
    // An empty URI marks an event not signed yet, which is then written without a signature. A
    // stored signature goes inside evento, after infEvento is closed.
    if (!item.signature.URI.empty()) Gerador.wTexto(AssinaturaParaXml(item.signature));
    Gerador.wGrupo("/evento");
}

// Writes the recipient of an EPEC in one of two forms. The full one is always written and holds
// the totals; the short one is left out unless there is a UF and a document.
void TEventoNFe::GerarDestEPEC(const TInfEvento& ev, bool completo) {
    const TDestinatario& d = ev.detEvento.dest;
    // For the short form, a UF of "SP" with neither CNPJCPF nor idEstrangeiro writes no dest at
    // all.
    if (!completo && (d.UF.empty() || (d.CNPJCPF.empty() && d.idEstrangeiro.empty()))) return;
    Gerador.wGrupo("dest");
    Gerador.wCampo(tcStr, "HP27", "UF", 2, 2, 1, d.UF);
    // A foreign id wins over a CNPJ or CPF given as well, and the UF "EX" selects this branch even
    // when the id is empty.
    if (!d.idEstrangeiro.empty() || d.UF == "EX") {
        Gerador.wCampo(tcStr, "HP30", "idEstrangeiro", 5, 20, 1, d.idEstrangeiro);
    } else {
        GerarCampoAutor("HP28", "HP29", rtl::DigitosCPFCNPJ(d.CNPJCPF, "destinatário", "HP28 CNPJ"));
    }
    // In the short form GerarDetEvento writes vNF and vICMS after dest is closed, so they must not
    // be written here too.
    if (completo) {
        Gerador.wCampo(tcStr, "HP31", "IE", 2, 14, 0, d.IE);
        Gerador.wCampo(tcDe2, "HP32", "vNF", 1, 15, 1, ev.detEvento.vNF, "Valor Total do DF-e");
        Gerador.wCampo(tcDe2, "HP33", "vICMS", 1, 15, 1, ev.detEvento.vICMS, "Valor do ICMS");
        Gerador.wCampo(tcDe2, "HP34", "vST", 1, 15, 1, ev.detEvento.vST,
                       "Valor TOTAL Icms substituição Tributária");
    }
    Gerador.wGrupo("/dest");
}

// Writes detEvento: the description common to all types, then the fields of the event's type in
// the order in which the cases list them. Moving a line within a case moves its element in the
// XML. A new type needs an entry in temDetalhe, a row in descricoes for its description and, if it
// has fields, a case.
void TEventoNFe::GerarDetEvento(const TInfEvento& ev) {
    const TDetEvento& d = ev.detEvento;
    const TpcnTpEvento t = ev.tpEvento;
    const bool conciliacao = t == teConcFinanceira || t == teCancConcFinanceira;
    // A type not listed here is written without any detEvento, even if it has a description.
    const bool temDetalhe =
        t == teCCe || t == teCancelamento || EhManifestacao(t) || t == teCancSubst || t == teEPECNFe ||
        t == tePedProrrog1 || t == tePedProrrog2 || t == teCanPedProrrog1 || t == teCanPedProrrog2 ||
        t == teComprEntregaNFe || t == teCancComprEntregaNFe || t == teAtorInteressadoNFe ||
        t == teInsucessoEntregaNFe || t == teCancInsucessoEntregaNFe || conciliacao;
    if (!temDetalhe) return;
    // Has to come before the first field, because the description of teCancConcFinanceira itself
    // has accents. GerarXml restores the setting at the end of the batch.
    if (t == teAtorInteressadoNFe || t == teCancConcFinanceira) Gerador.Opcoes.RetirarAcentos = false;

    Gerador.wGrupo("detEvento", "", {{"versao", Versao}});
    Gerador.wCampo(tcStr, conciliacao ? "P19" : "HP19", "descEvento", 4, 60, 1, ev.DescEvento());
    // The helpers take the field id as a parameter because the same element has a different number
    // in different events.
    auto orgaoAutor = [&](std::string_view id) { Gerador.wCampo(tcInt, id, "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor); };
    // Fixed as "1" for the events that use it; tpAutor of the object counts only in
    // teAtorInteressadoNFe.
    auto autorEmitente = [&] { Gerador.wCampo(tcStr, "HP21", "tpAutor", 1, 1, 1, "1"); };
    auto verAplic = [&](std::string_view id) { Gerador.wCampo(tcStr, id, "verAplic", 1, 20, 1, d.verAplic); };
    switch (t) {
        case teCCe:
            Gerador.wCampo(tcStr, "HP20", "xCorrecao", 15, 1000, 1, d.xCorrecao);
            // Goes through the getter, which holds the default conditions once SetxCondUso was
            // called with an empty text.
            Gerador.wCampo(tcStr, "HP20a", "xCondUso", 1, 5000, 1, d.xCondUso());
            break;
        case teCancelamento:
            Gerador.wCampo(tcStr, "HP20", "nProt", 15, 15, 1, d.nProt);
            Gerador.wCampo(tcStr, "HP21", "xJust", 15, 255, 1, d.xJust);
            break;
        // The only manifestation with a field of its own. The other three reach the default
        // branch, so their detEvento holds just the description.
        case teManifDestOperNaoRealizada:
            Gerador.wCampo(tcStr, "HP20", "xJust", 15, 255, 1, d.xJust);
            break;
        case teCancSubst:
            orgaoAutor("HP20");
            autorEmitente();
            verAplic("HP22");
            Gerador.wCampo(tcStr, "HP23", "nProt", 15, 15, 1, d.nProt);
            Gerador.wCampo(tcStr, "HP24", "xJust", 15, 255, 1, d.xJust);
            Gerador.wCampo(tcStr, "HP25", "chNFeRef", 44, 44, 1, d.chNFeRef, "Chave do DFe");
            if (!ValidarChaveAcesso(d.chNFeRef))
                Gerador.wAlerta("HP31", "chNFeRef", "Chave do DFe", "Chave de NF-e Refenciada inválida");
            break;
        case teEPECNFe: {
            orgaoAutor("HP20");
            autorEmitente();
            verAplic("HP22");
            // The offset comes from the author's organ and not from the event's cOrgao, which
            // GerarEvento uses for dhEvento.
            Gerador.wCampo(tcStr, "HP23", "dhEmi", 1, 50, 1, DataHora(d.dhEmi, d.cOrgaoAutor));
            Gerador.wCampo(tcStr, "HP24", "tpNF", 1, 1, 1, TipoNFParaStr(d.tpNF));
            Gerador.wCampo(tcStr, "HP25", "IE", 2, 14, 1, d.IE);
            // The model is taken from the access key, so the key must be filled before writing.
            // Model 55 gets the full recipient with the totals inside it; any other model gets the
            // short one and the totals after it.
            const bool nfe55 = ExtrairModeloChave(ev.chNFe) == "55";
            GerarDestEPEC(ev, nfe55);
            if (!nfe55) {
                Gerador.wCampo(tcDe2, "HP32", "vNF", 1, 15, 1, d.vNF, "Valor Total do DF-e");
                Gerador.wCampo(tcDe2, "HP33", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
            }
            break;
        }
        case tePedProrrog1:
        case tePedProrrog2:
            Gerador.wCampo(tcStr, "HP20", "nProt", 15, 15, 1, d.nProt);
            for (int i = 0; i < d.itemPedido.Count(); ++i) {
                Gerador.wGrupo("itemPedido", "", {{"numItem", std::to_string(d.itemPedido[i].numItem)}});
                Gerador.wCampo(tcDe2, "HP22", "qtdeItem", 1, 15, 1, d.itemPedido[i].qtdeItem);
                Gerador.wGrupo("/itemPedido");
            }
            // The alert comes after the loop, so items beyond the limit are written all the same.
            if (d.itemPedido.Count() > 990) Gerador.wAlerta("#1", "itemPedido", "", std::string(MsgMaximo) + "990");
            break;
        case teCanPedProrrog1:
        case teCanPedProrrog2:
            // The cancelled request is named by its event Id, hence 54 characters, the same length
            // that GerarEvento builds: 2 + 6 + 44 + 2.
            Gerador.wCampo(tcStr, "HP20", "idPedidoCancelado", 54, 54, 1, d.idPedidoCancelado);
            Gerador.wCampo(tcStr, "HP21", "nProt", 15, 15, 1, d.nProt);
            break;
        case teComprEntregaNFe:
            orgaoAutor("HP20");
            autorEmitente();
            verAplic("HP22");
            // 25 characters is a full date and time with offset: 10 for the date, 1 for the T, 8
            // for the time and 6 for an offset such as -03:00.
            Gerador.wCampo(tcStr, "HP23", "dhEntrega", 25, 25, 1, DataHora(d.dhEntrega, d.cOrgaoAutor),
                           "Data de emissão");
            Gerador.wCampo(tcStr, "HP24", "nDoc", 2, 20, 1, d.nDoc);
            Gerador.wCampo(tcStr, "HP25", "xNome", 2, 60, 1, d.xNome);
            // A sign, two digits, the point and six decimals make 1 + 2 + 1 + 6 = 10 characters; a
            // longitude can have one more digit, hence 11 on the next line.
            Gerador.wCampo(tcDe6, "HP26", "latGPS", 1, 10, 0, d.latGPS);
            Gerador.wCampo(tcDe6, "HP27", "longGPS", 1, 11, 0, d.longGPS);
            Gerador.wCampo(tcStr, "HP28", "hashComprovante", 28, 28, 1, d.hashComprovante);
            Gerador.wCampo(tcStr, "HP29", "dhHashComprovante", 25, 25, 1,
                           DataHora(d.dhHashComprovante, d.cOrgaoAutor), "Data de emissão");
            break;
        case teCancComprEntregaNFe:
            orgaoAutor("HP20");
            autorEmitente();
            verAplic("HP22");
            Gerador.wCampo(tcStr, "HP23", "nProtEvento", 15, 15, 1, d.nProtEvento);
            break;
        case teAtorInteressadoNFe: {
            orgaoAutor("HP20");
            Gerador.wCampo(tcStr, "HP21", "tpAutor", 1, 1, 1, TipoAutorParaStr(d.tpAutor));
            verAplic("HP22");
            for (int i = 0; i < d.autXML.Count(); ++i) {
                const std::string doc = rtl::DigitosCPFCNPJ(d.autXML[i].CNPJCPF, "autorizado a obter o XML", "HP24 CNPJ");
                Gerador.wGrupo("autXML");
                // The number of digits picks the element. Up to 11 digits count as a CPF, so one
                // that lost its leading zero still works: "1234567890" is padded to "01234567890".
                // An empty document takes the CNPJ branch.
                if (doc.size() > 11 || doc.empty()) {
                    Gerador.wCampo(tcStr, "HP24", "CNPJ", 0, 14, 1, PreencherZerosNumero(rtl::StrToInt64Def(doc, 0), 14));
                    if (!doc.empty() && !ValidarCNPJ(doc)) Gerador.wAlerta("HP24", "CNPJ", "", "Conteúdo inválido");
                } else {
                    Gerador.wCampo(tcStr, "HP25", "CPF", 0, 11, 1, PreencherZerosNumero(rtl::StrToInt64Def(doc, 0), 11));
                    // Checks the padded number and not the text given, so a CPF stored without its
                    // leading zeros is not reported for its length.
                    if (!ValidarCPF(PreencherZerosNumero(rtl::StrToInt64Def(doc, 0), 11)))
                        Gerador.wAlerta("HP25", "CPF", "", "Conteúdo inválido");
                }
                Gerador.wGrupo("/autXML");
            }
            if (d.autXML.Count() > 1) Gerador.wAlerta("#1", "autXML", "", std::string(MsgMaximo) + "1");
            Gerador.wCampo(tcStr, "HP27", "tpAutorizacao", 1, 1, 0, AutorizacaoParaStr(d.tpAutorizacao));
            // The conditions are a consent text, so they go out only when the authorisation is
            // granted.
            if (d.tpAutorizacao == taPermite) Gerador.wCampo(tcStr, "HP28", "xCondUso", 1, 255, 1, CondUsoAtor);
            break;
        }
        case teInsucessoEntregaNFe:
            Gerador.wCampo(tcInt, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
            Gerador.wCampo(tcStr, "P21", "verAplic", 1, 20, 1, d.verAplic);
            // The offset comes from the UF field and not from cOrgaoAutor as in teComprEntregaNFe,
            // so the caller has to fill UF for this event.
            Gerador.wCampo(tcStr, "P30", "dhTentativaEntrega", 1, 50, 1,
                           DataHoraParaStrUTC(d.dhTentativaEntrega, d.UF, Gerador.Opcoes.TimeZoneConf));
            Gerador.wCampo(tcInt, "P31", "nTentativa", 3, 3, 0, d.nTentativa);
            Gerador.wCampo(tcStr, "P32", "tpMotivo", 1, 1, 1, TipoMotivoParaStr(d.tpMotivo));
            // A free reason belongs to code "4" (tmOutro) only; text left in the object for
            // another reason is not sent.
            if (d.tpMotivo == tmOutro) Gerador.wCampo(tcStr, "P33", "xJustMotivo", 25, 250, 0, d.xJustMotivo);
            Gerador.wCampo(tcDe6, "P34", "latGPS", 1, 10, 0, d.latGPS);
            Gerador.wCampo(tcDe6, "P35", "longGPS", 1, 11, 0, d.longGPS);
            Gerador.wCampo(tcStr, "P36", "hashTentativaEntrega", 28, 28, 1, d.hashTentativaEntrega);
            // 0 means that no time was given. Without the test, the zero date would be formatted
            // as if it were a real one.
            if (d.dhHashTentativaEntrega != 0)
                Gerador.wCampo(tcStr, "P37", "dhHashTentativaEntrega", 25, 25, 0,
                               DataHoraParaStrUTC(d.dhHashTentativaEntrega, d.UF, Gerador.Opcoes.TimeZoneConf));
            break;
        case teCancInsucessoEntregaNFe:
            Gerador.wCampo(tcInt, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
            Gerador.wCampo(tcStr, "P21", "verAplic", 1, 20, 1, d.verAplic);
            Gerador.wCampo(tcStr, "HP23", "nProtEvento", 15, 15, 1, d.nProtEvento);
            break;
        case teConcFinanceira:
            Gerador.wCampo(tcStr, "P20", "verAplic", 1, 20, 1, d.verAplic);
            for (int i = 0; i < d.detPag.Count(); ++i) {
                const auto& p = d.detPag[i];
                Gerador.wGrupo("detPag");
                Gerador.wCampo(tcStr, "P22", "indPag", 1, 1, 0, IndicadorPagamentoParaStr(p.indPag),
                               "Indicador da forma de pagamento");
                Gerador.wCampo(tcStr, "P23", "tPag", 2, 2, 1, FormaPagamentoParaStr(p.tPag), "Forma de Pagamento");
                Gerador.wCampo(tcStr, "P24", "xPag", 2, 60, 0, p.xPag, "Descrição da forma de Pagamento");
                Gerador.wCampo(tcDe2, "P25", "vPag", 1, 15, 1, p.vPag, "Valor do Pagamento");
                Gerador.wCampo(tcDat, "P26", "dPag", 10, 10, 1, p.dPag,
                               "Data de pagamento do Documento de Arrecadação");
                // Either field opens the group of the paying establishment, and both are then
                // written as required. With both empty, the brand and the authorisation number are
                // left out as well, even if they are filled.
                if (!p.CNPJPag.empty() || !p.UFPag.empty()) {
                    Gerador.wCampo(tcStr, "P28", "CNPJPag", 14, 14, 1, p.CNPJPag, "CNPJ Transacional do Pagamento");
                    Gerador.wCampo(tcStr, "P29", "UFPag", 2, 2, 1, p.UFPag,
                                   "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/"
                                   "recebido");
                    Gerador.wCampo(tcStr, "P30", "CNPJIF", 14, 14, 0, p.CNPJIF,
                                   "CNPJ da instituição financeira, de pagamento, adquirente ou subadquirente.");
                    // bcNenhuma converts to an empty text, which suits an optional field.
                    Gerador.wCampo(tcStr, "P31", "tBand", 2, 2, 0, BandeiraCartaoParaStr(p.tBand),
                                   "Bandeira da Operadora de Cartão");
                    Gerador.wCampo(tcStr, "P32", "cAut", 1, 128, 0, p.cAut, "Número da Autorização");
                }
                // Independent of the paying group above: the beneficiary can be written without
                // it.
                if (!p.CNPJReceb.empty() || !p.UFReceb.empty()) {
                    Gerador.wCampo(tcStr, "P28", "CNPJReceb", 14, 14, 1, p.CNPJReceb,
                                   "CNPJ do beneficiário do pagamento");
                    Gerador.wCampo(tcStr, "P29", "UFReceb", 2, 2, 1, p.UFReceb,
                                   "UF do CNPJ do estabelecimento beneficiário do pagamento.");
                }
                Gerador.wGrupo("/detPag");
            }
            if (d.detPag.Count() > 100) Gerador.wAlerta("#1", "detPag", "", std::string(MsgMaximo) + "100");
            break;
        case teCancConcFinanceira:
            Gerador.wCampo(tcStr, "P22", "verAplic", 1, 20, 1, d.verAplic);
            Gerador.wCampo(tcStr, "P23", "nProtEvento", 15, 15, 1, d.nProtEvento);
            break;
        // Reached by the manifestations that have no field beyond the description.
        default:
            break;
    }
    Gerador.wGrupo("/detEvento");
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// The text fields read below are trimmed here, so blanks and line breaks around a value do not
// reach the converters.
std::string Texto(const xml::TXmlNode& pai, std::string_view nome) {
    return rtl::Trim(pai.ChildText(nome));
}
int Inteiro(const xml::TXmlNode& pai, std::string_view nome) {
    return static_cast<int>(TLeitor::ParaInteiro(Texto(pai, nome)));
}
// Reads a time from XML, the opposite direction of TEventoNFe::DataHora, which formats one. The
// element name is handed on along with the text.
rtl::TDateTime DataHora(const xml::TXmlNode& pai, std::string_view nome) {
    std::string t = Texto(pai, nome);
    return TLeitor::ParaData(tcDatHor, t, nome);
}
// A document has one of the two elements; CNPJ wins if both are present.
std::string CNPJouCPF(const xml::TXmlNode& pai) {
    std::string r = Texto(pai, "CNPJ");
    return r.empty() ? Texto(pai, "CPF") : r;
}
// Adapts a StrPara... converter to an XML element. The ok flag is dropped, so an unknown code does
// not stop the reading but becomes the converter's fallback: a tpAutor of "4" is stored as
// taEmpresaEmitente.
template <class E>
E Codigo(E (*f)(bool&, std::string_view), const xml::TXmlNode& pai, std::string_view nome) {
    bool ok = false;
    return f(ok, Texto(pai, nome));
}

// A decimal of the event's layout: 0 when absent; present, of the layout's
// form (an empty one refused).
double Decimal(const xml::TXmlNode& pai, std::string_view nome, bool comSinal) {
    // Looks the node up itself instead of using Texto, because Texto cannot tell an absent element
    // from an empty one.
    const xml::TXmlNode n = pai.Child(nome);
    return n ? TLeitor::ParaDecimalDoLeiaute(rtl::Trim(n.Text()), nome, comSinal) : 0;
}

// Reads one infEvento without looking at its type: fields of all event types are tried in turn,
// and those absent are left empty, zero or at the converter's fallback. The caller must check
// tpEvento before trusting a type-specific field.
void LerParteEvento(const xml::TXmlNode& inf, TInfEvento& ev) {
    ev.id = inf.Attribute("Id");
    // If the element is absent this stores 0, and cOrgao() then derives the code from the key read
    // a few lines below.
    ev.SetcOrgao(Inteiro(inf, "cOrgao"));
    ev.tpAmb = Codigo(StrParaTipoAmbiente, inf, "tpAmb");
    ev.CNPJ = CNPJouCPF(inf);
    ev.chNFe = Texto(inf, "chNFe");
    ev.dhEvento = DataHora(inf, "dhEvento");
    // An unknown code becomes teNaoMapeado, for which TipoEvento() gives "". The original number
    // is then no longer in this object.
    ev.tpEvento = Codigo(StrParaTipoEventoNFe, inf, "tpEvento");
    ev.nSeqEvento = Inteiro(inf, "nSeqEvento");
    ev.versaoEvento = Texto(inf, "verEvento");
    const xml::TXmlNode det = inf.Child("detEvento");
    TDetEvento& d = ev.detEvento;
    d.descEvento = Texto(det, "descEvento");
    d.xCorrecao = Texto(det, "xCorrecao");
    d.SetxCondUso(Texto(det, "xCondUso"));
    d.nProt = Texto(det, "nProt");
    d.xJust = Texto(det, "xJust");
    d.cOrgaoAutor = Inteiro(det, "cOrgaoAutor");
    d.tpAutor = Codigo(StrParaTipoAutor, det, "tpAutor");
    d.verAplic = Texto(det, "verAplic");
    d.dhEmi = DataHora(det, "dhEmi");
    d.tpNF = Codigo(StrParaTipoNF, det, "tpNF");
    d.IE = Texto(det, "IE");
    d.dhEntrega = DataHora(det, "dhEntrega");
    d.nDoc = Texto(det, "nDoc");
    d.xNome = Texto(det, "xNome");
    // Coordinates may be negative, so a sign is accepted here, while the totals in dest are read
    // without one.
    d.latGPS = Decimal(det, "latGPS", true);
    d.longGPS = Decimal(det, "longGPS", true);
    d.hashComprovante = Texto(det, "hashComprovante");
    d.dhHashComprovante = DataHora(det, "dhHashComprovante");
    d.nProtEvento = Texto(det, "nProtEvento");
    d.tpAutorizacao = Codigo(StrParaAutorizacao, det, "tpAutorizacao");
    d.dhTentativaEntrega = DataHora(det, "dhTentativaEntrega");
    d.nTentativa = Inteiro(det, "nTentativa");
    d.tpMotivo = Codigo(StrParaTipoMotivo, det, "tpMotivo");
    d.xJustMotivo = Texto(det, "xJustMotivo");
    d.hashTentativaEntrega = Texto(det, "hashTentativaEntrega");
    d.dhHashTentativaEntrega = DataHora(det, "dhHashTentativaEntrega");
    if (const xml::TXmlNode dest = det.Child("dest")) {
        d.dest.UF = Texto(dest, "UF");
        d.dest.CNPJCPF = CNPJouCPF(dest);
        d.dest.idEstrangeiro = Texto(dest, "idEstrangeiro");
        d.dest.IE = Texto(dest, "IE");
        d.vNF = rtl::Currency::FromDouble(Decimal(dest, "vNF", false));
        d.vICMS = rtl::Currency::FromDouble(Decimal(dest, "vICMS", false));
        d.vST = rtl::Currency::FromDouble(Decimal(dest, "vST", false));
    }
    // An item is added only when the element exists, so a count of 0 means that nobody was
    // authorised. Just one is taken, in line with the limit of 1 that the writer checks.
    if (const xml::TXmlNode aut = det.Child("autXML")) d.autXML.New().CNPJCPF = CNPJouCPF(aut);
}

// Reads the status of the batch, then one entry for each retEvento. Entries are appended, so the
// object should be a fresh one, as in LerXMLFromString; reading twice into one object would pile
// them up.
void LerParteResposta(const xml::TXmlNode& raiz, TRetEventoNFe& r) {
    r.idLote = TLeitor::ParaInteiro(Texto(raiz, "idLote"));
    r.tpAmb = Codigo(StrParaTipoAmbiente, raiz, "tpAmb");
    r.verAplic = Texto(raiz, "verAplic");
    r.cOrgao = Inteiro(raiz, "cOrgao");
    r.cStat = Inteiro(raiz, "cStat");
    r.xMotivo = Texto(raiz, "xMotivo");
    for (const xml::TXmlNode& ret : raiz.Children("retEvento")) {
        const xml::TXmlNode inf = ret.Child("infEvento");
        TRetInfEvento& x = r.retEvento.New().RetInfEvento;
        // Keeps the reply as XML of its own, apart from the document it came in; a retEvento
        // without infEvento leaves it empty.
        x.XML = inf ? inf.StandaloneXml() : std::string();
        x.Id = inf.Attribute("Id");
        x.tpAmb = Codigo(StrParaTipoAmbiente, inf, "tpAmb");
        x.verAplic = Texto(inf, "verAplic");
        x.cOrgao = Inteiro(inf, "cOrgao");
        x.cStat = Inteiro(inf, "cStat");
        x.xMotivo = Texto(inf, "xMotivo");
        x.chNFe = Texto(inf, "chNFe");
        x.tpEvento = Codigo(StrParaTipoEventoNFe, inf, "tpEvento");
        x.xEvento = Texto(inf, "xEvento");
        x.nSeqEvento = Inteiro(inf, "nSeqEvento");
        x.CNPJDest = Texto(inf, "CNPJDest");
        // The recipient can be a person, so the CPF is tried when there is no CNPJ; both end up in
        // CNPJDest.
        if (x.CNPJDest.empty()) x.CNPJDest = Texto(inf, "CPFDest");
        x.emailDest = Texto(inf, "emailDest");
        x.cOrgaoAutor = Inteiro(inf, "cOrgaoAutor");
        // Needs x.chNFe, which must already have been read above: the key tells the state by which
        // the time is interpreted.
        x.dhRegEvento = TLeitor::ParaInstanteNoEstado(Texto(inf, "dhRegEvento"), TLeitor::UFDaChave(x.chNFe),
                                                      "dhRegEvento");
        x.nProt = Texto(inf, "nProt");
        for (const xml::TXmlNode& p : inf.Children("chNFePend")) x.chNFePend.New().ChavePend = rtl::Trim(p.Text());
    }
}

}  // namespace

// Parses XmlRetorno and picks the readers by the root's local name, so a namespace prefix on the
// root does not matter. False means empty or unreadable input. True means only that no error was
// raised: an unknown root also gives true and fills in nothing but a signature, if one is found.
bool TRetEventoNFe::LerXml() {
    if (XmlRetorno.empty()) return false;
    try {
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(XmlRetorno);
        const xml::TXmlNode raiz = doc.Root();
        const std::string nome = raiz.LocalName();
        // These two roots can hold both the event sent and its reply, so both readers run.
        if (nome == "procEventoNFe" || nome == "envEvento") {
            versao = raiz.Attribute("versao");
            LerParteEvento(raiz.Child("evento").Child("infEvento"), InfEvento);
            LerParteResposta(raiz, *this);
        } else if (nome == "retEnvEvento") {
            // A bare reply has no event, so InfEvento keeps its initial values.
            LerParteResposta(raiz, *this);
        } else if (nome == "evento") {
            LerParteEvento(raiz.Child("infEvento"), InfEvento);
        }
        // The signature: a child named exactly Signature (of the root or of
        // its evento).
        xml::TXmlNode sig;
        // Looks at direct children only and does not stop at a match, so the last one counts. For
        // a root evento the signature is found here; for a root that wraps evento, the second
        // search finds it one level down.
        for (xml::TXmlNode n = raiz.FirstChild(); n; n = n.NextSibling())
            if (n.Name() == "Signature") sig = n;
        if (!sig)
            if (const xml::TXmlNode e = raiz.Child("evento"))
                for (xml::TXmlNode n = e.FirstChild(); n; n = n.NextSibling())
                    if (n.Name() == "Signature") sig = n;
        if (sig) {
            const xml::TXmlNode ref = sig.Child("SignedInfo").Child("Reference");
            signature.URI = ref.Attribute("URI");
            signature.DigestValue = rtl::Trim(ref.ChildText("DigestValue"));
            signature.SignatureValue = rtl::Trim(sig.ChildText("SignatureValue"));
            signature.X509Certificate = rtl::Trim(sig.Child("KeyInfo").Child("X509Data").ChildText("X509Certificate"));
        }
        return true;
    } catch (const std::exception&) {
        // Fields filled before the failure keep their values, so the object must not be taken as
        // unread after a false result.
        return false;
    }
}

bool TEventoNFe::LerXML(const std::string& caminhoArquivo) {
    return LerXMLFromString(rtl::ReadFileBytes(caminhoArquivo));
}

// Appends one item to Evento on each call, also when the text cannot be read, so the caller has to
// check the result before using or sending the new item. Reading goes into a temporary object
// first and the fields are then copied one by one; a field added to the reader is lost here unless
// it is copied too.
bool TEventoNFe::LerXMLFromString(const std::string& texto) {
    TRetEventoNFe r;
    r.XmlRetorno = texto;
    const bool ok = r.LerXml();
    TInfEventoCollectionItem& e = Evento.New();
    // The text is kept exactly as given, whether or not it could be parsed.
    e.XML = texto;
    TInfEvento& ev = e.InfEvento;
    const TInfEvento& lido = r.InfEvento;
    ev.id = lido.id;
    // The getter returns the effective code, so one derived from the key becomes a set one here:
    // with no cOrgao and a key starting with 35, 35 is stored and no longer follows a change of
    // key.
    ev.SetcOrgao(lido.cOrgao());
    ev.tpAmb = lido.tpAmb;
    ev.CNPJ = lido.CNPJ;
    ev.chNFe = lido.chNFe;
    ev.dhEvento = lido.dhEvento;
    ev.tpEvento = lido.tpEvento;
    ev.nSeqEvento = lido.nSeqEvento;
    ev.versaoEvento = lido.versaoEvento;
    TDetEvento& d = ev.detEvento;
    const TDetEvento& o = lido.detEvento;
    d.descEvento = o.descEvento;
    d.xCorrecao = o.xCorrecao;
    // The source already went through this setter on reading, so the default text carries over
    // unchanged.
    d.SetxCondUso(o.xCondUso());
    d.nProt = o.nProt;
    d.xJust = o.xJust;
    d.chNFeRef = o.chNFeRef;
    d.cOrgaoAutor = o.cOrgaoAutor;
    d.tpAutor = o.tpAutor;
    d.verAplic = o.verAplic;
    d.dhEmi = o.dhEmi;
    d.tpNF = o.tpNF;
    d.IE = o.IE;
    d.dest = o.dest;
    d.vNF = o.vNF;
    d.vICMS = o.vICMS;
    d.vST = o.vST;
    d.idPedidoCancelado = o.idPedidoCancelado;
    d.dhEntrega = o.dhEntrega;
    d.nDoc = o.nDoc;
    d.xNome = o.xNome;
    d.latGPS = o.latGPS;
    d.longGPS = o.longGPS;
    d.hashComprovante = o.hashComprovante;
    d.dhHashComprovante = o.dhHashComprovante;
    d.nProtEvento = o.nProtEvento;
    d.tpAutorizacao = o.tpAutorizacao;
    // The count must be tested before index 0 is read, since most events have no autXML.
    if (o.autXML.Count() > 0) d.autXML.New().CNPJCPF = o.autXML[0].CNPJCPF;
    d.dhTentativaEntrega = o.dhTentativaEntrega;
    d.nTentativa = o.nTentativa;
    d.tpMotivo = o.tpMotivo;
    d.xJustMotivo = o.xJustMotivo;
    d.hashTentativaEntrega = o.hashTentativaEntrega;
    d.dhHashTentativaEntrega = o.dhHashTentativaEntrega;
    d.UF = o.UF;
    e.signature = r.signature;
    // One call makes one item, so only the first reply is taken from a batch with several. Without
    // a reply, RetInfEvento keeps its initial values.
    if (r.retEvento.Count() > 0) {
        const TRetInfEvento& x = r.retEvento[0].RetInfEvento;
        TRetInfEvento& y = e.RetInfEvento;
        y.Id = x.Id;
        y.tpAmb = x.tpAmb;
        y.verAplic = x.verAplic;
        y.cOrgao = x.cOrgao;
        y.cStat = x.cStat;
        y.xMotivo = x.xMotivo;
        y.chNFe = x.chNFe;
        y.tpEvento = x.tpEvento;
        y.xEvento = x.xEvento;
        y.nSeqEvento = x.nSeqEvento;
        y.cOrgaoAutor = x.cOrgaoAutor;
        y.CNPJDest = x.CNPJDest;
        y.emailDest = x.emailDest;
        y.dhRegEvento = x.dhRegEvento;
        y.nProt = x.nProt;
        y.XML = x.XML;
    }
    return ok;
}

}  // namespace quarv
