#pragma once
// INI files: sections in brackets, "key=value" lines, ";" comments.
//
// TIniFile works like the Windows profile routines: every read and every write
// goes to the file itself, so two objects on one path see each other's writes
// at once; UpdateFile has nothing left to do. Each write replaces the file
// atomically (a temporary file in the same folder, renamed over it) and
// creates the folder when it is missing. TMemIniFile keeps the whole text in
// memory and writes it back only on UpdateFile.
//
// Section and key names compare without regard to case and surrounding
// blanks; values lose their surrounding blanks. Booleans are written "1"/"0"
// and read as "not 0"; floats are written with the Brazilian settings and read
// with either "," or "." as the decimal separator; dates, times and integers
// that do not convert read as the default.
//
// A file is read in the encoding given (Windows-1252 unless told), except a
// file that begins with a UTF-8 BOM or whose bytes are UTF-8 throughout with
// some character beyond ASCII: it reads as UTF-8, and a rewrite keeps the
// encoding it was found in.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"

namespace rtl {

class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

class IniDocument;

// The typed reads and writes over a document of sections; the kinds below say
// where the document lives.
class TCustomIniFile {
public:
    explicit TCustomIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;
    virtual ~TCustomIniFile() = default;

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view ident,
                           std::string_view def) const;
    // Raises EIniFileException when the text cannot be stored (a line break in
    // a name or value, "=" in a key) or the file cannot be written.
    void WriteString(std::string_view section, std::string_view ident, std::string_view value);

    // Decimal or hexadecimal ("0x1F", "$1F"); anything else reads as def.
    int ReadInteger(std::string_view section, std::string_view ident, int def) const;
    void WriteInteger(std::string_view section, std::string_view ident, int value);
    bool ReadBool(std::string_view section, std::string_view ident, bool def) const;
    void WriteBool(std::string_view section, std::string_view ident, bool value);
    double ReadFloat(std::string_view section, std::string_view ident, double def) const;
    void WriteFloat(std::string_view section, std::string_view ident, double value);
    TDateTime ReadDate(std::string_view section, std::string_view ident, TDateTime def) const;
    TDateTime ReadDateTime(std::string_view section, std::string_view ident, TDateTime def) const;
    TDateTime ReadTime(std::string_view section, std::string_view ident, TDateTime def) const;
    void WriteDate(std::string_view section, std::string_view ident, TDateTime value);
    void WriteDateTime(std::string_view section, std::string_view ident, TDateTime value);
    void WriteTime(std::string_view section, std::string_view ident, TDateTime value);

    // The key names of a section, the section names, and the section's
    // "key=value" lines; each replaces the list's contents.
    void ReadSection(std::string_view section, TStringList& keys) const;
    void ReadSections(TStringList& sections) const;
    void ReadSectionValues(std::string_view section, TStringList& values) const;
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view ident);
    // Several keys of one section written (a value) or deleted (none) in one
    // change of the document: a process killed meanwhile leaves the file with
    // all of them or none.
    void WriteValues(std::string_view section,
                     const std::vector<std::pair<std::string, std::optional<std::string>>>& values);
    virtual void UpdateFile() = 0;

    // A section exists when it has at least one key.
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;

protected:
    void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }
    // Calls f with the current document.
    virtual void readDocument(const std::function<void(const IniDocument&)>& f) const = 0;
    // Lets f change the document and keeps the change when f returns true;
    // `creates` says whether a missing file may come into being.
    virtual void changeDocument(bool creates, const std::function<bool(IniDocument&)>& f) = 0;

private:
    std::string fileName_;
};

// Straight to the file, as the Windows profile routines. Values written in
// single or double quotes read without them.
class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(std::string fileName, TEncoding encoding = TEncoding::Windows1252);

    TEncoding Encoding() const { return encoding_; }
    void UpdateFile() override {}

protected:
    void readDocument(const std::function<void(const IniDocument&)>& f) const override;
    void changeDocument(bool creates, const std::function<bool(IniDocument&)>& f) override;
    // A file of which some keys are not read: filtersKeys says so, readsKey
    // which, by its value too (a key left out reads as absent; a change still
    // keeps it).
    virtual bool filtersKeys() const { return false; }
    virtual bool readsKey(const std::string& section, const std::string& key, const std::string& value) const {
        (void)section;
        (void)key;
        (void)value;
        return true;
    }

private:
    friend class TOverlayIniFile;
    TEncoding encoding_;
};

// A file read once, when the object is made, and then read from memory by
// TIniFile's rules (values in quotes read without them; a file that cannot be
// read reads as empty): for a reader that asks many keys of one file. It
// writes nothing: a change raises EIniFileException.
class TSnapshotIniFile : public TCustomIniFile {
public:
    explicit TSnapshotIniFile(std::string fileName, TEncoding encoding = TEncoding::Windows1252);
    ~TSnapshotIniFile() override;
    void UpdateFile() override {}

protected:
    void readDocument(const std::function<void(const IniDocument&)>& f) const override;
    void changeDocument(bool creates, const std::function<bool(IniDocument&)>& f) override;

private:
    std::unique_ptr<IniDocument> doc_;
};

// A shared file (machine-wide settings) with a file of the user's over it.
// Reads look in the user's file first, then in the shared one. A change goes
// to the user's file, whoever runs the program (root included): the shared
// file is the administrator's, written by hand or by a window that writes it
// alone, and one user's values never reach the other users of the machine.
// A key deleted only from the user's file still reads from the shared one.
class TOverlayIniFile : public TCustomIniFile {
public:
    TOverlayIniFile(std::string sharedFileName, std::string userFileName,
                    TEncoding encoding = TEncoding::Windows1252);

    const std::string& UserFileName() const { return userFileName_; }
    void UpdateFile() override {}

protected:
    void readDocument(const std::function<void(const IniDocument&)>& f) const override;
    void changeDocument(bool creates, const std::function<bool(IniDocument&)>& f) override;
    // Whether a key of the shared file, of that value, is read; one left out
    // reads as the user's value, or as absent.
    virtual bool readsShared(const std::string& section, const std::string& key, const std::string& value) const {
        (void)section;
        (void)key;
        (void)value;
        return true;
    }

private:
    std::string userFileName_;
    TEncoding encoding_;
};

// Kept in memory: loaded from the file (when it exists) on creation or from a
// text given with SetStrings, written to the file by UpdateFile only.
class TMemIniFile : public TCustomIniFile {
public:
    explicit TMemIniFile(std::string fileName = {}, TEncoding encoding = TEncoding::Windows1252);
    ~TMemIniFile() override;

    TEncoding Encoding() const { return encoding_; }
    bool CaseSensitive() const;
    void SetCaseSensitive(bool b);

    // Writes the text to FileName (atomically); raises EIniFileException.
    void UpdateFile() override;

    // The whole text as lines, and replacing it from lines or from a text.
    void GetStrings(TStringList& lines) const;
    void SetStrings(const TStringList& lines);
    void SetText(std::string_view text);
    std::string Text() const;
    void Clear();
    // Points the object at another file; with reload the text is read from it.
    void Rename(std::string fileName, bool reload);

protected:
    void readDocument(const std::function<void(const IniDocument&)>& f) const override;
    void changeDocument(bool creates, const std::function<bool(IniDocument&)>& f) override;

private:
    void load();

    TEncoding encoding_;
    bool bom_ = false;   // the file began with a UTF-8 BOM: written back so
    bool utf8_ = false;  // the file was UTF-8 without a BOM: written back so
    std::unique_ptr<IniDocument> doc_;
};

}  // namespace rtl
