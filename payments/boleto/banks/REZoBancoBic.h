#pragma once
// The Bic layout: titles of bank 237 ("Bradesco") whose CNAB 400 remittance
// names bank "320", "BICBANCO". A 6-digit nosso número with Bradesco's "P"
// digit over carteira, modality, beneficiary code and number; a second digit
// for the remittance; two records a title; the bank's code and reason
// tables. Returns go through the engine's readers.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoBic : public TREZoBancoClass {
public:
    explicit TREZoBancoBic(TREZoBanco* banco);

    // The nosso-número digit of the remittance detail (weights 2 to 9 over
    // the modality and the number).
    std::string CalcularDigitoRemessa(TREZoTitulo& t);

    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;

private:
    // Carteira, modality (its 2nd and 3rd characters), beneficiary code and number.
    std::string ComporNossoNumeroBic(TREZoTitulo& t);
};

}  // namespace quarv::boleto
