#pragma once
// The Cresol SCRS layout: titles of the cooperative registered through
// Bradesco's collection (bank 237, correspondent 133). A modulo-11 digit
// over carteira and nosso número ("P" for remainder 1), Bradesco's bar-code
// free field, the CNAB 400 remittance with its message record, the CNAB 400
// return and the code tables; no CNAB 240 remittance.
#include <string>

#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoCresolSCRS : public TREZoBancoClass {
public:
    explicit TREZoBancoCresolSCRS(TREZoBanco* banco);

    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;

    // The reason text of a code under an occurrence kind: lettered codes are
    // compared as text, the others as numbers.
    static std::string TextoMotivo(TREZoTipoOcorrencia tipo, const std::string& motivo);

protected:
    // The remittance code of a title's occurrence kind ("01" registers).
    static const char* CodigoRemessa(TREZoTipoOcorrencia tipo);
    // The species code of a detail (the species itself when it has none).
    static std::string EspecieRemessa(const std::string& especie);
    // The nosso número (11 digits, zeros without one) and digit a detail carries.
    void NossoNumeroRemessa(TREZoTitulo& t, std::string& nossoNumero, std::string& digito);
    // Carteira (3), agency (5), account (7) and the account digit of a detail.
    std::string ContaRemessa(TREZoTitulo& t);
    // The message record of a detail numbered `sequencia` (lines 2 to 5 of the message).
    std::string GerarRegistroTipo2(TREZoTitulo& t, int sequencia);
};

}  // namespace quarv::boleto
