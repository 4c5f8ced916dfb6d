#include "pos/uTEFClass.h"

#include <chrono>
#include <thread>

#include "common/Funcoes.h"
#include "payments/tef/CliSiTef.h"
#include "payments/tef/TEFD.h"
#include "platform/devices/PosPrinter.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "pos/Configuracoes.h"
#include "pos/DMVenda.h"
#include "pos/Dados.h"
#include "pos/MsgAlertaForm.h"
#include "pos/RelatorioDM.h"

namespace quarv::pdv {

using namespace quarv::tef;

namespace {

std::unique_ptr<TTEF>& InstanciaTEF() {
    static std::unique_ptr<TTEF> t;
    return t;
}

void LogTEF(const std::string& texto) {
    if (DMDados) DMDados->GravarLog(texto);
}

// The terminal's receipt printer: a model value of 255 is none (the
// graphic printer).
bool TemImpressora() { return Configuracoes().INF_Modelo != ModeloImpressoraGrafico; }

// The messages whose alert a supervisor must close.
bool MensagemRetencao(const std::string& m) {
    return m == "Transação T.E.F. não efetuada.\r\nFavor reter o Cupom" ||
           m == "Transação não efetuada.\r\nFavor reter o Cupom";
}

}  // namespace

TTEF::TTEF(TProvedorTEF AProvedorTEF, dev::TREZoPosPrinter* APosPrinter) {
    impressoraValida_ = false;
    SetPosPrinter(APosPrinter);
    tefd_ = std::make_unique<TREZoTEFD>();
    provedor_ = AProvedorTEF;
    SetStatusVenda(stsLivre);
    LigarEventos();
}

TTEF::~TTEF() = default;

void TTEF::Inicializar() {
    TParametros& p = Parametros();
    habilitarDigitado_ = p.GetHabilitarDigitado();
    omitirMenu_ = p.GetOmitirMenu();
    const TConfiguracoes& c = Configuracoes();
    tefd_->Identificacao.SetNomeAplicacao("PDVQUARV");
    tefd_->Identificacao.SetRazaoSocial(c.ReadString("TEF", "RazaoSocialSoftwareHouse", ""));
    tefd_->Identificacao.SetSoftwareHouse(c.ReadString("TEF", "SoftwareHouse", ""));
    tefd_->Identificacao.SetRegistroCertificacao("");
    tefd_->Identificacao.SetVersaoAplicacao(LerVersaoArquivo({}).ProductVersion);
    if (provedor_ != tefCliSiTef) return;
    TREZoTEFDCliSiTef& s = tefd_->TEFCliSiTef();
    s.CNPJEstabelecimento = rtl::SomenteNumeros(p.GetCNPJCPF());
    s.CNPJSoftwareHouse = rtl::SomenteNumeros(c.ReadString("TEF", "CNPJSoftwareHouse", ""));
    s.NumeroTerminal = rtl::Format("CS%6.6d", {c.DocFiscal_NumCaixa});
    s.EnderecoIP = rtl::Trim(p.GetNomeServidorTEF());
    // The store code is a number written with eight digits.
    const std::string loja = rtl::Trim(p.GetCodigoLojaTEF());
    s.CodigoLoja = rtl::Format("%8.8d", {loja.empty() ? 0 : rtl::StrToInt(loja)});
    s.PortaPinPad = c.Pinpad_Porta;
    s.Restricoes = p.GetCieloPremia() ? "{TipoTratamento=4}" : "0";
    tefd_->SetAutoEfetuarPagamento(false);
    tefd_->SetAutoFinalizarCupom(false);
    tefd_->ImprimirViaClienteReduzida = true;
    tefd_->ConfirmarAntesDosComprovantes = true;
    tefd_->SetArqLOG(PastaAplicacao() + "Log/CliSiTef-" + rtl::FormatDateTime("yyyy-mm-dd", rtl::Now()) + ".log");
    tempoDeEspera_ = 0;
    tefd_->Inicializar(gpCliSiTef);
}

bool TTEF::Habilitado() const { return !Configuracoes().DesativarTEF && provedor_ != tefNenhum; }

void TTEF::SetStatusVenda(TStatusVenda s) {
    status_ = s;
    if (s == stsLivre || s == stsIniciada || s == stsCancelada || s == stsFinalizada) desconto_ = rtl::Currency();
}

std::string TTEF::VerificarImpressora() {
    if (!posPrinter_) return {};
    try {
        const dev::TREZoPosPrinterStatus st = posPrinter_->LerStatusImpressora();
        if (st & dev::stTampaAberta) return "com tampa aberta";
        if (st & dev::stSemPapel) return "sem papel";
        if (st & dev::stOffLine) return "desligada";
        if (st & dev::stErro) return "em erro";
        return {};   // a port that cannot answer (no serial link) is not a fault
    } catch (const std::exception& e) {
        return e.what();
    }
}

void TTEF::SetPosPrinter(dev::TREZoPosPrinter* p) {
    posPrinter_ = p;
    impressoraValida_ = false;
    if (!Configuracoes().TEF_ValidarStatusImpressora || !posPrinter_ || provedor_ == tefNenhum) return;
    const std::string motivo = VerificarImpressora();
    if (!motivo.empty()) throw EMsgAlertaItem("Erro ao inicializar a impressora: " + motivo);
}

void TTEF::ExibirMensagemNoPinPad(const std::string& AMsg) {
    if (provedor_ == tefNenhum) return;
    tefd_->ExibirMensagemPinPad(AMsg);
}

void TTEF::ImprimirTexto(const std::string& texto) {
    if (!posPrinter_ || Configuracoes().GetINF_IsModeloGrafico()) return;
    posPrinter_->Imprimir(texto);
}

void TTEF::LigarEventos() {
    TREZoTEFD& t = *tefd_;
    t.OnAguardaResp = [this](const std::string& arquivo, int segundos, bool& interromper) {
        if (CanceladoPeloOperador) {
            CanceladoPeloOperador = false;
            interromper = true;
        }
        if (arquivo == "23") {
            SetStatusVenda(stsAguardandoTEF);
            LogTEF("Aguardando Resposta do Pinpad.  Pressione <ESC> para Cancelar");
        } else if (segundos != tempoDeEspera_) {
            tempoDeEspera_ = segundos;
            LogTEF("Aguardando: " + arquivo + " " + std::to_string(segundos));
        }
        ui::Application().ProcessMessages();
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
                if (status_ == stsOperacaoTEF) SetStatusVenda(stsFinalizada);
                break;
            case opeSubTotalizaCupom:
                if (status_ == stsIniciada) SetStatusVenda(stsEmPagamento);
                break;
            case opeCancelaCupom:
                LogTEF("- CancelarVenda");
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
    t.OnComandaECFPagamento = [](const std::string&, double, int& retorno) { retorno = 1; };
    t.OnComandaECFSubtotaliza = [this](double, int&) {
        if (status_ == stsIniciada) SetStatusVenda(stsEmPagamento);
    };
    t.OnComandaECFImprimeVia = [this](TREZoTEFDTipoRelatorio, int via, const std::string& imagem, int& retorno) {
        try {
            const bool conferir = Configuracoes().TEF_ValidarStatusImpressora;
            bool semLigacao = false;
            if (TemImpressora() && posPrinter_) {
                semLigacao = (posPrinter_->LerStatusImpressora() & dev::stSemResposta) != 0;
                ImprimirTexto(imagem + (via > 1 ? "</lf>" : "") + "</corte>");
            } else {
                DMRelatorio().Imprimir(rtl::SplitString(imagem, "\n"), false);
                semLigacao = true;
            }
            retorno = 1;
            if (conferir && semLigacao &&
                ui::MessageDlg("Imprimiu o comprovante do TEF?", ui::mtConfirmation, ui::mbYesNo, ui::mbYes) != ui::mrYes)
                retorno = 0;
        } catch (...) {
            retorno = 0;
        }
    };
    t.OnExibeMsg = [](TREZoTEFDOperacaoMensagem op, const std::string& msg, int& resultado) {
        switch (op) {
        case opmOK:
            TFormMsgAlerta::Exibir(msg, nullptr, MensagemRetencao(msg));
            resultado = TEFmrOK;
            break;
        case opmYesNo:
            resultado = ui::MessageDlg(msg, ui::mtConfirmation, ui::mbYesNo, ui::mbYes) == ui::mrYes ? TEFmrYes : TEFmrNo;
            break;
        case opmExibirMsgOperador:
        case opmDestaqueVia: LogTEF(msg); break;   // the status window comes with the card payment
        default: break;
        }
    };
    t.OnExibeQRCode = [](const std::string&) {};
    t.OnGravarLog = [](TREZoTEFDTipo, const std::string& linha, bool& tratado) {
        LogTEF(linha);
        tratado = false;
    };
    t.OnInfoECF = [this](TREZoTEFDInfoECF op, std::string& retorno) {
        switch (op) {
        case ineSubTotal: retorno = rtl::FormatCurr("0.00", SubTotal); break;
        case ineEstadoECF:
            retorno = status_ == stsIniciada ? "V" : status_ == stsEmPagamento ? "P" : "L";
            break;
        case ineTotalAPagar: retorno = rtl::FormatCurr("0.00", ValorPagoVenda); break;
        }
    };
    // The operator's prompts come with the card payment; until then the
    // provider's questions are answered as cancelled.
    t.TEFCliSiTef().OnExibeMenu = [](const std::string&, const std::vector<std::string>&, int& item, bool& voltar) {
        item = -1;
        voltar = false;
    };
    t.TEFCliSiTef().OnObtemCampo = [](const std::string&, int, int, int, TREZoTEFDCliSiTefOperacaoCampo, std::string&, bool& digitado, bool& voltar) {
        digitado = false;
        voltar = false;
    };
}

TTEF& ObterTEF() {
    if (!InstanciaTEF()) {
        TProvedorTEF provedor = tefNenhum;
        try {
            provedor = Parametros().GetProvedorTEF();
        } catch (const rtl::Exception&) {
        }
        InstanciaTEF() = std::make_unique<TTEF>(provedor, nullptr);
        InstanciaTEF()->Inicializar();
    }
    return *InstanciaTEF();
}

TTEF* TEFExistente() { return InstanciaTEF().get(); }

void LiberarTEF() { InstanciaTEF().reset(); }

}  // namespace quarv::pdv
