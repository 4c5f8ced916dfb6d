#pragma once
// "Conta:": the small selector of one account of CONTAS by its number, with
// the bank's name beside it and a search button. The owner reads the chosen
// account's code and may be told when the choice changes.
#include <functional>
#include <string>

#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TComboBox;
class TEdit;
class TLabel;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TframeFiltroConta : public ui::TFrame {
public:
    explicit TframeFiltroConta(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lbConta = nullptr;
    ui::TEdit* edNumConta = nullptr;
    ui::TEdit* edNomeBanco = nullptr;
    ui::TSpeedButton* btnPesqConta = nullptr;

    int CodigoConta = 0;
    bool IncluirContaCaixa = false;
    bool MostrarSituacao = true;
    std::function<void()> OnAlterar;
    db::TIBDatabase* BancoDados = nullptr;   // null: the main connection

    void SetConta(int Codigo);
    void SetIncluirContaCaixa(bool v) { IncluirContaCaixa = v; }
    void SetMostrarSituacao(bool v) { MostrarSituacao = v; }
    void Limpar();
    // The frame with its label, edits and button.
    void Habilitar(bool v);
    void edNumContaChange();
    void btnPesqContaClick();
    // The first row's Campo for the filter (an empty filter field opens the
    // search window); "" when there is no row.
    std::string ConsultarConta(const std::string& Campo, const std::string& CampoFiltro, const std::string& Valor);
};

// The wallets of the account (none for 0) as the combo's list; a typed
// wallet not among them is cleared.
void ListarCarteirasConta(ui::TComboBox& Carteira, int Conta, db::TIBDatabase* BancoDados);

}  // namespace quarv
