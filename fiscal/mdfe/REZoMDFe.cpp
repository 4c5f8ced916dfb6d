/*
 * Gives the generic fiscal-document component its MDF-e behaviour: the constructor supplies the
 * configuration type and the services table, and later lookups pass the "MDFe" name, state and
 * environment to the base. Queries and events run through request objects held by WebServices(),
 * which are filled field by field and then executed, a failure being reported through
 * GerarException. Loaded manifests supply what an event lacks. The printout is linked but not
 * owned, so each side must be told when the link ends.
 */
#include "fiscal/mdfe/REZoMDFe.h"

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/mdfe/MDFeServicos.h"
#include "fiscal/mdfe/REZoMDFeDAMDFeClass.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/REZoMDFeWebServices.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using namespace mdfe;

// The base builds its settings through the factory, and Configuracoes() downcasts that object
// without a check, so the factory must keep returning a TConfiguracoesMDFe. FManifestos receives
// *this while FWebServices is still null, so its constructor must not ask for the services.
TREZoMDFe::TREZoMDFe()
    : TREZoDFe([](TREZoDFe* owner) { return std::make_unique<TConfiguracoesMDFe>(owner); }),
      FManifestos(std::make_unique<TManifestos>(*this)) {
    RegistrarServicosMDFe();
    FWebServices = std::make_unique<TWebServices>(*this);
}

// The printout is not deleted here; it is only told that this component is going.
TREZoMDFe::~TREZoMDFe() {
    if (FDAMDFE) FDAMDFE->ComponenteDesligado();
}

void TREZoMDFe::SetDAMDFE(TREZoMDFeDAMDFeClass* d) {
    if (d == FDAMDFE) return;
    TREZoMDFeDAMDFeClass* anterior = FDAMDFE;
    // Stored before either printout is called, so a call back into SetDAMDFE with the same pointer
    // ends at the first test instead of recursing.
    FDAMDFE = d;
    if (anterior && anterior->REZoMDFe() == this) anterior->ComponenteDesligado();
    if (d && d->REZoMDFe() != this) d->SetREZoMDFe(this);
}

TREZoMDFeDAMDFeClass& TREZoMDFe::DAMDFEObrigatorio() const {
    if (!FDAMDFE) throw EREZoMDFeException("Componente DAMDFE não associado.");
    return *FDAMDFE;
}

void TREZoMDFe::ImprimirEvento() { DAMDFEObrigatorio().ImprimirEVENTO(nullptr); }

void TREZoMDFe::SetStatus(TStatusREZoMDFe s) {
    if (s == FStatus) return;
    FStatus = s;
    if (OnStatusChange) OnStatusChange();
}

std::string TREZoMDFe::GetNameSpaceURI() const { return std::string(NAME_SPACE_MDFE); }

std::string TREZoMDFe::ObterNomeSchema(std::string_view servico) const { return ServicoMDFeToNomeSchema(servico); }

void TREZoMDFe::EnviarEmail(std::string_view sPara, std::string_view sAssunto, const rtl::TStringList& sMensagem,
                            const rtl::TStringList* sCC, const rtl::TStringList* anexos, const std::string* stream,
                            std::string_view nomeArq, const rtl::TStringList* sReplyTo,
                            const rtl::TStringList* sBCC) {
    SetStatus(stMDFeEmail);
    try {
        TREZoDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, stream, nomeArq, sReplyTo, sBCC);
    } catch (...) {
        // The status returns to idle on failure too; otherwise the component would go on showing
        // an e-mail in progress.
        SetStatus(stMDFeIdle);
        throw;
    }
    SetStatus(stMDFeIdle);
}

void TREZoMDFe::LerServicoDeParams(TServicoMDFe layout, double& versao, std::string& url) {
    const TConfiguracoesMDFe& c = Configuracoes();
    // What the caller had in versao and url is discarded: the lookup starts from the configured
    // layout version and an empty address.
    versao = VersaoMDFeToDbl(c.Geral().VersaoDF());
    url.clear();
    TREZoDFe::LerServicoDeParams("MDFe", c.WebServices().UF(), c.WebServices().Ambiente, ServicoMDFeToStr(layout),
                                 versao, url);
}

std::string TREZoMDFe::LerVersaoDeParams(TServicoMDFe layout) {
    const TConfiguracoesMDFe& c = Configuracoes();
    const double v = TREZoDFe::LerVersaoDeParams("MDFe", c.WebServices().UF(), c.WebServices().Ambiente,
                                                 ServicoMDFeToStr(layout), VersaoMDFeToDbl(c.Geral().VersaoDF()));
    return rtl::NumberToText(v, 2);
}

TSchemaMDFe TREZoMDFe::IdentificaSchemaModal(std::string_view xml) const {
    const size_t a = xml.find("<infModal");
    // Searching from a skips any earlier closing tag, and a missing opening tag passes npos on to
    // the schErro return.
    const size_t b = a == std::string_view::npos ? a : xml.find("</infModal>", a);
    if (b == std::string_view::npos) return schErro;
    // Only the text inside the group is examined, so a rodo element elsewhere in the message does
    // not decide the modal.
    const std::string t = rtl::Trim(xml.substr(a, b - a));
    static constexpr std::pair<std::string_view, TSchemaMDFe> modais[] = {
        {"<rodo>", schmdfeModalRodoviario},
        {"<aereo>", schmdfeModalAereo},
        {"<aquav>", schmdfeModalAquaviario},
        {"<ferrov>", schmdfeModalFerroviario}};
    for (const auto& [tag, s] : modais)
        if (t.find(tag) != std::string::npos) return s;
    return schErro;
}

std::string TREZoMDFe::GerarNomeArqSchema(TServicoMDFe layout, double versao) {
    const std::string nome = ObterNomeSchema(ServicoMDFeToStr(layout));
    if (nome.empty()) return {};
    double v = versao;
    return LerVersoesSchemas(nome, v);
}

std::string TREZoMDFe::GerarNomeArqSchemaModal(std::string_view xml, double versao) const {
    // Version 0 means no schema file; version 3 gives a name ending in "_v3.00.xsd".
    if (versao == 0) return {};
    return rtl::IncludeTrailingPathDelimiter(Configuracoes().Arquivos().PathSchemas()) +
           SchemaMDFeToStr(IdentificaSchemaModal(xml)) + "_v" + rtl::NumberToText(versao, 2) + ".xsd";
}

std::string TREZoMDFe::GerarNomeArqSchemaEvento(TSchemaMDFe schema, double versao) const {
    if (versao == 0) return {};
    return rtl::IncludeTrailingPathDelimiter(Configuracoes().Arquivos().PathSchemas()) + SchemaMDFeToStr(schema) +
           "_v" + rtl::NumberToText(versao, 2) + ".xsd";
}

std::string TREZoMDFe::GetURLQRCode(int cUF, TpcnTipoAmbiente tpAmb, std::string_view chave, TpcnTipoEmissao tpEmis) {
    std::string url = LerURLDeParams("MDFe", CodigoUFParaUF(cUF), tpAmb, "URL-QRCode", 0);
    if (url.find('?') == std::string::npos) url += "?";
    // The key may arrive with its "MDFe" prefix; the digits alone go into both the address and the
    // signed text, so the two agree.
    const std::string digitos = rtl::SomenteNumeros(chave);
    url += "chMDFe=" + digitos + "&tpAmb=" + TipoAmbienteParaStr(tpAmb);
    if (tpEmis == teContingencia) {
        SSL().CarregarCertificado();
        url += "&sign=" + rtl::Trim(SSL().CalcHash(digitos, dgstSHA1, true));
    }
    return url;
}

std::string TREZoMDFe::GetURLConsulta(int cUF, TpcnTipoAmbiente tpAmb) {
    return LerURLDeParams("MDFe", CodigoUFParaUF(cUF), tpAmb, "URL-ConsultaMDFe", 0);
}

bool TREZoMDFe::Consultar(std::string_view chave, bool extrairEventos) {
    if (Manifestos().Count() == 0 && chave.empty()) {
        GerarException("ERRO: Nenhum MDF-e ou Chave Informada!");
        return false;
    }
    TMDFeConsulta& q = WebServices().Consulta;
    auto uma = [&](std::string_view k) {
        q.SetMDFeChave(k);
        q.ExtrairEventos = extrairEventos;
        // Whatever answered, a failed query is not a success.
        if (!q.Executar()) {
            GerarException(q.Msg);
            return false;
        }
        return true;
    };
    if (!chave.empty()) {
        Manifestos().Clear();
        return uma(chave);
    }
    bool ok = true;
    // uma stands to the left of && so that each document is queried even after a failure: with
    // three documents and the second refused, the third still runs and the result is false,
    // provided GerarException returns.
    for (int i = 0; i < Manifestos().Count(); ++i) ok = uma(Manifestos()[i].NumID()) && ok;
    return ok;
}

bool TREZoMDFe::EnviarEvento(int64_t idLote) {
    const int n = EventoMDFe().Evento.Count();
    if (n < 1) {
        GerarException("ERRO: Nenhum Evento adicionado ao Lote");
        return false;
    }
    if (n > 1) {
        GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: " +
                       std::to_string(n));
        return false;
    }
    WebServices().EnvEvento.idLote = idLote;
    // ev refers to the stored event, so the values filled in below stay in EventoMDFe after the
    // call.
    TInfEvento& ev = EventoMDFe().Evento[0].InfEvento;
    if (ev.nSeqEvento == 0) ev.nSeqEvento = 1;
    ev.tpAmb = Configuracoes().WebServices().Ambiente;
    // With no document loaded the event goes out as the caller wrote it, apart from sequence and
    // environment; otherwise it must belong to a loaded document, the first one when its key has
    // no digits.
    if (Manifestos().Count() > 0) {
        const std::string chave = rtl::SomenteNumeros(ev.chMDFe);
        Manifesto* doc = nullptr;
        if (chave.empty()) {
            doc = &Manifestos()[0];
        } else {
            for (int k = 0; k < Manifestos().Count() && !doc; ++k)
                if (Manifestos()[k].NumID() == chave) doc = &Manifestos()[k];
        }
        if (!doc) {
            GerarException("Não existe MDFe com a chave [" + ev.chMDFe + "] carregado");
            return false;
        }
        if (rtl::Trim(ev.CNPJ).empty()) ev.CNPJ = doc->MDFe().emit.CNPJCPF;
        // Must come before the protocol query below, which uses ev.chMDFe.
        if (chave.empty()) ev.chMDFe = doc->NumID();
        // A cancellation's protocol comes from the event itself, then from the loaded document,
        // then from a query to the authority. Other event types skip this, so a closing must
        // already carry its nProt.
        if (ev.tpEvento == teCancelamento && rtl::Trim(ev.detEvento.nProt).empty()) {
            ev.detEvento.nProt = doc->MDFe().procMDFe.nProt;
            if (rtl::Trim(ev.detEvento.nProt).empty()) {
                TMDFeConsulta& q = WebServices().Consulta;
                q.SetMDFeChave(ev.chMDFe);
                if (!q.Executar()) {
                    GerarException(q.Msg);
                    return false;
                }
                ev.detEvento.nProt = q.Protocolo;
            }
        }
    }
    const bool ok = WebServices().EnvEvento.Executar();
    if (!ok) GerarException(WebServices().EnvEvento.Msg);
    return ok;
}

bool TREZoMDFe::DistribuicaoDFe(std::string_view CNPJCPF, std::string_view ultNSU, std::string_view NSU,
                                std::string_view chMDFe) {
    TDistribuicaoDFe& d = WebServices().DistribuicaoDFe;
    // All four fields are set on each call, so nothing from the previous search remains;
    // DistribuicaoDFePorUltNSU clears NSU and chMDFe this way.
    d.CNPJCPF = CNPJCPF;
    d.ultNSU = ultNSU;
    d.NSU = NSU;
    d.chMDFe = chMDFe;
    const bool ok = d.Executar();
    if (!ok) GerarException(d.Msg);
    return ok;
}

}  // namespace quarv
