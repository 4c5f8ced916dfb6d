#pragma once
// The layout of Banco do Brasil boletos issued through SICOOB (files under
// the correspondent's number 756): the nosso-número digit over the convênio
// and the number, the bar code, the printed fields, the CNAB 240 remittance
// (one header, segments P and Q, one trailer), the CNAB 240 return and the
// code tables. CNAB 400 is the engine's.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoBrasilSICOOB : public TREZoBancoClass {
public:
    explicit TREZoBancoBrasilSICOOB(TREZoBanco* banco);

    // The convênio in 10 digits followed by the title's nosso número in 7.
    std::string ComporConvenioNossoNumero(TREZoTitulo& t);
    // The species code segment P carries (the title keeps its own species).
    static std::string EspecieRemessa(const std::string& especie);

    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    std::string GerarRegistroTrailler240(TListaRegistros& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;
};

}  // namespace quarv::boleto
