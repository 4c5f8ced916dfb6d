#pragma once
// The identity of a stored file: its CRC-32 (the reflected IEEE one).
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {
class TProgressBar;
}

namespace quarv {

// CRC-32 of the file read in 8192-byte blocks. With a bar: its maximum is the
// file size and its position the bytes read, with pending messages run after
// each block. rtl::EFOpenError when the file cannot be opened.
uint32_t CalcularHashArquivo(std::string_view NomeArquivo, ui::TProgressBar* Barra = nullptr);
// Upper-case hexadecimal of at least six digits ("000000", "ABCDEF", "352441C2").
std::string TextoHash(uint32_t crc);

}  // namespace quarv
