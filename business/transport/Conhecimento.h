#pragma once
// "Conhecimento de Transporte": the register window of the company's CT-e
// and CT-e OS over TDMConhecimento. Seven pages (main data with the parties;
// carried documents; cargo; bill; places; transport; correction letters);
// the controls follow the model, the payer, the globalised flag, the
// purpose and the modal; every button calls an operation of the module.
#include <string>
#include <vector>

#include "framework/UnitMCadastro1xNQUARV.h"

namespace ui {
class TButton;
class TControl;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TDBNavigator;
class TDBRadioGroup;
class TDBValueComboBox;
class TGroupBox;
class TLabel;
class TPanel;
class TSpeedButton;
class TTabSet;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMConhecimento;
class TFrameCartaCorrecaoCTe;
class TframeEdicaoCampoEstrangeiro;

class TFormConhecimento : public TFormMCadastro1xNQUARV {
public:
    explicit TFormConhecimento(ui::TComponent* AOwner);
    TFormConhecimento(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormConhecimento() override;

    db::TDataSource dsNF, dsOutros, dsCarga, dsPassagem, dsVeiculos, dsMotoristas, dsAquaviario, dsBalsa, dsParcelas,
        dsComponente, dsSeguro, dsDocAnterior, dsCCe, dsCCeItem;

    // ---- Pages ----
    ui::TTabSheet* tsDocumentos = nullptr;   // "&2 Documentos Fiscais"
    ui::TTabSheet* tsCarga = nullptr;        // "&3 Carga"
    ui::TTabSheet* tsCobranca = nullptr;     // "&4 Cobrança"
    ui::TTabSheet* tsLocais = nullptr;       // "&5 Locais"
    ui::TTabSheet* tsTransporte = nullptr;   // "&6 Transporte"
    ui::TTabSheet* tsCartaCorrecao = nullptr;// "&7 Carta de Correção"

    // ---- Main page ----
    ui::TDBEdit* edModelo = nullptr;
    ui::TDBEdit* edChave = nullptr;
    ui::TButton* btnConsultarNFe = nullptr;
    ui::TDBValueComboBox* cbFinalidade = nullptr;
    ui::TDBValueComboBox* cbFormaEmissao = nullptr;
    ui::TDBValueComboBox* cbFormaPagamento = nullptr;
    ui::TDBValueComboBox* cbSituacao = nullptr;
    ui::TDBValueComboBox* cbTipoServico = nullptr;
    ui::TDBValueComboBox* cbTomador = nullptr;
    ui::TDBValueComboBox* cbGlobalizado = nullptr;
    ui::TDBValueComboBox* cbCRT = nullptr;
    ui::TDBValueComboBox* edCST = nullptr;
    ui::TDBEdit* edCBenef = nullptr;
    ui::TButton* btnPesquisarBeneficio = nullptr;
    TframeEdicaoCampoEstrangeiro* FrameCFOP = nullptr;
    ui::TTabSet* tsPessoas = nullptr;
    // The party groups by tab: destinatário, remetente, tomador, expedidor, recebedor.
    ui::TGroupBox* gbPessoa[5] = {};
    ui::TButton* btnPesquisarPessoa[5] = {};
    ui::TDBEdit* edCpfCnpjPessoa[5] = {};
    ui::TDBValueComboBox* cbTipoIE = nullptr;
    ui::TDBEdit* edServicoDescricao = nullptr;

    // ---- Documents ----
    ui::TDBEdit* edCTeReferenciado = nullptr;
    ui::TButton* btnPesquisarCTeReferenciado = nullptr;
    ui::TTabSet* tsDocumentosFiscais = nullptr;
    ui::TPanel* pnDetalhes = nullptr;
    ui::TDBGrid* grdNF = nullptr;
    ui::TDBGrid* grdOutros = nullptr;
    ui::TGroupBox* gbDocAnterior = nullptr;
    ui::TDBValueComboBox* cbTipoDocAnt = nullptr;
    ui::TGroupBox* gbComplemento = nullptr;
    ui::TDBEdit* edChvCteSubstituidoAnuladoComplementado = nullptr;
    ui::TButton* btnPesquisarCTeSubstituidoAnuladoComplementado = nullptr;
    ui::TDBValueComboBox* cbTipoDocTomador = nullptr;
    ui::TLabel* lbChaveDFeDocTomador = nullptr;
    ui::TDBEdit* edChaveDFeDocTomador = nullptr;
    ui::TButton* btnPesquisarCteAnulacao = nullptr;
    ui::TDBCheckBox* chkAlteracaoTomador = nullptr;

    // ---- Cargo, bill, places ----
    ui::TDBGrid* grdCarga = nullptr;
    ui::TDBGrid* grdParcelas = nullptr;
    ui::TDBGrid* grdComponentes = nullptr;
    ui::TButton* btnPesquisarCidade[3] = {};
    ui::TDBCheckBox* chkTemLocalEntrega = nullptr;
    ui::TButton* btnPesquisarEntrega = nullptr;
    ui::TDBGrid* grdPassagem = nullptr;

    // ---- Transport ----
    ui::TDBRadioGroup* rgModalCTe = nullptr;
    ui::TPanel* sbRodoviario = nullptr;
    ui::TPanel* pnAquaviario = nullptr;
    ui::TDBEdit* edRNTRC = nullptr;
    ui::TButton* btnPesquisarTransportador = nullptr;
    ui::TDBCheckBox* chkVeiculoEmitente = nullptr;
    ui::TDBGrid* grdVeiculos = nullptr;
    ui::TDBGrid* grdMotoristas = nullptr;
    ui::TDBGrid* grdBalsas = nullptr;

    // ---- Correction letters ----
    ui::TDBGrid* grdCCe = nullptr;
    ui::TButton* btnCCNovo = nullptr;
    ui::TButton* btnCCEnviar = nullptr;
    ui::TButton* btnCCImprimir = nullptr;
    TFrameCartaCorrecaoCTe* FrameCartaCorrecao = nullptr;

    // ---- Actions ----
    ui::TButton* btnImprimir = nullptr;
    ui::TButton* btnVisualizarNFE = nullptr;
    ui::TButton* btnEnviarNFE = nullptr;
    ui::TButton* btnExportarNFe = nullptr;
    ui::TButton* btnImportarNFe = nullptr;
    ui::TButton* btnCancelarCTE = nullptr;
    ui::TButton* btnDuplicar = nullptr;

    TDMConhecimento& DMConhecimento() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;

    // ---- Rules of the controls ----
    void RegrasModelo(const std::string& Modelo);
    void RegraGlobalizado(bool Globalizado, int Tomador);
    void RegraTomador(int Tomador);
    void RegraDocumentoTomador(int Finalidade, const std::string& Tipo);
    void RegraTipoDocAnterior(const std::string& Tipo);
    void RegraModal(const std::string& Modal);
    void RegraLocalEntrega();
    void RegraVeiculoEmitente();
    void AtualizarBotoesCC();
    // The key edit of the complemented, annulled or substituted CT-e bound
    // to the column of the purpose (unchanged for a normal CT-e).
    void LigarChaveFinalidade(int Finalidade);

    // ---- Actions ----
    void ImprimirClick();
    void EnviarEmailClick();
    void ExportarClick();
    void ImportarClick();
    void PesquisarCFOP();

private:
    void montar();
    void montarPrincipal();
    void montarPessoas(int Y);
    void montarDocumentos();
    void montarCarga();
    void montarCobranca();
    void montarLocais();
    void montarTransporte();
    void montarCartaCorrecao();
    void montarAcoes();
    bool navegando() const;
    std::vector<ui::TControl*> FRemetente, FDestinatario, FTomadorOutros, FEntrega, FProprietario, FSoCTe,
        FSoCTeOS, FDocTomadorChave, FDocTomadorPapel, FDocTomadorEmissao, FDocAntChave, FDocAntPapel;
    ui::TControl* FTipoDocTomador[2] = {};
};

void RegistrarTelasConhecimento();

}  // namespace quarv
