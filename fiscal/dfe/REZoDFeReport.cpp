/*
 * Works out where a report's PDF goes and how its numbers are printed. The folder and document
 * name setters share two fields: a full file path given to either one fills both, so the later
 * call wins. The number formatters pass their decimals and mask from CasasDecimais to one helper.
 */
#include "fiscal/dfe/REZoDFeReport.h"

#include <algorithm>
#include <cmath>

#include "platform/os/Folders.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// ",0.00" for 2 decimals, "0" for none.
std::string Mascara(int decimais) { return decimais <= 0 ? "0" : ",0." + std::string(decimais, '0'); }

// The custom mask counts only under tdetMascara; otherwise 3 decimals give ",0.000".
std::string Formatar(const TCasasDecimais& c, double v, int decimais, const std::string& mascara) {
    return rtl::FormatFloat(c.Formato == tdetMascara ? mascara : Mascara(decimais), v);
}

}  // namespace

// Out-of-range counts move to the nearest limit without an error: 7 becomes 4.
void TCasasDecimais::SetqCom(int v) { FqCom = std::clamp(v, 0, 4); }
void TCasasDecimais::SetvUnCom(int v) { FvUnCom = std::clamp(v, 0, 10); }
void TCasasDecimais::SetAliquota(int v) { FAliquota = std::clamp(v, 0, 4); }

TREZoDFeReport::TREZoDFeReport() : Sistema("QUARVERP - sistema de gestão") {}

// The default folder and the separator are applied to a copy at each reading, so FPathPDF keeps
// only what was set.
std::string TREZoDFeReport::PathPDF() const {
    std::string p = rtl::Trim(FPathPDF);
    if (p.empty())
        p = rtl::IncludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::Program)) + "pdf" +
            rtl::PathDelim;
    if (UsaSeparadorPathPDF) p = rtl::IncludeTrailingPathDelimiter(AplicarSeparadorPathPDF(p));
    return p;
}

void TREZoDFeReport::SetPathPDF(std::string_view v) {
    std::string p = rtl::Trim(v);
    if (!rtl::ExtractFileExt(p).empty()) {
        FNomeDocumento = rtl::ExtractFileName(p);
        p = rtl::ExtractFilePath(p);
    }
    // Empty stays empty, since a lone delimiter would keep PathPDF from using its default.
    FPathPDF = p.empty() ? p : rtl::IncludeTrailingPathDelimiter(p);
}

void TREZoDFeReport::SetNomeDocumento(std::string_view v) {
    std::string n = rtl::Trim(v);
    const std::string pasta = rtl::ExtractFilePath(n);
    if (!pasta.empty()) {
        FPathPDF = rtl::IncludeTrailingPathDelimiter(pasta);
        n = rtl::ExtractFileName(n);
    }
    // "nota" becomes "nota.pdf", but an empty name stays empty.
    if (!n.empty() && rtl::ExtractFileExt(n).empty()) n += ".pdf";
    FNomeDocumento = n;
}

std::string TREZoDFeReport::FormatarQuantidade(double v, bool forcar) const {
    double inteira;
    // A whole 3 prints without decimals unless forcar is set; 2.5 goes on to the mask.
    if (!(std::modf(v, &inteira) > 0) && !forcar) return rtl::FloatToStr(v);
    return Formatar(CasasDecimais, v, CasasDecimais.qCom(), CasasDecimais.MaskqCom);
}

std::string TREZoDFeReport::FormatarValorUnitario(double v) const {
    return Formatar(CasasDecimais, v, CasasDecimais.vUnCom(), CasasDecimais.MaskvUnCom);
}

std::string TREZoDFeReport::FormatarAliquota(double v) const {
    return Formatar(CasasDecimais, v, CasasDecimais.Aliquota(), CasasDecimais.MaskAliquota);
}

}  // namespace quarv
