#pragma once
// The ports a device is reached through, opened by name for one job:
//   "COMn" (or "COMn:")  a serial port; the station maps the name to a device
//                        path (DefinirCaminhosSeriais), by default /dev/ttyS(n-1)
//   "tcp:host:port"      a TCP connection (network printers)
//   "RAW:queue"          a raw job for that print queue, sent when the port closes
//   "USB[:device]"       a printer device node: none given, the first
//                        /dev/usb/lp*; a name, /dev/usb/<name>; a path, that path
// A name is only ever opened as a device path, a socket or a queue name in
// an argument vector: nothing of it reaches a shell.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exception.h"

namespace dev {

class EPortaErro : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

enum TParidade { parNenhuma = 0, parImpar = 1, parPar = 2, parMarca = 3, parEspaco = 4 };
enum TBitsParada { bp1 = 0, bp1e5 = 1, bp2 = 2 };
enum THandshake { hsNenhum = 0, hsXonXoff = 1, hsRtsCts = 2, hsDtrDsr = 3 };

struct TConfigSerial {
    int Baud = 9600;
    int BitsDados = 8;
    TParidade Paridade = parNenhuma;
    TBitsParada BitsParada = bp1;
    THandshake Handshake = hsNenhum;
    // Opened unshared: a second open of the device, by this process or
    // another, fails while this one holds it.
    bool Exclusivo = false;
};

// Reads line settings in the mode-string form "2400,o,7,1" (baud rate,
// parity letter n/o/e/m/s, data bits 5 to 8, stop bits 1, 1.5 or 2) into c;
// false (c unchanged) when the text is not of that form.
bool LerModoSerial(std::string_view texto, TConfigSerial& c);

class TPorta {
public:
    virtual ~TPorta() = default;
    // Writes every byte (raises EPortaErro when the port refuses).
    virtual void Escrever(const std::string& dados) = 0;
    // Reads what arrives within timeoutMs (at most `max` bytes; "" on time-out).
    virtual std::string Ler(int timeoutMs, size_t max = 4096) = 0;
    // Drops what waits in the port's buffers, both ways (serial only).
    virtual void Limpar() {}
    // Whether the port answers (serial and TCP do; device nodes and queues not).
    virtual bool Bidirecional() const = 0;
    // Waits until what was written has left (serial) and closes; a raw job
    // is handed to the queue here.
    virtual void Fechar() = 0;
    const std::string& Nome() const { return nome_; }

protected:
    std::string nome_;
};

// Opens the port the name stands for; EPortaErro with the reason when it
// cannot ("Porta inválida: ..." for a name of no known form).
std::unique_ptr<TPorta> AbrirPorta(const std::string& nome, const TConfigSerial& serial = {},
                                   int timeoutConexaoMs = 5000);

// Whether the name has one of the forms above (nothing is opened).
bool NomePortaValido(const std::string& nome);

// The printer device nodes present (/dev/usb/lp*), in name order.
std::vector<std::string> ImpressorasUSB();

// The station's mapping of "COMn" to a device path; empty answer: the default.
using TCaminhoSerial = std::function<std::string(int numero)>;
void DefinirCaminhosSeriais(TCaminhoSerial f);
// The device path that "COMn" opens.
std::string CaminhoPortaSerial(const std::string& nome);

// Where "RAW:" jobs go: by default the system's spooler (CUPS, `lp -o raw`,
// called with an argument vector); tests hand in their own.
using TEnvioRaw = std::function<void(const std::string& fila, const std::string& dados)>;
void DefinirEnvioRaw(TEnvioRaw f);

// Runs a device's event: readings arrive on the device's own thread and are
// handed to the program's loop through this (by default run at once).
using TDespachante = std::function<void(std::function<void()>)>;
void DefinirDespachante(TDespachante f);
void Despachar(std::function<void()> f);

}  // namespace dev
