#pragma once
// "Lotes de Cheques": batches of cheques filled by entry number, by a
// filter ("Filtrar Cheques") or by a CMC7 reader (serial, polled every
// second while editing, or typed with F4); the batch-number filter; the
// selection that prints the batches with their cheques.
#include <string>

#include "business/banking/LotesChequeDados.h"
#include "framework/UnitMCadastro1xN.h"
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TButton;
class TComboBox;
class TDBEdit;
class TDBMemo;
class TEdit;
class TLabel;
class TMenuItem;
class TSpeedButton;
class TTimer;
}  // namespace ui

namespace quarv {

class TEdicaoNumero;
class TframeEdicaoCampoEstrangeiroLabelTop;
class TframeFiltroDataIniFin;

class TFormLotesCheques : public TFormMCadastro1xN {
public:
    explicit TFormLotesCheques(ui::TComponent* AOwner);
    TFormLotesCheques(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edNumero = nullptr;
    ui::TDBEdit* edData = nullptr;
    ui::TDBEdit* edFinalidade = nullptr;
    ui::TDBEdit* edValorTotal = nullptr;
    ui::TDBEdit* edQuantidade = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameResponsavel = nullptr;
    ui::TButton* btnAdicionarCheques = nullptr;
    ui::TTimer* tmrLeitora = nullptr;
    ui::TMenuItem* Listagem1 = nullptr;
    bool PortaAberta = false;

    TDMLotesCheque* DMLotes() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalStateChange(db::TDataSource& Sender) override;
    void FormCreate(ui::TObject* Sender) override;
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action) override;
    void btnAdicionarChequesClick();
    // One reading of the serial reader, handed to the batch.
    void tmrLeitoraTimer();
    // F4 in the cheque grid: the line typed.
    void LerChequeDigitado();

private:
    void montar();
    void abrirLeitora();
    void fecharLeitora();
};

// "Filtrar Cheques": what AdicionarCheques takes.
class TFormFiltraCheques : public ui::TForm {
public:
    explicit TFormFiltraCheques(ui::TComponent* AOwner, db::TIBDatabase* BancoDados = nullptr);
    TframeFiltroDataIniFin* FrameEmissao = nullptr;
    TframeFiltroDataIniFin* FrameVencimento = nullptr;
    ui::TEdit* edBanco = nullptr;
    TEdicaoNumero* edCheque = nullptr;
    ui::TEdit* edEmitente = nullptr;
    ui::TSpeedButton* btnPesquisarEmitente = nullptr;
    ui::TLabel* lbNomeEmitente = nullptr;
    ui::TComboBox* cbFavorecido = nullptr;
    ui::TButton* BtOK = nullptr;
    ui::TButton* BtCancelar = nullptr;
    TFiltroCheques Filtro() const;
    void BtOKClick();
    // Leaving the issuer's number: formatted, and its name shown from the
    // issuer register.
    void edEmitenteExit();
    void PesquisarEmitente();

private:
    db::TIBDatabase* FBancoDados = nullptr;
    rtl::TDateTime FEmissaoInicial = 0, FEmissaoFinal = 0, FVencimentoInicial = 0, FVencimentoFinal = 0;
};

// The batch-number filter: a number typed or chosen from the batches'
// search (F5 or the button).
class TframeFiltroLoteCheques : public ui::TFrame {
public:
    explicit TframeFiltroLoteCheques(ui::TComponent* AOwner = nullptr);
    ~TframeFiltroLoteCheques() override;
    ui::TLabel* lbCaption = nullptr;
    TEdicaoNumero* edLote = nullptr;
    ui::TSpeedButton* btnPesquisar = nullptr;
    db::TIBDatabase* BancoDados = nullptr;
    int GetLote() const;   // 0 when empty
    void SetLote(int Lote);
    void Limpar();
    void Pesquisar();

private:
    TDMLotesCheque* FDMLotes = nullptr;
};

// "Lotes de Cheques - Seleção": the listing of the batches by date and number.
class TFormSELotesCheques1 : public TFormMSelecRel {
public:
    explicit TFormSELotesCheques1(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroLoteCheques* FrameLote = nullptr;
    void SetLote(int Lote);
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    int FLote = 0;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

// The template "LotesCheques1" in the report catalogue.
void RegistrarRelatorioLotesCheques();
void RegistrarLotesCheques();

}  // namespace quarv
