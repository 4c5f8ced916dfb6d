#pragma once
// Renderers of prepared pages: PDF (fonts embedded) to a file or to memory,
// PNG pages for the preview, and printing through a spooler.
#include <memory>
#include <string>
#include <vector>

#include "platform/report/Pages.h"

namespace report {

struct TPdfInfo {
    std::string Title;
    std::string Author;
    std::string Subject;
    std::string Creator;
    std::string Producer;
    std::string Keywords;
    // "yyyy-mm-ddThh:nn:ss"; empty is the time of rendering. Tests fix it so
    // that the same pages give the same bytes.
    std::string CreationDate;
};

// The height (mm) a text primitive needs at its width, wrapped by words.
double MeasureTextHeight(const TPrimitive& text);
// The width (mm) of a text primitive on one line, unwrapped.
double MeasureTextWidth(const TPrimitive& text);
// Where a wrapped text is cut so that its head fits in `height` mm: the byte
// offset of the first line that does not fit (the text's size when all of
// it fits, 0 when not even the first line does). Tags are kept whole.
size_t FitTextLines(const TPrimitive& text, double height);
// The upright texts that their boxes cut (they are drawn clipped), one
// fault a text naming the report, page, place and text.
std::vector<std::string> CheckTextFit(const TPreparedReport& r);
// The text as pango markup: <b>, <i>, <u> and their ends kept, the rest escaped.
std::string TagsToMarkup(const std::string& text);

// The whole report as a PDF document.
std::string RenderPdf(const TPreparedReport& r, const TPdfInfo& info = {});
void SavePdf(const TPreparedReport& r, const std::string& path, const TPdfInfo& info = {});
// One page as a PNG image at `dpi` dots per inch (white background).
std::string RenderPng(const TPage& page, double dpi = 96);
void SavePng(const TPage& page, const std::string& path, double dpi = 96);

// A print job: the queue ("" = the default printer), copies, the job title,
// raw for data already in the printer's language, and what the printer
// set-up chose; a choice left at its default sends nothing, so the queue's
// own setting holds.
enum class TPrintColor { Default, Color, Monochrome };
enum class TPrintQuality { Default, Draft, Normal, High };
enum class TPrintDuplex { Default, Simplex, LongEdge, ShortEdge };
struct TPrintJob {
    std::string Printer;
    int Copies = 1;
    std::string Title;
    bool Raw = false;
    int FirstPage = 0;         // page range; 0 and 0: every page
    int LastPage = 0;          // 0 after a first page: to the end
    std::string PaperSource;   // the tray as IPP names it ("tray-1", "manual"...); "": the queue's
    bool Collate = true;       // copies of a document one after another
    TPrintColor Color = TPrintColor::Default;
    TPrintQuality Quality = TPrintQuality::Default;
    TPrintDuplex Duplex = TPrintDuplex::Default;
};

// The argument vector of `lp` for a job on a file (no shell ever sees it).
std::vector<std::string> BuildLpArguments(const TPrintJob& job, const std::string& file);

class TSpooler {
public:
    virtual ~TSpooler() = default;
    // Sends the file to the printer; raises EReportError when it fails.
    virtual void PrintFile(const TPrintJob& job, const std::string& file) = 0;
};

// The system's CUPS through `lp`.
class TCupsSpooler : public TSpooler {
public:
    void PrintFile(const TPrintJob& job, const std::string& file) override;
};
TSpooler& DefaultSpooler();

// Writes data to a private temporary file (owner-only folder), spools it and
// removes it again.
void PrintData(const std::string& data, const TPrintJob& job, TSpooler& spooler = DefaultSpooler());
// Renders the report to PDF and prints it.
void PrintReport(const TPreparedReport& r, const TPrintJob& job, TSpooler& spooler = DefaultSpooler());

}  // namespace report
