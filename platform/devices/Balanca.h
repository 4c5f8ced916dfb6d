#pragma once
// The checkout scale on a serial port. The request/answer family of the
// Filizola and Toledo style is spoken: ENQ asks, the scale answers STX,
// five characters, ETX; digits are grams, "IIIII" unstable, "NNNNN"
// negative, "SSSSS" overweight. A reading is the weight in kilograms or a
// code: 0 no answer in time, -1 unstable, -2 negative, -10 overweight,
// -9 an answer that cannot be read. The other models of the list are
// refused at activation.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/devices/Portas.h"

namespace dev {

enum TREZoBALModelo {
    balNenhum, balFilizola, balToledo, balToledo2090, balToledo2180, balUrano, balLucasTec, balMagna, balDigitron,
    balMagellan, balUranoPOP, balLider, balRinnert, balMuller, balSaturno, balAFTS, balGenerica
};
const char* NomeModeloBalanca(TREZoBALModelo m);

using TREZoBALLePeso = std::function<void(double Peso, const std::string& Resposta)>;

class TREZoBAL {
public:
    TREZoBAL();
    ~TREZoBAL();

    TREZoBALModelo Modelo = balNenhum;
    std::string Porta = "COM1";
    TConfigSerial Serial;
    TREZoBALLePeso OnLePeso;

    // Opens the port; a model outside the family raises
    // "Modelo de balança não suportado: <name>".
    void Ativar();
    void Desativar();
    bool Ativo() const { return ativo_; }

    // Asks for a weight and waits up to timeoutMs; fires OnLePeso (on the
    // calling thread) and returns the reading.
    double LePeso(int timeoutMs = 3000);
    // The same on a thread of its own; OnLePeso arrives through Despachar.
    void SolicitarPeso(int timeoutMs = 3000);
    double UltimoPesoLido() const;
    std::string UltimaResposta() const;
    // The reading of one answer (the five characters between STX and ETX).
    static double InterpretarResposta(const std::string& resposta);

private:
    double Trocar(int timeoutMs, std::string& resposta);
    std::unique_ptr<TPorta> porta_;
    std::atomic<bool> ativo_{false};
    std::thread pedido_;
    mutable std::mutex m_;
    double ultimoPeso_ = 0;
    std::string ultimaResposta_;
};

}  // namespace dev
