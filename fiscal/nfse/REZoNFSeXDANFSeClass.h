#pragma once
// TREZoNFSeXDANFSeClass: the base of the DANFSe, the printed form of an
// NFS-e. It holds the print settings shared by the fiscal printouts, the
// provider's and taker's data the NFS-e does not carry, and the print
// operations a concrete printout implements (the base raises the
// operation's name). It links to the NFS-e component both ways.
#include <string>

#include "fiscal/dfe/REZoDFeReport.h"
#include "fiscal/nfse/REZoNFSeXConversao.h"

namespace quarv::nfse {

class TREZoNFSeX;
class TNFSe;

struct TPrestadorConfig {
    std::string RazaoSocial, NomeFantasia, InscricaoMunicipal, InscricaoEstadual, CNPJ, Endereco, Complemento,
        Municipio, UF, EMail, Fone, Logo, Numero, CEP, Bairro, CodigoMunicipio;
};

struct TTomadorConfig {
    std::string InscricaoEstadual, InscricaoMunicipal, Fone, Endereco, Complemento, Email;
};

class TREZoNFSeXDANFSeClass : public TREZoDFeReport {
public:
    TREZoNFSeXDANFSeClass() = default;
    ~TREZoNFSeXDANFSeClass() override;

    TREZoNFSeX* REZoNFSe() const { return FREZoNFSe; }
    void SetREZoNFSe(TREZoNFSeX* componente);

    TPrestadorConfig Prestador;
    TTomadorConfig Tomador;
    std::string OutrasInformacaoesImp;
    std::string Prefeitura;
    std::string CNPJPrefeitura;
    std::string Atividade;
    bool Cancelada = false;
    bool ImprimeCanhoto = false;
    TTipoDANFSE TipoDANFSE = tpPadrao;
    TnfseProvedor Provedor = proNenhum;
    int TamanhoFonte = 6;
    bool FormatarNumeroDocumentoNFSe = true;
    TnfseSimNao Producao = snSim;

    // The print operations (a null note: every note of the component's list).
    virtual void VisualizarDANFSe(TNFSe* nfse);
    virtual void ImprimirDANFSe(TNFSe* nfse);
    virtual void ImprimirDANFSePDF(TNFSe* nfse);
    virtual void ImprimirDANFSePDF(std::string& destino, TNFSe* nfse);

    std::string AplicarSeparadorPathPDF(std::string_view caminho) const override;

protected:
    [[noreturn]] void ErroNaoImplementado(const std::string& operacao);

private:
    TREZoNFSeX* FREZoNFSe = nullptr;
};

}  // namespace quarv::nfse
