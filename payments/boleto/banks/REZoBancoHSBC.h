#pragma once
// The HSBC layout (bank 399): the registered mode CSB and the unregistered
// mode CNR, chosen by the title's carteira, with their digits, printed
// fields and bar codes; the CNAB 400 remittance (CSB titles), the CNAB 400
// returns of both modes and the CNAB 240 return; the bank's code tables.
// The CNAB 240 remittance is the engine's.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoHSBC : public TREZoBancoClass {
public:
    explicit TREZoBancoHSBC(TREZoBanco* banco);

    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    int CalcularTamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                         const std::string& convenio) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;

    // Day of the year (3 digits) and the year's last digit; "0000" for no date.
    static std::string FormatarDataJuliana(rtl::TDateTime data);
    // The modulo-11 digit with weights 2 to 9 (0 for remainders 0 and 1).
    std::string CalcularDigitoModulo11(const std::string& texto);
    // Mode CSB: carteira "CSB" or "1" (also as the stored "001").
    static bool CarteiraCSB(const std::string& carteira);
    // Mode CNR for the bar code: "CNR" or "2" (also "002").
    static bool CarteiraCNR(const std::string& carteira);

private:
    // While a return is read, every carteira takes the length its file
    // carries (0 when none is read).
    int tamanhoLeitura_ = 0;
};

}  // namespace quarv::boleto
