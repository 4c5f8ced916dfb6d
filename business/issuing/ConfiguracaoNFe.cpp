/*
 * Sets the layout version, the QR code version and the certificate of a fiscal document component.
 * The database overload reads the two version settings and passes them to the overload that
 * applies the limits; the certificate is set apart, by the library chosen in the parameters.
 */
#include "business/issuing/ConfiguracaoNFe.h"

#include "common/Parametro.h"
#include "fiscal/dfe/REZoDFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFe.h"
#include "registers/parameters/ParametrosDados.h"

namespace quarv {

void ConfigurarVersaoNFe(TREZoNFe& nfe, int versaoXml, int versaoQRCode) {
    auto& geral = nfe.Configuracoes().Geral();
    TpcnVersaoDF versao = ve400;
    // A setting outside ve200 to ve400, such as the -1 default, leaves ve400.
    if (versaoXml >= ve200 && versaoXml <= ve400) versao = static_cast<TpcnVersaoDF>(versaoXml);
    // ModeloDF is read here, so the model must be set before this call.
    if (geral.ModeloDF() == moNFCe && versao < ve310) versao = ve310;
    geral.SetVersaoDF(versao);
    if (versao > ve310) {
        geral.VersaoQRCode = veqr300;
        // Only lower versions replace veqr300; the -1 default fails the first test and keeps it.
        if (versaoQRCode >= veqr000 && versaoQRCode < veqr300)
            geral.VersaoQRCode = static_cast<TpcnVersaoQrCode>(versaoQRCode);
    } else {
        geral.VersaoQRCode = veqr000;
    }
}

void ConfigurarVersaoNFe(TREZoNFe& nfe, db::TIBDatabase* bd) {
    ConfigurarVersaoNFe(nfe, LerConfiguracaoInt("nfe.versao_xml", -1, true, bd),
                        LerConfiguracaoInt("nfe.versao_qrcode", -1, true, bd));
}

void ConfigurarCertificadoDFe(TConfiguracoes& cfg, TParametros& par) {
    switch (par.GetBibliotecaDFe()) {
        case biWinCrypt: {
            // The station's certificate file stands in for the system store.
            cfg.Certificados().SetNumeroSerie(par.GetNumeroSerieCertificado());
            cfg.Certificados().SetArquivoPFX(par.GetArquivoCertificadoEstacao());
            cfg.Certificados().SetSenha(par.GetSenhaCertificado());
            break;
        }
        case biOpenSSL: {
            std::string dados;
            try {
                dados = LerCertificadoA1();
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
