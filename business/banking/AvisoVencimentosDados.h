#pragma once
// What falls due today (and over the weekend or holidays just before):
// payables, receivables, cheques issued and received, each kind only when
// the user may see it, with a total per kind. Nothing is written.
#include <functional>
#include <memory>

#include "platform/db/IBCustomDataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Component.h"

namespace db {
class TIBDatabase;
class TIBTransaction;
}  // namespace db

namespace quarv {

// The first day of the warning: today, moved back while the day before is
// a Saturday, a Sunday or a national holiday.
rtl::TDateTime InicioAvisoVencimentos(rtl::TDateTime Hoje);

class TDMAvisoVencimentos : public ui::TComponent {
public:
    explicit TDMAvisoVencimentos(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);
    ~TDMAvisoVencimentos() override;

    db::TIBDataSet QyDocumentos;
    db::TIBDataSet QyTotais;

    // After login: nothing when the station's warning is off or the
    // database is not connected, no window when nothing falls due.
    static void MostrarAvisos(bool Pagar, bool Receber, bool ChequesEmitidos, bool ChequesRecebidos);
    void Consultar(bool Pagar, bool Receber, bool ChequesEmitidos, bool ChequesRecebidos, rtl::TDateTime DataInicial,
                   rtl::TDateTime DataFinal);
    // A total shown, or asterisks for a kind the user may not see.
    static void FormatarTotal(db::TField& Campo, bool Oculto, const char* Formato);

private:
    db::TIBDatabase* FBancoDados;
    std::unique_ptr<db::TIBTransaction> TrLocal;
};

// The window that shows a module with rows (registered by its unit).
void RegistrarJanelaAvisoVencimentos(std::function<void(TDMAvisoVencimentos&)> Janela);
void RegistrarAvisoVencimentos();

}  // namespace quarv
