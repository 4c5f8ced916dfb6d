#pragma once
// The titles the boleto benchmarks write: n titles of one carteira, due
// over two months from 2026-03-01, each for a person in Florianópolis.
#include <string>

#include "payments/boleto/REZoBoleto.h"
#include "platform/rtl/DateTime.h"

namespace bench {

inline void AdicionarTitulos(quarv::boleto::TREZoBoleto& c, int n, const std::string& carteira) {
    using namespace quarv::boleto;
    for (int i = 0; i < n; ++i) {
        TREZoTitulo& t = c.AdicionarTitulo();
        t.SetCarteira(carteira);
        t.SetNossoNumero(std::to_string(i + 1));
        t.SetVencimento(rtl::EncodeDate(2026, 3, 1) + i % 60);
        t.DataDocumento = rtl::EncodeDate(2026, 2, 1);
        t.SetValorDocumento(rtl::Currency::FromRaw(1000000 + 10000LL * (i % 5000)));
        t.NumeroDocumento = "NF" + std::to_string(100000 + i);
        t.SeuNumero = std::to_string(i + 1);
        t.Sacado.Pessoa = pFisica;
        t.Sacado.NomeSacado = "CLIENTE NUMERO " + std::to_string(i);
        t.Sacado.CNPJCPF = "12345678909";
        t.Sacado.Logradouro = "RUA DAS FLORES";
        t.Sacado.Numero = std::to_string(i % 900);
        t.Sacado.Bairro = "CENTRO";
        t.Sacado.CEP = "88000100";
        t.Sacado.Cidade = "FLORIANOPOLIS";
        t.Sacado.UF = "SC";
    }
}

}  // namespace bench
