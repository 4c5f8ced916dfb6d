#pragma once
// Routines the fiscal documents of the system share (notes, transport
// documents): the access-key code of a number and the event file kept when
// recording a registered event failed.
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

// The NFE_CODIGO row of the model, series and number: made once, on a
// transaction of its own, with a random accepted code and the key's check
// digit, when the number has none (a code of 0 would be refused), so that
// every build of the document gives the same key.
void GarantirCodigoChaveDFe(db::TIBDatabase* bd, const std::string& Modelo, const std::string& Serie, int Numero,
                            int cUF, rtl::TDateTime Emissao, const std::string& CNPJ, int TipoEmissao);

// Writes the event's XML into the events folder (the program's "Evento"
// folder when none is set) as Nome + Sufixo, and returns the file's path.
std::string GuardarXMLEventoDFe(std::string Pasta, const std::string& Nome, const std::string& Sufixo,
                                const std::string& XML);

// The readers authorised to download a document, digits only, each once:
// the accountant's office CNPJ and the accountant's CPF/CNPJ as the
// settings allow, then every valid CPF/CNPJ of "parametros.autorizados_dfe"
// and of Outros (both separated by ";").
std::vector<std::string> AutorizadosDFe(db::TIBDatabase* bd, const std::string& Outros = {});

// The accountant's e-mail (company 1's accountant in the people register)
// when "parametros.contabilista.incluir_email_dfe" is on; "" otherwise.
std::string EmailContabilistaDFe(db::TIBDatabase* bd);

// The software supplier named as technical responsible
// ("nfe.responsavel_tecnico." settings; CNPJ and phone digits only).
struct TResponsavelTecnicoDFe {
    std::string CNPJ, Contato, Email, Fone;
};
TResponsavelTecnicoDFe ResponsavelTecnicoDFe(db::TIBDatabase* bd);

}  // namespace quarv
