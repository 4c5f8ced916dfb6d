#include "common/IniComum.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "common/Funcoes.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Files.h"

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
    }

private:
    void darAoGrupo() const {
        const std::string raiz = rtl::PathCombine(os::GetSpecialFolder(os::TSpecialFolder::MachineConfig), PastaFabricante);
        const std::string arquivo = FileName();
        if (arquivo.rfind(raiz + "/", 0) != 0 || !PastaDoGrupo(raiz)) return;
        std::vector<std::string> pastas;
        for (std::string p = rtl::ExtractFileDir(arquivo); p.size() > raiz.size(); p = rtl::ExtractFileDir(p))
            pastas.push_back(p);
        for (auto p = pastas.rbegin(); p != pastas.rend(); ++p) {
            const std::string nativo = rtl::ToNativePath(*p);
            if (::mkdir(nativo.c_str(), 02775) == 0 || proprio(nativo)) (void)::chmod(nativo.c_str(), 02775);
        }
        const std::string nativo = rtl::ToNativePath(arquivo);
        struct stat st {};
        if (::stat(nativo.c_str(), &st) != 0) (void)rtl::CreateNewFile(arquivo, 0660);
        else if (st.st_uid == ::geteuid() && !(st.st_mode & S_IWGRP)) (void)::chmod(nativo.c_str(), (st.st_mode & 07777) | 0060);
    }
    static bool proprio(const std::string& caminho) {
        struct stat st {};
        return ::stat(caminho.c_str(), &st) == 0 && st.st_uid == ::geteuid() && !(st.st_mode & S_IWGRP);
    }
};

}  // namespace

TIniComum::TIniComum() : rtl::TOverlayIniFile(ArquivoIniComum(), ArquivoIniComumUsuario()) {}
TIniComum::TIniComum(std::string_view programa)
    : rtl::TOverlayIniFile(ArquivoIniComumDe(programa), ArquivoIniComumUsuarioDe(programa)) {}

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
