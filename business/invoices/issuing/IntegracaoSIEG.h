#pragma once
// TIntegracaoSIEG: what the issuing modules of both programs call to hand an
// authorised document to the XML vault. Nothing is marked in the database:
// every send appends one line to the month's log file ("SIEG" + yyyymm +
// ".log" in the folder of "sieg.path_log"), seven quoted fields separated by
// ";": date and time, "1" when the client raised nothing (else "0"), model,
// access key, HTTP status, status and message of the answer. While the token
// ("sieg.token_api") or the e-mail ("sieg.email") is empty nothing is sent
// and nothing is logged.
#include <string>

namespace db {
class TIBDatabase;
}

namespace quarv {

class TCofreSIEGWS;

class TIntegracaoSIEG {
public:
    // Posts the document and logs the outcome, making the log folder when
    // missing. A failed upload never raises; a log line that cannot be
    // appended does (file error).
    static void Enviar(const std::string& AXML, const std::string& AModelo, const std::string& AChaveDFe);
    // Makes sure the log folder and this month's file can be created:
    // "Sem permissão de escrita no diretório %s" otherwise.
    static void ValidarDiretorios();
    // Reads the token, e-mail, time-out and attempts again into the
    // existing client (the address is read only when the client is made).
    static void AtualizarConfiguracao();
    // The settings' connection (the main one when none is given); setting
    // it drops the client and the log folder, so the next use reads again.
    static void SetDatabase(db::TIBDatabase* bd);
    // Frees the process's client and forgets the log folder.
    static void Liberar();
};

// The process's vault client, made on first use from the settings.
TCofreSIEGWS& ObterCofreSIEG();

}  // namespace quarv
