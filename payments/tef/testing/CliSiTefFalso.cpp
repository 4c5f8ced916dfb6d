// A stand-in for the CliSiTef client library in tests: it exports the
// functions the binding resolves, appends each call it receives to the file
// named by QUARV_CLISITEF_REGISTRO (one line, fields separated by "|") and
// answers the configuration with QUARV_CLISITEF_STATUS (default 0). Built
// once with every export and once without "LeDigitoPinPad".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Registrar(const std::string& linha) {
    const char* arquivo = std::getenv("QUARV_CLISITEF_REGISTRO");
    if (!arquivo || !*arquivo) return;
    if (FILE* f = std::fopen(arquivo, "ab")) {
        std::fputs((linha + "\n").c_str(), f);
        std::fclose(f);
    }
}

std::string Texto(const char* s) { return s ? s : ""; }

}  // namespace

extern "C" {

int32_t ConfiguraIntSiTefInterativoEx(const char* ip, const char* loja, const char* terminal, int16_t resultado,
                                      const char* parametros) {
    Registrar("Configura|" + Texto(ip) + "|" + Texto(loja) + "|" + Texto(terminal) + "|" +
              std::to_string(resultado) + "|" + Texto(parametros));
    const char* sts = std::getenv("QUARV_CLISITEF_STATUS");
    return sts && *sts ? std::atoi(sts) : 0;
}

int32_t EscreveMensagemPermanentePinPad(const char* mensagem) {
    Registrar("Mensagem|" + Texto(mensagem));
    return 0;
}

int32_t VerificaPresencaPinPad() { return 1; }

int32_t IniciaFuncaoSiTefInterativo(int32_t, const char*, const char*, const char*, const char*, const char*,
                                    const char*) {
    return -1;
}
int32_t ContinuaFuncaoSiTefInterativo(int16_t*, int32_t*, int16_t*, int16_t*, char*, int32_t, int32_t) { return -1; }
void FinalizaFuncaoSiTefInterativo(int16_t, const char*, const char*, const char*, const char*) {}
int32_t ObtemQuantidadeTransacoesPendentes(const char*, const char*) { return 0; }
int32_t EnviaRecebeSiTefDireto(int16_t, int16_t, int16_t, const char*, int32_t, char*, int32_t, int16_t*, int16_t,
                               const char*, const char*, const char*, const char*, int32_t) {
    return -1;
}
int32_t ValidaCampoCodigoEmBarras(const char*, int16_t*) { return -1; }
int32_t ObtemDadoPinPadDiretoEx(const char*, const char*, const char*, char*) { return -1; }
#ifndef QUARV_SEM_LEDIGITO
int32_t LeDigitoPinPad(const char*, char*) { return -1; }
#endif
}
