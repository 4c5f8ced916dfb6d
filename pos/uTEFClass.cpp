/*
 * Runs the counter's card payments and the TEF administrative menu through one TTEF object,
 * created on the first ObterTEF. PagamentoTEF and AdministrarTEF start an operation in the
 * library, which calls back into the handlers set by LigarEventos for menus, typed fields,
 * messages, QR codes and receipts. Those handlers share the sale status, the payment type and the
 * instalments with the methods, so these must be set before the operation starts. After an
 * approved payment the caller records it and then has the pending transactions printed and
 * confirmed. Transactions left by an earlier run are settled from the sale records once the
 * databases can be read.
 */
#include "pos/uTEFClass.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "common/Funcoes.h"
#include "payments/tef/CliSiTef.h"
#include "payments/tef/TEFD.h"
#include "platform/devices/PosPrinter.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "pos/Configuracoes.h"
#include "pos/DMVenda.h"
#include "pos/Dados.h"
#include "pos/MsgAlertaForm.h"
#include "pos/MsgUsuarioForm.h"
#include "pos/RelatorioDM.h"
#include "pos/Controles.h"
#include "pos/UEditTef.h"
#include "pos/UMenuTef.h"
#include "pos/UnitQrCode.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "common/UnitDados.h"

namespace quarv::pdv {

using namespace quarv::tef;

namespace {

// The pointer lives inside the function so that it exists on first use, whatever the order in
// which the program's statics are built. Empty means that no TEF object exists now.
std::unique_ptr<TTEF>& InstanciaTEF() {
    static std::unique_ptr<TTEF> t;
    return t;
}

// The line is dropped when there is no data module, which lets start-up code and library callbacks
// log without checking first.
void LogTEF(const std::string& texto) {
    if (DMDados) DMDados->GravarLog(texto);
}

// The terminal's receipt printer: a model value of 255 is none (the
// graphic printer).
bool TemImpressora() { return Configuracoes().INF_Modelo != ModeloImpressoraGrafico; }

// The field of the NSU of the transaction a cancellation asks for.
constexpr int CampoNSUCancelado = 516;

// The sale recorded as paid with the card of an NSU as the operator types it
// (the receipt's, or its last six digits or more); 0 when none. Raises when
// the shared database cannot tell.
int VendaPagaComCartao(const std::string& digitado) {
    std::string nsu = rtl::SomenteNumeros(digitado);
    // Leading zeros are ignored on both sides of the comparison: "000123456" becomes "123456".
    // Text of zeros alone finds no other digit, so min picks the whole length, the string empties
    // and the answer is 0.
    nsu.erase(0, std::min(nsu.find_first_not_of('0'), nsu.size()));
    if (nsu.empty()) return 0;
    // A lost connection raises instead of returning 0, because 0 tells the caller that no sale
    // uses the card.
    if (!DMDados || !DMDados->Reconectar())
        throw rtl::Exception("Sem conexão com o banco de dados: não é possível conferir se o cartão paga uma venda "
                             "registrada.");
    db::TIBDatabase* bd = &DMDados->ConexaoQUARV;
    db::TIBSQL q(bd);
    db::TIBTransaction* tr = CriarTransacaoBD(q, bd);
    db::TTransactionGuard guarda(*tr);
    // CONTAINING only narrows the rows, as it also accepts the digits in the middle of a longer
    // number; the loop below decides.
    q.SQL().SetText(
        "select A.NUMERO, A.TEF_NSU from VENDA_AVISTA A where A.TEF_NSU containing :NSU\n"
        "union all\nselect P.NUMERO, P.TEF_NSU from PCVENDA P where P.TEF_NSU containing :NSU");
    q.ParamByName("NSU")->SetAsString(nsu);
    int venda = 0;
    for (q.ExecQuery(); !q.Eof() && venda == 0; q.Next()) {
        std::string gravado = rtl::SomenteNumeros(q.Fields(1)->AsString());
        gravado.erase(0, std::min(gravado.find_first_not_of('0'), gravado.size()));
        // A typed "123456" matches a recorded "987123456" by its ending, while "3456" is too short
        // for that and matches only a recorded "3456". The loop stops at the first match.
        if (gravado == nsu || (nsu.size() >= 6 && gravado.ends_with(nsu))) venda = q.Fields(0)->AsInteger();
    }
    q.Close();
    guarda.Rollback();
    return venda;
}

std::string RecusaCancelamentoDeVenda(const std::string& nsu, int venda) {
    return rtl::Format("O cartão NSU %s é o pagamento da venda %d, registrada como paga com ele: o cartão não foi "
                       "cancelado.\r\nExclua a venda (ou o pagamento) no QUARVERP e cancele o cartão em seguida.",
                       {nsu, venda});
}

// The messages whose alert a supervisor must close.
bool MensagemRetencao(const std::string& m) {
    // The comparison is exact, line break included: if either text changes in the library's
    // messages, it has to change here too, or the alert no longer asks for a supervisor.
    return m == "Transação T.E.F. não efetuada.\r\nFavor reter o Cupom" ||
           m == "Transação não efetuada.\r\nFavor reter o Cupom";
}

}  // namespace

TTEF::TTEF(TProvedorTEF AProvedorTEF, dev::TREZoPosPrinter* APosPrinter) {
    // The wait runs in slices of 20 ms and handles window messages between them, so the screen
    // keeps painting. The steady clock keeps the length right even when the station's time is
    // changed.
    Pausar = [](int ms) {
        const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < fim) {
            ui::Application().ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    impressoraValida_ = false;
    SetPosPrinter(APosPrinter);
    tefd_ = std::make_unique<TREZoTEFD>();
    provedor_ = AProvedorTEF;
    SetStatusVenda(stsLivre);
    // The handlers are set on the component and keep a pointer to this object, so tefd_ must exist
    // by now.
    LigarEventos();
}

TTEF::~TTEF() = default;

void TTEF::Inicializar() {
    TParametros& p = Parametros();
    habilitarDigitado_ = p.GetHabilitarDigitado();
    omitirMenu_ = p.GetOmitirMenu();
    cieloPremia_ = p.GetCieloPremia();
    const TConfiguracoes& c = Configuracoes();
    tefd_->Identificacao.SetNomeAplicacao("PDVQUARV");
    tefd_->Identificacao.SetRazaoSocial(c.ReadString("TEF", "RazaoSocialSoftwareHouse", ""));
    tefd_->Identificacao.SetSoftwareHouse(c.ReadString("TEF", "SoftwareHouse", ""));
    tefd_->Identificacao.SetRegistroCertificacao("");
    tefd_->Identificacao.SetVersaoAplicacao(LerVersaoArquivo({}).ProductVersion);
    // Other providers get only the identification above; the library is not initialised here for
    // them.
    if (provedor_ != tefCliSiTef) return;
    TREZoTEFDCliSiTef& s = tefd_->TEFCliSiTef();
    s.CNPJEstabelecimento = rtl::SomenteNumeros(p.GetCNPJCPF());
    s.CNPJSoftwareHouse = rtl::SomenteNumeros(c.ReadString("TEF", "CNPJSoftwareHouse", ""));
    // Register 7 gives the terminal "CS000007".
    s.NumeroTerminal = rtl::Format("CS%6.6d", {c.DocFiscal_NumCaixa});
    s.EnderecoIP = rtl::Trim(p.GetNomeServidorTEF());
    // The store code is a number written with eight digits; another text
    // names the setting and leaves TEF off.
    const std::string loja = rtl::Trim(p.GetCodigoLojaTEF());
    int numeroLoja = 0;
    if (!loja.empty() && !rtl::TryStrToInt(loja, numeroLoja))
        throw EREZoTEFDErro("O código da loja do TEF (\"tef.1.codigo_loja\") não é um número: " + loja);
    // A blank store code leaves the number at 0 and is sent as "00000000"; "12" is sent as
    // "00000012".
    s.CodigoLoja = rtl::Format("%8.8d", {numeroLoja});
    s.PortaPinPad = c.Pinpad_Porta;
    s.Restricoes = p.GetCieloPremia() ? "{TipoTratamento=4}" : "0";
    // This class records the payment and ends the sale by its own methods, so the library's
    // automatic steps stay off.
    tefd_->SetAutoEfetuarPagamento(false);
    tefd_->SetAutoFinalizarCupom(false);
    tefd_->ImprimirViaClienteReduzida = true;
    tefd_->ConfirmarAntesDosComprovantes = true;
    // station's clock: the log's file name
    tefd_->SetArqLOG(PastaLogs() + "CliSiTef-" + rtl::FormatDateTime("yyyy-mm-dd", rtl::Now()) + ".log");
    tempoDeEspera_ = 0;
    // What an earlier run left is settled from the records, and only when
    // they can be read.
    estadoRecuperacao_ = EstadoPelosRegistros();
    s.VerificarPendentesAoInicializar = estadoRecuperacao_ != 0;
    recuperacaoPendente_ = estadoRecuperacao_ == 0;
    try {
        tefd_->Inicializar(gpCliSiTef);
    } catch (...) {
        // Left set, this value would go on hiding the real sale status from the library, so it is
        // cleared on the failure path as well.
        estadoRecuperacao_ = 0;
        throw;
    }
    estadoRecuperacao_ = 0;
    if (recuperacaoPendente_) LogTEF("TEF: transações pendentes aguardam a conexão com o banco de dados");
}

// Answers with the printer state the library is to see while it settles old transactions: 'L' when
// nothing is left or a recorded sale is found, 'V' when no backup leads to one, and 0 when the
// records cannot tell. One letter serves the whole set, so the first backup tied to a recorded
// sale ends the search.
char TTEF::EstadoPelosRegistros() {
    const std::vector<std::string> backups =
        rtl::FindFiles(tefd_->PathBackup(), "REZo_" + tefd_->TEFCliSiTef().Name() + "_*.tef", {});
    // This comes before the connection test, so a station with nothing left behind starts normally
    // without its databases.
    if (backups.empty()) return 'L';
    if (!DMDados || !DMDados->ConexaoLOCAL.Connected() || !DMDados->Conectado()) return 0;
    try {
        // The sale's own payment row names the card it was paid with: a row
        // there means the sale was recorded with it, whatever became of the
        // terminal's record. An older row without the card's NSU is found
        // through the terminal's record, by the sale's number.
        auto contar = [&](db::TIBDatabase* bd, const std::string& sql, auto preparar) {
            // Returns the first column of the first row, or 0 without rows, so the same helper
            // serves both for counts and for fetching a sale number. The transaction only reads
            // and is rolled back.
            db::TIBSQL q(bd);
            db::TIBTransaction* tr = CriarTransacaoBD(q, bd);
            db::TTransactionGuard guarda(*tr);
            q.SQL().SetText(sql);
            preparar(q);
            q.ExecQuery();
            const int n = q.Eof() ? 0 : q.Fields(0)->AsInteger();
            q.Close();
            guarda.Rollback();
            return n;
        };
        for (const std::string& nome : backups) {
            TREZoTEFDRespCliSiTef r;
            r.LeArquivo(rtl::IncludeTrailingPathDelimiter(tefd_->PathBackup()) + nome);
            // Without an NSU the backup cannot be tied to a payment row and says nothing either
            // way.
            if (rtl::Trim(r.NSU).empty()) continue;
            // Counting from VENDAS means that a payment row whose sale is missing does not count.
            // The network must match as well, a null one being compared as empty text, so the same
            // NSU on another network is not taken for this card.
            const int pagas = contar(
                &DMDados->ConexaoQUARV,
                "select count(*) from VENDAS V where exists (select 1 from VENDA_AVISTA A where A.NUMERO = V.NUMERO "
                "and A.TEF_NSU = :NSU and coalesce(A.TEF_REDE, '') = :REDE) or exists (select 1 from PCVENDA P "
                "where P.NUMERO = V.NUMERO and P.TEF_NSU = :NSU and coalesce(P.TEF_REDE, '') = :REDE)",
                [&](db::TIBSQL& q) {
                    q.ParamByName("NSU")->SetAsString(r.NSU);
                    q.ParamByName("REDE")->SetAsString(r.Rede);
                });
            if (pagas > 0) return 'L';
            // The newest local record wins when the same card appears more than once; 0 means that
            // the terminal knows no sale for it.
            const int numero = contar(&DMDados->ConexaoLOCAL,
                                      "select first 1 NUMERO from PAGAMENTOS where REDE = :REDE and NSU = :NSU "
                                      "order by ID desc",
                                      [&](db::TIBSQL& q) {
                                          q.ParamByName("REDE")->SetAsString(r.Rede);
                                          q.ParamByName("NSU")->SetAsString(r.NSU);
                                      });
            if (numero == 0) continue;
            // The sale number is accepted as evidence only when none of that sale's payment rows
            // carries an NSU. If one does, it names its own card, and the query above has already
            // compared it with this one.
            const int antigas = contar(
                &DMDados->ConexaoQUARV,
                "select count(*) from VENDAS V where V.NUMERO = :NUMERO and not exists (select 1 from VENDA_AVISTA A "
                "where A.NUMERO = V.NUMERO and A.TEF_NSU is not null) and not exists (select 1 from PCVENDA P where "
                "P.NUMERO = V.NUMERO and P.TEF_NSU is not null)",
                [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numero); });
            if (antigas > 0) return 'L';
        }
    } catch (const std::exception& e) {
        // A failed read gives 0 and not 'V', so that the transactions wait for a later attempt and
        // are not treated as belonging to no sale.
        LogTEF(std::string("TEF: registros das transações pendentes ilegíveis: ") + e.what());
        return 0;
    }
    return 'V';
}

// Returns true when nothing is left to settle and false when the library or the databases are not
// ready, so it may be called again at will. The pending flag is cleared only after the library's
// check ends without raising; otherwise the next payment or administrative operation tries again.
bool TTEF::RecuperarTransacoesPendentes() {
    if (!recuperacaoPendente_) return true;
    if (!tefd_->Inicializado()) return false;
    const char estado = EstadoPelosRegistros();
    if (estado == 0) return false;
    estadoRecuperacao_ = estado;
    try {
        tefd_->TEFCliSiTef().VerificarTransacoesPendentesClass(true);
    } catch (...) {
        estadoRecuperacao_ = 0;
        throw;
    }
    estadoRecuperacao_ = 0;
    recuperacaoPendente_ = false;
    return true;
}

bool TTEF::Habilitado() const { return !Configuracoes().DesativarTEF && provedor_ != tefNenhum; }

void TTEF::SetStatusVenda(TStatusVenda s) {
    status_ = s;
    // The discount belongs to one payment under way. It survives stsEmPagamento, stsAguardandoTEF
    // and stsOperacaoTEF, and is zeroed when a sale starts, ends, is cancelled or the register
    // becomes free.
    if (s == stsLivre || s == stsIniciada || s == stsCancelada || s == stsFinalizada) desconto_ = rtl::Currency();
}

// An empty text means no fault. The status is a set of bits and the first test that matches gives
// the text, so an open lid with no paper reads "com tampa aberta". An exception while reading
// becomes the text too.
std::string TTEF::VerificarImpressora() {
    if (!posPrinter_) return {};
    try {
        const dev::TREZoPosPrinterStatus st = posPrinter_->LerStatusImpressora();
        if (st & dev::stTampaAberta) return "com tampa aberta";
        if (st & dev::stSemPapel) return "sem papel";
        if (st & dev::stOffLine) return "desligada";
        if (st & dev::stErroLeitura) return "com erro na leitura";
        if (st & dev::stErro) return "em erro";
        return {};   // a port that cannot answer (no serial link) is not a fault
    } catch (const std::exception& e) {
        return e.what();
    }
}

// The printer is stored before it is checked, so it stays assigned even when the check raises
// EMsgAlertaItem.
void TTEF::SetPosPrinter(dev::TREZoPosPrinter* p) {
    posPrinter_ = p;
    impressoraValida_ = false;
    // A terminal without a receipt printer (the graphic one, or a new
    // station whose settings name none yet) has none to check.
    if (!Configuracoes().TEF_ValidarStatusImpressora || !posPrinter_ || !TemImpressora() ||
        !Configuracoes().INF_Definida || provedor_ == tefNenhum)
        return;
    const std::string motivo = VerificarImpressora();
    if (!motivo.empty()) throw EMsgAlertaItem("Erro ao inicializar a impressora: " + motivo);
}

void TTEF::ExibirMensagemNoPinPad(const std::string& AMsg) {
    if (provedor_ == tefNenhum) return;
    tefd_->ExibirMensagemPinPad(AMsg);
}

void TTEF::ImprimirTexto(const std::string& texto) {
    // With the graphic model nothing is written here; ImprimirVia sends the receipts of such a
    // station to the report printer.
    if (!posPrinter_ || Configuracoes().GetINF_IsModeloGrafico()) return;
    posPrinter_->Imprimir(texto);
}

void TTEF::ExibirStatus(const std::string& texto) {
    // Empty text hides the window, and only if it already exists, so that clearing the status
    // never creates one. Messages are processed at the end so the change is painted before the
    // library takes control again.
    if (!texto.empty()) {
        TFormMsgUsuario& f = FormMsgUsuario();
        f.SetStatus(texto);
        f.Show();
        f.BringToFront();
    } else if (TFormMsgUsuario* f = FormMsgUsuarioExistente()) {
        f->Hide();
    }
    ui::Application().ProcessMessages();
}

namespace {

// Returned by reference so that the window's OnDestroy can null it. The application owns the
// window and may destroy it first; the next QrTEF then creates another instead of using a dead
// pointer.
TFormQrCode*& JanelaQrTEF() {
    static TFormQrCode* f = nullptr;
    return f;
}

TFormQrCode& QrTEF() {
    if (!JanelaQrTEF()) {
        JanelaQrTEF() = new TFormQrCode(&ui::Application());
        JanelaQrTEF()->OnDestroy = [](ui::TObject*) { JanelaQrTEF() = nullptr; };
    }
    return *JanelaQrTEF();
}

void EsconderQrTEF() {
    if (JanelaQrTEF()) JanelaQrTEF()->Hide();
}

// What the counter tells of a card not approved, by the library's final
// status: the authoriser's refusal (a positive status) is "Transação
// negada"; anything else is said as what it is (the link down, the
// operator's or the customer's cancel, the library's own failure).
std::string TextoRecusa(int sts) {
    // A status of 5 reads "Transação negada"; a negative one takes the library's own text, with
    // the refusal as fallback when that is empty.
    if (sts > 0) return "Transação negada";
    const std::string t = TREZoTEFCliSiTefAPI::TraduzirErroTransacao(sts);
    return t.empty() ? std::string("Transação negada") : t;
}

// A status that tells the way to the acquirer failed, not the card: all the
// library's failures but the cancels the operator or the customer made.
bool FalhaDoCaminho(int sts) { return sts < 0 && sts != -2 && sts != -6 && sts != -15 && sts != -40; }

// Only these five bits keep a receipt from being printed. A printer that gives no answer is marked
// by stSemResposta, which the caller tests separately.
bool StatusImpede(dev::TREZoPosPrinterStatus st) {
    return (st & (dev::stErro | dev::stErroLeitura | dev::stSemPapel | dev::stOffLine | dev::stTampaAberta)) != 0;
}

}  // namespace

// The result is left in TransacaoAprovada, not returned. It is cleared at the start, so an
// operation that raises cannot leave the approval of an earlier card behind for
// InserirPagamentoSeTransacaoAprovada.
void TTEF::PagamentoTEF(rtl::Currency ValorPago, int, TpcnFormaPagamento ATipoNFCe, int ANumParcelas) {
    SetStatusVenda(stsEmPagamento);
    TransacaoAprovada = false;
    if (provedor_ == tefNenhum) return;
    if (!tefd_->Inicializado()) throw EREZoTEFDErro("REZoTEFD não inicializado.");
    // Transactions of an earlier run are settled before a new one joins the pending list. The
    // answer is not tested: the payment goes on when the databases are still away.
    RecuperarTransacoesPendentes();
    // CRT calls the menu and field handlers before it returns, and they read these two values, so
    // they must be set first.
    numParcelas_ = ANumParcelas;
    tipoNFCe_ = ATipoNFCe;
    TREZoTEFDCliSiTef& s = tefd_->TEFCliSiTef();
    const std::string restricoes = s.Restricoes;
    s.OperacaoCRT = 0;
    // With the menu omitted the operation is chosen in advance: debit sends 2 and credit in one
    // instalment sends 3. Credit in three instalments keeps 0 and goes through the menus, where
    // the field handler supplies the number of instalments.
    if (omitirMenu_) {
        if (ATipoNFCe == fpCartaoCredito && ANumParcelas <= 1) {
            s.OperacaoCRT = 3;
        } else if (ATipoNFCe == fpCartaoDebito) {
            s.OperacaoCRT = 2;
        } else if (ATipoNFCe == fpPagamentoInstantaneo || ATipoNFCe == fpPagamentoInstantaneoEstatico) {
            s.Restricoes = Configuracoes().ExibirQrCode == eqrLeitor ? "{DevolveStringQRCode=0}"
                                                                      : "{DevolveStringQRCode=1}";
            s.OperacaoCRT = 122;
        }
    }
    // Runs on success and on failure. Without the reset of the payment type, a later
    // administrative menu could be answered as if for this payment.
    auto restaurar = [&] {
        tipoNFCe_ = fpOutro;
        s.OperacaoCRT = 0;
        // The QR restriction serves this payment only.
        s.Restricoes = restricoes;
    };
    bool aprovada = false;
    try {
        aprovada = tefd_->CRT(ValorPago.ToDouble(), "01", "", 0);
    } catch (...) {
        restaurar();
        ExibirStatus("");
        throw;
    }
    TransacaoAprovada = aprovada;
    std::string texto;
    if (aprovada) {
        TREZoTEFDRespostasPendentes& pend = tefd_->RespostasPendentes();
        // The last pending response is the transaction just approved. Its discount reaches the
        // sale only when cieloPremia_ is on.
        const double desconto = pend.Count() > 0 ? pend.Objects(pend.Count() - 1).Desconto : 0;
        if (desconto > 0 && cieloPremia_) {
            const rtl::Currency d = rtl::Currency::FromDouble(desconto);
            SetDesconto(d);
            if (DMVenda) DMVenda->AplicarDescontoAdquirente(d);
        }
        EsconderQrTEF();
        texto = "Transação aprovada";
    } else {
        texto = TextoRecusa(tefd_->TEFCliSiTef().UltimoSTS());
    }
    ExibirStatus(texto);
    restaurar();
    // The three seconds let the operator read the result, and are skipped when no status window is
    // showing.
    if (TFormMsgUsuario* f = FormMsgUsuarioExistente(); f && f->Visible()) Pausar(3000);
    ExibirStatus("");
    // A failure of the card's way (the link to the server, the pin pad, the
    // library) is no refusal of the card: the operator reads it, and may try
    // again or take another method.
    if (!aprovada && FalhaDoCaminho(tefd_->TEFCliSiTef().UltimoSTS())) {
        LogTEF("PagamentoTEF: " + texto);
        ui::MessageDlg("Pagamento com cartão não realizado: " + texto, ui::mtError, ui::mbOK);
    }
}

void TTEF::InserirPagamentoSeTransacaoAprovada() {
    TREZoTEFDRespostasPendentes& pend = tefd_->RespostasPendentes();
    // Meant to follow PagamentoTEF. Without an approval, a pending response or the sale module it
    // does nothing, so the caller need not test first.
    if (!TransacaoAprovada || pend.Count() == 0 || !DMVenda) return;
    DMVenda->InserirPagamentoTEF(pend.Objects(pend.Count() - 1));
}

// The pointer leads into the library's pending list and is not a copy, so it must not be kept once
// the transactions are confirmed or cancelled. Values are compared as Currency, which avoids
// differences in the last bits of a double; null means no match.
TREZoTEFDResp* TTEF::AcharTransacaoTEFPendente(const std::string& Rede, const std::string& NSU, rtl::Currency Valor) {
    TREZoTEFDRespostasPendentes& pend = tefd_->RespostasPendentes();
    for (int i = 0; i < pend.Count(); ++i) {
        TREZoTEFDResp& r = pend.Objects(i);
        if (r.Rede == Rede && r.NSU == NSU && rtl::Currency::FromDouble(r.ValorTotal) == Valor) return &r;
    }
    return nullptr;
}

bool TTEF::ImprimirEConfirmarTransacoesPendentes() {
    if (provedor_ == tefNenhum) return false;
    // With this status OnInfoECF reports "L" instead of a sale in payment while the library prints
    // and confirms.
    SetStatusVenda(stsFinalizada);
    tefd_->ImprimirTransacoesPendentes();
    tefd_->ConfirmarTransacoesPendentes(true);
    desconto_ = rtl::Currency();
    ValorPagoVenda = rtl::Currency();
    SubTotal = rtl::Currency();
    tipoNFCe_ = fpOutro;
    return true;
}

bool TTEF::AdministrarTEF() {
    if (provedor_ == tefNenhum) return false;
    if (!tefd_->Inicializado()) throw EREZoTEFDErro("REZoTEFD não inicializado.");
    RecuperarTransacoesPendentes();
    // Must come before ADM: this status is what makes CliSiTefObtemCampo check a typed NSU against
    // the recorded sales, and what lets the closing of the report mark the operation as finished.
    SetStatusVenda(stsOperacaoTEF);
    bool ok = false;
    try {
        ok = tefd_->ADM();
    } catch (...) {
        ExibirStatus("");
        throw;
    }
    ExibirStatus("");
    // A card cancelled without its NSU typed here (the library took it from
    // elsewhere) that pays a recorded sale: the operator is told which.
    const std::string cancelado = rtl::Trim(tefd_->TEFCliSiTef().Resp().NSUTransacaoCancelada);
    if (ok && !cancelado.empty()) {
        int venda = 0;
        // The acquirer has already cancelled the card by now, so a failed lookup is only logged
        // and does not turn the operation into an error.
        try {
            venda = VendaPagaComCartao(cancelado);
        } catch (const std::exception& e) {
            LogTEF(std::string("AdministrarTEF: ") + e.what());
        }
        if (venda > 0) {
            const std::string texto = rtl::Format(
                "O cartão NSU %s foi cancelado na adquirente e é o pagamento da venda %d, que continua registrada "
                "como paga com ele.\r\nExclua a venda (ou o pagamento) no QUARVERP.",
                {cancelado, venda});
            LogTEF("AdministrarTEF: " + texto);
            ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
        }
    }
    return ok;
}

void TTEF::CliSiTefExibeMenu(const std::string& Titulo, const std::vector<std::string>& Opcoes, int& ItemSelecionado,
                             bool& VoltarMenu) {
    if (omitirMenu_ && !Opcoes.empty()) {
        // -1 means that the operator chooses. The main menu is known by its first entry,
        // "1:Cheque", and answered by payment type; other menus take index 0 for debit, or for
        // credit in one instalment with typed cards disabled. Credit in three instalments finds no
        // answer in those and opens the window.
        int automatico = -1;
        if (Opcoes.front() == "1:Cheque") {
            if (tipoNFCe_ == fpCartaoCredito) automatico = 2;
            else if (tipoNFCe_ == fpCartaoDebito) automatico = 1;
            else if (tipoNFCe_ == fpOutro) automatico = 5;
        } else if (tipoNFCe_ == fpCartaoDebito ||
                   (tipoNFCe_ == fpCartaoCredito && numParcelas_ <= 1 && !habilitarDigitado_)) {
            automatico = 0;
        }
        if (automatico >= 0) {
            ItemSelecionado = automatico;
            return;
        }
    }
    auto* f = new TFormMenuTef();
    f->SetTitulo(Titulo);
    f->SetOpcoes(Opcoes);
    ModalELiberar<TFormMenuTef>(f, [&](TFormMenuTef& m, ui::TModalResult r) {
        // Only a confirmed choice writes ItemSelecionado. Going back sets VoltarMenu, and closing
        // the window in another way changes neither the item nor asks for the previous menu.
        VoltarMenu = r == ui::mrRetry;
        if (r == ui::mrOk) ItemSelecionado = m.ItemSelecionado();
    });
}

void TTEF::CliSiTefObtemCampo(const std::string& Titulo, int TamanhoMinimo, int TamanhoMaximo, int TipoCampo,
                              TREZoTEFDCliSiTefOperacaoCampo Operacao, std::string& Resposta, bool& Digitado,
                              bool& VoltarMenu) {
    if (omitirMenu_) {
        // These two fields are accepted with the answer the library passed in, without a window.
        if (TipoCampo == 130 || TipoCampo == 504) {
            Digitado = true;
            return;
        }
        // The instalments were already chosen at the sale, so three are answered as "3". With one
        // or fewer the question goes to the operator.
        if (TipoCampo == 505 && numParcelas_ > 1) {
            Resposta = std::to_string(numParcelas_);
            Digitado = true;
            return;
        }
    }
    auto* f = new TFormEditTef();
    f->SetTitulo(Titulo);
    f->TamanhoMaximo = TamanhoMaximo;
    f->TamanhoMinimo = TamanhoMinimo;
    f->Operacao = Operacao;
    f->TipoCampo = TipoCampo;
    f->SetResposta(Resposta);
    if (TipoCampo == 500) f->SetMostrarResposta(false);
    // For this field the limits are fixed at 3 to 5 characters, whatever the library passed.
    if (TipoCampo == 514) {
        f->TamanhoMaximo = 5;
        f->TamanhoMinimo = 3;
    }
    ModalELiberar<TFormEditTef>(f, [&](TFormEditTef& e, ui::TModalResult r) {
        // Confirming and going back are told apart by these two flags, and both false means a
        // cancel. Resposta changes only on confirmation.
        Digitado = r == ui::mrOk;
        VoltarMenu = r == ui::mrRetry;
        if (Digitado) Resposta = e.Resposta();
    });
    // The administrator's cancellation of a card that pays a recorded sale
    // is refused before it reaches the acquirer: the sale goes first.
    if (Digitado && TipoCampo == CampoNSUCancelado && status_ == stsOperacaoTEF) {
        std::string recusa;
        // A database that cannot answer refuses the cancellation as well: the exception's text
        // becomes the reason, and Digitado goes back to false.
        try {
            if (const int venda = VendaPagaComCartao(Resposta)) recusa = RecusaCancelamentoDeVenda(Resposta, venda);
        } catch (const std::exception& e) {
            recusa = e.what();
        }
        if (!recusa.empty()) {
            LogTEF("AdministrarTEF: " + recusa);
            ui::MessageDlg(recusa, ui::mtError, ui::mbOK);
            Digitado = false;
        }
    }
}

// The caller sets retorno to 1 beforehand; this method only lowers it to 0, when the operator says
// that the receipt did not come out.
void TTEF::ImprimirVia(int via, const std::string& imagem, bool conferir, bool semLigacao, int& retorno) {
    if (TemImpressora() && posPrinter_) {
        ImprimirTexto(imagem + (via > 1 ? "</lf>" : "") + "</corte>");
    } else {
        DMRelatorio().Imprimir(rtl::SplitString(imagem, "\n"), false);
        // The report path gives no printer status to read, so it counts as without a link and the
        // operator is asked, provided that checking is on.
        semLigacao = true;
    }
    if (conferir && semLigacao &&
        ui::MessageDlg("Imprimiu o comprovante do TEF?", ui::mtConfirmation, ui::mbYesNo, ui::mbYes) != ui::mrYes)
        retorno = 0;
}

// The library learns the result of each handler through its reference arguments. The printing
// handlers turn exceptions into retorno = 0 so that none crosses the library's own code.
void TTEF::LigarEventos() {
    TREZoTEFD& t = *tefd_;
    t.OnAguardaResp = [this](const std::string& arquivo, int segundos, bool& interromper) {
        // The operator's cancel is used once and cleared, so it interrupts only the wait in which
        // it is seen.
        if (CanceladoPeloOperador) {
            CanceladoPeloOperador = false;
            interromper = true;
        }
        if (provedor_ == tefCliSiTef) {
            // The keyboard is released here so that the operator can press ESC during this wait.
            // As the test needs it to be blocked, the block runs once and not on each turn of the
            // wait.
            if (arquivo == "23" && tefd_->TecladoBloqueado()) {
                tefd_->BloquearMouseTeclado(false);
                SetStatusVenda(stsAguardandoTEF);
                CanceladoPeloOperador = false;
                LogTEF("Aguardando Resposta do Pinpad.  Pressione <ESC> para Cancelar");
            }
        } else if (segundos != tempoDeEspera_) {
            tempoDeEspera_ = segundos;
            LogTEF("Aguardando: " + arquivo + " " + std::to_string(segundos));
        }
        ui::Application().ProcessMessages();
    };
    t.OnAntesFinalizarRequisicao = [this](TREZoTEFDReq& req) {
        LogTEF("Enviando: " + req.Header() + " ID: " + std::to_string(req.ID()));
        // A cancel left over from an earlier wait must not interrupt the request about to be sent.
        CanceladoPeloOperador = false;
        tempoDeEspera_ = 0;
    };
    t.OnBloqueiaMouseTeclado = [](bool bloqueia, bool& tratado) {
        if (ui::TCustomForm* principal = ui::Application().MainForm()) principal->SetEnabled(!bloqueia);
        LogTEF(std::string("BloqueiaMouseTeclado = ") + (bloqueia ? "SIM" : "NAO"));
        tratado = false;
    };
    t.OnComandaECF = [this](TREZoTEFDOperacaoECF op, TREZoTEFDResp&, int& retorno) {
        try {
            LogTEF(std::string("REZoTEFD1ComandaECF: ") + NomeOperacaoECF(op));
            switch (op) {
            case opeAbreGerencial: ImprimirTexto("</zera>"); break;
            case opeFechaGerencial:
            case opeFechaVinculado:
                // Only an administrative operation ends here; a sale keeps its status when a
                // report closes.
                if (status_ == stsOperacaoTEF) SetStatusVenda(stsFinalizada);
                break;
            case opeSubTotalizaCupom:
                if (status_ == stsIniciada) SetStatusVenda(stsEmPagamento);
                break;
            case opeCancelaCupom:
                LogTEF("- CancelarVenda");
                // The cards are undone before the status changes; if that raises, the sale is not
                // marked as cancelled and the library receives 0.
                tefd_->CancelarTransacoesPendentes();
                SetStatusVenda(stsCancelada);
                break;
            default: break;
            }
            retorno = 1;
        } catch (...) {
            retorno = 0;
        }
    };
    t.OnComandaECFAbreVinculado = [this](const std::string&, const std::string&, double, int& retorno) {
        try {
            ImprimirTexto("</zera>");
            retorno = 1;
        } catch (...) {
            retorno = 0;
        }
    };
    // The sale module records the payment through InserirPagamentoSeTransacaoAprovada, so the
    // library's request is just acknowledged.
    t.OnComandaECFPagamento = [](const std::string&, double, int& retorno) { retorno = 1; };
    t.OnComandaECFSubtotaliza = [this](double, int&) {
        if (status_ == stsIniciada) SetStatusVenda(stsEmPagamento);
    };
    t.OnComandaECFImprimeVia = [this](TREZoTEFDTipoRelatorio, int via, const std::string& imagem, int& retorno) {
        try {
            const bool conferir = Configuracoes().TEF_ValidarStatusImpressora;
            const bool temImpressora = TemImpressora() && posPrinter_;
            dev::TREZoPosPrinterStatus st = dev::stOK;
            if (temImpressora) st = posPrinter_->LerStatusImpressora();
            // A printer that gives no answer cannot be checked by status, so the receipt is sent
            // without retries and ImprimirVia may ask the operator instead.
            const bool semLigacao = (st & dev::stSemResposta) != 0;
            retorno = 1;
            if (conferir && temImpressora && st != dev::stOK && !semLigacao) {
                // The printer said something: up to five tries a second apart.
                Pausar(1000);
                bool impresso = false;
                // With the pause above and one between tries, a printer that stays in fault is
                // given up after about five seconds: 1000 ms plus four times 1000 ms. The counter
                // moves only on a failed reading, and a receipt sent ends the loop, so it is not
                // printed twice.
                for (int tentativas = 0; tentativas < 5 && !impresso;) {
                    st = posPrinter_->LerStatusImpressora();
                    if (!StatusImpede(st) && (st & dev::stSemResposta) == 0) {
                        ImprimirVia(via, imagem, conferir, false, retorno);
                        impresso = true;
                    } else if (++tentativas < 5) {
                        Pausar(1000);
                    }
                }
                if (!impresso) retorno = 0;
            } else {
                ImprimirVia(via, imagem, conferir, semLigacao, retorno);
            }
            if (retorno != 0) retorno = 1;
        } catch (...) {
            retorno = 0;
        }
    };
    t.OnExibeMsg = [this](TREZoTEFDOperacaoMensagem op, const std::string& msg, int& resultado) {
        switch (op) {
        case opmOK:
            ExibirStatus("");
            TFormMsgAlerta::Exibir(msg, nullptr, MensagemRetencao(msg));
            resultado = TEFmrOK;
            break;
        case opmYesNo:
            ExibirStatus("");
            resultado = ui::MessageDlg(msg, ui::mtConfirmation, ui::mbYesNo, ui::mbYes) == ui::mrYes ? TEFmrYes : TEFmrNo;
            break;
        case opmExibirMsgOperador: ExibirStatus(msg); break;
        case opmRemoverMsgOperador:
        case opmRemoverMsgCliente: ExibirStatus(""); break;
        case opmDestaqueVia: {
            TFormMsgUsuario* f = FormMsgUsuarioExistente();
            // The message that was showing is kept and put back after the countdown; if there was
            // none, the empty text hides the window.
            const std::string anterior = f && f->Visible() ? f->Status() : std::string();
            for (int restante = 3000; restante > 0; restante -= 200) {
                // Adding 999 rounds up to whole seconds: 3000 ms shows 3, 2200 still shows 3, 2000
                // shows 2 and the last 200 shows 1.
                ExibirStatus(msg + " " + std::to_string((restante + 999) / 1000));
                Pausar(200);
            }
            ExibirStatus(anterior);
            break;
        }
        default: break;
        }
    };
    t.OnExibeQRCode = [this](const std::string& dados) {
        if (dados.empty()) {
            EsconderQrTEF();
            return;
        }
        // Paper is used only when the setting asks for it and there is a receipt printer; in other
        // cases the code goes to the window.
        if (Configuracoes().ExibirQrCode != eqrPapel || !TemImpressora() || !posPrinter_) {
            TFormQrCode& q = QrTEF();
            q.Iniciarlizar(dados);
            q.Show();
            q.BringToFront();
        } else {
            ImprimirTexto("</zera></ce><qrcode>" + dados + "</qrcode>");
            ImprimirTexto("</zera>");
            ImprimirTexto("</corte_total>");
        }
    };
    // An undone card leaves no record on the terminal: the record tells the
    // next start which sale a card belongs to, and an undone one has none.
    t.OnDepoisCancelarTransacoes = [](TREZoTEFRespostas& desfeitas) {
        if (!DMDados || !DMDados->ConexaoLOCAL.Connected()) return;
        for (int i = 0; i < desfeitas.Count(); ++i) {
            const TREZoTEFDResp& r = desfeitas.Objects(i);
            if (r.NSU.empty()) continue;
            // Each record has its own transaction and its own handling of errors, so one that
            // cannot be removed is logged and the rest still go. EstadoPelosRegistros reads these
            // same rows at the next start.
            try {
                db::TIBSQL q(&DMDados->ConexaoLOCAL);
                db::TIBTransaction* tr = CriarTransacaoBD(q, &DMDados->ConexaoLOCAL);
                db::TTransactionGuard guarda(*tr);
                q.SQL().SetText("delete from PAGAMENTOS where REDE = :REDE and NSU = :NSU");
                q.ParamByName("REDE")->SetAsString(r.Rede);
                q.ParamByName("NSU")->SetAsString(r.NSU);
                q.ExecQuery();
                q.Close();
                guarda.Commit();
            } catch (const std::exception& e) {
                LogTEF(std::string("TEF: registro do pagamento desfeito não removido: ") + e.what());
            }
        }
    };
    t.OnGravarLog = [](TREZoTEFDTipo, const std::string& linha, bool& tratado) {
        LogTEF(linha);
        tratado = false;
    };
    t.OnInfoECF = [this](TREZoTEFDInfoECF op, std::string& retorno) {
        switch (op) {
        case ineSubTotal: retorno = rtl::FormatCurr("0.00", SubTotal); break;
        case ineEstadoECF:
            // During recovery the state found in the records replaces the status of the sale.
            // Otherwise a started sale is "V", one in payment is "P" and any other status is "L".
            if (estadoRecuperacao_) retorno = std::string(1, estadoRecuperacao_);
            else retorno = status_ == stsIniciada ? "V" : status_ == stsEmPagamento ? "P" : "L";
            break;
        case ineTotalAPagar:
            // What the pending cards already cover is taken off: 150.00 with 100.00 pending
            // answers "50.00".
            retorno = rtl::FormatFloat(
                "0.00", ValorPagoVenda.ToDouble() - tefd_->RespostasPendentes().TotalPago());
            break;
        }
    };
    TREZoTEFDCliSiTef& s = t.TEFCliSiTef();
    s.OnExibeMenu = [this](const std::string& titulo, const std::vector<std::string>& opcoes, int& item, bool& voltar) {
        CliSiTefExibeMenu(titulo, opcoes, item, voltar);
    };
    s.OnObtemCampo = [this](const std::string& titulo, int minimo, int maximo, int tipo,
                            TREZoTEFDCliSiTefOperacaoCampo op, std::string& resposta, bool& digitado, bool& voltar) {
        CliSiTefObtemCampo(titulo, minimo, maximo, tipo, op, resposta, digitado, voltar);
    };
}

TTEF& ObterTEF() {
    if (!InstanciaTEF()) {
        TProvedorTEF provedor = tefNenhum;
        // When the setting cannot be read the object is created without a provider, and the line
        // after its creation notes whether the database was away, so this case can be told from a
        // station with no TEF configured.
        try {
            provedor = Parametros().GetProvedorTEF();
        } catch (const rtl::Exception&) {
        }
        // The object is stored before Inicializar runs. If that raises, later calls return this
        // same object without repeating it, until LiberarTEF removes it.
        InstanciaTEF() = std::make_unique<TTEF>(provedor, nullptr);
        InstanciaTEF()->SetProvedorDesconhecido(!DMDados || !DMDados->Conectado());
        InstanciaTEF()->Inicializar();
    }
    return *InstanciaTEF();
}

// Never creates the object, so code that only wants to know whether TEF is in use gets null and
// starts nothing.
TTEF* TEFExistente() { return InstanciaTEF().get(); }

// References obtained from ObterTEF are invalid after this; the next call builds and initialises a
// new object.
void LiberarTEF() { InstanciaTEF().reset(); }

}  // namespace quarv::pdv
