#pragma once
// The fiscal services the parameters window checks: the status request of
// the NF-e web service of the chosen state, with the certificate, TLS
// choice and environment on screen and the station's NF-e settings (layout
// version, schema folder, time-out). The CT-e web services and the NFS-e
// providers' code texts are not built yet: those answers stay "not
// available" and the NFS-e lists keep the codes alone.
#include <cstdint>
#include <functional>
#include <string>

#include "parametros/ParametrosDados.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TConfiguracoesNFe;
enum TSSLType : uint8_t;

// The TLS version of an index of the "SSL/TLS" list: 0 automatic, 5 TLS
// 1.2, 6 TLS 1.3; SSL 2, SSL 3, TLS 1.0 and 1.1 (1 to 4) are no longer
// accepted by the services and mean TLS 1.2 (Rebaixado tells so).
TSSLType TipoSSLDaLista(int indice, bool* Rebaixado = nullptr);

class TServicosFiscaisParametros : public IServicosFiscaisParametros {
public:
    // Settings read on the connection given (the main one when null).
    explicit TServicosFiscaisParametros(db::TIBDatabase* bd = nullptr) : FBancoDados(bd) {}

    std::string ConsultarServicoNFe(const TConfiguracaoConsultaServico& c) override;
    std::string ConsultarServicoCTe(const TConfiguracaoConsultaServico& c) override;
    std::string DescricaoRegimeEspecialNFSe(int IBGE, int Codigo) override;
    std::string DescricaoNaturezaOperacaoNFSe(int IBGE, int Codigo) override;

    // Called on the component's settings just before the request, after
    // those of the screen and the station (a station's own services table
    // or authority file).
    std::function<void(TConfiguracoesNFe&)> AntesDeConsultar;

private:
    db::TIBDatabase* FBancoDados;
};

// Registers the one instance with the parameters window (start-up).
void RegistrarServicosFiscaisDosParametros();

}  // namespace quarv
