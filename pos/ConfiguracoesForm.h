#pragma once
// The terminal configuration window: cash number, receipt printer, barcode
// reader, scale and TEF. It opens on the values the terminal configuration
// reads and stores them back through it on OK.
#include <string>
#include <vector>

#include "platform/ui/Forms.h"

namespace ui {
class TEdit;
class TEditNumero;
class TComboBox;
class TCheckBox;
class TButton;
class TPageControl;
class TTabSheet;
class TGroupBox;
}  // namespace ui

namespace quarv::pdv {

class TConfiguracoes;

class TFConfiguracoes : public ui::TForm {
public:
    // config: the configuration read and stored (none: the process's).
    explicit TFConfiguracoes(ui::TComponent* owner = nullptr, TConfiguracoes* config = nullptr);

    ui::TPageControl* pgConfiguracoes;
    ui::TTabSheet* tsGeral;
    ui::TTabSheet* tsImpressao;
    ui::TTabSheet* tsLeitor;
    ui::TTabSheet* tsBalanca;
    ui::TTabSheet* tsTEF;
    // General.
    ui::TEditNumero* edNumCaixa;
    ui::TButton* btnBancoDados;
    // Printing.
    ui::TEdit* edMensagem;
    ui::TComboBox* cbProtocolo;
    ui::TComboBox* cbTipo;
    ui::TComboBox* cbImpressora;
    ui::TComboBox* cbPorta;
    ui::TComboBox* cbTaxa;
    ui::TComboBox* cbDados;
    ui::TComboBox* cbHandshaking;
    ui::TComboBox* cbParidade;
    ui::TComboBox* cbParada;
    ui::TEdit* edIP;
    ui::TEditNumero* edPortaTcp;
    ui::TComboBox* cbDispositivo;
    ui::TEditNumero* edEspacoLinhas;
    ui::TEditNumero* edColunas;
    ui::TEditNumero* edGaveta;
    ui::TCheckBox* chkSinalInvertido;
    // Barcode reader.
    ui::TComboBox* cbModeloLeitor;
    ui::TComboBox* cbPortaLeitor;
    ui::TEditNumero* edTempoResposta;
    // Scale.
    ui::TGroupBox* gbBalanca;
    ui::TComboBox* cbBalanca;
    ui::TComboBox* cbPortaBalanca;
    ui::TComboBox* cbTaxaBalanca;
    ui::TComboBox* cbBitsDados;
    ui::TComboBox* cbHandshakeBalanca;
    ui::TComboBox* cbParidadeBalanca;
    ui::TComboBox* cbParadaBalanca;
    // TEF.
    ui::TComboBox* cbQrCode;
    ui::TGroupBox* gbLeitorCartao;
    ui::TComboBox* cbPinpad;
    ui::TCheckBox* chkVerificarImpressora;
    ui::TCheckBox* chkDesativarTEF;
    ui::TButton* btnOK;
    ui::TButton* btnCancelar;

    // Only the general page (the login's "Configurar"): the others hidden.
    void SomenteGeral();
    // The visibility rules of the printer, scale, reader and TEF controls.
    void AtualizarVisibilidade();
    void btnOKClick();

    // The USB receipt printers found (the printer device nodes); tests may
    // replace the search.
    static std::vector<std::string> DispositivosUSB();

private:
    void Carregar();
    TConfiguracoes& config_;
};

// Makes the login's "Configurar" open this window with only its general page.
void RegistrarJanelaConfiguracoes();

}  // namespace quarv::pdv
