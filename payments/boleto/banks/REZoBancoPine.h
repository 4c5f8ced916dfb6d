#pragma once
// The Banco Pine layouts: bank 643 and its collection through Bradesco (237)
// as correspondent. CNAB 400 only: header, detail with the message,
// guarantor and NF-e records, trailer and return.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoPine : public TREZoBancoClass {
public:
    explicit TREZoBancoPine(TREZoBanco* banco);

    // The collection through Bradesco: its place of payment, no guarantor record.
    bool CorrespondenteBradesco = false;

    std::string GetLocalPagamento() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;

    // The nosso-número area of the detail (positions 63-89).
    virtual std::string MontarNossoNumeroRegistro(TREZoTitulo& t);
    // The issuing code of the detail (position 108).
    virtual std::string GetCodigoEmissao(TREZoTitulo& t);
    // The nosso número of a return detail line.
    virtual void LerNossoNumeroDetalhe(std::string_view linha, TREZoTitulo& t);

protected:
    // The free field after the agency.
    virtual std::string CampoLivreSemAgencia(TREZoTitulo& t);
};

class TREZoBancoPineBradesco : public TREZoBancoPine {
public:
    explicit TREZoBancoPineBradesco(TREZoBanco* banco);

    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    std::string MontarNossoNumeroRegistro(TREZoTitulo& t) override;
    std::string GetCodigoEmissao(TREZoTitulo& t) override;
    void LerNossoNumeroDetalhe(std::string_view linha, TREZoTitulo& t) override;

protected:
    std::string CampoLivreSemAgencia(TREZoTitulo& t) override;
};

}  // namespace quarv::boleto
