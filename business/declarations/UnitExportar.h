#pragma once
// "Exportar Dados": the exports to outside programs and to the accountant.
// The user picks a target ("Exportar para:"), a folder and the target's
// options; "&Exportar" stores the choices in the user's INI ("Preferencias":
// the target and each target's folder; "Exportar": the sections and the SCI
// options) and runs the target's export, closing the window when it ends
// normally. The target number is the item index.
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TDirectoryEdit;
class TEdit;
class TGroupBox;
class TPanel;
}  // namespace ui

namespace quarv {

class TframeFiltroDataIniFinH;
class TFrameFiltroCampoEstrangeiroLabelTop;
class TDMPessoas2;

enum TDestinoExportacao {
    deSistemaECF = 0,
    deTSC = 1,
    deMGV5 = 2,
    deDominio = 3,
    deYamaha = 4,
    deSCI = 5,
    deDFe = 6
};

// "1;2;3;" and back (a part that is no number reads as 0).
std::string SecoesParaTexto(const std::vector<int>& Secoes);
std::vector<int> TextoParaSecoes(const std::string& Texto);
// "(todas)" for none; else "00003:DESCRIÇÃO; 00012:..." from the table.
std::string DescreverSecoes(const std::vector<int>& Codigos, const std::string& Tabela);

class TFormExportar : public ui::TForm {
public:
    explicit TFormExportar(ui::TComponent* AOwner = nullptr);
    ~TFormExportar() override;

    ui::TComboBox* CBSistema;
    ui::TDirectoryEdit* edPastaDestino;
    TframeFiltroDataIniFinH* FramePeriodo;
    ui::TPanel* pnDominio;
    ui::TButton* btnConfigurarDominio;
    ui::TPanel* pnlSecoes;
    ui::TButton* btnSelecionarSecoes;
    ui::TEdit* edSecoes;
    ui::TGroupBox* pnSCI;
    ui::TCheckBox* chkSCIClientes;
    ui::TCheckBox* chkSCIFornecedores;
    ui::TCheckBox* chkSCIProdutos;
    ui::TComboBox* cbSCISelecaoProdutos;
    ui::TCheckBox* chkSCIInventario;
    ui::TDateTimePicker* edSCIDataInventario;
    ui::TEdit* edSCIContaContabil;
    ui::TPanel* pnDFe;
    ui::TCheckBox* chkNFe;
    ui::TCheckBox* chkNFCe;
    ui::TCheckBox* chkCTe;
    ui::TCheckBox* chkMDFe;
    ui::TCheckBox* chkNFSe;
    ui::TCheckBox* chkDFeDestinados;
    ui::TCheckBox* chkEventos;
    ui::TCheckBox* chkPDF;
    ui::TCheckBox* chkEmail;
    TFrameFiltroCampoEstrangeiroLabelTop* FrameRemetenteDestinatario;
    ui::TButton* BtExportar;
    ui::TButton* BtCancelar;

    rtl::TDateTime DataInicial = 0, DataFinal = 0;
    std::vector<int> Secoes;

    void CBSistemaChange();
    void BtExportarClick();
    void btnConfigurarDominioClick();
    void btnSelecionarSecoesClick();

private:
    void exportar(int Destino);
    TDMPessoas2* FDMPessoas = nullptr;
};

void RegistrarExportarDados();

}  // namespace quarv
