#pragma once
// The ABC Brasil layout (bank 246): a modulo-10 nosso-número digit over
// agency, carteira and number; the CNAB 240 remittance with its own batch
// counters by carteira kind and segments P, Q, R, S and Y-52 (linked NF-e);
// the CNAB 400 remittance with the guarantor (5), message (2) and NF-e (4)
// records; both returns and the bank's code and reason tables.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class TREZoBancoABCBrasil : public TREZoBancoClass {
public:
    explicit TREZoBancoABCBrasil(TREZoBanco* banco);

    // Segments of the current CNAB 240 batch, and the titles and amounts by carteira kind.
    int ContadorRegistrosLote = 0;
    int QtdTitulosSimples = 0, QtdTitulosVinculada = 0, QtdTitulosCaucionada = 0, QtdTitulosDescontada = 0;
    rtl::Currency ValorTitulosSimples, ValorTitulosVinculada, ValorTitulosCaucionada, ValorTitulosDescontada;

    // The 140 characters of segment S: the first two message lines.
    std::string MontarMensagem240(const TREZoTitulo& t);
    // The occurrence kind and reasons of a segment T.
    void LerMotivosRetorno240(TREZoTitulo& t, std::string_view linha);
    void GerarRegistroSacadorAvalista400(TREZoTitulo& t, TListaRegistros& linhas);
    void GerarRegistroLinhasMensagem400(TREZoTitulo& t, TListaRegistros& linhas);

    std::string GetLocalPagamento() override;
    std::string MontarCampoLivre(TREZoTitulo& t) override;
    std::string CalcularDigitoNossoNumero(TREZoTitulo& t) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) override;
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
    // The bank's code of a kind in the current file layout; null when it has none.
    const char* codigoDoTipo(TREZoTipoOcorrencia tipo) const;
};

}  // namespace quarv::boleto
