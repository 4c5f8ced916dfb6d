#pragma once
// Reading a note's rows for its arithmetic: a column as money or as an
// exact rate (null as 0, a floating-point column through its shortest
// decimal), and a walk over a data set's rows that keeps the current one.
#include "business/tax/ValorExato.h"
#include "platform/db/DB.h"
#include "platform/rtl/Currency.h"

namespace quarv {

inline rtl::Currency Moeda(db::TDataSet& d, const char* c) {
    db::TField* f = d.FieldByName(c);
    if (f->IsNull()) return {};
    return f->DataType() == db::TFieldType::ftFloat ? rtl::Currency::FromDouble(f->AsFloat()) : f->AsCurrency();
}

inline TValorExato TaxaCampo(db::TDataSet& d, const char* c) {
    db::TField* f = d.FieldByName(c);
    if (f->IsNull()) return {};
    return f->DataType() == db::TFieldType::ftFloat ? TValorExato::Decimal(f->AsFloat()) : TValorExato(f->AsCurrency());
}

// Runs f on every row, the controls quiet, and comes back to the row that
// was current (also when f fails), past the end still past the end: a walk
// that runs inside another one's Next (a total shown beside the grid) leaves
// that walk where it was, so it ends.
template <class F>
void PercorrerLinhas(db::TDataSet& d, F f) {
    if (!d.Active()) return;
    const db::TBookmark b = d.GetBookmark();
    const bool fim = d.Eof(), inicio = d.Bof();
    d.DisableControls();
    auto voltar = [&] {
        if (!b || !d.BookmarkValid(b)) return;
        d.GotoBookmark(b);
        if (fim) d.Next();
        else if (inicio) d.Prior();
    };
    try {
        for (d.First(); !d.Eof(); d.Next()) f();
    } catch (...) {
        voltar();
        d.EnableControls();
        throw;
    }
    voltar();
    d.EnableControls();
}

// Assigns a value without running the field's change rule (a unit price
// following its total).
inline void AtribuirSemRegra(db::TField& f, double v) {
    db::TFieldNotifyEvent regra = std::move(f.OnChange);
    f.OnChange = nullptr;
    try {
        f.SetAsFloat(v);
    } catch (...) {
        f.OnChange = std::move(regra);
        throw;
    }
    f.OnChange = std::move(regra);
}

}  // namespace quarv
