#pragma once
// SigISS: a flat layout of its own in three versions (1.00, 1.01 share one
// writer; 1.03 has its own), the "GerarNota" RPS, the city's note
// ("DadosNota") and its mirror ("EspelhoNfse"), and the SOAP 1.1 RPC service
// with unitary emission, query by number and cancellation. The envelope's
// "urn" prefix and every SOAP action come from the city's SoapAction
// ("urn:sigiss_ws" when the city gives none; version 1.03 serves on a
// namespace of its own, which is also its requests' namespace).
#include <string>

#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

inline constexpr std::string_view NameSpaceSigISS = "urn:sigiss_ws";

class TNFSeW_SigISS : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_SigISS"; }
    bool GerarXml() override;

protected:
    // The root and its "DescricaoRps", ready for the version's children.
    xml::TXmlElemento& Iniciar();
    // The elements the versions write alike.
    xml::TXmlElementoPtr Texto(std::string_view nome, int max, int ocorrencia, std::string_view valor,
                               std::string_view rotulo = {});
    xml::TXmlElementoPtr Decimal(TTipoCampoNFSe tipo, std::string_view nome, int ocorrencia, double valor);
    xml::TXmlElementoPtr Decimal(TTipoCampoNFSe tipo, std::string_view nome, int ocorrencia, rtl::Currency valor);
    void GerarTomador(xml::TXmlElemento& e, bool fantasia);
    void GerarRps(xml::TXmlElemento& e);
    void GerarDataPrestacao(xml::TXmlElemento& e, std::string_view prefixo, std::string_view sufixo);

    xml::TXmlElementoPtr FRaiz;
};

class TNFSeW_SigISS101 : public TNFSeW_SigISS {
public:
    using TNFSeW_SigISS::TNFSeW_SigISS;
    std::string NomeClasse() const override { return "TNFSeW_SigISS101"; }
};

class TNFSeW_SigISS103 : public TNFSeW_SigISS {
public:
    using TNFSeW_SigISS::TNFSeW_SigISS;
    std::string NomeClasse() const override { return "TNFSeW_SigISS103"; }
    bool GerarXml() override;
};

class TNFSeR_SigISS : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_SigISS"; }
    bool LerXml() override;

private:
    void LerRps(const xml::TXmlNode& raiz);
    void LerNFSe(const xml::TXmlNode& raiz);
    void LerEspelho(const xml::TXmlNode& raiz);
    std::string LerDescricao(const xml::TXmlNode& pai, std::string_view nome);
    void NomeDaCidade(TEndereco& e);
};

class TNFSeR_SigISS101 : public TNFSeR_SigISS {
public:
    using TNFSeR_SigISS::TNFSeR_SigISS;
    std::string NomeClasse() const override { return "TNFSeR_SigISS101"; }
};

class TNFSeR_SigISS103 : public TNFSeR_SigISS {
public:
    using TNFSeR_SigISS::TNFSeR_SigISS;
    std::string NomeClasse() const override { return "TNFSeR_SigISS103"; }
};

class TREZoNFSeXWebserviceSigISS : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    std::string TratarXmlRetornado(const std::string& resposta) override;
    // The whole answer (no element is named), a SOAP fault raised as such.
    std::string LocalizarResultado(const std::string& resposta, const TListaNomes& nomes) override;
    // The prefix of the actions and the value of "urn".
    std::string BaseSoap() const;

protected:
    bool MontarChamada(TServicoNFSe servico, const std::string& cabecalho, const std::string& mensagem,
                       TChamadaSoap& chamada) override;
    virtual std::string AcaoConsulta() const { return "#ConsultarNotaPrestador"; }
};

class TREZoNFSeXWebserviceSigISS103 : public TREZoNFSeXWebserviceSigISS {
public:
    using TREZoNFSeXWebserviceSigISS::TREZoNFSeXWebserviceSigISS;

protected:
    std::string AcaoConsulta() const override { return "#ConsultarNfseServicoPrestado"; }
};

class TREZoNFSeProviderSigISS : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override;
    QUARV_CRIADORES_MEMBRO(TNFSeW_SigISS, TNFSeR_SigISS, TREZoNFSeXWebserviceSigISS)

    std::string PrepararRpsLote(std::string_view xml) override { return std::string(xml); }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override { r.ArquivoEnvio = p.Xml; }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override;
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
    void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
    void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
    void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& resposta,
                           std::string_view elementoMensagem, std::string_view elementoLista) override;

    // The service's answer made readable: its type attributes removed and
    // every "&" escaped again.
    static std::string LimparXmlRetorno(std::string texto);

protected:
    // "<raiz xmlns=ns>" + conteudo + "</raiz>" (the version's namespace).
    std::string Documento(std::string_view raiz, const std::string& conteudo) const;
    virtual std::string NameSpacePedidos() const { return std::string(NameSpaceSigISS); }
    // ccm, cnpj (and cpf) and senha of the issuer.
    std::string Credenciais(bool cpf) const;
    // The reading common to every answer: "X201", the clean-up, the parse,
    // the messages, ler on the root; "X999" for any failure.
    void LerRetorno(TNFSeWebserviceResponse& r, const std::function<void(const xml::TXmlNode&)>& ler);
    // The number, then the reason (or, with codigo, the cancellation code).
    bool ConferirCancelamento(TNFSeCancelaNFSeResponse& r, bool codigo);
    // The emission's and cancellation's "RetornoNota".
    void LerRetornoNota(TNFSeWebserviceResponse& r, const xml::TXmlNode& raiz, bool protocolo);
};

class TREZoNFSeProviderSigISS101 : public TREZoNFSeProviderSigISS {
public:
    using TREZoNFSeProviderSigISS::TREZoNFSeProviderSigISS;
    QUARV_CRIADORES_MEMBRO(TNFSeW_SigISS101, TNFSeR_SigISS101, TREZoNFSeXWebserviceSigISS)
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
};

class TREZoNFSeProviderSigISS103 : public TREZoNFSeProviderSigISS {
public:
    using TREZoNFSeProviderSigISS::TREZoNFSeProviderSigISS;
    QUARV_CRIADORES_MEMBRO(TNFSeW_SigISS103, TNFSeR_SigISS103, TREZoNFSeXWebserviceSigISS103)
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
    void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
    void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;

protected:
    // The city's SoapAction; without one, "http://" + the host of the
    // service's address + "/ws/v1_03".
    std::string NameSpacePedidos() const override;
};

// An internet-message date (the first words of "Tue, 05 Mar 2024 10:11:12"):
// day, month name or number, year, time and zone in any order; missing
// parts are day 1, January, 1980. A numeric "yyyy-mm-dd" or "dd/mm/yyyy"
// reads as such.
rtl::TDateTime LerDataInternet(std::string_view texto);
// Whether such a text gives its day, month and year.
bool DataInternetCompleta(std::string_view texto);

}  // namespace quarv::nfse
