#pragma once
// The BTG Pactual layout (bank 208): CNAB 240 only, with its own headers,
// segments P, Q, R and S and trailers, the engine's CNAB 240 reader at its
// positions, its nosso-número digit, free field, printed fields and tables.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoBTGPactual : public TREZoBancoClass {
public:
    explicit TREZoBancoBTGPactual(TREZoBanco* banco);

    // The amount of the titles written in the current batch.
    rtl::Currency ValorTotalLote;

    std::string GetDigitoCalculado() override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    int GetPosicaoNossoNumeroRetorno() override;
    int GetPosicaoCarteiraRetorno() override;
    int GetTamanhoCarteiraRetorno() override;
    std::string LerNumeroDocumentoRetorno(const std::string& linha) override;
    std::string LerDataRetorno(const std::string& linha) override;
    void ValidarDigitoAgencia() override;
    void ValidarDigitoConta() override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    std::string GerarRegistroTrailler240(TListaRegistros& linhas) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    void ZerarContadoresLote() override;

private:
    // Message lines `de` to `ate` (1-based), each in 40 characters.
    std::string MontarMensagens(const TREZoTitulo& t, int de, int ate);
};

}  // namespace quarv::boleto
