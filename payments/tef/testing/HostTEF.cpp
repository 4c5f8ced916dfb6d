#include "payments/tef/testing/HostTEF.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef::teste {

void PrepararTEFTeste(TREZoTEFD& tef, const std::string& pasta, rtl::TDateTime& agora) {
    tef.SetPathBackup(pasta + "/backup");
    tef.SetEsperaSleep(10);
    tef.ProcessarMensagens = nullptr;
    tef.Agora = [&agora] { return agora; };
    tef.Dormir = [&agora](int ms) { agora = rtl::IncMilliSecond(agora, ms); };
}

THostTEF::THostTEF(TREZoTEFD& tef) : Impressora(1, 48), tef_(tef) {
    Impressora.Iniciar();
    printer_.SetModelo(dev::ppEscPosEpson);
    printer_.Porta = Impressora.NomePorta();
    printer_.Ativar();

    tef.OnExibeMsg = [this](TREZoTEFDOperacaoMensagem op, const std::string& msg, int& resultado) {
        Chamadas.push_back(std::string("Msg ") + NomeOperacaoMensagem(op) + (msg.empty() ? "" : " " + msg));
        if (op == opmYesNo) {
            Mensagens.push_back(msg);
            resultado = RespostaPadrao;
            if (!Respostas.empty()) {
                resultado = Respostas.front();
                Respostas.pop_front();
            }
        } else if (op == opmOK) {
            Mensagens.push_back(msg);
            resultado = TEFmrOK;
        }
    };
    tef.OnAguardaResp = [this](const std::string& arquivo, int segundos, bool& interromper) {
        if (AoAguardar) AoAguardar(arquivo, segundos, interromper);
    };
    tef.OnComandaECF = [this](TREZoTEFDOperacaoECF op, TREZoTEFDResp&, int& retorno) {
        Chamadas.push_back(std::string("ECF ") + NomeOperacaoECF(op));
        switch (op) {
        case opeAbreGerencial: Estado = "G"; break;
        case opeSubTotalizaCupom:
            if (Estado == "V") Estado = "P";
            break;
        case opeFechaGerencial:
        case opeFechaCupom:
        case opeFechaVinculado: Estado = "L"; break;
        case opeCancelaCupom:
            Estado = "L";
            SubTotal = 0;
            break;
        case opePulaLinhas: printer_.Imprimir("</lf>"); break;
        default: break;
        }
        retorno = 1;
    };
    tef.OnComandaECFSubtotaliza = [this](double desconto, int& retorno) {
        Chamadas.push_back("Subtotaliza " + rtl::FormatFloat("0.00", desconto));
        SubTotal = rtl::SimpleRoundTo(SubTotal + desconto, -2);
        if (Estado == "V") Estado = "P";
        retorno = 1;
    };
    tef.OnComandaECFPagamento = [this](const std::string& indice, double valor, int& retorno) {
        Chamadas.push_back("Pagamento " + indice + " " + rtl::FormatFloat("0.00", valor));
        SubTotal = rtl::SimpleRoundTo(SubTotal - valor, -2);
        retorno = 1;
    };
    tef.OnComandaECFAbreVinculado = [this](const std::string& coo, const std::string& indice, double valor,
                                           int& retorno) {
        Chamadas.push_back("AbreVinculado " + coo + " " + indice + " " + rtl::FormatFloat("0.00", valor));
        Estado = "C";
        retorno = 1;
    };
    tef.OnComandaECFImprimeVia = [this](TREZoTEFDTipoRelatorio tipo, int via, const std::string& imagem,
                                        int& retorno) {
        Chamadas.push_back(std::string("Via ") + (tipo == trGerencial ? "trGerencial " : "trVinculado ") +
                           std::to_string(via));
        if (FalharImpressoes > 0) {
            --FalharImpressoes;
            retorno = 0;
            return;
        }
        std::vector<std::string> linhas = rtl::SplitString(rtl::StringReplace(imagem, "\r\n", "\n", rtl::rfReplaceAll), "\n");
        if (!linhas.empty() && linhas.back().empty()) linhas.pop_back();
        printer_.ImprimirRelatorio(linhas, 1, true);
        ++impressos_;
        retorno = 1;
    };
    tef.OnInfoECF = [this](TREZoTEFDInfoECF op, std::string& retorno) {
        switch (op) {
        case ineEstadoECF: retorno = Estado; break;
        case ineSubTotal: retorno = rtl::FormatFloat("0.00", SubTotal); break;
        case ineTotalAPagar: retorno = rtl::FormatFloat("0.00", TotalAPagar); break;
        }
    };
    tef.OnGravarLog = [this](TREZoTEFDTipo, const std::string& linha, bool& tratado) {
        Log.push_back(linha);
        tratado = true;
    };
    tef.OnBloqueiaMouseTeclado = [this](bool bloqueia, bool& tratado) {
        Chamadas.push_back(std::string("Bloqueia ") + (bloqueia ? "SIM" : "NAO"));
        tratado = true;
    };
    tef.OnRestauraFocoAplicacao = [](bool& tratado) { tratado = true; };
    tef.OnLimpaTeclado = [](bool& tratado) { tratado = true; };
}

THostTEF::~THostTEF() {
    tef_.OnExibeMsg = nullptr;
    tef_.OnAguardaResp = nullptr;
    tef_.OnComandaECF = nullptr;
    tef_.OnComandaECFSubtotaliza = nullptr;
    tef_.OnComandaECFPagamento = nullptr;
    tef_.OnComandaECFAbreVinculado = nullptr;
    tef_.OnComandaECFImprimeVia = nullptr;
    tef_.OnInfoECF = nullptr;
    tef_.OnGravarLog = nullptr;
    tef_.OnBloqueiaMouseTeclado = nullptr;
    Impressora.Parar();
}

int THostTEF::Contar(const std::string& prefixo) const {
    int n = 0;
    for (const std::string& c : Chamadas)
        if (c.starts_with(prefixo)) ++n;
    return n;
}

void THostTEF::SalvarComprovantes(const std::string& pasta, const std::string& prefixo) {
    Impressora.EsperarCupons(static_cast<size_t>(impressos_));
    Impressora.SalvarCupons(pasta, prefixo);
}

}  // namespace quarv::tef::teste
