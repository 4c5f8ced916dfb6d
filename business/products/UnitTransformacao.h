#pragma once
// "Transformação": the production runs' window (raw materials, products
// made and cost items), and "Tabela de Custos", the cost tables' window.
#include "framework/UnitMCadastro.h"
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TDBMemo;
class TDBRadioGroup;
class TLabel;
class TMenuItem;
class TCheckBox;
class TPanel;
}  // namespace ui

namespace quarv {

class TDMTransformacao;
class TDMTabelaCusto;

class TFormTransformacao : public TFormMCadastro {
public:
    explicit TFormTransformacao(ui::TComponent* AOwner);
    TFormTransformacao(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    db::TDataSource DSEntrada, DSSaida, DSCusto;
    ui::TDBEdit *edID = nullptr, *edDataInicial = nullptr, *edDataFinal = nullptr, *edOrdem = nullptr;
    ui::TDBRadioGroup *rgTipo = nullptr, *rgTipoProducao = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TButton* btTabelaCusto = nullptr;   // "Tabela de Custos"
    ui::TPanel* pnSaida = nullptr;
    ui::TDBGrid* grdSaida = nullptr;        // "M A T É R I A   P R I M A"
    ui::TPanel* pnEntrada = nullptr;
    ui::TDBGrid* grdEntrada = nullptr;      // "P R O D U T O S   I N D U S T R I A L I Z A D O S"
    ui::TPanel* pnCusto = nullptr;
    ui::TDBGrid* grdCusto = nullptr;        // "C U S T O S"
    ui::TMenuItem* Demonstrativo1 = nullptr;   // "&Demonstrativo"

    TDMTransformacao* DMTransformacao() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void FormCreate(ui::TObject* Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // The statement of the current run ("Transformacao1"), previewed.
    void Demonstrativo();
    // F5 in a product grid: the product search, the chosen code typed in.
    void PesquisarProduto(db::TDataSet& Lista);

private:
    void montar();
    void teclaGrade(ui::TDBGrid& grade, db::TDataSet& lista, ui::TKey& Key);
};

class TFormTabelaCusto : public TFormMCadastro1xN {
public:
    explicit TFormTabelaCusto(ui::TComponent* AOwner);
    TFormTabelaCusto(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TCheckBox* ckPadrao = nullptr;   // "Tabela de custos padrão para nova produção"

    TDMTabelaCusto* DMTabelaCusto() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;

private:
    void montar();
    bool FMostrando = false;
};

struct TPedidoSeriacaoTransformacao;
struct TRespostaSeriacaoTransformacao;
// The "Seriação" dialog of a run's lines.
bool DialogoSeriacaoTransformacao(const TPedidoSeriacaoTransformacao& Pedido, TRespostaSeriacaoTransformacao& Resposta);

// "USAR_PRECO_ATUAL" of the run reports: 1 when "transformacao.usar_preco_atual" is on.
int UsarPrecoAtualTransformacao();

}  // namespace quarv
