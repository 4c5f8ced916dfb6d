#pragma once
// Pseudo-terminal partners standing for devices on a serial port: the test
// opens the slave side under a "COMn" name; the partner keeps the master.
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace dev::teste {

class TParceiroSerial {
public:
    TParceiroSerial();
    virtual ~TParceiroSerial();
    // The slave's device path (for the station's COMn mapping).
    const std::string& Caminho() const { return caminho_; }
    // Writes bytes to the device's side.
    void Enviar(const std::string& bytes);
    // Everything the device has sent so far.
    std::string Recebido() const;
    // Waits until what was received holds `texto`.
    bool EsperarRecebido(const std::string& texto, int timeoutMs = 3000) const;

protected:
    // Called on the partner's thread with each chunk; the answer is written back.
    virtual std::string Responder(const std::string&) { return {}; }

private:
    void Ler();
    int mestre_ = -1, escravo_ = -1;
    std::string caminho_;
    std::atomic<bool> parar_{false};
    std::thread thread_;
    mutable std::mutex m_;
    std::string recebido_;
};

// A barcode reader: the test sends readings; what the program sends ("D",
// "E") is recorded.
class TLeitorSimulado : public TParceiroSerial {
public:
    void Ler(const std::string& codigo, const std::string& sufixo = "\n") { Enviar(codigo + sufixo); }
};

// A scale of the ENQ / STX ddddd ETX family with scripted answers: each ENQ
// takes the next one ("" = stay silent); with none left the last repeats.
class TBalancaSimulada : public TParceiroSerial {
public:
    void Roteiro(std::deque<std::string> respostas);
    int Pedidos() const { return pedidos_; }

protected:
    std::string Responder(const std::string& bytes) override;

private:
    std::mutex rm_;
    std::deque<std::string> respostas_;
    std::string ultima_ = "00000";
    std::atomic<int> pedidos_{0};
};

}  // namespace dev::teste
