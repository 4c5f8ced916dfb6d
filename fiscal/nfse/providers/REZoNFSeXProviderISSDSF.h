#pragma once
// The ISSDSF layout and the providers that speak it: ISSDSF itself, Siat
// (asynchronous by default, the message escaped instead of in CDATA) and
// Campinas in its own layout (the note's own RPS series and the series of
// the service provision); Campinas 2.03 speaks ABRASF 2.0x instead.
//
// The "RPS" is one flat element; its "Assinatura" is the SHA-1 (40 lowercase
// hexadecimal digits) of eleven fixed-width fields. The six requests
// ("ReqEnvioLoteRPS", "ReqConsultaLote", "ReqConsultaNFSeRPS",
// "ReqConsultaNotas", "ReqCancelamentoNFSe", "ConsultaSeqRps") each carry a
// "Cabecalho" and travel inside "mensagemXml" of an operation of the "lot"
// namespace; the answers come back escaped.
//
// The namespaces of the messages share one host: the provider section's
// XMLNameSpace key, or the scheme, host and port of the operation's address
// when the section names none; the paths are "/WsNFe2/lote", "/WsNFe2/tp"
// and "/WsNFe2/xsd/".
#include <string>

#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"

namespace quarv::nfse {

class TNFSeW_ISSDSF : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_ISSDSF"; }
    bool GerarXml() override;

    // The eleven fields the "Assinatura" of the RPS is the SHA-1 of.
    std::string TextoAssinatura() const;

protected:
    // Campinas: the note's own RPS series and series of the provision.
    bool FSeriesProprias = false;

private:
    using TNo = xml::TXmlElementoPtr;
    void GerarDeducoes(xml::TXmlElemento& rps);
    void GerarItens(xml::TXmlElemento& rps);
    std::string FSituacao, FRecolhimento;
};

class TNFSeW_Siat : public TNFSeW_ISSDSF {
public:
    using TNFSeW_ISSDSF::TNFSeW_ISSDSF;
    std::string NomeClasse() const override { return "TNFSeW_Siat"; }
};

class TNFSeW_ISSCampinas : public TNFSeW_ISSDSF {
public:
    TNFSeW_ISSCampinas(IREZoNFSeXProvider& provedor, TNFSe& nfse) : TNFSeW_ISSDSF(provedor, nfse) {
        FSeriesProprias = true;
    }
    std::string NomeClasse() const override { return "TNFSeW_ISSCampinas"; }
};

class TNFSeR_ISSDSF : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_ISSDSF"; }
    bool LerXml() override;

protected:
    bool FSeriesProprias = false;

private:
    using TNo = xml::TXmlNode;
    void LerXmlNfse(const TNo& raiz);
    void LerXmlRps(const TNo& raiz);
    void LerDeducoes(const TNo& raiz);
    void LerItens(const TNo& raiz);
};

class TNFSeR_Siat : public TNFSeR_ISSDSF {
public:
    using TNFSeR_ISSDSF::TNFSeR_ISSDSF;
    std::string NomeClasse() const override { return "TNFSeR_Siat"; }
};

class TNFSeR_ISSCampinas : public TNFSeR_ISSDSF {
public:
    TNFSeR_ISSCampinas(IREZoNFSeXProvider& provedor, TNFSe& nfse) : TNFSeR_ISSDSF(provedor, nfse) {
        FSeriesProprias = true;
    }
    std::string NomeClasse() const override { return "TNFSeR_ISSCampinas"; }
};

class TREZoNFSeProviderISSDSF : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override;
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override;
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override;

    void MontarPedidoEmite(TNFSeEmiteResponse& r) override;
    void AssinarPedidoEmite(TNFSeEmiteResponse& r) override;
    void LerRespostaEmite(TNFSeEmiteResponse& r) override;
    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
    void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
    void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
    void MontarPedidoConsultarSeqRps(TNFSeConsultarSeqRpsResponse& r) override;
    void MontarMensagemConsultarSeqRps(TNFSeConsultarSeqRpsResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaConsultarSeqRps(TNFSeConsultarSeqRpsResponse& r) override;
    void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& resposta,
                           std::string_view elementoMensagem, std::string_view elementoLista) override;

    // The eleven fields signed RSA/SHA-1 with the company certificate into
    // NFSe.Assinatura (unsigned text).
    std::string TextoAssinaturaRps(const TNFSe& nfse) const;
    // The text signed into NFSe.Assinatura (the certificate layer's failure
    // is raised).
    void GerarAssinaturaRps(TNFSe& nfse);

    // The host the namespaces share ("http://host:port").
    std::string HostNameSpaces() const;
    // The batch and the types namespaces.
    std::string NameSpaceLote() const { return HostNameSpaces() + "/WsNFe2/lote"; }
    std::string NameSpaceTipos() const { return HostNameSpaces() + "/WsNFe2/tp"; }

protected:
    bool FSeriesProprias = false;

private:
    // "<P:raiz ...declarations...><Cabecalho>" + cabecalho + "</Cabecalho>" + corpo + "</P:raiz>".
    std::string Mensagem(const TDocElement& e, std::string_view schema, const std::string& cabecalho,
                         const std::string& corpo = {}) const;
    // CodCidade and CPFCNPJRemetente, the first two elements of a header.
    std::string Remetente(std::string_view codCidade = "CodCidade") const;
    // The errors and alerts of node and of its "Cabecalho"; Sucesso when
    // neither holds any.
    void LerMensagens(const xml::TXmlNode& no, TNFSeWebserviceResponse& r);
    // The answer element `nome`: the root itself or its child of that name
    // (the Siat transport hands back the element itself).
    // The reading of an answer ("X201" for an answer element without a
    // document, then ler).
    void LerRetorno(TNFSeWebserviceResponse& r, const std::function<void(const xml::TXmlNode&)>& ler);
    static xml::TXmlNode NoResposta(const xml::TXmlNode& raiz, std::string_view nome);
    // Every "Nota" of the list loaded into its note.
    // SoONumero: only the note of that number is taken (a query of a period).
    void CarregarNotas(TNFSeWebserviceResponse& r, const xml::TXmlNode& lista, bool porRps, bool cancelamento,
                       const std::string& SoONumero = {});
};

class TREZoNFSeProviderSiat : public TREZoNFSeProviderISSDSF {
public:
    using TREZoNFSeProviderISSDSF::TREZoNFSeProviderISSDSF;
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override;
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override;
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override;
};

class TREZoNFSeProviderISSCampinas : public TREZoNFSeProviderISSDSF {
public:
    TREZoNFSeProviderISSCampinas(TREZoNFSeX* componente) : TREZoNFSeProviderISSDSF(componente) {
        FSeriesProprias = true;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override;
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override;
};

}  // namespace quarv::nfse
