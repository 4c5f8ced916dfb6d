/*
 * Builds comma-separated lines from column tables. Each table gives name, kind and size in file
 * order, and the constructor of TLayoutSCI copies the four tables into four line objects. A caller
 * sets values by column name; AdicionarLinha turns the line's values into text at that moment, so
 * later changes do not touch lines already added. SalvarArquivo joins those texts and converts
 * them to Windows-1252 once, at the end.
 */
#include "business/declarations/LayoutSCI.h"

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace rtl;

namespace quarv {

namespace {

struct TColuna {
    const char* Nome;
    TSCSVTipoCampo Tipo;
    // What the size means depends on the kind: the width for texts and whole numbers, the number
    // of decimals for decimals. Texto does not read it for logical values and dates, so PRODEPE's
    // 2 still writes one letter.
    int Tamanho;
};

// The order of the entries is the order of the columns in the line; moving one moves it in the
// file.
const TColuna clientes[] = {
    {"Codigo", scInteiro, 6},      {"TipoPessoa", scInteiro, 1},  {"CnpjCpf", scTexto, 14},
    {"Apelido", scTexto, 14},      {"Nome", scTexto, 40},         {"Endereco", scTexto, 40},
    {"Complemento", scTexto, 40},  {"Bairro", scTexto, 40},       {"CEP", scTexto, 8},
    {"CodCidade", scInteiro, 5},   {"Cidade", scTexto, 30},       {"UF", scTexto, 2},
    {"Telefone", scTexto, 14},     {"Fax", scTexto, 14},          {"IE", scTexto, 16},
    {"ContaContabil", scTexto, 20}, {"DataCadastro", scData, 8},  {"IM", scTexto, 17},
    {"Email", scTexto, 41},        {"Pais", scTexto, 40},         {"SUFRAMA", scTexto, 9},
    {"Reservado", scTexto, 1},     {"EnqFederal", scTexto, 1}};

const TColuna fornecedores[] = {
    {"Codigo", scInteiro, 6},       {"TipoPessoa", scInteiro, 1},    {"CnpjCpf", scTexto, 14},
    {"Apelido", scTexto, 14},       {"Nome", scTexto, 100},          {"Endereco", scTexto, 60},
    {"Complemento", scTexto, 60},   {"Bairro", scTexto, 60},         {"CEP", scTexto, 8},
    {"CodCidade", scInteiro, 5},    {"Cidade", scTexto, 30},         {"UF", scTexto, 2},
    {"Telefone", scTexto, 14},      {"Fax", scTexto, 14},            {"IE", scTexto, 16},
    {"ContaContabil", scTexto, 20}, {"ProdutorRural", scLogico, 1},  {"DataCadastro", scData, 8},
    {"IM", scTexto, 17},            {"Email", scTexto, 40},          {"EnqFornecedor", scInteiro, 1},
    {"Pais", scTexto, 40},          {"SUFRAMA", scTexto, 9},         {"Reservado", scTexto, 1}};

const TColuna produtos[] = {
    {"Codigo", scTexto, 20},           {"Apelido", scTexto, 30},          {"Descricao", scTexto, 40},
    {"NCM", scTexto, 10},              {"Unidade", scTexto, 3},           {"AliqICMS", scDecimal, 4},
    {"CstIcms", scTexto, 3},           {"AliqIPI", scDecimal, 2},         {"ST", scLogico, 1},
    {"CapacidadeVolumetrica", scInteiro, 5}, {"FatorConversao", scDecimal, 3}, {"Genero", scTexto, 2},
    {"LST", scTexto, 4},               {"Tipo", scInteiro, 2},            {"CstIpiEntrada", scInteiro, 0},
    {"CstPisEntrada", scInteiro, 0},   {"CstCofinsEntrada", scInteiro, 2}, {"AliqST", scDecimal, 4},
    {"AliqPIS", scDecimal, 4},         {"AliqCofins", scDecimal, 4},      {"Medicamento", scLogico, 1},
    {"SeloIpi", scLogico, 1},          {"TribIpiUnidade", scLogico, 1},   {"CodCombustivelANP", scTexto, 30},
    {"MarcaComercial", scTexto, 60},   {"TabIncidencia", scTexto, 2},     {"CodGrupo", scTexto, 2},
    {"PRODEPE", scLogico, 2},          {"PercPRODEPE", scDecimal, 4},     {"CstIpiSaida", scDecimal, 0},
    {"CstPisSaida", scDecimal, 0},     {"CstCofinsSaida", scDecimal, 0},  {"CnpjProdutor", scTexto, 14},
    {"CodBarras", scTexto, 25},        {"NaturezaReceita", scInteiro, 3}, {"PrazoFruicaoPRODEPE", scInteiro, 4},
    {"CodServicoDIEFPA", scTexto, 2},  {"CodProdutoDIEFPA", scTexto, 2},  {"ReducaoBCIcms", scDecimal, 4}};

const TColuna inventario[] = {
    {"Codigo", scTexto, 20},        {"Referencia", scTexto, 7},     {"Quantidade", scDecimal, 4},
    {"ValorUnitario", scDecimal, 4}, {"ValorICMS", scDecimal, 4},   {"ValorTotal", scDecimal, 4},
    {"PropriedadePosse", scInteiro, 1}, {"CnpjCpf", scTexto, 14},   {"ContaContabil", scTexto, 20},
    {"Observacoes", scTexto, 1000}, {"BaseICMS", scDecimal, 2},     {"CstICMS", scTexto, 4},
    {"ValorICMSST", scDecimal, 4},  {"ValorIPI", scDecimal, 4},     {"ValorPIS", scDecimal, 4},
    {"ValorCOFINS", scDecimal, 4},  {"ValorTotalIR", scDecimal, 2}};

template <size_t N>
void Declarar(TSCSVLinha& l, const TColuna (&colunas)[N]) {
    for (const TColuna& c : colunas) l.AdicionarCampo(c.Nome, c.Tipo, c.Tamanho);
}

// A null value counts as 0.
double Numero(const Variant& v) { return v.IsNull() ? 0.0 : v.AsDouble(); }

}  // namespace

std::string TSCSVCampo::Texto() const {
    switch (FTipo) {
    case scTexto: {
        // A null text is written as an empty pair of quotes. The cut comes before the replacement,
        // which swaps one character for one and so keeps the length.
        std::string t = FValor.IsNull() ? std::string() : Copy(FValor.AsString(), 1, FTamanho);
        t = StringReplace(t, "\"", "'", rfReplaceAll);
        return "\"" + t + "\"";
    }
    case scDecimal: {
        // Size 4 gives the mask "0.0000", so 12.5 becomes "12,5000" and then "12.5000". The comma
        // has to go because it separates the columns. Size 0 gives a number without a decimal
        // part.
        std::string t = FormatFloat(FTamanho > 0 ? "0." + std::string(FTamanho, '0') : "0", Numero(FValor));
        return StringReplace(t, ",", ".", rfReplaceAll);
    }
    case scInteiro:
        // Size 5 gives the mask "00000", so 42 becomes "00042". Size 0 would give an empty mask,
        // hence the plain "0" below.
        if (FTamanho > 0) return FormatFloat(std::string(FTamanho, '0'), Numero(FValor));
        return FormatFloat("0", Numero(FValor));
    // The && binds before the ?:, so null and false both write "N".
    case scLogico: return !FValor.IsNull() && FValor.AsBoolean() ? "S" : "N";
    case scData: return "\"" + FormatDateTime("yyyymmdd", FValor.AsDateTime()) + "\"";
    }
    return {};
}

TSCSVCampo& TSCSVLinha::AdicionarCampo(std::string Nome, TSCSVTipoCampo Tipo, int Tamanho) {
    // Each column is its own heap object, so the reference returned here and the pointers from
    // Campo stay good when the vector grows.
    FCampos.push_back(std::make_unique<TSCSVCampo>(std::move(Nome), Tipo, Tamanho));
    return *FCampos.back();
}

TSCSVCampo* TSCSVLinha::Campo(const std::string& Nome) {
    // The search tells upper from lower case, and a caller has to allow for null when the name is
    // not declared.
    for (auto& c : FCampos)
        if (c->Nome() == Nome) return c.get();
    return nullptr;
}

std::string TSCSVLinha::Texto() const {
    std::string r;
    for (size_t i = 0; i < FCampos.size(); ++i) {
        if (i) r += ",";
        r += FCampos[i]->Texto();
    }
    return r;
}

TLayoutSCI::TLayoutSCI() {
    Declarar(FClientes, clientes);
    Declarar(FFornecedores, fornecedores);
    Declarar(FProdutos, produtos);
    Declarar(FInventario, inventario);
}

void TLayoutSCI::SalvarArquivo(const std::string& NomeArquivo) const {
    std::string t;
    // The last line is closed by CR LF too, and without lines the text is empty. FLinhas is left
    // as it was, so more lines can be added and saved again.
    for (const std::string& l : FLinhas) t += l + "\r\n";
    WriteFileBytes(NomeArquivo, FromUtf8(t, TEncoding::Windows1252), true);
}

}  // namespace quarv
