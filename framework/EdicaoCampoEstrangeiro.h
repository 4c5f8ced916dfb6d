#pragma once
// The panel that edits a column referring to another register: a code box
// and a name box bound to two fields of the owner's data set, a search
// button (F5) and a button that opens the referred register (F6). The panel
// never reads the foreign register itself: the owner's data module looks the
// row up in its field events (CampoEstrangeiroDados.h) and its form gives
// the search handler.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/UnitMCadastro.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

struct TTela;

// The register form a screen of the main menu opens (ClasseFormX routines),
// as a register form class: made with no module, recognised by its class.
// An empty class (no Criar) when tela is null.
TClasseFormCadastro ClasseFormCadastroDeTela(const TTela* tela);

// The register form that F6 opens: a class given directly, what a ClasseFormX
// routine returns (a menu screen or a class; none when the user may not
// open it), or none.
struct TFormRelacionado {
    TFormRelacionado() = default;
    TFormRelacionado(std::nullptr_t) {}
    TFormRelacionado(TClasseFormCadastro classe) : Classe(std::move(classe)) {}
    TFormRelacionado(const TTela* tela) : Classe(ClasseFormCadastroDeTela(tela)) {}
    TFormRelacionado(std::optional<TClasseFormCadastro> classe) {
        if (classe) Classe = std::move(*classe);
    }
    explicit operator bool() const { return static_cast<bool>(Classe.Criar); }
    TClasseFormCadastro Classe;
};

class TframeEdicaoCampoEstrangeiro : public ui::TFrame {
public:
    explicit TframeEdicaoCampoEstrangeiro(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lbCaption;
    ui::TDBEdit* edCodigo;
    ui::TDBEdit* edNome;
    ui::TSpeedButton* btnPesquisar;
    ui::TSpeedButton* btnAbrirFormRelacionado;

    // Binds the boxes to the data source.
    virtual void AtribuirDataSource(db::TDataSource* DataSource);
    // Gives the panel's enabled state to its controls.
    virtual void AtualizarHabilitacao();

    void Inicializar(std::string_view Caption, db::TDataSource* DataSource, std::string_view CampoCodigo,
                     std::string_view CampoNome, ui::TNotifyEvent OnPesquisar = {},
                     TFormRelacionado ClasseForm = {});

    void SetCaption(std::string_view s);
    void SetDataSource(db::TDataSource* DataSource);
    void SetCampoCodigo(std::string_view s);
    void SetCampoNome(std::string_view s);
    void SetOnPesquisar(ui::TNotifyEvent e) { FOnPesquisar = std::move(e); }
    void SetOnCodigoAlterado(ui::TNotifyEvent e) { FOnCodigoAlterado = std::move(e); }
    void SetClasseForm(TFormRelacionado c) { FClasseForm = std::move(c); }
    bool TemClasseForm() const { return static_cast<bool>(FClasseForm); }

    const std::string& Caption() const { return FCaption; }
    const std::string& CampoCodigo() const { return FCampoCodigo; }
    const std::string& CampoNome() const { return FCampoNome; }
    db::TDataSource* DataSource() const { return FDataSource; }

    // Enables or disables the panel and every control on it.
    void SetEnabled(bool e);
    // The code box, or the box a descendant shows in its place.
    void SetFocus();

    // F5: the owner's search handler; F6: the referred register form.
    void Pesquisar(ui::TObject* Sender);
    void AbrirFormRelacionado();

protected:
    // The one key handler of the boxes (F5 and F6).
    void TeclaCampo(ui::TObject* Sender, ui::TKey& Key, ui::TShiftState Shift);
    ui::TDBEdit* NovaCaixa(const char* nome, int x, int largura);
    // The descendant's box where the user types what stands for the code
    // (an account number, an abbreviation); the code box is hidden.
    ui::TDBEdit* NovaCaixaNoLugarDoCodigo(const char* nome, int x, int largura);
    void SetCampoExtra(std::string_view s);
    void InicializarComExtra(std::string_view Caption, db::TDataSource* DataSource, std::string_view CampoCodigo,
                             std::string_view CampoExtra, std::string_view CampoNome, ui::TNotifyEvent OnPesquisar,
                             TFormRelacionado ClasseForm);
    ui::TDBEdit* FCaixaExtra = nullptr;
    std::string FCampoExtra;

    std::string FCaption;
    std::string FCampoCodigo;
    std::string FCampoNome;
    db::TDataSource* FDataSource = nullptr;
    ui::TNotifyEvent FOnPesquisar;
    TFormRelacionado FClasseForm;
    ui::TNotifyEvent FOnCodigoAlterado;
    std::string FTextoAoEntrar;
};

}  // namespace quarv
