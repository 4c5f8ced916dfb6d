#pragma once
// The BRB layout (bank 070): a 25-digit key with two check digits carries
// the bar code, the printed nosso número and the remittance's nosso-número
// field; the remittance is a 39-character header line followed by
// 400-character details and the engine's trailer; one return reader and four
// return codes.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoBRB : public TREZoBancoClass {
public:
    explicit TREZoBancoBRB(TREZoBanco* banco);

    // The 25-digit key: 23 digits of agency, account, modality, nosso número
    // and bank, and the two check digits.
    std::string MontarChave(TREZoTitulo& t);
    // The two check digits of the 23 digits of the key.
    static std::string CalcularDigitosChave(const std::string& chave23);
    // Weights 2 up to `pesoMaximo` from the right; the remainder of the sum
    // modulo 11, or the bar-code digit (1 for a remainder of 0, 1 or 10).
    static std::string CalcularModulo11(const std::string& digitos, int pesoMaximo, bool devolverResto);

    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
};

}  // namespace quarv::boleto
