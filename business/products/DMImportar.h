#pragma once
// Registers brought in from other systems' files: the pharmacy price guide
// (prices and names of products already registered, all or nothing), a
// SPED Fiscal file (units, products, tax rules and the inventory as a stock
// adjustment) and the older point-of-sale database.
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TProgressBar;
}

namespace quarv {

// The n-th "|"-separated field of a SPED line ("|0000|..."): 0 the register.
std::string CampoSeparado(std::string_view Linha, int n);

// The lines of a file's bytes, their breaks (LF or CR LF) dropped.
std::vector<std::string> LinhasTexto(std::string_view Texto);

// A line of a SPED Fiscal file as the import takes it: the register and the
// fields it writes, trimmed and converted. Registers the import does not
// write keep only Registro.
struct TRegistroSped {
    std::string Registro;
    // "0000": the company's CNPJ (digits) and name.
    std::string Cnpj, Nome;
    // "0190" the unit and its description; "0200" the product (Codigo,
    // Descricao, CodigoBarras, Unidade, TipoItem, Ncm, ExIpi, Genero, Lst and
    // the ICMS rate); "H010" an inventory item (Codigo, Unidade, Quantidade,
    // ValorUnitario).
    std::string Codigo, Descricao, CodigoBarras, Unidade, Ncm, ExIpi;
    int TipoItem = 0, Genero = 0, Lst = 0;
    double Aliquota = 0;
    double Quantidade = 0;
    rtl::Currency ValorUnitario;
    // "H005": the inventory's date.
    rtl::TDateTime Data = 0;
};

// A line of the file (Windows-1252). A field the import cannot take (an
// inventory date or a number that is none) raises rtl::Exception.
TRegistroSped LerRegistroSped(std::string_view Linha);
// Every line of a file's bytes, read before the import writes anything.
std::vector<TRegistroSped> LerRegistrosSped(std::string_view Bytes);

class TDMImportar : public ui::TComponent {
public:
    explicit TDMImportar(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);

    // "Farmacias.zip" of the folder; the number of products updated.
    int ImportarGuiaFarmacia(const std::string& Pasta);
    void ImportarSpedFiscal(const std::string& Arquivo);
    void ImportarPDV(const std::string& Arquivo);
    [[noreturn]] void ImportarQuarv();
    void SetBarraProgresso(ui::TProgressBar* Barra) { FBarra = Barra; }

    db::TIBDatabase* BancoDados() const;

private:
    void maximo(int n);
    void posicao(int n);
    db::TIBDatabase* FBancoDados = nullptr;
    ui::TProgressBar* FBarra = nullptr;
};

}  // namespace quarv
