// ISSIntel, CIGA, FISSLex and Horus: the ABRASF 1.00 messages of the base,
// each in a SOAP 1.1 wrapper of its own.
//
// ISSIntel: the message unchanged in "urn:<operation>", the namespace and the
// SOAP action prefix per city (ProNameSpace/HomNameSpace,
// ProSoapAction/HomSoapAction); its error lists may use lower-case items.
// CIGA: the ABRASF request pair in CDATA sections, an HTML error page of its
// server turned into one error, and a cancellation answer read its own way.
// FISSLex: "fiss:WS_<operation>.Execute" holding one "...envio" element; the
// queries travel as the content of their root, and three answers are read
// from the whole body. Horus: "ser:<root>" holding "xml" with the escaped
// message, the service URI built from the city's alias ("AliasCidade").
#include <array>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

// The 1.00 messages in the ABRASF 2.0x namespace, the batch with its
// version attribute (ISSIntel, CIGA and Horus).
class TREZoNFSeProviderV1Versao : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        SetXmlNameSpace(NameSpaceABRASFv2);
        FConfigWebServices.AtribVersao = "versao";
        FConfigMsgDados.DadosCabecalho = GetCabecalho();
        // Their schemas are not carried by the installation.
        SchemasDisponiveis = false;
    }
};

// ---------------------------------------------------------------------------
// ISSIntel

class TNFSeW_ISSIntel : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_ISSIntel"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        DividirAliquotaSalvoParametro();
        FormatoItemListaServico = 2;
    }
    // The rate is always stated by a company of the Simples Nacional and for
    // the nature of operation 4.
    bool GerarXml() override {
        if (FNFSe->OptanteSimplesNacional == snSim || FNFSe->NaturezaOperacao == no4) OcorrenciaAliquota = 1;
        return TNFSeW_ABRASFv1::GerarXml();
    }
};

class TNFSeR_ISSIntel : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceISSIntel : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Espacos, Prefixos, Quebras, EComercial});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASFv1(s);
        if (n.Acao.empty()) return false;
        c.Corpo = Elemento("urn:" + std::string(n.Acao), msg);
        c.Acao = JuntarUrl(SoapActionCidade(), "/" + std::string(n.Acao));
        c.NameSpaces = {DeclaracaoNS("urn", NameSpaceCidade())};
        c.Respostas = {std::string(n.Resposta)};
        return true;
    }
};

class TREZoNFSeProviderISSIntel : public TREZoNFSeProviderV1Versao {
public:
    using TREZoNFSeProviderV1Versao::TREZoNFSeProviderV1Versao;
    void Configuracao() override {
        TREZoNFSeProviderV1Versao::Configuracao();
        FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSIntel, TNFSeR_ISSIntel, TREZoNFSeXWebserviceISSIntel)

    // Besides the standard items, those whose elements come in lower case.
    void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r, std::string_view mensagem,
                           std::string_view lista) override {
        TREZoNFSeProviderABRASFv1::LerListaMensagens(raiz, r, mensagem, lista);
        const xml::TXmlNode grupo = raiz.Child(lista);
        if (grupo.IsNull()) return;
        for (const xml::TXmlNode& i : grupo.Children(mensagem)) {
            const std::string texto = TNFSeRClass::Texto(i, "mensagem");
            if (!texto.empty()) r.Erros.Adicionar(TNFSeRClass::Texto(i, "codigo"), texto, TNFSeRClass::Texto(i, "correcao"));
        }
    }
};

// ---------------------------------------------------------------------------
// CIGA

namespace {

// The error page of the CIGA server as an answer of one message: the text of
// its error block, markup and scripts dropped.
std::string PaginaErroCIGA(std::string texto) {
    if (texto.find("<!DOCTYPE html>") == std::string::npos) return texto;
    static constexpr std::string_view Marca = "<div class=\"error\">";
    std::string bloco;
    const size_t ini = texto.find(Marca);
    if (ini != std::string::npos) {
        const size_t fim = texto.find("</div>", ini + Marca.size());
        bloco = texto.substr(ini + Marca.size(), fim == std::string::npos ? std::string::npos : fim - ini - Marca.size());
    }
    // Scripts and styles go whole; any other tag leaves its text.
    for (std::string_view t : {"script", "style"}) {
        const std::string abre = "<" + std::string(t), fecha = "</" + std::string(t) + ">";
        for (size_t p = rtl::LowerCase(bloco).find(abre); p != std::string::npos; p = rtl::LowerCase(bloco).find(abre)) {
            const size_t f = rtl::LowerCase(bloco).find(fecha, p);
            bloco.erase(p, f == std::string::npos ? std::string::npos : f + fecha.size() - p);
        }
    }
    std::string mensagem;
    bool emTag = false;
    for (char ch : bloco) {
        if (ch == '<') emTag = true;
        else if (ch == '>') emTag = false;
        else if (!emTag) mensagem += ch;
    }
    mensagem = Quebras(Entidades(mensagem));
    return "<a><ListaMensagemRetorno><MensagemRetorno><Codigo></Codigo><Mensagem>" + xml::EscapeText(rtl::Trim(mensagem)) +
           "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno></a>";
}

// The answer of the CIGA server: its error page, or the SOAP body.
std::string RespostaCIGA(std::string texto) {
    if (texto.find("<!DOCTYPE html>") != std::string::npos) return PaginaErroCIGA(std::move(texto));
    return Entidades(Corpo(std::move(texto)));
}

constexpr std::array<TOperacaoMembro, 6> OperacoesCIGA{{
    {svRecepcionar, "nfse:RecepcionarLoteRpsRequest", "/RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {svConsultarLote, "nfse:ConsultarLoteRpsRequest", "/ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {svConsultarSituacao, "nfse:ConsultarSituacaoLoteRpsRequest", "/ConsultarSituacaoLoteRps",
     "ConsultarSituacaoLoteRpsResposta"},
    {svConsultarNFSeRps, "nfse:ConsultarNfseRpsRequest", "/ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {svConsultarNFSe, "nfse:ConsultarNfseRequest", "/ConsultarNfse", "ConsultarNfseResposta"},
    {svCancelarNFSe, "nfse:CancelarNfseRequest", "/CancelarNfse", "CancelarNfseResposta"},
}};

}  // namespace

class TNFSeW_CIGA : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_CIGA"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        OcorrenciaCodigoPaisTomador = -1;
    }
};

class TNFSeR_CIGA : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceCIGA : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override { return RespostaCIGA(r); }
    // An answer with an error status is saved and rewritten first: its HTML
    // page or its fault surfaces when the answer is read.
    void VerificarErroHttp(int) override {}

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoMembro* o = OperacaoDaTabela(OperacoesCIGA, s);
        if (!o) return false;
        c.Corpo = CorpoPadraoA(o->Elemento, cab, msg, cgCDATA);
        c.Acao = std::string(NameSpaceServicoABRASF) + std::string(o->Acao);
        c.NameSpaces = {DeclaracaoNS("nfse", NameSpaceServicoABRASF)};
        c.Respostas = {"outputXML", std::string(o->Resposta)};
        return true;
    }
};

class TREZoNFSeProviderCIGA : public TREZoNFSeProviderV1Versao {
public:
    using TREZoNFSeProviderV1Versao::TREZoNFSeProviderV1Versao;
    // Its header (sent) names the ABRASF 2.0x namespace, set by the base.
    QUARV_CRIADORES_MEMBRO(TNFSeW_CIGA, TNFSeR_CIGA, TREZoNFSeXWebserviceCIGA)

    // The cancellation answer: no confirmation level, no situation text and
    // no cancellation document; the request the server echoes is kept.
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerMensagens(raiz, r);
            xml::TXmlNode no = raiz.Child("Cancelamento");
            if (no.IsNull()) no = raiz.Child("RetCancelamento");
            if (no.IsNull()) {
                // (a refusal is the city's own list: X209 only where it gave none)
                if (r.Erros.Empty()) r.Erros.Adicionar(erros::RetCancelamento);
                return;
            }
            const xml::TXmlNode canc = no.Child("NfseCancelamento");
            if (!canc.IsNull()) no = canc;
            TRetCancelamento& rc = *r.RetCancelamento;
            rc.DataHora = TNFSeRClass::DataPorTipo(no, "DataHoraCancelamento", TipoDataHoraCancelamento);
            if (rc.DataHora <= 0) rc.DataHora = TNFSeRClass::DataPorTipo(no, "DataHora", TipoDataHoraCancelamento);
            const xml::TXmlNode inf = no.Child("Pedido").Child("InfPedidoCancelamento");
            if (!inf.IsNull()) {
                rc.Pedido.InfID.ID = inf.Attribute(NomeAtributoId());
                rc.Pedido.CodigoCancelamento = TNFSeRClass::Texto(inf, "CodigoCancelamento");
                const xml::TXmlNode id = inf.Child("IdentificacaoNfse");
                TIdentificacaoNfse& in = rc.Pedido.IdentificacaoNfse;
                in.Numero = TNFSeRClass::Texto(id, "Numero");
                in.Cnpj = TNFSeRClass::Texto(id, "Cnpj");
                in.InscricaoMunicipal = TNFSeRClass::Texto(id, "InscricaoMunicipal");
                in.CodigoMunicipio = TNFSeRClass::Texto(id, "CodigoMunicipio");
            }
            const xml::TXmlNode conf = no.Child("InfConfirmacaoCancelamento");
            if (!conf.IsNull()) {
                rc.Sucesso = TNFSeRClass::Texto(conf, "Sucesso");
                rc.DataHora = TNFSeRClass::DataPorTipo(conf, "DataHora", TipoDataHoraCancelamento);
            }
        });
    }
};

// ---------------------------------------------------------------------------
// FISSLex

namespace {

// The wrapper, the element inside it and the SOAP action of each operation.
struct TOperacaoFISSLex {
    TServicoNFSe Servico;
    std::string_view Wrapper;
    std::string_view Interno;
    std::string_view Acao;
};

constexpr std::array<TOperacaoFISSLex, 6> OperacoesFISSLex{{
    {svRecepcionar, "WS_RecepcionarLoteRps.Execute", "Enviarloterpsenvio", "AWS_RECEPCIONARLOTERPS.Execute"},
    {svConsultarLote, "WS_ConsultaLoteRps.Execute", "Consultarloterpsenvio", "AWS_CONSULTALOTERPS.Execute"},
    {svConsultarSituacao, "WS_ConsultarSituacaoLoteRps.Execute", "Consultarsituacaoloterpsenvio",
     "AWS_CONSULTARSITUACAOLOTERPS.Execute"},
    {svConsultarNFSeRps, "WS_ConsultaNfsePorRps.Execute", "Consultarnfserpsenvio", "AWS_CONSULTANFSEPORRPS.Execute"},
    {svConsultarNFSe, "WS_ConsultaNfse.Execute", "Consultarnfseenvio", "AWS_CONSULTANFSE.Execute"},
    {svCancelarNFSe, "WS_CancelarNfse.Execute", "Cancelarnfseenvio", "AWS_CANCELARNFSE.Execute"},
}};

// The root of each query FISSLex sends as its content only.
std::string_view RaizConsultaFISSLex(TServicoNFSe s) {
    switch (s) {
        case svConsultarSituacao: return "ConsultarSituacaoLoteRpsEnvio";
        case svConsultarLote: return "ConsultarLoteRpsEnvio";
        case svConsultarNFSeRps: return "ConsultarNfseRpsEnvio";
        case svConsultarNFSe: return "ConsultarNfseEnvio";
        default: return {};
    }
}

}  // namespace

class TNFSeW_FISSLex : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_FISSLex"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        OcorrenciaOutrasInformacoes = 0;
    }
};

class TNFSeR_FISSLex : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceFISSLex : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Espacos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoFISSLex* o = OperacaoDaTabela(OperacoesFISSLex, s);
        if (!o) return false;
        // The batch and the cancellation travel escaped in full, so that an
        // "&" of a text stays an entity of the message.
        const bool escapar = s == svRecepcionar || s == svCancelarNFSe;
        c.Corpo = Elemento("fiss:" + std::string(o->Wrapper),
                           Elemento("fiss:" + std::string(o->Interno), escapar ? Carregar(msg, cgEscapado) : msg));
        c.Acao = "FISS-LEXaction/" + std::string(o->Acao);
        c.NameSpaces = {DeclaracaoNS("fiss", "FISS-LEX")};
        if (s == svRecepcionar) c.Respostas = {"Enviarloterpsresposta", "EnviarLoteRpsResposta"};
        else if (s == svConsultarSituacao) c.Respostas = {"Consultarsituacaoloterpsresposta"};
        else if (s == svCancelarNFSe) c.Respostas = {"Cancelarnfseresposta", "CancelarNfseResposta"};
        return true;
    }
};

class TREZoNFSeProviderFISSLex : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.Identificador = "id";
        FConfigAssinar.LoteRps = true;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_FISSLex, TNFSeR_FISSLex, TREZoNFSeXWebserviceFISSLex)

    // After the validation a query is reduced to the content of its root
    // (empty when the root is not the plain ABRASF 1.00 one).
    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        TREZoNFSeProviderABRASFv1::ValidarSchema(r, servico);
        const std::string_view raiz = RaizConsultaFISSLex(servico);
        if (raiz.empty()) return;
        const std::string abre = "<" + std::string(raiz) + " xmlns=\"" + std::string(NameSpaceABRASFv1) + "\">";
        const std::string fecha = "</" + std::string(raiz) + ">";
        const size_t ini = r.ArquivoEnvio.find(abre);
        const size_t fim = ini == std::string::npos ? ini : r.ArquivoEnvio.find(fecha, ini + abre.size());
        r.ArquivoEnvio = fim == std::string::npos ? std::string()
                                                  : r.ArquivoEnvio.substr(ini + abre.size(), fim - ini - abre.size());
    }

    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        r.Situacao = "3";
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerMensagens(raiz, r);
            // The notes an answer with errors holds are still loaded.
            r.Situacao = TNFSeRClass::Texto(raiz, "SituacaoLoteRps");
            std::vector<xml::TXmlNode> tratados;
            for (const xml::TXmlNode& item : ItensNfse(raiz, "Consultarloterpsresposta", r)) {
                std::vector<xml::TXmlNode> comps = item.Children("tcCompNfse");
                if (comps.empty()) comps.push_back(item);
                tratados.insert(tratados.end(), comps.begin(), comps.end());
            }
            // (every note held to its layout's groups before any is taken)
            ConferirNotasDaResposta(tratados);
            for (const xml::TXmlNode& t : tratados) {
                if (!LerInfNfseLote(t.Child("Nfse"), t, r)) {
                    r.Erros.Adicionar(erros::NenhumaNFSe);
                    return;
                }
                r.Situacao = "4";
            }
        });
    }

    void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& r) override {
        FAOwner->NotasFiscais().Clear();
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerMensagens(raiz, r);
            for (const xml::TXmlNode& item : ItensNfse(raiz, "Consultarnfseresposta", r)) {
                const xml::TXmlNode tc = item.Child("tcCompNfse");
                const xml::TXmlNode nfse = (tc.IsNull() ? item : tc).Child("Nfse");
                if (nfse.IsNull()) {
                    r.Erros.Adicionar(erros::NenhumaNFSe);
                    return;
                }
                const std::string numero = TNFSeRClass::Texto(nfse.Child("InfNfse"), "Numero");
                TNotaFiscal* nota = CarregarXmlNfse(FAOwner->NotasFiscais().FindByNFSe(numero), item);
                SalvarXmlNfse(*nota);
            }
        });
    }

    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        FAOwner->NotasFiscais().Clear();
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerMensagens(raiz, r);
            xml::TXmlNode comp = raiz.Child("Consultarnfserpsresposta").Child("CompNfse");
            if (comp.IsNull()) comp = raiz.Child("ComplNfse");
            if (comp.IsNull()) {
                r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
            const xml::TXmlNode tc = comp.Child("tcCompNfse");
            const xml::TXmlNode t = tc.IsNull() ? comp : tc;
            LerConfirmacaoCancelamento(t, r);
            const xml::TXmlNode inf = t.Child("Nfse").Child("InfNfse");
            if (inf.IsNull()) return;
            r.idNota = inf.Attribute("Id");
            r.NumeroNota = TNFSeRClass::Texto(inf, "Numero");
            r.CodigoVerificacao = TNFSeRClass::Texto(inf, "CodigoVerificacao");
            r.Data = TNFSeRClass::DataPorTipo(inf, "DataEmissao", TipoDataEmissao);
            TNotaFiscal* nota = CarregarXmlNfse(FAOwner->NotasFiscais().FindByNFSe(r.NumeroNota), comp);
            SalvarXmlNfse(*nota);
        });
    }

private:
    // The items of the answer's note list ("X202" without the list, "X203"
    // without items).
    static std::vector<xml::TXmlNode> ItensNfse(const xml::TXmlNode& raiz, std::string_view resposta,
                                                TNFSeWebserviceResponse& r) {
        const xml::TXmlNode lista = raiz.Child(resposta).Child("ListaNfse");
        if (lista.IsNull()) {
            r.Erros.Adicionar(erros::ListaNfse);
            return {};
        }
        std::vector<xml::TXmlNode> itens = lista.Children("CompNfse");
        if (itens.empty()) itens = lista.Children("ComplNfse");
        if (itens.empty()) r.Erros.Adicionar(erros::NenhumaNFSe);
        return itens;
    }
};

// ---------------------------------------------------------------------------
// Horus

namespace {

constexpr std::array<TOperacaoMembro, 6> OperacoesHorus{{
    {svRecepcionar, "EnviarLoteRpsEnvio", "", "EnviarLoteRpsResposta"},
    {svConsultarLote, "ConsultarLoteRpsEnvio", "", "ConsultarLoteRpsResposta"},
    {svConsultarSituacao, "ConsultarSituacaoLoteRpsEnvio", "", "ConsultarSituacaoLoteRpsResposta"},
    {svConsultarNFSeRps, "ConsultarNfseRpsEnvio", "", "ConsultarNfseRpsResposta"},
    {svConsultarNFSe, "ConsultarNfseEnvio", "", "ConsultarNfseResposta"},
    {svCancelarNFSe, "CancelarNfseEnvio", "", "CancelarNfseResposta"},
}};

}  // namespace

class TNFSeW_Horus : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_Horus"; }
};

class TNFSeR_Horus : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceHorus : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Espacos, Declaracao});
    }

    // The service URI of the city: its alias ("teste" in the test
    // environment) as the first label of the host the environment's service
    // namespace gives (HomNameSpace, else ProNameSpace), then
    // "/service?wsdl". Both keys are asked for in the window, and refused
    // empty before anything is built.
    std::string UriServico() const {
        const TConfigWebServices& w = FREZoNFSe->Provider()->ConfigWebServices();
        const std::string hom = rtl::Trim(w.Homologacao.NameSpace);
        std::string host = rtl::Trim(Homologacao() && !hom.empty() ? hom : w.Producao.NameSpace);
        std::string esquema = "https://";
        const size_t p = host.find("://");
        if (p != std::string::npos) {
            esquema = host.substr(0, p + 3);
            host.erase(0, p + 3);
        }
        const std::string alias =
            Homologacao() ? std::string("teste") : rtl::Trim(Parametros().ValorParametro("AliasCidade"));
        return JuntarUrl(esquema + alias + "." + host, "/service?wsdl");
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoMembro* o = OperacaoDaTabela(OperacoesHorus, s);
        if (!o) return false;
        const std::string uri = UriServico();
        c.Corpo = Elemento("ser:" + std::string(o->Elemento), Elemento("xml", Carregar(msg, cgEscapado)));
        c.Acao = uri + "#" + std::string(o->Elemento);
        c.NameSpaces = {DeclaracaoNS("ser", xml::EscapeAttribute(uri))};
        c.Respostas = {"return", std::string(o->Resposta)};
        return true;
    }
};

class TREZoNFSeProviderHorus : public TREZoNFSeProviderV1Versao {
public:
    using TREZoNFSeProviderV1Versao::TREZoNFSeProviderV1Versao;
    QUARV_CRIADORES_MEMBRO(TNFSeW_Horus, TNFSeR_Horus, TREZoNFSeXWebserviceHorus)
};

namespace membros {
void RegistrarISSIntel() {
    RegistrarClasseProvedor<TREZoNFSeProviderISSIntel>("TREZoNFSeProviderISSIntel");
    RegistrarClasseProvedor<TREZoNFSeProviderCIGA>("TREZoNFSeProviderCIGA");
    RegistrarClasseProvedor<TREZoNFSeProviderFISSLex>("TREZoNFSeProviderFISSLex");
    RegistrarClasseProvedor<TREZoNFSeProviderHorus>("TREZoNFSeProviderHorus");
}
}  // namespace membros

}  // namespace quarv::nfse
