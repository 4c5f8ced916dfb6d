#include "common/ServicosFabricante.h"

#include <mutex>

#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "platform/net/Http.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {
constexpr const char* SecaoServicos = "ServicosWeb";
}

std::string EnderecoServicosWeb() {
    const TIniComum ini;
    std::string e = rtl::Trim(ini.ReadString(SecaoServicos, "Endereco", ""));
    while (!e.empty() && e.back() == '/') e.pop_back();
    return e;
}

std::string UrlServicoWeb(std::string_view caminho) {
    const std::string endereco = EnderecoServicosWeb();
    if (endereco.empty())
        throw rtl::Exception("Os serviços do fabricante não estão configurados neste computador "
                             "(seção [ServicosWeb], chave Endereco, do arquivo " + ArquivoIniComum() + ").");
    return endereco + std::string(caminho);
}

net::THttpClient& ClienteServicosWeb() {
    static net::THttpClient cliente;
    static std::mutex mutex;
    static bool iniciado = false;
    std::lock_guard trava(mutex);
    if (!iniciado) {
        iniciado = true;
        cliente.SetConnectTimeout(10000);
        cliente.SetTimeout(30000);
    }
    // Trust comes from the administrator's file alone, as it is at this
    // request: a file named anew, or replaced, is the list from the next
    // request on, and an authority taken off it is no longer trusted.
    const std::string autoridades = ValorDaMaquina(SecaoServicos, "Autoridades");
    cliente.SetTrustedAuthorities(!autoridades.empty() && rtl::FileExists(autoridades) ? rtl::ReadFileBytes(autoridades)
                                                                                       : std::string());
    return cliente;
}

}  // namespace quarv
