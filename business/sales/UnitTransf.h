#pragma once
// "Transferências/remessas": the transfer register window, and the report
// selection of transfers by period.
#include "framework/UnitMCadastro1xN.h"
#include "framework/UnitMSelecRel.h"

namespace ui {
class TButton;
class TComboBox;
class TLabel;
class TRadioGroup;
class TSpeedButton;
class TDBEdit;
class TDBMemo;
class TMenuItem;
}  // namespace ui

namespace quarv {

class TDMContatos;
class TFProgresso;
class TDMTransferencias;
class TEdicaoNumero;
class TFrameFiltroCampoEstrangeiro;
class TframeEdicaoCampoEstrangeiro;
class TframeFiltroDataIniFin;

class TFormTransferencias : public TFormMCadastro1xN {
public:
    explicit TFormTransferencias(ui::TComponent* AOwner);
    TFormTransferencias(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormTransferencias() override;

    ui::TDBEdit *edNumero = nullptr, *edData = nullptr, *edNotaFiscal = nullptr, *edSerie = nullptr,
                *edQuantidade = nullptr, *edValorTotal = nullptr;
    ui::TComboBox* cbTipo = nullptr;   // "Saída", "Remessa a Vender"
    TframeEdicaoCampoEstrangeiro *frameDestinatario = nullptr, *frameTransportador = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TButton *btnGerarNotaFiscal = nullptr, *btnPesquisarNF = nullptr, *btnGerarRetorno = nullptr,
                *btnInserirPacote = nullptr;
    ui::TMenuItem *Imprimirlistagem1 = nullptr, *Imprimirdemonstrativo1 = nullptr;

    TDMTransferencias* DMTransferencias() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void GrdDetalheKeyDown(ui::TKey& Key, ui::TShiftState Shift);

private:
    bool FMostrandoTipo = false;
    TFProgresso* FProgresso = nullptr;   // the return's progress, while it runs
    void mostrarProgresso(const std::string& Status, int Posicao, int Total);
    void montar();
    void mostrarTipo();
    void abrirProduto();
};

// "Tranferência nº:": one transfer by its number, chosen in the transfers'
// search (the button or F5).
class TFrameFiltroTransferencia : public ui::TFrame {
public:
    explicit TFrameFiltroTransferencia(ui::TComponent* AOwner = nullptr);
    ui::TLabel* lbTransferencia = nullptr;
    TEdicaoNumero* edNumero = nullptr;
    ui::TSpeedButton* btnPesquisar = nullptr;
    db::TIBDatabase* BancoDados = nullptr;   // null: the main connection

    int GetNumero() const;   // 0 when empty
    void SetNumero(int Numero);
    void Pesquisar();
    void SetFocus();
};

// "Transferências - Seleção": the report of the transfers of one kind in a
// period, complete or simplified.
class TFormSETransf1 : public TFormMSelecRel {
public:
    explicit TFormSETransf1(ui::TComponent* AOwner = nullptr);
    ~TFormSETransf1() override;

    TframeFiltroDataIniFin* frameFiltroData = nullptr;
    TFrameFiltroCampoEstrangeiro* frameDestinatario = nullptr;
    ui::TComboBox* cbTipo = nullptr;   // "Saída", "Remessa"
    ui::TRadioGroup* RGTipoRel = nullptr;   // "Completo", "Simplificado"
    TFrameFiltroTransferencia* frameTransferencia = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    TDMContatos* FDMPessoas = nullptr;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

void RegistrarTelaTransferencias();

}  // namespace quarv
