#pragma once
// What the requests of a document component (CT-e, MDF-e) share beyond the
// SOAP request base: TDFeWebServiceDe, the frame (the owner component and its
// configuration, the component's status while a request runs, the address
// and version from the services table); TDFeEnvioWebServiceDe, the
// caller-made request; and the fields and steps of the service status (the
// NF-e's too), the sending, the receipt query and the situation query that
// do not depend on the document.
//
// `Servicos` describes the component: its types (Componente, Configuracoes,
// Status, Servico), the idle status (Ocioso), the service a request starts
// with (Inicial), the header and body elements (Cabecalho, Corpo).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fiscal/dfe/REZoDFeWebService.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/dfe/pcnRetDFe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Strings.h"

namespace quarv {

template <class Servicos>
class TDFeWebServiceDe : public TDFeWebService {
public:
    using TComponente = typename Servicos::Componente;
    using TConfiguracoesComponente = typename Servicos::Configuracoes;
    using TStatus = typename Servicos::Status;
    using TServico = typename Servicos::Servico;

    explicit TDFeWebServiceDe(TComponente& owner)
        : TDFeWebService(owner), FPComponente(owner), FPConfiguracoesComponente(owner.Configuracoes()) {
        HeaderElement = Servicos::Cabecalho;
        BodyElement = Servicos::Corpo;
    }

    void Clear() override {
        TDFeWebService::Clear();
        FPStatus = Servicos::Ocioso;
    }

protected:
    void PrepararServico() override {
        TDFeWebService::PrepararServico();
        FPComponente.SetStatus(FPStatus);
    }

    // The address and version of the request's service in the services table.
    void DefinirURL() override {
        VersaoServico.clear();
        URL.clear();
        double v = 0;
        FPComponente.LerServicoDeParams(FPLayout, v, URL);
        VersaoServico = Versao2(v);
    }

    void EncerrarServico() override { FPComponente.SetStatus(Servicos::Ocioso); }

    std::string GerarVersaoDadosSoap() override {
        if (VersaoServico.empty()) VersaoServico = FPComponente.LerVersaoDeParams(FPLayout);
        return "<versaoDados>" + VersaoServico + "</versaoDados>";
    }

    // The start of every request's Clear.
    void Iniciar(TStatus status, TServico layout, std::string arqEnv, std::string arqResp) {
        TDFeWebServiceDe::Clear();
        FPStatus = status;
        FPLayout = layout;
        ArqEnv = std::move(arqEnv);
        ArqResp = std::move(arqResp);
    }

    // A service version as the message carries it ("3.00").
    static std::string Versao2(double v) { return rtl::NumberToText(v, 2); }

    // A document as signed, without its XML declaration.
    static std::string SemDeclaracao(std::string xml) {
        if (xml.rfind("<?xml", 0) == 0) xml.erase(0, xml.find("?>") + 2);
        return xml;
    }

    // The receipt polling under `status` (the component idle after it,
    // whatever happens): the result `resultado` gives of the last answer.
    template <class FResultado>
    bool ConsultarRecibo(TStatus status, const std::function<void(unsigned ms)>& aguardar, FResultado resultado) {
        FPComponente.SetStatus(status);
        bool ok = false;
        try {
            ExecutarEnquantoProcessa(aguardar);
            ok = resultado();
        } catch (...) {
            FPComponente.SetStatus(Servicos::Ocioso);
            throw;
        }
        FPComponente.SetStatus(Servicos::Ocioso);
        return ok;
    }

    // A distribution answer, read from RetWS into `r`: its documents and
    // events, each saved under the name `nomear(d, documento)` gives it
    // (empty: not saved; `documento` false for an event) in the download
    // folder of its day of issue (an event's: of the event) when
    // `pelaEmissao`, else of today. The names in `lista`, the last in
    // `nomeArq`; true when the authority answered 137 or 138.
    template <class FNome>
    bool TratarDistribuicao(TRetDistDFeInt& r, bool pelaEmissao, std::string& nomeArq, std::vector<std::string>& lista,
                            FNome nomear) {
        r.XML = RetWS;
        r.LerXml();
        auto& a = FPConfiguracoesComponente.Arquivos();
        for (int i = 0; i < r.docZip.Count(); ++i) {
            TdocZipCollectionItem& d = r.docZip[i];
            nomeArq.clear();
            if (d.XML.empty()) continue;
            bool documento = false;
            const std::string nome = nomear(d, documento);
            if (nome.empty()) continue;
            rtl::TDateTime data = rtl::Now();
            if (pelaEmissao) {
                data = d.resDFe.dhEmi != 0 ? d.resDFe.dhEmi : d.procEvento.dhEvento;
                if (data == 0) data = rtl::Now();
            }
            const std::string pasta = rtl::IncludeTrailingPathDelimiter(
                documento ? a.GetPathDownload(d.resDFe.xNome, d.resDFe.CNPJCPF, d.resDFe.IE, data)
                          : a.GetPathDownloadEvento(d.procEvento.tpEvento, d.resDFe.xNome, d.procEvento.CNPJ,
                                                    d.resDFe.IE, data));
            d.NomeArq = nomeArq = pasta + nome;
            lista.push_back(nomeArq);
            if (a.Salvar) FPComponente.Gravar(nome, d.XML, pasta);
        }
        Msg = r.xMotivo;
        return r.cStat == 137 || r.cStat == 138;
    }

    TComponente& FPComponente;
    TConfiguracoesComponente& FPConfiguracoesComponente;
    TStatus FPStatus = Servicos::Ocioso;
    TServico FPLayout = Servicos::Inicial;
};

// A caller-made request: the message, address, version and action the
// caller gives. Its address must be one of the services table's hosts (a
// message is sent only to the authority): `Frame::EnderecoRecusado` raises
// the component's error for another.
template <class Frame>
class TDFeEnvioWebServiceDe : public Frame {
public:
    explicit TDFeEnvioWebServiceDe(typename Frame::TComponente& owner) : Frame(owner) {}

    std::string XMLEnvio;
    std::string URLEnvio;
    std::string Versao;
    std::string SoapActionEnvio;

protected:
    void DefinirURL() override {
        // Only an address of the services table: the message goes to the authority.
        if (!this->FPComponente.EnderecoDosServicos(URLEnvio)) this->EnderecoRecusado(URLEnvio);
        this->URL = URLEnvio;
    }
    void DefinirServicoEAction() override {
        this->Servico = SoapActionEnvio;
        this->SoapAction = SoapActionEnvio;
    }
    std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + Versao + "</versaoDados>"; }
    bool TratarResposta() override {
        this->RetWS = this->ConteudoResposta({"soap:Body"});
        // A SOAP fault is no answer of the service.
        return !this->RetWS.empty() && this->RetWS.find("Fault>") == std::string::npos;
    }
    std::string GerarMsgErro(const std::exception&) override {
        return "WebService: " + this->Servico + "\r\n- Inativo ou Inoperante tente novamente.";
    }
};

// The answer of the service status.
struct TDFeCamposStatus {
    std::string versao;
    TpcnTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    rtl::TDateTime dhRecbto = 0;
    int TMed = 0;
    rtl::TDateTime dhRetorno = 0;
    std::string xObs;

    // Cleared before a request, for the configured environment and state.
    void LimparStatus(TpcnTipoAmbiente ambiente, int uf) {
        versao.clear();
        verAplic.clear();
        cStat = 0;
        xMotivo.clear();
        dhRecbto = 0;
        TMed = 0;
        dhRetorno = 0;
        xObs.clear();
        tpAmb = ambiente;
        cUF = uf;
    }
};

// What an authority's answer to a sending or a receipt query says of
// itself, with the receipt and the protocol it gave.
struct TDFeCamposResposta {
    std::string Recibo;
    std::string Protocolo;
    std::string versao;
    TpcnTipoAmbiente TpAmb{};
    std::string verAplic;
    int cStat = 0;
    int cUF = 0;
    std::string xMotivo;

    // The answer's own fields cleared (the receipt and the protocol kept),
    // for the configured environment and state.
    void LimparResposta(TpcnTipoAmbiente ambiente, int uf) {
        versao.clear();
        verAplic.clear();
        cStat = 0;
        xMotivo.clear();
        TpAmb = ambiente;
        cUF = uf;
    }
};

// The sending of a document and the authority's answer.
struct TDFeCamposEnvio : TDFeCamposResposta {
    std::string Lote;
    rtl::TDateTime dhRecbto = 0;
    int TMed = 0;
    // The document as sent, before compression.
    std::string MsgUnZip;

    // Cleared before a sending (the batch kept), for the configured
    // environment and state.
    void LimparEnvio(TpcnTipoAmbiente ambiente, int uf) {
        LimparResposta(ambiente, uf);
        TMed = 0;
        Recibo.clear();
        dhRecbto = 0;
        Protocolo.clear();
    }
};

// The answer of a receipt query, and the wait between its repetitions.
struct TDFeCamposRecibo : TDFeCamposResposta {
    int cMsg = 0;
    std::string xMsg;
    // Waits between queries (milliseconds); tests make it return at once.
    std::function<void(unsigned ms)> Aguardar;

    // Cleared before a query (the receipt, the protocol and the key kept),
    // for the configured environment and state.
    void LimparRecibo(TpcnTipoAmbiente ambiente, int uf) {
        LimparResposta(ambiente, uf);
        xMsg.clear();
        cMsg = 0;
    }

    // The answer's own fields, copied from what was read.
    void CopiarRecibo(const TRetConsReciDFe& r) {
        versao = r.versao;
        TpAmb = r.tpAmb;
        verAplic = r.verAplic;
        cStat = r.cStat;
        cUF = r.cUF;
        xMotivo = r.xMotivo;
        cMsg = r.cMsg;
        xMsg = r.xMsg;
    }
};

// The answer of a situation query.
struct TDFeCamposConsulta {
    bool ExtrairEventos = false;
    std::string Protocolo;
    rtl::TDateTime DhRecbto = 0;
    std::string XMotivo;
    std::string versao;
    TpcnTipoAmbiente TpAmb{};
    std::string verAplic;
    int cStat = 0;
    int cUF = 0;
};

// The documents of `lista` whose key (NumID) is the digits of `chave`:
// `f(doc)` for each one, or only for the first one when `primeiro`.
template <class Lista, class F>
void ParaDocumentosDaChave(Lista& lista, std::string_view chave, bool primeiro, F f) {
    const std::string k = rtl::SomenteNumeros(chave);
    for (int i = 0; i < lista.Count(); ++i)
        if (lista[i].NumID() == k) {
            f(lista[i]);
            if (primeiro) return;
        }
}

// A protocol item of an authority's answer: the answer's environment and
// application, and the protocol's key, receipt, number, digest and status.
template <class Protocolo>
TProtDFeCollectionItem ItemDoProtocolo(TpcnTipoAmbiente tpAmb, const std::string& verAplic, const Protocolo& prot) {
    TProtDFeCollectionItem p;
    p.tpAmb = tpAmb;
    p.verAplic = verAplic;
    p.chDFe = prot.chDFe;
    p.dhRecbto = prot.dhRecbto;
    p.nProt = prot.nProt;
    p.digVal = prot.digVal;
    p.cStat = prot.cStat;
    p.xMotivo = prot.xMotivo;
    return p;
}

// A document's protocol written from an answer's item; `chave` is the
// protocol's key field. Cleared again (the environment kept) by
// LimparProtocolo.
template <class Protocolo>
void CopiarProtocolo(const TProtDFeCollectionItem& p, Protocolo& pr, std::string& chave) {
    pr.tpAmb = p.tpAmb;
    pr.verAplic = p.verAplic;
    chave = p.chDFe;
    pr.dhRecbto = p.dhRecbto;
    pr.nProt = p.nProt;
    pr.digVal = p.digVal;
    pr.cStat = p.cStat;
    pr.xMotivo = p.xMotivo;
}

template <class Protocolo>
void LimparProtocolo(Protocolo& pr, std::string& chave) {
    pr.verAplic.clear();
    chave.clear();
    pr.dhRecbto = 0;
    pr.nProt.clear();
    pr.digVal.clear();
    pr.cStat = 0;
    pr.xMotivo.clear();
}

// The final answer of a receipt query: each protocol written, by `gravar`,
// into the first document of the list with its key; the documents not
// confirmed ("number->status-message" a line, `numero` gives the number)
// after `cabecalho` in `msg`; the first protocol's key, number and status
// in `chave` and `campos`. True when any document of the list was confirmed.
template <class Lista, class FGravar, class FNumero>
bool GravarProtocolosDoRecibo(const TProtDFeCollection& protocolos, Lista& lista, TDFeCamposRecibo& campos,
                              std::string& msg, std::string& chave, std::string_view cabecalho, FGravar gravar,
                              FNumero numero) {
    if (protocolos.Count() > 0) msg = campos.xMotivo = protocolos[0].xMotivo;
    for (int k = 0; k < protocolos.Count(); ++k) {
        const TProtDFeCollectionItem& p = protocolos[k];
        ParaDocumentosDaChave(lista, p.chDFe, true, [&](auto& doc) { gravar(doc, p); });
    }
    bool algum = false;
    std::string naoConfirmados;
    for (int i = 0; i < lista.Count(); ++i) {
        const auto& d = lista[i];
        if (d.Confirmado())
            algum = true;
        else
            naoConfirmados += std::to_string(numero(d)) + "->" + std::to_string(d.cStat()) + "-" + d.Msg() + "\r\n";
    }
    if (!naoConfirmados.empty()) msg = std::string(cabecalho) + naoConfirmados;
    if (protocolos.Count() > 0) {
        chave = protocolos[0].chDFe;
        campos.Protocolo = protocolos[0].nProt;
        campos.cStat = protocolos[0].cStat;
    }
    return algum;
}

}  // namespace quarv
