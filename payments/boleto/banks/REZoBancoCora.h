#pragma once
// The Cora layout (bank 403): titles are registered through the bank's
// online service, so the layout gives only the bar code and the printed
// fields; every CNAB remittance and return operation is refused.
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

class EREZoBoletoCoraException : public rtl::Exception {
public:
    using Exception::Exception;
};

class TREZoBancoCora : public TREZoBancoClass {
public:
    explicit TREZoBancoCora(TREZoBanco* banco);

    std::string MontarCodigoBarras(TREZoTitulo& t) override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string MontarCampoCodigoCedente(TREZoTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void LerRetorno400(const TLinhasRetorno& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;
};

}  // namespace quarv::boleto
