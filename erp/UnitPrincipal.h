#pragma once
// The main window of QUARVERP: on creation it checks the company data, the
// screen, program updates and the schema version, logs a user in and
// prepares itself; on showing it applies the user's menu rights and brings
// up the day's notices. While it runs it keeps the status bar, the idle
// logoff and the background task timer, shows the indicators the database
// events raise and offers the user switch.
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace ui {
class TImage;
class TMenuItem;
class TPanel;
class TSpeedButton;
class TStatusBar;
class TTimer;
}  // namespace ui

namespace quarv {

class TMenuPrincipal;
struct TNivelEsquema;
class TframeMenu;

inline constexpr const char* CaptionPrincipal = "Teralim QUARV - Gestão Empresarial";
inline constexpr const char* MsgVersaoIncompativel =
    "A versão do banco de dados é incompatível com esta versão do sistema.";

class TFormPrincipal : public ui::TForm {
public:
    explicit TFormPrincipal(ui::TComponent* AOwner = nullptr);
    ~TFormPrincipal() override;

    TMenuPrincipal* MenuPrincipal;
    ui::TPanel* CoolBar1;
    ui::TPanel* ToolBar1;
    ui::TStatusBar* sbPrincipal;
    TframeMenu* frameMenu;
    ui::TTimer* tmrTarefas;
    ui::TImage* Wallpaper = nullptr;   // none while no picture is set

    // A tool button and the menu item it mirrors.
    struct TBotao {
        ui::TSpeedButton* Botao;
        std::string Item;
    };
    const std::vector<TBotao>& Botoes() const { return botoes_; }
    ui::TSpeedButton* Botao(std::string_view nome) const;
    ui::TMenuItem* Item(std::string_view nome) const;

    // Published handlers.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormResize();
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);
    bool FormCloseQuery();
    void FormClose();
    void tmrTarefasTimer();
    void EventosAppIdle();
    void EventosAppMessage();

    // Operations of the window.
    void SinalizarAgendaCobranca(bool tem);
    void SinalizarAutorizacoes(bool tem);
    void TrocarUsuario(bool automatico);
    void EncerrarSessao(bool automatico, bool fechando = false);
    void AplicarPermissoesMenu();
    void AplicarPapelParede();
    // The approximate-tax table, when the taxes come from it.
    void CarregarTabelaIBPT();
    void AtualizarBarraStatus();
    // The update through the database; gravar false on a database this
    // program may not write (a newer release's): it then only reads.
    void VerificarVersaoPrograma(bool gravar = true);
    void VerificarVersaoBanco();
    void EfetuarLogin();
    void ArmazenarAtualizacao(const std::string& arquivo, const std::string& versao);
    void IniciarTempoOcioso();
    void ContarTempoOcioso();

    bool AgendaCobrancaHoje() const { return agendaCobranca_; }
    bool AutorizacoesPendentes() const { return autorizacoes_; }
    rtl::TDateTime LimiteOcioso() const { return limiteOcioso_; }
    rtl::TDateTime TempoOcioso() const { return tempoOcioso_; }

    // The version the database is stamped with by this program and the
    // executable's file version (replaceable by tests).
    std::function<std::string()> VersaoPrograma;
    std::function<std::string()> VersaoArquivo;
    // Starts the exported update (the installer with "/silent /run").
    std::function<void(const std::string& arquivo)> IniciarAtualizacao;

private:
    // The database's level, false (logged) when it cannot be read.
    bool lerNivel(TNivelEsquema& nivel);
    void criarBarraFerramentas();
    void arrumarBotoes();
    void verificarDadosEmpresa();
    void atualizarTitulo();
    void iniciarTarefas();
    void mostrarMensagensPendentes();
    void avisarVencimentosInicio();
    void proporContaAsFormas();
    void abrirAgendaServicos();
    void abrirMonitorNFCe();
    void informarNovoUsuario();
    bool visivel(std::string_view item) const;
    void mostrarItem(std::string_view nome);
    void imagemItem(std::string_view item, int imagem);
    void desconectar();

    std::vector<TBotao> botoes_;
    rtl::TDateTime limiteOcioso_ = 0;
    rtl::TDateTime tempoOcioso_ = 0;
    bool quieto_ = false;
    bool agendaCobranca_ = false;
    bool autorizacoes_ = false;
};

// The one main window (null while there is none).
extern TFormPrincipal* FormPrincipal;

// The main window as the start-up creates it (owned by the application).
ui::TCustomForm* CriarFormPrincipal();

}  // namespace quarv
