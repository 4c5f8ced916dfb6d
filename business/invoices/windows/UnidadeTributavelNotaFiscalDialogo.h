#pragma once
// "Unidades": the commercial unit of a note item with its quantity, unit
// value, total, GTIN and internal barcode, beside the taxable unit the user
// may give instead (unit, quantity, unit value, GTIN, barcode). A taxable
// quantity above 0 makes the taxable unit value the item total divided by
// it.
#include <string>

#include "framework/UnitMDialogo.h"
#include "platform/rtl/Currency.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TEdit;
class TLabel;
}  // namespace ui

namespace quarv {

class TDMNotasFiscais;

class TdlgUnidadeTributavelNotaFiscal : public TdlgModelo {
public:
    explicit TdlgUnidadeTributavelNotaFiscal(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);

    ui::TEdit* edUnidadeComercial;
    ui::TEdit* edDescricaoComercial;
    ui::TEdit* edQtdComercial;
    ui::TEdit* edUnitComercial;
    ui::TEdit* edTotal;
    ui::TEdit* edGTINComercial;
    ui::TEdit* edCodBarrasComercial;
    ui::TEdit* edUnidadeTributavel;
    ui::TEdit* edDescricaoTributavel;
    ui::TEdit* edQtdTributavel;
    ui::TEdit* edUnitTributavel;
    ui::TEdit* edGTINTributavel;
    ui::TEdit* edCodBarrasTributavel;

    std::string GetCodBarrasTributavel() const;
    std::string GetGTINTributavel() const;
    double GetQtdComercial() const;
    double GetQtdTributavel() const;
    std::string GetUnidadeComercial() const;
    std::string GetUnidadeTributavel() const;
    double GetValorUnitComercial() const;
    double GetValorUnitTributavel() const;
    void SetCodBarrasComercial(const std::string& v);
    void SetCodBarrasTributavel(const std::string& v);
    void SetGTINComercial(const std::string& v);
    void SetGTINTributavel(const std::string& v);
    void SetQtdComercial(double v);
    void SetQtdTributavel(double v);
    void SetUnidadeComercial(const std::string& v);
    void SetUnidadeTributavel(const std::string& v);
    void SetValorTotal(rtl::Currency v);
    void SetValorUnitComercial(double v);
    void SetValorUnitTributavel(double v);

private:
    std::string descricaoUnidade(const std::string& Unidade);
    void quantidadeTributavelAlterada();
    db::TIBDatabase* FBancoDados;
    rtl::Currency FTotal;
};

// The taxable unit of the module's current item through the dialog: on OK
// the item's ITENSNF_TRIBUTAVEL row is written (or dropped when the taxable
// values equal the commercial ones) and TEM_TRIBUTAVEL set; true on OK.
bool EditarUnidadeTributavel(TDMNotasFiscais& DM);

}  // namespace quarv
