#include "fiscal/dfe/REZoDFeReport.h"

#include "platform/os/Folders.h"
#include "platform/rtl/Files.h"

namespace quarv {

std::string TREZoDFeReport::GetPathPDF() {
    std::string pasta = PathPDF.empty()
                            ? rtl::IncludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::Program)) + "pdf"
                            : PathPDF;
    pasta = rtl::IncludeTrailingPathDelimiter(pasta);
    if (UsaSeparadorPathPDF) pasta = rtl::IncludeTrailingPathDelimiter(AplicarSeparadorPathPDF(pasta));
    return pasta;
}

}  // namespace quarv
