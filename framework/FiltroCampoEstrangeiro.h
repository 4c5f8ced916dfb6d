#pragma once
// The filter frame of report selections and dialogs that restricts to one
// row of another register: an unbound code box and a description box,
// looked up in a register module the frame is given (or creates). Typing
// waits for a pause of one second (or for the box to be left) before it
// looks up; programmatic writes never look up. The owner reads GetCodigo
// (0 = no restriction) when the user confirms.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/EdicaoNumero.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

class TDMCadastro;

class TFrameFiltroCampoEstrangeiro : public ui::TFrame {
public:
    explicit TFrameFiltroCampoEstrangeiro(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lbCaption;
    TEdicaoNumero* edCodigo;
    ui::TEdit* edDescricao;
    ui::TSpeedButton* btnPesquisar;
    ui::TTimer* tmrPesquisa;

    // ---- Overridable operations ----
    // The code's row: its description, then OnAlterar (a code without a row
    // leaves the description empty).
    virtual void BuscarPorCodigo();
    // The search window on the description column with the typed text; a
    // chosen row gives its code.
    virtual void BuscarPorDescricao();
    virtual void Inicializar(std::string_view Caption, TDMCadastro* DataModule, std::string_view CampoCodigo,
                             std::string_view CampoDescricao, std::string_view DisplayFormat,
                             TFormRelacionado ClasseForm = {});
    // Empties both boxes (no event).
    virtual void Limpar();
    virtual void AtualizarHabilitacao();
    // The module's current row into the boxes.
    virtual void CarregarRegistroAtual();

    int GetCodigo() const { return static_cast<int>(edCodigo->Valor()); }
    // The code shown (no lookup from typing), then its row looked up.
    void SetCodigo(int n);
    // Shown with ":" unless it already ends with one.
    void SetCaption(std::string_view s);
    // Room for a longer caption: the boxes move Folga pixels right and the
    // description gives up the width.
    void AlargarRotulo(int Folga);
    const std::string& Caption() const { return FCaption; }
    void SetDataModule(TDMCadastro* dm) { FDataModule = dm; }
    TDMCadastro* DataModule() const { return FDataModule; }
    void SetCampoCodigo(std::string_view s) { FCampoCodigo = std::string(s); }
    void SetCampoDescricao(std::string_view s) { FCampoDescricao = std::string(s); }
    void SetDisplayFormat(std::string_view s);
    const std::string& DisplayFormat() const { return FDisplayFormat; }
    void SetClasseForm(TFormRelacionado c) { FClasseForm = std::move(c); }
    void SetOnAlterar(ui::TNotifyEvent e) { FOnAlterar = std::move(e); }
    // The columns as field names of the module's main data set (without a
    // "table." prefix).
    std::string GetCampoCodigo() const;
    std::string GetCampoDescricao() const;
    std::string Descricao() const { return edDescricao->Text(); }

    // Placed in the parent with its caption on top: code, description and
    // search button on one line below, over the width given.
    void Dispor(ui::TWinControl* Pai, std::string_view Nome, int X, int Y, int Largura);

    void SetEnabled(bool e);
    virtual void SetFocus();

    // F5 and the button: the register's search window.
    void Pesquisar();
    // F6: the register form, a new modal instance that closes after a save.
    void AbrirFormRelacionado();

protected:
    enum class TBusca { Nenhuma, Codigo, Descricao };
    // Runs f with the boxes' change handling off.
    template <class F>
    void SemAlteracao(F&& f) {
        const bool antes = FSemAlteracao;
        FSemAlteracao = true;
        try {
            f();
        } catch (...) {
            FSemAlteracao = antes;
            throw;
        }
        FSemAlteracao = antes;
    }
    void Alterado();
    void CodigoAlterado();
    void DescricaoAlterada();
    void Saiu(TBusca busca);
    void TimerDisparou();
    // F5 and F6 of the boxes.
    void Tecla(ui::TObject* Sender, ui::TKey& Key, ui::TShiftState Shift);
    void ReiniciarTimer();

    TDMCadastro* FDataModule = nullptr;
    std::string FCampoDescricao;
    std::string FCampoCodigo;
    std::string FCaption;
    std::string FDisplayFormat;
    ui::TNotifyEvent FOnAlterar;
    TFormRelacionado FClasseForm;
    TBusca FBuscaPendente = TBusca::Nenhuma;
    bool FSemAlteracao = false;
};

}  // namespace quarv
