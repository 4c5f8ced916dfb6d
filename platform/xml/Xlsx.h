#pragma once
// Reading Excel 2007+ workbooks (.xlsx, Office Open XML spreadsheets) on the
// zip and XML layers: the sheets by name, each as a header row and the rows
// below it, every cell value as text.
//
// A cell gives the text the workbook stores: shared and inline strings as
// written (rich-text runs joined), numbers as their stored decimal text
// ("12345678909", "3.5"), booleans "1"/"0", formula cells their cached value.
// Dates stay serial day numbers. Rows that hold no value are left out; a row
// shorter than the header reads as empty text in the missing columns.
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exception.h"

namespace xml {

class EXlsxError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TXlsxSheet {
public:
    const std::string& Name() const { return name_; }
    // The first row's texts, trimmed.
    const std::vector<std::string>& Header() const { return header_; }
    // The rows under the header, in sheet order.
    size_t RowCount() const { return rows_.size(); }
    const std::vector<std::string>& Row(size_t i) const { return rows_.at(i); }
    // The column of a header text (letter case ignored), -1 when absent.
    int ColumnIndex(std::string_view header) const;
    bool HasColumn(std::string_view header) const { return ColumnIndex(header) >= 0; }
    // The cell of a row under a header; EXlsxError when the sheet has no such
    // column ("Coluna 'X' não encontrada na planilha 'Y'").
    const std::string& Cell(size_t row, std::string_view header) const;

private:
    friend class TXlsxWorkbook;
    std::string name_;
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
};

class TXlsxWorkbook {
public:
    // Reads the whole workbook; EXlsxError when the file is not a readable
    // workbook.
    explicit TXlsxWorkbook(const std::string& path);

    // Sheet names in workbook order.
    std::vector<std::string> SheetNames() const;
    bool HasSheet(std::string_view name) const;
    // The sheet of that name (letter case ignored); EXlsxError when absent
    // ("Planilha 'X' não encontrada").
    const TXlsxSheet& Sheet(std::string_view name) const;

private:
    std::vector<TXlsxSheet> sheets_;
};

// "A" -> 0, "Z" -> 25, "AA" -> 26 for the letters at the start of a cell
// reference ("C7" -> 2); -1 when it has none.
int XlsxColumnOfReference(std::string_view reference);

}  // namespace xml
