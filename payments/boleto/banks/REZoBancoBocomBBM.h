#pragma once
// Two layouts that collect through Bradesco: BOCOM BBM (correspondent 107,
// CNAB 400 only, with its own header, detail record and code tables) and
// Athena (Bradesco's layout with its own CNAB 400 header and a detail
// record without the beneficiary's account, written alone).
#include "payments/boleto/banks/REZoBancoBradesco.h"

namespace quarv::boleto {

class TREZoBancoBocomBBM : public TREZoBancoBradesco {
public:
    explicit TREZoBancoBocomBBM(TREZoBanco* banco);

    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    std::string TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) override;
    std::string CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) override;
    std::string TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) override;

protected:
    std::string RegistroTipo1(TREZoTitulo& t, int sequencia) override;
    std::string LinhaMensagem400(const std::string& linha) override;
};

class TREZoBancoAthenaBradesco : public TREZoBancoBradesco {
public:
    using TREZoBancoBradesco::TREZoBancoBradesco;

    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
};

}  // namespace quarv::boleto
