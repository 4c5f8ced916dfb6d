/*
 * Builds the request XML of the ABRASF 2.00 layout and turns the cities' answers into loaded
 * notes, summaries and messages. Each request runs in two steps: a MontarPedido step checks its
 * input, takes prefixes and namespaces from CalcularNameSpaces and fills a TNFSeParamsResponse,
 * then a MontarMensagem step composes r.ArquivoEnvio from it. The LerResposta steps hand a lambda
 * to LerAnswer; it receives the root element, collects the messages first and then walks down to
 * the notes. Settings written by Configuracao steer both directions, and the component's
 * NotasFiscais list is shared by them: emission and substitution read their RPS from it, and the
 * readers load the returned notes into it. Refusals go to r.Erros, and a request refused by its
 * checks leaves ArquivoEnvio unwritten.
 */
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// <nome atributos>conteudo</nome>; nome carries its prefix.
std::string Elem(const std::string& nome, const std::string& conteudo, const std::string& atributos = {}) {
    // Content and attributes are pasted in as they come. Plain text has to pass through Txt first,
    // and an attribute string has to bring its own leading space, or it would fuse with the
    // element name. Empty content still gives an opening and a closing tag, so an optional element
    // must be left out by the caller.
    return "<" + nome + atributos + ">" + conteudo + "</" + nome + ">";
}

// For plain values only: XML already composed with Elem must not go through here, or its own
// markup would be escaped and reach the city as text.
std::string Txt(std::string_view v) { return xml::EscapeText(v); }

// Callers test the result for emptiness to choose a fallback or skip a group, so an element that
// is absent and one that is blank are treated alike.
std::string TextoDe(const xml::TXmlNode& pai, std::string_view nome) { return TNFSeRClass::Texto(pai, nome); }

}  // namespace

// A return inside the lambda ends only the reading of the content; control goes back to
// LerRetornoXml. Since the template's body sits in this source and not in a header, another source
// cannot instantiate it with a lambda of its own.
template <class F>
void TREZoNFSeProviderABRASFv2::LerAnswer(TNFSeWebserviceResponse& r, F&& ler) {
    LerRetornoXml(r, ler);
}

// ---------------------------------------------------------------------------
// Defaults and namespaces

void TREZoNFSeProviderABRASFv2::Configuracao() {
    // The base defaults come first so that the assignments below override them. A derived provider
    // has to keep the same order: call this method, then change what its city does differently.
    TREZoNFSeXProvider::Configuracao();
    TipoDataRecebimento = TipoDataEmissao = TipoDataHoraCancelamento = 4;
    SchemasDisponiveis = true;
    FamiliaABRASF = 2;
    TConfigGeral& g = FConfigGeral;
    g.Layout = loABRASF;
    g.ModoEnvio = mdLoteSincrono;
    g.ConsultaPorFaixa = true;
    // With this off, a range whose two ends are equal goes out with its first number alone;
    // MontarPedidoConsultaNFSePorFaixa reads the flag.
    g.FaixaExigeNumeroFinal = false;
    TServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps = true;
    s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.CancelarNfse = true;
    s.SubstituirNfse = true;
    SetXmlNameSpace(NameSpaceABRASFv2);
    FConfigWebServices.VersaoDados = "2.00";
    FConfigWebServices.VersaoAtrib = "2.00";
    FConfigWebServices.AtribVersao = "versao";
    // The same group name is looked up inside each returned note by the answer readers below,
    // where it is written as a literal. Changing it here alters the request side only.
    FConfigMsgDados.XmlRps.InfElemento = "InfDeclaracaoPrestacaoServico";
    FConfigMsgDados.XmlRps.DocElemento = "Rps";
    FConfigMsgDados.DadosCabecalho = GetCabecalho();
    // Keeps the namespace declaration off the LoteRps element: MontarPedidoEmite then leaves
    // NameSpace2 empty, and the declaration stands on the root alone.
    FConfigMsgDados.GerarNSLoteRps = false;
}

// Gives sibling elements with no parent: the CpfCnpj group, then whatever GetInscMunic writes. The
// caller chooses the wrapper: Prestador in most messages, Consulente in the query of services
// taken, or none in a batch when GerarPrestadorLoteRps is off. The prefix t goes on the inner
// elements, while the wrapper carries its own.
std::string TREZoNFSeProviderABRASFv2::IdentificacaoEmitente(const std::string& t) const {
    const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
    return Elem(t + "CpfCnpj", GetCpfCnpj(e.CNPJ, t)) + GetInscMunic(e.InscMun, t);
}

// ---------------------------------------------------------------------------
// Emission

void TREZoNFSeProviderABRASFv2::MontarPedidoEmite(TNFSeEmiteResponse& r) {
    // Writes each RPS of the component, signs it if the send mode asks for it, saves it and joins
    // them all into one body. Any failure returns before MontarMensagemEmite, so no partial batch
    // is composed, though the RPS handled before the failing one are already saved.
    if (!ConferirLote(r)) return;
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    const int n = notas.Count();
    const TConfigMsgDados& m = FConfigMsgDados;
    const TDocElement& e = ElementoDoEnvio(r.ModoEnvio);
    const TNameSpaces ns = CalcularNameSpaces(e, m.LoteRps.xmlns);
    const bool assinar = AssinarRpsDoEnvio(r.ModoEnvio);
    std::string corpo;
    for (int i = 0; i < n; ++i) {
        TNotaFiscal& nota = notas[i];
        nota.GerarXML();
        // The text is brought to its final form before signing, because a change to signed content
        // afterwards would invalidate the signature. Saving follows signing, so the stored RPS
        // carries its signature.
        nota.XmlRps = RemoverQuebrasLinha(GarantirDeclaracaoUTF8(nota.XmlRps));
        if (assinar && !AssinarRps(nota, ns.T, r)) return;
        SalvarXmlRps(nota);
        // An XML declaration may stand only at the start of a document, so each RPS loses its own
        // before being placed inside the message.
        corpo += PrepararRpsLote(RemoverDeclaracaoXml(nota.XmlRps));
    }
    TNFSeParamsResponse p;
    p.Xml = RemoverQuebrasLinha(corpo);
    p.TagEnvio = e.DocElemento;
    p.Prefixo = ns.P;
    p.Prefixo2 = ns.T;
    p.NameSpace = ns.N;
    // In this message NameSpace2 is the declaration repeated on LoteRps; the cancellation uses the
    // same field for InfPedidoCancelamento.
    p.NameSpace2 = m.GerarNSLoteRps ? ns.N : std::string();
    p.Versao = AtributoVersao();
    p.IdAttr = AtributoIdLote(r.NumeroLote);
    MontarMensagemEmite(r, p);
}

// Writes one of two shapes. The batch modes wrap the RPS list in LoteRps with batch number, issuer
// and count; the remaining modes put the RPS straight under the root. P is the prefix of the
// envelope elements and T that of the elements inside them.
void TREZoNFSeProviderABRASFv2::MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
    const std::string& P = p.Prefixo;
    const std::string& T = p.Prefixo2;
    if (r.ModoEnvio == mdLoteAssincrono || r.ModoEnvio == mdLoteSincrono || r.ModoEnvio == mdTesteEnvio) {
        std::string lote = Elem(T + "NumeroLote", Txt(r.NumeroLote));
        const std::string prestador = IdentificacaoEmitente(T);
        // Some layouts want the issuer's elements inside a Prestador group, others directly in
        // LoteRps; the content is the same either way.
        lote += FConfigMsgDados.GerarPrestadorLoteRps ? Elem(T + "Prestador", prestador) : prestador;
        // The count comes from the component's list and not from the body in p.Xml, so the list
        // must not change between the loop in MontarPedidoEmite and this line. Three notes written
        // there give QuantidadeRps 3.
        lote += Elem(T + "QuantidadeRps", std::to_string(FAOwner->NotasFiscais().Count()));
        lote += Elem(T + "ListaRps", p.Xml);
        r.ArquivoEnvio = Elem(P + p.TagEnvio, Elem(P + "LoteRps", lote, p.NameSpace2 + p.IdAttr + p.Versao), p.NameSpace);
    } else {
        r.ArquivoEnvio = Elem(P + p.TagEnvio, p.Xml, p.NameSpace);
    }
}

// Of the readers here, LerRespostaEmite alone goes through this method; the query and substitution
// readers take the Nfse child themselves. A change here therefore reaches emission answers only.
xml::TXmlNode TREZoNFSeProviderABRASFv2::NfseDoComp(const xml::TXmlNode& comp) const { return comp.Child("Nfse"); }

// Reads an emission answer in two stages. Messages, receipt date and protocol are taken in every
// mode; only mdLoteSincrono and mdGerarNFSe go on to the note list, since for the other modes its
// absence is no error.
void TREZoNFSeProviderABRASFv2::LerRespostaEmite(TNFSeEmiteResponse& r) {
    LerAnswer(r, [&](const xml::TXmlNode& raiz) {
        LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
        // Holds the receipt date for now. When notes follow, the loop replaces it with the issue
        // date of the note being read.
        r.Data = TNFSeRClass::DataPorTipo(raiz, "DataRecebimento", TipoDataRecebimento);
        r.Protocolo = TextoDe(raiz, "Protocolo");
        if (r.ModoEnvio != mdLoteSincrono && r.ModoEnvio != mdGerarNFSe) return;
        const xml::TXmlNode lista = raiz.Child("ListaNfse");
        if (lista.IsNull()) {
            // This error comes on top of any messages already collected from the root, so a
            // refusal that carries the city's own reasons shows both.
            r.Erros.Adicionar(erros::ListaNfse);
            return;
        }
        LerListaMensagens(lista, r, "ListaMensagemRetorno", "MensagemRetorno");
        const std::vector<xml::TXmlNode> comps = lista.Children("CompNfse");
        if (comps.empty()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        // (every note held to its layout's groups before any is taken)
        ConferirNotasDaResposta(comps, true);
        // The fields of r are overwritten by each note, while Resumos gains one item per note.
        // With notes 10 and 11 returned, r.NumeroNota ends as 11 and Resumos holds both. A return
        // in the middle of the loop keeps the notes already taken.
        for (const xml::TXmlNode& comp : comps) {
            const xml::TXmlNode nfse = NfseDoComp(comp);
            if (nfse.IsNull()) return;
            const xml::TXmlNode inf = nfse.Child("InfNfse");
            r.NumeroNota = TextoDe(inf, "Numero");
            r.CodigoVerificacao = TextoDe(inf, "CodigoVerificacao");
            r.Data = TNFSeRClass::DataPorTipo(inf, "DataEmissao", TipoDataEmissao);
            xml::TXmlNode declaracao = inf.Child("DeclaracaoPrestacaoServico");
            // The declaration may also come under the name Rps. This outer Rps is the wrapper and
            // not the Rps group inside InfDeclaracaoPrestacaoServico, which holds the RPS
            // identification.
            if (declaracao.IsNull()) declaracao = inf.Child("Rps");
            if (declaracao.IsNull()) return;
            const xml::TXmlNode info = declaracao.Child("InfDeclaracaoPrestacaoServico");
            if (info.IsNull()) return;
            std::string numeroRps, serieRps;
            const xml::TXmlNode rps = info.Child("Rps");
            // A note may have been issued without an RPS. The number then stays empty and the
            // component's note is sought by its NFS-e number instead.
            if (!rps.IsNull()) {
                const xml::TXmlNode ident = rps.Child("IdentificacaoRps");
                if (ident.IsNull()) return;
                numeroRps = TextoDe(ident, "Numero");
                serieRps = TextoDe(ident, "Serie");
            }
            TNotasFiscais& notas = FAOwner->NotasFiscais();
            // The search may find nothing. The null pointer is then handed to CarregarXmlNfse, and
            // from there on only the pointer that call returns is used.
            TNotaFiscal* nota = !numeroRps.empty() ? notas.FindByRps(numeroRps) : notas.FindByNFSe(r.NumeroNota);
            TNFSeResumoCollectionItem& resumo = r.Resumos.New();
            resumo.NumeroNota = r.NumeroNota;
            resumo.CodigoVerificacao = r.CodigoVerificacao;
            resumo.NumeroRps = numeroRps;
            resumo.SerieRps = serieRps;
            // The whole CompNfse is loaded, not just its Nfse child, so that the groups standing
            // beside the note, such as NfseCancelamento, stay with it.
            nota = CarregarXmlNfse(nota, comp.StandaloneXml());
            SalvarXmlNfse(*nota);
            resumo.NomeArq = nota->NomeArq;
        }
    });
}

// ---------------------------------------------------------------------------
// Batch query

void TREZoNFSeProviderABRASFv2::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    // The protocol is what identifies the batch in this message, so without it nothing is
    // composed. The batch number is not checked here, even where UsarNumLoteConsLote sends it.
    if (r.Protocolo.empty()) {
        r.Erros.Adicionar(erros::Protocolo);
        return;
    }
    const TDocElement& e = FConfigMsgDados.ConsultarLote;
    const TNameSpaces ns = CalcularNameSpaces(e, e.xmlns);
    TNFSeParamsResponse p;
    p.TagEnvio = e.DocElemento;
    p.Prefixo = ns.P;
    p.Prefixo2 = ns.T;
    p.NameSpace = ns.N;
    MontarMensagemConsultaLoteRps(r, p);
}

void TREZoNFSeProviderABRASFv2::MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                                              TNFSeParamsResponse& p) {
    std::string c = Elem(p.Prefixo + "Prestador", IdentificacaoEmitente(p.Prefixo2));
    c += Elem(p.Prefixo + "Protocolo", Txt(r.Protocolo));
    if (FConfigMsgDados.UsarNumLoteConsLote) c += Elem(p.Prefixo + "NumeroLote", Txt(r.NumeroLote));
    r.ArquivoEnvio = Elem(p.Prefixo + p.TagEnvio, c, p.NameSpace);
}

void TREZoNFSeProviderABRASFv2::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    // A provisional value that stands if the lambda below is not run. Once it runs, the city's own
    // Situacao replaces it, even by an empty text, and a note read with success then sets "4".
    if (!r.ArquivoRetorno.empty()) r.Situacao = "3";
    LerAnswer(r, [&](const xml::TXmlNode& raiz) {
        LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
        r.Situacao = TextoDe(raiz, "Situacao");
        // Some answers name the field SituacaoLoteRps; it is consulted only when Situacao is
        // absent or blank.
        if (r.Situacao.empty()) r.Situacao = TextoDe(raiz, "SituacaoLoteRps");
        const xml::TXmlNode lista = raiz.Child("ListaNfse");
        if (lista.IsNull()) {
            r.Erros.Adicionar(erros::ListaNfse);
            return;
        }
        LerListaMensagens(lista, r, "ListaMensagemRetorno", "MensagemRetorno");
        const std::vector<xml::TXmlNode> comps = lista.Children("CompNfse");
        if (comps.empty()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        ConferirNotasDaResposta(comps, true);
        for (const xml::TXmlNode& comp : comps) {
            // The order of these two calls matters: the first clears DescSituacao when the note
            // has a cancellation group, and the second may then write its own text. Swapped, the
            // substitution text of a note carrying both groups would be lost.
            LerConfirmacaoCancelamento(comp, r);
            LerNfseSubstituicao(comp, r);
            const xml::TXmlNode nfse = comp.Child("Nfse");
            // A missing Nfse and an Nfse lacking its inner groups give the same error and end the
            // reading; notes taken before this one stay loaded.
            if (nfse.IsNull() || !LerInfNfseLote(nfse, comp, r)) {
                r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
            r.Situacao = "4";
        }
    });
}

// ---------------------------------------------------------------------------
// Shared answer reading

bool TREZoNFSeProviderABRASFv2::MensagemEhAlerta(const std::string& c, const std::string& m, const std::string& k) {
    // An entry counts as an alert when its code contains L000 and it has a message or a correction
    // text. The search is by substring, so a code with a prefix or suffix around L000 matches too.
    return (!m.empty() || !k.empty()) && c.find("L000") != std::string::npos;
}

// The counterpart of MensagemEhAlerta under the same condition on the texts, so no entry can be
// both. A code without L000 and with a message is an error; a code with neither message nor
// correction is neither one, and LerListaMensagens then adds nothing for it.
bool TREZoNFSeProviderABRASFv2::MensagemEhErro(const std::string& c, const std::string& m, const std::string& k) {
    return (!m.empty() || !k.empty()) && c.find("L000") == std::string::npos;
}

// Sorts the messages found directly under raiz into r.Erros and r.Alertas. The list name comes
// before the item name, the reverse of the ABRASF 1.00 provider's method of the same name; both
// are string views, so swapped arguments would compile and simply find nothing under the names
// meant. It looks only at children of raiz, which is why callers run it again on ListaNfse or the
// Ret groups.
void TREZoNFSeProviderABRASFv2::LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r,
                                                  std::string_view lista, std::string_view mensagem) {
    auto classificar = [&](const xml::TXmlNode& el, const std::string& c, const std::string& m) {
        const std::string k = TextoDe(el, "Correcao");
        // An entry holding only a correction text is dropped here, before it is classified.
        if (c.empty() && m.empty()) return;
        if (MensagemEhAlerta(c, m, k))
            r.Alertas.Adicionar(c, m, k);
        else if (MensagemEhErro(c, m, k))
            r.Erros.Adicionar(c, m, k);
    };
    auto lerGrupo = [&](const xml::TXmlNode& g) {
        if (g.IsNull()) return;
        // Two shapes are accepted: a list holding message items, or a group that carries Codigo
        // and Mensagem itself. The second applies only when there are no items, so a message is
        // not counted twice.
        const std::vector<xml::TXmlNode> itens = g.Children(mensagem);
        if (!itens.empty()) {
            for (const xml::TXmlNode& i : itens) classificar(i, TextoDe(i, "Codigo"), TextoDe(i, "Mensagem"));
        } else {
            classificar(g, TextoDe(g, "Codigo"), TextoDe(g, "Mensagem"));
        }
    };
    xml::TXmlNode grupo = raiz.Child(lista);
    // When the list is absent, a lone MensagemRetorno under the root is tried. It holds no items
    // of its own name, so lerGrupo reads its fields directly.
    if (grupo.IsNull()) grupo = raiz.Child("MensagemRetorno");
    lerGrupo(grupo);
    // Read in addition to the group above and not in its place: an answer may bring both lists,
    // and the messages of both are kept.
    lerGrupo(raiz.Child("ListaMensagemRetornoLote"));
    // Entries of this list are alerts by their place, so the code is not examined: a code without
    // L000 is still an alert here. Mensagem is required, and an entry without it is skipped.
    const xml::TXmlNode alertas = raiz.Child("ListaMensagemAlertaRetorno");
    if (alertas.IsNull()) return;
    const std::vector<xml::TXmlNode> itens = alertas.Children(mensagem);
    if (!itens.empty()) {
        for (const xml::TXmlNode& i : itens)
            if (!TextoDe(i, "Mensagem").empty())
                r.Alertas.Adicionar(TextoDe(i, "Codigo"), TextoDe(i, "Mensagem"), TextoDe(i, "Correcao"));
    } else if (!TextoDe(alertas, "Mensagem").empty()) {
        r.Alertas.Adicionar(TextoDe(alertas, "Codigo"), TextoDe(alertas, "Mensagem"), TextoDe(alertas, "Correcao"));
    }
}

// Records that a note is cancelled. A note without the NfseCancelamento group leaves r untouched,
// DescSituacao included.
void TREZoNFSeProviderABRASFv2::LerConfirmacaoCancelamento(const xml::TXmlNode& comp, TNFSeWebserviceResponse& r) {
    const xml::TXmlNode canc = comp.Child("NfseCancelamento");
    if (canc.IsNull()) return;
    xml::TXmlNode conf = canc.Child("Confirmacao");
    if (conf.IsNull()) conf = canc.Child("ConfirmacaoCancelamento");
    if (!conf.IsNull()) {
        r.DataCanc = TNFSeRClass::DataPorTipo(conf, "DataHora", TipoDataHoraCancelamento);
        // The presence of the confirmation is not enough: its DataHora has to give a value above
        // zero for the note to count as cancelled.
        r.NfseCancelada = r.DataCanc > 0;
    }
    // Drops the text left by an earlier step or note before deciding anew. This clearing is why
    // LerNfseSubstituicao has to be called afterwards.
    r.DescSituacao.clear();
    if (r.DataCanc > 0 && r.NfseCancelada) r.DescSituacao = "Nota Cancelada";
}

// Takes the number of the note that replaced this one. Its description overrides "Nota Cancelada",
// so a note both cancelled and replaced is reported as replaced.
void TREZoNFSeProviderABRASFv2::LerNfseSubstituicao(const xml::TXmlNode& comp, TNFSeWebserviceResponse& r) {
    const xml::TXmlNode subst = comp.Child("NfseSubstituicao");
    if (subst.IsNull()) return;
    const xml::TXmlNode s = subst.Child("SubstituicaoNfse");
    if (!s.IsNull()) r.NumNotaSubstituidora = TextoDe(s, "NfseSubstituidora");
    if (!r.NumNotaSubstituidora.empty()) r.DescSituacao = "Nota Substituida";
}

// The common reader of one note for batch and NFS-e queries. All groups it requires are checked
// before anything is stored, so a false result leaves r, its summaries and the component's list as
// they were. On success r keeps the data of the last note read, while Resumos gathers one item per
// note.
bool TREZoNFSeProviderABRASFv2::LerInfNfse(const xml::TXmlNode& nfse, const xml::TXmlNode& comp,
                                           TNFSeWebserviceResponse& r, std::string& codigoVerificacao) {
    const xml::TXmlNode inf = nfse.Child("InfNfse");
    if (inf.IsNull()) return false;
    const std::string numero = TextoDe(inf, "Numero");
    const std::string codigo = TextoDe(inf, "CodigoVerificacao");
    const rtl::TDateTime data = TNFSeRClass::DataPorTipo(inf, "DataEmissao", TipoDataEmissao);
    xml::TXmlNode declaracao = inf.Child("DeclaracaoPrestacaoServico");
    if (declaracao.IsNull()) declaracao = inf.Child("Rps");
    if (declaracao.IsNull()) return false;
    const xml::TXmlNode info = declaracao.Child("InfDeclaracaoPrestacaoServico");
    if (info.IsNull()) return false;
    std::string numeroRps, serieRps;
    const xml::TXmlNode rps = info.Child("Rps");
    if (!rps.IsNull()) {
        const xml::TXmlNode ident = rps.Child("IdentificacaoRps");
        // Unlike in the emission answer, an RPS group without its identification does not stop the
        // reading; the note is then sought by its NFS-e number.
        if (!ident.IsNull()) {
            numeroRps = TextoDe(ident, "Numero");
            serieRps = TextoDe(ident, "Serie");
        }
    }
    TNFSeResumoCollectionItem& resumo = r.Resumos.New();
    resumo.NumeroNota = numero;
    resumo.CodigoVerificacao = codigo;
    resumo.NumeroRps = numeroRps;
    resumo.SerieRps = serieRps;
    resumo.Data = data;
    r.NumeroNota = numero;
    r.NumeroRps = numeroRps;
    r.SerieRps = serieRps;
    codigoVerificacao = codigo;
    int64_t rpsNumero = 0;
    // Only a positive whole number counts as an RPS number here. "15" searches by RPS 15, while an
    // empty text, "0" or "A12" leave rpsNumero at zero and the search goes by the NFS-e number.
    // The emission reader is less strict and tests only that the text is not empty.
    if (!rtl::TryStrToInt64(numeroRps, rpsNumero)) rpsNumero = 0;
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    TNotaFiscal* nota = rpsNumero > 0 ? notas.FindByRps(numeroRps) : notas.FindByNFSe(numero);
    nota = CarregarXmlNfse(nota, comp.StandaloneXml());
    SalvarXmlNfse(*nota);
    resumo.NomeArq = nota->NomeArq;
    // The link is taken from the loaded note and not from the answer's elements, so it can be read
    // only after CarregarXmlNfse has returned.
    resumo.Link = nota->NFSe().Link;
    r.Link = nota->NFSe().Link;
    return true;
}

bool TREZoNFSeProviderABRASFv2::LerInfNfseLote(const xml::TXmlNode& nfse, const xml::TXmlNode& comp,
                                               TNFSeConsultaLoteRpsResponse& r) {
    return LerInfNfse(nfse, comp, r, r.CodigoVerificacao);
}

bool TREZoNFSeProviderABRASFv2::LerInfNfseConsulta(const xml::TXmlNode& nfse, const xml::TXmlNode& comp,
                                                   TNFSeWebserviceResponse& r) {
    return LerInfNfse(nfse, comp, r, r.CodigoVerificacao);
}

// ---------------------------------------------------------------------------
// NFS-e by RPS

void TREZoNFSeProviderABRASFv2::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    // Only the RPS number is required. Serie and Tipo are written as given, and an empty one goes
    // out as an empty element.
    if (r.NumeroRps.empty()) {
        r.Erros.Adicionar(erros::NumeroRps);
        return;
    }
    const TDocElement& e = FConfigMsgDados.ConsultarNFSeRps;
    const TNameSpaces ns = CalcularNameSpaces(e, e.xmlns);
    TNFSeParamsResponse p;
    p.TagEnvio = e.DocElemento;
    p.Prefixo = ns.P;
    p.Prefixo2 = ns.T;
    p.NameSpace = ns.N;
    MontarMensagemConsultaNFSeporRps(r, p);
}

void TREZoNFSeProviderABRASFv2::MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                                                 TNFSeParamsResponse& p) {
    const std::string& T = p.Prefixo2;
    const std::string ident = Elem(T + "Numero", Txt(r.NumeroRps)) + Elem(T + "Serie", Txt(r.SerieRps)) +
                              Elem(T + "Tipo", Txt(r.TipoRps));
    r.ArquivoEnvio = Elem(p.Prefixo + p.TagEnvio,
                          Elem(p.Prefixo + "IdentificacaoRps", ident) +
                              Elem(p.Prefixo + "Prestador", IdentificacaoEmitente(T)),
                          p.NameSpace);
}

void TREZoNFSeProviderABRASFv2::LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    LerAnswer(r, [&](const xml::TXmlNode& raiz) {
        LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
        const xml::TXmlNode lista = raiz.Child("ListaNfse");
        // The note may stand inside ListaNfse or directly under the root. Only one CompNfse is
        // taken in either case, since the query is for a single RPS.
        const xml::TXmlNode comp = lista.IsNull() ? raiz.Child("CompNfse") : lista.Child("CompNfse");
        if (comp.IsNull()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        // Called before any data of the note is stored in r or loaded into the component, so that
        // the check against the RPS asked for comes first.
        ConferirNotaDoRps(comp, r.NumeroRps);
        LerConfirmacaoCancelamento(comp, r);
        LerNfseSubstituicao(comp, r);
        const xml::TXmlNode nfse = comp.Child("Nfse");
        if (nfse.IsNull()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        const xml::TXmlNode inf = nfse.Child("InfNfse");
        if (inf.IsNull()) return;
        r.NumeroNota = TextoDe(inf, "Numero");
        r.CodigoVerificacao = TextoDe(inf, "CodigoVerificacao");
        r.Data = TNFSeRClass::DataPorTipo(inf, "DataEmissao", TipoDataEmissao);
        TNotasFiscais& notas = FAOwner->NotasFiscais();
        // The search order is the reverse of the other readers: the NFS-e number first, the RPS
        // number only when that finds nothing. The declaration groups are needed for the second
        // search alone, so a note already found is reloaded without looking at them.
        TNotaFiscal* nota = notas.FindByNFSe(r.NumeroNota);
        if (!nota) {
            xml::TXmlNode declaracao = inf.Child("DeclaracaoPrestacaoServico");
            if (declaracao.IsNull()) declaracao = inf.Child("Rps");
            if (declaracao.IsNull()) return;
            const xml::TXmlNode info = declaracao.Child("InfDeclaracaoPrestacaoServico");
            if (info.IsNull()) return;
            const xml::TXmlNode rps = info.Child("Rps");
            if (!rps.IsNull()) {
                const xml::TXmlNode ident = rps.Child("IdentificacaoRps");
                if (ident.IsNull()) return;
                nota = notas.FindByRps(TextoDe(ident, "Numero"));
            }
        }
        nota = CarregarXmlNfse(nota, comp.StandaloneXml());
        SalvarXmlNfse(*nota);
    });
}

// ---------------------------------------------------------------------------
// NFS-e queries

void TREZoNFSeProviderABRASFv2::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
    // Each query step sets the response's method itself.
    switch (r.InfConsultaNFSe->tpConsulta) {
        // Number, range and period share one request. The matching cases of
        // AssinarPedidoConsultaNFSe and LerRespostaConsultaNFSe group the same three kinds.
        case tcPorNumero:
        case tcPorFaixa:
        case tcPorPeriodo: MontarPedidoConsultaNFSePorFaixa(r); break;
        case tcServicoPrestado: MontarPedidoConsultaNFSeServicoPrestado(r); break;
        case tcServicoTomado: MontarPedidoConsultaNFSeServicoTomado(r); break;
        default:
            // The method is set even for a refused kind, so the response still tells which service
            // was asked for; a query by key has its own value.
            r.Metodo = r.InfConsultaNFSe->tpConsulta == tcPorChave ? svConsultarNFSePorChave : svConsultarNFSe;
            r.Erros.Adicionar(erros::ServicoNaoImplementado);
            break;
    }
}

void TREZoNFSeProviderABRASFv2::MontarMensagemConsultaNFSe(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) {
    switch (r.InfConsultaNFSe->tpConsulta) {
        case tcPorFaixa:
        case tcPorPeriodo: MontarMensagemConsultaNFSePorFaixa(r, p); break;
        case tcServicoPrestado: MontarMensagemConsultaNFSeServicoPrestado(r, p); break;
        case tcServicoTomado: MontarMensagemConsultaNFSeServicoTomado(r, p); break;
        default: r.Erros.Adicionar(erros::ServicoNaoImplementado); break;
    }
}

// Chooses by tpConsulta again and not by the r.Metodo set while building, so InfConsultaNFSe has
// to keep its kind from the request to the end of the answer.
void TREZoNFSeProviderABRASFv2::AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
    switch (r.InfConsultaNFSe->tpConsulta) {
        case tcPorNumero:
        case tcPorFaixa:
        case tcPorPeriodo: AssinarPedidoConsultaNFSePorFaixa(r); break;
        case tcServicoPrestado: AssinarPedidoConsultaNFSeServicoPrestado(r); break;
        case tcServicoTomado: AssinarPedidoConsultaNFSeServicoTomado(r); break;
        default: r.Erros.Adicionar(erros::ServicoNaoImplementado); break;
    }
}

void TREZoNFSeProviderABRASFv2::LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
    switch (r.InfConsultaNFSe->tpConsulta) {
        case tcPorNumero:
        case tcPorFaixa:
        case tcPorPeriodo: LerRespostaConsultaNFSePorFaixa(r); break;
        case tcServicoPrestado: LerRespostaConsultaNFSeServicoPrestado(r); break;
        case tcServicoTomado: LerRespostaConsultaNFSeServicoTomado(r); break;
        default: r.Erros.Adicionar(erros::ServicoNaoImplementado); break;
    }
}

namespace {

// Here nome already carries its prefix, while t is the bare prefix for the elements inside; the
// callers pass P joined to the name, and T.
std::string CriterioPessoa(const std::string& nome, const std::string& t, const std::string& cnpj,
                           const std::string& im) {
    return Elem(nome, Elem(t + "CpfCnpj", TREZoNFSeXProvider::GetCpfCnpj(cnpj, t)) +
                          TREZoNFSeXProvider::GetInscMunic(im, t));
}

// The criteria of a services query: number, issue period, and the parties
// (the provider only when asked).
std::string CriteriosServico(const TInfConsultaNFSe& i, const std::string& P, const std::string& T,
                             bool comPrestador) {
    // Every criterion is optional and an absent one leaves no element behind. With none given the
    // result is empty, and the query goes out with just the issuer and the page.
    std::string c;
    const std::string numero = rtl::SomenteNumeros(i.NumeroIniNFSe);
    if (!numero.empty()) c += Elem(P + "NumeroNfse", numero);
    // The period needs both dates: with only DataInicial filled, no PeriodoEmissao is written. The
    // dates go without time, so 5 March 2024 becomes 2024-03-05.
    if (i.DataInicial > 0 && i.DataFinal > 0)
        c += Elem(P + "PeriodoEmissao", Elem(T + "DataInicial", rtl::FormatDateTime("yyyy-mm-dd", i.DataInicial)) +
                                            Elem(T + "DataFinal", rtl::FormatDateTime("yyyy-mm-dd", i.DataFinal)));
    // The query of services provided passes false because its message already names the issuer in
    // a Prestador element; a criterion of the same name would be a second one. The query of
    // services taken names the issuer as Consulente, which leaves Prestador free for this use.
    if (comPrestador && !i.CNPJCPFPrestador.empty())
        c += CriterioPessoa(P + "Prestador", T, i.CNPJCPFPrestador, i.IMPrestador);
    if (!i.CNPJCPFTomador.empty()) c += CriterioPessoa(P + "Tomador", T, i.CNPJCPFTomador, i.IMTomador);
    if (!i.CNPJCPFIntermediario.empty())
        c += CriterioPessoa(P + "Intermediario", T, i.CNPJCPFIntermediario, i.IMIntermediario);
    return c;
}

}  // namespace

// Besides giving the prefixes and the root's declaration it sets r.Metodo, so it has to run for
// every kind of query. TagEnvio stays empty, because the paged messages receive their root name as
// an argument.
TNFSeParamsResponse TREZoNFSeProviderABRASFv2::ParametrosConsulta(TNFSeConsultaNFSeResponse& r, const TDocElement& e,
                                                                  TServicoNFSe metodo) {
    const TNameSpaces ns = CalcularNameSpaces(e, e.xmlns);
    r.Metodo = metodo;
    TNFSeParamsResponse p;
    p.Prefixo = ns.P;
    p.Prefixo2 = ns.T;
    p.NameSpace = ns.N;
    return p;
}

// Composes the three paged queries: issuer, then the criteria, then the page. The criteria in
// p.Xml are pasted as they are, so they have to arrive with prefixes and escaping done. Pagina is
// written whatever its value.
void TREZoNFSeProviderABRASFv2::MensagemConsultaPaginada(TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p,
                                                        std::string_view raiz, std::string_view identificacao) {
    const std::string& P = p.Prefixo;
    r.ArquivoEnvio = Elem(P + std::string(raiz),
                          Elem(P + std::string(identificacao), IdentificacaoEmitente(p.Prefixo2)) + p.Xml +
                              Elem(P + "Pagina", std::to_string(r.InfConsultaNFSe->Pagina)),
                          p.NameSpace);
}

void TREZoNFSeProviderABRASFv2::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
    TNFSeParamsResponse p = ParametrosConsulta(r, FConfigMsgDados.ConsultarNFSePorFaixa, svConsultarNFSePorFaixa);
    const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
    const std::string primeiro = rtl::SomenteNumeros(i.NumeroIniNFSe);
    const std::string ultimo = rtl::SomenteNumeros(i.NumeroFinNFSe);
    std::string final;
    // The two ends are compared as text. 15 to 20 sends both numbers; 15 to 15 sends only
    // NumeroNfseInicial, unless FaixaExigeNumeroFinal is on; "015" to "15" differ as text and send
    // both.
    if (primeiro != ultimo || FConfigGeral.FaixaExigeNumeroFinal) final = Elem(p.Prefixo2 + "NumeroNfseFinal", ultimo);
    p.Xml = Elem(p.Prefixo + "Faixa", Elem(p.Prefixo2 + "NumeroNfseInicial", primeiro) + final);
    MontarMensagemConsultaNFSePorFaixa(r, p);
}

void TREZoNFSeProviderABRASFv2::MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r,
                                                                   TNFSeParamsResponse& p) {
    // The root name is fixed here. A provider that changes DocElemento in its settings alters what
    // CalcularNameSpaces and AssinarPedido receive, but not the root written by this message.
    MensagemConsultaPaginada(r, p, "ConsultarNfseFaixaEnvio", "Prestador");
}

void TREZoNFSeProviderABRASFv2::MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) {
    TNFSeParamsResponse p =
        ParametrosConsulta(r, FConfigMsgDados.ConsultarNFSeServicoPrestado, svConsultarNFSeServicoPrestado);
    p.Xml = CriteriosServico(*r.InfConsultaNFSe, p.Prefixo, p.Prefixo2, false);
    MontarMensagemConsultaNFSeServicoPrestado(r, p);
}

void TREZoNFSeProviderABRASFv2::MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r,
                                                                          TNFSeParamsResponse& p) {
    MensagemConsultaPaginada(r, p, "ConsultarNfseServicoPrestadoEnvio", "Prestador");
}

void TREZoNFSeProviderABRASFv2::MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) {
    TNFSeParamsResponse p =
        ParametrosConsulta(r, FConfigMsgDados.ConsultarNFSeServicoTomado, svConsultarNFSeServicoTomado);
    p.Xml = CriteriosServico(*r.InfConsultaNFSe, p.Prefixo, p.Prefixo2, true);
    MontarMensagemConsultaNFSeServicoTomado(r, p);
}

void TREZoNFSeProviderABRASFv2::MontarMensagemConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r,
                                                                        TNFSeParamsResponse& p) {
    // The issuer is the one asking here and not the provider of the services, hence Consulente;
    // the provider may appear among the criteria.
    MensagemConsultaPaginada(r, p, "ConsultarNfseServicoTomadoEnvio", "Consulente");
}

// The signing switch and the element description have to belong to the same service, as each of
// these three methods pairs them.
void TREZoNFSeProviderABRASFv2::AssinarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
    AssinarPedido(r, FConfigAssinar.ConsultarNFSePorFaixa, FConfigMsgDados.ConsultarNFSePorFaixa);
}
void TREZoNFSeProviderABRASFv2::AssinarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) {
    AssinarPedido(r, FConfigAssinar.ConsultarNFSeServicoPrestado, FConfigMsgDados.ConsultarNFSeServicoPrestado);
}
void TREZoNFSeProviderABRASFv2::AssinarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) {
    AssinarPedido(r, FConfigAssinar.ConsultarNFSeServicoTomado, FConfigMsgDados.ConsultarNFSeServicoTomado);
}

namespace {

// A number as a city writes it, its leading zeros left out.
std::string SemZerosAEsquerda(const std::string& t) {
    // Lets numbers be compared however they are padded: "0015" gives "15" and "000" gives "0". A
    // blank text stays empty instead of becoming "0", so LerServicos can tell a number not given
    // from zero.
    const std::string n = rtl::Trim(t);
    const size_t i = n.find_first_not_of('0');
    return i == std::string::npos ? (n.empty() ? n : std::string("0")) : n.substr(i);
}

}  // namespace

// Reads the answer of the three paged queries. The component's list is emptied before the answer
// is looked at, so afterwards it holds nothing but notes of this answer, and a failed query leaves
// it empty of the earlier ones. With semListaLeRaiz a missing ListaNfse is no error; with doNumero
// a query for one number keeps only that note.
void TREZoNFSeProviderABRASFv2::LerServicos(TNFSeConsultaNFSeResponse& r, bool semListaLeRaiz, bool doNumero) {
    FAOwner->NotasFiscais().Clear();
    LerAnswer(r, [&](const xml::TXmlNode& raiz) {
        LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
        xml::TXmlNode grupo = raiz.Child("ListaNfse");
        if (grupo.IsNull()) {
            if (!semListaLeRaiz) {
                r.Erros.Adicionar(erros::ListaNfse);
                return;
            }
            // The notes are then expected directly under the root. Its messages were read above
            // and are not read again, which would list them twice; the other branch reads those of
            // the separate list.
            grupo = raiz;
        } else {
            LerListaMensagens(grupo, r, "ListaMensagemRetorno", "MensagemRetorno");
        }
        std::vector<xml::TXmlNode> comps = grupo.Children("CompNfse");
        if (comps.empty()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        // Runs on the complete list, before the filter below takes out the notes that were not
        // asked for.
        ConferirNotasDaResposta(comps);
        // (a city may read the range of one number without its last as open
        // and list the later notes as well, in any order: the note asked for
        // is the one of that number, and the others are not taken)
        const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
        const std::string numero = SemZerosAEsquerda(i.NumeroIniNFSe);
        // The filter applies only when both ends name the same number. "007" to "7" keeps note 7
        // alone, 7 to 9 keeps whatever the city listed, and a query with no first number is not
        // filtered.
        if (doNumero && !numero.empty() && numero == SemZerosAEsquerda(i.NumeroFinNFSe)) {
            std::erase_if(comps, [&](const xml::TXmlNode& comp) {
                return SemZerosAEsquerda(TextoDe(comp.Child("Nfse").Child("InfNfse"), "Numero")) != numero;
            });
            if (comps.empty()) {
                r.Erros.Adicionar("X222", "A NFS-e " + numero + " não está entre as notas que a prefeitura listou.");
                return;
            }
        }
        for (const xml::TXmlNode& comp : comps) {
            // Same order as in the batch query: the cancellation step may clear DescSituacao, so
            // the substitution step has to come after it.
            LerConfirmacaoCancelamento(comp, r);
            LerNfseSubstituicao(comp, r);
            const xml::TXmlNode nfse = comp.Child("Nfse");
            if (nfse.IsNull()) return;
            if (!LerInfNfseConsulta(nfse, comp, r)) {
                r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
        }
    });
}

void TREZoNFSeProviderABRASFv2::LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
    // The single-number filter is asked for here alone. A query by number, range or period reaches
    // this line, and LerServicos decides from the two ends whether there is one number to hold to.
    LerServicos(r, false, true);
}
void TREZoNFSeProviderABRASFv2::LerRespostaConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) {
    LerServicos(r, false);
}
void TREZoNFSeProviderABRASFv2::LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) {
    // Notes directly under the root are accepted for services taken only; the other two queries
    // report a missing ListaNfse as an error.
    LerServicos(r, true);
}

// ---------------------------------------------------------------------------
// Cancellation

void TREZoNFSeProviderABRASFv2::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    // The note number and the cancellation code are required everywhere; series, reason and
    // verification code only where the settings ask for them. A value given but not asked for is
    // not sent: with CancelamentoExigeMotivo off, a filled MotCancelamento is ignored. The
    // fragments left empty let MontarMensagemCancelaNFSe join them without testing again.
    const TInfCancelamento& i = *r.InfCancelamento;
    if (i.NumeroNFSe.empty()) {
        r.Erros.Adicionar(erros::NumeroNFSe);
        return;
    }
    if (i.CodCancelamento.empty()) {
        r.Erros.Adicionar(erros::CodCancelamento);
        return;
    }
    const TDocElement& e = FConfigMsgDados.CancelarNFSe;
    const TNameSpaces ns = CalcularNameSpaces(e, e.xmlns);
    const TEmitenteConfNFSe& emit = FAOwner->Configuracoes().Geral().Emitente;
    TNFSeParamsResponse p;
    p.Prefixo = ns.P;
    p.Prefixo2 = ns.T;
    p.NameSpace = ns.N;
    p.NameSpace2 = ns.NElemento;
    // The request's identifier is built from the issuer's document, its registration and the note
    // number, and goes on the InfPedidoCancelamento element.
    p.IdAttr = AtributoIdCancelamento(rtl::CaracteresCPFCNPJ(emit.CNPJ), rtl::SomenteNumeros(emit.InscMun), i.NumeroNFSe);
    if (FConfigGeral.CancelamentoExigeSerie) {
        if (i.SerieNFSe.empty()) {
            r.Erros.Adicionar(erros::SerieNFSe);
            return;
        }
        p.Serie = Elem(ns.T + "Serie", Txt(rtl::Trim(i.SerieNFSe)));
    }
    if (FConfigGeral.CancelamentoExigeMotivo) {
        if (i.MotCancelamento.empty()) {
            r.Erros.Adicionar(erros::MotCancelamento);
            return;
        }
        p.Motivo = Elem(ns.P + "MotivoCancelamento", Txt(rtl::Trim(i.MotCancelamento)));
    }
    if (FConfigGeral.CancelamentoExigeCodVerificacao) {
        if (i.CodVerificacao.empty()) {
            r.Erros.Adicionar(erros::CodVerificacao);
            return;
        }
        p.CodigoVerificacao = Elem(ns.P + "CodigoVerificacao", Txt(rtl::Trim(i.CodVerificacao)));
    }
    MontarMensagemCancelaNFSe(r, p);
}

// Nests the identification of the note in InfPedidoCancelamento, that in Pedido, and that in the
// root. The names CancelarNfseEnvio and Pedido are searched for again in r.ArquivoEnvio by
// LerRespostaCancelaNFSe when it composes the saved record, so a provider that renames them has to
// adapt that reader too.
void TREZoNFSeProviderABRASFv2::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) {
    const std::string& T = p.Prefixo2;
    const TInfCancelamento& i = *r.InfCancelamento;
    const TEmitenteConfNFSe& emit = FAOwner->Configuracoes().Geral().Emitente;
    const std::string ident = Elem(T + "Numero", Txt(i.NumeroNFSe)) + p.Serie +
                              Elem(T + "CpfCnpj", GetCpfCnpj(emit.CNPJ, T)) + GetInscMunic(emit.InscMun, T) +
                              Elem(T + "CodigoMunicipio", std::to_string(i.CodMunicipio)) + p.CodigoVerificacao;
    const std::string inf = Elem(T + "InfPedidoCancelamento",
                                 Elem(T + "IdentificacaoNfse", ident) +
                                     Elem(T + "CodigoCancelamento", Txt(i.CodCancelamento)) + p.Motivo,
                                 p.IdAttr + p.NameSpace2);
    r.ArquivoEnvio = Elem(p.Prefixo + "CancelarNfseEnvio", Elem(T + "Pedido", inf), p.NameSpace);
}


// Accepts a cancellation only after a chain of checks: the return group, its NfseCancelamento, a
// confirmation with DataHora, the number of the note asked for, and a date above zero. Sucesso and
// Situacao are filled at the very end, so a check that fails earlier cannot leave a result that
// looks like success.
void TREZoNFSeProviderABRASFv2::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    LerAnswer(r, [&](const xml::TXmlNode& raiz) {
        LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
        xml::TXmlNode ret = raiz.Child("RetCancelamento");
        if (ret.IsNull()) ret = raiz.Child("RetornoCancelamento");
        if (ret.IsNull()) {
            // (a refusal is the city's own list: X209 only where it gave none)
            if (r.Erros.Empty()) r.Erros.Adicionar(erros::RetCancelamento);
            return;
        }
        LerListaMensagens(ret, r, "ListaMensagemRetorno", "MensagemRetorno");
        const xml::TXmlNode canc = ret.Child("NfseCancelamento");
        if (canc.IsNull()) {
            r.Erros.Adicionar(erros::NfseCancelamento);
            return;
        }
        // The city's confirmation (tcCancelamentoNfse: Confirmacao, its
        // Pedido and DataHora required) or nothing: the note stays authorised.
        xml::TXmlNode conf = canc.Child("Confirmacao");
        if (conf.IsNull()) conf = canc.Child("ConfirmacaoCancelamento");
        TRetCancelamento& rc = *r.RetCancelamento;
        // Clears what an earlier attempt may have left, so that the returns below report no
        // success.
        rc.Sucesso.clear();
        rc.Situacao.clear();
        // DataHora is tested as text before it is converted, which lets the error say whether the
        // whole confirmation or just its date is missing.
        if (conf.IsNull() || rtl::Trim(TextoDe(conf, "DataHora")).empty()) {
            r.Erros.Adicionar("X204", std::string("O provedor não confirmou o cancelamento: ") +
                                          (conf.IsNull() ? "a resposta não traz o grupo NfseCancelamento/Confirmacao"
                                                         : "a confirmação não traz o campo DataHora") +
                                          "; a NFS-e continua autorizada.");
            return;
        }
        rc.DataHora = TNFSeRClass::DataPorTipo(conf, "DataHora", TipoDataHoraCancelamento);
        const std::string atributo = NomeAtributoId();
        // The confirmed request may come under either of two names, or its InfPedidoCancelamento
        // may stand directly in the confirmation; the last assignment covers that case.
        xml::TXmlNode pedido = conf.Child("Pedido");
        if (pedido.IsNull()) pedido = conf.Child("PedidoCancelamento");
        if (pedido.IsNull()) pedido = conf;
        const xml::TXmlNode infPedido = pedido.Child("InfPedidoCancelamento");
        if (!infPedido.IsNull()) {
            rc.Pedido.InfID.ID = rtl::Trim(infPedido.Attribute(atributo));
            rc.Pedido.CodigoCancelamento = TextoDe(infPedido, "CodigoCancelamento");
            const xml::TXmlNode ident = infPedido.Child("IdentificacaoNfse");
            if (!ident.IsNull()) {
                TIdentificacaoNfse& in = rc.Pedido.IdentificacaoNfse;
                in.Numero = TextoDe(ident, "Numero");
                // The document is accepted in a CpfCnpj group or as a plain Cnpj element. In the
                // group Cnpj is tried first and Cpf second, so the Cnpj field may end up holding a
                // CPF.
                const xml::TXmlNode cpfCnpj = ident.Child("CpfCnpj");
                if (!cpfCnpj.IsNull()) {
                    in.Cnpj = TextoDe(cpfCnpj, "Cnpj");
                    if (in.Cnpj.empty()) in.Cnpj = TextoDe(cpfCnpj, "Cpf");
                } else {
                    in.Cnpj = TextoDe(ident, "Cnpj");
                }
                in.InscricaoMunicipal = TextoDe(ident, "InscricaoMunicipal");
                in.CodigoMunicipio = TextoDe(ident, "CodigoMunicipio");
            }
        }
        // (the confirmation is the NFS-e asked for: another's cancels nothing here)
        if (!MesmoNumeroNFSe(rc.Pedido.IdentificacaoNfse.Numero, r.InfCancelamento->NumeroNFSe)) {
            r.Erros.Adicionar("X204", "O provedor confirmou o cancelamento da NFS-e " +
                                          rtl::Trim(rc.Pedido.IdentificacaoNfse.Numero) + ", não o da NFS-e " +
                                          rtl::Trim(r.InfCancelamento->NumeroNFSe) +
                                          " pedida; a NFS-e continua autorizada.");
            return;
        }
        if (rc.DataHora > 0) {
            rc.Sucesso = "Sim";
            rc.Situacao = "Cancelado";
            // The saved record joins both sides of the exchange: the Pedido exactly as it was
            // sent, cut from the request text and not rebuilt, so that a signature in it is kept,
            // and the DataHora of the city's answer.
            const std::string registro = "<Cancelamento" + AtributosInicio(r.ArquivoEnvio, "CancelarNfseEnvio") + ">" +
                                         ElementoComTags(r.ArquivoEnvio, "Pedido") +
                                         ExtrairConteudoTag(r.ArquivoRetorno, "DataHora", true, true) +
                                         "</Cancelamento>";
            SalvarXmlCancelamento(rc.Pedido.InfID.ID + "-procCancNFSe", registro);
        } else {
            rc.Sucesso.clear();
            rc.Situacao.clear();
        }
    });
}

// ---------------------------------------------------------------------------
// Substitution

void TREZoNFSeProviderABRASFv2::MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
    // PedCanc has to hold the cancellation request as finished XML before this step runs: it is
    // placed in the message unescaped, next to the RPS.
    if (r.PedCanc.empty()) {
        r.Erros.Adicionar(erros::PedidoCancelamento);
        return;
    }
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    // Exactly one RPS is allowed. An empty list gives NenhumRps and three notes give X003 with the
    // quantity 3. Neither check returns by itself; the test on r.Erros below does, before notas[0]
    // is touched, and it also stops on errors recorded earlier.
    if (notas.Count() == 0) r.Erros.Adicionar(erros::NenhumRps);
    if (notas.Count() > 1)
        r.Erros.Adicionar("X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: " +
                                      std::to_string(notas.Count()));
    if (!r.Erros.Empty()) return;
    const TConfigMsgDados& m = FConfigMsgDados;
    const TDocElement& e = m.SubstituirNFSe;
    const TNameSpaces ns = CalcularNameSpaces(e, e.xmlns);
    TNotaFiscal& nota = notas[0];
    nota.GerarXML();
    // Same order as in emission: final text, signature, saving, and only then the removal of the
    // declaration for embedding.
    nota.XmlRps = RemoverQuebrasLinha(GarantirDeclaracaoUTF8(nota.XmlRps));
    if (FConfigAssinar.RpsSubstituirNFSe && !AssinarRps(nota, ns.T, r)) return;
    SalvarXmlRps(nota);
    TNFSeParamsResponse p;
    p.Xml = PrepararRpsLote(RemoverDeclaracaoXml(nota.XmlRps));
    p.TagEnvio = e.DocElemento;
    p.Prefixo = ns.P;
    p.Prefixo2 = ns.T;
    p.NameSpace = ns.N;
    // Without an identifier name in the settings no attribute is written. With the name Id and RPS
    // number 25, the attribute is Id with the value Sub_25.
    if (!FConfigGeral.Identificador.empty())
        p.IdAttr = " " + FConfigGeral.Identificador + "=\"Sub_" +
                   rtl::SomenteNumeros(nota.NFSe().IdentificacaoRps.Numero) + "\"";
    MontarMensagemSubstituiNFSe(r, p);
}

void TREZoNFSeProviderABRASFv2::MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, TNFSeParamsResponse& p) {
    // The cancellation of the old note comes first and the RPS of the new one after it, both
    // already complete XML.
    r.ArquivoEnvio = Elem(p.Prefixo + p.TagEnvio, Elem(p.Prefixo + "SubstituicaoNfse", r.PedCanc + p.Xml, p.IdAttr),
                          p.NameSpace);
}

// Loads and saves the note of one side of a substitution and returns its number. The result is
// empty when there is no note: a missing CompNfse also records an error, while a note without
// InfNfse or Numero just returns empty and is not loaded.
std::string TREZoNFSeProviderABRASFv2::CarregarGrupo(const xml::TXmlNode& grupo, TNFSeWebserviceResponse& r) {
    const xml::TXmlNode comp = grupo.Child("CompNfse");
    if (comp.IsNull()) {
        r.Erros.Adicionar(erros::NenhumaNFSe);
        return {};
    }
    const xml::TXmlNode inf = comp.Child("Nfse").Child("InfNfse");
    if (inf.IsNull() || inf.Child("Numero").IsNull()) return {};
    const std::string numero = TextoDe(inf, "Numero");
    TNotaFiscal* nota = FAOwner->NotasFiscais().FindByNFSe(numero);
    nota = CarregarXmlNfse(nota, comp.StandaloneXml());
    SalvarXmlNfse(*nota);
    return numero;
}

// Reads the replaced note first and the new one after it, so the old note is already loaded and
// saved if the answer lacks NfseSubstituidora.
void TREZoNFSeProviderABRASFv2::LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
    LerAnswer(r, [&](const xml::TXmlNode& raiz) {
        LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
        const xml::TXmlNode ret = raiz.Child("RetSubstituicao");
        if (ret.IsNull()) {
            r.Erros.Adicionar(erros::RetSubstituicao);
            return;
        }
        LerListaMensagens(ret, r, "ListaMensagemRetorno", "MensagemRetorno");
        const xml::TXmlNode antiga = ret.Child("NfseSubstituida");
        if (antiga.IsNull()) {
            r.Erros.Adicionar(erros::NfseSubstituida);
            return;
        }
        r.NumNotaSubstituida = CarregarGrupo(antiga, r);
        const xml::TXmlNode comp = antiga.Child("CompNfse");
        if (comp.IsNull()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        const xml::TXmlNode nfse = comp.Child("Nfse");
        if (nfse.IsNull()) return;
        const xml::TXmlNode inf = nfse.Child("InfNfse");
        // The verification code and date kept in r are those of the replaced note; from the new
        // one r receives only its number, in NumNotaSubstituidora.
        r.CodigoVerificacao = TextoDe(inf, "CodigoVerificacao");
        r.Data = TNFSeRClass::DataPorTipo(inf, "DataEmissao", TipoDataEmissao);
        const xml::TXmlNode nova = ret.Child("NfseSubstituidora");
        if (nova.IsNull()) {
            r.Erros.Adicionar(erros::NfseSubstituidora);
            return;
        }
        r.NumNotaSubstituidora = CarregarGrupo(nova, r);
    });
}

}  // namespace quarv::nfse
