#include "fiscal/nfe/CertificadoEmpresa.h"

#include <exception>
#include <memory>
#include <string>

#include "common/BinarioDados.h"
#include "common/CertificadosUsuario.h"
#include "common/Parametro.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/REZoDFeConfiguracoes.h"
#include "platform/rtl/Strings.h"

namespace quarv {

TSSLType TipoSSLDaLista(int indice, bool* Rebaixado) {
    if (Rebaixado) *Rebaixado = indice >= 1 && indice <= 4;
    switch (indice) {
        case 0: return LT_all;
        case 6: return LT_TLSv1_3;
        default: return LT_TLSv1_2;
    }
}

bool CertificadoEmpresaConfigurado(TParametros& par) {
    if (par.GetBibliotecaDFe() == biOpenSSL) {
        // On the parameters' own connection (the background task has one).
        try {
            return !par.GetDadosCertificado().empty();
        } catch (const std::exception&) {
            return false;
        }
    }
    // The serial number's, in the station's store; one there that this
    // account cannot open is configured (its use says why it fails).
    try {
        return !DadosCertificadoEmpresa(par).empty();
    } catch (const std::exception&) {
        return true;
    }
}

void ConfigurarCertificadoEmpresa(TConfiguracoes& cfg, TParametros& par) {
    // The authorities the station trusts besides the system's.
    if (const std::string ca = ArquivoAutoridadesEstacao(); !ca.empty()) cfg.Certificados().SetArquivoCA(ca);
    switch (par.GetBibliotecaDFe()) {
        case biWinCrypt: {
            // The station's store stands in for the system store: the serial
            // number's certificate (a serial number without one there is
            // told when the certificate is needed, one this account cannot
            // open now).
            cfg.Certificados().SetNumeroSerie(par.GetNumeroSerieCertificado());
            cfg.Certificados().SetArquivoPFX("");
            cfg.Certificados().SetDadosPFX(DadosCertificadoEmpresa(par));
            cfg.Certificados().SetSenha(par.GetSenhaCertificado());
            break;
        }
        case biOpenSSL: {
            std::string dados;
            try {
                std::unique_ptr<rtl::TMemoryStream> s = DMBinario().GetArquivo("CERT_A1");
                dados.assign(reinterpret_cast<const char*>(s->Memory()), static_cast<size_t>(s->Size()));
            } catch (const std::exception&) {
                // No stored certificate: signing says so when it is needed.
            }
            cfg.Certificados().SetDadosPFX(dados);
            cfg.Certificados().SetSenha(par.GetSenhaCertificado());
            break;
        }
    }
}

}  // namespace quarv
