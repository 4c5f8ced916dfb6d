#pragma once
// The CrediSIS layout (bank 097): the nosso-número digit, the 20-character
// printed nosso número that makes the free field with "00000", the printed
// code and carteira, the CNAB 240 remittance (P, Q, R), the CNAB 400
// remittance in its two variants by the length of the convênio (detail "1"
// or "7" and the fine record "5"), both return readers and the code tables of
// each format.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoCredisis : public TREZoBancoClass {
public:
    explicit TREZoBancoCredisis(TREZoBanco* banco);

    // The nosso número a CNAB 400 detail carries, composed with the convênio.
    std::string ComporNossoNumeroRemessa(TREZoTitulo& t);
    // The species code of a CNAB 240 segment P (the title keeps its own species).
    std::string EspecieRemessa240(const TREZoTitulo& t) const;

    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    std::string MontarCampoCarteira(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    std::string GerarRegistroTrailler240(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;

private:
    void lerRetorno400(const TLinhasRetorno& linhas, bool longo);
};

}  // namespace quarv::boleto
