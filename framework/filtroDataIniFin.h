#pragma once
// The date-range filter of the report selections and dialogs: an initial and
// a final date, validated into two date variables of the owner.
#include <string>
#include <string_view>

#include "framework/EdicaoData.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// The earliest and latest moments an open end of the range stands for.
inline constexpr rtl::TDateTime DataMinimaFiltro = -657434.0;        // 01/01/0100
inline constexpr rtl::TDateTime DataMaximaFiltro = 2958465.99999;    // 31/12/9999 23:59:59

class TframeFiltroDataIniFin : public ui::TFrame {
public:
    explicit TframeFiltroDataIniFin(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lblData;
    ui::TLabel* lblDataIni;
    ui::TLabel* lblDataFin;
    TEdicaoData* edDataINI;
    TEdicaoData* edDataFIN;

    // The owner's variables that Validar fills (the frame's own when unset).
    rtl::TDateTime* DataInicial = nullptr;
    rtl::TDateTime* DataFinal = nullptr;

    // Parses both boxes into DataInicial and DataFinal; shows every date
    // error that applies, in order. PreencherVazias (or PermitirVazio) turns
    // an empty end into the earliest or latest date; NaoExigir returns the
    // result where an empty end would otherwise raise "Informe a data ...".
    virtual bool Validar(bool PreencherVazias = false, bool NaoExigir = false);
    virtual void Limpar();

    // The date of the box; an empty box with PermitirVazio gives the open end.
    rtl::TDateTime GetDataInicial() const;
    rtl::TDateTime GetDataFinal() const;
    void SetDataInicial(rtl::TDateTime d);
    void SetDataFinal(rtl::TDateTime d);
    void SetCaption(std::string_view s);
    void SetTitulo(std::string_view s) { SetCaption(s); }
    const std::string& GetCaption() const { return FCaption; }
    bool PermitirVazio() const { return FPermitirVazio; }
    void SetPermitirVazio(bool v) { FPermitirVazio = v; }
    void SetOnChange(ui::TNotifyEvent e) { FOnChange = std::move(e); }
    void SetFocus();

protected:
    std::string FCaption = "Data";
    bool FPermitirVazio = false;
    ui::TNotifyEvent FOnChange;

private:
    rtl::TDateTime dataInicialPropria_ = 0;
    rtl::TDateTime dataFinalPropria_ = 0;
    void mudou(ui::TObject* sender);
};

// A period frame named Nome on Pai at (X, Y) that fills Inicial and Final.
TframeFiltroDataIniFin* QuadroPeriodo(ui::TComponent* Dono, ui::TWinControl* Pai, const std::string& Nome, int X,
                                      int Y, rtl::TDateTime* Inicial, rtl::TDateTime* Final);

}  // namespace quarv
