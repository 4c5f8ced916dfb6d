/*
 * Builds whole bank return files in memory, one function per bank and layout. Each writes a file
 * header, the records of the titles and the trailers, placing texts at 1-based columns of
 * fixed-width lines that end in CR LF. The 240-column returns also open and close one lot and
 * spend two lines, T and U, on a title; the 400-column ones spend a single line. RetornoBB240
 * takes full title data with the occurrence, the others pairs of nosso número and tariff with a
 * face value of 15075 cents. An empty list gives headers and trailers alone.
 */
#pragma once
// Return files for tests and benchmarks. Banco do Brasil CNAB 240: per title
// a segment T (nosso número under the agreement, occurrence, face value,
// tariff) and a segment U (interest, amounts paid, occurrence and credit
// dates), under a header of the account given.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "payments/boleto/CNABTeste.h"
#include "platform/rtl/Format.h"

namespace quarv::teste {

// One title for RetornoBB240. The texts are borrowed pointers, so they must live until the call
// returns; string literals do. Only pago may be null, the other texts are read without a test.
struct TTituloRetorno {
    long long nossoNumero;
    const char* ocorrencia;   // "06" settlement, "03" rejection, "28" tariff ...
    const char* valor;        // 15 digits, 2 decimals
    const char* tarifa;
    const char* juros;
    // What the payer paid (15 digits), when not the face value and interest;
    // the net credit is that less the tariff.
    const char* pago = nullptr;
};

// Cents as a zero-padded amount of 15 columns: 15075 gives 000000000015075. A minus sign would
// take one of the columns, so the amount must be zero or more.
inline std::string Centavos15(long long v) {
    char b[32];
    std::snprintf(b, sizeof b, "%015lld", v);
    return b;
}

// conta goes only into the file header, where twelve digits fill 059-070. The account in segment T
// is fixed, so another conta leaves the title records as they were.
inline std::string RetornoBB240(const std::vector<TTituloRetorno>& titulos, const std::string& conta = "000000098765") {
    Linha h(240);
    h.Em(1, "001").Em(8, "0").Em(18, "2").Em(19, "11222333000181").Em(33, "001234567").Em(53, "01234")
        .Em(58, "5").Em(59, conta).Em(71, "0").Em(73, "COMERCIO AVILA").Em(143, "2")
        .Em(144, "21052024").Em(158, "000042");
    std::string r;
    // Room for the whole file at once: two lines per title and four for headers and trailers, each
    // of 240 columns and CR LF. Three titles need (3 * 2 + 4) * 242 = 2420 bytes.
    r.reserve((titulos.size() * 2 + 4) * 242);
    r += h.s + "\r\n";
    Linha lote(240);
    lote.Em(1, "00100011T01");
    r += lote.s + "\r\n";
    long long seq = 1;
    char buf[64];
    for (const auto& t : titulos) {
        Linha st(240, '0');
        // Seven digits of agreement, ten of number and three blanks fill the 20 columns 038-057;
        // title 42 gives 12345670000000042 and the blanks. A number beyond ten digits would run
        // into the field at 058.
        std::snprintf(buf, sizeof buf, "1234567%010lld   ", t.nossoNumero);
        // Copied, since buf is reused for the start of the record just below.
        const std::string nn = buf;
        // T and U draw on one running number, so the first title takes 00001 and 00002. The modulo
        // keeps five digits: 100000 would push the segment letter and the occurrence one column to
        // the right, so 99999 is followed by 00000.
        std::snprintf(buf, sizeof buf, "00100013%05lldT %s", seq++ % 100000, t.ocorrencia);
        // The line starts as zeros, so text fields bring their own blanks. The document is padded
        // and cut to exactly 15 columns, 059-073, to end before the date at 074: title 42 gives
        // NF42 and eleven blanks.
        st.Em(1, buf).Em(18, "012345000000098765 ").Em(38, nn).Em(58, "7")
            .Em(59, ("NF" + std::to_string(t.nossoNumero) + std::string(15, ' ')).substr(0, 15)).Em(74, "20052024")
            .Em(82, t.valor).Em(106, std::string(25, ' ')).Em(199, t.tarifa).Em(214, "00          ");
        Linha su(240, '0');
        std::snprintf(buf, sizeof buf, "00100013%05lldU %s", seq++ % 100000, t.ocorrencia);
        // Without pago the payer paid face value plus interest: valor 15075 and juros 25 give
        // 15100. A given pago is written as it stands, so it must already have its 15 digits.
        const std::string pago = t.pago ? t.pago : Centavos15(std::stoll(t.valor) + std::stoll(t.juros));
        // The credit at 093 is the amount paid less the tariff: 15100 less 250 gives 14850. It
        // stops at zero, because nothing paid and a tariff of 250 would put a minus sign into the
        // field.
        su.Em(1, buf).Em(18, t.juros).Em(78, pago).Em(93, Centavos15(std::max(0LL, std::stoll(pago) - std::stoll(t.tarifa))))
            .Em(138, "21052024").Em(146, "23052024");
        r += st.s + "\r\n" + su.s + "\r\n";
    }
    Linha tr(240);
    tr.Em(1, "00100015");
    Linha ta(240);
    ta.Em(1, "00199999");
    return r + tr.s + "\r\n" + ta.s + "\r\n";
}

// Returns of other banks, each to the bank's own positions, per title its
// nosso número and tariff (cents): a settlement of 150,75.

// Itaú CNAB 400: agency 1234, account 12345-6; titles of wallet 109.
// `pago`: the principal each payer paid (254-266) and `juros` the interest
// and fine paid beside it (267-279), in cents.
inline std::string RetornoItau400(const std::vector<std::pair<std::string, std::string>>& titulos,
                                  const std::string& pago = "15075", const std::string& juros = "0") {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, "1234").Em(29, "00").Em(33, "12345").Em(38, "6")
        .Em(47, E("COMERCIO AVILA", 30)).Em(77, "341").Em(80, E("BANCO ITAU SA", 15)).Em(95, "210524")
        .Em(109, "00031").Em(395, "000001");
    std::string r = h.s + "\r\n";
    // The header is record 000001, so details count from 000002 and the trailer takes the next
    // number: two titles give 000002 and 000003, then 000004.
    int seq = 1;
    for (const auto& [nn, tarifa] : titulos) {
        Linha d(400, '0');
        // The nosso número stands at 063, 086 and 127, each time from nn. The face value at 153
        // stays 15075, so a pago of 10000 makes a partial payment, and it does so for every title
        // of the file.
        d.Em(1, "1").Em(2, "02").Em(4, "11222333000181").Em(18, "1234").Em(22, "00").Em(24, "12345").Em(29, "6")
            .Em(30, "        ").Em(38, E("NF" + nn, 25)).Em(63, D(nn, 8)).Em(83, "109").Em(86, D(nn, 8))
            .Em(94, std::string(14, ' ')).Em(108, "I").Em(109, "06").Em(111, "210524")
            .Em(117, E("NF" + nn, 10)).Em(127, D(nn, 8)).Em(135, std::string(12, ' ')).Em(147, "200524")
            .Em(153, D("15075", 13)).Em(166, "341").Em(169, "0000").Em(173, " ").Em(174, "01")
            .Em(176, D(tarifa, 13)).Em(254, D(pago, 13)).Em(267, D(juros, 13)).Em(296, "230524")
            .Em(325, E("JOSE DA SILVA", 30)).Em(395, rtl::Format("%.6d", {++seq}));
        r += d.s + "\r\n";
    }
    Linha t(400);
    t.Em(1, "9201341").Em(395, rtl::Format("%.6d", {seq + 1}));
    return r + t.s + "\r\n";
}

// Itaú CNAB 240 (the engine's common reader with Itaú's places): agency
// 1234, account 12345-6; per title segment T with the wallet 109 at 038-040
// and the 8-digit nosso número at 041-048, segment U with the amounts paid.
inline std::string RetornoItau240(const std::vector<std::pair<std::string, std::string>>& titulos) {
    Linha h(240);
    h.Em(1, "34100000").Em(18, "2").Em(19, "11222333000181").Em(53, "01234").Em(59, D("12345", 12)).Em(71, " ")
        .Em(72, "6").Em(73, E("COMERCIO AVILA", 30)).Em(103, E("BANCO ITAU SA", 30)).Em(143, "2")
        .Em(144, "21052024").Em(158, "000042").Em(164, "040");
    Linha lote(240);
    lote.Em(1, "34100011T01").Em(14, "  ").Em(18, "2").Em(19, "011222333000181").Em(54, "01234")
        .Em(60, D("12345", 12)).Em(73, "6").Em(74, E("COMERCIO AVILA", 30));
    std::string r = h.s + "\r\n" + lote.s + "\r\n";
    // Counts the T and U lines, so it ends at twice the number of titles. The trailers derive
    // their totals from it.
    int seq = 0;
    for (const auto& [nn, tarifa] : titulos) {
        Linha t(240, ' ');
        t.Em(1, "3410001").Em(8, "3").Em(9, rtl::Format("%.5d", {++seq})).Em(14, "T").Em(16, "06")
            .Em(18, "01234").Em(24, D("12345", 12)).Em(37, "6").Em(38, "109").Em(41, D(nn, 8)).Em(49, "0")
            .Em(58, "1").Em(59, E("NF" + nn, 10)).Em(74, "20052024").Em(82, D("15075", 15)).Em(97, "341")
            .Em(100, "00000").Em(106, E("SEU" + nn, 25)).Em(133, "1").Em(134, D("12345678909", 15))
            .Em(149, E("JOSE DA SILVA", 30)).Em(199, D(tarifa, 15)).Em(214, "0000000000");
        Linha u(240, '0');
        // Paid and credited amounts are both 15075: unlike in RetornoBB240, the tariff of segment
        // T is not taken off the credit. The 87 blanks clear the zero fill from 154 to 240.
        u.Em(1, "3410001").Em(8, "3").Em(9, rtl::Format("%.5d", {++seq})).Em(14, "U").Em(15, " ").Em(16, "06")
            .Em(18, D("0", 15)).Em(78, D("15075", 15)).Em(93, D("15075", 15)).Em(138, "21052024")
            .Em(146, "23052024").Em(154, std::string(87, ' '));
        r += t.s + "\r\n" + u.s + "\r\n";
    }
    Linha fim(240);
    // The lot total adds the lot's own header and trailer to the details, and the file total below
    // adds the file's two lines as well. One title leaves seq at 2, giving 000004 here and 000006
    // there.
    fim.Em(1, "34100015").Em(18, rtl::Format("%.6d", {seq + 2}));
    Linha arq(240);
    arq.Em(1, "34199999").Em(18, "000001").Em(24, rtl::Format("%.6d", {seq + 4}));
    return r + fim.s + "\r\n" + arq.s + "\r\n";
}

// Bradesco CNAB 240: agreement 123456, agency 0321-9, account 4567-8; the
// titles of wallet 09 with their 11-digit nosso número and its digit (T 038-057).
inline std::string RetornoBradesco240(const std::vector<std::pair<std::string, std::string>>& titulos) {
    Linha h(240);
    h.Em(1, "23700000").Em(18, "2").Em(19, "11222333000181").Em(33, D("123456", 20)).Em(53, "00321").Em(58, "9")
        .Em(59, D("4567", 12)).Em(71, "8").Em(72, " ").Em(73, E("COMERCIO AVILA", 30))
        .Em(103, E("BRADESCO", 30)).Em(143, "2").Em(144, "21052024").Em(158, "000042").Em(164, "084");
    Linha lote(240);
    lote.Em(1, "23700011T01").Em(14, "  ").Em(18, "2").Em(19, "011222333000181").Em(34, D("123456", 20))
        .Em(54, "00321").Em(59, "9").Em(60, D("4567", 12)).Em(72, "8").Em(74, E("COMERCIO AVILA", 30));
    std::string r = h.s + "\r\n" + lote.s + "\r\n";
    int seq = 0;
    for (const auto& [nn, tarifa] : titulos) {
        Linha t(240, ' ');
        // Wallet at 038-040, five zeros, the number at 046-056 and its digit at 057. The digit is
        // the constant P, not computed from nn.
        t.Em(1, "2370001").Em(8, "3").Em(9, rtl::Format("%.5d", {++seq})).Em(14, "T").Em(16, "06")
            .Em(18, "00321").Em(23, "9").Em(24, D("4567", 12)).Em(36, "8").Em(38, "009").Em(41, "00000")
            .Em(46, D(nn, 11)).Em(57, "P").Em(58, "1").Em(59, E("NF" + nn, 15)).Em(74, "20052024")
            .Em(82, D("15075", 15)).Em(97, "237").Em(100, "00000").Em(106, E("SEU" + nn, 25)).Em(131, "09")
            .Em(133, "1").Em(134, D("12345678909", 15)).Em(149, E("JOSE DA SILVA", 40)).Em(189, D("0", 10))
            .Em(199, D(tarifa, 15)).Em(214, "0000000000");
        Linha u(240, '0');
        u.Em(1, "2370001").Em(8, "3").Em(9, rtl::Format("%.5d", {++seq})).Em(14, "U").Em(15, " ").Em(16, "06")
            .Em(18, D("0", 15)).Em(78, D("15075", 15)).Em(93, D("15075", 15)).Em(138, "21052024")
            .Em(146, "23052024").Em(154, std::string(87, ' '));
        r += t.s + "\r\n" + u.s + "\r\n";
    }
    Linha fim(240);
    fim.Em(1, "23700015").Em(18, rtl::Format("%.6d", {seq + 2}));
    Linha arq(240);
    arq.Em(1, "23799999").Em(18, "000001").Em(24, rtl::Format("%.6d", {seq + 4}));
    return r + fim.s + "\r\n" + arq.s + "\r\n";
}

// Caixa CNAB 400: agency 0123, account 4321-7; wallet 01, occurrence 21
// (liquidation), nosso número at 063-072.
inline std::string RetornoCaixa400(const std::vector<std::pair<std::string, std::string>>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, "0123").Em(31, "123456").Em(47, E("COMERCIO AVILA", 30))
        .Em(77, "104").Em(80, E("C ECON FEDERAL", 15)).Em(95, "210524").Em(390, "00031").Em(395, "000001");
    std::string r = h.s + "\r\n";
    int seq = 1;
    for (const auto& [nn, tarifa] : titulos) {
        Linha d(400, '0');
        // The 34 blanks clear the zero fill from 073 to 106, between the number and the wallet at
        // 107.
        d.Em(1, "1").Em(2, "02").Em(4, "11222333000181").Em(18, "0123").Em(22, D("4321", 11)).Em(33, "7")
            .Em(34, "    ").Em(38, E("NF" + nn, 25)).Em(63, D(nn, 10)).Em(73, std::string(34, ' ')).Em(107, "01")
            .Em(109, "21").Em(111, "210524").Em(117, E("NF" + nn, 10)).Em(147, "200524").Em(153, D("15075", 13))
            .Em(166, "104").Em(169, "00000").Em(174, "01").Em(176, D(tarifa, 13)).Em(294, "230524")
            .Em(395, rtl::Format("%.6d", {++seq}));
        r += d.s + "\r\n";
    }
    Linha t(400);
    t.Em(1, "9201104").Em(395, rtl::Format("%.6d", {seq + 1}));
    return r + t.s + "\r\n";
}

// Sicoob CNAB 240: wallet 1 (position 058) of modality 01 (050-051).
inline std::string RetornoSicoob240(const std::vector<std::pair<std::string, std::string>>& titulos) {
    Linha h(240);
    h.Em(1, "75600000").Em(18, "2").Em(19, "11222333000181").Em(53, "04321").Em(59, "000000012345").Em(71, "6")
        .Em(73, "COOPERATIVA TESTE").Em(143, "2").Em(144, "21052024").Em(158, "000034");
    Linha lote(240);
    lote.Em(1, "75600011T01").Em(18, "2").Em(19, "011222333000181").Em(200, "22052024");
    std::string r = h.s + "\r\n" + lote.s + "\r\n";
    for (const auto& [nn, tarifa] : titulos) {
        Linha t(240);
        // The zero at 038 and the nine columns from 039 form one ten-column number, 038-047.
        // Columns 009-013 get no running number and the trailers no totals, so tests can't rely on
        // either here.
        t.Em(1, "75600013").Em(14, "T").Em(16, "06").Em(38, "0").Em(39, D(nn, 9)).Em(50, "01").Em(58, "1").Em(59, "NF" + nn)
            .Em(74, "20052024").Em(82, D("15075", 15)).Em(106, "SEU-" + nn).Em(133, "1").Em(134, "000012345678909")
            .Em(149, "JOSE DA SILVA").Em(199, D(tarifa, 15)).Em(214, "0000000000");
        Linha u(240);
        // The occurrence is written in segment T only; this line belongs to the T line just before
        // it.
        u.Em(1, "75600013").Em(14, "U").Em(78, D("15075", 15)).Em(93, D("15075", 15)).Em(138, "21052024")
            .Em(146, "23052024");
        r += t.s + "\r\n" + u.s + "\r\n";
    }
    Linha fim(240);
    fim.Em(1, "75600015");
    Linha arq(240);
    arq.Em(1, "75699999");
    return r + fim.s + "\r\n" + arq.s + "\r\n";
}

}  // namespace quarv::teste
