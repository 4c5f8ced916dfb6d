#pragma once
// The layout files of the forms printed on dot-matrix printers: INI texts
// with a section "Pagina" (the page) and one section per printed item (its
// line X, column Y and width). ".lch" holds a cheque form (TModeloCheque),
// ".lpr" a promissory note (TModeloPromissoria); the built-in layouts are
// written to the folder "Layouts" beside the program as templates.
// Also the check digit and the printed number of a cheque.
#include <array>
#include <cstdint>
#include <string>

namespace quarv {

struct TItemModelo {
    int X = 0;               // line (first 1)
    int Y = 0;               // column of the first character (first 1)
    int Tamanho = 0;         // width in characters
    bool Inexistente = false;   // not on this form (promissory notes only)
    int EspacamentoApos = 0;    // kept with the file, not used in printing
    std::string Mascara;
    uint8_t Alinhamento = 0;    // kept with the file, not used in printing
    uint8_t TamanhoFonte = 0;   // promissory notes: the item's pitch
    bool operator==(const TItemModelo&) const = default;
};

// The pitch ordinals of the layout files: 5, 10, 12, 17, 20 and 15
// characters per inch.
int CaracteresPorPolegada(int Ordinal);

class TModeloCheque {
public:
    enum TItem { Valor, ValorExtenso1, ValorExtenso2, Favorecido, Cidade, DiaEmissao, MesEmissao, AnoEmissao,
                 Vencimento, Observacao, QtdItens };
    static const std::array<const char*, QtdItens> NomesItens;

    int Linhas = 0;
    int Colunas = 96;
    int TamanhoFonte = 2;
    std::array<TItemModelo, QtdItens> Itens{};

    void DefinirItem(TItem Item, int X, int Y, int Tamanho, int EspacamentoApos = 0, bool Inexistente = false,
                     const std::string& Mascara = {}, uint8_t Alinhamento = 0);
    // The built-in form: 24 lines of 96 columns at 12 cpi.
    static TModeloCheque Padrao();
    // A missing file reads as all defaults.
    void Carregar(const std::string& Arquivo);
    void Salvar(const std::string& Arquivo) const;
    bool operator==(const TModeloCheque&) const = default;
};

class TModeloPromissoria {
public:
    enum TItem { Numero, DiaVencimento, MesVencimento, AnoVencimento, Valor, DataEmissao1, DataEmissao2, EiEmos,
                 Favorecido, CPFCNPJFavorecido, ValorExtenso1, ValorExtenso2, LocalPagamento, NomeEmitente,
                 CPFCNPJEmitente, EnderecoEmitente, NomeTestemunha1, CPFTestemunha1, NomeTestemunha2,
                 CPFTestemunha2, QtdItens };
    static const std::array<const char*, QtdItens> NomesItens;

    int Linhas = 29;
    int Colunas = 136;
    bool OitoLPP = true;   // 8 lines per inch; 6 when false
    int TamFonte = 3;
    std::array<TItemModelo, QtdItens> Itens{};

    void DefinirItem(TItem Item, int X, int Y, int Tamanho, int EspacamentoApos, bool Inexistente,
                     const std::string& Mascara, uint8_t Alinhamento, uint8_t TamanhoFonte);
    // The built-in note: 22 lines of 80 columns, 6 lines per inch, 10 cpi.
    static TModeloPromissoria Padrao();
    // An "LPP" other than 6 or 8 is reported ("Layout: LPP %s inválido.
    // Valores válidos: (6, 8)") and read as 6.
    void Carregar(const std::string& Arquivo);
    void Salvar(const std::string& Arquivo) const;
    bool operator==(const TModeloPromissoria&) const = default;
};

// The pre-printed trade bill (".ldp"): X is the line, Y the column; an item
// "Inexistente" is not printed; "Alinhamento" 1 pads on the left, any
// other value on the right. "EspacamentoApos" and "Mascara" are kept only.
class TModeloDuplicata {
public:
    enum TItem { Emissao, Fatura, ValorFatura, Documento, ValorDocumento, Vencimento, PercentualDesconto,
                 DataDesconto, CondicoesEspeciais, TaxaPermanencia, Sacado, Endereco, Telefone, Cidade, UF,
                 PracaPagamento, CPFCNPJ, InscricaoEstadual, ValorExtenso1, ValorExtenso2, QtdItens };
    static const std::array<const char*, QtdItens> NomesItens;

    int Linhas = 44;    // kept with the file, not used in printing
    int Colunas = 80;
    std::array<TItemModelo, QtdItens> Itens{};

    void DefinirCampo(TItem Item, int X, int Y, int Tamanho, int EspacamentoApos = 0, bool Inexistente = false,
                      const std::string& Mascara = {}, uint8_t Alinhamento = 0);
    // The built-in form ("ModeloPadrao.ldp").
    static TModeloDuplicata Padrao();
    // Missing keys, or a file that cannot be read, take their defaults.
    void Carregar(const std::string& Arquivo);
    void Salvar(const std::string& Arquivo) const;
    bool operator==(const TModeloDuplicata&) const = default;
};

// The boleto on a pre-printed bank form (".lbo"): X is the line, Y the
// column; Valor ends at column Y; "Inexistente" items are not printed;
// Tamanho, EspacamentoApos, Alinhamento and the pictures of the items other
// than Valor are kept with the file only.
class TModeloBoleto {
public:
    enum TItem { LocalPagamento, DataDocumento, NumeroDocumento, DataVencimento, Valor, Instrucoes, NomeSacado,
                 CPFCNPJSacado, EnderecoSacado1, EnderecoSacado2, NomeSacador, QtdItens };
    static const std::array<const char*, QtdItens> NomesItens;

    int Linhas = 24;
    std::array<TItemModelo, QtdItens> Itens{};

    void DefinirItem(TItem Item, int X, int Y, int Tamanho, int EspacamentoApos = 0, bool Inexistente = false,
                     const std::string& Mascara = {}, uint8_t Alinhamento = 0);
    // "Modelo 1": 32 lines.
    static TModeloBoleto Padrao();
    // Missing keys, or a missing file, take their defaults.
    void Carregar(const std::string& Arquivo);
    void Salvar(const std::string& Arquivo) const;
    bool operator==(const TModeloBoleto&) const = default;
};

// The folder "Layouts" of the user's data folder (made when missing; printing
// writes the built-in model there) and the file of a built-in model in it: "Modelo" + (Modelo + 1) in three digits + Extensao.
std::string ArquivoModeloPadrao(int Modelo, const std::string& Extensao);

// Weights 2 to 9 from the rightmost digit of the number in six digits;
// 11 - (sum mod 11), 0 when the remainder is 0, then modulo 10.
int DigitoCheque(int Numero);
// "000103-5".
std::string FormatarNumeroCheque(int Numero);

}  // namespace quarv
