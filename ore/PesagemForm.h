#pragma once
// "Pesagem": the register window of the weighed lots, a new one weighed or
// one changed with its seals; and "Lacres", the seals dialog.
#include <memory>
#include <string>
#include <vector>

#include "framework/UnitMCadastro.h"
#include "ore/JanelasMinerio.h"
#include "ore/LacreDados.h"
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBEdit;
class TDBGrid;
class TEdit;
class TEditNumero;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TMemo;
class TSpeedButton;
class TStringGrid;
}  // namespace ui

namespace quarv::vovozez {

class TDMPesagem;

// "Lacres": the seals of the record of a lot register, typed only while
// the record is in edit; it follows the register as one of its observers.
class TFormLacres : public ui::TForm, public IObservadorLacre {
public:
    TFormLacres(ui::TComponent* AOwner, TDMLacre& DM);
    ~TFormLacres() override;
    ui::TLabel* lblEntradaEmbarque;
    ui::TDBEdit* edEntradaID;
    ui::TDBGrid* grdLacres;
    ui::TEditNumero* edLacre;
    ui::TEditNumero* edBigBag;
    ui::TButton *btnNovo, *btnConfirmar, *btnCancelar, *btnRemover, *btnFechar;
    db::TDataSource dsEntradaLacre, dsEntrada;
    int Estado() const { return dm_.EstadoLacre; }
    void Atualizar() override;

private:
    // The edits: empty for a new seal, else the current seal's numbers.
    void preencher();
    TDMLacre& dm_;
};

class TFormPesagem : public TFormMCadastro, public IObservadorLacre {
public:
    explicit TFormPesagem(ui::TComponent* AOwner);
    TFormPesagem(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormPesagem() override;

    TDMPesagem& DM();
    ui::TDBEdit *edData, *edLote, *edCooperado, *edNomeCooperado, *edProduto, *edDestinatario, *edNomeDestinatario,
        *edPesoUmido;
    ui::TLabel* lblDescricaoProduto;
    ui::TMemo* edLacre;
    ui::TButton* btnLacre;
    // The searches (F5) of the member, recipient and product.
    ui::TSpeedButton *btnPesquisarCooperado, *btnPesquisarDestinatario, *btnPesquisarProduto;
    // "&Recibo - Cooperado", "R&ecibo - Destinatário...", "Demonstrativo - &Lacres", "&Etiquetas...".
    ui::TMenuItem *ReciboCooperado1, *ReciboDestinatario1, *DemonstrativoLacres1, *Etiquetas1;

    TDMCadastro* CriarDM() override;
    // Focuses the date.
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void FormDestroy(ui::TObject* Sender) override;
    // The lot-number box follows the numbering mode; the searches the edit.
    void DSLocalStateChange(db::TDataSource& Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // The seals of the record shown again.
    void Atualizar() override;
    void Lacres();

private:
    void montar();
};

}  // namespace quarv::vovozez
