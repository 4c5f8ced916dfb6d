#pragma once
// The Itaú layout (bank 341): the nosso-número digit (modulo 10), the bar
// code's free field and printed fields, the CNAB 400 remittance (records 1,
// 2, 3, 5 and the direct-collection 61 and 62), the CNAB 240 segments P, Q
// and R, the CNAB 400 return reader and the bank's code tables. Other
// layouts derive from it (Sofisa on Itaú's scheme), so every member here is
// part of its interface.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoItau : public TREZoBancoClass {
public:
    explicit TREZoBancoItau(TREZoBanco* banco);

    // Working state of the writers, rewritten for every title.
    std::string CodigoMovimentoRemessa = "01";
    rtl::TDateTime DataProtestoNegativacao = 0;
    std::string DiasProtestoNegativacao;

    // "1"/"2"/"9" of the beneficiary, or "3"/"4"/"9" of the guarantor's
    // document in a CNAB 400 detail.
    std::string GetTipoInscricaoEmpresa(TREZoTitulo& t);
    // Sets DataProtestoNegativacao and DiasProtestoNegativacao from the title.
    void CalcularDataDiasProtesto(TREZoTitulo& t);
    // The species of a code read from a return.
    std::string CodigoToEspecieDocumento(int codigo);
    // The payment channel of a return's liquidation code (empty when unknown).
    std::string CodigoLiquidacaoToDescricao(const std::string& codigo);
    // The first instruction the records carry: the title's, or the protest
    // code when the title's is empty (the title itself is left unchanged).
    std::string Instrucao1Efetiva(TREZoTitulo& t);
    // The text of a reason Itaú's returns share with Inter's, which words
    // them alike (null for a code not among them).
    static const char* MotivoPartilhado(TREZoTipoOcorrencia tipo, int motivo);

    std::string ComporCarteiraNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) override;
    std::string GetCodigoEspecieDocumento(TREZoTitulo& t) override;
    std::string GetTipoInscricaoSacado(TREZoTitulo& t) override;
    std::string MontarInstrucoesProtesto(TREZoTitulo& t) override;
    int GetPosicaoNossoNumeroRetorno() override;
    int GetPosicaoCarteiraRetorno() override;
    std::string FormatarConvenio(int tamanho) override;
    std::string GetDigitoAgencia() override;
    std::string GetDigitoConta() override;
    std::string GetDigitoAgenciaConta() override;
    std::string GetReservadoHeader240() override;
    void ValidarDigitoAgencia() override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void ZerarContadoresLote() override;

protected:
    // The two protest/negativation day digits of the records ("00" when none).
    std::string diasProtestoCampo(TREZoTitulo& t);
};

}  // namespace quarv::boleto
