#pragma once
// Bar patterns of the labels' bar codes and their drawing on the printer.
// A pattern is a text of modules, "1" bar and "0" space, left to right, no
// quiet zone; a code its symbology cannot carry gives "Erro".
#include <cstdint>
#include <string>
#include <string_view>

namespace quarv {

// Symbology codes as the label fields store them.
enum TTipoBarra : uint8_t { tbEAN13 = 0, tbEAN8 = 1, tbUPCA = 2, tb2de5 = 3, tb3de9 = 4 };

// EAN-13 of 12 digits (check digit computed).
std::string GerarEAN13(std::string_view Codigo);
// EAN-8 of 7 digits.
std::string GerarEAN8(std::string_view Codigo);
// UPC-A of 11 digits.
std::string GerarUPCA(std::string_view Codigo);
// Standard (non-interleaved) 2 of 5 of up to 13 digits: narrow bar "1", wide
// bar "11", every space "00".
std::string Gerar2de5(std::string_view Codigo);
// Code 39 of up to 17 characters (upper-case letters, digits, "-. $/+%*"),
// wide = 2 modules, no check character.
std::string Gerar3de9(std::string_view Codigo);
// The pattern of a symbology code; "" for a code outside 0-4.
std::string GerarBarra(int Tipo, std::string_view Codigo);

class TABarraPrinter {
public:
    int Top = 0;    // upper end of the bars, printer pixels
    int Left = 0;   // first module, printer pixels
    uint32_t CorBarra = 0;
    uint32_t CorEspaco = 0;
    uint8_t Tipo = tbEAN13;
    std::string Codigo;
    int LarguraModulo = 1;   // pixels per module (0 or less draws 1)
    int AlturaBarra = 0;     // in units of 8 pixels

    // Draws the code on the canvas of the printer being printed; "Erro" is
    // written as text in the canvas's font in place of the bars.
    void Imprimir() const;
};

}  // namespace quarv
