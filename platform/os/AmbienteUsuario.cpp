/*
 * Keeps name=value pairs in a small text file, read whole into a sorted map and written whole
 * again. A write checks the pair, merges it into what the file already holds, saves the file and
 * only then changes the process. A read goes the other way round: the process first, the file only
 * for a name the process lacks.
 */
#include "platform/os/AmbienteUsuario.h"

#include <cstdlib>
#include <map>

#include "platform/os/Folders.h"
#include "platform/rtl/Files.h"

namespace os {

namespace {

// One "name=value" a line; a value keeps everything after the first "=".
std::map<std::string, std::string> LerArquivo(const std::string& arquivo) {
    std::map<std::string, std::string> r;
    if (!rtl::FileExists(arquivo)) return r;
    const std::string texto = rtl::ReadFileBytes(arquivo);
    size_t i = 0;
    while (i < texto.size()) {
        size_t fim = texto.find('\n', i);
        if (fim == std::string::npos) fim = texto.size();
        const std::string linha = texto.substr(i, fim - i);
        const size_t igual = linha.find('=');
        // "A=b=c" gives the name A and the value "b=c". A line without "=" or with nothing before
        // it is skipped, so the next write drops it; of a repeated name the last line wins.
        if (igual != std::string::npos && igual > 0) r[linha.substr(0, igual)] = linha.substr(igual + 1);
        i = fim + 1;
    }
    return r;
}

bool NomeValido(const std::string& nome) {
    return !nome.empty() && nome.find_first_of("=\n\r") == std::string::npos;
}

}  // namespace

std::string ArquivoAmbienteUsuario() { return GetSpecialFolder(TSpecialFolder::UserConfig) + "/QUARV/ambiente.conf"; }

bool GravarVariavelUsuario(const std::string& nome, const std::string& valor) {
    // A line break in the value would be read back as the start of another variable.
    if (!NomeValido(nome) || valor.find_first_of("\n\r") != std::string::npos) return false;
    const std::string arquivo = ArquivoAmbienteUsuario();
    try {
        auto variaveis = LerArquivo(arquivo);
        variaveis[nome] = valor;
        std::string texto;
        for (const auto& [n, v] : variaveis) texto += n + "=" + v + "\n";
        if (!rtl::ForceDirectories(rtl::ExtractFilePath(arquivo))) return false;
        rtl::WriteFileBytes(arquivo, texto, true);
    } catch (const std::exception&) {
        return false;
    }
    return ::setenv(nome.c_str(), valor.c_str(), 1) == 0;
}

std::string LerVariavelUsuario(const std::string& nome) {
    if (!NomeValido(nome)) return {};
    // A variable set to an empty value counts as present here, so the file is not consulted for
    // it.
    if (const char* v = std::getenv(nome.c_str())) return v;
    try {
        const auto variaveis = LerArquivo(ArquivoAmbienteUsuario());
        const auto i = variaveis.find(nome);
        return i == variaveis.end() ? std::string() : i->second;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace os
