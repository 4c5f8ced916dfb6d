#pragma once
// The serial barcode reader: the port is polled on a thread of its own; a
// reading ends at the suffix and reaches the program through Despachar.
// Text sent to the reader ("D" pauses it, "E" resumes it) goes out as is.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/devices/Portas.h"

namespace dev {

class TREZoLCB {
public:
    TREZoLCB();
    ~TREZoLCB();

    std::string Porta = "COM2";
    TConfigSerial Serial;
    // The end of a reading: text in which "#nn" stands for the character of
    // decimal code nn ("#10" line feed, "#13#10" CR LF).
    std::string Sufixo = "#10";
    int Intervalo = 300;   // ms between polls
    std::function<void()> OnLeCodigo;

    void Ativar();
    // Stops polling and closes the port; errors are raised.
    void Desativar();
    bool Ativo() const { return ativo_; }
    void EnviarString(const std::string& s);
    // The last complete reading, suffix removed.
    std::string UltimaLeitura() const;
    // "#nn" sequences of a suffix text turned into their characters.
    static std::string DecodificarSufixo(const std::string& s);

private:
    void Ler();
    std::unique_ptr<TPorta> porta_;
    std::thread thread_;
    std::atomic<bool> ativo_{false}, parar_{false};
    mutable std::mutex m_;
    std::string recebido_, ultima_;
};

}  // namespace dev
