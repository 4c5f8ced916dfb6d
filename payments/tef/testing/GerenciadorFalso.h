#pragma once
// The fake TEF manager (gerenciador_falso.py) run as a process of its own
// on the files of a provider: started directly or through an executable
// script (as a provider's automatic start does), stopped by its id when the
// object goes. It keeps every request it took and the rules they broke.
#include <string>
#include <vector>

namespace quarv::tef::teste {

// Stops a fake started for a test: the file "parar" in its folder, then
// (for a stuck one) SIGKILL; a child of ours is reaped. The pid becomes 0.
void PararFalso(const std::string& saida, int& pid);
// The records "NNN-<kind>.txt" a fake left in its folder, in order.
std::vector<std::string> RegistrosFalso(const std::string& saida);

class TGerenciadorFalso {
public:
    // `modo` "txt", "banese" or "ticketcar"; the files as the provider names
    // them (Windows texts through the drive mapping); `passos` the JSON
    // objects of the script, in order.
    TGerenciadorFalso(const std::string& pasta, const std::string& modo, const std::string& req,
                      const std::string& resp, const std::string& sts, const std::string& tmp,
                      const std::vector<std::string>& passos = {});
    ~TGerenciadorFalso();
    TGerenciadorFalso(const TGerenciadorFalso&) = delete;
    TGerenciadorFalso& operator=(const TGerenciadorFalso&) = delete;

    void Iniciar();
    // Writes an executable that starts the manager (for GPExeName) at this
    // path and returns the path.
    std::string CriarExecutavel(const std::string& caminho) const;
    // Waits until the manager has started (true) or the time-out passed.
    bool AguardarInicio(int timeoutMs = 10000);
    void Parar();

    // The requests taken, as "NNN-<header>.txt", in order.
    std::vector<std::string> Requisicoes() const;
    std::string Requisicao(size_t i) const;
    // Waits until the manager has taken n requests (true) or the time-out passed.
    bool AguardarRequisicoes(size_t n, int timeoutMs = 10000) const;
    // The broken rules ("" when none).
    std::string Erros() const;
    // Copies the requests into the test output folder "tef/<area>".
    void GuardarAmostras(const std::string& area) const;

    std::string Saida;

private:
    std::string config_;
    int pid_ = 0;
};

}  // namespace quarv::tef::teste
