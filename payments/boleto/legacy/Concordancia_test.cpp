// The three boleto code paths (the engine, the print model and the legacy
// pack) must give one bar code and one digitable line for the same boleto,
// and an independent validator must accept them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "fiscal/dfe/FuncoesEmissao.h"
#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/ImpBoleto.h"
#include "payments/boleto/ValidadorBoletoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/legacy/LegCob104.h"
#include "payments/boleto/legacy/LegCob237.h"
#include "payments/boleto/legacy/LegCob341.h"
#include "payments/boleto/legacy/LegCob756.h"
#include "payments/boleto/legacy/LegCob399.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"

using namespace quarv;
using rtl::EncodeDate;

namespace {

struct TGerado {
    std::string linha, codigo, origem;
};

TEST(Concordancia, DigitosEFatorNasTresImplementacoes) {
    boleto::TREZoBoleto b;
    boleto::TREZoBancoClass& base = b.Banco.Layout();
    struct Fator { int a, m, d; const char* esperado; } fatores[] = {
        {2000, 7, 3, "1000"}, {2025, 2, 21, "9999"}, {2025, 2, 22, "1000"}, {2049, 10, 14, "1000"},
        {1997, 10, 8, "0001"}, {1997, 10, 7, "0000"}, {2030, 6, 1, "2925"}};
    for (const auto& f : fatores) {
        const rtl::TDateTime d = EncodeDate(f.a, f.m, f.d);
        EXPECT_EQ(base.CalcularFatorVencimento(d), f.esperado) << "motor " << f.a;
        EXPECT_EQ(impboleto::FatorVencimentoImpressao(d), f.esperado) << "impressão " << f.a;
        EXPECT_EQ(legado::FormatarCampo(legado::FatorVencimento(d), 4, false, '0'), f.esperado) << "legado " << f.a;
    }
    EXPECT_THROW(impboleto::FatorVencimentoImpressao(EncodeDate(1997, 10, 6)), impboleto::EImpBoleto);

    struct Digito { const char* numeros; const char* mod10; const char* mod11; } digitos[] = {
        {"987", "8", "3"}, {"123", "0", "6"}, {"0", "0", "0"}, {"5", "9", "1"}, {"261533", "4", "9"},
        {"01230067896", "3", "0"}};
    for (const auto& d : digitos) {
        rtl::TREZoCalcDigito calc;
        calc.FormulaDigito = rtl::frModulo10;
        calc.MultiplicadorInicial = 1;
        calc.MultiplicadorFinal = 2;
        calc.MultiplicadorAtual = 2;
        calc.Documento = d.numeros;
        calc.Calcular();
        EXPECT_EQ(std::to_string(calc.DigitoFinal()), d.mod10) << d.numeros;
        EXPECT_EQ(CalcularModulo10(d.numeros), d.mod10) << d.numeros;
        EXPECT_EQ(legado::Modulo10(d.numeros), d.mod10) << d.numeros;
        calc.Reset();
        calc.Documento = d.numeros;
        calc.Calcular();
        // Modulo 11: the engine and the legacy pack give 0 for remainders 0
        // and 1; the print model's routine gives "10" for remainder 1.
        int resto;
        const std::string impressao = CalcularModulo11(d.numeros, 9, &resto);
        EXPECT_EQ(std::to_string(calc.DigitoFinal()), d.mod11) << d.numeros;
        EXPECT_EQ(legado::Modulo11(d.numeros, 9, false), d.mod11) << d.numeros;
        EXPECT_EQ(resto == 1 ? "0" : impressao, d.mod11) << d.numeros;
    }
    // The bar code's digit: remainders 0, 1 and 10 all give 1.
    int uns = 0;
    for (int i = 0; i < 40; ++i) {
        std::string c43 = "0019" "1000" "0000015075" "00000012345670000000" + std::to_string(10000 + i);
        c43 = c43.substr(0, 43);
        const char motor = DigitoCodigoBarras(c43);
        const std::string com = c43.substr(0, 4) + "0" + c43.substr(4);
        EXPECT_EQ(motor, CalcularDVCodigoBarras(com)) << c43;
        std::string d = legado::Modulo11(c43, 9, false);
        if (d == "0") d = "1";
        EXPECT_EQ(std::string(1, motor), d) << c43;
        uns += motor == '1';
    }
    EXPECT_GT(uns, 0);
}

// Banco do Brasil titles through the engine and the print model.
std::vector<TGerado> BoletosBancoDoBrasil() {
    boleto::RegistrarLayoutsBoleto();
    impboleto::RegistrarBancosImpressao();
    struct Caso { const char* convenio; const char* carteira; const char* nn; const char* valor; int a, m, d; } casos[] = {
        {"1234", "18", "55", "150,75", 2024, 5, 20},
        {"1234", "17", "1234567", "0,01", 2025, 2, 21},
        {"123456", "17", "12345", "99999999,99", 2025, 2, 22},
        {"123456", "11", "42", "1234,56", 2030, 1, 15},
        {"123456", "18", "12345678901234567", "10,00", 2049, 10, 14},
        {"1234567", "17", "1234567890", "250,00", 2026, 7, 1},
        {"1234567", "11", "77", "3,33", 2024, 12, 31}};
    std::vector<TGerado> r;
    for (const auto& c : casos) {
        boleto::TREZoBoleto b;
        b.Banco.SetTipoCobranca(boleto::cobBancoDoBrasil);
        b.Cedente.SetAgencia("1234");
        b.Cedente.SetConta("98765");
        b.Cedente.Convenio = c.convenio;
        boleto::TREZoTitulo& t = b.AdicionarTitulo();
        t.SetCarteira(c.carteira);
        t.SetNossoNumero(c.nn);
        t.SetVencimento(EncodeDate(c.a, c.m, c.d));
        t.SetValorDocumento(rtl::StrToCurr(c.valor));
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        const std::string linha = b.Banco.MontarLinhaDigitavel(cb, t);

        impboleto::TImpBoleto p;
        p.Cedente.CodigoBanco = "1";
        p.Cedente.Convenio = c.convenio;
        p.Cedente.Agencia = "1234";
        p.Cedente.CodigoCedente = "00098765";
        p.Cedente.ContaCorrente = "98765";
        p.Carteira = c.carteira;
        p.NossoNumero = c.nn;
        p.Vencimento = EncodeDate(c.a, c.m, c.d);
        p.Valor = rtl::StrToCurr(c.valor);
        p.GerarDados();
        EXPECT_EQ(p.DadosGerados().CodigoBarras, cb) << c.convenio << "/" << c.carteira;
        EXPECT_EQ(p.DadosGerados().LinhaDigitavel, linha) << c.convenio << "/" << c.carteira;
        r.push_back({linha, cb, std::string("BB ") + c.convenio + "/" + c.carteira});
    }
    // Carteira 16 with a 17-digit number is the engine's alone.
    boleto::TREZoBoleto b;
    b.Banco.SetTipoCobranca(boleto::cobBancoDoBrasil);
    b.Cedente.Convenio = "123456";
    boleto::TREZoTitulo& t = b.AdicionarTitulo();
    t.SetCarteira("16");
    t.SetNossoNumero("12345678901234567");
    t.SetVencimento(EncodeDate(2027, 3, 3));
    t.SetValorDocumento(rtl::StrToCurr("77,70"));
    const std::string cb = b.Banco.MontarCodigoBarras(t);
    r.push_back({b.Banco.MontarLinhaDigitavel(cb, t), cb, "BB 123456/16"});
    return r;
}

// Caixa titles through the legacy pack and the print model.
std::vector<TGerado> BoletosCaixa() {
    legado::RegistrarUnidadesLeg();
    impboleto::RegistrarBancosImpressao();
    struct Caso { const char* nn; const char* valor; int a, m, d; } casos[] = {
        {"1", "150,75", 2024, 5, 20}, {"12345678901234567", "99999999,99", 2025, 2, 22}, {"987654", "0,10", 2049, 10, 14}};
    std::vector<TGerado> r;
    for (const auto& c : casos) {
        legado::TLegTitulo t;
        t.Cedente.ContaBancaria.Banco.SetCodigo("104");
        t.Cedente.CodigoCedente = "123456";
        t.NossoNumero = c.nn;
        t.DataVencimento = EncodeDate(c.a, c.m, c.d);
        t.ValorDocumento = rtl::StrToCurr(c.valor);
        legado::TLegCobCodBar& cb = t.GerarCodigoBarra();

        impboleto::TImpBoleto p;
        p.Cedente.CodigoBanco = "104";
        p.Cedente.Banco104.PadraoCobranca = impboleto::cefSINCO;
        p.Cedente.CodigoCedente = "123456";
        p.Cedente.Agencia = "1234";
        p.Carteira = "9";
        p.NossoNumero = c.nn;
        p.Vencimento = t.DataVencimento;
        p.Valor = t.ValorDocumento;
        p.GerarDados();
        EXPECT_EQ(p.DadosGerados().CodigoBarras, cb.Codigo) << c.nn;
        EXPECT_EQ(p.DadosGerados().LinhaDigitavel, cb.LinhaDigitavel()) << c.nn;
        r.push_back({cb.LinhaDigitavel(), cb.Codigo, std::string("Caixa ") + c.nn});
    }
    return r;
}

// The engine's bar code and line of a title against the print model's of
// the same boleto (its nosso número set by the caller).
TGerado MotorEImpressao(boleto::TREZoBoleto& b, boleto::TREZoTitulo& t, impboleto::TImpBoleto& p,
                        const std::string& origem) {
    const std::string cb = b.Banco.MontarCodigoBarras(t);
    const std::string linha = b.Banco.MontarLinhaDigitavel(cb, t);
    p.Vencimento = t.GetVencimento();
    p.Valor = t.GetValorDocumento();
    p.GerarDados();
    EXPECT_EQ(p.DadosGerados().CodigoBarras, cb) << origem;
    EXPECT_EQ(p.DadosGerados().LinhaDigitavel, linha) << origem;
    return {linha, cb, origem};
}

// Caixa SIGCB titles (registered "RG" and unregistered "SR", issued by the
// beneficiary) through the engine and the print model; the legacy unit
// knows SINCO only. The printed nosso número differs in form alone: the
// print model puts "/" after the two-digit modality.
std::vector<TGerado> BoletosCaixaSIGCB() {
    boleto::RegistrarLayoutsBoleto();
    impboleto::RegistrarBancosImpressao();
    struct Caso {
        const char *carteira, *cartImpressao, *codigo, *nn, *valor;
        int a, m, d;
    } casos[] = {{"RG", "1", "123456", "123", "150,75", 2024, 5, 20},
                 {"SR", "2", "1234567", "987654321012345", "99999999,99", 2025, 2, 22},
                 {"SR", "2", "000001", "1", "0,10", 2049, 10, 14},
                 {"RG", "1", "100008", "8", "1234,56", 2030, 1, 15}};
    std::vector<TGerado> r;
    for (const auto& c : casos) {
        boleto::TREZoBoleto b;
        b.Banco.SetTipoCobranca(boleto::cobCaixaEconomica);
        if (std::string(c.codigo).size() == 7) {
            b.Banco.SetLayoutVersaoArquivo(107);
            b.Banco.SetLayoutVersaoLote(67);
        }
        b.Cedente.SetAgencia("1234");
        b.Cedente.CodigoCedente = c.codigo;
        boleto::TREZoTitulo& t = b.AdicionarTitulo();
        t.SetCarteira(c.carteira);
        t.SetNossoNumero(c.nn);
        t.SetVencimento(EncodeDate(c.a, c.m, c.d));
        t.SetValorDocumento(rtl::StrToCurr(c.valor));
        impboleto::TImpBoleto p;
        p.Cedente.CodigoBanco = "104";
        p.Cedente.Banco104.PadraoCobranca = impboleto::cefSIGCB;
        p.Cedente.CodigoCedente = c.codigo;
        p.Cedente.Agencia = "1234";
        p.Carteira = c.cartImpressao;
        p.NossoNumero = c.nn;
        const std::string origem = std::string("Caixa SIGCB ") + c.carteira + "/" + c.codigo + "/" + c.nn;
        r.push_back(MotorEImpressao(b, t, p, origem));
        std::string numero = p.DadosGerados().NumeroBancario;
        EXPECT_EQ(numero.substr(2, 1), "/") << origem;
        EXPECT_EQ(numero.erase(2, 1), b.Banco.MontarCampoNossoNumero(t)) << origem;
    }
    return r;
}

// Santander titles of a 7-character code through the engine and the print
// model. The printed nosso número differs in form: the print model puts the
// agency's three digits before it and "-" before the digit, the engine a
// blank before the digit. A number of more than seven digits agrees under
// CNAB 240 only: the engine's CNAB 400 digit takes its last seven digits.
std::vector<TGerado> BoletosSantander() {
    boleto::RegistrarLayoutsBoleto();
    impboleto::RegistrarBancosImpressao();
    struct Caso {
        boleto::TREZoLayoutRemessa layout;
        const char *carteira, *nn, *valor;
        int a, m, d;
    } casos[] = {{boleto::c400, "101", "1234", "150,75", 2024, 5, 20},
                 {boleto::c240, "102", "123456789012", "99999999,99", 2025, 2, 22},
                 {boleto::c400, "201", "7", "0,10", 2049, 10, 14}};
    std::vector<TGerado> r;
    for (const auto& c : casos) {
        boleto::TREZoBoleto b;
        b.LayoutRemessa = c.layout;
        b.Banco.SetTipoCobranca(boleto::cobSantander);
        b.Cedente.SetAgencia("57");
        b.Cedente.CodigoCedente = "1234567";
        b.Cedente.Modalidade = c.carteira;
        boleto::TREZoTitulo& t = b.AdicionarTitulo();
        t.SetCarteira(c.carteira);
        t.SetNossoNumero(c.nn);
        t.SetVencimento(EncodeDate(c.a, c.m, c.d));
        t.SetValorDocumento(rtl::StrToCurr(c.valor));
        impboleto::TImpBoleto p;
        p.Cedente.CodigoBanco = "033";
        p.Cedente.CodigoCedente = "1234567";
        p.Cedente.Agencia = "57";
        p.Cedente.DigitoContaCorrente = '1';
        p.Carteira = c.carteira;
        p.NossoNumero = c.nn;
        const std::string origem = std::string("Santander ") + c.carteira + "/" + c.nn;
        r.push_back(MotorEImpressao(b, t, p, origem));
        std::string numero = p.DadosGerados().NumeroBancario;
        EXPECT_EQ(numero.substr(0, 4), "057 ") << origem;
        numero = numero.substr(4);
        if (const size_t traco = numero.find('-'); traco != std::string::npos) numero[traco] = ' ';
        EXPECT_EQ(numero, b.Banco.MontarCampoNossoNumero(t)) << origem;
    }
    return r;
}

// Sicredi, Sicoob (carteira 1) and CrediSIS (print layout 1) through the
// engine and the print model. Sicredi's year is the engine's document date
// and the print model's processing date, so both are of one year here.
std::vector<TGerado> BoletosSicrediSicoobCredisis() {
    const auto credisis = [](boleto::TREZoBoleto& b, impboleto::TImpBoleto& p) {
        b.Banco.SetTipoCobranca(boleto::cobCrediSIS);
        b.Cedente.SetAgencia("0101");
        b.Cedente.Convenio = "123456";
        p.Cedente.CodigoBanco = "097";
        p.Cedente.Agencia = "0101";
        p.Cedente.Convenio = "123456";
        p.Cedente.Cnpj = "11.222.333/0001-81";
        p.Cedente.Banco097.VersaoLayout = 1;
    };
    boleto::RegistrarLayoutsBoleto();
    impboleto::RegistrarBancosImpressao();
    struct Caso {
        const char *banco, *carteira, *nn, *valor;
        int a, m, d;
    } casos[] = {{"748", "1", "123", "150,75", 2024, 5, 20},   {"748", "3", "99999", "0,01", 2025, 2, 22},
                 {"756", "101", "1234", "1234,56", 2030, 1, 15}, {"756", "101", "7654321", "10,00", 2025, 2, 21},
                 {"097", "1", "1", "150,75", 2024, 5, 20},       {"097", "1", "15", "99999999,99", 2049, 10, 14}};
    std::vector<TGerado> r;
    for (const auto& c : casos) {
        const std::string banco = c.banco;
        boleto::TREZoBoleto b;
        impboleto::TImpBoleto p;
        p.Cedente.CodigoBanco = banco;
        p.Carteira = c.carteira;
        p.NossoNumero = c.nn;
        boleto::TREZoTitulo& t = b.AdicionarTitulo();
        if (banco == "748") {
            b.Banco.SetTipoCobranca(boleto::cobSicred);
            b.Cedente.SetAgencia("0101");
            b.Cedente.AgenciaDigito = "42";
            b.Cedente.CodigoCedente = "12345";
            b.Cedente.Modalidade = c.carteira;
            t.DataDocumento = EncodeDate(c.a, 1, 2);
            p.Cedente.Agencia = "010142";
            p.Cedente.CodigoCedente = "12345";
            // (generated at the year's end of a title emitted in January:
            // both take the emission's year)
            p.DataDocumento = t.DataDocumento;
            p.DataProcessamento = EncodeDate(c.a, 12, 30);
        } else if (banco == "756") {
            // The engine's code carries its digit; the print model's holds it apart.
            b.Banco.SetTipoCobranca(boleto::cobBancoob);
            b.Cedente.SetAgencia("3069");
            b.Cedente.CodigoCedente = "123456";
            b.Cedente.Modalidade = "01";
            p.Cedente.Agencia = "3069";
            p.Cedente.CodigoCedente = "12345";
            p.Cedente.DigitoCodigoCedente = '6';
        } else {
            // The engine's digit covers the nosso número, the print model's the
            // beneficiary's document: these numbers give both the same digit (9).
            credisis(b, p);
        }
        t.SetCarteira(c.carteira);
        t.SetNossoNumero(c.nn);
        t.SetVencimento(EncodeDate(c.a, c.m, c.d));
        t.SetValorDocumento(rtl::StrToCurr(c.valor));
        const std::string origem = banco + " " + c.carteira + "/" + c.nn;
        r.push_back(MotorEImpressao(b, t, p, origem));
        const std::string impresso = p.DadosGerados().NumeroBancario, motor = b.Banco.MontarCampoNossoNumero(t);
        // The print model writes Sicoob's number in fourteen digits, the engine in nine.
        EXPECT_EQ(impresso, (banco == "756" ? std::string(5, '0') : std::string()) + motor) << origem;
    }
    // Another nosso número keeps the engine's digit (6) and the print model's (9) apart.
    boleto::TREZoBoleto b;
    impboleto::TImpBoleto p;
    credisis(b, p);
    boleto::TREZoTitulo& t = b.AdicionarTitulo();
    t.SetNossoNumero("42");
    t.SetVencimento(EncodeDate(2030, 1, 15));
    t.SetValorDocumento(rtl::StrToCurr("10,00"));
    p.Carteira = "1";
    p.NossoNumero = "42";
    p.Vencimento = t.GetVencimento();
    p.Valor = t.GetValorDocumento();
    p.GerarDados();
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "09760101123456000042");
    EXPECT_EQ(p.DadosGerados().NumeroBancario, "09790101123456000042");
    return r;
}

// SICOOB titles through the legacy unit and the print model. The printed
// nosso número differs in form alone: the print model writes fourteen
// digits and "-" before the digit, the legacy unit eleven and ".".
std::vector<TGerado> BoletosSicoobImpressaoELegado() {
    legado::RegistrarUnidadesLeg();
    impboleto::RegistrarBancosImpressao();
    struct Caso {
        const char *carteira, *nn, *valor;
        bool digito;
        int a, m, d;
    } casos[] = {{"101", "1234", "150,75", true, 2024, 5, 20},       {"102", "7654321", "0,01", true, 2025, 2, 22},
                 {"101", "12345678", "1234,56", false, 2030, 1, 15}, {"901", "123456789", "10,00", false, 2049, 10, 14},
                 {"901", "1234567", "99999999,99", true, 2025, 2, 21}};
    std::vector<TGerado> r;
    for (const auto& c : casos) {
        legado::TLegTitulo l;
        l.Cedente.ContaBancaria.Banco.SetCodigo("756");
        l.Cedente.ContaBancaria.CodigoAgencia = "3069";
        l.Cedente.CodigoCedente = "12345";
        l.Cedente.DigitoCodigoCedente = "6";
        l.Cedente.CalculaDigitoNossoNumero = c.digito;
        l.Carteira = c.carteira;
        l.NossoNumero = c.nn;
        l.DataVencimento = EncodeDate(c.a, c.m, c.d);
        l.ValorDocumento = rtl::StrToCurr(c.valor);
        legado::TLegCobCodBar& cb = l.GerarCodigoBarra();

        impboleto::TImpBoleto p;
        p.Cedente.CodigoBanco = "756";
        p.Cedente.Agencia = "3069";
        p.Cedente.CodigoCedente = "12345";
        p.Cedente.DigitoCodigoCedente = '6';
        p.Cedente.Banco756.CalcularDigitoNossoNumero = c.digito;
        p.Carteira = c.carteira;
        p.NossoNumero = c.nn;
        p.Vencimento = l.DataVencimento;
        p.Valor = l.ValorDocumento;
        p.GerarDados();
        const std::string origem = std::string("SICOOB ") + c.carteira + "/" + c.nn;
        EXPECT_EQ(p.DadosGerados().CodigoBarras, cb.Codigo) << origem;
        EXPECT_EQ(p.DadosGerados().LinhaDigitavel, cb.LinhaDigitavel()) << origem;
        const std::string digito = l.CalcularDigitoNossoNumero();
        if (!digito.empty()) {
            EXPECT_EQ(p.DadosGerados().NumeroBancario.substr(15), digito) << origem;
        }
        r.push_back({cb.LinhaDigitavel(), cb.Codigo, origem});
    }
    return r;
}

// Credisis titles of the print model's layout 0 through the legacy unit:
// one bar code (the unit's free field ends with the carteira, as the
// print model's does). The printed nosso número differs: the print model
// shows "1000000", the convênio and the number, the unit the number alone.
std::vector<TGerado> BoletosCredisisImpressaoELegado() {
    legado::RegistrarUnidadesLeg();
    impboleto::RegistrarBancosImpressao();
    struct Caso {
        const char *convenio, *carteira, *nn, *valor;
        int a, m, d;
    } casos[] = {{"1234", "18", "42", "150,75", 2024, 5, 20},
                 {"9876", "17", "999999", "99999999,99", 2025, 2, 22},
                 {"0001", "18", "1", "0,01", 2049, 10, 14}};
    std::vector<TGerado> r;
    for (const auto& c : casos) {
        legado::TLegTitulo l;
        l.Cedente.ContaBancaria.Banco.SetCodigo("097");
        l.Cedente.Convenio = c.convenio;
        l.Carteira = c.carteira;
        l.NossoNumero = c.nn;
        l.DataVencimento = EncodeDate(c.a, c.m, c.d);
        l.ValorDocumento = rtl::StrToCurr(c.valor);
        legado::TLegCobCodBar& cb = l.GerarCodigoBarra();
        impboleto::TImpBoleto p;
        p.Cedente.CodigoBanco = "097";
        p.Cedente.Agencia = "0101";
        p.Cedente.Convenio = c.convenio;
        p.Carteira = c.carteira;
        p.NossoNumero = c.nn;
        p.Vencimento = l.DataVencimento;
        p.Valor = l.ValorDocumento;
        p.GerarDados();
        const std::string origem = std::string("Credisis ") + c.convenio + "/" + c.nn;
        EXPECT_EQ(p.DadosGerados().CodigoBarras, cb.Codigo) << origem;
        EXPECT_EQ(p.DadosGerados().LinhaDigitavel, cb.LinhaDigitavel()) << origem;
        r.push_back({cb.LinhaDigitavel(), cb.Codigo, origem});
    }
    return r;
}

// Titles the engine alone builds (layouts without a print model or legacy
// unit, and Sicoob's carteira 9, whose free field the print model forms
// apart), so only the external validator checks them.
std::vector<TGerado> BoletosSoDoMotor() {
    boleto::RegistrarLayoutsBoleto();
    struct Caso {
        boleto::TREZoTipoCobranca tipo;
        const char *carteira, *nn, *valor;
        int a, m, d;
    } casos[] = {{boleto::cobSantander, "101", "1234", "150,75", 2024, 5, 20},
                 {boleto::cobSantander, "201", "123456789012", "99999999,99", 2025, 2, 22},
                 {boleto::cobBancoSofisaSantander, "101", "123", "0,10", 2049, 10, 14},
                 {boleto::cobBancoDaAmazonia, "17", "1234567", "1234,56", 2030, 1, 15},
                 {boleto::cobBancoDaAmazonia, "17", "12345", "10,00", 2025, 2, 21},
                 {boleto::cobCaixaSicob, "CR", "123", "150,75", 2024, 5, 20},
                 {boleto::cobCaixaSicob, "SR", "98765432101234", "1234,56", 2030, 1, 15},
                 {boleto::cobBancoob, "901", "987654321", "10,00", 2025, 2, 21},
                 {boleto::cobBancoDoBrasilSICOOB, "17", "1234567", "1234,56", 2030, 1, 15},
                 {boleto::cobBancoDoBrasilSICOOB, "17", "1", "0,01", 2025, 2, 22},
                 {boleto::cobBradescoSICOOB, "09", "14", "150,75", 2024, 5, 20},
                 {boleto::cobBradescoSICOOB, "09", "123456", "1234,56", 2030, 1, 15},
                 {boleto::cobBanrisul, "1", "16", "150,75", 2024, 5, 20},
                 {boleto::cobBRB, "", "999999", "1234,56", 2030, 1, 15},
                 {boleto::cobBancoInter, "112", "12345678901", "10,00", 2025, 2, 21},
                 {boleto::cobBancoInter, "109", "1234", "150,75", 2024, 5, 20},
                 {boleto::cobBancoC6, "20", "13", "0,01", 2025, 2, 22},
                 {boleto::cobBanese, "1", "16", "150,75", 2024, 5, 20},
                 {boleto::cobBanestes, "11", "9", "1234,56", 2030, 1, 15}};
    std::vector<TGerado> r;
    for (const auto& c : casos) {
        boleto::TREZoBoleto b;
        b.Banco.SetTipoCobranca(c.tipo);
        b.Cedente.SetAgencia("1234");
        b.Cedente.SetConta("1234567");
        b.Cedente.CodigoCedente = "1234567";
        b.Cedente.Modalidade = "101";
        b.Cedente.Convenio = "1234";
        if (c.tipo == boleto::cobCaixaSicob) {
            // The 870 agreement of the electronic carteira: the 15-digit shape in "SR".
            b.Cedente.CodigoCedente = "87000012345";
            b.Cedente.Convenio = "8701234";
            b.Cedente.TipoCarteira = boleto::tctEletronica;
        }
        if (c.tipo == boleto::cobBancoDoBrasilSICOOB) b.Cedente.Convenio = "1234567890";   // ten digits in the free field
        if (c.tipo == boleto::cobBanese) {   // a two-digit agency and the account digit make the 23-digit key
            b.Cedente.SetAgencia("21");
            b.Cedente.ContaDigito = "8";
        }
        if (c.tipo == boleto::cobBanestes) {   // an 11-digit account and the default modality make the 23-digit key
            b.Cedente.SetConta("12345678901");
            b.Cedente.Modalidade = "";
        }
        boleto::TREZoTitulo& t = b.AdicionarTitulo();
        t.SetCarteira(c.carteira);
        t.SetNossoNumero(c.nn);
        t.SetVencimento(EncodeDate(c.a, c.m, c.d));
        t.SetValorDocumento(rtl::StrToCurr(c.valor));
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        r.push_back({b.Banco.MontarLinhaDigitavel(cb, t), cb, b.Banco.Layout().Nome + " " + c.nn});
    }
    return r;
}

// Legacy units whose boletos no other path is compared with.
std::vector<TGerado> BoletosSoDoLegado() {
    legado::RegistrarUnidadesLeg();
    const char* const bancos[] = {"353", "356", "275", "033", "038", "021", "244"};
    std::vector<TGerado> r;
    for (const char* banco : bancos) {
        legado::TLegTitulo l;
        l.Cedente.ContaBancaria.Banco.SetCodigo(banco);
        l.Cedente.ContaBancaria.CodigoAgencia = "1234";
        l.Cedente.ContaBancaria.NumeroConta = "123456";
        l.Cedente.ContaBancaria.DigitoConta = "7";
        l.Cedente.CodigoCedente = "1234567";
        l.Carteira = "1";
        l.NossoNumero = "12345";
        l.DataVencimento = EncodeDate(2030, 1, 15);
        l.ValorDocumento = rtl::StrToCurr("1234,56");
        legado::TLegCobCodBar& cb = l.GerarCodigoBarra();
        EXPECT_EQ(cb.Codigo.size(), 44u) << banco;
        r.push_back({cb.LinhaDigitavel(), cb.Codigo, std::string("legado ") + banco});
    }
    // Banco do Brasil's two free fields (by the beneficiary code's length).
    for (const char* codigo : {"12345", "1234567"}) {
        legado::TLegTitulo l;
        l.Cedente.ContaBancaria.Banco.SetCodigo("001");
        l.Cedente.ContaBancaria.CodigoAgencia = "1234";
        l.Cedente.CodigoCedente = codigo;
        l.Carteira = "17";
        l.NossoNumero = "42";
        l.DataVencimento = EncodeDate(2030, 1, 15);
        l.ValorDocumento = rtl::StrToCurr("1234,56");
        legado::TLegCobCodBar& cb = l.GerarCodigoBarra();
        r.push_back({cb.LinhaDigitavel(), cb.Codigo, std::string("legado 001 ") + codigo});
    }
    return r;
}

// Itaú and Bradesco titles through the three paths. (Itaú's carteiras
// 126, 131, 146, 150 and 168 leave agency and account out of the digit in
// the print model only, so they are not compared.)
std::vector<TGerado> BoletosItauBradesco() {
    boleto::RegistrarLayoutsBoleto();
    impboleto::RegistrarBancosImpressao();
    legado::RegistrarUnidadesLeg();
    struct Caso {
        const char *banco, *carteira, *nn, *valor;
        int a, m, d;
    } casos[] = {
        {"341", "109", "12345678", "150,75", 2024, 5, 20}, {"341", "109", "1", "0,01", 2025, 2, 21},
        {"341", "175", "42", "99999999,99", 2025, 2, 22},  {"237", "09", "1", "150,75", 2024, 5, 20},
        {"237", "09", "2", "1234,56", 2030, 1, 15},        {"237", "06", "12345678901", "10,00", 2049, 10, 14}};
    std::vector<TGerado> r;
    for (const auto& c : casos) {
        const bool itau = std::string(c.banco) == "341";
        const std::string agencia = itau ? "0057" : "1234", conta = "12345";
        const std::string digitoConta = itau ? legado::Modulo10(agencia + conta) : "6";
        boleto::TREZoBoleto b;
        b.Banco.SetTipoCobranca(itau ? boleto::cobItau : boleto::cobBradesco);
        b.Cedente.SetAgencia(agencia);
        b.Cedente.SetConta(conta);
        b.Cedente.ContaDigito = digitoConta;
        boleto::TREZoTitulo& t = b.AdicionarTitulo();
        t.SetCarteira(c.carteira);
        t.SetNossoNumero(c.nn);
        t.SetVencimento(EncodeDate(c.a, c.m, c.d));
        t.SetValorDocumento(rtl::StrToCurr(c.valor));
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        const std::string linha = b.Banco.MontarLinhaDigitavel(cb, t);
        const std::string origem = std::string(c.banco) + " " + c.carteira + "/" + c.nn;

        impboleto::TImpBoleto p;
        p.Cedente.CodigoBanco = c.banco;
        p.Cedente.Agencia = agencia;
        p.Cedente.ContaCorrente = conta;
        p.Cedente.DigitoContaCorrente = digitoConta[0];
        p.Cedente.CodigoCedente = "12345";
        p.Carteira = c.carteira;
        p.NossoNumero = c.nn;
        p.Vencimento = EncodeDate(c.a, c.m, c.d);
        p.Valor = rtl::StrToCurr(c.valor);
        p.GerarDados();
        EXPECT_EQ(p.DadosGerados().CodigoBarras, cb) << origem;
        EXPECT_EQ(p.DadosGerados().LinhaDigitavel, linha) << origem;

        legado::TLegTitulo l;
        l.Cedente.ContaBancaria.Banco.SetCodigo(c.banco);
        l.Cedente.ContaBancaria.CodigoAgencia = agencia;
        l.Cedente.ContaBancaria.NumeroConta = conta;
        l.Carteira = c.carteira;
        l.NossoNumero = c.nn;
        l.DataVencimento = p.Vencimento;
        l.ValorDocumento = p.Valor;
        legado::TLegCobCodBar& lcb = l.GerarCodigoBarra();
        EXPECT_EQ(lcb.Codigo, cb) << origem;
        EXPECT_EQ(lcb.LinhaDigitavel(), linha) << origem;
        // The printed nosso número agrees too (the engine's and the print model's).
        EXPECT_EQ(p.DadosGerados().NumeroBancario, b.Banco.MontarCampoNossoNumero(t)) << origem;
        r.push_back({linha, cb, origem});
    }
    return r;
}

// Banestes through the engine and the legacy unit: the bar code agrees for
// the engine's modality 2 (the legacy key always carries "2"); the nosso-
// número digit does not (the engine gives two digits with weights up to 13,
// the legacy unit one, of modulo 11 over the number and its base-9 digit).
std::vector<TGerado> BoletosBanestes() {
    boleto::RegistrarLayoutsBoleto();
    legado::RegistrarUnidadesLeg();
    std::vector<TGerado> r;
    for (const char* nn : {"1", "9", "16", "273", "12345678"}) {
        boleto::TREZoBoleto b;
        b.Banco.SetTipoCobranca(boleto::cobBanestes);
        b.Cedente.SetAgencia("123");
        b.Cedente.SetConta("12345678901");
        b.Cedente.Modalidade = "2";
        boleto::TREZoTitulo& t = b.AdicionarTitulo();
        t.SetCarteira("11");
        t.SetNossoNumero(nn);
        t.SetVencimento(EncodeDate(2030, 1, 15));
        t.SetValorDocumento(rtl::StrToCurr("1234,56"));
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        legado::TLegTitulo l;
        l.Cedente.ContaBancaria.Banco.SetCodigo("021");
        l.Cedente.ContaBancaria.NumeroConta = "12345678901";
        l.NossoNumero = nn;
        l.DataVencimento = t.GetVencimento();
        l.ValorDocumento = t.GetValorDocumento();
        legado::TLegCobCodBar& lcb = l.GerarCodigoBarra();
        const std::string origem = std::string("Banestes ") + nn;
        EXPECT_EQ(lcb.Codigo, cb) << origem;
        EXPECT_EQ(lcb.LinhaDigitavel(), b.Banco.MontarLinhaDigitavel(cb, t)) << origem;
        EXPECT_EQ(l.CalcularDigitoNossoNumero().size(), 1u) << origem;
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t).size(), 2u) << origem;
        r.push_back({lcb.LinhaDigitavel(), cb, origem});
    }
    return r;
}

// HSBC's CSB titles through the engine, the print model and the legacy unit:
// the bar code agrees when the ten-digit beneficiary code and its digit (of
// the print model and the legacy unit) are
// the engine's agency, account and two-digit account digit, and their
// ten-digit nosso número the engine's convênio and number. The engine
// prints the nosso número with its digit joined ("00123000455"), the print
// model with a blank between ("0012300045 5"), the legacy unit with a hyphen.
// CNR titles (the engine only) go to the validator too.
std::vector<TGerado> BoletosHSBC() {
    boleto::RegistrarLayoutsBoleto();
    impboleto::RegistrarBancosImpressao();
    legado::RegistrarUnidadesLeg();
    std::vector<TGerado> r;
    for (const char* nn : {"45", "1", "99999"}) {
        boleto::TREZoBoleto b;
        b.Banco.SetTipoCobranca(boleto::cobHSBC);
        b.Cedente.SetAgencia("1234");
        b.Cedente.SetConta("12345");
        b.Cedente.ContaDigito = "67";
        b.Cedente.Convenio = "123";
        boleto::TREZoTitulo& t = b.AdicionarTitulo();
        t.SetCarteira("CSB");
        t.SetNossoNumero(nn);
        t.SetVencimento(EncodeDate(2030, 1, 15));
        t.SetValorDocumento(rtl::StrToCurr("1234,56"));
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        impboleto::TImpBoleto p;
        p.Cedente.CodigoBanco = "399";
        p.Cedente.Agencia = "1234";
        p.Cedente.DigitoAgencia = '0';
        p.Cedente.CodigoCedente = "1234123456";
        p.Cedente.DigitoCodigoCedente = '7';
        p.Carteira = "CSB";
        p.NossoNumero = "00123" + std::string(5 - std::string(nn).size(), '0') + nn;
        p.Vencimento = t.GetVencimento();
        p.Valor = t.GetValorDocumento();
        p.GerarDados();
        const std::string origem = std::string("HSBC CSB ") + nn;
        EXPECT_EQ(p.DadosGerados().CodigoBarras, cb) << origem;
        legado::TLegTitulo l;
        l.Cedente.ContaBancaria.Banco.SetCodigo("399");
        l.Cedente.CodigoCedente = p.Cedente.CodigoCedente;
        l.Cedente.DigitoCodigoCedente = "7";
        l.NossoNumero = p.NossoNumero;
        l.DataVencimento = t.GetVencimento();
        l.ValorDocumento = t.GetValorDocumento();
        EXPECT_EQ(l.GerarCodigoBarra().Codigo, cb) << origem;
        const std::string impresso = b.Banco.MontarCampoNossoNumero(t);
        EXPECT_EQ(p.DadosGerados().NumeroBancario, impresso.substr(0, 10) + " " + impresso.substr(10)) << origem;
        r.push_back({b.Banco.MontarLinhaDigitavel(cb, t), cb, origem});
        boleto::TREZoTitulo& n = b.AdicionarTitulo();
        n.SetCarteira("CNR");
        n.SetNossoNumero(std::string("00000000") + nn);
        n.SetVencimento(t.GetVencimento());
        n.SetValorDocumento(t.GetValorDocumento());
        b.Cedente.CodigoCedente = "1234567";
        const std::string cnr = b.Banco.MontarCodigoBarras(n);
        r.push_back({b.Banco.MontarLinhaDigitavel(cnr, n), cnr, std::string("HSBC CNR ") + nn});
    }
    return r;
}

TEST(Concordancia, MotorEImpressaoDoHSBC) { EXPECT_EQ(BoletosHSBC().size(), 6u); }

TEST(Concordancia, MotorELegadoDoBanestes) { EXPECT_EQ(BoletosBanestes().size(), 5u); }

TEST(Concordancia, MotorEImpressaoDoBancoDoBrasil) {
    const auto r = BoletosBancoDoBrasil();
    EXPECT_EQ(r.size(), 8u);
    for (const auto& g : r) {
        EXPECT_EQ(g.codigo.size(), 44u) << g.origem;
        EXPECT_EQ(g.linha.size(), 54u) << g.origem;
    }
}

TEST(Concordancia, LegadoEImpressaoDaCaixa) { EXPECT_EQ(BoletosCaixa().size(), 3u); }

TEST(Concordancia, MotorEImpressaoDaCaixaSIGCB) { EXPECT_EQ(BoletosCaixaSIGCB().size(), 4u); }

TEST(Concordancia, MotorEImpressaoDoSantander) { EXPECT_EQ(BoletosSantander().size(), 3u); }

TEST(Concordancia, ItauEBradescoNosTres) { EXPECT_EQ(BoletosItauBradesco().size(), 6u); }

TEST(Concordancia, LegadoEImpressaoDoCredisis) { EXPECT_EQ(BoletosCredisisImpressaoELegado().size(), 3u); }

TEST(Concordancia, LegadoEImpressaoDoSicoob) { EXPECT_EQ(BoletosSicoobImpressaoELegado().size(), 5u); }

TEST(Concordancia, MotorEImpressaoDeSicrediSicoobECredisis) { EXPECT_EQ(BoletosSicrediSicoobCredisis().size(), 6u); }

TEST(Concordancia, ValorForaDoLimiteERecusadoNosTres) {
    boleto::RegistrarLayoutsBoleto();
    boleto::TREZoBoleto b;
    b.Banco.SetTipoCobranca(boleto::cobBancoDoBrasil);
    b.Cedente.Convenio = "1234567";
    boleto::TREZoTitulo& t = b.AdicionarTitulo();
    t.SetCarteira("17");
    t.SetNossoNumero("1");
    t.SetVencimento(EncodeDate(2024, 5, 20));
    t.SetValorDocumento(rtl::StrToCurr("100000000,00"));
    EXPECT_THROW(b.Banco.MontarCodigoBarras(t), EValorBoleto);
    impboleto::RegistrarBancosImpressao();
    impboleto::TImpBoleto p;
    p.Cedente.CodigoBanco = "001";
    p.Cedente.Convenio = "1234567";
    p.Carteira = "17";
    p.NossoNumero = "1";
    p.Vencimento = EncodeDate(2024, 5, 20);
    p.Valor = rtl::StrToCurr("100000000,00");
    EXPECT_THROW(p.GerarDados(), EValorBoleto);
    EXPECT_EQ(p.DadosGerados().CodigoBarras, "");
}

// Runs the independent validator (under node) on every line and bar code.
TEST(Concordancia, ValidadorIndependenteAceitaLinhasECodigos) {
    auto todos = BoletosBancoDoBrasil();
    for (auto& g : BoletosCaixa()) todos.push_back(g);
    for (auto& g : BoletosCaixaSIGCB()) todos.push_back(g);
    for (auto& g : BoletosSantander()) todos.push_back(g);
    for (auto& g : BoletosSoDoMotor()) todos.push_back(g);
    for (auto& g : BoletosSicrediSicoobCredisis()) todos.push_back(g);
    for (auto& g : BoletosSicoobImpressaoELegado()) todos.push_back(g);
    for (auto& g : BoletosCredisisImpressaoELegado()) todos.push_back(g);
    for (auto& g : BoletosItauBradesco()) todos.push_back(g);
    for (auto& g : BoletosSoDoLegado()) todos.push_back(g);
    for (auto& g : BoletosBanestes()) todos.push_back(g);
    for (auto& g : BoletosHSBC()) todos.push_back(g);
    std::vector<std::pair<std::string, std::string>> pares;
    for (const auto& g : todos) pares.emplace_back(g.linha, g.codigo);
    const std::string saida = teste::ValidarBoletosNpm(pares);
    EXPECT_EQ(saida, "ok " + std::to_string(todos.size()) + "\n");
}

}  // namespace
