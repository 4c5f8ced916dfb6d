#pragma once
// The one password routine of every program. Passwords are stored as a
// salted, slow key derivation:
//   "$pbkdf2-sha256$<iterations>$<salt, Base64>$<hash, Base64>"
// (PBKDF2-HMAC-SHA256 over the UTF-8 bytes of the password). Older databases
// hold an unsalted MD5 digest (32 hexadecimal digits of the Windows-1252
// bytes); it is still accepted and is replaced by the new form at the next
// successful check (see SenhaPrecisaAtualizar).
#include <string>
#include <string_view>

namespace quarv {

inline constexpr const char* PrefixoSenhaPBKDF2 = "$pbkdf2-sha256$";
// The default work factor of new hashes.
inline constexpr int IteracoesSenhaPadrao = 600000;
// Bounds of the setting and of what a stored hash may ask for.
inline constexpr int IteracoesSenhaMinimo = 1000;
inline constexpr int IteracoesSenhaMaximo = 10000000;

// The work factor of new hashes (a process-wide setting; values outside the
// bounds are brought inside them).
int IteracoesSenha();
void DefinirIteracoesSenha(int iteracoes);

// The stored form of a new or changed password.
std::string GerarHashSenha(std::string_view senha);
std::string GerarHashSenha(std::string_view senha, int iteracoes);

// Whether the typed password matches the stored value (either form). An
// empty or malformed stored value never matches.
bool VerificarSenha(std::string_view senha, std::string_view armazenada);

// Whether a stored value should be rewritten after a successful check: an
// MD5 digest, or a hash with fewer iterations than the setting.
bool SenhaPrecisaAtualizar(std::string_view armazenada);
bool SenhaPrecisaAtualizar(std::string_view armazenada, int iteracoes);

// The older form: MD5 of the Windows-1252 bytes, upper-case hexadecimal.
std::string DigestoMD5Senha(std::string_view senha);

}  // namespace quarv
