#pragma once
// The PayGo network table: the acquirer network of a card transaction by
// its PayGo code or PayGo Web name, with the acquirer's CNPJ, its code in
// the card group of the fiscal documents and a readable name. Built into
// the program; a file "RedesPayGo.txt" beside the program replaces it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarv::tef {

struct TREZoTEFPayGoRede {
    std::string CNPJ;
    int Codigo = 0;
    int CodSATCFe = 0;
    std::string NomeTrad;
    std::string NomePGWeb;
    void Clear() { *this = TREZoTEFPayGoRede(); }
};

class TREZoTEFPayGoTabelaRedes {
public:
    // Empty names: "RedesPayGo.txt" beside the program and the built-in "RedesPayGo".
    explicit TREZoTEFPayGoTabelaRedes(const std::string& AFileName = {}, const std::string& AResourceName = {});

    const std::string& FileName() const { return fileName_; }
    // A name of a missing file raises "Arquivo: <name> não encontrado" and
    // changes nothing; another name reloads at the next look-up.
    void SetFileName(const std::string& v);
    const std::string& ResourceName() const { return resourceName_; }

    int Count() const { return static_cast<int>(redes_.size()); }
    TREZoTEFPayGoRede& Objects(int i) { return *redes_.at(static_cast<size_t>(i)); }
    void SetObject(int i, std::unique_ptr<TREZoTEFPayGoRede> r) { redes_.at(static_cast<size_t>(i)) = std::move(r); }
    void Add(std::unique_ptr<TREZoTEFPayGoRede> r) { redes_.push_back(std::move(r)); }

    // Empties the list and reads the file when it exists, else the built-in table.
    void Load();
    // The first network of the code (loading first); null when none.
    TREZoTEFPayGoRede* Find(int ACodigo);
    // The first network whose PayGo Web name equals the trimmed name, in any case.
    TREZoTEFPayGoRede* FindPGWeb(const std::string& ANomePGWeb);

private:
    void LerLinhasRedes(std::string_view texto);
    std::vector<std::unique_ptr<TREZoTEFPayGoRede>> redes_;
    std::string fileName_, resourceName_;
    bool carregada_ = false;
};

// The process's table.
TREZoTEFPayGoTabelaRedes& TabelaRedesPayGo();
// The built-in table's text.
std::string_view TextoRedesPayGo();

}  // namespace quarv::tef
