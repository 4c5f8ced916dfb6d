#pragma once
// The certificates installed for the user: what the certificate library
// "WinCrypt" names by serial number (the system store of the user on the
// programs' original platform). Here the store is a folder of the user's own,
// closed to others (<data folder>/Teralim Rudaziza/Certificados), holding
// each PFX file under its serial number; every program of the user finds it
// there, whichever chose it.
#include <string>

namespace quarv {

class TParametros;

std::string PastaCertificadosUsuario();
// Keeps the PFX bytes as the serial number's (a copy: the file chosen may go
// away). Raises, naming the folder, when the store cannot be written.
void InstalarCertificadoUsuario(const std::string& NumeroSerie, const std::string& Pfx);
// The file of the serial number in the user's store; empty when it has none.
std::string CertificadoUsuario(const std::string& NumeroSerie);

// The file of the company's certificate for this user with the library
// "WinCrypt": its serial number's in the user's store, else the station's
// file set before the store ("Certificado"/"ArquivoPFX"); empty when neither
// is there.
std::string ArquivoCertificadoEmpresaUsuario(TParametros& par);

}  // namespace quarv
