/*
 * Carries out card-payment operations for a host application by handing them to one current
 * provider, picked from a list that the constructor fills. Operations such as CRT and CNF go
 * straight to that provider, and a call that names another provider switches to it first and
 * leaves it selected. Printing, messages, keyboard blocking and focus go the other way, out to the
 * host through its On... callbacks; a printer command that the host does not handle, or reports as
 * failed, becomes an EREZoTEFDECF. The required callbacks must be assigned before Inicializar,
 * which checks them before starting a provider. Log lines written here go through GravarLog, which
 * masks card numbers first.
 */
#include "payments/tef/TEFD.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "common/Funcoes.h"
#include "payments/tef/CliSiTef.h"
#include "payments/tef/TEFDClass.h"
#include "payments/tef/providers/Banese.h"
#include "payments/tef/providers/Cappta.h"
#include "payments/tef/providers/CliDTEF.h"
#include "payments/tef/providers/PayGoWeb.h"
#include "payments/tef/providers/DialScopeGetcard.h"
#include "payments/tef/providers/PayGo.h"
#include "payments/tef/providers/ProvedoresTXT.h"
#include "payments/tef/providers/TicketCar.h"
#include "payments/tef/providers/VeSPague.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Forms.h"

namespace quarv::tef {

namespace {

// The name functions below index these tables by the enum's numeric value, so the order must match
// the enum's declaration. A value inserted in the middle there without its name here would shift
// each later name by one.
const char* const NomesMensagem[] = {"opmOK",          "opmYesNo",           "opmExibirMsgOperador",
                                     "opmRemoverMsgOperador", "opmExibirMsgCliente", "opmRemoverMsgCliente",
                                     "opmDestaqueVia"};
const char* const NomesInfo[] = {"ineSubTotal", "ineEstadoECF", "ineTotalAPagar"};

}  // namespace

const char* NomeTipoTEF(TREZoTEFDTipo tipo) {
    static const char* const nomes[] = {
        "gpNenhum",     "gpTefDial",    "gpTefDisc",     "gpHiperTef",     "gpCliSiTef",        "gpTefGpu",
        "gpVeSPague",   "gpBanese",     "gpTefAuttar",   "gpGoodCard",     "gpFoxWin",          "gpCliDTEF",
        "gpPetrocard",  "gpCrediShop",  "gpTicketCar",   "gpConvCard",     "gpCappta",          "gpPayGo",
        "gpPayGoWeb",   "gpCliSiTefModular", "gpTefDirecao", "gpTefDialScopeGetcard", "gpTefElgin"};
    const int i = static_cast<int>(tipo);
    // A number outside the table, such as one cast from an integer, gives "?" instead of reading
    // past the end.
    return i >= 0 && i < static_cast<int>(std::size(nomes)) ? nomes[i] : "?";
}

const char* NomeOperacaoECF(TREZoTEFDOperacaoECF operacao) {
    static const char* const nomes[] = {"opeAbreGerencial",    "opeFechaGerencial", "opePulaLinhas",
                                        "opeSubTotalizaCupom", "opeFechaCupom",     "opeFechaVinculado",
                                        "opeCancelaCupom",     "opeImprimePagamentos"};
    const int i = static_cast<int>(operacao);
    return i >= 0 && i < static_cast<int>(std::size(nomes)) ? nomes[i] : "?";
}

const char* NomeOperacaoMensagem(TREZoTEFDOperacaoMensagem operacao) {
    const int i = static_cast<int>(operacao);
    return i >= 0 && i < static_cast<int>(std::size(NomesMensagem)) ? NomesMensagem[i] : "?";
}

const char* NomeInfoECF(TREZoTEFDInfoECF operacao) {
    const int i = static_cast<int>(operacao);
    return i >= 0 && i < static_cast<int>(std::size(NomesInfo)) ? NomesInfo[i] : "?";
}

// Replaces digits with asterisks but keeps the last four and the separators: "5500 0000 0000 0004"
// becomes "**** **** **** 0004". The length of the text never changes, so positions noted before
// masking stay valid while it goes on.
std::string MascararNumerosCartao(const std::string& texto) {
    std::string r = texto;
    // The bounds test is part of the check, so the scans below stop by themselves at the end of
    // the text.
    auto digito = [&](size_t i) { return i < r.size() && r[i] >= '0' && r[i] <= '9'; };
    for (size_t i = 0; i < r.size();) {
        if (!digito(i)) {
            ++i;
            continue;
        }
        // A run of digits, or a number printed in groups of 4 to 6 digits
        // joined by one blank or hyphen ("5500 0000 0000 0004").
        std::vector<std::pair<size_t, size_t>> grupos;
        size_t fim = i;
        for (;;) {
            const size_t inicio = fim;
            while (digito(fim)) ++fim;
            grupos.emplace_back(inicio, fim);
            // A separator joins two groups only when a digit follows it directly. Two blanks in a
            // row, or a blank at the end of the text, close the chain.
            if (fim + 1 < r.size() && (r[fim] == ' ' || r[fim] == '-') && digito(fim + 1)) {
                ++fim;
                continue;
            }
            break;
        }
        // Each run alone.
        for (const auto& [de, ate] : grupos) {
            const size_t n = ate - de;
            // Only runs with a card number's length, 13 to 19 digits, are masked. A run of 16
            // loses its first 12 digits.
            if (n >= 13 && n <= 19)
                std::fill(r.begin() + static_cast<std::ptrdiff_t>(de), r.begin() + static_cast<std::ptrdiff_t>(ate - 4), '*');
        }
        // Consecutive groups of a card's printed size (4 to 6 digits)
        // whose digits make a card number's length, wherever they stand in
        // a longer line of numbers ("5500 0000 0000 0004 10,00").
        for (size_t de = 0; de + 1 < grupos.size(); ++de) {
            size_t total = 0;
            for (size_t ate = de; ate < grupos.size(); ++ate) {
                const size_t n = grupos[ate].second - grupos[ate].first;
                if (n < 4 || n > 6) break;
                total += n;
                if (ate == de || total < 13) continue;
                if (total > 19) break;
                // The four digits to keep are counted afresh for each candidate, from its right
                // end. Candidates may overlap, and then more is hidden: five groups of four are 20
                // digits, too many for one number, but groups 1 to 4 and 2 to 5 each match, so
                // only the fifth group stays readable.
                size_t manter = 4;
                // The indexes are unsigned, so both loops compare before they decrement. Testing
                // for "not below zero" would never end when the first group or position is 0.
                for (size_t g = ate + 1; g-- > de;)
                    for (size_t k = grupos[g].second; k-- > grupos[g].first;) {
                        if (manter > 0) --manter;
                        else r[k] = '*';
                    }
            }
        }
        // Scanning resumes after the whole chain, so its digits are not examined a second time as
        // a new run.
        i = fim;
    }
    return r;
}

std::string LinhaLogTEF(const std::string& texto) {
    // In this format mm is the month and nn the minutes. The stamp comes from the system clock
    // directly and not from the Agora member, so replacing Agora does not change the times in the
    // log.
    return "-- " + rtl::FormatDateTime("dd/mm hh:nn:ss:zzz", rtl::Now()) + " - " + texto;
}

void TREZoTEFDIdentificacao::SetNomeAplicacao(const std::string& v) { nomeAplicacao_ = rtl::Trim(v); }
void TREZoTEFDIdentificacao::SetVersaoAplicacao(const std::string& v) { versaoAplicacao_ = rtl::Trim(v); }
void TREZoTEFDIdentificacao::SetSoftwareHouse(const std::string& v) { softwareHouse_ = rtl::Trim(v); }
void TREZoTEFDIdentificacao::SetRazaoSocial(const std::string& v) { razaoSocial_ = rtl::Trim(v); }
void TREZoTEFDIdentificacao::SetRegistroCertificacao(const std::string& v) { registroCertificacao_ = rtl::Trim(v); }

// ---- Construction and settings ------------------------------------------

TREZoTEFD::TREZoTEFD() {
    // The minimum display time is measured and waited out through these three members, not through
    // direct calls. They are filled before the providers are built because each provider receives
    // a reference to this object.
    Agora = [] { return rtl::Now(); };
    Dormir = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    ProcessarMensagens = [] { ui::Application().ProcessMessages(); };
    pathBackup_ = PastaDados() + "TEF";
    // In the order of every loop over the providers.
    provedores_.push_back(std::make_unique<TREZoTEFDPayGo>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDPayGoWeb>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDDial>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDAuttar>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDDisc>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDHiper>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDCliSiTef>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDVeSPague>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDGpu>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDBanese>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDGoodCard>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDFoxWin>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDCliDTEF>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDPetroCard>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDCrediShop>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDTicketCar>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDConvCard>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDCappta>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDCliSitefModular>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDDirecao>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDDialScopeGetcard>(*this));
    provedores_.push_back(std::make_unique<TREZoTEFDElgin>(*this));
    // This has to follow the list, since the lookup throws when the provider is not there. It also
    // gives tef_ its first value, which the forwarding methods use without a null check.
    SetGPAtual(gpPayGo);
}

TREZoTEFD::~TREZoTEFD() {
    for (auto& p : provedores_) {
        // An exception leaving a destructor would end the program, so each provider has its own
        // try block. One that fails to shut down does not keep the others from being shut down.
        try {
            if (p->Inicializado()) p->DesInicializar();
        } catch (...) {
        }
    }
}

// Searches the list by the type each provider reports and throws when none matches, so callers get
// a valid reference or an exception, never null.
TREZoTEFDClass& TREZoTEFD::Provedor(TREZoTEFDTipo gp) const {
    for (const auto& p : provedores_)
        if (p->Tipo() == gp) return *p;
    throw EREZoTEFDErro(std::string("Gerenciador Padrão ") + NomeTipoTEF(gp) + " não encontrado");
}

// The cast is not checked at run time. The class named in each accessor below must be the one
// whose Tipo() is the value passed with it; a wrong pair would compile and then use the object as
// something it is not.
template <class T> T& TREZoTEFD::Prov(TREZoTEFDTipo gp) const { return static_cast<T&>(Provedor(gp)); }

TREZoTEFDPayGo& TREZoTEFD::TEFPayGo() const { return Prov<TREZoTEFDPayGo>(gpPayGo); }
TREZoTEFDDial& TREZoTEFD::TEFDial() const { return Prov<TREZoTEFDDial>(gpTefDial); }
TREZoTEFDAuttar& TREZoTEFD::TEFAuttar() const { return Prov<TREZoTEFDAuttar>(gpTefAuttar); }
TREZoTEFDDisc& TREZoTEFD::TEFDisc() const { return Prov<TREZoTEFDDisc>(gpTefDisc); }
TREZoTEFDHiper& TREZoTEFD::TEFHiper() const { return Prov<TREZoTEFDHiper>(gpHiperTef); }
TREZoTEFDCliSiTef& TREZoTEFD::TEFCliSiTef() const { return Prov<TREZoTEFDCliSiTef>(gpCliSiTef); }
TREZoTEFDVeSPague& TREZoTEFD::TEFVeSPague() const { return Prov<TREZoTEFDVeSPague>(gpVeSPague); }
TREZoTEFDCliDTEF& TREZoTEFD::TEFCliDTEF() const { return Prov<TREZoTEFDCliDTEF>(gpCliDTEF); }
TREZoTEFDPayGoWeb& TREZoTEFD::TEFPayGoWeb() const { return Prov<TREZoTEFDPayGoWeb>(gpPayGoWeb); }
TREZoTEFDGpu& TREZoTEFD::TEFGPU() const { return Prov<TREZoTEFDGpu>(gpTefGpu); }
TREZoTEFDBanese& TREZoTEFD::TEFBanese() const { return Prov<TREZoTEFDBanese>(gpBanese); }
TREZoTEFDGoodCard& TREZoTEFD::TEFGood() const { return Prov<TREZoTEFDGoodCard>(gpGoodCard); }
TREZoTEFDFoxWin& TREZoTEFD::TEFFoxWin() const { return Prov<TREZoTEFDFoxWin>(gpFoxWin); }
TREZoTEFDPetroCard& TREZoTEFD::TEFPetrocard() const { return Prov<TREZoTEFDPetroCard>(gpPetrocard); }
TREZoTEFDCrediShop& TREZoTEFD::TEFCrediShop() const { return Prov<TREZoTEFDCrediShop>(gpCrediShop); }
TREZoTEFDTicketCar& TREZoTEFD::TEFTicketCar() const { return Prov<TREZoTEFDTicketCar>(gpTicketCar); }
TREZoTEFDConvCard& TREZoTEFD::TEFConvCard() const { return Prov<TREZoTEFDConvCard>(gpConvCard); }
TREZoTEFDCappta& TREZoTEFD::TEFCappta() const { return Prov<TREZoTEFDCappta>(gpCappta); }
TREZoTEFDCliSitefModular& TREZoTEFD::TEFCliSiTefModular() const {
    return Prov<TREZoTEFDCliSitefModular>(gpCliSiTefModular);
}
TREZoTEFDDirecao& TREZoTEFD::TEFDirecao() const { return Prov<TREZoTEFDDirecao>(gpTefDirecao); }
TREZoTEFDDialScopeGetcard& TREZoTEFD::TEFDialScopeGetcard() const {
    return Prov<TREZoTEFDDialScopeGetcard>(gpTefDialScopeGetcard);
}
TREZoTEFDElgin& TREZoTEFD::TEFElgin() const { return Prov<TREZoTEFDElgin>(gpTefElgin); }

// With gpNenhum only the recorded type changes: tef_ stays on the previous provider, so forwarded
// calls still have a target. For an unknown type Provedor throws before either member is touched,
// and the old selection remains.
void TREZoTEFD::SetGPAtual(TREZoTEFDTipo gp) {
    if (gp != gpNenhum) tef_ = &Provedor(gp);
    gpAtual_ = gp;
}

TREZoTEFDReq& TREZoTEFD::Req() const { return tef_->Req(); }
TREZoTEFDResp& TREZoTEFD::Resp() const { return tef_->Resp(); }
bool TREZoTEFD::AguardandoResposta() const { return tef_->AguardandoResposta(); }
// File names exist only for providers that exchange files. For the others these getters return
// empty text without asking the provider.
std::string TREZoTEFD::ArqTemp() const { return tef_->ProvedorArquivo() ? tef_->ArqTemp() : std::string(); }
std::string TREZoTEFD::ArqReq() const { return tef_->ProvedorArquivo() ? tef_->ArqReq() : std::string(); }
std::string TREZoTEFD::ArqSTS() const { return tef_->ProvedorArquivo() ? tef_->ArqSTS() : std::string(); }
std::string TREZoTEFD::ArqResp() const { return tef_->ProvedorArquivo() ? tef_->ArqResp() : std::string(); }
std::string TREZoTEFD::GPExeName() const { return tef_->ProvedorArquivo() ? tef_->GPExeName() : std::string(); }

void TREZoTEFD::SetMultiplosCartoes(bool v) {
    // Only a real change is refused while replies are pending; assigning the current value again
    // is accepted, so a host may reapply its settings at any time.
    if (v != multiplosCartoes_ && pendentes_.Count() > 0)
        throw EREZoTEFDErro("Existem Respostas Pendentes. Não é possível alterar \"MultiplosCartoes\"");
    multiplosCartoes_ = v;
}

void TREZoTEFD::SetAutoEfetuarPagamento(bool v) {
    if (v != autoEfetuarPagamento_ && pendentes_.Count() > 0)
        throw EREZoTEFDErro("Existem Respostas Pendentes. Não é possível alterar \"AutoEfetuarPagamento\"");
    autoEfetuarPagamento_ = v;
}

void TREZoTEFD::SetAutoFinalizarCupom(bool v) {
    if (v != autoFinalizarCupom_ && pendentes_.Count() > 0)
        throw EREZoTEFDErro("Existem Respostas Pendentes. Não é possível alterar \"AutoFinalizarCupom\"");
    autoFinalizarCupom_ = v;
}

void TREZoTEFD::SetAutoAtivarGP(bool v) {
    autoAtivarGP_ = v;
    // Unlike the three settings below, this one overwrites the value in each provider, including
    // one that was set individually.
    for (auto& p : provedores_) p->AutoAtivarGP = v;
}

void TREZoTEFD::SetNumVias(int v) {
    // A provider follows the general value only while it still holds the old one. If the general
    // value is 2 and one provider was set to 1, changing to 3 moves the others and leaves that one
    // at 1. The comparison needs the old value, so numVias_ is updated after the loop.
    for (auto& p : provedores_)
        if (p->NumVias() == numVias_) p->SetNumVias(v);
    numVias_ = v;
}

void TREZoTEFD::SetEsperaSTS(int v) {
    // The waiting time follows the same rule as NumVias, but only for providers that exchange
    // files.
    for (auto& p : provedores_)
        if (p->ProvedorArquivo() && p->EsperaSTS == esperaSTS_) p->EsperaSTS = v;
    esperaSTS_ = v;
}

void TREZoTEFD::SetEsperaSleep(int v) {
    // Both limits are allowed values, in milliseconds, and they are checked before the assignment,
    // so a refused value leaves the old one in force. This is the pause between checks in
    // AguardarTempoMinimoDeExibicao.
    if (v < 10) throw EREZoTEFDErro("Valor mínimo de EsperaSleep deve ser: 10");
    if (v > 500) throw EREZoTEFDErro("Valor máximo de EsperaSleep deve ser: 500");
    esperaSleep_ = v;
}

void TREZoTEFD::SetPathBackup(const std::string& v) {
    if (tef_ && tef_->Inicializado())
        throw EREZoTEFDErro("PathBackup não pode ser modificado com o REZoTEFD Inicializado");
    // Trailing separators are dropped, but the last remaining character is kept so that the root
    // "/" does not turn into an empty path. Empty text is accepted here, and Inicializar then puts
    // the default folder in its place.
    std::string pasta = rtl::Trim(v);
    while (pasta.size() > 1 && (pasta.back() == '/' || pasta.back() == '\\')) pasta.pop_back();
    pathBackup_ = pasta;
}

void TREZoTEFD::SetArqLOG(const std::string& v) {
    // As with NumVias, a provider that was given a log file of its own keeps it.
    for (auto& p : provedores_)
        if (p->ArqLOG == arqLOG_) p->ArqLOG = v;
    arqLOG_ = v;
}

void TREZoTEFD::SetEstadoReq(TREZoTEFDReqEstado e) {
    if (e == estadoReq_) return;
    // The state is stored before the callback runs, so a handler that reads it back sees the new
    // value. Setting the same state again does not notify.
    estadoReq_ = e;
    if (OnMudaEstadoReq) OnMudaEstadoReq(e);
}

void TREZoTEFD::SetEstadoResp(TREZoTEFDRespEstado e) {
    if (e == estadoResp_) return;
    estadoResp_ = e;
    if (OnMudaEstadoResp) OnMudaEstadoResp(e);
}

// ---- Set-up ---------------------------------------------------------------

void TREZoTEFD::VerificarEventos(TREZoTEFDTipo gp) const {
    auto falta = [](const char* evento) {
        return EREZoTEFDErro(std::string("Evento \"") + evento + "\" não programado");
    };
    // These are checked up front so that a missing handler shows at start-up and not in the middle
    // of a payment. OnAguardaResp is demanded only when gpCliSiTef is named. OnComandaECFPagamento
    // is not on the list: without it, ECFPagamento reports the command as not handled.
    if (!OnExibeMsg) throw falta("OnExibeMsg");
    if (!OnComandaECF) throw falta("OnComandaECF");
    if (gp == gpCliSiTef && !OnAguardaResp) throw falta("OnAguardaResp");
    if (!OnComandaECFAbreVinculado) throw falta("OnComandaECFAbreVinculado");
    if (!OnComandaECFImprimeVia) throw falta("OnComandaECFImprimeVia");
    if (!OnInfoECF) throw falta("OnInfoECF");
}

// With a provider named, selects and starts that one and lets its error through. With gpNenhum,
// starts each enabled provider and leaves the current selection as it was.
void TREZoTEFD::Inicializar(TREZoTEFDTipo GP) {
    VerificarEventos(GP);
    if (pathBackup_.empty()) pathBackup_ = PastaDados() + "TEF";
    rtl::ForceDirectories(pathBackup_);
    // Whether the folder exists afterwards decides, not the result of creating it, so a folder
    // that was already there is fine.
    if (!rtl::DirectoryExists(pathBackup_)) throw EREZoTEFDErro("Diretório de Backup não existente:\r\n" + pathBackup_);
    // Undoes a start that failed halfway. The inner try swallows an error from the clean-up, so
    // that the final throw passes on the original cause.
    auto iniciar = [](TREZoTEFDClass& p) {
        try {
            p.Inicializar();
        } catch (...) {
            try {
                p.DesInicializar();
            } catch (...) {
            }
            throw;
        }
    };
    if (GP != gpNenhum) {
        SetGPAtual(GP);
        iniciar(*tef_);
        // Enabled only after a successful start. From then on the calls without a provider, such
        // as DesInicializar and AtivarGP, include it.
        tef_->Habilitado = true;
        return;
    }
    std::string erros;
    for (auto& p : provedores_) {
        if (!p->Habilitado) continue;
        try {
            iniciar(*p);
        } catch (const rtl::Exception& e) {
            // One provider's failure does not keep the rest from starting. The messages are
            // gathered and thrown together after the loop, so when this method throws in this
            // mode, some providers may already be running.
            erros += e.Message() + "\r\n";
        }
    }
    if (!erros.empty()) throw EREZoTEFDErro(erros);
}

void TREZoTEFD::DesInicializar(TREZoTEFDTipo GP) {
    if (GP != gpNenhum) {
        SetGPAtual(GP);
        tef_->DesInicializar();
        return;
    }
    for (auto& p : provedores_)
        if (p->Habilitado) p->DesInicializar();
}

bool TREZoTEFD::Inicializado(TREZoTEFDTipo GP) {
    // Asking about a provider also selects it, so later operations go to the provider that was
    // asked about.
    if (GP != gpNenhum) SetGPAtual(GP);
    return tef_->Inicializado();
}

void TREZoTEFD::AtivarGP(TREZoTEFDTipo GP) {
    // Naming a provider selects it and activates only that one; without a name, each enabled
    // provider is activated and the selection stays.
    if (GP != gpNenhum) {
        SetGPAtual(GP);
        tef_->AtivarGP();
        return;
    }
    for (auto& p : provedores_)
        if (p->Habilitado) p->AtivarGP();
}

// ---- Operations -------------------------------------------------------------

void TREZoTEFD::ATV(TREZoTEFDTipo GP) {
    if (GP != gpNenhum) SetGPAtual(GP);
    tef_->ATV();
}

bool TREZoTEFD::ADM(TREZoTEFDTipo GP) {
    if (GP != gpNenhum) SetGPAtual(GP);
    return tef_->ADM();
}

// Takes no provider argument: it goes to whichever one was selected last, so the host has to
// select before charging. The same holds for CHQ, CNC, CNF, NCN, PRE and CDP.
bool TREZoTEFD::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado, int Moeda) {
    return tef_->CRT(Valor, IndiceFPG_ECF, DocumentoVinculado, Moeda);
}

bool TREZoTEFD::CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                    const std::string& CMC7, char TipoPessoa, const std::string& DocumentoPessoa,
                    rtl::TDateTime DataCheque, const std::string& Banco, const std::string& Agencia,
                    const std::string& AgenciaDC, const std::string& Conta, const std::string& ContaDC,
                    const std::string& Cheque, const std::string& ChequeDC, const std::string& Compensacao) {
    return tef_->CHQ(Valor, IndiceFPG_ECF, DocumentoVinculado, CMC7, TipoPessoa, DocumentoPessoa, DataCheque, Banco,
                     Agencia, AgenciaDC, Conta, ContaDC, Cheque, ChequeDC, Compensacao);
}

bool TREZoTEFD::CNC(const std::string& Rede, const std::string& NSU, rtl::TDateTime DataHoraTransacao, double Valor,
                    const std::string& CodigoAutorizacaoTransacao) {
    return tef_->CNC(Rede, NSU, DataHoraTransacao, Valor, CodigoAutorizacaoTransacao);
}

void TREZoTEFD::CNF(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao,
                    const std::string& DocumentoVinculado) {
    tef_->CNF(Rede, NSU, Finalizacao, DocumentoVinculado);
}

void TREZoTEFD::NCN(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao, double Valor,
                    const std::string& DocumentoVinculado) {
    tef_->NCN(Rede, NSU, Finalizacao, Valor, DocumentoVinculado);
}

bool TREZoTEFD::PRE(double Valor, const std::string& DocumentoVinculado, int Moeda) {
    return tef_->PRE(Valor, DocumentoVinculado, Moeda);
}

bool TREZoTEFD::CDP(const std::string& EntidadeCliente, std::string& Resposta) {
    return tef_->CDP(EntidadeCliente, Resposta);
}

void TREZoTEFD::ExibirMensagemPinPad(const std::string& MsgPinPad) { tef_->ExibirMensagemPinPad(MsgPinPad); }

// ---- The "ECF" services -------------------------------------------------------

void TREZoTEFD::GravarLog(TREZoTEFDTipo gp, const std::string& texto, const std::string& arquivo) {
    // Masking comes before both outlets, so the host's handler receives the masked text too. A
    // handler that sets tratado takes over the line, and nothing is then written to the file.
    const std::string linha = MascararNumerosCartao(texto);
    bool tratado = false;
    if (OnGravarLog) OnGravarLog(gp, linha, tratado);
    if (tratado || rtl::Trim(arquivo).empty()) return;
    // The file is opened in append mode and closed again for each line, so a line is handed to the
    // system before the operation goes on. Binary mode keeps the explicit CR LF from gaining a
    // second CR on Windows.
    std::ofstream saida(rtl::ToNativePath(arquivo), std::ios::app | std::ios::binary);
    if (saida) saida << LinhaLogTEF(linha) << "\r\n";   // a log that cannot be written is left alone
}

// The current provider's own log file is used, which can differ from the general one when it was
// set individually.
void TREZoTEFD::GravaLog(const std::string& linha) { GravarLog(gpAtual_, linha, tef_ ? tef_->ArqLOG : arqLOG_); }

std::string TREZoTEFD::InfoECFAsString(TREZoTEFDInfoECF Operacao) {
    GravaLog(std::string("InfoECF: ") + NomeInfoECF(Operacao));
    std::string retorno;
    // A host that keeps answering nothing is asked a few times only.
    for (int vazias = 0; retorno.empty();) {
        try {
            if (OnInfoECF) OnInfoECF(Operacao, retorno);
        } catch (const std::exception& e) {
            const std::string msg = dynamic_cast<const rtl::Exception*>(&e)
                                        ? dynamic_cast<const rtl::Exception&>(e).Message()
                                        : std::string(e.what());
            GravaLog("   Erro: " + msg);
            if (DoExibeMsg(opmYesNo, "Impressora não responde.\r\nDeseja continuar ?") != TEFmrYes)
                throw EREZoTEFDECF(msg);
            // The handler may have filled in part of the answer before it threw. Left in place,
            // that text would end the loop as if it were a valid reply.
            retorno.clear();
            continue;
        }
        if (retorno.empty() && ++vazias >= TentativasTEF) {
            GravaLog(std::string("    Sem resposta de OnInfoECF: ") + NomeInfoECF(Operacao));
            throw EREZoTEFDECF(std::string("Sem resposta de \"OnInfoECF( ") + NomeInfoECF(Operacao) + " )\"");
        }
    }
    GravaLog("    Ret: " + retorno);
    return retorno;
}

double TREZoTEFD::InfoECFAsDouble(TREZoTEFDInfoECF Operacao, double DefaultValue) {
    const std::string texto = rtl::Trim(InfoECFAsString(Operacao));
    double v = 0;
    // The regional format is tried first and the invariant one second, so on a system with a
    // decimal comma both "10,50" and "10.50" can be read. The default applies only when both fail,
    // and it is rounded to cents as well.
    if (!rtl::TryStrToFloat(texto, v) && !rtl::TryStrToFloat(texto, v, rtl::InvariantFormatSettings())) v = DefaultValue;
    v = rtl::SimpleRoundTo(v, -2);
    // A caller that passes this number as DefaultValue gets an exception for unreadable text
    // instead of a substitute amount.
    if (v == -98787158)
        throw EREZoTEFDErro(std::string("Erro na conversão do Valor Retornado de: OnInfoECF( ") + NomeInfoECF(Operacao) +
                            ")");
    return v;
}

char TREZoTEFD::EstadoECF() {
    const std::string retorno = InfoECFAsString(ineEstadoECF);
    char c = retorno.empty() ? ' ' : retorno[0];
    // Lower-case ASCII letters lie 32 above their capitals, so "venda" gives 'v' and then 'V'.
    // Only the first character of the answer counts, and a leading blank is therefore refused.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (std::string_view("CGLNOPRV").find(c) == std::string_view::npos)
        throw EREZoTEFDECF("Retorno de \"OnInfoEcf( ineEstadoECF, Retorno )\" deve ser:\r\n\"L\" = Livre\r\n\"V\" = Venda "
                           "de Itens\r\n\"P\" - Pagamento (ou SubTotal efetuado)\r\n\"C\" ou \"R\" - CDC ou Cupom "
                           "Vinculado\r\n\"G\" ou \"R\" - Relatório Gerencial\r\n\"N\" - Recebimento Não Fiscal\r\n\"O\" - "
                           "Outro");
    return c;
}

namespace {

// A host's answer to a printer command: above 0 done, 0 failed, below 0 not handled.
void ConferirRetorno(TREZoTEFD& t, int retorno, const std::string& naoTratado, const std::string& falhou) {
    // Callers start their result at -1, so an unassigned callback and a handler that leaves the
    // argument alone both end up as not handled. The message is logged before the throw, which
    // keeps a trace even if the exception is caught further up.
    if (retorno > 0) return;
    const std::string& msg = retorno < 0 ? naoTratado : falhou;
    t.GravaLog(msg);
    throw EREZoTEFDECF(msg);
}

}  // namespace

int TREZoTEFD::ComandarECF(TREZoTEFDOperacaoECF Operacao) {
    const std::string nome = NomeOperacaoECF(Operacao);
    GravaLog(" ComandarECF: Oper: " + nome);
    int retorno = -1;
    // The handler also receives the current provider's reply, so it can take what it prints from
    // there.
    if (OnComandaECF) OnComandaECF(Operacao, tef_->Resp(), retorno);
    ConferirRetorno(*this, retorno, "Operação [" + nome + "] não tratada em \"OnComandaECF\"",
                    "Erro ao executar Operação: [" + nome + "]");
    return retorno;
}

int TREZoTEFD::ECFSubtotaliza(double DescAcres) {
    GravaLog(" ECFSubtotaliza: DescAcres: " + rtl::FormatFloat("0.00", DescAcres));
    // Without the specific handler the host gets the general subtotal command, which does not
    // carry the amount. With it, the discount or surcharge is passed on first, and the payments
    // are printed only if that succeeded.
    if (!OnComandaECFSubtotaliza) return ComandarECF(opeSubTotalizaCupom);
    int retorno = -1;
    OnComandaECFSubtotaliza(DescAcres, retorno);
    ConferirRetorno(*this, retorno, "\"OnComandaECFSubtotaliza\" não tratada",
                    "Erro ao executar \"OnComandaECFSubtotaliza\"");
    return ComandarECF(opeImprimePagamentos);
}

int TREZoTEFD::ECFPagamento(const std::string& Indice, double Valor) {
    GravaLog(" ECFPagamento: Indice: " + Indice + " Valor: " + rtl::FormatFloat("0.00", Valor));
    int retorno = -1;
    // The payment method's index and the amount go to the host as they came; a result of 0 or less
    // throws, so a normal return means that the host registered the payment.
    if (OnComandaECFPagamento) OnComandaECFPagamento(Indice, Valor, retorno);
    ConferirRetorno(*this, retorno, "\"OnComandaECFPagamento\" não tratada", "Erro ao executar \"OnComandaECFPagamento\"");
    return retorno;
}

int TREZoTEFD::ECFAbreVinculado(const std::string& COO, const std::string& Indice, double Valor) {
    GravaLog(" ECFAbreVinculado: COO: " + COO + " Indice: " + Indice + " Valor: " + rtl::FormatFloat("0.00", Valor));
    int retorno = -1;
    if (OnComandaECFAbreVinculado) OnComandaECFAbreVinculado(COO, Indice, Valor, retorno);
    ConferirRetorno(*this, retorno, "\"OnComandaECFAbreVinculado\" não tratado",
                    "Erro ao executar \"OnComandaECFAbreVinculado\"");
    return retorno;
}

int TREZoTEFD::ECFImprimeVia(TREZoTEFDTipoRelatorio TipoRelatorio, int Via, const std::string& ImagemComprovante) {
    // Only the report type and the copy number are logged; the receipt's text is left out.
    GravaLog(std::string(" ECFImprimeVia: ") + (TipoRelatorio == trGerencial ? "trGerencial" : "trVinculado") +
             " Via: " + std::to_string(Via));
    int retorno = -1;
    if (OnComandaECFImprimeVia) OnComandaECFImprimeVia(TipoRelatorio, Via, ImagemComprovante, retorno);
    ConferirRetorno(*this, retorno, "\"OnComandaECFImprimeVia\" não tratado",
                    "Erro ao executar \"OnComandaECFImprimeVia\"");
    return retorno;
}

// ---- Messages, input and focus ---------------------------------------------------

void TREZoTEFD::AguardarTempoMinimoDeExibicao(rtl::TDateTime inicio) {
    while (true) {
        // Only whole seconds count, so 1,999 milliseconds are still 1 and the wait may go on until
        // the next full second.
        const int64_t segundos = rtl::MilliSecondsBetween(Agora(), inicio) / 1000;
        if (segundos >= EsperaMinimaMensagemFinal) return;
        GravaLog(" AguardarTempoMinimoDeExibicao: " + std::to_string(segundos) + " segundos");
        bool interromper = false;
        if (OnAguardaResp) OnAguardaResp("TempoMinimoMensagemFinal", static_cast<int>(segundos), interromper);
        Dormir(esperaSleep_);
        // Pending window messages are handled between pauses, so the interface keeps responding
        // while the message stays up.
        if (ProcessarMensagens) ProcessarMensagens();
    }
}

int TREZoTEFD::DoExibeMsg(TREZoTEFDOperacaoMensagem Operacao, const std::string& Mensagem, bool ManterTempoMinimo) {
    GravaLog(std::string(" DoExibeMsg: Oper: ") + NomeOperacaoMensagem(Operacao) + " Mensagem: " + Mensagem);
    // A message shown to the customer has its own time mark; the other operations share the
    // operator's. A mark other than 0 means that an earlier message asked to stay up for the
    // minimum time, so this call waits for it first.
    rtl::TDateTime& momento = Operacao == opmExibirMsgCliente ? tempoMsgCliente_ : tempoMsgOperador_;
    if (momento != 0) AguardarTempoMinimoDeExibicao(momento);
    const bool modal = Operacao == opmOK || Operacao == opmYesNo;
    if (modal || Operacao == opmDestaqueVia) RestaurarFocoAplicacao();
    // A dialog that needs an answer cannot be used while input is blocked, so the block is lifted
    // for it. The decision is kept in a variable because the unblocking call itself clears
    // tecladoBloqueado_.
    const bool desbloquear = modal && tecladoBloqueado_;
    if (desbloquear) BloquearMouseTeclado(false);
    int resultado = 0;
    try {
        if (OnExibeMsg) OnExibeMsg(Operacao, Mensagem, resultado);
    } catch (...) {
        // The block is restored on this path as well; otherwise an error in the handler would
        // leave the keyboard open for the rest of the operation.
        if (desbloquear) BloquearMouseTeclado(true);
        throw;
    }
    if (desbloquear) BloquearMouseTeclado(true);
    // The time is taken after the handler returns, so the minimum display counts from the moment
    // the message is up. Without ManterTempoMinimo the mark returns to 0 and the next message does
    // not wait.
    momento = ManterTempoMinimo ? Agora() : 0;
    return resultado;
}

void TREZoTEFD::DoExibeQRCode(const std::string& Dados) {
    if (OnExibeQRCode) OnExibeQRCode(Dados);
    else DoExibeMsg(opmExibirMsgCliente, "QRCODE=" + Dados);
}

void TREZoTEFD::BloquearMouseTeclado(bool Bloqueia) {
    // The state is recorded whether or not the host handles the request, because DoExibeMsg relies
    // on it to know when to lift the block.
    tecladoBloqueado_ = Bloqueia;
    GravaLog(std::string("BloquearMouseTeclado: ") + (Bloqueia ? "SIM" : "NAO"));
    bool tratado = false;
    if (OnBloqueiaMouseTeclado) OnBloqueiaMouseTeclado(Bloqueia, tratado);
    // Keys pressed during the block are thrown away on release, so that they cannot answer the
    // next dialog.
    if (!Bloqueia) LimparTeclado();
    // The whole system's input is never blocked here: that is the host's.
    if (!tratado) GravaLog("BloquearMouseTeclado: não tratado pela aplicação");
}

void TREZoTEFD::LimparTeclado() {
    bool tratado = false;
    if (OnLimpaTeclado) OnLimpaTeclado(tratado);
    // Without a handler of the host's, the key events still waiting in the interface's queue are
    // discarded.
    if (!tratado) ui::Application().Backend().DiscardKeyEvents();
}

void TREZoTEFD::RestaurarFocoAplicacao() {
    bool tratado = false;
    if (OnRestauraFocoAplicacao) OnRestauraFocoAplicacao(tratado);
    if (tratado) return;
    // There may be no main form, for example before one has been created, and then nothing is
    // brought forward.
    if (ui::TCustomForm* principal = ui::Application().MainForm()) principal->BringToFront();
}

}  // namespace quarv::tef
