/*
 * Shows a PIX QR code in a modal window and, for a charge, follows it until it is paid, removed or
 * confirmed by hand. In static mode the form builds the code itself from key, payee, document and
 * value, again after each change; in dynamic mode it shows the code it was given while a timer
 * queries the charge through epCob. Both modes close through PodeFechar, which may first cancel an
 * open charge. The two functions at the end set the mode first, because the setters depend on it,
 * then fill the form, run it and free it. An optional second form repeats the code on the
 * customer's monitor.
 */
#include "pos/QrCodePIXForm.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "pos/RelatorioDM.h"
#include "payments/pix/JanelaCobrancaPIX.h"
#include "payments/pix/REZoPIXBRCode.h"
#include "payments/pix/REZoPixCD.h"
#include "platform/devices/PosPrinter.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Controles.h"

namespace quarv::pdv {

namespace {

// Empty until RegistrarMonitores fills it; while set, it replaces the screen's own monitor list in
// Monitores and so decides whether a second monitor exists.
TMonitoresPDV gMonitores;

const char* kVerifique = "Verifique os dados antes de confirmar o pagamento";

// Either kind of removal is final: the timer stops on it and PodeFechar has nothing left to
// cancel.
bool Removida(TREZoPIXStatusCobranca s) {
    return s == TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR ||
           s == TREZoPIXStatusCobranca::stcREMOVIDA_PELO_PSP;
}

// Works byte by byte and keeps ASCII only, so accented letters and signs disappear: "Nº 12/A-3"
// becomes "N12A3".
std::string ApenasLetrasEDigitos(const std::string& s) {
    std::string r;
    for (char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) r += c;
    return r;
}

// Accepts the bare 8-4-4-4-12 form in either letter case: 36 characters, dashes at indexes 8, 13,
// 18 and 23, hex digits elsewhere. Braces make it too long and are refused.
bool Guid(const std::string& t) {
    if (t.size() != 36) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        const bool traco = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = t[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (traco ? c != '-' : !hex) return false;
    }
    return true;
}

}  // namespace

void RegistrarMonitores(TMonitoresPDV monitores) { gMonitores = std::move(monitores); }

std::vector<ui::TRect> Monitores() {
    if (gMonitores) return gMonitores();
    return ui::Screen().Monitors();
}

// ---- second monitor ------------------------------------------------------------------------

TFormQrCodePIX2Tela::TFormQrCodePIX2Tela(ui::TComponent* owner) : ui::TForm(owner) {
    SetName("FormQrCodePIX2Tela");
    SetCaption("QR Code PIX");
    SetBorderStyle(ui::bsNone);
    SetClientWidth(600);
    SetClientHeight(700);
    SetColor(ui::clWhite);
    lblFavorecido = CriarControle<ui::TLabel>(this, this, "lblFavorecido", 20, 20, 560, 30, "");
    lblDocumento = CriarControle<ui::TLabel>(this, this, "lblDocumento", 20, 55, 560, 30, "");
    lblValor = CriarControle<ui::TLabel>(this, this, "lblValor", 20, 90, 560, 40, "");
    imgQRCode = CriarControle<ui::TImage>(this, this, "imgQRCode", 100, 140, 400, 400);
    lblStatus = CriarControle<ui::TLabel>(this, this, "lblStatus", 20, 560, 560, 40, "");
    for (ui::TLabel* l : {lblFavorecido, lblDocumento, lblValor, lblStatus}) {
        // With AutoSize on, a label would shrink to its text and centring would have no width to
        // work in.
        l->AutoSize = false;
        l->Alignment = ui::taCenter;
    }
}

void TFormQrCodePIX2Tela::SetFavorecido(const std::string& v) { lblFavorecido->SetCaption(v); }
void TFormQrCodePIX2Tela::SetDocumento(const std::string& v) { lblDocumento->SetCaption(v); }
void TFormQrCodePIX2Tela::SetValor(rtl::Currency v) { lblValor->SetCaption(rtl::FormatCurr("R$ ,0.00", v)); }

// Keeps the module bitmap beside the picture because CopiarImagem draws its own copy from it.
// Empty text resets both, which is how a code is taken off the screen.
void DesenharQrCode(ui::TImage& imagem, TBitmapQr& bitmap, const std::string& texto) {
    bitmap = texto.empty() ? TBitmapQr() : BitmapQrCode(texto);
    imagem.LoadFromBytes(texto.empty() ? std::string() : BmpQrCode(bitmap, 5));
}

void TFormQrCodePIX2Tela::SetQRCode(const std::string& v) { DesenharQrCode(*imgQRCode, Bitmap, v); }

void TFormQrCodePIX2Tela::Exibir() {
    const std::vector<ui::TRect> m = Monitores();
    // Index 1 is the customer's monitor, so at least two are needed. AlternarSegundaTela catches
    // this exception to undo its half-made form.
    if (m.size() < 2) throw rtl::Exception("Não foi encontrado monitor secundário para exibição do QR Code");
    SetBounds(m[1].Left, m[1].Top, m[1].Width(), m[1].Height());
    // The 600 x 700 contents in the middle of the customer's monitor.
    const int dx = std::max(0, (ClientWidth() - 600) / 2), dy = std::max(0, (ClientHeight() - 700) / 2);
    // On a 1920 x 1080 monitor dx is 660 and dy is 190; on one smaller than the contents both stop
    // at 0, keeping the top left corner in view. The offset is added to the present positions, so
    // it counts on being applied once per form, and AlternarSegundaTela builds a new form each
    // time.
    for (ui::TControl* c : {static_cast<ui::TControl*>(lblFavorecido), static_cast<ui::TControl*>(lblDocumento),
                            static_cast<ui::TControl*>(lblValor), static_cast<ui::TControl*>(imgQRCode),
                            static_cast<ui::TControl*>(lblStatus)})
        c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    Show();
}

// Works one way only: false changes nothing. The code is cleared along with the notice so that a
// paid charge is not scanned again.
void TFormQrCodePIX2Tela::SetConfirmado(bool confirmado) {
    if (!confirmado) return;
    lblStatus->SetCaption("PAGAMENTO CONFIRMADO");
    ui::TFont fonte = lblStatus->Font();
    fonte.Color = ui::clGreen;
    lblStatus->SetFont(fonte);
    DesenharQrCode(*imgQRCode, Bitmap, "");
}

// ---- the PIX window --------------------------------------------------------------------------

TFormQrCodePIX::TFormQrCodePIX(ui::TComponent* owner) : ui::TForm(owner) {
    SetName("FormQrCodePIX");
    SetCaption("Pagar com PIX");
    SetBorderStyle(ui::bsNone);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(300);
    SetClientHeight(484);
    SetColor(ui::clWhite);
    // The form sees the keys before the focused control does, so ESC and F8 work while an edit or
    // the memo has the focus.
    KeyPreview = true;
    imgQRCode = CriarControle<ui::TImage>(this, this, "imgQRCode", 25, 4, 250, 250);
    imgQRCode->Stretch = true;
    CriarControle<ui::TLabel>(this, this, "lblChave", 8, 258, 84, 16, "Chave PIX");
    cbChave = CriarControle<ui::TComboBox>(this, this, "cbChave", 96, 256, 196, 22);
    cbChave->SetStyle(ui::csDropDownList);
    CriarControle<ui::TLabel>(this, this, "lblFavorecido", 8, 284, 84, 16, "Favorecido");
    edFavorecido = CriarControle<ui::TEdit>(this, this, "edFavorecido", 96, 282, 196, 22);
    CriarControle<ui::TLabel>(this, this, "lblDocumento", 8, 310, 84, 16, "Documento nº");
    edDocumento = CriarControle<ui::TEdit>(this, this, "edDocumento", 96, 308, 196, 22);
    CriarControle<ui::TLabel>(this, this, "lblValor", 8, 336, 84, 16, "Valor R$");
    edValor = CriarControle<ui::TEdit>(this, this, "edValor", 96, 334, 196, 22);
    for (ui::TEdit* e : {edFavorecido, edDocumento, edValor}) e->SetReadOnly(true);
    mmQRCode = CriarControle<ui::TMemo>(this, this, "mmQRCode", 8, 360, 284, 44);
    mmQRCode->SetReadOnly(true);
    pnStatus = CriarControle<ui::TPanel>(this, this, "pnStatus", 8, 408, 284, 28, kVerifique);
    pnStatus->SetColor(ui::clYellow);
    lblSair = CriarControle<ui::TLabel>(this, this, "lblSair", 8, 440, 284, 14, "Pressione ESC para sair");
    lblSair->AutoSize = false;
    lblSair->Alignment = ui::taCenter;
    btnImprimir = CriarControle<ui::TSpeedButton>(this, this, "btnImprimir", 8, 456, 68, 24, "Imprimir");
    btnCopiarTexto = CriarControle<ui::TSpeedButton>(this, this, "btnCopiarTexto", 80, 456, 68, 24, "Texto");
    btnCopiarImagem = CriarControle<ui::TSpeedButton>(this, this, "btnCopiarImagem", 152, 456, 68, 24, "Imagem");
    btnSegundaTela = CriarControle<ui::TSpeedButton>(this, this, "btnSegundaTela", 224, 456, 68, 24, "2ª tela");
    btnImprimir->SetHint("Imprimir QR Code");
    btnCopiarTexto->SetHint("Copiar texto do QR Code");
    btnCopiarImagem->SetHint("Copiar imagem do QR Code");
    btnSegundaTela->SetHint("Mostrar QR Code em monitor secundário");
    // A group of one button that may also be up makes it a toggle; AlternarSegundaTela reads its
    // Down state.
    btnSegundaTela->GroupIndex = 1;
    btnSegundaTela->AllowAllUp = true;
    for (ui::TSpeedButton* b : {btnImprimir, btnCopiarTexto, btnCopiarImagem, btnSegundaTela}) b->Flat = true;
    btnCopiarTexto->OnClick = [this](ui::TObject*) { CopiarTexto(); };
    btnCopiarImagem->OnClick = [this](ui::TObject*) { CopiarImagem(); };
    btnImprimir->OnClick = [this](ui::TObject*) { Imprimir(); };
    btnSegundaTela->OnClick = [this](ui::TObject*) { AlternarSegundaTela(); };

    tmrConsulta = new ui::TTimer(this);
    tmrConsulta->SetInterval(5000);
    // Stays off until FormShow, since a tick needs epCob and txId, which are filled in after
    // construction.
    tmrConsulta->SetEnabled(false);
    tmrConsulta->SetOnTimer([this](ui::TObject*) { tmrConsultaTimer(); });

    cbChave->OnChange = [this](ui::TObject*) { cbChaveChange(); };
    OnShow = [this](ui::TObject*) { FormShow(); };
    OnCloseQuery = [this](ui::TObject*, bool& pode) { pode = FormCloseQuery(); };
    // Sets only the modal result; the close query still decides, so in dynamic mode ESC leads to
    // the question about cancelling the charge.
    Keys.push_back({ui::VK_ESCAPE, 0, [this](ui::TKey& k) {
                        k = 0;
                        SetModalResult(ui::mrCancel);
                    }});
    Keys.push_back({ui::VK_F8, 0, [this](ui::TKey& k) {
                        // In static mode there is no charge to confirm, so the key is left
                        // unconsumed.
                        if (tipo_ != tqpDinamico) return;
                        k = 0;
                        ConfirmarManualmente();
                    }});
}

TFormQrCodePIX::~TFormQrCodePIX() = default;

void TFormQrCodePIX::SetValor(rtl::Currency v) {
    valor_ = v;
    edValor->SetText(rtl::FormatCurr(",0.00", v));
    AtualizarQRCodeEstatico();
}
void TFormQrCodePIX::SetDocumento(const std::string& v) {
    documento_ = v;
    edDocumento->SetText(v);
    AtualizarQRCodeEstatico();
}
void TFormQrCodePIX::SetFavorecido(const std::string& v) {
    favorecido_ = v;
    edFavorecido->SetText(v);
    AtualizarQRCodeEstatico();
}
void TFormQrCodePIX::SetChave(const std::string& v) {
    chave_ = v;
    // In the list-only style FormShow selects the matching item instead; text is written here only
    // when the box accepts typing.
    if (cbChave->Style() != ui::csDropDownList) cbChave->SetText(v);
    AtualizarQRCodeEstatico();
}

void TFormQrCodePIX::SetTipo(TTipoQrCodePIX t) {
    tipo_ = t;
    lblSair->SetCaption(t == tqpEstatico ? "Pressione ESC para sair" : "ESC - sair | F8 - Confirmar manualmente");
}

void TFormQrCodePIX::SetQRCode(const std::string& v) {
    qrCode_ = v;
    mmQRCode->SetText(v);
    DesenharQrCode(*imgQRCode, Bitmap, v);
}

std::string TFormQrCodePIX::Status() const { return pnStatus->Caption(); }

void TFormQrCodePIX::SetStatus(const std::string& v) {
    pnStatus->SetCaption(v);
    if (QuandoMudarStatus) QuandoMudarStatus(v);
    // Lets the new text be painted before the blocking query that often follows. Other pending
    // events may also run inside this call, so callers switch the timer off first where a tick
    // must not come in between.
    ui::Application().ProcessMessages();
}

// A dynamic code belongs to the charge and must not be overwritten, so only static mode rebuilds.
// Without a key there is nothing to pay to, and the old code is cleared rather than left showing
// outdated data.
void TFormQrCodePIX::AtualizarQRCodeEstatico() {
    if (tipo_ != tqpEstatico) return;
    if (chave_.empty()) {
        SetQRCode("");
        return;
    }
    TREZoPIXQRCodeEstatico q;
    q.SetPixKey(chave_);
    q.SetMerchantName(favorecido_.empty() ? "***" : favorecido_);
    q.SetMerchantCity("***");
    q.SetTransactionAmount(valor_);
    // The document number becomes the transaction id, reduced to letters and digits and cut at 25
    // characters: "PEDIDO-2024/000123" gives "PEDIDO2024000123", 16 characters, uncut.
    q.SetTxId(rtl::Copy(ApenasLetrasEDigitos(documento_), 1, 25));
    SetQRCode(q.AsString());
}

bool TFormQrCodePIX::ChaveValida(const std::string& chave) {
    const std::string k = rtl::Trim(chave);
    if (k.empty()) return false;
    // Digits alone must be a CPF of 11 or a CNPJ of 14 with valid check digits. This comes first,
    // so a phone number typed without its +55 is judged as a CPF.
    if (rtl::IsDigits(k)) return (k.size() == 11 && rtl::ValidarCPF(k)) || (k.size() == 14 && rtl::ValidarCNPJ(k));
    if (k.find('@') != std::string::npos) return PixEmailValido(k);
    // For a phone key the prefix and the length decide: "+55" and eleven more characters, 14 in
    // all. Anything else has to pass as a GUID.
    if (k.size() == 14 && k.compare(0, 3, "+55") == 0) return true;
    return Guid(k);
}

void TFormQrCodePIX::cbChaveChange() {
    if (cbChave->ItemIndex() >= 0) {
        SetChave(cbChave->Items().Strings(cbChave->ItemIndex()));
        return;
    }
    const std::string t = rtl::Trim(cbChave->Text());
    // A key still being typed is invalid and leaves chave_ empty, so the code vanishes until the
    // key is complete. SetChave is avoided here because it would write the trimmed text back into
    // the box during typing.
    chave_ = ChaveValida(t) ? t : std::string();
    AtualizarQRCodeEstatico();
}

void TFormQrCodePIX::FormShow() {
    cbChave->Items().Clear();
    for (const std::string& k : ListaChaves) cbChave->Items().Add(k);
    // With no list, as for a charge, the one key already set becomes the only item so that the box
    // can show it.
    if (ListaChaves.empty() && !chave_.empty()) cbChave->Items().Add(chave_);
    const int i = cbChave->Items().IndexOf(chave_);
    if (i >= 0) cbChave->SetItemIndex(i);
    // With no key from the caller the box turns editable and the operator types one; cbChaveChange
    // then checks it.
    if (cbChave->Items().Count() == 0) cbChave->SetStyle(ui::csDropDown);
    tmrConsulta->SetEnabled(tipo_ == tqpDinamico);
}

// Aguardar, when set, replaces the wait altogether. Otherwise messages are handled about every 10
// ms so the windows keep painting, and the steady clock keeps the wait right if the system time is
// changed.
void TFormQrCodePIX::Pausa(int ms) {
    if (Aguardar) {
        Aguardar(ms);
        return;
    }
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < fim) {
        ui::Application().ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TREZoPIXStatusCobranca TFormQrCodePIX::StatusCobranca() const {
    return epCob ? epCob->CobCompleta.status : TREZoPIXStatusCobranca::stcNENHUM;
}

void TFormQrCodePIX::ConsultarCobranca() {
    // Needs a transaction id and a non-null epCob; only StatusCobranca allows for a null one. The
    // answer stays in epCob, where StatusCobranca reads it, and failures leave as exceptions that
    // the timer and PodeFechar count as errors or retries.
    if (rtl::Trim(txId).empty()) throw rtl::Exception("Nenhum TxID para ser consultado");
    if (!epCob->ConsultarCobrancaImediata(txId, 0))
        throw rtl::Exception("Erro ao consultar cobrança\r\n" + epCob->Problema().title + "\r\n" +
                             epCob->Problema().detail);
}

void TFormQrCodePIX::tmrConsultaTimer() {
    if (consultas_ == 0) SetStatus("Aguardando pagamento...");
    try {
        ConsultarCobranca();
        const TREZoPIXStatusCobranca s = StatusCobranca();
        // Paid, removed and no status at all end the wait with the same mrOk, so the modal result
        // alone does not say that money arrived; the status in epCob does.
        if (s == TREZoPIXStatusCobranca::stcNENHUM || s == TREZoPIXStatusCobranca::stcCONCLUIDA || Removida(s)) {
            if (s == TREZoPIXStatusCobranca::stcCONCLUIDA && segundaTela_) {
                segundaTela_->SetConfirmado(true);
                // Gives the customer two seconds to read the confirmation before the windows
                // close.
                Pausa(2000);
            }
            tmrConsulta->SetEnabled(false);
            SetModalResult(ui::mrOk);
            return;
        }
        ++consultas_;
        SetStatus(rtl::Format("Aguardando pagamento... (%d tentativas efetuadas)", {consultas_}));
    } catch (const std::exception& e) {
        // Off before SetStatus and the dialog, both of which handle messages: a tick arriving
        // there would start a second query inside this one.
        tmrConsulta->SetEnabled(false);
        ultimoErro_ = e.what();
        ++errosConsulta_;
        SetStatus(rtl::Format("Aguardando pagamento... (%d erros na consulta)", {errosConsulta_}));
        // With a maximum of 3, errors 1 and 2 restart the timer and the third asks the operator. A
        // successful query in between does not clear the count. "No" sets it back to 0 and polling
        // goes on; "Yes" leaves it at the maximum, which PodeFechar relies on to let the window
        // go.
        if (errosConsulta_ < QuantidadeMaximaErrosConsulta) {
            tmrConsulta->SetEnabled(true);
            return;
        }
        const std::string pergunta =
            "Não foi possível consultar o pagamento. Deseja continuar assim mesmo?\n\n"
            "Clique em \"Sim\" para continuar sem confirmar o pagamento ou \"Não\" para tentar novamente\n\n" +
            rtl::Format("Mensagem: %s", {ultimoErro_});
        if (ui::MessageDlg(pergunta, ui::mtConfirmation, ui::mbYesNo, ui::mbNo) == ui::mrYes) {
            SetModalResult(ui::mrCancel);
        } else {
            errosConsulta_ = 0;
            tmrConsulta->SetEnabled(true);
        }
    }
}

void TFormQrCodePIX::ConfirmarManualmente() {
    // No tick may close the window while the authorisation is being asked for. If it fails, the
    // catch starts polling again and passes the error on, leaving the charge as it was.
    tmrConsulta->SetEnabled(false);
    try {
        AutorizarConfirmacaoManualPIX(Usuario, [this](const std::string& motivo, TUsuario& autorizador) {
            const int quem = SolicitarAutorizacao ? SolicitarAutorizacao(motivo) : 0;
            // A code of zero or less counts as no authoriser, and autorizador is left as it came.
            if (quem <= 0 || !CarregarPermissoesAutorizador) return;
            CarregarPermissoesAutorizador(autorizador, quem);
            // Set after the load because the loader may replace the whole object, as the one from
            // MostrarCobrancaPIX does.
            autorizador.Codigo = quem;
        });
    } catch (...) {
        tmrConsulta->SetEnabled(true);
        throw;
    }
    // Marked before the modal result so that PodeFechar closes without offering to cancel a charge
    // the operator has just confirmed.
    ConfirmadoManual = true;
    SetModalResult(ui::mrOk);
}

void TFormQrCodePIX::CancelarCobranca() {
    tmrConsulta->SetEnabled(false);
    SetStatus("Consultando cobrança");
    // Asks again before removing, because the customer may have paid since the last tick. A paid
    // charge returns normally, so PodeFechar takes it as settled and stops retrying.
    ConsultarCobranca();
    if (StatusCobranca() == TREZoPIXStatusCobranca::stcCONCLUIDA) return;   // the payment arrived
    consultas_ = 0;
    SetStatus("Cancelando cobrança");
    // The wanted status goes into CobRevisada, the revision to be sent, while CobCompleta keeps
    // what was last queried. A refused revision throws, which makes it one failed attempt in
    // PodeFechar.
    epCob->CobRevisada.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    if (!epCob->RevisarCobrancaImediata(txId)) throw rtl::Exception("Falha ao cancelar a cobrança");
}

bool TFormQrCodePIX::PodeFechar() {
    // A static code has no charge behind it and a manual confirmation has settled the matter, so
    // neither asks anything. A paid or removed charge closes freely too.
    if (tipo_ == tqpEstatico || ConfirmadoManual) return true;
    const TREZoPIXStatusCobranca s = StatusCobranca();
    if (s == TREZoPIXStatusCobranca::stcCONCLUIDA || Removida(s)) return true;
    // Declining to cancel normally keeps the window open. Once the query errors have reached their
    // maximum it closes anyway with the charge left in place, so a lost connection cannot hold the
    // operator here.
    if (ui::MessageDlg("Cancelar a cobrança?", ui::mtConfirmation, ui::mbYesNo, ui::mbNo) != ui::mrYes)
        return errosConsulta_ >= QuantidadeMaximaErrosConsulta;
    for (;;) {
        std::string mensagem;
        // With a maximum of 3 the status shows 2, 1 and 0 attempts left. When all fail, the last
        // error goes into the question, and "No" begins a full new round. A maximum of 0 goes
        // straight to the question with an empty message.
        for (int restantes = QuantidadeMaximaTentativasCancelamento; restantes > 0;) {
            --restantes;
            SetStatus(rtl::Format("Cancelando cobrança.. (%d tentativas restantes)", {restantes}));
            try {
                CancelarCobranca();
                Pausa(500);
                SetStatus("Consultando cobrança");
                // Queries once more after a short pause so that epCob holds the state after the
                // removal when the caller looks at it. An error here also uses up an attempt.
                ConsultarCobranca();
                return true;
            } catch (const std::exception& e) {
                mensagem = e.what();
            }
        }
        const std::string pergunta =
            "Não foi possível cancelar a cobrança. Deseja continuar assim mesmo?\n\n"
            "Clique em \"Sim\" para continuar sem cancelar a cobrança ou \"Não\" para tentar novamente\n\n" +
            rtl::Format("Mensagem: %s", {mensagem});
        if (ui::MessageDlg(pergunta, ui::mtConfirmation, ui::mbYesNo, ui::mbNo) == ui::mrYes) return true;
    }
}

bool TFormQrCodePIX::FormCloseQuery() { return PodeFechar(); }

// Builds the receipt as lines of printer tags. The value line is printed in the expanded font, so
// it is justified to that font's column count; the normal count would make it too wide for the
// paper.
std::vector<std::string> TFormQrCodePIX::LinhasImpressao(int colunasExpandida, int larguraModulo) const {
    return {"</zera></ce>",
            "<n><e>Pague com PIX</e></n></ae></fn>",
            "</ae>",
            "Favorecido: <n>" + favorecido_ + "</n>",
            "Chave PIX: <n>" + chave_ + "</n>",
            "Documento no.: <n>" + documento_ + "</n>",
            "",
            "<e>" + dev::Justificar("Valor R$|" + rtl::FormatCurr(",0.00", valor_), colunasExpandida) + "</e>",
            "",
            "<c>Leia o QR Code abaixo com o seu aplicativo de pagamento</c>",
            "",
            "</ce><qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode_largura>" +
                std::to_string(larguraModulo) + "</qrcode_largura><qrcode>" + qrCode_ + "</qrcode>",
            "",
            "</pular_linhas>",
            "</corte_parcial>"};
}

void TFormQrCodePIX::Imprimir() {
    const int modelo = ModeloImpressoraRecibo ? ModeloImpressoraRecibo() : 0;
    // Models above 13 print through the stored report and need no receipt printer. With no
    // callback the model counts as 0 and takes the receipt path.
    if (modelo > 13) {
        // The report engine takes the values as they are (no expression quoting).
        if (!ImprimirRelatorio) throw rtl::Exception("Relatório QRCodePIX1 não disponível");
        ImprimirRelatorio("QRCodePIX1", {{"Favorecido", rtl::Variant(favorecido_)},
                                         {"ChavePIX", rtl::Variant(chave_)},
                                         {"Documento", rtl::Variant(documento_)},
                                         {"QrCodePIX", rtl::Variant(qrCode_)},
                                         {"Valor", rtl::Variant(valor_)}});
        return;
    }
    // Owns a printer made just for this job and releases it on return or exception; p only
    // borrows, either this one or the shared PosPrinter, which is preferred when present.
    std::unique_ptr<dev::TREZoPosPrinter> temporaria;
    dev::TREZoPosPrinter* p = PosPrinter;
    if (!p && ImpressoraTemporaria) {
        temporaria = ImpressoraTemporaria();
        p = temporaria.get();
    }
    if (!p) throw rtl::Exception("Nenhuma impressora de cupom configurada");
    const int largura = p->ConfigQRCode.LarguraModulo;
    std::string texto;
    for (const std::string& l : LinhasImpressao(p->ColunasFonteExpandida(), largura)) texto += l + "\n";
    p->Imprimir(texto);
}

void TFormQrCodePIX::CopiarTexto() { ui::Clipboard().SetAsText(qrCode_); }

void TFormQrCodePIX::CopiarImagem() {
    // 250 x 250, white where there is no code.
    ui::TPicture imagem;
    imagem.LoadFromBytes(BmpQrCodeEsticado(Bitmap, 250, 250));
    ui::Clipboard().Assign(imagem);
}

void TFormQrCodePIX::AlternarSegundaTela() {
    // Any earlier window goes first, whichever way the button moved. The button has already
    // changed state when this runs: up means only close, down means build a new form from the
    // current values. Later changes to the fields do not reach that form.
    if (segundaTela_) {
        ui::Free(segundaTela_);
        segundaTela_ = nullptr;
    }
    if (!btnSegundaTela->Down()) return;
    segundaTela_ = ui::New<TFormQrCodePIX2Tela>(this);
    segundaTela_->SetFavorecido(favorecido_);
    segundaTela_->SetDocumento(documento_);
    segundaTela_->SetValor(valor_);
    segundaTela_->SetQRCode(qrCode_);
    try {
        segundaTela_->Exibir();
    } catch (...) {
        ui::Free(segundaTela_);
        segundaTela_ = nullptr;
        // The button goes back up so that it matches the absence of a second window; the error
        // still reaches the operator.
        btnSegundaTela->SetDown(false);
        throw;
    }
    // Brings the focus back from the second form, so that ESC and F8 are again received here.
    SetFocus();
}

void MostrarPagamentoPIXEstatico(const std::vector<std::string>& Chaves, const std::string& Favorecido,
                                 const std::string& Documento, rtl::Currency Valor) {
    auto* f = ui::New<TFormQrCodePIX>(&ui::Application());
    try {
        f->SetTipo(tqpEstatico);
        f->ListaChaves = Chaves;
        f->SetFavorecido(Favorecido);
        f->SetDocumento(Documento);
        f->SetValor(Valor);
        // The key goes in last: until then each setter finds it empty and clears the code, so the
        // code is first generated with all the data in place. The first key is the default, and
        // without any the operator types one.
        if (!Chaves.empty()) f->SetChave(Chaves.front());
        f->ShowModal();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
}

// Returns true only for a confirmation by hand. Whether the charge was paid or removed has to be
// read from c.Cob, which the form uses directly and does not free.
bool MostrarCobrancaPIX(const TCobrancaPIXJanela& c) {
    db::TIBDatabase* bd = c.BancoDados;
    auto* f = ui::New<TFormQrCodePIX>(&ui::Application());
    bool manual = false;
    try {
        f->SetTipo(tqpDinamico);
        f->SetChave(c.Chave);
        f->SetDocumento(c.TxId);
        f->SetFavorecido(c.Favorecido);
        f->SetValor(c.Valor);
        f->epCob = c.Cob;
        f->txId = c.TxId;
        // In dynamic mode the setters above only fill the fields; this call alone draws the code.
        f->SetQRCode(c.QRCode);
        f->QuantidadeMaximaTentativasCancelamento = c.MaximoTentativasCancelamento;
        f->QuantidadeMaximaErrosConsulta = c.MaximoErrosConsulta;
        auto autorizador = std::make_shared<TUsuario>();
        // The form's callback returns just a user code, so the full user is kept in the shared
        // object for the loader below to copy. It is reset on each request so that an earlier
        // authoriser's rights cannot carry over.
        f->SolicitarAutorizacao = [c, autorizador](const std::string& motivo) {
            *autorizador = TUsuario();
            if (c.Autorizar) c.Autorizar(motivo, *autorizador);
            return autorizador->Codigo;
        };
        f->CarregarPermissoesAutorizador = [autorizador](TUsuario& u, int) { u = *autorizador; };
        f->ModeloImpressoraRecibo = [bd] { return TParametros(bd).GetINF_Modelo(); };
        f->ImpressoraTemporaria = [bd] {
            TParametros p(bd);
            auto i = std::make_unique<dev::TREZoPosPrinter>();
            const int modelo = p.GetINF_Modelo();
            // The stored number is cast only when it lies within the enum's range; otherwise the
            // printer keeps the model it was built with, and the settings below follow that model.
            if (modelo >= dev::ppTexto && modelo <= dev::ppEscDaruma)
                i->SetModelo(static_cast<dev::TREZoPosPrinterModelo>(modelo));
            i->Porta = p.GetPortaINFPosPrinter();
            i->Serial.Baud = p.GetINF_BaudRate();
            i->PaginaDeCodigo = i->Modelo() == dev::ppEscBematech ? dev::pc850
                                : i->Modelo() == dev::ppEscDaruma  ? dev::pc1252
                                                                   : dev::pcNenhuma;
            // A column count of zero or less counts as not configured and becomes 48.
            i->ColunasFonteNormal = p.GetINF_Colunas() > 0 ? p.GetINF_Colunas() : 48;
            i->LinhasEntreCupons = LerConfiguracaoInt("nfce.linhas_entre_cupons", 5, false, bd);
            i->ConfigQRCode.LarguraModulo = i->Modelo() == dev::ppEscDaruma ? 4 : 5;
            return i;
        };
        f->ImprimirRelatorio = [bd](const std::string& nome,
                                    const std::vector<std::pair<std::string, rtl::Variant>>& parametros) {
            ImprimirRelatorioArmazenado(bd, nome, "QR Code PIX", parametros);
        };
        f->ShowModal();
        // Must be read before the form is freed; an exception skips it and frees the form in the
        // handler.
        manual = f->ConfirmadoManual;
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    return manual;
}

}  // namespace quarv::pdv
