/*
 * Builds small register layouts, sets fields through a declaration and compares the resulting line
 * text, the values read back, the line counts and the saved bytes. Most tests share a fixture
 * holding a delimited declaration over the layouts of Dicionario(); the last builds its own
 * fixed-width one. A test starts a register, sets fields by 1-based position and appends with
 * Gravar when stored lines matter. The field classifier is state of the whole process, so the
 * fixture installs it before a test and clears it afterwards.
 */
#include "business/declarations/Declaracoes.h"

#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"

using namespace quarv;
using rtl::Currency;
using rtl::Variant;

namespace {

// A layout of every kind the framework knows, delimited with "|".
std::shared_ptr<TDicionarioGerado> Dicionario() {
    // The tests address these fields by number, so a field inserted in the middle shifts the
    // expectations of those after it. A size of 0 means no fixed length: empty text stays empty in
    // field 3, while field 2 of the same kind pads it to "000".
    auto d = std::make_shared<TDicionarioGerado>();
    auto& r = d->AdicionarRegistro("R1");
    r.AdicionarCampo(4, "X", "Tipo");          // 1
    r.AdicionarCampo(3, "N", "Numero");        // 2
    r.AdicionarCampo(0, "N", "Livre");         // 3
    r.AdicionarCampo(14, "X", "CNPJ");         // 4
    r.AdicionarCampo(0, "X", "Inscricao");     // 5 (classified fcIEIsento below)
    r.AdicionarCampo(8, "V", "Valor");         // 6
    r.AdicionarCampo(0, "AN", "Texto");        // 7
    r.AdicionarCampo(0, "A", "Nome");          // 8
    r.AdicionarCampo(5, "AN", "Curto");        // 9
    r.AdicionarCampo(8, "D", "Data");          // 10
    r.AdicionarCampo(3, "X", "Zeros");         // 11
    r.AdicionarCampo(0, "3", "Peso");          // 12
    auto& d2 = d->AdicionarRegistro("0002");
    d2.AdicionarCampo(4, "X", "Tipo");
    d2.AdicionarCampo(0, "X", "Valor");
    d->AdicionarRegistro("r1");   // a code added twice is found at its first occurrence
    return d;
}

// Returning false leaves a field to the default rules, so just the field named "Inscricao" gets
// its format here. That keeps the name and kind rules under test for the other fields.
struct TIEClassificador : IClassificadorCampos {
    bool ClassificarCampo(const TEntradaDoDicionario& e, TFormatoCampo& f) const override {
        if (e.GetNome() != "Inscricao") return false;
        f = fcIEIsento;
        return true;
    }
};

// The text between the k-th and the next delimiter.
std::string Pedaco(const std::string& linha, int k) {
    // The line opens with a delimiter, so skipping k delimiters lands on field k. For "|0001||"
    // and k = 1, i becomes 1, the next delimiter is at 5, and the four characters between are
    // returned. The line must hold more than k delimiters, since a failed find would wrap i back
    // to 0.
    size_t i = 0;
    for (int n = 0; n < k; ++n) i = linha.find('|', i) + 1;
    return linha.substr(i, linha.find('|', i) - i);
}

class Declaracao : public ::testing::Test {
protected:
    void SetUp() override {
        SetDeclaracaoAtual(std::make_shared<TIEClassificador>());
        d = TDeclaracao::CreateDelimitado(Dicionario());
        pasta = rtl::CreateTempDir({}, "quarv-decl-");
    }
    void TearDown() override {
        SetDeclaracaoAtual(nullptr);
        rtl::DeleteTree(pasta);
    }
    // Reads through the field's format, so it can differ from the text in the line: a stored "012"
    // comes back as "12". Pedaco gives the stored text instead.
    std::string Campo(int i) { return d->LerCampo(i).AsString(); }
    std::shared_ptr<TDeclaracao> d;
    std::string pasta;
};

TEST_F(Declaracao, ANewDelimitedLineHasOneDelimiterMoreThanFieldsAndFillsZeroFields) {
    d->NovoRegistro("0002");
    EXPECT_EQ(d->GetLinhaAtual(), "|||");
    d->SetCampo(1, Variant("0001"));
    EXPECT_EQ(d->GetLinhaAtual(), "|0001||");
    d->NovoRegistro("r1");   // any case
    EXPECT_EQ(d->GetLinhaAtual(), "|||||||||||000||") << "a ZEROS-named field starts filled";
}

struct TCaso {
    int campo;
    Variant valor;
    std::string escrito;   // the field's text in the line
};

TEST_F(Declaracao, EachFormatWritesItsText) {
    // Amounts are cut to the implied decimals, not rounded: 12.349 gives 1234 cents, and raw
    // 12349, which is 1.2349, gives 123. The 0.29 case guards against binary error, as 0.29 * 100
    // falls just below 29 in a double and a bare truncation would write 28. A negative amount is
    // written without zero padding, and day 0 is 30 December 1899.
    const TCaso casos[] = {
        {2, Variant("7"), "007"},
        {2, Variant(""), "000"},
        {3, Variant(""), ""},
        {3, Variant("042"), "042"},
        {4, Variant("12.345.678/0001-95"), "12345678000195"},
        {4, Variant(""), "00000000000000"},
        {5, Variant("  ISENTO "), "ISENTO"},
        {5, Variant("isento"), ""},
        {5, Variant("123.456-P"), "123456P"},
        {6, Variant(12.349), "00001234"},
        {6, Variant(-5), "-500"},
        {6, Variant(0.29), "00000029"},
        {6, Variant(Currency::FromRaw(12349)), "00000123"},
        {7, Variant("A|B"), "A B"},
        {7, Variant("Ação"), "Ação"},
        {8, Variant(""), ""},
        {9, Variant("ab"), "ab"},
        {10, Variant::FromDate(0), "30121899"},
        {10, Variant::FromDate(rtl::EncodeDate(2025, 3, 7)), "07032025"},
        {12, Variant(Currency::FromRaw(15000)), "1500"},   // kind "3": three implied decimals
        {12, Variant(2.5), "2500"},
    };
    for (const auto& c : casos) {
        // A fresh line for each case keeps a value set by an earlier one from showing up; the
        // unappended line is dropped.
        d->NovoRegistro("R1");
        d->SetCampo(c.campo, c.valor);
        EXPECT_EQ(Pedaco(d->GetLinhaAtual(), c.campo), c.escrito)
            << "field " << c.campo << " value " << c.valor.AsString();
    }
}

TEST_F(Declaracao, RefusedValuesRaiseTheirMessagesAndLeaveTheLine) {
    d->NovoRegistro("R1");
    d->SetCampo(7, Variant("antes"));
    const std::string antes = d->GetLinhaAtual();
    // Returns the error text, or a marker when the value was accepted. Other exception types pass
    // through and fail the test.
    auto mensagem = [&](int campo, const Variant& v) {
        try {
            d->SetCampo(campo, v);
        } catch (const EDeclaracao& e) {
            return e.Message();
        }
        return std::string("(aceito)");
    };
    EXPECT_EQ(mensagem(2, Variant("1a")), "Campo numérico \"Numero\" contém caracteres inválidos :1a");
    EXPECT_EQ(mensagem(8, Variant("Duas Palavras")), "Campo alfabético \"Nome\" contém caracteres inválidos: Duas Palavras");
    EXPECT_EQ(mensagem(9, Variant("ABCDEF")),
              "Registro tipo 'R1'\rCampo[9] 'Curto':\rO valor 'ABCDEF' possui comprimento(6) maior que o esperado(5).");
    EXPECT_EQ(mensagem(8, Variant("Conceição")), "(aceito)") << "accented letters are letters";
    // The accepted "Conceição" did change the line, so field 8 is emptied first. Equality with the
    // earlier copy then shows that the three refused values wrote nothing.
    d->SetCampo(8, Variant(""));
    EXPECT_EQ(d->GetLinhaAtual(), antes);
    // R1 has 12 fields counted from 1, so 13 and 0 are the nearest positions outside it. They
    // raise the list's index error, not EDeclaracao.
    EXPECT_THROW(d->SetCampo(13, Variant("x")), rtl::EListError);
    EXPECT_THROW(d->SetCampo(0, Variant("x")), rtl::EListError);
    EXPECT_THROW(d->SetCampo(6, Variant("abc")), rtl::EConvertError);
    EXPECT_EQ(d->QuantidadeLinhas(), 0) << "setting fields never appends";
}

TEST_F(Declaracao, OptionsChangeTheCleanUpTrimAndLength) {
    d->SetRemoverAcentos(true);
    d->SetApararValores(true);
    d->NovoRegistro("R1");
    d->SetCampo(7, Variant("  Ação  "));
    EXPECT_EQ(Campo(7), "Acao");
    // Five characters exactly fill this field of size 5, so the text fits with its spaces, whereas
    // field 7 has no size and was trimmed.
    d->SetCampo(9, Variant("  a  "));
    EXPECT_EQ(Pedaco(d->GetLinhaAtual(), 9), "  a  ") << "sized fields are not trimmed";
    d->SetTruncarExcedente(true);
    d->SetCampo(9, Variant("ABCDEFG"));
    EXPECT_EQ(Campo(9), "ABCDE");
}

TEST_F(Declaracao, TypeFieldCountsAndTotals) {
    d->SetCampoTipo(1);
    EXPECT_EQ(d->GetUsaCampoTipo(), 1);
    d->NovoRegistro("0002");
    EXPECT_EQ(Campo(1), "0002") << "a code of digits is written into the type field";
    d->Gravar();
    d->NovoRegistro("R1");
    EXPECT_EQ(d->GetUsaCampoTipo(), 2);
    EXPECT_EQ(Campo(1), "") << "a code with a letter is left to the caller";
    // Lines are counted under the text in the type field, so this register counts as "C100" and
    // not under its code "R1".
    d->SetCampo(1, Variant("C100"));
    d->Gravar();
    // Gravar leaves the current line in place, so a second call appends the same line again.
    d->Gravar();
    d->GravarLinha("|0002|outro|");   // counted under the current line's type
    // One line of "0002" plus three of "C100": two from Gravar and the one given as text, despite
    // the 0002 it begins with.
    EXPECT_EQ(d->TotalRegistros("$TOTAL"), 4);
    EXPECT_EQ(d->TotalRegistros("c100"), 3);
    EXPECT_EQ(d->TotalRegistros("0002"), 1);
    EXPECT_EQ(d->TotalRegistros("X999"), 0);
    EXPECT_EQ(d->TiposRegistro(), (std::vector<std::string>{"0002", "C100"}));
    EXPECT_EQ(d->TiposRegistro({"c100"}), (std::vector<std::string>{"0002"}));
    EXPECT_EQ(d->PosicaoLinha(), 3);
    try {
        d->SetCampoTipo(99);
        FAIL();
    } catch (const EDeclaracao& e) {
        EXPECT_EQ(e.Message(), "Índice 99 inválido");
    }
}

TEST_F(Declaracao, ReadingBackByFormat) {
    d->NovoRegistro("R1");
    d->SetCampo(2, Variant("12"));
    EXPECT_EQ(Campo(2), "12") << "leading zeros of 012 dropped";
    d->SetCampo(2, Variant("0"));
    EXPECT_EQ(Campo(2), "000") << "a field of zeros stays whole";
    // Stored as "00001234" and divided by the two implied decimals on reading, which gives 12.34
    // back.
    d->SetCampo(6, Variant(12.34));
    EXPECT_DOUBLE_EQ(d->LerCampo(6).AsDouble(), 12.34);
    d->SetCampo(10, Variant::FromDate(rtl::EncodeDate(2025, 1, 31)));
    EXPECT_EQ(d->LerCampo(10).Type(), rtl::TVarType::DateTime);
    EXPECT_EQ(d->LerCampo(10).AsDouble(), rtl::EncodeDate(2025, 1, 31));
    d->LimparCampo(10);
    EXPECT_THROW(d->LerCampo(10), rtl::EConvertError) << "an empty date is no date";
}

TEST_F(Declaracao, SavesWindows1252WithCrLfAndReadsItBack) {
    const std::string vazio = pasta + "/vazio.txt";
    d->SalvarArquivo(vazio);
    EXPECT_EQ(rtl::ReadFileBytes(vazio), "");
    d->SetCampoTipo(1);
    d->NovoRegistro("0002");
    d->SetCampo(2, Variant("Ação €"));
    d->Gravar();
    // Neither character exists in Windows-1252, and each becomes a single "?", not one per UTF-8
    // byte.
    d->GravarLinha("|0002|日本|");
    const std::string arquivo = pasta + "/dois.txt";
    d->SalvarArquivo(arquivo);
    EXPECT_EQ(rtl::ReadFileBytes(arquivo), "|0002|A\xE7\xE3o \x80|\r\n|0002|??|\r\n")
        << "Windows-1252 bytes; a character it lacks becomes ?";

    // The reader shares the dictionary object with d, and with it the selected register, so
    // selecting one through either declaration affects both.
    auto leitor = TDeclaracao::CreateDelimitado(d->Dicionario());
    leitor->CarregarArquivo(arquivo);
    ASSERT_EQ(leitor->QuantidadeLinhas(), 2);
    // Loading does not make the first line current; ProximaLinha must be called before a field is
    // read.
    leitor->ProximaLinha();
    leitor->GetDicionario().SelecionarRegistro("0002");
    EXPECT_EQ(leitor->LerCampo(2).AsString(), "Ação €");
    leitor->ProximaLinha();
    // Fim is already true while the last line is current, so a reading loop tests Fim, then
    // advances, then reads.
    EXPECT_TRUE(leitor->Fim());
    EXPECT_THROW(leitor->ProximaLinha(), rtl::EListError);

    // LF, CR and the end of the text each close a line here. The count of 3 also shows that
    // loading replaces the two lines held before.
    rtl::TStringStream s("|0002|x|\n|0002|y|\r|0002|z|");
    leitor->CarregarStream(s);
    EXPECT_EQ(leitor->QuantidadeLinhas(), 3);
    EXPECT_EQ(leitor->Linha(2), "|0002|z|");
}

TEST_F(Declaracao, AFailedSaveLeavesTheOldFile) {
    const std::string arquivo = pasta + "/a.txt";
    rtl::WriteFileBytes(arquivo, "antigo");
    d->NovoRegistro("0002");
    d->Gravar();
    EXPECT_THROW(d->SalvarArquivo(pasta + "/naoexiste/a.txt"), rtl::EInOutError);
    d->SalvarArquivo(arquivo);
    EXPECT_EQ(rtl::ReadFileBytes(arquivo), "|||\r\n");
    // Saving goes through a second file in the same folder that is renamed over the target, so a
    // single entry means the rename took place.
    EXPECT_EQ(rtl::FindFiles(pasta).size(), 1u) << "no temporary file is left";
}

TEST(DeclaracaoFixa, FixedWidthLinesAndTheirLength) {
    auto dic = std::make_shared<TDicionarioGerado>();
    auto& r = dic->AdicionarRegistro("10");
    // The columns must adjoin: 1-2, 3-7, 8-13 and 14-16 add up to the 16 characters given to
    // Create.
    r.AdicionarCampoPosicional(1, 2, "N", "Tipo");
    r.AdicionarCampoPosicional(3, 5, "A", "Nome");
    r.AdicionarCampoPosicional(8, 6, "V", "Valor");
    r.AdicionarCampoPosicional(14, 3, "NOVES", "Fim");
    auto d = TDeclaracao::Create(dic, 16);
    d->SetCampoTipo(1);
    d->NovoRegistro("10");
    // Starting the register writes the code into the type field and fills the NOVES field with
    // nines; the 11 columns between stay blank, the amount included.
    EXPECT_EQ(d->GetLinhaAtual(), "10           999");
    d->SetCampo(2, Variant("Ana"));
    d->SetCampo(3, Variant(Currency::FromRaw(12345)));
    // Text is padded on the right with spaces and the amount on the left with zeros. Raw 12345 is
    // 1.2345, cut to 123 cents, hence the 1.23 read back below.
    EXPECT_EQ(d->GetLinhaAtual(), "10Ana  000123999");
    EXPECT_EQ(d->LerCampo(2).AsString(), "Ana");
    EXPECT_DOUBLE_EQ(d->LerCampo(3).AsDouble(), 1.23);
    d->Gravar();
    EXPECT_EQ(d->TotalRegistros("10"), 1);
    try {
        // A fixed-width line must have the record's exact length: 5 characters against 16 are
        // refused, and the line count stays at 1.
        d->GravarLinha("curta");
        FAIL();
    } catch (const EDeclaracao& e) {
        EXPECT_EQ(e.Message(), "Tamanho de registro incompatível: 5");
    }
    EXPECT_EQ(d->QuantidadeLinhas(), 1);
}

}  // namespace
