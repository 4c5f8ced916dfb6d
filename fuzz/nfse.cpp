// The NFS-e readers of every provider family: a city's answer to each
// operation and a note or RPS read back. The first byte of the input picks
// the provider, the second its layout version; the rest is what the city sent.
#include <memory>

#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fuzz/Fuzz.h"

namespace {

using namespace quarv::nfse;

// One table names a test city for every provider and version, read once;
// an input's provider is then that city's.
TREZoNFSeXProvider* Provedor(TnfseProvedor p, TVersaoNFSe v) {
    static std::unique_ptr<teste::TAmbienteNFSe> a;
    static int atual = -1;
    const auto cidade = [](int provedor, int versao) { return 9000000 + provedor * 16 + versao; };
    if (!a) {
        RegistrarProvedoresNFSe();
        a = std::make_unique<teste::TAmbienteNFSe>("fuzz");
        std::string tabela;
        for (int i = 1; i < QuantidadeProvedores; ++i)
            for (int j = 0; j < 9; ++j) {
                const auto pi = static_cast<TnfseProvedor>(i);
                const auto vj = static_cast<TVersaoNFSe>(j);
                if (TREZoNFSeXProviderManager::NomeClasse(pi, vj).empty()) continue;
                tabela += "[" + std::to_string(cidade(i, j)) + "]\nNome=Cidade\nUF=SP\nProvedor=" + ProvedorToStr(pi) +
                          "\nVersao=" + VersaoNFSeToStr(vj) + "\n";
            }
        a->UsarCidade(cidade(p, v), tabela);
        atual = cidade(p, v);
    }
    if (cidade(p, v) != atual) {
        atual = -1;
        a->Componente.Configuracoes().Geral().SetCodigoMunicipio(cidade(p, v));
        atual = cidade(p, v);
    }
    return dynamic_cast<TREZoNFSeXProvider*>(a->Componente.Provider());
}

}  // namespace

// The test city's environment (its certificate authority's key among it) is
// made before the first input, so that the slow key generation on a busy
// machine does not count against the first input's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (int i = 1; i < QuantidadeProvedores; ++i)
        for (int j = 0; j < 9; ++j) {
            const auto p = static_cast<TnfseProvedor>(i);
            const auto v = static_cast<TVersaoNFSe>(j);
            if (TREZoNFSeXProviderManager::NomeClasse(p, v).empty()) continue;
            quarv::fuzz::Recusa([&] { Provedor(p, v); });
            return 0;
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using quarv::fuzz::Recusa;
    if (tamanho < 2) return 0;
    const auto p = static_cast<TnfseProvedor>(1 + dados[0] % (QuantidadeProvedores - 1));
    const auto v = static_cast<TVersaoNFSe>(dados[1] % 9);
    if (TREZoNFSeXProviderManager::NomeClasse(p, v).empty()) return 0;
    TREZoNFSeXProvider* provedor = nullptr;
    Recusa([&] { provedor = Provedor(p, v); });
    if (!provedor) return 0;
    const std::string texto = quarv::fuzz::Texto(dados + 2, tamanho - 2);
    Recusa([&] {
        TNFSe n;
        std::string tratado;
        TtpXML tipo{};
        provedor->InterpretarXml(texto, n, tratado, tipo);
    });
#define QUARV_FUZZ_RESPOSTA(op, R)         \
    Recusa([&] {                           \
        R r;                               \
        r.ArquivoRetorno = texto;          \
        provedor->LerResposta##op(r);      \
    });
    QUARV_OPERACOES_PROVEDOR(QUARV_FUZZ_RESPOSTA)
#undef QUARV_FUZZ_RESPOSTA
    return 0;
}
