#pragma once
// What the SPED Fiscal (EFD ICMS/IPI) file's contents must hold before the
// writer saves it: the rules of the layout and of its practical guide that
// relate registers to one another, checked over the lines the writer built
// (each "|REG|...|", UTF-8). The block writers check the documents as they
// read them; this is the last check of the whole file, so that a month whose
// stored data contradict themselves in a way no block writer looked for is
// stopped too, and no file that the layout refuses is reported written.
//
// The rules, each named in its message by the register and line:
// - every line framed by "|", of a register of the published layout with its
//   fields' number and forms (texts within their size, digits, dates,
//   decimals); blocks in order, each opened and closed with its line count
//   and movement indicator; 9900, 9990 and 9999 their counts;
// - every participant, item, unit and text code used is declared once in
//   block 0 (0150, 0200, 0190, 0450, 0460); every child follows its parent;
//   the 0000 period and CNPJ are those of the file name
//   "SPEDFISCAL_<CNPJ>_<yyyymm>.txt";
// - C100 by model and situation: an NF-e's or NFC-e's valid key (but a
//   voided number's), a regular document's participant (but an NFC-e's)
//   and C190, a cancelled, denied or voided one its identification alone;
//   each C100's ICMS, ST and IPI totals those of its C190, each C190 the sums
//   of its C170 of its CST, CFOP and rate; C500, D100 and D500 against
//   their C590, D190 and D590; each CFOP by the document's direction (the
//   consumer runs and coupons are exits);
// - each H005 the sum of its H010; the 1010 flags by the registers present;
// - E110's debits and credits those of the analytic registers by CFOP, its
//   balances by the guide's formulas; E116, E250 and E316 against what is to
//   pay; E110, E210 and E310's adjustment fields against their E111, E220
//   and E311; each state's ST withheld on the exit notes in its E210, whose
//   returns and document credits come from its entries; E310 against the
//   DIFAL and FCP of the notes and CT-e bound there; E520 against its E510;
//   G110 and G126 by the CIAP formulas;
// - the consumer notes declared once, by the file's profile;
// - a CPF or CNPJ field (C350, C460, D160, D180) valid; a CT-e's D100 that is
//   not cancelled, denied or voided with its kind (TP_CT-e).
#include <string>
#include <vector>

#include "platform/rtl/Exception.h"

namespace quarv::spedfiscal {

// The file's contents contradict a rule: nothing was written.
class EConteudoSPED : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Each rule the lines break, one text a fault ("linha N: REG ..."); empty
// when they hold. NomeArquivo is the file's name without its folder.
std::vector<std::string> RegrasDoConteudoSPEDFiscal(const std::vector<std::string>& Linhas,
                                                    const std::string& NomeArquivo);

}  // namespace quarv::spedfiscal
