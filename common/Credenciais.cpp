#include "common/Credenciais.h"

#include <fcntl.h>
#include <grp.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/IniComum.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace quarv {

using namespace rtl;

namespace {

// The markers of secrets in their stored form: the older stored-value codec,
// or AES-256-GCM under the installation's key.
constexpr std::string_view MarcaSegredo = "{qv1}";
constexpr std::string_view MarcaCifrado = "{qv2}";
constexpr const char* NomeArquivoChave = "credenciais.chave";
constexpr size_t TamanhoChave = 32;

std::string ArquivoChaveEm(os::TSpecialFolder pasta) {
    return PathCombine(PathCombine(os::GetSpecialFolder(pasta), PastaFabricante), NomeArquivoChave);
}

std::string ChaveDeTexto(const std::string& texto, const std::string& origem) {
    std::string chave;
    try {
        chave = HexDecode(Trim(texto));
    } catch (const Exception&) {
    }
    if (chave.size() != TamanhoChave)
        throw Exception("Chave das credenciais inválida em " + origem + " (64 dígitos hexadecimais)");
    return chave;
}

// The key set by hand in the machine-wide INI; empty when none.
std::string ChaveDoIni() {
    const TIniComum ini;
    const std::string hex = Trim(ini.ReadString("Configurações", "ChaveCredenciais", ""));
    return hex.empty() ? std::string() : ChaveDeTexto(hex, "Configurações/ChaveCredenciais");
}

// A key file as this user finds it.
struct TArquivoChave {
    std::string Chave;       // empty when there is none or it cannot be read
    bool Ilegivel = false;   // there, but not this user's to read
    std::string Erro;        // why, when Ilegivel
};

// The key of a file; empty when there is no file. One that is there but
// cannot be read (another account made it, out of this user's reach) is
// said as such, and no other key is made in its place: that would seal
// secrets the other users cannot read.
TArquivoChave LerArquivoChave(const std::string& arquivo) {
    TArquivoChave r;
    struct stat st {};
    // (A folder the user may not search hides the key as well.)
    if (::stat(ToNativePath(arquivo).c_str(), &st) != 0 && errno != EACCES) return r;
    std::string texto;
    try {
        texto = ReadFileBytes(arquivo);
    } catch (const Exception& e) {
        r.Ilegivel = true;
        r.Erro = e.Message();
        return r;
    }
    r.Chave = ChaveDeTexto(texto, arquivo);
    return r;
}

std::string ChaveDoArquivo(const std::string& arquivo) { return LerArquivoChave(arquivo).Chave; }

// The group the machine-wide folder gives the programs' users: the key's
// own, else the folder's, unless it is the administrator's (then the one
// the install makes when told none).
std::string GrupoDaPastaMaquina() {
    const std::string arquivo = ArquivoChaveCredenciaisMaquina();
    for (const std::string& caminho : {arquivo, ExtractFileDir(arquivo)}) {
        struct stat st {};
        if (::stat(ToNativePath(caminho).c_str(), &st) == 0 && st.st_gid != 0)
            if (const group* g = ::getgrgid(st.st_gid)) return g->gr_name;
    }
    return GrupoProgramas;
}

// Whether the folder is the programs' group's to write (what the install
// makes of it).
bool PastaDoGrupo(const std::string& pasta) {
    struct stat st {};
    return ::stat(ToNativePath(pasta).c_str(), &st) == 0 && st.st_gid != 0 && (st.st_mode & S_IWGRP) &&
           (st.st_mode & S_ISGID);
}

std::string NomeDoUsuario() {
    if (const passwd* p = ::getpwuid(::geteuid())) return p->pw_name;
    return std::to_string(::geteuid());
}

// Said once a process in the log, and to the user where the program shows
// messages (PrepararChaveCredenciais): the machine's key is there but not
// this user's to read, or the secrets this user saves are sealed with a key
// of the user's own, and what the administrator does.
enum TAviso { ChaveIlegivel, ChaveDoUsuario };
std::atomic<bool> avisado[2] = {false, false}, mostrado[2] = {false, false}, naTela{false};

void Avisar(TAviso aviso, const std::string& texto, bool mensagem) {
    if (!avisado[aviso].exchange(true)) {
        try {
            GravarLog("[A] Chave das credenciais: " + texto);
        } catch (const std::exception&) {
        }
    }
    // After what the user did (a save) has ended: no window waits on it.
    if (mensagem && naTela && !mostrado[aviso].exchange(true))
        ui::Application().Post([texto] { ui::MessageDlg(texto, ui::mtWarning, ui::mbOK); });
}

void AvisarChaveIlegivel(const TArquivoChave& maquina) {
    Avisar(ChaveIlegivel, TextoChaveIlegivel(maquina.Erro), false);
}

// The station's keys, the one that seals first (Selante: which); a machine
// key this user cannot read is left out (and said, once).
enum class TSelante { Nenhuma, Ini, Maquina, Usuario };
struct TChaves {
    std::vector<std::string> Lista;
    TSelante Selante = TSelante::Nenhuma;
    TArquivoChave Maquina;
};
TChaves Chaves() {
    TChaves r;
    r.Maquina = LerArquivoChave(ArquivoChaveCredenciaisMaquina());
    const std::pair<std::string, TSelante> chaves[] = {{ChaveDoIni(), TSelante::Ini},
                                                       {r.Maquina.Chave, TSelante::Maquina},
                                                       {ChaveDoArquivo(ArquivoChaveCredenciaisUsuario()), TSelante::Usuario}};
    for (const auto& [c, selante] : chaves) {
        if (c.empty() || std::find(r.Lista.begin(), r.Lista.end(), c) != r.Lista.end()) continue;
        if (r.Lista.empty()) r.Selante = selante;
        r.Lista.push_back(c);
    }
    if (r.Maquina.Ilegivel) AvisarChaveIlegivel(r.Maquina);
    return r;
}

// A new key in the file, whose folder is made when missing; false when the
// folder cannot be made or written. The key goes into a file of its own
// (owner only until its mode is set) linked to its final name, which never
// replaces a key already there: of two programs starting at once, the first
// link stands and both use it.
bool CriarArquivoChave(const std::string& arquivo, mode_t modo, bool grupoDaPasta) {
    const std::string pasta = ExtractFileDir(arquivo);
    if (!ForceDirectories(pasta)) return false;
    unsigned char bytes[TamanhoChave];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw Exception("Falha ao gerar a chave das credenciais");
    const std::string texto =
        HexEncode(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes), true) + "\n";
    std::string temporario = ToNativePath(pasta) + "/.credenciais.XXXXXX";
    const int fd = ::mkostemp(temporario.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::write(fd, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size());
    if (ok && grupoDaPasta) {
        // The programs' users read it through the folder's group (a user who
        // is not of that group keeps the file in their own).
        struct stat st {};
        if (::stat(ToNativePath(pasta).c_str(), &st) == 0 && ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
            // Not of that group: the file keeps the user's own.
        }
    }
    ok = ok && ::fchmod(fd, modo) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::link(temporario.c_str(), ToNativePath(arquivo).c_str()) != 0 && errno != EEXIST) ok = false;
    ::unlink(temporario.c_str());
    return ok && FileExists(arquivo);
}

struct TCtx {
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    ~TCtx() { EVP_CIPHER_CTX_free(c); }
};

std::string Cifrar(const std::string& chave, const std::string& texto) {
    unsigned char iv[12];
    if (RAND_bytes(iv, sizeof iv) != 1) throw Exception("Falha ao cifrar a credencial");
    TCtx ctx;
    std::string saida(texto.size() + 16, '\0');
    int n = 0, f = 0;
    unsigned char tag[16];
    if (!ctx.c ||
        EVP_EncryptInit_ex(ctx.c, EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(chave.data()),
                           iv) != 1 ||
        EVP_EncryptUpdate(ctx.c, reinterpret_cast<unsigned char*>(saida.data()), &n,
                          reinterpret_cast<const unsigned char*>(texto.data()), static_cast<int>(texto.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.c, reinterpret_cast<unsigned char*>(saida.data()) + n, &f) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.c, EVP_CTRL_GCM_GET_TAG, 16, tag) != 1)
        throw Exception("Falha ao cifrar a credencial");
    saida.resize(static_cast<size_t>(n + f));
    return std::string(reinterpret_cast<char*>(iv), 12) + saida + std::string(reinterpret_cast<char*>(tag), 16);
}

// The text, or false when the key is not the one that sealed it (or the
// value was changed).
bool Decifrar(const std::string& chave, const std::string& dados, std::string& saida) {
    if (dados.size() < 28) return false;
    const auto* iv = reinterpret_cast<const unsigned char*>(dados.data());
    const std::string corpo = dados.substr(12, dados.size() - 28);
    std::string tag = dados.substr(dados.size() - 16);
    TCtx ctx;
    saida.assign(corpo.size() + 16, '\0');
    int n = 0, f = 0;
    if (!ctx.c ||
        EVP_DecryptInit_ex(ctx.c, EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(chave.data()),
                           iv) != 1 ||
        EVP_DecryptUpdate(ctx.c, reinterpret_cast<unsigned char*>(saida.data()), &n,
                          reinterpret_cast<const unsigned char*>(corpo.data()), static_cast<int>(corpo.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.c, EVP_CTRL_GCM_SET_TAG, 16, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.c, reinterpret_cast<unsigned char*>(saida.data()) + n, &f) != 1)
        return false;
    saida.resize(static_cast<size_t>(n + f));
    return true;
}

}  // namespace

std::string ArquivoChaveCredenciaisMaquina() { return ArquivoChaveEm(os::TSpecialFolder::MachineConfig); }
std::string GrupoDaMaquina() { return GrupoDaPastaMaquina(); }
std::string NomeDaConta() { return NomeDoUsuario(); }
std::string ArquivoChaveCredenciaisUsuario() { return ArquivoChaveEm(os::TSpecialFolder::UserConfig); }

std::string TextoChaveIlegivel(const std::string& Motivo) {
    const std::string arquivo = ArquivoChaveCredenciaisMaquina(), grupo = GrupoDaPastaMaquina(),
                      usuario = NomeDoUsuario();
    return "A chave das credenciais deste computador (" + arquivo + ") não pode ser lida pelo usuário " + usuario +
           (Motivo.empty() ? "" : " (" + Motivo + ")") +
           ": as credenciais gravadas com ela não abrem aqui, e as que este usuário gravar usam a chave dele (" +
           ArquivoChaveCredenciaisUsuario() + "), que os outros usuários e estações não leem. Peça ao administrador "
           "que dê a chave ao grupo " + grupo + " (chgrp " + grupo + " \"" + arquivo + "\"; chmod 0640 \"" + arquivo +
           "\") e inclua o usuário nesse grupo (adduser " + usuario + " " + grupo + ", vale a partir do próximo login).";
}

std::string TextoChaveDoUsuario() {
    const std::string arquivo = ArquivoChaveCredenciaisMaquina(), pasta = ExtractFileDir(arquivo),
                      grupo = GrupoDaPastaMaquina(), usuario = NomeDoUsuario();
    return "As credenciais que o usuário " + usuario + " gravar neste computador usam a chave dele (" +
           ArquivoChaveCredenciaisUsuario() +
           "), que os outros usuários e estações não leem: a chave das credenciais deste computador (" + arquivo +
           ") não existe e este usuário não pode criá-la. Peça ao administrador que " +
           (PastaDoGrupo(pasta) ? std::string()
                                : "dê a pasta ao grupo " + grupo + " (chgrp " + grupo + " \"" + pasta +
                                      "\"; chmod 2775 \"" + pasta + "\") e ") +
           "inclua o usuário no grupo " + grupo + " (adduser " + usuario + " " + grupo +
           ", vale a partir do próximo login).";
}

std::string GarantirChaveCredenciais() {
    if (!ChaveDoIni().empty()) return {};
    const std::string maquina = ArquivoChaveCredenciaisMaquina(), usuario = ArquivoChaveCredenciaisUsuario();
    const TArquivoChave daMaquina = LerArquivoChave(maquina);
    if (!daMaquina.Chave.empty()) return maquina;
    // Another account's key, out of this user's reach: the user's own key
    // opens what it sealed and seals what this user types, said once.
    if (daMaquina.Ilegivel) AvisarChaveIlegivel(daMaquina);
    // No machine key yet: made wherever the folder lets this user, even one
    // with a key of her own (which still opens what it sealed).
    if (!daMaquina.Ilegivel && CriarArquivoChave(maquina, 0640, true)) {
        (void)ChaveDoArquivo(maquina);   // readable as made
        return maquina;
    }
    if (!ChaveDoArquivo(usuario).empty()) return usuario;
    if (CriarArquivoChave(usuario, 0600, false)) {
        (void)ChaveDoArquivo(usuario);
        return usuario;
    }
    throw Exception("Não foi possível criar a chave das credenciais em " + usuario);
}

void PrepararChaveCredenciais(bool Mostrar) {
    if (Mostrar) naTela = true;
    try {
        GarantirChaveCredenciais();
        if (Mostrar)
            if (const TArquivoChave maquina = LerArquivoChave(ArquivoChaveCredenciaisMaquina());
                maquina.Ilegivel && !mostrado[ChaveIlegivel].exchange(true))
                ui::MessageDlg(TextoChaveIlegivel(maquina.Erro), ui::mtWarning, ui::mbOK);
    } catch (const std::exception& e) {
        try {
            GravarLog(std::string("[E] Chave das credenciais: ") + e.what());
        } catch (const std::exception&) {
        }
    }
}

std::string CodificarSegredo(const std::string& texto) {
    if (texto.empty()) return {};
    TChaves chaves = Chaves();
    if (chaves.Selante != TSelante::Ini && chaves.Selante != TSelante::Maquina) {
        // A machine key made since (or makeable now) seals in place of the
        // user's own.
        GarantirChaveCredenciais();
        chaves = Chaves();
    }
    if (chaves.Lista.empty()) throw Exception("Chave das credenciais não encontrada neste computador");
    if (chaves.Selante == TSelante::Usuario) {
        if (chaves.Maquina.Ilegivel) Avisar(ChaveIlegivel, TextoChaveIlegivel(chaves.Maquina.Erro), true);
        else Avisar(ChaveDoUsuario, TextoChaveDoUsuario(), true);
    }
    return std::string(MarcaCifrado) + Base64Encode(Cifrar(chaves.Lista.front(), texto));
}

std::string DecodificarSegredo(const std::string& armazenado) {
    if (SegredoSelado(armazenado)) {
        const std::string dados = Base64Decode(std::string_view(armazenado).substr(MarcaCifrado.size()));
        const std::vector<std::string> chaves = Chaves().Lista;
        if (chaves.empty())
            throw Exception("Chave das credenciais não encontrada neste computador (" +
                            ArquivoChaveCredenciaisMaquina() + ")");
        std::string texto;
        for (const std::string& chave : chaves)
            if (Decifrar(chave, dados, texto)) return texto;
        if (const TArquivoChave maquina = LerArquivoChave(ArquivoChaveCredenciaisMaquina()); maquina.Ilegivel)
            throw Exception("Credencial armazenada com outra chave: " + TextoChaveIlegivel(maquina.Erro));
        throw Exception("Credencial armazenada inválida ou gravada com a chave das credenciais de outro computador: "
                        "copie para este a chave das estações que usam esta base de dados (" +
                        ArquivoChaveCredenciaisMaquina() + ")");
    }
    if (armazenado.rfind(MarcaSegredo, 0) == 0)
        return DecodificarTexto(std::string_view(armazenado).substr(MarcaSegredo.size()));
    return armazenado;
}

std::string DecodificarSenhaArmazenada(const std::string& armazenado) {
    if (SegredoMarcado(armazenado)) return DecodificarSegredo(armazenado);
    return DecodificarTexto(armazenado);
}

bool SegredoSelado(std::string_view armazenado) { return armazenado.substr(0, MarcaCifrado.size()) == MarcaCifrado; }

bool SegredoMarcado(std::string_view armazenado) {
    return SegredoSelado(armazenado) || armazenado.substr(0, MarcaSegredo.size()) == MarcaSegredo;
}

}  // namespace quarv
