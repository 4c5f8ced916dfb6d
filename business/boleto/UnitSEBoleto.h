#pragma once
// "Boleto bancário": the stored boletos chosen by dates, account, wallet,
// standard, agreement, payer and nosso-número range, printed as full-page
// boletos, as a booklet or on the banks' pre-printed forms (a ".lbo" layout
// on a text page); and the print run itself, which the boleto register, the
// documents of an order and the receivables use too.
#include <cstdint>
#include <functional>
#include <string>

#include "business/finance/ModelosImpressao.h"
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TComboBox;
class TEdit;
class TRadioGroup;
class TSpeedButton;
}  // namespace ui
namespace quarv::impboleto {
class TImpBoleto;
class TImpBoletoList;
}  // namespace quarv::impboleto

namespace quarv {

class TDMPessoas2;
class TFrameEdicaoMemoIni;
class TFrameFiltroCampoEstrangeiro;
class TPaginaTexto;
class TframeFiltroConta;
class TframeFiltroDataIniFinH;

// The form kinds.
enum TFormularioBoleto { fbBoleto = 0, fbCarne = 1, fbPreImpresso = 2 };

// What a print run takes; 0, empty or a negative standard mean "any", a
// date of 0 leaves that end open.
struct TImpressaoBoletos {
    int Formulario = fbBoleto;
    int Pedido = 0;            // boletos of the receivables of this order
    std::string NumDoc;        // boletos of this receivable
    bool ErroSeVazio = true;   // "Nenhum registro selecionado" when none, else silence
    bool Visualizar = false;
    std::string Layout;        // the ".lbo" of Modelo > 0
    int Modelo = 0;            // 0: "Modelo 1"
    int Ordenacao = 0;         // 0 account, wallet, nosso número; 1 payer's name, payer, due date
    std::string Mensagem;      // the booklet's and boleto's message lines
    int64_t NossoNumeroDe = 0, NossoNumeroAte = 0;
    std::string Convenio;
    int Padrao = -1;
    std::string Carteira;
    int Conta = 0;
    int Sacado = 0;
    rtl::TDateTime VencimentoDe = 0, VencimentoAte = 0, EmissaoDe = 0, EmissaoAte = 0, ProcessamentoDe = 0,
                   ProcessamentoAte = 0;
};

// Prints the boletos the request selects, every condition a bound value.
// A boleto the print model refuses stops the run before anything is
// printed. Returns how many were printed.
int ImprimirBoletos(const TImpressaoBoletos& Pedido, db::TIBDatabase* BancoDados = nullptr);

// The layout of the pre-printed kind: for model 0 (or less) "Modelo 1",
// written to "Layouts/Modelo001.lbo" beside the program each time; else the
// file given.
TModeloBoleto ModeloBoletoPreImpresso(int Modelo, const std::string& Layout);
// One boleto on the page as the layout places it (Sacador: the company's
// corporate name).
void EscreverBoletoPreImpresso(TPaginaTexto& Pagina, const TModeloBoleto& Modelo, const impboleto::TImpBoleto& Boleto,
                               const std::string& Sacador);

// Where the full-page and booklet kinds go instead of the print module
// (tests); none restores it.
using TSaidaBoletos = std::function<void(const impboleto::TImpBoletoList& Lista, int Formulario,
                                         const std::string& PathLogos, bool Visualizar)>;
void RegistrarSaidaBoletos(TSaidaBoletos Saida);

// The user's boleto settings: the database's section ("<database>.Boleto")
// over section "Boleto".
struct TConfigBoleto {
    int Conta = 0, Padrao = -1, Formulario = 0, Ordenacao = 0, Modelo = 0;
    std::string Carteira, Convenio, Layout;
};
std::string SecaoBoletoBase();
TConfigBoleto LerConfigBoleto();
// The message lines saved under "Padrão".
std::string MensagemBoletoPadrao();

class TFormSEBoleto : public TFormMSelecRel {
public:
    explicit TFormSEBoleto(ui::TComponent* AOwner);
    ~TFormSEBoleto() override;

    TframeFiltroDataIniFinH* FrameVencimento = nullptr;
    TframeFiltroDataIniFinH* FrameEmissao = nullptr;
    TframeFiltroDataIniFinH* FrameProcessamento = nullptr;
    TframeFiltroConta* FrameConta = nullptr;
    ui::TComboBox* cbCarteira = nullptr;
    ui::TComboBox* cbPadrao = nullptr;
    ui::TComboBox* cbConvenio = nullptr;
    TFrameFiltroCampoEstrangeiro* FramePagador = nullptr;
    ui::TEdit* edNossoNumeroDe = nullptr;
    ui::TEdit* edNossoNumeroAte = nullptr;
    ui::TRadioGroup* rgFormulario = nullptr;
    ui::TRadioGroup* rgOrdenacao = nullptr;
    TFrameEdicaoMemoIni* FrameMensagem = nullptr;
    ui::TRadioGroup* rgModelo = nullptr;
    ui::TEdit* edLayout = nullptr;
    ui::TSpeedButton* btnLayout = nullptr;
    ui::TButton* btnGerarBoletos = nullptr;
    db::TIBDatabase* BancoDados = nullptr;   // null: the main connection

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void ContaAlterada();
    void FormularioAlterado();
    void ModeloAlterado();
    void btnGerarBoletosClick();

private:
    TDMPessoas2* FDMPessoas = nullptr;   // owned
    rtl::TDateTime FVencimento[2] = {0, 0}, FEmissao[2] = {0, 0}, FProcessamento[2] = {0, 0};
};

// The window in the menu and the boleto printout of the receivables.
void RegistrarSelecaoBoleto();

}  // namespace quarv
