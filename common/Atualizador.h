#pragma once
// Program updates: version comparison, the update from a network folder, and
// the update offered by the maker's version service. A program file (or an
// installer) is stored or started only after its detached signature ("<file>.sig",
// Ed25519, 64 bytes) checks against the public key set in the machine-wide
// INI, section "Atualizador", key "ChavePublica" (a PEM file), else against
// the maker's key built into the program. With a named key file missing, or
// a missing or wrong signature, nothing is stored or started.
#include <cstdint>
#include <functional>
#include <string>

namespace quarv {

// "" when a and b are equal texts; b when a is empty; a when b is empty;
// otherwise the one with the first greater of its (up to four) dotted parts,
// "" when all four are equal.
std::string MaiorVersao(const std::string& a, const std::string& b);

// Whether assinatura (raw 64 bytes) is the Ed25519 signature of the file's
// bytes under the public key (PEM text).
bool AssinaturaValida(const std::string& arquivo, const std::string& assinatura, const std::string& chavePublicaPem);
// The same against the configured key and "<arquivo>.sig".
bool AssinaturaConfiguradaValida(const std::string& arquivo);

class TAtualizador {
public:
    TAtualizador();
    // The program that is replaced (the running one unless set).
    std::string Executavel;
    // "Origem" of section "Atualizador": the updated program on the network.
    std::string Origem() const;
    // Writes "Origem" and flushes the machine-wide INI.
    void SetOrigem(const std::string& origem);
    // The FileVersion of the "Origem" file; "" when there is none.
    std::string VersaoOrigem() const;
    // Replaces the program by a newer, signed origin (asking first with
    // perguntar) and starts it; true when the caller must terminate now.
    // A failure is shown and leaves the program as it was.
    bool AtualizarSistema(bool perguntar);
    // The running program's FileVersion (replaceable by tests).
    std::function<std::string()> VersaoAtual;
};

// What the About window knows and the version service is told.
struct TDadosSobre {
    std::string CNPJCPF;
    std::string NomeEmpresa;     // shown after "Nome:"
    std::string NomeUsuario;     // sent to the version service
    int TerminaisAtivos = 0;
    int UsuariosAtivos = 0;
    std::string BancoDados;      // file name; empty: not sent, nor the size
    int64_t TamanhoMB = 0;
    std::string VersaoPrograma;  // FileVersion; empty: the running program's
    // Called with the downloaded installer and its version before it starts
    // (the database hand-over).
    std::function<void(const std::string& arquivo, const std::string& versao)> ArmazenarAtualizacao;
    // Opens the active-terminals window from the counters (shown as links
    // when set).
    std::function<void()> MostrarTerminaisAtivos;
};

// Asks the version service ("/ws/TRWS_UltimaVersao3.php") for the version
// after versaoDesejada ("major.minor"), offers a newer one, downloads it with
// its signature into the temporary folder and starts it ("/silent /run")
// once the signature checks. True when the installer was started (the
// program must terminate). With interativo, "no newer version" is said too.
bool ProcurarAtualizacao(const TDadosSobre& dados, const std::string& versaoDesejada, bool interativo);

}  // namespace quarv
