/*
 * Carries grid column widths to and from the INI file, doing nothing when the user's setting is
 * off. Both directions build the same key from Conjunto and the column index, so they must change
 * together.
 */
#include "framework/LarguraColunas.h"

#include "common/Parametro.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"

namespace quarv {

bool SalvarLarguraColunas() { return GetIniFile().ReadBool("Configurações", "SalvarLarguraColunas", true); }

void RestaurarLargurasColunas(ui::TDBGrid& Grade, const std::string& Secao, const std::string& Conjunto) {
    if (!SalvarLarguraColunas()) return;
    rtl::TCustomIniFile& ini = GetIniFile();
    for (int i = 0; i < Grade.Columns().Count(); ++i) {
        ui::TColumn* c = Grade.Columns()[i];
        // With Conjunto "Itens", column 2 uses key "Itens2". The current width is the default, so
        // a column without a key stays as it is.
        const int largura = ini.ReadInteger(Secao, Conjunto + rtl::IntToStr(i), c->Width());
        if (largura != c->Width()) c->SetWidth(largura);
    }
}

void GravarLargurasColunas(ui::TDBGrid& Grade, const std::string& Secao, const std::string& Conjunto) {
    if (!SalvarLarguraColunas()) return;
    rtl::TCustomIniFile& ini = GetIniFile();
    for (int i = 0; i < Grade.Columns().Count(); ++i)
        ini.WriteInteger(Secao, Conjunto + rtl::IntToStr(i), Grade.Columns()[i]->Width());
    ini.UpdateFile();
}

}  // namespace quarv
