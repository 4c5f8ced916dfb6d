/*
 * Builds a modal dialog that edits the online boleto settings of one account and wallet, and
 * writes them back when the user confirms. The base class owns the shared controls (API version,
 * timeout, PIX key, credentials, certificate buttons) and the key and certificate work; the
 * derived class adds the bank choice and decides from it which controls apply. Changes of bank,
 * version or PIX link run through AtualizarControles, with FAtualizando stopping the version box
 * from calling back into it. ConfigurarIntegracaoBoletoConta drives the cycle: load the stored
 * configuration, fill the dialog with the bank ahead of the version, show it, then copy the values
 * back and save.
 */
#include "business/finance/IntegracaoBoletoCfgDialog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "business/finance/ContasDados.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "framework/ControlesCadastro.h"
#include "framework/RelatorioDados.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/RequisicaoCertificado.h"

namespace quarv {

namespace {

constexpr const char* kTituloPasta = "Selecione o local para gravar os certificados";
constexpr const char* kFiltroChave = "Arquivo KEY (*.key)|*.key|Todos os arquivos (*.*)|*.*";
constexpr const char* kTituloChave = "Selecione o arquivo da chave privada (*.key) gerada";

// The text followed by CR LF, in a file made anew and readable only by its
// owner (a key file among them); an empty text leaves the file as it is.
void gravarArquivoPrivado(const std::string& pasta, const std::string& nome, const std::string& texto) {
    if (nome.empty() || texto.empty()) return;
    const std::string caminho = rtl::IncludeTrailingPathDelimiter(pasta) + nome;
    // Mode 0600 counts only when open creates the file, and O_TRUNC empties one that already
    // exists, so a later write error does not bring the old content back. O_NOFOLLOW makes the
    // open fail when the last part of the path is a symbolic link.
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw rtl::Exception("Não foi possível gravar o arquivo " + caminho + ": " + std::strerror(errno));
    const std::string conteudo = texto + "\r\n";
    // An existing file keeps its old permissions through open, so they are narrowed here before
    // the first byte of the key is written.
    bool ok = ::fchmod(fd, 0600) == 0;
    // write may accept fewer bytes than asked; feito counts those already stored and the next turn
    // sends the rest. An interrupted call (EINTR) is simply repeated, while another error or a
    // count of zero ends the loop as a failure.
    for (size_t feito = 0; ok && feito < conteudo.size();) {
        const ssize_t n = ::write(fd, conteudo.data() + feito, conteudo.size() - feito);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) feito += static_cast<size_t>(n);
    }
    const int erro = errno;
    // close stands first in the condition so that the descriptor is released even after a failed
    // write. Its own result counts too, since a write error may be reported only at this point.
    ok = ::close(fd) == 0 && ok;
    if (!ok) throw rtl::Exception("Não foi possível gravar o arquivo " + caminho + ": " + std::strerror(erro));
}

bool escolherPasta(std::string& pasta) { return ui::SelectDirectory(kTituloPasta, "", pasta); }

bool ehGUID(const std::string& t) {
    // Read between braces: 8-4-4-4-12 hexadecimal digits.
    if (t.size() != 36) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        // Hyphen positions follow from the group lengths: 8, then 8+1+4 = 13, 13+1+4 = 18 and
        // 18+1+4 = 23. The last group takes indexes 24 to 35.
        const bool hifen = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters because isxdigit is undefined for negative values, which plain char can
        // yield for accented letters.
        if (hifen ? t[i] != '-' : !std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
    }
    return true;
}

void informar(const char* texto) { ui::MessageDlg(texto, ui::mtInformation, ui::mbOK); }

// dono owns the label and pai contains it, so x and y count from the corner of pai; labels of the
// PIX group pass gbChavePIX for that reason.
ui::TLabel* rotulo(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y,
                   int largura = 200) {
    return ui::Place<ui::TLabel>(pai, dono, nome, x, y, largura, 13, texto);
}

}  // namespace

// Gives each line break the form CR LF, whether it came as CR, LF or CR LF: "a\nb\rc\r\nd" becomes
// "a\r\nb\r\nc\r\nd". Text already in that form comes out unchanged, so applying it twice does no
// harm.
std::string QuebrasCRLF(const std::string& Texto) {
    std::string r;
    // The extra fortieth is only a first estimate for the added characters; text with many short
    // lines makes the string grow past it.
    r.reserve(Texto.size() + Texto.size() / 40);
    for (size_t i = 0; i < Texto.size(); ++i) {
        const char c = Texto[i];
        if (c == '\r') {
            // Skips the LF of a CR LF pair, which would otherwise be turned into a second line
            // break.
            if (i + 1 < Texto.size() && Texto[i + 1] == '\n') ++i;
            r += "\r\n";
        } else if (c == '\n') {
            r += "\r\n";
        } else {
            r += c;
        }
    }
    return r;
}

// Text that is empty or not a number becomes 0 and so falls to bcoNenhum, as does a number without
// a case; " 756 " is trimmed and gives bcoSicoob.
TBancoCobranca BancoCobrancaDoNumero(const std::string& NumBanco) {
    switch (rtl::StrToIntDef(rtl::Trim(NumBanco), 0)) {
        case 1: return bcoBancoBrasil;
        case 97: return bcoCrediSis;
        case 756: return bcoSicoob;
        case 748: return bcoSicredi;
        case 237: return bcoBradesco;
        default: return bcoNenhum;
    }
}

// Kept apart from BancoCobrancaDoNumero because the two sets differ: 33 and 341 are known only
// here, 97 only there. A bank added to one is not thereby added to the other.
TPSP PSPDoNumero(const std::string& NumBanco) {
    switch (rtl::StrToIntDef(rtl::Trim(NumBanco), 0)) {
        case 1: return pspBancoBrasil;
        case 33: return pspSantander;
        case 237: return pspBradesco;
        case 341: return pspItau;
        case 748: return pspSicredi;
        case 756: return pspSicoob;
        default: return pspNenhum;
    }
}

// ---- Shared part ----------------------------------------------------------------

TdlgIntegracaoCfg::TdlgIntegracaoCfg(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    // Controls placed at 0,0 get their real position later from DisporComuns. Those inside
    // gbChavePIX are placed for good here, since their coordinates are relative to the group and
    // move along with it.
    ui::TWinControl* p = pnlDialog;
    lbVersaoAPI = rotulo(this, p, "lbVersaoAPI", "&Versão da API", 0, 0, 120);
    edVersaoAPI = ui::Place<ui::TSpinEdit>(p, this, "edVersaoAPI", 0, 0, 60, 21);
    edVersaoAPI->SetMinValue(1);
    edVersaoAPI->SetMaxValue(1);
    edVersaoAPI->SetValue(1);
    // Attached after the initial range and value are set, so building the spin box cannot trigger
    // a refresh that touches controls not created yet. FAtualizando mutes it while code, not the
    // user, changes the box.
    edVersaoAPI->OnChange = [this](ui::TObject*) {
        if (!FAtualizando) AtualizarControles();
    };
    lbTimeout = rotulo(this, p, "lbTimeout", "Tempo de &espera da requisição", 0, 0, 190);
    edTimeout = ui::Place<ui::TSpinEdit>(p, this, "edTimeout", 0, 0, 80, 21);
    // In milliseconds: the default is 5 seconds, the upper limit 10 minutes.
    edTimeout->SetMinValue(0);
    edTimeout->SetMaxValue(600000);
    edTimeout->SetValue(5000);
    lbTimeoutUnidade = rotulo(this, p, "lbTimeoutUnidade", "ms", 0, 0, 30);
    gbChavePIX = ui::Place<ui::TGroupBox>(p, this, "gbChavePIX", 0, 0, 10, 76, "Chave PIX do recebedor");
    lbChavePIX = rotulo(this, gbChavePIX, "lbChavePIX", "C&have", 8, 20, 80);
    edChavePIX = ui::Place<ui::TEdit>(gbChavePIX, this, "edChavePIX", 8, 36, 260, 21);
    edChavePIX->Secreto = true;
    edChavePIX->OnChange = [this](ui::TObject*) { edChavePIXChange(); };
    lbTipoChavePIX = rotulo(this, gbChavePIX, "lbTipoChavePIX", "Tipo", 276, 20, 80);
    cbTipoChavePIX = ui::Place<ui::TComboBox>(gbChavePIX, this, "cbTipoChavePIX", 276, 36, 140, 21);
    cbTipoChavePIX->SetStyle(ui::csDropDownList);
    // The order of the entries must follow TTipoChavePIX, because edChavePIXChange uses the
    // detected type directly as the item index.
    for (const char* t : {"(chave inválida)", "CPF", "CNPJ", "E-mail", "Celular", "Aleatória"})
        cbTipoChavePIX->Items().Add(t);
    cbTipoChavePIX->SetItemIndex(tcpInvalida);
    // Shown, not chosen: the type follows the key.
    cbTipoChavePIX->OnChange = [this](ui::TObject*) { edChavePIXChange(); };
    lbClientID = rotulo(this, p, "lbClientID", "Client &ID", 0, 0, 200);
    edClientID = ui::Place<ui::TEdit>(p, this, "edClientID", 0, 0, 10, 21);
    lbClientSecret = rotulo(this, p, "lbClientSecret", "Client &Secret", 0, 0, 200);
    edClientSecret = ui::Place<ui::TEdit>(p, this, "edClientSecret", 0, 0, 10, 21);
    edClientSecret->SetPasswordChar(U'*');
    lbAccessKey = rotulo(this, p, "lbAccessKey", "Developer Application Key", 0, 0, 200);
    edAccessKey = ui::Place<ui::TEdit>(p, this, "edAccessKey", 0, 0, 10, 21);
    edAccessKey->SetPasswordChar(U'*');
    btnGerarCertificados = ui::Place<ui::TButton>(p, this, "btnGerarCertificados", 0, 0, 140, 25, "Gerar certificados");
    btnCarregarCertificado =
        ui::Place<ui::TButton>(p, this, "btnCarregarCertificado", 0, 0, 140, 25, "Carregar certificado");
}

// Places the shared controls from y downwards and returns the first free position below them. With
// y = 54 the PIX group starts at 100, the three credential rows at 184, 228 and 272, the buttons
// at 316, and the result is 349. Widths come from pnlDialog, which must have its size by then.
int TdlgIntegracaoCfg::DisporComuns(int y) {
    // Laid out one under another from the top given: the rows shown depend on the integration.
    const int largura = pnlDialog->Width() - 16;
    lbVersaoAPI->SetBounds(8, y, 120, 13);
    edVersaoAPI->SetBounds(8, y + 16, 60, 21);
    lbTimeout->SetBounds(140, y, 190, 13);
    edTimeout->SetBounds(140, y + 16, 80, 21);
    lbTimeoutUnidade->SetBounds(224, y + 20, 30, 13);
    y += 46;
    gbChavePIX->SetBounds(8, y, largura, 76);
    y += 84;
    // Each row takes 44 pixels whether it is visible or not, so hiding one leaves a gap instead of
    // moving the rows below it.
    for (auto [rot, ed] : {std::pair{lbClientID, edClientID}, std::pair{lbClientSecret, edClientSecret},
                           std::pair{lbAccessKey, edAccessKey}}) {
        rot->SetBounds(8, y, largura, 13);
        ed->SetBounds(8, y + 16, largura, 21);
        y += 44;
    }
    // The certificate buttons under the keys.
    btnGerarCertificados->SetBounds(8, y, 140, 25);
    btnCarregarCertificado->SetBounds(156, y, 140, 25);
    return y + 33;
}

int TdlgIntegracaoCfg::VersaoAPI() const { return edVersaoAPI->Value(); }
// Needs the bank to be chosen already, because the closing AtualizarControles fits the value to
// that bank. A stored 3 is first accepted by widening the range to 1..3, then becomes 2 under
// bcoSicredi but stays 3 under bcoSicoob. Values below 1 are raised to 1.
void TdlgIntegracaoCfg::SetVersaoAPI(int v) {
    // The stored value first; the range of the bank then holds it.
    FAtualizando = true;
    edVersaoAPI->SetMinValue(1);
    edVersaoAPI->SetMaxValue(std::max(v, 1));
    edVersaoAPI->SetValue(std::max(v, 1));
    FAtualizando = false;
    AtualizarControles();
}
int TdlgIntegracaoCfg::Timeout() const { return edTimeout->Value(); }
void TdlgIntegracaoCfg::SetTimeout(int v) { edTimeout->SetValue(v); }
std::string TdlgIntegracaoCfg::ChavePIX() const { return edChavePIX->Text(); }
void TdlgIntegracaoCfg::SetChavePIX(const std::string& v) { edChavePIX->SetText(v); }
std::string TdlgIntegracaoCfg::ClientID() const { return edClientID->Text(); }
void TdlgIntegracaoCfg::SetClientID(const std::string& v) { edClientID->SetText(v); }
std::string TdlgIntegracaoCfg::ClientSecret() const { return edClientSecret->Text(); }
void TdlgIntegracaoCfg::SetClientSecret(const std::string& v) { edClientSecret->SetText(v); }
std::string TdlgIntegracaoCfg::AccessKey() const { return edAccessKey->Text(); }
void TdlgIntegracaoCfg::SetAccessKey(const std::string& v) { edAccessKey->SetText(v); }

// Sets the range and moves the current value to its nearest end if it falls outside: a 1 becomes 2
// for the range 2..3. Minimo must not exceed Maximo, as std::clamp requires. The value given up is
// not remembered, so going from a bank at version 3 to one fixed at 1 and back yields 2.
void TdlgIntegracaoCfg::LimitarVersaoAPI(int Minimo, int Maximo) {
    const int v = std::clamp(edVersaoAPI->Value(), Minimo, Maximo);
    // AtualizarControles calls this method, and the OnChange of the box calls AtualizarControles;
    // the flag breaks that circle.
    FAtualizando = true;
    edVersaoAPI->SetMinValue(Minimo);
    edVersaoAPI->SetMaxValue(Maximo);
    edVersaoAPI->SetValue(v);
    FAtualizando = false;
}

// Tests run in order and the first match decides; text that fits none, or is empty, gives
// tcpInvalida.
TTipoChavePIX TdlgIntegracaoCfg::DetectarTipoChavePIX(const std::string& Chave) {
    if (Chave.empty()) return tcpInvalida;
    if (rtl::ValidarCPF(Chave)) return tcpCPF;
    if (rtl::ValidarCNPJ(Chave)) return tcpCNPJ;
    if (EmailValido(Chave)) return tcpEmail;
    // "+55" plus two digits of area code and nine of number makes 14 characters, as in
    // "+5551900000000". Only the prefix and the length are compared, so a number typed with spaces
    // or hyphens usually misses this case.
    if (Chave.size() == 14 && Chave.rfind("+55", 0) == 0) return tcpCelular;
    if (ehGUID(Chave)) return tcpAleatoria;
    return tcpInvalida;
}

// Also serves as the OnChange of the type list, so a type picked by hand jumps back to the one
// detected from the text. The comparison avoids setting an index that is already right.
void TdlgIntegracaoCfg::edChavePIXChange() {
    const int tipo = DetectarTipoChavePIX(edChavePIX->Text());
    if (cbTipoChavePIX->ItemIndex() != tipo) cbTipoChavePIX->SetItemIndex(tipo);
}

// Takes the certificate and its password from the system parameters and hands back its private key
// and certificate as PEM text. Trailing blanks and line breaks are cut because
// gravarArquivoPrivado adds the final CR LF itself.
void TdlgIntegracaoCfg::AbrirCertificadoA1(std::string& ChavePem, std::string& CertificadoPem) {
    TParametros par;
    const xml::TCertificado c = xml::TCertificado::CarregarDados(par.GetDadosCertificado(), par.GetSenhaCertificado());
    ChavePem = QuebrasCRLF(rtl::TrimRight(c.ChavePrivadaPEM()));
    CertificadoPem = QuebrasCRLF(rtl::TrimRight(c.PEM()));
}

// The fields are replaced before the folder is asked for. Cancelling the folder therefore returns
// false and writes no files, yet the extracted pair stays in the dialog.
bool TdlgIntegracaoCfg::ExtrairCertificadoA1(const std::string& ArquivoCertificado, const std::string& ArquivoChave) {
    AbrirCertificadoA1(FChavePrivada, FCertificado);
    std::string pasta;
    if (!escolherPasta(pasta)) return false;
    gravarArquivoPrivado(pasta, ArquivoChave, FChavePrivada);
    gravarArquivoPrivado(pasta, ArquivoCertificado, FCertificado);
    return true;
}

// Creates an RSA key and a certificate request (CSR) signed with it, keeps both in the fields and
// writes them to a chosen folder. Refusing either overwrite question returns false before anything
// has changed; cancelling the folder returns false with the new pair already in the fields.
bool TdlgIntegracaoCfg::GerarChaveCSRSicredi() {
    auto sobrescrever = [](const char* texto) {
        return ui::MessageDlg(texto, ui::mtConfirmation, ui::mbYesNo) == ui::mrYes;
    };
    if (!FChavePrivada.empty() && !sobrescrever("Chave privada já foi criada. Deseja sobrescrever?")) return false;
    if (!FCertificadoCSR.empty() && !sobrescrever("Certificado CSR já foi gerado. Deseja sobrescrever?")) return false;
    // Held in a local variable until the request exists. If generation throws, FChavePrivada still
    // has the previous key, so key and request are not mixed from two different runs.
    std::string chave = QuebrasCRLF(rtl::TrimRight(xml::GerarChavePrivadaRSA(2048)));
    TParametros par;
    // The box proposes the company's address and gives it back when closed.
    const std::string proposto = par.GetEmail();
    std::string email = proposto;
    if (!ui::InputQuery("E-mail", "Informe o e-mail do associado a ser gerado no certificado CSR", email))
        email = proposto;
    std::string nome;
    // Keeps letters and digits only, so spaces and punctuation vanish from the common name: "Loja
    // 10 & Cia." ends up as "api-pix-Loja10Cia".
    for (char c : RemoverAcentos(par.GetRazaoSocial()))
        if (std::isalnum(static_cast<unsigned char>(c))) nome += c;
    xml::TNomeRequisicao n;
    n.CommonName = "api-pix-" + nome;
    n.Organizacao = "Confederacao Interestadual das Cooperativas Ligadas ao Sicredi";
    n.UnidadeOrganizacional = "API PIX Sicredi";
    n.Localidade = "Porto Alegre";
    n.Estado = "Rio Grande do Sul";
    n.Pais = "BR";
    n.Email = rtl::Trim(email);
    FCertificadoCSR = QuebrasCRLF(rtl::TrimRight(xml::GerarRequisicaoCertificado(chave, n, xml::TAlgoritmoDigest::SHA256)));
    // Must come after the request is generated, since the move empties chave.
    FChavePrivada = std::move(chave);
    std::string pasta;
    if (!escolherPasta(pasta)) return false;
    gravarArquivoPrivado(pasta, "SicrediChavePrivada.key", FChavePrivada);
    gravarArquivoPrivado(pasta, "SicrediCertificado.csr", FCertificadoCSR);
    return true;
}

// Returns false and leaves Texto untouched when the user cancels. The content keeps its trailing
// line breaks, unlike the generated texts, which are trimmed.
bool TdlgIntegracaoCfg::CarregarArquivoTexto(const std::string& Titulo, const std::string& Filtro, std::string& Texto) {
    ui::TOpenDialog d;
    d.Title = Titulo;
    d.Filter = Filtro;
    d.FileMustExist = true;
    if (!d.Execute()) return false;
    Texto = QuebrasCRLF(rtl::ReadFileBytes(d.FileName));
    return true;
}

// ---- Boleto ---------------------------------------------------------------------

TdlgIntegracaoBoletoCfg::TdlgIntegracaoBoletoCfg(ui::TComponent* AOwner) : TdlgIntegracaoCfg(AOwner) {
    SetName("dlgIntegracaoBoletoCfg");
    SetCaption("Integração boleto bancário online");
    SetClientWidth(460);
    SetClientHeight(464);
    // Comes before DisporComuns, which reads the width of pnlDialog.
    DisporPainel(444, 412);
    ui::TWinControl* p = pnlDialog;
    lbBancoCobranca = rotulo(this, p, "lbBancoCobranca", "&Banco", 8, 8, 120);
    cbBancoCobranca = ui::Place<ui::TComboBox>(p, this, "cbBancoCobranca", 8, 24, 200, 21);
    cbBancoCobranca->SetStyle(ui::csDropDownList);
    // The position of each entry is its TBancoCobranca value: BancoCobranca and SetBancoCobranca
    // convert by index alone. A new bank must take the same place in the list and in the
    // enumeration.
    for (const char* b : {"(nenhum)", "Banco do Brasil", "CrediSis", "Sicoob", "Sicredi", "Bradesco"})
        cbBancoCobranca->Items().Add(b);
    cbBancoCobranca->SetItemIndex(bcoNenhum);
    cbBancoCobranca->OnChange = [this](ui::TObject*) { AtualizarControles(); };
    chkVinculadoPIX = ui::Place<ui::TCheckBox>(p, this, "chkVinculadoPIX", 224, 26, 200, 17, "Vinculado ao PIX");
    chkVinculadoPIX->OnClick = [this](ui::TObject*) { AtualizarControles(); };
    // The bank row ends at 45 (24 + 21), so the shared controls start just below it.
    DisporComuns(54);
    btnGerarCertificados->OnClick = [this](ui::TObject*) { MostrandoErro([this] { btnGerarCertificadosClick(); }); };
    btnCarregarCertificado->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] { btnCarregarCertificadoClick(); });
    };
    OnShow = [this](ui::TObject*) { FormShow(); };
    // Run last, once the controls it touches exist, to bring them in line with the initial bank.
    AtualizarControles();
}

TBancoCobranca TdlgIntegracaoBoletoCfg::BancoCobranca() const {
    // A combo box without a selection reports -1, which is raised to 0, the "(nenhum)" entry.
    return static_cast<TBancoCobranca>(std::max(0, cbBancoCobranca->ItemIndex()));
}
void TdlgIntegracaoBoletoCfg::SetBancoCobranca(TBancoCobranca v) {
    cbBancoCobranca->SetItemIndex(v);
    // Called explicitly so that the version range and the visible fields match the new bank
    // without depending on the list's OnChange.
    AtualizarControles();
}
bool TdlgIntegracaoBoletoCfg::VinculadoPIX() const { return chkVinculadoPIX->Checked(); }
void TdlgIntegracaoBoletoCfg::SetVinculadoPIX(bool v) {
    chkVinculadoPIX->SetChecked(v);
    AtualizarControles();
}

void TdlgIntegracaoBoletoCfg::FormShow() { AtualizarControles(); }

// Derives the state of the controls from the bank, the version and the PIX box. It can be run at
// any time, and hiding or disabling a field does not clear its text. The version range must be
// settled first, because later choices depend on the version.
void TdlgIntegracaoBoletoCfg::AtualizarControles() {
    const TBancoCobranca b = BancoCobranca();
    const bool versao = b == bcoSicoob || b == bcoSicredi;
    lbVersaoAPI->SetEnabled(versao);
    edVersaoAPI->SetEnabled(versao);
    if (b == bcoSicoob)
        LimitarVersaoAPI(2, 3);
    else if (b == bcoSicredi)
        LimitarVersaoAPI(1, 2);
    else
        LimitarVersaoAPI(1, 1);
    // Without the PIX link the key group is greyed out rather than hidden, and a key already typed
    // remains in the box.
    const bool pix = chkVinculadoPIX->Checked();
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{gbChavePIX, lbChavePIX, edChavePIX, lbTipoChavePIX,
                                                                 cbTipoChavePIX})
        c->SetEnabled(pix);
    const bool id = b == bcoBancoBrasil || b == bcoSicoob || b == bcoSicredi || b == bcoBradesco;
    lbClientID->SetVisible(id);
    edClientID->SetVisible(id);
    lbClientID->SetCaption(b == bcoBradesco ? "Client &Key" : "Client &ID");
    const bool secret = b == bcoBancoBrasil || b == bcoSicredi;
    lbClientSecret->SetVisible(secret);
    edClientSecret->SetVisible(secret);
    // Read after LimitarVersaoAPI, so it is the value valid for this bank. Read earlier, a 3 left
    // over from bcoSicoob could still be seen after a switch to bcoSicredi, which allows at most
    // 2.
    const int versaoAtual = edVersaoAPI->Value();
    // For bcoSicredi the version selects the means of access: at 1 the certificate buttons appear
    // and this field is hidden, from 2 on it is the other way round.
    const bool acesso = b == bcoBancoBrasil || b == bcoCrediSis || (b == bcoSicredi && versaoAtual >= 2);
    lbAccessKey->SetVisible(acesso);
    edAccessKey->SetVisible(acesso);
    lbAccessKey->SetCaption(b == bcoCrediSis   ? "Chave de acesso"
                            : b == bcoSicredi ? "Access token"
                                              : "Developer Application Key");
    btnGerarCertificados->SetVisible(b == bcoSicoob || b == bcoBradesco || (b == bcoSicredi && versaoAtual == 1));
    btnCarregarCertificado->SetVisible(b == bcoBradesco || (b == bcoSicredi && versaoAtual == 1));
}

// The success message appears only after the files were written. A cancelled question or folder
// leaves gerou false, and an exception leaves the method before the message.
void TdlgIntegracaoBoletoCfg::btnGerarCertificadosClick() {
    bool gerou = false;
    switch (BancoCobranca()) {
        case bcoSicoob: gerou = ExtrairCertificadoA1("SicoobCertificado.pem", "SicoobChavePrivada.key"); break;
        case bcoBradesco: gerou = ExtrairCertificadoA1("BradescoCertificado.pem", "BradescoChavePrivada.key"); break;
        case bcoSicredi: gerou = GerarChaveCSRSicredi(); break;
        default: break;
    }
    if (gerou) informar("Certificados gerados com sucesso");
}

void TdlgIntegracaoBoletoCfg::btnCarregarCertificadoClick() {
    // Shared by both file choices; it is used only when CarregarArquivoTexto returns true, so a
    // cancelled box never passes on the text of the previous file.
    std::string texto;
    if (BancoCobranca() == bcoBradesco) {
        if (CarregarArquivoTexto(kTituloChave, kFiltroChave, texto)) SetChavePrivada(texto);
    } else if (BancoCobranca() == bcoSicredi) {
        // Sicredi's first API: the key that was generated and the
        // certificate the bank returned for its request.
        if (CarregarArquivoTexto(kTituloChave, kFiltroChave, texto)) SetChavePrivada(texto);
        // Offered even if the key file was cancelled, which allows the certificate alone to be
        // replaced.
        if (CarregarArquivoTexto("Selecione o certificado disponibilizado pelo banco",
                                 "Arquivo PEM (*.pem)|*.pem|Todos os arquivos (*.*)|*.*", texto))
            SetCertificado(texto);
    }
}

void ConfigurarIntegracaoBoletoConta(TDMContas& dm) {
    // The wallet fields read below need a current record, so an empty detail table stops here with
    // a message.
    if (dm.TabelaDetalhe.IsEmpty()) throw rtl::Exception("Nenhuma carteira selecionada");
    // These four values identify the configuration. They are copied before the dialog opens, so
    // loading and saving use the same ones even if the tables move to another record meanwhile.
    const int codigo = dm.TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    const std::string carteira = dm.TabelaDetalhe.FieldByName("CARTEIRA")->AsString();
    const int padrao = dm.TabelaDetalhe.FieldByName("PADRAO")->AsInteger();
    const std::string convenio = dm.TabelaDetalhe.FieldByName("CONVENIO")->AsString();
    // ui::Free as the deleter releases the dialog on every way out: confirmed, cancelled or by
    // exception.
    std::unique_ptr<TdlgIntegracaoBoletoCfg, void (*)(ui::TComponent*)> dlg(ui::New<TdlgIntegracaoBoletoCfg>(nullptr),
                                                                          ui::Free);
    dlg->CodigoConta = codigo;
    dlg->Carteira = carteira;
    dlg->Padrao = padrao;
    dlg->Convenio = convenio;
    std::unique_ptr<TConfiguracaoBoleto> cfg = GetConfiguracaoBoleto(codigo, carteira, padrao, convenio);
    // The bank goes in before the version. In reverse order a stored version 3 would be cut to 1
    // by the range of the initial "(nenhum)" entry and then raised only to 2 for bcoSicoob.
    dlg->SetBancoCobranca(cfg->BancoCobranca);
    dlg->SetVersaoAPI(cfg->VersaoAPI);
    dlg->SetTimeout(cfg->Timeout);
    dlg->SetVinculadoPIX(cfg->VinculadoPIX);
    dlg->SetChavePIX(cfg->ChavePIX);
    dlg->SetClientID(cfg->ClientID);
    dlg->SetClientSecret(cfg->ClientSecret);
    dlg->SetAccessKey(cfg->AccessKey);
    dlg->SetChavePrivada(cfg->ChavePrivada);
    dlg->SetCertificado(cfg->Certificado);
    // With no bank stored, one is proposed from the number of the account's bank: 756 selects
    // bcoSicoob and lifts the version to 2. It is kept only if the user confirms.
    if (cfg->BancoCobranca == bcoNenhum)
        dlg->SetBancoCobranca(BancoCobrancaDoNumero(dm.TabelaPrincipal.FieldByName("NUMBANCO")->AsString()));
    // Up to here cfg has only been read, so cancelling changes nothing in it and skips Gravar.
    if (dlg->ShowModal() != ui::mrOk) return;
    // Fields hidden for the chosen bank are copied as well, so a credential typed for another bank
    // is passed on with the rest.
    cfg->SetVinculadoPIX(dlg->VinculadoPIX());
    cfg->SetBancoCobranca(dlg->BancoCobranca());
    cfg->SetVersaoAPI(dlg->VersaoAPI());
    cfg->SetTimeout(dlg->Timeout());
    cfg->SetChavePIX(dlg->ChavePIX());
    cfg->SetClientID(dlg->ClientID());
    cfg->SetClientSecret(dlg->ClientSecret());
    cfg->SetAccessKey(dlg->AccessKey());
    cfg->SetChavePrivada(dlg->ChavePrivada());
    cfg->SetCertificado(dlg->Certificado());
    cfg->Gravar(codigo, carteira, padrao, convenio);
    ui::MessageDlg("Configurações salvas", ui::mtInformation, ui::mbOK);
}

}  // namespace quarv
