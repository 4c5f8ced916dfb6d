#pragma once
// A virtual receipt printer for tests: it listens on a loopback TCP port (or
// reads the bytes a job left in a file), decodes the commands of a model
// into lines with their attributes, cuts, drawer pulses, QR contents and
// page-mode regions, answers status requests, and keeps each receipt (the
// text up to a cut) as text and as a PNG drawn from what it decoded.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dev::teste {

struct TLinhaImpressa {
    std::string Texto;       // UTF-8
    int Alinhamento = 0;     // 0 left, 1 centre, 2 right
    bool Negrito = false, Condensado = false, Expandido = false;
    bool ModoPagina = false;
};

struct TCupomImpresso {
    std::vector<TLinhaImpressa> Linhas;
    std::vector<std::string> QRCodes;
    std::vector<size_t> LinhaQRCodes;  // the line each QR code stands before
    std::vector<int> Gavetas;          // drawer numbers pulsed
    std::vector<std::string> Regioes;  // page-mode regions "left,top,width,height,direction"
    int Logos = 0, Bitmaps = 0;
    bool Cortado = false;
    std::string Texto() const;         // the lines joined by "\n"
};

class TImpressoraVirtual {
public:
    // model as the printer's: 0 text, 1 Epson, 2 Bematech, 3 Daruma.
    explicit TImpressoraVirtual(int modelo = 1, int colunas = 48);
    ~TImpressoraVirtual();

    // Listens on 127.0.0.1; the port name for the printer is "tcp:127.0.0.1:<port>".
    void Iniciar();
    void Parar();
    int PortaTcp() const { return porta_; }
    std::string NomePorta() const;
    // Refuses connections from now on (a printer switched off).
    void Recusar();

    // Status answered: the bytes for DLE EOT 1, 2, 4 (Epson) and ENQ (others).
    unsigned char StatusImpressora = 0x12, StatusOffline = 0x12, StatusPapel = 0x12, StatusEnq = 0;
    // Off: status requests are taken and never answered (a printer whose
    // status cannot be read).
    std::atomic<bool> ResponderStatus{true};

    // Decodes bytes as they came (also what a job wrote into a file).
    void Decodificar(const std::string& bytes);
    // Waits until `n` receipts (counting an uncut tail) or timeoutMs.
    bool EsperarCupons(size_t n, int timeoutMs = 5000);
    bool EsperarGaveta(int timeoutMs = 5000);
    std::vector<TCupomImpresso> Cupons() const;
    std::string BytesRecebidos() const;
    void Limpar();

    // Writes <prefix>-N.txt and <prefix>-N.png under `pasta`, and the bytes
    // received as <prefix>.bin.
    void SalvarCupons(const std::string& pasta, const std::string& prefixo) const;

private:
    void Atender();
    void Processar(int fd, const std::string& bytes);
    int modelo_, colunas_;
    int servidor_ = -1, porta_ = 0;
    std::atomic<bool> parar_{false};
    std::thread thread_;
    mutable std::mutex m_;
    std::string bytes_;
    std::vector<TCupomImpresso> cupons_;
    TCupomImpresso atual_;
    TLinhaImpressa linha_;
    // Decoder state
    int alinhamento_ = 0, codepage_ = 0;
    bool negrito_ = false, condensado_ = false, expandido_ = false, modoPagina_ = false;
    std::string pendente_;   // bytes of an unfinished command, kept for the next chunk
};

// Draws a receipt as a PNG (text in a monospaced font, QR codes from their data).
std::string DesenharCupomPng(const TCupomImpresso& cupom, int colunas);

// The test output folder (QUARV_TEST_OUTPUT_DIR) with `sub` made under it.
std::string PastaSaidaTeste(const std::string& sub);

}  // namespace dev::teste
