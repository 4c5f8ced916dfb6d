#pragma once
// The BS2 layout (bank 218): CNAB 400 only, with the e-mail record of
// carteira 41, its own digit, free field, printed fields, file name and
// return reader; the code tables are Inter's.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoBS2 : public TREZoBancoClass {
public:
    explicit TREZoBancoBS2(TREZoBanco* banco);

    // The remittance number the header was given.
    int NumeroRemessa = 0;

    std::string GetLocalPagamento() override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void GerarRegistroTrailler400(TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    bool TemCNAB240() const override { return false; }
    void LerRetorno240(const TLinhasRetorno& linhas) override;
    std::string GetNomeArquivoRemessa() override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    TREZoTipoOcorrencia CodOcorrenciaRemessaToTipo(int codigo) override;

    static std::string EspecieParaCodigo(const std::string& especie);
    static std::string CodigoParaEspecie(const std::string& codigo);
};

}  // namespace quarv::boleto
