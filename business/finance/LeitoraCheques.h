#pragma once
// The serial cheque reader: one port for the whole process, shared by the
// screens that read cheques (the cheque register, the cheque lots). The
// port is opened unshared with the line settings of the station
// ("2400,o,7,1" unless the machine-wide INI says otherwise) and read without
// waiting; each non-empty read is handed on as one text.
#include <string>

namespace quarv {

// The settings of the station (machine-wide INI, section "Configurações").
struct TConfigLeitoraCheques {
    bool Habilitada = false;            // "HabilitarLeitoraCheques"
    std::string Porta = "COM1";         // "PortaLeitoraCheques"
    std::string Parametros = "2400,o,7,1";   // "ConfigLeitoraCheques"
};
TConfigLeitoraCheques LerConfigLeitoraCheques();

// Opens the port; false with the message shown when it cannot (another
// screen holding the port keeps it working).
bool AbrirPortaSerial(const std::string& Porta, const std::string& Parametros);
// What waits in the port, at most 255 bytes; empty (and the buffers
// flushed) when nothing waits, and when the port is not open.
std::string LerPortaSerial();
bool LimparPortaSerial();
// True when a port was closed.
bool FecharPortaSerial();

}  // namespace quarv
