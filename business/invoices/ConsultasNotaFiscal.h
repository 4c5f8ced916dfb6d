#pragma once
// The source queries of a note generation, composed per note kind: the one
// source header, the goods and service items with their tax rules, the
// invoice, instalments and payments, the observation texts, the referenced
// notes, the import declarations, the specific services, the statement that
// links the sources to the new note and the person who answers for an
// intermediated operation. The source numbers are always bound as
// parameters (ORIGEM_1 ...), never written into a text.
#include <string>

namespace quarv {

class TOrigens;

struct TConsultasNotaFiscal {
    int TipoNF = 0;
    const TOrigens& Origens;
    // The state of the product rules is the parameter :UF_TRIBUTACAO; otherwise
    // the state of the recipient's city.
    bool UFFixa = false;
    // The note has a CFOP (its rule stands between the client's and the
    // product's); an automatic CFOP (0) has none.
    bool ComCFOP = true;

    // Kind 8: 0 the sale's client is the recipient, 1 the receivable's.
    // Kind 0 reads, in the same pass over the sales' items that sums their
    // value and weights, the value the note carries of each sale (its
    // service items for a service note, Servico; with IncluirServicos the
    // whole sale; else its goods and specific services) as PARTES_VENDAS,
    // "sale=value" joined by commas (a sale without one left out), and the
    // flagged values of their specific services, counted only where a sale's
    // recipient, client row and address are there (as its items are):
    // VALOR_FRETE_ESPECIFICO, VALOR_SEGURO_ESPECIFICO, VALOR_DESPESA_ESPECIFICA.
    // The invoice, instalment and payment texts of kind 0 scale the sale's
    // amounts by its value, given back as :TOTAL_ITENS_1 ... in the order of
    // the origins.
    std::string Origem(int DestinatarioContaReceber = 1, bool Servico = false, bool IncluirServicos = false) const;
    // Parte 0 goods, 1 services taxed by ISS, 2 both (told apart by their
    // INCIDENCIA and TIPO). Grouping applies to kind 0 only. Without
    // TodasColunas, the items not grouped carry only the columns the note's
    // build reads (a unified service text may name any of the others).
    std::string Itens(int Parte, const std::string& Modelo, bool IncluirServicos, bool Agrupar,
                      bool AgruparValorUnitario, bool TodasColunas = true) const;
    // The items of Itens carry REGRA in place of the rule's first TEXTO.
    bool TextoPorRegra(bool TodasColunas, bool Agrupar) const;
    // The sale items of Itens, not grouped, come in no order, with their
    // sale and item numbers (ORDEM_VENDA, ORDEM_ITEM) for the build to put
    // them in that order (the engine would sort the wide rows of the sale's
    // joins to order them).
    bool OrdemPelosNumeros(bool Agrupar) const;
    // The specific services' freight, insurance and expenses of the
    // source's items (VALOR_FRETE, VALOR_SEGURO, VALOR_DESPESA); kind 0
    // reads them with its source header (Origem).
    std::string ServicosEspecificos() const;
    // Empty for the kinds without one. ValorParcelaCompra: 0 the purchase
    // instalment's VALOR, 1 less its retention.
    std::string Fatura(int ValorParcelaCompra) const;
    std::string Parcelas(bool Atualizar, int ValorParcelaCompra) const;
    std::string Pagamentos(int ValorParcelaCompra) const;
    std::string Textos(int CFOP, bool Com5929) const;
    std::string NFCeReferenciadas() const;   // kind 0
    std::string NFeReferenciadas() const;    // kinds 6 and 10
    std::string Importacao() const;          // kinds 5-7
    // With :ID_NOTAFISCAL, :NUMERO_NOTAFISCAL, :MODELO and :SERIE.
    std::string Vinculo() const;
    // A sale note: its sales' receivables take the note (their ID_NOTAFISCAL).
    std::string VinculoReceber() const;
    // CPF_CNPJ and NOME_RAZAOSOCIAL of the person answering for the sources;
    // empty for the kinds without one.
    std::string Intermediador() const;
    // The sale numbers behind the sources (a sub-select), for the control
    // numbers; empty for the kinds without sales.
    std::string VendasOrigem() const;

    static bool Entrada(int TipoNF) { return TipoNF >= 5 && TipoNF <= 7; }
    // Returns, remittances and entries look at the product's rule alone
    // (INCIDENCIA_PRODUTO) to tell goods from services.
    static bool IncidenciaDoProduto(int TipoNF) { return TipoNF == 1 || TipoNF == 2 || (TipoNF >= 4 && TipoNF <= 7); }
};

}  // namespace quarv
