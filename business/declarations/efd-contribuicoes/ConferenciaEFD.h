#pragma once
// What the EFD-Contribuições file's contents must hold before the writer
// puts it in place: the layout's rules that relate its lines, checked over
// the lines written to the temporary file (each "|REG|...|", Windows-1252).
// Block M's assessment is held to the documents while it is built
// (DadosSPEDPISCofinsBlocoM.cpp); these are the file's other rules:
// - every line framed by "|", of a register of the layout with its number of
//   fields (by the layout version and the period), under its parent, the
//   blocks in order; each X990, 9900, 9990 and 9999 its count;
// - block A and D: an A100's situation 00 or 02, a cancelled A100 without
//   dates, values or children, a regular one's PIS and COFINS the sums of its
//   A170; a D100 or D500 that is not regular without contribution lines; a
//   D500's PIS and COFINS the sums of its D501 and D505;
// - the participants, items and texts the documents name declared in block
//   0 (0150, 0200, 0450), and every 0200's unit in 0190;
// - each detail line's contribution its base times its rate (a cent apart);
//   a credit line (CST 50 to 66) with a base has a rate, and its credit-base
//   nature where the register has the field; a CST 03 line its quantity base
//   and rate per unit; an M410 or M810 a revenue nature of three digits;
// - each PIS and COFINS CST by the direction of its operation (01 to 49
//   exits, 50 to 98 entries, 99 either);
// - a file whose documents hold a contribution or a credit has block M with
//   data.
#include <string>
#include <vector>

#include "platform/rtl/Exception.h"

namespace quarv::efd {

// The file's contents contradict a rule: the file was not put in place.
class EConteudoEFD : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Each rule the lines break ("linha N: REG ..."); empty when they hold.
std::vector<std::string> RegrasDoConteudoEFD(const std::vector<std::string>& Linhas);

}  // namespace quarv::efd
