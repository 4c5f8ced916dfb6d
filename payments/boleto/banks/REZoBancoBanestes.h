#pragma once
// The Banestes layout (bank 021): the two-digit nosso-número check, the bar
// code around a 23-digit key with two key digits, and the printed fields.
// Its remittance and return files are not written or read yet: they are
// refused with a message rather than written as an empty file.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoBanestes : public TREZoBancoClass {
public:
    explicit TREZoBancoBanestes(TREZoBanco* banco);

    // The free field of the latest bar code.
    std::string CampoLivreCalculado;

    // The 25-digit free field: the 23-digit key and its two digits.
    std::string MontarChaveCampoLivre(TREZoTitulo& t);

    void ValidarDigitoAgencia() override;
    void ValidarDigitoConta() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;
};

}  // namespace quarv::boleto
