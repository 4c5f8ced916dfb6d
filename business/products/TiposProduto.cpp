/*
 * Converts product types between stored number, two-digit code, name and ordinal, looks up unit
 * factors, checks barcodes and formats reference numbers. The type functions share one table whose
 * position is the ordinal, and the stored number is matched through its code. ValidarGTIN checks
 * the length, the digits and the check digit before it passes the padded code to PrefixoGS1Valido.
 * Only FatorUnidadeProduto reads the database.
 */
#include "business/products/TiposProduto.h"
#include "business/products/ProdutosConfig.h"

#include <cctype>
#include <memory>

#include "common/Global.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

struct TTipo {
    const char* codigo;
    const char* nome;
};
// The position is the ordinal. Positions 0 to 10 equal their code and only "99", at 11, differs;
// ValorDoTipoProduto depends on this, so a new row must keep both in step.
constexpr TTipo Tipos[QuantidadeTiposProduto] = {
    {"00", "Mercadoria para revenda"}, {"01", "Matéria-prima"},        {"02", "Embalagem"},
    {"03", "Produto em processo"},     {"04", "Produto acabado"},      {"05", "Subproduto"},
    {"06", "Produto intermediário"},   {"07", "Material de uso e consumo"}, {"08", "Ativo imobilizado"},
    {"09", "Serviços"},                {"10", "Outros insumos"},       {"99", "Outras"}};


// The three-digit prefixes of GS1's table of member organisations, with the
// ranges GS1 keeps for restricted circulation, coupons and publications.
struct TFaixa {
    // Both ends belong to the range.
    int de, ate;
};
// The search goes through the whole list, so the order is only for reading. A prefix in a gap is
// refused: 381 lies between 380 and 383.
constexpr TFaixa FaixasGS1[] = {
    {0, 139},   {200, 380}, {383, 383}, {385, 385}, {387, 387}, {389, 390}, {400, 440}, {450, 471},
    {474, 489}, {490, 509}, {520, 521}, {528, 531}, {535, 535}, {539, 549}, {560, 560}, {569, 579},
    {590, 590}, {594, 594}, {599, 601}, {603, 609}, {611, 611}, {613, 613}, {615, 631}, {640, 649},
    {680, 681}, {690, 709}, {729, 746}, {750, 750}, {754, 755}, {759, 771}, {773, 773}, {775, 775},
    {777, 780}, {784, 784}, {786, 786}, {789, 790}, {800, 850}, {858, 860}, {865, 865}, {867, 881},
    {883, 885}, {888, 888}, {890, 890}, {893, 893}, {896, 896}, {899, 919}, {930, 951}, {955, 955},
    {958, 958}, {960, 969}, {977, 984}, {990, 999}};

}  // namespace

int TipoProdutoPorCodigo(const std::string& Codigo) {
    const std::string c = rtl::UpperCase(rtl::Trim(Codigo));
    for (int i = 0; i < QuantidadeTiposProduto; ++i)
        if (c == Tipos[i].codigo) return i;
    // The same result as for "00", so a caller cannot tell an unknown code from the first type.
    return 0;
}

std::string CodigoTipoProduto(int Ordinal) {
    return Ordinal < 0 || Ordinal >= QuantidadeTiposProduto ? std::string() : Tipos[Ordinal].codigo;
}

std::string NomeTipoProduto(int Ordinal) {
    return Ordinal < 0 || Ordinal >= QuantidadeTiposProduto ? std::string() : Tipos[Ordinal].nome;
}

// Padding to two digits makes the number a table code: 5 becomes "05" and gives 5, 99 gives 11,
// and 42 is not in the table and gives 0.
int TipoProdutoDoValor(int Tipo) { return TipoProdutoPorCodigo(rtl::Format("%.2d", {Tipo})); }

// Does not check the range: an ordinal other than 11 comes back unchanged.
int ValorDoTipoProduto(int Ordinal) { return Ordinal == 11 ? 99 : Ordinal; }

bool FatorUnidadeProduto(const std::string& Produto, const std::string& Unidade, double& Fator,
                         bool VerificarVenda, db::TIBDatabase* BancoDados) {
    // Cleared first, so the caller never keeps an old factor when the unit is not found.
    Fator = 0;
    auto q = std::make_unique<db::TIBSQL>();
    db::TIBTransaction* tr = CriarTransacaoBD(*q, BancoDados);
    // The product's own unit comes with a constant 1 as PERMITIR_VENDA, so it can always be sold;
    // only additional units carry a stored permission.
    q->SQL().SetText(
        "select PRODUTO, UNIDADE, FATOR_UNIDADE, PERMITIR_VENDA from PRODUTOS_UNIDADES "
        "where PRODUTO = :PRODUTO and UNIDADE = :UNIDADE "
        "union all "
        "select CODIGO, UNIDADE, FATOR_UNIDADE, 1 from PRODUTOS where CODIGO = :PRODUTO and UNIDADE = :UNIDADE");
    q->ParamByName("PRODUTO")->SetAsString(Produto);
    q->ParamByName("UNIDADE")->SetAsString(Unidade);
    db::TTransactionGuard leitura(*tr);
    q->ExecQuery();
    bool achou = !q->Eof();
    bool permitida = false;
    if (achou) {
        Fator = q->FieldByName("FATOR_UNIDADE")->AsFloat();
        permitida = q->FieldByName("PERMITIR_VENDA")->AsInteger() != 0;
    }
    // The factor and the permission are already in local variables, since the fields cannot be
    // read once the query is closed.
    q->Close();
    leitura.Commit();
    if (!achou) return false;
    // When the unit exists but may not be sold, the result is false and Fator still holds its
    // factor.
    return VerificarVenda ? permitida : true;
}

bool PrefixoGS1Valido(const std::string& Codigo14, int& Prefixo) {
    Prefixo = 0;
    if (Codigo14.size() != 14) return false;
    // A short code (its first six digits zero once padded) has its prefix
    // in digits 7 to 9.
    const bool seisZeros = Codigo14.compare(0, 6, "000000") == 0;
    // A 13-digit code starting with 789 is padded to "0789...", so digits 2 to 4 give 789. An
    // 8-digit code gets six zeros, and its own first three digits are then digits 7 to 9.
    const std::string p = seisZeros ? Codigo14.substr(6, 3) : Codigo14.substr(1, 3);
    // Expects digits, which ValidarGTIN has checked by now; on a slice of letters stoi throws.
    Prefixo = std::stoi(p);
    for (const TFaixa& f : FaixasGS1)
        if (Prefixo >= f.de && Prefixo <= f.ate) return true;
    return false;
}

// True means that a problem was found, not that the code is valid. A code of another length, or
// with other characters, is not treated as a GTIN and gives false.
bool ValidarGTIN(const std::string& Codigo, std::string& Mensagem) {
    Mensagem.clear();
    const size_t n = Codigo.size();
    if (!(n == 8 || (n >= 12 && n <= 14)) || !SoDigitos(Codigo)) return false;
    // The length check above keeps n at 14 or less, so the padding count cannot wrap around.
    const std::string c14 = std::string(14 - n, '0') + Codigo;
    // GS1 check digit: weights 3 and 1 from the right, the check digit aside.
    int soma = 0;
    // For 7890000000017 the sum is 1x3 + 9x1 + 8x3 + 7x1 = 43, so the check digit is 10 - 3 = 7,
    // the last digit of the code.
    for (int i = 12; i >= 0; --i) soma += (c14[i] - '0') * ((12 - i) % 2 == 0 ? 3 : 1);
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    const int digito = (10 - soma % 10) % 10;
    if (digito != c14[13] - '0') {
        Mensagem = "Código GTIN inválido.";
        return true;
    }
    int prefixo = 0;
    // Reached only with a correct check digit, so a code that fails both checks reports the digit.
    if (!PrefixoGS1Valido(c14, prefixo)) {
        Mensagem = rtl::Format("Prefixo \"%d\" do GTIN \"%s\" informado inválido", {prefixo, Codigo});
        return true;
    }
    return false;
}

// With the mask "0000" the number 42 becomes "0042". The number passes through a double, which is
// exact up to 2^53.
std::string FormatarReferencia(long long Numero, const std::string& Mascara) {
    if (Mascara.empty()) return std::to_string(Numero);
    // The mask is a number format: literals stand where they are written.
    return rtl::FormatFloat(Mascara, static_cast<double>(Numero));
}

}  // namespace quarv
