#pragma once
// TNFSeW_PadraoNacional: one TNFSe as the DPS of the national NFS-e
// standard (version 1.00): "DPS" / "infDPS" with the environment, the issue
// date, the series and number, the competence, the issuer kind, the
// replaced note, the three parties, the service (place, codes, foreign
// trade, rental, construction, event, road, further data) and the values
// (deductions, municipal and federal taxes, approximate tax totals).
//
// The writer never stops on bad data: every length or occurrence broken is
// an alert and the value is written as it is; the schema check and the
// national service judge the DPS.
#include <string>

#include "fiscal/nfse/REZoNFSeXGravarXml.h"

namespace quarv::nfse {

class TNFSeW_PadraoNacional : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;
    std::string NomeClasse() const override { return "TNFSeW_PadraoNacional"; }

    // The 42-character DPS identifier: municipality (7), registration kind
    // ("1" CPF, "2" otherwise), document (14), series (5) and number (15).
    static std::string GerarIdDPS(std::string_view municipio, std::string_view documento, std::string_view serie,
                                  std::string_view numero);

private:
    using TNo = xml::TXmlElementoPtr;
    enum class TParte { Prestador, Tomador, Intermediario, Fornecedor };

    TNo EscreverInfDPS();
    TNo EscreverSubstituicao();
    TNo EscreverParte(TParte parte, const TIdentificacao& id, const std::string& nome, const TEndereco& endereco,
                      const TContato& contato, const char* grupo);
    TNo EscreverEnderecoParte(TParte parte, const TEndereco& endereco);
    TNo EscreverRegimeTributario();
    TNo EscreverServico();
    TNo EscreverComercioExterior();
    TNo EscreverLocacao();
    TNo EscreverObra();
    TNo EscreverEvento();
    TNo EscreverExploracaoRodoviaria();
    TNo EscreverInformacoesComplementares();
    // The address of a place ("obra", "atvEvento").
    TNo EscreverEnderecoLocal(const TEndereco& endereco);
    void EscreverLogradouro(xml::TXmlElemento& destino, const TEndereco& endereco);
    TNo EscreverValores();
    TNo EscreverDeducoes();
    TNo EscreverDocumentoDeducao(const TDocDeducaoCollectionItem& d);
    TNo EscreverTributos();
    TNo EscreverTributacaoMunicipal();
    TNo EscreverTributacaoFederal();
    TNo EscreverTotalTributos();
    // The alpha-2 code of a BACEN country code; "ZZ" with an alert for one
    // the table does not know.
    std::string SiglaPais(int codigo, std::string_view elemento);
    // "CNPJ" or "CPF" of a document, with the check-digit alerts.
    TNo EscreverCNPJCPF(const std::string& documento);
};

}  // namespace quarv::nfse
