#pragma once
// TNFSeW_ABRASFv1: the RPS writer of the ABRASF 1.00 layout: "Rps" holding
// "InfRps" with the RPS identification, the emission date and tax flags, the
// service with its values, the provider, the taker, the intermediary and the
// construction work.
//
// The writers of the ABRASF 1.00 providers adapt it two ways: they change
// occurrence settings in their Configuracao (-1 never, 0 when not empty, 1
// always) and they replace a group by overriding its Escrever method
// (EscreverCondicaoPagamento is the empty hook for the last child of InfRps).
#include <string>
#include <vector>

#include "fiscal/nfse/REZoNFSeXGravarXml.h"

namespace quarv::nfse {

class TNFSeW_ABRASFv1 : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    // ----- InfRps
    int OcorrenciaNaturezaOperacao = 1;
    int OcorrenciaRegimeEspecialTributacao = 0;
    int OcorrenciaOptanteSimplesNacional = 1;
    int OcorrenciaIncentivadorCultural = 1;
    int OcorrenciaStatus = 1;
    int OcorrenciaOutrasInformacoes = -1;
    // ----- Servico
    int OcorrenciaCodigoCnae = 0;
    int OcorrenciaCodigoTributacaoMunicipio = 0;
    int OcorrenciaInformacoesComplementares = -1;
    // ----- Valores
    int OcorrenciaValorDeducoes = 0;
    int OcorrenciaValorTotalRecebido = -1;
    int OcorrenciaValorPis = 0;
    int OcorrenciaValorCofins = 0;
    int OcorrenciaValorInss = 0;
    int OcorrenciaValorIr = 0;
    int OcorrenciaValorCsll = 0;
    int OcorrenciaValorIss = 0;
    int OcorrenciaValorIssRetido = 0;    // after ValorIss
    int OcorrenciaOutrasRetencoes = 0;
    int OcorrenciaBaseCalculo = 0;
    int OcorrenciaAliquota = 0;
    int OcorrenciaValorLiquidoNfse = 0;
    int OcorrenciaValorIssRetido2 = -1;  // after ValorLiquidoNfse
    int OcorrenciaDescontoIncondicionado = 0;
    int OcorrenciaDescontoCondicionado = 0;
    // ----- The taker
    int OcorrenciaInscricaoMunicipalTomador = 0;
    int OcorrenciaInscricaoEstadualIdentificacao = -1;
    int OcorrenciaComplemento = 0;
    int OcorrenciaCodigoPaisTomador = 0;
    int OcorrenciaTelefone = 0;
    int OcorrenciaEmail = 0;

    // The rate is written, also when zero, for a company of the Simples Nacional.
    bool AliquotaNoSimples = false;
    // The name of the construction-work group.
    std::string NomeConstrucaoCivil = "ConstrucaoCivil";

    bool GerarXml() override;
    void Configuracao() override;
    std::string NomeClasse() const override { return "TNFSeW_ABRASFv1"; }
    // The rate written as a fraction of 1 unless the city's Params name "NaoDividir100".
    void DividirAliquotaSalvoParametro();

    using TNo = xml::TXmlElementoPtr;
    using TNos = std::vector<xml::TXmlElementoPtr>;

    virtual TNo EscreverInfRps();
    virtual TNo EscreverIdentificacaoRps();
    virtual TNo EscreverRpsSubstituido();
    virtual TNo EscreverServico();
    virtual TNo EscreverValores();
    virtual TNos EscreverItensServico() { return {}; }
    virtual TNo EscreverPrestador();
    virtual TNo EscreverTomador();
    virtual TNo EscreverIdentificacaoTomador();
    virtual TNo EscreverEnderecoTomador();
    virtual TNo EscreverContatoTomador();
    virtual TNo EscreverIntermediarioServico();
    virtual TNo EscreverConstrucaoCivil();
    virtual TNo EscreverCondicaoPagamento() { return nullptr; }
    virtual TNos EscreverParcelas() { return {}; }
    virtual TNo EscreverMunicipioPrestacao();
    // CodigoMunicipio, Uf and CodigoPais of the taker's address (each may be null).
    virtual TNos EscreverMunicipioTomador();
};

}  // namespace quarv::nfse
