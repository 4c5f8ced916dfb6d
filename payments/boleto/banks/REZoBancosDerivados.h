#pragma once
// Layouts that reuse another bank's layout almost whole: Banco Sofisa on
// Itaú's scheme (its own CNAB 400 records, carteira 109 only), QI SCD and
// UY3 on Bradesco's, and Pense Bank on Banco do Brasil's.
#include "payments/boleto/banks/REZoBancoBradesco.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/banks/REZoBancoItau.h"

namespace quarv::boleto {

class TREZoBancoSofisaItau : public TREZoBancoItau {
public:
    explicit TREZoBancoSofisaItau(TREZoBanco* banco);

    std::string TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) override;
    TREZoTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
};

class TREZoBancoQITechSCD : public TREZoBancoBradesco {
public:
    explicit TREZoBancoQITechSCD(TREZoBanco* banco);

    std::string GetLocalPagamento() override;
    std::string CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) override;
};

class TREZoBancoUY3 : public TREZoBancoBradesco {
public:
    explicit TREZoBancoUY3(TREZoBanco* banco);
};

class TREZoBancoPenseBank : public TREZoBancoBrasil {
public:
    explicit TREZoBancoPenseBank(TREZoBanco* banco);

    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    std::string MontarCampoCarteira(TREZoTitulo& t) override;
};

}  // namespace quarv::boleto
