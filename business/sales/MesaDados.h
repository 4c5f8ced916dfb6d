#pragma once
// The table service of one table: its shared state in CONFIGURACAO
// ("mesas.<n>.*", read by every station and by the order printout), the
// order of type 'M' the service runs on, its items posted and committed one
// by one, the tip row, and the closing into a sale through the sale module.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "business/sales/MesasClasses.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBQuery.h"
#include "platform/ui/Component.h"

namespace quarv {

class TDMMesa : public ui::TComponent {
public:
    // On bd (the main connection when null).
    explicit TDMMesa(ui::TComponent* AOwner = nullptr, db::TIBDatabase* bd = nullptr);
    ~TDMMesa() override;

    db::TIBTransaction trPedido, trConsulta;
    db::TIBQuery qryAtendimento;   // the order with its attendant and sums
    db::TIBDataSet qryItem;        // the order's items, written at once
    db::TIBQuery qryProduto;       // the product look-up

    // The table's keys and its order's figures; true when it has no order.
    bool LerMesa(TMesa& Mesa);
    // The table's keys, together in one transaction.
    void GravarMesa(TMesa& Mesa);
    // The new service's order (the caller has set the comanda, the arrival
    // time, the attendant, the state and the tip choice). Refuses a table
    // another station has just taken.
    void IniciarAtendimento(TMesa& Mesa);
    // The order and its items for the service dialog (without the tip row).
    void AbrirAtendimento(TMesa& Mesa);
    // Adds, or with Remover takes away, Quantidade of the product Texto names.
    void LancarItem(TMesa& Mesa, const std::string& Texto, bool Remover, double Quantidade = 1);
    // Asks the current item's discount.
    void DescontoItem(TMesa& Mesa);
    // The tip row again with the current tip.
    void LancarGorjeta(TMesa& Mesa);
    void RemoverItemGorjeta(TMesa& Mesa);
    void AtualizarTotaisPedido(TMesa& Mesa);
    // Closes the service into a sale; true when the table was freed.
    bool FinalizarAtendimento(TMesa& Mesa);
    // Discards the service (the open order goes, with an audit row); false
    // when the user declined.
    bool LiberarMesa(TMesa& Mesa, bool Confirmar);
    // Runs the look-up; false when nothing was chosen (Cancelar).
    bool LocalizarProduto(const std::string& Texto, bool& Cancelar);
    bool ValidarComanda(const std::string& Comanda, std::string& Mensagem);

    // Called after each look-up with the rows found (the dialog chooses one
    // of several, or cancels).
    using TProdutoLocalizado = std::function<void(db::TIBQuery& Produtos, const std::string& Texto, bool& Cancelar)>;
    void SetOnProdutoLocalizado(TProdutoLocalizado Evento) { OnProdutoLocalizado = std::move(Evento); }

    rtl::Currency TotalDesconto() const { return FTotalDesconto; }
    db::TIBDatabase* BancoDados() const { return FBancoDados; }

    // The table's key ("mesas.<n>.<nome>").
    static std::string Chave(int Mesa, const char* Nome);

private:
    db::TIBDatabase* FBancoDados;
    int FClientePadrao = 0, FPrazoPadrao = 0, FEnderecoPadrao = 0;
    int FMaiorItem = 0;
    rtl::Currency FTotalDesconto;
    TProdutoLocalizado OnProdutoLocalizado;
    void carregarPadroes(bool verificar);
    void commit();
    void postarItem();
    void excluirItem();
    void gravarLog(TMesa& Mesa, const char* Tipo);
    void novoItem(TMesa& Mesa, const std::string& Produto, double Quant, rtl::Currency Preco);
    void abrirAtendimento(TMesa& Mesa);
};

// The keys and open orders of many tables in two statements (the tables
// window's refresh): each table as LerMesa would leave it.
void LerMesas(const std::vector<TMesa*>& Mesas, db::TIBDatabase* bd = nullptr);
// The table from an order row (the order query's columns); a row that is no
// open order ('P' or 'M'), or none, frees the table in memory.
void PreencherAtendimentoMesa(TMesa& Mesa, const std::function<db::TField*(const char*)>& Campo, bool Encontrado);
// The table's fields from the stored texts of its keys, by key name
// ("pedido_id", "situacao" ...); a missing key reads as its default.
void AplicarChavesMesa(TMesa& Mesa, const std::map<std::string, std::string>& Valores);
// The server's clock as the table service reads it (tests set another).
std::function<rtl::TDateTime(db::TIBDatabase*)>& RelogioServidorMesas();

}  // namespace quarv
