// The sale screen's devices, its product field, the function keys and menu,
// and the closing of a sale.
#include <chrono>
#include <cmath>
#include <thread>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "platform/db/DB.h"
#include "platform/db/IBQuery.h"
#include "platform/devices/Balanca.h"
#include "platform/devices/LeitorCodigo.h"
#include "platform/devices/PosPrinter.h"
#include "platform/os/Locks.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "pos/AbrirOrcamento.h"
#include "pos/Acesso.h"
#include "pos/Configuracoes.h"
#include "pos/Controles.h"
#include "pos/ConsultaPrecos.h"
#include "pos/DMVenda.h"
#include "pos/Dados.h"
#include "pos/Emitir2ViaCupomForm.h"
#include "pos/DadosLocais.h"
#include "pos/FecharVenda.h"
#include "business/finance/ManutencaoContaDados.h"
#include "registers/GruposDados.h"
#include "pos/MsgAlertaForm.h"
#include "pos/RelatorioDM.h"
#include "pos/TelaPrinc.h"
#include "payments/tef/TEFD.h"
#include "pos/uTEFClass.h"

namespace quarv::pdv {

namespace {

// The slot lives in a function-local static, made on the first call, so a module may register its
// issuer during start-up whatever the order of initialisation. The reference returned is what lets
// RegistrarEmissorNFCe fill it.
std::shared_ptr<TEmissorNFCe>& Emissor() {
    static std::shared_ptr<TEmissorNFCe> e;
    return e;
}

// Until the NFC-e module is registered: no document, the sale stays recorded.
class TEmissorIndisponivel : public TEmissorNFCe {
public:
    // Returning false rather than raising counts as an answered request: step 9 of
    // ConcluirVendaGravada logs the reason and goes on to the next step, and because Disponivel is
    // false it shows no box to the operator.
    bool EmitirNFCe(const TPedidoNFCe&, std::string& motivo) override {
        motivo = "Emissão de NFC-e não disponível nesta versão";
        return false;
    }
    bool Disponivel() const override { return false; }
};

// Seconds of a step, for the log lines.
class TCronometro {
public:
    // The cast cuts the fraction off, so a step of 1,9 seconds is logged as 1. The steady clock
    // keeps the measure right when the station's time is changed meanwhile.
    long long Segundos() const {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - inicio_).count();
    }

private:
    std::chrono::steady_clock::time_point inicio_ = std::chrono::steady_clock::now();
};

// Without the data module the text is dropped, so callers log without testing DMDados first.
void Log(const std::string& texto) {
    if (DMDados) DMDados->GravarLog(texto);
}

// The quantity typed before "*", typed key by key as into every number edit
// of the windows: "," and "." alike are the decimal separator ("0.500" and
// "0,500" are 0,5; "1.500,5" is 1.500,5; no exponent).
double TextoParaQuantidade(const std::string& texto, bool& ok) {
    // A refused text gives 0 with ok false, and a typed "0" gives 0 with ok true: the caller has
    // to test ok, not the number.
    double v = 0;
    ok = rtl::TryKeyedToFloat(texto, v);
    return ok ? v : 0;
}

// The cards of a sale that will not be completed are undone: its rows
// leave the payment list, the pending transactions are undone (with the
// provider's own messages) and so are the terminal's records of them.
void DesfazerCartoes(TFTelaPrinc& tela, TDMVenda& v) {
    // Without an enabled TEF nothing is touched. The next test leaves when there is neither a
    // payment row nor a pending answer. An error in the undoing is shown through the screen and
    // goes no further, so the callers can finish putting the screen in order.
    TTEF* tef = TEFExistente();
    if (!tef || !tef->Habilitado()) return;
    if (v.cdsPagamento.IsEmpty() && tef->REZoTEFD().RespostasPendentes().Count() == 0) return;
    try {
        v.CancelarPagamentosPendentes();
        tef->REZoTEFD().CancelarTransacoesPendentes();
        tef->SetStatusVenda(stsCancelada);
    } catch (...) {
        tela.EventosApException(std::current_exception());
    }
    Log("Exception CancelarTransacoesPendentes");
}

}  // namespace

// The slot shares ownership of the issuer for as long as it is registered. Registering null brings
// the unavailable issuer back, as EmissorNFCe falls back to it on an empty slot.
void RegistrarEmissorNFCe(std::shared_ptr<TEmissorNFCe> emissor) { Emissor() = std::move(emissor); }

// The result is never null, so callers use it without a test. The pointer is borrowed: registering
// another issuer may destroy the one it points to.
TEmissorNFCe* EmissorNFCe() {
    static TEmissorIndisponivel indisponivel;
    return Emissor() ? Emissor().get() : &indisponivel;
}

// The lock's name is made from the sale's number, so sales of different numbers do not hinder each
// other. An error while making or taking the lock is logged and gives null too, so null alone does
// not prove that another run has the sale.
std::shared_ptr<os::TNamedLock> TravarVenda(int numero) {
    try {
        auto t = std::make_shared<os::TNamedLock>("PDVQUARV-venda-" + std::to_string(numero));
        if (t->TryAcquire()) return t;
    } catch (const std::exception& e) {
        Log(rtl::Format("TravarVenda [%7.7d]: %s", {numero, std::string(e.what())}));
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Devices

void TFTelaPrinc::AtivarLeitor() {
    // An active reader is closed first, with a pause before its port is opened again. This comes
    // before the model test below, so changing the settings to a keyboard reader also frees the
    // serial port.
    if (LCB->Ativo()) {
        LCB->Desativar();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const TConfiguracoes& c = Configuracoes();
    if (c.Scanner_Modelo != 1) return;   // keyboard-wedge readers type into the field
    const std::string porta = "COM" + std::to_string(c.Scanner_Porta);
    try {
        // The port has to be set before the activation that opens it. The "E" sent afterwards is
        // the command RetomarLeitor uses, so a new connection starts out in the same condition as
        // a resumed one. A failure is shown and the screen works on without the reader.
        LCB->Porta = porta;
        LCB->Ativar();
        LCB->EnviarString("E");
    } catch (const std::exception& e) {
        ui::MessageDlg("Erro ao ativar o scanner na porta serial " + porta + "\r\r" + "Mensagem: " + e.what(),
                       ui::mtError, ui::mbOK);
    }
}

void TFTelaPrinc::DesativarLeitor() { LCB->Desativar(); }

// Pausing sends a command and leaves the port open, which makes it much lighter than
// DesativarLeitor. Each pause needs its RetomarLeitor on every way out, exceptions included. Both
// do nothing when the reader is absent or inactive, so callers need not ask.
void TFTelaPrinc::PausarLeitor() {
    if (LCB && LCB->Ativo()) LCB->EnviarString("D");
}

void TFTelaPrinc::RetomarLeitor() {
    if (LCB && LCB->Ativo()) LCB->EnviarString("E");
}

// Characters outside the ranges tested here, among them the control characters, both quotation
// marks and the grave accent, are written as their code, and the digits of that code stay in the
// result: "12" followed by a tab becomes "1 2 #9 " and then "129". The unsigned loop variable
// keeps bytes above 127 from turning negative.
std::string TFTelaPrinc::CodigoLido(const std::string& leitura) {
    std::string visivel;
    for (unsigned char c : leitura) {
        const bool propria = c == ' ' || c == '!' || (c >= '#' && c <= '&') || (c >= '(' && c <= '_') ||
                             (c >= 'a' && c <= '~');
        visivel += propria ? std::string(1, static_cast<char>(c)) + " " : "#" + std::to_string(c) + " ";
    }
    return rtl::SomenteNumeros(visivel);
}

void TFTelaPrinc::LCBLeCodigo() {
    // The configured wait comes before the reading is fetched and is cut at two seconds, because
    // it holds up the thread that runs this method. Zero or a negative setting means no wait.
    const int espera = Configuracoes().Scanner_TempoResposta;
    if (espera > 0) std::this_thread::sleep_for(std::chrono::milliseconds(std::min(espera, 2000)));
    const std::string codigo = CodigoLido(LCB->UltimaLeitura());
    // While the price query is visible the reading belongs to it: the code goes into its search
    // field with an Enter of its own, and the return keeps the same reading from also selling the
    // item.
    if (auto* consulta = ui::Screen().FindForm<TFConsultaPrecos>(); consulta && consulta->Visible()) {
        consulta->edPesquisa->SetText(codigo);
        char32_t enter = U'\r';
        consulta->edPesquisaKeyPress(enter);
        return;
    }
    std::string texto = rtl::Trim(EDProduto->Text());
    // A quantity waiting in the field survives the reading: with "3*" typed, a reading of 789
    // gives "3*789", which is three units. Any other text in the field is replaced by the code.
    const std::string prefixo = !texto.empty() && texto.back() == '*' ? texto : std::string();
    EDProduto->SetText(prefixo + codigo);
    // The reading then takes the path of a typed code, so the checks on a closed cash and the
    // alerts of EDProdutoKeyPress hold for it as well.
    char32_t enter = U'\r';
    EDProdutoKeyPress(enter);
}

void TFTelaPrinc::AtivarBalanca() {
    // The scale is closed before its settings change, and a configuration without a scale leaves
    // it closed. All serial settings are in place before Ativar. A failed activation is shown to
    // the operator and not passed on, so items can still be entered by hand.
    if (Balanca->Ativo()) Balanca->Desativar();
    const TConfiguracoes& c = Configuracoes();
    if (c.Balanca_ModeloBalanca == dev::balNenhum) return;
    Balanca->Modelo = static_cast<dev::TREZoBALModelo>(c.Balanca_ModeloBalanca);
    Balanca->Serial.Handshake = static_cast<dev::THandshake>(c.Balanca_Handshake);
    Balanca->Serial.Paridade = static_cast<dev::TParidade>(c.Balanca_Paridade);
    Balanca->Serial.BitsParada = static_cast<dev::TBitsParada>(c.Balanca_BitsParada);
    Balanca->Serial.BitsDados = c.Balanca_BitsDados;
    Balanca->Serial.Baud = c.Balanca_TaxaBits;
    Balanca->Porta = c.Balanca_Porta;
    try {
        Balanca->Ativar();
    } catch (const std::exception& e) {
        ui::MessageDlg("Erro ao ativar balança na porta serial " + c.Balanca_Porta + "\r\r" + "Mensagem: " + e.what(),
                       ui::mtError, ui::mbOK);
    }
}

void TFTelaPrinc::DesativarBalanca() { Balanca->Desativar(); }

// With an inactive scale the request is silently skipped. The method hands no weight to its
// caller; BalancaLePeso is where a weight or an error code is dealt with.
void TFTelaPrinc::LerPeso() {
    if (Balanca->Ativo()) Balanca->SolicitarPeso(Configuracoes().Balanca_Timeout);
}

void TFTelaPrinc::BalancaLePeso(double Peso, const std::string&) {
    // A weight becomes text in the product field, such as "0,5*", with the caret at the end so
    // that the product's code follows it. LerQuantidadeDigitada later reads the quantity back from
    // that text, so what is sold has at most the three decimals written here, not the full value
    // received.
    if (Peso > 0) {
        FQuantidade = Peso;
        EDProduto->SetText(rtl::FormatFloat("0.###", FQuantidade) + "*");
        EDProduto->SetFocus();
        EDProduto->SetSelStart(rtl::Length(EDProduto->Text()));
        return;
    }
    const char* mensagem = nullptr;
    // Zero and the negative values are the scale's error codes. The cast makes them whole numbers
    // for the switch, and a code not listed is ignored without a message.
    switch (static_cast<int>(Peso)) {
    case 0: mensagem = "Tempo esgotado.\r\nPressione ESC, coloque o produto sobre a balança e tente novamente."; break;
    case -10: mensagem = "Sobrepeso!"; break;
    case -9: mensagem = "Falha na comunicação com a balança.\r\nVerifique as configurações"; break;
    case -2: mensagem = "Peso negativo!"; break;
    case -1: mensagem = "Peso instável.\r\nPressione ESC e tente novamente"; break;
    default: return;
    }
    // The message is wrapped in an exception that is not thrown here, to reach the alert window by
    // the common way, with the reader paused while it is shown.
    EventosApException(std::make_exception_ptr(EMsgAlertaItem(mensagem)));
}

void TFTelaPrinc::ConfigurarImpressora() {
    const TConfiguracoes& c = Configuracoes();
    dev::TREZoPosPrinter& p = *PosPrinter;
    // A graphic model, or a number outside this range, leaves the printer's previous model in
    // place while the remaining settings are still applied. The model is set first because the
    // code page below is chosen from the model the printer then has.
    if (!c.GetINF_IsModeloGrafico() && c.INF_Modelo >= dev::ppTexto && c.INF_Modelo <= dev::ppEscDaruma)
        p.SetModelo(static_cast<dev::TREZoPosPrinterModelo>(c.INF_Modelo));
    p.Porta = c.GetPortaINFPosPrinter();
    p.PaginaDeCodigo = p.Modelo() == dev::ppEscBematech ? dev::pc850
                       : p.Modelo() == dev::ppEscDaruma  ? dev::pc1252
                                                         : dev::pcNenhuma;
    p.Serial.Baud = c.INF_BaudRate;
    p.Serial.BitsDados = c.INF_DataBits;
    p.Serial.Paridade = static_cast<dev::TParidade>(c.INF_Parity);
    p.Serial.BitsParada = static_cast<dev::TBitsParada>(c.INF_StopBits);
    p.Serial.Handshake = static_cast<dev::THandshake>(c.INF_Handshaking);
    p.IntervaloEnvioBytes = c.INF_IntervaloEnvioBytes;
    p.ConfigGaveta.SinalInvertido = c.INF_SinalInvertidoGaveta;
    p.LinhasBuffer = c.INF_LinhasBuffer;
    p.EspacoEntreLinhas = c.INF_EspacoEntreLinhas;
    // Zero or negative columns count as not configured and give 48.
    p.ColunasFonteNormal = c.INF_Colunas > 0 ? c.INF_Colunas : 48;
    // Five lines apply without a connection, when the setting is absent or when reading it raises.
    // A stored text that is not a number gives 0 instead, the default of the conversion.
    int linhas = 5;
    try {
        if (DMDados && DMDados->Conectado())
            linhas = rtl::StrToIntDef(rtl::Trim(DMDados->GetConfiguracao("nfce.linhas_entre_cupons", "5")), 0);
    } catch (const rtl::Exception&) {
    }
    p.LinhasEntreCupons = linhas;
}

void TFTelaPrinc::AbrirGaveta() {
    // Both refusals come before the log line, so the log holds only openings that were allowed to
    // go ahead. An operator code of 0 means nobody is logged in.
    if (CaixaFechado()) throw rtl::Exception("Caixa fechado. Operação não permitida");
    if (Usuario.Codigo == 0) throw rtl::Exception("Operação não permitida");
    const std::string texto = rtl::Format("*** Comando de abertura de gaveta acionado por %d-%s às %s",
                                          {Usuario.Codigo, TruncarNaPalavra(Usuario.Nome, 20),
                                           // station's clock: only without the data module
                                           rtl::DateTimeToStr(DMDados ? DMDados->DataAtual() : rtl::Now())});
    Log(texto);
    // With the graphic model the record of the opening is printed and the receipt printer gets no
    // command from here. ImprimirTextoGrafico, when set, takes the place of the report module.
    if (Configuracoes().GetINF_IsModeloGrafico()) {
        if (ImprimirTextoGrafico) ImprimirTextoGrafico(texto);
        else DMRelatorio().Imprimir({texto}, false);
        return;
    }
    PosPrinter->AbrirGaveta(Configuracoes().INF_Gaveta);
}

// Rethrowing the pointer is how the exception's type is recovered, so e must not be null. The
// alert has its handler first, as the general one would otherwise take an alert derived from
// std::exception. Something thrown that is not a std::exception passes through to the caller.
void TFTelaPrinc::EventosApException(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const EMsgAlertaItem& alerta) {
        // The reader is silent while the alert is open, so that no reading arrives behind it. It
        // is resumed on both ways out, as a failure of the alert window itself would otherwise
        // leave it paused.
        PausarLeitor();
        try {
            TFormMsgAlerta::Exibir(alerta.Message(), this, false);
        } catch (...) {
            RetomarLeitor();
            throw;
        }
        RetomarLeitor();
        // With the refused text selected, the next key typed replaces it.
        if (EDProduto->Focused()) EDProduto->SelectAll();
    } catch (const std::exception& outra) {
        ui::MessageDlg(outra.what(), ui::mtError, ui::mbOK);
    }
}

// ---------------------------------------------------------------------------
// The product field

void TFTelaPrinc::EDProdutoEnter() {
    // The state is worked out first because the controls are enabled from it.
    AtualizarEstadoVenda();
    AtualizarControles();
}

// Enter on a text enters an item and Enter on an empty field closes the sale. The key is set to
// zero before the work starts, so it stays consumed even if the work fails. Whatever is raised is
// shown here, which is why AdicionarItem and the methods below it can refuse an item simply by
// throwing EMsgAlertaItem.
void TFTelaPrinc::EDProdutoKeyPress(char32_t& key) {
    if (CaixaFechado()) return;
    if (key == U'\n') {
        key = 0;
        return;
    }
    if (key != U'\r') return;
    key = 0;
    try {
        const std::string texto = rtl::Trim(EDProduto->Text());
        EDProduto->SetText(texto);
        if (!texto.empty()) AdicionarItem();
        else FinalizarVenda();
    } catch (...) {
        EventosApException(std::current_exception());
    }
}

// "2,5*789" gives a quantity of 2,5 and leaves "789" in the field; without an asterisk the
// quantity is 1. The first asterisk divides the text, so "2*3*789" leaves "3*789". On an invalid
// quantity the field keeps its whole text, selected, and FQuantidade stays at 1.
void TFTelaPrinc::LerQuantidadeDigitada() {
    FQuantidade = 1;
    const std::string texto = EDProduto->Text();
    const size_t p = texto.find('*');
    if (p == std::string::npos) return;
    bool ok = false;
    const double q = TextoParaQuantidade(texto.substr(0, p), ok);
    if (!ok) {
        EDProduto->SelectAll();
        throw EMsgAlertaItem("Quantidade inválida");
    }
    FQuantidade = q;
    EDProduto->SetText(texto.substr(p + 1));
}

bool TFTelaPrinc::ValidarQuantidadeDigitada() {
    // Must run after LerQuantidadeDigitada, which sets the value tested. The upper limit is
    // exclusive: 9.999,999 passes and 10.000 is refused. The operator has already been told when
    // this returns false, so the caller just stops.
    if (FQuantidade <= 0) {
        ui::MessageDlg("Quantidade deve ser maior que 0", ui::mtError, ui::mbOK);
        return false;
    }
    if (FQuantidade >= 10000) {
        ui::MessageDlg("Quantidade está limitada a 9.999,999. Informe um valor igual ou menor.", ui::mtError,
                       ui::mbOK);
        return false;
    }
    return true;
}

// 10 percent off 9,99 is 8,991 and gives 8,99. InserirItem repeats this calculation to recognise a
// price nobody changed, so both have to round in the same way.
rtl::Currency TFTelaPrinc::AplicarPromocao(double percentual, rtl::Currency preco) {
    const double v = preco.ToDouble() * (100.0 - percentual) / 100.0;
    return ArredondarCentavos(rtl::Currency::FromDouble(v));
}

// Needs the product query on the product found and FQuantidade already set, as the price is asked
// for that quantity; when the quantity changes the price must be worked out again. TabelaPadrao
// asks for table 0 in place of the current one. The normal price and the percentage are kept
// beside the final price because the item's row records them.
void TFTelaPrinc::CalcularPrecoItem(bool TabelaPadrao) {
    TDMVenda& v = *Venda;
    db::TDataSet& q = v.qryProdutos();
    const std::string codigo = q.FieldByName("CODIGO")->AsString();
    PrecoNormal = v.CalcularPreco(codigo, FQuantidade, q.FieldByName("UNIDADE")->AsString(), v.PrazoAVista(),
                                  TabelaPadrao ? 0 : v.PrecoAtual());
    PercentualPromocao = v.CalcularPercentualPromocao(codigo, v.PrazoAVista());
    FPreco = AplicarPromocao(PercentualPromocao, PrecoNormal);
}

void TFTelaPrinc::AdicionarItem() {
    // From here the field holds the text without its quantity, and FQuantidade holds the quantity.
    // The code extracted from that text finds the product, while the whole text is kept for the
    // quantity or price a scale label may carry.
    LerQuantidadeDigitada();
    if (!ValidarQuantidadeDigitada()) return;
    const std::string texto = EDProduto->Text();
    const std::string codigo = ExtrairCodigoBalanca(texto, FDigitoCodBarras, FModeloCodBarras, FIgnorarZeros);
    TDMVenda& v = *Venda;
    // A product not found, or a search given up, ends here without an exception; the text is left
    // selected for the next attempt.
    if (!v.LocalizarProduto(codigo, texto, FPermitirBuscaDescricao)) {
        EDProduto->SelectAll();
        return;
    }
    db::TDataSet& q = v.qryProdutos();
    if (ModoImpressaoCupom == micNFCe && q.FieldByName("NCM_VALIDO")->AsInteger() == 0) {
        if (FBloquearVendaItensNCMInvalido) {
            EDProduto->SelectAll();
            throw EMsgAlertaItem("NCM inválido");
        }
        FForcarContingenciaOffLine = true;
    }
    rtl::Currency precoEtiqueta;
    // A label price may be left over from an item given up in the price dialogue, so it is cleared
    // before the new text is looked at.
    FPrecoEtiqueta = rtl::Currency();
    // The text is read as a scale label only if the extracted code is the product's own CODIGO. A
    // product found in another way, by its description for instance, is not given a quantity or
    // price from digits that only look like a label.
    if (rtl::Trim(q.FieldByName("CODIGO")->AsString()) == codigo) {
        const bool contagem = FPermitirVendaUnidadeMaior1Balanca && q.FieldByName("FRACIONADO")->AsString() != "S";
        const double qtdEtiqueta = ExtrairQuantidadeBalanca(texto, FDigitoCodBarras, contagem, FModeloCodBarras);
        // The typed quantity multiplies the label's: "2*" before a label of 0,5 sells 1.
        if (qtdEtiqueta > 0) FQuantidade = qtdEtiqueta * FQuantidade;
        precoEtiqueta = ExtrairValorBalanca(texto, FDigitoCodBarras, contagem, FModeloCodBarras);
    }
    const rtl::Currency zero;
    CalcularPrecoItem(precoEtiqueta > zero);
    // The first price is kept because CalcularPrecoItem overwrites FPreco below, and the later
    // tests need to know whether the product had a price of its own.
    const rtl::Currency precoProduto = FPreco;
    if (precoEtiqueta > zero) {
        if (precoProduto != zero) {
            // The label states a total, so the quantity is derived from it: a label of 10,00 on a
            // price of 20,00 the kilo stands for 0,5 kg.
            FQuantidade = v.QuantidadeDaEtiqueta(precoEtiqueta, precoProduto);
        } else {
            FQuantidade = 1;
            FPreco = precoEtiqueta;
        }
        // The first price was asked for the quantity known before the label was taken into
        // account. The new quantity may fall in another price band, so the price is fetched again.
        CalcularPrecoItem(true);
        // A price of the new quantity's band: the quantity again, on it.
        if (precoProduto != zero && FPreco > zero && FPreco != precoProduto)
            FQuantidade = v.QuantidadeDaEtiqueta(precoEtiqueta, FPreco);
        // The customer pays the label.
        if (precoProduto != zero) FPrecoEtiqueta = precoEtiqueta;
    }
    // The description is shown before a price is asked for, so the operator sees which product the
    // dialogue is about.
    lblDescricaoUltimoItem->SetCaption(q.FieldByName("DESCRICAO")->AsString());
    // A code of at most six characters that amounts to zero, such as "000000", is sold at the
    // label's price without asking. The default of -1 keeps a text that is not a number from
    // passing as zero.
    if (rtl::Length(codigo) <= 6 && rtl::StrToIntDef(codigo, -1) == 0 && precoEtiqueta > zero) {
        FPreco = precoEtiqueta;
        InserirItem();
    } else if (FPermitirAlteracaoPreco || precoProduto == zero) {
        // The operator is asked for a price when changes are permitted or the product has none.
        // The dialogue starts with the calculated price, and cancelling it enters no item. The
        // answer is rounded to cents before it is tested, so a price that rounds to zero is
        // refused.
        std::string t = rtl::FormatCurr(",0.00", FPreco);
        if (!ui::InputQuery("Preço de venda", "Informe o preço de venda:", t)) return;
        const rtl::Currency oferecido = FPreco;
        FPreco = ArredondarCentavos(rtl::TypedToCurr(t, "Preço de venda"));
        if (FPreco <= zero) throw EMsgAlertaItem("Preço inválido");
        // A price the operator changed is charged on the label's quantity.
        if (FPreco != oferecido) FPrecoEtiqueta = rtl::Currency();
        InserirItem();
    } else {
        InserirItem();
    }
}

void TFTelaPrinc::InserirItem() {
    TDMVenda& v = *Venda;
    // The label's price serves the item it was read for only.
    const rtl::Currency precoEtiqueta = FPrecoEtiqueta;
    FPrecoEtiqueta = rtl::Currency();
    // The first item opens the sale, and success is read from EstadoVenda. This has to come before
    // the stock check, because NovaVenda clears CodSupervisorVenda and a release given earlier
    // would be lost.
    if (EstadoVenda == evVendaFechada) {
        NovaVenda();
        if (EstadoVenda == evVendaFechada) return;
    }
    db::TDataSet& q = v.qryProdutos();
    const std::string codigo = q.FieldByName("CODIGO")->AsString();
    const std::string unidade = q.FieldByName("UNIDADE")->AsString();
    // Each refusal from here to the Append leaves the item rows untouched and the text in the
    // field selected or in place, so the operator can correct it and press Enter again.
    if (!v.ValidarQuantidade(codigo, FQuantidade, Usuario.Codigo)) {
        ui::MessageDlg("Quantidade inválida", ui::mtError, ui::mbOK);
        EDProduto->SelectAll();
        return;
    }
    if (!Usuario.Master && !Usuario.LiberarSEst) {
        const double estoque = v.ConsultarEstoque(codigo);
        // What the sale already holds of the product counts as well: with 5 in stock, 4 in the
        // sale and 2 more entered, 6 are needed and the alert appears. A need equal to the stock
        // passes.
        const double necessario = v.CalcularQuantidadeTotal(codigo) + FQuantidade;
        if (estoque < necessario) {
            PausarLeitor();
            TFormMsgAlerta::Exibir("Estoque insuficiente", this, false);
            RetomarLeitor();
            // Going on after this call is what lets the item in: the value returned is stored
            // without a test, so a refusal has to leave by an exception.
            const int s = VerificarPermissao(&TUsuario::LiberarSEst, "Estoque insuficiente", [this](const std::string& m) {
                return SolicitarSupervisor(m, this);
            });
            CodSupervisorVenda = s;
        }
    }
    if (!v.ValidarPreco(codigo, FQuantidade, unidade, v.PrazoAVista(), v.FormaPagamentoAVista(), FPreco,
                        v.ObterVendedor())) {
        ui::MessageDlg("Preço Inválido!", ui::mtError, ui::mbOK);
        // The refused price is replaced by the calculated one, from the current table, so that it
        // does not remain in FPreco.
        CalcularPrecoItem(false);
        EDProduto->SelectAll();
        return;
    }
    db::TDataSet& i = v.cdsItemVenda;
    i.Append();
    try {
        i.FieldByName("PRODUTO")->SetAsString(codigo);
        i.FieldByName("DESCRICAO")->SetAsString(q.FieldByName("DESCRICAO")->AsString());
        i.FieldByName("UNIDADE")->SetAsString(unidade);
        i.FieldByName("FATOR_UNIDADE")->SetAsFloat(q.FieldByName("FATOR_UNIDADE")->AsFloat());
        i.FieldByName("QUANT")->SetAsFloat(FQuantidade);
        // An unchanged price keeps its promotion in the row: 10,00 with 10 percent is recorded as
        // VALORUNIT 9,00, VALORNORMAL 10,00 and PERCPROM 10. A price changed to 8,00 counts as the
        // normal price itself, with VALORNORMAL 8,00 and PERCPROM 0.
        const rtl::Currency promocao = AplicarPromocao(PercentualPromocao, PrecoNormal);
        rtl::Currency unitario;
        if (FPreco == promocao) {
            unitario = promocao;
            i.FieldByName("PERCPROM")->SetAsFloat(PercentualPromocao);
            i.FieldByName("VALORNORMAL")->SetAsCurrency(PrecoNormal);
        } else {
            unitario = FPreco;
            i.FieldByName("VALORNORMAL")->SetAsCurrency(FPreco);
            i.FieldByName("PERCPROM")->SetAsFloat(0);
        }
        i.FieldByName("VALORUNIT")->SetAsCurrency(unitario);
        // A label's item totals the label's price: above 100,00 the kilo
        // the quantity's steps skip cents, and no quantity may reach it.
        if (precoEtiqueta > rtl::Currency() && i.FieldByName("VALORTOTAL")->AsCurrency() != precoEtiqueta)
            i.FieldByName("VALORTOTAL")->SetAsCurrency(precoEtiqueta);
        i.FieldByName("VALORORIG")->SetAsCurrency(unitario);
        i.FieldByName("VALORAUT")->SetAsCurrency(unitario);
        i.FieldByName("COMISSAO")->SetAsFloat(v.CalcularPercentualComissao(codigo, v.ObterVendedor(), v.PrazoAVista(), 0));
        i.Post();
    } catch (...) {
        // A row left half filled would remain in edition and show up in the sale, so it is
        // cancelled before the error goes on. The state is tested because the failure may come
        // when the row is no longer being edited.
        if (db::InEditModes(i.State())) i.Cancel();
        throw;
    }
    // The row is shown first, then the quantity, price and field are reset for the next item. The
    // state is refreshed before the controls that depend on it.
    MostrarUltimoItem();
    PrepararNovoItem();
    AtualizarEstadoVenda();
    AtualizarControles();
}

bool TFTelaPrinc::NovaVenda() {
    TDMVenda& v = *Venda;
    FForcarContingenciaOffLine = false;
    // A supervisor's release is tied to one sale and does not carry over to the next.
    CodSupervisorVenda = 0;
    bool multiplos = false;
    try {
        // With several sellers the sale opens under code 0, otherwise under the operator's own. A
        // parameter that cannot be read counts as a single seller.
        multiplos = Parametros().GetMultiplosVendedoresPDV();
    } catch (const rtl::Exception&) {
    }
    if (!v.AbrirVenda(multiplos ? 0 : Usuario.Codigo)) return false;
    EstadoVenda = evLancandoItens;
    if (ModoImpressaoCupom == micNFCe) {
        std::string documento;
        if (Parametros().GetInformarCPFCNPJConsumidorAberturaVendaPDV()) {
            // The question comes back until the document is valid or left out; cancelling counts
            // as an empty answer. A refusal specific to the NFC-e takes precedence over the
            // general message, which shows the text as typed if it could not be formatted.
            for (;;) {
                std::string resposta;
                if (!ui::InputQuery("CPF/CNPJ", "Informe o CPF/CNPJ do cliente", resposta)) resposta.clear();
                resposta = rtl::Trim(resposta);
                if (resposta.empty()) break;
                const std::string formatado = FormatarCPFCNPJ(resposta);
                const std::string recusa = RecusaCNPJAlfanumericoNFCe(resposta);
                if (CPFCNPJValido(resposta) && recusa.empty()) {
                    documento = formatado;
                    break;
                }
                ui::MessageDlg(!recusa.empty() ? recusa
                                               : rtl::Format("CPF/CNPJ '%s' inválido", {formatado.empty() ? resposta : formatado}),
                               ui::mtError, ui::mbOK);
            }
        }
        // Runs without a document too, handing over an empty text.
        v.AtualizarDadosCliente(documento);
    }
    MostrarUltimoItem();
    AtualizarControles();
    // The setting for the local recording is read again at each new sale, ahead of step 5 of the
    // closing, which writes the local copy.
    DadosLocais().SetAtivar(Parametros().GetAtivarGravacaoLocalPDV());
    return true;
}

void TFTelaPrinc::MostrarUltimoItem() {
    // The labels are emptied before the rows are looked at, so a closed or empty set leaves zeros
    // on the screen and not the previous sale's item. The row shown is the current one of
    // cdsItemVenda; this method does not move to the last.
    lblDescricaoUltimoItem->SetCaption("");
    lblQuantidade->SetCaption("0");
    lblValorUnitario->SetCaption("R$ 0,00");
    lblValorTotalItem->SetCaption("R$ 0,00");
    if (!Venda) return;
    db::TDataSet& i = Venda->cdsItemVenda;
    if (i.Active() && !i.IsEmpty()) {
        lblDescricaoUltimoItem->SetCaption(i.FieldByName("DESCRICAO")->AsString());
        lblQuantidade->SetCaption(rtl::FormatFloat(",0.###", i.FieldByName("QUANT")->AsFloat()));
        lblValorUnitario->SetCaption(rtl::FormatFloat("R$ ,0.00##", i.FieldByName("VALORUNIT")->AsFloat()));
        lblValorTotalItem->SetCaption(rtl::FormatFloat("R$ ,0.00", i.FieldByName("VALORTOTAL")->AsFloat()));
    }
}

void TFTelaPrinc::PrepararNovoItem() {
    // The price and the quantity belong to a single item and must not reach the next. CanFocus is
    // asked first because this also runs at moments when the field may be unable to take the
    // focus.
    FQuantidade = 1;
    EDProduto->SetText("");
    FPreco = rtl::Currency();
    if (EDProduto->CanFocus()) EDProduto->SetFocus();
}

void TFTelaPrinc::AtualizarEstadoVenda() {
    // A payment window left by cancelling keeps the sale closing.
    if (EstadoVenda == evFechandoVenda && Venda && Venda->VendaAberta()) return;
    // The sale's header row stays in edition while items are being entered, so its state tells
    // whether there is a sale. Without a sale module the answer is a closed sale.
    EstadoVenda = Venda && db::InEditModes(Venda->cdsVenda.State()) ? evLancandoItens : evVendaFechada;
}

void TFTelaPrinc::AtualizarControles() {
    // Cancelling needs a sale under way and closing the window needs none. Both read EstadoVenda,
    // so a caller that changes the sale has to set the state before calling this.
    miCancelarVenda->SetEnabled(EstadoVenda != evVendaFechada);
    btnFechar->SetEnabled(EstadoVenda == evVendaFechada);
    btnFechar->TabStop = EstadoVenda == evFechandoVenda;
    // The font is changed on a copy and handed back with SetFont. The colour of the total tells
    // the operator the receipt mode: red for the NFC-e, blue for the other.
    ui::TFont f = lblTotalPagar->Font();
    f.Color = ModoImpressaoCupom == micNFCe ? ui::clRed : ui::clBlue;
    lblTotalPagar->SetFont(f);
    if (Venda && Venda->cdsVenda.Active() && (Venda->VendaAberta()))
        lblTotalPagar->SetCaption(rtl::FormatCurr(",0.00", Venda->TotalGeral()));
    else
        lblTotalPagar->SetCaption("0,00");
    TTEF* tef = TEFExistente();
    miAdministradorTEF->SetEnabled(tef && tef->Habilitado());
}

dev::TREZoPosPrinter* TFTelaPrinc::ImpressoraCaixa() {
    return Configuracoes().GetINF_IsModeloGrafico() ? nullptr : PosPrinter.get();
}

void TFTelaPrinc::AtualizarSituacaoCaixa() {
    // The cash counts as open until the account says otherwise: without a connection or an
    // operator, or if the query raises an rtl::Exception, selling is not blocked. The date asked
    // for is the data module's, not the station's clock.
    caixaFechado_ = false;
    if (!DMDados || !DMDados->Conectado() || Usuario.Codigo == 0) return;
    try {
        TDMManutencaoConta m(&DMDados->BDDados());
        caixaFechado_ = m.GetSituacao(ContaCaixa, Usuario.Codigo, true, DMDados->DataAtual()) == scFechado;
    } catch (const rtl::Exception& e) {
        Log(std::string("AtualizarSituacaoCaixa: ") + e.what());
    }
}

void TFTelaPrinc::EncaminharTecla(char32_t& key) {
    // Only unaccented letters and digits are moved to the product field; any other key stays with
    // the control that received it. Setting the key to zero keeps the character from being handled
    // twice, and the caret goes to the end so that typing continues after it.
    const bool letraOuDigito = (key >= U'0' && key <= U'9') || (key >= U'A' && key <= U'Z') || (key >= U'a' && key <= U'z');
    if (!letraOuDigito) return;
    EDProduto->SetText(EDProduto->Text() + rtl::Utf8Char(key));
    key = 0;
    EDProduto->SetFocus();
    EDProduto->SetSelStart(rtl::Length(EDProduto->Text()));
}

void TFTelaPrinc::CarregarConfiguracaoEtiquetaBalanca() {
    try {
        TParametros& p = Parametros();
        const std::string digito = std::to_string(p.GetDigitoEtqBalanca());
        // The field compared with the label holds one character, so the first digit of the
        // parameter is used: 2 becomes '2'.
        if (!digito.empty()) FDigitoCodBarras = digito[0];
        TModeloCodBarras m;
        // The model goes through a local variable, so a combination the function does not
        // recognise leaves the current model as it was. If a parameter cannot be read, the ones
        // after it keep their former values.
        if (ModeloEtiquetaBalanca(p.GetTipoDadoEtqBalanca(), p.GetQtdDigitosCodItemEtqBalanca(), m)) FModeloCodBarras = m;
        FIgnorarZeros = p.GetIgnorarZerosEsquerdaEtqBalanca();
        FPermitirVendaUnidadeMaior1Balanca = p.GetPermitirVendaUnidadeMaior1EtqBalanca();
    } catch (const rtl::Exception& e) {
        Log(std::string("CarregarConfiguracaoEtiquetaBalanca: ") + e.what());
    }
}

void TFTelaPrinc::CarregarOpcoesVenda() {
    try {
        // Read again after each closing or cancelling, so a parameter changed meanwhile takes
        // effect without restarting. When a reading fails the options after it stay as they were,
        // and the failure goes to the log.
        TParametros& p = Parametros();
        FVendaConcomitante = p.GetVendaConcomitantePDV();
        FPermitirAlteracaoPreco = p.GetPermitirAlteracaoPrecoPDV();
        FPermitirBuscaDescricao = p.GetPermitirBuscaDescricaoPDV();
        FBloquearVendaItensNCMInvalido = p.GetBloquearVendaItensNCMInvalidoPDV();
        FAtivarRelGerencialECF = LerConfiguracaoBool("pdv.ativar_rel_gerencial_ecf", true, false,
                                                     DMDados ? &DMDados->BDDados() : nullptr);
    } catch (const rtl::Exception& e) {
        Log(std::string("CarregarOpcoesVenda: ") + e.what());
    }
}

// ---------------------------------------------------------------------------
// Closing, cancelling, inserting

void TFTelaPrinc::FinalizarVenda() {
    // The closing has two halves. Up to GravarVenda a failure means that no sale exists and the
    // cards are undone; after it the sale exists and pendente_ remembers what is still to be done.
    // A number other than 0 marks the second half as unfinished, and it is dealt with before
    // anything new.
    if (pendente_.numero != 0) {
        // A recorded sale whose later steps failed: go on from there, never
        // recording it again.
        ConcluirVendaGravada();
        AtualizarControles();
        return;
    }
    TDMVenda& v = *Venda;
    // A sale with items moves to closing. Without items and without an open sale Enter does
    // nothing, while an open sale without items still goes on to FecharVenda.
    if (v.cdsItemVenda.Active() && !v.cdsItemVenda.IsEmpty()) {
        EstadoVenda = evFechandoVenda;
        AtualizarControles();
    } else if (EstadoVenda == evVendaFechada) {
        return;
    }
    try {
        // When the payment is not completed the sale stays open, and nothing here takes it out of
        // the closing state, so the next Enter on the empty field tries the closing again.
        if (!v.FecharVenda()) {
            AtualizarControles();
            CarregarConfiguracaoEtiquetaBalanca();
            CarregarOpcoesVenda();
            return;
        }
        // The data is gathered in a local variable and reaches pendente_ only after the recording
        // has succeeded. An exception before that leaves no pending sale behind, and the lock held
        // by the local copy is released with it.
        TVendaPendente p;
        p.modo = ModoImpressaoCupom;
        p.numero = v.cdsVenda.FieldByName("NUMERO")->AsInteger();
        p.forcarContingencia = FForcarContingenciaOffLine;
        v.VerificarTributacoes();
        // A card, PIX or external promotion asks for an NFC-e; the sale's
        // row says so, so that the next start completes what this run
        // could not.
        if (v.PagamentosExigemNFCe() || v.DadosVenda.PromocaoExterna) p.modo = micNFCe;
        // Decided after the payments have had their say on the mode, and before GravarVenda, as
        // the mark has to be recorded with the sale.
        v.EmitiuCupom = p.modo == micNFCe ? "X" : "N";
        // The NFC-e's lines of additional information are fixed now and
        // recorded with the sale (the next start issues the same document).
        if (auto pedidos = v.PedidosNaVenda.ToStrings())
            for (int k = 0; k < pedidos->Count(); ++k) p.mensagens.push_back(pedidos->Strings(k));
        if (!rtl::Trim(Configuracoes().DocFiscal_Mensagem).empty())
            p.mensagens.push_back(Configuracoes().DocFiscal_Mensagem);
        v.MensagensNFCe = p.mensagens;
        // Held until the sale is complete: another start of the program
        // leaves this sale to this run.
        p.trava = TravarVenda(p.numero);
        TCronometro t;
        if (!v.GravarVenda()) {
            // Nothing was recorded, so the sale is let go at once and not held while the screen is
            // refreshed.
            p.trava.reset();
            AtualizarControles();
            CarregarConfiguracaoEtiquetaBalanca();
            CarregarOpcoesVenda();
            return;
        }
        Log(rtl::Format("GravarVenda [%7.7d]: %ds", {p.numero, static_cast<int>(t.Segundos())}));
        // The steps after the recording are numbered from 5 to 12. Copying the structure shares
        // the lock, which therefore stays held when the local copy goes away.
        p.proximoPasso = 5;
        pendente_ = p;
    } catch (...) {
        EventosApException(std::current_exception());
        // Not recorded: the sale's cards are undone (a recorded sale keeps
        // them for the closing to confirm).
        if (!v.cdsPagamento.IsEmpty()) DesfazerCartoes(*this, v);
        MostrarUltimoItem();
        PrepararNovoItem();
        AtualizarControles();
        CarregarConfiguracaoEtiquetaBalanca();
        CarregarOpcoesVenda();
        return;
    }
    // This call stands outside the try on purpose of order: an error after the recording must not
    // reach the handler above, which would undo the cards of a sale that exists.
    ConcluirVendaGravada();
    AtualizarControles();
    CarregarConfiguracaoEtiquetaBalanca();
    CarregarOpcoesVenda();
}

void TFTelaPrinc::ConcluirVendaGravada() {
    TDMVenda& v = *Venda;
    TVendaPendente& p = pendente_;
    try {
        // The counter is a member of pendente_, so a step that raises leaves its own number there
        // and the next Enter runs that step again: a failure in 10 resumes at 10 without issuing
        // the NFC-e twice. The earlier steps are not repeated, but a failing step may be, so each
        // has to bear a second run.
        for (; p.proximoPasso <= 12; ++p.proximoPasso) {
            if (AntesDoPasso) AntesDoPasso(p.proximoPasso);
            switch (p.proximoPasso) {
            case 5:
                // The local copy is taken from the item rows and must come before step 8 clears
                // the sale.
                if (DMDados) DadosLocais().GravarVenda(p.numero, DMDados->BDDados(), v.cdsItemVenda);
                break;
            case 6: break;   // the receivables were recorded with the sale
            case 7: break;   // the NFC-e's lines were fixed with the recording
            // After this the number, the mode and the additional lines come from pendente_, where
            // they were kept before the sale was cleared.
            case 8: v.LimparVenda(); break;
            case 9:
                if (p.modo == micNFCe) {
                    // The request borrows the consumer's data and the printer by pointer and is
                    // meant for the duration of the call.
                    TPedidoNFCe pedido;
                    pedido.Numero = p.numero;
                    pedido.ForcarContingencia = p.forcarContingencia;
                    pedido.Mensagens = p.mensagens;
                    pedido.Cliente = &v.DadosClienteCupom;
                    pedido.Impressora = ImpressoraCaixa();
                    std::string motivo;
                    try {
                        // A false answer is not a failure of the step: the loop goes on and the
                        // cards are confirmed in step 10. An exception other than the alert below
                        // reaches the outer handler, and step 9 is tried again.
                        if (!EmissorNFCe()->EmitirNFCe(pedido, motivo)) {
                            Log(rtl::Format("EmitirNFCe [%7.7d]: %s", {p.numero, motivo}));
                            // The operator is told; the sale keeps its mark
                            // and the next start issues its NFC-e.
                            if (EmissorNFCe()->Disponivel())
                                ui::MessageDlg(rtl::Format("A NFC-e da venda %d não foi emitida:\r\n%s\r\n\r\nA "
                                                           "emissão será retomada na próxima abertura do PDV.",
                                                           {p.numero, motivo}),
                                               ui::mtError, ui::mbOK);
                        }
                    } catch (const EMsgAlertaItem&) {
                        // Denied: the sale is gone; the alert tells the
                        // operator, its cards are undone (never confirmed
                        // with the next sale) and nothing more is done
                        // for it.
                        EventosApException(std::current_exception());
                        DesfazerCartoes(*this, v);
                        // The state is set here because step 12, which normally does it, is passed
                        // over.
                        EstadoVenda = evVendaFechada;
                        // The loop still adds one, which makes 13 and ends it: steps 10 to 12 do
                        // not run, so the undone cards are not confirmed. The code after the loop
                        // then clears pendente_ as for a finished sale.
                        p.proximoPasso = 12;
                    }
                }
                break;
            case 10:
                // The cards are confirmed only once the NFC-e step is over, so that a denied
                // document can still undo them.
                if (TTEF* tef = TEFExistente(); tef && tef->Habilitado()) {
                    TCronometro tt;
                    tef->ImprimirEConfirmarTransacoesPendentes();
                    Log(rtl::Format("ImprimirEConfirmarTransacoesPendentes [%7.7d]: %ds",
                                    {p.numero, static_cast<int>(tt.Segundos())}));
                }
                break;
            case 11:
                if (Parametros().GetImprimirDuplicataPDV()) DMRelatorio().ImprimirDuplicata(p.numero, false);
                break;
            case 12:
                EstadoVenda = evVendaFechada;
                v.ExcluirPedidosBase();
                break;
            }
        }
    } catch (const std::exception& e) {
        // The sale is recorded: the box names it; Enter goes on from here.
        const std::string texto = rtl::Format(
            "A venda %d foi gravada, mas a etapa seguinte falhou:\r\n%s\r\n\r\nPressione Enter para continuar.",
            {p.numero, std::string(e.what())});
        // The return below skips the clearing of pendente_, so the number, the step and the lock
        // are kept for the next Enter.
        Log(texto);
        ui::MessageDlg(texto, ui::mtError, ui::mbOK);
        return;
    }
    // Emptying the structure releases the sale's lock and sets the number to 0, which lets
    // FinalizarVenda accept a new sale. It comes before the field is made ready for the next item.
    pendente_ = {};
    MostrarUltimoItem();
    PrepararNovoItem();
}

void TFTelaPrinc::CancelarVendaAtual() {
    // The permission is asked outside the try, so an exception raised by its refusal leaves the
    // method before the sale or the screen is touched.
    if (!Usuario.Master && !Usuario.ExcluirVenda)
        VerificarPermissaoSupervisor(&TUsuario::ExcluirVenda, "Cancelar venda", this);
    if (ui::MessageDlg("Pressione OK para confirmar o cancelamento da venda", ui::mtConfirmation,
                       ui::mbOK | ui::mbCancel) == ui::mrOk) {
        try {
            // The sale is cancelled first: if that raises, the state, the list of orders and the
            // card transactions stay as they were and the operator sees the error.
            Venda->CancelarVenda();
            EstadoVenda = evVendaFechada;
            Venda->PedidosNaVenda.LimparLista();
            if (TTEF* tef = TEFExistente(); tef && tef->Habilitado()) {
                tef->REZoTEFD().CancelarTransacoesPendentes();
                tef->SetStatusVenda(stsCancelada);
            }
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    }
    // This part runs whatever the answer was. Text waiting in the product field is lost even when
    // the cancelling is declined.
    MostrarUltimoItem();
    PrepararNovoItem();
    AtualizarControles();
    CarregarConfiguracaoEtiquetaBalanca();
    CarregarOpcoesVenda();
}

void TFTelaPrinc::InserirOrcamentoPedido() {
    if (EstadoVenda == evFechandoVenda) return;
    int numero = 0;
    const bool ok = ModalELiberar<TdlgInserirConjunto>(new TdlgInserirConjunto(this), [&](TdlgInserirConjunto& d, ui::TModalResult) {
                        // The number is copied while the dialogue still exists; after the call
                        // only the local variable may be used.
                        numero = d.Numero();
                    }) == ui::mrOk;
    // The chosen set is checked in before a sale is opened, so a refusal does not leave an empty
    // sale behind. A sale already open receives the items in addition to its own.
    if (!ok || !Venda->InserirConjunto(numero)) return;
    if (!Venda->VendaAberta() && !NovaVenda()) return;
    EstadoVenda = evLancandoItens;
    // A quantity waiting in the field applies to the whole set: "3*" passes 3 to the loading. An
    // invalid one raises after the sale has been opened.
    LerQuantidadeDigitada();
    Venda->CarregarConjuntoParaVendaAtual(FQuantidade);
    MostrarUltimoItem();
    PrepararNovoItem();
    AtualizarControles();
}

void TFTelaPrinc::EmitirSegundaVia() {
    if (EstadoVenda == evFechandoVenda) return;
    // The permission comes before the window is shown, and the supervisor's code is kept for what
    // follows.
    CodSupervisorVenda = VerificarPermissaoSupervisor(&TUsuario::PDV_Emitir2viaDocFiscal,
                                                      "Emitir 2ª via de documento fiscal no PDV", this);
    if (!Venda) return;
    int numero = 0;
    ModalELiberar<TFormEmitir2ViaCupom>(new TFormEmitir2ViaCupom(this, *Venda),
                                        [&](TFormEmitir2ViaCupom& f, ui::TModalResult r) {
                                            if (r == ui::mrOk) numero = f.NumPedido();
                                        });
    // A cancelled window leaves the number at 0 and nothing is issued. While no NFC-e module is
    // registered the call raises, and the error goes to the caller.
    if (numero > 0) EmissorNFCe()->ReemitirNFCe(numero);
}

void TFTelaPrinc::ExcluirItem() {
    db::TDataSet& i = Venda->cdsItemVenda;
    if (!i.Active() || i.IsEmpty()) return;
    // The last item is offered as the answer, so confirming the dialogue at once removes the item
    // just entered.
    i.Last();
    std::string texto = i.FieldByName("ITEM")->AsString();
    if (!ui::InputQuery("Excluir item", "Informe o número do item a excluir:", texto)) return;
    // Nothing answered excludes nothing; a text that is no item's number is
    // refused naming it.
    if (rtl::Trim(texto).empty()) return;
    const int numero = rtl::KeyedToInt(texto, "Item");
    // One number may stand for several rows. The list is complete before the first exclusion, so
    // removing rows does not disturb the loop.
    for (int item : Venda->CarregarListaItensCancelar(numero)) Venda->ExcluirItemVenda(item);
    MostrarUltimoItem();
    AtualizarControles();
}

bool TFTelaPrinc::MostrarPagamento(bool permitirDesconto) {
    auto* f = new TFFecharVenda(this, *Venda);
    f->SetHabilitarDesconto(permitirDesconto);
    // Keys of the payment window are passed on to this screen's key table, so its function keys
    // answer there too. The handler holds this screen's pointer, which is valid as the window runs
    // modally over it.
    f->TeclaTelaVenda = [this](ui::TKey& k, ui::TShiftState s) { FormKeyDown(k, s); };
    return ModalELiberar(f) == ui::mrOk;
}

bool TFTelaPrinc::FormCloseQuery() {
    // The question is repeated while a sale is open, because CancelarVendaAtual can return without
    // having cancelled, either declined in its own confirmation or after an error. The way out is
    // a cancelled sale or a No, which keeps the program running.
    while (Venda && Venda->VendaAberta()) {
        if (ui::MessageDlg("Há uma venda aberta. Deseja cancelá-la?", ui::mtConfirmation, ui::mbYesNo) != ui::mrYes) {
            if (EDProduto->CanFocus()) EDProduto->SetFocus();
            return false;
        }
        CancelarVendaAtual();
    }
    // Reached only when no sale is open. Any answer but Yes returns the operator to the product
    // field.
    if (ui::MessageDlg("Confirma a saída do sistema?", ui::mtConfirmation, ui::mbYesNo) == ui::mrYes) return true;
    if (EDProduto->CanFocus()) EDProduto->SetFocus();
    return false;
}

}  // namespace quarv::pdv
