#pragma once
// The fiscal reference tables kept up to date from their sources: the tax
// authority's SPED external-tables service (TTabelaSped), the maker's zipped
// tables named by its link list (TTabelaQuarv) and the IBPT approximate-tax
// table (TTabelaIbpt); and the window "Manutenção de Tabelas" that lists them
// with their installed and offered versions.
//
// A table is loaded as one prepared statement run once per line of the file
// with the line's values as parameters (after a few fixed statements of its
// own), all in one transaction with the new version setting: a failing line
// leaves the table and its version as they were.
#include <memory>
#include <string>
#include <vector>

#include "platform/db/IBQuery.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace db {
class TIBDatabase;
}
namespace net {
class TSpedTabelas;
}
namespace rtl {
class TMemIniFile;
class TStringList;
}

namespace quarv {

// What a table's file gives to load: fixed statements first, then Comando
// once per row of values (bound in the order of its parameters).
struct TCargaTabela {
    std::vector<std::string> Preparacao;
    std::string Comando;
    std::vector<std::vector<db::TParam>> Linhas;
    bool Vazia() const { return Linhas.empty(); }
};

// The form's script component: where a table's statements run.
struct TScriptAtualizacao {
    db::TIBDatabase* Database = nullptr;  // the main connection when null
    // Runs the load and stores the version, in one transaction.
    void Executar(const TCargaTabela& carga, const std::string& chaveVersao, const std::string& versao);
};

class TTabelaSistema {
public:
    TTabelaSistema() = default;
    virtual ~TTabelaSistema();
    TTabelaSistema(const TTabelaSistema&) = delete;
    TTabelaSistema& operator=(const TTabelaSistema&) = delete;

    std::string Identificador;
    std::string Descricao;
    TScriptAtualizacao* UpdateScript = nullptr;

    virtual std::string GetVersaoAtual();
    virtual std::string GetVersaoDisponivel() { return {}; }
    virtual std::unique_ptr<TCargaTabela> GetScript() { return nullptr; }
    virtual void Atualizar();

    // "sistema.tabela.<id>.versao".
    std::string ChaveVersao() const { return "sistema.tabela." + Identificador + ".versao"; }
    void SetVersaoAtual(const std::string& versao);
    // The private folder the table's downloads go to (made on first use,
    // removed with the object).
    const std::string& PastaTemporaria();

protected:
    db::TIBDatabase* Banco() const;

private:
    std::string pasta_;
};

class TTabelaSped : public TTabelaSistema {
public:
    int Codigo = 0;
    net::TSpedTabelas* TabelasSped = nullptr;
    std::string GetVersaoDisponivel() override;
    std::unique_ptr<TCargaTabela> GetScript() override;
};

class TTabelaQuarv : public TTabelaSistema {
public:
    TTabelaQuarv();
    ~TTabelaQuarv() override;
    std::string GetVersaoDisponivel() override;
    std::unique_ptr<TCargaTabela> GetScript() override;
    rtl::TMemIniFile& Links();

protected:
    // Downloads the address of the key into the private folder and gives
    // the lines of "<identifier>.txt" read from the zip; empty when the key
    // has no address. "Erro ao descompactar tabela" for an empty zip.
    std::vector<std::string> BaixarLinhas(const std::string& chaveEndereco);

private:
    std::string versaoDisponivel_;
    std::unique_ptr<rtl::TMemIniFile> links_;
};

class TTabelaIbpt : public TTabelaQuarv {
public:
    TTabelaIbpt();
    ~TTabelaIbpt() override;
    std::string GetVersaoAtual() override;
    std::unique_ptr<TCargaTabela> GetScript() override;
    void Atualizar() override;

private:
    std::string conteudo_;
};

// The statements of one table from the lines of its file (the header line
// already skipped). SPED tables by id, the maker's by identifier; hoje is the
// server's date (CEST validity). Raises on a malformed date or number.
std::unique_ptr<TCargaTabela> CargaTabelaSped(int codigo, const std::vector<std::string>& linhas, rtl::TDateTime hoje);
std::unique_ptr<TCargaTabela> CargaTabelaQuarv(const std::string& identificador, const std::vector<std::string>& linhas);

// The settings of the sources, machine-wide INI section "TabelasSPED":
// "Endereco" (the SPED consultation service, "https://www.sped.fazenda.gov.br"
// by default), "HostsDownload" (further hosts its download address may name,
// separated by ","), "Autoridades" (PEM of authorities trusted besides the
// system's); and "HostsTabelas" (hosts the maker's link list may name besides
// the maker's own service, separated by ",").
void ConfigurarTabelasSped(net::TSpedTabelas& cliente);
// The authorities of "Autoridades" as its file holds them now, in place of
// those given before (a client kept across downloads takes them anew).
void ConfiarAutoridadesTabelasSped(net::TSpedTabelas& cliente);
bool EnderecoTabelaPermitido(const std::string& url);

class TFormManutencaoTabelas : public ui::TForm {
public:
    explicit TFormManutencaoTabelas(ui::TComponent* AOwner);
    ~TFormManutencaoTabelas() override;

    ui::TListBox* lbTabelas;
    ui::TButton* btnVerificar;
    ui::TButton* btnAtualizar;
    ui::TButton* btnFechar;
    std::unique_ptr<net::TSpedTabelas> TabelasSPED;
    TScriptAtualizacao ScriptUpdate;

    void btnVerificarClick();
    void btnAtualizarClick();
    // The table of a list line (null for the header).
    TTabelaSistema* Tabela(int linha) const;
    // Drawn bold: the header, and a table whose two versions differ.
    bool LinhaDestacada(int linha) const;

private:
    struct TLinha {
        std::unique_ptr<TTabelaSistema> Tabela;
        bool Destacada = false;
    };
    void AdicionarTabela(std::unique_ptr<TTabelaSistema> tabela, const std::string& identificador,
                         const std::string& descricao, int codigoSped);
    void AtualizarLinha(int linha);
    std::vector<TLinha> linhas_;
};

// The main menu's "Atua&lizar tabelas..." opens the window.
void RegistrarManutencaoTabelas();

}  // namespace quarv
