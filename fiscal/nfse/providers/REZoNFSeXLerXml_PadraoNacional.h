#pragma once
// TNFSeR_PadraoNacional: a national NFS-e ("NFSe" / "infNFSe", which holds
// the signed DPS) or a bare DPS ("DPS" / "infDPS") read into a TNFSe. The
// note is not cleared first: children absent from the document leave their
// fields as they were. Unknown or empty codes give the first value of their
// enumeration; missing elements are no errors.
#include "fiscal/nfse/REZoNFSeXLerXml.h"

namespace quarv::nfse {

class TNFSeR_PadraoNacional : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    std::string NomeClasse() const override { return "TNFSeR_PadraoNacional"; }

private:
    using TNo = xml::TXmlNode;
    enum class TParte { Prestador, Tomador, Intermediario, Fornecedor };

    void LerInfNFSe(const TNo& inf);
    void LerEmitente(const TNo& emit);
    void LerValoresNFSe(const TNo& valores);
    void LerInfDPS(const TNo& inf);
    void LerSubstituicao(const TNo& subst);
    void LerParte(TParte parte, const TNo& grupo, TIdentificacao& id, std::string& nome, TEndereco& endereco,
                  TContato& contato);
    void LerRegimeTributario(const TNo& regTrib);
    void LerServico(const TNo& serv);
    void LerEnderecoLocal(const TNo& end, TEndereco& endereco);
    void LerValores(const TNo& valores);
    void LerDocumentoDeducao(const TNo& doc);
    void LerTributacaoMunicipal(const TNo& tribMun);
    void LerTributacaoFederal(const TNo& tribFed);
    void LerTotalTributos(const TNo& totTrib);
};

}  // namespace quarv::nfse
