/*
 * Converts the masked text of a date box to a TDateTime and back. The readers share TextoData and
 * differ on bad input: TentarData returns false, DataExigida throws naming the field, and
 * DataOuVazia lets an empty box pass as 0. When DataDeDinheiro is set, a well-formed date must
 * also pass DataDeDinheiroAceita.
 */
#include "framework/EdicaoData.h"

#include <cmath>

#include "common/Funcoes.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedDate.h"

namespace quarv {

TEdicaoData::TEdicaoData(ui::TComponent* AOwner) : ui::TMaskEdit(AOwner) {
    SetEditMask("99/99/9999;1; ");
    BlankWhenEmpty = true;
}

// The mask keeps its slashes in the text, so they are removed before looking for typed characters.
bool TEdicaoData::Vazia() const { return rtl::Trim(rtl::StringReplace(Text(), "/", "", rtl::rfReplaceAll)).empty(); }

std::string TEdicaoData::TextoData() const { return Vazia() ? std::string() : rtl::Trim(Text()); }

bool TEdicaoData::TentarData(rtl::TDateTime& data) const {
    if (Vazia()) return false;
    rtl::TDateTime d = 0;
    if (!rtl::TryTypedToDate(TextoData(), d)) return false;
    if (DataDeDinheiro && !DataDeDinheiroAceita(d)) return false;
    // Written only on success; a caller's variable keeps its value when false is returned.
    data = d;
    return true;
}

rtl::TDateTime TEdicaoData::DataExigida(std::string_view campo) const {
    const rtl::TDateTime d = rtl::TypedToDate(TextoData(), campo);
    if (DataDeDinheiro && !DataDeDinheiroAceita(d)) throw rtl::EConvertError(RecusaDataDeDinheiro(d, campo));
    return d;
}

rtl::TDateTime TEdicaoData::DataOuVazia(std::string_view campo) const {
    // Half-typed text is not empty, so it still goes to DataExigida and throws.
    return Vazia() ? rtl::TDateTime(0) : DataExigida(campo);
}

rtl::TDateTime TEdicaoData::Data() const {
    rtl::TDateTime d = 0;
    return TentarData(d) ? d : 0;
}

void ExigirDataDeDinheiro(db::TField& Campo) {
    // The present handler is captured and chained. Assigning OnValidate after this call would drop
    // the check, so the field's own handler must be set first.
    auto proprio = Campo.OnValidate;
    Campo.OnValidate = [proprio](db::TField& f) {
        if (!f.IsNull() && !DataDeDinheiroAceita(f.AsDateTime()))
            throw rtl::EConvertError(RecusaDataDeDinheiro(f.AsDateTime(), f.DisplayLabel()));
        if (proprio) proprio(f);
    };
}

void TEdicaoData::SetData(rtl::TDateTime data) {
    if (data == 0) {
        SetText("");
        return;
    }
    // The floor drops the time of day: 45000.75 is shown as day 45000.
    SetText(rtl::FormatDateTime("dd/mm/yyyy", std::floor(data)));
}

}  // namespace quarv
