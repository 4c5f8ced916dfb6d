#pragma once
// The declaration-file framework: the tax files written line by line from a
// dictionary of register layouts (SPED Fiscal, Sintegra, EFD-Contribuições,
// the accounting export). It knows nothing of any one file type.
//
// - TDicionarioGerado: per register code its layout, a TListaDeEntradas of
//   fields (TEntradaDoDicionario: start column, size, kind, name).
// - TDeclaracao: the file in memory. NovoRegistro starts the one current line
//   of a register, SetCampo formats, checks and places a value by field
//   position, Gravar appends the line and counts it under its type,
//   SalvarArquivo writes every line as Windows-1252 text with CR LF.
// - TRegistroGerado: base of the typed register classes of each layout; it
//   holds no values and forwards every field access to its declaration's
//   current line.
// - IClassificadorCampos: how a file type refines the format of its fields;
//   one process-wide classifier, replaced by every new declaration.
//
// A declaration is shared: it is made with std::make_shared (or
// Create/CreateDelimitado) and every register object keeps it alive. One declaration is built at a time, on the main thread.
//
// Values cross as UTF-8 text; the lines are kept as Windows-1252 bytes, the
// file's own encoding, so that sizes and fixed columns count characters. A
// character that Windows-1252 lacks is written as "?".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variant.h"

namespace rtl {
class TStream;
}

namespace quarv {

// Errors of the framework: a plain error with its message.
class EDeclaracao : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// How a field's value is written and read back.
enum TFormatoCampo {
    fcTexto = 0,
    fcVazio = 1,
    fcNoves = 2,
    fcZeros = 3,
    fcCNPJ = 4,
    fcCPF = 5,
    fcPIS = 6,
    fcIE = 7,
    fcIEIsento = 8,
    fcAlfabetico = 9,
    fcAlfanumerico = 10,
    fcNumerico = 11,
    fcValor2 = 12,
    fcValor3 = 13,
    fcData = 14
};

class TEntradaDoDicionario;

// A file type's own rule for the format of a field: true with a format when
// it decides, false to leave the field to the default rules.
class IClassificadorCampos {
public:
    virtual ~IClassificadorCampos() = default;
    virtual bool ClassificarCampo(const TEntradaDoDicionario& Entrada, TFormatoCampo& Formato) const = 0;
};

// The process-wide classifier (held until replaced or the program ends).
void SetDeclaracaoAtual(std::shared_ptr<IClassificadorCampos> Classificador);
std::shared_ptr<IClassificadorCampos> GetDeclaracaoAtual();

// True when the text is one of the special words CNPJ, CPF, IE, ZERO, ZEROS,
// NOVE, NOVES, PIS (letter case ignored).
bool PalavraEspecial(std::string_view Texto);

// One field of a layout.
class TEntradaDoDicionario {
public:
    TEntradaDoDicionario(int Inicio, int Tamanho, std::string Tipo, std::string Nome);

    int GetInicio() const { return FInicio; }
    int GetTamanho() const { return FTamanho; }
    const std::string& GetTipo() const { return FTipo; }
    const std::string& GetNome() const { return FNome; }
    // Always empty: no layout of the system carries defaults.
    rtl::Variant GetValorPadrao() const { return {}; }
    bool GetNomeEspecial() const { return PalavraEspecial(FNome); }
    bool GetTipoEspecial() const { return PalavraEspecial(FTipo); }
    // The classifier first, then the special name, the special kind and the
    // kind table; fcTexto otherwise.
    TFormatoCampo GetFormato() const;
    // Raises EDeclaracao with Formato filled with the field name and Valor.
    [[noreturn]] void Erro(std::string_view Formato, std::string_view Valor) const;

private:
    TFormatoCampo ResolverFormato() const;
    int FInicio;
    int FTamanho;
    std::string FTipo;
    std::string FNome;
    mutable uint64_t FGeracao = 0;   // classifier the cached format was resolved under
    mutable TFormatoCampo FFormato = fcTexto;
};

// The fields of one register type in field order; field k is entry k - 1.
class TListaDeEntradas {
public:
    // Fixed-width layouts; returns the 0-based index of the new entry.
    int AdicionarCampoPosicional(int Inicio, int Tamanho, std::string Tipo, std::string Nome);
    // Delimited layouts (start column 0).
    int AdicionarCampo(int Tamanho, std::string Tipo, std::string Nome);
    int Count() const { return static_cast<int>(FEntradas.size()); }
    // 0-based; an index outside the list raises the list's index error.
    const TEntradaDoDicionario& Get(int Indice) const;
    // Fields whose format is fcNoves or fcZeros, 1-based (resolved anew when
    // the classifier changes).
    const std::vector<int>& CamposPreenchidos() const;

private:
    std::vector<TEntradaDoDicionario> FEntradas;
    mutable uint64_t FGeracao = 0;
    mutable std::vector<int> FPreenchidos;
};

// The layouts of a file type by register code (letter case ignored; a code
// added twice is found at its first occurrence).
class TDicionarioGerado {
public:
    TDicionarioGerado() = default;
    TDicionarioGerado(const TDicionarioGerado&) = delete;
    TDicionarioGerado& operator=(const TDicionarioGerado&) = delete;

    bool UsaValoresPadrao() const { return false; }
    // Entry Indice (1-based) of the selected register.
    const TEntradaDoDicionario& GetEntrada(int Indice) const;
    // Of the selected register; of the first one added while none is.
    int QuantidadeCampos() const;
    // Inicio + Tamanho - 1 of the selected register's last entry; 0 when none.
    int TamanhoTotal() const;
    const std::string& GetTipoAtual() const;
    void SelecionarRegistro(std::string_view Tipo);
    TListaDeEntradas& AdicionarRegistro(std::string Tipo);

    int Quantidade() const { return static_cast<int>(FCodigos.size()); }
    const std::string& Codigo(int Indice) const { return FCodigos.at(Indice); }
    const TListaDeEntradas& Layout(int Indice) const { return *FLayouts.at(Indice); }
    // -1 when the code was never added.
    int IndiceDe(std::string_view Tipo) const;
    const TListaDeEntradas* Selecionado() const { return FSelecionado; }
    void SelecionarIndice(int Indice);

private:
    std::vector<std::string> FCodigos;
    std::vector<std::unique_ptr<TListaDeEntradas>> FLayouts;
    std::unordered_map<std::string, int> FIndice;   // upper-case code -> first index
    TListaDeEntradas* FSelecionado = nullptr;
    int FIndiceSelecionado = -1;
};

// The file in memory.
class TDeclaracao : public std::enable_shared_from_this<TDeclaracao> {
public:
    // Fixed width: lines of TamanhoRegistro characters (0: the length the
    // layout gives).
    static std::shared_ptr<TDeclaracao> Create(std::shared_ptr<TDicionarioGerado> Dicionario,
                                               int TamanhoRegistro);
    static std::shared_ptr<TDeclaracao> CreateDelimitado(std::shared_ptr<TDicionarioGerado> Dicionario,
                                                         char Delimitador = '|');
    // Made through std::make_shared by the file types' declarations.
    TDeclaracao(std::shared_ptr<TDicionarioGerado> Dicionario, bool Delimitado, char Delimitador,
                int TamanhoRegistro);
    virtual ~TDeclaracao();
    TDeclaracao(const TDeclaracao&) = delete;
    TDeclaracao& operator=(const TDeclaracao&) = delete;

    // ---- State ----
    std::string GetLinhaAtual() const;
    bool GetDelimitado() const { return FDelimitado; }
    char GetDelimitador() const { return FDelimitador; }
    const std::string& GetFormatoData() const { return FFormatoData; }
    void SetFormatoData(std::string Formato) { FFormatoData = std::move(Formato); }
    TDicionarioGerado& GetDicionario() const { return *FDicionario; }
    const std::shared_ptr<TDicionarioGerado>& Dicionario() const { return FDicionario; }
    bool GetRemoverAcentos() const { return FRemoverAcentos; }
    void SetRemoverAcentos(bool Valor);
    bool GetConverterOEM() const { return FConverterOEM; }
    void SetConverterOEM(bool Valor) { FConverterOEM = Valor; }
    bool GetTruncarExcedente() const { return FTruncarExcedente; }
    void SetTruncarExcedente(bool Valor) { FTruncarExcedente = Valor; }
    bool GetApararValores() const { return FApararValores; }
    void SetApararValores(bool Valor) { FApararValores = Valor; }
    // Fixed-width files whose money fields hold unsigned digits: a negative
    // amount raises an error naming the field instead of being written.
    bool GetRecusarNegativos() const { return FRecusarNegativos; }
    void SetRecusarNegativos(bool Valor) { FRecusarNegativos = Valor; }
    int GetCampoTipo() const { return FCampoTipo; }
    // 0 switches the type field off; another index must lie in the layout.
    void SetCampoTipo(int Indice);
    // 0 no type field; 1 the last register started had a code of digits
    // only; 2 it had another character.
    int GetUsaCampoTipo() const { return FModoCampoTipo; }
    virtual int TamanhoRegistro() const { return FTamanhoRegistro; }

    // ---- Writing ----
    // Starts a new current line of the register (the one not appended is
    // dropped).
    virtual void NovoRegistro(std::string_view Tipo);
    // Formats, checks and places a value; nothing is appended.
    void SetCampo(int Indice, const rtl::Variant& Valor);
    virtual void SetCampos(const std::vector<rtl::Variant>& Valores);
    void PreencherCampo(char Caractere, int Indice);
    void PreencherCampos(char Caractere, const std::vector<int>& Indices);
    // Places an empty text without formatting or checks.
    void LimparCampo(int Indice);
    void LimparCampos(const std::vector<int>& Indices);
    // Append the current line, a given line, or another declaration's
    // current line; each is counted under the current line's type.
    virtual void Gravar();
    virtual void GravarLinha(std::string_view Linha);
    virtual void GravarRegistro(const TDeclaracao& Origem);

    // Typed forms of SetCampo, used by the register classes (the same rules
    // as the variant of that type).
    void SetCampoTexto(int Indice, std::string_view Valor);
    void SetCampoMoeda(int Indice, rtl::Currency Valor);
    void SetCampoDouble(int Indice, double Numero);
    void SetCampoData(int Indice, double Data);

    // ---- Reading ----
    // Field Indice of the current line converted by its format.
    rtl::Variant LerCampo(int Indice) const;
    // The field's text as LerCampo gives it for text formats (UTF-8).
    std::string LerTexto(int Indice) const;
    bool Fim() const { return FPosicaoLinha >= QuantidadeLinhas(); }
    void ProximaLinha();
    void CarregarArquivo(const std::string& NomeArquivo);
    void CarregarStream(rtl::TStream& Stream);

    // ---- Counts ----
    // Lines counted for the type; "$Total" (any case) sums every type.
    int TotalRegistros(std::string_view Tipo) const;
    // The counted types in the order of their first line, less Excluir.
    std::vector<std::string> TiposRegistro(const std::vector<std::string>& Excluir = {}) const;

    // ---- The lines ----
    int QuantidadeLinhas() const { return static_cast<int>(FLinhas.size()); }
    // Line i (0-based) as UTF-8, and as the file's Windows-1252 bytes.
    std::string Linha(int Indice) const;
    std::string_view LinhaBruta(int Indice) const;
    int PosicaoLinha() const { return FPosicaoLinha; }

    // ---- Saving ----
    // Every line followed by CR LF, Windows-1252, no byte-order mark. The file
    // is written beside its place and renamed over it, so a failed save
    // leaves no half file.
    void SalvarArquivo(const std::string& NomeArquivo) const;
    void SalvarStream(rtl::TStream& Stream) const;

protected:
    // Decimals to which a number set into the field is rounded (halves away
    // from zero) and written in fixed notation; -1 keeps the value's own text
    // form. File types with a published number of decimals override it.
    virtual int CasasDecimais(const TEntradaDoDicionario& Entrada) const;
    // Makes the current line the stored line i, as the file type patches a
    // line it wrote earlier (bytes in Windows-1252).
    void SubstituirLinha(int Indice, std::string_view Linha);
    // First line equal to the text, letter case ignored; -1 when none.
    int LocalizarLinha(std::string_view Linha) const;

private:
    struct TValor;
    struct TContador {
        std::string Tipo;
        int Quantidade;
    };
    struct TLinhaRef {
        const char* Texto;
        uint32_t Tamanho;
    };
    const TListaDeEntradas& LayoutAtual() const;
    const TEntradaDoDicionario& Entrada(int Indice) const;
    void DefinirCampo(int Indice, const TValor& Valor);
    void Formatar(const TEntradaDoDicionario& Entrada, TFormatoCampo Formato, const TValor& Valor,
                  std::string& Texto) const;
    void TratarTexto(std::string& Texto) const;
    void Colocar(const TEntradaDoDicionario& Entrada, int Indice, std::string_view Texto);
    std::string_view TextoCampo(int Indice) const;
    std::string LinhaAtualBruta() const;
    void Acrescentar(std::string_view Linha);
    void Contar(std::string_view Tipo);
    const char* Guardar(std::string_view Linha);
    // Hands the file's bytes to Saida in pieces of about a megabyte.
    void EscreverLinhas(void (*Saida)(void* Contexto, const char* Dados, size_t Tamanho), void* Contexto) const;
    void CarregarTexto(std::string_view Texto);
    void DefinirLinhaAtual(std::string_view Linha);

    std::shared_ptr<TDicionarioGerado> FDicionario;
    bool FDelimitado;
    char FDelimitador;
    int FTamanhoRegistro;
    std::string FFormatoData = "ddmmyyyy";
    bool FRemoverAcentos = false;
    unsigned char FLimpeza[256];   // clean-up of text fields: accents, delimiter
    bool FConverterOEM = false;
    bool FTruncarExcedente = false;
    bool FApararValores = false;
    bool FRecusarNegativos = false;
    int FCampoTipo = 0;
    int FModoCampoTipo = 0;

    // The current line: delimited, the texts between delimiters (piece k is
    // field k; the first and last pieces lie outside the fields); fixed
    // width, the line itself. Windows-1252 bytes.
    std::vector<std::string> FPedacos;   // capacity kept across registers
    int FQtdPedacos = 0;
    std::string FLinhaFixa;
    mutable std::string FTrabalho;   // scratch text of SetCampo

    // The lines, kept in blocks that never move.
    // Where each line lies, in pieces of 65,536 that never move.
    class TIndiceLinhas {
    public:
        static constexpr size_t Bits = 16;
        size_t size() const { return FTamanho; }
        TLinhaRef& operator[](size_t i) { return FPedacos[i >> Bits][i & ((size_t(1) << Bits) - 1)]; }
        const TLinhaRef& operator[](size_t i) const { return FPedacos[i >> Bits][i & ((size_t(1) << Bits) - 1)]; }
        void push_back(const TLinhaRef& l) {
            if ((FTamanho >> Bits) == FPedacos.size())
                FPedacos.push_back(std::make_unique_for_overwrite<TLinhaRef[]>(size_t(1) << Bits));
            (*this)[FTamanho++] = l;
        }
        void clear() {
            FPedacos.clear();
            FTamanho = 0;
        }

    private:
        std::vector<std::unique_ptr<TLinhaRef[]>> FPedacos;
        size_t FTamanho = 0;
    };
    TIndiceLinhas FLinhas;
    struct TLiberarBloco {
        void operator()(char* p) const;
    };
    std::vector<std::unique_ptr<char, TLiberarBloco>> FBlocos;
    size_t FLivreBloco = 0;   // free bytes left in the last block
    char* FPosBloco = nullptr;
    int FPosicaoLinha = 0;

    std::vector<TContador> FContadores;
    std::unordered_map<std::string, int> FIndiceContadores;   // upper-case type -> counter
    int FUltimoContador = -1;
};

// The base of the typed register classes: the declaration and the code. A
// register object is a small value; copies are views of the same line, and
// each keeps the declaration alive.
class TRegistroGerado {
public:
    TRegistroGerado(std::shared_ptr<TDeclaracao> Declaracao, std::string Codigo, bool Inicializar);

    rtl::Variant GetCampo(int Indice) const { return FDeclaracao->LerCampo(Indice); }
    void SetCampo(int Indice, const rtl::Variant& Valor) { FDeclaracao->SetCampo(Indice, Valor); }
    void Gravar() { FDeclaracao->Gravar(); }
    // Empties the listed fields of the current line.
    void LimparCampos(const std::vector<int>& Indices) { FDeclaracao->LimparCampos(Indices); }
    // Starts a fresh line of this register in the declaration.
    void Inicializar() { FDeclaracao->NovoRegistro(FCodigo); }

    const std::shared_ptr<TDeclaracao>& Declaracao() const { return FDeclaracao; }
    const std::string& Codigo() const { return FCodigo; }

protected:
    // What the typed accessors of the generated classes call: the field read
    // back and converted (text; currency and double parsed with the decimal
    // comma; a date as its day count), and the value set by its type.
    std::string CampoTexto(int Indice) const;
    rtl::Currency CampoMoeda(int Indice) const;
    double CampoNumero(int Indice) const;
    double CampoData(int Indice) const;
    void DefinirTexto(int Indice, std::string_view Valor) { FDeclaracao->SetCampoTexto(Indice, Valor); }
    void DefinirMoeda(int Indice, rtl::Currency Valor) { FDeclaracao->SetCampoMoeda(Indice, Valor); }
    void DefinirNumero(int Indice, double Numero) { FDeclaracao->SetCampoDouble(Indice, Numero); }
    void DefinirData(int Indice, double Data) { FDeclaracao->SetCampoData(Indice, Data); }

private:
    std::shared_ptr<TDeclaracao> FDeclaracao;
    std::string FCodigo;
};

}  // namespace quarv
