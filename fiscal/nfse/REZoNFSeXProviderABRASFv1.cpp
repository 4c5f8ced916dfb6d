/*
 * Builds the XML requests of the ABRASF version 1 NFS-e layout and turns the city's replies into
 * fields of a response object. For a supported service, a MontarPedido method checks the input,
 * takes prefixes and namespaces from Parametros and leaves the finished text in r.ArquivoEnvio;
 * the matching LerResposta method parses the reply through LerRetornoXml and reads the city's
 * messages before the data. Rejected input adds to r.Erros and ends the build before a message is
 * written. Configuracao sets the modes, versions and date types the other methods rely on. The
 * owner's NotasFiscais collection is shared: emission reads the RPS from it, and the queries load
 * returned notes into it. Emission yields the Protocolo that the situation and batch queries
 * require.
 */
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"

#include <type_traits>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// Nothing is escaped or spaced here: conteudo goes in as markup, so plain text must pass through
// Txt1 first, and a non-empty atributos must bring its own leading space. Elem1("Numero", "7")
// gives <Numero>7</Numero>.
std::string Elem1(const std::string& nome, const std::string& conteudo, const std::string& atributos = {}) {
    return "<" + nome + atributos + ">" + conteudo + "</" + nome + ">";
}

std::string Txt1(std::string_view v) { return xml::EscapeText(v); }

std::string Texto1(const xml::TXmlNode& pai, std::string_view nome) { return TNFSeRClass::Texto(pai, nome); }

// The element handled for one returned NFS-e: its "tcCompNfse" child when it
// has one, else itself.
std::vector<xml::TXmlNode> Tratados1(const xml::TXmlNode& c) {
    // The result is never empty, so a returned note without the wrapper still reaches the checks
    // and the reading loop.
    std::vector<xml::TXmlNode> t = c.Children("tcCompNfse");
    if (t.empty()) t.push_back(c);
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// Defaults

void TREZoNFSeProviderABRASFv1::Configuracao() {
    // The base defaults go first; run later, they could overwrite the values chosen below.
    TREZoNFSeXProvider::Configuracao();
    TipoDataRecebimento = TipoDataEmissao = TipoDataHoraCancelamento = 4;
    SchemasDisponiveis = true;
    FamiliaABRASF = 1;
    TConfigGeral& g = FConfigGeral;
    g.Layout = loABRASF;
    g.ModoEnvio = mdLoteAssincrono;
    g.ConsultaSituacaoAposEnvio = true;
    g.ConsultaPorFaixa = false;
    TServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = true;
    s.CancelarNfse = true;
    SetXmlNameSpace(NameSpaceABRASFv1);
    FConfigWebServices.VersaoDados = "1.00";
    FConfigWebServices.VersaoAtrib = "1.00";
    FConfigMsgDados.ConsultarNFSePorFaixa.DocElemento = "ConsultarNfseEnvio";
    FConfigMsgDados.ConsultarNFSePorFaixa.InfElemento.clear();
    FConfigMsgDados.DadosCabecalho = GetCabecalho();
}

// The prefix t is glued to the tag name, so the same issuer block serves the batch, the queries
// and the cancellation. It holds bare elements with no wrapper: the queries put it inside
// Prestador, while the batch and the cancellation place it directly among their own fields.
std::string TREZoNFSeProviderABRASFv1::IdentificacaoEmitente(const std::string& t) const {
    const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
    return Elem1(t + "Cnpj", Txt1(rtl::CaracteresCPFCNPJ(e.CNPJ))) + GetInscMunic(e.InscMun, t);
}

// In the messages built from this, Prefixo marks the outer elements such as Prestador, Protocolo
// and LoteRps, while Prefixo2 marks the inner data such as Numero and Cnpj. Swapping them puts
// elements in the wrong namespace wherever a city uses two. The Xml, Versao, IdAttr and Motivo
// parts are left for the caller to fill.
TNFSeParamsResponse TREZoNFSeProviderABRASFv1::Parametros(const TDocElement& e) const {
    const TNameSpaces ns = CalcularNameSpaces(e, e.xmlns);
    TNFSeParamsResponse p;
    p.TagEnvio = e.DocElemento;
    p.Prefixo = ns.P;
    p.Prefixo2 = ns.T;
    p.NameSpace = ns.N;
    return p;
}

// ---------------------------------------------------------------------------
// Emission

void TREZoNFSeProviderABRASFv1::MontarPedidoEmite(TNFSeEmiteResponse& r) {
    // Every check is made, so that one call reports them all.
    if (r.ModoEnvio == mdLoteSincrono || r.ModoEnvio == mdGerarNFSe || r.ModoEnvio == mdTesteEnvio)
        r.Erros.Adicionar(erros::ServicoNaoImplementado);
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    const int n = notas.Count();
    // The checks do not exclude one another: with MinRps at 1, an empty collection yields both
    // NenhumRps and X005.
    if (r.NumeroLote.empty()) r.Erros.Adicionar(erros::NumeroLote);
    if (n == 0) r.Erros.Adicionar(erros::NenhumRps);
    if (n > r.MaxRps)
        r.Erros.Adicionar("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                                      " RPS) excedido. Quantidade atual: " + std::to_string(n));
    if (n < r.MinRps)
        r.Erros.Adicionar("X005", "Conjunto de RPS transmitidos (mínimo de " + std::to_string(r.MinRps) + " RPS)" +
                                      ". Quantidade atual: " + std::to_string(n));
    // Past this point the notes are generated and saved, so a rejected request has to leave before
    // any of them is touched.
    if (!r.Erros.Empty()) return;
    MontarLoteRps(r, FConfigMsgDados.LoteRps);
}

// For each note the XML is generated, normalised, signed if configured, saved and then appended to
// the batch body. The saved file is therefore the signed RPS with its declaration, and the batch
// carries the same RPS without one. A failure midway leaves r.ArquivoEnvio unset by this method,
// though the notes before it have already been saved.
void TREZoNFSeProviderABRASFv1::MontarLoteRps(TNFSeEmiteResponse& r, const TDocElement& elemento) {
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    const int n = notas.Count();
    TNFSeParamsResponse p = Parametros(elemento);
    std::string corpo;
    for (int i = 0; i < n; ++i) {
        TNotaFiscal& nota = notas[i];
        // A writer failure is an error of the response: nothing is sent.
        try {
            nota.GerarXML();
        } catch (const std::exception& e) {
            r.Erros.Adicionar("X999", std::string("Erro ao gerar o RPS: ") + e.what());
            return;
        }
        // Line breaks go before signing, because a signature covers the exact text and changing
        // whitespace inside the signed part afterwards would invalidate it.
        nota.XmlRps = RemoverQuebrasLinha(GarantirDeclaracaoUTF8(nota.XmlRps));
        // Signing is attempted only when the configuration asks for it. If it fails the whole
        // batch is dropped, so no batch goes out with one of its notes missing.
        if (FConfigAssinar.Rps && !AssinarRps(nota, p.Prefixo2, r)) return;
        SalvarXmlRps(nota);
        // XML allows a declaration only at the very start of a document, so each RPS loses its own
        // before it is embedded.
        corpo += PrepararRpsLote(RemoverDeclaracaoXml(nota.XmlRps));
    }
    p.Xml = RemoverQuebrasLinha(corpo);
    // Some configurations repeat the namespace on LoteRps; otherwise it is declared on the
    // outermost element alone, and the inner elements inherit it.
    p.NameSpace2 = FConfigMsgDados.GerarNSLoteRps ? p.NameSpace : std::string();
    p.Versao = AtributoVersao();
    p.IdAttr = AtributoIdLote(r.NumeroLote);
    MontarMensagemEmite(r, p);
}

// Outside the asynchronous batch mode the RPS text goes straight under the request element, with
// no batch number, issuer, count, version or Id. The modes refused in MontarPedidoEmite do not get
// this far.
void TREZoNFSeProviderABRASFv1::MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
    if (r.ModoEnvio != mdLoteAssincrono) {
        r.ArquivoEnvio = Elem1(p.Prefixo + p.TagEnvio, p.Xml, p.NameSpace);
        return;
    }
    MensagemLote(r, p);
}

// The child order matters, since the layout's schema is a fixed sequence: batch number, issuer,
// count, then the list. QuantidadeRps is counted from the same collection that MontarLoteRps
// walked to fill p.Xml, so the collection must not change between the two. Three notes in batch 12
// give NumeroLote 12 and QuantidadeRps 3.
void TREZoNFSeProviderABRASFv1::MensagemLote(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
    const std::string& P = p.Prefixo;
    const std::string& T = p.Prefixo2;
    const std::string lote = Elem1(T + "NumeroLote", Txt1(r.NumeroLote)) + IdentificacaoEmitente(T) +
                             Elem1(T + "QuantidadeRps", std::to_string(FAOwner->NotasFiscais().Count())) +
                             Elem1(T + "ListaRps", p.Xml);
    // The attribute strings are joined with no separator, so each non-empty one must start with a
    // space. The two Elem1 calls nest LoteRps inside the request element, and only the inner one
    // takes the Id and version.
    r.ArquivoEnvio = Elem1(P + p.TagEnvio, Elem1(P + "LoteRps", lote, p.NameSpace2 + p.IdAttr + p.Versao), p.NameSpace);
}

void TREZoNFSeProviderABRASFv1::LerRespostaEmite(TNFSeEmiteResponse& r) {
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        LerMensagens(raiz, r);
        r.Data = TNFSeRClass::DataPorTipo(raiz, "DataRecebimento", TipoDataRecebimento);
        // This is the value that the situation and batch queries refuse to run without.
        r.Protocolo = Texto1(raiz, "Protocolo");
    });
}

// ---------------------------------------------------------------------------
// Batch situation and batch query

void TREZoNFSeProviderABRASFv1::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
    // The protocol is the only key in this request; when it is missing, the error is recorded and
    // no message is built.
    if (r.Protocolo.empty()) {
        r.Erros.Adicionar(erros::Protocolo);
        return;
    }
    TNFSeParamsResponse p = Parametros(FConfigMsgDados.ConsultarSituacao);
    MontarMensagemConsultaSituacao(r, p);
}

void TREZoNFSeProviderABRASFv1::MontarMensagemConsultaSituacao(TNFSeConsultaSituacaoResponse& r,
                                                               TNFSeParamsResponse& p) {
    // The element name is fixed here, so a DocElemento changed in the configuration alters the
    // namespaces taken through Parametros but not this tag.
    r.ArquivoEnvio = Elem1(p.Prefixo + "ConsultarSituacaoLoteRpsEnvio",
                          Elem1(p.Prefixo + "Prestador", IdentificacaoEmitente(p.Prefixo2)) +
                              Elem1(p.Prefixo + "Protocolo", Txt1(r.Protocolo)),
                          p.NameSpace);
}

void TREZoNFSeProviderABRASFv1::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        LerMensagens(raiz, r);
        // Sucesso depends on LerMensagens having filled r.Erros, so it has to be computed after
        // that call.
        r.Sucesso = r.Erros.Empty();
        r.NumeroLote = Texto1(raiz, "NumeroLote");
        r.Situacao = Texto1(raiz, "Situacao");
        // Any error overrides the code the city returned, and the description below is taken from
        // the forced value. A reply with Situacao "4" and one error message therefore ends as "3".
        if (!r.Erros.Empty()) r.Situacao = "3";
        // The conversion requires this flag, but its result is not used: the description comes
        // from whatever value the conversion returns.
        bool ok = false;
        r.DescSituacao = SituacaoLoteRpsToDescricao(StrToSituacaoLoteRps(ok, r.Situacao));
    });
}

void TREZoNFSeProviderABRASFv1::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    if (r.Protocolo.empty()) {
        r.Erros.Adicionar(erros::Protocolo);
        return;
    }
    TNFSeParamsResponse p = Parametros(FConfigMsgDados.ConsultarLote);
    MontarMensagemConsultaLoteRps(r, p);
}

void TREZoNFSeProviderABRASFv1::MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                                              TNFSeParamsResponse& p) {
    r.ArquivoEnvio = Elem1(p.Prefixo + "ConsultarLoteRpsEnvio",
                          Elem1(p.Prefixo + "Prestador", IdentificacaoEmitente(p.Prefixo2)) +
                              Elem1(p.Prefixo + "Protocolo", Txt1(r.Protocolo)),
                          p.NameSpace);
}

// Shared by the batch query and the NFS-e query. The callback lerInf gets the Nfse element and the
// element around it, and returns false when there is no note data. That stops the loop with
// NenhumaNFSe, while notes already read stay loaded. Response fields such as NumeroNota are
// overwritten by each note, so with several notes the details of each are found in r.Resumos.
template <class R, class F>
void TREZoNFSeProviderABRASFv1::LerListaNfse(const xml::TXmlNode& raiz, R& r, F&& lerInf) {
    const xml::TXmlNode lista = raiz.Child("ListaNfse");
    if (lista.IsNull()) {
        r.Erros.Adicionar(erros::ListaNfse);
        return;
    }
    std::vector<xml::TXmlNode> comps = lista.Children("CompNfse");
    // The second spelling is tried only when the first finds nothing, so the two are never mixed
    // in one result.
    if (comps.empty()) comps = lista.Children("ComplNfse");
    if (comps.empty()) {
        r.Erros.Adicionar(erros::NenhumaNFSe);
        return;
    }
    // The elements are gathered first because ConferirNotasDaResposta takes the complete list,
    // before the loop below loads or saves any note.
    std::vector<xml::TXmlNode> tratados;
    for (const xml::TXmlNode& c : comps)
        for (const xml::TXmlNode& t : Tratados1(c)) tratados.push_back(t);
    // (every note held to its layout's groups before any is taken)
    // (a batch's notes are the company's own RPS)
    ConferirNotasDaResposta(tratados, std::is_same_v<R, TNFSeConsultaLoteRpsResponse>);
    for (const xml::TXmlNode& t : tratados) {
        // Cancellation is read before substitution because both write DescSituacao: a note that
        // was cancelled and replaced must end as "Nota Substituida".
        LerConfirmacaoCancelamento(t, r);
        LerNfseSubstituicao(t, r);
        if (!lerInf(t.Child("Nfse"), t)) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        // Set after each note that was read, replacing the situation the caller took from the
        // reply.
        r.Situacao = "4";
    }
}

void TREZoNFSeProviderABRASFv1::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    // A reply counts as "3" until it proves otherwise: the value stands if the text cannot be read
    // as expected or carries error messages. A reply without errors replaces it with
    // SituacaoLoteRps, and each note read then sets "4".
    if (!r.ArquivoRetorno.empty()) r.Situacao = "3";
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        LerMensagens(raiz, r);
        r.Sucesso = r.Erros.Empty();
        if (!r.Sucesso) return;
        r.Situacao = Texto1(raiz, "SituacaoLoteRps");
        LerListaNfse(raiz, r, [&](const xml::TXmlNode& nfse, const xml::TXmlNode& t) {
            return LerInfNfseLote(nfse, t, r);
        });
    });
}

// ---------------------------------------------------------------------------
// NFS-e by RPS

void TREZoNFSeProviderABRASFv1::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    // Only the number is checked. SerieRps and TipoRps are written as they are, so empty ones give
    // empty elements.
    if (r.NumeroRps.empty()) {
        r.Erros.Adicionar(erros::NumeroRps);
        return;
    }
    TNFSeParamsResponse p = Parametros(FConfigMsgDados.ConsultarNFSeRps);
    MontarMensagemConsultaNFSeporRps(r, p);
}

void TREZoNFSeProviderABRASFv1::MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                                                 TNFSeParamsResponse& p) {
    const std::string& T = p.Prefixo2;
    const std::string ident = Elem1(T + "Numero", Txt1(r.NumeroRps)) + Elem1(T + "Serie", Txt1(r.SerieRps)) +
                              Elem1(T + "Tipo", Txt1(r.TipoRps));
    r.ArquivoEnvio = Elem1(p.Prefixo + p.TagEnvio,
                          Elem1(p.Prefixo + "IdentificacaoRps", ident) +
                              Elem1(p.Prefixo + "Prestador", IdentificacaoEmitente(T)),
                          p.NameSpace);
}

void TREZoNFSeProviderABRASFv1::LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    // Emptied before the reply is read, so notes from earlier work are not left beside the one
    // returned, even when the query ends in an error.
    FAOwner->NotasFiscais().Clear();
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        LerMensagens(raiz, r);
        r.Sucesso = r.Erros.Empty();
        if (!r.Sucesso) return;
        xml::TXmlNode comp = raiz.Child("CompNfse");
        if (comp.IsNull()) comp = raiz.Child("ComplNfse");
        if (comp.IsNull()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        const xml::TXmlNode tc = comp.Child("tcCompNfse");
        // The checks and the status reading use the inner element when there is one, but
        // CarregarXmlNfse below gets the whole comp, so the note keeps its outer wrapper.
        const xml::TXmlNode t = tc.IsNull() ? comp : tc;
        // The note is held against the requested RPS number before anything from it is copied to
        // the response.
        ConferirNotaDoRps(t, r.NumeroRps);
        LerConfirmacaoCancelamento(t, r);
        LerNfseSubstituicao(t, r);
        // The chained lookup relies on a null node answering Child with another null node, so a
        // missing Nfse ends at the check below.
        const xml::TXmlNode inf = t.Child("Nfse").Child("InfNfse");
        if (inf.IsNull()) return;
        r.idNota = inf.Attribute("Id");
        r.NumeroNota = Texto1(inf, "Numero");
        r.CodigoVerificacao = Texto1(inf, "CodigoVerificacao");
        r.Data = TNFSeRClass::DataPorTipo(inf, "DataEmissao", TipoDataEmissao);
        TNotaFiscal* nota = CarregarXmlNfse(FAOwner->NotasFiscais().FindByNFSe(r.NumeroNota), comp);
        SalvarXmlNfse(*nota);
    });
}

// ---------------------------------------------------------------------------
// NFS-e query

void TREZoNFSeProviderABRASFv1::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
    const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
    // Metodo is set even for the query kinds refused just after, so the response still names the
    // service that was asked for.
    switch (i.tpConsulta) {
        case tcPorFaixa: r.Metodo = svConsultarNFSePorFaixa; break;
        case tcServicoPrestado: r.Metodo = svConsultarNFSeServicoPrestado; break;
        case tcServicoTomado: r.Metodo = svConsultarNFSeServicoTomado; break;
        case tcPorChave: r.Metodo = svConsultarNFSePorChave; break;
        default: r.Metodo = svConsultarNFSe; break;
    }
    if (i.tpConsulta != tcPorNumero && i.tpConsulta != tcPorPeriodo) {
        r.Erros.Adicionar(erros::ServicoNaoImplementado);
        return;
    }
    TNFSeParamsResponse p = Parametros(FConfigMsgDados.ConsultarNFSe);
    const std::string& P = p.Prefixo;
    const std::string& T = p.Prefixo2;
    std::string c;
    // Everything but digits is dropped, so "123-A" is sent as 123. If nothing remains, the number
    // filter is left out.
    const std::string numero = rtl::SomenteNumeros(i.NumeroIniNFSe);
    if (!numero.empty()) c += Elem1(P + "NumeroNfse", numero);
    // A date of 0 means not given, and the period is sent only when both ends are present. Number
    // and period are not exclusive: if both are filled in, both filters go out.
    if (i.DataInicial > 0 && i.DataFinal > 0)
        c += Elem1(P + "PeriodoEmissao", Elem1(P + "DataInicial", rtl::FormatDateTime("yyyy-mm-dd", i.DataInicial)) +
                                            Elem1(P + "DataFinal", rtl::FormatDateTime("yyyy-mm-dd", i.DataFinal)));
    // The taker's municipal registration is considered only together with a CPF or CNPJ; on its
    // own it sends nothing.
    if (!i.CNPJCPFTomador.empty())
        c += Elem1(P + "Tomador", Elem1(T + "CpfCnpj", GetCpfCnpj(i.CNPJCPFTomador, T)) + GetInscMunic(i.IMTomador, T));
    if (!i.CNPJCPFIntermediario.empty()) {
        std::string x;
        if (!i.RazaoIntermediario.empty()) x += Elem1(T + "RazaoSocial", Txt1(i.RazaoIntermediario));
        x += Elem1(T + "CpfCnpj", GetCpfCnpj(i.CNPJCPFIntermediario, T)) + GetInscMunic(i.IMIntermediario, T);
        c += Elem1(P + "IntermediarioServico", x);
    }
    // The filters travel in p.Xml, and MontarMensagemConsultaNFSe places them after Prestador.
    p.Xml = c;
    MontarMensagemConsultaNFSe(r, p);
}

void TREZoNFSeProviderABRASFv1::MontarMensagemConsultaNFSe(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) {
    r.ArquivoEnvio = Elem1(p.Prefixo + p.TagEnvio, Elem1(p.Prefixo + "Prestador", IdentificacaoEmitente(p.Prefixo2)) + p.Xml,
                          p.NameSpace);
}

void TREZoNFSeProviderABRASFv1::LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
    FAOwner->NotasFiscais().Clear();
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        LerMensagens(raiz, r);
        LerListaNfse(raiz, r, [&](const xml::TXmlNode& nfse, const xml::TXmlNode& t) {
            return LerInfNfseConsulta(nfse, t, r);
        });
    });
}

// ---------------------------------------------------------------------------
// Shared answer reading

bool TREZoNFSeProviderABRASFv1::LerInfNfse(const xml::TXmlNode& nfse, const xml::TXmlNode& retornado,
                                           TNFSeWebserviceResponse& r, std::string& codigoVerificacao) {
    // Copies one note to the response and to a new summary entry, then loads it into the
    // collection and saves it. The verification code goes out through a reference because r is the
    // base response type; LerInfNfseLote and LerInfNfseConsulta each pass the field of their own
    // type.
    const xml::TXmlNode inf = nfse.Child("InfNfse");
    // Leaving before Resumos.New keeps an empty summary entry from being created; the caller turns
    // false into NenhumaNFSe.
    if (inf.IsNull()) return false;
    const std::string numero = Texto1(inf, "Numero");
    const std::string codigo = Texto1(inf, "CodigoVerificacao");
    const xml::TXmlNode ident = inf.Child("IdentificacaoRps");
    const std::string numeroRps = Texto1(ident, "Numero");
    const std::string serieRps = Texto1(ident, "Serie");
    TNFSeResumoCollectionItem& resumo = r.Resumos.New();
    resumo.NumeroNota = r.NumeroNota = numero;
    resumo.CodigoVerificacao = codigoVerificacao = codigo;
    resumo.NumeroRps = r.NumeroRps = numeroRps;
    resumo.SerieRps = r.SerieRps = serieRps;
    int64_t rps = 0;
    // The conversion only decides which lookup to use. An RPS number of "15" searches by RPS with
    // the original text, while "", "0" or a non-numeric value gives 0 and searches by the NFS-e
    // number instead.
    if (!rtl::TryStrToInt64(numeroRps, rps)) rps = 0;
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    TNotaFiscal* nota = rps > 0 ? notas.FindByRps(numeroRps) : notas.FindByNFSe(numero);
    // The result is dereferenced at once, so CarregarXmlNfse must return a note even when the
    // lookup found none.
    nota = CarregarXmlNfse(nota, retornado);
    SalvarXmlNfse(*nota);
    // Read after saving, so that a file name assigned during the save reaches the summary.
    resumo.NomeArq = nota->NomeArq;
    return true;
}

bool TREZoNFSeProviderABRASFv1::LerInfNfseLote(const xml::TXmlNode& nfse, const xml::TXmlNode& retornado,
                                               TNFSeConsultaLoteRpsResponse& r) {
    return LerInfNfse(nfse, retornado, r, r.CodigoVerificacao);
}

bool TREZoNFSeProviderABRASFv1::LerInfNfseConsulta(const xml::TXmlNode& nfse, const xml::TXmlNode& retornado,
                                                   TNFSeConsultaNFSeResponse& r) {
    return LerInfNfse(nfse, retornado, r, r.CodigoVerificacao);
}

void TREZoNFSeProviderABRASFv1::LerConfirmacaoCancelamento(const xml::TXmlNode& e, TNFSeWebserviceResponse& r) {
    const xml::TXmlNode canc = e.Child("NfseCancelamento");
    if (canc.IsNull()) return;
    xml::TXmlNode conf = canc.Child("Confirmacao");
    // Cities name this group in two ways, and the date inside it as well; each second name is a
    // fallback for the first.
    if (conf.IsNull()) conf = canc.Child("ConfirmacaoCancelamento");
    const xml::TXmlNode inf = conf.Child("InfConfirmacaoCancelamento");
    if (!inf.IsNull()) {
        r.DataCanc = TNFSeRClass::DataPorTipo(inf, "DataHora", TipoDataHoraCancelamento);
        // A date of 0 stands for absent or unread, which is what triggers the other field name.
        if (r.DataCanc == 0) r.DataCanc = TNFSeRClass::DataPorTipo(inf, "DataHoraCancelamento", TipoDataHoraCancelamento);
        r.NfseCancelada = TNFSeRClass::Logico(inf, "Sucesso");
    }
    // A cancellation group resets the description even if it confirms nothing. The text is set
    // again only when there is both a date and a true Sucesso.
    r.DescSituacao.clear();
    if (r.DataCanc > 0 && r.NfseCancelada) r.DescSituacao = "Nota Cancelada";
}

void TREZoNFSeProviderABRASFv1::LerNfseSubstituicao(const xml::TXmlNode& e, TNFSeWebserviceResponse& r) {
    const xml::TXmlNode subst = e.Child("NfseSubstituicao");
    if (subst.IsNull()) return;
    r.NumNotaSubstituidora = Texto1(subst.Child("SubstituicaoNfse"), "NfseSubstituidora");
    // Overwrites a "Nota Cancelada" set just before for the same note; without a replacing number
    // the description is left alone.
    if (!r.NumNotaSubstituidora.empty()) r.DescSituacao = "Nota Substituida";
}

void TREZoNFSeProviderABRASFv1::LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r,
                                                  std::string_view mensagem, std::string_view lista) {
    // The list is looked up under the requested name, then under two other spellings, and at last
    // the root itself is used, for replies that hang the messages directly on it. The first group
    // found is the only one searched.
    xml::TXmlNode grupo = raiz.Child(lista);
    if (grupo.IsNull()) grupo = raiz.Child("ListaMensagemRetornoLote");
    if (grupo.IsNull()) grupo = raiz.Child("Listamensagemretorno");
    if (grupo.IsNull()) grupo = raiz;
    std::vector<xml::TXmlNode> itens = grupo.Children(mensagem);
    if (itens.empty()) itens = grupo.Children("tcMensagemRetorno");
    for (const xml::TXmlNode& i : itens) {
        const std::string texto = Texto1(i, "Mensagem");
        // The message text decides whether an item counts: one with a Codigo but an empty Mensagem
        // is skipped.
        if (!texto.empty()) r.Erros.Adicionar(Texto1(i, "Codigo"), texto, Texto1(i, "Correcao"));
    }
}

// ---------------------------------------------------------------------------
// Cancellation

void TREZoNFSeProviderABRASFv1::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    const TInfCancelamento& i = *r.InfCancelamento;
    // These checks stop at the first problem, unlike those for emission, so one call reports a
    // single missing field.
    if (i.NumeroNFSe.empty()) {
        r.Erros.Adicionar(erros::NumeroNFSe);
        return;
    }
    if (i.CodCancelamento.empty()) {
        r.Erros.Adicionar(erros::CodCancelamento);
        return;
    }
    const TEmitenteConfNFSe& emit = FAOwner->Configuracoes().Geral().Emitente;
    TNFSeParamsResponse p = Parametros(FConfigMsgDados.CancelarNFSe);
    p.IdAttr = AtributoIdCancelamento(rtl::CaracteresCPFCNPJ(emit.CNPJ), rtl::SomenteNumeros(emit.InscMun), i.NumeroNFSe);
    // The reason is sent only where the configuration demands it. Elsewhere p.Motivo stays empty
    // and a reason given by the user does not appear in the request.
    if (FConfigGeral.CancelamentoExigeMotivo) {
        if (i.MotCancelamento.empty()) {
            r.Erros.Adicionar(erros::MotCancelamento);
            return;
        }
        p.Motivo = Elem1(p.Prefixo2 + "MotivoCancelamento", Txt1(rtl::Trim(i.MotCancelamento)));
    }
    MontarMensagemCancelaNFSe(r, p);
}

void TREZoNFSeProviderABRASFv1::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) {
    const std::string& T = p.Prefixo2;
    const TInfCancelamento& i = *r.InfCancelamento;
    const std::string ident = Elem1(T + "Numero", Txt1(i.NumeroNFSe)) + IdentificacaoEmitente(T) +
                              Elem1(T + "CodigoMunicipio", Txt1(FConfigGeral.CodIBGE));
    // The Id attribute belongs on this element. When the city echoes the request,
    // LerRespostaCancelaNFSe reads the Id back from the same element and uses it to name the saved
    // file.
    const std::string inf = Elem1(T + "InfPedidoCancelamento",
                                 Elem1(T + "IdentificacaoNfse", ident) +
                                     Elem1(T + "CodigoCancelamento", Txt1(i.CodCancelamento)) + p.Motivo,
                                 p.IdAttr);
    r.ArquivoEnvio = Elem1(p.Prefixo + "CancelarNfseEnvio", Elem1(p.Prefixo + "Pedido", inf), p.NameSpace);
}

void TREZoNFSeProviderABRASFv1::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        LerMensagens(raiz, r);
        xml::TXmlNode ret = raiz.Child("Cancelamento");
        if (ret.IsNull()) ret = raiz.Child("RetCancelamento");
        if (ret.IsNull()) {
            // (a refusal is the city's own list: X209 only where it gave none)
            if (r.Erros.Empty()) r.Erros.Adicionar(erros::RetCancelamento);
            return;
        }
        const xml::TXmlNode canc = ret.Child("NfseCancelamento");
        // Some replies add one more level; stepping into it lets the rest of the method treat both
        // shapes alike.
        if (!canc.IsNull()) ret = canc;
        const xml::TXmlNode conf = ret.Child("Confirmacao");
        if (conf.IsNull()) {
            r.Erros.Adicionar("X204", "Confirmação do Cancelamento não encontrada.");
            return;
        }
        TRetCancelamento& rc = *r.RetCancelamento;
        // The city's confirmation or nothing: a success it does not state,
        // or states false, or a cancellation without its date confirms
        // nothing, and the note stays authorised.
        const auto naoConfirmado = [&](const std::string& motivo) {
            rc.Situacao.clear();
            r.Erros.Adicionar("X204", "O provedor não confirmou o cancelamento: " + motivo +
                                          "; a NFS-e continua autorizada.");
        };
        const xml::TXmlNode infConf = conf.Child("InfConfirmacaoCancelamento");
        // These reads cover replies that put the date directly under Confirmacao, under either
        // name.
        rc.DataHora = TNFSeRClass::DataPorTipo(conf, "DataHoraCancelamento", TipoDataHoraCancelamento);
        if (rc.DataHora == 0) rc.DataHora = TNFSeRClass::DataPorTipo(conf, "DataHora", TipoDataHoraCancelamento);
        if (!infConf.IsNull()) {
            rc.Sucesso = Texto1(infConf, "Sucesso");
            // Accepted values are "true" in any letter case and "1", with surrounding blanks
            // ignored: " True " passes, while "false", "0" and an empty value do not.
            if (!rtl::SameText(rtl::Trim(rc.Sucesso), "true") && rtl::Trim(rc.Sucesso) != "1") {
                naoConfirmado(rc.Sucesso.empty() ? "a confirmação não traz o campo Sucesso"
                                                 : "Sucesso=" + rtl::Trim(rc.Sucesso));
                return;
            }
            // With the inner group present its own DataHora is decisive and replaces the date read
            // above, even when it is missing and gives 0, which the next check then rejects.
            rc.DataHora = TNFSeRClass::DataPorTipo(infConf, "DataHora", TipoDataHoraCancelamento);
        }
        if (rc.DataHora <= 0) {
            naoConfirmado(infConf.IsNull() ? "a confirmação não traz o campo DataHoraCancelamento"
                                           : "a confirmação não traz o campo DataHora");
            return;
        }
        // Provisional at this point: the number comparison further down clears it again if the
        // confirmation is for another note.
        rc.Situacao = "Cancelado";
        const xml::TXmlNode infPedido = conf.Child("Pedido").Child("InfPedidoCancelamento");
        // The echoed request is optional. Without it there is no Id to name a file with, so
        // reading ends here with Situacao already set.
        if (infPedido.IsNull()) return;
        rc.Pedido.InfID.ID = infPedido.Attribute(NomeAtributoId());
        rc.Pedido.CodigoCancelamento = Texto1(infPedido, "CodigoCancelamento");
        const xml::TXmlNode ident = infPedido.Child("IdentificacaoNfse");
        if (ident.IsNull()) return;
        TIdentificacaoNfse& in = rc.Pedido.IdentificacaoNfse;
        in.Numero = Texto1(ident, "Numero");
        in.Cnpj = Texto1(ident, "Cnpj");
        in.InscricaoMunicipal = Texto1(ident, "InscricaoMunicipal");
        in.CodigoMunicipio = Texto1(ident, "CodigoMunicipio");
        // (the confirmation is the NFS-e asked for: another's cancels nothing here)
        if (!MesmoNumeroNFSe(in.Numero, r.InfCancelamento->NumeroNFSe)) {
            // Undoes the "Cancelado" set above, so a caller that looks at Situacao alone does not
            // take the requested note as cancelled.
            rc.Situacao.clear();
            r.Erros.Adicionar("X204", "O provedor confirmou o cancelamento da NFS-e " + rtl::Trim(in.Numero) +
                                          ", não o da NFS-e " + rtl::Trim(r.InfCancelamento->NumeroNFSe) +
                                          " pedida; a NFS-e continua autorizada.");
            return;
        }
        if (infConf.IsNull()) return;
        // The root attributes of the sent message are carried to the new root because the
        // fragments cut out below may use prefixes declared there; without them the saved XML
        // could not be parsed with namespaces.
        std::string atributos = AtributosInicio(r.ArquivoEnvio, "CancelarNfseEnvio");
        // The saved document pairs the Pedido as it was sent with the confirmation as it came
        // back, both cut from the original texts rather than rebuilt from parsed nodes.
        const std::string documento = "<Cancelamento" + atributos + ">" + ElementoComTags(r.ArquivoEnvio, "Pedido") +
                                      ExtrairConteudoTag(r.ArquivoRetorno, "InfConfirmacaoCancelamento", true, true) +
                                      "</Cancelamento>";
        // An Id of "C7" gives the name "C7-procCancNFSe".
        SalvarXmlCancelamento(rc.Pedido.InfID.ID + "-procCancNFSe", documento);
    });
}

// ---------------------------------------------------------------------------
// Substitution

void TREZoNFSeProviderABRASFv1::MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
    // The error is recorded before NaoImplementado is called, so it stands in the response however
    // that call ends.
    r.Erros.Adicionar(erros::ServicoNaoImplementado);
    NaoImplementado();
}

}  // namespace quarv::nfse
