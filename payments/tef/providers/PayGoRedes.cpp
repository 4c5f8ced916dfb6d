/*
 * Keeps the list of acquirer networks and finds them by code or by PayGo Web name. Nothing is read
 * until the first look-up or an explicit Load, so the count is zero before that. Load starts from
 * an empty list, which is why entries added by hand belong after it.
 */
#include "payments/tef/providers/PayGoRedes.h"

#include "common/Funcoes.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

TREZoTEFPayGoTabelaRedes::TREZoTEFPayGoTabelaRedes(const std::string& AFileName, const std::string& AResourceName)
    : fileName_(AFileName.empty() ? PastaAplicacao() + "RedesPayGo.txt" : AFileName),
      resourceName_(AResourceName.empty() ? "RedesPayGo" : AResourceName) {}

void TREZoTEFPayGoTabelaRedes::SetFileName(const std::string& v) {
    // Setting the current name again keeps the loaded list. An empty name is accepted and makes
    // the next load use the built-in text.
    if (v == fileName_) return;
    if (!v.empty() && !rtl::FileExists(v)) throw rtl::Exception("Arquivo: " + v + " não encontrado");
    fileName_ = v;
    carregada_ = false;
}

void TREZoTEFPayGoTabelaRedes::Load() {
    redes_.clear();
    // The file is read as Windows-1252 and converted; it takes the place of the built-in text and
    // is not merged with it.
    if (!fileName_.empty() && rtl::FileExists(fileName_))
        LerLinhasRedes(rtl::ToUtf8(rtl::ReadFileBytes(fileName_), rtl::TEncoding::Windows1252));
    else if (rtl::SameText(resourceName_, "RedesPayGo"))
        LerLinhasRedes(TextoRedesPayGo());
    // Set even when nothing was read, so an empty table is not reloaded at each look-up.
    carregada_ = true;
}

// Expects code|name|PayGo Web name|fiscal code, with an optional CNPJ. Lines that are empty, start
// with "#", have under four fields or lack a numeric code are skipped.
void TREZoTEFPayGoTabelaRedes::LerLinhasRedes(std::string_view texto) {
    for (std::string linha : rtl::SplitString(texto, "\n")) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (linha.empty() || linha[0] == '#') continue;
        std::vector<std::string> campos = rtl::SplitString(linha, "|");
        if (campos.size() < 4) continue;
        // Removes the enclosing quotes and halves doubled ones: "Rede ""A""" becomes Rede "A".
        // Splitting came first, so a "|" inside quotes still separates fields.
        for (std::string& c : campos)
            if (c.size() >= 2 && c.front() == '"' && c.back() == '"')
                c = rtl::StringReplace(c.substr(1, c.size() - 2), "\"\"", "\"", rtl::rfReplaceAll);
        auto rede = std::make_unique<TREZoTEFPayGoRede>();
        if (!rtl::TryStrToInt(rtl::Trim(campos[0]), rede->Codigo)) continue;
        rede->NomeTrad = rtl::Trim(campos[1]);
        rede->NomePGWeb = rtl::Trim(campos[2]);
        rede->CodSATCFe = rtl::StrToIntDef(rtl::Trim(campos[3]), 999);
        if (campos.size() > 4) rede->CNPJ = campos[4];
        redes_.push_back(std::move(rede));
    }
}

// The table keeps ownership: the pointer dies at the next Load or when SetObject replaces the
// entry.
TREZoTEFPayGoRede* TREZoTEFPayGoTabelaRedes::Find(int ACodigo) {
    if (!carregada_) Load();
    for (auto& r : redes_)
        if (r->Codigo == ACodigo) return r.get();
    return nullptr;
}

TREZoTEFPayGoRede* TREZoTEFPayGoTabelaRedes::FindPGWeb(const std::string& ANomePGWeb) {
    if (!carregada_) Load();
    const std::string nome = rtl::UpperCase(rtl::Trim(ANomePGWeb));
    for (auto& r : redes_)
        if (rtl::UpperCase(r->NomePGWeb) == nome) return r.get();
    return nullptr;
}

TREZoTEFPayGoTabelaRedes& TabelaRedesPayGo() {
    static TREZoTEFPayGoTabelaRedes tabela;
    return tabela;
}

}  // namespace quarv::tef
