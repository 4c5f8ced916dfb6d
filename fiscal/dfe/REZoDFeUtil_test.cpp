#include "fiscal/dfe/REZoDFeUtil.h"

#include <gtest/gtest.h>

#include <tuple>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/dfe/pcnGerador.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/CNPJAlfanumerico.h"

using namespace quarv;

namespace {

// Check digit computed here from the published weights, independently of the
// code under test.
int DigitoPublicado(const std::string& k43) {
    const std::string pesos = "4329876543298765432987654329876543298765432";
    int soma = 0;
    for (size_t i = 0; i < 43; ++i) soma += (k43[i] - '0') * (pesos[i] - '0');
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

std::string ComDigito(const std::string& k43) {
    return k43 + char('0' + DigitoPublicado(k43));
}

const std::string kCNPJ = "11222333000181";
// The sample note: SP (35), March 2024, series 1, number 123, normal emission,
// numeric code 87654321.
const std::string kChave = "35240311222333000181550010000001231876543211";

}  // namespace

TEST(ChaveAcesso, SampleNoteKeyEqualsTheOneComputedByHand) {
    const auto data = rtl::EncodeDate(2024, 3, 15);
    const std::string chave = MontarChaveAcesso(35, data, "11.222.333/0001-81", 1, 123, 1,
                                                87654321, 55);
    const std::string porPartes = "35" "2403" "11222333000181" "55" "001" "000000123" "1" "87654321";
    EXPECT_EQ(chave, ComDigito(porPartes));
    EXPECT_EQ(chave, kChave);
    EXPECT_EQ(chave.substr(0, 2), "35");
    EXPECT_EQ(chave.substr(2, 4), "2403");
    EXPECT_EQ(chave.substr(20, 2), "55");
    EXPECT_EQ(chave.substr(22, 3), "001");
    EXPECT_EQ(chave.substr(25, 9), "000000123");
    EXPECT_EQ(chave.substr(34, 1), "1");
    EXPECT_EQ(chave.substr(35, 8), "87654321");
    EXPECT_TRUE(ValidarChaveAcesso(chave));
    int dv = -1;
    EXPECT_TRUE(CalcularDigitoChave(chave.substr(0, 43), dv));
    EXPECT_EQ(dv, 1);
    EXPECT_FALSE(CalcularDigitoChave(chave, dv));   // 44 digits
}

TEST(ChaveAcesso, SiteDigitAndLongValuesKeepTheirLeftmostDigits) {
    const auto data = rtl::EncodeDate(2024, 3, 1);
    // The 8-digit code in the 7-digit field loses its last digit.
    const std::string chave = MontarChaveAcesso(35, data, kCNPJ, 1, 123, 1, 87654321, 55, 1);
    EXPECT_EQ(chave, ComDigito("3524031122233300018155001000000123118765432"));
    EXPECT_EQ(chave.back(), '7');
    // A series of four digits keeps its first three.
    EXPECT_EQ(MontarChaveAcesso(35, data, kCNPJ, 1234, 1, 1, 10203040).substr(22, 3), "123");
}

TEST(ChaveAcesso, RemainderZeroOrOneGivesZero) {
    const std::string k43 = "3524031122233300018155001000000123110000001";   // r = 1
    EXPECT_EQ(DigitoPublicado(k43), 0);
    EXPECT_EQ(MontarChaveAcesso(35, rtl::EncodeDate(2024, 3, 1), kCNPJ, 1, 123, 1, 10000001),
              k43 + "0");
}

TEST(ChaveAcesso, ModElevenDigitOfAnyLengthFollowsTheRunningWeights) {
    // Weights 2 .. maximum from the right, again from 2 after the maximum.
    auto referencia = [](const std::string& d, int maximo) {
        int soma = 0, peso = 2;
        for (size_t i = d.size(); i-- > 0;) {
            soma += (d[i] - '0') * peso;
            peso = peso == maximo ? 2 : peso + 1;
        }
        const int r = soma % 11;
        return r < 2 ? 0 : 11 - r;
    };
    std::string d;
    for (size_t n = 0; n <= 80; ++n) {
        for (int maximo : {7, 9, 11}) EXPECT_EQ(rtl::digitos::DigitoModulo11(d, maximo), referencia(d, maximo)) << n;
        d += static_cast<char>('0' + (n * 7 + 3) % 10);
    }
}

TEST(ChaveAcesso, RandomCodeWhenNoneGivenAndNegativeCodes) {
    const auto data = rtl::EncodeDate(2024, 3, 1);
    for (int codigo : {0, -1}) {
        const std::string chave = MontarChaveAcesso(35, data, kCNPJ, 1, 123, 1, codigo);
        EXPECT_TRUE(ValidarChaveAcesso(chave));
        EXPECT_TRUE(CodigoNumericoAceito(ExtrairCodigoNumericoChave(chave), 123, 8));
    }
    EXPECT_EQ(MontarChaveAcesso(35, data, kCNPJ, 1, 123, 1, -7).substr(35, 8), "00000000");
}

TEST(ChaveAcesso, RejectedCodesAreNeverDrawn) {
    EXPECT_FALSE(CodigoNumericoAceito(12345678, 1, 8));
    EXPECT_FALSE(CodigoNumericoAceito(1234567, 1, 8));   // 01234567
    EXPECT_FALSE(CodigoNumericoAceito(99999999, 1, 8));
    EXPECT_FALSE(CodigoNumericoAceito(0, 1, 8));
    EXPECT_FALSE(CodigoNumericoAceito(555, 555, 8));     // equal to the number
    EXPECT_FALSE(CodigoNumericoAceito(123456, 1, 7));    // 0123456
    EXPECT_TRUE(CodigoNumericoAceito(12345678, 1, 7));
    EXPECT_TRUE(CodigoNumericoAceito(87654321, 1, 8));
    // With one digit only 0..8 can be drawn; 0 is the number, so 1..8 come out.
    std::set<int> vistos;
    for (int i = 0; i < 2000; ++i) vistos.insert(GerarCodigoAleatorio(0, 1));
    EXPECT_FALSE(vistos.count(0));
    EXPECT_FALSE(vistos.count(9));
    for (int i = 0; i < 2000; ++i) {
        const int c = GerarCodigoAleatorio(12345678 % 100, 8);
        ASSERT_TRUE(CodigoNumericoAceito(c, 78, 8)) << c;
        ASSERT_LT(c, 99999999);
    }
}

TEST(ChaveAcesso, WrongKeysAreRefused) {
    EXPECT_TRUE(ValidarChaveAcesso(kChave));
    // An issuer found right before does not let a wrong one through, and a
    // right one found again still passes.
    const rtl::TDateTime dia = rtl::EncodeDate(2024, 5, 1);
    EXPECT_TRUE(ValidarChaveAcesso(MontarChaveAcesso(35, dia, "33000167000101", 1, 10, 1, 1000010, 55)));
    EXPECT_FALSE(ValidarChaveAcesso(MontarChaveAcesso(35, dia, "33000167000102", 1, 11, 1, 1000011, 55)));
    EXPECT_TRUE(ValidarChaveAcesso(MontarChaveAcesso(35, dia, "33000167000101", 1, 12, 1, 1000012, 55)));
    // Wrong check digit.
    EXPECT_FALSE(ValidarChaveAcesso(kChave.substr(0, 43) + "2"));
    // Not 44 digits.
    EXPECT_FALSE(ValidarChaveAcesso(kChave.substr(0, 43)));
    EXPECT_FALSE(ValidarChaveAcesso(kChave + "0"));
    EXPECT_FALSE(ValidarChaveAcesso(""));
    // Each of these has a right check digit and one wrong part.
    const std::string mes13 = ComDigito("35" "2413" + kChave.substr(6, 37));
    const std::string uf99 = ComDigito("99" + kChave.substr(2, 41));
    const std::string cnpjErrado = ComDigito(kChave.substr(0, 6) + "11222333000182" + kChave.substr(20, 23));
    const std::string uf90 = ComDigito("90" + kChave.substr(2, 41));
    EXPECT_FALSE(ValidarChaveAcesso(mes13));
    EXPECT_FALSE(ValidarChaveAcesso(uf99));
    EXPECT_FALSE(ValidarChaveAcesso(cnpjErrado));
    EXPECT_TRUE(ValidarChaveAcesso(uf90));
    // Written in groups of four with blanks (or with other separators).
    EXPECT_TRUE(ValidarChaveAcesso(FormatarChaveAcesso(kChave)));
    EXPECT_TRUE(ValidarChaveAcesso("NFe" + kChave));
}

TEST(ChaveAcesso, FormatAndTakeApart) {
    const std::string f = FormatarChaveAcesso(kChave);
    EXPECT_EQ(f.size(), 54u);
    EXPECT_EQ(f, "3524 0311 2223 3300 0181 5500 1000 0001 2318 7654 3211");
    EXPECT_EQ(ExtrairUFChave(f), 35);
    EXPECT_EQ(ExtrairModeloChave(f), "55");
    EXPECT_EQ(ExtrairSerieChave(f), 1);
    EXPECT_EQ(ExtrairNumeroChave(f), 123);
    EXPECT_EQ(ExtrairTipoEmissaoChave(f), 1);
    EXPECT_EQ(ExtrairCodigoNumericoChave(f), 87654321);
    EXPECT_EQ(ExtrairDigitoChave(f), 1);
    EXPECT_EQ(ExtrairCNPJCPFChave(f), kCNPJ);
    EXPECT_EQ(ExtrairUFChave("xx"), 0);
    EXPECT_EQ(ExtrairNumeroChave("35"), 0);
    // Model 59 (SAT): equipment number, receipt number, 6-digit code.
    const std::string sat = "35240311222333000181" "59" "900001234" "000456" "654321" "0";
    EXPECT_EQ(ExtrairSerieChave(sat), 900001234);
    EXPECT_EQ(ExtrairNumeroChave(sat), 456);
    EXPECT_EQ(ExtrairTipoEmissaoChave(sat), 0);
    EXPECT_EQ(ExtrairCodigoNumericoChave(sat), 654321);
    // Models 62, 66 and 99: 7-digit code after the site digit.
    EXPECT_EQ(ExtrairCodigoNumericoChave("3524031122233300018166001000000123" "1" "9" "1234567" "0"), 1234567);
}

TEST(ChaveAcesso, CpfIssuerUnderTheModelSeriesAndEmissionRules) {
    const auto data = rtl::EncodeDate(2024, 3, 1);
    const std::string cpf = "52998224725";
    // NF-e series 910-969: a CPF issuer.
    const std::string nfe = MontarChaveAcesso(35, data, cpf, 920, 1, 1, 10203040);
    EXPECT_EQ(nfe.substr(6, 14), "000" + cpf);
    EXPECT_EQ(ExtrairCNPJCPFChave(nfe), cpf);
    EXPECT_TRUE(ValidarChaveAcesso(nfe));
    // Series outside that range: the 14-digit field is read as a CNPJ.
    const std::string serie1 = MontarChaveAcesso(35, data, cpf, 1, 1, 1, 10203040);
    EXPECT_EQ(ExtrairCNPJCPFChave(serie1), "000" + cpf);
    EXPECT_FALSE(ValidarChaveAcesso(serie1));
    // Emission type 3: CPF when position 30 (within the number) is 2.
    const std::string tp3 = MontarChaveAcesso(35, data, cpf, 1, 20000, 3, 10203040);
    EXPECT_EQ(tp3[29], '2');
    EXPECT_EQ(ExtrairCNPJCPFChave(tp3), cpf);
    const std::string tp3b = MontarChaveAcesso(35, data, cpf, 1, 10000, 3, 10203040);
    EXPECT_EQ(ExtrairCNPJCPFChave(tp3b), "000" + cpf);
    // CT-e: CPF with emission type 3; MDF-e: CPF for series 920-969.
    EXPECT_EQ(ExtrairCNPJCPFChave(MontarChaveAcesso(35, data, cpf, 1, 1, 3, 10203040, 57)), cpf);
    EXPECT_EQ(ExtrairCNPJCPFChave(MontarChaveAcesso(35, data, cpf, 930, 1, 1, 10203040, 58)), cpf);
    EXPECT_EQ(ExtrairCNPJCPFChave(MontarChaveAcesso(35, data, cpf, 930, 1, 1, 10203040, 67)),
              "000" + cpf);
}

TEST(Validadores, AgreeWithAnIndependentImplementation) {
    std::ifstream f(std::string(QUARV_SOURCE_DIR) + "/fiscal/dfe/testdata/documentos.txt");
    ASSERT_TRUE(f.good());
    std::string linha;
    int casos = 0;
    std::set<std::string> tipos;
    while (std::getline(f, linha)) {
        if (linha.empty() || linha[0] == '#') continue;
        std::istringstream in(linha);
        std::string tipo, numero, valido;
        std::getline(in, tipo, ';');
        std::getline(in, numero, ';');
        std::getline(in, valido, ';');
        const bool esperado = valido == "1";
        bool obtido = false;
        if (tipo == "CPF") obtido = ValidarCPF(numero) && ValidarCNPJouCPF(numero);
        else if (tipo == "CNPJ") obtido = ValidarCNPJ(numero) && ValidarCNPJouCPF(numero);
        else if (tipo == "GTIN") obtido = ValidarGTIN(numero);
        else ADD_FAILURE() << linha;
        EXPECT_EQ(obtido, esperado) << linha;
        tipos.insert(tipo);
        ++casos;
    }
    EXPECT_EQ(tipos.size(), 3u);
    EXPECT_GE(casos, 900);
}

// Random CNPJs of the alphanumeric form (letters anywhere in the first
// twelve, some all letters, some all digits) with their check digits by the
// statement: each one is a CNPJ to the validators, masked or not, and the
// issuer of a key built with it; each single character changed (to another
// digit or letter, a small letter, a sign, a letter among the check digits)
// is judged as the statement judges it: refused unless the statement, too,
// finds it right.
TEST(Validadores, AlphanumericCnpjsAgreeWithTheRulesStatement) {
    using namespace rtl::test;
    std::mt19937 rnd(174);
    const std::string trocas = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZaz*. ";
    const auto dia = rtl::EncodeDate(2026, 12, 1);
    int certos = 0, recusados = 0;
    for (int n = 0; n < 3000; ++n) {
        const std::string cnpj = CNPJAoAcaso(rnd, n % 4);
        if (!CNPJPeloEnunciado(cnpj)) continue;
        SCOPED_TRACE(cnpj);
        ASSERT_TRUE(ValidarCNPJ(cnpj));
        ASSERT_TRUE(ValidarCNPJouCPF(cnpj));
        const std::string mascarado = CNPJMascarado(cnpj);
        ASSERT_TRUE(ValidarCNPJ(mascarado));
        EXPECT_EQ(rtl::CaracteresCPFCNPJ(mascarado), cnpj);
        const std::string chave = MontarChaveAcesso(35, dia, cnpj, 1, 10 + n, 1, 1000000 + n, n % 2 ? 57 : 58);
        ASSERT_EQ(chave.size(), 44u);
        EXPECT_TRUE(ValidarChaveAcesso(chave)) << chave;
        EXPECT_EQ(ExtrairCNPJCPFChave(chave), cnpj);
        EXPECT_EQ(ExtrairNumeroChave(chave), 10 + n);
        EXPECT_EQ(ExtrairModeloChave(chave), n % 2 ? "57" : "58");
        ++certos;
        const size_t i = rnd() % 14;
        char c;
        do c = trocas[rnd() % trocas.size()]; while (c == cnpj[i]);
        std::string mudado = cnpj;
        mudado[i] = c;
        const bool esperado = CNPJPeloEnunciado(mudado);
        EXPECT_EQ(ValidarCNPJ(mudado), esperado) << mudado;
        EXPECT_EQ(ValidarCNPJouCPF(mudado), esperado) << mudado;
        recusados += !esperado;
        // The key of the changed CNPJ with its own check digit right: the
        // issuer's check digits still judge it.
        if (c >= 'A' && c <= 'Z' && i < 12) {
            std::string k = chave.substr(0, 43);
            k[6 + i] = c;
            EXPECT_EQ(ValidarChaveAcesso(ComDigito(k)), esperado) << k;
        }
    }
    EXPECT_GE(certos, 2900);
    EXPECT_GE(recusados, 2500);
    // A key's letters only where the issuer's CNPJ stands.
    const std::string chave = MontarChaveAcesso(35, dia, "12ABC34501DE35", 1, 1, 1, 1234567, 57);
    EXPECT_TRUE(ValidarChaveAcesso(chave));
    for (size_t i : {0u, 5u, 18u, 20u, 30u, 42u}) {
        std::string k = chave.substr(0, 43);
        k[i] = 'A';
        EXPECT_FALSE(ValidarChaveAcesso(ComDigito(k))) << i;
    }
}

TEST(Validadores, CnpjCpfFormsAndRepeatedDigits) {
    EXPECT_TRUE(ValidarCNPJ("11.222.333/0001-81"));
    EXPECT_TRUE(ValidarCPF("529.982.247-25"));
    EXPECT_FALSE(ValidarCPF("529.982.247-2x"));
    EXPECT_FALSE(ValidarCNPJ("1122233300018"));
    // All digits equal pass the check-digit rule but are no documents.
    EXPECT_FALSE(ValidarCPF("11111111111"));
    EXPECT_FALSE(ValidarCPF("00000000000"));
    EXPECT_FALSE(ValidarCNPJ("00000000000000"));
    EXPECT_TRUE(ValidarCNPJouCPF("11222333000181"));
    EXPECT_FALSE(ValidarCNPJouCPF("1122233300018"));   // 13 digits: CNPJ rules
    EXPECT_TRUE(ValidarCNPJouCPF("52998224725"));
}

TEST(Validadores, StateRegistrationPublishedExamples) {
    const std::pair<const char*, const char*> validas[] = {
        {"AC", "01.004.823/001-12"}, {"AL", "240000048"},      {"AP", "030123459"},
        {"BA", "123456-63"},         {"BA", "1000003-06"},     {"CE", "06000001-5"},
        {"DF", "07.300001.001-09"},  {"ES", "999999990"},      {"GO", "10.987.654-7"},
        {"MA", "12000038-5"},        {"MT", "0013000001-9"},   {"MG", "062.307.904/0081"},
        {"PA", "15-999999-5"},       {"PB", "06000001-5"},     {"PR", "123.45678-50"},
        {"PE", "0321418-40"},        {"PE", "18.1.001.0000004-9"}, {"PI", "012345679"},
        {"RJ", "99.999.99-3"},       {"RN", "20.040.040-1"},   {"RN", "20.0.040.040-0"},
        {"RS", "224/3658792"},       {"RO", "0000000062521-3"}, {"RO", "101.62521-3"},
        {"RR", "24006628-1"},        {"SC", "251.040.852"},    {"SP", "110.042.490.114"},
        {"SP", "P-01100424.3/002"},  {"SE", "27123456-3"},     {"TO", "29.01.022783-6"},
        {"TO", "29.022.783-6"},
        // Computed by hand from the states' rules where no example is published.
        {"AM", "111111110"},         {"MS", "283115947"},
    };
    for (auto [uf, ie] : validas) {
        EXPECT_TRUE(ValidarIE(ie, uf)) << uf << " " << ie;
        // Changing the last digit breaks it (the rural producer's registration
        // of SP has its only check digit in the 9th place, tested below).
        if (ie[0] == 'P') continue;
        std::string errada(ie);
        errada.back() = errada.back() == '9' ? '0' : char(errada.back() + 1);
        EXPECT_FALSE(ValidarIE(errada, uf)) << uf << " " << errada;
    }
    EXPECT_FALSE(ValidarIE("P-01100424.4/002", "SP"));
    EXPECT_TRUE(ValidarIE("ISENTO", "RS"));
    EXPECT_FALSE(ValidarIE("110042490114", "RJ"));
    EXPECT_FALSE(ValidarIE("110042490114", "XX"));
    EXPECT_FALSE(ValidarIE("", "SP"));
    EXPECT_FALSE(ValidarIE("12A456789", "SC"));
    EXPECT_FALSE(ValidarIE("340000048", "AL"));   // AL registrations begin with 24
}

TEST(Validadores, GtinPrefixes) {
    EXPECT_TRUE(ValidarGTIN("7891000100103"));
    EXPECT_TRUE(ValidarPrefixoGTIN("7891000100103"));   // 789: Brazil
    EXPECT_TRUE(ValidarPrefixoGTIN("9788535902778"));   // 978: books
    EXPECT_TRUE(ValidarPrefixoGTIN("036000291452"));    // GTIN-12 (US)
    EXPECT_TRUE(ValidarPrefixoGTIN("17891000100100"));  // GTIN-14: indicator left out
    EXPECT_FALSE(ValidarPrefixoGTIN("2001234567893"));  // in-store numbers
    EXPECT_FALSE(ValidarPrefixoGTIN("0412345678903"));  // restricted circulation
    EXPECT_FALSE(ValidarPrefixoGTIN("9912345678909"));  // coupons
    EXPECT_FALSE(ValidarPrefixoGTIN("02345673"));       // GTIN-8 restricted
    EXPECT_TRUE(ValidarPrefixoGTIN("96385074"));
    EXPECT_FALSE(ValidarPrefixoGTIN("SEM GTIN"));
    EXPECT_FALSE(ValidarGTIN("789100010010"));           // wrong check digit for GTIN-12
    EXPECT_FALSE(ValidarGTIN("7891000100103 "));
}

TEST(Validadores, MunicipalityAndStateCodes) {
    EXPECT_TRUE(ValidarCodigoMunicipio(9999999));
    EXPECT_TRUE(ValidarCodigoMunicipio(3550308));   // São Paulo
    EXPECT_TRUE(ValidarCodigoMunicipio(4314902));   // Porto Alegre
    EXPECT_FALSE(ValidarCodigoMunicipio(3550309));
    EXPECT_TRUE(ValidarCodigoMunicipio(2201919));   // listed exception
    EXPECT_FALSE(ValidarCodigoMunicipio(2201918));  // same six digits, not listed
    EXPECT_FALSE(ValidarCodigoMunicipio(9950308));  // no state 99
    EXPECT_FALSE(ValidarCodigoMunicipio(3500001));
    EXPECT_FALSE(ValidarCodigoMunicipio(355030));
    EXPECT_EQ(CompletarCodigoMunicipio("355030"), "3550308");
    EXPECT_EQ(CompletarCodigoMunicipio("3550300"), "3550308");
    EXPECT_EQ(CompletarCodigoMunicipio("5200000"), "Codigo Invalido");
    EXPECT_EQ(CompletarCodigoMunicipio("35503"), "Codigo Invalido");
    EXPECT_EQ(CompletarCodigoMunicipio("9999999"), "9999999");
    EXPECT_EQ(CompletarCodigoMunicipio("220191"), "2201919");
    EXPECT_TRUE(ValidarCodigoUF(35));
    EXPECT_TRUE(ValidarCodigoUF(91));
    EXPECT_FALSE(ValidarCodigoUF(99));
    EXPECT_TRUE(ValidarUF("EX"));
    EXPECT_FALSE(ValidarUF("sp"));
}

TEST(Validadores, OtherFields) {
    EXPECT_EQ(ValidarCodigoPais(1058), 1);
    EXPECT_EQ(ValidarCodigoPais(132), 1);
    EXPECT_EQ(ValidarCodigoPais(1059), -1);
    EXPECT_EQ(ValidarCodigoPais(1066), 0);   // 1*4+0*3+6*2 = 16, r 5, digit 6; unlisted
    EXPECT_TRUE(ValidarModeloNotaReferenciada(1, 3.10));
    EXPECT_FALSE(ValidarModeloNotaReferenciada(2, 3.10));
    EXPECT_TRUE(ValidarModeloNotaReferenciada(2, 4.00));
    EXPECT_FALSE(ValidarModeloNotaReferenciada(55, 4.00));
    EXPECT_TRUE(ValidarAnoMes("2412"));
    EXPECT_FALSE(ValidarAnoMes("2413"));
    EXPECT_FALSE(ValidarAnoMes("2400"));
    EXPECT_FALSE(ValidarAnoMes("241"));
    EXPECT_TRUE(EhNumerico("0123"));
    EXPECT_FALSE(EhNumerico(""));
    EXPECT_FALSE(EhNumerico("1 2"));
    EXPECT_TRUE(ValidarNVE("AB1234"));
    EXPECT_TRUE(ValidarNVE("zz0000"));
    EXPECT_FALSE(ValidarNVE("A12345"));
    EXPECT_FALSE(ValidarNVE("AB123"));
    EXPECT_TRUE(ValidarItemListaServico(101));
    EXPECT_TRUE(ValidarItemListaServico(1724));
    EXPECT_FALSE(ValidarItemListaServico(1707));
    EXPECT_FALSE(ValidarItemListaServico(301));
    EXPECT_TRUE(ValidarItemListaServico(4001));
    // SUFRAMA: weights 9..2 over the first eight digits.
    EXPECT_TRUE(ValidarSUFRAMA("200105108"));    // sum 47, r 3, digit 8
    EXPECT_FALSE(ValidarSUFRAMA("200105103"));
    EXPECT_FALSE(ValidarSUFRAMA("20010510"));
    // The transport documents' rule: weights 9..1 over the first nine
    // characters, which must be digits (a separator answers false).
    EXPECT_TRUE(ValidarSuframa("200105104"));   // 47 + 4 = 51, r 7, 11 - 7 = 4
    EXPECT_FALSE(ValidarSuframa("200105108"));
    EXPECT_FALSE(ValidarSuframa("2001.05104"));
    EXPECT_FALSE(ValidarSuframa("20010510"));
    // RECOPI: two mod-11 digits with growing weights from the right.
    EXPECT_TRUE(ValidarNumeroRECOPI("20130000000000000025"));
    EXPECT_FALSE(ValidarNumeroRECOPI("20130000000000000026"));
    EXPECT_FALSE(ValidarNumeroRECOPI("20130000000000000015"));
    EXPECT_FALSE(ValidarNumeroRECOPI("2013000000000000000"));
}

TEST(Validadores, ExportAndDrawbackNumbersFollowTheCurrentYear) {
    const int aa = rtl::YearOf(rtl::Now()) % 100;
    auto doisDigitos = [](int n) {
        n = (n + 100) % 100;
        return std::string(1, char('0' + n / 10)) + char('0' + n % 10);
    };
    EXPECT_TRUE(ValidarNumeroRE(""));
    EXPECT_TRUE(ValidarNumeroRE("000000000000"));
    EXPECT_TRUE(ValidarNumeroRE(doisDigitos(aa) + "1234567001"));
    EXPECT_TRUE(ValidarNumeroRE(doisDigitos(aa - 1) + "1234567999"));
    EXPECT_FALSE(ValidarNumeroRE(doisDigitos(aa - 2) + "1234567001"));
    EXPECT_FALSE(ValidarNumeroRE(doisDigitos(aa) + "1234567000"));
    EXPECT_FALSE(ValidarNumeroRE(doisDigitos(aa) + "123456700"));
    // Drawback: 9 digits (or 11, the first two dropped), the 9th a mod-11 digit.
    auto drawback = [&](int ano) {
        const std::string oito = doisDigitos(ano) + "123456";
        return oito + char('0' + DigitoModulo11(oito));
    };
    EXPECT_TRUE(ValidarNumeroDrawback(drawback(aa)));
    EXPECT_TRUE(ValidarNumeroDrawback("20" + drawback(aa - 2)));
    EXPECT_FALSE(ValidarNumeroDrawback(drawback(aa - 3)));
    std::string errado = drawback(aa);
    errado.back() = errado.back() == '9' ? '0' : char(errado.back() + 1);
    EXPECT_FALSE(ValidarNumeroDrawback(errado));
}

TEST(Assinatura, TemplateForEachDigest) {
    const std::string sha1 = MontarModeloAssinatura("NFe" + kChave, true, "", "", dgstSHA1);
    EXPECT_EQ(sha1,
              "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
              "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
              "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
              "<Reference URI=\"#NFe" + kChave + "\"><Transforms>"
              "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
              "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
              "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
              "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
              "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>");
    const std::string sha256 = MontarModeloAssinatura("", false, " Id=\"S1\"", " Id=\"V1\"", dgstSHA256);
    EXPECT_NE(sha256.find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S1\">"),
              std::string::npos);
    EXPECT_NE(sha256.find("<Reference URI=\"\">"), std::string::npos);
    EXPECT_NE(sha256.find("xmldsig-more#rsa-sha256"), std::string::npos);
    EXPECT_NE(sha256.find("xmlenc#sha256"), std::string::npos);
    EXPECT_NE(sha256.find("<SignatureValue Id=\"V1\"></SignatureValue><KeyInfo></KeyInfo>"),
              std::string::npos);
    const std::string sha512 = MontarModeloAssinatura("x", true, "", "", dgstSHA512);
    EXPECT_NE(sha512.find("xmldsig-more#rsa-sha512"), std::string::npos);
    EXPECT_NE(sha512.find("xmlenc#sha512"), std::string::npos);
    EXPECT_NE(MontarModeloAssinatura("x", true, "", "", dgstMD5).find("#rsa-sha1"), std::string::npos);
    EXPECT_TRUE(XmlEstaAssinado(sha1));
    EXPECT_FALSE(XmlEstaAssinado("<NFe/>"));
}

TEST(Assinatura, IdExtraction) {
    const std::string xml = "<NFe><infNFe versao=\"4.00\" Id=\"NFe123\"><ide/></infNFe></NFe>";
    EXPECT_EQ(ExtrairURI(xml), "NFe123");
    EXPECT_EQ(ExtrairURI(xml, "infNFe"), "NFe123");
    EXPECT_EQ(ExtrairURI(xml, "infEvento"), "");
    EXPECT_EQ(ExtrairURI(xml, "", "ID"), "");
    EXPECT_EQ(ExtrairURI("<a versao=\"1\" Id=\"\"/>"), "");
    try {
        ExtrairURI("<a Id=");
        FAIL();
    } catch (const EREZoDFeException& e) {
        EXPECT_EQ(e.Message(), "Não encontrei inicio do URI: aspas inicial");
    }
    try {
        ExtrairURI("<a Id=\"abc");
        FAIL();
    } catch (const EREZoDFeException& e) {
        EXPECT_EQ(e.Message(), "Não encontrei inicio do URI: aspas final");
    }
}

TEST(Assinatura, GroupWithNamespace) {
    const std::string ns = "http://www.portalfiscal.inf.br/nfe";
    const std::string comNs = "<?xml version=\"1.0\"?><x><NFe xmlns=\"" + ns + "\"><a/></NFe></x>";
    EXPECT_EQ(ObterGrupoXmlComNamespace(comNs, "NFe", ns),
              "<?xml version=\"1.0\"?><NFe xmlns=\"" + ns + "\"><a/></NFe>");
    const std::string semNs = "<soap:Body><nfe:nfeProc versao=\"4.00\"><NFe>1</NFe></nfe:nfeProc></soap:Body>";
    EXPECT_EQ(ObterGrupoXmlComNamespace(semNs, "nfeProc", ns),
              "<nfeProc xmlns=\"" + ns + "\"><NFe>1</NFe></nfeProc>");
    EXPECT_EQ(ObterGrupoXmlComNamespace("<a/>", "nfeProc", ns), "");
}

TEST(Textos, Formatting) {
    EXPECT_EQ(FormatarNumeroDocumento(" 123 "), "000.000.123");
    EXPECT_EQ(FormatarNumeroDocumento("1234567890"), "123.456.789");
    EXPECT_EQ(FormatarNumeroNFSe("42"), "0000.00000000042");
    EXPECT_EQ(PreencherZerosNumero(123, 15), "000000000000123");
    EXPECT_EQ(PreencherZerosNumero(123456, 4), "3456");
    EXPECT_EQ(PosicaoAPartirDe("a", "banana", 3), 4);
    EXPECT_EQ(PosicaoAPartirDe("x", "banana", 1), 0);
}

TEST(Textos, CleaningXmlText) {
    EXPECT_EQ(LimparTextoXml("  Ação  &  <b>  \"x\" 'y'  ", true, true, true, "|"),
              "Acao &amp; &lt;b&gt; &quot;x&quot; &#39;y&#39;");
    EXPECT_EQ(LimparTextoXml("a\r\nb\nc\rd", false, false, true, ";"), "a;b;c;d");
    EXPECT_EQ(LimparTextoXml("a    b", false, false, false, ";"), "a    b");
    EXPECT_EQ(LimparTextoXml("a    b", true, false, false, ";"), "a b");
    EXPECT_EQ(LimparTextoXml("Çé", false, false, false, ";"), "Çé");
    // Only what the schemas accept (U+0020 to U+00FF): a pasted dash, quotes
    // and ellipsis become their ASCII, a Latin Extended-A letter its plain
    // letter, a sign without one is left out, and so is a control character.
    EXPECT_EQ(LimparTextoXml("Frete — pago “à vista”… ‘ok’ Łódź €5 ☃\x01" "fim", false, false, false, ";"),
              "Frete - pago &quot;à vista&quot;... &#39;ok&#39; Lódz EUR5 fim");
}

// The form that writes into a buffer of the caller's takes the usual text
// (ASCII and U+0080 to U+00FF) in one pass of its own: it gives what the
// string form gives, for every option, and for any other text falls back to it.
TEST(Textos, CleaningIntoABufferGivesTheSameText) {
    const char* const textos[] = {
        "PRODUTO DE TESTE NÚMERO 1",
        "  Ação  &  <b>  \"x\" 'y'  ",
        "ÆØß×÷ þ Ý ÿ \xC2\xA0nbsp\xC2\xA0 º ª ©",   // plain letters of two, none, signs
        "a  \xC2\xA0  b   ",
        "\xC3\x89",                                     // É alone
        " ",
        "",
        "Á  \x7F  é",
        "a\r\nb\tc",                                    // control characters: the general rules
        "Łódź — “x”",                                    // beyond U+00FF
        "trunc\xC3",                                     // a sequence cut short
        "\xC3(",                                         // not a continuation byte
    };
    std::string buffer = "what the buffer held before, longer than any of the texts";
    for (const char* t : textos)
        for (int opcoes = 0; opcoes < 4; ++opcoes) {
            const bool espacos = opcoes & 1, acentos = opcoes & 2;
            const bool canonico = LimparTextoXml(buffer, t, espacos, acentos, true, "|");
            EXPECT_EQ(buffer, LimparTextoXml(t, espacos, acentos, true, "|")) << t << " opções " << opcoes;
            // Said canonical only where canonical XML writes it back as it is.
            if (canonico) {
                EXPECT_TRUE(buffer.find("&quot;") == std::string::npos && buffer.find("&#39;") == std::string::npos &&
                            buffer.find('>') == std::string::npos)
                    << buffer;
            }
        }
    EXPECT_TRUE(LimparTextoXml(buffer, " Ñ & Ü <b> ", true, true, true, "|"));
    EXPECT_EQ(buffer, "N &amp; U &lt;b&gt;");
    EXPECT_FALSE(LimparTextoXml(buffer, "a \"b\"", true, true, true, "|"));
    EXPECT_FALSE(LimparTextoXml(buffer, "d'água", true, true, true, "|"));
}

TEST(Assinatura, TechnicalResponsibleHash) {
    // Example of the technical note: CSRT G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO and
    // key 41180678393592000146558900000006041028190697 give
    // aWv6LeEM4X6u4+qBI2OYZ8grigw= (Base64 of the SHA-1 of CSRT + key).
    EXPECT_EQ(CalcularHashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO",
                               "41180678393592000146558900000006041028190697"),
              "aWv6LeEM4X6u4+qBI2OYZ8grigw=");
}

TEST(Municipios, LookupsInTheIbgeTable) {
    const std::string pasta = rtl::IncludeTrailingPathDelimiter(rtl::CreateTempDir({}, "ibge"));
    rtl::WriteFileBytes(pasta + "REZoIBGE.txt",
                        "3550308;São Paulo;SP\r\n4314902;Porto Alegre;RS\nlinha ruim\n"
                        "5300108;Brasília;DF\n");
    std::string nome = "x", uf = "y";
    BuscarMunicipioPorCodigo(4314902, nome, uf, pasta);
    EXPECT_EQ(nome, "Porto Alegre");
    EXPECT_EQ(uf, "RS");
    BuscarMunicipioPorCodigo(9914902, nome, uf, pasta);   // no state 99
    EXPECT_EQ(nome, "");
    EXPECT_EQ(uf, "");
    BuscarMunicipioPorCodigo(3550309, nome, uf, pasta);
    EXPECT_EQ(nome, "");
    EXPECT_EQ(BuscarCodigoMunicipio("sao paulo", "SP", pasta), 3550308);
    EXPECT_EQ(BuscarCodigoMunicipio(" BRASILIA ", "DF", pasta), 5300108);
    EXPECT_EQ(BuscarCodigoMunicipio("São Paulo", "RJ", pasta), 0);
    EXPECT_EQ(ObterTabelaIBGE(pasta).Count(), 3);
    EXPECT_EQ(ObterTabelaIBGE(pasta).Arquivo(), pasta + "REZoIBGE.txt");
    // Another folder without the file: an empty table.
    const std::string vazia = rtl::IncludeTrailingPathDelimiter(rtl::CreateTempDir({}, "ibge"));
    EXPECT_EQ(BuscarCodigoMunicipio("São Paulo", "SP", vazia), 0);
    rtl::DeleteTree(pasta);
    rtl::DeleteTree(vazia);
}

TEST(FusoHorario, ConfiguredZoneOfTheComponent) {
    TREZoDFe dfe;
    auto& tz = dfe.Configuracoes().WebServices().TimeZoneConf;
    auto utc = [] {
        return rtl::UnixToDateTime(std::chrono::duration_cast<std::chrono::seconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count());
    };
    const double minuto = 1.0 / (24 * 60);
    tz.ModoDeteccao = tzManual;
    tz.TimeZoneStr = "-03:00";
    EXPECT_NEAR(DataHoraFusoConfigurado(dfe), utc() - 180 * minuto, 0.5 * minuto);
    tz.TimeZoneStr = "+05:30";
    EXPECT_NEAR(DataHoraFusoConfigurado(dfe), utc() + 330 * minuto, 0.5 * minuto);
    tz.ModoDeteccao = tzPCN;
    dfe.Configuracoes().WebServices().SetUF("AC");
    EXPECT_NEAR(DataHoraFusoConfigurado(dfe), utc() - 300 * minuto, 0.5 * minuto);
    EXPECT_EQ(OffsetUTCDaUF("MS"), -240);
    EXPECT_EQ(OffsetUTCDaUF("SP"), -180);
    EXPECT_EQ(OffsetUTCDaUF(""), -180);
    tz.ModoDeteccao = tzSistema;
    EXPECT_NEAR(DataHoraFusoConfigurado(dfe), rtl::Now(), 0.5 * minuto);
}

// The clock a document is written in, from any machine zone: now, and a
// station's clock reading, give the instant on the state's clock (São Paulo
// -03:00, Manaus -04:00, Acre -05:00), whose text with the state's offset is
// that instant; the machine's own clock with tzSistema, a fixed offset's
// with tzManual.
TEST(FusoHorario, TheDocumentClockIsTheInstantInTheStatesZoneInAnyMachineZone) {
    const char* antes = std::getenv("TZ");
    const std::string guardado = antes ? antes : "";
    const double minuto = 1.0 / (24 * 60);
    for (const char* zona : {"UTC", "America/Manaus", "America/Sao_Paulo"}) {
        SCOPED_TRACE(zona);
        ::setenv("TZ", zona, 1);
        ::tzset();
        const rtl::TDateTime utc = rtl::UnixToDateTime(static_cast<int64_t>(std::time(nullptr)));
        const rtl::TDateTime local = rtl::Now();
        TTimeZoneConf tz;
        tz.ModoDeteccao = tzPCN;
        for (auto [uf, minutos, offset] : {std::tuple{"SP", -180, "-03:00"}, std::tuple{"AM", -240, "-04:00"},
                                           std::tuple{"AC", -300, "-05:00"}}) {
            SCOPED_TRACE(uf);
            EXPECT_NEAR(AgoraNoFuso(uf, tz), utc + minutos * minuto, minuto);
            EXPECT_NEAR(DataHoraNoFuso(local, uf, tz), utc + minutos * minuto, minuto);
            EXPECT_EQ(DataHoraParaStrUTC(AgoraNoFuso(uf, tz), uf, tz).substr(19), offset);
        }
        EXPECT_EQ(DataHoraNoFuso(0, "SP", tz), 0) << "no date stays none";
        tz.ModoDeteccao = tzSistema;
        EXPECT_EQ(DataHoraNoFuso(local, "SP", tz), local);
        EXPECT_NEAR(AgoraNoFuso("SP", tz), local, minuto);
        tz.ModoDeteccao = tzManual;
        tz.TimeZoneStr = "+01:00";
        EXPECT_NEAR(DataHoraNoFuso(local, "SP", tz), utc + 60 * minuto, minuto);
        tz.TimeZoneStr = "03:00";
        EXPECT_EQ(DataHoraNoFuso(local, "SP", tz), local) << "an offset that cannot be read";
    }
    if (antes) ::setenv("TZ", guardado.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

// A new component writes its documents with the issuer state's offset,
// whatever zone the machine is set to: a server in UTC and one in Manaus
// write a DF document "-03:00", an AM one "-04:00".
TEST(FusoHorario, ANewComponentWritesTheStatesOffsetInAnyMachineZone) {
    const char* antes = std::getenv("TZ");
    const std::string guardado = antes ? antes : "";
    for (const char* zona : {"UTC", "America/Manaus"}) {
        SCOPED_TRACE(zona);
        ::setenv("TZ", zona, 1);
        ::tzset();
        TREZoDFe dfe;
        const TTimeZoneConf& tz = dfe.Configuracoes().WebServices().TimeZoneConf;
        const rtl::TDateTime dia = rtl::EncodeDateTime(2025, 1, 15, 10, 20, 30, 0);
        EXPECT_EQ(DataHoraParaStrUTC(dia, "DF", tz), "2025-01-15T10:20:30-03:00");
        EXPECT_EQ(DataHoraParaStrUTC(dia, "SP", tz), "2025-01-15T10:20:30-03:00");
        EXPECT_EQ(DataHoraParaStrUTC(dia, "AM", tz), "2025-01-15T10:20:30-04:00");
        TGeradorOpcoes opcoes;
        EXPECT_EQ(OffsetUTC(dia, "DF", opcoes.TimeZoneConf), "-03:00") << "a writer's own options";
    }
    if (antes) ::setenv("TZ", guardado.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}
