#pragma once
// TNFSeR_ABRASFv2: fills one TNFSe from an ABRASF 2.0x document: an NFS-e
// as the city returns it (CompNfse / Nfse / InfNfse with the declaration that
// produced it, its cancellation and substitution) or a bare RPS (Rps /
// InfDeclaracaoPrestacaoServico).
//
// Forgiving by construction: every group is a child looked up by name and
// skipped when absent; several groups are taken under two names or one level
// higher or lower; amounts an earlier group gave (ValoresNfse) are not read
// again from the declaration. The providers' readers override single steps;
// the seven single-value steps exist so that one of them can change a kind
// or a name.
#include "fiscal/nfse/REZoNFSeXLerXml.h"

namespace quarv::nfse {

class TNFSeR_ABRASFv2 : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    using TNo = xml::TXmlNode;

    bool LerXml() override;
    void Configuracao() override { TNFSeRClass::Configuracao(); }
    std::string NomeClasse() const override { return "TNFSeR_ABRASFv2"; }

    virtual rtl::TDateTime ExtrairDataHoraConfirmacao(const TNo& e);
    virtual rtl::TDateTime ExtrairDataHoraCancelamento(const TNo& e);
    virtual rtl::TDateTime ExtrairDataEmissao(const TNo& e);
    virtual rtl::TDateTime ExtrairDataEmissaoRps(const TNo& e);
    virtual rtl::TDateTime ExtrairCompetencia(const TNo& e);
    virtual int ExtrairCodigoPaisServico(const TNo& e);
    virtual int ExtrairCodigoPaisTomador(const TNo& e);
    virtual void ExtrairEnderecoPrestador(const TNo& e, std::string_view nome);
    virtual void ExtrairListaServicos(const TNo& e);
    virtual void ExtrairItensListaServicos(const TNo& lista);
    virtual void ExtrairServico(const TNo& e);
    virtual void ExtrairEnderecoTomador(const TNo& e);
    virtual bool ExtrairNfse(const TNo& raiz);

    bool ExtrairRpsDocumento(const TNo& raiz);
    void ExtrairInfNfse(const TNo& e);
    void ExtrairDeclaracaoPrestacaoServico(const TNo& e);
    void ExtrairInfDeclaracaoPrestacaoServico(const TNo& e);
    void ExtrairRps(const TNo& e);
    void ExtrairIdentificacaoRps(const TNo& e);
    void ExtrairRpsSubstituido(const TNo& e);
    void ExtrairValores(const TNo& servico);
    void ExtrairValoresNfse(const TNo& infNfse);
    void ExtrairPrestador(const TNo& e);
    void ExtrairPrestadorServico(const TNo& e);
    void ExtrairIdentificacaoPrestador(const TNo& e);
    void ExtrairContatoPrestador(const TNo& e);
    void ExtrairTomador(const TNo& e);
    void ExtrairIdentificacaoTomador(const TNo& e);
    void ExtrairContatoTomador(const TNo& e);
    void ExtrairIntermediario(const TNo& e);
    void ExtrairIdentificacaoIntermediario(const TNo& e);
    void ExtrairConstrucaoCivil(const TNo& e);
    void ExtrairOrgaoGerador(const TNo& e);
    void ExtrairNfseCancelamento(const TNo& raiz);
    void ExtrairConfirmacao(const TNo& e);
    void ExtrairPedido(const TNo& e);
    void ExtrairInfPedidoCancelamento(const TNo& e);
    void ExtrairIdentificacaoNfse(const TNo& e);
    void ExtrairInfConfirmacaoCancelamento(const TNo& e);
    void ExtrairNfseSubstituicao(const TNo& raiz);
    void ExtrairSubstituicaoNfse(const TNo& e);

protected:
    // "name/state" of a city code ("" when the table does not know it).
    std::string NomeUfMunicipio(std::string_view codigo) const;
    // The derived amounts of the service; the tourism fee enters the total
    // when asked, and a retained ISS leaves the ISS value when asked.
    void CalcularDerivados(bool comTaxaTurismo, bool zerarIssRetido = true);
    // Numero, Serie and Tipo of the child nome into r.
    void LerIdentificacaoRps(const TNo& e, std::string_view nome, TIdentificacaoRps& r);
    // Cnpj, else Cpf/Cnpj of a CpfCnpj child.
    static std::string LerCpfCnpj(const TNo& e, bool cnpjPrimeiro);
};

}  // namespace quarv::nfse
