#pragma once
// Test support for the bank layouts: a beneficiary and a title with a full
// payer as the bank tests start from, and the check of a layout's return
// occurrence table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payments/boleto/REZoBoleto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace quarv::teste {

// A company beneficiary with its agency and account.
inline void PreencherBeneficiario(boleto::TREZoCedente& c, const std::string& agencia, const std::string& agenciaDigito,
                                  const std::string& conta, const std::string& contaDigito,
                                  const std::string& nome = "Comércio Ávila Ltda") {
    c.Nome = nome;
    c.SetTipoInscricao(boleto::pJuridica);
    c.SetCNPJCPF("11.222.333/0001-81");
    c.SetAgencia(agencia);
    c.AgenciaDigito = agenciaDigito;
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
}

// A new title due 2024-05-20, issued 2024-05-01, document "NF123", for a
// person living in Florianópolis.
inline boleto::TREZoTitulo& TituloComSacado(boleto::TREZoBoleto& b, const std::string& carteira, const std::string& nn,
                                            const std::string& valor) {
    boleto::TREZoTitulo& t = b.AdicionarTitulo();
    t.SetCarteira(carteira);
    t.SetNossoNumero(nn);
    t.SetVencimento(rtl::EncodeDate(2024, 5, 20));
    t.DataDocumento = rtl::EncodeDate(2024, 5, 1);
    t.SetValorDocumento(rtl::StrToCurr(valor));
    t.NumeroDocumento = "NF123";
    t.SeuNumero = "SEU-1";
    boleto::TREZoSacado& s = t.Sacado;
    s.Pessoa = boleto::pFisica;
    s.NomeSacado = "José da Silva";
    s.CNPJCPF = "123.456.789-09";
    s.Logradouro = "Rua A";
    s.Numero = "10";
    s.Complemento = "ap 1";
    s.Bairro = "Centro";
    s.CEP = "88000-100";
    s.Cidade = "Florianópolis";
    s.UF = "SC";
    return t;
}

// One return occurrence of a layout: in the file layout, the bank's code
// gives the kind, and the kind gives the text.
struct OcorrenciaEsperada {
    boleto::TREZoLayoutRemessa layout;
    int codigo;
    boleto::TREZoTipoOcorrencia tipo;
    const char* texto;
};

inline void ConferirOcorrencias(boleto::TREZoBoleto& b, const std::vector<OcorrenciaEsperada>& casos) {
    boleto::TREZoBancoClass& l = b.Banco.Layout();
    for (const auto& c : casos) {
        b.LayoutRemessa = c.layout;
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), c.texto) << c.codigo;
    }
}

}  // namespace quarv::teste
