#pragma once
// The sale screen, the main window of the point of sale: the frame the
// operator works in (caption, cash number, operator, clock, on-line mode,
// last item, total, item grid, key legend, product field), the operator's
// login at creation and with F11, the one-second task timer that closes the
// shared database when the terminal stands idle without a sale, and the
// full-screen mode. The sale's own commands come with the sale module.
#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace ui {
class TLabel;
class TEdit;
class TButton;
class TPanel;
class TTimer;
class TDBGrid;
}  // namespace ui

namespace quarv::pdv {

class TDMDadosLocais;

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
    ui::TEdit* EDProduto;
    ui::TButton* btnMenu;
    ui::TButton* btnFechar;
    ui::TDBGrid* grdDetalhes;
    ui::TTimer* tmrTarefas;

    // Creation: the frame, the operator's login (refused: "Acesso ao
    // sistema negado!" and the program ends), the settings, the timer.
    void FormCreate();
    // Logs an operator in (creation and F11); false when refused.
    bool TrocarOperador();
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);

    TModoOperacao ModoOperacao() const { return modo_; }
    void SetModoOperacao(TModoOperacao modo);
    // The mode of the shared database's connection.
    void AtualizarModoOperacao();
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

private:
    void VerificarOciosidade();
    TModoOperacao modo_ = moOffline;
    TDMDadosLocais* dadosLocais_;
    bool telaInteira_ = false;
};

// The process's sale screen (null before it is made).
extern TFTelaPrinc* FTelaPrinc;

}  // namespace quarv::pdv
