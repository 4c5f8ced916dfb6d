#pragma once
// The people register window ("Pessoas"): nine pages over the people module
// (TDMContatos), whose pages and fields show and hide by the person's roles,
// the address tabs with "+", the look-up panels and the keys F4, F5 and F6.
#include <string>
#include <vector>

#include "framework/UnitMCadastro.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBGrid;
class TDBImage;
class TDBMemo;
class TDBNavigator;
class TDBRadioGroup;
class TGroupBox;
class TLabel;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TSplitter;
class TTabSheet;
class TWinControl;
}  // namespace ui

namespace quarv {

class TDMContatos;
class TFrameHistoricoPessoa;
class TframeEdicaoCampoEstrangeiro;
struct TTela;

class TFormContatos : public TFormMCadastro {
public:
    explicit TFormContatos(ui::TComponent* AOwner);
    TFormContatos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormContatos() override;

    // ---- Data sources of the module's sets ----
    db::TDataSource dsClientes, dsFornecedores, dsCooperados, dsTransportadores, dsConvenio, dsConvenioTaxa,
        dsAutorizados, dsContasEmitente, dsChavesPIX, dsEnderecos, dsFuncionario, dsImovel, dsEnderecoImovel,
        dsVeiculosTransportador, dsMotoristasTransportador, dsAnatomia, dsPessoaImagem, dsHistorico;
    // Page 9: the person's account statement.
    TFrameHistoricoPessoa* FrameHistorico = nullptr;

    // ---- Pages ----
    ui::TTabSheet *TsDadosAdicionais = nullptr, *TsProfissionais = nullptr, *tsAnatomia = nullptr,
                  *TsConjuge = nullptr, *TsReferencias = nullptr, *TsAvalista = nullptr, *tsTransportador = nullptr,
                  *tsHistorico = nullptr;

    // ---- Controls that carry behaviour ----
    ui::TDBEdit *edCodigo = nullptr, *edDataCadastro = nullptr, *edNome = nullptr, *edApelido = nullptr,
                *edCPFCNPJ = nullptr, *edRGIE = nullptr, *edTelefone = nullptr, *edFax = nullptr,
                *edCelular = nullptr, *edEmail = nullptr, *edSite = nullptr, *edMatricula = nullptr,
                *edLimite = nullptr, *edSaldo = nullptr, *edMotivo = nullptr, *edCEP = nullptr,
                *edCidade = nullptr, *edUF = nullptr, *edLogradouro = nullptr, *edAdmissao = nullptr,
                *edSaida = nullptr, *edSalario = nullptr, *edCargo = nullptr, *edConjuge = nullptr,
                *edFilhos = nullptr, *edResponsavel = nullptr, *edInicio = nullptr, *edTempo = nullptr,
                *edTelefoneContato = nullptr, *edCelularContato = nullptr, *edEmailContato = nullptr,
                *edPadVendedor = nullptr, *edNomeVendedor = nullptr, *edPadPrazo = nullptr, *edDescPrazo = nullptr,
                *edPadPreco = nullptr, *edDescPreco = nullptr, *edPadComissao = nullptr, *edComissaoCobranca = nullptr;
    ui::TLabel *lbNome = nullptr, *lbApelido = nullptr, *lbCPFCNPJ = nullptr, *lbRGIE = nullptr,
               *lbNascimento = nullptr, *lbPadComissao = nullptr;
    ui::TDBRadioGroup *rgPessoa = nullptr, *rgSituacaoPessoa = nullptr, *rgSituacaoCliente = nullptr,
                      *rgTipoResidencia = nullptr, *rgTipoConvenio = nullptr, *rgSituacaoPromocional = nullptr,
                      *rgBandeira = nullptr, *rgTipoComissao = nullptr, *rgPropriedade = nullptr;
    ui::TDBCheckBox *chkCliente = nullptr, *chkFornecedor = nullptr, *chkCooperado = nullptr,
                    *chkTransportador = nullptr, *chkConvenio = nullptr, *chkFuncionario = nullptr,
                    *chkVendedor = nullptr, *chkUsuario = nullptr, *chkCobrador = nullptr, *chkMaster = nullptr,
                    *chkIntermediador = nullptr, *chkProdutorRural = nullptr;
    ui::TGroupBox *gbEndereco = nullptr, *gbComissaoVendas = nullptr, *gbDadosCobranca = nullptr,
                  *gbOpcoesCliente = nullptr, *gbVeiculos = nullptr, *gbMotoristas = nullptr;
    ui::TGroupBox *gbVisaoLonge1 = nullptr, *gbVisaoPerto1 = nullptr, *gbVisaoLonge2 = nullptr,
                  *gbVisaoPerto2 = nullptr;
    std::vector<ui::TDBEdit*> edComissoesVenda;
    std::vector<ui::TWinControl*> controlesProprietario;
    ui::TPageControl* tcEnderecos = nullptr;   // the address tabs, "+" last
    ui::TPageControl* tcContas = nullptr;      // "Contas bancárias" / "Chaves PIX"
    ui::TPanel* pnlAutorizados = nullptr;      // the authorised people over the accounts
    ui::TSplitter* splAutorizados = nullptr;   // between them: the grid's height
    ui::TDBGrid *grdAutorizados = nullptr, *grdTaxas = nullptr, *grdContas = nullptr, *grdPIX = nullptr;
    ui::TDBNavigator *navVeiculos = nullptr, *navMotoristas = nullptr;
    TframeEdicaoCampoEstrangeiro *frameClasse = nullptr, *frameTributacao = nullptr,
                                     *frameFormaPagamento = nullptr, *framePais = nullptr, *frameEquipe = nullptr;
    ui::TButton *btnConsultarCNPJ = nullptr, *btnEmailsAdicionais = nullptr, *btnAbrirSite = nullptr,
                *btnWhatsApp = nullptr, *btnRedefinirSenha = nullptr, *btnBuscarCEP = nullptr,
                *btnVerMapa = nullptr, *btnTracarRota = nullptr, *btnGrupos = nullptr, *btnImportarXML = nullptr,
                *btnImportarExcel = nullptr, *btnHistoricoAlteracao = nullptr, *btnHistoricoCliente = nullptr,
                *btnAbrirHistorico = nullptr, *btnPesquisarVendedor = nullptr, *btnPesquisarPrazo = nullptr,
                *btnPesquisarPreco = nullptr;
    ui::TMenuItem* miContratoCliente = nullptr;
    ui::TComboBox* cbPedidoGrafico = nullptr;
    ui::TDBComboBox* edRegiao = nullptr;   // its list: the regions already used
    // The photo and its three buttons (from a file, from the webcam, remove),
    // shown while the mouse is over the picture or one of them.
    ui::TDBImage* imgFoto = nullptr;
    ui::TButton *btnFotoArquivo = nullptr, *btnFotoWebcam = nullptr, *btnFotoRemover = nullptr;
    void FotoDeArquivoClick();

    TDMContatos& DM() const;

    // ---- Overrides ----
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void FormCreate(ui::TObject* Sender) override;
    void FormShow(ui::TObject* Sender) override;
    void FormActivate(ui::TObject* Sender) override;
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void BtDesistirClick(ui::TObject* Sender) override;

    // ---- Rules ----
    void AplicarVisibilidade();
    void RegraCaixaCodigo();
    void ReconstruirAbasEndereco();
    void AbaEnderecoEscolhida();
    void RenomearAbaEndereco();
    void RemoverAbaEndereco();
    void AplicarLayoutVisao();
    void RedefinirSenhaClick();
    void GruposClick();
    // The company-number search (the button or F4 in the document box).
    void ConsultarCNPJClick();
    // "Importar XML": each chosen file imported, asking to go on after a failure.
    void ImportarXMLClick();
    void ImportarExcelClick();
    // "&Histórico do cliente": behind its right (a supervisor otherwise).
    void HistoricoClienteClick();
    void ContratoClienteClick();
    void AlterarSequencialClick();

private:
    // The window is built page by page, then its buttons and keys.
    void montar();
    void montarPrincipal();
    void montarDadosAdicionais();
    void montarDadosProfissionais();
    void montarAnatomiaSaude();
    void montarConjuge();
    void montarReferencias();
    void montarAvalista();
    void montarTransportador();
    void montarHistorico();
    void montarBotoes();
    void montarTeclas();
    void atualizarDicasTelefone();
    void mostrarBotoesFoto(bool Sim);
    // After the mouse left the picture or a button: hidden unless it went
    // over the other (asked once the window system has told both).
    void conferirBotoesFoto();
    bool FMouseNaFoto = false, FMouseNoBotaoFoto = false;
    int FColunaGrade = 0;
    bool FDestruindo = false;   // the data sources going away still notify the boxes
    bool FReconstruindo = false;
};

// The people register window while the main menu's "P&essoas..." is
// available to the current user (F6 from a person field of other screens).
const TTela* ClasseFormContatos();
// The window class itself (F6 inside the people register, no menu test).
TClasseFormCadastro ClasseFormContatosDireta();

}  // namespace quarv
