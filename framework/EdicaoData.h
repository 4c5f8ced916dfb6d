#pragma once
// The date box of the filter frames: "dd/mm/aaaa" typed into a mask (a "/"
// typed after a day or month of one digit moves to the next part), read by
// the rule of typed dates (rtl::TryTypedToDate: "1/2/27" is 01/02/2027); an
// empty date shows blank and reads as 0.
#include <array>
#include <string>
#include <string_view>

#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Mask.h"

namespace quarv {

class TEdicaoData : public ui::TMaskEdit {
public:
    explicit TEdicaoData(ui::TComponent* AOwner = nullptr);

    // No digit typed.
    bool Vazia() const;
    // The typed text, trimmed ("" when empty).
    std::string TextoData() const;
    // A box of a date that books money or tax: a date outside those accepted
    // (DataDeDinheiroAceita) is no valid date of it.
    bool DataDeDinheiro = false;
    // The date typed; false when the box is empty or holds no valid date.
    bool TentarData(rtl::TDateTime& data) const;
    // The date typed, refused naming the field `campo` (never taken as 0 nor
    // as today) when the box is empty, holds no date or, a box of money, one
    // outside those accepted.
    rtl::TDateTime DataExigida(std::string_view campo) const;
    // The same for a date that may be left out: an empty box is 0.
    rtl::TDateTime DataOuVazia(std::string_view campo) const;
    // The date typed, 0 when empty or not a date.
    rtl::TDateTime Data() const;
    // Shows the date (its day only); 0 empties the box.
    void SetData(rtl::TDateTime data);

    // Hints of the drop-down calendar's buttons.
    std::array<std::string, 4> DicasCalendario{"Ano anterior", "Mês anterior", "Mês seguinte", "Ano seguinte"};
};

// A data module's field of a date that books money or tax: a date outside
// those accepted (DataDeDinheiroAceita) is refused naming the field, before
// the field's own check.
void ExigirDataDeDinheiro(db::TField& Campo);

}  // namespace quarv
