#pragma once
// TREZoInformacao: a value held as the text of a key/value exchange file
// (the card-payment managers' files), with the encodings those files use
// for numbers, amounts, dates, times and bytes. Reading never raises: a text
// that is not of the kind asked reads as zero (or as the text itself).
//
// Encodings:
//   integer     decimal; 0 is an empty text
//   amount      value x 100 rounded half away from zero, at least 3 digits
//               ("1050" is 10.50, "005" is 0.05); 0 is an empty text; read
//               without "," and "." and divided by 100
//   date        "DDMMYYYY" ("DDMMYY" reads with the century of the current
//               year); time "HHNNSS"; date-time "DDMMHHNNSS" (no year: the
//               current one, or the previous one when the day would lie more
//               than a day ahead, as a reply of 31/12 read on 01/01);
//               long date-time "YYYYMMDDHHNNSS"; 0 is an empty text
//   boolean     "1" or "0"
//   bytes       every byte below 32 or above 127 of the Windows-1252 form of
//               the text as "\x" and two upper-case hexadecimal digits
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"

namespace rtl {

class TREZoInformacao {
public:
    TREZoInformacao() = default;
    explicit TREZoInformacao(std::string texto) : texto_(std::move(texto)) {}

    const std::string& AsString() const { return texto_; }
    void SetAsString(std::string v) { texto_ = std::move(v); }
    // The same from a view, reusing the text's storage.
    void AssignString(std::string_view v) { texto_.assign(v.data(), v.size()); }

    int64_t AsInt64() const;
    int AsInteger() const { return static_cast<int>(AsInt64()); }
    void SetAsInteger(int64_t v);

    double AsFloat() const;
    void SetAsFloat(double v);

    // `hoje` is the day the texts without century or year are read on.
    TDateTime AsDate(TDateTime hoje = Now()) const;
    void SetAsDate(TDateTime v);
    TDateTime AsTime() const;
    void SetAsTime(TDateTime v);
    TDateTime AsTimeStamp(TDateTime agora = Now()) const;
    void SetAsTimeStamp(TDateTime v);
    TDateTime AsTimeStampSQL() const;
    void SetAsTimeStampSQL(TDateTime v);

    bool AsBoolean() const { return texto_ == "1"; }
    void SetAsBoolean(bool v) { texto_ = v ? "1" : "0"; }

    // Text (UTF-8) <-> the escaped form.
    std::string AsBinary() const;
    void SetAsBinary(std::string_view texto);

private:
    std::string texto_;
};

// The escaped form of a text and back (a malformed escape stays as it is).
std::string EscaparBytes(std::string_view texto);
std::string DesescaparBytes(std::string_view escapado);

}  // namespace rtl
