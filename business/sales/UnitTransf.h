#pragma once
// "Transferências/remessas": the transfer register window, and the report
// selection of transfers by period.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TComboBox;
class TDBEdit;
class TDBMemo;
class TMenuItem;
}  // namespace ui

namespace quarv {

class TDMTransferencias;
class TframeEdicaoCampoEstrangeiro;

class TFormTransferencias : public TFormMCadastro1xN {
public:
    explicit TFormTransferencias(ui::TComponent* AOwner);
    TFormTransferencias(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit *edNumero = nullptr, *edData = nullptr, *edNotaFiscal = nullptr, *edSerie = nullptr,
                *edQuantidade = nullptr, *edValorTotal = nullptr;
    ui::TComboBox* cbTipo = nullptr;   // "Saída", "Remessa a Vender"
    TframeEdicaoCampoEstrangeiro *frameDestinatario = nullptr, *frameTransportador = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TButton *btnGerarNotaFiscal = nullptr, *btnPesquisarNF = nullptr, *btnGerarRetorno = nullptr,
                *btnInserirPacote = nullptr;
    ui::TMenuItem *Imprimirlistagem1 = nullptr, *Imprimirdemonstrativo1 = nullptr;

    TDMTransferencias* DMTransferencias() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void GrdDetalheKeyDown(ui::TKey& Key, ui::TShiftState Shift);

private:
    bool FMostrandoTipo = false;
    void montar();
    void mostrarTipo();
};

void RegistrarTelaTransferencias();

}  // namespace quarv
