#pragma once
// The Banco da Amazônia layout (bank 003): the nosso número of 20, 16 or 10
// digits by carteira and convênio with its modulo-11 digit, the bar code's
// two free fields, the remittance file's "VAN_AMZ…" name, the CNAB 240
// remittance (segments P, Q and R), the CNAB 240 return and the two CNAB
// 400 return forms (short and long convênio), and the bank's code tables.
// The bank takes no CNAB 400 remittance.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoAmazonia : public TREZoBancoClass {
public:
    explicit TREZoBancoAmazonia(TREZoBanco* banco);

    // The nosso número padded to its length: blanks on the right for
    // carteira "001", zeros on the left for the others.
    std::string FormatarNossoNumero(TREZoTitulo& t);
    // The remainder of the weighted sum (7, 8, 9, 2 … 9) of the first 11 characters.
    int RestoModulo11NossoNumero(const std::string& texto);
    void LerRetorno400ConvenioCurto(const TLinhasRetorno& linhas);
    void LerRetorno400ConvenioLongo(const TLinhasRetorno& linhas);

    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    int CalcularTamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                         const std::string& convenio) override;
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
    std::string GetNomeArquivoRemessa() override;

private:
    void lerRetorno400(const TLinhasRetorno& linhas, bool longo);
};

}  // namespace quarv::boleto
