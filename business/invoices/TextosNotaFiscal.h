#pragma once
// The free texts of a generated fiscal note: the complementary information
// of the header, the text of interest of the tax authority (FUNRURAL), the
// quantity of an item in the product's other units, the recipient's
// telephone and the text of a unified service.
#include <string>
#include <utility>
#include <vector>

#include "business/invoices/OpcoesNotaFiscal.h"
#include "business/tax/ValorExato.h"

namespace db {
class TDataSet;
}

namespace quarv {

// The origin label of a note kind ("Nº Pedido(s)" ... "Origem(s)"); a kind
// above 10 raises "Tipo de Nota Fiscal inválido".
std::string RotuloOrigem(int TipoNF);

// The tax summary: amounts per key (the effective CST and "-rate%"), keys
// compared without regard to case, in order of first appearance.
class TTotalizadorTributacoes {
public:
    void Somar(const std::string& CST, const TValorExato& Aliquota, rtl::Currency Valor);
    // "000-18%=150,00   060=30,00"
    std::string Texto() const;

private:
    std::vector<std::pair<std::string, rtl::Currency>> FItens;
};

// What the complementary information is built from.
struct TEntradaInformacoes {
    int TipoNF = 0;
    const TDadosAdicionais* Dados = nullptr;
    std::string NomeFantasia;
    std::string Vendedores, Faturadores, NumerosControle;   // the lists, already joined
    std::vector<std::string> Origens;
    std::string Tributacoes;                                // TTotalizadorTributacoes::Texto
    std::string SuframaDestinatario, SuframaEmitente;
};
// The lines, each followed by a line break; empty without any.
std::string InformacoesComplementares(const TEntradaInformacoes& E);

// "FUNRURAL: 1,5% - R$ 1.234,50" when the rate is above 0, joined by a line
// break with the trimmed text of interest of the tax authority.
std::string TextoFunrural(const TValorExato& Aliquota, rtl::Currency Total, const std::string& InfAdFisco);

// One unit of a product with its factor.
struct TUnidadeProduto {
    std::string Unidade;
    double Fator = 1;
};
// The quantity of the item in the product's other units (the mode of
// "notafiscal.mostrar_unidades_informacoes_complementares": 0 nothing, 1
// "UN=24, CX=2", 2 the auxiliary quantity tag). The item's unit must be one
// of the product's with a factor other than 0 ("Erro ao calcular fator
// unitário ..."); a unit of factor 0 is left out of the text.
std::string UnidadesProduto(int Modo, const std::vector<TUnidadeProduto>& Unidades, const std::string& Produto,
                            const std::string& Unidade, double Quantidade, const std::string& UnidadeTributavel);

// The first 20 characters; twenty digits (a telephone and a fax kept
// together) become the first telephone as "(11) 3333-4444 " when Separar.
std::string FormatarTelefoneDestinatario(const std::string& Telefone, bool Separar);

// The mask with its markers replaced on the current row of the services.
std::string TextoServicoUnificado(const std::string& Mascara, db::TDataSet& Servicos);

}  // namespace quarv
