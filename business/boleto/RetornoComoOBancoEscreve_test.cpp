// A shop registers its account and wallet as its bank printed them on the
// contract, issues five boletos and sends their remittance; the bank's return
// comes back, written here position by position from the bank's own layout:
// one title paid in full, one paid short, one paid late with interest and
// fine, one written off, one refused, the first line sent twice and a title
// the shop never issued. Read through the return window's calls, each title
// must end as the bank says, by value, and a second read must book nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "business/boleto/BoletoDados.h"
#include "business/boleto/RemessaDados.h"
#include "business/boleto/TratarRetornoDados.h"
#include "business/finance/ContasDados.h"
#include "business/finance/FinanceiroTeste.h"
#include "business/finance/ServicosFinanceiro.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;

namespace {
// (its own names: a unity batch may join this file with another bank test's)
namespace como_o_banco {

// ---- The bank's side ---------------------------------------------------------------------

// A record of fixed width, blank (or zero) filled, written by 1-based position.
class TRegistro {
public:
    explicit TRegistro(size_t n, char fundo = ' ') : s_(n, fundo) {}
    // Left-aligned text, cut or blank-padded to `n`.
    TRegistro& A(size_t de, size_t n, const std::string& v) {
        std::string t = v.substr(0, std::min(v.size(), n));
        t.resize(n, ' ');
        s_.replace(de - 1, n, t);
        return *this;
    }
    // A number right-aligned, zero-padded to `n`.
    TRegistro& N(size_t de, size_t n, const std::string& v) {
        std::string t = v.size() >= n ? v.substr(v.size() - n) : std::string(n - v.size(), '0') + v;
        s_.replace(de - 1, n, t);
        return *this;
    }
    TRegistro& N(size_t de, size_t n, long long v) { return N(de, n, std::to_string(v)); }
    const std::string& Texto() const { return s_; }

private:
    std::string s_;
};

// What the bank says of one title; amounts in cents.
struct TOcorrenciaBanco {
    enum TQue { Pago, Baixado, Recusado, Confirmado } que = Pago;
    std::string documento;   // the shop's number, as the bank echoes it
    std::string nosso;       // the boleto's "nosso número" (its digits)
    std::string seu;         // the shop's own number of the remittance, where the bank echoes it
    long long valor = 0, pago = 0, juros = 0, multa = 0, tarifa = 0;
};

// The shop as its bank's contract names it.
struct TContratoBanco {
    std::string cnpj = "11222333000181", nome = "COMERCIO AVILA LTDA";
    std::string agencia{}, agenciaDv{}, conta{}, contaDv{}, codigo{}, codigoDv{}, convenio{};
};

// The bank's return of the titles it was told of by the remittance given.
using TMontarRetorno =
    std::function<std::string(const TContratoBanco&, const std::vector<TOcorrenciaBanco>&, const std::string&)>;

// Paid the day before yesterday, credited yesterday (the shop reads it today).
double DiaPago() { return std::floor(rtl::Date()) - 2; }
double DiaCredito() { return std::floor(rtl::Date()) - 1; }
double DiaVencimento() { return std::floor(rtl::Date()) + 10; }
std::string Ddmmaa(double d) { return rtl::FormatDateTime("ddmmyy", d); }
std::string Ddmmaaaa(double d) { return rtl::FormatDateTime("ddmmyyyy", d); }
std::string Aaaammdd(double d) { return rtl::FormatDateTime("yyyymmdd", d); }

// Sum of the digits by the weights 2, 3 ... `ate`, from the right.
int Modulo11(const std::string& n, int ate) {
    int s = 0, p = 2;
    for (size_t i = n.size(); i-- > 0;) {
        s += (n[i] - '0') * p;
        p = p >= ate ? 2 : p + 1;
    }
    return s % 11;
}

// Santander CNAB 400 (wallet 101 sent as the collection code "5"): the
// agency 18-21, the account 22-29 and 384 with its digit at 385, the
// beneficiary code in the header's 109-117, the seven-digit number and its
// check digit at 63-70; the fine at 202-214, the interest at 267-279 and
// what was received at 254-266; refusals tell how many reasons at 135-136
// and each reason in three digits from 137.
std::string Santander400(const TContratoBanco& c, const std::vector<TOcorrenciaBanco>& t, const std::string&) {
    std::string f = TRegistro(400)
                        .A(1, 19, "02RETORNO01COBRANCA").N(27, 4, c.agencia).N(31, 8, c.conta)
                        .A(47, 30, c.nome).N(77, 3, "33").A(80, 15, "SANTANDER").A(95, 6, Ddmmaa(DiaCredito()))
                        .N(109, 9, c.codigo).N(392, 3, 7).N(395, 6, 1).Texto() + "\r\n";
    int seq = 1;
    const std::string conta = std::string(9 - std::min<size_t>(9, c.conta.size()), '0') + c.conta;
    for (const auto& o : t) {
        const std::string nn = std::string(7 - o.nosso.size(), '0') + o.nosso;
        const int r = Modulo11(nn, 9);
        const char* cod = o.que == o.Pago ? "06" : o.que == o.Baixado ? "09" : "03";
        TRegistro d(400);
        d.A(1, 1, "1").N(2, 2, 2).N(4, 14, c.cnpj).N(18, 4, c.agencia).A(22, 8, conta.substr(0, 8))
            .A(30, 8, conta.substr(0, 8)).A(38, 25, o.documento).A(63, 7, nn).N(70, 1, r <= 1 ? 0 : 11 - r)
            .A(108, 1, "5").A(109, 2, cod).A(111, 6, Ddmmaa(DiaPago())).A(117, 10, o.documento)
            .N(135, 2, o.que == o.Recusado ? 1 : 0).A(137, 9, o.que == o.Recusado ? "004" : "")
            .A(147, 6, Ddmmaa(DiaVencimento())).N(153, 13, o.valor).N(166, 3, 33).N(169, 5, 3421).A(174, 2, "01")
            .N(176, 13, o.tarifa).N(189, 13, 0).N(202, 13, o.multa).N(215, 13, 0).N(228, 13, 0).N(241, 13, 0)
            .N(254, 13, o.pago).N(267, 13, o.juros).N(280, 13, 0).A(294, 1, "N")
            .A(296, 6, o.que == o.Pago ? Ddmmaa(DiaCredito()) : "000000").A(302, 36, "MARIA PAGADORA")
            .A(384, 1, conta.substr(8)).A(385, 1, c.contaDv).N(395, 6, ++seq);
        f += d.Texto() + "\r\n";
    }
    return f + TRegistro(400).A(1, 1, "9").N(395, 6, ++seq).Texto() + "\r\n";
}

// Bradesco CNAB 400: the company's code in the header's 27-46, per title the
// wallet 22-24, agency 25-29, account 30-36 and its digit at 37, the
// eleven-digit number and its check digit (modulo 11 over the wallet and
// the number, weights 2 to 7, "P" for a remainder of 1) at 71-82, what was
// paid at 254-266 and the interest and fine at 267-279; a refusal's reasons
// at 319-328, left blank where the bank gives none.
std::string Bradesco400(const TContratoBanco& c, const std::vector<TOcorrenciaBanco>& t, const std::string&) {
    std::string f = TRegistro(400)
                        .A(1, 19, "02RETORNO01COBRANCA").N(27, 20, c.convenio).A(47, 30, c.nome).N(77, 3, 237)
                        .A(80, 15, "BRADESCO").A(95, 6, Ddmmaa(DiaCredito())).A(101, 8, "01600000").N(109, 5, 31)
                        .A(380, 6, Ddmmaa(DiaCredito())).N(395, 6, 1).Texto() + "\r\n";
    int seq = 1;
    for (const auto& o : t) {
        const std::string nn = std::string(11 - o.nosso.size(), '0') + o.nosso;
        const int r = Modulo11("09" + nn, 7);
        const char* cod = o.que == o.Pago ? "06" : o.que == o.Baixado ? "10" : "03";
        TRegistro d(400, '0');
        d.A(1, 1, "1").N(2, 2, 2).N(4, 14, c.cnpj).N(22, 3, 9).N(25, 5, c.agencia).N(30, 7, c.conta)
            .A(37, 1, c.contaDv).A(38, 25, o.documento).A(71, 11, nn).A(82, 1, r == 0 ? "0" : r == 1 ? "P" : std::to_string(11 - r))
            .A(105, 1, " ").A(108, 1, "9").A(109, 2, cod).A(111, 6, Ddmmaa(DiaPago())).A(117, 10, o.documento)
            .A(127, 20, nn).A(147, 6, Ddmmaa(DiaVencimento())).N(153, 13, o.valor).N(166, 3, 237).N(169, 5, 321)
            .A(174, 2, "01").N(176, 13, o.tarifa).N(254, 13, o.pago).N(267, 13, o.juros + o.multa).A(293, 2, "  ")
            .A(295, 1, " ").A(296, 6, o.que == o.Pago ? Ddmmaa(DiaCredito()) : "000000").A(302, 3, "   ")
            .A(305, 10, "").A(315, 4, "    ").A(319, 10, "").A(329, 40, "").A(369, 2, "  ").A(371, 10, "")
            .A(381, 14, "").N(395, 6, ++seq);
        f += d.Texto() + "\r\n";
    }
    return f + TRegistro(400).A(1, 7, "9201237").N(395, 6, ++seq).Texto() + "\r\n";
}

// Sicredi's number: the year, the generation byte 2, five digits and a
// modulo-11 digit (weights 2 to 9) over the cooperative, the posto, the
// beneficiary code and those; 10 and 11 give 0.
std::string NossoNumeroSicredi(const TContratoBanco& c, const std::string& seq) {
    const std::string base = rtl::FormatDateTime("yy", rtl::Date()) + "2" + std::string(5 - seq.size(), '0') + seq;
    const int d = 11 - Modulo11(c.agencia + c.agenciaDv + c.codigo + base, 9);
    return base + std::to_string(d > 9 ? 0 : d);
}

// Sicredi CNAB 400: the beneficiary code in the header's 27-31 and the
// date at 95-102 (yyyymmdd); per title the wallet "A" at 14, the number at
// 48-56, the amounts from 153 (interest and fine together at 267-279),
// reasons at 319-328 and the credit date at 329-336.
std::string Sicredi400(const TContratoBanco& c, const std::vector<TOcorrenciaBanco>& t, const std::string&) {
    std::string f = TRegistro(400)
                        .A(1, 19, "02RETORNO01COBRANCA").N(27, 5, c.codigo).N(32, 14, c.cnpj).N(77, 3, 748)
                        .A(80, 15, "SICREDI").A(95, 8, Aaaammdd(DiaCredito())).N(111, 7, 12).A(390, 5, "2.00")
                        .N(395, 6, 1).Texto() + "\r\n";
    int seq = 1;
    for (const auto& o : t) {
        const char* cod = o.que == o.Pago ? "06" : o.que == o.Baixado ? "09" : "03";
        TRegistro d(400);
        d.A(1, 1, "1").A(14, 1, "A").A(15, 1, "A").A(16, 1, "A").A(48, 15, NossoNumeroSicredi(c, o.nosso))
            .A(109, 2, cod).A(111, 6, Ddmmaa(DiaPago())).A(117, 10, o.documento)
            .A(147, 6, Ddmmaa(DiaVencimento())).N(153, 13, o.valor).A(175, 1, "A").N(176, 13, o.tarifa)
            .N(189, 13, 0).N(228, 13, 0).N(241, 13, 0).N(254, 13, o.pago).N(267, 13, o.juros + o.multa)
            .N(280, 13, 0).A(295, 1, " ").A(319, 10, o.que == o.Recusado ? "0100000000" : "0000000000")
            .A(329, 8, o.que == o.Pago ? Aaaammdd(DiaCredito()) : "00000000").N(395, 6, ++seq);
        f += d.Texto() + "\r\n";
    }
    return f + TRegistro(400).A(1, 4, "9074").N(5, 3, 748).N(8, 5, c.codigo).N(395, 6, ++seq).Texto() + "\r\n";
}

// Banrisul's control pair: a modulo-10 digit (weights 2, 1, products'
// digits summed), then a modulo-11 digit (weights 2 to 7) over the number
// and the first; a remainder of 1 adds one to the first and is done again.
std::string DigitosBanrisul(const std::string& nn) {
    int s = 0;
    for (size_t i = nn.size(), p = 2; i-- > 0; p = 3 - p) {
        const int v = (nn[i] - '0') * static_cast<int>(p);
        s += v / 10 + v % 10;
    }
    int d1 = s % 10 == 0 ? 0 : 10 - s % 10;
    for (;;) {
        const int r = Modulo11(nn + std::to_string(d1), 7);
        if (r != 1) return std::to_string(d1) + std::to_string(r == 0 ? 0 : 11 - r);
        d1 = d1 == 9 ? 0 : d1 + 1;
    }
}

// Banrisul CNAB 400: the agency and the beneficiary code in the header's
// 27-39; per title the code again at 18-30, the eight-digit number with
// its two control digits at 63-72, the wallet at 108, the amounts from
// 153, the reasons of a refusal at 383-392.
std::string Banrisul400(const TContratoBanco& c, const std::vector<TOcorrenciaBanco>& t, const std::string&) {
    std::string codigo;
    for (char ch : c.agencia + c.codigo)
        if (ch >= '0' && ch <= '9') codigo += ch;
    std::string f = TRegistro(400)
                        .A(1, 19, "02RETORNO01COBRANCA").A(27, 13, codigo).A(47, 30, c.nome).N(77, 3, 41)
                        .A(80, 15, "BANRISUL").A(95, 6, Ddmmaa(DiaCredito())).N(395, 6, 1).Texto() + "\r\n";
    int seq = 1;
    for (const auto& o : t) {
        const std::string nn = std::string(8 - o.nosso.size(), '0') + o.nosso;
        const char* cod = o.que == o.Pago ? "06" : o.que == o.Baixado ? "09" : "03";
        TRegistro d(400);
        d.A(1, 1, "1").N(2, 2, 2).N(4, 14, c.cnpj).A(18, 13, codigo).A(38, 25, o.documento)
            .A(63, 10, nn + DigitosBanrisul(nn)).A(108, 1, "1").A(109, 2, cod).A(111, 6, Ddmmaa(DiaPago()))
            .A(117, 10, o.documento).A(147, 6, Ddmmaa(DiaVencimento())).N(153, 13, o.valor).N(166, 3, 41)
            .N(169, 4, 1102).A(174, 2, "01").N(176, 13, o.tarifa).N(189, 13, 0).N(202, 13, 0).N(215, 13, 0)
            .N(228, 13, 0).N(241, 13, 0).N(254, 13, o.pago).N(267, 13, o.juros + o.multa).N(280, 13, 0)
            .A(296, 6, o.que == o.Pago ? Ddmmaa(DiaCredito()) : "000000").A(302, 40, "MARIA PAGADORA")
            .A(383, 10, o.que == o.Recusado ? "13" : "").N(395, 6, ++seq);
        f += d.Texto() + "\r\n";
    }
    return f + TRegistro(400).A(1, 4, "9201").N(5, 3, 41).N(395, 6, ++seq).Texto() + "\r\n";
}

// Inter CNAB 400 (wallet 112, the bank numbers the titles): the agency at
// 24-27 and the account with its digit at 28-37, the shop's own number it
// was sent echoed at 38-62, the bank's eleven-digit number at 71-81, the
// wallet at 87-89, the occurrence at 90-91, what was received at 160-172
// and the credit date at 173-178; a refusal's reason in words at 241.
std::string Inter400(const TContratoBanco& c, const std::vector<TOcorrenciaBanco>& t, const std::string&) {
    std::string f = TRegistro(400)
                        .A(1, 19, "02RETORNO01COBRANCA").A(47, 30, c.nome).N(77, 3, 77).A(80, 15, "INTER")
                        .A(95, 6, Ddmmaa(DiaCredito())).N(395, 6, 1).Texto() + "\r\n";
    int seq = 1;
    for (const auto& o : t) {
        const char* cod = o.que == o.Pago ? "06" : o.que == o.Baixado ? "07" : o.que == o.Confirmado ? "02" : "03";
        TRegistro d(400);
        d.A(1, 1, "1").N(2, 2, 2).N(4, 14, c.cnpj).N(24, 4, c.agencia).N(28, 9, c.conta).A(37, 1, c.contaDv)
            .A(38, 25, o.seu).A(71, 11, std::string(11 - o.nosso.size(), '0') + o.nosso).A(87, 3, "112")
            .A(90, 2, cod).A(92, 6, Ddmmaa(DiaPago())).A(98, 10, o.documento).A(119, 6, Ddmmaa(DiaVencimento()))
            .N(125, 13, o.valor).N(138, 3, 77).N(141, 4, 1).N(160, 13, o.pago)
            .A(173, 6, o.que == o.Pago ? Ddmmaa(DiaCredito()) : "000000").A(182, 40, "MARIA PAGADORA")
            .A(227, 14, "12345678909").A(241, 140, o.que == o.Recusado ? "CEP DO PAGADOR INVALIDO" : "")
            .N(395, 6, ++seq);
        f += d.Texto() + "\r\n";
    }
    return f + TRegistro(400).A(1, 4, "9207").N(395, 6, ++seq).Texto() + "\r\n";
}

// Santander CNAB 240 (its own places of the frame): the header's agency at
// 33-37, account 38-47, beneficiary code 53-61; segment T with the twelve
// digits and check digit at 41-53, the wallet 101's collection code "5" at
// 54, the shop's number at 55-69 and 101-125, the tariff at 194-208;
// segment U with interest and fine (18-32), what was paid (78-92), the net
// credit (93-107) and the occurrence and credit dates (138-153).
std::string Santander240(const TContratoBanco& c, const std::vector<TOcorrenciaBanco>& t, const std::string&) {
    std::string f = TRegistro(240)
                        .A(1, 8, "03300000").N(17, 1, 2).N(18, 15, c.cnpj).N(33, 4, c.agencia).N(37, 1, c.agenciaDv)
                        .N(38, 9, c.conta).A(47, 1, c.contaDv).N(53, 9, c.codigo).A(73, 30, c.nome)
                        .A(103, 30, "BANCO SANTANDER").N(143, 1, 2).A(144, 8, Ddmmaaaa(DiaCredito())).N(158, 6, 21)
                        .A(164, 3, "040").Texto() + "\r\n";
    f += TRegistro(240).A(1, 11, "03300011T01").A(14, 3, "030").N(17, 1, 2).N(18, 15, c.cnpj).N(33, 9, c.codigo)
             .N(54, 4, c.agencia).N(58, 1, c.agenciaDv).N(59, 9, c.conta).A(68, 1, c.contaDv).A(74, 30, c.nome)
             .Texto() + "\r\n";
    int n = 0;
    for (const auto& o : t) {
        const std::string nn = std::string(12 - o.nosso.size(), '0') + o.nosso;
        const int r = Modulo11(nn, 9);
        const char* cod = o.que == o.Pago ? "06" : o.que == o.Baixado ? "09" : "03";
        f += TRegistro(240)
                 .A(1, 8, "03300013").N(9, 5, ++n).A(14, 1, "T").A(16, 2, cod).N(18, 4, c.agencia)
                 .N(22, 1, c.agenciaDv).N(23, 9, c.conta).A(32, 1, c.contaDv).A(41, 12, nn).N(53, 1, r <= 1 ? 0 : 11 - r)
                 .A(54, 1, "5").A(55, 15, o.documento).A(70, 8, Ddmmaaaa(DiaVencimento())).N(78, 15, o.valor)
                 .N(93, 3, 33).N(96, 4, 3421).N(100, 1, 0).A(101, 25, o.documento).N(126, 2, 9).N(128, 1, 1)
                 .N(129, 15, "12345678909").A(144, 40, "MARIA PAGADORA").N(184, 10, 0).N(194, 15, o.tarifa)
                 .A(209, 10, o.que == o.Recusado ? "4800000000" : "0000000000").Texto() + "\r\n";
        const long long liquido = o.que == o.Pago ? o.pago - o.tarifa : 0;
        f += TRegistro(240, '0')
                 .A(1, 8, "03300013").N(9, 5, ++n).A(14, 1, "U").A(15, 1, " ").A(16, 2, cod).N(18, 15, o.juros + o.multa)
                 .N(78, 15, o.pago).N(93, 15, liquido).A(138, 8, Ddmmaaaa(DiaPago()))
                 .A(146, 8, o.que == o.Pago ? Ddmmaaaa(DiaCredito()) : "00000000").A(154, 4, "    ")
                 .A(181, 60, "").Texto() + "\r\n";
    }
    f += TRegistro(240).A(1, 8, "03300015").N(18, 6, n + 2).Texto() + "\r\n";
    return f + TRegistro(240).A(1, 8, "03399999").N(18, 6, 1).N(24, 6, n + 4).Texto() + "\r\n";
}

// What a CNAB 240 remittance told the bank of each title, by the shop's
// number: its segment P's title identification (038-057), wallet (058),
// document number (063-077) and the shop's own use field (196-220), which
// the bank echoes in segment T where the shop numbers its titles.
struct TTituloRemetido {
    std::string nossoCampo, carteira, documento, empresa;
};
std::vector<TTituloRemetido> TitulosRemetidos240(const std::string& remessa) {
    std::vector<TTituloRemetido> r;
    for (size_t i = 0; i + 240 <= remessa.size();) {
        const std::string l = remessa.substr(i, 240);
        if (l[7] == '3' && l[13] == 'P')
            r.push_back({l.substr(37, 20), l.substr(57, 1), l.substr(62, 15), l.substr(195, 25)});
        const size_t fim = remessa.find('\n', i);
        if (fim == std::string::npos) break;
        i = fim + 1;
    }
    return r;
}

// The FEBRABAN CNAB 240 return: the file header with the bank's own
// beneficiary identification (033-052), the agency 053-058 and the account
// 059-071 with their digits; the lot header; per title a segment T echoing
// what segment P sent of the title and a segment U with interest and fine
// (018-032), what was paid (078-092), the net credit (093-107) and the
// occurrence and credit dates; the lot and file trailers counting their
// records.
struct TBanco240 {
    const char *banco, *nome, *versao, *versaoLote;
    // 033-052 of the header, as the bank fills it from its contract.
    std::function<std::string(const TContratoBanco&)> identificacao;
    // The codes of write-off and refusal, and a refusal's reason.
    const char *baixa = "09", *recusa = "03", *motivo = "08";
    // What the bank writes of its own over the header's frame, and over a
    // segment T's (given what segment P sent).
    std::function<void(TRegistro&, const TContratoBanco&)> cabecalho = nullptr;
    std::function<void(TRegistro&, const TContratoBanco&, const TTituloRemetido&)> segmentoT = nullptr;
};

std::string Febraban240(const TBanco240& b, const TContratoBanco& c, const std::vector<TOcorrenciaBanco>& t,
                        const std::vector<TTituloRemetido>& remetidos) {
    const std::string banco = b.banco;
    const std::string id = b.identificacao(c);
    TRegistro h = TRegistro(240)
                        .A(1, 3, banco).N(4, 4, 0).N(8, 1, 0).N(18, 1, 2).N(19, 14, c.cnpj).A(33, 20, id)
                        .N(53, 5, c.agencia).A(58, 1, c.agenciaDv).N(59, 12, c.conta).A(71, 1, c.contaDv)
                        .A(73, 30, c.nome).A(103, 30, b.nome).N(143, 1, 2).A(144, 8, Ddmmaaaa(DiaCredito()))
                        .A(152, 6, "071500").N(158, 6, 35).A(164, 3, b.versao).N(167, 5, 1600);
    if (b.cabecalho) b.cabecalho(h, c);
    std::string f = h.Texto() + "\r\n";
    f += TRegistro(240)
             .A(1, 3, banco).N(4, 4, 1).A(8, 1, "1").A(9, 1, "T").A(10, 2, "01").A(14, 3, b.versaoLote).N(18, 1, 2)
             .N(19, 15, c.cnpj).A(34, 20, id).N(54, 5, c.agencia).A(59, 1, c.agenciaDv).N(60, 12, c.conta)
             .A(72, 1, c.contaDv).A(74, 30, c.nome).N(184, 8, 35).A(192, 8, Ddmmaaaa(DiaCredito()))
             .A(200, 8, Ddmmaaaa(DiaCredito())).Texto() + "\r\n";
    int n = 0;
    for (const auto& o : t) {
        TTituloRemetido p{std::string(20, ' '), "1", o.documento, o.documento};
        for (const auto& r : remetidos)
            if (rtl::Trim(r.documento) == o.documento) p = r;
        if (o.documento == "OUTRA") p.nossoCampo = TRegistro(20).N(1, 17, "98765").Texto();
        const char* cod = o.que == o.Pago ? "06" : o.que == o.Baixado ? b.baixa : b.recusa;
        TRegistro st(240);
        st.A(1, 3, banco).N(4, 4, 1).A(8, 1, "3").N(9, 5, ++n).A(14, 1, "T").A(16, 2, cod).N(18, 5, c.agencia)
            .A(23, 1, c.agenciaDv).N(24, 12, c.conta).A(36, 1, c.contaDv).A(38, 20, p.nossoCampo)
            .A(58, 1, p.carteira).A(59, 15, p.documento).A(74, 8, Ddmmaaaa(DiaVencimento())).N(82, 15, o.valor)
            .A(97, 3, banco).N(100, 5, 0).A(105, 1, "0").A(106, 25, p.empresa).N(131, 2, 9).N(133, 1, 1)
            .N(134, 15, "12345678909").A(149, 40, "MARIA PAGADORA").N(189, 10, 0).N(199, 15, o.tarifa)
            .A(214, 10, o.que == o.Recusado ? b.motivo : "");
        if (b.segmentoT) b.segmentoT(st, c, p);
        f += st.Texto() + "\r\n";
        const long long liquido = o.que == o.Pago ? o.pago - o.tarifa : 0;
        f += TRegistro(240, '0')
                 .A(1, 3, banco).N(4, 4, 1).A(8, 1, "3").N(9, 5, ++n).A(14, 1, "U").A(15, 1, " ").A(16, 2, cod)
                 .N(18, 15, o.juros + o.multa).N(78, 15, o.pago).N(93, 15, liquido).A(138, 8, Ddmmaaaa(DiaPago()))
                 .A(146, 8, o.que == o.Pago ? Ddmmaaaa(DiaCredito()) : "00000000").A(154, 4, "    ")
                 .A(158, 8, "00000000").A(181, 30, "").A(211, 3, "000").A(214, 27, "").Texto() + "\r\n";
    }
    f += TRegistro(240).A(1, 3, banco).N(4, 4, 1).A(8, 1, "5").N(18, 6, n + 2).Texto() + "\r\n";
    return f + TRegistro(240).A(1, 3, banco).N(4, 4, 9999).A(8, 1, "9").N(18, 6, 1).N(24, 6, n + 4).Texto() + "\r\n";
}

const TBanco240 kBancoDoBrasil240{"001", "BANCO DO BRASIL S.A.", "083", "042", [](const TContratoBanco& c) {
    return TRegistro(20).N(1, 9, c.convenio).A(10, 4, "0014").A(14, 2, "17").A(16, 3, "019").Texto();
}};
const TBanco240 kSicredi240{"748", "SICREDI", "081", "040",
                            [](const TContratoBanco& c) { return TRegistro(20).N(1, 5, c.codigo).Texto(); }};
const TBanco240 kSicoob240{"756", "SICOOB", "081", "040", [](const TContratoBanco&) { return std::string(20, ' '); }};
const TBanco240 kBradesco240{"237", "BRADESCO", "084", "042",
                             [](const TContratoBanco& c) { return TRegistro(20).N(1, 20, c.convenio).Texto(); }};
const TBanco240 kBanrisul240{"041", "BANRISUL", "040", "020", [](const TContratoBanco& c) {
    std::string d;
    for (char ch : c.agencia + c.codigo)
        if (ch >= '0' && ch <= '9') d += ch;
    return TRegistro(20).A(1, 13, d).Texto();
}};
// Caixa's SIGCB (version 050): the six-digit beneficiary code at 059-064
// of the header where the frame has the account, zeros to 071; segment T
// with the code at 024-029, the bank at 033-035, and the number's modality
// (040-041) and fifteen digits (042-056) one place before where segment P
// sent them (041-057).
const TBanco240 kCaixaSigcb240{
    "104", "CAIXA ECONOMICA FEDERAL", "050", "030", [](const TContratoBanco&) { return std::string(20, '0'); },
    "09", "03", "08", [](TRegistro& h, const TContratoBanco& c) { h.N(59, 6, c.codigo).N(65, 7, 0).A(72, 1, " "); },
    [](TRegistro& t, const TContratoBanco& c, const TTituloRemetido& p) {
        t.N(24, 6, c.codigo).N(30, 3, 0).N(33, 3, 104).N(36, 4, 0).A(40, 17, p.nossoCampo.substr(3, 17)).A(57, 1, " ")
            .A(58, 1, "1");
    }};
TMontarRetorno Retorno240(const TBanco240& b) {
    return [&b](const TContratoBanco& c, const std::vector<TOcorrenciaBanco>& t, const std::string& remessa) {
        return Febraban240(b, c, t, TitulosRemetidos240(remessa));
    };
}

// Banco do Brasil CNAB 400 of a seven-digit agreement: the header's agency
// 27-31 and account 32-40 with their digits, the agreement at 150-156;
// records "7" with the agreement again at 32-38, the seventeen-digit number
// (agreement and ten digits) at 64-80, the wallet at 107-108, the credit
// date at 176-181, the tariff at 182-188, what was received at 254-266 and
// the interest and fine at 267-279; a refusal's reason at 87-88.
std::string BancoDoBrasil400(const TContratoBanco& c, const std::vector<TOcorrenciaBanco>& t, const std::string&) {
    std::string f = TRegistro(400)
                        .A(1, 19, "02RETORNO01COBRANCA").N(27, 4, c.agencia).A(31, 1, c.agenciaDv).N(32, 8, c.conta)
                        .A(40, 1, c.contaDv).N(41, 6, 0).A(47, 30, c.nome).A(77, 18, "001BANCO DO BRASIL")
                        .A(95, 6, Ddmmaa(DiaCredito())).N(101, 7, 35).N(150, 7, c.convenio).N(395, 6, 1).Texto() +
                    "\r\n";
    int seq = 1;
    for (const auto& o : t) {
        const char* cod = o.que == o.Pago ? "06" : o.que == o.Baixado ? "09" : o.que == o.Recusado ? "03" : "02";
        TRegistro d(400, '0');
        d.A(1, 1, "7").N(2, 2, 2).N(4, 14, c.cnpj).N(18, 4, c.agencia).A(22, 1, c.agenciaDv).N(23, 8, c.conta)
            .A(31, 1, c.contaDv).N(32, 7, c.convenio).A(39, 25, o.documento).N(64, 7, c.convenio).N(71, 10, o.nosso)
            .A(81, 1, "0").N(87, 2, o.que == o.Recusado ? 52 : 0).A(89, 3, "019").A(95, 1, " ").N(96, 5, 0)
            .A(101, 1, " ").A(102, 5, "").A(107, 2, "17").A(109, 2, cod).A(111, 6, Ddmmaa(DiaPago()))
            .A(117, 10, o.documento).A(127, 20, "").A(147, 6, Ddmmaa(DiaVencimento())).N(153, 13, o.valor)
            .N(166, 3, 1).N(169, 4, 1234).A(173, 1, "5").A(174, 2, "01")
            .A(176, 6, o.que == o.Pago ? Ddmmaa(DiaCredito()) : "000000").N(182, 7, o.tarifa).N(254, 13, o.pago)
            .N(267, 13, o.juros + o.multa).A(318, 74, "").N(395, 6, ++seq);
        f += d.Texto() + "\r\n";
    }
    return f + TRegistro(400).A(1, 5, "92001").N(395, 6, ++seq).Texto() + "\r\n";
}

// Itaú CNAB 400 (wallet 109): the agency 18-21, the account 24-28 and its
// digit at 29, the eight-digit number at 63-70 and again with its check
// digit at 86-94, the wallet at 83-85, the principal paid at 254-266 and the
// interest and fine beside it at 267-279, a refusal's reasons at 378-385.
std::string Itau400(const TContratoBanco& c, const std::vector<TOcorrenciaBanco>& t, const std::string&) {
    std::string f = TRegistro(400)
                        .A(1, 19, "02RETORNO01COBRANCA").N(27, 4, c.agencia).N(31, 2, 0).N(33, 5, c.conta)
                        .A(38, 1, c.contaDv).A(47, 30, c.nome).N(77, 3, 341).A(80, 15, "BANCO ITAU SA")
                        .A(95, 6, Ddmmaa(DiaCredito())).N(101, 5, 1600).A(106, 3, "BPI").N(109, 5, 35)
                        .A(114, 6, Ddmmaa(DiaCredito())).N(395, 6, 1).Texto() + "\r\n";
    int seq = 1;
    for (const auto& o : t) {
        const std::string nn = std::string(8 - o.nosso.size(), '0') + o.nosso;
        // Itaú's check digit: modulo 10 over agency, account, wallet and number.
        int soma = 0, peso = 2;
        const std::string base = TRegistro(20).N(1, 4, c.agencia).N(5, 5, c.conta).A(10, 3, "109").A(13, 8, nn).Texto();
        for (size_t i = base.size(); i-- > 0; peso = 3 - peso) {
            const int v = (base[i] - '0') * peso;
            soma += v / 10 + v % 10;
        }
        const char* cod = o.que == o.Pago ? "06" : o.que == o.Baixado ? "09" : "03";
        const long long principal = o.que == o.Pago ? o.pago - o.juros - o.multa : 0;
        f += TRegistro(400)
                 .A(1, 1, "1").N(2, 2, 2).N(4, 14, c.cnpj).N(18, 4, c.agencia).N(22, 2, 0).N(24, 5, c.conta)
                 .A(29, 1, c.contaDv).A(38, 25, o.documento).A(63, 8, nn).A(83, 3, "109").A(86, 8, nn)
                 .N(94, 1, (10 - soma % 10) % 10).A(108, 1, "I").A(109, 2, cod).A(111, 6, Ddmmaa(DiaPago()))
                 .A(117, 10, o.documento).A(127, 8, nn).A(147, 6, Ddmmaa(DiaVencimento())).N(153, 13, o.valor)
                 .N(166, 3, 341).N(169, 4, 1234).N(173, 1, 0).A(174, 2, "01").N(176, 13, o.tarifa).N(215, 13, 0)
                 .N(228, 13, 0).N(241, 13, 0).N(254, 13, principal).N(267, 13, o.que == o.Pago ? o.juros + o.multa : 0)
                 .N(280, 13, 0).A(296, 6, o.que == o.Pago ? Ddmmaa(DiaCredito()) : "000000").N(312, 13, 0)
                 .A(325, 30, "MARIA PAGADORA").A(378, 8, o.que == o.Recusado ? "03" : "")
                 .A(393, 2, o.que == o.Pago ? "BF" : "").N(395, 6, ++seq).Texto() + "\r\n";
    }
    return f + TRegistro(400).A(1, 7, "9201341").N(395, 6, ++seq).Texto() + "\r\n";
}

// Safra CNAB 400: per title the nine-digit number at 63-71 and its check
// digit (modulo 11 of its last eight, weights 2 to 9, 0 for remainders 0
// and 1) at 72, the collecting agency at 169-173, a refusal's reason at
// 105-107, the wallet at 108, Safra's own codes (06 settled, 09 written off,
// 03 entry refused), what was paid at 254-266 and the interest and fine at
// 267-279.
std::string Safra400(const TContratoBanco& c, const std::vector<TOcorrenciaBanco>& t, const std::string&) {
    std::string f = TRegistro(400)
                        .A(1, 19, "02RETORNO01COBRANCA").N(27, 5, c.agencia).N(32, 9, c.conta).A(47, 30, c.nome)
                        .N(77, 3, 422).A(80, 15, "BANCO SAFRA").A(95, 6, Ddmmaa(DiaCredito())).N(392, 3, 35)
                        .N(395, 6, 1).Texto() + "\r\n";
    int seq = 1;
    for (const auto& o : t) {
        const std::string nn = std::string(8 - o.nosso.size(), '0') + o.nosso;
        const int r = Modulo11(nn, 9);
        const char* cod = o.que == o.Pago ? "06" : o.que == o.Baixado ? "09" : "03";
        // (paid at another bank's agency: the collecting agency is that one)
        f += TRegistro(400)
                 .A(1, 1, "1").N(2, 2, 2).N(4, 14, c.cnpj).N(18, 5, c.agencia).N(23, 9, c.conta).A(38, 25, o.documento)
                 .N(63, 9, o.nosso).N(72, 1, r <= 1 ? 0 : 11 - r).N(102, 1, 0).N(103, 2, 0)
                 .A(105, 3, o.que == o.Recusado ? "011" : "000").A(108, 1, "1").A(109, 2, cod)
                 .A(111, 6, Ddmmaa(DiaPago())).A(117, 10, o.documento).A(127, 9, nn)
                 .A(147, 6, Ddmmaa(DiaVencimento())).N(153, 13, o.valor).N(166, 3, 237).N(169, 5, 4567)
                 .A(174, 2, "01").N(176, 13, o.tarifa).N(189, 13, 0).N(202, 13, 0).N(215, 13, 0).N(228, 13, 0)
                 .N(241, 13, 0).N(254, 13, o.pago).N(267, 13, o.juros + o.multa).N(280, 13, 0)
                 .A(296, 6, o.que == o.Pago ? Ddmmaa(DiaCredito()) : "000000").N(392, 3, 35).N(395, 6, ++seq)
                 .Texto() + "\r\n";
    }
    return f + TRegistro(400).A(1, 7, "9201422").N(395, 6, ++seq).Texto() + "\r\n";
}

// Caixa CNAB 400 (SICOB): the agency 18-21, the account 22-32 and its
// digit 33, the number at 63-72, the wallet at 107-108, its own codes
// (21 settled, 02 written off, 99 refused with its reason at 80-82), what
// was paid at 254-266, interest and fine at 267-279, credit date 294-299.
std::string Caixa400(const TContratoBanco& c, const std::vector<TOcorrenciaBanco>& t, const std::string&) {
    std::string f = TRegistro(400)
                        .A(1, 19, "02RETORNO01COBRANCA").N(27, 4, c.agencia).N(31, 6, c.codigo).A(47, 30, c.nome)
                        .N(77, 3, 104).A(80, 15, "C ECON FEDERAL").A(95, 6, Ddmmaa(DiaCredito())).N(390, 5, 35)
                        .N(395, 6, 1).Texto() + "\r\n";
    int seq = 1;
    for (const auto& o : t) {
        const char* cod = o.que == o.Pago ? "21" : o.que == o.Baixado ? "02" : "99";
        f += TRegistro(400, '0')
                 .A(1, 1, "1").N(2, 2, 2).N(4, 14, c.cnpj).N(18, 4, c.agencia).N(22, 11, c.conta)
                 .A(33, 1, c.contaDv).A(34, 4, "    ").A(38, 25, o.documento).N(63, 10, o.nosso)
                 .A(73, 7, "       ").N(80, 3, o.que == o.Recusado ? 9 : 0).A(83, 24, "").A(107, 2, "01")
                 .A(109, 2, cod).A(111, 6, Ddmmaa(DiaPago())).A(117, 10, o.documento).A(127, 20, "")
                 .A(147, 6, Ddmmaa(DiaVencimento())).N(153, 13, o.valor).N(166, 3, 104).N(169, 5, 123)
                 .A(174, 2, "01").N(176, 13, o.tarifa).N(254, 13, o.pago).N(267, 13, o.juros + o.multa)
                 .A(293, 1, " ").A(294, 6, o.que == o.Pago ? Ddmmaa(DiaCredito()) : "000000").A(300, 95, "")
                 .N(395, 6, ++seq).Texto() + "\r\n";
    }
    return f + TRegistro(400).A(1, 7, "9201104").N(395, 6, ++seq).Texto() + "\r\n";
}

// Sicoob CNAB 400 (header "02RETORNO01COBRANÇA", its own Ç in Latin-1):
// the cooperative 18-21 and its digit, the account 23-30 and its digit at
// 31, the number the remittance sent at 63-74 echoed, the modality at
// 107-108, the credit date at 176-181, the tariff at 182-188, what was
// received at 254-266 and the interest and fine at 267-279; a refusal's
// reason at 81-82. The number of each title is the one its remittance line
// (found by the shop's number at its 111-120) carried.
std::string Sicoob400(const TContratoBanco& c, const std::vector<TOcorrenciaBanco>& t, const std::string& remessa) {
    std::string f = TRegistro(400)
                        .A(1, 19, "02RETORNO01COBRAN\xC7" "A").N(27, 4, c.agencia).A(31, 1, c.agenciaDv)
                        .N(32, 8, c.codigo).A(47, 30, c.nome).A(77, 18, "756BANCOOBCED").A(95, 6, Ddmmaa(DiaCredito()))
                        .N(101, 7, 35).N(395, 6, 1).Texto() + "\r\n";
    int seq = 1;
    for (const auto& o : t) {
        std::string nosso = TRegistro(12).N(1, 12, "9876540").Texto();
        for (size_t i = 0; i + 400 <= remessa.size();) {
            const std::string l = remessa.substr(i, 400);
            if (l[0] == '1' && rtl::Trim(l.substr(110, 10)) == o.documento) nosso = l.substr(62, 12);
            const size_t fim = remessa.find('\n', i);
            if (fim == std::string::npos) break;
            i = fim + 1;
        }
        const char* cod = o.que == o.Pago ? "06" : o.que == o.Baixado ? "09" : "03";
        f += TRegistro(400, '0')
                 .A(1, 1, "1").N(2, 2, 2).N(4, 14, c.cnpj).N(18, 4, c.agencia).A(22, 1, c.agenciaDv).N(23, 8, c.conta)
                 .A(31, 1, c.contaDv).N(32, 6, 0).A(38, 25, o.documento).A(63, 12, nosso).N(75, 2, 1)
                 .N(81, 2, o.que == o.Recusado ? 7 : 0).A(107, 2, "01").A(109, 2, cod).A(111, 6, Ddmmaa(DiaPago()))
                 .A(117, 10, o.documento).A(127, 20, "").A(147, 6, Ddmmaa(DiaVencimento())).N(153, 13, o.valor)
                 .N(166, 3, 756).N(169, 4, 4321).A(173, 1, "9").A(174, 2, "01")
                 .A(176, 6, o.que == o.Pago ? Ddmmaa(DiaCredito()) : "000000").N(182, 7, o.tarifa).N(254, 13, o.pago)
                 .N(267, 13, o.juros + o.multa).A(318, 29, "").A(347, 30, "MARIA PAGADORA").A(377, 18, "")
                 .N(395, 6, ++seq).Texto() + "\r\n";
    }
    return f + TRegistro(400).A(1, 7, "9202756").N(395, 6, ++seq).Texto() + "\r\n";
}

// ---- The shop's side -----------------------------------------------------------------------

// The account and its wallet as the shop types them from the contract.
struct TContaDaLoja {
    const char* amostra;
    const char *banco, *nomeBanco;
    const char *agencia, *agenciaDv, *numero, *numeroDv, *codigo, *codigoDv;
    const char *carteira, *convenio;
    int padrao;
    int formato;   // of the remittance: 0 "(automático)", 1 CNAB240, 2 CNAB400
    TContratoBanco contrato;
    TMontarRetorno retorno;
    // The bank numbers the titles itself and echoes the shop's own number
    // of the remittance (the remittance's detail positions of the document
    // number, 10 long, and of that number, 25 long).
    int documentoNaRemessa = 0, seuNaRemessa = 0;
    // The layout's one date is the occurrence's: the credit is taken that day.
    bool creditoNaOcorrencia = false;
    // The return names no account of the bank: the shop keeps one there.
    bool semIdentificacao = false;
};

struct TTituloDaLoja {
    const char* numdoc;
    long long valor;
    TOcorrenciaBanco::TQue que;
    long long pago, juros, multa;
};

// NF1 paid in full, NF2 paid short, NF3 paid late with 1,50 interest and
// 1,60 fine, NF4 written off, NF5 refused.
const std::vector<TTituloDaLoja>& TitulosDaLoja() {
    static const std::vector<TTituloDaLoja> t = {
        {"NF1", 10000, TOcorrenciaBanco::Pago, 10000, 0, 0},
        {"NF2", 20000, TOcorrenciaBanco::Pago, 15000, 0, 0},
        {"NF3", 8000, TOcorrenciaBanco::Pago, 8310, 150, 160},
        {"NF4", 6000, TOcorrenciaBanco::Baixado, 0, 0, 0},
        {"NF5", 7000, TOcorrenciaBanco::Recusado, 0, 0, 0},
    };
    return t;
}

class RetornoComoOBancoEscreve : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
        pasta = db::test::TempFolder() + "/retorno-como-o-banco-escreve/remessas/";
        retornos = db::test::TempFolder() + "/retorno-como-o-banco-escreve/retornos/";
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
    // The shop with its client and five receivables by boleto, nothing else.
    void NovaLoja() {
        teste::Executar(
            *bd, {"delete from REMESSA_BOLETOS", "delete from REMESSA", "delete from BOLETOS_RECEBER",
                  "delete from BOLETOS_BANCARIOS", "delete from RECEBIMENTOS", "delete from MOVCONTAS",
                  "delete from RECEBER", "delete from CARTEIRAS_BANCARIAS", "delete from CONTA_GRUPO",
                  "delete from CONTAS where CODIGO <> 99999",
                  "delete from CONFIGURACAO where NOME starting with 'remessa.' or NOME starting with 'retorno.'",
                  "update or insert into CIDADES (CODIGO, CIDADE, UF, IBGE) values (9101, 'CAXIAS DO SUL', 'RS', "
                  "4305108) matching (CODIGO)",
                  "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9101, "
                  "'RUA SINIMBU', '200', 'CENTRO', '95.020-000', 9101) matching (ID)",
                  "update PESSOAS set ENDERECO = 9101 where CODIGO = 501",
                  "update or insert into PARAMETROS (EMPRESA, NOMEEMPRESA, RAZAOSOCIAL, CNPJ, ENDERECO) values "
                  "(1, 'COMERCIO AVILA', 'COMERCIO AVILA LTDA', '11.222.333/0001-81', 9101) matching (EMPRESA)"});
        for (const auto& a : Arquivos(pasta)) rtl::DeleteFile(a);
        for (const auto& t : TitulosDaLoja())
            teste::Executar(*bd, {rtl::Format("insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, "
                                              "DATAVENCTO, VALOR, FORMAPAGTO) values ('%s', '%s', 0, 501, '%s', "
                                              "%d.%.2d, 6)",
                                              {std::string(t.numdoc), rtl::FormatDateTime("yyyy-mm-dd", rtl::Date()),
                                               rtl::FormatDateTime("yyyy-mm-dd", DiaVencimento()),
                                               static_cast<int>(t.valor / 100), static_cast<int>(t.valor % 100)})});
    }
    // Through the bank-account register, as the shop fills it.
    int RegistrarConta(const TContaDaLoja& c) {
        teste::Executar(*bd, {rtl::Format("update or insert into BANCOS (NUMBANCO, NOME) values ('%s', '%s') "
                                          "matching (NUMBANCO)",
                                          {std::string(c.banco), std::string(c.nomeBanco)})});
        auto dm = teste::NovoModulo<TDMContas>(*bd);
        dm->Novo();
        auto& t = dm->TabelaPrincipal;
        t.FieldByName("DESCRICAO")->SetAsString(std::string("COBRANCA ") + c.nomeBanco);
        t.FieldByName("NUMBANCO")->SetAsString(c.banco);
        t.FieldByName("AGENCIA")->SetAsString(c.agencia);
        t.FieldByName("AGENCIADIGITO")->SetAsString(c.agenciaDv);
        t.FieldByName("NUMERO")->SetAsString(c.numero);
        t.FieldByName("NUMERODIGITO")->SetAsString(c.numeroDv);
        t.FieldByName("CODCEDENTE")->SetAsString(c.codigo);
        t.FieldByName("CODCEDENTEDIGITO")->SetAsString(c.codigoDv);
        dm->TabelaDetalhe.Append();
        dm->TabelaDetalhe.FieldByName("CARTEIRA")->SetAsString(c.carteira);
        dm->TabelaDetalhe.FieldByName("PADRAO")->SetAsInteger(c.padrao);
        dm->TabelaDetalhe.FieldByName("CONVENIO")->SetAsString(c.convenio);
        dm->TabelaDetalhe.Post();
        EXPECT_TRUE(dm->Gravar());
        return std::stoi(Texto("select max(CODIGO) from CONTAS where CODIGO <> 99999"));
    }
    // The boletos of the five receivables and their remittance in the shop's format.
    bool Remeter(int conta, const TContaDaLoja& c) {
        const TCarteiraBoleto carteira{conta, c.carteira, c.padrao, c.convenio};
        {
            auto dm = teste::NovoModulo<TDMBoleto>(*bd);
            dm->AbrirSelecao();
            EXPECT_EQ(dm->SelecionarTitulos({}), 5);
            rtl::TStringList instrucoes;
            EXPECT_EQ(dm->GerarBoletos(carteira, 1, instrucoes, "PAGÁVEL EM QUALQUER BANCO", 0, "DM"), 5);
        }
        auto r = teste::NovoModulo<TDMRemessa>(*bd);
        r->NovaRemessa(conta, c.carteira);
        r->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->SetAsInteger(c.formato);
        EXPECT_EQ(r->AdicionarBoletos({}), 5);
        dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
        const bool ok = r->Gravar();
        const auto lista = Arquivos(pasta);
        if (!ok || lista.size() != 1u) return false;
        remessa = rtl::ReadFileBytes(lista.front());
        amostras.push_back(
            rtl::teste::GuardarAmostra("boleto/remessa-como-o-banco-le", std::string(c.amostra) + ".rem", remessa));
        return true;
    }
    static std::vector<std::string> Arquivos(const std::string& p) {
        rtl::TFindOptions o;
        o.FullPaths = true;
        return rtl::FindFiles(p, "*", o);
    }
    // The return window's road: read, find the account, process on it (or
    // on the one the user picks when none is found).
    int Processar(const std::string& caminho, int daLoja, std::vector<std::string>& avisos) {
        TDMTratarRetorno dm(bd);
        dm.LerArquivoRetorno(caminho);
        const int conta = dm.LocalizarConta();
        dm.Processar(conta != 0 ? conta : daLoja);
        avisos = dm.Avisos();
        return conta;
    }
    // The bank's lines for the shop's five boletos, the first sent twice, and
    // one of a "nosso número" the shop never issued.
    std::vector<TOcorrenciaBanco> OcorrenciasDoBanco(const TContaDaLoja& c) {
        std::vector<TOcorrenciaBanco> r;
        long long doBanco = 40000000000LL;
        for (const auto& t : TitulosDaLoja()) {
            TOcorrenciaBanco o;
            o.que = t.que;
            o.documento = t.numdoc;
            o.nosso = Texto(rtl::Format("select B.NOSSO_NUMERO from BOLETOS_BANCARIOS B where B.NUMERO_DOCUMENTO "
                                        "starting with '%s'",
                                        {std::string(t.numdoc)}));
            o.valor = t.valor, o.pago = t.pago, o.juros = t.juros, o.multa = t.multa;
            o.tarifa = 245;
            if (c.documentoNaRemessa != 0) {
                o.nosso = std::to_string(++doBanco);
                for (size_t i = 0; i + 400 <= remessa.size(); i = remessa.find('\n', i) + 1) {
                    const std::string l = remessa.substr(i, 400);
                    if (l[0] == '1' && rtl::Trim(l.substr(static_cast<size_t>(c.documentoNaRemessa - 1), 10)) ==
                                           rtl::Trim(Texto(rtl::Format("select NUMERO_DOCUMENTO from "
                                                                       "BOLETOS_BANCARIOS where NUMERO_DOCUMENTO "
                                                                       "starting with '%s'",
                                                                       {std::string(t.numdoc)}))))
                        o.seu = l.substr(static_cast<size_t>(c.seuNaRemessa - 1), 25);
                    if (remessa.find('\n', i) == std::string::npos) break;
                }
                EXPECT_NE(o.seu, "") << t.numdoc << " in the remittance";
            }
            r.push_back(o);
        }
        r.insert(r.begin() + 1, r.front());
        TOcorrenciaBanco estranho = r.front();
        estranho.documento = "OUTRA", estranho.nosso = "98765";
        r.push_back(estranho);
        return r;
    }
    void UmBanco(const TContaDaLoja& c);
    std::string pasta, retornos, remessa;
    std::vector<std::string> amostras;   // the remittances written, for the CNAB checker
};

// Every digit of an identifier another: the shop's other account of the
// same bank and agency.
std::string OutroNumero(const char* s) {
    std::string r = s;
    for (char& ch : r)
        if (ch >= '0' && ch <= '9') ch = ch == '7' ? '3' : '7';
    return r;
}

void RetornoComoOBancoEscreve::UmBanco(const TContaDaLoja& c) {
    NovaLoja();
    // The shop's first account at the bank, registered before the one it
    // collects on: the file's own identifiers must tell them apart.
    const std::string numero = OutroNumero(c.numero), codigo = OutroNumero(c.codigo),
                      convenio = OutroNumero(c.convenio);
    TContaDaLoja outra = c;
    outra.numero = numero.c_str(), outra.codigo = codigo.c_str(), outra.convenio = convenio.c_str();
    if (!c.semIdentificacao) RegistrarConta(outra);
    const int conta = RegistrarConta(c);
    ASSERT_TRUE(Remeter(conta, c)) << "the remittance written";
    const std::string caminho = retornos + c.amostra + ".ret";
    const std::string arquivo = c.retorno(c.contrato, OcorrenciasDoBanco(c), remessa);
    rtl::WriteFileBytes(caminho, arquivo);
    rtl::teste::GuardarAmostra("boleto/retorno-como-o-banco-escreve", std::string(c.amostra) + ".ret", arquivo);

    const std::string pago = rtl::FormatDateTime("yyyy-mm-dd", DiaPago()), dias = c.creditoNaOcorrencia ? "0" : "1";
    const std::string receitas =
        "select list(R.NUMDOC || ':' || R.SITUACAO || ':' || coalesce(RC.VALORREC, '-') || ':' || "
        "coalesce(RC.JUROREC, '-') || ':' || coalesce(RC.DATAREC, '-') || ':' || coalesce(RC.DIAS_CREDITO, '-'), ' ') "
        "from (select * from RECEBER order by NUMDOC) R left join RECEBIMENTOS RC on RC.NUMDOC = R.NUMDOC";
    const std::string esperado = rtl::Format(
        "NF1:1:100.0000:0.0000:%s:%s NF2:0:150.0000:0.0000:%s:%s NF3:1:83.1000:3.1000:%s:%s NF4:0:-:-:-:- NF5:0:-:-:-:-",
        {pago, dias, pago, dias, pago, dias});
    const std::string boletos = "select list(NUMERO_DOCUMENTO || ':' || SITUACAO, ' ') from (select * from "
                                "BOLETOS_BANCARIOS order by NUMERO_DOCUMENTO)";
    for (int leitura = 1; leitura <= 2; ++leitura) {
        SCOPED_TRACE(leitura == 1 ? "first read" : "second read");
        std::vector<std::string> avisos;
        EXPECT_EQ(Processar(caminho, conta, avisos), conta) << "the account found from the file";
        EXPECT_EQ(Texto(receitas), esperado);
        EXPECT_EQ(Texto(boletos), "NF1:4 NF2:4 NF3:4 NF4:5 NF5:2");
        if (c.documentoNaRemessa != 0) {
            EXPECT_EQ(Texto("select list(NOSSO_NUMERO, ' ') from (select NOSSO_NUMERO from BOLETOS_BANCARIOS where "
                            "SITUACAO = 4 order by NUMERO_DOCUMENTO)"),
                      "40000000001 40000000002 40000000003")
                << "known by the bank's numbers from the return on";
        }
        // (and, where the bank numbers the titles, none to print and send
        // again: each was paid, written off or refused in the same file)
        std::string reimprimir;
        for (auto a = avisos.begin(); a != avisos.end();)
            if (a->find("envie-o novamente") != std::string::npos) {
                reimprimir += a->substr(0, a->find(':')) + " ";
                a = avisos.erase(a);
            } else {
                ++a;
            }
        EXPECT_EQ(reimprimir, "");
        EXPECT_EQ(avisos.size(), leitura == 1 ? 1u : 0u) << (avisos.empty() ? "" : avisos.front());
    }
}

// One shop per bank and format, the account and wallet as that bank prints them.
const std::vector<TContaDaLoja>& ContasDaLoja() {
    static const std::vector<TContaDaLoja> c = {
        {"santander-400-carteira-101", "033", "BANCO SANTANDER", "3421", "4", "13004567", "8", "4567891", "", "101",
         "", 0, 2, {.agencia = "3421", .agenciaDv = "4", .conta = "13004567", .contaDv = "8", .codigo = "4567891"}, Santander400},
        {"santander-240-carteira-101", "033", "BANCO SANTANDER", "3421", "4", "13004567", "8", "4567891", "", "101",
         "", 0, 1, {.agencia = "3421", .agenciaDv = "4", .conta = "13004567", .contaDv = "8", .codigo = "4567891"},
         Santander240},
        {"bradesco-400-carteira-09", "237", "BRADESCO", "0321", "9", "45678", "2", "", "", "09", "4567890", 0, 2,
         {.agencia = "0321", .agenciaDv = "9", .conta = "45678", .contaDv = "2", .convenio = "4567890"}, Bradesco400},
        {"sicredi-400-carteira-A", "748", "SICREDI", "0710.02", "", "54321", "7", "12345", "", "1", "", 0, 2,
         {.agencia = "0710", .agenciaDv = "02", .conta = "54321", .contaDv = "7", .codigo = "12345"}, Sicredi400},
        {"banrisul-400-carteira-1", "041", "BANRISUL", "1102", "", "3512345", "6", "1234567-12", "", "1", "", 0, 2,
         {.agencia = "1102", .conta = "3512345", .contaDv = "6", .codigo = "123456712"}, Banrisul400},
        {"bb-240-carteira-17-019", "001", "BANCO DO BRASIL", "1234", "5", "98765", "4", "", "", "17", "1234567", 1, 1,
         {.agencia = "1234", .agenciaDv = "5", .conta = "98765", .contaDv = "4", .convenio = "1234567"},
         Retorno240(kBancoDoBrasil240)},
        {"bb-400-carteira-17-019", "001", "BANCO DO BRASIL", "1234", "5", "98765", "4", "", "", "17", "1234567", 1, 2,
         {.agencia = "1234", .agenciaDv = "5", .conta = "98765", .contaDv = "4", .convenio = "1234567"},
         BancoDoBrasil400},
        {"sicredi-240-carteira-1", "748", "SICREDI", "0710.02", "", "54321", "7", "12345", "", "1", "", 0, 1,
         {.agencia = "0710", .conta = "54321", .contaDv = "7", .codigo = "12345"}, Retorno240(kSicredi240)},
        {"sicoob-240-carteira-1", "756", "SICOOB", "4321", "9", "12345", "6", "123456", "7", "1", "", 1, 1,
         {.agencia = "4321", .agenciaDv = "9", .conta = "12345", .contaDv = "6", .codigo = "1234567"},
         Retorno240(kSicoob240)},
        {"bradesco-240-carteira-09", "237", "BRADESCO", "0321", "9", "45678", "2", "", "", "09", "4567890", 0, 1,
         {.agencia = "0321", .agenciaDv = "9", .conta = "45678", .contaDv = "2", .convenio = "4567890"},
         Retorno240(kBradesco240)},
        {"banrisul-240-carteira-1", "041", "BANRISUL", "1102", "", "3512345", "6", "1234567-12", "", "1", "", 0, 1,
         {.agencia = "1102", .conta = "3512345", .contaDv = "6", .codigo = "123456712"}, Retorno240(kBanrisul240)},
        {"itau-400-carteira-109", "341", "BANCO ITAU", "1234", "", "12345", "6", "12345", "", "109", "", 0, 2,
         {.agencia = "1234", .conta = "12345", .contaDv = "6"}, Itau400},
        {"safra-400-carteira-1", "422", "BANCO SAFRA", "1234", "5", "123456", "7", "", "", "1", "", 0, 0,
         {.agencia = "1234", .agenciaDv = "5", .conta = "123456", .contaDv = "7"}, Safra400, 0, 0, true, true},
        {"caixa-400-carteira-8", "104", "CAIXA ECONOMICA FEDERAL", "0123", "4", "4321", "7", "12345", "8", "8",
         "", 0, 2, {.agencia = "0123", .agenciaDv = "4", .conta = "4321", .contaDv = "7", .codigo = "12345",
                    .codigoDv = "8"}, Caixa400},
        {"caixa-240-sigcb-carteira-1", "104", "CAIXA ECONOMICA FEDERAL", "0123", "4", "4321", "7", "123456", "8",
         "1", "", 2, 1, {.agencia = "0123", .agenciaDv = "4", .conta = "4321", .contaDv = "7", .codigo = "123456",
                          .codigoDv = "8"}, Retorno240(kCaixaSigcb240)},
        {"sicoob-400-carteira-1", "756", "SICOOB", "4321", "9", "12345", "6", "123456", "7", "1", "", 1, 2,
         {.agencia = "4321", .agenciaDv = "9", .conta = "12345", .contaDv = "6", .codigo = "1234567"}, Sicoob400, 0,
         0, true},
        // (with the beneficiary code its bar code carries)
        {"inter-400-carteira-112", "077", "BANCO INTER", "0001", "9", "12345678", "9", "7654321", "", "112", "", 0, 0,
         {.agencia = "0001", .agenciaDv = "9", .conta = "12345678", .contaDv = "9"}, Inter400, 111, 38},
    };
    return c;
}

TEST_F(RetornoComoOBancoEscreve, CadaBancoLiquidaBaixaERecusaComoORetornoDiz) {
    for (const TContaDaLoja& c : ContasDaLoja()) {
        SCOPED_TRACE(c.amostra);
        std::printf("[ banco ] %s\n", c.amostra);
        try {
            UmBanco(c);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // Each remittance holds to the CNAB frame, as a checker sharing nothing
    // with the program's writers reads it.
    std::string cmd = "python3 '" + std::string(QUARV_SOURCE_DIR) + "/business/boleto/testdata/conferir_cnab.py'";
    for (const auto& a : amostras) cmd += " '" + a + "'";
    std::string saida;
    if (FILE* f = ::popen((cmd + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, f)) saida += buf;
        ::pclose(f);
    }
    EXPECT_EQ(saida, rtl::Format("ok %d\n", {static_cast<int>(amostras.size())}));
}

const TContaDaLoja& ContaDaLoja(const std::string& amostra) {
    for (const auto& c : ContasDaLoja())
        if (c.amostra == amostra) return c;
    throw std::runtime_error("no shop " + amostra);
}

// A CNAB 240 return that lost a title's segments T and U on its way but
// kept its trailers is refused whole, the count the trailer gives and the
// records read named, and nothing is booked from it.
// A wallet whose titles the bank numbers: one return file confirming the
// entry of a title under the bank's number and telling its payment (paid by
// PIX on the day it was registered) books both: the boleto takes the bank's
// number and is settled, its receivable received.
TEST_F(RetornoComoOBancoEscreve, ConfirmacaoEPagamentoNoMesmoArquivoLiquidamOTitulo) {
    const TContaDaLoja* inter = nullptr;
    for (const auto& c : ContasDaLoja())
        if (std::string(c.amostra) == "inter-400-carteira-112") inter = &c;
    ASSERT_NE(inter, nullptr);
    NovaLoja();
    const int conta = RegistrarConta(*inter);
    ASSERT_TRUE(Remeter(conta, *inter));
    std::vector<TOcorrenciaBanco> todas = OcorrenciasDoBanco(*inter);
    TOcorrenciaBanco confirmado = todas.front(), pago = todas.front();
    confirmado.que = TOcorrenciaBanco::Confirmado, confirmado.pago = 0;
    const std::string caminho = retornos + "inter-confirmacao-e-pagamento.ret";
    const std::string arquivo = inter->retorno(inter->contrato, {confirmado, pago}, remessa);
    rtl::WriteFileBytes(caminho, arquivo);
    rtl::teste::GuardarAmostra("boleto/retorno-como-o-banco-escreve", "inter-confirmacao-e-pagamento.ret", arquivo);
    std::vector<std::string> avisos;
    EXPECT_EQ(Processar(caminho, conta, avisos), conta);
    EXPECT_EQ(Texto("select NOSSO_NUMERO || ':' || SITUACAO from BOLETOS_BANCARIOS where NUMERO_DOCUMENTO = 'NF1'"),
              pago.nosso + ":4");
    EXPECT_EQ(Texto("select R.SITUACAO || ':' || coalesce(RC.VALORREC, '-') from RECEBER R left join RECEBIMENTOS RC "
                    "on RC.NUMDOC = R.NUMDOC where R.NUMDOC = 'NF1'"),
              "1:100.0000");
    // The boleto takes the number as it now prints, the bank's within it;
    // paid in the same file, it is not to be sent to the payer again.
    const std::string impresso =
        Texto("select coalesce(NOSSO_NUMERO_BANCO, '-') from BOLETOS_BANCARIOS where NUMERO_DOCUMENTO = 'NF1'");
    EXPECT_TRUE(rtl::SomenteNumeros(impresso).ends_with(pago.nosso)) << impresso;
    EXPECT_EQ(avisos, std::vector<std::string>{});
}

TEST_F(RetornoComoOBancoEscreve, Cnab240SemUmParDeSegmentosRecusadoPeloTrailer) {
    const TContaDaLoja& c = ContaDaLoja("bb-240-carteira-17-019");
    NovaLoja();
    ASSERT_TRUE(Remeter(RegistrarConta(c), c));
    std::string arquivo = c.retorno(c.contrato, OcorrenciasDoBanco(c), remessa);
    const size_t t1 = arquivo.find("\r\n", arquivo.find("\r\n") + 2) + 2;   // the first segment T
    arquivo.erase(t1, 2 * 242);
    const std::string caminho = retornos + "sem-um-par.ret";
    rtl::WriteFileBytes(caminho, arquivo);
    TDMTratarRetorno dm(bd);
    try {
        dm.LerArquivoRetorno(caminho);
        ADD_FAILURE() << "read without its first title";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("o trailer do arquivo conta 18 registros e o arquivo tem 16"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Texto("select count(*) from RECEBIMENTOS"), "0");
}

// Banco do Brasil's CNAB 400 answers every refused command with "03": for a
// boleto still waiting for its registration that is the registration's
// refusal, unless the same file confirms its entry (the refusal then being
// of a later instruction).
TEST_F(RetornoComoOBancoEscreve, ComandoRecusadoDoBancoDoBrasilRejeitaSoOQueNaoFoiRegistrado) {
    const TContaDaLoja& c = ContaDaLoja("bb-400-carteira-17-019");
    NovaLoja();
    const int conta = RegistrarConta(c);
    ASSERT_TRUE(Remeter(conta, c));
    std::vector<TOcorrenciaBanco> o = OcorrenciasDoBanco(c);
    std::vector<TOcorrenciaBanco> linhas;
    for (auto l : o)
        if (l.documento == "NF4" || l.documento == "NF5") {
            if (l.documento == "NF4") {
                l.que = TOcorrenciaBanco::Confirmado;
                linhas.push_back(l);
            }
            l.que = TOcorrenciaBanco::Recusado;
            linhas.push_back(l);
        }
    const std::string caminho = retornos + "bb-400-recusas.ret";
    rtl::WriteFileBytes(caminho, c.retorno(c.contrato, linhas, remessa));
    std::vector<std::string> avisos;
    EXPECT_EQ(Processar(caminho, conta, avisos), conta);
    EXPECT_EQ(Texto("select list(NUMERO_DOCUMENTO || ':' || SITUACAO, ' ') from (select * from BOLETOS_BANCARIOS "
                    "order by NUMERO_DOCUMENTO)"),
              "NF1:0 NF2:0 NF3:0 NF4:1 NF5:2");
}

// The printed list of a Bradesco CNAB 400 return (read by the legacy
// pack): the title refused with its reason left blank says so on its line,
// and each title paid shows as credited what its payer paid less the
// bank's tariff, the short payment's too, and one written off nothing.
TEST_F(RetornoComoOBancoEscreve, RelatorioDoBradesco400MostraOMotivoEOCreditado) {
    const TContaDaLoja& c = ContaDaLoja("bradesco-400-carteira-09");
    NovaLoja();
    ASSERT_TRUE(Remeter(RegistrarConta(c), c));
    const std::string caminho = retornos + "bradesco-400-relatorio.ret";
    rtl::WriteFileBytes(caminho, c.retorno(c.contrato, OcorrenciasDoBanco(c), remessa));
    TDMTratarRetorno dm(bd);
    dm.LerArquivoRetorno(caminho);
    db::TClientDataSet dados;
    dm.PreencherDadosRelatorio(dados);
    std::string linhas;
    for (dados.First(); !dados.Eof(); dados.Next())
        if (dados.FieldByName("Documento")->AsString() != "OUTRA")
            linhas += rtl::Trim(dados.FieldByName("Documento")->AsString()) + ":" +
                      rtl::StringReplace(dados.FieldByName("DescricaoOcorrencia")->AsString(), "\r\n", " / ",
                                         rtl::rfReplaceAll) +
                      ":" + rtl::CurrToStr(dados.FieldByName("ValorCredito")->AsCurrency()) + "\n";
    EXPECT_NE(linhas.find("NF5:Registro do título foi recusado. / Motivo não informado pelo banco:"), std::string::npos)
        << linhas;
    for (const char* credito : {"NF1:O título foi liquidado:97,55", "NF2:O título foi liquidado:147,55",
                                "NF3:O título foi liquidado:80,65", "NF4:O título foi baixado:0\n"})
        EXPECT_NE(linhas.find(credito), std::string::npos) << credito << "\n" << linhas;
}

// A return whose paid amount cannot be read is refused, the line and the
// field named, and books nothing: an amount the bank garbled is never read
// as nothing paid nor as the face value.
TEST_F(RetornoComoOBancoEscreve, ValorIlegivelRecusaOArquivoNomeandoLinhaECampo) {
    for (const char* amostra : {"santander-400-carteira-101", "bradesco-400-carteira-09", "bb-240-carteira-17-019"}) {
        SCOPED_TRACE(amostra);
        const TContaDaLoja& c = ContaDaLoja(amostra);
        NovaLoja();
        const int conta = RegistrarConta(c);
        ASSERT_TRUE(Remeter(conta, c));
        std::string arquivo = c.retorno(c.contrato, OcorrenciasDoBanco(c), remessa);
        // NF2's line (the fourth record; 400 its U segment's sixth): its paid amount.
        const bool cnab240 = arquivo.find("\r\n") == 240;
        const size_t registro = cnab240 ? 7 : 3, tamanho = cnab240 ? 242 : 402, campo = cnab240 ? 77 : 253;
        arquivo.replace(registro * tamanho + campo, 5, "1X0,5");
        const std::string caminho = retornos + "ilegivel.ret";
        rtl::WriteFileBytes(caminho, arquivo);
        std::string erro;
        try {
            TDMTratarRetorno dm(bd);
            dm.LerArquivoRetorno(caminho);
            dm.Processar(dm.LocalizarConta());
        } catch (const std::exception& e) {
            erro = e.what();
        }
        EXPECT_NE(erro.find(cnab240 ? "linha 8, posições 78 a 92" : "linha 4, posições 254 a 266"), std::string::npos)
            << erro;
        EXPECT_EQ(Texto("select count(*) from RECEBIMENTOS"), "0");
    }
}

}  // namespace como_o_banco
}  // namespace
