#include "payments/tef/TEFD.h"

#include <fstream>

#include "common/Funcoes.h"
#include "payments/tef/CliSiTef.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

const char* NomeTipoTEF(TREZoTEFDTipo tipo) {
    static const char* const nomes[] = {
        "gpNenhum",     "gpTefDial",    "gpTefDisc",     "gpHiperTef",     "gpCliSiTef",        "gpTefGpu",
        "gpVeSPague",   "gpBanese",     "gpTefAuttar",   "gpGoodCard",     "gpFoxWin",          "gpCliDTEF",
        "gpPetrocard",  "gpCrediShop",  "gpTicketCar",   "gpConvCard",     "gpCappta",          "gpPayGo",
        "gpPayGoWeb",   "gpCliSiTefModular", "gpTefDirecao", "gpTefDialScopeGetcard", "gpTefElgin"};
    const int i = static_cast<int>(tipo);
    return i >= 0 && i < static_cast<int>(std::size(nomes)) ? nomes[i] : "?";
}

const char* NomeOperacaoECF(TREZoTEFDOperacaoECF operacao) {
    static const char* const nomes[] = {"opeAbreGerencial",    "opeFechaGerencial", "opePulaLinhas",
                                        "opeSubTotalizaCupom", "opeFechaCupom",     "opeFechaVinculado",
                                        "opeCancelaCupom",     "opeImprimePagamentos"};
    const int i = static_cast<int>(operacao);
    return i >= 0 && i < static_cast<int>(std::size(nomes)) ? nomes[i] : "?";
}

void TREZoTEFDIdentificacao::SetNomeAplicacao(const std::string& v) { nomeAplicacao_ = rtl::Trim(v); }
void TREZoTEFDIdentificacao::SetVersaoAplicacao(const std::string& v) { versaoAplicacao_ = rtl::Trim(v); }
void TREZoTEFDIdentificacao::SetSoftwareHouse(const std::string& v) { softwareHouse_ = rtl::Trim(v); }
void TREZoTEFDIdentificacao::SetRazaoSocial(const std::string& v) { razaoSocial_ = rtl::Trim(v); }
void TREZoTEFDIdentificacao::SetRegistroCertificacao(const std::string& v) { registroCertificacao_ = rtl::Trim(v); }

std::string LinhaLogTEF(const std::string& texto) {
    return "-- " + rtl::FormatDateTime("dd/mm hh:nn:ss:zzz", rtl::Now()) + " - " + texto;
}

TREZoTEFD::TREZoTEFD() : cliSiTef_(std::make_unique<TREZoTEFDCliSiTef>(*this)) {}

TREZoTEFD::~TREZoTEFD() {
    try {
        if (cliSiTef_->Inicializado()) cliSiTef_->DesInicializar();
    } catch (...) {
    }
}

void TREZoTEFD::SetGPAtual(TREZoTEFDTipo gp) {
    if (gp != gpNenhum && gp != gpCliSiTef)
        throw EREZoTEFDErro(std::string("Gerenciador Padrão ") + NomeTipoTEF(gp) + " não disponível nesta versão");
    gpAtual_ = gp;
}

void TREZoTEFD::VerificarEventos(TREZoTEFDTipo gp) const {
    auto falta = [](const char* evento) {
        return EREZoTEFDErro(std::string("Evento \"") + evento + "\" não programado");
    };
    if (!OnExibeMsg) throw falta("OnExibeMsg");
    if (!OnComandaECF) throw falta("OnComandaECF");
    if (gp == gpCliSiTef && !OnAguardaResp) throw falta("OnAguardaResp");
    if (!OnComandaECFAbreVinculado) throw falta("OnComandaECFAbreVinculado");
    if (!OnComandaECFImprimeVia) throw falta("OnComandaECFImprimeVia");
    if (!OnInfoECF) throw falta("OnInfoECF");
}

void TREZoTEFD::Inicializar(TREZoTEFDTipo GP) {
    VerificarEventos(GP);
    std::string pasta = rtl::Trim(PathBackup);
    if (pasta.empty()) pasta = PastaAplicacao() + "TEF";
    while (pasta.size() > 1 && (pasta.back() == '/' || pasta.back() == '\\')) pasta.pop_back();
    PathBackup = pasta;
    rtl::ForceDirectories(pasta);
    if (!rtl::DirectoryExists(pasta)) throw EREZoTEFDErro("Diretório de Backup não existente:\r\n" + pasta);
    if (GP != gpNenhum) SetGPAtual(GP);
    // Only the CliSiTef provider is here: gpNenhum initialises it when enabled.
    if (GP == gpNenhum && !cliSiTef_->Habilitado) return;
    try {
        cliSiTef_->Inicializar();
        cliSiTef_->Habilitado = true;
    } catch (...) {
        try {
            cliSiTef_->DesInicializar();
        } catch (...) {
        }
        throw;
    }
}

void TREZoTEFD::DesInicializar(TREZoTEFDTipo GP) {
    if (GP != gpNenhum) SetGPAtual(GP);
    cliSiTef_->DesInicializar();
}

bool TREZoTEFD::Inicializado(TREZoTEFDTipo GP) {
    if (GP != gpNenhum) SetGPAtual(GP);
    return gpAtual_ == gpCliSiTef && cliSiTef_->Inicializado();
}

void TREZoTEFD::ExibirMensagemPinPad(const std::string& MsgPinPad) {
    if (gpAtual_ != gpCliSiTef)
        throw EREZoTEFDErro(std::string("ExibirMensagemPinPad não disponível para: TREZoTEFD") +
                            (NomeTipoTEF(gpAtual_) + 2));   // the provider's class
    cliSiTef_->ExibirMensagemPinPad(MsgPinPad);
}

void TREZoTEFD::GravarLog(TREZoTEFDTipo gp, const std::string& linha) {
    bool tratado = false;
    if (OnGravarLog) OnGravarLog(gp, linha, tratado);
    if (tratado || rtl::Trim(ArqLOG).empty()) return;
    std::ofstream arquivo(ArqLOG, std::ios::app | std::ios::binary);
    if (arquivo) arquivo << LinhaLogTEF(linha) << "\r\n";   // a log that cannot be written is left alone
}

}  // namespace quarv::tef
