#pragma once
// The Banco Fibra layout (bank 224): the modulo-10 digit over agency,
// carteira and number, the free field with the operation, the printed
// fields, the CNAB 400 remittance with its NF-e and guarantor records and
// the CNAB 400 return; carteiras "D" and "6" stand for 110 and 121.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoFibra : public TREZoBancoClass {
public:
    explicit TREZoBancoFibra(TREZoBanco* banco);

    std::string GetLocalPagamento() override;
    std::string GetDigitoCalculado() override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) override;
    std::string GetCodigoEspecieDocumento(TREZoTitulo& t) override;
    int GetPosicaoNossoNumeroRetorno() override;
    void ValidarDigitoAgencia() override;
    void ValidarDigitoConta() override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    bool TemCNAB240() const override { return false; }
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;

private:
    // "110" for carteira "D", "121" for 6; and back, "D" for 110, "6" for 121.
    std::string CarteiraNumerica(TREZoTitulo& t);
    std::string CarteiraRemessa(TREZoTitulo& t);
    std::string CodigoMultaRemessa(TREZoTitulo& t);
    std::string DigitoNossoNumeroModulo10(TREZoTitulo& t);
};

}  // namespace quarv::boleto
