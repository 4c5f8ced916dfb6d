// The TEF reply readers: a reply file as a TEF manager left it (the
// exchange-file managers, each with its own escaping), read and turned into
// the reply's properties, and the same values handed over one by one as the
// CliSiTef dialogue does.
#include <cstdio>

#include "fuzz/Fuzz.h"
#include "payments/tef/CliSiTef.h"
#include "payments/tef/TEFComum.h"
#include "payments/tef/providers/Banese.h"
#include "payments/tef/providers/DialScopeGetcard.h"
#include "payments/tef/providers/PayGoWebResposta.h"
#include "payments/tef/providers/VeSPague.h"

namespace {

template <class R>
void Ler(const std::string& caminho) {
    quarv::fuzz::Recusa([&] {
        R r;
        r.LeArquivo(caminho);
        (void)r.TransacaoAprovada();
        R copia;
        copia.Assign(r);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace quarv::tef;
    const std::string texto = quarv::fuzz::Texto(dados, tamanho);
    const std::string caminho = quarv::fuzz::GravarTemporario("tef", ".001", texto);
    Ler<TREZoTEFDResp>(caminho);
    Ler<TREZoTEFDRespBanese>(caminho);
    Ler<TREZoTEFDRespScopeGetcard>(caminho);
    Ler<TREZoTEFDRespPayGoWeb>(caminho);
    Ler<TREZoTEFDRespVeSPague>(caminho);
    std::remove(caminho.c_str());
    // The CliSiTef dialogue: each line "code value" is one value handed back.
    quarv::fuzz::Recusa([&] {
        TREZoTEFDRespCliSiTef r;
        size_t i = 0;
        while (i < texto.size()) {
            size_t fim = texto.find('\n', i);
            if (fim == std::string::npos) fim = texto.size();
            const std::string linha = texto.substr(i, fim - i);
            i = fim + 1;
            const size_t espaco = linha.find(' ');
            int codigo = 0;
            for (size_t k = 0; k < std::min<size_t>(espaco, 5) && k < linha.size(); ++k)
                codigo = codigo * 10 + (static_cast<unsigned char>(linha[k]) % 10);
            r.GravaInformacao(codigo, espaco == std::string::npos ? std::string() : linha.substr(espaco + 1));
        }
        r.ConteudoToProperty();
    });
    return 0;
}
