/*
 * Turns a code into a text of bar and space modules and draws it on the printer canvas. GerarBarra
 * picks the generator by type: the three EAN/UPC ones share eanUpc, which appends the check digit,
 * while 2 of 5 and Code 39 put their patterns together themselves. Refusal travels as an ordinary
 * return value, the text in ErroBarra, which Imprimir compares with before it draws. The
 * generators keep no state, so they can be called in any order.
 */
#include "business/products/abarra.h"

#include "platform/report/Barcode.h"
#include "platform/report/Printer.h"

namespace quarv {

namespace {

// Cannot be mistaken for a pattern, since patterns hold only "0" and "1".
constexpr const char* ErroBarra = "Erro";

// True for an empty text as well; the EAN/UPC codes exclude that by length, while Gerar2de5
// accepts it and returns just start and stop.
bool soDigitosBarra(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Check digit of the EAN/UPC codes: the digits in the weighted positions
// (the odd ones from the left, or the even ones) count three times.
int digitoVerificador(std::string_view d, bool pesoNosImpares) {
    int soma = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        const bool impar = (i + 1) % 2 == 1;
        soma += (d[i] - '0') * (impar == pesoNosImpares ? 3 : 1);
    }
    // The outer remainder turns 10 into 0: 1234567 with odd weights sums to 60, giving 0, while
    // 012345678901 with even weights sums to 98, giving 2.
    return (10 - soma % 10) % 10;
}

// "101", the left half in its sets, "01010", the right half and the check
// digit in R, "101".
std::string eanUpc(std::string_view Codigo, size_t tamanho, bool pesoNosImpares, std::string_view conjuntos,
                   size_t inicioEsquerda) {
    if (Codigo.size() != tamanho || !soDigitosBarra(Codigo)) return ErroBarra;
    std::string d(Codigo);
    d += static_cast<char>('0' + digitoVerificador(Codigo, pesoNosImpares));
    // First digit of the right half. EAN-13 starts at 1 with six sets, so digits 1-6 go left and
    // 7-12 right; EAN-8 starts at 0 with four and splits at 4.
    const size_t fimEsquerda = inicioEsquerda + conjuntos.size();
    std::string r = "101";
    for (size_t i = inicioEsquerda; i < fimEsquerda; ++i) r += report::EanDigitModules(conjuntos[i - inicioEsquerda], d[i] - '0');
    r += "01010";
    for (size_t i = fimEsquerda; i < d.size(); ++i) r += report::EanDigitModules('R', d[i] - '0');
    r += "101";
    return r;
}

// Code 39: the nine elements (bar, space, bar ...) of each character, "1"
// wide.
struct TCaractere39 {
    char c;
    const char* elementos;
};
constexpr TCaractere39 Tabela39[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}, {'*', "010010100"}};

// Null for a character outside the table, such as a lower-case letter; callers must test it before
// modulos39 reads nine elements from it.
const char* elementos39(char c) {
    for (const auto& t : Tabela39)
        if (t.c == c) return t.elementos;
    return nullptr;
}

// Even positions are bars and odd ones spaces. For '1', "100100001" becomes 110100101011: three
// wide and six narrow elements, 12 modules.
void modulos39(std::string& r, const char* elementos) {
    for (int i = 0; i < 9; ++i) r.append(elementos[i] == '1' ? 2u : 1u, i % 2 == 0 ? '1' : '0');
}

}  // namespace

std::string GerarEAN13(std::string_view Codigo) {
    // Checked here although eanUpc checks again, because Codigo[0] is read before that call. That
    // first digit gets no bars of its own: it selects the sets of the next six and still counts in
    // the check digit.
    if (Codigo.size() != 12 || !soDigitosBarra(Codigo)) return ErroBarra;
    return eanUpc(Codigo, 12, false, report::EanParity(Codigo[0] - '0'), 1);
}

std::string GerarEAN8(std::string_view Codigo) { return eanUpc(Codigo, 7, true, "LLLL", 0); }

std::string GerarUPCA(std::string_view Codigo) { return eanUpc(Codigo, 11, true, "LLLLLL", 0); }

std::string Gerar2de5(std::string_view Codigo) {
    if (Codigo.size() >= 14 || !soDigitosBarra(Codigo)) return ErroBarra;
    std::string r = "110011001";   // start: wide, wide, narrow
    // The start ends in a bar and needs this space; each digit brings its own closing "00", so the
    // stop can follow directly.
    r += "00";
    for (char c : Codigo) {
        const char* larguras = report::TwoOfFiveWidths(c - '0');
        for (int i = 0; i < 5; ++i) {
            r += larguras[i] == 'w' ? "11" : "1";
            r += "00";
        }
    }
    r += "110010011";   // stop: wide, narrow, wide
    return r;
}

std::string Gerar3de9(std::string_view Codigo) {
    if (Codigo.size() >= 18) return ErroBarra;
    const char* inicio = elementos39('*');
    std::string r;
    modulos39(r, inicio);
    // A narrow space separates neighbouring characters, with none after the stop: n characters
    // give 13 * (n + 2) - 1 modules.
    r += '0';
    for (char c : Codigo) {
        const char* e = elementos39(c);
        if (!e) return ErroBarra;
        modulos39(r, e);
        r += '0';
    }
    modulos39(r, inicio);
    return r;
}

std::string GerarBarra(int Tipo, std::string_view Codigo) {
    switch (Tipo) {
    case tbEAN13: return GerarEAN13(Codigo);
    case tbEAN8: return GerarEAN8(Codigo);
    case tbUPCA: return GerarUPCA(Codigo);
    case tb2de5: return Gerar2de5(Codigo);
    case tb3de9: return Gerar3de9(Codigo);
    default: return {};
    }
}

void TABarraPrinter::Imprimir() const {
    if (Tipo > tb3de9) return;
    const std::string modulos = GerarBarra(Tipo, Codigo);
    report::TPrinterCanvas& canvas = report::Printer().Canvas();
    if (modulos == ErroBarra) {
        canvas.TextOut(Left, Top, ErroBarra);
        return;
    }
    const int largura = LarguraModulo <= 0 ? 1 : LarguraModulo;
    // The canvas is shared with whatever else is printed on the page, so its pen colour is put
    // back after the bars.
    const uint32_t cor = canvas.PenColor;
    int x = 0;
    for (char m : modulos)
        for (int i = 0; i < largura; ++i, ++x) {
            // Spaces are painted too, so CorEspaco has to be set apart from CorBarra; both start
            // at 0. With a width of 3, the third module covers x 6 to 8.
            canvas.PenColor = m == '0' ? CorEspaco : CorBarra;
            canvas.MoveTo(Left + x, Top);
            canvas.LineTo(Left + x, Top + 8 * AlturaBarra);
        }
    canvas.PenColor = cor;
}

}  // namespace quarv
