#pragma once
// Test support for the legacy pack's bank units: a title with its
// beneficiary and payer, the remittance written and read back as records,
// a refused remittance's message, and a return file read through the core.
#include <gtest/gtest.h>

#include <functional>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/legacy/LegUnidade.h"
#include "platform/os/Process.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TempFolderTest.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::legado::teste {

using namespace quarv::teste;

// A CNAB 240 return segment of lot 1 (its amounts and dates zeros).
inline Linha SegmentoRetorno240(const std::string& banco, char segmento) {
    Linha l(240, '0');
    l.Em(1, banco + "0001").Em(8, "3").Em(14, std::string(1, segmento)).Em(15, " ");
    return l;
}

inline bool TemPrograma(const char* nome) {
    return os::RunProgram("sh", {"-c", "command -v \"$0\" > /dev/null", nome}, 10000).ExitCode == 0;
}

// The standard output of a command run on a file (kept beside it).
inline std::string SaidaDe(const std::string& comando, const std::string& arquivo, const std::string& saida) {
    os::RunProgram("sh", {"-c", comando + " > \"$2\" 2>/dev/null", "sh", arquivo, saida}, 60000);
    return rtl::FileExists(saida) ? rtl::ReadFileBytes(saida) : "";
}

class LegBancoTeste : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarUnidadesLeg();
        c.NomeArquivo = Path("cobranca.rem");
        c.DataArquivo = rtl::EncodeDate(2024, 5, 10);
        c.NumeroArquivo = 31;
    }
    static TLegTitulo Titulo(const std::string& banco, const std::string& carteira, const std::string& nn,
                             const std::string& valor = "150,75") {
        TLegTitulo t;
        t.Cedente.Nome = "Comércio Ávila";
        t.Cedente.TipoInscricao = tiPessoaJuridica;
        t.Cedente.NumeroCPFCGC = "11222333000181";
        t.Cedente.CodigoCedente = "12345";
        t.Cedente.DigitoCodigoCedente = "6";
        t.Cedente.Convenio = "4567890";
        TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        cb.Banco.SetCodigo(banco);
        cb.CodigoAgencia = banco == "341" ? "57" : "1234";
        cb.DigitoAgencia = "5";
        cb.NumeroConta = "12345";
        cb.DigitoConta = "6";
        t.Carteira = carteira;
        t.NossoNumero = nn;
        t.SeuNumero = "77";
        t.NumeroDocumento = "NF77";
        t.DataVencimento = rtl::EncodeDate(2024, 5, 20);
        t.DataDocumento = rtl::EncodeDate(2024, 5, 1);
        t.ValorDocumento = rtl::StrToCurr(valor);
        t.EspecieDocumento = edDuplicataMercantil;
        TLegPessoa& s = t.Sacado;
        s.TipoInscricao = tiPessoaFisica;
        s.NumeroCPFCGC = "12345678909";
        s.Nome = "José da Silva";
        s.Endereco.Rua = "Rua A";
        s.Endereco.Numero = "10";
        s.Endereco.Complemento = "ap 1";
        s.Endereco.Bairro = "Centro";
        s.Endereco.SetCEP("88000100");
        s.Endereco.Cidade = "Florianópolis";
        s.Endereco.SetEstado("SC");
        return t;
    }
    // Writes the remittance and gives its records (a sample is kept).
    std::vector<std::string> Remessa(const std::string& amostra) {
        EXPECT_TRUE(c.GerarRemessa());
        rtl::teste::GuardarAmostraArquivo("boleto/legado", amostra, c.NomeArquivo);
        return Registros(rtl::ReadFileBytes(c.NomeArquivo));
    }
    // The pack's message of a refused call, or empty when nothing is refused.
    static std::string Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const ELegCobranca& e) {
            return e.what();
        }
        return "";
    }
    std::string ErroDaRemessa() {
        rtl::DeleteFile(c.NomeArquivo);
        try {
            c.GerarRemessa();
        } catch (const ELegCobranca& e) {
            EXPECT_FALSE(rtl::FileExists(c.NomeArquivo));
            return e.what();
        }
        return "";
    }
    // Reads a return made of the header, the details and a trailer.
    void Retorno(const std::string& cabecalho, const std::vector<std::string>& detalhes) {
        std::string texto = cabecalho + "\r\n";
        for (const auto& d : detalhes) texto += d + "\r\n";
        texto += "9" + B(399) + "\r\n";
        c.NomeArquivo = Path("cobranca.ret");
        rtl::WriteFileBytes(c.NomeArquivo, texto);
        ASSERT_TRUE(c.LerRetorno());
    }
    static Linha Cabecalho(const std::string& banco) {
        Linha h(400);
        h.Em(1, "02RETORNO01COBRANCA").Em(47, "COMERCIO AVILA").Em(77, banco).Em(95, "100524").Em(109, "00031");
        return h;
    }
    TLegCobranca c;
};

}  // namespace quarv::legado::teste
