#pragma once
// The Banese layout (bank 047): its own bar code around a 23-digit key with
// two key digits, the nosso-número digit, CNAB 400 and CNAB 240 remittances
// and returns, and the bank's code tables.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoBanese : public TREZoBancoClass {
public:
    explicit TREZoBancoBanese(TREZoBanco* banco);

    // The CNAB 240 batch being written: amount, segments and titles.
    rtl::Currency ValorTitulosLote;
    int RegistrosLote = 0;
    int TitulosLote = 0;
    // The free field of the latest bar code.
    std::string CampoLivreCalculado;

    // The 25-digit free field: the 23-digit key and its two digits.
    std::string CalcularCampoLivre(TREZoTitulo& t);
    std::string NossoNumeroSomenteDigitos(TREZoTitulo& t);
    static std::string DescricaoCanalLiquidacao(const std::string& codigo);

    void ValidarDigitoAgencia() override;
    void ValidarDigitoConta() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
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
