#pragma once
// The C6 layout (bank 336): CNAB 400 only, with a detail line of 710
// characters and a record for the message beyond its first 30 characters;
// the nosso-número digit with weights 2 to 7 ("P" for a remainder of 1), the
// free field, the return reader and the bank's code tables.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoC6 : public TREZoBancoClass {
public:
    explicit TREZoBancoC6(TREZoBanco* banco);

    // The title's kind of payment of a divergent amount as its code.
    static std::string TipoPagamentoToCodigo(int tipo);
    // The text of a four-digit reason code under an occurrence kind.
    std::string MotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, const std::string& codigo);

    std::string GetDigitoCalculado() override;
    // Its files and boleto carry no agency digit: none is asked for.
    void ValidarDigitoAgencia() override {}
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    // The record of the message text beyond the 30 characters the detail carries.
    std::string GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) override;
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
    void LerRetorno240(const TLinhasRetorno& linhas) override;
};

}  // namespace quarv::boleto
