#pragma once
// Test support: runs the independent npm boleto validator (installed once
// into build/test-output/npm-boleto) over pairs of digitable line and bar
// code. Header only, for the boleto test programs.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Files.h"

namespace quarv::teste {

// The validator's output ("ok N" when every pair passes), or why it could
// not run (starting with "pulado: ").
inline std::string ValidarBoletosNpm(const std::vector<std::pair<std::string, std::string>>& linhasECodigos) {
    if (std::system("node --version > /dev/null 2>&1") != 0) return "pulado: node não está instalado";
    const std::string pasta = std::string(QUARV_TEST_OUTPUT_DIR) + "/npm-boleto";
    const std::string pacote = pasta + "/node_modules/@brazilian-utils/brazilian-utils/package.json";
    // Several test programs may reach here at once on a fresh build folder:
    // the install runs under a lock, and a program that finds it running
    // waits for it (the package file appears before the install ends).
    rtl::ForceDirectories(pasta);
    const std::string instalar = "timeout 180 npm install --prefix '" + pasta +
                                 "' --no-audit --no-fund --loglevel=error @brazilian-utils/brazilian-utils@2.4.0 > '" +
                                 pasta + "/install.log' 2>&1";
    const std::string trava = "flock '" + pasta + ".lock' sh -c \"test -f '" + pacote + "' || " + instalar + "\"";
    if (std::system(trava.c_str()) != 0 || !rtl::FileExists(pacote))
        return "pulado: o validador npm @brazilian-utils/brazilian-utils não pôde ser instalado (veja " + pasta +
               "/install.log)";
    std::string json = "[";
    for (size_t i = 0; i < linhasECodigos.size(); ++i)
        json += std::string(i ? "," : "") + "{\"linha\":\"" + linhasECodigos[i].first + "\",\"codigo\":\"" +
                linhasECodigos[i].second + "\"}";
    json += "]";
    // One input file a process: programs running at once never share one.
    const std::string entrada =
        pasta + "/boletos-" + std::to_string(::getpid()) + "-" + std::to_string(linhasECodigos.size()) + ".json";
    rtl::WriteFileBytes(entrada, json);
    const std::string cmd = "node '" + std::string(QUARV_SOURCE_DIR) + "/payments/boleto/testdata/validar_boletos.cjs' '" +
                            pasta + "' '" + entrada + "' 2>&1";
    FILE* f = ::popen(cmd.c_str(), "r");
    if (!f) return "erro: node não pôde ser executado";
    std::string saida;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) saida += buf;
    if (::pclose(f) != 0) saida += "(código de saída diferente de 0)";
    return saida;
}

}  // namespace quarv::teste
