#pragma once
// The certificates installed on the station: what the certificate library
// "WinCrypt" names by serial number (the system store on the programs'
// original platform). Here the store is the station's folder beside the
// machine-wide settings (<machine folder>/Teralim Rudaziza/Certificados),
// the programs' group's alone (2770), holding each PFX under its serial
// number sealed with the installation's credential key (Credenciais.h),
// 0660: set by an account of the group, every account of the group finds it
// there, whichever program chose it, and any of them replaces it (a new file
// renamed over the old one, whoever made that). An account outside the group is told
// so plainly, with what the administrator does, and keeps its own in its
// own store (<data folder>/Teralim Rudaziza/Certificados, closed to others),
// as an older version did for every account. A certificate an older
// version installed in the user's own store (<data folder>/Teralim
// Rudaziza/Certificados) is still read.
#include <string>

namespace quarv {

class TParametros;

std::string PastaCertificadosEstacao();
std::string PastaCertificadosUsuario();
// Whether this account may put the file into the station's store: a file
// there is replaced by a new one, so the folder's right is what counts (an
// account of the group), not the file's own (another account of the group
// made it).
bool PodeGuardarNaEstacao(const std::string& arquivo);
// Keeps the PFX bytes as the serial number's in the station's store (a
// copy: the file chosen may go away). An account that may not write there
// (outside the group) keeps it in its own store instead, closed to others:
// the text returned tells it so, naming the folder, the group and what the
// administrator does (empty when kept for the station). Raises when neither
// can be written.
std::string InstalarCertificadoEstacao(const std::string& NumeroSerie, const std::string& Pfx);
// The PFX bytes of the serial number: the station's, else those an older
// version kept in this user's store; empty when neither has it. Raises,
// plainly, when the station holds it but this account cannot read or open
// it. With Origem, the file they came from.
std::string DadosCertificado(const std::string& NumeroSerie, std::string* Origem = nullptr);
// The file of the serial number in the user's own store of before; empty
// when it has none.
std::string CertificadoUsuario(const std::string& NumeroSerie);

// The PFX bytes of the company's certificate with the library "WinCrypt":
// its serial number's (DadosCertificado), else the station's file set
// before the store ("Certificado"/"ArquivoPFX"); empty when none is there.
std::string DadosCertificadoEmpresa(TParametros& par, std::string* Origem = nullptr);

// The authorities the station trusts besides the system's ("Autoridades
// (CA)"), kept as the certificate is: a copy of the file chosen in the
// station's store ("Autoridades.pem", the group's to read and replace,
// 0660), set by any account of the group and read by every account of it.
std::string ArquivoAutoridadesGuardadas();
// Copies the file into the station's store; raises, naming the folder and
// the group, when this account may not write there.
void InstalarAutoridadesEstacao(const std::string& Arquivo);
// Takes the station's copy away (the authorities cleared in the page);
// raises plainly when this account may not.
void RemoverAutoridadesEstacao();

}  // namespace quarv
