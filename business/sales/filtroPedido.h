#pragma once
// The order filter ("Pedido nº:"): an order number typed or chosen in the
// search window over the sales of the types the owner accepts; the owner
// reads it through GetNumeroValidado, which checks its type and seller.
#include <string>
#include <vector>

#include "framework/EdicaoNumero.h"
#include "framework/UnitPesquisar.h"
#include "platform/db/IBQuery.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

struct TRegistroDestacado;

// The order search's data set: the columns it lists, with their captions.
void PrepararConsultaPedidos(db::TIBQuery& Consulta);
// The orders of the types given ("V", "O"...), of the client when above 0
// and of the user's own unless the user may consult the other sellers: the
// search select (its values written in, all of them numbers or letters).
std::string SQLPedidos(const std::string& Tipos, int Cliente);
// The search window over that select, titled Titulo; the numbers chosen
// (several when Multipla), none when cancelled. Regras paint its rows. The
// search runs on the query's connection (the main one when it has none).
std::vector<int> PesquisarPedidos(db::TIBQuery& Consulta, db::TIBTransaction& Transacao, const std::string& SQL,
                                  bool Multipla, const std::vector<TRegistroDestacado>& Regras,
                                  const std::string& Titulo = {});

class TframeFiltroPedido : public ui::TFrame {
public:
    explicit TframeFiltroPedido(ui::TComponent* AOwner = nullptr);

    ui::TLabel* LBNumero;
    TEdicaoNumero* EDNumero;
    ui::TSpeedButton* btnPesqPedido;
    db::TIBTransaction trLocal;
    db::TIBQuery dstVendas;

    // The types accepted ("V", "O", "S", "C", "P"); a new frame: sales only.
    void SetIncluirVendas(bool v) { FVendas = v; }
    void SetIncluirOrcamentos(bool v) { FOrcamentos = v; }
    void SetIncluirOrdensServico(bool v) { FOrdensServico = v; }
    void SetIncluirCondicionais(bool v) { FCondicionais = v; }
    void SetIncluirPreVendas(bool v) { FPreVendas = v; }

    void SetNumero(int numero);
    void Limpar();
    void SetFocus();
    void SetEnabled(bool e);
    void SetOnAlterar(ui::TNotifyEvent e) { FOnAlterar = std::move(e); }

    // The search select: the sales of the accepted types, of the user's own
    // unless the user may consult the other sellers.
    std::string SQLPesquisa() const;
    // F5 and the button: the search window; the chosen order's number goes
    // into the box.
    void Pesquisar();
    // 0 for an empty box (no query); the number when its order exists, has
    // an accepted type (a sale always has) and a seller the user may see;
    // else "Pedido %d não localizado".
    int GetNumeroValidado();

private:
    bool FVendas = true;
    bool FOrcamentos = false;
    bool FOrdensServico = false;
    bool FCondicionais = false;
    bool FPreVendas = false;
    ui::TNotifyEvent FOnAlterar;
};

}  // namespace quarv
