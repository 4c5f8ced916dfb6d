// The INI reader: a settings file as another program or a person left it.
#include <cstdio>

#include "fuzz/Fuzz.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    // The reader is built from a path, so the input goes through a real file first.
    const std::string caminho = quarv::fuzz::GravarTemporario("ini", ".ini", quarv::fuzz::Texto(dados, tamanho));
    quarv::fuzz::Recusa([&] {
        rtl::TMemIniFile ini(caminho);
        rtl::TStringList secoes;
        ini.ReadSections(secoes);
        // Both loops stop at 16, so one input costs at most 16 x 16 = 256 keys with four typed
        // reads each, however many it holds.
        for (int i = 0; i < secoes.Count() && i < 16; ++i) {
            rtl::TStringList valores;
            ini.ReadSectionValues(secoes[i], valores);
            for (int j = 0; j < valores.Count() && j < 16; ++j) {
                // The same key is read as each type whatever its text looks like, so the
                // conversions also meet values that do not fit them.
                const std::string chave = valores.Names(j);
                (void)ini.ReadString(secoes[i], chave, "");
                (void)ini.ReadInteger(secoes[i], chave, 0);
                (void)ini.ReadBool(secoes[i], chave, false);
                (void)ini.ReadFloat(secoes[i], chave, 0);
            }
        }
        (void)ini.Text();
    });
    std::remove(caminho.c_str());
    return 0;
}
