#pragma once
// For tests of printouts: a spooler that keeps the print jobs instead of
// printing, and the text runs of prepared pages. Include only from
// *_test.cpp files and test helpers.
#include <string>
#include <vector>

#include "platform/report/Pages.h"
#include "platform/report/Render.h"

namespace report::teste {

struct TSpoolerTeste : TSpooler {
    std::vector<TPrintJob> jobs;
    void PrintFile(const TPrintJob& j, const std::string&) override { jobs.push_back(j); }
};

// Every text run of the pages, one a line, in page order.
inline std::string TextosDasPaginas(const TPreparedReport& r) {
    std::string t;
    for (const TPage& p : r.Pages)
        for (const TPrimitive& i : p.Items)
            if (i.kind == TPrimitive::Kind::Text) t += i.Text + "\n";
    return t;
}

}  // namespace report::teste
