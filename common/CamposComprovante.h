#pragma once
// The item columns a company prints on its receipts, kept as text lines in
// PARAMETROS.ITENSCOMP: "*|caption|TABLE.COLUMN|name|mask|width|total|", or
// the older "caption|TABLE|COLUMN|mask|width|total".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/StringList.h"

namespace quarv {

struct RCamposComprovante {
    std::string Descricao;
    std::string Origin;      // TABLE.COLUMN of the field catalogue
    std::string NomeCampo;   // the column name in the query; the entry's key
    std::string Mascara;
    int Tamanho = 0;
    unsigned char Totalizar = 0;   // any non-zero byte is true
    // The line the entry was read from (empty for one added by Inclui): an
    // entry the receipts do not evaluate is written back as it was read.
    std::string Linha{};
};
using PCamposComprovante = RCamposComprovante*;

// Whether a table and column belong to the catalogue of receipt fields.
// The default accepts the sale-item and product tables (ITVENDA, PRODUTOS)
// with a plain column name; the parameters module registers its catalogue.
using TCatalogoCamposComprovante = std::function<bool(std::string_view tabela, std::string_view coluna)>;
void RegistrarCatalogoCamposComprovante(TCatalogoCamposComprovante catalogo);

class TCamposComprovante {
public:
    TCamposComprovante() = default;
    explicit TCamposComprovante(std::string_view Origem) { Carrega(Origem); }
    explicit TCamposComprovante(const rtl::TStringList& Origem) { Carrega(Origem); }

    // Replaces the entries by those of the lines: every line gives one, empty
    // lines included (empty texts, width 0).
    void Carrega(std::string_view Origem);
    void Carrega(const rtl::TStringList& Origem);
    // One line per entry: the current form, except that an entry the receipts
    // do not evaluate and nobody changed is written as it was read; so
    // reading and writing a layout gives its text back.
    bool Grava(rtl::TStringList& Destino) const;
    // The lines joined with CR LF (what ITENSCOMP holds).
    std::string Texto() const;
    void Limpa() { FItens.clear(); }
    // Appends a copy (kept, and not evaluated, when its origin is not a
    // catalogue field).
    void Inclui(const RCamposComprovante& item);
    void Exclui(std::string_view NomeCampo);
    // Exact comparison; null when none.
    PCamposComprovante Pesquisa(std::string_view NomeCampo);
    int Tamanho() const { return static_cast<int>(FItens.size()); }
    // Every entry, as read and shown.
    const std::vector<RCamposComprovante>& Itens() const { return FItens; }
    // The entries the receipts evaluate: those whose origin and name are
    // catalogue fields (they go into the receipt query), in list order.
    std::vector<RCamposComprovante> Avaliados() const;

    // Whether the origin and name may go into the receipt query.
    static bool CampoAceito(std::string_view Origin, std::string_view NomeCampo);
    static bool Avaliado(const RCamposComprovante& item) { return CampoAceito(item.Origin, item.NomeCampo); }

private:
    std::vector<RCamposComprovante> FItens;
};

}  // namespace quarv
