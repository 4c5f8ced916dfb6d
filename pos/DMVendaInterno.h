#pragma once
// What the sale module's sources share: cached look-ups, the display
// queries, the guard that detaches a data set's controls.
#include <initializer_list>
#include <string>

#include "common/Usuario.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FlagGuard.h"
#include "pos/DMVenda.h"

namespace quarv::pdv::venda {

// A look-up prepared once per connection, on its own read transaction:
// bind sets the parameters, ler reads the rows (the statement is on its
// first row, Eof without one).
template <class Bind, class Ler>
void Consultar(db::TIBDatabase& bd, const std::string& sql, Bind bind, Ler ler) {
    db::TIBSQL& q = db::ConsultaCacheada(bd, sql);
    bind(q);
    q.ExecQuery();
    try {
        ler(q);
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
}

// A display query reopened: closed, its read transaction ended, parameters
// set, opened and fully fetched.
template <class Bind>
void Reabrir(db::TIBQuery& q, Bind bind) {
    q.Close();
    if (q.Transaction() && q.Transaction()->InTransaction()) q.Transaction()->Commit();
    bind(q);
    q.Open();
    q.FetchAll();
    q.First();
}

// Labels, display formats and widths (in characters; -1 hides the column)
// of a display query's columns (after it opens).
struct TRotulo {
    const char* campo;
    const char* rotulo;
    const char* formato = "";
    int largura = 0;
};
void Rotular(db::TDataSet& q, std::initializer_list<TRotulo> rotulos);

// A display query of the module on its own read transaction.
void PrepararConsulta(db::TIBQuery& q, db::TIBDatabase& bd, const std::string& sql);

// Controls detached while the object lives (re-attached also on failure).
class TControlesDesligados {
public:
    explicit TControlesDesligados(db::TDataSet& ds) : ds_(ds) { ds_.DisableControls(); }
    ~TControlesDesligados() { ds_.EnableControls(); }

private:
    db::TDataSet& ds_;
};

// The payment method (a row of the method look-up) pays by an integrated
// PIX charge: dynamic PIX not run through the TEF.
bool EhPIXIntegrado(db::TDataSet& forma);

// Half away from zero to 2 decimals on a double (as money).
rtl::Currency Arred2(double v);
// The first n characters of a text (characters, not bytes).
std::string Primeiros(const std::string& s, int n);
// A Currency from a double taken to 4 decimals (halves to even).
inline rtl::Currency Moeda4(double v) { return rtl::Currency::FromDouble(v); }
// Whether a field holds a number above 0.
inline bool Positivo(const db::TField& f) { return !f.IsNull() && f.AsFloat() > 0; }

}  // namespace quarv::pdv::venda
