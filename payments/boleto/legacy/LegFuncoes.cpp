/*
 * Turns text, amounts and dates into the fixed-width fields, check digits and bar codes of a bank
 * title. Text goes through one path: trimmed, upper-cased, folded to ASCII and then cut or padded,
 * with a shortcut for input that is already ASCII. The check digits are weighted sums reduced by
 * 10 or 11, differing in what they do with the remainders that would need two digits. The title's
 * 44 digits are assembled from those pieces, and the drawing class turns its digits into narrow
 * and wide elements and then into pixel columns.
 */
#include "payments/boleto/legacy/LegFuncoes.h"

#include <algorithm>

#include "payments/boleto/BoletoComum.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

namespace {

// Works on Latin-1 code points, where lower and upper case lie 32 apart. 0xF7 is the division
// sign, which would otherwise turn into the multiplication sign.
char32_t Maiuscula(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}

// Expects upper case: an accented lower-case letter matches no range here and would come out as a
// blank. One character in gives one character out, so column counts hold.
char Dobrar(char32_t c) {
    if (c >= 0x20 && c <= 0x7E) return c == '?' ? ' ' : static_cast<char>(c);
    if (c >= 0xC0 && c <= 0xC4) return 'A';
    if (c == 0xC7) return 'C';
    if (c >= 0xC8 && c <= 0xCB) return 'E';
    if (c >= 0xCC && c <= 0xCF) return 'I';
    if (c == 0xD1) return 'N';
    if (c >= 0xD2 && c <= 0xD6) return 'O';
    if (c >= 0xD9 && c <= 0xDC) return 'U';
    return ' ';
}

bool Espaco(char32_t c) { return c <= 0x20; }

// The cast matters: where char is signed, bytes from 0x80 up are negative and would pass the
// comparison.
bool SoAscii(std::string_view t) {
    for (const char c : t)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// FormatarCampo of an ASCII text (most fields), written straight into the
// field: the same trimming, folding and alignment without the UTF-32 copy.
std::string FormatarAscii(std::string_view texto, size_t n, bool alinharEsquerda, char preenchimento) {
    size_t i = 0, j = texto.size();
    while (i < j && Espaco(static_cast<unsigned char>(texto[i]))) ++i;
    while (j > i && Espaco(static_cast<unsigned char>(texto[j - 1]))) --j;
    const size_t tamanho = j - i;
    std::string s(n, preenchimento);
    size_t de = i, para = 0, copiar = std::min(tamanho, n);
    // Too long and right-aligned, the start moves forward: "12345" in 3 columns gives "345". Too
    // short, the target moves instead: in 8 columns with '0' it gives "00012345".
    if (tamanho >= n) {
        if (!alinharEsquerda) de = j - n;
    } else if (!alinharEsquerda) {
        para = n - tamanho;
    }
    for (size_t k = 0; k < copiar; ++k) s[para + k] = Dobrar(Maiuscula(static_cast<unsigned char>(texto[de + k])));
    return s;
}

}  // namespace

std::string FormatarCampo(std::string_view texto, int largura, bool alinharEsquerda, char preenchimento) {
    const unsigned char f = static_cast<unsigned char>(preenchimento);
    if (!((f >= '0' && f <= '9') || (f >= 'A' && f <= 'Z') || (f >= 'a' && f <= 'z'))) preenchimento = ' ';
    if (preenchimento >= 'a' && preenchimento <= 'z') preenchimento = static_cast<char>(preenchimento - 32);
    if (SoAscii(texto)) return largura <= 0 ? std::string() : FormatarAscii(texto, static_cast<size_t>(largura), alinharEsquerda, preenchimento);
    std::u32string u = rtl::IsValidUtf8(texto) ? rtl::ToUtf32(texto) : std::u32string(texto.begin(), texto.end());
    size_t i = 0, j = u.size();
    while (i < j && Espaco(u[i])) ++i;
    while (j > i && Espaco(u[j - 1])) --j;
    std::string s;
    s.reserve(j - i);
    // Trimming is already done, so a character folded to a blank at either end keeps its column:
    // "?AB" gives " AB".
    for (size_t k = i; k < j; ++k) s += Dobrar(Maiuscula(u[k]));
    // Must come before the cast, which would turn a negative width into a huge size.
    if (largura <= 0) return {};
    const size_t n = static_cast<size_t>(largura);
    if (alinharEsquerda) {
        if (s.size() >= n) return s.substr(0, n);
        return s + std::string(n - s.size(), preenchimento);
    }
    if (s.size() >= n) return s.substr(s.size() - n);
    return std::string(n - s.size(), preenchimento) + s;
}

std::string Modulo10(std::string_view digitos) {
    // A sum of 27 leaves 7 and gives "3"; remainder 0 gives "0", since 10 would not fit one digit.
    const int r = static_cast<int>(rtl::SomaPonderada(digitos, 2, 1, 2, true) % 10);
    return std::to_string(r == 0 ? 0 : 10 - r);
}

std::string Modulo11(std::string_view digitos, int base, bool modoResto) {
    const int r = static_cast<int>(rtl::SomaPonderada(digitos, 2, base, 2) % 11);
    if (modoResto) return std::to_string(r);
    // Remainder 2 gives 9 and 10 gives 1; 0 and 1 would give 11 and 10, so both become 0.
    // Remainder mode above can return the two characters "10".
    return std::to_string(r > 1 ? 11 - r : 0);
}

std::string Modulo11Decrescente(std::string_view digitos, int menorPeso, bool modoResto) {
    const int r = static_cast<int>(rtl::SomaPonderada(digitos, 9, menorPeso, 9) % 11);
    if (modoResto) return r == 10 ? "X" : std::to_string(r);
    return std::to_string(r > 1 ? 11 - r : 0);
}

std::string CalcularDigitoModulo11(std::string_view digitos, int base) {
    const int r = static_cast<int>(rtl::SomaPonderada(digitos, 2, base, 2) % 11);
    return (r == 0 || r == 1 || r == 10) ? "1" : std::to_string(11 - r);
}

std::string FatorVencimento(rtl::TDateTime data) { return std::to_string(FatorVencimentoBoleto(data)); }

// The mask may end in two sections split by ';', the second holding the filler for missing text:
// "99999-999;0;_" with "8800" gives "8800_-___". Characters are not checked against the kind of
// their position, and text beyond the mask is dropped.
std::string AplicarMascara(std::string_view mascara, std::string_view texto) {
    std::string m(mascara);
    char branco = ' ';
    const size_t p1 = m.find(';');
    if (p1 != std::string::npos) {
        const size_t p2 = m.find(';', p1 + 1);
        if (p2 != std::string::npos && p2 + 1 < m.size()) branco = m[p2 + 1];
        m.resize(p1);
    }
    std::string r;
    size_t t = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const char c = m[i];
        if (c == '!' || c == '>' || c == '<') continue;
        // A backslash copies the next character as it is, so "\0" writes a zero instead of taking
        // text; a backslash at the very end is copied itself.
        if (c == '\\' && i + 1 < m.size()) {
            r += m[++i];
        } else if (c == '0' || c == '9' || c == 'A' || c == 'a' || c == 'L' || c == 'l' || c == 'C' || c == 'c') {
            r += t < texto.size() ? texto[t++] : branco;
        } else {
            r += c;
        }
    }
    return r;
}

std::string ApenasNumeros(std::string_view texto) { return rtl::SomenteNumeros(texto); }

std::string TLegCobCodBar::CodificarBarras() const {
    static const char* const kPadroes[10] = {"00110", "10001", "01001", "11000", "00101",
                                             "10100", "01100", "00011", "10010", "01010"};
    std::string d = Codigo;
    for (char c : d)
        if (c < '0' || c > '9') return "Erro";
    // Digits are encoded in pairs, the first as bars and the second as the spaces between them, so
    // an odd count needs a leading zero.
    if (d.size() % 2) d.insert(d.begin(), '0');
    std::string r = "0000";
    for (size_t i = 0; i + 1 < d.size(); i += 2) {
        const char* a = kPadroes[d[i] - '0'];
        const char* b = kPadroes[d[i + 1] - '0'];
        // "12" mixes 10001 and 01001 into 1001000011. A 44-digit code makes 4 + 22 x 10 + 3 = 227
        // elements.
        for (int k = 0; k < 5; ++k) {
            r += a[k];
            r += b[k];
        }
    }
    return r + "100";
}

std::string TLegCobCodBar::LinhaDigitavel() const { return LinhaDigitavelBoleto(Codigo); }

// Rebuilds the member and returns a reference to it, so the next call changes what an earlier
// caller holds.
const TLegImagem& TLegCobCodBar::DesenharImagem() {
    const std::string e = CodificarBarras();
    imagem_ = TLegImagem{};
    imagem_.Altura = 50;
    if (e == "Erro") {
        for (char c : e) imagem_.Largura += c == '1' ? 3 : 1;
        imagem_.Texto = "Erro";
        imagem_.Preto.assign(static_cast<size_t>(imagem_.Largura), false);
        return imagem_;
    }
    for (size_t k = 0; k < e.size(); ++k) {
        const int w = e[k] == '1' ? 3 : 1;
        // Elements alternate from a black bar at index 0. For 44 digits 89 of the 227 elements are
        // wide, so the image is 138 + 89 x 3 = 405 columns.
        for (int i = 0; i < w; ++i) imagem_.Preto.push_back(k % 2 == 0);
        imagem_.Largura += w;
    }
    return imagem_;
}

std::string MontarCodigoBarras(std::string_view codigoBanco, rtl::TDateTime vencimento, rtl::Currency valor,
                               std::string_view campoLivre) {
    // 3 + 1 + 4 + 10 characters plus a 25-digit free field make 43; the check digit is the 44th.
    // The free field's length is the caller's duty.
    std::string c = FormatarCampo(codigoBanco, 3, false, '0') + "9" +
                    FormatarCampo(FatorVencimento(vencimento), 4, false, '0');
    const std::string cents = std::to_string(CentavosCodigoBarras(valor));
    c += std::string(10 - cents.size(), '0') + cents;
    c.append(campoLivre);
    std::string d = Modulo11(c, 9, false);
    // The general check digit can be 0, which this position does not take. The result equals
    // CalcularDigitoModulo11 with base 9.
    if (d == "0") d = "1";
    return c.substr(0, 4) + d + c.substr(4);
}

}  // namespace quarv::legado
