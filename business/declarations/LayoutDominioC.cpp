/*
 * Sets up the writer of the records: the constructor hands the dictionary, the "|" and the text
 * options to the base class, then installs its own field classifier, which answers with one shared
 * SPED classifier.
 */
#include "business/declarations/LayoutDominioC.h"

#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/TiposDominioC.h"

namespace quarv::dominio {

// The rule is the SPED Fiscal's, field for field.
bool TFormatacaoDominio::ResolverFormatacao(const TEntradaDoDicionario& Entrada, TFormatoCampo& Formato) {
    static const spedfiscal::TClassificadorSPED sped;
    return sped.ClassificarCampo(Entrada, Formato);
}

std::shared_ptr<TLayoutDominioC> TLayoutDominioC::Create() { return std::make_shared<TLayoutDominioC>(); }

TLayoutDominioC::TLayoutDominioC()
    : TBaseLayoutDominioC(DicionarioDominio(), true, '|', 0), FFormatacao(std::make_shared<TFormatacaoDominio>()) {
    SetCampoTipo(1);
    SetRemoverAcentos(true);
    SetApararValores(true);
    SetFormatoData("dd/mm/yyyy");
    // The initializer list has built FFormatacao by now, so there is a classifier to install.
    SetDeclaracaoAtual(FFormatacao);
}

}  // namespace quarv::dominio
