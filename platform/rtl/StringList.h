#pragma once
// TStringList: an ordered list of texts with optional attached objects, the
// name=value conventions, sorting with a duplicates policy, and the comma and
// delimited text forms of the original platform.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exception.h"

namespace rtl {

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
public:
    TStringList() = default;
    TStringList(const TStringList&) = default;
    TStringList& operator=(const TStringList&) = default;
    virtual ~TStringList() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& operator[](int i) const;   // EListError when out of range
    const std::string& Strings(int i) const { return (*this)[i]; }
    void SetStrings(int i, std::string s);
    void* Objects(int i) const;
    void SetObjects(int i, void* obj);

    int Add(std::string s);              // in a sorted list: its sorted place
    int AddObject(std::string s, void* obj);
    void AddStrings(const TStringList& other);
    void Append(std::string s) { Add(std::move(s)); }
    void Insert(int index, std::string s);   // EListError on a sorted list
    void InsertObject(int index, std::string s, void* obj);
    void Delete(int index);
    void Clear();
    void Exchange(int a, int b);
    void Move(int from, int to);
    int IndexOf(std::string_view s) const;       // respects CaseSensitive
    int IndexOfName(std::string_view name) const;
    int IndexOfObject(const void* obj) const;
    bool Find(std::string_view s, int& index) const;   // binary search on a sorted list
    bool Contains(std::string_view s) const { return IndexOf(s) >= 0; }

    // name=value lines (separator NameValueSeparator, default '=').
    std::string Names(int i) const;
    std::string ValueFromIndex(int i) const;
    void SetValueFromIndex(int i, std::string_view value);
    std::string Values(std::string_view name) const;
    // Setting "" deletes the line; a missing name is appended.
    void SetValues(std::string_view name, std::string_view value);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool b);
    TDuplicates Duplicates = TDuplicates::dupIgnore;
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool b);
    void Sort();
    void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

    char Delimiter = ',';
    char QuoteChar = '"';
    char NameValueSeparator = '=';
    bool StrictDelimiter = false;
    std::string LineBreak = "\r\n";

    // Text: lines joined by LineBreak with a trailing break; setting it splits
    // on CR LF, LF or CR.
    std::string Text() const;
    void SetText(std::string_view text);
    std::string CommaText() const;
    void SetCommaText(std::string_view text);
    std::string DelimitedText() const;
    void SetDelimitedText(std::string_view text);

    // Files: read/written in the given encoding (a UTF-8 BOM is skipped on read).
    void LoadFromFile(const std::string& path, TEncoding enc = TEncoding::UTF8);
    void SaveToFile(const std::string& path, TEncoding enc = TEncoding::UTF8) const;

    std::vector<std::string> ToVector() const;

    // Called after every change (the original's OnChange).
    std::function<void()> OnChange;

private:
    struct Item {
        std::string s;
        void* obj = nullptr;
    };
    int compareStrings(std::string_view a, std::string_view b) const;
    void checkIndex(int i) const;
    void changed();
    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
};

}  // namespace rtl
