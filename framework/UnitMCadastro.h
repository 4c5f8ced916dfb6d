#pragma once
// The base window of every register: its controls are bound to the register
// data module through DSLocal, the same button panel on every register
// (new, edit, delete, search, filter, save, cancel, close, navigation,
// change history, reports, next code), buttons kept consistent with the state
// of the main data set, a question before closing with unsaved changes, and
// the window position remembered.
//
// A descendant places its fields inside SBEdicao (first page) or on further
// pages of PCEdicao in its constructor, implements CriarDM and AoEntrarEdicao,
// and may override the handlers below (calling the base). Create with
// ui::New<TFormX>(owner) or through AbrirFormCadastro / MostrarFormCadastro;
// a descendant forwards both constructors (using TFormMCadastro::TFormMCadastro).
//
// Other names the registers use (this header's names hold): ExibirStatus ->
// SetTextoStatusCadastro; AbrirFormulario -> AbrirFormCadastro without a module.
#include <functional>
#include <string>

#include "common/Inicializacao.h"
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBNavigator;
class TPageControl;
class TPanel;
class TPopupMenu;
class TScrollBox;
class TSpeedButton;
class TStatusBar;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMCadastro;

// While it lives the window takes part in the end of the program: a record
// in edit asks once "Confirma alterações?" before the program ends.
class TFormMCadastro : public ui::TForm, public IAlteracoesPendentes {
public:
    explicit TFormMCadastro(ui::TComponent* AOwner);
    // CreateComDM: the form works on the given module instead of creating its
    // own; it frees it when Liberar is set.
    TFormMCadastro(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormMCadastro() override;
    // The end of the program: the window's close query for a record in edit
    // (brought to the front first); true without one.
    bool ResolverAlteracoesPendentes() override;

    // ---- Controls ----
    ui::TPanel* PnBotoes = nullptr;
    ui::TButton* BtNovo = nullptr;
    ui::TButton* BtAlterar = nullptr;
    ui::TButton* BtExcluir = nullptr;
    ui::TButton* BtPesquisar = nullptr;
    ui::TButton* BtFiltrar = nullptr;
    ui::TDBNavigator* DBNavigator1 = nullptr;
    ui::TSpeedButton* BtHistoAlt = nullptr;
    ui::TSpeedButton* btnRelatorios = nullptr;
    ui::TSpeedButton* btnDefinirValorSequencia = nullptr;
    ui::TButton* BtGravar = nullptr;
    ui::TButton* BtDesistir = nullptr;
    ui::TButton* BtFechar = nullptr;
    ui::TStatusBar* SBBarra = nullptr;
    ui::TPageControl* PCEdicao = nullptr;
    ui::TTabSheet* TSPrincipal = nullptr;
    ui::TScrollBox* SBEdicao = nullptr;
    db::TDataSource DSLocal;
    ui::TPopupMenu* MenuRelatorios = nullptr;

    // ---- State ----
    TDMCadastro* FDM = nullptr;
    bool FFecharAoGravar = false;   // close after a successful save or a cancel
    bool FLiberarDM = false;        // free FDM with the form
    bool FModoModal = false;

    // ---- Overridable operations ----
    // Creates the register's module with the form as owner.
    virtual TDMCadastro* CriarDM() = 0;
    // Focuses the first field of the record being edited.
    virtual void AoEntrarEdicao() = 0;
    virtual void AtualizaBotoes();
    virtual void BtAlterarClick(ui::TObject* Sender);
    virtual void BtGravarClick(ui::TObject* Sender);
    virtual void BtDesistirClick(ui::TObject* Sender);
    virtual void AtualizaStatus();

    TDMCadastro* GetDM() const { return FDM; }
    void SetFecharAoGravar(bool Valor) { FFecharAoGravar = Valor; }
    // Modal: BtFechar becomes the cancel button, so Escape closes the window.
    void SetModoModal(bool Valor);
    // Status panel 1, repainted at once.
    void SetTextoStatusCadastro(const std::string& Texto);
    std::string GetTextoStatusCadastro() const;

    // ---- Handlers (descendants call the base first) ----
    virtual void FormCreate(ui::TObject* Sender);
    virtual void FormShow(ui::TObject* Sender);
    virtual void FormActivate(ui::TObject* Sender);
    virtual void FormKeyPress(ui::TObject* Sender, char32_t& Key);
    virtual void FormCloseQuery(ui::TObject* Sender, bool& CanClose);
    virtual void FormClose(ui::TObject* Sender, ui::TCloseAction& Action);
    virtual void FormDestroy(ui::TObject* Sender);
    virtual void DSLocalStateChange(db::TDataSource& Sender);
    virtual void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field);
    // Attached to the last control of a page: Enter moves to the next page.
    void PulaPagina(ui::TObject* Sender, char32_t& Key);
    void btnRelatoriosClick(ui::TObject* Sender);
    void ChamaHistoricoAlteracoes(ui::TObject* Sender);
    void btnDefinirValorSequenciaClick(ui::TObject* Sender);
    void BtNovoClick(ui::TObject* Sender);
    void BtExcluirClick(ui::TObject* Sender);
    void BtPesquisarClick(ui::TObject* Sender);
    void BtFiltrarClick(ui::TObject* Sender);
    void BtFecharClick(ui::TObject* Sender);

private:
    void montar();
    void focarNovo();
};

// A register form class: how to make one and how to recognise one (the class
// or a descendant) among the open forms.
struct TClasseFormCadastro {
    std::function<TFormMCadastro*(ui::TComponent* owner, TDMCadastro* dm, bool liberar)> Criar;
    std::function<bool(const ui::TCustomForm& form)> Instancia;
};
// Gives a form made without owner to its owner, renamed "<name>_<n>" when
// the owner has a component of its name already (several windows of one
// register), then runs its creation (FormCreate). The form is freed when that fails.
TFormMCadastro* AdotarFormCadastro(TFormMCadastro* form, ui::TComponent* AOwner);

template <class T>
TClasseFormCadastro ClasseFormCadastro() {
    return {[](ui::TComponent* owner, TDMCadastro* dm, bool liberar) -> TFormMCadastro* {
                return AdotarFormCadastro(new T(nullptr, dm, liberar), owner);
            },
            [](const ui::TCustomForm& form) { return dynamic_cast<const T*>(&form) != nullptr; }};
}

// Opens a register window: an open one of the class (on DM, any module when
// DM is null) unless NovaInstancia, else a new one on DM (never freed by the
// form). Modal: returns after the window closed (it frees itself at the
// loop's next turn; null when already gone).
TFormMCadastro* AbrirFormCadastro(const TClasseFormCadastro& Classe, TDMCadastro* DM = nullptr,
                                  bool Modal = false, bool FecharAoGravar = false,
                                  bool NovaInstancia = false);
// AbrirFormCadastro(Classe, no module, not modal, not closing after save, NovaInstancia).
TFormMCadastro* MostrarFormCadastro(const TClasseFormCadastro& Classe, bool NovaInstancia = false);

// The form of class T on a module of the caller (CreateComDM).
template <class T>
T* CreateComDM(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar) {
    return static_cast<T*>(AdotarFormCadastro(new T(nullptr, DM, Liberar), AOwner));
}

template <class T>
T* AbrirFormCadastro(TDMCadastro* DM = nullptr, bool Modal = false, bool FecharAoGravar = false,
                     bool NovaInstancia = false) {
    return static_cast<T*>(AbrirFormCadastro(ClasseFormCadastro<T>(), DM, Modal, FecharAoGravar, NovaInstancia));
}
template <class T>
T* MostrarFormCadastro(bool NovaInstancia = false) {
    return static_cast<T*>(MostrarFormCadastro(ClasseFormCadastro<T>(), NovaInstancia));
}

}  // namespace quarv
