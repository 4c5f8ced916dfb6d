#pragma once
// Test support for the bank layouts: a beneficiary and a title with a full
// payer as the bank tests start from, and the check of a layout's return
// occurrence table.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "payments/boleto/REZoBoleto.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/testing/Amostras.h"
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
    boleto::TREZoSacado& s = t.Sacado();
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

// The remittance file of the component's titles, its sample kept under
// build/test-output/<area>/<nome>-cnab240.rem (or -cnab400.rem).
inline std::string RemessaComAmostra(boleto::TREZoBoleto& b, const std::string& area, const std::string& nome,
                                     int numero = 7) {
    rtl::TMemoryStream m;
    b.GerarRemessaStream(numero, m);
    std::string texto(m.Memory(), static_cast<size_t>(m.Size()));
    rtl::teste::GuardarAmostra(area, nome + (b.LayoutRemessa == boleto::c240 ? "-cnab240" : "-cnab400") + ".rem",
                               texto);
    return texto;
}

// The message of the error `f` raises, or "sem erro".
inline std::string MensagemDoErro(const std::function<void()>& f) {
    try {
        f();
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return "sem erro";
}

// Reads a return file's text as the file "retorno.ret".
inline void LerRetornoTexto(boleto::TREZoBoleto& b, const std::string& texto) {
    rtl::TMemoryStream m;
    m.WriteString(texto);
    b.NomeArqRetorno = "retorno.ret";
    b.LerRetorno(&m);
}

// Whether a BR Code's last four characters are the CRC of the rest, by an
// independent implementation (python3-crcmod).
inline bool CRCPixConfere(const std::string& emv) {
    const std::string cmd = "/usr/bin/python3 -c \"import crcmod,sys; f=crcmod.predefined.mkCrcFun('crc-ccitt-false');"
                            " s=sys.argv[1]; print('%04X' % f(s[:-4].encode()) == s[-4:])\" '" + emv + "'";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return false;
    char buf[64] = {};
    const bool leu = std::fgets(buf, sizeof buf, p) != nullptr;
    ::pclose(p);
    return leu && std::string(buf) == "True\n";
}

}  // namespace quarv::teste
