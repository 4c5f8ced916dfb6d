/*
 * Both lookups are layered: the machine-wide value is read first and passed to the user's INI as
 * the default, so a user's own entry wins over it. Writing touches the user's file alone.
 */
#include "business/finance/Documento.h"

#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {
constexpr const char* Secao = "Comprovante";
}

void TDocumento::Carregar() {
    const bool padrao = TIniComum().ReadBool(Secao, NomeClasse(), false);
    SetImprimir(rtl::TIniFile(ArquivoIniUsuario()).ReadBool(Secao, NomeClasse(), padrao));
}

// Persists the flag as it stands in memory, so a SetImprimir made since Carregar takes effect
// here; the operation number plays no part.
void TDocumento::Imprimir(int, bool) {
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteBool(Secao, NomeClasse(), FImprimir);
    ini.UpdateFile();
}

int TDocumento::GetPosicao() const {
    const std::string chave = "Posicao" + NomeClasse();
    const int padrao = TIniComum().ReadInteger(Secao, chave, 0);
    return rtl::TIniFile(ArquivoIniUsuario()).ReadInteger(Secao, chave, padrao);
}

void TDocumento::SetPosicao(int Value) {
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteInteger(Secao, "Posicao" + NomeClasse(), Value);
    ini.UpdateFile();
}

void TDocumentoIndisponivel::Imprimir(int Numero, bool Visualizar) {
    TDocumento::Imprimir(Numero, Visualizar);
    if (FImprimir) ui::MessageDlg("Esta tela não está disponível nesta versão.", ui::mtInformation, ui::mbOK);
}

}  // namespace quarv
