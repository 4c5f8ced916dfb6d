#pragma once
// The Banestes layout (bank 021): the two-digit nosso-número check, the bar
// code around a 23-digit key with two key digits, CNAB 240 remittances with
// their batch counted by carteira, CNAB 400 remittances, both returns and the
// bank's code tables.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoBanestes : public TREZoBancoClass {
public:
    explicit TREZoBancoBanestes(TREZoBanco* banco);

    // The CNAB 240 batch being written: its segments, and titles and amounts
    // by carteira ("01", "13" or 3, any other).
    int ContadorRegistrosLote = 0;
    int QtdTitulosCarteira01 = 0, QtdTitulosCarteira13 = 0, QtdTitulosOutrasCarteiras = 0;
    rtl::Currency ValorTitulosCarteira01, ValorTitulosCarteira13, ValorTitulosOutrasCarteiras;
    // The free field of the latest bar code.
    std::string CampoLivreCalculado;

    // The 25-digit free field: the 23-digit key and its two digits.
    std::string MontarChaveCampoLivre(TREZoTitulo& t);

    void ValidarDigitoAgencia() override;
    void ValidarDigitoConta() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;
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
    void ZerarContadoresLote() override;
};

}  // namespace quarv::boleto
