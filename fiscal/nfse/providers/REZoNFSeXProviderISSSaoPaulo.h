#pragma once
// São Paulo's own NFS-e layout: the "RPS" document with its signed key
// string, the city's "NFe" documents, the "Pedido..." requests (each one
// whole XML document, signed) and the SOAP 1.1 transport that carries a
// request escaped inside "MensagemXML" and reads the answer, escaped too,
// out of "RetornoXML".
//
// The key string of an RPS (86 characters, 102 with an intermediary) and the
// 20-character key of a cancellation are signed RSA over SHA-1 with the
// company certificate; their Base64 goes into "Assinatura" and
// "AssinaturaCancelamento".
#include <string>

#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"

namespace quarv::nfse {

// The city's NFS-e namespace (also the base of every SOAP action).
inline constexpr std::string_view NameSpaceISSSaoPaulo = "http://www.prefeitura.sp.gov.br/nfe";

class TNFSeW_ISSSaoPaulo : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_ISSSaoPaulo"; }
    bool GerarXml() override;

private:
    using TNo = xml::TXmlElementoPtr;
    TNo GerarChaveRPS();
    TNo GerarCPFCNPJ(std::string_view grupo, std::string_view documento);
    TNo GerarEnderecoTomador();
};

class TNFSeR_ISSSaoPaulo : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_ISSSaoPaulo"; }
    bool LerXml() override;

private:
    using TNo = xml::TXmlNode;
    void LerXmlNfse(const TNo& raiz);
    void LerXmlRps(const TNo& raiz);
    void LerChaveRPS(const TNo& raiz);
    void LerEndereco(const TNo& grupo, TEndereco& e);
    void LerDiscriminacao(const TNo& raiz);
    static std::string LerCPFCNPJ(const TNo& grupo);
};

class TREZoNFSeProviderISSSaoPaulo : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override;
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override;
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override;

    void MontarPedidoEmite(TNFSeEmiteResponse& r) override;
    void LerRespostaEmite(TNFSeEmiteResponse& r) override;
    void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
    void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
    void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
    void AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
    void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

    std::string SituacaoLoteRpsToStr(TSituacaoLoteRps v) override;
    TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override;
    std::string SituacaoLoteRpsToDescricao(TSituacaoLoteRps v) override;
    std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS v) override;
    TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s) override;
    std::string TipoRpsToStr(TTipoRps v) override;
    std::string StatusRPSToStr(TStatusRPS v) override;

    // The twelve-field key string of the note (unsigned).
    std::string TextoAssinaturaRps(const TNFSe& nfse);
    // The key string signed into NFSe.Assinatura (the certificate layer's
    // failure is raised).
    void GerarAssinaturaRps(TNFSe& nfse);
    // The 20-character key of the cancellation of NFS-e `numero` (unsigned).
    std::string TextoAssinaturaCancelamento(std::string_view numero);

private:
    // "<Cabecalho xmlns="" Versao="1"><CPFCNPJRemetente>..." + resto + "</Cabecalho>".
    std::string Cabecalho(const std::string& resto = {});
    // "<raiz xmlns=ns>" + conteudo + "</raiz>".
    std::string Documento(const TDocElement& e, const std::string& conteudo);
    std::string AssinarTexto(const std::string& texto);
    // The city's errors and alerts, the success flag and the situation; then
    // ler on the answer's root.
    void LerRetorno(TNFSeWebserviceResponse& r, const std::function<void(const xml::TXmlNode&)>& ler = {});
    // Every "NFe" of the answer loaded into its note (X203 without one),
    // once every one is held to its layout and to the request: the
    // company's (daEmpresa), no number twice, and the NFS-e number or the
    // RPS number asked (when not empty); otherwise none is taken.
    void CarregarNotas(TNFSeWebserviceResponse& r, const xml::TXmlNode& raiz, bool buscarRpsVazio, bool daEmpresa = true,
                       const std::string& numeroPedido = {}, const std::string& rpsPedido = {});
};

}  // namespace quarv::nfse
