/*
 * Keeps an ordered list of strings, each with an untyped object pointer, and converts it to and
 * from line text, delimited text and files. Edits go to one vector of items, after which OnChange
 * is fired; loading a whole text suspends that event and fires it once at the end. When the list
 * is sorted, additions find their place by binary search and edits that name a position are mostly
 * refused, because searching depends on the order. Sorting and searching share one comparison, so
 * a change of case sensitivity sorts the list again.
 */
#include "platform/rtl/StringList.h"

#include <algorithm>

#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace rtl {

namespace {

[[noreturn]] void sortedListError() {
    throw EListError("Operação não permitida em lista ordenada");
}

// The cast matters where char is signed: bytes of multi-byte characters, 0x80 and up, would be
// negative and pass for blanks. NUL is not counted as blank.
bool isBlank(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }

// The quoted field starting at s[p] (s[p] is the quote): doubled quotes stand
// for one; p ends after the closing quote. An unterminated field runs to the
// end of the text.
std::string extractQuoted(std::string_view s, size_t& p, char quote) {
    std::string out;
    ++p;
    while (p < s.size()) {
        if (s[p] == quote) {
            // Two quotes in a row are data, one alone closes the field: "a""b" yields a"b, with p
            // just after the last quote.
            if (p + 1 < s.size() && s[p + 1] == quote) {
                out += quote;
                p += 2;
                continue;
            }
            ++p;
            return out;
        }
        out += s[p++];
    }
    return out;
}

std::string quotedField(std::string_view s, char quote) {
    std::string out;
    out.reserve(s.size() + 2);
    out += quote;
    for (char c : s) {
        if (c == quote) out += quote;
        out += c;
    }
    out += quote;
    return out;
}

// OnChange is held back while a whole text is being taken in, and fired once.
class ChangeBatch {
public:
    // The handler is moved aside and then explicitly emptied, since a moved-from std::function has
    // no specified content. A batch opened inside another saves an empty handler and so fires
    // nothing.
    explicit ChangeBatch(std::function<void()>& handler) : handler_(handler), saved_(std::move(handler)) {
        handler_ = nullptr;
    }
    ~ChangeBatch() {
        // Put back before it is called, so the handler runs on a list whose events work again.
        // Being in the destructor, this also happens when the work in between throws.
        handler_ = std::move(saved_);
        if (handler_) handler_();
    }

private:
    std::function<void()>& handler_;
    std::function<void()> saved_;
};

// A field is quoted when it holds the quote, the delimiter or (unless the
// delimiter is strict) a blank or control character. A single empty line is
// written as two quotes.
std::string joinDelimited(const TStringList& list, char delimiter, char quote, bool strict) {
    // Without this, a list of one empty line would give an empty text, which reads back as no
    // lines at all.
    if (list.Count() == 1 && list[0].empty()) return std::string(2, quote);
    std::string out;
    for (int i = 0; i < list.Count(); ++i) {
        const std::string& s = list[i];
        const bool needsQuotes = std::any_of(s.begin(), s.end(), [&](char c) {
            return c == quote || c == delimiter || (!strict && isBlank(c));
        });
        if (i > 0) out += delimiter;
        // A quote inside a field forces quoting and is doubled there: a"b is written "a""b".
        out += needsQuotes ? quotedField(s, quote) : s;
    }
    return out;
}

// Fields split on the delimiter; a field starting with the quote runs to the
// closing quote. Unless the delimiter is strict, blanks and control characters
// also end a field and are skipped around fields. A trailing delimiter adds an
// empty field.
void splitDelimited(TStringList& list, std::string_view text, char delimiter, char quote,
                    bool strict) {
    // Set up before Clear, so that neither the emptying nor the single additions fire the event.
    ChangeBatch batch(list.OnChange);
    list.Clear();
    size_t p = 0;
    const size_t n = text.size();
    auto skipBlanks = [&] {
        if (!strict)
            while (p < n && isBlank(text[p])) ++p;
    };
    skipBlanks();
    while (p < n) {
        std::string field;
        if (text[p] == quote) {
            field = extractQuoted(text, p, quote);
        } else {
            const size_t start = p;
            while (p < n && text[p] != delimiter && (strict || !isBlank(text[p]))) ++p;
            field = std::string(text.substr(start, p - start));
        }
        // Goes through Add, so a sorted list orders the fields and applies its rule for duplicates
        // instead of keeping the order of the text.
        list.Add(std::move(field));
        skipBlanks();
        if (p < n && text[p] == delimiter) {
            // The loop stops at the end of the text, so the empty field after a last delimiter is
            // added here: "a," gives "a" and "".
            if (p + 1 == n) list.Add(std::string());
            ++p;
            skipBlanks();
        }
    }
}

}  // namespace

const std::string& TStringList::operator[](int i) const {
    checkIndex(i);
    return items_[i].s;
}

void TStringList::checkIndex(int i) const {
    if (i < 0 || i >= Count())
        throw EListError("Índice da lista fora dos limites (" + std::to_string(i) + ")");
}

void TStringList::changed() {
    if (OnChange) OnChange();
}

// Sort, Find and the look-ups by name all compare through here; a different rule in one of them
// would make binary search miss lines that are present.
int TStringList::compareStrings(std::string_view a, std::string_view b) const {
    return caseSensitive_ ? CompareStr(a, b) : CompareText(a, b);
}

void TStringList::SetStrings(int i, std::string s) {
    // A new text could belong elsewhere in the order, so a sorted list refuses it before anything
    // else is checked.
    if (sorted_) sortedListError();
    checkIndex(i);
    items_[i].s = std::move(s);
    changed();
}

void* TStringList::Objects(int i) const {
    checkIndex(i);
    return items_[i].obj;
}

void TStringList::SetObjects(int i, void* obj) {
    checkIndex(i);
    items_[i].obj = obj;
    changed();
}

int TStringList::Add(std::string s) { return AddObject(std::move(s), nullptr); }

int TStringList::AddObject(std::string s, void* obj) {
    int index = Count();
    // Find leaves in index the place where s belongs, which the insertion below uses. On an
    // unsorted list it is not called: the line goes to the end, and Duplicates plays no part.
    if (sorted_ && Find(s, index)) {
        // The index of the line already there is returned; that line keeps its own object and the
        // new one is not stored.
        if (Duplicates == TDuplicates::dupIgnore) return index;
        if (Duplicates == TDuplicates::dupError)
            throw EListError("Lista de strings não permite duplicatas");
    }
    items_.insert(items_.begin() + index, Item{std::move(s), obj});
    changed();
    return index;
}

void TStringList::AddStrings(const TStringList& other) {
    // Inserting into the vector while walking it would invalidate the loop's iterators, so a list
    // added to itself is copied first.
    if (&other == this) {
        const TStringList copy(other);
        AddStrings(copy);
        return;
    }
    for (const auto& item : other.items_) AddObject(item.s, item.obj);
}

void TStringList::Insert(int index, std::string s) { InsertObject(index, std::move(s), nullptr); }

void TStringList::InsertObject(int index, std::string s, void* obj) {
    if (sorted_) sortedListError();
    // An index equal to Count is accepted and appends.
    if (index < 0 || index > Count())
        throw EListError("Índice da lista fora dos limites (" + std::to_string(index) + ")");
    items_.insert(items_.begin() + index, Item{std::move(s), obj});
    changed();
}

void TStringList::Delete(int index) {
    checkIndex(index);
    items_.erase(items_.begin() + index);
    changed();
}

void TStringList::Clear() {
    // Clearing an empty list changes nothing and fires no event.
    if (items_.empty()) return;
    items_.clear();
    changed();
}

void TStringList::Exchange(int a, int b) {
    checkIndex(a);
    checkIndex(b);
    std::swap(items_[a], items_[b]);
    changed();
}

void TStringList::Move(int from, int to) {
    if (from == to) return;
    if (sorted_) sortedListError();
    // Both indexes are checked before the item is taken out, so a bad one leaves the list intact.
    checkIndex(from);
    checkIndex(to);
    Item item = std::move(items_[from]);
    items_.erase(items_.begin() + from);
    // The target counts positions after the removal: moving 0 to 2 in A B C D gives B C A D.
    items_.insert(items_.begin() + to, std::move(item));
    changed();
}

int TStringList::IndexOf(std::string_view s) const {
    if (sorted_) {
        int index;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (compareStrings(items_[i].s, s) == 0) return i;
    return -1;
}

int TStringList::IndexOfName(std::string_view name) const {
    // Scans from the start even on a sorted list, because the order is that of whole lines, not of
    // names. Lines without a separator are passed over, and the first match wins.
    for (int i = 0; i < Count(); ++i) {
        const std::string& s = items_[i].s;
        const size_t p = s.find(NameValueSeparator);
        if (p != std::string::npos && compareStrings(std::string_view(s).substr(0, p), name) == 0)
            return i;
    }
    return -1;
}

int TStringList::IndexOfObject(const void* obj) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[i].obj == obj) return i;
    return -1;
}

// On a sorted list: binary search; index is the first match when duplicates
// are accepted, else a match, or the place where s would go. On an unsorted
// list: the first match, or Count.
bool TStringList::Find(std::string_view s, int& index) const {
    if (!sorted_) {
        // IndexOf calls back into Find just for sorted lists, so the two do not recurse here.
        index = IndexOf(s);
        if (index >= 0) return true;
        index = Count();
        return false;
    }
    bool found = false;
    int lo = 0, hi = Count() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = compareStrings(items_[mid].s, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // With duplicates refused, any match will do: lo = mid with hi = mid - 1 ends the
                // loop. With duplicates accepted the search goes on to the left: for b in a b b c
                // it hits 1, then rules out 0 and ends with lo at 1.
                if (Duplicates != TDuplicates::dupAccept) lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

std::string TStringList::Names(int i) const {
    const std::string& s = (*this)[i];
    const size_t p = s.find(NameValueSeparator);
    // Split at the first separator, as in ValueFromIndex: with "=" as separator, "a=b=c" has the
    // name "a" and the value "b=c".
    return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStringList::ValueFromIndex(int i) const {
    const std::string& s = (*this)[i];
    const size_t p = s.find(NameValueSeparator);
    return p == std::string::npos ? std::string() : s.substr(p + 1);
}

void TStringList::SetValueFromIndex(int i, std::string_view value) {
    // An empty value removes the line rather than storing a name with nothing after it.
    if (value.empty()) {
        Delete(i);
        return;
    }
    std::string line = Names(i) + NameValueSeparator + std::string(value);
    if (sorted_) {
        // A sorted list keeps its order: the line moves to its new place.
        Item old = items_[i];
        // Erased directly rather than through Delete, so no event is fired while the line is
        // missing.
        items_.erase(items_.begin() + i);
        try {
            AddObject(std::move(line), old.obj);
        } catch (...) {
            // AddObject throws when the new line is a forbidden duplicate; the old line then
            // returns to its place and the caller sees the list unchanged.
            items_.insert(items_.begin() + i, std::move(old));
            throw;
        }
    } else {
        SetStrings(i, std::move(line));
    }
}

std::string TStringList::Values(std::string_view name) const {
    const int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::SetValues(std::string_view name, std::string_view value) {
    const int i = IndexOfName(name);
    if (value.empty()) {
        // Removing a name that is not there does nothing and fires no event.
        if (i >= 0) Delete(i);
        return;
    }
    std::string line = std::string(name) + NameValueSeparator + std::string(value);
    if (i < 0)
        Add(std::move(line));
    else if (sorted_)
        SetValueFromIndex(i, value);
    else
        SetStrings(i, std::move(line));
}

void TStringList::SetSorted(bool b) {
    if (b == sorted_) return;
    // Sorted before the flag is set, since the flag promises an order that binary search relies
    // on. Switching it off leaves the lines where they are.
    if (b) Sort();
    sorted_ = b;
}

void TStringList::SetCaseSensitive(bool b) {
    if (b == caseSensitive_) return;
    caseSensitive_ = b;
    if (sorted_) Sort();
}

void TStringList::Sort() {
    // Stable, so lines that compare equal, such as those differing in case alone, keep their
    // relative order. Objects travel with their lines.
    std::stable_sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) {
        return compareStrings(a.s, b.s) < 0;
    });
    changed();
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
    // The comparison sees indexes into this list, so sort a permutation.
    std::vector<int> order(items_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (int i : order) sorted.push_back(std::move(items_[i]));
    items_ = std::move(sorted);
    changed();
}

std::string TStringList::Text() const {
    std::string out;
    for (const auto& item : items_) {
        out += item.s;
        // The last line gets its break too, and SetText adds no empty line for it, so "a" and "b"
        // come back as two lines.
        out += LineBreak;
    }
    return out;
}

void TStringList::SetText(std::string_view text) {
    ChangeBatch batch(OnChange);
    items_.clear();
    size_t p = 0;
    while (p < text.size()) {
        const size_t start = p;
        while (p < text.size() && text[p] != '\r' && text[p] != '\n') ++p;
        Add(std::string(text.substr(start, p - start)));
        // A CR, an LF or the pair CR LF ends one line, so "a\r\n\r\nb" gives "a", "" and "b".
        if (p < text.size() && text[p] == '\r') ++p;
        if (p < text.size() && text[p] == '\n') ++p;
    }
}

std::string TStringList::CommaText() const { return joinDelimited(*this, ',', '"', false); }

void TStringList::SetCommaText(std::string_view text) { splitDelimited(*this, text, ',', '"', false); }

std::string TStringList::DelimitedText() const {
    return joinDelimited(*this, Delimiter, QuoteChar, StrictDelimiter);
}

void TStringList::SetDelimitedText(std::string_view text) {
    splitDelimited(*this, text, Delimiter, QuoteChar, StrictDelimiter);
}

void TStringList::LoadFromFile(const std::string& path, TEncoding enc) {
    std::string bytes = ReadFileBytes(path);
    std::string_view view(bytes);
    // A UTF-8 byte order mark outranks the encoding asked for and is kept out of the first line.
    if (view.substr(0, 3) == "\xEF\xBB\xBF") {
        view.remove_prefix(3);
        enc = TEncoding::UTF8;
    }
    if (enc == TEncoding::UTF8)
        SetText(view);
    else
        SetText(ToUtf8(view, enc));
}

void TStringList::SaveToFile(const std::string& path, TEncoding enc) const {
    const std::string text = Text();
    WriteFileBytes(path, enc == TEncoding::UTF8 ? text : FromUtf8(text, enc), true);
}

std::vector<std::string> TStringList::ToVector() const {
    std::vector<std::string> out;
    out.reserve(items_.size());
    // Copies the strings alone, in list order; the object pointers are left out.
    for (const auto& item : items_) out.push_back(item.s);
    return out;
}

}  // namespace rtl
