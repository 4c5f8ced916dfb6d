/*
 * Runs the fake client as a separate Python process and talks to it through files. The constructor
 * writes the configuration with the script; the process is started by Iniciar or by the executable
 * from CriarExecutavel. The client leaves its id, port, frames and errors in Saida, where
 * AguardarInicio, Quadros and Erros read them. Parar, also called by the destructor, ends the
 * process by its id.
 */
#include "payments/tef/testing/VeSPagueFalso.h"

#include "payments/tef/testing/GerenciadorFalso.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/json/Json.h"
#include "platform/os/Process.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef::teste {

TVeSPagueFalso::TVeSPagueFalso(const std::string& pasta, const std::vector<std::string>& passos, int porta)
    : porta_(porta) {
    Saida = rtl::PathCombine(pasta, "vespague");
    // Files of an earlier run must go first: an old pid or porta file would make AguardarInicio
    // return before the new client listens.
    rtl::DeleteTree(Saida);
    rtl::ForceDirectories(Saida);
    config_ = rtl::PathCombine(pasta, "vespague.json");
    rtl::WriteFileBytes(config_, "{\"porta\": " + std::to_string(porta) + ", \"saida\": " + json::QuoteJSON(Saida) +
                                     ", \"vida\": 120, \"passos\": [" + rtl::JoinStrings(passos, ", ") + "]}");
}

TVeSPagueFalso::~TVeSPagueFalso() { Parar(); }

void TVeSPagueFalso::Iniciar() {
    os::TProcess p;
    p.Start("python3", {QUARV_VESPAGUE_FALSO, "--config", config_});
    // The id is kept before the process object is let go, because Parar needs it.
    pid_ = p.Pid();
    p.Detach();
    AguardarInicio();
}

std::string TVeSPagueFalso::CriarExecutavel(const std::string& caminho) const {
    rtl::ForceDirectories(rtl::ExtractFileDir(caminho));
    // With exec the Python process takes over the shell's process id, and "$@" passes on the
    // arguments the caller gives.
    rtl::WriteFileBytes(caminho, "#!/bin/sh\nexec python3 '" + std::string(QUARV_VESPAGUE_FALSO) + "' --config '" +
                                     config_ + "' \"$@\"\n");
    ::chmod(caminho.c_str(), 0700);
    return caminho;
}

bool TVeSPagueFalso::AguardarInicio(int timeoutMs) {
    const std::string porta = rtl::PathCombine(Saida, "porta"), pid = rtl::PathCombine(Saida, "pid");
    // Counts the pauses alone: the default of 10000 allows up to 1000 looks, 10 ms apart.
    for (int t = 0; t < timeoutMs; t += 10) {
        if (rtl::FileExists(pid) && rtl::FileExists(porta)) {
            // A client started through the executable is known just by this file; text that is no
            // number keeps the value held before.
            pid_ = rtl::StrToIntDef(rtl::Trim(rtl::ReadFileBytes(pid)), pid_);
            porta_ = rtl::StrToIntDef(rtl::Trim(rtl::ReadFileBytes(porta)), porta_);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void TVeSPagueFalso::Parar() {
    // Covers a client started through the executable when nobody called AguardarInicio.
    if (pid_ <= 0 && rtl::FileExists(rtl::PathCombine(Saida, "pid")))
        pid_ = rtl::StrToIntDef(rtl::Trim(rtl::ReadFileBytes(rtl::PathCombine(Saida, "pid"))), 0);
    PararFalso(Saida, pid_);
}

std::vector<std::string> TVeSPagueFalso::Quadros() const { return RegistrosFalso(Saida); }

std::string TVeSPagueFalso::Quadro(size_t i) const {
    const std::vector<std::string> r = Quadros();
    // The frames are stored in Windows-1252; an index past the last one gives an empty text.
    return i < r.size() ? rtl::ToUtf8(rtl::ReadFileBytes(rtl::PathCombine(Saida, r[i])), rtl::TEncoding::Windows1252)
                        : std::string();
}

std::string TVeSPagueFalso::Erros() const {
    const std::string e = rtl::PathCombine(Saida, "erros.txt");
    return rtl::FileExists(e) ? rtl::ReadFileBytes(e) : std::string();
}

void TVeSPagueFalso::GuardarAmostras(const std::string& area) const {
    const std::string destino = dev::teste::PastaSaidaTeste("tef/" + area);
    for (const std::string& n : Quadros()) rtl::CopyFile(rtl::PathCombine(Saida, n), rtl::PathCombine(destino, n));
}

int PortaLivre() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0 from the initializer, which lets the system choose a free one; getsockname
    // then tells which.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

}  // namespace quarv::tef::teste
