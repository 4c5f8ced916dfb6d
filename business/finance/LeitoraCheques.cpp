/*
 * Keeps one serial port open for the process and reads cheque text from it by polling.
 * AbrirPortaSerial fills the slot that porta() returns, LerPortaSerial and LimparPortaSerial work
 * on it, and FecharPortaSerial empties it; without an open port these three do nothing.
 */
#include "business/finance/LeitoraCheques.h"

#include <memory>

#include "common/IniComum.h"
#include "platform/devices/Portas.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {

// The process's reader port; the main thread only.
std::unique_ptr<dev::TPorta>& porta() {
    static std::unique_ptr<dev::TPorta> p;
    return p;
}

}  // namespace

TConfigLeitoraCheques LerConfigLeitoraCheques() {
    const TIniComum ini;
    TConfigLeitoraCheques c;
    c.Habilitada = ini.ReadBool("Configurações", "HabilitarLeitoraCheques", false);
    c.Porta = ini.ReadString("Configurações", "PortaLeitoraCheques", "COM1");
    c.Parametros = ini.ReadString("Configurações", "ConfigLeitoraCheques", "2400,o,7,1");
    return c;
}

bool AbrirPortaSerial(const std::string& Porta, const std::string& Parametros) {
    dev::TConfigSerial serial;
    serial.Exclusivo = true;
    if (!dev::LerModoSerial(Parametros, serial)) {
        ui::MessageDlg("Não é permitido montar os parametros da Porta" + Parametros + " Erro: 22", ui::mtError,
                       ui::mbOK);
        return false;
    }
    // The new port stays in a local until it is open and flushed, so a failed opening leaves the
    // slot as it was.
    std::unique_ptr<dev::TPorta> nova;
    try {
        nova = dev::AbrirPorta(Porta, serial);
    } catch (const dev::EPortaErro&) {
        ui::MessageDlg("Porta Serial " + Porta + " não disponível. configure os paramentros da porta serial",
                       ui::mtError, ui::mbOK);
        return false;
    }
    nova->Limpar();
    porta() = std::move(nova);
    return true;
}

std::string LerPortaSerial() {
    dev::TPorta* p = porta().get();
    if (!p) return {};
    std::string lido;
    try {
        lido = p->Ler(0, 255);
    } catch (const dev::EPortaErro&) {
        // A read error looks the same to the caller as an idle port: an empty text.
        return {};
    }
    if (lido.empty()) p->Limpar();
    return lido;
}

bool LimparPortaSerial() {
    if (!porta()) return false;
    porta()->Limpar();
    return true;
}

bool FecharPortaSerial() {
    if (!porta()) return false;
    // The port is closed before the slot is emptied, and from then on reads give empty text.
    porta()->Fechar();
    porta().reset();
    return true;
}

}  // namespace quarv
