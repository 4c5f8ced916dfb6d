/*
 * Fills grids of UTF-32 characters by position and turns them into preview text or printer bytes.
 * Write reaches the newest page only, so NewPage ends writing on the one before it. Both outputs
 * build their pages through pageText and drop the same trailing blanks; SendRaw then delivers
 * finished bytes to a path or a spooler.
 */
#include "platform/report/TextPrinter.h"

#include "platform/report/Expression.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace report {

TTextPage::TTextPage(int lines, int columns) : lines_(lines), columns_(columns) {
    // Checked before NewPage, which converts both sizes to unsigned: -1 would ask for a huge page.
    if (lines < 1 || columns < 1) throw EReportError("Página de texto sem linhas ou colunas");
    NewPage();
}

void TTextPage::NewPage() { pages_.emplace_back(static_cast<size_t>(lines_), std::u32string(columns_, U' ')); }

// The fresh page keeps pages_ from being left empty, which Write needs for pages_.back().
void TTextPage::Clear() {
    pages_.clear();
    NewPage();
}

void TTextPage::Write(int line, int column, std::string_view text) {
    if (line < 1 || line > lines_)
        throw EReportError("Linha " + std::to_string(line) + " fora da página de " + std::to_string(lines_) + " linhas");
    std::u32string& row = pages_.back()[static_cast<size_t>(line - 1)];
    std::u32string t = rtl::ToUtf32(text);
    for (size_t i = 0; i < t.size(); ++i) {
        // A column below 1 clips on the left: at column -1 the first two characters give c = -2
        // and -1 and are skipped, and the third lands in column 1.
        long c = column - 1 + static_cast<long>(i);
        if (c < 0) continue;
        if (c >= columns_) break;
        char32_t ch = t[i];
        row[static_cast<size_t>(c)] = (ch < 32) ? U' ' : ch;   // no control codes from data
    }
}

void TTextPage::WriteField(int line, int column, int width, std::string_view text, TAlign align) {
    std::string cut = rtl::Copy(text, 1, width);
    // Left-aligned text gets no padding, so a shorter value leaves whatever already stood in the
    // rest of the field.
    std::string padded = align == TAlign::Right    ? rtl::PadLeft(cut, width)
                         : align == TAlign::Center ? rtl::PadCenter(cut, width)
                                                   : cut;
    Write(line, column, padded);
}

std::string TTextPage::pageText(const std::vector<std::u32string>& page) const {
    std::vector<std::string> rows;
    for (auto& r : page) {
        size_t end = r.find_last_not_of(U' ');
        rows.push_back(end == std::u32string::npos ? std::string() : rtl::FromUtf32(r.substr(0, end + 1)));
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string out;
    for (auto& r : rows) out += r + "\n";
    return out;
}

std::string TTextPage::PreviewText() const {
    std::string out;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (i) out += "\f";
        out += pageText(pages_[i]);
    }
    return out;
}

std::string TTextPage::RawData() const {
    std::string out = "\x1b@";   // reset
    switch (Pitch) {
    case TPitch::cpi10: out += "\x1bP\x12"; break;
    case TPitch::cpi12: out += "\x1bM\x12"; break;
    case TPitch::cpi17: out += "\x1bP\x0f"; break;
    }
    for (auto& page : pages_) {
        std::string text = pageText(page);
        if (RemoveAccents) text = rtl::RemoveAccents(text);
        std::string bytes = rtl::FromUtf8(text, CharMap, rtl::Unmappable::Replace);
        for (char c : bytes) {
            if (c == '\n') out += "\r\n";
            else out += c;
        }
        // Even a blank page, whose text is empty, adds its form feed.
        out += "\f";
    }
    return out;
}

void SendRaw(const std::string& data, const std::string& target, TSpooler& spooler) {
    if (target.empty()) throw EReportError("Impressora não informada");
    // A slash anywhere makes the target a path, so a queue name containing one never reaches the
    // spooler.
    if (target.find('/') != std::string::npos) {
        try {
            rtl::WriteFileBytes(target, data);
        } catch (const rtl::Exception& e) {
            throw EReportError("Não foi possível imprimir em " + target + ": " + e.what());
        }
        return;
    }
    TPrintJob job;
    job.Printer = target;
    job.Raw = true;
    PrintData(data, job, spooler);
}

}  // namespace report
