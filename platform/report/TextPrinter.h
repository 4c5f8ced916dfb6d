#pragma once
// The text-printer page of the dot-matrix layouts: a grid of lines and columns
// filled by position, sent raw to the printer in its character map (ESC/P
// pitch codes, form feed between pages) or shown as text in the preview.
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/Render.h"
#include "platform/rtl/Encoding.h"

namespace report {

enum class TPitch { cpi10, cpi12, cpi17 };

class TTextPage {
public:
    explicit TTextPage(int lines = 66, int columns = 80);

    int Lines() const { return lines_; }
    int Columns() const { return columns_; }
    TPitch Pitch = TPitch::cpi10;
    bool RemoveAccents = false;                      // "Ç" -> "C" before mapping
    rtl::TEncoding CharMap = rtl::TEncoding::CP850;  // the printer's character set

    // Writes text at line and column (1-based, in characters); what passes
    // the right edge is cut. A line beyond the page raises EReportError.
    void Write(int line, int column, std::string_view text);
    // Text in a field of `width` columns, aligned; longer text is cut.
    void WriteField(int line, int column, int width, std::string_view text, TAlign align = TAlign::Left);
    // Starts a new page; the written ones are kept.
    void NewPage();
    int PageCount() const { return static_cast<int>(pages_.size()); }
    void Clear();

    // The pages as UTF-8 text, trailing blanks and blank lines at the page's
    // end dropped, pages separated by a form feed.
    std::string PreviewText() const;
    // Bytes for the printer: reset, pitch, the lines in the character map
    // (CR LF), a form feed after each page.
    std::string RawData() const;

private:
    std::string pageText(const std::vector<std::u32string>& page) const;
    int lines_, columns_;
    std::vector<std::vector<std::u32string>> pages_;
};

// Sends raw printer data to a device file ("/dev/usb/lp0", a path) or, for
// any other name, to that CUPS queue as a raw job.
void SendRaw(const std::string& data, const std::string& target, TSpooler& spooler = DefaultSpooler());

}  // namespace report
