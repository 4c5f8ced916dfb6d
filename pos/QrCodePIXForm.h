#pragma once
// The PIX window of the point of sale ("Pagar com PIX"): the QR code and its
// copy-and-paste text, key, payee, document and amount. A dynamic charge is
// queried every 5 seconds until it is paid or removed; an authorised user
// may confirm it by hand (F8); closing offers to cancel a charge still open.
// A static key gets its static code built here. The code can be printed and
// shown on a second monitor.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Usuario.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Forms.h"
#include "pos/UnitQrCode.h"

namespace ui {
class TComboBox;
class TEdit;
class TImage;
class TLabel;
class TMemo;
class TPanel;
class TSpeedButton;
class TTimer;
}  // namespace ui
namespace dev {
class TREZoPosPrinter;
}

namespace quarv {
struct TCobrancaPIXJanela;
class TREZoPixEndPointCob;
enum class TREZoPIXStatusCobranca;
}  // namespace quarv

namespace quarv::pdv {

enum TTipoQrCodePIX { tqpEstatico, tqpDinamico };

// The customer's copy of the QR code on a second monitor.
class TFormQrCodePIX2Tela : public ui::TForm {
public:
    explicit TFormQrCodePIX2Tela(ui::TComponent* owner);
    ui::TImage* imgQRCode;
    ui::TLabel* lblFavorecido;
    ui::TLabel* lblDocumento;
    ui::TLabel* lblValor;
    ui::TLabel* lblStatus;
    TBitmapQr Bitmap;

    void SetFavorecido(const std::string& v);
    void SetDocumento(const std::string& v);
    void SetValor(rtl::Currency v);
    void SetQRCode(const std::string& v);
    // Over the whole work area of the first monitor that is not the primary
    // one; "Não foi encontrado monitor secundário para exibição do QR Code"
    // with fewer than two.
    void Exibir();
    void SetConfirmado(bool confirmado);
};

// Draws the text's QR code (5 pixels a module) into the image; empty clears it.
void DesenharQrCode(ui::TImage& imagem, TBitmapQr& bitmap, const std::string& texto);

// The work areas of the monitors, the primary first (the window system's
// unless a test registers others).
using TMonitoresPDV = std::function<std::vector<ui::TRect>()>;
void RegistrarMonitores(TMonitoresPDV monitores);
std::vector<ui::TRect> Monitores();

class TFormQrCodePIX : public ui::TForm {
public:
    explicit TFormQrCodePIX(ui::TComponent* owner);
    ~TFormQrCodePIX() override;

    ui::TImage* imgQRCode;
    ui::TComboBox* cbChave;
    ui::TEdit* edFavorecido;
    ui::TEdit* edDocumento;
    ui::TEdit* edValor;
    ui::TMemo* mmQRCode;
    ui::TPanel* pnStatus;
    ui::TLabel* lblSair;
    ui::TSpeedButton* btnImprimir;
    ui::TSpeedButton* btnCopiarTexto;
    ui::TSpeedButton* btnCopiarImagem;
    ui::TSpeedButton* btnSegundaTela;
    ui::TTimer* tmrConsulta;
    TBitmapQr Bitmap;

    rtl::Currency Valor() const { return valor_; }
    void SetValor(rtl::Currency v);
    const std::string& Documento() const { return documento_; }
    void SetDocumento(const std::string& v);
    const std::string& Favorecido() const { return favorecido_; }
    void SetFavorecido(const std::string& v);
    const std::string& Chave() const { return chave_; }
    void SetChave(const std::string& v);
    std::vector<std::string> ListaChaves;
    TFormQrCodePIX2Tela* SegundaTela() const { return segundaTela_; }
    TTipoQrCodePIX Tipo() const { return tipo_; }
    void SetTipo(TTipoQrCodePIX t);
    const std::string& QRCode() const { return qrCode_; }
    void SetQRCode(const std::string& v);
    TREZoPixEndPointCob* epCob = nullptr;
    std::string Status() const;
    void SetStatus(const std::string& v);
    int QuantidadeConsultas() const { return consultas_; }
    std::string txId;
    dev::TREZoPosPrinter* PosPrinter = nullptr;
    int QuantidadeMaximaTentativasCancelamento = 5;
    int QuantidadeMaximaErrosConsulta = 5;
    int QuantidadeErrosConsulta() const { return errosConsulta_; }
    bool ConfirmadoManual = false;

    // What the window asks of its surroundings; tests replace them.
    // The supervisor window: the authoriser's code (0: none).
    std::function<int(const std::string& motivo)> SolicitarAutorizacao;
    // Each status text as it is shown.
    std::function<void(const std::string& status)> QuandoMudarStatus;
    // A pause (the window keeps answering the loop).
    std::function<void(int ms)> Aguardar;
    // The authoriser's permissions (the sale module's CarregarPermissoes).
    std::function<void(TUsuario& usuario, int codigo)> CarregarPermissoesAutorizador;
    // The terminal's receipt-printer model, and a printer set up from the
    // terminal's settings when the caller gave none.
    std::function<int()> ModeloImpressoraRecibo;
    std::function<std::unique_ptr<dev::TREZoPosPrinter>()> ImpressoraTemporaria;
    // Prints the stored report with its parameters (the graphic printer).
    std::function<void(const std::string& relatorio,
                       const std::vector<std::pair<std::string, rtl::Variant>>& parametros)>
        ImprimirRelatorio;

    void FormShow();
    bool FormCloseQuery();
    void tmrConsultaTimer();
    void ConfirmarManualmente();
    void Imprimir();
    void AlternarSegundaTela();
    // "Copiar texto do QR Code" and "Copiar imagem do QR Code".
    void CopiarTexto();
    void CopiarImagem();
    // Key entry in the drop-down: a valid key is taken, anything else clears it.
    void cbChaveChange();

    // The printed lines in the receipt printer's markup.
    std::vector<std::string> LinhasImpressao(int colunasExpandida, int larguraModulo) const;
    // A key the window accepts (CPF, CNPJ, e-mail, "+55" and 14 characters, or a UUID).
    static bool ChaveValida(const std::string& chave);

private:
    void ConsultarCobranca();
    void CancelarCobranca();
    bool PodeFechar();
    void AtualizarQRCodeEstatico();
    void Pausa(int ms);
    TREZoPIXStatusCobranca StatusCobranca() const;

    rtl::Currency valor_;
    std::string documento_, favorecido_, chave_, qrCode_;
    TFormQrCodePIX2Tela* segundaTela_ = nullptr;
    TTipoQrCodePIX tipo_ = tqpEstatico;
    int consultas_ = 0;
    int errosConsulta_ = 0;
    std::string ultimoErro_;
};

// The window with the static code of a payment made outside a sale (a
// payable): the keys offered, the first one paid, the payee, the document and
// the amount; shown modally.
void MostrarPagamentoPIXEstatico(const std::vector<std::string>& Chaves, const std::string& Favorecido,
                                 const std::string& Documento, rtl::Currency Valor);

// The window in charge mode for a module of the business-management program
// (a cash row of a sale): the station's receipt printer or the stored report
// of its settings print the code; true when confirmed by hand.
bool MostrarCobrancaPIX(const TCobrancaPIXJanela& Cobranca);

}  // namespace quarv::pdv
