/*
 * Loads service-invoice text into the component's list with a chosen provider's layout. The
 * provider is not a load argument: it is looked up from the component's in-memory city table, so a
 * foreign layout means rewriting the city's row, loading, and writing the row back. Loading by
 * document date picks the provider first and takes that detour only when it differs from the
 * configured one. Both routes end in the line-break correction, which looks at the company's own
 * provider.
 */
#include "business/invoices/issuing/CarregamentoNFSe.h"

#include <cmath>
#include <exception>

#include "fiscal/nfse/REZoNFSeX.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

constexpr int CidadeAgiliAntiga = 1100023;

}  // namespace

std::string NomeProvedorNFSe(nfse::TREZoNFSeX&, nfse::TnfseProvedor Provedor) {
    return "pro" + nfse::ProvedorToStr(Provedor);
}

void DefinirProvedorNFSe(nfse::TREZoNFSeX& Componente, nfse::TnfseProvedor Provedor) {
    nfse::TConfiguracoesNFSe& cfg = Componente.Configuracoes();
    Componente.GarantirIniServicos();
    // The table is edited as text in memory, and only this city's Provedor key changes.
    // GarantirIniServicos has to run first so that Params holds the table.
    rtl::TMemIniFile ini("");
    ini.SetText(cfg.WebServices().Params.Text());
    const int cidade = cfg.Geral().CodigoMunicipio();
    ini.WriteString(std::to_string(cidade), "Provedor", nfse::ProvedorToStr(Provedor));
    cfg.WebServices().Params.SetText(ini.Text());
    // Setting the same city number again makes the component take up the rewritten row.
    cfg.Geral().SetCodigoMunicipio(cidade);
}

void CorrigirQuebrasFiorilli(nfse::TREZoNFSeX& Componente) {
    if (Componente.Configuracoes().Geral().Provedor != nfse::proFiorilli) return;
    const std::string quebra = Componente.Configuracoes().WebServices().QuebradeLinha;
    if (quebra.empty()) return;
    for (int i = 0; i < Componente.NotasFiscais().Count(); ++i) {
        // A reference, so the replacement lands in the loaded note itself.
        std::string& d = Componente.NotasFiscais()[i].NFSe().Servico.Discriminacao;
        d = rtl::StringReplace(d, quebra, "\r\n", rtl::rfReplaceAll);
    }
}

bool CarregarNFSeComProvedor(nfse::TREZoNFSeX& Componente, const std::string& XML, nfse::TnfseProvedor Provedor,
                             bool GerarRps) {
    const nfse::TnfseProvedor proprio = Componente.Configuracoes().Geral().Provedor;
    bool ok = false;
    DefinirProvedorNFSe(Componente, Provedor);
    try {
        ok = Componente.NotasFiscais().LoadFromString(XML, GerarRps);
    } catch (...) {
        DefinirProvedorNFSe(Componente, proprio);
        throw;
    }
    DefinirProvedorNFSe(Componente, proprio);
    // Runs after the restore because it tests the configured provider, which during the load was
    // the substitute.
    CorrigirQuebrasFiorilli(Componente);
    return ok;
}

nfse::TnfseProvedor ProvedorDocumentoNFSe(int Cidade, rtl::TDateTime Data, nfse::TnfseProvedor Proprio) {
    // For city 1100023, 2019-02-28 gives proAgili and 2019-03-01 already gives Proprio.
    return Cidade == CidadeAgiliAntiga && Data < rtl::EncodeDate(2019, 3, 1) ? nfse::proAgili : Proprio;
}

void CarregarNFSeArquivo(nfse::TREZoNFSeX& Componente, const std::string& XML, rtl::TDateTime Data, bool GerarRps) {
    const nfse::TnfseProvedor proprio = Componente.Configuracoes().Geral().Provedor;
    const nfse::TnfseProvedor provedor =
        ProvedorDocumentoNFSe(Componente.Configuracoes().Geral().CodigoMunicipio(), Data, proprio);
    if (provedor != proprio) {
        CarregarNFSeComProvedor(Componente, XML, provedor, GerarRps);
        return;
    }
    Componente.NotasFiscais().LoadFromString(XML, GerarRps);
    CorrigirQuebrasFiorilli(Componente);
}

}  // namespace quarv
