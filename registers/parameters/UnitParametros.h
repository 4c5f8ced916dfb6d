#pragma once
// "Parâmetros": the company's parameters window over TDMParametros. The
// row's columns are data-aware controls saved with the row; the options kept
// as CONFIGURACAO keys and in the machine-wide INI are loaded when the window
// is shown and written only after the row saved (row, then keys, then INI).
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/UnitMCadastroQUARV.h"
#include "registers/parameters/IntegracaoSIEGCfgDialog.h"
#include "platform/ui/Graphics.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TControl;
class TDBEdit;
class TDBGrid;
class TEdit;
class TLabel;
class TListBox;
class TMemo;
class TPageControl;
class TPanel;
class TShape;
class TTabSheet;
class TWinControl;
}  // namespace ui

namespace quarv {

class TDMParametros;
class TFrameFiltroCampoEstrangeiro;
class TTRWallpaper;
class TframeEdicaoCampoEstrangeiroLabelTop;
struct TEnderecosNFSe;
struct TPropriedade;
struct TTela;
class TParametros;

// How an option's control shows its stored value.
enum class TTipoOpcao {
    Marca,        // check box of a boolean
    Lista,        // drop-down: the stored integer minus Base is the position
    ListaCodigo,  // drop-down: the first Tamanho characters of the entry are stored (as a
                  // number for an integer setting); an empty entry stands for no code
    ListaIPI,     // drop-down of "entry/exit - text": the exit code is stored, either code loads
    ListaTexto,   // drop-down: the entry's text is stored (as a number for an integer setting); a
                  // first entry empty or in parentheses stands for the empty text
    Texto,        // edit of the text (or number) as stored
    Percentual,   // edit of a rate shown as "##0.###%"
    Inteiro,      // spin edit of an integer from Base to Tamanho
    Arquivo,      // edit of a file name with a button asking for the file (Filtro), or for
                  // a folder where there is no Filtro
    Titulo        // a heading of the controls below it (no setting)
};

// The pages of the fiscal page's tab set, as TOpcaoParametro::Pagina.
constexpr int PaginaFiscalNFe = 10, PaginaFiscalCTe = 11, PaginaFiscalNFSe = 12;

// Asked when production is chosen in "Ambiente" (No is the default, and
// keeps homologation).
inline constexpr const char* MsgConfirmarProducao =
    "Confirma o ambiente de produção?\r\rOs documentos fiscais emitidos a partir de agora terão validade jurídica "
    "e serão enviados à SEFAZ de produção.";

struct TOpcaoParametro {
    int Pagina;                      // index of the page in PCEdicao, or a PaginaFiscal*
    const char* Rotulo;
    const char* Propriedade;         // the row of the settings catalogue: its key, or its name
                                     // where the key holds the database label
    TTipoOpcao Tipo = TTipoOpcao::Marca;
    std::vector<const char*> Itens{};
    int Base = 0;                    // Lista: stored = position + Base
    int Tamanho = 0;                 // ListaCodigo: characters stored
    // Entries added after Itens when the window is made (lists the invoice
    // subsystem registers).
    std::vector<std::string> (*Fonte)() = nullptr;
    // Keys written with the same value (loaded from Propriedade only).
    std::vector<const char*> Copias{};
    const char* Filtro = nullptr;    // Arquivo: the file dialog's filter (none: a folder)
    // The control's component name; without one, "op" and the option's
    // number (its place in this list).
    const char* Nome = nullptr;
};
// Every option of the pages, in page order.
const std::vector<TOpcaoParametro>& OpcoesParametros();

class TFormParametros : public TFormMCadastroQUARV {
public:
    explicit TFormParametros(ui::TComponent* AOwner);
    TFormParametros(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormParametros() override;

    TDMParametros* DM() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void FormShow(ui::TObject* Sender) override;
    void BtGravarClick(ui::TObject* Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;

    // The options kept as keys and those of the machine-wide INI.
    void CarregarConfiguracoes();
    void GravarConfiguracoes();
    void HabilitarConfiguracoesTerminal();
    // The maker's API address, which only a master user changes.
    void HabilitarEnderecoAPI();
    void CarregarConfiguracoesTerminal();
    // False (and the user told which settings were not saved) when the INI
    // cannot be written and a terminal setting differs from what it holds.
    bool GravarConfiguracoesTerminal();

    // The technical-responsible box: its caption with the CSRT identifier,
    // and the questions of the identifier and the CSRT when ticked by hand.
    void AtualizarLegendaRespTec();
    void RespTecClick();
    ui::TCheckBox* chkRespTec = nullptr;   // its Tag holds "parametros.id_csrt"
    std::string CSRT;

    // The CPF/CNPJ list procedure ("Filiais", "Autorizados").
    void EditarListaCPFCNPJ(const std::string& Titulo, const std::string& Prompt, const std::string& Inicio,
                            const std::string& Fim, const std::string& Propriedade);
    // Asks for the certificate and fills the serial number and password.
    void EscolherCertificado();
    void ConsultarCNPJ();
    // Production chosen in "Ambiente" (other than what was loaded) stays
    // only when confirmed.
    void AmbienteEscolhido();
    // The NF-e and CT-e status requests with the certificate, TLS, state and
    // environment on screen; a failure is shown.
    void ConsultarServicoNFe();
    void ConsultarServicoCTe();
    // The summary of the certificate on screen.
    void MostrarCertificado();
    // Asks for an IBPT table file and stores it.
    void CarregarIBPT();

    // The texts edited through the dialogs, held until the save.
    void EditarLista(const std::string& Titulo, std::string& Itens, bool UsarAspas);
    void EditarPastas();
    void EditarIntegracaoSIEG();
    std::string GruposDRE, SubgruposDRE, MapeamentoImpressoras;
    TContaSIEG ContaSIEG;

    // The control of a column of the row shown on pages 2 to 7; null when none.
    ui::TWinControl* ControleColuna(const std::string& Coluna) const;
    // The control of an option (by catalogue row name); null when none.
    ui::TWinControl* ControleOpcao(const std::string& Propriedade) const;

    ui::TDBEdit* edCNPJ = nullptr;
    ui::TDBEdit* edRazaoSocial = nullptr;
    ui::TButton* btnConsultarCNPJ = nullptr;
    ui::TButton* btnFiliais = nullptr;
    ui::TButton* btnAutorizados = nullptr;
    ui::TButton* btnCertificado = nullptr;
    ui::TButton* btnPastas = nullptr;
    ui::TButton* btnConsultarServicoNFe = nullptr;
    ui::TButton* btnInfoCertificado = nullptr;
    ui::TButton* btnCarregarIBPT = nullptr;
    ui::TButton* btnIntegracaoSIEG = nullptr;
    ui::TButton* btnMapeamentoImpressoras = nullptr;
    ui::TButton* btnGruposDRE = nullptr;
    ui::TButton* btnSubgruposDRE = nullptr;
    ui::TLabel* lblTerminalSomenteLeitura = nullptr;
    // The provider and version of the company's city and where they came from.
    ui::TLabel* lblProvedorNFSe = nullptr;
    // "Endereços...": the city's production and homologation addresses, and
    // the namespaces and SOAP action base its member cannot do without, as
    // the city table gives them (shown when the city has a provider). What
    // the dialog takes is held until the save, then goes into the user's
    // table file after the row.
    ui::TButton* btnEnderecosNFSe = nullptr;
    void EditarEnderecosNFSe();
    const TEnderecosNFSe& EnderecosNFSe() const { return *FEnderecosNFSe; }
    // False (and the user told why) when the user's table file cannot be written.
    bool GravarEnderecosNFSe();
    ui::TEdit* edCRMV = nullptr;      // bound to nothing: disabled
    ui::TButton* btnPesquisarCidade = nullptr;
    // Page 1's tab set: "Empresa", "Contabilista", "Agrônomo", "Veterinário".
    ui::TPageControl* pcEmpresa = nullptr;
    std::vector<ui::TTabSheet*> SubPaginasEmpresa;
    // The company's address and each professional with their address.
    db::TDataSource dsEnderecos, dsContabilista, dsEnderecoContabilista, dsAgronomo, dsEnderecoAgronomo,
        dsVeterinario, dsEnderecoVeterinario;
    std::vector<ui::TTabSheet*> Paginas;

    // Page 2: the default client of a new sale ("vendas.cliente_padrao"),
    // looked up in a client module of the window's own.
    TFrameFiltroCampoEstrangeiro* frameClientePadrao = nullptr;
    TDMCadastro* DMClientes = nullptr;
    // Page 3: the messages of service orders, conditionals and quotations,
    // and the composition of the receipt's items.
    ui::TMemo* mmMensagemOS = nullptr;
    ui::TMemo* mmMensagemCondicional = nullptr;
    ui::TMemo* mmMensagemOrcamento = nullptr;
    ui::TComboBox* cbTabelaComprovante = nullptr;
    ui::TListBox* lbCamposDisponiveis = nullptr;
    ui::TListBox* lbCamposImprimir = nullptr;
    ui::TButton* btnAdicionarCampo = nullptr;
    ui::TButton* btnRemoverCampo = nullptr;
    ui::TCheckBox* chkTotalizar = nullptr;
    void TabelaComprovanteAlterada();
    void AdicionarCampoComprovante();
    void RemoverCampoComprovante();
    void CampoImprimirSelecionado();
    void TotalizarClicado();
    // Page 1: the main window's background picture (WALLPAPER), its position
    // and colour ("parametros.wallpapercolor"), with a preview.
    ui::TPanel* pnlFundo = nullptr;
    TTRWallpaper* imgFundo = nullptr;
    ui::TButton* btnCarregarFundo = nullptr;
    ui::TButton* btnRemoverFundo = nullptr;
    ui::TShape* shpCorFundo = nullptr;
    ui::TColor CorFundo = ui::clBtnFace;
    // Asks for a JPEG file and stores it in the row; a file that is no
    // picture is refused and the row keeps its picture.
    void CarregarImagemFundo();
    void RemoverImagemFundo();
    void EscolherCorFundo();
    void SetCorFundo(ui::TColor Cor);
    // The preview from the row's picture and the chosen position.
    void AtualizarImagemFundo();
    // Page 8's tab set: "NF-e / NFC-e ...", "CT-e ...", "NFS-e ...".
    ui::TPageControl* pcFiscal = nullptr;
    std::vector<ui::TTabSheet*> SubPaginasFiscal;
    ui::TButton* btnConsultarServicoCTe = nullptr;
    // The two NFS-e lists from the provider of the address's city, rebuilt
    // when the city changes, each keeping its position when it still exists.
    void AtualizarListasNFSe();
    // Page A: the non-fiscal printer's fields that apply to its model and
    // connection type, and the cheque printer's configuration file.
    void AtualizarCamposImpressora();
    // Page 4: the commission by quantity, shown for that commission type.
    db::TDataSource dsComissaoQtd;
    ui::TDBGrid* grdComissaoQtd = nullptr;

private:
    // The window is made in steps, page by page; each page's controls flow
    // down its columns.
    struct TFluxo;
    struct TCampoProfissional {
        const char* Nome;
        const char* Rotulo;
        const char* Campo;
        int X, Y, Largura;
    };
    void montar();
    std::vector<TFluxo> montarPaginas();
    void montarEmpresa();
    std::pair<ui::TDBEdit*, ui::TDBEdit*> montarEndereco(ui::TWinControl* Pai, db::TDataSource* Fonte,
                                                         const std::string& Prefixo, int Topo);
    void montarProfissional(int Pagina, db::TDataSource* Fonte, db::TDataSource* FonteEndereco, const char* Prefixo,
                            std::initializer_list<TCampoProfissional> Proprios);
    void montarColunas(std::vector<TFluxo>& Fluxos);
    void montarChaves(std::vector<TFluxo>& Fluxos);
    // The picture's position flows into the background group.
    void montarOpcoes(std::vector<TFluxo>& Fluxos, TFluxo& Fundo);
    ui::TWinControl* controleOpcao(const TOpcaoParametro& Opcao, std::string_view Chave, ui::TWinControl* Pai,
                                   const std::string& Nome, int X, int Y, int Largura);
    // The number that follows a check box on its row ("dias", "horas").
    ui::TWinControl* sufixo(TFluxo& Fluxo, ui::TWinControl* Marca, ui::TWinControl* Controle, const char* Unidade);
    void montarBotoes(std::vector<TFluxo>& Fluxos);
    ui::TButton* botao(ui::TWinControl* Pai, const char* Nome, const char* Texto, const char* Dica, int X, int Y,
                       int Largura, std::function<void()> Acao);
    ui::TButton* botaoAoLado(const char* Propriedade, const char* Nome, const char* Texto, const char* Dica,
                             std::function<void()> Acao);
    TFluxo montarFundo();
    void montarComprovante(TFluxo& Fluxo);
    void montarComissao(TFluxo& Fluxo);
    void ligarEventos();
    void semPreviaDeTeclas(ui::TWinControl* c);
    // F5 in a city or state field runs its search, F6 opens the cities register.
    void teclasCidade(ui::TWinControl* c, std::function<void()> Pesquisar);
    struct TControleOpcao {
        const TOpcaoParametro* Opcao;
        const TPropriedade* Propriedade;
        ui::TWinControl* Controle;
        std::string Carregado;   // the control's state as loaded
    };
    std::vector<TControleOpcao> FOpcoes;
    std::map<std::string, ui::TWinControl*> FColunas;
    struct TChaveEstrangeira {
        TframeEdicaoCampoEstrangeiroLabelTop* Frame;
        const char* Titulo;
        const char* Codigo;
        const char* Descricao;
        void (TDMParametros::*Pesquisar)();
    };
    std::vector<TChaveEstrangeira> FChaves;
    bool FTerminalGravavel = true;
    int FCidadeNFSe = -1;   // the city the NFS-e lists were built for
    std::unique_ptr<TEnderecosNFSe> FEnderecosNFSe;   // of that city, as held
    bool FEnderecosNFSeAlterados = false;
    std::unique_ptr<TParametros> FParametrosTemp;
    TParametros* FParametros = nullptr;
    TParametros& parametros();
    void carregar(TControleOpcao& c);
    void gravar(TControleOpcao& c);
    static std::string estado(const TControleOpcao& c);
    void mostrarOpcao(const char* Propriedade, bool Visivel);
    // The control with its label and button.
    void mostrarControle(ui::TWinControl* Controle, bool Visivel);
    // Page A's rows in order (a heading, or an option with its label and
    // button), laid out again so that hidden fields leave no gap.
    struct TLinhaTerminal {
        ui::TControl* Controle;
        ui::TControl* Rotulo;
        ui::TControl* Botao;
        int Altura, Deslocamento;
        int Coluna;   // 0 the notices and the receipt printer, 1 the cheques'
    };
    std::vector<TLinhaTerminal> FLinhasTerminal;
    void reorganizarTerminal();
};

// The window's class when its main-menu item (Parmetros1) is visible.
const TTela* ClasseFormParametros();
// Registers the window as the screen of "Parmetros1".
void RegistrarTelaParametros();

}  // namespace quarv
