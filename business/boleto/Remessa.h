#pragma once
// "Remessa": the register window of remittance batches, with the batch's
// boletos in the grid, a filter box that adds boletos in bulk and the button
// that chooses the remittance folder. Saving a batch writes its file.
#include "framework/UnitMCadastro1xNQUARV.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TButton;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBValueComboBox;
class TCheckBox;
class TEdit;
class TGroupBox;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMClientes;
class TDMRemessa;
class TFrameFiltroCampoEstrangeiro;
class TframeEdicaoCampoEstrangeiroLabelTop;
class TframeFiltroDataIniFinH;
class TframeFiltroDocumento;

class TFormRemessa : public TFormMCadastro1xNQUARV {
public:
    explicit TFormRemessa(ui::TComponent* AOwner);
    TFormRemessa(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormRemessa() override;

    TframeEdicaoCampoEstrangeiroLabelTop* FrameConta = nullptr;
    ui::TDBComboBox* cbCarteira = nullptr;
    ui::TDBEdit* edNumRemessa = nullptr;
    ui::TDBValueComboBox* cbTipoRemessa = nullptr;
    ui::TDBValueComboBox* cbFormato = nullptr;
    ui::TDBCheckBox* chkProtestar = nullptr;
    ui::TDBCheckBox* chkNegativar = nullptr;
    ui::TDBCheckBox* chkGerarCNAB444 = nullptr;
    ui::TGroupBox* gbBoletos = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameSacado = nullptr;
    TframeFiltroDataIniFinH* FrameEmissao = nullptr;
    TframeFiltroDataIniFinH* FrameVencimento = nullptr;
    TframeFiltroDataIniFinH* FrameBaixaManual = nullptr;
    TframeFiltroDataIniFinH* FramePerdida = nullptr;
    ui::TEdit* edNossoNumeroInicial = nullptr;
    ui::TEdit* edNossoNumeroFinal = nullptr;
    TframeFiltroDocumento* FrameDocumento = nullptr;
    ui::TCheckBox* chkIncluirTitulosRemessaGerada = nullptr;
    ui::TButton* btnAdicionar = nullptr;
    ui::TSpeedButton* btnDirRemessa = nullptr;

    TDMRemessa* DMRemessa() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;

    void btnAdicionarClick();
    void btnDirRemessaClick();
    void cbFormatoChange();

private:
    void montar();
    void limparFiltros();
    TDMClientes* FDMClientes = nullptr;   // owned
    rtl::TDateTime FEmissao[2] = {0, 0}, FVencimento[2] = {0, 0}, FBaixa[2] = {0, 0}, FPerda[2] = {0, 0};
};

// The remittance window in the main menu ("Re&messa..."), the boleto
// generation offered after a sale and the boletos of the NF-e e-mail.
void RegistrarTelasBoleto();

}  // namespace quarv
