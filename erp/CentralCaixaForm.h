#pragma once
// "Central de Caixa": the cashier's desk of one day. Three views: the orders
// waiting at the cash, one order with the actions that finish it, and the
// cash entries of the day with their summary, supply, bleed and the day's
// closing. It refreshes itself on a timer, opens the drawer on F8 and warns
// when a cashier holds more than the recommended balance.
#include <memory>

#include "platform/db/DB.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TButton;
class TDBEdit;
class TDBGrid;
class TGroupBox;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TRadioGroup;
class TShape;
class TEdit;
class TTimer;
}  // namespace ui

namespace quarv {

class TDMCaixa;
class TDMManutencaoConta;
class TDMVendas;
class TEdicaoData;
class TFrameFiltroFuncionario;

class TFormCentralCaixa : public ui::TForm {
public:
    explicit TFormCentralCaixa(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);
    ~TFormCentralCaixa() override;

    // ---- Top ----
    TEdicaoData* edData = nullptr;
    TFrameFiltroFuncionario* FrameResponsavel = nullptr;
    ui::TRadioButton* rbPedidos = nullptr;
    ui::TRadioButton* rbLancamentos = nullptr;
    ui::TRadioGroup* rgCaixa = nullptr;
    ui::TButton* btnAtualizar = nullptr;
    ui::TButton* btnFechar = nullptr;
    ui::TLabel* lbGaveta = nullptr;
    ui::TShape* shAviso = nullptr;
    ui::TLabel* lbAviso = nullptr;
    // ---- View 0 ----
    ui::TPanel* pnPedidos = nullptr;
    ui::TDBGrid* grdPedidos = nullptr;
    ui::TButton* btnPesquisar = nullptr;
    ui::TButton* btnNovoPedido = nullptr;
    // ---- View 1 ----
    ui::TPanel* pnPedido = nullptr;
    ui::TDBGrid* grdItens = nullptr;
    ui::TPanel* pnPagamentos = nullptr;
    ui::TDBGrid* grdPagamentos = nullptr;
    ui::TDBGrid* grdParcelas = nullptr;
    ui::TButton* btnFecharPedido = nullptr;
    ui::TButton* btnVoltar = nullptr;
    ui::TButton* btnAlterarPedido = nullptr;
    ui::TButton* btnGerarNota = nullptr;
    ui::TButton* btnEmitirNFCe = nullptr;
    ui::TButton* btnValeTroco = nullptr;
    ui::TButton* btnAtualizarPedido = nullptr;
    // ---- View 2 ----
    ui::TPanel* pnLancamentos = nullptr;
    ui::TDBGrid* grdLancamentos = nullptr;
    ui::TButton* btnSuprimento = nullptr;
    ui::TButton* btnSangria = nullptr;
    ui::TGroupBox* gbResumo = nullptr;
    ui::TLabel* lbSaldoInicial = nullptr;
    ui::TEdit* edSaldoInicial = nullptr;
    ui::TEdit* edDebitos = nullptr;
    ui::TEdit* edCreditos = nullptr;
    ui::TEdit* edSaldo = nullptr;
    ui::TEdit* edSituacao = nullptr;
    ui::TButton* btnFecharReabrir = nullptr;
    ui::TPopupMenu* MenuRelatorios = nullptr;   // of the cash entries
    ui::TMenuItem* MovimentodoCaixa1 = nullptr;
    ui::TMenuItem* ResumoFinanceiroDiario1 = nullptr;
    ui::TMenuItem* FichadeMovimentacao1 = nullptr;
    ui::TTimer* tmrAtualizar = nullptr;

    db::TDataSource dsPedidos, dsPedido, dsItens, dsAVista, dsParcelas, dsLancamentos;
    TDMVendas* DMVendas = nullptr;
    TDMCaixa* DMCaixa = nullptr;
    std::unique_ptr<TDMManutencaoConta> DMManutencao;

    int Visao() const { return FVisao; }
    void SetVisao(int Visao);
    rtl::TDateTime Dia() const { return FDia; }
    void SetDia(rtl::TDateTime Dia);
    // 0 with "Geral", the filter's employee with "Individual".
    int Responsavel() const;
    void AtualizarResumo();
    void Atualizar();
    void FecharReabrir();
    void Suprimento() { lancar(true); }
    void Sangria() { lancar(false); }
    void FecharPedidoAtual();
    void EmitirValeTroco();
    void AbrirGaveta();
    void AbrirPedidoSelecionado();
    bool AvisoVisivel() const;
    rtl::Currency Saldo() const { return FSaldo; }
    bool ResumoFechado() const { return FFechado; }

private:
    db::TIBDatabase* bd_;
    int FVisao = 0;
    rtl::TDateTime FDia = 0;
    rtl::Currency FSaldoMaximo, FSaldo;
    bool FMostrarSaldoInicial = true;
    bool FFechado = false;
    bool FAtualizando = false;
    bool FLargurasPedidos = false, FLargurasLancamentos = false;   // resized by the user
    void montar();
    void montarMenuRelatorios();
    void lancar(bool Suprimento);
    void pedidoAlterado();
    void abrirVendas(bool Novo);
    void salvarLayout();
};

// "Cen&tral de caixa..." of the main menu.
void RegistrarCentralCaixa();

}  // namespace quarv
