#include "payments/tef/CliSiTef.h"

#include "common/Funcoes.h"
#include "payments/tef/TEFD.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

namespace {

// The exports, in the order their addresses are kept.
constexpr const char* Exportacoes[] = {
    "ConfiguraIntSiTefInterativoEx", "IniciaFuncaoSiTefInterativo",  "ContinuaFuncaoSiTefInterativo",
    "FinalizaFuncaoSiTefInterativo", "EscreveMensagemPermanentePinPad", "ObtemQuantidadeTransacoesPendentes",
    "EnviaRecebeSiTefDireto",        "ValidaCampoCodigoEmBarras",     "VerificaPresencaPinPad",
    "ObtemDadoPinPadDiretoEx",       "LeDigitoPinPad"};
enum { xConfigura = 0, xEscreveMensagem = 4, xVerificaPresenca = 8 };

using TConfigura = int32_t (*)(const char*, const char*, const char*, int16_t, const char*);
using TEscreveMensagem = int32_t (*)(const char*);
using TVerificaPresenca = int32_t (*)();

// Texts reach the library in the 8-bit code page of its platform.
std::string Ansi(const std::string& s) { return rtl::FromUtf8(s, rtl::TEncoding::Windows1252); }

}  // namespace

TREZoTEFCliSiTefAPI::TREZoTEFCliSiTefAPI() : enderecos_(std::size(Exportacoes), nullptr) {}

TREZoTEFCliSiTefAPI::~TREZoTEFCliSiTefAPI() { Descarregar(); }

std::string TREZoTEFCliSiTefAPI::NomeCompleto() const {
    std::string pasta = rtl::Trim(PathDLL);
    if (pasta.empty()) {
        // As the system's own search would: the program's folder first.
        const std::string local = PastaAplicacao() + NomeBiblioteca;
        return rtl::FileExists(local) ? local : std::string(NomeBiblioteca);
    }
    if (pasta.back() != '/' && pasta.back() != '\\') pasta += '/';
    return pasta + NomeBiblioteca;
}

void TREZoTEFCliSiTefAPI::SetInicializada(bool valor) {
    if (valor) Carregar();
    else Descarregar();
}

void TREZoTEFCliSiTefAPI::Carregar() {
    if (inicializada_) return;
    for (size_t i = 0; i < enderecos_.size(); ++i) {
        if (enderecos_[i]) continue;
        if (biblioteca_.Carregar(NomeCompleto())) enderecos_[i] = biblioteca_.Endereco(Exportacoes[i]);
        if (!enderecos_[i])
            throw EREZoTEFErro(std::string("Erro ao carregar a função:") + Exportacoes[i] + " de: " + NomeBiblioteca);
    }
    inicializada_ = true;
}

void TREZoTEFCliSiTefAPI::Descarregar() {
    if (!inicializada_ && !biblioteca_.Carregada()) return;
    biblioteca_.Descarregar();
    std::fill(enderecos_.begin(), enderecos_.end(), nullptr);
    inicializada_ = false;
}

int32_t TREZoTEFCliSiTefAPI::ConfiguraIntSiTefInterativo(const std::string& pEnderecoIP, const std::string& pCodigoLoja,
                                                         const std::string& pNumeroTerminal, int16_t ConfiguraResultado,
                                                         const std::string& pParametrosAdicionais) {
    Carregar();
    auto f = reinterpret_cast<TConfigura>(enderecos_[xConfigura]);
    if (!f) return -1;
    return f(Ansi(pEnderecoIP).c_str(), Ansi(pCodigoLoja).c_str(), Ansi(pNumeroTerminal).c_str(), ConfiguraResultado,
             Ansi(pParametrosAdicionais).c_str());
}

int32_t TREZoTEFCliSiTefAPI::DefineMensagemPermanentePinPad(const std::string& Mensagem) {
    Carregar();
    auto f = reinterpret_cast<TEscreveMensagem>(enderecos_[xEscreveMensagem]);
    if (!f) return -1;
    return f(Ansi(Mensagem).c_str());
}

bool TREZoTEFCliSiTefAPI::VerificaPresencaPinPad() {
    Carregar();
    auto f = reinterpret_cast<TVerificaPresenca>(enderecos_[xVerificaPresenca]);
    return f && f() == 1;
}

std::string TREZoTEFCliSiTefAPI::TraduzirErroInicializacao(int32_t Sts) {
    switch (Sts) {
    case 1: return "Endereço IP inválido ou não resolvido";
    case 2: return "Código da loja inválido";
    case 3: return "Código de terminal inválido";
    case 6: return "Erro na inicialização do TCP/IP";
    case 7: return "Falta de memória";
    case 8: return "Não encontrou a CliSiTef ou ela está com problemas";
    case 10:
        return "Erro de acesso na pasta CliSiTef (possível falta de permissão para escrita) \r\n"
               "ou o PinPad não está devidamente configurado no arquivo CliSiTef.ini \r\n"
               "ou parâmetros IdLoja e IdTerminal inválidos";
    case 11: return "Dados inválidos passados pela automação.";
    case 12: return "Modo seguro não ativo (possível falta de configuração no servidor SiTef do arquivo .cha).";
    case 13: return "Caminho da DLL inválido (o caminho completo das bibliotecas está muito grande).";
    default: return {};
    }
}

std::string TREZoTEFCliSiTefAPI::TraduzirErroTransacao(int32_t Sts) {
    switch (Sts) {
    case 0: return {};
    case -1: return "Módulo não inicializado";
    case -2: return "Operação cancelada pelo operador";
    case -3: return "Fornecido um código de função inválido";
    case -4: return "Falta de memória para rodar a função";
    case -5: return "Sem comunicação com o SiTef";
    case -6: return "Operação cancelada pelo usuário no PinPad";
    case -8: return "A CliSiTef não possui a implementação da função necessária, provavelmente está desatualizada";
    case -9:
        return "A automação chamou a rotina ContinuaFuncaoSiTefInterativo sem antes iniciar uma função iterativa";
    case -10: return "Algum parâmetro obrigatório não foi passado pela automação comercial";
    case -12:
        return "Erro na execução da rotina iterativa. Provavelmente o processo iterativo anterior não foi executado "
               "até o final";
    case -13: return "Documento fiscal não encontrado nos registros da CliSiTef.";
    case -15: return "Operação cancelada pela automação comercial";
    case -20: return "Parâmetro inválido passado para a função";
    case -21: return "Utilizada uma palavra proibida, por exemplo SENHA, para coletar dados em aberto no pinpad.";
    case -25: return "Erro no Correspondente Bancário: Deve realizar sangria.";
    case -30: return "Erro de acesso a arquivo";
    case -40: return "Transação negada pelo SiTef";
    case -41: return "Dados inválidos";
    case -43: return "Problema na execução de alguma das rotinas no pinpad";
    case -50: return "Transação não segura";
    case -100: return "Result interno do módulo";
    default:
        return Sts < 0 ? "Erros detectados internamente pela rotina (" + std::to_string(Sts) + ")"
                       : "Negada pelo autorizador (" + std::to_string(Sts) + ")";
    }
}

// ---- The provider ------------------------------------------------------------------

TREZoTEFDCliSiTef::TREZoTEFDCliSiTef(TREZoTEFD& dono) : TREZoTEFDClass(dono) {
    SetTipo(gpCliSiTef);
    SetName("CliSiTef", "TREZoTEFDCliSiTef");
}

bool TREZoTEFDCliSiTef::RegraAutomacaoCielo() const {
    return !Owner().Identificacao.SoftwareHouse().empty() && static_cast<bool>(Owner().OnComandaECFSubtotaliza) &&
           !Owner().AutoEfetuarPagamento();
}

namespace {
// The value of a "Name=value" line; npos when the name is absent.
size_t LinhaDoNome(const std::vector<std::string>& linhas, const std::string& nome) {
    for (size_t i = 0; i < linhas.size(); ++i) {
        const size_t igual = linhas[i].find('=');
        if (igual != std::string::npos && rtl::SameText(rtl::Trim(linhas[i].substr(0, igual)), nome)) return i;
    }
    return std::string::npos;
}
}  // namespace

std::string TREZoTEFDCliSiTef::TextoParametros() const {
    std::string texto;
    for (const std::string& l : ParametrosAdicionais) {
        if (!texto.empty()) texto += ';';
        texto += l;
    }
    texto = rtl::Trim(texto);
    if (!texto.empty()) texto = "[" + texto + "]";
    if (!CNPJEstabelecimento.empty() && !CNPJSoftwareHouse.empty()) {
        if (!texto.empty()) texto += ';';
        texto += "[ParmsClient=1=" + CNPJEstabelecimento + ";2=" + CNPJSoftwareHouse + "]";
    }
    return texto;
}

void TREZoTEFDCliSiTef::Inicializar() {
    if (Inicializado()) return;
    if (!OnExibeMenu) throw EREZoTEFDErro("Evento \"OnExibeMenu\" não programado");
    if (!OnObtemCampo) throw EREZoTEFDErro("Evento \"OnObtemCampo\" não programado");
    api_.SetInicializada(true);
    if (PortaPinPad > 0) {
        const std::string linha = "PortaPinPad=" + std::to_string(PortaPinPad);
        const size_t i = LinhaDoNome(ParametrosAdicionais, "PortaPinPad");
        if (i == std::string::npos) ParametrosAdicionais.push_back(linha);
        else ParametrosAdicionais[i] = linha;
    }
    if (LinhaDoNome(ParametrosAdicionais, "VersaoAutomacaoCielo") == std::string::npos && RegraAutomacaoCielo()) {
        std::string casa = Owner().Identificacao.SoftwareHouse();
        casa = rtl::Copy(casa, 1, 8);
        while (rtl::Length(casa) < 8) casa += ' ';
        ParametrosAdicionais.push_back("VersaoAutomacaoCielo=" + casa + "10");
    }
    const std::string parametros = TextoParametros();
    GravaLog("*** ConfiguraIntSiTefInterativoEx. EnderecoIP: " + EnderecoIP + " CodigoLoja: " + CodigoLoja +
             " NumeroTerminal: " + NumeroTerminal + " Resultado: 0" + " ParametrosAdicionais: " + parametros);
    const int32_t sts = api_.ConfiguraIntSiTefInterativo(EnderecoIP, CodigoLoja, NumeroTerminal, 0, parametros);
    const std::string erro = TREZoTEFCliSiTefAPI::TraduzirErroInicializacao(sts);
    if (!erro.empty()) throw EREZoTEFDErro(erro);
    GravaLog("TEFCliSiTef Inicializado CliSiTEF");
    MarcarInicializado(true);
}

void TREZoTEFDCliSiTef::DesInicializar() {
    api_.SetInicializada(false);
    TREZoTEFDClass::DesInicializar();
}

void TREZoTEFDCliSiTef::IniciarRequisicao(const std::string& AHeader, int) {
    throw EREZoTEFDErro("Operação " + AHeader + " do TEF CliSiTef não disponível nesta versão");
}

void TREZoTEFDCliSiTef::AtivarGP() { throw EREZoTEFDErro("CliSiTef não pode ser ativado localmente"); }

void TREZoTEFDCliSiTef::ExibirMensagemPinPad(const std::string& MsgPinPad) {
    GravaLog("DefineMensagemPermanentePinPad: " + MsgPinPad);
    const int32_t sts = api_.DefineMensagemPermanentePinPad(MsgPinPad);
    if (sts != 0) {
        const std::string erro = TREZoTEFCliSiTefAPI::TraduzirErroTransacao(sts);
        if (!erro.empty()) throw EREZoTEFDErro(erro);
    }
}

}  // namespace quarv::tef
