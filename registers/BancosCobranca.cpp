#include "registers/BancosCobranca.h"

#include "platform/rtl/Format.h"

namespace quarv {

namespace {
constexpr TPacoteCobranca M = TPacoteCobranca::Motor;
constexpr TPacoteCobranca L = TPacoteCobranca::Legado;
}  // namespace

const std::vector<TFormatoCobranca>& FormatosCobranca() {
    static const std::vector<TFormatoCobranca> lista = {
        {1, 240, M, M},     {1, 400, M, M},                                    // Banco do Brasil
        {3, 240, M, M},                                                        // Banco da Amazônia
        {4, 400, M, M},                                                        // Banco do Nordeste
        {21, 240, M, M},    {21, 400, M, M},                                   // Banestes
        {33, 240, M, M},    {33, 400, M, M},                                   // Santander
        {41, 240, M, M},    {41, 400, M, M},                                   // Banrisul
        {47, 400, M, M},                                                       // Banese
        {77, 400, M, M},                                                       // Inter
        {84, 400, M, M},                                                       // Sisprime
        {85, 240, M, M},                                                       // Ailos
        {99, 400, M, M},                                                       // Uniprime
        {104, 240, L, L, 2}, {104, 400, L, L, 2},                              // Caixa (SIGCB by the engine)
        {133, 400, M, M},                                                      // Cresol
        {237, 240, M, M},   {237, 400, M, L},                                  // Bradesco
        {341, 240, M, M},   {341, 400, L, L},                                  // Itaú
        {422, 240, L, M, -1, true}, {422, 400, L, L},                          // Safra
        {748, 240, M, M},   {748, 400, M, M},                                  // Sicredi
        {756, 240, M, M},   {756, 400, L, L},                                  // Sicoob
    };
    return lista;
}

const TFormatoCobranca* FormatoCobranca(int Banco, int Cnab) {
    for (const auto& f : FormatosCobranca())
        if (f.Banco == Banco && f.Cnab == Cnab) return &f;
    return nullptr;
}

bool BancoDeCobranca(int Banco) { return CnabAutomatico(Banco) != 0; }

bool CobrancaPeloServico(int Banco) {
    for (const int b : {1, 97, 237, 748, 756})
        if (b == Banco) return true;
    return false;
}

bool BancoComCarteira(int Banco) { return BancoDeCobranca(Banco) || CobrancaPeloServico(Banco); }

int CnabAutomatico(int Banco) {
    const TFormatoCobranca* f = FormatoCobranca(Banco, 240);
    if (f && !f->SoRetorno) return 240;
    f = FormatoCobranca(Banco, 400);
    return f && !f->SoRetorno ? 400 : 0;
}

std::string BancosDeCobrancaTexto() {
    std::string r;
    int anterior = -1;
    for (const auto& f : FormatosCobranca()) {
        if (f.SoRetorno || f.Banco == anterior) continue;
        anterior = f.Banco;
        r += (r.empty() ? "" : ", ") + rtl::Format("%.3d", {f.Banco});
    }
    return r;
}

}  // namespace quarv
