#pragma once
// The Sicoob layout (bank 756, credit cooperatives): the nosso-número digit
// over agency, client code and seven digits with the weights 3, 1, 9, 7
// (`LayoutVersaoArquivo` 810 writes none, -81 keeps the leading zeros), the
// free fields of carteiras 1/3 and 9, the printed fields, the CNAB 400
// remittance, the CNAB 240 segments P, Q, R and S with the batch's count and
// total, both return readers and the bank's code tables.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoSicoob : public TREZoBancoClass {
public:
    explicit TREZoBancoSicoob(TREZoBanco* banco);

    // The seven digits the nosso-número digit is computed over.
    std::string NossoNumeroDoDigito(TREZoTitulo& t);
    // The payer's kind a CNAB 240 record writes: a person below 12 digits of
    // document, a company otherwise (the title keeps its own).
    TREZoPessoa PessoaDoSacado(const TREZoTitulo& t) const;

    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    // The wallet alone ("1", "3", "9", or zero-filled as "001") is kept as its
    // digit, the wallet with its modality ("101") as given.
    std::string FormatarCarteira(std::string_view Carteira) const override;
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
};

}  // namespace quarv::boleto
