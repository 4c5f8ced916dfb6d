#pragma once
// TREZoNFSeProviderABRASFv2: the base of every provider that speaks one of
// the ABRASF 2.00 to 2.04 message layouts: the batch (asynchronous,
// synchronous, test) and single-RPS emission, the batch query, the NFS-e by
// RPS, the range and the two service queries, the cancellation and the
// substitution, with their answer readers. The batch-situation query does not
// exist in ABRASF 2.0x; it and the link, token, event, distribution,
// parameter and RPS-sequence operations raise "Serviço não implementado para
// este provedor." with the component set idle. Its RPS writer and NFS-e
// reader are TNFSeW_ABRASFv2 and TNFSeR_ABRASFv2, which the concrete
// providers create.
#include <string>

#include "fiscal/nfse/REZoNFSeXProvider.h"

namespace xml {
class TXmlNode;
}

namespace quarv::nfse {

// The ABRASF 2.0x message namespace.
inline constexpr std::string_view NameSpaceABRASFv2 = "http://www.abrasf.org.br/nfse.xsd";

class TREZoNFSeProviderABRASFv2 : public TREZoNFSeXProvider {
public:
    using TREZoNFSeXProvider::TREZoNFSeXProvider;

    uint8_t TipoDataRecebimento = 4;
    uint8_t TipoDataEmissao = 4;
    uint8_t TipoDataHoraCancelamento = 4;

    void Configuracao() override;
    // (ABRASF's tsCnpj: fourteen characters)
    bool CNPJComLetras() const override { return true; }

    void MontarPedidoEmite(TNFSeEmiteResponse& r) override;
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
    void LerRespostaEmite(TNFSeEmiteResponse& r) override;

    void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse&) override { NaoImplementado(); }
    void MontarMensagemConsultaSituacao(TNFSeConsultaSituacaoResponse&, TNFSeParamsResponse&) override {
        NaoImplementado();
    }
    void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse&) override { NaoImplementado(); }

    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
    void MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r, TNFSeParamsResponse& p) override;
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;

    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
    void MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r, TNFSeParamsResponse& p) override;
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;

    void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
    void MontarMensagemConsultaNFSe(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override;
    void AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
    void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;

    void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) override { NaoImplementado(); }
    void MontarMensagemConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) override {}

    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

    void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
    void MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, TNFSeParamsResponse& p) override;
    void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;

#define QUARV_ABRASF2_RECUSADO(op, R)                                                      \
    void MontarPedido##op(R&) override { NaoImplementado(); }                               \
    void MontarMensagem##op(R&, TNFSeParamsResponse&) override { NaoImplementado(); }       \
    void LerResposta##op(R&) override {}
    QUARV_ABRASF2_RECUSADO(GerarToken, TNFSeGerarTokenResponse)
    QUARV_ABRASF2_RECUSADO(EnviarEvento, TNFSeEnviarEventoResponse)
    QUARV_ABRASF2_RECUSADO(ConsultarEvento, TNFSeConsultarEventoResponse)
    QUARV_ABRASF2_RECUSADO(ConsultarDFe, TNFSeConsultarDFeResponse)
    QUARV_ABRASF2_RECUSADO(ConsultarParam, TNFSeConsultarParamResponse)
    QUARV_ABRASF2_RECUSADO(ConsultarSeqRps, TNFSeConsultarSeqRpsResponse)
#undef QUARV_ABRASF2_RECUSADO

    // ----- Added steps
    virtual void LerConfirmacaoCancelamento(const xml::TXmlNode& compNfse, TNFSeWebserviceResponse& r);
    virtual void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r);
    virtual void MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p);
    virtual void AssinarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r);
    virtual void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r);
    virtual void MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r);
    virtual void MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p);
    virtual void AssinarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r);
    virtual void LerRespostaConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r);
    virtual void MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r);
    virtual void MontarMensagemConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p);
    virtual void AssinarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r);
    virtual void LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r);
    virtual bool MensagemEhAlerta(const std::string& codigo, const std::string& mensagem, const std::string& correcao);
    virtual bool MensagemEhErro(const std::string& codigo, const std::string& mensagem, const std::string& correcao);
    virtual void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r, std::string_view lista,
                                   std::string_view mensagem);
    // The Nfse element of one CompNfse of an issue answer.
    virtual xml::TXmlNode NfseDoComp(const xml::TXmlNode& comp) const;

    void LerNfseSubstituicao(const xml::TXmlNode& compNfse, TNFSeWebserviceResponse& r);
    bool LerInfNfseLote(const xml::TXmlNode& nfse, const xml::TXmlNode& compNfse, TNFSeConsultaLoteRpsResponse& r);
    bool LerInfNfseConsulta(const xml::TXmlNode& nfse, const xml::TXmlNode& compNfse, TNFSeWebserviceResponse& r);

protected:
    // The answer skeleton: "X201" for an empty answer, the parse, the
    // reading, and "X999" for any failure while parsing or reading.
    template <class F>
    void LerAnswer(TNFSeWebserviceResponse& r, F&& ler);
    // The issuer's CpfCnpj and InscricaoMunicipal elements (prefix T).
    std::string IdentificacaoEmitente(const std::string& t) const;
    // The parameters of an NFS-e query in element e, with the response's
    // method set.
    TNFSeParamsResponse ParametrosConsulta(TNFSeConsultaNFSeResponse& r, const TDocElement& e, TServicoNFSe metodo);
    // A paged query request: raiz holding the issuer under identificacao,
    // the criteria and the page.
    void MensagemConsultaPaginada(TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p, std::string_view raiz,
                                  std::string_view identificacao);

private:
    bool LerInfNfse(const xml::TXmlNode& nfse, const xml::TXmlNode& compNfse, TNFSeWebserviceResponse& r,
                    std::string& codigoVerificacao);
    std::string CarregarGrupo(const xml::TXmlNode& grupo, TNFSeWebserviceResponse& r);
    // The notes of a query's answer; `doNumero`: where the query asked for
    // one number (its first and its last), only the note of that number.
    void LerServicos(TNFSeConsultaNFSeResponse& r, bool semListaLeRaiz, bool doNumero = false);
};

}  // namespace quarv::nfse
