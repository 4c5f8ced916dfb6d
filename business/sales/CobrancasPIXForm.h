#pragma once
// "Cobranças PIX em aberto": every cash row of a sale whose PIX charge is
// still open (state 1), this program's and the counter's sales recorded
// with their charge unpaid alike, each asked about at its account's provider
// (found paid it is confirmed, found removed it leaves the list), cancelled
// there, or confirmed by hand. The state written books its money as the
// database does for any late change of a charge. Listed with them: the
// refunds this program asked that the PSP had not settled (asked about
// again: returned, they leave the list; not made, the row is paid again),
// and the charges of receivables' settlements never posted (asked about or
// cancelled; one found paid is given back to the payer once the user
// confirms).
#include <functional>

#include "business/sales/CobrancaPIXAVista.h"
#include "platform/db/DB.h"
#include "platform/db/IBQuery.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBGrid;
class TLabel;
}  // namespace ui

namespace quarv {

class TFormCobrancasPIX : public ui::TForm {
public:
    // bd: the connection (null: the main one).
    explicit TFormCobrancasPIX(ui::TComponent* AOwner = nullptr, db::TIBDatabase* bd = nullptr);
    ~TFormCobrancasPIX() override;

    db::TIBTransaction trCobrancas;
    db::TIBQuery qyCobrancas;
    db::TDataSource dsCobrancas;
    ui::TDBGrid* grdCobrancas = nullptr;
    ui::TLabel* lblTotal = nullptr;
    ui::TButton *btnConsultar = nullptr, *btnCancelar = nullptr, *btnConfirmarManual = nullptr,
               *btnAtualizar = nullptr, *btnFechar = nullptr;

    // The open charges again, the selected one kept when still listed.
    void Listar();
    void Consultar();
    void CancelarCobranca();
    // The payment confirmed by hand (state 6), with the authorisation the
    // charge window's F8 asks; booked as received today.
    void ConfirmarManualmente();

    // The waits between the provider's answers (tests make them instant).
    std::function<void(int ms)> Pausar;

private:
    db::TIBDatabase* bd_;
    // The operation on the selected charge, whose new state is written to
    // its stored row at once; then the list again.
    void executar(const std::function<void(const TCobrancaPIXAVista&, const TGravarSituacaoPIX&)>& operacao);
    void atualizarEstado();
    // The selected row's kind: 'C' a sale's open charge, 'E' a refund in
    // processing, 'Q' a settlement's charge (0: none).
    char origem();
    // The operation on the selected refund or settlement's charge; then the
    // list again.
    void pendencia(const std::function<void(const TPendenciaPIX&)>& operacao);
    void aguardar(int ms);
};

void RegistrarTelaCobrancasPIX();

}  // namespace quarv
