#pragma once
// The layouts of the paper fiscal notes (models 01, 02 and 3A) printed in
// text mode on pre-printed forms: where each value of the note goes, in
// lines (X) and columns (Y) of the page's base font, and the bands of lines
// of the product items, the service items and the instalments. A layout is
// kept in a ".lnf" file (an INI file in Windows-1252); four layouts come
// built in ("Modelo 1" to "Modelo 4").
#include <cstdint>
#include <string>

namespace quarv {

// One box of the form.
struct TCampoNF {
    int32_t X = 0;                // line
    int32_t Y = 0;                // column
    int32_t Tamanho = 0;          // width in characters
    bool Inexistente = false;     // the form has no such box
    int32_t EspacamentoApos = 0;  // blanks after the value in an item line
    std::string Mascara;          // number format of the value
    uint8_t Alinhamento = 0;      // 1: right-justified in Tamanho
    uint8_t TamanhoFonte = 0;     // font element (TElementoFonteNF)
};

// The font element of a field: its TamanhoFonte.
enum TElementoFonteNF : uint8_t {
    efNegrito = 0, efItalico = 1, efSublinhado = 2, efExpandido = 3, efNormal = 4,
    efComp12 = 5, efComp17 = 6, efComp20 = 7, efComp15 = 8
};

struct TDestinatarioNF {
    TCampoNF Nome, CPFCNPJ, IE, Endereco, Bairro, Telefone, CEP, Cidade, UF;
};

struct TItensNF {
    int32_t LinhaInicial = 0;
    int32_t LinhaFinal = 0;
    bool Inexistente = false;
    TCampoNF ValorIPI, ClassFiscal, ICMS, Descricao, Codigo, ValorUnitario, ValorTotal, Desconto, Unidade, CST,
        Quantidade, IPI;
};

struct TServicosNF {
    int32_t LinhaInicial = 0;
    int32_t LinhaFinal = 0;
    bool Inexistente = false;
    TCampoNF ISS, Descricao, Codigo, ValorUnitario, ValorTotal, Desconto, Unidade, Quantidade;
};

struct TVolumesNF {
    TCampoNF Especie, Numero, Quantidade, Marca, PesoBruto, PesoLiquido;
};

struct TTransportadorNF {
    TCampoNF UF, CPFCNPJ, IE, PlacaVeiculo, Frete, Nome, Cidade, Endereco, UFPlacaVeiculo, PlacaVeiculo2,
        PlacaVeiculo3, UFPlacaVeiculo2, UFPlacaVeiculo3;
};

struct TParcelamentoNF {
    bool Inexistente = false;
    int32_t LinhaInicial = 0;
    int32_t LinhaFinal = 0;    // inclusive
    int32_t Colunas = 0;       // instalment columns side by side
    int32_t TamanhoColuna = 0; // column k is shifted by k times this
    TCampoNF Numero, Vencimento, Valor, TotalExtenso;
};

// One layout. Created empty (everything zero, false or empty); Carregar
// fills it from a file with the file's defaults.
class TModeloNF {
public:
    std::string Arquivo;   // the file it was loaded from (empty when built in code)
    TCampoNF NaturezaOperacao, HoraSaida;
    TDestinatarioNF Destinatario;
    TCampoNF Entrada, CFOP, DataEmissao, DataSaidaEntrada;
    TItensNF ItensNota;
    TServicosNF ServicosNota;
    TCampoNF Saida, IEST, ValorTotalNota, ValorFrete, ValorTotalProdutos, ValorTotalServicos, ValorICMS;
    TVolumesNF Volumes;
    TCampoNF ValorTotalIPI, ValorSeguro, BaseCalcICMSSubst, OutrasDespesasAcessorias;
    TTransportadorNF Transportador;
    TCampoNF BaseCalcICMS, ValorICMSSubst, NumeroNFSelo, DadosAdicionais, NumeroNFRecibo, Mensagem;
    int32_t Linhas = 0;
    int32_t Colunas = 0;
    uint8_t TamanhoFonte = 0;   // page base size: 0 5 cpi, 1 10, 2 12, 3 17, 4 20, 5 15
    TCampoNF NumeroNF;
    bool DescontoPorItem = false;
    TCampoNF DescontoNota;
    TParcelamentoNF Parcelamento;

    // Remembers the name and reads every key with its default; a missing or
    // unreadable file, section or key, or a value that is no integer, reads
    // as the default. Never fails.
    void Carregar(const std::string& ArquivoLayout);
    // Whether the file holds a fiscal-note layout: one section of the note's
    // own at least (a cheque's or a boleto's layout, or any other text,
    // holds none and would print every field at its default place).
    static bool TemLayout(const std::string& ArquivoLayout);
    // Writes every key in the writer's order (creating the file, or changing
    // the keys of an existing one and keeping its others) and writes the file
    // to disk; the remembered name stays. The INI layer's error, naming the
    // file, when it cannot be written.
    void Gravar(const std::string& ArquivoLayout) const;
    // The text Gravar writes into a new file.
    std::string Texto() const;

    static void DefinirCampo(TCampoNF& Campo, int X, int Y, int Tamanho, int EspacamentoApos, bool Inexistente,
                             const std::string& Mascara, uint8_t Alinhamento, uint8_t TamanhoFonte);
    void DefinirLinhaInicialItens(int Linha) { ItensNota.LinhaInicial = Linha; }
    void DefinirLinhaInicialServicos(int Linha) { ServicosNota.LinhaInicial = Linha; }
    void DefinirParcelamento(bool Inexistente, int LinhaInicial, int LinhaFinal, int Colunas, int TamanhoColuna);
};

// Built-in layout Modelo (1 to 4).
TModeloNF ModeloNFPadrao(int Modelo);

// The cpi of the page's base size and of a field's font element (0 when the
// element sets no size).
int CpiPaginaNF(uint8_t TamanhoFonte);

}  // namespace quarv
