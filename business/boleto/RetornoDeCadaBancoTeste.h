#pragma once
// The banks' side of the round trip: a shop of each bank and format of the
// banks' list (its account and wallet as the bank gave them) and the return
// its bank writes of the shop's titles, made from each bank's layout with
// the bank's own codes and digits, sharing nothing with the program's
// readers. The files are dated by the bank's day (`DiaDoBanco`), today
// unless a test moves it.
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "payments/boleto/CNABTeste.h"
#include "platform/rtl/Format.h"
#include "registers/BancosCobranca.h"

namespace quarv::teste::retorno {

using quarv::teste::D;
using quarv::teste::E;
using quarv::teste::L1;
using quarv::teste::Linha;

// ---- The bank's side: returns built from each layout --------------------------------------

// What the bank tells of one title (amounts in cents).
struct TTituloBanco {
    std::string nosso;       // the number as the bank keeps it (digits)
    std::string documento;   // the shop's own number it echoes
    long long valor = 0;     // face value
    long long pago = 0;      // what the payer paid, interest in and discount out
    long long tarifa = 0;    // the bank's fee
    long long juros = 0;     // interest and fine paid
    long long desconto = 0;  // discount given
    rtl::TDateTime emissao = 0;  // the title's issue, as remitted (0: the bank's day)
    // The bank's occurrence of the line (empty: its settlement) and the
    // reasons it gives of a refusal, as its layout writes them.
    std::string ocorrencia = {}, motivos = {};
};

// The title's occurrence code: the bank's settlement unless the line says another.
inline std::string Oc(const TTituloBanco& t, const char* liquidacao = "06") {
    return t.ocorrencia.empty() ? liquidacao : t.ocorrencia;
}
// The reasons of the line over the field the bank otherwise writes.
inline std::string Motivos(const TTituloBanco& t, const std::string& semMotivo) {
    return t.motivos.size() >= semMotivo.size() ? t.motivos.substr(0, semMotivo.size())
                                                : t.motivos + semMotivo.substr(t.motivos.size());
}

// The shop as the bank knows it.
struct TBeneficiarioBanco {
    std::string cnpj, nome, agencia, agenciaDigito, conta, contaDigito, codigo, convenio;
};

using TRetornoBanco = std::function<std::string(const TBeneficiarioBanco&, const std::vector<TTituloBanco>&)>;

inline std::string Cents(long long v, int n) { return D(std::to_string(v), n); }

// Modulo 11, weights 2 to `peso` from the rightmost digit.
inline int Soma11(const std::string& digitos, int peso) {
    int soma = 0, p = 2;
    for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
        soma += (*it - '0') * p;
        p = p == peso ? 2 : p + 1;
    }
    return soma;
}

// Santander: 0 for remainders 0 and 1, else 11 less the remainder.
inline std::string DigitoSantander(const std::string& nn) {
    const int r = Soma11(nn, 9) % 11;
    return std::to_string(r <= 1 ? 0 : 11 - r);
}

// Bradesco: over the wallet and the eleven digits, weights 2 to 7; a
// remainder of 1 is the letter P.
inline std::string DigitoBradesco(const std::string& carteira, const std::string& nn) {
    const int r = Soma11(D(carteira, 2) + D(nn, 11), 7) % 11;
    return r == 0 ? "0" : r == 1 ? "P" : std::to_string(11 - r);
}

// Banrisul's pair: a modulo-10 digit (weights 2, 1), then a modulo-11
// digit (weights 2 to 7) over the number and the first; a remainder of 1
// raises the first digit and the second is computed again.
inline std::string DigitosBanrisul(const std::string& nn) {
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

// The bank's day, on which it writes its return: today, or the day a test
// moves it to (`TDiaDoBancoMovido`).
inline rtl::TDateTime& DiaDoBancoMovido() {
    static rtl::TDateTime dia = 0;
    return dia;
}
inline rtl::TDateTime DiaDoBanco() { return DiaDoBancoMovido() != 0 ? DiaDoBancoMovido() : std::floor(rtl::Date()); }
struct TDiaDoBancoMovido {
    explicit TDiaDoBancoMovido(rtl::TDateTime dia) { DiaDoBancoMovido() = std::floor(dia); }
    ~TDiaDoBancoMovido() { DiaDoBancoMovido() = 0; }
    TDiaDoBancoMovido(const TDiaDoBancoMovido&) = delete;
    TDiaDoBancoMovido& operator=(const TDiaDoBancoMovido&) = delete;
};

// Sicredi: year (of the title's issue, as remitted), generation byte 2 and
// the five-digit sequence, with the modulo-11 digit over cooperative,
// posto, beneficiary code and them.
inline std::string NossoNumeroSicredi(const TBeneficiarioBanco& b, const TTituloBanco& t) {
    const std::string& seq = t.nosso;
    const std::string yy = rtl::FormatDateTime("yy", t.emissao != 0 ? t.emissao : DiaDoBanco());
    const std::string base = yy + "2" + D(seq, 5);
    const int r = Soma11(D(b.agencia, 4) + D(b.agenciaDigito, 2) + D(b.codigo, 5) + base, 9) % 11;
    const int d = 11 - r;
    return base + std::to_string(d > 9 ? 0 : d);
}

// The titles were paid yesterday and the money credited today.
inline rtl::TDateTime Ocorrencia() { return DiaDoBanco() - 1; }
inline rtl::TDateTime Credito() { return DiaDoBanco(); }
inline std::string Ocorrencia6() { return rtl::FormatDateTime("ddmmyy", Ocorrencia()); }
inline std::string Ocorrencia8() { return rtl::FormatDateTime("ddmmyyyy", Ocorrencia()); }
inline std::string Credito6() { return rtl::FormatDateTime("ddmmyy", Credito()); }
inline std::string Credito8() { return rtl::FormatDateTime("ddmmyyyy", Credito()); }
inline std::string Vencimento6() { return rtl::FormatDateTime("ddmmyy", DiaDoBanco() + 7); }
inline std::string Vencimento8() { return rtl::FormatDateTime("ddmmyyyy", DiaDoBanco() + 7); }
inline std::string Sequencia(int n) { return rtl::Format("%.6d", {n}); }

// The CNAB 400 trailer: "9", the bank's fill and the record's sequence.
inline std::string Trailer400(const std::string& inicio, int seq, char fill = ' ') {
    Linha t(400, fill);
    t.Em(1, inicio).Em(395, Sequencia(seq));
    return t.s + "\r\n";
}

// A CNAB 400 return: the bank's header, a detail per title (its record's
// sequence written at 395 here) and the trailer.
inline std::string Arquivo400De(const Linha& cabecalho, const std::vector<TTituloBanco>& titulos,
                                const std::function<Linha(const TTituloBanco&)>& detalhe, const std::string& trailer,
                                char fill = ' ') {
    std::string r = cabecalho.s + "\r\n";
    int seq = 1;
    for (const auto& t : titulos) {
        Linha d = detalhe(t);
        d.Em(395, Sequencia(++seq));
        r += d.s + "\r\n";
    }
    return r + Trailer400(trailer, seq + 1, fill);
}

// Santander CNAB 400: the account in 022-029 and 384, its digit at 385, the
// beneficiary code in the header's 109-117, the collection code 5 of wallet
// 101 at 108, the seven-digit number with its digit at 063-070; the
// interest at 267-279 (202-214 the fine, none here), the discount at
// 241-253, what was received at 254-266.
inline std::string ArquivoSantander400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, b.agencia).Em(47, E(b.nome, 30)).Em(77, "033").Em(80, E("SANTANDER", 15))
        .Em(95, Credito6()).Em(109, D(b.codigo, 9)).Em(392, "001").Em(395, Sequencia(1));
    const std::string conta = D(b.conta, 9);
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        Linha d(400, '0');
        const std::string nn = D(t.nosso, 7);
        d.Em(1, "102").Em(4, b.cnpj).Em(18, b.agencia).Em(22, conta.substr(0, 8)).Em(30, conta.substr(0, 8))
            .Em(38, E(t.documento, 25)).Em(63, nn + DigitoSantander(nn)).Em(71, E("", 37)).Em(108, "5")
            .Em(109, Oc(t)).Em(111, Ocorrencia6()).Em(117, E(t.documento, 10)).Em(127, std::string(8, ' '))
            .Em(135, "00").Em(137, std::string(9, ' ')).Em(147, Vencimento6()).Em(153, Cents(t.valor, 13))
            .Em(166, "033").Em(169, "00000").Em(174, "01").Em(176, Cents(t.tarifa, 13))
            .Em(241, Cents(t.desconto, 13)).Em(254, Cents(t.pago, 13)).Em(267, Cents(t.juros, 13))
            .Em(294, "N").Em(296, Credito6()).Em(302, E("PAGADOR", 36)).Em(338, std::string(46, ' '))
            .Em(384, conta.substr(8, 1)).Em(385, b.contaDigito).Em(386, std::string(9, ' '));
        return d;
    }, "9201033", '0');
}

// The CNAB 240 file header of the FEBRABAN frame: the agency 053-058 and
// the account 059-071 with their digits; what each bank puts of its own is
// written over it by the caller.
inline Linha Cabecalho240(const std::string& banco, const std::string& nomeBanco, const TBeneficiarioBanco& b,
                   const std::string& versao) {
    Linha h(240);
    h.Em(1, banco + "00000").Em(18, "2").Em(19, b.cnpj).Em(53, D(b.agencia, 5)).Em(58, E(b.agenciaDigito, 1))
        .Em(59, D(b.conta, 12)).Em(71, E(b.contaDigito, 1)).Em(73, E(b.nome, 30)).Em(103, E(nomeBanco, 30))
        .Em(143, "2").Em(144, Credito8()).Em(152, "083000").Em(158, "000001").Em(164, versao);
    return h;
}

// The lot header: collection service (T01), the beneficiary's document.
inline Linha Lote240(const std::string& banco, const TBeneficiarioBanco& b, const std::string& versao) {
    Linha lote(240);
    lote.Em(1, banco + "00011T01  " + versao + " 2").Em(19, "0" + b.cnpj).Em(74, E(b.nome, 30))
        .Em(184, "00000001").Em(192, Credito8());
    return lote;
}

// The file and lot headers of a bank that names the beneficiary by its
// agreement (033-052 and 034-053) beside the agency and account with
// their digits (the lot's 054-073).
inline std::pair<Linha, Linha> Cabecalhos240DoConvenio(const std::string& banco, const std::string& nomeBanco,
                                                const TBeneficiarioBanco& b, const std::string& versaoArquivo,
                                                const std::string& versaoLote) {
    Linha h = Cabecalho240(banco, nomeBanco, b, versaoArquivo);
    h.Em(33, D(b.convenio, 20));
    Linha lote = Lote240(banco, b, versaoLote);
    lote.Em(34, D(b.convenio, 20)).Em(54, D(b.agencia, 5) + E(b.agenciaDigito, 1) + D(b.conta, 12) + b.contaDigito);
    return {h, lote};
}

// Segment T of the frame: occurrence 06 (settled), the agency 018-023, the
// account 024-036, the shop's number 059-073, due date, face value, the
// bank's own number 106-130 and the tariff; the nosso número (038-057) and
// the wallet (058) are the bank's and written over it by the caller.
inline Linha SegmentoT(const std::string& banco, int n, const TBeneficiarioBanco& b, const TTituloBanco& t) {
    Linha st(240, ' ');
    st.Em(1, banco + "0001300000T " + Oc(t)).Em(9, rtl::Format("%.5d", {n})).Em(18, D(b.agencia, 5))
        .Em(23, E(b.agenciaDigito, 1)).Em(24, D(b.conta, 12)).Em(36, E(b.contaDigito, 1)).Em(59, E(t.documento, 15))
        .Em(74, Vencimento8()).Em(82, Cents(t.valor, 15)).Em(97, banco + "00000").Em(106, E(t.documento, 25))
        .Em(131, "09").Em(133, "2").Em(134, "0" + b.cnpj).Em(149, E("PAGADOR", 40)).Em(189, "0000000000")
        .Em(199, Cents(t.tarifa, 15)).Em(214, Motivos(t, "0000000000"));
    return st;
}

// Segment U: interest (018-032), discount (033-047), what was paid
// (078-092), the net credit (093-107), the occurrence and credit dates.
inline std::string SegmentoU(const std::string& banco, int n, const TTituloBanco& t) {
    Linha su(240, '0');
    su.Em(1, banco + "0001300000U " + Oc(t)).Em(9, rtl::Format("%.5d", {n})).Em(18, Cents(t.juros, 15))
        .Em(33, Cents(t.desconto, 15)).Em(78, Cents(t.pago, 15)).Em(93, Cents(t.pago - t.tarifa, 15))
        .Em(138, Ocorrencia8()).Em(146, Credito8()).Em(154, std::string(87, ' '));
    return su.s;
}

// The batch and file trailers, counting the records of a file of one batch.
inline std::string Trailers240(const std::string& banco, int segmentos) {
    Linha fl(240, ' ');
    fl.Em(1, banco + "00015").Em(18, Sequencia(segmentos + 2));
    Linha fa(240, ' ');
    fa.Em(1, banco + "99999").Em(18, "000001").Em(24, Sequencia(segmentos + 4));
    return fl.s + "\r\n" + fa.s + "\r\n";
}

// A CNAB 240 return of one lot: each bank's header, and per title its
// segment T with the bank's own nosso número and wallet, and segment U.
inline std::string Arquivo240(const std::string& banco, const Linha& cabecalho, const Linha& lote,
                       const std::vector<TTituloBanco>& titulos, const TBeneficiarioBanco& b,
                       const std::function<void(Linha&, const TTituloBanco&)>& doBanco) {
    std::string r = cabecalho.s + "\r\n" + lote.s + "\r\n";
    int n = 0;
    for (const auto& t : titulos) {
        Linha st = SegmentoT(banco, ++n, b, t);
        doBanco(st, t);
        r += st.s + "\r\n" + SegmentoU(banco, ++n, t) + "\r\n";
    }
    return r + Trailers240(banco, n);
}

// Banco do Brasil CNAB 240: the header's agreement (033-041) with the
// collection service 0014, its wallet 17 and variation 019; segment T with
// the agreement's seven digits and the ten-digit number (038-054) and
// wallet 7 (direct special collection: the bank's 17) at 058.
inline std::string ArquivoBB240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h = Cabecalho240("001", "BANCO DO BRASIL S.A.", b, "083");
    h.Em(33, D(b.convenio, 9) + "0014" + "17" + "019");
    Linha lote = Lote240("001", b, "042");
    lote.Em(34, D(b.convenio, 9) + "0014" + "17" + "019").Em(54, D(b.agencia, 5)).Em(59, b.agenciaDigito)
        .Em(60, D(b.conta, 12)).Em(72, b.contaDigito);
    return Arquivo240("001", h, lote, titulos, b, [&](Linha& t, const TTituloBanco& x) {
        t.Em(38, E(D(b.convenio, 7) + D(x.nosso, 10), 20)).Em(58, "7");
    });
}

// Banco do Brasil CNAB 400 of a seven-digit agreement: header with the
// agency and account (027-040) and the agreement at 150-156; details "7"
// with the agreement and the ten-digit number (064-080), wallet 17 at
// 107-108, the credit date at 176-181 and the tariff at 182-188.
inline std::string ArquivoBB400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, D(b.agencia, 4)).Em(31, b.agenciaDigito).Em(32, D(b.conta, 8))
        .Em(40, b.contaDigito).Em(41, "000000").Em(47, E(b.nome, 30)).Em(77, "001").Em(80, E("BANCODOBRASIL", 15))
        .Em(95, Credito6()).Em(101, "0000001").Em(150, D(b.convenio, 7)).Em(395, Sequencia(1));
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        Linha d(400, '0');
        d.Em(1, "702").Em(4, b.cnpj).Em(18, D(b.agencia, 4)).Em(22, b.agenciaDigito).Em(23, D(b.conta, 8))
            .Em(31, b.contaDigito).Em(32, D(b.convenio, 7)).Em(39, E(t.documento, 25))
            .Em(64, D(b.convenio, 7) + D(t.nosso, 10)).Em(81, "0").Em(82, "00").Em(84, "   ").Em(87, "00")
            .Em(89, E("", 5)).Em(94, "00019").Em(99, "0").Em(100, "00000").Em(106, "0").Em(107, "17")
            .Em(109, Oc(t)).Em(111, Ocorrencia6()).Em(117, E(t.documento, 10)).Em(127, E("", 20))
            .Em(147, Vencimento6()).Em(153, Cents(t.valor, 13)).Em(166, "001").Em(169, "0000").Em(173, " ")
            .Em(174, "01").Em(176, Credito6()).Em(182, Cents(t.tarifa, 7)).Em(241, Cents(t.desconto, 13))
            .Em(254, Cents(t.pago, 13)).Em(267, Cents(t.juros, 13));
        return d;
    }, "9201001");
}

// Santander CNAB 240: the header's agency 033-036, account 038-046 with its
// digit at 047 and the beneficiary code at 053-061; segment T with the
// twelve-digit number and its digit (041-053) and the wallet's collection
// code 5 at 054.
inline std::string ArquivoSantander240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(240);
    h.Em(1, "03300000").Em(17, "2").Em(18, "0" + b.cnpj).Em(33, b.agencia).Em(37, b.agenciaDigito)
        .Em(38, D(b.conta, 9)).Em(47, b.contaDigito).Em(53, D(b.codigo, 9)).Em(73, E(b.nome, 30))
        .Em(103, E("BANCO SANTANDER", 30)).Em(143, "2").Em(144, Credito8()).Em(158, "000001").Em(164, "040");
    Linha lote(240);
    lote.Em(1, "03300011T01  030 2").Em(19, "0" + b.cnpj).Em(54, D(b.codigo, 9)).Em(74, E(b.nome, 30));
    std::string r = h.s + "\r\n" + lote.s + "\r\n";
    int n = 0;
    for (const auto& t : titulos) {
        const std::string nn = D(t.nosso, 12);
        Linha st(240, ' ');
        st.Em(1, "0330001300000T " + Oc(t)).Em(9, rtl::Format("%.5d", {++n})).Em(18, b.agencia + b.agenciaDigito)
            .Em(23, D(b.conta, 9) + b.contaDigito).Em(41, nn + DigitoSantander(nn)).Em(54, "5")
            .Em(55, E(t.documento, 15)).Em(70, Vencimento8()).Em(78, Cents(t.valor, 15)).Em(93, "03300000")
            .Em(101, E(t.documento, 25)).Em(126, "09").Em(128, "2").Em(129, "0" + b.cnpj).Em(144, E("PAGADOR", 40))
            .Em(184, "0000000000").Em(194, Cents(t.tarifa, 15)).Em(209, Motivos(t, "0000000000"));
        r += st.s + "\r\n" + SegmentoU("033", ++n, t) + "\r\n";
    }
    return r + Trailers240("033", n);
}

// Banrisul CNAB 240: the lot header's agreement (034-046, the agency and
// the beneficiary code) and account (054-072); segment T with the
// eight-digit number and its two control digits at 038-047, wallet 1.
inline std::string ArquivoBanrisul240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h = Cabecalho240("041", "BANRISUL", b, "040");
    h.Em(33, D(b.agencia, 4) + D(b.codigo, 9)).Em(53, "0").Em(54, D(b.agencia, 4));
    Linha lote = Lote240("041", b, "020");
    lote.Em(34, D(b.agencia, 4) + D(b.codigo, 9)).Em(54, D(b.agencia, 5)).Em(59, E(b.agenciaDigito, 1))
        .Em(60, D(b.conta, 12)).Em(72, b.contaDigito);
    return Arquivo240("041", h, lote, titulos, b, [](Linha& t, const TTituloBanco& x) {
        const std::string nn = D(x.nosso, 8);
        t.Em(38, E(nn + DigitosBanrisul(nn), 20)).Em(58, "1");
    });
}

// Banrisul CNAB 400: the header's agency and beneficiary code (027-039);
// the eight-digit number followed by its two control digits at 063-072.
inline std::string ArquivoBanrisul400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, D(b.agencia, 4) + D(b.codigo, 9)).Em(47, E(b.nome, 30))
        .Em(77, "041").Em(80, E("BANRISUL", 15)).Em(95, Credito6()).Em(395, Sequencia(1));
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        Linha d(400, ' ');
        const std::string nn = D(t.nosso, 8);
        d.Em(1, "102").Em(4, b.cnpj).Em(18, D(b.agencia, 4) + D(b.codigo, 9)).Em(38, E(t.documento, 25))
            .Em(63, nn + DigitosBanrisul(nn)).Em(108, "1").Em(109, Oc(t)).Em(111, Ocorrencia6())
            .Em(117, E(t.documento, 10)).Em(147, Vencimento6()).Em(153, Cents(t.valor, 13)).Em(166, "041")
            .Em(176, Cents(t.tarifa, 13)).Em(189, Cents(0, 13)).Em(228, Cents(0, 13))
            .Em(241, Cents(t.desconto, 13)).Em(254, Cents(t.pago, 13)).Em(267, Cents(t.juros, 13))
            .Em(280, Cents(0, 13)).Em(296, Credito6());
        return d;
    }, "9201041");
}

// Inter CNAB 400: agency 0001 and the account with its digit at 024-037,
// wallet 112 at 087-089, the number the bank gave the title (eleven
// digits, 071-081) and the shop's own number echoed at 038-062; what was
// received at 160-172, the occurrence date at 092-097, the credit date at
// 173-178 (no interest nor discount: the layout has neither).
inline std::string ArquivoInter400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, E("", 20)).Em(47, E(b.nome, 30)).Em(77, "077")
        .Em(80, E("BANCO INTER", 15)).Em(95, Credito6()).Em(395, Sequencia(1));
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        Linha d(400, ' ');
        d.Em(1, "102").Em(4, b.cnpj).Em(18, "000000").Em(24, "0001").Em(28, D(b.conta + b.contaDigito, 10))
            .Em(38, E(t.documento, 25)).Em(71, D(t.nosso, 11)).Em(87, "112").Em(90, Oc(t)).Em(92, Ocorrencia6())
            .Em(98, E(t.documento, 10)).Em(119, Vencimento6()).Em(125, Cents(t.valor, 13)).Em(138, "077")
            .Em(141, "0001").Em(160, Cents(t.pago, 13)).Em(173, Credito6()).Em(182, E("PAGADOR", 40))
            .Em(227, "00012345678909");
        return d;
    }, "9");
}

// Caixa CNAB 240 (SIGCB, layout 050): the header's beneficiary code of
// seven digits at 059-065 and no account; segment T with the wallet and
// emission "14" (registered, issued by the beneficiary) and the fifteen
// digits of the number at 040-056.
inline std::string ArquivoCaixa240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h = Cabecalho240("104", "CAIXA ECONOMICA FEDERAL", b, "050");
    h.Em(33, std::string(20, '0')).Em(59, D(b.codigo, 7) + std::string(7, '0'));
    Linha lote = Lote240("104", b, "030");
    lote.Em(34, D(b.codigo, 7)).Em(41, std::string(13, '0')).Em(54, D(b.agencia, 5)).Em(59, b.agenciaDigito);
    return Arquivo240("104", h, lote, titulos, b, [&](Linha& t, const TTituloBanco& x) {
        t.Em(24, D(b.codigo, 7) + std::string(9, '0')).Em(38, "00" + std::string("14") + D(x.nosso, 15))
            .Em(57, "0").Em(58, "1");
    });
}

// Caixa CNAB 400 (SICOB): the header's agency and beneficiary code (027-036);
// per title the account 022-033, the ten-digit number at 063-072, a
// refusal's code at 080-082, wallet 01, occurrence 21 (settled), the credit
// date at 294-299.
inline std::string ArquivoCaixa400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, D(b.agencia, 4)).Em(31, D(b.codigo, 6)).Em(47, E(b.nome, 30))
        .Em(77, "104").Em(80, E("C ECON FEDERAL", 15)).Em(95, Credito6()).Em(390, "00001").Em(395, Sequencia(1));
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        Linha d(400, '0');
        d.Em(1, "102").Em(4, b.cnpj).Em(18, D(b.agencia, 4)).Em(22, D(b.conta, 11)).Em(33, b.contaDigito)
            .Em(34, "    ").Em(38, E(t.documento, 25)).Em(63, D(t.nosso, 10)).Em(73, std::string(34, ' '))
            .Em(107, "01").Em(109, Oc(t, "21")).Em(111, Ocorrencia6()).Em(117, E(t.documento, 10))
            .Em(80, t.motivos.empty() ? "   " : D(t.motivos, 3))
            .Em(147, Vencimento6()).Em(153, Cents(t.valor, 13)).Em(166, "104").Em(169, "00000").Em(174, "01")
            .Em(176, Cents(t.tarifa, 13)).Em(241, Cents(t.desconto, 13)).Em(254, Cents(t.pago, 13))
            .Em(267, Cents(t.juros, 13)).Em(294, Credito6());
        return d;
    }, "9201104");
}

// Bradesco CNAB 240: the company code (033-052); segment T with wallet 009
// (038-040) and the eleven-digit number with its digit (046-057).
// The banks on Bradesco's layout (QI Tech, UY3, Money Plus) write it under
// their own number.
inline TRetornoBanco Bradesco240De(const std::string& banco, const std::string& nomeBanco) {
    return [=](const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
        const auto [h, lote] = Cabecalhos240DoConvenio(banco, nomeBanco, b, "084", "042");
        return Arquivo240(banco, h, lote, titulos, b, [](Linha& t, const TTituloBanco& x) {
            t.Em(38, "009" + std::string(5, '0') + D(x.nosso, 11) + DigitoBradesco("09", x.nosso)).Em(58, "1");
        });
    };
}

inline std::string ArquivoBradesco240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    return Bradesco240De("237", "BRADESCO")(b, titulos);
}

// Bradesco CNAB 400, and the banks that answer in its scheme under their
// own number (Cresol, Uniprime): the company code (027-046); per title the
// wallet, agency and account (021-037), the eleven-digit number and its
// digit (071-082), the reasons at 319-328 (Bradesco leaves them blank, the
// others write "00"), the credit date at 296-301.
// The CNAB 400 of the frame the banks share (the return the layouts
// without one of their own read): the company code 027-046; per title the
// wallet (022-024), agency (025-029), account (030-036) and its digit, the
// number and its check digit from 071, the occurrence 109-110, the amounts
// from 153 and the credit date at 296-301.
struct TComum400 {
    std::string carteira = "009", antesDoNumero = "00000000";
    int tamanhoNosso = 11, tamanhoConta = 7;
    std::function<std::string(const std::string&)> digito;
    std::string motivos = E("", 10);
};
inline std::string Arquivo400Comum(const std::string& banco, const std::string& nomeBanco, const TBeneficiarioBanco& b,
                            const std::vector<TTituloBanco>& titulos, const TComum400& c) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, D(b.convenio, 20)).Em(47, E(b.nome, 30)).Em(77, banco)
        .Em(80, E(nomeBanco, 15)).Em(95, Credito6()).Em(101, "01600000").Em(109, "00001").Em(395, Sequencia(1));
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        Linha d(400, '0');
        d.Em(1, "102").Em(4, b.cnpj).Em(18, "000").Em(21, "0" + D(c.carteira, 3) + D(b.agencia, 5))
            .Em(30, D(b.conta, c.tamanhoConta) + b.contaDigito).Em(38, E(t.documento, 25)).Em(63, c.antesDoNumero)
            .Em(71, D(t.nosso, c.tamanhoNosso) + (c.digito ? c.digito(t.nosso) : ""))
            .Em(83, std::string(25, ' ')).Em(108, "9").Em(109, Oc(t)).Em(111, Ocorrencia6())
            .Em(117, E(t.documento, 10)).Em(127, E(t.nosso, 20)).Em(147, Vencimento6()).Em(153, Cents(t.valor, 13))
            .Em(166, banco).Em(169, "03210").Em(174, "  ").Em(176, Cents(t.tarifa, 13))
            .Em(241, Cents(t.desconto, 13)).Em(254, Cents(t.pago, 13)).Em(267, Cents(t.juros, 13))
            .Em(294, " ").Em(295, " ").Em(296, Credito6()).Em(302, std::string(17, ' ')).Em(319, Motivos(t, c.motivos))
            .Em(329, std::string(66, ' '));
        // (an account of twelve digits runs into the shop's number)
        if (c.tamanhoConta > 7) d.Em(30, D(b.conta, c.tamanhoConta) + b.contaDigito);
        return d;
    }, "9201" + banco);
}

inline std::string Arquivo400Bradesco(const std::string& banco, const std::string& nomeBanco, const TBeneficiarioBanco& b,
                               const std::vector<TTituloBanco>& titulos, const std::string& motivos = E("", 10)) {
    TComum400 c;
    c.digito = [](const std::string& nn) { return DigitoBradesco("09", nn); };
    c.motivos = motivos;
    return Arquivo400Comum(banco, nomeBanco, b, titulos, c);
}

inline std::string ArquivoBradesco400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    return Arquivo400Bradesco("237", "BRADESCO", b, titulos);
}

inline TRetornoBanco Bradesco400De(const std::string& banco, const std::string& nomeBanco) {
    return [=](const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
        return Arquivo400Bradesco(banco, nomeBanco, b, titulos);
    };
}

// Cresol CNAB 400, in Bradesco's scheme under its own number 133.
inline std::string ArquivoCresol400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    return Arquivo400Bradesco("133", "CRESOL", b, titulos, std::string(10, '0'));
}

// Cresol SCRS CNAB 400: Bradesco's files, under its number 237.
inline std::string ArquivoCresolSCRS400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    return Arquivo400Bradesco("237", "BRADESCO", b, titulos, std::string(10, '0'));
}

// Uniprime CNAB 400, in Bradesco's scheme under its own number 099.
inline std::string ArquivoUniprime400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    return Arquivo400Bradesco("099", "UNIPRIME", b, titulos, std::string(10, '0'));
}

// Sisprime CNAB 400, in Uniprime's scheme under its own number 084.
inline std::string ArquivoSisprime400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    return Arquivo400Bradesco("084", "SISPRIME", b, titulos, std::string(10, '0'));
}

// Itaú CNAB 400: agency and account (018-029), wallet 109 (083-085), the
// eight-digit number at 063-070 and 086-093; the principal the payer paid
// (254-266) and, beside it, the interest and fine (267-279).
// (and Sofisa's on Itaú's scheme, under its number 637, with the
// beneficiary code at 018-037)
inline TRetornoBanco Itau400De(const std::string& banco, const std::string& nomeBanco, bool codigoNoDetalhe = false) {
    return [=](const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
        Linha h(400);
        h.Em(1, "02RETORNO01COBRANCA").Em(27, D(b.agencia, 4)).Em(31, "00").Em(33, D(b.conta, 5)).Em(38, b.contaDigito)
            .Em(47, E(b.nome, 30)).Em(77, banco).Em(80, E(nomeBanco, 15)).Em(95, Credito6()).Em(109, "00001")
            .Em(395, Sequencia(1));
        return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
            Linha d(400, '0');
            d.Em(1, "102").Em(4, b.cnpj).Em(18, D(b.agencia, 4)).Em(22, "00").Em(24, D(b.conta, 5))
                .Em(29, b.contaDigito).Em(30, "        ").Em(38, E(t.documento, 25)).Em(63, D(t.nosso, 8))
                .Em(83, "109").Em(86, D(t.nosso, 8)).Em(94, std::string(14, ' ')).Em(108, "I").Em(109, Oc(t))
                .Em(111, Ocorrencia6()).Em(117, E(t.documento, 10)).Em(127, D(t.nosso, 8))
                .Em(135, std::string(12, ' ')).Em(147, Vencimento6()).Em(153, Cents(t.valor, 13)).Em(166, "341")
                .Em(169, "0000").Em(173, " ").Em(174, "01").Em(176, Cents(t.tarifa, 13))
                .Em(241, Cents(t.desconto, 13)).Em(254, Cents(t.pago - t.juros, 13)).Em(267, Cents(t.juros, 13))
                .Em(296, Credito6()).Em(325, E("PAGADOR", 30));
            if (codigoNoDetalhe) d.Em(18, E(b.codigo, 20));
            return d;
        }, "9201" + banco);
    };
}
inline const TRetornoBanco ArquivoItau400 = Itau400De("341", "BANCO ITAU SA");

// Modulo 10 (weights 2, 1 from the right, a product above 9 counted by its
// digits): 10 less the remainder, 0 for none.
inline std::string Modulo10(const std::string& s) {
    int soma = 0, p = 2;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        const int v = (*it - '0') * p;
        soma += v / 10 + v % 10;
        p = p == 2 ? 1 : 2;
    }
    return std::to_string((10 - soma % 10) % 10);
}

// Itaú's nosso-número digit: modulo 10 over agency, account, wallet and
// the eight digits.
inline std::string DigitoItau(const TBeneficiarioBanco& b, const std::string& carteira, const std::string& nn) {
    return Modulo10(D(b.agencia, 4) + D(b.conta, 5) + D(carteira, 3) + D(nn, 8));
}

// Itaú CNAB 240: the header's agency (054-057) and account (066-070) with
// its digit at 072 (071 blank); segment T with the agency and account
// again (019-037), wallet 109 at 038-040, the eight-digit number and its
// digit at 041-049, the shop's number at 059-068; segment U of the frame.
inline std::string ArquivoItau240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h = Cabecalho240("341", "BANCO ITAU SA", b, "040");
    h.Em(33, std::string(20, ' ')).Em(53, "0" + D(b.agencia, 4) + " " + D(b.conta, 12) + " " + b.contaDigito);
    Linha lote = Lote240("341", b, "030");
    lote.Em(34, std::string(20, ' ')).Em(54, "0" + D(b.agencia, 4) + " " + D(b.conta, 12) + " " + b.contaDigito);
    return Arquivo240("341", h, lote, titulos, b, [&](Linha& t, const TTituloBanco& x) {
        t.Em(18, "0" + D(b.agencia, 4) + " " + D(b.conta, 12) + " " + b.contaDigito).Em(38, "109")
            .Em(41, D(x.nosso, 8) + DigitoItau(b, "109", x.nosso) + std::string(8, ' ') + "0")
            .Em(59, E(x.documento, 10) + std::string(5, ' ')).Em(97, "34101234").Em(105, "0");
    });
}

// A CNAB 240 return of the frame with the agreement in the headers
// (033-052), the agency and account with their digits (053-071), and per
// title segment T with the title's number in the first digits of 038-057
// and the kind of wallet 1 (simple) at 058.
inline TRetornoBanco Retorno240NumeroAEsquerda(const std::string& banco, const std::string& nomeBanco,
                                        const std::string& versaoArquivo, const std::string& versaoLote,
                                        int digitos) {
    return [=](const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
        const auto [h, lote] = Cabecalhos240DoConvenio(banco, nomeBanco, b, versaoArquivo, versaoLote);
        return Arquivo240(banco, h, lote, titulos, b, [&](Linha& t, const TTituloBanco& x) {
            t.Em(38, E(D(x.nosso, digitos), 20)).Em(58, "1");
        });
    };
}

// Banco da Amazônia CNAB 240: the title's number in seven digits.
inline const TRetornoBanco ArquivoAmazonia240 = Retorno240NumeroAEsquerda("003", "BANCO DA AMAZONIA", "090", "047", 7);

// Banco do Nordeste CNAB 400: the header's agency and account with its
// digit (027-040); per title the seven-digit number and its modulo-11
// digit (weights 2 to 8; 0 for remainders 0 and 1) at 063-070, the kind
// of wallet at 108 (4: simple, issued by the beneficiary), what was
// received at 254-266, the error flags from 280 on, the credit date at
// 296-301 of a title paid.
inline std::string ArquivoNordeste400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, D(b.agencia, 4) + "00" + D(b.conta, 7) + b.contaDigito)
        .Em(47, E(b.nome, 30)).Em(77, "004").Em(80, E("B. DO NORDESTE", 15)).Em(95, Credito6())
        .Em(109, "00001").Em(120, Credito6()).Em(395, Sequencia(1));
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        const std::string nn = D(t.nosso, 7);
        const int resto = Soma11(nn, 8) % 11;
        Linha d(400, '0');
        d.Em(1, "102").Em(4, b.cnpj).Em(18, D(b.agencia, 4) + "00" + D(b.conta, 7) + b.contaDigito)
            .Em(32, "00    ").Em(38, E(t.documento, 25)).Em(63, nn + std::to_string(resto <= 1 ? 0 : 11 - resto))
            .Em(100, std::string(8, ' ')).Em(108, "4").Em(109, Oc(t)).Em(111, Ocorrencia6())
            .Em(117, E(t.documento, 10)).Em(127, E("", 20)).Em(147, Vencimento6()).Em(153, Cents(t.valor, 13))
            .Em(166, "004").Em(169, "00000").Em(174, "01").Em(176, Cents(t.tarifa, 13))
            .Em(241, Cents(t.desconto, 13)).Em(254, Cents(t.pago, 13)).Em(267, Cents(t.juros, 13))
            .Em(280, std::string(77, '0')).Em(296, Credito6()).Em(357, std::string(38, ' '));
        return d;
    }, "9");
}

// Ailos CNAB 240: the header's agreement (033-052), agency and account
// with their digits; segment T with the number of seventeen digits (the
// account and its digit, eight, then the title's nine) at 038-057 and
// wallet 1 at 058.
inline std::string ArquivoAilos240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    const auto [h, lote] = Cabecalhos240DoConvenio("085", "AILOS", b, "087", "045");
    return Arquivo240("085", h, lote, titulos, b, [&](Linha& t, const TTituloBanco& x) {
        t.Em(38, E(D(b.conta + b.contaDigito, 8) + D(x.nosso, 9), 20)).Em(58, "1");
    });
}

// Banestes' two digits: modulo 11 with weights 2 to 13 from the right (11
// less the remainder, 0 for a remainder of 0 or 1) over the eight digits,
// then over them and the first digit.
inline std::string DigitosBanestes(const std::string& nn) {
    auto digito = [](const std::string& s) {
        const int r = Soma11(s, 13) % 11;
        return std::to_string(r > 1 ? 11 - r : 0);
    };
    const std::string d1 = digito(D(nn, 8));
    return d1 + digito(D(nn, 8) + d1);
}

// Banestes CNAB 240: the header's account 059-070 (no agency); segment T
// with the eight-digit number and its two digits at 038-047, wallet 1 at
// 058, the species 02 at 222-223; the occurrence date (the day of the
// credit: the layout has no other) at 138-145 of segment U.
inline std::string ArquivoBanestes240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h = Cabecalho240("021", "BANESTES", b, "040");
    h.Em(33, std::string(20, ' ')).Em(53, "00000 ").Em(59, D(b.conta, 12)).Em(71, "00");
    Linha lote = Lote240("021", b, "040");
    lote.Em(54, "00000 " + D(b.conta, 12) + "0");
    std::string r = Arquivo240("021", h, lote, titulos, b, [&](Linha& t, const TTituloBanco& x) {
        t.Em(18, "00000 " + D(b.conta, 12) + "0 ").Em(38, D(x.nosso, 8) + DigitosBanestes(x.nosso) + E("", 10))
            .Em(58, "1").Em(214, "        02");
    });
    return rtl::StringReplace(r, Ocorrencia8() + Credito8(), Credito8() + Credito8(), rtl::rfReplaceAll);
}

// Banestes' CNAB 400, and Banese's on its scheme: the header's account
// key (027-037); per title the number with its digits at 063-072, wallet
// 1 at 108, the occurrence date (the day of the credit) at 111-116, the
// face value at 156-165, what was paid at 254-266 and the interest at
// 267-279, no reason (Banestes' at 319-328, Banese's at 378-385).
inline std::string Arquivo400Banestes(const std::string& banco, const std::string& nomeBanco, const std::string& conta,
                               const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos,
                               const std::function<std::string(const std::string&)>& nossoComDigitos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, conta).Em(47, E(b.nome, 30)).Em(77, banco).Em(80, E(nomeBanco, 15))
        .Em(95, Credito6()).Em(395, Sequencia(1));
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        Linha d(400, '0');
        d.Em(1, "102").Em(4, b.cnpj).Em(18, conta).Em(29, std::string(9, ' ')).Em(38, E(t.documento, 25))
            .Em(63, nossoComDigitos(t.nosso)).Em(73, std::string(10, ' ')).Em(83, "03").Em(85, std::string(23, ' '))
            .Em(108, "1").Em(109, Oc(t)).Em(111, Credito6()).Em(117, E(t.documento, 10)).Em(127, E("", 20))
            .Em(147, Vencimento6()).Em(153, Cents(t.valor, 13)).Em(166, banco).Em(169, "00000").Em(174, "01")
            .Em(176, Cents(t.tarifa, 13)).Em(241, Cents(t.desconto, 13)).Em(254, Cents(t.pago, 13))
            .Em(267, Cents(t.juros, 13)).Em(319, "0000000000").Em(329, std::string(49, ' ')).Em(378, "00000000")
            .Em(386, std::string(9, ' '));
        return d;
    }, "9");
}

// Banestes CNAB 400: the account key is the account from its second
// character on with its digit; the number's two digits follow it.
inline std::string ArquivoBanestes400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    return Arquivo400Banestes("021", "BANESTES", D(b.conta.substr(1) + b.contaDigito, 11), b, titulos,
                              [](const std::string& nn) { return D(nn, 8) + DigitosBanestes(nn); });
}

// Banese CNAB 400: the account key is the account; the number's
// modulo-11 digit (weights 2 to 9 over the agency's three digits and the
// eight of the number) follows it, and a zero fills the field.
inline std::string ArquivoBanese400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    return Arquivo400Banestes("047", "BANESE", D(b.conta, 11), b, titulos, [&](const std::string& nn) {
        const int resto = Soma11(D(b.agencia, 3) + D(nn, 8), 9) % 11;
        return D(nn, 8) + std::to_string(resto > 1 ? 11 - resto : 0) + "0";
    });
}

// Safra CNAB 400: the header's agency and account (027-040); per title the
// nine-digit number at 063-071, wallet 1 at 108, the occurrence date (the
// day of the credit) at 111-116, the collecting agency at 169-173, what was
// paid at 254-266.
inline std::string ArquivoSafra400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, D(b.agencia, 5) + D(b.conta, 8) + b.contaDigito).Em(47, E(b.nome, 30))
        .Em(77, "422").Em(80, E("BANCO SAFRA", 15)).Em(95, Credito6()).Em(392, "001").Em(395, Sequencia(1));
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        Linha d(400, '0');
        d.Em(1, "102").Em(4, b.cnpj).Em(18, D(b.agencia, 5) + D(b.conta, 8) + b.contaDigito).Em(32, "      ")
            .Em(38, E(t.documento, 25)).Em(63, D(t.nosso, 9)).Em(72, std::string(33, ' ')).Em(105, "000")
            .Em(108, "1").Em(109, Oc(t)).Em(111, Credito6()).Em(117, E(t.documento, 10)).Em(127, E("", 20))
            .Em(147, Vencimento6()).Em(153, Cents(t.valor, 13)).Em(166, "422").Em(169, D(b.agencia, 4))
            .Em(173, b.contaDigito).Em(174, "01").Em(176, Cents(t.tarifa, 13)).Em(241, Cents(t.desconto, 13))
            .Em(254, Cents(t.pago, 13)).Em(267, Cents(t.juros, 13));
        return d;
    }, "9201422");
}

// Sicredi CNAB 400: the beneficiary code in the header's 027-031, wallet
// "A" (registered titles) at 014, the nosso número of year, byte, sequence
// and digit at 048-056, the credit date as yyyymmdd at 329-336.
inline std::string ArquivoSicredi400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, D(b.codigo, 5)).Em(32, b.cnpj).Em(77, "748").Em(80, E("SICREDI", 15))
        .Em(95, rtl::FormatDateTime("yyyymmdd", Credito())).Em(111, "0000001").Em(395, Sequencia(1));
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        Linha d(400, ' ');
        d.Em(1, "1").Em(14, "A").Em(15, "A").Em(16, "A").Em(48, NossoNumeroSicredi(b, t)).Em(109, Oc(t))
            .Em(111, Ocorrencia6()).Em(117, E(t.documento, 10)).Em(147, Vencimento6()).Em(153, Cents(t.valor, 13))
            .Em(175, "A").Em(176, Cents(t.tarifa, 13)).Em(189, Cents(0, 13)).Em(228, Cents(0, 13))
            .Em(241, Cents(t.desconto, 13)).Em(254, Cents(t.pago, 13)).Em(267, Cents(t.juros, 13))
            .Em(280, Cents(0, 13)).Em(319, "00").Em(329, rtl::FormatDateTime("yyyymmdd", Credito()));
        return d;
    }, "92748" + D(b.codigo, 5));
}

// Sicredi CNAB 240: the header's beneficiary code 033-037, the cooperative
// 054-057 (its posto is not in the file), the account 059-070 and its
// digit; segment T with wallet 1 at 058 and the nosso número at 038-046.
inline std::string ArquivoSicredi240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(240);
    h.Em(1, "74800000").Em(18, "2").Em(19, b.cnpj).Em(33, D(b.codigo, 5)).Em(54, D(b.agencia, 4)).Em(58, " ")
        .Em(59, D(b.conta, 12)).Em(71, b.contaDigito).Em(73, E(b.nome, 30)).Em(103, E("SICREDI", 30))
        .Em(143, "2").Em(144, Credito8()).Em(158, "000001").Em(164, "081");
    Linha lote(240);
    lote.Em(1, "74800011T01  040 2").Em(19, "0" + b.cnpj).Em(200, Credito8());
    return Arquivo240("748", h, lote, titulos, b, [&](Linha& t, const TTituloBanco& x) {
        t.Em(18, D(b.agencia, 5)).Em(23, " ").Em(38, E(NossoNumeroSicredi(b, x), 20)).Em(58, "1");
    });
}

// Sicoob CNAB 240: the cooperative and account in the header; segment T
// with the number and its digit (038-047), modality 01 (050-051), wallet 1.
inline std::string ArquivoSicoob240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h = Cabecalho240("756", "SICOOB", b, "081");
    h.Em(33, std::string(20, ' '));
    Linha lote = Lote240("756", b, "040");
    return Arquivo240("756", h, lote, titulos, b, [](Linha& t, const TTituloBanco& x) {
        t.Em(38, D(x.nosso, 10) + "01" + "4" + std::string(5, ' ')).Em(58, "1");
    });
}

// Sicoob's check digit: weights 3, 1, 9, 7 repeated over the cooperative
// (4), the client code and its digit (10) and the number (7); 11 less the
// remainder, 0 above 9.
inline std::string DigitoSicoob(const TBeneficiarioBanco& b, const std::string& nn) {
    const std::string base = D(b.agencia, 4) + D(b.codigo, 10) + D(nn, 7);
    static const char pesos[] = "3197";
    int soma = 0;
    for (size_t i = 0; i < base.size(); ++i) soma += (base[i] - '0') * (pesos[i % 4] - '0');
    const int d = 11 - soma % 11;
    return std::to_string(d > 9 ? 0 : d);
}

// Sicoob CNAB 240 giving the number followed by its check digit.
inline std::string ArquivoSicoob240ComDigito(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h = Cabecalho240("756", "SICOOB", b, "081");
    h.Em(33, std::string(20, ' '));
    Linha lote = Lote240("756", b, "040");
    return Arquivo240("756", h, lote, titulos, b, [&](Linha& t, const TTituloBanco& x) {
        t.Em(38, D(D(x.nosso, 7) + DigitoSicoob(b, x.nosso), 10) + "01" + "4" + std::string(5, ' ')).Em(58, "1");
    });
}

// Sicoob CNAB 400: header "COBRANÇA" in Latin-1; per title the cooperative
// and account (018-031), the number and its digit (063-073), wallet 01 of
// the modality at 107-108, the occurrence date (the day of the credit) at
// 111-116, the tariff at 189-201, what was received at 254-266.
inline std::string ArquivoSicoob400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, L1("02RETORNO01COBRANÇA")).Em(27, D(b.agencia, 4)).Em(31, E(b.agenciaDigito, 1)).Em(32, D(b.codigo, 9))
        .Em(47, E(b.nome, 30)).Em(77, "756").Em(80, E("BANCOOBCED", 15)).Em(95, Credito6()).Em(101, "0000001")
        .Em(395, Sequencia(1));
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        Linha d(400, '0');
        d.Em(1, "102").Em(4, b.cnpj).Em(18, D(b.agencia, 4)).Em(22, E(b.agenciaDigito, 1)).Em(23, D(b.conta, 8))
            .Em(31, b.contaDigito).Em(32, "000000").Em(38, E(t.documento, 25)).Em(63, D(t.nosso, 11))
            .Em(74, std::string(7, ' ')).Em(81, "00").Em(83, std::string(23, ' ')).Em(106, "0").Em(107, "01")
            .Em(109, Oc(t)).Em(111, Credito6()).Em(117, E(t.documento, 10)).Em(127, E("", 20))
            .Em(147, Vencimento6()).Em(153, Cents(t.valor, 13)).Em(166, "756").Em(169, "0000").Em(173, " ")
            .Em(174, "01").Em(176, std::string(13, '0')).Em(189, Cents(t.tarifa, 13)).Em(241, Cents(t.desconto, 13))
            .Em(254, Cents(t.pago, 13)).Em(267, Cents(t.juros, 13)).Em(347, E("PAGADOR", 30))
            ;
        return d;
    }, "9");
}

// Banco Alfa CNAB 400, the frame's: wallet 11 at 022-024, the
// eleven-digit number at 071-081 and its digit at 082 (modulo 11, weights 2
// to 7 over "00" and the number for the wallets 11, 21, 31 and 41, 0 for
// the remainders 0 and 1).
inline std::string ArquivoAlfa400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    TComum400 c;
    c.carteira = "011";
    c.digito = [](const std::string& nn) {
        const int r = Soma11("00" + D(nn, 11), 7) % 11;
        return std::to_string(r <= 1 ? 0 : 11 - r);
    };
    return Arquivo400Comum("025", "BANCO ALFA S.A.", b, titulos, c);
}

// BTG Pactual CNAB 240: the number in eleven digits; segment U's
// occurrence date at 138-145.
inline const TRetornoBanco ArquivoBTG240 = Retorno240NumeroAEsquerda("208", "BANCO BTG PACTUAL S.A.", "103", "060", 11);

// BS2 CNAB 400, its own: the header's date at 095-102 (ddmmyyyy); per title
// the eleven-digit number at 060-070, the credit date at 081-088, the
// wallet at 108-109, the occurrence at 110-111 and its date at 112-119,
// the shop's number at 120-129, the due date at 146-153, the face value at
// 154-166 and what was received at 253-265 (no interest nor discount).
inline std::string ArquivoBS2400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, D(b.codigo, 20)).Em(47, E(b.nome, 30)).Em(77, "218")
        .Em(80, E("BANCO BS2 S.A.", 15)).Em(95, Credito8()).Em(395, Sequencia(1));
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        Linha d(400, ' ');
        d.Em(1, "102").Em(4, b.cnpj).Em(18, D(b.agencia, 4) + D(b.conta, 8) + b.contaDigito)
            .Em(38, E(t.documento, 22)).Em(60, D(t.nosso, 11)).Em(81, Credito8()).Em(108, "01").Em(110, Oc(t))
            .Em(112, Ocorrencia8()).Em(120, E(t.documento, 10)).Em(146, Vencimento8()).Em(154, Cents(t.valor, 13))
            .Em(175, "0").Em(176, Cents(t.tarifa, 13)).Em(253, Cents(t.pago, 13));
        return d;
    }, "9201218");
}

// A CNAB 400 return of a bank's own layout, field by field where its table
// puts it (0: the layout has no such field): the header's beneficiary code
// 027-046 and date 095; per title the company's document 004-017, the
// beneficiary code from 018, the shop's number, the bank's number and its
// check digit, the wallet, the occurrence code and its date, the due date,
// the amounts, the credit date; dates in six or eight digits.
struct TCampos400 {
    TCampos400(std::string banco_, std::string nomeBanco_) : banco(std::move(banco_)), nomeBanco(std::move(nomeBanco_)) {}
    std::string banco, nomeBanco;
    int nosso = 63, tamanhoNosso = 10;
    std::function<std::string(const TBeneficiarioBanco&, const std::string&)> digito;   // after the number
    int carteira = 83;
    std::string codigoCarteira;
    int cedente = 18, tamanhoCedente = 20;
    int seuNumero = 38, documento = 117, codigo = 109, data = 111, vencimento = 147, valor = 153, tarifa = 176,
        desconto = 241, pago = 254, juros = 267, credito = 386;
    int digitosData = 6, digitosDataCabecalho = 6;
    // The layout's only date is the occurrence's, the day of the credit.
    bool soOcorrencia = false;
    int tamanhoDetalhe = 400;   // C6's and Pefisa's details are 710 long
    std::string registro = "1";   // the details' kind of record (Banco do Brasil's scheme: 7)
    char preenche = ' ';
    // What else the bank writes in the header and in each title's line.
    std::function<void(Linha&, const TBeneficiarioBanco&)> cabecalho;
    std::function<void(Linha&, const TBeneficiarioBanco&, const TTituloBanco&)> detalhe;
};
inline std::string Arquivo400(const TCampos400& c, const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    auto data = [](rtl::TDateTime d, int digitos) { return rtl::FormatDateTime(digitos == 8 ? "ddmmyyyy" : "ddmmyy", d); };
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, D(b.codigo, 20)).Em(47, E(b.nome, 30)).Em(77, c.banco)
        .Em(80, E(c.nomeBanco, 15)).Em(95, data(Credito(), c.digitosDataCabecalho)).Em(395, Sequencia(1));
    if (c.cabecalho) c.cabecalho(h, b);
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        Linha d(c.tamanhoDetalhe, c.preenche);
        d.Em(1, c.registro + "02").Em(4, b.cnpj);
        if (c.cedente) d.Em(c.cedente, E(b.codigo, c.tamanhoCedente));
        if (c.seuNumero) d.Em(c.seuNumero, E(t.documento, 25));
        d.Em(c.nosso, D(t.nosso, c.tamanhoNosso) + (c.digito ? c.digito(b, t.nosso) : ""));
        if (c.carteira) d.Em(c.carteira, c.codigoCarteira);
        d.Em(c.codigo, Oc(t)).Em(c.data, data(c.soOcorrencia ? Credito() : Ocorrencia(), c.digitosData));
        if (c.documento) d.Em(c.documento, E(t.documento, 10));
        d.Em(c.vencimento, data(DiaDoBanco() + 7, c.digitosData)).Em(c.valor, Cents(t.valor, 13))
            .Em(c.valor + 13, c.banco).Em(c.pago, Cents(t.pago, 13));
        if (c.tarifa) d.Em(c.tarifa, Cents(t.tarifa, 13));
        if (c.desconto) d.Em(c.desconto, Cents(t.desconto, 13));
        if (c.juros) d.Em(c.juros, Cents(t.juros, 13));
        if (c.credito && !c.soOcorrencia) d.Em(c.credito, data(Credito(), c.digitosData));
        if (c.detalhe) c.detalhe(d, b, t);
        return d;
    }, "9201" + c.banco);
}
inline TRetornoBanco Retorno400(const TCampos400& c) {
    return [c](const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) { return Arquivo400(c, b, titulos); };
}

// Banco Original CNAB 400: the beneficiary's identification at 018-037 as
// the remittance sent it ("090", the agency and its digit, then the
// wallet's operation from 026), the ten-digit number at 063-072 and its
// digit at 073, the wallet at 083-085, the kind of wallet 1 (simple) at
// 108, the credit date at 386-391.
inline TCampos400 CamposOriginal() {
    TCampos400 c("212", "BANCO ORIGINAL");
    c.codigoCarteira = "109";
    c.cedente = 0;
    c.digito = [](const TBeneficiarioBanco&, const std::string& nn) { return Modulo10(D(nn, 10)); };
    c.detalhe = [](Linha& d, const TBeneficiarioBanco& b, const TTituloBanco&) {
        d.Em(18, E("090" + D(b.agencia, 4) + D(b.agenciaDigito, 1) + D(b.convenio, 7), 20)).Em(108, "1");
    };
    return c;
}

// ABC Brasil CNAB 400, in the same places, its number's digit modulo 10
// over the agency, the wallet and the ten digits.
inline TCampos400 CamposABC() {
    TCampos400 c("246", "BANCO ABC BRASIL");
    c.codigoCarteira = "110";
    c.digito = [](const TBeneficiarioBanco& b, const std::string& nn) { return Modulo10(b.agencia + "110" + D(nn, 10)); };
    c.detalhe = [](Linha& d, const TBeneficiarioBanco&, const TTituloBanco&) { d.Em(108, "1"); };
    return c;
}

// Banco Industrial do Brasil CNAB 400, in the same places.
inline TCampos400 CamposIndustrial() {
    TCampos400 c("604", "BCO INDUSTRIAL");
    c.codigoCarteira = "121";
    c.detalhe = [](Linha& d, const TBeneficiarioBanco&, const TTituloBanco&) { d.Em(108, "1"); };
    return c;
}

// Banco Fibra CNAB 400: the beneficiary code at the header's 027-046 and
// at 018-037, the occurrence code at 090-091, the number and its
// modulo-10 digit (over the agency, the wallet and the number) at 063-073,
// the wallet at 083-085, the credit date at 386-391.
inline TCampos400 CamposFibra() {
    TCampos400 c("224", "FIBRA");
    c.codigoCarteira = "110";
    c.codigo = 90;
    c.digito = [](const TBeneficiarioBanco& b, const std::string& nn) { return Modulo10(b.agencia + "110" + D(nn, 10)); };
    return c;
}

// Banco Rendimento CNAB 400: the beneficiary code in fourteen digits at
// the header's 027-040 and at 018-031, the eleven-digit number at 063-073,
// the kind of wallet 1 at 108, the credit date at 296-301.
inline TCampos400 CamposRendimento() {
    TCampos400 c("633", "RENDIMENTO");
    c.tamanhoNosso = 11;
    c.carteira = 108;
    c.codigoCarteira = "1";
    c.tamanhoCedente = 14;
    c.credito = 296;
    c.cabecalho = [](Linha& h, const TBeneficiarioBanco& b) { h.Em(27, D(b.codigo, 14) + E("", 6)); };
    c.detalhe = [](Linha& d, const TBeneficiarioBanco& b, const TTituloBanco&) { d.Em(18, D(b.codigo, 14)); };
    return c;
}

// ABC Brasil CNAB 240: segment T with the ten-digit number at 047-056 and
// its digit at 057, the kind of wallet 1 at 058.
inline std::string ArquivoABC240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    const auto [h, lote] = Cabecalhos240DoConvenio("246", "BANCO ABC BRASIL", b, "040", "030");
    return Arquivo240("246", h, lote, titulos, b, [&](Linha& t, const TTituloBanco& x) {
        t.Em(38, D(b.convenio, 6) + "110" + D(x.nosso, 10) + Modulo10(b.agencia + "110" + D(x.nosso, 10))).Em(58, "1");
    });
}

// Sulcredi CNAB 240: segment T with the printed number at 038-057: the
// agreement in seven digits, "9", the eleven-digit number and its modulo-10
// digit (over the agreement, the 9 and the number), the kind of wallet 1 at
// 058.
inline std::string ArquivoSulcredi240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    const auto [h, lote] = Cabecalhos240DoConvenio("322", "SULCREDI", b, "087", "045");
    return Arquivo240("322", h, lote, titulos, b, [&](Linha& t, const TTituloBanco& x) {
        const std::string base = D(b.convenio, 7) + "9" + D(x.nosso, 11);
        t.Em(38, base + Modulo10(base)).Em(58, "1");
    });
}

// Banco Votorantim CNAB 400: the header's beneficiary code at 027-036 and
// date at 100-105; per title the ten-digit number at 063-072, the wallet
// at 099-100, the occurrence at 101-102, its date at 111-116, the credit
// date at 296-301.
inline TCampos400 CamposVotorantim() {
    TCampos400 c("655", "BANCO VOTORANTI");
    c.carteira = 99;
    c.codigoCarteira = "01";
    c.codigo = 101;
    c.cedente = 0;
    c.credito = 296;
    c.cabecalho = [](Linha& h, const TBeneficiarioBanco& b) {
        h.Em(27, D(b.codigo, 10) + E("", 10)).Em(95, E("", 5)).Em(100, Credito6());
    };
    c.detalhe = [](Linha& d, const TBeneficiarioBanco& b, const TTituloBanco&) { d.Em(18, "00" + D(b.convenio, 10)); };
    return c;
}

// Banco Daycoval CNAB 400 (modality 6): the company code at the header's
// 027-046 and at 018-037, the number's last eight digits at 063-070, the
// wallet at 083-085, the modality at 108; no credit date (the occurrence's
// is the day of the credit).
inline TCampos400 CamposDaycoval() {
    TCampos400 c("707", "BANCO DAYCOVAL");
    c.tamanhoNosso = 8;
    c.soOcorrencia = true;
    c.codigoCarteira = "121";
    c.detalhe = [](Linha& d, const TBeneficiarioBanco&, const TTituloBanco&) { d.Em(108, "6"); };
    return c;
}

// Unicred's check digit: modulo 11 (weights 2 to 7) over the wallet's two
// digits and the ten of the number (RS), or the number alone (ES); 0 for
// the remainders 0 and 1.
inline std::string DigitoUnicred(const std::string& base) {
    const int r = Soma11(base, 7) % 11;
    return std::to_string(r <= 1 ? 0 : 11 - r);
}
inline std::string DigitoUnicredES(const std::string& base) {
    const int r = Soma11(base, 9) % 11;
    return std::to_string(r <= 1 ? 0 : 11 - r);
}

// Unicred CNAB 400, the frame's: wallet 21 at 022-024, the account in seven
// digits and its digit (030-037) as the remittance writes it, or in twelve
// and its digit (030-042) as the bank's return layout gives it, the ten-digit number after a zero at
// 071-081 and its check digit at 082, as the remittance writes them; or,
// where the bank writes the number with its digit, the eleven at 071-081.
inline TRetornoBanco Unicred400De(bool numeroComDigito, bool contaEmDoze = false) {
    return [=](const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
        TComum400 c;
        c.carteira = "021";
        if (contaEmDoze) c.tamanhoConta = 12;
        c.tamanhoNosso = numeroComDigito ? 0 : 11;
        c.digito = [=](const std::string& nn) {
            const std::string d = DigitoUnicred("21" + D(nn, 10));
            return numeroComDigito ? D(nn, 10) + d + " " : d;
        };
        return Arquivo400Comum("091", "UNICRED", b, titulos, c);
    };
}

// Unicred CNAB 240: the beneficiary code in the headers' account area
// (059-072); segment T with the ten-digit number and its check digit at
// 038-048, as segment P sends them, or, where the bank writes the number
// alone, the number right-aligned in 038-048; the wallet at 057-058.
inline TRetornoBanco Unicred240De(const std::string& banco, const std::string& nomeBanco,
                           const std::function<std::string(const std::string&)>& digito, bool numeroComDigito = true) {
    return [=](const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
        auto [h, lote] = Cabecalhos240DoConvenio(banco, nomeBanco, b, "000", "000");
        h.Em(59, D(b.codigo, 14));
        return Arquivo240(banco, h, lote, titulos, b, [&](Linha& t, const TTituloBanco& x) {
            t.Em(38, (numeroComDigito ? D(x.nosso, 10) + digito(x.nosso) : D(x.nosso, 11)) + E("", 8) + "21")
                .Em(59, E(x.documento, 15));
        });
    };
}

// Unicred do Brasil (ES) CNAB 400, its own return: the company code at the
// header's 108-121; per title the agency, its digit, the account and its
// digit at 018-031, the number and its check digit in the seventeen of
// 046-062, the shop's number at 280-305, the occurrence at 109-110 with the
// complement 00 at 327-328, what was paid at 254-266 and received at
// 306-318, the tariff in seven digits at 182-188 and the credit date at
// 176-181.
inline TCampos400 CamposUnicredES() {
    TCampos400 c("136", "UNICRED DO BRAS");
    c.nosso = 46;
    c.tamanhoNosso = 16;
    c.digito = [](const TBeneficiarioBanco&, const std::string& nn) { return DigitoUnicredES(D(nn, 10)); };
    c.carteira = 0;
    c.cedente = 0;
    c.seuNumero = 280;
    c.tarifa = 0;
    c.credito = 176;
    c.cabecalho = [](Linha& h, const TBeneficiarioBanco& b) { h.Em(27, E("", 20)).Em(108, D(b.codigo, 14)); };
    c.detalhe = [](Linha& d, const TBeneficiarioBanco& b, const TTituloBanco& t) {
        d.Em(18, D(b.agencia, 4) + b.agenciaDigito + D(b.conta, 8) + b.contaDigito).Em(182, Cents(t.tarifa, 7))
            .Em(306, Cents(t.pago, 13)).Em(319, "00000000").Em(327, "00");
    };
    return c;
}

// Unicred do Brasil (ES) CNAB 400 whose lines give what was received alone
// (306-318), what was paid (254-266) left blank.
inline TCampos400 CamposUnicredESSoRecebido() {
    TCampos400 c = CamposUnicredES();
    c.pago = 306;
    return c;
}

// Cresol CNAB 240, the frame's: segment T with eight zeros at 038-045, the
// eleven-digit number and its check digit (Bradesco's, over wallet 09) at
// 046-057, the kind of wallet 1 at 058.
inline std::string ArquivoCresol240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    const auto [h, lote] = Cabecalhos240DoConvenio("133", "CRESOL CONFEDERACAO", b, "084", "042");
    return Arquivo240("133", h, lote, titulos, b, [](Linha& t, const TTituloBanco& x) {
        t.Em(38, std::string(8, '0') + D(x.nosso, 11) + DigitoBradesco("09", x.nosso)).Em(58, "1");
    });
}

// Banese CNAB 240, the frame's: segment T with the number as segment P
// sent it (its nine digits from the third on) right-aligned in 038-057
// and the kind of wallet 1 at 058; the file date in the lot header's
// 192-199.
inline std::string ArquivoBanese240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    auto [h, lote] = Cabecalhos240DoConvenio("047", "BANESE", b, "101", "060");
    lote.Em(192, Credito8());
    return Arquivo240("047", h, lote, titulos, b, [](Linha& t, const TTituloBanco& x) {
        t.Em(38, D(D(x.nosso, 9).substr(2), 20)).Em(58, "1");
    });
}

// Banco Mercantil CNAB 400, the frame's: wallet 06 at 022-024, the account
// in seven digits and its digit (030-037), the whole number as the
// remittance sends it at 063-077 (agency, modality 22, wallet, the six
// digits and the check digit: modulo 11, weights 2 to 9, over the rest).
inline std::string ArquivoMercantil400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    TComum400 c;
    c.carteira = "006";
    c.antesDoNumero = D(b.agencia, 4) + "22" + "06";
    c.tamanhoNosso = 6;
    c.digito = [&](const std::string& nn) {
        const int r = Soma11(D(b.agencia, 4) + "22" + "06" + D(nn, 6), 9) % 11;
        return std::to_string(r <= 1 ? 0 : 11 - r);
    };
    return Arquivo400Comum("389", "BANCO MERCANTIL", b, titulos, c);
}

// HSBC CNAB 240: "COBCNAB" at the header's 033-039, the beneficiary code
// and its digit at 042-052 beside the frame's agency and account; segment T
// with the ten-digit number and its check digit (modulo 11, weights 2 to 7,
// 0 for remainders 0 and 1) at 038-048 and the wallet 1 at 058. The number
// is the one its boleto prints: the client code (the wallet's agreement) in
// five digits and the title's five.
inline std::string ArquivoHSBC240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h = Cabecalho240("399", "HSBC", b, "010");
    h.Em(33, "COBCNAB00" + D(b.codigo, 11));
    Linha lote = Lote240("399", b, "010");
    lote.Em(34, "COB    00" + D(b.codigo, 11) + D(b.agencia, 5) + E(b.agenciaDigito, 1) + D(b.conta, 12) + b.contaDigito);
    return Arquivo240("399", h, lote, titulos, b, [&b](Linha& t, const TTituloBanco& x) {
        const std::string n = b.convenio.empty() ? D(x.nosso, 10) : D(b.convenio, 5) + D(x.nosso, 5);
        const int r = Soma11(n, 7) % 11;
        t.Em(38, n + std::to_string(r <= 1 ? 0 : 11 - r)).Em(58, "1");
    });
}

// HSBC CNAB 400 of the registered collection (CSB): the header's agency at
// 028-031, account at 038-042 with its two-character digit, beneficiary
// code at 109-119; per title the kind of collection 1 at 108 and the printed
// number at 127-137: the wallet's agreement in five digits, the number's
// five and its check digit (modulo 11, weights 2 to 7, over the ten); no
// credit date but the header's (120-125).
inline std::string ArquivoHSBC400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(28, D(b.agencia, 4)).Em(38, D(b.conta, 5)).Em(43, E(b.contaDigito, 2))
        .Em(47, E(b.nome, 30)).Em(77, "399").Em(80, E("HSBC", 15)).Em(95, Credito6()).Em(109, D(b.codigo, 11))
        .Em(120, Credito6()).Em(395, Sequencia(1));
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        const std::string v = D(b.convenio, 5) + D(t.nosso, 5);
        const int resto = Soma11(v, 7) % 11;
        Linha d(400, '0');
        d.Em(1, "102").Em(4, b.cnpj).Em(18, D(b.agencia, 4) + "  " + D(b.conta, 5) + b.contaDigito + " ")
            .Em(38, E(t.documento, 25)).Em(108, "1").Em(109, Oc(t)).Em(111, Ocorrencia6())
            .Em(117, E(t.documento, 10)).Em(127, v + std::to_string(resto <= 1 ? 0 : 11 - resto))
            .Em(147, Vencimento6()).Em(153, Cents(t.valor, 13)).Em(166, "399").Em(176, Cents(t.tarifa, 13))
            .Em(241, Cents(t.desconto, 13)).Em(254, Cents(t.pago, 13)).Em(267, Cents(t.juros, 13))
            .Em(319, "0000000000");
        return d;
    }, "9201399");
}

// C6 CNAB 400: the beneficiary code at the header's 039-050; per title of
// 710 characters the account and its digit at 018-029, the ten-digit number
// at 063-072 and its check digit (modulo 11, weights 2 to 7 over the wallet
// and the number, P for a remainder of 1) at 074, the wallet at 107-108,
// the credit date at 296-301.
inline TCampos400 CamposC6() {
    TCampos400 c("336", "C6BANK");
    c.digito = [](const TBeneficiarioBanco&, const std::string& nn) {
        const int r = Soma11("20" + D(nn, 10), 7) % 11;
        return " " + std::string(r == 1 ? "P" : std::to_string(r == 0 ? 0 : 11 - r));
    };
    c.carteira = 107;
    c.codigoCarteira = "20";
    c.cedente = 0;
    c.credito = 296;
    c.tamanhoDetalhe = 710;
    // (the beneficiary code at 27-38, blanks to the company's name at 47)
    c.cabecalho = [](Linha& h, const TBeneficiarioBanco& b) { h.Em(27, D(b.codigo, 12)).Em(39, std::string(8, ' ')); };
    c.detalhe = [](Linha& d, const TBeneficiarioBanco& b, const TTituloBanco&) {
        d.Em(18, D(b.conta, 11) + b.contaDigito);
    };
    return c;
}

// Pefisa CNAB 400: the header's account (027-037) and its digit (038) and
// the company code at 039-050; per title of 710 characters the wallet at
// 022-024, the ten-digit number at 071-080, the credit date at 296-301.
inline TCampos400 CamposPefisa() {
    TCampos400 c("174", "PEFISA");
    c.nosso = 71;
    c.carteira = 22;
    c.codigoCarteira = "001";
    c.cedente = 0;
    c.credito = 296;
    c.tamanhoDetalhe = 710;
    c.cabecalho = [](Linha& h, const TBeneficiarioBanco& b) {
        h.Em(27, D(b.conta, 11) + b.contaDigito + D(b.codigo, 12));
    };
    return c;
}

// CrediSIS's check digit: modulo 11, weights 2 to 9, over the six digits of
// the number; 1 for a remainder of 0, 0 for 1.
inline std::string DigitoCredisis(const std::string& nn) {
    const int r = Soma11(D(nn, 6), 9) % 11;
    return r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

// CrediSIS CNAB 240: the agreement at the header's 033-041; segment T with
// the printed number at 038-057 (097, the check digit, the agency, the
// agreement and the six digits of the number) and the wallet 1 at 058.
inline std::string ArquivoCredisis240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    auto [h, lote] = Cabecalhos240DoConvenio("097", "CREDISIS", b, "081", "040");
    h.Em(33, D(b.convenio, 9) + E("", 11));
    return Arquivo240("097", h, lote, titulos, b, [&](Linha& t, const TTituloBanco& x) {
        t.Em(38, "097" + DigitoCredisis(x.nosso) + D(b.agencia, 4) + D(b.convenio, 6) + D(x.nosso, 6)).Em(58, "1");
    });
}

// CrediSIS CNAB 400 of an agreement of six digits: the header's agency and
// its digit (027-031), account and its digit (032-040) and agreement
// (041-046); per title the agreement and the number's five digits
// right-aligned at 063-073 as the remittance sent them, the check digit at
// 074, no reason at 081-082, the wallet at 107-108, the credit date at
// 176-181 and the tariff in seven digits at 182-188.
inline TCampos400 CamposCredisis() {
    TCampos400 c("097", "097CENTRALCRED");
    c.tamanhoNosso = 0;
    c.carteira = 107;
    c.codigoCarteira = "01";
    c.cedente = 0;
    c.tarifa = 0;
    c.credito = 176;
    c.digito = [](const TBeneficiarioBanco& b, const std::string& nn) {
        return D(b.convenio, 6) + D(nn, 5) + DigitoCredisis(nn);
    };
    c.cabecalho = [](Linha& h, const TBeneficiarioBanco& b) {
        h.Em(27, D(b.agencia, 4) + E(b.agenciaDigito, 1) + D(b.conta, 8) + E(b.contaDigito, 1) + D(b.convenio, 6));
    };
    c.detalhe = [](Linha& d, const TBeneficiarioBanco&, const TTituloBanco& t) {
        d.Em(81, "00").Em(182, Cents(t.tarifa, 7));
    };
    return c;
}

// BRB's key: "000", the agency, the account and its digit, the modality,
// the six digits of the number and 070, then a modulo-10 digit (weights 2,
// 1; a product above 9 less 9) and a modulo-11 one (weights 2 to 7), a
// remainder of 1 raising the first and computed again.
inline std::string ChaveBRB(const TBeneficiarioBanco& b, const std::string& modalidade, const std::string& nn) {
    const std::string base = "000" + D(b.agencia, 3) + D(b.conta, 6) + b.contaDigito + modalidade + D(nn, 6) + "070";
    return base + DigitosBanrisul(base);
}

// BRB's return: "RETORNO" at 003-009 and the date at 095-102 of the header;
// per title the printed number (the key from its modality) at 071-082, the
// shop's number at 093-105, the occurrence at 109-110 and its date (the
// day of the credit) at 111-118, the document at 129-140, the due date at
// 149-156, the face value at 157-169, the tariff at 180-192, the interest
// at 206-218, the discount at 245-257 and what was received at 258-270.
inline std::string ArquivoBRB400(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(47, E(b.nome, 30)).Em(77, "070").Em(80, E("BRB", 15)).Em(95, Credito8())
        .Em(395, Sequencia(1));
    return Arquivo400De(h, titulos, [&](const TTituloBanco& t) {
        Linha d(400, '0');
        d.Em(1, "102").Em(4, b.cnpj).Em(71, ChaveBRB(b, "2", t.nosso).substr(13)).Em(93, E(t.documento, 13))
            .Em(109, Oc(t)).Em(111, Credito8()).Em(129, E(t.documento, 12)).Em(149, Vencimento8())
            .Em(157, Cents(t.valor, 13)).Em(180, Cents(t.tarifa, 13)).Em(206, Cents(t.juros, 13))
            .Em(245, Cents(t.desconto, 13)).Em(258, Cents(t.pago, 13));
        return d;
    }, "9201070");
}

// Ailos CNAB 400, in Banco do Brasil's scheme: the header's agency and its
// digit (027-031), account and its digit (032-040) and beneficiary code
// (041-046); details "7" with the shop's number at 039-063, the number of
// seventeen digits (the account and its digit, then the title's nine) at
// 064-080, the wallet at 107-108, the credit date at 176-181, the tariff in
// seven digits at 182-188 and what was received at 306-318.
inline TCampos400 CamposAilos() {
    TCampos400 c("085", "AILOS");
    c.registro = "7";
    c.nosso = 64;
    c.tamanhoNosso = 0;
    c.digito = [](const TBeneficiarioBanco& b, const std::string& nn) { return D(b.conta + b.contaDigito, 8) + D(nn, 9); };
    c.carteira = 107;
    c.codigoCarteira = "01";
    c.cedente = 0;
    c.seuNumero = 39;
    c.tarifa = 0;
    c.pago = 306;
    c.credito = 176;
    c.cabecalho = [](Linha& h, const TBeneficiarioBanco& b) {
        h.Em(27, D(b.agencia, 4) + b.agenciaDigito + D(b.conta, 8) + b.contaDigito + D(b.convenio, 6));
    };
    c.detalhe = [](Linha& d, const TBeneficiarioBanco&, const TTituloBanco& t) { d.Em(182, Cents(t.tarifa, 7)); };
    return c;
}

// Citibank CNAB 400: per title the twelve-digit number at 065-076, the
// wallet at 108, the settlement 21 at 109-110 and its date (the day of the
// credit, the layout's only one) at 111-116, the reasons of a refusal in
// pairs at 302-321.
inline TCampos400 CamposCitibank() {
    TCampos400 c("745", "CITIBANK");
    c.nosso = 65;
    c.tamanhoNosso = 12;
    c.carteira = 108;
    c.codigoCarteira = "1";
    c.cedente = 0;
    c.soOcorrencia = true;
    c.credito = 0;
    c.detalhe = [](Linha& d, const TBeneficiarioBanco&, const TTituloBanco& t) {
        d.Em(109, Oc(t, "21")).Em(302, Motivos(t, std::string(20, ' ')));
    };
    return c;
}

// Unibanco CNAB 400: the file number at the header's 392-394; per title the
// agency at 018-021, the account and its digit at 022-028, the ten-digit
// number at 063-072 and its check digit at 073, the wallet at 108, the
// normal settlement 06 at 109-110 and its date (the day of the credit, the
// layout's only one) at 111-116, the abatement at 228-240, the payer at
// 347-376 and no reason at 380-381.
inline TCampos400 CamposUnibanco() {
    TCampos400 c("409", "UNIBANCO");
    c.digito = [](const TBeneficiarioBanco&, const std::string& nn) {
        const int r = Soma11(D(nn, 10), 9) % 11;
        return std::to_string(r <= 1 ? 0 : 11 - r);
    };
    c.carteira = 108;
    c.codigoCarteira = "1";
    c.cedente = 0;
    c.soOcorrencia = true;
    c.credito = 0;
    c.preenche = '0';
    c.cabecalho = [](Linha& h, const TBeneficiarioBanco&) { h.Em(27, E("", 20)).Em(392, "001"); };
    c.detalhe = [](Linha& d, const TBeneficiarioBanco& b, const TTituloBanco&) {
        d.Em(18, D(b.agencia, 4) + D(b.conta, 6) + b.contaDigito).Em(29, E("", 9)).Em(83, E("", 25))
            .Em(347, E("PAGADOR", 30)).Em(377, E("", 3)).Em(380, "00");
    };
    return c;
}

// Bank Boston CNAB 400: the beneficiary code at the header's 030-037 and
// the file number at 391-394; per title the nine-digit number at 063-071,
// the settlement 06 at 109-110 and its date at 111-116, the IOF at
// 215-227, the discount at 228-240, what was paid at 254-266, the interest
// at 267-279, the credit date at 286-291 and the payer at 292-331.
inline TCampos400 CamposBankBoston() {
    TCampos400 c("479", "BANKBOSTON");
    c.tamanhoNosso = 9;
    c.carteira = 0;
    c.cedente = 0;
    c.tarifa = 0;
    c.desconto = 228;
    c.credito = 286;
    c.preenche = '0';
    c.cabecalho = [](Linha& h, const TBeneficiarioBanco& b) {
        h.Em(27, "001" + D(b.codigo, 8) + E("", 9)).Em(391, "0001");
    };
    c.detalhe = [](Linha& d, const TBeneficiarioBanco&, const TTituloBanco&) {
        d.Em(18, E("", 20)).Em(72, E("", 37)).Em(292, E("PAGADOR", 40)).Em(332, E("", 63));
    };
    return c;
}

// BMC CNAB 400 (and Bicbanco's, its number of eight digits at 063-070):
// the file number at the header's 109-114; per title the fourteen-digit
// number at 063-076, the wallet at 108, the normal settlement 06 at 109-110
// and its date (the day of the credit, the layout's only one) at 111-116,
// the agency at 169-172 and the account's digit at 173, no reason at
// 302-351 (Bicbanco's at 135-136).
inline TCampos400 CamposBMC(const std::string& banco, const std::string& nome, int tamanhoNosso) {
    TCampos400 c(banco, nome);
    c.tamanhoNosso = tamanhoNosso;
    c.carteira = 108;
    c.codigoCarteira = "1";
    c.cedente = 0;
    c.soOcorrencia = true;
    c.credito = 0;
    c.preenche = '0';
    c.cabecalho = [](Linha& h, const TBeneficiarioBanco&) { h.Em(27, E("", 20)).Em(109, "0000001"); };
    c.detalhe = [](Linha& d, const TBeneficiarioBanco& b, const TTituloBanco&) {
        d.Em(169, D(b.agencia, 4) + b.contaDigito).Em(302, E("", 50));
    };
    return c;
}

// Safra CNAB 400 on Bradesco's scheme, under its number 422: the company
// code at the header's 027-040 (whose 032-038 and 040 are the account and
// its digit) and
// the file number at 392-394; per title the company code at 018-031, the
// nine-digit number at 063-071, the kind of collection 1 at 108, what was
// paid at 254-266 and the credit date at 296-301.
inline TCampos400 CamposSafraBradesco() {
    TCampos400 c("422", "BANCO SAFRA");
    c.tamanhoNosso = 9;
    c.carteira = 108;
    c.codigoCarteira = "1";
    c.cedente = 0;
    c.credito = 296;
    c.cabecalho = [](Linha& h, const TBeneficiarioBanco& b) { h.Em(27, D(b.codigo, 14) + E("", 6)).Em(392, "001"); };
    c.detalhe = [](Linha& d, const TBeneficiarioBanco& b, const TTituloBanco&) { d.Em(18, D(b.codigo, 14)); };
    return c;
}

// Citibank CNAB 240: the beneficiary code at the header's 033-052; segment
// T with the eleven-digit number and its check digit (modulo 11, weights 2
// to 9) at 038-049 and the kind of collection 1 at 058.
inline std::string ArquivoCitibank240(const TBeneficiarioBanco& b, const std::vector<TTituloBanco>& titulos) {
    Linha h = Cabecalho240("745", "CITIBANK", b, "040");
    h.Em(33, E(b.codigo, 20));
    return Arquivo240("745", h, Lote240("745", b, "030"), titulos, b, [](Linha& t, const TTituloBanco& x) {
        const int r = Soma11(D(x.nosso, 11), 9) % 11;
        t.Em(38, D(x.nosso, 11) + std::to_string(r <= 1 ? 0 : 11 - r)).Em(58, "1");
    });
}

// Sofisa CNAB 400 on Santander's scheme, under its number 637: per title the
// eleven-digit number at 063-073 and again, twelve, at 074-085, the kind of
// collection at 108, the credit date at 386-391.
inline TCampos400 CamposSofisa() {
    TCampos400 c("637", "BANCO SOFISA SA");
    c.tamanhoNosso = 11;
    c.digito = [](const TBeneficiarioBanco&, const std::string& nn) { return D(nn, 12); };
    c.carteira = 108;
    c.codigoCarteira = "5";
    c.cedente = 18;
    return c;
}

// Banco Pine CNAB 400: the company code at the header's 027-046; per title
// the document at 038-062, the ten-digit number and its modulo-10 digit
// (over the agency, the wallet and the number) at 063-073, the wallet at
// 083-085, the shop's number at 117-126, what was paid besides the
// interest at 254-266 and the interest at 267-279, the credit date at
// 386-391.
inline TCampos400 CamposPine() {
    TCampos400 c("643", "BANCO PINE");
    c.digito = [](const TBeneficiarioBanco& b, const std::string& nn) { return Modulo10(b.agencia + "112" + D(nn, 10)); };
    c.codigoCarteira = "112";
    c.cedente = 0;
    c.detalhe = [](Linha& d, const TBeneficiarioBanco&, const TTituloBanco& t) {
        d.Em(108, "1").Em(254, Cents(t.pago - t.juros, 13));
    };
    return c;
}

// Banco Pine through Bradesco: Pine's return, the eleven-digit number's ten
// at 063-072 and Bradesco's check digit at 073, wallet 009 at 083-085.
inline TCampos400 CamposPineBradesco() {
    TCampos400 c = CamposPine();
    c.digito = [](const TBeneficiarioBanco&, const std::string& nn) { return DigitoBradesco("09", nn); };
    c.codigoCarteira = "009";
    return c;
}

// ---- The shop's side ------------------------------------------------------------------------

// A shop of the bank: its account and wallet as it types them in the
// bank-account register, and how the bank writes its returns.
struct TBancoDaLoja {
    const char* nome;   // sample name
    const char *banco, *nomeBanco;
    const char *agencia, *agenciaDigito, *numero, *numeroDigito, *cedente, *cedenteDigito;
    const char *carteira, *convenio;
    int padrao;
    int formato;   // of the remittance: 0 "(automático)", 1 CNAB240, 2 CNAB400
    TRetornoBanco retorno;
    // How the bank keeps the account (the agency without its posto ...).
    TBeneficiarioBanco beneficiario;
    // The bank gives its own numbers: the return carries these for the titles.
    bool numeroDoBanco = false;
    // The layout carries what was received alone: no interest nor discount.
    bool soRecebido = false;
    // The layout's only date is the occurrence's: the credit is that day.
    bool umaData = false;
    // The layout's return reader takes nothing of the account from the file
    // (its CNPJ alone): the user tells the shop's two accounts at the bank apart.
    bool leSemIdentificador = false;
};

// The shop of a bank and format of the banks' list: "bank/cnab", and the
// standard ("/p2") or wallet ("/c109") of a variant.
inline std::string ChaveDaLoja(const TFormatoCobranca& f) {
    return rtl::Format("%d/%d", {f.Banco, f.Cnab}) + (f.Padrao >= 0 ? "/p" + std::to_string(f.Padrao) : "") +
           (f.Carteira ? std::string("/c") + f.Carteira : "");
}

// A Santander shop, wallet 101, in CNAB 240 (1) or 400 (2).
inline TBancoDaLoja Santander(int formato) {
    return {formato == 1 ? "santander-cnab240-carteira-101" : "santander-cnab400-carteira-101", "033",
            "BANCO SANTANDER", "3421", "0", "130001234", "5", "1234567", "", "101", "", 0, formato,
            formato == 1 ? TRetornoBanco(ArquivoSantander240) : TRetornoBanco(ArquivoSantander400),
            {"", "", "3421", "0", "130001234", "5", "1234567", ""}};
}

// A shop of another number whose bank's files are those of the shop given.
inline TBancoDaLoja ComBanco(TBancoDaLoja b, const char* nome, const char* banco) {
    b.nome = nome;
    b.banco = banco;
    return b;
}

// A shop of a bank on Bradesco's layout, wallet 09 and its company code, in
// CNAB 240 (1) or 400 (2): the bank's returns are Bradesco's under its number.
inline TBancoDaLoja NaBradesco(const char* nome, const char* banco, const char* nomeBanco, int formato) {
    return {nome, banco, nomeBanco, "0321", "9", "4567", "8", "", "", "09", "123456", 0, formato,
            formato == 1 ? Bradesco240De(banco, nomeBanco) : Bradesco400De(banco, nomeBanco),
            {"", "", "0321", "9", "4567", "8", "", "123456"}};
}

// The shop of each bank and format of the banks' list.
inline const std::map<std::string, TBancoDaLoja>& LojasDeCadaFormato() {
    static const std::map<std::string, TBancoDaLoja> lojas = {
        {"1/240", {"bb-cnab240-carteira-17", "001", "BANCO DO BRASIL", "1234", "5", "98765", "0", "", "", "17",
                    "1234567", 1, 1, ArquivoBB240, {"", "", "1234", "5", "98765", "0", "", "1234567"}}},
        {"1/400", {"bb-cnab400-carteira-17", "001", "BANCO DO BRASIL", "1234", "5", "98765", "0", "", "", "17",
                    "1234567", 1, 2, ArquivoBB400, {"", "", "1234", "5", "98765", "0", "", "1234567"}}},
        {"3/240", {"amazonia-cnab240-carteira-001", "003", "BANCO DA AMAZONIA", "123", "4", "1234567", "8", "", "",
                    "001", "1234", 0, 1, ArquivoAmazonia240, {"", "", "123", "4", "1234567", "8", "", "1234"}}},
        {"4/400", {"nordeste-cnab400-carteira-21", "004", "BANCO DO NORDESTE", "1234", "5", "1234567", "8", "", "",
                    "21", "", 0, 0, ArquivoNordeste400, {"", "", "1234", "5", "1234567", "8", "", ""}}},
        {"21/240", {"banestes-cnab240-carteira-11", "021", "BANESTES", "123", "", "01234567", "8", "", "", "11", "",
                     0, 1, ArquivoBanestes240, {"", "", "123", "", "01234567", "8", "", ""}, false, false, true}},
        {"21/400", {"banestes-cnab400-carteira-11", "021", "BANESTES", "123", "", "01234567", "8", "", "", "11", "",
                     0, 2, ArquivoBanestes400, {"", "", "123", "", "01234567", "8", "", ""}, false, false, true}},
        {"33/240", Santander(1)},
        {"33/400", Santander(2)},
        {"41/240", {"banrisul-cnab240", "041", "BANRISUL", "1102", "", "0612345", "8", "123456789", "", "1", "", 0, 1,
                     ArquivoBanrisul240, {"", "", "1102", "", "0612345", "8", "123456789", ""}}},
        {"41/400", {"banrisul-cnab400", "041", "BANRISUL", "1102", "", "0612345", "8", "123456789", "", "1", "", 0, 2,
                     ArquivoBanrisul400, {"", "", "1102", "", "0612345", "8", "123456789", ""}}},
        {"47/240", {"banese-cnab240-carteira-1", "047", "BANESE", "12", "", "1234567", "8", "", "", "1", "", 0, 1,
                    ArquivoBanese240, {"", "", "12", "", "1234567", "8", "", ""}}},
        {"47/400", {"banese-cnab400-carteira-1", "047", "BANESE", "12", "", "1234567", "8", "", "", "1", "", 0, 2,
                     ArquivoBanese400, {"", "", "12", "", "1234567", "8", "", ""}, false, false, true}},
        {"70/400", {"brb-cnab400-carteira-2", "070", "BRB", "123", "4", "123456", "7", "", "", "2", "", 0, 2, ArquivoBRB400,
                    {"", "", "123", "4", "123456", "7", "", ""}, false, false, true, true}},
        {"77/400", {"inter-cnab400-carteira-112", "077", "BANCO INTER", "0001", "9", "1234567", "8", "7654321", "",
                     "112", "", 0, 0, ArquivoInter400, {"", "", "0001", "9", "1234567", "8", "7654321", ""}, true,
                     true}},
        {"84/400", {"sisprime-cnab400-carteira-09", "084", "SISPRIME", "1234", "5", "12345", "6", "123456", "", "09",
                     "123456", 0, 2, ArquivoSisprime400, {"", "", "1234", "5", "12345", "6", "123456", "123456"}}},
        {"85/240", {"ailos-cnab240-carteira-1", "085", "AILOS", "0101", "5", "1234567", "8", "", "", "1", "123456", 0,
                     1, ArquivoAilos240, {"", "", "0101", "5", "1234567", "8", "", "123456"}}},
        {"97/240", {"credisis-cnab240-carteira-1", "097", "CREDISIS", "0101", "5", "1234567", "8", "", "", "1",
                    "123456", 1, 1, ArquivoCredisis240, {"", "", "0101", "5", "1234567", "8", "", "123456"}}},
        {"97/400", {"credisis-cnab400-carteira-1", "097", "CREDISIS", "0101", "5", "1234567", "8", "", "", "1",
                    "123456", 1, 2, Retorno400(CamposCredisis()), {"", "", "0101", "5", "1234567", "8", "", "123456"}}},
        {"85/400", {"ailos-cnab400-carteira-1", "085", "AILOS", "0101", "5", "1234567", "8", "", "", "1", "123456", 0, 2,
                    Retorno400(CamposAilos()), {"", "", "0101", "5", "1234567", "8", "", "123456"}}},
        {"99/400", {"uniprime-cnab400-carteira-09", "099", "UNIPRIME", "1234", "5", "12345", "6", "123456", "", "09",
                     "", 0, 2, ArquivoUniprime400, {"", "", "1234", "5", "12345", "6", "123456", "123456"}}},
        {"104/240", {"caixa-sigcb-cnab240", "104", "CAIXA ECONOMICA FEDERAL", "0123", "4", "4321", "7", "123456", "",
                      "1", "", 2, 1, ArquivoCaixa240, {"", "", "0123", "4", "4321", "7", "123456", ""}}},
        {"104/400", {"caixa-sicob-cnab400", "104", "CAIXA ECONOMICA FEDERAL", "0123", "4", "4321", "7", "12345", "",
                      "8", "", 0, 2, ArquivoCaixa400, {"", "", "0123", "4", "4321", "7", "12345", ""}}},
        {"133/240", {"cresol-cnab240-carteira-09", "133", "CRESOL", "3021", "5", "12345", "6", "", "", "09", "123456",
                     0, 1, ArquivoCresol240, {"", "", "3021", "5", "12345", "6", "", "123456"}}},
        {"133/400/p1", {"cresol-scrs-cnab400-carteira-09", "133", "CRESOL", "3021", "5", "12345", "6", "", "", "09",
                        "123456", 1, 2, ArquivoCresolSCRS400, {"", "", "3021", "5", "12345", "6", "", "123456"}}},
        {"133/400", {"cresol-cnab400-carteira-09", "133", "CRESOL", "3021", "5", "12345", "6", "", "", "09", "123456",
                      0, 2, ArquivoCresol400, {"", "", "3021", "5", "12345", "6", "", "123456"}}},
        {"237/240", {"bradesco-cnab240-carteira-09", "237", "BRADESCO", "0321", "9", "4567", "8", "", "", "09",
                      "123456", 0, 1, ArquivoBradesco240, {"", "", "0321", "9", "4567", "8", "", "123456"}}},
        {"237/400", {"bradesco-cnab400-carteira-09", "237", "BRADESCO", "0321", "9", "4567", "8", "", "", "09",
                      "123456", 0, 2, ArquivoBradesco400, {"", "", "0321", "9", "4567", "8", "", "123456"}}},
        {"341/240", {"itau-cnab240-carteira-109", "341", "BANCO ITAU", "1234", "", "12345", "6", "12345", "",
                     "109", "", 0, 1, ArquivoItau240, {"", "", "1234", "", "12345", "6", "", ""}}},
        {"341/400", {"itau-cnab400-carteira-109", "341", "BANCO ITAU", "1234", "", "12345", "6", "12345", "",
                     "109", "", 0, 2, ArquivoItau400, {"", "", "1234", "", "12345", "6", "", ""}}},
        {"422/400", {"safra-cnab400", "422", "BANCO SAFRA", "1234", "5", "123456", "7", "", "", "1", "", 0, 0,
                      ArquivoSafra400, {"", "", "1234", "5", "123456", "7", "", ""}, false, false, true, true}},
        {"25/400", {"alfa-cnab400-carteira-11", "025", "BANCO ALFA", "01234", "5", "1234567", "8", "123456", "", "11",
                    "", 0, 2, ArquivoAlfa400, {"", "", "01234", "5", "1234567", "8", "", "123456"}}},
        {"208/240", {"btg-cnab240-carteira-1", "208", "BTG PACTUAL", "0050", "", "1234567", "8", "123456", "", "1",
                     "", 0, 1, ArquivoBTG240, {"", "", "0050", "", "1234567", "8", "123456", ""}}},
        {"218/400", {"bs2-cnab400-carteira-01", "218", "BANCO BS2", "0001", "5", "12345678", "9", "123456", "", "01",
                     "", 0, 2, ArquivoBS2400, {"", "", "0001", "5", "12345678", "9", "123456", ""}, false, true, false, true}},
        {"212/400", {"original-cnab400-carteira-109", "212", "BANCO ORIGINAL", "0001", "5", "1234567", "8", "1234567",
                     "", "109", "7654321", 0, 2, Retorno400(CamposOriginal()),
                     {"", "", "0001", "5", "1234567", "8", "1234567", "7654321"}}},
        {"246/400", {"abc-cnab400-carteira-110", "246", "ABC BRASIL", "0001", "5", "12345678", "9", "1234567", "",
                     "110", "7654321", 0, 2, Retorno400(CamposABC()),
                     {"", "", "0001", "5", "12345678", "9", "1234567", "7654321"}}},
        {"604/400", {"industrial-cnab400-carteira-121", "604", "BCO INDUSTRIAL", "0001", "5", "1234567", "8",
                     "1234567", "", "121", "7654321", 0, 2, Retorno400(CamposIndustrial()),
                     {"", "", "0001", "5", "1234567", "8", "1234567", "7654321"}}},
        {"224/400", {"fibra-cnab400-carteira-110", "224", "BANCO FIBRA", "0001", "5", "123456789", "0", "1234567", "",
                     "110", "7654321", 0, 2, Retorno400(CamposFibra()),
                     {"", "", "0001", "5", "123456789", "0", "1234567", "7654321"}}},
        {"633/400", {"rendimento-cnab400-carteira-1", "633", "RENDIMENTO", "0001", "5", "1234567", "8", "1234567890", "",
                     "1", "", 0, 2, Retorno400(CamposRendimento()),
                     {"", "", "0001", "5", "1234567", "8", "1234567890", ""}}},
        {"246/240", {"abc-cnab240-carteira-110", "246", "ABC BRASIL", "0001", "5", "12345678", "9", "1234567", "",
                     "110", "123456", 0, 1, ArquivoABC240,
                     {"", "", "0001", "5", "12345678", "9", "1234567", "123456"}, false, false, false, true}},
        {"322/240", {"sulcredi-cnab240-carteira-1", "322", "SULCREDI", "0001", "5", "12345", "6", "", "", "1",
                     "1234567", 0, 1, ArquivoSulcredi240, {"", "", "0001", "5", "12345", "6", "", "1234567"}}},
        {"637/400", {"sofisa-cnab400-carteira-101", "637", "BANCO SOFISA", "0001", "5", "1234567", "8", "1234567", "",
                     "101", "", 0, 2, Retorno400(CamposSofisa()), {"", "", "0001", "5", "1234567", "8", "1234567", ""}, false,
                     false, false, true}},
        {"637/400/c109", {"sofisa-itau-cnab400-carteira-109", "637", "BANCO SOFISA", "1234", "", "12345", "6", "1234567",
                          "", "109", "", 0, 2, Itau400De("637", "BANCO SOFISA SA", true),
                          {"", "", "1234", "", "12345", "6", "1234567", ""}}},
        {"643/400", {"pine-cnab400-carteira-112", "643", "BANCO PINE", "0001", "5", "1234567", "8", "1234567", "",
                     "112", "7654321", 0, 2, Retorno400(CamposPine()),
                     {"", "", "0001", "5", "1234567", "8", "1234567", "7654321"}}},
        {"643/400/c9", {"pine-bradesco-cnab400-carteira-09", "643", "BANCO PINE", "0321", "9", "4567", "8", "1234567", "",
                        "09", "", 0, 2, Retorno400(CamposPineBradesco()),
                        {"", "", "0321", "9", "4567", "8", "1234567", ""}}},
        {"655/400", {"votorantim-cnab400-carteira-1", "655", "BANCO VOTORANTIM", "0001", "5", "1234567", "8",
                     "1234567", "", "1", "1234567", 0, 2, Retorno400(CamposVotorantim()),
                     {"", "", "0001", "5", "1234567", "8", "1234567", "1234567"}}},
        {"707/400", {"daycoval-cnab400-carteira-121", "707", "BANCO DAYCOVAL", "0001", "5", "1234567", "8",
                     "1234567", "", "121", "7654321", 0, 2, Retorno400(CamposDaycoval()),
                     {"", "", "0001", "5", "1234567", "8", "1234567", "7654321"}, false, false, true}},
        {"91/240", {"unicred-cnab240-carteira-21", "091", "UNICRED", "0101", "5", "1234567", "8", "1234567", "", "21",
                    "", 0, 1, Unicred240De("091", "UNICRED", [](const std::string& nn) { return DigitoUnicred("21" + D(nn, 10)); }),
                    {"", "", "0101", "5", "1234567", "8", "1234567", ""}}},
        {"91/400/p1", {"unicred-sc-cnab400-carteira-09", "091", "UNICRED", "0101", "5", "1234567", "8", "1234567", "",
                       "09", "", 1, 2, Bradesco400De("237", "BRADESCO"),
                       {"", "", "0101", "5", "1234567", "8", "1234567", ""}}},
        {"91/400", {"unicred-cnab400-carteira-21", "091", "UNICRED", "0101", "5", "1234567", "8", "1234567", "", "21",
                    "", 0, 2, Unicred400De(false), {"", "", "0101", "5", "1234567", "8", "1234567", ""}}},
        {"136/240", {"unicred-es-cnab240-carteira-21", "136", "UNICRED DO BRASIL", "0101", "5", "1234567", "8",
                     "1234567", "", "21", "", 0, 1,
                     Unicred240De("136", "UNICRED DO BRASIL", [](const std::string& nn) { return DigitoUnicredES(D(nn, 10)); }),
                     {"", "", "0101", "5", "1234567", "8", "1234567", ""}}},
        {"136/400", {"unicred-es-cnab400-carteira-21", "136", "UNICRED DO BRASIL", "0101", "5", "1234567", "8",
                     "1234567", "", "21", "", 0, 2, Retorno400(CamposUnicredES()),
                     {"", "", "0101", "5", "1234567", "8", "1234567", ""}}},
        {"389/400", {"mercantil-cnab400-carteira-06", "389", "BANCO MERCANTIL", "0123", "4", "1234567", "8", "123456789",
                     "", "06", "", 0, 2, ArquivoMercantil400, {"", "", "0123", "4", "1234567", "8", "123456789", ""}}},
        {"399/240", {"hsbc-cnab240-carteira-csb", "399", "HSBC", "0123", "4", "12345", "6", "1234567890", "1", "CSB",
                     "12345", 0, 1, ArquivoHSBC240, {"", "", "0123", "4", "12345", "6", "12345678901", "12345"}}},
        {"399/400", {"hsbc-cnab400-carteira-csb", "399", "HSBC", "0123", "4", "12345", "6", "1234567890", "1", "CSB",
                     "12345", 0, 2, ArquivoHSBC400, {"", "", "0123", "4", "12345", "6", "1234567890", "12345"}}},
        {"394/400", {"bmc-cnab400-carteira-1", "394", "BMC", "1234", "5", "123456", "7", "12345", "", "1", "", 0, 2,
                     Retorno400(CamposBMC("394", "BMC", 14)), {"", "", "1234", "5", "123456", "7", "12345", ""}, false,
                     false, true}},
        {"320/400", {"bicbanco-cnab400-carteira-1", "320", "BICBANCO", "1234", "5", "123456", "7", "12345", "", "1", "",
                     0, 2, Retorno400(CamposBMC("320", "BIC BANCO", 8)), {"", "", "1234", "5", "123456", "7", "12345", ""},
                     false, false, true}},
        {"409/400", {"unibanco-cnab400-carteira-1", "409", "UNIBANCO", "1234", "5", "123456", "7", "1234567", "", "1", "",
                     0, 2, Retorno400(CamposUnibanco()), {"", "", "1234", "5", "123456", "7", "", ""}, false, false,
                     true}},
        {"479/400", {"bankboston-cnab400-carteira-1", "479", "BANK BOSTON", "1234", "5", "123456", "7", "12345678", "",
                     "1", "", 0, 2, Retorno400(CamposBankBoston()), {"", "", "1234", "5", "123456", "7", "12345678", ""}}},
        {"174/400", {"pefisa-cnab400-carteira-1", "174", "PEFISA", "0001", "5", "1234567", "8", "123456", "", "1", "",
                     0, 2, Retorno400(CamposPefisa()), {"", "", "0001", "5", "1234567", "8", "123456", ""}}},
        {"336/400", {"c6-cnab400-carteira-20", "336", "C6 BANK", "0001", "5", "1234567", "8", "123456789", "", "20", "",
                     0, 2, Retorno400(CamposC6()), {"", "", "0001", "5", "1234567", "8", "123456789", ""}}},
        {"329/240", NaBradesco("qitech-cnab240-carteira-09", "329", "QI SCD", 1)},
        {"329/400", NaBradesco("qitech-cnab400-carteira-09", "329", "QI SCD", 2)},
        {"422/400/p1", {"safra-bradesco-cnab400-carteira-09", "422", "BANCO SAFRA", "1234", "5", "1234567", "8",
                        "0123456708", "", "09", "", 1, 2, Retorno400(CamposSafraBradesco()),
                        {"", "", "1234", "5", "1234567", "8", "0123456708", ""}}},
        {"457/240", NaBradesco("uy3-cnab240-carteira-09", "457", "UY3", 1)},
        {"457/400", NaBradesco("uy3-cnab400-carteira-09", "457", "UY3", 2)},
        {"274/240", NaBradesco("moneyplus-cnab240-carteira-09", "274", "MONEYPLUS", 1)},
        {"274/400", NaBradesco("moneyplus-cnab400-carteira-09", "274", "MONEYPLUS", 2)},
        // BOCOM BBM's titles go in Bradesco's files (237); its returns carry 107.
        {"107/400", NaBradesco("bocombbm-cnab400-carteira-09", "107", "BOCOM BBM", 2)},
        // Banco Meridional's (008) and Banco Santander's old number (353): Santander's files.
        {"8/240", ComBanco(Santander(1), "santander-008-cnab240-carteira-101", "008")},
        {"8/400", ComBanco(Santander(2), "santander-008-cnab400-carteira-101", "008")},
        {"353/240", ComBanco(Santander(1), "santander-353-cnab240-carteira-101", "353")},
        {"353/400", ComBanco(Santander(2), "santander-353-cnab400-carteira-101", "353")},
        {"745/240", {"citibank-cnab240-carteira-1", "745", "CITIBANK", "0001", "5", "1234567", "8", "1234567890", "",
                     "1", "", 0, 1, ArquivoCitibank240, {"", "", "0001", "5", "1234567", "8", "1234567890", ""}}},
        {"745/400", {"citibank-cnab400-carteira-1", "745", "CITIBANK", "0001", "5", "1234567", "8", "1234567890", "",
                     "1", "", 0, 2, Retorno400(CamposCitibank()), {"", "", "0001", "5", "1234567", "8", "1234567890", ""},
                     false, false, true, true}},
        {"748/240", {"sicredi-cnab240-agencia-e-posto", "748", "SICREDI", "071002", "", "54321", "7", "12345", "",
                      "1", "", 0, 1, ArquivoSicredi240, {"", "", "0710", "02", "54321", "7", "12345", ""}}},
        {"748/400", {"sicredi-cnab400-carteira-A", "748", "SICREDI", "071002", "", "54321", "7", "12345", "", "1",
                      "", 0, 2, ArquivoSicredi400, {"", "", "0710", "02", "54321", "7", "12345", ""}}},
        {"756/240", {"sicoob-cnab240-carteira-1", "756", "SICOOB", "4321", "0", "12345", "6", "765432", "1", "1", "",
                      1, 1, ArquivoSicoob240, {"", "", "4321", "0", "12345", "6", "7654321", ""}}},
        {"756/400", {"sicoob-cnab400-carteira-1", "756", "SICOOB", "4321", "0", "12345", "6", "765432", "1", "1", "",
                      1, 2, ArquivoSicoob400, {"", "", "4321", "0", "12345", "6", "7654321", ""}, false, false, true}},
    };
    return lojas;
}

}  // namespace quarv::teste::retorno
