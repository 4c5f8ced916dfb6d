#pragma once
// Test support: a shop of each bank of the bank selection, with its account
// and wallet as it types them in the bank-account register, and the bar
// code and digitable line its printed boleto must carry, worked out here
// from each bank's statement of its free field and from FEBRABAN's rules
// for the bar code and the digitable line. Nothing here comes from the
// program's print model or bank layouts. Header only, for the boleto tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace quarv::teste::impresso {

// The shop's account and wallet (the register's fields) and what the bank
// prints of itself.
struct TLoja {
    int banco;                  // CONTAS.NUMBANCO
    const char* nome;           // for the samples
    const char *agencia, *agenciaDigito, *numero, *numeroDigito, *cedente, *cedenteDigito;
    const char *carteira, *convenio;
    int padrao;
    long long primeiro;         // the wallet's first nosso número
    const char* bancoComDigito; // the bank of the bar code and its digit, as printed ("237-2")
};

// One boleto of the shop: what the generation stored.
struct TBoleto {
    std::string nossoNumero;    // as stored (the wallet's number, no digit)
    rtl::TDateTime vencimento = 0, processamento = 0, documento = 0;
    long long centavos = 0;
    bool desconto = false;
    std::string cnpj;           // the beneficiary's, digits
};

// ---- Rules of their own ------------------------------------------------------------------

inline std::string Esq(std::string s, size_t n, char c = '0') {
    if (s.size() >= n) return s.substr(0, n);
    return std::string(n - s.size(), c) + s;
}
// The last n characters, zero-filled on the left to n.
inline std::string Ult(const std::string& s, size_t n) { return s.size() > n ? s.substr(s.size() - n) : Esq(s, n); }
inline std::string Dig(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9') r += c;
    return r;
}
// A number written back without its leading zeros.
inline std::string Num(const std::string& s) {
    const std::string d = Dig(s);
    const size_t i = d.find_first_not_of('0');
    return i == std::string::npos ? "0" : d.substr(i);
}
// A field the setter zero-fills when it is a number.
inline std::string Guardado(const std::string& s, size_t n) {
    return !s.empty() && Dig(s) == s && s.size() < n ? Esq(s, n) : s;
}
// Weights pMin..pMax from the rightmost digit, starting again at pMin.
inline int Soma(const std::string& d, int pMin, int pMax) {
    int soma = 0, p = pMin;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        soma += (*it - '0') * p;
        p = p == pMax ? pMin : p + 1;
    }
    return soma;
}
// Modulo 10, weights 2 and 1 from the rightmost digit, a product above 9
// counting as the sum of its digits.
inline int Modulo10(const std::string& d) {
    int soma = 0, p = 2;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        const int v = (*it - '0') * p;
        soma += v / 10 + v % 10;
        p = p == 2 ? 1 : 2;
    }
    return soma % 10 == 0 ? 0 : 10 - soma % 10;
}
// Modulo 11 remainder with weights 2..pMax.
inline int Resto11(const std::string& d, int pMax) { return Soma(d, 2, pMax) % 11; }
inline std::string Dv11(const std::string& d, int pMax) {
    const int r = Resto11(d, pMax);
    return std::to_string(r <= 1 ? 0 : 11 - r);
}
// Weights given position by position from the left.
inline int SomaPesos(const std::string& d, const char* pesos, bool somarAlgarismos) {
    int soma = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        int v = (d[i] - '0') * (pesos[i] - '0');
        if (somarAlgarismos && v > 9) v -= 9;
        soma += v;
    }
    return soma;
}

// FEBRABAN: bank, currency 9, the check digit (modulo 11 of the other 43,
// weights 2 to 9 from the right; 0, 10 and 11 become 1), the due-date
// factor (days from 1997-10-07, from 1000 again after 9999), the amount in
// cents and the free field.
inline std::string Fator(rtl::TDateTime vencimento) {
    long dias = static_cast<long>(vencimento) - static_cast<long>(rtl::EncodeDate(1997, 10, 7));
    if (dias > 9999)
        dias = (static_cast<long>(vencimento) - static_cast<long>(rtl::EncodeDate(2000, 7, 3))) % 9000 + 1000;
    return Esq(std::to_string(dias), 4);
}
inline std::string CodigoDeBarras(const std::string& banco, const TBoleto& b, const std::string& livre) {
    const std::string s = banco + "9" + Fator(b.vencimento) + Esq(std::to_string(b.centavos), 10) + livre;
    const int dv = 11 - Resto11(s, 9);
    return s.substr(0, 4) + std::to_string(dv == 0 || dv > 9 ? 1 : dv) + s.substr(4);
}
// Five fields: three of the bank, currency and free field with a modulo-10
// digit each (a point after the fifth character), the bar code's digit,
// the factor and amount.
inline std::string LinhaDigitavel(const std::string& cb) {
    auto campo = [](const std::string& d) {
        const std::string t = d + std::to_string(Modulo10(d));
        return t.substr(0, 5) + "." + t.substr(5);
    };
    return campo(cb.substr(0, 4) + cb.substr(19, 5)) + " " + campo(cb.substr(24, 10)) + " " + campo(cb.substr(34, 10)) +
           " " + cb.substr(4, 1) + " " + cb.substr(5, 14);
}

// ---- The shops --------------------------------------------------------------------------

// One shop of every bank of the bank selection (the account's bank code).
inline const std::vector<TLoja>& Lojas() {
    static const std::vector<TLoja> lojas = {
        {1, "bb", "1234", "5", "98765", "0", "", "", "17", "1234567", 1, 1, "001-9"},
        {3, "amazonia", "123", "4", "1234567", "8", "", "", "001", "1234", 0, 1, "003-5"},
        {4, "nordeste", "1234", "5", "1234567", "8", "", "", "21", "", 0, 1, "004-3"},
        {8, "santander-008", "3421", "0", "130001234", "5", "1234567", "", "101", "", 0, 1, "033-7"},
        {21, "banestes", "123", "", "01234567", "8", "", "", "11", "", 0, 1, "021-3"},
        {25, "alfa", "1234", "5", "1234567", "8", "123456", "", "09", "123456", 0, 1, "025-2"},
        {33, "santander", "3421", "0", "130001234", "5", "1234567", "", "101", "", 0, 1, "033-7"},
        {41, "banrisul", "1102", "", "0612345", "8", "123456789", "", "1", "", 0, 1, "041-8"},
        {47, "banese", "12", "", "1234567", "8", "", "", "1", "", 0, 1, "047-7"},
        {70, "brb", "123", "4", "123456", "7", "", "", "2", "", 0, 1, "070-1"},
        {77, "inter", "0001", "9", "1234567", "8", "7654321", "", "112", "", 0, 1, "077-9"},
        {84, "sisprime", "1234", "5", "12345", "6", "123456", "", "09", "123456", 0, 1, "084-1"},
        {85, "ailos", "0101", "5", "1234567", "8", "", "", "1", "123456", 0, 1, "085-1"},
        {91, "unicred-rs", "1234", "5", "123456", "7", "123456", "", "9", "", 0, 1, "091-4"},
        {91, "unicred-sc", "1234", "5", "123456", "7", "123456", "", "9", "", 1, 1, "237-2"},
        {97, "credisis", "1234", "5", "12345", "6", "123456", "7", "18", "1234", 0, 1, "097-3"},
        {99, "uniprime", "1234", "5", "12345", "6", "123456", "", "09", "", 0, 1, "099-X"},
        {104, "caixa-sigcb", "0123", "4", "4321", "7", "123456", "", "1", "", 2, 1, "104-0"},
        {107, "bocombbm", "0321", "9", "4567", "8", "", "", "09", "123456", 0, 1, "237-2"},
        {133, "cresol", "3021", "5", "12345", "6", "", "", "09", "123456", 0, 1, "133-3"},
        {133, "cresol-scrs", "3021", "5", "12345", "6", "", "", "09", "123456", 1, 1, "237-2"},
        {136, "unicred-es", "1234", "5", "123456", "7", "123456", "", "09", "", 0, 1, "136-8"},
        {174, "pefisa", "1234", "5", "123456", "7", "1234567890", "", "09", "", 0, 1, "174-0"},
        {208, "btg", "0050", "0", "1234567", "8", "123456", "", "01", "", 0, 1, "208-1"},
        {212, "original", "0001", "9", "1234567", "8", "123456", "", "110", "1234567", 0, 1, "212-7"},
        {218, "bs2", "0001", "0", "1234567", "8", "1234567890", "", "41", "", 0, 1, "218-6"},
        {224, "fibra", "0001", "9", "123456789", "0", "123456", "", "110", "1234567", 0, 1, "224-0"},
        {237, "bradesco", "0321", "9", "4567", "8", "", "", "09", "123456", 0, 1, "237-2"},
        {246, "abc", "0001", "9", "12345678", "0", "123456", "", "110", "1234567", 0, 1, "246-2"},
        {274, "moneyplus", "0001", "9", "1234567", "8", "", "", "09", "123456", 0, 1, "274-7"},
        {322, "sulcredi", "1234", "5", "12345", "6", "", "", "01", "1234567", 0, 1, "322-0"},
        {329, "qitech", "0001", "9", "1234567", "8", "", "", "09", "123456", 0, 1, "329-2"},
        {336, "c6", "0001", "9", "1234567", "8", "123456789", "", "10", "", 0, 1, "336-0"},
        {341, "itau", "1234", "", "12345", "6", "12345", "", "109", "", 0, 1, "341-7"},
        {353, "santander-353", "3421", "0", "130001234", "5", "1234567", "", "102", "", 0, 1, "353-0"},
        {320, "bicbanco", "1234", "5", "123456", "7", "12345", "", "1", "", 0, 1, "320-4"},
        {389, "mercantil", "1234", "5", "1234567", "8", "123456789", "", "09", "", 0, 1, "389-1"},
        {399, "hsbc", "1234", "5", "12345", "6", "1234567890", "1", "CSB", "12345", 0, 1, "399-9"},
        {394, "bmc", "1234", "5", "123456", "7", "12345", "", "1", "", 0, 1, "394-8"},
        {403, "cora", "0001", "", "1234567", "8", "", "", "01", "", 0, 1, "403-9"},
        {409, "unibanco", "1234", "5", "123456", "7", "1234567", "", "1", "", 0, 1, "409-0"},
        {422, "safra", "1234", "5", "123456", "7", "", "", "1", "", 0, 1, "422-7"},
        {422, "safra-bradesco", "1234", "5", "123456", "7", "1234567890", "", "09", "", 1, 1, "237-2"},
        {479, "bankboston", "1234", "5", "123456", "7", "12345678", "", "1", "", 0, 1, "479-0"},
        {457, "uy3", "0001", "9", "1234567", "8", "", "", "09", "123456", 0, 1, "457-2"},
        {604, "industrial", "0001", "9", "1234567", "8", "123456", "", "110", "1234567", 0, 1, "604-1"},
        {633, "rendimento", "0001", "9", "1234567", "8", "", "", "12", "", 0, 1, "633-2"},
        {637, "sofisa-santander", "0001", "5", "1234567", "8", "1234567", "", "101", "", 0, 1, "033-7"},
        {637, "sofisa-itau", "0057", "", "12345", "6", "12345", "", "109", "", 0, 1, "341-7"},
        {643, "pine", "0001", "9", "123456", "7", "123456", "", "112", "1234567", 0, 1, "643-2"},
        {643, "pine-bradesco", "0321", "9", "4567", "8", "1234567", "", "09", "", 0, 1, "237-2"},
        {655, "votorantim", "1234", "5", "1234567", "8", "", "", "500", "1234567890", 0, 1, "655-6"},
        {707, "daycoval", "0001", "9", "1234567", "8", "123456", "", "121", "1234567", 0, 1, "707-2"},
        {745, "citibank", "12345", "", "123456789", "0", "", "", "112", "", 0, 1, "745-5"},
        {748, "sicredi", "071002", "", "54321", "7", "12345", "", "1", "", 0, 1, "748-X"},
        {756, "sicoob", "4321", "0", "12345", "6", "765432", "1", "1", "", 0, 1, "756-0"},
    };
    return lojas;
}

// The shop of the bank whose wallet (or standard) is the one given, where
// the bank collects a wallet on another bank's scheme; else the bank's first.
inline const TLoja* Loja(int banco, const char* carteira = nullptr, int padrao = -1) {
    for (const TLoja& l : Lojas())
        if (l.banco == banco && (!carteira || Num(l.carteira) == Num(carteira)) && (padrao < 0 || l.padrao == padrao))
            return &l;
    return nullptr;
}

// ---- Each bank's free field, as its layout states it --------------------------------------

// Bradesco's scheme: agency, wallet, eleven digits of the number, the
// account's last seven and "0".
inline std::string LivreBradesco(const TLoja& l, const std::string& n, size_t conta = 7) {
    return Esq(Dig(l.agencia), 4) + Esq(l.carteira, 2) + Esq(n, 11) + Ult(Guardado(l.numero, conta), 7) + "0";
}

// Banrisul's and BRB's pair: a modulo-10 digit, then a modulo-11 one (weights
// 2 to 7) over the digits and the first, a remainder of 1 raising the first.
inline std::string DuploDigito(const std::string& s) {
    int d1 = Modulo10(s);
    for (;;) {
        const int r = Resto11(s + std::to_string(d1), 7);
        if (r == 1) {
            d1 = (d1 + 1) % 10;
            continue;
        }
        return std::to_string(d1) + std::to_string(r == 0 ? 0 : 11 - r);
    }
}

// The key's two digits of Banestes and Banese: weights 2, 1 ... from the
// left (a product above 9 less 9), then 7 to 2 from the left by modulo 11,
// a remainder of 1 raising the first digit.
inline std::string DigitosChave(const std::string& chave, bool enquantoUm) {
    int d1 = SomaPesos(chave, "21212121212121212121212", true) % 10;
    d1 = d1 == 0 ? 0 : 10 - d1;
    auto resto = [&] { return SomaPesos(chave + std::to_string(d1), "765432765432765432765432", false) % 11; };
    int r = resto();
    if (r == 1) {
        for (;;) {
            d1 = (d1 + 1) % 10;
            r = resto();
            const int d = r == 0 ? 0 : r == 1 ? 1 : 11 - r;
            if (enquantoUm ? d != 1 : r != 1) break;
        }
    }
    return std::to_string(d1) + std::to_string(r == 0 ? 0 : r == 1 ? 1 : 11 - r);
}

inline std::string CampoLivre(const TLoja& l, const TBoleto& b) {
    const std::string n = b.nossoNumero;
    const std::string cart = l.carteira;
    switch (l.banco) {
        case 1: return "000000" + Esq(l.convenio, 7) + Esq(n, 10) + cart;
        case 3:   // wallet 001: agency and digit, number, due date, zeros
            return Esq(l.agencia, 3) + l.agenciaDigito + Esq(n, 7) + rtl::FormatDateTime("ddmmyy", b.vencimento) +
                   "0000000" + "0";
        case 4: {
            const std::string nn = Esq(n, 7);
            return Esq(Dig(l.agencia), 4) + Esq(Dig(l.numero), 7) + Esq(l.numeroDigito, 1) + nn + Dv11(nn, 8) + cart +
                   "000";
        }
        case 8:
        case 33: {
            // Santander's layout: the number's digit over its last seven.
            const std::string nn = Esq(n, 12);
            if (l.banco == 8) return "9" + Esq(l.cedente, 7) + nn + Dv11(nn.substr(5), 9) + "0" + Esq(cart, 3);
            const int r = Resto11(nn, 9);
            return "9" + std::string(l.cedente) + Esq(nn + std::to_string(r <= 1 ? 0 : 11 - r), 13) + "0" + cart;
        }
        case 353: {
            // The remittance's number: twelve digits and their digit, and
            // the account's wallet.
            const std::string nn = Esq(n, 12);
            const int r = Resto11(nn, 9);
            return "9" + std::string(l.cedente).substr(0, 7) + Esq(nn + std::to_string(r <= 1 ? 0 : 11 - r), 13) + "0" +
                   Esq(cart, 3);
        }
        case 21: {
            const std::string chave = Esq(n, 8) + Guardado(l.numero, 11).substr(0, 11) + "4" + "021";
            return chave + DigitosChave(chave, true);
        }
        case 25: {
            const std::string nn = Esq(n, 11);
            const std::string c2 = Esq(cart, 2);
            const bool zeros = c2 == "11" || c2 == "21" || c2 == "31" || c2 == "41";
            const std::string dv = Dv11((zeros ? std::string("00") : c2) + nn, 7);
            return Esq(Num(l.agencia), 4) + Esq(Num(cart), 2) + Esq(Num(nn), 10) + dv +
                   Ult(Guardado(l.numero, 7) + l.numeroDigito, 7) + "0";
        }
        case 41: {
            const std::string s = "21" + Esq(std::string(l.agencia).substr(0, 4), 4) +
                                  Esq(Dig(l.cedente).substr(0, 7), 7) + Esq(n, 8) + "40";
            return s + DuploDigito(s);
        }
        case 47: {
            const std::string nn = Esq(n, 9);
            const std::string dv = Dv11(Esq(l.agencia, 3) + nn.substr(1), 9);
            const std::string impresso = Esq(Num(nn + dv), 9);
            const std::string conta = (Esq(Num(l.numero), 8) + l.numeroDigito).substr(0, 9);
            const std::string chave = std::string(l.agencia) + conta + impresso + "047";
            return chave + DigitosChave(chave, false);
        }
        case 70: {
            const std::string s = "000" + Esq(Dig(l.agencia), 3) + Esq(Dig(l.numero), 6) + Esq(l.numeroDigito, 1) +
                                  cart.substr(0, 1) + Esq(Num(n), 6) + "070";
            return s + DuploDigito(s);
        }
        case 77: return Esq(l.agencia, 4) + cart + Esq(l.cedente, 7) + Esq(n, cart == "112" ? 11 : 10);
        case 84:
        case 99: return Esq(Dig(l.agencia), 4) + cart + Esq(n, 11) + Ult(Guardado(l.numero, 7), 7) + "0";
        case 85: {
            // (a numeric wallet is held zero-filled to the layout's two
            // characters, then filled on the right)
            std::string c = Guardado(cart, 2);
            while (c.size() < 2) c += '0';
            return Esq(Num(l.convenio), 6) + Esq(Num(std::string(l.numero) + l.numeroDigito), 8) + Esq(Num(n), 9) + c;
        }
        case 91: {
            // Unicred SC: Bradesco's scheme, the wallet's last two digits
            // and an eleven-digit number.
            if (l.padrao == 1)
                return Esq(Dig(l.agencia), 4) + Esq(cart, 3).substr(1, 2) + Esq(n, 11) + Ult(Guardado(l.numero, 7), 7) +
                       "0";
            const std::string nn = Esq(n, 10);
            const std::string dv = Dv11(Esq(cart, 3).substr(1, 2) + nn, 7);
            return Esq(Dig(l.agencia), 4) + Ult(Guardado(l.numero, 7) + l.numeroDigito, 10) + nn + dv;
        }
        case 97: {
            if (l.padrao != 1) return "000000" + std::string("1000000") + Esq(l.convenio, 4) + Esq(n, 6) + cart;
            // Standard 1: "00000", the bank, the number's modulo-11 digit
            // (weights 2 to 9; remainder 0 gives 1, 1 gives 0), agency,
            // agreement and the number.
            int soma = 0, peso = 2;
            for (auto it = n.rbegin(); it != n.rend(); ++it, peso = peso == 9 ? 2 : peso + 1) soma += (*it - '0') * peso;
            const int r = soma % 11;
            return "00000097" + std::string(r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r)) +
                   Esq(Dig(l.agencia), 4) + Esq(l.convenio, 6) + Esq(n, 6);
        }
        case 104: {
            const std::string nn = Esq(Num(n), 15);
            const std::string dvCedente = Dv11(Esq(Num(l.cedente), 7), 9);
            const std::string base =
                std::string(l.cedente) + dvCedente + nn.substr(0, 3) + cart + nn.substr(3, 3) + "4" + nn.substr(6, 9);
            return base + Dv11(base, 9);
        }
        case 107:
        case 237:
        case 274:
        case 329:
        case 457: return LivreBradesco(l, n);
        case 133: return Esq(Num(l.agencia), 4) + cart + Esq(n, 11) + Ult(Guardado(l.numero, 7), 7) + "0";
        case 136: {
            const std::string nn = Esq(n, 10);
            return Esq(Dig(l.agencia), 4) + Ult(Guardado(l.numero, 10) + l.numeroDigito, 10) + nn + Dv11(nn, 9);
        }
        case 174:
        case 336: return Esq(Dig(l.cedente), 12) + Esq(n, 10) + Esq(cart, 2) + "4";
        case 208: return Esq(l.agencia, 4) + Esq(Num(cart), 2) + Esq(n, 11) + Ult(Guardado(l.numero, 7), 7) + "0";
        case 212:
        case 246:
        case 604:
        case 707: {
            // Agency, wallet, the bank's operation, the number and a modulo-10 digit.
            const std::string nn = Esq(n, 10);
            const std::string dv = std::to_string(Modulo10(std::string(l.agencia) + cart + nn));
            return std::string(l.agencia) + cart + Esq(l.convenio, 7) + nn + dv;
        }
        case 218: {
            const std::string nn = Esq(n, 11);
            const int r = Resto11(nn, 9);
            return "001" + Esq(l.cedente, 10) + nn.substr(1) + std::to_string(r <= 1 ? 1 : 11 - r) + "8";
        }
        case 224: {
            const std::string nn = Esq(n, 10);
            return Esq(l.agencia, 4) + Esq(cart, 3) + Esq(l.convenio, 7) + nn +
                   std::to_string(Modulo10(Esq(l.agencia, 4) + Esq(cart, 3) + nn));
        }
        case 322: {
            const std::string base = Esq(l.convenio, 7) + "9" + Esq(n, 11);
            return "01" + Esq(base + std::to_string(Modulo10(base)), 23);
        }
        case 637:
            if (Num(cart) != "109") {
                // On Santander's scheme: the beneficiary code, the number
                // (twelve) and its digit, the modality (the wallet).
                const std::string nn = Esq(n, 12);
                return "9" + Esq(Dig(l.cedente), 7) + nn + Dv11(nn, 9) + "0" + Esq(cart, 3);
            }
            [[fallthrough]];  // wallet 109: Itaú's scheme
        case 341: {
            const std::string nn = Esq(n, 8);
            const std::string dac = std::to_string(Modulo10(std::string(l.agencia) + l.numero + cart + nn));
            return cart + nn + dac + l.agencia + l.numero + l.numeroDigito + "000";
        }
        case 389: {
            const std::string nn = Esq(n, 6);
            const std::string dv = Dv11(std::string(l.agencia) + "22" + cart + nn, 9);
            std::string cedente = l.cedente;
            while (cedente.size() < 9) cedente += '0';
            return std::string(l.agencia) + "22" + cart + nn + dv + cedente + (b.desconto ? "0" : "2");
        }
        case 399: {
            // The client code (the agreement) and the five-digit sequence.
            const std::string nn = Esq(l.convenio, 5) + Esq(n, 5);
            const int r = Resto11(nn, 7);
            const int dv = r == 0 ? 0 : 11 - r == 10 ? 0 : 11 - r;
            return nn + std::to_string(dv) + l.cedente + l.cedenteDigito + "00" + "1";
        }
        case 403: return "00000" + b.cnpj.substr(0, 8) + Esq(n, 10) + cart;
        case 320:
        case 394:
        case 409:
            // Unibanco's wallet 1 (BMC's and Bicbanco's units are Unibanco's):
            // "5", the beneficiary code with its digit in seven, "00" and the
            // number in fifteen.
            return "5" + Esq(std::string(l.cedente) + l.cedenteDigito, 7) + "00" + Esq(n, 15);
        case 479: return Esq(l.cedente, 9) + Esq(n, 15) + "9";
        case 422:
            // On Bradesco's scheme: agency, wallet, the document's year, the
            // nine-digit number, the account in seven and "0".
            if (l.padrao == 1)
                return Esq(Dig(l.agencia), 4) + Esq(cart, 2) +
                       rtl::FormatDateTime("yy", b.documento ? b.documento : b.processamento) + Esq(n, 9) +
                       Ult(Guardado(l.numero, 7), 7) + "0";
            return "7" + Ult(Guardado(l.agencia, 4), 5) + Esq(l.numero, 8) + l.numeroDigito + Ult(Esq(n, 9), 9) + "2";
        case 633: return Esq(Dig(l.agencia), 4) + Esq(cart, 2) + Esq(n, 11) + Ult(Guardado(l.numero, 7), 7) + "0";
        case 643: {
            // Wallet 9 through Bradesco: Bradesco's scheme, the account held in six.
            if (Num(cart) == "9") return LivreBradesco(l, n, 6);
            const std::string nn = Esq(n, 10);
            const std::string dv = std::to_string(Modulo10(std::string(l.agencia) + Esq(cart, 3) + nn));
            return Esq(Dig(l.agencia), 4) + Esq(cart, 3) + Ult(l.convenio, 7) + nn + dv;
        }
        case 655: return Esq(l.convenio, 10) + "500" + Esq(Ult(Esq(n, 10), 9), 10) + "00";
        case 745: {
            const std::string nn = Esq(n, 11);
            const std::string conta = Dig(Guardado(l.numero, 12)) + l.numeroDigito;
            return "3" + Esq(cart, 3) + conta.substr(1, 9) + (nn + Dv11(nn, 9)).substr(0, 12);
        }
        case 748: {
            // (the year the title was emitted, which the remittance registers)
            const std::string yy = rtl::FormatDateTime("yy", b.documento);
            const std::string base = yy + "2" + Esq(n, 5);
            const int r = Resto11(std::string(l.agencia) + l.cedente + base, 9);
            const std::string s = cart + "1" + base + std::to_string(r <= 1 ? 0 : 11 - r) + l.agencia + l.cedente +
                                  (b.centavos != 0 ? "1" : "0") + "0";
            return s + Dv11(s, 9);
        }
        case 756: {
            // Wallet 1 of modality 01, the number's digit with the weights
            // 3, 1, 9, 7 from the left.
            // (a wallet of standard 1 numbers its titles digit included)
            const std::string nn = Esq(n, 7);
            const std::string dados = Esq(l.agencia, 4) + Esq(l.cedente, 9) + l.cedenteDigito + nn;
            const int r = SomaPesos(dados, "3197319731973197319731973", false) % 11;
            return "1" + Esq(l.agencia, 4) + "01" + Esq(l.cedente, 6) + l.cedenteDigito +
                   (l.padrao == 1 ? Esq(n, 8) : nn + std::to_string(r <= 1 ? 0 : 11 - r)) + "001";
        }
        default: return {};
    }
}

// The bar code the shop's boleto must carry: its bank's, around the free field.
inline std::string CodigoDaLoja(const TLoja& l, const TBoleto& b) {
    return CodigoDeBarras(std::string(l.bancoComDigito).substr(0, 3), b, CampoLivre(l, b));
}

}  // namespace quarv::teste::impresso
