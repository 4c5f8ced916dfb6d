#pragma once
// The fake V&SPague client (vespague_falso.py) run as a process of its own
// on a loopback port: started directly or through an executable script (as
// the provider's automatic start does), stopped by its id when the object
// goes. It keeps every frame it got and the rules they broke.
#include <string>
#include <vector>

namespace quarv::tef::teste {

class TVeSPagueFalso {
public:
    // `passos` the JSON objects of the script, in order; `porta` 0 for any
    // free port.
    TVeSPagueFalso(const std::string& pasta, const std::vector<std::string>& passos, int porta = 0);
    ~TVeSPagueFalso();
    TVeSPagueFalso(const TVeSPagueFalso&) = delete;
    TVeSPagueFalso& operator=(const TVeSPagueFalso&) = delete;

    void Iniciar();
    // Writes an executable that starts the client (for GPExeName; it takes
    // the address and port as its arguments) and returns the path.
    std::string CriarExecutavel(const std::string& caminho) const;
    // Waits until the client listens (true) or the time-out passed.
    bool AguardarInicio(int timeoutMs = 10000);
    void Parar();
    int Porta() const { return porta_; }

    // The frames received, as "NNN-<service or coleta>.txt", in order, and
    // one of them (UTF-8).
    std::vector<std::string> Quadros() const;
    std::string Quadro(size_t i) const;
    // The broken rules ("" when none).
    std::string Erros() const;
    // Copies the frames into the test output folder "tef/<area>".
    void GuardarAmostras(const std::string& area) const;

    std::string Saida;

private:
    std::string config_;
    int pid_ = 0, porta_ = 0;
};

// A loopback port nothing listens on (just freed).
int PortaLivre();

}  // namespace quarv::tef::teste
