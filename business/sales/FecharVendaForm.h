#pragma once
// "Fechar venda": the payments of the sale being edited, cash rows on the
// page "&1 À vista" and instalments on "&2 A prazo". The window holds no data
// of its own: it edits the sale module's rows and calls its operations.
#include "platform/db/DB.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "registers/CaixasDespesaGrupo.h"

namespace ui {
class TButton;
class TComboBox;
class TDBComboBox;
class TDBEdit;
class TDBGrid;
class TEdit;
class TLabel;
class TMenuItem;
class TPageControl;
class TPanel;
class TSplitter;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMFormaPagamento;
class TDMContatos;
class TDMVendas;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCCusto;
class TframeEdicaoCampoEstrangeiroLabelTop;
class TframeFiltroPedido;

class TFormFecharVenda : public ui::TForm {
public:
    TFormFecharVenda(ui::TComponent* AOwner, TDMVendas& DM);
    ~TFormFecharVenda() override;

    db::TDataSource dsPrincipal, dsAVista, dsPCVenda;
    // The order (shown, not changed here).
    TframeFiltroPedido* frmPedido = nullptr;

    ui::TPageControl* pcPagamentos = nullptr;
    ui::TTabSheet* tsAVista = nullptr;   // "&1 À vista"
    ui::TTabSheet* tsAPrazo = nullptr;   // "&2 A prazo"
    // Cash page: the current cash row and the grid of rows. The look-up
    // frames search through the sale module (F5) and open the key's
    // register (F6; none for the responsible).
    TframeEdicaoCampoEstrangeiroLabelTop* frmFormaAVista = nullptr;         // "Forma de pagamento"
    ui::TDBEdit* edValorAVista = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* frmContaAVista = nullptr;         // "Conta": number and bank
    TframeEdicaoCampoEstrangeiroLabelTop* frmResponsavel = nullptr;         // "Responsável"
    ui::TDBEdit* edTaxaAdm = nullptr;
    ui::TDBEdit* edValorTaxa = nullptr;
    ui::TDBEdit* edValorCredito = nullptr;
    ui::TDBEdit* edDataCredito = nullptr;
    ui::TDBEdit* edTroco = nullptr;
    ui::TDBEdit* edAutorizacaoAVista = nullptr;
    ui::TDBComboBox* cbReceitaAVista = nullptr;   // "Receita" of the cash row
    ui::TDBComboBox* cbGrupoAVista = nullptr;     // "Grupo" of the cash row
    TframeEdicaoCampoEstrangeiroLabelTop* frmCentroCustoAVista = nullptr;   // "Centro de custo" of the cash row
    ui::TDBGrid* grdAVista = nullptr;
    ui::TMenuItem* CancelarcobrancaPIX1 = nullptr;   // "Cancelar cobrança PIX"
    ui::TMenuItem* ConsultarcobrancaPIX1 = nullptr;  // "Consultar cobrança PIX"
    ui::TMenuItem* EstornarcobrancaPIX1 = nullptr;   // "Estornar cobrança PIX"
    ui::TButton* btnConfirmar = nullptr;          // "Confirmar"
    ui::TButton* btnCancelarAlteracoes = nullptr; // "Cancelar alterações"
    ui::TButton* btnIncluirParcela = nullptr;     // "Incluir parcela"
    ui::TButton* btnRemoverParcela = nullptr;     // "Remover parcela"
    // Term page.
    ui::TButton* btnAtualizarParcelas = nullptr;  // "&Atualizar parcelas"
    TFrameFiltroCampoEstrangeiro* frmFormaAPrazo = nullptr;    // "Forma de pagamento"
    TFrameFiltroCampoEstrangeiro* frmDestinatario = nullptr;   // "Destinatário"
    TFrameFiltroCCusto* frmCentroCusto = nullptr;              // "Centro de custo"
    ui::TComboBox* edReceita = nullptr;           // "Receita"
    ui::TComboBox* edGrupo = nullptr;             // "Grupo"
    ui::TEdit* edAutorizacaoAPrazo = nullptr;     // "Autorização nº"
    ui::TDBGrid* grdParcelas = nullptr;
    // Totals.
    ui::TDBEdit* edTotalAVista = nullptr;       // "Valor à vista R$"
    ui::TDBEdit* edTotalAPrazo = nullptr;       // "Valor a prazo R$"
    ui::TDBEdit* edTotalPromocional = nullptr;  // "Valor promocional R$"
    ui::TDBEdit* edTotalTroco = nullptr;        // "Troco R$"
    ui::TButton* btnFechar = nullptr;           // "&Fechar"

    TDMVendas& DM() const { return dm_; }
    // Whether the payments may be changed here (the module's flag).
    bool PagamentosEditaveis() const;

    void btnConfirmarClick();
    // F5 / F6 in the instalment grid (only while it is editable): on the
    // payment method, payee or cost centre columns, the module's search or
    // the key's register.
    void TeclaParcelas(ui::TKey& Key);
    void btnAtualizarParcelasClick();
    // Enabling of both pages and the colour of "Valor a prazo R$".
    void AtualizarEstado();

    // "Receita" and "Grupo" side by side with a splitter between them, whose
    // ratio is kept in the user's INI (the revenue plays the expense's part).
    using TReceitaGrupo = TCaixasDespesaGrupo;
    TReceitaGrupo FAVista, FAPrazo;

    // Term page: a revenue chosen selects its group; a group refills the
    // revenues and gives its cost centre; a cost centre refills the groups.
    void receitaAPrazoEscolhida();
    void grupoAPrazoAlterado();
    void centroCustoAPrazoAlterado();
    // Cash page: the lists follow the cash row's group and cost centre.
    void classificacaoAVistaAlterada(db::TField* Campo);

private:
    void montar();
    void formaAPrazoAlterada();
    void fechando(ui::TCloseAction& acao);
    // The module's search or operation, then the pages' state.
    void executar(void (TDMVendas::*acao)());
    TDMVendas& dm_;
    // The look-ups of the term page, owned.
    TDMFormaPagamento* FDMFormaPagamento = nullptr;
    TDMContatos* FDMPessoas = nullptr;
};

// Registers the window as the closing window of every sale module.
void RegistrarFecharVendaForm();

}  // namespace quarv
