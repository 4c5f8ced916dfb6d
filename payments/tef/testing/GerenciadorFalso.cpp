#include "payments/tef/testing/GerenciadorFalso.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/json/Json.h"
#include "platform/os/Process.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef::teste {

namespace {

std::string Json(const std::string& s) { return json::QuoteJSON(s); }

}  // namespace

TGerenciadorFalso::TGerenciadorFalso(const std::string& pasta, const std::string& modo, const std::string& req,
                                     const std::string& resp, const std::string& sts, const std::string& tmp,
                                     const std::vector<std::string>& passos) {
    // Each manager keeps its records apart from an earlier one's.
    Saida = rtl::PathCombine(pasta, "gerenciador");
    rtl::DeleteTree(Saida);
    rtl::ForceDirectories(Saida);
    for (const std::string& a : {req, resp, sts, tmp}) rtl::ForceDirectories(rtl::ExtractFileDir(rtl::ToNativePath(a)));
    std::string json = "{\"modo\": " + Json(modo) + ", \"req\": " + Json(rtl::ToNativePath(req)) +
                       ", \"resp\": " + Json(rtl::ToNativePath(resp)) + ", \"sts\": " + Json(rtl::ToNativePath(sts)) +
                       ", \"tmp\": " + Json(rtl::ToNativePath(tmp)) + ", \"saida\": " + Json(Saida) +
                       ", \"vida\": 300, \"passos\": [" + rtl::JoinStrings(passos, ", ") + "]}";
    config_ = rtl::PathCombine(pasta, "gerenciador.json");
    rtl::WriteFileBytes(config_, json);
}

TGerenciadorFalso::~TGerenciadorFalso() { Parar(); }

void TGerenciadorFalso::Iniciar() {
    os::TProcess p;
    p.Start("python3", {QUARV_GERENCIADOR_FALSO, "--config", config_});
    pid_ = p.Pid();
    p.Detach();
    AguardarInicio();
}

std::string TGerenciadorFalso::CriarExecutavel(const std::string& caminho) const {
    const std::string nativo = rtl::ToNativePath(caminho);
    rtl::ForceDirectories(rtl::ExtractFileDir(nativo));
    rtl::WriteFileBytes(nativo, "#!/bin/sh\nexec python3 '" + std::string(QUARV_GERENCIADOR_FALSO) + "' --config '" +
                                    config_ + "'\n");
    ::chmod(nativo.c_str(), 0700);
    return caminho;
}

bool TGerenciadorFalso::AguardarInicio(int timeoutMs) {
    const std::string pid = rtl::PathCombine(Saida, "pid");
    for (int t = 0; t < timeoutMs; t += 10) {
        if (rtl::FileExists(pid)) {
            const std::string texto = rtl::Trim(rtl::ReadFileBytes(pid));
            if (!texto.empty()) {
                pid_ = rtl::StrToIntDef(texto, pid_);
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void PararFalso(const std::string& saida, int& pid) {
    rtl::WriteFileBytes(rtl::PathCombine(saida, "parar"), "");
    if (pid <= 0) return;
    // It ends by itself at the next round; the signal is for a stuck one.
    for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (::kill(pid, 0) == 0) ::kill(pid, SIGKILL);
    pid = 0;
}

std::vector<std::string> RegistrosFalso(const std::string& saida) {
    std::vector<std::string> r;
    for (const std::string& n : rtl::FindFiles(saida, "*-*.txt")) r.push_back(n);
    return r;
}

void TGerenciadorFalso::Parar() { PararFalso(Saida, pid_); }

std::vector<std::string> TGerenciadorFalso::Requisicoes() const { return RegistrosFalso(Saida); }

std::string TGerenciadorFalso::Requisicao(size_t i) const {
    const std::vector<std::string> r = Requisicoes();
    return i < r.size() ? rtl::ReadFileBytes(rtl::PathCombine(Saida, r[i])) : std::string();
}

bool TGerenciadorFalso::AguardarRequisicoes(size_t n, int timeoutMs) const {
    for (int t = 0; Requisicoes().size() < n; t += 10) {
        if (t >= timeoutMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string TGerenciadorFalso::Erros() const {
    const std::string e = rtl::PathCombine(Saida, "erros.txt");
    return rtl::FileExists(e) ? rtl::ReadFileBytes(e) : std::string();
}

void TGerenciadorFalso::GuardarAmostras(const std::string& area) const {
    const std::string destino = dev::teste::PastaSaidaTeste("tef/" + area);
    for (const std::string& n : Requisicoes())
        rtl::CopyFile(rtl::PathCombine(Saida, n), rtl::PathCombine(destino, n));
}

}  // namespace quarv::tef::teste
