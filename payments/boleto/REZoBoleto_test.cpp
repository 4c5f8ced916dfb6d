/*
 * Checks the boleto component from its helper functions up to titles, return files, the online
 * service and the engine's clock, mostly against results written out as literals. The plain tests
 * call helpers directly, while the fixture tests start from a component that belongs to one test
 * alone, with its beneficiary filled in and no particular bank chosen. For the line splitter and
 * the number reader, a slow byte-by-byte reading in the test itself also gives the expected result
 * for many generated inputs. The registered online service outlives a test's own objects, so the
 * test that registers one takes it away again. The last test uses two threads held in a fixed
 * order by promises, because the clock's offset belongs to a thread.
 */
#include "payments/boleto/REZoBoleto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <future>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/RelogioBoleto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using rtl::EncodeDate;

namespace {

// The factor is the number of days since 1997-10-07, so 2000-07-03 gives 1000. Four digits run out
// at 9999 on 2025-02-21, and the next day starts again at 1000, not at 0. A cycle is therefore
// 9000 days long, which puts the following 1000 on 2049-10-14. The base date itself and the dates
// before it give 0.
TEST(BoletoComum, FatorVencimentoAtravessaOsCiclos) {
    struct Caso { int a, m, d, fator; } casos[] = {
        {2000, 7, 3, 1000}, {2025, 2, 21, 9999}, {2025, 2, 22, 1000}, {2049, 10, 14, 1000},
        {1997, 10, 8, 1},   {2000, 7, 2, 999},   {1997, 10, 7, 0},    {1990, 1, 1, 0},
        {2025, 2, 23, 1001}, {2022, 1, 10, 8861}};
    for (const auto& c : casos)
        EXPECT_EQ(FatorVencimentoBoleto(EncodeDate(c.a, c.m, c.d)), c.fator) << c.a << "-" << c.m << "-" << c.d;
}

// The value field of the bar code has ten digits of cents, so 99999999,99 is the largest amount
// that fits. One cent more needs eleven digits and must raise an error, since a cut value would
// still look like a valid bar code.
TEST(BoletoComum, ValorDoCodigoDeBarrasCabeEmDezDigitos) {
    EXPECT_EQ(CentavosCodigoBarras(rtl::StrToCurr("1234,56")), 123456);
    EXPECT_EQ(CentavosCodigoBarras(rtl::StrToCurr("99999999,99")), 9999999999LL);
    EXPECT_THROW(CentavosCodigoBarras(rtl::StrToCurr("100000000,00")), EValorBoleto);
    // ABNT NBR 5891: a 5 followed by nothing rounds to the even cent.
    EXPECT_EQ(CentavosBoleto(rtl::StrToCurr("10,125")), 1012);
    // 1013.5 cents is also a tie and goes up to 1014, the even neighbour, where the tie at 1012.5
    // went down. With 10,1251 the rest is more than half a cent, so it is no tie and goes up to
    // 1013.
    EXPECT_EQ(CentavosBoleto(rtl::StrToCurr("10,135")), 1014);
    EXPECT_EQ(CentavosBoleto(rtl::StrToCurr("10,1251")), 1013);
}

TEST(BoletoComum, LinhaDigitavelSomaOsAlgarismosDosProdutos) {
    // A published bar code and its line.
    const std::string cb = "00193373700000001000500940144816060680935031";
    // The first field is 0019 plus the free field's first five digits, 05009. Weights 2 and 1
    // alternate from the right, and a product of two digits adds its digits: 9 x 2 = 18 counts as
    // 9. The sum is 9 + 5 + 9 + 2 = 25, and 5 more reach 30, so the check digit is 5. Adding 18
    // whole would give 34 and a wrong 6.
    EXPECT_EQ(LinhaDigitavelBoleto(cb), "00190.50095 40144.816069 06809.350314 3 37370000000100");
    // The general check digit is the fifth character of the bar code. It is taken out first
    // because the digit is worked out over the other 43.
    EXPECT_EQ(DigitoCodigoBarras(cb.substr(0, 4) + cb.substr(5)), '3');
}

// A payer's street gives way to the number and complement in the field's
// width, counted in characters (an accented letter is one); a text that
// fits and a rest wider than the field are left whole.
TEST(BoletoComum, RuaCortadaAntesDoNumero) {
    // `depois` is the text that follows the street and `largura` the width of the whole field. In
    // the second case " 9876 AP 12" takes 11 of the 40 characters, so 29 of the street remain,
    // ending in "PAUL". In the last case the cut at 15 characters falls just after a blank, which
    // is dropped so that two blanks don't meet before the number.
    const struct {
        const char *rua, *depois;
        int largura;
        const char* esperado;
    } casos[] = {
        {"RUA A", " 10 AP 1", 40, "RUA A 10 AP 1"},
        {"AVENIDA DOS BANDEIRANTES PAULISTAS DE SAO VICENTE", " 9876 AP 12", 40,
         "AVENIDA DOS BANDEIRANTES PAUL 9876 AP 12"},
        {"AVENIDA SÃO JOÃO DA BOA VISTA DAS FLORES", ", 12", 40, "AVENIDA SÃO JOÃO DA BOA VISTA DAS FL, 12"},
        {"RUA DE OITO", " 12345678901234567890", 20, "RUA DE OITO 12345678901234567890"},
        {"RUA DE TRINTA E SETE CARACTERES.....", " 1", 38, "RUA DE TRINTA E SETE CARACTERES..... 1"},
        {"RUA COM BRANCO ANTES DO CORTE", " 1", 17, "RUA COM BRANCO 1"},
    };
    for (const auto& c : casos) {
        const std::string r = EnderecoNoCampo(c.rua, c.depois, c.largura);
        EXPECT_EQ(r, c.esperado) << c.rua;
        // The width is a promise only when the number and complement leave room for some street.
        // The case with 21 characters for a field of 20 comes back longer than the field by
        // design, so it is left out of this check.
        if (rtl::Length(c.depois) < c.largura) {
            EXPECT_LE(rtl::Length(r), c.largura) << c.rua;
        }
    }
}

// CR LF is one break, but LF CR is two, with an empty line between them. A break ends a line and
// doesn't start another, so "A\r" is one line, "\r\n" is one empty line and an empty text has
// none.
TEST(BoletoComum, LinhasDoArquivoPorQualquerQuebra) {
    struct Caso {
        std::string texto;
        std::vector<std::string> linhas;
    };
    const Caso casos[] = {
        {"", {}},
        {"A", {"A"}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB", {"A", "B"}},
        {"A\rB\r", {"A", "B"}},
        {"A\r\n\r\nB", {"A", "", "B"}},
        {"A\n\rB", {"A", "", "B"}},
        {"\r\n", {""}},
        {"A\r", {"A"}},
    };
    for (const Caso& c : casos) {
        const std::vector<std::string_view> v = DividirLinhas(c.texto);
        // The views own no characters, so they are copied into strings for the comparison while
        // the text they came from is still alive. The message shows CR as <CR>, since a raw one
        // would garble the terminal's line.
        EXPECT_EQ(std::vector<std::string>(v.begin(), v.end()), c.linhas) << rtl::StringReplace(c.texto, "\r", "<CR>", rtl::rfReplaceAll);
    }
    // Lines of every length up to past two blocks of sixteen bytes, the
    // breaks at every place of a block, mixed: as a byte-by-byte reading
    // splits them.
    auto porByte = [](const std::string& t) {
        // The reference for the sweep below: simple enough to be checked by eye, and it must keep
        // the same rules as the table above.
        std::vector<std::string> r;
        std::string l;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] != '\r' && t[i] != '\n') {
                l += t[i];
                continue;
            }
            r.push_back(l);
            l.clear();
            // Steps over the LF of a CR LF pair, which would otherwise count as a second break and
            // add an empty line.
            if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        }
        // Only a last line with text in it counts, so a text that ends in a break gets no empty
        // line after it.
        if (!l.empty()) r.push_back(l);
        return r;
    };
    const char* const quebras[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
    for (int n = 0; n <= 70; ++n) {
        std::string texto;
        // The six lengths go up in steps of 7 and wrap at 71: for n = 0 they are 0, 7, 14, 21, 28
        // and 35. The kind of break changes with both n and k, so each n puts the breaks at other
        // distances from the start of a block. The letter differs from line to line, which shows
        // at once where a wrong split took its characters from.
        for (int k = 0; k < 6; ++k) texto += std::string(static_cast<size_t>((n + 7 * k) % 71), static_cast<char>('A' + k)) + quebras[(n + k) % 5];
        if (n % 2) texto += std::string(static_cast<size_t>(n), 'Z');   // a last line with no break
        const std::vector<std::string_view> v = DividirLinhas(texto);
        EXPECT_EQ(std::vector<std::string>(v.begin(), v.end()), porByte(texto)) << n;
    }
}

// Blanks are skipped only in front. After them one character that is no digit makes the whole
// field 0, not the number read so far: "12 3" gives 0, not 12. The cases with ':' and '/' matter
// because these are the characters just after '9' and just before '0' in ASCII, where a range
// check that is off by one would let them through.
TEST(BoletoComum, NumeroDoArquivoSoComAlgarismosDepoisDosBrancos) {
    // Read eight digits at a time where they are all digits: every length
    // and every place of a stray character.
    const std::pair<std::string, int64_t> casos[] = {
        {"", 0},
        {"        ", 0},
        {"000000000012345", 12345},
        {"   123", 123},
        {"12 3", 0},
        {"12345678", 12345678},
        {"1234567a", 0},
        {"a2345678", 0},
        {"123456789012345678", 123456789012345678},
        {"        987654321", 987654321},
        {"99999999:", 0},
        {"9999999/9", 0},
        {"000000000000150", 150},
        {"-5", 0},
        {"123456789", 123456789},
        {"9999999999999999", 9999999999999999},
        {"1234567x90123", 0},
        {"12345678901234x", 0},
        {" 12345678901234", 12345678901234},
    };
    for (const auto& [campo, valor] : casos) EXPECT_EQ(LerNumeroCNAB(campo), valor) << campo;
    // Every length to 17 with blanks in front, a stray character at every
    // place or none: as a byte-by-byte reading takes them.
    auto porByte = [](const std::string& c) -> int64_t {
        size_t i = c.find_first_not_of(' ');
        int64_t v = 0;
        for (; i < c.size(); ++i) {
            if (c[i] < '0' || c[i] > '9') return 0;
            v = v * 10 + (c[i] - '0');
        }
        return v;
    };
    for (size_t n = 0; n <= 17; ++n)
        for (size_t brancos = 0; brancos <= n; ++brancos)
            for (size_t estranho = 0; estranho <= n; ++estranho) {
                // `estranho` equal to n means no stray character. Below `brancos` it lands among
                // the leading blanks, where it becomes the first character that isn't blank and
                // must still turn the field into 0.
                std::string campo(brancos, ' ');
                for (size_t i = brancos; i < n; ++i) campo += static_cast<char>('0' + (i * 7 + n) % 10);
                if (estranho < n) campo[estranho] = estranho % 2 ? 'x' : '/';
                EXPECT_EQ(LerNumeroCNAB(campo), porByte(campo)) << '"' << campo << '"';
            }
    // The field holds cents with no separator: 1000150 is 10001,50. The raw Currency counts
    // ten-thousandths, hence 100015000.
    EXPECT_EQ(LerValorCNAB("000000001000150"), rtl::Currency::FromRaw(100015000));
}

// Numbers and texts that are too long keep their left end: 123456 in three places is written as
// 123. Short numbers get zeros in front and short texts get blanks behind.
TEST(BoletoComum, RegistroCortaNumerosETextosPelaEsquerda) {
    TRegistroCNAB r(40);
    r.Z(123456, 3).Z(7, 4).X("Ação", 3).X("ab", 4).ZT("12", 5).Data(EncodeDate(2024, 3, 9), false).Data(0, true);
    // "Ação" cut to three characters takes three bytes, as the record holds one byte for an
    // accented letter. The literal is split before "ab" because a and b are hexadecimal digits and
    // would be read as part of the \xE3 escape. The fields add up to 33 characters although the
    // record was made with 40, so Texto doesn't pad the rest.
    EXPECT_EQ(r.Texto(), std::string("1230007A\xE7\xE3") + "ab  00012" + "090324" + "00000000");
    // A two-digit year from 70 up belongs to the 1900s and one up to 69 to the 2000s. Eight digits
    // carry their own century, so the year 1 is taken as it stands.
    EXPECT_EQ(LerDataCNAB("010170"), EncodeDate(1970, 1, 1));
    EXPECT_EQ(LerDataCNAB("010169"), EncodeDate(2069, 1, 1));
    EXPECT_EQ(LerDataCNAB("000000"), 0);
    EXPECT_EQ(LerDataCNAB("310224"), 0);   // no such date
    EXPECT_EQ(LerDataCNAB("29022024"), EncodeDate(2024, 2, 29));
    EXPECT_EQ(LerDataCNAB("01010001"), EncodeDate(1, 1, 1));
    EXPECT_EQ(LerDataCNAB("31122099"), EncodeDate(2099, 12, 31));
    // Eight characters aren't enough: the day and month must exist in that year, a blank in front
    // isn't skipped, and seven or nine characters are no date. Each of these gives 0, the same as
    // a field of zeros, and raises no error.
    for (const char* nula : {"00000000", "29022023", "00012024", "01132024", "3112209x", " 1122024", "0101202", "010120240"})
        EXPECT_EQ(LerDataCNAB(nula), 0) << nula;
}

// GoogleTest builds a new fixture for each test, so changes to `b` don't carry over. The base
// SetUp runs first, as the tests that use dir_ and Path rely on its temporary folder.
class BoletoBase : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        b.Cedente.Nome = "Empresa";
        b.Cedente.SetAgencia("1234");
        b.Cedente.AgenciaDigito = "5";
        b.Cedente.SetConta("12345");
        b.Cedente.ContaDigito = "6";
    }
    TREZoBoleto b;
};

// The hyphen is dropped before the length is checked, and the four digits left are filled with
// zeros to the bank's eight. A refused number must leave the earlier one in place, which is why it
// is read again after the error.
TEST_F(BoletoBase, NossoNumeroGuardaOsDigitosNoTamanhoDoBanco) {
    b.Banco.SetTamanhoMaximoNossoNum(8);
    TREZoTitulo& t = b.AdicionarTitulo();
    t.SetNossoNumero("12-34");
    EXPECT_EQ(t.GetNossoNumero(), "00001234");
    try {
        t.SetNossoNumero("123456789");
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_STREQ(e.what(), "Tamanho Máximo do Nosso Número é: 8");
    }
    EXPECT_EQ(t.GetNossoNumero(), "00001234");
    // A number that is only zeros counts as not given, and then the one from the online service's
    // answer is read in its place.
    t.SetNossoNumero("0");
    t.RetornoWeb().DadosRet.TituloRet.NossoNumero = "777";
    EXPECT_EQ(t.GetNossoNumero(), "777");
}

// Reasons added by a reader come back in their order whichever way each was
// kept: short codes with a table text, a long code, a made-up text, more than
// the few kept inline, and lines added to the lists themselves in between.
TEST_F(BoletoBase, MotivosDoRetornoNaOrdemEmQueForamLidos) {
    TREZoTitulo& t = b.AdicionarTitulo();
    const TREZoTitulo& lido = t;
    // `lido` is a const view of the same title: reading through it must show the reasons added
    // through `t`, in both lists.
    EXPECT_EQ(lido.MotivoRejeicaoComando().Count(), 0);
    t.AdicionarMotivo("H5", "H5 - Liquidação");
    t.AdicionarMotivo("A1", std::string("A1 - ") + "feito agora");
    t.AdicionarMotivo("0001", "0001 - Código longo");
    EXPECT_EQ(lido.MotivoRejeicaoComando().Count(), 3);
    EXPECT_EQ(lido.DescricaoMotivoRejeicaoComando()[1], "A1 - feito agora");

    TREZoTitulo& u = b.AdicionarTitulo();
    for (int i = 0; i < 7; ++i) u.AdicionarMotivo(std::to_string(i), "fixo");
    // Codes and descriptions are two lists matched by position, so a reason added by hand has to
    // go into both. The seven short ones take places 0 to 6, "X" takes 7 and the last one 8,
    // giving nine.
    u.MotivoRejeicaoComando().Add("X");
    u.DescricaoMotivoRejeicaoComando().Add("X - da lista");
    u.AdicionarMotivo("9", "fixo depois");
    const rtl::TStringList& codigos = u.MotivoRejeicaoComando();
    ASSERT_EQ(codigos.Count(), 9);
    EXPECT_EQ(codigos[6], "6");
    EXPECT_EQ(codigos[7], "X");
    EXPECT_EQ(codigos[8], "9");
    EXPECT_EQ(u.DescricaoMotivoRejeicaoComando()[8], "fixo depois");
    EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Count(), 9);
}

// Only a number above zero is filled up to the bank's width, after its blanks are trimmed. "0"
// stays "0" and doesn't become "000", while a code with letters or an empty one is kept as given.
TEST_F(BoletoBase, CarteiraNumericaPreenchidaComZerosNoTamanhoDoBanco) {
    b.Banco.Layout().TamanhoCarteira = 3;
    const struct {
        const char *dada, *guardada;
    } casos[] = {{"5", "005"}, {"17", "017"}, {"109", "109"}, {" 5 ", "005"}, {"0", "0"},
                 {"000", "000"}, {"SR", "SR"}, {"5A", "5A"}, {"", ""}};
    for (const auto& c : casos) {
        TREZoTitulo& t = b.AdicionarTitulo();
        t.SetCarteira(c.dada);
        EXPECT_EQ(t.GetCarteira(), c.guardada) << '"' << c.dada << '"';
    }
}

TEST_F(BoletoBase, DatasDeProtestoEmDiasUteisECorridos) {
    TREZoTitulo& t = b.AdicionarTitulo();
    t.TipoDiasProtesto = 1;
    t.SetVencimento(EncodeDate(2024, 3, 1));          // a Friday
    t.SetDataProtesto(EncodeDate(2024, 3, 9));        // a Saturday: moves to Monday the 11th
    EXPECT_EQ(t.GetDataProtesto(), EncodeDate(2024, 3, 11));
    EXPECT_EQ(t.GetDiasDeProtesto(), 6);              // 4, 5, 6, 7, 8, 11
    TREZoTitulo& u = b.AdicionarTitulo();
    // Here the days are given before the due date, so the protest date can be worked out only once
    // the due date arrives: March 1 plus 5 calendar days is March 6.
    u.SetDiasDeProtesto(5);
    u.SetVencimento(EncodeDate(2024, 3, 1));
    EXPECT_EQ(u.GetDataProtesto(), EncodeDate(2024, 3, 6));
    // Once there is a protest date, a new due date doesn't move it. The count of days gives way:
    // from March 2 to March 6 it is 4, no longer 5.
    u.SetVencimento(EncodeDate(2024, 3, 2));
    EXPECT_EQ(u.GetDataProtesto(), EncodeDate(2024, 3, 6));
    EXPECT_EQ(u.GetDiasDeProtesto(), 4);
}

// Setting the code already held is accepted. A refused code, the empty one included, leaves the
// title with the code it had.
TEST_F(BoletoBase, CodigoDeMoraAceitoPeloBanco) {
    TREZoTitulo& t = b.AdicionarTitulo();
    t.SetCodigoMora("1");
    t.SetCodigoMora("1");
    EXPECT_THROW(t.SetCodigoMora("3"), EREZoBoleto);
    EXPECT_THROW(t.SetCodigoMora(""), EREZoBoleto);
    EXPECT_EQ(t.GetCodigoMora(), "1");
}

TEST_F(BoletoBase, CedenteValidaEFormataOCNPJCPF) {
    std::ifstream f(std::string(QUARV_SOURCE_DIR) + "/payments/boleto/testdata/documentos.txt");
    std::string linha;
    int casos = 0;
    while (std::getline(f, linha)) {
        if (linha.empty() || linha[0] == '#') continue;
        // A line is kind;number;flag. The first and the last semicolon mark off the number, and a
        // flag of "1" says that it is valid.
        const auto p1 = linha.find(';'), p2 = linha.rfind(';');
        const std::string tipo = linha.substr(0, p1), numero = linha.substr(p1 + 1, p2 - p1 - 1);
        const bool valido = linha.substr(p2 + 1) == "1";
        TREZoCedente& c = b.Cedente;
        c.SetTipoInscricao(tipo == "CPF" ? pFisica : pJuridica);
        // Clears the number left by the line before, so that the check after a refusal sees
        // whether the refused number was stored.
        c.SetCNPJCPF("");
        if (valido) {
            c.SetCNPJCPF(numero);
            EXPECT_EQ(rtl::SomenteNumeros(c.GetCNPJCPF()), numero);
            // The stored text carries its punctuation: 11 digits and 3 signs make 14 characters
            // for a CPF, 14 digits and 4 signs make 18 for a CNPJ.
            EXPECT_EQ(c.GetCNPJCPF().size(), tipo == "CPF" ? 14u : 18u);
        } else {
            EXPECT_THROW(c.SetCNPJCPF(numero), EREZoBoleto) << numero;
            EXPECT_EQ(c.GetCNPJCPF(), "");
        }
        ++casos;
    }
    // If the data file couldn't be opened, the loop would run zero times and the test would pass
    // without checking anything. This count makes that a failure.
    EXPECT_GE(casos, 8);
    // Eleven digits of a company are a CPF.
    b.Cedente.SetTipoInscricao(pJuridica);
    b.Cedente.SetCNPJCPF("123.456.789-09");
    EXPECT_EQ(b.Cedente.GetCNPJCPF(), "123.456.789-09");
}

// The base layout has no bank behind it, yet it must answer without raising an error. Its bar code
// has no 25-digit free field, so 19 of the usual 44 characters remain: bank 000, currency 9, check
// digit, factor and value.
TEST_F(BoletoBase, LayoutBaseNaoFalha) {
    TREZoTitulo& t = b.AdicionarTitulo();
    t.SetVencimento(EncodeDate(2000, 7, 3));
    t.SetValorDocumento(rtl::StrToCurr("1,00"));
    const std::string cb = b.Banco.MontarCodigoBarras(t);
    EXPECT_EQ(cb.size(), 19u);
    EXPECT_EQ(cb.substr(0, 4), "0009");
    EXPECT_EQ(b.Banco.Layout().TipoOcorrenciaToDescricao(5), "");
    EXPECT_EQ(b.Banco.Layout().CodOcorrenciaToTipo(2), 0);
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Pagar preferencialmente nas agencias do Não definido");
}

// The titles share the bank's place of payment: one given its own keeps it,
// and a text the bank is given later reaches only the titles made after it.
TEST_F(BoletoBase, LocalDePagamentoDoBancoNosTitulos) {
    const std::string banco = "Pagar preferencialmente nas agencias do Não definido";
    TREZoTitulo& a = b.AdicionarTitulo();
    TREZoTitulo& c = b.AdicionarTitulo();
    EXPECT_EQ(a.LocalPagamento.Texto(), banco);
    EXPECT_EQ(c.LocalPagamento.Texto(), banco);
    c.LocalPagamento = "Em qualquer banco";
    EXPECT_EQ(c.LocalPagamento.Texto(), "Em qualquer banco");
    EXPECT_EQ(a.LocalPagamento.Texto(), banco);
    b.Banco.SetLocalPagamento("Na cooperativa");
    TREZoTitulo& d = b.AdicionarTitulo();
    EXPECT_EQ(d.LocalPagamento.Texto(), "Na cooperativa");
    EXPECT_EQ(a.LocalPagamento.Texto(), banco);
    // An empty text is a choice of its own: the title doesn't fall back to the bank's text, and
    // the other titles aren't touched.
    c.LocalPagamento = "";
    EXPECT_TRUE(c.LocalPagamento.empty());
    EXPECT_EQ(d.LocalPagamento.Texto(), "Na cooperativa");
}

TEST_F(BoletoBase, InstrucoesDeProtestoEMoraFormatada) {
    TREZoBancoClass& l = b.Banco.Layout();
    TREZoTitulo& t = b.AdicionarTitulo();
    t.SetVencimento(EncodeDate(2024, 1, 10));
    t.SetDataProtesto(EncodeDate(2024, 1, 20));
    // The protest date is 10 days after the due date, which gives instruction 06 followed by 10.
    // The title below has no protest date, so its own instruction "2" becomes 02 and the absent
    // second one 00.
    EXPECT_EQ(l.MontarInstrucoesProtesto(t), "0610");
    TREZoTitulo& u = b.AdicionarTitulo();
    u.SetVencimento(EncodeDate(2024, 1, 10));
    u.Instrucao1 = "2";
    EXPECT_EQ(l.MontarInstrucoesProtesto(u), "0200");
    u.ValorMoraJuros = rtl::Currency::FromDouble(1.5);
    EXPECT_EQ(l.FormatarMoraJuros(13, u), "0000000000150");
    u.PercentualMulta = rtl::Currency::FromDouble(2);
    // With a fine but no date for it, the fine starts on the day after the due date: January 10
    // gives January 11.
    EXPECT_EQ(l.FormatarDataMulta(u, "ddmmyyyy"), "11012024");
}

// The name is made of the day, the month and a two-digit sequence. The file written here takes 01,
// so the next free name is 02 and an earlier remittance isn't overwritten.
TEST_F(BoletoBase, NomePadraoDaRemessaPulaOsExistentes) {
    b.DirArqRemessa = dir_;
    const std::string ddmm = rtl::FormatDateTime("ddmm", rtl::Date());
    rtl::WriteFileBytes(Path("cb" + ddmm + "01.rem"), "x");
    EXPECT_EQ(b.Banco.GetNomeArquivoRemessa(), Path("cb" + ddmm + "02.rem"));
}

TEST_F(BoletoBase, ConferenciaDoCedenteDoRetorno) {
    TREZoBancoClass& l = b.Banco.Layout();
    b.Cedente.SetConta("0012345");
    // Accounts are compared without regard to leading zeros, so 0012345 matches 12345. One digit
    // of difference must stop the reading, as the file would belong to another account.
    EXPECT_TRUE(l.ValidarDadosRetorno("1234", "12345"));
    b.Cedente.SetConta("0012346");
    try {
        l.ValidarDadosRetorno("1234", "12345");
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_STREQ(e.what(), "Agencia: 1234 \\ Conta: 12345 do arquivo não correspondem aos dados do Cedente!");
    }
}

TEST_F(BoletoBase, RetornoDeTamanhoDesconhecido) {
    // Lines of 240 or 400 characters tell the two CNAB formats apart. One character short of 400
    // is neither, and the file is refused.
    rtl::TStringStream s(std::string(399, '0') + "\r\n" + std::string(399, '0') + "\r\n");
    try {
        b.LerRetorno(&s);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_STREQ(e.what(), "\r\nNão é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400");
    }
    b.NomeArqRetorno = Path("nao-existe.ret");
    EXPECT_THROW(b.LerRetorno(), EREZoBoleto);
}

TEST_F(BoletoBase, RemessaVaziaEEnvioSemServico) {
    try {
        b.GerarRemessa(1);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_STREQ(e.what(), "Lista de Boletos está vazia");
    }
    b.Configuracoes.WebService.Operacao = tpInclui;
    EXPECT_THROW(b.Enviar(), EREZoBoleto);
    // An empty list of titles doesn't stop a query, so this call gets as far as finding that no
    // online service is registered.
    b.Configuracoes.WebService.Operacao = tpConsulta;
    try {
        b.Enviar();
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_STREQ(e.what(), "Erro: O registro online de boletos não está disponível");
    }
}

// Stands in for a service whose call fails although an answer has arrived, so that Enviar has both
// an exception and a code with text to report.
class WSFalso : public IBoletoWS {
public:
    bool Enviar() override { throw rtl::Exception("recusado"); }
    bool TemRetorno() const override { return true; }
    int CodigoRetorno() const override { return 400; }
    std::string TextoRetorno() const override { return "{\"erro\":1}"; }
};

TEST_F(BoletoBase, FalhaDoServicoOnlineLevaCodigoETexto) {
    RegistrarBoletoWS([](TREZoBoleto&) { return std::make_unique<WSFalso>(); });
    b.AdicionarTitulo();
    try {
        b.Enviar();
        FAIL();
    } catch (const EREZoBoleto& e) {
        // The service's answer takes the place of the exception's own text: "recusado" doesn't
        // appear, while the code and the body do, each ended by CR LF.
        EXPECT_STREQ(e.what(), "Erro: 400\r\n{\"erro\":1}\r\n");
    }
    // The registration isn't tied to `b`. Left in place, it would give the fake to later tests,
    // including those that expect no service.
    RegistrarBoletoWS(nullptr);
}

TEST(BoletoConversao, TextosDasOperacoesEDosCodigos) {
    bool ok;
    EXPECT_EQ(StrToTipoOperacao("gera_ticket", &ok), tpTicket);
    EXPECT_TRUE(ok);
    // An unknown text still returns a value, tpInclui, which is also a real operation. Only `ok`
    // tells the two apart, so a caller has to look at it.
    EXPECT_EQ(StrToTipoOperacao("TICKET", &ok), tpInclui);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TipoOperacaoToStr(tpTicket), "GERA_TICKET");
    EXPECT_EQ(CodigoJurosToStr(9), "");
    EXPECT_EQ(MetodoHTTPToStr(2), "PATCH");
    EXPECT_STREQ(TipoOcorrenciaTexto(302), "Tipo Ocorrencia Nenhum");
    EXPECT_STREQ(TipoOcorrenciaTexto(246), "Retorno Registro Confirmado");
    EXPECT_STREQ(TipoOcorrenciaTexto(344), "Retorno Alteracao Quantidade Parcela");
}

TEST(BoletoFC, NomeDoPDFIndividualENumCopias) {
    TREZoBoleto b;
    TREZoBoletoFCClass fc;
    fc.SetNumCopias(-3);
    EXPECT_EQ(fc.GetNumCopias(), 0);
    EXPECT_THROW(fc.GerarPDF(), EREZoBoleto);
    fc.SetREZoBoleto(&b);
    EXPECT_EQ(b.GetREZoBoletoFC(), &fc);
    b.AdicionarTitulo().NumeroDocumento = "12/3-A";
    fc.SetNomeArquivo("/saida/lote.pdf");
    // The file for a single title gets the digits of its document number before the extension:
    // "12/3-A" gives 123, which also keeps the slash out of the path. The name that was set is
    // unchanged afterwards, so the next title doesn't build on this one's suffix.
    EXPECT_EQ(fc.GerarPDF(0), "/saida/lote_123.pdf");
    EXPECT_EQ(fc.GetNomeArquivo(), "/saida/lote.pdf");
    fc.LayOut = lCarne;
    TREZoTitulo& t = b.AdicionarTitulo();
    // The total has to be set first, because the parcel is checked against it: 3 of 2 is refused
    // and 2 of 2 is accepted.
    t.SetTotalParcelas(2);
    EXPECT_THROW(t.SetParcela(3), EREZoBoleto);
    t.SetParcela(2);
    TREZoWebService ws;
    ws.ArquivoCRT = "a.crt";
    // A certificate given as text replaces the one given as a file, so setting it empties the
    // file's name.
    ws.SetCertificado("---");
    EXPECT_EQ(ws.ArquivoCRT, "");
}

}  // namespace

// Two stations of one program writing files at once (two threads, as the
// tests' stations on one server are): each writes on its own clock, and the
// one that ends first leaves the other's as it was, and the program's clock
// as it was once both have ended.
TEST(RelogioBoleto, CadaEscritaEmCursoNoProcessoComOSeuRelogio) {
    // A date counts days, so 0.5 is noon and 0.25 is six in the morning. The two clocks are set
    // two years apart and compared to within an hour, so neither can pass for the other or for the
    // real time, and a slow run doesn't fail.
    const rtl::TDateTime a = EncodeDate(2029, 12, 3) + 0.5, b = EncodeDate(2031, 1, 6) + 0.25;
    auto perto = [](rtl::TDateTime x, rtl::TDateTime y) { return std::fabs(x - y) < 1.0 / 24; };
    std::promise<void> bComecou, aTerminou;
    rtl::TDateTime bDepoisDeA = 0;
    // The promises fix the order: this thread sets its clock, waits until the other clock has
    // ended, and only then reads its own. Without the wait it could read before there was anything
    // to disturb it.
    std::thread outra([&] {
        const TRelogioBoleto relogio(b);
        bComecou.set_value();
        aTerminou.get_future().wait();
        bDepoisDeA = AgoraBoleto();
    });
    {
        const TRelogioBoleto relogio(a);
        // Waits with its own clock already set, so both clocks are surely alive together when the
        // time is read.
        bComecou.get_future().wait();
        EXPECT_TRUE(perto(AgoraBoleto(), a)) << rtl::FormatDateTime("dd/mm/yyyy hh:nn", AgoraBoleto());
    }
    // Signalled only after the block above has closed and its clock is gone. The join must come
    // before bDepoisDeA is read, since the other thread writes it.
    aTerminou.set_value();
    outra.join();
    EXPECT_TRUE(perto(bDepoisDeA, b)) << rtl::FormatDateTime("dd/mm/yyyy hh:nn", bDepoisDeA);
    EXPECT_TRUE(perto(AgoraBoleto(), rtl::Now())) << rtl::FormatDateTime("dd/mm/yyyy hh:nn", AgoraBoleto());
}
