#pragma once
// Equiplano: the "rps" layout with typed element names ("nrRps",
// "vlTotalRps", ...), signed requests under the "es" prefix carried as text
// inside "ser:xml" beside "ser:nrVersaoXml", six operations (asynchronous
// batch, batch situation, batch query, query by RPS, query by number,
// cancellation), and the "compNfse" document the provider keeps for a note:
// the service's NFS-e elements followed by the RPS the program sent.
//
// The message namespace is the city table's XMLNameSpace (the published
// "http://www.equiplano.com.br/esnfs" without one); the service namespace of
// the "ser" prefix is its NameSpace; every request carries the city's
// "CodigoCidade" parameter as "idEntidade".
#include <string>

#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

inline constexpr std::string_view NameSpaceEquiplano = "http://www.equiplano.com.br/esnfs";

class TNFSeW_Equiplano : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_Equiplano"; }
    bool GerarXml() override;

    // Item and sub-item of a service code ("1.05" gives 1 and 5, "17.01" 17
    // and 1); a code of fewer than two digits gives false (and 0, 0).
    static bool DividirCodigoServico(std::string_view codigo, int& item, int& subItem);

private:
    xml::TXmlElementoPtr GerarTomador();
    xml::TXmlElementoPtr GerarListaServicos();
    xml::TXmlElementoPtr GerarServico(std::string_view codigo, rtl::Currency valor, double aliquota,
                                      rtl::Currency base, rtl::Currency iss, std::string_view descricao);
    xml::TXmlElementoPtr GerarRetencoes();
};

class TNFSeR_Equiplano : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_Equiplano"; }
    bool LerXml() override;

private:
    void LerNFSe(const xml::TXmlNode& no);
    void LerRps(const xml::TXmlNode& no);
    void LerServicos(const xml::TXmlNode& no);
    void LerRetencoes(const xml::TXmlNode& no);
    void LerCancelamento(const xml::TXmlNode& no);
    void LerEndereco(const xml::TXmlNode& g, TEndereco& e);
};

class TREZoNFSeXWebserviceEquiplano : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    std::string TratarXmlRetornado(const std::string& resposta) override;

protected:
    bool MontarChamada(TServicoNFSe servico, const std::string& cabecalho, const std::string& mensagem,
                       TChamadaSoap& chamada) override;
};

class TREZoNFSeProviderEquiplano : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override;
    QUARV_CRIADORES_MEMBRO(TNFSeW_Equiplano, TNFSeR_Equiplano, TREZoNFSeXWebserviceEquiplano)

    std::string PrepararRpsLote(std::string_view xml) override;
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
    void LerRespostaEmite(TNFSeEmiteResponse& r) override;
    void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
    void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
    void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
    void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
    void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& resposta,
                           std::string_view elementoMensagem, std::string_view elementoLista) override;

    std::string SituacaoLoteRpsToStr(TSituacaoLoteRps v) override;
    TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override;
    std::string SituacaoLoteRpsToDescricao(TSituacaoLoteRps v) override;

    // The stored NFS-e of a note: "compNfse" holding one "nfse" with the
    // service's NFS-e elements (up to its RPS ones) and then the RPS's.
    std::string MontarXmlNfse(const std::string& rps, const std::string& retorno) const;

    std::string IdEntidade;

private:
    // "<es:raiz xmlns:es=ns>" + conteudo + "</es:raiz>".
    std::string Documento(const TDocElement& e, const std::string& conteudo) const;
    // The "prestador" block of the queries and the cancellation.
    std::string Prestador() const;
    // Protocol, else batch number; "X101" and "X111" when both are missing.
    bool ProtocoloOuLote(TNFSeWebserviceResponse& r, std::string& conteudo);
    void LerRetorno(TNFSeWebserviceResponse& r, const std::function<void(const xml::TXmlNode&)>& ler);
    // The note receives the compNfse of its RPS and the answer, and is saved.
    void GuardarNota(TNotaFiscal& nota, const std::string& retorno);
};

}  // namespace quarv::nfse
