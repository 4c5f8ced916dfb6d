#pragma once
// TREZoNFSeProviderABRASFv1: the base of every provider that speaks the
// ABRASF 1.00 message layout: the asynchronous RPS batch, the batch
// situation, the batch query, the NFS-e by RPS, the NFS-e query (by number
// or period) and the cancellation, with their answer readers. The other send
// modes and query kinds give "X001" with nothing sent; the substitution, the
// link, token, event, distribution, parameter and RPS-sequence operations
// raise "Serviço não implementado para este provedor." with the component
// set idle. Its RPS writer and NFS-e reader are TNFSeW_ABRASFv1 and
// TNFSeR_ABRASFv1, which the concrete providers create.
#include <string>
#include <string_view>

#include "fiscal/nfse/REZoNFSeXProvider.h"

namespace xml {
class TXmlNode;
}

namespace quarv::nfse {

// The ABRASF 1.00 message namespace.
inline constexpr std::string_view NameSpaceABRASFv1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

class TREZoNFSeProviderABRASFv1 : public TREZoNFSeXProvider {
public:
    using TREZoNFSeXProvider::TREZoNFSeXProvider;

    // Kinds of the date readers (TNFSeRClass::DataPorTipo).
    uint8_t TipoDataRecebimento = 4;
    uint8_t TipoDataEmissao = 4;
    uint8_t TipoDataHoraCancelamento = 4;

    void Configuracao() override;
    // (ABRASF's tsCnpj: fourteen characters)
    bool CNPJComLetras() const override { return true; }

    void MontarPedidoEmite(TNFSeEmiteResponse& r) override;
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
    void LerRespostaEmite(TNFSeEmiteResponse& r) override;

    void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
    void MontarMensagemConsultaSituacao(TNFSeConsultaSituacaoResponse& r, TNFSeParamsResponse& p) override;
    void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;

    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
    void MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r, TNFSeParamsResponse& p) override;
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;

    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
    void MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r, TNFSeParamsResponse& p) override;
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;

    void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
    void MontarMensagemConsultaNFSe(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override;
    void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;

    void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) override { NaoImplementado(); }
    void MontarMensagemConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) override {}

    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

    void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
    void MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse&, TNFSeParamsResponse&) override { NaoImplementado(); }
    void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse&) override { NaoImplementado(); }

#define QUARV_ABRASF1_RECUSADO(op, R)                                                      \
    void MontarPedido##op(R&) override { NaoImplementado(); }                               \
    void MontarMensagem##op(R&, TNFSeParamsResponse&) override { NaoImplementado(); }       \
    void LerResposta##op(R&) override {}
    QUARV_ABRASF1_RECUSADO(GerarToken, TNFSeGerarTokenResponse)
    QUARV_ABRASF1_RECUSADO(EnviarEvento, TNFSeEnviarEventoResponse)
    QUARV_ABRASF1_RECUSADO(ConsultarEvento, TNFSeConsultarEventoResponse)
    QUARV_ABRASF1_RECUSADO(ConsultarDFe, TNFSeConsultarDFeResponse)
    QUARV_ABRASF1_RECUSADO(ConsultarParam, TNFSeConsultarParamResponse)
    QUARV_ABRASF1_RECUSADO(ConsultarSeqRps, TNFSeConsultarSeqRpsResponse)
#undef QUARV_ABRASF1_RECUSADO

    // ----- Added steps
    virtual void LerConfirmacaoCancelamento(const xml::TXmlNode& retornado, TNFSeWebserviceResponse& r);
    virtual void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r, std::string_view mensagem,
                                   std::string_view lista);

    bool LerInfNfseLote(const xml::TXmlNode& nfse, const xml::TXmlNode& retornado, TNFSeConsultaLoteRpsResponse& r);
    bool LerInfNfseConsulta(const xml::TXmlNode& nfse, const xml::TXmlNode& retornado, TNFSeConsultaNFSeResponse& r);
    void LerNfseSubstituicao(const xml::TXmlNode& retornado, TNFSeWebserviceResponse& r);

protected:
    // The component's RPS written, signed (AssinarRps) and saved one by one,
    // then the message of element `elemento` built around them.
    void MontarLoteRps(TNFSeEmiteResponse& r, const TDocElement& elemento);
    // The batch message: the root holding LoteRps with the batch number, the
    // issuer, the RPS count and the RPS list.
    void MensagemLote(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p);
    // The issuer's Cnpj and registration elements (prefix T).
    std::string IdentificacaoEmitente(const std::string& t) const;
    // The prefixes and declarations of a request element, and its name.
    TNFSeParamsResponse Parametros(const TDocElement& e) const;
    // The messages of an answer read the standard way.
    void LerMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r) {
        LerListaMensagens(raiz, r, "MensagemRetorno", "ListaMensagemRetorno");
    }

private:
    bool LerInfNfse(const xml::TXmlNode& nfse, const xml::TXmlNode& retornado, TNFSeWebserviceResponse& r,
                    std::string& codigoVerificacao);
    // The NFS-e list of a batch or NFS-e query; false when it ended with an error.
    template <class R, class F>
    void LerListaNfse(const xml::TXmlNode& raiz, R& r, F&& lerInf);
};

}  // namespace quarv::nfse
