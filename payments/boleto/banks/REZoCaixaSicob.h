#pragma once
// The Caixa Econômica Federal SICOB layout (bank 104): a beneficiary of
// agency and an 11-digit code (operation and 8 digits) with two check
// digits of its own; a nosso número of 10 digits, or 15 for the agreement
// 870 in carteira "SR", composed with a prefix by carteira; two shapes of
// the bar code's free field; CNAB 240 segments P, Q and R numbered by the
// title's place in the list; the CNAB 400 remittance; both return readers.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoCaixaEconomicaSICOB : public TREZoBancoClass {
public:
    explicit TREZoCaixaEconomicaSICOB(TREZoBanco* banco);

    // The nosso número with the carteira's prefix (10 or 15 characters).
    std::string ComporNossoNumero(TREZoTitulo& t);
    // "CS" 11, "CR" 12, "SR" 14, "DE" 41, any other 11.
    int GetCodigoCarteira(const std::string& carteira);
    // Over agency and the 11-digit code, or over the 8-digit code alone.
    std::string CalcularDigitoCedente(TREZoTitulo& t, bool comAgencia);
    // Over agency and the 8-digit code in 8 (short) or 12 digits.
    std::string CalcularDigitoAgenciaConta(bool curto);

    std::string GetLocalPagamento() override;
    void ValidarDigitoAgencia() override;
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
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    std::string GerarRegistroTrailler240(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;

private:
    std::string codigoPreenchido();
    std::string camposCedente240();
    std::string digitosCodigoCedente();
};

}  // namespace quarv::boleto
