#pragma once
// The fiscal-entry editor of a received document (the data of its Sintegra
// record 50): the header with its model-dependent panels, the totals by CFOP
// and rate, the items, the observations and the adjustments. Every control
// works on the frame's data sources, which the owner binds to its data sets;
// "&Recalcular", "&Limpar" and the progress bar are the owner's.
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TComboBox;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TPageControl;
class TPanel;
class TProgressBar;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TFrameModeloDFLabelTop;

class TframeSintegraR50 : public ui::TFrame {
public:
    explicit TframeSintegraR50(ui::TComponent* AOwner = nullptr);
    ~TframeSintegraR50() override;

    db::TDataSource dsSintegraR50M, dsSintegraR50D, dsSintegraR54, dsObservacoes, dsListaObservacoes, dsAjustesBenInc,
        dsClasseConsumo, dsGrupoTensaoEnergia, dsTipoAssinanteComunicacao;

    TFrameModeloDFLabelTop* frameModelo = nullptr;
    ui::TDBEdit *edSerie = nullptr, *edSubserie = nullptr, *edDataExtemporanea = nullptr;
    ui::TDBCheckBox* chkCancelada = nullptr;
    ui::TButton *btnRecalcular = nullptr, *btnLimpar = nullptr;
    ui::TProgressBar* pbProgresso = nullptr;
    ui::TPanel *pnlNFe = nullptr, *pnlEnergia = nullptr, *pnlComunicacao = nullptr, *pnlClasseConsumo = nullptr;
    ui::TDBLookupComboBox* cbTipoLigacao = nullptr;
    ui::TPageControl* pcDetalhes = nullptr;
    ui::TTabSheet *tsItens = nullptr, *tsObservacoes = nullptr;
    ui::TDBGrid *grdTotais = nullptr, *grdItens = nullptr, *grdObservacoes = nullptr, *grdAjustes = nullptr;
    ui::TComboBox* cbObservacao = nullptr;
    ui::TButton *btnIncluir = nullptr, *btnRemover = nullptr, *btnLimparObs = nullptr, *btnNovo = nullptr;

    // The panels the model asks for: carregando for a record just loaded
    // (the DF-e key also for model "62"), otherwise for a model chosen.
    void AjustarPaineis(bool carregando);
    // The standard texts offered, from dsListaObservacoes.
    void CarregarListaObservacoes();
    // The text code chosen in the list (0 for none).
    int ObservacaoEscolhida() const;
    void btnIncluirClick();
    void btnRemoverClick();
    void btnLimparObsClick();
    // A new standard text of type 1 through the texts window; the list is
    // read again afterwards.
    void btnNovoClick();

private:
    struct TLigacaoCabecalho;
    std::unique_ptr<TLigacaoCabecalho> FLigacao;
    db::TClientDataSet FTiposLigacao;
    db::TDataSource FdsTiposLigacao;
    std::vector<int> FCodigosObservacao;
};

// The pick lists of the item grid, each entry "code - description".
std::vector<std::string> ListaCSTIPIR50();
std::vector<std::string> ListaCSTPISR50();
std::vector<std::string> ListaCSTCOFINSR50();

}  // namespace quarv
