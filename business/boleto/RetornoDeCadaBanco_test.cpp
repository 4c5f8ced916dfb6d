// A shop of each bank registers its account and wallet as the bank gave
// them, issues boletos, writes their remittance and, days later, reads the
// bank's return: every title paid is settled once at what the payer paid, a
// short payment leaves its balance open, an unknown number books nothing and
// a second read of the same file books nothing again. The returns are made
// here from each bank's layout, with the bank's own codes (its wallet codes,
// its control digits, an account written with its digit), sharing nothing
// with the program's readers.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <functional>

#include "business/boleto/BoletoDados.h"
#include "business/boleto/RemessaDados.h"
#include "business/boleto/TratarRetornoDados.h"
#include "business/finance/ContasDados.h"
#include "business/finance/FinanceiroTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "payments/boleto/CNABTeste.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using quarv::teste::D;
using quarv::teste::E;
using quarv::teste::Executar;
using quarv::teste::Linha;

namespace {

// ---- The bank's side: returns built from each layout --------------------------------------

// What the bank tells of one title.
struct TTituloBanco {
    std::string nosso;       // the number as the bank keeps it (digits)
    std::string documento;   // the shop's own number it echoes
    long long valor = 0;     // face value, cents
    long long pago = 0;      // what the payer paid, cents
    long long tarifa = 0;    // the bank's fee, cents
};

// The shop as the bank knows it.
struct TBeneficiarioBanco {
    std::string cnpj, nome, agencia, agenciaDigito, conta, contaDigito, codigo;
};

std::string Cents(long long v, int n) { return D(std::to_string(v), n); }

// Modulo 11, weights 2 to `peso` from the rightmost digit.
int Soma11(const std::string& digitos, int peso) {
    int soma = 0, p = 2;
    for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
        soma += (*it - '0') * p;
        p = p == peso ? 2 : p + 1;
    }
    return soma;
}

// Santander: 0 for remainders 0 and 1, else 11 less the remainder.
std::string DigitoSantander(const std::string& nn) {
    const int r = Soma11(nn, 9) % 11;
    return std::to_string(r <= 1 ? 0 : 11 - r);
}

// Banrisul's pair: a modulo-10 digit (weights 2, 1), then a modulo-11
// digit (weights 2 to 7) over the number and the first; a remainder of 1
// raises the first digit and the second is computed again.
std::string DigitosBanrisul(const std::string& nn) {
    int soma = 0, p = 2;
    for (auto it = nn.rbegin(); it != nn.rend(); ++it) {
        int v = (*it - '0') * p;
        soma += v > 9 ? v - 9 : v;
        p = p == 2 ? 1 : 2;
    }
    int d1 = soma % 10 == 0 ? 0 : 10 - soma % 10;
    for (;;) {
        const int r = Soma11(nn + std::to_string(d1), 7) % 11;
        if (r == 1) {
            d1 = (d1 + 1) % 10;
            continue;
        }
        return std::to_string(d1) + std::to_string(r == 0 ? 0 : 11 - r);
    }
}

// Sicredi: year, generation byte 2 and the five-digit sequence, with the
// modulo-11 digit over cooperative, posto, beneficiary code and them.
std::string NossoNumeroSicredi(const TBeneficiarioBanco& b, const std::string& seq) {
    const std::string yy = rtl::FormatDateTime("yy", rtl::Date());
    const std::string base = yy + "2" + D(seq, 5);
    const int r = Soma11(D(b.agencia, 4) + D(b.agenciaDigito, 2) + D(b.codigo, 5) + base, 9) % 11;
    const int d = 11 - r;
    return base + std::to_string(d > 9 ? 0 : d);
}

std::string Hoje6() { return rtl::FormatDateTime("ddmmyy", rtl::Date()); }
std::string Hoje8() { return rtl::FormatDateTime("ddmmyyyy", rtl::Date()); }
std::string Sequencia(int n) { return rtl::Format("%.6d", {n}); }

// Santander CNAB 400: the account in 022-029 and 384, its digit at 385, the
// beneficiary code in the header's 109-117, the collection code 5 of wallet
// 101 at 108, the seven-digit number with its digit at 063-070.
std::string RetornoSantander400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, b.agencia).Em(47, E(b.nome, 30)).Em(77, "033").Em(80, E("SANTANDER", 15))
        .Em(95, Hoje6()).Em(109, D(b.codigo, 9)).Em(392, "001").Em(395, Sequencia(1));
    std::string r = h.s + "\r\n";
    int seq = 1;
    const std::string conta = D(b.conta, 9);
    for (const auto& t : titulos) {
        Linha d(400, '0');
        const std::string nn = D(t.nosso, 7);
        d.Em(1, "102").Em(4, b.cnpj).Em(18, b.agencia).Em(22, conta.substr(0, 8)).Em(30, conta.substr(0, 8))
            .Em(38, E(t.documento, 25)).Em(63, nn + DigitoSantander(nn)).Em(71, E("", 37)).Em(108, "5")
            .Em(109, "06").Em(111, Hoje6()).Em(117, E(t.documento, 10)).Em(127, std::string(8, ' '))
            .Em(135, "00").Em(137, std::string(9, ' ')).Em(147, Hoje6()).Em(153, Cents(t.valor, 13))
            .Em(166, "033").Em(169, "00000").Em(174, "01").Em(176, Cents(t.tarifa, 13)).Em(254, Cents(t.pago, 13))
            .Em(294, "N").Em(296, Hoje6()).Em(302, E("PAGADOR", 36)).Em(338, std::string(46, ' '))
            .Em(384, conta.substr(8, 1)).Em(385, b.contaDigito).Em(386, std::string(9, ' '))
            .Em(395, Sequencia(++seq));
        r += d.s + "\r\n";
    }
    Linha t(400, '0');
    t.Em(1, "9201033").Em(395, Sequencia(seq + 1));
    return r + t.s + "\r\n";
}

// The CNAB 240 segment U of the FEBRABAN frame: what was paid (078-092),
// the net credit (093-107), the occurrence and credit dates.
std::string SegmentoU(const std::string& banco, int n, const TTituloBanco& t) {
    Linha su(240, '0');
    su.Em(1, banco + "0001300000U 06").Em(9, rtl::Format("%.5d", {n})).Em(78, Cents(t.pago, 15))
        .Em(93, Cents(t.pago - t.tarifa, 15)).Em(138, Hoje8()).Em(146, Hoje8()).Em(154, std::string(87, ' '));
    return su.s;
}

// The batch and file trailers, counting the records of a file of one batch.
std::string Trailers240(const std::string& banco, int segmentos) {
    Linha fl(240, ' ');
    fl.Em(1, banco + "00015").Em(18, Sequencia(segmentos + 2));
    Linha fa(240, ' ');
    fa.Em(1, banco + "99999").Em(18, "000001").Em(24, Sequencia(segmentos + 4));
    return fl.s + "\r\n" + fa.s + "\r\n";
}

// Santander CNAB 240: the header's agency 033-036, account 038-046 with its
// digit at 047 and the beneficiary code at 053-061; segment T with the
// twelve-digit number and its digit (041-053) and the wallet's collection
// code 5 at 054; segment U with what was paid and the net credit.
std::string RetornoSantander240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(240);
    h.Em(1, "03300000").Em(17, "2").Em(18, "0" + b.cnpj).Em(33, b.agencia).Em(37, b.agenciaDigito)
        .Em(38, D(b.conta, 9)).Em(47, b.contaDigito).Em(53, D(b.codigo, 9)).Em(73, E(b.nome, 30))
        .Em(103, E("BANCO SANTANDER", 30)).Em(143, "2").Em(144, Hoje8()).Em(158, "000001").Em(164, "040");
    Linha lote(240);
    lote.Em(1, "03300011T01  030 2").Em(19, "0" + b.cnpj).Em(54, D(b.codigo, 9)).Em(74, E(b.nome, 30));
    std::string r = h.s + "\r\n" + lote.s + "\r\n";
    int n = 0;
    for (const auto& t : titulos) {
        const std::string nn = D(t.nosso, 12);
        Linha st(240, ' ');
        st.Em(1, "0330001300000T 06").Em(9, rtl::Format("%.5d", {++n})).Em(18, b.agencia + b.agenciaDigito)
            .Em(23, D(b.conta, 9) + b.contaDigito).Em(41, nn + DigitoSantander(nn)).Em(54, "5")
            .Em(55, E(t.documento, 15)).Em(70, Hoje8()).Em(78, Cents(t.valor, 15)).Em(93, "03300000")
            .Em(101, E(t.documento, 25)).Em(126, "09").Em(128, "2").Em(129, "0" + b.cnpj).Em(144, E("PAGADOR", 40))
            .Em(184, "0000000000").Em(194, Cents(t.tarifa, 15)).Em(209, "0000000000");
        r += st.s + "\r\n" + SegmentoU("033", ++n, t) + "\r\n";
    }
    return r + Trailers240("033", n);
}

// Sicredi CNAB 400: the beneficiary code in the header's 027-031, wallet
// "A" (registered titles) at 014, the nosso número of year, byte, sequence
// and digit at 048-056, the credit date as yyyymmdd at 329-336.
std::string RetornoSicredi400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, D(b.codigo, 5)).Em(32, b.cnpj).Em(77, "748").Em(80, E("SICREDI", 15))
        .Em(95, rtl::FormatDateTime("yyyymmdd", rtl::Date())).Em(111, "0000001").Em(395, Sequencia(1));
    std::string r = h.s + "\r\n";
    int seq = 1;
    for (const auto& t : titulos) {
        Linha d(400, ' ');
        d.Em(1, "1").Em(14, "A").Em(15, "A").Em(16, "A").Em(48, NossoNumeroSicredi(b, t.nosso)).Em(109, "06")
            .Em(111, Hoje6()).Em(117, E(t.documento, 10)).Em(147, Hoje6()).Em(153, Cents(t.valor, 13))
            .Em(175, "A").Em(176, Cents(t.tarifa, 13)).Em(189, Cents(0, 13)).Em(228, Cents(0, 13))
            .Em(241, Cents(0, 13)).Em(254, Cents(t.pago, 13)).Em(267, Cents(0, 13)).Em(280, Cents(0, 13))
            .Em(319, "00").Em(329, rtl::FormatDateTime("yyyymmdd", rtl::Date())).Em(395, Sequencia(++seq));
        r += d.s + "\r\n";
    }
    Linha t(400, ' ');
    t.Em(1, "92748").Em(6, D(b.codigo, 5)).Em(395, Sequencia(seq + 1));
    return r + t.s + "\r\n";
}

// Sicredi CNAB 240: the header's beneficiary code 033-037, the cooperative
// 054-057 (its posto is not in the file), the account 059-070 and its
// digit; segment T with wallet 1 at 058 and the nosso número at 038-046.
std::string RetornoSicredi240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(240);
    h.Em(1, "74800000").Em(18, "2").Em(19, b.cnpj).Em(33, D(b.codigo, 5)).Em(54, D(b.agencia, 4)).Em(58, " ")
        .Em(59, D(b.conta, 12)).Em(71, b.contaDigito).Em(73, E(b.nome, 30)).Em(103, E("SICREDI", 30))
        .Em(143, "2").Em(144, Hoje8()).Em(158, "000001").Em(164, "081");
    Linha lote(240);
    lote.Em(1, "74800011T01  040 2").Em(19, "0" + b.cnpj).Em(200, Hoje8());
    std::string r = h.s + "\r\n" + lote.s + "\r\n";
    int n = 0;
    for (const auto& t : titulos) {
        Linha st(240, ' ');
        st.Em(1, "7480001300000T 06").Em(9, rtl::Format("%.5d", {++n})).Em(18, D(b.agencia, 5))
            .Em(24, D(b.conta, 12)).Em(36, b.contaDigito).Em(38, NossoNumeroSicredi(b, t.nosso)).Em(58, "1")
            .Em(59, E(t.documento, 15)).Em(74, Hoje8()).Em(82, Cents(t.valor, 15)).Em(97, "74800000")
            .Em(106, E(t.documento, 25)).Em(131, "09").Em(133, "2").Em(134, "0" + b.cnpj)
            .Em(149, E("PAGADOR", 40)).Em(189, "0000000000").Em(199, Cents(t.tarifa, 15)).Em(214, "00");
        r += st.s + "\r\n" + SegmentoU("748", ++n, t) + "\r\n";
    }
    return r + Trailers240("748", n);
}

// Banrisul CNAB 400: the header's agency and beneficiary code (027-039);
// the eight-digit number followed by its two control digits at 063-072.
std::string RetornoBanrisul400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, D(b.agencia, 4) + D(b.codigo, 9)).Em(47, E(b.nome, 30))
        .Em(77, "041").Em(80, E("BANRISUL", 15)).Em(95, Hoje6()).Em(395, Sequencia(1));
    std::string r = h.s + "\r\n";
    int seq = 1;
    for (const auto& t : titulos) {
        Linha d(400, ' ');
        const std::string nn = D(t.nosso, 8);
        d.Em(1, "102").Em(4, b.cnpj).Em(18, D(b.agencia, 4) + D(b.codigo, 9)).Em(38, E(t.documento, 25))
            .Em(63, nn + DigitosBanrisul(nn)).Em(108, "1").Em(109, "06").Em(111, Hoje6())
            .Em(117, E(t.documento, 10)).Em(147, Hoje6()).Em(153, Cents(t.valor, 13)).Em(166, "041")
            .Em(176, Cents(t.tarifa, 13)).Em(189, Cents(0, 13)).Em(228, Cents(0, 13)).Em(241, Cents(0, 13))
            .Em(254, Cents(t.pago, 13)).Em(267, Cents(0, 13)).Em(280, Cents(0, 13)).Em(296, Hoje6())
            .Em(395, Sequencia(++seq));
        r += d.s + "\r\n";
    }
    Linha t(400, ' ');
    t.Em(1, "9201041").Em(395, Sequencia(seq + 1));
    return r + t.s + "\r\n";
}

// Inter CNAB 400: agency 0001 and the account with its digit at 024-037,
// wallet 112 at 087-089, the number the bank gave the title (eleven
// digits, 071-081) and the shop's own number echoed at 038-062.
std::string RetornoInter400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, E("", 20)).Em(47, E(b.nome, 30)).Em(77, "077")
        .Em(80, E("BANCO INTER", 15)).Em(95, Hoje6()).Em(395, Sequencia(1));
    std::string r = h.s + "\r\n";
    int seq = 1;
    for (const auto& t : titulos) {
        Linha d(400, ' ');
        d.Em(1, "102").Em(4, b.cnpj).Em(18, "000000").Em(24, "0001").Em(28, D(b.conta + b.contaDigito, 10))
            .Em(38, E(t.documento, 25)).Em(71, D(t.nosso, 11)).Em(87, "112").Em(90, "06").Em(92, Hoje6())
            .Em(98, E(t.documento, 10)).Em(119, Hoje6()).Em(125, Cents(t.valor, 13)).Em(138, "077")
            .Em(141, "0001").Em(160, Cents(t.pago, 13)).Em(173, Hoje6()).Em(182, E("PAGADOR", 40))
            .Em(227, "00012345678909").Em(395, Sequencia(++seq));
        r += d.s + "\r\n";
    }
    Linha t(400, ' ');
    t.Em(1, "9").Em(395, Sequencia(seq + 1));
    return r + t.s + "\r\n";
}

// ---- The shop's side ------------------------------------------------------------------------

struct TBancoDaLoja {
    const char* nome;   // sample name
    const char *banco, *nomeBanco;
    const char *agencia, *agenciaDigito, *numero, *numeroDigito, *cedente, *cedenteDigito;
    const char* carteira;
    int padrao;
    int formato;   // of the remittance: 1 CNAB240, 2 CNAB400
    std::function<std::string(const TBeneficiarioBanco&, const std::vector<TTituloBanco>&)> retorno;
    // How the bank keeps the account (the agency without its posto ...).
    TBeneficiarioBanco beneficiario;
    // The bank gives its own numbers: the return carries these for the titles.
    bool numeroDoBanco = false;
};

const std::vector<TBancoDaLoja>& BancosDaLoja() {
    static const std::vector<TBancoDaLoja> bancos = {
        {"santander-cnab400-carteira-101", "033", "BANCO SANTANDER", "3421", "0", "130001234", "5", "1234567", "",
         "101", 0, 2, RetornoSantander400, {"", "", "3421", "0", "130001234", "5", "1234567"}},
        {"santander-cnab240-carteira-101", "033", "BANCO SANTANDER", "3421", "0", "130001234", "5", "1234567", "",
         "101", 0, 1, RetornoSantander240, {"", "", "3421", "0", "130001234", "5", "1234567"}},
        {"sicredi-cnab400-carteira-A", "748", "SICREDI", "071002", "", "54321", "7", "12345", "", "1", 0, 2,
         RetornoSicredi400, {"", "", "0710", "02", "54321", "7", "12345"}},
        {"sicredi-cnab240-agencia-e-posto", "748", "SICREDI", "071002", "", "54321", "7", "12345", "", "1", 0, 1,
         RetornoSicredi240, {"", "", "0710", "02", "54321", "7", "12345"}},
        {"banrisul-cnab400", "041", "BANRISUL", "1102", "", "0612345", "8", "123456789", "", "1", 0, 2,
         RetornoBanrisul400, {"", "", "1102", "", "0612345", "8", "123456789"}},
        {"inter-cnab400-carteira-112", "077", "BANCO INTER", "0001", "9", "1234567", "8", "7654321", "", "112", 0, 2,
         RetornoInter400, {"", "", "0001", "9", "1234567", "8", "7654321"}, true},
    };
    return bancos;
}

class RetornoDeCadaBanco : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
        pasta = db::test::TempFolder() + "/retorno-de-cada-banco/remessas/";
        retornos = db::test::TempFolder() + "/retorno-de-cada-banco/retornos/";
        rtl::ForceDirectories(pasta);
        rtl::ForceDirectories(retornos);
        Parametros().SetDiretorioRemessa(pasta);
        RegistrarRelogioLojaDaEmpresa();
        AcertarRelogioLoja(*bd);
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        TesteFinanceiro::TearDown();
    }
    // A database of the shop as it starts with this bank: the company, a
    // client with its address, two receivables due in a week.
    void NovaLoja() {
        Executar(*bd,
                 {"delete from REMESSA_BOLETOS", "delete from REMESSA", "delete from BOLETOS_RECEBER",
                  "delete from BOLETOS_BANCARIOS", "delete from RECEBIMENTOS", "delete from MOVCONTAS",
                  "delete from RECEBER", "delete from CARTEIRAS_BANCARIAS",
                  "delete from CONFIGURACAO where NOME starting with 'remessa.' or NOME starting with 'retorno.'",
                  "update or insert into CIDADES (CODIGO, CIDADE, UF, IBGE) values (9001, 'PORTO ALEGRE', 'RS', "
                  "4314902) matching (CODIGO)",
                  "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9001, "
                  "'RUA A', '10', 'CENTRO', '90.000-100', 9001) matching (ID)",
                  "update PESSOAS set ENDERECO = 9001 where CODIGO = 501",
                  "update or insert into PARAMETROS (EMPRESA, NOMEEMPRESA, RAZAOSOCIAL, CNPJ, ENDERECO) values "
                  "(1, 'COMERCIO AVILA', 'COMERCIO AVILA LTDA', '11.222.333/0001-81', 9001) matching (EMPRESA)"});
        for (const auto& f : Arquivos()) rtl::DeleteFile(f);
        const rtl::TDateTime vencimento = std::floor(rtl::Date()) + 7;
        for (const auto& [numdoc, valor] : {std::pair<const char*, const char*>{"NF1", "150.75"}, {"NF2", "99.90"}})
            Executar(*bd, {rtl::Format("insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, "
                                       "VALOR, FORMAPAGTO) values ('%s', '%s', 0, 501, '%s', %s, 6)",
                                       {std::string(numdoc), rtl::FormatDateTime("yyyy-mm-dd", rtl::Date()),
                                        rtl::FormatDateTime("yyyy-mm-dd", vencimento), std::string(valor)})});
    }
    // The account as the shop types it in the bank-account register, with its wallet.
    int RegistrarConta(const TBancoDaLoja& b) {
        Executar(*bd, {rtl::Format("update or insert into BANCOS (NUMBANCO, NOME) values ('%s', '%s') "
                                   "matching (NUMBANCO)",
                                   {std::string(b.banco), std::string(b.nomeBanco)})});
        auto dm = teste::NovoModulo<TDMContas>(*bd);
        dm->Novo();
        auto& t = dm->TabelaPrincipal;
        t.FieldByName("DESCRICAO")->SetAsString(std::string("CONTA ") + b.nomeBanco);
        t.FieldByName("NUMBANCO")->SetAsString(b.banco);
        t.FieldByName("AGENCIA")->SetAsString(b.agencia);
        t.FieldByName("AGENCIADIGITO")->SetAsString(b.agenciaDigito);
        t.FieldByName("NUMERO")->SetAsString(b.numero);
        t.FieldByName("NUMERODIGITO")->SetAsString(b.numeroDigito);
        t.FieldByName("CODCEDENTE")->SetAsString(b.cedente);
        t.FieldByName("CODCEDENTEDIGITO")->SetAsString(b.cedenteDigito);
        dm->TabelaDetalhe.Append();
        dm->TabelaDetalhe.FieldByName("CARTEIRA")->SetAsString(b.carteira);
        dm->TabelaDetalhe.FieldByName("PADRAO")->SetAsInteger(b.padrao);
        dm->TabelaDetalhe.Post();
        EXPECT_TRUE(dm->Gravar());
        return std::stoi(Texto(rtl::Format("select max(CODIGO) from CONTAS where NUMBANCO = '%s' and NUMERO = '%s'",
                                           {std::string(b.banco), std::string(b.numero)})));
    }
    // Boletos of the open receivables, and a remittance of them to save.
    auto EmitirEPrepararRemessa(int conta, const TBancoDaLoja& b) {
        const TCarteiraBoleto carteira{conta, b.carteira, b.padrao, ""};
        {
            auto dm = teste::NovoModulo<TDMBoleto>(*bd);
            dm->AbrirSelecao();
            EXPECT_EQ(dm->SelecionarTitulos({}), 2);
            rtl::TStringList instrucoes;
            EXPECT_EQ(dm->GerarBoletos(carteira, 1, instrucoes, "PAGÁVEL EM QUALQUER BANCO", 0, "DM"), 2);
        }
        auto r = teste::NovoModulo<TDMRemessa>(*bd);
        r->NovaRemessa(conta, b.carteira);
        r->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->SetAsInteger(b.formato);
        EXPECT_EQ(r->AdicionarBoletos({}), 2);
        return r;
    }
    // Boletos of the open receivables, and their remittance written.
    std::string EmitirERemeter(int conta, const TBancoDaLoja& b) {
        auto r = EmitirEPrepararRemessa(conta, b);
        dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
        EXPECT_TRUE(r->Gravar());
        const auto lista = Arquivos();
        EXPECT_EQ(lista.size(), 1u);
        if (lista.empty()) return {};
        rtl::teste::GuardarAmostraArquivo("boleto/remessa", std::string(b.nome) + ".rem", lista.front());
        return lista.front();
    }
    std::vector<std::string> Arquivos() {
        rtl::TFindOptions o;
        o.FullPaths = true;
        return rtl::FindFiles(pasta, "*", o);
    }
    // The return window's road: read, find the account, process (on the
    // account the user chooses when none is found).
    int Processar(const std::string& caminho, int daLoja, std::vector<std::string>* avisos = nullptr) {
        TDMTratarRetorno dm(bd);
        dm.LerArquivoRetorno(caminho);
        const int conta = dm.LocalizarConta();
        dm.Processar(conta != 0 ? conta : daLoja);
        if (avisos) *avisos = dm.Avisos();
        return conta;
    }
    std::string T(const std::string& sql) { return Texto(sql); }
    std::string pasta, retornos;
};

// Each bank and format: its titles found and settled once at what the payer
// paid (the whole of NF1, 60,00 of NF2's 99,90), a number the shop never
// issued left alone, and a second read booking nothing.
TEST_F(RetornoDeCadaBanco, CadaBancoLiquidaOsSeusTitulosUmaVez) {
    for (const TBancoDaLoja& b : BancosDaLoja()) {
        SCOPED_TRACE(b.nome);
        std::printf("[ banco ] %s\n", b.nome);
        NovaLoja();
        const int conta = RegistrarConta(b);
        ASSERT_NE(EmitirERemeter(conta, b), "");
        std::vector<TTituloBanco> titulos;
        long long bancario = 31000;
        for (const auto& l : rtl::SplitString(T("select list(NUMERO_DOCUMENTO || ':' || NOSSO_NUMERO, ' ') from "
                                                "(select * from BOLETOS_BANCARIOS order by ID)"),
                                              " ")) {
            const auto p = l.find(':');
            TTituloBanco t;
            t.documento = l.substr(0, p);
            t.nosso = b.numeroDoBanco ? std::to_string(++bancario) : l.substr(p + 1);
            t.valor = t.documento == "NF1" ? 15075 : 9990;
            t.pago = t.documento == "NF1" ? 15075 : 6000;
            t.tarifa = 190;
            titulos.push_back(t);
        }
        ASSERT_EQ(titulos.size(), 2u);
        titulos.push_back({"77777", "XX9", 5000, 5000, 190});   // a title of another shop's file
        TBeneficiarioBanco ben = b.beneficiario;
        ben.cnpj = "11222333000181";
        ben.nome = "COMERCIO AVILA LTDA";
        const std::string conteudo = b.retorno(ben, titulos);
        const std::string caminho = retornos + b.nome + ".ret";
        rtl::WriteFileBytes(caminho, conteudo);
        rtl::teste::GuardarAmostra("boleto/retorno", std::string(b.nome) + ".ret", conteudo);

        std::vector<std::string> avisos;
        EXPECT_EQ(Processar(caminho, conta, &avisos), conta) << "the account found from the file";
        EXPECT_EQ(T("select list(R.NUMDOC || ':' || R.SITUACAO || ':' || coalesce(RC.VALORREC, 0), ' ') from (select * "
                    "from RECEBER order by NUMDOC) R left join RECEBIMENTOS RC on RC.NUMDOC = R.NUMDOC"),
                  "NF1:1:150.7500 NF2:0:60.0000");
        EXPECT_EQ(avisos.size(), 1u) << "the short payment told";
        EXPECT_EQ(Processar(caminho, conta, &avisos), conta);
        EXPECT_EQ(T("select count(*) || ':' || sum(VALORREC) from RECEBIMENTOS"), "2:210.7500") << "read again";
        EXPECT_EQ(avisos.size(), 0u) << "nothing booked, nothing to tell";
    }
}

// A Sicredi account typed with the cooperative alone (no posto): the
// layout needs the posto beside it, and the refusal names the account whose
// agency lacks it; no file is written.
TEST_F(RetornoDeCadaBanco, RemessaRecusadaNomeiaAConta) {
    const TBancoDaLoja b{"sicredi-sem-posto", "748", "SICREDI", "0710", "", "54321", "7", "12345", "", "1", 0, 1,
                         nullptr, {}};
    NovaLoja();
    auto r = EmitirEPrepararRemessa(RegistrarConta(b), b);
    dialogs->ExpectMessage("Dígito da agência não informado (conta 54321-7, agência 0710 do banco 748 - ", ui::mrOk,
                           ui::mtError);
    EXPECT_FALSE(r->Gravar());
    EXPECT_EQ(Arquivos().size(), 0u);
    EXPECT_EQ(T("select count(*) from REMESSA"), "0");
}

// "(automático)", the remittance's default format, is the format the bank
// has: CNAB 400 for Inter (the engine's layout) and Safra (the legacy
// pack's unit), which take no CNAB 240.
TEST_F(RetornoDeCadaBanco, AutomaticoEscolheOFormatoQueOBancoTem) {
    const TBancoDaLoja bancos[] = {
        {"inter-automatico", "077", "BANCO INTER", "0001", "9", "1234567", "8", "7654321", "", "112", 0, 0, nullptr, {}},
        {"safra-automatico", "422", "BANCO SAFRA", "1234", "5", "123456", "7", "", "", "1", 0, 0, nullptr, {}},
    };
    for (const TBancoDaLoja& b : bancos) {
        SCOPED_TRACE(b.nome);
        NovaLoja();
        const std::string arquivo = EmitirERemeter(RegistrarConta(b), b);
        ASSERT_NE(arquivo, "");
        const auto registros = teste::Registros(rtl::ReadFileBytes(arquivo));
        ASSERT_GE(registros.size(), 4u);
        for (const auto& r : registros) EXPECT_EQ(r.size(), 400u);
        EXPECT_EQ(registros[0].substr(76, 3), b.banco);
    }
}

}  // namespace
