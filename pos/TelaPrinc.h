#pragma once
// The sale screen, the main window of the point of sale: the frame the
// operator works in (caption, cash number, operator, clock, on-line mode,
// last item, total, item grid, key legend, product field), the operator's
// login at creation and with F11, the one-second task timer that closes the
// shared database when the terminal stands idle without a sale, the
// full-screen mode, the devices (barcode reader, scale, receipt printer and
// its drawer), the product field's grammar, the function keys and menu, and
// the closing of a sale through the payment window into the database.
#include <exception>
#include <vector>
#include <functional>
#include <memory>

#include "platform/rtl/Exception.h"
#include <string>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"
#include "pos/Balanca.h"
#include "pos/EsquemaCores.h"

namespace dev {
class TREZoLCB;
class TREZoBAL;
class TREZoPosPrinter;
}  // namespace dev

namespace ui {
class TLabel;
class TEdit;
class TButton;
class TPanel;
class TTimer;
class TDBGrid;
class TPopupMenu;
class TMenuItem;
}  // namespace ui
namespace db {
class TDataSource;
}
namespace os {
class TNamedLock;
}

namespace quarv::pdv {

class TDMDadosLocais;
class TDMVenda;

struct TDadosClienteCupom;

// What the screen hands the NFC-e of a recorded sale.
struct TPedidoNFCe {
    int Numero = 0;
    bool ForcarContingencia = false;
    std::vector<std::string> Mensagens;               // the lines of the additional information
    const TDadosClienteCupom* Cliente = nullptr;      // the receipt's consumer
    dev::TREZoPosPrinter* Impressora = nullptr;       // the terminal's receipt printer
};

// What the screen does with a recorded sale's fiscal document. Until the
// NFC-e module is registered the document is "not available" and the sale
// stays recorded without one.
class TEmissorNFCe {
public:
    virtual ~TEmissorNFCe() = default;
    // False (with the reason) when no document could be issued. A denied
    // NFC-e raises EMsgAlertaItem (the sale is then deleted).
    virtual bool EmitirNFCe(const TPedidoNFCe& pedido, std::string& motivo) = 0;
    // False until the NFC-e module is registered.
    virtual bool Disponivel() const { return true; }
    // The sales of this station that asked for an NFC-e which an earlier run
    // left unsettled (no note, or a note in edition without its XML): each is
    // completed or left for the next start; one line per sale says which.
    virtual std::vector<std::string> RetomarVendas(dev::TREZoPosPrinter* impressora) {
        (void)impressora;
        return {};
    }
    // Issues the sale's NFC-e again (its receipt printed); raises when it
    // cannot.
    virtual void ReemitirNFCe(int numero) {
        (void)numero;
        throw rtl::Exception("Esta tela não está disponível nesta versão.");
    }
};
// A sale between its recording and its last step is held by the run that
// closes it (released when the process ends, however it ends); null when
// another run holds it.
std::shared_ptr<os::TNamedLock> TravarVenda(int numero);
void RegistrarEmissorNFCe(std::shared_ptr<TEmissorNFCe> emissor);
TEmissorNFCe* EmissorNFCe();

enum TEstadoVenda { evLancandoItens, evFechandoVenda, evVendaFechada };
enum TModoImpressaoCupom { micEspecial, micNFCe };
enum TModoOperacao { moOnline, moOffline };

// The colours of the on-line indicator.
inline constexpr ui::TColor CorOnline = 65280;
inline constexpr ui::TColor CorOffline = 255;

class TFTelaPrinc : public ui::TForm {
public:
    explicit TFTelaPrinc(ui::TComponent* owner = nullptr);
    ~TFTelaPrinc() override;

    ui::TLabel* lblDescricaoUltimoItem;
    ui::TLabel* lblQuantidade;
    ui::TLabel* lblValorUnitario;
    ui::TLabel* lblValorTotalItem;
    ui::TLabel* lblTotalPagar;
    ui::TLabel* lblTituloTotal;
    ui::TLabel* lblPDV;
    ui::TLabel* lblOperador;
    ui::TLabel* lblDataHora;
    ui::TLabel* lblModoOperacao;
    ui::TLabel* lblTabela;
    ui::TLabel* lblTeclas;
    ui::TLabel* lblProduto;
    ui::TLabel* lblTitulosUltimoItem[3];   // quantity, unit price, total
    ui::TPanel* pnUltimoItem;
    ui::TPanel* pnValorTotal;
    ui::TEdit* EDProduto;
    ui::TButton* btnMenu;
    ui::TButton* btnFechar;
    ui::TDBGrid* grdDetalhes;
    ui::TTimer* tmrTarefas;
    ui::TPopupMenu* MenuFiscal;
    ui::TMenuItem* miCancelarVenda;
    ui::TMenuItem* miAdministradorTEF;
    ui::TMenuItem* miSkins;
    ui::TMenuItem* miEsquemaCores;
    std::unique_ptr<db::TDataSource> dsVenda;
    std::unique_ptr<db::TDataSource> dsItemVenda;

    // The devices (owned by the screen).
    std::unique_ptr<dev::TREZoLCB> LCB;
    std::unique_ptr<dev::TREZoBAL> Balanca;
    std::unique_ptr<dev::TREZoPosPrinter> PosPrinter;

    // Creation: the frame, the operator's login (refused: "Acesso ao
    // sistema negado!" and the program ends), the settings, the timer.
    void FormCreate();
    // The first showing: the sale rows ready, the program's update check,
    // the product field ready for the first item.
    void FormShow();
    // Logs an operator in (creation and F11); false when refused.
    bool TrocarOperador();
    // The window's key as its key table runs it (the keys of the windows
    // that pass theirs to this one).
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);

    // The sale module the screen works on (the process's one by default).
    TDMVenda* Venda = nullptr;

    // ---- Devices
    void AtivarLeitor();
    void DesativarLeitor();
    void PausarLeitor();
    void RetomarLeitor();
    // A complete reading of the barcode reader.
    void LCBLeCodigo();
    // The code of a reading: visible text of each character (control
    // characters as "#" and their code), then only its digits.
    static std::string CodigoLido(const std::string& leitura);
    void AtivarBalanca();
    void DesativarBalanca();
    void LerPeso();
    void BalancaLePeso(double Peso, const std::string& Resposta);
    void ConfigurarImpressora();
    void AbrirGaveta();
    // Every exception that reaches the application: item alerts in the
    // alert window with the reader paused, others in an error box.
    void EventosApException(std::exception_ptr e);
    std::function<void(const std::string& texto)> ImprimirTextoGrafico;   // F8 with the graphic model

    // ---- Sale
    bool CaixaFechado() const { return caixaFechado_; }
    void SetCaixaFechado(bool f) { caixaFechado_ = f; }
    double FQuantidade = 1;
    // The price a scale label charges for the item being entered (0: none):
    // its total, whatever the quantity's four decimals give at its price.
    rtl::Currency FPrecoEtiqueta;
    rtl::Currency FPreco;
    rtl::Currency PrecoNormal;
    double PercentualPromocao = 0;
    char FDigitoCodBarras = '2';
    TModeloCodBarras FModeloCodBarras = cbICCCCCCVVVVVD;
    bool FIgnorarZeros = false;
    bool FPermitirVendaUnidadeMaior1Balanca = false;
    bool FVendaConcomitante = false, FPermitirAlteracaoPreco = false, FPermitirBuscaDescricao = true,
         FBloquearVendaItensNCMInvalido = true, FAtivarRelGerencialECF = true;
    bool FForcarContingenciaOffLine = false;
    // The product field's Enter (and its other keys).
    void EDProdutoKeyPress(char32_t& key);
    void EDProdutoEnter();
    bool NovaVenda();
    void AdicionarItem();
    void LerQuantidadeDigitada();
    bool ValidarQuantidadeDigitada();
    void CalcularPrecoItem(bool TabelaPadrao);
    static rtl::Currency AplicarPromocao(double percentual, rtl::Currency preco);
    void InserirItem();
    void MostrarUltimoItem();
    void PrepararNovoItem();
    void AtualizarEstadoVenda();
    void AtualizarControles();
    void AtualizarSituacaoCaixa();
    // Where the cash printouts go: the receipt printer, or none (the report
    // printer) with the graphic model.
    dev::TREZoPosPrinter* ImpressoraCaixa();
    void EncaminharTecla(char32_t& key);
    void CarregarConfiguracaoEtiquetaBalanca();
    void CarregarOpcoesVenda();
    void FinalizarVenda();
    void CancelarVendaAtual();
    void InserirOrcamentoPedido();
    void EmitirSegundaVia();
    void ExcluirItem();
    bool FormCloseQuery();
    // The payment window over the open sale; true when closed with OK.
    bool MostrarPagamento(bool permitirDesconto);
    // A sale recorded whose later steps failed: Enter goes on from the step
    // after the one that succeeded (0: none pending).
    int VendaPendente() const { return pendente_.numero; }
    // Failure injection of the tests: runs before each step after recording.
    std::function<void(int passo)> AntesDoPasso;

    TModoOperacao ModoOperacao() const { return modo_; }
    void SetModoOperacao(TModoOperacao modo);
    // The mode of the shared database's connection.
    void AtualizarModoOperacao();
    // "&Administrador TEF...": the administrative TEF dialogue.
    void AdministradorTEF();
    TEstadoVenda EstadoVenda = evVendaFechada;
    TModoImpressaoCupom ModoImpressaoCupom = micNFCe;
    // Whether a sale is open (the sale module answers; none: no sale).
    std::function<bool()> VendaAberta;

    // The idle limit (a time of day; 0 never) and the idle time so far.
    rtl::TDateTime MaxIdleTime = 0;
    rtl::TDateTime IdleTime = 0;
    void tmrTarefasTimer();
    void AtualizarDataHora();
    void AplicarModoTela();
    TDMDadosLocais& DadosLocais() { return *dadosLocais_; }

    // ---- Appearance
    // The skin of the terminal ("Skins/" + its Skin) when the visual
    // effects are on; none otherwise.
    void AplicarSkin();
    // "&Skins..." and "&Esquema de cores..." of the menu.
    void Skins1Click();
    void EsquemadeCores1Click();
    const TEsquemaCores& EsquemaCores() const { return esquemaCores_; }
    // Makes the scheme current ("EsquemaDeCoresAtual") and recolours.
    void SetEsquemaCores(const TEsquemaCores& esquema);
    // The description column takes the grid's free width.
    bool FAjustarTamanhoGrid = true;
    void AjustarColunasGrid();
    // Loads the approximate-tax table in force (at creation and after
    // "Confi&gurar..."); errors are shown.
    void AtualizarTabelaIBPT();
    // Hands the receipt printer to the TEF and greets on the pin pad.
    void ConfigurarTEF();
    // At the start: the PIX charges an earlier run left unended, told to
    // the operator.
    void RetomarCobrancasPIX();
    // At the start: the sales an earlier run left unfinished.
    void RetomarVendasPendentes();
    // Whether the last skin file applied (empty: none).
    const std::string& SkinAplicada() const { return skinAplicada_; }

private:
    void DeclararTeclas();
    void VerificarOciosidade();
    void CriarMenu();
    void ConcluirVendaGravada();
    struct TVendaPendente {
        int numero = 0;
        int proximoPasso = 0;
        TModoImpressaoCupom modo = micNFCe;
        bool forcarContingencia = false;
        std::vector<std::string> mensagens;
        std::shared_ptr<os::TNamedLock> trava;
    } pendente_;
    bool caixaFechado_ = false;
    bool produtoEncontrado_ = false;
    TModoOperacao modo_ = moOffline;
    TDMDadosLocais* dadosLocais_;
    bool telaInteira_ = false;
    void AplicarEsquemaCores();
    TEsquemaCores esquemaCores_;
    bool mostrada_ = false;
    std::string skinAplicada_;
};

// The process's sale screen (null before it is made).
extern TFTelaPrinc* FTelaPrinc;

}  // namespace quarv::pdv
