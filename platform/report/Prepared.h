#pragma once
// Prepared reports saved to a file and loaded again (the preview's "Salvar
// Relatório" and "Abrir Relatório"): an XML document of the pages and their
// primitives, pictures in base64.
#include <string>
#include <string_view>

#include "platform/report/Pages.h"

namespace report {

std::string SavePreparedToString(const TPreparedReport& r);
// Raises EReportError for a text that is not a saved report.
TPreparedReport LoadPreparedFromString(std::string_view xml);
void SavePreparedToFile(const TPreparedReport& r, const std::string& path);
TPreparedReport LoadPreparedFromFile(const std::string& path);

}  // namespace report
