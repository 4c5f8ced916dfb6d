/*
 * Collects bytes from a serial barcode reader on a polling thread and cuts them into readings at a
 * configured suffix. Ativar opens the port and starts Ler; Desativar stops and joins that thread
 * before closing. Finished readings go through Despachar, which sets the last reading and then
 * calls the handler. The mutex guards the buffer and the last reading, and also serialises sends.
 */
#include "platform/devices/LeitorCodigo.h"

#include <cctype>

namespace dev {

TREZoLCB::TREZoLCB() = default;

TREZoLCB::~TREZoLCB() {
    try {
        Desativar();
    } catch (...) {
    }
}

std::string TREZoLCB::DecodificarSufixo(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        // A "#" without a digit after it is kept as text. At most three digits are taken, so
        // "#0104" is character 10 followed by "4".
        if (s[i] == '#' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
            int v = 0;
            size_t j = i + 1;
            while (j < s.size() && j < i + 4 && std::isdigit(static_cast<unsigned char>(s[j]))) v = v * 10 + (s[j++] - '0');
            r.push_back(static_cast<char>(v & 0xFF));
            // The loop's own increment then lands on the first character after the code.
            i = j - 1;
        } else {
            r.push_back(s[i]);
        }
    }
    return r;
}

void TREZoLCB::Ativar() {
    if (ativo_) return;
    porta_ = AbrirPorta(Porta, Serial);
    if (!porta_->Bidirecional()) {
        porta_.reset();
        throw EPortaErro("A porta " + Porta + " não permite leitura");
    }
    {
        std::lock_guard<std::mutex> l(m_);
        // Drops an unfinished reading left from an earlier activation, which would otherwise be
        // glued to the first new one.
        recebido_.clear();
    }
    parar_ = false;
    ativo_ = true;
    thread_ = std::thread([this] { Ler(); });
}

void TREZoLCB::Desativar() {
    if (!ativo_) return;
    parar_ = true;
    if (thread_.joinable()) thread_.join();
    ativo_ = false;
    // Moved out first, so porta_ is already empty if closing raises.
    auto p = std::move(porta_);
    if (p) p->Fechar();
}

void TREZoLCB::EnviarString(const std::string& s) {
    if (!ativo_ || !porta_) return;
    std::lock_guard<std::mutex> l(m_);
    porta_->Escrever(s);
}

std::string TREZoLCB::UltimaLeitura() const {
    std::lock_guard<std::mutex> l(m_);
    return ultima_;
}

void TREZoLCB::Ler() {
    // Decoded once per activation; a change to Sufixo takes effect at the next Ativar.
    const std::string sufixo = DecodificarSufixo(Sufixo);
    while (!parar_) {
        std::string b;
        try {
            b = porta_->Ler(std::max(Intervalo, 10));
        } catch (const EPortaErro&) {
            return;   // the port went away; Desativar still closes it
        }
        if (b.empty()) continue;
        std::vector<std::string> leituras;
        {
            std::lock_guard<std::mutex> l(m_);
            recebido_ += b;
            size_t p;
            // An empty suffix would match at position 0 forever, hence the guard. Text after the
            // last suffix stays in the buffer for the next poll.
            while (!sufixo.empty() && (p = recebido_.find(sufixo)) != std::string::npos) {
                leituras.push_back(recebido_.substr(0, p));
                recebido_.erase(0, p + sufixo.size());
            }
        }
        // Dispatched after the lock is released: Despachar may run the closure right here, and it
        // takes m_ itself.
        for (const std::string& leitura : leituras) {
            Despachar([this, leitura] {
                {
                    std::lock_guard<std::mutex> l(m_);
                    ultima_ = leitura;
                }
                if (OnLeCodigo) OnLeCodigo();
            });
        }
    }
}

}  // namespace dev
