#pragma once
// TREZoNFSeProviderProprio: the base of the providers whose cities use a
// layout of their own. It makes the batch checks and joins the RPS list of
// an emission (and of a substitution), splits the NFS-e query by its kind,
// and gives every operation a provider does not offer a defined reaction:
// "Serviço não implementado para este provedor." (raised, with the component
// set idle) or nothing.
#include <functional>

#include "fiscal/nfse/REZoNFSeXProvider.h"

namespace xml {
class TXmlNode;
}

namespace quarv::nfse {

class TREZoNFSeProviderProprio : public TREZoNFSeXProvider {
public:
    using TREZoNFSeXProvider::TREZoNFSeXProvider;

    void Configuracao() override;

    void MontarPedidoEmite(TNFSeEmiteResponse& r) override;
    void MontarMensagemEmite(TNFSeEmiteResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaEmite(TNFSeEmiteResponse&) override {}

    void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse&) override { NaoImplementado(); }
    void MontarMensagemConsultaSituacao(TNFSeConsultaSituacaoResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse&) override {}
    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) override { NaoImplementado(); }
    void MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) override {}
    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse&) override { NaoImplementado(); }
    void MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse&) override {}

    void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
    void MontarMensagemConsultaNFSe(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) override {}
    void AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
    void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;

    void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) override { NaoImplementado(); }
    void MontarMensagemConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) override {}
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse&) override { NaoImplementado(); }
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse&) override {}

    void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
    void MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse&, TNFSeParamsResponse&) override { NaoImplementado(); }
    void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse&) override {}

#define QUARV_PROPRIO_NAO_OFERECIDO(op, R)                                                  \
    void MontarPedido##op(R&) override { NaoImplementado(); }                                \
    void MontarMensagem##op(R&, TNFSeParamsResponse&) override { NaoImplementado(); }        \
    void LerResposta##op(R&) override {}
    QUARV_PROPRIO_NAO_OFERECIDO(GerarToken, TNFSeGerarTokenResponse)
    QUARV_PROPRIO_NAO_OFERECIDO(EnviarEvento, TNFSeEnviarEventoResponse)
    QUARV_PROPRIO_NAO_OFERECIDO(ConsultarEvento, TNFSeConsultarEventoResponse)
    QUARV_PROPRIO_NAO_OFERECIDO(ConsultarDFe, TNFSeConsultarDFeResponse)
    QUARV_PROPRIO_NAO_OFERECIDO(ConsultarParam, TNFSeConsultarParamResponse)
    QUARV_PROPRIO_NAO_OFERECIDO(ConsultarSeqRps, TNFSeConsultarSeqRpsResponse)
#undef QUARV_PROPRIO_NAO_OFERECIDO

    // ----- The steps of the NFS-e query kinds
    virtual void MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse&) { NaoImplementado(); }
    virtual void MontarMensagemConsultaNFSePorChave(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) {}
    virtual void AssinarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r);
    virtual void LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse&) {}
    virtual void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse&) { NaoImplementado(); }
    virtual void MontarMensagemConsultaNFSePorNumero(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) {}
    virtual void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse&) {}
    virtual void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse&) { NaoImplementado(); }
    virtual void MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) {}
    virtual void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse&) {}
    virtual void MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse&) { NaoImplementado(); }
    virtual void MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) {}
    virtual void LerRespostaConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse&) {}
    virtual void MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse&) { NaoImplementado(); }
    virtual void MontarMensagemConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) {}
    virtual void LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse&) {}
    // Line breaks of an RPS text (CR LF, CR, LF) written as `substituto`;
    // a text blank from end to end is returned as it is.
    virtual std::string AjustarQuebrasLinha(const std::string& texto, const std::string& substituto);
    // The hook of the providers' answer readers: their message list into the
    // response's errors and alerts (nothing in this base).
    virtual void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& resposta,
                                   std::string_view elementoMensagem, std::string_view elementoLista);

protected:
    // NameSpace, Prefixo and Prefixo2 of the parameters for a request element
    // (the RPS namespace compared with that of comparar).
    void DefinirNameSpaces(const TDocElement& elemento, const std::string& comparar, TNFSeParamsResponse& p);
    // The note's RPS prepared for a request: generated, UTF-8 with its
    // declaration, line breaks adjusted, signed when asked, saved; false
    // (with "X801") when it could not be signed.
    bool PrepararRps(TNotaFiscal& nota, bool assinar, const TNFSeParamsResponse& p, TNFSeWebserviceResponse& r);
    // The batch of a layout whose notes carry a signed key string: the
    // count checked ("X002", "X003"), then for each note its key signed by
    // assinarChave ("X801" when it fails), its RPS prepared (PrepararRps)
    // and juntar called; the smallest and the largest emission date. False
    // when anything failed.
    struct TPeriodoLote {
        rtl::TDateTime Inicio = 0, Fim = 0;
    };
    bool PrepararLoteAssinado(TNFSeEmiteResponse& r, const std::function<void(TNFSe&)>& assinarChave,
                              const std::function<void(TNotaFiscal&)>& juntar, TPeriodoLote& periodo);
};

}  // namespace quarv::nfse
