#pragma once
// "Emissão de cobrança": the collection notes register, each note with the
// titles handed to a collector for a planned collection date, the fine,
// interest and discount of the note spread over them, the fee and the
// collector's commission; titles added by debtor, due dates, city, region
// and seller, valued by their own charges or by typed interest and grace.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TDBEdit;
class TDBMemo;
class TDBRadioGroup;
class TEdit;
class TLabel;
class TMenuItem;
class TProgressBar;
}  // namespace ui

namespace quarv {

class TDMCobranca;
class TFrameFiltroCliente;
class TFrameFiltroFuncionario;
class TframeFiltroDataIniFin;
class TframeJurosCarencia;
struct TTela;

class TFormCobranca : public TFormMCadastro1xN {
public:
    explicit TFormCobranca(ui::TComponent* AOwner);
    TFormCobranca(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit *edNumero = nullptr, *edEmissao = nullptr, *edPrevisao = nullptr, *edCobrador = nullptr,
                *edNomeCobrador = nullptr, *edTaxaCobranca = nullptr, *edPercComissao = nullptr,
                *edComissao = nullptr, *edSubtotal = nullptr, *edMulta = nullptr, *edJuros = nullptr,
                *edDesconto = nullptr, *edDevido = nullptr, *edTotal = nullptr;
    ui::TDBRadioGroup* rgTipo = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    TFrameFiltroCliente* FrameDevedor = nullptr;
    TframeFiltroDataIniFin* FrameVencimento = nullptr;
    ui::TEdit* edCidade = nullptr;
    ui::TEdit* edRegiao = nullptr;
    TFrameFiltroFuncionario* FrameVendedor = nullptr;
    ui::TButton* btnAdicionar = nullptr;
    ui::TProgressBar* Barra = nullptr;
    ui::TLabel* LbAguarde = nullptr;
    TframeJurosCarencia* FrameJurosCarencia = nullptr;
    ui::TMenuItem* Listagem1 = nullptr;
    ui::TMenuItem* CartadeCobranca1 = nullptr;
    ui::TMenuItem* Reciboem2vias1 = nullptr;
    ui::TMenuItem* Removeritensdestecliente1 = nullptr;

    TDMCobranca* DMCobranca() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormShow(ui::TObject* Sender) override;
    void AtualizaBotoes() override;
    // The frame's choice handed to the module: the titles' own charges, or
    // no fine with the interest and grace typed.
    void JurosCarenciaChange();
    void btnAdicionarClick();

private:
    void montar();
    rtl::TDateTime FVencimentoInicial = 0, FVencimentoFinal = 0;
};

// The window when its main-menu item is visible to the user.
const TTela* ClasseFormCobranca();
void RegistrarTelaCobranca();

}  // namespace quarv
