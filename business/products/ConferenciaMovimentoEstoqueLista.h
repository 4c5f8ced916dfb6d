#pragma once
// "Conferência de movimento": the day's movements waiting for their stock
// check, refreshed every 30 seconds, with the kinds shown kept per user and
// database, and the previous and next dates that have movements.
#include "business/products/ConferenciaMovimentoEstoqueDados.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TDBGrid;
class TEdit;
class TTimer;
}  // namespace ui

namespace quarv {

class TFormConferenciaMovimentoEstoqueListaPendentes : public ui::TForm {
public:
    explicit TFormConferenciaMovimentoEstoqueListaPendentes(ui::TComponent* AOwner = nullptr,
                                                            db::TIBDatabase* bd = nullptr);

    db::TClientDataSet cdsPendentes;
    db::TDataSource dsPendentes;
    ui::TDateTimePicker* edData = nullptr;
    ui::TEdit* edNumero = nullptr;
    ui::TCheckBox *chkVenda = nullptr, *chkTransferencia = nullptr, *chkDevolucao = nullptr, *chkEntrega = nullptr,
                  *chkEntrada = nullptr, *chkExibirEncerradas = nullptr;
    ui::TButton *btnAtualizar = nullptr, *btnAnterior = nullptr, *btnProximo = nullptr, *btnFechar = nullptr;
    ui::TDBGrid* grdPendentes = nullptr;
    ui::TTimer* tmrPendentes = nullptr;

    // Hands the filters to the list, reopens it and keeps the kinds shown.
    void AtualizarLista();
    void MoverData(bool Posterior);

private:
    db::TIBDatabase* FBancoDados;
    TFiltroPendentes filtro() const;
    std::string secaoIni() const;
};

void RegistrarConferenciaMovimentoEstoque();

}  // namespace quarv
