/*
 * Checks the Sintegra declaration by writing records through it and comparing fixed columns of the
 * resulting lines. The first case inspects the dictionary of layouts, the next two the current
 * line as fields are set, and the last whole files closed by GravarRegistro90. A record object
 * writes into the current line of its declaration, so the assertions read d->GetLinhaAtual(), and
 * what an earlier setter left there is part of the expectation.
 */
#include "business/declarations/Sintegra2004.h"

#include <gtest/gtest.h>

#include "business/declarations/TiposSintegra.h"
#include "platform/rtl/DateTime.h"

using namespace quarv;
using namespace quarv::sintegra;
using rtl::Currency;

namespace {

// Columns a..b (1-based, inclusive) of a line.
std::string Colunas(const std::string& l, int a, int b) { return l.substr(a - 1, b - a + 1); }

TEST(DicionarioSintegra, TwentyLayoutsOf126Columns) {
    auto d = DicionarioSintegra();
    // Two calls must hand out the same dictionary object, not equal copies.
    EXPECT_EQ(d.get(), DicionarioSintegra().get());
    ASSERT_EQ(d->Quantidade(), 20);
    int campos = 0, semNome = 0;
    for (int i = 0; i < d->Quantidade(); ++i) {
        const TListaDeEntradas& l = d->Layout(i);
        campos += l.Count();
        for (int k = 0; k < l.Count(); ++k) semNome += l.Get(k).GetNome().empty();
        const TEntradaDoDicionario& ultimo = l.Get(l.Count() - 1);
        // The last field of each layout must end at column 126: start plus size less one, so a
        // field of one column there starts at 126.
        EXPECT_EQ(ultimo.GetInicio() + ultimo.GetTamanho() - 1, 126) << d->Codigo(i);
    }
    EXPECT_EQ(campos, 261);
    EXPECT_EQ(semNome, 12);
}

TEST(DeclaracaoSintegra, NewLinesAndLetteredTypes) {
    auto d = TDeclaracaoSintegra::Create();
    d->NovoRegistro54();
    EXPECT_EQ(d->GetLinhaAtual(), "54" + std::string(124, ' '));
    TRegistro60M m = d->NovoRegistro60M();
    // Unlike record 54, whose code is filled in at once, 60M starts wholly blank: the caller sets
    // Tipo and SubTipo itself before Gravar.
    EXPECT_EQ(d->GetLinhaAtual(), std::string(126, ' '));
    m.SetTipo("60");
    m.SetSubTipo("M");
    m.SetDataEmissao(rtl::EncodeDate(2025, 1, 31));
    EXPECT_EQ(Colunas(d->GetLinhaAtual(), 1, 11), "60M20250131");
    m.Gravar();
    TRegistro61R r = d->NovoRegistro61R();
    r.SetTipo("61");
    r.SetSubTipo("R");
    r.Gravar();
    // The counts go by the two-digit code, so 60M counts under "60" and 61R under "61".
    EXPECT_EQ(d->TotalRegistros("60"), 1);
    EXPECT_EQ(d->TotalRegistros("61"), 1);
    // Record 51 leaves its blank area alone.
    TRegistro51 r51 = d->NovoRegistro51();
    r51.SetSituacao("N");
    EXPECT_EQ(Colunas(d->GetLinhaAtual(), 106, 126), std::string(20, ' ') + "N");
}

TEST(DeclaracaoSintegra, FieldFormats) {
    auto d = TDeclaracaoSintegra::Create();
    TRegistro50 r = d->NovoRegistro50();
    struct {
        const char* entrada;
        const char* esperado;
    } cnpjs[] = {{"12.345.678/0001-95", "12345678000195"}, {"123.456.789-09", "00012345678909"}, {"", "00000000000000"}};
    // Punctuation is dropped and the digits are aligned right with zeros: a CPF of 11 digits gets
    // three zeros in front, an empty text gives fourteen.
    for (const auto& c : cnpjs) {
        r.SetCNPJ(c.entrada);
        EXPECT_EQ(Colunas(d->GetLinhaAtual(), 3, 16), c.esperado) << c.entrada;
    }
    // A CNPJ of the alphanumeric form: the layout holds 14 digits, and its
    // digits alone ("00001234501 35") would be another document.
    for (const char* alfanumerico : {"12.ABC.345/01DE-35", "12abc34501de35"}) {
        try {
            r.SetCNPJ(alfanumerico);
            ADD_FAILURE() << alfanumerico << " written as " << Colunas(d->GetLinhaAtual(), 3, 16);
        } catch (const EDeclaracao& e) {
            EXPECT_EQ(e.Message(), "Campo \"CNPJ\": o CNPJ " + std::string(alfanumerico) +
                                       " é alfanumérico, e o leiaute deste arquivo só admite CPF/CNPJ de dígitos");
        }
        // The zeros are those of the empty text, the last value accepted above: a refused one
        // leaves the line as it was.
        EXPECT_EQ(Colunas(d->GetLinhaAtual(), 3, 16), "00000000000000");
    }
    struct {
        const char* entrada;
        const char* esperado;
    } ies[] = {{"ISENTO", "ISENTO        "}, {"07.412.345/001-68", "0741234500168 "}, {"P-0123456.789", "P0123456789   "}};
    for (const auto& c : ies) {
        // A new line each round, since a text shorter than the one before would leave the end of
        // the old one standing; r goes on writing into the new line.
        d->NovoRegistro50();
        r.SetIE(c.entrada);
        EXPECT_EQ(Colunas(d->GetLinhaAtual(), 17, 30), c.esperado) << c.entrada;
    }
    d->NovoRegistro50();
    r.SetIE("isento");
    EXPECT_EQ(Colunas(d->GetLinhaAtual(), 17, 30), std::string(14, ' '));
    // Money truncated to two implied decimals; a rate of 17 is 1700.
    r.SetValor_Total(Currency::FromDouble(1234.567));
    EXPECT_EQ(Colunas(d->GetLinhaAtual(), 57, 69), "0000000123456");
    r.SetB_ICMS(Currency::FromDouble(0.009));
    EXPECT_EQ(Colunas(d->GetLinhaAtual(), 70, 82), "0000000000000");
    r.SetAliquota(Currency(17));
    EXPECT_EQ(Colunas(d->GetLinhaAtual(), 122, 125), "1700");
    r.SetDataEmissaoRecebimento(rtl::EncodeDate(2025, 1, 6));
    EXPECT_EQ(Colunas(d->GetLinhaAtual(), 31, 38), "20250106");
    r.SetNumero("");
    EXPECT_EQ(Colunas(d->GetLinhaAtual(), 46, 51), "000000");
    // A negative amount is refused, naming the field.
    try {
        r.SetOutras(Currency(-5));
        ADD_FAILURE() << "negative accepted";
    } catch (const EDeclaracao& e) {
        // The message shows the amount already scaled to hundredths, -5 as -500.
        EXPECT_EQ(e.Message(), "Campo \"Outras\" não aceita valor negativo: -500");
    }
    EXPECT_EQ(Colunas(d->GetLinhaAtual(), 109, 121), std::string(13, ' '));
    try {
        r.SetNumero("S/N");
        ADD_FAILURE() << "S/N accepted";
    } catch (const EDeclaracao& e) {
        EXPECT_EQ(e.Message(), "Campo numérico \"Numero\" contém caracteres inválidos :S/N");
    }
    TRegistro75 p = d->NovoRegistro75();
    p.SetDescricao("Ação ñ");
    // Columns are bytes here: "Acao " takes five and ñ two, hence 41 to 47. The ç and the ã lose
    // their marks while ñ stays.
    EXPECT_EQ(Colunas(d->GetLinhaAtual(), 41, 47), "Acao ñ") << "UTF-8 text: ñ is two bytes";
    p.SetDescricao("ABCDEFGH");
    p.SetDescricao("XY");
    EXPECT_EQ(Colunas(d->GetLinhaAtual(), 41, 48), "XYCDEFGH") << "a shorter text leaves the end";
    try {
        p.SetDescricao(std::string(54, 'A'));
        ADD_FAILURE() << "54 characters accepted";
    } catch (const EDeclaracao& e) {
        EXPECT_EQ(e.Message(), "Registro tipo '75'\rCampo[6] 'Descricao':\rO valor '" + std::string(54, 'A') +
                                   "' possui comprimento(54) maior que o esperado(53).");
    }
    TRegistro54 i = d->NovoRegistro54();
    i.SetQuantidade(1.5);
    i.SetAliquotaICMS(Currency(12));
    EXPECT_EQ(Colunas(d->GetLinhaAtual(), 52, 62), "00000001500");
    EXPECT_EQ(Colunas(d->GetLinhaAtual(), 123, 126), "1200");
}

TEST(DeclaracaoSintegra, Records90CountEveryTypeAndTheGrandTotal) {
    // Writes a file with records 10 and 11 and the first `tipos` codes, the code at index t having
    // t % 3 + 1 records, closes it, leaves its records 90 in saida and returns the number of lines
    // in the file.
    auto linhas90 = [](int tipos, std::vector<std::string>& saida) {
        auto d = TDeclaracaoSintegra::Create();
        TRegistro10 r = d->NovoRegistro10();
        r.SetCNPJ("12.345.678/0001-95");
        r.SetIE(" 0741234500168 ");
        r.Gravar();
        d->NovoRegistro11().Gravar();
        const char* codigos[] = {"50", "51", "53", "54", "55", "56", "61", "70", "74"};
        for (int t = 0; t < tipos; ++t)
            for (int k = 0; k <= t % 3; ++k) {
                d->NovoRegistro(codigos[t]);
                d->Gravar();
            }
        d->GravarRegistro90();
        saida.clear();
        for (int i = 0; i < d->QuantidadeLinhas(); ++i)
            if (d->Linha(i).rfind("90", 0) == 0) saida.push_back(d->Linha(i));
        return d->QuantidadeLinhas();
    };
    std::vector<std::string> r90;
    EXPECT_EQ(linhas90(0, r90), 3);
    ASSERT_EQ(r90.size(), 1u);
    // With no detail record the grand total counts 10, 11 and the 90 itself, 3 lines, and "99" is
    // the sole pair.
    EXPECT_EQ(r90[0], "90123456780001950741234500168 9900000003" + std::string(85, ' ') + "1");
    // 50 × 1, 51 × 2, 53 × 3: one line, 6 + 1 + 2.
    EXPECT_EQ(linhas90(3, r90), 9);
    ASSERT_EQ(r90.size(), 1u);
    EXPECT_EQ(Colunas(r90[0], 31, 70), "5000000001510000000253000000039900000009");
    // Nine types fill the first line; the total stands alone on a second.
    const int total = linhas90(9, r90);
    ASSERT_EQ(r90.size(), 2u);
    EXPECT_EQ(Colunas(r90[0], 121, 126), "     2");
    // Nine types make 3 × (1 + 2 + 3) = 18 records, and with 10, 11 and two records 90 the file
    // has 22 lines: "9900000022".
    EXPECT_EQ(Colunas(r90[1], 31, 40), "99" + std::string(6 - std::to_string(total).size(), '0') + "00" +
                                           std::to_string(total));
    // Blank after the first pair: the second line must not carry over pairs of the first.
    EXPECT_EQ(r90[1].substr(40, 85), std::string(85, ' '));
    EXPECT_EQ(r90[1].back(), '2');
    // Without a record 10: zeros and a blank IE.
    auto d = TDeclaracaoSintegra::Create();
    d->GravarRegistro90();
    EXPECT_EQ(Colunas(d->Linha(0), 3, 30), std::string(14, '0') + std::string(14, ' '));
}

}  // namespace
