#pragma once
// The options of the EFD-Contribuições file on the fiscal files dialog: the
// kind of filing and the receipt of the one it rectifies, the special
// situation, the incidence, the appropriation method, the kind of
// contribution and whether documents without revenue or credit go in; and
// "&Dados Filiais", the list of branch databases. The incidence, method,
// kind and option are kept in the per-user INI file, section "EFD
// Contribuições" (a list without a choice stored as 255).
#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TListBox;
}  // namespace ui

namespace quarv {

class TDMSPEDPISCofins;

class TFrameSPEDPISCofins0000 : public ui::TFrame {
public:
    explicit TFrameSPEDPISCofins0000(ui::TComponent* AOwner = nullptr);

    ui::TComboBox* cbTipoEscrituracao;
    ui::TLabel* lbNumRecibo;
    ui::TEdit* edNumRecibo;
    ui::TComboBox* cbSituacaoEspecial;
    ui::TComboBox* cbIncidencia;
    ui::TLabel* lblMetodoApropriacao;
    ui::TComboBox* cbMetodoApropriacao;
    ui::TComboBox* cbTipoContribuicao;
    ui::TCheckBox* chkGerarDoctoSRecOuCred;
    ui::TButton* BitBtn1;

    std::string TipoEscrituracao() const;
    std::string NumReciboAnterior() const;
    std::string SituacaoEspecial() const;
    // Writes the four INI keys from the controls.
    void SalvarOpcoes();
    // Before every generation: the options stored, and the on-screen filing
    // kind, receipt and situation kept for the generator.
    void GravarConfiguracao();
    // The stored options and the last screen's filing kind, receipt and
    // situation into the generator.
    static void LerOpcoes(TDMSPEDPISCofins& Gerador);

    void cbIncidenciaChange();
    void cbTipoEscrituracaoChange();
    void chkGerarDoctoSRecOuCredClick();
    void BitBtn1Click();
};

// Puts the EFD-Contribuições generator, with its progress window, and this
// options page on the fiscal files dialog.
void RegistrarEFDContribuicoes();

}  // namespace quarv
