#pragma once
// The Banco do Brasil layout: nosso número by agreement and carteira, its
// check digit, the bar code's free field, the printed fields, the CNAB 240
// and CNAB 400 remittances, both return files and the bank's code tables.
// Serves the kinds cobBancoDoBrasil, cobBancoDoBrasilAPI and cobBancoDoBrasilWS.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoBrasil : public TREZoBancoClass {
public:
    explicit TREZoBancoBrasil(TREZoBanco* banco);

    // Segments S written in the current CNAB 240 batch.
    int QtdSegmentosS = 0;

    // The composed nosso número of a title.
    std::string ComporNossoNumero(TREZoTitulo& t);
    // The nosso número of a CNAB 240 segment T.
    std::string ExtrairNossoNumero240(const std::string& convenio, const std::string& carteira,
                                      std::string_view linha);

    void ValidarDigitoAgencia() override;
    void ValidarDigitoConta() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    int CalcularTamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                         const std::string& convenio) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    std::string MontarCampoCarteira(TREZoTitulo& t) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    std::string GerarRegistroTrailler240(TListaRegistros& linhas) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    void ZerarContadoresLote() override;

    void LerRetorno400Convenio6(const TLinhasRetorno& linhas);
    void LerRetorno400Convenio7(const TLinhasRetorno& linhas);

private:
    bool formaAPI() const;
    // Nosso número field of segment P, and whether it carries no digit.
    std::string campoNossoNumero240(TREZoTitulo& t);
    void lerCabecalho400(std::string_view h, bool longo);
    int sequencia_ = 0;   // segments of the current CNAB 240 batch
};

// Registers the engine's bank layouts (this folder's and the placeholders of
// the banks still to come) with the bank selection; safe to call again.
void RegistrarLayoutsBoleto();

}  // namespace quarv::boleto
