#pragma once
// TREZoNFSeXProviderManager: turns the configured provider and layout
// version into a live provider object. The (provider, version) table names
// the class of every pair; the provider modules register their classes by
// name at start-up, so a pair whose class is not registered (yet) gives no
// provider, exactly as a pair the table leaves without a class.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"

namespace quarv::nfse {

class TREZoNFSeX;

using TFabricaProvedor = std::function<std::shared_ptr<TREZoNFSeXProvider>(TREZoNFSeX*)>;

class TREZoNFSeXProviderManager {
public:
    TREZoNFSeXProviderManager() = delete;

    // The provider of the component's Provedor and Versao (Configuracao
    // already run), or null.
    static TProvedorNFSePtr ObterProvedor(TREZoNFSeX& componente);
    // The class the table assigns to a pair ("" for none).
    static std::string NomeClasse(TnfseProvedor provedor, TVersaoNFSe versao);
    // Registers (or replaces) the factory of a provider class.
    static void RegistrarClasse(std::string nomeClasse, TFabricaProvedor fabrica);
    static bool ClasseRegistrada(std::string_view nomeClasse);

    // Every class of the table with its provider and version (-1: the one
    // class of every version of its provider), in the table's order.
    struct TClasseDoProvedor {
        TnfseProvedor Provedor;
        int Versao;
        std::string Classe;
    };
    static std::vector<TClasseDoProvedor> Classes();
};

// Registers a provider class T (constructed with the component) by name.
template <class T>
void RegistrarClasseProvedor(std::string nomeClasse) {
    TREZoNFSeXProviderManager::RegistrarClasse(std::move(nomeClasse), [](TREZoNFSeX* c) {
        return std::make_shared<T>(c);
    });
}

}  // namespace quarv::nfse
