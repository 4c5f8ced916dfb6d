#pragma once
// The Unicred layouts: Unicred RS (bank 091) and Unicred SC (through bank
// 237). The digit with weights 2 to 7 over the carteira's last two
// characters and the number, the free field, the CNAB 400 detail with the
// engine's message record, the CNAB 240 segments P, Q and R, and the code
// tables; headers, trailers and return readers are the engine's.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoUnicredRS : public TREZoBancoClass {
public:
    explicit TREZoBancoUnicredRS(TREZoBanco* banco);

    std::string ComporCarteiraNossoNumero(TREZoTitulo& t) override;
    std::string GetDigitoCalculado() override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string GetCodigoMora(TREZoTitulo& t) override;
    std::string GetCodigoDesconto(TREZoTitulo& t) override;
    std::string GetCodigoMulta(TREZoTitulo& t) override;
    int GetTamanhoContaRetorno() override;
    std::string GetContaHeader240() override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;

protected:
    // The carteira's last two characters (digit, free field, printed number and segment P).
    static std::string CarteiraDois(const TREZoTitulo& t);
    // The detail record of this bank, then the engine's message record.
    void AcrescentarDetalhe(TREZoTitulo& t, TListaRegistros& linhas, std::string detalhe);
};

class TREZoBancoUnicredSC : public TREZoBancoUnicredRS {
public:
    explicit TREZoBancoUnicredSC(TREZoBanco* banco);

    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string GetCodigoEspecieDocumento(TREZoTitulo& t) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
};

}  // namespace quarv::boleto
