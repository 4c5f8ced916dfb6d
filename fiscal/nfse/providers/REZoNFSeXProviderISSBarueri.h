#pragma once
// Barueri: the RPS travel as a fixed-width text file (the remittance: one
// header record "1", per RPS one record "2" of 1,970 characters and up to
// four records "3" of its retained federal taxes, one trailer "9"; every
// line ended by CR LF), Base64 inside the XML request, the request in CDATA
// over SOAP 1.2. The city answers a processed remittance with a return file
// of the same style (records 1 to 4), a rejected one with the remittance's
// own lines followed by their three-digit return codes; an issued NFS-e can
// also be fetched as XML from "/nfe/xmlNFe.ashx".
//
// Widths count characters (a UTF-8 letter is one). A text too long for its
// field is cut to its first characters; a number too long for its field is
// refused (the remittance is not sent) rather than cut, which would change
// the amount.
//
// The city's namespace comes from the provider section's XMLNameSpace key,
// or from the scheme and host of the operation's address + "/nfe"; the host
// of the NFS-e download from its LinkURL key (no download without one).
#include <string>
#include <string_view>

#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"

namespace quarv::nfse {

class TNFSeW_ISSBarueri : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_ISSBarueri"; }
    // The note's record 2 and its records 3, each line ended by CR LF;
    // raises when a number does not fit its field.
    bool GerarXml() override;

    // The same lines appended to `saida`.
    void Escrever(std::string& saida);
};

class TNFSeR_ISSBarueri : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_ISSBarueri"; }
    bool LerXml() override;
    bool EhNFSe(std::string_view) override { return true; }

private:
    void LerArquivo(const std::string& texto);
    void LerXmlNfse(const xml::TXmlNode& raiz);
};

// The description and the correction of a return code ("Desconhecido" for
// both when the table has no such code).
struct TRetornoBarueri {
    std::string_view Codigo;
    std::string_view Descricao;
    std::string_view Correcao;
};
TRetornoBarueri RetornoBarueri(std::string_view codigo);

class TREZoNFSeProviderISSBarueri : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override;
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override;
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override;

    void MontarPedidoEmite(TNFSeEmiteResponse& r) override;
    void AssinarPedidoEmite(TNFSeEmiteResponse&) override {}
    void LerRespostaEmite(TNFSeEmiteResponse& r) override;
    void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
    void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
    void MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) override;
    void LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) override;
    void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& resposta,
                           std::string_view elementoMensagem, std::string_view elementoLista) override;

    std::string SituacaoLoteRpsToStr(TSituacaoLoteRps v) override;
    TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override;
    std::string SituacaoLoteRpsToDescricao(TSituacaoLoteRps v) override;
    std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS v) override;
    TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s) override;

    // The remittance of the component's notes: header, the records of each
    // note, trailer (raises when a number does not fit its field).
    std::string ArquivoRemessa();
    // The identification of the remittance of the first note.
    std::string IdentificacaoRemessa() const;
    // The city's namespace.
    std::string NameSpace() const;

private:
    // "<raiz xmlns=NS>" + the registration and the CNPJ + conteudo + "</raiz>".
    std::string Mensagem(std::string_view raiz, const std::string& conteudo, bool contribuinte = true) const;
    // The reply of a file sent (batch or cancellation).
    void LerProtocolo(TNFSeWebserviceResponse& r);
};

}  // namespace quarv::nfse
