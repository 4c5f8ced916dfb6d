#include "framework/RelatorioCatalogo.h"

#include <chrono>

#include "common/IniComum.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/UnitDados.h"
#include "common/UnitSplash.h"
#include "framework/RelatorioDados.h"
#include "framework/TentativasConflito.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"

namespace quarv {

using namespace rtl;

namespace {
TRelatorioArray& Catalogo() {
    static TRelatorioArray c;
    return c;
}
}  // namespace

void TRelatorio::Registrar() const { Catalogo().push_back(std::make_unique<TRelatorio>(*this)); }

const TRelatorioArray& CatalogoRelatorios() { return Catalogo(); }

void LiberarCatalogo() { Catalogo().clear(); }

std::string& PastaRelatoriosPadrao() {
    static std::string pasta = "Relatorios";
    return pasta;
}

std::string DiretorioRelatorios() {
    const TIniComum ini;
    return IncludeTrailingPathDelimiter(
        ini.ReadString("Configurações", "DiretórioRelatórios", PastaAplicacao() + PastaRelatoriosPadrao()));
}

int ImportarRelatoriosPasta(db::TIBDatabase* bd, const TAvisoImportacao& aviso) {
    const auto avisar = [&aviso](const std::string& texto) { aviso ? aviso(texto) : MensagemSplash(texto); };
    if (!bd) bd = GetBancoDados();
    if (!bd || !bd->Connected()) return 0;
    TDMRelatorio& store = DMRelatorio();
    store.SetBancoDados(bd);
    const std::string pasta = DiretorioRelatorios();
    int importados = 0;
    const auto& catalogo = Catalogo();
    for (auto it = catalogo.rbegin(); it != catalogo.rend(); ++it) {
        const TRelatorio& r = **it;
        const std::string arquivo = pasta + r.Arquivo;
        if (!FileExists(arquivo)) continue;
        const auto primeira = std::chrono::steady_clock::now();
        for (int tentativa = 1;; ++tentativa) {
            try {
                if (!store.TemOriginal(r.Nome, r.Titulo, arquivo)) {
                    avisar(Format("Carregando relatório '%s'", {r.Nome}));
                    store.ImportarRelatorio(r.Nome, r.Titulo, 0, arquivo);
                }
                ++importados;
                break;
            } catch (const Exception& e) {
                // Another station writing the same template at the same moment
                // (the stations of a new database started together): read
                // again, it is there, or written again. A row that station
                // replaced while this one read it ("BLOB not found") is read
                // again as well, a few times.
                const auto* ib = dynamic_cast<const db::EIBError*>(&e);
                const bool conflito = ib && (ib->IsUpdateConflict() || ib->HasCode(db::isc::unique_key_violation));
                if ((conflito && TentarDeNovoAposConflito(tentativa, primeira)) || (ib && !conflito && tentativa < 3)) {
                    PausaEntreTentativas(tentativa);
                    continue;
                }
                // One bad template must not keep the program from starting: the
                // others go on.
                try {
                    GravarLog("[E] ImportarRelatoriosPasta: " + r.Arquivo + ": " + e.Message());
                } catch (const Exception&) {
                }
                break;
            }
        }
    }
    avisar("Aguarde... Carregando...");
    return importados;
}

}  // namespace quarv
