#pragma once
// "Renegociação  de contas a receber": the renegotiation with the titles it
// takes (added by filter or typed) and the instalments that replace them.
#include "framework/Interfaces.h"
#include "framework/UnitMCadastro1xN.h"
#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
#include "registers/CaixasDespesaGrupo.h"

namespace ui {
class TButton;
class TComboBox;
class TDBEdit;
class TDBGrid;
class TDBMemo;
class TEdit;
class TEditMoeda;
class TGroupBox;
class TMenuItem;
class TSpinEdit;
}  // namespace ui

namespace quarv {

class TDMRenegociacaoReceber;
class TEdicaoData;
class TframeEdicaoCampoEstrangeiroLabelTop;
class TframeFiltroDataIniFin;

class TFormRenegociacaoReceber : public TFormMCadastro1xN {
public:
    explicit TFormRenegociacaoReceber(ui::TComponent* AOwner);
    TFormRenegociacaoReceber(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edNumero = nullptr;
    ui::TDBEdit* edData = nullptr;
    ui::TDBEdit* edHora = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FramePessoa = nullptr;
    ui::TDBEdit* edValorTotal = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;

    ui::TPanel* pnGrupos = nullptr;              // the two groups and the splitter between them
    ui::TGroupBox* gbTitulos = nullptr;          // "&Títulos a renegociar"
    ui::TSplitter* spTitulos = nullptr;
    TframeFiltroDataIniFin* FrameEmissao = nullptr;
    TframeFiltroDataIniFin* FrameVencimento = nullptr;
    ui::TEdit* FramePedido = nullptr;            // sale number, empty = any
    ui::TEditMoeda* edLimite = nullptr;          // "Limite R$"
    ui::TButton* btnAddTitulo = nullptr;         // "&Adicionar"

    ui::TGroupBox* gbParcelamento = nullptr;     // "&Parcelamento"
    TCaixasDespesaGrupo ReceitaGrupoPrazo;       // cbReceitaPrazo, cbGrupoPrazo
    TframeEdicaoCampoEstrangeiroLabelTop* FrameCCustoPrazo = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameFormaPagtoPrazo = nullptr;   // "Forma de Pagto", code as "00000"
    db::TDataSource dsPainel;                    // the module's PainelParcelamento
    TEdicaoData* edVencimento = nullptr;         // "1º Vencimento"
    ui::TSpinEdit* edDias = nullptr;             // "Dias Int."
    ui::TSpinEdit* edQtdParcelas = nullptr;      // "Parcelas", 1 to 999
    ui::TButton* btnAtualizarParcelas = nullptr;
    ui::TDBGrid* grdParcelamento = nullptr;
    db::TDataSource dsParcelamento;
    ui::TMenuItem* Duplicata1 = nullptr;         // "&Duplicata"

    TDMRenegociacaoReceber* DMRenegociacao() const;
    TDMCadastro* CriarDM() override;
    void FormCreate(ui::TObject* Sender) override;
    void FormShow(ui::TObject* Sender) override;
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action) override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;

    void AdicionarTitulos();
    void AtualizarParcelas();
    void ImprimirDuplicatas();

private:
    void montar();
    void ligarModulo();
    // F6 in the revenue or group box: that register, then its list again.
    void teclaReceitaGrupo(bool Receita, ui::TKey& Key);
    void grupoEscolhido();
    void receitaEscolhida();
    bool FPreenchendoPainel = false;   // the boxes being filled by the program, not chosen
    rtl::TDateTime FEmissaoInicial = 0, FEmissaoFinal = 0, FVencimentoInicial = 0, FVencimentoFinal = 0;
};

// The class while the main menu offers "&Renegociação...", else none.
const TTela* ClasseFormRenegociacaoReceber();

}  // namespace quarv
