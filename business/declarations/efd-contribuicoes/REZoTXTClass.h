#pragma once
// The line writer of the EFD-Contribuições file: the formatting settings, a
// buffer of finished lines, the output file's name and the error event. Each
// Campo… formatter returns one whole field, the delimiter in front; a line is
// the register's fields one after the other, closed with the delimiter.
//
// Text is UTF-8 inside (sizes count characters); the file is Windows-1252
// (a character it lacks is written as "?"), CR LF after every line. Numbers
// use the decimal comma whatever the machine's settings are.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Variant.h"

namespace quarv::efd {

class EREZoTXTClassErro : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Receives the message of every failed check.
using TErrorEvent = std::function<void(const std::string& MsnError)>;

class TREZoTXTClass {
public:
    TREZoTXTClass() = default;
    virtual ~TREZoTXTClass() = default;
    TREZoTXTClass(const TREZoTXTClass&) = delete;
    TREZoTXTClass& operator=(const TREZoTXTClass&) = delete;

    // Settings.
    int LinhasBuffer() const { return FLinhasBuffer; }
    void SetLinhasBuffer(int Valor) { FLinhasBuffer = Valor < 0 ? 0 : Valor; }
    const std::string& NomeArquivo() const { return FNomeArquivo; }
    void SetNomeArquivo(std::string Valor) { FNomeArquivo = std::move(Valor); }
    const TErrorEvent& OnError() const { return FOnError; }
    void SetOnError(TErrorEvent Valor) { FOnError = std::move(Valor); }
    const std::string& Delimitador() const { return FDelimitador; }
    void SetDelimitador(std::string Valor) { FDelimitador = std::move(Valor); }
    bool TrimString() const { return FTrimString; }
    void SetTrimString(bool Valor) { FTrimString = Valor; }
    const std::string& CurMascara() const { return FCurMascara; }
    void SetCurMascara(std::string Valor) {
        FCurMascara = std::move(Valor);
        FMascaraDuasCasas = FCurMascara == "#0.00";
    }
    bool ReplaceDelimitador() const { return FReplaceDelimitador; }
    void SetReplaceDelimitador(bool Valor) { FReplaceDelimitador = Valor; }

    // Lines added and not yet appended to the file.
    std::vector<std::string> LinhasPendentes() const;
    int QtdLinhasPendentes() const { return static_cast<int>(FFimLinhas.size()); }
    void LimparLinhasPendentes() {
        FPendentes.clear();
        FFimLinhas.clear();
    }

    // Adds one line (trimmed with TrimString; the delimiter appended when
    // Fechar); its index in LinhasPendentes, or -1 when the line is empty.
    // With LinhasBuffer above 0 a full buffer is appended to the file.
    int AdicionarLinha(std::string Linha, bool Fechar = true);
    // Appends the pending lines to NomeArquivo (created when missing; an
    // existing file is locked while it is appended to). With LinhasBuffer
    // above 0 the buffer is emptied afterwards.
    void GravarLinhas();
    // Empties the buffer and deletes the file NomeArquivo when it exists.
    void LimparArquivo();

    // Failed checks reach OnError only: they never raise.
    void Validar(bool Condicao, const std::string& Mensagem) const;
    void ValidarFmt(bool Condicao, std::string_view Formato, std::initializer_list<rtl::FormatArg> Argumentos) const;
    void NotificarErro(const std::string& Mensagem) const;

    // Formatters (Fill is the left fill of sized fields).
    std::string CampoTexto(std::string_view Valor, int Tamanho = 0, bool Nulo = false, char Fill = '0') const;
    std::string CampoInteiro(int64_t Valor, int Tamanho = 0, bool Nulo = false, char Fill = '0') const;
    // A mask other than "#" or empty formats as money (4 decimals kept, the
    // mask decides); "#" or empty writes Decimais implied decimals, filled
    // or cut to Tamanho.
    std::string CampoNumero(double Numero, int Tamanho = 0, int Decimais = 2, bool Nulo = false, char Fill = '0',
                            std::string_view Mascara = {}) const;
    // Money: the same text as CampoNumero of the value with 2 decimals, read
    // from the fixed-point value itself under the default mask.
    std::string CampoMoeda(rtl::Currency Valor, bool Nulo = false) const;
    // Null gives an empty field; a value that holds no number raises.
    std::string CampoNumeroVariante(const rtl::Variant& Valor, int Tamanho = 0, int Decimais = 2, char Fill = '0',
                                    std::string_view Mascara = {}) const;
    std::string CampoDecimal(double Numero, int Decimais, bool Nulo = false) const;
    std::string CampoDecimalVariante(const rtl::Variant& Valor, int Decimais) const;
    std::string CampoData(rtl::TDateTime Valor, std::string_view Formato = "ddmmyyyy", bool Nulo = true) const;
    // The same fields appended to a line being built, with no text of
    // their own in between (the writers of the most frequent registers).
    void AnexarTexto(std::string& Linha, std::string_view Valor, int Tamanho = 0, bool Nulo = false,
                     char Fill = '0') const;
    void AnexarMoeda(std::string& Linha, rtl::Currency Valor, bool Nulo = false) const;
    void AnexarDecimal(std::string& Linha, double Numero, int Decimais, bool Nulo = false) const;
    void AnexarDecimalVariante(std::string& Linha, const rtl::Variant& Valor, int Decimais) const;
    // The delimiter alone.
    std::string CampoVazio() const { return FDelimitador; }

private:
    int FLinhasBuffer = 0;
    std::string FNomeArquivo;
    TErrorEvent FOnError;
    std::string FDelimitador;
    bool FTrimString = false;
    std::string FCurMascara;
    bool FMascaraDuasCasas = false;   // CurMascara is "#0.00"
    bool FReplaceDelimitador = false;
    // The pending lines one after the other, each closed with CR LF, as
    // they go to the file (still UTF-8), and where each one ends.
    std::string FPendentes;
    std::vector<size_t> FFimLinhas;
};

// The text of a number with the given decimals, "," as separator, no grouping.
std::string TextoDecimal(double Numero, int Decimais);
// True when the Variant holds a number.
bool VarNumerico(const rtl::Variant& Valor);

}  // namespace quarv::efd
