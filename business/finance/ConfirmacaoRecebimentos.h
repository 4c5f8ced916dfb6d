/*
 * Declares the form as the owner of its data module, held by value, so each open form gathers its
 * own list. Forward declarations suffice for the widgets because only pointers to them appear
 * here.
 */
#pragma once
// "Confirmação de recebimentos": the receipts recorded against a bank wallet,
// gathered by filters or typed, confirmed together on one date.
#include "business/finance/ConfirmacaoRecebimentosDados.h"
#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TComboBox;
class TDBGrid;
class TEdit;
class TEditNumero;
class TGroupBox;
}  // namespace ui

namespace quarv {

class TEdicaoData;
class TFrameFiltroCliente;
class TframeFiltroConta;
class TframeFiltroDataIniFin;

class TFormConfirmacaoRecebimentos : public ui::TForm {
public:
    explicit TFormConfirmacaoRecebimentos(ui::TComponent* AOwner);
    ~TFormConfirmacaoRecebimentos() override;

    // The constructor creates the widgets with the form as owner; these pointers only refer to
    // them and the destructor doesn't delete them.
    TEdicaoData* edData = nullptr;
    ui::TGroupBox* gbSelecao = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroDataIniFin* FrameVencimento = nullptr;
    TframeFiltroConta* FrameConta = nullptr;
    ui::TComboBox* cbCarteira = nullptr;
    ui::TEditNumero* edPedido = nullptr;
    ui::TEdit* edDocumento = nullptr;
    ui::TDBGrid* GrdConfirmacao = nullptr;
    ui::TButton* btnAdicionar = nullptr;
    ui::TButton* btnConfirmar = nullptr;
    ui::TButton* btnCancelar = nullptr;

    TDMConfirmacaoRecebimentos& Modulo() { return FDM; }
    void NovaConfirmacao();
    void LimparFiltros();
    void CodigoContaChange();
    void btnAdicionarClick();
    void btnConfirmarClick();

private:
    // Order matters: FDS points at a dataset inside FDM, and being declared later it is destroyed
    // first.
    TDMConfirmacaoRecebimentos FDM;
    db::TDataSource FDS;
    // Written through pointers held by FrameVencimento, then read when adding receipts.
    rtl::TDateTime FVencimentoInicial = 0, FVencimentoFinal = 0;
};

void RegistrarConfirmacaoRecebimentos();

}  // namespace quarv
