#include "common/Senhas.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>

#include "platform/rtl/Codec.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

constexpr size_t TamanhoSal = 16;
constexpr size_t TamanhoHash = 32;

std::atomic<int> iteracoes_{IteracoesSenhaPadrao};

int Limitar(int n) { return std::clamp(n, IteracoesSenhaMinimo, IteracoesSenhaMaximo); }

std::string Derivar(std::string_view senha, std::string_view sal, int iteracoes, size_t tamanho) {
    std::string saida(tamanho, '\0');
    if (PKCS5_PBKDF2_HMAC(senha.data(), static_cast<int>(senha.size()),
                          reinterpret_cast<const unsigned char*>(sal.data()), static_cast<int>(sal.size()),
                          iteracoes, EVP_sha256(), static_cast<int>(tamanho),
                          reinterpret_cast<unsigned char*>(saida.data())) != 1)
        throw rtl::Exception("Falha no cálculo da senha");
    return saida;
}

bool IguaisTempoConstante(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

struct THashPBKDF2 {
    int Iteracoes = 0;
    std::string Sal, Hash;
};

// "$pbkdf2-sha256$<n>$<salt>$<hash>"; false when the text is not of that form.
bool LerPBKDF2(std::string_view s, THashPBKDF2& h) {
    std::string_view prefixo = PrefixoSenhaPBKDF2;
    if (s.substr(0, prefixo.size()) != prefixo) return false;
    s.remove_prefix(prefixo.size());
    size_t p1 = s.find('$');
    if (p1 == std::string_view::npos) return false;
    size_t p2 = s.find('$', p1 + 1);
    if (p2 == std::string_view::npos || s.find('$', p2 + 1) != std::string_view::npos) return false;
    int64_t n = 0;
    if (!rtl::TryStrToInt64(std::string(s.substr(0, p1)), n) || n < 1 || n > IteracoesSenhaMaximo) return false;
    try {
        h.Sal = rtl::Base64Decode(s.substr(p1 + 1, p2 - p1 - 1));
        h.Hash = rtl::Base64Decode(s.substr(p2 + 1));
    } catch (const rtl::Exception&) {
        return false;
    }
    if (h.Sal.empty() || h.Hash.size() < 16) return false;
    h.Iteracoes = static_cast<int>(n);
    return true;
}

bool EhMD5(std::string_view s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

}  // namespace

int IteracoesSenha() { return iteracoes_.load(); }
void DefinirIteracoesSenha(int iteracoes) { iteracoes_.store(Limitar(iteracoes)); }

std::string DigestoMD5Senha(std::string_view senha) {
    // Typed text that Windows-1252 cannot hold was never storable in the
    // older form; its UTF-8 bytes are taken instead.
    std::string bytes;
    try {
        bytes = rtl::FromUtf8(senha, rtl::TEncoding::Windows1252, rtl::Unmappable::Raise);
    } catch (const rtl::Exception&) {
        bytes = std::string(senha);
    }
    return rtl::MD5Hex(bytes, true);
}

std::string GerarHashSenha(std::string_view senha) { return GerarHashSenha(senha, IteracoesSenha()); }

std::string GerarHashSenha(std::string_view senha, int iteracoes) {
    iteracoes = Limitar(iteracoes);
    std::string sal = rtl::RandomBytes(TamanhoSal);
    std::string hash = Derivar(senha, sal, iteracoes, TamanhoHash);
    return std::string(PrefixoSenhaPBKDF2) + std::to_string(iteracoes) + "$" + rtl::Base64Encode(sal) + "$" +
           rtl::Base64Encode(hash);
}

bool VerificarSenha(std::string_view senha, std::string_view armazenada) {
    std::string valor = rtl::Trim(armazenada);
    THashPBKDF2 h;
    if (LerPBKDF2(valor, h)) return IguaisTempoConstante(Derivar(senha, h.Sal, h.Iteracoes, h.Hash.size()), h.Hash);
    if (EhMD5(valor)) return IguaisTempoConstante(DigestoMD5Senha(senha), rtl::UpperCase(valor));
    return false;
}

bool SenhaPrecisaAtualizar(std::string_view armazenada) { return SenhaPrecisaAtualizar(armazenada, IteracoesSenha()); }

bool SenhaPrecisaAtualizar(std::string_view armazenada, int iteracoes) {
    std::string valor = rtl::Trim(armazenada);
    THashPBKDF2 h;
    if (LerPBKDF2(valor, h)) return h.Iteracoes < Limitar(iteracoes);
    return EhMD5(valor);
}

}  // namespace quarv
