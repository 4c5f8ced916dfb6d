/*
 * Pure tests on tax codes, without state or queries: integer division for the CFOP, exact text
 * comparison for the CSTs ("1" isn't "01").
 */
#include "business/tax/CodigosTributarios.h"

namespace quarv {

bool CFOPImportacao(int CFOP) { return CFOP / 1000 == 3; }
bool RegimeNormal(int CRT) { return CRT != 1 && CRT != 4; }

bool CSTPISPercentual(const std::string& CST) {
    for (const char* c : {"01", "02", "50", "51", "53", "54", "55", "56"})
        if (CST == c) return true;
    return false;
}

bool CSTPISPorUnidade(const std::string& CST) { return CST == "03" || CST == "52"; }

}  // namespace quarv
