#pragma once
// Product types, unit factors, barcode and reference helpers shared by every
// module with product lines.
#include <string>

namespace db {
class TIBDatabase;
}

namespace quarv {

// The product types: TIPO stores 0 to 10 or 99; the ordinal is 0 to 11.
inline constexpr int QuantidadeTiposProduto = 12;
// Case-insensitive; a code that is none of "00".."10", "99" gives 0.
int TipoProdutoPorCodigo(const std::string& Codigo);
// "00".."10", "99"; empty outside 0..11.
std::string CodigoTipoProduto(int Ordinal);
// "Mercadoria para revenda" ... "Outras"; empty outside 0..11.
std::string NomeTipoProduto(int Ordinal);
// The ordinal of a stored TIPO (99 gives 11, a number outside the table 0).
int TipoProdutoDoValor(int Tipo);
// The stored TIPO of an ordinal (11 gives 99).
int ValorDoTipoProduto(int Ordinal);

// The factor of one of a product's units: the additional unit row, else the
// product's own unit. False (and Fator 0) when the product has no such unit;
// with VerificarVenda, whether that unit may be sold.
bool FatorUnidadeProduto(const std::string& Produto, const std::string& Unidade, double& Fator,
                         bool VerificarVenda, db::TIBDatabase* BancoDados = nullptr);

// A code that looks like a GTIN (8 or 12 to 14 digits) and fails its check
// digit or its GS1 prefix: true, with the message. Anything else: false and
// an empty message.
bool ValidarGTIN(const std::string& Codigo, std::string& Mensagem);
// The GS1 prefix check alone (the number of digits 2 to 4 of the code padded
// to 14 digits, or of digits 7 to 9 when the first six of those are zero).
bool PrefixoGS1Valido(const std::string& Codigo14, int& Prefixo);

// A reference number through the number format of the mask (as FormatFloat
// reads it: "0" and "#" digits, other characters kept where they stand), or
// its plain digits when the mask is empty.
std::string FormatarReferencia(long long Numero, const std::string& Mascara);

}  // namespace quarv
