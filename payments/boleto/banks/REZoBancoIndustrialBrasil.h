#pragma once
// The Banco Industrial do Brasil layout (bank 604): the modulo-10 digit, the
// free field with the operation, the printed fields, the CNAB 400
// remittance with its guarantor "5" and NF-e "4" records, the CNAB 400
// return and the bank's tables. CNAB 240 stays the engine's.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoIndustrialBrasil : public TREZoBancoClass {
public:
    explicit TREZoBancoIndustrialBrasil(TREZoBanco* banco);

    std::string GetLocalPagamento() override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;

    // "110" for carteira "D" or 4, "121" for 6, the title's carteira otherwise.
    std::string GetCarteiraCampoLivre(TREZoTitulo& t);
    void GerarRegistroTipo5(TREZoTitulo& t, TListaRegistros& linhas);
    void GerarRegistrosNFe(TREZoTitulo& t, TListaRegistros& linhas);
};

}  // namespace quarv::boleto
