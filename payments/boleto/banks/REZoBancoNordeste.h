#pragma once
// The Banco do Nordeste layout (bank 004): a modulo-11 nosso-número digit,
// the bank's carteira codes, the CNAB 400 remittance (one detail a title)
// and the return, whose 77 error flags per detail become texts.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoNordeste : public TREZoBancoClass {
public:
    explicit TREZoBancoNordeste(TREZoBanco* banco);

    // The bank's two-character code of a carteira ("01" is "21" …).
    static std::string CarteiraToCodigo(const std::string& carteira);
    // The text of the error flag at a position (280 to 356) of a return detail.
    static std::string PosicaoErroToDescricao(int posicao);

    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    std::string MontarCampoCarteira(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
};

}  // namespace quarv::boleto
