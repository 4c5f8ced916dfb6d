#pragma once
// "Embarque": the shipments, each with its lots, seals, totals and invoice
// figures; and "Selecionar Entradas", the billed lots to add to one.
#include <memory>
#include <string>
#include <vector>

#include "ore/JanelasMinerio.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "framework/UnitMCadastro.h"
#include "ore/LacreDados.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TDBMemo;
class TCheckBox;
class TEdit;
class TLabel;
class TMemo;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TSpeedButton;
class TTabSheet;
class TStringGrid;
}  // namespace ui

namespace quarv {
class TframeFiltroDataIniFinH;
}

namespace quarv::vovozez {

class TDMEmbarque;
class TDMCliente;

class TFormSelecaoEntradas : public ui::TForm {
public:
    explicit TFormSelecaoEntradas(TDMEmbarque& dm);
    ~TFormSelecaoEntradas() override;
    // The lots offered (cdsSelecao): ACAO marks the ones to add.
    db::TClientDataSet cdsSelecao;
    db::TDataSource dsSelecaoEntradas;
    TframeFiltroDataIniFinH* FramePeriodo;
    ui::TEdit* edProcesso;
    ui::TCheckBox* chkReservadas;
    ui::TButton* btnFiltrar;
    ui::TDBGrid* grdEntrada;
    // The marked lots' count, iron grade, moisture, tin grade, wet and dry
    // weights and contained tin.
    ui::TEdit *edQuant, *edFe, *edUm, *edSn, *edPesoUmido, *edPesoSeco, *edEstanhoContido;
    ui::TPopupMenu* MenuGrid;   // "&Marcar todos", "&Desmarcar todos", "&Reservar"
    ui::TButton *btnOk, *btnCancelar;
    rtl::TDateTime DataInicial = 0, DataFinal = 0;
    // Adds to the list the billed lots (or only the reserved ones) of the
    // period and process, each once and none of the shipment's.
    void Filtrar();
    void MarcarTodos(bool marcar);
    // The grid's selected rows (not the marks) reserved for a later
    // shipment (situation 3), after the question; their rows leave the list.
    void Reservar();
    void Totalizar();
    // The marked lots, in the list's order.
    std::vector<int> Marcados();

private:
    TDMEmbarque& dm_;
    bool totalizar_ = true;
};

class TFormEmbarque : public TFormMCadastro, public IObservadorLacre {
public:
    explicit TFormEmbarque(ui::TComponent* AOwner);
    TFormEmbarque(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormEmbarque() override;
    TDMEmbarque& DM();

    ui::TDBEdit *edID, *edData, *edNumero, *edCliente, *edNomeCliente, *edProcessos;
    ui::TDBMemo* mmObservacoes;
    ui::TMemo* edLacre;
    ui::TButton* btnLacre;   // "&Lacres"
    // "&Lotes": the lots and how they are added; "&Totais": the shipment's
    // figures, its impurities and its invoice.
    ui::TPageControl* PCGridTotais;
    ui::TTabSheet *tsLotes, *tsTotais;
    // The shipment's lots, one row each; a lot's ID typed into "Entrada #"
    // of a new row adds it (its figures fill the row).
    db::TClientDataSet Lotes;
    db::TDataSource DsLotes;
    ui::TDBGrid* GrdDetalhe;
    // The lots grid's menu: "&Remover item" (Ctrl+Del), "Remover &todos...".
    ui::TPopupMenu* MenuGrid;
    ui::TMenuItem *Removeritem1, *Removertodos1;
    ui::TButton *btnAdicionar, *btnLimpar, *btnRecalcular;
    ui::TDBCheckBox* chkSobrepor;
    // The figure edits of "&Totais" by column ("VALOR_LME", "TEOR_ARSENIO", "ICMS").
    ui::TEdit* Campo(const std::string& coluna) const;
    // The box's text goes into its field; the shipment is computed again
    // (the ICMS and CFEM rates checked first).
    void CampoAlterado(const std::string& coluna);
    // The LME, dollar, "% LME" and impurity parameters are typed only while
    // "Sobrepor" is ticked.
    void HabilitarIndexadores(bool ligado);
    ui::TSpeedButton* btnPesquisarCliente;   // the client search (F5)
    // Runs a template of the shipment (parameter "ID"); nothing without one.
    void ImprimirRelatorio(const std::string& relatorio);

    TDMCadastro* CriarDM() override;
    // Focuses the date.
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void FormDestroy(ui::TObject* Sender) override;
    // What is typed goes into the shipment before it is saved.
    void BtGravarClick(ui::TObject* Sender) override;
    void BtAlterarClick(ui::TObject* Sender) override;
    void BtDesistirClick(ui::TObject* Sender) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // The seals of the shipment shown again.
    void Atualizar() override;

    void Mostrar();
    void Adicionar();
    void Recalcular();
    void PesquisarCliente();

private:
    struct TCampo;
    ui::TEdit* edPenalTotal_ = nullptr;
    void criarTotais();
    void criarLotes();
    void mostrarLotes();
    bool mostrandoLotes_ = false;
    std::vector<std::unique_ptr<TCampo>> campos_;
    void estados();
    void montar();
    TDMCliente* clientes_;
};

}  // namespace quarv::vovozez
