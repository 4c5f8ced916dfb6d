#pragma once
// TDMSintegra: the Sintegra file of one period for the company. Records 10
// and 11 from the company parameters; records 50 of the purchase and
// transfer entries (their fiscal records) of the layout's models for it, the
// NF-e included, and of the issued notes (grouped by CST, rate and CFOP);
// records 54 of the items of both, of the models with items of goods, with the
// freight, insurance and other expenses of a note as items 991, 992 and 999;
// records 70 of the transport documents bought; records 74 of the inventories
// SPED Fiscal's block H declares in the same month (31 December's in
// February, and the period's inventory the shop chose); one record 75 per product met in the records 54 and 74, with
// its NCM; the records 90. Records are written by ascending type, as the
// layout asks: 50, 54, 70, 74, 75.
//
// The caller sets the period, the two record-10 codes and the file name and
// calls Gerar once. Every failure raises (naming the record type and field
// when a value does not fit) before the file is written; when Gerar returns
// the file is saved.
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Component.h"

namespace db {
class TIBDatabase;
class TIBSQL;
class TIBTransaction;
}  // namespace db

namespace quarv {

class TParametros;

namespace sintegra {
// The readings of the generator (:DATAINI, :DATAFIN).
const char* SQLRegistro50E();
const char* SQLRegistro50S();
const char* SQLRegistro53E();
const char* SQLRegistro54E();
const char* SQLRegistro54S();
const char* SQLRegistro70E();
const char* SQLRegistro70S();
}  // namespace sintegra

// The period's inventory the shop declares, as SPED Fiscal's options give it
// (TDMSPED's SetGerarInventario and kin): whether there is one, its kind (0
// the month's last day, 1 the year's end), its reason, its selection (0
// automatic, 1 manual) and the products chosen (none: all).
struct TInventarioSintegra {
    bool Gerar = false;
    int Tipo = 0;
    std::string Motivo = "01";
    int Selecao = 1;
    std::vector<std::string> Itens;
};

class TDMSintegra : public ui::TComponent {
public:
    // Reads through BancoDados, or the main connection when null.
    explicit TDMSintegra(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);
    ~TDMSintegra() override;

    rtl::TDateTime DataInicial = 0, DataFinal = 0;
    std::string CodNaturezaOperacao = "3", CodFinalidadeArquivo = "1";
    std::string NomeArquivo;
    TInventarioSintegra Inventario;

    void Gerar();

    // The readings, prepared once per data module.
    std::unique_ptr<db::TIBSQL> qyRegistro50E, QyRegistro50S, qyRegistro53E, qyRegistro53S, qyRegistro54E, QyRegistro54S,
        qyRegistro70E, qyRegistro70S, qyProduto75;

private:
    db::TIBSQL& Consulta(std::unique_ptr<db::TIBSQL>& q, const char* SQL);
    TParametros& Parametros();
    db::TIBDatabase* FBanco;
    std::unique_ptr<TParametros> FParametros;
    std::unique_ptr<db::TIBTransaction> trLocal;
};

}  // namespace quarv
