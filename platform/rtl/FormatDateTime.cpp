// Date and time to text and back, with the rules of the original platform.
#include <cstring>
#include <string>

#include "platform/rtl/Format.h"

namespace rtl {

namespace {

// Only a to z change, so punctuation and the bytes of multi-byte characters pass through as they
// are.
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// at must not exceed s.size(): the subtraction is unsigned and would wrap round to a huge length,
// and the loop would then read past the end.
bool startsNoCase(std::string_view s, size_t at, std::string_view word) {
    if (s.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (upperAscii(s[at + i]) != upperAscii(word[i])) return false;
    return true;
}

class DateFormatter {
public:
    // The settings are held by reference, so they must outlive the formatter. One object serves
    // one value and one Run, because the result is moved out at the end.
    DateFormatter(TDateTime d, const TFormatSettings& fs) : d_(d), fs_(fs) {}

    std::string Run(std::string_view mask) {
        // An empty mask prints the same as "C": the short date, then the time unless it is
        // midnight.
        append(mask.empty() ? std::string_view("C") : mask);
        // out_ is a member, so a plain return would copy it; the move hands the buffer over
        // instead.
        return std::move(out_);
    }

private:
    // digits is a minimum width, not a limit: 5 with 2 digits gives "05", while 14 with 1 digit
    // still gives "14".
    void number(int value, int digits) {
        std::string s = std::to_string(value);
        if (static_cast<int>(s.size()) < digits) out_.append(digits - s.size(), '0');
        out_ += s;
    }

    // Decoding waits until a mask element needs it and then happens once; nested formats reuse the
    // same fields.
    void date() {
        if (!dateDecoded_) DecodeDate(d_, year_, month_, day_);
        dateDecoded_ = true;
    }

    void time() {
        if (!timeDecoded_) DecodeTime(d_, hour_, min_, sec_, msec_);
        timeDecoded_ = true;
    }

    // Nested formats (ddddd, c, t ...) expand one level deep, as the platform does.
    void append(std::string_view f) {
        // The caller's mask runs at level 1 and a format from the settings at level 2. Anything
        // deeper adds no text, which stops endless recursion when a setting such as
        // ShortDateFormat itself contains "ddddd" or "c".
        if (level_ >= 2) return;
        ++level_;
        // Both variables belong to this one call, so a nested format starts without knowing about
        // an hour or a 12-hour marker in the mask around it.
        char lastToken = ' ';
        bool use12Hour = false;
        size_t i = 0;
        while (i < f.size()) {
            // starter keeps the case as written, for literals and for measuring runs; token is the
            // upper-case form used to choose the element.
            const char starter = f[i++];
            char token = upperAscii(starter);
            if (token >= 'A' && token <= 'Z') {
                // In "h:mm:ss mm" the first mm follows H and becomes N, which is then stored as
                // lastToken, so the second mm is a month again. Separators and quoted text leave
                // lastToken alone, but any other letter replaces it.
                if (token == 'M' && lastToken == 'H') token = 'N';
                lastToken = token;
            }
            // Returns the length of the run, including the character already taken, and moves i
            // past it. The match is case-sensitive, so "Dd" counts as two runs of one.
            auto count = [&] {
                size_t j = i;
                while (j < f.size() && f[j] == starter) ++j;
                const int n = static_cast<int>(j - i) + 1;
                i = j;
                return n;
            };
            switch (token) {
            case 'Y': {
                const int n = count();
                date();
                // One or two letters give the year within its century, 2024 as "24"; three or more
                // give at least four digits, so year 1 prints as "0001".
                if (n <= 2)
                    number(year_ % 100, 2);
                else
                    number(year_, 4);
                break;
            }
            case 'M': {
                const int n = count();
                date();
                // For digits n is the minimum width, so March is "3" with m and "03" with mm. The
                // name tables count from zero, hence month_ - 1 and the test that keeps month 0
                // from indexing before the table.
                if (n <= 2)
                    number(month_, n);
                else if (month_ >= 1)
                    out_ += n == 3 ? fs_.ShortMonthNames[month_ - 1] : fs_.LongMonthNames[month_ - 1];
                break;
            }
            case 'D': {
                const int n = count();
                if (n <= 2) {
                    date();
                    number(day_, n);
                } else if (n == 3) {
                    // DayOfWeek counts from 1 and the name tables from 0.
                    out_ += fs_.ShortDayNames[DayOfWeek(d_) - 1];
                } else if (n == 4) {
                    out_ += fs_.LongDayNames[DayOfWeek(d_) - 1];
                } else if (n == 5) {
                    append(fs_.ShortDateFormat);
                } else {
                    append(fs_.LongDateFormat);
                }
                break;
            }
            case 'H': {
                const int n = count();
                time();
                // A 12-hour marker further on (before the next hour, outside quotes)
                // makes this hour a 12-hour one.
                bool quoted = false;
                // The search starts after this hour's letters. An unquoted A ends it whether or
                // not it begins a marker, and so does the next hour, which makes its own search.
                // In "hh 'am/pm'" the marker is quoted, so 14 stays 14.
                for (size_t p = i; p < f.size(); ++p) {
                    const char c = f[p];
                    if ((c == 'A' || c == 'a') && !quoted) {
                        if (startsNoCase(f, p, "AM/PM") || startsNoCase(f, p, "A/P") ||
                            startsNoCase(f, p, "AMPM"))
                            use12Hour = true;
                        break;
                    }
                    if (c == 'H' || c == 'h') break;
                    if (c == '\'' || c == '"') quoted = !quoted;
                }
                int h = hour_;
                // Midnight becomes 12, noon stays 12 and 14 becomes 2. The flag remains set for
                // later hours in the same format.
                if (use12Hour) {
                    if (h == 0)
                        h = 12;
                    else if (h > 12)
                        h -= 12;
                }
                // Runs longer than two letters are treated as two, so "hhh" prints like "hh";
                // minutes and seconds follow the same rule.
                number(h, n > 2 ? 2 : n);
                break;
            }
            case 'N': {
                const int n = count();
                time();
                number(min_, n > 2 ? 2 : n);
                break;
            }
            case 'S': {
                const int n = count();
                time();
                number(sec_, n > 2 ? 2 : n);
                break;
            }
            case 'T': {
                const int n = count();
                append(n == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat);
                break;
            }
            case 'Z': {
                const int n = count();
                time();
                // This is the whole count of milliseconds, not a decimal fraction: 45 prints as
                // "45" with z and as "045" with zzz.
                number(msec_, n > 3 ? 3 : n);
                break;
            }
            case 'A': {
                time();
                // i is already past the A, so p points back at it, and each branch advances i by
                // the length of its word less one. "AAAA" has to be tried before "AAA", which is
                // its prefix.
                const size_t p = i - 1;
                if (startsNoCase(f, p, "AM/PM")) {
                    // The text is copied from the mask and so keeps its case: for "am/pm" at 14:07
                    // the two characters at p + 3 give "pm".
                    out_.append(f.substr(hour_ >= 12 ? p + 3 : p, 2));
                    i += 4;
                    // Hours that come after the marker also need the 12-hour clock: at 14:07
                    // "am/pm h" gives "pm 2".
                    use12Hour = true;
                } else if (startsNoCase(f, p, "A/P")) {
                    out_.append(f.substr(hour_ >= 12 ? p + 2 : p, 1));
                    i += 2;
                    use12Hour = true;
                } else if (startsNoCase(f, p, "AMPM")) {
                    // Without the slash the wording comes from the settings, not from the mask.
                    out_ += hour_ < 12 ? fs_.TimeAMString : fs_.TimePMString;
                    i += 3;
                    use12Hour = true;
                } else if (startsNoCase(f, p, "AAAA")) {
                    out_ += fs_.LongDayNames[DayOfWeek(d_) - 1];
                    i += 3;
                } else if (startsNoCase(f, p, "AAA")) {
                    out_ += fs_.ShortDayNames[DayOfWeek(d_) - 1];
                    i += 2;
                } else {
                    out_ += starter;
                }
                break;
            }
            case 'C': {
                // The run is consumed but its length is ignored, so "ccc" prints the same as "c".
                count();
                append(fs_.ShortDateFormat);
                time();
                // Milliseconds are not tested, so a moment less than one second after midnight
                // prints as a date alone.
                if (hour_ != 0 || min_ != 0 || sec_ != 0) {
                    out_ += ' ';
                    append(fs_.LongTimeFormat);
                }
                break;
            }
            case '/':
                // A NUL separator in the settings means that nothing is printed here.
                if (fs_.DateSeparator != '\0') out_ += fs_.DateSeparator;
                break;
            case ':':
                if (fs_.TimeSeparator != '\0') out_ += fs_.TimeSeparator;
                break;
            case '\'':
            case '"': {
                // Only the same kind of quote closes the text, so one kind can enclose the other.
                // Without a closing quote the text runs to the end of the mask: "'sem fim" gives
                // "sem fim".
                const size_t start = i;
                while (i < f.size() && f[i] != starter) ++i;
                out_.append(f.substr(start, i - start));
                if (i < f.size()) ++i;
                break;
            }
            default:
                // Unknown letters, blanks and punctuation are copied unchanged, as are the bytes
                // of multi-byte characters, one at a time.
                out_ += starter;
            }
        }
        // Pairs with the increment above; the early return at the depth limit comes before that
        // increment, so the count stays balanced.
        --level_;
    }

    TDateTime d_;
    const TFormatSettings& fs_;
    std::string out_;
    int level_ = 0;
    bool dateDecoded_ = false, timeDecoded_ = false;
    // Meaningful only after date() or time() has run; until then they are all zero.
    int year_ = 0, month_ = 0, day_ = 0, hour_ = 0, min_ = 0, sec_ = 0, msec_ = 0;
};

// ---- text to date and time ----

class Scanner {
public:
    // The text is viewed, not copied, and must outlive the scanner. Number, Char and Word first
    // skip spaces; when they return false they have consumed nothing else, so the caller can try
    // another reading.
    explicit Scanner(std::string_view s) : s_(s) {}

    bool AtEnd() const { return pos_ >= s_.size(); }

    void Blanks() {
        while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    }

    // Up to four digits (the reading stops once the number reaches 1000).
    bool Number(int& value, int& digits) {
        Blanks();
        size_t i = pos_;
        int n = 0;
        // The limit also keeps n at 9999 or less, so it cannot overflow. In "20240305" the reading
        // stops after 2024 and leaves "0305". Leading zeros do not raise n, so they do not use up
        // the limit.
        while (i < s_.size() && s_[i] >= '0' && s_[i] <= '9' && n < 1000) {
            n = n * 10 + (s_[i] - '0');
            ++i;
        }
        if (i == pos_) return false;
        // The length is reported apart from the value because scanDate must tell "24", a short
        // year, from "0024", the year 24.
        digits = static_cast<int>(i - pos_);
        pos_ = i;
        value = n;
        return true;
    }

    bool Char(char c) {
        Blanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool Word(std::string_view w) {
        Blanks();
        // An empty word must fail, or an empty AM or PM text in the settings would match at every
        // position.
        if (w.empty() || !startsNoCase(s_, pos_, w)) return false;
        pos_ += w.size();
        return true;
    }

private:
    std::string_view s_;
    size_t pos_ = 0;
};

enum class DateOrder { MDY, DMY, YMD };

// The first of these letters found in the format decides: "dd/mm/yyyy" gives DMY at its first d. A
// format with none of them counts as MDY.
DateOrder dateOrder(std::string_view fmt) {
    for (char c : fmt) {
        switch (upperAscii(c)) {
        case 'E':
        case 'Y':
            return DateOrder::YMD;
        case 'M':
            return DateOrder::MDY;
        case 'D':
            return DateOrder::DMY;
        default:
            break;
        }
    }
    return DateOrder::MDY;
}

bool scanDate(Scanner& sc, TDateTime& out, const TFormatSettings& fs) {
    const DateOrder order = dateOrder(fs.ShortDateFormat);
    int n1, n2, n3, l1, l2, l3;
    int y, m, d;
    // The first separator is required and must be the one in the settings, so "05-03-2024" fails
    // when that is '/'.
    if (!(sc.Number(n1, l1) && sc.Char(fs.DateSeparator) && sc.Number(n2, l2))) return false;
    // The third number is optional, but once a second separator has been read it must follow:
    // "05/03/" fails.
    if (sc.Char(fs.DateSeparator)) {
        if (!sc.Number(n3, l3)) return false;
        int yearLen;
        switch (order) {
        case DateOrder::MDY:
            y = n3, yearLen = l3, m = n1, d = n2;
            break;
        case DateOrder::DMY:
            y = n3, yearLen = l3, m = n2, d = n1;
            break;
        default:
            y = n1, yearLen = l1, m = n2, d = n3;
            break;
        }
        // With a current year of 2024 and a window of 50 the base is 1974: "24" becomes 1924,
        // falls below the base and moves to 2024, while "99" stays 1999. With a window of 0
        // nothing moves, and "99" is 2099.
        if (yearLen <= 2) {
            // Two-digit years fall in the window of TwoDigitYearCenturyWindow
            // years before the current year.
            const int centuryBase = YearOf(Date()) - fs.TwoDigitYearCenturyWindow;
            y += centuryBase / 100 * 100;
            if (fs.TwoDigitYearCenturyWindow > 0 && y < centuryBase) y += 100;
        }
    } else {
        y = YearOf(Date());
        if (order == DateOrder::MDY)
            d = n2, m = n1;
        else
            m = n2, d = n1;
    }
    // One closing separator is tolerated, as in "05/03/2024/". Skipping the blanks lets the
    // caller's AtEnd succeed, or leaves the scanner at the start of a time.
    sc.Char(fs.DateSeparator);
    sc.Blanks();
    return TryEncodeDate(y, m, d, out);
}

// Tries the words from the settings before the English ones. baseHour is what gets added to the
// hour, and it stays unchanged when no marker is found.
bool scanAmPm(Scanner& sc, const TFormatSettings& fs, int& baseHour) {
    if (sc.Word(fs.TimeAMString) || sc.Word("AM")) {
        baseHour = 0;
        return true;
    }
    if (sc.Word(fs.TimePMString) || sc.Word("PM")) {
        baseHour = 12;
        return true;
    }
    return false;
}

bool scanTime(Scanner& sc, TDateTime& out, const TFormatSettings& fs) {
    // -1 stands for no marker yet. One may come before the hour, as in "PM 1:15", or after the
    // time, but a second one is left unread and fails the caller's AtEnd.
    int baseHour = -1, junk;
    if (scanAmPm(sc, fs, baseHour)) sc.Blanks();
    int hour, min = 0, sec = 0, msec = 0;
    if (!sc.Number(hour, junk)) return false;
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(min, junk)) return false;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(sec, junk)) return false;
            // The digits are taken as a count of milliseconds, so "14:07:09,5" means 5 ms. A
            // decimal separator with no digits after it is an error.
            if (sc.Char(fs.DecimalSeparator) && !sc.Number(msec, junk)) return false;
        }
    }
    if (baseHour < 0) scanAmPm(sc, fs, baseHour);
    if (baseHour >= 0) {
        // With a marker the hour must be 1 to 12. Turning 12 into 0 before adding the base makes
        // 12:00 am hour 0 and 12:30 PM hour 12, while 2:07 PM becomes hour 14.
        if (hour == 0 || hour > 12) return false;
        if (hour == 12) hour = 0;
        hour += baseHour;
    }
    sc.Blanks();
    return TryEncodeTime(hour, min, sec, msec, out);
}

// In a negative value the fraction still counts forward from midnight, so it is subtracted: day -1
// at 06:00 is -1 - 0.25 = -1.25, whereas adding would give -0.75.
TDateTime combine(TDateTime date, TDateTime time) { return date >= 0 ? date + time : date - time; }

// Being noreturn, it must throw on every path; callers return their result straight after it.
[[noreturn]] void invalid(std::string_view s, const char* what) {
    throw EConvertError("'" + std::string(s) + "' não é " + what);
}

}  // namespace

std::string FormatDateTime(std::string_view mask, TDateTime d, const TFormatSettings& fs) {
    return DateFormatter(d, fs).Run(mask);
}

std::string DateToStr(TDateTime d, const TFormatSettings& fs) {
    return FormatDateTime(fs.ShortDateFormat, d, fs);
}

std::string TimeToStr(TDateTime d, const TFormatSettings& fs) {
    return FormatDateTime(fs.LongTimeFormat, d, fs);
}

std::string DateTimeToStr(TDateTime d, const TFormatSettings& fs) {
    return FormatDateTime("c", d, fs);
}

bool TryStrToDate(std::string_view s, TDateTime& out, const TFormatSettings& fs) {
    Scanner sc(s);
    TDateTime d;
    // Leftover text is a failure, so a date followed by a time is refused here. out is assigned
    // only after both checks and keeps its old value on failure.
    if (!scanDate(sc, d, fs) || !sc.AtEnd()) return false;
    out = d;
    return true;
}

TDateTime StrToDate(std::string_view s, const TFormatSettings& fs) {
    TDateTime d;
    if (!TryStrToDate(s, d, fs)) invalid(s, "uma data válida");
    return d;
}

TDateTime StrToDateDef(std::string_view s, TDateTime def, const TFormatSettings& fs) {
    TDateTime d;
    return TryStrToDate(s, d, fs) ? d : def;
}

bool TryStrToTime(std::string_view s, TDateTime& out, const TFormatSettings& fs) {
    Scanner sc(s);
    TDateTime t;
    if (!scanTime(sc, t, fs) || !sc.AtEnd()) return false;
    out = t;
    return true;
}

TDateTime StrToTime(std::string_view s, const TFormatSettings& fs) {
    TDateTime t;
    if (!TryStrToTime(s, t, fs)) invalid(s, "uma hora válida");
    return t;
}

bool TryStrToDateTime(std::string_view s, TDateTime& out, const TFormatSettings& fs) {
    Scanner sc(s);
    TDateTime d, t = 0;
    // A date that was read commits the text: what follows must be a time, with no second try. If
    // no date can be read, sc may already have moved past a number, as with "14:07", so the time
    // is parsed afresh from s.
    if (scanDate(sc, d, fs)) {
        if (!sc.AtEnd() && !scanTime(sc, t, fs)) return false;
        if (!sc.AtEnd()) return false;
        out = combine(d, t);
        return true;
    }
    // A time alone is a time on day 0.
    return TryStrToTime(s, out, fs);
}

TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs) {
    TDateTime d;
    if (!TryStrToDateTime(s, d, fs)) invalid(s, "uma data e hora válida");
    return d;
}

TDateTime StrToDateTimeDef(std::string_view s, TDateTime def, const TFormatSettings& fs) {
    TDateTime d;
    return TryStrToDateTime(s, d, fs) ? d : def;
}

}  // namespace rtl
