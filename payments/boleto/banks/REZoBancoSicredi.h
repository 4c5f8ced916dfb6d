#pragma once
// The Sicredi layout (bank 748, credit cooperatives): the nosso número of
// year, generation byte, five-digit sequence and digit ("24/212345-7"), the
// free field and printed fields, the CNAB 400 remittance (detail 1 with the
// hybrid "H" mark, messages 2, informative lines 5E, guarantor 6, second
// discount 7 and the PIX record 8), the CNAB 240 segments P, Q, R and Y, both
// return readers (their PIX records fill the title's PIX data), the day's
// remittance names "<code><month><dd>.crm" and the bank's code tables.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoSicredi : public TREZoBancoClass {
public:
    explicit TREZoBancoSicredi(TREZoBanco* banco);

    // "A" when the modality read as a number (1 when empty or not one) is 1, "C" otherwise.
    std::string ModoCobranca() const;
    // Segments of each CNAB 240 title: 4 with a PIX key (P, Q, R, Y), else 3.
    int SegmentosPorTitulo() const { return segmentos_; }

    std::string GetLocalPagamento() override;
    std::string FormatarDataDesconto(TREZoTitulo& t, const std::string& formato) override;
    std::string LerNossoNumeroRetorno(const std::string& linha) override;
    int GetPosicaoNossoNumeroRetorno() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoDescontoToCodigo(int tipo) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) override;
    std::string TipoAlteracaoToDescricao(int tipo) override;
    std::string TipoAlteracaoToCodigo(int tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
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
    std::string GetNomeArquivoRemessa() override;
    void ZerarContadoresLote() override;

private:
    // Year and generation byte of the bank's nosso número.
    std::string anoEByte(TREZoTitulo& t);
    // The digits of the printed nosso número; a bank-issued title without one is refused.
    std::string nossoNumeroDigitos(TREZoTitulo& t);
    int segmentos_ = 3;
};

}  // namespace quarv::boleto
