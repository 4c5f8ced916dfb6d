#pragma once
// The SCI accounting import files: comma-separated lines without a header,
// Windows-1252 with CR LF. TLayoutSCI declares the four line layouts
// (clients 23 columns, suppliers 24, products 39, inventory 17); the export
// sets each column by name, adds the line and saves the lines. One object
// serves one file. Column values stay from one line to the next until set
// again.
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Variant.h"

namespace quarv {

enum TSCSVTipoCampo { scTexto, scDecimal, scInteiro, scLogico, scData };

class TSCSVCampo {
public:
    TSCSVCampo(std::string Nome, TSCSVTipoCampo Tipo, int Tamanho)
        : FNome(std::move(Nome)), FTipo(Tipo), FTamanho(Tamanho) {}
    const std::string& Nome() const { return FNome; }
    TSCSVTipoCampo Tipo() const { return FTipo; }
    int Tamanho() const { return FTamanho; }
    void SetNome(std::string v) { FNome = std::move(v); }
    void SetTipo(TSCSVTipoCampo v) { FTipo = v; }
    void SetTamanho(int v) { FTamanho = v; }
    const rtl::Variant& Valor() const { return FValor; }
    void SetValor(const rtl::Variant& v) { FValor = v; }
    // The column's text by its kind: texts cut to the width, '"' turned
    // into "'" and quoted; decimals with the width's decimals and "."; whole
    // numbers padded with zeros to the width; "S"/"N"; dates "yyyymmdd"
    // quoted. Raises the conversion error for a value of the wrong kind.
    std::string Texto() const;

private:
    std::string FNome;
    TSCSVTipoCampo FTipo;
    int FTamanho;
    rtl::Variant FValor;
};

class TSCSVLinha {
public:
    TSCSVCampo& AdicionarCampo(std::string Nome, TSCSVTipoCampo Tipo, int Tamanho);
    // The first column of exactly that name; null when none.
    TSCSVCampo* Campo(const std::string& Nome);
    int Quantidade() const { return static_cast<int>(FCampos.size()); }
    std::string Texto() const;

private:
    std::vector<std::unique_ptr<TSCSVCampo>> FCampos;
};

class TLayoutSCI {
public:
    TLayoutSCI();
    TSCSVLinha& Clientes() { return FClientes; }
    TSCSVLinha& Fornecedores() { return FFornecedores; }
    TSCSVLinha& Produtos() { return FProdutos; }
    TSCSVLinha& Inventario() { return FInventario; }
    // Appends the line of the layout's current values (nothing when one
    // cannot be converted: the error is raised).
    void AdicionarLinha(const TSCSVLinha& Linha) { FLinhas.push_back(Linha.Texto()); }
    const std::vector<std::string>& Linhas() const { return FLinhas; }
    void SalvarArquivo(const std::string& NomeArquivo) const;

private:
    TSCSVLinha FClientes, FFornecedores, FProdutos, FInventario;
    std::vector<std::string> FLinhas;
};

}  // namespace quarv
