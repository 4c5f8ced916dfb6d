// SpeedGov, Publica, MetropolisWeb and Lexsom: the ABRASF 1.00 messages of
// the base in SOAP wrappers of their own.
//
// SpeedGov: every message in a namespace of its own on the host the
// provider section gives (ProXMLNameSpace), the message under "p:", the RPS
// under "p1:", the fixed header "p:cabecalho" version 1; the operation
// "nfse:<op>" holds "header" and "parameters". Publica: its namespace on
// every message, "ns2:<op>" holding "XML" with the message in CDATA, the
// single emission (GerarNfse), a range query of its own, the cancellation
// with its reason and the NFS-e numbers on 15 digits, and the payment
// conditions in its RPS. MetropolisWeb: "end:<op>" holding the ABRASF request
// pair. Lexsom: its own operation names, the message unchanged in "xml".
#include <array>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// A URI on the host of the city table ("<host>/<arquivo>").
std::string NoHost(std::string host, std::string_view arquivo) {
    return JuntarUrl(host, "/" + std::string(arquivo));
}

}  // namespace

// ---------------------------------------------------------------------------
// SpeedGov


class TNFSeW_SpeedGov : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_SpeedGov"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        // Has to stay equal to the PrefixoTS the provider sets below: the writer puts this prefix
        // on the elements of the RPS, and the message declares it with the namespace of the types.
        PrefixoElementos = PrefixoNameSpace = "p1";
    }
};

// Adds nothing to the ABRASF reader; it gives this provider a reader type of its own to hand to
// QUARV_CRIADORES_MEMBRO.
class TNFSeR_SpeedGov : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceSpeedGov : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Prefixos});
    }

protected:
    // Builds the body of one SOAP call from the header and the message, both already finished XML,
    // and lists the elements to look for in the answer. The caller learns from the result whether
    // the service has an operation at all.
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASFv1(s);
        // An empty action name means that ABRASF 1.00 has no operation for this service, so
        // nothing is put in c and the call is reported as not available.
        if (n.Acao.empty()) return false;
        // Escaped in full, so that an "&" of a text stays an entity of the message.
        c.Corpo = Elemento("nfse:" + std::string(n.Acao),
                           Elemento("header", Carregar(cab, cgEscapado)) + Elemento("parameters", Carregar(msg, cgEscapado)));
        // The wrapper is in the ABRASF namespace shared by all cities; only the header and the
        // message inside it carry the namespaces on the city's host.
        c.NameSpaces = {DeclaracaoNS("nfse", NameSpaceABRASFv1)};
        // The batch answers with an element named after the operation.
        c.Respostas = {"return", s == svRecepcionar ? std::string("RecepcionarLoteRpsResposta") : std::string(n.Resposta)};
        return true;
    }
};

class TREZoNFSeProviderSpeedGov : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    // The base configuration runs first, so that the assignments after it replace its defaults;
    // called later, it could undo them.
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.UseCertificateHTTP = false;
        // The host depends on the environment: the city table is asked for its test or its
        // production namespace. Everything below is derived from this one value, header included.
        const std::string host = XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this));
        TConfigMsgDados& m = FConfigMsgDados;
        // Each message gets a namespace made of the host and its schema file name, so the batch is
        // in "host/enviar_lote_rps_envio_v1.xsd". The RPS has the namespace of the shared types,
        // which goes with the prefix "p1".
        m.XmlRps.xmlns = NoHost(host, "tipos_v1.xsd");
        m.LoteRps.xmlns = NoHost(host, "enviar_lote_rps_envio_v1.xsd");
        m.ConsultarSituacao.xmlns = NoHost(host, "consultar_situacao_lote_rps_envio_v1.xsd");
        m.ConsultarLote.xmlns = NoHost(host, "consultar_lote_rps_envio_v1.xsd");
        m.ConsultarNFSeRps.xmlns = NoHost(host, "consultar_nfse_rps_envio_v1.xsd");
        m.ConsultarNFSe.xmlns = NoHost(host, "consultar_nfse_envio_v1.xsd");
        m.CancelarNFSe.xmlns = NoHost(host, "cancelar_nfse_envio_v1.xsd");
        // The header text below writes the prefix "p" out by hand, so a change here does not reach
        // it.
        m.Prefixo = "p";
        m.PrefixoTS = "p1";
        // The header is fixed text except for the host. That comes from configuration and stands
        // inside an attribute, hence the attribute escaping.
        m.DadosCabecalho = "<p:cabecalho versao=\"1\" xmlns:p=\"" + xml::EscapeAttribute(NoHost(host, "cabecalho_v1.xsd")) +
                           "\"><versaoDados>1</versaoDados></p:cabecalho>";
        // Marks every operation first; the assignments that follow then take the marker off the
        // ones SpeedGov offers. In the reverse order the file names would be lost.
        SetSchemas("***");
        TConfigSchemas& s = FConfigSchemas;
        // These file names are the same ones that end the namespaces above, so the two lists
        // change together.
        s.Recepcionar = "enviar_lote_rps_envio_v1.xsd";
        s.ConsultarSituacao = "consultar_situacao_lote_rps_envio_v1.xsd";
        s.ConsultarLote = "consultar_lote_rps_envio_v1.xsd";
        s.ConsultarNFSeRps = "consultar_nfse_rps_envio_v1.xsd";
        s.ConsultarNFSe = "consultar_nfse_envio_v1.xsd";
        s.CancelarNFSe = "cancelar_nfse_envio_v1.xsd";
        // Its schemas are not carried: only the operations left at "***" are refused.
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SpeedGov, TNFSeR_SpeedGov, TREZoNFSeXWebserviceSpeedGov)
};

// ---------------------------------------------------------------------------
// Publica

namespace {

// Maps each service to its operation element and to the root of its answer; a service without a
// row is refused by MontarChamada. The query of notes has the range operation, since
// MontarPedidoConsultaNFSe builds nothing but range requests. The array size is written out: with
// a row removed and the size kept, an empty entry would remain and be searched too.
constexpr std::array<TOperacaoMembro, 7> OperacoesPublica{{
    {svRecepcionar, "RecepcionarLoteRps", {}, "EnviarLoteRpsResposta"},
    {svGerarNFSe, "GerarNfse", {}, "GerarNfseResposta"},
    {svConsultarSituacao, "ConsultarSituacaoLoteRps", {}, "ConsultarSituacaoLoteRpsResposta"},
    {svConsultarLote, "ConsultarLoteRps", {}, "ConsultarLoteRpsResposta"},
    {svConsultarNFSeRps, "ConsultarNfsePorRps", {}, "ConsultarNfseResposta"},
    {svConsultarNFSe, "ConsultarNfseFaixa", {}, "ConsultarNfseFaixaResposta"},
    {svCancelarNFSe, "CancelarNfse", {}, "CancelarNfseResposta"},
}};

// An NFS-e number on the 15 digits Publica expects (0 when not a number).
std::string Numero15(const std::string& numero) {
    int64_t n = 0;
    // Text that is not a number, a value beyond 64 bits and a negative one all end as 0. The reset
    // is explicit, so the result does not depend on what a failed conversion leaves in n.
    if (!rtl::TryStrToInt64(rtl::Trim(numero), n) || n < 0) n = 0;
    std::string r = std::to_string(n);
    // " 123 " becomes "000000000000123". The size test is needed because the subtraction is
    // unsigned: with 16 digits, 15 - 16 would wrap to a huge count. Longer numbers are therefore
    // returned whole, never cut.
    if (r.size() < 15) r.insert(0, 15 - r.size(), '0');
    return r;
}

}  // namespace

// The ABRASF writer with the payment conditions added. EscreverCondicaoPagamento makes the group
// and takes its contents from EscreverParcelas.
class TNFSeW_Publica : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_Publica"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        DividirAliquotaSalvoParametro();
        OcorrenciaCodigoCnae = OcorrenciaCodigoTributacaoMunicipio = OcorrenciaRegimeEspecialTributacao = -1;
        OcorrenciaInformacoesComplementares = 0;
    }
    // The instalments, when there are any.
    TNo EscreverCondicaoPagamento() override {
        // A null node stands for no group, so an RPS without instalments does not carry an empty
        // "CondicaoPagamento".
        if (FNFSe->CondicaoPagamento.Parcelas.Count() == 0) return nullptr;
        TNo e = CriarElemento("CondicaoPagamento");
        // The nodes are moved into the group, which owns them from here on; the temporary list is
        // left with nothing usable.
        for (TNo& p : EscreverParcelas()) e->Adicionar(std::move(p));
        // Only an alert: with 11 instalments all 11 are written, and the caller is told that the
        // limit of 10 is passed.
        if (FNFSe->CondicaoPagamento.Parcelas.Count() > 10)
            AdicionarAlerta("#54", "Parcelas", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
        return e;
    }
    // Makes one "Parcelas" element for each instalment, in the order of the collection. The
    // element name is plural although it holds a single instalment, and TNFSeR_Publica reads the
    // same four fields back.
    TNos EscreverParcelas() override {
        TNos r;
        const TParcelasCollection& parcelas = FNFSe->CondicaoPagamento.Parcelas;
        for (int i = 0; i < parcelas.Count(); ++i) {
            const TParcelasCollectionItem& p = parcelas[i];
            TNo e = CriarElemento("Parcelas");
            e->Adicionar(AdicionarCampo(fkStr, "#55", "Condicao", 1, 15, 1, FProvedor->CondicaoPagToStr(p.Condicao), ""));
            e->Adicionar(AdicionarCampo(fkStr, "#56", "Parcela", 1, 3, 1, p.Parcela, ""));
            e->Adicionar(AdicionarCampo(fkDe2, "#57", "Valor", 1, 18, 1, p.Valor, ""));
            e->Adicionar(AdicionarCampo(fkDat, "#58", "DataVencimento", 10, 10, 1, p.DataVencimento, ""));
            r.push_back(std::move(e));
        }
        return r;
    }
};

// Reads the payment conditions back from both documents that can hold them, the NFS-e and the RPS,
// after the ABRASF reader has filled the rest of the note.
class TNFSeR_Publica : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeR_Publica"; }
    void ExtrairInfNfse(const TNo& nfse) override {
        TNFSeR_ABRASFv1::ExtrairInfNfse(nfse);
        // The base is given the outer element, while the conditions are inside "InfNfse", hence
        // the step down before reading them.
        LerCondicaoPagamento(nfse.Child("InfNfse"));
    }
    bool ExtrairInfRps(const TNo& raiz) override {
        // The result of the base is kept and returned as it is: missing payment conditions do not
        // make the reading of an RPS fail.
        const bool r = TNFSeR_ABRASFv1::ExtrairInfRps(raiz);
        LerCondicaoPagamento(raiz.Child("InfRps"));
        return r;
    }

private:
    void LerCondicaoPagamento(const TNo& e) {
        const TNo g = e.Child("CondicaoPagamento");
        // The group is optional; without it the collection stays as it was.
        if (g.IsNull()) return;
        for (const TNo& x : g.Children("Parcelas")) {
            // New appends to the note's collection, so each repeated "Parcelas" element becomes
            // one more item and the order of the document is kept.
            TParcelasCollectionItem& p = FNFSe->CondicaoPagamento.Parcelas.New();
            bool ok = false;
            p.Condicao = FProvedor->StrToCondicaoPag(ok, Texto(x, "Condicao"));
            p.Parcela = Texto(x, "Parcela");
            p.Valor = Moeda(x, "Valor");
            p.DataVencimento = DataPorTipo(x, "DataVencimento", fkDat);
        }
    }
};

class TREZoNFSeXWebservicePublica : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Quebras, Entidades, Declaracao, Espacos, Prefixos});
    }

protected:
    // The header argument has no name because Publica takes none: the operation holds the message
    // alone.
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoMembro* o = OperacaoDaTabela(OperacoesPublica, s);
        if (!o) return false;
        // CDATA carries the message as text with its markup unescaped, so the receiver gets the
        // signed XML as it was written.
        c.Corpo = Elemento("ns2:" + std::string(o->Elemento), Elemento("XML", Carregar(msg, cgCDATA)));
        c.NameSpaces = {DeclaracaoNS("ns2", xml::EscapeAttribute(NameSpaceCidade()))};
        c.Respostas = {"return", std::string(o->Resposta)};
        return true;
    }
};

// Builds on the provider with single emission. It replaces the query request with Publica's range
// query, moves the signature of three queries after signing, and reads the answers whose layout
// differs.
class TREZoNFSeProviderPublica : public TREZoNFSeProviderABRASFv1Unitario {
public:
    using TREZoNFSeProviderABRASFv1Unitario::TREZoNFSeProviderABRASFv1Unitario;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1Unitario::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.Identificador = "id";
        g.UseCertificateHTTP = false;
        g.CancelamentoExigeMotivo = true;
        g.ServicosDisponibilizados.EnviarUnitario = true;
        TConfigAssinar& a = FConfigAssinar;
        // The query by RPS is signed like the others but has no signing override below, so its
        // signature stays where the base puts it.
        a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = true;
        a.ConsultarNFSePorFaixa = a.CancelarNFSe = a.LoteGerarNFSe = true;
        // Publica's own namespace, that of its published schema, unless the
        // city's table names another.
        const std::string ns = XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this));
        // Sets one namespace for all messages, unlike SpeedGov with one for each. It comes after
        // the base configuration, which would otherwise have the last word.
        SetXmlNameSpace(ns.empty() ? "http://www.publica.inf.br" : ns);
        FConfigWebServices.AtribVersao = "versao";
        TConfigMsgDados& m = FConfigMsgDados;
        // Queries by number and by range share one root, the same that MontarPedidoConsultaNFSe
        // writes by hand; the signing configuration and that text must name the same element.
        m.ConsultarNFSe.DocElemento = m.ConsultarNFSePorFaixa.DocElemento = "ConsultarNfseFaixaEnvio";
        // With no inner element named, the signature is that of the whole request, which is what
        // the move after "Prestador" relies on.
        m.ConsultarNFSe.InfElemento.clear();
        m.ConsultarNFSePorFaixa.InfElemento.clear();
        // In the single emission it is the RPS itself that is signed: "InfRps" is the signed
        // element and "Rps" the one around it.
        m.GerarNFSe.InfElemento = "InfRps";
        m.GerarNFSe.DocElemento = "Rps";
        // Every message is validated against Publica's published schema,
        // installed beside the programs.
        UsarSchemasPublicados("Publica/3", "schema_nfse_v03.xsd");
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Publica, TNFSeR_Publica, TREZoNFSeXWebservicePublica)

    std::string NaturezaOperacaoToDescricao(TnfseNaturezaOperacao v) override {
        // One operation nature has a wording of its own here; the others keep the ABRASF
        // description.
        if (v == no511) return "511 - ISS devido para outro município (Simples Nacional)";
        return TREZoNFSeProviderABRASFv1::NaturezaOperacaoToDescricao(v);
    }

    // The single emission returns its notes.
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        // Only the single emission brings notes in its answer; batch modes go on to the ABRASF
        // reading.
        if (r.ModoEnvio != mdGerarNFSe) {
            TREZoNFSeProviderABRASFv1::LerRespostaEmite(r);
            return;
        }
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerEmissaoComNotas(*this, raiz, r);
        });
    }

    // The range query of Publica: the numbers on 15 digits (a period query
    // is sent with its numbers).
    void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override {
        TInfConsultaNFSe& i = *r.InfConsultaNFSe;
        // This service selects the "ConsultarNfseFaixa" row of OperacoesPublica, whatever the kind
        // of query asked for.
        r.Metodo = svConsultarNFSe;
        // Other kinds of query cannot be expressed as a range of numbers; they get an error and no
        // request text.
        if (i.tpConsulta != tcPorNumero && i.tpConsulta != tcPorFaixa && i.tpConsulta != tcPorPeriodo) {
            r.Erros.Adicionar(erros::ServicoNaoImplementado);
            return;
        }
        // The padded numbers are stored back in the query data, so whoever reads it later sees
        // them too. A range from "5" to "12" goes out as "000000000000005" to "000000000000012".
        i.NumeroIniNFSe = Numero15(i.NumeroIniNFSe);
        i.NumeroFinNFSe = Numero15(i.NumeroFinNFSe);
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        const std::string& ns = FConfigMsgDados.ConsultarNFSe.xmlns;
        // The configured CNPJ is escaped as text; the two numbers need no escaping, since Numero15
        // leaves digits only. The namespace attribute is written only when there is one, so that
        // no empty xmlns appears.
        r.ArquivoEnvio = Elemento("ConsultarNfseFaixaEnvio",
                                  Elemento("Prestador", Elemento("Cnpj", xml::EscapeText(e.CNPJ)) + GetInscMunic(e.InscMun)) +
                                      Elemento("Faixa", Elemento("NumeroNfseInicial", i.NumeroIniNFSe) +
                                                            Elemento("NumeroNfseFinal", i.NumeroFinNFSe)),
                                  ns.empty() ? "" : " xmlns=\"" + xml::EscapeAttribute(ns) + "\"");
    }

    // The schema of the range, batch and batch-situation queries wants
    // their signature right after "Prestador": the enveloped signature of
    // the whole request is moved there, which leaves what it signs unchanged.
    void AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override {
        // Signing comes first, because the signature to be moved exists only afterwards. If the
        // base adds none, the move finds nothing and the request stays as it is.
        TREZoNFSeProviderABRASFv1Unitario::AssinarPedidoConsultaNFSe(r);
        AssinaturaAposPrestador(r.ArquivoEnvio);
    }
    void AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        TREZoNFSeProviderABRASFv1Unitario::AssinarPedidoConsultaLoteRps(r);
        AssinaturaAposPrestador(r.ArquivoEnvio);
    }
    void AssinarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override {
        TREZoNFSeProviderABRASFv1Unitario::AssinarPedidoConsultaSituacao(r);
        AssinaturaAposPrestador(r.ArquivoEnvio);
    }

private:
    // Moves the first signature of x to just behind the first "Prestador". It works on the text,
    // adding no white space or line break, because the digest covers everything around the
    // signature.
    static void AssinaturaAposPrestador(std::string& x) {
        // The space after the name matters: it matches an opening tag with attributes and not
        // "SignatureValue" or "SignatureMethod". A signature with a namespace prefix is not
        // matched either.
        const size_t a = x.find("<Signature ");
        const size_t b = a == std::string::npos ? a : x.find("</Signature>", a);
        const size_t prestador = x.find("</Prestador>");
        // Leaves the text alone when a part is missing or when the signature already stands before
        // the end of "Prestador". The test also guarantees that the insertion point lies before
        // the erased part.
        if (b == std::string::npos || prestador == std::string::npos || prestador > a) return;
        // Both closing tags are 12 characters long, which is where each 12 comes from.
        const std::string assinatura = x.substr(a, b + 12 - a);
        x.erase(a, b + 12 - a);
        // Erasing behind the insertion point does not shift it: with the closing tag of
        // "Prestador" at 100, the signature goes in at 112 both before and after the erase.
        x.insert(prestador + 12, assinatura);
    }

public:

    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        // An empty number is left empty: Numero15 would turn it into fifteen zeros, and a missing
        // number could no longer be told from a given one.
        if (!r.InfCancelamento->NumeroNFSe.empty())
            r.InfCancelamento->NumeroNFSe = Numero15(r.InfCancelamento->NumeroNFSe);
        TREZoNFSeProviderABRASFv1::MontarPedidoCancelaNFSe(r);
    }

    // The NFS-e by RPS: the cancellation told by "NfseCancelamento/Confirmacao/DataHora",
    // the link decoded.
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        // The list is emptied before reading, so that it holds only what this query returns, and
        // nothing if it fails.
        Componente().NotasFiscais().Clear();
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            // The messages are taken before the note is looked for, so the reasons given by the
            // service are kept when there is no note; the "no NFS-e" error is then added to them.
            LerMensagens(raiz, r);
            xml::TXmlNode comp = raiz.Child("ListaNfse").Child("CompNfse");
            // The note can come in a list or directly under the root, there with the element name
            // "ComplNfse".
            if (comp.IsNull()) comp = raiz.Child("ComplNfse");
            if (comp.IsNull()) {
                r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
            const xml::TXmlNode tc = comp.Child("tcCompNfse");
            // An optional "tcCompNfse" level may surround the parts; from here on t is the element
            // that directly holds "Nfse" and "NfseCancelamento", whichever form was sent.
            const xml::TXmlNode t = tc.IsNull() ? comp : tc;
            const xml::TXmlNode conf = t.Child("NfseCancelamento").Child("Confirmacao");
            // The chain of Child calls goes on through absent elements, so this single test covers
            // a missing cancellation, confirmation or date.
            if (!conf.Child("DataHora").IsNull()) {
                r.Data = TNFSeRClass::DataPorTipo(conf, "DataHora", TipoDataHoraCancelamento);
                r.DescSituacao = "Nota Cancelada";
            }
            const xml::TXmlNode nfse = t.Child("Nfse");
            // Without the note itself, the answer keeps what was read of the cancellation and
            // nothing is loaded or saved.
            if (nfse.IsNull()) return;
            const xml::TXmlNode inf = nfse.Child("InfNfse");
            r.idNota = rtl::Trim(inf.Attribute("id"));
            r.NumeroNota = TNFSeRClass::Texto(inf, "Numero");
            r.Link = Substituir(TNFSeRClass::Texto(inf, "LinkVisualizacaoNfse"), "&amp;", "&");
            r.CodigoVerificacao = TNFSeRClass::Texto(inf, "CodigoVerificacao");
            r.Data = TNFSeRClass::DataPorTipo(inf, "DataEmissao", TipoDataEmissao);
            // The note is loaded from the outer element and not from t, so an optional inner level
            // stays part of what is passed on.
            TNotaFiscal* nota = CarregarXmlNfse(nullptr, comp);
            SalvarXmlNfse(*nota);
        });
    }
};

// ---------------------------------------------------------------------------
// MetropolisWeb


class TNFSeW_MetropolisWeb : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_MetropolisWeb"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        DividirAliquotaSalvoParametro();
        OcorrenciaAliquota = 1;
    }
};

// Differs from the ABRASF reader in one step, taken on the raw text before it is parsed.
class TNFSeR_MetropolisWeb : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
    // The carriage-return reference is the line separator: kept as text
    // through the decoding, so that the reader turns it into a line break.
    bool LerXml() override {
        // A parser would turn the reference into a bare carriage return. With its "&" escaped once
        // more, "a&amp;#xd;b" is decoded to the text "a&#xd;b", which holds the configured
        // separator. This has to come before the base parses Arquivo.
        Arquivo = Substituir(std::move(Arquivo), "&#xd;", "&amp;#xd;");
        return TNFSeR_ABRASFv1::LerXml();
    }
};

// Sends header and message together in the ABRASF request pair, inside an operation element with
// the prefix "end".
class TREZoNFSeXWebserviceMetropolisWeb : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASFv1(s);
        // The action name also forms the name of the inner request element, so without it there is
        // nothing to build.
        if (n.Acao.empty()) return false;
        const std::string op(n.Acao);
        // Escaped in full, so that an "&" of a text stays an entity of the message.
        c.Corpo = Elemento("end:" + op, CorpoPadraoA(op + "Request", cab, msg, cgEscapado));
        // The namespace is the city's, taken from configuration, so it is escaped for use in an
        // attribute.
        c.NameSpaces = {DeclaracaoNS("end", xml::EscapeAttribute(NameSpaceCidade()))};
        // The answer is the body's "<op>Response" element: its "outputXML" holds the ABRASF answer.
        c.Respostas = {"outputXML", std::string(n.Resposta)};
        return true;
    }
};

class TREZoNFSeProviderMetropolisWeb : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.Identificador = "id";
        FConfigGeral.UseCertificateHTTP = false;
        // The same text is spelled out in TNFSeR_MetropolisWeb::LerXml and in ProduzirXml; a
        // different separator, or even another letter case, has to be changed in all three places.
        FConfigGeral.SeparadorLinhas = "&#xd;";
        // Because the RPS is signed, its line separators must have their final form beforehand:
        // changing a character afterwards would no longer match the digest.
        FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_MetropolisWeb, TNFSeR_MetropolisWeb, TREZoNFSeXWebserviceMetropolisWeb)

    // A line break of a text travels as the carriage-return character
    // reference: the separator is turned back from the escaped text the
    // writer made of it, before the RPS is signed.
    bool ProduzirXml(TNFSe& nfse, std::string& xml, std::string& alertas) override {
        // The writer escapes the separator like any other text, so "a&#xd;b" leaves it as
        // "a&amp;#xd;b"; the replacement gives back the first form. It is done whatever the base
        // returns, and that result is passed on unchanged.
        const bool r = TREZoNFSeProviderABRASFv1::ProduzirXml(nfse, xml, alertas);
        xml = Substituir(std::move(xml), "&amp;#xd;", "&#xd;");
        return r;
    }
};

// ---------------------------------------------------------------------------
// Lexsom

namespace {

// The conventional default namespace of SOAP services.
constexpr std::string_view NameSpaceLexsom = "http://tempuri.org/";

// The operation names follow no single pattern ("ConsultarLoteRPS" but "ConsultaNFSE"), and XML
// names are case-sensitive, so they are kept exactly as written. The action and the result element
// are derived from them as well.
constexpr std::array<TOperacaoMembro, 6> OperacoesLexsom{{
    {svRecepcionar, "RecebeLoteRPS", {}, "EnviarLoteRpsResposta"},
    {svConsultarSituacao, "ConsultarSituacaoLoteRPS", {}, "ConsultarSituacaoLoteRpsResposta"},
    {svConsultarLote, "ConsultarLoteRPS", {}, "ConsultarLoteRpsResposta"},
    {svConsultarNFSeRps, "ConsultarNFSEPorRPS", {}, "ConsultarNfseRpsResposta"},
    {svConsultarNFSe, "ConsultaNFSE", {}, "ConsultarNfseResposta"},
    {svCancelarNFSe, "CancelamentoNFSE", {}, "CancelarNfseResposta"},
}};

}  // namespace

class TNFSeW_Lexsom : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_Lexsom"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = 2;
    }
};

// Adds nothing to the ABRASF reader; it is the reader type this provider hands to
// QUARV_CRIADORES_MEMBRO.
class TNFSeR_Lexsom : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

// Keeps the inherited treatment of the answer and changes only the call, which has no header.
class TREZoNFSeXWebserviceLexsom : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoMembro* o = OperacaoDaTabela(OperacoesLexsom, s);
        if (!o) return false;
        const std::string op(o->Elemento);
        // The message goes in as child markup, neither escaped nor in CDATA, so it has to be
        // well-formed and without an XML declaration. The default namespace set here is inherited
        // by any unprefixed element in it that declares none of its own.
        c.Corpo = Elemento(op, Elemento("xml", msg), " xmlns=\"" + std::string(NameSpaceLexsom) + "\"");
        // The SOAP action is the namespace followed by the operation name; the namespace constant
        // already ends in a slash, so none is added.
        c.Acao = std::string(NameSpaceLexsom) + op;
        // For "RecebeLoteRPS" the answer is looked for in "RecebeLoteRPSResult", and in it the
        // element "EnviarLoteRpsResposta".
        c.Respostas = {op + "Result", std::string(o->Resposta)};
        return true;
    }
};

class TREZoNFSeProviderLexsom : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.Identificador = "id";
        FConfigGeral.UseCertificateHTTP = false;
        // Only the batch and the cancellation are added to what the base configuration signs.
        FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Lexsom, TNFSeR_Lexsom, TREZoNFSeXWebserviceLexsom)
};

namespace membros {
// Registers the four providers, not just the one in its name. The text given with each class is
// the name it is registered under, so renaming a class does not change it by itself.
void RegistrarSpeedGov() {
    RegistrarClasseProvedor<TREZoNFSeProviderSpeedGov>("TREZoNFSeProviderSpeedGov");
    RegistrarClasseProvedor<TREZoNFSeProviderPublica>("TREZoNFSeProviderPublica");
    RegistrarClasseProvedor<TREZoNFSeProviderMetropolisWeb>("TREZoNFSeProviderMetropolisWeb");
    RegistrarClasseProvedor<TREZoNFSeProviderLexsom>("TREZoNFSeProviderLexsom");
}
}  // namespace membros

}  // namespace quarv::nfse
