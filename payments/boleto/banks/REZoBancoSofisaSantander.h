#pragma once
// Banco Sofisa collected under bank 033 with Sofisa as correspondent 637:
// Santander's digit and free field, the CNAB 400 remittance (the detail
// grows by the NF-e key), the CNAB 400 return and Sofisa's own codes. The
// bank takes no CNAB 240.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoSofisaSantander : public TREZoBancoClass {
public:
    explicit TREZoBancoSofisaSantander(TREZoBanco* banco);

    // The reason text of a two-character reason code under an occurrence kind.
    std::string CodMotivoSofisaToDescricao(TREZoTipoOcorrencia tipo, const std::string& codigo);
    // The carteira the bank reads ("4" is "101", "5" is "102", "6" is "201")
    // and the collection-kind code of detail position 108.
    std::string CarteiraEfetiva(TREZoTitulo& t);
    std::string CodigoTipoCobranca(TREZoTitulo& t);

    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    bool TemCNAB240() const override { return false; }
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;
};

}  // namespace quarv::boleto
