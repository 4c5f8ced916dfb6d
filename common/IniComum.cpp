#include "common/IniComum.h"

#include <grp.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <mutex>
#include <set>
#include <vector>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "platform/os/Folders.h"
#include "platform/os/System.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FlagGuard.h"

namespace quarv {

namespace {

// Whether the folder is one the install gives the programs' group:
// set-group-ID and written by the group.
bool PastaDoGrupo(const std::string& pasta) {
    struct stat st {};
    return ::stat(rtl::ToNativePath(pasta).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISGID) &&
           (st.st_mode & S_IWGRP);
}

// The station's file in the programs' group's machine-wide folder, as a user
// of the group writes it: the file and the folders to it, when this user
// makes them (or made them earlier without it), are the group's to change
// too, so that the next user of the group keeps the station's settings in
// the same file, not in her own.
class TIniDaEstacao : public rtl::TIniFile {
public:
    using rtl::TIniFile::TIniFile;

protected:
    void changeDocument(bool creates, const std::function<bool(rtl::IniDocument&)>& f) override {
        if (creates) darAoGrupo();
        rtl::TIniFile::changeDocument(creates, f);
        // A change is written as a new file of this account's, made under
        // its mask (an administrator's leaves it closed to the group): it is
        // the group's to change again, as it was.
        if (naPastaDoGrupo()) arquivoDoGrupo();
    }

private:
    bool naPastaDoGrupo() const {
        const std::string raiz = rtl::PathCombine(os::GetSpecialFolder(os::TSpecialFolder::MachineConfig), PastaFabricante);
        return FileName().rfind(raiz + "/", 0) == 0 && PastaDoGrupo(raiz);
    }
    void arquivoDoGrupo() const {
        struct stat st {};
        const std::string nativo = rtl::ToNativePath(FileName());
        if (::stat(nativo.c_str(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 0060) != 0060)
            (void)::chmod(nativo.c_str(), (st.st_mode & 07777) | 0060);
    }
    void darAoGrupo() const {
        const std::string raiz = rtl::PathCombine(os::GetSpecialFolder(os::TSpecialFolder::MachineConfig), PastaFabricante);
        const std::string arquivo = FileName();
        if (!naPastaDoGrupo()) return;
        std::vector<std::string> pastas;
        for (std::string p = rtl::ExtractFileDir(arquivo); p.size() > raiz.size(); p = rtl::ExtractFileDir(p))
            pastas.push_back(p);
        for (auto p = pastas.rbegin(); p != pastas.rend(); ++p) {
            const std::string nativo = rtl::ToNativePath(*p);
            if (::mkdir(nativo.c_str(), 02775) == 0 || proprio(nativo)) (void)::chmod(nativo.c_str(), 02775);
        }
        struct stat st {};
        if (::stat(rtl::ToNativePath(arquivo).c_str(), &st) != 0) (void)rtl::CreateNewFile(arquivo, 0660);
        else arquivoDoGrupo();
    }
    static bool proprio(const std::string& caminho) {
        struct stat st {};
        return ::stat(caminho.c_str(), &st) == 0 && st.st_uid == ::geteuid() && !(st.st_mode & S_IWGRP);
    }
};

std::string TextoChaveIgnorada(std::string_view secao, std::string_view chave, const std::string& arquivo,
                               const std::string& motivo, const std::string& doUsuario) {
    return rtl::Format("A chave \"%s\" da seção [%s] de %s não é usada: outras contas podem alterar o arquivo (%s). "
                       "Configure-a em %s, ou peça ao administrador que a grave num arquivo só dele.",
                       {std::string(chave), std::string(secao), arquivo, motivo, doUsuario});
}

// A key of the machine-wide file left out is told once a process in the
// program's log, naming the file and why, so that whoever looks for the
// setting finds where it went.
void RegistrarChaveIgnorada(const std::string& secao, const std::string& chave, const std::string& arquivo,
                            const std::string& motivo, const std::string& doUsuario) {
    static std::mutex mutex;
    static std::set<std::string> contadas;
    thread_local bool gravando = false;
    if (gravando) return;
    {
        std::lock_guard trava(mutex);
        if (!contadas.insert(arquivo + "\n" + rtl::LowerCase(secao) + "\n" + rtl::LowerCase(chave)).second) return;
    }
    rtl::TFlagGuard guarda(gravando);
    try {
        GravarLog("[A] " + TextoChaveIgnorada(secao, chave, arquivo, motivo, doUsuario));
    } catch (const std::exception&) {
        // The log is a courtesy here: the key stays left out.
    }
}

}  // namespace

TIniComum::TIniComum() : rtl::TOverlayIniFile(ArquivoIniComum(), ArquivoIniComumUsuario()) {}
TIniComum::TIniComum(std::string_view programa)
    : rtl::TOverlayIniFile(ArquivoIniComumDe(programa), ArquivoIniComumUsuarioDe(programa)) {}

// The file is judged after it was read, as it is then: settings kept open
// for a whole session (or opened while the file was not there) trust no
// file another account made or changed meanwhile.
bool TIniComum::readsShared(const std::string& secao, const std::string& chave, const std::string& valor) const {
    if (!ValorDeConfianca(secao, chave, valor)) return true;
    const std::string alteravel = AlteravelPorOutros(FileName());
    if (alteravel.empty()) return true;
    RegistrarChaveIgnorada(secao, chave, FileName(), alteravel, UserFileName());
    return false;
}

TIniDaMaquina::TIniDaMaquina() : rtl::TIniFile(ArquivoIniComum()) {}

bool TIniDaMaquina::readsKey(const std::string& secao, const std::string& chave, const std::string& valor) const {
    if (!ValorDeConfianca(secao, chave, valor)) return true;
    const std::string alteravel = AlteravelPorOutros(FileName());
    if (alteravel.empty()) return true;
    RegistrarChaveIgnorada(secao, chave, FileName(), alteravel, ArquivoIniComumUsuario());
    return false;
}

const std::vector<TChaveConfianca>& ChavesDeConfianca() {
    using enum TTipoChaveConfianca;
    static const std::vector<TChaveConfianca> chaves = {
        {"Programas", ProgramaCalculadora, Programa},
        {"Programas", ProgramaEditorTexto, Programa},
        {"Programas", ProgramaSuporteRemoto, Programa},
        {"Atualizador", "Origem", Endereco},
        {"Atualizador", "ChavePublica", Autoridades},
        {"ServicosWeb", "Endereco", Endereco},
        {"ServicosWeb", "Autoridades", Autoridades},
        {"TabelasSPED", "Endereco", Endereco},
        {"TabelasSPED", "HostsDownload", Endereco},
        {"TabelasSPED", "HostsTabelas", Endereco},
        {"TabelasSPED", "Autoridades", Autoridades},
        {"Certificado", "ArquivoCA", Autoridades},
        {"Configurações", "DiretórioRelatórios", Pasta},
        // The banks' hosts the boleto services send the shop's credentials
        // to, by bank, and the authorities trusted for them.
        {"BoletoOnline", "Autoridades", Autoridades},
        {"BoletoOnline", "*", Endereco},
        // The devices' ports: the printers' (the receipt printer's, the
        // cheques'), the scale's, the cheque reader's, and the device each
        // "COMn" stands for at the point of sale.
        {"INF", "Porta", Porta},
        {"INF", "DriverUSB", Porta},
        {"CHQ", "Porta", Porta},
        {"Balanca", "Porta", Porta},
        {"Configurações", "PortaLeitoraCheques", Porta},
        {"Portas", "*", Porta},
    };
    // The settings catalogue's machine-wide keys that name an address or a
    // folder, at each of their places; a section named after the database
    // stands for any.
    static const std::vector<TChaveConfianca> todas = [] {
        static std::deque<std::string> textos;
        std::vector<TChaveConfianca> r = chaves;
        int n = 0;
        const TPropriedade* p = Propriedades(n);
        for (int i = 0; i < n; ++i, ++p) {
            if (!(p->Opcoes & (NomeiaEndereco | NomeiaPasta))) continue;
            for (const std::string& lugar : rtl::SplitString(p->Chave, ";")) {
                const size_t barra = lugar.find('|');
                const std::string secao = lugar.substr(0, barra);
                const std::string& s = textos.emplace_back(secao.find('{') == std::string::npos ? secao : "*");
                const std::string& k = textos.emplace_back(lugar.substr(barra + 1));
                r.push_back({s, k, (p->Opcoes & NomeiaPasta) ? Pasta : Endereco});
            }
        }
        return r;
    }();
    return todas;
}

namespace {
const TChaveConfianca* AchaChave(std::string_view secao, std::string_view chave) {
    for (const auto& c : ChavesDeConfianca())
        if ((c.Secao == "*" || rtl::SameText(rtl::Trim(secao), c.Secao)) &&
            (c.Chave == "*" || rtl::SameText(rtl::Trim(chave), c.Chave)))
            return &c;
    return nullptr;
}
}  // namespace

bool ChaveDeConfianca(std::string_view secao, std::string_view chave) { return AchaChave(secao, chave) != nullptr; }

bool ValorDeConfianca(std::string_view secao, std::string_view chave, std::string_view valor) {
    const TChaveConfianca* c = AchaChave(secao, chave);
    if (c == nullptr) return false;
    if (c->Tipo != TTipoChaveConfianca::Porta) return true;
    const std::string v = rtl::Trim(valor);
    return rtl::StartsText("tcp:", v) || v.find('/') != std::string::npos;
}

std::string AlteravelPorOutros(const std::string& arquivo) {
    char real[PATH_MAX];
    // A file not there is judged by the nearest folder of its path that is,
    // as the file itself would be: there, a name no file holds is free to
    // whoever writes the folder, sticky or not.
    for (std::string p = rtl::ToNativePath(arquivo); ::realpath(p.c_str(), real) == nullptr;) {
        const std::string acima = rtl::ExtractFileDir(p);
        if (acima.empty() || acima == p) return {};
        p = acima;
    }
    const uid_t eu = ::geteuid();
    bool primeiro = true;
    for (std::string p = real;; p = rtl::ExtractFileDir(p)) {
        if (p.empty()) p = "/";
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0) return p + " (" + rtl::SysErrorMessage(errno) + ")";
        // A folder written by others keeps a name of root's or this
        // account's only with the sticky bit.
        const bool gravadoPorOutros = (st.st_mode & (S_IWGRP | S_IWOTH)) && (primeiro || !(st.st_mode & S_ISVTX));
        if ((st.st_uid != 0 && st.st_uid != eu) || gravadoPorOutros) {
            const group* g = ::getgrgid(st.st_gid);
            std::string modo;
            for (unsigned m = st.st_mode & 07777; m || modo.empty(); m >>= 3) modo.insert(modo.begin(), char('0' + (m & 7)));
            return p + " (conta " + os::AccountName(st.st_uid) + ", grupo " +
                   (g ? std::string(g->gr_name) : rtl::IntToStr(static_cast<int>(st.st_gid))) + ", modo " + modo + ")";
        }
        if (p == "/") return {};
        primeiro = false;
    }
}

std::string ValorDaMaquina(std::string_view secao, std::string_view chave) {
    return rtl::Trim(TIniDaMaquina().ReadString(secao, chave, ""));
}

std::string AvisoChaveIgnorada(std::string_view secao, std::string_view chave) {
    const std::string arquivo = ArquivoIniComum();
    const rtl::TIniFile ini(arquivo);
    if (!ini.ValueExists(secao, chave) || !ValorDeConfianca(secao, chave, ini.ReadString(secao, chave, ""))) return {};
    const std::string motivo = AlteravelPorOutros(arquivo);
    if (motivo.empty()) return {};
    return TextoChaveIgnorada(secao, chave, arquivo, motivo, ArquivoIniComumUsuario());
}

std::unique_ptr<rtl::TCustomIniFile> IniDaEstacao() {
    const std::string arquivo = ArquivoIniComum();
    if (PodeGravarArquivo(arquivo)) return std::make_unique<TIniDaEstacao>(arquivo);
    return std::make_unique<TIniComum>();
}

bool PodeGravarArquivo(const std::string& arquivo) {
    using namespace rtl;
    if (::access(ToNativePath(arquivo).c_str(), F_OK) == 0)
        return FileExists(arquivo) && ::access(ToNativePath(arquivo).c_str(), W_OK) == 0;
    std::string pasta = ExtractFileDir(arquivo);
    while (!pasta.empty() && ::access(ToNativePath(pasta).c_str(), F_OK) != 0) {
        const std::string acima = ExtractFileDir(pasta);
        if (acima == pasta) break;
        pasta = acima;
    }
    return DirectoryExists(pasta) && ::access(ToNativePath(pasta).c_str(), W_OK | X_OK) == 0;
}

}  // namespace quarv
