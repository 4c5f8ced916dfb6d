#pragma once
// The Santander layout (bank 033): the nosso-número digit (modulo 11 over
// the last 7 digits in CNAB 400, over all 12 in CNAB 240), the free field
// and printed fields, the CNAB 400 remittance (records 1, 2 for messages and
// 8 for PIX, the header's running total), the CNAB 240 segments P, Q, R, Y-03
// and S, both return readers (segment Y-03 fills the title's PIX data) and
// the bank's code tables.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

// The free field of the bar code on Santander's scheme: "9", the
// beneficiary code in 7 digits, the nosso número with its digit in 13, "0"
// and the modality in 3; refused unless it is 25 digits.
std::string CampoLivreSantander(TREZoTitulo& t, const std::string& nossoNumeroComDigito);
// The nosso-número digit of this scheme: modulo 11, weights 2 to 9 from the
// right, 0 for a remainder of 0 or 1.
std::string DigitoNossoNumeroSantander(const std::string& digitos);

class TREZoBancoSantander : public TREZoBancoClass {
public:
    explicit TREZoBancoSantander(TREZoBanco* banco);

    // The amounts of the CNAB 400 file being written, in reais.
    rtl::Currency ValorTotalRemessa;

    // What the protest instructions give a record; the title is left as it is.
    struct TInstrucoesProtesto {
        std::string campo;   // CNAB 240: code, days, write-off code; CNAB 400: the days
        std::string instrucao1, instrucao2;
    };
    TInstrucoesProtesto CalcularInstrucoesProtesto(TREZoTitulo& t);
    // The carteira the bank reads: "4" is "102", "5" is "101", "6" is "201".
    std::string CarteiraEfetiva(TREZoTitulo& t);
    // The collection-kind code of a title (CNAB 400 position 108).
    std::string CodigoTipoCobranca(TREZoTitulo& t);

    std::string ComporCarteiraNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string GetCodigoEspecieDocumento(TREZoTitulo& t) override;
    std::string GetTipoInscricaoSacado(TREZoTitulo& t) override;
    std::string MontarInstrucoesProtesto(TREZoTitulo& t) override;
    std::string GetCodigoCaracteristicaTitulo(TREZoTitulo& t) override;
    std::string GetTipoDiasProtesto(TREZoTitulo& t) override;
    std::string LerNossoNumeroRetorno(const std::string& linha) override;
    int GetPosicaoNossoNumeroRetorno() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;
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
    void ZerarContadoresLote() override;

private:
    int segmentos_ = 0;   // segments of the CNAB 240 batch being written
};

}  // namespace quarv::boleto
