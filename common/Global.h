#pragma once
// Second set of shared routines: the log file, the codec of stored secrets,
// MD5 of passwords, ages, percentages, phone masks, EAN-13, accent folding,
// elapsed-time texts, remote-session test and tri-state flags.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace rtl {
class TStringList;
}

namespace quarv {

// ---- Log file ---------------------------------------------------------------

struct TOpcoesLog {
    std::string Arquivo;              // whole file path; empty: folder + name below
    rtl::TStringList* Memo = nullptr; // lines of a memo that also get the line
    bool Dobrar = true;               // line breaks folded so the message takes one line
    std::string Pasta;                // empty: "Log" in the user's data folder of the program
    bool Datado = true;               // "-yyyy-mm-dd" in the file name
};
// Appends one line "date time: message" (UTF-8) to the log file, creating the
// file and its folder when missing. An I/O failure raises rtl::EInOutError.
// The default folder is the user's (PastaLogs): an installed program's own
// folder belongs to the administrator.
void GravarLog(std::string_view mensagem, const TOpcoesLog& opcoes = {});
// The same, stamped with the given moment (the file's date follows it).
void GravarLog(std::string_view mensagem, const TOpcoesLog& opcoes, rtl::TDateTime momento);
// The file GravarLog writes to with these options at the given moment.
std::string ArquivoLog(const TOpcoesLog& opcoes, rtl::TDateTime momento);

// ---- Stored text codec ------------------------------------------------------

// "B" + Base64 of the scrambled text: the stored form that every program of
// the system reads. It keeps a value from being read at a glance; it is no
// protection against anyone who has the programs.
std::string CodificarTexto(std::string_view texto);
// Reverses CodificarTexto; a text without the leading "B" is read as the
// bare scrambled form of older values.
std::string DecodificarTexto(std::string_view texto);
// MD5 of the text's bytes as 32 upper-case hexadecimal digits.
std::string CalcularMD5(std::string_view texto);

// ---- Numbers, dates and texts ----------------------------------------------

// Age on today's date (or on the given day); all 0 for an empty date or a
// date after that day.
void CalcularIdade(rtl::TDateTime nascimento, int& anos, int& meses, int& dias);
void CalcularIdade(rtl::TDateTime nascimento, rtl::TDateTime hoje, int& anos, int& meses,
                   int& dias);
// amount x pct / 100, or over the net value amount x pct / (100 - pct); to the
// fourth decimal, then to cents with halves up.
rtl::Currency CalcularPercentualValor(bool sobreLiquido, rtl::Currency valor, double percentual);
// "(99) 99999-9999" for 11 digits, "(99) 9999-9999" for 10 (and for an empty
// text); any other length unchanged.
std::string FormatarTelefone(std::string_view digitos);
// EAN-13 check digit of twelve digits.
std::string DigitoEAN13(std::string_view digitos);
bool Par(int64_t n);
std::string RemoverAcentos(std::string_view texto);
// "3 dias atrás", "1 hora atrás", ... or "agora".
std::string TempoDecorrido(rtl::TDateTime de, rtl::TDateTime ate);
inline std::string TextoSe(std::string_view seFalso, std::string_view seVerdadeiro, bool flag) {
    return std::string(flag ? seVerdadeiro : seFalso);
}
// Runs under a remote session: an SSH/remote-desktop session of this system or
// the remote-support tool named in the settings is running.
bool SessaoRemota();

// Tri-state flag: 0 false, 1 true, 2 not yet known.
inline constexpr uint8_t BooleanoIndefinido() { return 2; }
inline constexpr bool BooleanoDefinido(uint8_t b) { return b == 0 || b == 1; }
// "tsNotaFiscalEletronica" -> "Nota FiscalEletronica".
std::string NomeEnumeracao(std::string_view nome);
inline bool CaractereVerdadeiro(char c) { return c == '1' || c == 'S' || c == 'T'; }
inline bool TextoVerdadeiro(std::string_view s) { return !s.empty() && CaractereVerdadeiro(s[0]); }

}  // namespace quarv
