/*
 * Sets an NF-e component's layout version, QR-code version and folder order from the company's
 * settings. The overload taking a connection reads the two version settings and hands them to the
 * one taking numbers, which holds the rules. It reads the model already stored in the component,
 * so the model must be set first.
 */
#include "fiscal/nfe/ConfiguracaoNFe.h"

#include <algorithm>

#include "common/Parametro.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"

namespace quarv {

void ConfigurarVersaoNFe(TREZoNFe& nfe, int versaoXml, int versaoQRCode, int padraoQRCode) {
    auto& geral = nfe.Configuracoes().Geral();
    TpcnVersaoDF versao = ve400;
    if (versaoXml >= ve200 && versaoXml <= ve400) versao = static_cast<TpcnVersaoDF>(versaoXml);
    // An NFC-e with index 0 is raised to ve310 here and so takes veqr000 below.
    if (geral.ModeloDF() == moNFCe && versao < ve310) versao = ve310;
    geral.SetVersaoDF(versao);
    if (versao > ve310) {
        // A setting of -1 takes padraoQRCode; one of 7 is clamped to veqr300.
        const int versao = versaoQRCode >= veqr000 ? versaoQRCode : padraoQRCode;
        geral.VersaoQRCode = static_cast<TpcnVersaoQrCode>(std::clamp<int>(versao, veqr000, veqr300));
    } else {
        geral.VersaoQRCode = veqr000;
    }
}

void ConfigurarVersaoNFe(TREZoNFe& nfe, db::TIBDatabase* bd, int padraoQRCode) {
    ConfigurarVersaoNFe(nfe, LerConfiguracaoInt("nfe.versao_xml", -1, true, bd),
                        LerConfiguracaoInt("nfe.versao_qrcode", -1, true, bd), padraoQRCode);
}

void ConfigurarOrdenacaoPastasNFe(TREZoNFe& nfe, TParametros& par) {
    TArquivosConfNFe& arq = nfe.Configuracoes().Arquivos();
    arq.OrdenacaoPath.Clear();
    if (par.GetSepararCNPJNFe()) arq.OrdenacaoPath.Add(opCNPJ);
    if (par.GetSepararModeloNFe()) arq.OrdenacaoPath.Add(opModelo);
    if (par.GetPastaMensalNFe()) {
        arq.OrdenacaoPath.Add(opData);
        arq.SetSepararPorMes(true);
    }
    if (par.GetSepararSerieNFe()) arq.OrdenacaoPath.Add(opSerie);
}

}  // namespace quarv
