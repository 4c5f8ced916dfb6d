#pragma once
// Exports of prepared reports beside PDF and the prepared format: HTML (the
// pages with every object in its place), CSV and XLSX (the texts as rows and
// columns), plain text and the dot-matrix text form (the texts on a
// character grid), RTF (rows of tab-separated texts, a page break between
// pages) and JPEG (one picture per page).
#include <string>
#include <vector>

#include "platform/report/Pages.h"

namespace report {

enum class TExportFormat { Prepared, Pdf, Html, Csv, Text, Xlsx, Rtf, Jpeg, Matricial };

struct TExportFilter {
    TExportFormat Format;
    const char* Description;   // as the save dialog shows it, "Página HTML (*.html)"
    const char* Extension;     // without the dot
};

// Every format, the prepared one first, in the order of the save dialog.
const std::vector<TExportFilter>& ExportFilters();
// "Relatório preparado (*.qrp)|*.qrp|Arquivos PDF (*.pdf)|*.pdf|..."
std::string ExportDialogFilter();
// The format a file name asks for by its extension (ignoring case); the
// prepared format for an unknown one.
TExportFormat ExportFormatOf(const std::string& path);

// The texts of a page in rows (top to bottom) of cells (left to right): texts
// whose tops lie within a millimetre of each other share a row.
struct TExportCell {
    double X = 0, Right = 0;
    std::string Text;
    TAlign Align = TAlign::Left;
    bool Bold = false;
};
using TExportRow = std::vector<TExportCell>;
std::vector<std::pair<double, TExportRow>> ExportRows(const TPage& page);

std::string ExportHtml(const TPreparedReport& r);
// Fields separated by ";", quoted when they hold ";", a quote or a line break;
// UTF-8 with its byte-order mark, CR LF line ends; pages follow each other.
std::string ExportCsv(const TPreparedReport& r);
// The character grid: 17 characters an inch across, 6 lines an inch down.
std::string ExportText(const TPreparedReport& r);
// The same grid as printer bytes (condensed pitch, accents removed, CP850,
// a form feed after each page), for a dot-matrix printer.
std::string ExportMatricial(const TPreparedReport& r);
std::string ExportRtf(const TPreparedReport& r, const std::string& creator = {});
// One sheet, the pages' rows one after another; texts that read as Brazilian
// amounts ("1.234,56") become numbers.
void ExportXlsx(const TPreparedReport& r, const std::string& path);
// One page as a JPEG picture.
std::string RenderJpeg(const TPage& page, double dpi = 150, int quality = 90);

// Writes the report in the format. JPEG writes page 1 to the path and page
// n to "<name>_<n>.jpg" beside it. Raises EReportError when nothing can be
// written (no pages, a folder that cannot be written).
void ExportReport(const TPreparedReport& r, TExportFormat format, const std::string& path);

}  // namespace report
