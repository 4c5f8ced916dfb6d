// The Banco da Amazônia unit (003): free field, boleto texts, the bank's
// instruction line and the CNAB 150 return.
#include <gtest/gtest.h>

#include "payments/boleto/legacy/LegCob003.h"
#include "payments/boleto/legacy/LegTeste.h"
#include "platform/rtl/Exception.h"

using namespace quarv;
using namespace quarv::legado;
using namespace quarv::legado::teste;

namespace {

// Checks the bank 003 unit from both ends: what a title yields for the barcode and the printed
// slip, and what a CNAB 150 return yields as titles. The fixture's builders set a header and paid
// "G" records column by column, and Ler writes them to disk and reads them back through c. The
// refusal test hands its lines straight to TLegBanco003::LerRetorno instead. The header has to
// come first, since the titles take the name and code of their Cedente from it.
class LegAmazonia : public LegBancoTeste {
protected:
    static std::string Cabecalho150(const std::string& banco = "003") {
        return Linha(150)
            .Em(1, "A2")
            .Em(3, "56")
            .Em(23, "COMERCIO AVILA")
            .Em(43, banco)
            .Em(66, "20240131")
            .Em(76, "000042")
            .s;
    }
    // Amounts are centavos with no separator: "15075" fills 82-93 as 000000015075 and reads as
    // 150,75. The two dates sit side by side from 22, the occurrence first and the credit after
    // it.
    static std::string Pago(const std::string& nn, const std::string& centavos) {
        return Linha(150)
            .Em(1, "G123456789")
            .Em(11, "0")
            .Em(22, "2024013020240131")
            .Em(65, E(nn, 16))
            .Em(82, D(centavos, 12))
            .Em(94, "0000250")
            .s;
    }
    // ASSERT_TRUE leaves only this helper when it fails; the calling test goes on with whatever c
    // holds.
    void Ler(const std::vector<std::string>& linhas) {
        std::string texto;
        for (const auto& l : linhas) texto += l + "\r\n";
        c.NomeArquivo = Path("cobranca.ret");
        rtl::WriteFileBytes(c.NomeArquivo, texto);
        ASSERT_TRUE(c.LerRetorno());
    }
};

TEST_F(LegAmazonia, CampoLivreTextosEInstrucao) {
    TLegTitulo t = Titulo("003", "CNR", "42");
    t.Cedente.ContaBancaria.CodigoAgencia = "123";
    t.Cedente.ContaBancaria.DigitoAgencia = "4";
    t.Cedente.CodigoCedente = "56";
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "0");
    // The 25 digits are agency 123 with its digit 4, the code as 0056, the number in 16 digits and
    // a closing 8. In the 44-digit barcode they follow the first 19.
    EXPECT_EQ(TLegBanco003::GetCampoLivreCodigoBarra(t), "1234005600000000000000428");
    EXPECT_EQ(t.GerarCodigoBarra().Codigo.substr(19), "1234005600000000000000428");
    EXPECT_EQ(t.InstrucaoBanco(), "ARRECADAÇÃO BASA CONVÊNIO 56 AGÊNCIA 123-4");
    // especie starts non-empty so that the "" expected later proves PrepararBoleto overwrites it.
    std::string agenciaCodigo, nosso, carteira, especie = "x";
    t.PrepararBoleto(agenciaCodigo, nosso, carteira, especie);
    EXPECT_EQ(agenciaCodigo, "123-4/12345-6");
    EXPECT_EQ(nosso, "0000000000000042");
    EXPECT_EQ(carteira, "CNR");
    EXPECT_EQ(especie, "");
    t.Cedente.ContaBancaria.CodigoAgencia = "7";
    t.PrepararBoleto(agenciaCodigo, nosso, carteira, especie);
    EXPECT_EQ(agenciaCodigo, "007-4/12345-6");
    // The agency is padded to three digits by way of a number, so a letter in it throws instead of
    // being printed.
    t.Cedente.ContaBancaria.CodigoAgencia = "12A";
    EXPECT_THROW(t.PrepararBoleto(agenciaCodigo, nosso, carteira, especie), rtl::EConvertError);
    EXPECT_EQ(TLegBanco003::TextoParaData("20240131"), rtl::EncodeDate(2024, 1, 31));
    EXPECT_THROW(TLegBanco003::TextoParaData("20240230"), rtl::EConvertError);

    c.Titulos.Adicionar(Titulo("003", "CNR", "42"));
    EXPECT_EQ(ErroDaRemessa(), "Geração de arquivo remessa não está disponível para o banco 003 - Banco da Amazônia S/A");
}

// Empty lines between the records are skipped; the trailer ends the reading.
TEST_F(LegAmazonia, RetornoCNAB150) {
    Ler({Cabecalho150(), "", Pago("42", "15075"), "", "", Pago("43", "100"), Linha(150).Em(1, "Z").s});
    EXPECT_EQ(c.LayoutArquivo, laCNAB150);
    EXPECT_EQ(c.DataArquivo, rtl::EncodeDate(2024, 1, 31));
    EXPECT_EQ(c.NumeroArquivo, 42);
    ASSERT_EQ(c.Titulos.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TLegTitulo& t = c.Titulos.Items(i);
        EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
        EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
        EXPECT_EQ(t.Cedente.CodigoCedente, "56");
        EXPECT_EQ(t.Cedente.Nome, "COMERCIO AVILA");
        // Columns 2-11 of the "G" record split into agency 123, account 456789 and digit 0. They
        // hold no agency digit, so that one stays empty.
        EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "123");
        EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "456789");
        EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "0");
        EXPECT_EQ(t.Cedente.ContaBancaria.DigitoAgencia, "");
        EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2024, 1, 30));
        EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2024, 1, 31));
        EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    }
    EXPECT_EQ(c.Titulos.Items(0).NossoNumero, "42");
    EXPECT_EQ(c.Titulos.Items(0).ValorDocumento, rtl::StrToCurr("150,75"));
    EXPECT_EQ(c.Titulos.Items(1).ValorDocumento, rtl::StrToCurr("1,00"));
    // A file ending on a "G" line (no trailer) stops at its end.
    Ler({Cabecalho150(), Pago("42", "15075"), Pago("44", "1")});
    // Two titles, not four: a new reading replaces the list left by the one before.
    EXPECT_EQ(c.Titulos.Count(), 2);
}

TEST_F(LegAmazonia, RetornosRecusados) {
    c.NomeArquivo = "ret.txt";
    EXPECT_EQ(Erro([&] { TLegBanco003::LerRetorno(c, {}); }), "O retorno está vazio. Não há dados para processar");
    EXPECT_EQ(Erro([&] { TLegBanco003::LerRetorno(c, {B(149)}); }), "Tamanho de registro inválido: 149");
    EXPECT_EQ(c.LayoutArquivo, laOutro);
    // Each header from here on departs from a good one in a single place, which ties the message
    // to it: column 2, the bank at 43, then column 1.
    std::string h = Cabecalho150();
    h[1] = '1';
    EXPECT_EQ(Erro([&] { TLegBanco003::LerRetorno(c, {h}); }),
              "ret.txt não é um arquivo de retorno de cobrança com layout CNAB150");
    EXPECT_EQ(Erro([&] { TLegBanco003::LerRetorno(c, {Cabecalho150("341")}); }),
              "Este não é um retorno de cobrança do banco 003 - Banco da Amazônia S/A");
    h = Cabecalho150();
    h[0] = 'B';
    EXPECT_EQ(Erro([&] { TLegBanco003::LerRetorno(c, {h}); }),
              "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB150");
    EXPECT_EQ(c.Titulos.Count(), 0);
}

}  // namespace
