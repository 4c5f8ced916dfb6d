/*
 * Turns text into strings of modules, '1' for a dark one and '0' for a light one: a single row for
 * the linear codes, a square stored row after row for QR. EncodeBarcode picks the encoder by type
 * and fills the modules and the column count; SetQRCode prepares a primitive and encodes through
 * it. The linear encoders check their input first, throw EReportError when it does not fit, and
 * then join patterns taken from constant tables. No state is kept between calls.
 */
#include "platform/report/Barcode.h"

#include <qrencode.h>

#include <memory>

#include "platform/report/Expression.h"
#include "platform/rtl/Strings.h"

namespace report {

namespace {

// Code 128 patterns: bar and space widths of the 107 symbols (106 = stop).
const char* const kCode128[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Starts with a bar at each call, so symbols can be joined only because the six-width patterns end
// in a space: "212222" gives 11011001100. The stop pattern has seven widths and so ends in a bar.
void appendWidths(std::string& out, std::string_view widths) {
    char c = '1';
    for (char w : widths) {
        out.append(static_cast<size_t>(w - '0'), c);
        c = c == '1' ? '0' : '1';
    }
}

// Empty text is refused here; in EncodeITF its length of 0 would pass the test for an even count.
bool allDigits(std::string_view s) { return !s.empty() && rtl::IsDigits(s); }

size_t digitRun(std::string_view s, size_t i) {
    size_t j = i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    return j - i;
}

}  // namespace

std::string EncodeCode128(std::string_view text) {
    if (text.empty()) throw EReportError("Código de barras vazio");
    // Set B holds these characters as value c - 32, so 0 to 94. The unsigned type makes bytes of
    // accented letters exceed 126 instead of turning negative.
    for (unsigned char c : text)
        if (c < 32 || c > 126) throw EReportError("Caractere inválido para Code 128");
    constexpr int startB = 104, startC = 105, codeB = 100, codeC = 99;
    std::vector<int> sym;
    size_t i = 0;
    // Set C packs two digits into a symbol. "12" starts in C, being all digits and even; "123"
    // starts in B; "12345" starts in C and leaves it for the last digit.
    bool setC = digitRun(text, 0) >= 4 || (digitRun(text, 0) == text.size() && text.size() % 2 == 0);
    sym.push_back(setC ? startC : startB);
    while (i < text.size()) {
        if (setC) {
            if (digitRun(text, i) >= 2) {
                sym.push_back((text[i] - '0') * 10 + (text[i + 1] - '0'));
                i += 2;
                continue;
            }
            // Fewer than two digits are left here, so the test below cannot switch straight back
            // to C.
            sym.push_back(codeB);
            setC = false;
        }
        // "A1234B" stays in B, as its run of 4 is inside the text, while "A123456B" switches. In
        // "A12345" the 1 goes out in B, then C takes 23 and 45.
        size_t run = digitRun(text, i);
        // Switch to C for a run of 4+ digits that ends the text or is even (6+ inside).
        if (run >= 4 && (i + run == text.size() ? true : run >= 6)) {
            if (run % 2 == 1) {   // odd: one digit in B first
                sym.push_back(text[i] - 32);
                ++i;
            }
            sym.push_back(codeC);
            setC = true;
            continue;
        }
        sym.push_back(text[i] - 32);
        ++i;
    }
    // The start symbol counts once and each later one by its position: "12" gives 105 + 1 * 12 =
    // 117, and 117 % 103 = 14.
    int check = sym[0];
    for (size_t k = 1; k < sym.size(); ++k) check += static_cast<int>(k) * sym[k];
    sym.push_back(check % 103);
    sym.push_back(106);
    std::string out;
    for (int s : sym) appendWidths(out, kCode128[s]);
    return out;
}

// Weights alternate 1 and 3 from the left: "123456789012" sums to 92, so the digit is 8. The outer
// % 10 turns the 10 of a sum ending in 0 into 0.
int EAN13CheckDigit(std::string_view d) {
    if (d.size() != 12 || !allDigits(d)) throw EReportError("EAN-13 deve ter 12 ou 13 dígitos");
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (d[i] - '0') * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

std::string EncodeEAN13(std::string_view digits) {
    if ((digits.size() != 12 && digits.size() != 13) || !allDigits(digits))
        throw EReportError("EAN-13 deve ter 12 ou 13 dígitos");
    std::string d(digits.substr(0, 12));
    char check = static_cast<char>('0' + EAN13CheckDigit(d));
    if (digits.size() == 13 && digits[12] != check) throw EReportError("Dígito verificador do EAN-13 inválido");
    d += check;
    std::string out = "101";
    // The first digit gets no modules of its own; it shows only in the L/G choice for the next
    // six. The total is 3 + 42 + 5 + 42 + 3 = 95 modules.
    const char* par = EanParity(d[0] - '0');
    for (int i = 1; i <= 6; ++i) out += EanDigitModules(par[i - 1], d[i] - '0');
    out += "01010";
    for (int i = 7; i <= 12; ++i) out += EanDigitModules('R', d[i] - '0');
    out += "101";
    return out;
}

// The digit must be 0 to 9, as it indexes the table unchecked. For 0: L is 0001101, R is 1110010
// and G is 0100111.
std::string EanDigitModules(char set, int digit) {
    static const char* const L[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                      "0110001", "0101111", "0111011", "0110111", "0001011"};
    std::string r = L[digit];
    if (set == 'L') return r;
    for (auto& c : r) c = c == '0' ? '1' : '0';   // R: the complement of L
    if (set == 'G') return std::string(r.rbegin(), r.rend());   // G: R reversed
    return r;
}

const char* EanParity(int firstDigit) {
    static const char* const parity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                           "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    return parity[firstDigit];
}

// Two of the five elements are wide (w). The digit is not range-checked.
const char* TwoOfFiveWidths(int digit) {
    static const char* const pat[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                        "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    return pat[digit];
}

std::string EncodeITF(std::string_view digits, int wide) {
    if (!allDigits(digits) || digits.size() % 2 != 0)
        throw EReportError("Intercalado 2 de 5 pede uma quantidade par de dígitos");
    std::string out = "1010";   // start: narrow bar, space, bar, space
    auto put = [&](char w, char c) { out.append(w == 'w' ? static_cast<size_t>(wide) : 1u, c); };
    // Each pair is interleaved, the first digit in the bars and the second in the spaces. "12"
    // with wide = 3 gives 111010001010111000.
    for (size_t i = 0; i < digits.size(); i += 2) {
        const char* b = TwoOfFiveWidths(digits[i] - '0');
        const char* s = TwoOfFiveWidths(digits[i + 1] - '0');
        for (int k = 0; k < 5; ++k) {
            put(b[k], '1');
            put(s[k], '0');
        }
    }
    put('w', '1');   // stop: wide bar, space, bar
    put('n', '0');
    put('n', '1');
    return out;
}

TQrCode EncodeQR(std::string_view text) {
    // The library takes a NUL-terminated string, which a string_view does not promise.
    std::string s(text);
    // Version 0 lets the library choose the smallest symbol that fits; the result is freed on
    // every way out, the throw included.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> q(
        QRcode_encodeString8bit(s.c_str(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!q) throw EReportError("Não foi possível gerar o QR Code");
    TQrCode r;
    r.Size = q->width;
    r.Modules.resize(static_cast<size_t>(q->width) * q->width);
    // Only the lowest bit of a library byte tells dark from light; the others carry flags about
    // the module's role.
    for (size_t i = 0; i < r.Modules.size(); ++i) r.Modules[i] = (q->data[i] & 1) ? '1' : '0';
    return r;
}

void SetQRCode(TPrimitive& p, std::string_view text, int quiet) {
    p.kind = TPrimitive::Kind::Barcode;
    p.Barcode = TBarcodeType::QRCode;
    p.Text = std::string(text);
    p.Quiet = quiet;
    p.Data.clear();
    EncodeBarcode(p.Barcode, text, p.Modules, p.Columns);
}

// When an encoder throws, modules and columns keep their earlier values. Types without a case of
// their own are encoded as Code 128.
void EncodeBarcode(TBarcodeType type, std::string_view text, std::string& modules, int& columns) {
    switch (type) {
    case TBarcodeType::QRCode: {
        TQrCode q = EncodeQR(text);
        modules = std::move(q.Modules);
        columns = q.Size;
        return;
    }
    case TBarcodeType::EAN13: modules = EncodeEAN13(text); break;
    case TBarcodeType::ITF: modules = EncodeITF(text); break;
    default: modules = EncodeCode128(text); break;
    }
    // A linear code is one row, so its columns are its whole length; QR returned above with the
    // side of its square.
    columns = static_cast<int>(modules.size());
}

}  // namespace report
