#pragma once
// The layout of Bradesco boletos registered through SICOOB (files under the
// correspondent's number 756, "BANCOOB"): the nosso-número digit over the
// year, convênio and number ("P" for remainder 1), the bar code, the printed
// fields, the CNAB 400 remittance (header, detail, message record, trailer),
// the CNAB 400 return and the code tables. CNAB 240 is the engine's.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoBradescoSICOOB : public TREZoBancoClass {
public:
    explicit TREZoBancoBradescoSICOOB(TREZoBanco* banco);

    // The two-digit year of the document date, the convênio in 3 and the nosso número in 6.
    std::string ComporAnoConvenioNossoNumero(TREZoTitulo& t);
    // The message record (type 2) of a title whose message has more than one
    // line, numbered after the detail the list ends with; empty otherwise.
    std::string MontarRegistroMensagens400(TREZoTitulo& t, TListaRegistros& linhas);

    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    int CalcularTamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                         const std::string& convenio) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
};

}  // namespace quarv::boleto
