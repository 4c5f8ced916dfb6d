#pragma once
// The Banco Alfa layout (bank 025): the digit over the carteira and the
// number, the free field and printed fields, the CNAB 400 detail and message
// records on the common header and trailer, and the common CNAB 400 reader
// with the bank's tables.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoAlfa : public TREZoBancoClass {
public:
    explicit TREZoBancoAlfa(TREZoBanco* banco);

    std::string GetLocalPagamento() override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void ObterNossoNumeroEDigito(TREZoTitulo& t, std::string& nossoNumero, std::string& digito) override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string GetCodigoEspecieDocumento(TREZoTitulo& t) override;
    int GetTamanhoAgenciaRetorno() override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    std::string CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;
};

}  // namespace quarv::boleto
