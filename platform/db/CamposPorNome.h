#pragma once
// The fields of a data set by the names written in the code (literals), each
// looked up in the set once: code that reads some dozens of fields per row.
#include "platform/db/DB.h"
#include "platform/rtl/PorEndereco.h"

namespace db {

class TCamposPorNome {
public:
    explicit TCamposPorNome(TDataSet& d) : d_(d) {}
    TDataSet& DataSet() const { return d_; }
    // Null when the set has no such field.
    TField* Achar(const char* nome) {
        TLido& l = campos_[nome];
        if (!l.lido) {
            l.campo = d_.FindField(nome);
            l.lido = true;
        }
        return l.campo;
    }
    // Raises, as FieldByName, when the set has no such field.
    TField* Campo(const char* nome) {
        TField* f = Achar(nome);
        return f ? f : d_.FieldByName(nome);
    }
    TField* operator()(const char* nome) { return Campo(nome); }

private:
    struct TLido {
        TField* campo = nullptr;
        bool lido = false;
    };
    TDataSet& d_;
    rtl::TPorEndereco<TLido> campos_;
};

}  // namespace db
