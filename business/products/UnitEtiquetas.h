#pragma once
// "Configurar Etiquetas": the label layouts' register window, with the two
// dialogs that add a field ("Novo Campo") or a picture ("Nova Imagem") to a
// layout's list.
#include "framework/UnitMCadastro.h"
#include "framework/UnitMDialogo.h"

namespace ui {
class TButton;
class TComboBox;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBGrid;
class TDBRadioGroup;
class TEdit;
class TGroupBox;
class TRadioGroup;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMEtiquetas;

class TFormNovoCampo : public TdlgModelo {
public:
    TFormNovoCampo(ui::TComponent* AOwner, TDMEtiquetas& DM);
    db::TDataSource DSCampo;
    ui::TDBEdit *edTextoAntes = nullptr, *edTextoApos = nullptr;
    ui::TDBComboBox* cbCampo = nullptr;
    ui::TDBEdit *edLinha = nullptr, *edColuna = nullptr, *edComprimento = nullptr, *edLargura = nullptr;
    ui::TDBCheckBox* ckCodigoBarras = nullptr;
    ui::TComboBox* cbTipoBarra = nullptr;   // "EAN13", "EAN8", "UPC", "2de5", "3x9"

private:
    TDMEtiquetas& FDM;
};

class TFormNovaImagem : public TdlgModelo {
public:
    TFormNovaImagem(ui::TComponent* AOwner, TDMEtiquetas& DM);
    db::TDataSource DSCampo;
    ui::TDBEdit* edImagem = nullptr;
    ui::TSpeedButton* btnImagem = nullptr;
    ui::TDBEdit *edLinha = nullptr, *edColuna = nullptr, *edComprimento = nullptr, *edLargura = nullptr;
    // "Escolher Imagem": the picture is copied into the labels' images
    // folder and named by its file name.
    void EscolherImagem();

private:
    TDMEtiquetas& FDM;
};

class TFormEtiquetas : public TFormMCadastro {
public:
    explicit TFormEtiquetas(ui::TComponent* AOwner);
    TFormEtiquetas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    db::TDataSource DSMat, DSGrf, DSCampos, DSRelatorio;
    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBEdit* edDescricao = nullptr;
    ui::TDBRadioGroup* rgTipo = nullptr;   // "Tipo de Impressão"
    ui::TGroupBox* gbGrafico = nullptr;
    ui::TGroupBox* gbMatricial = nullptr;
    ui::TGroupBox* gbRelatorio = nullptr;
    ui::TDBComboBox* cbRelatorio = nullptr;
    ui::TGroupBox* gbCampos = nullptr;
    ui::TRadioGroup* rgEtiqueta = nullptr;   // "Escolha a Etiqueta:"
    ui::TDBGrid* grdCampos = nullptr;
    ui::TButton *btAdicionarCampo = nullptr, *btAdicionarImagem = nullptr, *btRemoverItem = nullptr,
                *btLimparLista = nullptr;

    TDMEtiquetas* DMEtiquetas() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void FormCreate(ui::TObject* Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;

    // The buttons of the field list.
    void AdicionarCampo();
    void AdicionarImagem();
    // The current row in the dialog of its kind.
    void EditarItem();
    void RemoverItem();
    void LimparLista();

private:
    void montar();
    // Runs the dialog on the current row: OK posts it, anything else cancels.
    void dialogo(TdlgModelo* d);
};

}  // namespace quarv
