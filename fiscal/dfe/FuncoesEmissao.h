#pragma once
// Small routines of the electronic invoice issuing that other areas share:
// fill and check-digit routines (the boleto print model uses them) and the
// short name of a fiscal-document model, the folder check of the issuing.
#include <string>
#include <string_view>

namespace quarv {

// The trimmed text filled on the left with `preenchimento` up to `tamanho`; a
// longer text is returned whole.
std::string PreencherEsquerda(std::string_view texto, int tamanho, char preenchimento = '0');

// From the right, digits times 2, 1, 2, 1 ...; a two-digit product counts as
// the product minus 9; the digit is 10 - (sum mod 10), "0" for a multiple of 10.
std::string CalcularModulo10(std::string_view digitos);

// From the right, digits times 2, 3 ... up to `pesoMaximo`, then 2 again;
// `resto` receives sum mod 11. The text is "0" when the remainder is 0, else
// 11 - r written out ("10" when r is 1).
std::string CalcularModulo11(std::string_view digitos, int pesoMaximo, int* resto = nullptr);

// The general check digit of a 44-digit bar code: from the right, skipping
// position 5, digits times 2 ... 9 repeating; "1" when r is 0, 1 or 10, else 11 - r.
char CalcularDVCodigoBarras(std::string_view codigoBarras);

// The characters "0" to "9" of the text.
std::string ExtrairDigitos(std::string_view texto);

// Makes the folder with every missing parent ("\\" read as "/");
// "Sem permissão de escrita no diretório %s" (the folder as given) when it
// cannot be made or is not there afterwards.
void CriarPastaGravavel(const std::string& pasta);

// "NF-e" for "55", "NFC-e" for "65" ...; "NF" for "01" and unknown codes.
std::string NomeModeloDocumento(std::string_view modelo);

// The log line of a note that failed in a batch: "%s : [%s-%s-%s] : %s"
// (operation, model, series, number, message), line feeds folded to blanks
// and carriage returns to " / ".
std::string LinhaLogLote(std::string_view operacao, const std::string& modelo, const std::string& serie,
                         const std::string& numero, const std::string& erro);

}  // namespace quarv
