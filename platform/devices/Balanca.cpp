/*
 * Asks a checkout scale for its weight over a serial port and turns the answer into kilograms or a
 * negative code. Trocar does one exchange for both LePeso, which runs on the caller's thread, and
 * SolicitarPeso, which runs it on a worker thread. Both store the result under m_ before the
 * callback gets it. Ativar must have succeeded first; until then a reading gives -9.
 */
#include "platform/devices/Balanca.h"

#include <chrono>
#include <cctype>

namespace dev {

namespace {
constexpr char STX = 0x02, ETX = 0x03, PedidoPeso = 0x05;
}

const char* NomeModeloBalanca(TREZoBALModelo m) {
    // The enum value is the index, so this list must keep the order and length of TREZoBALModelo;
    // a value outside it gives "?".
    static const char* nomes[] = {"Nenhum",   "Filizola", "Toledo",  "Toledo2090", "Toledo2180", "Urano",
                                  "LucasTec", "Magna",    "Digitron", "Magellan",  "UranoPOP",   "Lider",
                                  "Rinnert",  "Muller",   "Saturno",  "AFTS",      "Generica"};
    return m >= balNenhum && m <= balGenerica ? nomes[m] : "?";
}

TREZoBAL::TREZoBAL() = default;

TREZoBAL::~TREZoBAL() { Desativar(); }

void TREZoBAL::Ativar() {
    if (ativo_) return;
    if (Modelo != balFilizola && Modelo != balToledo)
        throw EPortaErro(std::string("Modelo de balança não suportado: ") + NomeModeloBalanca(Modelo));
    porta_ = AbrirPorta(Porta, Serial);
    if (!porta_->Bidirecional()) {
        // The port is already stored at this point, so it is released before the error leaves the
        // object inactive.
        porta_.reset();
        throw EPortaErro("A porta " + Porta + " não permite leitura");
    }
    ativo_ = true;
}

void TREZoBAL::Desativar() {
    // The worker uses porta_, so it has to end before the port is closed; this can block for the
    // rest of its timeout.
    if (pedido_.joinable()) pedido_.join();
    ativo_ = false;
    if (porta_) {
        // The destructor comes through here, and an exception leaving a destructor would end the
        // program.
        try {
            porta_->Fechar();
        } catch (...) {
        }
        porta_.reset();
    }
}

double TREZoBAL::InterpretarResposta(const std::string& r) {
    // Must come before the letter tests: an empty text has no character different from 'I' and
    // would pass for unstable.
    if (r.empty()) return 0;
    auto todos = [&](char c) { return r.find_first_not_of(c) == std::string::npos; };
    if (todos('I')) return -1;
    if (todos('N')) return -2;
    if (todos('S')) return -10;
    std::string digitos;
    for (char c : r) {
        // Separators are dropped, not read as a decimal point: "01234" and "01.234" both become
        // 1234 grams, 1.234 kg.
        if (std::isdigit(static_cast<unsigned char>(c))) digitos += c;
        else if (c != '.' && c != ',' && c != ' ') return -9;
    }
    if (digitos.empty()) return -9;
    return static_cast<double>(std::stol(digitos)) / 1000.0;
}

double TREZoBAL::Trocar(int timeoutMs, std::string& resposta) {
    resposta.clear();
    if (!ativo_ || !porta_) return -9;
    std::string recebido;
    try {
        porta_->Ler(0);   // what came unasked is dropped
        porta_->Escrever(std::string(1, PedidoPeso));
        // A fixed deadline keeps the total wait within timeoutMs even when the answer arrives in
        // several pieces.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(limite -
                                                                                     std::chrono::steady_clock::now());
            if (falta.count() <= 0) break;
            recebido += porta_->Ler(static_cast<int>(falta.count()));
            // Bytes before STX are skipped, and ETX is searched only after it; a frame cut between
            // two reads is completed by the next one.
            const size_t ini = recebido.find(STX);
            const size_t fim = ini == std::string::npos ? ini : recebido.find(ETX, ini);
            if (fim != std::string::npos) {
                resposta = recebido.substr(ini + 1, fim - ini - 1);
                return InterpretarResposta(resposta);
            }
        }
    } catch (const EPortaErro&) {
        return -9;
    }
    // Time ran out without a whole frame: silence gives 0, while leftover bytes give -9 and are
    // kept as the answer.
    resposta = recebido;
    return recebido.empty() ? 0 : -9;
}

double TREZoBAL::LePeso(int timeoutMs) {
    std::string resposta;
    const double peso = Trocar(timeoutMs, resposta);
    {
        std::lock_guard<std::mutex> l(m_);
        ultimoPeso_ = peso;
        ultimaResposta_ = resposta;
    }
    // Called with m_ released, so the handler may call UltimoPesoLido or UltimaResposta without
    // deadlock.
    if (OnLePeso) OnLePeso(peso, resposta);
    return peso;
}

void TREZoBAL::SolicitarPeso(int timeoutMs) {
    // One request at a time: a second call waits for the first. Assigning over a thread that is
    // still joinable would terminate the program.
    if (pedido_.joinable()) pedido_.join();
    pedido_ = std::thread([this, timeoutMs] {
        std::string resposta;
        const double peso = Trocar(timeoutMs, resposta);
        {
            std::lock_guard<std::mutex> l(m_);
            ultimoPeso_ = peso;
            ultimaResposta_ = resposta;
        }
        Despachar([this, peso, resposta] {
            if (OnLePeso) OnLePeso(peso, resposta);
        });
    });
}

double TREZoBAL::UltimoPesoLido() const {
    std::lock_guard<std::mutex> l(m_);
    return ultimoPeso_;
}

std::string TREZoBAL::UltimaResposta() const {
    std::lock_guard<std::mutex> l(m_);
    return ultimaResposta_;
}

}  // namespace dev
