#pragma once
// "Manifesto de Documentos Fiscais": the register window of the company's
// MDF-e over TDMManifesto. Four pages (main data with the cargo, documents
// and places; transport by road or waterway; insurance; freight payment);
// the controls follow the issue, the modal, the places given by CEP or
// coordinates and the events' states; every button calls an operation of
// the module.
#include <string>
#include <vector>

#include "framework/UnitMCadastro1xNQUARV.h"

namespace ui {
class TButton;
class TControl;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TDBRadioGroup;
class TDBValueComboBox;
class TPanel;
class TPopupMenu;
class TTabSet;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMManifesto;
class TFrameBotoesEdicaoPeq;
class TframeEdicaoCampoEstrangeiro;

class TFormManifesto : public TFormMCadastro1xNQUARV {
public:
    explicit TFormManifesto(ui::TComponent* AOwner);
    TFormManifesto(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormManifesto() override;

    db::TDataSource dsVeiculos, dsMotoristas, dsLacres, dsValePedagio, dsAquaviario, dsSeguro, dsAverbacao,
        dsCarregamento, dsDescarregamento, dsPercurso, dsCIOT, dsContratantes, dsPagamento, dsParcelasPagamento,
        dsComponentePagamento, dsBancoPagamento;

    ui::TTabSheet *TSTransportador = nullptr, *tsSeguro = nullptr, *tsPagamento = nullptr;
    // Main page.
    ui::TDBEdit *edSerie = nullptr, *edChaveMDFe = nullptr;
    ui::TButton* btnConsultarNFe = nullptr;
    ui::TDBValueComboBox *cbTipoEmitente = nullptr, *cbModalidade = nullptr;
    ui::TTabSet* tsCarga = nullptr;
    ui::TPanel *pnProduto = nullptr, *pnLotacao = nullptr;
    ui::TDBEdit *edCEPCarregamento = nullptr, *edLatitudeCarregamento = nullptr, *edLongitudeCarregamento = nullptr,
                *edCEPDescarregamento = nullptr, *edLatitudeDescarregamento = nullptr,
                *edLongitudeDescarregamento = nullptr;
    ui::TPanel* pnDocFiscais = nullptr;
    ui::TButton *btnIncluirDFe = nullptr, *btnImprimirInclusaoDFe = nullptr, *btnEnviarInclusaoDFe = nullptr;
    ui::TPopupMenu* MenuDocumento = nullptr;
    ui::TDBGrid *grdCarregamento = nullptr, *grdPercurso = nullptr, *grdDescarregamento = nullptr;
    // Transport.
    ui::TDBRadioGroup* rgModalMDFe = nullptr;
    ui::TPanel *SBModalRodoviario = nullptr, *pnAquaviario = nullptr;
    ui::TDBCheckBox* chkVeiculoEmitente = nullptr;
    ui::TDBGrid *grdVeiculos = nullptr, *grdMotoristas = nullptr, *grdContratantes = nullptr, *grdCIOT = nullptr,
                *grdValePedagio = nullptr;
    ui::TButton *btnIncluirCondutor = nullptr, *btnImprimirInclusaoCondutor = nullptr,
                *btnEnviarInclusaoCondutor = nullptr, *btnPesquisarTransportador = nullptr;
    // Insurance and payment.
    ui::TDBGrid *grdSeguro = nullptr, *grdAverbacao = nullptr, *grdPagamento = nullptr,
                *grdComponentePagamento = nullptr, *grdParcelasPagamento = nullptr;
    ui::TDBEdit* edAdiantamento = nullptr;
    TFrameBotoesEdicaoPeq *BotoesSeguro = nullptr, *BotoesPagamento = nullptr;
    TframeEdicaoCampoEstrangeiro* FrameBancoPagamento = nullptr;
    ui::TButton *btnGerarPagamento = nullptr, *btnEnviarPagamento = nullptr, *btnImprimirPagamento = nullptr;
    // Actions.
    ui::TButton *btnImprimir = nullptr, *btnVisualizarNFE = nullptr, *btnEnviarNFE = nullptr,
                *btnExportarNFe = nullptr, *btnImportarNFe = nullptr, *btnDuplicar = nullptr,
                *btnCancelarCTE = nullptr, *btnEncerrarMDFe = nullptr, *btnAutorizarMDFePendentes = nullptr;

    TDMManifesto& DMManifesto() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action) override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;

    // ---- Rules ----
    // A place by CEP or by coordinates: the edits of the side that is not
    // used are open.
    void RegraLocal(bool Carregamento);
    void RegraProprietario();
    void RegraModal();
    void RegraBotoesEventos();
    void AtualizarBotoesPagamento();
    void RegraAdiantamento();

    // ---- Actions ----
    void ImprimirClick();
    void EnviarEmailClick();
    void ExportarClick();
    void ImportarClick();
    void ConsultarClick();
    void AutorizarPendentesClick();

private:
    void montar();
    void montarPrincipal();
    void montarTransporte();
    void montarSeguro();
    void montarPagamento();
    void montarAcoes();
    bool navegando() const;
    bool editando() const;
    std::vector<ui::TControl*> FProprietario;
};

void RegistrarTelasManifesto();

}  // namespace quarv
