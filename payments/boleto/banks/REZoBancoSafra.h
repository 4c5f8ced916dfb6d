#pragma once
// The Safra layout (bank 422): nosso-número digit, bar code, printed fields,
// the CNAB 400 and CNAB 240 remittances and returns and the bank's code
// tables. The
// CNAB 400 count and total belong to the layout object and each header
// clears them.
#include <cstdint>

#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

// The CNAB 400 trailer both Safra layouts write: the file's count of titles,
// their total and the remittance number.
void TraillerSafra400(int qtdeTitulos, rtl::Currency valorTotal, int numeroRemessa, TListaRegistros& linhas);

class TREZoBancoSafra : public TREZoBancoClass {
public:
    explicit TREZoBancoSafra(TREZoBanco* banco);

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
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    std::string GerarRegistroTrailler240(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;

    int NumeroRemessaAtual = 0;
    int QtdeRegistrosLote = 0;
    int QtdeTitulosSimples = 0, QtdeTitulosVinculados = 0, QtdeTitulosCaucionados = 0, QtdeTitulosDescontados = 0;
    rtl::Currency ValorTitulosSimples, ValorTitulosVinculados, ValorTitulosCaucionados, ValorTitulosDescontados;
    int QtdeTitulosRemessa = 0;
    rtl::Currency ValorTotalRemessa;
};

}  // namespace quarv::boleto
