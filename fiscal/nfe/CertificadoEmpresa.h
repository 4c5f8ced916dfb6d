#pragma once
// The company's certificate and TLS choice as the fiscal components take
// them, shared by every set-up of an NF-e, CT-e or NFS-e component.
#include <cstdint>

namespace quarv {

class TConfiguracoes;
class TParametros;
enum TSSLType : uint8_t;

// The TLS version of an index of the "SSL/TLS" list: 0 automatic, 5 TLS
// 1.2, 6 TLS 1.3; SSL 2, SSL 3, TLS 1.0 and 1.1 (1 to 4) are no longer
// accepted by the services and mean TLS 1.2 (Rebaixado tells so).
TSSLType TipoSSLDaLista(int indice, bool* Rebaixado = nullptr);

// The certificate as the company's library setting names it: the one of
// its serial number in the user's store (standing in for the system store)
// or the one kept in the database; and the authorities the station trusts
// besides the system's (ArquivoAutoridadesEstacao).
void ConfigurarCertificadoEmpresa(TConfiguracoes& cfg, TParametros& par);
// Whether this user has the company's certificate the way its library
// setting names it (its serial number's file in the user's store or the
// station's file; one kept in the database).
bool CertificadoEmpresaConfigurado(TParametros& par);

}  // namespace quarv
