#pragma once
// Test support: runs the independent boleto validator (the boleto functions
// of an npm package, copied into payments/boleto/testdata/brazilian-utils
// with its licence) under node over pairs of digitable line and bar code.
// Header only, for the boleto test programs.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/testing/PastaAmostras.h"

namespace quarv::teste {

// The validator's output ("ok N" when every pair passes), or why it could
// not run (starting with "erro: ").
inline std::string ValidarBoletosNpm(const std::vector<std::pair<std::string, std::string>>& linhasECodigos) {
    if (std::system("node --version > /dev/null 2>&1") != 0)
        return "erro: node não está instalado (scripts/deps.txt: nodejs)";
    const std::string pasta = rtl::amostras::PastaAmostras("validador-boleto");
    std::string json = "[";
    for (size_t i = 0; i < linhasECodigos.size(); ++i)
        json += std::string(i ? "," : "") + "{\"linha\":\"" + linhasECodigos[i].first + "\",\"codigo\":\"" +
                linhasECodigos[i].second + "\"}";
    json += "]";
    // One input file a process: programs running at once never share one.
    const std::string entrada =
        pasta + "/boletos-" + std::to_string(::getpid()) + "-" + std::to_string(linhasECodigos.size()) + ".json";
    rtl::WriteFileBytes(entrada, json);
    const std::string cmd =
        "node '" + std::string(QUARV_SOURCE_DIR) + "/payments/boleto/testdata/validar_boletos.cjs' '" + entrada + "' 2>&1";
    FILE* f = ::popen(cmd.c_str(), "r");
    if (!f) return "erro: node não pôde ser executado";
    std::string saida;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) saida += buf;
    if (::pclose(f) != 0) saida += "(código de saída diferente de 0)";
    return saida;
}

}  // namespace quarv::teste
