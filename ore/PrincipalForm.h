#pragma once
// The main window of VOVOZEZ: the start-up checks (update, schema version of
// both databases, login), the menu filtered by the user's rights, the tool
// bar mirroring it, the status bar and its timer, the change of user and
// the close question.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/UnitMCadastro.h"
#include "platform/ui/Forms.h"

namespace ui {
class TMainMenu;
class TMenuItem;
class TPanel;
class TSpeedButton;
class TStatusBar;
class TTimer;
}  // namespace ui

namespace quarv::vovozez {

inline constexpr const char* TituloAplicacao = "Teralim QUARV - Entrada de Minério";
inline constexpr const char* MsgNenhumUsuario = "Nenhum usuário cadastrado";
inline constexpr const char* MsgSaida = "Confirma a saída do sistema?";

// The windows of the menu's items, registered by their owners: a register
// window (the open one comes forward unless Shift is held) or a report
// window (the first open one is shown). An item with none says the screen
// is not available.
struct TJanelaMenu {
    bool Cadastro = true;
    const std::type_info* Classe = nullptr;
    std::function<ui::TCustomForm*(ui::TComponent* dono)> Criar;
};
void RegistrarJanelaMenu(std::string_view item, TJanelaMenu janela);
template <class T>
void RegistrarJanelaMenu(std::string_view item, bool cadastro) {
    RegistrarJanelaMenu(item, TJanelaMenu{cadastro, &typeid(T), [](ui::TComponent* d) -> ui::TCustomForm* {
                                              // A register window runs its creation once adopted.
                                              if constexpr (std::is_base_of_v<TFormMCadastro, T>)
                                                  return AdotarFormCadastro(new T(nullptr), d);
                                              else
                                                  return new T(d);
                                          }});
}

class TFormPrincipal : public ui::TForm {
public:
    explicit TFormPrincipal(ui::TComponent* AOwner = nullptr);
    ~TFormPrincipal() override;

    ui::TMainMenu* MenuPrincipal;
    ui::TPanel* CoolBar1;
    ui::TPanel* ToolBar1;
    ui::TStatusBar* sbPrincipal;
    ui::TTimer* tmrTarefas;

    struct TBotao {
        ui::TSpeedButton* Botao;
        std::string Item;
    };
    const std::vector<TBotao>& Botoes() const { return botoes_; }
    ui::TSpeedButton* Botao(std::string_view nome) const;
    ui::TMenuItem* Item(std::string_view nome) const;
    // Runs the item's click (as the menu and its tool button do).
    void Executar(std::string_view item);

    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void tmrTarefasTimer();

    void VerificarVersaoBanco();
    void EfetuarLogin();
    void AplicarPermissoesMenu();
    void AtualizarBarraStatus();
    void OcultarMenus(bool separadores);
    void MostrarTodosMenus();
    void MostrarMenusFixos();
    void MostrarMenusManutencao();
    void SincronizarBotoes();

    void VovozezTrocarUsuario1Click();
    void VovozezDefineAcessoClick();
    void VovozezParametros1Click();
    void VovozezCaminhoBD1Click();
    void VovozezCaminhoBD2Click();
    void VovozezAtualizadorClick();
    void VovozezCarregarRelatorio1Click();
    void VovozezEditarRelatorio1Click();
    void VovozezSobreClick();

    // The version the databases must carry (the program's).
    std::function<std::string()> VersaoPrograma;

private:
    void criarMenu();
    void criarBarraFerramentas();
    void abrirJanela(std::string_view item);
    void mostrarItem(std::string_view nome);
    std::vector<TBotao> botoes_;
};

extern TFormPrincipal* FormPrincipal;

// A user name cut at a word: up to the first blank, or the second when the
// first word has one or two letters; at most 255 characters.
std::string NomeBarraStatus(const std::string& nome);

}  // namespace quarv::vovozez
