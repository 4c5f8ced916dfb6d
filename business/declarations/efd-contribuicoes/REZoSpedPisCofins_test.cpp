/*
 * Runs the component through whole files and checks the lines, the 9900 counts and the errors that
 * result. The tests share one pattern: fill a model with the fixture's helpers, write it to a test
 * folder, then look up lines by register code or position. They cover an empty file, the field
 * rules of blocks 0, A and C, the rules that change with layout version and period, the checks
 * made at the start, and failed writes. The failure tests rely on the model and the older file
 * surviving, so that the same component can write again.
 */
#include "business/declarations/efd-contribuicoes/ArquivoEFDTeste.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv::efd;
using rtl::EncodeDate;

namespace {

using namespace quarv::efd::teste;

TEST_F(ArquivoEFD, WithoutDataEveryBlockOpensAndCloses) {
    TREZoSPEDPisCofins c;
    Empresa(c);
    // The indicator is written as 1 for a block without data and 0 for one with data, hence
    // "|0001|1|" here but "|9001|0|" further down. The closing line counts itself: 0000, 0001 and
    // 0990 make the 3 of "|0990|3|".
    c.Bloco_0().Registro0001()->IND_MOV = TREZoIndMov::imSemDados;
    Periodo(c, 2024, 3);
    const auto linhas = Gravar(c);
    const std::vector<std::string> esperado = {
        "|0000|006|0|0||01032024|31032024|Mercado São João Ltda|11222333000181|SP|3550308||00|2|",
        "|0001|1|", "|0990|3|", "|A001|1|", "|A990|2|", "|C001|1|", "|C990|2|", "|D001|1|", "|D990|2|",
        "|F001|1|", "|F990|2|", "|M001|1|", "|M990|2|", "|P001|1|", "|P990|2|", "|1001|1|", "|1990|2|",
        "|9001|0|"};
    // Must stop the test if it fails, since the loop below indexes the written lines by the
    // expected ones.
    ASSERT_GT(linhas.size(), esperado.size());
    for (size_t i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(rtl::ToUtf8(linhas[i], rtl::TEncoding::Windows1252), esperado[i]) << i;
    const auto m = Lista9900(linhas);
    // The list has one entry per register code: 17 from 0000 to 1990, plus 9001, 9900, 9990 and
    // 9999, which makes 21. The 9900 entry therefore counts 21 lines, its own included.
    EXPECT_EQ(m.size(), 21u);
    EXPECT_EQ(m.at("9900"), 21);
    EXPECT_EQ(m.count("I001"), 0u) << "block I without data is left out";
    // Block 9 counts 9001, the 21 lines of 9900, 9990 and also 9999: 1 + 21 + 1 + 1 = 24.
    EXPECT_EQ(linhas[linhas.size() - 2], "|9990|24|");
    EXPECT_EQ(linhas.back(), "|9999|" + std::to_string(linhas.size()) + "|");
    // Looks at the raw bytes, because the comparison above converts to UTF-8 first: the ã has to
    // be the single byte E3 in the file.
    EXPECT_NE(rtl::ReadFileBytes(Path("efd.txt")).find("S\xE3o Jo\xE3o"), std::string::npos) << "Windows-1252";
}

// Gives block 0 values that are too long, too short, out of range or blank, and checks what each
// becomes in its line. Errors in the data go to the handler and do not stop the file.
TEST_F(ArquivoEFD, Block0RegistersAndRules) {
    TREZoSPEDPisCofins c;
    Empresa(c);
    Periodo(c, 2024, 3);
    std::vector<std::string> erros;
    c.SetOnError([&](const std::string& m) { erros.push_back(m); });
    TBloco_0& b = c.Bloco_0();
    b.Registro0001()->Registro0035.New()->COD_SCP = "12345678000195";
    TRegistro0100* ct = b.NovoRegistro0100();
    ct->NOME = "Contábil Ltda";
    ct->CPF = "52998224725";
    ct->CRC = "SP123";
    // Nine digits go in and the first eight are written, "01234567". The telephone below is
    // treated the other way: its eight digits are filled with zeros on the left to ten,
    // "0012345678".
    ct->CEP = "012345678";
    ct->FONE = "12345678";
    ct->COD_MUN = 3550308;
    // These numbers are positions in a list, not the codes of the layout: 0 is written as 1 here,
    // and the 1 of IND_APRO_CRED as 2.
    b.Registro0110()->COD_INC_TRIB = 0;
    b.Registro0110()->IND_APRO_CRED = 1;
    b.Registro0111()->REC_BRU_TOTAL = rtl::Currency(1000);
    TRegistro0140* est = b.NovoRegistro0140();
    est->CNPJ = "11222333000181";
    est->COD_MUN = 3550308;
    est->Registro0145->COD_INC_TRIB = "1";
    TRegistro0150* p1 = b.NovoRegistro0150();
    p1->COD_PART = "C1";
    p1->NOME = "Cliente|Um";
    p1->COD_PAIS = "1058";
    p1->COD_MUN = 3304557;
    TRegistro0150* p2 = b.NovoRegistro0150();
    p2->COD_PART = "C2";
    p2->NOME = "Foreign";
    p2->COD_PAIS = "0160";
    // The municipality field of this participant comes out empty, while the first one, with
    // country 1058, keeps its 3304557.
    p2->COD_MUN = 123;
    b.NovoRegistro0190()->UNID = "UN";
    TRegistro0200* it = b.NovoRegistro0200();
    it->COD_ITEM = "1";
    // Position 11 is written as the code 99, and the second item, which leaves the type unset,
    // gets 00. In the same way the account below turns 5 into 09 and 1 into A.
    it->TIPO_ITEM = 11;
    it->COD_GEN = "123";
    b.Registro0206()->COD_COMB = "   ";
    TRegistro0200* it2 = b.NovoRegistro0200();
    it2->COD_ITEM = "2";
    // The rate is a Variant, so not set differs from zero: the first item has an empty field where
    // this one has 18,00. Amounts held as Currency are written as 0,00 when nothing was assigned,
    // as in the 0111 line.
    it2->ALIQ_ICMS = rtl::Variant(18);
    it2->Registro0208->COD_TAB = 3;
    TRegistro0500* cta = b.NovoRegistro0500();
    cta->COD_NAT_CC = 5;
    cta->IND_CTA = 1;
    const auto linhas = Gravar(c);
    // Returns the line number n, counted from 0, of a register, converted to UTF-8. The counter
    // goes down only on lines of that register, because the prefix test comes first. An empty
    // string means there is no such line, which is how the missing 0206 is checked.
    auto linha = [&](const std::string& reg, int n = 0) {
        for (const std::string& l : linhas)
            if (l.rfind("|" + reg + "|", 0) == 0 && n-- == 0) return rtl::ToUtf8(l, rtl::TEncoding::Windows1252);
        return std::string();
    };
    EXPECT_EQ(linha("0035"), "|0035|12345678000195|||");
    EXPECT_EQ(linha("0100"), "|0100|Contábil Ltda|52998224725|SP123||01234567|||||0012345678|||3550308|");
    EXPECT_EQ(linha("0110"), "|0110|1|2|1||");
    EXPECT_EQ(linha("0111"), "|0111|0,00|0,00|0,00|0,00|1000,00|");
    EXPECT_EQ(linha("0145"), "|0145|1|0,00|0,00|0,00||");
    EXPECT_EQ(linha("0150"), "|0150|C1|ClienteUm|1058||||3304557||||||") << "the delimiter is taken out";
    EXPECT_EQ(linha("0150", 1), "|0150|C2|Foreign|0160||||||||||");
    EXPECT_EQ(linha("0200"), "|0200|1|||||99|||123|||");
    EXPECT_EQ(linha("0200", 1), "|0200|2|||||00|||||18,00|");
    EXPECT_EQ(linha("0206"), "") << "a fuel code of blanks is not written";
    EXPECT_EQ(linha("0208"), "|0208|03|||");
    EXPECT_EQ(linha("0500"), "|0500||09|A||||||");
    // The invalid genre is reported and the item written all the same.
    EXPECT_NE(std::find(erros.begin(), erros.end(), "(0-0200) O código do gênero \"123\" digitado é inválido!"),
              erros.end());
    const auto m = Lista9900(linhas);
    EXPECT_EQ(m.at("0150"), 2);
    EXPECT_EQ(m.at("0200"), 2);
    EXPECT_EQ(m.count("0206"), 0u);
    // The model was cleared after the file: a second file counts only its own lines.
    EXPECT_EQ(c.Bloco_0().Registro0001()->Registro0140.Count(), 0);
    Empresa(c);
    c.Bloco_0().Registro0001()->IND_MOV = TREZoIndMov::imSemDados;
    const auto segundo = Gravar(c, "segundo.txt");
    // Back to 3 lines, 0000, 0001 and 0990: the counts of the first file were zeroed along with
    // the model.
    EXPECT_EQ(segundo[2], "|0990|3|");
    EXPECT_EQ(Lista9900(segundo).count("0150"), 0u);
}

// The same model is written under four pairs of version and period, and the rows say what each
// file may hold. The 0035 is missing in 2014-02 and present in 2014-03 although that row has the
// lower version, so it does not follow the version number. The fourth field of the 0110 appears in
// the two rows with version 006.
TEST_F(ArquivoEFD, LayoutVersionAndPeriodRules) {
    struct Caso {
        TREZoCodVer versao;
        uint8_t incTrib;
        int ano, mes;
        const char* l0110;
        bool tem0035, tem0145;
    } casos[] = {
        {TREZoCodVer::cvVersao002, 1, 2014, 2, "|0110|2||1|", false, true},
        {TREZoCodVer::cvVersao001, 1, 2014, 3, "|0110|2|1|1|", true, true},
        {TREZoCodVer::cvVersao006, 1, 2024, 12, "|0110|2||1|1|", true, true},
        {TREZoCodVer::cvVersao006, 0, 2025, 1, "|0110|1|1|1||", true, false},
    };
    for (const Caso& k : casos) {
        TREZoSPEDPisCofins c;
        Empresa(c);
        c.Bloco_0().Registro0000()->COD_VER = k.versao;
        Periodo(c, k.ano, k.mes);
        c.Bloco_0().Registro0110()->COD_INC_TRIB = k.incTrib;
        c.Bloco_0().Registro0001()->Registro0035.New()->COD_SCP = "1";
        TRegistro0140* e = c.Bloco_0().NovoRegistro0140();
        e->COD_MUN = 3550308;
        e->Registro0145->COD_INC_TRIB = "2";
        const auto linhas = Gravar(c, "versao-" + std::to_string(k.ano) + "-" + std::to_string(k.mes) + ".txt");
        const auto m = Lista9900(linhas);
        // The 0110 follows 0000 and 0001 at index 2, or at index 3 when a 0035 stands before it.
        EXPECT_EQ(linhas[2 + (k.tem0035 ? 1 : 0)], k.l0110) << k.ano << "-" << k.mes;
        EXPECT_EQ(m.count("0035"), k.tem0035 ? 1u : 0u) << k.ano;
        EXPECT_EQ(m.count("0145"), k.tem0145 ? 1u : 0u) << k.ano;
        // From 2025 block P is no longer in the file, nor in its 9900 list.
        EXPECT_EQ(m.count("P001"), k.ano >= 2025 ? 0u : 1u) << k.ano;
        EXPECT_EQ(m.count("P990"), k.ano >= 2025 ? 0u : 1u) << k.ano;
    }
}

// First the conditions that stop a file from being started, then how folder and name are split,
// then the checks that are merely reported.
TEST_F(ArquivoEFD, StartChecksAndNames) {
    TREZoSPEDPisCofins c;
    struct {
        // The steps act on the same component and build on each other: no dates, then the initial
        // date, then the final date with an empty folder. Each row gets past the check of the row
        // before, so their order cannot be changed.
        std::function<void()> preparar;
        const char* mensagem;
    } casos[] = {
        {[&] {}, "Informe a data inicial das informações contidas no arquivo!"},
        {[&] { c.SetDT_INI(EncodeDate(2024, 3, 1)); }, "Informe a data final das informações contidas no arquivo!"},
        {[&] {
             c.SetDT_FIN(EncodeDate(2024, 3, 31));
             c.SetPath("");
         },
         "Caminho ou nome do arquivo não informado!"},
    };
    for (auto& k : casos) {
        k.preparar();
        try {
            c.GravarArquivo();
            ADD_FAILURE() << k.mensagem;
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), k.mensagem);
        }
    }
    // No file has been started at this point, and writing a single block is refused as well.
    EXPECT_THROW(c.GravarBloco_0(), rtl::Exception);
    c.SetPath("C:\\Dados");
    // A folder without a separator at its end gets a slash, even when the separators inside it are
    // backslashes.
    EXPECT_EQ(c.Path(), "C:\\Dados/");
    c.SetPath("C:\\Dados\\");
    EXPECT_EQ(c.Path(), "C:\\Dados\\") << "a stored path with a backslash is kept";
    // The split falls at the last backslash: "efd.txt" stays as the name, and the folder replaces
    // the one set before.
    c.SetArquivo("C:\\Saida\\efd.txt");
    EXPECT_EQ(c.Arquivo(), "efd.txt");
    EXPECT_EQ(c.Path(), "C:\\Saida\\");
    // A negative number of lines is stored as 0.
    c.SetLinhasBuffer(-1);
    EXPECT_EQ(c.LinhasBuffer(), 0);
    EXPECT_TRUE(c.ReplaceDelimitador());
    EXPECT_EQ(c.Delimitador(), "|");
    EXPECT_EQ(c.CurMascara(), "#0.00");

    // The four initial checks reach the handler; the file is written all the same.
    TREZoSPEDPisCofins d;
    Empresa(d);
    std::vector<std::string> erros;
    d.SetOnError([&](const std::string& m) { erros.push_back(m); });
    // The two dates break three checks at once: the 2nd is not the first day of the month, the 1st
    // lies before it, and the 1st is not the month's last day.
    d.SetDT_INI(EncodeDate(2024, 3, 2));
    d.SetDT_FIN(EncodeDate(2024, 3, 1));
    Gravar(d, "checagens.txt");
    // The messages come in the order of the checks. Others may follow them, so this asks for at
    // least three, and has to stop the test before the list is indexed.
    ASSERT_GE(erros.size(), 3u);
    EXPECT_EQ(erros[0], "CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!");
    EXPECT_EQ(erros[1], "CHECAGEM INICIAL: A data final deve se maior que a data inicial!");
    EXPECT_EQ(erros[2], "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!");
}

TEST_F(ArquivoEFD, FailedWriteKeepsTheModelAndTheOldFile) {
    // Shared by the reference and by the component that fails first, so that their files can be
    // compared byte for byte.
    auto preencher = [](TREZoSPEDPisCofins& c) {
        Empresa(c);
        Periodo(c, 2024, 3);
        TRegistro0140* e = c.Bloco_0().NovoRegistro0140();
        e->COD_MUN = 3550308;
        TBloco_A& a = c.Bloco_A();
        a.RegistroA001()->IND_MOV = TREZoIndMov::imComDados;
        a.NovoRegistroA010()->CNPJ = "11222333000181";
        TRegistroA100* d = a.NovoRegistroA100();
        d->NUM_DOC = "10";
        d->VL_DOC = 100;
        a.NovoRegistroA170()->VL_ITEM = 100;
    };
    TREZoSPEDPisCofins ref;
    preencher(ref);
    const auto esperado = Gravar(ref, "referencia.txt");

    // A folder under a regular file cannot be written by any user, root
    // included.
    rtl::WriteFileBytes(Path("arquivo-comum"), "x");
    const std::string pasta = Path("arquivo-comum") + "/saida";
    TREZoSPEDPisCofins c;
    preencher(c);
    c.SetPath(pasta);
    c.SetArquivo("efd.txt");
    EXPECT_THROW(c.GravarArquivo(), rtl::EInOutError);
    // The failed attempt must not leave the file started; otherwise the next call would skip the
    // start, which does nothing while a file is open.
    EXPECT_FALSE(c.Inicializado());
    EXPECT_FALSE(rtl::FileExists(pasta + "/efd.txt"));
    // The two files are the reference and the regular file that blocks the folder. The count has
    // to be taken before the new folder is made below.
    EXPECT_EQ(rtl::FindFiles(dir_).size(), 2u) << "no partial file";
    EXPECT_EQ(c.Bloco_A().RegistroA001()->RegistroA010.Count(), 1) << "the model is kept";
    const std::string nova = Path("nova");
    rtl::ForceDirectories(nova);
    c.SetPath(nova);
    c.GravarArquivo();
    EXPECT_EQ(rtl::ReadFileBytes(nova + "/efd.txt"), rtl::ReadFileBytes(Path("referencia.txt")))
        << "the retry writes what a first success would";
    // Confirms that the reference holds its A100, so the equality above also covers the document
    // that had to survive the failure.
    EXPECT_EQ(Lista9900(esperado).at("A100"), 1);
}

TEST_F(ArquivoEFD, BlockAIncrementalAndCancelled) {
    TREZoSPEDPisCofins c;
    Empresa(c);
    Periodo(c, 2024, 3);
    c.Bloco_0().NovoRegistro0140()->COD_MUN = 3550308;
    TBloco_A& a = c.Bloco_A();
    a.RegistroA001()->IND_MOV = TREZoIndMov::imComDados;
    a.NovoRegistroA010()->CNPJ = "11222333000181";
    TRegistroA100* d = a.NovoRegistroA100();
    // Situation 2 is a cancelled document. Its line leaves key, date and form of payment empty
    // although they are set here, but still carries the 1,65 of VL_PIS.
    d->COD_SIT = 2;
    d->CHV_NFSE = "CHAVE";
    d->DT_DOC = EncodeDate(2024, 3, 5);
    d->IND_PGTO = 1;
    // The raw value counts ten-thousandths: 16500 is 1.65.
    d->VL_PIS = rtl::Currency::FromRaw(16500);
    TRegistroA170* i = a.NovoRegistroA170();
    i->NAT_BC_CRED = 13;
    // Position 2 is written as an empty field, unlike the 13 above it, which is written as it is.
    i->IND_ORIG_CRED = 2;
    i->CST_PIS = TextoParaCstPis("50");
    i->ALIQ_PIS = 1.65;
    c.SetPath(dir_);
    c.SetArquivo("incremental.txt");
    // The start has to come before the partial write, which first writes block 0 and then leaves
    // block A open.
    c.IniciaGeracao();
    c.GravarBloco_A(false);
    // The A010 itself stays in the model after its documents are freed. The next A100 needs it as
    // a parent, yet it is not written a second time.
    EXPECT_EQ(a.RegistroA001()->RegistroA010[0]->RegistroA100.Count(), 0) << "written documents freed";
    TRegistroA100* d2 = a.NovoRegistroA100();
    d2->NUM_DOC = "2";
    // Carries on with the file already started: it adds the second A100, closes block A and writes
    // the remaining blocks.
    c.GravarArquivo();
    const std::string arq = Path("incremental.txt");
    rtl::teste::GuardarAmostraArquivo("efd-contribuicoes", "parcial-incremental.txt", arq);
    const auto linhas = rtl::SplitString(rtl::ReadFileBytes(arq), "\r\n");
    std::vector<std::string> blocoA;
    for (const auto& l : linhas)
        if (l.rfind("|A", 0) == 0) blocoA.push_back(l);
    // A001, A010, A100, A170, the second A100 and A990 make 6, the number the A990 also states. A
    // repeated A010 would make it 7.
    ASSERT_EQ(blocoA.size(), 6u);
    EXPECT_EQ(blocoA[0], "|A001|0|");
    EXPECT_EQ(blocoA[1], "|A010|11222333000181|");
    EXPECT_EQ(blocoA[2], "|A100|0|0||02|||||||||||1,65||||||");
    EXPECT_EQ(blocoA[3], "|A170|0|||0,00|0,00|13||50|0,00|1,6500|0,00||0,00|0,0000|0,00|||");
    EXPECT_EQ(blocoA[4], "|A100|0|0||00|||2||||0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");
    EXPECT_EQ(blocoA[5], "|A990|6|");
    EXPECT_EQ(Lista9900(linhas).at("A100"), 2);
    // The cancelled document was given a contribution and an item, which
    // the model writes as given (the generator gives a cancelled one
    // neither): a file the checker refuses for exactly that.
    ConferirVerificador(arq, {"A100 cancelado com datas ou valores", "A100 cancelado com registros filhos"},
                        "incremental.txt");
}

// One note with one item is written under four combinations of situation and period, and the C100
// line is compared whole. The form of payment 2 becomes 9 in June 2012 and stays 2 in July 2012.
// Situations 2 and 5 empty the participant, dates and amounts; 2 keeps the key and 5 drops that
// too.
TEST_F(ArquivoEFD, BlockCDocumentsAndItems) {
    struct Caso {
        uint8_t codSit;
        int ano, mes;
        const char* c100;
    } casos[] = {
        {0, 2012, 6, "|C100|1|0|P1|55|00|1|10|CHAVE|05062012|05062012|100,00|9|0,00|0,00|100,00|9|0,00|0,00|0,00|"
                     "100,00|18,00|0,00|0,00|0,00|1,65|7,60|0,00|0,00|"},
        {0, 2012, 7, "|C100|1|0|P1|55|00|1|10|CHAVE|05072012|05072012|100,00|2|0,00|0,00|100,00|9|0,00|0,00|0,00|"
                     "100,00|18,00|0,00|0,00|0,00|1,65|7,60|0,00|0,00|"},
        {2, 2024, 3, "|C100|1|0||55|02|1|10|CHAVE|||||||||||||||||||||"},
        {5, 2024, 3, "|C100|1|0||55|05|1|10||||||||||||||||||||||"},
    };
    for (const Caso& k : casos) {
        TREZoSPEDPisCofins c;
        Empresa(c);
        Periodo(c, k.ano, k.mes);
        TBloco_0& z = c.Bloco_0();
        z.NovoRegistro0140()->COD_MUN = 3550308;
        Declarar(z, "P1", "A1");   // the participant, unit and item the note names
        TBloco_C& b = c.Bloco_C();
        b.RegistroC001()->IND_MOV = TREZoIndMov::imComDados;
        b.NovoRegistroC010()->CNPJ = "11222333000181";
        TRegistroC100* d = b.NovoRegistroC100();
        d->IND_OPER = 1;
        d->COD_PART = "P1";
        d->COD_MOD = "55";
        d->COD_SIT = k.codSit;
        d->SER = "1";
        d->NUM_DOC = "10";
        d->CHV_NFE = "CHAVE";
        d->DT_DOC = d->DT_E_S = EncodeDate(k.ano, k.mes, 5);
        d->VL_DOC = d->VL_MERC = d->VL_BC_ICMS = rtl::Currency(100);
        d->VL_ICMS = rtl::Currency(18);
        d->VL_PIS = rtl::Currency::FromDouble(1.65);
        d->VL_COFINS = rtl::Currency::FromDouble(7.6);
        d->IND_PGTO = 2;
        // Position 5 is written as the code 9.
        d->IND_FRT = 5;
        TRegistroC170* i = b.NovoRegistroC170();
        i->NUM_ITEM = "1";
        i->COD_ITEM = "A1";
        i->QTD = rtl::Variant(2.5);
        i->UNID = "UN";
        i->VL_ITEM = rtl::Currency(100);
        i->CST_ICMS = TextoParaCstIcms("000");
        i->CFOP = "5102";
        i->CST_PIS = TextoParaCstPis("01");
        i->VL_BC_PIS = rtl::Variant(100.0);
        i->ALIQ_PIS = rtl::Variant(1.65);
        i->VL_PIS = rtl::Variant(1.65);
        i->CST_COFINS = TextoParaCstCofins("01");
        i->VL_COFINS = rtl::Variant(7.6);
        // The file holds block C alone: the checker refuses its empty block M.
        const auto linhas =
            Gravar(c, "bloco-c-" + std::to_string(k.codSit) + "-" + std::to_string(k.ano * 100 + k.mes) + ".txt",
                   {"bloco M sem dados, mas o C170"});
        std::vector<std::string> blocoC;
        for (const auto& l : linhas)
            if (l.rfind("|C", 0) == 0) blocoC.push_back(l);
        // C001, C010, C100, C170 and C990: the item is written under the cancelled note too, with
        // the same line in all four cases.
        ASSERT_EQ(blocoC.size(), 5u);
        EXPECT_EQ(blocoC[2], k.c100) << int(k.codSit) << " " << k.ano << "-" << k.mes;
        // Decimals depend on the field: the quantity 2.5 has five, the rate 1.65 four and amounts
        // two. Base and rate of COFINS were not set and stay empty, though its value 7,60 is
        // written.
        EXPECT_EQ(blocoC[3], "|C170|1|A1||2,50000|UN|100,00|0,00|0|000|5102||0,00|0,00|0,00|0,00|0,00|0,00|0||||||01|"
                             "100,00|1,6500|||1,65|01|||||7,60||");
        EXPECT_EQ(blocoC[4], "|C990|5|");
    }
}

// A child without its parent is refused when it is created. A block marked as having data but
// lacking its establishment passes while the model is filled and fails only on writing, with part
// of the file already produced.
TEST_F(ArquivoEFD, ChildWithoutParentIsAClearError) {
    TREZoSPEDPisCofins c;
    try {
        c.Bloco_0().NovoRegistro0150();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "O registro 0150 deve ser filho do registro 0140, e não existe nenhum 0140 pai!");
    }
    // With a 0140 in place the 0206 still has no 0200 above it, so the second message names a
    // different parent.
    c.Bloco_0().NovoRegistro0140();
    try {
        c.Bloco_0().Registro0206();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "O registro 0206 deve ser filho do registro 0200, e não existe nenhum 0200 pai!");
    }
    Empresa(c);
    Periodo(c, 2024, 3);
    c.Bloco_A().RegistroA001()->IND_MOV = TREZoIndMov::imComDados;
    c.SetPath(dir_);
    c.SetArquivo("sem-estabelecimento.txt");
    // Stands for an older file under the same final name; its content must still be there after
    // the failure.
    rtl::WriteFileBytes(Path("sem-estabelecimento.txt"), "antigo");
    try {
        c.GravarArquivo();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("A010"), std::string::npos) << e.what();
    }
    // A failure in the middle of the file leaves the old file and the model.
    EXPECT_EQ(rtl::ReadFileBytes(Path("sem-estabelecimento.txt")), "antigo");
    EXPECT_EQ(rtl::FindFiles(dir_).size(), 1u) << "no partial file";
    EXPECT_EQ(c.Bloco_A().RegistroA001()->IND_MOV, TREZoIndMov::imComDados);
    EXPECT_EQ(c.Bloco_0().Registro0001()->Registro0140.Count(), 1);
    // Adding the missing establishment is enough: the same component then writes the file over the
    // old one, without company or period being given again.
    c.Bloco_A().NovoRegistroA010()->CNPJ = "11222333000181";
    const auto linhas = Gravar(c, "sem-estabelecimento.txt");
    EXPECT_EQ(Lista9900(linhas).at("A010"), 1);
}

}  // namespace
