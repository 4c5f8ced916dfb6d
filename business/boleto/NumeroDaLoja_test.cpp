// A shop of each of several banks, as a shop of that bank meets it: its
// account typed as the bank's contract prints it, beside another account at
// the same bank saved before it; titles of its own (issued the year before
// the boletos are made, of the highest amount and of a few cents, due on the
// last day of the old due factor and on the first of the new), a wallet
// whose first number is not 1; the boletos made, printed (pdftotext,
// zbarimg), remitted and settled through the return window by a return the
// test writes at the bank's positions. Every number here is worked out from
// the bank's own rules and read at the bank's positions, by code that shares
// nothing with the program's writers and readers: the number printed, the
// one in the bar code's free field, the one the remittance registers and the
// one the return settles are the same, line by line of
// numero-de-cada-loja.txt under test-output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "business/boleto/BoletoDados.h"
#include "business/boleto/JanelasTeste.h"
#include "business/boleto/Remessa.h"
#include "business/boleto/RemessaDados.h"
#include "business/boleto/SaidaBoletoTeste.h"
#include "business/boleto/TratarRetorno.h"
#include "business/boleto/TratarRetornoDados.h"
#include "business/boleto/UnitSEBoleto.h"
#include "business/finance/ContaDigitadaTeste.h"
#include "business/finance/FinanceiroTeste.h"
#include "business/finance/filtroConta.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "payments/boleto/ImpressaoBoletoData.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// ---- Records at the bank's positions -----------------------------------------------------

// A record of n characters, filled as given.
struct TRegistro {
    explicit TRegistro(int n, char c = ' ') : s(static_cast<size_t>(n), c) {}
    TRegistro& Em(int pos, const std::string& v) {
        s.replace(static_cast<size_t>(pos - 1), v.size(), v);
        return *this;
    }
    std::string s;
};
std::string Zeros(const std::string& v, size_t n) {
    return v.size() >= n ? v.substr(v.size() - n) : std::string(n - v.size(), '0') + v;
}
std::string Brancos(const std::string& v, size_t n) {
    return v.size() >= n ? v.substr(0, n) : v + std::string(n - v.size(), ' ');
}
std::string Campo(const std::string& registro, int de, int ate) {
    if (registro.size() < static_cast<size_t>(ate)) return "?";
    return registro.substr(static_cast<size_t>(de - 1), static_cast<size_t>(ate - de + 1));
}
std::string SemBrancos(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}
std::vector<std::string> Linhas(const std::string& texto) {
    std::vector<std::string> r;
    size_t i = 0;
    while (i < texto.size()) {
        size_t j = texto.find('\n', i);
        if (j == std::string::npos) j = texto.size();
        std::string l = texto.substr(i, j - i);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty()) r.push_back(l);
        i = j + 1;
    }
    return r;
}
// Modulo 11 with weights 2 to `ate` from the rightmost digit: the remainder.
int Resto11(const std::string& digitos, int ate) {
    int soma = 0, peso = 2;
    for (auto c = digitos.rbegin(); c != digitos.rend(); ++c) {
        soma += (*c - '0') * peso;
        peso = peso == ate ? 2 : peso + 1;
    }
    return soma % 11;
}
std::string Ddmmaa(int d, int m, int a) { return rtl::Format("%.2d%.2d%.2d", {d, m, a % 100}); }

// ---- What the shop does and what its bank does --------------------------------------------

struct TTituloDaLoja {
    const char* numdoc;
    const char* emissao;   // yyyy-mm-dd
    int diaVencto, mesVencto;
    long long centavos;
    // What the bank says of it: 'L' paid in full, 'B' written off, 'R' its entry refused.
    char ocorrencia;
};
const TTituloDaLoja kTitulos[] = {{"LJ-9001", "2024-11-29", 21, 2, 999999999, 'L'},
                                 {"LJ-9002", "2024-12-30", 22, 2, 7, 'L'},
                                 {"LJ-9003", "2024-12-02", 24, 3, 123456, 'B'},
                                 {"LJ-9004", "2024-12-02", 25, 3, 5000, 'R'}};
constexpr int kTitulos_n = 4;
constexpr const char* kCnpjLoja = "11222333000181";

// One title as the bank's return tells it.
struct TLinhaBanco {
    const TTituloDaLoja* titulo;
    std::string numero;   // the bank's number of the title (digits, its own digit in)
    std::string oc;       // the bank's occurrence code
};

struct TLoja {
    const char* nome;
    int cnab;
    teste::TContaDigitada conta, outra;   // the shop's, and another account at the bank saved first
    // The bank's number of the title whose wallet number is `seq`, as the
    // bank composes it (its own digit in), and as the boleto prints it.
    std::function<std::string(long long seq, const TTituloDaLoja&)> numero;
    std::function<std::string(const std::string& numero)> impresso;
    int livreDe, livreAte;   // where the free field of the bar code carries it (1-25)
    int livreNoNumero = 0;   // from which of the number's characters
    // The remittance's number field of a title's record (found by its document).
    std::function<std::string(const std::vector<std::string>& registros, const std::string& numdoc)> remetido;
    // The bank's codes: paid, written off, refused.
    const char *liquidado, *baixado, *recusado;
    std::function<std::string(const std::vector<TLinhaBanco>&)> retorno;
};

// CNAB 400: the detail record whose 111-120 carry the document.
std::string Detalhe400(const std::vector<std::string>& registros, const std::string& numdoc, int de = 111,
                       int ate = 120) {
    for (size_t k = 1; k + 1 < registros.size(); ++k)
        if (registros[k][0] == '1' && SemBrancos(Campo(registros[k], de, ate)) == numdoc) return registros[k];
    return {};
}

// A CNAB 400 return: the header, one detail record per line of the bank
// (its own positions filled by `detalhe`, the sequence at 395-400) and the
// trailer.
std::string Retorno400(const TRegistro& cabecalho, const std::vector<TLinhaBanco>& linhas,
                       const std::function<void(TRegistro&, const TLinhaBanco&)>& detalhe,
                       const char* trailer = "9") {
    std::string f = cabecalho.s + "\r\n";
    int seq = 1;
    for (const TLinhaBanco& b : linhas) {
        TRegistro d(400, ' ');
        detalhe(d, b);
        f += d.Em(395, Zeros(std::to_string(++seq), 6)).s + "\r\n";
    }
    return f + TRegistro(400).Em(1, trailer).Em(395, Zeros(std::to_string(++seq), 6)).s + "\r\n";
}

std::string Pago(const TLinhaBanco& l) {
    return l.titulo->ocorrencia == 'L' ? std::to_string(l.titulo->centavos) : "0";
}

// Sicredi, CNAB 400: cooperative 0710, post 08, beneficiary 12345; the
// number is the year, byte 2, the sequence and its digit.
TLoja Sicredi() {
    TLoja l;
    l.nome = "sicredi-400";
    l.cnab = 400;
    l.conta = {"748", "SICREDI 0710.08.12345", "071008", "", "54321", "0", "12345", "", "1", "", 0, 99990};
    l.outra = {"748", "SICREDI 0710.08.67890", "071008", "", "98765", "1", "67890", "", "1", "", 0, 1};
    l.numero = [](long long seq, const TTituloDaLoja& t) {
        const std::string yyb = std::string(t.emissao + 2, 2) + "2", s = Zeros(std::to_string(seq), 5);
        const int r = Resto11("0710" "08" "12345" + yyb + s, 9);
        return yyb + s + std::to_string(r <= 1 ? 0 : 11 - r);
    };
    l.impresso = [](const std::string& n) { return n.substr(0, 2) + "/" + n.substr(2, 6) + "-" + n.substr(8); };
    l.livreDe = 3, l.livreAte = 11;
    l.remetido = [](const std::vector<std::string>& r, const std::string& numdoc) {
        return Campo(Detalhe400(r, numdoc), 48, 56);
    };
    l.liquidado = "06", l.baixado = "09", l.recusado = "03";
    l.retorno = [](const std::vector<TLinhaBanco>& linhas) {
        const TRegistro cabecalho = TRegistro(400).Em(1, "02RETORNO01COBRANCA").Em(27, "12345").Em(32, kCnpjLoja)
            .Em(77, "748SICREDI").Em(95, "20250108").Em(111, "0000012").Em(395, "000001");
        return Retorno400(cabecalho, linhas, [](TRegistro& d, const TLinhaBanco& b) {
            d.Em(1, "1").Em(14, "A").Em(48, b.numero).Em(109, b.oc).Em(111, "080125")
                .Em(117, Brancos(b.titulo->numdoc, 10))
                .Em(147, Ddmmaa(b.titulo->diaVencto, b.titulo->mesVencto, 2025))
                .Em(153, Zeros(std::to_string(b.titulo->centavos), 13)).Em(176, Zeros("0", 13))
                .Em(189, Zeros("0", 13)).Em(228, Zeros("0", 13)).Em(241, Zeros("0", 13))
                .Em(254, Zeros(Pago(b), 13)).Em(267, Zeros("0", 13)).Em(280, Zeros("0", 13))
                .Em(319, b.oc == "03" ? "A4" : "00").Em(329, b.oc == "06" ? "20250109" : "00000000");
        });
    };
    return l;
}

// CNAB 240: the segment (its letter at 14) of the title whose document
// stands at the positions given.
std::string Segmento240(const std::vector<std::string>& registros, char letra, const std::string& numdoc, int de,
                        int ate) {
    for (const std::string& r : registros)
        if (r.size() >= 240 && r[7] == '3' && r[13] == letra && SemBrancos(Campo(r, de, ate)) == numdoc) return r;
    return {};
}

// A CNAB 240 return of one batch: the file's and the batch's headers, the
// segments T (the bank's own positions filled by `segmentoT`) and U (what
// was paid, the day and the credit's day) of each line of the bank, the
// batch's and the file's trailers.
std::string Retorno240(const std::string& banco, const TRegistro& arquivo, const TRegistro& lote,
                       const std::vector<TLinhaBanco>& linhas,
                       const std::function<void(TRegistro&, const TLinhaBanco&)>& segmentoT) {
    std::string f = arquivo.s + "\r\n" + lote.s + "\r\n";
    int n = 0;
    for (const TLinhaBanco& b : linhas) {
        TRegistro st(240, ' ');
        st.Em(1, banco + "00013").Em(9, Zeros(std::to_string(++n), 5)).Em(14, "T").Em(16, b.oc);
        segmentoT(st, b);
        TRegistro su(240, '0');
        su.Em(1, banco + "00013").Em(9, Zeros(std::to_string(++n), 5)).Em(14, "U").Em(15, " ").Em(16, b.oc)
            .Em(78, Zeros(Pago(b), 15)).Em(93, Zeros(Pago(b), 15)).Em(138, "08012025")
            .Em(146, b.oc == "06" ? "09012025" : "00000000").Em(154, std::string(87, ' '));
        f += st.s + "\r\n" + su.s + "\r\n";
    }
    f += TRegistro(240).Em(1, banco + "00015").Em(18, Zeros(std::to_string(n + 2), 6)).s + "\r\n";
    return f + TRegistro(240).Em(1, banco + "99999").Em(18, "000001").Em(24, Zeros(std::to_string(n + 4), 6)).s +
           "\r\n";
}

// Sicredi, CNAB 240: the same cooperative, post and beneficiary; the
// number's digits at the segment P's 38-57, zeros after them.
TLoja Sicredi240() {
    TLoja l = Sicredi();
    l.nome = "sicredi-240";
    l.cnab = 240;
    l.remetido = [](const std::vector<std::string>& r, const std::string& numdoc) {
        const std::string campo = Campo(Segmento240(r, 'P', numdoc, 63, 77), 38, 57);
        return campo.size() == 20 && campo.substr(9) == std::string(11, '0') ? campo.substr(0, 9) : campo;
    };
    l.retorno = [](const std::vector<TLinhaBanco>& linhas) {
        const TRegistro arquivo = TRegistro(240).Em(1, "74800000").Em(18, "2").Em(19, kCnpjLoja).Em(33, "12345")
            .Em(53, "00710").Em(59, Zeros("54321", 12)).Em(71, "0")
            .Em(73, Brancos("COMERCIO AVILA LTDA", 30)).Em(103, Brancos("SICREDI", 30)).Em(143, "2")
            .Em(144, "08012025").Em(152, "101500").Em(158, "000012").Em(164, "081");
        const TRegistro lote = TRegistro(240).Em(1, "74800011T01  040 2").Em(19, "0" + std::string(kCnpjLoja))
            .Em(54, "00710").Em(60, Zeros("54321", 12)).Em(72, "0").Em(74, Brancos("COMERCIO AVILA LTDA", 30))
            .Em(184, "00000012").Em(192, "08012025").Em(200, "09012025");
        return Retorno240("748", arquivo, lote, linhas, [](TRegistro& st, const TLinhaBanco& b) {
            const TTituloDaLoja& t = *b.titulo;
            st.Em(18, "00710").Em(24, Zeros("54321", 12)).Em(36, "0").Em(38, b.numero).Em(58, "1")
                .Em(59, Brancos(t.numdoc, 15))
                .Em(74, rtl::Format("%.2d%.2d2025", {t.diaVencto, t.mesVencto}))
                .Em(82, Zeros(std::to_string(t.centavos), 15)).Em(97, "748").Em(100, "00710")
                .Em(106, Brancos(t.numdoc, 25)).Em(131, "09").Em(133, "1").Em(134, Zeros("12345678909", 15))
                .Em(149, Brancos("CLIENTE DO TESTE", 40)).Em(189, Zeros("0", 10)).Em(199, Zeros("0", 15))
                .Em(214, b.oc == "03" ? "08" : b.oc == "06" ? "04" : "10");
        });
    };
    return l;
}

// C6 Bank, CNAB 400: agency 0001 with no digit, its twelve-digit code.
TLoja C6() {
    TLoja l;
    l.nome = "c6-400";
    l.cnab = 400;
    l.conta = {"336", "C6 CODIGO 000123456789", "0001", "", "123456789", "0", "000123456789", "", "20", "", 0, 887766};
    l.outra = {"336", "C6 CODIGO 000987654321", "0001", "", "987654321", "5", "000987654321", "", "20", "", 0, 1};
    l.numero = [](long long seq, const TTituloDaLoja&) {
        const std::string nn = Zeros(std::to_string(seq), 10);
        const int r = Resto11("20" + nn, 7);
        return nn + (r == 0 ? "0" : r == 1 ? "P" : std::to_string(11 - r));
    };
    // (printed as the title holds it: no digit)
    l.impresso = [](const std::string& n) { return n.substr(0, 10); };
    l.livreDe = 13, l.livreAte = 22;
    l.remetido = [](const std::vector<std::string>& r, const std::string& numdoc) {
        return Campo(Detalhe400(r, numdoc), 64, 74);
    };
    l.liquidado = "06", l.baixado = "09", l.recusado = "03";
    l.retorno = [](const std::vector<TLinhaBanco>& linhas) {
        const TRegistro cabecalho = TRegistro(400).Em(1, "02RETORNO01COBRANCA").Em(27, "000123456789")
            .Em(47, Brancos("COMERCIO AVILA LTDA", 30)).Em(77, "336").Em(95, "080125")
            .Em(395, "000001");
        return Retorno400(cabecalho, linhas, [](TRegistro& d, const TLinhaBanco& b) {
            d.Em(1, "102").Em(4, kCnpjLoja).Em(18, "001234567890").Em(38, Brancos(b.titulo->numdoc, 25))
                .Em(63, b.numero.substr(0, 10)).Em(107, "20").Em(109, b.oc).Em(111, "080125")
                .Em(117, Brancos(b.titulo->numdoc, 10))
                .Em(147, Ddmmaa(b.titulo->diaVencto, b.titulo->mesVencto, 2025)).Em(174, "01")
                .Em(153, Zeros(std::to_string(b.titulo->centavos), 13)).Em(176, Zeros("0", 13))
                .Em(228, Zeros("0", 13)).Em(241, Zeros("0", 13)).Em(254, Zeros(Pago(b), 13))
                .Em(267, Zeros("0", 13)).Em(280, Zeros("0", 13))
                .Em(378, b.oc == "03" ? "9021000000000000" : "0000000000000000");
        });
    };
    return l;
}

// Banco do Nordeste, CNAB 400: agency 0123 (no digit), account 0045678-9;
// the number is seven digits and its digit.
TLoja Nordeste() {
    TLoja l;
    l.nome = "nordeste-400";
    l.cnab = 400;
    l.conta = {"004", "BNB 0123 0045678-9", "0123", "", "0045678", "9", "", "", "01", "", 0, 9999990};
    l.outra = {"004", "BNB 0456 0011223-4", "0456", "", "0011223", "4", "", "", "01", "", 0, 1};
    l.numero = [](long long seq, const TTituloDaLoja&) {
        const std::string nn = Zeros(std::to_string(seq), 7);
        const int r = Resto11(nn, 8);
        return nn + std::to_string(r <= 1 ? 0 : 11 - r);
    };
    l.impresso = [](const std::string& n) { return n.substr(0, 7) + "-" + n.substr(7); };
    l.livreDe = 13, l.livreAte = 20;
    l.remetido = [](const std::vector<std::string>& r, const std::string& numdoc) {
        return Campo(Detalhe400(r, numdoc), 63, 70);
    };
    l.liquidado = "06", l.baixado = "09", l.recusado = nullptr;
    l.retorno = [](const std::vector<TLinhaBanco>& linhas) {
        const TRegistro cabecalho = TRegistro(400).Em(1, "02RETORNO01COBRANCA").Em(27, "0123").Em(31, "00")
            .Em(33, "0045678")
            .Em(40, "9").Em(47, Brancos("COMERCIO AVILA LTDA", 30)).Em(77, "004B. DO NORDESTE")
            .Em(95, "080125").Em(109, "00012").Em(395, "000001");
        return Retorno400(cabecalho, linhas, [](TRegistro& d, const TLinhaBanco& b) {
            d.Em(1, "102").Em(4, kCnpjLoja).Em(18, "0123").Em(22, "00").Em(24, "0045678").Em(31, "9")
                .Em(38, Brancos(b.titulo->numdoc, 25)).Em(63, b.numero).Em(108, "1").Em(109, b.oc)
                .Em(111, "080125").Em(117, Brancos(b.titulo->numdoc, 10))
                .Em(147, Ddmmaa(b.titulo->diaVencto, b.titulo->mesVencto, 2025))
                .Em(153, Zeros(std::to_string(b.titulo->centavos), 13)).Em(176, Zeros("0", 13))
                .Em(189, Zeros("0", 13)).Em(215, Zeros("0", 13)).Em(228, Zeros("0", 13))
                .Em(241, Zeros("0", 13)).Em(254, Zeros(Pago(b), 13)).Em(267, Zeros("0", 13))
                .Em(280, std::string(77, '0')).Em(296, b.oc == "06" ? "090125" : "000000");
        });
    };
    return l;
}

// Santander, CNAB 400: agency 3421-4, account 13004567-8, beneficiary code
// 4567891, wallet 101; the number is twelve digits and its digit (modulo
// 11 over the last seven), printed with a blank between them; the return
// gives the account in nine digits, its last at 384 and its digit at 385.
TLoja Santander() {
    TLoja l;
    l.nome = "santander-400";
    l.cnab = 400;
    l.conta = {"033", "SANTANDER 3421-4 13004567-8", "3421", "4", "13004567", "8", "4567891", "", "101", "", 0, 4700};
    l.outra = {"033", "SANTANDER 3421-4 13009999-1", "3421", "4", "13009999", "1", "7654321", "", "101", "", 0, 1};
    l.numero = [](long long seq, const TTituloDaLoja&) {
        const std::string nn = Zeros(std::to_string(seq), 12);
        const int r = Resto11(nn.substr(5), 9);
        return nn + std::to_string(r <= 1 ? 0 : 11 - r);
    };
    l.impresso = [](const std::string& n) { return n; };   // (the blank between them dropped by the reading)
    l.livreDe = 9, l.livreAte = 21;
    l.remetido = [](const std::vector<std::string>& r, const std::string& numdoc) {
        return "00000" + Campo(Detalhe400(r, numdoc), 63, 70);
    };
    l.liquidado = "06", l.baixado = "09", l.recusado = "03";
    l.retorno = [](const std::vector<TLinhaBanco>& linhas) {
        const TRegistro cabecalho = TRegistro(400).Em(1, "02RETORNO01COBRANCA").Em(27, Zeros("3421" "0" "4567891", 20))
            .Em(47, Brancos("COMERCIO AVILA LTDA", 30)).Em(77, "033SANTANDER").Em(95, "080125")
            .Em(109, "004567891").Em(392, "012000001");
        return Retorno400(cabecalho, linhas, [](TRegistro& d, const TLinhaBanco& b) {
            d.Em(1, "102").Em(4, kCnpjLoja).Em(18, "3421").Em(22, "01300456").Em(38, Brancos(b.titulo->numdoc, 25))
                .Em(63, b.numero.substr(5)).Em(108, "5").Em(109, b.oc).Em(111, "080125")
                .Em(117, Brancos(b.titulo->numdoc, 10)).Em(135, b.oc == "03" ? "01" : "00")
                .Em(137, b.oc == "03" ? "006" : "   ").Em(147, Ddmmaa(b.titulo->diaVencto, b.titulo->mesVencto, 2025))
                .Em(153, Zeros(std::to_string(b.titulo->centavos), 13)).Em(174, "01").Em(176, Zeros("0", 13))
                .Em(189, Zeros("0", 13)).Em(202, Zeros("0", 13)).Em(215, Zeros("0", 13)).Em(228, Zeros("0", 13))
                .Em(241, Zeros("0", 13)).Em(254, Zeros(Pago(b), 13)).Em(267, Zeros("0", 13)).Em(280, Zeros("0", 13))
                .Em(296, b.oc == "06" ? "090125" : "000000").Em(302, Brancos("CLIENTE DO TESTE", 36)).Em(384, "78");
        });
    };
    return l;
}

// Banco do Brasil, CNAB 240: agency 1234-5, account 98765-0, wallet 17 of
// the seven-digit agreement 1234567; the number is the agreement and ten
// digits of the sequence, no digit of its own.
TLoja BancoDoBrasil() {
    TLoja l;
    l.nome = "bb-240";
    l.cnab = 240;
    l.conta = {"001", "BB 1234-5 98765-0", "1234", "5", "98765", "0", "1234567", "", "17", "1234567", 0, 33001};
    l.outra = {"001", "BB 1234-5 55555-1", "1234", "5", "55555", "1", "7654321", "", "17", "7654321", 0, 1};
    l.numero = [](long long seq, const TTituloDaLoja&) { return "1234567" + Zeros(std::to_string(seq), 10); };
    l.impresso = [](const std::string& n) { return n; };
    l.livreDe = 7, l.livreAte = 23;
    l.remetido = [](const std::vector<std::string>& r, const std::string& numdoc) {
        return SemBrancos(Campo(Segmento240(r, 'P', numdoc, 63, 77), 38, 57));
    };
    l.liquidado = "06", l.baixado = "09", l.recusado = "03";
    l.retorno = [](const std::vector<TLinhaBanco>& linhas) {
        const TRegistro arquivo = TRegistro(240).Em(1, "00100000").Em(18, "2").Em(19, kCnpjLoja).Em(33, "001234567")
            .Em(53, "01234").Em(58, "5").Em(59, Zeros("98765", 12)).Em(71, "0")
            .Em(73, Brancos("COMERCIO AVILA LTDA", 30)).Em(103, Brancos("BANCO DO BRASIL S.A.", 30))
            .Em(143, "2").Em(144, "08012025").Em(152, "101500").Em(158, "000012").Em(164, "084");
        const TRegistro lote = TRegistro(240).Em(1, "00100011T01  043 2").Em(19, "0" + std::string(kCnpjLoja))
            .Em(34, "001234567").Em(54, "01234").Em(59, "5").Em(60, Zeros("98765", 12)).Em(72, "0")
            .Em(74, Brancos("COMERCIO AVILA LTDA", 30)).Em(184, "00000012").Em(192, "08012025");
        return Retorno240("001", arquivo, lote, linhas, [](TRegistro& st, const TLinhaBanco& b) {
            const TTituloDaLoja& t = *b.titulo;
            st.Em(18, "01234").Em(23, "5").Em(24, Zeros("98765", 12)).Em(36, "0").Em(38, Brancos(b.numero, 20))
                .Em(58, "7")
                .Em(59, Brancos(t.numdoc, 15)).Em(74, rtl::Format("%.2d%.2d2025", {t.diaVencto, t.mesVencto}))
                .Em(82, Zeros(std::to_string(t.centavos), 15)).Em(97, "001").Em(100, "01234")
                .Em(106, Brancos(t.numdoc, 25)).Em(131, "09").Em(133, "1").Em(134, Zeros("12345678909", 15))
                .Em(149, Brancos("CLIENTE DO TESTE", 40)).Em(189, Zeros("0", 10)).Em(199, Zeros("0", 15))
                .Em(214, b.oc == "03" ? "08" : "00");
        });
    };
    return l;
}

// Sicoob, CNAB 400: cooperative 4327-5, account 1234567-8, beneficiary code
// 123456-7 as the cooperative prints it; the number is nine digits and its
// digit (weights 3, 1, 9, 7 over the cooperative, the code and the number),
// the return giving the number and its digit at 63-73.
TLoja Sicoob() {
    TLoja l;
    l.nome = "sicoob-400";
    l.cnab = 400;
    l.conta = {"756", "SICOOB 4327 123456-7", "4327", "5", "1234567", "8", "123456", "7", "1", "", 0, 4711};
    l.outra = {"756", "SICOOB 4327 765432-1", "4327", "5", "7654321", "9", "765432", "1", "1", "", 0, 1};
    l.numero = [](long long seq, const TTituloDaLoja&) {
        const std::string base = "4327" + Zeros("1234567", 10) + Zeros(std::to_string(seq), 7);
        const char* pesos = "319731973197319731973";
        int soma = 0;
        for (size_t i = 0; i < base.size(); ++i) soma += (base[i] - '0') * (pesos[i] - '0');
        const int d = 11 - soma % 11;
        return Zeros(std::to_string(seq), 9) + std::to_string(d > 9 ? 0 : d);
    };
    l.impresso = [](const std::string& n) { return n.substr(0, 9) + "-" + n.substr(9); };
    // (the bar code's eight: the seven digits its digit is computed over, and
    // the digit, as the remittance sends the number with it)
    l.livreDe = 15, l.livreAte = 22, l.livreNoNumero = 2;
    l.remetido = [](const std::vector<std::string>& r, const std::string& numdoc) {
        const std::string campo = Campo(Detalhe400(r, numdoc), 63, 74);
        return campo.substr(0, 2) == "00" ? campo.substr(2) : campo;
    };
    l.liquidado = "06", l.baixado = "09", l.recusado = "03";
    l.retorno = [](const std::vector<TLinhaBanco>& linhas) {
        const TRegistro cabecalho = TRegistro(400).Em(1, "02RETORNO01COBRAN\xC7" "A").Em(27, "4327").Em(31, "5")
            .Em(32, "01234567")
            .Em(47, Brancos("COMERCIO AVILA LTDA", 30)).Em(77, "756BANCOOBCED").Em(95, "080125")
            .Em(101, "0000012").Em(395, "000001");
        return Retorno400(cabecalho, linhas, [](TRegistro& d, const TLinhaBanco& b) {
            d.Em(1, "102").Em(4, kCnpjLoja).Em(18, "4327").Em(22, "5").Em(23, "01234567").Em(31, "8")
                .Em(38, Brancos(b.titulo->numdoc, 25)).Em(63, Zeros(b.numero, 11)).Em(86, "001").Em(107, "01")
                .Em(109, b.oc).Em(111, "080125").Em(117, Brancos(b.titulo->numdoc, 10))
                .Em(147, Ddmmaa(b.titulo->diaVencto, b.titulo->mesVencto, 2025))
                .Em(153, Zeros(std::to_string(b.titulo->centavos), 13)).Em(166, "756").Em(169, "4327")
                .Em(176, b.oc == "06" ? "090125" : "000000").Em(182, Zeros("0", 7)).Em(189, Zeros("0", 13))
                .Em(215, Zeros("0", 13)).Em(228, Zeros("0", 13)).Em(241, Zeros("0", 13)).Em(254, Zeros(Pago(b), 13))
                .Em(267, Zeros("0", 13)).Em(280, Zeros("0", 13));
        });
    };
    return l;
}

// Bradesco, CNAB 400: agency 0321-9, account 45678-2, wallet 09 of the
// company code 4567890; the number is eleven digits and its digit (modulo
// 11, weights 2 to 7 over the wallet and the number, P for a remainder of 1).
TLoja Bradesco() {
    TLoja l;
    l.nome = "bradesco-400";
    l.cnab = 400;
    l.conta = {"237", "BRADESCO 0321-9 45678-2", "0321", "9", "45678", "2", "", "", "09", "4567890", 0, 9876501};
    l.outra = {"237", "BRADESCO 0321-9 11111-3", "0321", "9", "11111", "3", "", "", "09", "1111111", 0, 1};
    l.numero = [](long long seq, const TTituloDaLoja&) {
        const std::string nn = Zeros(std::to_string(seq), 11);
        const int r = Resto11("09" + nn, 7);
        return nn + (r == 0 ? "0" : r == 1 ? "P" : std::to_string(11 - r));
    };
    l.impresso = [](const std::string& n) { return "09/" + n.substr(0, 11) + "-" + n.substr(11); };
    l.livreDe = 7, l.livreAte = 17;
    l.remetido = [](const std::vector<std::string>& r, const std::string& numdoc) {
        return Campo(Detalhe400(r, numdoc), 71, 82);
    };
    l.liquidado = "06", l.baixado = "09", l.recusado = "03";
    l.retorno = [](const std::vector<TLinhaBanco>& linhas) {
        const TRegistro cabecalho = TRegistro(400).Em(1, "02RETORNO01COBRANCA").Em(27, Zeros("4567890", 20))
            .Em(47, Brancos("COMERCIO AVILA LTDA", 30)).Em(77, "237BRADESCO").Em(95, "080125")
            .Em(101, "01600000").Em(109, "00012").Em(380, "090125").Em(395, "000001");
        return Retorno400(cabecalho, linhas, [](TRegistro& d, const TLinhaBanco& b) {
            d.Em(1, "102").Em(4, kCnpjLoja).Em(18, "0000").Em(21, "009").Em(25, "00321").Em(30, "0045678").Em(37, "2")
                .Em(38, Brancos(b.titulo->numdoc, 25)).Em(63, "00000000").Em(71, b.numero).Em(108, "1")
                .Em(109, b.oc).Em(111, "080125").Em(117, Brancos(b.titulo->numdoc, 10))
                .Em(147, Ddmmaa(b.titulo->diaVencto, b.titulo->mesVencto, 2025))
                .Em(153, Zeros(std::to_string(b.titulo->centavos), 13)).Em(166, "23703210 ").Em(175, "01")
                .Em(176, Zeros("0", 13)).Em(189, Zeros("0", 13)).Em(202, Zeros("0", 13)).Em(215, Zeros("0", 13))
                .Em(228, Zeros("0", 13)).Em(241, Zeros("0", 13)).Em(254, Zeros(Pago(b), 13)).Em(267, Zeros("0", 13))
                .Em(280, Zeros("0", 13)).Em(296, b.oc == "06" ? "090125" : "000000")
                .Em(319, b.oc == "03" ? "08" : "00");
        }, "9201237");
    };
    return l;
}

// What a message box said, each answered as the user's yes or OK.
struct TMensagens : ui::TSempreOk {
    std::vector<std::string> textos;
    std::function<void(ui::TCustomForm&)> janela;
    ui::TModalResult MessageBox(const ui::TMessageRequest& r) override {
        textos.push_back(r.Text);
        return (r.Buttons & ui::mbYes) ? ui::mrYes : ui::mrOk;
    }
    void ModalStarted(ui::TCustomForm& f) override {
        if (janela) janela(f);
    }
};

class NumeroDaLoja : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
        RegistrarRelogioLojaDaEmpresa();
        AcertarRelogioLoja(*bd);
        RegistrarSaidaBoletos([this](const impboleto::TImpBoletoList& lista, int tipo, const std::string&, bool) {
            impboleto::TImpressaoBoleto m;
            for (int i = 0; i < lista.Count(); ++i) m.Boletos().Add(lista.Items(i));
            m.ExportarPDF(tipo, destino);
        });
        teste::InstalarJanelasBoleto(dialogs);
        mensagens = std::make_shared<TMensagens>();
        ui::Application().SetInteraction(mensagens);
    }
    void TearDown() override {
        // (the shop's accounts, boletos and titles go with it)
        Limpar();
        ui::Application().SetInteraction(dialogs);
        RegistrarSaidaBoletos({});
        RegistrarBancoPrincipal({});
        LimparRegistrosMenu();
        TesteFinanceiro::TearDown();
    }
    void Limpar() {
        for (const char* tabela : {"REMESSA_BOLETOS", "REMESSA", "BOLETOS_RECEBER", "BOLETOS_BANCARIOS", "RECEBIMENTOS",
                                   "MOVCONTAS", "RECEBER", "CARTEIRAS_BANCARIAS", "CONTA_GRUPO"})
            Executar(*bd, {std::string("delete from ") + tabela});
        Executar(*bd, {"delete from CONTAS where CODIGO <> 99999"});
    }
    // The shop before its bank: the company, its client with an address and
    // the titles of its own.
    void NovaLoja() {
        Limpar();
        Executar(*bd,
                 {"update or insert into CIDADES (CODIGO, CIDADE, UF, IBGE) values (9002, 'RECIFE', 'PE', 2611606) "
                  "matching (CODIGO)",
                  "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9002, "
                  "'RUA DA AURORA', '325', 'BOA VISTA', '50.050-000', 9002) matching (ID)",
                  "update PESSOAS set ENDERECO = 9002 where CODIGO = 501",
                  "update or insert into PARAMETROS (EMPRESA, NOMEEMPRESA, RAZAOSOCIAL, CNPJ, ENDERECO) values "
                  "(1, 'COMERCIO AVILA', 'COMERCIO AVILA LTDA', '11.222.333/0001-81', 9002) matching (EMPRESA)"});
        for (const TTituloDaLoja& t : kTitulos)
            Executar(*bd, {rtl::Format("insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, "
                                       "VALOR, FORMAPAGTO) values ('%s', '%s', 0, 501, '2025-%.2d-%.2d', %s.%.2d, 6)",
                                       {std::string(t.numdoc), std::string(t.emissao), t.mesVencto, t.diaVencto,
                                        std::to_string(t.centavos / 100), static_cast<int>(t.centavos % 100)})});
    }
    int Registrar(const teste::TContaDigitada& c) {
        mensagens->textos.clear();
        const bool gravada = teste::RegistrarContaDigitada(*bd, c);
        EXPECT_TRUE(gravada) << c.descricao << ": " << rtl::JoinStrings(mensagens->textos, " | ");
        return gravada ? std::stoi(Texto("select max(CODIGO) from CONTAS where CODIGO <> 99999")) : 0;
    }
    std::shared_ptr<TMensagens> mensagens;
    std::string destino;
};

// The four numbers of each title, for each shop, and the return settling
// what was paid, writing off and refusing the others.
TEST_F(NumeroDaLoja, OImpressoOCodigoARemessaEORetornoLevamOMesmoNumero) {
    for (const char* ferramenta : {"pdftotext", "pdftoppm", "zbarimg"})
        ASSERT_EQ(std::system((std::string("command -v ") + ferramenta + " > /dev/null").c_str()), 0) << ferramenta;
    const std::string pasta = rtl::teste::PastaAmostras("boleto/numero-de-cada-loja");
    std::string tabela = "loja;cnab;carteira;titulo;impresso;codigo de barras;remessa;retorno;recebido\n";
    // The boletos are made on Friday 3 January 2025, of titles of 2024.
    teste::TRelogioLojaMovido relogio(*bd, rtl::EncodeDate(2025, 1, 3) + 9.5 / 24);
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarTelasBoleto(); });
    for (const TLoja& loja :
         {Sicredi(), Sicredi240(), C6(), Nordeste(), Santander(), BancoDoBrasil(), Sicoob(), Bradesco()}) {
        SCOPED_TRACE(loja.nome);
        NovaLoja();
        const std::string arquivos = pasta + "/" + loja.nome + "/";
        rtl::DeleteTree(arquivos);
        rtl::ForceDirectories(arquivos);
        Parametros().SetDiretorioRemessa(arquivos);
        if (Registrar(loja.outra) == 0) continue;
        const int conta = Registrar(loja.conta);
        if (conta == 0) continue;
        // The generation, as the window makes it.
        {
            auto dm = teste::NovoModulo<TDMBoleto>(*bd);
            dm->AbrirSelecao();
            EXPECT_EQ(dm->SelecionarTitulos({}), kTitulos_n);
            rtl::TStringList instrucoes;
            mensagens->textos.clear();
            dm->GerarBoletos({conta, loja.conta.carteira, loja.conta.padrao, loja.conta.convenio}, loja.conta.primeiro,
                             instrucoes, "PAGÁVEL EM QUALQUER BANCO", 0, "DM");
            if (dm->BoletosGerados().size() != static_cast<size_t>(kTitulos_n)) {
                ADD_FAILURE() << "generation: " << rtl::JoinStrings(mensagens->textos, " | ");
                continue;
            }
        }
        std::map<std::string, std::string> numeros;
        std::map<std::string, std::string> linhas;
        for (const TTituloDaLoja& t : kTitulos) {
            SCOPED_TRACE(t.numdoc);
            const long long seq = std::stoll(Texto(rtl::Format(
                "select B.NOSSO_NUMERO from BOLETOS_BANCARIOS B join BOLETOS_RECEBER BR on BR.BOLETOS_BANCARIOS_ID = "
                "B.ID where BR.RECEBER_NUMDOC = '%s'",
                {std::string(t.numdoc)})));
            const std::string numero = loja.numero(seq, t);
            numeros[t.numdoc] = numero;
            // Printed, and in the bar code's free field.
            destino = arquivos + t.numdoc + ".pdf";
            TImpressaoBoletos p;
            p.Conta = conta;
            p.NossoNumeroDe = p.NossoNumeroAte = seq;
            std::string texto, livre = "-";
            try {
                EXPECT_EQ(ImprimirBoletos(p, bd), 1);
                texto = teste::TextoDoPdf(destino);
                const std::string lidos = teste::CodigosDoPdf(destino);
                const size_t i = lidos.find("I2/5:");
                if (i != std::string::npos && lidos.size() >= i + 5 + 44)
                    livre = lidos.substr(i + 5 + 19 + loja.livreDe - 1, loja.livreAte - loja.livreDe + 1);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            const std::string impresso = loja.impresso(numero);
            const bool noImpresso = texto.find(impresso) != std::string::npos;
            EXPECT_TRUE(noImpresso) << impresso << " in " << texto;
            EXPECT_EQ(livre, numero.substr(static_cast<size_t>(loja.livreNoNumero),
                                           static_cast<size_t>(loja.livreAte - loja.livreDe + 1)))
                << "free field";
            linhas[t.numdoc] = rtl::Format("%s;%d;%s;%s;%s;%s", {std::string(loja.nome), loja.cnab,
                                                                 loja.conta.carteira, std::string(t.numdoc),
                                                                 noImpresso ? impresso : std::string("-"), livre});
        }
        // The remittance, read at the bank's positions.
        {
            auto r = teste::NovoModulo<TDMRemessa>(*bd);
            r->NovaRemessa(conta, loja.conta.carteira);
            r->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->SetAsInteger(loja.cnab == 240 ? 1 : 2);
            EXPECT_EQ(r->AdicionarBoletos({}), kTitulos_n);
            mensagens->textos.clear();
            std::vector<std::string> registros;
            try {
                EXPECT_TRUE(r->Gravar());
                rtl::TFindOptions o;
                o.FullPaths = true;
                const auto escritos = rtl::FindFiles(arquivos, "*", o);
                for (const std::string& a : escritos)
                    if (a.size() < 4 || a.substr(a.size() - 4) != ".pdf") registros = Linhas(rtl::ReadFileBytes(a));
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what() << " " << rtl::JoinStrings(mensagens->textos, " | ");
            }
            EXPECT_FALSE(registros.empty()) << "the remittance written";
            for (const TTituloDaLoja& t : kTitulos) {
                const std::string remetido = registros.empty() ? "-" : loja.remetido(registros, t.numdoc);
                EXPECT_EQ(remetido, numeros[t.numdoc]) << t.numdoc << " remitted";
                linhas[t.numdoc] += ";" + remetido;
            }
        }
        // The bank's return, settled through the return window of the menu.
        std::vector<TLinhaBanco> banco;
        for (const TTituloDaLoja& t : kTitulos) {
            const char* oc = t.ocorrencia == 'L' ? loja.liquidado : t.ocorrencia == 'B' ? loja.baixado : loja.recusado;
            if (oc) banco.push_back({&t, numeros[t.numdoc], oc});
        }
        const std::string retorno = arquivos + "retorno.ret";
        rtl::WriteFileBytes(retorno, loja.retorno(banco));
        int achada = -1;
        mensagens->textos.clear();
        mensagens->janela = [&](ui::TCustomForm& f) {
            auto& form = dynamic_cast<TFormTratarRetorno&>(f);
            form.edArquivoRetorno->SetText(retorno);
            form.btnAbrir->Click();
            teste::FotografarJanelaBoleto(form, std::string("FormTratarRetorno-") + loja.nome);
            achada = form.frameFiltroConta->CodigoConta;
            if (achada == conta) form.btnOK->Click();
            form.btnFechar->Click();
        };
        {
            teste::TRelogioLojaMovido depois(*bd, rtl::EncodeDate(2025, 1, 9) + 10.0 / 24);
            menu->Item("ratarRetorno1")->Click();
        }
        mensagens->janela = nullptr;
        EXPECT_EQ(achada, conta) << "the account the return's header names; "
                                 << rtl::JoinStrings(mensagens->textos, " | ");
        for (const TTituloDaLoja& t : kTitulos) {
            SCOPED_TRACE(t.numdoc);
            const std::string recebido = Texto(rtl::Format(
                "select R.SITUACAO || ':' || coalesce((select sum(RC.VALORREC) from RECEBIMENTOS RC where RC.NUMDOC = "
                "R.NUMDOC), 0) from RECEBER R where R.NUMDOC = '%s'",
                {std::string(t.numdoc)}));
            const std::string esperado =
                t.ocorrencia == 'L'
                    ? rtl::Format("1:%s.%.2d00", {std::to_string(t.centavos / 100), static_cast<int>(t.centavos % 100)})
                    : std::string("0:0.0000");
            EXPECT_EQ(recebido, esperado) << rtl::JoinStrings(mensagens->textos, " | ");
            // The boleto as the bank left it: paid, written off, its entry refused.
            const bool temLinha = t.ocorrencia == 'L' || t.ocorrencia == 'B' || loja.recusado;
            const int situacao = !temLinha ? 0 : t.ocorrencia == 'L' ? 4 : t.ocorrencia == 'B' ? 5 : 2;
            EXPECT_EQ(Texto(rtl::Format("select B.SITUACAO from BOLETOS_BANCARIOS B join BOLETOS_RECEBER BR on "
                                        "BR.BOLETOS_BANCARIOS_ID = B.ID where BR.RECEBER_NUMDOC = '%s'",
                                        {std::string(t.numdoc)})),
                      std::to_string(situacao))
                << "the boleto's situation";
            tabela += linhas[t.numdoc] + ";" + (recebido == esperado ? numeros[t.numdoc] : std::string("-")) + ";" +
                      recebido + "\n";
        }
    }
    rtl::WriteFileBytes(pasta + "/numero-de-cada-loja.txt", tabela);
}

// Inter's wallet 112, whose titles the bank numbers: no boleto printed
// before the bank's number exists, the remittance sending none; the bank's
// return confirming each entry under its number (one paid in the same file,
// one written off in it, one refused) settles the paid one, tells the shop
// which boletos to print and send now, and the boleto then prints the
// bank's number in its text and in its bar code.
TEST_F(NumeroDaLoja, InterCarteira112ImprimeSoONumeroQueOBancoDeu) {
    const std::string pasta = rtl::teste::PastaAmostras("boleto/numero-de-cada-loja") + "/inter-112/";
    rtl::DeleteTree(pasta);
    rtl::ForceDirectories(pasta);
    teste::TRelogioLojaMovido relogio(*bd, rtl::EncodeDate(2025, 1, 3) + 9.5 / 24);
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarTelasBoleto(); });
    NovaLoja();
    Parametros().SetDiretorioRemessa(pasta);
    ASSERT_NE(Registrar({"077", "INTER 0001-9 98765432-1", "0001", "9", "987654321", "1", "1234567", "", "112", "", 0, 1}),
              0);
    const int conta =
        Registrar({"077", "INTER 0001-9 12345678-0", "0001", "9", "123456789", "0", "7654321", "", "112", "", 0, 500});
    ASSERT_NE(conta, 0);
    {
        auto dm = teste::NovoModulo<TDMBoleto>(*bd);
        dm->AbrirSelecao();
        ASSERT_EQ(dm->SelecionarTitulos({}), kTitulos_n);
        rtl::TStringList instrucoes;
        dm->GerarBoletos({conta, "112", 0, ""}, 500, instrucoes, "PAGÁVEL EM QUALQUER BANCO", 0, "DM");
        ASSERT_EQ(dm->BoletosGerados().size(), static_cast<size_t>(kTitulos_n))
            << rtl::JoinStrings(mensagens->textos, " | ");
    }
    auto imprimir = [&](const TTituloDaLoja& t, std::string& texto, std::string& codigo) {
        destino = pasta + t.numdoc + ".pdf";
        rtl::DeleteFile(destino);
        TImpressaoBoletos p;
        p.Conta = conta;
        p.NumDoc = t.numdoc;
        ImprimirBoletos(p, bd);
        texto = teste::TextoDoPdf(destino);
        codigo = teste::CodigosDoPdf(destino);
    };
    // Nothing printed before the bank's number.
    for (const TTituloDaLoja& t : kTitulos) {
        std::string texto, codigo;
        try {
            imprimir(t, texto, codigo);
            ADD_FAILURE() << t.numdoc << " printed before the bank numbered it";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(t.numdoc), std::string::npos) << e.what();
        }
        EXPECT_FALSE(rtl::FileExists(destino)) << t.numdoc;
    }
    // The remittance: no number of the shop's own, the shop's reference at 38-62.
    std::map<std::string, std::string> referencia;
    {
        auto r = teste::NovoModulo<TDMRemessa>(*bd);
        r->NovaRemessa(conta, "112");
        r->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->SetAsInteger(2);
        EXPECT_EQ(r->AdicionarBoletos({}), kTitulos_n);
        try {
            EXPECT_TRUE(r->Gravar());
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        rtl::TFindOptions o;
        o.FullPaths = true;
        std::vector<std::string> registros;
        for (const std::string& a : rtl::FindFiles(pasta, "*", o))
            if (a.substr(a.size() - 4) != ".pdf") registros = Linhas(rtl::ReadFileBytes(a));
        for (const TTituloDaLoja& t : kTitulos) {
            const std::string d = Detalhe400(registros, t.numdoc);
            EXPECT_EQ(Campo(d, 90, 100), "00000000000") << t.numdoc;
            EXPECT_EQ(Campo(d, 21, 23), "112");
            referencia[t.numdoc] = Campo(d, 38, 62);
        }
    }
    // The bank's return: each entry confirmed under the bank's number; the
    // first paid in the same file, the third written off, the fourth refused.
    struct TLinhaInter {
        int titulo;
        const char *oc, *numero;
    };
    const TLinhaInter linhas[] = {{0, "02", "00987650013"}, {0, "06", "00987650013"}, {1, "02", "00987650021"},
                                  {2, "02", "00987650030"}, {2, "07", "00987650030"}, {3, "03", "00000000000"}};
    std::string f = TRegistro(400).Em(1, "02RETORNO01COBRANCA").Em(47, Brancos("COMERCIO AVILA LTDA", 30))
                        .Em(77, "077INTER").Em(95, "080125").Em(395, "000001").s + "\r\n";
    int seq = 1;
    for (const TLinhaInter& l : linhas) {
        const TTituloDaLoja& t = kTitulos[l.titulo];
        const bool pago = std::string(l.oc) == "06";
        f += TRegistro(400).Em(1, "1").Em(24, "0001").Em(28, "1234567890").Em(38, referencia[t.numdoc])
                 .Em(71, l.numero).Em(87, "112").Em(90, l.oc).Em(92, "080125").Em(98, Brancos(t.numdoc, 10))
                 .Em(119, Ddmmaa(t.diaVencto, t.mesVencto, 2025)).Em(125, Zeros(std::to_string(t.centavos), 13))
                 .Em(160, Zeros(pago ? std::to_string(t.centavos) : "0", 13)).Em(173, pago ? "090125" : "000000")
                 .Em(182, Brancos("CLIENTE DO TESTE", 40)).Em(227, "00000000000000")
                 .Em(241, std::string(l.oc) == "03" ? Brancos("NOSSO NUMERO FORA DA FAIXA", 140) : std::string())
                 .Em(395, Zeros(std::to_string(++seq), 6)).s + "\r\n";
    }
    f += TRegistro(400).Em(1, "9").Em(395, Zeros(std::to_string(++seq), 6)).s + "\r\n";
    const std::string retorno = pasta + "retorno.ret";
    rtl::WriteFileBytes(retorno, f);
    int achada = -1;
    mensagens->textos.clear();
    mensagens->janela = [&](ui::TCustomForm& janela) {
        auto& form = dynamic_cast<TFormTratarRetorno&>(janela);
        form.edArquivoRetorno->SetText(retorno);
        form.btnAbrir->Click();
        teste::FotografarJanelaBoleto(form, "FormTratarRetorno-inter-112");
        achada = form.frameFiltroConta->CodigoConta;
        if (achada == conta) form.btnOK->Click();
        form.btnFechar->Click();
    };
    {
        teste::TRelogioLojaMovido depois(*bd, rtl::EncodeDate(2025, 1, 9) + 10.0 / 24);
        menu->Item("ratarRetorno1")->Click();
    }
    mensagens->janela = nullptr;
    EXPECT_EQ(achada, conta) << rtl::JoinStrings(mensagens->textos, " | ");
    const std::string ditas = rtl::JoinStrings(mensagens->textos, " | ");
    // Told which boletos to print and send now: the one confirmed and open.
    EXPECT_NE(ditas.find("LJ-9002"), std::string::npos) << ditas;
    for (const char* nenhum : {"LJ-9001", "LJ-9003", "LJ-9004"})
        EXPECT_EQ(ditas.find(std::string(nenhum)), std::string::npos) << nenhum << " in " << ditas;
    const std::string situacoes[] = {"4", "1", "5", "2"};
    for (int i = 0; i < kTitulos_n; ++i) {
        const TTituloDaLoja& t = kTitulos[i];
        SCOPED_TRACE(t.numdoc);
        EXPECT_EQ(Texto(rtl::Format("select B.SITUACAO from BOLETOS_BANCARIOS B join BOLETOS_RECEBER BR on "
                                    "BR.BOLETOS_BANCARIOS_ID = B.ID where BR.RECEBER_NUMDOC = '%s'",
                                    {std::string(t.numdoc)})),
                  situacoes[i]);
        EXPECT_EQ(Texto(rtl::Format("select R.SITUACAO || ':' || coalesce((select sum(RC.VALORREC) from RECEBIMENTOS "
                                    "RC where RC.NUMDOC = R.NUMDOC), 0) from RECEBER R where R.NUMDOC = '%s'",
                                    {std::string(t.numdoc)})),
                  i == 0 ? "1:9999999.9900" : "0:0.0000");
    }
    // The confirmed boleto prints the bank's number, in its text and its bar code.
    std::string texto, codigo;
    try {
        imprimir(kTitulos[1], texto, codigo);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    EXPECT_NE(texto.find("00019/112/0098765002-1"), std::string::npos) << texto;
    const size_t i = codigo.find("I2/5:");
    EXPECT_EQ(i == std::string::npos ? std::string("-") : codigo.substr(i + 5 + 19 + 14, 11), "00987650021") << codigo;
}

// A wallet whose numbers would outgrow what the bank's boleto takes within
// a run (Sicredi's five-digit sequence, Banco do Nordeste's seven digits):
// the run is refused at the generation naming the title and the number,
// nothing stored, rather than boletos made that neither print nor remit;
// the run whose last number is the bank's last is made whole.
TEST_F(NumeroDaLoja, NumeroQueOBoletoDoBancoNaoLevaRecusadoNaGeracao) {
    teste::TRelogioLojaMovido relogio(*bd, rtl::EncodeDate(2025, 1, 3) + 9.5 / 24);
    const struct {
        TLoja loja;
        long long ultimoQueCabe;
    } casos[] = {{Sicredi(), 99999}, {Nordeste(), 9999999}};
    for (const auto& c : casos) {
        for (const bool cabe : {true, false}) {
            SCOPED_TRACE(std::string(c.loja.nome) + (cabe ? " cabe" : " não cabe"));
            NovaLoja();
            teste::TContaDigitada d = c.loja.conta;
            d.primeiro = c.ultimoQueCabe - kTitulos_n + (cabe ? 1 : 2);
            const int conta = Registrar(d);
            ASSERT_NE(conta, 0);
            auto dm = teste::NovoModulo<TDMBoleto>(*bd);
            dm->AbrirSelecao();
            ASSERT_EQ(dm->SelecionarTitulos({}), kTitulos_n);
            rtl::TStringList instrucoes;
            mensagens->textos.clear();
            dm->GerarBoletos({conta, d.carteira, d.padrao, d.convenio}, d.primeiro, instrucoes,
                             "PAGÁVEL EM QUALQUER BANCO", 0, "DM");
            EXPECT_EQ(Texto("select count(*) from BOLETOS_BANCARIOS"), cabe ? "4" : "0");
            EXPECT_EQ(Texto("select PROX_NOSSO_NUMERO from CARTEIRAS_BANCARIAS"),
                      std::to_string(cabe ? c.ultimoQueCabe + 1 : d.primeiro));
            const std::string ditas = rtl::JoinStrings(mensagens->textos, " | ");
            if (cabe) {
                EXPECT_EQ(ditas.find("não pode ser gerado"), std::string::npos) << ditas;
            } else {
                EXPECT_NE(ditas.find("O boleto de LJ-9004 não pode ser gerado com o nosso número " +
                                     std::to_string(c.ultimoQueCabe + 1)),
                          std::string::npos)
                    << ditas;
            }
        }
    }
}

// A wallet saved without what its bank's boleto carries is refused
// at the save, naming the field and the bank: the agreement of Banco do
// Brasil's, Sulcredi's, Ailos' and Daycoval's wallets, the beneficiary code
// of Sicredi's, Sicoob's and C6's; the same account with it is saved.
TEST_F(NumeroDaLoja, CarteiraSemOQueOBancoLevaRecusadaAoGravar) {
    const struct {
        teste::TContaDigitada conta;
        std::string qual, valor, banco, campo;   // qual: "convenio" or "cedente", typed as valor
    } casos[] = {
        {{"001", "BB", "1234", "5", "98765", "0", "1234567", "", "17", "", 0, 1}, "convenio", "1234567",
         "001 - Banco do Brasil", "convênio"},
        {{"322", "SULCREDI", "0101", "1", "12345", "6", "123456", "", "1", "", 0, 1}, "convenio", "1234567",
         "322 - Sulcredi", "convênio"},
        {{"085", "AILOS", "0101", "5", "1234567", "8", "1234567", "", "1", "", 0, 1}, "convenio", "123456",
         "085 - Ailos", "convênio"},
        {{"707", "DAYCOVAL", "0001", "9", "1234567", "8", "1234567", "", "3", "", 0, 1}, "convenio", "1234567",
         "707 - Banco Daycoval", "convênio"},
        {{"748", "SICREDI", "071008", "", "54321", "0", "", "", "1", "", 0, 1}, "cedente", "12345",
         "748 - Sicredi", "código do beneficiário"},
        {{"756", "SICOOB", "4327", "5", "1234567", "8", "", "7", "1", "", 0, 1}, "cedente", "123456",
         "756 - Sicoob", "código do beneficiário"},
        {{"336", "C6", "0001", "", "123456789", "0", "", "", "20", "", 0, 1}, "cedente", "000123456789",
         "336 - C6 Bank", "código do beneficiário"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.banco);
        for (const bool com : {false, true}) {
            NovaLoja();
            teste::TContaDigitada conta = c.conta;
            if (com) (c.qual == "convenio" ? conta.convenio : conta.cedente) = c.valor;
            mensagens->textos.clear();
            const bool gravada = teste::RegistrarContaDigitada(*bd, conta);
            const std::string ditas = rtl::JoinStrings(mensagens->textos, " / ");
            EXPECT_EQ(gravada, com) << ditas;
            if (!com) {
                EXPECT_NE(ditas.find("do banco " + c.banco + ": Informe o " + c.campo), std::string::npos) << ditas;
            }
        }
    }
}

}  // namespace
