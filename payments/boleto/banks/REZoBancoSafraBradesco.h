#pragma once
// Safra's titles on Bradesco's numbering (bank 237, correspondent 422):
// Bradesco's digit, free field and printed fields, the CNAB 400 remittance
// and return exchanged with Safra, and their own code tables. The file's
// count and total belong to the layout object and each header clears them.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoSafraBradesco : public TREZoBancoClass {
public:
    explicit TREZoBancoSafraBradesco(TREZoBanco* banco);

    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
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

    int NumeroRemessaAtual = 0;
    int QtdeTitulosRemessa = 0;
    rtl::Currency ValorTotalRemessa;
};

}  // namespace quarv::boleto
