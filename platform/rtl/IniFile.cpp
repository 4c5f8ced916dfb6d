/*
 * Reads and writes INI files through IniDocument, which holds the text as lines plus an index of
 * sections. The typed methods of TCustomIniFile come down to readDocument and changeDocument,
 * where each class decides which document is used. TIniFile parses the file afresh on each call
 * and rewrites it under a FolderLock; TOverlayIniFile lays a user file over a shared one and
 * writes to the user file alone; TSnapshotIniFile parses once and refuses changes; TMemIniFile
 * changes its copy in memory until UpdateFile stores it. Text is UTF-8 in memory, and readIniText
 * and writeIniText convert it at the edge.
 */
#include "platform/rtl/IniFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace rtl {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

// The text of an INI file as lines. Lines nobody changes are written back as
// they were read, so comments, blank lines and the order survive every write.
class IniDocument {
public:
    // Windows profile files read a value in matching quotes without them.
    IniDocument(bool caseSensitive, bool stripQuotes)
        : caseSensitive_(caseSensitive), stripQuotes_(stripQuotes) {}

    bool CaseSensitive() const { return caseSensitive_; }
    // The index keys are folded by this mode, so they must be rebuilt with it or lookups would
    // miss. With case ignored, [A] and [a] become one name and the first of them answers.
    void SetCaseSensitive(bool b) {
        caseSensitive_ = b;
        reindex();
    }

    void Parse(std::string_view text) {
        preamble_.clear();
        sections_.clear();
        touchedKeys_.clear();
        erasedSections_.clear();
        size_t p = 0;
        while (p < text.size()) {
            const size_t start = p;
            while (p < text.size() && text[p] != '\r' && text[p] != '\n') ++p;
            addLine(text.substr(start, p - start));
            // CR, LF and CRLF each end one line, since the CR and the LF are skipped in turn. A
            // break at the very end adds no empty line, because the loop then stops.
            if (p < text.size() && text[p] == '\r') ++p;
            if (p < text.size() && text[p] == '\n') ++p;
        }
        reindex();
    }

    // Each line ends in CRLF whatever the text had, so the first write turns an LF file into a
    // CRLF one and gives the last line a break.
    std::string Serialize() const {
        std::string out;
        for (const auto& line : preamble_) out.append(line.raw).append("\r\n");
        for (const auto& sec : sections_) {
            out.append(sec.header).append("\r\n");
            for (const auto& line : sec.lines) out.append(line.raw).append("\r\n");
        }
        return out;
    }

    // The value of the first matching key of the first matching section.
    const std::string* Find(std::string_view section, std::string_view key) const {
        // Only the first section of a name is searched; a repeated one further down stays in the
        // text but never answers. The pointer returned goes into the document and is good until
        // its next change.
        const Section* sec = findSection(section);
        if (!sec) return nullptr;
        const std::string k = Trim(key);
        for (const auto& line : sec->lines)
            if (line.isKey && same(line.key, k)) return &line.value;
        return nullptr;
    }

    // Quotes come off here and not in Find. def is used just when the key is absent: "k=" reads as
    // an empty text.
    std::string Read(std::string_view section, std::string_view key, std::string_view def) const {
        const std::string* v = Find(section, key);
        return v ? value(*v) : std::string(def);
    }

    void Keys(std::string_view section, TStringList& out) const {
        out.Clear();
        if (const Section* sec = findSection(section))
            for (const auto& line : sec->lines)
                if (line.isKey) out.Add(line.key);
    }

    void Values(std::string_view section, TStringList& out) const {
        out.Clear();
        if (const Section* sec = findSection(section))
            for (const auto& line : sec->lines)
                if (line.isKey) out.Add(line.key + "=" + value(line.value));
    }

    void Set(std::string_view section, std::string_view key, std::string_view value) {
        touchedKeys_.emplace_back(Trim(section), Trim(key));
        Section* sec = findSection(section);
        if (!sec) {
            Section s;
            s.name = Trim(section);
            s.header = "[" + s.name + "]";
            sections_.push_back(std::move(s));
            // Appending shifts no earlier position, so one new entry keeps the index right without
            // a reindex(). sec is taken after push_back because the vector may have moved its
            // elements.
            index_.emplace(fold(section), sections_.size() - 1);
            sec = &sections_.back();
        }
        const std::string k = Trim(key);
        for (auto& line : sec->lines) {
            if (line.isKey && same(line.key, k)) {
                // value is trimmed just as addLine would do on reading it back, while raw keeps
                // the spaces given. The key keeps the spelling in the file: setting HOST over
                // "Host=a" writes "Host=b".
                line.value = Trim(value);
                line.raw = line.key + "=" + std::string(value);
                return;
            }
        }
        // A new key goes after the last non-blank line of the section.
        size_t at = sec->lines.size();
        while (at > 0 && Trim(sec->lines[at - 1].raw).empty()) --at;
        // With the lines "a=1" and a blank one, at goes from 2 to 1, so the key lands before the
        // blank line that parts this section from the next.
        Line line;
        line.isKey = true;
        line.key = k;
        line.value = Trim(value);
        line.raw = line.key + "=" + std::string(value);
        sec->lines.insert(sec->lines.begin() + static_cast<long>(at), std::move(line));
    }

    // Takes out each section of that name, repeated ones too, together with its comments. Later
    // positions shift, hence the reindex(). The result tells changeDocument whether there is
    // anything to write.
    bool EraseSection(std::string_view section) {
        erasedSections_.push_back(Trim(section));
        const std::string fs = fold(section);
        const size_t before = sections_.size();
        std::erase_if(sections_, [&](const Section& s) { return fold(s.name) == fs; });
        if (sections_.size() == before) return false;
        reindex();
        return true;
    }

    // Works on the first section of the name, as Find does, but removes each repeat of the key
    // there; otherwise a second "k=" line would come to light in place of the first.
    bool DeleteKey(std::string_view section, std::string_view key) {
        touchedKeys_.emplace_back(Trim(section), Trim(key));
        Section* sec = findSection(section);
        if (!sec) return false;
        const std::string k = Trim(key);
        return std::erase_if(sec->lines, [&](const Line& l) { return l.isKey && same(l.key, k); }) > 0;
    }

    void Sections(TStringList& out) const {
        out.Clear();
        // A position that the index does not name belongs to a repeated section and is left out:
        // [A], [B], [a] with case ignored gives A and B.
        for (size_t i = 0; i < sections_.size(); ++i) {
            auto it = index_.find(fold(sections_[i].name));
            if (it != index_.end() && it->second == i) out.Add(sections_[i].name);
        }
    }

    void Clear() {
        preamble_.clear();
        sections_.clear();
        index_.clear();
    }

    // The keys set or deleted and the sections erased since the text was
    // parsed.
    const std::vector<std::pair<std::string, std::string>>& TouchedKeys() const { return touchedKeys_; }
    const std::vector<std::string>& ErasedSections() const { return erasedSections_; }

    // Every key of every section with its value as stored (quotes kept).
    void ForEach(const std::function<void(const std::string&, const std::string&, const std::string&)>& f) const {
        // Repeated sections are visited too, unlike in Find. Keys standing before the first header
        // sit in preamble_ and are not reported.
        for (const auto& sec : sections_)
            for (const auto& line : sec.lines)
                if (line.isKey) f(sec.name, line.key, line.value);
    }

private:
    // raw is what gets written; key and value are the trimmed parts that lookups use. A change to
    // one side must be made to the other, or the file and the reads disagree.
    struct Line {
        std::string raw;
        bool isKey = false;
        std::string key, value;
    };
    struct Section {
        std::string name, header;
        std::vector<Line> lines;
    };

    std::string value(const std::string& v) const {
        // Takes off one pair at most, so "'a'" in double quotes keeps its single ones. The size
        // test leaves a lone quote character as it is.
        if (stripQuotes_ && v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            return v.substr(1, v.size() - 2);
        return v;
    }

    bool same(std::string_view a, std::string_view b) const {
        return caseSensitive_ ? a == b : SameText(a, b);
    }

    // Shapes the keys of index_. Whatever is stored or looked up there must pass through here, so
    // that " Host " and "HOST" meet when case is ignored.
    std::string fold(std::string_view s) const {
        return caseSensitive_ ? Trim(s) : AnsiUpperCase(Trim(s));
    }

    void addLine(std::string_view raw) {
        const std::string t = Trim(raw);
        if (!t.empty() && t[0] == '[') {
            // The name ends at the first closing bracket: "[A] ; x" gives A. Without one, the rest
            // of the line is the name.
            const size_t close = t.find(']');
            Section s;
            s.name = Trim(std::string_view(t).substr(1, close == std::string::npos ? std::string::npos : close - 1));
            s.header = std::string(raw);
            sections_.push_back(std::move(s));
            return;
        }
        Line line;
        line.raw = std::string(raw);
        // The first = splits the line, so "a = b = c" has the key a and the value "b = c". A line
        // without =, or one that starts with ;, is kept just as text.
        const size_t eq = t.find('=');
        if (!t.empty() && t[0] != ';' && eq != std::string::npos) {
            line.isKey = true;
            line.key = Trim(std::string_view(t).substr(0, eq));
            line.value = Trim(std::string_view(t).substr(eq + 1));
        }
        (sections_.empty() ? preamble_ : sections_.back().lines).push_back(std::move(line));
    }

    void reindex() {
        index_.clear();
        for (size_t i = 0; i < sections_.size(); ++i) {
            // emplace leaves an entry that is already there, so the first of several equal names
            // wins.
            index_.emplace(fold(sections_[i].name), i);
        }
    }

    const Section* findSection(std::string_view name) const {
        auto it = index_.find(fold(name));
        return it == index_.end() ? nullptr : &sections_[it->second];
    }
    Section* findSection(std::string_view name) {
        return const_cast<Section*>(std::as_const(*this).findSection(name));
    }

    bool caseSensitive_;
    bool stripQuotes_;
    std::vector<std::pair<std::string, std::string>> touchedKeys_;
    std::vector<std::string> erasedSections_;
    std::vector<Line> preamble_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> index_;   // first section of each name
};

namespace {

// Whether bytes of a file that has no BOM are UTF-8: some character beyond
// ASCII, and every sequence a UTF-8 one (a Windows-1252 text with accents
// almost never is: "ção" there is E7 E3 6F).
bool looksUtf8(std::string_view bytes) {
    // Pure ASCII answers false, as it reads the same in Windows-1252 and UTF-8; a later write then
    // uses the encoding the caller gave.
    const bool beyondAscii =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && IsValidUtf8(bytes);
}

// Text of the file in UTF-8 ("" when it does not exist); a UTF-8 BOM wins over
// the given encoding and is remembered so that a rewrite keeps it. A file
// without a BOM whose bytes are UTF-8 (what an editor of today writes by
// default) reads as UTF-8 whatever the encoding given, and *utf8 says so,
// so that a rewrite keeps its encoding too.
std::string readIniText(const std::string& fileName, TEncoding enc, bool* hadBom = nullptr, bool* utf8 = nullptr) {
    if (hadBom) *hadBom = false;
    if (utf8) *utf8 = false;
    if (!FileExists(fileName)) return std::string();
    std::string bytes = ReadFileBytes(fileName);
    // With a BOM, *utf8 stays false; hadBom is enough, since writeIniText then writes UTF-8
    // whatever enc is.
    if (std::string_view(bytes).substr(0, Bom.size()) == Bom) {
        if (hadBom) *hadBom = true;
        return bytes.substr(Bom.size());
    }
    if (enc == TEncoding::UTF8) return bytes;
    if (looksUtf8(bytes)) {
        if (utf8) *utf8 = true;
        return bytes;
    }
    return ToUtf8(bytes, enc);
}

// The file's folder, made when missing; false when it is missing and may not be made.
bool prepareFolder(const std::string& fileName, bool create) {
    const std::string folder = ExtractFileDir(fileName);
    // A name without a folder means the current one, which needs no making.
    if (folder.empty() || DirectoryExists(folder)) return true;
    if (!create) return false;
    if (!ForceDirectories(folder)) throw EIniFileException("Não foi possível gravar em " + fileName);
    return true;
}

void writeIniText(const std::string& fileName, TEncoding enc, bool bom, const std::string& text) {
    try {
        if (bom)
            WriteFileBytes(fileName, std::string(Bom) + text, true);
        else
            WriteFileBytes(fileName, enc == TEncoding::UTF8 ? text : FromUtf8(text, enc, Unmappable::Translit), true);
    } catch (const EInOutError& e) {
        throw EIniFileException("Não foi possível gravar em " + fileName + ": " + e.Message());
    }
}

// Serialises read-modify-write cycles on the files of one folder, between
// processes and threads alike (flock on the folder itself).
class FolderLock {
public:
    // Each object opens its own descriptor, and flock treats those as rivals even inside one
    // process. That keeps threads apart, and it is also why a thread holding one lock must not
    // take a second on the same folder: it would wait for itself.
    explicit FolderLock(const std::string& fileName) {
        std::string folder = ToNativePath(ExtractFileDir(fileName));
        if (folder.empty()) folder = ".";
        // O_CLOEXEC keeps the descriptor out of programs started by exec, which could otherwise
        // hold the lock on after the close here.
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);   // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

void checkNames(std::string_view section, std::string_view ident, std::string_view value) {
    // A line break would let a value start new lines, sections or keys.
    if (hasLineBreak(section) || hasLineBreak(ident) || hasLineBreak(value))
        throw EIniFileException("Seção, chave ou valor com quebra de linha não pode ser gravado no arquivo INI");
    // "a=b" written as a key would read back as the key a.
    if (ident.find('=') != std::string_view::npos)
        throw EIniFileException("Nome de chave inválido no arquivo INI: " + std::string(ident));
}

bool parseHex(std::string_view s, int& out) {
    // Eight digits fill 32 bits, so v cannot overflow. "1F" gives 1 * 16 + 15 = 31, and "FFFFFFFF"
    // becomes -1 in the int. On failure out is not written.
    if (s.empty() || s.size() > 8) return false;
    unsigned v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// ---- TCustomIniFile ----

std::string TCustomIniFile::ReadString(std::string_view section, std::string_view ident,
                                       std::string_view def) const {
    std::string v;
    // The value is copied inside the callback because the document may exist only while
    // readDocument runs.
    readDocument([&](const IniDocument& doc) { v = doc.Read(section, ident, def); });
    return v;
}

void TCustomIniFile::WriteString(std::string_view section, std::string_view ident,
                                 std::string_view value) {
    checkNames(section, ident, value);
    changeDocument(true, [&](IniDocument& doc) {
        doc.Set(section, ident, value);
        return true;
    });
}

void TCustomIniFile::ReadSection(std::string_view section, TStringList& keys) const {
    readDocument([&](const IniDocument& doc) { doc.Keys(section, keys); });
}

void TCustomIniFile::ReadSections(TStringList& sections) const {
    readDocument([&](const IniDocument& doc) { doc.Sections(sections); });
}

void TCustomIniFile::ReadSectionValues(std::string_view section, TStringList& values) const {
    readDocument([&](const IniDocument& doc) { doc.Values(section, values); });
}

void TCustomIniFile::EraseSection(std::string_view section) {
    changeDocument(false, [&](IniDocument& doc) { return doc.EraseSection(section); });
}

void TCustomIniFile::DeleteKey(std::string_view section, std::string_view ident) {
    changeDocument(false, [&](IniDocument& doc) { return doc.DeleteKey(section, ident); });
}

void TCustomIniFile::WriteValues(std::string_view section,
                                 const std::vector<std::pair<std::string, std::optional<std::string>>>& values) {
    // Names and values are all checked before the first change, so one bad entry leaves the file
    // as it was.
    for (const auto& [ident, value] : values) checkNames(section, ident, value ? *value : std::string());
    changeDocument(true, [&](IniDocument& doc) {
        for (const auto& [ident, value] : values) {
            // An empty optional deletes the key. The changes share one document, so a TIniFile
            // reads and writes its file once for the whole list.
            if (value) doc.Set(section, ident, *value);
            else doc.DeleteKey(section, ident);
        }
        return true;
    });
}

bool TCustomIniFile::ValueExists(std::string_view section, std::string_view ident) const {
    bool found = false;
    readDocument([&](const IniDocument& doc) { found = doc.Find(section, ident) != nullptr; });
    return found;
}

int TCustomIniFile::ReadInteger(std::string_view section, std::string_view ident, int def) const {
    const std::string s = ReadString(section, ident, "");
    int v;
    // "0x1F" and "$1F" both read as 31. Bad digits after a prefix give def, without a try as
    // decimal.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        return parseHex(std::string_view(s).substr(2), v) ? v : def;
    if (s.size() > 1 && s[0] == '$') return parseHex(std::string_view(s).substr(1), v) ? v : def;
    return StrToIntDef(s, def);
}

void TCustomIniFile::WriteInteger(std::string_view section, std::string_view ident, int value) {
    WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(std::string_view section, std::string_view ident, bool def) const {
    // A number other than 0 counts as true; def travels as 1 or 0 and comes back when the text is
    // not an integer.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(std::string_view section, std::string_view ident, double def) const {
    const std::string s = ReadString(section, ident, "");
    double v;
    if (s.empty()) return def;
    // The current settings go first because WriteFloat writes with them; text they refuse gets a
    // second try in the invariant form.
    if (TryStrToFloat(s, v, FormatSettings())) return v;
    if (TryStrToFloat(s, v, InvariantFormatSettings())) return v;
    return def;
}

void TCustomIniFile::WriteFloat(std::string_view section, std::string_view ident, double value) {
    WriteString(section, ident, FloatToStr(value, FormatSettings()));
}

TDateTime TCustomIniFile::ReadDate(std::string_view section, std::string_view ident, TDateTime def) const {
    return StrToDateDef(ReadString(section, ident, ""), def);
}

TDateTime TCustomIniFile::ReadDateTime(std::string_view section, std::string_view ident,
                                       TDateTime def) const {
    return StrToDateTimeDef(ReadString(section, ident, ""), def);
}

TDateTime TCustomIniFile::ReadTime(std::string_view section, std::string_view ident, TDateTime def) const {
    TDateTime t;
    return TryStrToTime(ReadString(section, ident, ""), t) ? t : def;
}

void TCustomIniFile::WriteDate(std::string_view section, std::string_view ident, TDateTime value) {
    WriteString(section, ident, DateToStr(value));
}

void TCustomIniFile::WriteDateTime(std::string_view section, std::string_view ident, TDateTime value) {
    WriteString(section, ident, DateTimeToStr(value));
}

void TCustomIniFile::WriteTime(std::string_view section, std::string_view ident, TDateTime value) {
    WriteString(section, ident, TimeToStr(value));
}

bool TCustomIniFile::SectionExists(std::string_view section) const {
    // Goes by keys, so a section with a header and comments alone counts as missing.
    TStringList keys;
    ReadSection(section, keys);
    return keys.Count() > 0;
}

// ---- TIniFile ----

TIniFile::TIniFile(std::string fileName, TEncoding encoding)
    : TCustomIniFile(std::move(fileName)), encoding_(encoding) {}

// A file that cannot be read reads as empty, as the profile routines do; a
// change to it raises instead, so that it is never replaced by a blank file.
void TIniFile::readDocument(const std::function<void(const IniDocument&)>& f) const {
    IniDocument doc(false, true);
    try {
        // If reading throws, Parse is not reached and doc stays empty. Parsing on each call picks
        // up what other processes wrote in between.
        doc.Parse(readIniText(FileName(), encoding_));
    } catch (const EInOutError&) {
    }
    // Filtering builds a second document with just the keys readsKey accepts; comments, and
    // sections left without keys, do not reach f.
    if (!filtersKeys()) return f(doc);
    IniDocument lidas(false, true);
    doc.ForEach([&](const std::string& s, const std::string& k, const std::string& v) {
        if (readsKey(s, k, v)) lidas.Set(s, k, v);
    });
    f(lidas);
}

void TIniFile::changeDocument(bool creates, const std::function<bool(IniDocument&)>& f) {
    // The folder must exist before FolderLock can open it. When it is missing and creates is
    // false, there is nothing to change.
    if (!prepareFolder(FileName(), creates)) return;
    // Taken before the read and held until after the write, so that no other holder of the lock
    // can store a change in between that this write would undo.
    FolderLock lock(FileName());
    bool bom = false, utf8 = false;
    IniDocument doc(false, true);
    try {
        doc.Parse(readIniText(FileName(), encoding_, &bom, &utf8));
    } catch (const EInOutError& e) {
        throw EIniFileException("Não foi possível ler " + FileName() + ": " + e.Message());
    }
    // When f returns false the file is left alone. utf8 and bom carry over the encoding found on
    // reading, so a rewrite does not convert the file.
    if (f(doc)) writeIniText(FileName(), utf8 ? TEncoding::UTF8 : encoding_, bom, doc.Serialize());
}

// ---- TOverlayIniFile ----

TOverlayIniFile::TOverlayIniFile(std::string sharedFileName, std::string userFileName, TEncoding encoding)
    : TCustomIniFile(std::move(sharedFileName)), userFileName_(std::move(userFileName)), encoding_(encoding) {}

void TOverlayIniFile::readDocument(const std::function<void(const IniDocument&)>& f) const {
    IniDocument doc(false, true), shared(false, true), user(false, true);
    try {
        shared.Parse(readIniText(FileName(), encoding_));
    } catch (const EInOutError&) {
    }
    // Shared keys go in first and user keys after them, so Set lets the user's value win: Port=80
    // shared and Port=81 in the user file read as 81. A missing or unreadable file counts as
    // empty.
    shared.ForEach([&](const std::string& s, const std::string& k, const std::string& v) {
        if (readsShared(s, k, v)) doc.Set(s, k, v);
    });
    try {
        user.Parse(readIniText(userFileName_, encoding_));
    } catch (const EInOutError&) {
    }
    user.ForEach([&](const std::string& s, const std::string& k, const std::string& v) { doc.Set(s, k, v); });
    f(doc);
}

// Deleting a key or section removes just the user's entry, so a shared value that readsShared
// accepts shows again on the next read.
void TOverlayIniFile::changeDocument(bool creates, const std::function<bool(IniDocument&)>& f) {
    // The shared file is the administrator's: it is never written here, even
    // by a process that could (root, or a user of its folder's group).
    TIniFile(userFileName_, encoding_).changeDocument(creates, f);
}

// ---- TSnapshotIniFile ----

TSnapshotIniFile::TSnapshotIniFile(std::string fileName, TEncoding encoding)
    : TCustomIniFile(std::move(fileName)), doc_(std::make_unique<IniDocument>(false, true)) {
    try {
        doc_->Parse(readIniText(FileName(), encoding));
    } catch (const EInOutError&) {
    }
}

// Defined here, where IniDocument is a complete type, because unique_ptr needs that to delete it.
TSnapshotIniFile::~TSnapshotIniFile() = default;

void TSnapshotIniFile::readDocument(const std::function<void(const IniDocument&)>& f) const { f(*doc_); }

void TSnapshotIniFile::changeDocument(bool, const std::function<bool(IniDocument&)>&) {
    // Throws before f runs, even for deleting a key that does not exist.
    throw EIniFileException("Arquivo INI aberto somente para leitura: " + FileName());
}

// ---- TMemIniFile ----

TMemIniFile::TMemIniFile(std::string fileName, TEncoding encoding)
    : TCustomIniFile(std::move(fileName)), encoding_(encoding), doc_(std::make_unique<IniDocument>(false, false)) {
    // An empty name makes a document that lives in memory alone until Rename gives it one. Unlike
    // in TSnapshotIniFile, an EInOutError from reading leaves the constructor.
    if (!FileName().empty()) load();
}

void TMemIniFile::load() { doc_->Parse(readIniText(FileName(), encoding_, &bom_, &utf8_)); }

TMemIniFile::~TMemIniFile() = default;

bool TMemIniFile::CaseSensitive() const { return doc_->CaseSensitive(); }
void TMemIniFile::SetCaseSensitive(bool b) { doc_->SetCaseSensitive(b); }

// This document was built with stripQuotes false, so values come back with their quotes.
void TMemIniFile::readDocument(const std::function<void(const IniDocument&)>& f) const { f(*doc_); }

// f's result is not needed, as nothing is written until UpdateFile.
void TMemIniFile::changeDocument(bool, const std::function<bool(IniDocument&)>& f) { f(*doc_); }

void TMemIniFile::UpdateFile() {
    if (FileName().empty()) throw EIniFileException("Arquivo INI sem nome não pode ser gravado");
    prepareFolder(FileName(), true);
    FolderLock lock(FileName());
    // Writes the whole document over the file with the encoding flags remembered by load();
    // SetText, SetStrings and Clear do not alter them.
    writeIniText(FileName(), utf8_ ? TEncoding::UTF8 : encoding_, bom_, doc_->Serialize());
}

void TMemIniFile::GetStrings(TStringList& lines) const { lines.SetText(doc_->Serialize()); }

void TMemIniFile::SetStrings(const TStringList& lines) { doc_->Parse(lines.Text()); }

void TMemIniFile::SetText(std::string_view text) { doc_->Parse(text); }

std::string TMemIniFile::Text() const { return doc_->Serialize(); }

void TMemIniFile::Clear() { doc_->Clear(); }

// Without reload the document and its encoding flags stay, so the next UpdateFile stores the same
// text under the new name. With reload the unsaved changes are replaced by what the new file
// holds.
void TMemIniFile::Rename(std::string fileName, bool reload) {
    SetFileName(std::move(fileName));
    if (reload) load();
}

}  // namespace rtl
