/*
 * Keeps a printout and its NFS-e component pointing at each other, and builds the PDF folder from
 * that component's settings. The setter moves the link, the destructor uses it to detach, and the
 * path method reads notes and configuration through it.
 */
#include "fiscal/nfse/REZoNFSeXDANFSeClass.h"

#include "fiscal/nfse/REZoNFSeX.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

TREZoNFSeXDANFSeClass::~TREZoNFSeXDANFSeClass() { SetREZoNFSe(nullptr); }

void TREZoNFSeXDANFSeClass::SetREZoNFSe(TREZoNFSeX* componente) {
    if (componente == FREZoNFSe) return;
    TREZoNFSeX* antigo = FREZoNFSe;
    // The field changes before the partners are told, so if SetDANFSE calls this setter again with
    // the same component, the first test ends the exchange.
    FREZoNFSe = componente;
    if (antigo && antigo->DANFSE() == this) antigo->SetDANFSE(nullptr);
    if (componente) componente->SetDANFSE(this);
}

void TREZoNFSeXDANFSeClass::ErroNaoImplementado(const std::string& operacao) { throw rtl::Exception(operacao); }

void TREZoNFSeXDANFSeClass::VisualizarDANFSe(TNFSe*) { ErroNaoImplementado("VisualizarDANFSe"); }
void TREZoNFSeXDANFSeClass::ImprimirDANFSe(TNFSe*) { ErroNaoImplementado("ImprimirDANFSe"); }
void TREZoNFSeXDANFSeClass::ImprimirDANFSePDF(TNFSe*) { ErroNaoImplementado("ImprimirDANFSePDF"); }
void TREZoNFSeXDANFSeClass::ImprimirDANFSePDF(std::string&, TNFSe*) { ErroNaoImplementado("ImprimirDANFSePDF"); }

std::string TREZoNFSeXDANFSeClass::AplicarSeparadorPathPDF(std::string_view caminho) const {
    const std::string pasta(caminho);
    // Without a component or a note the folder comes back as given; otherwise the first note alone
    // supplies the provider's numbers and the issue date.
    if (!FREZoNFSe || FREZoNFSe->NotasFiscais().Count() == 0) return pasta;
    const TNFSe& n = FREZoNFSe->NotasFiscais().GetItem(0).NFSe();
    TConfiguracoesNFSe& c = FREZoNFSe->Configuracoes();
    const rtl::TDateTime data = c.Arquivos().EmissaoPathNFSe ? n.DataEmissao : rtl::Now();
    const std::string literal = c.Arquivos().AdicionarLiteral ? FREZoNFSe->GetNomeModeloDFe() : std::string();
    return c.Arquivos().GetPath(pasta, literal, rtl::SomenteNumeros(n.Prestador.IdentificacaoPrestador.CpfCnpj),
                                rtl::SomenteNumeros(n.Prestador.IdentificacaoPrestador.InscricaoEstadual), data);
}

}  // namespace quarv::nfse
