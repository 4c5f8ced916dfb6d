#pragma once
// The Money Plus layout (bank 274): Bradesco's nosso número, free field and
// occurrence tables, with its own printed beneficiary code, species table,
// CNAB 400 detail (three layout versions), CNAB 240 segments and reasons,
// and the engine's common return readers.
#include "payments/boleto/banks/REZoBancoBradesco.h"

namespace quarv::boleto {

class TREZoBancoBradescoMoneyPlus : public TREZoBancoBradesco {
public:
    explicit TREZoBancoBradescoMoneyPlus(TREZoBanco* banco);

    void ObterNossoNumeroEDigito(TREZoTitulo& t, std::string& nossoNumero, std::string& digito) override;
    std::string GetCodigoCedente() override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    std::string GetCodigoEspecieDocumento(TREZoTitulo& t) override;
    std::string GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void LerPIXRetorno(TREZoTitulo& t, const std::string& linha) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) override;
    std::string CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) override;

protected:
    std::string RegistroTipo1(TREZoTitulo& t, int sequencia) override;

private:
    // The title's place in the remittance's list (its segments are numbered by it).
    int PosicaoNaLista(const TREZoTitulo& t);
    int ultimaPosicao_ = -1;
};

}  // namespace quarv::boleto
