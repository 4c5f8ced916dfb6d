#pragma once
// The Banrisul layout (bank 041): the pair of control digits of the nosso
// número and of the free field, the CNAB 400 remittance with the file's
// running total, the CNAB 240 segments P, Q and R numbered by the trailer,
// the version-103 form of the records, both return readers and the bank's
// code tables.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBanrisul : public TREZoBancoClass {
public:
    explicit TREZoBanrisul(TREZoBanco* banco);

    // Segments R written since the last CNAB 240 trailer (or header).
    int QtdeSegmentosR = 0;
    // The amount of the CNAB 400 remittance being written, of this layout object.
    rtl::Currency TotalRemessa400;

    // The two control digits of a string of digits.
    static std::string CalcularDuploDigito(const std::string& digitos);

    void ValidarDigitoAgencia() override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;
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
    void ZerarContadoresLote() override;

private:
    bool versao103() const { return LayoutVersaoArquivo >= 103; }
    std::string movimento(TREZoTitulo& t, bool cnab240) const;
    std::string codigoBeneficiario400() const;
    std::string erroArquivo() const;
};

}  // namespace quarv::boleto
