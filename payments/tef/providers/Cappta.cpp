/*
 * Binds a run-time library's entry points on initialisation and drops them on de-initialisation,
 * while requests and local activation are refused with an exception. The addresses are kept by
 * index, in the order of Funcoes.
 */
#include "payments/tef/providers/Cappta.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

TREZoTEFDCappta::TREZoTEFDCappta(TREZoTEFD& AOwner) : TREZoTEFDClass(AOwner) {
    SetTipo(gpCappta);
    SetName("Cappta", "TREZoTEFDCappta");
}

void TREZoTEFDCappta::Inicializar() {
    if (Inicializado()) return;
    const std::string arquivo = NomeCompleto();
    for (size_t i = 0; i < Funcoes.size(); ++i) {
        // Addresses already found are kept, so a call after a failure resumes at the one that was
        // missing.
        if (enderecos_[i]) continue;
        if (biblioteca_.Carregar(rtl::ToNativePath(arquivo)))
            enderecos_[i] = biblioteca_.Endereco(Funcoes[i]);
        if (!enderecos_[i])
            throw EREZoTEFDErro(std::string("Erro ao carregar a função:") + Funcoes[i] + " de: " + NomeBiblioteca);
    }
    GravaLog(Name() + " Inicializado Cappta");
    VerificarTransacoesPendentesClass(true);
    // Marked last: if the check of pending transactions throws, the next call runs it again.
    MarcarInicializado(true);
}

std::string TREZoTEFDCappta::NomeCompleto() const {
    const std::string pasta = rtl::Trim(PathDLL);
    return pasta.empty() ? std::string(NomeBiblioteca) : rtl::IncludeTrailingPathDelimiter(pasta) + NomeBiblioteca;
}

void TREZoTEFDCappta::DesInicializar() {
    biblioteca_.Descarregar();
    // The addresses point into the unloaded library, and any left here would be skipped by the
    // next Inicializar.
    enderecos_.fill(nullptr);
    TREZoTEFDClass::DesInicializar();
}

void TREZoTEFDCappta::AtivarGP() { throw EREZoTEFDErro("Cappta não pode ser ativado localmente"); }

void TREZoTEFDCappta::IniciarRequisicao(const std::string& AHeader, int) {
    throw EREZoTEFDErro("Operação " + AHeader + " do TEF Cappta não disponível nesta versão");
}

}  // namespace quarv::tef
