#pragma once
// TNFSeR_ABRASFv1: fills one TNFSe from an ABRASF 1.00 document: an NFS-e as
// the city returns it (CompNfse / Nfse / InfNfse, its cancellation and its
// substitution) or an RPS (Rps / InfRps, as TNFSeW_ABRASFv1 writes it).
//
// Besides what the elements carry it fills the service-item description, the
// city name of the incidence, the sum of the federal withholdings, the net
// value (always computed again) and the total of the note. The providers'
// readers override the date readers or single groups.
#include "fiscal/nfse/REZoNFSeXLerXml.h"

namespace quarv::nfse {

class TNFSeR_ABRASFv1 : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    using TNo = xml::TXmlNode;

    // The name of the construction-work group.
    std::string NomeConstrucaoCivil = "ConstrucaoCivil";

    bool LerXml() override;
    void Configuracao() override { TNFSeRClass::Configuracao(); }
    std::string NomeClasse() const override { return "TNFSeR_ABRASFv1"; }

    virtual rtl::TDateTime ExtrairDataHoraConfirmacao(const TNo& e);
    virtual rtl::TDateTime ExtrairDataHoraCancelamento(const TNo& e);
    virtual rtl::TDateTime ExtrairDataEmissao(const TNo& e);
    virtual rtl::TDateTime ExtrairDataEmissaoRps(const TNo& e);
    virtual rtl::TDateTime ExtrairCompetencia(const TNo& e);
    virtual void ExtrairInfNfse(const TNo& nfse);
    virtual void ExtrairConstrucaoCivil(const TNo& e);
    virtual bool ExtrairInfRps(const TNo& raiz);

    bool ExtrairNfse(const TNo& raiz);
    void ExtrairIdentificacaoRps(const TNo& e);
    void ExtrairRpsSubstituido(const TNo& e);
    void ExtrairServico(const TNo& e);
    void ExtrairValores(const TNo& servico);
    void ExtrairItensServico(const TNo& servico);
    void ExtrairPrestadorServico(const TNo& e);
    void ExtrairPrestador(const TNo& e);
    void ExtrairIdentificacaoPrestador(const TNo& e);
    void ExtrairEnderecoPrestador(const TNo& e, std::string_view nome);
    void ExtrairContatoPrestador(const TNo& e);
    void ExtrairTomador(const TNo& e);
    void ExtrairIdentificacaoTomador(const TNo& e);
    void ExtrairEnderecoTomador(const TNo& e);
    void ExtrairContatoTomador(const TNo& e);
    void ExtrairIntermediarioServico(const TNo& e);
    void ExtrairOrgaoGerador(const TNo& e);
    void ExtrairNfseCancelamento(const TNo& grupo);
    void ExtrairConfirmacao(const TNo& e);
    void ExtrairPedido(const TNo& confirmacao);
    void ExtrairInfConfirmacaoCancelamento(const TNo& confirmacao);
    void ExtrairNfseSubstituicao(const TNo& grupo);

protected:
    // A CNPJ read as 14 digits: longer than 11 characters, zero-padded on the
    // left to 14 or cut to its first 14.
    static std::string AjustarCnpj(std::string valor);
    // "Cpf", else "Cnpj" of the CpfCnpj child.
    static std::string LerCpfCnpj(const TNo& e);
};

}  // namespace quarv::nfse
