#pragma once
// A purchase entry that another screen builds for goods coming back (the
// return of a remittance, "RR"; the return of a sale, "DV") and then opens
// in the purchase register for the user to complete and save.
#include <string>

namespace db {
class TIBDatabase;
}

namespace quarv {

class TDMCompras;

class TEntradaRetorno {
public:
    // A new entry of the type from the person (0: none).
    TEntradaRetorno(const std::string& Tipo, int Fornecedor, db::TIBDatabase* BancoDados);
    ~TEntradaRetorno();
    TEntradaRetorno(const TEntradaRetorno&) = delete;
    TEntradaRetorno& operator=(const TEntradaRetorno&) = delete;

    TDMCompras* DM = nullptr;
    // The purchase register on the entry, modal, staying open after a save;
    // what is left unsaved is dropped.
    void Abrir();
};

}  // namespace quarv
