#pragma once
// The Sisprime layout (bank 084) on Uniprime's scheme: its own CNAB 400
// detail with the protest or negativation instruction (5 to 55 days), the
// message record from the first message line, and a return whose company
// code is the beneficiary's agreement. CNAB 240 returns go through the
// engine's reader with these code tables.
#include "payments/boleto/banks/REZoBancoUniprime.h"

namespace quarv::boleto {

class TREZoBancoSisprime : public TREZoBancoUniprime {
public:
    explicit TREZoBancoSisprime(TREZoBanco* banco);

    // Positions 157 to 160: the instruction code and its day count.
    std::string InstrucaoProtestoNegativacao(TREZoTitulo& t);

    void GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;

protected:
    std::string NomeEmpresaRetorno(const TLinhasRetorno& linhas) override;
    const std::string& CodigoEmpresaEsperado() override;
    TTermosMotivo Termos() const override { return tmSisprime; }
};

}  // namespace quarv::boleto
