#pragma once
// "Parâmetros": the company's parameters window over TDMParametros. The
// row's columns are data-aware controls saved with the row; the options kept
// as CONFIGURACAO keys and in the machine-wide INI are loaded when the window
// is shown and written only after the row saved (row, then keys, then INI).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/UnitMCadastroQUARV.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDBEdit;
class TEdit;
class TLabel;
class TTabSheet;
class TWinControl;
}  // namespace ui

namespace quarv {

class TDMParametros;
struct TPropriedade;
struct TTela;
class TParametros;

// How an option's control shows its stored value.
enum class TTipoOpcao {
    Marca,        // check box of a boolean
    Lista,        // drop-down: the stored integer minus Base is the position
    ListaCodigo,  // drop-down: the first Tamanho characters of the entry are stored
    Texto         // edit of the text (or number) as stored
};

struct TOpcaoParametro {
    int Pagina;                      // index of the page in PCEdicao
    const char* Rotulo;
    const char* Propriedade;         // the row of the settings catalogue
    TTipoOpcao Tipo = TTipoOpcao::Marca;
    std::vector<const char*> Itens{};
    int Base = 0;                    // Lista: stored = position + Base
    int Tamanho = 0;                 // ListaCodigo: characters stored
};
// Every option of the pages, in page order.
const std::vector<TOpcaoParametro>& OpcoesParametros();

class TFormParametros : public TFormMCadastroQUARV {
public:
    explicit TFormParametros(ui::TComponent* AOwner);
    TFormParametros(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormParametros() override;

    TDMParametros* DM() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void FormShow(ui::TObject* Sender) override;
    void BtGravarClick(ui::TObject* Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;

    // The options kept as keys and those of the machine-wide INI.
    void CarregarConfiguracoes();
    void GravarConfiguracoes();
    void HabilitarConfiguracoesTerminal();
    void CarregarConfiguracoesTerminal();
    // False (and the user told which settings were not saved) when the INI
    // cannot be written.
    bool GravarConfiguracoesTerminal();

    // The CPF/CNPJ list procedure ("Filiais", "Autorizados").
    void EditarListaCPFCNPJ(const std::string& Titulo, const std::string& Prompt, const std::string& Inicio,
                            const std::string& Fim, const std::string& Propriedade);
    // Asks for the certificate and fills the serial number and password.
    void EscolherCertificado();
    void ConsultarCNPJ();

    // The control of an option (by catalogue row name); null when none.
    ui::TWinControl* ControleOpcao(const std::string& Propriedade) const;

    ui::TDBEdit* edCNPJ = nullptr;
    ui::TDBEdit* edRazaoSocial = nullptr;
    ui::TButton* btnConsultarCNPJ = nullptr;
    ui::TButton* btnFiliais = nullptr;
    ui::TButton* btnAutorizados = nullptr;
    ui::TButton* btnCertificado = nullptr;
    ui::TLabel* lblTerminalSomenteLeitura = nullptr;
    ui::TEdit* edCRMV = nullptr;      // bound to nothing: disabled
    std::vector<ui::TTabSheet*> Paginas;

private:
    void montar();
    struct TControleOpcao {
        const TOpcaoParametro* Opcao;
        const TPropriedade* Propriedade;
        ui::TWinControl* Controle;
    };
    std::vector<TControleOpcao> FOpcoes;
    bool FTerminalGravavel = true;
    std::unique_ptr<TParametros> FParametrosTemp;
    TParametros* FParametros = nullptr;
    TParametros& parametros();
    void carregar(const TControleOpcao& c);
    void gravar(const TControleOpcao& c);
};

// The window's class when its main-menu item (Parmetros1) is visible.
const TTela* ClasseFormParametros();
// Registers the window as the screen of "Parmetros1".
void RegistrarTelaParametros();

}  // namespace quarv
