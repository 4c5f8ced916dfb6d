#pragma once
// Bar code encoders. Linear codes come back as their modules, "1" for a dark
// module and "0" for a light one, quiet zones excluded; the QR code as a
// square of modules row by row. Bad input raises EReportError.
#include <string>
#include <string_view>

#include "platform/report/Pages.h"

namespace report {

// Code 128: code set B for text, C for runs of digits; start, check and stop
// symbols included.
std::string EncodeCode128(std::string_view text);
// EAN-13 from 12 digits (check digit computed) or 13 (check digit verified).
std::string EncodeEAN13(std::string_view digits);
int EAN13CheckDigit(std::string_view twelveDigits);
// The seven modules of a digit in the EAN/UPC set 'L', 'G' or 'R'.
std::string EanDigitModules(char set, int digit);
// The sets ("LLGLGG"...) of digits 2 to 7 of an EAN-13 by its first digit.
const char* EanParity(int firstDigit);
// A digit's five elements in the 2 of 5 codes, 'n' narrow and 'w' wide.
const char* TwoOfFiveWidths(int digit);
// Interleaved 2 of 5 (even count of digits, as the boleto's 44), narrow = 1
// module, wide = `wide` modules.
std::string EncodeITF(std::string_view digits, int wide = 3);

struct TQrCode {
    int Size = 0;          // modules per side
    std::string Modules;   // Size * Size of "0"/"1"
};
// QR code of UTF-8 text, error correction level M.
TQrCode EncodeQR(std::string_view text);

// Turns the primitive into the QR code of the text, with a quiet zone of
// `quiet` modules inside its box.
void SetQRCode(TPrimitive& p, std::string_view text, int quiet = 1);

// The modules and columns of a primitive for a code type.
void EncodeBarcode(TBarcodeType type, std::string_view text, std::string& modules, int& columns);

}  // namespace report
