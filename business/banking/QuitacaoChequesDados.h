#pragma once
// The settlement of received cheques: a working list (QTCHEQUES) of the
// station's own, gathered by due dates, batch or number or typed by entry
// number, each with its interest and discount, and settled in one
// transaction with one date, payee and phone: all the cheques or none.
#include <functional>
#include <memory>
#include <string>

#include "platform/db/IBCustomDataSet.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Component.h"

namespace db {
class TIBDatabase;
class TIBTransaction;
}  // namespace db
namespace ui {
class TLabel;
class TProgressBar;
}  // namespace ui

namespace quarv {

class TDMQuitacaoCheques : public ui::TComponent {
public:
    // Estacao: the station whose list it works on (the computer's name when
    // empty).
    TDMQuitacaoCheques(ui::TComponent* AOwner, db::TIBDatabase* BancoDados = nullptr, std::string Estacao = {});
    ~TDMQuitacaoCheques() override;

    db::TIBDataSet QyQtCheques;   // the station's list, each post written at once

    // Empties the station's list (and opens it).
    void NovaQuitacao();
    // Whether adding with these filters would take every open cheque.
    static bool FiltroVazio(rtl::TDateTime VencimentoInicial, rtl::TDateTime VencimentoFinal, int Lote, int Cheque);
    // The open received cheques that pass the filters not yet listed; the
    // number added.
    int Adicionar(rtl::TDateTime VencimentoInicial, rtl::TDateTime VencimentoFinal, int Lote, int Cheque,
                  ui::TProgressBar* Barra = nullptr, ui::TLabel* Rotulo = nullptr);
    rtl::Currency Total();
    bool Vazia();
    // "Data da quitação não pode ser nula", "Seleção vazia"; any error rolls
    // the whole settlement back and is raised again; on success the list is
    // emptied.
    void Quitar(rtl::TDateTime Data, const std::string& Favorecido, const std::string& Telefone,
                ui::TProgressBar* Barra = nullptr, ui::TLabel* Rotulo = nullptr);
    const std::string& Estacao() const { return FEstacao; }
    db::TIBDatabase* BancoDados() const { return FBancoDados; }
    // After each row posted or removed (the window's total).
    std::function<void()> AoAlterar;

private:
    void preencher(db::TField& Campo);
    void gravar();
    db::TIBDatabase* FBancoDados;
    std::unique_ptr<db::TIBTransaction> FTransacao;
    std::string FEstacao;
};

}  // namespace quarv
