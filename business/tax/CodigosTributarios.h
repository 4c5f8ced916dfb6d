#pragma once
// The tax codes both the generation of a note and its editing classify the
// same way.
#include <string>

namespace quarv {

// An import: CFOP 3xxx.
bool CFOPImportacao(int CFOP);
// Normal regime (CRT 2, 3, or any other than 1 and 4).
bool RegimeNormal(int CRT);
// PIS and COFINS CSTs whose value is a percentage of the base ("01", "02",
// "50", "51", "53" to "56") and those whose rate is money per unit ("03",
// "52").
bool CSTPISPercentual(const std::string& CST);
bool CSTPISPorUnidade(const std::string& CST);

}  // namespace quarv
