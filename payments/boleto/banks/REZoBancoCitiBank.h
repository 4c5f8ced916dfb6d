#pragma once
// The Citibank layout (bank 745): nosso-número digit, bar code, printed
// fields and the CNAB 240 remittance (segments P and Q) with the batch's
// total; returns and CNAB 400 are the engine's.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoCitiBank : public TREZoBancoClass {
public:
    explicit TREZoBancoCitiBank(TREZoBanco* banco);

    void ValidarDigitoAgencia() override;
    void ValidarDigitoConta() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    std::string GerarRegistroTrailler240(TListaRegistros& linhas) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    int GetPosicaoNossoNumeroRetorno() override;
    int GetPosicaoCarteiraRetorno() override;
    int GetTamanhoCarteiraRetorno() override;
};

}  // namespace quarv::boleto
