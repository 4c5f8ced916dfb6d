#pragma once
// "Central de Autorização": the pending requests of the other stations that
// the current user may answer, with their details and screen captures. An
// answer is confirmed with the answering user's own password and reaches the
// waiting requester through AUTORIZACAO; "novaaut" reloads every centre, and
// each reloads itself every few seconds.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBEdit;
class TDBGrid;
class TDBMemo;
class TGroupBox;
class TLabel;
class TSpeedButton;
class TTimer;
}  // namespace ui

namespace quarv {

class TDMAcesso;
class TframeEdicaoCampoEstrangeiro;

class TFormCentralAutorizacao : public ui::TForm {
public:
    // dm null: a module of the form's own, for the current user.
    explicit TFormCentralAutorizacao(ui::TComponent* AOwner = nullptr, TDMAcesso* dm = nullptr);

    db::TDataSource dsAutorizacao;
    ui::TLabel* lblTitulo = nullptr;
    ui::TLabel* lblPendentes = nullptr;
    ui::TDBGrid* grdAutorizacoes = nullptr;
    ui::TGroupBox* gbDetalhes = nullptr;
    ui::TDBEdit* edSessao = nullptr;
    ui::TDBEdit* edDataHora = nullptr;
    TframeEdicaoCampoEstrangeiro* frameEmissor = nullptr;
    ui::TDBMemo* mmInformacao = nullptr;
    ui::TDBMemo* mmJustificativa = nullptr;
    ui::TButton* btnAutorizar = nullptr;
    ui::TButton* btnNegar = nullptr;
    ui::TButton* btnMostrarCaptura = nullptr;
    ui::TButton* btnFechar = nullptr;
    ui::TSpeedButton* btnSons = nullptr;
    // Reloads the list every few seconds, so that a request whose requester
    // no longer waits (its program killed) leaves it without any event.
    ui::TTimer* tmRecarregar = nullptr;

    TDMAcesso& Dados() { return *FDados; }

    void Recarregar();
    void btnAutorizarClick();
    void btnNegarClick();
    void btnMostrarCapturaClick();
    void btnSonsClick();

private:
    void responder(bool autorizar);
    void mostrarSons();
    TDMAcesso* FDados;
    bool respondendo_ = false;   // an answer under way keeps its row
};

// Registers the centre as the window of the main menu's item and makes every
// open centre reload on "novaaut".
void RegistrarCentralAutorizacao();

}  // namespace quarv
